// Menus: items and their platform form (column breaks, key texts, separators, bitmaps),
// queries, check and enable, pop-ups hung under items, handler stacks with their fallback to
// the application menu, Execute at a point, assignment, and menus deleted in their handlers.
#include <cstring>
#include <functional>

#include "menu_fixture.h"

namespace wintest {
namespace {

// The user event's step, run inside a loop of the library (PopupMenu::Execute).
std::function<void()> gStep;

class PopupTest : public MenuTest {
 protected:
  // 22 pels of menu height on a screen 768 high: 35 menu rows.
  void BeforeInit(QXDATA&) override {
    mnSavedMenuHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
    WinSetSysValue(HWND_DESKTOP, SV_CYMENU, 22);
    maApp.mpOnUserEvent = [](ULONG, void*) {
      if (auto f = std::move(gStep)) f();
    };
  }
  void TearDown() override {
    MenuTest::TearDown();
    WinSetSysValue(HWND_DESKTOP, SV_CYMENU, mnSavedMenuHeight);
    gStep = nullptr;
  }
  // Runs Execute with one step done inside its loop.
  USHORT ExecuteWith(PopupMenu& r, const Point& rAt, std::function<void()> aStep) {
    gStep = std::move(aStep);
    maApp.PostUserEvent(1);
    return r.Execute(rAt);
  }
  LONG mnSavedMenuHeight = 20;
};

TEST_F(PopupTest, LongPopupsBreakIntoColumnsUnlessTheyHaveASeparator) {
  ASSERT_EQ(maData.mnMenuRows, 35);
  for (BOOL bSeparator : {FALSE, TRUE}) {
    // The separator, made first, ends up between items 39 and 40.
    PopupMenu aMenu;
    if (bSeparator) aMenu.InsertSeparator();
    for (USHORT i = 1; i <= 80; ++i)
      ASSERT_TRUE(aMenu.InsertItem(i, String("Item ") + String(i), bSeparator && i < 40 ? USHORT(i - 1) : MENU_APPEND));
    if (bSeparator) ASSERT_EQ(aMenu.GetItemType(39), MENUITEM_SEPARATOR);
    std::vector<USHORT> aBreaks;
    for (USHORT nPos = 0; nPos < aMenu.GetItemCount(); ++nPos)
      if (PMItem(aMenu, nPos).afStyle & MIS_BREAKSEPARATOR) aBreaks.push_back(aMenu.GetItemId(nPos));
    EXPECT_EQ(aBreaks, bSeparator ? std::vector<USHORT>{} : (std::vector<USHORT>{35, 70})) << int(bSeparator);
  }
}

TEST_F(PopupTest, KeyNamesShowInPopupsOnlyAndTextsComeBackWithout) {
  PopupMenu aPopup;
  MenuBar aBar;
  for (Menu* p : {static_cast<Menu*>(&aPopup), static_cast<Menu*>(&aBar)}) {
    ASSERT_TRUE(p->InsertItem(5, String("~New")));
    EXPECT_EQ(p->ChangeAccelKey(5, KeyCode(KEY_N | KEY_CTRL)).GetCode(), 0);
    EXPECT_EQ(std::string(p->GetItemText(5).GetStr()), "~New");
    p->SetItemText(5, String("~Neu"));
    EXPECT_EQ(std::string(p->GetItemText(5).GetStr()), "~Neu");
  }
  EXPECT_EQ(PMText(aPopup, 0), "~Neu\tCtrl+N");
  EXPECT_EQ(PMText(aBar, 0), "~Neu");
  // A changed key replaces the shown one; no key, no tab.
  aPopup.ChangeAccelKey(5, KeyCode(KEY_F5));
  EXPECT_EQ(PMText(aPopup, 0), "~Neu\tF5");
  EXPECT_EQ(aPopup.ChangeAccelKey(5, KeyCode()).GetFullCode(), KEY_F5);
  EXPECT_EQ(PMText(aPopup, 0), "~Neu");
}

TEST_F(PopupTest, ItemsIdsQueriesAndTheirFailures) {
  PopupMenu aMenu;
  UniqueIndex& rIds = *maData.mpMenuIdIndex;
  ULONG nIds = rIds.Count();
  EXPECT_FALSE(aMenu.InsertItem(0, String("zero")));
  ASSERT_TRUE(aMenu.InsertItem(1, String("One")));
  aMenu.InsertSeparator();
  ASSERT_TRUE(aMenu.InsertItem(2, String("Two")));
  EXPECT_EQ(rIds.Count(), nIds + 3);  // the separator takes an id too
  // A duplicate id: FALSE and nothing changes.
  EXPECT_FALSE(aMenu.InsertItem(2, String("Again")));
  EXPECT_EQ(aMenu.GetItemCount(), 3);
  EXPECT_EQ(rIds.Count(), nIds + 3);
  EXPECT_EQ(std::string(aMenu.GetItemText(2).GetStr()), "Two");
  // Every platform id is 1000 or more and maps back to the menu and item.
  USHORT nPM = SHORT1FROMMR(WinSendMsg(aMenu.GethMenu(), MM_ITEMIDFROMPOSITION, MPFROMSHORT(2), MPVOID));
  EXPECT_GE(nPM, 1000);
  auto* e = static_cast<QXMenuIdEntry*>(rIds.Get(nPM));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->mpMenu, &aMenu);
  EXPECT_EQ(e->mnItemId, 2);
  // Queries by position and id.
  const struct {
    USHORT nPos, nId;
    MenuItemType eType;
  } aCases[] = {{0, 1, MENUITEM_TEXT}, {1, 0, MENUITEM_SEPARATOR}, {2, 2, MENUITEM_TEXT}, {3, 0, MENUITEM_NONE}};
  for (const auto& c : aCases) {
    EXPECT_EQ(aMenu.GetItemId(c.nPos), c.nId) << c.nPos;
    EXPECT_EQ(aMenu.GetItemType(c.nPos), c.eType) << c.nPos;
  }
  EXPECT_EQ(aMenu.GetItemPos(2), 2);
  EXPECT_EQ(aMenu.GetItemPos(9), 0xFFFF);
  // Unknown ids: nothing, 0, empty; IsItemEnabled TRUE.
  aMenu.CheckItem(9);
  EXPECT_FALSE(aMenu.IsItemChecked(9));
  EXPECT_TRUE(aMenu.IsItemEnabled(9));
  EXPECT_EQ(aMenu.ChangeHelpId(9, 5), 0u);
  EXPECT_EQ(aMenu.GetPopupMenu(9), nullptr);
  EXPECT_EQ(aMenu.GetItemText(9).Len(), 0);
  // Check, enable, help.
  aMenu.CheckItem(1);
  aMenu.EnableItem(2, FALSE);
  EXPECT_TRUE(aMenu.IsItemChecked(1));
  EXPECT_FALSE(aMenu.IsItemEnabled(2));
  EXPECT_TRUE(PMItem(aMenu, 2).afAttribute & MIA_DISABLED);
  aMenu.SetHelpText(1, String("The first"));
  EXPECT_EQ(aMenu.ChangeHelpId(1, 4711), 0u);
  EXPECT_EQ(aMenu.ChangeHelpId(1, 4712), 4711u);
  EXPECT_EQ(std::string(aMenu.GetHelpText(1).GetStr()), "The first");
  // Removing the separator gives its id back and keeps both item records.
  aMenu.RemoveItem(1);
  EXPECT_EQ(rIds.Count(), nIds + 2);
  EXPECT_EQ(std::string(aMenu.GetItemText(1).GetStr()), "One");
  EXPECT_EQ(std::string(aMenu.GetItemText(2).GetStr()), "Two");
  // No item at the position: nothing happens (no id handed back twice).
  aMenu.RemoveItem(7);
  EXPECT_EQ(rIds.Count(), nIds + 2);
  EXPECT_EQ(aMenu.GetItemCount(), 2);
  // Bitmaps: an empty one makes a text item; a real one a bitmap item, and back.
  VirtualDevice aDev;
  aDev.SetOutputSizePixel(Size(16, 10));
  Bitmap aBmp = aDev.GetBitmap(Point(), Size(16, 10));
  ASSERT_TRUE(aMenu.InsertItem(3, Bitmap()));
  EXPECT_EQ(aMenu.GetItemType(2), MENUITEM_TEXT);
  ASSERT_TRUE(aMenu.InsertItem(4, aBmp));
  EXPECT_EQ(aMenu.GetItemType(3), MENUITEM_BITMAP);
  EXPECT_EQ(PMItem(aMenu, 3).hItem, aBmp.GethBitmap());
  aMenu.SetItemBitmap(1, aBmp);
  EXPECT_EQ(aMenu.GetItemType(0), MENUITEM_BITMAP);
  aMenu.SetItemText(1, String("One again"));
  EXPECT_EQ(aMenu.GetItemType(0), MENUITEM_TEXT);
  EXPECT_EQ(PMText(aMenu, 0), "One again");
  aMenu.Clear();
  EXPECT_EQ(aMenu.GetItemCount(), 0);
  EXPECT_EQ(rIds.Count(), nIds);
}

TEST_F(PopupTest, HangingAPopupKeepsLongTextsAndCopiesOwnTheirPopups) {
  MenuBar aBar;
  PopupMenu aFile;
  ASSERT_TRUE(aFile.InsertItem(11, String("~Open")));
  aFile.ChangeAccelKey(11, KeyCode(KEY_A | KEY_CTRL));
  std::string aLong(300, 'x');
  ASSERT_TRUE(aBar.InsertItem(1, String(aLong.c_str())));
  EXPECT_EQ(aBar.ChangePopupMenu(1, &aFile), nullptr);
  EXPECT_EQ(aBar.GetPopupMenu(1), &aFile);
  EXPECT_TRUE(PMItem(aBar, 0).afStyle & MIS_SUBMENU);
  EXPECT_EQ(PMItem(aBar, 0).hwndSubMenu, aFile.GethMenu());
  EXPECT_EQ(aBar.GetItemText(1).Len(), 300);
  // Copies: the items, states, keys and a copy of each pop-up; help ids stay behind.
  aBar.ChangeHelpId(1, 77);
  aFile.EnableItem(11, FALSE);
  MenuBar aCopy(aBar);
  ASSERT_EQ(aCopy.GetItemCount(), 1);
  PopupMenu* pCopied = aCopy.GetPopupMenu(1);
  ASSERT_NE(pCopied, nullptr);
  EXPECT_NE(pCopied, &aFile);
  EXPECT_FALSE(pCopied->IsItemEnabled(11));
  EXPECT_EQ(pCopied->GetAccelKey(11).GetFullCode(), KEY_A | KEY_CTRL);
  EXPECT_EQ(aCopy.GetHelpId(1), 0u);
  // Unhung: the item is a plain item again.
  EXPECT_EQ(aBar.ChangePopupMenu(1, nullptr), &aFile);
  EXPECT_FALSE(PMItem(aBar, 0).afStyle & MIS_SUBMENU);
}

TEST_F(PopupTest, ExecuteAnswersTheChoiceWithSelectAlreadyRunOrZero) {
  PopupMenu aMenu;
  MenuLog aLog;
  aLog.Name(&aMenu, "ctx");
  ASSERT_TRUE(aMenu.InsertItem(1, String("~Cut")));
  ASSERT_TRUE(aMenu.InsertItem(2, String("~Copy")));
  aMenu.PushSelectHdl(Link::Create<&MenuLog::Select>(&aLog));
  aMenu.PushActivateHdl(Link::Create<&MenuLog::Activate>(&aLog));
  aMenu.PushDeactivateHdl(Link::Create<&MenuLog::Deactivate>(&aLog));
  Point aAt = mpAppWin->OutputToScreenPixel(Point(100, 50));
  // Dismissed with Esc: 0, no Select.
  EXPECT_EQ(ExecuteWith(aMenu, aAt, [] { PmTestKeyPress(VK_ESC, 0); }), 0);
  EXPECT_EQ(aLog.maLog, (std::vector<std::string>{"activate:ctx/0", "deactivate:ctx/0"}));
  EXPECT_FALSE(WinIsWindowVisible(aMenu.GethMenu()));
  // Chosen: the id, and Select ran before Execute returned.
  aLog.maLog.clear();
  // Painted, it has its top-left corner at the point (library screen pixels).
  SWP aSwp{};
  USHORT nGot = ExecuteWith(aMenu, aAt, [&] {
    WinUpdateWindow(aMenu.GethMenu());
    WinQueryWindowPos(aMenu.GethMenu(), &aSwp);
    POINTL p = ItemPoint(aMenu, 2);
    PmTestClick(p.x, p.y, 1);
  });
  EXPECT_EQ(nGot, 2);
  EXPECT_EQ(aLog.maLog, (std::vector<std::string>{"activate:ctx/0", "deactivate:ctx/0", "select:ctx/2"}));
  EXPECT_EQ(aSwp.x, aAt.X());
  EXPECT_EQ(maData.mnScreenHeight - (aSwp.y + aSwp.cy), aAt.Y());
  // Nothing to execute without items.
  PopupMenu aEmpty;
  EXPECT_EQ(aEmpty.Execute(aAt), 0);
}

TEST_F(PopupTest, HandlersOnTheApplicationMenuServeEverySubmenu) {
  MenuBar aBar;
  PopupMenu aFile, aEdit;
  MenuLog aAppLog, aEditLog;
  aAppLog.Name(&aBar, "bar");
  aAppLog.Name(&aFile, "file");
  aAppLog.Name(&aEdit, "edit");
  aEditLog.Name(&aEdit, "edit");
  ASSERT_TRUE(aBar.InsertItem(1, String("~File")));
  ASSERT_TRUE(aBar.InsertItem(2, String("~Edit")));
  ASSERT_TRUE(aFile.InsertItem(11, String("~Open")));
  ASSERT_TRUE(aEdit.InsertItem(21, String("Cu~t")));
  aBar.ChangePopupMenu(1, &aFile);
  aBar.ChangePopupMenu(2, &aEdit);
  maApp.ChangeAppMenu(&aBar);
  aBar.PushSelectHdl(Link::Create<&MenuLog::Select>(&aAppLog));
  aEdit.PushSelectHdl(Link::Create<&MenuLog::Select>(&aEditLog));
  // File has no handler of its own: the application menu's sees the choice.
  ClickItem(aBar, 1);
  ClickItem(aFile, 11);
  EXPECT_EQ(aAppLog.maLog, (std::vector<std::string>{"select:file/11"}));
  // Edit's own handler answers non-zero: the application menu's is not asked.
  aEditLog.mnAnswer = 1;
  ClickItem(aBar, 2);
  ClickItem(aEdit, 21);
  EXPECT_EQ(aEditLog.maLog, (std::vector<std::string>{"select:edit/21"}));
  EXPECT_EQ(aAppLog.maLog.size(), 1u);
  // Answering 0 it passes the choice on.
  aEditLog.mnAnswer = 0;
  ClickItem(aBar, 2);
  ClickItem(aEdit, 21);
  EXPECT_EQ(aAppLog.maLog.back(), "select:edit/21");
  EXPECT_EQ(maData.mpMenuContainer->Count(), 0u);
  // Popped handlers are gone.
  aBar.PopSelectHdl();
  ClickItem(aBar, 1);
  ClickItem(aFile, 11);
  EXPECT_EQ(aAppLog.maLog.size(), 2u);
  maApp.ChangeAppMenu(nullptr);
}

TEST_F(PopupTest, AMenuDeletedByItsOwnHandlerIsLeftAlone) {
  // Chosen in the bar: the handler deletes the pop-up it was chosen in.
  MenuBar aBar;
  auto* pFile = new PopupMenu;
  ASSERT_TRUE(aBar.InsertItem(1, String("~File")));
  ASSERT_TRUE(pFile->InsertItem(11, String("~Quit")));
  aBar.ChangePopupMenu(1, pFile);
  maApp.ChangeAppMenu(&aBar);
  MenuLog aLog;
  aLog.mpOnSelect = [&](Menu* p) {
    aBar.ChangePopupMenu(1, nullptr);
    delete p;
  };
  pFile->PushSelectHdl(Link::Create<&MenuLog::Select>(&aLog));
  ClickItem(aBar, 1);
  ClickItem(*pFile, 11);
  EXPECT_EQ(aLog.maLog.size(), 1u);
  EXPECT_EQ(maData.mpMenuContainer->Count(), 0u);
  // Executed: the handler deletes the executing menu; Execute still answers.
  auto* pCtx = new PopupMenu;
  ASSERT_TRUE(pCtx->InsertItem(7, String("~Gone")));
  MenuLog aCtxLog;
  aCtxLog.mpOnSelect = [](Menu* p) { delete p; };
  pCtx->PushSelectHdl(Link::Create<&MenuLog::Select>(&aCtxLog));
  USHORT nGot = ExecuteWith(*pCtx, mpAppWin->OutputToScreenPixel(Point(60, 60)), [&] {
    POINTL p = ItemPoint(*pCtx, 7);
    PmTestClick(p.x, p.y, 1);
  });
  EXPECT_EQ(nGot, 7);
  EXPECT_FALSE(maData.mpPopupState->mbExecuting);
  maApp.ChangeAppMenu(nullptr);
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

class MenuResTest : public MenuTest {};

TEST_F(MenuResTest, MenusFromRecordsWithTheirItemsKeysStatesAndPopups) {
  MenuBar aBar{ResId(USHORT(1))};
  ASSERT_EQ(aBar.GetItemCount(), 2);
  EXPECT_EQ(aBar.GetItemId(0), 1);
  EXPECT_EQ(aBar.GetHelpId(1), 0x10002u);
  PopupMenu* pFile = aBar.GetPopupMenu(1);
  ASSERT_NE(pFile, nullptr);
  EXPECT_EQ(std::string(pFile->GetText().GetStr()), "File");
  ASSERT_EQ(pFile->GetItemCount(), 4);
  EXPECT_EQ(pFile->GetItemType(2), MENUITEM_SEPARATOR);
  EXPECT_EQ(pFile->GetAccelKey(11).GetFullCode(), KEY_N | KEY_CTRL);
  EXPECT_EQ(pFile->GetAccelKey(12).GetFunction(), KEYFN_OPEN);
  EXPECT_FALSE(pFile->IsItemEnabled(12));
  EXPECT_EQ(std::string(pFile->GetHelpText(11).GetStr()), "A new document");
  EXPECT_EQ(std::string(pFile->GetItemText(11).GetStr()), "~New");
  EXPECT_EQ(PMText(*pFile, 0), "~New\tCtrl+N");
  PopupMenu* pRecent = pFile->GetPopupMenu(13);
  ASSERT_NE(pRecent, nullptr);
  EXPECT_TRUE(pRecent->IsItemChecked(131));
  PopupMenu aCtx{ResId(USHORT(2))};
  EXPECT_EQ(std::string(aCtx.GetText().GetStr()), "Context");
  EXPECT_EQ(aCtx.GetItemCount(), 3);
  EXPECT_TRUE(maApp.maErrors.empty());
  // Broken records: the resource error, and no item from the broken record.
  for (USHORT nId : {5, 6}) {
    maApp.maErrors.clear();
    PopupMenu aBroken{ResId(nId)};
    EXPECT_FALSE(maApp.maErrors.empty()) << nId;
    EXPECT_EQ(aBroken.GetPopupMenu(1), nullptr) << nId;
  }
  maApp.maErrors.clear();
}

TEST_F(MenuResTest, TheApplicationResourcesMenuBarBecomesTheApplicationMenu) {
  maApp.InitAppRes(ResId(USHORT(3)));
  MenuBar* pFirst = maData.mpResMenu;
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(maApp.GetAppMenu(), pFirst);
  EXPECT_EQ(pFirst->GetItemId(0), 7);
  EXPECT_EQ(WinQueryWindow(pFirst->GethMenu(), QW_PARENT), mpAppWin->GethFrameWnd());
  // A second one replaces it; the first is deleted.
  UniqueIndex& rIds = *maData.mpMenuIdIndex;
  ULONG nBefore = rIds.Count();
  maApp.InitAppRes(ResId(USHORT(4)));
  ASSERT_NE(maData.mpResMenu, nullptr);
  EXPECT_EQ(maApp.GetAppMenu(), maData.mpResMenu);
  EXPECT_EQ(maData.mpResMenu->GetItemCount(), 2);
  EXPECT_EQ(rIds.Count(), nBefore + 1);  // one id given back, two taken
}

// Records made here: a pop-up nested n deep under a bar's item, in a module of its own.
std::vector<uint8_t> NestedMenu(int nDepth) {
  auto put16 = [](std::vector<uint8_t>& r, size_t at, size_t v) {
    r[at] = uint8_t(v);
    r[at + 1] = uint8_t(v >> 8);
  };
  // Innermost first: a menu with one item without a pop-up.
  std::vector<uint8_t> aMenu;
  for (int level = 0; level <= nDepth; ++level) {
    std::vector<uint8_t> aItem(8 + 10 + 4, 0);
    put16(aItem, 2, 0x11D);
    put16(aItem, 8, level ? 4 : 0);
    put16(aItem, 10, 1);
    aItem[18] = 'x';
    aItem.insert(aItem.end(), aMenu.begin(), aMenu.end());
    put16(aItem, 4, aItem.size());
    put16(aItem, 6, aItem.size());
    std::vector<uint8_t> aOuter(10, 0);
    put16(aOuter, 2, 0x11C);
    put16(aOuter, 8, 1);
    aOuter.insert(aOuter.end(), aItem.begin(), aItem.end());
    aOuter.push_back(0);
    aOuter.push_back(0);
    put16(aOuter, 4, aOuter.size());
    put16(aOuter, 6, aOuter.size());
    aMenu = aOuter;
  }
  put16(aMenu, 0, 1);  // id 1
  // The module table: the marker and the menu.
  std::vector<uint8_t> aTable(24 + 2 * 12 + 8, 0);
  std::memcpy(aTable.data(), "QXRESTBL", 8);
  auto put32 = [&](size_t at, size_t v) {
    put16(aTable, at, v & 0xFFFF);
    put16(aTable, at + 2, v >> 16);
  };
  put32(8, 1);
  put32(16, 2);
  put16(aTable, 24, RSC_MARKER);
  put16(aTable, 26, RSC_MARKER_ID);
  put32(28, 48);
  put32(32, 8);
  const uint8_t aMarker[8] = {131, 0, 2, 1, 8, 0, 8, 0};
  std::memcpy(&aTable[48], aMarker, 8);
  put16(aTable, 36, RSC_MENU);
  put16(aTable, 38, 1);
  put32(40, aTable.size());
  put32(44, aMenu.size());
  aTable.insert(aTable.end(), aMenu.begin(), aMenu.end());
  put32(12, aTable.size());
  return aTable;
}

TEST_F(MenuResTest, NestingBeyondWhatTheManagerHoldsIsTheResourceError) {
  for (int nDepth : {29, 40}) {
    std::vector<uint8_t> aTable = NestedMenu(nDepth);
    ASSERT_EQ(PmRegisterModule("QXMENUNEST", aTable.data(), ULONG(aTable.size())), 0u);
    {
      ResMgr aMgr("QXMENUNEST");
      ResMgr* pPrev = Resource::GetResManager();
      Resource::SetResManager(&aMgr);
      maApp.maErrors.clear();
      {
        MenuBar aBar{ResId(USHORT(1))};
        int nLevels = 0;
        for (Menu* p = &aBar; p && p->GetPopupMenu(1); p = p->GetPopupMenu(1)) ++nLevels;
        EXPECT_EQ(maApp.maErrors.empty(), nDepth < 30) << nDepth;
        if (nDepth < 30) EXPECT_EQ(nLevels, nDepth) << nDepth;
        EXPECT_EQ(aMgr.GetDepth(), 0) << nDepth;
      }
      Resource::SetResManager(pPrev);
    }
    PmRegisterModule("QXMENUNEST", nullptr, 0);
  }
  maApp.maErrors.clear();
}

}  // namespace
}  // namespace wintest
