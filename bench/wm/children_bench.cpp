// Creating and destroying the children of one parent, 10k and 100k, each measured in a fresh
// process (a size run after another would find the allocator and the window table warmed by
// it). 10k is set beside a bare allocation of the same records linked into a list; 100k
// beside ten times the 10k figure of fresh runs (speed_vs_ref 1.0 = linear, below = worse).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "pm/pm.h"
#include "pm/testing.h"

namespace {

using Clock = std::chrono::steady_clock;

// About what the platform allocates for one window, linked under a parent.
struct RefWindow {
  RefWindow* next = nullptr;
  void* links[7] = {};
  long geometry[8] = {};
  std::string text;
  std::vector<unsigned char> words;
};

double RefCycle(long n) {
  auto t0 = Clock::now();
  RefWindow* first = nullptr;
  for (long i = 0; i < n; ++i) {
    auto* w = new RefWindow;
    w->words.assign(8, 0);
    w->next = first;
    first = w;
  }
  benchmark::DoNotOptimize(first);
  while (first) {
    RefWindow* next = first->next;
    delete first;
    first = next;
  }
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// In a child process: the platform started, n children made under one parent and the parent
// destroyed; the seconds come back through a pipe. A negative answer: the child failed.
double Fresh(long n, bool reference) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    double t;
    if (reference) {
      t = RefCycle(n);
    } else {
      PmTestSetVirtualClock(TRUE);
      HAB hab = WinInitialize(0);
      WinCreateMsgQueue(hab, 0);
      WinRegisterClass(hab, "BenchChild", WinDefWindowProc, 0, 8);
      auto t0 = Clock::now();
      HWND parent = WinCreateWindow(HWND_OBJECT, "BenchChild", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1,
                                    nullptr, nullptr);
      for (long i = 0; i < n; ++i)
        WinCreateWindow(parent, "BenchChild", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
      WinDestroyWindow(parent);
      t = std::chrono::duration<double>(Clock::now() - t0).count();
    }
    ssize_t w = write(fds[1], &t, sizeof t);
    _exit(w == sizeof t ? 0 : 1);
  }
  close(fds[1]);
  double t = -1;
  if (pid < 0 || read(fds[0], &t, sizeof t) != sizeof t) t = -1;
  close(fds[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return t;
}

void BM_CreateDestroyChildren(benchmark::State& state) {
  const long n = state.range(0);
  double oursTotal = 0, refTotal = 0;
  for (auto _ : state) {
    double ours = Fresh(n, false);
    double ref = n >= 100000 ? Fresh(n / 10, false) * 10 : Fresh(n, true);
    if (ours < 0 || ref < 0) {
      state.SkipWithError("the measuring process failed");
      return;
    }
    oursTotal += ours;
    refTotal += ref;
    state.SetIterationTime(ours);
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["speed_vs_ref"] = oursTotal > 0 ? refTotal / oursTotal : 0;
  state.counters["ns_per_child"] = oursTotal / double(state.iterations() * n) * 1e9;
}
BENCHMARK(BM_CreateDestroyChildren)->Arg(10000)->Arg(100000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
