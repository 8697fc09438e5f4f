// Device contexts and presentation spaces: creation, association, page mapping, saved states,
// draw control and boundary data, and the surface presentation spaces of the window manager.
#include "gpi/ps.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "gpi/engine.h"
#include "gpi/region.h"
#include "internal/surface.h"

namespace pm {

// The full state GpiSavePS keeps.
struct SavedState {
  Attributes attrs;
  ColorTable colors;
  HPAL palette = 0;
  SIZEL page = {0, 0};
  ULONG options = PU_PELS;
  RECTL viewport = {0, 0, 0, 0};
  bool identityMap = true;
  // The handle is kept beside a copy of its rectangles in userClip, so a restore can bring back
  // the clipping even when the region itself has been destroyed meanwhile.
  HRGN clipRgn = 0;
  bool hasUserClip = false;
  pixman_region32_t userClip;
  bool hasClipPath = false;
  pixman_region32_t clipPath;
  std::unordered_map<LONG, HBITMAP> bitmapIds;
  std::shared_ptr<PatternTile> patternTile;
  std::unordered_map<LONG, std::shared_ptr<const LogicalFont>> fontIds;
  // pixman regions are plain C structs: they must be initialised before GpiSavePS copies into
  // them, because a copy may replace storage that the target already holds.
  SavedState() {
    pixman_region32_init(&userClip);
    pixman_region32_init(&clipPath);
  }
  // Frees the rectangle storage the two regions may have allocated. States are held by unique_ptr,
  // so the raw regions are not duplicated when the list moves.
  ~SavedState() {
    pixman_region32_fini(&userClip);
    pixman_region32_fini(&clipPath);
  }
};

void ResetColorTable(ColorTable* table);  // color.cpp

namespace {

// The table is built on first use, which keeps it independent of the order in which static objects
// of other files are constructed.
HandleTable<DeviceContext>& DcTable() {
  static HandleTable<DeviceContext> table(0x44000001u);
  return table;
}
HandleTable<PresSpace>& PsTable() {
  static HandleTable<PresSpace> table(0x50000001u);
  return table;
}

// Units per metre of the metric page units (0 for pels and arbitrary units).
int64_t UnitsPerMetre(ULONG options) {
  // The English units are rounded to whole units per metre: with 39.37 inches to the metre,
  // hundredths give 3937, thousandths 39370, and twips 1440 * 39.37 = 56693.
  switch (options & PS_UNITS) {
    case PU_LOMETRIC: return 10000;
    case PU_HIMETRIC: return 100000;
    case PU_LOENGLISH: return 3937;
    case PU_HIENGLISH: return 39370;
    case PU_TWIPS: return 56693;
    default: return 0;
  }
}

// a * b / c rounded down, for page mappings whose products leave 64 bits; clamped.
int64_t FloorDiv128(__int128 a, int64_t b) {
  // C++ division truncates toward zero, so a quotient with a remainder and operands of opposite
  // sign is lowered by one: -7 / 2 gives -3, then -4. The divisor must not be 0.
  __int128 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  const __int128 lim = int64_t{1} << 40;
  return static_cast<int64_t>(q < -lim ? -lim : q > lim ? lim : q);
}

// Page size in use: the given page, or the device size for a 0x0 page.
SIZEL EffectivePage(const PresSpace* ps) {
  // If either side of the page is 0, both are taken from the device. Device sides are raised to 1,
  // so the result can serve as a divisor even without a device size.
  SIZEL s = ps->page;
  if (s.cx <= 0 || s.cy <= 0) s = {std::max<LONG>(ps->devWidth, 1), std::max<LONG>(ps->devHeight, 1)};
  return s;
}

// Default page viewport: the page at device resolution.
RECTL DefaultViewport(const PresSpace* ps) {
  // The result starts at 0,0 and its right and top edges lie one past the last pel. Callers must
  // set page, options and device size first, as all three are read here.
  SIZEL page = EffectivePage(ps);
  int64_t upm = UnitsPerMetre(ps->options);
  LONG vw = page.cx, vh = page.cy;
  if (upm) {
    // These resolutions serve a PS without a device context; an associated one supplies its own.
    LONG resX = 3790, resY = 3790;
    if (DeviceContext* dc = LookupDC(ps->hdc)) {
      resX = dc->resX;
      resY = dc->resY;
    }
    // Units times pels per metre, over units per metre, truncated: a page 2100 low-metric units
    // wide at 3790 pels per metre gives 2100 * 3790 / 10000 = 795 pels. The 64-bit product avoids
    // overflow.
    vw = static_cast<LONG>(int64_t{page.cx} * resX / upm);
    vh = static_cast<LONG>(int64_t{page.cy} * resY / upm);
  }
  return {0, 0, vw, vh};
}

// Sets the flag that page and device coordinates are equal, which lets NoteBounds skip its
// conversion. It has to be refreshed after a change of viewport or page, and of the device size
// too when the page is 0x0.
void UpdateMapping(PresSpace* ps) {
  SIZEL page = EffectivePage(ps);
  const RECTL& v = ps->viewport;
  ps->identityMap = v.xLeft == 0 && v.yBottom == 0 && v.xRight == page.cx && v.yTop == page.cy;
}

// Clearing the id maps drops the associations; the bitmaps are not deleted here. Fonts are shared
// pointers, so one that a saved state also refers to stays alive.
void ResetAttributes(PresSpace* ps) {
  ps->attrs = Attributes();
  ResetColorTable(&ps->colors);
  ps->palette = 0;
  ps->bitmapIds.clear();
  ps->patternTile.reset();
  ps->fontIds.clear();
}

// Ownership of the region is given up only when it is still recorded for this PS, so a region that
// now belongs to another is left alone. The cached effective clip must be invalidated last, as it
// was built from these parts.
void ResetClip(PresSpace* ps) {
  if (ps->clipRgn && RegionOwner(ps->clipRgn) == ps->handle) SetRegionOwner(ps->clipRgn, 0);
  ps->clipRgn = 0;
  ps->hasUserClip = false;
  pixman_region32_clear(&ps->userClip);
  ps->hasClipPath = false;
  pixman_region32_clear(&ps->clipPath);
  InvalidateClip(ps);
}

// Page, options and viewport are left as they are, so callers recompute the viewport afterwards.
// Saved states are discarded; GpiSetPS moves them aside first to keep them.
void ResetAll(PresSpace* ps) {
  ResetAttributes(ps);
  ResetClip(ps);
  ps->path = PathState();
  ps->saved.clear();
  ps->drawDisplay = true;
  ps->collectBoundary = false;
  ps->boundaryEmpty = true;
  ps->boundary = {0, 0, 0, 0};
}

// Places a surface PS on its surface. The clip arrives in surface coordinates, and a null clip
// means no visible region limit, whereas an empty one hides everything.
void SetSurfaceGeometry(PresSpace* ps, LONG ox, LONG oy, LONG cx, LONG cy,
                        const pixman_region32_t* clip) {
  ps->originX = ox;
  ps->originY = oy;
  ps->devWidth = std::max<LONG>(cx, 0);
  ps->devHeight = std::max<LONG>(cy, 0);
  pixman_region32_clear(&ps->visClip);
  ps->hasVisClip = clip != nullptr;
  if (clip) {
    // Shifted by the origin into device pels: with the origin at 100,50, a clip corner at 110,60
    // becomes 10,10.
    pixman_region32_copy(&ps->visClip, clip);
    pixman_region32_translate(&ps->visClip, -ox, -oy);
  }
  if (DeviceContext* dc = LookupDC(ps->hdc)) {
    dc->width = ps->devWidth;
    dc->height = ps->devHeight;
  }
  // This has to follow the new device size, since a 0x0 page takes its size from there.
  ps->viewport = DefaultViewport(ps);
  UpdateMapping(ps);
  InvalidateClip(ps);
}

void FillCapsFromScreen(DeviceContext* dc) {
  dc->resX = dc->resY = 3790;
  dc->fontResX = dc->fontResY = 96;
  dc->colors = 16777216;
  dc->planes = 1;
  dc->bitCount = 24;
}

}  // namespace

// All four regions need valid contents before first use, since later code clears, copies over or
// finalises them without checking.
PresSpace::PresSpace() {
  pixman_region32_init(&visClip);
  pixman_region32_init(&userClip);
  pixman_region32_init(&clipPath);
  pixman_region32_init(&effClip);
  ResetColorTable(&colors);
}

PresSpace::~PresSpace() {
  pixman_region32_fini(&visClip);
  pixman_region32_fini(&userClip);
  pixman_region32_fini(&clipPath);
  pixman_region32_fini(&effClip);
}

DeviceContext* LookupDC(HDC hdc) { return hdc ? DcTable().Find(hdc) : nullptr; }
namespace {
// Bumped before a PS record goes away, so that the per-thread lookup cache forgets it.
std::atomic<uint64_t> gPsEpoch{0};

// Hands ownership to the caller. Where the result is ignored, the record is destroyed at the end
// of that statement and earlier pointers to it dangle.
std::unique_ptr<PresSpace> RemovePS(HPS hps) {
  gPsEpoch.fetch_add(1, std::memory_order_acq_rel);
  return PsTable().Remove(hps);
}
}  // namespace

// Drawing calls look their PS up several times, and blits alternate between two: the last
// two found on this thread are kept.
PresSpace* LookupPS(HPS hps) {
  // The thread's last answers, valid while no PS was destroyed. Initial-exec: every call
  // reads them, and the general model costs a call.
  struct Last {
    // Slot 0 holds the most recently used entry and slot 1 the one before it; a miss pushes out
    // slot 1.
    HPS handle[2];
    PresSpace* ps[2];
    uint64_t epoch;
  };
  static thread_local Last last __attribute__((tls_model("initial-exec"))) = {{0, 0}, {nullptr, nullptr}, 0};
  if (!hps) return nullptr;
  // The epoch is shared by all threads, so destroying any PS empties each thread's cache at its
  // next lookup.
  uint64_t epoch = gPsEpoch.load(std::memory_order_acquire);
  if (epoch == last.epoch) {
    if (hps == last.handle[0]) return last.ps[0];
    if (hps == last.handle[1]) {
      // Swapping keeps the order of use right. After looking up A, B, A, slot 0 is A, and a new C
      // then evicts B, not A.
      std::swap(last.handle[0], last.handle[1]);
      std::swap(last.ps[0], last.ps[1]);
      return last.ps[0];
    }
  } else {
    last = {{0, 0}, {nullptr, nullptr}, epoch};
  }
  // A failed lookup leaves the cache unchanged, so unknown handles go to the table every time.
  PresSpace* ps = PsTable().Find(hps);
  if (ps) {
    last.handle[1] = last.handle[0];
    last.ps[1] = last.ps[0];
    last.handle[0] = hps;
    last.ps[0] = ps;
  }
  return ps;
}

namespace {
std::mutex gFactoryLock;
std::unordered_map<LONG, DcFactory>& Factories() {
  static std::unordered_map<LONG, DcFactory> map;
  return map;
}
// The factory is copied out under the lock and called by DevOpenDC after the lock is released, so
// a factory may itself open contexts or change registrations without deadlock.
DcFactory FactoryFor(LONG type) {
  std::lock_guard<std::mutex> lock(gFactoryLock);
  auto it = Factories().find(type);
  return it == Factories().end() ? nullptr : it->second;
}
}  // namespace

// Returns the factory registered before, or null, so a caller can put it back later. A null
// factory removes the entry, and DevOpenDC then uses its built-in handling.
DcFactory SetDcFactory(LONG type, DcFactory factory) {
  std::lock_guard<std::mutex> lock(gFactoryLock);
  auto it = Factories().find(type);
  DcFactory old = it == Factories().end() ? nullptr : it->second;
  if (factory) Factories()[type] = factory;
  else Factories().erase(type);
  return old;
}

// The handle exists only once the table has taken ownership, so the raw pointer is kept to write
// the handle into the record afterwards.
HDC CreateDeviceContext(std::unique_ptr<DeviceContext> dc) {
  DeviceContext* raw = dc.get();
  HDC h = DcTable().Add(std::move(dc));
  raw->handle = h;
  return h;
}

// Derives the drawing target and device size again from the associated context. Call it after
// ps->hdc changes, and before a context goes away, because the PS keeps borrowed pointers to its
// recorder and pels.
void RetargetPS(PresSpace* ps) {
  DeviceContext* dc = LookupDC(ps->hdc);
  // Everything is cleared first, so a PS without a context, or one whose context has no pels, ends
  // with an empty target. Its device size keeps the former values when there is no context.
  ps->target = PelBuffer();
  ps->surface = nullptr;
  // mono concerns two-colour printers and their information contexts; targetMono, set below,
  // concerns a one-bit bitmap in a memory context.
  ps->mono = dc && (dc->kind == DcKind::Printer || dc->kind == DcKind::Info) && dc->colors == 2;
  ps->targetMono = false;
  ps->recorder = dc ? dc->recorder.get() : nullptr;
  if (dc) {
    switch (dc->kind) {
      case DcKind::Screen:
        if (dc->surface) {
          ps->surface = dc->surface;
          ps->target = {dc->surface->bits, dc->surface->width, dc->surface->height,
                        dc->surface->stride, false};
        }
        // A surface PS covers just a part of its surface, and SetSurfaceGeometry sets its size, so
        // the context's size must not replace it.
        if (!ps->surfacePS) {
          ps->devWidth = dc->width;
          ps->devHeight = dc->height;
        }
        break;
      case DcKind::Memory: {
        LONG bitCount = 0;
        PelBuffer buf;
        // With no usable bitmap the size becomes 0x0, which makes the effective clip empty.
        // Otherwise the context takes the bitmap's size, which DevQueryCaps then reports.
        if (dc->bitmap && BitmapPelBuffer(dc->bitmap, &buf, &bitCount)) {
          ps->target = buf;
          ps->targetMono = bitCount == 1;
          dc->width = buf.width;
          dc->height = buf.height;
        } else {
          dc->width = dc->height = 0;
        }
        ps->originX = ps->originY = 0;
        ps->devWidth = dc->width;
        ps->devHeight = dc->height;
        break;
      }
      case DcKind::Printer:
        ps->target = dc->page;
        ps->originX = ps->originY = 0;
        ps->devWidth = dc->width;
        ps->devHeight = dc->height;
        break;
      // These contexts have a size but no pels to draw on, so the target stays empty.
      case DcKind::Info:
      case DcKind::Metafile:
        ps->devWidth = dc->width;
        ps->devHeight = dc->height;
        break;
    }
  }
  // A 0x0 page follows the device, so its viewport is recomputed. A page with its own size keeps
  // the viewport it has, including one set by the application.
  if (ps->page.cx <= 0 || ps->page.cy <= 0) ps->viewport = DefaultViewport(ps);
  UpdateMapping(ps);
  InvalidateClip(ps);
}

const pixman_region32_t* EffectiveClip(PresSpace* ps) {
  // The result is cached until something invalidates it. The pointer refers to storage inside the
  // PS, so a later rebuild changes what it shows.
  if (!ps->clipDirty) return &ps->effClip;
  pixman_region32_t& r = ps->effClip;
  // init_rect treats its target as uninitialised memory, so the old storage has to be released
  // first or it would leak.
  pixman_region32_fini(&r);
  if (ps->surfacePS) {
    // The surface bounds, in device pels; narrowed by the window's visible region.
    pixman_region32_init_rect(&r, -ps->originX, -ps->originY,
                              static_cast<unsigned>(std::max(ps->target.width, 0)),
                              static_cast<unsigned>(std::max(ps->target.height, 0)));
    if (ps->hasVisClip) pixman_region32_intersect(&r, &r, &ps->visClip);
  } else {
    // Limited both by the device size and by the pels left beyond the origin. An empty target
    // gives 0 or less, which is raised to 0 because the size is passed as unsigned.
    LONG w = std::min<LONG>(ps->devWidth, ps->target.width - ps->originX);
    LONG h = std::min<LONG>(ps->devHeight, ps->target.height - ps->originY);
    pixman_region32_init_rect(&r, 0, 0, static_cast<unsigned>(std::max<LONG>(w, 0)),
                              static_cast<unsigned>(std::max<LONG>(h, 0)));
  }
  if (ps->hasUserClip) pixman_region32_intersect(&r, &r, &ps->userClip);
  if (ps->hasClipPath) pixman_region32_intersect(&r, &r, &ps->clipPath);
  ps->clipDirty = false;
  return &r;
}

// Scales from the page to the viewport, rounding down on both sides of zero so pels stay evenly
// spaced. On a page 1000 wide with a viewport from 100 to 600, x = 3 gives 101 and x = -1 gives
// 99.
POINTL ToDeviceMapped(const PresSpace* ps, POINTL p) {
  SIZEL page = EffectivePage(ps);
  const RECTL& v = ps->viewport;
  int64_t vw = int64_t{v.xRight} - v.xLeft, vh = int64_t{v.yTop} - v.yBottom;
  int64_t x = v.xLeft + FloorDiv128(static_cast<__int128>(p.x) * vw, page.cx);
  int64_t y = v.yBottom + FloorDiv128(static_cast<__int128>(p.y) * vh, page.cy);
  auto clamp = [](int64_t a) {
    return static_cast<LONG>(std::clamp<int64_t>(a, -(int64_t{1} << 30), int64_t{1} << 30));
  };
  return {clamp(x), clamp(y)};
}

// The corners are sorted after mapping because a viewport may have its right edge left of its left
// edge, which mirrors the figure.
RECTL RectToDevice(const PresSpace* ps, const RECTL& r) {
  POINTL a = ToDevice(ps, {r.xLeft, r.yBottom});
  POINTL b = ToDevice(ps, {r.xRight, r.yTop});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Takes a rectangle in device pels whose right and top edges are exclusive, so equal edges mean
// nothing was drawn. Boundary data and surface damage are both updated from it.
void NoteDrawn(PresSpace* ps, const RECTL& d) {
  if (d.xLeft >= d.xRight || d.yBottom >= d.yTop) return;
  NoteBounds(ps, d);
  NoteSurfaceChanged(ps, d);
}

// Damage is recorded in surface coordinates, hence the added origin. Targets without a surface,
// such as memory bitmaps, need no record.
void NoteSurfaceChanged(PresSpace* ps, const RECTL& d) {
  if (!ps->surface || !CanDraw(ps)) return;
  NoteDamage(ps->surface, ps->originX + d.xLeft, ps->originY + d.yBottom, ps->originX + d.xRight,
             ps->originY + d.yTop);
  ps->surface->generation.Bump();
}

void NoteBounds(PresSpace* ps, const RECTL& d) {
  if (d.xLeft >= d.xRight || d.yBottom >= d.yTop) return;
  if (ps->collectBoundary) {
    RECTL p = d;
    if (!ps->identityMap) {
      SIZEL page = EffectivePage(ps);
      const RECTL& v = ps->viewport;
      // Raising the size to 1 keeps the division below defined.
      int64_t vw = std::max<int64_t>(int64_t{v.xRight} - v.xLeft, 1);
      int64_t vh = std::max<int64_t>(int64_t{v.yTop} - v.yBottom, 1);
      auto clampL = [](int64_t a) {
        return static_cast<LONG>(std::clamp<int64_t>(a, INT32_MIN, INT32_MAX));
      };
      // Left and bottom round down, while right and top round up by negating twice, so the page
      // rectangle encloses all the pels. With a page of 100 over 300 pels, 10 to 20 becomes 3 to
      // 7.
      p.xLeft = clampL(FloorDiv128(static_cast<__int128>(int64_t{d.xLeft} - v.xLeft) * page.cx, vw));
      p.yBottom = clampL(FloorDiv128(static_cast<__int128>(int64_t{d.yBottom} - v.yBottom) * page.cy, vh));
      p.xRight = clampL(-FloorDiv128(-static_cast<__int128>(int64_t{d.xRight} - v.xLeft) * page.cx, vw));
      p.yTop = clampL(-FloorDiv128(-static_cast<__int128>(int64_t{d.yTop} - v.yBottom) * page.cy, vh));
    }
    // The first rectangle replaces the stored zeros; merging with them would stretch the bounds to
    // the page origin.
    if (ps->boundaryEmpty) {
      ps->boundary = p;
      ps->boundaryEmpty = false;
    } else {
      ps->boundary.xLeft = std::min(ps->boundary.xLeft, p.xLeft);
      ps->boundary.yBottom = std::min(ps->boundary.yBottom, p.yBottom);
      ps->boundary.xRight = std::max(ps->boundary.xRight, p.xRight);
      ps->boundary.yTop = std::max(ps->boundary.yTop, p.yTop);
    }
  }
}

// ---- Surface presentation spaces (window manager) ---------------------------------------------

HPS CreateSurfacePS(HAB hab, Surface* surface, LONG originX, LONG originY, LONG cx, LONG cy,
                    const pixman_region32_t* clip, HWND hwnd) {
  // The surface is borrowed, not owned. A private screen context is created along with the PS, and
  // DestroySurfacePS removes both.
  if (!surface) return 0;
  auto dc = std::make_unique<DeviceContext>();
  dc->hab = hab;
  dc->kind = DcKind::Screen;
  dc->surface = surface;
  dc->hwnd = hwnd;
  FillCapsFromScreen(dc.get());
  HDC hdc = CreateDeviceContext(std::move(dc));
  auto ps = std::make_unique<PresSpace>();
  PresSpace* raw = ps.get();
  raw->hab = hab;
  raw->hdc = hdc;
  raw->hwnd = hwnd;
  // This must be set before RetargetPS, which otherwise takes the size of the still unsized
  // context.
  raw->surfacePS = true;
  raw->options = PU_PELS | GPIT_MICRO | GPIA_ASSOC;
  HPS h = PsTable().Add(std::move(ps));
  raw->handle = h;
  LookupDC(hdc)->ps = h;
  RetargetPS(raw);
  // Geometry comes last, as it also writes the size into the context and needs the PS to be linked
  // to it.
  SetSurfaceGeometry(raw, originX, originY, cx, cy, clip);
  return h;
}

// Gives an existing surface PS a new place and clip while keeping its handle, context and window.
// Attributes, clips, path and saved states return to their defaults, as does a page set by the
// application.
void ResetSurfacePS(HPS hps, LONG originX, LONG originY, LONG cx, LONG cy,
                    const pixman_region32_t* clip) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !ps->surfacePS) return;
  ResetAll(ps);
  ps->page = {0, 0};
  RetargetPS(ps);
  SetSurfaceGeometry(ps, originX, originY, cx, cy, clip);
}

