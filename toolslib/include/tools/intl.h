// International: locale settings for dates, times, numbers, currency, names and button texts.
//
//   LanguageType, CountryType      language numbers and telephone country codes
//   CharSet                        character sets of text (code pages)
//   DateFormat, DayOfWeekFormat,   the forms a date, a time and a currency amount take
//   MonthFormat, TimeFormat
//   ButtonTextType                 the standard buttons whose texts a locale names
//   International                  Init, settings (Get, Change, Is, Enable), formatting
//                                  (GetDate, GetLongDate, GetTime, GetDuration, GetNum,
//                                  GetCurr), Compare and ToUpper
//   GetSystemLanguage, GetSystemCharSet
//
// Texts are code page 850. Built-in settings exist for English (United States, United
// Kingdom), German (Germany, Switzerland, Austria, Luxembourg), French, Italian, Spanish and
// Dutch; any other language gets the English names, any other country the formats of the
// language's home country.
#pragma once
#include "tools/datetime.h"
#include "tools/solar.h"
#include "tools/string.h"

class ResId;

typedef USHORT LanguageType;
#define LANGUAGE_SYSTEM ((LanguageType)0)
#define LANGUAGE_DONTKNOW ((LanguageType)0x03FF)
#define LANGUAGE_ENGLISH_US ((LanguageType)1033)
#define LANGUAGE_ENGLISH_UK ((LanguageType)2057)
#define LANGUAGE_GERMAN ((LanguageType)1031)
#define LANGUAGE_GERMAN_SWISS ((LanguageType)2055)
#define LANGUAGE_GERMAN_AUSTRIAN ((LanguageType)3079)
#define LANGUAGE_GERMAN_LUXEMBOURG ((LanguageType)4103)
#define LANGUAGE_FRENCH ((LanguageType)1036)
#define LANGUAGE_ITALIAN ((LanguageType)1040)
#define LANGUAGE_SPANISH ((LanguageType)1034)
#define LANGUAGE_DUTCH ((LanguageType)1043)

typedef USHORT CountryType;
#define COUNTRY_SYSTEM ((CountryType)0)
#define COUNTRY_USA ((CountryType)1)
#define COUNTRY_NETHERLANDS ((CountryType)31)
#define COUNTRY_FRANCE ((CountryType)33)
#define COUNTRY_SPAIN ((CountryType)34)
#define COUNTRY_ITALY ((CountryType)39)
#define COUNTRY_SWITZERLAND ((CountryType)41)
#define COUNTRY_AUSTRIA ((CountryType)43)
#define COUNTRY_UNITED_KINGDOM ((CountryType)44)
#define COUNTRY_GERMANY ((CountryType)49)
#define COUNTRY_LUXEMBOURG ((CountryType)352)
#define COUNTRY_DONTKNOW ((CountryType)0xFFFF)

enum CharSet : int {
  CHARSET_DONTKNOW = 0,
  CHARSET_CP437 = 3,
  CHARSET_CP850 = 4,
  CHARSET_CP860 = 5,
  CHARSET_CP861 = 6,
  CHARSET_CP863 = 7,
  CHARSET_CP865 = 8,
  CHARSET_SYSTEM = 9,
  CHARSET_SYMBOL = 10
};

enum DateFormat : int { MDY = 0, DMY = 1, YMD = 2 };
enum DayOfWeekFormat : int { DAYOFWEEK_NONE = 0, DAYOFWEEK_SHORT = 1, DAYOFWEEK_LONG = 2 };
// Numeric without and with leading zero, abbreviated name, full name.
enum MonthFormat : int { MONTH_NORMAL = 0, MONTH_ZERO = 1, MONTH_SHORT = 2, MONTH_LONG = 3 };
enum TimeFormat : int { HOUR_12 = 0, HOUR_24 = 1 };

enum ButtonTextType : int {
  BUTTONTEXT_OK,
  BUTTONTEXT_CANCEL,
  BUTTONTEXT_HELP,
  BUTTONTEXT_YES,
  BUTTONTEXT_NO,
  BUTTONTEXT_RETRY,
  BUTTONTEXT_ABORT,
  BUTTONTEXT_IGNORE,
  BUTTONTEXT_CLOSE
};
#define BUTTONTEXT_COUNT 9

// The language the process runs in, from LC_ALL, else LANG ("de_CH.UTF-8" gives
// LANGUAGE_GERMAN_SWISS); English (United States) when neither names a known language.
LanguageType GetSystemLanguage();
// The character set of the process's text: the code page that LC_ALL or LANG names when
// it is one of the known ones ("de_DE.IBM437"), else code page 850.
CharSet GetSystemCharSet();

