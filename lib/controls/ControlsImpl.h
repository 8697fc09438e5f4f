// Declarations shared inside the controls subsystem: access to the controls' fields for the
// notification rows and the control window procedure, and the creation of the PM controls.
#pragma once
#include <qx/controls.h>

#include "window/DialogImpl.h"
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

// The window types of the controls and the rows of the library window procedure.
extern const Subsystem kControlsSubsystem;

// The PM control of rWin is gone: its id leaves the index, the object keeps no handle.
void ForgetPMControl(Window& rWin);

// The dialogs' hook: the OK and cancel buttons a dialog record built go into its fields.
void AdoptDialogButtons(Dialog& rDlg);

// The focus frames shown now, over all controls.
extern ULONG gnFocusFramesShown;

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
