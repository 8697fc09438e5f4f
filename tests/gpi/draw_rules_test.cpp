// Pel rules of the drawing primitives, pinned as tables.
#include <functional>
#include <set>

#include "canvas.h"
#include "gpi/engine.h"

using gpitest::Box;
using gpitest::Canvas;
using gpitest::LineTo;
using gpitest::Move;

namespace {

// Canvas fills itself with this value by default and Marked() treats it as background, so a test
// that draws in kBlack on a plain Canvas can read back exactly the pels it painted.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// The set drops the order of the pels, so a comparison depends on which pels are present and not
// on how they were collected.
std::set<std::pair<LONG, LONG>> AsSet(const std::vector<POINTL>& v) {
  std::set<std::pair<LONG, LONG>> s;
  for (const POINTL& p : v) s.insert({p.x, p.y});
  return s;
}

// The loops run upwards, so reversed corners give an empty set and callers must sort them first.
// RectSet(2, 3, 5, 7) holds 4 x 5 = 20 pels, the same ones as the half-open RECTL {2, 3, 6, 8}.
std::set<std::pair<LONG, LONG>> RectSet(LONG x0, LONG y0, LONG x1, LONG y1) {  // inclusive
  std::set<std::pair<LONG, LONG>> s;
  for (LONG y = y0; y <= y1; ++y)
    for (LONG x = x0; x <= x1; ++x) s.insert({x, y});
  return s;
}

TEST(GpiBoxRules, CornersInclusiveFromEitherCorner) {
  // The first two cases are one rectangle drawn from opposite corners, the third starts at its top
  // left. The last two shrink to a single pel and to one row that reaches both side edges of the
  // canvas.
  struct Case {
    LONG x0, y0, x1, y1;
  } cases[] = {{2, 3, 5, 7}, {5, 7, 2, 3}, {2, 7, 5, 3}, {4, 4, 4, 4}, {0, 0, 15, 0}};
  for (const Case& c : cases) {
    Canvas cv(16, 16);
    GpiSetColor(cv.hps, kBlack);
    Box(cv.hps, DRO_FILL, c.x0, c.y0, c.x1, c.y1);
    // The corners are sorted here because RectSet yields nothing for reversed ones, while Box gets
    // them in the order of the case.
    EXPECT_EQ(AsSet(cv.Marked()), RectSet(std::min(c.x0, c.x1), std::min(c.y0, c.y1),
                                          std::max(c.x0, c.x1), std::max(c.y0, c.y1)))
        << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1 << "\n" << cv.Ascii();
    // Box() begins with a Move to (x0, y0), so that corner is what must be read back, even where
    // it is the upper or right one.
    POINTL cp;
    GpiQueryCurrentPosition(cv.hps, &cp);
    EXPECT_EQ(cp.x, c.x0);  // the box leaves the current position alone
    EXPECT_EQ(cp.y, c.y0);
  }
}

TEST(GpiBoxRules, ClipRectangleExcludesRightAndTop) {
  Canvas cv(12, 12);
  // RECTL runs left, bottom, right, top with the last two exclusive, so columns 2 to 5 and rows 3
  // to 7 stay visible. The box drawn under it has inclusive corners and would cover the whole 12 x
  // 12 canvas.
  RECTL r = {2, 3, 6, 8};
  GpiIntersectClipRectangle(cv.hps, &r);
  GpiSetColor(cv.hps, kBlack);
  Box(cv.hps, DRO_FILL, 0, 0, 11, 11);
  EXPECT_EQ(AsSet(cv.Marked()), RectSet(2, 3, 5, 7)) << cv.Ascii();
}

TEST(GpiBoxRules, ThinOutlineIsTheBoundaryOfTheFill) {
  // The cases cover square corners, rounds smaller than the sides, rounds equal to the sides (2 to
  // 9 by 2 to 12 is 8 x 11 pels), a single column, and a box two rows high whose vertical round of
  // 5 exceeds its height.
  struct Case {
    LONG x0, y0, x1, y1, hr, vr;
  } cases[] = {{1, 1, 10, 6, 0, 0}, {1, 1, 14, 10, 6, 4}, {0, 0, 14, 14, 15, 15},
               {2, 2, 9, 12, 8, 11}, {3, 3, 3, 9, 0, 0}, {1, 2, 12, 3, 5, 5}};
  for (const Case& c : cases) {
    // Fill and outline go to separate canvases, so the fill can serve as the yardstick from which
    // the expected outline is computed.
    Canvas fill(16, 16), outline(16, 16);
    GpiSetColor(fill.hps, kBlack);
    GpiSetColor(outline.hps, kBlack);
    Box(fill.hps, DRO_FILL, c.x0, c.y0, c.x1, c.y1, c.hr, c.vr);
    Box(outline.hps, DRO_OUTLINE, c.x0, c.y0, c.x1, c.y1, c.hr, c.vr);
    auto f = AsSet(fill.Marked()), o = AsSet(outline.Marked());
    // Boundary: fill pels with a 4-neighbour outside the fill.
    std::set<std::pair<LONG, LONG>> boundary;
    // Neighbours are looked up in the set and not on the canvas, so a pel in column 0 may ask for
    // x = -1: that is simply absent and makes the pel a boundary pel.
    for (auto [x, y] : f) {
      if (!f.count({x - 1, y}) || !f.count({x + 1, y}) || !f.count({x, y - 1}) || !f.count({x, y + 1}))
        boundary.insert({x, y});
    }
    EXPECT_EQ(o, boundary) << "case " << c.x0 << "," << c.y0 << " rounds " << c.hr << "x" << c.vr
                           << "\n" << outline.Ascii() << "\n" << fill.Ascii();
  }
  // Rounds equal to the side lengths give the inscribed ellipse: symmetric, touching each side
  // in its middle and leaving the corners.
  Canvas e(21, 11);
  GpiSetColor(e.hps, kBlack);
  // Inclusive corners 0 to 20 and 0 to 10 give sides of 21 and 11 pels. Both are odd, so there is
  // a true middle column, 10, and a middle row, 5, for the checks on the four sides.
  Box(e.hps, DRO_FILL, 0, 0, 20, 10, 21, 11);
  EXPECT_EQ(e.At(0, 5), kBlack);
  EXPECT_EQ(e.At(20, 5), kBlack);
  EXPECT_EQ(e.At(10, 0), kBlack);
  EXPECT_EQ(e.At(10, 10), kBlack);
  EXPECT_EQ(e.At(0, 0), kWhite);
  EXPECT_EQ(e.At(20, 10), kWhite);
  // A half turn about (10, 5) takes (x, y) to (20 - x, 10 - y), so (3, 1) is compared with (17,
  // 9).
  for (LONG y = 0; y < 11; ++y)
    for (LONG x = 0; x < 21; ++x) EXPECT_EQ(e.At(x, y), e.At(20 - x, 10 - y)) << x << "," << y;
}

TEST(GpiLineRules, BothEndPelsAndOnePelPerMajorStep) {
  struct Case {
    LONG x0, y0, x1, y1;
  } cases[] = {{0, 0, 9, 0}, {9, 2, 0, 2}, {3, 0, 3, 12}, {0, 0, 12, 12}, {12, 0, 0, 12},
               {1, 1, 14, 6}, {14, 13, 2, 1}, {5, 5, 5, 5}, {0, 3, 2, 14}};
  for (const Case& c : cases) {
    Canvas cv(16, 16);
    GpiSetColor(cv.hps, kBlack);
    Move(cv.hps, c.x0, c.y0);
    LineTo(cv.hps, c.x1, c.y1);
    LONG major = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
    EXPECT_EQ(cv.Count(kBlack), static_cast<size_t>(major + 1)) << cv.Ascii();
    EXPECT_EQ(cv.At(c.x0, c.y0), kBlack);
    EXPECT_EQ(cv.At(c.x1, c.y1), kBlack);
    POINTL cp;
    GpiQueryCurrentPosition(cv.hps, &cp);
    EXPECT_EQ(cp.x, c.x1);
    EXPECT_EQ(cp.y, c.y1);
  }
}

TEST(GpiLineRules, PolylineJointsAndCrossingsDrawnOnce) {
  // XOR with white on white turns a pel black once and back on a second visit.
  const POINTL square[] = {{10, 1}, {10, 10}, {1, 10}, {1, 1}};     // closed: back to the start
  const POINTL bowtie[] = {{12, 12}, {12, 1}, {1, 12}, {1, 1}};      // crosses itself
  for (const auto& pts : {std::vector<POINTL>(std::begin(square), std::end(square)),
                          std::vector<POINTL>(std::begin(bowtie), std::end(bowtie))}) {
    // Plain black hides a second visit to a pel, so over records everything the figure touches. A
    // joint or crossing painted twice would be missing from xorc alone, and the sets would differ.
    Canvas over(16, 16), xorc(16, 16);
    GpiSetColor(over.hps, kBlack);
    Move(over.hps, 1, 1);
    GpiPolyLine(over.hps, static_cast<LONG>(pts.size()), pts.data());
    GpiSetColor(xorc.hps, kWhite);
    GpiSetMix(xorc.hps, FM_XOR);
    Move(xorc.hps, 1, 1);
    GpiPolyLine(xorc.hps, static_cast<LONG>(pts.size()), pts.data());
    EXPECT_EQ(AsSet(xorc.Marked()), AsSet(over.Marked())) << xorc.Ascii() << "\n" << over.Ascii();
  }
}

TEST(GpiLineRules, LineTypeSequencesContinueAlongTheFigure) {
  // Each pattern string is one whole period, since its length is used as the modulus below. A
  // string cut short or repeated unevenly would shift the expected pels from the second period on.
  struct Case {
    LONG type;
    const char* pattern;  // one period, starting at the first pel
  } cases[] = {
      {LINETYPE_DOT, "100"},
      {LINETYPE_SHORTDASH, "11110000"},
      {LINETYPE_DASHDOT, "111111110001000"},
      {LINETYPE_DOUBLEDOT, "10010000"},
      {LINETYPE_LONGDASH, "1111111111110000"},
      {LINETYPE_DASHDOUBLEDOT, "1111111100100100"},
      {LINETYPE_ALTERNATE, "10"},
      {LINETYPE_SOLID, "1"},
      {LINETYPE_INVISIBLE, "0"},
  };
  for (const Case& c : cases) {
    // Along an L-shaped polyline: 30 pels right, then 20 up (the joint once).
    Canvas cv(40, 30);
    GpiSetColor(cv.hps, kBlack);
    GpiSetLineType(cv.hps, c.type);
    Move(cv.hps, 0, 0);
    const POINTL pts[] = {{29, 0}, {29, 20}};
    GpiPolyLine(cv.hps, 2, pts);
    std::string got, want;
    size_t period = std::string(c.pattern).size();
    // The string is built in drawing order: 30 pels along the bottom row, then 20 going up. The
    // second loop starts at y = 1 because the joint (29, 0) was already read here.
    for (LONG x = 0; x <= 29; ++x) got += cv.At(x, 0) == kBlack ? '1' : '0';
    for (LONG y = 1; y <= 20; ++y) got += cv.At(29, y) == kBlack ? '1' : '0';
    // The position counts on through the corner. With the dotted type, period 3, the first pel of
    // the upright leg is number 30, and 30 % 3 is 0, so it is expected to be on.
    for (size_t i = 0; i < got.size(); ++i) want += c.pattern[i % period];
    EXPECT_EQ(got, want) << "line type " << c.type;
    // The next line of the same figure carries on where this one stopped.
    LineTo(cv.hps, 29, 25);
    std::string more, wantMore;
    for (LONG y = 20; y <= 25; ++y) more += cv.At(29, y) == kBlack ? '1' : '0';
    // The first call used positions 0 to 49. The next line starts on the shared pel with position
    // 50, so y = 21 has position 51; for the dotted type 51 % 3 is 0 and that pel is on.
    for (size_t i = 0; i < 6; ++i) wantMore += c.pattern[(50 + i) % period];
    more[0] = wantMore[0];  // the shared pel was drawn by the first call
    EXPECT_EQ(more, wantMore) << "continuation of line type " << c.type;
  }
}

TEST(GpiBoxRules, DashedOutlineOverFillLeavesNoHoles) {
  Canvas cv(20, 20, 0x00FF00);
  GpiSetColor(cv.hps, 0x0000FF);
  GpiSetLineType(cv.hps, LINETYPE_DOT);
  // The dotted outline has gaps, and through them the interior colour must show instead of the
  // green surface. Outline and fill use the same blue here, so the total must equal that of a
  // plain fill of the same box.
  Box(cv.hps, DRO_OUTLINEFILL, 2, 2, 17, 17, 6, 6);
  size_t blue = cv.Count(0x0000FF);
  Canvas fill(20, 20, 0x00FF00);
  GpiSetColor(fill.hps, 0x0000FF);
  Box(fill.hps, DRO_FILL, 2, 2, 17, 17, 6, 6);
  EXPECT_EQ(blue, fill.Count(0x0000FF)) << cv.Ascii(0x00FF00);
  // With XOR each pel still changes once: twice gives the surface back.
  Canvas x(20, 20, 0x123456);
  GpiSetMix(x.hps, FM_XOR);
  GpiSetColor(x.hps, 0x00FFFF);
  GpiSetLineType(x.hps, LINETYPE_DASHDOT);
  Box(x.hps, DRO_OUTLINEFILL, 2, 2, 17, 17, 6, 6);
  // The canvas has 20 x 20 = 400 pels, and one XOR with a non-zero colour changes a pel. A pel
  // painted by both outline and fill would return to 0x123456 and make this count too high.
  EXPECT_EQ(x.Count(0x123456), 400u - fill.Count(0x0000FF));
  // The same for a polygon drawn with its boundary.
  const POINTL tri[] = {{1, 1}, {18, 3}, {6, 18}};
  // POLYGON holds a pointer to non-const points, hence the cast. The array itself is const, so
  // nothing may write through this pointer, and the array must outlive pg.
  POLYGON pg = {3, const_cast<POINTL*>(tri)};
  Canvas poly(20, 20, 0x00FF00), plain(20, 20, 0x00FF00);
  GpiSetColor(poly.hps, 0x0000FF);
  GpiSetLineType(poly.hps, LINETYPE_SHORTDASH);
  GpiPolygons(poly.hps, 1, &pg, POLYGON_BOUNDARY, POLYGON_INCL);
  GpiSetColor(plain.hps, 0x0000FF);
  GpiPolygons(plain.hps, 1, &pg, POLYGON_NOBOUNDARY, POLYGON_INCL);
  EXPECT_EQ(poly.Count(0x0000FF), plain.Count(0x0000FF)) << poly.Ascii(0x00FF00);
}

TEST(GpiLineRules, OffPelsTakeTheBackgroundMix) {
  Canvas cv(10, 3);
  GpiSetColor(cv.hps, kBlack);
  GpiSetBackColor(cv.hps, 0xFF0000);
  GpiSetBackMix(cv.hps, BM_OVERPAINT);
  GpiSetLineType(cv.hps, LINETYPE_ALTERNATE);
  Move(cv.hps, 0, 1);
  LineTo(cv.hps, 5, 1);
  // The line covers x = 0 to 5, with the odd positions in the back colour. The seventh entry is
  // white to show that the background mix stops with the line and does not run past its end pel.
  const uint32_t want[] = {kBlack, 0xFF0000, kBlack, 0xFF0000, kBlack, 0xFF0000, kWhite};
  for (LONG x = 0; x < 7; ++x) EXPECT_EQ(cv.At(x, 1), want[x]) << x;
}

TEST(GpiAreaRules, PatternCellsHangFromTheTopLeft) {
  // Expected 8x8 cells, top row first, '#' = area colour.
  struct Case {
    LONG symbol;
    const char* rows[8];
  } cases[] = {
      {PATSYM_HORIZ, {"########", "........", "........", "........", "........", "........", "........", "........"}},
      {PATSYM_VERT, {"#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#......."}},
      {PATSYM_DIAG1, {".......#", "......#.", ".....#..", "....#...", "...#....", "..#.....", ".#......", "#......."}},
      {PATSYM_DIAG3, {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.", ".......#"}},
      {PATSYM_HALFTONE, {"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#"}},
      {PATSYM_HATCH, {"########", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#......."}},
      {PATSYM_NOSHADE, {"........", "........", "........", "........", "........", "........", "........", "........"}},
      {PATSYM_SOLID, {"########", "########", "########", "########", "########", "########", "########", "########"}},
  };
  // Each symbol gets its own canvas, since an off bit leaves the surface as it was and the marks
  // of an earlier pattern would show through.
  for (const Case& c : cases) {
    Canvas cv(20, 19);  // a height that is not a multiple of 8: the cell still starts at the top
    GpiSetColor(cv.hps, kBlack);
    GpiSetPattern(cv.hps, c.symbol);
    Box(cv.hps, DRO_FILL, 0, 0, 19, 18);
    // Sixteen rows and columns span two cells in each direction, so both the shape of the cell and
    // its repeat are checked.
    for (LONG r = 0; r < 16; ++r) {
      std::string got;
      // Rows are counted from the top while y runs up, hence 18 - r: row 0 is y = 18, and row 8,
      // where the second cell begins, is y = 10.
      for (LONG x = 0; x < 16; ++x) got += cv.At(x, 18 - r) == kBlack ? '#' : '.';
      std::string want = std::string(c.rows[r % 8]) + c.rows[r % 8];
      EXPECT_EQ(got, want) << "symbol " << c.symbol << " row " << r;
    }
  }
}

TEST(GpiAreaRules, DenseLevelsGetLighterAndTheReferencePointMovesTheCell) {
  // One more than the 64 pels of a cell, so the first level passes the less-than check with any
  // count; after that each level is held against the one before.
  size_t last = 65;
  // The loop steps through the levels by adding one, so it relies on the eight symbols having
  // consecutive values.
  for (LONG s = PATSYM_DENSE1; s <= PATSYM_DENSE8; ++s) {
    // The canvas is exactly one 8 x 8 cell, so the black count is the number of set bits in the
    // pattern.
    Canvas cv(8, 8);
    GpiSetColor(cv.hps, kBlack);
    GpiSetPattern(cv.hps, s);
    Box(cv.hps, DRO_FILL, 0, 0, 7, 7);
    size_t n = cv.Count(kBlack);
    EXPECT_LT(n, last) << "dense level " << s;
    EXPECT_GT(n, 0u);
    last = n;
  }
  Canvas cv(16, 8);
  GpiSetColor(cv.hps, kBlack);
  GpiSetPattern(cv.hps, PATSYM_VERT);
  // The set column of PATSYM_VERT is the leftmost of its cell, so moving the reference point to x
  // = 3 puts it at columns 3 and 11 of the 16.
  POINTL ref = {3, 0};
  GpiSetPatternRefPoint(cv.hps, &ref);
  Box(cv.hps, DRO_FILL, 0, 0, 15, 7);
  for (LONG x = 0; x < 16; ++x) EXPECT_EQ(cv.At(x, 4) == kBlack, x % 8 == 3) << x;
  // Background bits: left alone by default, painted with BM_OVERPAINT.
  Canvas bg(8, 8, 0x123456);
  GpiSetColor(bg.hps, kBlack);
  GpiSetBackColor(bg.hps, 0x00FF00);
  GpiSetPattern(bg.hps, PATSYM_HORIZ);
  Box(bg.hps, DRO_FILL, 0, 0, 7, 7);
  // The cell hangs from the top, so on a canvas 8 high the set row of PATSYM_HORIZ is y = 7, and y
  // = 3 is a background row.
  EXPECT_EQ(bg.At(2, 3), 0x123456u);
  GpiSetBackMix(bg.hps, BM_OVERPAINT);
  Box(bg.hps, DRO_FILL, 0, 0, 7, 7);
  EXPECT_EQ(bg.At(2, 3), 0x00FF00u);
  EXPECT_EQ(bg.At(2, 7), kBlack);
}

TEST(GpiAreaRules, AlternateAndWindingOnASelfCrossingStar) {
  // A five-pointed star drawn in one stroke: the pentagon in the middle winds twice.
  const POINTL star[] = {{20, 38}, {31, 4}, {2, 25}, {38, 25}, {9, 4}};
  POLYGON pg = {5, const_cast<POINTL*>(star)};
  Canvas alt(41, 41), wind(41, 41);
  GpiSetColor(alt.hps, kBlack);
  GpiSetColor(wind.hps, kBlack);
  // A point in the pentagon is enclosed twice: an even count is outside under the alternate rule,
  // a non-zero count inside under the winding rule. In the star's points the count is one and the
  // rules agree. An odd count is never zero, so what alternate fills, winding must fill as well.
  GpiPolygons(alt.hps, 1, &pg, POLYGON_NOBOUNDARY | POLYGON_ALTERNATE, POLYGON_INCL);
  GpiPolygons(wind.hps, 1, &pg, POLYGON_NOBOUNDARY | POLYGON_WINDING, POLYGON_INCL);
  EXPECT_EQ(alt.At(20, 19), kWhite) << alt.Ascii();
  EXPECT_EQ(wind.At(20, 19), kBlack) << wind.Ascii();
  EXPECT_EQ(alt.At(20, 33), kBlack);  // a point of the star is filled by both
  EXPECT_EQ(wind.At(20, 33), kBlack);
  // Everything alternate fills, winding fills too.
  for (const POINTL& p : alt.Marked()) EXPECT_EQ(wind.At(p.x, p.y), kBlack);
}

TEST(GpiAreaRules, PolygonFillIncludesItsBoundary) {
  // A right triangle: the inclusive fill covers the thin outline of the same vertices.
  const POINTL tri[] = {{1, 1}, {14, 1}, {1, 14}};
  POLYGON pg = {3, const_cast<POINTL*>(tri)};
  Canvas fill(16, 16), outline(16, 16), excl(16, 16);
  GpiSetColor(fill.hps, kBlack);
  GpiPolygons(fill.hps, 1, &pg, POLYGON_NOBOUNDARY, POLYGON_INCL);
  GpiSetColor(outline.hps, kBlack);
  Move(outline.hps, 1, 1);
  // GpiPolygons closes the triangle by itself but a polyline does not, so (1, 1) is named again as
  // the last point.
  GpiPolyLine(outline.hps, 3, std::vector<POINTL>{{14, 1}, {1, 14}, {1, 1}}.data());
  GpiSetColor(excl.hps, kBlack);
  GpiPolygons(excl.hps, 1, &pg, POLYGON_NOBOUNDARY, POLYGON_EXCL);
  auto f = AsSet(fill.Marked()), e = AsSet(excl.Marked());
  for (const POINTL& p : outline.Marked()) EXPECT_TRUE(f.count({p.x, p.y})) << p.x << "," << p.y;
  EXPECT_LT(e.size(), f.size());
  EXPECT_FALSE(e.count({14, 1}));  // the right corner lies on the excluded edge
}

TEST(GpiPathRules, GeometricWidthMinusOneDrawsWidthPels) {
  // The pen is given as w - 1 and must cover w pels: with w = 5 the geometric width is 4 and five
  // pels are painted across. Odd and even widths are both tried, in both directions.
  for (LONG w = 2; w <= 7; ++w) {
    for (bool vertical : {false, true}) {
      Canvas cv(30, 30);
      GpiSetColor(cv.hps, kBlack);
      GpiSetLineWidthGeom(cv.hps, w - 1);
      GpiSetLineEnd(cv.hps, LINEEND_ROUND);
      GpiSetLineJoin(cv.hps, LINEJOIN_ROUND);
      GpiBeginPath(cv.hps, 1);
      Move(cv.hps, 15, 15);
      if (vertical) {
        LineTo(cv.hps, 15, 5);
      } else {
        LineTo(cv.hps, 5, 15);
      }
      GpiEndPath(cv.hps);
      GpiStrokePath(cv.hps, 1, 0);
      LONG across = 0;
      // The count is taken at coordinate 10, midway along a stroke from 15 to 5. The widest pen
      // reaches about 3 pels from an end, so the round ends do not affect the result.
      for (LONG i = 0; i < 30; ++i) across += (vertical ? cv.At(i, 10) : cv.At(10, i)) == kBlack;
      EXPECT_EQ(across, w) << "pen " << w << (vertical ? " vertical" : " horizontal") << "\n" << cv.Ascii();
    }
  }
  // A zero-length stroke with round ends is a dot of the pen's width.
  Canvas dot(20, 20);
  GpiSetColor(dot.hps, kBlack);
  GpiSetLineWidthGeom(dot.hps, 4);
  GpiSetLineEnd(dot.hps, LINEEND_ROUND);
  GpiBeginPath(dot.hps, 1);
  Move(dot.hps, 10, 10);
  // The line goes to the point it starts from. It adds a segment of no length, which is different
  // from a lone move: this one must paint.
  LineTo(dot.hps, 10, 10);
  GpiEndPath(dot.hps);
  GpiStrokePath(dot.hps, 1, 0);
  LONG across = 0, up = 0;
  for (LONG i = 0; i < 20; ++i) {
    across += dot.At(i, 10) == kBlack;
    up += dot.At(10, i) == kBlack;
  }
  // Width 4 gives 5 pels in both directions, the same width-plus-one rule as for the long strokes
  // above.
  EXPECT_EQ(across, 5) << dot.Ascii();
  EXPECT_EQ(up, 5);
}

// A figure of only its move paints nothing, whatever the path is used for: not the corner a
// box starts from, not the centre of a full arc, not moves in a row or one left at the end.
TEST(GpiPathRules, AMoveAloneIsNoFigure) {
  using Draw = std::function<void(HPS)>;
  // The corners are rounded by 24 x 24, so the box's outline stays clear of (4, 4) and (35, 27).
  // Ink found there can only come from the move that placed the current position.
  const Draw rounded = [](HPS h) { Box(h, DRO_OUTLINE, 4, 4, 35, 27, 24, 24); };
  // The same box started from the opposite corner: the shape must not change, while the lone move
  // lands elsewhere. A dot left by either move would make the two pictures differ.
  const Draw fromFarCorner = [](HPS h) { Box(h, DRO_OUTLINE, 35, 27, 4, 4, 24, 24); };
  // A case without a counterpart leaves same empty. An empty std::function tests false, and the
  // comparison of the two pictures is then skipped.
  struct Fig {
    const char* name;
    Draw draw, same;                // drawn alike, with the moves elsewhere
    std::vector<POINTL> untouched;  // where the lone moves went
    bool inside = false;            // ... inside the figure, where a fill comes anyway
  } figs[] = {
      {"box from its corner", rounded, fromFarCorner, {{4, 4}, {35, 27}}},
      {"full arc about its centre",
       [](HPS h) { ARCPARAMS ap = {14, 10, 0, 0}; GpiSetArcParams(h, &ap); Move(h, 20, 16); GpiFullArc(h, DRO_OUTLINE, MAKEFIXED(1, 0)); },
       nullptr, {{20, 16}}, true},
      {"moves in a row, one left at the end",
       [&](HPS h) { Move(h, 2, 30); rounded(h); Move(h, 38, 1); }, rounded, {{2, 30}, {38, 1}}},
      {"a lone move closed",
       [&](HPS h) { Move(h, 30, 2); GpiCloseFigure(h); rounded(h); }, rounded, {{30, 2}}},
  };
  // A use sets its pen width and line ends after the path has been recorded, so these must take
  // effect when the path is stroked and not while it is being built.
  struct Use {
    const char* name;
    Draw use;
    bool fills = false;
  } uses[] = {
      {"round-ended stroke", [](HPS h) { GpiSetLineWidthGeom(h, 4); GpiSetLineEnd(h, LINEEND_ROUND); GpiStrokePath(h, 1, 0); }},
      {"square-ended stroke", [](HPS h) { GpiSetLineWidthGeom(h, 4); GpiSetLineEnd(h, LINEEND_SQUARE); GpiStrokePath(h, 1, 0); }},
      {"thin stroke", [](HPS h) { GpiStrokePath(h, 1, 0); }},
      {"outline", [](HPS h) { GpiOutlinePath(h, 1, 0); }},
      {"fill", [](HPS h) { GpiFillPath(h, 1, FPATH_ALTERNATE); }, true},
  };
  // The drawing calls between GpiBeginPath and GpiEndPath build path 1, and the use then paints
  // from it. A fresh canvas is needed per call, because a use may consume the path and leaves its
  // attributes behind.
  auto paint = [](Canvas& cv, const Draw& fig, const Draw& use) {
    GpiSetColor(cv.hps, kBlack);
    GpiBeginPath(cv.hps, 1);
    fig(cv.hps);
    GpiEndPath(cv.hps);
    use(cv.hps);
  };
  for (const Use& u : uses) {
    for (const Fig& f : figs) {
      Canvas cv(40, 32);
      paint(cv, f.draw, u.use);
      // Without this check a path that painted nothing at all would pass the tests for white pels
      // below.
      EXPECT_FALSE(cv.Marked().empty()) << f.name << ", " << u.name;
      // The arc's centre lies inside the ellipse, so a fill rightly paints it. For that pairing
      // the list is replaced by an empty one and no pel is checked.
      for (const POINTL& p : f.inside && u.fills ? std::vector<POINTL>() : f.untouched)
        EXPECT_EQ(cv.At(p.x, p.y), kWhite) << f.name << ", " << u.name << " at " << p.x << "," << p.y << "\n" << cv.Ascii();
      if (!f.same) continue;
      Canvas ref(40, 32);
      paint(ref, f.same, u.use);
      EXPECT_EQ(AsSet(cv.Marked()), AsSet(ref.Marked())) << f.name << ", " << u.name;
    }
  }
}

TEST(GpiPathRules, FilledPathCoversPolygonLikeGpiPolygons) {
  const POINTL pts[] = {{3, 2}, {25, 6}, {18, 24}, {4, 17}};
  POLYGON pg = {4, const_cast<POINTL*>(pts)};
  Canvas poly(30, 30), path(30, 30);
  GpiSetColor(poly.hps, kBlack);
  GpiPolygons(poly.hps, 1, &pg, POLYGON_NOBOUNDARY | POLYGON_ALTERNATE, POLYGON_INCL);
  GpiSetColor(path.hps, kBlack);
  GpiBeginPath(path.hps, 1);
  Move(path.hps, 3, 2);
  // The Move took the first vertex, so the polyline gets the other three, and GpiCloseFigure
  // supplies the edge back to the start that GpiPolygons adds by itself.
  GpiPolyLine(path.hps, 3, pts + 1);
  GpiCloseFigure(path.hps);
  GpiEndPath(path.hps);
  EXPECT_EQ(GpiFillPath(path.hps, 1, FPATH_ALTERNATE), GPI_OK);
  EXPECT_EQ(AsSet(path.Marked()), AsSet(poly.Marked()));
  EXPECT_EQ(GpiFillPath(path.hps, 1, FPATH_ALTERNATE), GPI_ERROR);  // the path was used up
}

// Every primitive drawn twice with FM_XOR (or FM_INVERT) gives the surface back.
TEST(GpiMixRules, XorTwiceRestoresForEveryPrimitive) {
  using Draw = std::function<void(HPS)>;
  const POINTL zig[] = {{30, 5}, {5, 30}, {30, 30}, {5, 5}, {20, 35}};
  const POINTL star[] = {{20, 38}, {31, 4}, {2, 25}, {38, 25}, {9, 4}};
  // The lambdas that use zig or star hold references to these arrays, so the arrays must live as
  // long as the table. A case sets its own attributes and current position and can run in any
  // order.
  struct Case {
    const char* name;
    Draw draw;
  } cases[] = {
      {"pel", [](HPS h) { POINTL p = {7, 9}; GpiSetPel(h, &p); }},
      {"line", [](HPS h) { Move(h, 1, 2); LineTo(h, 37, 29); }},
      {"self-crossing polyline", [&](HPS h) { Move(h, 5, 5); GpiPolyLine(h, 5, zig); }},
      {"dashed polyline", [&](HPS h) { GpiSetLineType(h, LINETYPE_DASHDOT); Move(h, 5, 5); GpiPolyLine(h, 5, zig); }},
      {"box fill", [](HPS h) { Box(h, DRO_FILL, 3, 4, 30, 20); }},
      {"box outline+fill rounded", [](HPS h) { Box(h, DRO_OUTLINEFILL, 3, 4, 30, 36, 12, 9); }},
      {"rounded outline", [](HPS h) { Box(h, DRO_OUTLINE, 3, 4, 30, 36, 40, 40); }},
      {"pattern fill", [](HPS h) { GpiSetPattern(h, PATSYM_DIAGHATCH); GpiSetBackMix(h, BM_XOR); Box(h, DRO_FILL, 0, 0, 39, 39); }},
      {"full arc", [](HPS h) { ARCPARAMS ap = {12, 7, 0, 0}; GpiSetArcParams(h, &ap); Move(h, 20, 20); GpiFullArc(h, DRO_OUTLINEFILL, MAKEFIXED(1, 0)); }},
      {"partial arc", [](HPS h) { ARCPARAMS ap = {15, 15, 0, 0}; GpiSetArcParams(h, &ap); Move(h, 2, 2); POINTL c = {20, 20}; GpiPartialArc(h, &c, MAKEFIXED(1, 0), MAKEFIXED(30, 0), MAKEFIXED(300, 0)); }},
      {"winding polygon", [&](HPS h) { POLYGON pg = {5, const_cast<POINTL*>(star)}; GpiPolygons(h, 1, &pg, POLYGON_WINDING | POLYGON_BOUNDARY, POLYGON_INCL); }},
      {"pie path", [](HPS h) {
         ARCPARAMS ap = {14, 10, 0, 0}; GpiSetArcParams(h, &ap);
         GpiBeginPath(h, 1); Move(h, 20, 20); POINTL c = {20, 20};
         GpiPartialArc(h, &c, MAKEFIXED(1, 0), MAKEFIXED(45, 0), MAKEFIXED(250, 0)); LineTo(h, 20, 20);
         GpiEndPath(h); GpiFillPath(h, 1, 0); }},
      {"wide stroke", [&](HPS h) {
         GpiSetLineWidthGeom(h, 4); GpiSetLineEnd(h, LINEEND_ROUND); GpiSetLineJoin(h, LINEJOIN_ROUND);
         GpiBeginPath(h, 1); Move(h, 5, 5); GpiPolyLine(h, 5, zig); GpiEndPath(h); GpiStrokePath(h, 1, 0); }},
      {"outline path", [&](HPS h) { GpiBeginPath(h, 1); Move(h, 5, 5); GpiPolyLine(h, 5, zig); GpiEndPath(h); GpiOutlinePath(h, 1, 0); }},
  };
  for (USHORT mix : {USHORT(FM_XOR), USHORT(FM_INVERT)}) {
    for (const Case& c : cases) {
      Canvas cv(40, 40);
      // The surface varies from pel to pel, so ink left behind shows against any colour. The whole
      // 32-bit words are compared below, unlike At(), which masks the top byte, so that byte must
      // come back as zero too.
      for (size_t i = 0; i < cv.Pels().size(); ++i) cv.Pels()[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
      std::vector<uint32_t> before = cv.Pels();
      for (int pass = 0; pass < 2; ++pass) {
        // A case may change the line type, pattern or pen width, so both passes start from reset
        // attributes. Colour and mix have to follow the reset, which would otherwise wipe them.
        GpiResetPS(cv.hps, GRES_ATTRS);
        GpiSetColor(cv.hps, 0x5A3CF0);
        GpiSetMix(cv.hps, mix);
        c.draw(cv.hps);
        // A primitive that paints nothing would restore the surface trivially, so the first pass
        // must leave a visible change.
        if (pass == 0) {
          EXPECT_NE(cv.Pels(), before) << c.name << " drew nothing";
        }
      }
      EXPECT_EQ(cv.Pels(), before) << c.name << " mix " << mix;
    }
  }
}

TEST(GpiMixRules, MixFunctionsAreBitwise) {
  // The low bytes 0xCC and 0x55 already contain all four pairings of a source and a destination
  // bit, so the sixteen mixes give sixteen different results and none can stand in for another.
  // FM_SUBTRACT, for one, gives 0x0F0A11.
  const uint32_t S = 0x00F0CC, D = 0x0FAA55;
  struct Case {
    LONG mix;
    uint32_t want;
  } cases[] = {
      {FM_OR, S | D}, {FM_OVERPAINT, S}, {FM_XOR, S ^ D}, {FM_LEAVEALONE, D}, {FM_AND, S & D},
      {FM_SUBTRACT, D & ~S & 0xFFFFFF}, {FM_MASKSRCNOT, S & ~D & 0xFFFFFF}, {FM_ZERO, 0},
      {FM_NOTMERGESRC, ~(S | D) & 0xFFFFFF}, {FM_NOTXORSRC, ~(S ^ D) & 0xFFFFFF},
      {FM_INVERT, ~D & 0xFFFFFF}, {FM_MERGESRCNOT, (S | ~D) & 0xFFFFFF}, {FM_NOTCOPYSRC, ~S & 0xFFFFFF},
      {FM_MERGENOTSRC, (~S | D) & 0xFFFFFF}, {FM_NOTMASKSRC, ~(S & D) & 0xFFFFFF}, {FM_ONE, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    Canvas cv(4, 4, D);
    GpiSetColor(cv.hps, static_cast<LONG>(S));
    GpiSetMix(cv.hps, c.mix);
    POINTL p = {1, 1};
    GpiSetPel(cv.hps, &p);
    // A single pel and a filled box are both tried, so the mix is checked for two different
    // primitives on the same surface colour.
    Box(cv.hps, DRO_FILL, 2, 2, 3, 3);
    EXPECT_EQ(cv.At(1, 1), c.want) << "mix " << c.mix;
    EXPECT_EQ(cv.At(3, 3), c.want) << "mix " << c.mix;
    EXPECT_EQ(cv.At(0, 0), D);
  }
}

TEST(GpiClipRules, RegionWithAHoleClipsEveryPrimitive) {
  Canvas cv(20, 20);
  // With exclusive right and top edges the hole covers columns 6 to 11 and rows 7 to 10, or 24
  // pels. Of the 16 x 16 = 256 pels in the outer rectangle 232 remain visible.
  RECTL outer = {2, 2, 18, 18}, hole = {6, 7, 12, 11};
  EXPECT_EQ(GpiIntersectClipRectangle(cv.hps, &outer), RGN_RECT);
  EXPECT_EQ(GpiExcludeClipRectangle(cv.hps, &hole), RGN_COMPLEX);
  GpiSetColor(cv.hps, kBlack);
  Box(cv.hps, DRO_FILL, 0, 0, 19, 19);
  auto want = RectSet(2, 2, 17, 17);
  for (auto p : RectSet(6, 7, 11, 10)) want.erase(p);
  EXPECT_EQ(AsSet(cv.Marked()), want) << cv.Ascii();
  // A line across the hole, a pel inside it, a polygon over it.
  cv.Fill(kWhite);
  Move(cv.hps, 0, 9);
  LineTo(cv.hps, 19, 9);
  POINTL in = {8, 8};
  GpiSetPel(cv.hps, &in);
  for (LONG x = 0; x < 20; ++x)
    EXPECT_EQ(cv.At(x, 9) == kBlack, (x >= 2 && x < 6) || (x >= 12 && x < 18)) << x;
  EXPECT_EQ(cv.At(8, 8), kWhite);
  RECTL r;
  // The clip box is the rectangle around the whole region, so the hole does not shrink it, but the
  // return value still reports a complex region. The top reads 18, one past the last visible row.
  EXPECT_EQ(GpiQueryClipBox(cv.hps, &r), RGN_COMPLEX);
  EXPECT_EQ(r.xLeft, 2);
  EXPECT_EQ(r.yTop, 18);
}

TEST(GpiClipRules, SelectedRegionWithHolesIsHeldUntilDeselected) {
  Canvas cv(24, 24);
  RECTL outer = {1, 1, 23, 23};
  RECTL holes[] = {{4, 4, 8, 8}, {12, 5, 20, 9}, {6, 14, 18, 19}};
  HRGN rgn = GpiCreateRegion(cv.hps, 1, &outer);
  HRGN cut = GpiCreateRegion(cv.hps, 3, holes);
  ASSERT_NE(rgn, 0u);
  // The destination is also the first source, so rgn itself becomes the outer rectangle minus the
  // three holes and cut stays a separate region that is destroyed on its own.
  EXPECT_EQ(GpiCombineRegion(cv.hps, rgn, rgn, cut, CRGN_DIFF), RGN_COMPLEX);
  // A value other than zero is put in first, so that the check for 0 proves the call wrote the
  // handle.
  HRGN old = 99;
  EXPECT_EQ(GpiSetClipRegion(cv.hps, rgn, &old), RGN_COMPLEX);
  EXPECT_EQ(old, 0u);
  EXPECT_EQ(GpiQueryClipRegion(cv.hps), rgn);
  EXPECT_FALSE(GpiDestroyRegion(cv.hps, rgn));  // selected: it belongs to the PS
  GpiSetColor(cv.hps, kBlack);
  GpiSetMix(cv.hps, FM_INVERT);
  Box(cv.hps, DRO_FILL, 0, 0, 23, 23);
  // The mix is still FM_INVERT, so where the diagonal is visible the line turns the box's black
  // back to white. This leaves black exactly where a pel is visible and x differs from y.
  Move(cv.hps, 0, 0);
  LineTo(cv.hps, 23, 23);  // inverts back the diagonal where it is visible
  for (LONG y = 0; y < 24; ++y) {
    for (LONG x = 0; x < 24; ++x) {
      bool visible = x >= 1 && x < 23 && y >= 1 && y < 23;
      for (const RECTL& h : holes)
        if (x >= h.xLeft && x < h.xRight && y >= h.yBottom && y < h.yTop) visible = false;
      bool black = visible && x != y;
      EXPECT_EQ(cv.At(x, y), black ? kBlack : kWhite) << x << "," << y;
    }
  }
  // The region has to be deselected before it can be destroyed. This call hands its handle back
  // through old, and the destroy that was refused above now succeeds.
  EXPECT_EQ(GpiSetClipRegion(cv.hps, 0, &old), RGN_RECT);
  EXPECT_EQ(old, rgn);
  EXPECT_TRUE(GpiDestroyRegion(cv.hps, rgn));
  EXPECT_TRUE(GpiDestroyRegion(cv.hps, cut));
  EXPECT_EQ(GpiSetClipRegion(cv.hps, rgn, &old), RGN_ERROR);  // gone
}

TEST(GpiClipRules, PathToRegionCoversWhatFillPathCovers) {
  ARCPARAMS ap = {11, 8, 0, 0};
  // Path 1 is built separately in each presentation space, as both GpiFillPath and GpiPathToRegion
  // work on the path of the handle they are given. The move to the centre and the final line back
  // to it make the two straight sides of the pie.
  auto pie = [&](HPS h) {
    GpiSetArcParams(h, &ap);
    GpiBeginPath(h, 1);
    Move(h, 15, 12);
    POINTL c = {15, 12};
    GpiPartialArc(h, &c, MAKEFIXED(1, 0), MAKEFIXED(20, 0), MAKEFIXED(200, 0));
    LineTo(h, 15, 12);
    GpiEndPath(h);
  };
  Canvas filled(30, 25), viaRegion(30, 25);
  GpiSetColor(filled.hps, kBlack);
  pie(filled.hps);
  GpiFillPath(filled.hps, 1, FPATH_ALTERNATE);
  pie(viaRegion.hps);
  HRGN r = GpiPathToRegion(viaRegion.hps, 1, FPATH_ALTERNATE);
  ASSERT_NE(r, 0u);
  GpiSetColor(viaRegion.hps, kBlack);
  EXPECT_EQ(GpiPaintRegion(viaRegion.hps, r), GPI_OK);
  EXPECT_EQ(AsSet(viaRegion.Marked()), AsSet(filled.Marked())) << viaRegion.Ascii() << filled.Ascii();
  // Two empty pictures would be equal as well. The ellipse with half axes 11 and 8 covers about
  // 276 pels, and a sweep of 200 out of 360 degrees about 154, so 100 is a comfortable lower
  // bound.
  EXPECT_GT(filled.Count(kBlack), 100u);
  GpiDestroyRegion(viaRegion.hps, r);
}

TEST(GpiClipRules, ClipPathRingAndReset) {
  Canvas cv(30, 30);
  // Two nested squares under the alternate rule: a ring.
  GpiBeginPath(cv.hps, 1);
  Box(cv.hps, DRO_OUTLINE, 2, 2, 27, 27);
  Box(cv.hps, DRO_OUTLINE, 10, 10, 19, 19);
  GpiEndPath(cv.hps);
  // A point such as (14, 14) lies inside both squares, an even count, and is clipped away; (5, 5)
  // lies inside one and stays visible. Under a winding rule the inner square could count as
  // inside.
  EXPECT_TRUE(GpiSetClipPath(cv.hps, 1, SCP_ALTERNATE | SCP_EXCL));
  GpiSetColor(cv.hps, kBlack);
  Box(cv.hps, DRO_FILL, 0, 0, 29, 29);
  EXPECT_EQ(cv.At(5, 5), kBlack);
  EXPECT_EQ(cv.At(14, 14), kWhite);
  EXPECT_EQ(cv.At(0, 0), kWhite);
  EXPECT_EQ(cv.At(28, 28), kWhite);
  // With SCP_RESET and path 0 the clip path is dropped, and the same box now reaches all 30 x 30 =
  // 900 pels.
  EXPECT_TRUE(GpiSetClipPath(cv.hps, 0, SCP_RESET));
  Box(cv.hps, DRO_FILL, 0, 0, 29, 29);
  EXPECT_EQ(cv.Count(kBlack), 900u);
}

TEST(GpiClipRules, ExtremeCoordinatesStayCheapAndInside) {
  Canvas cv(16, 16);
  GpiSetColor(cv.hps, kBlack);
  // The horizontal distance is 4000000000, more than a 32-bit LONG can hold, so the line's
  // differences need wider arithmetic.
  Move(cv.hps, -2000000000, -5);
  LineTo(cv.hps, 2000000000, 5);  // nearly horizontal through the middle rows
  EXPECT_GT(cv.Count(kBlack), 0u);
  Box(cv.hps, DRO_OUTLINE, -2000000000, -2000000000, 2000000000, 2000000000, 1000000, 1000000);
  ARCPARAMS ap = {1 << 30, 1 << 30, 0, 0};
  GpiSetArcParams(cv.hps, &ap);
  Move(cv.hps, 0, 0);
  // The multiplier of 100 takes half axes of 1 << 30 well past 32 bits. The canvas lies near the
  // centre, so the fill has to cover all of it.
  GpiFullArc(cv.hps, DRO_OUTLINEFILL, MAKEFIXED(100, 0));
  GpiSetLineWidthGeom(cv.hps, 1 << 20);
  GpiBeginPath(cv.hps, 1);
  Move(cv.hps, -1 << 30, 3);
  LineTo(cv.hps, 1 << 30, 9);
  GpiEndPath(cv.hps);
  EXPECT_EQ(GpiStrokePath(cv.hps, 1, 0), GPI_OK);
  // The number is the full 16 x 16 canvas. It is read after all the calls, so it shows that the
  // huge shapes reach everything in view but not which of them painted a given pel.
  EXPECT_EQ(cv.Count(kBlack), 256u);
}

}  // namespace

namespace {

// Small round corners are found in integers: every corner size the integer path takes, on
// boxes of the corner's size (ellipses), wider and taller ones, and under a limit, gives the
// rows the floating definition gives.
TEST(GpiBoxRules, IntegerCornersMatchTheFloatingDefinition) {
  pm::RowShape got, want;
  // Both paths fill their own RowShape, and the shapes agree when the row range and the left and
  // right edges match. The flag is global and must be back at false before returning, or the next
  // call would compare the reference path with itself.
  auto same = [&](LONG x0, LONG y0, LONG x1, LONG y1, LONG hr, LONG vr, const RECTL* limit) {
    pm::RoundBoxShape(x0, y0, x1, y1, hr, vr, limit, &got);
    pm::gReferencePath = true;
    pm::RoundBoxShape(x0, y0, x1, y1, hr, vr, limit, &want);
    pm::gReferencePath = false;
    return got.y0 == want.y0 && got.y1 == want.y1 && got.left == want.left && got.right == want.right;
  };
  // Corners at -7 and a - 8 make the box exactly a pels wide, and 5 to b + 4 makes it b high, so
  // the rounds meet and the box is an ellipse. With a = 3 it spans x = -7 to -5, which also
  // exercises negative coordinates.
  for (LONG a = 1; a <= pm::kExactCorner; ++a)
    for (LONG b = 1; b <= pm::kExactCorner; ++b)
      ASSERT_TRUE(same(-7, 5, a - 8, b + 4, a, b, nullptr)) << a << " x " << b;
  // Only rows and columns inside this rectangle matter to the case that uses it; its box is 10001
  // pels on a side, so most of the shape is cut away.
  const RECTL limit = {0, 0, 30, 20};
  struct Case {
    LONG x0, y0, x1, y1, hr, vr;
    const RECTL* limit;
  } cases[] = {
      {0, 0, 99, 9, 40, 40, nullptr},          // axes cut to the shorter side
      {0, 0, 39, 99, 17, 256, nullptr},        // taller than wide
      {3, 3, 3, 50, 9, 9, nullptr},            // one column
      {-5000, -5000, 5000, 5000, 200, 100, &limit},  // rows and columns cut to a limit
      {0, 0, 1000, 1000, pm::kExactCorner + 1, 20, nullptr},  // past the integer path
  };
  for (const Case& c : cases)
    EXPECT_TRUE(same(c.x0, c.y0, c.x1, c.y1, c.hr, c.vr, c.limit)) << c.x0 << " " << c.hr;
}

}  // namespace
