// Input routing (mouse and keyboard), capture, key state, focus and activation.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "internal/backend.h"
#include "internal/clock.h"
#include "wm/wm.h"
#include "wm/controls/dialog.h"

namespace pm {

namespace {

// Turns raw mouse and key events into queued messages for one target window, and keeps track of
// the capture, the focus and the active window. A single InputState holds all of this as handles,
// which are looked up again before a window is touched because it may have gone since. Mouse
// events store the position or button first and then go through RouteMouse; keys go to the focus
// window, or to the active one when there is no focus; both end in PostInput. Focus and activation
// move in WinFocusChange, which first updates the state under the tree lock and then sends the
// messages.
struct InputState {
  LONG x = 0, y = 0;
  HWND capture = 0;
  HWND focus = 0;
  HWND active = 0;
  // Keys and buttons as the events leave them. A copy goes out with each posted entry, so a
  // program can see the keys as they were at that entry.
  KeySnap phys;
  // Double-click detection: the last press.
  int lastButton = 0;
  uint64_t lastTime = 0;
  LONG lastX = 0, lastY = 0;
  HWND lastWindow = 0;
  // Above zero while WinFocusChange sends its messages; a nested call is then refused.
  int focusDepth = 0;
  USHORT lone = 0;  // the key pressed last; released with no other press between: KC_LONEKEY
};

// Created on first use and never freed, so it stays valid while static objects are torn down at
// exit.
InputState& S() {
  static InputState* s = new InputState;
  return *s;
}

USHORT Modifiers(const KeySnap& k) {
  USHORT f = 0;
  if (k.down[VK_SHIFT]) f |= KC_SHIFT;
  if (k.down[VK_CTRL]) f |= KC_CTRL;
  if (k.down[VK_ALT]) f |= KC_ALT;
  return f;
}

bool Skipped(const Window* w, const std::vector<Window*>* skip) {
  return skip && std::find(skip->begin(), skip->end(), w) != skip->end();
}

// Children are searched from the front, so the first hit is the topmost, and the search goes on
// inside it with the point made relative to it: (50,40) in a child at (30,10) becomes (20,30). A
// hidden or skipped child takes its whole subtree out. The answer is null when no child is hit; w
// itself is not returned.
Window* Deepest(Window* w, LONG x, LONG y, const std::vector<Window*>* skip) {
  // x, y relative to w
  for (Window* c = w->firstChild; c; c = c->next) {
    if (!(c->style & WS_VISIBLE) || Skipped(c, skip)) continue;
    if (x >= c->x && x < c->x + c->cx && y >= c->y && y < c->y + c->cy) {
      Window* d = Deepest(c, x - c->x, y - c->y, skip);
      return d ? d : c;
    }
  }
  return nullptr;
}

// A disabled ancestor disables everything below it, so the whole parent chain is checked.
bool Disabled(const Window* w) {
  for (; w; w = w->parent)
    if (w->style & WS_DISABLED) return true;
  return false;
}

void PostInput(Window* w, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!w->queue) return;
  QMSG m{};
  m.hwnd = w->hwnd;
  m.msg = msg;
  m.mp1 = mp1;
  m.mp2 = mp2;
  m.time = static_cast<ULONG>(NowMs());
  m.ptl = POINTL{S().x, S().y};
  PostEntry(w->queue, m, &S().phys);
}

// Finds the window that takes the mouse at the current position: the capture, or the topmost
// enabled window there whose hit test does not pass the mouse on.
void RouteMouse(ULONG msg) {
  InputState& s = S();
  HWND target = 0;
  LONG ht = HT_NORMAL;
  if (s.capture) {
    TreeGuard g(TreeLock());
    if (Lookup(s.capture)) target = s.capture;
    else s.capture = 0;
  }
  if (!target) {
    std::vector<Window*> skip;
    for (int tries = 0; tries < 32; ++tries) {
      HWND cand;
      bool ask;
      {
        TreeGuard g(TreeLock());
        Window* w = WindowAtPoint(Desktop(), s.x, s.y, &skip);
        if (!w) return;
        cand = w->hwnd;
        ask = (w->cls && (w->cls->style & (CS_HITTEST | CS_FRAME))) || Disabled(w);
      }
      if (!ask) {
        target = cand;
        break;
      }
      POINTL p{s.x, s.y};
      WinMapWindowPoints(HWND_DESKTOP, cand, &p, 1);
      ht = static_cast<LONG>(LONGFROMMR(WinSendMsg(cand, WM_HITTEST, MPFROM2SHORT(p.x, p.y), MPVOID)));
      if (ht == HT_TRANSPARENT) {
        TreeGuard g(TreeLock());
        if (Window* w = Lookup(cand)) skip.push_back(w);
        continue;
      }
      if (ht == HT_DISCARD) return;
      if (ht == HT_ERROR) {
        if (msg != WM_MOUSEMOVE && msg != WM_BUTTON1UP && msg != WM_BUTTON2UP && msg != WM_BUTTON3UP)
          WinAlarm(HWND_DESKTOP, WA_WARNING);
        return;
      }
      target = cand;
      break;
    }
    if (!target) return;
  }
  {
    TreeGuard g(TreeLock());
    if (SysModalBlocks(Lookup(target))) return;
  }
  bool isDown = msg == WM_BUTTON1DOWN || msg == WM_BUTTON2DOWN || msg == WM_BUTTON3DOWN;
  if (isDown) {
    int button = msg == WM_BUTTON1DOWN ? 1 : msg == WM_BUTTON2DOWN ? 2 : 3;
    uint64_t now = NowMs();
    LONG dt = WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME);
    LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXDBLCLK);
    LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYDBLCLK);
    if (s.lastButton == button && s.lastWindow == target && now - s.lastTime <= static_cast<uint64_t>(dt) &&
        std::abs(s.x - s.lastX) <= cx && std::abs(s.y - s.lastY) <= cy) {
      msg = WM_BUTTON1DBLCLK + (button - 1) * 3;
      s.lastButton = 0;  // a third press starts again
    } else {
      s.lastButton = button;
      s.lastTime = now;
      s.lastX = s.x;
      s.lastY = s.y;
      s.lastWindow = target;
    }
    // A press activates the top-level window it lands in.
    HWND top = 0;
    {
      TreeGuard g(TreeLock());
      Window* t = TopLevel(Lookup(target));
      top = t ? t->hwnd : 0;
    }
    // A frame comes back with its saved focus window (or its client); a press on a control
    // inside then takes the focus itself.
    if (top && !s.capture && top != s.active) {
      bool frame;
      {
        TreeGuard g(TreeLock());
        Window* t = Lookup(top);
        frame = t && t->cls && (t->cls->style & CS_FRAME);
      }
      WinSetActiveWindow(HWND_DESKTOP, frame ? top : target);
    }
  }
  TreeGuard g(TreeLock());
  Window* w = Lookup(target);
  if (!w) return;
  POINTL o = ScreenOrigin(w);
  PostInput(w, msg, MPFROM2SHORT(s.x - o.x, s.y - o.y), MPFROM2SHORT(static_cast<SHORT>(ht), Modifiers(s.phys)));
}

