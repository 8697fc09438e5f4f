// OutputDevice shapes. Every call records first, then draws only with a PS: coordinates are
// converted to pixels, flipped into the platform's rows and drawn with the realised
// attributes. Outlines of pens one pixel wide or thinner take the plain primitive; wider ones
// are built in a path and stroked with the area attributes set to the pen's colour.
#include <cmath>
#include <cstdlib>
#include <new>

#include "graphics/GraphicsImpl.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Width or height of a pixel rectangle side including both edges; 0 for an empty side.
inline LONG Extent(short a, short b) {
  if (b == RECT_EMPTY) return 0;
  LONG d = LONG(b) - a;
  // Both edges count in either direction: 10 to 19 gives 10, and 19 to 10 gives -10. Callers take
  // the absolute value.
  return d >= 0 ? d + 1 : d - 1;
}

}  // namespace

// Gate between recording and drawing: a record-only device stops here, and otherwise a
// presentation space is fetched if none is held. Drawing methods call it after recording, so a
// missing PS does not lose the record.
BOOL OutputDevice::ImplPrepare() {
  if (mbRecordOnly) return FALSE;
  return mhPS || ImplGetPS();
}

// The stroke fills with the area attributes: they take the pen's colour for the figure and
// are given back afterwards.
void OutputDevice::ImplBeginWide(AREABUNDLE& rSaved) {
  // The mask here must match the one in ImplEndWide, or an attribute changed for the stroke would
  // stay changed for later fills.
  GpiQueryAttrs(mhPS, PRIM_AREA, ABB_COLOR | ABB_BACK_MIX_MODE | ABB_SYMBOL, &rSaved);
  AREABUNDLE a{};
  a.lColor = mnLineColor;
  a.usBackMixMode = USHORT(mnBackMix);
  // A solid symbol keeps the pattern of the current brush out of the stroke.
  a.usSymbol = PATSYM_SOLID;
  GpiSetAttrs(mhPS, PRIM_AREA, ABB_COLOR | ABB_BACK_MIX_MODE | ABB_SYMBOL, 0, &a);
  GpiBeginPath(mhPS, 1);
}

void OutputDevice::ImplEndWide(const AREABUNDLE& rSaved) {
  GpiEndPath(mhPS);
  // The stroke reads the area attributes, so they can be restored only after it.
  GpiStrokePath(mhPS, 1, 0);
  GpiSetAttrs(mhPS, PRIM_AREA, ABB_COLOR | ABB_BACK_MIX_MODE | ABB_SYMBOL, 0, &rSaved);
}

// Draws a figure as the outline: thin, or inside a path that is stroked.
void OutputDevice::ImplOutline(void (*pfnFigure)(HPS, const void*), const void* pData) {
  // Widths 0 and 1 need no path, so the figure is drawn directly with the line attributes.
  if (mnPenWidthPixel < 2) {
    pfnFigure(mhPS, pData);
    return;
  }
  AREABUNDLE aSaved{};
  ImplBeginWide(aSaved);
  pfnFigure(mhPS, pData);
  ImplEndWide(aSaved);
}

