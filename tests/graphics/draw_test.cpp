// Shapes at pixel level on the test device, under MAP_PIXEL and under a scaled map mode:
// the y flip, inclusive rectangles, outlines thin and wide, null pens and brushes, arcs and
// pies, polygons and the raster operations.
#include "device_fixture.h"

using gfxtest::TestDevice;
using Rows = std::vector<std::string>;

namespace {

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mDev.ChangePen(Pen(Color(COL_BLACK)));
    mDev.ChangeFillInBrush(Brush(Color(COL_LIGHTRED), Color(COL_LIGHTRED), BRUSH_SOLID));
  }
  TestDevice mDev{8, 6};
};

TEST_F(DrawTest, RectanglesIncludeBothCornersFromTheTop) {
  mDev.DrawRect(Rectangle(1, 0, 5, 3));
  EXPECT_EQ(mDev.Rows(), (Rows{".#####..",
                               ".#rrr#..",
                               ".#rrr#..",
                               ".#####..",
                               "........",
                               "........"}));
  mDev.Clear();
  mDev.ChangeFillInBrush(Brush(BRUSH_NULL));
  mDev.DrawRect(Rectangle(0, 2, 2, 4));
  EXPECT_EQ(mDev.Rows(), (Rows{"........",
                               "........",
                               "###.....",
                               "#.#.....",
                               "###.....",
                               "........"}));
  mDev.Clear();
  mDev.ChangePen(Pen(PEN_NULL));
  mDev.DrawRect(Rectangle(0, 2, 2, 4));
  EXPECT_EQ(mDev.Count(gfxtest::kWhite), 48);  // null pen and null brush: nothing
  mDev.ChangeFillInBrush(Brush(Color(COL_LIGHTBLUE), Color(COL_LIGHTBLUE), BRUSH_SOLID));
  mDev.DrawRect(Rectangle(6, 4, 7, 5));
  EXPECT_EQ(mDev.Rows()[4], "......bb");
  EXPECT_EQ(mDev.Rows()[5], "......bb");
}

TEST_F(DrawTest, ScaledMapModeMovesAndStretches) {
  mDev.ChangeMapMode(MapMode(MAP_PIXEL, Point(1, 0), Fraction(2, 1), Fraction(2, 1)));
  mDev.DrawRect(Rectangle(0, 0, 2, 1));  // pixels (2, 0) to (6, 2)
  EXPECT_EQ(mDev.Rows(), (Rows{"..#####.",
                               "..#rrr#.",
                               "..#####.",
                               "........",
                               "........",
                               "........"}));
  mDev.Clear();
  mDev.DrawLine(Point(-1, 2), Point(2, 2));  // from x 0 to 6 on row 4
  EXPECT_EQ(mDev.Rows()[4], "#######.");
  EXPECT_EQ(mDev.Count(0), 7);
}

TEST_F(DrawTest, RoundedCorners) {
  TestDevice dev(10, 10);
  dev.ChangeFillInBrush(Brush(BRUSH_NULL));
  dev.DrawRect(Rectangle(0, 0, 9, 9), 6, 6);
  Rows r = dev.Rows();
  EXPECT_EQ(r[0][0], '.');
  EXPECT_EQ(r[9][9], '.');
  EXPECT_EQ(r[0][5], '#');
  EXPECT_EQ(r[5][0], '#');
  EXPECT_EQ(r[9][4], '#');
  EXPECT_EQ(r[4][9], '#');
  EXPECT_EQ(r[1][1], '.');  // the corner is cut
}

