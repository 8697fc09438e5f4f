// The printing's record of the subsystem table: the printer list goes at shutdown, and the
// ends of print jobs handed over by print threads are taken from the application's queue.
#include <algorithm>
#include <vector>

#include "frame/PrinterList.h"
#include "print/PrintImpl.h"
#include "tools/mthread.h"

namespace {

// Guarded by the page-queue lock.
std::vector<Printer*>& PendingEnds() {
  static std::vector<Printer*> s;
  return s;
}

BOOL Filter(QMSG& rMsg, internal::MsgPoint ePoint) {
  if (ePoint != internal::MSGPOINT_QUEUE || rMsg.msg != QXM_PRINTEND || rMsg.hwnd) return FALSE;
  Printer* p = static_cast<Printer*>(rMsg.mp1);
  // A printer destroyed since has left the list; its message is dropped.
  if (internal::PrinterAccess::RemovePendingEnd(p)) internal::PrinterAccess::StartHandedEnd(p);
  return TRUE;
}

const internal::MsgRange kFilterMsgs[] = {{QXM_PRINTEND, QXM_PRINTEND}};

void ShutDown(QXDATA&) { internal::FreePrinterList(); }

}  // namespace

namespace internal {

void PrinterAccess::AddPendingEnd(Printer* p) {
  DosEnterCritSec();
  PendingEnds().push_back(p);
  DosExitCritSec();
}

BOOL PrinterAccess::RemovePendingEnd(Printer* p) {
  DosEnterCritSec();
  std::vector<Printer*>& v = PendingEnds();
  auto it = std::find(v.begin(), v.end(), p);
  BOOL bFound = it != v.end();
  if (bFound) v.erase(it);
  DosExitCritSec();
  return bFound;
}

void PrinterAccess::StartHandedEnd(Printer* p) {
  if (p->mnPrintThread) {  // the thread posts as its last act on the printer
    TID nThread = p->mnPrintThread;
    DosWaitThread(&nThread, DCWW_WAIT);
    p->mnPrintThread = 0;
  }
  p->ImplStartEndTimer();
}

void PrinterAccess::ThreadEnded() {
  QXDATA* d = GetQXData();
  if (!d) return;
  DosEnterCritSec();
  BOOL bLast = d->mnPrintThreads > 0 && --d->mnPrintThreads == 0;
  LONG nSaved = d->mnSavedMultiThread;
  if (bLast) EnableMultiThread(nSaved ? TRUE : FALSE);
  DosExitCritSec();
}

extern const Subsystem kPrintSubsystem = {
    .mpName = "printing",
    .mpShutDown = ShutDown,
    .mpFilter = Filter,
    .maFilterMsgs = kFilterMsgs,
};

}  // namespace internal
