// The platform clock. Normally it follows the host's monotonic clock; in test mode (set by
// the test API, or PM_VIRTUAL_CLOCK=1) it is virtual: it moves only when advanced, DosSleep
// advances it instead of sleeping, and timers, double-click times and cursor blinking follow it.
#pragma once
#include <cstdint>
#include <functional>

namespace pm {

// Milliseconds since the platform started (the QMSG time and WinGetCurrentTime).
uint64_t NowMs();
bool IsVirtualClock();
void SetVirtualClock(bool on);
// Virtual clock only: moves the clock forward (never back).
void AdvanceClock(uint64_t ms);
// Called after every advance of the virtual clock (the window manager wakes its queues so that
// due timers are seen). Several listeners may register; they run on the advancing thread.
void AddClockListener(std::function<void()> listener);

}  // namespace pm
