// The application's menus: the application menu on the application window's frame, the menu
// accelerators, and the MDI window menu that lists the visible MDI windows.
#include "window/MenuImpl.h"

namespace {

QXDATA* D() { return internal::Data(); }

// The ids the last build of the MDI window menu inserted (the separator is id 1).
USHORT gMDIEntries = 0;

std::vector<MDIWindow*> VisibleMDIWindows() {
  std::vector<MDIWindow*> aOut;
  QXDATA* d = D();
  if (!d || !d->mpMDIWinList) return aOut;
  for (ULONG i = 0; i < d->mpMDIWinList->Count(); ++i) {
    auto* p = static_cast<MDIWindow*>(d->mpMDIWinList->GetObject(i));
    if (p && p->IsVisible()) aOut.push_back(p);
  }
  return aOut;
}

}  // namespace

MenuBar* Application::ChangeAppMenu(MenuBar* pMenu) {
  QXDATA* d = D();
  if (!d) return nullptr;
  MenuBar* pOld = d->mpAppMenu;
  if (pOld == pMenu) return pOld;
  d->mpAppMenu = pMenu;
  if (d->mpMenuContainer) d->mpMenuContainer->Clear();
  if (pOld && pOld->GethMenu()) {
    HWND h = pOld->GethMenu();
    WinShowWindow(h, FALSE);
    WinSetParent(h, HWND_DESKTOP, FALSE);
    WinSetOwner(h, HWND_DESKTOP);
  }
  if (d->mpAppWin) {
    if (HWND hFrame = internal::AppFrameWnd()) {
      if (pMenu && pMenu->GethMenu()) {
        WinSetParent(pMenu->GethMenu(), hFrame, FALSE);
        WinSetOwner(pMenu->GethMenu(), hFrame);
        WinShowWindow(pMenu->GethMenu(), TRUE);
      }
      WinSendMsg(hFrame, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), MPVOID);
    }
  }
  internal::ResetMenuAccel(d->mbMenuAccel && pMenu);
  return pOld;
}

void Application::EnableMenuAccel() {
  QXDATA* d = D();
  if (!d || d->mbMenuAccel) return;
  d->mbMenuAccel = TRUE;
  internal::ResetMenuAccel(TRUE);
}

void Application::DisableMenuAccel() {
  QXDATA* d = D();
  if (!d) return;
  d->mbMenuAccel = FALSE;
  internal::ResetMenuAccel(FALSE);
}

BOOL Application::IsMenuAccelEnabled() const {
  QXDATA* d = D();
  return d && d->mbMenuAccel;
}

PopupMenu* MDIApplication::ChangeMDIMenu(PopupMenu* pMenu) {
  QXDATA* d = D();
  if (!d) return nullptr;
  PopupMenu* pOld = d->mpMDIMenu;
  if (pOld && pOld != pMenu && pOld->GethMenu())
    for (USHORT id = 1; id <= gMDIEntries; ++id)
      WinSendMsg(pOld->GethMenu(), MM_DELETEITEM, MPFROM2SHORT(id, FALSE), MPVOID);
  if (pOld != pMenu) gMDIEntries = 0;
  d->mpMDIMenu = pMenu;
  return pOld;
}

PopupMenu* MDIApplication::GetMDIMenu() const {
  QXDATA* d = D();
  return d ? d->mpMDIMenu : nullptr;
}

namespace internal {

void FillMDIMenu() {
  QXDATA* d = D();
  PopupMenu* pMenu = d ? d->mpMDIMenu : nullptr;
  HWND h = pMenu ? pMenu->GethMenu() : 0;
  if (!h) return;
  // Every entry of the previous build goes, however many windows there are now.
  for (USHORT id = 1; id <= gMDIEntries; ++id) WinSendMsg(h, MM_DELETEITEM, MPFROM2SHORT(id, FALSE), MPVOID);
  gMDIEntries = 0;
  std::vector<MDIWindow*> aWins = VisibleMDIWindows();
  if (aWins.empty()) return;
  MENUITEM aSep{MIT_END, MIS_SEPARATOR, 0, 1, 0, 0};
  WinSendMsg(h, MM_INSERTITEM, MPFROMP(&aSep), MPVOID);
  gMDIEntries = 1;
  for (size_t k = 0; k < aWins.size() && k < 998; ++k) {
    USHORT nPos = SHORT1FROMMR(WinSendMsg(h, MM_QUERYITEMCOUNT, MPVOID, MPVOID));
    USHORT nStyle = MIS_TEXT;
    if ((nPos + 1) % 20 == 0) nStyle |= MIS_BREAKSEPARATOR;
    USHORT nAttr = aWins[k] == d->mpActiveMDIWin ? MIA_CHECKED : 0;
    MENUITEM aItem{MIT_END, nStyle, nAttr, USHORT(k + 2), 0, 0};
    String aTitle = aWins[k]->GetText();
    WinSendMsg(h, MM_INSERTITEM, MPFROMP(&aItem), MPFROMP(aTitle.GetStr()));
    gMDIEntries = USHORT(k + 2);
  }
}

void SelectMDIEntry(USHORT nPMId) {
  if (nPMId < 2) return;
  std::vector<MDIWindow*> aWins = VisibleMDIWindows();
  if (size_t(nPMId - 2) >= aWins.size()) return;
  MDIWindow* pWin = aWins[nPMId - 2];
  HWND hFrame = pWin->GethFrameWnd();
  ULONG fl = SWP_ACTIVATE | SWP_ZORDER;
  if (pWin->IsMinimized()) fl |= SWP_RESTORE;
  WinSetWindowPos(hFrame, HWND_TOP, 0, 0, 0, 0, fl);
}

}  // namespace internal
