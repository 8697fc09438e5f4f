// OutputDevice text: plain, stretched and kerned text with the font's effects, and the
// text measurements from the instance's width table.
#include <memory>
#include <new>
#include <vector>

#include "graphics/FontImpl.h"

namespace {

// The range [nIndex, nIndex + nLen) cut to the string; FALSE when empty.
BOOL CutRange(const String& rStr, USHORT nIndex, USHORT& rLen) {
  USHORT nStrLen = rStr.Len();
  if (nIndex >= nStrLen) return FALSE;
  // Compares with the remaining length instead of adding index and length, which could exceed
  // USHORT. Index 3 and length 10 in a string of 5 leave 2.
  if (rLen > nStrLen - nIndex) rLen = USHORT(nStrLen - nIndex);
  return rLen != 0;
}

// Advances of up to this many characters use the point buffer.
constexpr ULONG kMaxBufferedAdvances = 2047;

// LONG advances in the thread's point buffer (two to a point) or allocated.
class AdvanceBuffer {
 public:
  // Two LONGs fit into a point, so 5 advances need 3 points. Above the limit the requested size
  // exceeds the thread's buffer, which leaves that buffer unclaimed, and the advances get an array
  // of their own.
  explicit AdvanceBuffer(ULONG n)
      : maPoints(n <= kMaxBufferedAdvances + 1 ? (n + 1) / 2 : internal::kPointBufferSize + 1) {
    if (n <= kMaxBufferedAdvances + 1 && maPoints.Get())
      mpAdv = reinterpret_cast<LONG*>(maPoints.Get());
    else
    {
      maOwn.reset(new (std::nothrow) LONG[n ? n : 1]);
      mpAdv = maOwn.get();
    }
  }
  LONG* Get() const { return mpAdv; }

 private:
  internal::PointBuffer maPoints;
  std::unique_ptr<LONG[]> maOwn;
  // Points into one of the two members above and owns nothing. It is null when no memory was
  // found, so callers test Get() before use.
  LONG* mpAdv = nullptr;
};

}  // namespace

// Adds up quarter pixels and divides once at the end, so fractions are not lost per character:
// four characters of 29 quarters give 29 pixels, where rounding each one would give 28. Without an
// instance the width is 0.
LONG OutputDevice::ImplTextWidthPixel(const char* pStr, USHORT nLen) const {
  if (!mpFontInst) return 0;
  const internal::FontInstance& r = *mpFontInst;
  LONG nSum = 0;
  if (r.mbFixed)
    nSum = LONG(nLen) * r.maWidths[BYTE('A')];
  else
    for (USHORT i = 0; i < nLen; ++i) nSum += r.maWidths[BYTE(pStr[i])];
  return nSum / 4;
}

// Spreads the difference between nWidth and the natural width over the gaps between characters;
// the last character keeps its own advance. mpFontInst must be set and pAdv must hold n entries.
void OutputDevice::ImplStretchAdvances(const char* pStr, USHORT n, long nWidth,
                                       LONG* pAdv) const {
  const internal::FontInstance& r = *mpFontInst;
  long s = 0;
  for (USHORT i = 0; i < n; ++i) {
    pAdv[i] = r.maWidths[BYTE(r.mbFixed ? 'A' : pStr[i])] / 4;
    s += pAdv[i];
  }
  if (n < 2) return;
  long d = nWidth - s, nGaps = n - 1;
  long nEach = d / nGaps, nRem = d % nGaps;
  // The remainder is spread evenly by an accumulator. For 8 extra pixels over 3 gaps each gets 2,
  // and the remaining 2 go to the second and third gap: 2, 3, 3. When the text shrinks, nRem is
  // negative and the same steps take pixels away.
  long nAbs = nRem < 0 ? -nRem : nRem, nAcc = nAbs;
  for (long i = 0; i < nGaps; ++i) {
    pAdv[i] += nEach;
    if (i > 0) nAcc += nAbs;
    if (nAbs && nAcc >= nGaps) {
      nAcc -= nGaps;
      pAdv[i] += nRem > 0 ? 1 : -1;
    }
  }
}

