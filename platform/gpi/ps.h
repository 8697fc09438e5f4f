// Device contexts and presentation spaces inside the graphics engine: the records behind HDC and
// HPS, how a PS reaches its pels, and the span writer every primitive (and every blit or region
// fill made elsewhere in gpi/) paints through.
//
// Coordinates:
// - World/page coordinates are what the caller passes. The page mapping (ToDevice) turns them
//   into device pels: origin bottom-left of the device (window, bitmap, page), y up.
// - Every clip region held here is in device pels, boxes with x1/y1 included and x2/y2
//   excluded (pixman_region32_t, as RECTL).
// - A PelBuffer is 32-bit XRGB (0x00RRGGBB). Device pel (x, y) lives at column originX + x of
//   buffer row (height - 1 - (originY + y)) when rows run top-down (surfaces), or of buffer row
//   originY + y when they run bottom-up.
//
// Threads: the handle tables are locked; a PS and its DC are used by one thread at a time.
#pragma once
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <unordered_map>
#include <vector>

#include "internal/surface.h"
#include "pm/dev.h"
#include "pm/gpi.h"

namespace pm {

// ---- Handle tables ----------------------------------------------------------------------------

// 32-bit handles for records owned by the table. Handles are never reused within a run, so a
// stale handle fails instead of reaching a newer object.
template <typename T>
class HandleTable {
 public:
  explicit HandleTable(ULONG tag) : mNext(tag) {}
  ULONG Add(std::unique_ptr<T> rec) {
    std::lock_guard<std::mutex> lock(mLock);
    ULONG h = mNext++;
    mMap.emplace(h, std::move(rec));
    return h;
  }
  T* Find(ULONG h) {
    std::lock_guard<std::mutex> lock(mLock);
    auto it = mMap.find(h);
    return it == mMap.end() ? nullptr : it->second.get();
  }
  std::unique_ptr<T> Remove(ULONG h) {
    std::lock_guard<std::mutex> lock(mLock);
    auto it = mMap.find(h);
    if (it == mMap.end()) return nullptr;
    std::unique_ptr<T> rec = std::move(it->second);
    mMap.erase(it);
    return rec;
  }
  // Calls f with the record under the table's lock, so that no Remove frees it meanwhile;
  // FALSE for an unknown handle.
  template <typename F>
  bool ForOne(ULONG h, F f) {
    std::lock_guard<std::mutex> lock(mLock);
    auto it = mMap.find(h);
    if (it == mMap.end()) return false;
    f(*it->second);
    return true;
  }
  template <typename F>
  void ForEach(F f) {
    std::lock_guard<std::mutex> lock(mLock);
    for (auto& kv : mMap) f(kv.first, *kv.second);
  }

 private:
  std::mutex mLock;
  ULONG mNext;
  std::unordered_map<ULONG, std::unique_ptr<T>> mMap;
};

// ---- Pels -------------------------------------------------------------------------------------

struct PelBuffer {
  uint32_t* bits = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;  // bytes per buffer row
  bool bottomUp = false;

  uint32_t* Row(int32_t y) const {  // y: buffer coordinates, y up
    int32_t r = bottomUp ? y : height - 1 - y;
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(bits) +
                                       static_cast<ptrdiff_t>(r) * stride);
  }
};

// ---- Device contexts --------------------------------------------------------------------------

enum class DcKind { Screen, Memory, Info, Printer, Metafile };

struct MetaRecorder;  // gpi/mf_record.h

struct DeviceContext {
  HDC handle = 0;
  HAB hab = 0;
  LONG type = 0;  // OD_*
  DcKind kind = DcKind::Memory;
  HPS ps = 0;          // associated PS
  HBITMAP bitmap = 0;  // memory DC: selected bitmap (set by GpiSetBitmap)
  HWND hwnd = 0;       // window DC
  Surface* surface = nullptr;  // screen and window DCs draw here
  // Output size in pels (screen, page raster); memory DCs take the selected bitmap's size.
  LONG width = 0;
  LONG height = 0;
  // DevQueryCaps answers.
  LONG resX = 3790;  // pels per metre
  LONG resY = 3790;
  LONG fontResX = 96;
  LONG fontResY = 96;
  LONG colors = 16777216;
  LONG planes = 1;
  LONG bitCount = 24;
  // A printer DC's page raster (the spooler owns it; top-down rows).
  PelBuffer page;
  // A printer's device fonts: the face GpiQueryFonts shows and the catalogue face it renders.
  std::vector<std::pair<std::string, std::string>> deviceFonts;
  // Called by DevCloseDC before the record goes (a metafile DC answers its HMF here).
  std::function<HMF(DeviceContext&)> onClose;
  // A metafile DC's recorder, which its PS hands every primitive.
  std::shared_ptr<MetaRecorder> recorder;
};

