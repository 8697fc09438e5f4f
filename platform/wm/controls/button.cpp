// WC_BUTTON: push buttons, check boxes, radio buttons and three-state boxes.
#include <algorithm>
#include <vector>

#include "wm/controls/controls.h"

namespace pm {

namespace {

using namespace ctl;

// Gives a button window its look, its check state and its reaction to mouse, Space and messages.
// ButtonProc keeps one ButtonState per window, made on WM_CREATE and deleted on WM_DESTROY, and
// handles its messages against it. Mouse, Space and BM_CLICK all end in Click, which sends
// WM_COMMAND for a push button or changes the check of an automatic style and then notifies the
// owner. Checks are changed through BM_SETCHECK, also on the other radio buttons of a group.
// Painting reads the same state, through DrawPush or DrawMarked, so a change of state must be
// followed by an invalidation.
struct ButtonState {
  // 0 is unchecked, 1 checked; 2 is the third state, which BM_SETCHECK stores for three-state
  // boxes only.
  USHORT check = 0;
  // The pressed look. While the mouse is tracked it also decides whether a release counts as a
  // click.
  bool hilite = false;
  bool tracking = false;  // mouse button 1 went down here and is held
  bool dblClick = false;  // the held press is the second of a double click
  bool space = false;     // Space went down here
};

enum Kind { kPush, kCheck, kRadio, kThree };

// Automatic and plain styles fall together here, so code that must tell them apart tests the
// primary style bits again, as Click does. Styles not listed count as push buttons.
Kind KindOf(ULONG style) {
  switch (style & BS_PRIMARYSTYLES) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: return kCheck;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return kRadio;
    case BS_3STATE:
    case BS_AUTO3STATE: return kThree;
    default: return kPush;
  }
}

ULONG Style(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }

bool IsButtonClass(HWND hwnd) {
  // A longer class name may be cut to fit the buffer, but what is left still cannot equal the two
  // characters compared.
  char name[8] = {};
  WinQueryClassName(hwnd, sizeof name, name);
  return std::string(name) == "#3";
}

// The group of hwnd: siblings from the nearest WS_GROUP window at or above it, in z-order from
// the top, up to (not including) the next WS_GROUP window.
std::vector<HWND> GroupOf(HWND hwnd) {
  HWND first = hwnd;
  // With no WS_GROUP window above, the walk stops at the topmost sibling and the group starts
  // there.
  while (!(Style(first) & WS_GROUP)) {
    HWND prev = WinQueryWindow(first, QW_PREV);
    if (!prev) break;
    first = prev;
  }
  std::vector<HWND> group{first};
  // The walk starts after the first window because that one normally carries WS_GROUP itself and
  // would end the loop at once.
  for (HWND h = WinQueryWindow(first, QW_NEXT); h && !(Style(h) & WS_GROUP);
       h = WinQueryWindow(h, QW_NEXT))
    group.push_back(h);
  return group;
}

// Clears the checked radio buttons of the group other than hwnd. BM_SETCHECK sends no
// notification, so the owner hears only of the button that was clicked.
void UncheckOthers(HWND hwnd) {
  for (HWND h : GroupOf(hwnd)) {
    if (h == hwnd || !IsButtonClass(h) || KindOf(Style(h)) != kRadio) continue;
    if (SHORT1FROMMR(WinSendMsg(h, BM_QUERYCHECK, MPVOID, MPVOID)))
      WinSendMsg(h, BM_SETCHECK, MPFROMSHORT(0), MPVOID);
  }
}

void Click(HWND hwnd, bool dbl, bool byPointer) {
  ULONG style = Style(hwnd);
  ButtonState* s = StateOf<ButtonState>(hwnd);
  if (!s) return;
  switch (KindOf(style)) {
    case kPush:
      // A push button reports through WM_COMMAND alone: it returns before the BN_ notification and
      // has no check to change. Without an owner nothing is sent.
      if (HWND owner = WinQueryWindow(hwnd, QW_OWNER))
        WinSendMsg(owner, WM_COMMAND, MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)),
                   MPFROM2SHORT(CMDSRC_PUSHBUTTON, byPointer));
      return;
    case kCheck:
      // A plain BS_CHECKBOX keeps its check here; its owner gets the notification and may send
      // BM_SETCHECK itself.
      if ((style & BS_PRIMARYSTYLES) == BS_AUTOCHECKBOX)
        WinSendMsg(hwnd, BM_SETCHECK, MPFROMSHORT(s->check ? 0 : 1), MPVOID);
      break;
    case kRadio:
      if ((style & BS_PRIMARYSTYLES) == BS_AUTORADIOBUTTON) {
        // A button already checked stays checked on a further click, but the rest of its group is
        // still cleared.
        if (!s->check) WinSendMsg(hwnd, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
        UncheckOthers(hwnd);
      }
      break;
    case kThree:
      // Cycles 0, 1, 2 and back to 0: from 2, (2 + 1) % 3 gives 0.
      if ((style & BS_PRIMARYSTYLES) == BS_AUTO3STATE)
        WinSendMsg(hwnd, BM_SETCHECK, MPFROMSHORT((s->check + 1) % 3), MPVOID);
      break;
  }
  // The messages sent above can run other code that destroys the window, so it is checked before
  // the owner is notified.
  if (WinIsWindow(0, hwnd)) Notify(hwnd, dbl ? BN_DBLCLICKED : BN_CLICKED);
}

