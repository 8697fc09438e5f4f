// Sysdepen: the handles of the global data record and its process-wide hooks. The handles of
// windows, devices and metafiles are given out by their subsystems.
#include <tools/mthread.h>

#include "FrameImpl.h"
#include "frame/Subsystems.h"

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

namespace {

// Sets a hook slot of the global data record; answers what it held.
template <class T>
T ChangeSlot(T QXDATA::*pSlot, T pNew) {
  QXDATA* d = internal::Data();
  if (!d) return nullptr;
  T pOld = d->*pSlot;
  d->*pSlot = pNew;
  return pOld;
}

template <class T>
T GetSlot(T QXDATA::*pSlot) {
  QXDATA* d = internal::Data();
  return d ? d->*pSlot : nullptr;
}

}  // namespace

QXWndProcHook Sysdepen::ChangeHook(QXWndProcHook pHook) {
  return ChangeSlot(&QXDATA::mpWndProcHook, pHook);
}

QXWndProcHook Sysdepen::GetHook() { return GetSlot(&QXDATA::mpWndProcHook); }

QXDragHdl Sysdepen::ChangeDragHdl(QXDragHdl pHdl) { return ChangeSlot(&QXDATA::mpDragHdl, pHdl); }

QXDragHdl Sysdepen::GetDragHdl() { return GetSlot(&QXDATA::mpDragHdl); }

void Sysdepen::EnableMultiThread(int bEnable) { ::EnableMultiThread(bEnable ? TRUE : FALSE); }

int Sysdepen::IsMultiThreadEnabled() { return ::IsMultiThreadEnabled() ? 1 : 0; }

short Sysdepen::IsMenuActive() {
  QXDATA* d = internal::Data();
  return d && d->mbMenuActive ? 1 : 0;
}
