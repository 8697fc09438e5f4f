// Font values and font mapping on the platform's fixed font set: requests against the
// chosen face, match number, character box, simulations and code page; the shared cache of
// instances; enumeration of the device's fonts.
#include <cstring>

#include "device_fixture.h"
#include "graphics/FontImpl.h"

using gfxtest::TestDevice;
using internal::DeviceAccess;

namespace {

TEST(FontValue, CopyOnWriteAndEquality) {
  Font a("Helv", Size(0, 13));
  Font b = a;
  EXPECT_TRUE(a == b);
  EXPECT_EQ(b.ChangeWeight(WEIGHT_BOLD), WEIGHT_DONTKNOW);
  EXPECT_EQ(a.GetWeight(), WEIGHT_DONTKNOW);  // the change made b's record private
  EXPECT_TRUE(a != b);
  b.ChangeWeight(WEIGHT_DONTKNOW);
  EXPECT_TRUE(a == b);  // equal fields, different records
  b.ChangeFillColor(Color(COL_LIGHTRED));
  EXPECT_TRUE(a != b);
  Font d;
  EXPECT_EQ(d.GetColor(), Color(COL_BLACK));
  EXPECT_EQ(d.GetFillColor(), Color(COL_WHITE));
  EXPECT_EQ(d.GetAlign(), ALIGN_TOP);
  EXPECT_EQ(d.GetSize(), Size(0, 0));
  EXPECT_TRUE(d == Font());
}

struct Request {
  const char* mpName;
  short mnHeight;
  FontFamily meFamily;
  FontPitch mePitch;
  FontWeight meWeight;
  BOOL mbItalic;
  CharSet meCharSet;
  short mnLineOrientation;
};
struct Chosen {
  const char* mpFace;
  LONG mnMatch;
  USHORT mnBox;
  USHORT mnSelection;
  USHORT mnFontUse;
  USHORT mnCodePage;
};

TEST(FontMapping, RequestsChooseFaceSizeAndAttributes) {
  const FontFamily DK = FAMILY_DONTKNOW;
  const FontPitch PD = PITCH_DONTKNOW;
  const FontWeight WD = WEIGHT_DONTKNOW, WB = WEIGHT_BOLD;
  const CharSet CD = CHARSET_DONTKNOW;
  const USHORT OUT = FATTR_FONTUSE_OUTLINE;
  const struct {
    Request r;
    Chosen c;
  } kCases[] = {
      // Image fonts: the nearest height wins, the lower one on equal distance.
      {{"Helv", 13, DK, PD, WD, FALSE, CD, 0}, {"Helv", 24, 13, 0, 0, 850}},
      {{"Helv", 14, DK, PD, WD, FALSE, CD, 0}, {"Helv", 24, 14, 0, 0, 850}},
      {{"Helv", 17, DK, PD, WD, FALSE, CD, 0}, {"Helv", 25, 17, 0, 0, 850}},
      {{"Helv", 21, DK, PD, WD, FALSE, CD, 0}, {"Helv", 27, 21, 0, 0, 850}},
      // Outline faces by weight and slant; the real face needs no simulation.
      {{"Helvetica", 20, DK, PD, WB, FALSE, CD, 0}, {"Helvetica Bold", 4, 20, 0, OUT, 850}},
      {{"Helvetica", 20, DK, PD, WB, TRUE, CD, 0}, {"Helvetica Bold Italic", 6, 20, 0, OUT, 850}},
      {{"Times New Roman", 30, DK, PD, WD, TRUE, CD, 0},
       {"Times New Roman Italic", 9, 30, 0, OUT, 850}},
      {{"Times New Roman", 14, DK, PD, WD, FALSE, CD, 0}, {"Times New Roman", 7, 14, 0, OUT, 850}},
      // A face without bold: the image font of the height, bold simulated.
      {{"System Proportional", 15, DK, PD, WB, FALSE, CD, 0},
       {"System Proportional", 16, 15, FATTR_SEL_BOLD, 0, 850}},
      // Generic names; without an entry the code page stays 0 (the process code page).
      {{"", 15, FAMILY_SYSTEM, PITCH_FIXED, WD, FALSE, CD, 0}, {"System Monospaced", 18, 15, 0, 0, 850}},
      {{"", 20, FAMILY_SANSSERIF, PD, WD, FALSE, CD, 0}, {"Helvetica", 3, 20, 0, OUT, 850}},
      {{"Arial Narrow", 20, DK, PD, WD, FALSE, CD, 0}, {"Helvetica", 0, 20, 0, 0, 0}},
      {{"Garamond", 20, DK, PD, WD, FALSE, CD, 0}, {"Times New Roman", 0, 20, 0, 0, 0}},
      {{"Garamond", 20, DK, PD, WD, TRUE, CD, 0}, {"Times New Roman Italic", 0, 20, 0, 0, 0}},
      {{"Garamond", 20, DK, PITCH_FIXED, WD, FALSE, CD, 0}, {"Courier", 0, 20, 0, 0, 0}},
      {{"", 20, FAMILY_SCRIPT, PD, WD, FALSE, CD, 0}, {"Times New Roman", 0, 20, 0, 0, 0}},
      // A face name that is no family: the outline entry of that face.
      {{"Helvetica Bold", 20, DK, PD, WB, FALSE, CD, 0}, {"Helvetica Bold", 4, 20, 0, OUT, 850}},
      // Character sets: the symbol set whatever the font, the system one by name.
      {{"Helvetica", 20, DK, PD, WD, FALSE, CHARSET_SYMBOL, 0}, {"Helvetica", 3, 20, 0, OUT, 65400}},
      {{"Helvetica", 20, DK, PD, WD, FALSE, CHARSET_CP437, 0}, {"Helvetica", 3, 20, 0, OUT, 437}},
      // No height: 10 points at the device's 96 pixels per inch.
      {{"Helvetica", 0, DK, PD, WD, FALSE, CD, 0}, {"Helvetica", 3, 13, 0, OUT, 850}},
      // A rotated line makes the font transformable.
      {{"Helvetica", 20, DK, PD, WD, FALSE, CD, 900},
       {"Helvetica", 3, 20, 0, OUT | FATTR_FONTUSE_TRANSFORMABLE, 850}},
  };
  TestDevice aDev(4, 4);
  for (const auto& k : kCases) {
    Font aFont(String(k.r.mpName), Size(0, k.r.mnHeight));
    aFont.ChangeFamily(k.r.meFamily);
    aFont.ChangePitch(k.r.mePitch);
    aFont.ChangeWeight(k.r.meWeight);
    aFont.ChangeItalic(k.r.mbItalic);
    aFont.ChangeCharSet(k.r.meCharSet);
    aFont.ChangeLineOrientation(k.r.mnLineOrientation);
    aDev.ChangeFont(aFont);
    aDev.GetTextSize(String("x"));  // matches
    const internal::FontInstance* p = DeviceAccess::FontInst(aDev);
    ASSERT_NE(p, nullptr) << k.r.mpName;
    const FATTRS& fa = p->maFAttrs;
    SCOPED_TRACE(std::string(k.r.mpName) + " " + std::to_string(k.r.mnHeight));
    EXPECT_STREQ(fa.szFacename, k.c.mpFace);
    EXPECT_EQ(fa.lMatch, k.c.mnMatch);
    EXPECT_EQ(p->mnBoxHeight, k.c.mnBox);
    EXPECT_EQ(p->mnBoxWidth, k.c.mnBox);
    EXPECT_EQ(fa.fsSelection, k.c.mnSelection);
    EXPECT_EQ(fa.fsFontUse, k.c.mnFontUse);
    EXPECT_EQ(fa.usCodePage, k.c.mnCodePage);
    EXPECT_EQ(fa.usRecordLength, 56);
    EXPECT_EQ(fa.lMaxBaselineExt, k.r.mnHeight);
    if (k.r.mnLineOrientation) {
      EXPECT_EQ(p->mnAngleX, 0);  // 90 degrees
      EXPECT_EQ(p->mnAngleY, 1000);
    }
  }
}

TEST(FontMapping, ScoresOfImageEntriesByHeight) {
  internal::DevFontEntry e12, e14;
  e12.maFamily = e14.maFamily = String("Helv");
  e12.mnHeight = 12;
  e14.mnHeight = 14;
  internal::FontInstance r;
  r.mnHeight = 13;
  // 1 + 25 (upright) + 30 (normal), then 10 + 1 for the lower, 10 for the taller one.
  EXPECT_EQ(internal::ScoreFontEntry(e12, r, FALSE, FALSE), 67);
  EXPECT_EQ(internal::ScoreFontEntry(e14, r, FALSE, FALSE), 66);
  // A printer's own font is worth 100 more; a penalty is taken off.
  e12.mbDevice = TRUE;
  EXPECT_EQ(internal::ScoreFontEntry(e12, r, TRUE, FALSE), 167);
  e12.mnPenalty = 3;
  EXPECT_EQ(internal::ScoreFontEntry(e12, r, TRUE, FALSE), 164);
}

TEST(FontMapping, InstancesAreSharedAndFifteenIdleAreKept) {
  TestDevice a(4, 4), b(4, 4);
  a.ChangeFont(Font("Tms Rmn", Size(0, 19)));
  b.ChangeFont(Font("Tms Rmn", Size(0, 19)));
  a.GetTextSize(String("x"));
  b.GetTextSize(String("x"));
  const internal::FontInstance* p = DeviceAccess::FontInst(a);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p, DeviceAccess::FontInst(b));
  EXPECT_EQ(p->mnUseCount, 2);
  QXFontTable* pTable = internal::ScreenFontTable();
  for (short h = 40; h < 60; ++h) {  // twenty instances in turn, each released by the next
    a.ChangeFont(Font("Helvetica", Size(0, h)));
    a.GetTextSize(String("x"));
  }
  EXPECT_EQ(pTable->mnIdle, 15);
  size_t nIdle = 0;
  for (const internal::FontInstance* q : pTable->maCache) nIdle += q->mnUseCount == 0;
  EXPECT_EQ(nIdle, 15u);
}

