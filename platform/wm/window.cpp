// Classes, the window tree, creation and destruction, window words and text, queries and the
// default window procedure.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "internal/clock.h"
#include "wm/wm.h"

namespace pm {

namespace {

// The first window gets this value and each later one the next number, so 0x80000003 is slot 2 of
// the table. Lookup answers lower values with null unless they are HWND_DESKTOP or HWND_OBJECT.
constexpr HWND kFirstHandle = 0x80000001u;

struct Tree {
  // The table only grows. A destroyed window leaves a null slot behind, so an old handle finds
  // nothing instead of a newer window.
  std::vector<Window*> table;  // by handle - kFirstHandle; handles are never reused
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

// Appends to the shared table, so both callers hold TreeLock. The new window has no parent or
// class yet; the caller fills those in.
Window* NewWindow() {
  Tree& t = T();
  auto* w = new Window;
  w->hwnd = kFirstHandle + static_cast<HWND>(t.table.size());
  t.table.push_back(w);
  return w;
}

void MakeRoots() {
  Tree& t = T();
  // Lookup tests the desktop pointer before taking the lock. Testing it again here, under the
  // lock, keeps a second thread from making the roots twice.
  if (t.desktop) return;
  // The two root classes are not entered in the class table, so registered classes and FindClass
  // do not see them.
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
  t.object = NewWindow();
  t.object->cls = &objectClass;
  t.object->proc = WinDefWindowProc;
  t.object->created = true;
  // The whole background is painted as soon as the roots exist, without waiting for a WM_PAINT.
  pixman_region32_t all;
  pixman_region32_init_rect(&all, 0, 0, s.width, s.height);
  PaintDesktop(&all);
  pixman_region32_fini(&all);
}

// Siblings form a doubly linked list from firstChild (top) to lastChild (bottom). Where w has no
// neighbour on one side, the parent's end pointer is updated instead. A window without a parent is
// left alone.
void Unlink(Window* w) {
  Window* p = w->parent;
  if (!p) return;
  (w->prev ? w->prev->next : p->firstChild) = w->next;
  (w->next ? w->next->prev : p->lastChild) = w->prev;
  w->next = w->prev = nullptr;
  w->parent = nullptr;
}

// Links w into p's children behind `behind` (HWND_TOP, HWND_BOTTOM or a sibling).
void LinkBehind(Window* w, Window* p, HWND behind) {
  // Overwrites the parent and sibling links, so a window that is already in a list must go through
  // Unlink first, or its old neighbours would still point at it.
  w->parent = p;
  Window* after = nullptr;  // w goes directly below this sibling
  if (behind == HWND_TOP) {
    after = nullptr;
  } else if (behind == HWND_BOTTOM || !behind) {
    after = p->lastChild;
  } else {
    Window* s = Lookup(behind);
    // A handle that is unknown, belongs to another parent or is w itself falls back to the bottom
    // of the list.
    after = (s && s->parent == p && s != w) ? s : p->lastChild;
  }
  if (!after) {
    w->prev = nullptr;
    w->next = p->firstChild;
    (p->firstChild ? p->firstChild->prev : p->lastChild) = w;
    p->firstChild = w;
  } else {
    // With children A, B from top to bottom and `behind` naming A, the order becomes A, w, B.
    w->prev = after;
    w->next = after->next;
    (after->next ? after->next->prev : p->lastChild) = w;
    after->next = w;
  }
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

void SendMoveToMovers(Window* w) {
  // WM_MOVE to every window of the subtree whose class asks for it: their screen position
  // changed with w.
  std::vector<HWND> list;
  {
    TreeGuard g(TreeLock());
    struct Walk {
      static void Run(Window* x, std::vector<HWND>& out) {
        for (Window* c = x->firstChild; c; c = c->next) {
          if (c->cls && (c->cls->style & CS_MOVENOTIFY)) out.push_back(c->hwnd);
          Run(c, out);
        }
      }
    };
    Walk::Run(w, list);
  }
  for (HWND h : list) WinSendMsg(h, WM_MOVE, MPVOID, MPVOID);
}

void DestroyTree(Window* w);

}  // namespace

// Recursive because functions here call each other with the lock held, as WinSetWindowUShort does
// with WinSetWindowULong. Code that sends messages releases it first, so that window procedures
// run without it.
std::recursive_mutex& TreeLock() {
  static std::recursive_mutex* m = new std::recursive_mutex;
  return *m;
}

// Makes the desktop and object windows on first use, then maps a handle to its Window. The pointer
// holds only as long as the window is not destroyed, so after a message has been sent, callers
// look the handle up again instead of trusting an earlier pointer.
Window* Lookup(HWND hwnd) {
  Tree& t = T();
  if (!t.desktop) {
    TreeGuard g(TreeLock());
    MakeRoots();
  }
  if (hwnd == HWND_DESKTOP) return t.desktop;
  if (hwnd == HWND_OBJECT) return t.object;
  if (hwnd < kFirstHandle) return nullptr;
  size_t i = hwnd - kFirstHandle;
  // Beyond the end of the table means the handle was not given out yet.
  if (i >= t.table.size()) return nullptr;
  Window* w = t.table[i];
  return w;
}

Window* Desktop() {
  // Called for its side effect: 0 is no window, but the call makes the roots exist.
  Lookup(0);
  return T().desktop;
}
Window* ObjectWindow() {
  Lookup(0);
  return T().object;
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

namespace {

// Sends WM_DESTROY to the window, destroys its children one by one, then frees the window itself.
// The caller sets `destroying` beforehand. The handle is kept instead of the pointer because any
// WM_DESTROY handler may remove windows.
void DestroyTree(Window* w) {
  HWND h = w->hwnd;
  CallProc(w, WM_DESTROY, MPVOID, MPVOID);
  // Children go after their parent heard of its end (a frame destroys its client first).
  for (;;) {
    Window* c;
    {
      TreeGuard g(TreeLock());
      w = Lookup(h);
      if (!w) return;
      // The first child is fetched anew in each round, since the previous round removed one and
      // its handlers may have removed others.
      c = w->firstChild;
    }
    if (!c) break;
    // From here on WinDestroyWindow refuses this child, so a handler cannot start a second
    // destruction of it.
    c->destroying = true;
    DestroyTree(c);
  }
  TreeGuard g(TreeLock());
  w = Lookup(h);
  if (!w) return;
  // The window is detached from timers, update state and cursor while the Window still exists; the
  // delete below ends the pointer's life.
  RemoveWindowTimers(w);
  MarkClean(w);
  CursorWindowGone(h);
  Unlink(w);
  // Windows it owned keep the handle, which QW_OWNER no longer answers.
  T().table[h - kFirstHandle] = nullptr;
  // The table slot was cleared just before, under the same lock, so no later Lookup can return the
  // freed memory.
  delete w;
}

}  // namespace

// Enumeration takes a snapshot of the children in z-order, so changes while enumerating are
// harmless.
namespace {
struct Enumeration {
  std::vector<HWND> list;
  size_t pos = 0;
};
std::unordered_map<HENUM, Enumeration>& Enums() {
  static auto* m = new std::unordered_map<HENUM, Enumeration>;
  return *m;
}
// Starts at 1 because WinBeginEnumWindows returns 0 for failure.
HENUM gNextEnum = 1;
}  // namespace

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

// Links the window in hidden, then sends WM_CREATE, WM_ADJUSTWINDOWPOS and WM_SIZE, and WM_MOVE if
// the class asks for it, and shows it last. Each handler may destroy the window, so the handle is
// looked up again between steps, and 0 is returned if it is gone.
HWND APIENTRY WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x,
                              LONG y, LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind,
                              ULONG id, PVOID pCtlData, PVOID pPresParams) {
  Queue* q = CurrentQueue();
  HWND hwnd;
  CREATESTRUCT cs{};
  {
    TreeGuard g(TreeLock());
    Window* parent = Lookup(hwndParent);
    WindowClass* cls = FindClass(pszClass);
    // The calling thread needs a message queue, which becomes the window's queue. An unknown
    // parent and an unknown class report the same error.
    if (!q || !parent || !cls) {
      SetLastError(q ? PMERR_INVALID_HWND : PMERR_NO_MSG_QUEUE);
      return 0;
    }
    Window* w = NewWindow();
    w->cls = cls;
    w->proc = cls->proc;
    w->queue = q;
    w->owner = Norm(hwndOwner);
    w->x = x;
    w->y = y;
    w->cx = cx;
    w->cy = cy;
    // Class clip styles carry over; the window starts hidden and is shown after WM_CREATE.
    w->style = (flStyle & ~WS_VISIBLE) | (cls->style & (CS_CLIPCHILDREN | CS_CLIPSIBLINGS |
                                                        CS_PARENTCLIP | CS_SAVEBITS | CS_SYNCPAINT));
    // Ids are kept in 16 bits; 0x10005 becomes 5.
    w->id = static_cast<USHORT>(id);
    w->text = pszName ? pszName : "";
    w->words.assign(cls->cbWords, 0);
    // 0 has to be replaced by HWND_TOP here, because LinkBehind puts a window with `behind` 0 at
    // the bottom.
    LinkBehind(w, parent, hwndInsertBehind ? hwndInsertBehind : HWND_TOP);
    hwnd = w->hwnd;
    // Carries the caller's original values, including WS_VISIBLE, which was held back from the
    // window's style. It lives on this stack frame, so its address is good only while WM_CREATE is
    // being handled.
    cs = CREATESTRUCT{pPresParams, pCtlData, id, hwndInsertBehind, w->owner, cy, cx, y, x, flStyle,
                      pszName, cls->name.c_str(), parent->hwnd};
  }
  // A nonzero answer refuses the creation. The window is already in the tree, so it goes through
  // the full destruction, including WM_DESTROY.
  if (WinSendMsg(hwnd, WM_CREATE, MPFROMP(pCtlData), MPFROMP(&cs))) {
    WinDestroyWindow(hwnd);
    return 0;
  }
  Window* w;
  {
    TreeGuard g(TreeLock());
    w = Lookup(hwnd);
    if (!w) return 0;
    // Until now WinIsWindow answered FALSE, also to calls made from within the WM_CREATE handler.
    w->created = true;
  }
  // A window created with both sizes zero gets neither message.
  if (cx || cy) {
    // The handler may edit this proposal. Its position and size are taken over whatever the
    // handler returns.
    SWP swp{SWP_SIZE | SWP_MOVE, cy, cx, y, x, 0, hwnd, 0, 0};
    WinSendMsg(hwnd, WM_ADJUSTWINDOWPOS, MPFROMP(&swp), MPVOID);
    {
      TreeGuard g(TreeLock());
      if (!(w = Lookup(hwnd))) return 0;
      w->x = swp.x;
      w->y = swp.y;
      w->cx = swp.cx;
      w->cy = swp.cy;
    }
    // The old size is given as 0, 0 since the window had none before.
    WinSendMsg(hwnd, WM_SIZE, MPFROM2SHORT(0, 0), MPFROM2SHORT(swp.cx, swp.cy));
  }
  {
    TreeGuard g(TreeLock());
    if (!(w = Lookup(hwnd))) return 0;
  }
  if (w->cls->style & CS_MOVENOTIFY) WinSendMsg(hwnd, WM_MOVE, MPVOID, MPVOID);
  if (flStyle & WS_VISIBLE) WinShowWindow(hwnd, TRUE);
  return Lookup(hwnd) ? hwnd : 0;
}

// Hides the window, marks it and hands it to DestroyTree. If a handler destroys it along the way,
// the goal is reached and the result is TRUE.
BOOL APIENTRY WinDestroyWindow(HWND hwnd) {
  Window* w;
  {
    TreeGuard g(TreeLock());
    w = Lookup(hwnd);
    // The roots cannot be destroyed. The `destroying` test makes a second call from a WM_DESTROY
    // handler fail instead of freeing the window twice.
    if (!w || w == Desktop() || w == ObjectWindow() || w->destroying) return FALSE;
    // Only the thread that owns a window destroys it.
    if (w->queue && w->queue != CurrentQueue()) {
      SetLastError(PMERR_INVALID_HWND);
      return FALSE;
    }
    hwnd = w->hwnd;
  }
  // Off the screen first, so that what it covered repaints and focus and activation move on
  // while the window still answers.
  WindowGoingAway(w);
  {
    TreeGuard g(TreeLock());
    if (!(w = Lookup(hwnd))) return TRUE;
  }
  // Hiding must come before `destroying` is set: IsShowing answers false for a marked window, and
  // WinShowWindow would then not repaint what it covered.
  if (w->style & WS_VISIBLE) WinShowWindow(hwnd, FALSE);
  {
    TreeGuard g(TreeLock());
    if (!(w = Lookup(hwnd))) return TRUE;
    w->destroying = true;
  }
  DestroyTree(w);
  return TRUE;
}

BOOL APIENTRY WinIsWindow(HAB, HWND hwnd) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  return w != nullptr && w->created;
}

BOOL APIENTRY WinIsChild(HWND hwnd, HWND hwndParent) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  Window* p = Lookup(hwndParent);
  return w && p && w != p && IsDescendant(w, p);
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

HWND APIENTRY WinQueryWindow(HWND hwnd, LONG cmd) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return 0;
  Window* r = nullptr;
  switch (cmd) {
    case QW_NEXT: r = w->next; break;
    case QW_PREV: r = w->prev; break;
    case QW_TOP: r = w->firstChild; break;
    case QW_BOTTOM: r = w->lastChild; break;
    // The owner is stored as a handle and may have been destroyed since, so it is checked before
    // being returned.
    case QW_OWNER: return w->owner && Lookup(w->owner) ? w->owner : 0;
    case QW_PARENT: r = w->parent; break;
    case QW_NEXTTOP:
    case QW_PREVTOP: {
      Window* top = TopLevel(w);
      if (!top) return 0;
      // Wraps round: below the lowest top-level window comes the highest, and above the highest
      // comes the lowest. With a single top-level window the answer is that window itself.
      r = cmd == QW_NEXTTOP ? (top->next ? top->next : top->parent->firstChild)
                            : (top->prev ? top->prev : top->parent->lastChild);
      break;
    }
    case QW_FRAMEOWNER: {
      // For a dialog on the desktop owned by a button inside a frame, the climb goes from the
      // button to the frame, which shares the dialog's parent. If no ancestor of the owner does,
      // the result is 0.
      Window* o = Lookup(w->owner);
      // The owner, or the ancestor of the owner that is a sibling of the window.
      while (o && o->parent != w->parent) o = o->parent;
      r = o;
      break;
    }
    default: return 0;
  }
  return r ? r->hwnd : 0;
}

BOOL APIENTRY WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw) {
  bool showing;
  pixman_region32_t old;
  pixman_region32_init(&old);
  {
    TreeGuard g(TreeLock());
    Window* w = Lookup(hwnd);
    Window* p = Lookup(hwndNewParent);
    // A new parent inside the window's own subtree would close the tree into a loop.
    if (!w || !p || w == Desktop() || w == ObjectWindow() || IsDescendant(p, w)) {
      pixman_region32_fini(&old);
      return FALSE;
    }
    if (w->parent == p) {
      pixman_region32_fini(&old);
      return TRUE;
    }
    showing = IsShowing(w);
    // The visible region depends on the place in the tree, so it must be taken before the window
    // is unlinked.
    if (showing) VisibleRegion(w, false, false, &old);
    Unlink(w);
    // x and y stay as they were and now count from the new parent's corner. The window goes on top
    // of its new siblings.
    LinkBehind(w, p, HWND_TOP);
    if (fRedraw) {
      // What the window covered at its old place repaints, then the window and its children at the
      // new place. Without fRedraw both are left to the caller.
      if (showing) InvalidateScreen(&old, w);
      if (IsShowing(w)) AddUpdate(w, nullptr, true);
    }
  }
  pixman_region32_fini(&old);
  return TRUE;
}