void DestroySurfacePS(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !ps->surfacePS) return;
  // The context handle is copied out because the record is gone after RemovePS. The clip is reset
  // before that, while the PS handle can still be compared with the region's owner.
  HDC hdc = ps->hdc;
  ResetClip(ps);
  RemovePS(hps);
  DcTable().Remove(hdc);
}

HWND SurfacePSWindow(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  return ps && ps->surfacePS ? ps->hwnd : 0;
}

// Each output is optional. clipOut must already be an initialised region, and receives the
// effective clip moved back from device pels to surface coordinates, the reverse of the shift in
// SetSurfaceGeometry.
BOOL SurfacePSTarget(HPS hps, Surface** surface, LONG* originX, LONG* originY,
                     pixman_region32_t* clipOut) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !ps->surfacePS) return FALSE;
  if (surface) *surface = ps->surface;
  if (originX) *originX = ps->originX;
  if (originY) *originY = ps->originY;
  if (clipOut) {
    pixman_region32_copy(clipOut, EffectiveClip(ps));
    pixman_region32_translate(clipOut, ps->originX, ps->originY);
  }
  return TRUE;
}

}  // namespace pm

using namespace pm;

// ---- Device contexts --------------------------------------------------------------------------

extern "C" {

HDC APIENTRY DevOpenDC(HAB hab, LONG lType, PCSZ pszToken, LONG lCount, PDEVOPENDATA pdopData,
                       HDC hdcComp) {
  // A registered factory goes first and has three outcomes: a handle is returned as is, kDcRefused
  // makes the call fail, and 0 falls through to the built-in types below.
  if (DcFactory factory = FactoryFor(lType)) {
    if (HDC made = factory(hab, lType, pszToken, lCount, pdopData, hdcComp))
      return made == kDcRefused ? 0 : made;
  }
  auto dc = std::make_unique<DeviceContext>();
  dc->hab = hab;
  dc->type = lType;
  FillCapsFromScreen(dc.get());
  DeviceContext* comp = LookupDC(hdcComp);
  switch (lType) {
    case OD_MEMORY:
      // A memory context has no size of its own; RetargetPS takes it from the selected bitmap.
      dc->kind = DcKind::Memory;
      if (comp) {  // bitmaps in the format of the compatible device
        dc->resX = comp->resX;
        dc->resY = comp->resY;
        dc->fontResX = comp->fontResX;
        dc->fontResY = comp->fontResY;
        dc->colors = comp->colors;
        dc->planes = comp->planes;
        dc->bitCount = comp->bitCount;
      }
      break;
    case OD_INFO:
      dc->kind = DcKind::Info;
      break;
    default:
      return 0;  // no factory for printer or metafile contexts
  }
  return CreateDeviceContext(std::move(dc));
}

HMF APIENTRY DevCloseDC(HDC hdc) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return 0;
  if (PresSpace* ps = LookupPS(dc->ps)) {
    if (ps->surfacePS) return 0;  // owned by the window manager
    // The PS is detached before the context is closed, since its target, surface and recorder
    // pointers come from that context. The PS itself survives and can be associated again.
    ps->hdc = 0;
    RetargetPS(ps);
  }
  // onClose runs while the record is still in the table, and its result becomes the return value,
  // so closing can yield a handle; without one the result is DEV_OK.
  HMF result = dc->onClose ? dc->onClose(*dc) : DEV_OK;
  DcTable().Remove(hdc);
  return result;
}

