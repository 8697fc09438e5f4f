// The buttons: Button with its click handler, the push buttons with the OK, Cancel and Help
// behaviour, radio buttons, check boxes and three-state boxes.
#include "controls/ControlsImpl.h"

#include "resource/ResImpl.h"

using internal::ReadU16;
using internal::Send;

namespace {

const ResId& Typed(const ResId& rResId, USHORT nType) {
  if (rResId.GetRT() == RSC_NOTYPE) rResId.SetRT(nType);
  return rResId;
}

// The next u16 of the record, consumed; FALSE when the record has none left.
BOOL ReadWord(USHORT& rValue) {
  ResMgr* pMgr = Resource::GetResManager();
  if (pMgr->GetLocalAvail() < 2) return FALSE;
  rValue = ReadU16(pMgr->GetPosition());
  pMgr->Increment(2);
  return TRUE;
}

// The OK and Cancel buttons without a handler: a modal dialog parent ends, a closeable
// system window parent closes.
void EndOrClose(Window* pParent, short nResult) {
  const internal::DialogEntries* e = internal::GetDialogEntries();
  if (!pParent || !e) return;
  if (e->mpEndDialog && e->mpEndDialog(pParent, nResult)) return;
  if (e->mpCloseWindow) e->mpCloseWindow(pParent);
}

// The OK and Cancel buttons tell a dialog parent that they are its buttons.
void RecordInDialog(Window* pParent, PushButton* pButton, BOOL bCancel) {
  const internal::DialogEntries* e = internal::GetDialogEntries();
  if (pParent && e && e->mpRecordButton &&
      (WindowAccess::Kind(*pParent) & WINKIND_DIALOG))
    e->mpRecordButton(pParent, pButton, bCancel);
}

}  // namespace

// ==== Button ====

Button::Button(Window* pParent, WindowStyle nStyle) : Control(RSC_BUTTON, pParent, nStyle) {}
Button::Button(short nType, Window* pParent, WindowStyle nStyle)
    : Control(nType, pParent, nStyle) {}
Button::Button(Window* pParent, const ResId& rResId) : Button(pParent, rResId, RES_KEEPOPEN) {
  CloseRes();
}
Button::Button(Window* pParent, const ResId& rResId, ResKeep)
    : Control(pParent, Typed(rResId, RSC_BUTTON), RES_KEEPOPEN) {}

void Button::Click() { maClickHdl.Call(this); }

Link Button::ChangeClickHdl(const Link& rLink) {
  Link aOld = maClickHdl;
  maClickHdl = rLink;
  return aOld;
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
    : Button(pParent, Typed(rResId, RSC_PUSHBUTTON), RES_KEEPOPEN) {}

OKButton::OKButton(Window* pParent, WindowStyle nStyle)
    : PushButton(RSC_OKBUTTON, pParent, nStyle) {
  RecordInDialog(pParent, this, FALSE);
}
OKButton::OKButton(Window* pParent, const ResId& rResId)
    : PushButton(pParent, Typed(rResId, RSC_OKBUTTON), RES_KEEPOPEN) {
  CloseRes();
  RecordInDialog(pParent, this, FALSE);
}

void OKButton::Click() {
  if (maClickHdl.IsSet())
    Button::Click();
  else
    EndOrClose(GetParent(), 1);
}

CancelButton::CancelButton(Window* pParent, WindowStyle nStyle)
    : PushButton(RSC_CANCELBUTTON, pParent, nStyle) {
  RecordInDialog(pParent, this, TRUE);
}
CancelButton::CancelButton(Window* pParent, const ResId& rResId)
    : PushButton(pParent, Typed(rResId, RSC_CANCELBUTTON), RES_KEEPOPEN) {
  CloseRes();
  RecordInDialog(pParent, this, TRUE);
}

void CancelButton::Click() {
  if (maClickHdl.IsSet())
    Button::Click();
  else
    EndOrClose(GetParent(), 0);
}

HelpButton::HelpButton(Window* pParent, WindowStyle nStyle)
    : PushButton(RSC_HELPBUTTON, pParent, nStyle) {}
HelpButton::HelpButton(Window* pParent, const ResId& rResId)
    : PushButton(pParent, Typed(rResId, RSC_HELPBUTTON), RES_KEEPOPEN) {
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
  RequestHelp(HelpEvent(Pointer::GetPosPixel(), HELPMODE_CONTEXT));
}

// ==== radio buttons and check boxes ====

RadioButton::RadioButton(Window* pParent, WindowStyle nStyle)
    : Button(RSC_RADIOBUTTON, pParent, nStyle) {}
RadioButton::RadioButton(Window* pParent, const ResId& rResId)
    : Button(pParent, Typed(rResId, RSC_RADIOBUTTON), RES_KEEPOPEN) {
  USHORT nChecked = 0;
  if (ImplResRefused()) return;
  if (!IsResOpen() || !ReadWord(nChecked)) {
    ImplResFailed();
    return;
  }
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
    : Button(pParent, Typed(rResId, RSC_CHECKBOX), RES_KEEPOPEN) {
  USHORT nChecked = 0;
  if (ImplResRefused()) return;
  if (!IsResOpen() || !ReadWord(nChecked)) {
    ImplResFailed();
    return;
  }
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
    : Button(pParent, Typed(rResId, RSC_TRISTATEBOX), RES_KEEPOPEN) {
  if (ImplResRefused()) return;
  ResMgr* pMgr = GetResManager();
  if (!IsResOpen() || pMgr->GetLocalAvail() < 4) {
    ImplResFailed();
    return;
  }
  const BYTE* p = static_cast<const BYTE*>(pMgr->GetPosition());
  BYTE nState = p[0], nOff = p[2];
  pMgr->Increment(4);
  if (nState) ChangeState((TriState)nState);
  if (nOff) EnableTriState(FALSE);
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
