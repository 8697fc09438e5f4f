// MetFmt: lengths with a unit. The unit word at the end of a typed text, the conversions
// between the units by the exact ratios of their sizes, and the metric text.
#include <cstdint>

#include <tools/bigint.h>

#include "controls/ControlsImpl.h"

namespace {

// The size of each unit in millimetres as a fraction, and its written text.
struct UnitRow {
  // The numerator is 0 for the first and last rows, which have no size. Those rows have no
  // partners in kPairs, so ConvertValue returns before it could divide by them.
  long long mnNum, mnDen;
  const char* mpText;
};
// Indexed by FieldUnit, so the rows must keep the order of that enumeration, as must those of
// kPairs. A twip is 254/14400 mm, that is 25.4 mm divided by 1440.
const UnitRow kUnits[] = {
    {0, 1, ""},             {1, 1, "mm"},          {10, 1, "cm"},
    {1000, 1, "m"},         {1000000, 1, "km"},    {254, 14400, "twips"},
    {254, 720, "pt"},       {254, 60, "pi"},       {254, 10, "\""},
    {3048, 10, "'"},        {1609000, 1, "miles"}, {0, 1, ""},
};

// The pairs that convert (both directions), as bits of the other unit per unit.
constexpr unsigned Bit(FieldUnit e) { return 1u << e; }
constexpr unsigned kImperial = Bit(FUNIT_POINT) | Bit(FUNIT_PICA) | Bit(FUNIT_INCH) | Bit(FUNIT_FOOT);
// A pair that is not listed is not converted: millimetres to kilometres, for one, leaves the
// number as it is. A new pair has to be entered in both rows to work in both directions.
const unsigned kPairs[12] = {
    0,
    /* mm */ Bit(FUNIT_CM) | Bit(FUNIT_M) | Bit(FUNIT_TWIP) | kImperial,
    /* cm */ Bit(FUNIT_MM) | Bit(FUNIT_M) | Bit(FUNIT_TWIP) | kImperial,
    /* m */ Bit(FUNIT_MM) | Bit(FUNIT_CM) | Bit(FUNIT_KM) | kImperial | Bit(FUNIT_MILE),
    /* km */ Bit(FUNIT_M) | Bit(FUNIT_FOOT) | Bit(FUNIT_MILE),
    /* twip */ Bit(FUNIT_MM) | Bit(FUNIT_CM) | kImperial,
    /* pt */ Bit(FUNIT_MM) | Bit(FUNIT_CM) | Bit(FUNIT_M) | Bit(FUNIT_TWIP) | Bit(FUNIT_PICA) |
        Bit(FUNIT_INCH) | Bit(FUNIT_FOOT),
    /* pi */ Bit(FUNIT_MM) | Bit(FUNIT_CM) | Bit(FUNIT_M) | Bit(FUNIT_TWIP) | Bit(FUNIT_POINT) |
        Bit(FUNIT_INCH) | Bit(FUNIT_FOOT),
    /* in */ Bit(FUNIT_MM) | Bit(FUNIT_CM) | Bit(FUNIT_M) | Bit(FUNIT_TWIP) | Bit(FUNIT_POINT) |
        Bit(FUNIT_PICA) | Bit(FUNIT_FOOT),
    /* ft */ Bit(FUNIT_MM) | Bit(FUNIT_CM) | Bit(FUNIT_M) | Bit(FUNIT_KM) | Bit(FUNIT_TWIP) |
        Bit(FUNIT_POINT) | Bit(FUNIT_PICA) | Bit(FUNIT_INCH) | Bit(FUNIT_MILE),
    /* mile */ Bit(FUNIT_M) | Bit(FUNIT_KM) | Bit(FUNIT_FOOT),
    0,
};

// The unit words of typed texts, upper case.
struct UnitWord {
  const char* mpWord;
  FieldUnit meUnit;
};
// The whole word is compared, so "M" does not match inside "MM". Several spellings may lead to the
// same unit.
const UnitWord kWords[] = {
    {"MM", FUNIT_MM},     {"CM", FUNIT_CM},       {"M", FUNIT_M},         {"KM", FUNIT_KM},
    {"TWIP", FUNIT_TWIP}, {"TWIPS", FUNIT_TWIP},  {"PT", FUNIT_POINT},    {"PI", FUNIT_PICA},
    {"\"", FUNIT_INCH},   {"IN", FUNIT_INCH},     {"'", FUNIT_FOOT},      {"FT", FUNIT_FOOT},
    {"FOOT", FUNIT_FOOT}, {"FEET", FUNIT_FOOT},   {"MILE", FUNIT_MILE},   {"MILES", FUNIT_MILE},
};

BOOL IsDigit(char c) { return c >= '0' && c <= '9'; }
BOOL IsUnitChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\'' || c == '"';
}

