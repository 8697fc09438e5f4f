// Rendering a metafile's actions into a PM metafile: a virtual device draws them on the
// presentation space of a metafile DC, their coordinates converted to pixels under the
// preferred map mode first.
#include <new>
#include <vector>

#include "metafile/MetaFileImpl.h"

namespace internal {

namespace {

// Replays recorded drawing actions into a PM metafile and hands back its handle, or 0 if the
// device context or presentation space can't be had. RenderSysMetaFile builds two devices: one
// only converts coordinates under the preferred map mode, the other draws on the metafile's
// presentation space. The converter takes each action in turn, turns its positions and lengths
// into pixels and issues the matching draw or state call. Pens, fonts and clips stay set for the
// actions after them, so recorded order matters. The finished handle appears only when the device
// context is closed.
class Converter {
 public:
  // Both devices are kept by reference and must outlive the converter.
  Converter(const OutputDevice& rRef, OutputDevice& rDev) : mrRef(rRef), mrDev(rDev) {}
  void Run(const MetaAction& rAct);

 private:
  Point P(const Point& r) const { return mrRef.LogicToPixel(r); }
  Size S(const Size& r) const { return mrRef.LogicToPixel(r); }
  Rectangle R(const Rectangle& r) const { return mrRef.LogicToPixel(r); }
  // For lengths without direction, such as pen widths and corner rounding: the sign is dropped
  // after conversion, so -30 pixels becomes 30. The input is narrowed to short first, so it has to
  // lie within -32768 to 32767.
  USHORT W(long w) const {
    long v = mrRef.LogicToPixel(Size(short(w), 0)).Width();
    return USHORT(v < 0 ? -v : v);
  }
  // SW and SH keep the sign, unlike W, because kerning and clip moves go both ways. At half a
  // pixel per unit, -10 becomes -5, where W would give 5.
  short SW(short w) const { return short(mrRef.LogicToPixel(Size(w, 0)).Width()); }
  short SH(short h) const { return short(mrRef.LogicToPixel(Size(0, h)).Height()); }

