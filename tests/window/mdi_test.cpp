// MDI windows: the MDI client and its layout among the application window's children, the
// cascade of windows shown, the Ctrl key system commands, the activation between MDI windows
// and with the application's, Ctrl+Tab, a maximized window through a resize, and the active
// window's destruction.
#include <cstddef>
#include <cstring>
#include <memory>

#include "mdi_fixture.h"

namespace wintest {
namespace {

// Checks how MDI windows live inside the application window, after a first test of the step
// arithmetic on plain numbers. The fixture's tests start from one application window of 900 by
// 700; its MDI client takes the room the other children leave, and the client's size and the title
// height give the cascade its places. Activation is followed in two views that must agree, the
// library's active window and the top of the client's z-order. The log is compared as a whole
// string, so it is cleared just before the action under test, and Run() lets queued messages be
// handled before results are read.
TEST(MDICascadeSteps, ByClientHeightAndTitleHeight) {
  struct Case {
    LONG nHeight, nTitle;
    USHORT nSteps;
  };
  // The result is never below 1 here, even for a client without height or one lower than two
  // titles (40 against 44). With 400 and 22 the 6 steps put the last window 6 * 22 = 132 down,
  // which leaves it 400 - 132 = 268 pixels of height.
  const Case aCases[] = {
      {0, 22, 1},   {40, 22, 1},  {100, 22, 2}, {200, 22, 2},
      {400, 22, 6}, {1000, 22, 19}, {300, 0, 1},  // no title height: no division
  };
  for (const Case& c : aCases)
    EXPECT_EQ(internal::CascadeSteps(c.nHeight, c.nTitle), c.nSteps)
        << c.nHeight << " / " << c.nTitle;
}

TEST_F(MDITest, TheClientFillsTheApplicationWindowAndKeepsItsSize) {
  ASSERT_NE(Client(), 0u);
  // The parent is the application's output window, not its frame, so the client shares the origin
  // and size of the output area.
  EXPECT_EQ(WinQueryWindow(Client(), QW_PARENT), mpAppWin->GethWnd());
  Size aOut = mpAppWin->GetOutputSizePixel();
  SWP aSwp = Pos(Client());
  EXPECT_EQ(aSwp.x, 0);
  EXPECT_EQ(aSwp.y, 0);
  EXPECT_EQ(aSwp.cx, aOut.Width());
  EXPECT_EQ(aSwp.cy, aOut.Height());
  EXPECT_EQ(maData.mnMDIClientWidth, aOut.Width());
  EXPECT_EQ(maData.mnMDIClientHeight, aOut.Height());
  // The steps depend on the client's height, so they have to be worked out again whenever the
  // layout changes it.
  EXPECT_EQ(maData.mnCascadeSteps, internal::CascadeSteps(aOut.Height(), maData.mnTitleHeight));
  // The workspace colour shows where no window is.
  POINTL aPt = ScreenPoint(*mpAppWin, 20, 20);
  // No MDI window has been shown yet, so the pixel belongs to the client itself. The mask leaves
  // the 24 colour bits to compare.
  EXPECT_EQ(PmTestQueryPel(aPt.x, aPt.y) & 0xFFFFFF,
            (ULONG)WinQuerySysColor(HWND_DESKTOP, SYSCLR_APPWORKSPACE, 0) & 0xFFFFFF);
}

TEST_F(MDITest, ChildrenAlongTheEdgesTakeTheirRoomFromTheClient) {
  Size aOut = mpAppWin->GetOutputSizePixel();
  short nW = aOut.Width(), nH = aOut.Height();
  struct Case {
    const char* pName;
    short nX, nY, nCX, nCY;
    RECTL aClient;  // PM: left, bottom, right, top
  };
  // Bars are placed in library coordinates, counted from the top, while the client is read in
  // PM's, counted from the bottom. The tool bar at y 0 therefore lowers the client's top edge to
  // nH - 30, and the status bar at nH - 20 raises its bottom edge to 20. A child covering
  // everything or lying outside the area takes no room.
  const Case aCases[] = {
      {"tool bar", 0, 0, nW, 30, {0, 0, nW, (LONG)(nH - 30)}},
      {"status bar", 0, (short)(nH - 20), nW, 20, {0, 20, nW, nH}},
      {"left", 0, 0, 40, nH, {40, 0, nW, nH}},
      {"covering", 0, 0, nW, nH, {0, 0, nW, nH}},
      {"outside", (short)(nW + 10), 0, 50, 50, {0, 0, nW, nH}},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pName);
    {
      TestWindow aBar(mpAppWin);
      Place(aBar, c.nX, c.nY, c.nCX, c.nCY);
      SWP aSwp = Pos(Client());
      EXPECT_EQ(aSwp.x, c.aClient.xLeft);
      EXPECT_EQ(aSwp.y, c.aClient.yBottom);
      EXPECT_EQ(aSwp.x + aSwp.cx, c.aClient.xRight);
      EXPECT_EQ(aSwp.y + aSwp.cy, c.aClient.yTop);
    }
    // The bar gone, the client has the whole area again.
    SWP aSwp = Pos(Client());
    EXPECT_EQ(aSwp.cx, nW);
    EXPECT_EQ(aSwp.cy, nH);
  }
  // A tool bar and a status bar at once: the client between them.
  TestWindow aTool(mpAppWin), aStatus(mpAppWin);
  Place(aTool, 0, 0, nW, 30);
  Place(aStatus, 0, (short)(nH - 20), nW, 20);
  SWP aSwp = Pos(Client());
  // The status bar lifts the client by 20 and both bars together take 30 + 20 = 50 from its
  // height.
  EXPECT_EQ(aSwp.y, 20);
  EXPECT_EQ(aSwp.cy, nH - 50);
  aStatus.Hide();
  // Hiding a bar is enough to give its 20 pixels back; it need not be destroyed.
  EXPECT_EQ(Pos(Client()).cy, nH - 30);
}

TEST_F(MDITest, WindowsShownOneAfterTheOtherCascadeByTheTitleHeight) {
  LogMDIWin aA(&maLog, "a"), aB(&maLog, "b");
  aA.Show();
  aB.Show();
  Run();
  EXPECT_EQ(WinQueryWindow(aA.GethFrameWnd(), QW_PARENT), Client());
  EXPECT_EQ(aA.GetParent(), mpAppWin);
  // All windows get the same size, the client less the whole run of steps, so the one at the last
  // step ends exactly at the client's right and bottom edges.
  LONG nT = maData.mnTitleHeight, nStep = nT * maData.mnCascadeSteps;
  EXPECT_EQ(aA.GetPosPixel(), Point(0, 0));
  EXPECT_EQ(aB.GetPosPixel(), Point((short)nT, (short)nT));
  EXPECT_EQ(aA.GetSizePixel(), Size((short)(maData.mnMDIClientWidth - nStep),
                                    (short)(maData.mnMDIClientHeight - nStep)));
  // The next step would pass the client's height: back to the corner.
  std::vector<std::unique_ptr<LogMDIWin>> aMore;
  // Windows a and b took offsets 0 and 1, so this loop fills 2 up to mnCascadeSteps: with 6 steps,
  // five windows at 2 to 6 title heights. With a single step it does not run, as b already stands
  // at the last place.
  for (USHORT i = 0; i + 1 < maData.mnCascadeSteps; ++i) {
    aMore.push_back(std::make_unique<LogMDIWin>(nullptr, "x"));
    aMore.back()->Show();
    EXPECT_EQ(aMore.back()->GetPosPixel(), Point((short)(nT * (i + 2)), (short)(nT * (i + 2))));
  }
  LogMDIWin aC(&maLog, "c");
  aC.Show();
  EXPECT_EQ(aC.GetPosPixel(), Point(0, 0));
  // Two windows before the loop, steps - 1 in it and one after: steps + 2.
  EXPECT_EQ(maMDIApp.GetWindowCount(), maData.mnCascadeSteps + 2);
}

TEST_F(MDITest, TheFrameHasTheCtrlKeyCommandsInItsTableAndMenu) {
  LogMDIWin aA(&maLog, "a");
  HACCEL hAccel = WinQueryAccelTable(mhAB, aA.GethFrameWnd());
  ASSERT_NE(hAccel, 0u);
  alignas(ACCELTABLE) BYTE aBuf[sizeof(ACCELTABLE) + 8 * sizeof(ACCEL)] = {};
  // ACCELTABLE already holds the first entry, so seven entries take its size plus six more. The
  // buffer has room for nine, which lets a table that is too long show up in the returned size.
  ASSERT_EQ(WinCopyAccelTable(hAccel, reinterpret_cast<ACCELTABLE*>(aBuf), sizeof(aBuf)),
            sizeof(ACCELTABLE) + 6 * sizeof(ACCEL));
  EXPECT_EQ(reinterpret_cast<ACCELTABLE*>(aBuf)->cAccel, 7);
  auto Entry = [&](size_t i) {
    ACCEL a;
    // Copied out by byte offset, because aaccel is declared with one element and the further
    // entries lie behind it.
    std::memcpy(&a, aBuf + offsetof(ACCELTABLE, aaccel) + i * sizeof(ACCEL), sizeof(a));
    return a;
  };
  EXPECT_EQ(Entry(0).key, VK_F4);
  EXPECT_EQ(Entry(0).cmd, SC_CLOSE);
  EXPECT_EQ(Entry(0).fs, AF_VIRTUALKEY | AF_CONTROL | AF_SYSCOMMAND);
  EXPECT_EQ(Entry(2).cmd, SC_NEXT);
  EXPECT_EQ(Entry(6).key, VK_F10);
  EXPECT_EQ(Entry(6).cmd, SC_MAXIMIZE);
  HWND hSys = WinWindowFromID(aA.GethFrameWnd(), FID_SYSMENU);
  char aText[64] = {0};
  WinSendMsg(hSys, MM_QUERYITEMTEXT, MPFROM2SHORT(SC_CLOSE, sizeof(aText)), MPFROMP(aText));
  std::string aClose(aText);
  ASSERT_NE(aClose.find('\t'), std::string::npos);
  EXPECT_EQ(aClose.substr(aClose.find('\t')), "\tCtrl+F4");
  WinSendMsg(hSys, MM_QUERYITEMTEXT, MPFROM2SHORT(SC_MAXIMIZE, sizeof(aText)), MPFROMP(aText));
  EXPECT_NE(std::string(aText).find("\tCtrl+F10"), std::string::npos) << aText;
}

// Both halves send the same command to the same MDI frame; the key held down decides which window
// is closed. The key must therefore be down, and its message handled by Run(), before the command
// is sent, and be released before the next half.
TEST_F(MDITest, CtrlF4ClosesTheMDIWindowAndAltF4TheApplicationWindow) {
  LogMDIWin aA(&maLog, "a");
  aA.Show();
  Run();
  maLog.clear();
  // What the accelerator translation sends for Ctrl+F4 and for Alt+F4 in the MDI frame.
  PmTestKeyDown(VK_CTRL, 0);
  Run();
  WinSendMsg(aA.GethFrameWnd(), WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE),
             MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
  PmTestKeyUp(VK_CTRL, 0);
  Run();
  // Hidden by the default Close, it gives up the activation.
  EXPECT_EQ(maLog, "a:close a:deactivate(0) ");
  EXPECT_FALSE(aA.IsVisible());
  aA.Show();
  Run();
  maLog.clear();
  PmTestKeyDown(VK_ALT, 0);
  Run();
  WinSendMsg(aA.GethFrameWnd(), WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE),
             MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
  PmTestKeyUp(VK_ALT, 0);
  Run();
  // The MDI window logs nothing here, and the application window refuses to close, so both are
  // still there for the checks and the teardown.
  EXPECT_EQ(maLog, "app:close ");
  EXPECT_TRUE(aA.IsVisible());
}

TEST_F(MDITest, ClickingFromOneMDIWindowIntoAnotherIsASwitch) {
  LogMDIWin aA(&maLog, "a"), aB(&maLog, "b");
  aA.Show();
  aB.Show();
  Run();
  EXPECT_EQ(Active(), &aB);
  EXPECT_EQ(WinQueryWindow(Client(), QW_TOP), aB.GethFrameWnd());
  maLog.clear();
  // a's corner that b does not cover.
  ClickAt(aA, 3, 3);
  // The order counts: the old window is told before the new one, and both see IsMDIActivate() set
  // because the activation stays among MDI windows.
  EXPECT_EQ(maLog, "b:deactivate(1) a:activate(1) ");
  EXPECT_EQ(Active(), &aA);
  EXPECT_EQ(WinQueryWindow(Client(), QW_TOP), aA.GethFrameWnd());
  EXPECT_TRUE(aA.IsActive());
  EXPECT_FALSE(aB.IsActive());
  // For PM the application's frame stays the active window throughout; a switch between MDI
  // windows is the library's own affair.
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), mpAppWin->GethFrameWnd());
}