TEST_F(DrawTest, ThinAndWideLines) {
  TestDevice dev(12, 9);
  dev.DrawLine(Point(2, 4), Point(9, 4));
  EXPECT_EQ(dev.Rows()[4], "..########..");
  EXPECT_EQ(dev.Count(0), 8);
  dev.Clear();
  dev.ChangeFillInBrush(Brush(Color(COL_LIGHTBLUE), Color(COL_LIGHTGREEN), BRUSH_HATCH1));
  AREABUNDLE before{}, after{};
  GpiQueryAttrs(dev.GethPS(), PRIM_AREA, ABB_COLOR | ABB_BACK_COLOR | ABB_BACK_MIX_MODE | ABB_SYMBOL,
                &before);
  dev.ChangePen(Pen(Color(COL_BLACK), 3, PEN_SOLID));
  dev.DrawLine(Point(3, 4), Point(8, 4));
  GpiQueryAttrs(dev.GethPS(), PRIM_AREA, ABB_COLOR | ABB_BACK_COLOR | ABB_BACK_MIX_MODE | ABB_SYMBOL,
                &after);
  EXPECT_EQ(before.lColor, after.lColor);
  EXPECT_EQ(before.usSymbol, after.usSymbol);
  EXPECT_EQ(before.usBackMixMode, after.usBackMixMode);
  Rows r = dev.Rows();
  EXPECT_EQ(r[3].substr(3, 6), "######");
  EXPECT_EQ(r[4].substr(2, 8), "########");  // round ends reach past the end points
  EXPECT_EQ(r[5].substr(3, 6), "######");
  EXPECT_EQ(r[1], "............");
  EXPECT_EQ(r[7], "............");
  dev.Clear();
  dev.DrawPoint(Point(5, 5));  // a dot of the pen's width
  EXPECT_EQ(dev.Pel(5, 5), 0);
  EXPECT_EQ(dev.Pel(4, 5), 0);
  EXPECT_EQ(dev.Pel(5, 4), 0);
  EXPECT_EQ(dev.Pel(8, 5), gfxtest::kWhite);
  dev.Clear();
  dev.ChangePen(Pen(PEN_NULL));
  dev.DrawLine(Point(0, 0), Point(11, 8));
  dev.DrawPoint(Point(1, 1));
  EXPECT_EQ(dev.Count(gfxtest::kWhite), 12 * 9);
}

// A wide outline is the shape's stroke and nothing else: the move to the rectangle's corner
// that starts the figure leaves no dot there, so all four corners look alike.
TEST_F(DrawTest, WideOutlinesLeaveNoDotAtTheStartingCorner) {
  const Rectangle aBox(Point(10, 20), Size(60, 40));
  struct Shape {
    const char* name;
    void (*draw)(OutputDevice&, const Rectangle&);
  } shapes[] = {
      {"ellipse", [](OutputDevice& d, const Rectangle& r) { d.DrawEllipse(r); }},
      {"rounded rect", [](OutputDevice& d, const Rectangle& r) { d.DrawRect(r, 30, 30); }},
  };
  for (const Shape& s : shapes) {
    for (USHORT nWidth : {2, 3, 5, 8}) {
      for (bool bFill : {false, true}) {
        TestDevice dev(80, 70);
        dev.ChangePen(Pen(Color(COL_BLUE), nWidth));
        dev.ChangeFillInBrush(bFill ? Brush(Color(COL_LIGHTRED), Color(COL_LIGHTRED), BRUSH_SOLID)
                                    : Brush(BRUSH_NULL));
        s.draw(dev, aBox);
        const std::string what = std::string(s.name) + " pen " + std::to_string(nWidth) +
                                 (bFill ? " filled" : "");
        // Pels drawn in the square of the pen's size inside each corner, the left top first.
        const LONG k = nWidth + 1;
        int aCorner[4] = {0, 0, 0, 0};
        for (LONG i = 0; i < k; ++i)
          for (LONG j = 0; j < k; ++j) {
            aCorner[0] += dev.Pel(aBox.Left() + i, aBox.Top() + j) != gfxtest::kWhite;
            aCorner[1] += dev.Pel(aBox.Right() - i, aBox.Top() + j) != gfxtest::kWhite;
            aCorner[2] += dev.Pel(aBox.Left() + i, aBox.Bottom() - j) != gfxtest::kWhite;
            aCorner[3] += dev.Pel(aBox.Right() - i, aBox.Bottom() - j) != gfxtest::kWhite;
          }
        EXPECT_EQ(aCorner[0], aCorner[3]) << what;
        EXPECT_EQ(aCorner[1], aCorner[2]) << what;
        EXPECT_EQ(dev.Pel(aBox.Left(), aBox.Top()), gfxtest::kWhite) << what;
        EXPECT_NE(dev.Pel(aBox.Center().X(), aBox.Top()), gfxtest::kWhite) << what;  // drawn
      }
    }
  }
}

TEST_F(DrawTest, EllipseIsInscribed) {
  TestDevice dev(11, 11);
  dev.ChangeFillInBrush(Brush(BRUSH_NULL));
  dev.DrawEllipse(Rectangle(0, 0, 10, 10));
  Rows r = dev.Rows();
  EXPECT_EQ(r[0][5], '#');
  EXPECT_EQ(r[10][5], '#');
  EXPECT_EQ(r[5][0], '#');
  EXPECT_EQ(r[5][10], '#');
  EXPECT_EQ(r[0][0], '.');
  EXPECT_EQ(r[10][10], '.');
  EXPECT_EQ(r[5][5], '.');
  for (int y = 0; y < 11; ++y) EXPECT_EQ(r[y], std::string(r[y].rbegin(), r[y].rend())) << y;
  EXPECT_EQ(r[2], r[8]);  // symmetric top and bottom
}