// Paints at once instead of waiting for a later WM_PAINT. BM_CLICK relies on this: its two changes
// of hilite would otherwise merge and the pressed look would never show.
void Repaint(HWND hwnd) {
  WinInvalidateRect(hwnd, nullptr, FALSE);
  WinUpdateWindow(hwnd);
}

bool Inside(HWND hwnd, MPARAM mp1) {
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  // The casts keep the sign of positions left of or below the window, which arrive while the mouse
  // is captured: 0xFFFB becomes -5, not 65531.
  POINTL p{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
  return WinPtInRect(0, &r, &p);
}

// The text's box (DT_QUERYEXTENT) inside r, grown by 2 pels for the focus rectangle.
void FocusAroundText(HPS hps, const std::string& text, RECTL r, ULONG fl) {
  RECTL t = r;
  // Only measures. The caller passes the flags it drew with, so the box lands where the text is.
  WinDrawText(hps, -1, text.c_str(), &t, 0, 0, fl | DT_QUERYEXTENT);
  // Adds 2 pels at the left and right and 1 at the bottom and top: text at x 10 to 50, y 4 to 16
  // gives 8 to 52 and 3 to 17. The intersection below then keeps it inside r.
  RECTL f{t.xLeft - 2, t.yBottom - 1, t.xRight + 2, t.yTop + 1};
  WinIntersectRect(0, &f, &f, &r);
  FocusRect(hps, f);
}

void DrawPush(const Paint& p, const ButtonState& s, ULONG style, const std::string& text) {
  HPS hps = p.hps;
  RECTL r = p.rc;
  LONG face = Color(p.hwnd, PP_BACKGROUNDCOLOR, SYSCLR_BUTTONMIDDLE);
  LONG light = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0);
  LONG dark = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
  LONG edge = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDEFAULT, 0);
  LONG fore = Color(p.hwnd, PP_FOREGROUNDCOLOR, SYSCLR_MENUTEXT);
  // A default button has a second, heavier outline.
  Frame(hps, r, edge);
  // Each outline moves the rest in by 1 pel and the bevel by 2. A window 40 wide has its face from
  // 3 to 37, or from 4 to 36 as a default button.
  WinInflateRect(0, &r, -1, -1);
  if (style & BS_DEFAULT) {
    Frame(hps, r, edge);
    WinInflateRect(0, &r, -1, -1);
  }
  // Swapping light and dark makes the edge look sunken.
  if (s.hilite)
    Bevel(hps, r, dark, light, 2);
  else
    Bevel(hps, r, light, dark, 2);
  RECTL in = r;
  WinInflateRect(0, &in, -2, -2);
  Fill(hps, in, face);
  // The text moves 1 pel right and 1 down, as y grows upwards. This comes after the fill, so the
  // face itself stays in place.
  if (s.hilite) WinOffsetRect(0, &in, 1, -1);
  ULONG fl = DT_CENTER | DT_VCENTER | DT_MNEMONIC | (p.enabled ? 0 : DT_HALFTONE);
  WinDrawText(hps, -1, text.c_str(), &in, fore, face, fl);
  if (HasFocus(p.hwnd)) FocusAroundText(hps, text, in, fl);
}

