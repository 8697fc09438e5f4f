// Sysdepen: the platform handles behind library objects, and the process-wide hooks of the
// global data record.
#include <tools/mthread.h>

#include "FrameImpl.h"
#include "graphics/GraphicsImpl.h"
#include "window/WindowImpl.h"

ULONG Sysdepen::GethAB() {
  QXDATA* d = internal::Data();
  return d ? d->mhAB : 0;
}

ULONG Sysdepen::GethMQ() {
  QXDATA* d = internal::Data();
  return d ? d->mhMQ : 0;
}

ULONG Sysdepen::GethMDIClient() {
  QXDATA* d = internal::Data();
  return d ? d->mhMDIClient : 0;
}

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

ULONG Sysdepen::GethPS(const OutputDevice& rDev) {
  OutputDevice& r = const_cast<OutputDevice&>(rDev);
  if (!r.GethPS()) internal::DeviceAccess::GetPS(r);
  return r.GethPS();
}

ULONG Sysdepen::GethBitmap(const Bitmap& rBitmap) { return rBitmap.GethBitmap(); }

ULONG Sysdepen::GethIcon(const Icon& rIcon) { return rIcon.GethIcon(); }

ULONG Sysdepen::GethPointer(const Pointer& rPointer) { return rPointer.GetHandle(); }

void Sysdepen::SethBitmap(Bitmap& rBitmap, ULONG hBitmap, int bOwns) {
  rBitmap.SethBitmap(hBitmap, bOwns ? TRUE : FALSE);
}

void Sysdepen::SethIcon(Icon& rIcon, ULONG hIcon, int bOwns) {
  rIcon.SethIcon(hIcon, bOwns ? TRUE : FALSE);
}

void Sysdepen::SethPointer(Pointer& rPointer, ULONG hPointer, int bOwns) {
  rPointer.SetHandle(hPointer, bOwns ? TRUE : FALSE);
}

ULONG Sysdepen::GethPalette(const Palette& rPalette) {
  QXDATA* d = internal::Data();
  return rPalette.GethPalette(d ? d->mhAB : 0);
}

QXWndProcHook Sysdepen::ChangeHook(QXWndProcHook pHook) {
  QXDATA* d = internal::Data();
  if (!d) return nullptr;
  QXWndProcHook pOld = d->mpWndProcHook;
  d->mpWndProcHook = pHook;
  return pOld;
}

QXWndProcHook Sysdepen::GetHook() {
  QXDATA* d = internal::Data();
  return d ? d->mpWndProcHook : nullptr;
}

QXDragHdl Sysdepen::ChangeDragHdl(QXDragHdl pHdl) {
  QXDATA* d = internal::Data();
  if (!d) return nullptr;
  QXDragHdl pOld = d->mpDragHdl;
  d->mpDragHdl = pHdl;
  return pOld;
}

QXDragHdl Sysdepen::GetDragHdl() {
  QXDATA* d = internal::Data();
  return d ? d->mpDragHdl : nullptr;
}

void Sysdepen::EnableMultiThread(int bEnable) { ::EnableMultiThread(bEnable ? TRUE : FALSE); }

int Sysdepen::IsMultiThreadEnabled() { return ::IsMultiThreadEnabled() ? 1 : 0; }

short Sysdepen::IsMenuActive() {
  QXDATA* d = internal::Data();
  return d && d->mbMenuActive ? 1 : 0;
}
