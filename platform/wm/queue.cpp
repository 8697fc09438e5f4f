// Anchor blocks, message queues, send and post, message retrieval, timers and hooks.
#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "internal/backend.h"
#include "internal/clock.h"
#include "wm/dde_internal.h"
#include "wm/wm.h"

namespace pm {

constinit thread_local Queue* tQueue __attribute__((tls_model("initial-exec"))) = nullptr;

namespace {

constexpr size_t kDefaultQueueBound = 4096;
constexpr HMQ kDisplayQueue = 0x100;  // the first queue drives an interactive display

// Hooks set anywhere, by type: while there are none of a type, a message does not look for them.
std::atomic<int> sHookCount[HK_HELP + 1];

bool AnyHook(LONG type) { return sHookCount[type].load(std::memory_order_acquire) > 0; }

struct Registry {
  std::mutex m;
  std::vector<Queue*> queues;  // live queues
  std::atomic<ULONG> nextHmq{0x100};
  std::atomic<ULONG> nextHab{1};
  std::atomic<ULONG> nextTid{1};
  std::vector<HookEntry> systemHooks;
};

// The object is never deleted, so it stays usable for threads and destructors that still run
// during process exit.
Registry& Reg() {
  static Registry* r = new Registry;
  return *r;
}

thread_local HAB tHab __attribute__((tls_model("initial-exec"))) = 0;
thread_local ERRORID tLastError = 0;

// A range of 0 to 0 accepts every message. With first 0x200 and last 0x100 the last test applies:
// 0x250 and 0x080 pass, 0x180 does not.
bool InRange(ULONG msg, ULONG first, ULONG last) {
  if (first == 0 && last == 0) return true;
  if (first <= last) return msg >= first && msg <= last;
  return msg >= first || msg <= last;  // an inverted range excludes the middle
}

// Equality is tested before any lookup, so an entry for a window that is already gone still
// matches its own handle. The descendant test needs both windows alive. Fetch calls this with the
// tree lock held, so it depends on that lock being re-entrant.
bool MatchesWindow(HWND hwnd, HWND filter) {
  if (!filter) return true;
  if (hwnd == filter) return true;
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  Window* f = Lookup(filter);
  return w && f && IsDescendant(w, f);
}

// Each WinInitialize comes through here, and call_once keeps the listener from being added twice.
// Threads that wait under the virtual clock have no timeout, so this wake is what makes them look
// at their timers again.
void InstallClockListener() {
  static std::once_flag once;
  std::call_once(once, [] { AddClockListener([] { WakeAllQueues(); }); });
}

}  // namespace

HAB CurrentHab() { return tHab; }
void SetLastError(ERRORID e) { tLastError = e; }

Queue* QueueFromHmq(HMQ hmq) {
  if (tQueue && tQueue->hmq == hmq) {  // the common case: a program's own queue
    HoldQueue(tQueue);
    return tQueue;
  }
  Registry& r = Reg();
  std::lock_guard<std::mutex> l(r.m);
  for (Queue* q : r.queues)
    if (q->hmq == hmq) {
      HoldQueue(q);
      return q;
    }
  return nullptr;
}

void ForEachQueue(void (*fn)(Queue*, void*), void* ctx) {
  Registry& r = Reg();
  std::vector<Queue*> copy;
  {
    std::lock_guard<std::mutex> l(r.m);
    copy = r.queues;
    for (Queue* q : copy) HoldQueue(q);
  }
  for (Queue* q : copy) {
    fn(q, ctx);
    ReleaseQueue(q);
  }
}

void WakeQueue(Queue* q) { q->event.Signal(); }

void WakeAllQueues() {
  ForEachQueue([](Queue* q, void*) { WakeQueue(q); }, nullptr);
  // A thread inside the backend's Pump is not waiting on a condition variable, so it needs its own
  // wake.
  WakeBackend();
}

bool PostEntry(Queue* q, const QMSG& m, const KeySnap* keys) {
  if (q == tQueue) {
    // The owning thread is not waiting: it looks at its queue again before it sleeps.
    if (q->destroyed) return false;
    if (q->nPosted.load(std::memory_order_acquire) == 0) {
      if (q->own.size() >= q->bound) return false;
      q->own.Push(m, keys);
      q->nOwn.store(q->own.size(), std::memory_order_relaxed);
      return true;
    }
    std::lock_guard<std::mutex> l(q->m);
    if (q->own.size() + q->posted.size() >= q->bound) return false;
    q->posted.Push(m, keys);
    q->nPosted.store(q->posted.size(), std::memory_order_release);
    return true;
  }
  {
    std::lock_guard<std::mutex> l(q->m);
    if (q->destroyed || q->nOwn.load(std::memory_order_relaxed) + q->posted.size() >= q->bound)
      return false;
    q->posted.Push(m, keys);
    q->nPosted.store(q->posted.size(), std::memory_order_release);
  }
  q->event.Signal();
  if (q->hmq == kDisplayQueue) WakeBackend();
  return true;
}

void DispatchSent(Queue* q) {
  while (q->nSent.load(std::memory_order_acquire)) {
    SentMsg* s = nullptr;
    {
      std::lock_guard<std::mutex> l(q->m);
      if (q->sent.empty()) return;
      s = q->sent.front();
      q->sent.pop_front();
      q->nSent.store(q->sent.size(), std::memory_order_release);
    }
    MRESULT r = nullptr;
    Window* w = LookupOwn(s->hwnd);
    if (!w) {
      TreeGuard g(TreeLock());
      w = Lookup(s->hwnd);
    }
    if (w) {
      CallSendHooks(q, s->hwnd, s->msg, s->mp1, s->mp2, true);
      q->inSend++;
      r = CallProc(w, s->msg, s->mp1, s->mp2);
      q->inSend--;
    }
    s->result = r;
    WakeEvent* wake = s->wake;
    s->state.store(SentMsg::kAnswered, std::memory_order_release);
    wake->Signal();
    s->state.store(SentMsg::kReleased, std::memory_order_release);  // s may be gone from here
  }
}

// ---- Hooks ------------------------------------------------------------------------------------

namespace {
std::vector<HookEntry> HooksOf(Queue* q, LONG type) {
  std::vector<HookEntry> out;
  if (!AnyHook(type)) return out;
  TreeGuard g(TreeLock());
  if (q)
    for (auto it = q->hooks.rbegin(); it != q->hooks.rend(); ++it)
      if (it->type == type) out.push_back(*it);
  Registry& r = Reg();
  for (auto it = r.systemHooks.rbegin(); it != r.systemHooks.rend(); ++it)
    if (it->type == type) out.push_back(*it);
  return out;
}
}  // namespace

bool CallInputHooks(Queue* q, QMSG* qmsg) {
  if (!AnyHook(HK_INPUT)) return false;
  for (const HookEntry& h : HooksOf(q, HK_INPUT)) {
    auto fn = reinterpret_cast<BOOL (*)(HAB, PQMSG, ULONG)>(h.proc);
    if (fn(q->hab, qmsg, PM_REMOVE)) return true;
  }
  return false;
}

void CallSendHooks(Queue* q, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, bool interThread) {
  if (!AnyHook(HK_SENDMSG)) return;
  std::vector<HookEntry> hooks = HooksOf(q, HK_SENDMSG);
  if (hooks.empty()) return;
  SMHSTRUCT s{mp2, mp1, msg, hwnd, 0};
  for (const HookEntry& h : hooks) {
    auto fn = reinterpret_cast<void (*)(HAB, PSMHSTRUCT, BOOL)>(h.proc);
    fn(q ? q->hab : 0, &s, interThread ? TRUE : FALSE);
  }
}

// Looks up hooks by the calling thread's queue, while hab is only handed through. FALSE means that
// no hook dealt with the request.
bool CallHelpHook(HAB hab, SHORT mode, SHORT topic, SHORT subtopic, PRECTL rect) {
  for (const HookEntry& h : HooksOf(CurrentQueue(), HK_HELP)) {
    auto fn = reinterpret_cast<BOOL (*)(HAB, SHORT, SHORT, SHORT, PRECTL)>(h.proc);
    if (fn(hab, mode, topic, subtopic, rect)) return true;
  }
  return false;
}

// ---- Retrieval --------------------------------------------------------------------------------

namespace {

// The first entry of ring that matches the filters, taken out when remove.
bool TakePosted(Queue* q, PostRing& ring, HWND filter, ULONG first, ULONG last, bool remove,
                QMSG* out, bool* input) {
  bool all = !filter && first == 0 && last == 0;
  for (size_t i = 0, n = ring.size(); i < n; ++i) {
    if (!all) {
      const QMSG& m = ring[i];
      if (!InRange(m.msg, first, last)) continue;
      if (filter && !MatchesWindow(m.hwnd, filter)) continue;
    }
    *input = ring.Take(i, remove, out, &q->fetchedKeys);
    return true;
  }
  return false;
}

// Looks for the next message for q that matches the filters. Sent messages are carried out
// first; then posted messages and input in order; then WM_PAINT for an invalid window; then
// WM_TIMER for a due timer.
bool Fetch(Queue* q, PQMSG out, HWND filter, ULONG first, ULONG last, bool remove) {
  for (;;) {
    DispatchSent(q);
    CursorTick();
    if (remove && !filter && first == 0 && last == 0 && q->own.TakeFrontPlain(out)) {
      q->nOwn.store(q->own.size(), std::memory_order_relaxed);
      q->last = *out;
      return true;
    }
    QMSG found;
    bool input = false;
    bool have = TakePosted(q, q->own, filter, first, last, remove, &found, &input);
    if (have && remove) q->nOwn.store(q->own.size(), std::memory_order_relaxed);
    if (!have && q->nPosted.load(std::memory_order_acquire)) {
      // The tree lock only for a window filter, which walks the tree; taken before the queue's.
      std::unique_lock<TreeMutex> tree(TreeLock(), std::defer_lock);
      if (filter) tree.lock();
      std::lock_guard<std::mutex> l(q->m);
      have = TakePosted(q, q->posted, filter, first, last, remove, &found, &input);
      q->nPosted.store(q->posted.size(), std::memory_order_release);
    }
    if (have) {
      if (remove) {
        if (input) {
          SetSyncKeys(q, q->fetchedKeys);
          if (CallInputHooks(q, &found)) continue;
        }
        q->last = found;
      }
      *out = found;
      return true;
    }
    if (InRange(WM_PAINT, first, last)) {
      TreeGuard g(TreeLock());
      if (Window* w = FindPaintWindow(q, filter)) {
        QMSG m{};
        m.hwnd = w->hwnd;
        m.msg = WM_PAINT;
        m.time = static_cast<ULONG>(NowMs());
        m.ptl = q->last.ptl;
        *out = m;
        return true;
      }
    }
    if (InRange(WM_TIMER, first, last)) {
      QMSG m{};
      if (NextDueTimer(q, filter, &m, remove)) {
        m.ptl = q->last.ptl;
        if (remove) q->last = m;
        *out = m;
        return true;
      }
    }
    return false;
  }
}

// Translates a key: WM_TRANSLATEACCEL to the focus window; a TRUE answer rewrote the QMSG.
void TranslateKey(PQMSG q) {
  if (q->msg != WM_CHAR || !q->hwnd) return;
  QMSG copy = *q;
  Window* w = LookupOwn(copy.hwnd);
  if (!w) {
    TreeGuard g(TreeLock());
    w = Lookup(copy.hwnd);
  }
  if (!w) return;
  if (CallProc(w, WM_TRANSLATEACCEL, MPFROMP(&copy), MPVOID)) *q = copy;
}

// A display that was closed ends the program's message loop.
void DisplayClosed(Queue* q) {
  static std::atomic<bool> done{false};
  if (done.exchange(true)) return;
  QMSG m{};
  m.msg = WM_QUIT;
  m.time = static_cast<ULONG>(NowMs());
  PostEntry(q, m);
}

// Waits until something may have arrived for q since its event stood at seen (a post, a send,
// a clock advance) or a timer falls due.
void WaitForWork(Queue* q, uint32_t seen) {
  uint64_t due = std::min(EarliestDue(q), CursorNextBlink());
  Backend& backend = CurrentBackend();
  if (backend.IsInteractive() && q->hmq == kDisplayQueue) {
    // The first queue drives the display: show changes and pump its input.
    backend.Present();
    // Bounded, so that posts from other threads are seen even by a display that cannot be
    // woken from its wait.
    int32_t timeout = 100;
    if (due != UINT64_MAX && !IsVirtualClock()) {
      uint64_t now = NowMs();
      timeout = due > now ? static_cast<int32_t>(std::min<uint64_t>(due - now, 100)) : 0;
    }
    if (q->event.Value() != seen) return;
    if (!backend.Pump(timeout)) DisplayClosed(q);
    return;
  }
  int64_t timeout = -1;
  if (due != UINT64_MAX && !IsVirtualClock()) {
    uint64_t now = NowMs();
    if (due <= now) return;
    timeout = static_cast<int64_t>(due - now);
  }
  q->event.Wait(seen, timeout);
}

}  // namespace

}  // namespace pm