void DrawMark(const Paint& p, const ButtonState& s, Kind kind, const RECTL& box) {
  HPS hps = p.hps;
  LONG light = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0);
  LONG dark = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
  LONG middle = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0);
  LONG field = WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0);
  // The third state gets the same dark mark as a disabled button; the fill below turns to the
  // middle colour for both, and also while pressed.
  LONG ink = p.enabled && s.check != 2 ? Color(p.hwnd, PP_FOREGROUNDCOLOR, SYSCLR_WINDOWTEXT) : dark;
  LONG inside = s.hilite || s.check == 2 || !p.enabled ? middle : field;
  LONG side = box.xRight - box.xLeft;
  if (kind == kRadio) {
    POINTL c{box.xLeft + side / 2, box.yBottom + side / 2};
    LONG rad = side / 2;
    // A unit circle, so the multiplier given to GpiFullArc is the radius in pels. The full arcs
    // leave the current position alone, so one GpiMove to the centre serves them all.
    ARCPARAMS arc{1, 1, 0, 0};
    GpiSetArcParams(hps, &arc);
    GpiSetColor(hps, inside);
    GpiMove(hps, &c);
    GpiFullArc(hps, DRO_FILL, MAKEFIXED(rad, 0));
    GpiSetColor(hps, dark);
    GpiFullArc(hps, DRO_OUTLINE, MAKEFIXED(rad, 0));
    if (s.check) {
      GpiSetColor(hps, ink);
      // The dot is at least 1 pel in radius: rad 5 gives 1, rad 8 gives 3.
      GpiFullArc(hps, DRO_OUTLINEFILL, MAKEFIXED(std::max<LONG>(1, rad / 2 - 1), 0));
    }
    return;
  }
  Bevel(hps, box, dark, light, 1);
  RECTL in = box;
  WinInflateRect(0, &in, -1, -1);
  Fill(hps, in, inside);
  if (!s.check) return;
  // A tick two pels thick: down from the left to a third of the width, then up to the right.
  GpiSetColor(hps, ink);
  LONG w = in.xRight - in.xLeft, h = in.yTop - in.yBottom;
  for (LONG t = 0; t < 2; ++t) {
    POINTL a{in.xLeft + w / 5, in.yBottom + h / 2 + t};
    POINTL b{in.xLeft + w * 2 / 5, in.yBottom + h / 5 + t};
    POINTL c{in.xRight - 1 - w / 6, in.yTop - 1 - h / 6 + t - 1};
    GpiMove(hps, &a);
    GpiLine(hps, &b);
    GpiLine(hps, &c);
  }
}