BOOL APIENTRY DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray) {
  DeviceContext* dc = LookupDC(hdc);
  // A null array is accepted when no items are asked for.
  if (!dc || lStart < 0 || lCount < 0 || (lCount && !alArray)) return FALSE;
  for (LONG i = 0; i < lCount; ++i) {
    LONG item = lStart + i, v = 0;
    switch (item) {
      case CAPS_FAMILY: v = dc->type; break;
      case CAPS_TECHNOLOGY:
        v = dc->kind == DcKind::Printer ? CAPS_TECH_RASTER_PRINTER : CAPS_TECH_RASTER_DISPLAY;
        break;
      case CAPS_DRIVER_VERSION: v = 0x100; break;
      case CAPS_WIDTH: v = dc->width; break;
      case CAPS_HEIGHT: v = dc->height; break;
      // Counts whole cells of the 8x16 character size reported below: a width of 640 gives 80
      // columns, and a partial cell is dropped.
      case CAPS_WIDTH_IN_CHARS: v = dc->width / 8; break;
      case CAPS_HEIGHT_IN_CHARS: v = dc->height / 16; break;
      case CAPS_HORIZONTAL_RESOLUTION: v = dc->resX; break;
      case CAPS_VERTICAL_RESOLUTION: v = dc->resY; break;
      case CAPS_CHAR_WIDTH: v = 8; break;
      case CAPS_CHAR_HEIGHT: v = 16; break;
      case CAPS_SMALL_CHAR_WIDTH: v = 6; break;
      case CAPS_SMALL_CHAR_HEIGHT: v = 12; break;
      case CAPS_COLORS: v = dc->colors; break;
      case CAPS_COLOR_PLANES: v = dc->planes; break;
      case CAPS_COLOR_BITCOUNT: v = dc->bitCount; break;
      case CAPS_COLOR_TABLE_SUPPORT: v = 1; break;
      case CAPS_MOUSE_BUTTONS: v = dc->kind == DcKind::Screen ? 3 : 0; break;
      case CAPS_FOREGROUND_MIX_SUPPORT: v = 0x7F; break;
      case CAPS_BACKGROUND_MIX_SUPPORT: v = 0x7F; break;
      case CAPS_BITMAP_FORMATS: v = 1; break;
      case CAPS_RASTER_CAPS: v = 0x0F; break;
      case CAPS_MARKER_HEIGHT:
      case CAPS_MARKER_WIDTH: v = 8; break;
      case CAPS_PHYS_COLORS: v = dc->colors; break;
      case CAPS_COLOR_INDEX: v = 15; break;
      case CAPS_HORIZONTAL_FONT_RES: v = dc->fontResX; break;
      case CAPS_VERTICAL_FONT_RES: v = dc->fontResY; break;
      case CAPS_LINEWIDTH_THICK: v = 2; break;
      // Unknown items yield 0 instead of failing the call, so a range may run past the known ones.
      default: v = 0; break;
    }
    alArray[i] = v;
  }
  return TRUE;
}