  const OutputDevice& mrRef;
  OutputDevice& mrDev;
};

void Converter::Run(const MetaAction& rAct) {
  switch (rAct.GetType()) {
    case META_PIXEL_ACTION: {
      auto& a = static_cast<const GDIPixAct&>(rAct);
      mrDev.DrawPixel(P(a.maPoint), a.maColor);
      break;
    }
    case META_POINT_ACTION:
      mrDev.DrawPoint(P(static_cast<const GDIPtAct&>(rAct).maPoint));
      break;
    case META_LINE_ACTION: {
      auto& a = static_cast<const GDILineAct&>(rAct);
      mrDev.DrawLine(P(a.maStart), P(a.maEnd));
      break;
    }
    case META_RECT_ACTION: {
      auto& a = static_cast<const GDIRectAct&>(rAct);
      mrDev.DrawRect(R(a.maRect), W(a.mnHorzRound), W(a.mnVertRound));
      break;
    }
    case META_ELLIPSE_ACTION:
      mrDev.DrawEllipse(R(static_cast<const GDIElipAct&>(rAct).maRect));
      break;
    case META_ARC_ACTION: {
      auto& a = static_cast<const GDIArcAct&>(rAct);
      mrDev.DrawArc(R(a.maRect), P(a.maStart), P(a.maEnd));
      break;
    }
    case META_PIE_ACTION: {
      auto& a = static_cast<const GDIPieAct&>(rAct);
      mrDev.DrawPie(R(a.maRect), P(a.maStart), P(a.maEnd));
      break;
    }
    case META_INVERTRECT_ACTION:
      mrDev.InvertRect(R(static_cast<const GDIInAct&>(rAct).maRect));
      break;
    case META_HIGHLIGHTRECT_ACTION:
      mrDev.HighlightRect(R(static_cast<const GDIHighAct&>(rAct).maRect));
      break;
    case META_POLYLINE_ACTION:
      mrDev.DrawPolyLine(mrRef.LogicToPixel(static_cast<const GDIPolLinAct&>(rAct).maPoly));
      break;
    case META_POLYGON_ACTION:
      mrDev.DrawPolygon(mrRef.LogicToPixel(static_cast<const GDIPolygonAct&>(rAct).maPoly));
      break;
    case META_POLYPOLYGON_ACTION:
      mrDev.DrawPolyPolygon(mrRef.LogicToPixel(static_cast<const GDIPolyPolyAct&>(rAct).maPolyPoly));
      break;
    case META_TEXT_ACTION: {
      auto& a = static_cast<const GDITextAct&>(rAct);
      // Only the position is a coordinate. The index and length count characters and pass through
      // unchanged.
      mrDev.DrawText(P(a.maPos), a.maStr, a.mnIndex, a.mnLen);
      break;
    }
    case META_KERNTEXT_ACTION: {
      auto& a = static_cast<const GDIKernTextAct&>(rAct);
      std::vector<short> aKern;
      // The array is read as one entry fewer than the string has characters, so a five-character
      // string has four. A string of one character, or an action without an array, ends up passing
      // a null pointer below. The entries are converted into a local copy because the action is
      // const.
      if (a.mpKern && a.maStr.Len() > 1) {
        aKern.resize(a.maStr.Len() - 1);
        for (size_t i = 0; i < aKern.size(); ++i) aKern[i] = SW(a.mpKern[i]);
      }
      mrDev.DrawKernText(P(a.maPos), a.maStr, a.mnIndex, a.mnLen, aKern.empty() ? nullptr : aKern.data());
      break;
    }
    case META_STRETCHTEXT_ACTION: {
      auto& a = static_cast<const GDIStrechAct&>(rAct);
      mrDev.DrawStretchText(P(a.maPos), W(a.mnWidth), a.maStr, a.mnIndex, a.mnLen);
      break;
    }
    case META_ICON_ACTION: {
      auto& a = static_cast<const GDIIconAct&>(rAct);
      mrDev.DrawIcon(P(a.maPos), a.maIcon);
      break;
    }
    case META_BMP_ACTION: {
      auto& a = static_cast<const GDIBmpAct&>(rAct);
      // This action carries no size, so only its position is converted; the scaled variant below
      // converts its size as well.
      mrDev.DrawBitmap(P(a.maPos), a.maBitmap);
      break;
    }
    case META_BMPSCALE_ACTION: {
      auto& a = static_cast<const GDIBmpScalAct&>(rAct);
      mrDev.DrawBitmap(P(a.maPos), S(a.maSize), a.maBitmap);
      break;
    }
    case META_PEN_ACTION: {
      // Works on a copy, so the recorded pen keeps its logical width and the metafile can still be
      // played elsewhere.
      Pen aPen = static_cast<const GDIPenAct&>(rAct).maPen;
      aPen.ChangeWidth(W(aPen.GetWidth()));
      mrDev.ChangePen(aPen);
      break;
    }
    case META_FONT_ACTION: {
      Font aFont = static_cast<const GDIFontAct&>(rAct).maFont;
      // Width and height both go through the signed size conversion, so a negative value is not
      // made positive as W would do.
      aFont.ChangeSize(S(aFont.GetSize()));
      mrDev.ChangeFont(aFont);
      break;
    }
    case META_CLIPREGION_ACTION: {
      auto& a = static_cast<const GDIClipAct&>(rAct);
      // With the flag off, the region stored in the action is not looked at.
      if (!a.mbClip) {
        mrDev.ChangeClipRegion();
        break;
      }
      switch (a.maRegion.GetType()) {
        case REGION_EMPTY:
          mrDev.ChangeClipRegion();
          break;
        case REGION_RECTANGLE:
          mrDev.ChangeClipRegion(Region(R(a.maRegion.GetBoundRect())));
          break;
        case REGION_POLYGON:
        case REGION_POLYPOLYGON: {
          Region aRgn = a.maRegion.GetType() == REGION_POLYGON
                            ? Region(mrRef.LogicToPixel(a.maRegion.GetPolygon()))
                            : Region(mrRef.LogicToPixel(a.maRegion.GetPolyPolygon()));
          // The intersect rectangle is held apart from the polygon, so a region rebuilt from the
          // polygon alone would lose it. It is converted separately and applied again.
          if (a.maRegion.HasIntersectRect()) aRgn.Intersect(R(a.maRegion.GetIntersectRect()));
          mrDev.ChangeClipRegion(aRgn);
          break;
        }
        default:
          break;
      }
      break;
    }
    case META_MOVECLIPREGION_ACTION: {
      auto& a = static_cast<const GDIMoveClipAct&>(rAct);
      // The moves are distances with a direction: left and right use the horizontal scale, up and
      // down the vertical one.
      mrDev.MoveClipRegion(SW(a.mnHorzMove), SH(a.mnVertMove));
      break;
    }
    case META_INTERSECTCLIPRECT_ACTION:
      mrDev.IntersectClipRegion(R(static_cast<const GDIInClipAct&>(rAct).maRect));
      break;
    default:
      // Actions without a case above run as recorded, with no conversion by this class. The cast
      // is needed because Execute is not const while the metafile is passed as const.
      const_cast<MetaAction&>(rAct).Execute(static_cast<OutputDevice*>(&mrDev));
      break;
  }
}

}  // namespace

// The caller owns the returned handle. The source metafile is only read, so after a 0 its actions
// are still there, which ConvertToSysMetaFile relies on.
ULONG RenderSysMetaFile(const GDIMetaFile& rMtf) {
  DEVOPENSTRUC aData{};
  aData.pszDriverName = const_cast<PSZ>("DISPLAY");
  // OD_METAFILE makes a device context that records the drawing instead of showing it.
  HDC hDC = DevOpenDC(0, OD_METAFILE, "*", 8, reinterpret_cast<PDEVOPENDATA>(&aData), 0);
  if (!hDC) return 0;
  // The reference: a device of the screen's resolution under the preferred map mode, its
  // origin at (0, 0).
  VirtualDevice aRef;
  MapMode aMap = rMtf.GetPrefMapMode();
  aMap.ChangeOrigin(Point());
  aRef.ChangeMapMode(aMap);
  Size aPage = aRef.LogicToPixel(rMtf.GetPrefSize());
  // The page size must not be negative, though the preferred size may be: -200 by 100 pixels gives
  // a page of 200 by 100.
  SIZEL aSize{aPage.Width() < 0 ? -aPage.Width() : aPage.Width(),
              aPage.Height() < 0 ? -aPage.Height() : aPage.Height()};
  // PU_PELS makes page units pixels, matching the coordinates the converter produces. GPIA_ASSOC
  // ties the space to the device context on creation, so the context has to be opened first.
  HPS hPS = GpiCreatePS(0, hDC, &aSize, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
  if (!hPS) {
    DevCloseDC(hDC);
    return 0;
  }
  // Switches the space to RGB mode, so colour values are taken as RGB and not as indices into a
  // colour table.
  GpiCreateLogColorTable(hPS, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  ULONG hMtf = 0;
  {
    VirtualDevice aDev(aRef);
    // The device draws on the space made above and does not own it. The size is set by hand to
    // match the page.
    DeviceAccess::SetFixedPS(aDev, hPS);
    DeviceAccess::SetOutputSizePixel(aDev, short(aSize.cx), short(aSize.cy));
    DeviceAccess::NativeSaveMode(aDev) = TRUE;
    Converter aConv(aRef, aDev);
    for (ULONG i = 0; i < rMtf.GetActionCount(); ++i)
      if (const MetaAction* pAct = rMtf.GetAction(i)) aConv.Run(*pAct);
    // The device is destroyed at the end of this block, after the presentation space is gone, so
    // it has to let go of the space first.
    DeviceAccess::SetFixedPS(aDev, 0);
    DeviceAccess::NativeSaveMode(aDev) = FALSE;
    GpiAssociate(hPS, 0);
    GpiDestroyPS(hPS);
    // For a metafile device context, closing returns the handle of the recorded metafile. The
    // space is released beforehand, as it must not be tied to a context that is being closed.
    hMtf = DevCloseDC(hDC);
  }
  return hMtf;
}

}  // namespace internal