void DrawMarked(const Paint& p, const ButtonState& s, Kind kind, const std::string& text) {
  HPS hps = p.hps;
  LONG back = Color(p.hwnd, PP_BACKGROUNDCOLOR, SYSCLR_DIALOGBACKGROUND);
  LONG fore = Color(p.hwnd, PP_FOREGROUNDCOLOR, SYSCLR_WINDOWTEXT);
  Fill(hps, p.rc, back);
  LONG asc, desc;
  FontExtents(hps, &asc, &desc);
  LONG cy = p.rc.yTop - p.rc.yBottom;
  // The mark follows the font but not beyond the window's height, with 7 as the least. A font
  // height of 16 in a window 20 high gives 14, placed 3 pels above the bottom.
  LONG side = std::max<LONG>(7, std::min<LONG>(asc + desc - 2, cy));
  // An odd side gives the circle a true centre pel: 14 becomes 13, with radius 6 on both sides of
  // it.
  side -= (kind == kRadio && side % 2 == 0) ? 1 : 0;
  LONG bottom = p.rc.yBottom + (cy - side) / 2;
  RECTL box{p.rc.xLeft + 1, bottom, p.rc.xLeft + 1 + side, bottom + side};
  DrawMark(p, s, kind, box);
  RECTL t{box.xRight + 4, p.rc.yBottom, p.rc.xRight, p.rc.yTop};
  ULONG fl = DT_LEFT | DT_VCENTER | DT_MNEMONIC | (p.enabled ? 0 : DT_HALFTONE);
  WinDrawText(hps, -1, text.c_str(), &t, fore, back, fl);
  if (HasFocus(p.hwnd)) FocusAroundText(hps, text, t, fl);
}

}  // namespace

