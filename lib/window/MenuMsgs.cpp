// The menus' part of the library: the menu messages of the library window procedure mapped
// back to menus, item ids and their handlers, PopupMenu::Execute with its subclass procedure,
// the menu accelerator table, and the subsystem record that starts and ends the menu state.
#include <algorithm>
#include <new>
#include <string>

#include "window/AccelImpl.h"
#include "window/FrameWinImpl.h"
#include "window/HelpImpl.h"
#include "window/MenuImpl.h"

namespace {

QXDATA* D() { return internal::Data(); }

using internal::GuardScope;

Container* Open() {
  QXDATA* d = D();
  return d ? d->mpMenuContainer : nullptr;
}

Menu* Innermost() {
  Container* c = Open();
  return c && c->Count() ? static_cast<Menu*>(c->GetObject(c->Count() - 1)) : nullptr;
}

void Push(Menu* p) {
  if (Container* c = Open()) c->Insert(p);
}

Menu* PopInnermost() {
  Container* c = Open();
  return c && c->Count() ? static_cast<Menu*>(c->Remove(c->Count() - 1)) : nullptr;
}

// The pop-up of a menu message: its number names it, and its window must be the one named.
PopupMenu* PopupOf(MPARAM mp1, MPARAM mp2) {
  PopupMenu* p = internal::PopupFromId(SHORT1FROMMP(mp1));
  return p && p->GethMenu() == HWNDFROMMP(mp2) ? p : nullptr;
}

BOOL IsMDIMenu(const PopupMenu* p) {
  QXDATA* d = D();
  return d && d->mbMDIApp && p && d->mpMDIMenu == p;
}

// Activate with the menu pushed on the open menus (when it survives the call).
void OpenMenu(Menu* p) {
  GuardScope aGuard(p);
  p->Activate();
  if (aGuard.Alive()) Push(p);
}

internal::RowAnswer InitMenuRow(internal::WndMsg& m, MRESULT& r) {
  r = MRFROMSHORT(1);
  PopupMenu* p = PopupOf(m.mp1, m.mp2);
  if (!p) return internal::ROW_CONSUMED;
  QXDATA* d = D();
  if (IsMDIMenu(p)) internal::FillMDIMenu();
  GuardScope aGuard(p);
  Container* c = Open();
  if (c && !c->Count() && d->mpAppMenu) OpenMenu(d->mpAppMenu);
  if (aGuard.Alive()) OpenMenu(p);
  return internal::ROW_CONSUMED;
}

internal::RowAnswer MenuSelectRow(internal::WndMsg& m, MRESULT& r) {
  r = MRFROMSHORT(1);
  QXDATA* d = D();
  USHORT nPM = SHORT1FROMMP(m.mp1);
  HWND hMenu = HWNDFROMMP(m.mp2);
  if (QXMenuIdEntry* e = nPM >= 1000 ? internal::MenuIdEntry(nPM) : nullptr) {
    Menu* pMenu = e->mpMenu;
    USHORT nItem = e->mnItemId;
    GuardScope aGuard(pMenu);
    Container* c = Open();
    if (pMenu == d->mpAppMenu && c && !c->Count()) OpenMenu(pMenu);
    if (aGuard.Alive()) internal::CallWithCurrent(*pMenu, nItem, &Menu::Highlight);
    return internal::ROW_CONSUMED;
  }
  Menu* pInner = PopInnermost();
  if (pInner) {
    if (internal::CallWithCurrent(*pInner, 0, &Menu::Highlight)) Push(pInner);
    else pInner = nullptr;
  } else if (d->mpAppMenu) {
    internal::CallWithCurrent(*d->mpAppMenu, 0, &Menu::Highlight);
  }
  // The bar lost the highlight: the menus are closed.
  if (nPM == 0xFFFF && pInner && pInner == d->mpAppMenu && Innermost() == pInner &&
      hMenu == d->mpAppMenu->GethMenu()) {
    PopInnermost();
    pInner->Deactivate();
  }
  return internal::ROW_CONSUMED;
}

internal::RowAnswer MenuEndRow(internal::WndMsg& m, MRESULT& r) {
  r = MRFROMSHORT(1);
  QXDATA* d = D();
  QXPopupState* s = internal::PopupState();
  PopupMenu* p = PopupOf(m.mp1, m.mp2);
  QMSG aCmd{};
  BOOL bCmd = FALSE;
  if (s && s->mbExecuting && HWNDFROMMP(m.mp2) == s->mhExecMenu) {
    s->mbEnded = TRUE;
    // The choice is handled before Execute returns: taken out of the queue and sent.
    bCmd = WinPeekMsg(d->mhAB, &aCmd, 0, WM_COMMAND, WM_COMMAND, PM_NOREMOVE) &&
           SHORT1FROMMP(aCmd.mp2) == CMDSRC_MENU;
  }
  if (p) {
    GuardScope aGuard(p);
    p->Deactivate();
    if (Innermost() == p || !aGuard.Alive()) PopInnermost();
    else if (Container* c = Open(); c && c->GetPos(p) != CONTAINER_ENTRY_NOTFOUND) c->Remove(p);
  }
  if (bCmd && WinPeekMsg(d->mhAB, &aCmd, 0, WM_COMMAND, WM_COMMAND, PM_REMOVE))
    WinSendMsg(aCmd.hwnd, aCmd.msg, aCmd.mp1, aCmd.mp2);
  return internal::ROW_CONSUMED;
}

internal::RowAnswer CommandRow(internal::WndMsg& m, MRESULT& r) {
  if (SHORT1FROMMP(m.mp2) != CMDSRC_MENU) return internal::ROW_PASS;
  r = 0;
  QXDATA* d = D();
  USHORT nPM = SHORT1FROMMP(m.mp1);
  if (d->mbMDIApp && nPM < 1000 && d->mpMDIMenu) internal::SelectMDIEntry(nPM);
  // Every open menu closes, innermost first.
  while (Menu* p = PopInnermost()) p->Deactivate();
  QXMenuIdEntry* e = nPM >= 1000 ? internal::MenuIdEntry(nPM) : nullptr;
  if (!e) return internal::ROW_CONSUMED;
  USHORT nItem = e->mnItemId;
  internal::CallWithCurrent(*e->mpMenu, nItem, &Menu::Select);
  if (QXPopupState* s = internal::PopupState()) s->mnExecResult = nItem;
  return internal::ROW_CONSUMED;
}

const internal::WndProcRow kMenuRows[] = {
    {WM_INITMENU, WM_INITMENU, 0, FALSE, InitMenuRow},
    {WM_MENUSELECT, WM_MENUSELECT, 0, FALSE, MenuSelectRow},
    {WM_MENUEND, WM_MENUEND, 0, FALSE, MenuEndRow},
    {WM_COMMAND, WM_COMMAND, 0, FALSE, CommandRow},
};

// ---- the menu accelerator table ----


// Each menu once, so that a pop-up hung under its own item (or deeper) ends the walk.
void Collect(Menu* pMenu, std::vector<Menu*>& rSeen, std::vector<QXMenuAccelTable::Entry>& rOut) {
  if (!pMenu || std::find(rSeen.begin(), rSeen.end(), pMenu) != rSeen.end()) return;
  rSeen.push_back(pMenu);
  Table& rItems = MenuAccess::Items(*pMenu);
  for (ULONG i = 0; i < rItems.Count(); ++i) {
    auto* p = static_cast<ImplMenuItem*>(rItems.GetObject(i));
    if (!p) continue;
    if (p->maKey.GetCode())
      rOut.push_back({QXMenuAccelTable::MatchOf(p->maKey), pMenu, USHORT(rItems.GetKey(i))});
    if (p->mpPopup) Collect(p->mpPopup, rSeen, rOut);
  }
}

// A key no accelerator took in the event loop: the menu accelerator table, unless a menu
// holds the focus (its keys are the menu's).
BOOL MenuAccelHook(const KeyCode& rKey, USHORT) {
  char aClass[8] = {0};
  HWND hFocus = WinQueryFocus(HWND_DESKTOP);
  if (hFocus && WinQueryClassName(hFocus, sizeof aClass, aClass) && std::string(aClass) == "#4") return FALSE;
  return internal::MenuAccelKey(rKey);
}

// The menu bar item of an application resource: the previous resource bar goes, the new one
// becomes the application menu.
void AppResMenuBar(const ResId& rResId) {
  QXDATA* d = D();
  if (!d || !GetpApp()) return;
  if (MenuBar* pOld = d->mpResMenu) {
    if (d->mpAppMenu == pOld) GetpApp()->ChangeAppMenu(nullptr);
    d->mpResMenu = nullptr;
    delete pOld;
  }
  auto* pBar = new (std::nothrow) MenuBar(rResId);
  if (!pBar) return;
  d->mpResMenu = pBar;
  GetpApp()->ChangeAppMenu(pBar);
}

// ---- the subsystem ----

void AttachAppMenu(WorkWindow*) {
  QXDATA* d = D();
  HWND hFrame = internal::AppFrameWnd();
  if (!d || !d->mpAppMenu || !hFrame) return;
  HWND hMenu = d->mpAppMenu->GethMenu();
  if (hMenu) {
    WinSetParent(hMenu, hFrame, FALSE);
    WinSetOwner(hMenu, hFrame);
    WinShowWindow(hMenu, TRUE);
  }
  WinSendMsg(hFrame, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), MPVOID);
}

