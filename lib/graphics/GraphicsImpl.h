// Declarations shared inside the graphics subsystem and with the window layer.
#pragma once
#include <qx/graphics.h>

#include <atomic>

namespace internal {

// The use count of a shared record. A printed page recorded on the application's thread is
// played on a print thread, so pens, brushes, fonts, regions, bitmaps, map modes and polygons
// are shared between threads and counted atomically; copy on write stays correct.
// 32 bits: a record may be shared by more handles than 16 bits count (a list of 100k entries
// with one bitmap), and a count that wrapped would free it while in use.
class ShareCount {
 public:
  ShareCount() : mn(1) {}
  ShareCount(const ShareCount& r) : mn(ULONG(r)) {}
  ShareCount& operator=(ULONG n) {
    mn.store(n, std::memory_order_relaxed);
    return *this;
  }
  ULONG operator++() { return ULONG(mn.fetch_add(1, std::memory_order_relaxed) + 1); }
  ULONG operator--() { return ULONG(mn.fetch_sub(1, std::memory_order_acq_rel) - 1); }
  operator ULONG() const { return mn.load(std::memory_order_acquire); }

 private:
  std::atomic<uint32_t> mn;
};

}  // namespace internal

// ==== shared records ====

struct ImplPen {
  internal::ShareCount mnRefCount;
  Color maColor;
  USHORT mnWidth = 0;
  PenStyle meStyle = PEN_SOLID;
  BOOL mbStatic = FALSE;
};

struct ImplBrush {
  internal::ShareCount mnRefCount;
  Color maColor = Color(COL_WHITE);
  Color maFillColor = Color(COL_WHITE);
  BrushStyle meStyle = BRUSH_SOLID;
  Bitmap maBitmap;
  BOOL mbTransparent = FALSE;
  BOOL mbStatic = FALSE;
};

struct ImplMapMode {
  internal::ShareCount mnRefCount;
  MapUnit meUnit = MAP_PIXEL;
  Point maOrigin;
  Fraction maScaleX = Fraction(1, 1);
  Fraction maScaleY = Fraction(1, 1);
  BOOL mbStatic = FALSE;
};

namespace internal {

// ==== colour table ====

// Rows 0 to 28, three 16-bit components each, in the global data record (in the module
// before there is one). A table still zeroed is filled on first read.
struct ColorRow {
  USHORT mnRed, mnGreen, mnBlue;
};
ColorRow GetColorRow(ColorName eName);

// The colour refresh: the fixed rows, the system rows from WinQuerySysColor, and the three
// look brushes. It runs at start-up and on WM_SYSCOLORCHANGE.
void RefreshColors();

enum LookBrush { LOOK_FACE = 0, LOOK_WINDOW = 1, LOOK_FIELD = 2 };
const Brush& GetLookBrush(LookBrush eBrush);
// Shutdown: the look brushes go back to defaults.
void DeInitColors();

// PM form 0x00RRGGBB of a colour, and a colour of PM form.
inline LONG ToPMColor(const Color& r) {
  return LONG(((ULONG(r.GetRed()) >> 8) << 16) | (ULONG(r.GetGreen()) & 0xFF00) |
              (ULONG(r.GetBlue()) >> 8));
}
inline USHORT FromPMComponent(ULONG c) { return c == 255 ? 0xFFFF : USHORT(c << 8); }
inline Color FromPMColor(LONG n) {
  return Color(FromPMComponent((ULONG(n) >> 16) & 0xFF), FromPMComponent((ULONG(n) >> 8) & 0xFF),
               FromPMComponent(ULONG(n) & 0xFF));
}

// The pattern symbol of a brush style; -1 leaves the previous one.
LONG PatternSymbol(BrushStyle e);

// A BRUSH_BITMAP brush with an image takes its bitmap as pattern set kBitmapPatternSet;
// any other brush leaves that set again. Adds the set to the bundle and the mask.
constexpr LONG kBitmapPatternSet = 13;
void SetBitmapPattern(HPS hPS, const Brush& rBrush, AREABUNDLE& rBundle, ULONG& rMask);

// ==== resource records ====

// Reads one record of a resource constructor: fixed 16-bit fields after the header, then
// embedded records (complete records inline in the local data). Every read is checked
// against the record; a failure raises the resource error and closes what this reader
// opened, leaving the value as it was. A reader of a base class (bKeepOpen) leaves the
// record open after its fields for the derived class, which closes it.
class RecordReader {
 public:
  RecordReader(USHORT nType, const ResId& rResId, const Resource* pOwner,
               BOOL bKeepOpen = FALSE);
  ~RecordReader() {
    if (!mbKeepOpen || mbFailed) Close();
  }
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  BOOL IsOpen() const { return mpMgr && mbOpen; }
  // The next n words (after the header on the first call); FALSE and failed when short.
  BOOL Words(USHORT* pWords, int n);
  // A string field at the read position (it may be the first field); FALSE and failed when
  // it does not end in the record.
  BOOL Str(String& rStr);
  // The embedded record at the read position; FALSE and failed when none is there.
  template <class T>
  BOOL Embedded(T& rValue) {
    USHORT nGlobal = 0;
    const BYTE* pPos = EmbeddedAt(nGlobal);
    if (!pPos) return FALSE;
    rValue = T(ResId(const_cast<BYTE*>(pPos)));
    return Consume(nGlobal);
  }
  // The embedded record at the read position handed to fnRead (a ResId at its address),
  // then stepped over by its global size.
  template <class F>
  BOOL EmbeddedWith(F fnRead) {
    USHORT nGlobal = 0;
    const BYTE* pPos = EmbeddedAt(nGlobal);
    if (!pPos) return FALSE;
    fnRead(ResId(const_cast<BYTE*>(pPos)));
    return Consume(nGlobal);
  }
  void Fail();
  // Steps over the string field at the read position; FALSE and failed when it does not end
  // inside the record.
  BOOL SkipString();