MRESULT EXPENTRY ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Null before WM_CREATE has run and after FreeState, so the cases that use the state test it
  // first.
  ButtonState* s = StateOf<ButtonState>(hwnd);
  if (Common(hwnd, msg, mp1, mp2)) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  const ULONG style = Style(hwnd);
  const Kind kind = KindOf(style);
  switch (msg) {
    case WM_CREATE:
      MakeState<ButtonState>(hwnd);
      return nullptr;
    case WM_DESTROY:
      FreeState<ButtonState>(hwnd);
      return nullptr;
    case WM_PAINT: {
      Paint p;
      BeginPaint(hwnd, &p);
      if (s) {
        std::string text = WindowText(hwnd);
        if (kind == kPush)
          DrawPush(p, *s, style, text);
        else
          DrawMarked(p, *s, kind, text);
      }
      EndPaint(&p);
      return nullptr;
    }
    case WM_SETWINDOWPARAMS: {
      // The default procedure goes first so that the repaint reads the new text.
      MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return r;
    }
    case BM_SETCHECK: {
      if (!s || kind == kPush) return MRFROMSHORT(0);
      USHORT old = s->check;
      USHORT v = SHORT1FROMMP(mp1);
      // Out of range values become 1: a three-state box turns 5 into 1, and the other kinds turn 2
      // into 1.
      s->check = kind == kThree ? (v > 2 ? 1 : v) : (v ? 1 : 0);
      if (s->check != old) WinInvalidateRect(hwnd, nullptr, FALSE);
      return MRFROMSHORT(old);
    }
    case BM_QUERYCHECK: return MRFROMSHORT(s && kind != kPush ? s->check : 0);
    case BM_QUERYCHECKINDEX: {
      SHORT index = 0;
      // The index counts radio buttons only: in a group of a check box and two radio buttons with
      // the last one checked, the answer is 1. With none checked it is -1.
      for (HWND h : GroupOf(hwnd)) {
        if (!IsButtonClass(h) || KindOf(Style(h)) != kRadio) continue;
        if (SHORT1FROMMR(WinSendMsg(h, BM_QUERYCHECK, MPVOID, MPVOID))) return MRFROMSHORT(index);
        ++index;
      }
      return MRFROMSHORT(-1);
    }
    case BM_SETHILITE: {
      if (!s) return MRFROMSHORT(FALSE);
      bool old = s->hilite;
      s->hilite = SHORT1FROMMP(mp1) != 0;
      if (s->hilite != old) WinInvalidateRect(hwnd, nullptr, FALSE);
      return MRFROMSHORT(old);
    }
    case BM_QUERYHILITE: return MRFROMSHORT(s && s->hilite);
    case BM_SETDEFAULT: {
      ULONG nstyle = SHORT1FROMMP(mp1) ? (style | BS_DEFAULT) : (style & ~BS_DEFAULT);
      // Other kinds ignore the request, and an unchanged style causes no repaint.
      if (kind == kPush && nstyle != style) {
        WinSetWindowULong(hwnd, QWL_STYLE, nstyle);
        WinInvalidateRect(hwnd, nullptr, FALSE);
      }
      return MRFROMSHORT(TRUE);
    }
    case BM_CLICK:
      if (!s) return nullptr;
      if (!SHORT1FROMMP(mp1)) {  // the pressed look first
        s->hilite = true;
        Repaint(hwnd);
        s->hilite = false;
        Repaint(hwnd);
      }
      Click(hwnd, false, false);
      return nullptr;
    case WM_QUERYDLGCODE:
      switch (kind) {
        case kPush:
          return MRFROMLONG(DLGC_BUTTON | DLGC_PUSHBUTTON | ((style & BS_DEFAULT) ? DLGC_DEFAULT : 0));
        case kRadio: return MRFROMLONG(DLGC_BUTTON | DLGC_RADIOBUTTON);
        default: return MRFROMLONG(DLGC_BUTTON | DLGC_CHECKBOX);
      }
    case WM_MATCHMNEMONIC:
      return MRFROMSHORT(MatchMnemonic(WindowText(hwnd), SHORT1FROMMP(mp1)));
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
      if (!s || !WinIsWindowEnabled(hwnd)) return MRFROMSHORT(TRUE);
      if (!(kind == kPush && (style & BS_NOPOINTERFOCUS))) WinSetFocus(HWND_DESKTOP, hwnd);
      // Moving the focus runs other windows' code, which may destroy this one; its state must not
      // be touched after that.
      if (!WinIsWindow(0, hwnd)) return MRFROMSHORT(TRUE);
      // With the capture, moves and the release arrive here even when the pointer has left the
      // button.
      WinSetCapture(HWND_DESKTOP, hwnd);
      s->tracking = true;
      s->dblClick = msg == WM_BUTTON1DBLCLK && kind != kPush;
      s->hilite = true;
      Repaint(hwnd);
      return MRFROMSHORT(TRUE);
    case WM_MOUSEMOVE:
      ControlPointer(hwnd, SPTR_ARROW);
      // Acts only when the pointer crosses the edge, so moves within the button or outside it
      // repaint nothing.
      if (s && s->tracking && Inside(hwnd, mp1) != s->hilite) {
        s->hilite = !s->hilite;
        Repaint(hwnd);
      }
      return MRFROMSHORT(TRUE);
    case WM_BUTTON1UP:
      if (!s || !s->tracking) return MRFROMSHORT(TRUE);
      s->tracking = false;
      WinSetCapture(HWND_DESKTOP, 0);
      // A release after dragging off the button finds hilite off and does not click. Tracking and
      // capture end first, so Click runs with the press already over.
      if (s->hilite) {
        s->hilite = false;
        Repaint(hwnd);
        Click(hwnd, s->dblClick, true);
      }
      return MRFROMSHORT(TRUE);
    case WM_CHAR: {
      USHORT fs = SHORT1FROMMP(mp1);
      USHORT vk = SHORT2FROMMP(mp2);
      bool space = (fs & KC_VIRTUALKEY) && vk == VK_SPACE && !(fs & (KC_CTRL | KC_ALT));
      if (!s || !space || !WinIsWindowEnabled(hwnd)) break;
      if (!(fs & KC_KEYUP)) {
        // Repeats of a held Space carry KC_PREVDOWN and are taken without effect, as is Space
        // during a mouse press.
        if (!(fs & KC_PREVDOWN) && !s->tracking) {
          s->space = true;
          s->hilite = true;
          Repaint(hwnd);
        }
      } else if (s->space) {
        s->space = false;
        s->hilite = false;
        Repaint(hwnd);
        Click(hwnd, false, false);
      }
      return MRFROMSHORT(TRUE);
    }
    case WM_SETFOCUS:
      // The release of Space will go to another window, so the press is dropped here without a
      // click, or the button would stay pressed.
      if (s && !SHORT1FROMMP(mp2) && s->space) {  // the focus left with Space held
        s->space = false;
        s->hilite = false;
      }
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return nullptr;
    default:
      break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm
