// The menu control (WC_MENU): items with text (a '~' mnemonic, key text after a tab), bitmaps,
// separators, column breaks, check marks, disabled items and submenus. A menu is a vertical
// list (a pop-up or a submenu), a menu bar (MS_ACTIONBAR, items side by side in rows) or a
// frame's system menu (MS_TITLEBUTTON). One menu tracks at a time: its top (the bar, the title
// button or a pop-up shown by WinPopupMenu) holds the mouse and the focus, and the submenus
// open under it form a chain of levels. Every message goes to the owner of the top menu:
// WM_INITMENU before a submenu or pop-up shows, WM_MENUSELECT on each highlight (0xFFFF when
// the bar loses it), the choice posted (WM_SYSCOMMAND for MIS_SYSCOMMAND items, else
// WM_COMMAND, source CMDSRC_MENU), then WM_MENUEND for every closing list, innermost first.
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "internal/clock.h"
#include "wm/controls/dialog.h"
#include "wm/controls/frame_controls.h"
#include "wm/wm.h"

namespace pm {

namespace {

// One entry of a menu. InsertItem leaves text empty for separators and bitmap items; otherwise
// text keeps the raw string, with the '~' and the tab still in it, and Before and After cut it up
// when it is measured or drawn.
struct Item {
  // The caller's structure, copied. Its iPosition is the index at insertion and is not renumbered
  // when other items come or go, so MM_QUERYITEM overwrites it with the current index.
  MENUITEM mi{};
  std::string text;
};

struct Menu {
  std::vector<Item> items;
  // Index into items, -1 for none. InsertItem and RemoveItem shift it so that it stays on the same
  // item.
  int hilite = -1;
  // Only a hint: Locate checks it against the item count and the id before using it, so erasing
  // items does not have to reset it.
  int found = -1;  // the index Locate found last: asked again, it costs no search
};

// The menu that tracks now and the submenus open under it.
struct Tracking {
  // 0 while no menu tracks.
  HWND top = 0;
  std::vector<HWND> levels;  // levels[0] is top; each next one hangs under the previous one's highlight
  bool keyboard = false;     // entered from the keyboard (Esc at the bar level keeps the bar)
  int button = 0;            // the choosing button held down now, 0 for none
  // With the value 5 buttons 1 and 3 may choose and button 2 may not.
  ULONG buttons = 1;         // bit k: button k + 1 may choose
  // Cleared on each accepted press. Releasing the button outside the chain ends the tracking only
  // when this is set.
  bool dragged = false;      // the pointer went over an item with the button down
  // Set while EndTracking sends its messages, so that a nested call from one of their handlers
  // returns at once.
  bool ending = false;
  // The window that gets the focus back at the end; 0 means the owner's client or, without one,
  // the owner.
  HWND focusBack = 0;
  // NowMs() when this top began to track; TrackInput compares it with SV_DBLCLKTIME to spot a
  // double click on the system menu.
  uint64_t openTime = 0;
};

// The one tracking state. It is created on first use and never deleted, so it does not depend on
// the order of static construction or destruction. Read or write it only with TreeLock held; use
// Snap for a copy.
Tracking& Trk() {
  static auto* t = new Tracking;
  return *t;
}

// A copy of the state taken under the lock, to work with while messages are sent. Each message
// sent can change the real state, so code that relies on it afterwards takes a new copy, as
// OpenSub does after WM_INITMENU.
Tracking Snap() {
  TreeGuard g(TreeLock());
  return Trk();
}

// Null for a window with no entry in the menu table. Code that looks inside the Menu holds
// TreeLock for as long as it uses the pointer.
Menu* Find(HWND hwnd) { return TableOf<Menu>().Find(hwnd); }

// The item with the id in this menu or, with subs, in its submenus: the menu window and index.
bool Locate(HWND hwnd, USHORT id, bool subs, HWND* where, int* index, int depth = 0) {
  Menu* m = Find(hwnd);
  // The depth limit stops the recursion when submenus hang under each other in a circle.
  if (!m || depth > 32) return false;
  // The hint is tried first and counts only if the index still exists and still carries this id.
  if (m->found >= 0 && m->found < static_cast<int>(m->items.size()) && m->items[m->found].mi.id == id) {
    *where = hwnd;
    *index = m->found;
    return true;
  }
  // From the end: the items appended last are the ones asked for most.
  for (size_t i = m->items.size(); i-- > 0;)
    if (m->items[i].mi.id == id) {
      *where = hwnd;
      *index = m->found = static_cast<int>(i);
      // Scanning from the end means that of two items with the same id the later one is found, and
      // the hint then sticks to it.
      return true;
    }
  // This menu's own items come before those of its submenus, so an id used on both levels resolves
  // to the outer one.
  if (subs)
    for (const Item& it : m->items)
      if (it.mi.hwndSubMenu && it.mi.hwndSubMenu != hwnd &&
          Locate(it.mi.hwndSubMenu, id, true, where, index, depth + 1))
        return true;
  // On failure where and index are left untouched; callers must not read them.
  return false;
}

// The result points into the items vector: it is valid only under TreeLock and until an item is
// inserted or erased.
Item* ItemOf(HWND hwnd, USHORT id, bool subs) {
  HWND where;
  int i;
  if (!Locate(hwnd, id, subs, &where, &i)) return nullptr;
  return &Find(where)->items[i];
}

// Copies the items, and the highlight from the same locked moment, so that layout, painting and
// message sending can run without the lock. A menu that is gone gives an empty list and -1, so
// callers check their index against the copy.
std::vector<Item> ItemsOf(HWND hwnd, int* hilite = nullptr) {
  TreeGuard g(TreeLock());
  Menu* m = Find(hwnd);
  if (hilite) *hilite = m ? m->hilite : -1;
  return m ? m->items : std::vector<Item>();
}

// True for bars and title buttons alike: both stay visible when tracking ends, and their submenus
// drop down below them instead of opening at the side.
bool Horizontal(HWND hwnd) { return (WinQueryWindowULong(hwnd, QWL_STYLE) & (MS_ACTIONBAR | MS_TITLEBUTTON)) != 0; }
bool TitleButton(HWND hwnd) { return (WinQueryWindowULong(hwnd, QWL_STYLE) & MS_TITLEBUTTON) != 0; }

// "~Close\tAlt+F4" splits into "~Close" here and "Alt+F4" in After. Without a tab, find returns
// npos and the whole string is the left part.
std::string Before(const std::string& s) { return s.substr(0, s.find('\t')); }
std::string After(const std::string& s) {
  size_t t = s.find('\t');
  return t == std::string::npos ? std::string() : s.substr(t + 1);
}

// DT_QUERYEXTENT measures without drawing, and DT_MNEMONIC keeps the '~' out of the width. The
// rectangle is 10000 wide so that it does not limit the result. Empty text gives 0, which
// ListLayout takes to mean that there is no key text.
LONG TextWidth(HPS hps, const std::string& s) {
  if (s.empty()) return 0;
  RECTL r{0, 0, 10000, 100};
  WinDrawText(hps, static_cast<LONG>(s.size()), s.c_str(), &r, 0, 0, DT_QUERYEXTENT | DT_MNEMONIC);
  return r.xRight - r.xLeft;
}

// A zero handle or a failed query counts as a bitmap of size 0, so such an item is laid out with
// its padding alone.
SIZEL BitmapSize(ULONG hbm) {
  BITMAPINFOHEADER2 h{};
  h.cbFix = sizeof h;
  if (!hbm || !GpiQueryBitmapInfoHeader(hbm, &h)) return SIZEL{0, 0};
  return SIZEL{static_cast<LONG>(h.cx), static_cast<LONG>(h.cy)};
}

// The separator style wins: an item with both MIS_BITMAP and MIS_SEPARATOR is treated as a
// separator.
bool IsBitmap(const Item& it) { return (it.mi.afStyle & (MIS_BITMAP | MIS_SEPARATOR)) == MIS_BITMAP; }
bool IsSeparator(const Item& it) { return (it.mi.afStyle & MIS_SEPARATOR) != 0; }
// The style alone is not enough: an item with MIS_SUBMENU but no submenu window is chosen like an
// ordinary one.
bool HasSub(const Item& it) { return (it.mi.afStyle & MIS_SUBMENU) && it.mi.hwndSubMenu; }
// Whether an item can be chosen, not whether it can be highlighted: Step skips only separators, so
// the highlight may rest on a disabled item.
bool Choosable(const Item& it) { return !IsSeparator(it) && !(it.mi.afAttribute & MIA_DISABLED); }

// Room left of a list item for the check mark, between text and key text, right of it (and the
// submenu arrow), between columns; a bar item's room on each side of its text.
constexpr LONG kPadLeft = 18, kGap = 24, kPadRight = 10, kArrow = 10, kColGap = 4, kBarPad = 7;

// Positions computed afresh by each caller that needs them, for painting, hit testing and sizing;
// nothing caches them. The y axis points up, so the first row has the largest yTop.
struct Layout {
  std::vector<RECTL> rects;   // per item, in window coordinates
  std::vector<LONG> columnX;  // x of each column break line
  SIZEL size{0, 0};
};

// The item height of a pop-up: the bar's row less the one pel PM counts its rectangles with.
LONG ListItemHeight() { return WinQuerySysValue(HWND_DESKTOP, SV_CYMENU) - 1; }

// With an item height of 19 a separator takes 19 / 3 + 1 = 7 pels. A bitmap 16 pels high takes 18,
// one free pel above and one below it, which is why PaintList draws it at yBottom + 1.
LONG ListHeightOf(const Item& it) {
  LONG ih = ListItemHeight();
  if (IsSeparator(it)) return ih / 3 + 1;
  if (IsBitmap(it)) return BitmapSize(it.mi.hItem).cy + 2;
  return ih;
}

// A vertical list: columns from each MIS_BREAKSEPARATOR on, one pel of frame on top, the
// items below each other (the bottom frame line is drawn over the last one's lowest row).
Layout ListLayout(HWND hwnd, const std::vector<Item>& items) {
  Layout l;
  l.rects.resize(items.size());
  HPS hps = WinGetPS(hwnd);
  struct Col {
    size_t first, last;
    LONG width, height;
  };
  // First pass: split the items into columns and find each one's width and height. Positions have
  // to wait, because every column hangs from the top of the tallest one.
  std::vector<Col> cols;
  for (size_t i = 0; i < items.size(); ++i) {
    // The first item opens a column in any case, so a break style on it does not leave an empty
    // column in front.
    if (cols.empty() || (i > 0 && (items[i].mi.afStyle & MIS_BREAKSEPARATOR)))
      cols.push_back(Col{i, i, 0, 0});
    Col& c = cols.back();
    c.last = i;
    const Item& it = items[i];
    LONG w = 0;
    if (IsBitmap(it)) w = kPadLeft + BitmapSize(it.mi.hItem).cx + kPadRight;
    else if (!IsSeparator(it)) {
      LONG keys = TextWidth(hps, After(it.text));
      // A text 40 wide with key text 30 wide needs 18 + 40 + 24 + 30 + 10 = 122 pels; without key
      // text the gap goes too, leaving 68.
      w = kPadLeft + TextWidth(hps, Before(it.text)) + (keys ? kGap + keys : 0) + kPadRight;
    }
    if (HasSub(it)) w += kArrow;
    c.width = std::max(c.width, w);
    c.height += ListHeightOf(it);
  }
  WinReleasePS(hps);
  LONG cy = 0;
  for (Col& c : cols) {
    // A column of separators alone would have no width; it gets at least the two paddings, 28
    // pels.
    c.width = std::max<LONG>(c.width, kPadLeft + kPadRight);
    cy = std::max(cy, c.height);
  }
  // One pel for the top frame line. Two items of 19 give cy = 39: the first then lies at 19 to 38
  // and the second at 0 to 19.
  cy += 1;
  LONG x = 1;
  for (size_t k = 0; k < cols.size(); ++k) {
    if (k) {
      // The line is two pels wide (PaintList draws x and x + 1), so in the 4 pel gap it starts one
      // pel in and is centred.
      l.columnX.push_back(x + kColGap / 2 - 1);
      x += kColGap;
    }
    // Each column starts at the same top and fills downwards, so a shorter one leaves its free
    // room at the bottom.
    LONG top = cy - 1;
    for (size_t i = cols[k].first; i <= cols[k].last; ++i) {
      LONG h = ListHeightOf(items[i]);
      l.rects[i] = RECTL{x, top - h, x + cols[k].width, top};
      top -= h;
    }
    x += cols[k].width;
  }
  // x began at 1 for the left frame line and gets one more pel for the right one: a single column
  // 60 wide makes a list 62 wide. An empty menu still gets 2 by 2.
  l.size = SIZEL{x + 1, std::max<LONG>(cy, 2)};
  return l;
}

// A bar: items side by side, a new row of SV_CYMENU where the next would pass the width.
Layout BarLayout(HWND hwnd, const std::vector<Item>& items, LONG cx) {
  Layout l;
  l.rects.resize(items.size());
  LONG rowH = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
  HPS hps = WinGetPS(hwnd);
  // Only x and width are known in the first pass. The y of a row depends on the number of rows,
  // since coordinates count from the bottom.
  std::vector<std::pair<LONG, LONG>> spans;  // x, width
  LONG x = 2, row = 0;
  std::vector<LONG> rowOf(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    // A separator takes no room in a bar, but it keeps its rectangle so that the indexes of rects
    // match those of items.
    LONG w = IsSeparator(it) ? 0
             : IsBitmap(it)  ? BitmapSize(it.mi.hItem).cx + 2 * kBarPad
                             : TextWidth(hps, Before(it.text)) + 2 * kBarPad;
    // In a bar 200 wide with items of 80 the first two start at 2 and 82; the third would reach
    // 242, past 198, so it starts row 1 at x = 2. The test x > 2 keeps an item wider than the bar
    // in the row where it comes first, so no empty row appears.
    if (x > 2 && x + w > cx - 2) ++row, x = 2;
    spans.emplace_back(x, w);
    rowOf[i] = row;
    x += w;
  }
  WinReleasePS(hps);
  // At least one row, so a bar without items still has the height of one.
  LONG rows = row + 1;
  for (size_t i = 0; i < items.size(); ++i) {
    // With two rows of 20, row 0 has its top at 40 and row 1 at 20.
    LONG top = rows * rowH - rowOf[i] * rowH;
    l.rects[i] = RECTL{spans[i].first, top - rowH, spans[i].first + spans[i].second, top};
  }
  l.size = SIZEL{cx, rows * rowH};
  return l;
}

// The layout for the window as it is sized now. Code that still has to choose the size calls
// ListLayout or BarLayout directly.
Layout LayoutOf(HWND hwnd, const std::vector<Item>& items) {
  SWP swp;
  WinQueryWindowPos(hwnd, &swp);
  // Each item of a title button covers the whole window, so a press anywhere on it hits the first
  // item that is no separator.
  if (TitleButton(hwnd)) {
    Layout l;
    l.rects.assign(items.size(), RECTL{0, 0, swp.cx, swp.cy});
    l.size = SIZEL{swp.cx, swp.cy};
    return l;
  }
  if (Horizontal(hwnd)) return BarLayout(hwnd, items, swp.cx);
  Layout l = ListLayout(hwnd, items);
  // A list shown in another size keeps its items at the top.
  LONG dy = swp.cy - l.size.cy;
  // A list that has not been sized yet (cy 0) keeps its natural coordinates. A list 39 high in a
  // window of 100 has its rectangles raised by 61, which puts the first item back under the top
  // edge.
  if (swp.cy > 0 && dy)
    for (RECTL& r : l.rects) r.yBottom += dy, r.yTop += dy;
  return l;
}

// ---- Drawing ----

void DrawCheck(HPS hps, LONG x, LONG cy, LONG clr) {
  // A tick: a short stroke down to the right and a long one up, two pels thick.
  for (LONG k = 0; k < 3; ++k) FillSys(hps, x + k, cy - k, x + k + 1, cy - k + 2, clr);
  // With x = 0 and cy = 10 the short stroke runs over x 0 to 2, its bottom falling from 10 to 8;
  // this one takes over at x = 3 with bottom 8 and climbs to 12 at x = 7. The tick is 8 pels wide.
  for (LONG k = 0; k < 5; ++k) FillSys(hps, x + 3 + k, cy - 2 + k, x + 4 + k, cy + k, clr);
}

// A triangle pointing right: four columns that are 7, 5, 3 and 1 pels high, all centred on the row
// cy.
void DrawArrow(HPS hps, LONG x, LONG cy, LONG clr) {
  for (LONG k = 0; k < 4; ++k) FillSys(hps, x + k, cy - 3 + k, x + k + 1, cy + 4 - k, clr);
}

// Draws with the lower left corner at x, y. The disabled and highlighted looks are separate flags
// and may be combined.
void DrawBitmapItem(HPS hps, const Item& it, LONG x, LONG y, bool hi) {
  POINTL at{x, y};
  ULONG fl = DBM_NORMAL;
  if (it.mi.afAttribute & MIA_DISABLED) fl |= DBM_HALFTONE;
  if (hi) fl |= DBM_INVERT;
  WinDrawBitmap(hps, it.mi.hItem, nullptr, &at, SYSCLR_MENUTEXT, SYSCLR_MENU, fl);
}

// Paints from one copied set of items, so a change made meanwhile cannot put the rectangles and
// the items out of step. The frame edge comes last because it covers the outermost pels of the
// items.
void PaintList(HWND hwnd, HPS hps) {
  int hilite;
  std::vector<Item> items = ItemsOf(hwnd, &hilite);
  Layout l = LayoutOf(hwnd, items);
  RECTL all;
  WinQueryWindowRect(hwnd, &all);
  WinFillRect(hps, &all, SYSCLR_MENU);
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    const RECTL& r = l.rects[i];
    if (IsSeparator(it)) {
      LONG y = (r.yBottom + r.yTop) / 2;
      FillSys(hps, r.xLeft + 2, y, r.xRight - 2, y + 1, SYSCLR_BUTTONDARK);
      FillSys(hps, r.xLeft + 2, y - 1, r.xRight - 2, y, SYSCLR_BUTTONLIGHT);
      // Separators leave here before the highlight is looked at, so none is ever drawn on them.
      continue;
    }
    bool hi = static_cast<int>(i) == hilite;
    if (hi) WinFillRect(hps, &r, SYSCLR_MENUHILITEBGND);
    // Disabled wins over highlighted for the text colour, although the highlight background is
    // still drawn behind a disabled item.
    LONG fore = (it.mi.afAttribute & MIA_DISABLED) ? SYSCLR_MENUDISABLEDTEXT : hi ? SYSCLR_MENUHILITE : SYSCLR_MENUTEXT;
    LONG mid = (r.yBottom + r.yTop) / 2;
    if (it.mi.afAttribute & MIA_CHECKED) DrawCheck(hps, r.xLeft + 5, mid - 1, fore);
    // The arrow starts 8 pels from the right edge and is 4 wide. The text rectangle below stops 20
    // pels short of the edge for such an item, so key text does not run into it.
    if (HasSub(it)) DrawArrow(hps, r.xRight - kPadRight + 2, mid, fore);
    if (IsBitmap(it)) {
      DrawBitmapItem(hps, it, r.xLeft + kPadLeft, r.yBottom + 1, hi);
      continue;
    }
    std::string left = Before(it.text), right = After(it.text);
    // Text and key text share this rectangle, one aligned left and the other right; ListLayout
    // made the column wide enough for both with kGap between them.
    RECTL tr{r.xLeft + kPadLeft, r.yBottom, r.xRight - kPadRight - (HasSub(it) ? kArrow : 0), r.yTop};
    WinDrawText(hps, static_cast<LONG>(left.size()), left.c_str(), &tr, fore, 0, DT_LEFT | DT_VCENTER | DT_MNEMONIC);
    if (!right.empty())
      WinDrawText(hps, static_cast<LONG>(right.size()), right.c_str(), &tr, fore, 0, DT_RIGHT | DT_VCENTER);
  }
  for (LONG x : l.columnX) {
    FillSys(hps, x, all.yBottom + 2, x + 1, all.yTop - 2, SYSCLR_BUTTONDARK);
    FillSys(hps, x + 1, all.yBottom + 2, x + 2, all.yTop - 2, SYSCLR_BUTTONLIGHT);
  }
  Edge3D(hps, all, true);
}

void PaintBar(HWND hwnd, HPS hps) {
  int hilite;
  std::vector<Item> items = ItemsOf(hwnd, &hilite);
  Layout l = LayoutOf(hwnd, items);
  Tracking t = Snap();
  // More than one level means that a submenu is showing, and the highlighted item's edge is then
  // drawn the other way round. CloseAbove and OpenSub repaint the bar for this reason.
  bool open = t.top == hwnd && t.levels.size() > 1;
  RECTL all;
  WinQueryWindowRect(hwnd, &all);
  WinFillRect(hps, &all, SYSCLR_MENU);
  FillSys(hps, all.xLeft, all.yBottom, all.xRight, all.yBottom + 1, SYSCLR_BUTTONDARK);
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    if (IsSeparator(it)) continue;
    const RECTL& r = l.rects[i];
    // A highlight is shown only while this very bar tracks.
    bool hi = static_cast<int>(i) == hilite && t.top == hwnd;
    // The edge starts one pel up so that the dark line along the bottom of the bar stays whole.
    if (hi) Edge3D(hps, RECTL{r.xLeft, r.yBottom + 1, r.xRight, r.yTop - 1}, !open);
    if (IsBitmap(it)) {
      DrawBitmapItem(hps, it, r.xLeft + kBarPad, r.yBottom + 2, false);
      continue;
    }
    // A bar shows no key text, and BarLayout reserves no room for it.
    std::string text = Before(it.text);
    RECTL tr{r.xLeft + kBarPad, r.yBottom, r.xRight, r.yTop};
    WinDrawText(hps, static_cast<LONG>(text.size()), text.c_str(), &tr,
                (it.mi.afAttribute & MIA_DISABLED) ? SYSCLR_MENUDISABLEDTEXT : SYSCLR_MENUTEXT, 0,
                DT_LEFT | DT_VCENTER | DT_MNEMONIC);
  }
}

