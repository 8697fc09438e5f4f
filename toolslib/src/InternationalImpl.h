// Tables shared by the International sources.
#pragma once
#include "tools/intl.h"

namespace internal {

// Sort weights of one code page 850 character: one or two primary weights (letters by
// their base letter, 0x100 + 2 * (letter - 'A'); other characters by their code), the
// accent that breaks ties between equal primaries, and whether it is a capital.
struct CollationEntry {
  unsigned short mnPrimary1, mnPrimary2;
  unsigned char mnAccent, mbUpper;
};

extern const CollationEntry aCollation850[256];
extern const unsigned char aUpper437[256];
extern const unsigned char aUpper860[256];
extern const unsigned char aUpper861[256];
extern const unsigned char aUpper863[256];
extern const unsigned char aUpper865[256];

}  // namespace internal
