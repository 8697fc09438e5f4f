// The window table and its handles, the desktop and object windows, classes, the geometry of
// the tree, window words and the simple queries.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <unordered_map>

#include "wm/controls/frame_controls.h"
#include "wm/controls/controls.h"
#include "wm/tree.h"
#include "wm/wm.h"

namespace pm {

namespace {

// A window handle is the high bit, a generation and a slot of the table. A slot that a window
// left is taken by a later one with the next generation, so the table holds only live windows,
// no handle is given out twice and a dead handle never matches its slot's new occupant. A slot
// whose generations are used up is retired for good. The slot index in the handle keeps the
// lookup one array access and one compare.
constexpr HWND kHandleBit = 0x80000000u;
constexpr int kSlotBits = 20;  // up to 1M windows alive at once
constexpr HWND kSlotMask = (HWND(1) << kSlotBits) - 1;
constexpr uint32_t kLastGeneration = (kHandleBit >> kSlotBits) - 1;  // generations 1 .. 2047

// The fields a thread reads without the tree lock (LookupOwn) are atomic: a window enters its
// slot before its handle does and its handle leaves first.
struct Slot {
  std::atomic<Window*> window{nullptr};
  std::atomic<Queue*> queue{nullptr};  // the owning queue
  std::atomic<HWND> hwnd{0};            // the live window's handle, 0 while the slot is free
  uint32_t generation = 0;              // of the last window that held the slot
};

// Slots in chunks that never move, so a lookup without the lock reads a stable address.
constexpr int kChunkBits = 12;
constexpr size_t kChunkSize = size_t(1) << kChunkBits;
constexpr size_t kChunks = (size_t(kSlotMask) + 1) >> kChunkBits;

// Outside the tree record, constant-initialised, so that a lookup needs no guard of a static.
constinit std::atomic<Slot*> gChunks[kChunks] = {};
constinit std::atomic<size_t> gSlotCount{0};
constinit std::atomic<Window*> gDesktop{nullptr};  // set when the roots are made
constinit std::atomic<Window*> gObject{nullptr};

Slot& SlotAt(size_t i) {
  return gChunks[i >> kChunkBits].load(std::memory_order_acquire)[i & (kChunkSize - 1)];
}

struct Tree {
  std::vector<uint32_t> freeSlots;  // slots with generations left, taken last in first out
  // Keyed by class name; FindClass turns a class given by number into a key such as "#3".
  std::unordered_map<std::string, WindowClass*> classes;
  Window* desktop = nullptr;
  Window* object = nullptr;
};

// The tree is built on first use and not deleted, so it stays usable while static objects are
// being destroyed at exit.
Tree& T() {
  static Tree* t = new Tree;
  return *t;
}


MRESULT EXPENTRY DesktopProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    RECTL r;
    HPS hps = WinBeginPaint(hwnd, 0, &r);
    WinFillRect(hps, &r, SYSCLR_BACKGROUND);
    WinEndPaint(hps);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void MakeRoots() {
  Tree& t = T();
  if (gDesktop.load(std::memory_order_relaxed)) return;
  static WindowClass desktopClass{"#32766", DesktopProc, CS_CLIPCHILDREN, 0};
  static WindowClass objectClass{"#32767", WinDefWindowProc, 0, 0};
  Surface& s = ScreenSurface();
  t.desktop = NewWindow();
  t.desktop->cls = &desktopClass;
  t.desktop->proc = DesktopProc;
  t.desktop->cx = s.width;
  t.desktop->cy = s.height;
  t.desktop->style = WS_VISIBLE | WS_CLIPCHILDREN;
  t.desktop->created = true;
  gDesktop.store(t.desktop, std::memory_order_release);
  t.object = NewWindow();
  t.object->cls = &objectClass;
  t.object->proc = WinDefWindowProc;
  t.object->created = true;
  gObject.store(t.object, std::memory_order_release);
  ScopedRegion all(0, 0, s.width, s.height);
  PaintDesktop(all);
  RegisterFrameClasses();
  RegisterControlClasses();
}

}  // namespace

namespace {
std::atomic<ULONG> gLiveWindows{0};  // the desktop and object windows included
}  // namespace

Window* NewWindow(Queue* q) {
  Tree& t = T();
  uint32_t i;
  if (!t.freeSlots.empty()) {
    i = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else if (size_t n = gSlotCount.load(std::memory_order_relaxed); n <= kSlotMask) {
    i = static_cast<uint32_t>(n);
    if (!gChunks[i >> kChunkBits].load(std::memory_order_relaxed)) {
      Slot* chunk = new (std::nothrow) Slot[kChunkSize];
      if (!chunk) return nullptr;
      gChunks[i >> kChunkBits].store(chunk, std::memory_order_release);
    }
    gSlotCount.store(n + 1, std::memory_order_release);
  } else {
    return nullptr;  // as many windows alive as handles can name, or every handle given out
  }
  Slot& s = SlotAt(i);
  auto* w = new Window;
  gLiveWindows.fetch_add(1, std::memory_order_relaxed);
  s.generation++;
  w->hwnd = kHandleBit | (HWND(s.generation) << kSlotBits) | i;
  w->queue = q;
  s.window.store(w, std::memory_order_relaxed);
  s.queue.store(q, std::memory_order_relaxed);
  s.hwnd.store(w->hwnd, std::memory_order_release);
  return w;
}

void FreeWindow(Window* w) {
  // Windows it owned keep the handle, which QW_OWNER no longer answers.
  Tree& t = T();
  uint32_t i = w->hwnd & kSlotMask;
  Slot& s = SlotAt(i);
  s.hwnd.store(0, std::memory_order_release);
  s.window.store(nullptr, std::memory_order_relaxed);
  s.queue.store(nullptr, std::memory_order_relaxed);
  if (s.generation < kLastGeneration) t.freeSlots.push_back(i);
  delete w;
  gLiveWindows.fetch_sub(1, std::memory_order_relaxed);
}

ULONG LiveWindowCount() {
  ULONG n = gLiveWindows.load(std::memory_order_relaxed);
  if (gDesktop.load(std::memory_order_acquire)) --n;
  if (gObject.load(std::memory_order_acquire)) --n;
  return n;
}

WindowClass* FindClass(PCSZ name) {
  std::string key;
  uintptr_t v = reinterpret_cast<uintptr_t>(name);
  // A number arrives as a pointer value of the form 0xFFFFnnnn, which must not be dereferenced;
  // 0xFFFF0003 gives the key "#3". This test therefore comes before the name is read as a string.
  if ((v & ~uintptr_t(0xFFFF)) == 0xFFFF0000u) {
    key = '#';  // a class given by number
    key += std::to_string(v & 0xFFFF);
  } else if (name) {
    key = name;
  } else {
    return nullptr;
  }
  auto it = T().classes.find(key);
  return it == T().classes.end() ? nullptr : it->second;
}

// Turns the aliases HWND_DESKTOP and HWND_OBJECT into the real handles, so that stored and
// compared handles have one form. An unknown handle becomes 0.
HWND Norm(HWND h) {
  Window* w = Lookup(h);
  return w ? w->hwnd : 0;
}

constinit TreeMutex gTreeLock;

void TreeMutex::LockSlow() {
  int c = mState.exchange(2, std::memory_order_acquire);
  while (c != 0) {
    syscall(SYS_futex, &mState, FUTEX_WAIT_PRIVATE, 2, nullptr, nullptr, 0);
    c = mState.exchange(2, std::memory_order_acquire);
  }
}

void TreeMutex::WakeOne() { syscall(SYS_futex, &mState, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0); }

Window* Lookup(HWND hwnd) {
  Window* desktop = gDesktop.load(std::memory_order_acquire);
  if (!desktop) {
    TreeGuard g(TreeLock());
    MakeRoots();
    desktop = gDesktop.load(std::memory_order_acquire);
  }
  if (hwnd == HWND_DESKTOP) return desktop;
  if (hwnd == HWND_OBJECT) return gObject.load(std::memory_order_acquire);
  size_t i = hwnd & kSlotMask;
  if (i >= gSlotCount.load(std::memory_order_relaxed)) return nullptr;
  const Slot& s = SlotAt(i);
  return s.hwnd.load(std::memory_order_relaxed) == hwnd ? s.window.load(std::memory_order_relaxed)
                                                        : nullptr;
}

Window* LookupOwn(HWND hwnd) {
  // A handle never returns to a slot once it left, so the same handle read before and after
  // the other fields means they were that window's; owned by this thread, it cannot go away.
  size_t i = hwnd & kSlotMask;
  if (i >= gSlotCount.load(std::memory_order_acquire)) return nullptr;
  Slot& s = SlotAt(i);
  if (s.hwnd.load(std::memory_order_acquire) != hwnd) return nullptr;
  Queue* q = s.queue.load(std::memory_order_acquire);
  Window* w = s.window.load(std::memory_order_acquire);
  if (s.hwnd.load(std::memory_order_acquire) != hwnd || !q || q != CurrentQueue()) return nullptr;
  return w;
}

Window* Desktop() {
  if (Window* d = gDesktop.load(std::memory_order_acquire)) return d;
  return Lookup(HWND_DESKTOP);
}
Window* ObjectWindow() {
  if (Window* o = gObject.load(std::memory_order_acquire)) return o;
  Lookup(HWND_DESKTOP);
  return gObject.load(std::memory_order_acquire);
}

// Adds up the offsets of w and its ancestors, leaving out the root. A child at (10, 5) in a
// top-level window at (100, 200) gives (110, 205). Positions are measured from the bottom-left
// corner, y growing upwards.
POINTL ScreenOrigin(const Window* w) {
  POINTL p{0, 0};
  for (; w && w->parent; w = w->parent) {
    p.x += w->x;
    p.y += w->y;
  }
  return p;
}

// A window counts as its own descendant here. WinSetParent relies on that to refuse a window as
// its own parent, while WinIsChild rules the case out itself.
bool IsDescendant(const Window* w, const Window* ancestor) {
  for (; w; w = w->parent)
    if (w == ancestor) return true;
  return false;
}

// Climbs to the ancestor directly below the desktop. The answer is null for the desktop itself and
// for anything under the object window.
Window* TopLevel(Window* w) {
  Window* d = Desktop();
  while (w && w->parent && w->parent != d) w = w->parent;
  return (w && w->parent == d) ? w : nullptr;
}

// Every window from w up to the desktop must be visible, have updating enabled and not be in
// destruction. Being covered by other windows does not count here; WinIsWindowShowing checks that
// with the visible region.
bool IsShowing(const Window* w) {
  const Window* d = Desktop();
  for (; w; w = w->parent) {
    if (!(w->style & WS_VISIBLE) || w->updateDisabled || w->destroying) return false;
    if (w == d) return true;
  }
  return false;  // under the object window or unlinked
}

MRESULT CallProc(Window* w, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (gSpyActive) SpyRecord(w->hwnd, msg, mp1, mp2);
  // Read afresh for each message, so a procedure set by WinSubclassWindow takes effect from the
  // next message on.
  PFNWP proc = w->proc;
  return proc ? proc(w->hwnd, msg, mp1, mp2) : nullptr;
}

}  // namespace pm

using namespace pm;

extern "C" {

BOOL APIENTRY WinRegisterClass(HAB, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                               ULONG cbWindowData) {
  if (!pszClassName || !*pszClassName) return FALSE;
  TreeGuard g(TreeLock());
  Lookup(0);
  auto& classes = T().classes;
  auto it = classes.find(pszClassName);
  if (it != classes.end()) {
    // Registering again changes the class for windows made afterwards.
    it->second->proc = pfnWndProc;
    // The record is changed in place, so existing windows keep a valid class pointer. They also
    // keep the procedure, clip bits and window words copied at creation, but tests on the class
    // style, such as CS_MOVENOTIFY, see the new value at once.
    it->second->style = flStyle;
    it->second->cbWords = cbWindowData;
    return TRUE;
  }
  classes[pszClassName] = new WindowClass{pszClassName, pfnWndProc, flStyle, cbWindowData};
  return TRUE;
}

BOOL APIENTRY WinQueryClassInfo(HAB, PCSZ pszClassName, PCLASSINFO pClassInfo) {
  TreeGuard g(TreeLock());
  WindowClass* c = FindClass(pszClassName);
  if (!c || !pClassInfo) return FALSE;
  pClassInfo->flClassStyle = c->style;
  pClassInfo->pfnWindowProc = c->proc;
  pClassInfo->cbWindowData = c->cbWords;
  return TRUE;
}

LONG APIENTRY WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || !w->cls || !pch || cchMax <= 0) return 0;
  // cchMax counts the terminating zero. The name "Button" with cchMax 4 yields "But" and the
  // result 3.
  LONG n = std::min<LONG>(cchMax - 1, static_cast<LONG>(w->cls->name.size()));
  std::memcpy(pch, w->cls->name.data(), n);
  pch[n] = 0;
  return n;
}

