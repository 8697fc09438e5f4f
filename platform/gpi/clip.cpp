// Clipping chosen by the caller: the clip region and clip rectangles (the clip path lives with
// the paths). All of it is held in device pels.
#include <algorithm>

#include "gpi/ps.h"

namespace pm {
// The region records (regions are global objects; a selected clip region is copied here).
pixman_region32_t* LookupRegion(HRGN hrgn);
}  // namespace pm

using namespace pm;

namespace {

LONG Complexity(const pixman_region32_t* r) {
  int n = pixman_region32_n_rects(const_cast<pixman_region32_t*>(r));
  return n == 0 ? RGN_NULL : n == 1 ? RGN_RECT : RGN_COMPLEX;
}

// Everything the device could show, for clips that start from "no clip".
void WholeDevice(PresSpace* ps, pixman_region32_t* r) {
  constexpr int32_t kBig = 1 << 30;
  pixman_region32_fini(r);
  pixman_region32_init_rect(r, -kBig, -kBig, 2u * kBig - 1, 2u * kBig - 1);
  (void)ps;
}

}  // namespace

extern "C" {

LONG APIENTRY GpiSetClipRegion(HPS hps, HRGN hrgn, HRGN* phrgnOld) {
  PresSpace* ps = LookupPS(hps);
  if (!ps) return RGN_ERROR;
  pixman_region32_t* rgn = nullptr;
  if (hrgn) {
    rgn = LookupRegion(hrgn);
    if (!rgn) return RGN_ERROR;
  }
  if (phrgnOld) *phrgnOld = ps->clipRgn;
  ps->clipRgn = hrgn;
  ps->hasUserClip = rgn != nullptr;
  if (rgn) pixman_region32_copy(&ps->userClip, rgn);
  else pixman_region32_clear(&ps->userClip);
  InvalidateClip(ps);
  return Complexity(EffectiveClip(ps));
}

HRGN APIENTRY GpiQueryClipRegion(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  return ps ? ps->clipRgn : HRGN_ERROR;
}

LONG APIENTRY GpiQueryClipBox(HPS hps, PRECTL prclBound) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !prclBound) return RGN_ERROR;
  const pixman_region32_t* clip = EffectiveClip(ps);
  const pixman_box32_t* e = pixman_region32_extents(const_cast<pixman_region32_t*>(clip));
  *prclBound = {e->x1, e->y1, e->x2, e->y2};
  return Complexity(clip);
}

LONG APIENTRY GpiIntersectClipRectangle(HPS hps, const RECTL* prcl) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !prcl) return RGN_ERROR;
  RECTL d = RectToDevice(ps, *prcl);
  if (!ps->hasUserClip) WholeDevice(ps, &ps->userClip);
  ps->hasUserClip = true;
  if (d.xLeft >= d.xRight || d.yBottom >= d.yTop) {
    pixman_region32_clear(&ps->userClip);
  } else {
    pixman_region32_intersect_rect(&ps->userClip, &ps->userClip, d.xLeft, d.yBottom,
                                   static_cast<unsigned>(d.xRight - d.xLeft),
                                   static_cast<unsigned>(d.yTop - d.yBottom));
  }
  InvalidateClip(ps);
  return Complexity(EffectiveClip(ps));
}

LONG APIENTRY GpiExcludeClipRectangle(HPS hps, const RECTL* prcl) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !prcl) return RGN_ERROR;
  RECTL d = RectToDevice(ps, *prcl);
  if (!ps->hasUserClip) WholeDevice(ps, &ps->userClip);
  ps->hasUserClip = true;
  if (d.xLeft < d.xRight && d.yBottom < d.yTop) {
    pixman_region32_t hole;
    pixman_region32_init_rect(&hole, d.xLeft, d.yBottom, static_cast<unsigned>(d.xRight - d.xLeft),
                              static_cast<unsigned>(d.yTop - d.yBottom));
    pixman_region32_subtract(&ps->userClip, &ps->userClip, &hole);
    pixman_region32_fini(&hole);
  }
  InvalidateClip(ps);
  return Complexity(EffectiveClip(ps));
}

LONG APIENTRY GpiOffsetClipRegion(HPS hps, const POINTL* pptlPoint) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !pptlPoint) return RGN_ERROR;
  if (ps->hasUserClip) {
    POINTL o = ToDevice(ps, {0, 0}), p = ToDevice(ps, *pptlPoint);
    pixman_region32_translate(&ps->userClip, p.x - o.x, p.y - o.y);
    InvalidateClip(ps);
  }
  return Complexity(EffectiveClip(ps));
}

}  // extern "C"

namespace pm {
// Until the region records are linked in, no region handle is known.
__attribute__((weak)) pixman_region32_t* LookupRegion(HRGN) { return nullptr; }
}  // namespace pm
