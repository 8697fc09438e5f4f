// Metafiles: drawing recorded as a list of actions and played back on any device.
//
//   1. Actions       the 31 action kinds, each storing the arguments of one device call
//   2. GDIMetaFile   recording from a device, playing 1:1 or into a rectangle, PM metafiles
//
// A GDIMetaFile records a device from Record to Stop: every drawing, attribute and clip call
// of the device is first handed to it as an action. Several metafiles may record one device;
// they form its recording chain, newest first, and share each action (its count says how
// many hold it). Playing executes the actions on a device; Play with a point and a size moves
// and scales the picture from its preferred size and map mode into that rectangle.
#pragma once
#include <tools/mtf.h>

#include <qx/frame.h>
#include <qx/graphics.h>

// ==== 1. Actions ====

// Kind numbers.
#define META_PIXEL_ACTION 1
#define META_POINT_ACTION 2
#define META_LINE_ACTION 3
#define META_RECT_ACTION 4
#define META_ELLIPSE_ACTION 5
#define META_ARC_ACTION 6
#define META_PIE_ACTION 7
#define META_INVERTRECT_ACTION 8
#define META_HIGHLIGHTRECT_ACTION 9
#define META_POLYLINE_ACTION 10
#define META_POLYGON_ACTION 11
#define META_POLYPOLYGON_ACTION 12
#define META_TEXT_ACTION 13
#define META_KERNTEXT_ACTION 14
#define META_STRETCHTEXT_ACTION 15
#define META_ICON_ACTION 16
#define META_BMP_ACTION 17
#define META_BMPSCALE_ACTION 18
#define META_PEN_ACTION 19
#define META_FONT_ACTION 20
#define META_BKBRUSH_ACTION 21
#define META_FILLBRUSH_ACTION 22
#define META_MAPMODE_ACTION 23
#define META_CLIPREGION_ACTION 24
#define META_RASTEROP_ACTION 25
#define META_PUSH_ACTION 26
#define META_POP_ACTION 27
#define META_MOVECLIPREGION_ACTION 28
#define META_INTERSECTCLIPRECT_ACTION 29
#define META_MTF_ACTION 30
#define META_SETORIGIN_ACTION 31

// Every action is made with a count of 1 and ends through Delete (MetaAction). Its values
// are public for reading; Execute treats the device as an OutputDevice and calls the
// operation that recorded it with them.

namespace internal {
// Storage shared by the kinds that keep the same values.
template <USHORT K>
class RectAction : public MetaAction {
 public:
  RectAction() : MetaAction(K) {}
  explicit RectAction(const Rectangle& rRect) : MetaAction(K), maRect(rRect) {}
  Rectangle maRect;
};
template <USHORT K>
class ArcAction : public MetaAction {
 public:
  ArcAction() : MetaAction(K) {}
  ArcAction(const Rectangle& rRect, const Point& rStart, const Point& rEnd)
      : MetaAction(K), maRect(rRect), maStart(rStart), maEnd(rEnd) {}
  Rectangle maRect;
  Point maStart;
  Point maEnd;
};
template <USHORT K>
class PolyAction : public MetaAction {
 public:
  PolyAction() : MetaAction(K) {}
  explicit PolyAction(const Polygon& rPoly) : MetaAction(K), maPoly(rPoly) {}
  Polygon maPoly;
};
template <USHORT K>
class BrushAction : public MetaAction {
 public:
  BrushAction() : MetaAction(K) {}
  explicit BrushAction(const Brush& rBrush) : MetaAction(K), maBrush(rBrush) {}
  Brush maBrush;
};
template <USHORT K>
class EmptyAction : public MetaAction {
 public:
  EmptyAction() : MetaAction(K) {}
};
// A text range: the string shared, the index and length as recorded.
template <USHORT K>
class TextAction : public MetaAction {
 public:
  TextAction() : MetaAction(K) {}
  TextAction(const Point& rPos, const String& rStr, USHORT nIndex, USHORT nLen)
      : MetaAction(K), maPos(rPos), maStr(rStr), mnIndex(nIndex), mnLen(nLen) {}
  Point maPos;
  String maStr;
  USHORT mnIndex = 0;
  USHORT mnLen = 0;
};
}  // namespace internal

#define QX_META_EXECUTE \
 public:                \
  void Execute(void* pDevice) override