constexpr long kLongMin = INT32_MIN;
constexpr long kLongMax = INT32_MAX;

}  // namespace

MetFmt::MetFmt() : NumFmt(2) {}

MetFmt::MetFmt(const ResId&) : MetFmt() {
  internal::FieldResReader aReader(nullptr);
  // Values not in the record keep the defaults set by the delegated constructor.
  ImplReadRes(aReader);
}

// The second u16 mask: bit 0 the unit (a byte in a 2-byte slot), bit 1 the custom unit text.
BOOL MetFmt::ImplReadRes(ImplFieldResReader& rReader) {
  // The number part comes first in the record, so it must be read before the mask of this class.
  if (!NumFmt::ImplReadRes(rReader)) return FALSE;
  USHORT nMask = 0;
  if (!rReader.Words(&nMask, 1)) return FALSE;
  if (nMask & 0x01) {
    USHORT nUnit = 0;
    if (!rReader.Words(&nUnit, 1)) return FALSE;
    nUnit &= 0xFF;
    // An unknown unit number becomes FUNIT_NONE, so meUnit stays a valid index into kUnits.
    meUnit = nUnit <= FUNIT_CUSTOM ? (FieldUnit)nUnit : FUNIT_NONE;
  }
  if ((nMask & 0x02) && !rReader.Text(maCustomUnitText)) return FALSE;
  return TRUE;
}

long MetFmt::ConvertValue(long nValue, FieldUnit eFrom, FieldUnit eTo) {
  // The range test must come before the table lookups, since both units are used as indexes.
  if (eFrom == eTo || eFrom > FUNIT_CUSTOM || eTo > FUNIT_CUSTOM) return nValue;
  if (!(kPairs[eFrom] & Bit(eTo))) return nValue;
  // size(from) / size(to) = c / b
  const UnitRow &rA = kUnits[eFrom], &rB = kUnits[eTo];
  BigInt c = BigInt(rA.mnNum) * BigInt(rB.mnDen), b = BigInt(rA.mnDen) * BigInt(rB.mnNum);
  BigInt r = BigInt(nValue) * c;
  // Adding half the divisor, with the sign of the value, rounds to the nearest whole. For 3 points
  // in millimetres, 3 * 254 = 762, plus 360 is 1122, and divided by 720 that gives 1.
  BigInt aHalf = b / BigInt(2);
  if (r < BigInt(0))
    r -= aHalf;
  else
    r += aHalf;
  r /= b;
  // A result too large for a long becomes 0.
  return r.IsLong() ? (long)r.GetLong() : 0;
}

// Looks for the last run of unit characters, so trailing blanks or digits do not matter: "12 mm "
// gives "mm". The caller gets the word as typed, and only the comparison uses upper case. No word,
// or an unknown one, gives FUNIT_NONE, which ConvertValue takes as already being in the target
// unit.
FieldUnit MetFmt::ImplUnitOf(const String& rText, const International& rIntl, String* pWord) {
  USHORT nLen = rText.Len();
  char cThousand = rIntl.IsNumThousandSep() ? rIntl.GetNumThousandSep() : 0;
  // An apostrophe between two digits is the thousands separator where the locale uses it.
  auto isUnit = [&](USHORT i) {
    char c = rText[i];
    if (!IsUnitChar(c)) return FALSE;
    // With the apostrophe as thousands separator, "1'234" has no unit word, but in "5'" the
    // apostrophe still means feet because no digit follows it.
    if (c == cThousand && i > 0 && i + 1 < nLen && IsDigit(rText[(USHORT)(i - 1)]) &&
        IsDigit(rText[(USHORT)(i + 1)]))
      return FALSE;
    return TRUE;
  };
  USHORT nEnd = nLen;
  while (nEnd > 0 && !isUnit((USHORT)(nEnd - 1))) --nEnd;
  USHORT nStart = nEnd;
  while (nStart > 0 && isUnit((USHORT)(nStart - 1))) --nStart;
  String aWord = rText.Copy(nStart, (USHORT)(nEnd - nStart));
  if (pWord) *pWord = aWord;
  if (!aWord.Len()) return FUNIT_NONE;
  aWord.ToUpper();
  for (const UnitWord& w : kWords)
    if (aWord == String(w.mpWord)) return w.meUnit;
  return FUNIT_NONE;
}

