// Declarations shared inside the controls subsystem: access to the controls' fields for the
// notification rows and the control window procedure, the creation of the PM controls, and
// the entry through which a dialog subsystem takes part in the buttons' behaviour.
#pragma once
#include <qx/controls.h>

#include "window/WindowImpl.h"

// The radio button's checked flag (window state bit): the last check state the library set
// or saw. Set by the library and cleared when the button is told BM_SETCHECK (0).
#define WINSTATE_RADIOCHECKED 0x00080000UL
// The record of a control built from a resource was refused by the window's part.
#define WINSTATE_RESREFUSED 0x00100000UL
// The focus of a push, radio, check or three-state button arrives on the button itself.
#define WINKIND_MASK_BUTTONFOCUS WINKIND_PUSHBUTTON

struct ControlAccess {
  static Rectangle& FocusRect(Control& r) { return r.maFocusRect; }
  static BYTE& FocusShown(Control& r) { return r.mbFocusShown; }
  static void DrawFocus(Control& r) { r.ImplDrawFocus(); }
  static BYTE& Modified(Edit& r) { return r.mbModified; }
  static void ScrollAction(ScrollBar& r, USHORT nCommand, short nPos) {
    r.ImplAction(nCommand, nPos);
  }
};

namespace internal {

// What a dialog subsystem lends the buttons. Every entry may be null; without a record the
// buttons see no dialogs.
struct DialogEntries {
  // The OK (bCancel FALSE) or Cancel button made inside the dialog pDialog.
  void (*mpRecordButton)(Window* pDialog, PushButton* pButton, BOOL bCancel);
  // pWin is a modal dialog: it ends with nResult; FALSE when it is none.
  BOOL (*mpEndDialog)(Window* pWin, short nResult);
  // pWin is closed if it can be; FALSE when it is none of the dialog subsystem's. Null: a
  // closeable system window parent is closed with SysWin::Close.
  BOOL (*mpCloseWindow)(Window* pWin);
  // pWin is one of the standard dialogs (which group their check boxes after push buttons).
  BOOL (*mpIsStandardDialog)(Window* pWin);
  // The push button, Control, FixedBitmap or FixedIcon made while a system dialog builds.
  void (*mpAddSysDialogControl)(Window* pControl);
};
// Installs the dialog subsystem's entries (null removes them); answers the previous ones.
const DialogEntries* SetDialogEntries(const DialogEntries* pEntries);
const DialogEntries* GetDialogEntries();

// The window types of the controls and the rows of the library window procedure.
extern const Subsystem kControlsSubsystem;

// The PM control of rWin is gone: its id leaves the index, the object keeps no handle.
void ForgetPMControl(Window& rWin);

// The control bound to a PM control by its id, or null.
Window* ControlFromId(USHORT nId);

// The suppress-notification flag: the library is changing the control (WINSTATE_BUILDING).
class Suppress {
 public:
  explicit Suppress(Window& r);
  ~Suppress();

 private:
  Window& mrWin;
  BOOL mbWas;
};

// The ResId with the class's type when it names none: the most derived class sets it first.
inline const ResId& Typed(const ResId& rResId, USHORT nType) {
  if (rResId.GetRT() == RSC_NOTYPE) rResId.SetRT(nType);
  return rResId;
}

// WinSendMsg to the control's PM window.
inline MRESULT Send(const Window& r, ULONG nMsg, MPARAM mp1 = 0, MPARAM mp2 = 0) {
  return WinSendMsg(r.GethWnd(), nMsg, mp1, mp2);
}

}  // namespace internal
