// OutputDevice fonts: the font attribute and its colours, selecting the matched instance
// into the presentation space, the font metric and the enumeration of the device's fonts.
#include <cstring>
#include <new>

#include "graphics/FontImpl.h"

namespace {

// Codes 0 to 31 once, then each of 32 to 255 four times: one query measures every width
// with quarter-pixel precision.
struct WidthProbe {
  // Codes 0 to 31 sit at their own index, and a code c from 32 up starts at 32 + (c - 32) * 4. 'A'
  // (65) therefore fills 164 to 167, and the array holds 928 characters. ImplSelectFont reads the
  // positions back with the same formula, so the two must change together.
  char maChars[32 + 224 * 4];
  WidthProbe() {
    for (int c = 0; c < 32; ++c) maChars[c] = char(c);
    for (int c = 32; c < 256; ++c)
      for (int k = 0; k < 4; ++k) maChars[32 + (c - 32) * 4 + k] = char(c);
  }
};

}  // namespace

// Recording comes first and hands over only a pointer to rFont, before the member is replaced. The
// former font is returned by value, so a caller can put it back with a second call, as
// GetFontMetric(rFont) does.
Font OutputDevice::ChangeFont(const Font& rFont) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::Font};
    aRec.mpFont = &rFont;
    ImplRecord(aRec);
  }
  Font aOld = maFont;
  maFont = rFont;
  mbFontChanged = TRUE;
  ImplRealizeFontColors();
  if (mnPMControl) ImplPresParamFont();
  return aOld;
}

// The font's colours become the text colours; the font is matched and selected again.
void OutputDevice::ImplRealizeFontColors() {
  mnTextColor = internal::ToPMColor(maFont.GetColor());
  mnTextBackColor = internal::ToPMColor(maFont.GetFillColor());
  // Sets both bits: 2 asks for a new match, 1 says that the presentation space does not yet have
  // the font and colours selected. ImplSelectFont clears them separately.
  mnFontState = 3;
}

// A printer's table is made on first use and stays null when the allocation fails, so a null
// result has to be expected. ImplReleasePS deletes it again together with the printer's PS.
QXFontTable* OutputDevice::ImplFontTable() const {
  // Each printer keeps its own table, enumerated on its information or output context; every
  // other device shares the screen's.
  if (mnOutDevType == OUTDEV_PRINTER) {
    if (!mpPrinterFontTable) mpPrinterFontTable = new (std::nothrow) QXFontTable;
    return mpPrinterFontTable;
  }
  return internal::ScreenFontTable();
}

void OutputDevice::ImplReleaseFont() {
  internal::ReleaseFontInstance(mpFontInst);
  mpFontInst = nullptr;
}

// Looks at bit 2 only: the instance may be ready for measuring while bit 1 still reports that it
// is not selected into the PS.
BOOL OutputDevice::ImplFontReady() const { return mpFontInst && !(mnFontState & 2); }

