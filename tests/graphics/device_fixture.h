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

// Takes the clip region out of a PS for a while.
class Unclipped {
 public:
  explicit Unclipped(HPS hps) : mhPS(hps) {
    mhClip = GpiQueryClipRegion(hps);
    if (mhClip) GpiSetClipRegion(hps, 0, &mhOld);
  }
  ~Unclipped() {
    if (mhClip) GpiSetClipRegion(mhPS, mhClip, &mhOld);
  }

 private:
  HPS mhPS;
  HRGN mhClip = 0, mhOld = 0;
};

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
  // White everywhere, whatever the clip.
  void Clear() {
    Unclipped u(GethPS());
    POINTL a[2] = {{0, 0}, {mnOutWidth, mnOutHeight}};
    GpiBitBlt(GethPS(), 0, 2, a, ROP_ONE, BBO_IGNORE);
  }
  // The pel at a device pixel, origin top left, whatever the clip.
  LONG Pel(LONG x, LONG y) const {
    Unclipped u(GethPS());
    POINTL p{x, mnOutHeight - 1 - y};
    return GpiQueryPel(GethPS(), &p);
  }
  void SetPel(LONG x, LONG y, LONG nColor) {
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
    std::vector<std::string> out;
    for (LONG y = 0; y < mnOutHeight; ++y) {
      std::string row;
      for (LONG x = 0; x < mnOutWidth; ++x) {
        switch (Pel(x, y)) {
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
    int n = 0;
    for (LONG y = 0; y < mnOutHeight; ++y)
      for (LONG x = 0; x < mnOutWidth; ++x) n += Pel(x, y) == nColor;
    return n;
  }
  using OutputDevice::ImplGetPS;
  using OutputDevice::ImplReleasePS;

 private:
  HBITMAP mhBitmap = 0;
};

}  // namespace gfxtest
