// Date, time and pattern fields: the readers, the stepping and the mask rebuild as tables, and
// the fields and boxes driven by the test API (stepping the part under the cursor, the
// modified flag, strict pattern typing, records).
#include "controls_fixture.h"
#include "reference_image.h"

namespace ctltest {
namespace {

using Names = std::vector<std::string>;

unsigned long gToday = 19940615;
void Today(unsigned long& rDate, long& rTime) {
  rDate = gToday;
  rTime = 12000000;
}

// The clock the readers ask for "today" and the current century.
struct FixedToday {
  explicit FixedToday(unsigned long nDate) {
    gToday = nDate;
    SetNowSource(&Today);
  }
  ~FixedToday() { SetNowSource(nullptr); }
};

International US() { return International(LANGUAGE_ENGLISH_US, COUNTRY_USA); }
International DE() { return International(LANGUAGE_GERMAN, COUNTRY_GERMANY); }
International FR() { return International(LANGUAGE_FRENCH, COUNTRY_FRANCE); }

// Day-month-year with '.' and two-digit years.
International Dotted(DateFormat eOrder = DMY) {
  International aIntl = US();
  aIntl.ChangeDateFormat(eOrder);
  aIntl.ChangeLongDateFormat(eOrder);
  aIntl.ChangeDateSep('.');
  aIntl.ChangeDateCentury(FALSE);
  return aIntl;
}

struct DateCase {
  const char* mpText;
  unsigned long mnDate;  // 0: does not read
};

void CheckDates(const DateFmt& rFmt, std::initializer_list<DateCase> aCases, const char* pWhat) {
  for (const DateCase& c : aCases) {
    Date aDate(1ul);
    BOOL bValid = rFmt.ImplParse(String(c.mpText), aDate);
    EXPECT_EQ(bValid, c.mnDate != 0) << pWhat << ": " << c.mpText;
    if (bValid && c.mnDate) {
      EXPECT_EQ(aDate.GetDate(), c.mnDate) << pWhat << ": " << c.mpText;
    }
  }
}

TEST(DateReading, Tables) {
  FixedToday aToday(19940615);
  DateFmt aDMY;
  aDMY.ChangeInternational(Dotted());
  CheckDates(aDMY,
             {{"3/4", 19940403},
              {"3-4-95", 19950403},
              {"12", 0},
              {"31.2.94", 0},
              {"0.5.94", 0},
              {"", 0},
              {"12 March 1994", 19940312},
              {"12 Mar 1994", 19940312},
              // Mended: checked as read, and a number too long for 16 bits is no number.
              {"101.3.94", 0},
              {"12.3.12345", 0},
              {"1.1.65537", 0},
              {"65539.1.94", 0}},
             "day-month-year");
  DateFmt aYMD;
  aYMD.ChangeInternational(Dotted(YMD));
  CheckDates(aYMD, {{"4/3", 19940403}, {"94.4.3", 19940403}}, "year-month-day");
  // The long form adds no century.
  DateFmt aLong;
  aLong.ChangeInternational(Dotted());
  aLong.ChangeMin(Date(1ul));
  aLong.ChangeLongFormat(TRUE);
  CheckDates(aLong, {{"5.3.94", 940305}}, "long");
  // Limits clamp.
  DateFmt aRange;
  aRange.ChangeInternational(Dotted());
  aRange.ChangeMin(Date(1, 1, 1990));
  aRange.ChangeMax(Date(31, 12, 1999));
  CheckDates(aRange, {{"1.1.1980", 19900101}, {"1.1.2005", 19991231}}, "range");
  {
    FixedToday a2024(20240101);
    CheckDates(aDMY, {{"1.1.05", 20050101}}, "today in 2024");
  }
  // French long dates by month name: the full names are tried before the beginnings.
  DateFmt aFrench;
  aFrench.ChangeInternational(FR());
  aFrench.ChangeLongFormat(TRUE);
  CheckDates(aFrench,
             {{"12 juillet 1994", 19940712},
              {"mardi 22 d\x82" "cembre 2026", 20261222},
              {"3 juin 1994", 19940603}},
             "fr-FR");
  EXPECT_EQ(aFrench.ImplFormat(Date(22, 12, 2026)), String("mardi 22 d\x82" "cembre 2026"));
}

struct TimeCase {
  const char* mpText;
  BOOL mbValid;
  long mnTime;
};

void CheckTimes(const TimeFmt& rFmt, std::initializer_list<TimeCase> aCases, const char* pWhat) {
  for (const TimeCase& c : aCases) {
    Time aTime(1L);
    BOOL bValid = rFmt.ImplParse(String(c.mpText), aTime);
    EXPECT_EQ(bValid, c.mbValid) << pWhat << ": " << c.mpText;
    if (bValid && c.mbValid) {
      EXPECT_EQ(aTime.GetTime(), c.mnTime) << pWhat << ": " << c.mpText;
    }
  }
}

TEST(TimeReading, Tables) {
  TimeFmt aClock;
  aClock.ChangeInternational(US());
  aClock.ChangeFormat(TIMEF_100TH);
  CheckTimes(aClock,
             {{"2:30 PM", TRUE, 14300000},
              {"12:15 AM", TRUE, 150000},
              {"12:15 PM", TRUE, 12150000},
              {"2:30 pm", TRUE, 14300000},
              {"1-30", TRUE, 1300000},
              {"10:60", FALSE, 0},
              {"10:30:15.100", FALSE, 0},
              {"25:00", TRUE, 23595999},  // clamped
              {"-1:30", FALSE, 0},
              {"1:-30", FALSE, 0},
              {"12", FALSE, 0},
              {"", FALSE, 0},
              // Mended: a part too long for 16 bits does not wrap ("65566" would be 30).
              {"1:65566", FALSE, 0},
              {"10:30:15.25", TRUE, 10301525}},
             "clock");
  TimeFmt aMinutes;
  aMinutes.ChangeInternational(DE());
  CheckTimes(aMinutes, {{"10:30:15,25", TRUE, 10300000}, {"10.30", TRUE, 10300000}},
             "hours and minutes");
  TimeFmt aDuration;
  aDuration.ChangeInternational(US());
  aDuration.ChangeDuration(TRUE);
  aDuration.ChangeMin(Time::From100Sec(-2000LL * 360000));
  aDuration.ChangeMax(Time::From100Sec(2000LL * 360000));
  CheckTimes(aDuration,
             {{"-1:30", TRUE, -1300000},
              {"1:-30", TRUE, -1300000},
              {"-0:30", TRUE, -300000},
              {"100:00", TRUE, 100000000},
              {"1-30", FALSE, 0}},  // '-' is no separator in a duration
             "duration");
  // Mended: hours past what a time holds saturate, then clamp.
  aDuration.ChangeMax(Time::From100Sec(INT32_MAX));
  CheckTimes(aDuration, {{"30000:00", TRUE, Time::From100Sec(99999999999LL).GetTime()}},
             "saturated");
}

TEST(DateStepping, PartsAndLimits) {
  DateFmt aFmt;
  aFmt.ChangeInternational(Dotted());
  const String aText("31.12.99");
  const Selection kDay(0, 0), kMonth(3, 3), kYear(6, 6), kAll(0, 8);
  struct Step {
    Date maFrom;
    Selection maSel;
    BOOL mbUp;
    Date maWant;
  } aSteps[] = {
      {Date(31, 12, 1999), kDay, TRUE, Date(31, 12, 1999)},   // Y = L: unchanged
      {Date(31, 12, 1999), kAll, TRUE, Date(31, 12, 1999)},   // whole: the day
      {Date(30, 12, 1999), kAll, TRUE, Date(31, 12, 1999)},
      {Date(15, 1, 2000), kMonth, FALSE, Date(15, 1, 2000)},  // year 00, January: unchanged
      {Date(31, 3, 1999), kMonth, FALSE, Date(28, 2, 1999)},  // month end
      {Date(15, 12, 1998), kMonth, TRUE, Date(15, 1, 1999)},
      {Date(29, 2, 1996), kYear, TRUE, Date(28, 2, 1997)},
      {Date(1, 1, 1999), kYear, TRUE, Date(1, 1, 1999)},      // 99: the last year shown
      {Date(1, 1, 2000), kDay, FALSE, Date(1, 1, 2000)},
      {Date(1, 3, 1996), kDay, FALSE, Date(29, 2, 1996)},
      {Date(1, 3, 1996), Selection(8, 8), FALSE, Date(1, 3, 1995)},  // at the end: the year
  };
  for (const Step& s : aSteps)
    EXPECT_EQ(aFmt.ImplStepped(s.maFrom, aText, s.maSel, s.mbUp).GetDate(), s.maWant.GetDate())
        << s.maFrom.GetDate() << " at " << s.maSel.Min();
  // Three separators before the cursor: nothing is stepped.
  EXPECT_EQ(aFmt.ImplStepped(Date(1, 1, 1999), String("1.1.99."), Selection(7, 7), TRUE),
            Date(1, 1, 1999));
  // Month-day-year: the first part is the month.
  aFmt.ChangeInternational(Dotted(MDY));
  EXPECT_EQ(aFmt.ImplStepped(Date(5, 3, 1999), String("3.5.99"), Selection(0, 0), TRUE),
            Date(5, 4, 1999));
  // With the century the limit is 9999.
  International aFull = Dotted();
  aFull.ChangeDateCentury(TRUE);
  aFmt.ChangeInternational(aFull);
  EXPECT_EQ(aFmt.ImplStepped(Date(31, 12, 1999), String("31.12.1999"), kDay, TRUE),
            Date(1, 1, 2000));
  EXPECT_EQ(aFmt.ImplStepped(Date(31, 12, 9999), String("31.12.9999"), kDay, TRUE),
            Date(31, 12, 9999));
}

TEST(TimeStepping, PartsAndTheDay) {
  TimeFmt aFmt;
  aFmt.ChangeInternational(DE());
  aFmt.ChangeFormat(TIMEF_100TH);
  const String aText("10:59:30,50");
  struct Step {
    Time maFrom;
    short mnAt;
    BOOL mbUp;
    Time maWant;
  } aSteps[] = {
      {Time(10, 59), 4, TRUE, Time(11, 0)},         {Time(23, 30), 1, TRUE, Time(23, 59, 59, 99)},
      {Time(0, 30), 0, FALSE, Time(0, 0)},          {Time(10, 59, 30), 7, TRUE, Time(10, 59, 31)},
      {Time(10, 59, 30, 50), 10, TRUE, Time(10, 59, 30, 51)},
  };
  for (const Step& s : aSteps)
    EXPECT_EQ(aFmt.ImplStepped(s.maFrom, aText, Selection(s.mnAt, s.mnAt), s.mbUp).GetTime(),
              s.maWant.GetTime())
        << s.mnAt;
  // A whole selection steps the hours; past a fourth separator nothing.
  EXPECT_EQ(aFmt.ImplStepped(Time(10, 0), aText, Selection(0, 11), TRUE), Time(11, 0));
  EXPECT_EQ(aFmt.ImplStepped(Time(10, 0), String("1:2:3,4:5"), Selection(9, 9), TRUE),
            Time(10, 0));
  // A duration steps past the day and saturates at its extreme.
  aFmt.ChangeDuration(TRUE);
  EXPECT_EQ(aFmt.ImplStepped(Time(23, 30), aText, Selection(1, 1), TRUE), Time(24, 30));
  Time aMax = Time::From100Sec(INT64_MAX);
  EXPECT_EQ(aFmt.ImplStepped(aMax, aText, Selection(1, 1), TRUE), aMax);
  EXPECT_EQ(aFmt.ImplStepped(-aMax, aText, Selection(1, 1), FALSE), -aMax);
}

TEST(PatternRebuild, Tables) {
  struct Case {
    const char* mpMask;
    const char* mpLiterals;
    const char* mpText;
    const char* mpWant;
  } aCases[] = {
      {"NNNLNNNN", "   -    ", "5551234", "555-1234"},
      {"NNNLNNNN", "   -    ", "555-1234", "555-1234"},
      {"NNNLNNNN", "   -    ", "55", "55 -    "},
      {"AAA", "   ", "ab1c", "ABC"},
      {"LXX", "-  ", "-a-", "-A-"},
      {"NNLLNN", "  , ", "12, 34", "12, 34"},
      {"", "", "any text", "any text"},
      {"CcNx", "    ", "\x81" "a-b9 z", "Ab9\x81"},  // a letter above 0x80 is passed over
      {"N?N", "   ", "123", "1 2"},                 // other mask characters take nothing
  };
  for (const Case& c : aCases) {
    PatFmt aFmt;
    aFmt.SetMask(c.mpMask, c.mpLiterals);
    EXPECT_EQ(aFmt.ImplRebuild(String(c.mpText)), String(c.mpWant)) << c.mpMask << " " << c.mpText;
  }
  // The literal string is fitted to the mask.
  PatFmt aFmt;
  aFmt.SetMask("NNLNN", "  /  extra");
  EXPECT_EQ(aFmt.GetLiterals(), String("  /  "));
  aFmt.SetMask("NNLNNNN", "  /");
  EXPECT_EQ(aFmt.GetLiterals(), String("  /    "));
}

// ==== fields and boxes ====

class DatesTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    gToday = 19940615;
    SetNowSource(&Today);
    mpOther = new Edit(mpParent, WINSTYLE_BORDER);
    Put(*mpOther, 10, 250, 100, 24);
  }
  void TearDown() override {
    delete mpOther;
    SetNowSource(nullptr);
    ControlTest::TearDown();
  }
  void Leave() {
    mpOther->GrabFocus();
    Run();
  }
  void Caret(Edit& rEdit, short nPos) { rEdit.ChangeSelection(Selection(nPos, nPos)); }
  Edit* mpOther = nullptr;
};

