// The buttons: Button with its click handler, the push buttons with the OK, Cancel and Help
// behaviour, radio buttons, check boxes and three-state boxes.
#include <utility>

#include "controls/ControlsImpl.h"

#include "resource/ResImpl.h"

using internal::Send;

namespace {

// The OK and Cancel buttons: the handler when there is one; else a modal dialog parent ends
// with nResult, or a closeable system window parent closes.
void DialogButtonClick(Button& r, const Link& rHdl, short nResult) {
  if (rHdl.IsSet()) {
    r.Button::Click();
    return;
  }
  Window* pParent = r.GetParent();
  if (!pParent) return;
  ULONG nKind = WindowAccess::Kind(*pParent);
  if (nKind & WINKIND_MODALDIALOG) {
    static_cast<ModalDialog&>(*pParent).EndDialog(nResult);
  } else if (nKind & WINKIND_SYSWIN) {
    SysWin& rSys = static_cast<SysWin&>(*pParent);
    if (rSys.IsCloseable()) rSys.Close();
  }
}

// The OK and Cancel buttons made in a dialog are its buttons for Esc and Close; one whose PM
// control could not be made is not (nothing could tell the dialog when it goes).
void RecordInDialog(Window* pParent, PushButton* pButton, BOOL bCancel) {
  if (!pParent || !pButton->GethWnd() || !(WindowAccess::Kind(*pParent) & WINKIND_DIALOG)) return;
  Dialog& rDlg = static_cast<Dialog&>(*pParent);
  (bCancel ? DialogAccess::CancelButton(rDlg) : DialogAccess::OKButton(rDlg)) = pButton;
}

}  // namespace

namespace internal {

void AdoptDialogButtons(Dialog& rDlg) {
  Container* pChildren = WindowAccess::ResChildren(rDlg);
  for (ULONG i = 0; pChildren && i < pChildren->Count(); ++i) {
    Window* pWin = static_cast<Window*>(pChildren->GetObject(i));
    if (auto* pOK = dynamic_cast<OKButton*>(pWin)) RecordInDialog(&rDlg, pOK, FALSE);
    if (auto* pCancel = dynamic_cast<CancelButton*>(pWin)) RecordInDialog(&rDlg, pCancel, TRUE);
  }
}

}  // namespace internal

// ==== Button ====

Button::Button(Window* pParent, WindowStyle nStyle) : Control(RSC_BUTTON, pParent, nStyle) {}
Button::Button(short nType, Window* pParent, WindowStyle nStyle)
    : Control(nType, pParent, nStyle) {}
Button::Button(Window* pParent, const ResId& rResId) : Button(pParent, rResId, RES_KEEPOPEN) {
  CloseRes();
}
Button::Button(Window* pParent, const ResId& rResId, ResKeep)
    : Control(pParent, internal::Typed(rResId, RSC_BUTTON), RES_KEEPOPEN) {}

void Button::Click() { maClickHdl.Call(this); }

Link Button::ChangeClickHdl(const Link& rLink) {
  return std::exchange(maClickHdl, rLink);
}

// ==== push buttons ====

PushButton::PushButton(Window* pParent, WindowStyle nStyle)
    : Button(RSC_PUSHBUTTON, pParent, nStyle) {}
PushButton::PushButton(short nType, Window* pParent, WindowStyle nStyle)
    : Button(nType, pParent, nStyle) {}
PushButton::PushButton(Window* pParent, const ResId& rResId)
    : PushButton(pParent, rResId, RES_KEEPOPEN) {
  CloseRes();
}
PushButton::PushButton(Window* pParent, const ResId& rResId, ResKeep)
    : Button(pParent, internal::Typed(rResId, RSC_PUSHBUTTON), RES_KEEPOPEN) {}

OKButton::OKButton(Window* pParent, WindowStyle nStyle)
    : PushButton(RSC_OKBUTTON, pParent, nStyle) {
  RecordInDialog(pParent, this, FALSE);
}
OKButton::OKButton(Window* pParent, const ResId& rResId)
    : PushButton(pParent, internal::Typed(rResId, RSC_OKBUTTON), RES_KEEPOPEN) {
  CloseRes();
  RecordInDialog(pParent, this, FALSE);
}

void OKButton::Click() { DialogButtonClick(*this, maClickHdl, 1); }

CancelButton::CancelButton(Window* pParent, WindowStyle nStyle)
    : PushButton(RSC_CANCELBUTTON, pParent, nStyle) {
  RecordInDialog(pParent, this, TRUE);
}
CancelButton::CancelButton(Window* pParent, const ResId& rResId)
    : PushButton(pParent, internal::Typed(rResId, RSC_CANCELBUTTON), RES_KEEPOPEN) {
  CloseRes();
  RecordInDialog(pParent, this, TRUE);
}

