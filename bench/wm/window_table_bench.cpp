// The window table under churn: a million windows created and destroyed one after another, as a
// program that keeps opening menus, tooltips and dialogs does. Resident memory is read before and
// after (rss_growth_MiB: what the million cycles left behind), and the cycle's cost is set beside
// a bare allocation and release of the same objects (a window record with its text and words,
// entered in and taken out of a table): speed_vs_ref = reference time / ours. A program of its
// own, so that no other workload's memory shows in the resident figures.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "pm/pm.h"
#include "pm/testing.h"

namespace {

HAB gHab;

void Setup() {
  if (gHab) return;
  PmTestSetVirtualClock(TRUE);
  gHab = WinInitialize(0);
  WinCreateMsgQueue(gHab, 1 << 20);
  WinRegisterClass(gHab, "BenchTable", WinDefWindowProc, 0, 8);
}

double ResidentMiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void Cycles(long n) {
  for (long i = 0; i < n; ++i) {
    HWND h = WinCreateWindow(HWND_OBJECT, "BenchTable", "tip", 0, 0, 0, 0, 0, 0, HWND_TOP, 1,
                             nullptr, nullptr);
    WinDestroyWindow(h);
  }
}

// About what the platform allocates for one window.
struct RefWindow {
  void* links[8] = {};
  long geometry[8] = {};
  std::string text;
  std::vector<unsigned char> words;
};

void RefCycles(long n) {
  std::vector<RefWindow*> table;
  for (long i = 0; i < n; ++i) {
    auto* w = new RefWindow;
    w->text = "tip";
    w->words.assign(8, 0);
    table.push_back(w);
    benchmark::DoNotOptimize(table.data());
    delete table.back();
    table.pop_back();
  }
}

void BM_CreateDestroyMillion(benchmark::State& state) {
  Setup();
  const long n = 1000000;
  Cycles(10000);  // the first windows' one-time allocations belong to the baseline
  double before = ResidentMiB(), after = before;
  qxbench::Measure(
      state,
      [&] {
        Cycles(n);
        after = ResidentMiB();
      },
      [&] { RefCycles(n); }, double(n), "cycles_per_s");
  state.counters["rss_before_MiB"] = before;
  state.counters["rss_after_MiB"] = after;
  state.counters["rss_growth_MiB"] = after - before;
}
BENCHMARK(BM_CreateDestroyMillion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
