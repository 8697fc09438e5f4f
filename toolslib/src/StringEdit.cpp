// String: searching, sub-strings, editing, padding, tokens and prefix matching.
#include <cstring>
#include "StringImpl.h"

using internal::ClampLen;

// An empty search text is never found. memchr jumps to the next candidate for the first byte, and
// memcmp checks the rest.
USHORT String::SearchBytes(const char* pStr, size_t nLen, USHORT nIndex) const {
  USHORT nOwn = mpData->mnLen;
  if (!nLen || nIndex >= nOwn || nLen > static_cast<size_t>(nOwn - nIndex)) return STRING_NOTFOUND;
  const char* pBegin = mpData->maStr;
  // The last position where the whole text still fits; starting no later keeps memcmp within this
  // string.
  const char* pLast = pBegin + nOwn - nLen;
  for (const char* p = pBegin + nIndex; p <= pLast; ++p) {
    p = static_cast<const char*>(std::memchr(p, pStr[0], pLast - p + 1));
    if (!p) break;
    if (!std::memcmp(p + 1, pStr + 1, nLen - 1)) return static_cast<USHORT>(p - pBegin);
  }
  return STRING_NOTFOUND;
}

USHORT String::Search(const String& rStr, USHORT nIndex) const {
  return SearchBytes(rStr.GetStr(), rStr.Len(), nIndex);
}
USHORT String::Search(const char* pStr, USHORT nIndex) const {
  return pStr ? SearchBytes(pStr, std::strlen(pStr), nIndex) : STRING_NOTFOUND;
}
USHORT String::Search(char c, USHORT nIndex) const {
  return SearchBytes(&c, 1, nIndex);
}

// nIndex itself is not examined: in "a.b.c" a search for '.' from 3 answers 1. An index past the
// end starts at the last character.
USHORT String::SearchBackward(char c, USHORT nIndex) const {
  USHORT n = nIndex < mpData->mnLen ? nIndex : mpData->mnLen;
  while (n)
    if (mpData->maStr[--n] == c) return n;
  return STRING_NOTFOUND;
}

String String::Copy(USHORT nIndex, USHORT nCount) const {
  return String(*this, nIndex, nCount);
}

String String::Cut(USHORT nIndex, USHORT nCount) {
  // The part must be copied out before Erase removes it.
  String aPart(*this, nIndex, nCount);
  Erase(nIndex, nCount);
  return aPart;
}

String& String::Erase(USHORT nIndex, USHORT nCount) {
  USHORT nLen = mpData->mnLen;
  if (nIndex >= nLen || !nCount) return *this;
  size_t n = nLen - nIndex;
  if (nCount < n) n = nCount;
  // Erasing everything returns to the static empty record and needs no allocation.
  if (n == nLen) return *this = String();
  if (!MakeUnique(nLen)) return *this;
  char* p = mpData->maStr;
  // The extra byte carries the terminating zero along. Erasing 2 at 1 from "abcdef" moves "def"
  // and its zero down, giving "adef".
  std::memmove(p + nIndex, p + nIndex + n, nLen - nIndex - n + 1);
  mpData->mnLen = static_cast<USHORT>(nLen - n);
  return *this;
}

// Inserts nLen bytes at nIndex (below the length). The result keeps its first
// STRING_MAXLEN characters: the inserted text is cut only when it alone reaches past the
// limit, else the tail of this string is. pStr must not point into an unshared record of
// this string (which the insertion may move).
void String::InsertBytes(const char* pStr, size_t nLen, USHORT nIndex) {
  USHORT nOld = mpData->mnLen;
  size_t nNew = ClampLen(static_cast<size_t>(nOld) + nLen);
  size_t nIns = nLen;
  if (nIns > nNew - nIndex) nIns = nNew - nIndex;
  if (!nIns || !MakeUnique(nNew)) return;
  size_t nTail = nNew - nIndex - nIns;
  char* p = mpData->maStr;
  // The tail has to move before the gap is filled, and it may overlap its new place. For "XY" at 1
  // in "abcd", "bcd" moves from 1 to 3, giving "aXYbcd".
  std::memmove(p + nIndex + nIns, p + nIndex, nTail);
  std::memcpy(p + nIndex, pStr, nIns);
  mpData->mnLen = static_cast<USHORT>(nNew);
  p[nNew] = 0;
}

