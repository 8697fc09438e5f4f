// The frame's record of the subsystem table: its start-up and shutdown (registries, the
// accelerator list, the message-filter hook, idle handlers, timers, the activation poller,
// the display's metrics), the message-filter hook, and its window procedure rows (the
// library's PM timer, user events, application events between programs).
#include <tools/mthread.h>

#include "FrameImpl.h"

namespace {

// The activation poller's timeout runs the frame windows' activation check.
class ActivationPoller : public AutoTimer {
 public:
  void Timeout() override {
    for (const internal::Subsystem* p : internal::Subsystems())
      if (p->mpAppWindow && p->mpAppWindow->mpActivationCheck) {
        p->mpAppWindow->mpActivationCheck();
        return;
      }
  }
};

// Keys inside the modal loops of dialogs and message boxes reach the filters (the
// accelerators) through the message-filter hook.
BOOL EXPENTRY MsgFilterHook(HAB, PQMSG pMsg, ULONG nContext) {
  if (!pMsg || pMsg->msg != WM_CHAR) return FALSE;
  if (nContext != MSGF_DIALOGBOX && nContext != MSGF_MESSAGEBOX) return FALSE;
  return internal::RunFilters(*pMsg, internal::MSGPOINT_DIALOGKEY);
}

// Hook procedures travel as the generic PFN.
PFN AsPFN(BOOL(EXPENTRY* pfn)(HAB, PQMSG, ULONG)) {
  return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(pfn));
}

template <class T>
void DeleteAndClear(T*& rp) {
  delete rp;
  rp = nullptr;
}

BOOL StartUp(QXDATA& r) {
  // The menu registries (the window id index belongs to the windows).
  r.mpMenuIdIndex = new (std::nothrow) UniqueIndex(1000, 32, 16);
  r.mpMenuIndex = new (std::nothrow) UniqueIndex(0, 16, 8);
  r.mpMenuContainer = new (std::nothrow) Container(0x3FF0, 8, 16);
  r.mbMenuAccel = TRUE;

  // The accelerator list, the message-filter hook, the idle handler list and the activation
  // poller; their timers are not started.
  r.mpAccelList = new (std::nothrow) QXAccelList;
  WinSetHook(r.mhAB, r.mhMQ, HK_MSGFILTER, AsPFN(MsgFilterHook), 0);
  if ((r.mpIdleList = new (std::nothrow) QXIdleList) != nullptr)
    r.mpIdleList->maTimer.ChangeTimeout(350);
  if ((r.mpActivatePoller = new (std::nothrow) ActivationPoller) != nullptr)
    r.mpActivatePoller->ChangeTimeout(30);

  // The display: its metrics, whether it has three button shades, how many menu rows fit.
  internal::RefreshSystemMetrics();
  LONG nMiddle = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0);
  r.mb3DColors = nMiddle != WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0) &&
                 nMiddle != WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
  // A display without a menu bar height would divide by zero; it gets one row.
  LONG nMenuHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
  r.mnMenuRows = (USHORT)(nMenuHeight > 0 ? r.mnScreenHeight / nMenuHeight + 1 : 1);

  // Print threads may run beside the event loop.
  EnableMultiThread(1);
  return TRUE;
}

void ShutDown(QXDATA& r) {
  // The activation poller first: its destructor stops it in the timer list.
  DeleteAndClear(r.mpActivatePoller);
  DeleteAndClear(r.mpAppIntl);
  DeleteAndClear(r.mpAppName);
  // The idle handler list with its entries and its timer.
  if (QXIdleList* pIdle = r.mpIdleList) {
    while (pIdle->maEntries.Count()) delete (QXIdleEntry*)pIdle->maEntries.Remove((uint32_t)0);
    DeleteAndClear(r.mpIdleList);
  }
  // The timer list; the timers belong to their owners.
  if (r.mpTimerList) {
    r.mpTimerList->Clear();
    DeleteAndClear(r.mpTimerList);
  }
  WinReleaseHook(r.mhAB, r.mhMQ, HK_MSGFILTER, AsPFN(MsgFilterHook), 0);
  if (QXAccelList* pAccel = r.mpAccelList) {
    delete pAccel->mpActive;
    delete pAccel->mpDeferred;
    DeleteAndClear(r.mpAccelList);
  }
  DeleteAndClear(r.mpMenuIdIndex);
  DeleteAndClear(r.mpMenuIndex);
  DeleteAndClear(r.mpMenuContainer);
}

internal::RowAnswer TimerRow(internal::WndMsg& rMsg, MRESULT&) {
  return internal::HandleTimerMsg(rMsg.mp1) ? internal::ROW_RETURN : internal::ROW_PASS;
}

internal::RowAnswer UserEventRow(internal::WndMsg& rMsg, MRESULT&) {
  internal::HandleUserEventMsg(rMsg.mp2);
  return internal::ROW_RETURN;
}

internal::RowAnswer DdeRow(internal::WndMsg& rMsg, MRESULT& rResult) {
  rResult = internal::HandleDdeMsg(rMsg.mhWnd, rMsg.mnMsg, rMsg.mp1, rMsg.mp2);
  return internal::ROW_RETURN;
}

// For every library window, before its object is sought.
const internal::WndProcRow kRows[] = {
    {WM_TIMER, WM_TIMER, 0, TRUE, TimerRow},
    {QXM_USEREVENT, QXM_USEREVENT, 0, TRUE, UserEventRow},
    {WM_DDE_INITIATE, WM_DDE_INITIATEACK, 0, TRUE, DdeRow},
};

}  // namespace

namespace internal {

extern const Subsystem kFrameSubsystem = {
    .mpName = "frame",
    .mpStartUp = StartUp,
    .mpShutDown = ShutDown,
    .maRows = kRows,
};

BOOL HandleFrameMsg(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2, MRESULT& rResult) {
  rResult = 0;
  WndMsg aMsg{hWnd, nMsg, mp1, mp2, nullptr, 0};
  for (const WndProcRow& rRow : kRows)
    if (nMsg >= rRow.mnFirst && nMsg <= rRow.mnLast) return rRow.mpHandle(aMsg, rResult) != ROW_PASS;
  return FALSE;
}

}  // namespace internal
