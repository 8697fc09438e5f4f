// Threads of the base services and the process-wide critical section.
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "internal/program.h"
#include "pm/dos.h"

namespace {

// Held through shared_ptr by both the registry and the running thread, so the flag stays valid
// when a waiter erases the registry entry while the ending thread still has its reference. It is
// read and written under Threads::mutex.
struct ThreadRecord {
  bool ended = false;
};

struct Threads {
  std::mutex mutex;
  std::condition_variable endedCv;
  std::map<TID, std::shared_ptr<ThreadRecord>> started;  // by DosCreateThread, not yet waited for
};

Threads& Registry() {
  static Threads* threads = new Threads;  // outlives static destruction: threads may still end
  return *threads;
}

// Number 1 is kept for the main thread, so handed-out numbers start at 2.
std::atomic<TID> sNextTid{2};
thread_local TID tCurrentTid = 0;
thread_local bool tStartedHere = false;

struct StartBlock {
  PFNTHREAD pfn;
  ULONGPTR param;
  TID tid;
  PID program;
  std::shared_ptr<ThreadRecord> record;
};

// Marks the thread ended however it leaves (return or DosExit, which unwinds).
struct EndGuard {
  std::shared_ptr<ThreadRecord> record;
  ~EndGuard() {
    Threads& reg = Registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    // Set under the registry mutex: a waiter that has just seen false is already inside wait()
    // before this can run, so the notification is not lost.
    record->ended = true;
    reg.endedCv.notify_all();
  }
};

void* ThreadMain(void* arg) {
  std::unique_ptr<StartBlock> start(static_cast<StartBlock*>(arg));
  tCurrentTid = start->tid;
  tStartedHere = true;
  pm::SetThreadProgram(start->program);
  // Built before pfn runs, so both a plain return and the unwinding of pthread_exit reach its
  // destructor.
  EndGuard guard{start->record};
  PFNTHREAD pfn = start->pfn;
  ULONGPTR param = start->param;
  start.reset();
  pfn(param);
  return nullptr;
}

std::recursive_mutex& CritSec() {
  static std::recursive_mutex* m = new std::recursive_mutex;
  return *m;
}
// Lets DosExitCritSec refuse a thread that holds nothing; unlocking a recursive_mutex one does not
// own is undefined.
thread_local int tCritSecDepth = 0;

}  // namespace

extern "C" TID DosQueryCurrentThread(VOID) {
  // On Linux the main thread's gettid equals getpid. A thread not made by DosCreateThread draws
  // its number at its first query.
  if (!tCurrentTid) tCurrentTid = (gettid() == getpid()) ? 1 : sNextTid.fetch_add(1);
  return tCurrentTid;
}

extern "C" PID DosQueryCurrentProcess(VOID) { return pm::CurrentProgram(); }

extern "C" VOID DosExit(ULONG action, ULONG result) {
  if (action == EXIT_THREAD && tStartedHere) pthread_exit(nullptr);
  if (action == EXIT_THREAD && DosQueryCurrentThread() != 1) pthread_exit(nullptr);
  // _exit skips atexit handlers and static destructors and flushes no stdio, hence the explicit
  // flush.
  std::fflush(nullptr);
  _exit(static_cast<int>(result));
}

extern "C" APIRET DosCreateThread(PTID ptid, PFNTHREAD pfn, ULONGPTR param, ULONG flag,
                                  ULONG cbStack) {
  if (!ptid || !pfn || (flag & CREATE_SUSPENDED) || (flag & ~(CREATE_SUSPENDED | STACK_COMMITTED)))
    return ERROR_INVALID_PARAMETER;
  DosQueryCurrentThread();  // the creator gets its number first (thread 1 stays the main one)
  auto record = std::make_shared<ThreadRecord>();
  TID tid = sNextTid.fetch_add(1);
  auto* start = new StartBlock{pfn, param, tid, pm::CurrentProgram(), record};

  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  if (cbStack) {
    size_t size = std::max<size_t>({size_t{cbStack}, size_t{DOS_MIN_THREAD_STACK},
                                    static_cast<size_t>(PTHREAD_STACK_MIN)});
    // Rounds up to whole 4096-byte pages: 10000 becomes 12288.
    size = (size + 4095) & ~size_t(4095);
    pthread_attr_setstacksize(&attr, size);
  }
  {
    Threads& reg = Registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    // Entered before pthread_create, so even a thread that ends at once is already there to be
    // waited for. A failed start takes the entry out again.
    reg.started[tid] = record;
  }
  pthread_t thread;
  int rc = pthread_create(&thread, &attr, ThreadMain, start);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    // ThreadMain did not run, so the block still belongs to this function.
    delete start;
    Threads& reg = Registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    reg.started.erase(tid);
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  *ptid = tid;
  return NO_ERROR;
}

extern "C" APIRET DosWaitThread(PTID ptid, ULONG option) {
  if (!ptid || (option != DCWW_WAIT && option != DCWW_NOWAIT)) return ERROR_INVALID_PARAMETER;
  TID self = DosQueryCurrentThread();
  Threads& reg = Registry();
  std::unique_lock<std::mutex> lock(reg.mutex);
  TID wanted = *ptid;
  // Only threads in the registry can be waited for; thread 1, the caller itself and threads
  // already collected are refused.
  if (wanted != 0 && (wanted == self || !reg.started.count(wanted))) return ERROR_INVALID_THREADID;
  for (;;) {
    if (wanted) {
      if (reg.started[wanted]->ended) {
        reg.started.erase(wanted);
        return NO_ERROR;
      }
    } else {
      bool others = false;
      for (auto it = reg.started.begin(); it != reg.started.end(); ++it) {
        if (it->first == self) continue;
        others = true;
        if (it->second->ended) {
          *ptid = it->first;
          // Collecting a thread removes it, so each one satisfies a single wait.
          reg.started.erase(it);
          return NO_ERROR;
        }
      }
      if (!others) return ERROR_INVALID_THREADID;
    }
    if (option == DCWW_NOWAIT) return ERROR_THREAD_NOT_TERMINATED;
    reg.endedCv.wait(lock);
    // Another waiter may have taken the thread meanwhile.
    if (wanted && !reg.started.count(wanted)) return ERROR_INVALID_THREADID;
  }
}

extern "C" APIRET DosEnterCritSec(VOID) {
  CritSec().lock();
  ++tCritSecDepth;
  return NO_ERROR;
}

extern "C" APIRET DosExitCritSec(VOID) {
  if (tCritSecDepth == 0) return ERROR_CRITSEC_UNDERFLOW;
  --tCritSecDepth;
  CritSec().unlock();
  return NO_ERROR;
}
