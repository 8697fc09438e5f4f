// Declarations shared by the dialogs, their window procedure and the subsystems built on them
// (controls fill the OK and cancel buttons, message boxes and the standard dialogs use the
// modal mode).
#pragma once
#include "window/FrameWinImpl.h"

// Marked on a window that the modal mode disabled (state bit).
#define WINSTATE_MODALDISABLED 0x00200000UL

// The bytes of the dialog frame template.
#define DLG_TEMPLATE_SIZE 49

struct DialogAccess {
  static Window*& OKButton(Dialog& r) { return r.mpOKButton; }
  static Window*& CancelButton(Dialog& r) { return r.mpCancelButton; }
  static BOOL& StdDlgRunning(ModalDialog& r) { return r.mbStdDlgRunning; }
  static short& StdDlgResult(ModalDialog& r) { return r.mnStdDlgResult; }
  static HWND& StdDlg(ModalDialog& r) { return r.mhStdDlg; }
};

namespace internal {

// What the subsystems built on the dialogs lend them, filled at their start-up; each entry may
// stay null (the subsystem is not linked in).
struct DialogHooks {
  // The controls: presses an OK or cancel button (its Click), for Esc and WM_CLOSE on a dialog.
  void (*mpClickButton)(Window* pButton) = nullptr;
  // The controls: the OK and cancel buttons among the children a dialog record built, taken
  // into the dialog's fields once they exist (the children are made in the window's part).
  void (*mpAdoptButtons)(Dialog& rDialog) = nullptr;
  // The standard dialogs: a push button, Control, FixedBitmap or FixedIcon just made goes into
  // the control list of the system dialog being built, when one is active.
  void (*mpAddSysDialogControl)(Window* pControl) = nullptr;
  // The standard dialogs: a child of a system dialog going away leaves its control list.
  void (*mpRemoveSysDialogControl)(Window* pControl) = nullptr;
};
DialogHooks& DlgHooks();

// A ResId without type names a record of the class's own type.
const ResId& TypedRes(const ResId& rResId, USHORT nType);

// The dialog frame template of a style (WINSTYLE_MOVEABLE, WINSTYLE_SYSMODAL).
void BuildDialogTemplate(WindowStyle nStyle, BYTE aTemplate[DLG_TEMPLATE_SIZE]);
// The platform owner of a dialog with this parent.
HWND DialogOwner(const Window* pParent);
// Modal mode: entered with the dialog's parent (which the platform disables itself).
void EnterModalMode(const Window* pParent);
void LeaveModalMode();
// Placement before the first show and in Execute, while the position is unset.
void PlaceDialog(Window& rWin);
// The platform's first tab item of a dialog gets the focus.
void FocusFirstTabItem(Window& rWin);
// With an OK or cancel button and not closeable: the system menu's Close enabled again.
void EnableDialogClose(Window& rWin);

}  // namespace internal

MRESULT EXPENTRY DlgProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);