TEST_F(DatesTest, PlainFieldsStartFromTheirSavedValue) {
  DateField aDate(mpParent, WINSTYLE_BORDER);
  aDate.ChangeInternational(DE());
  EXPECT_EQ(aDate.GetText(), String("01.01.1000"));
  EXPECT_EQ(aDate.GetDate(), Date(1, 1, 1000));
  EXPECT_FALSE(aDate.IsDateModified());
  EXPECT_EQ(aDate.GetFirst(), Date(15, 6, 1994));  // today
  TimeField aTime(mpParent, WINSTYLE_BORDER);
  aTime.ChangeInternational(DE());
  EXPECT_EQ(aTime.GetText(), String("00:00"));
  // Without an edit: today and now.
  DateFmt aBare;
  EXPECT_EQ(aBare.GetDate(), Date(15, 6, 1994));
  TimeFmt aBareTime;
  EXPECT_EQ(aBareTime.GetTime(), Time(12, 0));
}

TEST_F(DatesTest, SteppingTheDatePartUnderTheCursor) {
  DateField aField(mpParent, WINSTYLE_SPIN);
  maRec.WatchSteps(aField);
  aField.ChangeInternational(DE());
  aField.SetDate(Date(31, 1, 1996));
  Put(aField, 10, 10, 140, 24);
  aField.GrabFocus();
  Run();
  // Tabbed in: all selected, the day steps and all stays selected.
  EXPECT_EQ(aField.GetSelection(), Selection(0, 10));
  Key(VK_UP);
  EXPECT_EQ(aField.GetText(), String("01.02.1996"));
  EXPECT_EQ(aField.GetSelection(), Selection(0, 10));
  Caret(aField, 4);
  Key(VK_UP);
  EXPECT_EQ(aField.GetText(), String("01.03.1996"));
  Caret(aField, 1);
  Key(VK_DOWN);
  EXPECT_EQ(aField.GetText(), String("29.02.1996"));
  Caret(aField, 8);
  Key(VK_UP);
  EXPECT_EQ(aField.GetText(), String("28.02.1997"));
  // Stepping is a modification, the saved date stays; no spin field handler runs.
  EXPECT_TRUE(aField.IsDateModified());
  EXPECT_EQ(maRec.Names(), (Names{"modify", "modify", "modify", "modify"}));
  // At the maximum Up does nothing at all.
  aField.ChangeMax(Date(28, 2, 1997));
  maRec.maCalls.clear();
  Key(VK_UP);
  EXPECT_EQ(aField.GetText(), String("28.02.1997"));
  EXPECT_TRUE(maRec.maCalls.empty());
  // First and last write their dates.
  aField.ChangeFirst(Date(1, 1, 1990));
  Key(VK_PAGEDOWN);
  EXPECT_EQ(aField.GetText(), String("01.01.1990"));
  EXPECT_EQ(maRec.Names(), (Names{"modify"}));
  // SetDate is no modification.
  aField.SetDate(Date(1, 1, 1990));
  EXPECT_FALSE(aField.IsDateModified());
}

