// Visible regions, invalid regions and WM_PAINT, window presentation spaces, scrolling and
// the window manager's own fills.
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "gpi/ps.h"
#include "gpi/region.h"
#include "internal/clock.h"
#include "internal/scoped_region.h"
#include "wm/wm.h"

namespace pm {

namespace {

// Keeps, for each window, the area that still has to be painted, and hands out presentation spaces
// clipped to what shows of it. Invalidation ends in AddUpdate, which joins the area into the
// window's update region and puts the window on its queue's dirty list; FindPaintWindow picks from
// that list, and WinBeginPaint takes the region as the clip and marks the window clean. Update
// regions are in window coordinates, visible regions in screen pels, so most steps translate
// between the two. A successful WinBeginPaint leaves the cursor suspended until WinEndPaint, so
// the two must be paired.
struct PsInfo {
  HWND hwnd = 0;
  // Decides who ends the PS: WinEndPaint destroys one made by WinBeginPaint, and WinReleasePS
  // refuses it.
  bool fromBeginPaint = false;
  // The clipping choices are kept so that a borrowed PS can be reset with the same ones when
  // painting begins and ends.
  bool clipChildren = false;
  bool clipSiblings = false;
  bool screen = false;
  bool painting = false;  // between WinBeginPaint and WinEndPaint
};

// Allocated once and never freed, so it still exists while other statics are destroyed at exit. A
// PS that is not in here is refused by WinReleasePS and WinEndPaint.
std::unordered_map<HPS, PsInfo>& PsMap() {
  static auto* m = new std::unordered_map<HPS, PsInfo>;
  return *m;
}

// Only a rectangle that meets the region's extents costs a region operation: a window among
// a thousand siblings mostly overlaps few of them.
void SubtractRect(pixman_region32_t* r, LONG x, LONG y, LONG cx, LONG cy) {
  if (cx <= 0 || cy <= 0) return;
  const pixman_box32_t* e = pixman_region32_extents(r);
  // Boxes are half-open, so a rectangle that merely touches an edge takes nothing away: with x1 =
  // 15, one at x = 10 and 5 wide is skipped.
  if (x >= e->x2 || y >= e->y2 || x + cx <= e->x1 || y + cy <= e->y1) return;
  ScopedRegion t(x, y, cx, cy);
  pixman_region32_subtract(r, r, t);
}

// A negative size counts as zero and leaves the region empty.
void IntersectRect(pixman_region32_t* r, LONG x, LONG y, LONG cx, LONG cy) {
  ScopedRegion t(x, y, std::max<LONG>(cx, 0), std::max<LONG>(cy, 0));
  pixman_region32_intersect(r, r, t);
}

// Children of the desktop clip their siblings whether or not they carry the style; deeper windows
// need WS_CLIPSIBLINGS.
bool ClipsSiblings(const Window* w) {
  return (w->style & WS_CLIPSIBLINGS) || w->parent == Desktop();
}

// Walks the showing windows of a subtree in painting order: parent before children, siblings
// from the bottom up.
template <typename F>
void WalkPaintOrder(Window* w, F&& f) {
  // A hidden window, or one with updating disabled, takes its whole subtree out of the walk.
  if (!(w->style & WS_VISIBLE) || w->updateDisabled) return;
  // A false answer from f skips the children of this window but not its siblings.
  if (!f(w)) return;
  for (Window* c = w->lastChild; c; c = c->prev) WalkPaintOrder(c, f);
}

}  // namespace

// Works out, in screen pels, what shows of w. `out` must be an initialised region on entry; its
// old content is dropped, and it stays empty when w is not showing. A window at (10,10) of 100 by
// 100, with an upper sibling over (60,10)-(110,110) and sibling clipping on, is left with
// (10,10)-(60,110).
void VisibleRegion(const Window* w, bool clipChildren, bool clipSiblings, pixman_region32_t* out) {
  pixman_region32_fini(out);
  pixman_region32_init(out);
  if (!IsShowing(w)) return;
  POINTL o = ScreenOrigin(w);
  Surface& s = ScreenSurface();
  pixman_region32_fini(out);
  pixman_region32_init_rect(out, o.x, o.y, std::max<LONG>(w->cx, 0), std::max<LONG>(w->cy, 0));
  IntersectRect(out, 0, 0, s.width, s.height);
  // Goes up from w to the desktop. Each ancestor cuts the region to its own rectangle, and the
  // upper siblings of any ancestor that clips them are taken out too, as they also cover w.
  for (const Window* a = w; a && a->parent; a = a->parent) {
    POINTL ao = ScreenOrigin(a);
    if (a != w) IntersectRect(out, ao.x, ao.y, a->cx, a->cy);
    // clipSiblings can add sibling clipping for w but not switch it off: a window with the style,
    // or directly on the desktop, is clipped anyway.
    if ((a == w && clipSiblings) || ClipsSiblings(a)) {
      POINTL po = ScreenOrigin(a->parent);
      // A tight test against the extents first: of many siblings only a few overlap.
      pixman_box32_t e = *pixman_region32_extents(out);
      // Siblings are linked from the top down, so those before `a` lie above it.
      for (const Window* sib = a->prev; sib; sib = sib->prev) {
        if (!(sib->style & WS_VISIBLE) || sib->transparent || sib->cx <= 0 || sib->cy <= 0)
          continue;
        LONG x = po.x + sib->x, y = po.y + sib->y;
        if (x >= e.x2 || y >= e.y2 || x + sib->cx <= e.x1 || y + sib->cy <= e.y1) continue;
        ScopedRegion t(x, y, sib->cx, sib->cy);
        pixman_region32_subtract(out, out, t);
        if (!pixman_region32_not_empty(out)) return;
        // The region has shrunk, so fresh extents let the test above reject more of the remaining
        // siblings.
        e = *pixman_region32_extents(out);
      }
    }
    if (!pixman_region32_not_empty(out)) return;
  }
  if (clipChildren)
    for (const Window* c = w->firstChild; c; c = c->next)
      if ((c->style & WS_VISIBLE) && !c->transparent)
        SubtractRect(out, o.x + c->x, o.y + c->y, c->cx, c->cy);
}

// Fills the bare desktop inside rgn (screen pels). Visible children are clipped out first, so the
// background is not drawn over windows that are not transparent.
void PaintDesktop(const pixman_region32_t* rgn) {
  Window* d = Desktop();
  ScopedRegion vis;
  VisibleRegion(d, true, false, vis);
  pixman_region32_intersect(vis, vis, const_cast<pixman_region32_t*>(rgn));
  if (!vis.Empty()) {
    Surface& s = ScreenSurface();
    uint32_t c = SysColorRGB(SYSCLR_BACKGROUND);
    int n;
    pixman_box32_t* b = pixman_region32_rectangles(vis, &n);
    for (int i = 0; i < n; ++i)
      for (int y = b[i].y1; y < b[i].y2; ++y) std::fill(s.Row(y) + b[i].x1, s.Row(y) + b[i].x2, c);
    NoteDamage(&s, vis);
    s.generation.Bump();
  }
}

// Adds rgn (w's coordinates, null for the whole window) to what w must paint. What covers w is not
// considered here; that is cut away when a PS is made. The desktop has no pending region in this
// path: it is painted at once.
void AddUpdate(Window* w, const pixman_region32_t* rgn, bool includeChildren) {
  if (w == Desktop()) {
    ScopedRegion all(0, 0, w->cx, w->cy);
    if (rgn) pixman_region32_copy(all, const_cast<pixman_region32_t*>(rgn));
    CursorSuspend();
    PaintDesktop(all);
    CursorResume();
    if (includeChildren)
      for (Window* c = w->lastChild; c; c = c->prev) {
        // One region serves all the children: it is moved into the child's coordinates and back
        // again afterwards, so both translations must stay in step.
        pixman_region32_translate(all, -c->x, -c->y);
        AddUpdate(c, all, true);
        pixman_region32_translate(all, c->x, c->y);
      }
    return;
  }
  ScopedRegion add(0, 0, std::max<LONG>(w->cx, 0), std::max<LONG>(w->cy, 0));
  if (rgn) {
    pixman_region32_copy(add, const_cast<pixman_region32_t*>(rgn));
    // Cuts off what lies outside the window. An area (0,0)-(50,50) of the parent reaches a 40 by
    // 40 child at (30,30) as (-30,-30)-(20,20), and (0,0)-(20,20) of it remains.
    IntersectRect(add, 0, 0, w->cx, w->cy);
  }
  if (!add.Empty()) {
    pixman_region32_union(w->update, w->update, add);
    // The flag keeps a window that is already waiting from being listed again; its region has
    // grown all the same. A window without a queue collects its region but is not listed.
    if (!w->dirty && w->queue) {
      w->dirty = true;
      w->queue->dirty.push_back(w->hwnd);
      WakeQueue(w->queue);
    }
  }
  if (includeChildren)  // bottom child first, so that upper siblings paint last
    for (Window* c = w->lastChild; c; c = c->prev) {
      if (!(c->style & WS_VISIBLE)) continue;
      pixman_region32_translate(add, -c->x, -c->y);
      // Null is passed on as null, so that each visible child becomes invalid as a whole and not
      // just where it lies inside its parent.
      AddUpdate(c, rgn ? add.get() : nullptr, true);
      pixman_region32_translate(add, c->x, c->y);
    }
}

namespace {

bool Meets(const pixman_box32_t* e, POINTL o, const Window* w) {
  return o.x < e->x2 && o.y < e->y2 && o.x + w->cx > e->x1 && o.y + w->cy > e->y1;
}

// Hands each showing window below `parent` its part of `base` (screen pels, what of the area
// asked for lies inside `parent` and is not covered for it), in painting order. The siblings
// are taken from the top down so that what the upper ones cover is known when a lower one
// clips its siblings; only siblings that meet the area cost a region operation. The part is
// what VisibleRegion(w) would leave of the area, without working that out window by window.
void InvalidateChildren(Window* parent, const pixman_region32_t* base, const Window* except) {
  const pixman_box32_t* e = pixman_region32_extents(const_cast<pixman_region32_t*>(base));
  POINTL po = ScreenOrigin(parent);
  struct Part {
    Window* w;
    POINTL o;
    std::unique_ptr<ScopedRegion> rgn;
  };
  // Filled from the top sibling down, because covering is worked out in that order, and read
  // backwards below, because painting goes from the bottom up.
  std::vector<Part> parts;
  ScopedRegion covered;
  for (Window* c = parent->firstChild; c; c = c->next) {
    if (!(c->style & WS_VISIBLE)) continue;
    POINTL o{po.x + c->x, po.y + c->y};
    if (!Meets(e, o, c)) continue;  // neither exposed nor covering anything asked for
    // The excepted window and those that take no updates get no part, and their subtrees are not
    // entered, but they still go on to cover what lies below them.
    if (c != except && !c->updateDisabled && !c->destroying) {
      auto r = std::make_unique<ScopedRegion>(o.x, o.y, std::max<LONG>(c->cx, 0),
                                              std::max<LONG>(c->cy, 0));
      pixman_region32_intersect(*r, *r, const_cast<pixman_region32_t*>(base));
      // At this point `covered` holds the upper siblings only. With one over (0,0)-(50,50), a
      // lower window at (20,20)-(80,80) that clips its siblings loses (20,20)-(50,50). The
      // window's own rectangle must be added after this step, or it would clip itself away.
      if (ClipsSiblings(c)) pixman_region32_subtract(*r, *r, covered);
      if (!r->Empty()) parts.push_back({c, o, std::move(r)});
    }
    if (c->transparent) continue;  // covers nothing below it
    ScopedRegion mine(o.x, o.y, std::max<LONG>(c->cx, 0), std::max<LONG>(c->cy, 0));
    pixman_region32_union(covered, covered, mine);
  }
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {  // bottom sibling first
    Window* w = it->w;
    // A copy, since the children are cut from the window's own share only; the recursion below
    // needs the uncut part to pass on to them.
    ScopedRegion own(it->rgn->get());
    if (w->style & WS_CLIPCHILDREN)
      for (const Window* c = w->firstChild; c; c = c->next)
        if ((c->style & WS_VISIBLE) && !c->transparent)
          SubtractRect(own, it->o.x + c->x, it->o.y + c->y, c->cx, c->cy);
    if (!own.Empty()) {
      pixman_region32_translate(own, -it->o.x, -it->o.y);
      // Children are left out here because the recursion gives each its exact part; including them
      // would also invalidate pels that are covered.
      AddUpdate(w, own, false);
    }
    if (w->firstChild) InvalidateChildren(w, *it->rgn, except);
  }
}

}  // namespace

// Repaints the area rgn (screen pels): the desktop background at once, the windows by
// invalidation. exceptSubtree and everything inside it is not invalidated, though it still hides
// the windows below it that clip their siblings.
void InvalidateScreen(const pixman_region32_t* rgn, const Window* exceptSubtree) {
  if (!pixman_region32_not_empty(rgn)) return;
  Window* d = Desktop();
  CursorSuspend();
  PaintDesktop(rgn);
  Surface& s = ScreenSurface();
  ScopedRegion base(rgn);
  IntersectRect(base, 0, 0, s.width, s.height);
  if (!base.Empty()) InvalidateChildren(d, base, exceptSubtree);
  CursorResume();
}

namespace {

int gExposureHold = 0;  // WinSetMultWindowPos calls under way

// Exposed area in screen pels, collected while a hold is on and passed to InvalidateScreen in one
// go.
ScopedRegion& HeldExposure() {
  static auto* r = new ScopedRegion;
  return *r;
}

}  // namespace

void HoldExposures() { ++gExposureHold; }

// Holds nest: only the release that brings the count back to zero flushes. A release without a
// hold does nothing.
void ReleaseExposures() {
  if (gExposureHold > 0 && --gExposureHold == 0) FlushExposures();
}

// FALSE means that no hold is on and nothing was stored, so the caller still has to deal with the
// exposure.
bool HoldExposure(const pixman_region32_t* rgn) {
  if (!gExposureHold) return false;
  pixman_region32_union(HeldExposure(), HeldExposure(), const_cast<pixman_region32_t*>(rgn));
  return true;
}

void FlushExposures() {
  ScopedRegion& held = HeldExposure();
  if (held.Empty()) return;
  ScopedRegion rgn(held.get());
  // Emptied before the invalidation, so that an exposure held meanwhile is neither wiped out nor
  // handled twice.
  held.Clear();
  InvalidateScreen(rgn, nullptr);
}

// Takes out of rgn (screen pels) what is waiting as exposed.
void DropHeldExposure(pixman_region32_t* rgn) {
  if (!HeldExposure().Empty()) pixman_region32_subtract(rgn, rgn, HeldExposure());
}

// Region and flag are reset together: a flag left on would keep AddUpdate from listing the window
// the next time it becomes invalid.
void MarkClean(Window* w) {
  w->update.Clear();
  w->dirty = false;  // its entry in the queue's list is dropped lazily
}

namespace {

bool gAnyTransparent = false;  // no window has ever been transparent: nothing to look for

// What w is about to paint (upd, w's coordinates) reaches under the transparent windows above
// it, its children and its upper siblings: they are drawn again after it.
void RedrawTransparentAbove(Window* w, const pixman_region32_t* upd) {
  if (!gAnyTransparent || !pixman_region32_not_empty(const_cast<pixman_region32_t*>(upd))) return;
  // dx, dy is the place of t in w's coordinates; the area is moved into t's own before it is added
  // to t and its children.
  auto redraw = [&](Window* t, LONG dx, LONG dy) {
    if (!t->transparent || !(t->style & WS_VISIBLE) || t->cx <= 0 || t->cy <= 0) return;
    ScopedRegion r(upd);
    pixman_region32_translate(r, -dx, -dy);
    IntersectRect(r, 0, 0, t->cx, t->cy);
    if (!r.Empty()) AddUpdate(t, r, true);
  };
  for (Window* c = w->firstChild; c; c = c->next) redraw(c, c->x, c->y);
  // Siblings share a parent, so the difference of their positions is the offset: w at x = 100 and
  // a sibling at 120 give dx = 20.
  for (Window* s = w->prev; s; s = s->prev) redraw(s, s->x - w->x, s->y - w->y);
}

}  // namespace

void SetTransparent(HWND hwnd, bool on) {
  TreeGuard g(TreeLock());
  if (Window* w = Lookup(hwnd)) {
    w->transparent = on;
    // Stays on once set, since switching one window back says nothing about the others.
    gAnyTransparent = gAnyTransparent || on;
  }
}

// Chooses the window of q that should get WM_PAINT next, or null. With a filter, only that window
// and its descendants qualify; a filter that no longer exists yields nothing. The caller gets a
// pointer into the window tree, not a handle.
Window* FindPaintWindow(Queue* q, HWND filter) {
  Window* f = filter ? Lookup(filter) : nullptr;
  if (filter && !f) return nullptr;
  size_t stale = 0;
  Window* found = nullptr;
  for (HWND h : q->dirty) {
    Window* w = Lookup(h);
    if (!w || !w->dirty || !pixman_region32_not_empty(w->update)) {
      // Dirty with an empty region: the flag is cleared, or AddUpdate would not list the window
      // again.
      if (w && w->dirty) w->dirty = false;
      ++stale;
      continue;
    }
    // Not counted as stale: the entry stays in the list, and the window can be found once it shows
    // again.
    if (!IsShowing(w)) continue;
    // Parents paint before their children.
    Window* best = w;
    // The walk does not stop at the first match, so `best` ends as the outermost ancestor of the
    // same queue that has something to paint.
    for (Window* a = w->parent; a; a = a->parent)
      if (a->dirty && a->queue == q && IsShowing(a) && pixman_region32_not_empty(a->update)) best = a;
    if (f && !IsDescendant(best, f)) {
      // The outermost dirty ancestor lies outside the filter, but the listed window itself may
      // still be inside it.
      if (IsDescendant(w, f)) best = w;
      else continue;
    }
    found = best;
    break;
  }
  // Cleans up only when it pays: 17 stale entries in a list of 33 trigger it (34 > 33), 17 in a
  // list of 40 do not. Only entries passed before the search ended are counted.
  if (stale > 16 && stale * 2 > q->dirty.size()) {
    // Drop stale entries and duplicates (a window dirtied again after a lazy drop), keeping
    // the order in which windows became invalid.
    std::vector<HWND> keep;
    std::unordered_map<HWND, bool> seen;
    for (HWND h : q->dirty) {
      Window* w = Lookup(h);
      if (w && w->dirty && seen.emplace(h, true).second) keep.push_back(h);
    }
    q->dirty.swap(keep);
  }
  return found;
}

namespace {

// Where a window's PS may draw, in screen pels: its visible region, cut to `extra` (window
// coordinates) when given. Answers the window's screen origin.
POINTL PSClip(Window* w, bool clipChildren, bool clipSiblings, const pixman_region32_t* extra,
              pixman_region32_t* vis) {
  VisibleRegion(w, clipChildren, clipSiblings, vis);
  POINTL o = ScreenOrigin(w);
  if (extra) {
    // A copy is moved to screen pels, so the caller's region keeps its window coordinates.
    ScopedRegion e(extra);
    pixman_region32_translate(e, o.x, o.y);
    pixman_region32_intersect(vis, vis, e);
  }
  return o;
}

HPS MakePS(Window* w, bool clipChildren, bool clipSiblings, const pixman_region32_t* extra) {
  ScopedRegion vis;
  POINTL o = PSClip(w, clipChildren, clipSiblings, extra, vis);
  HAB hab = w->queue ? w->queue->hab : CurrentHab();
  return CreateSurfacePS(hab, &ScreenSurface(), o.x, o.y, w->cx, w->cy, vis, w->hwnd);
}

// Gives an existing PS the window's present origin, size and clip; the handle the program holds
// stays the same.
void ResetPS(HPS hps, Window* w, bool clipChildren, bool clipSiblings, const pixman_region32_t* extra) {
  ScopedRegion vis;
  POINTL o = PSClip(w, clipChildren, clipSiblings, extra, vis);
  ResetSurfacePS(hps, o.x, o.y, w->cx, w->cy, vis);
}

// Fills (or inverts) a rectangle of a PS in its device pels, through its clip.
bool FillPS(HPS hps, const RECTL* prcl, bool invert, uint32_t rgb) {
  if (!prcl) return false;
  Surface* surface = nullptr;
  LONG ox = 0, oy = 0;
  ScopedRegion clip;
  PelBuffer buf;
  // Two kinds of target: a PS on a surface, or one with its own pel buffer. Either way clip ends
  // up in the coordinates of the buffer, with ox, oy as the origin of the PS in it.
  if (SurfacePSTarget(hps, &surface, &ox, &oy, clip)) {
    buf.bits = surface->bits;
    buf.width = surface->width;
    buf.height = surface->height;
    buf.stride = surface->stride;
  } else {
    PresSpace* ps = LookupPS(hps);
    if (!ps) return false;
    // No buffer counts as success, not as an error.
    if (!ps->target.bits) return true;  // nothing to draw into
    buf = ps->target;
    ox = ps->originX;
    oy = ps->originY;
    pixman_region32_copy(clip, EffectiveClip(ps));
    pixman_region32_translate(clip, ox, oy);
  }
  RECTL r = *prcl;
  // The rectangle comes in the coordinates of the PS and must be in device pels before the origin
  // is added.
  if (PresSpace* ps = LookupPS(hps)) r = RectToDevice(ps, *prcl);
  IntersectRect(clip, ox + r.xLeft, oy + r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom);
  // Keeps the direct row writes below inside the buffer, whatever the clip says.
  IntersectRect(clip, 0, 0, buf.width, buf.height);
  int n;
  pixman_box32_t* b = pixman_region32_rectangles(clip, &n);
  for (int i = 0; i < n; ++i)
    for (int y = b[i].y1; y < b[i].y2; ++y) {
      uint32_t* row = buf.Row(y);
      // Flips the low 24 bits and leaves the top byte: 0x00123456 becomes 0x00EDCBA9, and a second
      // inversion restores it.
      if (invert)
        for (int x = b[i].x1; x < b[i].x2; ++x) row[x] ^= 0x00FFFFFF;
      else
        std::fill(row + b[i].x1, row + b[i].x2, rgb);
    }
  // Only a surface has its change noted, and only when some pels were drawn.
  if (n && surface) {
    NoteDamage(surface, clip);
    surface->generation.Bump();
  }
  return true;
}

}  // namespace

}  // namespace pm

