// Graphics output: drawing attributes, coordinate conversion, shapes and the output device.
//
//   1. Color           ColorName, the named colours and RGB colours
//   2. Pen, Brush      PenStyle, BrushStyle; shared records with copy on write
//   3. Palette         colour entries with animate flags
//   4. MapMode         MapUnit, origin and scales of the logical coordinates
//   5. Shapes          Polygon, PolyPolygon, Region
//   6. Fonts           Font, FontMetric (the device's font queries and text are in 7)
//   7. OutputDevice    RasterOp, device state, attributes, shapes, clipping, conversions, text
//   8. Bitmaps         Bitmap, Icon, VirtualDevice; the device-independent bitmap records
//
// Value classes (Pen, Brush, Palette, MapMode, Polygon, PolyPolygon, Region) hold one pointer
// to a reference-counted record: copying shares it, a change first makes it private. Pen,
// Brush and MapMode have a static default record that default construction shares without
// counting, so default objects allocate nothing.
//
// Coordinates are logical under the device's MapMode, origin top left, y downwards; the
// device converts them to pixels and flips them into the platform's bottom-up rows.
#pragma once
#include <pm/pm.h>
#include <qx/resource.h>
#include <tools/contnr.h>
#include <tools/fract.h>
#include <tools/gen.h>
#include <tools/intl.h>

class GDIMetaFile;
class OutputDevice;
class Bitmap;
class Icon;
namespace internal {
struct DeviceAccess;
struct MetaRecord;
}

// ==== 1. Color ====

enum ColorName : BYTE {
  COL_BLACK = 0,
  COL_BLUE,
  COL_GREEN,
  COL_CYAN,
  COL_RED,
  COL_MAGENTA,
  COL_BROWN,
  COL_GRAY,
  COL_LIGHTGRAY,
  COL_LIGHTBLUE,
  COL_LIGHTGREEN,
  COL_LIGHTCYAN,
  COL_LIGHTRED,
  COL_LIGHTMAGENTA,
  COL_YELLOW,
  COL_WHITE,
  COL_MENU1,
  COL_MENUTEXT1,
  COL_MENU2,
  COL_MENUTEXT2,
  COL_WINDOWTEXT,
  COL_WINDOW,
  COL_HIGHLIGHT,
  COL_HIGHLIGHTTEXT,
  COL_BUTTONTEXT,
  COL_BUTTONFACE,
  COL_BUTTONLIGHT,
  COL_BUTTONDARK,
  COL_SCROLLBAR,
  COL_RGB
};

// A named colour resolves through the colour table at every read, so it follows changes of
// the system colours; an RGB colour keeps its own components (16 bits each).
class Color : public Resource {
 public:
  Color() = default;
  Color(ColorName eName) : meName(eName) {}
  Color(USHORT nRed, USHORT nGreen, USHORT nBlue)
      : meName(COL_RGB), mnRed(nRed), mnGreen(nGreen), mnBlue(nBlue) {}
  explicit Color(const ResId& rResId);

  USHORT GetRed() const;
  USHORT GetGreen() const;
  USHORT GetBlue() const;
  USHORT ChangeRed(USHORT nRed);
  USHORT ChangeGreen(USHORT nGreen);
  USHORT ChangeBlue(USHORT nBlue);
  ColorName ChangeColorName(ColorName eName);
  ColorName GetColorName() const { return meName; }

  BOOL operator==(const Color& r) const;
  BOOL operator!=(const Color& r) const { return !(*this == r); }

 private:
  void MakeRGB();

  ColorName meName = COL_BLACK;
  USHORT mnRed = 0;
  USHORT mnGreen = 0;
  USHORT mnBlue = 0;
};

// ==== 2. Pen, Brush ====

enum PenStyle : BYTE { PEN_NULL = 0, PEN_SOLID, PEN_DOT, PEN_DASH, PEN_DASHDOT };

struct ImplPen;

// A pen: colour, width and style of lines and outlines (a shared record, copied on write).
class Pen : public Resource {
 public:
  Pen();
  Pen(const Pen& r);
  explicit Pen(PenStyle eStyle);
  Pen(const Color& rColor, USHORT nWidth = 0, PenStyle eStyle = PEN_SOLID);
  explicit Pen(const ResId& rResId);
  ~Pen();
  Pen& operator=(const Pen& r);

  Color ChangeColor(const Color& rColor);
  USHORT ChangeWidth(USHORT nWidth);
  PenStyle ChangeStyle(PenStyle eStyle);
  const Color& GetColor() const;
  USHORT GetWidth() const;
  PenStyle GetStyle() const;

  BOOL operator==(const Pen& r) const;
  BOOL operator!=(const Pen& r) const { return !(*this == r); }

