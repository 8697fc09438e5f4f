// SystemDialog: the base of the standard dialogs the platform runs — the control list of the
// application's controls, the executing dialog, the modal frame of Execute, and the messages
// FileDlgProc and FontDlgProc share.
#include <algorithm>
#include <new>
#include <vector>

#include "controls/ControlsImpl.h"
#include "dialogs/DialogsImpl.h"
#include "resource/ResImpl.h"

namespace {

// The style bit every system dialog carries.
constexpr WindowStyle kSysDialogStyle = 0x0020;
// Controls with ids from here on are the library's (the window id index starts here).
constexpr USHORT kFirstLibraryId = 500;
constexpr LONG kControlGap = 8;
constexpr LONG kControlMargin = 10;

// The system dialogs that exist.
std::vector<SystemDialog*>& LiveDialogs() {
  static std::vector<SystemDialog*> sLive;
  return sLive;
}

BOOL IsLive(const Window* p) {
  auto& v = LiveDialogs();
  return p && std::find(v.begin(), v.end(), p) != v.end();
}

void Append(SystemDialog& r, Window* pControl) {
  Container*& pList = SystemDialogAccess::ControlList(r);
  if (!pList) pList = new (std::nothrow) Container(1024, 8, 8);
  if (pList && pList->GetPos(pControl) == CONTAINER_ENTRY_NOTFOUND) pList->Insert(pControl);
}

void AddControl(Window* pControl) {
  Window* pParent = pControl ? pControl->GetParent() : nullptr;
  if (IsLive(pParent)) Append(static_cast<SystemDialog&>(*pParent), pControl);
}

void RemoveControl(Window* pControl) {
  for (SystemDialog* p : LiveDialogs())
    if (Container* pList = p->GetControlList()) pList->Remove(static_cast<void*>(pControl));
}

// The outer platform window of a control (its border frame when it has one).
HWND OuterOf(const Window& r) { return r.GethFrameWnd() ? r.GethFrameWnd() : r.GethWnd(); }

}  // namespace

namespace internal {

SystemDialog*& ExecSysDialog() {
  static SystemDialog* sExec = nullptr;
  return sExec;
}

void InstallSysDialogHooks(BOOL bOn) {
  DlgHooks().mpAddSysDialogControl = bOn ? AddControl : nullptr;
  DlgHooks().mpRemoveSysDialogControl = bOn ? RemoveControl : nullptr;
}

MRESULT StdDlgProc(HWND hDlg, ULONG nMsg, MPARAM mp1, MPARAM mp2, PFNWP pDefault, StdDlgHandler pOwn) {
  SystemDialog* pDlg = SysDialogFor(hDlg);
  MRESULT nResult = 0;
  if (!pDlg) return pDefault(hDlg, nMsg, mp1, mp2);
  if (SystemDialogAccess::StdDlgMsg(*pDlg, hDlg, nMsg, mp1, mp2, nResult)) return nResult;
  return pOwn ? pOwn(*pDlg, hDlg, nMsg, mp1, mp2) : pDefault(hDlg, nMsg, mp1, mp2);
}

SystemDialog* SysDialogFor(HWND hDlg) {
  for (SystemDialog* p = ExecSysDialog(); p; p = SystemDialogAccess::SavedExec(*p))
    if (DialogAccess::StdDlg(*p) == hDlg) return p;
  SystemDialog* pExec = ExecSysDialog();
  return pExec && !DialogAccess::StdDlg(*pExec) ? pExec : nullptr;
}

}  // namespace internal

SystemDialog::SystemDialog(short nType, Window* pParent, WindowStyle nStyle)
    : ModalDialog(nType, pParent, WindowStyle(nStyle | kSysDialogStyle)) {
  ImplInitSystemDialog();
}

SystemDialog::SystemDialog(Window* pParent, const ResId& rResId) : SystemDialog(pParent, rResId, RES_KEEPOPEN) {
  CloseRes();
}

SystemDialog::SystemDialog(Window* pParent, const ResId& rResId, ResKeep)
    : ModalDialog(pParent, internal::TypedRes(rResId, RSC_MODALDIALOG), RES_KEEPOPEN) {
  ImplInitSystemDialog();
}

void SystemDialog::ImplInitSystemDialog() {
  mpControlList = nullptr;
  mnAddedHeight = 0;
  mnPlaced = 0;
  WindowAccess::Kind(*this) |= WINKIND_SYSDIALOG;
  LiveDialogs().push_back(this);
  // The controls its record made while the window part was built, before this part existed.
  if (Container* pChildren = WindowAccess::ResChildren(*this))
    for (ULONG i = 0; i < pChildren->Count(); ++i) {
      Window* p = static_cast<Window*>(pChildren->GetObject(i));
      if (p && internal::IsSysDialogListed(WindowAccess::Kind(*p))) Append(*this, p);
    }
}

SystemDialog::~SystemDialog() {
  auto& live = LiveDialogs();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (internal::ExecSysDialog() == this) internal::ExecSysDialog() = mpSavedExec;
  delete mpControlList;
  mpControlList = nullptr;
}

HWND SystemDialog::ImplStdDlgOwner() const {
  HWND hOwner = mpParent ? (mpParent->GethFrameWnd() ? mpParent->GethFrameWnd() : mpParent->GethWnd()) : 0;
  return hOwner ? hOwner : HWND_DESKTOP;
}

void SystemDialog::ImplEnterStdDlg() {
  mpSavedExec = internal::ExecSysDialog();
  internal::ExecSysDialog() = this;
  internal::EnterModalMode(mpParent);
  DialogAccess::StdDlgRunning(*this) = TRUE;
  DialogAccess::StdDlgResult(*this) = internal::kNoStdDlgResult;
}

