// International: dates, times, durations, numbers and currency amounts as text.
#include <string>

#include "InternationalImpl.h"

namespace {

// n in decimal, at least nWidth digits (zeros in front).
void AppendNumber(String& rStr, unsigned long long n, USHORT nWidth = 1) {
  // The largest 64-bit value has 20 decimal digits, so 24 characters are enough; the digits are
  // filled in from the end.
  char aBuf[24];
  char* pEnd = aBuf + sizeof(aBuf);
  char* p = pEnd;
  do {
    *--p = static_cast<char>('0' + n % 10);
    // The test comes after the first digit, so 0 still gives "0".
    n /= 10;
  } while (n);
  // nWidth is a minimum: 5 with width 2 gives "05", while 123 with width 2 stays "123".
  for (USHORT nLen = static_cast<USHORT>(pEnd - p); nLen < nWidth; ++nLen) rStr += '0';
  rStr += String(p, static_cast<USHORT>(pEnd - p));
}

// Without the century 2005 becomes "05"; the fixed width of 2 keeps the zero.
void AppendYear(String& rStr, USHORT nYear, BOOL bCentury) {
  if (bCentury)
    AppendNumber(rStr, nYear);
  else
    AppendNumber(rStr, nYear % 100, 2);
}

}  // namespace

// Each part is built as text first, then the order is chosen through pointers, so the two
// separators are added in one place for all orders.
String International::GetDate(const Date& rDate) const {
  String aDay, aMonth, aYear;
  AppendNumber(aDay, rDate.GetDay(), mbDateDayLeadingZero ? 2 : 1);
  AppendNumber(aMonth, rDate.GetMonth(), mbDateMonthLeadingZero ? 2 : 1);
  AppendYear(aYear, rDate.GetYear(), mbDateCentury);
  const String* aParts[3];
  switch (meDateFormat) {
    case MDY:
      aParts[0] = &aMonth, aParts[1] = &aDay, aParts[2] = &aYear;
      break;
    case DMY:
      aParts[0] = &aDay, aParts[1] = &aMonth, aParts[2] = &aYear;
      break;
    default:
      aParts[0] = &aYear, aParts[1] = &aMonth, aParts[2] = &aDay;
      break;
  }
  String aStr(*aParts[0]);
  aStr += mcDateSep;
  aStr += *aParts[1];
  aStr += mcDateSep;
  aStr += *aParts[2];
  return aStr;
}

// Each part carries its own trailing separator before the parts are joined. For Spain that is
// "martes, " + "22 de " + "diciembre de " + "2026".
String International::GetLongDate(const Date& rDate) const {
  String aStr;
  if (meLongDateDayOfWeekFormat == DAYOFWEEK_SHORT || meLongDateDayOfWeekFormat == DAYOFWEEK_LONG) {
    DayOfWeek eDay = rDate.GetDayOfWeek();
    aStr += meLongDateDayOfWeekFormat == DAYOFWEEK_LONG ? GetDayName(eDay) : GetAbbrevDayName(eDay);
    aStr += maLongDateDayOfWeekSep;
  }
  String aDay, aMonth, aYear;
  AppendNumber(aDay, rDate.GetDay(), mbLongDateDayLeadingZero ? 2 : 1);
  aDay += maLongDateDaySep;
  switch (meLongDateMonthFormat) {
    case MONTH_SHORT:
      aMonth = GetAbbrevMonthName(rDate.GetMonth());
      break;
    case MONTH_LONG:
      aMonth = GetMonthName(rDate.GetMonth());
      break;
    default:
      AppendNumber(aMonth, rDate.GetMonth(), meLongDateMonthFormat == MONTH_ZERO ? 2 : 1);
  }
  aMonth += maLongDateMonthSep;
  AppendYear(aYear, rDate.GetYear(), mbLongDateCentury);
  aYear += maLongDateYearSep;
  switch (meLongDateFormat) {
    case MDY:
      aStr += aMonth, aStr += aDay, aStr += aYear;
      break;
    case DMY:
      aStr += aDay, aStr += aMonth, aStr += aYear;
      break;
    default:
      aStr += aYear, aStr += aMonth, aStr += aDay;
      break;
  }
  return aStr;
}

