// The menu control (WC_MENU): items with text, key text after a tab, mnemonics, separators,
// attributes and submenus; a menu is a vertical list, a menu bar (MS_ACTIONBAR) or a frame's
// system menu (MS_TITLEBUTTON), whose drop-down it opens and tracks with the mouse and the
// keyboard. Messages go to the owner of the top menu: WM_INITMENU before a drop-down shows,
// WM_MENUSELECT on each highlight, the choice posted (WM_SYSCOMMAND for MIS_SYSCOMMAND items,
// else WM_COMMAND, source CMDSRC_MENU), then WM_MENUEND for the closing drop-down.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "internal/clock.h"
#include "wm/controls/dialog.h"
#include "wm/controls/frame_controls.h"
#include "wm/wm.h"

namespace pm {

namespace {

struct Item {
  MENUITEM mi{};
  std::string text;
};

struct Menu {
  std::vector<Item> items;
  int hilite = -1;  // highlighted item of a drop-down
  // Tracking, in the top menu:
  HWND open = 0;          // the drop-down shown
  bool buttonDown = false;
  bool dragged = false;   // the pointer went over an item with the button down
  HWND focusBack = 0;
  uint64_t openTime = 0;
};

Menu* Find(HWND hwnd) { return TableOf<Menu>().Find(hwnd); }

// The item with the id in this menu or, with subs, in its submenus: the menu window and index.
bool Locate(HWND hwnd, USHORT id, bool subs, HWND* where, int* index) {
  Menu* m = Find(hwnd);
  if (!m) return false;
  for (size_t i = 0; i < m->items.size(); ++i)
    if (m->items[i].mi.id == id) {
      *where = hwnd;
      *index = static_cast<int>(i);
      return true;
    }
  if (subs)
    for (const Item& it : m->items)
      if (it.mi.hwndSubMenu && it.mi.hwndSubMenu != hwnd && Locate(it.mi.hwndSubMenu, id, true, where, index))
        return true;
  return false;
}

Item* ItemOf(HWND hwnd, USHORT id, bool subs) {
  HWND where;
  int i;
  if (!Locate(hwnd, id, subs, &where, &i)) return nullptr;
  return &Find(where)->items[i];
}

LONG ItemHeight(const Item& it) {
  return (it.mi.afStyle & MIS_SEPARATOR) ? 8 : WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
}

std::string Before(const std::string& s) { return s.substr(0, s.find('\t')); }
std::string After(const std::string& s) {
  size_t t = s.find('\t');
  return t == std::string::npos ? std::string() : s.substr(t + 1);
}

LONG TextWidth(HPS hps, const std::string& s) {
  if (s.empty()) return 0;
  RECTL r{0, 0, 10000, 100};
  WinDrawText(hps, static_cast<LONG>(s.size()), s.c_str(), &r, 0, 0, DT_QUERYEXTENT | DT_MNEMONIC);
  return r.xRight - r.xLeft;
}

constexpr LONG kPadLeft = 18, kGap = 24, kPadRight = 10;

// The size a vertical menu needs for its items.
SIZEL ListSize(HWND hwnd) {
  std::vector<Item> items;
  {
    TreeGuard g(TreeLock());
    if (Menu* m = Find(hwnd)) items = m->items;
  }
  HPS hps = WinGetPS(hwnd);
  LONG text = 0, keys = 0, h = 4;
  for (const Item& it : items) {
    h += ItemHeight(it);
    text = std::max(text, TextWidth(hps, Before(it.text)));
    keys = std::max(keys, TextWidth(hps, After(it.text)));
  }
  WinReleasePS(hps);
  return SIZEL{kPadLeft + text + (keys ? kGap + keys : 0) + kPadRight, h};
}

// The rectangle of item i of a vertical menu of height cy and width cx, top first.
RECTL ListItemRect(const std::vector<Item>& items, int i, LONG cx, LONG cy) {
  LONG top = cy - 2;
  for (int k = 0; k < i; ++k) top -= ItemHeight(items[k]);
  return RECTL{2, top - ItemHeight(items[i]), cx - 2, top};
}

int ListItemAt(HWND hwnd, LONG x, LONG y) {
  TreeGuard g(TreeLock());
  Menu* m = Find(hwnd);
  Window* w = Lookup(hwnd);
  if (!m || !w) return -1;
  for (size_t i = 0; i < m->items.size(); ++i) {
    RECTL r = ListItemRect(m->items, static_cast<int>(i), w->cx, w->cy);
    if (x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop) return static_cast<int>(i);
  }
  return -1;
}

bool Choosable(const Item& it) {
  return !(it.mi.afStyle & MIS_SEPARATOR) && !(it.mi.afAttribute & MIA_DISABLED);
}

void PaintList(HWND hwnd, HPS hps) {
  std::vector<Item> items;
  int hilite;
  {
    TreeGuard g(TreeLock());
    Menu* m = Find(hwnd);
    if (!m) return;
    items = m->items;
    hilite = m->hilite;
  }
  RECTL all;
  WinQueryWindowRect(hwnd, &all);
  WinFillRect(hps, &all, SYSCLR_MENU);
  Edge3D(hps, all, true);
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    RECTL r = ListItemRect(items, static_cast<int>(i), all.xRight, all.yTop);
    if (it.mi.afStyle & MIS_SEPARATOR) {
      LONG y = (r.yBottom + r.yTop) / 2;
      FillSys(hps, r.xLeft + 2, y, r.xRight - 2, y + 1, SYSCLR_BUTTONDARK);
      FillSys(hps, r.xLeft + 2, y - 1, r.xRight - 2, y, SYSCLR_BUTTONLIGHT);
      continue;
    }
    bool hi = static_cast<int>(i) == hilite;
    if (hi) WinFillRect(hps, &r, SYSCLR_MENUHILITEBGND);
    LONG fore = (it.mi.afAttribute & MIA_DISABLED) ? SYSCLR_MENUDISABLEDTEXT : hi ? SYSCLR_MENUHILITE : SYSCLR_MENUTEXT;
    if (it.mi.afAttribute & MIA_CHECKED) {
      LONG cy = (r.yBottom + r.yTop) / 2;
      FillSys(hps, r.xLeft + 5, cy - 3, r.xLeft + 11, cy + 3, fore);
    }
    std::string left = Before(it.text), right = After(it.text);
    RECTL tr{r.xLeft + kPadLeft - 2, r.yBottom, r.xRight - kPadRight + 2, r.yTop};
    WinDrawText(hps, static_cast<LONG>(left.size()), left.c_str(), &tr, fore, 0, DT_LEFT | DT_VCENTER | DT_MNEMONIC);
    if (!right.empty())
      WinDrawText(hps, static_cast<LONG>(right.size()), right.c_str(), &tr, fore, 0, DT_RIGHT | DT_VCENTER);
  }
}

void PaintBar(HWND hwnd, HPS hps) {
  std::vector<Item> items;
  {
    TreeGuard g(TreeLock());
    if (Menu* m = Find(hwnd)) items = m->items;
  }
  RECTL all;
  WinQueryWindowRect(hwnd, &all);
  WinFillRect(hps, &all, SYSCLR_MENU);
  LONG x = 6;
  for (const Item& it : items) {
    if (it.mi.afStyle & MIS_SEPARATOR) continue;
    std::string t = Before(it.text);
    LONG w = TextWidth(hps, t);
    RECTL tr{x, all.yBottom, x + w + 1, all.yTop};
    WinDrawText(hps, static_cast<LONG>(t.size()), t.c_str(), &tr,
                (it.mi.afAttribute & MIA_DISABLED) ? SYSCLR_MENUDISABLEDTEXT : SYSCLR_MENUTEXT, 0,
                DT_LEFT | DT_VCENTER | DT_MNEMONIC);
    x += w + 12;
  }
}

void PaintTitleButton(HWND hwnd, HPS hps) {
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  HWND frame = WinQueryWindow(hwnd, QW_PARENT);
  bool open;
  {
    TreeGuard g(TreeLock());
    Menu* m = Find(hwnd);
    open = m && m->open;
  }
  WinFillRect(hps, &r, FrameHilited(frame) ? SYSCLR_ACTIVETITLE : SYSCLR_INACTIVETITLE);
  RECTL face{r.xLeft + 1, r.yBottom + 1, r.xRight - 1, r.yTop - 1};
  WinFillRect(hps, &face, SYSCLR_BUTTONMIDDLE);
  Edge3D(hps, face, !open);
  LONG n = std::min(r.xRight, r.yTop) - 6;
  DrawIconScaled(hps, FrameIcon(frame), (r.xRight - n) / 2, (r.yTop - n) / 2, n);
}

HWND OwnerOf(HWND hwnd) { return WinQueryWindow(hwnd, QW_OWNER); }

USHORT ItemIdAt(HWND sub, int i, bool* sys) {
  TreeGuard g(TreeLock());
  Menu* m = Find(sub);
  if (!m || i < 0 || i >= static_cast<int>(m->items.size())) return 0;
  *sys = (m->items[i].mi.afStyle & MIS_SYSCOMMAND) != 0;
  return m->items[i].mi.id;
}

void SetHilite(HWND top, HWND sub, int i) {
  {
    TreeGuard g(TreeLock());
    Menu* m = Find(sub);
    if (!m || m->hilite == i) return;
    m->hilite = i;
  }
  WinInvalidateRect(sub, nullptr, FALSE);
  bool sys;
  USHORT id = i >= 0 ? ItemIdAt(sub, i, &sys) : 0xFFFF;
  WinSendMsg(OwnerOf(top), WM_MENUSELECT, MPFROM2SHORT(id, FALSE), MPFROMHWND(sub));
}

// Opens the drop-down of the top menu's first submenu item below the top menu.
void OpenDropDown(HWND top) {
  HWND sub = 0;
  {
    TreeGuard g(TreeLock());
    Menu* m = Find(top);
    if (!m || m->open) return;
    for (const Item& it : m->items)
      if ((it.mi.afStyle & MIS_SUBMENU) && it.mi.hwndSubMenu) {
        sub = it.mi.hwndSubMenu;
        break;
      }
  }
  if (!sub) return;
  HWND owner = OwnerOf(top);
  if (WinQueryWindowUShort(top, QWS_ID) == FID_SYSMENU) RefreshSystemMenu(owner, top);
  WinSendMsg(owner, WM_INITMENU, MPFROMSHORT(WinQueryWindowUShort(sub, QWS_ID)), MPFROMHWND(sub));
  SIZEL size = ListSize(sub);
  POINTL p{0, 0};
  WinMapWindowPoints(top, HWND_DESKTOP, &p, 1);
  LONG sw = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  LONG x = std::clamp<LONG>(p.x, 0, std::max<LONG>(0, sw - size.cx));
  LONG y = p.y - size.cy;
  if (y < 0) y = std::max<LONG>(0, p.y + WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR));
  {
    TreeGuard g(TreeLock());
    Menu* m = Find(top);
    Menu* s = Find(sub);
    if (!m || !s) return;
    m->open = sub;
    m->buttonDown = false;
    m->dragged = false;
    m->openTime = NowMs();
    m->focusBack = FocusWindow();
    s->hilite = -1;
  }
  WinSetWindowPos(sub, HWND_TOP, x, y, size.cx, size.cy, SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
  WinSetCapture(HWND_DESKTOP, top);
  WinSetFocus(HWND_DESKTOP, top);
  WinInvalidateRect(top, nullptr, FALSE);
}

// Closes the drop-down; with a chosen item its command is posted first, then WM_MENUEND.
void CloseDropDown(HWND top, int chosen) {
  HWND sub, focusBack;
  {
    TreeGuard g(TreeLock());
    Menu* m = Find(top);
    if (!m || !m->open) return;
    sub = m->open;
    focusBack = m->focusBack;
    m->open = 0;
    m->buttonDown = false;
  }
  HWND owner = OwnerOf(top);
  if (chosen >= 0) {
    bool sys = false;
    USHORT id = ItemIdAt(sub, chosen, &sys);
    if (WinSendMsg(owner, WM_MENUSELECT, MPFROM2SHORT(id, TRUE), MPFROMHWND(sub)))
      WinPostMsg(owner, sys ? WM_SYSCOMMAND : WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, TRUE));
  }
  WinShowWindow(sub, FALSE);
  {
    TreeGuard g(TreeLock());
    if (Menu* s = Find(sub)) s->hilite = -1;
  }
  if (WinQueryCapture(HWND_DESKTOP) == top) WinSetCapture(HWND_DESKTOP, 0);
  // The focus goes back where it was, else to the owner's client.
  if (!focusBack || !WinIsWindow(0, focusBack)) focusBack = WinWindowFromID(owner, FID_CLIENT);
  if (WinQueryFocus(HWND_DESKTOP) == top && focusBack) WinSetFocus(HWND_DESKTOP, focusBack);
  WinInvalidateRect(top, nullptr, FALSE);
  WinSendMsg(owner, WM_MENUEND, MPFROMSHORT(WinQueryWindowUShort(sub, QWS_ID)), MPFROMHWND(sub));
}

