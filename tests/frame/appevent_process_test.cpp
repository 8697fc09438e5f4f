// Application events between two real programs: this test and frame_peer, which it starts.
// The clock is real here, since the other program runs on its own.
#include <unistd.h>

#include <string>

#include "frame_fixture.h"

namespace frametest {
namespace {

class ProcessApp : public Application {
 public:
  ProcessApp() {
    maWatchdog.ChangeTimeout(20000);
    maWatchdog.ChangeTimeoutHdl(LINK(this, ProcessApp, GiveUp));
    maLinger.ChangeTimeout(200);
    maLinger.ChangeTimeoutHdl(LINK(this, ProcessApp, End));
  }
  void AppEvent(const ApplicationEvent& rEvent) override {
    maEvents.push_back(std::string(rEvent.GetEvent().GetStr()) + "=" + rEvent.GetData().GetStr());
    // A little longer, so that the peer's end of the conversation is answered and it need
    // not wait for the answer in vain.
    maLinger.Start();
  }
  long GiveUp(Timer*) {
    mbTimedOut = TRUE;
    Quit();
    return 0;
  }
  long End(Timer*) {
    Quit();
    return 0;
  }
  std::vector<std::string> maEvents;
  BOOL mbTimedOut = FALSE;
  AutoTimer maWatchdog;
  Timer maLinger;
};

HWND TestWnd(WorkWindow* pWin) { return *reinterpret_cast<HWND*>(pWin); }
const internal::AppWindowEntries kTestAppWindow = {TestWnd, TestWnd, nullptr, nullptr};
const internal::Subsystem kTestFrameWindows = {.mpName = "test frame windows",
                                               .mpAppWindow = &kTestAppWindow};

TEST(AppEventProcess, StartsThePeerAndHearsItsAnswer) {
  HAB hAB = WinInitialize(0);
  HMQ hMQ = WinCreateMsgQueue(hAB, 0);
  ProcessApp aApp;
  QXDATA aData{};
  aData.mhAB = hAB;
  aData.mhMQ = hMQ;
  aData.mpApp = &aApp;
  SetQXData(&aData);
  ASSERT_TRUE(InitQX());
  // A name of its own, so that runs side by side on one machine do not answer each other.
  String aName = String("frame_proc_") + String((ULONG)getpid());
  aApp.ChangeAppName(aName);
  ASSERT_TRUE(WinRegisterClass(hAB, kTestWindowClass, TestWindowProc, 0, 0));
  HWND hWnd = WinCreateWindow(HWND_DESKTOP, kTestWindowClass, "", 0, 0, 0, 10, 10, 0, HWND_TOP, 1,
                              nullptr, nullptr);
  ASSERT_NE(hWnd, 0u);
  internal::AddSubsystem(&kTestFrameWindows);
  aData.mpAppWin = reinterpret_cast<WorkWindow*>(&hWnd);
  // The peer is answered from the loop below, not while this side still waits.
  internal::Timings().mnPollMs = 20;
  internal::Timings().mnReplyWaitMs = 0;

  aApp.maWatchdog.Start();
  EXPECT_TRUE(aApp.PostAppEvent("frame_peer", "", "Open", aName + ";plan.txt"));
  aApp.Execute();
  EXPECT_FALSE(aApp.mbTimedOut);
  EXPECT_EQ(aApp.maEvents, std::vector<std::string>{"Echo=Open:" + std::string(aName.GetStr()) +
                                                     ";plan.txt"});

  aApp.maWatchdog.Stop();
  aData.mpAppWin = nullptr;
  WinDestroyWindow(hWnd);
  DeInitQX();
  SetQXData(nullptr);
  internal::RemoveSubsystem(&kTestFrameWindows);
  internal::Timings() = internal::AppEventTimings();
  WinDestroyMsgQueue(hMQ);
  WinTerminate(hAB);
}

}  // namespace
}  // namespace frametest
