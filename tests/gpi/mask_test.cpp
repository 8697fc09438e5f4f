// The rasteriser's short cuts against the span scan converter, for the same contours and
// window: a pel mask's runs must be exactly the union of FillContours' spans and
// ContourOutlineSpans' pels, counted fills and boxed strokes exactly the spans they replace.
#include <gtest/gtest.h>

#include <random>

#include "gpi/engine.h"

namespace {

using pm::Contour;
using pm::Span;

std::vector<Span> ViaSpans(const std::vector<Contour>& contours, bool winding, bool boundary,
                           const RECTL& window) {
  std::vector<Span> spans;
  pm::FillContours(contours, winding, window, &spans);
  if (boundary) pm::ContourOutlineSpans(contours, window, &spans);
  pm::NormalizeSpans(&spans);
  return spans;
}

// Empty when the mask declines the contours (the caller then takes the span path).
bool ViaMask(const std::vector<Contour>& contours, bool winding, bool boundary,
             const RECTL& window, std::vector<Span>* out) {
  pm::RasterScratch scratch;
  RECTL box;
  if (!pm::ContourMaskBox(contours, window, &box) || !scratch.mask.Reset(box)) return false;
  pm::MaskContours(contours, winding, boundary, &scratch.mask, &scratch);
  scratch.mask.ForEachRun([&](LONG y, LONG x0, LONG x1) { out->push_back({y, x0, x1}); });
  return true;
}

std::string Describe(const std::vector<Contour>& contours) {
  std::string s;
  for (const Contour& c : contours) {
    s += "{";
    for (const pm::FxPoint& p : c) {
      s += '(';
      s += std::to_string(p.x);
      s += ',';
      s += std::to_string(p.y);
      s += ')';
    }
    s += "}";
  }
  return s;
}

TEST(GpiPelMask, RunsEqualTheSpanScanConverter) {
  std::mt19937 rng(20261222);
  auto R = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int compared = 0;
  for (int round = 0; round < 4000; ++round) {
    // Whole-pel vertices take the fused steep-edge path; fractional ones the general one.
    const bool whole = round % 2 == 0;
    const int spread = R(0, 3) == 0 ? 400 : 60;  // now and then far outside the window
    std::vector<Contour> contours(static_cast<size_t>(R(1, 3)));
    for (Contour& c : contours) {
      c.resize(static_cast<size_t>(R(1, 9)));
      for (pm::FxPoint& p : c) {
        p = {int64_t{R(-spread, spread + 64)} * pm::kFx, int64_t{R(-spread, spread + 48)} * pm::kFx};
        if (!whole) p = {p.x + R(-15, 15), p.y + R(-15, 15)};
      }
      // Flat and steep edges of every slope, and repeated points, turn up on their own;
      // horizontal and vertical runs are made on purpose.
      if (c.size() > 2 && R(0, 2) == 0) c[1].y = c[0].y;
      if (c.size() > 3 && R(0, 2) == 0) c[3].x = c[2].x;
    }
    // Windows of every width modulo 64 and a few over 64, so that the spare bits fall at
    // every place in a word.
    RECTL window = {R(-10, 30), R(-10, 20), R(34, 160), R(28, 60)};
    const bool winding = R(0, 1), boundary = R(0, 3) != 0;
    std::vector<Span> mask;
    if (!ViaMask(contours, winding, boundary, window, &mask)) continue;
    std::vector<Span> spans = ViaSpans(contours, winding, boundary, window);
    ++compared;
    ASSERT_EQ(mask.size(), spans.size()) << Describe(contours) << (winding ? " winding" : " alternate")
                                         << (boundary ? " with boundary" : "");
    for (size_t i = 0; i < mask.size(); ++i) {
      ASSERT_TRUE(mask[i].y == spans[i].y && mask[i].x0 == spans[i].x0 && mask[i].x1 == spans[i].x1)
          << "run " << i << " row " << spans[i].y << ": mask [" << mask[i].x0 << "," << mask[i].x1
          << ") spans [" << spans[i].x0 << "," << spans[i].x1 << ") for " << Describe(contours)
          << (winding ? " winding" : " alternate") << (boundary ? " with boundary" : "");
    }
  }
  // Most rounds reach the comparison (the rest miss the window).
  EXPECT_GT(compared, 2000);
}

// A shape whose box is far wider than its crossings pay for stays with the span path, and
// one too large for a mask is declined rather than cut.
TEST(GpiPelMask, DeclinesShapesItWouldCostMoreThanSpans) {
  RECTL window = {0, 0, 1 << 20, 1 << 20};
  RECTL box;
  // A thin diagonal across 3000x3000 pels: some 12000 crossings and boundary pels against
  // 140000 words of mask.
  Contour sliver = {{0, 0}, {3000 * pm::kFx, 3000 * pm::kFx}, {3001 * pm::kFx, 3000 * pm::kFx}};
  EXPECT_FALSE(pm::ContourMaskBox({sliver}, window, &box));
  Contour square = {{0, 0}, {60 * pm::kFx, 0}, {60 * pm::kFx, 60 * pm::kFx}, {0, 60 * pm::kFx}};
  ASSERT_TRUE(pm::ContourMaskBox({square}, window, &box));
  EXPECT_EQ(box.xLeft, 0);
  EXPECT_EQ(box.yBottom, 0);
  EXPECT_GE(box.xRight, 61);
  EXPECT_GE(box.yTop, 61);
  pm::PelMask mask;
  EXPECT_FALSE(mask.Reset({0, 0, 1 << 16, 1 << 16}));
  EXPECT_FALSE(mask.Reset({5, 5, 5, 9}));
}

}  // namespace

