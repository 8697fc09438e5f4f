// Event and mutex semaphores. Handles are numbers in one table; a semaphore stays alive while a
// thread waits on it, so a close from elsewhere never pulls it away (busy ones refuse to close).
// Timeouts run on the platform clock: on the virtual clock they expire when it is advanced.
#include <strings.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "internal/clock.h"
#include "pm/dos.h"

namespace {

// Serves both kinds: isMutex decides which of the fields below count. The kind and the name are
// set before the semaphore enters the table and do not change later, so they are read under the
// table's lock alone; the counts need the semaphore's own mutex.
struct Sem {
  bool isMutex = false;
  std::string name;
  // Create counts as the first open; the Close that brings this to 0 removes the semaphore from
  // the table.
  ULONG opens = 1;
  std::mutex mutex;
  std::condition_variable cv;
  // Threads now inside WaitFor; while there are some, the last close is refused.
  ULONG waiters = 0;
  // Event
  ULONG postCount = 0;
  // Mutex
  TID owner = 0;
  // How often the owner has requested the mutex and not yet released it.
  ULONG depth = 0;
};

// Where both locks are needed, the table's is taken before a semaphore's. The reverse order could
// deadlock with Close or the clock listener.
struct Table {
  std::mutex mutex;
  std::map<ULONG, std::shared_ptr<Sem>> sems;
  ULONG next = 1;
};

Table& Sems() {
  // Built once and never destroyed, as the clock listener keeps a pointer to it.
  static Table* table = [] {
    auto* t = new Table;
    // Waits with a timeout look at the virtual clock again whenever it moves.
    pm::AddClockListener([t] {
      std::lock_guard<std::mutex> lock(t->mutex);
      for (auto& [h, sem] : t->sems) {
        // Taking the mutex before the notify means a waiter is either asleep or has yet to read
        // the clock, so it cannot miss the move between its check and its sleep.
        std::lock_guard<std::mutex> semLock(sem->mutex);
        sem->cv.notify_all();
      }
    });
    return t;
  }();
  return *table;
}

// Returns a shared reference and lets go of the table, so a caller can wait for long without
// blocking other semaphores. A handle of the wrong kind counts as unknown.
std::shared_ptr<Sem> Find(ULONG h, bool isMutex) {
  Table& t = Sems();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.sems.find(h);
  if (it == t.sems.end() || it->second->isMutex != isMutex) return nullptr;
  return it->second;
}

// The prefix has 7 characters, in either case, and something must follow it.
bool ValidName(PCSZ name) { return name && strncasecmp(name, "\\SEM32\\", 7) == 0 && name[7]; }

APIRET Create(PCSZ name, ULONG* ph, bool isMutex, std::shared_ptr<Sem> sem) {
  if (!ph) return ERROR_INVALID_PARAMETER;
  if (name && !ValidName(name)) return ERROR_INVALID_NAME;
  sem->isMutex = isMutex;
  if (name) sem->name = name;
  Table& t = Sems();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (name) {
    // Events and mutexes share one set of names, so an event's name is refused for a mutex as
    // well. Unnamed semaphores hold an empty name and match no valid one.
    for (auto& [h, other] : t.sems)
      if (strcasecmp(other->name.c_str(), name) == 0) return ERROR_DUPLICATE_NAME;
  }
  ULONG h = t.next++;
  t.sems[h] = std::move(sem);
  *ph = h;
  return NO_ERROR;
}

APIRET Open(PCSZ name, ULONG* ph, bool isMutex) {
  if (!ph) return ERROR_INVALID_PARAMETER;
  Table& t = Sems();
  std::lock_guard<std::mutex> lock(t.mutex);
  // Without a name, *ph is input: the handle to open once more.
  if (!name) {  // by handle
    auto it = t.sems.find(*ph);
    if (it == t.sems.end() || it->second->isMutex != isMutex) return ERROR_INVALID_HANDLE;
    std::lock_guard<std::mutex> semLock(it->second->mutex);
    ++it->second->opens;
    return NO_ERROR;
  }
  if (!ValidName(name)) return ERROR_INVALID_NAME;
  for (auto& [h, sem] : t.sems) {
    // A name that belongs to the other kind is treated as not found.
    if (sem->isMutex == isMutex && strcasecmp(sem->name.c_str(), name) == 0) {
      std::lock_guard<std::mutex> semLock(sem->mutex);
      ++sem->opens;
      *ph = h;
      return NO_ERROR;
    }
  }
  return ERROR_FILE_NOT_FOUND;
}

APIRET Close(ULONG h, bool isMutex) {
  Table& t = Sems();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.sems.find(h);
  if (it == t.sems.end() || it->second->isMutex != isMutex) return ERROR_INVALID_HANDLE;
  // Held until after its own lock is released, even when the table lets go of it.
  std::shared_ptr<Sem> keep = it->second;
  Sem& sem = *keep;
  std::lock_guard<std::mutex> semLock(sem.mutex);
  // Only the last close can be refused: with two opens it goes through even while a thread waits
  // or owns the mutex.
  if (sem.opens == 1 && (sem.waiters || sem.owner)) return ERROR_SEM_BUSY;
  if (--sem.opens == 0) t.sems.erase(it);
  return NO_ERROR;
}

// Waits on sem->cv (its mutex held through `lock`) until ready() or the timeout passes.
template <typename Ready>
bool WaitFor(Sem& sem, std::unique_lock<std::mutex>& lock, ULONG timeout, Ready ready) {
  // Tested before the timeout, so an immediate request still succeeds when the state is already
  // right.
  if (ready()) return true;
  if (timeout == SEM_IMMEDIATE_RETURN) return false;
  ++sem.waiters;
  bool ok = true;
  if (timeout == SEM_INDEFINITE_WAIT) {
    sem.cv.wait(lock, ready);
  } else if (pm::IsVirtualClock()) {
    // A fixed point on the virtual clock: at 1000 with a timeout of 50 the wait ends at 1050,
    // however many smaller steps lead there.
    uint64_t deadline = pm::NowMs() + timeout;
    sem.cv.wait(lock, [&] { return ready() || pm::NowMs() >= deadline; });
    // Asked again because the wait also ends at the deadline; if both happen together, the state
    // wins over the timeout.
    ok = ready();
  } else {
    ok = sem.cv.wait_for(lock, std::chrono::milliseconds(timeout), ready);
  }
  --sem.waiters;
  return ok;
}

}  // namespace

