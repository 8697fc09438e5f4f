// Dialog, ModelessDialog and ModalDialog: the dialog frame from its template, placement,
// showing, the modal mode, Execute and EndDialog.
#include "window/DialogImpl.h"

#include "resource/ResImpl.h"

namespace {

void ReportNotCreated() {
  if (Application* pApp = GetpApp()) pApp->Exception(EXC_SYSOBJNOTCREATED);
}

void Put16(BYTE* p, ULONG n) {
  p[0] = BYTE(n);
  p[1] = BYTE(n >> 8);
}

void Put32(BYTE* p, ULONG n) {
  Put16(p, n & 0xFFFF);
  Put16(p + 2, n >> 16);
}

LONG ScreenWidth() {
  QXDATA* d = internal::Data();
  return d && d->mnScreenWidth ? d->mnScreenWidth : WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
}

LONG ScreenHeight() {
  QXDATA* d = internal::Data();
  return d && d->mnScreenHeight ? d->mnScreenHeight : WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
}

constexpr LONG kEdgeGap = 5;

}  // namespace

namespace internal {

const ResId& TypedRes(const ResId& rResId, USHORT nType) {
  return rResId.GetRT() == RSC_NOTYPE ? rResId.SetRT(nType) : rResId;
}

DialogHooks& DlgHooks() {
  static DialogHooks sHooks;
  return sHooks;
}

void BuildDialogTemplate(WindowStyle nStyle, BYTE a[DLG_TEMPLATE_SIZE]) {
  for (int i = 0; i < DLG_TEMPLATE_SIZE; ++i) a[i] = 0;
  BOOL bSysModal = (nStyle & WINSTYLE_SYSMODAL) != 0;
  Put16(a + 0, DLG_TEMPLATE_SIZE);
  Put16(a + 4, 850);
  Put16(a + 6, 14);
  Put16(a + 8, 1);
  Put16(a + 10, 0xFFFF);
  Put16(a + 20, 1);   // WC_FRAME by number
  Put16(a + 24, 44);  // the empty text
  Put32(a + 26, FS_NOBYTEALIGN | FS_DLGBORDER | FS_SCREENALIGN | (bSysModal ? FS_SYSMODAL : 0));
  Put16(a + 42, 45);
  ULONG nFlags = FCF_DLGBORDER | FCF_NOBYTEALIGN | FCF_NOMOVEWITHOWNER | FCF_SCREENALIGN;
  if (nStyle & WINSTYLE_MOVEABLE) nFlags |= FCF_TITLEBAR | FCF_SYSMENU;
  if (bSysModal) nFlags |= FCF_SYSMODAL;
  Put32(a + 45, nFlags);
}

HWND DialogOwner(const Window* pParent) {
  if (!pParent) return HWND_DESKTOP;
  if (WindowAccess::Kind(*const_cast<Window*>(pParent)) & WINKIND_FLOATWIN) {
    HWND hApp = AppClientWnd();
    return hApp ? hApp : HWND_DESKTOP;
  }
  return pParent->GethWnd();
}

void EnterModalMode(const Window* pParent) {
  QXDATA* d = Data();
  if (!d) return;
  if (d->mnModalCount++ != 0 || !d->mpSysWinList) return;
  for (ULONG i = 0; i < d->mpSysWinList->Count(); ++i) {
    Window* p = static_cast<Window*>(d->mpSysWinList->GetObject(i));
    if (!p || p == pParent || !p->IsEnabled()) continue;
    p->Disable();
    WindowAccess::State(*p) |= WINSTATE_MODALDISABLED;
  }
}

void LeaveModalMode() {
  QXDATA* d = Data();
  if (!d || !d->mnModalCount) return;
  if (--d->mnModalCount != 0 || !d->mpSysWinList) return;
  for (ULONG i = 0; i < d->mpSysWinList->Count(); ++i) {
    Window* p = static_cast<Window*>(d->mpSysWinList->GetObject(i));
    if (p && (WindowAccess::State(*p) & WINSTATE_MODALDISABLED)) p->Enable();
  }
}

void PlaceDialog(Window& r) {
  if (!(WindowAccess::State(r) & WINSTATE_POSUNSET)) return;
  QXDATA* d = Data();
  LONG nScreenW = ScreenWidth(), nScreenH = ScreenHeight();
  LONG nRefX = 0, nRefY = 0, nRefW = nScreenW, nRefH = nScreenH;
  WorkWindow* pApp = d ? d->mpAppWin : nullptr;
  if (pApp && pApp->IsVisible()) {
    Point aPos = pApp->GetPosPixel();
    Size aSize = pApp->GetSizePixel();
    nRefX = aPos.X(), nRefY = aPos.Y(), nRefW = aSize.Width(), nRefH = aSize.Height();
  }
  Size aSize = r.GetSizePixel();
  LONG nX = (nRefW - aSize.Width()) / 2 + nRefX;
  LONG nY = (nRefH - aSize.Height()) / 2 + nRefY;
  if (nX + aSize.Width() > nScreenW) nX = nScreenW - aSize.Width() - kEdgeGap;
  if (nY + aSize.Height() > nScreenH) nY = nScreenH - aSize.Height() - kEdgeGap;
  if (nX < 0) nX = kEdgeGap;
  if (nY < 0) nY = kEdgeGap;
  r.ChangePosPixel(Point(short(nX), short(nY)));
}

void FocusFirstTabItem(Window& r) {
  if (HWND hItem = WinEnumDlgItem(r.GethFrameWnd(), 0, EDI_FIRSTTABITEM)) WinSetFocus(HWND_DESKTOP, hItem);
}

void EnableDialogClose(Window& r) {
  Dialog& rDlg = static_cast<Dialog&>(r);
  if (rDlg.IsCloseable() || (!DialogAccess::OKButton(rDlg) && !DialogAccess::CancelButton(rDlg))) return;
  if (HWND hSysMenu = WinWindowFromID(r.GethFrameWnd(), FID_SYSMENU))
    WinSendMsg(hSysMenu, MM_SETITEMATTR, MPFROM2SHORT(SC_CLOSE, TRUE), MPFROM2SHORT(MIA_DISABLED, 0));
}

// The window type's maker: the kind by type, the frame from the template, the inner window
// made by DlgProc while the frame is created.
void CreateDialogFrame(Window& rWin, short nType, WindowStyle nStyle) {
  ULONG nKind;
  switch (nType) {
    case RSC_DIALOG:
    case RSC_MODELESSDIALOG: nKind = WINKIND_PLAINDIALOG | WINKIND_DIALOG | WINKIND_SYSWIN; break;
    case RSC_MODALDIALOG: nKind = WINKIND_MODALDIALOG | WINKIND_DIALOG | WINKIND_SYSWIN; break;
    case RSC_FILEDIALOG:
    case RSC_FONTDIALOG: nKind = WINKIND_SYSDIALOG | WINKIND_DIALOG | WINKIND_SYSWIN; break;
    default: nKind = WINKIND_SYSDIALOG | WINKIND_MODALDIALOG | WINKIND_DIALOG | WINKIND_SYSWIN; break;
  }
  WindowAccess::Kind(rWin) = nKind;
  if (nType == RSC_FILEDIALOG || nType == RSC_FONTDIALOG) WindowAccess::PrevChildType(rWin) = RSC_PUSHBUTTON;
  QXDATA* d = Data();
  if (!d) return;
  BYTE aTemplate[DLG_TEMPLATE_SIZE];
  BuildDialogTemplate(nStyle, aTemplate);
  Window* pSaved = d->mpCreateWin;
  d->mpCreateWin = &rWin;
  HWND hDlg = WinCreateDlg(HWND_DESKTOP, DialogOwner(rWin.GetParent()), DlgProc, aTemplate, nullptr);
  d->mpCreateWin = pSaved;
  if (!hDlg || !rWin.GethWnd()) {
    if (hDlg) WinDestroyWindow(hDlg);
    WindowAccess::Wnd(rWin) = 0;
    ReportNotCreated();
    return;
  }
  WindowAccess::FrameWnd(rWin) = hDlg;
  WindowAccess::State(rWin) |= WINSTATE_ACTIVATEONSHOW;
  if (HWND hSysMenu = WinWindowFromID(hDlg, FID_SYSMENU)) {
    PFNWP pfnMenu = WinSubclassWindow(hSysMenu, SysMenuProc);
    if (pfnMenu && pfnMenu != SysMenuProc) d->mpfnSysMenuProc = pfnMenu;
  }
}

}  // namespace internal

