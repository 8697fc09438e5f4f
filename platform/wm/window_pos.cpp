// Position, size, visibility and enabling: WinSetWindowPos and its notifications.
#include <algorithm>
#include <vector>

#include "internal/scoped_region.h"
#include "wm/tree.h"
#include "wm/wm.h"

namespace pm {

namespace {

// WM_MOVE to every window of the subtree whose class asks for it: their screen position changed
// with the window.
void SendMoveToMovers(HWND hwnd) {
  std::vector<HWND> list;
  {
    TreeGuard g(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w) return;
    struct Walk {
      static void Run(Window* x, std::vector<HWND>& out) {
        for (Window* c = x->firstChild; c; c = c->next) {
          if (c->cls && (c->cls->style & CS_MOVENOTIFY)) out.push_back(c->hwnd);
          Run(c, out);
        }
      }
    };
    Walk::Run(w, list);
  }
  for (HWND h : list) WinSendMsg(h, WM_MOVE, MPVOID, MPVOID);
}

// One WinSetWindowPos call as it passes through its phases. A phase that finds the window gone
// (a message it sent destroyed it) answers false and the call fails.
struct PosChange {
  HWND hwnd = 0;
  SWP swp{};
  LONG ox = 0, oy = 0, ocx = 0, ocy = 0;  // the old rectangle, parent coordinates
  POINTL oldOrigin{0, 0};                 // the old bottom-left pel on the screen
  ScopedRegion oldVis;                    // what the window showed before, screen coordinates
  bool wasShowing = false, moved = false, sized = false, zordered = false;
  ULONG cvr = CVR_REDRAW;
  ULONG fl = 0;  // the flags as they stood before WM_CALCVALIDRECTS
};

// Validate and adjust: the window must be a real one; WM_ADJUSTWINDOWPOS may change the SWP.
bool ValidateAndAdjust(PosChange& c) {
  {
    TreeGuard g(TreeLock());
    Window* w = Lookup(c.hwnd);
    if (!w || w == Desktop() || w == ObjectWindow()) return false;
    c.hwnd = c.swp.hwnd = w->hwnd;
  }
  if (!(c.swp.fl & SWP_NOADJUST) &&
      (c.swp.fl & (SWP_MOVE | SWP_SIZE | SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE)))
    WinSendMsg(c.hwnd, WM_ADJUSTWINDOWPOS, MPFROMP(&c.swp), MPVOID);
  return true;
}

// The default placement of a minimized, maximized or restored window: maximized fills its
// parent, minimized shrinks to the icon size, restored returns to the saved rectangle. An
// explicit SWP_MOVE or SWP_SIZE wins.
void PlaceMinMax(const Window* w, ULONG newState, SWP& swp) {
  LONG x = w->x, y = w->y, cx = w->cx, cy = w->cy;
  auto word = [&](LONG index) {
    return static_cast<LONG>(static_cast<SHORT>(w->reserved[QWS_FLAGS - index]));
  };
  if (newState == WS_MAXIMIZED) {
    x = 0, y = 0, cx = w->parent->cx, cy = w->parent->cy;
  } else if (newState == WS_MINIMIZED) {
    cx = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
    cy = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
  } else {
    x = word(QWS_XRESTORE), y = word(QWS_YRESTORE);
    cx = word(QWS_CXRESTORE), cy = word(QWS_CYRESTORE);
  }
  if (!(swp.fl & SWP_MOVE)) {
    swp.x = x;
    swp.y = y;
    swp.fl |= SWP_MOVE;
  }
  if (!(swp.fl & SWP_SIZE)) {
    swp.cx = cx;
    swp.cy = cy;
    swp.fl |= SWP_SIZE;
  }
}

// Min/max bookkeeping: the state is kept (also while hidden, so that it applies when the window
// is shown), the restore rectangle saved on leaving the normal state, and the window asked with
// WM_MINMAXFRAME; unless it answers TRUE (it placed itself through the SWP) the default places it.
bool MinMaxBookkeeping(PosChange& c) {
  if (!(c.swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE))) return true;
  ULONG oldState, newState;
  {
    TreeGuard g(TreeLock());
    Window* w = Lookup(c.hwnd);
    if (!w) return false;
    oldState = w->style & (WS_MINIMIZED | WS_MAXIMIZED);
    newState = (c.swp.fl & SWP_MINIMIZE) ? WS_MINIMIZED : (c.swp.fl & SWP_MAXIMIZE) ? WS_MAXIMIZED : 0;
    if (oldState == 0 && newState != 0) {
      w->reserved[QWS_FLAGS - QWS_XRESTORE] = static_cast<USHORT>(w->x);
      w->reserved[QWS_FLAGS - QWS_YRESTORE] = static_cast<USHORT>(w->y);
      w->reserved[QWS_FLAGS - QWS_CXRESTORE] = static_cast<USHORT>(w->cx);
      w->reserved[QWS_FLAGS - QWS_CYRESTORE] = static_cast<USHORT>(w->cy);
    }
    w->style = (w->style & ~(WS_MINIMIZED | WS_MAXIMIZED)) | newState;
  }
  if (oldState != newState && !WinSendMsg(c.hwnd, WM_MINMAXFRAME, MPFROMP(&c.swp), MPVOID)) {
    TreeGuard g(TreeLock());
    Window* w = Lookup(c.hwnd);
    if (!w) return false;
    PlaceMinMax(w, newState, c.swp);
  }
  return true;
}

// Notes the old rectangle and visible region and what is about to change.
bool NoteOldState(PosChange& c) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(c.hwnd);
  if (!w) return false;
  c.ox = w->x, c.oy = w->y, c.ocx = w->cx, c.ocy = w->cy;
  c.fl = c.swp.fl;
  c.oldOrigin = ScreenOrigin(w);
  c.wasShowing = IsShowing(w);
  if (c.wasShowing) VisibleRegion(w, false, false, c.oldVis);
  c.moved = (c.fl & SWP_MOVE) && (c.swp.x != c.ox || c.swp.y != c.oy);
  c.sized = (c.fl & SWP_SIZE) && (c.swp.cx != c.ocx || c.swp.cy != c.ocy);
  return true;
}

