// The allocation-failure switch of the test API: a counter of checked allocations and the
// number of the one that fails.
#include "internal/alloc_fail.h"

#include <atomic>

#include "pm/testing.h"

namespace {

std::atomic<unsigned long> sFailAt{0};   // 0: off
std::atomic<unsigned long> sCount{0};
std::atomic<bool> sFailed{false};

}  // namespace

namespace pm {

bool AllocationFails() {
  unsigned long at = sFailAt.load(std::memory_order_relaxed);
  if (at == 0) return false;
  if (sCount.fetch_add(1, std::memory_order_relaxed) + 1 != at) return false;
  sFailed.store(true, std::memory_order_relaxed);
  return true;
}

}  // namespace pm

extern "C" {

void PmTestFailAllocation(ULONG n) {
  sFailAt.store(0, std::memory_order_relaxed);
  if (n == 0) return;  // the count and the failure stay to be asked for
  sCount.store(0, std::memory_order_relaxed);
  sFailed.store(false, std::memory_order_relaxed);
  sFailAt.store(n, std::memory_order_relaxed);
}

ULONG PmTestAllocationCount(void) { return ULONG(sCount.load(std::memory_order_relaxed)); }

BOOL PmTestAllocationFailed(void) { return sFailed.load(std::memory_order_relaxed); }

BOOL PmTestAllocationFails(void) { return pm::AllocationFails(); }

}  // extern "C"