 private:
  void MakeUnique();
  ImplPen* mpImpl;
};

enum BrushStyle : BYTE {
  BRUSH_NULL = 0,
  BRUSH_SOLID,
  BRUSH_HATCH1,
  BRUSH_HATCH2,
  BRUSH_HATCH3,
  BRUSH_HATCH4,
  BRUSH_HATCH5,
  BRUSH_HATCH6,
  BRUSH_SHADE1,
  BRUSH_SHADE2,
  BRUSH_SHADE3,
  BRUSH_BITMAP
};

struct ImplBrush;

// A BRUSH_BITMAP brush fills with its bitmap as the pattern.
class Brush : public Resource {
 public:
  Brush();
  Brush(const Brush& r);
  explicit Brush(BrushStyle eStyle);
  // A pattern in one colour over what is there: transparent.
  Brush(const Color& rColor, BrushStyle eStyle);
  Brush(const Color& rColor, const Color& rFillColor, BrushStyle eStyle);
  explicit Brush(const Bitmap& rBitmap);
  explicit Brush(const ResId& rResId);
  ~Brush();
  Brush& operator=(const Brush& r);

  Color ChangeColor(const Color& rColor);
  Color ChangeFillColor(const Color& rColor);
  BrushStyle ChangeStyle(BrushStyle eStyle);
  Bitmap ChangeBitmap(const Bitmap& rBitmap);
  BOOL ChangeTransparent(BOOL bTransparent);
  BOOL IsTransparent() const;
  BOOL IsHatched() const;
  const Color& GetColor() const;
  const Color& GetFillColor() const;
  BrushStyle GetStyle() const;
  const Bitmap& GetBitmap() const;

  BOOL operator==(const Brush& r) const;
  BOOL operator!=(const Brush& r) const { return !(*this == r); }

 private:
  void MakeUnique();
  ImplBrush* mpImpl;
};

// ==== 3. Palette ====

struct ImplPalette;

// A logical palette of colours, which may be animated.
class Palette {
 public:
  explicit Palette(USHORT nCount);
  Palette(USHORT nCount, const Color* pColors, BOOL bAnimate);
  Palette(const Palette& r);
  ~Palette();
  Palette& operator=(const Palette& r);

  USHORT GetEntryCount() const;
  USHORT ChangeEntryCount(USHORT nCount);
  Color GetColor(USHORT nIndex) const;
  Color ChangeColor(USHORT nIndex, const Color& rColor);
  BOOL IsAnimate(USHORT nIndex) const;
  BOOL ChangeAnimate(USHORT nIndex, BOOL bAnimate);
  void SetAnimate(BOOL bAnimate);
  Color operator[](USHORT nIndex) const { return GetColor(nIndex); }
  // The entry's colour, in a private record; the index must be below the count.
  Color& operator[](USHORT nIndex);

  BOOL operator==(const Palette& r) const { return mpImpl == r.mpImpl; }
  BOOL operator!=(const Palette& r) const { return mpImpl != r.mpImpl; }

  // A platform palette of the entries; the caller owns it.
  HPAL GethPalette(HAB hab) const;

 private:
  void MakeUnique();
  ImplPalette* mpImpl;
};

// ==== 4. MapMode ====

enum MapUnit : BYTE {
  MAP_100TH_MM = 0,
  MAP_10TH_MM,
  MAP_MM,
  MAP_CM,
  MAP_1000TH_INCH,
  MAP_100TH_INCH,
  MAP_10TH_INCH,
  MAP_INCH,
  MAP_POINT,
  MAP_TWIP,
  MAP_PIXEL,
  MAP_SYSFONT,
  MAP_APPFONT
};

struct ImplMapMode;

// A map mode: the unit, origin and scale under which a device converts logical coordinates into
// pels.
class MapMode : public Resource {
 public:
  MapMode();
  MapMode(const MapMode& r);
  explicit MapMode(MapUnit eUnit);
  MapMode(MapUnit eUnit, const Point& rOrigin, const Fraction& rScaleX, const Fraction& rScaleY);
  explicit MapMode(const ResId& rResId);
  ~MapMode();
  MapMode& operator=(const MapMode& r);

  MapUnit ChangeMapUnit(MapUnit eUnit);
  Point ChangeOrigin(const Point& rOrigin);
  Fraction ChangeScaleX(const Fraction& rScale);
  Fraction ChangeScaleY(const Fraction& rScale);
  MapUnit GetMapUnit() const;
  const Point& GetOrigin() const;
  const Fraction& GetScaleX() const;
  const Fraction& GetScaleY() const;