// WM_CALCVALIDRECTS: a showing window that changes size says which of its pels stay valid.
bool CalcValidRects(PosChange& c) {
  if (!c.sized || !c.wasShowing) return true;
  LONG nx = c.moved ? c.swp.x : c.ox, ny = c.moved ? c.swp.y : c.oy;
  RECTL rects[2] = {{c.ox, c.oy, c.ox + c.ocx, c.oy + c.ocy}, {nx, ny, nx + c.swp.cx, ny + c.swp.cy}};
  c.cvr = LONGFROMMR(WinSendMsg(c.hwnd, WM_CALCVALIDRECTS, MPFROMP(rects), MPFROMP(&c.swp)));
  TreeGuard g(TreeLock());
  Window* w = Lookup(c.hwnd);
  if (!w) return false;
  if (w->cls && (w->cls->style & CS_SIZEREDRAW)) c.cvr = CVR_REDRAW;
  return true;
}

// The new z-order place and rectangle go into the tree.
void ApplyChange(Window* w, PosChange& c) {
  if (c.fl & SWP_ZORDER) {
    HWND behind = c.swp.hwndInsertBehind;
    Window* p = w->parent;
    bool change = behind == HWND_TOP      ? p->firstChild != w
                  : behind == HWND_BOTTOM ? p->lastChild != w
                                          : (!w->prev || w->prev->hwnd != Norm(behind));
    if (change && Norm(behind) != w->hwnd) {
      Unlink(w);
      LinkBehind(w, p, behind);
      c.zordered = true;
    }
  }
  if (c.moved) {
    w->x = c.swp.x;
    w->y = c.swp.y;
  }
  if (c.sized) {
    w->cx = c.swp.cx;
    w->cy = c.swp.cy;
  }
}

// Move the pels: the old pels of a resized window stay aligned as WM_CALCVALIDRECTS asked (left
// or right, bottom or top edge) and are copied to their new place; `keep` answers where they
// went (screen coordinates). Pels still waiting for a repaint are not kept, nor are children's:
// children keep their place relative to the bottom-left corner, so they are redrawn.
void MoveValidPels(const Window* w, PosChange& c, pixman_region32_t* nowVis, POINTL no,
                   pixman_region32_t* keep) {
  LONG kw = std::min(c.ocx, w->cx), kh = std::min(c.ocy, w->cy);
  LONG sx = (c.cvr & CVR_ALIGNRIGHT) ? c.ocx - kw : 0;
  LONG sy = (c.cvr & CVR_ALIGNTOP) ? c.ocy - kh : 0;
  LONG dx = (c.cvr & CVR_ALIGNRIGHT) ? w->cx - kw : 0;
  LONG dy = (c.cvr & CVR_ALIGNTOP) ? w->cy - kh : 0;
  ScopedRegion src(c.oldOrigin.x + sx, c.oldOrigin.y + sy, kw, kh);
  pixman_region32_intersect(src, src, c.oldVis);
  ScopedRegion pending(w->update.get());
  pixman_region32_translate(pending, c.oldOrigin.x, c.oldOrigin.y);
  pixman_region32_subtract(src, src, pending);
  DropHeldExposure(src);
  for (const Window* ch = w->firstChild; ch; ch = ch->next)
    if (ch->style & WS_VISIBLE) {
      ScopedRegion cr(c.oldOrigin.x + ch->x, c.oldOrigin.y + ch->y, ch->cx, ch->cy);
      pixman_region32_subtract(src, src, cr);
    }
  LONG mx = (no.x + dx) - (c.oldOrigin.x + sx), my = (no.y + dy) - (c.oldOrigin.y + sy);
  pixman_region32_translate(src, mx, my);
  pixman_region32_intersect(keep, src, nowVis);
  CopySurfacePels(ScreenSurface(), keep, mx, my);
}

