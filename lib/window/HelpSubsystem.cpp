// The help subsystem's record: the help-mode filter at the loop, the window procedures and
// the modal loops; the balloon's hit test; and at shutdown the help instance, the balloon
// and the help hook.
#include <pm/hlp.h>

#include "window/HelpImpl.h"

namespace {

BOOL Filter(QMSG& rMsg, internal::MsgPoint ePoint) {
  if (ePoint != internal::MSGPOINT_QUEUE && ePoint != internal::MSGPOINT_WINDOW &&
      ePoint != internal::MSGPOINT_DIALOGKEY)
    return FALSE;
  return internal::HelpFilter(rMsg.hwnd, rMsg.msg, rMsg.mp1, rMsg.mp2);
}

// The help keys, WM_HELP and what balloon help watches; extended help, which ends at the next
// message of any kind after its request, has the filter see every message while it is on.
const internal::MsgRange kFilterMsgs[] = {
    {WM_HELP, WM_HELP},
    {WM_CHAR, WM_CHAR},
    {WM_MOUSEMOVE, WM_MOUSEMOVE},
    {WM_BUTTON1DOWN, WM_BUTTON3DBLCLK},
    {WM_INITMENU, WM_INITMENU},
    {WM_MENUSELECT, WM_MENUSELECT},
    {WM_MENUEND, WM_MENUEND},
};

void ShutDown(QXDATA& r) {
  if (r.mhHelpInstance) {
    WinDestroyHelpInstance(r.mhHelpInstance);
    r.mhHelpInstance = 0;
  }
  delete r.mpHelpFileName;
  r.mpHelpFileName = nullptr;
  delete r.mpHelpTitle;
  r.mpHelpTitle = nullptr;
  internal::DeleteBalloon();
  internal::ReleaseHelpHook(r);
  r.mbContextHelp = r.mbExtHelp = r.mbBalloonHelp = FALSE;
  r.mbExtHelpActive = r.mbExtHelpRequest = FALSE;
  internal::FiltersSeeEveryMsg(FALSE);
}

// The balloon lets the mouse through to what lies under it.
internal::RowAnswer HitTestRow(internal::WndMsg& m, MRESULT& rResult) {
  if (!internal::IsBalloonWindow(m.mpWin)) return internal::ROW_PASS;
  rResult = (MRESULT)(intptr_t)HT_TRANSPARENT;
  return internal::ROW_RETURN;
}

const internal::WndProcRow kRows[] = {
    {WM_HITTEST, WM_HITTEST, WINKIND_WORKWIN, FALSE, HitTestRow},
};

}  // namespace

namespace internal {

extern const Subsystem kHelpSubsystem = {
    .mpName = "help",
    .mpShutDown = ShutDown,
    .mpFilter = Filter,
    .maFilterMsgs = kFilterMsgs,
    .maRows = kRows,
};

}  // namespace internal
