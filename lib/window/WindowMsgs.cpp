// The library window procedure's rows of the window subsystem: for each message the window
// layer handles, the event record built and the virtual handler called.
#include <cstring>

#include "graphics/GraphicsImpl.h"
#include "window/HelpImpl.h"
#include "window/WindowImpl.h"

namespace {

// Turns the messages of library windows into event records and calls the virtual handler of the
// Window. Each row at the end of the table takes a message, unpacks its parameters, usually
// through a helper, and says whether dispatch goes on. PM counts y from the bottom and the
// handlers count it from the top, so positions are flipped on the way in. Handlers report an
// unhandled event through a state bit that is cleared before the call and read after it. A handler
// may destroy its window, so code that uses the window afterwards tests mbDead first.
BOOL KeyDown(LONG nVKey) { return (WinGetKeyState(HWND_DESKTOP, nVKey) & 0x8000) != 0; }

BYTE Modifiers() {
  return (BYTE)((KeyDown(VK_SHIFT) ? MOUSE_SHIFT : 0) | (KeyDown(VK_CTRL) ? MOUSE_CTRL : 0) |
                (KeyDown(VK_ALT) ? MOUSE_ALT : 0));
}

// Flips y with the stored output height, so SizeMsg must have recorded the current size. In a
// window 100 pixels high, PM's y 0 (the bottom row) becomes 99 and y 99 becomes 0. The casts to
// short keep positions left of or below the window negative, as they occur under capture.
Point EventPos(Window& r, MPARAM mp1) {
  short nX = (short)SHORT1FROMMP(mp1), nY = (short)SHORT2FROMMP(mp1);
  return Point(nX, (short)(WindowAccess::OutHeight(r) - nY - 1));
}

void MouseMoveMsg(Window& r, MPARAM mp1, const internal::WndMsg& rGuard) {
  BOOL bLeft = KeyDown(VK_BUTTON1), bRight = KeyDown(VK_BUTTON2), bMiddle = KeyDown(VK_BUTTON3);
  BYTE nMods = Modifiers();
  // Only one button is reported for a move: left wins over right, and right over middle.
  BYTE nButtons = bLeft ? MOUSE_LEFT : bRight ? MOUSE_RIGHT : bMiddle ? MOUSE_MIDDLE : 0;
  USHORT nMode = 0;
  if (!bLeft && !bRight && !bMiddle) nMode |= MOUSEMODE_LEFTPLAIN;
  if (bLeft) {
    nMode |= MOUSEMODE_LEFT;
    nMode |= (nMods & MOUSE_CTRL) ? MOUSEMODE_LEFTSHIFT : MOUSEMODE_LEFTCTRL;
  }
  MouseEvent aEvt(EventPos(r, mp1), 0, nMode, nButtons, nMods);
  // MouseAnswer later looks at whether the handler set this bit again, so a value left from an
  // earlier move must go first.
  WindowAccess::State(r) &= ~WINSTATE_MOUSEMOVE_NH;
  r.MouseMove(aEvt);
  // The handler may have destroyed the window; asking r for its pointer would then touch a dead
  // object.
  if (rGuard.mbDead) return;
  QXDATA* d = internal::Data();
  // The pointer is set again on every move, and the wait pointer takes precedence over the
  // window's own.
  WinSetPointer(HWND_DESKTOP, d && d->mbWait ? WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE)
                                             : r.GetPointer().GetHandle());
}