  BOOL operator==(const MapMode& r) const;
  BOOL operator!=(const MapMode& r) const { return !(*this == r); }
  // Equal to the default map mode: a device under it converts nothing.
  BOOL IsIdentity() const;

 private:
  void MakeUnique();
  ImplMapMode* mpImpl;
};

// ==== 5. Shapes ====

struct ImplPolygon;

// A list of points: a polyline, or a polygon closed from the last point to the first.
class Polygon {
 public:
  explicit Polygon(USHORT nCount = 0);
  Polygon(USHORT nCount, const Point* pPoints);
  Polygon(const Polygon& r);
  // Corners clockwise from the top left, closed by repeating the first.
  explicit Polygon(const Rectangle& rRect);
  ~Polygon();
  Polygon& operator=(const Polygon& r);

  Point ChangePoint(const Point& rPoint, USHORT nIndex);
  Point GetPoint(USHORT nIndex) const;
  USHORT ChangeSize(USHORT nCount);
  USHORT GetSize() const;
  void Clear();
  Point operator[](USHORT nIndex) const { return GetPoint(nIndex); }
  // A reference into the private record; valid until the polygon changes size.
  Point& operator[](USHORT nIndex);

  BOOL operator==(const Polygon& r) const;
  BOOL operator!=(const Polygon& r) const { return !(*this == r); }

  // The points in order, for reading only (null without points).
  const Point* ImplGetConstPointAry() const;

 private:
  void MakeUnique();
  ImplPolygon* mpImpl;
};

struct ImplPolyPolygon;

// A list of polygons drawn and filled as one shape.
class PolyPolygon {
 public:
  explicit PolyPolygon(USHORT nInitSize = 16, USHORT nResize = 16);
  explicit PolyPolygon(const Polygon& rPoly);
  PolyPolygon(USHORT nCount, const USHORT* pSizes, const Point* pPoints);
  PolyPolygon(const PolyPolygon& r);
  ~PolyPolygon();
  PolyPolygon& operator=(const PolyPolygon& r);

  void Insert(const Polygon& rPoly, USHORT nPos = 0xFFFF);
  Polygon Remove(USHORT nPos);
  Polygon Replace(const Polygon& rPoly, USHORT nPos);
  Polygon GetObject(USHORT nPos) const;
  USHORT Count() const;
  void Clear();

  BOOL operator==(const PolyPolygon& r) const;
  BOOL operator!=(const PolyPolygon& r) const { return !(*this == r); }

 private:
  void MakeUnique();
  ImplPolyPolygon* mpImpl;
};

enum RegionType : BYTE { REGION_EMPTY = 0, REGION_RECTANGLE, REGION_POLYGON, REGION_POLYPOLYGON };

struct ImplRegion;

// A shape in logical coordinates; a device turns it into a platform region only when it
// realises its clipping. Polygon shapes carry a band rectangle that Intersect narrows.
class Region {
 public:
  Region() : mpImpl(nullptr) {}
  explicit Region(const Rectangle& rRect);
  explicit Region(const Polygon& rPoly);
  explicit Region(const PolyPolygon& rPolyPoly);
  Region(const Region& r);
  ~Region();
  Region& operator=(const Region& r);

  BOOL IsEmpty() const { return mpImpl == nullptr; }
  RegionType GetType() const;
  Rectangle GetBoundRect() const;
  void Intersect(const Rectangle& rRect);
  void Move(short nDX, short nDY);

  // The shape of each kind (an empty value for the others).
  Rectangle GetRect() const;
  Polygon GetPolygon() const;
  PolyPolygon GetPolyPolygon() const;
  // The band rectangle of a polygon region and whether it is set.
  BOOL HasIntersectRect() const;
  Rectangle GetIntersectRect() const;

  BOOL operator==(const Region& r) const;
  BOOL operator!=(const Region& r) const { return !(*this == r); }

 private:
  void MakeUnique();
  ImplRegion* mpImpl;
};

// ==== 6. Fonts ====

enum FontFamily : BYTE {
  FAMILY_DONTKNOW = 0,
  FAMILY_SYMBOL,
  FAMILY_TYPEWRITER,
  FAMILY_SERIF,
  FAMILY_SCRIPT,
  FAMILY_SANSSERIF,
  FAMILY_SYSTEM
};
enum FontPitch : BYTE { PITCH_DONTKNOW = 0, PITCH_FIXED, PITCH_VARIABLE };
enum FontWeight : BYTE { WEIGHT_DONTKNOW = 0, WEIGHT_LIGHT, WEIGHT_NORMAL, WEIGHT_BOLD };
// Which point of the text the drawing position names.
enum FontAlign : BYTE { ALIGN_TOP = 0, ALIGN_BASELINE, ALIGN_BOTTOM };
enum FontUnderline : BYTE { UNDERLINE_NONE = 0, UNDERLINE_SINGLE };
enum FontStrikeout : BYTE { STRIKEOUT_NONE = 0, STRIKEOUT_SINGLE };

