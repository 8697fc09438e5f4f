// Bitmaps of known pels in any bit count, pels of devices, and the colours of a
// device-independent image, all as 0xRRGGBB rows top first.
#pragma once
#include <gtest/gtest.h>
#include <qx.h>

#include <cstdlib>
#include <vector>

#include "graphics/BitmapImpl.h"

namespace bmptest {

using Pels = std::vector<LONG>;

// The description of 24-bit bits of cx by cy pels, rows bottom-up, padded to 4 bytes.
inline BITMAPINFO2 Info24(LONG cx, LONG cy) {
  BITMAPINFO2 aInfo{};
  aInfo.cbFix = 16;
  aInfo.cx = ULONG(cx);
  aInfo.cy = ULONG(cy);
  aInfo.cPlanes = 1;
  aInfo.cBitCount = 24;
  return aInfo;
}

// A bitmap of nBits per pel holding the pels (nearest entries of its own table below 24 bits).
inline Bitmap MakeBitmap(USHORT nBits, LONG cx, LONG cy, const Pels& rPels) {
  LONG nLine = (cx * 3 + 3) & ~3;
  std::vector<BYTE> aBits(size_t(nLine * cy));
  for (LONG y = 0; y < cy; ++y)
    for (LONG x = 0; x < cx; ++x) {
      LONG c = rPels[size_t((cy - 1 - y) * cx + x)];
      BYTE* p = &aBits[size_t(y * nLine + x * 3)];
      p[0] = BYTE(c), p[1] = BYTE(c >> 8), p[2] = BYTE(c >> 16);
    }
  BITMAPINFOHEADER2 h{};
  h.cbFix = 16;
  h.cx = ULONG(cx);
  h.cy = ULONG(cy);
  h.cPlanes = 1;
  h.cBitCount = nBits;
  BITMAPINFO2 aInfo = Info24(cx, cy);
  Bitmap b;
  b.SethBitmap(GpiCreateBitmap(0, &h, CBM_INIT, aBits.data(), &aInfo), TRUE);
  return b;
}

inline LONG Pel(const OutputDevice& rDev, short x, short y) {
  return internal::ToPMColor(rDev.GetPixel(Point(x, y)));
}

// The device's pels in the rectangle, rows top first.
inline Pels DevPels(const OutputDevice& rDev, short x0, short y0, short cx, short cy) {
  Pels out;
  for (short y = y0; y < y0 + cy; ++y)
    for (short x = x0; x < x0 + cx; ++x) out.push_back(Pel(rDev, x, y));
  return out;
}

// The colours of a device-independent image.
inline Pels ImagePels(const BmpData& rData) {
  Pels out;
  const BmpBits* b = rData.mpBits;
  const BYTE* pImage = reinterpret_cast<const BYTE*>(b) + 24;
  for (LONG y = LONG(b->mnHeight) - 1; y >= 0; --y) {
    const BYTE* row = pImage + size_t(y) * b->mnBytesPerLine;
    for (ULONG x = 0; x < b->mnWidth; ++x) {
      if (b->mnBitCount == 24) {
        const BYTE* p = row + x * 3;
        out.push_back(LONG(p[2]) << 16 | LONG(p[1]) << 8 | p[0]);
        continue;
      }
      ULONG nBit = x * b->mnBitCount, nMask = (1u << b->mnBitCount) - 1;
      ULONG i = (row[nBit / 8] >> (8 - b->mnBitCount - nBit % 8)) & nMask;
      const BYTE* e = reinterpret_cast<const BYTE*>(rData.mpPalette) + 2 + 4 * i;
      out.push_back(LONG(e[2]) << 16 | LONG(e[1]) << 8 | e[0]);
    }
  }
  return out;
}

struct OwnedData {
  BmpData maData;
  explicit OwnedData(const BmpData& r) : maData(r) {}
  ~OwnedData() { internal::FreeBmpData(maData); }
  OwnedData(const OwnedData&) = delete;
  OwnedData& operator=(const OwnedData&) = delete;
};

// A virtual device of the size filled with one colour.
inline void Prepare(VirtualDevice& rDev, short cx, short cy, LONG nColor) {
  Color c(USHORT((nColor >> 16 & 0xFF) * 0x101), USHORT((nColor >> 8 & 0xFF) * 0x101),
          USHORT((nColor & 0xFF) * 0x101));
  rDev.ChangeBackgroundBrush(Brush(c, c, BRUSH_SOLID));
  ASSERT_TRUE(rDev.SetOutputSizePixel(Size(cx, cy), TRUE));
}

}  // namespace bmptest