BOOL APIENTRY WinSetOwner(HWND hwnd, HWND hwndNewOwner) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  // An unknown handle leaves the window without an owner, yet the call succeeds.
  w->owner = hwndNewOwner ? Norm(hwndNewOwner) : 0;
  return TRUE;
}

// Searches direct children only, from the top, so among children with the same id the topmost
// wins. An id above 0xFFFF matches nothing, as ids are stored in 16 bits.
HWND APIENTRY WinWindowFromID(HWND hwndParent, ULONG id) {
  TreeGuard g(TreeLock());
  Window* p = Lookup(hwndParent);
  if (!p) return 0;
  for (Window* c = p->firstChild; c; c = c->next)
    if (c->id == id) return c->hwnd;
  return 0;
}

HWND APIENTRY WinWindowFromPoint(HWND hwnd, const POINTL* pptl, BOOL fChildren) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || !pptl) return 0;
  // The point is relative to hwnd's bottom-left corner. The right and top edges are outside: with
  // cx 100, x may run from 0 to 99.
  if (pptl->x < 0 || pptl->y < 0 || pptl->x >= w->cx || pptl->y >= w->cy) return 0;
  POINTL o = ScreenOrigin(w);
  if (fChildren) {
    // The search through all levels works in screen coordinates, hence the added origin.
    Window* r = WindowAtPoint(w, o.x + pptl->x, o.y + pptl->y, nullptr);
    return r ? r->hwnd : w->hwnd;
  }
  // Only direct children are tried, topmost first, and their positions are in the same coordinates
  // as the point.
  for (Window* c = w->firstChild; c; c = c->next)
    if ((c->style & WS_VISIBLE) && pptl->x >= c->x && pptl->x < c->x + c->cx && pptl->y >= c->y &&
        pptl->y < c->y + c->cy)
      return c->hwnd;
  return w->hwnd;
}

