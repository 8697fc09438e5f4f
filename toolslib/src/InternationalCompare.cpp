// International: ordering texts for a language and upper case in a character set.
#include <new>
#include "InternationalImpl.h"
#include "cp850.h"

namespace {

const unsigned short kWeightN = 0x100 + 2 * ('N' - 'A');
const unsigned char kTildeAccent = 0x04;  // combining tilde, as the weight table numbers it

struct Key {
  unsigned short mnPrimary;
  unsigned char mnAccent, mbUpper;
};

// The sort keys of one text: one per primary weight, an expanding letter (sharp s) giving
// two. bSpanish puts n with tilde after n as a letter of its own.
void MakeKeys(const String& rStr, BOOL bSpanish, Key* pKeys, USHORT& rCount) {
  rCount = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(rStr.GetStr());
  for (USHORT i = 0; i < rStr.Len(); ++i) {
    const internal::CollationEntry& e = internal::aCollation850[p[i]];
    Key k = {e.mnPrimary1, e.mnAccent, e.mbUpper};
    if (bSpanish && k.mnPrimary == kWeightN && k.mnAccent == kTildeAccent) {
      k.mnPrimary = kWeightN + 1;
      k.mnAccent = 0;
    }
    pKeys[rCount++] = k;
    if (e.mnPrimary2) pKeys[rCount++] = Key{e.mnPrimary2, e.mnAccent, e.mbUpper};
  }
}

template <typename Field>
int CompareKeys(const Key* p1, USHORT n1, const Key* p2, USHORT n2, Field aField) {
  USHORT n = n1 < n2 ? n1 : n2;
  for (USHORT i = 0; i < n; ++i) {
    int a = aField(p1[i]), b = aField(p2[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  return n1 < n2 ? -1 : n1 > n2 ? 1 : 0;
}

}  // namespace

StringCompare International::Compare(const String& r1, const String& r2) const {
  // Keys of up to two per character; strings are short, so the keys live on the heap only
  // for long texts.
  USHORT n1 = r1.Len(), n2 = r2.Len();
  Key aSmall1[64], aSmall2[64];
  Key* p1 = n1 <= 32 ? aSmall1 : new (std::nothrow) Key[2 * static_cast<size_t>(n1)];
  Key* p2 = n2 <= 32 ? aSmall2 : new (std::nothrow) Key[2 * static_cast<size_t>(n2)];
  int nRes = 0;
  if (!p1 || !p2) {
    nRes = r1.Compare(r2);  // out of memory: fall back to code order
  } else {
    BOOL bSpanish = (meRealLanguage & 0x3FF) == (LANGUAGE_SPANISH & 0x3FF);
    USHORT k1, k2;
    MakeKeys(r1, bSpanish, p1, k1);
    MakeKeys(r2, bSpanish, p2, k2);
    nRes = CompareKeys(p1, k1, p2, k2, [](const Key& k) { return int(k.mnPrimary); });
    if (!nRes) nRes = CompareKeys(p1, k1, p2, k2, [](const Key& k) { return int(k.mnAccent); });
    if (!nRes) nRes = CompareKeys(p1, k1, p2, k2, [](const Key& k) { return int(k.mbUpper); });
    if (!nRes) nRes = r1.Compare(r2);
  }
  if (p1 != aSmall1) delete[] p1;
  if (p2 != aSmall2) delete[] p2;
  return nRes < 0 ? COMPARE_LESS : nRes > 0 ? COMPARE_GREATER : COMPARE_EQUAL;
}

namespace {

const unsigned char* UpperTable(CharSet eCharSet) {
  if (eCharSet == CHARSET_SYSTEM) eCharSet = GetSystemCharSet();
  switch (eCharSet) {
    case CHARSET_CP437:
      return internal::aUpper437;
    case CHARSET_CP850:
      return cp850::kCase.upper;
    case CHARSET_CP860:
      return internal::aUpper860;
    case CHARSET_CP861:
      return internal::aUpper861;
    case CHARSET_CP863:
      return internal::aUpper863;
    case CHARSET_CP865:
      return internal::aUpper865;
    default:
      return nullptr;
  }
}

}  // namespace

char International::ToUpper(char c, CharSet eCharSet) const {
  const unsigned char* pTable = UpperTable(eCharSet);
  return pTable ? static_cast<char>(pTable[static_cast<unsigned char>(c)]) : c;
}

String International::ToUpper(const String& rStr, CharSet eCharSet) const {
  const unsigned char* pTable = UpperTable(eCharSet);
  String aStr(rStr);
  if (!pTable) return aStr;
  for (USHORT i = 0; i < aStr.Len(); ++i) {
    char c = aStr.GetStr()[i];
    char u = static_cast<char>(pTable[static_cast<unsigned char>(c)]);
    if (u != c) aStr[i] = u;
  }
  return aStr;
}
