// Moving and sizing a frame with the mouse (WM_TRACKFRAME: the mouse captured until the button
// is released) or the keyboard (SC_MOVE, SC_SIZE: the arrow keys step, Enter keeps, Esc puts the
// frame back). Tracking does not run a loop of its own: it follows the messages the frame gets,
// so the frame moves live while the program's own loop runs.
#include <algorithm>
#include <unordered_map>

#include "wm/controls/frame_controls.h"
#include "wm/wm.h"

namespace pm {

namespace {

struct Track {
  ULONG fs = 0;          // TF_* edges that follow
  bool keyboard = false;
  POINTL start{0, 0};    // the pointer at the start, screen coordinates
  RECTL orig{};          // the frame at the start, parent coordinates
  RECTL now{};           // keyboard: where the frame is now
  TRACKINFO ti{};
  HWND focusBack = 0;    // keyboard: the focus window to give back
};

PerWindow<Track>& Tracks() { return TableOf<Track>(); }

bool Get(HWND hwnd, Track* out) {
  TreeGuard g(TreeLock());
  Track* t = Tracks().Find(hwnd);
  if (t) *out = *t;
  return t != nullptr;
}

// The tracked rectangle for a movement of (dx, dy): the moving edges follow, the size stays
// within the minimum and maximum, a move stays inside the boundary when asked.
RECTL Apply(const Track& t, LONG dx, LONG dy) {
  const TRACKINFO& ti = t.ti;
  if (ti.fs & TF_GRID) {
    if (ti.cxGrid > 1) dx = dx / ti.cxGrid * ti.cxGrid;
    if (ti.cyGrid > 1) dy = dy / ti.cyGrid * ti.cyGrid;
  }
  RECTL r = t.orig;
  if ((t.fs & TF_MOVE) == TF_MOVE) {
    r.xLeft += dx, r.xRight += dx, r.yBottom += dy, r.yTop += dy;
    if (ti.fs & TF_ALLINBOUNDARY) {
      const RECTL& b = ti.rclBoundary;
      LONG ox = std::max<LONG>(0, b.xLeft - r.xLeft) - std::max<LONG>(0, r.xRight - b.xRight);
      LONG oy = std::max<LONG>(0, b.yBottom - r.yBottom) - std::max<LONG>(0, r.yTop - b.yTop);
      r.xLeft += ox, r.xRight += ox, r.yBottom += oy, r.yTop += oy;
    }
    return r;
  }
  if (t.fs & TF_LEFT) r.xLeft += dx;
  if (t.fs & TF_RIGHT) r.xRight += dx;
  if (t.fs & TF_BOTTOM) r.yBottom += dy;
  if (t.fs & TF_TOP) r.yTop += dy;
  LONG w = std::clamp<LONG>(r.xRight - r.xLeft, ti.ptlMinTrackSize.x, std::max(ti.ptlMinTrackSize.x, ti.ptlMaxTrackSize.x));
  LONG h = std::clamp<LONG>(r.yTop - r.yBottom, ti.ptlMinTrackSize.y, std::max(ti.ptlMinTrackSize.y, ti.ptlMaxTrackSize.y));
  if (t.fs & TF_LEFT) r.xLeft = r.xRight - w; else r.xRight = r.xLeft + w;
  if (t.fs & TF_BOTTOM) r.yBottom = r.yTop - h; else r.yTop = r.yBottom + h;
  return r;
}

void Place(HWND hwnd, const RECTL& r, const RECTL& orig) {
  bool sized = (r.xRight - r.xLeft) != (orig.xRight - orig.xLeft) || (r.yTop - r.yBottom) != (orig.yTop - orig.yBottom);
  SWP swp;
  WinQueryWindowPos(hwnd, &swp);
  if (swp.x == r.xLeft && swp.y == r.yBottom && swp.cx == r.xRight - r.xLeft && swp.cy == r.yTop - r.yBottom) return;
  WinSetWindowPos(hwnd, 0, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom,
                  SWP_MOVE | (sized || swp.cx != r.xRight - r.xLeft || swp.cy != r.yTop - r.yBottom ? SWP_SIZE : 0));
}

POINTL MsgPos(HWND hwnd) {
  POINTL p{0, 0};
  if (!WinQueryMsgPos(WinQueryAnchorBlock(hwnd), &p)) WinQueryPointerPos(HWND_DESKTOP, &p);
  return p;
}

}  // namespace

bool StartTracking(HWND hwnd, ULONG fs, bool keyboard) {
  if (!fs || Tracking(hwnd)) return false;
  SWP swp;
  if (!WinQueryWindowPos(hwnd, &swp)) return false;
  // A maximized frame stays where it is; a minimized one only moves.
  if (swp.fl & SWP_MAXIMIZE) return false;
  if ((swp.fl & SWP_MINIMIZE) && fs != TF_MOVE) return false;
  Track t;
  t.fs = fs;
  t.keyboard = keyboard;
  t.orig = t.now = RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
  if (!WinSendMsg(hwnd, WM_QUERYTRACKINFO, MPFROMLONG(fs), MPFROMP(&t.ti))) return false;
  if (!Lookup(hwnd)) return false;
  t.start = keyboard ? POINTL{0, 0} : MsgPos(hwnd);
  if (keyboard) t.focusBack = WinQueryFocus(HWND_DESKTOP);
  {
    TreeGuard g(TreeLock());
    Tracks()[hwnd] = t;
  }
  if (keyboard)
    WinSetFocus(HWND_DESKTOP, hwnd);
  else
    WinSetCapture(HWND_DESKTOP, hwnd);
  return true;
}

bool Tracking(HWND hwnd) {
  TreeGuard g(TreeLock());
  return Tracks().Find(hwnd) != nullptr;
}

void EndTracking(HWND hwnd, bool keep) {
  Track t;
  if (!Get(hwnd, &t)) return;
  {
    TreeGuard g(TreeLock());
    Tracks().Erase(hwnd);
  }
  if (!keep) Place(hwnd, t.orig, t.orig);
  if (t.keyboard) {
    if (t.focusBack && WinIsWindow(0, t.focusBack) && WinQueryFocus(HWND_DESKTOP) == hwnd)
      WinSetFocus(HWND_DESKTOP, t.focusBack);
  } else if (WinQueryCapture(HWND_DESKTOP) == hwnd) {
    WinSetCapture(HWND_DESKTOP, 0);
  }
}

bool TrackMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Track t;
  if (!Get(hwnd, &t)) return false;
  if (!t.keyboard) {
    if (msg == WM_MOUSEMOVE || msg == WM_BUTTON1UP) {
      POINTL p = MsgPos(hwnd);
      Place(hwnd, Apply(t, p.x - t.start.x, p.y - t.start.y), t.orig);
      if (msg == WM_BUTTON1UP) EndTracking(hwnd, true);
      return true;
    }
    return msg == WM_BUTTON1DOWN;
  }
  if (msg == WM_BUTTON1DOWN) {
    EndTracking(hwnd, true);
    return true;
  }
  if (msg != WM_CHAR) return false;
  USHORT fl = SHORT1FROMMP(mp1);
  if (fl & KC_KEYUP) return true;
  if (!(fl & KC_VIRTUALKEY)) return true;
  USHORT vk = SHORT2FROMMP(mp2);
  LONG dx = 0, dy = 0;
  switch (vk) {
    case VK_LEFT: dx = -t.ti.cxKeyboard; break;
    case VK_RIGHT: dx = t.ti.cxKeyboard; break;
    case VK_UP: dy = t.ti.cyKeyboard; break;
    case VK_DOWN: dy = -t.ti.cyKeyboard; break;
    case VK_ENTER:
    case VK_NEWLINE: EndTracking(hwnd, true); return true;
    case VK_ESC: EndTracking(hwnd, false); return true;
    default: return true;
  }
  // Keyboard steps add up from where the frame is now.
  Track step = t;
  step.orig = t.now;
  RECTL r = Apply(step, dx, dy);
  {
    TreeGuard g(TreeLock());
    if (Track* p = Tracks().Find(hwnd)) p->now = r;
  }
  Place(hwnd, r, t.orig);
  return true;
}

}  // namespace pm