namespace {
// The figure structs carry arguments through the untyped pointer of ImplOutline. Each must be
// passed with its own drawing function, since the cast there checks nothing.
struct LineFig {
  POINTL maFrom, maTo;
};
void DrawLineFig(HPS hps, const void* p) {
  const LineFig* f = static_cast<const LineFig*>(p);
  GpiMove(hps, &f->maFrom);
  GpiLine(hps, &f->maTo);
}
// The corners are opposite and inclusive. mnRX and mnRY are the full axes of the corner ellipse,
// not radii, so values as large as the box turn it into an ellipse.
struct BoxFig {
  POINTL maFrom, maTo;
  LONG mnRX, mnRY;
};
void DrawBoxFig(HPS hps, const void* p) {
  const BoxFig* f = static_cast<const BoxFig*>(p);
  GpiMove(hps, &f->maFrom);
  GpiBox(hps, DRO_OUTLINE, &f->maTo, f->mnRX, f->mnRY);
}
// The points are borrowed; the buffer must outlive the ImplOutline call.
struct PolyFig {
  const POINTL* mpPts;
  ULONG mnCount;
};
void DrawPolyFig(HPS hps, const void* p) {
  const PolyFig* f = static_cast<const PolyFig*>(p);
  // The current position is set to the first point, so the polyline's own first segment has no
  // length and no stray line leads in from an earlier figure.
  GpiMove(hps, f->mpPts);
  GpiPolyLine(hps, LONG(f->mnCount), f->mpPts);
}
// The polygons are drawn as separate figures within one call, so a wide pen strokes them all from
// a single path.
struct MultiPolyFig {
  const POLYGON* mpPolys;
  ULONG mnCount;
};
void DrawMultiPolyFig(HPS hps, const void* p) {
  const MultiPolyFig* f = static_cast<const MultiPolyFig*>(p);
  for (ULONG i = 0; i < f->mnCount; ++i) {
    GpiMove(hps, f->mpPolys[i].aPointl);
    GpiPolyLine(hps, LONG(f->mpPolys[i].ulPoints), f->mpPolys[i].aPointl);
  }
}
// Angles are in degrees, counter-clockwise. maStart matters for an open arc; a pie begins at
// maCenter instead.
struct ArcFig {
  POINTL maStart, maCenter;
  FIXED mnStart, mnSweep;
  BOOL mbPie;
};
void DrawArcFig(HPS hps, const void* p) {
  const ArcFig* f = static_cast<const ArcFig*>(p);
  // GpiPartialArc joins the current position to the start of the arc with a line. From the centre
  // this makes the first side of the pie; from maStart it has next to no length. The last line
  // closes the pie.
  if (f->mbPie) {
    GpiMove(hps, &f->maCenter);
  } else {
    GpiMove(hps, &f->maStart);
  }
  GpiPartialArc(hps, &f->maCenter, MAKEFIXED(1, 0), f->mnStart, f->mnSweep);
  if (f->mbPie) GpiLine(hps, &f->maCenter);
}
}  // namespace

void OutputDevice::DrawPixel(const Point& rPoint, const Color& rColor) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::Pixel};
    aRec.maPoint[0] = rPoint;
    aRec.maColor = rColor;
    ImplRecord(aRec);
  }
  if (!ImplPrepare()) return;
  POINTL p = ImplDevPoint(rPoint);
  LINEBUNDLE b{};
  b.lColor = internal::ToPMColor(rColor);
  // The pel is drawn in the line colour, so that colour is lent to it and set back from
  // mnLineColor below. A null pen does not matter here, as the colour comes with the call.
  GpiSetAttrs(mhPS, PRIM_LINE, LBB_COLOR, 0, &b);
  GpiSetPel(mhPS, &p);
  b.lColor = mnLineColor;
  GpiSetAttrs(mhPS, PRIM_LINE, LBB_COLOR, 0, &b);
}

void OutputDevice::DrawPoint(const Point& rPoint) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::Point};
    aRec.maPoint[0] = rPoint;
    ImplRecord(aRec);
  }
  if (mbNullPen || !ImplPrepare()) return;
  POINTL p = ImplDevPoint(rPoint);
  if (mnPenWidthPixel < 2) {
    GpiSetPel(mhPS, &p);
    return;
  }
  // A wide pen turns the point into a line whose two ends coincide, stroked like other wide lines.
  LineFig f{p, p};
  ImplOutline(DrawLineFig, &f);
}

void OutputDevice::DrawLine(const Point& rFrom, const Point& rTo) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::Line};
    aRec.maPoint[0] = rFrom;
    aRec.maPoint[1] = rTo;
    ImplRecord(aRec);
  }
  if (mbNullPen || !ImplPrepare()) return;
  LineFig f{ImplDevPoint(rFrom), ImplDevPoint(rTo)};
  ImplOutline(DrawLineFig, &f);
}

void OutputDevice::DrawRect(const Rectangle& rRect, USHORT nHorzRound, USHORT nVertRound) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::Rect};
    aRec.maRect = rRect;
    aRec.mnRound[0] = nHorzRound;
    aRec.mnRound[1] = nVertRound;
    ImplRecord(aRec);
  }
  if (!ImplPrepare()) return;
  // The rounding is a size, so the map origin does not enter. A mirroring map mode can make it
  // negative, hence the absolute values below.
  Size aRound = LogicToPixel(Size(short(nHorzRound), short(nVertRound)));
  BoxFig f{ImplDevPoint(rRect.TopLeft()), ImplDevPoint(rRect.BottomRight()),
           std::abs(aRound.Width()), std::abs(aRound.Height())};
  // The fill comes first so that the outline lies on top of it.
  if (maFillInBrush.GetStyle() != BRUSH_NULL) {
    GpiMove(mhPS, &f.maFrom);
    GpiBox(mhPS, DRO_FILL, &f.maTo, f.mnRX, f.mnRY);
  }
  if (!mbNullPen) ImplOutline(DrawBoxFig, &f);
}