extern "C" APIRET DosCreateEventSem(PCSZ pszName, PHEV phev, ULONG flAttr, BOOL fState) {
  if (flAttr & ~ULONG(DC_SEM_SHARED)) return ERROR_INVALID_PARAMETER;
  auto sem = std::make_shared<Sem>();
  // An event created as posted starts with a count of 1, so waits pass at once until it is reset.
  sem->postCount = fState ? 1 : 0;
  return Create(pszName, phev, false, std::move(sem));
}

extern "C" APIRET DosOpenEventSem(PCSZ pszName, PHEV phev) { return Open(pszName, phev, false); }
extern "C" APIRET DosCloseEventSem(HEV hev) { return Close(hev, false); }

extern "C" APIRET DosPostEventSem(HEV hev) {
  auto sem = Find(hev, false);
  if (!sem) return ERROR_INVALID_HANDLE;
  std::lock_guard<std::mutex> lock(sem->mutex);
  bool wasPosted = sem->postCount > 0;
  // Tested before the increment, so the count stays at 0xFFFF and the call changes nothing.
  if (sem->postCount == 0xFFFF) return ERROR_TOO_MANY_POSTS;
  ++sem->postCount;
  sem->cv.notify_all();
  // A repeated post is still counted, although it returns an error code: after two posts the count
  // is 2.
  return wasPosted ? ERROR_ALREADY_POSTED : NO_ERROR;
}

