// What International::GetDate, GetLongDate, GetTime and GetDuration write reads back to the
// value written, in every built-in locale, through the date and time formatters' readers.
#include <gtest/gtest.h>

#include <qx/controls.h>

#include "builtin_locales.h"

namespace {

using ctltest::kBuiltinLocales;

// "Today" for the readers: the current year and century come from it.
unsigned long gToday = 19940615;
// Reads gToday at each call, so a test can move "today" between two reads just by assigning to it.
void Today(unsigned long& rDate, long& rTime) {
  rDate = gToday;
  rTime = 12000000;
}

// Installs Today before each test and withdraws it afterwards, so that the fixed date does not
// leak into other tests of the same program.
class Clock : public ::testing::Test {
 protected:
  void SetUp() override { SetNowSource(&Today); }
  void TearDown() override { SetNowSource(nullptr); }
};

// Widens the formatter's limits to the years 0 to 9999, so that the outermost dates of the sweep,
// in 1000 and 9999, fall within them.
struct Open : DateFmt {
  Open() {
    ChangeMin(Date(1, 1, 0));
    ChangeMax(Date(31, 12, 9999));
  }
};

std::vector<Date> SweepDates() {
  std::vector<Date> a = {Date(1, 1, 1000), Date(29, 2, 1996), Date(29, 2, 2000),
                         Date(28, 2, 1900), Date(31, 12, 1999), Date(1, 1, 2000),
                         Date(31, 12, 9999), Date(30, 4, 2026), Date(22, 12, 2026)};
  // The last day of each month. 2027 is no leap year, so February gives the 28th; the 29th is
  // covered by 1996 and 2000 above.
  for (USHORT m = 1; m <= 12; ++m) a.push_back(Date(Date::GetDaysInMonth(m, 2027), m, 2027));
  // Every day of June and July: juin and juillet begin alike.
  for (USHORT m = 6; m <= 7; ++m)
    for (USHORT d = 1; d <= Date::GetDaysInMonth(m, 1994); ++d) a.push_back(Date(d, m, 1994));
  return a;
}

TEST_F(Clock, DatesReadBackInEveryLocaleOrderAndForm) {
  for (auto [eLang, eCountry] : kBuiltinLocales) {
    // Counts through the enumerators as integers, which relies on MDY and YMD being the ends of a
    // run without gaps.
    for (int nOrder = MDY; nOrder <= YMD; ++nOrder) {
      for (BOOL bCentury : {TRUE, FALSE}) {
        for (BOOL bLong : {FALSE, TRUE}) {
          // A long date without its century is read without one: no round trip there.
          if (bLong && !bCentury) continue;
          International aIntl(eLang, eCountry);
          aIntl.ChangeDateFormat(DateFormat(nOrder));
          aIntl.ChangeLongDateFormat(DateFormat(nOrder));
          aIntl.ChangeDateCentury(bCentury);
          aIntl.ChangeLongDateCentury(bCentury);
          Open aFmt;
          aFmt.ChangeInternational(aIntl);
          aFmt.ChangeLongFormat(bLong);
          for (const Date& rDate : SweepDates()) {
            // Must be set before the text is parsed. Without the century, 1 January 1000 is
            // written with the year 00, which reads back as 1000 only while today lies in that
            // century.
            gToday = rDate.GetDate();  // a two-digit year is read in its own century
            String aText = aFmt.ImplFormat(rDate);
            Date aRead(0ul);
            ASSERT_TRUE(aFmt.ImplParse(aText, aRead))
                << eLang << " order " << nOrder << " long " << int(bLong) << ": "
                << aText.GetStr();
            EXPECT_EQ(aRead.GetDate(), rDate.GetDate())
                << eLang << " order " << nOrder << " long " << int(bLong) << ": "
                << aText.GetStr();
          }
        }
      }
    }
  }
}

TEST_F(Clock, TimesAndDurationsReadBack) {
  // Midnight and noon are both 12 on a 12-hour clock, and 13:01 shows the hour 1, so these values
  // depend on the AM and PM texts being read correctly.
  const Time kTimes[] = {Time(0, 0, 0, 0),   Time(0, 5, 7, 9),    Time(11, 59, 59, 99),
                         Time(12, 0, 0, 0),  Time(12, 30, 15, 1), Time(13, 1, 0, 50),
                         Time(23, 59, 59, 99)};
  for (auto [eLang, eCountry] : kBuiltinLocales) {
    for (TimeFormat eClock : {HOUR_12, HOUR_24}) {
      International aIntl(eLang, eCountry);
      aIntl.ChangeTimeFormat(eClock);
      // A locale may have no AM text. On a 12-hour clock 1:00 and 13:00 would then look alike and
      // could not be read back, so markers are supplied.
      if (eClock == HOUR_12 && !aIntl.GetTimeAM().Len()) {
        aIntl.ChangeTimeAM("AM");
        aIntl.ChangeTimePM("PM");
      }
      for (TimeFieldFormat eFormat : {TIMEF_NONE, TIMEF_SEC, TIMEF_100TH}) {
        for (BOOL bDuration : {FALSE, TRUE}) {
          TimeFmt aFmt;
          aFmt.ChangeInternational(aIntl);
          aFmt.ChangeFormat(eFormat);
          aFmt.ChangeDuration(bDuration);
          // One hour is 360000 hundredths of a second, so the limits are 1000 hours either way.
          // That leaves room for the longest duration below, -123:59:59.99.
          aFmt.ChangeMin(Time::From100Sec(-1000 * 360000LL));
          aFmt.ChangeMax(Time::From100Sec(1000 * 360000LL));
          std::vector<Time> aTimes(std::begin(kTimes), std::end(kTimes));
          // Durations may be negative and longer than a day: 0:05:07.09 adds -100:05:07.09.
          if (bDuration)
            for (const Time& r : kTimes) aTimes.push_back(-(r + Time(100, 0)));
          for (const Time& rTime : aTimes) {
            Time aShown = rTime;
            // Fields that are not shown are lost in the text, so the expected value is cut the
            // same way. 12:30:15.01 is 4501501 hundredths: without seconds it becomes 4500000, or
            // 12:30, and with seconds 4501500. Integer division cuts towards zero, so negative
            // durations lose their tail too instead of growing.
            if (eFormat == TIMEF_NONE)
              aShown = Time::From100Sec(rTime.GetTotal100Sec() / 6000 * 6000);
            else if (eFormat == TIMEF_SEC)
              aShown = Time::From100Sec(rTime.GetTotal100Sec() / 100 * 100);
            String aText = aFmt.ImplFormat(rTime);
            Time aRead(0L);
            ASSERT_TRUE(aFmt.ImplParse(aText, aRead)) << eLang << ": " << aText.GetStr();
            EXPECT_EQ(aRead.GetTime(), aShown.GetTime()) << eLang << ": " << aText.GetStr();
          }
        }
      }
    }
  }
}

}  // namespace
