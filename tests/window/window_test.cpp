// The window core: position and size, the border frame, showing, enabling, text, focus.
#include "window_fixture.h"

namespace wintest {
namespace {

TEST_F(WindowTest, PositionAndSizeInLibraryCoordinates) {
  TestWindow aWin;
  EXPECT_FALSE(aWin.IsVisible());
  EXPECT_EQ(aWin.GetSizePixel(), Size(0, 0));
  Place(aWin, 30, 40, 120, 80);
  EXPECT_TRUE(aWin.IsVisible());
  EXPECT_EQ(aWin.GetPosPixel(), Point(30, 40));
  EXPECT_EQ(aWin.GetOutputSizePixel(), Size(120, 80));
  SWP aSwp{};
  WinQueryWindowPos(aWin.GethFrameWnd(), &aSwp);
  EXPECT_EQ(aSwp.y, ScreenHeight() - 40 - 80);
  // A child counts from the top of its parent's output area.
  TestWindow aChild(&aWin);
  aChild.SetPosSizePixel(Point(5, 6), Size(10, 10));
  EXPECT_EQ(aChild.GetPosPixel(), Point(5, 6));
  WinQueryWindowPos(aChild.GethWnd(), &aSwp);
  EXPECT_EQ(aSwp.y, 80 - 6 - 10);
}

TEST_F(WindowTest, ChangeSizeKeepsTheTopEdge) {
  TestWindow aWin;
  Place(aWin, 50, 60, 100, 100);
  EXPECT_EQ(aWin.ChangeSizePixel(Size(140, 30)), Size(100, 100));
  Run();
  EXPECT_EQ(aWin.GetPosPixel(), Point(50, 60));
  EXPECT_EQ(aWin.GetSizePixel(), Size(140, 30));
  EXPECT_EQ(aWin.GetOutputSizePixel(), Size(140, 30));
  // Negative sizes become 0.
  aWin.ChangeSizePixel(Size(-5, 20));
  EXPECT_EQ(aWin.GetSizePixel(), Size(0, 20));
}

TEST_F(WindowTest, ResizeAndMoveOnlyOutsideBuilding) {
  TestWindow aWin;
  Run();
  // Creation and the library's own placing in Show report nothing.
  EXPECT_TRUE(aWin.Take("resize").empty());
  EXPECT_TRUE(aWin.Take("move-win").empty());
  aWin.Show();
  Run();
  EXPECT_TRUE(aWin.Take("move-win").empty());
  aWin.ChangeSizePixel(Size(50, 50));
  Run();
  EXPECT_EQ(aWin.Take("resize").size(), 1u);
  aWin.ChangePosPixel(Point(20, 20));
  Run();
  EXPECT_EQ(aWin.Take("move-win").size(), 1u);
  // The same position again is no move.
  aWin.ChangePosPixel(Point(20, 20));
  Run();
  EXPECT_EQ(aWin.Take("move-win").size(), 1u);
}

TEST_F(WindowTest, BorderFrameSurroundsTheInnerWindow) {
  TestWindow aWin(nullptr, WINSTYLE_BORDER);
  ASSERT_NE(aWin.GethWnd(), aWin.GethFrameWnd());
  EXPECT_EQ(WinQueryWindow(aWin.GethWnd(), QW_PARENT), aWin.GethFrameWnd());
  aWin.ChangeOutputSizePixel(Size(100, 50));
  aWin.ChangePosPixel(Point(10, 10));
  aWin.Show();
  Run();
  EXPECT_EQ(aWin.GetSizePixel(), Size(103, 53));
  EXPECT_EQ(aWin.GetOutputSizePixel(), Size(100, 50));
  SWP aSwp{};
  WinQueryWindowPos(aWin.GethWnd(), &aSwp);
  EXPECT_EQ(aSwp.x, 1);
  EXPECT_EQ(aSwp.y, 2);
  EXPECT_TRUE(WinIsWindowVisible(aWin.GethWnd()));
  aWin.Hide();
  EXPECT_FALSE(WinIsWindowVisible(aWin.GethWnd()));
  aWin.Disable();
  EXPECT_FALSE(aWin.IsEnabled());
  EXPECT_FALSE(WinIsWindowEnabled(aWin.GethWnd()));
  aWin.Enable();
  EXPECT_TRUE(WinIsWindowEnabled(aWin.GethWnd()));
  // Destroying the object removes both platform windows.
  HWND hFrame = aWin.GethFrameWnd(), hInner = aWin.GethWnd();
  {
    TestWindow* pTmp = new TestWindow(nullptr, WINSTYLE_BORDER);
    hFrame = pTmp->GethFrameWnd();
    hInner = pTmp->GethWnd();
    delete pTmp;
  }
  EXPECT_FALSE(WinIsWindow(mhAB, hFrame));
  EXPECT_FALSE(WinIsWindow(mhAB, hInner));
}

TEST_F(WindowTest, TextOfAPlainWindowIsKeptByTheLibrary) {
  TestWindow aWin;
  aWin.SetText("Plan");
  EXPECT_EQ(aWin.GetText(), String("Plan"));
  char aBuf[16] = "";
  WinQueryWindowText(aWin.GethWnd(), sizeof(aBuf), aBuf);
  EXPECT_STREQ(aBuf, "");
}

TEST_F(WindowTest, FocusRequestInsideGetFocusIsDeferred) {
  TestWindow aParent;
  Place(aParent, 0, 0, 200, 200);
  TestWindow aA(&aParent), aB(&aParent);
  aA.SetPosSizePixel(Point(0, 0), Size(50, 50));
  aB.SetPosSizePixel(Point(60, 0), Size(50, 50));
  aA.Show();
  aB.Show();
  aA.mpFocusTarget = &aB;
  aA.GrabFocus();
  // Inside A's GetFocus the request waits; A keeps the focus until the queue runs.
  EXPECT_TRUE(aA.HasFocus());
  EXPECT_FALSE(aB.HasFocus());
  EXPECT_EQ(maData.mpFocusWin, &aA);
  Run();
  EXPECT_FALSE(aA.HasFocus());
  EXPECT_TRUE(aB.HasFocus());
  EXPECT_EQ(maData.mpFocusWin, &aB);
  ASSERT_EQ(aA.Take("lose").size(), 1u);
  // A request whose focus window changed meanwhile is dropped.
  aB.mpFocusTarget = nullptr;
  aA.mpFocusTarget = nullptr;
  internal::DeferFocus(aA.GethWnd());
  aParent.GrabFocus();
  Run();
  EXPECT_FALSE(aA.HasFocus());
}

TEST_F(WindowTest, PlatformWindowThatCannotBeMadeIsReported) {
  TestWindow aParent;
  // The parent's platform window goes away behind the library's back.
  WinDestroyWindow(aParent.GethFrameWnd());
  EXPECT_EQ(aParent.GethWnd(), 0u);
  TestWindow aChild(&aParent);
  ASSERT_EQ(maApp.maErrors.size(), 1u);
  EXPECT_EQ(maApp.maErrors[0], EXC_SYSOBJNOTCREATED);
  EXPECT_EQ(aChild.GethWnd(), 0u);
  // The object stays usable on its null handle.
  aChild.Show();
  aChild.Invalidate();
  EXPECT_EQ(aChild.GetSizePixel(), Size(0, 0));
}

TEST_F(WindowTest, WindowDeletedByItsOwnHandler) {
  struct SelfDeleting : TestWindow {
    void MouseButtonDown(const MouseEvent&) override { delete this; }
  };
  SelfDeleting* pWin = new SelfDeleting;
  Place(*pWin, 0, 0, 50, 50);
  HWND hWnd = pWin->GethWnd();
  POINTL aPt = ScreenPoint(*pWin, 5, 5);
  PmTestClick(aPt.x, aPt.y, 1);
  Run();
  EXPECT_FALSE(WinIsWindow(mhAB, hWnd));
}

}  // namespace
}  // namespace wintest