// The recorded call of `DrawPixel`.
class GDIPixAct : public MetaAction {
 public:
  GDIPixAct() : MetaAction(META_PIXEL_ACTION) {}
  GDIPixAct(const Point& rPoint, const Color& rColor)
      : MetaAction(META_PIXEL_ACTION), maPoint(rPoint), maColor(rColor) {}
  Point maPoint;
  Color maColor;
  QX_META_EXECUTE;
};

// The recorded call of `DrawPoint`.
class GDIPtAct : public MetaAction {
 public:
  GDIPtAct() : MetaAction(META_POINT_ACTION) {}
  explicit GDIPtAct(const Point& rPoint) : MetaAction(META_POINT_ACTION), maPoint(rPoint) {}
  Point maPoint;
  QX_META_EXECUTE;
};

// The recorded call of `DrawLine`.
class GDILineAct : public MetaAction {
 public:
  GDILineAct() : MetaAction(META_LINE_ACTION) {}
  GDILineAct(const Point& rStart, const Point& rEnd)
      : MetaAction(META_LINE_ACTION), maStart(rStart), maEnd(rEnd) {}
  Point maStart;
  Point maEnd;
  QX_META_EXECUTE;
};

// The recorded call of `DrawRect`.
class GDIRectAct : public MetaAction {
 public:
  GDIRectAct() : MetaAction(META_RECT_ACTION) {}
  GDIRectAct(const Rectangle& rRect, USHORT nHorzRound, USHORT nVertRound)
      : MetaAction(META_RECT_ACTION), maRect(rRect), mnHorzRound(nHorzRound),
        mnVertRound(nVertRound) {}
  Rectangle maRect;
  USHORT mnHorzRound = 0;
  USHORT mnVertRound = 0;
  QX_META_EXECUTE;
};

// The recorded call of `DrawEllipse`.
class GDIElipAct : public internal::RectAction<META_ELLIPSE_ACTION> {
  using RectAction::RectAction;
  QX_META_EXECUTE;
};
// The recorded call of `DrawArc`.
class GDIArcAct : public internal::ArcAction<META_ARC_ACTION> {
  using ArcAction::ArcAction;
  QX_META_EXECUTE;
};
// The recorded call of `DrawPie`.
class GDIPieAct : public internal::ArcAction<META_PIE_ACTION> {
  using ArcAction::ArcAction;
  QX_META_EXECUTE;
};
// The recorded call of `InvertRect`.
class GDIInAct : public internal::RectAction<META_INVERTRECT_ACTION> {
  using RectAction::RectAction;
  QX_META_EXECUTE;
};
// The recorded call of `HighlightRect`.
class GDIHighAct : public internal::RectAction<META_HIGHLIGHTRECT_ACTION> {
  using RectAction::RectAction;
  QX_META_EXECUTE;
};
// The recorded call of `DrawPolyLine`.
class GDIPolLinAct : public internal::PolyAction<META_POLYLINE_ACTION> {
  using PolyAction::PolyAction;
  QX_META_EXECUTE;
};
// The recorded call of `DrawPolygon`.
class GDIPolygonAct : public internal::PolyAction<META_POLYGON_ACTION> {
  using PolyAction::PolyAction;
  QX_META_EXECUTE;
};

// The recorded call of `DrawPolyPolygon`.
class GDIPolyPolyAct : public MetaAction {
 public:
  GDIPolyPolyAct() : MetaAction(META_POLYPOLYGON_ACTION) {}
  explicit GDIPolyPolyAct(const PolyPolygon& rPolyPoly)
      : MetaAction(META_POLYPOLYGON_ACTION), maPolyPoly(rPolyPoly) {}
  PolyPolygon maPolyPoly;
  QX_META_EXECUTE;
};

// The recorded call of `DrawText`.
class GDITextAct : public internal::TextAction<META_TEXT_ACTION> {
  using TextAction::TextAction;
  QX_META_EXECUTE;
};

// The kerning positions are copied (nLen - 1 of them) only for more than one character and
// when an array is given; otherwise the action has none.
class GDIKernTextAct : public internal::TextAction<META_KERNTEXT_ACTION> {
 public:
  GDIKernTextAct() = default;
  GDIKernTextAct(const Point& rPos, const String& rStr, USHORT nIndex, USHORT nLen,
                 const short* pKern);
  short* mpKern = nullptr;
  QX_META_EXECUTE;

 protected:
  ~GDIKernTextAct() override;
};