struct ImplFont;

// A requested font: name, size in logical units (0: any), family, pitch, character set,
// weight, style flags and the text colours. Default objects share a static record.
class Font : public Resource {
 public:
  Font();
  Font(const Font& r);
  Font(const String& rName, const Size& rSize);
  Font(FontFamily eFamily, const Size& rSize);
  explicit Font(const ResId& rResId);
  ~Font();
  Font& operator=(const Font& r);

  Color ChangeColor(const Color& rColor);
  Color ChangeFillColor(const Color& rColor);
  FontFamily ChangeFamily(FontFamily eFamily);
  String ChangeName(const String& rName);
  Size ChangeSize(const Size& rSize);
  CharSet ChangeCharSet(CharSet eCharSet);
  FontPitch ChangePitch(FontPitch ePitch);
  FontAlign ChangeAlign(FontAlign eAlign);
  short ChangeLineOrientation(short nOrientation);
  short ChangeCharOrientation(short nOrientation);
  FontWeight ChangeWeight(FontWeight eWeight);
  FontUnderline ChangeUnderline(FontUnderline eUnderline);
  FontStrikeout ChangeStrikeout(FontStrikeout eStrikeout);
  BOOL ChangeItalic(BOOL bItalic);
  BOOL ChangeOutline(BOOL bOutline);
  BOOL ChangeShadow(BOOL bShadow);
  BOOL ChangeTransparent(BOOL bTransparent);

  const Color& GetColor() const;
  const Color& GetFillColor() const;
  const String& GetName() const;
  const Size& GetSize() const;
  short GetLineOrientation() const;
  short GetCharOrientation() const;
  CharSet GetCharSet() const;
  FontFamily GetFamily() const;
  FontPitch GetPitch() const;
  FontAlign GetAlign() const;
  FontWeight GetWeight() const;
  FontUnderline GetUnderline() const;
  FontStrikeout GetStrikeout() const;
  BOOL IsItalic() const;
  BOOL IsOutline() const;
  BOOL IsShadow() const;
  BOOL IsTransparent() const;

  BOOL operator==(const Font& r) const;
  BOOL operator!=(const Font& r) const { return !(*this == r); }

 private:
  void MakeUnique();
  ImplFont* mpImpl;
};

struct ImplFontMetric;

// The font a device actually uses for a request, with its vertical metrics.
class FontMetric {
  friend class OutputDevice;

 public:
  FontMetric();
  FontMetric(const FontMetric& r);
  ~FontMetric();
  FontMetric& operator=(const FontMetric& r);

  const Font& GetFont() const;
  BYTE GetType() const;  // 1 bitmap font, 3 scalable font
  BOOL IsDeviceFont() const;
  short GetAscent() const;
  short GetDescent() const;
  short GetLeading() const;
  short GetItalicBoxHeight() const;
  char GetFirstChar() const;
  char GetLastChar() const;
  BOOL ExistChar(char c) const;

  BOOL operator==(const FontMetric& r) const;
  BOOL operator!=(const FontMetric& r) const { return !(*this == r); }

 private:
  ImplFontMetric* mpImpl;
};

namespace internal {
struct FontInstance;
struct DevFontLists;
}
struct QXFontTable;

// ==== 7. OutputDevice ====

enum RasterOp : BYTE { ROP_OVERPAINT = 0, ROP_INVERT, ROP_AND, ROP_OR, ROP_XOR, ROP_NOTXOR };

// Device kinds, set by the derived class.
#define OUTDEV_NONE 0
#define OUTDEV_WINDOW 1
#define OUTDEV_PRINTER 2
#define OUTDEV_VIRDEV 3

struct ImplMapRes {
  short mnOrgX = 0;
  short mnOrgY = 0;
  int32_t mnNumX = 1;
  int32_t mnNumY = 1;
  int32_t mnDenX = 1;
  int32_t mnDenY = 1;
  short mnL2PBoundX = 0;
  short mnL2PBoundY = 0;
  short mnP2LBoundX = 0;
  short mnP2LBoundY = 0;
};

struct ImplAttrRecord;

// Base of what is drawn on (windows, virtual devices, printers): drawing in logical coordinates
// under a map mode with the device's pen, brush and font.
class OutputDevice : public Resource {
  friend struct internal::DeviceAccess;
  friend class GDIMetaFile;
  friend LPoint LongLogicToPixel(OutputDevice* pDev, const LPoint& rPoint);
  friend LPoint LongPixelToLogic(OutputDevice* pDev, const LPoint& rPoint);

