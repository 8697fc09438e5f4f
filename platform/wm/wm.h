// Window manager internals shared by the files of platform/wm.
//
// Locking: one process-wide recursive lock guards the window tree, the classes and the desktop
// state; each queue has its own mutex for its posted and sent messages. The tree lock is taken
// before a queue lock, never the other way round, and no lock is held while a window procedure
// runs or while a thread waits. A thread reaches its own windows without the tree lock
// (LookupOwn): only the owner destroys a window, so one of its own cannot go away meanwhile.
#pragma once
#include <pixman.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "internal/scoped_region.h"
#include "internal/surface.h"
#include "pm/pm.h"
#include "pm/win.h"
#include "wm/ring.h"
#include "wm/wake_event.h"

namespace pm {

// The tree lock: recursive and taken by nearly every call, so its uncontended paths are
// inline, one compare-and-swap to take it and one exchange to leave it.
class TreeMutex {
 public:
  constexpr TreeMutex() = default;
  void lock() {
    const void* me = &tSelf;
    if (mOwner.load(std::memory_order_relaxed) == me) {  // only this thread ever stores me
      ++mDepth;
      return;
    }
    int expected = 0;
    if (!mState.compare_exchange_strong(expected, 1, std::memory_order_acquire)) LockSlow();
    mOwner.store(me, std::memory_order_relaxed);
    mDepth = 1;
  }
  void unlock() {
    if (--mDepth > 0) return;
    mOwner.store(nullptr, std::memory_order_relaxed);
    if (mState.exchange(0, std::memory_order_release) == 2) WakeOne();
  }

 private:
  void LockSlow();
  void WakeOne();
  static inline thread_local char tSelf __attribute__((tls_model("initial-exec")));
  std::atomic<int> mState{0};  // 0 free, 1 taken, 2 taken with waiters
  std::atomic<const void*> mOwner{nullptr};
  int mDepth = 0;
};

extern TreeMutex gTreeLock;
inline TreeMutex& TreeLock() { return gTreeLock; }
using TreeGuard = std::lock_guard<TreeMutex>;

struct Queue;

struct WindowClass {
  std::string name;
  PFNWP proc = nullptr;
  ULONG style = 0;
  ULONG cbWords = 0;
};

struct Window {
  HWND hwnd = 0;
  WindowClass* cls = nullptr;
  PFNWP proc = nullptr;
  Queue* queue = nullptr;  // null for the desktop and object windows
  Window* parent = nullptr;
  HWND owner = 0;
  // Children in z-order: firstChild is the top, lastChild the bottom; next is the sibling below.
  Window* firstChild = nullptr;
  Window* lastChild = nullptr;
  Window* next = nullptr;
  Window* prev = nullptr;
  LONG x = 0, y = 0, cx = 0, cy = 0;  // relative to the parent
  ULONG style = 0;
  USHORT id = 0;
  std::string text;
  std::vector<uint8_t> words;
  std::atomic<void*> ptr{nullptr};  // read by the owner without the tree lock
  ULONG focusSave = 0;
  USHORT reserved[12] = {};  // QWS_FLAGS .. QWS_YMINIMIZE
  ScopedRegion update;       // window coordinates
  bool dirty = false;        // listed in its queue's dirty list
  int updateDisabled = 0;
  bool destroying = false;
  // Draws only a few lines of its area (a group box): the windows below paint under it.
  bool transparent = false;
  std::atomic<bool> created{false};  // read by the owner without the tree lock

  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
};

// Snapshot of the keyboard and button state that goes with an input message.
struct KeySnap {
  uint8_t down[64] = {};    // by virtual key
  uint8_t toggle[64] = {};
};

// Posted messages in the order of arrival. The key snapshots of input messages sit in a ring
// of their own in the same order, so that the entries stay small.
class PostRing {
 public:
  size_t size() const { return mEntries.size(); }
  const QMSG& operator[](size_t i) { return mEntries[i].q; }
  void clear() {
    mEntries.clear();
    mKeys.clear();
  }
  void Push(const QMSG& m, const KeySnap* keys) {
    Entry& e = mEntries.push_slot();
    e.q = m;
    e.input = keys != nullptr;
    if (keys) mKeys.push_slot() = *keys;
  }
  // The i-th message, taken out when remove; TRUE when it is input, with its snapshot in *keys.
  bool Take(size_t i, bool remove, QMSG* out, KeySnap* keys) {
    Entry& e = mEntries[i];
    *out = e.q;
    bool input = e.input;
    if (input) {
      size_t k = 0;
      for (size_t j = 0; j < i; ++j) k += mEntries[j].input;
      *keys = mKeys[k];
      if (remove) mKeys.erase(k);
    }
    if (remove) mEntries.erase(i);
    return input;
  }
  // The first message when it is not input (the common case of a loop), taken out.
  bool TakeFrontPlain(QMSG* out) {
    if (!mEntries.size() || mEntries.front().input) return false;
    *out = mEntries.front().q;
    mEntries.pop_front();
    return true;
  }
  template <typename Pred>
  void RemoveIf(Pred pred) {
    size_t kept = 0, k = 0;
    for (size_t i = 0, n = mEntries.size(); i < n; ++i) {
      Entry e = mEntries[i];
      bool drop = pred(e.q);
      if (e.input) {
        if (drop) mKeys.erase(k);
        else ++k;
      }
      if (!drop) mEntries[kept++] = e;
    }
    mEntries.truncate(kept);
  }

