// The date formatter: tolerant reading of typed dates, writing in the locale's short or long
// form, and stepping the day, month or year under the cursor.
#include "controls/ControlsImpl.h"

#include "resource/ResImpl.h"

namespace internal {

// A number part of a typed date or time: leading blanks, an optional sign, then the digits up
// to the first other character (none: 0). FALSE when the number does not fit [nMin, nMax]
// (a run of digits too long for its width is not read modulo the width).
BOOL ReadFieldNumber(const char* p, USHORT nLen, long nMin, long nMax, long& rValue) {
  USHORT i = 0;
  while (i < nLen && p[i] == ' ') ++i;
  BOOL bNeg = FALSE;
  if (i < nLen && (p[i] == '-' || p[i] == '+')) bNeg = p[i++] == '-';
  long long n = 0;
  for (; i < nLen && p[i] >= '0' && p[i] <= '9'; ++i) {
    n = n * 10 + (p[i] - '0');
    if (n > 0xFFFFFF) return FALSE;
  }
  if (bNeg) n = -n;
  if (n < nMin || n > nMax) return FALSE;
  rValue = (long)n;
  return TRUE;
}

}  // namespace internal

namespace {

BOOL IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number part of a date written with names: the non-digits in front dropped, then the
// run of digits taken off the front (none: 0).
BOOL TakeNumber(String& rText, USHORT& rValue) {
  USHORT i = 0, nLen = rText.Len();
  const char* p = rText.GetStr();
  while (i < nLen && !IsDigit(p[i])) ++i;
  USHORT nStart = i;
  while (i < nLen && IsDigit(p[i])) ++i;
  long n = 0;
  if (!internal::ReadFieldNumber(p + nStart, USHORT(i - nStart), 0, 0xFFFF, n)) return FALSE;
  rText.Erase(0, i);
  rValue = (USHORT)n;
  return TRUE;
}

// The month part of a date written with names: the full names of all months first, then
// their first three letters (French "jui" of juin lies in juillet, "mar" of mars in mardi),
// the text taken off up to and including the name; else a number part.
BOOL TakeMonth(String& rText, const International& rIntl, USHORT& rMonth) {
  for (int nPass = 0; nPass < 2; ++nPass) {
    for (USHORT i = 1; i <= 12; ++i) {
      String aName = rIntl.GetMonthName(i);
      if (nPass) aName = aName.Copy(0, 3);
      USHORT nPos = rText.Search(aName);
      if (nPos != STRING_NOTFOUND) {
        rText.Erase(0, USHORT(nPos + aName.Len()));
        rMonth = i;
        return TRUE;
      }
    }
  }
  return TakeNumber(rText, rMonth);
}

// The text's parts before the first, between the first and second, after the second
// separator.
BOOL SplitNumeric(const String& rText, char cSep, long aParts[3]) {
  const char* p = rText.GetStr();
  USHORT nLen = rText.Len();
  USHORT nFirst = rText.Search(cSep);
  USHORT nSecond = nFirst == STRING_NOTFOUND ? STRING_NOTFOUND : rText.Search(cSep, nFirst + 1);
  if (nSecond == STRING_NOTFOUND) return FALSE;
  USHORT aStart[3] = {0, USHORT(nFirst + 1), USHORT(nSecond + 1)};
  USHORT aEnd[3] = {nFirst, nSecond, nLen};
  for (int i = 0; i < 3; ++i)
    if (!internal::ReadFieldNumber(p + aStart[i], USHORT(aEnd[i] - aStart[i]), 0, 0xFFFF,
                                   aParts[i]))
      return FALSE;
  return TRUE;
}

}  // namespace

// ==== DateFmt ====

DateFmt::DateFmt() : ImplValueFmt(Date(10000101ul), Date(10000101ul), Date(99991231ul)) {}

DateFmt::DateFmt(const ResId&) : DateFmt() {
  internal::FieldResReader aReader(nullptr);
  ImplReadRes(aReader);
}

String DateFmt::ImplFormat(const Date& rDate) const {
  return mbLongFormat ? maIntl.GetLongDate(rDate) : maIntl.GetDate(rDate);
}

BOOL DateFmt::ImplParse(const String& rInput, Date& rDate) const {
  if (!rInput.Len()) return FALSE;
  const International& rIntl = ImplReadIntl();
  BOOL bLong = mnReadLong < 2 ? mnReadLong : mbLongFormat;
  int nOrder = bLong ? rIntl.GetLongDateFormat() : rIntl.GetDateFormat();
  String aText = rInput;
  USHORT nLetters = 0;
  for (USHORT i = 0; i < aText.Len() && nLetters < 2; ++i)
    if (String::IsAlpha(aText[i])) ++nLetters;
  long nDay = 0, nMonth = 0, nYear = 0;
  if (nLetters >= 2) {
    USHORT a[3] = {0, 0, 0};
    // The parts in order; the month is the one that may be a name.
    int nMonthAt = nOrder == MDY ? 0 : 1;
    for (int i = 0; i < 3; ++i)
      if (!(i == nMonthAt ? TakeMonth(aText, rIntl, a[i]) : TakeNumber(aText, a[i])))
        return FALSE;
    nMonth = a[nMonthAt];
    nDay = nOrder == MDY ? a[1] : nOrder == DMY ? a[0] : a[2];
    nYear = nOrder == MDY || nOrder == DMY ? a[2] : a[0];
  } else {
    char cSep = rIntl.GetDateSep();
    for (const char* p = ",.;:-/"; *p; ++p)
      if (*p != cSep) aText.SearchAndReplaceAll(*p, cSep);
    USHORT nFirst = aText.Search(cSep);
    if (nFirst == STRING_NOTFOUND) return FALSE;
    if (aText.Search(cSep, nFirst + 1) == STRING_NOTFOUND) {
      String aYear(Date().GetYear());  // today's
      if (nOrder == MDY || nOrder == DMY)
        aText += cSep, aText += aYear;
      else
        aText = aYear + cSep + aText;
    }
    long a[3];
    if (!SplitNumeric(aText, cSep, a)) return FALSE;
    nMonth = nOrder == YMD ? a[1] : nOrder == MDY ? a[0] : a[1];
    nDay = nOrder == MDY ? a[1] : nOrder == DMY ? a[0] : a[2];
    nYear = nOrder == MDY || nOrder == DMY ? a[2] : a[0];
  }
  // Checked as read: 101.3.94 is no 1 March.
  if (!nDay || !nMonth || nDay > 31 || nMonth > 12 || nYear > 9999) return FALSE;
  if (!bLong && nYear < 100) nYear += Date().GetYear() / 100 * 100;  // today's century
  Date aDate((unsigned long)(nYear * 10000 + nMonth * 100 + nDay));
  if (!aDate.IsValid()) return FALSE;
  rDate = ImplClamp(aDate);
  return TRUE;
}