TEST_F(DatesTest, TypingIsAModificationAndLeavingRewritesIt) {
  DateField aField(mpParent, WINSTYLE_BORDER);
  aField.ChangeInternational(DE());
  aField.SetDate(Date(1, 1, 1994));
  Put(aField, 10, 10, 140, 24);
  aField.GrabFocus();
  Run();
  PmTestType("3/4");
  Run();
  EXPECT_TRUE(aField.IsDateModified());
  EXPECT_EQ(aField.GetDate(), Date(3, 4, 1994));
  Leave();
  EXPECT_EQ(aField.GetText(), String("03.04.1994"));
  // A text that does not read: the last valid date comes back and becomes the saved one.
  aField.GrabFocus();
  Run();
  PmTestType("xx");
  Run();
  EXPECT_EQ(aField.GetDate(), Date(3, 4, 1994));
  Leave();
  EXPECT_EQ(aField.GetText(), String("03.04.1994"));
  EXPECT_FALSE(aField.IsDateModified());
  // The strict filter takes digits, the separator and the editing keys' characters only.
  aField.ChangeStrictFormat(TRUE);
  aField.GrabFocus();
  Run();
  PmTestType("1a.b6");
  Run();
  EXPECT_EQ(aField.GetText(), String("1.6"));
  // The long form and back rewrites the text.
  aField.ChangeLongFormat(TRUE);
  EXPECT_EQ(aField.GetText(), String("Mittwoch, 1. Juni 1994"));
  aField.ChangeInternational(US());
  EXPECT_EQ(aField.GetText(), String("Wednesday, June 1, 1994"));
  aField.ChangeLongFormat(FALSE);
  EXPECT_EQ(aField.GetText(), String("6/1/1994"));
}

