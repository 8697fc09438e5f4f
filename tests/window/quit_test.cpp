// The application window and the event loop: closing it from its system menu, destroying it
// while the loop runs, and a quit from elsewhere asking QueryExit, which its Close answers.
#include "window_fixture.h"

namespace wintest {
namespace {

class CountingAppWin : public WorkWindow {
 public:
  CountingAppWin()
      : WorkWindow(nullptr, WINSTYLE_APP | WINSTYLE_SIZEABLE | WINSTYLE_MOVEABLE |
                                WINSTYLE_MINABLE | WINSTYLE_MAXABLE | WINSTYLE_CLOSEABLE) {}
  BOOL Close() override {
    ++mnClose;
    return WorkWindow::Close();
  }
  int mnClose = 0;
};

class QuitTest : public WindowTest {
 protected:
  static POINTL Screen(HWND h, LONG x, LONG y) {
    POINTL p{x, y};
    WinMapWindowPoints(h, HWND_DESKTOP, &p, 1);
    return p;
  }
  void ClickMiddle(HWND h, const RECTL& r) {
    POINTL p = Screen(h, (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2);
    PmTestClick(p.x, p.y, 1);
    Run();
  }
  // Opens the frame's system menu with a click and chooses an item of its drop-down.
  void ChooseFromSysMenu(HWND hFrame, USHORT nId) {
    HWND hSys = WinWindowFromID(hFrame, FID_SYSMENU);
    RECTL r{};
    WinQueryWindowRect(hSys, &r);
    ClickMiddle(hSys, r);
    PmTestAdvanceClock(1000);
    MENUITEM aItem{};
    USHORT nSub = SHORT1FROMMR(WinSendMsg(hSys, MM_ITEMIDFROMPOSITION, 0, 0));
    WinSendMsg(hSys, MM_QUERYITEM, MPFROM2SHORT(nSub, FALSE), MPFROMP(&aItem));
    ASSERT_TRUE(WinIsWindowVisible(aItem.hwndSubMenu));
    WinSendMsg(aItem.hwndSubMenu, MM_QUERYITEMRECT, MPFROM2SHORT(nId, FALSE), MPFROMP(&r));
    ClickMiddle(aItem.hwndSubMenu, r);
  }
  int QuitsLeft() {
    int n = 0;
    QMSG aMsg;
    while (WinPeekMsg(mhAB, &aMsg, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) ++n;
    return n;
  }
};

TEST_F(QuitTest, CloseFromTheSystemMenuEndsTheLoopWithoutQueryExit) {
  CountingAppWin aWin;
  aWin.Show();
  Run();
  ChooseFromSysMenu(aWin.GethFrameWnd(), SC_CLOSE);
  maApp.Execute();
  EXPECT_EQ(aWin.mnClose, 1);
  EXPECT_FALSE(aWin.IsVisible());
  EXPECT_EQ(maApp.mnQueryExit, 0);
  EXPECT_EQ(QuitsLeft(), 0);  // the one of Quit ended the loop; PM's default posted none
}

TEST_F(QuitTest, DestroyingTheApplicationWindowEndsTheLoop) {
  CountingAppWin* pWin = new CountingAppWin;
  pWin->Show();
  Run();
  maApp.mpOnUserEvent = [](ULONG, void* p) { delete static_cast<CountingAppWin*>(p); };
  maApp.PostUserEvent(1, pWin);
  maApp.Execute();
  EXPECT_EQ(maApp.GetAppWindow(), nullptr);
  EXPECT_EQ(maApp.mnQueryExit, 0);
  EXPECT_EQ(QuitsLeft(), 0);
}

TEST_F(QuitTest, AQuitFromElsewhereAsksTheApplicationWindowsClose) {
  CountingAppWin aWin;
  aWin.Show();
  Run();
  WinPostMsg(aWin.GethFrameWnd(), WM_QUIT, 0, 0);
  maApp.Execute();
  EXPECT_EQ(maApp.mnQueryExit, 1);
  EXPECT_EQ(aWin.mnClose, 1);
  EXPECT_FALSE(aWin.IsVisible());
  // The Quit of Close is left over: Execute runs once per process.
  EXPECT_EQ(QuitsLeft(), 1);
}

}  // namespace
}  // namespace wintest