// The texts are read by the form they were written in: a long date read as a short one
// would not read at all.
BOOL DateFmt::ChangeLongFormat(BOOL bLong) {
  BYTE bOld = std::exchange(mbLongFormat, BYTE(bLong ? 1 : 0));
  mnReadLong = bOld;
  ReformatAll();
  mnReadLong = 2;
  return bOld;
}

BOOL DateFmt::ImplParseWritten(const String& rText, Date& rDate) {
  BYTE nReadLong = std::exchange(mnReadLong, BYTE(2));
  BOOL bRead = ImplValueFmt::ImplParseWritten(rText, rDate);
  mnReadLong = nReadLong;
  return bRead;
}

BOOL DateFmt::ImplIsKeyAccepted(const KeyEvent& rKEvt) const {
  if (!mbStrict || mbLongFormat) return TRUE;
  if (internal::IsFieldKeyGroup(rKEvt)) return TRUE;
  char c = rKEvt.GetCharCode();
  return c && (IsDigit(c) || c == maIntl.GetDateSep());
}

Date DateFmt::ImplStepped(const Date& rDate, const String& rText, Selection aSel,
                          BOOL bUp) const {
  aSel.Justify();
  int nOrder = mbLongFormat ? maIntl.GetLongDateFormat() : maIntl.GetDateFormat();
  int nPart = 1;  // 1 day, 2 month, 3 year after the mapping below
  if (aSel.Len() == (int32_t)rText.Len()) {
    nPart = 1;
  } else {
    int n = 1;
    if (!mbLongFormat) {
      char cSep = maIntl.GetDateSep();
      for (USHORT i = 0; i < rText.Len() && (short)i < aSel.Min(); ++i)
        if (rText[i] == cSep) ++n;
      if (n > 3) n = 0;
    }
    static const int kParts[3][4] = {{0, 2, 1, 3}, {0, 1, 2, 3}, {0, 3, 2, 1}};
    if (nOrder < MDY || nOrder > YMD) return rDate;
    nPart = kParts[nOrder][n];
    if (!nPart) return rDate;
  }
  BOOL bCentury = mbLongFormat ? maIntl.IsLongDateCentury() : maIntl.IsDateCentury();
  USHORT nYear = rDate.GetYear(), nMonth = rDate.GetMonth(), nDay = rDate.GetDay();
  USHORT nShown = bCentury ? nYear : USHORT(nYear % 100);
  USHORT nLimit = bCentury ? 9999 : 99;
  Date aDate = rDate;
  switch (nPart) {
    case 1:
      if (bUp && !(nMonth == 12 && nDay == 31 && nShown == nLimit)) ++aDate;
      if (!bUp && !(nMonth == 1 && nDay == 1 && nShown == 0)) --aDate;
      return aDate;
    case 2:
      if (bUp) {
        if (nMonth < 12)
          ++nMonth;
        else if (nShown < nLimit)
          nMonth = 1, ++nYear;
      } else {
        if (nMonth > 1)
          --nMonth;
        else if (nShown > 0)
          nMonth = 12, --nYear;
      }
      break;
    default:
      if (bUp && nShown < nLimit) ++nYear;
      if (!bUp && nShown > 0) --nYear;
      break;
  }
  USHORT nDays = Date::GetDaysInMonth(nMonth, nYear);
  if (nDay > nDays) nDay = nDays;
  return Date(nDay, nMonth, nYear);
}

BOOL DateFmt::ImplReadRes(ImplFieldResReader& rReader) {
  USHORT nMask = 0;
  if (!rReader.Words(&nMask, 1)) return FALSE;
  USHORT nWord = 0;
  if ((nMask & 0x01) && !rReader.ValueRec(maMin)) return FALSE;
  if ((nMask & 0x02) && !rReader.ValueRec(maMax)) return FALSE;
  if (nMask & 0x04) {
    if (!rReader.Words(&nWord, 1)) return FALSE;
    mbLongFormat = (nWord & 0xFF) ? 1 : 0;
  }
  if (nMask & 0x08) {
    if (!rReader.Words(&nWord, 1)) return FALSE;
    mbStrict = (nWord & 0xFF) ? 1 : 0;
  }
  if ((nMask & 0x10) && !rReader.Intl(maIntl)) return FALSE;
  if (nMask & 0x20) {
    Date aDate(0ul);
    if (!rReader.ValueRec(aDate)) return FALSE;
    maSaved = maLast = ImplClamp(aDate);
  }
  return TRUE;
}