// ---- Presentation spaces ----------------------------------------------------------------------

HPS APIENTRY GpiCreatePS(HAB hab, HDC hdc, PSIZEL psizlSize, ULONG flOptions) {
  DeviceContext* dc = LookupDC(hdc);
  // Association needs an existing context that has no PS yet, as a context holds a single PS
  // handle.
  if ((flOptions & GPIA_ASSOC) && (!dc || dc->ps)) return 0;
  auto ps = std::make_unique<PresSpace>();
  PresSpace* raw = ps.get();
  raw->hab = hab;
  raw->options = flOptions;
  if (psizlSize) raw->page = *psizlSize;
  // Failing here is still free of side effects: the PS is not in the table and the context not yet
  // linked.
  if (raw->page.cx < 0 || raw->page.cy < 0) return 0;
  HPS h = PsTable().Add(std::move(ps));
  raw->handle = h;
  // Without GPIA_ASSOC the given context is ignored, and GpiAssociate can link one later.
  if ((flOptions & GPIA_ASSOC) && dc) {
    raw->hdc = hdc;
    dc->ps = h;
    // A metafile's device is its page.
    if (dc->kind == DcKind::Metafile) {
      // This reads the resolution through raw->hdc, so the link comes first; RetargetPS then
      // copies the size set here into the PS.
      RECTL v = DefaultViewport(raw);
      dc->width = v.xRight;
      dc->height = v.yTop;
    }
  }
  RetargetPS(raw);
  // RetargetPS computes the viewport just for a 0x0 page, so a page with its own size gets its
  // first viewport here.
  raw->viewport = DefaultViewport(raw);
  UpdateMapping(raw);
  return h;
}