// Moves the points by the difference of the two screen origins. From a window at (100, 50) to one
// at (30, 20), the point (5, 5) becomes (75, 35). A handle of 0 stands for the desktop.
BOOL APIENTRY WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt) {
  TreeGuard g(TreeLock());
  Window* f = Lookup(hwndFrom ? hwndFrom : HWND_DESKTOP);
  Window* t = Lookup(hwndTo ? hwndTo : HWND_DESKTOP);
  if (!f || !t || (!prgptl && cwpt)) return FALSE;
  POINTL a = ScreenOrigin(f), b = ScreenOrigin(t);
  for (LONG i = 0; i < cwpt; ++i) {
    prgptl[i].x += a.x - b.x;
    prgptl[i].y += a.y - b.y;
  }
  return TRUE;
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
  if (ppid) *ppid = static_cast<PID>(getpid());
  if (ptid) *ptid = w->queue ? w->queue->tid : 0;
  return TRUE;
}


// The entry stays in the table until WinEndEnumWindows is called, even after the last window was
// returned.
HENUM APIENTRY WinBeginEnumWindows(HWND hwnd) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return 0;
  Enumeration e;
  for (Window* c = w->firstChild; c; c = c->next) e.list.push_back(c->hwnd);
  HENUM h = gNextEnum++;
  Enums()[h] = std::move(e);
  return h;
}