TEST_F(DatesTest, SteppingTheTimePartUnderTheCursor) {
  TimeField aField(mpParent, WINSTYLE_SPIN);
  maRec.WatchSteps(aField);
  aField.ChangeInternational(DE());
  aField.ChangeFormat(TIMEF_SEC);
  aField.SetTime(Time(10, 59, 30));
  Put(aField, 10, 10, 140, 24);
  aField.GrabFocus();
  Run();
  Key(VK_UP);  // all selected: the hours
  EXPECT_EQ(aField.GetText(), String("11:59:30"));
  EXPECT_EQ(aField.GetSelection(), Selection(0, 8));
  Caret(aField, 4);
  Key(VK_UP);
  EXPECT_EQ(aField.GetText(), String("12:00:30"));
  Caret(aField, 7);
  Key(VK_DOWN);
  EXPECT_EQ(aField.GetText(), String("12:00:29"));
  Caret(aField, 1);
  for (int i = 0; i < 13; ++i) Key(VK_UP);
  EXPECT_EQ(aField.GetText(), String("23:59:59"));  // limited to the day's end
  EXPECT_EQ(maRec.Names(), Names(16, "modify"));
  EXPECT_TRUE(aField.IsTimeModified());
  // A duration steps past the day.
  aField.ChangeDuration(TRUE);
  aField.ChangeMax(Time(100, 0));
  aField.ChangeMin(-Time(100, 0));
  aField.SetTime(-Time(0, 30));
  EXPECT_EQ(aField.GetText(), String("-00:30:00"));
  Caret(aField, 2);
  Key(VK_UP);
  EXPECT_EQ(aField.GetTime(), Time(0, 30));
}

