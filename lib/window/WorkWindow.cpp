// WorkWindow: its platform frame by style, placement, the minimized and maximized states, the
// icon, and building from a resource record.
#include "window/FrameWinImpl.h"

#include <utility>

#include "resource/ResImpl.h"

using internal::ReadU16;

namespace {

constexpr USHORT kResIcon = 0x0001;
constexpr USHORT kStateMinimized = 1, kStateMaximized = 2;

}  // namespace

namespace internal {

// The frame creation flags of the style bits.
ULONG StyleFrameFlags(WindowStyle nStyle) {
  ULONG nFlags = 0;
  BOOL bSizeable = (nStyle & WINSTYLE_SIZEABLE) != 0;
  if (bSizeable) nFlags |= FCF_SIZEBORDER | FCF_SYSMENU;
  if (!bSizeable && (nStyle & (WINSTYLE_BORDER | WINSTYLE_MOVEABLE))) nFlags |= FCF_BORDER;
  if (nStyle & WINSTYLE_MOVEABLE) nFlags |= FCF_TITLEBAR | FCF_SYSMENU;
  if (nStyle & WINSTYLE_MINABLE) nFlags |= FCF_MINBUTTON | FCF_SYSMENU;
  if (nStyle & WINSTYLE_MAXABLE) nFlags |= FCF_MAXBUTTON | FCF_SYSMENU;
  if (nStyle & WINSTYLE_APP) nFlags |= FCF_TASKLIST;
  return nFlags;
}

}  // namespace internal

namespace {

// A ResId without type names a work window's record.
const ResId& WorkWinRes(const ResId& rResId) {
  return rResId.GetRT() == RSC_NOTYPE ? rResId.SetRT(RSC_WORKWIN) : rResId;
}

}  // namespace

namespace internal {

// The window type's maker: the frame and its inner window, placed and subclassed.
void CreateWorkWindow(Window& rWin, short, WindowStyle nStyle) {
  QXDATA* d = Data();
  ULONG& rState = WindowAccess::State(rWin);
  WindowAccess::Kind(rWin) = WINKIND_SYSWIN | WINKIND_WORKWIN;
  if (!d) return;
  BOOL bApp = (nStyle & WINSTYLE_APP) != 0;
  if (nStyle & WINSTYLE_SIZEABLE) rState |= WINSTATE_KEEPBITS;

  ULONG nFlags = FCF_SCREENALIGN | FCF_NOMOVEWITHOWNER | FCF_NOBYTEALIGN | StyleFrameFlags(nStyle);
  ULONG nInnerStyle = WS_CLIPSIBLINGS | ((nStyle & WINSTYLE_CLIPCHILDREN) ? WS_CLIPCHILDREN : 0);
  // Set before the frame is made: the inner window's WM_CREATE makes an MDI application's
  // client. The global data record names it the application window in ImplInitWorkWin.
  if (bApp) rState |= WINSTATE_APPFRAME;
  if (!CreateFrame(rWin, HWND_DESKTOP, d->mbSaveBits ? WS_SAVEBITS : 0, nFlags, nInnerStyle)) {
    rState &= ~WINSTATE_APPFRAME;
    return;
  }
  HWND hFrame = rWin.GethFrameWnd();
  if (Window* pParent = rWin.GetParent()) WinSetOwner(hFrame, pParent->GethWnd());

  if (bApp) {
    SWP aSwp{};
    WinQueryTaskSizePos(d->mhAB, 0, &aSwp);
    WinSetWindowPos(hFrame, HWND_TOP, aSwp.x, aSwp.y, aSwp.cx, aSwp.cy,
                    (aSwp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE)) | SWP_ZORDER |
                        SWP_MOVE | SWP_SIZE);
  } else {
    WinSetWindowPos(hFrame, 0, 10, 10, d->mnScreenWidth / 2, d->mnScreenHeight / 2,
                    SWP_MOVE | SWP_SIZE);
  }

  KeepFrameProc(WinSubclassWindow(hFrame, WorkWinFrameProc));
  SubclassSysMenu(hFrame);
  if (nStyle & (WINSTYLE_SIZEABLE | WINSTYLE_MOVEABLE))
    rState |= WINSTATE_ACTIVATEONSHOW;
  else
    rState &= ~WINSTATE_ACTIVATEONSHOW;
}

Window* MakeWorkWindowFromRes(Window* pParent, const ResId& rResId) {
  return new (std::nothrow) WorkWindow(pParent, rResId);
}

}  // namespace internal

WorkWindow::WorkWindow(Window* pParent, WindowStyle nStyle)
    : SysWin(WINDOW_WORKWINDOW, pParent, nStyle) {
  ImplInitWorkWin();
}

WorkWindow::WorkWindow(short nType, Window* pParent, WindowStyle nStyle)
    : SysWin(nType, pParent, nStyle) {
  ImplInitWorkWin();
}

// The application window of the global data record, with the application menu attached.
void WorkWindow::ImplInitWorkWin() {
  QXDATA* d = internal::Data();
  if (!d || !(mnState & WINSTATE_APPFRAME)) return;
  d->mpAppWin = this;
  if (d->mpAppMenu && internal::FrameHooks().mpAttachAppMenu)
    internal::FrameHooks().mpAttachAppMenu(this);
}

