// ColorDialog: the models' integer arithmetic and the couplings against known values, the bar
// steps and presses, and the dialog driven through the test API: scroll bars, fields, bars,
// the wheel, OK and Cancel, the setting kept for the next dialog, the German texts and the
// dialog's look.
#include "dialogs/ColorImpl.h"
#include "dialogs_fixture.h"

namespace dlgtest {
namespace {

using internal::Hsb;

// The expected hues lie on a circle of 65520, not 65536: green at 21840 and blue at 43680 are one
// and two thirds of it. Yellow is 10922 past red, and magenta at 54598 is 10922 short of 65520.
// Greys, black included, have no hue, so hue and saturation are both expected as 0.
struct RgbCase {
  USHORT r, g, b;
  Hsb want;
};

TEST(ColorModel, RgbToHsbKnownColours) {
  const RgbCase aCases[] = {
      {0xFFFF, 0, 0, {0, 0xFFFF, 0xFFFF}},           {0xFFFF, 0xFFFF, 0, {10922, 0xFFFF, 0xFFFF}},
      {0, 0xFFFF, 0, {21840, 0xFFFF, 0xFFFF}},       {0, 0xFFFF, 0xFFFF, {32762, 0xFFFF, 0xFFFF}},
      {0, 0, 0xFFFF, {43680, 0xFFFF, 0xFFFF}},       {0xFFFF, 0, 0xFFFF, {54598, 0xFFFF, 0xFFFF}},
      {0x8000, 0x8000, 0x8000, {0, 0, 0x8000}},      {0, 0, 0, {0, 0, 0}},
      {0xFFFF, 0x8000, 0, {5461, 0xFFFF, 0xFFFF}},
  };
  for (const RgbCase& c : aCases) {
    Hsb a = internal::RgbToHsb(c.r, c.g, c.b);
    EXPECT_EQ(a.mnHue, c.want.mnHue) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(a.mnSat, c.want.mnSat) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(a.mnBright, c.want.mnBright) << c.r << "," << c.g << "," << c.b;
  }
}

// Full saturation and brightness: the pure sector values, 65500 being full (times
// 65535/65536 at full brightness), with the ramps wrapping at 16 bits.
TEST(ColorModel, HsbToRgbSectors) {
  // Most hues sit in pairs on either side of a sector edge, such as 10922 and 10923, where an
  // off-by-one would pick the wrong ramp. The full channel is 65500 * 65535 / 65536 = 65499. A
  // ramp can end above it: 10922 * 6 = 65532 scales to 65531.
  struct Case {
    USHORT h;
    USHORT r, g, b;
  };
  const Case aCases[] = {
      {0, 65499, 0, 0},          {10922, 65499, 65531, 0},  {10923, 65533, 65499, 0},
      {21845, 1, 65499, 0},      {21846, 0, 65499, 3},      {32767, 0, 65499, 65529},
      {32768, 0, 65534, 65499},  {43690, 0, 2, 65499},      {54612, 65527, 0, 65499},
      {54613, 65499, 0, 1},      {65519, 65499, 0, 101},
  };
  for (const Case& c : aCases) {
    Color a = internal::HsbToRgb(Hsb{c.h, 0xFFFF, 0xFFFF});
    EXPECT_EQ(a.GetRed(), c.r) << c.h;
    EXPECT_EQ(a.GetGreen(), c.g) << c.h;
    EXPECT_EQ(a.GetBlue(), c.b) << c.h;
  }
  // With saturation 0 the hue must not matter, and the brightness comes back unchanged in all
  // three channels, without the scaling to 65500.
  Color aGrey = internal::HsbToRgb(Hsb{12345, 0, 0x8000});
  EXPECT_EQ(aGrey.GetRed(), 0x8000);
  EXPECT_EQ(aGrey.GetGreen(), 0x8000);
  EXPECT_EQ(aGrey.GetBlue(), 0x8000);
}

TEST(ColorModel, RoundTripStaysWithinTheRounding) {
  int nWorst = 0;
  // The counters are ULONG because a USHORT could never exceed 0xFFFF: after the last step it
  // would wrap and the loop would not end. The steps give 16 reds, 8 greens and 6 blues, 768
  // colours in all.
  for (ULONG r = 0; r <= 0xFFFF; r += 0x1111)
    for (ULONG g = 0; g <= 0xFFFF; g += 0x2222)
      for (ULONG b = 0; b <= 0xFFFF; b += 0x3333) {
        Color a = internal::HsbToRgb(internal::RgbToHsb(USHORT(r), USHORT(g), USHORT(b)));
        // Both sides become int before the subtraction, so a result above the original gives a
        // small negative difference and not a huge unsigned one.
        for (auto [want, got] : {std::pair{r, a.GetRed()}, {g, a.GetGreen()}, {b, a.GetBlue()}})
          nWorst = std::max(nWorst, std::abs(int(want) - int(got)));
      }
  // The hue steps of 1/6 and the full value of 65500 lose a little under 1 %.
  EXPECT_LE(nWorst, 600);
}

TEST(ColorModel, CouplingsBothWays) {
  struct Case {
    USHORT v, scroll, field;
  };
  // A scroll bar spans 0 to 10000 and a field 0 to 1000, in tenths of a percent. Both round to
  // nearest: 0x7FFF * 10000 / 65535 is 4999.9 and becomes 5000, while a channel of 1 gives 0.15
  // and becomes 0.
  for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{0x7FFF, 5000, 500}, Case{0xFFFF, 10000, 1000}}) {
    EXPECT_EQ(internal::ChannelToScroll(c.v), c.scroll) << c.v;
    EXPECT_EQ(internal::ChannelToField(c.v), c.field) << c.v;
  }
  struct Back {
    long n;
    USHORT fromScroll, fromField;
  };
  // One table feeds both directions, so 10000 is the end of the scroll range but far past that of
  // the field, which must stop at 0xFFFF. Rounding is to nearest here too: field value 1 stands
  // for 65.5 and gives 66.
  for (const Back& c : {Back{0, 0, 0}, Back{1, 7, 66}, Back{500, 3277, 32768}, Back{1000, 6554, 0xFFFF},
                        Back{10000, 0xFFFF, 0xFFFF}}) {
    EXPECT_EQ(internal::ScrollToChannel(c.n), c.fromScroll) << c.n;
    EXPECT_EQ(internal::FieldToChannel(c.n), c.fromField) << c.n;
  }
  struct Hue {
    USHORT h, field;
  };
  // Hue fields count tenths of a degree, 3600 being the full circle. The way back is not an exact
  // inverse: 10922 shows as 600, but 600 * 65535 / 3600 = 10922.5 rounds up to 10923, so the two
  // tables differ in that row.
  for (const Hue& c : {Hue{0, 0}, Hue{182, 10}, Hue{10922, 600}, Hue{32768, 1800}, Hue{0xFFFF, 3600}})
    EXPECT_EQ(internal::HueToField(c.h), c.field) << c.h;
  for (const Hue& c : {Hue{0, 0}, Hue{182, 10}, Hue{10923, 600}, Hue{32768, 1800}, Hue{0xFFFF, 3600}})
    EXPECT_EQ(internal::FieldToHue(c.field), c.h) << c.field;
}