// The common end of the plain, stretched and kerned calls. The font must already be selected into
// mhPS; pAdv is null for natural spacing, otherwise it holds one pixel advance per character.
void OutputDevice::ImplDrawTextCommon(const Point& rPos, const char* pStr, USHORT nLen,
                                      LONG* pAdv) {
  char* pChars = const_cast<char*>(pStr);
  Point aPix = mbMapActive ? ImplL2P(rPos) : rPos;
  LONG x = aPix.X();
  BOOL bShadow = maFont.IsShadow();
  // With x mirrored the text still runs to the right on the device, so its start moves left by the
  // text's width, shadow included.
  if (mbMapActive && maMapRes.mnNumX < 0) {
    LONG w = ImplTextWidthPixel(pStr, nLen);
    if (bShadow && w) w += 2;
    x -= w;
  }
  // Turns the downward y into the platform's upward rows and adds the alignment offset. Height
  // 200, y 30 and offset -11 give row 158, 11 rows below the point's own row 169.
  POINTL aPM{x, LONG(mnOutHeight) + mnTextOffset - aPix.Y() - 1};
  ULONG nOpts = CHS_LEAVEPOS | (pAdv ? CHS_VECTOR : 0);
  if (maFont.GetUnderline() == UNDERLINE_SINGLE) nOpts |= CHS_UNDERSCORE;
  if (maFont.GetStrikeout() == STRIKEOUT_SINGLE) nOpts |= CHS_STRIKEOUT;
  // Underline, strikeout and outline are drawn with the solid line type; the PS gets its former
  // type back at the end.
  BOOL bLines = (nOpts & (CHS_UNDERSCORE | CHS_STRIKEOUT)) || maFont.IsOutline();
  LONG nOldType = LINETYPE_SOLID;
  if (bLines) {
    nOldType = GpiQueryLineType(mhPS);
    GpiSetLineType(mhPS, LINETYPE_SOLID);
  }
  if (!bShadow) {
    GpiCharStringPosAt(mhPS, &aPM, nullptr, nOpts, nLen, pChars, pAdv);
  } else {
    BOOL bOpaque = !maFont.IsTransparent();
    CHARBUNDLE c{};
    c.lColor = 0x808080;
    GpiSetAttrs(mhPS, PRIM_CHAR, CBB_COLOR, 0, &c);
    if (bOpaque) {
      // The background's top and left edges, which the offset copies leave uncovered.
      Size aSize = GetTextSize(String(pStr, nLen), 0, nLen);
      short w = aSize.Width(), h = aSize.Height();
      short x0 = rPos.X();
      short y0 = short(rPos.Y() - (maFont.GetAlign() == ALIGN_BOTTOM ? 2 : 0));
      // The edge lines are part of the text call and must not appear as records of their own.
      GDIMetaFile* pMtf = mpMetaFile;
      mpMetaFile = nullptr;
      Pen aOld = ChangePen(Pen(maFont.GetFillColor(), 0, PEN_SOLID));
      DrawLine(Point(x0, y0), Point(short(x0 + w - 1), y0));
      DrawLine(Point(x0, short(y0 + 1)), Point(short(x0 + w - 1), short(y0 + 1)));
      DrawLine(Point(x0, y0), Point(x0, short(y0 + h - 1)));
      DrawLine(Point(short(x0 + 1), y0), Point(short(x0 + 1), short(y0 + h - 1)));
      ChangePen(aOld);
      mpMetaFile = pMtf;
    }
    // Raises the text by the two rows that the shadow takes up below it.
    if (maFont.GetAlign() == ALIGN_BOTTOM) aPM.y += 2;
    // The copies go from the farthest to the nearest, so the text itself ends up on top. Only this
    // first one paints the background.
    POINTL p2{aPM.x + 2, aPM.y - 2};
    GpiCharStringPosAt(mhPS, &p2, nullptr, nOpts, nLen, pChars, pAdv);
    if (bOpaque) {
      // From here on the background stays untouched; otherwise each further copy would paint over
      // the one before it.
      c.usBackMixMode = BM_LEAVEALONE;
      GpiSetAttrs(mhPS, PRIM_CHAR, CBB_BACK_MIX_MODE, 0, &c);
    }
    POINTL p1{aPM.x + 1, aPM.y - 1};
    GpiCharStringPosAt(mhPS, &p1, nullptr, nOpts, nLen, pChars, pAdv);
    c.lColor = mnTextColor;
    GpiSetAttrs(mhPS, PRIM_CHAR, CBB_COLOR, 0, &c);
    GpiCharStringPosAt(mhPS, &aPM, nullptr, nOpts, nLen, pChars, pAdv);
    if (bOpaque) {
      // Restores the mix mode that ImplSelectFont had set, because the next text may be drawn
      // without a new selection.
      c.usBackMixMode = USHORT(mnBackMix);
      GpiSetAttrs(mhPS, PRIM_CHAR, CBB_BACK_MIX_MODE, 0, &c);
    }
  }
  if (bLines) GpiSetLineType(mhPS, nOldType);
}