BOOL APIENTRY GpiDestroyPS(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || ps->surfacePS) return FALSE;
  // The context stays open and becomes free for another PS.
  if (DeviceContext* dc = LookupDC(ps->hdc)) dc->ps = 0;
  ResetClip(ps);
  RemovePS(hps);
  return TRUE;
}

ULONG PmTestQueryPSCount(void) {
  ULONG n = 0;
  PsTable().ForEach([&](ULONG, PresSpace&) { ++n; });
  return n;
}

// Adds up the font ids in the current state of each PS. Ids held in saved states are not counted,
// and a font shared by two ids counts twice.
ULONG PmTestQueryFontCount(void) {
  ULONG n = 0;
  PsTable().ForEach([&](ULONG, PresSpace& ps) { n += ULONG(ps.fontIds.size()); });
  return n;
}

ULONG PmTestQueryDCCount(void) {
  ULONG n = 0;
  DcTable().ForEach([&](ULONG, DeviceContext&) { ++n; });
  return n;
}

BOOL APIENTRY GpiAssociate(HPS hps, HDC hdc) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || ps->surfacePS) return FALSE;
  // A null context dissociates, and succeeds even if nothing was associated.
  if (hdc == 0) {
    if (DeviceContext* old = LookupDC(ps->hdc)) old->ps = 0;
    ps->hdc = 0;
    RetargetPS(ps);
    return TRUE;
  }
  DeviceContext* dc = LookupDC(hdc);
  // Both sides must be free: a PS has to be dissociated before it can move to another context.
  if (!dc || dc->ps || ps->hdc) return FALSE;
  ps->hdc = hdc;
  dc->ps = hps;
  RetargetPS(ps);
  return TRUE;
}