class International {
 public:
  International();  // Init(LANGUAGE_SYSTEM, COUNTRY_SYSTEM)
  explicit International(LanguageType eLanguage, CountryType eCountry = COUNTRY_SYSTEM);
  // Built from a locale resource; defined by the resource manager of the class library,
  // which calls Init and then the setters. Every setting has a defined value before that.
  International(const ResId& rResId);

  // Sets every setting to the built-in ones. The language decides names and texts, the
  // country the formats; a 0 of either is taken from the other, both 0 from the system.
  void Init(LanguageType eLanguage, CountryType eCountry = COUNTRY_SYSTEM);
  LanguageType GetLanguage() const { return meLanguage; }  // as given to Init
  CountryType GetCountry() const { return meCountry; }     // as given to Init
  // The language and country whose settings Init chose.
  LanguageType GetRealLanguage() const { return meRealLanguage; }
  CountryType GetRealCountry() const { return meRealCountry; }

  // Short dates.
  DateFormat ChangeDateFormat(DateFormat e);
  DateFormat GetDateFormat() const { return meDateFormat; }
  char ChangeDateSep(char c);
  char GetDateSep() const { return mcDateSep; }
  BOOL ChangeDateDayLeadingZero(BOOL b);
  BOOL IsDateDayLeadingZero() const { return mbDateDayLeadingZero; }
  BOOL ChangeDateMonthLeadingZero(BOOL b);
  BOOL IsDateMonthLeadingZero() const { return mbDateMonthLeadingZero; }
  BOOL ChangeDateCentury(BOOL b);
  BOOL IsDateCentury() const { return mbDateCentury; }

  // Long dates: [day of week, separator] then the three parts in the long date order,
  // each followed by its own separator.
  DateFormat ChangeLongDateFormat(DateFormat e);
  DateFormat GetLongDateFormat() const { return meLongDateFormat; }
  DayOfWeekFormat ChangeLongDateDayOfWeekFormat(DayOfWeekFormat e);
  DayOfWeekFormat GetLongDateDayOfWeekFormat() const { return meLongDateDayOfWeekFormat; }
  String ChangeLongDateDayOfWeekSep(const String& r);
  const String& GetLongDateDayOfWeekSep() const { return maLongDateDayOfWeekSep; }
  BOOL ChangeLongDateDayLeadingZero(BOOL b);
  BOOL IsLongDateDayLeadingZero() const { return mbLongDateDayLeadingZero; }
  String ChangeLongDateDaySep(const String& r);
  const String& GetLongDateDaySep() const { return maLongDateDaySep; }
  MonthFormat ChangeLongDateMonthFormat(MonthFormat e);
  MonthFormat GetLongDateMonthFormat() const { return meLongDateMonthFormat; }
  String ChangeLongDateMonthSep(const String& r);
  const String& GetLongDateMonthSep() const { return maLongDateMonthSep; }
  BOOL ChangeLongDateCentury(BOOL b);
  BOOL IsLongDateCentury() const { return mbLongDateCentury; }
  String ChangeLongDateYearSep(const String& r);
  const String& GetLongDateYearSep() const { return maLongDateYearSep; }

  // Names: months 1 to 12, days of the week; out-of-range numbers give the empty string.
  String ChangeMonthName(USHORT nMonth, const String& r);
  const String& GetMonthName(USHORT nMonth) const;
  String ChangeAbbrevMonthName(USHORT nMonth, const String& r);
  const String& GetAbbrevMonthName(USHORT nMonth) const;
  String ChangeDayName(DayOfWeek eDay, const String& r);
  const String& GetDayName(DayOfWeek eDay) const;
  String ChangeAbbrevDayName(DayOfWeek eDay, const String& r);
  const String& GetAbbrevDayName(DayOfWeek eDay) const;

  // Times. A 24-hour locale has empty morning and afternoon texts.
  TimeFormat ChangeTimeFormat(TimeFormat e);
  TimeFormat GetTimeFormat() const { return meTimeFormat; }
  BOOL ChangeTimeLeadingZero(BOOL b);
  BOOL IsTimeLeadingZero() const { return mbTimeLeadingZero; }
  char ChangeTimeSep(char c);
  char GetTimeSep() const { return mcTimeSep; }
  char ChangeTime100SecSep(char c);
  char GetTime100SecSep() const { return mcTime100SecSep; }
  String ChangeTimeAM(const String& r);
  const String& GetTimeAM() const { return maTimeAM; }
  String ChangeTimePM(const String& r);
  const String& GetTimePM() const { return maTimePM; }

  // Numbers.
  BOOL ChangeNumLeadingZero(BOOL b);
  BOOL IsNumLeadingZero() const { return mbNumLeadingZero; }
  USHORT ChangeNumDigits(USHORT n);
  USHORT GetNumDigits() const { return mnNumDigits; }
  BOOL ChangeNumTrailingZeros(BOOL b);
  BOOL IsNumTrailingZeros() const { return mbNumTrailingZeros; }
  char ChangeNumDecimalSep(char c);
  char GetNumDecimalSep() const { return mcNumDecimalSep; }
  char ChangeNumThousandSep(char c);
  char GetNumThousandSep() const { return mcNumThousandSep; }
  BOOL EnableNumThousandSep(BOOL bEnable = TRUE);  // answers the previous state
  BOOL IsNumThousandSep() const { return mbNumThousandSep; }