TEST_F(MDITest, TheApplicationLosingAndRegainingTheActivationIsNoSwitch) {
  LogMDIWin aA(&maLog, "a"), aB(&maLog, "b");
  aA.Show();
  aB.Show();
  Run();
  maLog.clear();
  {
    OtherThreadFrame aOther;
    WinSetActiveWindow(HWND_DESKTOP, aOther.Frame());
    Run();
    // The activation leaves for a frame of another thread, so IsMDIActivate() is not set, and a,
    // which was not active, hears nothing.
    EXPECT_EQ(maLog, "b:deactivate(0) ");
    maLog.clear();
    WinSetActiveWindow(HWND_DESKTOP, mpAppWin->GethFrameWnd());
    Run();
    EXPECT_EQ(maLog, "b:activate(0) ");
    maLog.clear();
  }
  // The other frame is destroyed at the end of the block, after the log was cleared. Any call its
  // going causes would stay in the log and spoil the comparison after the click.
  Run();
  EXPECT_EQ(Active(), &aB);
  // Then a switch to the other window after a deactivation that was none: one Deactivate.
  ClickAt(aA, 3, 3);
  EXPECT_EQ(maLog, "b:deactivate(1) a:activate(1) ");
}

TEST_F(MDITest, CtrlTabGoesThroughTheListAndWraps) {
  LogMDIWin aA(&maLog, "a"), aB(&maLog, "b"), aC(&maLog, "c");
  aA.Show();
  aB.Show();
  aC.Show();
  Run();
  ASSERT_EQ(Active(), &aC);
  // The walk follows the list, in order of creation, and not the z-order. It starts at c, the
  // last, so the first Ctrl+Tab already wraps to a.
  MDIWindow* aExpected[] = {&aA, &aB, &aC};
  for (MDIWindow* p : aExpected) {
    PmTestKeyDown(VK_CTRL, 0);
    PmTestKeyPress(VK_TAB, 0);
    PmTestKeyUp(VK_CTRL, 0);
    Run();
    EXPECT_EQ(Active(), p);
    EXPECT_EQ(WinQueryWindow(Client(), QW_TOP), p->GethFrameWnd());
  }
  // Backwards from c: b.
  PmTestKeyDown(VK_CTRL, 0);
  PmTestKeyDown(VK_SHIFT, 0);
  PmTestKeyPress(VK_BACKTAB, 0);
  PmTestKeyUp(VK_SHIFT, 0);
  PmTestKeyUp(VK_CTRL, 0);
  Run();
  EXPECT_EQ(Active(), &aB);
}