TEST(ColorModel, BarStepsAndPresses) {
  struct Step {
    USHORT n, i, want;
  };
  // A step shows the intensity at its middle, not at its left edge: step 8 of 16 is 17/32 of
  // 65535, which is 34815. Hence neither pure black nor full intensity appears among the steps.
  for (const Step& c : {Step{16, 0, 2048}, Step{16, 8, 34815}, Step{16, 15, 63487}, Step{64, 0, 512},
                        Step{64, 32, 33279}, Step{64, 63, 65023}})
    EXPECT_EQ(internal::BarStepIntensity(c.n, c.i), c.want) << c.n << "/" << c.i;
  // A width of 148 less a margin of 24 at each end leaves 100 for the steps, so step 8 of 16
  // starts at 24 + 50 = 74.
  EXPECT_EQ(internal::BarStepLeft(148, 16, 0), 24);
  EXPECT_EQ(internal::BarStepLeft(148, 16, 8), 74);
  struct Press {
    long x, width;
    BOOL taken;
    USHORT want;
  };
  // Presses in the margins count as the nearest end, so 23 gives 0 and 300 gives full. In between
  // the value is cut, not rounded: 50/100 of 65535 is 32767.5 and yields 32767. A width of 48 is
  // all margin and is refused.
  const Press aPresses[] = {{23, 148, TRUE, 0},       {24, 148, TRUE, 0},     {74, 148, TRUE, 32767},
                            {124, 148, TRUE, 0xFFFF}, {300, 148, TRUE, 0xFFFF},
                            // too narrow for an inner width: no value at all
                            {30, 48, FALSE, 0},       {10, 20, FALSE, 0}};
  for (const Press& c : aPresses) {
    USHORT v = 0;
    EXPECT_EQ(internal::BarPressValue(c.x, c.width, v), c.taken) << c.x << "/" << c.width;
    EXPECT_EQ(v, c.want) << c.x << "/" << c.width;
  }
}