using namespace pm;

extern "C" {

BOOL APIENTRY WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  // Without WS_CLIPCHILDREN the parent paints over its children, so they are included.
  bool children = fIncludeChildren || !(w->style & WS_CLIPCHILDREN);
  if (!prcl) {
    AddUpdate(w, nullptr, children);
    return TRUE;
  }
  // An empty rectangle is a success that invalidates nothing; only a null one means the whole
  // window.
  if (prcl->xRight <= prcl->xLeft || prcl->yTop <= prcl->yBottom) return TRUE;
  ScopedRegion r(prcl->xLeft, prcl->yBottom, prcl->xRight - prcl->xLeft, prcl->yTop - prcl->yBottom);
  AddUpdate(w, r, children);
  return TRUE;
}

BOOL APIENTRY WinInvalidateRegion(HWND hwnd, HRGN hrgn, BOOL fIncludeChildren) {
  // A null region stands for the whole window, whereas a handle that is not a region fails.
  if (!hrgn) return WinInvalidateRect(hwnd, nullptr, fIncludeChildren);
  const pixman_region32_t* src = LookupRegion(hrgn);
  if (!src) return FALSE;
  ScopedRegion r(src);
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (w) AddUpdate(w, r, fIncludeChildren || !(w->style & WS_CLIPCHILDREN));
  return w ? TRUE : FALSE;
}

