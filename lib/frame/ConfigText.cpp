// The text of a configuration file: lines into groups and entries, and back.
#include <cstring>
#include <new>

#include "frame/ConfigImpl.h"

ImplConfigGroup::~ImplConfigGroup() {
  while (maEntries.Count()) delete static_cast<ImplConfigEntry*>(maEntries.Remove(maEntries.Count() - 1));
}

namespace {

constexpr char kCR = 13;
constexpr char kLF = 10;
constexpr char kCtrlZ = 26;

// Leading blanks, trailing blanks, leading tabs, trailing tabs: one pass each, in that order.
void Trim(const char*& rBegin, const char*& rEnd) {
  while (rBegin < rEnd && *rBegin == ' ') ++rBegin;
  while (rEnd > rBegin && rEnd[-1] == ' ') --rEnd;
  while (rBegin < rEnd && *rBegin == '\t') ++rBegin;
  while (rEnd > rBegin && rEnd[-1] == '\t') --rEnd;
}

// The bytes as a string; FALSE when there was no memory for them (the string is then empty,
// and a file read so would lose its text when written back).
BOOL Take(const char* pBegin, const char* pEnd, String& rOut) {
  rOut = String(pBegin, static_cast<USHORT>(pEnd - pBegin));
  return rOut.Len() == static_cast<USHORT>(pEnd - pBegin);
}

ImplConfigGroup* AppendGroup(Container& rGroups, String&& rName) {
  ImplConfigGroup* pGroup = new (std::nothrow) ImplConfigGroup;
  if (!pGroup) return nullptr;
  pGroup->maName = std::move(rName);
  if (!rGroups.Insert(pGroup)) {
    delete pGroup;
    return nullptr;
  }
  return pGroup;
}

// Finds line ends with memchr for each of the two characters, keeping the next position of
// each until the reading passes it.
class LineEnds {
 public:
  LineEnds(const char* pText, const char* pEnd) : mpEnd(pEnd) {
    mpCR = Find(pText, kCR);
    mpLF = Find(pText, kLF);
  }
  const char* Next(const char* p) {
    if (mpCR < p) mpCR = Find(p, kCR);
    if (mpLF < p) mpLF = Find(p, kLF);
    return mpCR < mpLF ? mpCR : mpLF;
  }

 private:
  const char* Find(const char* p, char c) const {
    const void* q = p < mpEnd ? std::memchr(p, c, static_cast<size_t>(mpEnd - p)) : nullptr;
    return q ? static_cast<const char*>(q) : mpEnd;
  }
  const char* mpEnd;
  const char* mpCR;
  const char* mpLF;
};

// What a key or value needs around it to read back as it is.
struct Guards {
  BOOL mbLead;
  BOOL mbTrail;
};

Guards TextGuards(const String& r, BOOL bKey) {
  USHORT n = r.Len();
  if (!n) return {FALSE, FALSE};
  char c = r.GetStr()[0];
  BOOL bLead = c == ' ' || (bKey && (c == '[' || c == ';' || c == kCtrlZ));
  return {bLead, r.GetStr()[n - 1] == ' '};
}

char* Put(char* p, const String& r) {
  std::memcpy(p, r.GetStr(), r.Len());
  return p + r.Len();
}

char* PutGuarded(char* p, const String& r, Guards g) {
  if (g.mbLead) *p++ = '\t';
  p = Put(p, r);
  if (g.mbTrail) *p++ = '\t';
  return p;
}

const ImplConfigGroup* GroupAt(const Container& rGroups, uint32_t n) {
  return static_cast<const ImplConfigGroup*>(rGroups.GetObject(n));
}

// The first group that leaves text: an empty leading unnamed group leaves none, unless the
// group after it has an empty name and no entries (its "[]" line would then read back as the
// leading group).
uint32_t FirstWritten(const Container& rGroups) {
  const ImplConfigGroup* p0 = GroupAt(rGroups, 0);
  if (!p0 || p0->maName.Len() || p0->maEntries.Count()) return 0;
  const ImplConfigGroup* p1 = GroupAt(rGroups, 1);
  return !p1 || p1->maName.Len() || p1->maEntries.Count() ? 1 : 0;
}

// The first group written goes without its line when it has an empty name and entries (the
// unnamed group); every other group has its line ("[]" for an empty name, which reads back
// as a group of that name).
BOOL HasHeader(const ImplConfigGroup& rGroup, uint32_t nIndex, uint32_t nFirst) {
  return rGroup.maName.Len() || nIndex > nFirst || !rGroup.maEntries.Count();
}

}  // namespace