// What help asks of the menus: the menu and item of a platform item id, RequestHelp with the
// current menu and item set, the application menu.
BOOL HelpFindItem(USHORT nPMId, Menu*& rMenu, USHORT& rItemId) {
  QXMenuIdEntry* e = internal::MenuIdEntry(nPMId);
  if (!e || !e->mpMenu) return FALSE;
  rMenu = e->mpMenu;
  rItemId = e->mnItemId;
  return TRUE;
}

void HelpRequest(Menu* pMenu, USHORT nItemId, const HelpEvent& rHEvt) {
  QXPopupState* s = internal::PopupState();
  GuardScope aGuard(pMenu);
  if (s) s->mpCurMenu = pMenu, s->mnCurItemId = nItemId;
  pMenu->RequestHelp(rHEvt);
  if (s) s->mpCurMenu = nullptr, s->mnCurItemId = 0;
}

Menu* HelpAppMenu() {
  QXDATA* d = D();
  return d ? d->mpAppMenu : nullptr;
}

BOOL StartUp(QXDATA& r) {
  internal::HelpMenuEntries& h = internal::HelpMenus();
  h.mpFindItem = HelpFindItem;
  h.mpRequestHelp = HelpRequest;
  h.mpAppMenu = HelpAppMenu;
  r.mpPopupState = new (std::nothrow) QXPopupState;
  internal::FrameHooks().mpAttachAppMenu = AttachAppMenu;
  internal::GetAccelHooks().mpMenuAccel = MenuAccelHook;
  internal::GetAppResHooks().mpMenuBar = AppResMenuBar;
  return r.mpPopupState != nullptr;
}