// Takes an area out of the update region, and with fIncludeChildren out of those of all
// descendants too. A null rectangle cleans the window completely.
BOOL APIENTRY WinValidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  struct V {
    static void Run(Window* w, const RECTL* r, bool kids) {
      if (!r) {
        MarkClean(w);
      } else {
        SubtractRect(w->update, r->xLeft, r->yBottom, r->xRight - r->xLeft, r->yTop - r->yBottom);
        // When nothing is left the flag must go too, so that the next invalidation lists the
        // window again.
        if (!pixman_region32_not_empty(w->update)) MarkClean(w);
      }
      if (!kids) return;
      for (Window* c = w->firstChild; c; c = c->next) {
        if (!r) {
          Run(c, nullptr, true);
          continue;
        }
        // The rectangle in the child's coordinates: (30,30)-(70,70) becomes (10,10)-(50,50) for a
        // child at (20,20).
        RECTL cr{r->xLeft - c->x, r->yBottom - c->y, r->xRight - c->x, r->yTop - c->y};
        Run(c, &cr, true);
      }
    }
  };
  V::Run(w, prcl, fIncludeChildren != 0);
  return TRUE;
}

BOOL APIENTRY WinQueryUpdateRect(HWND hwnd, PRECTL prcl) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  bool any = pixman_region32_not_empty(w->update);
  if (prcl) {
    // The bounding box of the region, which can hold valid pels too: pending (0,0)-(10,10) and
    // (50,50)-(60,60) are reported as (0,0)-(60,60).
    pixman_box32_t* e = pixman_region32_extents(w->update);
    *prcl = any ? RECTL{e->x1, e->y1, e->x2, e->y2} : RECTL{0, 0, 0, 0};
  }
  return any ? TRUE : FALSE;
}