 public:
  OutputDevice();
  explicit OutputDevice(const ResId& rResId);
  virtual ~OutputDevice();
  OutputDevice(const OutputDevice&) = delete;
  OutputDevice& operator=(const OutputDevice&) = delete;

  // Attributes; each answers the previous value.
  Pen ChangePen(const Pen& rPen);
  Brush ChangeFillInBrush(const Brush& rBrush);
  Brush ChangeBackgroundBrush(const Brush& rBrush);
  RasterOp ChangeRasterOp(RasterOp eRop);
  MapMode ChangeMapMode(const MapMode& rMapMode);
  const Pen& GetPen() const { return maPen; }
  const Brush& GetFillInBrush() const { return maFillInBrush; }
  const Brush& GetBackgroundBrush() const { return maBackgroundBrush; }
  RasterOp GetRasterOp() const { return meRasterOp; }
  const MapMode& GetMapMode() const { return maMapMode; }

  // Shapes.
  void DrawPixel(const Point& rPoint, const Color& rColor);
  void DrawPoint(const Point& rPoint);
  void DrawLine(const Point& rFrom, const Point& rTo);
  void DrawRect(const Rectangle& rRect, USHORT nHorzRound = 0, USHORT nVertRound = 0);
  void InvertRect(const Rectangle& rRect);
  void HighlightRect(const Rectangle& rRect);
  void DrawEllipse(const Rectangle& rRect);
  void DrawArc(const Rectangle& rRect, const Point& rStart, const Point& rEnd);
  void DrawPie(const Rectangle& rRect, const Point& rStart, const Point& rEnd);
  void DrawPolyLine(const Polygon& rPoly);
  void DrawPolygon(const Polygon& rPoly);
  void DrawPolyPolygon(const PolyPolygon& rPolyPoly);

  // Bitmaps and icons (OutputDeviceBitmap.cpp).
  void DrawBitmap(const Point& rPos, const Bitmap& rBitmap);
  void DrawBitmap(const Point& rPos, const Size& rSize, const Bitmap& rBitmap);
  void DrawIcon(const Point& rPos, const Icon& rIcon);
  // A copy of an area of another device (stretched when the sizes differ); not recorded.
  void DrawOutDev(const Point& rDestPt, const Size& rDestSize, const Point& rSrcPt,
                  const Size& rSrcSize, const OutputDevice& rSrcDev);
  // The pels of an area as a new bitmap; empty on a printer or without a PS.
  Bitmap GetBitmap(const Point& rPos, const Size& rSize) const;

  // Clipping; the changers answer the previous clip region as GetClipRegion gives it.
  Region ChangeClipRegion();
  Region ChangeClipRegion(const Region& rRegion);
  Region MoveClipRegion(short nDX, short nDY);
  Region IntersectClipRegion(const Rectangle& rRect);
  Region GetClipRegion() const;
  BOOL IsClipRegion() const { return mbClipActive; }

  // The attribute stack; a Pop without a Push changes nothing.
  void Push();
  void Pop();

  // Fonts and text (OutputDeviceText.cpp, OutputDeviceFont.cpp).
  Font ChangeFont(const Font& rFont);
  const Font& GetFont() const { return maFont; }
  void DrawText(const Point& rPos, const String& rStr, USHORT nIndex = 0, USHORT nLen = 0xFFFF);
  void DrawStretchText(const Point& rPos, USHORT nWidth, const String& rStr, USHORT nIndex = 0,
                       USHORT nLen = 0xFFFF);
  // pOffsets[i]: the position of character i + 1 relative to the first.
  void DrawKernText(const Point& rPos, const String& rStr, USHORT nIndex, USHORT nLen,
                    short* pOffsets);
  Size GetTextSize(const String& rStr, USHORT nIndex = 0, USHORT nLen = 0xFFFF) const;
  Size GetStretchTextSize(const String& rStr, USHORT nWidth, USHORT nSubIndex, USHORT nSubLen,
                          USHORT nIndex = 0, USHORT nLen = 0xFFFF) const;
  Size GetKernTextSize(const String& rStr, USHORT nIndex, USHORT nLen, short* pOffsets) const;
  USHORT GetDevFontCount() const;
  Font GetDevFont(USHORT nIndex) const;
  USHORT GetDevFontSizeCount(const Font& rFont) const;
  Size GetDevFontSize(const Font& rFont, USHORT nIndex) const;
  FontMetric GetFontMetric() const;
  FontMetric GetFontMetric(const Font& rFont) const;

