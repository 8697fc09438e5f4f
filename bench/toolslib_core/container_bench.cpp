// Container insert and remove at the front, the back and the middle, at N and 10·N entries,
// beside the standard sequence that is best at the same work (std::deque at the front,
// std::vector at the back and in the middle). Each operation is one insert or one remove at
// a steady size, so the per-operation cost shows how it scales: constant at the ends,
// linear in the middle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <vector>

#include "tools/contnr.h"

namespace {

enum Where { kFront, kBack, kMiddle };

constexpr int kBatch = 512;  // insert + remove pairs timed together

uint32_t PosFor(Where eWhere, uint32_t nCount) {
  return eWhere == kFront ? 0 : eWhere == kBack ? nCount : nCount / 2;
}

template <class Seq>
double TimeReference(Seq& rSeq, Where eWhere) {
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kBatch; ++i) {
    void* p = &rSeq;
    if (eWhere == kBack) {
      rSeq.push_back(p);
      rSeq.pop_back();
    } else if constexpr (requires { rSeq.push_front(p); }) {
      rSeq.push_front(p);
      rSeq.pop_front();
    } else {
      size_t nPos = rSeq.size() / 2;
      rSeq.insert(rSeq.begin() + nPos, p);
      rSeq.erase(rSeq.begin() + nPos);
    }
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double TimeContainer(Container& rList, Where eWhere) {
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kBatch; ++i) {
    uint32_t nPos = PosFor(eWhere, rList.Count());
    rList.Insert(&rList, nPos);
    benchmark::DoNotOptimize(rList.Remove(nPos));
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

template <class Seq>
void Run(benchmark::State& rState, Where eWhere) {
  const uint32_t n = (uint32_t)rState.range(0);
  Container aList(1024, 16, 16);
  Seq aRef;
  for (uint32_t i = 0; i < n; ++i) {
    aList.Insert(&aList);
    aRef.push_back(&aRef);
  }
  double fOurs = 0, fRef = 0;
  for (auto _ : rState) {
    double fBatch = TimeContainer(aList, eWhere);
    fOurs += fBatch;
    fRef += TimeReference(aRef, eWhere);
    rState.SetIterationTime(fBatch);
  }
  const double fOps = 2.0 * kBatch * (double)rState.iterations();
  rState.counters["ns_per_op"] = fOurs / fOps * 1e9;
  rState.counters["ref_ns_per_op"] = fRef / fOps * 1e9;
  rState.counters["speed_vs_ref"] = fOurs > 0 ? fRef / fOurs : 0;
  rState.SetItemsProcessed((int64_t)fOps);
}

void BM_ContainerFront(benchmark::State& rState) {
  Run<std::deque<void*>>(rState, kFront);
}

void BM_ContainerBack(benchmark::State& rState) {
  Run<std::vector<void*>>(rState, kBack);
}

void BM_ContainerMiddle(benchmark::State& rState) {
  Run<std::vector<void*>>(rState, kMiddle);
}

constexpr int kN = 10000;

BENCHMARK(BM_ContainerFront)->Arg(kN)->Arg(10 * kN)->UseManualTime();
BENCHMARK(BM_ContainerBack)->Arg(kN)->Arg(10 * kN)->UseManualTime();
BENCHMARK(BM_ContainerMiddle)->Arg(kN)->Arg(10 * kN)->UseManualTime();

}  // namespace