// Ignores the item's own bitmap and draws the frame's icon on a button face, over the colour of an
// active or inactive title.
void PaintTitleButton(HWND hwnd, HPS hps) {
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  HWND frame = WinQueryWindow(hwnd, QW_PARENT);
  Tracking t = Snap();
  bool open = t.top == hwnd && t.levels.size() > 1;
  WinFillRect(hps, &r, FrameHilited(frame) ? SYSCLR_ACTIVETITLE : SYSCLR_INACTIVETITLE);
  RECTL face{r.xLeft + 1, r.yBottom + 1, r.xRight - 1, r.yTop - 1};
  WinFillRect(hps, &face, SYSCLR_BUTTONMIDDLE);
  Edge3D(hps, face, !open);
  // The icon is a square, 6 pels less than the shorter side and centred: a 20 by 20 button gives
  // an icon of 14 at 3, 3.
  LONG n = std::min(r.xRight, r.yTop) - 6;
  DrawIconScaled(hps, FrameIcon(frame), (r.xRight - n) / 2, (r.yTop - n) / 2, n);
}

// ---- Tracking ----

HWND OwnerOf(HWND hwnd) { return WinQueryWindow(hwnd, QW_OWNER); }
// The owner of the top, not of the menu concerned: a submenu's own owner is the menu it hangs
// under. This works only while a menu tracks, so code that is about to end the tracking fetches
// the owner first.
HWND ReportTo() { return OwnerOf(Snap().top); }

