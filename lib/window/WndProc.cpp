// The window procedures of the library's own windows ("QXWORK221WA") and of the border frames
// around them ("QXFRAME221WA"), and the message-filter hook: each finds the Window object,
// builds the event record, calls the virtual handler and falls back to the default
// processing when the handler left its not-handled bit.
#include "window/WindowImpl.h"

namespace {

// A window deleted by its own handler: the procedure must not touch it afterwards.
struct DeathGuard {
  Window* mpWin;
  BOOL mbDead;
  DeathGuard* mpNext;
};
// Innermost guard first. Guards live on the stack of nested WndProc calls, and GuardDestroyed
// walks them all.
DeathGuard* sGuards = nullptr;

// Links itself into sGuards for as long as its scope lasts. Guards must end in the reverse order
// of their creation, since the destructor simply restores the previous head.
class Guard {
 public:
  explicit Guard(Window* pWin) : maGuard{pWin, FALSE, sGuards} { sGuards = &maGuard; }
  ~Guard() { sGuards = maGuard.mpNext; }
  BOOL IsDead() const { return maGuard.mbDead; }

 private:
  DeathGuard maGuard;
};

BOOL KeyDown(LONG nVKey) { return (WinGetKeyState(HWND_DESKTOP, nVKey) & 0x8000) != 0; }

BYTE Modifiers() {
  return (BYTE)((KeyDown(VK_SHIFT) ? MOUSE_SHIFT : 0) | (KeyDown(VK_CTRL) ? MOUSE_CTRL : 0) |
                (KeyDown(VK_ALT) ? MOUSE_ALT : 0));
}

// Flips y to count from the top: with an output height of 100, PM y 99 becomes 0. The signed casts
// preserve negative positions, which arrive when the mouse is captured and leaves the window.
Point EventPos(Window& r, MPARAM mp1) {
  short nX = (short)SHORT1FROMMP(mp1), nY = (short)SHORT2FROMMP(mp1);
  return Point(nX, (short)(WindowAccess::OutHeight(r) - nY - 1));
}

void MouseMoveMsg(Window& r, MPARAM mp1, Guard& rGuard) {
  BOOL bLeft = KeyDown(VK_BUTTON1), bRight = KeyDown(VK_BUTTON2), bMiddle = KeyDown(VK_BUTTON3);
  BYTE nMods = Modifiers();
  BYTE nButtons = bLeft ? MOUSE_LEFT : bRight ? MOUSE_RIGHT : bMiddle ? MOUSE_MIDDLE : 0;
  USHORT nMode = 0;
  if (!bLeft && !bRight && !bMiddle) nMode |= MOUSEMODE_LEFTPLAIN;
  if (bLeft) {
    nMode |= MOUSEMODE_LEFT;
    nMode |= (nMods & MOUSE_CTRL) ? MOUSEMODE_LEFTSHIFT : MOUSEMODE_LEFTCTRL;
  }
  MouseEvent aEvt(EventPos(r, mp1), 0, nMode, nButtons, nMods);
  WindowAccess::State(r) &= ~WINSTATE_MOUSEMOVE_NH;
  r.MouseMove(aEvt);
  // MouseMove may have deleted the window, so r must not be used for the pointer below.
  if (rGuard.IsDead()) return;
  QXDATA* d = internal::Data();
  // WndProc consumes the message, so PM's default processing does not set a pointer; it has to be
  // done here on each move.
  WinSetPointer(HWND_DESKTOP, d && d->mbWait ? WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE)
                                             : r.GetPointer().GetHandle());
}

