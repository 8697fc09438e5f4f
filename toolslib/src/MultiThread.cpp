// The multi-thread switch: read from any thread, so kept atomic.
#include "tools/mthread.h"

#include <atomic>

namespace {
std::atomic<bool> sMultiThread{false};
}

void EnableMultiThread(BOOL bEnable) {
  sMultiThread.store(bEnable != FALSE, std::memory_order_release);
}

BOOL IsMultiThreadEnabled() {
  return sMultiThread.load(std::memory_order_acquire) ? TRUE : FALSE;
}
