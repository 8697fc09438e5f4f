// Threads, the critical section, event and mutex semaphores, sleeping on the virtual clock.
#include <gtest/gtest.h>

#include <pthread.h>
#include <time.h>

#include <algorithm>

#include <atomic>
#include <chrono>
#include <thread>
#include <cstdlib>

#include "internal/clock.h"
#include "pm/dos.h"

namespace {

// Exercises the Dos thread and semaphore calls with real threads whose entry functions report
// through shared variables or a Waiter record. Tests on the VirtualClock fixture switch to virtual
// time first, so timeouts pass when DosSleep moves the clock and not by real waiting. A test joins
// its threads with DosWaitThread before it reads their results or closes the semaphores they use.
// The CritSec tests use no timeouts and run without the fixture.
struct VirtualClock : ::testing::Test {
  void SetUp() override { pm::SetVirtualClock(true); }
};

std::atomic<int> sRuns{0};

void APIENTRY Count(ULONGPTR param) { sRuns += static_cast<int>(param); }

// DosExit ends the thread inside the function, so a run adds 1 and the param of 100 must not show
// up in the sum.
void APIENTRY ExitEarly(ULONGPTR param) {
  sRuns += 1;
  DosExit(EXIT_THREAD, 0);
  sRuns += static_cast<int>(param);  // never reached
}

// Joins one thread by its id and the other two through a TID of 0, which accepts whichever thread
// has ended. A join uses up the thread: a second wait for the same id is refused.
TEST_F(VirtualClock, ThreadsAreWaitedForOnceEachAndByAnyWait) {
  sRuns = 0;
  TID a = 0, b = 0, c = 0;
  ASSERT_EQ(DosCreateThread(&a, Count, 10, CREATE_READY, 0), NO_ERROR);
  ASSERT_EQ(DosCreateThread(&b, ExitEarly, 100, CREATE_READY, 64 * 1024), NO_ERROR);
  ASSERT_EQ(DosCreateThread(&c, Count, 1000, STACK_COMMITTED, 0), NO_ERROR);
  EXPECT_NE(a, b);
  EXPECT_GT(a, 1u);  // 1 is the main thread
  EXPECT_EQ(DosQueryCurrentThread(), 1u);
  ASSERT_EQ(DosWaitThread(&a, DCWW_WAIT), NO_ERROR);
  EXPECT_EQ(DosWaitThread(&a, DCWW_WAIT), ERROR_INVALID_THREADID);  // already waited for
  TID any1 = 0, any2 = 0, none = 0;
  ASSERT_EQ(DosWaitThread(&any1, DCWW_WAIT), NO_ERROR);
  ASSERT_EQ(DosWaitThread(&any2, DCWW_WAIT), NO_ERROR);
  // The two threads may end in either order, so both pairings are right.
  EXPECT_TRUE((any1 == b && any2 == c) || (any1 == c && any2 == b));
  // With no thread left even a no-wait call reports an invalid id, not a thread still running.
  EXPECT_EQ(DosWaitThread(&none, DCWW_NOWAIT), ERROR_INVALID_THREADID);
  // 10 from a, 1 from b and 1000 from c; had b run on, the sum would be 1111.
  EXPECT_EQ(sRuns.load(), 1011);  // DosExit ended thread b early
  TID self = DosQueryCurrentThread();
  // A thread cannot wait for itself; the call is refused instead of blocking for good.
  EXPECT_EQ(DosWaitThread(&self, DCWW_WAIT), ERROR_INVALID_THREADID);
  EXPECT_EQ(DosCreateThread(&a, Count, 0, CREATE_SUSPENDED, 0), ERROR_INVALID_PARAMETER);
}

// Shared with WaitGate, so it must be created before the thread starts and closed only after the
// join.
HEV sGate;
void APIENTRY WaitGate(ULONGPTR) { DosWaitEventSem(sGate, SEM_INDEFINITE_WAIT); }

TEST_F(VirtualClock, NoWaitSeesARunningThread) {
  ASSERT_EQ(DosCreateEventSem(nullptr, &sGate, 0, FALSE), NO_ERROR);
  TID t = 0;
  ASSERT_EQ(DosCreateThread(&t, WaitGate, 0, 0, 0), NO_ERROR);
  // The gate is still unposted, so the thread cannot have ended, whether or not it has reached its
  // wait.
  EXPECT_EQ(DosWaitThread(&t, DCWW_NOWAIT), ERROR_THREAD_NOT_TERMINATED);
  DosPostEventSem(sGate);
  EXPECT_EQ(DosWaitThread(&t, DCWW_WAIT), NO_ERROR);
  EXPECT_EQ(DosCloseEventSem(sGate), NO_ERROR);
}

// Enters nest: two enters need two exits, and a further exit is refused rather than driving the
// count below zero.
TEST(CritSec, RecursiveAndBalanced) {
  EXPECT_EQ(DosExitCritSec(), ERROR_CRITSEC_UNDERFLOW);
  ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
  ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
  EXPECT_EQ(DosExitCritSec(), NO_ERROR);
  EXPECT_EQ(DosExitCritSec(), NO_ERROR);
  EXPECT_EQ(DosExitCritSec(), ERROR_CRITSEC_UNDERFLOW);
}

// Many threads increment a counter inside the critical section; none of the increments is lost.
int sShared = 0;
// Load and store are separate statements on a plain int, so without the critical section two
// threads could read the same value and one increment would be lost.
void APIENTRY Increment(ULONGPTR n) {
  for (ULONGPTR i = 0; i < n; ++i) {
    DosEnterCritSec();
    int v = sShared;
    sShared = v + 1;
    DosExitCritSec();
  }
}

// The stack a thread got, in bytes.
void APIENTRY StackSize(ULONGPTR param) {
  pthread_attr_t attr;
  size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    pthread_attr_getstacksize(&attr, &size);
    pthread_attr_destroy(&attr);
  }
  *reinterpret_cast<size_t*>(param) = size;
}