 private:
  struct Entry {
    QMSG q;
    bool input;
  };
  Ring<Entry> mEntries;
  Ring<KeySnap> mKeys;
};

// A send waiting in another thread's queue. The sender waits on its own queue's event (or one
// of its own when it has no queue) until state reaches kReleased: the receiver sets the
// result, then wakes the sender, then lets go of the record, which lives on the sender's stack.
struct SentMsg {
  enum : int { kPending, kAnswered, kReleased };
  HWND hwnd;
  ULONG msg;
  MPARAM mp1, mp2;
  MRESULT result = nullptr;
  std::atomic<int> state{kPending};
  WakeEvent* wake = nullptr;
};

struct Timer {
  HWND hwnd;
  ULONG id;
  ULONG period;
  uint64_t due;
};

struct HookEntry {
  LONG type;
  PFN proc;
};

struct Queue {
  HMQ hmq = 0;
  HAB hab = 0;
  PID program = 0;  // the program that made the queue
  std::thread::id thread;
  TID tid = 0;
  std::mutex m;
  WakeEvent event;  // bumped by every arrival
  // Posted messages: those of the owning thread go into `own` without a lock while `posted`
  // (other threads' posts, under m) is empty, so every entry of own precedes every entry of
  // posted and taking own first keeps the order of arrival.
  PostRing own;
  std::atomic<size_t> nOwn{0};  // own.size(), for other threads' bound check
  PostRing posted;
  std::atomic<size_t> nPosted{0};  // posted.size(), read without the lock
  size_t bound = 0;
  Ring<SentMsg*> sent;
  std::atomic<size_t> nSent{0};  // sent.size(), read without the lock
  // Tree-lock guarded:
  std::vector<Timer> timers;
  std::vector<HWND> dirty;
  std::vector<HookEntry> hooks;
  // Only touched by the owning thread:
  QMSG last{};
  KeySnap syncKeys;
  KeySnap fetchedKeys;  // the snapshot of the input message being taken
  int inSend = 0;
  bool destroyed = false;
  // Other threads' uses that outlive the lock the queue was found under; the queue is freed
  // once it is unreachable and this is zero.
  std::atomic<int> users{0};
};

// ---- Handles and lookups (tree lock held by the caller or not needed) ----
Window* Lookup(HWND hwnd);  // maps HWND_DESKTOP/HWND_OBJECT; null for dead handles
// Without the tree lock: the window when it is alive and belongs to the calling thread's
// queue, else null (the caller then takes the tree lock and uses Lookup).
Window* LookupOwn(HWND hwnd);
Window* Desktop();
Window* ObjectWindow();
// The calling thread's queue or null. Initial-exec: read on every message, and the general
// model costs a call.
extern thread_local Queue* tQueue __attribute__((tls_model("initial-exec")));
inline Queue* CurrentQueue() { return tQueue; }
// Held, or null: the caller ends the use with ReleaseQueue.
Queue* QueueFromHmq(HMQ hmq);
// Taken while still holding the lock (tree or registry) under which q was found; never held
// across a blocking wait.
inline void HoldQueue(Queue* q) { q->users.fetch_add(1, std::memory_order_relaxed); }
inline void ReleaseQueue(Queue* q) { q->users.fetch_sub(1, std::memory_order_release); }
HAB CurrentHab();
void ForEachQueue(void (*fn)(Queue*, void*), void* ctx);
void SetLastError(ERRORID e);

// ---- Geometry ----
POINTL ScreenOrigin(const Window* w);        // bottom-left pel of w on the screen
bool IsShowing(const Window* w);             // visible with all ancestors, updates on
Window* TopLevel(Window* w);                 // the ancestor that is a child of the desktop
bool IsDescendant(const Window* w, const Window* ancestor);  // w == ancestor counts
// Visible region of w in screen coordinates (empty when not showing).
void VisibleRegion(const Window* w, bool clipChildren, bool clipSiblings, pixman_region32_t* out);

// ---- Messages ----
// The system accelerator table applied to a key for the frame hwnd; TRUE rewrote *q.
bool TranslateSystemAccel(HWND hwnd, PQMSG q);
// The queue's accelerator table is dropped with the queue.
void DropQueueAccel(HMQ hmq);
MRESULT CallProc(Window* w, ULONG msg, MPARAM mp1, MPARAM mp2);  // hooks, spy, the procedure
// Posts m to q, as input with the key snapshot when keys is set; FALSE when full.
bool PostEntry(Queue* q, const QMSG& m, const KeySnap* keys = nullptr);
void WakeQueue(Queue* q);
void WakeAllQueues();
void DispatchSent(Queue* q);  // runs the messages other threads sent to q

// ---- Painting ----
void AddUpdate(Window* w, const pixman_region32_t* rgn, bool includeChildren);  // window coords
void InvalidateScreen(const pixman_region32_t* rgn, const Window* exceptSubtree);
// While windows are placed together (WinSetMultWindowPos) what each move uncovers is held and
// invalidated once at the end: placed one by one, every window would expose the windows still
// waiting below it. Tree lock held for all of these.
void HoldExposures();
void ReleaseExposures();  // the last release invalidates what was held
bool HoldExposure(const pixman_region32_t* rgn);  // screen coords; false: not holding
void FlushExposures();
void DropHeldExposure(pixman_region32_t* rgn);  // held pels are stale: never copied
void MarkClean(Window* w);
// A window that leaves most of its area to the windows below it: they are not clipped by it
// and it is drawn again after them wherever they paint under it.
void SetTransparent(HWND hwnd, bool on);
Window* FindPaintWindow(Queue* q, HWND filter);
void PaintDesktop(const pixman_region32_t* rgn);
uint32_t SysColorRGB(LONG index);

// ---- Input, focus, activation ----
void WindowGoingAway(Window* w);  // before WM_DESTROY: focus, capture, active
void WindowHidden(Window* w);     // after hiding: focus and activation move on
// Who takes the activation when `leaving` gives it up: the owner's frame, else the topmost other
// visible top-level frame, else (no frames) the topmost other visible window. Tree lock held.
HWND NextActive(Window* leaving, HWND owner);
HWND FocusWindow();
HWND ActiveWindow();
void SetSyncKeys(Queue* q, const KeySnap& k);
bool InsideFocusChange();
// Hit testing: the deepest showing window at a screen point, skipping the subtrees in skip.
Window* WindowAtPoint(Window* root, LONG x, LONG y, const std::vector<Window*>* skip);

// ---- Timers ----
bool NextDueTimer(Queue* q, HWND filter, QMSG* out, bool remove);
uint64_t EarliestDue(Queue* q);
void RemoveWindowTimers(Window* w);

// ---- Hooks ----
bool CallInputHooks(Queue* q, QMSG* qmsg);
void CallSendHooks(Queue* q, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, bool interThread);
// HK_HELP hooks of the calling thread's queue and the system: TRUE when one took the request.
bool CallHelpHook(HAB hab, SHORT mode, SHORT topic, SHORT subtopic, PRECTL rect);

// ---- Cursor ----
void CursorSuspend();  // take the inverted cursor off the screen (before painting)
void CursorResume();
void CursorTick();     // blinking, from the message loop
uint64_t CursorNextBlink();
void CursorWindowGone(HWND hwnd);

// ---- Pointers ----
// A pointer from AND/XOR masks (1 bit per pel, rows top first, width rounded to 32 bits)
// or, with color, from 0x00RRGGBB pels beside the AND mask. Used by the module loaders too.
HPOINTER CreatePointerFromMasks(LONG cx, LONG cy, const uint8_t* andMask, const uint8_t* xorMask,
                                const uint32_t* color, LONG xHot, LONG yHot, bool isPointer);
// The 32 x 32 system icons (SPTR_APPICON .. SPTR_ICONWARNING), drawn by the engine.
HPOINTER MakeSystemIcon(LONG id);
// The pels of a pointer, rows top first: kind 0 leaves the pel, 1 sets color, 2 inverts it.
bool PointerPels(HPOINTER hptr, LONG* cx, LONG* cy, std::vector<uint8_t>* kind,
                 std::vector<uint32_t>* color);

// ---- Clipboard ----
// Before WM_DESTROY: a clipboard owner with delayed formats renders them (WM_RENDERALLFMTS)
// and stops being the owner.
void ClipboardWindowGoing(Window* w);
// A queue going away closes the clipboard it held open.
void ClipboardQueueGone(Queue* q);

// ---- Message spy (test API) ----
void SpyRecord(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
extern bool gSpyActive;

}  // namespace pm
