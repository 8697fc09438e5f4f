// Numeric, metric and currency fields: the parsers and the unit conversions as tables, and
// the fields driven by the test API (typing, leaving, stepping, the strict key filter, the
// custom unit, a change of locale, records).
#include <algorithm>
#include <climits>

#include "controls_fixture.h"

namespace ctltest {
namespace {

using Names = std::vector<std::string>;

International US() { return International(LANGUAGE_ENGLISH_US, COUNTRY_USA); }
International DE() { return International(LANGUAGE_GERMAN, COUNTRY_GERMANY); }
International CH() { return International(LANGUAGE_GERMAN_SWISS, COUNTRY_SWITZERLAND); }

// A metric formatter without a field.
class Metric : public MetFmt {
 public:
  void CustomConvert() override {}
};

struct ParseCase {
  const char* mpText;
  BOOL mbValid;
  long mnValue;
};

template <class F>
void CheckParses(F& rFmt, std::initializer_list<ParseCase> aCases, const char* pWhat) {
  for (const ParseCase& c : aCases) {
    long n = 12345;
    BOOL bValid = rFmt.ImplParse(String(c.mpText), n);
    EXPECT_EQ(bValid, c.mbValid) << pWhat << ": " << c.mpText;
    if (c.mbValid) {
      EXPECT_EQ(n, c.mnValue) << pWhat << ": " << c.mpText;
    }
  }
}

TEST(NumberParsing, Tables) {
  NumFmt aTwo;
  aTwo.ChangeInternational(DE());
  aTwo.ChangeDecimalDigits(2);
  aTwo.ChangeMin(-1000000);
  aTwo.ChangeMax(1000000);
  CheckParses(aTwo,
              {{"12,345", TRUE, 1235},
               {"12,344", TRUE, 1234},
               {"-0,005", TRUE, -1},
               {"  1.234,5  ", TRUE, 123450},
               {"-", FALSE, 0},
               {"", FALSE, 0},
               {"   ", FALSE, 0},
               {",", FALSE, 0},
               {"abc", FALSE, 0},
               {"9999999", TRUE, 1000000},
               {"-9999999", TRUE, -1000000}},
              "2 digits, ','");
  NumFmt aOne;
  aOne.ChangeInternational(US());
  aOne.ChangeDecimalDigits(1);
  aOne.ChangeMax(1000);
  CheckParses(aOne,
              {{".5", TRUE, 5}, {"abc", FALSE, 0}, {"-", FALSE, 0}, {"1.25", TRUE, 13},
               {"-3", TRUE, 0}},  // clamped to the minimum 0
              "1 digit, '.'");
  // Mended: a number past 32 bits saturates before the clamp.
  NumFmt aMax;
  aMax.ChangeMax(1000);
  CheckParses(aMax, {{"99999999999", TRUE, 1000}, {"4294968296", TRUE, 1000}}, "max 1000");
  aMax.ChangeMin(INT32_MIN);
  aMax.ChangeMax(INT32_MAX);
  CheckParses(aMax, {{"-99999999999", TRUE, INT32_MIN}, {"2147483648", TRUE, INT32_MAX}},
              "the 32-bit range");
  // A text of 65534 digits, and the digits limited to 9.
  String aLong;
  for (int i = 0; i < 65534; ++i) aLong += '9';
  long n = 0;
  EXPECT_TRUE(aMax.ImplParse(aLong, n));
  EXPECT_EQ(n, INT32_MAX);
  EXPECT_EQ(aMax.ChangeDecimalDigits(65535), 0);
  EXPECT_EQ(aMax.GetDecimalDigits(), 9);
  // Crossed limits: below the minimum gives the minimum, above the maximum the maximum.
  NumFmt aCrossed;
  aCrossed.ChangeMin(10);
  aCrossed.ChangeMax(5);
  CheckParses(aCrossed, {{"1", TRUE, 10}, {"7", TRUE, 10}, {"20", TRUE, 5}}, "crossed");
}

TEST(NumberParsing, Currency) {
  International aIntl = US();
  aIntl.ChangeCurrNegativeFormat(3);  // "$n-"
  CurrFmt aFmt;
  aFmt.ChangeInternational(aIntl);
  aFmt.ChangeMin(-100000);
  aFmt.ChangeMax(100000);
  CheckParses(aFmt,
              {{"(12.00)", TRUE, -1200},
               {"12.00-", TRUE, -1200},
               {"-$12.00", TRUE, -1200},
               {"$12.00", TRUE, 1200},
               {"$-12", TRUE, -1200},
               {"(12.00", TRUE, 1200},
               {"$", FALSE, 0}},
              "en-US, trailing sign");
  aIntl.ChangeCurrNegativeFormat(1);  // without a trailing sign, one is not read
  aFmt.ChangeInternational(aIntl);
  CheckParses(aFmt, {{"12.00-", TRUE, 1200}}, "en-US, leading sign");
  EXPECT_EQ(aFmt.ImplFormat(-1234), String("-$12.34"));
}

TEST(NumberParsing, UnitsAndConversions) {
  Metric aMM;
  aMM.ChangeUnit(FUNIT_MM);
  aMM.ChangeMax(100000);
  CheckParses(aMM, {{"1 in", TRUE, 25}, {"3", TRUE, 3}, {"5 xy", TRUE, 5}, {"2cm", TRUE, 20},
                    {"1\"", TRUE, 25}, {"1'", TRUE, 305}, {"1 mile", TRUE, 1}},  // mm and mile do not convert
              "mm");
  Metric aInch;
  aInch.ChangeUnit(FUNIT_INCH);
  aInch.ChangeMax(100000);
  CheckParses(aInch, {{"3 ft", TRUE, 36}, {"3 FEET", TRUE, 36}, {"72 pt", TRUE, 1}}, "inch");
  // A unit word of 200 letters is no unit.
  String aWord("5 ");
  for (int i = 0; i < 200; ++i) aWord += 'x';
  CheckParses(aInch, {{aWord.GetStr(), TRUE, 5}}, "a long word");
  // Mended: the Swiss thousands separator between digits is not the foot.
  Metric aSwiss;
  aSwiss.ChangeInternational(CH());
  aSwiss.ChangeDecimalDigits(0);
  aSwiss.ChangeUnit(FUNIT_MM);
  aSwiss.ChangeMax(10000000);
  CheckParses(aSwiss, {{"1'234", TRUE, 1234}, {"1'234 mm", TRUE, 1234}, {"2'", TRUE, 610}},
              "de-CH");
  struct Conv {
    long nValue;
    FieldUnit eFrom, eTo;
    long nWant;
  } aConv[] = {
      {1000, FUNIT_MILE, FUNIT_KM, 1609},   {1, FUNIT_FOOT, FUNIT_INCH, 12},
      {12, FUNIT_INCH, FUNIT_FOOT, 1},      {1, FUNIT_INCH, FUNIT_MM, 25},
      {-1, FUNIT_INCH, FUNIT_MM, -25},      {1, FUNIT_MM, FUNIT_TWIP, 57},
      {1, FUNIT_POINT, FUNIT_TWIP, 20},     {1, FUNIT_PICA, FUNIT_POINT, 12},
      {5, FUNIT_M, FUNIT_TWIP, 5},          {5, FUNIT_MM, FUNIT_MILE, 5},
      {5, FUNIT_NONE, FUNIT_MM, 5},         {5, FUNIT_CUSTOM, FUNIT_MM, 5},
      {INT32_MAX, FUNIT_KM, FUNIT_FOOT, 0}, {INT32_MIN, FUNIT_M, FUNIT_MM, 0},
      {3, FUNIT_MM, FUNIT_MM, 3},
  };
  for (const Conv& c : aConv)
    EXPECT_EQ(MetFmt::ConvertValue(c.nValue, c.eFrom, c.eTo), c.nWant)
        << c.nValue << " " << int(c.eFrom) << "->" << int(c.eTo);
  // Every pair converts back and forth the same way.
  for (int a = FUNIT_MM; a <= FUNIT_MILE; ++a)
    for (int b = FUNIT_MM; b <= FUNIT_MILE; ++b) {
      BOOL bAB = MetFmt::ConvertValue(1000000, FieldUnit(a), FieldUnit(b)) != 1000000;
      BOOL bBA = MetFmt::ConvertValue(1000000, FieldUnit(b), FieldUnit(a)) != 1000000;
      EXPECT_EQ(bAB, bBA) << a << " " << b;
    }
}

TEST(NumberParsing, ScalingHelpers) {
  NumFmt aFmt;
  aFmt.ChangeDecimalDigits(1);
  EXPECT_EQ(aFmt.Denormalize(15), 2);
  EXPECT_EQ(aFmt.Denormalize(-15), -1);
  EXPECT_EQ(aFmt.Normalize(12), 120);
  EXPECT_EQ(aFmt.Normalize(INT32_MAX), INT32_MAX);  // saturated
  EXPECT_EQ(aFmt.ConvertToLong(Fraction(3, 2)), 15);
  EXPECT_EQ(aFmt.ConvertToLong(Fraction(3, -2)), -15);
  EXPECT_EQ(aFmt.ConvertToLong(Fraction(3, 0)), 0);
  Fraction f = aFmt.ConvertToFraction(25);
  EXPECT_EQ(f.GetNumerator() * 10, f.GetDenominator() * 25);
  aFmt.ChangeDecimalDigits(9);
  EXPECT_EQ(aFmt.Denormalize(INT32_MAX), 2);
}

// ==== fields ====

class NumericTest : public ControlTest {
 protected:
  void BeforeInit(QXDATA& r) override { ControlTest::BeforeInit(r); }
  void Leave() {
    mpOther->GrabFocus();
    Run();
  }
  void SetUp() override {
    ControlTest::SetUp();
    mpOther = new Edit(mpParent, WINSTYLE_BORDER);
    Put(*mpOther, 10, 250, 100, 24);
  }
  void TearDown() override {
    delete mpOther;
    ControlTest::TearDown();
  }
  Edit* mpOther = nullptr;
};

class Steps : public LinkHdl {
 public:
  long Up(void*) { return Note("up"); }
  long Down(void*) { return Note("down"); }
  long First(void*) { return Note("first"); }
  long Last(void*) { return Note("last"); }
  long Modify(void*) { return Note("modify"); }
  long Convert(MetricField* p) {
    maWords.push_back(p->GetCurUnitText().GetStr());
    if (p->GetCurUnitText() == String("dm")) p->SetValue(p->GetValue(FUNIT_NONE) * 10, FUNIT_NONE);
    return Note("convert");
  }
  std::vector<std::string> maNames, maWords;