TEST(Threads, ASmallStackAskedForIsRaisedToTheSafeMinimum) {
  for (ULONG asked : {16000UL, 4096UL, 2 * DOS_MIN_THREAD_STACK}) {
    size_t got = 0;
    TID t = 0;
    ASSERT_EQ(DosCreateThread(&t, StackSize, reinterpret_cast<ULONGPTR>(&got), 0, asked), NO_ERROR);
    ASSERT_EQ(DosWaitThread(&t, DCWW_WAIT), NO_ERROR);
    EXPECT_GE(got, std::max<size_t>(asked, DOS_MIN_THREAD_STACK)) << asked;
  }
}

TEST(CritSec, ExcludesOtherThreads) {
  sShared = 0;
  TID t[4];
  for (TID& tid : t) ASSERT_EQ(DosCreateThread(&tid, Increment, 20000, 0, 0), NO_ERROR);
  for (TID& tid : t) ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
  // 4 threads times 20000 increments each.
  EXPECT_EQ(sShared, 80000);
}

TEST_F(VirtualClock, EventSemaphore) {
  HEV hev = 0;
  ASSERT_EQ(DosCreateEventSem(nullptr, &hev, 0, FALSE), NO_ERROR);
  // A value no call here would return, which shows that the failing reset still writes the count.
  ULONG count = 99;
  EXPECT_EQ(DosResetEventSem(hev, &count), ERROR_ALREADY_RESET);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(DosWaitEventSem(hev, SEM_IMMEDIATE_RETURN), ERROR_TIMEOUT);
  EXPECT_EQ(DosPostEventSem(hev), NO_ERROR);
  // The refused post is counted all the same, which is why the query below gives 2.
  EXPECT_EQ(DosPostEventSem(hev), ERROR_ALREADY_POSTED);
  EXPECT_EQ(DosWaitEventSem(hev, 0), NO_ERROR);  // stays posted
  EXPECT_EQ(DosQueryEventSem(hev, &count), NO_ERROR);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(DosResetEventSem(hev, &count), NO_ERROR);
  // The reset hands back the count from before it cleared the semaphore.
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);
  EXPECT_EQ(DosPostEventSem(hev), ERROR_INVALID_HANDLE);

  // Names: duplicates refused, opening shares the semaphore, the last close removes it.
  HEV a = 0, b = 0, c = 0;
  ASSERT_EQ(DosCreateEventSem("\\SEM32\\QX\\READY", &a, DC_SEM_SHARED, TRUE), NO_ERROR);
  // Names compare without regard to case, so this is the name just created.
  EXPECT_EQ(DosCreateEventSem("\\sem32\\qx\\ready", &b, 0, FALSE), ERROR_DUPLICATE_NAME);
  EXPECT_EQ(DosCreateEventSem("READY", &b, 0, FALSE), ERROR_INVALID_NAME);
  ASSERT_EQ(DosOpenEventSem("\\SEM32\\QX\\READY", &c), NO_ERROR);
  EXPECT_EQ(c, a);
  EXPECT_EQ(DosCloseEventSem(a), NO_ERROR);
  // The semaphore was created posted and c still holds it open after a is closed, so the wait
  // succeeds at once.
  EXPECT_EQ(DosWaitEventSem(c, 0), NO_ERROR);
  EXPECT_EQ(DosCloseEventSem(c), NO_ERROR);
  EXPECT_EQ(DosOpenEventSem("\\SEM32\\QX\\READY", &c), ERROR_FILE_NOT_FOUND);
}