String MetFmt::ImplFormat(long nValue) const {
  String aText = maIntl.GetNum(nValue, mnDigits);
  aText += meUnit == FUNIT_CUSTOM ? maCustomUnitText : String(kUnits[meUnit].mpText);
  return aText;
}

BOOL MetFmt::ImplParse(const String& rText, long& rValue) const {
  long nValue;
  const International& rIntl = ImplReadIntl();
  // Parsed against the whole 32-bit range, because mnMin and mnMax are in meUnit while the typed
  // number is in its own unit. With a minimum of 10 mm, "1 m" clamped too early would become 10 m
  // instead of 1000 mm.
  if (!internal::ParseNumber(rText, nValue, kLongMin, kLongMax, ImplReadDigits(), rIntl, FALSE))
    return FALSE;
  nValue = ConvertValue(nValue, ImplUnitOf(rText, rIntl), meUnit);
  rValue = ImplClamp(nValue);
  return TRUE;
}

void MetFmt::Reformat() {
  if (!mpEdit) return;
  String aText = mpEdit->GetText();
  // The typed word is saved before the text is rewritten, so that it is there while CustomConvert
  // runs; it is emptied again at the end.
  if (meUnit == FUNIT_CUSTOM) ImplUnitOf(aText, maIntl, &maCurUnitText);
  long nValue;
  if (ImplParse(aText, nValue)) {
    mnLastValue = nValue;
    ImplSetText(ImplFormat(nValue), FALSE);
    if (meUnit == FUNIT_CUSTOM) CustomConvert();
  } else {
    // The last value is already in meUnit, and FUNIT_NONE keeps it from being converted again.
    SetValue(mnLastValue, FUNIT_NONE);
  }
  maCurUnitText = String();
}

FieldUnit MetFmt::ChangeUnit(FieldUnit eUnit) {
  // The field's text still ends in its old unit word, so reformatting converts the number: "10mm"
  // switched to centimetres becomes "1cm". The limits keep their numbers and count in the new unit
  // from here on.
  FieldUnit eOld = std::exchange(meUnit, eUnit > FUNIT_CUSTOM ? FUNIT_NONE : eUnit);
  ReformatAll();
  return eOld;
}

String MetFmt::ChangeCustomUnitText(const String& rText) {
  String aOld = std::exchange(maCustomUnitText, rText);
  ReformatAll();
  return aOld;
}

void MetFmt::SetValue(long nValue, FieldUnit eUnit) {
  NumFmt::SetValue(ConvertValue(nValue, eUnit, meUnit));
}

long MetFmt::GetValue(FieldUnit eUnit) const {
  return ConvertValue(NumFmt::GetValue(), meUnit, eUnit);
}

// The new limit is converted from eUnit, while the old one is returned in the formatter's own
// unit.
long MetFmt::ChangeMin(long nMin, FieldUnit eUnit) {
  return NumFmt::ChangeMin(ConvertValue(nMin, eUnit, meUnit));
}
long MetFmt::GetMin(FieldUnit eUnit) const { return ConvertValue(mnMin, meUnit, eUnit); }
long MetFmt::ChangeMax(long nMax, FieldUnit eUnit) {
  return NumFmt::ChangeMax(ConvertValue(nMax, eUnit, meUnit));
}
long MetFmt::GetMax(FieldUnit eUnit) const { return ConvertValue(mnMax, meUnit, eUnit); }

Link MetFmt::ChangeCustomConvertHdl(const Link& rLink) {
  return std::exchange(maCustomConvertHdl, rLink);
}
