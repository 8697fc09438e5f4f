// Filled polygons through the mask writer against the per-pel reference path: the pels, the
// mixes applied once per pel and the boundary data, for shapes of every width class the
// writer handles apart (one mask word, two, wider).
#include <random>

#include "canvas.h"
#include "gpi/engine.h"

using gpitest::Canvas;

namespace {

struct Result {
  std::vector<uint32_t> pels;
  RECTL bounds;
};

Result Draw(bool reference, const POLYGON& pg, ULONG rule, ULONG model, LONG mix, uint32_t colour,
            int times) {
  Canvas cv(300, 80);
  GpiSetMix(cv.hps, mix);
  GpiSetColor(cv.hps, static_cast<LONG>(colour));
  GpiSetDrawControl(cv.hps, DCTL_BOUNDARY, DCTL_ON);
  pm::gReferencePath = reference;
  for (int i = 0; i < times; ++i) GpiPolygons(cv.hps, 1, &pg, rule, model);
  pm::gReferencePath = false;
  Result r;
  r.pels = cv.Pels();
  GpiQueryBoundaryData(cv.hps, &r.bounds);
  return r;
}

// overhang: the shapes reach past the canvas's sides, top and bottom, so that rows start or
// end inside at the edge of the mask's box.
void CheckPolygons(LONG extent, LONG mix, uint32_t seed, bool overhang = false) {
  std::mt19937 rng(seed);
  auto R = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int call = 0; call < 40; ++call) {
    SCOPED_TRACE(testing::Message() << "call " << call);
    const LONG x0 = overhang ? R(-extent / 2, 299 - extent / 2) : R(0, 299 - extent);
    const LONG y0 = overhang ? R(-20, 60) : R(0, 40);
    POINTL pts[9];
    for (POINTL& p : pts) p = {x0 + R(0, extent - 1), y0 + R(0, 39)};
    const POLYGON pg = {9, pts};
    const uint32_t colour = static_cast<uint32_t>(R(1, 0xFFFFFE));
    const ULONG model = R(0, 1) ? POLYGON_INCL : POLYGON_EXCL;
    const ULONG rule = R(0, 1) ? POLYGON_ALTERNATE : POLYGON_WINDING;
    const Result fast = Draw(false, pg, rule, model, mix, colour, 1);
    const Result ref = Draw(true, pg, rule, model, mix, colour, 1);
    ASSERT_EQ(fast.pels, ref.pels);
    EXPECT_EQ(fast.bounds.xLeft, ref.bounds.xLeft);
    EXPECT_EQ(fast.bounds.yBottom, ref.bounds.yBottom);
    EXPECT_EQ(fast.bounds.xRight, ref.bounds.xRight);
    EXPECT_EQ(fast.bounds.yTop, ref.bounds.yTop);
    if (mix == FM_XOR) {
      // Each pel once: drawn twice the canvas is white again.
      const Result twice = Draw(false, pg, rule, model, mix, colour, 2);
      EXPECT_EQ(std::count(twice.pels.begin(), twice.pels.end(), 0xFFFFFFu),
                static_cast<std::ptrdiff_t>(twice.pels.size()));
    }
  }
}

TEST(GpiMaskWriter, PolygonsOfEveryWidthClassMatchTheReference) {
  // Up to 62 pels across fit one mask word, up to 126 two; 250 takes the general writer.
  for (LONG extent : {3, 60, 63, 120, 126, 250})
    for (LONG mix : {FM_OVERPAINT, FM_XOR, FM_OR}) {
      SCOPED_TRACE(testing::Message() << "extent " << extent << " mix " << mix);
      CheckPolygons(extent, mix, static_cast<uint32_t>(extent * 7 + mix));
      CheckPolygons(extent, mix, static_cast<uint32_t>(extent * 11 + mix), true);
    }
}

}  // namespace