// 0 is the top, -1 a window that is not part of the open chain. Many callers use it just to ask
// whether a menu is open.
int LevelOf(HWND menu) {
  Tracking t = Snap();
  for (size_t k = 0; k < t.levels.size(); ++k)
    if (t.levels[k] == menu) return static_cast<int>(k);
  return -1;
}

// -1 covers both no highlight and a menu that no longer exists.
int HiliteOf(HWND menu) {
  TreeGuard g(TreeLock());
  Menu* m = Find(menu);
  return m ? m->hilite : -1;
}

RECTL ScreenRect(HWND menu, RECTL r) {
  POINTL p[2] = {{r.xLeft, r.yBottom}, {r.xRight, r.yTop}};
  WinMapWindowPoints(menu, HWND_DESKTOP, p, 2);
  return RECTL{p[0].x, p[0].y, p[1].x, p[1].y};
}

// Checks the index against the items as they are now, because a caller may hold one from before a
// message was sent. On false, out is left alone.
bool ItemRect(HWND menu, int i, RECTL* out) {
  std::vector<Item> items = ItemsOf(menu);
  if (i < 0 || i >= static_cast<int>(items.size())) return false;
  *out = LayoutOf(menu, items).rects[i];
  return true;
}

// Sets the highlight of one menu of the chain and tells the owner of the top.
void SetHilite(HWND menu, int i) {
  // Remains 0xFFFF when the new highlight is no item, which tells the owner that nothing is
  // highlighted.
  USHORT id = 0xFFFF;
  {
    TreeGuard g(TreeLock());
    Menu* m = Find(menu);
    // No change means no message, so pointer moves within one item do not flood the owner with
    // WM_MENUSELECT.
    if (!m || m->hilite == i) return;
    // Any index out of range becomes -1, so callers may pass on a failed search result directly.
    m->hilite = (i >= 0 && i < static_cast<int>(m->items.size())) ? i : -1;
    if (m->hilite >= 0) id = m->items[m->hilite].mi.id;
  }
  WinInvalidateRect(menu, nullptr, FALSE);
  // Sent after the lock is released, since the owner's handler may call back into the menu.
  WinSendMsg(ReportTo(), WM_MENUSELECT, MPFROM2SHORT(id, FALSE), MPFROMHWND(menu));
}

// The quiet counterpart of SetHilite: no repaint and no message. It serves menus that are being
// hidden or whose tracking is ending.
void ClearHilite(HWND menu) {
  TreeGuard g(TreeLock());
  if (Menu* m = Find(menu)) m->hilite = -1;
}

// Closes the levels above k, innermost first: each is hidden and reported with WM_MENUEND.
void CloseAbove(size_t k) {
  // Fetched once before the loop, so that all the lists report to the same owner even if a handler
  // changes the tracking on the way.
  HWND owner = ReportTo();
  // The chain is read again in every round, because a WM_MENUEND handler may have closed levels
  // itself. With levels bar, A, B and k = 0 this closes B, then A, and leaves the bar.
  for (;;) {
    HWND sub;
    {
      TreeGuard g(TreeLock());
      Tracking& t = Trk();
      if (t.levels.size() <= k + 1) break;
      sub = t.levels.back();
      // Taken off the chain before it is hidden and reported, so a nested call does not close the
      // same list twice.
      t.levels.pop_back();
    }
    WinShowWindow(sub, FALSE);
    ClearHilite(sub);
    WinSendMsg(owner, WM_MENUEND, MPFROMSHORT(WinQueryWindowUShort(sub, QWS_ID)), MPFROMHWND(sub));
  }
  // A bar or title button draws its edge differently while a submenu is open, so the top is
  // repainted.
  if (HWND top = Snap().top) WinInvalidateRect(top, nullptr, FALSE);
}

int Step(HWND menu, int from, int dir);