// Invalidate what is exposed: everything of the window that was not kept, with its children,
// and what the window covered and no longer covers, below it.
void InvalidateExposed(Window* w, PosChange& c, pixman_region32_t* nowVis, POINTL no,
                       pixman_region32_t* keep) {
  if (keep) {
    ScopedRegion inv(0, 0, w->cx, w->cy);
    pixman_region32_translate(keep, -no.x, -no.y);
    pixman_region32_subtract(inv, inv, keep);
    w->update.Clear();
    AddUpdate(w, inv, false);
    for (Window* ch = w->lastChild; ch; ch = ch->prev) AddUpdate(ch, nullptr, true);
  } else {
    w->update.Clear();
    AddUpdate(w, nullptr, true);
  }
  ScopedRegion exposed;
  pixman_region32_subtract(exposed, c.oldVis, nowVis);
  if (!HoldExposure(exposed)) InvalidateScreen(exposed, w);
}

// The change itself, under the tree lock with the cursor off the screen: the tree, the pels and
// the invalid regions.
bool MoveAndInvalidate(PosChange& c) {
  CursorSuspend();
  TreeGuard g(TreeLock());
  Window* w = Lookup(c.hwnd);
  if (w) {
    ApplyChange(w, c);
    if (c.wasShowing && (c.moved || c.sized || c.zordered)) {
      ScopedRegion nowVis, keep;
      VisibleRegion(w, false, false, nowVis);
      POINTL no = ScreenOrigin(w);
      bool keepPels = c.sized && !(c.cvr & CVR_REDRAW);
      // Moved pels are copied before anything repaints what the window uncovered.
      if (keepPels) MoveValidPels(w, c, nowVis, no, keep);
      InvalidateExposed(w, c, nowVis, no, keepPels ? keep.get() : nullptr);
    }
  }
  CursorResume();
  return w != nullptr;
}

// The next frame in line (NextActive) takes over from one that gives up activation.
void PassActivationOn(HWND hwnd) {
  HWND next = 0;
  {
    TreeGuard g(TreeLock());
    Window* w = Lookup(hwnd);
    if (w) next = NextActive(w, w->owner);
  }
  if (next)
    WinSetActiveWindow(HWND_DESKTOP, next);
  else
    WinFocusChange(HWND_DESKTOP, 0, 0);
}

// Notify: WM_SIZE, WM_MOVE to the window and the movers below it, then showing, hiding and
// activation as asked.
bool Notify(const PosChange& c) {
  ULONG fl = c.fl;
  if (c.sized) WinSendMsg(c.hwnd, WM_SIZE, MPFROM2SHORT(c.ocx, c.ocy), MPFROM2SHORT(c.swp.cx, c.swp.cy));
  if (c.moved) {
    bool notify;
    {
      TreeGuard g(TreeLock());
      Window* w = Lookup(c.hwnd);
      if (!w) return false;
      notify = w->cls && (w->cls->style & CS_MOVENOTIFY);
    }
    if (notify) WinSendMsg(c.hwnd, WM_MOVE, MPVOID, MPVOID);
    SendMoveToMovers(c.hwnd);
  }
  if (fl & SWP_SHOW) WinShowWindow(c.hwnd, TRUE);
  if (fl & SWP_HIDE) WinShowWindow(c.hwnd, FALSE);
  if (fl & SWP_ACTIVATE) WinSetActiveWindow(HWND_DESKTOP, c.hwnd);
  if ((fl & SWP_DEACTIVATE) && ActiveWindow() == c.hwnd) PassActivationOn(c.hwnd);
  return Lookup(c.hwnd) != nullptr;
}

}  // namespace

}  // namespace pm

using namespace pm;

extern "C" {

BOOL APIENTRY WinQueryWindowPos(HWND hwnd, PSWP pswp) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || !pswp) return FALSE;
  *pswp = SWP{};
  pswp->x = w->x;
  pswp->y = w->y;
  pswp->cx = w->cx;
  pswp->cy = w->cy;
  pswp->hwnd = w->hwnd;
  pswp->hwndInsertBehind = w->prev ? w->prev->hwnd : HWND_TOP;
  if (w->style & WS_MINIMIZED) pswp->fl |= SWP_MINIMIZE;
  if (w->style & WS_MAXIMIZED) pswp->fl |= SWP_MAXIMIZE;
  pswp->fl |= (w->style & WS_VISIBLE) ? SWP_SHOW : SWP_HIDE;
  return TRUE;
}

