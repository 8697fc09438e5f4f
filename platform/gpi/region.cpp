// Regions: the handle table and the region calls over pixman regions in device pels.
#include "gpi/region.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "gpi/ps.h"

namespace pm {

namespace {

// Keeps each region as a record behind a handle and carries out the calls that build, combine,
// move, query and paint it. A typical call maps world coordinates to device pels through
// MappingPS, finds its record with FindRec or Writable, then leaves the geometry to pixman. The
// handle table is shared state, and a record's owner acts as a lock: while it is non-zero,
// Writable and GpiDestroyRegion refuse the region, though reading and painting still work.
// Rectangle lists pass through CollectBoxes into RegionFromBoxes.
struct RegionRec {
  pixman_region32_t rgn;
  HPS owner = 0;  // PS that has it selected as its clip
  RegionRec() { pixman_region32_init(&rgn); }
  ~RegionRec() { pixman_region32_fini(&rgn); }
  // A pixman region may point to heap storage that the destructor frees, so a member-wise copy
  // would free it twice.
  RegionRec(const RegionRec&) = delete;
  RegionRec& operator=(const RegionRec&) = delete;
};

HandleTable<RegionRec>& RgnTable() {
  static HandleTable<RegionRec> table(0x52000001u);
  return table;
}

// GpiCreateRegion reports failure as HRGN_ERROR, so that value is turned away here along with 0.
RegionRec* FindRec(HRGN h) {
  return h && h != HRGN_ERROR ? RgnTable().Find(h) : nullptr;
}

// The PS whose page mapping applies: null for hps 0 (device pels as given). ok is FALSE for an
// unknown non-zero handle.
PresSpace* MappingPS(HPS hps, bool* ok) {
  *ok = true;
  // ok stays true here, so callers must test ok, not the pointer, to tell hps 0 from a bad handle.
  if (!hps) return nullptr;
  PresSpace* ps = LookupPS(hps);
  if (!ps) *ok = false;
  return ps;
}

// Region coordinates stay within +-kLimit, so that widths, rims and offsets never overflow.
constexpr LONG kLimit = 1 << 29;
// Keeps the sums in RegionRim within 32 bits: its frame reaches 2^30 + 2^27 + 1 and growing adds
// at most another 2^27.
constexpr LONG kMaxRim = 1 << 27;

LONG Clamp(LONG v) {
  return std::clamp(v, -kLimit, kLimit);
}

RECTL MapRect(const PresSpace* ps, const RECTL& r) {
  // Without a PS the corners are only put in order: {10, 8, 2, 4} becomes {2, 4, 10, 8}.
  RECTL d = ps ? RectToDevice(ps, r)
               : RECTL{std::min(r.xLeft, r.xRight), std::min(r.yBottom, r.yTop),
                       std::max(r.xLeft, r.xRight), std::max(r.yBottom, r.yTop)};
  return {Clamp(d.xLeft), Clamp(d.yBottom), Clamp(d.xRight), Clamp(d.yTop)};
}

POINTL MapPoint(const PresSpace* ps, const POINTL& p) {
  return ps ? ToDevice(ps, p) : p;
}

// Device rectangles of world rectangles; false on a bad argument.
bool CollectBoxes(const PresSpace* ps, LONG n, const RECTL* rects,
                  std::vector<pixman_box32_t>* out) {
  // A null array is accepted only with a count of 0, which gives an empty region.
  if (n < 0 || (n > 0 && !rects)) return false;
  out->reserve(static_cast<size_t>(n));
  for (LONG i = 0; i < n; ++i) {
    RECTL d = MapRect(ps, rects[i]);
    // Rectangles without area, including those flattened by the clamp, are dropped without failing
    // the call.
    if (d.xLeft < d.xRight && d.yBottom < d.yTop)
      out->push_back({d.xLeft, d.yBottom, d.xRight, d.yTop});
  }
  return true;
}

// A region the caller may change: known and not selected as a clip.
RegionRec* Writable(HRGN h) {
  RegionRec* r = FindRec(h);
  return r && !r->owner ? r : nullptr;
}

}  // namespace

pixman_region32_t* LookupRegion(HRGN hrgn) {
  RegionRec* r = FindRec(hrgn);
  return r ? &r->rgn : nullptr;
}

HRGN CreateRegionHandle(const pixman_region32_t* rgn) {
  auto rec = std::make_unique<RegionRec>();
  if (rgn) pixman_region32_copy(&rec->rgn, const_cast<pixman_region32_t*>(rgn));
  return RgnTable().Add(std::move(rec));
}

bool SetRegionOwner(HRGN hrgn, HPS hps) {
  RegionRec* r = FindRec(hrgn);
  if (!r) return false;
  // Selecting again into the same PS passes, and hps 0 skips this test, releasing the region
  // whoever owns it.
  if (hps && r->owner && r->owner != hps) return false;
  r->owner = hps;
  return true;
}

bool RegionRects(HRGN hrgn, pixman_region32_t* out) {
  RegionRec* r = FindRec(hrgn);
  if (!r || !out) return false;
  pixman_region32_copy(out, &r->rgn);
  return true;
}

HPS RegionOwner(HRGN hrgn) {
  RegionRec* r = FindRec(hrgn);
  return r ? r->owner : 0;
}

LONG RegionComplexity(const pixman_region32_t* rgn) {
  // pixman merges boxes where it can, so {0, 0, 5, 10} and {5, 0, 10, 10} count as one and give
  // RGN_RECT.
  int n = pixman_region32_n_rects(const_cast<pixman_region32_t*>(rgn));
  return n == 0 ? RGN_NULL : n == 1 ? RGN_RECT : RGN_COMPLEX;
}

void RegionFromBoxes(pixman_region32_t* rgn, std::vector<pixman_box32_t>& boxes) {
  // pixman_region32_init_rects overwrites the structure without freeing what it held, so the old
  // contents go first, and each path below must initialise rgn again.
  pixman_region32_fini(rgn);
  if (boxes.empty()) {
    pixman_region32_init(rgn);
    return;
  }
  // pixman sorts and merges the whole set at once (its validation pass).
  if (!pixman_region32_init_rects(rgn, boxes.data(), static_cast<int>(boxes.size()))) {
    // After a failure the region is empty but valid, so the caller can still use and release it.
    pixman_region32_init(rgn);
  }
}

// Works from the outside inwards. For a 10 by 10 square at the origin with cx 2 and cy 1, the
// grown outside covers x 0 to 2 and 8 to 10, and y 0 to 1 and 9 to 10, leaving a 6 by 8 interior
// out of the rim. out must not be rgn itself, as it is cleared before rgn is read.
void RegionRim(pixman_region32_t* out, const pixman_region32_t* rgn, LONG cx, LONG cy) {
  pixman_region32_t* src = const_cast<pixman_region32_t*>(rgn);
  cx = std::clamp<LONG>(cx, 0, kMaxRim);
  cy = std::clamp<LONG>(cy, 0, kMaxRim);
  pixman_region32_clear(out);
  const pixman_box32_t* e = pixman_region32_extents(src);
  if (e->x1 >= e->x2 || e->y1 >= e->y2 || (cx == 0 && cy == 0)) return;
  // The outside of the region within a frame one thickness wider than its extents, grown by
  // the thickness: what it covers of the region is the rim.
  constexpr int64_t kFrame = (int64_t{1} << 30) + kMaxRim + 1;
  // Taken in 64 bits because a region that did not come through MapRect may have extents near the
  // 32-bit limits.
  int64_t fx0 = std::max<int64_t>(int64_t{e->x1} - cx - 1, -kFrame);
  int64_t fy0 = std::max<int64_t>(int64_t{e->y1} - cy - 1, -kFrame);
  int64_t fx1 = std::min<int64_t>(int64_t{e->x2} + cx + 1, kFrame);
  int64_t fy1 = std::min<int64_t>(int64_t{e->y2} + cy + 1, kFrame);
  pixman_region32_t outside;
  pixman_region32_init_rect(&outside, static_cast<int>(fx0), static_cast<int>(fy0),
                            static_cast<unsigned>(fx1 - fx0), static_cast<unsigned>(fy1 - fy0));
  // The frame's extra pel leaves a strip of outside along each edge even when one thickness is 0.
  // Holes in the region count as outside too.
  pixman_region32_subtract(&outside, &outside, src);
  int n = 0;
  const pixman_box32_t* b = pixman_region32_rectangles(&outside, &n);
  std::vector<pixman_box32_t> grown;
  grown.reserve(static_cast<size_t>(n) * 2);
  // Growing by a cross (not a box) keeps the corners of a rectangle's rim exactly cx by cy:
  // horizontal growth marks the side edges, vertical growth the bottom and top edges.
  for (int i = 0; i < n; ++i) {
    if (cx) grown.push_back({b[i].x1 - cx, b[i].y1, b[i].x2 + cx, b[i].y2});
    if (cy) grown.push_back({b[i].x1, b[i].y1 - cy, b[i].x2, b[i].y2 + cy});
  }
  // b points into the storage of outside, so this has to wait until the loop is done.
  pixman_region32_fini(&outside);
  RegionFromBoxes(out, grown);
  pixman_region32_intersect(out, out, src);
}

}  // namespace pm

