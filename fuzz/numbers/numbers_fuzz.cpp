// A text of arbitrary bytes and random settings (locale, digits, limits, unit, currency
// formats) through the three parsers. A valid result lies within the limits, and its written
// form reads back to it.
#include <climits>
#include <cstdint>
#include <cstring>

#include <qx/controls.h>

#include "fuzz_reader.h"

namespace {

using qxfuzz::Reader;

const std::pair<LanguageType, CountryType> kLocales[] = {
    {LANGUAGE_ENGLISH_US, COUNTRY_USA},     {LANGUAGE_ENGLISH_UK, COUNTRY_UNITED_KINGDOM},
    {LANGUAGE_GERMAN, COUNTRY_GERMANY},     {LANGUAGE_GERMAN_SWISS, COUNTRY_SWITZERLAND},
    {LANGUAGE_FRENCH, COUNTRY_FRANCE},      {LANGUAGE_DUTCH, COUNTRY_NETHERLANDS},
};

// The empty override leaves values of a custom unit unconverted.
class Metric : public MetFmt {
 public:
  void CustomConvert() override {}
};

// Refused text ends the check. An accepted value must lie within the limits, and formatting it and
// parsing the result must succeed and give the same number.
template <class F>
void Check(F& rFmt, const String& rText) {
  long n = 0;
  if (!rFmt.ImplParse(rText, n)) return;
  if (n < rFmt.GetMin() || n > rFmt.GetMax()) __builtin_trap();
  long nBack = 0;
  if (!rFmt.ImplParse(rFmt.ImplFormat(n), nBack) || nBack != n) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  auto [eLang, eCountry] = kLocales[in.Byte() % (sizeof kLocales / sizeof kLocales[0])];
  International aIntl(eLang, eCountry);
  uint8_t nFlags = in.Byte();
  // The remainders keep the formats in range: 0 to 13 for negative amounts, 0 to 4 for positive
  // ones.
  aIntl.ChangeCurrNegativeFormat(in.Byte() % 14);
  aIntl.ChangeCurrPositiveFormat(in.Byte() % 5);
  aIntl.EnableNumThousandSep(nFlags & 1);
  aIntl.ChangeNumLeadingZero((nFlags & 2) != 0);
  aIntl.ChangeNumTrailingZeros((nFlags & 4) != 0);
  USHORT nDigits = in.Byte() % 12;
  long nMin = in.Long(), nMax = in.Long();
  if (nMin > nMax) std::swap(nMin, nMax);  // crossed limits clamp to either end
  FieldUnit eUnit = FieldUnit(in.Byte() % 12);
  // Read last, because it takes what the settings have left over, up to the cap of 2000.
  String aText = in.Rest(2000);

  NumFmt aNum;
  aNum.ChangeInternational(aIntl);
  aNum.ChangeDecimalDigits(nDigits);
  aNum.ChangeMin(nMin);
  aNum.ChangeMax(nMax);
  Check(aNum, aText);

  CurrFmt aCurr;
  // Currency digits travel inside the locale settings, not through the formatter as for the other
  // two, so they are set before the settings are handed over.
  aIntl.ChangeCurrDigits(nDigits);
  aCurr.ChangeInternational(aIntl);
  aCurr.ChangeMin(nMin);
  aCurr.ChangeMax(nMax);
  Check(aCurr, aText);

  Metric aMet;
  aMet.ChangeInternational(aIntl);
  aMet.ChangeDecimalDigits(nDigits);
  aMet.ChangeUnit(eUnit);
  // Set whatever unit was drawn, so a custom unit has its text without a case of its own.
  aMet.ChangeCustomUnitText("units");
  aMet.ChangeMin(nMin);
  aMet.ChangeMax(nMax);
  Check(aMet, aText);
  return 0;
}