// Frames inside the top-level window that contain w (w included), innermost first: MDI
// frames are activated like top-level ones when the focus moves between them.
std::vector<HWND> InnerFrames(Window* w) {
  std::vector<HWND> out;
  Window* d = Desktop();
  // Stops at the child of the desktop, so the top-level window is not in the list even when it is
  // a frame. A null w gives an empty list.
  for (; w && w->parent && w->parent != d; w = w->parent)
    if (w->cls && (w->cls->style & CS_FRAME)) out.push_back(w->hwnd);
  return out;
}

bool Contains(const std::vector<HWND>& v, HWND h) { return std::find(v.begin(), v.end(), h) != v.end(); }

}  // namespace

HWND NextActive(Window* leaving, HWND owner) {
  auto takes = [&](Window* c) {
    return c && c != leaving && !IsDescendant(c, leaving) && (c->style & WS_VISIBLE) &&
           !(c->style & WS_DISABLED);
  };
  auto isFrame = [](Window* c) { return c->cls && (c->cls->style & CS_FRAME); };
  // The owner's frame first.
  for (Window* o = Lookup(owner); o && o != Desktop(); o = o->parent)
    if (isFrame(o) || o->parent == Desktop()) {
      Window* t = TopLevel(o);
      if (takes(t)) return t->hwnd;
      break;
    }
  for (Window* c = Desktop()->firstChild; c; c = c->next)
    if (takes(c) && isFrame(c)) return c->hwnd;
  // A desktop without frames: the topmost other window that is not a menu.
  for (Window* c = Desktop()->firstChild; c; c = c->next)
    if (takes(c) && !(c->cls && c->cls->name == "#4")) return c->hwnd;
  return 0;
}