// Opens the submenu of the highlighted item of level k as level k + 1, beside or below it.
void OpenSub(size_t k, bool selectFirst) {
  Tracking t = Snap();
  if (k >= t.levels.size()) return;
  HWND menu = t.levels[k];
  int hi = HiliteOf(menu);
  std::vector<Item> items = ItemsOf(menu);
  // The work rests on the current highlight, so callers set it first. A disabled item does not
  // open its submenu.
  if (hi < 0 || hi >= static_cast<int>(items.size()) || !HasSub(items[hi]) || !Choosable(items[hi])) return;
  HWND sub = items[hi].mi.hwndSubMenu;
  if (LevelOf(sub) >= 0 || !WinIsWindow(0, sub)) return;  // a menu hung under itself opens once
  // Any submenu already open at this level goes first, so level k + 1 is free for the new one.
  CloseAbove(k);
  HWND owner = OwnerOf(t.top);
  // The system menu is refreshed before WM_INITMENU goes out, so that the owner's handler sees the
  // refreshed items and has the last word on them.
  if (TitleButton(menu) && WinQueryWindowUShort(menu, QWS_ID) == FID_SYSMENU) RefreshSystemMenu(owner, menu);
  WinSendMsg(owner, WM_INITMENU, MPFROMSHORT(WinQueryWindowUShort(sub, QWS_ID)), MPFROMHWND(sub));
  if (Snap().top != t.top || !WinIsWindow(0, sub)) return;  // the owner ended the tracking
  RECTL ir;
  // Items and rectangles are read only now, because the WM_INITMENU handler may have added,
  // removed or changed some.
  if (!ItemRect(menu, hi, &ir)) return;
  ir = ScreenRect(menu, ir);
  Layout sl = ListLayout(sub, ItemsOf(sub));
  LONG sw = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), sh = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  LONG x, y;
  // Below a bar item, or above it if there is no room: for a list 200 high, an item bottom at 600
  // gives y = 400, while one at 150 would give -50, so the list sits on top of the item instead.
  if (Horizontal(menu)) {
    x = ir.xLeft;
    y = ir.yBottom - sl.size.cy;
    if (y < 0) y = ir.yTop;
  } else {
    // Overlaps the parent by one pel so that the two frames share a line. Past the right screen
    // edge the list flips to the left side with the same overlap.
    x = ir.xRight - 1;
    if (x + sl.size.cx > sw) x = std::max<LONG>(0, ir.xLeft - sl.size.cx + 1);
    // The first item's top is at cy - 1 inside the list, so this puts it level with the top of the
    // item it opens from.
    y = ir.yTop + 1 - sl.size.cy;
  }
  // The inner max keeps the upper limit from falling below 0, which std::clamp requires. A list
  // larger than the screen ends up at 0.
  x = std::clamp<LONG>(x, 0, std::max<LONG>(0, sw - sl.size.cx));
  y = std::clamp<LONG>(y, 0, std::max<LONG>(0, sh - sl.size.cy));
  {
    // Joins the chain before it is shown, so that code run by the showing already finds it there.
    // The old highlight is dropped so that the list opens without one.
    TreeGuard g(TreeLock());
    Trk().levels.push_back(sub);
    if (Menu* s = Find(sub)) s->hilite = -1;
  }
  WinSetWindowPos(sub, HWND_TOP, x, y, sl.size.cx, sl.size.cy, SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
  WinInvalidateRect(menu, nullptr, FALSE);
  // Keyboard use starts on the first item that is no separator; the mouse opens the list with
  // nothing highlighted.
  if (selectFirst) SetHilite(sub, Step(sub, -1, 1));
}

// Starts tracking in top: capture and focus, the previous tracking ended first.
void EndTracking(int chosenLevel, int chosen, bool keepFocus);

void BeginTracking(HWND top, bool keyboard, int button, ULONG buttons, HWND focusBack = 0) {
  Tracking old = Snap();
  // Only one menu tracks at a time. The old one ends here with its full set of messages before the
  // new state is written.
  if (old.top && old.top != top) EndTracking(-1, -1, false);
  {
    TreeGuard g(TreeLock());
    Tracking& t = Trk();
    // Starting again in the same top keeps its open levels, the window to give the focus back to
    // and the opening time; only the input mode below changes.
    if (t.top != top) {
      t = Tracking{};
      t.top = top;
      t.levels = {top};
      t.focusBack = focusBack ? focusBack : FocusWindow();
      t.openTime = NowMs();
    }
    t.keyboard = keyboard;
    t.button = button;
    t.buttons = buttons;
    t.dragged = false;
  }
  // Capture and focus follow once the state is in place, because the WM_SETFOCUS and mouse
  // handling in MenuProc consult it.
  WinSetCapture(HWND_DESKTOP, top);
  if (WinQueryFocus(HWND_DESKTOP) != top) WinSetFocus(HWND_DESKTOP, top);
}