String& String::Insert(const String& rStr, USHORT nIndex) {
  // An index at or past the end appends, so InsertBytes only sees an index below the length.
  if (nIndex >= mpData->mnLen) return *this += rStr;
  // Holding the text keeps it alive; when it is this string's own record, the extra
  // reference makes InsertBytes write into a new record.
  String aIns(rStr);
  InsertBytes(aIns.GetStr(), aIns.Len(), nIndex);
  return *this;
}

String& String::Insert(char c, USHORT nIndex) {
  if (nIndex >= mpData->mnLen) return *this += c;
  InsertBytes(&c, 1, nIndex);
  return *this;
}

// Overwrites in place without shifting, and grows the string if the new text reaches past the end:
// "XY" at 1 in "abcdef" gives "aXYdef", "XYZ" at 2 in "abc" gives "abXYZ".
String& String::Replace(const String& rStr, USHORT nIndex) {
  USHORT nLen = mpData->mnLen;
  if (nIndex >= nLen) return *this += rStr;
  size_t nEnd = ClampLen(static_cast<size_t>(nIndex) + rStr.Len());
  // The copy keeps the source intact when rStr is this string, because the second reference forces
  // MakeUnique to write to a new record.
  String aRepl(rStr);
  // Asking for nEnd alone would lose the tail of a shared record: with "XY" at 1 in "abcdef", nEnd
  // is 3 and only "abc" would be kept.
  if (!MakeUnique(nEnd > nLen ? nEnd : nLen)) return *this;
  std::memcpy(mpData->maStr + nIndex, aRepl.GetStr(), nEnd - nIndex);
  if (nEnd > nLen) {
    mpData->mnLen = static_cast<USHORT>(nEnd);
    mpData->maStr[nEnd] = 0;
  }
  return *this;
}

USHORT String::SearchAndReplace(const String& rSearch, const String& rRepl, USHORT nIndex) {
  USHORT nPos = Search(rSearch, nIndex);
  if (nPos == STRING_NOTFOUND) return nPos;
  // rRepl may be this very string, which Erase is about to change.
  String aRepl(rRepl);
  Erase(nPos, rSearch.Len());
  // If the match stood at the end, nPos now equals the length and Insert appends.
  Insert(aRepl, nPos);
  return nPos;
}

USHORT String::SearchAndReplaceAll(const String& rSearch, const String& rRepl) {
  USHORT nLen = mpData->mnLen;
  if (!rSearch.Len() || SearchBytes(rSearch.GetStr(), rSearch.Len(), 0) == STRING_NOTFOUND)
    return 0;
  // One pass into a new text keeps this linear however many occurrences there are.
  String aResult, aSearch(rSearch), aRepl(rRepl);
  USHORT nCount = 0, nFrom = 0;
  for (;;) {
    USHORT nPos = SearchBytes(aSearch.GetStr(), aSearch.Len(), nFrom);
    if (nPos == STRING_NOTFOUND) break;
    aResult.Append(mpData->maStr + nFrom, nPos - nFrom);
    aResult += aRepl;
    ++nCount;
    // The search goes on behind the match in the old text, so matches do not overlap and inserted
    // text is not searched again. Replacing "aa" by "b" in "aaa" gives "ba" and a count of 1.
    nFrom = static_cast<USHORT>(nPos + aSearch.Len());
  }
  aResult.Append(mpData->maStr + nFrom, nLen - nFrom);
  *this = static_cast<String&&>(aResult);
  return nCount;
}

USHORT String::SearchAndReplaceAll(char cSearch, char cRepl) {
  USHORT nCount = 0;
  // Looking first avoids copying a shared record when there is nothing to replace. A failed copy
  // also answers 0 and changes nothing.
  if (!std::memchr(mpData->maStr, cSearch, mpData->mnLen) || !MakeUnique(mpData->mnLen)) return 0;
  for (USHORT i = 0; i < mpData->mnLen; ++i) {
    if (mpData->maStr[i] == cSearch) {
      mpData->maStr[i] = cRepl;
      ++nCount;
    }
  }
  return nCount;
}

