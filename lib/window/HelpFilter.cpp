// The help-mode filter, which turns help keys and, in extended help and balloon mode, mouse
// actions into help requests; the help hook the platform calls for message boxes and menus;
// and the switches of the help modes in the application.
#include <cstring>

#include "window/HelpImpl.h"

namespace internal {

HelpMenuEntries& HelpMenus() {
  static HelpMenuEntries sEntries;
  return sEntries;
}

Window* (*gpMsgBoxWindow)(MessBox* pBox) = nullptr;

BOOL HelpClassIs(HWND hWnd, const char* pClass) {
  char aName[11] = {};
  WinQueryClassName(hWnd, sizeof aName, aName);
  return std::strcmp(aName, pClass) == 0;
}

BOOL AnyMouseButtonDown() {
  return ((WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) | WinGetKeyState(HWND_DESKTOP, VK_BUTTON2) |
           WinGetKeyState(HWND_DESKTOP, VK_BUTTON3)) & 0x8000) != 0;
}

void SetPointerToItself() {
  POINTL aPt{0, 0};
  WinQueryPointerPos(HWND_DESKTOP, &aPt);
  WinSetPointerPos(HWND_DESKTOP, aPt.x, aPt.y);
}

}  // namespace internal

namespace {

enum HelpKey { HKEY_NONE, HKEY_CONTEXT, HKEY_EXTENDED, HKEY_BALLOON, HKEY_ESCAPE };

BOOL MenuOpen(const QXDATA& d) { return d.mpMenuContainer && d.mpMenuContainer->Count(); }

// A PM screen point in the library's screen pixels (origin top left).
Point ScreenPoint(const POINTL& rPt) {
  QXDATA* d = internal::Data();
  LONG nScreen = d && d->mnScreenHeight ? d->mnScreenHeight : WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  return Point(short(rPt.x), short(nScreen - rPt.y - 1));
}

POINTL MsgPos() {
  QXDATA* d = internal::Data();
  POINTL aPt{0, 0};
  WinQueryMsgPos(d ? d->mhAB : 0, &aPt);
  return aPt;
}

// The help request to the message's window, or to its combination box.
void SendRequest(HWND hWnd, ULONG nKind) {
  HWND hParent = WinQueryWindow(hWnd, QW_PARENT);
  if (hParent && internal::HelpClassIs(hParent, "#2")) hWnd = hParent;
  POINTL aPt = MsgPos();
  WinSendMsg(hWnd, QXM_HELPREQUEST, MPFROMLONG(nKind), MPFROM2SHORT(short(aPt.x), short(aPt.y)));
}

// A menu's help request: the item's own menu for a library item with a PM id of 1000 or
// more, else the application menu with item 0 and the mode of the fallback.
void MenuRequest(USHORT nPMId, const HelpEvent& rItemEvt, const HelpEvent& rAppEvt) {
  internal::HelpMenuEntries& m = internal::HelpMenus();
  if (!m.mpRequestHelp) return;
  Menu* pMenu = nullptr;
  USHORT nItem = 0;
  if (nPMId >= 1000 && m.mpFindItem && m.mpFindItem(nPMId, pMenu, nItem)) {
    m.mpRequestHelp(pMenu, nItem, rItemEvt);
  } else if (Menu* pApp = m.mpAppMenu ? m.mpAppMenu() : nullptr) {
    m.mpRequestHelp(pApp, 0, rAppEvt);
  }
}

void StartExtHelp(QXDATA& d) {
  d.mbExtHelpActive = TRUE;
  d.mbExtHelpRequest = FALSE;
  internal::FiltersSeeEveryMsg(TRUE);
  if (!d.mhHelpPointer) d.mhHelpPointer = internal::LoadLibraryPointer(10000);
  POINTL aPt{0, 0};
  WinQueryPointerPos(HWND_DESKTOP, &aPt);
  HWND hUnder = WinWindowFromPoint(HWND_DESKTOP, &aPt, TRUE);
  if (hUnder && HMQ(WinQueryWindowULong(hUnder, QWL_HMQ)) == d.mhMQ) WinSetPointer(HWND_DESKTOP, d.mhHelpPointer);
  if (d.mpApp) d.mpApp->ActivateExtHelp();
}

HelpKey Classify(const QXDATA& d, ULONG nMsg, MPARAM mp1, MPARAM mp2, BOOL& rNever) {
  rNever = FALSE;
  if (nMsg == WM_HELP) return HKEY_CONTEXT;
  if (nMsg != WM_CHAR) return HKEY_NONE;
  USHORT nFlags = SHORT1FROMMP(mp1);
  if ((nFlags & KC_KEYUP) || !(nFlags & KC_VIRTUALKEY)) {
    rNever = TRUE;
    return HKEY_NONE;
  }
  BOOL bShift = (nFlags & KC_SHIFT) != 0, bCtrl = (nFlags & KC_CTRL) != 0, bAlt = (nFlags & KC_ALT) != 0;
  USHORT nVKey = SHORT2FROMMP(mp2);
  if (nVKey == VK_ESC) return HKEY_ESCAPE;
  if (nVKey == VK_F1 && bShift && !bCtrl && !bAlt) return HKEY_EXTENDED;
  if (nVKey == VK_F1 && bAlt && !bShift && !bCtrl) return HKEY_BALLOON;
  // F1 becomes WM_HELP only where the focus window leaves the key; during extended help,
  // which takes every virtual key, it ends the mode as WM_HELP would.
  if (nVKey == VK_F1 && !bShift && !bCtrl && !bAlt && d.mbExtHelpActive) return HKEY_CONTEXT;
  return HKEY_NONE;
}

BOOL OnHelpKey(QXDATA& d, HelpKey eKey, HWND hWnd) {
  if (d.mbExtHelpActive) {
    internal::EndExtHelp();
    return TRUE;
  }
  if (eKey == HKEY_ESCAPE) return FALSE;
  BOOL bFree = !d.mpExecMsgBox && !MenuOpen(d);
  if (eKey == HKEY_EXTENDED && bFree) {
    if (!d.mbExtHelp) return FALSE;
    StartExtHelp(d);
    return TRUE;
  }
  if (eKey == HKEY_BALLOON && bFree) {
    if (!d.mbBalloonHelp) return FALSE;
    if (Help::IsBalloonModeEnabled()) Help::DisableBalloonMode();
    else Help::EnableBalloonMode();
    return TRUE;
  }
  if (!d.mbContextHelp || MenuOpen(d)) return FALSE;
  SendRequest(hWnd, HELPKIND_CONTEXT);
  return TRUE;
}

BOOL InExtHelp(QXDATA& d, HWND hWnd, ULONG nMsg, MPARAM mp1) {
  if (d.mbExtHelpRequest) {
    internal::EndExtHelp();
    return FALSE;
  }
  switch (nMsg) {
    case WM_COMMAND: {
      HelpEvent aEvt(ScreenPoint(MsgPos()), HELPMODE_EXTHELP);
      d.mbExtHelpRequest = TRUE;
      MenuRequest(SHORT1FROMMP(mp1), aEvt, aEvt);
      internal::EndExtHelp();
      return TRUE;
    }
    case WM_MOUSEMOVE:
      WinSetPointer(HWND_DESKTOP, d.mhHelpPointer);
      return !internal::HelpClassIs(hWnd, "#4");
    case WM_BUTTON1DOWN:
      if (internal::HelpClassIs(hWnd, "#4")) return FALSE;
      d.mbExtHelpRequest = TRUE;
      SendRequest(hWnd, HELPKIND_EXTENDED);
      return TRUE;
    case WM_ACTIVATE:
    case WM_INITMENU:
    case WM_MENUSELECT:
    case WM_MENUEND:
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON2DOWN:
    case WM_BUTTON2DBLCLK:
    case WM_BUTTON3DOWN:
    case WM_BUTTON3DBLCLK:
    case WM_CHAR:
      return TRUE;
    default:
      return FALSE;
  }
}

void ClearBalloon() { Help::ShowBalloon(Point(0, 0), String()); }

// A menu item's balloon: beside the menu window, on the side with more room.
void MenuSelectBalloon(QXDATA& d, USHORT nPMId, HWND hMenu) {
  internal::HelpMenuEntries& m = internal::HelpMenus();
  Menu* pMenu = nullptr;
  USHORT nItem = 0;
  Menu* pApp = m.mpAppMenu ? m.mpAppMenu() : nullptr;
  if (!m.mpFindItem || !m.mpRequestHelp || !m.mpFindItem(nPMId, pMenu, nItem) || pMenu == pApp) {
    ClearBalloon();
    return;
  }
  SWP aSwp{};
  WinQueryWindowPos(hMenu, &aSwp);
  RECTL aItem{};
  WinSendMsg(hMenu, MM_QUERYITEMRECT, MPFROM2SHORT(nPMId, FALSE), MPFROMP(&aItem));
  LONG nScreenW = d.mnScreenWidth, nScreenH = d.mnScreenHeight;
  LONG nX;
  USHORT nHint;
  if (nScreenW - aSwp.x - aSwp.cx < aSwp.x) {
    nX = aSwp.x + 5;
    nHint = 2;
  } else {
    nX = aSwp.x + aSwp.cx - 5;
    nHint = 1;
  }
  LONG nY = nScreenH - aSwp.y - (aItem.yBottom + (aItem.yTop - aItem.yBottom) / 2);
  if (nY > nScreenH / 2) nHint += 2;
  d.mnBalloonSide = nHint;
  m.mpRequestHelp(pMenu, nItem, HelpEvent(Point(short(nX), short(nY)), HELPMODE_BALLOON));
  d.mnBalloonSide = 0;
}

void InBalloonMode(QXDATA& d, HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  switch (nMsg) {
    case WM_INITMENU:
      ++d.mnBalloonMenuDepth;
      ClearBalloon();
      return;
    case WM_MENUEND:
      if (d.mnBalloonMenuDepth) --d.mnBalloonMenuDepth;
      return;
    case WM_MENUSELECT:
      MenuSelectBalloon(d, SHORT1FROMMP(mp1), HWNDFROMMP(mp2));
      return;
    case WM_MOUSEMOVE:
      if (internal::IsBalloonHWND(hWnd) || d.mnBalloonMenuDepth) return;
      if (d.mbBalloonButton && !internal::AnyMouseButtonDown()) Help::DisableBalloonMode();
      else if (internal::AnyMouseButtonDown() && !d.mbBalloonButton) ClearBalloon();
      else SendRequest(hWnd, HELPKIND_BALLOON);
      return;
    default:
      if ((nMsg >= WM_BUTTON1DOWN && nMsg <= WM_BUTTON3DBLCLK) || nMsg == WM_CHAR) {
        if (d.mbBalloonButton) Help::DisableBalloonMode();
        else if (!d.mnBalloonMenuDepth) ClearBalloon();
      }
      return;
  }
}

}  // namespace