DeviceContext* LookupDC(HDC hdc);
// Creates a DC record of the given kind (the spooler makes printer DCs this way).
HDC CreateDeviceContext(std::unique_ptr<DeviceContext> dc);
// DevOpenDC hands a device type to the part of the platform that makes such DCs (the spooler
// for OD_QUEUED, OD_DIRECT and printer OD_INFO, the metafile recorder for OD_METAFILE). A
// factory answers 0 to decline; OD_MEMORY and OD_INFO then fall back to the display's.
using DcFactory = HDC (*)(HAB hab, LONG type, PCSZ token, LONG count, PDEVOPENDATA data,
                          HDC hdcComp);
// A factory's answer for data it recognises and rejects: DevOpenDC answers 0, no fall-back.
constexpr HDC kDcRefused = 0xFFFFFFFFu;
// Answers the factory it replaces.
DcFactory SetDcFactory(LONG type, DcFactory factory);

// ---- Attributes -------------------------------------------------------------------------------

struct LineAttrs {
  LONG color = CLR_DEFAULT;
  LONG backColor = CLR_DEFAULT;
  USHORT mix = FM_DEFAULT;
  USHORT backMix = BM_DEFAULT;
  FIXED width = LINEWIDTH_NORMAL;
  LONG geomWidth = 0;
  USHORT type = LINETYPE_DEFAULT;
  USHORT end = LINEEND_DEFAULT;
  USHORT join = LINEJOIN_DEFAULT;
};

struct AreaAttrs {
  LONG color = CLR_DEFAULT;
  LONG backColor = CLR_DEFAULT;
  USHORT mix = FM_DEFAULT;
  USHORT backMix = BM_DEFAULT;
  USHORT set = LCID_DEFAULT;
  USHORT symbol = PATSYM_DEFAULT;
  POINTL refPoint = {0, 0};  // world coordinates
};

struct CharAttrs {
  LONG color = CLR_DEFAULT;
  LONG backColor = CLR_DEFAULT;
  USHORT mix = FM_DEFAULT;
  USHORT backMix = BM_DEFAULT;
  USHORT set = LCID_DEFAULT;  // lcid of the current font
  USHORT mode = 0;
  SIZEF box = {0, 0};  // 0: the default character box
  POINTL angle = {1, 0};
  POINTL shear = {0, 1};
  USHORT direction = 1;
  USHORT textAlign = 0;
  FIXED extra = 0;
  FIXED breakExtra = 0;
};

struct ImageAttrs {
  LONG color = CLR_DEFAULT;
  LONG backColor = CLR_DEFAULT;
  USHORT mix = FM_DEFAULT;
  USHORT backMix = BM_DEFAULT;
};

// A bitmap selected as an area pattern (GpiSetBitmapId + GpiSetPatternSet): a copy of its pels.
struct PatternTile {
  int32_t width = 0;
  int32_t height = 0;
  bool mono = false;            // 1-bit bitmap: pels are 0 or 1, coloured with the area colours
  std::vector<uint32_t> pels;   // row 0 = top
};

struct Attributes {
  LineAttrs line;
  AreaAttrs area;
  CharAttrs chr;
  ImageAttrs image;
  LONG markerColor = CLR_DEFAULT;
  POINTL currentPos = {0, 0};  // world coordinates
  ARCPARAMS arc = {1, 1, 0, 0};
};

// ---- Colour -----------------------------------------------------------------------------------

struct ColorTable {
  bool rgbMode = false;           // LCOLF_RGB: colour values are 0x00RRGGBB
  std::vector<uint32_t> entries;  // index mode: index -> RGB (starts as the default table)
};

// ---- Paths ------------------------------------------------------------------------------------

// A vertex in device pels with a 1/16 pel fraction (so arcs keep their shape); pel centres
// sit on multiples of 16.
struct FxPoint {
  int64_t x, y;
};

struct PathFigure {
  std::vector<FxPoint> pts;
  bool closed = false;
};

