// Virtual devices and bitmap output: resizing keeps the picture at the top left, bitmaps
// drawn 1:1, scaled and mirrored with each raster operation, one-bit images, bitmap brushes,
// icons, and the calls the metafile recorder is given.
#include "bmp_fixture.h"

using bmptest::DevPels;
using bmptest::MakeBitmap;
using bmptest::Pel;
using bmptest::Pels;

namespace {

// Draws small pictures of known colours on virtual devices and compares the pels read back, row by
// row from the top. Prepare sets size and background, MakeBitmap builds the source, and DevPels
// reads the result as 0xRRGGBB values. Reading goes through the device's own map mode and clip, so
// tests that change these put them back before they compare. The last test swaps the pels for a
// hook that notes which metafile records the drawing calls produce.
constexpr LONG R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0x000000;
constexpr LONG D = 0x336699;  // the destination's colour

TEST(VirtualDevice, StartsAsOnePelOfTheBackground) {
  VirtualDevice dev;
  EXPECT_EQ(dev.GetOutDevType(), OUTDEV_VIRDEV);
  EXPECT_EQ(dev.GetOutputSizePixel(), Size(1, 1));
  EXPECT_STREQ(dev.GetDriverName(), "DISPLAY");
  ASSERT_NE(dev.GethPS(), HPS(0));
  EXPECT_EQ(Pel(dev, 0, 0), W);
  // A device made from another one reports the same driver.
  VirtualDevice other(dev);
  EXPECT_STREQ(other.GetDriverName(), "DISPLAY");
}

TEST(VirtualDevice, ResizeKeepsThePictureAtTheTopLeft) {
  VirtualDevice dev;
  bmptest::Prepare(dev, 3, 2, D);
  dev.DrawPixel(Point(0, 0), Color(0xFFFF, 0, 0));
  dev.DrawPixel(Point(2, 1), Color(0, 0, 0xFFFF));
  // The background turns white only after the device was filled with D, so pels added by growing
  // can be told from the old ones.
  dev.ChangeBackgroundBrush(Brush(Color(COL_WHITE), Color(COL_WHITE), BRUSH_SOLID));

  // FALSE keeps the picture: the old 3 x 2 pels stay at the top left and the new columns and rows
  // take the background.
  ASSERT_TRUE(dev.SetOutputSizePixel(Size(5, 4), FALSE));
  EXPECT_EQ(dev.GetOutputSizePixel(), Size(5, 4));
  EXPECT_EQ(DevPels(dev, 0, 0, 5, 4), (Pels{R, D, D, W, W,
                                            D, D, B, W, W,
                                            W, W, W, W, W,
                                            W, W, W, W, W}));
  // Drawing goes on in the rows of the new size.
  dev.DrawPixel(Point(4, 3), Color(0, 0xFFFF, 0));
  EXPECT_EQ(Pel(dev, 4, 3), G);

  ASSERT_TRUE(dev.SetOutputSizePixel(Size(2, 1), FALSE));  // smaller: the top left stays
  EXPECT_EQ(DevPels(dev, 0, 0, 2, 1), (Pels{R, D}));

  ASSERT_TRUE(dev.SetOutputSizePixel(Size(3, 3), TRUE));  // erased: the background only
  EXPECT_EQ(DevPels(dev, 0, 0, 3, 3), Pels(9, W));

  // A zero or negative extent is refused before anything is touched, so size and picture are those
  // of the 3 x 3 device.
  EXPECT_FALSE(dev.SetOutputSizePixel(Size(0, 4), FALSE));  // refused: nothing changes
  EXPECT_FALSE(dev.SetOutputSizePixel(Size(4, -1), FALSE));
  EXPECT_EQ(dev.GetOutputSizePixel(), Size(3, 3));
  EXPECT_EQ(Pel(dev, 2, 2), W);
}

// The clip is given from the top, while PM counts rows from the bottom. When the height goes from
// 2 to 4 the clip must move with the top edge, or the fill would land in another row.
TEST(VirtualDevice, ClipFollowsTheNewHeight) {
  VirtualDevice dev;
  bmptest::Prepare(dev, 4, 2, W);
  dev.ChangeClipRegion(Region(Rectangle(0, 0, 1, 0)));
  ASSERT_TRUE(dev.SetOutputSizePixel(Size(4, 4), TRUE));
  dev.ChangePen(Pen(PEN_NULL));
  dev.ChangeFillInBrush(Brush(Color(COL_BLACK), Color(COL_BLACK), BRUSH_SOLID));
  dev.DrawRect(Rectangle(0, 0, 3, 3));
  dev.ChangeClipRegion();  // pels are read inside the clip only
  // Of the 4 x 4 box only x 0 to 1 in row 0 lies inside the clip.
  EXPECT_EQ(DevPels(dev, 0, 0, 4, 2), (Pels{K, K, W, W, W, W, W, W}));
}

// Source pels S over destination D = 0x336699 for each raster operation.
LONG Apply(RasterOp e, LONG s, LONG d) {
  // Works out the expected pel by plain bit arithmetic. Inverting also sets the bits above the
  // colour, so those results are cut to 24 bits: ~0x336699 becomes 0xCC9966.
  switch (e) {
    case ROP_OVERPAINT: return s;
    case ROP_INVERT: return ~d & 0xFFFFFF;
    case ROP_AND: return s & d;
    case ROP_OR: return s | d;
    case ROP_XOR: return s ^ d;
    case ROP_NOTXOR: return ~(s ^ d) & 0xFFFFFF;
  }
  // Reached for a value outside the enum; -1 equals no 24-bit pel, so a comparison with it fails.
  return -1;
}

TEST(DrawBitmap, ScaledWithEachRasterOp) {
  Bitmap bmp = MakeBitmap(24, 2, 1, {R, 0x00C0F0});
  for (RasterOp e : {ROP_OVERPAINT, ROP_INVERT, ROP_AND, ROP_OR, ROP_XOR, ROP_NOTXOR}) {
    SCOPED_TRACE(int(e));
    VirtualDevice dev;
    bmptest::Prepare(dev, 6, 4, D);
    dev.ChangeRasterOp(e);
    dev.DrawBitmap(Point(1, 1), Size(4, 2), bmp);  // each source pel two by two
    // For R over D, for example, AND gives 0x330000 and XOR gives 0xCC6699. The frame of D around
    // the box shows that nothing is drawn outside it.
    LONG a = Apply(e, R, D), b = Apply(e, 0x00C0F0, D);
    EXPECT_EQ(DevPels(dev, 0, 0, 6, 4), (Pels{D, D, D, D, D, D,
                                              D, a, a, b, b, D,
                                              D, a, a, b, b, D,
                                              D, D, D, D, D, D}));
  }
}

TEST(DrawBitmap, OneToOneUnderAMapMode) {
  Bitmap bmp = MakeBitmap(8, 2, 2, {R, G, B, W});
  VirtualDevice dev;
  bmptest::Prepare(dev, 5, 4, D);
  // The origin (1, 1) is added to each logical point, so drawing at (1, 0) lands on pixel (2, 1).
  dev.ChangeMapMode(MapMode(MAP_PIXEL, Point(1, 1), Fraction(1, 1), Fraction(1, 1)));
  dev.DrawBitmap(Point(1, 0), bmp);  // pixel (2, 1); the image keeps its size
  // Pels are read at logical points too, so the default mode must be back before DevPels. The
  // returned old mode is kept to be set again for the next drawing.
  MapMode aMap = dev.ChangeMapMode(MapMode());
  EXPECT_EQ(DevPels(dev, 0, 0, 5, 4), (Pels{D, D, D, D, D,
                                            D, D, R, G, D,
                                            D, D, B, W, D,
                                            D, D, D, D, D}));
  bmptest::Prepare(dev, 5, 4, D);
  dev.ChangeMapMode(aMap);
  dev.ChangeRasterOp(ROP_XOR);
  dev.DrawBitmap(Point(1, 0), bmp);
  dev.ChangeMapMode(MapMode());
  EXPECT_EQ(DevPels(dev, 2, 1, 2, 2), (Pels{R ^ D, G ^ D, B ^ D, W ^ D}));
  dev.ChangeMapMode(aMap);
  // XOR with the same image twice cancels out: (D ^ s) ^ s is D for each pel.
  dev.DrawBitmap(Point(1, 0), bmp);  // drawn again: the destination comes back
  dev.ChangeMapMode(MapMode());
  EXPECT_EQ(DevPels(dev, 0, 0, 5, 4), Pels(20, D));
}

TEST(DrawBitmap, NegativeExtentsMirror) {
  Bitmap bmp = MakeBitmap(24, 3, 2, {R, G, B, W, K, D});
  VirtualDevice dev;
  bmptest::Prepare(dev, 5, 2, 0x808080);
  const LONG M = 0x808080;
  // The box runs back from x 4, which itself stays outside: 4 - 3 = 1 is the first column.
  dev.DrawBitmap(Point(4, 0), Size(-3, 2), bmp);  // from x 1 to 3, left to right swapped
  EXPECT_EQ(DevPels(dev, 0, 0, 5, 2), (Pels{M, B, G, R, M,
                                            M, D, K, W, M}));
  bmptest::Prepare(dev, 3, 2, M);
  // Likewise y 2 with a height of -2 covers rows 0 and 1, so the lower source row comes out on
  // top.
  dev.DrawBitmap(Point(0, 2), Size(3, -2), bmp);  // top to bottom swapped
  EXPECT_EQ(DevPels(dev, 0, 0, 3, 2), (Pels{W, K, D, R, G, B}));
}

// The image's own black and white must appear, with nothing of the destination colour D showing
// through in either.
TEST(DrawBitmap, OneBitImagesDrawWhiteOnBlack) {
  Bitmap bmp = MakeBitmap(1, 3, 1, {W, K, W});
  VirtualDevice dev;
  bmptest::Prepare(dev, 3, 1, D);
  dev.DrawBitmap(Point(0, 0), bmp);
  EXPECT_EQ(DevPels(dev, 0, 0, 3, 1), (Pels{W, K, W}));
  dev.DrawBitmap(Point(0, 0), Size(3, 1), Bitmap());  // nothing without an image
  EXPECT_EQ(DevPels(dev, 0, 0, 3, 1), (Pels{W, K, W}));
}

TEST(BitmapBrush, FillsWithTheImageAndLeavesItAgain) {
  Bitmap bmp = MakeBitmap(24, 2, 2, {R, G, B, W});
  Brush brush(bmp);
  EXPECT_EQ(brush.GetStyle(), BRUSH_BITMAP);
  EXPECT_TRUE(brush.GetBitmap() == bmp);
  EXPECT_FALSE(brush.IsHatched());
  // Brushes compare the bitmap record or handle, not the pels, so an equal-looking bitmap makes a
  // different brush.
  EXPECT_TRUE(brush != Brush(MakeBitmap(24, 2, 2, {R, G, B, W})));

  VirtualDevice dev;
  bmptest::Prepare(dev, 4, 4, D);
  // Without a pen the fill reaches the edge pels, so all 16 can be counted.
  dev.ChangePen(Pen(PEN_NULL));
  dev.ChangeFillInBrush(brush);
  dev.DrawRect(Rectangle(0, 0, 3, 3));
  Pels aPels = DevPels(dev, 0, 0, 4, 4);
  // Counts each colour and does not fix where the tiling starts: whatever the offset, 16 pels hold
  // four full tiles.
  int nR = 0, nG = 0, nB = 0, nW = 0;
  for (LONG p : aPels) nR += p == R, nG += p == G, nB += p == B, nW += p == W;
  EXPECT_EQ(nR, 4);  // the 2 x 2 image tiles the 4 x 4 box
  EXPECT_EQ(nG, 4);
  EXPECT_EQ(nB, 4);
  EXPECT_EQ(nW, 4);

  // Going back to a solid brush must leave no trace of the bitmap in the fill.
  dev.ChangeFillInBrush(Brush(Color(COL_BLACK), Color(COL_BLACK), BRUSH_SOLID));
  dev.DrawRect(Rectangle(0, 0, 3, 3));
  EXPECT_EQ(DevPels(dev, 0, 0, 4, 4), Pels(16, K));

  Brush changed(brush);
  // ChangeBitmap returns the image it replaces; here that is the one copied from brush.
  EXPECT_TRUE(changed.ChangeBitmap(Bitmap()) == bmp);
  changed.ChangeBitmap(bmp);
  changed.ChangeStyle(BRUSH_SOLID);  // leaving the bitmap style drops the image
  EXPECT_EQ(changed.GetBitmap().GethBitmap(), HBITMAP(0));
  EXPECT_TRUE(brush.GetBitmap() == bmp);  // the original is untouched
}

TEST(Icon, SystemIconsShareStaticRecordsAndDraw) {
  Icon a(ICON_WARNING), b(ICON_WARNING);
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.GethIcon(), WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONWARNING, FALSE));
  EXPECT_NE(a.GethIcon(), HPOINTER(0));
  // An icon built without a style is the application icon.
  EXPECT_TRUE(Icon() == Icon(ICON_APPLICATION));
  EXPECT_TRUE(Icon(ICON_ERROR) != a);
  // A style with no system icon gives a null handle, and drawing such an icon further down changes
  // no pel.
  EXPECT_EQ(Icon(IconStyle(9)).GethIcon(), HPOINTER(0));
  EXPECT_EQ(a.GetSizePixel(), Size(32, 32));

  VirtualDevice dev;
  bmptest::Prepare(dev, 40, 40, D);
  dev.DrawIcon(Point(4, 4), a);
  int nChanged = 0;
  for (LONG p : DevPels(dev, 0, 0, 40, 40)) nChanged += p != D;
  // The look of the icon belongs to the system, so only the fact that something was drawn is
  // checked.
  EXPECT_GT(nChanged, 0);
  for (LONG p : DevPels(dev, 0, 0, 40, 4)) EXPECT_EQ(p, D);  // nothing above the position
  VirtualDevice none;
  bmptest::Prepare(none, 40, 40, D);
  none.DrawIcon(Point(4, 4), Icon(IconStyle(9)));
  for (LONG p : DevPels(none, 0, 0, 40, 40)) ASSERT_EQ(p, D);
}

