// Declarations shared by the standard dialogs: the executing system dialog and the access to
// their private fields.
#pragma once
#include <qx/dialogs.h>

#include "window/DialogImpl.h"

namespace internal {

// The system dialog whose platform dialog runs now (null when none): process-wide and
// private to the dialogs, beside QXDATA, so that the record's layout stays as it is.
SystemDialog*& ExecSysDialog();
// The running system dialog that a platform dialog serves: the one bound to it, else (its
// WM_INITDLG comes before the binding) the executing one. Null for none.
SystemDialog* SysDialogFor(HWND hDlg);

// The window part's hooks for the control lists, lent (TRUE) or taken back.
void InstallSysDialogHooks(BOOL bOn);

// The file dialog's rules on names, shared with the fuzz target. A path: an initial file
// (no separator; not one starting with '.'), an initial directory (no wildcards, and a
// trailing separator or something found in it), else split at its last separator.
void AnalyseFilePath(const String& rPath, String& rDir, String& rFile);
// The extension a filter's pattern gives a name without one: the three characters after its
// first '.', nothing when they hold a wildcard.
String FilterExtension(const String& rPattern);
// Whether a name's last part has no '.'.
BOOL NeedsExtension(const String& rName);

// The body of FileDlgProc and FontDlgProc: the messages every system dialog takes, then
// pOwn (null: none) for the dialog's own, then the platform's default procedure.
using StdDlgHandler = MRESULT (*)(SystemDialog& rDlg, HWND hDlg, ULONG nMsg, MPARAM mp1, MPARAM mp2);
MRESULT StdDlgProc(HWND hDlg, ULONG nMsg, MPARAM mp1, MPARAM mp2, PFNWP pDefault, StdDlgHandler pOwn);

// The library's own standard dialogs: a control at a place in app-font units, shown and kept
// out of the dialog's control list (which holds the application's controls only); the
// dialog font "8.Helv" for all the dialog's controls.
void PlaceAppFont(SystemDialog& rDlg, Window& rWin, short x, short y, short w, short h);
void SetDialogFont(Window& rDlg);

// A standard dialog's result while EndDialog has given none.
constexpr short kNoStdDlgResult = -32768;

}  // namespace internal

struct SystemDialogAccess {
  static Container*& ControlList(SystemDialog& r) { return r.mpControlList; }
  static SystemDialog* SavedExec(SystemDialog& r) { return r.mpSavedExec; }
  static BOOL StdDlgMsg(SystemDialog& r, HWND hDlg, ULONG nMsg, MPARAM mp1, MPARAM mp2, MRESULT& rResult) {
    return r.ImplStdDlgMsg(hDlg, nMsg, mp1, mp2, rResult);
  }
};
