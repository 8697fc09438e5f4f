// WC_SCROLLBAR: arrows, trough and a proportional thumb; commands to the owner, repeated while
// held on the platform's timers. The arrows and the trough never move the thumb themselves:
// the owner sets the position.
#include <algorithm>

#include "wm/controls/controls.h"

namespace pm {

namespace {

using namespace ctl;

// Keeps the range, position and thumb proportion of a scroll bar and turns mouse, key and timer
// input into WM_VSCROLL or WM_HSCROLL messages to the owner. The geometry is not stored: LayoutOf
// derives it from the state and the window size for each paint, hit test and drag step. Positions
// on the bar are distances from its top or left end, so one set of formulas serves both
// directions. A press sets the held part and the capture, the timer repeats its command, and the
// release clears it and sends SB_ENDSCROLL.
constexpr ULONG kRepeatTimer = 0xFFEE;
constexpr LONG kMinThumb = 8;

// The values are the SB_ command codes themselves, so a held part is sent by a plain cast. kNone
// must stay 0, because held is also tested as a truth value.
enum Part { kNone = 0, kLineUp = SB_LINEUP, kLineDown = SB_LINEDOWN, kPageUp = SB_PAGEUP,
            kPageDown = SB_PAGEDOWN, kThumb = SB_SLIDERTRACK };

struct ScrollState {
  SHORT pos = 0, first = 0, last = 0;
  USHORT visible = 0, total = 0;
  Part held = kNone;       // the part mouse button 1 went down on
  bool over = false;       // the pointer is still over the held part
  LONG grab = 0;           // thumb drag: pointer offset from the thumb's start
  // Last position reported during a drag. The release sends this one, even if the owner has set
  // another position meanwhile.
  SHORT dragPos = 0;
  // Lets the release of a key end the scroll only if that key's command was the last one sent.
  USHORT keyCmd = 0;       // the command of a held key
};

struct Layout {
  bool vert;
  LONG length;             // along the bar
  LONG arrow;              // length of each arrow
  LONG troughStart, troughEnd;  // along the bar, from the top (vertical) or left
  LONG thumbStart, thumbLen;    // thumbLen 0: no thumb
};

bool Vertical(HWND hwnd) { return (WinQueryWindowULong(hwnd, QWL_STYLE) & SBS_VERT) != 0; }
bool Empty(const ScrollState& s) { return s.last <= s.first; }

Layout LayoutOf(HWND hwnd, const ScrollState& s) {
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  Layout l{};
  l.vert = Vertical(hwnd);
  l.length = l.vert ? r.yTop : r.xRight;
  LONG thick = l.vert ? r.xRight : r.yTop;
  // On a short bar the arrows share the length: length 20 and thickness 16 give two arrows of 10,
  // a trough of 0 and no thumb.
  l.arrow = std::min(thick, l.length / 2);
  l.troughStart = l.arrow;
  l.troughEnd = l.length - l.arrow;
  LONG trough = l.troughEnd - l.troughStart;
  // Leaving here for an empty range also keeps the division by last - first below from dividing by
  // zero.
  if (Empty(s) || trough <= 0) return l;
  // The thumb takes the visible share of the trough: 25 of 100 in a trough of 100 is 25. Without a
  // size set it is as long as the bar is thick. The product is formed in 64 bits so that it cannot
  // overflow.
  LONG len = s.total && s.visible ? static_cast<LONG>(int64_t(trough) * s.visible / s.total)
                                  : std::min(thick, trough);
  // The lower bound is itself limited to the trough, since clamp needs ordered bounds: a trough of
  // 5 gives a thumb of 5, not 8. A visible size above the total fills the trough.
  len = std::clamp<LONG>(len, std::min(kMinThumb, trough), trough);
  l.thumbLen = len;
  // Maps first to the start of the trough and last to the place where the thumb touches its end.
  // Trough start 16, length 100, thumb 25 and position 50 in 0..100 give 16 + 75 * 50 / 100 = 53.
  l.thumbStart = l.troughStart +
                 static_cast<LONG>(int64_t(trough - len) * (s.pos - s.first) / (s.last - s.first));
  return l;
}

// Distance of a window point from the top (vertical) or left end of the bar.
LONG Along(const Layout& l, MPARAM mp1) {
  // The casts to SHORT keep the sign: with the mouse captured, the pointer may be left of or below
  // the window.
  SHORT x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
  // Window y counts from the bottom, so the topmost pel, length - 1, becomes 0.
  return l.vert ? l.length - 1 - y : x;
}

// The ranges are half open, so each pel belongs to one part only. Without a thumb the trough
// belongs to none, and a click there does nothing.
Part PartAt(const Layout& l, LONG at) {
  if (at < 0 || at >= l.length) return kNone;
  if (at < l.troughStart) return kLineUp;
  if (at >= l.troughEnd) return kLineDown;
  if (!l.thumbLen) return kNone;
  if (at < l.thumbStart) return kPageUp;
  if (at >= l.thumbStart + l.thumbLen) return kPageDown;
  return kThumb;
}

// The position goes in the low word and the command in the high word. A bar without an owner sends
// nothing.
void Send(HWND hwnd, USHORT cmd, SHORT pos) {
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (!owner) return;
  WinSendMsg(owner, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL,
             MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)), MPFROM2SHORT(pos, cmd));
}