// The call is recorded with the cut length before the PS is prepared, so it reaches the metafile
// even when the device cannot draw.
void OutputDevice::DrawText(const Point& rPos, const String& rStr, USHORT nIndex, USHORT nLen) {
  if (!CutRange(rStr, nIndex, nLen)) return;
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::Text};
    aRec.maPoint[0] = rPos;
    aRec.mpString = &rStr;
    aRec.mnIndex = nIndex;
    aRec.mnLength = nLen;
    ImplRecord(aRec);
  }
  if (!ImplPrepare()) return;
  // Bit 1 may still be set after a mere measurement; the forced call then selects the font and
  // sets the text offset.
  if ((mnFontState & 1) && !ImplSelectFont(TRUE)) return;
  if (!mpFontInst) return;
  ImplDrawTextCommon(rPos, rStr.GetStr() + nIndex, nLen, nullptr);
}

void OutputDevice::DrawStretchText(const Point& rPos, USHORT nWidth, const String& rStr,
                                   USHORT nIndex, USHORT nLen) {
  if (!CutRange(rStr, nIndex, nLen)) return;
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::StretchText};
    aRec.maPoint[0] = rPos;
    aRec.mpString = &rStr;
    aRec.mnIndex = nIndex;
    aRec.mnLength = nLen;
    aRec.mnWidth = nWidth;
    ImplRecord(aRec);
  }
  if (!ImplPrepare()) return;
  if ((mnFontState & 1) && !ImplSelectFont(TRUE)) return;
  if (!mpFontInst) return;
  long nPix = LogicToPixel(Size(short(nWidth), 0)).Width();
  AdvanceBuffer aAdv(nLen);
  if (!aAdv.Get()) return;
  const char* p = rStr.GetStr() + nIndex;
  ImplStretchAdvances(p, nLen, nPix, aAdv.Get());
  ImplDrawTextCommon(rPos, p, nLen, aAdv.Get());
}

// pOffsets holds nLen - 1 logical positions, for the second character onwards, each measured from
// the start of the text.
void OutputDevice::DrawKernText(const Point& rPos, const String& rStr, USHORT nIndex,
                                USHORT nLen, short* pOffsets) {
  if (!CutRange(rStr, nIndex, nLen)) return;
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::KernText};
    aRec.maPoint[0] = rPos;
    aRec.mpString = &rStr;
    aRec.mnIndex = nIndex;
    aRec.mnLength = nLen;
    aRec.mpOffsets = pOffsets;
    ImplRecord(aRec);
  }
  if (!pOffsets || nLen < 2) {
    GDIMetaFile* pMtf = mpMetaFile;
    mpMetaFile = nullptr;  // only the kerned call is recorded
    DrawText(rPos, rStr, nIndex, nLen);
    mpMetaFile = pMtf;
    return;
  }
  if (!ImplPrepare()) return;
  if ((mnFontState & 1) && !ImplSelectFont(TRUE)) return;
  if (!mpFontInst) return;
  AdvanceBuffer aAdv(nLen);
  LONG* pAdv = aAdv.Get();
  if (!pAdv) return;
  const char* p = rStr.GetStr() + nIndex;
  auto Width = [this](short v) { return mbMapActive ? LONG(LogicToPixel(Size(v, 0)).Width()) : LONG(v); };
  // Absolute positions of characters 1 to n - 1, then the end of the last one.
  for (USHORT i = 1; i < nLen; ++i) pAdv[i - 1] = Width(pOffsets[i - 1]);
  Size aLast = GetTextSize(rStr, USHORT(nIndex + nLen - 1), 1);
  pAdv[nLen - 1] = Width(aLast.Width()) + pAdv[nLen - 2];
  // Turns positions into advances, going backwards so that each subtraction still sees an absolute
  // neighbour. Offsets 10 and 25 with a last width of 8 give positions 10, 25, 33 and so advances
  // 10, 15, 8.
  for (USHORT i = USHORT(nLen - 1); i > 0; --i) pAdv[i] -= pAdv[i - 1];
  ImplDrawTextCommon(rPos, p, nLen, pAdv);
}