TEST_F(DatesTest, BoxesInsertClampedValuesAndRewriteTheirEntries) {
  TimeBox aTimes(mpParent, WINSTYLE_DROPDOWN);
  aTimes.ChangeInternational(DE());
  aTimes.ChangeMin(Time(8, 0));
  aTimes.InsertTime(Time(6, 0));
  aTimes.InsertTime(Time(9, 15));
  EXPECT_EQ(aTimes.GetEntry(0), String("08:00"));
  EXPECT_EQ(aTimes.GetTimePos(Time(9, 15)), 1);
  EXPECT_EQ(aTimes.GetTime(1), Time(9, 15));
  aTimes.InsertEntry("nonsense");
  EXPECT_EQ(aTimes.GetTime(2), Time(12, 0));  // now
  aTimes.RemoveTime(Time(9, 15));
  EXPECT_EQ(aTimes.GetEntryCount(), 2);
  DateBox aDates(mpParent, WINSTYLE_DROPDOWN);
  aDates.ChangeInternational(US());
  aDates.InsertDate(Date(4, 7, 1994));
  aDates.InsertDate(Date(1, 1, 500));  // clamped to the minimum
  aDates.InsertEntry("no date");
  EXPECT_EQ(aDates.GetEntry(0), String("7/4/1994"));
  EXPECT_EQ(aDates.GetEntry(1), String("1/1/1000"));
  EXPECT_EQ(aDates.GetDate(2), Date(15, 6, 1994));  // today
  aDates.ChangeInternational(DE());
  EXPECT_EQ(aDates.GetEntry(0), String("04.07.1994"));
  EXPECT_EQ(aDates.GetEntry(2), String(""));
  EXPECT_EQ(aDates.GetDatePos(Date(4, 7, 1994)), 0);
  PatternBox aPatterns(mpParent, WINSTYLE_DROPDOWN);
  aPatterns.SetMask("NNNLNNNN", "   -    ");
  aPatterns.InsertString("5551234");
  EXPECT_EQ(aPatterns.GetEntry(0), String("555-1234"));
  EXPECT_EQ(aPatterns.GetStringPos("555 1234"), 0);
  aPatterns.RemoveString("5551234");
  EXPECT_EQ(aPatterns.GetEntryCount(), 0);
}