// A stroke whose one piece holds the whole window becomes a box around it: the same spans as
// the pieces give, for pens narrower and far wider than the window, so that the box is taken
// only where a piece truly holds every pel centre.
TEST(GpiStrokeCover, BoxOnlyWhereOnePieceHoldsTheWindow) {
  std::mt19937 rng(1222);
  auto R = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const RECTL window = {0, 0, 40, 30};
  int covered = 0, kept = 0;
  for (int round = 0; round < 600; ++round) {
    Contour figure(static_cast<size_t>(R(1, 6)));
    for (pm::FxPoint& p : figure) p = {int64_t{R(-60, 100)} * pm::kFx + R(0, 15), int64_t{R(-60, 90)} * pm::kFx};
    const double width = R(0, 2) ? R(1, 30) : R(60, 400);
    const USHORT ends[] = {LINEEND_FLAT, LINEEND_SQUARE, LINEEND_ROUND};
    const USHORT joins[] = {LINEJOIN_BEVEL, LINEJOIN_ROUND, LINEJOIN_MITRE};
    std::vector<Contour> pieces;
    pm::StrokeContours(figure, R(0, 1), width, ends[R(0, 2)], joins[R(0, 2)], window, &pieces);
    std::vector<Contour> boxed = pieces;
    pm::CoverWindow(&boxed, window);
    const bool box = boxed.size() == 1 && boxed[0].size() == 4 &&
                     boxed[0][0].x == (window.xLeft - 1) * pm::kFx &&
                     boxed[0][0].y == (window.yBottom - 1) * pm::kFx;
    (box ? covered : kept)++;
    std::vector<Span> want, got;
    pm::FillContours(pieces, true, window, &want);
    pm::FillContours(boxed, true, window, &got);
    pm::NormalizeSpans(&want);
    pm::NormalizeSpans(&got);
    ASSERT_EQ(want.size(), got.size()) << "round " << round << ": " << Describe({figure}) << " width " << width;
    for (size_t i = 0; i < want.size(); ++i)
      ASSERT_TRUE(want[i].y == got[i].y && want[i].x0 == got[i].x0 && want[i].x1 == got[i].x1)
          << "round " << round << " span " << i;
  }
  // Both sides of the shortcut were taken.
  EXPECT_GT(covered, 50);
  EXPECT_GT(kept, 200);
}

