// The number formatters: NumFmt (numbers), CurrFmt (amounts). Reading a number from a text,
// writing it by the locale, and the value state a formatted field or box keeps.
#include <cstdint>

#include "controls/ControlsImpl.h"

namespace {

constexpr long kLongMin = INT32_MIN;
constexpr long kLongMax = INT32_MAX;
// Beyond 10^9 a power of ten does not fit 32 bits.
constexpr USHORT kMaxDigits = 9;

// Keeps values within 32 bits even where long is wider.
long Saturate(long long n) { return n < kLongMin ? kLongMin : n > kLongMax ? kLongMax : (long)n; }

long long Pow10(USHORT n) {
  long long p = 1;
  while (n--) p *= 10;
  return p;
}

BOOL IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

namespace internal {

// Reads the text as an integer scaled by 10^nDigits: with two digits, "12.345" collects 1234, and
// the 5 rounds it up to 1235. Characters that are neither digit, sign nor decimal separator are
// skipped, so thousands separators and unit words do no harm. Without a single digit it returns
// FALSE and leaves rValue alone.
BOOL ParseNumber(const String& rText, long& rValue, long nMin, long nMax, USHORT nDigits,
                 const International& rIntl, BOOL bCurrency) {
  // One pass over the characters: this runs for every entry of a box.
  const char* p = rText.GetStr();
  USHORT nBegin = 0, nEnd = rText.Len();
  while (nBegin < nEnd && p[nBegin] == ' ') ++nBegin;
  while (nEnd > nBegin && p[nEnd - 1] == ' ') --nEnd;
  if (nBegin == nEnd) return FALSE;
  const char cSep = rIntl.GetNumDecimalSep();
  // Without a separator nSep ends at nEnd, and the fraction loop below does not run.
  USHORT nSep = nBegin;
  while (nSep < nEnd && p[nSep] != cSep) ++nSep;
  BOOL bNegative = FALSE;
  if (!bCurrency) {
    // A plain number is negative only if the minus is its very first character after the blanks.
    bNegative = nSep > nBegin && p[nBegin] == '-';
  } else if (p[nBegin] == '(' && p[nEnd - 1] == ')') {
    bNegative = TRUE;
  } else {
    // In an amount the minus may stand before or after the currency sign, so everything up to the
    // first digit is searched.
    for (USHORT i = nBegin; i < nEnd && !IsDigit(p[i]); ++i)
      if (p[i] == '-') {
        bNegative = TRUE;
        break;
      }
    USHORT nFormat = rIntl.GetCurrNegativeFormat();
    // Only for these locale formats does a minus behind the last digit count, as in "5-".
    if (!bNegative && (nFormat == 3 || nFormat == 6 || nFormat == 7 || nFormat == 10)) {
      for (USHORT i = (USHORT)(nEnd - 1); i > nBegin && !IsDigit(p[i]); --i)
        if (p[i] == '-') {
          bNegative = TRUE;
          break;
        }
    }
  }
  // Saturated before the clamp: a text longer than 32 bits hold does not wrap.
  constexpr long long kCap = 1LL << 40;
  long long nValue = 0;
  BOOL bAny = FALSE;
  auto add = [&](char c) {
    nValue = nValue * 10 + (c - '0');
    // Capping at every digit keeps the product within 64 bits however long the text is. The cap
    // lies far beyond 32 bits, so Saturate still yields the limit.
    if (nValue > kCap) nValue = kCap;
  };
  for (USHORT i = nBegin; i < nSep; ++i)
    if (IsDigit(p[i])) {
      add(p[i]);
      bAny = TRUE;
    }
  USHORT nFrac = 0;
  BOOL bRoundUp = FALSE;
  for (USHORT i = (USHORT)(nSep + 1); i < nEnd; ++i) {
    if (!IsDigit(p[i])) continue;
    bAny = TRUE;
    if (nFrac < nDigits)
      add(p[i]);
    else if (nFrac == nDigits)
      bRoundUp = p[i] > '4';
    // Stops one past nDigits, so only the first surplus digit decides the rounding: with one
    // digit, "0.449" gives 4, since the 9 is ignored.
    if (nFrac <= nDigits) ++nFrac;
  }
  if (!bAny) return FALSE;
  // Missing decimals are filled with zeros: with two digits, "1.5" goes from 15 to 150.
  for (; nFrac < nDigits; ++nFrac) add('0');
  if (bNegative) nValue = -nValue;
  // Done after the sign is applied, so halves move away from zero: without decimals, "-1.5" gives
  // -2.
  if (bRoundUp) nValue += bNegative ? -1 : 1;
  long n = Saturate(nValue);
  if (n < nMin)
    n = nMin;
  else if (n > nMax)
    n = nMax;
  rValue = n;
  return TRUE;
}

BOOL EditHasFocus(Edit& rEdit) {
  Window* pInner = WindowAccess::InnerField(rEdit);
  // The focus may sit on the inner field rather than on the Edit itself, so both are asked.
  return rEdit.HasFocus() || (pInner && pInner->HasFocus());
}

void SetFormatText(Edit* pEdit, const String& rText, BOOL bKeepSelection) {
  if (!pEdit) return;
  // Setting the text may disturb the selection, so it is saved and put back, but only while the
  // user is in the field.
  if (bKeepSelection && EditHasFocus(*pEdit)) {
    Selection aSel = pEdit->GetSelection();
    pEdit->Window::SetText(rText);
    pEdit->ChangeSelection(aSel);
  } else {
    pEdit->Window::SetText(rText);
  }
}

BOOL IsFieldKeyGroup(const KeyEvent& rKEvt) {
  USHORT nGroup = rKEvt.GetKeyCode().GetCode() & 0x0F00;
  return nGroup == 0x0300 || nGroup == 0x0400 || nGroup == 0x0500;
}

}  // namespace internal

// ==== NumFmt ====

NumFmt::NumFmt() : NumFmt(1) {}

// The kind selects the digits to follow: 3 means the currency digits of the locale, other values
// its number digits. Without an Application the default locale stays.
NumFmt::NumFmt(USHORT nKind) : mnKind(nKind) {
  if (Application* pApp = GetpApp()) maIntl = pApp->GetAppInternational();
  maIntl.ChangeNumDigits(0);
}

NumFmt::NumFmt(const ResId&) : NumFmt() {
  internal::FieldResReader aReader(nullptr);
  ImplReadRes(aReader);
}

NumFmt::~NumFmt() = default;

long NumFmt::ImplClamp(long nValue) const {
  if (nValue < mnMin) return mnMin;
  if (nValue > mnMax) return mnMax;
  return nValue;
}

void NumFmt::ReformatAll() { Reformat(); }

void NumFmt::Reformat() {
  if (!mpEdit) return;
  long nValue;
  if (ImplParse(mpEdit->GetText(), nValue)) {
    // mnSavedValue is left alone here, so IsValueModified still notices what the user typed.
    mnLastValue = nValue;
    ImplSetText(ImplFormat(nValue), FALSE);
  } else {
    // Unreadable text is replaced by the last good value, which SetValue also makes the saved one.
    SetValue(mnLastValue);
  }
}

long NumFmt::ChangeMin(long nMin) {
  long nOld = std::exchange(mnMin, Saturate(nMin));
  // Reformatting clamps the value on display to the new limit at once.
  ReformatAll();
  return nOld;
}

long NumFmt::ChangeMax(long nMax) {
  long nOld = std::exchange(mnMax, Saturate(nMax));
  ReformatAll();
  return nOld;
}

BOOL NumFmt::ChangeStrictFormat(BOOL bStrict) {
  BOOL bOld = mbStrict;
  mbStrict = bStrict ? 1 : 0;
  ReformatAll();
  return bOld;
}

International NumFmt::ChangeInternational(const International& rIntl) {
  International aOld = maIntl;
  // The texts written in the old locale are read in it (read in the new one, "1,234.56"
  // would turn into 1.23456).
  mpReadIntl = &aOld;
  // Taken before ImplSetDigits changes mnDigits, because the old text has to be read with the old
  // count.
  mnReadDigits = mnDigits;
  maIntl = rIntl;
  ImplSetDigits(mnKind == 3 ? maIntl.GetCurrDigits() : maIntl.GetNumDigits());
  ReformatAll();
  // The pointer refers to a local variable, so it must be cleared before returning.
  mpReadIntl = nullptr;
  return aOld;
}

// At most 9, also into the locale copy (its currency digits for amounts).
void NumFmt::ImplSetDigits(USHORT nDigits) {
  mnDigits = nDigits > kMaxDigits ? kMaxDigits : nDigits;
  if (mnKind == 3)
    maIntl.ChangeCurrDigits(mnDigits);
  else
    maIntl.ChangeNumDigits(mnDigits);
}

USHORT NumFmt::ChangeDecimalDigits(USHORT nDigits) {
  USHORT nOld = mnDigits;
  ImplSetDigits(nDigits);
  ReformatAll();
  return nOld;
}

void NumFmt::ImplSetText(const String& rText, BOOL bKeepSelection) {
  internal::SetFormatText(mpEdit, rText, bKeepSelection);
}

void NumFmt::SetValue(long nValue) {
  nValue = ImplClamp(Saturate(nValue));
  // Both become equal, so a value set by the program does not count as modified.
  mnSavedValue = mnLastValue = nValue;
  ImplSetText(ImplFormat(nValue), TRUE);
}

long NumFmt::GetValue() const {
  if (!mpEdit) return 0;
  long nValue;
  // While the text cannot be read, for example when it is empty, the last good value stands in.
  return ImplParse(mpEdit->GetText(), nValue) ? nValue : mnLastValue;
}

BOOL NumFmt::IsValueModified() const { return GetValue() != mnSavedValue; }

Fraction NumFmt::ConvertToFraction(long nValue) {
  return Fraction(nValue, (long)Pow10(mnDigits));
}

long NumFmt::ConvertToLong(const Fraction& rFrac) {
  if (rFrac.GetDenominator() <= 0) return 0;
  // The multiplication runs in 64 bits and the division cuts off: with two digits, 1/3 gives 33. A
  // denominator of zero or less gives 0.
  return Saturate((long long)rFrac.GetNumerator() * Pow10(mnDigits) / rFrac.GetDenominator());
}

long NumFmt::Normalize(long nValue) const { return Saturate((long long)nValue * Pow10(mnDigits)); }

long NumFmt::Denormalize(long nValue) const {
  long long nFactor = Pow10(mnDigits);
  // Half the factor is added to round: with two digits, 1250 gives (1250 + 50) / 100 = 13, and
  // 1249 gives 12.
  return Saturate(((long long)nValue + nFactor / 2) / nFactor);
}

String NumFmt::ImplFormat(long nValue) const { return maIntl.GetNum(nValue, mnDigits); }

BOOL NumFmt::ImplParse(const String& rText, long& rValue) const {
  return internal::ParseNumber(rText, rValue, mnMin, mnMax, ImplReadDigits(), ImplReadIntl(),
                               FALSE);
}

BOOL NumFmt::ImplIsKeyAccepted(const KeyEvent& rKEvt) const {
  // Filters keys only in strict mode. The field key groups pass, a key without a character is
  // refused, and otherwise digits, the minus and the locale's separators are let through.
  if (!mbStrict) return TRUE;
  if (internal::IsFieldKeyGroup(rKEvt)) return TRUE;
  char c = rKEvt.GetCharCode();
  if (!c) return FALSE;
  return IsDigit(c) || c == '-' || c == maIntl.GetNumDecimalSep() ||
         (maIntl.IsNumThousandSep() && c == maIntl.GetNumThousandSep());
}

// u16 mask: bit 0 minimum, 1 maximum, 2 strict, 3 a locale record, 4 digits, 5 value.
BOOL NumFmt::ImplReadRes(ImplFieldResReader& rReader) {
  // The parts follow one another in the order of their bits, and only those with a set bit are
  // present, so the reads below must keep this order.
  USHORT nMask = 0;
  if (!rReader.Words(&nMask, 1)) return FALSE;
  long n = 0;
  if (nMask & 0x01) {
    if (!rReader.Long(n)) return FALSE;
    mnMin = Saturate(n);
  }
  if (nMask & 0x02) {
    if (!rReader.Long(n)) return FALSE;
    mnMax = Saturate(n);
  }
  if (nMask & 0x04) {
    USHORT nStrict = 0;
    if (!rReader.Words(&nStrict, 1)) return FALSE;
    mbStrict = (nStrict & 0xFF) ? 1 : 0;
  }
  if (nMask & 0x08) {
    International aIntl;
    if (!rReader.Intl(aIntl)) return FALSE;
    maIntl = aIntl;
    mnDigits = maIntl.GetNumDigits() > kMaxDigits ? kMaxDigits : maIntl.GetNumDigits();
  }
  if (nMask & 0x10) {
    USHORT nDigits = 0;
    if (!rReader.Words(&nDigits, 1)) return FALSE;
    // Comes after the locale record, so an explicit digit count overrides the one from that
    // record.
    mnDigits = nDigits > kMaxDigits ? kMaxDigits : nDigits;
    maIntl.ChangeCurrDigits(mnDigits);
  }
  if (nMask & 0x20) {
    if (!rReader.Long(n)) return FALSE;
    // The limits have been read by now, so the value can be clamped to them.
    mnSavedValue = mnLastValue = ImplClamp(Saturate(n));
  }
  maIntl.ChangeNumDigits(mnDigits);
  // Amounts follow the locale's currency digits.
  if (mnKind == 3) mnDigits = maIntl.GetCurrDigits() > kMaxDigits ? kMaxDigits : maIntl.GetCurrDigits();
  return TRUE;
}

String NumFmt::ImplRewrite(const String& rText) const {
  long nValue;
  // Text that holds no number is rewritten as an empty string.
  return ImplParse(rText, nValue) ? ImplFormat(nValue) : String();
}

// There is only one kept pair, so a second keep overwrites the first.
void NumFmt::ImplKeepValues(BOOL bRestore) {
  if (bRestore) {
    mnSavedValue = mnKeptSaved;
    mnLastValue = mnKeptLast;
  } else {
    mnKeptSaved = mnSavedValue;
    mnKeptLast = mnLastValue;
  }
}

BOOL ImplFieldResReader::Long(long& rValue) {
  USHORT aHalves[2] = {0, 0};
  if (!Words(aHalves, 2)) return FALSE;
  // The high half comes first. The cast through int32_t keeps the sign where long is wider: 0xFFFF
  // and 0xFFFE give -2.
  rValue = (long)(int32_t)(((uint32_t)aHalves[0] << 16) | aHalves[1]);
  return TRUE;
}

// ==== CurrFmt ====

CurrFmt::CurrFmt() : NumFmt(3) {
  // The base constructor has set up the number digits, while amounts need the currency digits of
  // the locale.
  mnDigits = maIntl.GetCurrDigits() > kMaxDigits ? kMaxDigits : maIntl.GetCurrDigits();
}

CurrFmt::CurrFmt(const ResId&) : CurrFmt() {
  internal::FieldResReader aReader(nullptr);
  ImplReadRes(aReader);
}

void CurrFmt::Reformat() {
  if (!mpEdit) return;
  long nValue;
  if (ImplParse(mpEdit->GetText(), nValue)) {
    ImplSetText(ImplFormat(nValue), FALSE);
    // The text just written, in the locale it was written in.
    const International* pRead = std::exchange(mpReadIntl, nullptr);
    // The value is taken from the text as written, so mnLastValue matches what the field shows
    // after formatting.
    if (ImplParse(mpEdit->GetText(), nValue)) mnLastValue = nValue;
    // Put back, because ChangeInternational may still be running and clears it itself.
    mpReadIntl = pRead;
  } else {
    SetValue(mnLastValue);
  }
}

long CurrFmt::GetValue() const { return NumFmt::GetValue(); }

String CurrFmt::ImplFormat(long nValue) const { return maIntl.GetCurr(nValue); }

BOOL CurrFmt::ImplParse(const String& rText, long& rValue) const {
  const International& rIntl = ImplReadIntl();
  // The digits come from the locale the text is read in, not from mnDigits, which may already
  // belong to the new one.
  return internal::ParseNumber(rText, rValue, mnMin, mnMax, rIntl.GetCurrDigits(), rIntl, TRUE);
}