  // Queries.
  virtual Size GetOutputSizePixel() const;
  Size GetOutputSize() const;
  Color GetPixel(const Point& rPoint) const;
  Color GetSolidColor(const Color& rColor) const;
  ULONG GetColorCount() const;

  // Conversions under the device's map mode, or under the one given.
  Point LogicToPixel(const Point& rPoint) const;
  Size LogicToPixel(const Size& rSize) const;
  Rectangle LogicToPixel(const Rectangle& rRect) const;
  Polygon LogicToPixel(const Polygon& rPoly) const;
  PolyPolygon LogicToPixel(const PolyPolygon& rPolyPoly) const;
  Region LogicToPixel(const Region& rRegion) const;
  Point PixelToLogic(const Point& rPoint) const;
  Size PixelToLogic(const Size& rSize) const;
  Rectangle PixelToLogic(const Rectangle& rRect) const;
  Polygon PixelToLogic(const Polygon& rPoly) const;
  PolyPolygon PixelToLogic(const PolyPolygon& rPolyPoly) const;
  Region PixelToLogic(const Region& rRegion) const;
  Point LogicToPixel(const Point& rPoint, const MapMode& rMapMode) const;
  Size LogicToPixel(const Size& rSize, const MapMode& rMapMode) const;
  Rectangle LogicToPixel(const Rectangle& rRect, const MapMode& rMapMode) const;
  Polygon LogicToPixel(const Polygon& rPoly, const MapMode& rMapMode) const;
  PolyPolygon LogicToPixel(const PolyPolygon& rPolyPoly, const MapMode& rMapMode) const;
  Region LogicToPixel(const Region& rRegion, const MapMode& rMapMode) const;
  Point PixelToLogic(const Point& rPoint, const MapMode& rMapMode) const;
  Size PixelToLogic(const Size& rSize, const MapMode& rMapMode) const;
  Rectangle PixelToLogic(const Rectangle& rRect, const MapMode& rMapMode) const;
  Polygon PixelToLogic(const Polygon& rPoly, const MapMode& rMapMode) const;
  PolyPolygon PixelToLogic(const PolyPolygon& rPolyPoly, const MapMode& rMapMode) const;
  Region PixelToLogic(const Region& rRegion, const MapMode& rMapMode) const;

  BYTE GetOutDevType() const { return mnOutDevType; }
  HPS GethPS() const { return mhPS; }

 protected:
  // For the resource constructors of the derived classes: reads the device's fields and
  // leaves the record open at the derived class's fields.
  OutputDevice(const ResId& rResId, ResKeep);

  // For the derived classes: a PS in use afterwards (obtained by kind when there is none),
  // and its release.
  BOOL ImplGetPS();
  void ImplReleasePS();

  BYTE mnOutDevType = OUTDEV_NONE;
  HPS mhFixedPS = 0;           // a PS handed in from outside; never obtained or released here
  HDC mhDevDC = 0;             // the device context of a virtual device or printer
  HWND mhPSWindow = 0;         // the platform window a window device draws on
  short mnOutWidth = 0;
  short mnOutHeight = 0;
  BOOL mbNativeSaveMode = FALSE;
  // A window over a platform control (PMCONTROL_* bits): its font and background reach the
  // control as presentation parameters.
  BYTE mnPMControl = 0;

 private:
  // Conversion (OutputDeviceMap.cpp).
  void ImplQueryResolution() const;
  void ImplBuildMapRes(const MapMode& rMapMode, ImplMapRes& rRes) const;
  void ImplEnterMapMode(const MapMode& rMapMode, ImplMapRes& rSaved, BOOL& rSavedActive) const;
  void ImplLeaveMapMode(const ImplMapRes& rSaved, BOOL bSavedActive) const;
  long ImplLogicToPixelX(long nX, BOOL bOrigin) const;
  long ImplLogicToPixelY(long nY, BOOL bOrigin) const;
  long ImplPixelToLogicX(long nX, BOOL bOrigin) const;
  long ImplPixelToLogicY(long nY, BOOL bOrigin) const;
  Point ImplL2P(const Point& r) const;
  Point ImplP2L(const Point& r) const;
  Rectangle ImplL2P(const Rectangle& r) const;
  Rectangle ImplP2L(const Rectangle& r) const;
  Polygon ImplL2P(const Polygon& r) const;
  Polygon ImplP2L(const Polygon& r) const;
  PolyPolygon ImplL2P(const PolyPolygon& r) const;
  PolyPolygon ImplP2L(const PolyPolygon& r) const;
  Region ImplL2P(const Region& r) const;
  Region ImplP2L(const Region& r) const;
  // Pixel coordinates into the platform's rows.
  POINTL ImplDevPoint(const Point& rLogic) const;
  RECTL ImplDevRect(const Rectangle& rLogic) const;
  ULONG ImplDevPolygon(const Polygon& rLogic, POINTL* pBuf, BOOL bClose) const;