// Counting crossings in pels gives the spans ordering them does, under both rules, for
// shapes that cross themselves and each other, reach past the window and have fractional
// vertices.
TEST(GpiCountedFill, SpansEqualTheOrderedScanConverter) {
  std::mt19937 rng(2212);
  auto R = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 1500; ++round) {
    std::vector<Contour> contours(static_cast<size_t>(R(1, 12)));
    for (Contour& c : contours) {
      c.resize(static_cast<size_t>(R(2, 12)));
      const int spread = R(0, 3) == 0 ? 300 : 50;
      for (pm::FxPoint& p : c)
        p = {int64_t{R(-spread, spread + 40)} * pm::kFx + R(-15, 15) * R(0, 1),
             int64_t{R(-spread, spread + 30)} * pm::kFx + R(-15, 15) * R(0, 1)};
    }
    const RECTL window = {R(-5, 10), R(-5, 10), R(20, 60), R(15, 40)};
    const bool winding = R(0, 1);
    std::vector<pm::ScanEdge> edges;
    for (const Contour& c : contours)
      for (size_t i = 0; i < c.size(); ++i) {
        pm::ScanEdge e;
        if (pm::MakeScanEdge(c[i], c[(i + 1) % c.size()], &e)) edges.push_back(e);
      }
    std::vector<Span> ordered, counted;
    pm::FillContours(contours, winding, window, &ordered);
    // Bands of a row up to the whole window (the counts' budget in pels).
    const int64_t bandCells = R(0, 2) == 0 ? pm::kCountCells : R(1, 800);
    pm::FillEdgesByCounts(edges, winding, window, window.yBottom, window.yTop - 1, &counted,
                          bandCells);
    pm::NormalizeSpans(&ordered);
    pm::NormalizeSpans(&counted);
    ASSERT_EQ(ordered.size(), counted.size()) << "round " << round << ": " << Describe(contours)
                                              << (winding ? " winding" : " alternate")
                                              << " bands of " << bandCells;
    for (size_t i = 0; i < ordered.size(); ++i)
      ASSERT_TRUE(ordered[i].y == counted[i].y && ordered[i].x0 == counted[i].x0 &&
                  ordered[i].x1 == counted[i].x1)
          << "round " << round << " span " << i << " row " << ordered[i].y;
  }
}

// Thousands of crossing sides over a window too large for one band of counts: the pels inside
// are those whose row's crossings at or left of them (each the first pel centre at or right of
// its edge) sum to a winding number inside the rule, pel by pel.
TEST(GpiCountedFill, ManyCrossingSidesOverAWideWindowFillByTheirWindingNumbers) {
  std::mt19937 rng(2612);
  auto R = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const RECTL window = {-20, 10, 700, 430};  // 720 x 420 pels: two bands of counts
  for (int round = 0; round < 4; ++round) {
    const bool winding = round % 2 == 0;
    std::vector<Contour> contours(round < 2 ? 1 : 3);
    for (Contour& c : contours) {
      c.resize(round < 2 ? 1500 : 400);
      for (pm::FxPoint& p : c)
        p = {int64_t{R(-60, 760)} * pm::kFx + R(-15, 15), int64_t{R(-30, 470)} * pm::kFx + R(-15, 15)};
    }
    std::vector<Span> spans;
    pm::FillContours(contours, winding, window, &spans);
    pm::NormalizeSpans(&spans);
    std::vector<pm::ScanEdge> edges;
    for (const Contour& c : contours)
      for (size_t i = 0; i < c.size(); ++i) {
        pm::ScanEdge e;
        if (pm::MakeScanEdge(c[i], c[(i + 1) % c.size()], &e)) edges.push_back(e);
      }
    const LONG width = window.xRight - window.xLeft;
    size_t next = 0;
    for (LONG y = window.yBottom; y < window.yTop; ++y) {
      std::vector<int> at(static_cast<size_t>(width) + 1, 0);
      for (pm::ScanEdge e : edges) {
        if (y < e.rowLo || y > e.rowHi) continue;
        e.Start(y);
        at[static_cast<size_t>(std::clamp<int64_t>(e.q - window.xLeft, 0, width))] += winding ? e.dir : 1;
      }
      std::vector<bool> want(static_cast<size_t>(width)), got(static_cast<size_t>(width), false);
      int sum = 0;
      for (LONG c = 0; c < width; ++c) {
        sum += at[static_cast<size_t>(c)];
        want[static_cast<size_t>(c)] = winding ? sum != 0 : (sum & 1) != 0;
      }
      for (; next < spans.size() && spans[next].y == y; ++next)
        for (LONG x = spans[next].x0; x < spans[next].x1; ++x) got[static_cast<size_t>(x - window.xLeft)] = true;
      ASSERT_EQ(want, got) << "round " << round << " row " << y;
    }
    EXPECT_EQ(next, spans.size()) << "round " << round << ": spans outside the window's rows";
  }
}