TEST_F(MDITest, AMaximizedWindowStaysMaximizedThroughTheApplicationsResize) {
  LogMDIWin aA(&maLog, "a");
  aA.Show();
  aA.Maximize();
  Run();
  EXPECT_TRUE(aA.IsMaximized());
  mpAppWin->ChangeSizePixel(Size(700, 500));
  Run();
  Size aOut = mpAppWin->GetOutputSizePixel();
  SWP aClient = Pos(Client());
  EXPECT_EQ(aClient.cx, aOut.Width());
  EXPECT_EQ(aClient.cy, aOut.Height());
  EXPECT_TRUE(aA.IsMaximized());
  SWP aSwp = Pos(aA.GethFrameWnd());
  // A maximized frame covers its parent with its sizing border outside.
  EXPECT_LE(aSwp.x, 0);
  EXPECT_LE(aSwp.y, 0);
  EXPECT_GE(aSwp.x + aSwp.cx, aClient.cx);
  EXPECT_GE(aSwp.y + aSwp.cy, aClient.cy);
  // The count runs from the window's construction, so calls made during SetUp() are included;
  // hence a lower bound and not an exact number.
  EXPECT_GE(mpAppWin->mnResize, 2);
}

TEST_F(MDITest, DestroyingTheActiveWindowActivatesTheFirstOfTheList) {
  auto pA = std::make_unique<LogMDIWin>(&maLog, "a");
  auto pB = std::make_unique<LogMDIWin>(&maLog, "b");
  auto pC = std::make_unique<LogMDIWin>(&maLog, "c");
  pA->Show();
  pB->Show();
  pC->Show();
  Run();
  ASSERT_EQ(Active(), pC.get());
  pC.reset();
  Run();
  // The successor is a, the first in the list, although b was active before c and lay directly
  // below it.
  EXPECT_EQ(Active(), pA.get());
  EXPECT_EQ(WinQueryWindow(Client(), QW_TOP), pA->GethFrameWnd());
  // A window deactivated last and then destroyed is not called again.
  pA.reset();
  Run();
  EXPECT_EQ(Active(), pB.get());
  pB.reset();
  Run();
  EXPECT_EQ(Active(), nullptr);
  EXPECT_EQ(maMDIApp.GetWindowCount(), 0);
}