HWND APIENTRY WinGetNextWindow(HENUM henum) {
  TreeGuard g(TreeLock());
  auto it = Enums().find(henum);
  if (it == Enums().end()) return 0;
  while (it->second.pos < it->second.list.size()) {
    HWND h = it->second.list[it->second.pos++];
    // Windows destroyed since the snapshot are skipped, so 0 means that the list is finished or
    // the handle is unknown.
    if (Lookup(h)) return h;
  }
  return 0;
}

BOOL APIENTRY WinEndEnumWindows(HENUM henum) {
  TreeGuard g(TreeLock());
  return Enums().erase(henum) ? TRUE : FALSE;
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
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  if (index == 0) {
    // This slot is separate from the window words, so a ULONG stored at index 0 and a pointer
    // stored at index 0 do not overwrite each other.
    w->ptr = p;
    return TRUE;
  }
  if (index < 0 || static_cast<size_t>(index) + sizeof p > w->words.size()) return FALSE;
  std::memcpy(&w->words[index], &p, sizeof p);
  return TRUE;
}

PVOID APIENTRY WinQueryWindowPtr(HWND hwnd, LONG index) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return nullptr;
  if (index == 0) return w->ptr;
  // The window procedure can be read here but not set through WinSetWindowPtr, which refuses
  // negative indices; WinSubclassWindow sets it.
  if (index == QWP_PFNWP) return reinterpret_cast<PVOID>(w->proc);
  if (index < 0 || static_cast<size_t>(index) + sizeof(void*) > w->words.size()) return nullptr;
  void* p;
  std::memcpy(&p, &w->words[index], sizeof p);
  return p;
}

// ---- Window text --------------------------------------------------------------------------

BOOL APIENTRY WinSetWindowText(HWND hwnd, PCSZ pszText) {
  // The text is changed by message rather than directly in the Window, so a window procedure that
  // handles WM_SETWINDOWPARAMS itself decides what is done with it.
  WNDPARAMS wp{};
  wp.fsStatus = WPM_TEXT;
  // A null text is sent as an empty one. The copy outlives the send, so the handler can read it
  // throughout.
  std::string copy = pszText ? pszText : "";
  wp.cchText = static_cast<ULONG>(copy.size());
  wp.pszText = copy.data();
  if (!Lookup(hwnd)) return FALSE;
  return WinSendMsg(hwnd, WM_SETWINDOWPARAMS, MPFROMP(&wp), MPVOID) ? TRUE : FALSE;
}

// The count comes from the window's own answer; if its procedure ignores the message, cchText
// stays 0.
LONG APIENTRY WinQueryWindowTextLength(HWND hwnd) {
  WNDPARAMS wp{};
  wp.fsStatus = WPM_CCHTEXT;
  if (!Lookup(hwnd)) return 0;
  WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, MPFROMP(&wp), MPVOID);
  return static_cast<LONG>(wp.cchText);
}

LONG APIENTRY WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer) {
  if (!pchBuffer || cchBufferMax <= 0 || !Lookup(hwnd)) return 0;
  WNDPARAMS wp{};
  wp.fsStatus = WPM_TEXT;
  wp.cchText = static_cast<ULONG>(cchBufferMax);
  wp.pszText = pchBuffer;
  // Emptied first, so a window that does not answer yields an empty text. The terminator written
  // after the send bounds the strlen even if the handler filled the whole buffer.
  pchBuffer[0] = 0;
  WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, MPFROMP(&wp), MPVOID);
  pchBuffer[cchBufferMax - 1] = 0;
  return static_cast<LONG>(std::strlen(pchBuffer));
}

// ---- The default window procedure ---------------------------------------------------------