// Works in two stages: match maFont to an instance when bit 2, a missing instance or a newer font
// generation asks for it, then select that instance into the PS. Without bForce an instance that
// is already measured ends the call early, with bit 1 left set. That is enough for reading widths,
// but drawing must call again with TRUE.
BOOL OutputDevice::ImplSelectFont(BOOL bForce) {
  if (!mhPS) return FALSE;
  if ((mnFontState & 2) || !mpFontInst || mpFontInst->mnGeneration != internal::FontGeneration()) {
    QXFontTable* pTable = ImplFontTable();
    if (!pTable) return FALSE;
    internal::FontInstance aReq;
    aReq.maName = maFont.GetName();
    Size aPix = LogicToPixel(maFont.GetSize());
    // A mirrored map mode can turn the pixel size negative; the request carries plain magnitudes.
    aReq.mnWidth = USHORT(aPix.Width() < 0 ? -aPix.Width() : aPix.Width());
    aReq.mnHeight = USHORT(aPix.Height() < 0 ? -aPix.Height() : aPix.Height());
    aReq.meCharSet = maFont.GetCharSet();
    aReq.meFamily = maFont.GetFamily();
    aReq.mePitch = maFont.GetPitch();
    aReq.meWeight = maFont.GetWeight();
    aReq.mnLineOrientation = maFont.GetLineOrientation();
    aReq.mnCharOrientation = maFont.GetCharOrientation();
    aReq.mbItalic = maFont.IsItalic();
    aReq.mbOutline = maFont.IsOutline();
    internal::FontInstance* pNew = internal::MatchFont(*pTable, aReq, mhPS, mnOutDevType, *this);
    ImplReleaseFont();
    mpFontInst = pNew;
    // The bit is cleared even when nothing matched. The null mpFontInst is then what makes the
    // next call try the match again.
    mnFontState &= ~2;
    if (!pNew) return FALSE;
  }
  internal::FontInstance& r = *mpFontInst;
  if (!bForce && r.mbCreated) return TRUE;
  mnFontState &= ~1;

  // An instance without an id of its own goes through id 1, so its logical font is created anew at
  // each selection. One with its own id needs that only until it has been measured.
  LONG nId = r.mnLocalId ? r.mnLocalId : 1;
  if (!r.mbCreated || !r.mnLocalId) GpiCreateLogFont(mhPS, nullptr, nId, &r.maFAttrs);
  BOOL bTransparent = maFont.IsTransparent();
  CHARBUNDLE b{};
  b.lColor = mnTextColor;
  ULONG nMask = CBB_COLOR | CBB_BACK_MIX_MODE | CBB_SET;
  // Transparent text leaves the background alone, so the back colour is kept out of the mask as
  // well.
  if (bTransparent) {
    b.usBackMixMode = BM_LEAVEALONE;
  } else {
    b.lBackColor = mnTextBackColor;
    b.usBackMixMode = USHORT(mnBackMix);
    nMask |= CBB_BACK_COLOR;
  }
  b.usSet = USHORT(nId);
  // The cell is in fixed point with the whole pixels in the upper 16 bits: a width of 12 becomes
  // 12 * 65536.
  b.sizfxCell = SIZEF{MAKEFIXED(r.mnBoxWidth, 0), MAKEFIXED(r.mnBoxHeight, 0)};
  b.ptlAngle = POINTL{r.mnAngleX, r.mnAngleY};
  // Before the first measurement only the requested attributes can tell whether the font is an
  // outline; afterwards the metrics have settled it in mbScalable. Character box and angle are set
  // for outline fonts only.
  BOOL bScalable = r.mbCreated ? r.mbScalable : (r.maFAttrs.fsFontUse & FATTR_FONTUSE_OUTLINE) != 0;
  if (bScalable) nMask |= CBB_BOX | CBB_ANGLE;
  GpiSetAttrs(mhPS, PRIM_CHAR, nMask, 0, &b);

  // Metrics and widths are taken once per instance, and only after GpiSetAttrs, because the
  // queries answer for the font currently selected.
  if (!r.mbCreated) {
    GpiQueryFontMetrics(mhPS, sizeof(FONTMETRICS), &r.maMetrics);
    // The system may deliver an outline font although the attributes did not ask for one. Box and
    // angle are then set late and the metrics read again, since they depend on the box.
    if (!bScalable && (r.maMetrics.fsDefn & FM_DEFN_OUTLINE)) {
      GpiSetAttrs(mhPS, PRIM_CHAR, CBB_BOX | CBB_ANGLE, 0, &b);
      GpiQueryFontMetrics(mhPS, sizeof(FONTMETRICS), &r.maMetrics);
    }
    r.mbScalable = (r.maMetrics.fsDefn & FM_DEFN_OUTLINE) != 0;
    r.mnTextHeight = USHORT(r.maMetrics.lMaxBaselineExt);
    r.mbFixed = (r.maMetrics.fsType & FM_TYPE_FIXED) != 0;
    // One width serves all 256 codes here. The extent of four characters is stored undivided,
    // which gives quarter pixels as in the other branch: 8 pixels a character are stored as 32.
    if (r.mbFixed) {
      char aAbcd[] = "Abcd";
      POINTL aPos[5] = {};
      GpiQueryCharStringPos(mhPS, 0, 4, aAbcd, nullptr, aPos);
      for (LONG& w : r.maWidths) w = aPos[4].x - aPos[0].x;
    } else {
      static const WidthProbe sProbe;
      constexpr LONG kProbe = LONG(sizeof sProbe.maChars);
      // The query returns one position more than there are characters, the last being the end of
      // the string.
      internal::PointBuffer aBuf(kProbe + 1);
      if (POINTL* p = aBuf.Get()) {
        GpiQueryCharStringPos(mhPS, 0, kProbe, const_cast<char*>(sProbe.maChars), nullptr, p);
        // These codes occur once in the probe, so their advance is multiplied by 4 to reach the
        // same quarter-pixel unit.
        for (int c = 0; c < 32; ++c) r.maWidths[c] = (p[c + 1].x - p[c].x) * 4;
        for (int c = 32; c < 256; ++c) {
          int j = 32 + 4 * (c - 32);
          // The distance across the four copies is the width in quarter pixels: an advance of 7.25
          // pixels comes out as 29. For code 255 the upper index is 928, the last point in the
          // buffer.
          r.maWidths[c] = p[j + 4].x - p[j].x;
        }
      }
    }
    r.mbCreated = TRUE;
  }

  LONG nAsc = r.maMetrics.lMaxAscender, nDesc = r.maMetrics.lMaxDescender;
  BOOL bFlipped = mbMapActive && maMapRes.mnNumY < 0;
  // The offset leads from the given point to the baseline, in rows that grow upwards;
  // ImplDrawTextCommon adds it to y. With an ascent of 12, top alignment gives -11, or 11 when the
  // map mode flips y. With a descent of 3, bottom alignment puts the baseline 3 rows above the
  // point.
  switch (maFont.GetAlign()) {
    case ALIGN_TOP: mnTextOffset = short(bFlipped ? nAsc - 1 : 1 - nAsc); break;
    case ALIGN_BASELINE: mnTextOffset = short(bFlipped ? 1 - nAsc : 0); break;
    default: mnTextOffset = short(nDesc); break;
  }
  return TRUE;
}

