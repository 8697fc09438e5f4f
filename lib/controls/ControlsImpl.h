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
  static BOOL ReadWords(Control& r, USHORT* p, USHORT n) { return r.ImplReadWords(p, n); }
  static void ResFailed(Control& r) { r.ImplResFailed(); }
  static BYTE& TravelPending(ComboBox& r) { return r.mbTravelPending; }
  static BYTE& TravelSelect(ComboBox& r) { return r.mbTravelSelect; }
  static BYTE& Flags(ListBox& r) { return r.mnFlags; }
  static USHORT ItemHeight(ListBox& r) { return r.mnItemHeight; }
  static HWND ListWindow(ListBox& r) { return r.ImplListWindow(); }
  static void ForgetWalk(ListBox& r) { r.ImplForgetWalk(); }
};

namespace internal {

// The window types of the controls and the rows of the library window procedure.
extern const Subsystem kControlsSubsystem;

// The PM control of rWin is gone: its id leaves the index, the object keeps no handle.
void ForgetPMControl(Window& rWin);

// The dialogs' hook: the OK and cancel buttons a dialog record built go into its fields.
void AdoptDialogButtons(Dialog& rDlg);

// The kinds a system dialog's control list keeps: push buttons (not the check, radio and
// tri-state kinds) and the library's own controls other than its buttons.
inline BOOL IsSysDialogListed(ULONG nKind) {
  return (nKind & (WINKIND_PUSHBUTTON | WINKIND_CHECKBOX | WINKIND_RADIOBUTTON | WINKIND_TRISTATEBOX)) ==
             WINKIND_PUSHBUTTON ||
         (nKind & (WINKIND_LIBCONTROL | WINKIND_LIBBUTTON)) == WINKIND_LIBCONTROL;
}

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

// The GrabFocus requests of a handler wait until it has returned.
class DeferGrab {
 public:
  DeferGrab() : mpData(Data()) {
    mbWas = mpData ? mpData->mbInFocusHandler : FALSE;
    if (mpData) mpData->mbInFocusHandler = TRUE;
  }
  ~DeferGrab() {
    if (mpData) mpData->mbInFocusHandler = mbWas;
  }

 private:
  QXDATA* mpData;
  BOOL mbWas;
};

// The focus of a control arrived (bGot) or left: its focus flag, then GetFocus (its GrabFocus
// requests deferred) or LoseFocus.
void ControlFocus(Window& rWin, BOOL bGot);

// List and combo boxes (ListNotify.cpp): a notification of the box (the routing has found it
// and it is not being changed by the library); any notification of the id, before that
// (selection walks start again); the focus of a combo box from its entry field (guarded:
// no second GetFocus while it has the focus); the travel flags of a key before it is
// processed.
void ListNotify(Window& rCtl, USHORT nCode);
void ListChanged(USHORT nId);
void ComboFocus(Window& rCtl, BOOL bGot);
void ListKeyState(Window& rCtl, MPARAM mp1, MPARAM mp2);
// Whether the control is a combo box whose list is showing now.
BOOL ComboListShowing(Window& rCtl);

// The ResId with the class's type when it names none: the most derived class sets it first.
inline const ResId& Typed(const ResId& rResId, USHORT nType) {
  if (rResId.GetRT() == RSC_NOTYPE) rResId.SetRT(nType);
  return rResId;
}

// The record of nType embedded at the manager's read position, checked against what the open
// record holds (header, type, sizes); null when it does not fit. Not consumed.
const BYTE* EmbeddedRecord(ResMgr& rMgr, USHORT nType);
// nCount u16 fields at the read position, consumed; FALSE (nothing read) when cut short.
BOOL ReadResWords(ResMgr& rMgr, USHORT* pWords, USHORT nCount);

// The scroll bar width (SV_CXVSCROLL) or height (SV_CYHSCROLL) the splitters use, asked for
// once in the process.
LONG SplitterSysValue(LONG nIndex);

// Watches a window across a handler call that may destroy it (a close, a removed pane).
class DestroyWatch {
 public:
  explicit DestroyWatch(Window& r) : maMsg{0, 0, 0, 0, &r, 0}, maGuard(maMsg) {}
  BOOL IsDead() const { return maMsg.mbDead; }

 private:
  WndMsg maMsg;
  MsgGuard maGuard;
};

// WinSendMsg to the control's PM window.
inline MRESULT Send(const Window& r, ULONG nMsg, MPARAM mp1 = 0, MPARAM mp2 = 0) {
  return WinSendMsg(r.GethWnd(), nMsg, mp1, mp2);
}

}  // namespace internal
