// Coordinate conversion on a 96 pixels-per-inch device: the unit tables with rounding of
// halves away from zero, the bound between the 32-bit and the exact way, wrapping to 16 bits,
// explicit map modes and the long conversions.
#include <tools/bigint.h>

#include "device_fixture.h"

using gfxtest::TestDevice;
using internal::DeviceAccess;

namespace {

// The conversion of one axis computed without any shortcut.
long Reference(long t, long p, long n, long d) {
  // The three factors are multiplied as BigInt, so the product can't overflow the way a long could
  // before the division brings it back into range.
  BigInt prod = BigInt(t) * BigInt(p) * BigInt(n);
  // For an odd divisor the truncated half still rounds correctly, since an exact half can't occur
  // there: over 7, a remainder of 3 gives 3 + 3 = 6 and stays down, while 4 + 3 = 7 goes up.
  BigInt half = BigInt(d / 2);
  // Half takes the sign of the product, which sends halves away from zero: -3 over 2 becomes (-3 -
  // 1) / 2 = -2. This holds for a positive d, so callers must keep a negative scale in p or n.
  BigInt q = (prod >= BigInt(0) ? prod + half : prod - half) / BigInt(d);
  // A quotient that doesn't fit a long gives 0, in line with the 0 that the device gives on
  // overflow.
  return q.IsLong() ? q.GetLong() : 0;
}

// GoogleTest builds a new fixture object for each test, so a map mode set in one test doesn't
// reach the next.
class MapTest : public ::testing::Test {
 protected:
  TestDevice mDev{8, 8};
};

TEST_F(MapTest, UnitTablesAt96PixelsPerInch) {
  struct Case {
    MapUnit e;
    short v;
    short px;
  };
  // The expected pixels are v times 96 over the units per inch, rounded once. In hundredths of a
  // millimetre, 14 * 96 / 2540 = 0.53 gives 1 and 13 * 96 / 2540 = 0.49 gives 0; ten millimetres
  // are 37.8 pixels and give 38.
  const Case kCases[] = {
      {MAP_INCH, 1, 96},      {MAP_INCH, -1, -96},      {MAP_TWIP, 720, 48},
      {MAP_TWIP, -720, -48},  {MAP_100TH_MM, 1, 0},     {MAP_100TH_MM, 14, 1},
      {MAP_100TH_MM, -14, -1}, {MAP_100TH_MM, 13, 0},   {MAP_10TH_MM, 254, 96},
      {MAP_MM, 10, 38},       {MAP_MM, -10, -38},       {MAP_CM, 1, 38},
      {MAP_1000TH_INCH, 5, 0}, {MAP_1000TH_INCH, 6, 1}, {MAP_1000TH_INCH, -6, -1},
      {MAP_100TH_INCH, 50, 48}, {MAP_10TH_INCH, 1, 10}, {MAP_POINT, 72, 96},
      {MAP_POINT, 3, 4},      {MAP_PIXEL, 17, 17},      {MAP_SYSFONT, 4, 8},
  };
  for (const Case& c : kCases) {
    mDev.ChangeMapMode(MapMode(c.e));
    // One px serves both axes, even for MAP_SYSFONT, whose axes scale differently: 4 units across
    // give 8, and 4 units down are 4 * 15 / 8 = 7.5, which also rounds to 8.
    EXPECT_EQ(mDev.LogicToPixel(Point(c.v, c.v)), Point(c.px, c.px)) << int(c.e) << " " << c.v;
    EXPECT_EQ(mDev.LogicToPixel(Size(c.v, 0)).Width(), c.px) << int(c.e) << " " << c.v;
  }
  // Setting the unit again keeps the next check independent of which row ends the table.
  mDev.ChangeMapMode(MapMode(MAP_SYSFONT));
  // 8/8 of the cell height: the text box of "x" in the screen's default font, 15 pixels.
  EXPECT_EQ(mDev.LogicToPixel(Point(0, 8)).Y(), 15);
}

TEST_F(MapTest, HalvesRoundAwayFromZeroBothWays) {
  // Half a pixel per unit makes every odd value a half.
  mDev.ChangeMapMode(MapMode(MAP_PIXEL, Point(), Fraction(1, 2), Fraction(1, 2)));
  // 1 and 3 become 0.5 and 1.5 and go up to 1 and 2, with the negatives mirrored; 2 becomes
  // exactly 1 and shows that whole results aren't pushed outwards.
  const short kIn[] = {1, -1, 3, -3, 2, -2};
  const short kOut[] = {1, -1, 2, -2, 1, -1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(mDev.LogicToPixel(Point(kIn[i], 0)).X(), kOut[i]) << kIn[i];
  mDev.ChangeMapMode(MapMode(MAP_INCH));
  // 48 of 96 pixels is exactly half an inch and rounds to 1, while 47 is just below the half and
  // gives 0.
  EXPECT_EQ(mDev.PixelToLogic(Point(48, -48)), Point(1, -1));
  EXPECT_EQ(mDev.PixelToLogic(Point(47, -47)), Point(0, 0));
  EXPECT_EQ(mDev.PixelToLogic(Size(144, 0)).Width(), 2);  // 1.5
}

TEST_F(MapTest, OriginsSizesAndRoundTrips) {
  // The origin shifts points but not sizes, so a zero point lands on (10, 20) while a zero size
  // stays zero.
  mDev.ChangeMapMode(MapMode(MAP_PIXEL, Point(10, 20), Fraction(1, 1), Fraction(1, 1)));
  EXPECT_EQ(mDev.LogicToPixel(Point(0, 0)), Point(10, 20));
  EXPECT_EQ(mDev.LogicToPixel(Size(0, 0)), Size(0, 0));
  for (short v : {-300, -1, 0, 7, 5000}) EXPECT_EQ(mDev.PixelToLogic(mDev.LogicToPixel(Point(v, v))), Point(v, v));
  mDev.ChangeMapMode(MapMode(MAP_CM));
  // 3 cm are 113.4 pixels, rounded to 113, which is 2.99 cm and rounds back to 3. The trip
  // survives because a centimetre spans about 38 pixels; starting from pixels it would not, as the
  // next check shows.
  EXPECT_EQ(mDev.PixelToLogic(mDev.LogicToPixel(Point(3, -3))), Point(3, -3));
  EXPECT_EQ(mDev.PixelToLogic(Point(50, 0)).X(), 1);  // the nearest whole centimetre
}

TEST_F(MapTest, RectanglesPolygonsRegions) {
  mDev.ChangeMapMode(MapMode(MAP_INCH));
  EXPECT_EQ(mDev.LogicToPixel(Rectangle(1, 1, 2, 3)), Rectangle(96, 96, 192, 288));
  // An empty rectangle comes back unchanged in both directions, including its position: the 5 is
  // not turned into 480. Scaling the RECT_EMPTY marker would make it an ordinary coordinate.
  Rectangle empty(5, 6, RECT_EMPTY, 10);
  EXPECT_EQ(mDev.LogicToPixel(empty), empty);
  EXPECT_EQ(mDev.PixelToLogic(empty), empty);
  Point pts[2] = {Point(1, 0), Point(0, 2)};
  Polygon poly(2, pts);
  Polygon px = mDev.LogicToPixel(poly);
  EXPECT_EQ(px[0], Point(96, 0));
  EXPECT_EQ(px[1], Point(0, 192));
  // The conversion answers a new polygon and must leave the points of its argument alone.
  EXPECT_EQ(poly[0], Point(1, 0));
  Region reg(poly);
  reg.Intersect(Rectangle(0, 0, 1, 1));
  Region rp = mDev.LogicToPixel(reg);
  EXPECT_EQ(rp.GetType(), REGION_POLYGON);
  // The second point is converted in full, 2 * 96 = 192, although it lies below the band set on
  // the source region.
  EXPECT_EQ(rp.GetPolygon()[1], Point(0, 192));
  EXPECT_FALSE(rp.HasIntersectRect());  // the band is not carried over
  EXPECT_EQ(mDev.LogicToPixel(Region(Rectangle(0, 0, 1, 1))).GetRect(), Rectangle(0, 0, 96, 96));
  EXPECT_TRUE(mDev.LogicToPixel(Region()).IsEmpty());
  PolyPolygon pp(poly);
  EXPECT_EQ(mDev.PixelToLogic(mDev.LogicToPixel(pp)), pp);
}

TEST_F(MapTest, BoundSweepAgreesWithTheExactWay) {
  // 1000 * 96 * 100001 exceeds 32 bits, yet converts exactly.
  mDev.ChangeMapMode(MapMode(MAP_PIXEL, Point(), Fraction(100001, 100000), Fraction(-3, 7)));
  // The true value is 1000.01, so the expected result is 1000.
  EXPECT_EQ(mDev.LogicToPixel(Point(1000, 0)).X(), 1000);
  const ImplMapRes& r = DeviceAccess::MapRes(mDev);
  // These limits keep the sweep meaningful: the bound must be a real threshold inside the 16-bit
  // range, and 40 steps beyond it must still fit a short.
  ASSERT_GT(r.mnL2PBoundX, 10);
  ASSERT_LT(r.mnL2PBoundX, 30000);
  // The sweep crosses the point where the conversion changes its way of computing, so a bound set
  // too high would show up as a wrong result just below it.
  for (long t = r.mnL2PBoundX - 40; t <= r.mnL2PBoundX + 40; ++t) {
    for (long s : {1L, -1L}) {
      long v = s * t;
      EXPECT_EQ(mDev.LogicToPixel(Point(short(v), short(v))).X(),
                short(Reference(v, 96, r.mnNumX, r.mnDenX))) << v;
      // Y is swept over the same values with its scale of -3/7, which checks rounding under a
      // negative factor; the range is centred on the bound of X, not on that of Y.
      EXPECT_EQ(mDev.LogicToPixel(Point(short(v), short(v))).Y(),
                short(Reference(v, 96, r.mnNumY, r.mnDenY))) << v;
    }
  }
  // Going back swaps the roles: the denominator multiplies, and 96 times the numerator divides. X
  // is used because its scale is positive, as the divisor of Reference has to be.
  for (long v = -32768; v <= 32767; v += 997)
    EXPECT_EQ(mDev.PixelToLogic(Point(short(v), 0)).X(),
              short(Reference(v, r.mnDenX, 1, 96L * r.mnNumX))) << v;
}

TEST_F(MapTest, OverflowGivesZeroAndResultsWrapTo16Bits) {
  mDev.ChangeMapMode(MapMode(MAP_INCH));
  // 400 * 96 = 38400 fits 32 bits but not 16, so it wraps to -27136 instead of becoming 0; the
  // overflow test applies to the 32-bit result, before it is narrowed.
  EXPECT_EQ(mDev.LogicToPixel(Point(400, -400)), Point(short(38400), short(-38400)));
  mDev.ChangeMapMode(MapMode(MAP_INCH, Point(), Fraction(1000000, 1), Fraction(1, 1)));
  EXPECT_EQ(mDev.LogicToPixel(Point(30000, 1)), Point(0, 96));  // beyond 32 bits: 0
  // The axes overflow independently: X would be 1.92e17 and gives 0, while Y still converts to
  // 960.
  LPoint big = LongLogicToPixel(&mDev, LPoint(2000000000, 10));
  EXPECT_EQ(big.X(), 0);
  EXPECT_EQ(big.Y(), 960);
  // 20 * 96 * 1000000 = 1920000000 lies just under the 32-bit limit of 2147483647, so it is kept,
  // and the next line takes it back exactly.
  EXPECT_EQ(LongLogicToPixel(&mDev, LPoint(20, 0)).X(), 1920000000);
  EXPECT_EQ(LongPixelToLogic(&mDev, LPoint(1920000000, 960)), LPoint(20, 10));
}

TEST_F(MapTest, IdentityAndExplicitMapModes) {
  EXPECT_FALSE(DeviceAccess::MapActive(mDev));
  EXPECT_EQ(mDev.LogicToPixel(Point(-5, 7)), Point(-5, 7));
  EXPECT_EQ(LongLogicToPixel(&mDev, LPoint(-5000000, 7)), LPoint(-5000000, 7));
  mDev.ChangeMapMode(MapMode(MAP_INCH));
  // An explicit map mode replaces the device's own for this call, so the default one passes the
  // point through although the device is set to inches.
  EXPECT_EQ(mDev.LogicToPixel(Point(3, 4), MapMode()), Point(3, 4));
  EXPECT_EQ(mDev.LogicToPixel(Point(720, 0), MapMode(MAP_TWIP)), Point(48, 0));
  EXPECT_EQ(mDev.LogicToPixel(Size(720, 1440), MapMode(MAP_TWIP)), Size(48, 96));
  EXPECT_EQ(mDev.PixelToLogic(Rectangle(0, 0, 48, 96), MapMode(MAP_TWIP)),
            Rectangle(0, 0, 720, 1440));
  EXPECT_EQ(mDev.LogicToPixel(Point(1, 1)), Point(96, 96));  // the device's own is kept
  EXPECT_EQ(mDev.GetMapMode(), MapMode(MAP_INCH));
  // Factors beyond 32 bits are reduced first: 100 * 30000000 does not fit, 50 * 30000000
  // over 127 * 127 does, with the same value.
  mDev.ChangeMapMode(MapMode(MAP_CM, Point(), Fraction(30000000, 127), Fraction(1, 1)));
  EXPECT_EQ(DeviceAccess::MapRes(mDev).mnNumX, 1500000000);
  // The result is 8928017.86 rounded up. It needs the long conversion, since 16 bits would wrap
  // it.
  EXPECT_EQ(LongLogicToPixel(&mDev, LPoint(1, 0)).X(), 8928018);  // 2.88e11 / 32258
  // A scale of 0 would divide by zero: such a map mode converts nothing.
  mDev.ChangeMapMode(MapMode(MAP_INCH, Point(), Fraction(0, 1), Fraction(1, 1)));
  // Both axes pass through, though just the X scale is 0.
  EXPECT_EQ(mDev.LogicToPixel(Point(3, 4)), Point(3, 4));
}

TEST_F(MapTest, OriginOnlyChangesKeepTheRealisedPen) {
  mDev.ChangePen(Pen(Color(COL_BLACK), 1, PEN_SOLID));
  mDev.ChangeMapMode(MapMode(MAP_10TH_INCH));
  // The pen is one logical unit wide, so its pixel width is 9.6 rounded to 10.
  EXPECT_EQ(DeviceAccess::PenWidthPixel(mDev), 10);
  mDev.ChangeMapMode(MapMode(MAP_10TH_INCH, Point(1, 2), Fraction(1, 1), Fraction(1, 1)));
  EXPECT_EQ(DeviceAccess::MapRes(mDev).mnOrgX, 1);
  // The origin is added in logical units before scaling, and rounding happens once: (0 + 2) * 9.6
  // = 19.2 gives 19, where scaling a rounded 10 would give 20.
  EXPECT_EQ(mDev.LogicToPixel(Point(0, 0)), Point(10, 19));
  mDev.ChangeMapMode(MapMode(MAP_INCH));
  // A new scale must recompute the pen width, or the pen would keep the 10 pixels of the former
  // unit.
  EXPECT_EQ(DeviceAccess::PenWidthPixel(mDev), 96);
  mDev.ChangeMapMode(MapMode());
  EXPECT_EQ(DeviceAccess::PenWidthPixel(mDev), 1);
}

TEST(ResourceUnits, ScreenConversion) {
  WinInitialize(0);
  EXPECT_EQ(internal::ResLogicToPixel(MAP_PIXEL, Point(5, 6)), Point(5, 6));
  EXPECT_EQ(internal::ResLogicToPixel(MAP_INCH, Point(1, -1)), Point(96, -96));
  EXPECT_EQ(internal::ResLogicToPixel(MAP_SYSFONT, Size(4, 8)), Size(8, 15));
  // With a width of 6 and a height of 0, four units across become 6 pixels, while the height still
  // comes out as the 15 of the system font: 0 leaves that dimension at its default.
  internal::SetAppCharSize(6, 0);
  EXPECT_EQ(internal::ResLogicToPixel(MAP_APPFONT, Size(4, 8)), Size(6, 15));
  // The setting outlives this test, so it is put back to the defaults for those that follow.
  internal::SetAppCharSize(0, 0);
}

}  // namespace