// ---- the font metric ----

FontMetric OutputDevice::GetFontMetric() const {
  OutputDevice* pThis = const_cast<OutputDevice*>(this);
  FontMetric aMetric;
  if (!mhPS && !pThis->ImplGetPS()) return aMetric;
  if (!ImplFontReady() && !pThis->ImplSelectFont(FALSE)) return aMetric;
  // A matched instance may not have been measured yet; the forced selection fills in maMetrics
  // before they are read below.
  if (!mpFontInst->mbCreated && !pThis->ImplSelectFont(TRUE)) return aMetric;
  const internal::FontInstance& r = *mpFontInst;
  const FONTMETRICS& m = r.maMetrics;
  ImplFontMetric& rm = *aMetric.mpImpl;
  Font aFont = maFont;
  // The length is bounded by FACESIZE, so a name that fills the whole field without a terminating
  // zero is still read correctly.
  aFont.ChangeName(String(m.szFamilyname, USHORT(strnlen(m.szFamilyname, FACESIZE))));
  // An outline font reports its em size, a bitmap font its average width and its line height less
  // the internal leading.
  Size aPix = r.mbScalable ? Size(short(m.lEmInc), short(m.lEmHeight))
                           : Size(short(m.lAveCharWidth), short(m.lMaxBaselineExt - m.lInternalLeading));
  aFont.ChangeSize(PixelToLogic(aPix));
  aFont.ChangeCharSet(internal::CharSetOfCodePage(m.usCodePage));
  aFont.ChangePitch(r.mbFixed ? PITCH_FIXED : PITCH_VARIABLE);
  // Bold asked for in the attributes wins over the weight class of the metrics. Otherwise classes
  // up to 3 count as light, 4 and 5 as normal, and 6 upwards as bold.
  if (r.maFAttrs.fsSelection & FATTR_SEL_BOLD)
    aFont.ChangeWeight(WEIGHT_BOLD);
  else
    aFont.ChangeWeight(m.usWeightClass <= 3 ? WEIGHT_LIGHT
                                            : (m.usWeightClass < 6 ? WEIGHT_NORMAL : WEIGHT_BOLD));
  if ((m.fsSelection & FM_SEL_ITALIC) || m.sCharSlope) aFont.ChangeItalic(TRUE);
  BOOL bShadow = maFont.IsShadow();
  rm.maFont = aFont;
  rm.mnType = r.mbScalable ? 3 : 1;
  rm.mbDevice = !(m.fsDefn & FM_DEFN_GENERIC) && !bShadow;
  auto V = [this](LONG v) { return PixelToLogic(Size(0, short(v))).Height(); };
  rm.mnAscent = V(m.lMaxAscender);
  // The shadow copies are drawn up to two rows lower, so they add two pixels to the descent.
  rm.mnDescent = V(m.lMaxDescender + (bShadow ? 2 : 0));
  rm.mnLeading = V(m.lInternalLeading > 0 ? m.lInternalLeading : 0);
  if (aFont.IsItalic()) {
    POINTL aBox[TXTBOX_COUNT] = {};
    char aI[] = "I";
    GpiQueryTextBox(mhPS, 1, aI, TXTBOX_COUNT, aBox);
    rm.mnItalicBoxHeight = V(aBox[TXTBOX_TOPRIGHT].y - aBox[TXTBOX_BOTTOMRIGHT].y);
  }
  rm.mnFirstChar = BYTE(m.sFirstChar);
  rm.mnLastChar = BYTE(m.sLastChar);
  return aMetric;
}

