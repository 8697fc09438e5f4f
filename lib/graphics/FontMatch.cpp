// Font mapping: the device font list, the scoring of candidates and the shared cache of
// matched font instances.
#include <cmath>
#include <cstring>
#include <new>

#include <qx/frame.h>

#include "graphics/FontImpl.h"

namespace {

// Stands in for the record's first table slot while GetQXData gives null.
QXFontTable* sModuleScreenTable = nullptr;

constexpr USHORT kMaxIdle = 15;

// The list insert in BuildDevFontList and the binary search in MatchFont both depend on this
// order; change it for both or names will be missed.
int CompareBytes(const String& a, const String& b) {
  return std::strcmp(a.GetStr(), b.GetStr()) < 0 ? -1 : (a == b ? 0 : 1);
}

// strncpy writes no terminator when the source fills the field, so the last byte is set by hand
// and longer names are cut.
void CopyFace(char* pDest, const char* pSrc) {
  std::strncpy(pDest, pSrc, FACESIZE - 1);
  pDest[FACESIZE - 1] = 0;
}

// Only the request half of the instance counts. maName is the name asked for, not the face found,
// so an empty name and the generic name it resolves to get separate instances.
BOOL SameRequest(const internal::FontInstance& a, const internal::FontInstance& b) {
  return a.mnWidth == b.mnWidth && a.mnHeight == b.mnHeight && a.meWeight == b.meWeight &&
         a.mbItalic == b.mbItalic && a.mbOutline == b.mbOutline && a.maName == b.maName &&
         a.meCharSet == b.meCharSet && a.meFamily == b.meFamily && a.mePitch == b.mePitch &&
         a.mnLineOrientation == b.mnLineOrientation &&
         a.mnCharOrientation == b.mnCharOrientation;
}

// Idle instances go; those in use leave the cache and are deleted by their last user.
void EmptyCache(QXFontTable& rTable) {
  // A null mpTable tells ReleaseFontInstance to delete the instance without touching a table that
  // may be gone by then.
  for (internal::FontInstance* p : rTable.maCache) {
    if (p->mnUseCount == 0)
      delete p;
    else
      p->mpTable = nullptr;
  }
  rTable.maCache.clear();
  rTable.mnIdle = 0;
}

// A character set listed here overrides the matched entry's code page. Any other keeps the
// entry's, which is 0 when nothing was matched.
USHORT CodePageOf(CharSet eCharSet, USHORT nEntryCodePage) {
  if (eCharSet == CHARSET_SYSTEM) eCharSet = GetSystemCharSet();
  switch (eCharSet) {
    case CHARSET_CP437: return 437;
    case CHARSET_CP850: return 850;
    case CHARSET_CP860: return 860;
    case CHARSET_CP861: return 861;
    case CHARSET_CP863: return 863;
    case CHARSET_CP865: return 865;
    case CHARSET_SYMBOL: return 65400;
    default: return nEntryCodePage;
  }
}

}  // namespace

// Instances still in use outlive the table; their last release deletes them.
QXFontTable::~QXFontTable() { EmptyCache(*this); }

