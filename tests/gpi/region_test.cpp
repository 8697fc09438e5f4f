// Regions: building, combining, querying and the rim used by GpiFrameRegion.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "canvas.h"
#include "gpi/region.h"
#include "pm/gpi.h"

namespace {

// Checks region calls by building small regions and probing their bounding boxes, rectangles and
// single points. Most tests pass 0 as the presentation space, which makes coordinates device pels;
// one uses a Canvas with a scaled viewport to exercise the mapping. Inside turns a point query
// into a bool, and an error result counts as not inside. Rgn ties a region handle to a scope.
// Ownership, the batch build and the rim are checked through the pm functions, partly against
// regions built directly with pixman.
bool Inside(HRGN h, LONG x, LONG y) {
  POINTL p{x, y};
  return GpiPtInRegion(0, h, &p) == PRGN_INSIDE;
}

// The destructor releases the region even when a failed ASSERT leaves the test early.
struct Rgn {
  HRGN h;
  Rgn(std::vector<RECTL> rects)
      : h(GpiCreateRegion(0, static_cast<LONG>(rects.size()), rects.data())) {}
  ~Rgn() { GpiDestroyRegion(0, h); }
};

TEST(Region, CreateQueryAndEmptyRectangle) {
  Rgn empty({{0, 0, 0, 0}});
  // Starts with non-zero values so that the zero read back below proves the query wrote the box.
  RECTL box{1, 2, 3, 4};
  EXPECT_EQ(GpiQueryRegionBox(0, empty.h, &box), RGN_NULL);
  EXPECT_EQ(box.xRight, 0);
  Rgn one({{2, 3, 10, 8}});
  EXPECT_EQ(GpiQueryRegionBox(0, one.h, &box), RGN_RECT);
  EXPECT_EQ(box.xLeft, 2);
  EXPECT_EQ(box.yTop, 8);
  // RECTL semantics: left column and bottom row in, right column and top row out.
  EXPECT_TRUE(Inside(one.h, 2, 3));
  EXPECT_TRUE(Inside(one.h, 9, 7));
  EXPECT_FALSE(Inside(one.h, 10, 7));
  EXPECT_FALSE(Inside(one.h, 9, 8));
  // Swapped corners are normalised; overlapping rectangles merge.
  Rgn two({{10, 10, 0, 0}, {5, 5, 15, 15}});
  EXPECT_EQ(GpiQueryRegionBox(0, two.h, &box), RGN_COMPLEX);
  EXPECT_EQ(box.xLeft, 0);
  EXPECT_EQ(box.xRight, 15);
  EXPECT_TRUE(Inside(two.h, 12, 12));
  // The point (12,2) lies within the bounding box 0 to 15 but in neither rectangle, so the union
  // must not be filled out to its bounds.
  EXPECT_FALSE(Inside(two.h, 12, 2));
  EXPECT_EQ(GpiCreateRegion(0, 2, nullptr), HRGN_ERROR);
}

TEST(Region, CombineModesMatchSetAlgebra) {
  // The two squares overlap in x 3 to 5 and y 2 to 5, so the sweep meets pels in both, in one and
  // in neither.
  Rgn a({{0, 0, 6, 6}}), b({{3, 2, 9, 8}}), d({});
  struct Case {
    LONG mode;
    bool (*want)(bool, bool);
  } cases[] = {
      {CRGN_AND, [](bool x, bool y) { return x && y; }},
      {CRGN_OR, [](bool x, bool y) { return x || y; }},
      {CRGN_XOR, [](bool x, bool y) { return x != y; }},
      {CRGN_DIFF, [](bool x, bool y) { return x && !y; }},
      {CRGN_COPY, [](bool x, bool) { return x; }},
  };
  for (const Case& c : cases) {
    // Copy reads just the first source, so 0 is passed as the second. Each combine replaces what
    // the previous mode left in the destination.
    EXPECT_NE(GpiCombineRegion(0, d.h, a.h, c.mode == CRGN_COPY ? 0 : b.h, c.mode), RGN_ERROR);
    for (LONG y = -1; y < 10; ++y)
      for (LONG x = -1; x < 10; ++x)
        ASSERT_EQ(Inside(d.h, x, y), c.want(Inside(a.h, x, y), Inside(b.h, x, y)))
            << "mode " << c.mode << " at " << x << "," << y;
  }
  // The destination may be one of the sources.
  EXPECT_EQ(GpiCombineRegion(0, a.h, a.h, b.h, CRGN_AND), RGN_RECT);
  // An unknown mode is an error. By now the first region holds just the overlap, so checks that
  // need the original square belong above.
  EXPECT_EQ(GpiCombineRegion(0, d.h, a.h, b.h, 99), RGN_ERROR);
}

TEST(Region, RectsInEachDirectionAndCounting) {
  // Two bands: a bottom band with two boxes, a top band with one.
  Rgn r({{0, 0, 2, 2}, {4, 0, 6, 2}, {0, 5, 6, 6}});
  // With no output array and room for 0 rectangles, the call reports how many there are.
  RGNRECT ctl{1, 0, 0, RECTDIR_LFRT_TOPBOT};
  ASSERT_TRUE(GpiQueryRegionRects(0, r.h, nullptr, &ctl, nullptr));
  EXPECT_EQ(ctl.crcReturned, 3u);
  struct Case {
    ULONG dir;
    // Bands are ordered first, then boxes within a band. Right to left from the top gives the top
    // box, then x = 4, then x = 0, so the last left edge is 0.
    LONG firstX, firstY, lastX;
  } cases[] = {{RECTDIR_LFRT_TOPBOT, 0, 5, 4},
               {RECTDIR_RTLF_TOPBOT, 0, 5, 0},
               {RECTDIR_LFRT_BOTTOP, 0, 0, 0},
               {RECTDIR_RTLF_BOTTOP, 4, 0, 0}};
  for (const Case& c : cases) {
    RECTL out[3] = {};
    ctl = {1, 3, 0, c.dir};
    ASSERT_TRUE(GpiQueryRegionRects(0, r.h, nullptr, &ctl, out));
    ASSERT_EQ(ctl.crcReturned, 3u);
    EXPECT_EQ(out[0].xLeft, c.firstX) << c.dir;
    EXPECT_EQ(out[0].yBottom, c.firstY) << c.dir;
    EXPECT_EQ(out[2].xLeft, c.lastX) << c.dir;
  }
  // Paging from the second rectangle, and a bounding rectangle that keeps one box.
  RECTL out[3] = {};
  // The start index counts from 1: starting at 2 of 3 leaves two rectangles although there is room
  // for three.
  ctl = {2, 3, 0, RECTDIR_LFRT_BOTTOP};
  ASSERT_TRUE(GpiQueryRegionRects(0, r.h, nullptr, &ctl, out));
  EXPECT_EQ(ctl.crcReturned, 2u);
  EXPECT_EQ(out[0].xLeft, 4);
  // The box at x 0 to 2 ends before the bound begins and the top band starts at y = 5, above it,
  // so just the box at x = 4 remains.
  RECTL bound{3, 0, 10, 3};
  ctl = {1, 3, 0, RECTDIR_LFRT_BOTTOP};
  ASSERT_TRUE(GpiQueryRegionRects(0, r.h, &bound, &ctl, out));
  EXPECT_EQ(ctl.crcReturned, 1u);
  // Index 0 is refused because counting starts at 1.
  ctl = {0, 3, 0, RECTDIR_LFRT_BOTTOP};
  EXPECT_FALSE(GpiQueryRegionRects(0, r.h, nullptr, &ctl, out));
}

TEST(Region, PointAndRectangleTestsOffsetAndSet) {
  Rgn r({{0, 0, 10, 10}, {20, 0, 30, 10}});
  // The third rectangle fills the gap exactly and touches both boxes, yet is outside because right
  // edges are exclusive. The fourth shares the single pel (9,9), which is enough for partial.
  RECTL in{1, 1, 9, 9}, part{5, 5, 25, 8}, out{10, 0, 20, 10}, edge{9, 9, 11, 11};
  EXPECT_EQ(GpiRectInRegion(0, r.h, &in), RRGN_INSIDE);
  EXPECT_EQ(GpiRectInRegion(0, r.h, &part), RRGN_PARTIAL);
  EXPECT_EQ(GpiRectInRegion(0, r.h, &out), RRGN_OUTSIDE);
  EXPECT_EQ(GpiRectInRegion(0, r.h, &edge), RRGN_PARTIAL);
  POINTL off{5, -3};
  ASSERT_TRUE(GpiOffsetRegion(0, r.h, &off));
  EXPECT_TRUE(Inside(r.h, 5, -3));
  EXPECT_FALSE(Inside(r.h, 4, 0));
  RECTL rects[] = {{100, 100, 101, 101}};
  // Setting replaces the old contents rather than adding to them, so the box below is the new
  // rectangle alone.
  ASSERT_TRUE(GpiSetRegion(0, r.h, 1, rects));
  RECTL box;
  EXPECT_EQ(GpiQueryRegionBox(0, r.h, &box), RGN_RECT);
  EXPECT_EQ(box.xLeft, 100);
  Rgn same({{100, 100, 101, 101}});
  // Equality is about the area covered; the two handles differ.
  EXPECT_EQ(GpiEqualRegion(0, r.h, same.h), EQRGN_EQUAL);
}

// Rectangles, points and offsets given with a PS go through its page mapping; the region is
// held (and answered) in device pels.
TEST(Region, CoordinatesGoThroughThePageMapping) {
  gpitest::Canvas c(100, 100);
  RECTL view{10, 0, 210, 200};  // twice the page size, shifted right by 10
  ASSERT_TRUE(GpiSetPageViewport(c.hps, &view));
  // x maps to 10 + 2x and y to 2y, so 10 to 20 becomes 30 to 50 across and 20 to 40 up.
  RECTL r{10, 10, 20, 20};
  HRGN h = GpiCreateRegion(c.hps, 1, &r);
  RECTL box;
  ASSERT_EQ(GpiQueryRegionBox(c.hps, h, &box), RGN_RECT);
  EXPECT_EQ(box.xLeft, 30);
  EXPECT_EQ(box.yBottom, 20);
  EXPECT_EQ(box.xRight, 50);
  EXPECT_EQ(box.yTop, 40);
  // Through the mapping (15,15) becomes pel (40,30), inside. Without a presentation space it is
  // already a pel and lies left of the region.
  POINTL in{15, 15}, dev{15, 15};
  EXPECT_EQ(GpiPtInRegion(c.hps, h, &in), PRGN_INSIDE);
  EXPECT_EQ(GpiPtInRegion(0, h, &dev), PRGN_OUTSIDE);
  // An offset is a distance: it is scaled to 10 pels but not shifted by the viewport origin, so
  // the left edge goes from 30 to 40, not 50.
  POINTL off{5, 0};
  ASSERT_TRUE(GpiOffsetRegion(c.hps, h, &off));
  GpiQueryRegionBox(c.hps, h, &box);
  EXPECT_EQ(box.xLeft, 40);
  GpiDestroyRegion(c.hps, h);
}

TEST(Region, ExtremeCoordinatesAreKeptInRange) {
  // The width of this rectangle does not fit a signed 32-bit value, so the coordinates have to be
  // limited on the way in.
  Rgn r({{LONG(0x80000000), LONG(0x80000000), 0x7FFFFFFF, 0x7FFFFFFF}});
  RECTL box;
  ASSERT_EQ(GpiQueryRegionBox(0, r.h, &box), RGN_RECT);
  EXPECT_LT(box.xLeft, -(1 << 28));
  EXPECT_GT(box.xRight, 1 << 28);
  // Moving far right keeps only what stays within range; moving back keeps the rest.
  POINTL far{0x7FFFFFFF, 0};
  ASSERT_TRUE(GpiOffsetRegion(0, r.h, &far));
  EXPECT_FALSE(Inside(r.h, 0, 0));
  // Whatever left the range is dropped, not remembered, so the opposite move cannot bring it back
  // and the region stays null.
  POINTL back{-0x7FFFFFFF, 0};
  ASSERT_TRUE(GpiOffsetRegion(0, r.h, &back));
  EXPECT_EQ(GpiQueryRegionBox(0, r.h, &box), RGN_NULL);
  Rgn small({{0, 0, 4, 4}});
  // The rectangle would span 2^29 - 2 to 2^29 + 2; it is cut at 2^29, which leaves a width of 2.
  POINTL off{(1 << 29) - 2, 0};
  ASSERT_TRUE(GpiOffsetRegion(0, small.h, &off));
  ASSERT_EQ(GpiQueryRegionBox(0, small.h, &box), RGN_RECT);
  EXPECT_EQ(box.xRight - box.xLeft, 2);
}

TEST(Region, SelectedRegionIsProtectedUntilReleased) {
  // A null array is accepted when the count is 0 and gives an empty region.
  HRGN h = GpiCreateRegion(0, 0, nullptr);
  ASSERT_TRUE(pm::SetRegionOwner(h, 77));
  // A second owner is refused while the first holds the region; until owner 0 releases it, setting
  // and destroying fail as well.
  EXPECT_FALSE(pm::SetRegionOwner(h, 78));
  RECTL r{0, 0, 1, 1};
  EXPECT_FALSE(GpiSetRegion(0, h, 1, &r));
  EXPECT_FALSE(GpiDestroyRegion(0, h));
  ASSERT_TRUE(pm::SetRegionOwner(h, 0));
  EXPECT_TRUE(GpiDestroyRegion(0, h));
  // The handle is dead after the destroy, so lookup gives null and a second destroy fails.
  EXPECT_EQ(pm::LookupRegion(h), nullptr);
  EXPECT_FALSE(GpiDestroyRegion(0, h));
}

TEST(Region, BatchBuildEqualsIncrementalUnion) {
  // The fixed seed repeats the same rectangles on each run. Sizes start at 0, so some are empty:
  // the batch build has to ignore those, just as the loop below skips them.
  std::mt19937 rng(7);
  std::uniform_int_distribution<LONG> pos(-50, 400), size(0, 40);
  std::vector<RECTL> rects(3000);
  for (RECTL& r : rects) {
    r.xLeft = pos(rng);
    r.yBottom = pos(rng);
    r.xRight = r.xLeft + size(rng);
    r.yTop = r.yBottom + size(rng);
  }
  Rgn batch(rects);
  pixman_region32_t inc;
  pixman_region32_init(&inc);
  for (const RECTL& r : rects)
    if (r.xRight > r.xLeft && r.yTop > r.yBottom)
      pixman_region32_union_rect(&inc, &inc, r.xLeft, r.yBottom,
                                 static_cast<unsigned>(r.xRight - r.xLeft),
                                 static_cast<unsigned>(r.yTop - r.yBottom));
  // Adding one rectangle at a time gives the expected area, whatever shortcut the batch build
  // takes. The looked-up region belongs to its handle, so only the local one is finished here.
  EXPECT_TRUE(pixman_region32_equal(pm::LookupRegion(batch.h), &inc));
  pixman_region32_fini(&inc);
}

TEST(Region, RimHasTheThicknessOnEachSide) {
  // An L shape: 10x10 square with a 4x4 notch cut from its top right.
  pixman_region32_t l, rim;
  pixman_region32_init_rect(&l, 0, 0, 10, 10);
  pixman_region32_t notch;
  pixman_region32_init_rect(&notch, 6, 6, 4, 4);
  pixman_region32_subtract(&l, &l, &notch);
  pixman_region32_init(&rim);
  // The thickness is 2 columns at vertical edges and 1 row at horizontal ones. The notch covers 6
  // to 9 in both directions, so its edges add rim at x 4 and 5 beside it and at y 5 below it.
  pm::RegionRim(&rim, &l, 2, 1);
  auto in = [&](int x, int y) { return pixman_region32_contains_point(&rim, x, y, nullptr) != 0; };
  for (int y = 0; y < 10; ++y) EXPECT_TRUE(in(0, y) && in(1, y)) << y;  // left: 2 columns
  EXPECT_FALSE(in(2, 5));
  EXPECT_TRUE(in(5, 0));  // bottom: 1 row
  EXPECT_FALSE(in(5, 1));
  EXPECT_TRUE(in(4, 8) && in(5, 8));  // left of the notch: 2 columns
  EXPECT_FALSE(in(3, 8));
  EXPECT_TRUE(in(7, 5));  // below the notch: 1 row
  EXPECT_FALSE(in(7, 4));
  EXPECT_TRUE(in(8, 4) && in(9, 4));  // right: 2 columns
  EXPECT_FALSE(in(7, 7));             // the notch itself
  pixman_region32_fini(&l);
  pixman_region32_fini(&notch);
  pixman_region32_fini(&rim);
}

}  // namespace
