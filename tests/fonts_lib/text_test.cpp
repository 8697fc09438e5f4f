// Text on the memory device: the position rules checked by pixels, measurements against
// the platform's text box and the drawn ink, stretched and kerned text against characters
// drawn one by one, the font's effects and the font metric.
#include "device_fixture.h"
#include "graphics/FontImpl.h"

using gfxtest::TestDevice;

namespace {

struct Box {
  LONG mnLeft = -1, mnTop = -1, mnRight = -1, mnBottom = -1;
};
// The bounding box of every pel that is not white.
Box InkBox(const TestDevice& rDev) {
  Box b;
  std::vector<std::string> aRows = rDev.Rows();
  for (LONG y = 0; y < LONG(aRows.size()); ++y)
    for (LONG x = 0; x < LONG(aRows[size_t(y)].size()); ++x) {
      if (aRows[size_t(y)][size_t(x)] == '.') continue;
      if (b.mnLeft < 0 || x < b.mnLeft) b.mnLeft = x;
      if (b.mnTop < 0) b.mnTop = y;
      if (x > b.mnRight) b.mnRight = x;
      b.mnBottom = y;
    }
  return b;
}

// The platform's text box of a string in the device's current font.
Size TextBox(const TestDevice& rDev, const String& rText) {
  POINTL aBox[TXTBOX_COUNT] = {};
  GpiQueryTextBox(rDev.GethPS(), rText.Len(), const_cast<char*>(rText.GetStr()), TXTBOX_COUNT,
                  aBox);
  return Size(short(aBox[TXTBOX_TOPRIGHT].x - aBox[TXTBOX_TOPLEFT].x),
              short(aBox[TXTBOX_TOPLEFT].y - aBox[TXTBOX_BOTTOMLEFT].y));
}

// The width table holds quarter pixels, measured from four copies of each character; the
// platform lays out fractional advances. Their sums differ by at most a quarter pixel a
// character and the truncation.
void ExpectWidthNear(LONG nMeasured, LONG nLaidOut, USHORT nChars) {
  EXPECT_LE(nMeasured, nLaidOut + nChars / 4 + 1);
  EXPECT_GE(nMeasured, nLaidOut - nChars / 4 - 1);
}

Font Opaque(const char* pName, short nHeight, FontAlign eAlign = ALIGN_TOP) {
  Font f(String(pName), Size(0, nHeight));
  f.ChangeFillColor(Color(COL_LIGHTBLUE));
  f.ChangeAlign(eAlign);
  return f;
}

TEST(TextPosition, TopLeftBaselineAndBottomRules) {
  TestDevice aDev(60, 40);
  for (const char* pName : {"Helv", "Helvetica", "Courier"}) {
    SCOPED_TRACE(pName);
    aDev.ChangeFont(Opaque(pName, 15));
    Size aSize = aDev.GetTextSize(String("Hg"));
    ASSERT_GT(aSize.Width(), 0);
    FontMetric aMetric = aDev.GetFontMetric();
    // ALIGN_TOP: the text's box starts at the position.
    aDev.Clear();
    aDev.DrawText(Point(5, 3), String("Hg"));
    Box b = InkBox(aDev);
    EXPECT_EQ(b.mnLeft, 5);
    EXPECT_EQ(b.mnTop, 3);
    EXPECT_EQ(b.mnRight - b.mnLeft + 1, TextBox(aDev, String("Hg")).Width());
    EXPECT_EQ(b.mnBottom - b.mnTop + 1, aSize.Height());
    EXPECT_EQ(aMetric.GetAscent() + aMetric.GetDescent(), aSize.Height());
    // ALIGN_BASELINE: the baseline row, the lowest ascent row, is the position's row.
    aDev.Clear();
    aDev.ChangeFont(Opaque(pName, 15, ALIGN_BASELINE));
    aDev.DrawText(Point(5, 20), String("Hg"));
    b = InkBox(aDev);
    EXPECT_EQ(b.mnTop, 20 - aMetric.GetAscent() + 1);
    // ALIGN_BOTTOM: the box's last row is the position's row.
    aDev.Clear();
    aDev.ChangeFont(Opaque(pName, 15, ALIGN_BOTTOM));
    aDev.DrawText(Point(5, 30), String("Hg"));
    b = InkBox(aDev);
    EXPECT_EQ(b.mnBottom, 30);
    EXPECT_EQ(b.mnTop, 30 - aSize.Height() + 1);
  }
}

TEST(TextPosition, TopAlignedAtZeroAndUnderAMapMode) {
  TestDevice aDev(40, 20);
  aDev.ChangeFont(Opaque("Helv", 13));
  Size aPixel = aDev.GetTextSize(String("W"));
  aDev.DrawText(Point(0, 0), String("W"));
  EXPECT_EQ(InkBox(aDev).mnTop, 0);
  EXPECT_EQ(InkBox(aDev).mnLeft, 0);
  // Logical (2, 1) is pixel (4, 3) under a scale of 2 and an origin of (0, 0.5).
  aDev.Clear();
  aDev.ChangeMapMode(MapMode(MAP_PIXEL, Point(0, 1), Fraction(2, 1), Fraction(1, 1)));
  aDev.DrawText(Point(2, 1), String("W"));
  Box b = InkBox(aDev);
  EXPECT_EQ(b.mnLeft, 4);
  EXPECT_EQ(b.mnTop, 2);
  // Sizes come back in logical units.
  Size aLogic = aDev.GetTextSize(String("W"));
  EXPECT_EQ(aLogic.Width(), (aPixel.Width() + 1) / 2);
  EXPECT_EQ(aLogic.Height(), aPixel.Height());
}

TEST(TextMeasure, AgreesWithTheTextBoxAndTheInk) {
  TestDevice aDev(200, 40);
  const char* const kTexts[] = {"x", "Hello, world", "iiiWWW", "\x84\x94\x81 850"};
  for (const char* pName : {"System Proportional", "Helvetica", "Times New Roman", "Tms Rmn"}) {
    for (short h : {13, 19, 26}) {
      aDev.ChangeFont(Opaque(pName, h));
      for (const char* pText : kTexts) {
        SCOPED_TRACE(std::string(pName) + " " + std::to_string(h) + " " + pText);
        String aText(pText);
        Size aSize = aDev.GetTextSize(aText);
        aDev.Clear();
        aDev.DrawText(Point(0, 0), aText);  // selects the font into the PS
        Size aBox = TextBox(aDev, aText);
        ExpectWidthNear(aSize.Width(), aBox.Width(), aText.Len());
        EXPECT_EQ(aSize.Height(), aBox.Height());
        Box b = InkBox(aDev);  // the opaque background covers the box
        EXPECT_EQ(b.mnRight + 1, aBox.Width());
        EXPECT_EQ(b.mnBottom + 1, aSize.Height());
      }
    }
  }
}

TEST(TextMeasure, RangesFixedPitchAndShadow) {
  TestDevice aDev(100, 30);
  aDev.ChangeFont(Font("Helvetica", Size(0, 16)));
  String aText("abcdef");
  EXPECT_EQ(aDev.GetTextSize(aText, 2, 0xFFFF), aDev.GetTextSize(String("cdef")));
  EXPECT_EQ(aDev.GetTextSize(aText, 4, 100), aDev.GetTextSize(String("ef")));
  EXPECT_EQ(aDev.GetTextSize(aText, 7, 1).Width(), 0);
  EXPECT_GT(aDev.GetTextSize(aText, 7, 1).Height(), 0);  // the text height stays
  Size aPlain = aDev.GetTextSize(aText);
  Font aShadow("Helvetica", Size(0, 16));
  aShadow.ChangeShadow(TRUE);
  aDev.ChangeFont(aShadow);
  EXPECT_EQ(aDev.GetTextSize(aText), Size(short(aPlain.Width() + 2), short(aPlain.Height() + 2)));
  EXPECT_TRUE(aDev.GetFontMetric().GetDescent() > 0);
  EXPECT_FALSE(aDev.GetFontMetric().IsDeviceFont());
  aDev.ChangeFont(Font("Courier", Size(0, 16)));
  // Fixed pitch: n times the width of 'A', whatever the characters.
  short n5 = aDev.GetTextSize(String("AAAAA")).Width();
  ASSERT_GT(n5, 0);
  EXPECT_EQ(aDev.GetTextSize(String("i.W\x81m")).Width(), n5);
}

// Every character drawn alone at x positions: the reference for stretched and kerned text.
void DrawSingly(TestDevice& rDev, const String& rText, const LONG* pX) {
  for (USHORT i = 0; i < rText.Len(); ++i)
    rDev.DrawText(Point(short(pX[i]), 2), rText, i, 1);
}

TEST(TextSpacing, StretchedAndKernedTextPlaceEachCharacter) {
  Font aFont("Helvetica", Size(0, 16));
  aFont.ChangeTransparent(TRUE);
  TestDevice aDev(120, 24), aRef(120, 24);
  aDev.ChangeFont(aFont);
  aRef.ChangeFont(aFont);
  String aText("abc");
  LONG wa = aDev.GetTextSize(aText, 0, 1).Width(), wb = aDev.GetTextSize(aText, 1, 1).Width();
  LONG nNatural = aDev.GetTextSize(aText).Width();
  // Five more pixels: 2 into the first gap, 2 plus the remainder into the second.
  aDev.DrawStretchText(Point(0, 2), USHORT(nNatural + 5), aText);
  LONG aX[3] = {0, wa + 2, wa + 2 + wb + 3};
  DrawSingly(aRef, aText, aX);
  EXPECT_EQ(aDev.Rows(), aRef.Rows());
  EXPECT_EQ(aDev.GetStretchTextSize(aText, USHORT(nNatural + 5), 0, 3).Width(), nNatural + 5);
  EXPECT_EQ(aDev.GetStretchTextSize(aText, USHORT(nNatural + 5), 1, 1).Width(), wb);
  EXPECT_EQ(aDev.GetStretchTextSize(aText, USHORT(nNatural + 5), 0, 2).Width(), wa + 2 + wb);
  EXPECT_EQ(aDev.GetStretchTextSize(aText, USHORT(nNatural + 5), 2, 2).Width(), 0);
  // Narrower: the gaps give up pixels the same way.
  aDev.Clear();
  aRef.Clear();
  aDev.DrawStretchText(Point(0, 2), USHORT(nNatural - 3), aText);
  LONG aN[3] = {0, wa - 1, wa - 1 + wb - 2};
  DrawSingly(aRef, aText, aN);
  EXPECT_EQ(aDev.Rows(), aRef.Rows());
  // Kerned: offsets give each character's start.
  aDev.Clear();
  aRef.Clear();
  short aOffsets[2] = {20, 45};
  aDev.DrawKernText(Point(0, 2), aText, 0, 3, aOffsets);
  LONG aK[3] = {0, 20, 45};
  DrawSingly(aRef, aText, aK);
  EXPECT_EQ(aDev.Rows(), aRef.Rows());
  LONG wc = aDev.GetTextSize(aText, 2, 1).Width();
  EXPECT_EQ(aDev.GetKernTextSize(aText, 0, 3, aOffsets).Width(), 45 + wc + 1);
  // Without offsets it is plain text.
  aDev.Clear();
  aRef.Clear();
  aDev.DrawKernText(Point(0, 2), aText, 0, 3, nullptr);
  aRef.DrawText(Point(0, 2), aText);
  EXPECT_EQ(aDev.Rows(), aRef.Rows());
}

TEST(TextOutput, RangesEffectsAndColours) {
  TestDevice aDev(80, 24), aRef(80, 24);
  Font aFont("Helvetica", Size(0, 16));
  aFont.ChangeTransparent(TRUE);
  aDev.ChangeFont(aFont);
  aRef.ChangeFont(aFont);
  // Past the end nothing, to the end the rest.
  aDev.DrawText(Point(0, 0), String("abc"), 3, 5);
  EXPECT_EQ(aDev.Count(gfxtest::kWhite), 80 * 24);
  aDev.DrawText(Point(0, 0), String("abcde"), 2, 50);
  aRef.DrawText(Point(0, 0), String("cde"));
  EXPECT_EQ(aDev.Rows(), aRef.Rows());
  // The text colour; an underline adds a row of ink below the baseline.
  aDev.Clear();
  aFont.ChangeColor(Color(COL_LIGHTRED));
  aDev.ChangeFont(aFont);
  aDev.DrawText(Point(0, 0), String("ooo"));
  int nPlain = aDev.Count(0xFF0000);
  EXPECT_GT(nPlain, 0);
  EXPECT_EQ(aDev.Count(0), 0);
  aDev.Clear();
  aFont.ChangeUnderline(UNDERLINE_SINGLE);
  aDev.ChangeFont(aFont);
  aDev.DrawText(Point(0, 0), String("ooo"));
  EXPECT_GT(aDev.Count(0xFF0000), nPlain);
  // Values other than single draw no line.
  aDev.Clear();
  aFont.ChangeUnderline(FontUnderline(2));
  aDev.ChangeFont(aFont);
  aDev.DrawText(Point(0, 0), String("ooo"));
  EXPECT_EQ(aDev.Count(0xFF0000), nPlain);
  // A shadow: grey copies below right of the text.
  aDev.Clear();
  aFont.ChangeUnderline(UNDERLINE_NONE);
  aFont.ChangeShadow(TRUE);
  aDev.ChangeFont(aFont);
  aDev.DrawText(Point(0, 0), String("ooo"));
  EXPECT_GT(aDev.Count(0x808080), 0);
  EXPECT_EQ(aDev.Count(0xFF0000), nPlain);
  // Opaque text paints its fill colour behind; a transparent font stays so after a raster
  // operation change.
  aDev.Clear();
  Font aBlue("Helvetica", Size(0, 16));
  aBlue.ChangeFillColor(Color(COL_LIGHTBLUE));
  aDev.ChangeFont(aBlue);
  aDev.DrawText(Point(0, 0), String("ooo"));
  EXPECT_GT(aDev.Count(0x0000FF), 0);
  aDev.Clear();
  aBlue.ChangeTransparent(TRUE);
  aDev.ChangeFont(aBlue);
  aDev.DrawText(Point(0, 0), String("ooo"));
  aDev.ChangeRasterOp(ROP_OVERPAINT);
  aDev.DrawText(Point(0, 0), String("ooo"));
  EXPECT_EQ(aDev.Count(0x0000FF), 0);
}

std::vector<internal::MetaRecord> gRecorded;
std::vector<std::string> gTexts;
void Record(GDIMetaFile*, const internal::MetaRecord& r) {
  gRecorded.push_back(r);
  gTexts.push_back(r.mpString ? r.mpString->GetStr() : "");
}

TEST(TextRecording, TextCallsAreRecordedOnceWithTheirArguments) {
  TestDevice aDev(60, 20);
  gRecorded.clear();
  gTexts.clear();
  internal::MetaRecordHook pOld = internal::SetMetaRecordHook(Record);
  internal::DeviceAccess::MetaFile(aDev) = reinterpret_cast<GDIMetaFile*>(&aDev);
  aDev.ChangeFont(Font("Helv", Size(0, 13)));
  aDev.DrawText(Point(1, 2), String("abc"), 1, 9);
  aDev.DrawText(Point(1, 2), String("abc"), 3, 1);  // empty: nothing recorded
  aDev.DrawStretchText(Point(3, 4), 40, String("abc"));
  short aOffsets[2] = {5, 9};
  aDev.DrawKernText(Point(5, 6), String("xyz"), 0, 3, aOffsets);
  aDev.DrawKernText(Point(5, 6), String("xyz"), 0, 3, nullptr);  // drawn plainly, kerned recorded
  aDev.GetFontMetric(Font("Courier", Size(0, 13)));  // queries record nothing
  internal::DeviceAccess::MetaFile(aDev) = nullptr;
  internal::SetMetaRecordHook(pOld);
  using K = internal::MetaKind;
  std::vector<K> aKinds;
  for (const auto& r : gRecorded) aKinds.push_back(r.meKind);
  EXPECT_EQ(aKinds, (std::vector<K>{K::Font, K::Text, K::StretchText, K::KernText, K::KernText}));
  EXPECT_EQ(gRecorded[1].maPoint[0], Point(1, 2));
  EXPECT_EQ(gRecorded[1].mnIndex, 1);
  EXPECT_EQ(gRecorded[1].mnLength, 2);  // cut to the end
  EXPECT_EQ(gTexts[1], "abc");
  EXPECT_EQ(gRecorded[2].mnWidth, 40);
  EXPECT_EQ(gRecorded[3].mpOffsets, aOffsets);
  EXPECT_GT(aDev.Count(0), 0);  // and drawn
}

TEST(TextMetric, MetricOfTheMatchedFont) {
  TestDevice aDev(8, 8);
  FontMetric aNone;
  EXPECT_EQ(aNone.GetType(), 0);
  aDev.ChangeFont(Font("Helv", Size(0, 15)));
  FontMetric m = aDev.GetFontMetric();
  EXPECT_EQ(m.GetFont().GetName(), String("Helv"));
  EXPECT_EQ(m.GetType(), 1);
  EXPECT_EQ(m.GetFont().GetPitch(), PITCH_VARIABLE);
  EXPECT_EQ(m.GetFont().GetCharSet(), CHARSET_CP850);
  EXPECT_TRUE(m.ExistChar('A'));
  // Courier at 20 takes the 19-pixel image font (a height one off scores above the outline).
  FontMetric c19 = aDev.GetFontMetric(Font("Courier", Size(0, 20)));
  EXPECT_EQ(c19.GetType(), 1);
  EXPECT_EQ(c19.GetFont().GetPitch(), PITCH_FIXED);
  FontMetric o = aDev.GetFontMetric(Font("Helvetica", Size(0, 20)));
  EXPECT_EQ(o.GetType(), 3);
  EXPECT_EQ(o.GetFont().GetSize().Height(), 20);  // the em of an outline font
  EXPECT_EQ(aDev.GetFont(), Font("Helv", Size(0, 15)));  // the device's font is back
  Font aItalic("Times New Roman", Size(0, 20));
  aItalic.ChangeItalic(TRUE);
  FontMetric i = aDev.GetFontMetric(aItalic);
  EXPECT_TRUE(i.GetFont().IsItalic());
  EXPECT_GT(i.GetItalicBoxHeight(), 0);
  EXPECT_TRUE(m != o);
  FontMetric c = m;
  EXPECT_TRUE(c == m);
}

}  // namespace
