// Bitmap values and their device-independent images: sharing and comparing, sizes and
// colour counts, IGetBmpData of every bit count and back through ISetBmpData, and every
// inconsistent record refused with the bitmap left as it was.
#include <cstring>

#include "bmp_fixture.h"

using bmptest::MakeBitmap;
using bmptest::OwnedData;
using bmptest::Pels;

namespace {

constexpr LONG R = 0xFF0000, B = 0x0000FF, W = 0xFFFFFF, K = 0x000000;

TEST(BitmapValue, EmptySharedAndCompared) {
  Bitmap a, b;
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.GetSizePixel(), Size(0, 0));
  EXPECT_EQ(a.GetColorCount(), 0u);
  EXPECT_EQ(a.GetPalette().GetEntryCount(), 0);

  Bitmap c = MakeBitmap(4, 3, 2, Pels(6, R));
  EXPECT_NE(c.GethBitmap(), HBITMAP(0));
  EXPECT_TRUE(c != a);
  Bitmap d(c);
  EXPECT_TRUE(d == c);
  Bitmap e;
  e.SethBitmap(c.GethBitmap(), FALSE);  // another record, the same handle
  EXPECT_TRUE(e == c);
  EXPECT_EQ(c.GetSizePixel(), Size(3, 2));
  EXPECT_EQ(c.GetColorCount(), 16u);
  EXPECT_EQ(MakeBitmap(24, 8, 2, Pels(16, W)).GetColorCount(), 0x1000000u);
  EXPECT_EQ(MakeBitmap(1, 8, 2, Pels(16, W)).GetSizeBytes(), 2u);
  EXPECT_EQ(MakeBitmap(24, 8, 2, Pels(16, W)).GetSizeBytes(), 64u);

  Palette p = MakeBitmap(1, 2, 1, {K, W}).GetPalette();
  ASSERT_EQ(p.GetEntryCount(), 2);
  EXPECT_EQ(p.GetColor(0), Color(0, 0, 0));
  EXPECT_EQ(p.GetColor(1), Color(0xFFFF, 0xFFFF, 0xFFFF));
}

TEST(BitmapValue, AttachedImageIsTheBitmapsOwn) {
  Bitmap a = MakeBitmap(8, 2, 2, {R, B, W, K});
  Bitmap shared(a);
  BmpData d = IGetBmpData(a);
  ASSERT_NE(d.mpBits, nullptr);
  a.SetBmpData(d.mpPalette, d.mpBits);
  ASSERT_NE(a.GetBmpData(), nullptr);
  EXPECT_EQ(a.GetBmpData()->mpBits, d.mpBits);
  EXPECT_EQ(shared.GetBmpData(), nullptr);  // the copy keeps its record
  EXPECT_FALSE(a == shared);                // a has a copy of the image of its own
  EXPECT_EQ(a.GetColorCount(), 256u);       // from the attached palette
  EXPECT_EQ(a.GetPalette().GetColor(0), Color(0, 0, 0));
  EXPECT_EQ(bmptest::ImagePels(*a.GetBmpData()), (Pels{R, B, W, K}));
}

// IGetBmpData of each bit count gives the header PM's rules fix; ISetBmpData builds a bitmap
// in the device's format showing the same pels; a 24-bit image comes back byte for byte.
TEST(BmpData, RoundTripForEachBitCount) {
  struct Case {
    USHORT nBits;
    ULONG nBytesPerLine;
    USHORT nColors;
  };
  const Pels aPels = {R, B, W, K, W, R, B, K, K, W, R, B, W, W, K, R, B, R, W, K,
                      K, R, W, B, R, W, K, B, W, K};  // 10 x 3
  for (Case c : {Case{1, 4, 2}, Case{4, 8, 16}, Case{8, 12, 256}, Case{24, 32, 0}}) {
    SCOPED_TRACE(c.nBits);
    Pels aIn = aPels;
    if (c.nBits == 1)
      for (LONG& p : aIn) p = p == K ? K : W;
    Bitmap a = MakeBitmap(c.nBits, 10, 3, aIn);
    OwnedData d(IGetBmpData(a));
    ASSERT_NE(d.maData.mpBits, nullptr);
    ASSERT_NE(d.maData.mpPalette, nullptr);
    const BmpBits& h = *d.maData.mpBits;
    EXPECT_EQ(h.mnWidth, 10u);
    EXPECT_EQ(h.mnHeight, 3u);
    EXPECT_EQ(h.mnBitCount, c.nBits);
    EXPECT_EQ(h.mnBytesPerLine, c.nBytesPerLine);
    EXPECT_EQ(h.mnImageSize, c.nBytesPerLine * 3);
    EXPECT_EQ(h.mnCompression, 0u);
    EXPECT_EQ(d.maData.mpPalette->mnCount, c.nColors);
    EXPECT_EQ(bmptest::ImagePels(d.maData), aIn);

    Bitmap b;
    ASSERT_TRUE(ISetBmpData(d.maData.mpPalette, d.maData.mpBits, b, nullptr, 0));
    EXPECT_EQ(b.GetSizePixel(), Size(10, 3));
    OwnedData back(IGetBmpData(b));
    ASSERT_NE(back.maData.mpBits, nullptr);
    EXPECT_EQ(back.maData.mpBits->mnBitCount, 24u);  // the device's format
    EXPECT_EQ(bmptest::ImagePels(back.maData), aIn);
    if (c.nBits == 24) {
      EXPECT_EQ(std::memcmp(back.maData.mpBits, d.maData.mpBits, 24 + h.mnImageSize), 0);
    }
  }
}