TEST_F(DatesTest, StrictPatternTypingOfATelephoneNumber) {
  PatternField aField(mpParent, WINSTYLE_BORDER);
  maRec.WatchSteps(aField);
  aField.SetMask("LNNNLLNNNLNNNN", "(   ) ___-____");
  aField.ChangeStrictFormat(TRUE);
  Put(aField, 10, 10, 200, 24);
  EXPECT_EQ(aField.GetText(), String("(   ) ___-____"));
  aField.GrabFocus();
  Run();
  Caret(aField, 0);  // on the leading literal: typing lands at the first input position
  PmTestType("555x1234567");
  Run();
  EXPECT_EQ(aField.GetText(), String("(555) 123-4567"));
  EXPECT_EQ(aField.GetString(), String("(555) 123-4567"));
  // Backspace restores the literal string's character and skips the literals.
  Caret(aField, 6);
  Key(VK_BACKSPACE);
  EXPECT_EQ(aField.GetText(), String("(55 ) 123-4567"));
  EXPECT_EQ(aField.GetSelection(), Selection(3, 3));
  // At the first input position after the leading literal it does not move onto it.
  Caret(aField, 1);
  Key(VK_BACKSPACE);
  EXPECT_EQ(aField.GetSelection(), Selection(1, 1));
  EXPECT_EQ(aField.GetText(), String("(55 ) 123-4567"));
  // Delete without a selection does nothing; with one it restores the literals.
  Caret(aField, 7);
  Key(VK_DELETE);
  EXPECT_EQ(aField.GetText(), String("(55 ) 123-4567"));
  aField.ChangeSelection(Selection(6, 11));
  Key(VK_DELETE);
  EXPECT_EQ(aField.GetText(), String("(55 ) ___-_567"));
  // Left and Right skip the literals.
  Caret(aField, 6);
  Key(VK_LEFT);
  EXPECT_EQ(aField.GetSelection(), Selection(3, 3));
  Key(VK_RIGHT);
  EXPECT_EQ(aField.GetSelection(), Selection(6, 6));
  // Shift+Insert pastes and rebuilds, the cursor at the end.
  mpOther->SetText("0301234567");
  mpOther->ChangeSelection(Selection(0, 10));
  mpOther->Copy();
  aField.ChangeSelection(Selection(0, 14));
  PmTestKeyDown(VK_SHIFT, 0);
  PmTestKeyPress(VK_INSERT, 0);
  PmTestKeyUp(VK_SHIFT, 0);
  Run();
  EXPECT_EQ(aField.GetText(), String("(030) 123-4567"));
  EXPECT_EQ(aField.GetSelection(), Selection(14, 14));
  // Stepping keys only run the spin field's handlers.
  maRec.maCalls.clear();
  Key(VK_UP);
  EXPECT_EQ(maRec.Names(), (Names{"up"}));
  // Not strict: the entry field edits as it likes.
  aField.ChangeStrictFormat(FALSE);
  Caret(aField, 0);
  Key(VK_DELETE);
  EXPECT_EQ(aField.GetText(), String("030) 123-4567"));
}