void OutputDevice::DrawEllipse(const Rectangle& rRect) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::Ellipse};
    aRec.maRect = rRect;
    ImplRecord(aRec);
  }
  if (!ImplPrepare()) return;
  Rectangle aPix = LogicToPixel(rRect);
  // An ellipse is a box whose rounding axes equal its full width and height. The lengths come from
  // the pixel rectangle, where an empty side can still be recognised.
  BoxFig f{ImplDevPoint(rRect.TopLeft()), ImplDevPoint(rRect.BottomRight()),
           std::abs(Extent(aPix.Left(), aPix.Right())), std::abs(Extent(aPix.Top(), aPix.Bottom()))};
  if (maFillInBrush.GetStyle() != BRUSH_NULL) {
    GpiMove(mhPS, &f.maFrom);
    GpiBox(mhPS, DRO_FILL, &f.maTo, f.mnRX, f.mnRY);
  }
  if (!mbNullPen) ImplOutline(DrawBoxFig, &f);
}

void OutputDevice::InvertRect(const Rectangle& rRect) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::Invert};
    aRec.maRect = rRect;
    ImplRecord(aRec);
  }
  if (!ImplPrepare()) return;
  RECTL r = ImplDevRect(rRect);
  // Inverting the same rectangle a second time brings the old pixels back.
  WinInvertRect(mhPS, &r);
}

void OutputDevice::HighlightRect(const Rectangle& rRect) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::Highlight};
    aRec.maRect = rRect;
    ImplRecord(aRec);
  }
  if (!ImplPrepare()) return;
  RECTL r = ImplDevRect(rRect);
  // Drawn exactly like InvertRect; the two differ in the kind of record they leave in a metafile.
  WinInvertRect(mhPS, &r);
}

namespace {
// Angle of a point about the centre, counter-clockwise from the positive x axis, 0 to 2π,
// with the radii normalising the ellipse to a circle.
double ArcAngle(const Point& rCenter, const Point& rPoint, LONG nRX, LONG nRY) {
  // Pixel rows grow downwards, so the y difference is taken the other way round to make angles run
  // counter-clockwise.
  double u = double(rCenter.Y() - rPoint.Y()) / double(nRY);
  double v = double(rPoint.X() - rCenter.X()) / double(nRX);
  // Keeps the division below defined; a point straight above or below the centre then comes out
  // almost exactly at a quarter or three quarters of the circle.
  if (v == 0) v = 1e-8;
  double a = std::atan(u / v);
  // The arc tangent covers just the right half, so the other quadrants are shifted: u 1, v -1
  // gives -45 + 180 = 135 degrees, and u -1, v 1 gives -45 + 360 = 315.
  if (v < 0)
    a += kPi;
  else if (u < 0)
    a += 2 * kPi;
  return a;
}
}  // namespace

void OutputDevice::DrawArc(const Rectangle& rRect, const Point& rStart, const Point& rEnd) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::Arc};
    aRec.maRect = rRect;
    aRec.maPoint[0] = rStart;
    aRec.maPoint[1] = rEnd;
    ImplRecord(aRec);
  }
  if (mbNullPen || !ImplPrepare()) return;
  ImplArc(rRect, rStart, rEnd, FALSE);
}

void OutputDevice::DrawPie(const Rectangle& rRect, const Point& rStart, const Point& rEnd) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::Pie};
    aRec.maRect = rRect;
    aRec.maPoint[0] = rStart;
    aRec.maPoint[1] = rEnd;
    ImplRecord(aRec);
  }
  // Unlike DrawArc, a null pen does not end the call here, because the brush may still fill the
  // pie.
  if (!ImplPrepare()) return;
  ImplArc(rRect, rStart, rEnd, TRUE);
}

