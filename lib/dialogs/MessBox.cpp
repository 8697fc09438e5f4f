// MessBox and the preset boxes: the platform style from the box's style bits, the resource
// record, and Execute through the platform's message box.
#include <qx/dialogs.h>

#include "resource/ResImpl.h"
#include "window/DialogImpl.h"
#include "window/HelpImpl.h"

using internal::ReadU16;

namespace {

// The box's kind: a bit no window procedure or dialog path looks at, so that nothing treats
// the box as a frame.
constexpr ULONG kKindMessBox = 0x00000008UL;
// The window id the platform hands to the help hook as the topic.
constexpr ULONG kBoxId = 0x7070;
// Two style words, the help id (high, low), the system modal flag, then 10 bytes.
constexpr USHORT kFixedFields = 20;
constexpr USHORT kHeaderSize = 8;

// The buttons and the default button: the first button bit that is set decides.
ULONG ButtonStyle(USHORT n) {
  if (n & MSGBOX_OK) return MB_OK;
  if (n & MSGBOX_OKCANCEL)
    return MB_OKCANCEL | ((n & MSGBOX_DEFCANCEL) && !(n & MSGBOX_DEFOK) ? MB_DEFBUTTON2 : 0);
  if (n & MSGBOX_YESNO) return MB_YESNO | ((n & MSGBOX_DEFNO) && !(n & MSGBOX_DEFYES) ? MB_DEFBUTTON2 : 0);
  if (n & MSGBOX_YESNOCANCEL) {
    ULONG nDef = (n & MSGBOX_DEFYES)      ? MB_DEFBUTTON1
                 : (n & MSGBOX_DEFNO)     ? MB_DEFBUTTON2
                 : (n & MSGBOX_DEFCANCEL) ? MB_DEFBUTTON3
                                          : MB_DEFBUTTON1;
    return MB_YESNOCANCEL | nDef;
  }
  if (n & MSGBOX_RETRYCANCEL)
    return MB_RETRYCANCEL | ((n & MSGBOX_DEFCANCEL) && !(n & MSGBOX_DEFRETRY) ? MB_DEFBUTTON2 : 0);
  return MB_OK;  // no button bit at all: a box that can still be answered
}

short Answer(ULONG nId) {
  switch (nId) {
    case MBID_OK: return MSGRET_OK;
    case MBID_YES: return MSGRET_YES;
    case MBID_NO: return MSGRET_NO;
    case MBID_RETRY: return MSGRET_RETRY;
    default: return MSGRET_CANCEL;
  }
}

}  // namespace

MessBox::MessBox(Window* pParent, USHORT nStyle, const String& rTitle, const String& rMessage)
    : ModalDialog(RSC_NOTYPE, pParent, 0), maTitle(rTitle), maMessText(rMessage) {
  mnKind = kKindMessBox;
  ImplInitStyle(nStyle);
}

MessBox::MessBox(Window* pParent, const ResId& rResId) : ModalDialog(RSC_NOTYPE, pParent, 0) {
  mnKind = kKindMessBox;
  if (rResId.GetRT() == RSC_NOTYPE) rResId.SetRT(RSC_MESSBOX);
  ULONG nErrors = internal::ResErrorCount();
  ResMgr* pMgr = GetResManager();
  short nDepth = pMgr ? pMgr->GetDepth() : 0;
  BOOL bOk = pMgr && pMgr->GetResource(short(rResId.GetRT()), rResId.GetId(), rResId.GetpResource(), this);
  // A record refused after it was opened leaves no context behind.
  if (pMgr && pMgr->GetDepth() > nDepth) {
    if (bOk)
      pMgr->Increment(kHeaderSize);
    else
      pMgr->PopContext(this);
  }
  USHORT nStyle = 0;
  if (!bOk || !IsResOpen()) {
    if (internal::ResErrorCount() == nErrors) internal::ResError();
    mbResOk = FALSE;
  } else {
    mbResOk = ImplReadRes(nStyle);
  }
  CloseRes();
  ImplInitStyle(nStyle);
}

MessBox::~MessBox() = default;