MRESULT APIENTRY WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_SETWINDOWPARAMS: {
      auto* wp = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1));
      if (!wp) return MRFROMSHORT(FALSE);
      if (wp->fsStatus & WPM_TEXT) {
        TreeGuard g(TreeLock());
        Window* w = Lookup(hwnd);
        if (!w) return MRFROMSHORT(FALSE);
        // The smaller of cchText and the real string length is used: "Hello" with cchText 3 stores
        // "Hel", and too large a count does not read past the end.
        w->text.assign(wp->pszText ? wp->pszText : "",
                       wp->pszText ? std::min<size_t>(wp->cchText, std::strlen(wp->pszText)) : 0);
      }
      return MRFROMSHORT(TRUE);
    }
    case WM_QUERYWINDOWPARAMS: {
      auto* wp = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1));
      if (!wp) return MRFROMSHORT(FALSE);
      TreeGuard g(TreeLock());
      Window* w = Lookup(hwnd);
      if (!w) return MRFROMSHORT(FALSE);
      // cchText is the buffer size going in and the number of characters copied coming out.
      // "Hello" with cchText 4 gives "Hel" and 3. The full length is reported only when no text is
      // being copied.
      if ((wp->fsStatus & WPM_TEXT) && wp->pszText && wp->cchText) {
        size_t n = std::min<size_t>(wp->cchText - 1, w->text.size());
        std::memcpy(wp->pszText, w->text.data(), n);
        wp->pszText[n] = 0;
        wp->cchText = static_cast<ULONG>(n);
      } else if (wp->fsStatus & WPM_CCHTEXT) {
        wp->cchText = static_cast<ULONG>(w->text.size());
      }
      if (wp->fsStatus & WPM_CBPRESPARAMS) wp->cbPresParams = 0;
      if (wp->fsStatus & WPM_CBCTLDATA) wp->cbCtlData = 0;
      return MRFROMSHORT(TRUE);
    }
    case WM_CLOSE:
      // By default a close request ends the message loop; the window itself is not destroyed here.
      WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
      return nullptr;
    case WM_PAINT: {
      RECTL r;
      // Nothing is drawn, but the begin and end pair must run: it takes up the update region,
      // which would otherwise stay pending.
      HPS hps = WinBeginPaint(hwnd, 0, &r);
      WinEndPaint(hps);
      return nullptr;
    }
    case WM_HITTEST: {
      TreeGuard g(TreeLock());
      Window* w = Lookup(hwnd);
      // A disabled ancestor disables the window for the mouse too, although WinIsWindowEnabled
      // looks at the window's own bit alone.
      for (Window* a = w; a; a = a->parent)
        if (a->style & WS_DISABLED) return MRFROMLONG(HT_ERROR);
      return MRFROMLONG(HT_NORMAL);
    }
    // mp2 is handed back as it came, so the pointer proposed by the sender is accepted.
    case WM_CONTROLPOINTER: return mp2;
    case WM_MOUSEMOVE:
      WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
      return MRFROMSHORT(TRUE);
    case WM_CHAR:
    case WM_TRANSLATEACCEL:
    case WM_HELP:
    case WM_FOCUSCHANGE: {
      // Passed up: to the owner for keys (dialog navigation and frame keys work from any
      // window), to the parent for focus changes; the top of the chain applies the system's
      // own handling.
      HWND up = 0;
      {
        TreeGuard g(TreeLock());
        Window* w = Lookup(hwnd);
        if (!w) return nullptr;
        Window* d = Desktop();
        // The owner is not considered for focus changes. An owner that is gone, is the desktop or
        // is the window itself is passed over in favour of the parent.
        Window* o = (msg == WM_FOCUSCHANGE) ? nullptr : Lookup(w->owner);
        if (o && o != d && o != w) up = o->hwnd;
        else if (w->parent && w->parent != d && w->parent != ObjectWindow()) up = w->parent->hwnd;
      }
      // Each default procedure on the way sends the message one step further, so any window in the
      // chain can handle it. The code below runs only where nothing is left above but the desktop
      // or the object window.
      if (up) return WinSendMsg(up, msg, mp1, mp2);
      if (msg == WM_TRANSLATEACCEL) {
        // The system table: F1 asks for help at the focus window, Alt+F4 closes the active
        // top-level window.
        auto* q = static_cast<PQMSG>(PVOIDFROMMP(mp1));
        if (!q || q->msg != WM_CHAR) return nullptr;
        USHORT fs = SHORT1FROMMP(q->mp1);
        USHORT vk = SHORT2FROMMP(q->mp2);
        // Only the press of a virtual key counts. Without the key-up test, one F4 stroke would act
        // twice.
        if ((fs & KC_KEYUP) || !(fs & KC_VIRTUALKEY)) return nullptr;
        if (vk == VK_F1 && !(fs & (KC_CTRL | KC_ALT | KC_SHIFT))) {
          q->msg = WM_HELP;
          // The help request carries the id of the window the key was meant for, not that of the
          // window at the top of the chain.
          q->mp1 = MPFROMSHORT(WinQueryWindowUShort(q->hwnd, QWS_ID));
          q->mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
          return MRFROMSHORT(TRUE);
        }
        // Shift is not tested, so Shift+Alt+F4 closes as well.
        if (vk == VK_F4 && (fs & KC_ALT) && !(fs & KC_CTRL)) {
          HWND top = 0;
          {
            TreeGuard g(TreeLock());
            Window* t = TopLevel(Lookup(q->hwnd));
            top = t ? t->hwnd : 0;
          }
          if (!top) return nullptr;
          // The message now goes to the top-level window as a close command. The default handling
          // of SC_CLOSE posts WM_CLOSE from there, so the window can still intercept either one.
          q->hwnd = top;
          q->msg = WM_SYSCOMMAND;
          q->mp1 = MPFROMSHORT(SC_CLOSE);
          q->mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
          return MRFROMSHORT(TRUE);
        }
      } else if (msg == WM_HELP) {
        RECTL r{0, 0, 0, 0};
        CallHelpHook(CurrentHab(), HLPM_WINDOW, static_cast<SHORT>(WinQueryWindowUShort(hwnd, QWS_ID)),
                     0, &r);
      }
      return nullptr;
    }
    case WM_SYSCOMMAND:
      if (SHORT1FROMMP(mp1) == SC_CLOSE) WinPostMsg(hwnd, WM_CLOSE, MPVOID, MPVOID);
      return nullptr;
    case WM_ADJUSTWINDOWPOS:
    case WM_MATCHMNEMONIC:
    case WM_QUERYDLGCODE:
    case WM_ERASEBACKGROUND:
      // For WM_ADJUSTWINDOWPOS this leaves the SWP untouched, so the position asked for is the one
      // used.
      return nullptr;
    case WM_CALCVALIDRECTS:
      // Without CVR_REDRAW in the answer, WinSetWindowPos keeps the old pels at the bottom-left
      // corner and redraws the rest.
      return MRFROMSHORT(CVR_ALIGNLEFT | CVR_ALIGNBOTTOM);
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN:
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON2DBLCLK:
    case WM_BUTTON3DBLCLK:
    case WM_BUTTON1UP:
    case WM_BUTTON2UP:
    case WM_BUTTON3UP:
      return nullptr;
    default:
      return nullptr;
  }
}

// ---- Position, size, visibility, enabling --------------------------------------------------

BOOL APIENTRY WinQueryWindowPos(HWND hwnd, PSWP pswp) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || !pswp) return FALSE;
  *pswp = SWP{};
  pswp->x = w->x;
  pswp->y = w->y;
  pswp->cx = w->cx;
  pswp->cy = w->cy;
  pswp->hwnd = w->hwnd;
  // The handle of the sibling directly above, or HWND_TOP if there is none.
  pswp->hwndInsertBehind = w->prev ? w->prev->hwnd : HWND_TOP;
  if (w->style & WS_MINIMIZED) pswp->fl |= SWP_MINIMIZE;
  if (w->style & WS_MAXIMIZED) pswp->fl |= SWP_MAXIMIZE;
  // Tells of the window's own style bit; a hidden ancestor does not matter here.
  pswp->fl |= (w->style & WS_VISIBLE) ? SWP_SHOW : SWP_HIDE;
  return TRUE;
}