// Ends the tracking: a choice (level, index) is confirmed with WM_MENUSELECT and posted, then
// every open list closes with WM_MENUEND, innermost first, and a bar reports losing the
// highlight with 0xFFFF.
void EndTracking(int chosenLevel, int chosen, bool keepFocus) {
  Tracking t;
  {
    TreeGuard g(TreeLock());
    Tracking& r = Trk();
    // Returns if nothing tracks or an end is already under way: the messages sent below can lead
    // back here, for instance when a handler destroys a menu of the chain.
    if (!r.top || r.ending) return;
    r.ending = true;
    // The rest works from this copy, which still holds the levels after CloseAbove has emptied the
    // real chain.
    t = r;
  }
  HWND owner = OwnerOf(t.top);
  if (chosenLevel >= 0 && chosenLevel < static_cast<int>(t.levels.size())) {
    HWND menu = t.levels[chosenLevel];
    std::vector<Item> items = ItemsOf(menu);
    if (chosen >= 0 && chosen < static_cast<int>(items.size())) {
      USHORT id = items[chosen].mi.id;
      bool sys = (items[chosen].mi.afStyle & MIS_SYSCOMMAND) != 0;
      // The choice is posted only if the owner answers this WM_MENUSELECT with a non-zero value,
      // so the owner can refuse it. Posting rather than sending keeps the closing below from
      // waiting for the command to run.
      if (WinSendMsg(owner, WM_MENUSELECT, MPFROM2SHORT(id, TRUE), MPFROMHWND(menu)))
        WinPostMsg(owner, sys ? WM_SYSCOMMAND : WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    }
  }
  // Must come before the state is reset, because CloseAbove takes the owner and the levels from
  // it.
  CloseAbove(0);
  bool horizontal = Horizontal(t.top);
  // A pop-up is itself a list, so it is hidden and reported last, after the submenus under it. A
  // bar or title button stays visible.
  if (!horizontal) {
    WinShowWindow(t.top, FALSE);
    ClearHilite(t.top);
    WinSendMsg(owner, WM_MENUEND, MPFROMSHORT(WinQueryWindowUShort(t.top, QWS_ID)), MPFROMHWND(t.top));
  }
  bool hadHilite = HiliteOf(t.top) >= 0;
  ClearHilite(t.top);
  {
    TreeGuard g(TreeLock());
    // Reset before capture and focus are given up: the WM_SETFOCUS this causes then finds no
    // tracking menu and does not try to end it again.
    Trk() = Tracking{};
  }
  // The capture is released only if the top still has it; another window may have taken it during
  // the messages above.
  if (WinQueryCapture(HWND_DESKTOP) == t.top) WinSetCapture(HWND_DESKTOP, 0);
  if (!keepFocus) {
    // The focus goes back where it was, else to the owner's client.
    HWND back = t.focusBack;
    if (!back || !WinIsWindow(0, back) || back == t.top) back = WinWindowFromID(owner, FID_CLIENT);
    if (!back) back = owner;
    // The focus moves only if it is still on the menu, so a window that a handler gave it to keeps
    // it.
    if (WinQueryFocus(HWND_DESKTOP) == t.top && back) WinSetFocus(HWND_DESKTOP, back);
  }
  if (WinIsWindow(0, t.top)) WinInvalidateRect(t.top, nullptr, FALSE);
  // Sent for a bar or title button if it had a highlight or an item was chosen. The window checks
  // are here because the handlers above may have destroyed either window.
  if (horizontal && (hadHilite || chosenLevel >= 0) && WinIsWindow(0, owner))
    WinSendMsg(owner, WM_MENUSELECT, MPFROM2SHORT(0xFFFF, FALSE), MPFROMHWND(t.top));
}

// Chooses item i of level k: a submenu item opens instead; a disabled item or separator does
// nothing.
void Choose(size_t k, int i, bool fromKeyboard) {
  Tracking t = Snap();
  if (k >= t.levels.size()) return;
  std::vector<Item> items = ItemsOf(t.levels[k]);
  if (i < 0 || i >= static_cast<int>(items.size()) || !Choosable(items[i])) return;
  if (HasSub(items[i])) {
    // OpenSub opens whatever is highlighted, so the highlight has to be moved first.
    SetHilite(t.levels[k], i);
    OpenSub(k, fromKeyboard);
    return;
  }
  EndTracking(static_cast<int>(k), i, false);
}

// The next item from `from` in the direction, separators skipped; -1 when there is none.
int Step(HWND menu, int from, int dir) {
  // The walk wraps round. With four items, 3 forward gives 0 and 0 backward gives 3; from -1 it
  // starts at 0 going forward and at 3 going backward. Disabled items are not skipped.
  std::vector<Item> items = ItemsOf(menu);
  int n = static_cast<int>(items.size());
  if (!n) return -1;
  int i = from;
  // At most n tries, the last of which reaches the starting item again: a sole item that is no
  // separator is returned as its own successor, and a menu of separators alone gives -1.
  for (int k = 0; k < n; ++k) {
    i = (i < 0) ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n;
    if (!IsSeparator(items[i])) return i;
  }
  return -1;
}

// The item whose mnemonic is ch, case folded; -1 for none.
int Mnemonic(HWND menu, char ch) {
  // Both characters are folded by DosMapCase with the default country code rather than by ASCII
  // rules, so national letters match as well.
  char want[2] = {ch, 0};
  COUNTRYCODE cc{0, 0};
  DosMapCase(1, &cc, want);
  std::vector<Item> items = ItemsOf(menu);
  for (size_t i = 0; i < items.size(); ++i) {
    if (IsSeparator(items[i]) || IsBitmap(items[i])) continue;
    const std::string& t = items[i].text;
    size_t k = t.find('~');
    // Skips text without a '~' and text that ends in one, where no character follows.
    if (k == std::string::npos || k + 1 >= t.size()) continue;
    char c[2] = {t[k + 1], 0};
    DosMapCase(1, &cc, c);
    // The first match wins when several items share a mnemonic. Disabled items match too; Choose
    // then leaves them unchosen.
    if (c[0] == want[0]) return static_cast<int>(i);
  }
  return -1;
}

// The chain's item under a screen point: its level and index (-1 on a level's frame or
// separator gap); level -1 outside every menu of the chain.
std::pair<int, int> HitChain(POINTL p) {
  Tracking t = Snap();
  // Innermost first: a submenu lies over its parents, so where they overlap the topmost list gets
  // the hit.
  for (int k = static_cast<int>(t.levels.size()) - 1; k >= 0; --k) {
    HWND menu = t.levels[k];
    POINTL q = p;
    WinMapWindowPoints(HWND_DESKTOP, menu, &q, 1);
    SWP swp;
    WinQueryWindowPos(menu, &swp);
    if (q.x < 0 || q.y < 0 || q.x >= swp.cx || q.y >= swp.cy) continue;
    std::vector<Item> items = ItemsOf(menu);
    Layout l = LayoutOf(menu, items);
    for (size_t i = 0; i < items.size(); ++i) {
      const RECTL& r = l.rects[i];
      if (q.x >= r.xLeft && q.x < r.xRight && q.y >= r.yBottom && q.y < r.yTop)
        return {k, IsSeparator(items[i]) ? -1 : static_cast<int>(i)};
    }
    // Inside the menu but on no item. The level is still reported, so that a press on the frame
    // does not count as one outside, which would close everything.
    return {k, -1};
  }
  return {-1, -1};
}

// Moves the highlight of the bar (level 0) by dir; past an end the frame is asked with
// WM_NEXTMENU which menu goes on (a non-zero answer: tracking moves there).
void MoveAlongBar(int dir) {
  Tracking t = Snap();
  HWND top = t.top;
  // Remembered before anything closes, so that the next item opens its submenu only if one was
  // open until now.
  bool wasOpen = t.levels.size() > 1;
  std::vector<Item> items = ItemsOf(top);
  int hi = HiliteOf(top), n = static_cast<int>(items.size());
  // This search does not wrap: running off an end has to be noticed, since the frame may then
  // offer another menu.
  int next = -1;
  for (int i = hi + dir; i >= 0 && i < n; i += dir)
    if (!IsSeparator(items[i])) {
      next = i;
      break;
    }
  if (next < 0) {
    HWND owner = OwnerOf(top);
    // The second parameter is 1 for a move to the left and 0 for one to the right.
    HWND other = static_cast<HWND>(LONGFROMMR(WinSendMsg(owner, WM_NEXTMENU, MPFROMHWND(top), MPFROMSHORT(dir < 0))));
    if (other && other != top && WinIsWindow(0, other) && Find(other) != nullptr) {
      // Saved because EndTracking resets the state. The new menu inherits it, so the focus later
      // returns to where it was before the first menu, not to a menu.
      HWND back = t.focusBack;
      // keepFocus is set so that the focus goes straight to the other menu without passing through
      // the client.
      EndTracking(-1, -1, true);
      BeginTracking(other, true, 0, 1, back);
      // Enters from the near side: moving right starts at the first item, moving left at the last.
      // A title button always uses item 0 and opens its submenu.
      int first = Step(other, -1, dir < 0 ? -1 : 1);
      if (TitleButton(other)) first = 0;
      SetHilite(other, first);
      if (wasOpen || TitleButton(other)) OpenSub(0, true);
      return;
    }
    next = Step(top, hi, dir);  // no other menu: round the bar
  }
  CloseAbove(0);
  SetHilite(top, next);
  if (wasOpen) OpenSub(0, true);
}

// Passes the help hook the item's rectangle in screen coordinates. With no highlight the index is
// -1 and nothing happens.
void HelpOnItem(HWND menu, int i) {
  std::vector<Item> items = ItemsOf(menu);
  if (i < 0 || i >= static_cast<int>(items.size())) return;
  RECTL r;
  if (!ItemRect(menu, i, &r)) return;
  r = ScreenRect(menu, r);
  CallHelpHook(CurrentHab(), HLPM_MENU, static_cast<SHORT>(items[i].mi.id),
               static_cast<SHORT>(WinQueryWindowUShort(menu, QWS_ID)), &r);
}

void Key(USHORT fl, USHORT ch, USHORT vk) {
  Tracking t = Snap();
  if (!t.top) return;
  // Keys act on the innermost open list, although the top holds the focus and receives them. While
  // a top is set the chain has at least one level.
  size_t k = t.levels.size() - 1;
  HWND menu = t.levels[k];
  int hi = HiliteOf(menu);
  bool barLevel = k == 0 && Horizontal(menu);
  if (fl & KC_VIRTUALKEY) {
    switch (vk) {
      case VK_LEFT:
      case VK_RIGHT: {
        int dir = vk == VK_LEFT ? -1 : 1;
        if (barLevel) return MoveAlongBar(dir);
        std::vector<Item> items = ItemsOf(menu);
        // Right opens a submenu if the item has one. Otherwise it falls through to the bar,
        // whatever the depth, and the neighbouring bar item opens.
        if (dir > 0 && hi >= 0 && HasSub(items[hi])) return OpenSub(k, true);
        // Left closes the innermost list if another list is its parent. With bar, A, B open it
        // closes B; pressed again in A it moves along the bar instead.
        if (dir < 0 && (k >= 2 || (k == 1 && !Horizontal(t.levels[0])))) return CloseAbove(k - 1);
        if (Horizontal(t.levels[0])) return MoveAlongBar(dir);
        return;
      }
      case VK_DOWN:
      case VK_UP:
        // At the bar only Down does something: it opens the submenu of the highlighted item.
        if (barLevel) {
          if (vk == VK_DOWN) OpenSub(0, true);
          return;
        }
        SetHilite(menu, Step(menu, hi, vk == VK_DOWN ? 1 : -1));
        return;
      case VK_ENTER:
      case VK_NEWLINE:
        if (barLevel && hi >= 0 && HasSub(ItemsOf(menu)[hi])) return OpenSub(0, true);
        return Choose(k, hi, true);
      case VK_ESC:
        // Esc closes one level. At the top it ends the tracking, and also in the first list under
        // a bar that was opened with the mouse; in keyboard mode the bar stays active with its
        // highlight.
        if (k == 0 || (k == 1 && Horizontal(t.levels[0]) && !t.keyboard)) return EndTracking(-1, -1, false);
        return CloseAbove(k - 1);
      case VK_F1: return HelpOnItem(menu, hi);
      case VK_F10: return EndTracking(-1, -1, false);
      default: break;
    }
  }
  if ((fl & KC_CHAR) && ch) {
    int i = Mnemonic(menu, static_cast<char>(ch));
    if (i < 0) return;
    // Highlighted before it is chosen, so a disabled item found by its mnemonic still shows the
    // highlight even though Choose does nothing.
    SetHilite(menu, i);
    Choose(k, i, true);
  }
}

// Tests bit b - 1: with buttons = 5, button 3 tests the value 4 and passes, while button 2 tests
// the value 2 and fails.
bool ChoosingButton(const Tracking& t, int b) { return b >= 1 && b <= 3 && (t.buttons & (1u << (b - 1))); }

// All mouse input of the chain comes through here, in coordinates of the top, because the top
// holds the capture. The point is turned into a screen point first so that HitChain can test it
// against every level.
MRESULT TrackInput(HWND top, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Tracking t = Snap();
  POINTL p{MouseX(mp1), MouseY(mp1)};
  WinMapWindowPoints(top, HWND_DESKTOP, &p, 1);
  int button = 0;
  bool down = false, up = false;
  switch (msg) {
    case WM_BUTTON1DOWN: case WM_BUTTON1DBLCLK: button = 1, down = true; break;
    case WM_BUTTON2DOWN: case WM_BUTTON2DBLCLK: button = 2, down = true; break;
    case WM_BUTTON3DOWN: case WM_BUTTON3DBLCLK: button = 3, down = true; break;
    case WM_BUTTON1UP: button = 1, up = true; break;
    case WM_BUTTON2UP: button = 2, up = true; break;
    case WM_BUTTON3UP: button = 3, up = true; break;
    default: break;
  }
  auto [k, i] = HitChain(p);
  if (msg == WM_MOUSEMOVE) {
    // Moving off the items, or out of the menus, leaves the highlight and the open submenus as
    // they are.
    if (k < 0 || i < 0) return MRFROMSHORT(TRUE);
    HWND menu = t.levels[k];
    bool bar = k == 0 && Horizontal(menu);
    if (t.button) {
      TreeGuard g(TreeLock());
      Trk().dragged = true;
    }
    if (bar) {
      // Over the bar the pointer moves the open submenu along.
      if ((t.levels.size() > 1 || t.button) && HiliteOf(menu) != i) {
        // Reached only while a submenu is open or a button is held, so merely passing over a bar
        // in keyboard mode does not move the highlight.
        CloseAbove(0);
        SetHilite(menu, i);
        OpenSub(0, false);
      }
      return MRFROMSHORT(TRUE);
    }
    // In a list the highlight follows the pointer and submenus open at once. Going back to the
    // item whose submenu is open changes nothing, so that submenu stays.
    if (HiliteOf(menu) != i) {
      CloseAbove(k);
      SetHilite(menu, i);
      OpenSub(k, false);
    }
    return MRFROMSHORT(TRUE);
  }
  if (down) {
    if (k < 0) {
      // A press outside closes everything; on a system menu's own icon soon after opening it
      // is a double click, which closes the frame.
      EndTracking(-1, -1, false);
      return MRFROMSHORT(TRUE);
    }
    HWND menu = t.levels[k];
    if (k == 0 && Horizontal(menu)) {
      // Decided from the opening time, because the second press of a double click arrives here as
      // input to a menu that is already tracking.
      bool sysDouble = TitleButton(menu) && WinQueryWindowUShort(menu, QWS_ID) == FID_SYSMENU &&
                       NowMs() - t.openTime <= static_cast<uint64_t>(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME));
      // A press on the item whose submenu is open closes the menu again. On the system menu it
      // also posts SC_CLOSE if it came within SV_DBLCLKTIME of the opening.
      if (i >= 0 && i == HiliteOf(menu) && t.levels.size() > 1) {
        HWND owner = OwnerOf(menu);
        EndTracking(-1, -1, false);
        if (sysDouble) WinPostMsg(owner, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, TRUE));
        return MRFROMSHORT(TRUE);
      }
      if (button == 1) {
        {
          TreeGuard g(TreeLock());
          Trk().button = 1;
          Trk().dragged = false;
        }
        CloseAbove(0);
        // A press on an empty part of the bar comes here with i = -1: the highlight is cleared and
        // OpenSub then finds nothing to open.
        SetHilite(menu, i);
        OpenSub(0, false);
      }
      return MRFROMSHORT(TRUE);
    }
    // A press in a list only records the button and moves the highlight; the choice is made when
    // the button is released.
    if (ChoosingButton(t, button)) {
      {
        TreeGuard g(TreeLock());
        Trk().button = button;
        Trk().dragged = false;
      }
      if (i >= 0 && HiliteOf(menu) != i) {
        CloseAbove(k);
        SetHilite(menu, i);
        OpenSub(k, false);
      }
    }
    return MRFROMSHORT(TRUE);
  }
  if (up) {
    // Only the release of the recorded button counts. A release with no recorded press, or of
    // another button, is swallowed.
    if (button != t.button) return MRFROMSHORT(TRUE);
    {
      TreeGuard g(TreeLock());
      Trk().button = 0;
    }
    if (k < 0) {
      // A pop-up shown with the button still down stays open if the button is released before the
      // pointer has touched an item. After dragging over one, a release outside cancels.
      if (t.dragged) EndTracking(-1, -1, false);
      return MRFROMSHORT(TRUE);
    }
    std::vector<Item> items = ItemsOf(t.levels[k]);
    // Releasing on a submenu item leaves its list open, so both click-click and press-drag-release
    // work.
    if (i < 0 || HasSub(items[i])) return MRFROMSHORT(TRUE);
    // A bar item without a submenu is chosen only if the release is still on the highlighted item.
    if (k == 0 && Horizontal(t.levels[0]) && i != HiliteOf(t.levels[0])) return MRFROMSHORT(TRUE);
    Choose(static_cast<size_t>(k), i, false);
    return MRFROMSHORT(TRUE);
  }
  (void)mp2;
  return MRFROMSHORT(TRUE);
}

