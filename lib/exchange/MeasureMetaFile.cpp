// Measuring a pasted PM metafile needs the platform's metafile player and the desktop's
// window device context, which come with the PM metafile device; until then a pasted
// metafile keeps its preferred size and map mode as they were.
#include "exchange/ExchangeImpl.h"

namespace internal {

BOOL MeasureSysMetaFile(HMF, LONG&, LONG&, ULONG&) {
  return FALSE;
}

}  // namespace internal
