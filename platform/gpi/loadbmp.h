// Bitmap resources (RT_BITMAP) of modules, as the resource compiler writes them: read field by
// field with every length checked. Pointer resources hold two of them (mask and colours).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pm/types.h"

namespace pm {

struct BitmapResource {
  LONG cx = 0, cy = 0;
  USHORT bitCount = 0;
  std::vector<uint32_t> palette;  // RGB, 2^bitCount entries below 24 bits
  const uint8_t* bits = nullptr;  // rows bottom-up, padded to 32 bits
  size_t bitsSize = 0;
  // The colour index (below 24 bits) or 0x00RRGGBB of a pel; row 0 at the top.
  uint32_t Index(LONG x, LONG rowFromTop) const;
  uint32_t Color(LONG x, LONG rowFromTop) const;
};

// Parses one bitmap resource at p (n bytes available); *used receives its length. FALSE for a
// broken or truncated record.
bool ParseBitmapResource(const uint8_t* p, size_t n, BitmapResource* out, size_t* used);
// A pointer or icon from the bytes of an RT_POINTER resource (wm/ptrres.cpp); 0 when broken.
HPOINTER PointerFromResource(const uint8_t* p, size_t n);

}  // namespace pm