// Mouse and keys of a menu that is not tracking: a press on a bar item or the system menu.
MRESULT Idle(HWND hwnd, ULONG msg, MPARAM mp1, bool* handled) {
  *handled = true;
  if (!Horizontal(hwnd)) {
    *handled = false;
    return nullptr;
  }
  if (msg == WM_BUTTON1DOWN) {
    POINTL p{MouseX(mp1), MouseY(mp1)};
    std::vector<Item> items = ItemsOf(hwnd);
    Layout l = LayoutOf(hwnd, items);
    int hit = -1;
    for (size_t i = 0; i < items.size(); ++i) {
      const RECTL& r = l.rects[i];
      if (!IsSeparator(items[i]) && p.x >= r.xLeft && p.x < r.xRight && p.y >= r.yBottom && p.y < r.yTop)
        hit = static_cast<int>(i);
    }
    // A press on a bar beside its items is consumed without starting anything.
    if (hit < 0) return MRFROMSHORT(TRUE);
    // Starts with button 1 recorded as held, so that its release, which goes to TrackInput through
    // the capture, can choose an item.
    BeginTracking(hwnd, false, 1, 1);
    SetHilite(hwnd, hit);
    OpenSub(0, false);
    return MRFROMSHORT(TRUE);
  }
  if (msg == WM_BUTTON1DBLCLK && TitleButton(hwnd) && WinQueryWindowUShort(hwnd, QWS_ID) == FID_SYSMENU) {
    WinPostMsg(OwnerOf(hwnd), WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, TRUE));
    return MRFROMSHORT(TRUE);
  }
  *handled = false;
  return nullptr;
}

// Keyboard mode in a bar or system menu (F10, a lone Alt, Alt+Space): the first item
// highlighted, with open its submenu opened too. A second start ends the tracking.
void StartMenuMode(HWND hwnd, bool open) {
  // Tested first, so that the same key both enters and leaves menu mode.
  if (Snap().top == hwnd) return EndTracking(-1, -1, false);
  std::vector<Item> items = ItemsOf(hwnd);
  // A menu without items does not take the capture and the focus.
  if (items.empty()) return;
  BeginTracking(hwnd, true, 0, 1);
  // Only a bar or title button opens a submenu here; any other menu just gets its first highlight.
  if (Horizontal(hwnd)) {
    SetHilite(hwnd, Step(hwnd, -1, 1));
    if (open) OpenSub(0, true);
  } else {
    SetHilite(hwnd, Step(hwnd, -1, 1));
  }
}

MRESULT SetAttr(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  HWND where = 0;
  {
    TreeGuard g(TreeLock());
    int i;
    if (!Locate(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, &where, &i)) return MRFROMSHORT(FALSE);
    Item& it = Find(where)->items[i];
    USHORT mask = SHORT1FROMMP(mp2), value = SHORT2FROMMP(mp2);
    // Only the bits in mask change. For an attribute 0x6000, mask 0x3000 and value 0x1000 the
    // result is 0x4000 | 0x1000 = 0x5000.
    it.mi.afAttribute = static_cast<USHORT>((it.mi.afAttribute & ~mask) | (value & mask));
  }
  WinInvalidateRect(where, nullptr, FALSE);
  return MRFROMSHORT(TRUE);
}

// Called after any change to items or text, and without the lock, since it may send a message to
// the frame.
void Changed(HWND hwnd) {
  WinInvalidateRect(hwnd, nullptr, FALSE);
  // A bar that changes its items may need another row: the frame lays it out again.
  if ((WinQueryWindowULong(hwnd, QWL_STYLE) & MS_ACTIONBAR) && WinQueryWindowUShort(hwnd, QWS_ID) == FID_MENU) {
    HWND parent = WinQueryWindow(hwnd, QW_PARENT);
    if (FrameFlags(parent) || WinWindowFromID(parent, FID_MENU) == hwnd) {
      SWP swp;
      WinQueryWindowPos(hwnd, &swp);
      std::vector<Item> items = ItemsOf(hwnd);
      // The frame is bothered only if the number of rows changes. A bar that has no height yet is
      // skipped.
      if (swp.cy && BarLayout(hwnd, items, swp.cx).size.cy != swp.cy)
        WinSendMsg(parent, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), MPVOID);
    }
  }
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
    // Separators and bitmap items ignore the text passed in.
    if ((mi->afStyle & (MIS_SEPARATOR | MIS_BITMAP)) == 0 && text) it.text = text;
    // A negative position, or one past the end, appends.
    size_t at = (mi->iPosition < 0 || static_cast<size_t>(mi->iPosition) > m->items.size())
                    ? m->items.size()
                    : static_cast<size_t>(mi->iPosition);
    // Positions travel as SHORT, so the index must stay below 0x7FFF.
    if (at >= 0x7FFF) return MRFROMSHORT(MIT_ERROR);
    it.mi.iPosition = static_cast<SHORT>(at);
    m->items.insert(m->items.begin() + static_cast<long>(at), it);
    // With the highlight on 2, an insertion at 2 moves it to 3, the same item as before. A
    // highlight of -1 is never shifted.
    if (m->hilite >= static_cast<int>(at)) ++m->hilite;
    pos = static_cast<SHORT>(at);
  }
  // A submenu reports to the menu it opens from.
  if ((mi->afStyle & MIS_SUBMENU) && mi->hwndSubMenu && mi->hwndSubMenu != hwnd) WinSetOwner(mi->hwndSubMenu, hwnd);
  Changed(hwnd);
  return MRFROMSHORT(pos);
}

