// The frame windows' record of the subsystem table: the system windows list and the activation
// records at shutdown, the window procedure rows of system windows (activation, closing, the
// application frame's colour and metrics refresh, the activation check), the work window type,
// the application window entries, and the procedures on the platform's frames and system menus.
#include "window/FrameWinImpl.h"

#include "graphics/GraphicsImpl.h"

namespace {

// A message PM sends beside WM_SYSVALUECHANGED when the system values change.
constexpr ULONG kSysValueChanged2 = 0x008E;
// GpiQueryFontAction: public and private fonts.
constexpr ULONG kFontActionAll = 3;

using internal::RowAnswer;
using internal::ROW_CONSUMED;
using internal::ROW_PASS;
using internal::WndMsg;

BOOL IsAppMinimized() {
  HWND hFrame = internal::AppFrameWnd();
  SWP aSwp{};
  return hFrame && WinQueryWindowPos(hFrame, &aSwp) && (aSwp.fl & SWP_MINIMIZE);
}

void BecomeInactive(QXDATA& d) {
  d.mbAppActive = FALSE;
  if (internal::FrameHooks().mpAppInactive) internal::FrameHooks().mpAppInactive(TRUE);
  QXFloatRecords* f = d.mpFloatRecords;
  if (f && f->mhHeldBackFrame) {
    HWND hHeld = f->mhHeldBackFrame;
    f->mhHeldBackFrame = 0;
    if (WinIsWindow(d.mhAB, hHeld)) WinSendMsg(hHeld, WM_ACTIVATE, MPFROMSHORT(FALSE), 0);
  }
}

RowAnswer ActivateRow(WndMsg& m, MRESULT&) {
  Window& r = *m.mpWin;
  QXDATA* d = internal::Data();
  if (!d || (WindowAccess::State(r) & WINSTATE_BUILDING)) return ROW_PASS;
  BOOL bOn = SHORT1FROMMP(m.mp1) != 0;
  SysWin& rSys = static_cast<SysWin&>(r);
  auto pfnActivation = internal::FrameHooks().mpActivation;
  if (pfnActivation) pfnActivation(rSys, bOn, FALSE);
  SysWinAccess::Active(rSys) = bOn;
  if (bOn)
    rSys.Activate();
  else
    rSys.Deactivate();
  if (m.mbDead) return ROW_PASS;
  if (pfnActivation) pfnActivation(rSys, bOn, TRUE);
  QXFloatRecords* f = internal::FloatRecords();
  if (f && (m.mnKind & WINKIND_PLAINDIALOG)) f->mbDialogActive = bOn;
  if (WindowAccess::State(r) & WINSTATE_APPFRAME) {
    if (f) f->mbAppFrameActive = bOn;
    if (Container* pFloats = d->mpFloatWinList)
      for (ULONG i = 0; i < pFloats->Count(); ++i)
        if (Window* pFloat = static_cast<Window*>(pFloats->GetObject(i)))
          WinSendMsg(pFloat->GethFrameWnd(), QXM_FLOATACTIVATE, MPFROMSHORT(bOn), 0);
  }
  if (IsAppMinimized()) return ROW_PASS;
  if (bOn && !d->mbAppActive) {
    d->mbAppActive = TRUE;
    if (internal::FrameHooks().mpAppInactive) internal::FrameHooks().mpAppInactive(FALSE);
  } else if (!bOn && d->mbAppActive) {
    if (HWND hApp = internal::AppClientWnd()) WinPostMsg(hApp, QXM_ACTIVATECHECK, 0, 0);
  }
  return ROW_PASS;
}

// A cancel on a system window that is not a dialog: Close when it may be closed.
void Cancel(WndMsg& m) {
  SysWin& rSys = static_cast<SysWin&>(*m.mpWin);
  if (rSys.IsCloseable()) rSys.Close();
}

// PM's default would post WM_QUIT: a system window's close is its cancel instead.
RowAnswer CloseRow(WndMsg& m, MRESULT& rResult) {
  Cancel(m);
  rResult = 0;
  return ROW_CONSUMED;
}

RowAnswer CommandRow(WndMsg& m, MRESULT& rResult) {
  if (SHORT1FROMMP(m.mp1) != DID_CANCEL || SHORT1FROMMP(m.mp2) != CMDSRC_PUSHBUTTON ||
      (m.mnKind & WINKIND_DIALOG))
    return ROW_PASS;
  Cancel(m);
  rResult = 0;
  return ROW_CONSUMED;
}

BOOL IsAppFrame(const WndMsg& m) {
  return (WindowAccess::State(*m.mpWin) & WINSTATE_APPFRAME) != 0;
}

RowAnswer SysColorRow(WndMsg& m, MRESULT&) {
  if (IsAppFrame(m)) internal::RefreshColors();
  return ROW_PASS;
}

RowAnswer SysValueRow(WndMsg& m, MRESULT&) {
  QXDATA* d = internal::Data();
  if (!d || !IsAppFrame(m)) return ROW_PASS;
  internal::RefreshSystemMetrics();
  // A font added or removed: the font tables rebuild on their next use.
  if (GpiQueryFontAction(d->mhAB, kFontActionAll)) ++d->mnFontGeneration;
  if (d->mpApp) d->mpApp->SysChange(SYSCHANGE_SYSVALUE);
  return ROW_PASS;
}

RowAnswer ActivateCheckRow(WndMsg&, MRESULT&) {
  internal::CheckActivation(FALSE);
  return ROW_CONSUMED;
}

BOOL StartUp(QXDATA&) { return TRUE; }

// The containers and records only: the windows are the application's.
void ShutDown(QXDATA& r) {
  delete r.mpSysWinList;
  r.mpSysWinList = nullptr;
  delete r.mpFloatRecords;
  r.mpFloatRecords = nullptr;
}

const internal::WndProcRow kRows[] = {
    {WM_ACTIVATE, WM_ACTIVATE, WINKIND_SYSWIN, FALSE, ActivateRow},
    {WM_CLOSE, WM_CLOSE, WINKIND_SYSWIN, FALSE, CloseRow},
    {WM_COMMAND, WM_COMMAND, WINKIND_SYSWIN, FALSE, CommandRow},
    {WM_SYSCOLORCHANGE, WM_SYSCOLORCHANGE, WINKIND_SYSWIN, FALSE, SysColorRow},
    {WM_SYSVALUECHANGED, WM_SYSVALUECHANGED, WINKIND_SYSWIN, FALSE, SysValueRow},
    {kSysValueChanged2, kSysValueChanged2, WINKIND_SYSWIN, FALSE, SysValueRow},
    {QXM_ACTIVATECHECK, QXM_ACTIVATECHECK, WINKIND_SYSWIN, FALSE, ActivateCheckRow},
};

const internal::WindowTypeRow kTypes[] = {
    {RSC_WORKWIN, RSC_WORKWIN, WINKIND_SYSWIN | WINKIND_WORKWIN, FALSE, internal::CreateWorkWindow,
     internal::MakeWorkWindowFromRes},
};

HWND AppFrame(WorkWindow* p) { return p->GethFrameWnd(); }
HWND AppClient(WorkWindow* p) { return p->GethWnd(); }
BOOL AppClose(WorkWindow* p) { return p->Close(); }
void PollerCheck() { internal::CheckActivation(TRUE); }

const internal::AppWindowEntries kAppWindow = {AppFrame, AppClient, AppClose, PollerCheck};

// The procedure under a subclass, or the default one before any frame was made.
MRESULT CallSaved(PFNWP pfn, HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  return pfn ? pfn(hWnd, nMsg, mp1, mp2) : WinDefWindowProc(hWnd, nMsg, mp1, mp2);
}

}  // namespace