// Each case breaks one field of a sound 8-bit 5 x 2 record; every one is refused, nothing
// of the image is read, and the bitmap keeps its old record.
TEST(BmpData, InconsistentRecordsAreRefused) {
  Bitmap src = MakeBitmap(8, 5, 2, {R, B, W, K, R, B, W, K, R, B});
  OwnedData good(IGetBmpData(src));
  ASSERT_NE(good.maData.mpBits, nullptr);
  const size_t nBitsSize = 24 + good.maData.mpBits->mnImageSize;
  const size_t nPalSize = 2 + 4 * 256;

  struct Case {
    const char* pWhat;
    void (*pfnBreak)(BmpBits&, BmpPalette&, BOOL& rNoPalette);
  };
  const Case kCases[] = {
      {"bit count 0", [](BmpBits& b, BmpPalette&, BOOL&) { b.mnBitCount = 0; }},
      {"bit count 2", [](BmpBits& b, BmpPalette&, BOOL&) { b.mnBitCount = 2; }},
      {"bit count 16", [](BmpBits& b, BmpPalette&, BOOL&) { b.mnBitCount = 16; }},
      {"bit count 32", [](BmpBits& b, BmpPalette&, BOOL&) { b.mnBitCount = 32; }},
      {"compressed", [](BmpBits& b, BmpPalette&, BOOL&) { b.mnCompression = 1; }},
      {"bytes per line short", [](BmpBits& b, BmpPalette&, BOOL&) { b.mnBytesPerLine = 4; }},
      {"bytes per line long", [](BmpBits& b, BmpPalette&, BOOL&) { b.mnBytesPerLine = 12; }},
      {"bytes per line overflowing 32 bits",
       [](BmpBits& b, BmpPalette&, BOOL&) {
         b.mnWidth = 0x40000001;  // 24 bits: 0x300000004 bytes, 4 in 32 bits
         b.mnBitCount = 24;
         b.mnBytesPerLine = 4;
       }},
      {"image size too small", [](BmpBits& b, BmpPalette&, BOOL&) { b.mnImageSize -= 1; }},
      {"image size 0", [](BmpBits& b, BmpPalette&, BOOL&) { b.mnImageSize = 0; }},
      {"palette too short", [](BmpBits&, BmpPalette& p, BOOL&) { p.mnCount = 255; }},
      {"palette empty", [](BmpBits&, BmpPalette& p, BOOL&) { p.mnCount = 0; }},
      {"no palette", [](BmpBits&, BmpPalette&, BOOL& rNo) { rNo = TRUE; }},
      {"width 0", [](BmpBits& b, BmpPalette&, BOOL&) { b.mnWidth = 0; }},
      {"height 0", [](BmpBits& b, BmpPalette&, BOOL&) { b.mnHeight = 0; }},
      {"width huge",
       [](BmpBits& b, BmpPalette&, BOOL&) {
         b.mnWidth = 0x10000;
         b.mnBytesPerLine = 0x10000;
         b.mnHeight = 1;
       }},
      {"height huge",
       [](BmpBits& b, BmpPalette&, BOOL&) {
         b.mnHeight = 0x80000000u;
         b.mnImageSize = 0xFFFFFFFFu;
       }},
      {"width and height huge together",
       [](BmpBits& b, BmpPalette&, BOOL&) {
         b.mnWidth = 30000;
         b.mnBytesPerLine = 30000;
         b.mnHeight = 30000;
         b.mnImageSize = 900000000u;
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pWhat);
    std::vector<BYTE> aBits(nBitsSize), aPal(nPalSize);
    std::memcpy(aBits.data(), good.maData.mpBits, nBitsSize);
    std::memcpy(aPal.data(), good.maData.mpPalette, nPalSize);
    BmpBits& rBits = *reinterpret_cast<BmpBits*>(aBits.data());
    BmpPalette& rPal = *reinterpret_cast<BmpPalette*>(aPal.data());
    BOOL bNoPalette = FALSE;
    c.pfnBreak(rBits, rPal, bNoPalette);
    Bitmap target = src;
    EXPECT_FALSE(ISetBmpData(bNoPalette ? nullptr : &rPal, &rBits, target, nullptr, 0));
    EXPECT_TRUE(target == src);
    EXPECT_EQ(target.GetSizePixel(), Size(5, 2));
  }
  Bitmap target = src;
  EXPECT_FALSE(ISetBmpData(good.maData.mpPalette, nullptr, target, nullptr, 0));
  EXPECT_TRUE(target == src);
  // The sound record itself is taken.
  EXPECT_TRUE(ISetBmpData(good.maData.mpPalette, good.maData.mpBits, target, nullptr, 0));
  EXPECT_FALSE(target == src);
}

TEST(BmpData, NoImageWithoutABitmap) {
  BmpData d = IGetBmpData(Bitmap());
  EXPECT_EQ(d.mpPalette, nullptr);
  EXPECT_EQ(d.mpBits, nullptr);
}

}  // namespace