// Takes x and y in screen coordinates and searches only below root, so null means that no child of
// root is there.
Window* WindowAtPoint(Window* root, LONG x, LONG y, const std::vector<Window*>* skip) {
  POINTL o = ScreenOrigin(root);
  return Deepest(root, x - o.x, y - o.y, skip);
}

// This and ActiveWindow give the stored handle as it is; WinQueryFocus and WinQueryActiveWindow
// first clear one whose window is gone.
HWND FocusWindow() { return S().focus; }
HWND ActiveWindow() { return S().active; }
bool InsideFocusChange() { return S().focusDepth > 0; }

// Sets the snapshot that WinGetKeyState answers from for the thread owning this queue.
void SetSyncKeys(Queue* q, const KeySnap& k) { q->syncKeys = k; }

void InputMouseMove(LONG x, LONG y) {
  S().x = x;
  S().y = y;
  RouteMouse(WM_MOUSEMOVE);
}

void InputMouseButton(int button, bool down) {
  if (button < 1 || button > 3) return;
  InputState& s = S();
  // Buttons share the key table. The change comes before the routing so that the posted snapshot
  // already holds it.
  s.phys.down[VK_BUTTON1 + button - 1] = down ? 1 : 0;
  RouteMouse(down ? WM_BUTTON1DOWN + (button - 1) * 3 : WM_BUTTON1UP + (button - 1) * 3);
}

void InputKey(USHORT vk, UCHAR scan, USHORT ch, bool down) {
  InputState& s = S();
  bool wasDown = false;
  if (vk && vk < 64) {
    wasDown = s.phys.down[vk] != 0;
    s.phys.down[vk] = down ? 1 : 0;
    if (down && !wasDown) s.phys.toggle[vk] ^= 1;
  }
  USHORT fl = Modifiers(s.phys);
  if (vk) fl |= KC_VIRTUALKEY;
  if (scan) fl |= KC_SCANCODE;
  if (!down) fl |= KC_KEYUP;
  if (down && wasDown) fl |= KC_PREVDOWN;
  if (down && !wasDown) s.lone = vk ? vk : 0xFFFF;
  if (!down && vk && s.lone == vk) {
    fl |= KC_LONEKEY;
    s.lone = 0;
  }
  // Ctrl and Alt letters come as the plain letter; Alt marks them as characters, Ctrl alone
  // does not (the application reads the letter with KC_CTRL).
  if (ch && down && (!(fl & KC_CTRL) || (fl & KC_ALT))) fl |= KC_CHAR;
  HWND target = s.focus ? s.focus : s.active;
  TreeGuard g(TreeLock());
  Window* w = Lookup(target);
  if (!w || Disabled(w) || SysModalBlocks(w)) return;
  PostInput(w, WM_CHAR, MPFROMLONG(static_cast<ULONG>(fl) | (1u << 16) | (static_cast<ULONG>(scan) << 24)),
            MPFROM2SHORT(ch & 0xFF, vk));
}