// The recorded call of `DrawStretchText`.
class GDIStrechAct : public internal::TextAction<META_STRETCHTEXT_ACTION> {
 public:
  GDIStrechAct() = default;
  GDIStrechAct(const Point& rPos, const String& rStr, USHORT nIndex, USHORT nLen, USHORT nWidth)
      : TextAction(rPos, rStr, nIndex, nLen), mnWidth(nWidth) {}
  USHORT mnWidth = 0;
  QX_META_EXECUTE;
};

// The recorded call of `DrawIcon`.
class GDIIconAct : public MetaAction {
 public:
  GDIIconAct() : MetaAction(META_ICON_ACTION) {}
  GDIIconAct(const Point& rPos, const Icon& rIcon)
      : MetaAction(META_ICON_ACTION), maPos(rPos), maIcon(rIcon) {}
  Point maPos;
  Icon maIcon;
  QX_META_EXECUTE;
};

// The recorded call of `DrawBitmap`.
class GDIBmpAct : public MetaAction {
 public:
  GDIBmpAct() : MetaAction(META_BMP_ACTION) {}
  GDIBmpAct(const Point& rPos, const Bitmap& rBitmap)
      : MetaAction(META_BMP_ACTION), maPos(rPos), maBitmap(rBitmap) {}
  Point maPos;
  Bitmap maBitmap;
  QX_META_EXECUTE;
};

// The recorded call of `DrawBitmap` into a size.
class GDIBmpScalAct : public MetaAction {
 public:
  GDIBmpScalAct() : MetaAction(META_BMPSCALE_ACTION) {}
  GDIBmpScalAct(const Point& rPos, const Size& rSize, const Bitmap& rBitmap)
      : MetaAction(META_BMPSCALE_ACTION), maPos(rPos), maSize(rSize), maBitmap(rBitmap) {}
  Point maPos;
  Size maSize;
  Bitmap maBitmap;
  QX_META_EXECUTE;
};

// The recorded call of `ChangePen`.
class GDIPenAct : public MetaAction {
 public:
  GDIPenAct() : MetaAction(META_PEN_ACTION) {}
  explicit GDIPenAct(const Pen& rPen) : MetaAction(META_PEN_ACTION), maPen(rPen) {}
  Pen maPen;
  QX_META_EXECUTE;
};

// The recorded call of `ChangeFont`.
class GDIFontAct : public MetaAction {
 public:
  GDIFontAct() : MetaAction(META_FONT_ACTION) {}
  explicit GDIFontAct(const Font& rFont) : MetaAction(META_FONT_ACTION), maFont(rFont) {}
  Font maFont;
  QX_META_EXECUTE;
};

// The recorded call of `ChangeBackgroundBrush`.
class GDIBkBrushAct : public internal::BrushAction<META_BKBRUSH_ACTION> {
  using BrushAction::BrushAction;
  QX_META_EXECUTE;
};
// The recorded call of `ChangeFillInBrush`.
class GDIFillBrushAct : public internal::BrushAction<META_FILLBRUSH_ACTION> {
  using BrushAction::BrushAction;
  QX_META_EXECUTE;
};

// The recorded call of `ChangeMapMode`.
class GDIMapAct : public MetaAction {
 public:
  GDIMapAct() : MetaAction(META_MAPMODE_ACTION) {}
  explicit GDIMapAct(const MapMode& rMapMode)
      : MetaAction(META_MAPMODE_ACTION), maMapMode(rMapMode) {}
  MapMode maMapMode;
  QX_META_EXECUTE;
};

// With a region the flag is set and the region clips; built by default, clipping goes off.
class GDIClipAct : public MetaAction {
 public:
  GDIClipAct() : MetaAction(META_CLIPREGION_ACTION) {}
  explicit GDIClipAct(const Region& rRegion)
      : MetaAction(META_CLIPREGION_ACTION), maRegion(rRegion), mbClip(TRUE) {}
  Region maRegion;
  BOOL mbClip = FALSE;
  QX_META_EXECUTE;
};

// The recorded call of `ChangeRasterOp`.
class GDIRasterAct : public MetaAction {
 public:
  GDIRasterAct() : MetaAction(META_RASTEROP_ACTION) {}
  explicit GDIRasterAct(RasterOp eRop) : MetaAction(META_RASTEROP_ACTION), meRop(eRop) {}
  RasterOp meRop = ROP_OVERPAINT;
  QX_META_EXECUTE;
};

// The recorded call of `Push`.
class GDIPushAct : public internal::EmptyAction<META_PUSH_ACTION> {
  QX_META_EXECUTE;
};
// The recorded call of `Pop`.
class GDIPopAct : public internal::EmptyAction<META_POP_ACTION> {
  QX_META_EXECUTE;
};