TEST_F(DrawTest, ArcsAndPiesFromStartAndEndPoints) {
  TestDevice dev(21, 21);
  // A quarter from the right (0 degrees) counter-clockwise to the top (90 degrees).
  dev.DrawArc(Rectangle(0, 0, 20, 20), Point(20, 10), Point(10, 0));
  auto quadrant = [&](LONG c) {
    int q[4] = {0, 0, 0, 0};  // upper right, upper left, lower left, lower right
    for (LONG y = 0; y < 21; ++y)
      for (LONG x = 0; x < 21; ++x) {
        if (dev.Pel(x, y) != c || x == 10 || y == 10) continue;
        q[(y < 10) ? (x > 10 ? 0 : 1) : (x < 10 ? 2 : 3)]++;
      }
    return std::vector<int>(q, q + 4);
  };
  std::vector<int> a = quadrant(0);
  EXPECT_GT(a[0], 5);
  EXPECT_EQ(a[1] + a[2] + a[3], 0);
  EXPECT_EQ(dev.Pel(10, 10), gfxtest::kWhite);  // an arc has no radii
  dev.Clear();
  // From the top to the right: 271 degrees the long way round.
  dev.DrawArc(Rectangle(0, 0, 20, 20), Point(10, 0), Point(20, 10));
  a = quadrant(0);
  EXPECT_GT(a[1], 5);
  EXPECT_GT(a[2], 5);
  EXPECT_GT(a[3], 5);
  EXPECT_EQ(a[0], 0);
  dev.Clear();
  dev.ChangePen(Pen(PEN_NULL));
  dev.ChangeFillInBrush(Brush(Color(COL_LIGHTBLUE), Color(COL_LIGHTBLUE), BRUSH_SOLID));
  dev.DrawPie(Rectangle(0, 0, 20, 20), Point(20, 10), Point(10, 0));  // a null pen still fills
  a = quadrant(0x0000FF);
  EXPECT_GT(a[0], 60);
  EXPECT_EQ(a[1] + a[2] + a[3], 0);
  dev.Clear();
  dev.ChangePen(Pen(Color(COL_BLACK)));
  dev.DrawArc(Rectangle(0, 0, 0, 20), Point(0, 0), Point(0, 20));  // zero radius: nothing
  EXPECT_EQ(dev.Count(gfxtest::kWhite), 21 * 21);
}

TEST_F(DrawTest, PolygonsPolyLinesAndPolyPolygons) {
  TestDevice dev(9, 9);
  Point tri[3] = {Point(0, 0), Point(8, 0), Point(0, 8)};
  dev.ChangePen(Pen(PEN_NULL));
  dev.ChangeFillInBrush(Brush(Color(COL_LIGHTRED), Color(COL_LIGHTRED), BRUSH_SOLID));
  dev.DrawPolygon(Polygon(3, tri));
  Rows r = dev.Rows();
  EXPECT_EQ(r[0], "rrrrrrrrr");  // the boundary pixels are covered without a pen
  EXPECT_EQ(r[8], "r........");
  EXPECT_EQ(r[4][4], 'r');
  EXPECT_EQ(r[8][8], '.');
  dev.Clear();
  dev.ChangePen(Pen(Color(COL_BLACK)));
  dev.ChangeFillInBrush(Brush(BRUSH_NULL));
  dev.DrawPolygon(Polygon(3, tri));  // closed: the hypotenuse is drawn back to the start
  r = dev.Rows();
  EXPECT_EQ(r[0], "#########");
  EXPECT_EQ(r[4][4], '#');
  EXPECT_EQ(r[4][0], '#');
  EXPECT_EQ(r[2][2], '.');
  dev.Clear();
  dev.DrawPolyLine(Polygon(3, tri));  // open: not back to the start
  r = dev.Rows();
  EXPECT_EQ(r[0], "#########");
  EXPECT_EQ(r[4][4], '#');
  EXPECT_EQ(r[4][0], '.');
  EXPECT_EQ(r[8][0], '#');
  dev.Clear();
  dev.DrawPolyLine(Polygon(1, tri));  // one point: nothing
  EXPECT_EQ(dev.Count(0), 0);

  // Nested squares fill alternately: the inner one stays a hole.
  PolyPolygon pp(Polygon(Rectangle(0, 0, 8, 8)));
  pp.Insert(Polygon(Rectangle(3, 3, 5, 5)));
  dev.ChangePen(Pen(PEN_NULL));
  dev.ChangeFillInBrush(Brush(Color(COL_LIGHTGREEN), Color(COL_LIGHTGREEN), BRUSH_SOLID));
  dev.DrawPolyPolygon(pp);
  EXPECT_EQ(dev.Pel(1, 1), 0x00FF00);
  EXPECT_EQ(dev.Pel(4, 4), gfxtest::kWhite);
  dev.Clear();
  pp.Insert(Polygon());
  dev.DrawPolyPolygon(pp);  // an empty polygon among them: nothing
  EXPECT_EQ(dev.Count(gfxtest::kWhite), 81);
}