// ---- Dialog ----

Dialog::Dialog(Window* pParent, WindowStyle nStyle) : SysWin(WINDOW_DIALOG, pParent, nStyle) {
  ImplInitDialog();
}

Dialog::Dialog(short nType, Window* pParent, WindowStyle nStyle) : SysWin(nType, pParent, nStyle) {
  ImplInitDialog();
}

Dialog::Dialog(Window* pParent, const ResId& rResId) : Dialog(pParent, rResId, RES_KEEPOPEN) {
  CloseRes();
}

Dialog::Dialog(Window* pParent, const ResId& rResId, ResKeep)
    : SysWin(pParent, internal::TypedRes(rResId, RSC_DIALOG), RES_KEEPOPEN) {
  ImplInitDialog();
  if (auto pAdopt = internal::DlgHooks().mpAdoptButtons) pAdopt(*this);
}

void Dialog::ImplInitDialog() { SysWinAccess::Active(*this) = TRUE; }

Dialog::~Dialog() = default;

// ---- ModelessDialog ----

ModelessDialog::ModelessDialog(Window* pParent, WindowStyle nStyle)
    : Dialog(WINDOW_MODELESSDIALOG, pParent, nStyle) {
  if (QXFloatRecords* f = internal::FloatRecords()) f->mbDialogActive = TRUE;
}