 private:
  long Note(const char* p) {
    maNames.push_back(p);
    return 0;
  }
};

TEST_F(NumericTest, PlainFieldShowsZeroAndClampsUntilARangeIsSet) {
  for (WindowStyle nStyle : {WindowStyle(WINSTYLE_BORDER), WindowStyle(WINSTYLE_SPIN)}) {
    NumericField aField(mpParent, nStyle);
    Put(aField, 10, 10, 120, 24);
    EXPECT_EQ(aField.GetText(), String("0"));
    aField.SetValue(55);
    EXPECT_EQ(aField.GetValue(), 0);
    aField.ChangeMax(100);
    aField.SetValue(55);
    EXPECT_EQ(aField.GetText(), String("55"));
    EXPECT_EQ(aField.GetValue(), 55);
    EXPECT_FALSE(aField.IsValueModified());
  }
}

TEST_F(NumericTest, TypingThenLeavingReadsTheTextOrWritesTheLastValidValueBack) {
  NumericField aField(mpParent, WINSTYLE_SPIN | WINSTYLE_BORDER);
  aField.ChangeInternational(US());
  aField.ChangeDecimalDigits(2);
  aField.ChangeMax(10000000);
  aField.SetValue(150);
  Put(aField, 10, 10, 120, 24);
  EXPECT_EQ(aField.GetText(), String("1.50"));
  // Untouched: not rewritten on leaving.
  aField.GrabFocus();
  Run();
  aField.Window::SetText("1.5");  // the program's change is no modification
  Leave();
  EXPECT_EQ(aField.GetText(), String("1.5"));
  // Typed: read and written in the locale's form.
  aField.GrabFocus();
  Run();
  PmTestType("12345");
  Run();
  EXPECT_TRUE(aField.IsValueModified());
  Leave();
  EXPECT_EQ(aField.GetText(), String("12,345.00"));
  EXPECT_EQ(aField.GetValue(), 1234500);
  // Letters only: the last valid value comes back.
  aField.GrabFocus();
  Run();
  PmTestType("abc");
  Run();
  EXPECT_EQ(aField.GetValue(), 1234500);
  Leave();
  EXPECT_EQ(aField.GetText(), String("12,345.00"));
}

TEST_F(NumericTest, SteppingKeepsAWholeSelectionAndTheSavedValue) {
  NumericField aField(mpParent, WINSTYLE_SPIN);
  Steps aSteps;
  aField.ChangeMax(20);
  aField.ChangeMin(-5);
  aField.ChangeSpinSize(7);
  aField.ChangeFirst(-5);
  aField.ChangeLast(20);
  aField.SetValue(10);
  aField.ChangeUpHdl(LINK(&aSteps, Steps, Up));
  aField.ChangeDownHdl(LINK(&aSteps, Steps, Down));
  aField.ChangeFirstHdl(LINK(&aSteps, Steps, First));
  aField.ChangeLastHdl(LINK(&aSteps, Steps, Last));
  aField.ChangeModifyHdl(LINK(&aSteps, Steps, Modify));
  Put(aField, 10, 10, 120, 24);
  aField.GrabFocus();
  Run();
  EXPECT_EQ(aField.GetSelection(), Selection(0, 2));
  Key(VK_UP);
  EXPECT_EQ(aField.GetText(), String("17"));
  EXPECT_EQ(aField.GetSelection(), Selection(0, 2));
  EXPECT_TRUE(aField.IsValueModified());  // against 10, still
  Key(VK_UP);                             // at the maximum
  Key(VK_UP);
  EXPECT_EQ(aField.GetText(), String("20"));
  EXPECT_EQ(aSteps.maNames, (Names{"modify", "up", "modify", "up", "modify", "up"}));
  aSteps.maNames.clear();
  aField.ChangeSelection(Selection(1, 1));
  Key(VK_DOWN);
  EXPECT_EQ(aField.GetText(), String("13"));
  EXPECT_EQ(aField.GetSelection().Max() - aField.GetSelection().Min(), 0);
  Key(VK_PAGEDOWN);
  EXPECT_EQ(aField.GetText(), String("-5"));
  Key(VK_PAGEUP);
  EXPECT_EQ(aField.GetText(), String("20"));
  EXPECT_EQ(aSteps.maNames, (Names{"modify", "down", "modify", "first", "modify", "last"}));
  // The buttons step the same way.
  Key(VK_DOWN);
  ClickAt(aField, 112, 4);
  EXPECT_EQ(aField.GetText(), String("20"));
  ClickAt(aField, 112, 20);
  EXPECT_EQ(aField.GetText(), String("13"));
}

TEST_F(NumericTest, StrictKeyFilter) {
  NumericField aField(mpParent, WINSTYLE_BORDER);
  aField.ChangeInternational(DE());
  aField.ChangeMax(1000000);
  aField.ChangeMin(-1000000);
  Put(aField, 10, 10, 120, 24);
  aField.GrabFocus();
  Run();
  Key(VK_DELETE);
  PmTestType("a1.2,3-x ");
  Run();
  EXPECT_EQ(aField.GetText(), String("a1.2,3-x "));  // not strict: all taken
  aField.ChangeStrictFormat(TRUE);
  aField.Window::SetText("");
  struct KeyCase {
    USHORT nVKey;
    char cChar;
    BOOL bTaken;
  } aKeys[] = {{0, '7', TRUE},  {0, '-', TRUE},  {0, ',', TRUE}, {0, '.', TRUE},
               {0, 'a', FALSE}, {0, ' ', FALSE}, {0, '+', TRUE}, {0, 'e', FALSE}};
  for (const KeyCase& k : aKeys) {
    aField.Window::SetText("");
    Key(k.nVKey, k.cChar);
    EXPECT_EQ(aField.GetText().Len() == 1, k.bTaken) << k.cChar;
  }
  // Editing and cursor keys pass.
  aField.Window::SetText("12");
  aField.ChangeSelection(Selection(2, 2));
  Key(VK_BACKSPACE);
  Key(VK_LEFT);
  Key(0, '3');
  EXPECT_EQ(aField.GetText(), String("31"));
}

TEST_F(NumericTest, MetricFieldReadsUnitsAndCallsItsCustomConvert) {
  MetricField aField(mpParent, WINSTYLE_SPIN);
  aField.ChangeUnit(FUNIT_MM);
  aField.ChangeMax(100000);
  Put(aField, 10, 10, 120, 24);
  EXPECT_EQ(aField.GetText(), String("0mm"));
  aField.GrabFocus();
  Run();
  PmTestType("1 in");
  Run();
  Leave();
  EXPECT_EQ(aField.GetText(), String("25mm"));
  EXPECT_EQ(aField.GetValue(FUNIT_MM), 25);
  EXPECT_EQ(aField.GetValue(FUNIT_CM), 3);
  aField.SetValue(2, FUNIT_CM);
  EXPECT_EQ(aField.GetText(), String("20mm"));
  EXPECT_EQ(aField.ChangeMax(10, FUNIT_CM), 100000);
  EXPECT_EQ(aField.GetMax(FUNIT_MM), 100);
  aField.ChangeFirst(1, FUNIT_CM);
  EXPECT_EQ(aField.GetFirst(FUNIT_MM), 10);
  // A custom unit: the typed word goes to the handler, which may convert.
  Steps aSteps;
  aField.ChangeCustomConvertHdl(LINK(&aSteps, Steps, Convert));
  aField.ChangeUnit(FUNIT_CUSTOM);
  aField.ChangeCustomUnitText(" cm");
  aSteps.maWords.clear();
  aSteps.maNames.clear();
  aField.GrabFocus();
  Run();
  PmTestType("4 dm");
  Run();
  Leave();
  EXPECT_EQ(aSteps.maWords, (std::vector<std::string>{"dm"}));
  EXPECT_EQ(aField.GetText(), String("40 cm"));
  EXPECT_EQ(aField.GetCurUnitText(), String());
}

TEST_F(NumericTest, ChangingTheLocaleRewritesTheField) {
  CurrencyField aUS(mpParent, WINSTYLE_BORDER);
  aUS.ChangeInternational(US());
  aUS.ChangeMax(100000000);
  aUS.ChangeMin(-100000000);
  aUS.SetValue(-123456);
  Put(aUS, 10, 10, 150, 24);
  EXPECT_EQ(aUS.GetText(), String("($1,234.56)"));
  aUS.ChangeInternational(DE());
  EXPECT_EQ(aUS.GetText(), String("-1.234,56 EUR"));
  EXPECT_EQ(aUS.GetValue(), -123456);
  aUS.Window::SetText("abc");  // the last valid value is the rewritten one
  aUS.Reformat();
  EXPECT_EQ(aUS.GetText(), String("-1.234,56 EUR"));
  NumericField aNum(mpParent, WINSTYLE_BORDER);
  aNum.ChangeInternational(US());
  aNum.ChangeDecimalDigits(2);
  aNum.ChangeMax(1000000);
  aNum.SetValue(123456);
  EXPECT_EQ(aNum.GetText(), String("1,234.56"));
  International aDE = DE();
  aDE.ChangeNumDigits(2);
  aNum.ChangeInternational(aDE);
  EXPECT_EQ(aNum.GetText(), String("1.234,56"));
}

TEST_F(NumericTest, FieldsFromCompiledRecords) {
  NumericField aNum(mpParent, ResId(USHORT(320)));
  MetricField aMet(mpParent, ResId(USHORT(321)));
  CurrencyField aCurr(mpParent, ResId(USHORT(322)));
  Run();
  EXPECT_TRUE(maApp.maErrors.empty());
  EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0);
  EXPECT_TRUE(aNum.IsVisible());
  EXPECT_EQ(aNum.GetMin(), -50);
  EXPECT_EQ(aNum.GetMax(), 70000);
  EXPECT_TRUE(aNum.IsStrictFormat());
  EXPECT_EQ(aNum.GetDecimalDigits(), 1);
  EXPECT_EQ(aNum.GetValue(), 70000);  // 99999 clamped
  EXPECT_EQ(aNum.GetText(), String("7,000.0"));
  EXPECT_EQ(aNum.GetFirst(), -50);
  EXPECT_EQ(aNum.GetLast(), 100);
  EXPECT_EQ(aNum.GetSpinSize(), 5);
  EXPECT_FALSE(aMet.IsVisible());
  EXPECT_EQ(aMet.GetUnit(), FUNIT_CUSTOM);
  EXPECT_EQ(aMet.GetCustomUnitText(), String(" px"));
  EXPECT_EQ(aMet.GetText(), String("3 px"));  // the record's text read, its custom unit met
  // The embedded locale: German amounts.
  EXPECT_EQ(aCurr.GetInternational().GetNumDecimalSep(), ',');
  EXPECT_EQ(aCurr.GetDecimalDigits(), 2);
  EXPECT_EQ(aCurr.GetText(), String("3,50 EUR"));
  // Broken: digits asked for past 9 are 9; a record cut short is the resource error.
  NumericField aMany(mpParent, ResId(USHORT(323)));
  Run();
  EXPECT_EQ(aMany.GetDecimalDigits(), 9);
  EXPECT_TRUE(maApp.maErrors.empty());
  // Crossed limits are taken as given: a value below the minimum becomes the minimum.
  NumericField aCrossed(mpParent, ResId(USHORT(326)));
  Run();
  EXPECT_EQ(aCrossed.GetMin(), 10);
  EXPECT_EQ(aCrossed.GetMax(), 5);
  EXPECT_EQ(aCrossed.GetValue(), 10);
  for (USHORT nId : {324, 325}) {
    NumericField aCut(mpParent, ResId(nId));
    Run();
    EXPECT_EQ(maApp.maErrors, std::vector<short>{0x100}) << nId;
    EXPECT_FALSE(aCut.IsVisible()) << nId;
    EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0) << nId;
    maApp.maErrors.clear();
  }
}

