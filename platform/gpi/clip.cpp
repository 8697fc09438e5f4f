// Clipping chosen by the caller: the clip region and clip rectangles (the clip path lives with
// the paths). All of it is held in device pels.
#include <algorithm>

#include "gpi/ps.h"
#include "gpi/region.h"

using namespace pm;

namespace {

LONG Complexity(const pixman_region32_t* r) { return RegionComplexity(r); }

// Everything the device could show, for clips that start from "no clip".
void WholeDevice(PresSpace* ps, pixman_region32_t* r) {
  // The corner at -2^30 and the size of 2^31 put the far edge at 2^30, so the edges fit int32_t
  // and the size still fits an unsigned.
  constexpr int32_t kBig = 1 << 30;
  // The region passed in is already initialised, so its storage is released before it is set up
  // again.
  pixman_region32_fini(r);
  pixman_region32_init_rect(r, -kBig, -kBig, 2u * kBig, 2u * kBig);
  (void)ps;
}

// A device rectangle of a clip call, limited to what a region can hold.
RECTL ClipRect(PresSpace* ps, const RECTL& r) {
  constexpr LONG kLim = 1 << 30;
  RECTL d = RectToDevice(ps, r);
  // With edges within plus or minus 2^30, a width is at most 2^31 and fits the unsigned sizes the
  // callers pass on. An inverted rectangle is not reordered here; the callers test for it.
  d.xLeft = std::clamp(d.xLeft, -kLim, kLim);
  d.xRight = std::clamp(d.xRight, -kLim, kLim);
  d.yBottom = std::clamp(d.yBottom, -kLim, kLim);
  d.yTop = std::clamp(d.yTop, -kLim, kLim);
  return d;
}

}  // namespace

extern "C" {

LONG APIENTRY GpiSetClipRegion(HPS hps, HRGN hrgn, HRGN* phrgnOld) {
  PresSpace* ps = LookupPS(hps);
  if (!ps) return RGN_ERROR;
  pixman_region32_t* rgn = nullptr;
  if (hrgn) {
    // The region's rectangles are copied; while selected it is the PS's and stays unchanged.
    rgn = LookupRegion(hrgn);
    // Both checks come before any change to the PS, so a failed call leaves the previous clip
    // selected.
    if (!rgn || !SetRegionOwner(hrgn, hps)) return RGN_ERROR;
  }
  if (phrgnOld) *phrgnOld = ps->clipRgn;
  // Selecting the same handle again must not release it, as that would undo the ownership just
  // taken.
  if (ps->clipRgn && ps->clipRgn != hrgn) SetRegionOwner(ps->clipRgn, 0);
  ps->clipRgn = hrgn;
  // A null region means no clipping, which differs from hasUserClip with an empty userClip, where
  // nothing can be drawn.
  ps->hasUserClip = rgn != nullptr;
  if (rgn) pixman_region32_copy(&ps->userClip, rgn);
  else pixman_region32_clear(&ps->userClip);
  InvalidateClip(ps);
  return Complexity(EffectiveClip(ps));
}

HRGN APIENTRY GpiQueryClipRegion(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  // This is the handle last selected; later intersect, exclude and offset calls change only the
  // copy in userClip.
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
  RECTL d = ClipRect(ps, *prcl);
  // Without a user clip the intersection has to start from everything, since intersecting with an
  // empty region would stay empty.
  if (!ps->hasUserClip) WholeDevice(ps, &ps->userClip);
  ps->hasUserClip = true;
  // An empty or inverted rectangle leaves nothing to draw on. Testing first also keeps a negative
  // width from becoming a huge unsigned one.
  if (d.xLeft >= d.xRight || d.yBottom >= d.yTop) {
    pixman_region32_clear(&ps->userClip);
  } else {
    pixman_region32_intersect_rect(&ps->userClip, &ps->userClip, d.xLeft, d.yBottom,
                                   static_cast<unsigned>(int64_t{d.xRight} - d.xLeft),
                                   static_cast<unsigned>(int64_t{d.yTop} - d.yBottom));
  }
  InvalidateClip(ps);
  return Complexity(EffectiveClip(ps));
}

LONG APIENTRY GpiExcludeClipRectangle(HPS hps, const RECTL* prcl) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !prcl) return RGN_ERROR;
  RECTL d = ClipRect(ps, *prcl);
  if (!ps->hasUserClip) WholeDevice(ps, &ps->userClip);
  ps->hasUserClip = true;
  // Excluding an empty rectangle removes nothing, whereas intersecting with one clears the clip.
  if (d.xLeft < d.xRight && d.yBottom < d.yTop) {
    pixman_region32_t hole;
    pixman_region32_init_rect(&hole, d.xLeft, d.yBottom, static_cast<unsigned>(int64_t{d.xRight} - d.xLeft),
                              static_cast<unsigned>(int64_t{d.yTop} - d.yBottom));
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
    // The point is a distance, so the mapped origin is subtracted to cancel any page offset: if 0
    // maps to 100 and 5 to 105, the clip moves by 5.
    POINTL o = ToDevice(ps, {0, 0}), p = ToDevice(ps, *pptlPoint);
    pixman_region32_translate(&ps->userClip, p.x - o.x, p.y - o.y);
    InvalidateClip(ps);
  }
  return Complexity(EffectiveClip(ps));
}

}  // extern "C"