TEST(FontEnumeration, FamiliesAndSizesOfTheDevice) {
  TestDevice aDev(4, 4);
  const char* const kFamilies[] = {"Courier",           "Helv",
                                   "Helvetica",         "Symbol Set",
                                   "System Monospaced", "System Proportional",
                                   "System VIO",        "Times New Roman",
                                   "Tms Rmn"};
  ASSERT_EQ(aDev.GetDevFontCount(), 9);
  for (USHORT i = 0; i < 9; ++i) EXPECT_EQ(aDev.GetDevFont(i).GetName(), String(kFamilies[i]));
  EXPECT_EQ(aDev.GetDevFont(0).GetPitch(), PITCH_FIXED);
  EXPECT_EQ(aDev.GetDevFont(2).GetPitch(), PITCH_VARIABLE);
  EXPECT_EQ(aDev.GetDevFont(3).GetCharSet(), CHARSET_SYMBOL);
  EXPECT_EQ(aDev.GetDevFont(9), Font());
  Font aHelv("Helv", Size(0, 0));
  ASSERT_EQ(aDev.GetDevFontSizeCount(aHelv), 6);
  EXPECT_EQ(aDev.GetDevFontSize(aHelv, 0), Size(0, 13));
  EXPECT_EQ(aDev.GetDevFontSize(aHelv, 5), Size(0, 38));
  EXPECT_EQ(aDev.GetDevFontSize(aHelv, 6), Size(0, 0));
  // The outline entries count once as 0, beside the image sizes.
  Font aCourier("Courier", Size(0, 0));
  ASSERT_EQ(aDev.GetDevFontSizeCount(aCourier), 4);
  EXPECT_EQ(aDev.GetDevFontSize(aCourier, 0), Size(0, 0));
  EXPECT_EQ(aDev.GetDevFontSize(aCourier, 1), Size(0, 13));
  // Sizes in the device's logical units.
  aDev.ChangeMapMode(MapMode(MAP_PIXEL, Point(), Fraction(1, 1), Fraction(1, 2)));
  EXPECT_EQ(aDev.GetDevFontSize(aHelv, 5), Size(0, 76));
}

}  // namespace