using namespace pm;

extern "C" {

// Calls on one thread do not nest: a repeated call returns the same handle, and a single
// WinTerminate gives it up.
HAB APIENTRY WinInitialize(ULONG) {
  if (!tHab) tHab = Reg().nextHab.fetch_add(1);
  InstallClockListener();
  return tHab;
}

BOOL APIENTRY WinTerminate(HAB hab) {
  if (!hab || hab != tHab) return FALSE;
  tHab = 0;
  return TRUE;
}

HMQ APIENTRY WinCreateMsgQueue(HAB hab, LONG cmsg) {
  if (!hab || hab != tHab) {
    SetLastError(PMERR_NOT_IN_A_PM_SESSION);
    return 0;
  }
  if (tQueue) return tQueue->hmq;
  Desktop();  // the desktop exists before the first window
  auto* q = new Queue;
  Registry& r = Reg();
  q->hmq = r.nextHmq.fetch_add(1);
  q->hab = hab;
  q->program = DosQueryCurrentProcess();
  q->thread = std::this_thread::get_id();
  q->tid = r.nextTid.fetch_add(1);
  q->bound = cmsg > 0 ? static_cast<size_t>(cmsg) : kDefaultQueueBound;
  {
    std::lock_guard<std::mutex> l(r.m);
    r.queues.push_back(q);
  }
  tQueue = q;
  StartDdeService();  // other programs can reach this one's windows from now on
  return q->hmq;
}

BOOL APIENTRY WinDestroyMsgQueue(HMQ hmq) {
  Queue* q = tQueue;
  if (!q || q->hmq != hmq) return FALSE;
  // Windows of the queue go with it, those under another thread's windows too: none may
  // point at the queue once it is freed.
  std::vector<HWND> mine;
  {
    TreeGuard g(TreeLock());
    struct Walk {
      static void Run(Window* w, Queue* q, std::vector<HWND>& out) {
        for (Window* c = w->firstChild; c; c = c->next) {
          if (c->queue == q) out.push_back(c->hwnd);
          Run(c, q, out);
        }
      }
    };
    for (Window* root : {Desktop(), ObjectWindow()}) Walk::Run(root, q, mine);
  }
  for (HWND h : mine) WinDestroyWindow(h);  // a window already gone with its parent is skipped
  DispatchSent(q);
  ClipboardQueueGone(q);
  DropQueueAccel(hmq);
  {
    std::lock_guard<std::mutex> l(q->m);
    q->destroyed = true;
    q->posted.clear();
    q->nPosted = 0;
    q->own.clear();
    q->nOwn = 0;
  }
  // A send that came in before the queue was marked is answered (with nothing, its window
  // is gone) rather than left waiting for good.
  DispatchSent(q);
  {
    Registry& r = Reg();
    std::lock_guard<std::mutex> l(r.m);
    r.queues.erase(std::remove(r.queues.begin(), r.queues.end(), q), r.queues.end());
  }
  {
    TreeGuard g(TreeLock());
    q->timers.clear();
    for (const HookEntry& h : q->hooks) sHookCount[h.type]--;
    q->hooks.clear();
  }
  tQueue = nullptr;
  // Unreachable now (no window, not registered, and the tree lock taken above saw off every
  // use made under it); the uses in flight only push and signal, so they end soon.
  while (q->users.load(std::memory_order_acquire)) std::this_thread::yield();
  delete q;
  return TRUE;
}

BOOL APIENTRY WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast) {
  Queue* q = tQueue;
  if (!q || !pqmsg || hab != q->hab) return FALSE;
  for (;;) {
    uint32_t seen = q->event.Value();
    if (Fetch(q, pqmsg, hwndFilter, msgFirst, msgLast, true)) {
      if (pqmsg->msg == WM_QUIT) return FALSE;
      TranslateKey(pqmsg);
      return TRUE;
    }
    WaitForWork(q, seen);
  }
}

