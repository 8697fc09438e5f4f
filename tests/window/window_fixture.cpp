/*
 * Starts the library before a window test and shuts it down after it, on the test's own thread.
 * SetUp makes the message queue first, then fills maData, lets BeforeInit change it, and registers
 * it ahead of InitQX; TearDown undoes these steps in reverse. Place and ClickAt run the queues
 * before they return, so a test sees the handlers' results straight away.
 */
#include "window_fixture.h"

#include "reference_image.h"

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
  BeforeInit(maData);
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
  // Platform y counts upwards from the bottom row: on a screen 600 high, library y 40 becomes 600
  // - 1 - 40 = 559.
  return POINTL{aScreen.X(), ScreenHeight() - 1 - aScreen.Y()};
}

void WindowTest::ClickAt(const Window& rWin, short nX, short nY, LONG nButton) {
  POINTL aPt = ScreenPoint(rWin, nX, nY);
  PmTestClick(aPt.x, aPt.y, nButton);
  Run();
}

void CheckReference(HWND hWnd, const std::string& rName, const std::string& rArea) {
  ULONG nCount = PmTestCapture(hWnd, nullptr, nullptr, 0);
  ASSERT_GT(nCount, 0u);
  SWP aSwp{};
  WinQueryWindowPos(hWnd, &aSwp);
  std::vector<uint32_t> aGot(nCount);
  ASSERT_EQ(PmTestCapture(hWnd, nullptr, reinterpret_cast<ULONG*>(aGot.data()), nCount), nCount);
  qxtest::CheckReferenceImage(aGot, aSwp.cx, aSwp.cy, rArea + "/reference/" + rName + ".png", rName);
}

}  // namespace wintest