void OutputDevice::ImplArc(const Rectangle& rRect, const Point& rStart, const Point& rEnd,
                           BOOL bPie) {
  Rectangle aPix = LogicToPixel(rRect);
  Point aStart = LogicToPixel(rStart), aEnd = LogicToPixel(rEnd);
  Point aCenter = aPix.Center();
  LONG nRX = std::abs(Extent(aPix.Left(), aPix.Right())) / 2;
  LONG nRY = std::abs(Extent(aPix.Top(), aPix.Bottom())) / 2;
  // ArcAngle divides by both radii. A side of one pixel halves to 0 as well, so such a rectangle
  // draws nothing.
  if (!nRX || !nRY) return;
  double fStart = ArcAngle(aCenter, aStart, nRX, nRY);
  double fEnd = ArcAngle(aCenter, aEnd, nRX, nRY);
  // The start is rounded to the nearest degree, while the end is pushed up to the next one so the
  // arc reaches it: 30.4 and 60.4 become 30 and 61, a sweep of 31.
  LONG nStartDeg = LONG(fStart * 180.0 / kPi + 0.5);
  LONG nEndDeg = LONG(fEnd * 180.0 / kPi + 1.0);
  LONG nSweep = nEndDeg - nStartDeg;
  // An arc passing the positive x axis wraps around: from 350 to 11 degrees the difference is
  // -339, and the sweep becomes 21.
  if (nSweep < 0) nSweep += 360;
  // With the last two parameters zero the axes stay parallel to the device, and the multiplier of
  // 1 in DrawArcFig uses these radii as they are.
  ARCPARAMS aParams{nRX, nRY, 0, 0};
  GpiSetArcParams(mhPS, &aParams);
  // Turns rows counted from the top into the platform's rows counted from the bottom; row 0
  // becomes height - 1.
  LONG h = LONG(mnOutHeight) - 1;
  ArcFig f;
  f.maCenter = POINTL{aCenter.X(), h - aCenter.Y()};
  f.maStart = POINTL{aCenter.X() + LONG(std::cos(fStart) * nRX + 0.5),
                     h - (aCenter.Y() - LONG(std::sin(fStart) * nRY + 0.5))};
  f.mnStart = MAKEFIXED(nStartDeg, 0);
  f.mnSweep = MAKEFIXED(nSweep, 0);
  f.mbPie = bPie;
  // The fill uses path 1 and finishes with it before ImplOutline may begin the same path for a
  // wide pen.
  if (bPie && maFillInBrush.GetStyle() != BRUSH_NULL) {
    GpiBeginPath(mhPS, 1);
    DrawArcFig(mhPS, &f);
    GpiEndPath(mhPS);
    GpiFillPath(mhPS, 1, 0);
  }
  if (!mbNullPen) ImplOutline(DrawArcFig, &f);
}

void OutputDevice::DrawPolyLine(const Polygon& rPoly) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::PolyLine};
    aRec.mpPolygon = &rPoly;
    ImplRecord(aRec);
  }
  USHORT n = rPoly.GetSize();
  if (mbNullPen || n < 2 || !ImplPrepare()) return;
  internal::PointBuffer aBuf(n);
  if (!aBuf.Get()) return;
  // The points must be converted before the figure is drawn; the conversion fills the buffer and
  // returns the count.
  PolyFig f{aBuf.Get(), ImplDevPolygon(rPoly, aBuf.Get(), FALSE)};
  ImplOutline(DrawPolyFig, &f);
}

void OutputDevice::DrawPolygon(const Polygon& rPoly) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::Polygon};
    aRec.mpPolygon = &rPoly;
    ImplRecord(aRec);
  }
  USHORT n = rPoly.GetSize();
  if (n < 2 || !ImplPrepare()) return;
  // The extra slot holds the closing point that the TRUE below asks for.
  internal::PointBuffer aBuf(ULONG(n) + 1);
  if (!aBuf.Get()) return;
  PolyFig f{aBuf.Get(), ImplDevPolygon(rPoly, aBuf.Get(), TRUE)};
  if (maFillInBrush.GetStyle() != BRUSH_NULL) {
    if (mbNullPen && !mbTransparentFill) {
      // Without an outline the fill covers the boundary pixels too.
      LINEBUNDLE b{};
      b.lColor = mnAreaColor;
      b.usType = LINETYPE_SOLID;
      // The geometric width stays 0 from the initialiser, so a wide current pen does not widen
      // this border. ImplSetPenToPS puts the pen's own attributes back afterwards.
      GpiSetAttrs(mhPS, PRIM_LINE, LBB_COLOR | LBB_GEOM_WIDTH | LBB_TYPE, 0, &b);
      DrawPolyFig(mhPS, &f);
      ImplSetPenToPS();
    }
    // Printers fill through a path, other devices with GpiPolygons. Both use the alternate rule,
    // so areas that the outline encloses twice stay open.
    if (mnOutDevType == OUTDEV_PRINTER) {
      GpiBeginPath(mhPS, 1);
      DrawPolyFig(mhPS, &f);
      GpiEndPath(mhPS);
      GpiFillPath(mhPS, 1, FPATH_ALTERNATE);
    } else {
      POLYGON aPoly{f.mnCount, const_cast<POINTL*>(f.mpPts)};
      GpiPolygons(mhPS, 1, &aPoly, POLYGON_NOBOUNDARY | POLYGON_ALTERNATE, POLYGON_INCL);
    }
  }
  if (!mbNullPen) ImplOutline(DrawPolyFig, &f);
}