TEST_F(DrawTest, RasterOpsOnEachMix) {
  struct Case {
    RasterOp e;
    LONG nResult;  // pen 0x00FF00 over 0x0000FF
  };
  const Case kCases[] = {{ROP_OVERPAINT, 0x00FF00}, {ROP_INVERT, 0xFFFF00}, {ROP_AND, 0x000000},
                         {ROP_OR, 0x00FFFF},        {ROP_XOR, 0x00FFFF},    {ROP_NOTXOR, 0xFF0000}};
  mDev.ChangePen(Pen(Color(COL_LIGHTGREEN)));
  for (const Case& c : kCases) {
    mDev.SetPel(3, 3, 0x0000FF);
    mDev.ChangeRasterOp(c.e);
    mDev.DrawPoint(Point(3, 3));
    EXPECT_EQ(mDev.Pel(3, 3), c.nResult) << int(c.e);
    mDev.ChangeRasterOp(ROP_OVERPAINT);
  }
  // XOR drawn twice restores whatever was there, fill and outline alike.
  mDev.SetPel(2, 2, 0x123456);
  Rows before = mDev.Rows();
  LONG nBefore = mDev.Pel(2, 2);
  mDev.ChangeRasterOp(ROP_XOR);
  mDev.ChangeFillInBrush(Brush(Color(COL_LIGHTBLUE), Color(COL_LIGHTBLUE), BRUSH_SOLID));
  mDev.DrawRect(Rectangle(1, 1, 6, 4));
  EXPECT_NE(mDev.Rows(), before);
  mDev.DrawRect(Rectangle(1, 1, 6, 4));
  EXPECT_EQ(mDev.Rows(), before);
  EXPECT_EQ(mDev.Pel(2, 2), nBefore);
  // Inverting needs neither pen nor brush and undoes itself.
  mDev.ChangeRasterOp(ROP_OVERPAINT);
  mDev.InvertRect(Rectangle(0, 0, 1, 1));
  EXPECT_EQ(mDev.Pel(0, 0), 0);
  EXPECT_EQ(mDev.Pel(1, 1), 0);
  EXPECT_EQ(mDev.Pel(2, 0), gfxtest::kWhite);
  mDev.HighlightRect(Rectangle(0, 0, 1, 1));
  EXPECT_EQ(mDev.Rows(), before);
}

TEST_F(DrawTest, PixelsAndColourQueries) {
  mDev.DrawPixel(Point(2, 1), Color(COL_LIGHTRED));
  EXPECT_EQ(mDev.Pel(2, 1), 0xFF0000);
  Color c = mDev.GetPixel(Point(2, 1));
  EXPECT_EQ(c, Color(0xFFFF, 0, 0));
  EXPECT_EQ(mDev.GetPixel(Point(0, 0)), Color(0xFFFF, 0xFFFF, 0xFFFF));
  mDev.DrawPoint(Point(0, 5));  // the pen's colour is back after DrawPixel
  EXPECT_EQ(mDev.Pel(0, 5), 0);
  EXPECT_GT(mDev.GetColorCount(), 1u);
  EXPECT_EQ(mDev.GetSolidColor(Color(0x8000, 0x4000, 0xFFFF)), Color(0x8000, 0x4000, 0xFFFF));
  OutputDevice none;  // a plain device draws nothing and answers defaults
  none.DrawLine(Point(0, 0), Point(5, 5));
  EXPECT_EQ(none.GetPixel(Point(0, 0)), Color());
  EXPECT_EQ(none.GetColorCount(), 0u);
  EXPECT_EQ(none.GetSolidColor(Color(COL_RED)), Color(COL_RED));
}

}  // namespace