// nButton: 1 left, 2 right, 3 middle (the platform's numbering).
void ButtonMsg(Window& r, HWND hWnd, ULONG nMsg, MPARAM mp1, int nButton, BOOL bDown) {
  QXDATA* d = internal::Data();
  if (bDown) WinSetActiveWindow(HWND_DESKTOP, hWnd);
  static const BYTE kBit[4] = {0, MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE};
  BYTE nOthers = 0;
  for (int b = 1; b <= 3; ++b)
    if (b != nButton && KeyDown(b)) nOthers |= kBit[b];
  BYTE nMods = Modifiers();
  USHORT nMode = 0;
  // Mode bits are given only when no other button is held. An unmodified left press gets both
  // LEFTPLAIN and LEFT; with Ctrl and Shift together only LEFT remains.
  if (!nOthers) {
    if (nButton == 1) {
      if (!nMods) nMode |= MOUSEMODE_LEFTPLAIN;
      nMode |= MOUSEMODE_LEFT;
      BOOL bShift = (nMods & MOUSE_SHIFT) != 0, bCtrl = (nMods & MOUSE_CTRL) != 0;
      if (bCtrl && !bShift) nMode |= MOUSEMODE_LEFTCTRL;
      if (bShift && !bCtrl) nMode |= MOUSEMODE_LEFTSHIFT;
    } else if (nButton == 2 && !nMods) {
      nMode |= MOUSEMODE_RIGHTPLAIN;
    }
  }
  BYTE nButtons = (BYTE)(kBit[nButton] | nOthers);
  Point aPos = EventPos(r, mp1);
  internal::ClickState& rClicks = internal::Clicks();
  if (bDown && d) {
    // Clicks are counted here: a platform double click is a press like any other.
    USHORT nValue = (USHORT)(nButtons | (nMods << 8));
    ULONG nTime = WinQueryMsgTime(d->mhAB);
    LONG nDX = aPos.X() - d->maLastClickPos.x, nDY = aPos.Y() - d->maLastClickPos.y;
    // A press continues the series when it comes soon enough after the previous press, near enough
    // to the first one, and with the same buttons and modifiers. The position is stored only when
    // a series starts: with a width of 4, presses at x 100, 103 and 106 count 1, 2 and 1, because
    // the third is 6 away from the first.
    if (rClicks.mnCount && nTime - d->mnLastClickTime <= (ULONG)d->mnDblClkTime &&
        nDX <= d->mnDblClkWidth && -nDX <= d->mnDblClkWidth && nDY <= d->mnDblClkHeight &&
        -nDY <= d->mnDblClkHeight && nValue == rClicks.mnButtons) {
      ++rClicks.mnCount;
    } else {
      rClicks.mnCount = 1;
      d->maLastClickPos.x = aPos.X();
      d->maLastClickPos.y = aPos.Y();
      rClicks.mnButtons = nValue;
    }
    d->mnLastClickTime = nTime;
  }
  (void)nMsg;
  // A release reports the count of the last press, since only presses change it.
  MouseEvent aEvt(aPos, rClicks.mnCount, nMode, nButtons, nMods);
  if (bDown) {
    WindowAccess::State(r) &= ~WINSTATE_BUTTONDOWN_NH;
    r.MouseButtonDown(aEvt);
  } else {
    WindowAccess::State(r) &= ~WINSTATE_BUTTONUP_NH;
    r.MouseButtonUp(aEvt);
  }
}

// TRUE when the key was handled.
BOOL CharMsg(Window& r, MPARAM mp1, MPARAM mp2) {
  QXDATA* d = internal::Data();
  ULONG nFlags = SHORT1FROMMP(mp1);
  if (nFlags & KC_KEYUP) return FALSE;
  if (d && d->mbMinimizedFocus) return FALSE;
  if (d && (WindowAccess::Kind(r) & WINKIND_PLAIN)) d->mbDiscardKeyRelease = TRUE;
  USHORT nCode;
  char cChar;
  if (!internal::TranslateKey(nFlags, (USHORT)(SHORT1FROMMP(mp2) & 0xFF), SHORT2FROMMP(mp2),
                              nCode, cChar))
    return FALSE;
  // The event carries the extra repeats only: a repeat count of 3 gives 2, while 1 and 0 both give
  // 0.
  USHORT nRepeat = (USHORT)((LONGFROMMP(mp1) >> 16) & 0xFF);
  KeyEvent aEvt(cChar, KeyCode(nCode), nRepeat ? (USHORT)(nRepeat - 1) : 0);
  // The bit is cleared first so that after KeyInput it tells only about this key; when it is set,
  // WndProc passes the key to the default processing.
  WindowAccess::State(r) &= ~WINSTATE_KEY_NH;
  r.KeyInput(aEvt);
  if (d) d->mbDiscardKeyRelease = FALSE;
  return !(WindowAccess::State(r) & WINSTATE_KEY_NH);
}