// Paints the window and its descendants now, parents first, by sending WM_PAINT instead of waiting
// for the queue. The list is made under the lock but the messages are sent without it, as the
// handlers run program code. A window that first becomes invalid during the loop stays pending.
BOOL APIENTRY WinUpdateWindow(HWND hwnd) {
  std::vector<HWND> order;
  {
    TreeGuard g(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w) return FALSE;
    // Nothing to paint yet; the update region is kept.
    if (!IsShowing(w)) return TRUE;
    WalkPaintOrder(w, [&](Window* x) {
      if (x->dirty && pixman_region32_not_empty(x->update)) order.push_back(x->hwnd);
      return true;
    });
  }
  for (HWND h : order) {
    bool still;
    {
      TreeGuard g(TreeLock());
      Window* w = Lookup(h);
      // Asked again for each window, because painting an earlier one may have destroyed, hidden or
      // validated it.
      still = w && w->dirty && pixman_region32_not_empty(w->update) && IsShowing(w);
    }
    if (still) WinSendMsg(h, WM_PAINT, MPVOID, MPVOID);
  }
  return TRUE;
}

HPS APIENTRY WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return 0;
  CursorSuspend();
  // The region is copied before MarkClean empties it. Cleaning comes before the drawing, so that
  // whatever is invalidated while the program paints starts a new region and lists the window
  // again.
  ScopedRegion upd(w->update.get());
  IntersectRect(upd, 0, 0, w->cx, w->cy);
  MarkClean(w);
  RedrawTransparentAbove(w, upd);
  if (prclPaint) {
    pixman_box32_t* e = pixman_region32_extents(upd);
    *prclPaint = !upd.Empty() ? RECTL{e->x1, e->y1, e->x2, e->y2} : RECTL{0, 0, 0, 0};
  }
  bool kids = (w->style & WS_CLIPCHILDREN) != 0;
  bool sibs = (w->style & WS_CLIPSIBLINGS) != 0;
  auto& map = PsMap();
  // A PS of the caller is used only when it is registered here; for any other handle a new PS is
  // made and returned, so the caller must draw with the result.
  auto it = hps ? map.find(hps) : map.end();
  if (hps && it != map.end()) {
    it->second.painting = true;
    // The clip of the borrowed PS is narrowed to the update region until WinEndPaint widens it
    // again.
    ResetPS(hps, w, it->second.clipChildren, it->second.clipSiblings, upd);
  } else {
    hps = MakePS(w, kids, sibs, upd);
    if (hps) map[hps] = PsInfo{w->hwnd, true, kids, sibs, false, true};
  }
  // Without a PS there will be no WinEndPaint to resume the cursor, so it is done here.
  if (!hps) CursorResume();
  return hps;
}

