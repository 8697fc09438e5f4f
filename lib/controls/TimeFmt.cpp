// The time formatter: tolerant reading of typed times of day and durations, writing in the
// locale's form, and stepping the hours, minutes, seconds or hundredths under the cursor.
#include <cstring>

#include "controls/ControlsImpl.h"

namespace {

// Turns typed text into a time of day or a duration and back, and steps the part under the cursor.
// Reading maps the accepted separators to the locale's one, splits the text into up to four
// numbers and joins them as hundredths of a second. mbDuration decides whether a minus sign is
// allowed and whether AM and PM marks count, and meFormat which parts are kept. A change of either
// reformats the text.
const Time kDayStart(0, 0, 0, 0);
const Time kDayEnd(23, 59, 59, 99);

}  // namespace

TimeFmt::TimeFmt() : ImplValueFmt(Time(0L), kDayStart, kDayEnd) {}

TimeFmt::TimeFmt(const ResId&) : TimeFmt() {
  internal::FieldResReader aReader(nullptr);
  ImplReadRes(aReader);
}

String TimeFmt::ImplFormat(const Time& rTime) const {
  BOOL bSec = meFormat != TIMEF_NONE, b100Sec = meFormat == TIMEF_100TH;
  return mbDuration ? maIntl.GetDuration(rTime, bSec, b100Sec)
                    : maIntl.GetTime(rTime, bSec, b100Sec);
}

BOOL TimeFmt::ImplParse(const String& rInput, Time& rTime) const {
  if (!rInput.Len()) return FALSE;
  const International& rIntl = ImplReadIntl();
  char cSep = rIntl.GetTimeSep();
  // In a duration '-' is a sign; in a time of day it may also separate, so 10-30 reads as 10:30.
  const char* pSeps = mbDuration ? ",.;:/" : ",.;:/-";
  // Negative: a '-' at the start or at the start of a part (after a separator).
  BOOL bNegative = rInput[0] == '-';
  for (USHORT i = 1; i < rInput.Len() && !bNegative; ++i)
    if (rInput[i] == '-') {
      // The sign is taken from the text because the number loses it in -0:30. The test for a null
      // character is needed since strchr also finds the terminator.
      char cBefore = rInput[USHORT(i - 1)];
      bNegative = cBefore && (cBefore == cSep || std::strchr(pSeps, cBefore));
    }
  String aText = rInput;
  for (const char* p = pSeps; *p; ++p)
    if (*p != cSep) aText.SearchAndReplaceAll(*p, cSep);
  const char* p = aText.GetStr();
  USHORT nLen = aText.Len();
  // At least one separator is required, so a bare 12 is refused.
  if (aText.Search(cSep) == STRING_NOTFOUND) return FALSE;
  // Hours, minutes, seconds, hundredths; the hundredths are the whole rest.
  long aParts[4] = {0, 0, 0, 0};
  USHORT nStart = 0;
  // nStart may equal nLen: after a trailing separator the empty part is still read.
  for (int i = 0; i < 4 && nStart <= nLen; ++i) {
    USHORT nEnd = i == 3 ? STRING_NOTFOUND : aText.Search(cSep, nStart);
    if (nEnd == STRING_NOTFOUND) nEnd = nLen;
    if (!internal::ReadFieldNumber(p + nStart, USHORT(nEnd - nStart), -32768, 32767, aParts[i]))
      return FALSE;
    if (nEnd == nLen) break;
    nStart = USHORT(nEnd + 1);
  }
  // Tested before unused parts are dropped, so 10:30:75 is refused even where seconds are not
  // kept.
  if (aParts[1] > 59 || aParts[2] > 59 || aParts[3] > 99) return FALSE;
  if (meFormat == TIMEF_NONE) aParts[2] = 0;
  if (meFormat != TIMEF_100TH) aParts[3] = 0;
  for (long n : aParts)
    if (n < 0) bNegative = TRUE;
  if (bNegative && !mbDuration) return FALSE;
  // One minus makes the whole duration negative: -1:30 becomes 1 and 30 here and is negated as a
  // whole below.
  for (long& n : aParts) n = n < 0 ? -n : n;
  if (!mbDuration) {
    aText.ToUpper();
    // 3 PM becomes 15 and 12 PM stays 12, while 12 AM becomes 0.
    if (aText.Search(rIntl.GetTimePM().Upper()) != STRING_NOTFOUND && aParts[0] < 12)
      aParts[0] += 12;
    if (aText.Search(rIntl.GetTimeAM().Upper()) != STRING_NOTFOUND && aParts[0] == 12)
      aParts[0] = 0;
  }
  // Hours beyond what a time holds saturate rather than wrap.
  Time aTime = Time::From100Sec(((aParts[0] * 60LL + aParts[1]) * 60 + aParts[2]) * 100 +
                                aParts[3]);
  if (bNegative) aTime = -aTime;
  rTime = ImplClamp(aTime);
  return TRUE;
}