std::vector<internal::MetaKind> sKinds;
// Collects the kinds in call order. The metafile pointer is ignored, which lets the test pass one
// that points to no real metafile.
void Note(GDIMetaFile*, const internal::MetaRecord& r) {
  sKinds.push_back(r.meKind);
  if (r.meKind == internal::MetaKind::BmpScale) {
    EXPECT_EQ(r.maSize, Size(4, -2));
  }
  // Holds for the empty Bitmap() as well: the record points to a bitmap even when that bitmap has
  // no image.
  if (r.meKind != internal::MetaKind::Icon) {
    EXPECT_NE(r.mpBitmap, nullptr);
  }
}

TEST(DrawBitmap, CallsAreRecordedFirst) {
  VirtualDevice dev;
  int nDummy = 0;
  internal::MetaRecordHook pOld = internal::SetMetaRecordHook(Note);
  // A non-null pointer is what makes the device record; it is only handed on to Note. It has to be
  // null again before the test ends, since nDummy is destroyed before dev.
  internal::DeviceAccess::MetaFile(dev) = reinterpret_cast<GDIMetaFile*>(&nDummy);
  sKinds.clear();
  Bitmap bmp = MakeBitmap(24, 1, 1, {R});
  dev.DrawBitmap(Point(0, 0), bmp);
  dev.DrawBitmap(Point(0, 0), Size(4, -2), Bitmap());  // recorded even without an image
  dev.DrawIcon(Point(0, 0), Icon(ICON_QUERY));
  internal::DeviceAccess::MetaFile(dev) = nullptr;
  // The hook is shared by the whole program, so the old one is put back for later tests.
  internal::SetMetaRecordHook(pOld);
  EXPECT_EQ(sKinds, (std::vector<internal::MetaKind>{internal::MetaKind::Bmp,
                                                     internal::MetaKind::BmpScale,
                                                     internal::MetaKind::Icon}));
}

}  // namespace