// The resource menu bar goes first; then the index gives up what it still holds (separators'
// entries are freed, item records stay with their menus), so that the frame deletes it empty.
void ShutDown(QXDATA& r) {
  if (r.mpResMenu) {
    if (GetpApp()) GetpApp()->ChangeAppMenu(nullptr);
    delete r.mpResMenu;
    r.mpResMenu = nullptr;
  }
  if (r.mpMenuIdIndex)
    while (void* p = r.mpMenuIdIndex->First()) {
      auto* e = static_cast<QXMenuIdEntry*>(r.mpMenuIdIndex->Remove(r.mpMenuIdIndex->GetCurIndex()));
      // An item's entry is its record, which its menu still holds; it is no longer found.
      if (e && !e->mnItemId) delete e;
      (void)p;
    }
  delete r.mpMenuAccelTable;
  r.mpMenuAccelTable = nullptr;
  delete r.mpPopupState;
  r.mpPopupState = nullptr;
  internal::FrameHooks().mpAttachAppMenu = nullptr;
  internal::GetAccelHooks().mpMenuAccel = nullptr;
  internal::GetAppResHooks().mpMenuBar = nullptr;
  internal::HelpMenus() = internal::HelpMenuEntries();
}

}  // namespace

// ---- executing a pop-up menu ----