WorkWindow::WorkWindow(Window* pParent, const ResId& rResId)
    : WorkWindow(pParent, rResId, RES_KEEPOPEN, internal::ResErrorCount()) {
  // A refused record came back marked hidden.
  BOOL bShow = rResId.GetRT() == RSC_WORKWIN && !(rResId.GetStyle() & WINSTYLE_HIDE);
  CloseRes();
  if (bShow) Show();
}

WorkWindow::WorkWindow(Window* pParent, const ResId& rResId, ResKeep)
    : WorkWindow(pParent, rResId, RES_KEEPOPEN, internal::ResErrorCount()) {}

WorkWindow::WorkWindow(Window* pParent, const ResId& rResId, ResKeep, ULONG nErrorsBefore)
    : SysWin(pParent, WorkWinRes(rResId), RES_KEEPOPEN) {
  ImplInitWorkWin();
  BOOL bOk;
  if (!IsResOpen()) {
    // The window's part was refused, or it ended the record before the work window's fields.
    if (internal::ResErrorCount() == nErrorsBefore) internal::ResError();
    bOk = FALSE;
  } else {
    bOk = ImplReadRes();
  }
  if (!bOk) {
    CloseRes();
    rResId.SetStyle(rResId.GetStyle() | WINSTYLE_HIDE);
  }
}

// The mask, the initial state and the icon; FALSE (the resource error raised) when they do
// not fit the record.
BOOL WorkWindow::ImplReadRes() {
  ResMgr* pMgr = GetResManager();
  const BYTE* p = static_cast<const BYTE*>(pMgr->GetPosition());
  USHORT nAvail = pMgr->GetLocalAvail();
  if (nAvail < 4) {
    internal::ResError();
    return FALSE;
  }
  USHORT nMask = ReadU16(p), nState = ReadU16(p + 2);
  const BYTE* pIcon = nullptr;
  USHORT nRead = 4;
  if (nMask & kResIcon) {
    if (nAvail - nRead < 8) {
      internal::ResError();
      return FALSE;
    }
    pIcon = p + nRead;
    USHORT nGlobal = ReadU16(pIcon + 4), nLocal = ReadU16(pIcon + 6);
    if (ReadU16(pIcon + 2) != RSC_ICON || nLocal < 8 || nGlobal < nLocal ||
        nGlobal > nAvail - nRead) {
      internal::ResError();
      return FALSE;
    }
    nRead = USHORT(nRead + nGlobal);
  }
  // The state applies at once; the icon follows it.
  if (nState == kStateMinimized)
    Minimize();
  else if (nState == kStateMaximized)
    Maximize();
  if (pIcon) {
    ULONG nErrors = internal::ResErrorCount();
    Icon aIcon{ResId(const_cast<BYTE*>(pIcon))};
    if (internal::ResErrorCount() != nErrors) return FALSE;
    ChangeIcon(aIcon);
  }
  pMgr->Increment(nRead);
  return TRUE;
}

WorkWindow::~WorkWindow() {
  if (mhFrameWnd) WinSendMsg(mhFrameWnd, WM_SETICON, 0, 0);
}

void WorkWindow::ImplSetState(ULONG nFlag) {
  // The library's own change: the position and size still count as unset. An MDI window not
  // placed yet is placed when it is shown: nothing reports the change before.
  ULONG nBuilding = mnState & WINSTATE_BUILDING;
  if ((mnKind & WINKIND_MDIWIN) && !IsVisible() &&
      (mnState & (WINSTATE_POSUNSET | WINSTATE_SIZEUNSET)) ==
          (WINSTATE_POSUNSET | WINSTATE_SIZEUNSET))
    mnState |= WINSTATE_BUILDING;
  WinSetWindowPos(mhFrameWnd, 0, 0, 0, 0, 0, nFlag);
  mnState = (mnState & ~WINSTATE_BUILDING) | nBuilding;
}

void WorkWindow::Minimize() { ImplSetState(SWP_MINIMIZE); }
void WorkWindow::Maximize() { ImplSetState(SWP_MAXIMIZE); }
void WorkWindow::Restore() { ImplSetState(SWP_RESTORE); }

BOOL WorkWindow::IsMinimized() const {
  SWP aSwp{};
  return WinQueryWindowPos(mhFrameWnd, &aSwp) && (aSwp.fl & SWP_MINIMIZE);
}

BOOL WorkWindow::IsMaximized() const {
  SWP aSwp{};
  return WinQueryWindowPos(mhFrameWnd, &aSwp) && (aSwp.fl & SWP_MAXIMIZE);
}

Icon WorkWindow::ChangeIcon(const Icon& rIcon) {
  Icon aOld = maIcon;
  maIcon = rIcon;
  if (mhFrameWnd) WinSendMsg(mhFrameWnd, WM_SETICON, MPFROMLONG(maIcon.GethIcon()), 0);
  return aOld;
}

Size WorkWindow::ChangeMinOutputSizePixel(const Size& rSize) {
  return std::exchange(maMinOutSize, rSize);
}

Size WorkWindow::ChangeOptOutputSizePixel(const Size& rSize) {
  return std::exchange(maOptOutSize, rSize);
}