BOOL APIENTRY WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast,
                         ULONG fl) {
  Queue* q = tQueue;
  if (!q || !pqmsg || hab != q->hab) return FALSE;
  bool remove = (fl & PM_REMOVE) != 0;
  if (!Fetch(q, pqmsg, hwndFilter, msgFirst, msgLast, remove)) {
    // Let an interactive display feed its input before answering "nothing".
    if (CurrentBackend().IsInteractive() && q->hmq == 0x100) {
      // A zero timeout lets waiting input in without delaying the caller, and the second Fetch
      // then sees what arrived.
      if (!CurrentBackend().Pump(0)) DisplayClosed(q);
      if (!Fetch(q, pqmsg, hwndFilter, msgFirst, msgLast, remove)) return FALSE;
    } else {
      return FALSE;
    }
  }
  // A key is translated only when it is taken. Translating on a peek as well would run the
  // accelerator again for the same key press.
  if (remove && pqmsg->msg != WM_QUIT) TranslateKey(pqmsg);
  return TRUE;
}

BOOL APIENTRY WinWaitMsg(HAB hab, ULONG msgFirst, ULONG msgLast) {
  Queue* q = tQueue;
  if (!q || hab != q->hab) return FALSE;
  QMSG m;
  for (;;) {
    uint32_t seen = q->event.Value();
    if (Fetch(q, &m, 0, msgFirst, msgLast, false)) return TRUE;
    WaitForWork(q, seen);
  }
}

