// International: built-in settings, the texts of dates, times, numbers and amounts in
// en-US and de-DE, every currency format, ordering, upper case and the system language.
#include "tools/intl.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

namespace {

// Checks the text International produces, by formatting fixed values and comparing them byte for
// byte with literals. Accented letters in those literals are single code page bytes such as \x84,
// not UTF-8. Change and Enable calls alter the object and return the previous setting, so within a
// test later expectations depend on earlier calls and the order matters. The SystemLanguage tests
// change the environment of the whole process and put it back. The last two tests loop over ten
// languages and check properties a reader of the texts relies on, instead of exact strings.
std::string S(const String& r) {
  return std::string(r.GetStr(), r.Len());
}

// One row per language, with each column made from the same input. The rows are filled by position
// and the text columns share one type, so swapping two columns still compiles and shows up only as
// failing comparisons.
struct LocaleCase {
  LanguageType language;
  const char* date;
  const char* longDate;
  const char* time;      // 14:30:15.25 without seconds
  const char* timeSec;   // with seconds
  const char* time100;   // with hundredths
  const char* morning;   // 0:05 with seconds
  const char* num;       // 123456789 with 2 digits
  const char* numNeg;    // -1234 with 3 digits
  const char* numSmall;  // 5 with 2 digits
};

TEST(International, DatesTimesAndNumbersOfTheBuiltInLocales) {
  // A literal is split where a hex escape is followed by a letter that is also a hex digit:
  // "s\xA0" "bado" in one piece would read \xA0bad as a single escape. M\x84rz needs no split
  // because r is not a hex digit.
  const LocaleCase cases[] = {
      {LANGUAGE_ENGLISH_US, "3/5/1994", "Saturday, March 5, 1994", "2:30 PM", "2:30:15 PM",
       "2:30:15.25 PM", "12:05:00 AM", "1,234,567.89", "-1.234", "0.05"},
      {LANGUAGE_GERMAN, "05.03.1994", "Samstag, 5. M\x84rz 1994", "14:30", "14:30:15",
       "14:30:15,25", "00:05:00", "1.234.567,89", "-1,234", "0,05"},
      {LANGUAGE_ENGLISH_UK, "05/03/1994", "Saturday, 5 March 1994", "14:30", "14:30:15",
       "14:30:15.25", "00:05:00", "1,234,567.89", "-1.234", "0.05"},
      {LANGUAGE_GERMAN_SWISS, "05.03.1994", "Samstag, 5. M\x84rz 1994", "14:30", "14:30:15",
       "14:30:15.25", "00:05:00", "1'234'567.89", "-1.234", "0.05"},
      {LANGUAGE_FRENCH, "05/03/1994", "samedi 5 mars 1994", "14:30", "14:30:15", "14:30:15,25",
       "00:05:00", "1 234 567,89", "-1,234", "0,05"},
      {LANGUAGE_SPANISH, "05/03/1994",
       "s\xA0"
       "bado, 5 de marzo de 1994",
       "14:30", "14:30:15", "14:30:15,25", "00:05:00", "1.234.567,89", "-1,234", "0,05"},
      {LANGUAGE_DUTCH, "05-03-1994", "zaterdag 5 maart 1994", "14:30", "14:30:15", "14:30:15,25",
       "00:05:00", "1.234.567,89", "-1,234", "0,05"},
  };
  // Day, month, year. Day 5 and month 3 differ, so a swapped order shows (3/5 in the US, 05/03 in
  // the UK), and both are below 10, so leading zeros show too.
  const Date d(5, 3, 1994);
  const Time t(14, 30, 15, 25);
  for (const LocaleCase& c : cases) {
    International intl(c.language);
    SCOPED_TRACE(c.language);
    EXPECT_EQ(S(intl.GetDate(d)), c.date);
    EXPECT_EQ(S(intl.GetLongDate(d)), c.longDate);
    // The first flag asks for seconds and the second for hundredths. Left out, they give seconds
    // without hundredths, as the next line expects.
    EXPECT_EQ(S(intl.GetTime(t, FALSE)), c.time);
    EXPECT_EQ(S(intl.GetTime(t)), c.timeSec);
    EXPECT_EQ(S(intl.GetTime(t, TRUE, TRUE)), c.time100);
    EXPECT_EQ(S(intl.GetTime(Time(0, 5))), c.morning);
    // GetNum takes a whole number counted in units of the last decimal place: 123456789 with 2
    // digits is 1,234,567.89, and 5 with 2 digits is filled up with zeros to 0.05.
    EXPECT_EQ(S(intl.GetNum(123456789, 2)), c.num);
    EXPECT_EQ(S(intl.GetNum(-1234, 3)), c.numNeg);
    EXPECT_EQ(S(intl.GetNum(5, 2)), c.numSmall);
  }
}

TEST(International, TwelveHourClockAndDurations) {
  International us(LANGUAGE_ENGLISH_US);
  struct Case {
    Time t;
    const char* clock;
  };
  // Hour 0 is written as 12 AM and hour 12 as 12 PM. A time past the end of the day, 25:00, has no
  // place on a 12-hour clock and is written plainly without a suffix.
  for (Case c : {Case{Time(0, 15), "12:15 AM"}, Case{Time(12, 15), "12:15 PM"},
                 Case{Time(11, 59), "11:59 AM"}, Case{Time(23, 0), "11:00 PM"},
                 Case{Time(25, 0), "25:00"}}) {
    EXPECT_EQ(S(us.GetTime(c.t, FALSE)), c.clock);
  }
  // Durations never get AM or PM and may be negative. Hours are not wrapped at 24, so 125 hours
  // stay 125.
  EXPECT_EQ(S(us.GetDuration(-Time(1, 30), FALSE)), "-1:30");
  EXPECT_EQ(S(us.GetDuration(Time(125, 5, 7, 9), TRUE, TRUE)), "125:05:07.09");
  International de(LANGUAGE_GERMAN);
  // The German setting pads hours to two digits, giving 00:00:05, where the US duration above
  // starts with a single 1.
  EXPECT_EQ(S(de.GetDuration(Time(0, 0, 5, 0))), "00:00:05");
  EXPECT_EQ(de.GetTimeAM().Len(), 0);  // 24-hour locales have no suffixes
}

TEST(International, NumberSettings) {
  International intl(LANGUAGE_ENGLISH_US);
  EXPECT_EQ(S(intl.GetNum(0, 0)), "0");
  EXPECT_EQ(S(intl.GetNum(999, 0)), "999");
  EXPECT_EQ(S(intl.GetNum(1000, 0)), "1,000");
  EXPECT_EQ(S(intl.GetNum(-1000000, 0)), "-1,000,000");
  // Written as a subtraction because 2147483648 does not fit a 32-bit long. This minimum has no
  // positive counterpart in 32 bits, so formatting must not depend on simply negating the value.
  EXPECT_EQ(S(intl.GetNum(-2147483647L - 1, 0)), "-2,147,483,648");
  EXPECT_EQ(S(intl.GetNum(1, 5)), "0.00001");
  String many = intl.GetNum(-7, 65535);  // more digits than a string holds: cut, not wrapped
  // Both ends are checked, the sign with the first zeros and the final 7, so whatever is cut has
  // to come from the zeros between them.
  EXPECT_EQ(S(many.Copy(0, 4)), "-0.0");
  EXPECT_EQ(many[many.Len() - 1], '7');
  // Returns the old count, 2. From here on a GetNum call without a digit count uses 3, so 1500
  // becomes 1.500.
  EXPECT_EQ(intl.ChangeNumDigits(3), 2);
  EXPECT_EQ(S(intl.GetNum(1500)), "1.500");  // GetNum without digits uses the setting
  // Without trailing zeros 1500 shrinks to 1.5, and 2000 loses its decimal separator as well,
  // leaving 2 and not "2.".
  EXPECT_EQ(intl.ChangeNumTrailingZeros(FALSE), TRUE);
  EXPECT_EQ(S(intl.GetNum(1500, 3)), "1.5");
  EXPECT_EQ(S(intl.GetNum(2000, 3)), "2");
  // Both zero settings are off now. -500 with 3 digits drops the zeros on either side and becomes
  // -.5, but a value of zero must still leave one digit and not an empty text.
  EXPECT_EQ(intl.ChangeNumLeadingZero(FALSE), TRUE);
  EXPECT_EQ(S(intl.GetNum(-500, 3)), "-.5");
  EXPECT_EQ(S(intl.GetNum(0, 3)), "0");
  EXPECT_EQ(intl.EnableNumThousandSep(FALSE), TRUE);
  EXPECT_EQ(S(intl.GetNum(12345678, 0)), "12345678");
  // The US thousands separator is a comma too. Grouping was switched off above, so the comma in
  // 1234,5 can only be the decimal separator.
  EXPECT_EQ(intl.ChangeNumDecimalSep(','), '.');
  EXPECT_EQ(S(intl.GetNum(12345, 1)), "1234,5");
}

TEST(International, EveryCurrencyFormat) {
  // The position in each array is the format number passed to the Change call, so the order of the
  // entries is part of what is tested.
  const char* positive[] = {"$1,234.50", "1,234.50$", "$ 1,234.50", "1,234.50 $"};
  const char* negative[] = {"($1,234.50)", "-$1,234.50",  "$-1,234.50", "$1,234.50-",
                            "(1,234.50$)", "-1,234.50$",  "1,234.50-$", "1,234.50$-",
                            "-1,234.50 $", "-$ 1,234.50", "1,234.50 $-"};
  International us(LANGUAGE_ENGLISH_US);
  for (USHORT f = 0; f < 4; ++f) {
    us.ChangeCurrPositiveFormat(f);
    EXPECT_EQ(S(us.GetCurr(123450)), positive[f]) << f;
  }
  for (USHORT f = 0; f < 11; ++f) {
    us.ChangeCurrNegativeFormat(f);
    EXPECT_EQ(S(us.GetCurr(-123450)), negative[f]) << f;
  }
  us.ChangeCurrNegativeFormat(99);  // unknown formats still write a sign
  EXPECT_EQ(S(us.GetCurr(-5)), "-$0.05");

  // The same formats with a symbol of several letters and the two separators exchanged, which
  // shows that neither the symbol's length nor the US separators are built into the layouts.
  const char* dePositive[] = {"EUR1.234,50", "1.234,50EUR", "EUR 1.234,50", "1.234,50 EUR"};
  const char* deNegative[] = {"(EUR1.234,50)", "-EUR1.234,50",  "EUR-1.234,50", "EUR1.234,50-",
                              "(1.234,50EUR)", "-1.234,50EUR",  "1.234,50-EUR", "1.234,50EUR-",
                              "-1.234,50 EUR", "-EUR 1.234,50", "1.234,50 EUR-"};
  International de(LANGUAGE_GERMAN);
  // The defaults have to be checked before the loops below overwrite them. They match entry 3 of
  // the positive list and entry 8 of the negative one.
  EXPECT_EQ(S(de.GetCurr(123450)), "1.234,50 EUR");
  EXPECT_EQ(S(de.GetCurr(-123450)), "-1.234,50 EUR");
  for (USHORT f = 0; f < 4; ++f) {
    de.ChangeCurrPositiveFormat(f);
    EXPECT_EQ(S(de.GetCurr(123450)), dePositive[f]) << f;
  }
  for (USHORT f = 0; f < 11; ++f) {
    de.ChangeCurrNegativeFormat(f);
    EXPECT_EQ(S(de.GetCurr(-123450)), deNegative[f]) << f;
  }
  // With no decimal digits the amount counts whole units, so 7 is written as 7 EUR with no
  // separator.
  EXPECT_EQ(de.ChangeCurrDigits(0), 2);
  de.ChangeCurrPositiveFormat(3);
  EXPECT_EQ(S(de.GetCurr(7)), "7 EUR");
  // The literal is split after \x9C because the 0 that follows would otherwise be taken into the
  // escape.
  EXPECT_EQ(S(International(LANGUAGE_ENGLISH_UK).GetCurr(-1)),
            "-\x9C"
            "0.01");
}

TEST(International, LongDateAndShortDateSettings) {
  International intl(LANGUAGE_GERMAN);
  const Date d(5, 3, 1994);
  // Century and the day's leading zero are separate settings. The month keeps its zero, which
  // gives 5.03.94.
  EXPECT_EQ(intl.ChangeDateCentury(FALSE), TRUE);
  EXPECT_EQ(intl.ChangeDateDayLeadingZero(FALSE), TRUE);
  EXPECT_EQ(S(intl.GetDate(d)), "5.03.94");
  EXPECT_EQ(intl.ChangeDateFormat(YMD), DMY);
  EXPECT_EQ(intl.ChangeDateSep('-'), '.');
  // Year, month, day with the new separator: 2005 is cut to 05, the month is padded to 01 and the
  // day stays 1.
  EXPECT_EQ(S(intl.GetDate(Date(1, 1, 2005))), "05-01-1");
  intl.ChangeLongDateDayOfWeekFormat(DAYOFWEEK_SHORT);
  intl.ChangeLongDateDayLeadingZero(TRUE);
  intl.ChangeLongDateMonthFormat(MONTH_SHORT);
  intl.ChangeLongDateCentury(FALSE);
  // The old separator was empty. The new one is written after the year even when nothing follows
  // it, hence the closing "!" in the next expectation.
  EXPECT_EQ(S(intl.ChangeLongDateYearSep(String("!"))), "");
  EXPECT_EQ(S(intl.GetLongDate(d)), "Sa, 05. M\x84r 94!");
  intl.ChangeLongDateFormat(YMD);
  intl.ChangeLongDateMonthFormat(MONTH_ZERO);
  // Without a weekday its separator goes too. Each remaining part keeps its own separator behind
  // it wherever it stands, so the day's ". " now ends the text.
  intl.ChangeLongDateDayOfWeekFormat(DAYOFWEEK_NONE);
  EXPECT_EQ(S(intl.GetLongDate(d)), "94!03 05. ");
  EXPECT_EQ(S(intl.ChangeMonthName(3, String("Lenz"))), "M\x84rz");
  intl.ChangeLongDateMonthFormat(MONTH_LONG);
  EXPECT_EQ(S(intl.GetLongDate(d)), "94!Lenz 05. ");
  // Months count from 1 to 12; 13 gives an empty text.
  EXPECT_EQ(S(intl.GetMonthName(13)), "");
}

TEST(International, InitChoosesNamesByLanguageAndFormatsByCountry) {
  // English names with German formats.
  International mixed(LANGUAGE_ENGLISH_US, COUNTRY_GERMANY);
  // The month and weekday names are English, while the order and the dot after the day are German.
  // With US formats the same kind of date reads "Saturday, March 5, 1994".
  EXPECT_EQ(S(mixed.GetLongDate(Date(5, 3, 1994))), "Saturday, 5. March 1994");
  EXPECT_EQ(S(mixed.GetOKButtonText()), "OK");
  // A country alone brings its language.
  International swiss(LANGUAGE_SYSTEM, COUNTRY_SWITZERLAND);
  // GetRealLanguage gives the language settled on, GetLanguage the one asked for, here still
  // LANGUAGE_SYSTEM.
  EXPECT_EQ(swiss.GetRealLanguage(), LANGUAGE_GERMAN_SWISS);
  EXPECT_EQ(swiss.GetLanguage(), LANGUAGE_SYSTEM);
  EXPECT_EQ(S(swiss.GetButtonText(BUTTONTEXT_CLOSE)), "Schliessen");
  // Austria writes January as J\x84nner.
  EXPECT_EQ(S(International(LANGUAGE_GERMAN_AUSTRIAN).GetMonthName(1)), "J\x84nner");
  // A variant of a known language takes its names and its home country's formats.
  International belgian(2060);  // French (Belgium)
  EXPECT_EQ(belgian.GetRealLanguage(), LANGUAGE_FRENCH);
  EXPECT_EQ(belgian.GetRealCountry(), COUNTRY_FRANCE);
  // Unknown language and country: English (United States).
  International unknown(1049, 7);
  EXPECT_EQ(unknown.GetRealLanguage(), LANGUAGE_ENGLISH_US);
  EXPECT_EQ(unknown.GetRealCountry(), COUNTRY_USA);
  EXPECT_EQ(unknown.GetLanguage(), 1049);

  // Equality covers the settings and not just the language: one changed separator makes the copy
  // differ and leaves the original alone. Init drops such changes, so the two are equal again.
  International a(LANGUAGE_GERMAN), b(a);
  EXPECT_TRUE(a == b);
  b.ChangeTimeSep('.');
  EXPECT_TRUE(a != b);
  EXPECT_EQ(a.GetTimeSep(), ':');
  b.Init(LANGUAGE_GERMAN);
  EXPECT_TRUE(a == b);
}

TEST(International, ButtonTextsInTheLanguage) {
  struct Case {
    LanguageType language;
    const char* ok;
    const char* cancel;
    const char* help;
    const char* close;
  };
  const Case cases[] = {
      {LANGUAGE_ENGLISH_US, "OK", "Cancel", "Help", "Close"},
      {LANGUAGE_GERMAN, "OK", "Abbrechen", "Hilfe",
       "Schlie\xE1"
       "en"},
      {LANGUAGE_FRENCH, "OK", "Annuler", "Aide", "Fermer"},
      {LANGUAGE_ITALIAN, "OK", "Annulla", "Aiuto", "Chiudi"},
      {LANGUAGE_SPANISH, "Aceptar", "Cancelar", "Ayuda", "Cerrar"},
      {LANGUAGE_DUTCH, "OK", "Annuleren", "Help", "Sluiten"},
  };
  for (const Case& c : cases) {
    International intl(c.language);
    EXPECT_EQ(S(intl.GetOKButtonText()), c.ok);
    EXPECT_EQ(S(intl.GetCancelButtonText()), c.cancel);
    EXPECT_EQ(S(intl.GetHelpButtonText()), c.help);
    EXPECT_EQ(S(intl.GetButtonText(BUTTONTEXT_CLOSE)), c.close);
  }
  International intl(LANGUAGE_GERMAN);
  // Returns the old text, Ja, and replaces it in this object.
  EXPECT_EQ(S(intl.ChangeButtonText(BUTTONTEXT_YES, String("Jawohl"))), "Ja");
  EXPECT_EQ(S(intl.GetButtonText(BUTTONTEXT_YES)), "Jawohl");
  EXPECT_EQ(S(intl.GetButtonText(static_cast<ButtonTextType>(42))), "");
}

TEST(International, CompareOrdersLikeADictionary) {
  // The letters decide first; case and accents only break ties. So a, A, \x84 and \x8E stand
  // together before ab, and \xE1 sorts as ss, which puts it right after Masse and before Mast.
  International de(LANGUAGE_GERMAN);
  // Each text sorts before the next.
  const char* order[] = {"",
                         "10",
                         "9a",
                         "a",
                         "A",
                         "\x84",
                         "\x8E",
                         "ab",
                         "Apfel",
                         "\x8E"
                         "pfel",
                         "\x84rger",
                         "Bar",
                         "Masse",
                         "Ma\xE1"
                         "e",
                         "Mast",
                         "Zebra"};
  // Only neighbours are compared, in both directions, so a new entry must be inserted at its exact
  // place in the list.
  for (size_t i = 0; i + 1 < sizeof(order) / sizeof(order[0]); ++i) {
    EXPECT_EQ(de.Compare(order[i], order[i + 1]), COMPARE_LESS)
        << order[i] << " < " << order[i + 1];
    EXPECT_EQ(de.Compare(order[i + 1], order[i]), COMPARE_GREATER) << order[i + 1];
  }
  EXPECT_EQ(de.Compare("gleich", "gleich"), COMPARE_EQUAL);
  // Byte order would put every accented letter after z.
  EXPECT_EQ(de.Compare("\x81"
                       "bel",
                       "zebra"),
            COMPARE_LESS);
  // Spanish: n with tilde is a letter of its own after n; elsewhere it sorts with n.
  International es(LANGUAGE_SPANISH);
  // As a plain n the word would sort before cano, since a comes before o. Coming after cano but
  // before caoa shows a letter between n and o.
  EXPECT_EQ(es.Compare("ca\xA4"
                       "a",
                       "cano"),
            COMPARE_GREATER);
  EXPECT_EQ(es.Compare("ca\xA4"
                       "a",
                       "caoa"),
            COMPARE_LESS);
  EXPECT_EQ(de.Compare("ca\xA4"
                       "a",
                       "cano"),
            COMPARE_LESS);
  // Long texts take the same path as short ones.
  String longA, longB;
  // The texts differ only in their last character, after 200 equal ones. By byte value \x84 would
  // sort after b; as a form of a it sorts before.
  longA.Expand(200, 'x');
  longB = longA;
  longA += "\x84";
  longB += "b";
  EXPECT_EQ(de.Compare(longA, longB), COMPARE_LESS);
}

TEST(International, ToUpperInCharacterSets) {
  International intl(LANGUAGE_GERMAN);
  EXPECT_EQ(intl.ToUpper('\x84', CHARSET_CP850), '\x8E');
  EXPECT_EQ(intl.ToUpper('\x85', CHARSET_CP850), '\xB7');  // a with grave has a capital in 850
  EXPECT_EQ(intl.ToUpper('\x85', CHARSET_CP437), '\x85');  // but not in 437
  EXPECT_EQ(intl.ToUpper('\x82', CHARSET_CP437), '\x90');
  // The symbol set has no upper and lower case, so even a plain q stays as it is.
  EXPECT_EQ(intl.ToUpper('q', CHARSET_SYMBOL), 'q');
  // \xE1 has no capital and stays, so the text keeps its length, while \x94 becomes \x99.
  EXPECT_EQ(S(intl.ToUpper(String("stra\xE1"
                                  "e \x94l"),
                           CHARSET_CP850)),
            "STRA\xE1"
            "E \x99L");
}

// Environment variables belong to the whole process. Restoring them in TearDown, which also runs
// after a failed expectation, keeps later tests from seeing the values set here.
class SystemLanguage : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveVar("LC_ALL", mSavedLcAll, mbHadLcAll);
    SaveVar("LANG", mSavedLang, mbHadLang);
  }
  void TearDown() override {
    RestoreVar("LC_ALL", mSavedLcAll, mbHadLcAll);
    RestoreVar("LANG", mSavedLang, mbHadLang);
  }
  // Copies the value, because the pointer from getenv may not survive a later setenv. The flag is
  // needed as well, since an unset variable and an empty one both give an empty string.
  static void SaveVar(const char* pName, std::string& rValue, bool& rHad) {
    const char* p = std::getenv(pName);
    rHad = p != nullptr;
    rValue = p ? p : "";
  }
  static void RestoreVar(const char* pName, const std::string& rValue, bool bHad) {
    if (bHad)
      setenv(pName, rValue.c_str(), 1);
    else
      unsetenv(pName);
  }
  std::string mSavedLcAll, mSavedLang;
  bool mbHadLcAll = false, mbHadLang = false;
};