void InputText(const char* text) {
  if (!text) return;
  InputState& s = S();
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    HWND target = s.focus ? s.focus : s.active;
    TreeGuard g(TreeLock());
    Window* w = Lookup(target);
    if (!w || Disabled(w) || SysModalBlocks(w)) return;
    USHORT fl = static_cast<USHORT>(KC_CHAR | (Modifiers(s.phys) & KC_SHIFT));
    PostInput(w, WM_CHAR, MPFROMLONG(static_cast<ULONG>(fl) | (1u << 16)), MPFROM2SHORT(*p, 0));
  }
}

void WindowGoingAway(Window* w) {
  InputState& s = S();
  HWND hwnd = w->hwnd;
  {
    TreeGuard g(TreeLock());
    Window* c = Lookup(s.capture);
    if (c && IsDescendant(c, w)) s.capture = 0;
    if (s.lastWindow && (!Lookup(s.lastWindow) || IsDescendant(Lookup(s.lastWindow), w))) s.lastWindow = 0;
  }
  bool focusInside, activeInside;
  HWND owner = 0;
  {
    TreeGuard g(TreeLock());
    Window* f = Lookup(s.focus);
    Window* a = Lookup(s.active);
    focusInside = f && IsDescendant(f, w);
    activeInside = a && IsDescendant(a, w);
    Window* top = TopLevel(w);
    if (top && top == w) owner = w->owner;
  }
  if (activeInside) {
    HWND next;
    {
      TreeGuard g(TreeLock());
      next = NextActive(w, owner);
    }
    if (next)
      WinSetActiveWindow(HWND_DESKTOP, next);
    else
      WinFocusChange(HWND_DESKTOP, 0, 0);
  } else if (focusInside) {
    HWND top = 0;
    {
      TreeGuard g(TreeLock());
      Window* t = TopLevel(w);
      if (t && t != w) top = t->hwnd;
    }
    WinFocusChange(HWND_DESKTOP, top, 0);
  }
  (void)hwnd;
}

void WindowHidden(Window* w) {
  InputState& s = S();
  bool inside;
  {
    TreeGuard g(TreeLock());
    Window* f = Lookup(s.focus);
    Window* a = Lookup(s.active);
    inside = (f && IsDescendant(f, w)) || (a && IsDescendant(a, w));
  }
  if (inside) WindowGoingAway(w);
}

}  // namespace pm

using namespace pm;

