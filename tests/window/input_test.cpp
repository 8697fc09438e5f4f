// Mouse input as a person gives it: clicks, series of clicks, modifiers, dragging with the
// mouse captured, and presses meant for a child window.
#include "window_fixture.h"

namespace wintest {
namespace {

TEST_F(WindowTest, ClickReachesHandlersInLibraryCoordinates) {
  TestWindow aWin;
  Place(aWin, 100, 50, 200, 100);
  ClickAt(aWin, 10, 20);
  std::vector<Call> aDown = aWin.Take("down"), aUp = aWin.Take("up");
  ASSERT_EQ(aDown.size(), 1u);
  ASSERT_EQ(aUp.size(), 1u);
  EXPECT_EQ(aDown[0].maPos, Point(10, 20));
  EXPECT_EQ(aDown[0].mnClicks, 1);
  EXPECT_EQ(aDown[0].mnButtons, MOUSE_LEFT);
  EXPECT_EQ(aDown[0].mnMode, MOUSEMODE_LEFTPLAIN | MOUSEMODE_LEFT);
  EXPECT_EQ(aUp[0].mnClicks, 1);
  // The top-left pixel of the output area is (0, 0).
  EXPECT_EQ(aWin.OutputToScreenPixel(Point(0, 0)), Point(100, 50));
}

TEST_F(WindowTest, ClickSeriesCountsWithinTimeAndDistance) {
  TestWindow aWin;
  Place(aWin, 0, 0, 300, 200);
  const LONG nTime = maData.mnDblClkTime, nWidth = maData.mnDblClkWidth;
  ASSERT_GT(nTime, 10);
  ClickAt(aWin, 50, 50);
  PmTestAdvanceClock(nTime / 2);
  ClickAt(aWin, 51, 50);
  PmTestAdvanceClock(nTime / 2);
  ClickAt(aWin, 50, 51);
  // Too late: a new series.
  PmTestAdvanceClock(nTime + 1);
  ClickAt(aWin, 50, 50);
  // Too far: a new series.
  PmTestAdvanceClock(10);
  ClickAt(aWin, (short)(50 + nWidth + 1), 50);
  // Another modifier: a new series.
  PmTestAdvanceClock(10);
  PmTestKeyDown(VK_SHIFT, 0);
  ClickAt(aWin, (short)(50 + nWidth + 1), 50);
  PmTestKeyUp(VK_SHIFT, 0);
  Run();
  std::vector<Call> aDown = aWin.Take("down");
  ASSERT_EQ(aDown.size(), 6u);
  const USHORT aClicks[] = {1, 2, 3, 1, 1, 1};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(aDown[i].mnClicks, aClicks[i]) << "press " << i;
  EXPECT_EQ(aDown[5].mnButtons, MOUSE_LEFT | (MOUSE_SHIFT << 8));
  EXPECT_EQ(aDown[5].mnMode, MOUSEMODE_LEFT | MOUSEMODE_LEFTSHIFT);
  // The release reports the count of its press.
  EXPECT_EQ(aWin.Take("up")[2].mnClicks, 3);
}

TEST_F(WindowTest, ButtonModes) {
  TestWindow aWin;
  Place(aWin, 0, 0, 100, 100);
  ClickAt(aWin, 5, 5, 2);
  PmTestKeyDown(VK_CTRL, 0);
  ClickAt(aWin, 5, 5, 2);
  ClickAt(aWin, 5, 5, 1);
  PmTestKeyUp(VK_CTRL, 0);
  ClickAt(aWin, 5, 5, 3);
  Run();
  std::vector<Call> aDown = aWin.Take("down");
  ASSERT_EQ(aDown.size(), 4u);
  EXPECT_EQ(aDown[0].mnMode, MOUSEMODE_RIGHTPLAIN);
  EXPECT_EQ(aDown[0].mnButtons, MOUSE_RIGHT);
  EXPECT_EQ(aDown[1].mnMode, 0);  // right with Ctrl: no mode
  EXPECT_EQ(aDown[2].mnMode, MOUSEMODE_LEFT | MOUSEMODE_LEFTCTRL);
  EXPECT_EQ(aDown[3].mnButtons, MOUSE_MIDDLE);
  EXPECT_EQ(aDown[3].mnMode, 0);
}

TEST_F(WindowTest, DragWithCaptureFollowsTheMouseOutsideTheWindow) {
  TestWindow aWin;
  aWin.mbCaptureOnDown = TRUE;
  Place(aWin, 10, 10, 100, 100);
  POINTL aStart = ScreenPoint(aWin, 20, 20);
  PmTestMouseMove(aStart.x, aStart.y);
  PmTestMouseDown(1);
  Run();
  PmTestMouseMove(aStart.x + 200, aStart.y - 150);  // far right of and below the window
  Run();
  PmTestMouseUp(1);
  Run();
  std::vector<Call> aMoves = aWin.Take("move");
  ASSERT_FALSE(aMoves.empty());
  const Call& rLast = aMoves.back();
  EXPECT_EQ(rLast.maPos, Point(220, 170));
  EXPECT_EQ(rLast.mnButtons, MOUSE_LEFT);
  EXPECT_EQ(rLast.mnMode, MOUSEMODE_LEFT | MOUSEMODE_LEFTCTRL);
  std::vector<Call> aUp = aWin.Take("up");
  ASSERT_EQ(aUp.size(), 1u);
  EXPECT_EQ(aUp[0].maPos, Point(220, 170));
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

TEST_F(WindowTest, PressOverChildGoesToTheChildOnly) {
  TestWindow aParent;
  Place(aParent, 0, 0, 200, 200);
  TestWindow aChild(&aParent);
  aChild.SetPosSizePixel(Point(50, 50), Size(40, 40));
  aChild.Show();
  Run();
  ClickAt(aParent, 60, 60);
  EXPECT_TRUE(aParent.Take("down").empty());
  ASSERT_EQ(aChild.Take("down").size(), 1u);
  EXPECT_EQ(aChild.Take("down")[0].maPos, Point(10, 10));
}

}  // namespace
}  // namespace wintest
