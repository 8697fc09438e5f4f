// International: the built-in settings, Init and the setters.
#include "InternationalImpl.h"

namespace {

// Names and texts of a language (code page 850).
struct LanguageData {
  // FindLanguage looks for this id in two passes, first the whole value, then only its low ten
  // bits, so it also stands for variants of the language that have no row of their own.
  LanguageType meLanguage;
  // Init uses the FindCountry result for this value without a null check, so each country named
  // here needs a row in aCountries.
  CountryType meHome;  // whose formats the language takes when no country is given
  const char* maMonths[12];
  const char* maAbbrevMonths[12];
  // Init copies by position and GetDayName indexes with the DayOfWeek value itself, so the order
  // here must match that enumeration, with MONDAY as 0.
  const char* maDays[7];  // Monday first
  const char* maAbbrevDays[7];
  const char* maButtons[BUTTONTEXT_COUNT];  // in ButtonTextType order
};

// Fills the five text arrays of LanguageData in member order, from the full month names to the
// button texts. The US and UK rows share it and differ only in id and home country.
#define ENGLISH_NAMES                                                                          \
  {"January", "February", "March", "April", "May", "June", "July", "August", "September",     \
   "October", "November", "December"},                                                         \
  {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},        \
  {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},              \
  {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"},                                           \
  {"OK", "Cancel", "Help", "Yes", "No", "Retry", "Abort", "Ignore", "Close"}

// Full and short day names in one piece, as two neighbouring initializers. It has to follow
// GERMAN_MONTHS in a row, because the members are filled by position.
#define GERMAN_DAYS                                                                            \
  {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"},           \
  {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}

// January is a parameter because the Austrian row writes it differently from the other German
// rows; the remaining eleven months are common to all four.
#define GERMAN_MONTHS(january, jan)                                                            \
  {january, "Februar", "M\x84rz", "April", "Mai", "Juni", "Juli", "August", "September",      \
   "Oktober", "November", "Dezember"},                                                         \
  {jan, "Feb", "M\x84r", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"}

// Row order matters in two ways. Row 0 is what Init falls back to for an unknown language, and the
// first row of a language family is what FindLanguage gives for a variant without its own row, so
// plain German stands before the Swiss, Austrian and Luxembourg rows. Some literals are split, as
// in "Schlie\xE1" "en", because a hex escape takes in every hex digit that follows and would
// swallow the "e".
const LanguageData aLanguages[] = {
    {LANGUAGE_ENGLISH_US, COUNTRY_USA, ENGLISH_NAMES},
    {LANGUAGE_ENGLISH_UK, COUNTRY_UNITED_KINGDOM, ENGLISH_NAMES},
    {LANGUAGE_GERMAN, COUNTRY_GERMANY, GERMAN_MONTHS("Januar", "Jan"), GERMAN_DAYS,
     {"OK", "Abbrechen", "Hilfe", "Ja", "Nein", "Wiederholen", "Abbrechen", "Ignorieren",
      "Schlie\xE1" "en"}},
    // Swiss German writes ss for sharp s.
    {LANGUAGE_GERMAN_SWISS, COUNTRY_SWITZERLAND, GERMAN_MONTHS("Januar", "Jan"), GERMAN_DAYS,
     {"OK", "Abbrechen", "Hilfe", "Ja", "Nein", "Wiederholen", "Abbrechen", "Ignorieren",
      "Schliessen"}},
    {LANGUAGE_GERMAN_AUSTRIAN, COUNTRY_AUSTRIA, GERMAN_MONTHS("J\x84nner", "J\x84n"), GERMAN_DAYS,
     {"OK", "Abbrechen", "Hilfe", "Ja", "Nein", "Wiederholen", "Abbrechen", "Ignorieren",
      "Schlie\xE1" "en"}},
    {LANGUAGE_GERMAN_LUXEMBOURG, COUNTRY_LUXEMBOURG, GERMAN_MONTHS("Januar", "Jan"), GERMAN_DAYS,
     {"OK", "Abbrechen", "Hilfe", "Ja", "Nein", "Wiederholen", "Abbrechen", "Ignorieren",
      "Schlie\xE1" "en"}},
    {LANGUAGE_FRENCH, COUNTRY_FRANCE,
     {"janvier", "f\x82vrier", "mars", "avril", "mai", "juin", "juillet", "ao\x96t", "septembre",
      "octobre", "novembre", "d\x82" "cembre"},
     {"janv.", "f\x82vr.", "mars", "avr.", "mai", "juin", "juil.", "ao\x96t", "sept.", "oct.",
      "nov.", "d\x82" "c."},
     {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"},
     {"lun.", "mar.", "mer.", "jeu.", "ven.", "sam.", "dim."},
     {"OK", "Annuler", "Aide", "Oui", "Non", "R\x82" "essayer", "Abandonner", "Ignorer",
      "Fermer"}},
    {LANGUAGE_ITALIAN, COUNTRY_ITALY,
     {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto",
      "settembre", "ottobre", "novembre", "dicembre"},
     {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"},
     {"luned\x8D", "marted\x8D", "mercoled\x8D", "gioved\x8D", "venerd\x8D", "sabato",
      "domenica"},
     {"lun", "mar", "mer", "gio", "ven", "sab", "dom"},
     {"OK", "Annulla", "Aiuto", "S\x8D", "No", "Riprova", "Interrompi", "Ignora", "Chiudi"}},
    {LANGUAGE_SPANISH, COUNTRY_SPAIN,
     {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre",
      "octubre", "noviembre", "diciembre"},
     {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"},
     {"lunes", "martes", "mi\x82rcoles", "jueves", "viernes", "s\xA0" "bado", "domingo"},
     {"lun", "mar", "mi\x82", "jue", "vie", "s\xA0" "b", "dom"},
     {"Aceptar", "Cancelar", "Ayuda", "S\xA1", "No", "Reintentar", "Anular", "Omitir",
      "Cerrar"}},
    {LANGUAGE_DUTCH, COUNTRY_NETHERLANDS,
     {"januari", "februari", "maart", "april", "mei", "juni", "juli", "augustus", "september",
      "oktober", "november", "december"},
     {"jan", "feb", "mrt", "apr", "mei", "jun", "jul", "aug", "sep", "okt", "nov", "dec"},
     {"maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag", "zondag"},
     {"ma", "di", "wo", "do", "vr", "za", "zo"},
     {"OK", "Annuleren", "Help", "Ja", "Nee", "Opnieuw", "Afbreken", "Negeren", "Sluiten"}},
};

// Formats of a country.
struct CountryData {
  // FindCountry matches this id only as a whole; unlike languages, countries have no family to
  // fall back on.
  CountryType meCountry;
  LanguageType meLanguage;  // the language spoken when no language is given
  // Orders the short date only; the long date has its own order in meLongDateFormat.
  DateFormat meDateFormat;
  char mcDateSep;
  BOOL mbDayLeadingZero, mbMonthLeadingZero, mbCentury;
  DateFormat meLongDateFormat;
  DayOfWeekFormat meDayOfWeekFormat;
  // This and the other long date separators belong to the part they follow and not to a place in
  // the text. With MDY the US row gives "Tuesday" ", " "December" " " "22" ", " "2026" "", which
  // reads "Tuesday, December 22, 2026".
  const char* mpDayOfWeekSep;
  BOOL mbLongDayLeadingZero;
  const char* mpLongDaySep;
  MonthFormat meLongMonthFormat;
  const char* mpLongMonthSep;
  BOOL mbLongCentury;
  const char* mpLongYearSep;
  TimeFormat meTimeFormat;
  BOOL mbTimeLeadingZero;
  char mcTimeSep, mcTime100SecSep;
  // An empty suffix makes GetTime leave out the blank before it as well. The rows with HOUR_24
  // have empty texts here.
  const char* mpAM;
  const char* mpPM;
  // Decides between "0.5" and ".5" in GetNum. GetCurr ignores it and mbNumTrailingZeros, and
  // always writes both kinds of zeros.
  BOOL mbNumLeadingZero;
  USHORT mnNumDigits;
  BOOL mbNumTrailingZeros;
  char mcDecimalSep, mcThousandSep;
  // When this is FALSE the formatting methods pass 0 as the separator, so mcThousandSep can keep
  // its character while grouping is off.
  BOOL mbThousandSep;
  const char* mpCurrSymbol;
  // The two format values select a case in GetCurr: for Germany 3 gives "1.234,56 EUR" and 8 gives
  // "-1.234,56 EUR". mnCurrDigits also fixes how the amount is scaled, so 123456 with 2 digits is
  // 1234.56.
  USHORT mnCurrPositive, mnCurrNegative, mnCurrDigits;
};

// The rows are filled by position, so a new member of CountryData must be added at the same place
// in each row. Removing a country that is some language's meHome would leave Init with a null row.
const CountryData aCountries[] = {
    // 12/22/2026, Tuesday, December 22, 2026, 2:30:15 PM, 1,234.56, $1,234.56, ($1,234.56)
    {COUNTRY_USA, LANGUAGE_ENGLISH_US, MDY, '/', FALSE, FALSE, TRUE,
     MDY, DAYOFWEEK_LONG, ", ", FALSE, ", ", MONTH_LONG, " ", TRUE, "",
     HOUR_12, FALSE, ':', '.', "AM", "PM", TRUE, 2, TRUE, '.', ',', TRUE, "$", 0, 0, 2},
    // 22/12/2026, Tuesday, 22 December 2026, 14:30:15, 1,234.56, £1,234.56, -£1,234.56
    {COUNTRY_UNITED_KINGDOM, LANGUAGE_ENGLISH_UK, DMY, '/', TRUE, TRUE, TRUE,
     DMY, DAYOFWEEK_LONG, ", ", FALSE, " ", MONTH_LONG, " ", TRUE, "",
     HOUR_24, TRUE, ':', '.', "", "", TRUE, 2, TRUE, '.', ',', TRUE, "\x9C", 0, 1, 2},
    // 22.12.2026, Dienstag, 22. Dezember 2026, 14:30:15, 1.234,56, 1.234,56 EUR, -1.234,56 EUR
    {COUNTRY_GERMANY, LANGUAGE_GERMAN, DMY, '.', TRUE, TRUE, TRUE,
     DMY, DAYOFWEEK_LONG, ", ", FALSE, ". ", MONTH_LONG, " ", TRUE, "",
     HOUR_24, TRUE, ':', ',', "", "", TRUE, 2, TRUE, ',', '.', TRUE, "EUR", 3, 8, 2},
    // 22.12.2026, 1'234.56, CHF 1'234.56, CHF-1'234.56 (not "Fr.": amounts are read back
    // by splitting at the first decimal separator, which is '.' here)
    {COUNTRY_SWITZERLAND, LANGUAGE_GERMAN_SWISS, DMY, '.', TRUE, TRUE, TRUE,
     DMY, DAYOFWEEK_LONG, ", ", FALSE, ". ", MONTH_LONG, " ", TRUE, "",
     HOUR_24, TRUE, ':', '.', "", "", TRUE, 2, TRUE, '.', '\'', TRUE, "CHF", 2, 2, 2},
    // 22.12.2026, EUR 1.234,56, -EUR 1.234,56
    {COUNTRY_AUSTRIA, LANGUAGE_GERMAN_AUSTRIAN, DMY, '.', TRUE, TRUE, TRUE,
     DMY, DAYOFWEEK_LONG, ", ", FALSE, ". ", MONTH_LONG, " ", TRUE, "",
     HOUR_24, TRUE, ':', ',', "", "", TRUE, 2, TRUE, ',', '.', TRUE, "EUR", 2, 9, 2},
    {COUNTRY_LUXEMBOURG, LANGUAGE_GERMAN_LUXEMBOURG, DMY, '.', TRUE, TRUE, TRUE,
     DMY, DAYOFWEEK_LONG, ", ", FALSE, ". ", MONTH_LONG, " ", TRUE, "",
     HOUR_24, TRUE, ':', ',', "", "", TRUE, 2, TRUE, ',', '.', TRUE, "EUR", 3, 8, 2},
    // 22/12/2026, mardi 22 décembre 2026, 1 234,56 EUR
    {COUNTRY_FRANCE, LANGUAGE_FRENCH, DMY, '/', TRUE, TRUE, TRUE,
     DMY, DAYOFWEEK_LONG, " ", FALSE, " ", MONTH_LONG, " ", TRUE, "",
     HOUR_24, TRUE, ':', ',', "", "", TRUE, 2, TRUE, ',', ' ', TRUE, "EUR", 3, 8, 2},
    // 22/12/2026, martedì 22 dicembre 2026, EUR 1.234,56
    {COUNTRY_ITALY, LANGUAGE_ITALIAN, DMY, '/', TRUE, TRUE, TRUE,
     DMY, DAYOFWEEK_LONG, " ", FALSE, " ", MONTH_LONG, " ", TRUE, "",
     HOUR_24, TRUE, ':', ',', "", "", TRUE, 2, TRUE, ',', '.', TRUE, "EUR", 2, 9, 2},
    // 22/12/2026, martes, 22 de diciembre de 2026, 1.234,56 EUR
    {COUNTRY_SPAIN, LANGUAGE_SPANISH, DMY, '/', TRUE, TRUE, TRUE,
     DMY, DAYOFWEEK_LONG, ", ", FALSE, " de ", MONTH_LONG, " de ", TRUE, "",
     HOUR_24, TRUE, ':', ',', "", "", TRUE, 2, TRUE, ',', '.', TRUE, "EUR", 3, 8, 2},
    // 22-12-2026, dinsdag 22 december 2026, EUR 1.234,56
    {COUNTRY_NETHERLANDS, LANGUAGE_DUTCH, DMY, '-', TRUE, TRUE, TRUE,
     DMY, DAYOFWEEK_LONG, " ", FALSE, " ", MONTH_LONG, " ", TRUE, "",
     HOUR_24, TRUE, ':', ',', "", "", TRUE, 2, TRUE, ',', '.', TRUE, "EUR", 2, 9, 2},
};

// Matching the whole id first keeps variants with their own row apart: Swiss German gets its
// "Schliessen" and does not stop at the plain German row. Only then is the id cut to its low ten
// bits, which hold the primary language.
const LanguageData* FindLanguage(LanguageType eLanguage) {
  for (const LanguageData& r : aLanguages)
    if (r.meLanguage == eLanguage) return &r;
  // Another variant of a known language (French in Belgium) takes that language's names.
  for (const LanguageData& r : aLanguages)
    if ((r.meLanguage & 0x3FF) == (eLanguage & 0x3FF)) return &r;
  // Init replaces this null with the first row of aLanguages.
  return nullptr;
}

// A linear search for the exact id. Null means the country has no row, which Init treats the same
// as no country being given.
const CountryData* FindCountry(CountryType eCountry) {
  for (const CountryData& r : aCountries)
    if (r.meCountry == eCountry) return &r;
  return nullptr;
}

// Stores the new value and hands back the old one, which lets a caller restore a setting later. T
// is deduced from both arguments, so the field and the value must have the same type.
template <typename T>
T Exchange(T& rField, T aValue) {
  // The old value has to be copied before the assignment, and it is returned by value because the
  // field no longer holds it.
  T aOld = rField;
  rField = aValue;
  return aOld;
}

}  // namespace

International::International() { Init(LANGUAGE_SYSTEM, COUNTRY_SYSTEM); }

International::International(LanguageType eLanguage, CountryType eCountry) {
  Init(eLanguage, eCountry);
}

// Fills in whichever of language and country is missing from the other one. A country alone brings
// its language, so COUNTRY_FRANCE gives French; a language alone brings its home country, so
// LANGUAGE_FRENCH gives France; with neither, the system language decides both. Every setting is
// overwritten, including those altered through the Change methods.
void International::Init(LanguageType eLanguage, CountryType eCountry) {
  // The request is kept as it was passed, even if it is zero or has no row. This must come first,
  // because eLanguage is replaced below when it is zero.
  meLanguage = eLanguage;
  meCountry = eCountry;
  // A country without a row ends up null just like a missing one, so the formats then come from
  // the language's home country.
  const CountryData* pCountry = eCountry ? FindCountry(eCountry) : nullptr;
  if (!eLanguage) {
    // A country that was found takes precedence over the system language.
    eLanguage = pCountry ? pCountry->meLanguage : GetSystemLanguage();
  }
  const LanguageData* pLanguage = FindLanguage(eLanguage);
  // From here on pLanguage is not null; an unknown language gets the US English names.
  if (!pLanguage) pLanguage = &aLanguages[0];
  // Runs only after the language is settled, because it needs meHome. Each meHome in aLanguages
  // has a row in aCountries, so pCountry is not null afterwards.
  if (!pCountry) pCountry = FindCountry(pLanguage->meHome);
  // These are the ids of the rows used and can differ from the request: a French variant without
  // its own row is recorded here as LANGUAGE_FRENCH. Compare looks at meRealLanguage to decide on
  // Spanish ordering.
  meRealLanguage = pLanguage->meLanguage;
  meRealCountry = pCountry->meCountry;

  const LanguageData& L = *pLanguage;
  // The texts go into this object's own strings, so ChangeMonthName and the like leave the tables
  // as they are.
  for (int i = 0; i < 12; ++i) {
    maMonthNames[i] = L.maMonths[i];
    maAbbrevMonthNames[i] = L.maAbbrevMonths[i];
  }
  for (int i = 0; i < 7; ++i) {
    maDayNames[i] = L.maDays[i];
    maAbbrevDayNames[i] = L.maAbbrevDays[i];
  }
  for (int i = 0; i < BUTTONTEXT_COUNT; ++i) maButtonTexts[i] = L.maButtons[i];

  // Texts come from the language row and formats from the country row, and the two need not belong
  // together: LANGUAGE_FRENCH with COUNTRY_SWITZERLAND gives French month names with "CHF"
  // amounts.
  const CountryData& C = *pCountry;
  meDateFormat = C.meDateFormat;
  mcDateSep = C.mcDateSep;
  mbDateDayLeadingZero = C.mbDayLeadingZero;
  mbDateMonthLeadingZero = C.mbMonthLeadingZero;
  mbDateCentury = C.mbCentury;
  meLongDateFormat = C.meLongDateFormat;
  meLongDateDayOfWeekFormat = C.meDayOfWeekFormat;
  maLongDateDayOfWeekSep = C.mpDayOfWeekSep;
  mbLongDateDayLeadingZero = C.mbLongDayLeadingZero;
  maLongDateDaySep = C.mpLongDaySep;
  meLongDateMonthFormat = C.meLongMonthFormat;
  maLongDateMonthSep = C.mpLongMonthSep;
  mbLongDateCentury = C.mbLongCentury;
  maLongDateYearSep = C.mpLongYearSep;
  meTimeFormat = C.meTimeFormat;
  mbTimeLeadingZero = C.mbTimeLeadingZero;
  mcTimeSep = C.mcTimeSep;
  mcTime100SecSep = C.mcTime100SecSep;
  maTimeAM = C.mpAM;
  maTimePM = C.mpPM;
  mbNumLeadingZero = C.mbNumLeadingZero;
  mnNumDigits = C.mnNumDigits;
  mbNumTrailingZeros = C.mbNumTrailingZeros;
  mcNumDecimalSep = C.mcDecimalSep;
  mcNumThousandSep = C.mcThousandSep;
  mbNumThousandSep = C.mbThousandSep;
  maCurrSymbol = C.mpCurrSymbol;
  mnCurrPositiveFormat = C.mnCurrPositive;
  mnCurrNegativeFormat = C.mnCurrNegative;
  mnCurrDigits = C.mnCurrDigits;
}

// Like the setters below, this returns the former value and does not check the new one. GetDate
// writes year, month, day for anything but MDY and DMY.
DateFormat International::ChangeDateFormat(DateFormat e) { return Exchange(meDateFormat, e); }
char International::ChangeDateSep(char c) { return Exchange(mcDateSep, c); }
BOOL International::ChangeDateDayLeadingZero(BOOL b) { return Exchange(mbDateDayLeadingZero, b); }
BOOL International::ChangeDateMonthLeadingZero(BOOL b) {
  return Exchange(mbDateMonthLeadingZero, b);
}
// With FALSE the year is cut to its last two digits, so 2026 becomes "26".
BOOL International::ChangeDateCentury(BOOL b) { return Exchange(mbDateCentury, b); }

DateFormat International::ChangeLongDateFormat(DateFormat e) {
  return Exchange(meLongDateFormat, e);
}
// Values other than DAYOFWEEK_SHORT and DAYOFWEEK_LONG drop the weekday from the long date
// together with its separator.
DayOfWeekFormat International::ChangeLongDateDayOfWeekFormat(DayOfWeekFormat e) {
  return Exchange(meLongDateDayOfWeekFormat, e);
}
String International::ChangeLongDateDayOfWeekSep(const String& r) {
  return Exchange(maLongDateDayOfWeekSep, r);
}
BOOL International::ChangeLongDateDayLeadingZero(BOOL b) {
  return Exchange(mbLongDateDayLeadingZero, b);
}
// The text follows the day wherever the day stands; in a year-first long date it therefore ends
// the whole text.
String International::ChangeLongDateDaySep(const String& r) {
  return Exchange(maLongDateDaySep, r);
}
// Values other than MONTH_SHORT and MONTH_LONG give the month as a number, with two digits for
// MONTH_ZERO.
MonthFormat International::ChangeLongDateMonthFormat(MonthFormat e) {
  return Exchange(meLongDateMonthFormat, e);
}
String International::ChangeLongDateMonthSep(const String& r) {
  return Exchange(maLongDateMonthSep, r);
}
BOOL International::ChangeLongDateCentury(BOOL b) { return Exchange(mbLongDateCentury, b); }
String International::ChangeLongDateYearSep(const String& r) {
  return Exchange(maLongDateYearSep, r);
}

namespace {
// The name getters return references, so for a bad index they need an empty string that outlives
// the call; a temporary would be gone by the time the caller read it.
const String& EmptyString() {
  static const String aEmpty;
  return aEmpty;
}
}  // namespace

// Months count from 1 and the array from 0. A month outside 1 to 12 changes nothing and returns an
// empty string, which looks the same as a former name that was empty.
String International::ChangeMonthName(USHORT nMonth, const String& r) {
  return nMonth >= 1 && nMonth <= 12 ? Exchange(maMonthNames[nMonth - 1], r) : String();
}
// The reference points at the stored name, so a later ChangeMonthName or Init shows through it;
// copy the string to keep the old text.
const String& International::GetMonthName(USHORT nMonth) const {
  return nMonth >= 1 && nMonth <= 12 ? maMonthNames[nMonth - 1] : EmptyString();
}
String International::ChangeAbbrevMonthName(USHORT nMonth, const String& r) {
  return nMonth >= 1 && nMonth <= 12 ? Exchange(maAbbrevMonthNames[nMonth - 1], r) : String();
}
const String& International::GetAbbrevMonthName(USHORT nMonth) const {
  return nMonth >= 1 && nMonth <= 12 ? maAbbrevMonthNames[nMonth - 1] : EmptyString();
}
// Unlike the month, the day is used as the index without an offset, which relies on MONDAY being 0
// and SUNDAY 6.
String International::ChangeDayName(DayOfWeek eDay, const String& r) {
  return eDay >= MONDAY && eDay <= SUNDAY ? Exchange(maDayNames[eDay], r) : String();
}
const String& International::GetDayName(DayOfWeek eDay) const {
  return eDay >= MONDAY && eDay <= SUNDAY ? maDayNames[eDay] : EmptyString();
}
String International::ChangeAbbrevDayName(DayOfWeek eDay, const String& r) {
  return eDay >= MONDAY && eDay <= SUNDAY ? Exchange(maAbbrevDayNames[eDay], r) : String();
}
const String& International::GetAbbrevDayName(DayOfWeek eDay) const {
  return eDay >= MONDAY && eDay <= SUNDAY ? maAbbrevDayNames[eDay] : EmptyString();
}

// HOUR_12 affects only GetTime; GetDuration writes the hours unchanged.
TimeFormat International::ChangeTimeFormat(TimeFormat e) { return Exchange(meTimeFormat, e); }
// Applies to the hour alone, since minutes, seconds and hundredths are always padded to two
// digits.
BOOL International::ChangeTimeLeadingZero(BOOL b) { return Exchange(mbTimeLeadingZero, b); }
char International::ChangeTimeSep(char c) { return Exchange(mcTimeSep, c); }
char International::ChangeTime100SecSep(char c) { return Exchange(mcTime100SecSep, c); }
String International::ChangeTimeAM(const String& r) { return Exchange(maTimeAM, r); }
String International::ChangeTimePM(const String& r) { return Exchange(maTimePM, r); }

BOOL International::ChangeNumLeadingZero(BOOL b) { return Exchange(mbNumLeadingZero, b); }
USHORT International::ChangeNumDigits(USHORT n) { return Exchange(mnNumDigits, n); }
BOOL International::ChangeNumTrailingZeros(BOOL b) { return Exchange(mbNumTrailingZeros, b); }
char International::ChangeNumDecimalSep(char c) { return Exchange(mcNumDecimalSep, c); }
char International::ChangeNumThousandSep(char c) { return Exchange(mcNumThousandSep, c); }
// Any nonzero argument is stored as TRUE, so operator==, which compares the stored values, sees
// two objects with grouping enabled as equal. The cast gives Exchange the same type for both
// arguments.
BOOL International::EnableNumThousandSep(BOOL bEnable) {
  return Exchange(mbNumThousandSep, static_cast<BOOL>(bEnable ? TRUE : FALSE));
}

String International::ChangeCurrSymbol(const String& r) { return Exchange(maCurrSymbol, r); }
// GetCurr treats a value without a case of its own as 0, the symbol directly before the number.
USHORT International::ChangeCurrPositiveFormat(USHORT n) {
  return Exchange(mnCurrPositiveFormat, n);
}
// Values without a case in GetCurr, 1 among them, give a minus sign, the symbol and the number, as
// in "-$1.00".
USHORT International::ChangeCurrNegativeFormat(USHORT n) {
  return Exchange(mnCurrNegativeFormat, n);
}
// This moves the decimal point as well as setting the number of decimals: 123456 is 1,234.56 with
// 2 digits and 123,456 with 0.
USHORT International::ChangeCurrDigits(USHORT n) { return Exchange(mnCurrDigits, n); }

// The index is tested at both ends before the array is touched; a value outside it changes nothing
// and returns an empty string.
String International::ChangeButtonText(ButtonTextType e, const String& r) {
  return e >= 0 && e < BUTTONTEXT_COUNT ? Exchange(maButtonTexts[e], r) : String();
}
const String& International::GetButtonText(ButtonTextType e) const {
  return e >= 0 && e < BUTTONTEXT_COUNT ? maButtonTexts[e] : EmptyString();
}

// The requested ids count as well as the resolved ones, so an object set up from the system
// defaults differs from one that names the same language and country outright, even if all formats
// agree. A member added to the class has to be added here too, or differences in it go unnoticed.
BOOL operator==(const International& r1, const International& r2) {
  if (r1.meLanguage != r2.meLanguage || r1.meCountry != r2.meCountry ||
      r1.meRealLanguage != r2.meRealLanguage || r1.meRealCountry != r2.meRealCountry ||
      r1.meDateFormat != r2.meDateFormat || r1.mcDateSep != r2.mcDateSep ||
      r1.mbDateDayLeadingZero != r2.mbDateDayLeadingZero ||
      r1.mbDateMonthLeadingZero != r2.mbDateMonthLeadingZero ||
      r1.mbDateCentury != r2.mbDateCentury || r1.meLongDateFormat != r2.meLongDateFormat ||
      r1.meLongDateDayOfWeekFormat != r2.meLongDateDayOfWeekFormat ||
      r1.maLongDateDayOfWeekSep != r2.maLongDateDayOfWeekSep ||
      r1.mbLongDateDayLeadingZero != r2.mbLongDateDayLeadingZero ||
      r1.maLongDateDaySep != r2.maLongDateDaySep ||
      r1.meLongDateMonthFormat != r2.meLongDateMonthFormat ||
      r1.maLongDateMonthSep != r2.maLongDateMonthSep ||
      r1.mbLongDateCentury != r2.mbLongDateCentury ||
      r1.maLongDateYearSep != r2.maLongDateYearSep || r1.meTimeFormat != r2.meTimeFormat ||
      r1.mbTimeLeadingZero != r2.mbTimeLeadingZero || r1.mcTimeSep != r2.mcTimeSep ||
      r1.mcTime100SecSep != r2.mcTime100SecSep || r1.maTimeAM != r2.maTimeAM ||
      r1.maTimePM != r2.maTimePM || r1.mbNumLeadingZero != r2.mbNumLeadingZero ||
      r1.mbNumTrailingZeros != r2.mbNumTrailingZeros ||
      r1.mbNumThousandSep != r2.mbNumThousandSep || r1.mnNumDigits != r2.mnNumDigits ||
      r1.mcNumDecimalSep != r2.mcNumDecimalSep || r1.mcNumThousandSep != r2.mcNumThousandSep ||
      r1.maCurrSymbol != r2.maCurrSymbol ||
      r1.mnCurrPositiveFormat != r2.mnCurrPositiveFormat ||
      r1.mnCurrNegativeFormat != r2.mnCurrNegativeFormat || r1.mnCurrDigits != r2.mnCurrDigits)
    return FALSE;
  // The texts can differ although all ids match, because the Change methods alter them one by one.
  for (int i = 0; i < 12; ++i)
    if (r1.maMonthNames[i] != r2.maMonthNames[i] ||
        r1.maAbbrevMonthNames[i] != r2.maAbbrevMonthNames[i])
      return FALSE;
  for (int i = 0; i < 7; ++i)
    if (r1.maDayNames[i] != r2.maDayNames[i] || r1.maAbbrevDayNames[i] != r2.maAbbrevDayNames[i])
      return FALSE;
  for (int i = 0; i < BUTTONTEXT_COUNT; ++i)
    if (r1.maButtonTexts[i] != r2.maButtonTexts[i]) return FALSE;
  return TRUE;
}