namespace {

// The hour is passed in separately because GetTime may have converted it to the 12-hour clock; the
// other fields are read from rTime.
void AppendClock(String& rStr, const Time& rTime, USHORT nHour, BOOL bLeadingZero, char cSep,
                 char c100Sep, BOOL bSec, BOOL b100Sec) {
  AppendNumber(rStr, nHour, bLeadingZero ? 2 : 1);
  rStr += cSep;
  AppendNumber(rStr, rTime.GetMin(), 2);
  // Hundredths make no sense without seconds, so b100Sec brings the seconds in even when bSec is
  // FALSE.
  if (bSec || b100Sec) {
    rStr += cSep;
    AppendNumber(rStr, rTime.GetSec(), 2);
  }
  if (b100Sec) {
    rStr += c100Sep;
    AppendNumber(rStr, rTime.Get100Sec(), 2);
  }
}

}  // namespace

String International::GetTime(const Time& rTime, BOOL bSec, BOOL b100Sec) const {
  String aStr;
  // The sign is taken from the whole time value, because the hour below is unsigned and cannot
  // carry it.
  if (rTime.GetTime() < 0) aStr += '-';
  USHORT nHour = rTime.GetHour();
  // Hours past a day (a duration given as a clock time) are written as they are.
  BOOL b12 = meTimeFormat == HOUR_12 && nHour < 24;
  // On the 12-hour clock 0 and 12 are both shown as 12, and 13 as 1.
  USHORT nShown = b12 ? (nHour % 12 ? nHour % 12 : 12) : nHour;
  AppendClock(aStr, rTime, nShown, mbTimeLeadingZero, mcTimeSep, mcTime100SecSep, bSec, b100Sec);
  if (b12) {
    const String& rSuffix = nHour < 12 ? maTimeAM : maTimePM;
    if (rSuffix.Len()) {
      aStr += ' ';
      aStr += rSuffix;
    }
  }
  return aStr;
}

// Unlike GetTime, this has no 12-hour conversion and no suffix, so 14 hours stay 14 whatever
// meTimeFormat says.
String International::GetDuration(const Time& rTime, BOOL bSec, BOOL b100Sec) const {
  String aStr;
  if (rTime.GetTime() < 0) aStr += '-';
  AppendClock(aStr, rTime, rTime.GetHour(), mbTimeLeadingZero, mcTimeSep, mcTime100SecSep, bSec,
              b100Sec);
  return aStr;
}