void OutputDevice::DrawPolyPolygon(const PolyPolygon& rPolyPoly) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::PolyPolygon};
    aRec.mpPolyPolygon = &rPolyPoly;
    ImplRecord(aRec);
  }
  USHORT nPolys = rPolyPoly.Count();
  if (!nPolys) return;
  // Each polygon needs a slot for its closing point: polygons of 4 and 3 points take 5 + 4 = 9.
  // ULONG keeps the sum from wrapping at 16 bits.
  ULONG nTotal = 0;
  for (USHORT i = 0; i < nPolys; ++i) {
    USHORT n = rPolyPoly.GetObject(i).GetSize();
    if (!n) return;  // an empty polygon: nothing is drawn
    nTotal += ULONG(n) + 1;
  }
  if (!ImplPrepare()) return;
  internal::PointBuffer aBuf(nTotal);
  constexpr USHORT kLocalPolys = 64;  // the common case allocates nothing
  POLYGON aLocal[kLocalPolys];
  POLYGON* pPolys = nPolys <= kLocalPolys ? aLocal : new (std::nothrow) POLYGON[nPolys];
  if (!aBuf.Get() || !pPolys) {
    // Reached when either buffer is missing. The local array must not be deleted; deleting a null
    // pointer does nothing.
    if (pPolys != aLocal) delete[] pPolys;
    return;
  }
  POINTL* p = aBuf.Get();
  for (USHORT i = 0; i < nPolys; ++i) {
    // The polygons lie one behind the other in the shared buffer, and each entry of pPolys points
    // to its own stretch, so the buffer must live until the outline is done.
    ULONG n = ImplDevPolygon(rPolyPoly.GetObject(i), p, TRUE);
    pPolys[i] = POLYGON{n, p};
    p += n;
  }
  RECTL aView{0, 0, 0, 0};
  BOOL bMoved = FALSE;
  if (mnOutDevType == OUTDEV_PRINTER && GpiQueryPageViewport(mhPS, &aView) &&
      (aView.xLeft || aView.yBottom)) {
    // The page viewport moves back to the origin for the call; its offset goes to the points.
    RECTL aZero{0, 0, aView.xRight - aView.xLeft, aView.yTop - aView.yBottom};
    GpiSetPageViewport(mhPS, &aZero);
    // The entries of pPolys point into this buffer, so moving the points once serves both the fill
    // and the outline.
    for (ULONG i = 0; i < nTotal; ++i) {
      aBuf.Get()[i].x += aView.xLeft;
      aBuf.Get()[i].y += aView.yBottom;
    }
    bMoved = TRUE;
  }
  // All polygons go into one call, which lets the alternate rule cut one out of another as a hole;
  // separate calls would fill it over.
  if (maFillInBrush.GetStyle() != BRUSH_NULL)
    GpiPolygons(mhPS, nPolys, pPolys, POLYGON_NOBOUNDARY | POLYGON_ALTERNATE, POLYGON_INCL);
  if (!mbNullPen) {
    MultiPolyFig f{pPolys, nPolys};
    ImplOutline(DrawMultiPolyFig, &f);
  }
  // The viewport returns only after the outline too, because its points were shifted for the moved
  // viewport.
  if (bMoved) GpiSetPageViewport(mhPS, &aView);
  if (pPolys != aLocal) delete[] pPolys;
}