namespace {

// Every shape under a scaled map mode draws what its converted coordinates draw in pixels.
TEST(ScaledShapes, MatchTheirPixelCoordinates) {
  const MapMode kMap(MAP_PIXEL, Point(1, 2), Fraction(2, 1), Fraction(3, 2));
  // The conversion by hand, halves rounded up (all values here are positive).
  auto px = [](short x, short y) { return Point(short((x + 1) * 2), short(((y + 2) * 3 + 1) / 2)); };
  struct Shape {
    const char* name;
    void (*draw)(OutputDevice&, Point (*)(short, short));
  };
  auto identity = [](short x, short y) { return Point(x, y); };
  const Shape kShapes[] = {
      {"rect", [](OutputDevice& d, Point (*m)(short, short)) {
         d.DrawRect(Rectangle(m(1, 0), m(9, 8)));
       }},
      {"rounded rect", [](OutputDevice& d, Point (*m)(short, short)) {
         BOOL bLogic = m(0, 0) == Point(0, 0);  // rounds are sizes: scaled without the origin
         d.DrawRect(Rectangle(m(0, 0), m(10, 12)), bLogic ? 4 : 8, bLogic ? 4 : 6);
       }},
      {"ellipse", [](OutputDevice& d, Point (*m)(short, short)) {
         d.DrawEllipse(Rectangle(m(0, 0), m(10, 12)));
       }},
      {"arc", [](OutputDevice& d, Point (*m)(short, short)) {
         d.DrawArc(Rectangle(m(0, 0), m(10, 12)), m(10, 6), m(0, 6));
       }},
      {"pie", [](OutputDevice& d, Point (*m)(short, short)) {
         d.DrawPie(Rectangle(m(0, 0), m(10, 12)), m(5, 0), m(10, 12));
       }},
      {"polygon", [](OutputDevice& d, Point (*m)(short, short)) {
         Point p[4] = {m(0, 0), m(10, 2), m(4, 12), m(1, 6)};
         d.DrawPolygon(Polygon(4, p));
       }},
      {"polyline", [](OutputDevice& d, Point (*m)(short, short)) {
         Point p[3] = {m(0, 12), m(5, 0), m(10, 12)};
         d.DrawPolyLine(Polygon(3, p));
       }},
      {"point and pixel", [](OutputDevice& d, Point (*m)(short, short)) {
         d.DrawPoint(m(3, 3));
         d.DrawPixel(m(6, 6), Color(COL_LIGHTGREEN));
       }},
  };
  for (const Shape& s : kShapes) {
    TestDevice scaled(28, 24), plain(28, 24);
    for (TestDevice* d : {&scaled, &plain}) {
      d->ChangePen(Pen(Color(COL_BLACK)));
      d->ChangeFillInBrush(Brush(Color(COL_LIGHTBLUE), Color(COL_LIGHTBLUE), BRUSH_SOLID));
    }
    scaled.ChangeMapMode(kMap);
    s.draw(scaled, identity);
    s.draw(plain, px);
    EXPECT_EQ(scaled.Rows(), plain.Rows()) << s.name;
    EXPECT_LT(scaled.Count(gfxtest::kWhite), 28 * 24) << s.name;  // something was drawn
  }
}

TEST(Brushes, HatchesOverFillColourOrTransparent) {
  TestDevice dev(16, 16);
  dev.ChangePen(Pen(PEN_NULL));
  dev.ChangeFillInBrush(Brush(Color(COL_BLACK), Color(COL_LIGHTRED), BRUSH_HATCH2));
  dev.DrawRect(Rectangle(0, 0, 15, 15));
  int black = dev.Count(0), red = dev.Count(0xFF0000);
  EXPECT_GT(black, 0);
  EXPECT_GT(red, black);
  EXPECT_EQ(black + red, 256);
  // The same pattern in one colour leaves the rest as it was.
  dev.Clear();
  dev.ChangeFillInBrush(Brush(Color(COL_BLACK), BRUSH_HATCH2));
  dev.DrawRect(Rectangle(0, 0, 15, 15));
  EXPECT_EQ(dev.Count(0), black);
  EXPECT_EQ(dev.Count(gfxtest::kWhite), 256 - black);
  // Styles beyond the table keep the previous pattern.
  dev.Clear();
  dev.ChangeFillInBrush(Brush(Color(COL_BLACK), BrushStyle(40)));
  dev.DrawRect(Rectangle(0, 0, 15, 15));
  EXPECT_EQ(dev.Count(0), black);
}

}  // namespace
