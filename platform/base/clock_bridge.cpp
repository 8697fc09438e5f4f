// Until the platform clock lands: weak definitions that the real clock replaces.
#include <chrono>
#include <mutex>
#include <vector>

#include "internal/clock.h"

namespace pm {
namespace {
// Supplies weak versions of the clock functions, which the linker uses only when no strong ones
// are linked in. One mutex guards the mode, the virtual time and the listener list.
std::mutex sMutex;
bool sVirtual = false;
uint64_t sNow = 0;
std::vector<std::function<void()>> sListeners;
const auto sStart = std::chrono::steady_clock::now();
}  // namespace

__attribute__((weak)) uint64_t NowMs() {
  std::lock_guard<std::mutex> lock(sMutex);
  if (sVirtual) return sNow;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sStart).count();
}
__attribute__((weak)) bool IsVirtualClock() {
  std::lock_guard<std::mutex> lock(sMutex);
  return sVirtual;
}
__attribute__((weak)) void SetVirtualClock(bool on) {
  std::lock_guard<std::mutex> lock(sMutex);
  // Only the mode changes: virtual time resumes at sNow, not at the host clock's reading.
  sVirtual = on;
}
__attribute__((weak)) void AdvanceClock(uint64_t ms) {
  std::vector<std::function<void()>> ls;
  {
    std::lock_guard<std::mutex> lock(sMutex);
    sNow += ms;
    // Copied so that listeners run unlocked; they may call NowMs, which takes this non-recursive
    // mutex.
    ls = sListeners;
  }
  for (auto& l : ls) l();
}
__attribute__((weak)) void AddClockListener(std::function<void()> listener) {
  std::lock_guard<std::mutex> lock(sMutex);
  sListeners.push_back(std::move(listener));
}
}  // namespace pm