// nCount is the wanted total length, not the number of characters to add: "ab" expanded to 5 with
// '*' gives "ab***". A text already that long stays as it is.
String& String::Expand(USHORT nCount, char c) {
  size_t nNew = ClampLen(nCount);
  USHORT nLen = mpData->mnLen;
  if (nNew <= nLen || !MakeUnique(nNew)) return *this;
  std::memset(mpData->maStr + nLen, c, nNew - nLen);
  mpData->maStr[nNew] = 0;
  mpData->mnLen = static_cast<USHORT>(nNew);
  return *this;
}

String& String::EraseLeadingChars(char c) {
  USHORT n = 0;
  while (n < mpData->mnLen && mpData->maStr[n] == c) ++n;
  // Counting first means the remaining text is moved just once, however many characters go.
  return n ? Erase(0, n) : *this;
}

String& String::EraseTrailingChars(char c) {
  USHORT nLen = mpData->mnLen, n = nLen;
  while (n && mpData->maStr[n - 1] == c) --n;
  return n < nLen ? Erase(n) : *this;
}

String& String::EraseAllChars(char c) {
  if (!std::memchr(mpData->maStr, c, mpData->mnLen)) return *this;
  if (!MakeUnique(mpData->mnLen)) return *this;
  char* p = mpData->maStr;
  USHORT nOut = 0;
  // Compacts in place in one pass: nOut never runs ahead of i, so no character is overwritten
  // before it has been read.
  for (USHORT i = 0; i < mpData->mnLen; ++i)
    if (p[i] != c) p[nOut++] = p[i];
  p[nOut] = 0;
  mpData->mnLen = nOut;
  if (!nOut) *this = String();
  return *this;
}

// Counts separators plus one, so empty tokens count too: "a;;b" has 3 and ";" has 2. Only an empty
// string has none.
USHORT String::GetTokenCount(char cTok) const {
  USHORT nLen = mpData->mnLen;
  if (!nLen) return 0;
  USHORT nCount = 1;
  for (USHORT i = 0; i < nLen; ++i)
    if (mpData->maStr[i] == cTok) ++nCount;
  return nCount;
}

String String::GetToken(USHORT nToken, char cTok) const {
  USHORT nIndex = 0;
  return GetToken(nToken, cTok, nIndex);
}

// nToken counts from rIndex, not from the start of the string. Afterwards rIndex is the start of
// the next token, or STRING_NOTFOUND after the last, so a caller can walk the text by asking for
// token 0 repeatedly.
String String::GetToken(USHORT nToken, char cTok, USHORT& rIndex) const {
  USHORT nLen = mpData->mnLen, nStart = rIndex;
  const char* p = mpData->maStr;
  // A start equal to the length is valid: in "a;" the first call leaves rIndex at 2, and the next
  // answers the empty last token.
  if (nStart > nLen) {
    rIndex = STRING_NOTFOUND;
    return String();
  }
  for (USHORT nTok = 0; nTok < nToken; ++nTok) {
    const void* pSep = std::memchr(p + nStart, cTok, nLen - nStart);
    if (!pSep) {
      rIndex = STRING_NOTFOUND;
      return String();
    }
    nStart = static_cast<USHORT>(static_cast<const char*>(pSep) - p + 1);
  }
  const void* pEnd = std::memchr(p + nStart, cTok, nLen - nStart);
  USHORT nEnd = pEnd ? static_cast<USHORT>(static_cast<const char*>(pEnd) - p) : nLen;
  rIndex = pEnd ? static_cast<USHORT>(nEnd + 1) : STRING_NOTFOUND;
  return String(*this, nStart, static_cast<USHORT>(nEnd - nStart));
}

// Answers STRING_MATCH when this string begins with rStr, which includes an empty rStr, else the
// first differing index. "abcdef" against "abx" gives 2, and so does "ab" against "abc", where
// this string ends first.
USHORT String::Match(const String& rStr) const {
  USHORT nLen = mpData->mnLen, nOther = rStr.Len();
  const char* p1 = mpData->maStr;
  const char* p2 = rStr.GetStr();
  for (USHORT i = 0; i < nOther; ++i)
    if (i >= nLen || p1[i] != p2[i]) return i;
  return STRING_MATCH;
}