TEST_F(SystemLanguage, ComesFromLcAllThenLang) {
  struct Case {
    const char* lcAll;
    const char* lang;
    LanguageType language;
    CharSet charSet;
  };
  // An empty LC_ALL counts as unset and lets LANG decide. The part after the dot picks the
  // character set, without any @ suffix; encodings with no match here give CP850, and unknown
  // languages give US English.
  const Case cases[] = {
      {nullptr, "de_DE.UTF-8", LANGUAGE_GERMAN, CHARSET_CP850},
      {nullptr, "de_CH", LANGUAGE_GERMAN_SWISS, CHARSET_CP850},
      {nullptr, "de_AT.IBM437", LANGUAGE_GERMAN_AUSTRIAN, CHARSET_CP437},
      {nullptr, "en_GB.UTF-8", LANGUAGE_ENGLISH_UK, CHARSET_CP850},
      {nullptr, "fr_BE.CP863@euro", LANGUAGE_FRENCH, CHARSET_CP863},
      {"nl_NL", "de_DE", LANGUAGE_DUTCH, CHARSET_CP850},
      {"", "it_IT", LANGUAGE_ITALIAN, CHARSET_CP850},
      {nullptr, "C", LANGUAGE_ENGLISH_US, CHARSET_CP850},
      {nullptr, "ja_JP.eucJP", LANGUAGE_ENGLISH_US, CHARSET_CP850},
      {nullptr, nullptr, LANGUAGE_ENGLISH_US, CHARSET_CP850},
  };
  for (const Case& c : cases) {
    // A null entry means the variable is unset. It is replaced by an empty text because a
    // std::string must not be built from a null pointer.
    RestoreVar("LC_ALL", c.lcAll ? c.lcAll : "", c.lcAll != nullptr);
    RestoreVar("LANG", c.lang ? c.lang : "", c.lang != nullptr);
    // Both functions have to look at the environment on each call; an answer kept from the first
    // row would fail the rows after it.
    EXPECT_EQ(GetSystemLanguage(), c.language) << (c.lang ? c.lang : "(none)");
    EXPECT_EQ(GetSystemCharSet(), c.charSet) << (c.lang ? c.lang : "(none)");
  }
  RestoreVar("LC_ALL", "", false);
  RestoreVar("LANG", "es_ES.UTF-8", true);
  International intl;
  EXPECT_EQ(intl.GetLanguage(), LANGUAGE_SYSTEM);
  EXPECT_EQ(intl.GetRealLanguage(), LANGUAGE_SPANISH);
  EXPECT_EQ(S(intl.GetCancelButtonText()), "Cancelar");
}

}  // namespace

