// Process start to the first paint of one window, headless: first_paint (which ends in its
// first Paint) started and waited for, beside /bin/true started the same way in the same run.
// speed_vs_ref = /bin/true's time / ours (the fraction of a bare process start reached);
// ms_per_start is ours, ms_above_true what the library and platform add to a bare start.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "bench_support.h"

extern char** environ;

namespace {

// Starts path and waits for it; FALSE when it could not start or did not end with 0.
bool Run(const char* path) {
  char* argv[] = {const_cast<char*>(path), nullptr};
  pid_t pid;
  if (posix_spawn(&pid, path, nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartToFirstPaint(benchmark::State& state) {
  // No display, whatever the calling shell has.
  unsetenv("PM_DISPLAY");
  double tOurs = 0, tRef = 0;
  for (auto _ : state) {
    auto a = qxbench::Clock::now();
    bool ok = Run(QX_FIRST_PAINT);
    auto b = qxbench::Clock::now();
    Run("/bin/true");
    auto c = qxbench::Clock::now();
    if (!ok) {
      state.SkipWithError("first_paint did not end in its first paint");
      return;
    }
    tOurs += qxbench::Seconds(a, b);
    tRef += qxbench::Seconds(b, c);
    state.SetIterationTime(qxbench::Seconds(a, b));
  }
  double n = double(state.iterations());
  state.counters["speed_vs_ref"] = tOurs > 0 ? tRef / tOurs : 0;
  state.counters["ms_per_start"] = tOurs / n * 1e3;
  state.counters["ms_above_true"] = (tOurs - tRef) / n * 1e3;
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
