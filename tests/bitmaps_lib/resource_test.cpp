// Bitmaps, icons and bitmap brushes built from compiled scripts with images from PNG files;
// broken records and missing images are the resource error.
#include "bmp_fixture.h"
#include "res_error_test.h"

using bmptest::Pels;

namespace {

// Errors(), inherited, is a counter that the tests both read and reset: usable records must leave
// it at 0, a broken or missing one must bring it to exactly 1.
class BitmapResourceTest : public qxtest::ResErrorTest {};

constexpr LONG R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0x000000;

TEST_F(BitmapResourceTest, BitmapFromItsRecord) {
  Bitmap bmp{ResId(USHORT(1))};
  ASSERT_NE(bmp.GethBitmap(), HBITMAP(0));
  EXPECT_EQ(bmp.GetSizePixel(), Size(4, 2));
  EXPECT_EQ(bmp.GetColorCount(), 16u);  // five colours: four bits
  EXPECT_EQ(bmp.GetBmpData(), nullptr);
  // GetBmpData() gives nullptr for this bitmap, so its pels have to be read through IGetBmpData.
  bmptest::OwnedData d(IGetBmpData(bmp));
  ASSERT_NE(d.maData.mpBits, nullptr);
  EXPECT_EQ(bmptest::ImagePels(d.maData), (Pels{R, G, B, W, K, K, W, W}));

  VirtualDevice dev;
  // The grey is none of the five colours, so a pel that DrawBitmap left out would show in the
  // comparison.
  bmptest::Prepare(dev, 4, 2, 0x808080);
  dev.DrawBitmap(Point(0, 0), bmp);
  EXPECT_EQ(bmptest::DevPels(dev, 0, 0, 4, 2), (Pels{R, G, B, W, K, K, W, W}));

  // Record 2 gives a bitmap without a handle, yet that is no failure: the error count must still
  // be 0.
  EXPECT_EQ(Bitmap(ResId(USHORT(2))).GethBitmap(), HBITMAP(0));
  EXPECT_EQ(Errors(), 0);
}

TEST_F(BitmapResourceTest, IconFromItsRecord) {
  Icon icon{ResId(USHORT(10))};
  ASSERT_NE(icon.GethIcon(), HPOINTER(0));
  EXPECT_TRUE(icon != Icon(ICON_INFORMATION));
  Icon copy(icon);
  EXPECT_TRUE(copy == icon);
  EXPECT_TRUE(Icon(ResId(USHORT(11))) == Icon(ICON_ERROR));
  EXPECT_EQ(Errors(), 0);

  VirtualDevice dev;
  bmptest::Prepare(dev, 40, 40, 0x808080);
  // Drawn at (2, 1), the 32 x 32 icon covers columns 2 to 33 and rows 1 to 32; column 34 must keep
  // the grey.
  dev.DrawIcon(Point(2, 1), icon);
  EXPECT_EQ(bmptest::Pel(dev, 2, 1), B);           // its top-left pel
  EXPECT_EQ(bmptest::Pel(dev, 3, 1), R);
  EXPECT_EQ(bmptest::Pel(dev, 2 + 31, 1), 0x808080);  // transparent corner
  EXPECT_EQ(bmptest::Pel(dev, 2 + 31, 1 + 31), R);
  EXPECT_EQ(bmptest::Pel(dev, 2 + 32, 1 + 31), 0x808080);
}

TEST_F(BitmapResourceTest, BitmapBrushFromItsRecord) {
  Brush brush{ResId(USHORT(20))};
  EXPECT_EQ(brush.GetStyle(), BRUSH_BITMAP);
  EXPECT_EQ(brush.GetColor(), Color(COL_RED));
  EXPECT_EQ(brush.GetBitmap().GetSizePixel(), Size(4, 2));
  EXPECT_EQ(Errors(), 0);
}

TEST_F(BitmapResourceTest, BrokenRecordsAndMissingImages) {
  struct Case {
    USHORT nId;
    BOOL bIcon;
  };
  for (Case c : {Case{3, FALSE}, Case{30, FALSE}, Case{12, TRUE}, Case{31, TRUE},
                 Case{77, FALSE}, Case{77, TRUE}}) {
    SCOPED_TRACE(c.nId);
    // Set back for each case, so that the 1 expected below catches a failure reported twice as
    // well as one not reported.
    Errors() = 0;
    if (c.bIcon)
      EXPECT_TRUE(Icon(ResId(c.nId)) == Icon());  // the default icon
    else
      EXPECT_EQ(Bitmap(ResId(c.nId)).GethBitmap(), HBITMAP(0));
    EXPECT_EQ(Errors(), 1);
  }
}

}  // namespace