// Removes an item (MM_DELETEITEM also destroys its submenu window; MM_REMOVEITEM keeps it). An
// item of an open chain closes what hangs under it first.
MRESULT RemoveItem(HWND hwnd, MPARAM mp1, bool destroy) {
  HWND sub = 0, where = 0;
  int index = -1;
  {
    TreeGuard g(TreeLock());
    if (!Locate(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, &where, &index)) return MRFROMSHORT(-1);
    // Noted now because the submenu is needed after the item itself has been erased.
    sub = Find(where)->items[index].mi.hwndSubMenu;
  }
  int level = LevelOf(where);
  if (level >= 0) {
    // If the item being removed is highlighted, its submenu may be open; the levels above close
    // before the item goes.
    if (HiliteOf(where) == index) {
      CloseAbove(static_cast<size_t>(level));
      ClearHilite(where);
    }
  }
  // The submenu may still be in the chain by another way; closing down to the level before it
  // takes it out.
  if (sub && LevelOf(sub) > 0) CloseAbove(static_cast<size_t>(LevelOf(sub) - 1));
  {
    TreeGuard g(TreeLock());
    Menu* m = Find(where);
    HWND again;
    int i;
    // Found again: closing what hung under it may have changed the menu.
    if (m && Locate(where, SHORT1FROMMP(mp1), false, &again, &i)) {
      m->items.erase(m->items.begin() + i);
      // The highlight goes with its item, or moves down by one if it was further on, so it stays
      // on the same item.
      if (m->hilite == i) m->hilite = -1;
      else if (m->hilite > i) --m->hilite;
    }
  }
  // Destroyed only after the item is gone from the list, outside the lock, because the submenu's
  // own WM_DESTROY takes it.
  if (destroy && sub && sub != hwnd) WinDestroyWindow(sub);
  Changed(where);
  TreeGuard g(TreeLock());
  Menu* m = Find(hwnd);
  // Returns the count of the menu that was asked, even if the item was found in one of its
  // submenus.
  return MRFROMSHORT(m ? static_cast<SHORT>(m->items.size()) : 0);
}

