// A virtual-kind device over a memory DC with a 24-bit bitmap, and pixel helpers: pels are
// read back through the platform and shown as text rows, top row first.
#pragma once
#include <gtest/gtest.h>
#include <qx.h>

#include <map>
#include <string>
#include <vector>

#include "graphics/GraphicsImpl.h"
#include "pm/testing.h"

namespace gfxtest {

constexpr LONG kWhite = 0xFFFFFF;

class TestDevice : public OutputDevice {
 public:
  TestDevice(short cx, short cy) {
    mnOutDevType = OUTDEV_VIRDEV;
    mhDevDC = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    mnOutWidth = cx;
    mnOutHeight = cy;
    ImplGetPS();
    BITMAPINFOHEADER2 h{};
    h.cbFix = sizeof h;
    h.cx = ULONG(cx);
    h.cy = ULONG(cy);
    h.cPlanes = 1;
    h.cBitCount = 24;
    mhBitmap = GpiCreateBitmap(GethPS(), &h, 0, nullptr, nullptr);
    GpiSetBitmap(GethPS(), mhBitmap);
    Clear();
  }
  ~TestDevice() override {
    ImplReleasePS();
    GpiDeleteBitmap(mhBitmap);
    DevCloseDC(mhDevDC);
  }
  // White everywhere, whatever the clip: the bitmap's bits are written directly.
  void Clear() {
    std::vector<BYTE> aBits(size_t(Stride()) * size_t(mnOutHeight), 0xFF);
    BITMAPINFO2 aInfo = Info();
    GpiSetBitmapBits(GethPS(), 0, mnOutHeight, aBits.data(), &aInfo);
  }
  // The pel at a device pixel, origin top left, read from the bitmap's bits.
  LONG Pel(LONG x, LONG y) const {
    std::vector<BYTE> aBits = Bits();
    const BYTE* p = &aBits[size_t(mnOutHeight - 1 - y) * size_t(Stride()) + size_t(x) * 3];
    return LONG(p[2]) << 16 | LONG(p[1]) << 8 | p[0];
  }  void SetPel(LONG x, LONG y, LONG nColor) {
    LINEBUNDLE b{};
    b.lColor = nColor;
    GpiSetAttrs(GethPS(), PRIM_LINE, LBB_COLOR, 0, &b);
    POINTL p{x, mnOutHeight - 1 - y};
    GpiSetPel(GethPS(), &p);
    b.lColor = internal::ToPMColor(GetPen().GetColor());
    GpiSetAttrs(GethPS(), PRIM_LINE, LBB_COLOR, 0, &b);
  }
  // Rows of the whole device: '.' white, '#' black, 'r' light red, 'b' light blue, 'g' light
  // green, '?' anything else.
  std::vector<std::string> Rows() const {
    std::vector<BYTE> aBits = Bits();
    std::vector<std::string> out;
    for (LONG y = 0; y < mnOutHeight; ++y) {
      std::string row;
      for (LONG x = 0; x < mnOutWidth; ++x) {
        const BYTE* p = &aBits[size_t(mnOutHeight - 1 - y) * size_t(Stride()) + size_t(x) * 3];
        switch (LONG(p[2]) << 16 | LONG(p[1]) << 8 | p[0]) {
          case 0xFFFFFF: row += '.'; break;
          case 0x000000: row += '#'; break;
          case 0xFF0000: row += 'r'; break;
          case 0x0000FF: row += 'b'; break;
          case 0x00FF00: row += 'g'; break;
          default: row += '?'; break;
        }
      }
      out.push_back(row);
    }
    return out;
  }
  int Count(LONG nColor) const {
    std::vector<BYTE> aBits = Bits();
    int n = 0;
    for (LONG y = 0; y < mnOutHeight; ++y)
      for (LONG x = 0; x < mnOutWidth; ++x) {
        const BYTE* p = &aBits[size_t(y) * size_t(Stride()) + size_t(x) * 3];
        n += (LONG(p[2]) << 16 | LONG(p[1]) << 8 | p[0]) == nColor;
      }
    return n;
  }
  using OutputDevice::ImplGetPS;
  using OutputDevice::ImplReleasePS;

 private:
  LONG Stride() const { return (LONG(mnOutWidth) * 3 + 3) & ~3; }
  BITMAPINFO2 Info() const {
    BITMAPINFO2 aInfo{};
    aInfo.cbFix = 16;
    aInfo.cx = ULONG(mnOutWidth);
    aInfo.cy = ULONG(mnOutHeight);
    aInfo.cPlanes = 1;
    aInfo.cBitCount = 24;
    return aInfo;
  }
  // Rows bottom-up, 24-bit blue, green, red, padded to 4 bytes.
  std::vector<BYTE> Bits() const {
    std::vector<BYTE> aBits(size_t(Stride()) * size_t(mnOutHeight));
    BITMAPINFO2 aInfo = Info();
    GpiQueryBitmapBits(GethPS(), 0, mnOutHeight, aBits.data(), &aInfo);
    return aBits;
  }
  HBITMAP mhBitmap = 0;
};

}  // namespace gfxtest