// Carries a wait's arguments into a thread and its result out. It lives on the test's stack, so
// the thread must be joined before the test returns and before result is read.
struct Waiter {
  HEV hev;
  HMTX hmtx;
  ULONG timeout;
  APIRET result;
};
void APIENTRY WaitEvent(ULONGPTR p) {
  auto* w = reinterpret_cast<Waiter*>(p);
  w->result = DosWaitEventSem(w->hev, w->timeout);
}
// Releases the mutex at once when it was granted, so that the test can close it after the join.
void APIENTRY RequestMutex(ULONGPTR p) {
  auto* w = reinterpret_cast<Waiter*>(p);
  w->result = DosRequestMutexSem(w->hmtx, w->timeout);
  if (w->result == NO_ERROR) DosReleaseMutexSem(w->hmtx);
}

TEST_F(VirtualClock, WaitsEndByPostOrWhenTheClockPassesTheTimeout) {
  Waiter posted{0, 0, SEM_INDEFINITE_WAIT, 1}, timed{0, 0, 1000, 1};
  ASSERT_EQ(DosCreateEventSem(nullptr, &posted.hev, 0, FALSE), NO_ERROR);
  timed.hev = posted.hev;
  TID t1, t2;
  ASSERT_EQ(DosCreateThread(&t1, WaitEvent, reinterpret_cast<ULONGPTR>(&timed), 0, 0), NO_ERROR);
  // Sleeping moves the virtual clock by exactly its time...
  uint64_t before = pm::NowMs();
  ASSERT_EQ(DosSleep(1500), NO_ERROR);
  EXPECT_EQ(pm::NowMs() - before, 1500u);
  // ...and the timed waiter ends only through the clock (it may have begun after that sleep).
  // The waiter may not have been scheduled yet: give the host processor away between steps,
  // and bound the loop by host time, not by a count of steps that a loaded machine can exhaust.
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (DosWaitThread(&t1, DCWW_NOWAIT) == ERROR_THREAD_NOT_TERMINATED) {
    DosSleep(500);
    std::this_thread::yield();
    ASSERT_LT(std::chrono::steady_clock::now(), giveUp);
  }
  EXPECT_EQ(timed.result, ERROR_TIMEOUT);

  ASSERT_EQ(DosCreateThread(&t2, WaitEvent, reinterpret_cast<ULONGPTR>(&posted), 0, 0), NO_ERROR);
  DosPostEventSem(posted.hev);
  ASSERT_EQ(DosWaitThread(&t2, DCWW_WAIT), NO_ERROR);
  EXPECT_EQ(posted.result, NO_ERROR);
  EXPECT_EQ(DosCloseEventSem(posted.hev), NO_ERROR);
}

