// The procedure of platform controls bound to library objects. This one finds the object by
// the control's id, offers the message to the window procedure hook and passes it on to the
// control's saved procedure; the controls subsystem replaces it with the full translation
// into the control's events.
#include "window/WindowImpl.h"

__attribute__((weak)) MRESULT EXPENTRY ControlProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  QXDATA* d = internal::Data();
  Window* pWin = d && d->mpWinIdIndex
                     ? static_cast<Window*>(d->mpWinIdIndex->Get(WinQueryWindowUShort(hWnd, QWS_ID)))
                     : nullptr;
  if (!pWin) return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
  if (d->mpWndProcHook) {
    void* pResult = nullptr;
    if (d->mpWndProcHook(hWnd, nMsg, mp1, mp2, pResult)) return (MRESULT)pResult;
  }
  PFNWP pfnSaved = WindowAccess::SavedProc(*pWin);
  MRESULT nResult = pfnSaved ? pfnSaved(hWnd, nMsg, mp1, mp2) : WinDefWindowProc(hWnd, nMsg, mp1, mp2);
  if (nMsg != WM_CREATE && nMsg != WM_DESTROY) {
    QMSG aQMsg{};
    aQMsg.hwnd = hWnd;
    aQMsg.msg = nMsg;
    aQMsg.mp1 = mp1;
    aQMsg.mp2 = mp2;
    internal::RunAfterMsg(aQMsg, internal::MSGPOINT_WINDOW);
  }
  return nResult;
}