TEST(ColorModel, WheelPressGivesHueByAngleAndClipsOutsideTheDisc) {
  struct Case {
    long dx, dy;
    USHORT hue, sat;
  };
  // Offsets are from the centre with dy counted upwards, and the radius is 50. A quarter turn is
  // 65520 / 4 = 16380. Saturation is distance over radius, so 25 gives 32767. The centre itself
  // has no angle and yields hue 0.
  const Case aCases[] = {{50, 0, 0, 0xFFFF},        {0, 50, 16380, 0xFFFF}, {-25, 0, 32760, 32767},
                         {0, -50, 49140, 0xFFFF},   {0, 0, 0, 0},
                         {500, 0, 0, 0xFFFF}};  // far outside: full saturation, not past it
  for (const Case& c : aCases) {
    // Starting from 1 shows that an expected 0 was really written by the call.
    USHORT h = 1, s = 1;
    internal::WheelPress(c.dx, c.dy, 50, h, s);
    EXPECT_EQ(h, c.hue) << c.dx << "," << c.dy;
    EXPECT_EQ(s, c.sat) << c.dx << "," << c.dy;
  }
}

class ColorDialogTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    // The setting outlives a dialog and is shared by them all, so a test that ends with OK would
    // otherwise decide the model and bar steps of the next one. 0 means RGB with coarse bars.
    internal::ColorDlgSetting() = 0;
  }
  void TearDown() override {
    // Undoes the language a test may have chosen, so that the next one starts with the default
    // texts and number format.
    GetpApp()->ChangeAppInternational(International());
    DialogsTest::TearDown();
  }
  static ImplColorDlg& Impl(ColorDialog& r) { return ColorDialogAccess::Impl(r); }
  // The pel shown at a point of a window's output area.
  ULONG PelAt(const Window& rWin, short x, short y) const {
    POINTL p = ScreenPoint(rWin, x, y);
    return PmTestQueryPel(p.x, p.y);
  }
  // Packs the high bytes as red, green, blue, to compare with PelAt: 0x9000, 0x4000, 0xC000
  // becomes 0x9040C0. Colours that differ only in their low bytes compare equal.
  static ULONG Pel(const Color& c) {
    return (ULONG(c.GetRed() >> 8) << 16) | (ULONG(c.GetGreen() >> 8) << 8) | (c.GetBlue() >> 8);
  }
  void Drag(const Window& rWin, short x0, short y, short x1) {
    POINTL a = ScreenPoint(rWin, x0, y), b = ScreenPoint(rWin, x1, y);
    PmTestMouseMove(a.x, a.y);
    PmTestMouseDown(1);
    // The press has to be handled before the pointer moves on, so that the window is already
    // tracking when the move arrives.
    Run();
    PmTestMouseMove(b.x, b.y);
    Run();
    PmTestMouseUp(1);
    Run();
  }
  static std::string FieldText(MetricField& r) { return r.GetText().GetStr(); }
};

