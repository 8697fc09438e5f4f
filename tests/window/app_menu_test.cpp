// The application menu: its bar on the application frame, the menu accelerators typed with
// the menus closed, the MDI window menu and the keyboard between the MDI frames' menus, and
// help asked for on a highlighted item.
#include <fstream>

#include "mdi_fixture.h"
#include "menu_fixture.h"
#include "temp_dir.h"

namespace wintest {
namespace {

constexpr USHORT kCtrlN = KEY_N | KEY_CTRL;

// A bar with File (New Ctrl+N, Open F5) and, for the second bar, Edit (Cut Ctrl+X).
struct Bars {
  MenuBar maFirst, maSecond;
  PopupMenu maFile, maEdit;
  MenuLog maLog;
  Bars() {
    maFirst.InsertItem(1, String("~File"));
    maFile.InsertItem(11, String("~New"));
    maFile.InsertItem(12, String("~Open"));
    maFile.ChangeAccelKey(11, KeyCode(kCtrlN));
    maFile.ChangeAccelKey(12, KeyCode(KEY_F5));
    maFirst.ChangePopupMenu(1, &maFile);
    maSecond.InsertItem(2, String("~Edit"));
    maSecond.InsertItem(3, String("~Help"));
    maEdit.InsertItem(21, String("Cu~t"));
    maEdit.ChangeAccelKey(21, KeyCode(KEY_A + ('x' - 'a') | KEY_CTRL));
    maSecond.ChangePopupMenu(2, &maEdit);
    maLog.Name(&maFile, "file");
    maLog.Name(&maEdit, "edit");
    for (Menu* p : {static_cast<Menu*>(&maFirst), static_cast<Menu*>(&maSecond)})
      p->PushSelectHdl(Link::Create<&MenuLog::Select>(&maLog));
  }
};

TEST_F(MenuTest, ChangeAppMenuMovesTheBarAndItsKeys) {
  LONG nBare = ClientHeight();
  Bars b;
  EXPECT_EQ(maApp.ChangeAppMenu(&b.maFirst), nullptr);
  EXPECT_EQ(maApp.GetAppMenu(), &b.maFirst);
  LONG nRow = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
  EXPECT_EQ(ClientHeight(), nBare - nRow);
  EXPECT_EQ(WinQueryWindow(b.maFirst.GethMenu(), QW_PARENT), mpAppWin->GethFrameWnd());
  EXPECT_TRUE(WinIsWindowVisible(b.maFirst.GethMenu()));
  // The keys of the bar's items work with the menus closed; nothing opens.
  Key(0, 'n', VK_CTRL);
  EXPECT_EQ(b.maLog.maLog, (std::vector<std::string>{"select:file/11"}));
  EXPECT_FALSE(WinIsWindowVisible(b.maFile.GethMenu()));
  Key(VK_F5);
  EXPECT_EQ(b.maLog.maLog.back(), "select:file/12");
  // A second bar: the old one leaves the frame and its keys stop working.
  EXPECT_EQ(maApp.ChangeAppMenu(&b.maSecond), &b.maFirst);
  EXPECT_EQ(ClientHeight(), nBare - nRow);
  EXPECT_NE(WinQueryWindow(b.maFirst.GethMenu(), QW_PARENT), mpAppWin->GethFrameWnd());
  EXPECT_FALSE(WinIsWindowVisible(b.maFirst.GethMenu()));
  b.maLog.maLog.clear();
  Key(0, 'n', VK_CTRL);
  Key(0, 'x', VK_CTRL);
  EXPECT_EQ(b.maLog.maLog, (std::vector<std::string>{"select:edit/21"}));
  // A bar that wraps into a second row takes another row from the client.
  WinSetWindowPos(mpAppWin->GethFrameWnd(), 0, 0, 0, 70, 300, SWP_SIZE);
  Run();
  SWP aBar{};
  WinQueryWindowPos(b.maSecond.GethMenu(), &aBar);
  EXPECT_EQ(aBar.cy, 2 * nRow);
  LONG nNarrow = ClientHeight();
  // No bar: the client has the frame to itself again.
  maApp.ChangeAppMenu(nullptr);
  EXPECT_EQ(ClientHeight(), nNarrow + 2 * nRow);
}

TEST_F(MenuTest, MenuKeysSkipDisabledItemsActiveDialogsAndMatchStandardCommands) {
  Bars b;
  maApp.ChangeAppMenu(&b.maFirst);
  EXPECT_TRUE(maApp.IsMenuAccelEnabled());
  const struct {
    const char* mpWhat;
    std::function<void()> mSetUp, mUndo;
    size_t mnSelects;
  } aCases[] = {
      {"plain", [] {}, [] {}, 1},
      {"disabled", [&] { b.maFile.EnableItem(11, FALSE); }, [&] { b.maFile.EnableItem(11, TRUE); }, 0},
      {"dialog active", [] { internal::FloatRecords()->mbDialogActive = TRUE; },
       [] { internal::FloatRecords()->mbDialogActive = FALSE; }, 0},
      {"switched off", [&] { maApp.DisableMenuAccel(); }, [&] { maApp.EnableMenuAccel(); }, 0},
      {"standard command", [&] { b.maFile.ChangeAccelKey(11, KeyCode(KEYFN_NEW)); }, [] {}, 1},
  };
  for (const auto& c : aCases) {
    b.maLog.maLog.clear();
    c.mSetUp();
    Key(0, 'n', VK_CTRL);
    EXPECT_EQ(b.maLog.maLog.size(), c.mnSelects) << c.mpWhat;
    c.mUndo();
  }
  // A key removed with its item stops working; the table follows lazily.
  b.maFile.RemoveItem(b.maFile.GetItemPos(11));
  b.maLog.maLog.clear();
  Key(0, 'n', VK_CTRL);
  EXPECT_TRUE(b.maLog.maLog.empty());
  maApp.ChangeAppMenu(nullptr);
}

TEST_F(MenuTest, APopupHungUnderItsOwnItemEndsTheTableWalk) {
  MenuBar aBar;
  PopupMenu aLoop;
  MenuLog aLog;
  aBar.InsertItem(1, String("~Loop"));
  aLoop.InsertItem(5, String("~Again"));
  aLoop.ChangeAccelKey(5, KeyCode(KEY_F5));
  aBar.ChangePopupMenu(1, &aLoop);
  aLoop.ChangePopupMenu(5, &aLoop);  // under its own item
  aLoop.PushSelectHdl(Link::Create<&MenuLog::Select>(&aLog));
  maApp.ChangeAppMenu(&aBar);
  Key(VK_F5);
  EXPECT_EQ(aLog.maLog.size(), 1u);
  ASSERT_NE(maData.mpMenuAccelTable, nullptr);
  EXPECT_EQ(maData.mpMenuAccelTable->maEntries.size(), 1u);
  aLoop.ChangePopupMenu(5, nullptr);
  maApp.ChangeAppMenu(nullptr);
}

TEST_F(MenuTest, TheMenuEventsFollowThePlatformMessages) {
  Bars b;
  MenuLog aAll;
  aAll.Name(&b.maFirst, "bar");
  aAll.Name(&b.maFile, "file");
  b.maFirst.PushActivateHdl(Link::Create<&MenuLog::Activate>(&aAll));
  b.maFirst.PushDeactivateHdl(Link::Create<&MenuLog::Deactivate>(&aAll));
  b.maFirst.PushHighlightHdl(Link::Create<&MenuLog::Highlight>(&aAll));
  maApp.ChangeAppMenu(&b.maFirst);
  ClickItem(b.maFirst, 1);
  EXPECT_EQ(maData.mpMenuContainer->Count(), 2u);  // the bar and File are open
  Key(VK_DOWN);
  Key(VK_ESC);
  Key(VK_ESC);
  EXPECT_EQ(maData.mpMenuContainer->Count(), 0u);
  EXPECT_EQ(aAll.maLog, (std::vector<std::string>{"activate:bar/0", "highlight:bar/1", "activate:file/0",
                                                  "highlight:file/11", "deactivate:file/0", "highlight:bar/0",
                                                  "deactivate:bar/0"}));
  maApp.ChangeAppMenu(nullptr);
}

class MDIMenuTest : public MDITest {};

TEST_F(MDIMenuTest, TheWindowMenuListsTheVisibleWindowsAfterOneClosed) {
  MenuBar aBar;
  PopupMenu aWindows;
  aWindows.InsertItem(100, String("~Tile"));
  AppBarWith(aBar, 1, "~Window", aWindows);
  EXPECT_EQ(maMDIApp.ChangeMDIMenu(&aWindows), nullptr);
  EXPECT_EQ(maMDIApp.GetMDIMenu(), &aWindows);
  auto* pA = new LogMDIWin(nullptr, "a");
  auto* pB = new LogMDIWin(nullptr, "b");
  auto* pC = new LogMDIWin(nullptr, "c");
  pA->SetText(String("Alpha"));
  pB->SetText(String("Beta"));
  pC->SetText(String("Gamma"));
  for (MDIWindow* p : {pA, pB, pC}) p->Show();
  Run();
  auto open = [&] { ClickMenuItem(aBar, 1); };
  auto texts = [&] {
    std::vector<std::string> a;
    for (USHORT i = 0; i < SHORT1FROMMR(WinSendMsg(aWindows.GethMenu(), MM_QUERYITEMCOUNT, MPVOID, MPVOID)); ++i) {
      USHORT nId = SHORT1FROMMR(WinSendMsg(aWindows.GethMenu(), MM_ITEMIDFROMPOSITION, MPFROMSHORT(i), MPVOID));
      char aBuf[64] = {0};
      WinSendMsg(aWindows.GethMenu(), MM_QUERYITEMTEXT, MPFROM2SHORT(nId, sizeof aBuf), MPFROMP(aBuf));
      USHORT nAttr = SHORT1FROMMR(WinSendMsg(aWindows.GethMenu(), MM_QUERYITEMATTR, MPFROM2SHORT(nId, FALSE),
                                             MPFROMSHORT(MIA_CHECKED)));
      a.push_back(std::to_string(nId) + (nAttr ? "*" : "") + aBuf);
    }
    return a;
  };
  open();
  std::vector<std::string> aThree = texts();
  ASSERT_EQ(aThree.size(), 5u);
  EXPECT_EQ(aThree[1], "1");  // the separator
  for (int i = 0; i < 2; ++i) {
    PmTestKeyPress(VK_ESC, 0);
    Run();
  }
  // The last one closed; opened again, only two entries are left.
  delete pC;
  maMDIApp.ChangeActiveWindow(pA);
  Run();
  open();
  std::vector<std::string> aTwo = texts();
  ASSERT_EQ(aTwo.size(), 4u);
  EXPECT_EQ(aTwo[2].substr(aTwo[2].size() - 5), "Alpha");
  EXPECT_EQ(aTwo[3].substr(aTwo[3].size() - 4), "Beta");
  // Item 3 (the second window) chosen: Beta becomes the active MDI window.
  EXPECT_EQ(Active(), pA);
  EXPECT_EQ(aTwo[2].substr(0, 2), "2*");  // the active one checked
  ClickMenuItem(aWindows, 3, TRUE);
  EXPECT_EQ(Active(), pB);
  maMDIApp.ChangeMDIMenu(nullptr);
  maMDIApp.ChangeAppMenu(nullptr);
  delete pA;
  delete pB;
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

class MDIKeysTest : public MDITest {};

TEST_F(MDIKeysTest, TheKeyboardGoesFromTheBarIntoTheActiveDocumentsSystemMenuAndBack) {
  MenuBar aBar;
  PopupMenu aFile;
  aFile.InsertItem(11, String("~Open"));
  AppBarWith(aBar, 1, "~File", aFile);
  auto* pDoc = new LogMDIWin(nullptr, "doc");
  pDoc->Show();
  Run();
  HWND hDocSys = WinWindowFromID(pDoc->GethFrameWnd(), FID_SYSMENU);
  ASSERT_NE(hDocSys, 0u);
  auto key = [&](USHORT vk) {
    PmTestKeyPress(vk, 0);
    Run();
  };
  key(VK_F10);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), aBar.GethMenu());
  key(VK_RIGHT);  // past the only item: the document's system menu
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), hDocSys);
  key(VK_LEFT);   // backwards from there: the application menu
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), aBar.GethMenu());
  key(VK_ESC);
  key(VK_ESC);
  maMDIApp.ChangeAppMenu(nullptr);
  delete pDoc;
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

