// The event a queue's thread sleeps on: a counter that every arrival (a post, a send, a reply
// to its own send, a clock advance) bumps. The sleeper spins briefly before it blocks, so a
// reply that comes within microseconds is taken without a trip through the scheduler; the
// waker makes the system call only when someone really sleeps.
#pragma once
#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace pm {

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

class WakeEvent {
 public:
  uint32_t Value() const { return mSeq.load(std::memory_order_acquire); }

  void Signal() {
    mSeq.fetch_add(1, std::memory_order_seq_cst);
    if (mSleepers.load(std::memory_order_seq_cst) > 0)
      syscall(SYS_futex, &mSeq, FUTEX_WAKE_PRIVATE, INT32_MAX, nullptr, nullptr, 0);
  }

  // Waits until the counter moves from seen, or timeoutMs passes (-1 = no limit).
  void Wait(uint32_t seen, int64_t timeoutMs) {
    if (Spin(seen) || timeoutMs == 0) return;
    mSleepers.fetch_add(1, std::memory_order_seq_cst);
    if (mSeq.load(std::memory_order_seq_cst) == seen) {
      timespec ts{static_cast<time_t>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000) * 1000000L};
      syscall(SYS_futex, &mSeq, FUTEX_WAIT_PRIVATE, seen, timeoutMs < 0 ? nullptr : &ts, nullptr, 0);
    }
    mSleepers.fetch_sub(1, std::memory_order_relaxed);
  }

 private:
  // A reply or the next message of a busy peer usually comes within a few microseconds; on a
  // single core the peer cannot run while this thread spins.
  bool Spin(uint32_t seen) const {
    static const bool kMultiCore = std::thread::hardware_concurrency() > 1;
    if (!kMultiCore) return false;
    auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(20);
    for (;;) {
      for (int i = 0; i < 32; ++i) {
        if (mSeq.load(std::memory_order_acquire) != seen) return true;
        Relax();
      }
      if (std::chrono::steady_clock::now() >= until) return false;
    }
  }

  std::atomic<uint32_t> mSeq{0};
  std::atomic<int> mSleepers{0};
};

}  // namespace pm