MRESULT EXPENTRY MenuProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  QXPopupState* s = internal::PopupState();
  PFNWP pfnPrev = s && s->mhExecMenu == hWnd ? s->mpfnPrevProc : nullptr;
  if (!pfnPrev) return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
  if (nMsg == WM_PAINT) {
    // Placed: the top edge stays at the point when the real height differs from the expected.
    SWP aPos;
    WinQueryWindowPos(hWnd, &aPos);
    POINTL aPt{0, s->mnExpectedY};
    QXDATA* d = D();
    if (d && d->mpAppWin) WinMapWindowPoints(d->mpAppWin->GethWnd(), HWND_DESKTOP, &aPt, 1);
    LONG nExpected = s->mnExpectedHeight;
    if (nExpected && nExpected != aPos.cy && aPos.y == aPt.y)
      WinSetWindowPos(hWnd, 0, aPos.x, nExpected + aPos.y - aPos.cy, 0, 0, SWP_MOVE);
    s->mnExpectedHeight = 0;
    WinSubclassWindow(hWnd, pfnPrev);
    s->mpfnPrevProc = nullptr;
  }
  return pfnPrev(hWnd, nMsg, mp1, mp2);
}

USHORT PopupMenu::Execute(const Point& rPos) {
  QXDATA* d = D();
  QXPopupState* s = internal::PopupState();
  WorkWindow* pApp = d ? d->mpAppWin : nullptr;
  HWND hMenu = GethMenu();
  if (!pApp || !s || s->mbExecuting || !hMenu || !GetItemCount()) return 0;
  s->mnExecResult = 0;
  s->mbExecuting = TRUE;
  s->mpExecMenu = this;
  s->mhExecMenu = hMenu;
  Point aPt = pApp->ScreenToOutputPixel(rPos);
  // The height PM will give it, from the item height of the bar.
  LONG nItemH = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
  if (d->mpAppMenu && d->mpAppMenu->GetItemCount()) {
    HWND hBar = d->mpAppMenu->GethMenu();
    USHORT nFirst = SHORT1FROMMR(WinSendMsg(hBar, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), MPVOID));
    RECTL aRect{};
    if (WinSendMsg(hBar, MM_QUERYITEMRECT, MPFROM2SHORT(nFirst, FALSE), MPFROMP(&aRect)))
      nItemH = aRect.yTop - aRect.yBottom - 1;
  }
  LONG nExpected = 1;
  for (USHORT i = 0, n = GetItemCount(); i < n; ++i) {
    MenuItemType eType = GetItemType(i);
    if (eType == MENUITEM_SEPARATOR) nExpected += nItemH / 3 + 1;
    else if (eType == MENUITEM_BITMAP) nExpected += GetItemBitmap(GetItemId(i)).GetSizePixel().Height() + 2;
    else nExpected += nItemH;
  }
  LONG y = (pApp->GetOutputSizePixel().Height() - aPt.Y()) - nExpected;
  s->mnExpectedHeight = USHORT(nExpected);
  s->mnExpectedY = USHORT(y);
  s->mpfnPrevProc = WinSubclassWindow(hMenu, MenuProc);
  auto down = [](LONG vk) { return (WinGetKeyState(HWND_DESKTOP, vk) & 0x8000) != 0; };
  // A press still on its way would otherwise end the menu at once.
  if (down(VK_BUTTON1) || down(VK_BUTTON2) || down(VK_BUTTON3)) {
    QMSG aMsg;
    for (int i = 0; i < 8 && WinPeekMsg(d->mhAB, &aMsg, 0, 0, 0, PM_REMOVE); ++i) WinDispatchMsg(d->mhAB, &aMsg);
  }
  ULONG nOptions = down(VK_BUTTON1) ? 0x248 : down(VK_BUTTON2) ? 0x290 : down(VK_BUTTON3) ? 0x318 : 0x3C0;
  nOptions |= PU_HCONSTRAIN | PU_VCONSTRAIN;
  HWND hApp = pApp->GethWnd();
  GuardScope aGuard(this);
  if (WinPopupMenu(hApp, hApp, hMenu, aPt.X(), y, 0, nOptions)) {
    s->mbEnded = FALSE;
    QMSG aMsg;
    BOOL bGot = TRUE;
    while (aGuard.Alive() && !s->mbEnded && WinIsWindowVisible(hMenu) && (bGot = WinGetMsg(d->mhAB, &aMsg, 0, 0, 0)))
      internal::ProcessMessage(aMsg);
    // Only a WM_QUIT taken by the loop ends the application's loop too.
    if (!bGot) d->mbQuitSeen = TRUE;
  }
  USHORT nResult = s->mnExecResult;
  if (aGuard.Alive()) {
    if (s->mpfnPrevProc) WinSubclassWindow(hMenu, s->mpfnPrevProc);
    s->mbExecuting = FALSE;
    s->mpExecMenu = nullptr;
    s->mhExecMenu = 0;
  }
  s->mpfnPrevProc = nullptr;
  s->mnExpectedHeight = 0;
  return nResult;
}