void SetFocusMsg(Window& r, MPARAM mp2) {
  QXDATA* d = internal::Data();
  ULONG& rState = WindowAccess::State(r);
  if (SHORT1FROMMP(mp2)) {
    if (rState & WINSTATE_HASFOCUS) return;
    // mpFocusWin must be set before MakeCursor, which serves the focus window. While
    // mbInFocusHandler is set, GrabFocus posts its request instead of changing the focus at once.
    if (d) {
      d->mbInFocusHandler = TRUE;
      d->mpFocusWin = &r;
      d->mbMinimizedFocus = FALSE;
    }
    rState |= WINSTATE_HASFOCUS;
    if (r.GetCursor()) internal::MakeCursor();
    r.GetFocus();
    if (d) d->mbInFocusHandler = FALSE;
  } else if (rState & WINSTATE_HASFOCUS) {
    // The cursor is destroyed only while this window is still the recorded focus window; if
    // another has taken over, its cursor stays.
    if (d && d->mpFocusWin == &r) {
      internal::DestroyCursor();
      d->mpFocusWin = nullptr;
    }
    rState &= ~WINSTATE_HASFOCUS;
    r.LoseFocus();
  }
}

void SizeMsg(Window& r, MPARAM mp2) {
  WindowAccess::OutWidth(r) = (short)SHORT1FROMMP(mp2);
  WindowAccess::OutHeight(r) = (short)SHORT2FROMMP(mp2);
  if (WindowAccess::State(r) & WINSTATE_BUILDING) return;
  QXDATA* d = internal::Data();
  // The PM cursor keeps its place counted from the top.
  if (d && d->mpFocusWin == &r && r.GetCursor() && d->mbCursorVisible) internal::MakeCursor();
  r.Resize();
}

void HelpMsg(Window& r, MPARAM mp1, MPARAM mp2) {
  QXDATA* d = internal::Data();
  ULONG nKind = LONGFROMMP(mp1);
  HelpMode eMode = nKind <= 1 ? HELPMODE_CONTEXT : nKind == 2 ? HELPMODE_EXTENDED : HELPMODE_BALLOON;
  LONG nScreen = d && d->mnScreenHeight ? d->mnScreenHeight
                                        : WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  Point aPos((short)SHORT1FROMMP(mp2), (short)(nScreen - (short)SHORT2FROMMP(mp2) - 1));
  r.RequestHelp(HelpEvent(aPos, eMode));
}

}  // namespace

namespace internal {

void GuardDestroyed(Window* pWin) {
  // The same window can be in several nested procedure calls, so the walk goes on after the first
  // match.
  for (DeathGuard* p = sGuards; p; p = p->mpNext)
    if (p->mpWin == pWin) p->mbDead = TRUE;
}

ClickState& Clicks() {
  static ClickState sClicks;
  return sClicks;
}

void DeferFocus(HWND hWnd) {
  HWND hApp = AppClientWnd();
  // Without an application window the request waits in the window's own queue: a focus
  // change must not start inside the one being reported.
  HWND hTarget = hApp ? hApp : hWnd;
  QXDATA* d = Data();
  QMSG aMsg;
  if (d) {
    // Older requests still in the queue are removed, so the latest one wins.
    while (WinPeekMsg(d->mhAB, &aMsg, hTarget, QXM_DEFERFOCUS, QXM_DEFERFOCUS, PM_REMOVE)) {
    }
  }
  // The current focus window travels along. WndProc carries out the request only if the focus is
  // still there, so a change made in the meantime is not undone.
  WinPostMsg(hTarget, QXM_DEFERFOCUS, MPFROMHWND(hWnd), MPFROMHWND(WinQueryFocus(HWND_DESKTOP)));
}

}  // namespace internal