void Choose(HWND top, HWND sub, int i) {
  bool ok;
  {
    TreeGuard g(TreeLock());
    Menu* s = Find(sub);
    ok = s && i >= 0 && i < static_cast<int>(s->items.size()) && Choosable(s->items[i]);
  }
  if (ok) CloseDropDown(top, i);
}

// The drop-down item under a point of the top menu's mouse message; -1 when none, -2 when the
// point is on the top menu itself.
int Hit(HWND top, HWND sub, MPARAM mp1) {
  POINTL p{MouseX(mp1), MouseY(mp1)};
  RECTL r;
  WinQueryWindowRect(top, &r);
  if (p.x >= 0 && p.y >= 0 && p.x < r.xRight && p.y < r.yTop) return -2;
  WinMapWindowPoints(top, sub, &p, 1);
  return ListItemAt(sub, p.x, p.y);
}

// Up and Down step over separators; a mnemonic chooses its item.
int Step(HWND sub, int from, int dir) {
  TreeGuard g(TreeLock());
  Menu* s = Find(sub);
  if (!s || s->items.empty()) return -1;
  int n = static_cast<int>(s->items.size());
  int i = from;
  for (int k = 0; k < n; ++k) {
    i = (i < 0) ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n;
    if (!(s->items[i].mi.afStyle & MIS_SEPARATOR)) return i;
  }
  return -1;
}