// ---- measuring ----

Size OutputDevice::GetTextSize(const String& rStr, USHORT nIndex, USHORT nLen) const {
  OutputDevice* pThis = const_cast<OutputDevice*>(this);
  if (mnFontState & 2) {
    if (!mhPS && !pThis->ImplGetPS()) return Size(0, 0);
    if (!pThis->ImplSelectFont(FALSE)) return Size(0, 0);
  }
  if (!mpFontInst) return Size(0, 0);
  LONG w = CutRange(rStr, nIndex, nLen) ? ImplTextWidthPixel(rStr.GetStr() + nIndex, nLen) : 0;
  LONG h = mpFontInst->mnTextHeight;
  if (maFont.IsShadow()) {
    if (w) w += 2;
    h += 2;
  }
  return PixelToLogic(Size(short(w), short(h)));
}

Size OutputDevice::GetStretchTextSize(const String& rStr, USHORT nWidth, USHORT nSubIndex,
                                      USHORT nSubLen, USHORT nIndex, USHORT nLen) const {
  BOOL bRange = CutRange(rStr, nIndex, nLen);
  // A part that is empty or reaches outside the cut range yields the size of an empty text: no
  // width, one line height.
  if (!bRange || !nSubLen || nSubIndex < nIndex || nSubLen > nLen ||
      ULONG(nSubIndex) + nSubLen > ULONG(nIndex) + nLen)
    return GetTextSize(String(), 0, 0);
  Size aEmpty = GetTextSize(String(), 0, 0);  // selects the font when it must
  if (!mpFontInst) return aEmpty;
  AdvanceBuffer aAdv(nLen);
  LONG* pAdv = aAdv.Get();
  if (!pAdv) return aEmpty;
  const char* p = rStr.GetStr() + nIndex;
  ImplStretchAdvances(p, nLen, LogicToPixel(Size(short(nWidth), 0)).Width(), pAdv);
  USHORT nFirst = USHORT(nSubIndex - nIndex);
  LONG w = 0;
  // All characters of the part but the last count with their stretched advance; the last adds its
  // natural width, without the gap after it. A part of 3 characters starting at nFirst 2 sums
  // advances 2 and 3 and the width of character 4.
  for (USHORT i = nFirst; i + 1 < nFirst + nSubLen; ++i) w += pAdv[i];
  w += ImplTextWidthPixel(p + nFirst + nSubLen - 1, 1);
  LONG h = mpFontInst->mnTextHeight;
  if (maFont.IsShadow()) {
    if (w) w += 2;
    h += 2;
  }
  return PixelToLogic(Size(short(w), short(h)));
}

// The first character spans from 0 to its width, every other one starts at its offset.
Size OutputDevice::GetKernTextSize(const String& rStr, USHORT nIndex, USHORT nLen,
                                   short* pOffsets) const {
  USHORT nCut = nLen;
  if (!pOffsets || !CutRange(rStr, nIndex, nCut) || nCut < 2)
    return GetTextSize(rStr, nIndex, nLen);
  Size aText = GetTextSize(rStr, nIndex, 1);
  long nMin = 0, nMax = aText.Width();
  for (USHORT i = 1; i < nCut; ++i) {
    // Offsets and measured widths are both logical, so no conversion is needed. A negative offset
    // extends the extent to the left, and a character placed inside the others changes nothing.
    long nStart = pOffsets[i - 1];
    long nEnd = nStart + GetTextSize(rStr, USHORT(nIndex + i), 1).Width();
    if (nStart < nMin) nMin = nStart;
    if (nEnd > nMax) nMax = nEnd;
  }
  return Size(short(nMax - nMin + 1), aText.Height());
}