TEST_F(ColorDialogTest, ScrollFieldBarAndWheelMoveTheEditedColourAndOKTakesIt) {
  GetpApp()->ChangeAppInternational(International(LANGUAGE_GERMAN, COUNTRY_GERMANY));
  ColorDialog aDlg(nullptr);
  aDlg.ChangeColor(Color(0, 0, 0xFFFF));
  ImplColorDlg& r = Impl(aDlg);
  ModalScript aScript;
  // Execute does not return until the dialog ends, so the steps are queued beforehand and run
  // while it is open. The last one must close the dialog.
  aScript.Then([&] {
    ScrollBar& rRed = *r.maChannel[0].mpScroll;
    Size s = rRed.GetOutputSizePixel();
    // The thumb, at the left end, dragged to the middle.
    Drag(rRed, short(s.Height() + 3), short(s.Height() / 2), short(s.Width() / 2 + s.Height()));
    USHORT nRed = aDlg.GetEditColor().GetRed();
    // Where the thumb lands depends on the bar's size, so only a lower bound is fixed; the
    // position and the field are then checked against the colour actually reached.
    EXPECT_GT(nRed, 0x4000);
    EXPECT_EQ(internal::ChannelToScroll(nRed), USHORT(rRed.GetThumbPos()));
    EXPECT_EQ(r.maChannel[0].mpField->GetValue(), internal::ChannelToField(nRed));
    // 50,0 % green, typed in German.
    MetricField& rGreen = *r.maChannel[1].mpField;
    ClickAt(rGreen, 4, 4);
    // The selection covers the whole text, so typing replaces the old value instead of adding to
    // it.
    rGreen.ChangeSelection(Selection(0, 100));
    PmTestType("50,0");
    Run();
    EXPECT_EQ(FieldText(rGreen), "50,0");
    EXPECT_EQ(aDlg.GetEditColor().GetGreen(), 32768);
    EXPECT_EQ(r.maChannel[1].mpScroll->GetThumbPos(), 5000);
    // The mixing bars show the edited colour: the blue one from no blue to full blue.
    ImplColorBar& rMix = *r.maChannel[2].mpMix;
    Color aLeft(nRed, 32768, 0), aRight(nRed, 32768, 0xFFFF);
    EXPECT_EQ(PelAt(rMix, 2, 3), Pel(aLeft));
    EXPECT_EQ(PelAt(rMix, short(rMix.GetOutputSizePixel().Width() - 2), 3), Pel(aRight));
    // A press in the red channel bar's middle.
    ImplColorBar& rBar = *r.maChannel[0].mpBar;
    long nW = rBar.GetOutputSizePixel().Width();
    // The point is a quarter of the way along the inner width, so red should come out near 0x4000.
    // The tolerance allows for whole pels.
    ClickAt(rBar, short(internal::kBarMargin + (nW - 2 * internal::kBarMargin) / 4), 2);
    EXPECT_NEAR(aDlg.GetEditColor().GetRed(), 0x4000, 0x300);
    EXPECT_EQ(r.maChannel[0].mpScroll->GetThumbPos(), internal::ChannelToScroll(aDlg.GetEditColor().GetRed()));
  });
  aScript.Then([&] {
    ClickAt(*r.mpHSB, 5, 5);
    ASSERT_EQ(aDlg.GetModel(), COLORMODEL_HSB);
    // The wheel is fetched only after the switch to HSB. From here channel 0 is the hue and
    // channel 1 the saturation.
    ImplColorWheel& rWheel = *r.mpWheel;
    Point c = rWheel.GetCenter();
    // Straight up from the centre, half way out: 90 degrees, half saturation.
    ClickAt(rWheel, c.X(), short(c.Y() - rWheel.GetRadius() / 2));
    // Straight up is hue 16380, which the field shows as 900 exactly. The saturation has some
    // slack because half the radius is cut to whole pels.
    EXPECT_EQ(r.maChannel[0].mpField->GetValue(), 900);
    EXPECT_NEAR(r.maChannel[1].mpField->GetValue(), 500, 12);
    EXPECT_EQ(FieldText(*r.maChannel[0].mpField), "90,0\xF8");
    Hsb a = r.maHsb;
    Color aWant = internal::HsbToRgb(a);
    EXPECT_EQ(aDlg.GetEditColor().GetRed(), aWant.GetRed());
    EXPECT_EQ(aDlg.GetEditColor().GetGreen(), aWant.GetGreen());
    qxtest::ClickControl(Active(), WC_BUTTON, "OK");
  });
  EXPECT_EQ(aDlg.Execute(), 1);
  // Guards against a dialog that closed early and left the second step, with its checks, unrun.
  EXPECT_EQ(aScript.Ran(), 2u);
  EXPECT_TRUE(aDlg.GetColor() == aDlg.GetEditColor());
  EXPECT_NE(aDlg.GetColor().GetBlue(), 0xFFFF);
  // The next dialog opens in HSB.
  ColorDialog aNext(nullptr);
  EXPECT_EQ(aNext.GetModel(), COLORMODEL_HSB);
  EXPECT_TRUE(ColorDialogAccess::Impl(aNext).mpWheel != nullptr);
}