namespace internal {

ConfigParse ParseConfigText(const char* pText, size_t nLen, Container& rGroups) {
  const char* p = pText;
  const char* pEnd = pText + nLen;
  LineEnds aEnds(pText, pEnd);
  ImplConfigGroup* pGroup = nullptr;
  BOOL bFirst = TRUE;
  while (p < pEnd) {
    const char* pLineEnd = aEnds.Next(p);
    if (pLineEnd - p > STRING_MAXLEN) return ConfigParse::LINE_TOO_LONG;
    if (!bFirst && p < pLineEnd && *p == kCtrlZ) break;
    bFirst = FALSE;

    if (p < pLineEnd && *p == '[') {
      const char* b = p + 1;
      const char* e = pLineEnd - 1 > b ? pLineEnd - 1 : b;
      Trim(b, e);
      String aName;
      if (!Take(b, e, aName) || !(pGroup = AppendGroup(rGroups, std::move(aName))))
        return ConfigParse::NO_MEMORY;
    } else {
      if (!pGroup && !(pGroup = AppendGroup(rGroups, String()))) return ConfigParse::NO_MEMORY;
      ImplConfigEntry* pEntry = new (std::nothrow) ImplConfigEntry;
      if (!pEntry) return ConfigParse::NO_MEMORY;
      BOOL bTaken = TRUE;
      if (p == pLineEnd || *p == ';') {
        pEntry->mbNoKey = TRUE;
        bTaken = Take(p, pLineEnd, pEntry->maValue);
      } else {
        const void* pEq = std::memchr(p, '=', static_cast<size_t>(pLineEnd - p));
        const char* pKeyEnd = pEq ? static_cast<const char*>(pEq) : pLineEnd;
        const char* b = p;
        Trim(b, pKeyEnd);
        bTaken = Take(b, pKeyEnd, pEntry->maKey);
        if (pEq && bTaken) {
          const char* vb = static_cast<const char*>(pEq) + 1;
          const char* ve = pLineEnd;
          Trim(vb, ve);
          bTaken = Take(vb, ve, pEntry->maValue);
        }
      }
      if (!bTaken || !pGroup->maEntries.Insert(pEntry)) {
        delete pEntry;
        return ConfigParse::NO_MEMORY;
      }
    }

    // CR LF and LF CR are one line end; two equal characters are two.
    p = pLineEnd;
    if (p < pEnd) {
      char c = *p++;
      if (p < pEnd && (*p == kCR || *p == kLF) && *p != c) ++p;
    }
  }
  return ConfigParse::OK;
}

char* BuildConfigText(const Container& rGroups, size_t& rLen) {
  // The length first, then the text in one buffer.
  size_t nLen = 0;
  const uint32_t nFirst = FirstWritten(rGroups);
  for (uint32_t g = nFirst; g < rGroups.Count(); ++g) {
    const ImplConfigGroup* pGroup = GroupAt(rGroups, g);
    if (HasHeader(*pGroup, g, nFirst)) {
      Guards aG = TextGuards(pGroup->maName, FALSE);
      nLen += pGroup->maName.Len() + 4 + aG.mbLead + aG.mbTrail;
    }
    for (uint32_t i = 0; i < pGroup->maEntries.Count(); ++i) {
      auto* pEntry = static_cast<const ImplConfigEntry*>(pGroup->maEntries.GetObject(i));
      if (pEntry->mbNoKey) {
        nLen += pEntry->maValue.Len() + 2;
        continue;
      }
      Guards aK = TextGuards(pEntry->maKey, TRUE), aV = TextGuards(pEntry->maValue, FALSE);
      nLen += pEntry->maKey.Len() + pEntry->maValue.Len() + 3 + aK.mbLead + aK.mbTrail +
              aV.mbLead + aV.mbTrail;
    }
  }
  char* pBuf = new (std::nothrow) char[nLen ? nLen : 1];
  if (!pBuf) return nullptr;
  char* p = pBuf;
  for (uint32_t g = nFirst; g < rGroups.Count(); ++g) {
    const ImplConfigGroup* pGroup = GroupAt(rGroups, g);
    if (HasHeader(*pGroup, g, nFirst)) {
      *p++ = '[';
      p = PutGuarded(p, pGroup->maName, TextGuards(pGroup->maName, FALSE));
      *p++ = ']';
      *p++ = kCR;
      *p++ = kLF;
    }
    for (uint32_t i = 0; i < pGroup->maEntries.Count(); ++i) {
      auto* pEntry = static_cast<const ImplConfigEntry*>(pGroup->maEntries.GetObject(i));
      if (pEntry->mbNoKey) {
        p = Put(p, pEntry->maValue);
      } else {
        p = PutGuarded(p, pEntry->maKey, TextGuards(pEntry->maKey, TRUE));
        *p++ = '=';
        p = PutGuarded(p, pEntry->maValue, TextGuards(pEntry->maValue, FALSE));
      }
      *p++ = kCR;
      *p++ = kLF;
    }
  }
  rLen = nLen;
  return pBuf;
}

void ClearConfigGroups(Container& rGroups) {
  while (rGroups.Count()) delete static_cast<ImplConfigGroup*>(rGroups.Remove(rGroups.Count() - 1));
}

USHORT LastPathSeparator(const String& rPath) {
  USHORT nBack = rPath.SearchBackward('\\');
  USHORT nSlash = rPath.SearchBackward('/');
  if (nBack == STRING_NOTFOUND) return nSlash;
  if (nSlash == STRING_NOTFOUND) return nBack;
  return nBack > nSlash ? nBack : nSlash;
}

String ChangeExtension(const String& rPath, const String& rExt) {
  USHORT nSep = LastPathSeparator(rPath);
  USHORT nStart = nSep == STRING_NOTFOUND ? 0 : USHORT(nSep + 1);
  USHORT nDot = rPath.SearchBackward('.');
  String aPath(rPath);
  if (nDot != STRING_NOTFOUND && nDot > nStart && rPath.Len() - nDot == 4)
    return aPath.Erase(USHORT(nDot + 1)) += rExt;
  return aPath += String(".") + rExt;
}

}  // namespace internal
