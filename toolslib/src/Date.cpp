// Date: calendar facts and day arithmetic; the source of the current date and time.
#include <atomic>
#include <chrono>
#include <ctime>
#include <limits>
#include "tools/datetime.h"

namespace internal {

std::atomic<NowSource> aNowSource{nullptr};

// The current date and time numbers from the set source or the host's local clock.
void GetNow(unsigned long& rDate, long& rTime) {
  if (NowSource pSource = aNowSource.load(std::memory_order_acquire)) {
    pSource(rDate, rTime);
    return;
  }
  using namespace std::chrono;
  system_clock::time_point aNow = system_clock::now();
  std::time_t nSecs = system_clock::to_time_t(aNow);
  long nHundredths =
      static_cast<long>(duration_cast<milliseconds>(aNow.time_since_epoch()).count() % 1000 / 10);
  std::tm aTm{};
  localtime_r(&nSecs, &aTm);
  rDate = static_cast<unsigned long>(aTm.tm_year + 1900) * 10000 +
          static_cast<unsigned long>(aTm.tm_mon + 1) * 100 +
          static_cast<unsigned long>(aTm.tm_mday);
  rTime = aTm.tm_hour * 1000000L + aTm.tm_min * 10000L + aTm.tm_sec * 100L + nHundredths;
}

}  // namespace internal

void SetNowSource(NowSource pSource) {
  internal::aNowSource.store(pSource, std::memory_order_release);
}

namespace {

const USHORT aDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Days since 1 January 0000 of the proleptic Gregorian calendar (a count in eras of
// 400 years, each of 146097 days).
long DaysFromCivil(long nYear, long nMonth, long nDay) {
  nYear -= nMonth <= 2;
  long nEra = (nYear >= 0 ? nYear : nYear - 399) / 400;
  long nYoe = nYear - nEra * 400;
  long nDoy = (153 * (nMonth + (nMonth > 2 ? -3 : 9)) + 2) / 5 + nDay - 1;
  long nDoe = nYoe * 365 + nYoe / 4 - nYoe / 100 + nDoy;
  return nEra * 146097 + nDoe + 60;  // day 0 is 1 January 0000
}

void CivilFromDays(long nDays, long& rYear, long& rMonth, long& rDay) {
  nDays -= 60;
  long nEra = (nDays >= 0 ? nDays : nDays - 146096) / 146097;
  long nDoe = nDays - nEra * 146097;
  long nYoe = (nDoe - nDoe / 1460 + nDoe / 36524 - nDoe / 146096) / 365;
  long nDoy = nDoe - (365 * nYoe + nYoe / 4 - nYoe / 100);
  long nMp = (5 * nDoy + 2) / 153;
  rDay = nDoy - (153 * nMp + 2) / 5 + 1;
  rMonth = nMp < 10 ? nMp + 3 : nMp - 9;
  rYear = nYoe + nEra * 400 + (rMonth <= 2);
}

const long kFirstDay = 0;  // 1 January 0000
const long kLastDay = DaysFromCivil(9999, 12, 31);

// The day number of a date; a month outside 1 to 12 is taken as the nearest, and a day
// beyond the month's end (or 0) counts on from its first day.
long DayNumber(const Date& rDate) {
  long nMonth = rDate.GetMonth();
  if (nMonth < 1) nMonth = 1;
  if (nMonth > 12) nMonth = 12;
  return DaysFromCivil(rDate.GetYear(), nMonth, 1) + static_cast<long>(rDate.GetDay()) - 1;
}

Date FromDayNumber(long nDays) {
  if (nDays < kFirstDay) nDays = kFirstDay;
  if (nDays > kLastDay) nDays = kLastDay;
  long nYear, nMonth, nDay;
  CivilFromDays(nDays, nYear, nMonth, nDay);
  return Date(static_cast<USHORT>(nDay), static_cast<USHORT>(nMonth), static_cast<USHORT>(nYear));
}

}  // namespace

Date::Date() {
  unsigned long nDate;
  long nTime;
  internal::GetNow(nDate, nTime);
  mnDate = static_cast<unsigned int>(nDate);
}

Date::Date(USHORT nDay, USHORT nMonth, USHORT nYear)
    : mnDate(static_cast<unsigned int>(nYear % 10000) * 10000 + (nMonth % 100) * 100 + nDay % 100) {
}

USHORT Date::ChangeDay(USHORT nDay) {
  USHORT nOld = GetDay();
  *this = Date(nDay, GetMonth(), GetYear());
  return nOld;
}

USHORT Date::ChangeMonth(USHORT nMonth) {
  USHORT nOld = GetMonth();
  *this = Date(GetDay(), nMonth, GetYear());
  return nOld;
}

USHORT Date::ChangeYear(USHORT nYear) {
  USHORT nOld = GetYear();
  *this = Date(GetDay(), GetMonth(), nYear);
  return nOld;
}

BOOL Date::IsLeapYear(USHORT nYear) {
  return (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
}

USHORT Date::GetDaysInMonth(USHORT nMonth, USHORT nYear) {
  if (nMonth < 1 || nMonth > 12) return 0;
  return nMonth == 2 && IsLeapYear(nYear) ? 29 : aDaysInMonth[nMonth - 1];
}

USHORT Date::GetDaysInMonth() const {
  return GetDaysInMonth(GetMonth(), GetYear());
}

BOOL Date::IsValid() const {
  USHORT nDay = GetDay();
  return nDay >= 1 && nDay <= GetDaysInMonth() && GetYear() <= 9999;
}

DayOfWeek Date::GetDayOfWeek() const {
  // Day 0 (1 January 0000) was a Saturday.
  return static_cast<DayOfWeek>((DayNumber(*this) + SATURDAY) % 7);
}

USHORT Date::GetDayOfYear() const {
  return static_cast<USHORT>(DayNumber(*this) - DaysFromCivil(GetYear(), 1, 1) + 1);
}

Date& Date::operator+=(long nDays) {
  long nNow = DayNumber(*this);
  // Saturate far steps before adding so that no long overflows.
  if (nDays > kLastDay) nDays = kLastDay;
  if (nDays < -kLastDay) nDays = -kLastDay;
  *this = FromDayNumber(nNow + nDays);
  return *this;
}

Date& Date::operator-=(long nDays) {
  return *this +=
         nDays == std::numeric_limits<long>::min() ? std::numeric_limits<long>::max() : -nDays;
}

Date& Date::operator++() {
  return *this += 1;
}
Date& Date::operator--() {
  return *this -= 1;
}
Date Date::operator++(int) {
  Date aOld(*this);
  *this += 1;
  return aOld;
}
Date Date::operator--(int) {
  Date aOld(*this);
  *this -= 1;
  return aOld;
}

Date operator+(const Date& rDate, long nDays) {
  return Date(rDate) += nDays;
}
Date operator-(const Date& rDate, long nDays) {
  return Date(rDate) -= nDays;
}
long operator-(const Date& r1, const Date& r2) {
  return DayNumber(r1) - DayNumber(r2);
}