BOOL APIENTRY WinIsWindow(HAB, HWND hwnd) {
  if (Window* own = LookupOwn(hwnd)) return own->created.load(std::memory_order_relaxed);
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  return w != nullptr && w->created;
}

// Returns the previous procedure, so the new one can pass on messages it does not handle. A null
// procedure is refused.
PFNWP APIENTRY WinSubclassWindow(HWND hwnd, PFNWP pfnwp) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || !pfnwp) return nullptr;
  PFNWP old = w->proc;
  w->proc = pfnwp;
  return old;
}

HWND APIENTRY WinQueryDesktopWindow(HAB, HDC) { return Desktop()->hwnd; }
HWND APIENTRY WinQueryObjectWindow(HWND) { return ObjectWindow()->hwnd; }

HAB APIENTRY WinQueryAnchorBlock(HWND hwnd) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return 0;
  // For a window without a queue the caller's own anchor block is returned.
  return w->queue ? w->queue->hab : CurrentHab();
}

BOOL APIENTRY WinQueryWindowRect(HWND hwnd, PRECTL prclDest) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || !prclDest) return FALSE;
  *prclDest = RECTL{0, 0, w->cx, w->cy};
  return TRUE;
}

BOOL APIENTRY WinQueryWindowProcess(HWND hwnd, PID* ppid, TID* ptid) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  if (ppid) *ppid = w->queue ? w->queue->program : static_cast<PID>(getpid());
  if (ptid) *ptid = w->queue ? w->queue->tid : 0;
  return TRUE;
}


