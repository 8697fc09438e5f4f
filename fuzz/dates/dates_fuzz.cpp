// A text of arbitrary bytes and random settings (locale, date order, separators, century,
// long form, time format, duration, limits, mask and literals) through the date reader, the
// time reader and the pattern rebuild, then the rest as key presses to a strict pattern
// field. A date read is valid and within the limits, a time within its limits, and a rebuilt
// text as long as a non-empty mask.
#include <cstdint>

#include <qx/controls.h>

#include "fuzz_reader.h"

namespace {

using qxfuzz::Reader;

const std::pair<LanguageType, CountryType> kLocales[] = {
    {LANGUAGE_ENGLISH_US, COUNTRY_USA}, {LANGUAGE_GERMAN, COUNTRY_GERMANY},
    {LANGUAGE_FRENCH, COUNTRY_FRANCE},  {LANGUAGE_SPANISH, COUNTRY_SPAIN},
    {LANGUAGE_DUTCH, COUNTRY_NETHERLANDS},
};

const char kSeps[] = ".,;:-/ ";

// A valid date for a limit (an invalid one would be the clamped result of every text).
Date SomeDate(Reader& r, const Date& rDefault) {
  Date aDate(USHORT(r.Byte() % 32), USHORT(r.Byte() % 13), USHORT(r.Word() % 10000));
  return aDate.IsValid() ? aDate : rDefault;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  auto [eLang, eCountry] = kLocales[in.Byte() % (sizeof kLocales / sizeof kLocales[0])];
  International aIntl(eLang, eCountry);
  uint8_t nFlags = in.Byte();
  aIntl.ChangeDateFormat(DateFormat(in.Byte() % 4));  // 3: an order no locale has
  aIntl.ChangeLongDateFormat(DateFormat(in.Byte() % 3));
  aIntl.ChangeDateSep(kSeps[in.Byte() % 7]);
  aIntl.ChangeTimeSep(kSeps[in.Byte() % 7]);
  aIntl.ChangeTime100SecSep(kSeps[in.Byte() % 7]);
  aIntl.ChangeDateCentury(nFlags & 1);
  aIntl.ChangeLongDateCentury((nFlags & 2) != 0);
  if (nFlags & 4) {
    aIntl.ChangeTimeAM(in.Text(4));
    aIntl.ChangeTimePM(in.Text(4));
  }
  Date aMin = SomeDate(in, Date(1, 1, 1000)), aMax = SomeDate(in, Date(31, 12, 9999));
  if (aMax < aMin) std::swap(aMin, aMax);
  Time aTMin = Time::From100Sec((int32_t)(in.Word() << 16 | in.Word()));
  Time aTMax = Time::From100Sec((int32_t)(in.Word() << 16 | in.Word()));
  if (aTMax < aTMin) std::swap(aTMin, aTMax);
  String aMask = in.Text(40), aLiterals = in.Text(40);
  String aText = in.Text(255);

  DateFmt aDate;
  aDate.ChangeInternational(aIntl);
  aDate.ChangeLongFormat((nFlags & 8) != 0);
  aDate.ChangeMin(aMin);
  aDate.ChangeMax(aMax);
  Date aRead;
  if (aDate.ImplParse(aText, aRead) &&
      (!aRead.IsValid() || aRead < aMin || aRead > aMax))
    __builtin_trap();
  aDate.ImplStepped(aRead, aText, Selection(short(in.Byte()), short(in.Byte())), nFlags & 16);

  TimeFmt aTime;
  aTime.ChangeInternational(aIntl);
  aTime.ChangeFormat(TimeFieldFormat(in.Byte() % 3));
  aTime.ChangeDuration((nFlags & 32) != 0);
  aTime.ChangeMin(aTMin);
  aTime.ChangeMax(aTMax);
  Time aTRead(0L);
  if (aTime.ImplParse(aText, aTRead) && (aTRead < aTMin || aTRead > aTMax)) __builtin_trap();
  aTime.ImplStepped(aTRead, aText, Selection(short(in.Byte()), short(in.Byte())), nFlags & 64);

  PatFmt aPattern;
  aPattern.SetMask(aMask, aLiterals);
  String aRebuilt = aPattern.ImplRebuild(aText);
  if (aMask.Len() && aRebuilt.Len() != aMask.Len()) __builtin_trap();

  // The rest: keys (code, character) to a strict pattern field.
  PatternField aField(nullptr, 0);
  aField.SetMask(aMask, aLiterals);
  aField.ChangeStrictFormat(TRUE);
  aField.SetString(aText);
  for (int i = 0; i < 64 && !in.AtEnd(); ++i) {
    USHORT nCode = in.Word();
    char c = char(in.Byte());
    if (nCode & 0x8000) aField.ChangeSelection(Selection(short(nCode & 0xFF), short(c)));
    else aField.KeyInput(KeyEvent(c, KeyCode(nCode)));
  }
  return 0;
}