  // Realisation (OutputDevice.cpp).
  void ImplInitPS();
  void ImplRealizePen();
  void ImplRealizeFillBrush();
  void ImplRealizeClip();
  void ImplRealizeFontColors();
  void ImplPresParamFont();
  void ImplPresParamBackground();
  void ImplRecord(const internal::MetaRecord& rRecord);
  void ImplSetPenToPS();
  void ImplSetBrushToPS();
  BOOL ImplPrepare();
  void ImplBeginWide(AREABUNDLE& rSaved);
  void ImplEndWide(const AREABUNDLE& rSaved);
  void ImplOutline(void (*pfnFigure)(HPS, const void*), const void* pData);
  void ImplArc(const Rectangle& rRect, const Point& rStart, const Point& rEnd, BOOL bPie);

  // Fonts (OutputDeviceFont.cpp) and text (OutputDeviceText.cpp).
  QXFontTable* ImplFontTable() const;
  BOOL ImplSelectFont(BOOL bForce);
  void ImplReleaseFont();
  void ImplDrawTextCommon(const Point& rPos, const char* pStr, USHORT nLen, LONG* pAdvances);
  LONG ImplTextWidthPixel(const char* pStr, USHORT nLen) const;
  void ImplStretchAdvances(const char* pStr, USHORT nLen, long nWidth, LONG* pAdv) const;
  BOOL ImplFontReady() const;

  HPS mhPS = 0;
  LONG mnForeMix = FM_OVERPAINT;
  LONG mnBackMix = BM_OVERPAINT;
  LONG mnBitBltOp = ROP_SRCCOPY;
  LONG mnLineColor = 0;
  LONG mnLineType = LINETYPE_SOLID;
  LONG mnAreaColor = 0;
  LONG mnAreaBackColor = 0;
  LONG mnPatSymbol = PATSYM_SOLID;
  LONG mnTextColor = 0;
  LONG mnTextBackColor = 0xFFFFFF;
  mutable short mnPPIX = 0;
  mutable short mnPPIY = 0;
  mutable short mnFontResX = 0;
  mutable short mnFontResY = 0;
  mutable BOOL mbResolutionKnown = FALSE;
  mutable ImplMapRes maMapRes;
  HRGN mhClipRegion = 0;
  HPAL mhPalette = 0;
  short mnPenWidthPixel = 0;
  BOOL mbFirstRealize = TRUE;
  BOOL mbNullPen = FALSE;
  BOOL mbTransparentFill = FALSE;
  BYTE mnFontState = 3;
  BOOL mbFontChanged = FALSE;
  BOOL mbBackgroundChanged = FALSE;
  ImplAttrRecord* mpAttrStack = nullptr;
  GDIMetaFile* mpMetaFile = nullptr;
  BOOL mbRecordOnly = FALSE;
  Pen maPen;
  Brush maBackgroundBrush;
  Brush maFillInBrush;
  MapMode maMapMode;
  RasterOp meRasterOp = ROP_OVERPAINT;
  mutable BOOL mbMapActive = FALSE;
  Region maClipRegion;
  BOOL mbClipActive = FALSE;
  Font maFont;
  internal::FontInstance* mpFontInst = nullptr;
  short mnTextOffset = 0;
  mutable internal::DevFontLists* mpDevFontLists = nullptr;
  // A printer's own device font list and instance cache, made with its PS and freed with it.
  mutable QXFontTable* mpPrinterFontTable = nullptr;
};

// 32-bit conversions under the device's current conversion, always exact; a result that
// does not fit 32 bits is 0.
LPoint LongLogicToPixel(OutputDevice* pDev, const LPoint& rPoint);
LPoint LongPixelToLogic(OutputDevice* pDev, const LPoint& rPoint);

// ==== 8. Bitmaps ====

// The device-independent image of a bitmap, two blocks of the layouts below, allocated with
// std::malloc; whoever receives them frees them with std::free.
//   BmpPalette: count (u16), then count entries blue, green, red, reserved; 24-bit images
//               have count 0.
//   BmpBits:    width, bytes per line, height, bit count, compression, image size (u32 each),
//               then the image: rows bottom-up, each padded to 32 bits.
struct BmpPalette {
  USHORT mnCount;
  RGB2 maEntries[1];
};
static_assert(sizeof(BmpPalette) == 6, "count then entries");

// The pels of a device-independent bitmap record: size, bytes per line, bit count and bits.
struct BmpBits {
  ULONG mnWidth;
  ULONG mnBytesPerLine;
  ULONG mnHeight;
  ULONG mnBitCount;
  ULONG mnCompression;
  ULONG mnImageSize;
  BYTE maImage[4];
};
static_assert(sizeof(BmpBits) == 28, "six words then the image");

