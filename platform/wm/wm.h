// Window manager internals shared by the files of platform/wm.
//
// Locking: one process-wide recursive lock guards the window tree, the classes and the desktop
// state; each queue has its own mutex for its posted and sent messages. The tree lock is taken
// before a queue lock, never the other way round, and no lock is held while a window procedure
// runs or while a thread waits.
#pragma once
#include <pixman.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "internal/scoped_region.h"
#include "internal/surface.h"
#include "pm/pm.h"
#include "pm/win.h"

namespace pm {

std::recursive_mutex& TreeLock();
using TreeGuard = std::lock_guard<std::recursive_mutex>;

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
  void* ptr = nullptr;
  ULONG focusSave = 0;
  USHORT reserved[12] = {};  // QWS_FLAGS .. QWS_YMINIMIZE
  ScopedRegion update;       // window coordinates
  bool dirty = false;        // listed in its queue's dirty list
  int updateDisabled = 0;
  bool destroying = false;
  bool created = false;

  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
};

// Snapshot of the keyboard and button state that goes with an input message.
struct KeySnap {
  uint8_t down[64] = {};    // by virtual key
  uint8_t toggle[64] = {};
};

struct QEntry {
  QMSG q{};
  bool input = false;
  KeySnap keys;
};

struct SentMsg {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1, mp2;
  MRESULT result = nullptr;
  bool done = false;
  Queue* sender = nullptr;  // woken when done
  std::condition_variable* cv = nullptr;  // for senders without a queue
  std::mutex* m = nullptr;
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
  std::condition_variable cv;
  std::deque<QEntry> posted;
  size_t bound = 0;
  std::deque<SentMsg*> sent;
  bool wake = false;
  // Tree-lock guarded:
  std::vector<Timer> timers;
  std::vector<HWND> dirty;
  std::vector<HookEntry> hooks;
  // Only touched by the owning thread:
  QMSG last{};
  KeySnap syncKeys;
  int inSend = 0;
  bool destroyed = false;
};

// ---- Handles and lookups (tree lock held by the caller or not needed) ----
Window* Lookup(HWND hwnd);  // maps HWND_DESKTOP/HWND_OBJECT; null for dead handles
Window* Desktop();
Window* ObjectWindow();
Queue* CurrentQueue();      // the calling thread's queue or null
Queue* QueueFromHmq(HMQ hmq);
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
MRESULT CallProc(Window* w, ULONG msg, MPARAM mp1, MPARAM mp2);  // hooks, spy, the procedure
bool PostEntry(Queue* q, QEntry&& e);  // FALSE when full
void WakeQueue(Queue* q);
void WakeAllQueues();
void DispatchSent(Queue* q);  // runs the messages other threads sent to q

// ---- Painting ----
void AddUpdate(Window* w, const pixman_region32_t* rgn, bool includeChildren);  // window coords
void InvalidateScreen(const pixman_region32_t* rgn, const Window* exceptSubtree);
void MarkClean(Window* w);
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