ModelessDialog::ModelessDialog(Window* pParent, const ResId& rResId)
    : Dialog(pParent, internal::TypedRes(rResId, RSC_MODELESSDIALOG), RES_KEEPOPEN) {
  if (QXFloatRecords* f = internal::FloatRecords()) f->mbDialogActive = TRUE;
  BOOL bShow = !(rResId.GetStyle() & WINSTYLE_HIDE);
  CloseRes();
  if (bShow && mhFrameWnd) Show();
}

// ---- ModalDialog ----

ModalDialog::ModalDialog(Window* pParent, WindowStyle nStyle) : Dialog(WINDOW_MODALDIALOG, pParent, nStyle) {}

ModalDialog::ModalDialog(short nType, Window* pParent, WindowStyle nStyle) : Dialog(nType, pParent, nStyle) {}

ModalDialog::ModalDialog(Window* pParent, const ResId& rResId) : ModalDialog(pParent, rResId, RES_KEEPOPEN) {
  CloseRes();
}

ModalDialog::ModalDialog(Window* pParent, const ResId& rResId, ResKeep)
    : Dialog(pParent, internal::TypedRes(rResId, RSC_MODALDIALOG), RES_KEEPOPEN) {}

ModalDialog::~ModalDialog() = default;

short ModalDialog::Execute() {
  // A dialog without frame answers what the platform answers for no window.
  if (!mhFrameWnd) return short(WinProcessDlg(0));
  mbInExecute = TRUE;
  internal::EnterModalMode(mpParent);
  internal::PlaceDialog(*this);
  mnState |= WINSTATE_VISIBLE;
  HWND hDlg = mhFrameWnd;
  USHORT nFlags = WinQueryWindowUShort(hDlg, QWS_FLAGS);
  USHORT nResult = WinQueryWindowUShort(hDlg, QWS_RESULT);
  internal::FocusFirstTabItem(*this);
  if (HWND hTitle = WinWindowFromID(hDlg, FID_TITLEBAR)) WinSendMsg(hTitle, TBM_SETHILITE, MPFROMSHORT(TRUE), 0);
  internal::EnableDialogClose(*this);
  ULONG nAnswer = WinProcessDlg(hDlg);
  // Written back, so that the same object can be executed again.
  if (WinIsWindow(0, hDlg)) {
    WinSetWindowUShort(hDlg, QWS_FLAGS, nFlags);
    WinSetWindowUShort(hDlg, QWS_RESULT, nResult);
  }
  internal::LeaveModalMode();
  mbInExecute = FALSE;
  mnState &= ~WINSTATE_VISIBLE;
  return short(nAnswer);
}

void ModalDialog::EndDialog(short nResult) {
  if (mbStdDlgRunning) {
    // A platform standard dialog runs: it ends with a cancel and the result is kept here.
    mnStdDlgResult = nResult;
    WinSendMsg(mhStdDlg ? mhStdDlg : mhWnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    return;
  }
  if (mbInExecute) {
    // The disabled windows come back before the platform activates the next window; the
    // leave of Execute balances the count again.
    internal::LeaveModalMode();
    if (QXDATA* d = internal::Data()) ++d->mnModalCount;
  }
  if (mhFrameWnd) WinDismissDlg(mhFrameWnd, USHORT(nResult));
}

BOOL ModalDialog::Close() {
  EndDialog(0);
  return TRUE;
}