int Mnemonic(HWND sub, char ch) {
  char want[2] = {ch, 0};
  COUNTRYCODE cc{0, 0};
  DosMapCase(1, &cc, want);
  TreeGuard g(TreeLock());
  Menu* s = Find(sub);
  if (!s) return -1;
  for (size_t i = 0; i < s->items.size(); ++i) {
    const std::string& t = s->items[i].text;
    size_t k = t.find('~');
    if (k == std::string::npos || k + 1 >= t.size()) continue;
    char c[2] = {t[k + 1], 0};
    DosMapCase(1, &cc, c);
    if (c[0] == want[0]) return static_cast<int>(i);
  }
  return -1;
}

MRESULT Track(HWND top, ULONG msg, MPARAM mp1, MPARAM mp2, bool* handled) {
  *handled = true;
  Menu m;
  {
    TreeGuard g(TreeLock());
    Menu* p = Find(top);
    if (!p) return nullptr;
    m = *p;
  }
  if (!m.open) {
    if (msg == WM_BUTTON1DOWN) {
      OpenDropDown(top);
      TreeGuard g(TreeLock());
      if (Menu* p = Find(top)) p->buttonDown = true;
      return MRFROMSHORT(TRUE);
    }
    if (msg == WM_BUTTON1DBLCLK && WinQueryWindowUShort(top, QWS_ID) == FID_SYSMENU) {
      WinPostMsg(OwnerOf(top), WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, TRUE));
      return MRFROMSHORT(TRUE);
    }
    *handled = false;
    return nullptr;
  }
  HWND sub = m.open;
  switch (msg) {
    case WM_MOUSEMOVE: {
      int i = Hit(top, sub, mp1);
      if (i >= 0) {
        if (m.buttonDown) {
          TreeGuard g(TreeLock());
          if (Menu* p = Find(top)) p->dragged = true;
        }
        SetHilite(top, sub, i);
      }
      return MRFROMSHORT(TRUE);
    }
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: {
      int i = Hit(top, sub, mp1);
      if (i >= 0) {
        TreeGuard g(TreeLock());
        if (Menu* p = Find(top)) p->buttonDown = true;
        return MRFROMSHORT(TRUE);
      }
      bool dbl = i == -2 && WinQueryWindowUShort(top, QWS_ID) == FID_SYSMENU &&
                 NowMs() - m.openTime <= static_cast<uint64_t>(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME));
      CloseDropDown(top, -1);
      if (dbl) WinPostMsg(OwnerOf(top), WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, TRUE));
      return MRFROMSHORT(TRUE);
    }
    case WM_BUTTON1UP: {
      if (!m.buttonDown) return MRFROMSHORT(TRUE);
      {
        TreeGuard g(TreeLock());
        if (Menu* p = Find(top)) p->buttonDown = false;
      }
      int i = Hit(top, sub, mp1);
      if (i >= 0)
        Choose(top, sub, i);
      else if (i == -1 && m.dragged)
        CloseDropDown(top, -1);
      return MRFROMSHORT(TRUE);
    }
    case WM_CHAR: {
      USHORT fl = SHORT1FROMMP(mp1);
      if (fl & KC_KEYUP) return MRFROMSHORT(TRUE);
      int hilite;
      {
        TreeGuard g(TreeLock());
        Menu* s = Find(sub);
        hilite = s ? s->hilite : -1;
      }
      if (fl & KC_VIRTUALKEY) {
        switch (SHORT2FROMMP(mp2)) {
          case VK_DOWN: SetHilite(top, sub, Step(sub, hilite, 1)); return MRFROMSHORT(TRUE);
          case VK_UP: SetHilite(top, sub, Step(sub, hilite, -1)); return MRFROMSHORT(TRUE);
          case VK_ENTER:
          case VK_NEWLINE: Choose(top, sub, hilite); return MRFROMSHORT(TRUE);
          case VK_ESC: CloseDropDown(top, -1); return MRFROMSHORT(TRUE);
          default: break;
        }
      }
      if ((fl & KC_CHAR) && SHORT1FROMMP(mp2)) {
        int i = Mnemonic(sub, static_cast<char>(SHORT1FROMMP(mp2)));
        if (i >= 0) {
          SetHilite(top, sub, i);
          Choose(top, sub, i);
        }
      }
      return MRFROMSHORT(TRUE);
    }
    case WM_SETFOCUS:
      // The focus taken elsewhere while the drop-down is open closes it.
      if (!SHORT1FROMMP(mp2)) {
        {
          TreeGuard g(TreeLock());
          if (Menu* p = Find(top)) p->focusBack = 0;
        }
        CloseDropDown(top, -1);
      }
      *handled = false;
      return nullptr;
    default:
      *handled = false;
      return nullptr;
  }
}

