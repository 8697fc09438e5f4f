// OutputDevice: device state, the presentation space life cycle, attribute realisation,
// clipping, the attribute stack and the pixel and colour queries.
#include <new>

#include <qx/metafile.h>

#include "graphics/FontImpl.h"
#include "graphics/GraphicsImpl.h"

// One saved level of Push, linked to the level below it. It holds the logical attributes, not the
// pixel widths and platform colours derived from them, because Pop puts them back through the
// Change methods, which derive those again.
struct ImplAttrRecord {
  ImplAttrRecord* mpPrev;
  Pen maPen;
  Brush maFillInBrush;
  Brush maBackgroundBrush;
  MapMode maMapMode;
  RasterOp meRasterOp;
  Region maClipRegion;
  BOOL mbClipActive;
  Font maFont;
};

namespace {

// While this is null, ImplRecord drops the calls even if a metafile is attached.
internal::MetaRecordHook sMetaHook = nullptr;

struct Mixes {
  LONG mnFore, mnBack, mnBlt;
};
// Indexed directly by the RasterOp value, so the rows must keep the order of the enum.
// ChangeRasterOp checks the range before it looks here.
const Mixes kRopMixes[] = {{FM_OVERPAINT, BM_OVERPAINT, ROP_SRCCOPY},
                           {FM_INVERT, BM_INVERT, ROP_DSTINVERT},
                           {FM_AND, BM_AND, ROP_SRCAND},
                           {FM_OR, BM_OR, ROP_SRCPAINT},
                           {FM_XOR, BM_XOR, ROP_SRCINVERT},
                           {FM_NOTXORSRC, BM_NOTXORSRC, 0x99}};

LONG LineType(PenStyle e) {
  switch (e) {
    case PEN_NULL: return LINETYPE_INVISIBLE;
    case PEN_DOT: return LINETYPE_DOT;
    case PEN_DASH: return LINETYPE_SHORTDASH;
    case PEN_DASHDOT: return LINETYPE_DASHDOT;
    default: return LINETYPE_SOLID;
  }
}

}  // namespace

namespace internal {
LONG PatternSymbol(BrushStyle e) {
  // Indexed by the style's value up to BRUSH_BITMAP, so a style added to the enum needs its entry
  // at the same place. A bitmap brush gets a solid symbol here, and SetBitmapPattern deals with
  // its image afterwards.
  static const LONG kSymbols[] = {PATSYM_SOLID,  PATSYM_SOLID,  PATSYM_HORIZ,  PATSYM_VERT,
                                  PATSYM_HORIZ,  PATSYM_DIAG1,  PATSYM_DIAG1,  PATSYM_DIAG3,
                                  PATSYM_DENSE6, PATSYM_DENSE4, PATSYM_DENSE2, PATSYM_SOLID};
  return e <= BRUSH_BITMAP ? kSymbols[e] : -1;
}

MetaRecordHook SetMetaRecordHook(MetaRecordHook pHook) {
  MetaRecordHook pOld = sMetaHook;
  sMetaHook = pHook;
  return pOld;
}
}  // namespace internal

OutputDevice::OutputDevice() = default;

OutputDevice::~OutputDevice() {
  // Metafiles recording the device stop first, so none keeps pointing at it.
  while (GDIMetaFile* pMtf = mpMetaFile) {
    pMtf->Stop();
    // If the metafile is still at the head after Stop, it is unlinked here; otherwise the loop
    // would meet it again and not end.
    if (mpMetaFile == pMtf) mpMetaFile = pMtf->GetNext();
  }
  // The PS goes before the clip region and the palette, which it may still have selected.
  ImplReleasePS();
  ImplReleaseFont();
  delete mpPrinterFontTable;
  if (mhClipRegion) GpiDestroyRegion(0, mhClipRegion);
  if (mhPalette) GpiDeletePalette(mhPalette);
  while (mpAttrStack) {
    ImplAttrRecord* p = mpAttrStack;
    mpAttrStack = p->mpPrev;
    delete p;
  }
}

void OutputDevice::ImplRecord(const internal::MetaRecord& rRecord) {
  if (mpMetaFile && sMetaHook) sMetaHook(mpMetaFile, rRecord);
}

// ---- the presentation space ----