MRESULT EXPENTRY WndProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  QXDATA* d = internal::Data();
  if (nMsg == WM_CREATE) {
    // Binds the PM window to the object being created; later messages find the object through this
    // window word.
    if (d) WinSetWindowPtr(hWnd, 0, d->mpCreateWin);
    return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
  }
  Window* pWin = internal::WindowFromHWND(hWnd);
  // The window procedure hook and the help-mode filter see every message first.
  if (d && d->mpWndProcHook) {
    void* pResult = nullptr;
    if (d->mpWndProcHook(hWnd, nMsg, mp1, mp2, pResult)) return (MRESULT)pResult;
  }
  if (d && d->mbHelpHookInstalled && internal::Hooks().mpHelpFilter) {
    QMSG aMsg{};
    aMsg.hwnd = hWnd;
    aMsg.msg = nMsg;
    aMsg.mp1 = mp1;
    aMsg.mp2 = mp2;
    if (internal::Hooks().mpHelpFilter(&aMsg)) return (MRESULT)1;
  }
  // Messages that need no object.
  if (nMsg == WM_TIMER && internal::HandleTimerMsg(mp1)) {
    internal::ReleasePSCache();
    return 0;
  }
  if (nMsg == QXM_USEREVENT) {
    internal::HandleUserEventMsg(mp2);
    return 0;
  }
  if (nMsg >= WM_DDE_INITIATE && nMsg <= WM_DDE_INITIATEACK)
    return internal::HandleDdeMsg(hWnd, nMsg, mp1, mp2);
  if (!pWin || !WindowAccess::Kind(*pWin)) return WinDefWindowProc(hWnd, nMsg, mp1, mp2);

  Guard aGuard(pWin);
  BOOL bConsumed = FALSE;
  MRESULT nResult = 0;
  switch (nMsg) {
    case WM_DESTROY:
      // The link is cut and both handles are zeroed, so later messages no longer reach the object
      // and it keeps no handle of a window that is gone.
      WinSetWindowPtr(hWnd, 0, nullptr);
      WindowAccess::Wnd(*pWin) = 0;
      WindowAccess::FrameWnd(*pWin) = 0;
      return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
    case WM_MOVE:
      if (!(WindowAccess::State(*pWin) & WINSTATE_BUILDING)) {
        // The position is compared in library coordinates because a resize that keeps the top edge
        // also changes PM's y; such a WM_MOVE must not call Move.
        Point aPos = pWin->GetPosPixel();
        if (aPos.X() != WindowAccess::LastX(*pWin) || aPos.Y() != WindowAccess::LastY(*pWin)) {
          WindowAccess::LastX(*pWin) = aPos.X();
          WindowAccess::LastY(*pWin) = aPos.Y();
          pWin->Move();
        }
      }
      break;
    case WM_SIZE: SizeMsg(*pWin, mp2); break;
    case WM_CALCVALIDRECTS:
      bConsumed = TRUE;
      nResult = (MRESULT)(uintptr_t)(CVR_ALIGNLEFT | CVR_ALIGNTOP);
      if ((WindowAccess::State(*pWin) & WINSTATE_KEEPBITS) && mp1) {
        const RECTL* pRects = static_cast<const RECTL*>(PVOIDFROMMP(mp1));
        // With WINSTATE_KEEPBITS the old pixels are kept only when neither dimension grows: going
        // from 100 by 50 to 120 by 40 is wider and redraws everything.
        if (pRects[1].xRight - pRects[1].xLeft > pRects[0].xRight - pRects[0].xLeft ||
            pRects[1].yTop - pRects[1].yBottom > pRects[0].yTop - pRects[0].yBottom)
          nResult = (MRESULT)(uintptr_t)CVR_REDRAW;
      }
      break;
    case WM_SETFOCUS: SetFocusMsg(*pWin, mp2); break;
    case WM_PAINT:
      WindowAccess::DoPaint(*pWin);
      bConsumed = TRUE;
      break;
    case WM_ERASEBACKGROUND:
      bConsumed = TRUE;
      if (WindowAccess::Kind(*pWin) & WINKIND_DIALOG) {
        // Nonzero leaves the erasing to PM; other kinds fill the rectangle themselves and return
        // 0.
        nResult = (MRESULT)1;
      } else if (mp1 && mp2) {
        WindowAccess::FillBackground(*pWin, (HPS)LONGFROMMP(mp1), *static_cast<RECTL*>(PVOIDFROMMP(mp2)));
      }
      break;
    case WM_CONTROLPOINTER:
      // The wait pointer comes before the help pointer, and both before the control's own, which
      // is looked up by the window id in mp1. List boxes and unknown ids go to the default
      // processing.
      if (d && d->mbWait) {
        bConsumed = TRUE;
        nResult = (MRESULT)(uintptr_t)WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
      } else if (d && d->mbExtHelpActive && d->mhHelpPointer) {
        bConsumed = TRUE;
        nResult = (MRESULT)(uintptr_t)d->mhHelpPointer;
      } else if (d && d->mpWinIdIndex) {
        Window* pCtl = static_cast<Window*>(d->mpWinIdIndex->Get(SHORT1FROMMP(mp1)));
        if (pCtl && !(WindowAccess::Kind(*pCtl) & WINKIND_LISTBOX)) {
          bConsumed = TRUE;
          nResult = (MRESULT)(uintptr_t)pCtl->GetPointer().GetHandle();
        }
      }
      break;
    case WM_TRANSLATEACCEL: {
      const QMSG* pMsg = static_cast<const QMSG*>(PVOIDFROMMP(mp1));
      if (pMsg && pMsg->msg == WM_CHAR) {
        ULONG nFlags = SHORT1FROMMP(pMsg->mp1);
        // A virtual key pressed with Shift held, Esc excepted, is answered with 0, meaning no
        // accelerator: it then arrives as an ordinary WM_CHAR.
        if (!(nFlags & KC_KEYUP) && (nFlags & KC_VIRTUALKEY) && (nFlags & KC_SHIFT) &&
            SHORT2FROMMP(pMsg->mp2) != VK_ESC) {
          bConsumed = TRUE;
          nResult = 0;
        }
      }
      break;
    }
    case WM_MOUSEMOVE:
      MouseMoveMsg(*pWin, mp1, aGuard);
      bConsumed = TRUE;
      break;
    case WM_BUTTON1DOWN: case WM_BUTTON1DBLCLK: case WM_BUTTON1UP:
    case WM_BUTTON2DOWN: case WM_BUTTON2DBLCLK: case WM_BUTTON2UP:
    case WM_BUTTON3DOWN: case WM_BUTTON3DBLCLK: case WM_BUTTON3UP: {
      bConsumed = TRUE;
      // A press meant for a child window that the parent sees first is dropped.
      if (WinQueryCapture(HWND_DESKTOP) != hWnd) {
        POINTL aPt{(short)SHORT1FROMMP(mp1), (short)SHORT2FROMMP(mp1)};
        HWND hUnder = WinWindowFromPoint(hWnd, &aPt, FALSE);
        if (hUnder && hUnder != hWnd) break;
      }
      // The messages run down, up, double click for each button. WM_BUTTON2DBLCLK is index 5: 5 /
      // 3 + 1 gives button 2, and the remainder 2 is not 1, so it counts as a press.
      int nIndex = (int)(nMsg - WM_BUTTON1DOWN);
      int nButton = nIndex / 3 + 1;
      BOOL bDown = (nIndex % 3) != 1;
      ButtonMsg(*pWin, hWnd, nMsg, mp1, nButton, bDown);
      break;
    }
    case WM_CHAR: bConsumed = CharMsg(*pWin, mp1, mp2); break;
    case QXM_QUERYWINDOW: return (MRESULT)pWin;
    case QXM_HELPREQUEST:
      HelpMsg(*pWin, mp1, mp2);
      bConsumed = TRUE;
      break;
    case QXM_DEFERFOCUS:
      if (HWNDFROMMP(mp2) == WinQueryFocus(HWND_DESKTOP))
        WinSetFocus(HWND_DESKTOP, HWNDFROMMP(mp1));
      bConsumed = TRUE;
      break;
    case QXM_TOTOP:
      pWin->ToTop();
      bConsumed = TRUE;
      break;
    default: break;
  }
  // Epilogue.
  if (d && d->mbClipboardOpen && internal::Hooks().mpCloseClipboard &&
      nMsg != WM_RENDERFMT && nMsg != WM_RENDERALLFMTS && nMsg != WM_DESTROYCLIPBOARD)
    internal::Hooks().mpCloseClipboard();
  // From the epilogue on pWin is not used, since a handler may have deleted the object; only hWnd
  // and the message go on.
  if (nMsg != WM_SETWINDOWPARAMS) internal::ReleasePSCache();
  if (bConsumed) return nResult;
  return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
}

