// The window procedures of the library's own windows ("QXWORK221WA") and of the border frames
// around them ("QXFRAME221WA"). WndProc finds the Window object and hands the message to the
// rows the subsystems registered; each builds the event record and calls the virtual handler,
// and the default processing runs when none took the message.
#include "window/WindowImpl.h"

namespace {

// The messages in progress, innermost first: a window deleted by its own handler marks them.
internal::WndMsg* sGuards = nullptr;

}  // namespace

namespace internal {

MsgGuard::MsgGuard(WndMsg& rMsg) : mrMsg(rMsg) {
  rMsg.mpNext = sGuards;
  sGuards = &rMsg;
}

MsgGuard::~MsgGuard() { sGuards = mrMsg.mpNext; }

void GuardDestroyed(Window* pWin) {
  for (WndMsg* p = sGuards; p; p = p->mpNext)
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

// The queue form of a message at a window procedure, for the filters and the steps after it:
// made only when there are some to run.
static QMSG QueueForm(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  QMSG aQMsg{};
  aQMsg.hwnd = hWnd;
  aQMsg.msg = nMsg;
  aQMsg.mp1 = mp1;
  aQMsg.mp2 = mp2;
  return aQMsg;
}

BOOL RunPrologue(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2, MRESULT& rResult) {
  QXDATA* d = Data();
  // The window procedure hook and the filters (help mode) see every message first.
  if (d && d->mpWndProcHook) {
    void* pResult = nullptr;
    if (d->mpWndProcHook(hWnd, nMsg, mp1, mp2, pResult)) {
      rResult = (MRESULT)pResult;
      return TRUE;
    }
  }
  if (!gMsgSteps.mbFilters) return FALSE;
  QMSG aQMsg = QueueForm(hWnd, nMsg, mp1, mp2);
  if (RunFilterSteps(aQMsg, MSGPOINT_WINDOW)) {
    rResult = (MRESULT)1;
    return TRUE;
  }
  return FALSE;
}

}  // namespace internal

MRESULT EXPENTRY WndProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  QXDATA* d = internal::Data();
  if (nMsg == WM_CREATE) {
    if (d) WinSetWindowPtr(hWnd, 0, d->mpCreateWin);
    if (d && d->mbMDIApp && d->mpCreateWin) internal::MDICreated(*d->mpCreateWin, hWnd);
    return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
  }
  MRESULT nResult = 0;
  if (internal::RunPrologue(hWnd, nMsg, mp1, mp2, nResult)) return nResult;

  internal::WndMsg aMsg{hWnd, nMsg, mp1, mp2, nullptr, 0};
  if (internal::MayHaveRows(nMsg, internal::ROWS_NOOBJECT) &&
      internal::RunRows(aMsg, nResult) != internal::ROW_PASS)
    return nResult;
  // A message no object row takes, with no step due after it, needs no object.
  BOOL bObjectRows = internal::MayHaveRows(nMsg, internal::ROWS_OBJECT);
  if (!bObjectRows && !internal::gMsgSteps.mbAlwaysAfter && !internal::gMsgSteps.mbDue)
    return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
  Window* pWin = internal::WindowFromHWND(hWnd);
  if (!pWin || !WindowAccess::Kind(*pWin)) return WinDefWindowProc(hWnd, nMsg, mp1, mp2);

  aMsg.mpWin = pWin;
  aMsg.mnKind = WindowAccess::Kind(*pWin);
  internal::RowAnswer eAnswer = internal::ROW_PASS;
  if (bObjectRows) {
    internal::MsgGuard aGuard(aMsg);
    eAnswer = internal::RunRows(aMsg, nResult);
  }
  if (eAnswer == internal::ROW_RETURN) return nResult;
  if (internal::gMsgSteps.mbAlwaysAfter || internal::gMsgSteps.mbDue)
    internal::RunAfterMsgSteps(internal::QueueForm(hWnd, nMsg, mp1, mp2),
                               internal::MSGPOINT_WINDOW);
  if (eAnswer == internal::ROW_CONSUMED) return nResult;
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
      if (!hInner || sForwarding == hInner) break;
      HWND hSaved = sForwarding;
      sForwarding = hInner;
      MRESULT nResult = WndProc(hInner, nMsg, mp1, mp2);
      sForwarding = hSaved;
      return nResult;
    }
    case WM_SETFOCUS:
      if (SHORT1FROMMP(mp2) && hInner) internal::DeferFocus(hInner);
      break;
    case WM_PAINT: {
      RECTL aRect{0, 0, 0, 0};
      HPS hPS = WinBeginPaint(hWnd, 0, &aRect);
      if (!hPS) return 0;
      RECTL aWin{0, 0, 0, 0};
      WinQueryWindowRect(hWnd, &aWin);
      LONG nW = aWin.xRight - aWin.xLeft, nH = aWin.yTop - aWin.yBottom;
      GpiCreateLogColorTable(hPS, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
      // A group box inside leaves its area to what lies below it: here, the frame.
      Window* pWin = internal::WindowFromHWND(hWnd);
      if (pWin && (WindowAccess::Kind(*pWin) & (WINKIND_STATIC | WINKIND_FIXEDTEXT)) ==
                      WINKIND_STATIC) {
        RECTL aInside{1, 2, nW - 2, nH - 1};
        if (aInside.xRight > aInside.xLeft && aInside.yTop > aInside.yBottom)
          WindowAccess::FillBackground(*pWin, hPS, aInside);
      }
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
    case WM_ERASEBACKGROUND: return 0;
    default: break;
  }
  return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
}