TimeFieldFormat TimeFmt::ChangeFormat(TimeFieldFormat eFormat) {
  TimeFieldFormat eOld = std::exchange(meFormat, eFormat);
  ReformatAll();
  return eOld;
}

BOOL TimeFmt::ChangeDuration(BOOL bDuration) {
  BYTE bOld = std::exchange(mbDuration, BYTE(bDuration ? 1 : 0));
  ReformatAll();
  return bOld;
}

BOOL TimeFmt::ImplIsKeyAccepted(const KeyEvent& rKEvt) const {
  if (!mbStrict || internal::IsFieldKeyGroup(rKEvt)) return TRUE;
  char c = rKEvt.GetCharCode();
  if (!c) return FALSE;
  return (c >= '0' && c <= '9') || c == maIntl.GetTimeSep() ||
         (meFormat == TIMEF_100TH && c == maIntl.GetTime100SecSep()) ||
         (mbDuration && c == '-');
}

// The separators before the selection's start give the part: in 10:30:15 with the cursor at 4,
// only the one at 2 counts, so the minutes step by 6000 hundredths.
Time TimeFmt::ImplStepped(const Time& rTime, const String& rText, Selection aSel,
                          BOOL bUp) const {
  aSel.Justify();
  char cSep = maIntl.GetTimeSep(), c100Sep = maIntl.GetTime100SecSep();
  int nPart = 1;
  for (USHORT nPos = 0;;) {
    USHORT nNext = rText.Search(cSep, nPos), n100 = rText.Search(c100Sep, nPos);
    // The nearer separator wins; this relies on STRING_NOTFOUND being greater than a real
    // position.
    if (n100 < nNext) nNext = n100;
    if (nNext == STRING_NOTFOUND || (short)nNext >= aSel.Min()) break;
    // A text of more than four parts leaves the time unchanged.
    if (++nPart > 4) return rTime;
    nPos = USHORT(nNext + 1);
  }
  static const long kSteps[4] = {360000, 6000, 100, 1};
  Time aStep = Time::From100Sec(bUp ? kSteps[nPart - 1] : -kSteps[nPart - 1]);
  if (mbDuration) {
    Time aTime = rTime;
    aTime += aStep;  // saturates at the extremes
    return aTime;
  }
  Time aSum = rTime + aStep;
  // A time of day stops at the day's ends: an hour up from 23:30 gives 23:59:59.99.
  return aSum < kDayStart ? kDayStart : aSum > kDayEnd ? kDayEnd : aSum;
}

// Optional fields follow the mask in bit order, so they have to be read in this order. A failure
// midway keeps those already read.
BOOL TimeFmt::ImplReadRes(ImplFieldResReader& rReader) {
  USHORT nMask = 0;
  if (!rReader.Words(&nMask, 1)) return FALSE;
  if ((nMask & 0x01) && !rReader.ValueRec(maMin)) return FALSE;
  if ((nMask & 0x02) && !rReader.ValueRec(maMax)) return FALSE;
  // The first entry is null because the format is not a flag and is set separately.
  BYTE* aFlags[3] = {nullptr, &mbDuration, &mbStrict};
  for (int i = 0; i < 3; ++i) {
    if (!(nMask & (0x04 << i))) continue;
    USHORT nWord = 0;
    if (!rReader.Words(&nWord, 1)) return FALSE;
    if (i == 0)
      meFormat = (nWord & 0xFF) > TIMEF_100TH ? TIMEF_100TH : TimeFieldFormat(nWord & 0xFF);
    else
      *aFlags[i] = (nWord & 0xFF) ? 1 : 0;
  }
  if ((nMask & 0x20) && !rReader.Intl(maIntl)) return FALSE;
  if (nMask & 0x40) {
    Time aTime(0L);
    if (!rReader.ValueRec(aTime)) return FALSE;
    maSaved = maLast = ImplClamp(aTime);
  }
  return TRUE;
}
