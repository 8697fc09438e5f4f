// Creation and destruction of windows: WM_CREATE inside creation, the first size and move,
// WM_DESTROY to a window before its children.
#include "wm/presparam.h"
#include "wm/tree.h"
#include "wm/wm.h"

namespace pm {

namespace {

void DestroyTree(Window* w) {
  HWND h = w->hwnd;
  ClipboardWindowGoing(w);
  {
    TreeGuard g(TreeLock());
    w = Lookup(h);
    if (!w) return;
  }
  CallProc(w, WM_DESTROY, MPVOID, MPVOID);
  // Children go after their parent heard of its end (a frame destroys its client first).
  for (;;) {
    Window* c;
    {
      TreeGuard g(TreeLock());
      w = Lookup(h);
      if (!w) return;
      c = w->firstChild;
    }
    if (!c) break;
    c->destroying = true;
    DestroyTree(c);
  }
  TreeGuard g(TreeLock());
  w = Lookup(h);
  if (!w) return;
  RemoveWindowTimers(w);
  MarkClean(w);
  CursorWindowGone(h);
  DropPresParams(h);
  Unlink(w);
  FreeWindow(w);
}

}  // namespace

}  // namespace pm

using namespace pm;

extern "C" {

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
    if (!q || !parent || !cls) {
      SetLastError(q ? PMERR_INVALID_HWND : PMERR_NO_MSG_QUEUE);
      return 0;
    }
    Window* w = NewWindow(q);
    if (!w) {
      SetLastError(PMERR_HEAP_OUT_OF_MEMORY);
      return 0;
    }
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
    w->id = static_cast<USHORT>(id);
    w->text = pszName ? pszName : "";
    w->words.assign(cls->cbWords, 0);
    LinkBehind(w, parent, hwndInsertBehind ? hwndInsertBehind : HWND_TOP);
    hwnd = w->hwnd;
    TakePresParams(hwnd, pPresParams);
    cs = CREATESTRUCT{pPresParams, pCtlData, id, hwndInsertBehind, w->owner, cy, cx, y, x, flStyle,
                      pszName, cls->name.c_str(), parent->hwnd};
  }
  if (WinSendMsg(hwnd, WM_CREATE, MPFROMP(pCtlData), MPFROMP(&cs))) {
    WinDestroyWindow(hwnd);
    return 0;
  }
  Window* w;
  {
    TreeGuard g(TreeLock());
    w = Lookup(hwnd);
    if (!w) return 0;
    w->created = true;
  }
  if (cx || cy) {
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

BOOL APIENTRY WinDestroyWindow(HWND hwnd) {
  Window* w;
  {
    TreeGuard g(TreeLock());
    w = Lookup(hwnd);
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
  if (w->style & WS_VISIBLE) WinShowWindow(hwnd, FALSE);
  {
    TreeGuard g(TreeLock());
    if (!(w = Lookup(hwnd))) return TRUE;
    w->destroying = true;
  }
  DestroyTree(w);
  return TRUE;
}

}  // extern "C"