HDC APIENTRY GpiQueryDevice(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  return ps ? ps->hdc : 0;
}

// Pushes a copy of the state and returns its 1-based position, so the first save gives 1. The
// current path, draw controls and boundary data are not part of it.
LONG APIENTRY GpiSavePS(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  if (!ps) return 0;
  auto s = std::make_unique<SavedState>();
  s->attrs = ps->attrs;
  s->colors = ps->colors;
  s->palette = ps->palette;
  s->page = ps->page;
  s->options = ps->options;
  s->viewport = ps->viewport;
  s->identityMap = ps->identityMap;
  s->clipRgn = ps->clipRgn;
  s->hasUserClip = ps->hasUserClip;
  pixman_region32_copy(&s->userClip, &ps->userClip);
  s->hasClipPath = ps->hasClipPath;
  pixman_region32_copy(&s->clipPath, &ps->clipPath);
  s->bitmapIds = ps->bitmapIds;
  s->fontIds = ps->fontIds;
  s->patternTile = ps->patternTile;
  ps->saved.push_back(std::move(s));
  return static_cast<LONG>(ps->saved.size());
}

BOOL APIENTRY GpiRestorePS(HPS hps, LONG lPSid) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || ps->saved.empty() || lPSid == 0) return FALSE;
  LONG depth = static_cast<LONG>(ps->saved.size());
  // With three states saved, -1 selects 3 and -3 selects 1, while -4 gives 0 and is refused.
  LONG target = lPSid > 0 ? lPSid : depth + lPSid + 1;  // -1: the last one saved
  if (target < 1 || target > depth) return FALSE;
  // The chosen state and those saved after it are removed: restoring 2 of 3 leaves just the first,
  // so an id can be used once.
  std::unique_ptr<SavedState> s = std::move(ps->saved[target - 1]);
  ps->saved.resize(target - 1);
  ps->attrs = s->attrs;
  ps->colors = s->colors;
  ps->palette = s->palette;
  ps->page = s->page;
  ps->options = s->options;
  ps->viewport = s->viewport;
  ps->identityMap = s->identityMap;
  if (ps->clipRgn != s->clipRgn) {
    // The region in use now is released before the saved one is claimed, again only if this PS
    // still owns it.
    if (ps->clipRgn && RegionOwner(ps->clipRgn) == ps->handle) SetRegionOwner(ps->clipRgn, 0);
    // The saved clip's rectangles come back; its handle only if it still exists.
    ps->clipRgn = s->clipRgn && SetRegionOwner(s->clipRgn, ps->handle) ? s->clipRgn : 0;
  }
  ps->hasUserClip = s->hasUserClip;
  pixman_region32_copy(&ps->userClip, &s->userClip);
  ps->hasClipPath = s->hasClipPath;
  pixman_region32_copy(&ps->clipPath, &s->clipPath);
  ps->bitmapIds = s->bitmapIds;
  ps->fontIds = s->fontIds;
  ps->patternTile = s->patternTile;
  // The cached clip was built from the regions just replaced, so it has to be rebuilt at the next
  // use.
  InvalidateClip(ps);
  return TRUE;
}