TEST_F(MenuTest, F1OnAHighlightedItemStartsHelpAtItsHelpId) {
  qxtest::TempDir aDir{"libmenuhelp"};
  std::string aFile = aDir.Path() + "/menu.hlp";
  std::ofstream(aFile) << ".title Menu help\n.panel 100 Index page\nThe index.\n.panel 200 Opening\nHow to open.\n";
  Help aHelp;
  aHelp.SetHelpFile(String(aFile.c_str()));
  maApp.ChangeHelp(&aHelp);
  maApp.EnableHelp(HELPMODE_ALL);
  Bars b;
  b.maFile.ChangeHelpId(12, 200);
  maApp.ChangeAppMenu(&b.maFirst);
  ClickItem(b.maFirst, 1);
  Key(VK_DOWN);
  Key(VK_DOWN);  // Open
  Key(VK_F1);
  char aTitle[64] = {};
  WinQueryWindowText(WinQueryHelpViewer(maData.mhHelpInstance), sizeof aTitle, aTitle);
  EXPECT_STREQ(aTitle, "Menu help - Opening");
  Key(VK_ESC);
  Key(VK_ESC);
  maApp.DisableHelp(HELPMODE_ALL);
  maApp.ChangeHelp(nullptr);
  maApp.ChangeAppMenu(nullptr);
}

}  // namespace
}  // namespace wintest