namespace internal {

QXFloatRecords* FloatRecords() {
  QXDATA* d = Data();
  if (!d) return nullptr;
  if (!d->mpFloatRecords) d->mpFloatRecords = new (std::nothrow) QXFloatRecords;
  return d->mpFloatRecords;
}

FrameWinHooks& FrameHooks() {
  static FrameWinHooks sHooks;
  return sHooks;
}

// Every platform frame and every menu share one class procedure: one slot each holds it.
void KeepFrameProc(PFNWP pfnPrev) {
  QXFloatRecords* f = FloatRecords();
  if (f && pfnPrev && pfnPrev != WorkWinFrameProc && pfnPrev != MDIFrameProc &&
      pfnPrev != FloatProc)
    f->mpfnFrameProc = pfnPrev;
}

BOOL CreateFrame(Window& rWin, HWND hParent, ULONG nFrameStyle, ULONG nFlags, ULONG nInnerStyle) {
  QXDATA* d = Data();
  if (!d) return FALSE;
  HWND hClient = 0;
  Window* pSaved = d->mpCreateWin;
  d->mpCreateWin = &rWin;
  HWND hFrame = WinCreateStdWindow(hParent, nFrameStyle, &nFlags, "QXWORK221WA", "",
                                   nInnerStyle, 0, 0, &hClient);
  d->mpCreateWin = pSaved;
  if (!hFrame || !hClient) {
    if (hFrame) WinDestroyWindow(hFrame);
    if (Application* pApp = GetpApp()) pApp->Exception(EXC_SYSOBJNOTCREATED);
    return FALSE;
  }
  WindowAccess::Wnd(rWin) = hClient;
  WindowAccess::FrameWnd(rWin) = hFrame;
  return TRUE;
}

void SubclassSysMenu(HWND hFrame) {
  QXDATA* d = Data();
  HWND hSysMenu = WinWindowFromID(hFrame, FID_SYSMENU);
  if (!d || !hSysMenu) return;
  PFNWP pfnMenu = WinSubclassWindow(hSysMenu, SysMenuProc);
  if (pfnMenu && pfnMenu != SysMenuProc) d->mpfnSysMenuProc = pfnMenu;
}

void CheckActivation(BOOL bFromPoller) {
  QXDATA* d = Data();
  if (!d) return;
  AutoTimer* pPoller = d->mpActivatePoller;
  if (!d->mbAppActive || IsAppMinimized()) {
    if (pPoller) pPoller->Stop();
    return;
  }
  HWND hActive = WinQueryActiveWindow(HWND_DESKTOP);
  if (hActive) {
    if (WinQueryWindowULong(hActive, QWL_HMQ) != d->mhMQ) BecomeInactive(*d);
    // One of ours is active, or the application is inactive now: nothing to watch.
    if (pPoller) pPoller->Stop();
  } else if (!bFromPoller && pPoller && !pPoller->IsActive()) {
    pPoller->Start();
  }
}

extern const Subsystem kFrameWinSubsystem = {
    .mpName = "framewin",
    .mpStartUp = StartUp,
    .mpShutDown = ShutDown,
    .maRows = kRows,
    .maTypes = kTypes,
    .mpAppWindow = &kAppWindow,
};

}  // namespace internal