MRESULT SetAttr(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  TreeGuard g(TreeLock());
  Item* it = ItemOf(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
  if (!it) return MRFROMSHORT(FALSE);
  USHORT mask = SHORT1FROMMP(mp2), value = SHORT2FROMMP(mp2);
  it->mi.afAttribute = static_cast<USHORT>((it->mi.afAttribute & ~mask) | (value & mask));
  return MRFROMSHORT(TRUE);
}

MRESULT InsertItem(HWND hwnd, const MENUITEM* mi, PCSZ text) {
  if (!mi) return MRFROMSHORT(MIT_ERROR);
  SHORT pos;
  {
    TreeGuard g(TreeLock());
    Menu* m = Find(hwnd);
    if (!m) return MRFROMSHORT(MIT_ERROR);
    Item it;
    it.mi = *mi;
    if ((mi->afStyle & (MIS_SEPARATOR | MIS_BITMAP)) == 0 && text) it.text = text;
    size_t at = (mi->iPosition < 0 || static_cast<size_t>(mi->iPosition) > m->items.size())
                    ? m->items.size()
                    : static_cast<size_t>(mi->iPosition);
    it.mi.iPosition = static_cast<SHORT>(at);
    m->items.insert(m->items.begin() + static_cast<long>(at), it);
    pos = static_cast<SHORT>(at);
  }
  // A submenu reports to the menu it opens from.
  if ((mi->afStyle & MIS_SUBMENU) && mi->hwndSubMenu) WinSetOwner(mi->hwndSubMenu, hwnd);
  WinInvalidateRect(hwnd, nullptr, FALSE);
  return MRFROMSHORT(pos);
}

MRESULT RemoveItem(HWND hwnd, MPARAM mp1, bool destroy) {
  HWND sub = 0;
  {
    TreeGuard g(TreeLock());
    HWND where;
    int i;
    if (!Locate(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, &where, &i)) return MRFROMSHORT(-1);
    Menu* m = Find(where);
    sub = m->items[i].mi.hwndSubMenu;
    m->items.erase(m->items.begin() + i);
  }
  if (destroy && sub) WinDestroyWindow(sub);
  WinInvalidateRect(hwnd, nullptr, FALSE);
  TreeGuard g(TreeLock());
  Menu* m = Find(hwnd);
  return MRFROMSHORT(m ? static_cast<SHORT>(m->items.size()) : 0);
}

MRESULT EXPENTRY MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: {
      TreeGuard g(TreeLock());
      TableOf<Menu>()[hwnd];
      return nullptr;
    }
    case WM_DESTROY: {
      std::vector<HWND> subs;
      {
        TreeGuard g(TreeLock());
        if (Menu* m = Find(hwnd))
          for (const Item& it : m->items)
            if (it.mi.hwndSubMenu && it.mi.hwndSubMenu != hwnd) subs.push_back(it.mi.hwndSubMenu);
        TableOf<Menu>().Erase(hwnd);
      }
      for (HWND s : subs) WinDestroyWindow(s);
      return nullptr;
    }
    case MM_INSERTITEM:
      return InsertItem(hwnd, static_cast<const MENUITEM*>(PVOIDFROMMP(mp1)), static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case MM_DELETEITEM: return RemoveItem(hwnd, mp1, true);
    case MM_REMOVEITEM: return RemoveItem(hwnd, mp1, false);
    case MM_QUERYITEM: {
      auto* out = static_cast<PMENUITEM>(PVOIDFROMMP(mp2));
      TreeGuard g(TreeLock());
      Item* it = ItemOf(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
      if (!it || !out) return MRFROMSHORT(FALSE);
      *out = it->mi;
      return MRFROMSHORT(TRUE);
    }
    case MM_SETITEM: {
      auto* in = static_cast<const MENUITEM*>(PVOIDFROMMP(mp2));
      if (!in) return MRFROMSHORT(FALSE);
      TreeGuard g(TreeLock());
      Item* it = ItemOf(hwnd, in->id, SHORT2FROMMP(mp1) != 0);
      if (!it) return MRFROMSHORT(FALSE);
      SHORT pos = it->mi.iPosition;
      it->mi = *in;
      it->mi.iPosition = pos;
      return MRFROMSHORT(TRUE);
    }
    case MM_QUERYITEMCOUNT: {
      TreeGuard g(TreeLock());
      Menu* m = Find(hwnd);
      return MRFROMSHORT(m ? static_cast<SHORT>(m->items.size()) : 0);
    }
    case MM_QUERYITEMTEXTLENGTH: {
      TreeGuard g(TreeLock());
      Item* it = ItemOf(hwnd, SHORT1FROMMP(mp1), true);
      return MRFROMSHORT(it ? static_cast<SHORT>(it->text.size()) : 0);
    }
    case MM_QUERYITEMTEXT: {
      char* buf = static_cast<char*>(PVOIDFROMMP(mp2));
      SHORT max = static_cast<SHORT>(SHORT2FROMMP(mp1));
      TreeGuard g(TreeLock());
      Item* it = ItemOf(hwnd, SHORT1FROMMP(mp1), true);
      if (!it || !buf || max <= 0) return MRFROMSHORT(0);
      size_t n = std::min<size_t>(it->text.size(), static_cast<size_t>(max - 1));
      it->text.copy(buf, n);
      buf[n] = 0;
      return MRFROMSHORT(static_cast<SHORT>(n));
    }
    case MM_SETITEMTEXT: {
      PCSZ text = static_cast<PCSZ>(PVOIDFROMMP(mp2));
      HWND where = 0;
      {
        TreeGuard g(TreeLock());
        int i;
        if (!Locate(hwnd, SHORT1FROMMP(mp1), true, &where, &i)) return MRFROMSHORT(FALSE);
        Find(where)->items[i].text = text ? text : "";
      }
      WinInvalidateRect(where, nullptr, FALSE);
      return MRFROMSHORT(TRUE);
    }
    case MM_ITEMPOSITIONFROMID: {
      TreeGuard g(TreeLock());
      HWND where;
      int i;
      if (!Locate(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, &where, &i)) return MRFROMSHORT(MIT_NONE);
      return MRFROMSHORT(static_cast<SHORT>(i));
    }
    case MM_ITEMIDFROMPOSITION: {
      TreeGuard g(TreeLock());
      Menu* m = Find(hwnd);
      SHORT pos = static_cast<SHORT>(SHORT1FROMMP(mp1));
      if (!m || pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return MRFROMSHORT(MIT_ERROR);
      return MRFROMSHORT(m->items[pos].mi.id);
    }
    case MM_QUERYITEMATTR: {
      TreeGuard g(TreeLock());
      Item* it = ItemOf(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
      return MRFROMSHORT(it ? (it->mi.afAttribute & SHORT1FROMMP(mp2)) : 0);
    }
    case MM_SETITEMATTR: {
      MRESULT r = SetAttr(hwnd, mp1, mp2);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return r;
    }
    case MM_QUERYITEMRECT: {
      auto* out = static_cast<PRECTL>(PVOIDFROMMP(mp2));
      TreeGuard g(TreeLock());
      Menu* m = Find(hwnd);
      Window* w = Lookup(hwnd);
      HWND where;
      int i;
      if (!out || !m || !w || !Locate(hwnd, SHORT1FROMMP(mp1), false, &where, &i)) return MRFROMSHORT(FALSE);
      *out = (w->style & (MS_ACTIONBAR | MS_TITLEBUTTON)) ? RECTL{0, 0, w->cx, w->cy}
                                                          : ListItemRect(m->items, i, w->cx, w->cy);
      return MRFROMSHORT(TRUE);
    }
    case WM_PAINT: {
      RECTL upd;
      HPS hps = WinBeginPaint(hwnd, 0, &upd);
      ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
      if (style & MS_TITLEBUTTON) PaintTitleButton(hwnd, hps);
      else if (style & MS_ACTIONBAR) PaintBar(hwnd, hps);
      else PaintList(hwnd, hps);
      WinEndPaint(hps);
      return nullptr;
    }
    case WM_SYSCOLORCHANGE:
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return nullptr;
    default: {
      bool input = (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_CHAR || msg == WM_SETFOCUS;
      if (input && (WinQueryWindowULong(hwnd, QWL_STYLE) & MS_TITLEBUTTON)) {
        bool handled;
        MRESULT r = Track(hwnd, msg, mp1, mp2, &handled);
        if (handled) return r;
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
  }
}

bool German() { return GermanTexts(); }

}  // namespace

// The platform's own texts: German for countries 49 and 41, English otherwise (code page 850).
bool GermanTexts() {
  COUNTRYCODE cc{0, 0};
  COUNTRYINFO ci{};
  ULONG got = 0;
  if (DosQueryCtryInfo(sizeof ci, &cc, &ci, &got) != 0) return false;
  return ci.country == 49 || ci.country == 41;
}

HWND CreateSystemMenu(HWND frame) {
  HWND top = WinCreateWindow(frame, WC_MENU, "", MS_TITLEBUTTON | WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP,
                             FID_SYSMENU, nullptr, nullptr);
  if (!top) return 0;
  HWND sub = WinCreateWindow(HWND_DESKTOP, WC_MENU, "", WS_CLIPSIBLINGS | WS_SAVEBITS, 0, 0, 0, 0, top, HWND_TOP,
                             SC_SYSMENU, nullptr, nullptr);
  if (!sub) {
    WinDestroyWindow(top);
    return 0;
  }
  bool de = German();
  struct {
    USHORT id;
    const char* en;
    const char* de;
  } items[] = {
      {SC_RESTORE, "~Restore\tAlt+F5", "~Wiederherstellen\tAlt+F5"},
      {SC_MOVE, "~Move\tAlt+F7", "~Versetzen\tAlt+F7"},
      {SC_SIZE, "~Size\tAlt+F8", "~Gr\x94\xE1" "e \x84ndern\tAlt+F8"},
      {SC_MINIMIZE, "Mi~nimize\tAlt+F9", "~Minimieren\tAlt+F9"},
      {SC_MAXIMIZE, "Ma~ximize\tAlt+F10", "Ma~ximieren\tAlt+F10"},
      {SC_HIDE, "~Hide\tAlt+F11", "~Ausblenden\tAlt+F11"},
      {0, nullptr, nullptr},
      {SC_CLOSE, "~Close\tAlt+F4", "~Schlie\xE1" "en\tAlt+F4"},
  };
  for (auto& it : items) {
    MENUITEM mi{MIT_END, static_cast<USHORT>(it.en ? MIS_TEXT | MIS_SYSCOMMAND : MIS_SEPARATOR), 0, it.id, 0, 0};
    WinSendMsg(sub, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(it.en ? (de ? it.de : it.en) : nullptr));
  }
  MENUITEM mi{MIT_END, MIS_BITMAP | MIS_SUBMENU | MIS_SYSCOMMAND, 0, SC_SYSMENU, sub, 0};
  WinSendMsg(top, MM_INSERTITEM, MPFROMP(&mi), MPVOID);
  return top;
}

void RegisterMenuClass() { WinRegisterClass(0, "#4", MenuProc, CS_CLIPSIBLINGS | CS_SAVEBITS, 0); }

}  // namespace pm