// ==== boxes ====

TEST_F(NumericTest, BoxesRewriteTheirEntriesWhenTheLocaleChanges) {
  for (WindowStyle nStyle : {WindowStyle(WINSTYLE_DROPDOWN), WindowStyle(WINSTYLE_DROPDOWN | WINSTYLE_SORT)}) {
    NumericBox aBox(mpParent, nStyle);
    aBox.ChangeInternational(US());
    aBox.ChangeDecimalDigits(2);
    aBox.ChangeMin(-10000000);
    aBox.ChangeMax(10000000);
    Put(aBox, 10, 10, 150, 120);
    for (long v : {123456, 50, -700000, 999}) aBox.InsertValue(v);
    aBox.InsertEntry("not a number");
    aBox.SetValue(123456);
    EXPECT_EQ(aBox.GetText(), String("1,234.56"));
    EXPECT_EQ(aBox.GetValuePos(50), aBox.GetEntryPos("0.50"));
    EXPECT_NE(aBox.GetValuePos(50), LISTBOX_ENTRY_NOTFOUND);
    International aDE = DE();
    aDE.ChangeNumDigits(2);
    aBox.ChangeInternational(aDE);
    EXPECT_EQ(aBox.GetText(), String("1.234,56")) << nStyle;
    ASSERT_EQ(aBox.GetEntryCount(), 5) << nStyle;
    std::vector<std::string> aEntries;
    for (USHORT i = 0; i < 5; ++i) aEntries.push_back(aBox.GetEntry(i).GetStr());
    std::sort(aEntries.begin(), aEntries.end());
    EXPECT_EQ(aEntries, (std::vector<std::string>{"", "-7.000,00", "0,50", "1.234,56", "9,99"}))
        << nStyle;
    // Found in the current form, removed by value; an entry that does not read is 0.
    USHORT nPos = aBox.GetValuePos(-700000);
    ASSERT_NE(nPos, LISTBOX_ENTRY_NOTFOUND);
    EXPECT_EQ(aBox.GetValue(nPos), -700000);
    EXPECT_EQ(aBox.GetValue(aBox.GetEntryPos("")), 0);
    aBox.RemoveValue(-700000);
    EXPECT_EQ(aBox.GetValuePos(-700000), LISTBOX_ENTRY_NOTFOUND);
    EXPECT_EQ(aBox.GetEntryCount(), 4);
  }
}

