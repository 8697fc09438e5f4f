// Position, size, visibility and enabling: WinSetWindowPos and its notifications.
#include <algorithm>
#include <vector>

#include "wm/tree.h"
#include "wm/wm.h"

namespace pm {

namespace {

void SendMoveToMovers(Window* w) {
  // WM_MOVE to every window of the subtree whose class asks for it: their screen position
  // changed with w.
  std::vector<HWND> list;
  {
    TreeGuard g(TreeLock());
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
  SWP swp{fl, cy, cx, y, x, hwndInsertBehind, hwnd, 0, 0};
  Window* w;
  {
    TreeGuard g(TreeLock());
    w = Lookup(hwnd);
    if (!w || w == Desktop() || w == ObjectWindow()) return FALSE;
    hwnd = w->hwnd;
    swp.hwnd = hwnd;
  }
  if (!(fl & SWP_NOADJUST) && (fl & (SWP_MOVE | SWP_SIZE | SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE)))
    WinSendMsg(hwnd, WM_ADJUSTWINDOWPOS, MPFROMP(&swp), MPVOID);
  fl = swp.fl;

  // Minimize, maximize and restore: the state is kept (also while hidden, so it applies when
  // the window is shown), the restore rectangle saved, and the window asked with
  // WM_MINMAXFRAME; unless it answers TRUE (it placed itself through the SWP), the default
  // places it: maximized fills its parent, minimized shrinks to the icon size, restored
  // returns to the saved rectangle. An explicit SWP_MOVE or SWP_SIZE wins.
  if (fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE)) {
    ULONG oldState, newState;
    {
      TreeGuard g(TreeLock());
      if (!(w = Lookup(hwnd))) return FALSE;
      oldState = w->style & (WS_MINIMIZED | WS_MAXIMIZED);
      newState = (fl & SWP_MINIMIZE) ? WS_MINIMIZED : (fl & SWP_MAXIMIZE) ? WS_MAXIMIZED : 0;
      if (oldState == 0 && newState != 0) {
        w->reserved[QWS_FLAGS - QWS_XRESTORE] = static_cast<USHORT>(w->x);
        w->reserved[QWS_FLAGS - QWS_YRESTORE] = static_cast<USHORT>(w->y);
        w->reserved[QWS_FLAGS - QWS_CXRESTORE] = static_cast<USHORT>(w->cx);
        w->reserved[QWS_FLAGS - QWS_CYRESTORE] = static_cast<USHORT>(w->cy);
      }
      w->style = (w->style & ~(WS_MINIMIZED | WS_MAXIMIZED)) | newState;
    }
    if (oldState != newState && !WinSendMsg(hwnd, WM_MINMAXFRAME, MPFROMP(&swp), MPVOID)) {
      TreeGuard g(TreeLock());
      if (!(w = Lookup(hwnd))) return FALSE;
      LONG x = w->x, y = w->y, cx = w->cx, cy = w->cy;
      auto word = [&](LONG index) { return static_cast<LONG>(static_cast<SHORT>(w->reserved[QWS_FLAGS - index])); };
      if (newState == WS_MAXIMIZED) {
        x = 0, y = 0, cx = w->parent->cx, cy = w->parent->cy;
      } else if (newState == WS_MINIMIZED) {
        cx = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
        cy = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
      } else {
        x = word(QWS_XRESTORE), y = word(QWS_YRESTORE), cx = word(QWS_CXRESTORE), cy = word(QWS_CYRESTORE);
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
    fl = swp.fl;
  }

  bool wasShowing;
  LONG ox, oy, ocx, ocy;
  POINTL oldOrigin{0, 0};
  pixman_region32_t oldVis, keep;
  pixman_region32_init(&oldVis);
  pixman_region32_init(&keep);
  bool moved = false, sized = false, zordered = false;
  ULONG cvr = CVR_REDRAW;
  {
    TreeGuard g(TreeLock());
    if (!(w = Lookup(hwnd))) return FALSE;
    ox = w->x, oy = w->y, ocx = w->cx, ocy = w->cy;
    oldOrigin = ScreenOrigin(w);
    wasShowing = IsShowing(w);
    if (wasShowing) VisibleRegion(w, false, false, &oldVis);
    if ((fl & SWP_MOVE) && (swp.x != ox || swp.y != oy)) moved = true;
    if ((fl & SWP_SIZE) && (swp.cx != ocx || swp.cy != ocy)) sized = true;
  }
  if (sized && wasShowing) {
    LONG nx = moved ? swp.x : ox, ny = moved ? swp.y : oy;
    RECTL rects[2] = {{ox, oy, ox + ocx, oy + ocy}, {nx, ny, nx + swp.cx, ny + swp.cy}};
    cvr = LONGFROMMR(WinSendMsg(hwnd, WM_CALCVALIDRECTS, MPFROMP(rects), MPFROMP(&swp)));
    TreeGuard g(TreeLock());
    if (!(w = Lookup(hwnd))) return FALSE;
    if (w->cls && (w->cls->style & CS_SIZEREDRAW)) cvr = CVR_REDRAW;
  }
  CursorSuspend();
  {
    TreeGuard g(TreeLock());
    if (!(w = Lookup(hwnd))) {
      CursorResume();
      return FALSE;
    }
    if (fl & SWP_ZORDER) {
      HWND behind = swp.hwndInsertBehind;
      Window* p = w->parent;
      bool change = behind == HWND_TOP ? p->firstChild != w
                    : behind == HWND_BOTTOM ? p->lastChild != w
                                            : (!w->prev || w->prev->hwnd != Norm(behind));
      if (change && Norm(behind) != w->hwnd) {
        Unlink(w);
        LinkBehind(w, p, behind);
        zordered = true;
      }
    }
    if (moved) {
      w->x = swp.x;
      w->y = swp.y;
    }
    if (sized) {
      w->cx = swp.cx;
      w->cy = swp.cy;
    }
    if (wasShowing && (moved || sized || zordered)) {
      pixman_region32_t nowVis;
      pixman_region32_init(&nowVis);
      VisibleRegion(w, false, false, &nowVis);
      POINTL no = ScreenOrigin(w);
      if (sized && !(cvr & CVR_REDRAW)) {
        // Keep the old pels aligned as asked (left or right, bottom or top edge of the
        // window) and invalidate only what is new. Moved pels are copied before anything
        // repaints what the window uncovered.
        LONG kw = std::min(ocx, w->cx), kh = std::min(ocy, w->cy);
        LONG sx = (cvr & CVR_ALIGNRIGHT) ? ocx - kw : 0;
        LONG sy = (cvr & CVR_ALIGNTOP) ? ocy - kh : 0;
        LONG dx = (cvr & CVR_ALIGNRIGHT) ? w->cx - kw : 0;
        LONG dy = (cvr & CVR_ALIGNTOP) ? w->cy - kh : 0;
        pixman_region32_t src;
        pixman_region32_init_rect(&src, oldOrigin.x + sx, oldOrigin.y + sy, kw, kh);
        pixman_region32_intersect(&src, &src, &oldVis);
        pixman_region32_t pending;
        pixman_region32_init(&pending);
        pixman_region32_copy(&pending, &w->update);
        pixman_region32_translate(&pending, oldOrigin.x, oldOrigin.y);
        pixman_region32_subtract(&src, &src, &pending);
        pixman_region32_fini(&pending);
        // Children keep their place relative to the bottom-left corner, so their pels are
        // redrawn rather than moved.
        for (Window* c = w->firstChild; c; c = c->next)
          if (c->style & WS_VISIBLE) {
            pixman_region32_t cr;
            pixman_region32_init_rect(&cr, oldOrigin.x + c->x, oldOrigin.y + c->y, c->cx, c->cy);
            pixman_region32_subtract(&src, &src, &cr);
            pixman_region32_fini(&cr);
          }
        LONG mx = (no.x + dx) - (oldOrigin.x + sx), my = (no.y + dy) - (oldOrigin.y + sy);
        pixman_region32_translate(&src, mx, my);
        pixman_region32_intersect(&keep, &src, &nowVis);
        pixman_region32_fini(&src);
        Surface& s = ScreenSurface();
        int n;
        pixman_box32_t* b = pixman_region32_rectangles(&keep, &n);
        if (n) {
          // Memory rows run top-down: flip the boxes for pixman.
          std::vector<pixman_box32_t> boxes(n);
          for (int i = 0; i < n; ++i)
            boxes[i] = pixman_box32_t{b[i].x1, s.height - b[i].y2, b[i].x2, s.height - b[i].y1};
          pixman_region32_t dev;
          pixman_region32_init_rects(&dev, boxes.data(), n);
          pixman_box32_t* ext = pixman_region32_extents(&dev);
          int ew = ext->x2 - ext->x1, eh = ext->y2 - ext->y1;
          pixman_image_t* img = pixman_image_create_bits(PIXMAN_x8r8g8b8, s.width, s.height, s.bits, s.stride);
          pixman_image_t* tmp = pixman_image_create_bits(PIXMAN_x8r8g8b8, ew, eh, nullptr, 0);
          pixman_image_composite32(PIXMAN_OP_SRC, img, nullptr, tmp, ext->x1 - mx, ext->y1 + my, 0, 0, 0, 0,
                                   ew, eh);
          pixman_image_set_clip_region32(img, &dev);
          pixman_image_composite32(PIXMAN_OP_SRC, tmp, nullptr, img, 0, 0, 0, 0, ext->x1, ext->y1, ew, eh);
          pixman_image_unref(tmp);
          pixman_image_unref(img);
          pixman_region32_fini(&dev);
          s.generation.Bump();
        }
        // Everything else of the window (and its children) is invalid.
        pixman_region32_t inv;
        pixman_region32_init_rect(&inv, 0, 0, w->cx, w->cy);
        pixman_region32_translate(&keep, -no.x, -no.y);
        pixman_region32_subtract(&inv, &inv, &keep);
        pixman_region32_translate(&keep, no.x, no.y);
        pixman_region32_fini(&w->update);
        pixman_region32_init(&w->update);
        AddUpdate(w, &inv, false);
        for (Window* c = w->lastChild; c; c = c->prev) AddUpdate(c, nullptr, true);
        pixman_region32_fini(&inv);
      } else {
        pixman_region32_fini(&w->update);
        pixman_region32_init(&w->update);
        AddUpdate(w, nullptr, true);
      }
      // What the window covered and no longer covers repaints below it.
      pixman_region32_t exposed;
      pixman_region32_init(&exposed);
      pixman_region32_subtract(&exposed, &oldVis, &nowVis);
      InvalidateScreen(&exposed, w);
      pixman_region32_fini(&exposed);
      pixman_region32_fini(&nowVis);
    }
  }
  CursorResume();
  pixman_region32_fini(&oldVis);
  pixman_region32_fini(&keep);

  if (sized) WinSendMsg(hwnd, WM_SIZE, MPFROM2SHORT(ocx, ocy), MPFROM2SHORT(swp.cx, swp.cy));
  if (moved) {
    {
      TreeGuard g(TreeLock());
      if (!(w = Lookup(hwnd))) return FALSE;
    }
    if (w->cls && (w->cls->style & CS_MOVENOTIFY)) WinSendMsg(hwnd, WM_MOVE, MPVOID, MPVOID);
    SendMoveToMovers(w);
  }
  if (fl & SWP_SHOW) WinShowWindow(hwnd, TRUE);
  if (fl & SWP_HIDE) WinShowWindow(hwnd, FALSE);
  if (fl & SWP_ACTIVATE) WinSetActiveWindow(HWND_DESKTOP, hwnd);
  if ((fl & SWP_DEACTIVATE) && ActiveWindow() == hwnd) {
    // Another top-level window takes over.
    HWND next = 0;
    {
      TreeGuard g(TreeLock());
      Window* d = Desktop();
      for (Window* c = d->firstChild; c; c = c->next)
        if (c->hwnd != hwnd && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) {
          next = c->hwnd;
          break;
        }
    }
    if (next)
      WinSetActiveWindow(HWND_DESKTOP, next);
    else
      WinFocusChange(HWND_DESKTOP, 0, 0);
  }
  return Lookup(hwnd) ? TRUE : FALSE;
}

BOOL APIENTRY WinSetMultWindowPos(HAB, const SWP* pswp, ULONG cswp) {
  if (!pswp) return FALSE;
  BOOL ok = TRUE;
  for (ULONG i = 0; i < cswp; ++i)
    if (!WinSetWindowPos(pswp[i].hwnd, pswp[i].hwndInsertBehind, pswp[i].x, pswp[i].y, pswp[i].cx,
                         pswp[i].cy, pswp[i].fl))
      ok = FALSE;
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
        pixman_region32_fini(&w->update);
        pixman_region32_init(&w->update);
        AddUpdate(w, nullptr, true);
      }
    } else {
      pixman_region32_t old;
      pixman_region32_init(&old);
      bool showing = IsShowing(w);
      if (showing) VisibleRegion(w, false, false, &old);
      w->style &= ~WS_VISIBLE;
      if (showing) InvalidateScreen(&old, w);
      pixman_region32_fini(&old);
    }
    CursorResume();
  }
  WinSendMsg(hwnd, WM_SHOW, MPFROMSHORT(fShow ? TRUE : FALSE), MPVOID);
  if (!fShow) {
    TreeGuard g(TreeLock());
    if ((w = Lookup(hwnd))) WindowHidden(w);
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
  pixman_region32_t r;
  pixman_region32_init(&r);
  VisibleRegion(w, false, false, &r);
  bool any = pixman_region32_not_empty(&r);
  pixman_region32_fini(&r);
  return any;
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

BOOL APIENTRY WinFlashWindow(HWND hwnd, BOOL) {
  // There is no title bar to flash on this desktop; the call succeeds for a live window.
  return Lookup(hwnd) ? TRUE : FALSE;
}

}  // extern "C"
