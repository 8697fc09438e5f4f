// The formatted fields' number work: 1M values written by NumFmt and read back, beside
// snprintf and strtol of the same values; ReformatAll of a numeric box of 1k and of 10k
// entries, whose speed_vs_ref is the 1k box's cost per entry over this one's (1.0: linear).
#include <benchmark/benchmark.h>
#include <pm/testing.h>
#include <qx.h>

#include <cstdio>
#include <cstdlib>

#include "bench_library.h"
#include "bench_support.h"

namespace {

using qxbench::Measure;

void BM_NumFmtParseFormat(benchmark::State& state) {
  constexpr int kValues = 1000000;
  NumFmt aFmt;
  aFmt.ChangeInternational(International(LANGUAGE_ENGLISH_US, COUNTRY_USA));
  aFmt.ChangeDecimalDigits(0);
  aFmt.ChangeMin(-2000000000);
  aFmt.ChangeMax(2000000000);
  long nSum = 0;
  Measure(
      state,
      [&] {
        for (int i = 0; i < kValues; ++i) {
          long v = (long)i * 1997 - 900000000, n = 0;
          aFmt.ImplParse(aFmt.ImplFormat(v), n);
          nSum += n;
        }
      },
      [&] {
        char aBuf[32];
        for (int i = 0; i < kValues; ++i) {
          long v = (long)i * 1997 - 900000000;
          std::snprintf(aBuf, sizeof aBuf, "%ld", v);
          nSum += std::strtol(aBuf, nullptr, 10);
        }
      },
      kValues, "numbers_per_s");
  benchmark::DoNotOptimize(nSum);
}
BENCHMARK(BM_NumFmtParseFormat)->UseManualTime()->Unit(benchmark::kMillisecond);

// The time per entry of a box of 1k entries, measured once, as the reference.
double sPerEntry1k = 0;

double ReformatPerEntry(NumericBox& rBox, int nEntries) {
  auto a = qxbench::Clock::now();
  rBox.ReformatAll();
  return qxbench::Seconds(a, qxbench::Clock::now()) / nEntries;
}

void BM_NumericBoxReformatAll(benchmark::State& state) {
  qxbench::Lib();
  const int nEntries = (int)state.range(0);
  Window aParent(nullptr, 0);
  NumericBox aBox(&aParent, WINSTYLE_DROPDOWN);
  aBox.ChangeMax(100000000);
  for (int i = 0; i < nEntries; ++i) aBox.InsertValue(i * 7);
  double tOurs = 0;
  for (auto _ : state) {
    double t = ReformatPerEntry(aBox, nEntries);
    tOurs += t;
    state.SetIterationTime(t * nEntries);
  }
  double nPerEntry = tOurs / double(state.iterations());
  if (nEntries == 1000) sPerEntry1k = nPerEntry;
  state.counters["ns_per_entry"] = nPerEntry * 1e9;
  state.counters["speed_vs_ref"] = sPerEntry1k > 0 ? sPerEntry1k / nPerEntry : 0;
}
BENCHMARK(BM_NumericBoxReformatAll)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
