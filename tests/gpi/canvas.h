// A presentation space over a private surface, with pel access for assertions.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gpi/pels_io.h"
#include "gpi/ps.h"
#include "internal/surface.h"
#include "pm/pm.h"

namespace gpitest {

class Canvas {
 public:
  Canvas(LONG w, LONG h, uint32_t fill = 0xFFFFFF) : mPels(static_cast<size_t>(w) * h, fill) {
    mSurface.bits = mPels.data();
    mSurface.width = w;
    mSurface.height = h;
    mSurface.stride = w * 4;
    hps = pm::CreateSurfacePS(0, &mSurface, 0, 0, w, h, nullptr, 0);
    GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  }
  ~Canvas() { pm::DestroySurfacePS(hps); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  LONG Width() const { return mSurface.width; }
  LONG Height() const { return mSurface.height; }
  // Pel at PM coordinates (y up).
  uint32_t At(LONG x, LONG y) const { return mSurface.Row(y)[x] & 0xFFFFFF; }
  void Set(LONG x, LONG y, uint32_t v) { mSurface.Row(y)[x] = v; }
  void Fill(uint32_t v) { std::fill(mPels.begin(), mPels.end(), v); }
  const std::vector<uint32_t>& Pels() const { return mPels; }
  std::vector<uint32_t>& Pels() { return mPels; }
  uint64_t Generation() const { return mSurface.generation.Load(); }

  // The set of pels that differ from bg, as (x, y) pairs sorted by y then x.
  std::vector<POINTL> Marked(uint32_t bg = 0xFFFFFF) const {
    std::vector<POINTL> out;
    for (LONG y = 0; y < Height(); ++y)
      for (LONG x = 0; x < Width(); ++x)
        if (At(x, y) != bg) out.push_back({x, y});
    return out;
  }
  size_t Count(uint32_t v) const {
    size_t n = 0;
    for (uint32_t p : mPels) n += (p & 0xFFFFFF) == v;
    return n;
  }
  // Rows top-down as text: '.' for bg, '#' for anything else (failure messages).
  std::string Ascii(uint32_t bg = 0xFFFFFF) const {
    std::string s;
    for (LONG y = Height() - 1; y >= 0; --y) {
      for (LONG x = 0; x < Width(); ++x) s += At(x, y) == bg ? '.' : '#';
      s += '\n';
    }
    return s;
  }
  uint64_t Checksum() const {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t p : mPels) h = (h ^ (p & 0xFFFFFF)) * 1099511628211ull;
    return h;
  }

  HPS hps = 0;

 private:
  std::vector<uint32_t> mPels;
  pm::Surface mSurface;
};

inline void Move(HPS hps, LONG x, LONG y) {
  POINTL p = {x, y};
  GpiMove(hps, &p);
}
inline void LineTo(HPS hps, LONG x, LONG y) {
  POINTL p = {x, y};
  GpiLine(hps, &p);
}
inline void Box(HPS hps, LONG ctl, LONG x0, LONG y0, LONG x1, LONG y1, LONG hr = 0, LONG vr = 0) {
  Move(hps, x0, y0);
  POINTL p = {x1, y1};
  GpiBox(hps, ctl, &p, hr, vr);
}

}  // namespace gpitest