MRESULT APIENTRY WinDispatchMsg(HAB, const QMSG* pqmsg) {
  if (!pqmsg || !pqmsg->hwnd) return nullptr;
  Window* w = LookupOwn(pqmsg->hwnd);
  if (!w) {
    TreeGuard g(TreeLock());
    w = Lookup(pqmsg->hwnd);
  }
  if (!w) return nullptr;
  return CallProc(w, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
}

MRESULT APIENTRY WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Queue* self = tQueue;
  Window* w = LookupOwn(hwnd);
  Queue* target = self;
  if (!w) {
    TreeGuard g(TreeLock());
    w = Lookup(hwnd);
    if (!w) {
      SetLastError(PMERR_INVALID_HWND);
      return nullptr;
    }
    hwnd = w->hwnd;  // another thread's window may be freed once the lock is let go
    target = w->queue;
    if (target && target != self) HoldQueue(target);
  }
  if (target && target != self && target->thread == std::this_thread::get_id()) {
    ReleaseQueue(target);  // not another thread's: run here
    target = self;
  }
  if (!target || target == self) {
    if (AnyHook(HK_SENDMSG)) CallSendHooks(self, w->hwnd, msg, mp1, mp2, false);
    if (self) self->inSend++;
    MRESULT r = CallProc(w, msg, mp1, mp2);
    if (self) self->inSend--;
    return r;
  }
  // Another thread's window: carried out there while this thread keeps answering the sends
  // addressed to it (so a send back cannot deadlock).
  SentMsg s;
  s.hwnd = hwnd;
  s.msg = msg;
  s.mp1 = mp1;
  s.mp2 = mp2;
  WakeEvent own;  // for a thread without a queue
  WakeEvent* wake = self ? &self->event : &own;
  s.wake = wake;
  bool gone;
  {
    std::lock_guard<std::mutex> l(target->m);
    gone = target->destroyed;
    if (!gone) {
      target->sent.push_back(&s);
      target->nSent.store(target->sent.size(), std::memory_order_release);
    }
  }
  if (gone) {
    ReleaseQueue(target);  // only once its lock is let go: the queue may be freed at once
    return nullptr;
  }
  target->event.Signal();
  if (target->hmq == kDisplayQueue) WakeBackend();
  ReleaseQueue(target);  // the wait below only looks at s and this thread's own queue
  for (;;) {
    uint32_t seen = wake->Value();
    int state = s.state.load(std::memory_order_acquire);
    if (state == SentMsg::kReleased) break;
    if (state == SentMsg::kAnswered) {
      std::this_thread::yield();  // the receiver is about to let go of the record
      continue;
    }
    if (self && self->nSent.load(std::memory_order_acquire)) {
      DispatchSent(self);
      continue;
    }
    wake->Wait(seen, -1);
  }
  return s.result;
}

