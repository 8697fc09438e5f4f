// Relations and z-order: parent, owner and sibling links, reparenting, lookups by id and by
// point, coordinate mapping and enumeration.
#include <unordered_map>

#include "wm/tree.h"
#include "wm/wm.h"

namespace pm {

// Maintains the window tree as doubly linked sibling lists hanging off each parent, and answers
// queries by walking those links. The exported calls take the tree lock and turn handles into
// windows through Lookup; Unlink and LinkBehind take no lock themselves, so the caller must hold
// it. A linked window has to go through Unlink before LinkBehind, which overwrites its links
// without repairing the old list. Running enumerations live in one shared table under the same
// lock.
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
  w->parent = p;
  Window* after = nullptr;  // w goes directly below this sibling
  if (behind == HWND_TOP) {
    after = nullptr;
  } else if (behind == HWND_BOTTOM || !behind) {
    after = p->lastChild;
  } else {
    Window* s = Lookup(behind);
    // A dead handle, a child of another parent or w itself falls back to the bottom. If p has no
    // children, after stays null and w becomes both first and last child.
    after = (s && s->parent == p && s != w) ? s : p->lastChild;
  }
  if (!after) {
    w->prev = nullptr;
    w->next = p->firstChild;
    (p->firstChild ? p->firstChild->prev : p->lastChild) = w;
    p->firstChild = w;
  } else {
    w->prev = after;
    w->next = after->next;
    (after->next ? after->next->prev : p->lastChild) = w;
    after->next = w;
  }
}

// Enumeration takes a snapshot of the children in z-order, so changes while enumerating are
// harmless.
namespace {
struct Enumeration {
  std::vector<HWND> list;
  size_t pos = 0;
};
std::unordered_map<HENUM, Enumeration>& Enums() {
  // Never deleted, so the table stays usable while static destructors run at exit.
  static auto* m = new std::unordered_map<HENUM, Enumeration>;
  return *m;
}
HENUM gNextEnum = 1;
}  // namespace

}  // namespace pm

using namespace pm;

extern "C" {

BOOL APIENTRY WinIsChild(HWND hwnd, HWND hwndParent) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  Window* p = Lookup(hwndParent);
  // IsDescendant counts a window as its own descendant, hence the separate w != p.
  return w && p && w != p && IsDescendant(w, p);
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
    // The owner is kept as a handle, not a pointer, so one that has died since is reported as 0.
    case QW_OWNER: return w->owner && Lookup(w->owner) ? w->owner : 0;
    case QW_PARENT: r = w->parent; break;
    case QW_NEXTTOP:
    case QW_PREVTOP: {
      Window* top = TopLevel(w);
      if (!top) return 0;
      // Wraps around at either end: a lone top-level window gets itself back.
      r = cmd == QW_NEXTTOP ? (top->next ? top->next : top->parent->firstChild)
                            : (top->prev ? top->prev : top->parent->lastChild);
      break;
    }
    case QW_FRAMEOWNER: {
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
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  Window* p = Lookup(hwndNewParent);
  // IsDescendant(p, w) also covers p == w; linking a window below itself would make a cycle.
  if (!w || !p || w == Desktop() || w == ObjectWindow() || IsDescendant(p, w)) return FALSE;
  // The z-order stays as it is here, whereas a real move puts the window on top.
  if (w->parent == p) return TRUE;
  ScopedRegion old;
  bool showing = IsShowing(w);
  // Must come before Unlink: the region depends on the old parent and siblings. x and y are kept,
  // so the window's screen position shifts with the new parent's origin.
  if (showing) VisibleRegion(w, false, false, old);
  Unlink(w);
  LinkBehind(w, p, HWND_TOP);
  if (fRedraw) {
    if (showing) InvalidateScreen(old, w);
    // Asked again because the new parent may be hidden, or shown where the old one was not.
    if (IsShowing(w)) AddUpdate(w, nullptr, true);
  }
  return TRUE;
}

BOOL APIENTRY WinSetOwner(HWND hwnd, HWND hwndNewOwner) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  w->owner = hwndNewOwner ? Norm(hwndNewOwner) : 0;
  return TRUE;
}

HWND APIENTRY WinWindowFromID(HWND hwndParent, ULONG id) {
  TreeGuard g(TreeLock());
  Window* p = Lookup(hwndParent);
  if (!p) return 0;
  // Direct children only, topmost first, so with duplicate ids the highest in z-order wins.
  for (Window* c = p->firstChild; c; c = c->next)
    if (c->id == id) return c->hwnd;
  return 0;
}

HWND APIENTRY WinWindowFromPoint(HWND hwnd, const POINTL* pptl, BOOL fChildren) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || !pptl) return 0;
  // The point is relative to hwnd and the far edges are exclusive: with cx 100, x may be 0 to 99.
  if (pptl->x < 0 || pptl->y < 0 || pptl->x >= w->cx || pptl->y >= w->cy) return 0;
  POINTL o = ScreenOrigin(w);
  if (fChildren) {
    Window* r = WindowAtPoint(w, o.x + pptl->x, o.y + pptl->y, nullptr);
    return r ? r->hwnd : w->hwnd;
  }
  for (Window* c = w->firstChild; c; c = c->next)
    if ((c->style & WS_VISIBLE) && pptl->x >= c->x && pptl->x < c->x + c->cx && pptl->y >= c->y &&
        pptl->y < c->y + c->cy)
      return c->hwnd;
  return w->hwnd;
}

BOOL APIENTRY WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt) {
  TreeGuard g(TreeLock());
  Window* f = Lookup(hwndFrom ? hwndFrom : HWND_DESKTOP);
  Window* t = Lookup(hwndTo ? hwndTo : HWND_DESKTOP);
  if (!f || !t || (!prgptl && cwpt)) return FALSE;
  // With origins (100,200) and (40,50), the point (5,5) becomes (65,155).
  POINTL a = ScreenOrigin(f), b = ScreenOrigin(t);
  for (LONG i = 0; i < cwpt; ++i) {
    prgptl[i].x += a.x - b.x;
    prgptl[i].y += a.y - b.y;
  }
  return TRUE;
}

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
    // Windows destroyed since the snapshot are skipped. At the end the entry remains until
    // WinEndEnumWindows erases it.
    if (Lookup(h)) return h;
  }
  return 0;
}

BOOL APIENTRY WinEndEnumWindows(HENUM henum) {
  TreeGuard g(TreeLock());
  return Enums().erase(henum) ? TRUE : FALSE;
}


}  // extern "C"
