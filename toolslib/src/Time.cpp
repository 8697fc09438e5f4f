// Time: parts, carrying, the signed number and arithmetic.
#include "tools/datetime.h"

namespace internal {
void GetNow(unsigned long& rDate, long& rTime);
}

namespace {

// The largest time whose number fits 32 bits: 2147:48:36.47 is 2147483647.
const long long kMaxTotal = ((2147LL * 60 + 48) * 60 + 36) * 100 + 47;

long long TotalFromParts(long long nHour, long long nMin, long long nSec, long long n100Sec) {
  return ((nHour * 60 + nMin) * 60 + nSec) * 100 + n100Sec;
}

// Turns hundredths of a second into the decimal number that mnTime holds, two digits for each part
// after the hours: 372304 becomes 1020304, that is 1:02:03.04. Totals beyond the limit in either
// direction are cut to it, so the result fits an int.
int PackTotal(long long nTotal) {
  if (nTotal > kMaxTotal) nTotal = kMaxTotal;
  if (nTotal < -kMaxTotal) nTotal = -kMaxTotal;
  bool bNeg = nTotal < 0;
  long long n = bNeg ? -nTotal : nTotal;
  long long nPacked = n / 360000 * 1000000 + n / 6000 % 60 * 10000 + n / 100 % 60 * 100 + n % 100;
  return static_cast<int>(bNeg ? -nPacked : nPacked);
}

}  // namespace

Time::Time() {
  unsigned long nDate;
  long nTime;
  internal::GetNow(nDate, nTime);
  SetTime(nTime);
}

Time::Time(long nTime) : mnTime(0) {
  SetTime(nTime);
}

// Parts above their range carry: 1 hour and 75 minutes are stored as 2:15.
Time::Time(USHORT nHour, USHORT nMin, USHORT nSec, USHORT n100Sec)
    : mnTime(PackTotal(TotalFromParts(nHour, nMin, nSec, n100Sec))) {}

// A number whose parts are out of range (minutes 75) is carried into the next part.
void Time::SetTime(long nTime) {
  bool bNeg = nTime < 0;
  // Negated as unsigned, because the most negative long has no positive counterpart.
  unsigned long long n =
      bNeg ? 0ULL - static_cast<unsigned long long>(nTime) : static_cast<unsigned long long>(nTime);
  // Hours beyond the largest time are clamped first, so the total cannot overflow.
  unsigned long long nHour = n / 1000000;
  if (nHour > 100000) nHour = 100000;
  long long nTotal =
      TotalFromParts(static_cast<long long>(nHour), n / 10000 % 100, n / 100 % 100, n % 100);
  mnTime = PackTotal(bNeg ? -nTotal : nTotal);
}

namespace {
long Magnitude(int nTime) {
  return nTime < 0 ? -static_cast<long>(nTime) : nTime;
}
}  // namespace

USHORT Time::GetHour() const {
  return static_cast<USHORT>(Magnitude(mnTime) / 1000000);
}
USHORT Time::GetMin() const {
  return static_cast<USHORT>(Magnitude(mnTime) / 10000 % 100);
}
USHORT Time::GetSec() const {
  return static_cast<USHORT>(Magnitude(mnTime) / 100 % 100);
}
USHORT Time::Get100Sec() const {
  return static_cast<USHORT>(Magnitude(mnTime) % 100);
}

namespace {

// The getters return parts without a sign, so the sign is taken from the old number. Zero has no
// sign to keep: a negative time changed to zero counts as positive from then on.
int Rebuild(int nOld, long long nHour, long long nMin, long long nSec, long long n100Sec) {
  long long nTotal = TotalFromParts(nHour, nMin, nSec, n100Sec);
  return PackTotal(nOld < 0 ? -nTotal : nTotal);
}

}  // namespace

USHORT Time::ChangeHour(USHORT nHour) {
  USHORT nOld = GetHour();
  mnTime = Rebuild(mnTime, nHour, GetMin(), GetSec(), Get100Sec());
  return nOld;
}

// Minutes out of range carry into the hours: 1:10 changed with 75 becomes 2:15, and the old 10 is
// returned.
USHORT Time::ChangeMin(USHORT nMin) {
  USHORT nOld = GetMin();
  mnTime = Rebuild(mnTime, GetHour(), nMin, GetSec(), Get100Sec());
  return nOld;
}

USHORT Time::ChangeSec(USHORT nSec) {
  USHORT nOld = GetSec();
  mnTime = Rebuild(mnTime, GetHour(), GetMin(), nSec, Get100Sec());
  return nOld;
}

USHORT Time::Change100Sec(USHORT n100Sec) {
  USHORT nOld = Get100Sec();
  mnTime = Rebuild(mnTime, GetHour(), GetMin(), GetSec(), n100Sec);
  return nOld;
}

long Time::GetTotal100Sec() const {
  long long nTotal = TotalFromParts(GetHour(), GetMin(), GetSec(), Get100Sec());
  // At most 773211647 in magnitude, so a 32-bit long holds it.
  return static_cast<long>(mnTime < 0 ? -nTotal : nTotal);
}

Time Time::From100Sec(long long nTotal) {
  // Built from 0 rather than with the default constructor, which would read the clock.
  Time aTime(0L);
  aTime.mnTime = PackTotal(nTotal);
  return aTime;
}

// Adds in hundredths of a second, so that seconds and minutes carry. A sum beyond the limit stops
// there: 2147:00 plus 1:00 gives 2147:48:36.47.
Time& Time::operator+=(const Time& rTime) {
  *this = From100Sec(static_cast<long long>(GetTotal100Sec()) + rTime.GetTotal100Sec());
  return *this;
}

Time& Time::operator-=(const Time& rTime) {
  *this = From100Sec(static_cast<long long>(GetTotal100Sec()) - rTime.GetTotal100Sec());
  return *this;
}

Time Time::operator-() const {
  return From100Sec(-static_cast<long long>(GetTotal100Sec()));
}
Time operator+(const Time& r1, const Time& r2) {
  return Time(r1) += r2;
}
Time operator-(const Time& r1, const Time& r2) {
  return Time(r1) -= r2;
}