TEST_F(ColorDialogTest, CancelAndTheOldColourLeaveTheColour) {
  ColorDialog aDlg(nullptr);
  aDlg.ChangeColor(Color(COL_RED));
  ImplColorDlg& r = Impl(aDlg);
  ModalScript aScript;
  aScript.Then([&] {
    ClickAt(*r.mpSwatch, 2, 2);  // black
    EXPECT_EQ(aDlg.GetEditColor().GetRed(), 0);
    ClickAt(*r.mpOld, 5, 5);  // back to the old colour
    EXPECT_EQ(aDlg.GetEditColor().GetRed(), Color(COL_RED).GetRed());
    // Makes the edited colour differ from the old one again, so that Cancel has a change to
    // discard.
    ClickAt(*r.mpSwatch, 2, 2);
    qxtest::ClickControl(Active(), WC_BUTTON, "Cancel");
  });
  EXPECT_EQ(aDlg.Execute(), 0);
  EXPECT_EQ(aDlg.GetColor().GetRed(), Color(COL_RED).GetRed());
  EXPECT_EQ(aDlg.GetColor().GetGreen(), Color(COL_RED).GetGreen());
}

TEST_F(ColorDialogTest, FineSwitchesEveryBarAndIsKeptWithTheModel) {
  ColorDialog aDlg(nullptr);
  ImplColorDlg& r = Impl(aDlg);
  ModalScript aScript;
  aScript.Then([&] {
    ImplColorBar& rBar = *r.maChannel[0].mpBar;
    long nW = rBar.GetOutputSizePixel().Width(), nInner = nW - 2 * internal::kBarMargin;
    // Coarse: the second sixteenth is one colour; fine: it holds four steps.
    short x = short(internal::BarStepLeft(nW, 64, 5));
    EXPECT_EQ(PelAt(rBar, x, 2), PelAt(rBar, short(internal::BarStepLeft(nW, 16, 1)), 2));
    ClickAt(*r.mpFine, 3, 3);
    EXPECT_TRUE(aDlg.IsFine());
    EXPECT_EQ(PelAt(rBar, x, 2), Pel(Color(internal::BarStepIntensity(64, 5), 0, 0)));
    // With fewer pels than steps, some fine steps would have no pel of their own and the
    // comparison above would mean little.
    EXPECT_GT(nInner, 64);
    qxtest::ClickControl(Active(), WC_BUTTON, "OK");
  });
  EXPECT_EQ(aDlg.Execute(), 1);
  // One value holds both choices: the model in the low four bits and the fine flag beside it.
  EXPECT_EQ(internal::ColorDlgSetting(), internal::kColorDlgFine | COLORMODEL_RGB);
  ColorDialog aNext(nullptr);
  EXPECT_TRUE(aNext.IsFine());
  EXPECT_EQ(aNext.GetModel(), COLORMODEL_RGB);
}