BOOL APIENTRY WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy,
                              ULONG fl) {
  PosChange c;
  c.hwnd = hwnd;
  c.swp = SWP{fl, cy, cx, y, x, hwndInsertBehind, hwnd, 0, 0};
  bool ok = ValidateAndAdjust(c) && MinMaxBookkeeping(c) && NoteOldState(c) && CalcValidRects(c) &&
            MoveAndInvalidate(c) && Notify(c);
  return ok ? TRUE : FALSE;
}

BOOL APIENTRY WinSetMultWindowPos(HAB, const SWP* pswp, ULONG cswp) {
  if (!pswp) return FALSE;
  {
    TreeGuard g(TreeLock());
    HoldExposures();
  }
  BOOL ok = TRUE;
  for (ULONG i = 0; i < cswp; ++i)
    if (!WinSetWindowPos(pswp[i].hwnd, pswp[i].hwndInsertBehind, pswp[i].x, pswp[i].y, pswp[i].cx,
                         pswp[i].cy, pswp[i].fl))
      ok = FALSE;
  TreeGuard g(TreeLock());
  ReleaseExposures();
  return ok;
}

BOOL APIENTRY WinShowWindow(HWND hwnd, BOOL fShow) {
  Window* w;
  {
    TreeGuard g(TreeLock());
    w = Lookup(hwnd);
    if (!w || w == Desktop() || w == ObjectWindow()) return FALSE;
    hwnd = w->hwnd;
    bool vis = (w->style & WS_VISIBLE) != 0;
    if (vis == (fShow != 0)) return TRUE;
    CursorSuspend();
    if (fShow) {
      w->style |= WS_VISIBLE;
      if (IsShowing(w)) {
        w->update.Clear();
        AddUpdate(w, nullptr, true);
      }
    } else {
      ScopedRegion old;
      bool showing = IsShowing(w);
      if (showing) VisibleRegion(w, false, false, old);
      w->style &= ~WS_VISIBLE;
      if (showing) InvalidateScreen(old, w);
    }
    CursorResume();
  }
  WinSendMsg(hwnd, WM_SHOW, MPFROMSHORT(fShow ? TRUE : FALSE), MPVOID);
  if (!fShow) {
    // Not under the lock: passing the activation on sends to windows of other threads, which
    // need the lock to answer.
    {
      TreeGuard g(TreeLock());
      w = Lookup(hwnd);
    }
    if (w) WindowHidden(w);
  }
  return TRUE;
}

BOOL APIENTRY WinIsWindowVisible(HWND hwnd) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  for (; w; w = w->parent)
    if (!(w->style & WS_VISIBLE)) return FALSE;
  return TRUE;
}

BOOL APIENTRY WinIsWindowShowing(HWND hwnd) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || !IsShowing(w)) return FALSE;
  ScopedRegion r;
  VisibleRegion(w, false, false, r);
  return !r.Empty();
}

BOOL APIENTRY WinEnableWindow(HWND hwnd, BOOL fEnable) {
  {
    TreeGuard g(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w) return FALSE;
    hwnd = w->hwnd;
    bool enabled = !(w->style & WS_DISABLED);
    if (enabled == (fEnable != 0)) return TRUE;
    if (fEnable)
      w->style &= ~WS_DISABLED;
    else
      w->style |= WS_DISABLED;
  }
  if (!fEnable) {
    // A disabled window keeps neither the focus nor the capture.
    HWND focus = FocusWindow();
    if (focus && WinIsChild(focus, hwnd) ) WinFocusChange(HWND_DESKTOP, 0, 0);
    else if (focus == hwnd) WinFocusChange(HWND_DESKTOP, 0, 0);
    HWND cap = WinQueryCapture(HWND_DESKTOP);
    if (cap && (cap == hwnd || WinIsChild(cap, hwnd))) WinSetCapture(HWND_DESKTOP, 0);
  }
  WinSendMsg(hwnd, WM_ENABLE, MPFROMSHORT(fEnable ? TRUE : FALSE), MPVOID);
  return TRUE;
}

BOOL APIENTRY WinIsWindowEnabled(HWND hwnd) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL APIENTRY WinEnableWindowUpdate(HWND hwnd, BOOL fEnable) {
  {
    TreeGuard g(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w) return FALSE;
    hwnd = w->hwnd;
    if (!fEnable) {
      w->updateDisabled = 1;
      return TRUE;
    }
    if (!w->updateDisabled) return TRUE;
    w->updateDisabled = 0;
    if (IsShowing(w)) AddUpdate(w, nullptr, true);
  }
  WinUpdateWindow(hwnd);
  return TRUE;
}

}  // extern "C"