BOOL APIENTRY WinEndPaint(HPS hps) {
  TreeGuard g(TreeLock());
  auto& map = PsMap();
  auto it = map.find(hps);
  // Refuses a PS that is not being painted with, which also keeps a second call from resuming the
  // cursor twice.
  if (it == map.end() || !it->second.painting) return FALSE;
  if (it->second.fromBeginPaint) {
    DestroySurfacePS(hps);
    map.erase(it);
  } else {
    it->second.painting = false;
    // The borrowed PS lives on and gets the full visible region back, worked out afresh for the
    // window it was made for.
    if (Window* w = Lookup(it->second.hwnd)) ResetPS(hps, w, it->second.clipChildren, it->second.clipSiblings, nullptr);
  }
  CursorResume();
  return TRUE;
}

// Clipping of children and siblings follows the flags here, not the window's styles; WinGetPS
// turns the styles into these flags.
HPS APIENTRY WinGetClipPS(HWND hwnd, HWND, ULONG fl) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return 0;
  bool kids = (fl & PSF_CLIPCHILDREN) != 0;
  bool sibs = (fl & PSF_CLIPSIBLINGS) != 0;
  HPS hps = MakePS(w, kids, sibs, nullptr);
  if (hps) PsMap()[hps] = PsInfo{w->hwnd, false, kids, sibs, false, false};
  return hps;
}