TEST_F(NumericTest, BoxTypingLeavingAndTheStrictFilter) {
  NumericBox aBox(mpParent, WINSTYLE_DROPDOWN);
  aBox.ChangeInternational(DE());
  aBox.ChangeDecimalDigits(0);
  aBox.ChangeMax(100000);
  aBox.ChangeStrictFormat(TRUE);
  Put(aBox, 10, 10, 150, 120);
  EXPECT_STREQ(aBox.GetText().GetStr(), "0");
  aBox.GrabFocus();
  Run();
  Key(VK_END);
  PmTestType("x1a.2b3");  // the letters swallowed
  Run();
  EXPECT_STREQ(aBox.GetText().GetStr(), "01.23");
  Leave();
  EXPECT_STREQ(aBox.GetText().GetStr(), "123");
  EXPECT_EQ(aBox.GetValue(), 123);
  // Untouched, not rewritten.
  aBox.Window::SetText("0123");
  aBox.GrabFocus();
  Run();
  Leave();
  EXPECT_EQ(aBox.GetText(), String("0123"));
}

TEST_F(NumericTest, MetricAndCurrencyBoxes) {
  MetricBox aMet(mpParent, WINSTYLE_DROPDOWN);
  aMet.ChangeUnit(FUNIT_CM);
  aMet.ChangeMax(1000);
  Put(aMet, 10, 10, 150, 120);
  aMet.InsertValue(30, FUNIT_MM);
  aMet.InsertValue(1, FUNIT_INCH);
  EXPECT_EQ(aMet.GetEntry(0), String("3cm"));
  EXPECT_EQ(aMet.GetEntry(1), String("3cm"));  // 2.54 cm rounded
  EXPECT_EQ(aMet.GetValue(0, FUNIT_MM), 30);
  EXPECT_EQ(aMet.GetValuePos(3, FUNIT_CM), 0);
  aMet.RemoveValue(30, FUNIT_MM);
  EXPECT_EQ(aMet.GetEntryCount(), 1);
  CurrencyBox aCurr(mpParent, WINSTYLE_DROPDOWN);
  aCurr.ChangeInternational(US());
  aCurr.ChangeMin(-100000);
  aCurr.ChangeMax(100000);
  Put(aCurr, 10, 140, 150, 120);
  aCurr.InsertValue(-1250);
  EXPECT_EQ(aCurr.GetEntry(0), String("($12.50)"));
  EXPECT_EQ(aCurr.GetValue(USHORT(0)), -1250);
}

TEST_F(NumericTest, BoxesFromCompiledRecords) {
  NumericBox aNum(mpParent, ResId(USHORT(330)));
  MetricBox aMet(mpParent, ResId(USHORT(331)));
  CurrencyBox aCurr(mpParent, ResId(USHORT(332)));
  Run();
  EXPECT_TRUE(maApp.maErrors.empty());
  EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0);
  EXPECT_TRUE(aNum.IsVisible());
  EXPECT_EQ(aNum.GetEntryCount(), 2);
  EXPECT_EQ(aNum.GetMax(), 500);
  EXPECT_EQ(aNum.GetText(), String("250"));
  EXPECT_EQ(aMet.GetUnit(), FUNIT_MM);
  EXPECT_FALSE(aMet.IsVisible());
  EXPECT_EQ(aMet.GetText(), String("7mm"));
  EXPECT_EQ(aCurr.GetText(), String("1,00 EUR"));
  NumericBox aCut(mpParent, ResId(USHORT(333)));
  Run();
  EXPECT_EQ(maApp.maErrors, std::vector<short>{0x100});
  EXPECT_FALSE(aCut.IsVisible());
  EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0);
}

}  // namespace
}  // namespace ctltest
