// Bitmap records behind HBITMAP. Every bitmap draws as 32-bit pels (0x00RRGGBB, rows
// top-down, no padding) whatever its declared format; the declared format and colour table
// decide how its bits are queried and set.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "gpi/ps.h"

namespace pm {

struct BitmapRec {
  LONG cx = 0;
  LONG cy = 0;
  USHORT bitCount = 24;
  BITMAPINFOHEADER2 header{};  // as created (cbFix 64), answered by the header queries
  std::vector<uint32_t> pels;
  std::vector<uint32_t> palette;  // 2^bitCount colours for 1 to 8 bpp
  HDC selectedIn = 0;             // memory DC it is selected into (checked on use)

  PelBuffer Buffer() { return {pels.empty() ? nullptr : pels.data(), cx, cy, cx * 4, false}; }
  // The memory DC that still holds the bitmap, 0 when free.
  HDC Holder() const;
  // Index of the palette entry nearest to a pel (1 to 8 bpp).
  uint32_t IndexOf(uint32_t rgb) const;

  mutable std::unordered_map<uint32_t, uint32_t> indexCache;
};

BitmapRec* LookupBitmap(HBITMAP hbm);
// A new bitmap from a bitmap record (a BITMAPINFOHEADER2 of 16 to 64 bytes, its colour table,
// the bits), read field by field with every length checked; 0 for a broken record. cx, cy
// not 0: stretched to that size.
HBITMAP BitmapFromRecord(const uint8_t* data, size_t size, LONG cx = 0, LONG cy = 0);
// The colour table a bitmap of that bit count starts with.
const std::vector<uint32_t>& DefaultPalette(USHORT bitCount);
// Bytes in one padded row of bits.
inline size_t BitsRowBytes(LONG cx, USHORT bitCount) {
  return ((static_cast<size_t>(cx) * bitCount + 31) / 32) * 4;
}

}  // namespace pm