// nButton: 1 left, 2 right, 3 middle (the platform's numbering).
void ButtonMsg(Window& r, HWND hWnd, MPARAM mp1, int nButton, BOOL bDown) {
  QXDATA* d = internal::Data();
  // Input routing activated the top-level window already; this also activates an inner
  // frame of an active top-level window, under capture and for presses sent by programs.
  if (bDown) WinSetActiveWindow(HWND_DESKTOP, hWnd);
  static const BYTE kBit[4] = {0, MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE};
  BYTE nOthers = 0;
  // The virtual keys of the mouse buttons have the values 1 to 3, so b serves both as the key to
  // query and as the index into kBit.
  for (int b = 1; b <= 3; ++b)
    if (b != nButton && KeyDown(b)) nOthers |= kBit[b];
  BYTE nMods = Modifiers();
  USHORT nMode = 0;
  // A mode is given only when no other button is held. Ctrl with the left button gives LEFT and
  // LEFTCTRL; Ctrl and Shift together give LEFT alone, and so does Alt, because LEFTPLAIN needs no
  // modifier at all. The middle button has no mode.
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
  // The button of the message is included for a release too, although it is no longer down by
  // then.
  BYTE nButtons = (BYTE)(kBit[nButton] | nOthers);
  Point aPos = EventPos(r, mp1);
  internal::ClickState& rClicks = internal::Clicks();
  if (bDown && d) {
    // Counted here, not taken from the platform's double click: a series goes on past two
    // presses and must keep the buttons and modifiers of its first press.
    USHORT nValue = (USHORT)(nButtons | (nMods << 8));
    ULONG nTime = WinQueryMsgTime(d->mhAB);
    LONG nDX = aPos.X() - d->maLastClickPos.x, nDY = aPos.Y() - d->maLastClickPos.y;
    // The time runs from the previous press, but the distance from the first press of the series,
    // since the position is stored only when a series starts. With a width of 4 and a first press
    // at x 100, a press at 104 still counts and one at 105 starts again at 1. The unsigned time
    // difference stays right when the message clock wraps.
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
  // A release does no counting of its own and carries the count of the last press, so the release
  // of a double click also reports 2.
  MouseEvent aEvt(aPos, rClicks.mnCount, nMode, nButtons, nMods);
  if (bDown) {
    WindowAccess::State(r) &= ~WINSTATE_BUTTONDOWN_NH;
    r.MouseButtonDown(aEvt);
  } else {
    WindowAccess::State(r) &= ~WINSTATE_BUTTONUP_NH;
    r.MouseButtonUp(aEvt);
  }
}

// TRUE when the key was handled (or its handler destroyed the window).
BOOL CharMsg(Window& r, MPARAM mp1, MPARAM mp2, const internal::WndMsg& rGuard) {
  QXDATA* d = internal::Data();
  ULONG nFlags = SHORT1FROMMP(mp1);
  // Releases are left unhandled; only presses become key events.
  if (nFlags & KC_KEYUP) return FALSE;
  USHORT nVKey = (nFlags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
  // While the focus sits in a minimized work window, its handler gets no keys; only the MDI
  // switching keys are tried.
  if (d && d->mbMinimizedFocus) return d->mbMDIApp && internal::MDIKeyCheck(nVKey);
  if (d && (WindowAccess::Kind(r) & WINKIND_PLAIN)) d->mbDiscardKeyRelease = TRUE;
  USHORT nCode;
  char cChar;
  if (!internal::TranslateKey(nFlags, (USHORT)(SHORT1FROMMP(mp2) & 0xFF), SHORT2FROMMP(mp2),
                              nCode, cChar))
    return FALSE;
  // The third byte of mp1 holds PM's repeat count, which includes the press itself, while the
  // event carries only the extra repeats: 1 becomes 0 and 3 becomes 2. A count of 0 also gives 0.
  USHORT nRepeat = (USHORT)((LONGFROMMP(mp1) >> 16) & 0xFF);
  KeyEvent aEvt(cChar, KeyCode(nCode), nRepeat ? (USHORT)(nRepeat - 1) : 0);
  WindowAccess::State(r) &= ~WINSTATE_KEY_NH;
  r.KeyInput(aEvt);
  if (d) d->mbDiscardKeyRelease = FALSE;
  // A destroyed window counts as having handled the key, and its state must not be read any more.
  if (rGuard.mbDead) return TRUE;
  if (!(WindowAccess::State(r) & WINSTATE_KEY_NH)) return TRUE;
  // The window gets the key first; the MDI keys are tried only when its handler left it.
  return d && d->mbMDIApp && internal::MDIKeyCheck(nVKey);
}

void SetFocusMsg(Window& r, MPARAM mp1, MPARAM mp2) {
  QXDATA* d = internal::Data();
  ULONG& rState = WindowAccess::State(r);
  if (d) {
    // The focus coming from or going to a menu: the menu is being worked with.
    char aClass[51] = {0};
    WinQueryClassName(HWNDFROMMP(mp1), 50, aClass);
    d->mbMenuActive = std::strcmp(aClass, "#4") == 0;
  }
  if (SHORT1FROMMP(mp2)) {
    // The state bit makes repeated notices harmless: a second gain, or a loss without a gain
    // before it, calls no handler.
    if (rState & WINSTATE_HASFOCUS) return;
    if (d) {
      // The focus window is recorded before the cursor is made and GetFocus runs, so both find the
      // new state. After GetFocus only d is used, because the handler may destroy r.
      d->mbInFocusHandler = TRUE;
      d->mpFocusWin = &r;
      internal::RecomputeMinimizedFocus();
    }
    rState |= WINSTATE_HASFOCUS;
    if (r.GetCursor()) internal::MakeCursor();
    r.GetFocus();
    if (d) d->mbInFocusHandler = FALSE;
  } else if (rState & WINSTATE_HASFOCUS) {
    // When another window is already recorded as the focus window, its record and cursor are left
    // alone.
    if (d && d->mpFocusWin == &r) {
      internal::DestroyCursor();
      d->mpFocusWin = nullptr;
    }
    rState &= ~WINSTATE_HASFOCUS;
    r.LoseFocus();
  }
}

void SizeMsg(Window& r, MPARAM mp2) {
  // The size is stored even while the window is being built, because the coordinate flips depend
  // on it; only the notifications are held back.
  WindowAccess::OutWidth(r) = (short)SHORT1FROMMP(mp2);
  WindowAccess::OutHeight(r) = (short)SHORT2FROMMP(mp2);
  if (WindowAccess::State(r) & WINSTATE_BUILDING) return;
  internal::MDISized(&r, FALSE);
  // Minimizing and restoring a work window arrive as size changes, so the flag that blocks keys is
  // refreshed here.
  if (WindowAccess::Kind(r) & WINKIND_WORKWIN) internal::RecomputeMinimizedFocus();
  QXDATA* d = internal::Data();
  // The PM cursor keeps its place counted from the top.
  if (d && d->mpFocusWin == &r && r.GetCursor() && d->mbCursorVisible) internal::MakeCursor();
  // Resize comes last because it may destroy the window; SizeRow checks for that before it tells
  // the MDI code.
  r.Resize();
}

void HelpMsg(Window& r, MPARAM mp1, MPARAM mp2) {
  QXDATA* d = internal::Data();
  ULONG nKind = LONGFROMMP(mp1);
  // Kinds 0 and 1 are F1 help, 2 is extended help, and any higher value is balloon help.
  HelpMode eMode = nKind <= 1 ? HELPMODE_F1 : nKind == 2 ? HELPMODE_EXTHELP : HELPMODE_BALLOON;
  LONG nScreen = d && d->mnScreenHeight ? d->mnScreenHeight
                                        : WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  // The position is in screen pixels and is flipped with the screen height: on a screen 768 high,
  // PM's y 0 becomes 767.
  Point aPos((short)SHORT1FROMMP(mp2), (short)(nScreen - (short)SHORT2FROMMP(mp2) - 1));
  r.RequestHelp(HelpEvent(aPos, eMode));
}


using internal::RowAnswer;
using internal::ROW_CONSUMED;
using internal::ROW_PASS;
using internal::ROW_RETURN;
using internal::WndMsg;

// The link from the platform window to its object is cut before the default procedure runs, so
// later messages no longer find the Window. The object itself is not deleted here; it only loses
// its handles.
RowAnswer DestroyRow(WndMsg& m, MRESULT& rResult) {
  WinSetWindowPtr(m.mhWnd, 0, nullptr);
  WindowAccess::Wnd(*m.mpWin) = 0;
  WindowAccess::FrameWnd(*m.mpWin) = 0;
  rResult = WinDefWindowProc(m.mhWnd, m.mnMsg, m.mp1, m.mp2);
  return ROW_RETURN;
}

RowAnswer MoveRow(WndMsg& m, MRESULT&) {
  Window& r = *m.mpWin;
  if (!(WindowAccess::State(r) & WINSTATE_BUILDING)) {
    Point aPos = r.GetPosPixel();
    // Move is called only when the position differs from the last one seen, so a WM_MOVE without a
    // real change stays silent.
    if (aPos.X() != WindowAccess::LastX(r) || aPos.Y() != WindowAccess::LastY(r)) {
      WindowAccess::LastX(r) = aPos.X();
      WindowAccess::LastY(r) = aPos.Y();
      r.Move();
    }
  }
  return ROW_PASS;
}

RowAnswer SizeRow(WndMsg& m, MRESULT&) {
  SizeMsg(*m.mpWin, m.mp2);
  // The second MDI call pairs with the one made before Resize and gets null if the window died in
  // between.
  internal::MDISized(m.mbDead ? nullptr : m.mpWin, TRUE);
  return ROW_PASS;
}

RowAnswer CalcValidRectsRow(WndMsg& m, MRESULT& rResult) {
  rResult = (MRESULT)(uintptr_t)(CVR_ALIGNLEFT | CVR_ALIGNTOP);
  // The platform passes the old rectangle first and the new one second. With this state bit,
  // growth in either direction redraws the whole window; otherwise the old picture is kept at the
  // top left, where the library has its origin.
  if ((WindowAccess::State(*m.mpWin) & WINSTATE_KEEPBITS) && m.mp1) {
    const RECTL* pRects = static_cast<const RECTL*>(PVOIDFROMMP(m.mp1));
    if (pRects[1].xRight - pRects[1].xLeft > pRects[0].xRight - pRects[0].xLeft ||
        pRects[1].yTop - pRects[1].yBottom > pRects[0].yTop - pRects[0].yBottom)
      rResult = (MRESULT)(uintptr_t)CVR_REDRAW;
  }
  return ROW_CONSUMED;
}

RowAnswer SetFocusRow(WndMsg& m, MRESULT& rResult) {
  // A floating window hands the focus back at once (its frame posts the return to itself).
  if ((m.mnKind & WINKIND_FLOATWIN) && SHORT1FROMMP(m.mp2)) {
    WinPostMsg(m.mpWin->GethFrameWnd(), QXM_FLOATFOCUSRETURN, m.mp1, 0);
    rResult = 0;
    return ROW_RETURN;
  }
  QXDATA* d = internal::Data();
  // The application window of an MDI application passes the focus on to the active document.
  if (d && d->mbMDIApp && SHORT1FROMMP(m.mp2) && d->mpActiveMDIWin &&
      (WindowAccess::State(*m.mpWin) & WINSTATE_APPFRAME))
    internal::DeferFocus(d->mpActiveMDIWin->GethWnd());
  SetFocusMsg(*m.mpWin, m.mp1, m.mp2);
  return ROW_PASS;
}

RowAnswer PaintRow(WndMsg& m, MRESULT&) {
  // The result of DoPaint is not used: the message counts as consumed even if Paint left it
  // unhandled, since the update region has been dealt with.
  WindowAccess::DoPaint(*m.mpWin);
  return ROW_CONSUMED;
}

RowAnswer EraseRow(WndMsg& m, MRESULT& rResult) {
  // For a dialog the answer asks the platform to erase the background; other windows fill it here
  // with their own brush.
  if (m.mnKind & WINKIND_DIALOG)
    rResult = (MRESULT)1;
  else if (m.mp1 && m.mp2)
    WindowAccess::FillBackground(*m.mpWin, (HPS)LONGFROMMP(m.mp1),
                                 *static_cast<RECTL*>(PVOIDFROMMP(m.mp2)));
  return ROW_CONSUMED;
}

RowAnswer ControlPointerRow(WndMsg& m, MRESULT& rResult) {
  QXDATA* d = internal::Data();
  // The order is the precedence: wait pointer, extended help pointer, then the control's own. List
  // boxes and unknown ids are passed on.
  if (d && d->mbWait) {
    rResult = (MRESULT)(uintptr_t)WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
    return ROW_CONSUMED;
  }
  if (d && d->mbExtHelpActive && d->mhHelpPointer) {
    rResult = (MRESULT)(uintptr_t)d->mhHelpPointer;
    return ROW_CONSUMED;
  }
  if (d && d->mpWinIdIndex) {
    Window* pCtl = static_cast<Window*>(d->mpWinIdIndex->Get(SHORT1FROMMP(m.mp1)));
    if (pCtl && !(WindowAccess::Kind(*pCtl) & WINKIND_LISTBOX)) {
      rResult = (MRESULT)(uintptr_t)pCtl->GetPointer().GetHandle();
      return ROW_CONSUMED;
    }
  }
  return ROW_PASS;
}

// A key press with virtual key and Shift (but Esc) is not translated into a PM accelerator.
RowAnswer TranslateAccelRow(WndMsg& m, MRESULT& rResult) {
  if (!internal::IsKeptShiftedKey(static_cast<const QMSG*>(PVOIDFROMMP(m.mp1)))) return ROW_PASS;
  rResult = 0;
  return ROW_CONSUMED;
}

// A library-drawn control's press or move its handler left goes on to the controls' rows.
RowAnswer MouseAnswer(const WndMsg& m, ULONG nNotHandled) {
  // The dead test stands first because the state of a destroyed window must not be read.
  if (!m.mbDead && (m.mnKind & WINKIND_LIBCONTROL) && (WindowAccess::State(*m.mpWin) & nNotHandled))
    return ROW_PASS;
  return ROW_CONSUMED;
}

RowAnswer MouseMoveRow(WndMsg& m, MRESULT&) {
  MouseMoveMsg(*m.mpWin, m.mp1, m);
  return MouseAnswer(m, WINSTATE_MOUSEMOVE_NH);
}

// Presses, double clicks and releases of the three buttons.
RowAnswer ButtonRow(WndMsg& m, MRESULT&) {
  // A press meant for a child window that the parent sees first is dropped.
  if (WinQueryCapture(HWND_DESKTOP) != m.mhWnd) {
    POINTL aPt{(short)SHORT1FROMMP(m.mp1), (short)SHORT2FROMMP(m.mp1)};
    HWND hUnder = WinWindowFromPoint(m.mhWnd, &aPt, FALSE);
    if (hUnder && hUnder != m.mhWnd) return ROW_CONSUMED;
  }
  // The nine button messages are consecutive, in the order down, up, double click for each button.
  // WM_BUTTON2UP has index 4: 4 % 3 is 1, a release, and 4 / 3 + 1 is button 2. A double click
  // counts as a press, and ButtonMsg does its own counting.
  int nIndex = (int)(m.mnMsg - WM_BUTTON1DOWN);
  BOOL bDown = (nIndex % 3) != 1;
  ButtonMsg(*m.mpWin, m.mhWnd, m.mp1, nIndex / 3 + 1, bDown);
  return MouseAnswer(m, bDown ? WINSTATE_BUTTONDOWN_NH : WINSTATE_BUTTONUP_NH);
}

RowAnswer CharRow(WndMsg& m, MRESULT&) {
  return CharMsg(*m.mpWin, m.mp1, m.mp2, m) ? ROW_CONSUMED : ROW_PASS;
}

RowAnswer QueryWindowRow(WndMsg& m, MRESULT& rResult) {
  // Gives a sender that has only the window handle the Window object behind it.
  rResult = (MRESULT)m.mpWin;
  return ROW_RETURN;
}

RowAnswer HelpRequestRow(WndMsg& m, MRESULT&) {
  if (!internal::IsBalloonWindow(m.mpWin)) HelpMsg(*m.mpWin, m.mp1, m.mp2);
  if (LONGFROMMP(m.mp1) == HELPKIND_EXTENDED) internal::EndExtHelp();
  internal::ReleaseCachedPS();
  return ROW_CONSUMED;
}

RowAnswer DeferredFocusRow(WndMsg& m, MRESULT&) {
  // The request is dropped if the focus is no longer at the window named in mp2, so a late message
  // cannot take it from a window that got it since.
  if (HWNDFROMMP(m.mp2) == WinQueryFocus(HWND_DESKTOP))
    WinSetFocus(HWND_DESKTOP, HWNDFROMMP(m.mp1));
  return ROW_CONSUMED;
}

RowAnswer ToTopRow(WndMsg& m, MRESULT&) {
  m.mpWin->ToTop();
  return ROW_CONSUMED;
}

}  // namespace

namespace internal {

void RecomputeMinimizedFocus() {
  QXDATA* d = Data();
  if (!d) return;
  // The search starts with the focus window itself and climbs through its parents. Without a focus
  // window or a work window above it, the flag becomes FALSE.
  Window* pWork = d->mpFocusWin;
  while (pWork && !(WindowAccess::Kind(*pWork) & WINKIND_WORKWIN)) pWork = pWork->GetParent();
  SWP aSwp{};
  d->mbMinimizedFocus = pWork && WinQueryWindowPos(pWork->GethFrameWnd(), &aSwp) &&
                        (aSwp.fl & SWP_MINIMIZE);
}

BOOL IsKeptShiftedKey(const QMSG* pMsg) {
  if (!pMsg || pMsg->msg != WM_CHAR) return FALSE;
  ULONG nFlags = SHORT1FROMMP(pMsg->mp1);
  // Shift+F1 is kept from the accelerators. Shift with a plain character key is not, as such a
  // message has no virtual key flag.
  return !(nFlags & KC_KEYUP) && (nFlags & KC_VIRTUALKEY) && (nFlags & KC_SHIFT) &&
         SHORT2FROMMP(pMsg->mp2) != VK_ESC;
}

// Each row names the first and last message it covers. The button row spans a whole range, and
// ButtonRow works out button and action from the offset to its start.
extern const WndProcRow kWindowRows[] = {
    {WM_DESTROY, WM_DESTROY, 0, FALSE, DestroyRow},
    {WM_MOVE, WM_MOVE, 0, FALSE, MoveRow},
    {WM_SIZE, WM_SIZE, 0, FALSE, SizeRow},
    {WM_CALCVALIDRECTS, WM_CALCVALIDRECTS, 0, FALSE, CalcValidRectsRow},
    {WM_SETFOCUS, WM_SETFOCUS, 0, FALSE, SetFocusRow},
    {WM_PAINT, WM_PAINT, 0, FALSE, PaintRow},
    {WM_ERASEBACKGROUND, WM_ERASEBACKGROUND, 0, FALSE, EraseRow},
    {WM_CONTROLPOINTER, WM_CONTROLPOINTER, 0, FALSE, ControlPointerRow},
    {WM_TRANSLATEACCEL, WM_TRANSLATEACCEL, 0, FALSE, TranslateAccelRow},
    {WM_MOUSEMOVE, WM_MOUSEMOVE, 0, FALSE, MouseMoveRow},
    {WM_BUTTON1DOWN, WM_BUTTON3DBLCLK, 0, FALSE, ButtonRow},
    {WM_CHAR, WM_CHAR, 0, FALSE, CharRow},
    {QXM_QUERYWINDOW, QXM_QUERYWINDOW, 0, FALSE, QueryWindowRow},
    {QXM_HELPREQUEST, QXM_HELPREQUEST, 0, FALSE, HelpRequestRow},
    {QXM_DEFERFOCUS, QXM_DEFERFOCUS, 0, FALSE, DeferredFocusRow},
    {QXM_TOTOP, QXM_TOTOP, 0, FALSE, ToTopRow},
};
extern const size_t kWindowRowCount = sizeof(kWindowRows) / sizeof(kWindowRows[0]);

}  // namespace internal