namespace internal {

BOOL HelpFilter(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  QXDATA* d = Data();
  if (!d || !d->mbHelpHookInstalled) return FALSE;
  BOOL bNever = FALSE;
  HelpKey eKey = Classify(*d, nMsg, mp1, mp2, bNever);
  if (bNever) return FALSE;
  if (eKey != HKEY_NONE) return OnHelpKey(*d, eKey, hWnd);
  if (d->mbExtHelpActive) return InExtHelp(*d, hWnd, nMsg, mp1);
  if (d->mpBalloonWin) InBalloonMode(*d, hWnd, nMsg, mp1, mp2);
  return FALSE;
}

void ReleaseHelpHook(QXDATA& r) {
  if (!r.mbHelpHookInstalled) return;
  WinReleaseHook(r.mhAB, r.mhMQ, HK_HELP, reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(HelpHook)), 0);
  r.mbHelpHookInstalled = FALSE;
}

void EndExtHelp() {
  QXDATA* d = Data();
  if (!d || !d->mbExtHelpActive) return;
  d->mbExtHelpActive = d->mbExtHelpRequest = FALSE;
  internal::FiltersSeeEveryMsg(FALSE);
  internal::SetPointerToItself();
  if (d->mpApp) d->mpApp->DeactivateExtHelp();
}

}  // namespace internal

