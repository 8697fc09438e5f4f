// The built-in locales, for the round trips of what they write.
#pragma once
#include <utility>

#include <tools/intl.h>

namespace ctltest {

inline constexpr std::pair<LanguageType, CountryType> kBuiltinLocales[] = {
    {LANGUAGE_ENGLISH_US, COUNTRY_USA},          {LANGUAGE_ENGLISH_UK, COUNTRY_UNITED_KINGDOM},
    {LANGUAGE_GERMAN, COUNTRY_GERMANY},          {LANGUAGE_GERMAN_SWISS, COUNTRY_SWITZERLAND},
    {LANGUAGE_GERMAN_AUSTRIAN, COUNTRY_AUSTRIA}, {LANGUAGE_GERMAN_LUXEMBOURG, COUNTRY_LUXEMBOURG},
    {LANGUAGE_FRENCH, COUNTRY_FRANCE},           {LANGUAGE_ITALIAN, COUNTRY_ITALY},
    {LANGUAGE_SPANISH, COUNTRY_SPAIN},           {LANGUAGE_DUTCH, COUNTRY_NETHERLANDS},
};

}  // namespace ctltest
