// A frame resize relayout (title bar, system menu, min/max buttons, sizing border and client)
// with 100 and 1000 frames open, against the same frame's window with its five children placed
// by hand through the same WinSetWindowPos calls. The cost per resize should not grow with the
// number of frames open. speed_vs_ref = hand-placed time / ours.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_support.h"
#include "pm/pm.h"
#include "pm/testing.h"

namespace {

HAB gHab;

MRESULT EXPENTRY PlainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void Setup() {
  if (gHab) return;
  PmTestSetVirtualClock(TRUE);
  gHab = WinInitialize(0);
  WinCreateMsgQueue(gHab, 0);
  WinRegisterClass(gHab, "BenchClient", PlainProc, 0, 0);
}

HWND MakeFrame() {
  ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX | FCF_SIZEBORDER;
  HWND client;
  HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "BenchClient", "Bench", 0, 0, 0, &client);
  WinSetWindowPos(f, 0, 10, 10, 300, 200, SWP_MOVE | SWP_SIZE);
  return f;
}

void BM_FrameResizeRelayout(benchmark::State& state) {
  Setup();
  std::vector<HWND> frames;
  for (long i = 0; i < state.range(0); ++i) frames.push_back(MakeFrame());
  HWND f = frames.back();
  HWND plain = WinCreateWindow(HWND_DESKTOP, "BenchClient", "", 0, 10, 10, 300, 200, 0, HWND_TOP, 1, nullptr, nullptr);
  HWND kids[5];
  for (HWND& k : kids) k = WinCreateWindow(plain, "BenchClient", "", 0, 0, 0, 0, 0, plain, HWND_TOP, 1, nullptr, nullptr);
  constexpr int kResizes = 200;
  qxbench::Measure(
      state,
      [&] {
        for (int i = 0; i < kResizes; ++i) WinSetWindowPos(f, 0, 0, 0, 300 + (i & 1), 200, SWP_SIZE);
      },
      [&] {
        for (int i = 0; i < kResizes; ++i) {
          LONG cx = 300 + (i & 1);
          WinSetWindowPos(plain, 0, 0, 0, cx, 200, SWP_SIZE);
          WinSetWindowPos(kids[0], 0, 4, 176, 20, 20, SWP_MOVE | SWP_SIZE);
          WinSetWindowPos(kids[1], 0, 24, 176, cx - 64, 20, SWP_MOVE | SWP_SIZE);
          WinSetWindowPos(kids[2], 0, cx - 40, 176, 36, 20, SWP_MOVE | SWP_SIZE);
          WinSetWindowPos(kids[3], 0, 4, 4, cx - 8, 172, SWP_MOVE | SWP_SIZE);
          WinSetWindowPos(kids[4], 0, 4, 4, cx - 8, 172, SWP_MOVE | SWP_SIZE);
        }
      },
      kResizes, "resizes_per_s");
  WinDestroyWindow(plain);
  for (HWND h : frames) WinDestroyWindow(h);
  PmTestRunQueues();
}
BENCHMARK(BM_FrameResizeRelayout)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