namespace {

// A long date names its month so that a reader that looks for the full month names first,
// and only then for their first three letters, finds the right one: no weekday may hold
// another month's full name (French juin and juillet share their beginning, which the full
// names tell apart).
TEST(International, LongDateMonthNamesAreUnambiguous) {
  const LanguageType languages[] = {LANGUAGE_ENGLISH_US,      LANGUAGE_ENGLISH_UK,
                                    LANGUAGE_GERMAN,          LANGUAGE_GERMAN_SWISS,
                                    LANGUAGE_GERMAN_AUSTRIAN, LANGUAGE_GERMAN_LUXEMBOURG,
                                    LANGUAGE_FRENCH,          LANGUAGE_ITALIAN,
                                    LANGUAGE_SPANISH,         LANGUAGE_DUTCH};
  for (LanguageType language : languages) {
    International intl(language);
    for (USHORT month = 1; month <= 12; ++month) {
      // Seven days in a row cover each weekday once, whatever day the month begins on.
      for (USHORT day = 1; day <= 7; ++day) {  // every weekday
        String text = intl.GetLongDate(Date(day, month, 2026));
        if (intl.GetLongDateFormat() != MDY) {
          // The day comes first: the reader takes it, and what precedes it, away.
          USHORT pos = 0;
          while (pos < text.Len() && !String::IsNumeric(text[pos])) ++pos;
          while (pos < text.Len() && String::IsNumeric(text[pos])) ++pos;
          // Removes everything up to and including the first number: "Samstag, 7. M\x84rz 2026"
          // leaves ". M\x84rz 2026", so the weekday can no longer match a month.
          text.Erase(0, pos);
        }
        // 0 means no month found, and either loop stops at its first hit. The short names are
        // tried only if no full name matched; tried first, "jui" would report June for a date in
        // July.
        USHORT found = 0;
        for (USHORT i = 1; i <= 12 && !found; ++i)
          if (text.Search(intl.GetMonthName(i)) != STRING_NOTFOUND) found = i;
        for (USHORT i = 1; i <= 12 && !found; ++i)
          if (text.Search(intl.GetMonthName(i).Copy(0, 3)) != STRING_NOTFOUND) found = i;
        // A numeric month must not be mistaken for a name either.
        BOOL numeric = intl.GetLongDateMonthFormat() == MONTH_NORMAL ||
                       intl.GetLongDateMonthFormat() == MONTH_ZERO;
        EXPECT_EQ(found, numeric ? 0 : month)
            << language << ": " << S(intl.GetLongDate(Date(day, month, 2026)));
      }
    }
  }
}

}  // namespace