HPS APIENTRY WinGetPS(HWND hwnd) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return 0;
  // Takes the tree lock a second time on the same thread, so that lock has to be re-entrant.
  return WinGetClipPS(hwnd, 0, ((w->style & WS_CLIPCHILDREN) ? PSF_CLIPCHILDREN : 0) |
                                   ((w->style & WS_CLIPSIBLINGS) ? PSF_CLIPSIBLINGS : 0));
}

HPS APIENTRY WinGetScreenPS(HWND) {
  TreeGuard g(TreeLock());
  Surface& s = ScreenSurface();
  HPS hps = CreateSurfacePS(CurrentHab(), &s, 0, 0, s.width, s.height, nullptr, Desktop()->hwnd);
  if (hps) PsMap()[hps] = PsInfo{Desktop()->hwnd, false, false, false, true, false};
  return hps;
}

BOOL APIENTRY WinReleasePS(HPS hps) {
  TreeGuard g(TreeLock());
  auto& map = PsMap();
  auto it = map.find(hps);
  // A PS made by WinBeginPaint has to go through WinEndPaint, which also resumes the cursor.
  if (it == map.end() || it->second.fromBeginPaint) return FALSE;
  DestroySurfacePS(hps);
  map.erase(it);
  return TRUE;
}

// Moves the valid visible pels by dx, dy and reports what that leaves exposed. In a fully visible
// 100 by 100 window with nothing pending, dy = 10 copies to (0,10)-(100,100) and exposes
// (0,0)-(100,10). The result is the complexity of the exposed region, or 0 for an unknown window.
LONG APIENTRY WinScrollWindow(HWND hwnd, LONG dx, LONG dy, const RECTL* prclScroll,
                              const RECTL* prclClip, HRGN hrgnUpdate, PRECTL prclUpdate, ULONG rgfsw) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return 0;
  FlushExposures();  // pels held back as exposed are not valid to move
  RECTL area = prclScroll ? *prclScroll : RECTL{0, 0, w->cx, w->cy};
  ScopedRegion scroll(area.xLeft, area.yBottom, std::max<LONG>(area.xRight - area.xLeft, 0),
                      std::max<LONG>(area.yTop - area.yBottom, 0));
  IntersectRect(scroll, 0, 0, w->cx, w->cy);
  if (prclClip)
    IntersectRect(scroll, prclClip->xLeft, prclClip->yBottom, prclClip->xRight - prclClip->xLeft,
                  prclClip->yTop - prclClip->yBottom);
  POINTL o = ScreenOrigin(w);
  CursorSuspend();
  // Pels that are on the screen and valid move; what they leave behind is exposed.
  ScopedRegion vis;
  VisibleRegion(w, !(rgfsw & SW_SCROLLCHILDREN), (w->style & WS_CLIPSIBLINGS) != 0, vis);
  pixman_region32_translate(vis, -o.x, -o.y);
  ScopedRegion src;
  pixman_region32_intersect(src, vis, scroll);
  // Pending pels hold old content and must not be copied; the places they would have moved to
  // count as exposed.
  pixman_region32_subtract(src, src, w->update);
  ScopedRegion dst;
  pixman_region32_copy(dst, src);
  pixman_region32_translate(dst, dx, dy);
  pixman_region32_intersect(dst, dst, scroll);
  pixman_region32_intersect(dst, dst, vis);
  if (!dst.Empty()) {
    pixman_region32_translate(dst, o.x, o.y);
    CopySurfacePels(ScreenSurface(), dst, dx, dy);
    // Back to window coordinates, because dst is needed again to work out what was exposed.
    pixman_region32_translate(dst, -o.x, -o.y);
  }
  // The pending update region moves with the pels inside the scrolled area.
  ScopedRegion moved;
  pixman_region32_intersect(moved, w->update, scroll);
  pixman_region32_subtract(w->update, w->update, scroll);
  pixman_region32_translate(moved, dx, dy);
  // What moves out of the scrolled area is dropped; the part of the update region outside that
  // area was not touched.
  pixman_region32_intersect(moved, moved, scroll);
  pixman_region32_union(w->update, w->update, moved);
  std::vector<HWND> movedChildren;
  if (rgfsw & SW_SCROLLCHILDREN) {
    // Children inside the scrolled area move with the pels they showed.
    pixman_box32_t* se = pixman_region32_extents(scroll);
    // A child that meets the area even partly moves as a whole.
    for (Window* c = w->firstChild; c; c = c->next)
      if (c->x < se->x2 && c->x + c->cx > se->x1 && c->y < se->y2 && c->y + c->cy > se->y1) {
        c->x += dx;
        c->y += dy;
        if (c->cls && (c->cls->style & CS_MOVENOTIFY)) movedChildren.push_back(c->hwnd);
      }
  }
  ScopedRegion exposed;
  // Everything in the area that received no valid pels: the strip left behind, and places whose
  // source was covered or pending.
  pixman_region32_subtract(exposed, scroll, dst);
  LONG result = RegionComplexity(exposed);
  if (hrgnUpdate) {
    // The caller's region receives what was exposed (unless a PS holds it as its clip).
    pixman_region32_t* out = LookupRegion(hrgnUpdate);
    if (out && !RegionOwner(hrgnUpdate)) pixman_region32_copy(out, exposed);
  }
  if (prclUpdate) {
    pixman_box32_t* e = pixman_region32_extents(exposed);
    *prclUpdate = !exposed.Empty() ? RECTL{e->x1, e->y1, e->x2, e->y2} : RECTL{0, 0, 0, 0};
  }
  // Without this flag the exposed area is not invalidated, and the caller has to paint it from
  // hrgnUpdate or prclUpdate.
  if (rgfsw & SW_INVALIDATERGN) AddUpdate(w, exposed, (rgfsw & SW_SCROLLCHILDREN) != 0);
  if (!pixman_region32_not_empty(w->update)) MarkClean(w);
  else if (!w->dirty && w->queue) {
    w->dirty = true;
    w->queue->dirty.push_back(w->hwnd);
  }
  CursorResume();
  // Sent last, when positions, update region and results are settled.
  for (HWND c : movedChildren) WinSendMsg(c, WM_MOVE, MPVOID, MPVOID);
  return result;
}