// ---- Window words -------------------------------------------------------------------------

ULONG APIENTRY WinQueryWindowULong(HWND hwnd, LONG index) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return 0;
  if (index >= 0) {
    // All four bytes must lie within the window words: with 8 bytes, index 4 is the last one
    // accepted. The copy goes through memcpy because the index need not be aligned.
    if (static_cast<size_t>(index) + 4 > w->words.size()) return 0;
    ULONG v;
    std::memcpy(&v, &w->words[index], 4);
    return v;
  }
  switch (index) {
    case QWL_STYLE: return w->style;
    case QWL_HMQ: return w->queue ? w->queue->hmq : 0;
    case QWL_HWNDFOCUSSAVE: return w->focusSave;
    case QWS_ID: return w->id;
    default:
      // The reserved words count downwards: QWS_FLAGS is element 0, the index one lower is element
      // 1, down to QWS_YMINIMIZE.
      if (index <= QWS_FLAGS && index >= QWS_YMINIMIZE) return w->reserved[QWS_FLAGS - index];
      return 0;
  }
}

BOOL APIENTRY WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  if (index >= 0) {
    if (static_cast<size_t>(index) + 4 > w->words.size()) return FALSE;
    std::memcpy(&w->words[index], &ul, 4);
    return TRUE;
  }
  switch (index) {
    case QWL_STYLE: {
      ULONG old = w->style;
      // The whole style is replaced, so a caller must pass back the bits it wants kept. Clearing
      // WS_VISIBLE this way repaints nothing underneath, unlike WinShowWindow.
      w->style = ul;
      // Setting WS_VISIBLE again makes the window draw what it missed.
      if (!(old & WS_VISIBLE) && (ul & WS_VISIBLE) && IsShowing(w)) AddUpdate(w, nullptr, true);
      return TRUE;
    }
    case QWL_HWNDFOCUSSAVE: w->focusSave = ul; return TRUE;
    case QWS_ID: w->id = static_cast<USHORT>(ul); return TRUE;
    default:
      if (index <= QWS_FLAGS && index >= QWS_YMINIMIZE) {
        w->reserved[QWS_FLAGS - index] = static_cast<USHORT>(ul);
        return TRUE;
      }
      return FALSE;
  }
}

