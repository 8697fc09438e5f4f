// Colours, pens, brushes, map modes and output devices built from compiled scripts, and
// broken records refused with the resource error.
#include "device_fixture.h"
#include "res_error_test.h"

namespace {

// The base class supplies Errors(), which the tests read at the end: 0 after good records, one per
// refused record otherwise.
class GraphicsResourceTest : public qxtest::ResErrorTest {};

TEST_F(GraphicsResourceTest, ValuesFromRecords) {
  EXPECT_EQ(Color(ResId(USHORT(1))), Color(COL_LIGHTRED));
  EXPECT_EQ(Color(ResId(USHORT(2))), Color(0xFFFF, 0x8000, 0));
  // The record keeps the name instead of fixed components, so such a colour can still follow the
  // system colours.
  EXPECT_EQ(Color(ResId(USHORT(3))).GetColorName(), COL_BUTTONFACE);

  Pen pen{ResId(USHORT(10))};
  EXPECT_EQ(pen, Pen(Color(0, 0, 0xFFFF), 3, PEN_DASH));
  EXPECT_EQ(Pen(ResId(USHORT(11))), Pen(Color(COL_BLACK), 0, PEN_NULL));

  Brush hatch{ResId(USHORT(20))};
  EXPECT_EQ(hatch, Brush(Color(COL_BLUE), Color(COL_YELLOW), BRUSH_HATCH2));
  EXPECT_FALSE(hatch.IsTransparent());
  Brush shade{ResId(USHORT(21))};
  EXPECT_EQ(shade.GetStyle(), BRUSH_SHADE1);
  EXPECT_EQ(shade.GetColor(), Color(COL_WHITE));
  EXPECT_TRUE(shade.IsTransparent());

  MapMode mm{ResId(USHORT(30))};
  EXPECT_EQ(mm, MapMode(MAP_MM, Point(10, -20), Fraction(1, 2), Fraction(-3, 4)));
  // Equality with a map mode made from the unit alone also proves a zero origin and scales of 1.
  EXPECT_EQ(MapMode(ResId(USHORT(31))), MapMode(MAP_TWIP));
  EXPECT_EQ(Errors(), 0);
}

TEST_F(GraphicsResourceTest, OutputDeviceRecord) {
  OutputDevice dev{ResId(USHORT(40))};
  EXPECT_EQ(dev.GetPen(), Pen(Color(COL_RED), 2, PEN_SOLID));
  EXPECT_EQ(dev.GetBackgroundBrush().GetColor(), Color(COL_GREEN));
  EXPECT_EQ(dev.GetFillInBrush().GetStyle(), BRUSH_NULL);
  EXPECT_EQ(dev.GetMapMode(), MapMode(MAP_INCH));
  // A device whose record sets neither pen nor map mode must match default-built values.
  OutputDevice plain{ResId(USHORT(41))};
  EXPECT_TRUE(plain.GetMapMode().IsIdentity());
  EXPECT_EQ(plain.GetPen(), Pen());
  EXPECT_EQ(Errors(), 0);
}

// A refused record leaves the object at its default value, so callers get something usable along
// with the error.
TEST_F(GraphicsResourceTest, BrokenRecordsAreRefused) {
  EXPECT_EQ(Color(ResId(USHORT(100))), Color());
  EXPECT_EQ(Color(ResId(USHORT(101))), Color());
  EXPECT_EQ(Pen(ResId(USHORT(102))), Pen());
  OutputDevice dev{ResId(USHORT(103))};
  EXPECT_EQ(dev.GetPen(), Pen());
  EXPECT_EQ(Pen(ResId(USHORT(999))), Pen());  // missing
  // Five constructions failed, the missing id included, and the total shows that none reported
  // twice.
  EXPECT_EQ(Errors(), 5);
}

}  // namespace