BOOL APIENTRY WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Queue* q;
  bool held = false;
  if (Window* own = LookupOwn(hwnd)) {
    q = own->queue;
  } else {
    TreeGuard g(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w || !w->queue) {
      SetLastError(PMERR_INVALID_HWND);
      return FALSE;
    }
    hwnd = w->hwnd;
    q = w->queue;
    HoldQueue(q);
    held = true;
  }
  QMSG m;
  m.hwnd = hwnd;
  m.msg = msg;
  m.mp1 = mp1;
  m.mp2 = mp2;
  m.time = static_cast<ULONG>(NowMs());
  WinQueryPointerPos(HWND_DESKTOP, &m.ptl);
  m.reserved = 0;
  bool posted = PostEntry(q, m);
  if (held) ReleaseQueue(q);
  if (!posted) {
    SetLastError(PMERR_QUEUE_FULL);
    return FALSE;
  }
  return TRUE;
}

BOOL APIENTRY WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Queue* q = QueueFromHmq(hmq);
  if (!q) {
    SetLastError(PMERR_INVALID_HMQ);
    return FALSE;
  }
  QMSG m{};
  m.msg = msg;
  m.mp1 = mp1;
  m.mp2 = mp2;
  m.time = static_cast<ULONG>(NowMs());
  WinQueryPointerPos(HWND_DESKTOP, &m.ptl);
  bool posted = PostEntry(q, m);
  ReleaseQueue(q);
  return posted ? TRUE : FALSE;
}

