// DM_DRAGOVER answers during a scripted drag across 100 windows of another program, beside the
// bare cross-thread send of the same number of messages to the same windows.
// speed_vs_ref = the bare sends' time / the drag's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "pm/pm.h"
#include "pm/testing.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWindows = 100;
constexpr LONG kSide = 10;

// WM_USER + 1 gets the same answer as DM_DRAGOVER, so the bare sends cost the peer the same
// handling as the drag's messages.
MRESULT EXPENTRY PeerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == DM_DRAGOVER || msg == WM_USER + 1) return MRFROM2SHORT(DOR_DROP, DO_MOVE);
  if (msg == WM_PAINT) {
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    WinEndPaint(hps);
    return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The other program: a row of 100 windows, each kSide pels wide.
struct Peer {
  PID pid = 0;
  std::vector<HWND> windows;
  std::mutex m;
  std::condition_variable cv;
  bool ready = false;
  static void Main(void* arg) {
    auto* self = static_cast<Peer*>(arg);
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "DragBenchPeer", PeerProc, 0, 0);
    for (int i = 0; i < kWindows; ++i)
      self->windows.push_back(WinCreateWindow(HWND_DESKTOP, "DragBenchPeer", "", WS_VISIBLE,
                                              200 + i * kSide, 0, kSide, 100, 0, HWND_TOP, 1,
                                              nullptr, nullptr));
    {
      std::lock_guard<std::mutex> l(self->m);
      self->ready = true;
    }
    self->cv.notify_all();
    QMSG q;
    while (WinGetMsg(hab, &q, 0, 0, 0)) WinDispatchMsg(hab, &q);
    for (HWND h : self->windows) WinDestroyWindow(h);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  }
};

struct Script {
  int step = 0;
  int steps = 0;
};
// Each call makes one move of the script. Once step reaches steps, it releases button 2 instead,
// which is what lets the drag finish.
void Idle(PVOID pv) {
  auto* s = static_cast<Script*>(pv);
  if (s->step < s->steps) {
    // Across the row and back, one window per move.
    int i = s->step % (2 * kWindows);
    // The way back mirrors the way out: i = 99 and i = 100 both give window 99, and i = 199 gives
    // window 0. The pointer goes to the middle of the window, so window 3 is hit at x = 235.
    int w = i < kWindows ? i : 2 * kWindows - 1 - i;
    PmTestMouseMove(200 + w * kSide + kSide / 2, 50);
    ++s->step;
  } else {
    PmTestMouseUp(2);
  }
}

void BM_DragOverAcrossWindows(benchmark::State& state) {
  // Kept across calls, because the benchmark function can be entered more than once while the
  // platform and the source window are set up once.
  static HAB hab = 0;
  static HWND source = 0;
  if (!hab) {
    PmTestSetVirtualClock(TRUE);
    hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "DragBenchSource", WinDefWindowProc, 0, 0);
    source = WinCreateWindow(HWND_DESKTOP, "DragBenchSource", "", WS_VISIBLE, 0, 0, 100, 100, 0,
                             HWND_TOP, 1, nullptr, nullptr);
  }
  Peer peer;
  peer.pid = PmTestStartProgram(&Peer::Main, &peer);
  {
    std::unique_lock<std::mutex> l(peer.m);
    peer.cv.wait(l, [&] { return peer.ready; });
  }
  const int moves = 2000;
  double ours = 0, ref = 0;
  for (auto _ : state) {
    // The drag starts with button 2 already down over the source window, which covers 0 to 100
    // both ways.
    PmTestMouseMove(50, 50);
    PmTestMouseDown(2);
    PmTestRunQueues();
    PDRAGINFO di = DrgAllocDraginfo(1);
    // A new script for each iteration starts again at step 0; the idle hook holds its address, so
    // it is unset before s goes out of scope.
    Script s{0, moves};
    PmTestSetModalIdle(&Idle, &s);
    auto t0 = Clock::now();
    HWND r = DrgDrag(source, di, nullptr, 0, VK_ENDDRAG, nullptr);
    double t = std::chrono::duration<double>(Clock::now() - t0).count();
    PmTestSetModalIdle(nullptr, nullptr);
    benchmark::DoNotOptimize(r);
    DrgFreeDraginfo(di);
    PmTestRunQueues();

    auto t1 = Clock::now();
    long sum = 0;
    for (int i = 0; i < 2 * moves; ++i)  // one DM_DRAGOVER and one DM_DRAGLEAVE per move
      sum += LONGFROMMR(WinSendMsg(peer.windows[i / 2 % kWindows], WM_USER + 1, 0, 0));
    double tr = std::chrono::duration<double>(Clock::now() - t1).count();
    benchmark::DoNotOptimize(sum);
    ours += t;
    ref += tr;
    state.SetIterationTime(t);
  }
  state.counters["dragover_per_s"] = ours > 0 ? moves * state.iterations() / ours : 0;
  state.counters["speed_vs_ref"] = ours > 0 ? ref / ours : 0;
  // WM_QUIT reaches the peer's queue through one of its windows. The wait must follow, since the
  // peer's thread still uses the local peer object until it ends.
  WinPostMsg(peer.windows[0], WM_QUIT, 0, 0);
  PmTestWaitProgram(peer.pid);
}
BENCHMARK(BM_DragOverAcrossWindows)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