extern "C" APIRET DosResetEventSem(HEV hev, PULONG pulPostCt) {
  if (!pulPostCt) return ERROR_INVALID_PARAMETER;
  auto sem = Find(hev, false);
  if (!sem) return ERROR_INVALID_HANDLE;
  std::lock_guard<std::mutex> lock(sem->mutex);
  *pulPostCt = sem->postCount;
  // The count has been stored by now, so the caller reads 0 along with this code.
  if (sem->postCount == 0) return ERROR_ALREADY_RESET;
  sem->postCount = 0;
  return NO_ERROR;
}

extern "C" APIRET DosQueryEventSem(HEV hev, PULONG pulPostCt) {
  if (!pulPostCt) return ERROR_INVALID_PARAMETER;
  auto sem = Find(hev, false);
  if (!sem) return ERROR_INVALID_HANDLE;
  std::lock_guard<std::mutex> lock(sem->mutex);
  *pulPostCt = sem->postCount;
  return NO_ERROR;
}

extern "C" APIRET DosWaitEventSem(HEV hev, ULONG ulTimeout) {
  auto sem = Find(hev, false);
  if (!sem) return ERROR_INVALID_HANDLE;
  std::unique_lock<std::mutex> lock(sem->mutex);
  // Waiting does not use up the post: every waiter passes, and so do later ones until
  // DosResetEventSem.
  return WaitFor(*sem, lock, ulTimeout, [&] { return sem->postCount > 0; }) ? NO_ERROR
                                                                            : ERROR_TIMEOUT;
}

extern "C" APIRET DosCreateMutexSem(PCSZ pszName, PHMTX phmtx, ULONG flAttr, BOOL fState) {
  if (flAttr & ~ULONG(DC_SEM_SHARED)) return ERROR_INVALID_PARAMETER;
  auto sem = std::make_shared<Sem>();
  // The creator owns the mutex before it enters the table, so no other thread can take it first.
  if (fState) {
    sem->owner = DosQueryCurrentThread();
    sem->depth = 1;
  }
  return Create(pszName, phmtx, true, std::move(sem));
}

extern "C" APIRET DosOpenMutexSem(PCSZ pszName, PHMTX phmtx) { return Open(pszName, phmtx, true); }
extern "C" APIRET DosCloseMutexSem(HMTX hmtx) { return Close(hmtx, true); }

extern "C" APIRET DosRequestMutexSem(HMTX hmtx, ULONG ulTimeout) {
  auto sem = Find(hmtx, true);
  if (!sem) return ERROR_INVALID_HANDLE;
  TID self = DosQueryCurrentThread();
  std::unique_lock<std::mutex> lock(sem->mutex);
  // Comes before the wait, because an owner waiting for its own mutex to become free would block
  // itself.
  if (sem->owner == self) {
    if (sem->depth == 0xFFFF) return ERROR_TOO_MANY_SEM_REQUESTS;
    ++sem->depth;
    return NO_ERROR;
  }
  if (!WaitFor(*sem, lock, ulTimeout, [&] { return sem->owner == 0; })) return ERROR_TIMEOUT;
  // Still under the lock that WaitFor took back, so of several threads woken by a release one
  // becomes owner and the others go on waiting.
  sem->owner = self;
  sem->depth = 1;
  return NO_ERROR;
}

extern "C" APIRET DosReleaseMutexSem(HMTX hmtx) {
  auto sem = Find(hmtx, true);
  if (!sem) return ERROR_INVALID_HANDLE;
  std::lock_guard<std::mutex> lock(sem->mutex);
  if (sem->owner != DosQueryCurrentThread()) return ERROR_NOT_OWNER;
  // Only the release that matches the first request frees the mutex: after three requests, the
  // third release wakes the waiters.
  if (--sem->depth == 0) {
    sem->owner = 0;
    sem->cv.notify_all();
  }
  return NO_ERROR;
}
