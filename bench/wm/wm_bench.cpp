// Window services, each beside a reference doing the same work in the same run:
// - posts and dispatches against a bare queue (a deque, a hash lookup and an indirect call);
// - sends against a bare send (a handle lookup in a table and an indirect call);
// - sends across threads against a bare hand-over between the same two threads (the request
//   and its answer through an atomic each, the receiver spinning);
// - invalidating and painting 1000 children against the same fills done directly.
// speed_vs_ref = the reference's time / ours. The linearity of creating and destroying many
// children is measured in bench_wm_children, each size in a fresh process.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>
#include <unordered_map>
#include <vector>

#include "pm/pm.h"
#include "pm/testing.h"

namespace {

using Clock = std::chrono::steady_clock;

// Zero until Setup has run, so it also serves as the "already initialised" flag.
HAB gHab;
// Atomic because CountProc increments it on the Remote thread while the benchmark thread polls it.
// It is never reset, so readers compare against an earlier value.
std::atomic<long> gCount{0};

MRESULT EXPENTRY CountProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER + 1) {
    // Relaxed order is enough: only the number matters, and no other data is published through it.
    gCount.fetch_add(1, std::memory_order_relaxed);
    return mp1;
  }
  if (msg == WM_PAINT) {
    RECTL r;
    // The begin/end pair also validates the update region; without it the window would keep asking
    // to be painted.
    HPS hps = WinBeginPaint(hwnd, 0, &r);
    WinFillRect(hps, &r, CLR_BLUE);
    WinEndPaint(hps);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Each benchmark calls this first, but only the first call does the work. The message queue
// belongs to the calling thread, and its size leaves room for the 10000 messages that are posted
// before any is taken out.
void Setup() {
  if (gHab) return;
  PmTestSetVirtualClock(TRUE);
  gHab = WinInitialize(0);
  WinCreateMsgQueue(gHab, 1 << 20);
  WinRegisterClass(gHab, "BenchCount", CountProc, 0, 8);
}

// With the defaults this makes an invisible, zero-sized object window that only receives messages;
// the paint benchmark passes a real parent, position and style.
HWND MakeWindow(HWND parent = HWND_OBJECT, LONG x = 0, LONG y = 0, LONG cx = 0, LONG cy = 0, ULONG style = 0) {
  return WinCreateWindow(parent, "BenchCount", "", style, x, y, cx, cy, 0, HWND_TOP, 1, nullptr, nullptr);
}

// The baseline: the same number of messages through a deque, a hash lookup of the target and
// an indirect call.
using Fn = long (*)(long);
long Target(long v) {
  benchmark::DoNotOptimize(v);
  return v + 1;
}
// The table is filled before the clock starts, so only queueing, lookup and call are timed.
// Handles cycle through 64 targets: message 64 goes to the same entry as message 0.
double Baseline(long n) {
  std::unordered_map<uint32_t, Fn> table;
  for (uint32_t i = 0; i < 64; ++i) table[0x80000000u + i] = Target;
  std::deque<std::pair<uint32_t, long>> q;
  auto t0 = Clock::now();
  for (long i = 0; i < n; ++i) q.emplace_back(0x80000000u + static_cast<uint32_t>(i & 63), i);
  long sum = 0;
  while (!q.empty()) {
    // The binding copies the pair, so h and v stay valid after pop_front destroys the element.
    auto [h, v] = q.front();
    q.pop_front();
    sum += table.find(h)->second(v);
  }
  benchmark::DoNotOptimize(sum);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The bare send: the handle's slot in a table, a check of the handle, an indirect call.
struct BareSlot {
  uint32_t handle;
  Fn fn;
};
double BareSends(long n) {
  static BareSlot table[64];
  for (uint32_t i = 0; i < 64; ++i) table[i] = {0x80000000u | (1u << 20) | i, Target};
  auto t0 = Clock::now();
  long sum = 0;
  for (long i = 0; i < n; ++i) {
    uint32_t h = 0x80000000u | (1u << 20) | static_cast<uint32_t>(i & 63);
    benchmark::DoNotOptimize(h);
    const BareSlot& s = table[h & 0xFFFFF];
    if (s.handle == h) sum += s.fn(i);
  }
  benchmark::DoNotOptimize(sum);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

template <typename F, typename R>
void MeasureAgainst(benchmark::State& state, long n, F&& ours, R&& ref) {
  double oursTotal = 0, refTotal = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    ours();
    double t = std::chrono::duration<double>(Clock::now() - t0).count();
    oursTotal += t;
    refTotal += ref();
    state.SetIterationTime(t);
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["speed_vs_ref"] = oursTotal > 0 ? refTotal / oursTotal : 0;
  state.counters["ns_each"] = oursTotal / double(state.iterations() * n) * 1e9;
}

template <typename F>
void Measure(benchmark::State& state, long n, F&& ours) {
  MeasureAgainst(state, n, ours, [&] { return Baseline(n); });
}

void BM_PostDispatchSameThread(benchmark::State& state) {
  Setup();
  const long n = 10000;
  HWND h = MakeWindow();
  Measure(state, n, [&] {
    for (long i = 0; i < n; ++i) WinPostMsg(h, WM_USER + 1, MPFROMLONG(i), MPVOID);
    // All n messages are queued first, then drained. Peeking returns FALSE on an empty queue and
    // ends the loop, where WinGetMsg would block.
    QMSG q;
    while (WinPeekMsg(gHab, &q, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(gHab, &q);
  });
  WinDestroyWindow(h);
}
BENCHMARK(BM_PostDispatchSameThread)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SendSameThread(benchmark::State& state) {
  Setup();
  const long n = 10000;
  HWND h = MakeWindow();
  MeasureAgainst(
      state, n,
      [&] {
        long sum = 0;
        for (long i = 0; i < n; ++i) sum += LONGFROMMR(WinSendMsg(h, WM_USER + 1, MPFROMLONG(i), MPVOID));
        benchmark::DoNotOptimize(sum);
      },
      [&] { return BareSends(n); });
  WinDestroyWindow(h);
}
BENCHMARK(BM_SendSameThread)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A window on a second thread that runs its own message loop.
struct Remote {
  // The thread is started in the constructor body, after hwnd has been initialised, so the lambda
  // never touches an unconstructed member.
  std::thread thread;
  std::atomic<HWND> hwnd{0};
  Remote() {
    thread = std::thread([this] {
      // Queue and window are created on this thread because a window's messages go to the thread
      // that created it.
      HAB hab = WinInitialize(0);
      HMQ hmq = WinCreateMsgQueue(hab, 1 << 20);
      HWND w = MakeWindow();
      // Publishing the handle releases the constructor's wait, so a finished Remote always has a
      // window to post to.
      hwnd = w;
      QMSG q;
      while (WinGetMsg(hab, &q, 0, 0, 0)) WinDispatchMsg(hab, &q);
      WinDestroyWindow(w);
      WinDestroyMsgQueue(hmq);
      WinTerminate(hab);
    });
    while (!hwnd) std::this_thread::yield();
  }
  ~Remote() {
    // WM_QUIT makes WinGetMsg return FALSE; the thread then destroys its own window and queue, and
    // join waits for that before the members go away.
    WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
    thread.join();
  }
};

void BM_PostAcrossThreads(benchmark::State& state) {
  Setup();
  const long n = 10000;
  Remote r;
  Measure(state, n, [&] {
    // If the count stands at 30,000, the run ends at 40,000. This holds because each iteration
    // waits for all its messages, leaving none in flight for the next.
    long target = gCount.load() + n;
    for (long i = 0; i < n; ++i)
      while (!WinPostMsg(r.hwnd, WM_USER + 1, MPFROMLONG(i), MPVOID)) std::this_thread::yield();
    while (gCount.load() < target) std::this_thread::yield();
  });
}
BENCHMARK(BM_PostAcrossThreads)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The bare hand-over: a request and its answer through an atomic each, the receiver spinning.
double BareHandOvers(long n) {
  std::atomic<long> request{-1}, answer{-1};
  std::thread peer([&] {
    for (long i = 0; i < n; ++i) {
      while (request.load(std::memory_order_acquire) != i) {
      }
      answer.store(Target(i), std::memory_order_release);
    }
  });
  auto t0 = Clock::now();
  long sum = 0;
  for (long i = 0; i < n; ++i) {
    request.store(i, std::memory_order_release);
    long a;
    while ((a = answer.load(std::memory_order_acquire)) != i + 1) {
    }
    sum += a;
  }
  double t = std::chrono::duration<double>(Clock::now() - t0).count();
  peer.join();
  benchmark::DoNotOptimize(sum);
  return t;
}

void BM_SendAcrossThreads(benchmark::State& state) {
  Setup();
  const long n = 2000;
  Remote r;
  MeasureAgainst(
      state, n,
      [&] {
        long sum = 0;
        for (long i = 0; i < n; ++i) sum += LONGFROMMR(WinSendMsg(r.hwnd, WM_USER + 1, MPFROMLONG(i), MPVOID));
        benchmark::DoNotOptimize(sum);
      },
      [&] { return BareHandOvers(n); });
}
BENCHMARK(BM_SendAcrossThreads)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_InvalidateAndPaint1000(benchmark::State& state) {
  Setup();
  HWND parent = MakeWindow(HWND_DESKTOP, 0, 0, 1000, 400, WS_VISIBLE | WS_CLIPCHILDREN);
  for (int i = 0; i < 1000; ++i) MakeWindow(parent, (i % 50) * 20, (i / 50) * 20, 18, 18, WS_VISIBLE);
  PmTestRunQueues();
  std::vector<HWND> children;
  for (HWND c = WinQueryWindow(parent, QW_TOP); c; c = WinQueryWindow(c, QW_NEXT)) children.push_back(c);
  MeasureAgainst(
      state, 1000,
      [&] {
        for (HWND c = WinQueryWindow(parent, QW_TOP); c; c = WinQueryWindow(c, QW_NEXT)) WinInvalidateRect(c, nullptr, FALSE);
        PmTestRunQueues();
      },
      [&] {
        // The same 1000 fills done directly: each child's presentation space, its whole rectangle.
        auto t0 = Clock::now();
        RECTL r{0, 0, 18, 18};
        for (HWND c : children) {
          HPS hps = WinGetPS(c);
          WinFillRect(hps, &r, CLR_BLUE);
          WinReleasePS(hps);
        }
        return std::chrono::duration<double>(Clock::now() - t0).count();
      });
  WinDestroyWindow(parent);
}
BENCHMARK(BM_InvalidateAndPaint1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