void OutputDevice::ImplInitPS() {
  // LCOLF_RGB makes the PS take colour values as RGB instead of table indexes. The 0x00RRGGBB
  // values of ToPMColor, used in all the bundles below, depend on it.
  GpiCreateLogColorTable(mhPS, 0, LCOLF_RGB, 0, 0, nullptr);
  // The first PS of a device needs the platform values worked out from the attributes. Later ones
  // only get the stored values sent again, since the Change methods keep these current even while
  // there is no PS.
  if (mbFirstRealize) {
    ImplRealizePen();
    ImplRealizeFillBrush();
    ImplRealizeFontColors();
  } else {
    ImplSetPenToPS();
    ImplSetBrushToPS();
    mnFontState |= 1;
  }
  // The clip region is selected into one particular PS, so each new PS needs it built again. The
  // same goes for the foreground mix, which the pen and brush bundles do not carry.
  ImplRealizeClip();
  GpiSetMix(mhPS, mnForeMix);
  mbFirstRealize = FALSE;
}

// ---- attribute realisation ----

void OutputDevice::ImplSetPenToPS() {
  LINEBUNDLE b{};
  b.lColor = mnLineColor;
  // The geometric width is one less than the pen's pixel width: a pen of 5 pixels gives 4, and
  // pens of 0 or 1 pixel both give 0. Round ends and joins start at 2 pixels.
  b.lGeomWidth = mnPenWidthPixel > 0 ? mnPenWidthPixel - 1 : 0;
  b.usType = USHORT(mnLineType);
  BOOL bWide = mnPenWidthPixel > 1;
  b.usEnd = USHORT(bWide ? LINEEND_ROUND : LINEEND_FLAT);
  b.usJoin = USHORT(bWide ? LINEJOIN_ROUND : LINEJOIN_BEVEL);
  GpiSetAttrs(mhPS, PRIM_LINE, LBB_COLOR | LBB_GEOM_WIDTH | LBB_TYPE | LBB_END | LBB_JOIN, 0, &b);
}

void OutputDevice::ImplRealizePen() {
  short w = LogicToPixel(Size(short(maPen.GetWidth()), 0)).Width();
  // A map mode with a negative scale turns the width negative, for example -3, and the pen is then
  // 3 pixels wide.
  mnPenWidthPixel = short(w < 0 ? -w : w);
  mnLineColor = internal::ToPMColor(maPen.GetColor());
  mnLineType = LineType(maPen.GetStyle());
  mbNullPen = maPen.GetStyle() == PEN_NULL;
  // Without a PS the values are only stored, and ImplInitPS sends them when one is set up.
  if (mhPS) ImplSetPenToPS();
}

void OutputDevice::ImplSetBrushToPS() {
  AREABUNDLE b{};
  b.lColor = mnAreaColor;
  b.lBackColor = mnAreaBackColor;
  // A transparent brush leaves the gaps of its pattern unpainted. Its back colour then has no
  // effect and stays out of the mask.
  b.usBackMixMode = USHORT(mbTransparentFill ? BM_LEAVEALONE : mnBackMix);
  b.usSymbol = USHORT(mnPatSymbol);
  ULONG nMask = ABB_COLOR | ABB_BACK_MIX_MODE | ABB_SYMBOL;
  if (!mbTransparentFill) nMask |= ABB_BACK_COLOR;
  // This must come before GpiSetAttrs, because it may add the pattern set to both the bundle and
  // the mask.
  internal::SetBitmapPattern(mhPS, maFillInBrush, b, nMask);
  GpiSetAttrs(mhPS, PRIM_AREA, nMask, 0, &b);
}

void OutputDevice::ImplRealizeFillBrush() {
  LONG nSymbol = internal::PatternSymbol(maFillInBrush.GetStyle());
  // A style outside the table gives -1, and the symbol of the previous brush stays.
  if (nSymbol >= 0) mnPatSymbol = nSymbol;
  mnAreaColor = internal::ToPMColor(maFillInBrush.GetColor());
  mnAreaBackColor = internal::ToPMColor(maFillInBrush.GetFillColor());
  mbTransparentFill = maFillInBrush.IsTransparent();
  if (mhPS) ImplSetBrushToPS();
}