extern "C" {

// Zero and the desktop both release the capture and succeed. An unknown handle releases it too,
// but answers FALSE.
BOOL APIENTRY WinSetCapture(HWND, HWND hwnd) {
  TreeGuard g(TreeLock());
  if (!hwnd) {
    S().capture = 0;
    return TRUE;
  }
  Window* w = Lookup(hwnd);
  if (!w || w == Desktop()) {
    S().capture = 0;
    return w ? TRUE : FALSE;
  }
  S().capture = w->hwnd;
  return TRUE;
}

HWND APIENTRY WinQueryCapture(HWND) {
  TreeGuard g(TreeLock());
  if (S().capture && !Lookup(S().capture)) S().capture = 0;
  return S().capture;
}

BOOL APIENTRY WinQueryPointerPos(HWND, PPOINTL pptl) {
  if (!pptl) return FALSE;
  pptl->x = S().x;
  pptl->y = S().y;
  return TRUE;
}

BOOL APIENTRY WinSetPointerPos(HWND, LONG x, LONG y) {
  Surface& s = ScreenSurface();
  // On a screen 640 wide, an x of 700 becomes 639.
  x = std::clamp<LONG>(x, 0, s.width - 1);
  y = std::clamp<LONG>(y, 0, s.height - 1);
  // Windows hear of it even when the pointer stays where it was.
  InputMouseMove(x, y);
  return TRUE;
}

// Answers from the queue's snapshot, or from the physical state on a thread without a queue. A key
// that is down and toggled gives 0x8001.
LONG APIENTRY WinGetKeyState(HWND, LONG vkey) {
  if (vkey <= 0 || vkey >= 64) return 0;
  Queue* q = CurrentQueue();
  const KeySnap& k = q ? q->syncKeys : S().phys;
  return (k.down[vkey] ? 0x8000 : 0) | (k.toggle[vkey] ? 1 : 0);
}

LONG APIENTRY WinGetPhysKeyState(HWND, LONG sc) {
  if (sc <= 0 || sc >= 64) return 0;
  return (S().phys.down[sc] ? 0x8000 : 0) | (S().phys.toggle[sc] ? 1 : 0);
}

BOOL APIENTRY WinFocusChange(HWND, HWND hwndSetFocus, ULONG fl) {
  InputState& s = S();
  if (s.focusDepth > 0) return FALSE;  // no focus change from inside a focus change
  // A combo box's focus is its entry field's: asked for the box, the field takes it (the box
  // could not pass it on from inside the change).
  if (hwndSetFocus) {
    char cls[8] = {};
    if (WinQueryClassName(hwndSetFocus, sizeof cls, cls) && std::strcmp(cls, "#2") == 0)
      if (HWND edit = WinWindowFromID(hwndSetFocus, CBID_EDIT)) hwndSetFocus = edit;
  }
  HWND oldFocus, newFocus = 0, oldTop = 0, newTop = 0;
  std::vector<HWND> lost, gained;  // inner frames, innermost first
  {
    TreeGuard g(TreeLock());
    Window* nw = hwndSetFocus ? Lookup(hwndSetFocus) : nullptr;
    if (nw == Desktop() || nw == ObjectWindow()) nw = nullptr;
    if (hwndSetFocus && hwndSetFocus != HWND_DESKTOP && !nw && hwndSetFocus != Desktop()->hwnd) return FALSE;
    if (nw && Disabled(nw)) return FALSE;
    if (s.focus && !Lookup(s.focus)) s.focus = 0;
    if (s.active && !Lookup(s.active)) s.active = 0;
    oldFocus = s.focus;
    newFocus = nw ? nw->hwnd : 0;
    oldTop = s.active;
    Window* t = nw ? TopLevel(nw) : nullptr;
    // A menu shown on the desktop (a pop-up, a submenu) takes the focus for its owner's frame,
    // which stays the active window.
    for (int hop = 0; t && t->cls && t->cls->name == "#4" && t->owner && hop < 8; ++hop) {
      Window* o = TopLevel(Lookup(t->owner));
      if (!o || o == t) break;
      t = o;
    }
    newTop = t ? t->hwnd : 0;
    if (oldFocus == newFocus && oldTop == newTop) return TRUE;
    std::vector<HWND> oldFrames = InnerFrames(Lookup(oldFocus)), newFrames = InnerFrames(nw);
    for (HWND f : oldFrames)
      if (!Contains(newFrames, f)) {
        lost.push_back(f);
        if (Window* fw = Lookup(f); fw && oldFocus) fw->focusSave = oldFocus;
      }
    for (HWND f : newFrames)
      if (!Contains(oldFrames, f)) gained.push_back(f);
    s.focus = newFocus;
    if (oldTop != newTop) {
      s.active = newTop;
      if (Window* ot = Lookup(oldTop); ot && oldFocus) ot->focusSave = oldFocus;
    }
  }
  s.focusDepth++;
  // The losing side first, then the gaining side.
  if (oldFocus && oldFocus != newFocus && Lookup(oldFocus)) {
    if (!(fl & FC_NOLOSEFOCUS)) {
      WinSendMsg(oldFocus, WM_FOCUSCHANGE, MPFROMHWND(newFocus), MPFROM2SHORT(FALSE, fl));
      WinSendMsg(oldFocus, WM_SETFOCUS, MPFROMHWND(newFocus), MPFROMSHORT(FALSE));
    }
    if (oldTop != newTop && !(fl & FC_NOLOSESELECTION) && Lookup(oldFocus))
      WinSendMsg(oldFocus, WM_SETSELECTION, MPFROMSHORT(FALSE), MPVOID);
  }
  if (!(fl & FC_NOLOSEACTIVE))
    for (HWND f : lost)
      if (Lookup(f)) WinSendMsg(f, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(gained.empty() ? 0 : gained[0]));
  if (oldTop != newTop) {
    if (oldTop && Lookup(oldTop) && !(fl & FC_NOLOSEACTIVE))
      WinSendMsg(oldTop, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(newTop));
    if (newTop && Lookup(newTop) && !(fl & FC_NOSETACTIVE))
      WinSendMsg(newTop, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(oldTop));
  }
  if (!(fl & FC_NOSETACTIVE))
    for (auto it = gained.rbegin(); it != gained.rend(); ++it)
      if (Lookup(*it)) WinSendMsg(*it, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(lost.empty() ? 0 : lost[0]));
  if (newFocus && newFocus != oldFocus && Lookup(newFocus) && !(fl & FC_NOSETFOCUS)) {
    WinSendMsg(newFocus, WM_FOCUSCHANGE, MPFROMHWND(oldFocus), MPFROM2SHORT(TRUE, fl));
    WinSendMsg(newFocus, WM_SETFOCUS, MPFROMHWND(oldFocus), MPFROMSHORT(TRUE));
    // The window that receives the focus with an activation shows its selection again.
    if (oldTop != newTop && !(fl & FC_NOSETSELECTION) && Lookup(newFocus))
      WinSendMsg(newFocus, WM_SETSELECTION, MPFROMSHORT(TRUE), MPVOID);
  }
  s.focusDepth--;
  return TRUE;
}

BOOL APIENTRY WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus) {
  return WinFocusChange(hwndDesktop, hwndSetFocus, 0);
}

