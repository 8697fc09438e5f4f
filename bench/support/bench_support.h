// Shared by the benchmark programs: timing our work beside its reference in the same run.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace qxbench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// Runs `ours` and `ref` once per iteration, times both and reports ours as the iteration time
// (use ->UseManualTime()), with speed_vs_ref = reference time / ours and a rate counter named
// pRate of nItems per iteration.
template <typename Ours, typename Ref>
void Measure(benchmark::State& state, Ours ours, Ref ref, double nItems,
             const char* pRate = "items_per_s") {
  double tOurs = 0, tRef = 0;
  for (auto _ : state) {
    auto a = Clock::now();
    ours();
    auto b = Clock::now();
    ref();
    auto c = Clock::now();
    tOurs += Seconds(a, b);
    tRef += Seconds(b, c);
    state.SetIterationTime(Seconds(a, b));
  }
  state.counters["speed_vs_ref"] = tOurs > 0 ? tRef / tOurs : 0;
  state.counters[pRate] =
      benchmark::Counter(nItems * double(state.iterations()) / std::max(tOurs, 1e-12));
}

}  // namespace qxbench