MRESULT EXPENTRY WorkWinFrameProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  QXFloatRecords* f = internal::FloatRecords();
  PFNWP pfn = f ? f->mpfnFrameProc : nullptr;
  switch (nMsg) {
    case WM_ACTIVATE:
      // Active again: a deactivation held back for it is void.
      if (SHORT1FROMMP(mp1) && f && f->mhHeldBackFrame == hWnd) f->mhHeldBackFrame = 0;
      // The focus went to a floating window of the application: the application frame keeps
      // its title until the application itself becomes inactive.
      if (!SHORT1FROMMP(mp1) && f && f->mbFloatFocus && hWnd == internal::AppFrameWnd()) {
        f->mbFloatFocus = FALSE;
        f->mhHeldBackFrame = hWnd;
        return 0;
      }
      break;
    case WM_HITTEST:
      if (f && f->mhTransparentFrame == hWnd) return (MRESULT)HT_TRANSPARENT;
      break;
    case WM_NEXTMENU: {
      // In an MDI application the keyboard goes on from the application's system menu
      // backwards, or from its menu bar forwards, into the active MDI window's system menu.
      QXDATA* d = internal::Data();
      HWND hFrom = HWNDFROMMP(mp1);
      BOOL bBack = SHORT1FROMMP(mp2) != 0;
      if (d && d->mbMDIApp && d->mpActiveMDIWin && hWnd == internal::AppFrameWnd() &&
          ((bBack && hFrom == WinWindowFromID(hWnd, FID_SYSMENU)) ||
           (!bBack && hFrom == WinWindowFromID(hWnd, FID_MENU))))
        if (HWND hSys = WinWindowFromID(d->mpActiveMDIWin->GethFrameWnd(), FID_SYSMENU)) return MRFROMLONG(hSys);
      break;
    }
    case WM_SIZE: {
      MRESULT nResult = CallSaved(pfn, hWnd, nMsg, mp1, mp2);
      internal::RecomputeMinimizedFocus();
      return nResult;
    }
    case WM_SYSCOLORCHANGE:
    case WM_SYSVALUECHANGED:
    case kSysValueChanged2: {
      // The platform tells the frames; the library's handling is at the inner window.
      MRESULT nResult = CallSaved(pfn, hWnd, nMsg, mp1, mp2);
      if (HWND hClient = WinWindowFromID(hWnd, FID_CLIENT)) WinSendMsg(hClient, nMsg, mp1, mp2);
      return nResult;
    }
    default:
      break;
  }
  return CallSaved(pfn, hWnd, nMsg, mp1, mp2);
}

MRESULT EXPENTRY SysMenuProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  QXDATA* d = internal::Data();
  if (nMsg == WM_BUTTON2DOWN && internal::FrameHooks().mpDragDoc &&
      internal::FrameHooks().mpDragDoc(WinQueryWindow(hWnd, QW_PARENT)))
    return (MRESULT)1;
  return CallSaved(d ? d->mpfnSysMenuProc : nullptr, hWnd, nMsg, mp1, mp2);
}