TEST_F(MDITest, HidingTheLastVisibleWindowClearsTheActiveOneAndTheCascade) {
  LogMDIWin aA(&maLog, "a"), aB(&maLog, "b");
  aA.Show();
  aB.Show();
  Run();
  aB.Hide();
  Run();
  EXPECT_NE(Active(), nullptr);
  aA.Hide();
  Run();
  EXPECT_EQ(Active(), nullptr);
  EXPECT_EQ(maMDIApp.GetVisibleWindowCount(), 0);
  LogMDIWin aC(&maLog, "c");
  aC.Show();
  Run();
  // Windows a and b still exist but are hidden. The cascade starts again once no window is
  // visible; had it gone on, c would be placed after b's step instead of in the corner.
  EXPECT_EQ(aC.GetPosPixel(), Point(0, 0));
  EXPECT_EQ(Active(), &aC);
}

// The three images build on one another: the window minimized for the second is still an icon in
// the third, where another is maximized over the cascade. The fixed size and texts keep the
// pictures reproducible.
TEST_F(MDITest, ReferenceImagesOfTiledAndCascadedWindows) {
  mpAppWin->SetText(String("Documents"));
  mpAppWin->SetPosSizePixel(Point(0, 0), Size(420, 320));
  std::vector<std::unique_ptr<LogMDIWin>> aWins;
  const char* aNames[] = {"One", "Two", "Three", "Four"};
  for (const char* p : aNames) {
    aWins.push_back(std::make_unique<LogMDIWin>(nullptr, p));
    aWins.back()->SetText(String(p));
    aWins.back()->Show();
  }
  Run();
  maMDIApp.Tile();
  Run();
  CheckReference(mpAppWin->GethFrameWnd(), "mdi_tiled");
  aWins[0]->Minimize();
  Run();
  maMDIApp.Cascade();
  Run();
  EXPECT_TRUE(aWins[0]->IsMinimized());
  CheckReference(mpAppWin->GethFrameWnd(), "mdi_cascaded");
  aWins[2]->Maximize();
  Run();
  CheckReference(mpAppWin->GethFrameWnd(), "mdi_maximized");
}