// The recorded call of `MoveClipRegion`.
class GDIMoveClipAct : public MetaAction {
 public:
  GDIMoveClipAct() : MetaAction(META_MOVECLIPREGION_ACTION) {}
  GDIMoveClipAct(short nHorzMove, short nVertMove)
      : MetaAction(META_MOVECLIPREGION_ACTION), mnHorzMove(nHorzMove), mnVertMove(nVertMove) {}
  short mnHorzMove = 0;
  short mnVertMove = 0;
  QX_META_EXECUTE;
};

// The recorded call of `IntersectClipRegion`.
class GDIInClipAct : public internal::RectAction<META_INTERSECTCLIPRECT_ACTION> {
  using RectAction::RectAction;
  QX_META_EXECUTE;
};

// Holds a copy of a metafile of its own and plays it into (point, size), or 1:1 when a part
// of the size is 0; without a metafile it does nothing.
class GDIMTFAction : public MetaAction {
 public:
  GDIMTFAction() : MetaAction(META_MTF_ACTION) {}
  GDIMTFAction(const GDIMetaFile* pMtf, const Point& rPos, const Size& rSize);
  GDIMetaFile* mpMtf = nullptr;
  Point maPos;
  Size maSize;
  QX_META_EXECUTE;

 protected:
  ~GDIMTFAction() override;
};

// Places the device's page viewport with its top left at the point (device pixels); the
// default-built action puts it back at the top left.
class GDISetOriginAction : public MetaAction {
 public:
  GDISetOriginAction() : MetaAction(META_SETORIGIN_ACTION) {}
  explicit GDISetOriginAction(const Point& rPoint)
      : MetaAction(META_SETORIGIN_ACTION), maPoint(rPoint) {}
  Point maPoint;
  QX_META_EXECUTE;
};

#undef QX_META_EXECUTE

// ==== 2. GDIMetaFile ====

// The PM metafile a GDIMetaFile carries, shared by its copies.
struct ImplSysMetaFile {
  USHORT mnRefCount;
  ULONG mhMetaFile;
};

// Virtual operations in slot order: Linker, Hook (the base's), destructor.
class GDIMetaFile : public MetaFile {
  friend class Sysdepen;

 public:
  // Links the metafile at the front of the device's recording chain, or takes it out.
  void Linker(void* pDevice, BOOL bLink) override;
  // Stops a recording and releases the PM metafile.
  ~GDIMetaFile() override;

  // Preferred size 1 x 1, the identity map mode, an empty palette.
  GDIMetaFile();
  // Shares the actions and the PM metafile; unlinked, with an empty palette.
  GDIMetaFile(const GDIMetaFile& r);
  // Shares the source's actions and PM metafile; a recording target first stops, and the
  // target keeps its own palette.
  GDIMetaFile& operator=(const GDIMetaFile& r);

  // Drops the PM metafile and the actions.
  void Clear();
  // Gives the action to this metafile and to every one after it in its chain.
  void AddGDIAction(MetaAction* pAction);

  Size ChangePrefSize(const Size& rSize);
  MapMode ChangePrefMapMode(const MapMode& rMapMode);
  Palette ChangePrefPalette(const Palette& rPalette);
  const Size& GetPrefSize() const { return maPrefSize; }
  const MapMode& GetPrefMapMode() const { return maPrefMapMode; }
  const Palette& GetPrefPalette() const { return maPrefPalette; }

  // Plays from the current position (WindStart replays from the beginning).
  using MetaFile::Play;
  void Play(OutputDevice* pDev, ULONG nCount = METAFILE_END);
  // Plays into the rectangle at rPos of rSize (the device's logical units): the preferred
  // size under the preferred map mode is scaled to rSize.
  void Play(OutputDevice* pDev, const Point& rPos, const Size& rSize, ULONG nCount = METAFILE_END);

  // Records the device's current attributes and clip; FALSE when not recording.
  BOOL SaveStatus();

  GDIMetaFile* GetNext() const { return mpNext; }
  GDIMetaFile* GetPrev() const { return mpPrev; }

 private:
  void ImplReleaseSys();
  void ImplShareSys(ImplSysMetaFile* pSys);

  GDIMetaFile* mpNext = nullptr;
  GDIMetaFile* mpPrev = nullptr;
  Size maPrefSize{1, 1};
  MapMode maPrefMapMode;
  Palette maPrefPalette{0};
  ImplSysMetaFile* mpSysMtf = nullptr;
};
