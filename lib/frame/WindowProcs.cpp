// The frame's own versions of the library's window procedures and message-filter hook. They
// are weak: the window subsystem's full procedures replace them when it is linked into the
// library, and call the same frame entry points for the messages these handle.
#include "FrameImpl.h"

namespace internal {

BOOL HandleFrameMsg(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2, MRESULT& rResult) {
  rResult = 0;
  if (nMsg == WM_TIMER) return HandleTimerMsg(mp1);
  if (nMsg == QXM_USEREVENT) {
    HandleUserEventMsg(mp2);
    return TRUE;
  }
  if (nMsg >= WM_DDE_INITIATE && nMsg <= WM_DDE_INITIATEACK) {
    rResult = HandleDdeMsg(hWnd, nMsg, mp1, mp2);
    return TRUE;
  }
  return FALSE;
}

}  // namespace internal

__attribute__((weak)) MRESULT EXPENTRY WndProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  MRESULT nResult;
  if (internal::HandleFrameMsg(hWnd, nMsg, mp1, mp2, nResult)) return nResult;
  return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
}

__attribute__((weak)) MRESULT EXPENTRY FrameProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
}

__attribute__((weak)) MRESULT EXPENTRY MDIProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
}

__attribute__((weak)) BOOL EXPENTRY MsgFilterHook(HAB, PQMSG, ULONG) { return FALSE; }
