// Date and Time: calendar dates and times of day or durations, as comparable numbers.
//
//   DayOfWeek          MONDAY to SUNDAY
//   Date               year * 10000 + month * 100 + day; fields, calendar facts, day steps
//   Time               hours * 1000000 + minutes * 10000 + seconds * 100 + hundredths, signed
//   SetNowSource       where Date() and Time() read the current value
//
// Dates follow the Gregorian calendar for every year from 0 to 9999; day steps stop at
// 1 January 0000 and 31 December 9999. A Time is negative only as a negative duration;
// its hours are not limited to a day, and arithmetic saturates at +-2147:48:36.47, the
// largest values whose number fits 32 bits.
#pragma once
#include "tools/solar.h"
#include "tools/string.h"

class ResId;

enum DayOfWeek : int { MONDAY, TUESDAY, WEDNESDAY, THURSDAY, FRIDAY, SATURDAY, SUNDAY };

class Date {
 public:
  Date();  // today
  explicit Date(unsigned long nDate) : mnDate(static_cast<unsigned int>(nDate)) {}
  Date(USHORT nDay, USHORT nMonth, USHORT nYear);
  // Built from a date resource; defined by the resource manager of the class library. The
  // fields the resource leaves out start at 0.
  Date(const ResId& rResId);

  unsigned long GetDate() const { return mnDate; }
  void SetDate(unsigned long nDate) { mnDate = static_cast<unsigned int>(nDate); }

  USHORT GetDay() const { return static_cast<USHORT>(mnDate % 100); }
  USHORT GetMonth() const { return static_cast<USHORT>(mnDate / 100 % 100); }
  USHORT GetYear() const { return static_cast<USHORT>(mnDate / 10000); }
  // Each sets one field as given (day and month modulo 100, year modulo 10000) and
  // answers the previous value; the result need not be a valid date.
  USHORT ChangeDay(USHORT nDay);
  USHORT ChangeMonth(USHORT nMonth);
  USHORT ChangeYear(USHORT nYear);

  DayOfWeek GetDayOfWeek() const;
  USHORT GetDayOfYear() const;
  USHORT GetDaysInMonth() const;  // 0 for a month outside 1 to 12
  BOOL IsLeapYear() const { return IsLeapYear(GetYear()); }
  BOOL IsValid() const;
  static BOOL IsLeapYear(USHORT nYear);
  static USHORT GetDaysInMonth(USHORT nMonth, USHORT nYear);

  // Day steps. A day beyond its month's end counts on into the next month, so stepping an
  // invalid date yields a valid one.
  Date& operator+=(long nDays);
  Date& operator-=(long nDays);
  Date& operator++();
  Date& operator--();
  Date operator++(int);
  Date operator--(int);
  friend Date operator+(const Date& rDate, long nDays);
  friend Date operator-(const Date& rDate, long nDays);
  friend long operator-(const Date& rDate1, const Date& rDate2);  // days between

  friend BOOL operator==(const Date& r1, const Date& r2) { return r1.mnDate == r2.mnDate; }
  friend BOOL operator!=(const Date& r1, const Date& r2) { return r1.mnDate != r2.mnDate; }
  friend BOOL operator<(const Date& r1, const Date& r2) { return r1.mnDate < r2.mnDate; }
  friend BOOL operator>(const Date& r1, const Date& r2) { return r1.mnDate > r2.mnDate; }
  friend BOOL operator<=(const Date& r1, const Date& r2) { return r1.mnDate <= r2.mnDate; }
  friend BOOL operator>=(const Date& r1, const Date& r2) { return r1.mnDate >= r2.mnDate; }

 private:
  unsigned int mnDate = 0;
};

class Time {
 public:
  Time();                     // now
  explicit Time(long nTime);  // the number as GetTime gives it
  // Parts beyond their range carry over: Time(0, 90) is 1:30.
  Time(USHORT nHour, USHORT nMin, USHORT nSec = 0, USHORT n100Sec = 0);
  // Built from a time resource; defined by the resource manager of the class library. The
  // parts the resource leaves out start at 0.
  Time(const ResId& rResId);

  long GetTime() const { return mnTime; }
  void SetTime(long nTime);

  // The parts without the sign of a negative duration.
  USHORT GetHour() const;
  USHORT GetMin() const;
  USHORT GetSec() const;
  USHORT Get100Sec() const;
  // Each sets one part (carrying over as the constructor does, keeping the sign) and
  // answers the previous value.
  USHORT ChangeHour(USHORT nHour);
  USHORT ChangeMin(USHORT nMin);
  USHORT ChangeSec(USHORT nSec);
  USHORT Change100Sec(USHORT n100Sec);

  // The whole time in hundredths of a second, signed, and back.
  long GetTotal100Sec() const;
  static Time From100Sec(long long nTotal);

  Time& operator+=(const Time& rTime);
  Time& operator-=(const Time& rTime);
  Time operator-() const;
  friend Time operator+(const Time& r1, const Time& r2);
  friend Time operator-(const Time& r1, const Time& r2);

  friend BOOL operator==(const Time& r1, const Time& r2) { return r1.mnTime == r2.mnTime; }
  friend BOOL operator!=(const Time& r1, const Time& r2) { return r1.mnTime != r2.mnTime; }
  friend BOOL operator<(const Time& r1, const Time& r2) { return r1.mnTime < r2.mnTime; }
  friend BOOL operator>(const Time& r1, const Time& r2) { return r1.mnTime > r2.mnTime; }
  friend BOOL operator<=(const Time& r1, const Time& r2) { return r1.mnTime <= r2.mnTime; }
  friend BOOL operator>=(const Time& r1, const Time& r2) { return r1.mnTime >= r2.mnTime; }

 private:
  int mnTime = 0;
};

// Date() and Time() read the host's local clock unless a source is set here; the source
// fills the current date and time numbers (as GetDate and GetTime give them). Null goes
// back to the host clock. Lets tests and a virtual clock decide what "now" is.
typedef void (*NowSource)(unsigned long& rDate, long& rTime);
void SetNowSource(NowSource pSource);