BOOL APIENTRY WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy,
                              ULONG fl) {
  // This one SWP travels through all steps. Handlers may edit it, and later steps work with the
  // edited values. After that come the min/max state, a snapshot of the old state, the change
  // itself with its repainting, and finally the messages and activation.
  SWP swp{fl, cy, cx, y, x, hwndInsertBehind, hwnd, 0, 0};
  Window* w;
  {
    TreeGuard g(TreeLock());
    w = Lookup(hwnd);
    if (!w || w == Desktop() || w == ObjectWindow()) return FALSE;
    hwnd = w->hwnd;
    swp.hwnd = hwnd;
  }
  if (!(fl & SWP_NOADJUST) && (fl & (SWP_MOVE | SWP_SIZE | SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE)))
    WinSendMsg(hwnd, WM_ADJUSTWINDOWPOS, MPFROMP(&swp), MPVOID);
  // The handler may have changed the flags as well, for instance dropped SWP_MOVE.
  fl = swp.fl;

  // Minimize, maximize and restore: the state is kept (also while hidden, so it applies when
  // the window is shown), the restore rectangle saved, and the window asked with
  // WM_MINMAXFRAME; unless it answers TRUE (it placed itself through the SWP), the default
  // places it: maximized fills its parent, minimized shrinks to the icon size, restored
  // returns to the saved rectangle. An explicit SWP_MOVE or SWP_SIZE wins.
  if (fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE)) {
    ULONG oldState, newState;
    {
      TreeGuard g(TreeLock());
      if (!(w = Lookup(hwnd))) return FALSE;
      oldState = w->style & (WS_MINIMIZED | WS_MAXIMIZED);
      // If several flags are set, minimize wins over maximize, and maximize over restore.
      newState = (fl & SWP_MINIMIZE) ? WS_MINIMIZED : (fl & SWP_MAXIMIZE) ? WS_MAXIMIZED : 0;
      // The rectangle is saved only when leaving the normal state. Going from maximized to
      // minimized keeps the original one, so a later restore returns to it.
      if (oldState == 0 && newState != 0) {
        w->reserved[QWS_FLAGS - QWS_XRESTORE] = static_cast<USHORT>(w->x);
        w->reserved[QWS_FLAGS - QWS_YRESTORE] = static_cast<USHORT>(w->y);
        w->reserved[QWS_FLAGS - QWS_CXRESTORE] = static_cast<USHORT>(w->cx);
        w->reserved[QWS_FLAGS - QWS_CYRESTORE] = static_cast<USHORT>(w->cy);
      }
      w->style = (w->style & ~(WS_MINIMIZED | WS_MAXIMIZED)) | newState;
    }
    // The new style is already set when the handler runs. If the state does not change, there is
    // neither a message nor a default placement.
    if (oldState != newState && !WinSendMsg(hwnd, WM_MINMAXFRAME, MPFROMP(&swp), MPVOID)) {
      TreeGuard g(TreeLock());
      if (!(w = Lookup(hwnd))) return FALSE;
      // Starts from the current rectangle, so a minimized window shrinks in place and keeps its x
      // and y.
      LONG x = w->x, y = w->y, cx = w->cx, cy = w->cy;
      // The saved values are 16 bits wide and must be read back signed: x = -20 is stored as
      // 0xFFEC and comes back as -20.
      auto word = [&](LONG index) { return static_cast<LONG>(static_cast<SHORT>(w->reserved[QWS_FLAGS - index])); };
      if (newState == WS_MAXIMIZED) {
        x = 0, y = 0, cx = w->parent->cx, cy = w->parent->cy;
      } else if (newState == WS_MINIMIZED) {
        cx = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
        cy = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
      } else {
        x = word(QWS_XRESTORE), y = word(QWS_YRESTORE), cx = word(QWS_CXRESTORE), cy = word(QWS_CYRESTORE);
      }
      if (!(swp.fl & SWP_MOVE)) {
        swp.x = x;
        swp.y = y;
        swp.fl |= SWP_MOVE;
      }
      if (!(swp.fl & SWP_SIZE)) {
        swp.cx = cx;
        swp.cy = cy;
        swp.fl |= SWP_SIZE;
      }
    }
    fl = swp.fl;
  }

  bool wasShowing;
  LONG ox, oy, ocx, ocy;
  POINTL oldOrigin{0, 0};
  pixman_region32_t oldVis, keep;
  pixman_region32_init(&oldVis);
  pixman_region32_init(&keep);
  bool moved = false, sized = false, zordered = false;
  ULONG cvr = CVR_REDRAW;
  {
    TreeGuard g(TreeLock());
    if (!(w = Lookup(hwnd))) return FALSE;
    // The old geometry and visible region must be taken before anything changes. `moved` and
    // `sized` are set by real differences, so a move to the same place causes no repaint or
    // message.
    ox = w->x, oy = w->y, ocx = w->cx, ocy = w->cy;
    oldOrigin = ScreenOrigin(w);
    wasShowing = IsShowing(w);
    if (wasShowing) VisibleRegion(w, false, false, &oldVis);
    if ((fl & SWP_MOVE) && (swp.x != ox || swp.y != oy)) moved = true;
    if ((fl & SWP_SIZE) && (swp.cx != ocx || swp.cy != ocy)) sized = true;
  }
  if (sized && wasShowing) {
    LONG nx = moved ? swp.x : ox, ny = moved ? swp.y : oy;
    RECTL rects[2] = {{ox, oy, ox + ocx, oy + ocy}, {nx, ny, nx + swp.cx, ny + swp.cy}};
    // rects holds the old and new rectangles in parent coordinates. Only the returned flags are
    // used afterwards; changes made to the rectangles have no effect.
    cvr = LONGFROMMR(WinSendMsg(hwnd, WM_CALCVALIDRECTS, MPFROMP(rects), MPFROMP(&swp)));
    TreeGuard g(TreeLock());
    if (!(w = Lookup(hwnd))) return FALSE;
    // Classes that redraw on resizing override whatever the window answered.
    if (w->cls && (w->cls->style & CS_SIZEREDRAW)) cvr = CVR_REDRAW;
  }
  // Suspended before any pels are copied or invalidated. Each way out from here needs a matching
  // CursorResume, including the early return below.
  CursorSuspend();
  {
    TreeGuard g(TreeLock());
    if (!(w = Lookup(hwnd))) {
      CursorResume();
      return FALSE;
    }
    if (fl & SWP_ZORDER) {
      HWND behind = swp.hwndInsertBehind;
      Window* p = w->parent;
      // Checks whether the window is already where it is to go, which avoids a needless repaint.
      bool change = behind == HWND_TOP ? p->firstChild != w
                    : behind == HWND_BOTTOM ? p->lastChild != w
                                            : (!w->prev || w->prev->hwnd != Norm(behind));
      // Asking to go behind itself changes nothing.
      if (change && Norm(behind) != w->hwnd) {
        Unlink(w);
        LinkBehind(w, p, behind);
        zordered = true;
      }
    }
    if (moved) {
      w->x = swp.x;
      w->y = swp.y;
    }
    if (sized) {
      w->cx = swp.cx;
      w->cy = swp.cy;
    }
    // A window that was not showing only gets its new numbers; there is nothing on the screen to
    // move or repair.
    if (wasShowing && (moved || sized || zordered)) {
      pixman_region32_t nowVis;
      pixman_region32_init(&nowVis);
      VisibleRegion(w, false, false, &nowVis);
      POINTL no = ScreenOrigin(w);
      if (sized && !(cvr & CVR_REDRAW)) {
        // Keep the old pels aligned as asked (left or right, bottom or top edge of the
        // window) and invalidate only what is new. Moved pels are copied before anything
        // repaints what the window uncovered.
        LONG kw = std::min(ocx, w->cx), kh = std::min(ocy, w->cy);
        LONG sx = (cvr & CVR_ALIGNRIGHT) ? ocx - kw : 0;
        LONG sy = (cvr & CVR_ALIGNTOP) ? ocy - kh : 0;
        LONG dx = (cvr & CVR_ALIGNRIGHT) ? w->cx - kw : 0;
        LONG dy = (cvr & CVR_ALIGNTOP) ? w->cy - kh : 0;
        pixman_region32_t src;
        pixman_region32_init_rect(&src, oldOrigin.x + sx, oldOrigin.y + sy, kw, kh);
        // Only pels that were really visible hold this window's image; the others show whatever
        // covered it.
        pixman_region32_intersect(&src, &src, &oldVis);
        pixman_region32_t pending;
        pixman_region32_init(&pending);
        // Areas still waiting for a repaint hold stale pels, so they are not kept. The update
        // region is in window coordinates and is moved to the screen first.
        pixman_region32_copy(&pending, &w->update);
        pixman_region32_translate(&pending, oldOrigin.x, oldOrigin.y);
        pixman_region32_subtract(&src, &src, &pending);
        pixman_region32_fini(&pending);
        // Children keep their place relative to the bottom-left corner, so their pels are
        // redrawn rather than moved.
        for (Window* c = w->firstChild; c; c = c->next)
          if (c->style & WS_VISIBLE) {
            pixman_region32_t cr;
            pixman_region32_init_rect(&cr, oldOrigin.x + c->x, oldOrigin.y + c->y, c->cx, c->cy);
            pixman_region32_subtract(&src, &src, &cr);
            pixman_region32_fini(&cr);
          }
        // The shift from the old to the new place of the kept pels, in screen coordinates with y
        // upwards.
        LONG mx = (no.x + dx) - (oldOrigin.x + sx), my = (no.y + dy) - (oldOrigin.y + sy);
        pixman_region32_translate(&src, mx, my);
        // From here on `keep` is the destination area, cut to what is visible now.
        pixman_region32_intersect(&keep, &src, &nowVis);
        pixman_region32_fini(&src);
        Surface& s = ScreenSurface();
        int n;
        pixman_box32_t* b = pixman_region32_rectangles(&keep, &n);
        if (n) {
          // Memory rows run top-down: flip the boxes for pixman.
          std::vector<pixman_box32_t> boxes(n);
          for (int i = 0; i < n; ++i)
            boxes[i] = pixman_box32_t{b[i].x1, s.height - b[i].y2, b[i].x2, s.height - b[i].y1};
          pixman_region32_t dev;
          pixman_region32_init_rects(&dev, boxes.data(), n);
          pixman_box32_t* ext = pixman_region32_extents(&dev);
          int ew = ext->x2 - ext->x1, eh = ext->y2 - ext->y1;
          pixman_image_t* img = pixman_image_create_bits(PIXMAN_x8r8g8b8, s.width, s.height, s.bits, s.stride);
          // Source and destination may overlap on the same surface, so the pels go through a
          // temporary image.
          pixman_image_t* tmp = pixman_image_create_bits(PIXMAN_x8r8g8b8, ew, eh, nullptr, 0);
          // Finds the source by undoing the shift. my is added rather than subtracted because rows
          // run downwards while y runs upwards.
          pixman_image_composite32(PIXMAN_OP_SRC, img, nullptr, tmp, ext->x1 - mx, ext->y1 + my, 0, 0, 0, 0,
                                   ew, eh);
          // The full bounding box is copied, but the clip lets only the kept boxes be written
          // back, so other windows inside the box stay untouched.
          pixman_image_set_clip_region32(img, &dev);
          pixman_image_composite32(PIXMAN_OP_SRC, tmp, nullptr, img, 0, 0, 0, 0, ext->x1, ext->y1, ew, eh);
          pixman_image_unref(tmp);
          pixman_image_unref(img);
          pixman_region32_fini(&dev);
          s.generation.Bump();
        }
        // Everything else of the window (and its children) is invalid.
        pixman_region32_t inv;
        pixman_region32_init_rect(&inv, 0, 0, w->cx, w->cy);
        // Shifted to window coordinates for the subtraction, then back again.
        pixman_region32_translate(&keep, -no.x, -no.y);
        pixman_region32_subtract(&inv, &inv, &keep);
        pixman_region32_translate(&keep, no.x, no.y);
        // The old update region belonged to the old layout. Nothing is lost by dropping it, since
        // pending areas were taken out of `keep` and so are part of `inv`.
        pixman_region32_fini(&w->update);
        pixman_region32_init(&w->update);
        AddUpdate(w, &inv, false);
        for (Window* c = w->lastChild; c; c = c->prev) AddUpdate(c, nullptr, true);
        pixman_region32_fini(&inv);
      } else {
        // A pure move or a change of z-order also ends up here: the window and its children are
        // redrawn in full, and no pels are copied.
        pixman_region32_fini(&w->update);
        pixman_region32_init(&w->update);
        AddUpdate(w, nullptr, true);
      }
      // What the window covered and no longer covers repaints below it.
      pixman_region32_t exposed;
      pixman_region32_init(&exposed);
      pixman_region32_subtract(&exposed, &oldVis, &nowVis);
      InvalidateScreen(&exposed, w);
      pixman_region32_fini(&exposed);
      pixman_region32_fini(&nowVis);
    }
  }
  CursorResume();
  pixman_region32_fini(&oldVis);
  pixman_region32_fini(&keep);

  // Sent after the lock is released, when position, size and order are final. Hidden windows get
  // it too.
  if (sized) WinSendMsg(hwnd, WM_SIZE, MPFROM2SHORT(ocx, ocy), MPFROM2SHORT(swp.cx, swp.cy));
  if (moved) {
    {
      TreeGuard g(TreeLock());
      if (!(w = Lookup(hwnd))) return FALSE;
    }
    if (w->cls && (w->cls->style & CS_MOVENOTIFY)) WinSendMsg(hwnd, WM_MOVE, MPVOID, MPVOID);
    SendMoveToMovers(w);
  }
  // Showing comes after moving and sizing, so the window first appears at its new place.
  if (fl & SWP_SHOW) WinShowWindow(hwnd, TRUE);
  if (fl & SWP_HIDE) WinShowWindow(hwnd, FALSE);
  if (fl & SWP_ACTIVATE) WinSetActiveWindow(HWND_DESKTOP, hwnd);
  if ((fl & SWP_DEACTIVATE) && ActiveWindow() == hwnd) {
    // Another top-level window takes over.
    HWND next = 0;
    {
      TreeGuard g(TreeLock());
      Window* d = Desktop();
      for (Window* c = d->firstChild; c; c = c->next)
        if (c->hwnd != hwnd && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) {
          next = c->hwnd;
          break;
        }
    }
    if (next)
      WinSetActiveWindow(HWND_DESKTOP, next);
    else
      WinFocusChange(HWND_DESKTOP, 0, 0);
  }
  return Lookup(hwnd) ? TRUE : FALSE;
}