namespace {

// Amounts and numbers are read back by dropping everything but digits, separators and
// signs, after splitting at the first decimal separator: so no currency symbol may hold the
// decimal separator or a digit, and the thousands separator must differ from it.
TEST(International, CurrencyTextsReadBack) {
  const LanguageType languages[] = {LANGUAGE_ENGLISH_US,      LANGUAGE_ENGLISH_UK,
                                    LANGUAGE_GERMAN,          LANGUAGE_GERMAN_SWISS,
                                    LANGUAGE_GERMAN_AUSTRIAN, LANGUAGE_GERMAN_LUXEMBOURG,
                                    LANGUAGE_FRENCH,          LANGUAGE_ITALIAN,
                                    LANGUAGE_SPANISH,         LANGUAGE_DUTCH};
  for (LanguageType language : languages) {
    International intl(language);
    const String& symbol = intl.GetCurrSymbol();
    // A symbol holding the decimal separator would make a reader split the amount in the wrong
    // place.
    EXPECT_EQ(symbol.Search(intl.GetNumDecimalSep()), STRING_NOTFOUND) << language;
    for (USHORT i = 0; i < symbol.Len(); ++i) EXPECT_FALSE(String::IsNumeric(symbol[i]));
    // If the two were equal, the first thousands separator would be taken for the decimal one, and
    // 1.234,50 would split after the 1.
    EXPECT_NE(intl.GetNumThousandSep(), intl.GetNumDecimalSep()) << language;
    EXPECT_NE(intl.GetDateSep(), intl.GetTimeSep()) << language;
  }
}

}  // namespace