TEST_F(MDITest, MDIWindowsFromTheirRecords) {
  MDIWindow aLetter(nullptr, ResId(320));
  EXPECT_TRUE(maMDIApp.maErrors.empty());
  EXPECT_TRUE(aLetter.IsVisible());
  EXPECT_TRUE(aLetter.IsMaximized());
  EXPECT_TRUE(aLetter.IsCloseable());
  EXPECT_EQ(std::string(aLetter.GetText().GetStr()), "Letter");
  EXPECT_EQ(WinQueryWindow(aLetter.GethFrameWnd(), QW_PARENT), Client());
  EXPECT_EQ(Active(), &aLetter);
  aLetter.Restore();
  // The record's own size is kept behind the maximized state and comes back with Restore().
  EXPECT_EQ(aLetter.GetSizePixel(), Size(300, 200));
  MDIWindow aDraft(nullptr, ResId(321));
  EXPECT_FALSE(aDraft.IsVisible());
  // A window that its record leaves hidden is counted in the list all the same.
  EXPECT_EQ(maMDIApp.GetWindowCount(), 2);
  // Cut short before the state: the resource error, and the window stays hidden.
  MDIWindow aBroken(nullptr, ResId(322));
  // The whole vector is compared, so this also shows that the second record raised no error.
  EXPECT_EQ(maMDIApp.maErrors, std::vector<short>{EXC_RSCNOTLOADED});
  EXPECT_FALSE(aBroken.IsVisible());
}

}  // namespace
}  // namespace wintest