// The entries are applied one after another, not as a unit. A failing entry makes the result FALSE
// but does not stop the rest.
BOOL APIENTRY WinSetMultWindowPos(HAB, const SWP* pswp, ULONG cswp) {
  if (!pswp) return FALSE;
  BOOL ok = TRUE;
  for (ULONG i = 0; i < cswp; ++i)
    if (!WinSetWindowPos(pswp[i].hwnd, pswp[i].hwndInsertBehind, pswp[i].x, pswp[i].y, pswp[i].cx,
                         pswp[i].cy, pswp[i].fl))
      ok = FALSE;
  return ok;
}

BOOL APIENTRY WinShowWindow(HWND hwnd, BOOL fShow) {
  Window* w;
  {
    TreeGuard g(TreeLock());
    w = Lookup(hwnd);
    if (!w || w == Desktop() || w == ObjectWindow()) return FALSE;
    hwnd = w->hwnd;
    bool vis = (w->style & WS_VISIBLE) != 0;
    // No change means success without WM_SHOW or repainting.
    if (vis == (fShow != 0)) return TRUE;
    CursorSuspend();
    if (fShow) {
      w->style |= WS_VISIBLE;
      // Under a hidden ancestor only the bit is set.
      if (IsShowing(w)) {
        pixman_region32_fini(&w->update);
        pixman_region32_init(&w->update);
        AddUpdate(w, nullptr, true);
      }
    } else {
      pixman_region32_t old;
      pixman_region32_init(&old);
      bool showing = IsShowing(w);
      // The region must be taken while WS_VISIBLE is still set, as a hidden window does not count
      // as showing and what it covered would not repaint.
      if (showing) VisibleRegion(w, false, false, &old);
      w->style &= ~WS_VISIBLE;
      if (showing) InvalidateScreen(&old, w);
      pixman_region32_fini(&old);
    }
    CursorResume();
  }
  WinSendMsg(hwnd, WM_SHOW, MPFROMSHORT(fShow ? TRUE : FALSE), MPVOID);
  if (!fShow) {
    TreeGuard g(TreeLock());
    // Looked up again because the WM_SHOW handler may have destroyed the window.
    if ((w = Lookup(hwnd))) WindowHidden(w);
  }
  return TRUE;
}