BOOL APIENTRY WinFillRect(HPS hps, const RECTL* prcl, LONG lColor) {
  // The PS is needed to turn lColor into pel values, so an unknown handle fails before anything is
  // drawn.
  PresSpace* ps = LookupPS(hps);
  if (!ps) return FALSE;
  return FillPS(hps, prcl, false, ResolveColor(ps, lColor, false)) ? TRUE : FALSE;
}

BOOL APIENTRY WinInvertRect(HPS hps, const RECTL* prcl) {
  return FillPS(hps, prcl, true, 0) ? TRUE : FALSE;
}

// ---- Rectangles -------------------------------------------------------------------------------

BOOL APIENTRY WinSetRect(HAB, PRECTL prcl, LONG xLeft, LONG yBottom, LONG xRight, LONG yTop) {
  if (!prcl) return FALSE;
  *prcl = RECTL{xLeft, yBottom, xRight, yTop};
  return TRUE;
}

BOOL APIENTRY WinSetRectEmpty(HAB, PRECTL prcl) {
  if (!prcl) return FALSE;
  *prcl = RECTL{0, 0, 0, 0};
  return TRUE;
}

// A null rectangle counts as empty, as does one whose edges meet or are swapped.
BOOL APIENTRY WinIsRectEmpty(HAB, const RECTL* prcl) {
  return !prcl || prcl->xRight <= prcl->xLeft || prcl->yTop <= prcl->yBottom;
}