struct PathState {
  bool building = false;  // between GpiBeginPath and GpiEndPath
  bool complete = false;  // an ended path is waiting to be used
  bool stroked = false;   // GpiModifyPath turned it into its wide-line outline
  bool open = false;      // the last figure takes further lines
  bool overflow = false;  // more points than a path holds: using it fails
  size_t points = 0;
  std::vector<PathFigure> figures;
};

// ---- Presentation spaces ----------------------------------------------------------------------

struct SavedState;
struct LogicalFont;   // gpi/font.h
struct RealisedFont;  // gpi/font.h
struct RasterScratch;  // gpi/engine.h

struct PresSpace {
  HPS handle = 0;
  HAB hab = 0;
  HDC hdc = 0;   // associated DC (0 when disassociated)
  HWND hwnd = 0;  // surface PS: the window it was made for
  bool surfacePS = false;
  bool mono = false;  // a printer of two colours: every colour drawn is black or white
  ULONG options = PU_PELS;  // PU_*, GPIT_*, GPIA_* as created
  MetaRecorder* recorder = nullptr;  // associated with a metafile DC: the DC's recorder

  // Where the pels are. target.bits == null: nothing is drawn (memory DC without bitmap,
  // info DC, disassociated PS), but boundary data is still collected.
  PelBuffer target;
  Surface* surface = nullptr;  // bumped after drawing when the target is a surface
  bool targetMono = false;     // the target is a 1 bpp bitmap (set with the target)
  LONG originX = 0;  // device (0, 0) in target buffer coordinates
  LONG originY = 0;
  LONG devWidth = 0;  // device size in pels
  LONG devHeight = 0;
  bool hasVisClip = false;
  pixman_region32_t visClip;  // surface PS: the window's visible (or update) region, device pels

  // Page mapping: device = viewport.xLeft + x * vw / page.cx (y likewise).
  SIZEL page = {0, 0};
  RECTL viewport = {0, 0, 0, 0};
  bool identityMap = true;

  // Clipping chosen by the caller, device pels.
  HRGN clipRgn = 0;  // selected clip region (its rectangles are copied in userClip)
  bool hasUserClip = false;
  pixman_region32_t userClip;
  bool hasClipPath = false;
  pixman_region32_t clipPath;
  // clip region ∩ clip path ∩ visible region ∩ device bounds; rebuilt when clipDirty.
  bool clipDirty = true;
  pixman_region32_t effClip;

  Attributes attrs;
  ColorTable colors;
  HPAL palette = 0;
  std::unordered_map<LONG, HBITMAP> bitmapIds;  // lcid -> bitmap (GpiSetBitmapId)
  std::shared_ptr<PatternTile> patternTile;     // area set is a bitmap lcid
  std::unordered_map<LONG, std::shared_ptr<const LogicalFont>> fontIds;  // lcid -> font
  // The font last realised for text, kept while the font, its size and its angles stay.
  std::shared_ptr<const RealisedFont> realised;
  PathState path;
  ULONG stylePhase = 0;  // position in the line type, carried on until the next move

  // Draw control and boundary data (page units, right/top exclusive).
  bool drawDisplay = true;
  bool collectBoundary = false;
  bool boundaryEmpty = true;
  RECTL boundary = {0, 0, 0, 0};

  std::vector<std::unique_ptr<SavedState>> saved;
  std::unique_ptr<RasterScratch> scratch;  // buffers the primitives reuse (RasterBuffers)

  PresSpace();
  ~PresSpace();
  PresSpace(const PresSpace&) = delete;
  PresSpace& operator=(const PresSpace&) = delete;
};

PresSpace* LookupPS(HPS hps);

// Re-reads where a PS draws from its DC (after GpiAssociate, GpiSetBitmap, a DC change) and
// marks the clip for rebuilding. GpiSetBitmap calls this after changing dc->bitmap;
// BitmapPelBuffer (below) supplies the pels.
void RetargetPS(PresSpace* ps);
// The pels of a bitmap record (row layout in the PelBuffer) and its declared bit count; a
// 1-bit bitmap holds 0 for its 0-bits and non-zero for its 1-bits. Implemented with the
// bitmap records; FALSE for an unknown handle.
bool BitmapPelBuffer(HBITMAP hbm, PelBuffer* out, LONG* bitCount);

// The clip all output of the PS goes through: device pels. Never null.
const pixman_region32_t* EffectiveClip(PresSpace* ps);
// Drop the cached clip (after changing visClip, userClip, clipPath or the target).
inline void InvalidateClip(PresSpace* ps) { ps->clipDirty = true; }

