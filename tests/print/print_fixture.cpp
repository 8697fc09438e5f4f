#include "print_fixture.h"

#include <chrono>
#include <thread>

namespace printtest {

void PrintTest::SetUp() {
  SpoolFixture::SetUp();
  PmTestSetVirtualClock(TRUE);
  mhAB = WinInitialize(0);
  mhMQ = WinCreateMsgQueue(mhAB, 0);
  ASSERT_NE(mhMQ, 0u);
  maData.mhAB = mhAB;
  maData.mhMQ = mhMQ;
  maData.mpApp = &maApp;
  maData.mpAppFileName = "/opt/print/bin/printtest";
  SetQXData(&maData);
  ASSERT_TRUE(InitQX());
}

void PrintTest::TearDown() {
  DeInitQX();
  SetQXData(nullptr);
  WinDestroyMsgQueue(mhMQ);
  WinTerminate(mhAB);
  SpoolFixture::TearDown();
}

void PrintTest::Pump() {
  QMSG aMsg;
  while (!maData.mbQuitSeen && WinPeekMsg(mhAB, &aMsg, 0, 0, 0, PM_NOREMOVE)) maApp.Reschedule();
}

// The print thread's end message may arrive between the two pumps: the end timer then starts
// after the clock was advanced, and waiting for a message would wait for good (nothing else
// comes while the virtual clock stands still). So the loop never blocks: it gives the processor
// away and is bounded by host time.
void PrintTest::WaitEnd(LogPrinter& rPrinter) {
  int nEnds = rPrinter.mnEnds;
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (rPrinter.mnEnds == nEnds && std::chrono::steady_clock::now() < giveUp) {
    Pump();
    if (rPrinter.mnEnds != nEnds) break;
    PmTestAdvanceClock(50);
    Pump();
    if (rPrinter.mnEnds != nEnds) break;
    std::this_thread::yield();
  }
}

PMSPOOLJOB PrintTest::LastJob() const {
  PMSPOOLJOB j{};
  ULONG n = PmTestSpoolJobCount();
  if (n) PmTestSpoolJobQuery(n - 1, &j);
  return j;
}

void PrintTest::DrawPage(OutputDevice& rDev, int nPage) {
  rDev.ChangePen(Pen(Color(COL_BLUE), 2));
  rDev.ChangeFillInBrush(Brush(Color(nPage % 2 ? COL_RED : COL_GREEN), BRUSH_SOLID));
  rDev.DrawRect(Rectangle(Point(2, 2), Size(30, 20)));
  rDev.DrawLine(Point(0, 0), Point(80, 60));
  rDev.ChangeFont(Font(String("Helv"), Size(0, 10)));
  rDev.DrawText(Point(4, 30), String(("Page " + std::to_string(nPage)).c_str()));
  rDev.IntersectClipRegion(Rectangle(Point(40, 0), Size(40, 40)));
  rDev.DrawEllipse(Rectangle(Point(30, 5), Size(40, 30)));
  rDev.ChangeClipRegion();
}

}  // namespace printtest