  // Currency. Positive formats: 0 "$n", 1 "n$", 2 "$ n", 3 "n $". Negative formats:
  // 0 "($n)", 1 "-$n", 2 "$-n", 3 "$n-", 4 "(n$)", 5 "-n$", 6 "n-$", 7 "n$-", 8 "-n $",
  // 9 "-$ n", 10 "n $-". A number outside these writes as format 0 or 1.
  String ChangeCurrSymbol(const String& r);
  const String& GetCurrSymbol() const { return maCurrSymbol; }
  USHORT ChangeCurrPositiveFormat(USHORT n);
  USHORT GetCurrPositiveFormat() const { return mnCurrPositiveFormat; }
  USHORT ChangeCurrNegativeFormat(USHORT n);
  USHORT GetCurrNegativeFormat() const { return mnCurrNegativeFormat; }
  USHORT ChangeCurrDigits(USHORT n);
  USHORT GetCurrDigits() const { return mnCurrDigits; }

  // Button texts in the language.
  String ChangeButtonText(ButtonTextType e, const String& r);
  const String& GetButtonText(ButtonTextType e) const;
  const String& GetOKButtonText() const { return GetButtonText(BUTTONTEXT_OK); }
  const String& GetCancelButtonText() const { return GetButtonText(BUTTONTEXT_CANCEL); }
  const String& GetHelpButtonText() const { return GetButtonText(BUTTONTEXT_HELP); }

  // Formatting. GetNum writes the value v with d decimal digits as v / 10^d; GetCurr writes
  // v with the currency digits in the currency formats.
  String GetDate(const Date& rDate) const;
  String GetLongDate(const Date& rDate) const;
  String GetTime(const Time& rTime, BOOL bSec = TRUE, BOOL b100Sec = FALSE) const;
  String GetDuration(const Time& rTime, BOOL bSec = TRUE, BOOL b100Sec = FALSE) const;
  String GetNum(long nNumber, USHORT nDigits) const;
  String GetNum(long nNumber) const { return GetNum(nNumber, mnNumDigits); }
  String GetCurr(long nNumber) const;

  // Orders texts for the language: letters with accents sort with their base letter (in
  // Spanish n with tilde after n), sharp s as "ss", case and accents only break ties.
  StringCompare Compare(const String& r1, const String& r2) const;
  // Upper case in the given character set (CHARSET_SYSTEM: GetSystemCharSet()); character
  // sets without a case table leave the text as it is.
  char ToUpper(char c, CharSet eCharSet = CHARSET_SYSTEM) const;
  String ToUpper(const String& rStr, CharSet eCharSet = CHARSET_SYSTEM) const;

  friend BOOL operator==(const International& r1, const International& r2);
  friend BOOL operator!=(const International& r1, const International& r2) { return !(r1 == r2); }

 private:
  LanguageType meLanguage = 0, meRealLanguage = 0;
  CountryType meCountry = 0, meRealCountry = 0;

  DateFormat meDateFormat = MDY;
  char mcDateSep = '/';
  BOOL mbDateDayLeadingZero = FALSE, mbDateMonthLeadingZero = FALSE, mbDateCentury = TRUE;
  DateFormat meLongDateFormat = MDY;
  DayOfWeekFormat meLongDateDayOfWeekFormat = DAYOFWEEK_NONE;
  String maLongDateDayOfWeekSep;
  BOOL mbLongDateDayLeadingZero = FALSE;
  String maLongDateDaySep;
  MonthFormat meLongDateMonthFormat = MONTH_NORMAL;
  String maLongDateMonthSep;
  BOOL mbLongDateCentury = TRUE;
  String maLongDateYearSep;
  String maMonthNames[12], maAbbrevMonthNames[12], maDayNames[7], maAbbrevDayNames[7];

  TimeFormat meTimeFormat = HOUR_24;
  BOOL mbTimeLeadingZero = FALSE;
  char mcTimeSep = ':', mcTime100SecSep = '.';
  String maTimeAM, maTimePM;

  BOOL mbNumLeadingZero = TRUE, mbNumTrailingZeros = TRUE, mbNumThousandSep = FALSE;
  USHORT mnNumDigits = 0;
  char mcNumDecimalSep = '.', mcNumThousandSep = ',';

  String maCurrSymbol;
  USHORT mnCurrPositiveFormat = 0, mnCurrNegativeFormat = 0, mnCurrDigits = 0;

  String maButtonTexts[BUTTONTEXT_COUNT];
};