// Page mapping.
POINTL ToDeviceMapped(const PresSpace* ps, POINTL p);
inline POINTL ToDevice(const PresSpace* ps, POINTL p) {
  return ps->identityMap ? p : ToDeviceMapped(ps, p);
}
// World rectangle (RECTL semantics) to a device rectangle, normalised.
RECTL RectToDevice(const PresSpace* ps, const RECTL& r);
// Device pel -> target buffer pointer (no bounds check).
inline uint32_t* PelAt(const PresSpace* ps, LONG x, LONG y) {
  return ps->target.Row(ps->originY + y) + ps->originX + x;
}

// Colour of an attribute value as 0x00RRGGBB. isBack selects what CLR_DEFAULT means.
uint32_t ResolveColor(const PresSpace* ps, LONG color, bool isBack);
// A pel value as the caller sees it (GpiQueryPel): RGB in RGB mode, else the nearest index.
LONG ColorToAttr(const PresSpace* ps, uint32_t rgb);
// The mix functions of FM_* (BM_* n means FM_* n; 0 = default).
uint32_t MixPel(USHORT mix, uint32_t src, uint32_t dst);

// ---- Span writer ------------------------------------------------------------------------------

// How spans are coloured. Pattern 1-bits take fg/fgMix, 0-bits bg/bgMix (BM_LEAVEALONE
// leaves them). A solid brush has only 1-bits.
struct Brush {
  uint32_t fg = 0;
  uint32_t bg = 0xFFFFFF;
  USHORT fgMix = FM_OVERPAINT;
  USHORT bgMix = BM_LEAVEALONE;
  const uint8_t* cell = nullptr;  // 8x8 pattern, row 0 at the top, bit 7 = leftmost; null = solid
  const PatternTile* tile = nullptr;  // bitmap pattern (takes precedence over cell)
  // A device pel where the pattern's top-left cell pel sits (any one of them: only the
  // phase within the pattern counts).
  LONG refX = 0;
  LONG refY = 0;
};

// Brush of the PS's area attributes (fills) or line attributes (solid, for cosmetic lines).
Brush AreaBrush(const PresSpace* ps);
Brush LineBrush(const PresSpace* ps);

// One horizontal run of device pels [x0, x1) on row y.
struct Span {
  LONG y, x0, x1;
};

// Paints spans through the effective clip. Spans must not overlap (each pel once).
void WriteSpans(PresSpace* ps, const Brush& brush, const Span* spans, size_t n);
// Paints a device region (clipped) with a brush: GpiPaintRegion and the box fill fast path.
void FillDeviceRegion(PresSpace* ps, const Brush& brush, const pixman_region32_t* rgn);
// The same for one device rectangle (RECTL semantics).
void FillDeviceRect(PresSpace* ps, const Brush& brush, const RECTL& r);
// Single pels with a per-pel on/off flag: on pels use fg/fgMix, off pels bg/bgMix.
struct StyledPel {
  LONG x, y;
  bool on;
};
void WritePels(PresSpace* ps, const Brush& brush, const StyledPel* pels, size_t n);

// Bookkeeping after drawing: boundary data (device rectangle, exclusive) and the surface
// generation. Called by the span writer; blits call it with their target rectangle.
void NoteDrawn(PresSpace* ps, const RECTL& deviceRect);
// Its two halves, for primitives that know their extent before they paint: the boundary data
// first, the surface generation once the pels are written (the span writer does that itself).
void NoteBounds(PresSpace* ps, const RECTL& deviceRect);
// The pels of deviceRect (exclusive) were written: the screen's damage and the generation.
void NoteSurfaceChanged(PresSpace* ps, const RECTL& deviceRect);
// Widens r (empty until *any) to take in [x0, x1) x [y0, y1).
inline void Grow(RECTL* r, bool* any, LONG x0, LONG y0, LONG x1, LONG y1) {
  if (!*any) {
    *r = {x0, y0, x1, y1};
    *any = true;
    return;
  }
  r->xLeft = std::min(r->xLeft, x0);
  r->yBottom = std::min(r->yBottom, y0);
  r->xRight = std::max(r->xRight, x1);
  r->yTop = std::max(r->yTop, y1);
}
// FALSE when output is suppressed (DCTL_DISPLAY off or no pels to draw on).
inline bool CanDraw(const PresSpace* ps) { return ps->drawDisplay && ps->target.bits; }

// The 8x8 cell of a pattern symbol (PATSYM_*); null for solid, blank or unknown.
const uint8_t* PatternCell(USHORT symbol);

}  // namespace pm