TEST_F(ColorDialogTest, GermanByTheLanguage) {
  struct Case {
    LanguageType eLang;
    const char* pTitle;
  };
  for (const Case& c : {Case{LANGUAGE_GERMAN, "Farbe einstellen"}, Case{LANGUAGE_GERMAN_SWISS, "Farbe einstellen"},
                        Case{LANGUAGE_GERMAN_LUXEMBOURG, "Farbe einstellen"}, Case{LANGUAGE_ENGLISH_US, "Choose Color"},
                        Case{LANGUAGE_FRENCH, "Choose Color"}}) {
    // The language is set before the dialog is constructed, and the texts are read without running
    // it. Swiss and Luxembourg German count as German; French falls back to English.
    GetpApp()->ChangeAppInternational(International(c.eLang));
    ColorDialog aDlg(nullptr);
    EXPECT_EQ(std::string(aDlg.GetText().GetStr()), c.pTitle) << c.eLang;
    bool bGerman = std::string(c.pTitle) == "Farbe einstellen";
    // The byte 0x81 is the u umlaut in code pages 437 and 850. The escape ends there because n is
    // no hexadecimal digit.
    EXPECT_EQ(std::string(Impl(aDlg).maChannel[1].mpLabel->GetText().GetStr()), bGerman ? "Gr\x81n" : "Green");
    EXPECT_EQ(std::string(Impl(aDlg).mpFine->GetText().GetStr()), bGerman ? "~Fein" : "~Fine");
  }
}

// The dialog's look in both models, fine off and on, in English and German.
TEST_F(ColorDialogTest, LooksLikeItsReferences) {
  for (BOOL bGerman : {FALSE, TRUE})
    for (BYTE nSetting : {BYTE(0), BYTE(internal::kColorDlgFine), BYTE(1), BYTE(1 | internal::kColorDlgFine)}) {
      GetpApp()->ChangeAppInternational(bGerman ? International(LANGUAGE_GERMAN, COUNTRY_GERMANY) : International());
      // Must come before the constructor, which takes model and fineness from it. Each of the
      // eight passes has its own reference, such as color-hsb-fine-de.
      internal::ColorDlgSetting() = nSetting;
      ColorDialog aDlg(nullptr);
      aDlg.ChangeColor(Color(0x9000, 0x4000, 0xC000));
      std::string aName = std::string("color-") + ((nSetting & 0x0F) ? "hsb" : "rgb") +
                          ((nSetting & internal::kColorDlgFine) ? "-fine" : "") + (bGerman ? "-de" : "-en");
      ModalScript aScript;
      aScript.Then([&] {
        // Lets pending painting finish before the picture is compared.
        Run();
        wintest::CheckReference(aDlg.GethFrameWnd(), aName, "dialogs");
        aDlg.EndDialog(0);
      });
      aDlg.Execute();
    }
}

TEST_F(ColorDialogTest, FromItsRecord) {
  ColorDialog aDlg(nullptr, ResId(20));
  EXPECT_EQ(std::string(aDlg.GetText().GetStr()), "Choose Color");
  // Title and help number come from the resource record, while the empty error list shows that it
  // was read without complaint.
  EXPECT_EQ(aDlg.GetHelpId(), 42u);
  EXPECT_TRUE(Impl(aDlg).mpOK != nullptr);
  EXPECT_TRUE(maApp.maErrors.empty());
}

}  // namespace
}  // namespace dlgtest