// Turns a thumb start back into a position, rounded to the nearest by adding span / 2. With a span
// of 75 and a range of 0..100, an offset of 38 gives (3800 + 37) / 75 = 51.
SHORT PosAt(const Layout& l, const ScrollState& s, LONG thumbStart) {
  LONG span = l.troughEnd - l.troughStart - l.thumbLen;
  // A thumb that fills the trough cannot move, and a zero span must not reach the division.
  if (span <= 0) return s.first;
  LONG off = std::clamp<LONG>(thumbStart - l.troughStart, 0, span);
  return static_cast<SHORT>(s.first + (int64_t(off) * (s.last - s.first) + span / 2) / span);
}

// Turns a stretch along the bar into a window rectangle; a vertical bar measures from yTop
// downwards.
RECTL PartRect(const Layout& l, const RECTL& w, LONG from, LONG len) {
  if (l.vert) return RECTL{w.xLeft, w.yTop - from - len, w.xRight, w.yTop - from};
  return RECTL{w.xLeft + from, w.yBottom, w.xLeft + from + len, w.yTop};
}

void Arrow(const Paint& p, const RECTL& r, bool vert, bool up, bool pressed, bool enabled) {
  HPS hps = p.hps;
  LONG light = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0);
  LONG dark = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
  Fill(hps, r, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0));
  Bevel(hps, r, pressed ? dark : light, pressed ? light : dark, 1);
  // A filled triangle pointing along the bar.
  LONG cx = (r.xLeft + r.xRight) / 2 + (pressed ? 1 : 0), cy = (r.yBottom + r.yTop) / 2 - (pressed ? 1 : 0);
  LONG h = std::max<LONG>(1, std::min(r.xRight - r.xLeft, r.yTop - r.yBottom) / 4);
  GpiSetColor(hps, enabled ? Color(p.hwnd, PP_FOREGROUNDCOLOR, SYSCLR_WINDOWTEXT) : dark);
  // Builds the triangle from h parallel lines, starting with a single point at the tip and growing
  // by one pel on each side: 1, 3, 5 and 7 pels for h = 4.
  for (LONG i = 0; i < h; ++i) {
    POINTL a, b;
    if (vert) {
      LONG y = up ? cy + h / 2 - i : cy - h / 2 + i;
      a = {cx - i, y};
      b = {cx + i, y};
    } else {
      LONG x = up ? cx - h / 2 + i : cx + h / 2 - i;
      a = {x, cy - i};
      b = {x, cy + i};
    }
    GpiMove(hps, &a);
    GpiLine(hps, &b);
  }
}

void Draw(const Paint& p, const ScrollState& s) {
  Layout l = LayoutOf(p.hwnd, s);
  // An empty range looks disabled: greyed arrows and a bare trough.
  bool enabled = p.enabled && !Empty(s);
  Fill(p.hps, p.rc, Color(p.hwnd, PP_BACKGROUNDCOLOR, SYSCLR_SCROLLBAR));
  bool pressedUp = s.held == kLineUp && s.over, pressedDown = s.held == kLineDown && s.over;
  Arrow(p, PartRect(l, p.rc, 0, l.arrow), l.vert, true, pressedUp, enabled);
  Arrow(p, PartRect(l, p.rc, l.troughEnd, l.length - l.troughEnd), l.vert, false, pressedDown, enabled);
  if (!enabled || !l.thumbLen) return;
  if ((s.held == kPageUp || s.held == kPageDown) && s.over) {
    LONG from = s.held == kPageUp ? l.troughStart : l.thumbStart + l.thumbLen;
    LONG to = s.held == kPageUp ? l.thumbStart : l.troughEnd;
    Fill(p.hps, PartRect(l, p.rc, from, to - from), WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0));
  }
  RECTL t = PartRect(l, p.rc, l.thumbStart, l.thumbLen);
  Fill(p.hps, t, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0));
  Bevel(p.hps, t, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0),
        WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0), 1);
  if (HasFocus(p.hwnd)) {
    WinInflateRect(0, &t, -2, -2);
    FocusRect(p.hps, t);
  }
}

