// The date fields' work: 1M dates written by DateFmt and read back, beside snprintf and
// sscanf of the same dates; ReformatAll of a date box of 1k and of 10k entries, whose
// speed_vs_ref is the 1k box's cost per entry over this one's (1.0: linear).
#include <benchmark/benchmark.h>
#include <pm/testing.h>
#include <qx.h>

#include <cstdio>

#include "bench_library.h"
#include "bench_support.h"

namespace {

using qxbench::Measure;

// The i-th date of the sweep: every day of the years from 1900 on, as day, month, year.
void SweepDate(int i, unsigned& rDay, unsigned& rMonth, unsigned& rYear) {
  rDay = 1 + i % 28;
  rMonth = 1 + i / 28 % 12;
  rYear = 1900 + i / (28 * 12) % 8000;
}

void BM_DateFmtParseFormat(benchmark::State& state) {
  constexpr int kDates = 1000000;
  DateFmt aFmt;
  aFmt.ChangeInternational(International(LANGUAGE_GERMAN, COUNTRY_GERMANY));
  unsigned long nSum = 0;
  Measure(
      state,
      [&] {
        for (int i = 0; i < kDates; ++i) {
          unsigned d, m, y;
          SweepDate(i, d, m, y);
          Date aDate{USHORT(d), USHORT(m), USHORT(y)}, aRead{0ul};
          aFmt.ImplParse(aFmt.ImplFormat(aDate), aRead);
          nSum += aRead.GetDate();
        }
      },
      [&] {
        char aBuf[32];
        for (int i = 0; i < kDates; ++i) {
          unsigned d, m, y, rd = 0, rm = 0, ry = 0;
          SweepDate(i, d, m, y);
          std::snprintf(aBuf, sizeof aBuf, "%02u.%02u.%04u", d, m, y);
          std::sscanf(aBuf, "%u.%u.%u", &rd, &rm, &ry);
          nSum += ry * 10000ul + rm * 100 + rd;
        }
      },
      kDates, "dates_per_s");
  benchmark::DoNotOptimize(nSum);
}
BENCHMARK(BM_DateFmtParseFormat)->UseManualTime()->Unit(benchmark::kMillisecond);

double sPerEntry1k = 0;

void BM_DateBoxReformatAll(benchmark::State& state) {
  qxbench::Lib();
  const int nEntries = (int)state.range(0);
  Window aParent(nullptr, 0);
  DateBox aBox(&aParent, WINSTYLE_DROPDOWN);
  aBox.ChangeInternational(International(LANGUAGE_GERMAN, COUNTRY_GERMANY));
  for (int i = 0; i < nEntries; ++i) {
    unsigned d, m, y;
    SweepDate(i * 31, d, m, y);
    aBox.InsertDate(Date(USHORT(d), USHORT(m), USHORT(y)));
  }
  double tOurs = 0;
  for (auto _ : state) {
    auto a = qxbench::Clock::now();
    aBox.ReformatAll();
    double t = qxbench::Seconds(a, qxbench::Clock::now());
    tOurs += t / nEntries;
    state.SetIterationTime(t);
  }
  double nPerEntry = tOurs / double(state.iterations());
  if (nEntries == 1000) sPerEntry1k = nPerEntry;
  state.counters["ns_per_entry"] = nPerEntry * 1e9;
  state.counters["speed_vs_ref"] = sPerEntry1k > 0 ? sPerEntry1k / nPerEntry : 0;
}
BENCHMARK(BM_DateBoxReformatAll)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
