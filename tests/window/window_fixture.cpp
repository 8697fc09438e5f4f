/*
 * Starts the library for each test on a fresh message queue and a virtual clock, and takes it down
 * in reverse order; the placing and clicking helpers run the queue before they return.
 */
#include "window_fixture.h"

namespace wintest {

void WindowTest::SetUp() {
  PmTestSetVirtualClock(TRUE);
  mhAB = WinInitialize(0);
  mhMQ = WinCreateMsgQueue(mhAB, 0);
  ASSERT_NE(mhMQ, 0u);
  maData.mhAB = mhAB;
  maData.mhMQ = mhMQ;
  maData.mpApp = &maApp;
  maData.mpAppFileName = "/opt/window/bin/wintest";
  SetQXData(&maData);
  ASSERT_TRUE(InitQX());
  PmTestMouseMove(1000, 5);
  Run();
}

void WindowTest::TearDown() {
  Run();
  DeInitQX();
  SetQXData(nullptr);
  WinDestroyMsgQueue(mhMQ);
  WinTerminate(mhAB);
}

void WindowTest::Place(Window& rWin, short nX, short nY, short nW, short nH) {
  rWin.SetPosSizePixel(Point(nX, nY), Size(nW, nH));
  rWin.Show();
  Run();
}

POINTL WindowTest::ScreenPoint(const Window& rWin, short nX, short nY) const {
  Point aScreen = rWin.OutputToScreenPixel(Point(nX, nY));
  // Flips y: with a screen height of 768, library y 40 becomes 768 - 1 - 40 = 727.
  return POINTL{aScreen.X(), ScreenHeight() - 1 - aScreen.Y()};
}

void WindowTest::ClickAt(const Window& rWin, short nX, short nY, LONG nButton) {
  POINTL aPt = ScreenPoint(rWin, nX, nY);
  PmTestClick(aPt.x, aPt.y, nButton);
  Run();
}

}  // namespace wintest
