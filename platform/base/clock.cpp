// The platform clock: the host's monotonic clock, or a virtual clock that moves only when
// advanced (test mode).
#include "internal/clock.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace pm {

namespace {

// Keeps one process-wide millisecond clock that reads either the host's steady clock or a counter
// moved by AdvanceClock. PM_VIRTUAL_CLOCK=1 selects the counter from the start, and
// SetVirtualClock switches later without a jump in time. Listeners run only when the virtual clock
// is advanced, on the thread that advances it.
struct Clock {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::atomic<bool> virt{false};
  std::atomic<uint64_t> virtNow{0};
  std::mutex m;
  std::vector<std::function<void()>> listeners;
  Clock() {
    const char* env = std::getenv("PM_VIRTUAL_CLOCK");
    if (env && std::strcmp(env, "1") == 0) virt = true;
  }
};

Clock& K() {
  static Clock* c = new Clock;
  return *c;
}

uint64_t RealMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - K().start)
                                   .count());
}

}  // namespace

uint64_t NowMs() {
  Clock& c = K();
  return c.virt ? c.virtNow.load() : RealMs();
}

bool IsVirtualClock() { return K().virt; }

void SetVirtualClock(bool on) {
  Clock& c = K();
  if (on == c.virt) return;
  // The counter is set before virt, so a reader that sees the new mode finds the time already
  // carried over.
  if (on) c.virtNow = RealMs();  // continues from where the host clock was
  else c.start = std::chrono::steady_clock::now() - std::chrono::milliseconds(c.virtNow.load());
  c.virt = on;
}

void AdvanceClock(uint64_t ms) {
  Clock& c = K();
  if (!c.virt) return;
  c.virtNow += ms;
  // Listeners run from a copy with the mutex released, so one may call AddClockListener without
  // deadlock; it is first called at the next advance.
  std::vector<std::function<void()>> copy;
  {
    std::lock_guard<std::mutex> l(c.m);
    copy = c.listeners;
  }
  for (auto& f : copy) f();
}

void AddClockListener(std::function<void()> listener) {
  Clock& c = K();
  std::lock_guard<std::mutex> l(c.m);
  c.listeners.push_back(std::move(listener));
}

}  // namespace pm