void OutputDevice::ImplRealizeClip() {
  if (!mhPS) return;
  // GPI does not destroy a region while it is selected as a clip region, so the PS is first set to
  // no region and only then is the old handle destroyed.
  if (mhClipRegion) {
    HRGN hOld = 0;
    GpiSetClipRegion(mhPS, 0, &hOld);
    GpiDestroyRegion(mhPS, mhClipRegion);
    mhClipRegion = 0;
  }
  // With no region selected the PS is already unclipped, which is the wanted state here.
  if (!mbClipActive) return;
  HRGN hRgn = 0;
  switch (maClipRegion.GetType()) {
    case REGION_EMPTY: {
      // An empty region must hide all output. Selecting no region would do the opposite, so a
      // rectangle without area stands for it.
      RECTL r{0, 0, 0, 0};
      hRgn = GpiCreateRegion(mhPS, 1, &r);
      break;
    }
    case REGION_RECTANGLE: {
      RECTL r = ImplDevRect(maClipRegion.GetRect());
      hRgn = GpiCreateRegion(mhPS, 1, &r);
      break;
    }
    default: {
      // A single polygon is wrapped as a set of one, so both types go through the same path code.
      PolyPolygon aPolys = maClipRegion.GetType() == REGION_POLYGON
                               ? PolyPolygon(maClipRegion.GetPolygon())
                               : maClipRegion.GetPolyPolygon();
      GpiBeginPath(mhPS, 1);
      for (USHORT i = 0, n = aPolys.Count(); i < n; ++i) {
        Polygon aPoly = aPolys.GetObject(i);
        // A polygon without points has no start for GpiMove.
        if (!aPoly.GetSize()) continue;
        internal::PointBuffer aBuf(aPoly.GetSize());
        if (!aBuf.Get()) continue;
        ULONG nPts = ImplDevPolygon(aPoly, aBuf.Get(), FALSE);
        GpiMove(mhPS, aBuf.Get());
        GpiPolyLine(mhPS, LONG(nPts), aBuf.Get());
      }
      GpiEndPath(mhPS);
      // The alternate rule makes overlapping polygons cut holes: an area inside two of them is
      // outside the region.
      hRgn = GpiPathToRegion(mhPS, 1, FPATH_ALTERNATE);
      break;
    }
  }
  if (!hRgn || hRgn == HRGN_ERROR) return;
  HRGN hOld = 0;
  GpiSetClipRegion(mhPS, hRgn, &hOld);
  // The PS goes on using the region, so the handle is kept and not destroyed until the next call.
  mhClipRegion = hRgn;
  // The region can carry a rectangle beside its shape, and the clip is the part common to both. An
  // empty rectangle becomes one without area, so nothing is drawn.
  if (maClipRegion.HasIntersectRect()) {
    Rectangle aBand = maClipRegion.GetIntersectRect();
    RECTL r{0, 0, 0, 0};
    if (!aBand.IsEmpty()) r = ImplDevRect(aBand);
    GpiIntersectClipRectangle(mhPS, &r);
  }
}

// ---- attributes ----

Pen OutputDevice::ChangePen(const Pen& rPen) {
  // The call is recorded before the state changes. The record only points at the caller's pen,
  // which is enough because the hook runs within this call.
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::Pen};
    aRec.mpPen = &rPen;
    ImplRecord(aRec);
  }
  Pen aOld = maPen;
  maPen = rPen;
  ImplRealizePen();
  return aOld;
}

Brush OutputDevice::ChangeFillInBrush(const Brush& rBrush) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::FillBrush};
    aRec.mpBrush = &rBrush;
    ImplRecord(aRec);
  }
  Brush aOld = maFillInBrush;
  maFillInBrush = rBrush;
  ImplRealizeFillBrush();
  return aOld;
}

// Windows erase with it; the window layer passes it on to the platform where it must.
Brush OutputDevice::ChangeBackgroundBrush(const Brush& rBrush) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::BackBrush};
    aRec.mpBrush = &rBrush;
    ImplRecord(aRec);
  }
  Brush aOld = maBackgroundBrush;
  maBackgroundBrush = rBrush;
  mbBackgroundChanged = TRUE;
  // A platform control paints its own background, so it has to be told of the new brush.
  if (mnPMControl) ImplPresParamBackground();
  return aOld;
}

RasterOp OutputDevice::ChangeRasterOp(RasterOp eRop) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::Raster};
    aRec.meRasterOp = eRop;
    ImplRecord(aRec);
  }
  RasterOp eOld = meRasterOp;
  meRasterOp = eRop;
  // A value past the table keeps the mixes of the previous operation.
  if (eRop <= ROP_NOTXOR) {
    mnForeMix = kRopMixes[eRop].mnFore;
    mnBackMix = kRopMixes[eRop].mnBack;
    mnBitBltOp = kRopMixes[eRop].mnBlt;
  }
  if (mhPS) {
    GpiSetMix(mhPS, mnForeMix);
    // A transparent brush has BM_LEAVEALONE in the PS, set by ImplSetBrushToPS. Sending the new
    // back mix would make its pattern opaque. The mask names only the mix, so the zeroed colours
    // in the bundle are ignored.
    if (!mbTransparentFill) {
      AREABUNDLE a{};
      a.usBackMixMode = USHORT(mnBackMix);
      GpiSetAttrs(mhPS, PRIM_AREA, ABB_BACK_MIX_MODE, 0, &a);
    }
    if (!maFont.IsTransparent()) {  // a transparent font keeps its background untouched
      CHARBUNDLE c{};
      c.usBackMixMode = USHORT(mnBackMix);
      GpiSetAttrs(mhPS, PRIM_CHAR, CBB_BACK_MIX_MODE, 0, &c);
    }
  }
  return eOld;
}