// Left and bottom edges are inside, right and top outside: (0,0)-(10,10) holds (0,0) but not
// (10,10).
BOOL APIENTRY WinPtInRect(HAB, const RECTL* prcl, const POINTL* pptl) {
  return prcl && pptl && pptl->x >= prcl->xLeft && pptl->x < prcl->xRight &&
         pptl->y >= prcl->yBottom && pptl->y < prcl->yTop;
}

BOOL APIENTRY WinOffsetRect(HAB, PRECTL prcl, LONG cx, LONG cy) {
  if (!prcl) return FALSE;
  prcl->xLeft += cx;
  prcl->xRight += cx;
  prcl->yBottom += cy;
  prcl->yTop += cy;
  return TRUE;
}

// Negative values shrink and may swap the edges: (0,0)-(10,10) by -6 gives (6,6)-(4,4), which
// WinIsRectEmpty takes as empty.
BOOL APIENTRY WinInflateRect(HAB, PRECTL prcl, LONG cx, LONG cy) {
  if (!prcl) return FALSE;
  prcl->xLeft -= cx;
  prcl->xRight += cx;
  prcl->yBottom -= cy;
  prcl->yTop += cy;
  return TRUE;
}

BOOL APIENTRY WinIntersectRect(HAB hab, PRECTL d, const RECTL* a, const RECTL* b) {
  if (!d || !a || !b) return FALSE;
  // Built in a local first, so d may be the same rectangle as a or b. (0,0)-(10,10) and
  // (5,5)-(20,20) give (5,5)-(10,10); rectangles that only touch give an empty result and FALSE.
  RECTL r{std::max(a->xLeft, b->xLeft), std::max(a->yBottom, b->yBottom),
          std::min(a->xRight, b->xRight), std::min(a->yTop, b->yTop)};
  if (WinIsRectEmpty(hab, &r)) {
    *d = RECTL{0, 0, 0, 0};
    return FALSE;
  }
  *d = r;
  return TRUE;
}

BOOL APIENTRY WinUnionRect(HAB hab, PRECTL d, const RECTL* a, const RECTL* b) {
  if (!d || !a || !b) return FALSE;
  // An empty rectangle is ignored, or its corner would stretch the result: (0,0)-(0,0) with
  // (50,50)-(60,60) gives just the latter. When both are empty, d receives b and the answer is
  // FALSE.
  if (WinIsRectEmpty(hab, a)) {
    *d = *b;
  } else if (WinIsRectEmpty(hab, b)) {
    *d = *a;
  } else {
    *d = RECTL{std::min(a->xLeft, b->xLeft), std::min(a->yBottom, b->yBottom),
               std::max(a->xRight, b->xRight), std::max(a->yTop, b->yTop)};
  }
  return !WinIsRectEmpty(hab, d);
}

// Compares the edges only, so two empty rectangles at different places are not equal; a null one
// equals nothing.
BOOL APIENTRY WinEqualRect(HAB, const RECTL* a, const RECTL* b) {
  return a && b && a->xLeft == b->xLeft && a->xRight == b->xRight && a->yBottom == b->yBottom &&
         a->yTop == b->yTop;
}

}  // extern "C"
