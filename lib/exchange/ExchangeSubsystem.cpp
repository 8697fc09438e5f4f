// The data exchange's record of the subsystem table: the clipboard's owner messages at the
// library's windows, the closing of the clipboard after each message, and at shutdown the
// format registry and the list of live Clipboard objects.
#include "exchange/ExchangeImpl.h"
#include "frame/Subsystems.h"

namespace {

void ShutDown(QXDATA& r) {
  if (r.mbClipboardOpen) {
    WinCloseClipbrd(r.mhAB);
    r.mbClipboardOpen = FALSE;
  }
  internal::DeleteFormatNames(r);
  internal::DeleteClipboardList(r);
}

// The library holds the clipboard open across copy calls until the message that made them
// is done; the owner messages run inside another program's request and leave it as it is.
// Due while the library holds it open (Open says so).
void AfterMsg(const QMSG& rMsg, internal::MsgPoint ePoint) {
  QXDATA* d = internal::Data();
  if (ePoint == internal::MSGPOINT_TIMERS ||
      (rMsg.msg >= WM_RENDERFMT && rMsg.msg <= WM_DESTROYCLIPBOARD)) {
    if (d && d->mbClipboardOpen) internal::AfterMsgDue();
    return;
  }
  internal::CloseClipboard();
}

internal::RowAnswer OwnerMessage(internal::WndMsg& rMsg, MRESULT& rResult) {
  return internal::HandleClipboardMsg(rMsg.mnMsg, rMsg.mp1, rResult) ? internal::ROW_RETURN
                                                                     : internal::ROW_PASS;
}

const internal::WndProcRow kRows[] = {
    {WM_RENDERFMT, WM_DESTROYCLIPBOARD, 0, TRUE, OwnerMessage},
};

}  // namespace

namespace internal {

extern const Subsystem kExchangeSubsystem = {
    .mpName = "exchange",
    .mpShutDown = ShutDown,
    .mpAfterMsg = AfterMsg,
    .mbAfterMsgWhenDue = TRUE,
    .maRows = kRows,
};

}  // namespace internal