// ---- clipping ----

Region OutputDevice::GetClipRegion() const {
  // Without a clip region the answer is the whole output area in logical units. The edges are
  // inclusive: a width of 100 from 0 ends at 99. A side of length 0 stays RECT_EMPTY.
  if (mbClipActive) return maClipRegion;
  Point aTL = PixelToLogic(Point(0, 0));
  Size aSize = PixelToLogic(GetOutputSizePixel());
  Rectangle r(aTL.X(), aTL.Y(), RECT_EMPTY, RECT_EMPTY);
  if (aSize.Width()) r.Right() = short(aTL.X() + aSize.Width() - 1);
  if (aSize.Height()) r.Bottom() = short(aTL.Y() + aSize.Height() - 1);
  return Region(r);
}

Region OutputDevice::ChangeClipRegion() {
  if (mpMetaFile) ImplRecord(internal::MetaRecord{internal::MetaKind::Clip});
  Region aOld = GetClipRegion();
  // A device that only records keeps its clip state, and the caller still gets the current region.
  // The other clip methods do the same.
  if (mbRecordOnly) return aOld;
  mbClipActive = FALSE;
  maClipRegion = Region();
  ImplRealizeClip();
  return aOld;
}

Region OutputDevice::ChangeClipRegion(const Region& rRegion) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::ClipRegion};
    aRec.mpRegion = &rRegion;
    ImplRecord(aRec);
  }
  Region aOld = GetClipRegion();
  if (mbRecordOnly) return aOld;
  // Region and flag must both be set before ImplRealizeClip, which builds the platform region from
  // them.
  maClipRegion = rRegion;
  mbClipActive = TRUE;
  ImplRealizeClip();
  return aOld;
}

Region OutputDevice::MoveClipRegion(short nDX, short nDY) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::MoveClip};
    aRec.mnDX = nDX;
    aRec.mnDY = nDY;
    ImplRecord(aRec);
  }
  Region aOld = GetClipRegion();
  // Without an active clip there is nothing to move; the region returned is just the output area.
  if (mbRecordOnly || !mbClipActive) return aOld;
  maClipRegion.Move(nDX, nDY);
  ImplRealizeClip();
  return aOld;
}

Region OutputDevice::IntersectClipRegion(const Rectangle& rRect) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::IntersectClip};
    aRec.maRect = rRect;
    ImplRecord(aRec);
  }
  Region aOld = GetClipRegion();
  if (mbRecordOnly) return aOld;
  if (mbClipActive) {
    // The stored region and the PS are narrowed by the same rectangle, so the platform region need
    // not be rebuilt. Without a PS the stored region is enough, as ImplInitPS realises it later.
    maClipRegion.Intersect(rRect);
    if (mhPS) {
      RECTL r{0, 0, 0, 0};
      if (!rRect.IsEmpty()) r = ImplDevRect(rRect);
      GpiIntersectClipRectangle(mhPS, &r);
    }
  } else {
    // With no clip so far, the rectangle itself becomes the clip region.
    maClipRegion = Region(rRect);
    mbClipActive = TRUE;
    ImplRealizeClip();
  }
  return aOld;
}

// ---- the attribute stack ----

void OutputDevice::Push() {
  if (mpMetaFile) ImplRecord(internal::MetaRecord{internal::MetaKind::Push});
  // In this mode the platform saves the PS, so one is obtained if needed. The attributes held in
  // this object are not saved, and Pop does not change them.
  if (mbNativeSaveMode) {
    if (mhPS || ImplGetPS()) GpiSavePS(mhPS);
    return;
  }
  // The values are given by position and must follow the order of the fields in ImplAttrRecord.
  ImplAttrRecord* p = new (std::nothrow)
      ImplAttrRecord{mpAttrStack, maPen,        maFillInBrush, maBackgroundBrush,
                     maMapMode,   meRasterOp,   maClipRegion,  mbClipActive,
                     maFont};
  if (p) mpAttrStack = p;
}

