// The frame's hot paths against the platform doing the same work alone:
// - user events posted and processed through Application::Execute, against queue messages
//   posted and taken with WinGetMsg/WinDispatchMsg;
// - 1000 library timers served from the one PM timer, against 1000 PM timers each delivering
//   its own WM_TIMER.
// speed_vs_ref = the platform's time / the library's time for the same number of events; the
// reported time is the library's alone.
#include <benchmark/benchmark.h>

#include <chrono>

#include <pm/testing.h>

#include "frame/FrameImpl.h"

namespace {

using Clock = std::chrono::steady_clock;

class BenchApp : public Application {
 public:
  void UserEvent(ULONG nEvent, void*) override {
    if (nEvent == 0) WinPostQueueMsg(GetQXData()->mhMQ, WM_QUIT, 0, 0);
  }
};

// A started library for the length of one benchmark.
struct Library {
  Library() {
    PmTestSetVirtualClock(TRUE);
    maData.mhAB = WinInitialize(0);
    maData.mhMQ = WinCreateMsgQueue(maData.mhAB, 32768);  // room for a whole batch
    maData.mpApp = &maApp;
    SetQXData(&maData);
    InitQX();
  }
  ~Library() {
    DeInitQX();
    SetQXData(nullptr);
    WinDestroyMsgQueue(maData.mhMQ);
    WinTerminate(maData.mhAB);
  }
  BenchApp maApp;
  QXDATA maData{};
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_UserEventsThroughExecute(benchmark::State& rState) {
  Library aLib;
  const ULONG nEvents = (ULONG)rState.range(0);
  double nOurs = 0, nRef = 0;
  QMSG aMsg;
  for (auto _ : rState) {
    Clock::time_point t0 = Clock::now();
    for (ULONG i = nEvents; i-- > 0;) aLib.maApp.PostUserEvent(i);
    aLib.maApp.Execute();
    Clock::time_point t1 = Clock::now();
    for (ULONG i = nEvents; i-- > 0;) WinPostQueueMsg(aLib.maData.mhMQ, WM_USER, MPFROMLONG(i), 0);
    WinPostQueueMsg(aLib.maData.mhMQ, WM_QUIT, 0, 0);
    while (WinGetMsg(aLib.maData.mhAB, &aMsg, 0, 0, 0)) WinDispatchMsg(aLib.maData.mhAB, &aMsg);
    Clock::time_point t2 = Clock::now();
    nOurs += Seconds(t1 - t0);
    nRef += Seconds(t2 - t1);
    rState.SetIterationTime(Seconds(t1 - t0));
  }
  rState.SetItemsProcessed(rState.iterations() * nEvents);
  rState.counters["speed_vs_ref"] = nRef / nOurs;
}
BENCHMARK(BM_UserEventsThroughExecute)->Arg(1000)->Arg(10000)->UseManualTime();

MRESULT EXPENTRY TimerSink(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
}

class CountingTimer : public AutoTimer {
 public:
  void Timeout() override { ++mnFired; }
  long mnFired = 0;
};

void BM_TimerService(benchmark::State& rState) {
  Library aLib;
  const int nTimers = (int)rState.range(0);
  std::vector<CountingTimer> aTimers(nTimers);
  for (CountingTimer& rTimer : aTimers) {
    rTimer.ChangeTimeout(1);
    rTimer.Start();
  }
  HAB hAB = aLib.maData.mhAB;
  WinRegisterClass(hAB, "BenchTimers", TimerSink, 0, 0);
  HWND hWnd = WinCreateWindow(HWND_DESKTOP, "BenchTimers", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 1,
                              nullptr, nullptr);
  double nOurs = 0, nRef = 0;
  QMSG aMsg;
  for (auto _ : rState) {
    // One millisecond: every library timer is due, served in one pass.
    Clock::time_point t0 = Clock::now();
    PmTestAdvanceClock(1);
    aLib.maApp.Reschedule();
    Clock::time_point t1 = Clock::now();
    for (int i = 0; i < nTimers; ++i) WinStartTimer(hAB, hWnd, 100 + i, 1);
    Clock::time_point t2 = Clock::now();
    PmTestAdvanceClock(1);
    for (int i = 0; i < nTimers; ++i)
      if (WinPeekMsg(hAB, &aMsg, hWnd, WM_TIMER, WM_TIMER, PM_REMOVE)) WinDispatchMsg(hAB, &aMsg);
    Clock::time_point t3 = Clock::now();
    for (int i = 0; i < nTimers; ++i) WinStopTimer(hAB, hWnd, 100 + i);
    nOurs += Seconds(t1 - t0);
    nRef += Seconds(t3 - t2);
    rState.SetIterationTime(Seconds(t1 - t0));
  }
  WinDestroyWindow(hWnd);
  for (CountingTimer& rTimer : aTimers) rTimer.Stop();
  rState.SetItemsProcessed(rState.iterations() * nTimers);
  rState.counters["speed_vs_ref"] = nRef / nOurs;
}
// The reference (a thousand PM timers, each found by its own filtered look) is slow and runs
// untimed, so the iterations are capped rather than left to the time the library's side takes.
BENCHMARK(BM_TimerService)->Arg(1000)->UseManualTime()->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