// The window and all its ancestors must have WS_VISIBLE. A window fully covered by others still
// counts as visible; WinIsWindowShowing tells the difference.
BOOL APIENTRY WinIsWindowVisible(HWND hwnd) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  for (; w; w = w->parent)
    if (!(w->style & WS_VISIBLE)) return FALSE;
  return TRUE;
}

BOOL APIENTRY WinIsWindowShowing(HWND hwnd) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || !IsShowing(w)) return FALSE;
  pixman_region32_t r;
  pixman_region32_init(&r);
  VisibleRegion(w, false, false, &r);
  bool any = pixman_region32_not_empty(&r);
  pixman_region32_fini(&r);
  return any;
}

BOOL APIENTRY WinEnableWindow(HWND hwnd, BOOL fEnable) {
  {
    TreeGuard g(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w) return FALSE;
    hwnd = w->hwnd;
    bool enabled = !(w->style & WS_DISABLED);
    // WM_ENABLE is sent only on a real change.
    if (enabled == (fEnable != 0)) return TRUE;
    if (fEnable)
      w->style &= ~WS_DISABLED;
    else
      w->style |= WS_DISABLED;
  }
  if (!fEnable) {
    // A disabled window keeps neither the focus nor the capture.
    HWND focus = FocusWindow();
    // WinIsChild leaves out the window itself, hence the second test. The focus is taken away from
    // a descendant too.
    if (focus && WinIsChild(focus, hwnd) ) WinFocusChange(HWND_DESKTOP, 0, 0);
    else if (focus == hwnd) WinFocusChange(HWND_DESKTOP, 0, 0);
    HWND cap = WinQueryCapture(HWND_DESKTOP);
    if (cap && (cap == hwnd || WinIsChild(cap, hwnd))) WinSetCapture(HWND_DESKTOP, 0);
  }
  WinSendMsg(hwnd, WM_ENABLE, MPFROMSHORT(fEnable ? TRUE : FALSE), MPVOID);
  return TRUE;
}

BOOL APIENTRY WinIsWindowEnabled(HWND hwnd) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL APIENTRY WinEnableWindowUpdate(HWND hwnd, BOOL fEnable) {
  {
    TreeGuard g(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w) return FALSE;
    hwnd = w->hwnd;
    if (!fEnable) {
      // IsShowing answers false for the window and everything below it while this is set.
      w->updateDisabled = 1;
      return TRUE;
    }
    if (!w->updateDisabled) return TRUE;
    w->updateDisabled = 0;
    // What changed in the meantime was not recorded, so the whole window and its children are
    // invalidated and then painted at once, outside the lock.
    if (IsShowing(w)) AddUpdate(w, nullptr, true);
  }
  WinUpdateWindow(hwnd);
  return TRUE;
}

BOOL APIENTRY WinFlashWindow(HWND hwnd, BOOL) {
  // There is no title bar to flash on this desktop; the call succeeds for a live window.
  return Lookup(hwnd) ? TRUE : FALSE;
}

}  // extern "C"
