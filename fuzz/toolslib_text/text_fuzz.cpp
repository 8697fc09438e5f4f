// Text from outside through the number conversions and the wildcard matcher. The input is
// a pattern list, a line feed, then the text; without a line feed the whole input is both.
// Beside "no crash, no hang" it checks that numbers read back from their own text and that
// short patterns match exactly when a plain dynamic-programming matcher says so.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "tools/intl.h"
#include "tools/string.h"
#include "tools/wldcrd.h"

namespace {

bool ReferenceMatch(const char* p, size_t np, const char* s, size_t ns) {
  // m[j]: the pattern so far matches the first j characters of the text.
  std::vector<char> m(ns + 1, 0), next(ns + 1, 0);
  m[0] = 1;
  for (size_t i = 0; i < np; ++i) {
    std::fill(next.begin(), next.end(), 0);
    for (size_t j = 0; j <= ns; ++j) {
      if (p[i] == '*') {
        if (m[j] || (j && next[j - 1])) next[j] = 1;
      } else if (j && m[j - 1] && (p[i] == '?' || p[i] == s[j - 1])) {
        next[j] = 1;
      }
    }
    m.swap(next);
  }
  return m[ns];
}

void CheckNumbers(const String& rText) {
  long n = long(rText);
  if (long(String(n)) != n) std::abort();
  short s = short(rText);
  if (short(String(s)) != s) std::abort();
  unsigned long u = (unsigned long)(rText);
  if ((unsigned long)(String(u)) != u) std::abort();
  USHORT us = USHORT(rText);
  if (USHORT(String(us)) != us) std::abort();
  // The locale's number text holds the same digits.
  International aIntl(LANGUAGE_GERMAN);
  aIntl.EnableNumThousandSep(FALSE);
  if (long(aIntl.GetNum(n, 0)) != n) std::abort();
  aIntl.GetCurr(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;  // longer inputs only repeat what short ones test
  const char* p = reinterpret_cast<const char*>(data);
  const char* pLf = static_cast<const char*>(std::memchr(p, '\n', size));
  String aPattern(p, static_cast<USHORT>(pLf ? pLf - p : size));
  String aText = pLf ? String(pLf + 1, static_cast<USHORT>(size - (pLf + 1 - p))) : aPattern;

  CheckNumbers(aText);
  CheckNumbers(aPattern);

  BOOL bMatch = WildCard(aPattern).Matches(aText);
  if (aPattern.Search(';') == STRING_NOTFOUND && aPattern.Len() <= 64 && aText.Len() <= 64) {
    bool bRef = ReferenceMatch(aPattern.GetStr(), aPattern.Len(), aText.GetStr(), aText.Len());
    if (bRef != static_cast<bool>(bMatch)) std::abort();
  }
  return 0;
}