TEST_F(DatesTest, PatternStringsAndMasks) {
  PatternField aField(mpParent, WINSTYLE_BORDER);
  aField.SetMask("NNLNN", "  /  too long");
  EXPECT_EQ(aField.GetText(), String("  /  "));
  aField.SetString("12/34");
  EXPECT_FALSE(aField.IsStringModified());
  aField.SetString("1234x");  // set as given, read rebuilt
  EXPECT_EQ(aField.GetText(), String("1234x"));
  EXPECT_EQ(aField.GetString(), String("12/34"));
  EXPECT_TRUE(aField.IsStringModified());
  aField.SetMask("NNLNNNN", "..-");
  EXPECT_EQ(aField.GetLiterals(), String("..-    "));
  EXPECT_EQ(aField.GetText(), String("12-34  "));
  // An empty mask: texts unchanged, no strict key handling.
  aField.SetMask("", "");
  aField.ChangeStrictFormat(TRUE);
  aField.SetString("anything");
  EXPECT_EQ(aField.GetString(), String("anything"));
}

TEST_F(DatesTest, FieldsAndBoxesFromCompiledRecords) {
  DateField aDate(mpParent, ResId(USHORT(340)));
  TimeField aTime(mpParent, ResId(USHORT(341)));
  PatternField aPattern(mpParent, ResId(USHORT(342)));
  DateBox aDateBox(mpParent, ResId(USHORT(343)));
  TimeBox aTimeBox(mpParent, ResId(USHORT(344)));
  PatternBox aPatternBox(mpParent, ResId(USHORT(345)));
  Run();
  EXPECT_TRUE(maApp.maErrors.empty());
  EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0);
  EXPECT_TRUE(aDate.IsVisible());
  EXPECT_EQ(aDate.GetMin(), Date(1, 1, 1990));
  EXPECT_EQ(aDate.GetMax(), Date(31, 12, 1999));
  EXPECT_TRUE(aDate.IsStrictFormat());
  EXPECT_EQ(aDate.GetDate(), Date(31, 12, 1999));  // clamped
  EXPECT_EQ(aDate.GetText(), String("31.12.1999"));
  EXPECT_EQ(aDate.GetFirst(), Date(1, 1, 1990));
  EXPECT_EQ(aDate.GetLast(), Date(24, 12, 1999));
  EXPECT_EQ(aTime.GetFormat(), TIMEF_SEC);
  EXPECT_TRUE(aTime.IsDuration());
  EXPECT_EQ(aTime.GetText(), String("01:30:00"));
  EXPECT_EQ(aTime.GetLast(), Time(2, 0));
  EXPECT_FALSE(aPattern.IsVisible());
  EXPECT_TRUE(aPattern.IsStrictFormat());
  EXPECT_EQ(aPattern.GetMask(), String("NNNLNNNN"));
  EXPECT_EQ(aPattern.GetLiterals(), String("   -    "));
  EXPECT_EQ(aDateBox.GetEntryCount(), 1);
  EXPECT_TRUE(aDateBox.IsLongFormat());
  EXPECT_EQ(aTimeBox.GetMax(), Time(18, 0));
  EXPECT_EQ(aPatternBox.GetMask(), String("AA"));
  // Cut short: a minimum that is not there; an embedded date of another type.
  DateField aNoMin(mpParent, ResId(USHORT(346)));
  CheckRefused(aNoMin, "no minimum", FALSE);
  DateField aTimeAsMin(mpParent, ResId(USHORT(347)));
  CheckRefused(aTimeAsMin, "a time for the minimum", FALSE);
  // The record ends with the mask: the literals asked for are not read from what follows.
  PatternField aNoLiterals(mpParent, ResId(USHORT(348)));
  CheckRefused(aNoLiterals, "no literals", FALSE);
}