HWND APIENTRY WinQueryFocus(HWND) {
  TreeGuard g(TreeLock());
  if (S().focus && !Lookup(S().focus)) S().focus = 0;
  return S().focus;
}

BOOL APIENTRY WinSetActiveWindow(HWND, HWND hwnd) {
  HWND top, frame, focus;
  {
    TreeGuard g(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w || w == Desktop() || w == ObjectWindow()) return FALSE;
    Window* t = TopLevel(w);
    if (!t) return FALSE;
    top = t->hwnd;
    // The frame to activate: the innermost frame holding the window, or the top-level one.
    std::vector<HWND> inner = InnerFrames(w);
    Window* f = inner.empty() ? t : Lookup(inner[0]);
    frame = f->hwnd;
    Window* cur = Lookup(S().focus);
    if (S().active == top && (f == t || (cur && IsDescendant(cur, f)))) return TRUE;
    // The frame's saved focus window comes back; otherwise the window named, and a frame named
    // itself gives the focus to its client.
    Window* saved = Lookup(f->focusSave);
    focus = (saved && IsDescendant(saved, f) && !Disabled(saved)) ? saved->hwnd : w->hwnd;
    // A dialog gives it to its first tab item.
    if (focus == frame && IsDialogFrame(frame))
      if (HWND item = FirstTabItem(frame)) focus = item;
    if (focus == frame)
      for (Window* c = f->firstChild; c; c = c->next)
        if (c->id == FID_CLIENT && !Disabled(c)) {
          focus = c->hwnd;
          break;
        }
  }
  if (frame != top) WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  WinSetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  return WinFocusChange(HWND_DESKTOP, focus, 0);
}

HWND APIENTRY WinQueryActiveWindow(HWND) {
  TreeGuard g(TreeLock());
  if (S().active && !Lookup(S().active)) S().active = 0;
  return S().active;
}

}  // extern "C"