namespace internal {

// Lists and caches store the generation they were made under and are renewed on their next use
// once it differs.
USHORT FontGeneration() {
  QXDATA* d = GetQXData();
  return d ? d->mnFontGeneration : 1;
}

// Creates the table on first use; null when memory runs out.
QXFontTable* ScreenFontTable() {
  QXDATA* d = GetQXData();
  QXFontTable*& rp = d ? d->mpFontTables[0] : sModuleScreenTable;
  if (!rp) rp = new (std::nothrow) QXFontTable;
  return rp;
}

CharSet CharSetOfCodePage(USHORT nCodePage) {
  switch (nCodePage) {
    case 437: return CHARSET_CP437;
    case 850: return CHARSET_CP850;
    case 860: return CHARSET_CP860;
    case 861: return CHARSET_CP861;
    case 863: return CHARSET_CP863;
    case 865: return CHARSET_CP865;
    case 65400: return CHARSET_SYMBOL;
    default: return CHARSET_DONTKNOW;
  }
}

void BuildDevFontList(QXFontTable& rTable, HPS hPS, BOOL bPrinter) {
  USHORT nGen = FontGeneration();
  // A list of the current generation is reused as it is, so the PS is queried only after a change.
  if (rTable.mbListBuilt && rTable.mnListGeneration == nGen) return;
  rTable.maList.clear();
  // The outline entries are measured at the default box.
  SIZEF aSavedBox{};
  GpiQueryCharBox(hPS, &aSavedBox);
  SIZEL aDef{0, 0};
  GpiQueryDefCharBox(hPS, &aDef);
  SIZEF aBox{MAKEFIXED(aDef.cx, 0), MAKEFIXED(aDef.cy, 0)};
  // Changes the caller's PS; the saved box has to be put back after the query, on every path out.
  GpiSetCharBox(hPS, &aBox);
  LONG nCount = 0;
  // With a count of 0 and no buffer the call only returns how many fonts there are; the second
  // call fetches them.
  nCount = GpiQueryFonts(hPS, QF_PUBLIC, nullptr, &nCount, 0, nullptr);
  std::vector<FONTMETRICS> aMetrics(nCount > 0 ? size_t(nCount) : 0);
  if (nCount > 0) GpiQueryFonts(hPS, QF_PUBLIC, nullptr, &nCount, sizeof(FONTMETRICS), aMetrics.data());
  // An error count becomes an empty list, which is still marked as built and not retried until the
  // generation changes.
  if (nCount < 0) nCount = 0;
  for (LONG i = 0; i < nCount && size_t(i) < aMetrics.size(); ++i) {
    const FONTMETRICS& m = aMetrics[size_t(i)];
    // For printers, a definition with 0x8000 set and the lowest bit clear is left out; with both
    // set it is kept.
    if (bPrinter && (m.fsDefn & 0x8001) == 0x8000) continue;
    DevFontEntry e;
    e.maFamily = String(m.szFamilyname, USHORT(strnlen(m.szFamilyname, FACESIZE)));
    e.maFace = String(m.szFacename, USHORT(strnlen(m.szFacename, FACESIZE)));
    e.mnMatch = m.lMatch;
    e.mnCodePage = m.usCodePage;
    USHORT w = m.usWeightClass;
    // Classes fold into light, normal and bold. Only 3, 5 and 7 are free of penalty: class 4
    // becomes normal with penalty 3, class 6 bold with penalty 3.
    e.mnWeight = w <= 3 ? 1 : (w <= 5 ? 2 : 3);
    static const USHORT kOwn[4] = {0, 3, 5, 7};
    e.mnPenalty = w == kOwn[e.mnWeight] ? 0 : 3;
    e.mnPitch = (m.fsType & FM_TYPE_FIXED) ? 1 : 2;
    e.mbDevice = !(m.fsDefn & FM_DEFN_GENERIC);
    e.mbScalable = (m.fsDefn & FM_DEFN_OUTLINE) != 0;
    e.mbItalic = m.sCharSlope != 0;
    e.mbScript = m.panose.bFamilyType == 3;
    if (e.mbScalable) {
      // Class 3 gives 7 and class 8 gives 6; class 5 keeps the weight penalty.
      USHORT c = m.usWidthClass;
      // A condensed or expanded outline face is penalised by its width instead.
      if (c < 5)
        e.mnPenalty = USHORT(10 - c);
      else if (c > 5)
        e.mnPenalty = USHORT(c - 2);
    } else {
      // Printer heights leave out the internal leading: an extent of 20 with a leading of 4 is
      // listed as 16.
      LONG h = m.lMaxBaselineExt - (bPrinter ? m.lInternalLeading : 0);
      e.mnHeight = USHORT(h);
      e.mnWidth = USHORT(m.lAveCharWidth);
    }
    // After the last entry whose family name is not greater: equal names keep their order.
    size_t nPos = rTable.maList.size();
    while (nPos > 0 && CompareBytes(rTable.maList[nPos - 1].maFamily, e.maFamily) > 0) --nPos;
    rTable.maList.insert(rTable.maList.begin() + long(nPos), e);
  }
  GpiSetCharBox(hPS, &aSavedBox);
  rTable.mnListGeneration = nGen;
  rTable.mbListBuilt = TRUE;
}

String GenericFontName(FontFamily eFamily, FontPitch ePitch, CharSet eCharSet,
                       const String& rName) {
  switch (eFamily) {
    case FAMILY_SYMBOL: return String("Symbol Set");
    case FAMILY_TYPEWRITER: return String("Courier");
    case FAMILY_SERIF: return String("Times New Roman");
    case FAMILY_SANSSERIF: return String("Helvetica");
    case FAMILY_SYSTEM:
      return String(ePitch == PITCH_FIXED ? "System Monospaced" : "System Proportional");
    // The empty name makes MatchFont look for an entry marked as script instead.
    case FAMILY_SCRIPT: return String();
    default: break;
  }
  if (eCharSet == CHARSET_SYMBOL) return String("Symbol Set");
  // MatchFont's first call comes with an empty name and ends here at the latest; the name tests
  // below serve its fallback call.
  if (!rName.Len())
    return String(ePitch == PITCH_FIXED ? "System Monospaced" : "System Proportional");
  if (ePitch == PITCH_FIXED) return String("Courier");
  static const char* const kSans[] = {"Arial", "Univers", "Antique", "Avant", "Futur",
                                      "Sans",  "Nimbus",  "CG Omega", "Helv"};
  for (const char* p : kSans)
    if (rName.Match(String(p)) == STRING_MATCH) return String("Helvetica");
  return String("Times New Roman");
}

// On the screen, an upright normal request 16 high with no width scores 1 + 25 + 30 + 16 = 72 for
// an exact bitmap entry and 59 for an outline one. A bitmap two pixels off still wins with 61 or
// 62; three off drops to 56 and loses.
USHORT ScoreFontEntry(const DevFontEntry& e, const FontInstance& r, BOOL bPrinter,
                      BOOL bWindow) {
  // The lead of 100 exceeds what the other points can add up to (88), so a printer's own fonts
  // come first.
  USHORT nScore = (bPrinter && e.mbDevice) ? 101 : 1;
  if (e.mbItalic == r.mbItalic) nScore += 25;
  if (r.mbOutline && e.mbScalable) nScore += 25;
  if (r.meWeight == WEIGHT_LIGHT || r.meWeight == WEIGHT_BOLD) {
    // Relies on WEIGHT_LIGHT and WEIGHT_BOLD having the same numbers as mnWeight. A normal entry
    // is one point behind an exact one; the opposite weight gets nothing.
    if (e.mnWeight == BYTE(r.meWeight))
      nScore += 30;
    else if (e.mnWeight == 2)
      nScore += 29;
  } else {
    BOOL bSystem = bWindow && e.maFamily.Match(String("System")) == STRING_MATCH;
    nScore += (e.mnWeight == 2 || bSystem) ? 30 : 29;
  }
  if (e.mbScalable) {
    nScore += r.mnWidth ? 8 : 3;
  } else {
    int d = std::abs(int(r.mnHeight) - int(e.mnHeight));
    // Differences of 0, 1 and 2 give 15, 10 and 5, plus 1 if the entry is not taller: for 16, an
    // entry of 15 gets 11 and one of 17 gets 10.
    if (d <= 2) nScore += USHORT(15 - 5 * d + (e.mnHeight <= r.mnHeight ? 1 : 0));
    if (r.mnWidth) {
      int x = std::abs(int(r.mnWidth) - int(e.mnWidth));
      if (x <= 2) nScore += USHORT(3 - x + (e.mnWidth <= r.mnWidth ? 1 : 0));
    }
  }
  // The test keeps the unsigned score from wrapping below zero; a score no higher than the penalty
  // stays unreduced.
  if (nScore > e.mnPenalty) nScore = USHORT(nScore - e.mnPenalty);
  return nScore;
}

// The caller owns one use of the result and gives it back through ReleaseFontInstance. Null when
// memory runs out.
FontInstance* MatchFont(QXFontTable& rTable, const FontInstance& rReq, HPS hPS, BYTE nDevType,
                        const OutputDevice& rDev) {
  USHORT nGen = FontGeneration();
  if (rTable.mnCacheGeneration != nGen) {
    EmptyCache(rTable);
    rTable.mnCacheGeneration = nGen;
  }
  for (FontInstance* p : rTable.maCache) {
    if (p->mnGeneration != nGen || !SameRequest(*p, rReq)) continue;
    // An instance coming back from idle must leave the idle count too, or the limit in
    // ReleaseFontInstance would go wrong.
    if (p->mnUseCount++ == 0 && rTable.mnIdle) --rTable.mnIdle;
    return p;
  }
  BOOL bPrinter = nDevType == OUTDEV_PRINTER;
  BuildDevFontList(rTable, hPS, bPrinter);

  // Copies the request fields that SameRequest compares later, and the state fields with them,
  // which is why those are set again below.
  FontInstance* pNew = new (std::nothrow) FontInstance(rReq);
  if (!pNew) return nullptr;
  FATTRS& fa = pNew->maFAttrs;
  std::memset(&fa, 0, sizeof fa);
  fa.usRecordLength = sizeof(FATTRS);
  String aName = rReq.maName.Len()
                     ? rReq.maName
                     : GenericFontName(rReq.meFamily, rReq.mePitch, rReq.meCharSet, rReq.maName);

  // Candidates: the run of entries of that family name.
  const std::vector<DevFontEntry>& rList = rTable.maList;
  const DevFontEntry* pBest = nullptr;
  USHORT nBest = 0;
  // Finds the first entry not below aName, the start of the run of equal family names.
  size_t lo = 0, hi = rList.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (CompareBytes(rList[mid].maFamily, aName) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  for (size_t i = lo; i < rList.size() && rList[i].maFamily == aName; ++i) {
    const DevFontEntry& e = rList[i];
    USHORT nScore = ScoreFontEntry(e, rReq, bPrinter, nDevType == OUTDEV_WINDOW);
    // On equal scores the shorter face name wins, then the lower of two bitmap entries; otherwise
    // the earlier entry stays.
    BOOL bWins = !pBest || nScore > nBest;
    if (pBest && nScore == nBest) {
      if (e.maFace.Len() < pBest->maFace.Len())
        bWins = TRUE;
      else if (!e.mbScalable && !pBest->mbScalable && e.mnHeight < pBest->mnHeight)
        bWins = TRUE;
    }
    if (bWins) {
      pBest = &e;
      nBest = nScore;
    }
  }
  // The name may be a full face name rather than a family name; only outline entries are accepted
  // that way.
  if (!pBest && aName.Len()) {
    for (const DevFontEntry& e : rList)
      if (e.mbScalable && e.maFace == aName) {
        pBest = &e;
        break;
      }
  }

  BOOL bSimItalic = FALSE, bSimBold = FALSE;
  USHORT nCodePage = 0;
  if (pBest) {
    nCodePage = pBest->mnCodePage;
    fa.lMatch = pBest->mnMatch;
    CopyFace(fa.szFacename, pBest->maFace.GetStr());
    // Italic and bold are simulated only where the entry lacks them and, further down, the request
    // wants them.
    bSimItalic = !pBest->mbItalic;
    bSimBold = pBest->mnWeight != 3;
  } else {
    aName = GenericFontName(rReq.meFamily, rReq.mePitch, rReq.meCharSet, rReq.maName);
    if (!aName.Len() && rReq.meFamily == FAMILY_SCRIPT) {
      const DevFontEntry* pScript = nullptr;
      int nTop = 0;
      for (const DevFontEntry& e : rList) {
        // Outline script entries count 15, bitmap ones 5, others 0. The first of the highest is
        // taken, and none if all are 0.
        int n = e.mbScript ? 5 + (e.mbScalable ? 10 : 0) : 0;
        if (n > nTop) {
          nTop = n;
          pScript = &e;
        }
      }
      if (pScript) {
        aName = pScript->maFamily;
        nCodePage = pScript->mnCodePage;
        fa.lMatch = pScript->mnMatch;
      } else {
        aName = String("Times New Roman");
      }
    }
    if (aName.Len()) {
      FACENAMEDESC fd{};
      fd.usSize = sizeof fd;
      fd.usWeightClass = rReq.meWeight == WEIGHT_LIGHT  ? FWEIGHT_LIGHT
                         : rReq.meWeight == WEIGHT_BOLD ? FWEIGHT_BOLD
                                                        : FWEIGHT_NORMAL;
      fd.usWidthClass = FWIDTH_NORMAL;
      fd.flOptions = rReq.mbItalic ? FTYPE_ITALIC : 0;
      // A face string built by the platform already reflects weight and slant, so nothing is
      // simulated. If it fails, the bare name is used and both are left to simulation.
      if (!GpiQueryFaceString(hPS, aName.GetStr(), &fd, FACESIZE, fa.szFacename)) {
        CopyFace(fa.szFacename, aName.GetStr());
        bSimItalic = bSimBold = TRUE;
      }
    }
  }
  fa.usCodePage = CodePageOf(rReq.meCharSet, nCodePage);
  if (pBest && pBest->mbScalable) fa.fsFontUse |= FATTR_FONTUSE_OUTLINE;
  if (rReq.mbItalic && bSimItalic) fa.fsSelection |= FATTR_SEL_ITALIC;
  if (rReq.meWeight == WEIGHT_BOLD && bSimBold) fa.fsSelection |= FATTR_SEL_BOLD;
  if (rReq.mbOutline) fa.fsSelection |= FATTR_SEL_OUTLINE;
  fa.lMaxBaselineExt = rReq.mnHeight;
  fa.lAveCharWidth = rReq.mnWidth;

  pNew->mnAngleX = 1;
  pNew->mnAngleY = 0;
  if (rReq.mnLineOrientation || rReq.mnCharOrientation) fa.fsFontUse |= FATTR_FONTUSE_TRANSFORMABLE;
  if (rReq.mnLineOrientation) {
    // The orientation is in tenths of a degree and the division drops the tenths: 455 counts as 45
    // degrees and gives 707 and 707.
    double a = double(rReq.mnLineOrientation / 10) * 0.0174532925;
    pNew->mnAngleX = LONG(std::trunc(std::cos(a) * 1000));
    pNew->mnAngleY = LONG(std::trunc(std::sin(a) * 1000));
  }
  pNew->mnBoxWidth = rReq.mnWidth;
  pNew->mnBoxHeight = rReq.mnHeight;
  // Without a requested height the box takes that of 10 points on the device, made positive.
  // maFAttrs keeps the 0.
  if (!pNew->mnBoxHeight) {
    short h = rDev.LogicToPixel(Size(0, 10), MapMode(MAP_POINT)).Height();
    pNew->mnBoxHeight = USHORT(h < 0 ? -h : h);
  }
  if (!pNew->mnBoxWidth) pNew->mnBoxWidth = pNew->mnBoxHeight;

  pNew->mnUseCount = 1;
  pNew->mnGeneration = rTable.mnCacheGeneration;
  pNew->mbCreated = FALSE;
  pNew->mnLocalId = 0;
  if (bPrinter) {
    // The counter runs from 1 to 10, so ids run from 2 to 11 and then repeat. An older instance
    // holding the same id loses it, so no two in the cache share one.
    rTable.mnLocalIdCounter = USHORT(rTable.mnLocalIdCounter % 10 + 1);
    USHORT nId = USHORT(rTable.mnLocalIdCounter + 1);
    for (FontInstance* p : rTable.maCache)
      if (p->mnLocalId == nId) p->mnLocalId = 0;
    pNew->mnLocalId = nId;
  }
  pNew->mpTable = &rTable;
  rTable.maCache.push_back(pNew);
  return pNew;
}

void ReleaseFontInstance(FontInstance* p) {
  if (!p || !p->mnUseCount) return;
  if (--p->mnUseCount) return;
  QXFontTable* pTable = p->mpTable;
  // A detached or outdated instance cannot be matched again, so it is deleted, after leaving any
  // cache that still points to it.
  if (!pTable || p->mnGeneration != FontGeneration()) {
    if (pTable) {
      for (size_t i = 0; i < pTable->maCache.size(); ++i)
        if (pTable->maCache[i] == p) {
          pTable->maCache.erase(pTable->maCache.begin() + long(i));
          break;
        }
    }
    delete p;
    return;
  }
  // Kept with a use count of 0, so that MatchFont can hand it out again without a new search.
  if (pTable->mnIdle < kMaxIdle) {
    ++pTable->mnIdle;
    return;
  }
  // Fifteen are kept: the first idle one found makes room.
  for (size_t i = 0; i < pTable->maCache.size(); ++i) {
    // This may be p itself, so p must not be used after the loop. mnIdle stays at 15: one idle
    // instance goes as p becomes idle.
    FontInstance* q = pTable->maCache[i];
    if (q->mnUseCount == 0) {
      pTable->maCache.erase(pTable->maCache.begin() + long(i));
      delete q;
      break;
    }
  }
}

}  // namespace internal