MRESULT EXPENTRY FrameProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  HWND hInner = WinQueryWindow(hWnd, QW_TOP);
  switch (nMsg) {
    case WM_DESTROY:
      if (hInner) WinDestroyWindow(hInner);
      break;
    case WM_SHOW:
      if (hInner) WinShowWindow(hInner, SHORT1FROMMP(mp1) != 0);
      break;
    case WM_SIZE: {
      // Leaves 1 pixel at the left and top and 2 at the right and bottom for the lines drawn in
      // WM_PAINT: a 100 by 50 frame gets an inner window of 97 by 47 at (1, 2).
      LONG nW = (short)SHORT1FROMMP(mp2), nH = (short)SHORT2FROMMP(mp2);
      if (hInner)
        WinSetWindowPos(hInner, 0, 1, 2, nW > 3 ? nW - 3 : 0, nH > 3 ? nH - 3 : 0,
                        SWP_MOVE | SWP_SIZE);
      break;
    }
    case WM_SETWINDOWPARAMS:
    case WM_QUERYWINDOWPARAMS:
    case WM_CHAR: {
      // What the inner window leaves comes back here through its default processing: then
      // it goes on up from the frame.
      static HWND sForwarding = 0;
      // When the inner window's default processing sends the message back up, sForwarding equals
      // hInner and the frame's own default processing takes it, which ends the loop.
      if (!hInner || sForwarding == hInner) break;
      HWND hSaved = sForwarding;
      sForwarding = hInner;
      MRESULT nResult = WndProc(hInner, nMsg, mp1, mp2);
      sForwarding = hSaved;
      return nResult;
    }
    case WM_SETFOCUS:
      // Focus given to the frame belongs to the inner window, but is passed on by a posted message
      // because this one is still reporting the change.
      if (SHORT1FROMMP(mp2) && hInner) internal::DeferFocus(hInner);
      break;
    case WM_PAINT: {
      RECTL aRect{0, 0, 0, 0};
      HPS hPS = WinBeginPaint(hWnd, 0, &aRect);
      if (!hPS) return 0;
      RECTL aWin{0, 0, 0, 0};
      WinQueryWindowRect(hWnd, &aWin);
      LONG nW = aWin.xRight - aWin.xLeft, nH = aWin.yTop - aWin.yBottom;
      // WinQuerySysColor returns RGB values, so the PS is switched from table indexes to RGB
      // first.
      GpiCreateLogColorTable(hPS, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
      GpiSetColor(hPS, WinQuerySysColor(HWND_DESKTOP, SYSCLR_SHADOWHILITEBGND, 0));
      POINTL aPt{0, 1};
      GpiMove(hPS, &aPt);
      aPt = {nW - 2, nH - 1};
      GpiBox(hPS, DRO_OUTLINE, &aPt, 0, 0);
      GpiSetColor(hPS, WinQuerySysColor(HWND_DESKTOP, SYSCLR_SHADOWHILITEFGND, 0));
      aPt = {0, 0};
      GpiMove(hPS, &aPt);
      aPt = {nW - 1, 0};
      GpiLine(hPS, &aPt);
      aPt = {nW - 1, nH - 1};
      GpiLine(hPS, &aPt);
      WinEndPaint(hPS);
      return 0;
    }
    // The inner window and the WM_PAINT lines cover the whole frame, so nothing is erased.
    case WM_ERASEBACKGROUND: return 0;
    default: break;
  }
  return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
}

BOOL EXPENTRY MsgFilterHook(HAB, PQMSG pMsg, ULONG nContext) {
  if (!pMsg || pMsg->msg != WM_CHAR) return FALSE;
  // Only keys from the modal loops of dialogs and message boxes reach the accelerator filter. TRUE
  // swallows the key; without a filter it goes on unchanged.
  if (nContext != MSGF_DIALOGBOX && nContext != MSGF_MESSAGEBOX) return FALSE;
  return internal::Hooks().mpAccelFilter ? internal::Hooks().mpAccelFilter(pMsg) : FALSE;
}