void OutputDevice::Pop() {
  if (mpMetaFile) ImplRecord(internal::MetaRecord{internal::MetaKind::Pop});
  if (mbNativeSaveMode) {
    // -1 restores the state saved last.
    if (mhPS) GpiRestorePS(mhPS, -1);
    return;
  }
  ImplAttrRecord* p = mpAttrStack;
  // A Pop without a matching Push changes no attribute.
  if (!p) return;
  mpAttrStack = p->mpPrev;
  GDIMetaFile* pMtf = mpMetaFile;
  // The Pop has already been recorded as one action. With the metafile attached, each Change call
  // below would add another, and playback would restore the attributes twice.
  mpMetaFile = nullptr;  // restoring is not recorded
  ChangePen(p->maPen);
  ChangeFillInBrush(p->maFillInBrush);
  ChangeBackgroundBrush(p->maBackgroundBrush);
  ChangeMapMode(p->maMapMode);
  ChangeRasterOp(p->meRasterOp);
  ChangeFont(p->maFont);
  // The call with a region always turns clipping on, so a state saved without a clip needs the
  // call without arguments.
  if (p->mbClipActive)
    ChangeClipRegion(p->maClipRegion);
  else
    ChangeClipRegion();
  mpMetaFile = pMtf;
  delete p;
}

// ---- queries ----

Size OutputDevice::GetOutputSizePixel() const { return Size(mnOutWidth, mnOutHeight); }

Size OutputDevice::GetOutputSize() const { return PixelToLogic(GetOutputSizePixel()); }

Color OutputDevice::GetPixel(const Point& rPoint) const {
  OutputDevice* pThis = const_cast<OutputDevice*>(this);
  // A query may be the first use of the device, so it obtains a PS itself, which is why the const
  // is cast away. If there is none, the result is a default colour.
  if (!mhPS && !pThis->ImplGetPS()) return Color();
  POINTL p = ImplDevPoint(rPoint);
  LONG nIndex = GpiQueryPel(mhPS, &p);
  return internal::FromPMColor(GpiQueryRGBColor(mhPS, 0, nIndex));
}

Color OutputDevice::GetSolidColor(const Color& rColor) const {
  OutputDevice* pThis = const_cast<OutputDevice*>(this);
  // Without a PS there is no device to ask, and the colour comes back as it was given.
  if (!mhPS && !pThis->ImplGetPS()) return rColor;
  return internal::FromPMColor(GpiQueryNearestColor(mhPS, 0, internal::ToPMColor(rColor)));
}

ULONG OutputDevice::GetColorCount() const {
  OutputDevice* pThis = const_cast<OutputDevice*>(this);
  if (!mhPS && !pThis->ImplGetPS()) return 0;
  LONG n = 0;
  // The capabilities belong to the device context behind the PS, not to the PS.
  DevQueryCaps(GpiQueryDevice(mhPS), CAPS_COLORS, 1, &n);
  return ULONG(n);
}

// ---- the resource record ----

// Record: flags; embedded pen (bit 0), background brush (bit 1), fill-in brush (bit 2), font
// (bit 3) and map mode (bit 4).
OutputDevice::OutputDevice(const ResId& rResId) : OutputDevice(rResId, RES_KEEPOPEN) {
  // The delegated constructor leaves the record open for derived classes. For a plain OutputDevice
  // nothing follows, so it is closed here.
  CloseRes();
}

OutputDevice::OutputDevice(const ResId& rResId, ResKeep) {
  internal::RecordReader aRd(RSC_OUTPUTDEVICE, rResId, this, TRUE);
  USHORT nFlags;
  if (!aRd.IsOpen() || !aRd.Words(&nFlags, 1)) return;
  Pen aPen;
  Brush aBack, aFill;
  MapMode aMap;
  Font aFont;
  // The embedded records have no tags, only the order of the flag bits: with flags 0x05 the pen
  // comes first and the fill-in brush directly after it.
  if ((nFlags & 0x01) && !aRd.Embedded(aPen)) return;
  if ((nFlags & 0x02) && !aRd.Embedded(aBack)) return;
  if ((nFlags & 0x04) && !aRd.Embedded(aFill)) return;
  if ((nFlags & 0x08) && !aRd.Embedded(aFont)) return;
  if ((nFlags & 0x10) && !aRd.Embedded(aMap)) return;
  // Nothing is applied until all parts have been read, so a record that breaks off in the middle
  // leaves the device with its default attributes.
  if (nFlags & 0x01) ChangePen(aPen);
  if (nFlags & 0x02) ChangeBackgroundBrush(aBack);
  if (nFlags & 0x04) ChangeFillInBrush(aFill);
  if (nFlags & 0x08) ChangeFont(aFont);
  if (nFlags & 0x10) ChangeMapMode(aMap);
}
