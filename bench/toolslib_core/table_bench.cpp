// Table as an index: lookup of present keys and insert/remove at the high and the low end at
// a steady size, at N and 10·N entries, beside std::map doing the same work. Lookup grows
// with log N; the ends stay constant.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <random>
#include <vector>

#include "tools/contnr.h"

namespace {

// Lookups, or insert/remove pairs, that run between two clock reads, so the cost of reading the
// clock is spread over 512 of them.
constexpr int kBatch = 512;

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Turns total seconds into nanoseconds per operation. For example, 100 iterations of 512 lookups
// are 51,200 operations, and 0.001024 s over them is 20 ns each.
void Report(benchmark::State& rState, double fOurs, double fRef, double fOpsPerIter) {
  const double fOps = fOpsPerIter * (double)rState.iterations();
  rState.counters["ns_per_op"] = fOurs / fOps * 1e9;
  rState.counters["ref_ns_per_op"] = fRef / fOps * 1e9;
  rState.counters["speed_vs_ref"] = fOurs > 0 ? fRef / fOurs : 0;
  rState.SetItemsProcessed((int64_t)fOps);
}

void BM_TableLookup(benchmark::State& rState) {
  const uint32_t n = (uint32_t)rState.range(0);
  Table aTable;
  std::map<uint32_t, void*> aRef;
  for (uint32_t i = 0; i < n; ++i) {
    // Both containers hold the multiples of 3 from 0 to 3(n - 1), which is what makes the random
    // keys below certain hits.
    aTable.Insert(i * 3, &aTable);
    aRef.emplace(i * 3, &aRef);
  }
  // The fixed seed gives the same key sequence on every run, so results stay comparable.
  std::mt19937 aRand(5);
  std::vector<uint32_t> aKeys(kBatch);
  for (uint32_t& r : aKeys) r = (aRand() % n) * 3;
  double fOurs = 0, fRef = 0;
  for (auto _ : rState) {
    auto t0 = std::chrono::steady_clock::now();
    for (uint32_t nKey : aKeys) benchmark::DoNotOptimize(aTable.Get(nKey));
    double fBatch = Seconds(t0);
    fOurs += fBatch;
    t0 = std::chrono::steady_clock::now();
    // The result is dereferenced without an end() check, which is valid only because every key was
    // drawn from the inserted ones.
    for (uint32_t nKey : aKeys) benchmark::DoNotOptimize(aRef.find(nKey)->second);
    fRef += Seconds(t0);
    rState.SetIterationTime(fBatch);
  }
  Report(rState, fOurs, fRef, kBatch);
}

// bHigh: keys above all others (appending); else below all others (prepending).
void TableEnds(benchmark::State& rState, bool bHigh) {
  const uint32_t n = (uint32_t)rState.range(0);
  // Starting at 2^30 leaves room on both sides: neither nBase - 1 nor nBase + n wraps.
  const uint32_t nBase = 1u << 30;
  Table aTable;
  std::map<uint32_t, void*> aRef;
  for (uint32_t i = 0; i < n; ++i) {
    aTable.Insert(nBase + i, &aTable);
    aRef.emplace(nBase + i, &aRef);
  }
  // The key is always absent before the insert: with n = 10000 the stored offsets are 0 to 9999,
  // and this is offset 10000 or -1. Removing it in the same pass keeps the size at n between
  // passes.
  const uint32_t nKey = bHigh ? nBase + n : nBase - 1;
  double fOurs = 0, fRef = 0;
  for (auto _ : rState) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i) {
      aTable.Insert(nKey, &aTable);
      benchmark::DoNotOptimize(aTable.Remove(nKey));
    }
    double fBatch = Seconds(t0);
    fOurs += fBatch;
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i) {
      // The hint names the exact neighbour, so the map inserts without a search; the erase by key
      // still walks the tree.
      aRef.emplace_hint(bHigh ? aRef.end() : aRef.begin(), nKey, &aRef);
      benchmark::DoNotOptimize(aRef.erase(nKey));
    }
    fRef += Seconds(t0);
    rState.SetIterationTime(fBatch);
  }
  // Each pass counts as two operations, one insert and one remove.
  Report(rState, fOurs, fRef, 2.0 * kBatch);
}

void BM_TableHighEnd(benchmark::State& rState) {
  TableEnds(rState, true);
}
void BM_TableLowEnd(benchmark::State& rState) {
  TableEnds(rState, false);
}

constexpr int kN = 10000;

BENCHMARK(BM_TableLookup)->Arg(kN)->Arg(10 * kN)->UseManualTime();
BENCHMARK(BM_TableHighEnd)->Arg(kN)->Arg(10 * kN)->UseManualTime();
BENCHMARK(BM_TableLowEnd)->Arg(kN)->Arg(10 * kN)->UseManualTime();

}  // namespace