BOOL MessBox::ImplReadRes(USHORT& rStyle) {
  ResMgr* pMgr = GetResManager();
  const BYTE* p = static_cast<const BYTE*>(pMgr->GetPosition());
  USHORT nAvail = pMgr->GetLocalAvail();
  if (nAvail < kFixedFields) {
    internal::ResError();
    return FALSE;
  }
  rStyle = USHORT(ReadU16(p) | ReadU16(p + 2));
  ULONG nHelpId = ULONG(ReadU16(p + 4)) << 16 | ReadU16(p + 6);
  if (ReadU16(p + 8)) rStyle |= MSGBOX_SYSMODAL;
  // The title, the message and the help text, each ending inside the record.
  const char* apText[3];
  USHORT nPos = kFixedFields;
  for (const char*& rpText : apText) {
    if (pMgr->GetStringLen(nPos) < 0) {
      internal::ResError();
      return FALSE;
    }
    rpText = reinterpret_cast<const char*>(p + nPos);
    nPos = USHORT(nPos + ResMgr::GetStringSize(rpText));
  }
  maTitle = String(apText[0]);
  maMessText = String(apText[1]);
  ChangeHelpId(nHelpId);
  SetHelpText(String(apText[2]));
  pMgr->Increment(nPos < nAvail ? nPos : nAvail);
  return TRUE;
}

void MessBox::ImplInitStyle(USHORT nStyle) {
  QXDATA* d = internal::Data();
  mnPMStyle = ButtonStyle(nStyle) | MB_MOVEABLE;
  if ((nStyle & MSGBOX_SYSMODAL) || (d && d->mbInExitQuery)) mnPMStyle |= MB_SYSTEMMODAL;
}

void MessBox::ImplPreset(ULONG nIcon) {
  QXDATA* d = internal::Data();
  if (d && d->mpAppWin) maTitle = d->mpAppWin->GetText();
  mnPMStyle |= nIcon;
}

void MessBox::SetButtonText(USHORT, const String&) {}

short MessBox::Execute() {
  if (!mbResOk) return MSGRET_CANCEL;
  QXDATA* d = internal::Data();
  if (d) d->mpExecMsgBox = this;
  // The help hook reaches the box as a window.
  internal::gpMsgBoxWindow = [](MessBox* p) -> Window* { return p; };
  // The nearest system window above the box owns it.
  Window* pSys = mpParent;
  while (pSys && !(WindowAccess::Kind(*pSys) & WINKIND_SYSWIN)) pSys = pSys->GetParent();
  WorkWindow* pApp = d ? d->mpAppWin : nullptr;
  BOOL bAppDisabled = FALSE;
  if (pSys && pApp && !(WindowAccess::Kind(*pSys) & WINKIND_MDIWIN) && pSys != pApp && pApp->IsEnabled()) {
    pApp->Disable();
    bAppDisabled = TRUE;
  }
  HWND hOwner = pSys ? pSys->GethFrameWnd() : pApp ? pApp->GethFrameWnd() : HWND_DESKTOP;
  internal::EnterModalMode(mpParent);
  ULONG nStyle = mnPMStyle | (GetHelpId() ? MB_HELP : 0);
  ULONG nAnswer = WinMessageBox(HWND_DESKTOP, hOwner, maMessText.GetStr(), maTitle.GetStr(), kBoxId, nStyle);
  if (d) d->mpExecMsgBox = nullptr;
  if (bAppDisabled && d && d->mpAppWin == pApp) pApp->Enable();
  internal::LeaveModalMode();
  return Answer(nAnswer);
}

InfoBox::InfoBox(Window* pParent, const String& rMessage)
    : MessBox(pParent, MSGBOX_OK | MSGBOX_DEFOK, String(), rMessage) {
  ImplPreset(MB_INFORMATION);
}

InfoBox::InfoBox(Window* pParent, const ResId& rResId) : MessBox(pParent, internal::TypedRes(rResId, RSC_INFOBOX)) {
  ImplPreset(MB_INFORMATION);
}

WarningBox::WarningBox(Window* pParent, USHORT nStyle, const String& rMessage)
    : MessBox(pParent, nStyle, String(), rMessage) {
  ImplPreset(MB_WARNING);
}

WarningBox::WarningBox(Window* pParent, const ResId& rResId) : MessBox(pParent, internal::TypedRes(rResId, RSC_WARNINGBOX)) {
  ImplPreset(MB_WARNING);
}

ErrorBox::ErrorBox(Window* pParent, USHORT nStyle, const String& rMessage)
    : MessBox(pParent, nStyle, String(), rMessage) {
  ImplPreset(MB_ERROR);
}

ErrorBox::ErrorBox(Window* pParent, const ResId& rResId) : MessBox(pParent, internal::TypedRes(rResId, RSC_ERRORBOX)) {
  ImplPreset(MB_ERROR);
}

QueryBox::QueryBox(Window* pParent, USHORT nStyle, const String& rMessage)
    : MessBox(pParent, nStyle, String(), rMessage) {
  ImplPreset(MB_QUERY);
}

QueryBox::QueryBox(Window* pParent, const ResId& rResId) : MessBox(pParent, internal::TypedRes(rResId, RSC_QUERYBOX)) {
  ImplPreset(MB_QUERY);
}
