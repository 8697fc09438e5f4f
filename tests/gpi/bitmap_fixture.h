// A memory PS with a bitmap selected, for the bitmap and blit tests.
#pragma once
#include <vector>

#include "gpi/bitmap.h"
#include "gpi/ps.h"
#include "pm/dev.h"
#include "pm/gpi.h"

namespace gpitest {

// Sets up a memory device context and presentation space with a new bitmap selected, and gives
// tests direct access to its pels. The accessors look the record up by handle on each call,
// whether or not it is still selected.
inline BITMAPINFOHEADER2 Header(LONG cx, LONG cy, USHORT bitCount) {
  BITMAPINFOHEADER2 h{};
  h.cbFix = sizeof h;
  h.cx = static_cast<ULONG>(cx);
  h.cy = static_cast<ULONG>(cy);
  h.cPlanes = 1;
  h.cBitCount = bitCount;
  return h;
}

struct MemPS {
  HDC dc = 0;
  HPS ps = 0;
  HBITMAP bm = 0;
  MemPS(LONG cx, LONG cy, USHORT bitCount = 24) {
    dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL page{0, 0};
    ps = GpiCreatePS(0, dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    // RGB mode makes colours plain 0xRRGGBB values instead of table indices.
    GpiCreateLogColorTable(ps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
    BITMAPINFOHEADER2 h = Header(cx, cy, bitCount);
    bm = GpiCreateBitmap(ps, &h, 0, nullptr, nullptr);
    GpiSetBitmap(ps, bm);
  }
  ~MemPS() {
    // A selected bitmap cannot be deleted, so deselect it first.
    GpiSetBitmap(ps, 0);
    GpiDeleteBitmap(bm);
    GpiDestroyPS(ps);
    DevCloseDC(dc);
  }
  pm::BitmapRec* Rec() const { return pm::LookupBitmap(bm); }
  pm::PresSpace* PS() const { return pm::LookupPS(ps); }
  // Pel at PM coordinates (y up).
  uint32_t& At(LONG x, LONG y) const {
    pm::BitmapRec* r = Rec();
    // Storage is top row first, so y is flipped: in a 5 x 3 bitmap, At(1, 0) is pels[2 * 5 + 1].
    return r->pels[static_cast<size_t>(r->cy - 1 - y) * r->cx + x];
  }
  void Fill(uint32_t v) const { std::fill(Rec()->pels.begin(), Rec()->pels.end(), v); }
  // Rows listed top first, as they read on the screen.
  void Set(const std::vector<std::vector<uint32_t>>& rows) const {
    // This counts the rows given, not the bitmap's height, so a shorter list fills only the bottom
    // rows.
    LONG cy = static_cast<LONG>(rows.size());
    for (LONG r = 0; r < cy; ++r)
      for (size_t x = 0; x < rows[r].size(); ++x) At(static_cast<LONG>(x), cy - 1 - r) = rows[r][x];
  }
  std::vector<std::vector<uint32_t>> Rows() const {
    pm::BitmapRec* r = Rec();
    std::vector<std::vector<uint32_t>> out(r->cy);
    // Here y counts from the top, as stored, so no flip is needed.
    for (LONG y = 0; y < r->cy; ++y)
      out[y].assign(r->pels.begin() + static_cast<ptrdiff_t>(y) * r->cx,
                    r->pels.begin() + static_cast<ptrdiff_t>(y + 1) * r->cx);
    return out;
  }
};

}  // namespace gpitest