void Redraw(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }

// Clamps, and repaints only on a real change. It does not tell the owner; the drag code sends its
// own message.
void SetPos(HWND hwnd, ScrollState* s, LONG pos) {
  SHORT v = static_cast<SHORT>(std::clamp<LONG>(pos, s->first, std::max(s->first, s->last)));
  if (v != s->pos) {
    s->pos = v;
    Redraw(hwnd);
  }
}

}  // namespace

MRESULT EXPENTRY ScrollBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  ScrollState* s = StateOf<ScrollState>(hwnd);
  if (Common(hwnd, msg, mp1, mp2)) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_CREATE:
      MakeState<ScrollState>(hwnd);
      return nullptr;
    case WM_DESTROY:
      // The timer goes before the state it works on is freed.
      WinStopTimer(0, hwnd, kRepeatTimer);
      FreeState<ScrollState>(hwnd);
      return nullptr;
    case WM_PAINT:
      PaintWith(hwnd, [&](const Paint& p) {
        if (s) Draw(p, *s);
      });
      return nullptr;
    case SBM_SETSCROLLBAR: {
      if (!s) return MRFROMSHORT(FALSE);
      SHORT first = static_cast<SHORT>(SHORT1FROMMP(mp2));
      SHORT last = std::max(first, static_cast<SHORT>(SHORT2FROMMP(mp2)));  // first > last: empty
      SHORT pos = std::clamp(static_cast<SHORT>(SHORT1FROMMP(mp1)), first, last);
      if (first != s->first || last != s->last || pos != s->pos) {
        s->first = first;
        s->last = last;
        s->pos = pos;
        Redraw(hwnd);
      }
      return MRFROMSHORT(TRUE);
    }
    case SBM_SETTHUMBSIZE:
      if (!s) return MRFROMSHORT(FALSE);
      if (s->visible != SHORT1FROMMP(mp1) || s->total != SHORT2FROMMP(mp1)) {
        s->visible = SHORT1FROMMP(mp1);
        s->total = SHORT2FROMMP(mp1);
        Redraw(hwnd);
      }
      return MRFROMSHORT(TRUE);
    case SBM_SETPOS:
      if (!s) return MRFROMSHORT(FALSE);
      SetPos(hwnd, s, static_cast<SHORT>(SHORT1FROMMP(mp1)));
      return MRFROMSHORT(TRUE);
    case SBM_QUERYPOS: return MRFROMSHORT(s ? s->pos : 0);
    case SBM_QUERYRANGE: return s ? MRFROM2SHORT(s->first, s->last) : nullptr;
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_SCROLLBAR);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: {
      // A second press while a part is held is swallowed, so the capture and the timer are not
      // started twice.
      if (!s || !WinIsWindowEnabled(hwnd) || Empty(*s) || s->held) return MRFROMSHORT(TRUE);
      Layout l = LayoutOf(hwnd, *s);
      LONG at = Along(l, mp1);
      Part part = PartAt(l, at);
      if (part == kNone) return MRFROMSHORT(TRUE);
      s->held = part;
      s->over = true;
      // With the capture, moves and the release arrive even when the pointer has left the bar;
      // otherwise held could stay set.
      WinSetCapture(HWND_DESKTOP, hwnd);
      if (part == kThumb) {
        // Keeps the same spot of the thumb under the pointer: pressed at 60 with the thumb at 53,
        // grab is 7, and a move to 70 asks for a start of 63.
        s->grab = at - l.thumbStart;
        s->dragPos = s->pos;
      } else {
        // The first command goes out at once; the timer adds the longer first delay before the
        // repeats.
        Send(hwnd, static_cast<USHORT>(part), s->pos);
        WinStartTimer(0, hwnd, kRepeatTimer,
                      static_cast<ULONG>(WinQuerySysValue(HWND_DESKTOP, SV_FIRSTSCROLLRATE)));
      }
      Redraw(hwnd);
      return MRFROMSHORT(TRUE);
    }
    case WM_TIMER:
      if (LONGFROMMP(mp1) != kRepeatTimer) break;
      if (s && s->held && s->held != kThumb) {
        // Starting the same timer again replaces the first delay by the repeat rate.
        WinStartTimer(0, hwnd, kRepeatTimer,
                      static_cast<ULONG>(WinQuerySysValue(HWND_DESKTOP, SV_SCROLLRATE)));
        // The trough repeats until the thumb reaches the pointer.
        POINTL pt;
        WinQueryPointerPos(HWND_DESKTOP, &pt);
        WinMapWindowPoints(HWND_DESKTOP, hwnd, &pt, 1);
        // Computed afresh on each tick, because the owner may have moved the thumb in answer to
        // the last command.
        Layout l = LayoutOf(hwnd, *s);
        s->over = PartAt(l, Along(l, MPFROM2SHORT(pt.x, pt.y))) == s->held;
        // Off the part nothing is sent, but the timer runs on, so the repeat resumes when the
        // pointer returns.
        if (s->over) Send(hwnd, static_cast<USHORT>(s->held), s->pos);
      }
      return nullptr;
    case WM_MOUSEMOVE:
      ControlPointer(hwnd, SPTR_ARROW);
      if (s && s->held) {
        Layout l = LayoutOf(hwnd, *s);
        LONG at = Along(l, mp1);
        if (s->held == kThumb) {
          SHORT pos = PosAt(l, *s, at - s->grab);
          if (pos != s->dragPos) {
            s->dragPos = pos;
            // The position is set before the message, so an owner that asks with SBM_QUERYPOS gets
            // the new value.
            SetPos(hwnd, s, pos);
            Send(hwnd, SB_SLIDERTRACK, pos);
          }
        } else {
          bool over = PartAt(l, at) == s->held;
          if (over != s->over) {
            s->over = over;
            Redraw(hwnd);
          }
        }
      }
      return MRFROMSHORT(TRUE);
    case WM_BUTTON1UP:
      if (!s || !s->held) return MRFROMSHORT(TRUE);
      WinStopTimer(0, hwnd, kRepeatTimer);
      WinSetCapture(HWND_DESKTOP, 0);
      // The final position must go out while held still says kThumb; SB_ENDSCROLL follows as the
      // last message of every kind of press.
      if (s->held == kThumb) Send(hwnd, SB_SLIDERPOSITION, s->dragPos);
      s->held = kNone;
      Redraw(hwnd);
      Send(hwnd, SB_ENDSCROLL, s->pos);
      return MRFROMSHORT(TRUE);
    case WM_CHAR: {
      USHORT fs = SHORT1FROMMP(mp1), vk = SHORT2FROMMP(mp2);
      if (!s || !(fs & KC_VIRTUALKEY) || (fs & (KC_CTRL | KC_ALT)) || Empty(*s)) break;
      bool vert = Vertical(hwnd);
      USHORT cmd = 0;
      // Only the arrow keys along the bar's own axis count; the other two fall through to the
      // default procedure.
      if (vk == (vert ? VK_UP : VK_LEFT)) cmd = SB_LINEUP;
      else if (vk == (vert ? VK_DOWN : VK_RIGHT)) cmd = SB_LINEDOWN;
      else if (vk == VK_PAGEUP) cmd = SB_PAGEUP;
      else if (vk == VK_PAGEDOWN) cmd = SB_PAGEDOWN;
      if (!cmd) break;
      // Each key-down, repeats included, sends the command again. If Page Down is pressed while
      // Down is held, releasing Down sends nothing and releasing Page Down ends the scroll.
      if (!(fs & KC_KEYUP)) {
        s->keyCmd = cmd;
        Send(hwnd, cmd, s->pos);
      } else if (s->keyCmd == cmd) {
        s->keyCmd = 0;
        Send(hwnd, SB_ENDSCROLL, s->pos);
      }
      return MRFROMSHORT(TRUE);
    }
    case WM_SETFOCUS:
      Redraw(hwnd);
      return nullptr;
    default:
      break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm
