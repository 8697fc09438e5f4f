// The dialogs' record of the subsystem table: DlgProc on the platform's dialog frames, the rows
// that turn Esc and WM_CLOSE into the dialog's cancel, and the dialog window types.
#include "window/DialogImpl.h"

namespace {

using internal::RowAnswer;
using internal::ROW_CONSUMED;
using internal::ROW_PASS;
using internal::WndMsg;

// Esc and WM_CLOSE on a dialog: its cancel button, else its OK button, else Close when it
// may be closed. Never the platform's default, which would end the application.
void DialogCancel(Dialog& r) {
  Window* pButton = DialogAccess::CancelButton(r);
  if (!pButton) pButton = DialogAccess::OKButton(r);
  if (pButton) {
    if (internal::DlgHooks().mpClickButton) internal::DlgHooks().mpClickButton(pButton);
  } else if (r.IsCloseable()) {
    r.Close();
  }
}

RowAnswer CloseRow(WndMsg& m, MRESULT& rResult) {
  DialogCancel(static_cast<Dialog&>(*m.mpWin));
  rResult = 0;
  return ROW_CONSUMED;
}

RowAnswer CommandRow(WndMsg& m, MRESULT& rResult) {
  if (SHORT1FROMMP(m.mp1) != DID_CANCEL || SHORT1FROMMP(m.mp2) != CMDSRC_PUSHBUTTON) return ROW_PASS;
  return CloseRow(m, rResult);
}

Window* MakeDialogFromRes(Window* pParent, const ResId& rResId) {
  switch (rResId.GetRT()) {
    case RSC_MODELESSDIALOG: return new (std::nothrow) ModelessDialog(pParent, rResId);
    case RSC_MODALDIALOG: return new (std::nothrow) ModalDialog(pParent, rResId);
    default: return new (std::nothrow) Dialog(pParent, rResId);
  }
}

// Before the frame windows' rows: a dialog's close is its cancel.
const internal::WndProcRow kRows[] = {
    {WM_CLOSE, WM_CLOSE, WINKIND_DIALOG, FALSE, CloseRow},
    {WM_COMMAND, WM_COMMAND, WINKIND_DIALOG, FALSE, CommandRow},
};

const internal::WindowTypeRow kTypes[] = {
    {RSC_DIALOG, RSC_MODALDIALOG, WINKIND_DIALOG, FALSE, internal::CreateDialogFrame, MakeDialogFromRes},
    {RSC_FILEDIALOG, RSC_FONTDIALOG, WINKIND_DIALOG, FALSE, internal::CreateDialogFrame, nullptr},
};

}  // namespace

namespace internal {

extern const Subsystem kDialogSubsystem = {
    .mpName = "dialog",
    .maRows = kRows,
    .maTypes = kTypes,
};

}  // namespace internal

MRESULT EXPENTRY DlgProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  MRESULT nResult = 0;
  if (internal::RunPrologue(hWnd, nMsg, mp1, mp2, nResult)) return nResult;
  switch (nMsg) {
    case WM_INITDLG: {
      // The inner window, bound to the object in the creation slot.
      QXDATA* d = internal::Data();
      Window* pWin = d ? d->mpCreateWin : nullptr;
      HWND hInner = pWin ? WinCreateWindow(hWnd, "QXWORK221WA", "", WS_VISIBLE | WS_GROUP, 0, 0, 0, 0, hWnd,
                                           HWND_BOTTOM, FID_CLIENT, nullptr, nullptr)
                         : 0;
      if (!hInner) {
        if (Application* pApp = GetpApp()) pApp->Exception(EXC_SYSOBJNOTCREATED);
        return 0;
      }
      WindowAccess::Wnd(*pWin) = hInner;
      return 0;
    }
    case WM_CALCVALIDRECTS:
      return (MRESULT)(CVR_ALIGNLEFT | CVR_ALIGNTOP);
    case WM_TRANSLATEACCEL:
      if (internal::IsKeptShiftedKey(static_cast<const QMSG*>(PVOIDFROMMP(mp1)))) return 0;
      break;
    default:
      break;
  }
  return WinDefDlgProc(hWnd, nMsg, mp1, mp2);
}