BOOL APIENTRY GpiResetPS(HPS hps, ULONG flOptions) {
  PresSpace* ps = LookupPS(hps);
  if (!ps) return FALSE;
  // GRES_ALL takes precedence over GRES_ATTRS and keeps the page size and units. The viewport
  // returns to its default, undoing GpiSetPageViewport.
  if (flOptions & GRES_ALL) {
    ResetAll(ps);
    ps->viewport = DefaultViewport(ps);
    UpdateMapping(ps);
  } else if (flOptions & GRES_ATTRS) {
    // The colour table, palette, bitmap and font ids, and clipping stay in force.
    ps->attrs = Attributes();
  }
  return TRUE;
}

ULONG APIENTRY GpiQueryPS(HPS hps, PSIZEL psizlSize) {
  PresSpace* ps = LookupPS(hps);
  if (!ps) return 0;
  // A 0x0 page is reported as the device size it stands for, not as zeros.
  if (psizlSize) *psizlSize = EffectivePage(ps);
  return ps->options;
}

BOOL APIENTRY GpiSetPS(HPS hps, const SIZEL* psizlSize, ULONG flOptions) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || (psizlSize && (psizlSize->cx < 0 || psizlSize->cy < 0))) return FALSE;
  ps->page = psizlSize ? *psizlSize : SIZEL{0, 0};
  // Only the unit bits are taken from the caller; the format and association bits keep their
  // values from creation.
  ps->options = (ps->options & ~PS_UNITS) | (flOptions & PS_UNITS);
  // The states saved before stay: a caller restores them across a page change.
  std::vector<std::unique_ptr<SavedState>> saved = std::move(ps->saved);
  ResetAll(ps);
  ps->saved = std::move(saved);
  // Computed after the new page and units are stored, as both determine the viewport.
  ps->viewport = DefaultViewport(ps);
  UpdateMapping(ps);
  return TRUE;
}

