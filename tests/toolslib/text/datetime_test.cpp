// Date and Time: calendar facts, day steps across month and year ends, time carrying,
// arithmetic and saturation, and the current-value source.
#include "tools/datetime.h"
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(Date, NumberFormAndFields) {
  Date d(12, 3, 1994);
  // The number is year × 10000 + month × 100 + day, so comparing two numbers orders the dates by
  // calendar.
  EXPECT_EQ(d.GetDate(), 19940312u);
  EXPECT_EQ(d.GetDay(), 12);
  EXPECT_EQ(d.GetMonth(), 3);
  EXPECT_EQ(d.GetYear(), 1994);
  // Each setter returns the field's previous value. The year goes first and the day last so that
  // 29 February 2024 is reached through valid dates only.
  EXPECT_EQ(d.ChangeYear(2024), 1994);
  EXPECT_EQ(d.ChangeMonth(2), 3);
  EXPECT_EQ(d.ChangeDay(29), 12);
  EXPECT_EQ(d.GetDate(), 20240229u);
  EXPECT_TRUE(Date(10000101) < Date(99991231));
  EXPECT_TRUE(Date(1, 1, 2000) > Date(31, 12, 1999));
}

TEST(Date, LeapYearsDaysInMonthAndValidity) {
  struct Case {
    USHORT year;
    BOOL leap;
  };
  // Century years are leap only when divisible by 400, which separates 1900 and 2100 from 2000.
  // The rule extends back to year 0.
  for (Case c : {Case{1900, FALSE}, Case{2000, TRUE}, Case{2024, TRUE}, Case{2023, FALSE},
                 Case{2100, FALSE}, Case{0, TRUE}}) {
    EXPECT_EQ(Date::IsLeapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(Date::GetDaysInMonth(2, c.year), c.leap ? 29 : 28) << c.year;
  }
  EXPECT_EQ(Date::GetDaysInMonth(4, 2023), 30);
  // A month outside the calendar has 0 days, so no day number can be valid in it.
  EXPECT_EQ(Date::GetDaysInMonth(13, 2023), 0);

  struct Valid {
    unsigned long date;
    BOOL valid;
  };
  // Month 0, month 13 and day 0 are refused along with days past the month's end. The last row,
  // 101, reads as 1 January of year 0, the earliest date.
  for (Valid c :
       {Valid{19000229, FALSE}, Valid{20000229, TRUE}, Valid{20240229, TRUE},
        Valid{19940231, FALSE}, Valid{19940500, FALSE}, Valid{19941301, FALSE},
        Valid{19940001, FALSE}, Valid{19940431, FALSE}, Valid{99991231, TRUE}, Valid{101, TRUE}}) {
    EXPECT_EQ(Date(c.date).IsValid(), c.valid) << c.date;
  }
}

TEST(Date, DayStepsAcrossMonthAndYearEnds) {
  struct Case {
    unsigned long from;
    long days;
    unsigned long to;
  };
  // Steps stop at the limits 101 and 99991231 without wrapping. An invalid start is normalised by
  // counting: 31 February 1994 stands for 3 March, so one more day gives 4 March.
  const Case cases[] = {
      {19940131, 1, 19940201},
      {19940228, 1, 19940301},
      {20000228, 1, 20000229},
      {19000228, 1, 19000301},
      {20240229, 1, 20240301},
      {19991231, 1, 20000101},
      {20000101, -1, 19991231},
      {20240301, -1, 20240229},
      {19940312, 365, 19950312},
      {20240101, 366, 20250101},
      {19940312, -10000, 19661025},
      {99991231, 1, 99991231},
      {101, -1, 101},
      {99991230, 1000000, 99991231},
      {19940231, 1, 19940304},  // an invalid day counts on into March
  };
  for (const Case& c : cases) {
    Date d(c.from);
    d += c.days;
    EXPECT_EQ(d.GetDate(), c.to) << c.from << " + " << c.days;
    EXPECT_TRUE(d.IsValid());
  }
  Date d(31, 12, 1999);
  // The postfix form hands back the date before the step, the prefix form below the date after it.
  EXPECT_EQ((d++).GetDate(), 19991231u);
  EXPECT_EQ(d.GetDate(), 20000101u);
  EXPECT_EQ((--d).GetDate(), 19991231u);
  EXPECT_EQ(Date(1, 3, 2024) - Date(1, 3, 2023), 366);
  // 70 years × 365 = 25550, plus the 17 leap days from 1904 to 1968; 1900 itself adds none.
  EXPECT_EQ(Date(1, 1, 1970) - Date(1, 1, 1900), 25567);
  EXPECT_EQ((Date(10, 1, 2024) - 10L).GetDate(), 20231231u);
}

TEST(Date, DayOfWeekAndDayOfYear) {
  EXPECT_EQ(Date(1, 1, 1970).GetDayOfWeek(), THURSDAY);
  EXPECT_EQ(Date(29, 2, 2000).GetDayOfWeek(), TUESDAY);
  EXPECT_EQ(Date(22, 12, 2026).GetDayOfWeek(), TUESDAY);
  // Agrees with the day difference above: 25567 leaves 3 when divided by 7, and Monday plus 3 is
  // Thursday, the weekday of 1 January 1970.
  EXPECT_EQ(Date(1, 1, 1900).GetDayOfWeek(), MONDAY);
  EXPECT_EQ(Date(1, 1, 2024).GetDayOfYear(), 1);
  EXPECT_EQ(Date(31, 12, 2024).GetDayOfYear(), 366);
  EXPECT_EQ(Date(1, 3, 2023).GetDayOfYear(), 60);
}

TEST(Time, PartsCarryAndTheSignedNumber) {
  Time t(14, 30, 15, 25);
  // The number holds hours, minutes, seconds and hundredths in two decimal digits each, with the
  // hours free to grow: 14|30|15|25.
  EXPECT_EQ(t.GetTime(), 14301525);
  EXPECT_EQ(t.GetHour(), 14);
  EXPECT_EQ(t.Get100Sec(), 25);
  EXPECT_EQ(Time(0, 90).GetTime(), 1300000);        // 90 minutes carry into the hours
  EXPECT_EQ(Time(0, 0, 59, 150).GetTime(), 10050);  // 59 s + 1.50 s
  EXPECT_EQ(Time(25, 0).GetTime(), 25000000);       // durations pass a day
  EXPECT_EQ(Time(7500L).GetTime(), 11500);          // 75 seconds carry into the minutes
  // The setter returns the old 30 and carries the excess: 14:61 turns into 15:01, which changes
  // the hour too.
  EXPECT_EQ(t.ChangeMin(61), 30);
  EXPECT_EQ(t.GetTime(), 15011525);
  EXPECT_EQ(t.ChangeHour(3), 15);
  EXPECT_EQ(t.Change100Sec(0), 25);
  EXPECT_EQ(t.ChangeSec(0), 15);
  EXPECT_EQ(t.GetTime(), 3010000);

  Time neg = -Time(1, 30);
  // The sign belongs to the whole number, while the getters return plain magnitudes. A caller that
  // rebuilds a time from its parts has to carry the sign separately.
  EXPECT_EQ(neg.GetTime(), -1300000);
  EXPECT_EQ(neg.GetHour(), 1);
  EXPECT_EQ(neg.GetMin(), 30);
  EXPECT_TRUE(neg < Time(0, 0));
  EXPECT_TRUE(Time(23, 59, 59, 99) > Time(23, 59, 59, 98));
  neg.ChangeMin(45);
  EXPECT_EQ(neg.GetTime(), -1450000);  // setters keep the sign
}

TEST(Time, AdditionSubtractionAndOverflow) {
  struct Case {
    Time a, b;
    long sum, diff;
  };
  // Sums and differences must be formed in hundredths, not on the packed numbers: 59.99 s + 0.01 s
  // is 5999 + 1 = 6000 hundredths, written as one minute, 10000.
  const Case cases[] = {
      {Time(10, 59), Time(0, 1), 11000000, 10580000},
      {Time(23, 30), Time(1, 0), 24300000, 22300000},
      {Time(0, 0, 59, 99), Time(0, 0, 0, 1), 10000, 5998},
      {Time(1, 0), Time(2, 30), 3300000, -1300000},
      {Time(0, 0), -Time(0, 0, 0, 1), -1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((c.a + c.b).GetTime(), c.sum);
    EXPECT_EQ((c.a - c.b).GetTime(), c.diff);
  }
  // 2147 hours pack to 2147000000, just inside the limit, so doubling them must overflow.
  Time big(2147, 0);
  big += Time(2147, 0);
  EXPECT_EQ(big.GetTime(), 2147483647);  // saturates at the largest number
  // The lower limit is -2147483647, not -2147483648, so the negation of any stored time still
  // fits.
  Time small = -Time(2147, 0) - Time(2147, 0);
  EXPECT_EQ(small.GetTime(), -2147483647);
  // Read as 99:99:99.99: 99 s carry one minute and leave 39, 100 min carry one hour and leave 40,
  // giving 100:40:39.99.
  EXPECT_EQ(Time(99999999L).GetTime(), 100403999);  // parts beyond range carry
  // The largest number splits into 2147 h 48 min 36.47 s with its parts in range, so it stays as
  // it is.
  EXPECT_EQ(Time(2147483647L).GetTime(), 2147483647);
  EXPECT_EQ(Time(-2147483647L - 1).GetTime(), -2147483647);
  EXPECT_EQ(Time(std::numeric_limits<long>::min()).GetTime(), -2147483647);
  EXPECT_EQ(Time(std::numeric_limits<long>::max()).GetTime(), 2147483647);
  EXPECT_EQ(Time::From100Sec(-150).GetTime(), -150);
  EXPECT_EQ(Time(1, 2, 3, 4).GetTotal100Sec(), 372304);
}

// Stands in for the clock with a fixed moment, in the same packed number forms that GetDate and
// GetTime return.
void FixedNow(unsigned long& rDate, long& rTime) {
  rDate = 19940312;
  rTime = 14301500;
}

TEST(DateTime, NowComesFromTheSource) {
  SetNowSource(&FixedNow);
  EXPECT_EQ(Date().GetDate(), 19940312u);
  EXPECT_EQ(Time().GetTime(), 14301500);
  // The source is global and read by the default constructors, so it has to be reset or later
  // tests would see the fixed moment. Passing null returns to the real clock, for which only
  // plausible ranges can be expected.
  SetNowSource(nullptr);
  Date today;
  Time now;
  EXPECT_TRUE(today.IsValid());
  EXPECT_GE(today.GetYear(), 2000);
  EXPECT_LT(now.GetHour(), 24);
  EXPECT_LT(now.GetMin(), 60);
}

}  // namespace