// Handles are collected under the tree lock and messages go out after it is released, since a send
// may wait for another thread that needs the lock. The parent itself is not a target, and the
// outcome for single windows does not affect the TRUE returned.
BOOL APIENTRY WinBroadcastMsg(HWND hwndParent, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG rgf) {
  std::vector<HWND> targets;
  {
    TreeGuard g(TreeLock());
    Window* p = Lookup(hwndParent);
    if (!p) return FALSE;
    struct Walk {
      static void Run(Window* w, bool deep, bool frames, std::vector<HWND>& out) {
        for (Window* c = w->firstChild; c; c = c->next) {
          // The frame test decides only who is listed, not where the walk goes: a frame below a
          // non-frame child is still reached when deep is set.
          if (!frames || (c->cls && (c->cls->style & CS_FRAME))) out.push_back(c->hwnd);
          if (deep) Run(c, deep, frames, out);
        }
      }
    };
    Walk::Run(p, (rgf & BMSG_DESCENDANTS) != 0, (rgf & BMSG_FRAMEONLY) != 0, targets);
  }
  for (HWND h : targets) {
    if (rgf & BMSG_SEND)
      WinSendMsg(h, msg, mp1, mp2);
    else
      WinPostMsg(h, msg, mp1, mp2);
  }
  return TRUE;
}