BOOL APIENTRY GpiQueryPageViewport(HPS hps, PRECTL prclViewport) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !prclViewport) return FALSE;
  *prclViewport = ps->viewport;
  return TRUE;
}

BOOL APIENTRY GpiSetPageViewport(HPS hps, const RECTL* prcl) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !prcl) return FALSE;
  // Viewports stay within +-2^30 pels, so that their sizes fit the mapping's arithmetic.
  constexpr LONG kLim = 1 << 30;
  auto lim = [](int64_t a) { return static_cast<LONG>(std::clamp<int64_t>(a, -kLim, kLim)); };
  RECTL v = {lim(prcl->xLeft), lim(prcl->yBottom), lim(prcl->xRight), lim(prcl->yTop)};
  if (v.xRight == v.xLeft || v.yTop == v.yBottom) {
    // An empty viewport keeps the natural size, placed at its left and top.
    RECTL def = DefaultViewport(ps);
    // One empty side is enough to replace both. With a natural size of 640x480, the rectangle
    // 10,300 to 10,500 becomes 10,20 to 650,500. Reversed edges are not empty and are kept as a
    // mirrored mapping.
    int64_t w = int64_t{def.xRight} - def.xLeft, h = int64_t{def.yTop} - def.yBottom;
    v = {v.xLeft, lim(int64_t{v.yTop} - h), lim(int64_t{v.xLeft} + w), v.yTop};
  }
  ps->viewport = v;
  UpdateMapping(ps);
  return TRUE;
}

BOOL APIENTRY GpiSetDrawControl(HPS hps, LONG lControl, LONG lValue) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || (lValue != DCTL_ON && lValue != DCTL_OFF)) return FALSE;
  switch (lControl) {
    case DCTL_DISPLAY: ps->drawDisplay = lValue == DCTL_ON; return TRUE;
    // Switching collection off keeps the rectangle gathered so far, and switching it on again
    // continues from it; GpiResetBoundaryData starts afresh.
    case DCTL_BOUNDARY: ps->collectBoundary = lValue == DCTL_ON; return TRUE;
    // These controls are accepted without being stored, so GpiQueryDrawControl reports them as
    // off.
    case DCTL_ERASE:
    case DCTL_DYNAMIC:
    case DCTL_CORRELATE: return TRUE;
    default: return FALSE;
  }
}

LONG APIENTRY GpiQueryDrawControl(HPS hps, LONG lControl) {
  PresSpace* ps = LookupPS(hps);
  if (!ps) return DCTL_ERROR;
  switch (lControl) {
    case DCTL_DISPLAY: return ps->drawDisplay ? DCTL_ON : DCTL_OFF;
    case DCTL_BOUNDARY: return ps->collectBoundary ? DCTL_ON : DCTL_OFF;
    case DCTL_ERASE:
    case DCTL_DYNAMIC:
    case DCTL_CORRELATE: return DCTL_OFF;
    default: return DCTL_ERROR;
  }
}

BOOL APIENTRY GpiResetBoundaryData(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  if (!ps) return FALSE;
  // The flag matters more than the zeros: it makes the next NoteBounds replace the rectangle
  // instead of extending it.
  ps->boundaryEmpty = true;
  ps->boundary = {0, 0, 0, 0};
  return TRUE;
}

BOOL APIENTRY GpiQueryBoundaryData(HPS hps, PRECTL prclBoundary) {
  // The rectangle is in page coordinates with exclusive right and top edges, as NoteBounds stores
  // it. Querying does not reset it.
  PresSpace* ps = LookupPS(hps);
  if (!ps || !prclBoundary) return FALSE;
  // Nothing drawn yet: an empty rectangle.
  *prclBoundary = ps->boundary;
  return TRUE;
}

}  // extern "C"