short SystemDialog::ImplLeaveStdDlg(short nAnswer) {
  short nEnded = DialogAccess::StdDlgResult(*this);
  DialogAccess::StdDlgRunning(*this) = FALSE;
  DialogAccess::StdDlg(*this) = 0;
  internal::LeaveModalMode();
  internal::ExecSysDialog() = mpSavedExec;
  mpSavedExec = nullptr;
  return nEnded != internal::kNoStdDlgResult ? nEnded : nAnswer;
}

BOOL SystemDialog::ImplGerman() {
  LanguageType eLang = LANGUAGE_SYSTEM;
  if (Application* pApp = GetpApp()) eLang = pApp->GetAppInternational().GetLanguage();
  if (eLang == LANGUAGE_SYSTEM) eLang = GetSystemLanguage();
  return eLang == 1031 || eLang == 2055 || eLang == 4103;
}

// The listed controls in a row along the platform dialog's bottom edge: the dialog grows by
// their height and its own controls move up.
void SystemDialog::ImplPlaceControls(HWND hDlg) {
  mnAddedHeight = 0;
  mnPlaced = 0;
  if (!mpControlList || !mpControlList->Count()) return;
  LONG nRowH = 0;
  for (ULONG i = 0; i < mpControlList->Count(); ++i) {
    Window* p = static_cast<Window*>(mpControlList->GetObject(i));
    SWP s;
    if (p && WinQueryWindowPos(OuterOf(*p), &s)) nRowH = std::max(nRowH, s.cy);
  }
  if (nRowH <= 0) return;
  mnAddedHeight = nRowH + kControlGap;
  // The dialog's own children up, the frame taller.
  LONG nBorderX = WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME);
  LONG nBorderY = WinQuerySysValue(HWND_DESKTOP, SV_CYDLGFRAME);
  std::vector<HWND> aOwn;
  for (HWND h = WinQueryWindow(hDlg, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT)) {
    USHORT nId = WinQueryWindowUShort(h, QWS_ID);
    if (nId < FID_SYSMENU || nId > FID_HORZSCROLL) aOwn.push_back(h);
  }
  SWP aDlg;
  WinQueryWindowPos(hDlg, &aDlg);
  WinSetWindowPos(hDlg, 0, aDlg.x, aDlg.y - mnAddedHeight, aDlg.cx, aDlg.cy + mnAddedHeight, SWP_MOVE | SWP_SIZE);
  for (HWND h : aOwn) {
    SWP s;
    WinQueryWindowPos(h, &s);
    WinSetWindowPos(h, 0, s.x, s.y + mnAddedHeight, 0, 0, SWP_MOVE);
  }
  LONG nX = nBorderX + kControlMargin;
  for (ULONG i = 0; i < mpControlList->Count(); ++i) {
    Window* p = static_cast<Window*>(mpControlList->GetObject(i));
    if (!p) continue;
    HWND hOuter = OuterOf(*p);
    SWP s;
    if (!hOuter || !WinQueryWindowPos(hOuter, &s)) continue;
    WinSetParent(hOuter, hDlg, FALSE);
    WinSetOwner(hOuter, hDlg);
    WinSetWindowPos(hOuter, HWND_BOTTOM, nX, nBorderY + kControlMargin / 2, 0, 0, SWP_MOVE | SWP_ZORDER);
    nX += s.cx + kControlGap;
    ++mnPlaced;
  }
}

// The listed controls back into the dialog's own frame, at the places they had.
void SystemDialog::ImplReturnControls() {
  if (!mnPlaced || !mpControlList) return;
  for (ULONG i = 0; i < mpControlList->Count(); ++i) {
    Window* p = static_cast<Window*>(mpControlList->GetObject(i));
    if (!p) continue;
    HWND hOuter = OuterOf(*p);
    if (!hOuter) continue;
    WinSetParent(hOuter, mhFrameWnd, FALSE);
    WinSetOwner(hOuter, mhFrameWnd);
    // Its own position again (library coordinates to the frame's).
    p->ChangePosPixel(p->GetPosPixel());
  }
  if (mhWnd) WinSetWindowPos(mhWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
  mnPlaced = 0;
  mnAddedHeight = 0;
}

BOOL SystemDialog::ImplStdDlgMsg(HWND hDlg, ULONG nMsg, MPARAM mp1, MPARAM mp2, MRESULT& rResult) {
  QXDATA* d = internal::Data();
  switch (nMsg) {
    case WM_INITDLG:
      DialogAccess::StdDlg(*this) = hDlg;
      ImplPlaceControls(hDlg);
      return FALSE;
    case WM_DESTROY:
      ImplReturnControls();
      return FALSE;
    case WM_COMMAND:
    case WM_CONTROL:
      if (SHORT1FROMMP(mp1) < kFirstLibraryId || !mhWnd) return FALSE;
      // The library's control handling, as if the dialog's own window had been told.
      rResult = WinSendMsg(mhWnd, nMsg, mp1, mp2);
      return TRUE;
    case WM_HELP: {
      POINTL aPtr{0, 0};
      WinQueryPointerPos(HWND_DESKTOP, &aPtr);
      LONG nScreen = d && d->mnScreenHeight ? d->mnScreenHeight : WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
      RequestHelp(HelpEvent(Point(short(aPtr.x), short(nScreen - aPtr.y - 1)), HELPMODE_F1));
      rResult = (MRESULT)1;
      return TRUE;
    }
    case WM_CONTROLPOINTER:
      if (d && d->mbWait) {
        rResult = (MRESULT)(uintptr_t)WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
        return TRUE;
      }
      if (d && d->mpAppWin && d->mpAppWin->GetPointer() != Pointer()) {
        rResult = (MRESULT)(uintptr_t)d->mpAppWin->GetPointer().GetHandle();
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}