namespace internal {

QXPopupState* PopupState() {
  QXDATA* d = Data();
  return d ? d->mpPopupState : nullptr;
}

QXMenuIdEntry* MenuIdEntry(USHORT nPMId) {
  QXDATA* d = Data();
  return d && d->mpMenuIdIndex ? static_cast<QXMenuIdEntry*>(d->mpMenuIdIndex->Get(nPMId)) : nullptr;
}

PopupMenu* PopupFromId(USHORT nId) {
  QXDATA* d = Data();
  // The index holds each pop-up as a Menu.
  return d && d->mpMenuIndex ? static_cast<PopupMenu*>(static_cast<Menu*>(d->mpMenuIndex->Get(nId))) : nullptr;
}

void MenuGone(Menu* pMenu) {
  QXDATA* d = Data();
  if (!d) return;
  if (QXPopupState* s = d->mpPopupState) {
    if (s->mpCurMenu == pMenu) s->mpCurMenu = nullptr, s->mnCurItemId = 0;
    if (s->mbExecuting && s->mpExecMenu == pMenu) {
      // Execute returns without touching it.
      if (s->mpfnPrevProc && s->mhExecMenu) WinSubclassWindow(s->mhExecMenu, s->mpfnPrevProc);
      s->mpfnPrevProc = nullptr;
      s->mbExecuting = FALSE;
      s->mbEnded = TRUE;
      s->mpExecMenu = nullptr;
      s->mhExecMenu = 0;
    }
  }
  if (d->mpMDIMenu == pMenu) d->mpMDIMenu = nullptr;
  if (d->mpMenuContainer) {
    while (d->mpMenuContainer->GetPos(pMenu) != CONTAINER_ENTRY_NOTFOUND) d->mpMenuContainer->Remove(pMenu);
  }
}

void MenuAccelChanged() {
  QXDATA* d = Data();
  if (d && d->mpMenuAccelTable) d->mpMenuAccelTable->mbStale = TRUE;
}

void ResetMenuAccel(BOOL bBuild) {
  QXDATA* d = Data();
  if (!d) return;
  delete d->mpMenuAccelTable;
  d->mpMenuAccelTable = bBuild && d->mpAppMenu ? new (std::nothrow) QXMenuAccelTable : nullptr;
}

void BuildMenuAccel() {
  QXDATA* d = Data();
  QXMenuAccelTable* t = d ? d->mpMenuAccelTable : nullptr;
  if (!t || !t->mbStale) return;
  t->maEntries.clear();
  std::vector<Menu*> aSeen;
  Collect(d->mpAppMenu, aSeen, t->maEntries);
  t->mbStale = FALSE;
}

BOOL MenuAccelKey(const KeyCode& rKey) {
  QXDATA* d = Data();
  if (!d || !d->mpMenuAccelTable) return FALSE;
  BuildMenuAccel();
  ULONG nMatch = QXMenuAccelTable::MatchOf(rKey);
  for (const QXMenuAccelTable::Entry& e : d->mpMenuAccelTable->maEntries) {
    if (e.mnMatch != nMatch || !e.mpMenu->IsItemEnabled(e.mnItemId)) continue;
    CallWithCurrent(*e.mpMenu, e.mnItemId, &Menu::Select);
    return TRUE;
  }
  return FALSE;
}

extern const Subsystem kMenuSubsystem = {
    .mpName = "menu",
    .mpStartUp = StartUp,
    .mpShutDown = ShutDown,
    .maRows = {kMenuRows, sizeof kMenuRows / sizeof kMenuRows[0]},
};

}  // namespace internal
