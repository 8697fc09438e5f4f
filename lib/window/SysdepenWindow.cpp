// Sysdepen: the platform windows behind a Window, its binding to other platform windows, and
// the handle of a mouse pointer.
#include "graphics/GraphicsImpl.h"
#include "window/WindowImpl.h"

ULONG Sysdepen::GethWnd(const Window& rWin) { return rWin.GethWnd(); }

ULONG Sysdepen::GethWndFrame(const Window& rWin) { return rWin.GethFrameWnd(); }

void Sysdepen::SethWnd(Window& rWin, ULONG hWnd, ULONG hFrame) {
  QXDATA* d = internal::Data();
  // 1. A control: its id moves to the new window, which is subclassed.
  if (!hFrame) {
    if (d && d->mpWinIdIndex) {
      if (HWND hOld = WindowAccess::Wnd(rWin)) {
        USHORT nOldId = WinQueryWindowUShort(hOld, QWS_ID);
        if (d->mpWinIdIndex->Get(nOldId) == &rWin) d->mpWinIdIndex->Remove(nOldId);
      }
      uint32_t nId = d->mpWinIdIndex->Insert(&rWin);
      if (nId != UNIQUEINDEX_ENTRY_NOTFOUND) WinSetWindowUShort(hWnd, QWS_ID, (USHORT)nId);
    }
    WindowAccess::SavedProc(rWin) = WinSubclassWindow(hWnd, ControlProc);
  }
  // 2. The old outer window goes, with the old inner one inside it; the device draws on the
  // new inner window from now on.
  internal::DeviceAccess::ReleasePS(rWin);
  HWND hOldOuter = WindowAccess::FrameWnd(rWin);
  if (hOldOuter && hOldOuter != hWnd && hOldOuter != hFrame) WinDestroyWindow(hOldOuter);
  // 3.
  WindowAccess::Wnd(rWin) = hWnd;
  WindowAccess::FrameWnd(rWin) = hFrame ? hFrame : hWnd;
  WindowAccess::PSWindow(rWin) = hWnd;
  // 4.
  SWP aSwp{};
  if (WinQueryWindowPos(hWnd, &aSwp)) {
    WindowAccess::OutWidth(rWin) = (short)aSwp.cx;
    WindowAccess::OutHeight(rWin) = (short)aSwp.cy;
  }
}

ULONG Sysdepen::GethPointer(const Pointer& rPointer) { return rPointer.GetHandle(); }

void Sysdepen::SethPointer(Pointer& rPointer, ULONG hPointer, int bOwns) {
  rPointer.SetHandle(hPointer, bOwns ? TRUE : FALSE);
}