USHORT APIENTRY WinQueryWindowUShort(HWND hwnd, LONG index) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return 0;
  if (index >= 0) {
    if (static_cast<size_t>(index) + 2 > w->words.size()) return 0;
    USHORT v;
    std::memcpy(&v, &w->words[index], 2);
    return v;
  }
  // Negative indices share the 32-bit query, and the result is cut to its low 16 bits.
  return static_cast<USHORT>(WinQueryWindowULong(hwnd, index));
}

BOOL APIENTRY WinSetWindowUShort(HWND hwnd, LONG index, USHORT us) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  if (index >= 0) {
    if (static_cast<size_t>(index) + 2 > w->words.size()) return FALSE;
    std::memcpy(&w->words[index], &us, 2);
    return TRUE;
  }
  // These values are 32 bits wide, and the call below would replace the whole of them with a
  // 16-bit number.
  if (index == QWL_STYLE || index == QWL_HMQ || index == QWL_HWNDFOCUSSAVE) return FALSE;
  return WinSetWindowULong(hwnd, index, us);
}

// The pointer slot: index 0 (or QWL_USER) names the one pointer-sized slot of every window;
// other indices address pointer-sized window words.
BOOL APIENTRY WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
  if (index == 0)
    if (Window* own = LookupOwn(hwnd)) {
      own->ptr.store(p, std::memory_order_relaxed);
      return TRUE;
    }
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  if (index == 0) {
    w->ptr = p;
    return TRUE;
  }
  if (index < 0 || static_cast<size_t>(index) + sizeof p > w->words.size()) return FALSE;
  std::memcpy(&w->words[index], &p, sizeof p);
  return TRUE;
}

PVOID APIENTRY WinQueryWindowPtr(HWND hwnd, LONG index) {
  if (index == 0)
    if (Window* own = LookupOwn(hwnd)) return own->ptr.load(std::memory_order_relaxed);
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return nullptr;
  if (index == 0) return w->ptr;
  if (index == QWP_PFNWP) return reinterpret_cast<PVOID>(w->proc);
  if (index < 0 || static_cast<size_t>(index) + sizeof(void*) > w->words.size()) return nullptr;
  void* p;
  std::memcpy(&p, &w->words[index], sizeof p);
  return p;
}


}  // extern "C"
