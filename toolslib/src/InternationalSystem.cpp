// International: the language and character set of the process, from its environment.
#include <cstdlib>
#include <cstring>
#include "InternationalImpl.h"

namespace {

// The locale name that decides: LC_ALL overrides LANG; empty when neither is set.
const char* LocaleName() {
  // The text belongs to the environment: callers only read it and must not free it. An LC_ALL that
  // is set but empty counts as not set.
  const char* p = std::getenv("LC_ALL");
  if (!p || !*p) p = std::getenv("LANG");
  return p ? p : "";
}

// A text shorter than the prefix does not match, since strncmp stops at its terminating zero.
BOOL StartsWith(const char* p, const char* pPrefix) {
  return std::strncmp(p, pPrefix, std::strlen(pPrefix)) == 0;
}

}  // namespace

LanguageType GetSystemLanguage() {
  const char* p = LocaleName();
  // "ll" or "ll_CC", optionally followed by ".codeset" and "@modifier".
  char aLang[3] = {0, 0, 0}, aCountry[3] = {0, 0, 0};
  if (std::strlen(p) >= 2) std::memcpy(aLang, p, 2);
  // The tests run from left to right and stop at the first zero, so a short name is not read past
  // its end. "de_CH.UTF-8" gives "de" and "CH"; "de" leaves the country empty.
  if (p[0] && p[1] && p[2] == '_' && p[3] && p[4]) std::memcpy(aCountry, p + 3, 2);
  struct Entry {
    const char* mpLang;
    const char* mpCountry;
    LanguageType meLanguage;
  };
  // The first match wins, so entries with a country must stand before the one with an empty
  // country, which takes any: "de_AT" finds the Austrian entry, "de_DE" the general German one.
  static const Entry aEntries[] = {
      {"en", "GB", LANGUAGE_ENGLISH_UK},
      {"en", "", LANGUAGE_ENGLISH_US},
      {"de", "CH", LANGUAGE_GERMAN_SWISS},
      {"de", "AT", LANGUAGE_GERMAN_AUSTRIAN},
      {"de", "LU", LANGUAGE_GERMAN_LUXEMBOURG},
      {"de", "", LANGUAGE_GERMAN},
      {"fr", "", LANGUAGE_FRENCH},
      {"it", "", LANGUAGE_ITALIAN},
      {"es", "", LANGUAGE_SPANISH},
      {"nl", "", LANGUAGE_DUTCH},
  };
  for (const Entry& e : aEntries) {
    if (std::strcmp(aLang, e.mpLang) == 0 &&
        (!*e.mpCountry || std::strcmp(aCountry, e.mpCountry) == 0))
      return e.meLanguage;
  }
  return LANGUAGE_ENGLISH_US;
}

CharSet GetSystemCharSet() {
  const char* pDot = std::strchr(LocaleName(), '.');
  if (!pDot) return CHARSET_CP850;
  const char* p = pDot + 1;
  if (StartsWith(p, "IBM") || StartsWith(p, "ibm"))
    p += 3;
  else if (StartsWith(p, "CP") || StartsWith(p, "cp"))
    p += 2;
  else
    return CHARSET_CP850;
  struct Entry {
    const char* mpNumber;
    CharSet meCharSet;
  };
  static const Entry aEntries[] = {{"437", CHARSET_CP437}, {"850", CHARSET_CP850},
                                   {"860", CHARSET_CP860}, {"861", CHARSET_CP861},
                                   {"863", CHARSET_CP863}, {"865", CHARSET_CP865}};
  for (const Entry& e : aEntries) {
    size_t n = std::strlen(e.mpNumber);
    // The number must end the name or be followed by a modifier: "850@euro" matches, "8502" does
    // not.
    if (std::strncmp(p, e.mpNumber, n) == 0 && (p[n] == 0 || p[n] == '@')) return e.meCharSet;
  }
  return CHARSET_CP850;
}