// Puts the font in for the length of the query and then restores the old one. Both changes go
// through ChangeFont, so the device is left with mnFontState at 3 and matches its own font again
// at the next use.
FontMetric OutputDevice::GetFontMetric(const Font& rFont) const {
  OutputDevice* pThis = const_cast<OutputDevice*>(this);
  GDIMetaFile* pMtf = mpMetaFile;
  pThis->mpMetaFile = nullptr;  // a query records nothing
  Font aOld = pThis->ChangeFont(rFont);
  FontMetric aMetric = GetFontMetric();
  pThis->ChangeFont(aOld);
  pThis->mpMetaFile = pMtf;
  return aMetric;
}

// ---- enumeration ----

USHORT OutputDevice::GetDevFontCount() const {
  OutputDevice* pThis = const_cast<OutputDevice*>(this);
  if (!mhPS && !pThis->ImplGetPS()) return 0;
  if (!mpDevFontLists) mpDevFontLists = new (std::nothrow) internal::DevFontLists;
  QXFontTable* pTable = ImplFontTable();
  if (!mpDevFontLists || !pTable) return 0;
  internal::BuildDevFontList(*pTable, mhPS, mnOutDevType == OUTDEV_PRINTER);
  internal::DevFontLists& l = *mpDevFontLists;
  // A changed font set rebuilt the table's list: the device's copies follow it.
  if (l.mnListGeneration != pTable->mnListGeneration) {
    l.mbFamiliesBuilt = FALSE;
    l.mbSizesBuilt = FALSE;
    l.mnListGeneration = pTable->mnListGeneration;
  }
  if (!l.mbFamiliesBuilt) {
    l.maFamilies.clear();
    for (const internal::DevFontEntry& e : pTable->maList) {
      // Comparing with the last family kept is enough only because entries of one family stand
      // together in the table's list.
      if (!l.maFamilies.empty() && l.maFamilies.back().maFamily == e.maFamily) continue;
      if (mnOutDevType == OUTDEV_PRINTER && e.maFamily.Match(String("System ")) == STRING_MATCH)
        continue;
      l.maFamilies.push_back(e);
    }
    l.mbFamiliesBuilt = TRUE;
  }
  return USHORT(l.maFamilies.size());
}

Font OutputDevice::GetDevFont(USHORT nIndex) const {
  // The range check also builds the family list, so it has to come before the access to
  // mpDevFontLists.
  if (nIndex >= GetDevFontCount()) return Font();
  const internal::DevFontEntry& e = mpDevFontLists->maFamilies[nIndex];
  Font aFont(e.maFamily, Size(0, 0));
  aFont.ChangePitch(e.mnPitch == 1 ? PITCH_FIXED : PITCH_VARIABLE);
  if (e.mbScript) aFont.ChangeFamily(FAMILY_SCRIPT);
  CharSet eSet = internal::CharSetOfCodePage(e.mnCodePage);
  // An unknown code page leaves the font's default character set in place.
  if (eSet != CHARSET_DONTKNOW) aFont.ChangeCharSet(eSet);
  return aFont;
}

USHORT OutputDevice::GetDevFontSizeCount(const Font& rFont) const {
  if (!GetDevFontCount()) return 0;  // builds the device's lists
  internal::DevFontLists& l = *mpDevFontLists;
  // Sizes are kept for one family at a time; asking for another name rebuilds them.
  if (!l.mbSizesBuilt || l.maSizeName != rFont.GetName()) {
    l.maSizes.clear();
    l.maSizeName = rFont.GetName();
    for (const internal::DevFontEntry& e : ImplFontTable()->maList) {
      int c = std::strcmp(e.maFamily.GetStr(), rFont.GetName().GetStr());
      // The list is in strcmp order of the family names, so the first greater name ends the
      // search.
      if (c > 0) break;
      if (c < 0) continue;
      // Keeps the heights ascending and without duplicates: 12, 8, 12, 10 end up as 8, 10, 12.
      size_t i = 0;
      while (i < l.maSizes.size() && l.maSizes[i] < e.mnHeight) ++i;
      if (i == l.maSizes.size() || l.maSizes[i] != e.mnHeight)
        l.maSizes.insert(l.maSizes.begin() + long(i), e.mnHeight);
    }
    l.mbSizesBuilt = TRUE;
  }
  return USHORT(l.maSizes.size());
}

Size OutputDevice::GetDevFontSize(const Font& rFont, USHORT nIndex) const {
  // The count call fills maSizes for this very family, which makes the index valid for the access
  // below.
  if (nIndex >= GetDevFontSizeCount(rFont)) return Size(0, 0);
  return PixelToLogic(Size(0, short(mpDevFontLists->maSizes[nIndex])));
}