 private:
  const BYTE* EmbeddedAt(USHORT& rGlobal);
  BOOL Consume(USHORT n);
  BOOL ContextOpen() const;
  void Close();

  ResMgr* mpMgr = nullptr;
  const Resource* mpOwner;
  BOOL mbKeepOpen;
  short mnDepth = 0;
  BOOL mbOpen = FALSE;
  BOOL mbHeaderRead = FALSE;
  BOOL mbFailed = FALSE;
};

// ==== coordinate conversion ====

// Character cell of the system font, in pixels (the unit of MAP_SYSFONT), and the
// application font's cell set from outside (0: not set).
void GetSysCharSize(USHORT& rWidth, USHORT& rHeight);
void SetAppCharSize(USHORT nWidth, USHORT nHeight);
void GetAppCharSize(USHORT& rWidth, USHORT& rHeight);

// One axis: (t * p * n ± d / 2) / d, rounding halves away from zero. The 32-bit path is
// taken below the bound; the exact path otherwise (0 when the quotient exceeds 32 bits).
int64_t ExactMulDiv(int64_t nValue, int64_t nMul1, int64_t nMul2, int64_t nDiv);

// The conversion that window resources use for positions given in a unit: the screen's
// resolution, no origin, 32-bit arithmetic; results keep their low 16 bits.
Point ResLogicToPixel(MapUnit eUnit, const Point& rPoint);
Size ResLogicToPixel(MapUnit eUnit, const Size& rSize);

// ==== presentation spaces of windows ====

// While a drag operation runs, window PSes come from the drag services, which the drag
// layer installs with the flag.
struct DragPSFuncs {
  HPS (*pfnGetPS)(HWND) = nullptr;
  BOOL (*pfnReleasePS)(HPS) = nullptr;
};
void SetDragPS(BOOL bDrag, const DragPSFuncs& rFuncs);

// The three slots of windows holding a PS obtained by the library, oldest first.
constexpr int kPSCacheSlots = 3;
OutputDevice* GetPSCacheSlot(int n);
// Releases every cached window PS; the event loop calls it after every message.
void ReleaseCachedPS();

// ==== metafile recording ====

enum class MetaKind : BYTE {
  Pixel, Point, Line, Rect, Invert, Highlight, Ellipse, Arc, Pie, PolyLine, Polygon,
  PolyPolygon, Pen, FillBrush, BackBrush, Raster, Map, Clip, ClipRegion, MoveClip,
  IntersectClip, Push, Pop,
  // bitmaps and icons
  Bmp, BmpScale, Icon,
  // fonts and text
  Font, Text, StretchText, KernText
};

// The arguments of one recorded call, in logical units; the pointers live for the call.
struct MetaRecord {
  explicit MetaRecord(MetaKind eKind) : meKind(eKind) {}
  MetaKind meKind;
  Point maPoint[2];
  Rectangle maRect;
  USHORT mnRound[2] = {0, 0};
  Color maColor;
  const Polygon* mpPolygon = nullptr;
  const PolyPolygon* mpPolyPolygon = nullptr;
  const Pen* mpPen = nullptr;
  const Brush* mpBrush = nullptr;
  const MapMode* mpMapMode = nullptr;
  const Region* mpRegion = nullptr;
  RasterOp meRasterOp = ROP_OVERPAINT;
  short mnDX = 0;
  short mnDY = 0;
  // bitmaps and icons
  Size maSize;
  const Bitmap* mpBitmap = nullptr;
  const ::Icon* mpIcon = nullptr;
  // Fonts and text: the string with the range and the stretch width or kerning offsets.
  const Font* mpFont = nullptr;
  const String* mpString = nullptr;
  USHORT mnIndex = 0;
  USHORT mnLength = 0;
  USHORT mnWidth = 0;
  const short* mpOffsets = nullptr;
};

// The recorder installs the function that turns a call into its action.
typedef void (*MetaRecordHook)(GDIMetaFile* pMtf, const MetaRecord& rRecord);
MetaRecordHook SetMetaRecordHook(MetaRecordHook pHook);

// Access to device fields that the recorder, the window layer and the tests need.
// The kinds of platform control a window device can be over.
constexpr BYTE PMCONTROL_ON = 0x01;        // a platform control
constexpr BYTE PMCONTROL_OWNFACE = 0x02;   // the window and face colours are its own: removed
constexpr BYTE PMCONTROL_MLE = 0x04;       // a multi-line edit: its font set by message

struct DeviceAccess {
  static BYTE& PMControl(OutputDevice& r) { return r.mnPMControl; }
  static GDIMetaFile*& MetaFile(OutputDevice& r) { return r.mpMetaFile; }
  static BOOL& RecordOnly(OutputDevice& r) { return r.mbRecordOnly; }
  static const ImplMapRes& MapRes(const OutputDevice& r) { return r.maMapRes; }
  static BOOL MapActive(const OutputDevice& r) { return r.mbMapActive; }
  static short PenWidthPixel(const OutputDevice& r) { return r.mnPenWidthPixel; }
  static BOOL FontChanged(const OutputDevice& r) { return r.mbFontChanged; }
  static BOOL BackgroundChanged(const OutputDevice& r) { return r.mbBackgroundChanged; }
  // The platform palette selected into the device (0: none).
  static HPAL& PmPalette(OutputDevice& r) { return r.mhPalette; }
  static void ReleasePS(OutputDevice& r) { r.ImplReleasePS(); }
  // Hands the device a PS from outside (a paint PS), or takes it back with 0: a PS of its
  // own is released first, and the next drawing call sets the new one up.
  static void SetFixedPS(OutputDevice& r, HPS hPS);
  static BOOL GetPS(OutputDevice& r) { return r.ImplGetPS(); }
  // Push and Pop save and restore the PS itself (GpiSavePS, GpiRestorePS).
  static BOOL& NativeSaveMode(OutputDevice& r) { return r.mbNativeSaveMode; }
  // The output size in pixels, for a device drawing on a PS handed in from outside.
  static void SetOutputSizePixel(OutputDevice& r, short cx, short cy) {
    r.mnOutWidth = cx;
    r.mnOutHeight = cy;
  }
  // The resolution is asked of the device again at the next conversion.
  static void ForgetResolution(OutputDevice& r) { r.mbResolutionKnown = FALSE; }
  // The matched font instance (null before the font is selected) and the text offset.
  static const FontInstance* FontInst(const OutputDevice& r) { return r.mpFontInst; }
  static short TextOffset(const OutputDevice& r) { return r.mnTextOffset; }
};

// A printer opens its device context when it needs a PS; the printing subsystem installs it.
typedef BOOL (*PrinterDCOpener)(OutputDevice& rPrinter);
void SetPrinterDCOpener(PrinterDCOpener pOpen);

// ==== point buffer ====

// 1024 platform points per thread, for calls whose points fit; larger calls allocate.
constexpr ULONG kPointBufferSize = 1024;
class PointBuffer {
 public:
  explicit PointBuffer(ULONG nCount);
  ~PointBuffer();
  PointBuffer(const PointBuffer&) = delete;
  PointBuffer& operator=(const PointBuffer&) = delete;
  POINTL* Get() const { return mpPoints; }

 private:
  POINTL* mpPoints;
  BOOL mbOwn;
};

}  // namespace internal
