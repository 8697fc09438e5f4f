// The MDI client of an MDI application: made by the application window's inner window, its
// window procedure (size and cascade steps, the workspace colour), and its layout in the
// room that the application window's other children (tool bars, status bars) leave.
#include <vector>

#include "window/FrameWinImpl.h"

namespace {

void ReportNotCreated() {
  if (Application* pApp = GetpApp()) pApp->Exception(EXC_SYSOBJNOTCREATED);
}

BOOL IsAppMinimized() {
  SWP aSwp{};
  HWND hFrame = internal::AppFrameWnd();
  return hFrame && WinQueryWindowPos(hFrame, &aSwp) && (aSwp.fl & SWP_MINIMIZE);
}

// The part of the free area that one child leaves: the cut that keeps the most room, the
// earlier one on equal areas; nothing when no cut helps or the child lies outside.
void CutFreeArea(RECTL& rFree, const RECTL& rChild) {
  long long nW = rFree.xRight - rFree.xLeft, nH = rFree.yTop - rFree.yBottom;
  const long long aArea[4] = {
      (long long)(rFree.xRight - rChild.xRight) * nH,  // right of the child
      (long long)(rChild.xLeft - rFree.xLeft) * nH,    // left of it
      nW * (rFree.yTop - rChild.yTop),                 // below it (PM: above its top edge)
      nW * (rChild.yBottom - rFree.yBottom),           // above it (PM: under its bottom)
  };
  int nBest = 0;
  for (int i = 1; i < 4; ++i)
    if (aArea[i] > aArea[nBest]) nBest = i;
  if (aArea[nBest] <= 0 || aArea[nBest] >= nW * nH) return;
  switch (nBest) {
    case 0: rFree.xLeft = rChild.xRight; break;
    case 1: rFree.xRight = rChild.xLeft; break;
    case 2: rFree.yBottom = rChild.yTop; break;
    default: rFree.yTop = rChild.yBottom; break;
  }
}

void FillWorkspace(HWND hWnd) {
  RECTL aRect{0, 0, 0, 0};
  HPS hPS = WinBeginPaint(hWnd, 0, &aRect);
  if (!hPS) return;
  WinFillRect(hPS, &aRect, SYSCLR_APPWORKSPACE);
  WinEndPaint(hPS);
}

}  // namespace