namespace {

struct NumberStyle {
  char mcDecimalSep, mcThousandSep;  // thousands separator 0: none
  BOOL mbLeadingZero, mbTrailingZeros;
};

// The magnitude of nNumber with nDigits decimal digits (scaled: 1234 with 2 is 12.34), built
// in one buffer: every formatted field's text and box entry is written here.
std::string FormatMagnitude(long nNumber, USHORT nDigits, const NumberStyle& rStyle) {
  // The negation is done in unsigned arithmetic because the smallest long has no positive
  // counterpart; for -5 the wraparound yields 5.
  unsigned long long nMag = nNumber < 0 ? 0ULL - static_cast<unsigned long long>(nNumber)
                                        : static_cast<unsigned long long>(nNumber);
  // The digits and at least one integer digit must fit a string (with room for the
  // separators of a short integer part); more digits than that are not written.
  const USHORT kMaxDigits = STRING_MAXLEN - 32;
  if (nDigits > kMaxDigits) nDigits = kMaxDigits;
  char aNum[24];
  char* pEnd = aNum + sizeof(aNum);
  char* pNum = pEnd;
  do {
    *--pNum = static_cast<char>('0' + nMag % 10);
    nMag /= 10;
  } while (nMag);
  size_t nNumLen = static_cast<size_t>(pEnd - pNum);
  // The digit string is the number padded with zeros to nDigits + 1 digits.
  size_t nTotal = nNumLen > size_t(nDigits) + 1 ? nNumLen : size_t(nDigits) + 1;
  // For 5 with 2 digits nNumLen is 1 and nTotal is 3, so the digits are "005": one integer digit
  // and two decimals, 0.05.
  size_t nIntLen = nTotal - nDigits;
  // Reads the padded string without building it: positions before the real digits give '0', the
  // rest come from pNum.
  auto digit = [&](size_t i) { return i + nNumLen < nTotal ? '0' : pNum[i + nNumLen - nTotal]; };
  size_t nFracLen = nDigits;
  // Only decimals are stripped, so 1250 with 3 digits becomes 1.25 while the zeros of 100 with 0
  // digits stay.
  if (!rStyle.mbTrailingZeros)
    while (nFracLen && digit(nIntLen + nFracLen - 1) == '0') --nFracLen;
  std::string aStr;
  aStr.reserve(nIntLen + nIntLen / 3 + nFracLen + 2);
  // Without the leading zero 0.5 is written ".5".
  BOOL bOmitInt = nIntLen == 1 && digit(0) == '0' && !rStyle.mbLeadingZero && nFracLen;
  // The zero is omitted only if decimals remain, so the value 0 with its decimals stripped still
  // gives "0" and not an empty text.
  if (!bOmitInt) {
    for (size_t i = 0; i < nIntLen; ++i) {
      // A separator goes where a multiple of three digits is left: in 1234 that is at i = 1,
      // giving "1,234". Testing i keeps 123 from starting with one.
      if (i && rStyle.mcThousandSep && (nIntLen - i) % 3 == 0) aStr += rStyle.mcThousandSep;
      aStr += digit(i);
    }
  }
  if (nFracLen) {
    aStr += rStyle.mcDecimalSep;
    for (size_t i = 0; i < nFracLen; ++i) aStr += digit(nIntLen + i);
  }
  return aStr;
}

}  // namespace

// FormatMagnitude drops the sign, so it is put in front here: -123456 with 2 digits is "-1,234.56"
// in the US settings.
String International::GetNum(long nNumber, USHORT nDigits) const {
  NumberStyle aStyle = {mcNumDecimalSep, mbNumThousandSep ? mcNumThousandSep : '\0',
                        mbNumLeadingZero, mbNumTrailingZeros};
  std::string aStr = nNumber < 0 ? "-" : "";
  aStr += FormatMagnitude(nNumber, nDigits, aStyle);
  return String(aStr.data(), static_cast<USHORT>(aStr.size()));
}

String International::GetCurr(long nNumber) const {
  // Amounts always show their currency digits and a leading zero.
  NumberStyle aStyle = {mcNumDecimalSep, mbNumThousandSep ? mcNumThousandSep : '\0', TRUE, TRUE};
  // The magnitude has no sign, because the negative formats below place it differently or use
  // parentheses.
  std::string aMag = FormatMagnitude(nNumber, mnCurrDigits, aStyle);
  String n(aMag.data(), static_cast<USHORT>(aMag.size()));
  const String& s = maCurrSymbol;
  if (nNumber >= 0) {
    switch (mnCurrPositiveFormat) {
      case 1:
        return n + s;
      case 2:
        return s + ' ' + n;
      case 3:
        return n + ' ' + s;
      default:
        return s + n;
    }
  }
  // For -123456 the US format 0 gives "($1,234.56)" and the Swiss format 2 gives "CHF-1'234.56".
  switch (mnCurrNegativeFormat) {
    case 0:
      return '(' + s + n + ')';
    case 2:
      return s + '-' + n;
    case 3:
      return s + n + '-';
    case 4:
      return '(' + n + s + ')';
    case 5:
      return '-' + n + s;
    case 6:
      return n + '-' + s;
    case 7:
      return n + s + '-';
    case 8:
      return '-' + n + ' ' + s;
    case 9:
      return '-' + s + ' ' + n;
    case 10:
      return n + ' ' + s + '-';
    // Format 1 has no case of its own and arrives here, which gives the United Kingdom its minus
    // sign before the pound sign.
    default:
      return '-' + s + n;
  }
}