// True for sends within the thread as well, since both paths raise inSend.
BOOL APIENTRY WinInSendMsg(HAB hab) {
  Queue* q = tQueue;
  return q && q->hab == hab && q->inSend > 0;
}

BOOL APIENTRY WinQueryMsgPos(HAB hab, PPOINTL pptl) {
  Queue* q = tQueue;
  if (!q || q->hab != hab || !pptl) return FALSE;
  *pptl = q->last.ptl;
  return TRUE;
}

ULONG APIENTRY WinQueryMsgTime(HAB hab) {
  Queue* q = tQueue;
  if (!q || q->hab != hab) return 0;
  return q->last.time;
}

ULONG APIENTRY WinGetCurrentTime(HAB) { return static_cast<ULONG>(NowMs()); }

BOOL APIENTRY WinCancelShutdown(HMQ hmq, BOOL) {
  // No session manager asks this platform to shut down; a pending WM_QUIT posted to the
  // queue is withdrawn so the application keeps running.
  Queue* q = QueueFromHmq(hmq);
  if (!q && tQueue) {
    q = tQueue;
    HoldQueue(q);
  }
  if (!q) return FALSE;
  auto isQuit = [](const QMSG& m) { return m.msg == WM_QUIT; };
  if (q == tQueue) {  // only the owner touches its own ring
    q->own.RemoveIf(isQuit);
    q->nOwn.store(q->own.size(), std::memory_order_relaxed);
  }
  {
    std::lock_guard<std::mutex> l(q->m);
    q->posted.RemoveIf(isQuit);
    q->nPosted.store(q->posted.size(), std::memory_order_release);
  }
  ReleaseQueue(q);
  return TRUE;
}

BOOL APIENTRY WinCallMsgFilter(HAB hab, PQMSG pqmsg, ULONG msgf) {
  for (const HookEntry& h : HooksOf(tQueue, HK_MSGFILTER)) {
    auto fn = reinterpret_cast<BOOL (*)(HAB, PQMSG, ULONG)>(h.proc);
    if (fn(hab, pqmsg, msgf)) return TRUE;
  }
  return FALSE;
}

// Reading clears the value, so a second call in a row returns 0.
ERRORID APIENTRY WinGetLastError(HAB) {
  ERRORID e = tLastError;
  tLastError = 0;
  return e;
}

// The low byte is 20 and the next one 30, giving 0x1E14.
ULONG APIENTRY WinQueryVersion(HAB) { return 20u | (30u << 8); }

// ---- Timers ---------------------------------------------------------------------------------

ULONG APIENTRY WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout) {
  Queue* q = nullptr;
  TreeGuard g(TreeLock());
  if (hwnd) {
    Window* w = Lookup(hwnd);
    if (!w || !w->queue) return 0;
    q = w->queue;
    hwnd = w->hwnd;
  } else {
    q = tQueue;
    if (!q || q->hab != hab) return 0;
    if (idTimer == 0) {
      // A queue timer without an id gets one of its own.
      ULONG id = 0x7FFF;
      // Ids are tried downwards: the first such timer gets 0x7FFF, the next 0x7FFE, and a stopped
      // timer's id becomes free again.
      while (std::any_of(q->timers.begin(), q->timers.end(),
                         [&](const Timer& t) { return t.hwnd == 0 && t.id == id; }))
        --id;
      idTimer = id;
    }
  }
  uint64_t due = NowMs() + dtTimeout;
  // Starting a timer that already runs changes its period and deadline in place, so a window and
  // id never have two entries.
  for (Timer& t : q->timers)
    if (t.hwnd == hwnd && t.id == idTimer) {
      t.period = dtTimeout;
      t.due = due;
      // The owner may be asleep until an older, later deadline; waking it makes it work out the
      // wait anew.
      WakeQueue(q);
      return idTimer ? idTimer : TRUE;
    }
  q->timers.push_back(Timer{hwnd, idTimer, dtTimeout, due});
  WakeQueue(q);
  // Zero means failure, so a window timer whose id is 0 reports TRUE instead.
  return idTimer ? idTimer : TRUE;
}