// A device-independent bitmap: its palette and its bits.
struct BmpData {
  BmpPalette* mpPalette = nullptr;
  BmpBits* mpBits = nullptr;
};

struct ImplBitmap;

// A platform bitmap in a shared record, or the empty bitmap (no record). The record may also
// carry the device-independent image the bitmap was made from.
class Bitmap : public Resource {
 public:
  Bitmap() : mpImpl(nullptr) {}
  Bitmap(const Bitmap& r);
  explicit Bitmap(const ResId& rResId);
  ~Bitmap();
  Bitmap& operator=(const Bitmap& r);

  Size GetSizePixel() const;
  ULONG GetColorCount() const;
  ULONG GetSizeBytes() const;
  Palette GetPalette() const;
  // Bitmaps keep the palette of their image: nothing changes.
  Palette ChangePalette(const Palette& rPalette);

  BOOL operator==(const Bitmap& r) const;
  BOOL operator!=(const Bitmap& r) const { return !(*this == r); }

  // The platform handle (0 for the empty bitmap); a new handle in a new record, owned (the
  // handle is deleted with the record) or borrowed.
  HBITMAP GethBitmap() const;
  void SethBitmap(HBITMAP hBitmap, BOOL bOwn);
  // Attaches a device-independent image (the bitmap takes both blocks; null pointers drop
  // it); the empty bitmap keeps none and frees the blocks. Read with GetBmpData.
  void SetBmpData(BmpPalette* pPalette, BmpBits* pBits);
  const BmpData* GetBmpData() const;

 private:
  ImplBitmap* mpImpl;
};

// The image of a bitmap in its own format; both pointers null when it cannot be read.
BmpData IGetBmpData(const Bitmap& rBitmap);
// A new bitmap in the format of a memory device of the driver ("DISPLAY" when null) from the
// image; FALSE, with the bitmap unchanged, for a record that does not hold together.
BOOL ISetBmpData(BmpPalette* pPalette, BmpBits* pBits, Bitmap& rBitmap, const char* pDriver,
                 HDC hCompatible);

enum IconStyle : BYTE {
  ICON_APPLICATION = 0,
  ICON_INFORMATION,
  ICON_WARNING,
  ICON_ERROR,
  ICON_QUERY
};

struct ImplIcon;

// A platform pointer used as an icon. The system icons share one static record per style.
class Icon : public Resource {
 public:
  Icon();
  explicit Icon(IconStyle eStyle);
  Icon(const Icon& r);
  explicit Icon(const ResId& rResId);
  ~Icon();
  Icon& operator=(const Icon& r);

  // The system icon size, for every icon.
  Size GetSizePixel() const;

  BOOL operator==(const Icon& r) const;
  BOOL operator!=(const Icon& r) const { return !(*this == r); }

  HPOINTER GethIcon() const;
  // A new record for hIcon, destroyed with it when bOwn.
  void SethIcon(HPOINTER hIcon, BOOL bOwn);

 private:
  ImplIcon* mpImpl;
};

// An off-screen device: a bitmap in a memory device context, 1 x 1 until a size is set, first
// filled with the background brush.
class VirtualDevice : public OutputDevice {
 public:
  VirtualDevice();
  explicit VirtualDevice(const OutputDevice& rReference);
  // Another virtual device as the reference (its driver), not a copy of its picture.
  explicit VirtualDevice(const VirtualDevice& rReference)
      : VirtualDevice(static_cast<const OutputDevice&>(rReference)) {}
  VirtualDevice& operator=(const VirtualDevice&) = delete;
  ~VirtualDevice() override;

  // A new bitmap of the size filled with the background brush; unless bErase, the old picture
  // is kept at the top left. FALSE, with the device unchanged, when it cannot be made.
  BOOL SetOutputSizePixel(const Size& rSize, BOOL bErase = FALSE);
  BOOL SetOutputSize(const Size& rSize, BOOL bErase = FALSE);
  Size GetOutputSizePixel() const override;

  const char* GetDriverName() const { return maDriver; }
  const OutputDevice* GetReferenceDevice() const { return mpReference; }
  HBITMAP GethBitmap() const { return mhBitmap; }

 private:
  void ImplInit(const char* pDriver);
  HBITMAP ImplNewBitmap(HPS hPS, const Size& rSize) const;
  void ImplFillBackground(HPS hPS, const Size& rSize) const;

  HBITMAP mhBitmap = 0;
  const OutputDevice* mpReference = nullptr;
  char maDriver[32] = {0};
};