TEST_F(VirtualClock, MutexSemaphore) {
  HMTX m = 0;
  ASSERT_EQ(DosCreateMutexSem(nullptr, &m, 0, TRUE), NO_ERROR);  // owned by its creator
  EXPECT_EQ(DosRequestMutexSem(m, SEM_INDEFINITE_WAIT), NO_ERROR);  // recursive
  EXPECT_EQ(DosCloseMutexSem(m), ERROR_SEM_BUSY);

  // Another thread cannot have it while it is owned...
  Waiter w{0, m, SEM_IMMEDIATE_RETURN, 1};
  TID t;
  ASSERT_EQ(DosCreateThread(&t, RequestMutex, reinterpret_cast<ULONGPTR>(&w), 0, 0), NO_ERROR);
  ASSERT_EQ(DosWaitThread(&t, DCWW_WAIT), NO_ERROR);
  EXPECT_EQ(w.result, ERROR_TIMEOUT);
  // ...and gets it once every request is released.
  EXPECT_EQ(DosReleaseMutexSem(m), NO_ERROR);
  // Two releases are needed: one for the ownership given at creation and one for the recursive
  // request.
  EXPECT_EQ(DosReleaseMutexSem(m), NO_ERROR);
  EXPECT_EQ(DosReleaseMutexSem(m), ERROR_NOT_OWNER);
  w.timeout = SEM_INDEFINITE_WAIT;
  ASSERT_EQ(DosCreateThread(&t, RequestMutex, reinterpret_cast<ULONGPTR>(&w), 0, 0), NO_ERROR);
  ASSERT_EQ(DosWaitThread(&t, DCWW_WAIT), NO_ERROR);
  EXPECT_EQ(w.result, NO_ERROR);
  EXPECT_EQ(DosCloseMutexSem(m), NO_ERROR);
  EXPECT_EQ(DosRequestMutexSem(m, 0), ERROR_INVALID_HANDLE);

  HMTX named = 0, again = 0;
  ASSERT_EQ(DosCreateMutexSem("\\SEM32\\QX\\LOCK", &named, 0, FALSE), NO_ERROR);
  EXPECT_EQ(DosOpenEventSem("\\SEM32\\QX\\LOCK", &again), ERROR_FILE_NOT_FOUND);  // not an event
  ASSERT_EQ(DosOpenMutexSem("\\SEM32\\QX\\LOCK", &again), NO_ERROR);
  EXPECT_EQ(again, named);
  // Create and open each count as one use of the same handle, so it is closed twice.
  EXPECT_EQ(DosCloseMutexSem(named), NO_ERROR);
  EXPECT_EQ(DosCloseMutexSem(again), NO_ERROR);
}

}  // namespace

namespace {

TEST_F(VirtualClock, DateAndTimeFollowTheWallClock) {
  // The virtual clock moves timers, not the date: a day of sleeping leaves the date alone.
  DosSleep(24u * 3600u * 1000u);
  DATETIME dt{};
  ASSERT_EQ(DosGetDateTime(&dt), NO_ERROR);
  time_t now = time(nullptr);
  tm local;
  localtime_r(&now, &local);
  EXPECT_EQ(dt.year, local.tm_year + 1900);
  EXPECT_EQ(dt.month, local.tm_mon + 1);
  EXPECT_EQ(dt.weekday, local.tm_wday);
  int secsOfDay = dt.hours * 3600 + dt.minutes * 60 + dt.seconds;
  int expected = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  // The clock is read twice, one call after the other, so a difference of up to two seconds is
  // accepted.
  EXPECT_LE(std::abs(secsOfDay - expected) % 86399, 2);
  EXPECT_LT(dt.hundredths, 100);
  // tm_gmtoff is seconds east of UTC while timezone is minutes west: 3600 gives -60.
  EXPECT_EQ(dt.timezone, -local.tm_gmtoff / 60);
  EXPECT_EQ(DosGetDateTime(nullptr), ERROR_INVALID_PARAMETER);
}

}  // namespace
