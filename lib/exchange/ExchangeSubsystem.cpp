// The data exchange's record of the subsystem table: the clipboard's owner messages and the
// drag and drop messages at the library's windows, the closing of the clipboard after each
// message, the document drag of the frames' system menus and the MDI client's drag messages,
// and at shutdown the format registry, the list of live Clipboard objects, the drag data and
// the list of live DragServer objects.
#include "exchange/DragImpl.h"
#include "exchange/ExchangeImpl.h"
#include "frame/Subsystems.h"
#include "window/FrameWinImpl.h"

namespace {

// The document drag of a frame's system menu: the active MDI window in an MDI application,
// else the frame's client. The press is the drag's once a document drag handler is set.
BOOL DragDoc(HWND hFrame) {
  QXDATA* d = internal::Data();
  if (!d || !d->mpDragHdl) return FALSE;
  Window* pWin = nullptr;
  if (d->mbMDIApp && d->mpActiveMDIWin)
    pWin = static_cast<Window*>(d->mpActiveMDIWin);
  else if (HWND hClient = WinWindowFromID(hFrame, FID_CLIENT))
    pWin = internal::WindowFromHWND(hClient);
  if (!pWin) return FALSE;
  DragDocMsg(pWin);
  return TRUE;
}

// The MDI client's drag and drop messages, on behalf of the application window.
BOOL ClientDrag(HWND hClient, ULONG nMsg, MPARAM mp1, MPARAM mp2, MRESULT& rResult) {
  QXDATA* d = internal::Data();
  if (!d || !d->mpAppWin) return FALSE;
  return internal::HandleDragMsg(static_cast<Window*>(d->mpAppWin), hClient, nMsg, mp1, mp2,
                                 rResult);
}

BOOL StartUp(QXDATA&) {
  internal::FrameHooks().mpDragDoc = DragDoc;
  internal::FrameHooks().mpClientDrag = ClientDrag;
  return TRUE;
}

void ShutDown(QXDATA& r) {
  if (internal::FrameHooks().mpDragDoc == DragDoc) internal::FrameHooks().mpDragDoc = nullptr;
  if (internal::FrameHooks().mpClientDrag == ClientDrag)
    internal::FrameHooks().mpClientDrag = nullptr;
  internal::DeleteDragData(r);
  internal::DeleteDragServerList(r);
  internal::ShutDownDrags();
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

internal::RowAnswer DragMessage(internal::WndMsg& rMsg, MRESULT& rResult) {
  return internal::HandleDragMsg(rMsg.mpWin, rMsg.mhWnd, rMsg.mnMsg, rMsg.mp1, rMsg.mp2, rResult)
             ? internal::ROW_RETURN
             : internal::ROW_PASS;
}

const internal::WndProcRow kRows[] = {
    {WM_RENDERFMT, WM_DESTROYCLIPBOARD, 0, TRUE, OwnerMessage},
    {DM_DISCARDOBJECT, DM_DROP, 0, FALSE, DragMessage},
    {QXM_DATAEXCHANGE, QXM_DATAEXCHANGE, 0, FALSE, DragMessage},
};

}  // namespace

namespace internal {

extern const Subsystem kExchangeSubsystem = {
    .mpName = "exchange",
    .mpStartUp = StartUp,
    .mpShutDown = ShutDown,
    .mpAfterMsg = AfterMsg,
    .mbAfterMsgWhenDue = TRUE,
    .maRows = kRows,
};

}  // namespace internal
