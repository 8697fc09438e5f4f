// The title bar (WC_TITLEBAR) and the minimize and maximize buttons (WC_MINMAX) of a frame.
// Both are children of the frame and ask it for what they show: its text, its state, its
// creation flags.
#include <string>
#include <unordered_map>

#include "wm/controls/frame_controls.h"
#include "wm/wm.h"

namespace pm {

namespace {

// Draws a frame's title bar and its minimize and maximize buttons, and turns mouse presses on them
// into requests to the frame. Text, maximized state and creation flags are read from the parent
// when needed, not stored here; presses go back to it as WM_TRACKFRAME or WM_SYSCOMMAND. The
// highlight and the held button are the controls' own and sit in per-window tables, reached under
// TreeLock and erased on WM_DESTROY. The lock is released before anything is painted, invalidated
// or sent.
HWND FrameOf(HWND hwnd) { return WinQueryWindow(hwnd, QW_PARENT); }

// ---- Title bar ----

struct Hilite {
  bool on = false;
};

MRESULT EXPENTRY TitleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_DESTROY: {
      TreeGuard g(TreeLock());
      TableOf<Hilite>().Erase(hwnd);
      return nullptr;
    }
    case TBM_SETHILITE: {
      bool on = SHORT1FROMMP(mp1) != 0;
      {
        TreeGuard g(TreeLock());
        bool& h = TableOf<Hilite>()[hwnd].on;
        // An unchanged highlight returns before the invalidation, so repeated activation messages
        // cause no repaint.
        if (h == on) return MRFROMSHORT(TRUE);
        h = on;
      }
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return MRFROMSHORT(TRUE);
    }
    case TBM_QUERYHILITE: {
      TreeGuard g(TreeLock());
      Hilite* h = TableOf<Hilite>().Find(hwnd);
      return MRFROMSHORT(h && h->on);
    }
    case WM_PAINT: {
      RECTL upd, r;
      HPS hps = WinBeginPaint(hwnd, 0, &upd);
      WinQueryWindowRect(hwnd, &r);
      bool on = SHORT1FROMMR(TitleBarProc(hwnd, TBM_QUERYHILITE, MPVOID, MPVOID)) != 0;
      WinFillRect(hps, &r, on ? SYSCLR_ACTIVETITLE : SYSCLR_INACTIVETITLE);
      Edge3D(hps, r, true);
      // Zeroed, so the bar shows an empty title if the query writes nothing; longer titles are
      // limited by the buffer.
      char text[256] = {};
      WinQueryWindowText(FrameOf(hwnd), sizeof text, text);
      RECTL tr{r.xLeft + 4, r.yBottom + 1, r.xRight - 4, r.yTop - 1};
      WinDrawText(hps, -1, text, &tr, on ? SYSCLR_ACTIVETITLETEXT : SYSCLR_INACTIVETITLETEXT, 0,
                  DT_CENTER | DT_VCENTER);
      WinEndPaint(hps);
      return nullptr;
    }
    case WM_BUTTON1DOWN: {
      HWND frame = FrameOf(hwnd);
      // An inactive frame comes forward first (the press activated it already when it was
      // a top-level one).
      WinSendMsg(frame, WM_TRACKFRAME, MPFROMSHORT(TF_MOVE), MPVOID);
      return MRFROMSHORT(TRUE);
    }
    case WM_BUTTON1DBLCLK: {
      HWND frame = FrameOf(hwnd);
      // Without a maximize button the double click is still taken, but does nothing.
      if (FrameFlags(frame) & FCF_MAXBUTTON) {
        bool maximized = (WinQueryWindowULong(frame, QWL_STYLE) & WS_MAXIMIZED) != 0;
        WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(maximized ? SC_RESTORE : SC_MAXIMIZE),
                   MPFROM2SHORT(CMDSRC_OTHER, TRUE));
      }
      return MRFROMSHORT(TRUE);
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// ---- Minimize and maximize buttons ----

struct MinMax {
  int pressed = -1;  // the button held with the mouse
  // Means something only while pressed is not -1.
  bool inside = false;
};

PerWindow<MinMax>& Buttons() { return TableOf<MinMax>(); }

// The commands of the buttons from left to right.
int Commands(HWND hwnd, USHORT* cmds) {
  HWND frame = FrameOf(hwnd);
  ULONG fcf = FrameFlags(frame);
  bool maximized = (WinQueryWindowULong(frame, QWL_STYLE) & WS_MAXIMIZED) != 0;
  int n = 0;
  if (fcf & FCF_MINBUTTON) cmds[n++] = SC_MINIMIZE;
  if (fcf & FCF_MAXBUTTON) cmds[n++] = maximized ? SC_RESTORE : SC_MAXIMIZE;
  return n;
}

int ButtonAt(HWND hwnd, LONG x, LONG y) {
  USHORT cmds[2];
  int n = Commands(hwnd, cmds);
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  // Rejecting x >= r.xRight after x < 0 also guarantees a positive width for the division below.
  if (n == 0 || x < 0 || y < 0 || x >= r.xRight || y >= r.yTop) return -1;
  // With two buttons in a width of 40, x = 19 gives 38 / 40 = 0 and x = 20 gives 40 / 40 = 1.
  int i = static_cast<int>(x * n / r.xRight);
  return i < n ? i : -1;
}

void PaintButton(HPS hps, const RECTL& r, USHORT cmd, bool down) {
  WinFillRect(hps, &r, SYSCLR_BUTTONMIDDLE);
  Edge3D(hps, r, !down);
  RECTL in{r.xLeft + 1, r.yBottom + 1, r.xRight - 1, r.yTop - 1};
  Edge3D(hps, in, !down);
  LONG o = down ? 1 : 0;
  LONG w = r.xRight - r.xLeft, h = r.yTop - r.yBottom;
  // y grows upwards, so a held button's sign moves right and down: in a 20 by 20 button at the
  // origin the centre goes from (10, 10) to (11, 9).
  LONG cx = r.xLeft + w / 2 + o, cy = r.yBottom + h / 2 - o;
  switch (cmd) {
    case SC_MINIMIZE:  // a small square low in the button
      FillSys(hps, cx - 2, cy - 3, cx + 2, cy + 1, SYSCLR_BUTTONDEFAULT);
      break;
    case SC_MAXIMIZE:  // a large frame with a thick top
      FillSys(hps, cx - 5, cy - 5, cx + 5, cy + 5, SYSCLR_BUTTONDEFAULT);
      // Hollows out the block just filled, leaving sides and bottom 1 pel thick and the top 2.
      FillSys(hps, cx - 4, cy - 4, cx + 4, cy + 3, SYSCLR_BUTTONMIDDLE);
      break;
    default:  // restore: two overlapping frames
      FillSys(hps, cx - 2, cy - 1, cx + 5, cy + 5, SYSCLR_BUTTONDEFAULT);
      FillSys(hps, cx - 1, cy, cx + 4, cy + 3, SYSCLR_BUTTONMIDDLE);
      // Drawn after the upper right frame, so that this lower left one covers it where they
      // overlap.
      FillSys(hps, cx - 5, cy - 5, cx + 2, cy + 2, SYSCLR_BUTTONDEFAULT);
      FillSys(hps, cx - 4, cy - 4, cx + 1, cy, SYSCLR_BUTTONMIDDLE);
      break;
  }
}

MRESULT EXPENTRY MinMaxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_DESTROY: {
      TreeGuard g(TreeLock());
      Buttons().Erase(hwnd);
      return nullptr;
    }
    case WM_PAINT: {
      RECTL upd, r;
      HPS hps = WinBeginPaint(hwnd, 0, &upd);
      WinQueryWindowRect(hwnd, &r);
      USHORT cmds[2];
      int n = Commands(hwnd, cmds);
      MinMax s;
      {
        TreeGuard g(TreeLock());
        s = Buttons()[hwnd];
      }
      for (int i = 0; i < n; ++i) {
        // Neighbours share an edge and the last one ends at xRight, whatever the rounding: a width
        // of 41 splits into 0 to 20 and 20 to 41.
        RECTL b{r.xRight * i / n, 0, r.xRight * (i + 1) / n, r.yTop};
        PaintButton(hps, b, cmds[i], s.pressed == i && s.inside);
      }
      WinEndPaint(hps);
      return nullptr;
    }
    case WM_BUTTON1DOWN:
    // The second press of two quick clicks arrives as a double click; handling it as a press keeps
    // it from being lost.
    case WM_BUTTON1DBLCLK: {
      int i = ButtonAt(hwnd, MouseX(mp1), MouseY(mp1));
      if (i < 0) return MRFROMSHORT(TRUE);
      {
        TreeGuard g(TreeLock());
        Buttons()[hwnd] = MinMax{i, true};
      }
      // With the capture, moves and the release still arrive here when the pointer has left the
      // control.
      WinSetCapture(HWND_DESKTOP, hwnd);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return MRFROMSHORT(TRUE);
    }
    case WM_MOUSEMOVE:
    case WM_BUTTON1UP: {
      MinMax s;
      {
        TreeGuard g(TreeLock());
        s = Buttons()[hwnd];
      }
      if (s.pressed < 0) return WinDefWindowProc(hwnd, msg, mp1, mp2);
      // Sliding off the held button lifts it and sliding back presses it again; another button
      // never takes over the press.
      bool inside = ButtonAt(hwnd, MouseX(mp1), MouseY(mp1)) == s.pressed;
      USHORT cmds[2];
      int n = Commands(hwnd, cmds);
      {
        TreeGuard g(TreeLock());
        // The release clears the state before the command is sent, so messages handled during that
        // send find no button held.
        Buttons()[hwnd] = msg == WM_BUTTON1UP ? MinMax{} : MinMax{s.pressed, inside};
      }
      if (inside != s.inside || msg == WM_BUTTON1UP) WinInvalidateRect(hwnd, nullptr, FALSE);
      if (msg == WM_BUTTON1UP) {
        WinSetCapture(HWND_DESKTOP, 0);
        // The command is sent only for a release over the button first pressed. The count is
        // checked again because the frame's flags may have changed since the press.
        if (inside && s.pressed < n)
          WinSendMsg(FrameOf(hwnd), WM_SYSCOMMAND, MPFROMSHORT(cmds[s.pressed]),
                     MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
      }
      return MRFROMSHORT(TRUE);
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void RegisterTitleBarClasses() {
  // No window words are reserved for either class, since their state lives in the tables.
  WinRegisterClass(0, "#9", TitleBarProc, CS_CLIPSIBLINGS, 0);
  WinRegisterClass(0, "#30", MinMaxProc, CS_CLIPSIBLINGS, 0);
}

}  // namespace pm
