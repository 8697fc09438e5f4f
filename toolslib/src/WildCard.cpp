// WildCard: pattern lists with * and ?.
#include <cstring>
#include "tools/wldcrd.h"

namespace {

// Whether the segment (no '*') matches the text at p exactly, '?' taking any character.
BOOL SegmentAt(const char* pSeg, size_t nSeg, const char* p) {
  for (size_t i = 0; i < nSeg; ++i)
    if (pSeg[i] != '?' && pSeg[i] != p[i]) return FALSE;
  return TRUE;
}

}  // namespace

// The pattern is split at its stars into segments: the first must match the text's start,
// the last its end, and those between are placed leftmost one after the other. Leftmost
// placement never loses a match, so no backtracking is needed; the work is bounded by
// text length times pattern length.
BOOL WildCard::MatchPattern(const char* pPattern, USHORT nPatternLen, const char* pStr,
                            USHORT nLen) {
  const char* pStar = static_cast<const char*>(std::memchr(pPattern, '*', nPatternLen));
  if (!pStar) return nPatternLen == nLen && SegmentAt(pPattern, nLen, pStr);

  size_t nFirst = pStar - pPattern;
  const char* pLastStar = pPattern + nPatternLen - 1;
  while (*pLastStar != '*') --pLastStar;
  const char* pLast = pLastStar + 1;
  size_t nLast = pPattern + nPatternLen - pLast;
  if (nFirst + nLast > nLen) return FALSE;
  if (!SegmentAt(pPattern, nFirst, pStr)) return FALSE;
  if (!SegmentAt(pLast, nLast, pStr + nLen - nLast)) return FALSE;

  size_t nPos = nFirst;
  const size_t nEnd = nLen - nLast;  // middle segments must fit before the last one
  const char* p = pStar;
  while (p < pLastStar) {
    ++p;  // past the star
    const char* pNext = static_cast<const char*>(std::memchr(p, '*', pLastStar - p + 1));
    size_t nSeg = pNext - p;
    if (nSeg) {
      size_t nAt = nPos;
      while (nAt + nSeg <= nEnd) {
        if (*p != '?') {
          // Jump to the next place where the segment's first character occurs.
          const void* pHit = std::memchr(pStr + nAt, *p, nEnd - nSeg + 1 - nAt);
          if (!pHit) return FALSE;
          nAt = static_cast<const char*>(pHit) - pStr;
        }
        if (SegmentAt(p, nSeg, pStr + nAt)) break;
        ++nAt;
      }
      if (nAt + nSeg > nEnd) return FALSE;
      nPos = nAt + nSeg;
    }
    p = pNext;
  }
  return TRUE;
}

BOOL WildCard::Matches(const String& rStr) const {
  const char* p = maWildCards.GetStr();
  const char* pEnd = p + maWildCards.Len();
  for (;;) {
    const char* pSep = static_cast<const char*>(std::memchr(p, mcSeparator, pEnd - p));
    const char* pTokEnd = pSep ? pSep : pEnd;
    if (MatchPattern(p, static_cast<USHORT>(pTokEnd - p), rStr.GetStr(), rStr.Len())) return TRUE;
    if (!pSep) return FALSE;
    p = pSep + 1;
  }
}