MRESULT EXPENTRY MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: {
      TreeGuard g(TreeLock());
      // The index operator creates the entry; from here on Find succeeds for this window until
      // WM_DESTROY erases it.
      TableOf<Menu>()[hwnd];
      return nullptr;
    }
    case WM_DESTROY: {
      // A menu of the open chain ends the tracking first.
      if (LevelOf(hwnd) >= 0) EndTracking(-1, -1, false);
      // The submenus are gathered under the lock and destroyed after it is released. Each one
      // passes through this case itself, so the whole tree goes down.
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
      HWND where;
      int i;
      if (!out || !Locate(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, &where, &i)) return MRFROMSHORT(FALSE);
      *out = Find(where)->items[i].mi;
      // The stored position may be out of date after other insertions or removals; the index found
      // is the true one.
      out->iPosition = static_cast<SHORT>(i);
      return MRFROMSHORT(TRUE);
    }
    case MM_SETITEM: {
      auto* in = static_cast<const MENUITEM*>(PVOIDFROMMP(mp2));
      if (!in) return MRFROMSHORT(FALSE);
      HWND where = 0;
      {
        TreeGuard g(TreeLock());
        int i;
        // The item is found by the id inside the new structure, so this message cannot change an
        // id.
        if (!Locate(hwnd, in->id, SHORT2FROMMP(mp1) != 0, &where, &i)) return MRFROMSHORT(FALSE);
        Item& it = Find(where)->items[i];
        it.mi = *in;
        // The item keeps its place whatever position the caller passed in.
        it.mi.iPosition = static_cast<SHORT>(i);
        // Text survives the change unless the item becomes a bitmap or separator.
        if (in->afStyle & (MIS_BITMAP | MIS_SEPARATOR)) it.text.clear();
      }
      if ((in->afStyle & MIS_SUBMENU) && in->hwndSubMenu && in->hwndSubMenu != where) WinSetOwner(in->hwndSubMenu, where);
      Changed(where);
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
      return MRFROMSHORT(it ? static_cast<SHORT>(std::min<size_t>(it->text.size(), 0x7FFF)) : 0);
    }
    case MM_QUERYITEMTEXT: {
      char* buf = static_cast<char*>(PVOIDFROMMP(mp2));
      // The buffer size, with room for the final zero: a size of 5 for "~Close" copies "~Clo",
      // adds the zero and returns 4.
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
        // A null text empties the item's text.
        Find(where)->items[i].text = text ? text : "";
      }
      Changed(where);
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
      // Returns the attribute bits selected by the mask; 0 also when there is no such item.
      return MRFROMSHORT(it ? (it->mi.afAttribute & SHORT1FROMMP(mp2)) : 0);
    }
    case MM_SETITEMATTR: return SetAttr(hwnd, mp1, mp2);
    case MM_QUERYITEMRECT: {
      auto* out = static_cast<PRECTL>(PVOIDFROMMP(mp2));
      HWND where = 0;
      int i = -1;
      {
        TreeGuard g(TreeLock());
        if (!out || !Locate(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, &where, &i)) return MRFROMSHORT(FALSE);
      }
      // Computed after the lock is released, since the layout queries the window and measures
      // text. The rectangle is relative to the menu that holds the item.
      return MRFROMSHORT(ItemRect(where, i, out));
    }
    case MM_STARTMENUMODE:
      StartMenuMode(hwnd, SHORT1FROMMP(mp1) != 0);
      return MRFROMSHORT(TRUE);
    case MM_ENDMENUMODE:
      // Sent to any menu of the open chain, this ends the whole tracking.
      if (LevelOf(hwnd) >= 0) EndTracking(-1, -1, false);
      return MRFROMSHORT(TRUE);
    case MM_SELECTITEM: {
      HWND where = 0;
      int i = -1;
      {
        TreeGuard g(TreeLock());
        if (!Locate(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, &where, &i)) return MRFROMSHORT(FALSE);
      }
      int level = LevelOf(where);
      // Selecting works only in a menu that is open in the chain.
      if (level < 0) return MRFROMSHORT(FALSE);
      // A non-zero high word chooses the item as if from the keyboard; otherwise it is only
      // highlighted.
      if (SHORT2FROMMP(mp2)) Choose(static_cast<size_t>(level), i, true);
      else SetHilite(where, i);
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
    case WM_HELP: {
      // F1 on a highlighted item of the open chain (the system table turned it into WM_HELP).
      Tracking t = Snap();
      if (t.top == hwnd && !t.levels.empty()) {
        HWND inner = t.levels.back();
        HelpOnItem(inner, HiliteOf(inner));
        return nullptr;
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case WM_CHAR: {
      Tracking t = Snap();
      // The top has the focus and receives the keys for the whole chain; a menu that is not the
      // tracking top treats them as any window does.
      if (t.top != hwnd) return WinDefWindowProc(hwnd, msg, mp1, mp2);
      USHORT fl = SHORT1FROMMP(mp1);
      if (fl & KC_KEYUP) {
        // A lone Alt released in keyboard mode leaves it.
        if ((fl & KC_LONEKEY) && (fl & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_ALT) EndTracking(-1, -1, false);
        return MRFROMSHORT(TRUE);
      }
      Key(fl, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
      return MRFROMSHORT(TRUE);
    }
    case WM_SETFOCUS: {
      // The focus taken elsewhere while tracking ends it.
      Tracking t = Snap();
      // Looks only at the loss of the focus, and not while EndTracking is already moving it.
      if (!SHORT1FROMMP(mp2) && t.top == hwnd && !t.ending) {
        HWND to = HWNDFROMMP(mp1);
        // Focus that goes to another menu of the same chain is no reason to stop.
        if (LevelOf(to) < 0) {
          {
            TreeGuard g(TreeLock());
            Trk().focusBack = 0;
          }
          // keepFocus is set because the focus already has its new window and must not be pulled
          // back.
          EndTracking(-1, -1, true);
        }
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    default: {
      if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
        if (Snap().top == hwnd) return TrackInput(hwnd, msg, mp1, mp2);
        if (LevelOf(hwnd) >= 0) {
          // A submenu of the chain (the capture went elsewhere): its top decides.
          POINTL p{MouseX(mp1), MouseY(mp1)};
          HWND top = Snap().top;
          WinMapWindowPoints(hwnd, top, &p, 1);
          // TrackInput expects points relative to the top, so the point is mapped there first.
          return TrackInput(top, msg, MPFROM2SHORT(p.x, p.y), mp2);
        }
        bool handled;
        MRESULT r = Idle(hwnd, msg, mp1, &handled);
        // Unhandled mouse messages fall through to the default procedure below.
        if (handled) return r;
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
  }
}

// A menu template, read field by field within cb; false on any field out of bounds.
bool ReadTemplate(HWND menu, const uint8_t* p, size_t cb, size_t* used, int depth) {
  // Reads a little-endian 16-bit value without checking bounds; each use comes after a test that
  // the bytes are there.
  auto u16 = [&](size_t at) { return static_cast<USHORT>(p[at] | (p[at + 1] << 8)); };
  // The header takes 12 bytes: the total length in the first four, the offset of the first item at
  // 8 and the item count at 10. The depth limit bounds the recursion into nested templates.
  if (depth > 31 || cb < 12) return false;
  size_t len = p[0] | (p[1] << 8) | (static_cast<size_t>(p[2]) << 16) | (static_cast<size_t>(p[3]) << 24);
  // From here on len, not cb, is the limit, so items cannot run past their own template even if
  // more data follows.
  if (len < 12 || len > cb) return false;
  size_t at = u16(8);
  USHORT count = u16(10);
  if (at < 12 || at > len) return false;
  for (USHORT n = 0; n < count; ++n) {
    // An item starts with three 16-bit values: style, attribute and id. Its text and its nested
    // template, if it has them, follow directly.
    if (at + 6 > len) return false;
    MENUITEM mi{MIT_END, u16(at), u16(at + 2), u16(at + 4), 0, 0};
    at += 6;
    std::string text;
    if ((mi.afStyle & (MIS_SEPARATOR | MIS_BITMAP)) == 0) {
      // The terminating zero is searched for only up to len. Text "File" moves at on by 5 bytes,
      // the zero included.
      const void* nul = memchr(p + at, 0, len - at);
      if (!nul) return false;
      size_t k = static_cast<const uint8_t*>(nul) - (p + at);
      text.assign(reinterpret_cast<const char*>(p + at), k);
      at += k + 1;
    }
    if (mi.afStyle & MIS_SUBMENU) {
      HWND sub = WinCreateWindow(HWND_DESKTOP, WC_MENU, "", WS_CLIPSIBLINGS | WS_SAVEBITS, 0, 0, 0, 0, menu, HWND_TOP,
                                 mi.id, nullptr, nullptr);
      size_t subUsed = 0;
      if (!sub) return false;
      if (!ReadTemplate(sub, p + at, len - at, &subUsed, depth + 1)) {
        // This submenu is not yet attached to an item, so it has to be destroyed here. Submenus
        // already inserted go when the caller destroys the menu.
        WinDestroyWindow(sub);
        return false;
      }
      // The nested template reports its full length, so the next item is found after it even if it
      // had spare bytes at its end.
      at += subUsed;
      mi.hwndSubMenu = sub;
    }
    // Inserted last, when hwndSubMenu is known, so that InsertItem can set the submenu's owner. mi
    // and text may be locals, because InsertItem copies both.
    WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(text.c_str()));
  }
  *used = len;
  return true;
}

bool German() { return GermanTexts(); }

}  // namespace

// The platform's own texts: German for countries 49 and 41, English otherwise (code page 850).
bool GermanTexts() {
  // Country 0 asks for the current one. If the query fails, the texts are English.
  COUNTRYCODE cc{0, 0};
  COUNTRYINFO ci{};
  ULONG got = 0;
  if (DosQueryCtryInfo(sizeof ci, &cc, &ci, &got) != 0) return false;
  return ci.country == 49 || ci.country == 41;
}

HWND CreateSystemMenu(HWND frame) {
  // The button is a child of the frame and owned by it, so the commands of the system menu go to
  // the frame.
  HWND top = WinCreateWindow(frame, WC_MENU, "", MS_TITLEBUTTON | WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP,
                             FID_SYSMENU, nullptr, nullptr);
  if (!top) return 0;
  HWND sub = WinCreateWindow(HWND_DESKTOP, WC_MENU, "", WS_CLIPSIBLINGS | WS_SAVEBITS, 0, 0, 0, 0, top, HWND_TOP,
                             SC_SYSMENU, nullptr, nullptr);
  if (!sub) {
    // The submenu is not attached yet at any failure here, so destroying the button is all the
    // cleanup there is.
    WinDestroyWindow(top);
    return 0;
  }
  bool de = German();
  // An entry without text becomes the separator. Some literals are cut after \xE1 because the
  // letter e that follows would be read as another digit of the hex escape.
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
  // The button's only item carries no bitmap handle, since PaintTitleButton draws the frame's
  // icon. Once it is inserted, the submenu is destroyed together with the button.
  MENUITEM mi{MIT_END, MIS_BITMAP | MIS_SUBMENU | MIS_SYSCOMMAND, 0, SC_SYSMENU, sub, 0};
  WinSendMsg(top, MM_INSERTITEM, MPFROMP(&mi), MPVOID);
  return top;
}

void RegisterMenuClass() { WinRegisterClass(0, "#4", MenuProc, CS_CLIPSIBLINGS | CS_SAVEBITS, 0); }

// The height the bar would need at width cx, which may differ from its present width: the number
// of rows times SV_CYMENU. The window itself is not changed.
LONG MenuBarHeight(HWND bar, LONG cx) {
  std::vector<Item> items = ItemsOf(bar);
  return BarLayout(bar, items, cx).size.cy;
}

bool MenuMnemonicKey(HWND bar, USHORT ch) {
  // Mnemonic compares single bytes, so a character above 0xFF cannot match. An invisible bar does
  // not take keys.
  if (!ch || ch > 0xFF || !WinIsWindowVisible(bar)) return false;
  int i = Mnemonic(bar, static_cast<char>(ch));
  if (i < 0) return false;
  BeginTracking(bar, true, 0, 1);
  SetHilite(bar, i);
  // Opens the submenu or, for an item without one, posts its command and ends the tracking. A
  // disabled item keeps the highlight and the bar stays active; the key counts as used either way.
  Choose(0, i, true);
  return true;
}

}  // namespace pm

using namespace pm;

extern "C" {

HWND APIENTRY WinCreateMenu(HWND hwndParent, const void* lpmt) {
  const auto* p = static_cast<const uint8_t*>(lpmt);
  if (!p) {
    SetLastError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  // The template states its own length in its first four bytes, and this is the only bound
  // available for reading it.
  size_t cb = p[0] | (p[1] << 8) | (static_cast<size_t>(p[2]) << 16) | (static_cast<size_t>(p[3]) << 24);
  // Less than a header or more than 16 MB (1 << 24 bytes) is refused before anything is created.
  if (cb < 12 || cb > (1u << 24)) {
    SetLastError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  HWND parent = hwndParent ? hwndParent : HWND_DESKTOP;
  HWND menu = WinCreateWindow(parent, WC_MENU, "", WS_CLIPSIBLINGS | WS_SAVEBITS, 0, 0, 0, 0, parent, HWND_TOP,
                              FID_MENU, nullptr, nullptr);
  if (!menu) return 0;
  size_t used = 0;
  if (!ReadTemplate(menu, p, cb, &used, 0)) {
    // Takes along the items and submenus that were read before the error.
    WinDestroyWindow(menu);
    SetLastError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  return menu;
}

BOOL APIENTRY WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem, ULONG fs) {
  // Bars and title buttons are refused: they lay out side by side and stay visible after tracking,
  // which does not suit a pop-up.
  if (!WinIsWindow(0, hwndMenu) || !TableOf<pm::Menu>().Find(hwndMenu) || Horizontal(hwndMenu)) {
    SetLastError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  if (Snap().top) EndTracking(-1, -1, false);
  // Tested before WM_INITMENU goes out, so a menu has to hold at least one item when this is
  // called.
  if (ItemsOf(hwndMenu).empty()) return FALSE;
  // Read after an earlier tracking has given the focus back and before this menu takes it, so it
  // is the window to return to.
  HWND back = FocusWindow();
  // A pop-up must be a child of the desktop, or it would be cut off at the edges of its parent.
  if (WinQueryWindow(hwndMenu, QW_PARENT) != HWND_DESKTOP) WinSetParent(hwndMenu, HWND_DESKTOP, FALSE);
  // The owner has to be in place first, because every message of the tracking goes to the owner of
  // the top menu.
  WinSetOwner(hwndMenu, hwndOwner);
  WinSendMsg(hwndOwner, WM_INITMENU, MPFROMSHORT(WinQueryWindowUShort(hwndMenu, QWS_ID)), MPFROMHWND(hwndMenu));
  if (!WinIsWindow(0, hwndMenu)) return FALSE;
  // Measured after WM_INITMENU, whose handler may have changed the items.
  Layout l = ListLayout(hwndMenu, ItemsOf(hwndMenu));
  POINTL p{x, y};
  WinMapWindowPoints(hwndParent ? hwndParent : HWND_DESKTOP, HWND_DESKTOP, &p, 1);
  LONG sw = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), sh = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  // On a screen 1024 wide a list of 200 asked for at x = 900 moves to 824. Without the flag the
  // position is taken as given.
  if (fs & PU_HCONSTRAIN) p.x = std::clamp<LONG>(p.x, 0, std::max<LONG>(0, sw - l.size.cx));
  if (fs & PU_VCONSTRAIN) p.y = std::clamp<LONG>(p.y, 0, std::max<LONG>(0, sh - l.size.cy));
  // Turns the flags into the bit mask ChoosingButton tests; if none is given, button 1 chooses.
  ULONG buttons = ((fs & PU_MOUSEBUTTON1) ? 1 : 0) | ((fs & PU_MOUSEBUTTON2) ? 2 : 0) | ((fs & PU_MOUSEBUTTON3) ? 4 : 0);
  if (!buttons) buttons = 1;
  // The two bits hold a number from 0 to 3: 0x10 gives 2, meaning that button 2 is down now and
  // its release may choose.
  int down = static_cast<int>((fs & 0x0018) >> 3);  // PU_MOUSEBUTTONnDOWN: n
  WinSetWindowPos(hwndMenu, HWND_TOP, p.x, p.y, l.size.cx, l.size.cy, SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
  // A button held down rules out keyboard mode.
  BeginTracking(hwndMenu, (fs & PU_KEYBOARD) != 0 && !down, down, buttons, back);
  if ((fs & PU_SELECTITEM) && idItem) {
    HWND where;
    int i;
    bool found;
    {
      TreeGuard g(TreeLock());
      // Only the pop-up's own items are searched, because its submenus are not open yet.
      found = Locate(hwndMenu, static_cast<USHORT>(idItem), false, &where, &i);
    }
    if (found) SetHilite(hwndMenu, i);
  }
  return TRUE;
}

}  // extern "C"