namespace internal {

// 1 for a height of 0 (and for a title height of 0, where the division has no meaning).
USHORT CascadeSteps(LONG nHeight, LONG nTitleHeight) {
  if (nHeight <= 0 || nTitleHeight <= 0) return 1;
  LONG n = (nHeight / 2) / nTitleHeight;
  if (n < 5) return 2 * nTitleHeight < nHeight ? 2 : 1;
  return (USHORT)(n - 3 > 0xFFFF ? 0xFFFF : n - 3);
}

void MDICreated(Window& rWin, HWND hWnd) {
  QXDATA* d = Data();
  // Only the application window's inner window: its frame is no library window.
  if (!d || !d->mbMDIApp || !(WindowAccess::State(rWin) & WINSTATE_APPFRAME) ||
      (WindowAccess::Kind(rWin) & WINKIND_MDIWIN))
    return;
  HWND hClient = WinCreateWindow(hWnd, "QXMDI221WA", "", WS_VISIBLE, 0, 0, 0, 0, hWnd,
                                 HWND_BOTTOM, 1, nullptr, nullptr);
  if (!hClient) {
    ReportNotCreated();
    return;
  }
  d->mhMDIClient = hClient;
}

void MDISized(Window* pWin, BOOL bAfter) {
  QXFloatRecords* f = FloatRecords();
  QXDATA* d = Data();
  if (!f || !d) return;
  if (!bAfter) {
    f->mbSizeInProgress = TRUE;
    return;
  }
  f->mbSizeInProgress = FALSE;
  if (!pWin) return;
  ULONG nKind = WindowAccess::Kind(*pWin);
  if (nKind & WINKIND_MDIWIN) {
    // Noted for the MDI window menu, which restores a minimized window to its old state.
    SWP aSwp{};
    ULONG& rState = WindowAccess::State(*pWin);
    if (WinQueryWindowPos(pWin->GethFrameWnd(), &aSwp)) {
      if (aSwp.fl & SWP_MAXIMIZE)
        rState |= WINSTATE_WASMAXIMIZED;
      else if (!(aSwp.fl & SWP_MINIMIZE))
        rState &= ~WINSTATE_WASMAXIMIZED;
    }
  }
  if (d->mbMDIApp && (WindowAccess::State(*pWin) & WINSTATE_APPFRAME)) {
    LayoutMDIClient();
    pWin->Resize();
  }
}

BOOL ShapesMDIClient(Window& rWin) {
  QXDATA* d = Data();
  if (!d || !d->mbMDIApp || (WindowAccess::Kind(rWin) & WINKIND_SYSWIN)) return FALSE;
  Window* pParent = rWin.GetParent();
  return pParent && pParent->GethWnd() && pParent->GethWnd() == AppClientWnd();
}

void MDIChildChanged(Window& rWin) {
  if (ShapesMDIClient(rWin)) LayoutMDIClient();
}

void LayoutMDIClient() {
  QXDATA* d = Data();
  QXFloatRecords* f = FloatRecords();
  HWND hApp = AppClientWnd();
  if (!d || !f || !d->mhMDIClient || !hApp || f->mbSizeInProgress || IsAppMinimized()) return;
  // The cursor would flicker over the moving windows.
  BOOL bCursor = d->mbCursorVisible && d->mpFocusWin && d->mpFocusWin->GetCursor();
  if (bCursor) WinShowCursor(d->mpFocusWin->GethWnd(), FALSE);

  RECTL aFree{0, 0, 0, 0};
  WinQueryWindowRect(hApp, &aFree);
  HENUM hEnum = WinBeginEnumWindows(hApp);
  while (HWND hChild = WinGetNextWindow(hEnum)) {
    if (hChild == d->mhMDIClient || !WinIsWindowVisible(hChild)) continue;
    SWP aSwp{};
    if (!WinQueryWindowPos(hChild, &aSwp)) continue;
    CutFreeArea(aFree, RECTL{aSwp.x, aSwp.y, aSwp.x + aSwp.cx, aSwp.y + aSwp.cy});
  }
  WinEndEnumWindows(hEnum);

  SWP aClient{};
  WinQueryWindowPos(d->mhMDIClient, &aClient);
  LONG nW = aFree.xRight - aFree.xLeft, nH = aFree.yTop - aFree.yBottom;
  BOOL bSized = nW != aClient.cx || nH != aClient.cy;
  std::vector<Window*> aMaximized;
  if (bSized && d->mpMDIWinList) {
    for (ULONG i = 0; i < d->mpMDIWinList->Count(); ++i) {
      Window* pWin = static_cast<Window*>(d->mpMDIWinList->GetObject(i));
      SWP aSwp{};
      if (!pWin || !WinQueryWindowPos(pWin->GethFrameWnd(), &aSwp) ||
          !(aSwp.fl & SWP_MAXIMIZE))
        continue;
      ULONG& rState = WindowAccess::State(*pWin);
      ULONG nBuilding = rState & WINSTATE_BUILDING;
      rState |= WINSTATE_BUILDING;
      WinSetWindowPos(pWin->GethFrameWnd(), 0, 0, 0, 0, 0, SWP_RESTORE);
      rState = (rState & ~WINSTATE_BUILDING) | nBuilding;
      aMaximized.push_back(pWin);
    }
  }
  f->mbMDIClientSizing = TRUE;
  WinSetWindowPos(d->mhMDIClient, 0, aFree.xLeft, aFree.yBottom, nW, nH,
                  SWP_MOVE | (bSized ? SWP_SIZE : 0));
  f->mbMDIClientSizing = FALSE;
  for (Window* pWin : aMaximized)
    WinSetWindowPos(pWin->GethFrameWnd(), 0, 0, 0, 0, 0, SWP_MAXIMIZE);
  if (bCursor && d->mpFocusWin) WinShowCursor(d->mpFocusWin->GethWnd(), TRUE);
}

}  // namespace internal

// The MDI client: the frame windows' messages, on the application workspace colour.
MRESULT EXPENTRY MDIProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  QXDATA* d = internal::Data();
  MRESULT nPrologue = 0;
  if (internal::RunPrologue(hWnd, nMsg, mp1, mp2, nPrologue)) return nPrologue;
  switch (nMsg) {
    case WM_SIZE:
      if (d) {
        d->mnMDIClientWidth = (short)SHORT1FROMMP(mp2);
        d->mnMDIClientHeight = (short)SHORT2FROMMP(mp2);
        d->mnCascadeSteps = internal::CascadeSteps(d->mnMDIClientHeight, d->mnTitleHeight);
      }
      break;
    case WM_PAINT: FillWorkspace(hWnd); return 0;
    case WM_ERASEBACKGROUND:
      if (mp1 && mp2)
        WinFillRect((HPS)LONGFROMMP(mp1), static_cast<RECTL*>(PVOIDFROMMP(mp2)),
                    SYSCLR_APPWORKSPACE);
      return 0;
    default: break;
  }
  // The drag-and-drop messages and 0x10A0 go to the data exchange, on behalf of the
  // application window.
  if (((nMsg >= DM_DISCARDOBJECT && nMsg <= DM_DROP) || nMsg == QXM_DATAEXCHANGE) &&
      internal::FrameHooks().mpClientDrag) {
    MRESULT nResult = 0;
    if (internal::FrameHooks().mpClientDrag(hWnd, nMsg, mp1, mp2, nResult)) return nResult;
  }
  return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
}