// WM_TIMER is generated at retrieval and not queued by the timer, so no tick is left behind in the
// queue after this.
BOOL APIENTRY WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer) {
  TreeGuard g(TreeLock());
  Queue* q;
  if (hwnd) {
    Window* w = Lookup(hwnd);
    if (!w || !w->queue) return FALSE;
    q = w->queue;
    hwnd = w->hwnd;
  } else {
    q = tQueue;
    if (!q || q->hab != hab) return FALSE;
  }
  auto it = std::find_if(q->timers.begin(), q->timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == idTimer; });
  if (it == q->timers.end()) return FALSE;
  q->timers.erase(it);
  return TRUE;
}

// ---- Hooks ----------------------------------------------------------------------------------

BOOL APIENTRY WinSetHook(HAB, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE) {
  if (!pfnHook || iHook < HK_SENDMSG || iHook > HK_HELP) return FALSE;
  TreeGuard g(TreeLock());
  if (hmq == 0) {
    Reg().systemHooks.push_back(HookEntry{iHook, pfnHook});
    sHookCount[iHook]++;
    return TRUE;
  }
  // Under the tree lock throughout, which the queue's destruction takes before it frees it.
  Queue* q = tQueue;
  if (hmq != HMQ_CURRENT) {
    q = QueueFromHmq(hmq);
    if (q) ReleaseQueue(q);
  }
  if (!q) return FALSE;
  q->hooks.push_back(HookEntry{iHook, pfnHook});
  sHookCount[iHook]++;
  return TRUE;
}

BOOL APIENTRY WinReleaseHook(HAB, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE) {
  TreeGuard g(TreeLock());
  std::vector<HookEntry>* list;
  if (hmq == 0) {
    list = &Reg().systemHooks;
  } else {
    Queue* q = tQueue;
    if (hmq != HMQ_CURRENT) {
      q = QueueFromHmq(hmq);  // kept by the tree lock, as in WinSetHook
      if (q) ReleaseQueue(q);
    }
    if (!q) return FALSE;
    list = &q->hooks;
  }
  for (auto it = list->rbegin(); it != list->rend(); ++it)
    if (it->type == iHook && it->proc == pfnHook) {
      list->erase(std::next(it).base());
      sHookCount[iHook]--;
      return TRUE;
    }
  return FALSE;  // never set: nothing to do
}

}  // extern "C"

namespace pm {

bool NextDueTimer(Queue* q, HWND filter, QMSG* out, bool remove) {
  TreeGuard g(TreeLock());
  uint64_t now = NowMs();
  Timer* best = nullptr;
  for (Timer& t : q->timers) {
    if (t.due > now) continue;
    if (filter && t.hwnd != filter) {
      Window* w = Lookup(t.hwnd);
      Window* f = Lookup(filter);
      if (!w || !f || !IsDescendant(w, f)) continue;
    }
    // The longest overdue timer wins, and on a tie the one earlier in the list.
    if (!best || t.due < best->due) best = &t;
  }
  if (!best) return false;
  QMSG m{};
  m.hwnd = best->hwnd;
  m.msg = WM_TIMER;
  m.mp1 = MPFROMSHORT(best->id);
  m.time = static_cast<ULONG>(now);
  *out = m;
  // One pending WM_TIMER per timer: a late timer is re-armed from now rather than flooding.
  if (remove) best->due = std::max(best->due + best->period, now + (best->period ? 0 : 1));
  if (remove && best->due <= now) best->due = now + best->period;
  return true;
}

// May return a time already past, which WaitForWork turns into no wait at all.
uint64_t EarliestDue(Queue* q) {
  TreeGuard g(TreeLock());
  uint64_t due = UINT64_MAX;
  for (const Timer& t : q->timers) due = std::min(due, t.due);
  return due;
}

// Takes no lock itself, unlike the functions above, so the caller must hold the tree lock.
void RemoveWindowTimers(Window* w) {
  if (!w->queue) return;
  auto& v = w->queue->timers;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Timer& t) { return t.hwnd == w->hwnd; }),
          v.end());
}

}  // namespace pm