void CancelButton::Click() { DialogButtonClick(*this, maClickHdl, 0); }

HelpButton::HelpButton(Window* pParent, WindowStyle nStyle)
    : PushButton(RSC_HELPBUTTON, pParent, nStyle) {}
HelpButton::HelpButton(Window* pParent, const ResId& rResId)
    : PushButton(pParent, internal::Typed(rResId, RSC_HELPBUTTON), RES_KEEPOPEN) {
  CloseRes();
}

void HelpButton::Click() {
  HWND hFocus = WinQueryFocus(HWND_DESKTOP);
  if (hFocus != mhWnd) {
    // Help on the window with the focus, asked as a push button does it (by pointer).
    if (hFocus)
      WinSendMsg(hFocus, WM_HELP, MPFROMSHORT(WinQueryWindowUShort(hFocus, QWS_ID)),
                 MPFROMLONG(0x00010001));
    return;
  }
  Button::Click();
  RequestHelp(HelpEvent(Pointer::GetPosPixel(), HELPMODE_F1));
}

// ==== radio buttons and check boxes ====

RadioButton::RadioButton(Window* pParent, WindowStyle nStyle)
    : Button(RSC_RADIOBUTTON, pParent, nStyle) {}
RadioButton::RadioButton(Window* pParent, const ResId& rResId)
    : Button(pParent, internal::Typed(rResId, RSC_RADIOBUTTON), RES_KEEPOPEN) {
  USHORT nChecked = 0;
  if (!ImplReadWords(&nChecked, 1)) return;
  if (nChecked) Check(TRUE);
  CloseRes();
}

void RadioButton::Check(BOOL bCheck) {
  {
    internal::Suppress aSuppress(*this);
    Send(*this, BM_SETCHECK, MPFROMSHORT(bCheck ? 1 : 0));
  }
  if (bCheck)
    mnState |= WINSTATE_RADIOCHECKED;
  else
    mnState &= ~WINSTATE_RADIOCHECKED;
}

BOOL RadioButton::IsChecked() const { return SHORT1FROMMR(Send(*this, BM_QUERYCHECK)) != 0; }

CheckBox::CheckBox(Window* pParent, WindowStyle nStyle) : Button(RSC_CHECKBOX, pParent, nStyle) {}
CheckBox::CheckBox(Window* pParent, const ResId& rResId)
    : Button(pParent, internal::Typed(rResId, RSC_CHECKBOX), RES_KEEPOPEN) {
  USHORT nChecked = 0;
  if (!ImplReadWords(&nChecked, 1)) return;
  if (nChecked) Check(TRUE);
  CloseRes();
}

void CheckBox::Check(BOOL bCheck) {
  internal::Suppress aSuppress(*this);
  Send(*this, BM_SETCHECK, MPFROMSHORT(bCheck ? 1 : 0));
}

BOOL CheckBox::IsChecked() const { return SHORT1FROMMR(Send(*this, BM_QUERYCHECK)) != 0; }

// ==== three-state boxes ====

TriStateBox::TriStateBox(Window* pParent, WindowStyle nStyle)
    : Button(RSC_TRISTATEBOX, pParent, nStyle) {}
TriStateBox::TriStateBox(Window* pParent, const ResId& rResId)
    : Button(pParent, internal::Typed(rResId, RSC_TRISTATEBOX), RES_KEEPOPEN) {
  USHORT aWords[2];  // the state, the third state off; their first bytes count
  if (!ImplReadWords(aWords, 2)) return;
  if (aWords[0] & 0xFF) ChangeState((TriState)(aWords[0] & 0xFF));
  if (aWords[1] & 0xFF) EnableTriState(FALSE);
  CloseRes();
}

TriState TriStateBox::ChangeState(TriState eState) {
  TriState eOld = GetState();
  if (eState == STATE_DONTKNOW && !mbTriStateEnabled) return eOld;
  internal::Suppress aSuppress(*this);
  Send(*this, BM_SETCHECK, MPFROMSHORT(eState));
  return eOld;
}

TriState TriStateBox::GetState() const { return (TriState)SHORT1FROMMR(Send(*this, BM_QUERYCHECK)); }

void TriStateBox::EnableTriState(BOOL bEnable) {
  if (!bEnable && GetState() == STATE_DONTKNOW) ChangeState(STATE_NOCHECK);
  mbTriStateEnabled = bEnable ? 1 : 0;
}