// A date field with buttons, a time field and a telephone-number field in the 3-D look.
TEST_F(DatesTest, FieldsLook) {
  maData.mbQXLook = TRUE;
  Window aPanel(mpParent, WINSTYLE_3DLOOK);
  Put(aPanel, 0, 0, 180, 100);
  DateField aDate(&aPanel, WINSTYLE_SPIN | WINSTYLE_BORDER);
  aDate.ChangeInternational(DE());
  aDate.SetDate(Date(22, 12, 2026));
  Put(aDate, 10, 8, 160, 24);
  TimeField aTime(&aPanel, WINSTYLE_SPIN | WINSTYLE_BORDER);
  aTime.ChangeInternational(US());
  aTime.ChangeFormat(TIMEF_SEC);
  aTime.SetTime(Time(14, 30, 15));
  Put(aTime, 10, 38, 160, 24);
  PatternField aPhone(&aPanel, WINSTYLE_BORDER);
  aPhone.SetMask("LNNNLLNNNLNNNN", "(   ) ___-____");
  aPhone.SetString("(555) 123-4567");
  Put(aPhone, 10, 68, 160, 24);
  Run();
  Size aSize = aPanel.GetOutputSizePixel();
  std::vector<uint32_t> aPels(size_t(aSize.Width()) * aSize.Height());
  PmTestCapture(aPanel.GethWnd(), nullptr, reinterpret_cast<ULONG*>(aPels.data()),
                (ULONG)aPels.size());
  qxtest::CheckReferenceImage(aPels, aSize.Width(), aSize.Height(),
                              "controls/reference/datefields.png", "datefields");
  maData.mbQXLook = FALSE;
}

}  // namespace
}  // namespace ctltest