extern "C" BOOL EXPENTRY HelpHook(HAB, SHORT nMode, SHORT nTopic, SHORT, PRECTL pRect) {
  QXDATA* d = internal::Data();
  if (!d) return FALSE;
  if (nMode == HLPM_WINDOW) {
    if (USHORT(nTopic) != HELP_MSGBOX_TOPIC || !d->mpExecMsgBox || !internal::gpMsgBoxWindow) return FALSE;
    POINTL aPt = MsgPos();
    if (Window* pBox = internal::gpMsgBoxWindow(d->mpExecMsgBox))
      pBox->RequestHelp(HelpEvent(Point(short(aPt.x), short(aPt.y)), HELPMODE_F1));
    return TRUE;
  }
  if (nMode == HLPM_MENU) {
    Point aItemPos = pRect ? Point(short(pRect->xLeft), short(pRect->yTop)) : Point();
    MenuRequest(USHORT(nTopic), HelpEvent(aItemPos, HELPMODE_F1), HelpEvent(ScreenPoint(MsgPos()), HELPMODE_EXTHELP));
    return TRUE;
  }
  return FALSE;
}

// ---- the help modes of the application ----

namespace {

// Sets or clears the flags of a mode (all three for HELPMODE_ALL).
void SetHelpFlags(QXDATA& d, HelpMode nMode, BOOL bOn) {
  if (nMode == HELPMODE_F1 || nMode == HELPMODE_ALL) d.mbContextHelp = bOn;
  if (nMode == HELPMODE_EXTHELP || nMode == HELPMODE_ALL) d.mbExtHelp = bOn;
  if (nMode == HELPMODE_BALLOON || nMode == HELPMODE_ALL) d.mbBalloonHelp = bOn;
}

}  // namespace

void Application::EnableHelp(HelpMode nMode) {
  QXDATA* d = internal::Data();
  if (!d) return;
  SetHelpFlags(*d, nMode, TRUE);
  if (!d->mbHelpHookInstalled) {
    WinSetHook(d->mhAB, d->mhMQ, HK_HELP, reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(HelpHook)), 0);
    d->mbHelpHookInstalled = TRUE;
  }
}

void Application::DisableHelp(HelpMode nMode) {
  QXDATA* d = internal::Data();
  if (!d) return;
  SetHelpFlags(*d, nMode, FALSE);
  if (!d->mbContextHelp && !d->mbExtHelp && !d->mbBalloonHelp) internal::ReleaseHelpHook(*d);
}

BOOL Application::IsHelpEnabled(HelpMode nMode) const {
  QXDATA* d = internal::Data();
  if (!d) return FALSE;
  switch (nMode) {
    case HELPMODE_F1: return d->mbContextHelp;
    case HELPMODE_EXTHELP: return d->mbExtHelp;
    case HELPMODE_BALLOON: return d->mbBalloonHelp;
    case HELPMODE_ALL: return d->mbContextHelp && d->mbExtHelp && d->mbBalloonHelp;
    default: return FALSE;
  }
}