using namespace pm;

extern "C" {

HRGN APIENTRY GpiCreateRegion(HPS hps, LONG lCount, const RECTL* arclRectangles) {
  bool ok;
  PresSpace* ps = MappingPS(hps, &ok);
  std::vector<pixman_box32_t> boxes;
  // Arguments are checked before a record is made, so a bad one uses up no handle.
  if (!ok || !CollectBoxes(ps, lCount, arclRectangles, &boxes)) return HRGN_ERROR;
  auto rec = std::make_unique<RegionRec>();
  RegionFromBoxes(&rec->rgn, boxes);
  return RgnTable().Add(std::move(rec));
}

BOOL APIENTRY GpiDestroyRegion(HPS, HRGN hrgn) {
  RegionRec* r = FindRec(hrgn);
  if (!r || r->owner) return FALSE;
  return RgnTable().Remove(hrgn) != nullptr;
}

LONG APIENTRY GpiCombineRegion(HPS, HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, LONG lMode) {
  // Only the destination must be unselected; a region in use as a clip can still be a source.
  RegionRec* d = Writable(hrgnDest);
  RegionRec* a = FindRec(hrgnSrc1);
  if (!d || !a) return RGN_ERROR;
  RegionRec* b = nullptr;
  if (lMode != CRGN_COPY) {
    b = FindRec(hrgnSrc2);
    if (!b) return RGN_ERROR;
  }
  switch (lMode) {
    case CRGN_COPY:
      pixman_region32_copy(&d->rgn, &a->rgn);
      break;
    case CRGN_OR:
      pixman_region32_union(&d->rgn, &a->rgn, &b->rgn);
      break;
    case CRGN_AND:
      pixman_region32_intersect(&d->rgn, &a->rgn, &b->rgn);
      break;
    case CRGN_DIFF:
      pixman_region32_subtract(&d->rgn, &a->rgn, &b->rgn);
      break;
    // Both differences go to temporaries because d may be the same record as a or b, and writing
    // it early would spoil the second subtraction.
    case CRGN_XOR: {
      pixman_region32_t ab, ba;
      pixman_region32_init(&ab);
      pixman_region32_init(&ba);
      pixman_region32_subtract(&ab, &a->rgn, &b->rgn);
      pixman_region32_subtract(&ba, &b->rgn, &a->rgn);
      pixman_region32_union(&d->rgn, &ab, &ba);
      pixman_region32_fini(&ab);
      pixman_region32_fini(&ba);
      break;
    }
    default:
      return RGN_ERROR;
  }
  return RegionComplexity(&d->rgn);
}

BOOL APIENTRY GpiSetRegion(HPS hps, HRGN hrgn, LONG lCount, const RECTL* arclRectangles) {
  bool ok;
  PresSpace* ps = MappingPS(hps, &ok);
  RegionRec* r = Writable(hrgn);
  std::vector<pixman_box32_t> boxes;
  // The old contents are replaced only once all checks have passed. A count of 0 empties the
  // region.
  if (!ok || !r || !CollectBoxes(ps, lCount, arclRectangles, &boxes)) return FALSE;
  RegionFromBoxes(&r->rgn, boxes);
  return TRUE;
}

BOOL APIENTRY GpiOffsetRegion(HPS hps, HRGN hrgn, const POINTL* pptlOffset) {
  bool ok;
  PresSpace* ps = MappingPS(hps, &ok);
  RegionRec* r = Writable(hrgn);
  if (!ok || !r || !pptlOffset) return FALSE;
  // The offset is a distance, so the image of the origin is subtracted to cancel any shift in the
  // mapping.
  POINTL o = MapPoint(ps, {0, 0});
  POINTL p = MapPoint(ps, *pptlOffset);
  int64_t dx = int64_t{p.x} - o.x, dy = int64_t{p.y} - o.y;
  // What would move past the coordinate limit is dropped; the rest moves.
  auto lo = [](int64_t d) {
    // The lowest coordinate that is still in range after moving by d: -kLimit + 100 for d = -100,
    // but plain -kLimit for d = 100.
    return static_cast<LONG>(std::clamp<int64_t>(-kLimit - d, -kLimit, kLimit));
  };
  auto hi = [](int64_t d) {
    return static_cast<LONG>(std::clamp<int64_t>(kLimit - d, -kLimit, kLimit));
  };
  LONG x0 = lo(dx), x1 = hi(dx), y0 = lo(dy), y1 = hi(dy);
  // A shift of 2 * kLimit or more leaves nothing in range. Past this test dx and dy are smaller
  // than that, so the casts to int below lose nothing.
  if (x0 >= x1 || y0 >= y1) {
    pixman_region32_clear(&r->rgn);
    return TRUE;
  }
  // The trim comes before the move, so that the translation cannot carry a coordinate past the
  // limit.
  pixman_region32_intersect_rect(&r->rgn, &r->rgn, x0, y0, static_cast<unsigned>(x1 - x0),
                                 static_cast<unsigned>(y1 - y0));
  pixman_region32_translate(&r->rgn, static_cast<int>(dx), static_cast<int>(dy));
  return TRUE;
}

LONG APIENTRY GpiQueryRegionBox(HPS, HRGN hrgn, PRECTL prclBound) {
  RegionRec* r = FindRec(hrgn);
  if (!r || !prclBound) return RGN_ERROR;
  LONG c = RegionComplexity(&r->rgn);
  if (c == RGN_NULL) {
    *prclBound = {0, 0, 0, 0};
  } else {
    const pixman_box32_t* e = pixman_region32_extents(&r->rgn);
    *prclBound = {e->x1, e->y1, e->x2, e->y2};
  }
  return c;
}

BOOL APIENTRY GpiQueryRegionRects(HPS hps, HRGN hrgn, const RECTL* prclBound,
                                  PRGNRECT prgnrcControl, PRECTL prclRect) {
  bool ok;
  PresSpace* ps = MappingPS(hps, &ok);
  RegionRec* r = FindRec(hrgn);
  if (!ok || !r || !prgnrcControl || prgnrcControl->ircStart < 1) return FALSE;
  ULONG dir = prgnrcControl->ulDirection;
  if (dir < RECTDIR_LFRT_TOPBOT || dir > RECTDIR_RTLF_BOTTOP) return FALSE;
  // A crc of 0 only asks for the count, so the output array may then be null.
  if (prgnrcControl->crc > 0 && !prclRect) return FALSE;
  pixman_region32_t clipped;
  pixman_region32_init(&clipped);
  pixman_region32_t* src = &r->rgn;
  if (prclBound) {
    RECTL b = MapRect(ps, *prclBound);
    pixman_region32_intersect_rect(&clipped, src, b.xLeft, b.yBottom,
                                   static_cast<unsigned>(std::max(b.xRight - b.xLeft, 0)),
                                   static_cast<unsigned>(std::max(b.yTop - b.yBottom, 0)));
    // The bound cuts the boxes themselves, so one that straddles it is returned trimmed.
    src = &clipped;
  }
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(src, &n);
  // pixman keeps bands in ascending y (bottom to top here), each band in ascending x.
  std::vector<pixman_box32_t> order(boxes, boxes + n);
  bool topDown = dir == RECTDIR_LFRT_TOPBOT || dir == RECTDIR_RTLF_TOPBOT;
  bool rightLeft = dir == RECTDIR_RTLF_TOPBOT || dir == RECTDIR_RTLF_BOTTOP;
  // Left to right, bottom to top is the order pixman already delivers, so it skips this step. With
  // bands A1 A2 and B1 above them, right to left from the top gives B1 A2 A1.
  if (topDown || rightLeft) {
    std::vector<pixman_box32_t> out;
    out.reserve(order.size());
    std::vector<std::pair<size_t, size_t>> bands;  // [begin, end) in order
    for (size_t i = 0; i < order.size();) {
      size_t j = i;
      while (j < order.size() && order[j].y1 == order[i].y1) ++j;
      bands.push_back({i, j});
      i = j;
    }
    if (topDown) std::reverse(bands.begin(), bands.end());
    for (auto& band : bands) {
      size_t at = out.size();
      out.insert(out.end(), order.begin() + static_cast<ptrdiff_t>(band.first),
                 order.begin() + static_cast<ptrdiff_t>(band.second));
      // Only the band just appended is reversed; the earlier ones are already in their final
      // order.
      if (rightLeft) std::reverse(out.begin() + static_cast<ptrdiff_t>(at), out.end());
    }
    order.swap(out);
  }
  ULONG start = prgnrcControl->ircStart - 1;
  if (prgnrcControl->crc == 0) {
    prgnrcControl->crcReturned = static_cast<ULONG>(order.size());
  } else {
    ULONG done = 0;
    // With ircStart 3, crc 5 and four rectangles, indexes 2 and 3 are copied and crcReturned
    // becomes 2. A start past the end returns 0.
    for (ULONG i = start; i < order.size() && done < prgnrcControl->crc; ++i, ++done)
      prclRect[done] = {order[i].x1, order[i].y1, order[i].x2, order[i].y2};
    prgnrcControl->crcReturned = done;
  }
  pixman_region32_fini(&clipped);
  return TRUE;
}

LONG APIENTRY GpiPtInRegion(HPS hps, HRGN hrgn, const POINTL* pptlPoint) {
  bool ok;
  PresSpace* ps = MappingPS(hps, &ok);
  RegionRec* r = FindRec(hrgn);
  if (!ok || !r || !pptlPoint) return PRGN_ERROR;
  POINTL p = MapPoint(ps, *pptlPoint);
  return pixman_region32_contains_point(&r->rgn, p.x, p.y, nullptr) ? PRGN_INSIDE : PRGN_OUTSIDE;
}

LONG APIENTRY GpiRectInRegion(HPS hps, HRGN hrgn, const RECTL* prclRect) {
  bool ok;
  PresSpace* ps = MappingPS(hps, &ok);
  RegionRec* r = FindRec(hrgn);
  if (!ok || !r || !prclRect) return RRGN_ERROR;
  RECTL d = MapRect(ps, *prclRect);
  // A rectangle without area counts as outside even when it lies within the region.
  if (d.xLeft >= d.xRight || d.yBottom >= d.yTop) return RRGN_OUTSIDE;
  pixman_box32_t b = {d.xLeft, d.yBottom, d.xRight, d.yTop};
  switch (pixman_region32_contains_rectangle(&r->rgn, &b)) {
    case PIXMAN_REGION_IN:
      return RRGN_INSIDE;
    case PIXMAN_REGION_PART:
      return RRGN_PARTIAL;
    default:
      return RRGN_OUTSIDE;
  }
}

LONG APIENTRY GpiEqualRegion(HPS, HRGN hrgnSrc1, HRGN hrgnSrc2) {
  RegionRec* a = FindRec(hrgnSrc1);
  RegionRec* b = FindRec(hrgnSrc2);
  if (!a || !b) return EQRGN_ERROR;
  return pixman_region32_equal(&a->rgn, &b->rgn) ? EQRGN_EQUAL : EQRGN_NOTEQUAL;
}

LONG APIENTRY GpiPaintRegion(HPS hps, HRGN hrgn) {
  PresSpace* ps = LookupPS(hps);
  RegionRec* r = FindRec(hrgn);
  if (!ps || !r) return GPI_ERROR;
  // The region is already in device pels, so the PS supplies only the brush, target and clip.
  FillDeviceRegion(ps, AreaBrush(ps), &r->rgn);
  return GPI_OK;
}

LONG APIENTRY GpiFrameRegion(HPS hps, HRGN hrgn, const SIZEL* psizlThickness) {
  PresSpace* ps = LookupPS(hps);
  RegionRec* r = FindRec(hrgn);
  if (!ps || !r || !psizlThickness || psizlThickness->cx < 0 || psizlThickness->cy < 0)
    return GPI_ERROR;
  // The thickness is a size in world units; the rim is taken in device pels.
  POINTL o = ToDevice(ps, {0, 0});
  // Subtracting the mapped origin leaves the scale alone: if the mapping doubles and shifts by
  // 100, a cx of 3 gives 106 - 100 = 6 pels. The absolute value below covers a mirrored axis.
  POINTL t = ToDevice(ps, {psizlThickness->cx, psizlThickness->cy});
  pixman_region32_t rim;
  pixman_region32_init(&rim);
  RegionRim(&rim, &r->rgn, std::abs(t.x - o.x), std::abs(t.y - o.y));
  FillDeviceRegion(ps, AreaBrush(ps), &rim);
  pixman_region32_fini(&rim);
  return GPI_OK;
}

}  // extern "C"
