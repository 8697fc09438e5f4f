// WC_LISTBOX: items of text and a handle in the blocked sequence of list_store.h (insertion,
// deletion, access by index, the sorted position and the next selected item in logarithmic
// time), single, multiple and extended selection, owner-drawn items, scroll bars of the
// platform's own class.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "pm/dos.h"
#include "wm/controls/controls.h"
#include "wm/controls/list_store.h"

namespace pm {

namespace {

using namespace ctl;

// ListBoxProc tells the two bars apart by WM_VSCROLL and WM_HSCROLL, not by these ids.
constexpr ULONG kVertId = 0xFFE1, kHorzId = 0xFFE2;
constexpr LONG kBorder = 1, kTextInset = 2;
constexpr LONG kScrollMax = 32000;  // scroll bar positions are 16 bits: long lists are scaled

// The sort and search key of a text, mapped in place on a copy. The zero COUNTRYCODE asks
// DosMapCase for the process's own country and code page. An empty text has an empty key and skips
// the call.
std::string Fold(const std::string& s) {
  std::string k = s;
  if (!k.empty()) {
    COUNTRYCODE cc{0, 0};
    DosMapCase(static_cast<ULONG>(k.size()), &cc, k.data());
  }
  return k;
}

// One per window, made in WM_CREATE and freed in WM_DESTROY. top, cursor and anchor are indexes
// into items, so Insert and Delete shift them to stay on the same items.
struct ListState {
  ListStore items;
  LONG top = 0;       // first item shown
  LONG cursor = 0;    // the cursor item
  LONG anchor = 0;    // extended selection: where Shift ranges start
  LONG xoff = 0;      // horizontal scroll in pels
  LONG height = 0;    // item height; 0: from the font
  bool ownHeight = false;  // set by LM_SETITEMHEIGHT or measured
  HWND vsb = 0, hsb = 0;
  // From a press that reached the list until the release or the loss of focus, also when the press
  // hit no item.
  bool tracking = false;
  bool acted = false;      // a press on an item under way (dragging follows it)
  bool moved = false;      // its selection changed and is not yet told
  bool stale = false;      // Arrange is due
  bool keepFocus = false;  // a combo box's list: clicks leave the focus where it is
  // 0 until Measure has run; WM_PRESPARAMCHANGED puts it back to 0.
  LONG fontHeight = 0;
};

LONG Count(const ListState& s) { return s.items.Count(); }
// An index in a message word. Lists of up to kShortItems items take the LIT_* values as 16-bit
// words (0xFFFD to 0xFFFF); longer ones, whose positions reach those values, take them as
// whole 32-bit words only, and answer "none" as 0xFFFFFFFF.
constexpr LONG kShortItems = 0xFFFC;
// In a list of 10 items 0xFFFE becomes -2. In one of 70000 items it stays 65534, an ordinary
// position, and only 0xFFFFFFFE gives -2.
LONG Index(ULONG v, LONG count) {
  if (v >= 0xFFFDu && v <= 0xFFFFu && count <= kShortItems) return static_cast<SHORT>(v);
  return static_cast<LONG>(v);
}
ULONG NoneFor(LONG count) { return count <= kShortItems ? LIT_NONE : 0xFFFFFFFFu; }
ULONG Style(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
bool Multiple(HWND hwnd) { return (Style(hwnd) & LS_MULTIPLESEL) != 0; }
bool Extended(HWND hwnd) { return (Style(hwnd) & LS_EXTENDEDSEL) != 0; }
bool OwnerDraw(HWND hwnd) { return (Style(hwnd) & LS_OWNERDRAW) != 0; }

// The measures of the font: taken once and again after a font change.
void Measure(HWND hwnd, ListState* s) {
  // A nonzero height doubles as the mark that the font was measured. The lower bound of 1 below
  // keeps a measured font from looking unmeasured, and keeps the divisions by the item height
  // defined.
  if (s->fontHeight) return;
  s->fontHeight = std::max<LONG>(1, FontHeight(hwnd));
}
// At least 1 whichever height is taken: LayoutOf and IndexAt divide by it.
LONG ItemHeight(HWND hwnd, ListState* s) {
  Measure(hwnd, s);
  return s->ownHeight && s->height > 0 ? s->height : s->fontHeight;
}

LONG TextWidthOf(HWND hwnd, const std::string& t) {
  HPS hps = WinGetPS(hwnd);
  SelectFont(hps, hwnd);
  // The inset counts on both sides: a text 50 pels wide needs 54.
  LONG w = TextWidth(hps, t.data(), static_cast<LONG>(t.size())) + 2 * kTextInset;
  // The default set is selected first, because GPI does not delete a character set that is still
  // current in the presentation space.
  GpiSetCharSet(hps, LCID_DEFAULT);
  GpiDeleteSetId(hps, 1);
  WinReleasePS(hps);
  return w;
}

struct Layout {
  RECTL items;  // where the items are drawn
  LONG rows;    // whole items that fit
  bool vert, horz;
};

// Divides the window inside the border between items and scroll bars. Each bar takes room that may
// make the other one necessary, so the flags are worked out twice. Window coordinates grow
// upwards, hence the horizontal bar raises yBottom.
Layout LayoutOf(HWND hwnd, ListState* s) {
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  WinInflateRect(0, &r, -kBorder, -kBorder);
  LONG cxv = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
  LONG cyh = WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
  LONG h = ItemHeight(hwnd, s);
  Layout l{r, 0, false, false};
  // Example: 100 by 100 pels, items 10 high, 10 items, the widest 105, bars 16 thick. Pass one
  // finds 10 rows and only horz; pass two has 84 pels left, 8 rows, and sets vert too.
  for (int pass = 0; pass < 2; ++pass) {
    l.items = r;
    if (l.vert) l.items.xRight -= cxv;
    if (l.horz) l.items.yBottom += cyh;
    l.rows = std::max<LONG>(1, (l.items.yTop - l.items.yBottom) / h);
    l.vert = Count(*s) > l.rows;
    l.horz = (Style(hwnd) & LS_HORZSCROLL) && s->items.Widest() > l.items.xRight - l.items.xLeft;
  }
  // The second pass may have turned a bar on after the rectangle was cut, so the rectangle and the
  // rows are taken once more from the final flags.
  l.items = r;
  if (l.vert) l.items.xRight -= cxv;
  if (l.horz) l.items.yBottom += cyh;
  l.rows = std::max<LONG>(1, (l.items.yTop - l.items.yBottom) / h);
  return l;
}

// The largest top that still fills the page: 25 items in 10 rows give 15. A list that fits gives
// 0.
LONG MaxTop(const ListState& s, const Layout& l) { return std::max<LONG>(0, Count(s) - l.rows); }

// The row of item i, in window coordinates, for items outside the view as well. With yTop 99,
// height 12 and top 5, item 7 lies from 63 to 75. The row is as wide as the widest item, so its
// highlight still reaches the right edge when the list is scrolled sideways.
RECTL ItemRect(HWND hwnd, ListState* s, const Layout& l, LONG i) {
  LONG h = ItemHeight(hwnd, s);
  LONG top = l.items.yTop - (i - s->top) * h;
  LONG right = std::max(l.items.xRight, l.items.xLeft + s->items.Widest());
  return RECTL{l.items.xLeft - s->xoff, top - h, right - s->xoff, top};
}

// Places and sets the scroll bars after any change of items, size or position.
void Arrange(HWND hwnd, ListState* s) {
  // Any Arrange also does the work that Later put off, so Settle need not repeat it.
  s->stale = false;
  Layout l = LayoutOf(hwnd, s);
  // Scroll, Delete and LM_SETTOPINDEX leave top unchecked against the page and count on this
  // clamp.
  s->top = std::clamp<LONG>(s->top, 0, MaxTop(*s, l));
  LONG width = l.items.xRight - l.items.xLeft;
  LONG maxX = std::max<LONG>(0, s->items.Widest() - width);
  // Without a horizontal bar there is no way to scroll back, so the offset returns to 0.
  s->xoff = l.horz ? std::clamp<LONG>(s->xoff, 0, maxX) : 0;
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  LONG cxv = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
  LONG cyh = WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
  if (s->vsb) {
    if (l.vert) {
      WinSetWindowPos(s->vsb, 0, l.items.xRight, l.items.yBottom, cxv, l.items.yTop - l.items.yBottom,
                      SWP_MOVE | SWP_SIZE | SWP_SHOW);
      // Beyond kScrollMax one bar step stands for several items: with max 64000 the range is 32000
      // and top 1000 shows as 500. The product is 64 bits wide, since 100000 * 32000 does not fit
      // a LONG. Scroll does the reverse.
      LONG max = MaxTop(*s, l), range = std::min(max, kScrollMax);
      LONG pos = max ? static_cast<LONG>(int64_t(s->top) * range / max) : 0;
      WinSendMsg(s->vsb, SBM_SETSCROLLBAR, MPFROMSHORT(pos), MPFROM2SHORT(0, range));
      // The thumb sizes travel as 16-bit words too: a list of 100000 items reports 32767.
      LONG total = std::min<LONG>(Count(*s), 0x7FFF), vis = std::min<LONG>(l.rows, total);
      WinSendMsg(s->vsb, SBM_SETTHUMBSIZE, MPFROM2SHORT(vis, total), MPVOID);
    } else {
      WinShowWindow(s->vsb, FALSE);
    }
  }
  if (s->hsb) {
    if (l.horz) {
      WinSetWindowPos(s->hsb, 0, l.items.xLeft, r.yBottom + kBorder, width, cyh, SWP_MOVE | SWP_SIZE | SWP_SHOW);
      // Scaled like the vertical bar, in pels instead of items.
      LONG range = std::min(maxX, kScrollMax);
      LONG pos = maxX ? static_cast<LONG>(int64_t(s->xoff) * range / maxX) : 0;
      WinSendMsg(s->hsb, SBM_SETSCROLLBAR, MPFROMSHORT(pos), MPFROM2SHORT(0, range));
      WinSendMsg(s->hsb, SBM_SETTHUMBSIZE, MPFROM2SHORT(std::min<LONG>(width, 0x7FFF),
                                                        std::min<LONG>(s->items.Widest(), 0x7FFF)), MPVOID);
    } else {
      WinShowWindow(s->hsb, FALSE);
    }
  }
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

// Item changes in bulk: the scroll bars and the first item shown are set once, before the
// next paint or whatever reads them.
void Later(HWND hwnd, ListState* s) {
  // The invalidation brings a WM_PAINT, and ListBoxProc settles before it paints. A thousand
  // insertions in a row thus cost one Arrange.
  s->stale = true;
  WinInvalidateRect(hwnd, nullptr, FALSE);
}
// Must run before top or the scroll bars are relied on after a Later; ListBoxProc calls it ahead
// of nearly every message.
void Settle(HWND hwnd, ListState* s) {
  if (!s->stale) return;
  s->stale = false;
  Arrange(hwnd, s);
}

// Scrolls by the least that shows item i whole: with top 0 and 10 rows, item 12 makes top 3. An
// item already in view leaves top alone, but Arrange still runs and repaints.
void Reveal(HWND hwnd, ListState* s, LONG i) {
  Layout l = LayoutOf(hwnd, s);
  if (i < s->top) s->top = i;
  else if (i >= s->top + l.rows) s->top = i - l.rows + 1;
  Arrange(hwnd, s);
}

void InvalidateItem(HWND hwnd, ListState* s, LONG i) {
  Layout l = LayoutOf(hwnd, s);
  // The extra row is the one that may be cut off at the bottom; Draw paints it as well.
  if (i < s->top || i >= s->top + l.rows + 1) return;
  RECTL r = ItemRect(hwnd, s, l, i);
  WinInvalidateRect(hwnd, &r, FALSE);
}

// Sets one item's selection; TRUE when it changed.
bool SetSel(HWND hwnd, ListState* s, LONG i, bool on) {
  // Select answers false both for an index outside the list and for an item already in that state,
  // so callers may pass either.
  if (!s->items.Select(i, on)) return false;
  InvalidateItem(hwnd, s, i);
  return true;
}
// Every selected item but `keep` deselected; TRUE when any changed.
bool DeselectAll(HWND hwnd, ListState* s, LONG keep = -1) {
  bool changed = false;
  // Goes from one selected item to the next, so the cost follows the selected items, not the
  // length of the list. Deselecting i does not disturb the walk, which resumes at i + 1. The
  // default keep of -1 matches no item.
  for (LONG i = s->items.FirstSelected(0); i >= 0; i = s->items.FirstSelected(i + 1))
    if (i != keep) changed |= SetSel(hwnd, s, i, false);
  return changed;
}
// Only the items from a to b (either order) selected.
bool SelectRange(HWND hwnd, ListState* s, LONG a, LONG b) {
  // Items already right are not touched or repainted: with 2 to 5 selected, a range of 4 to 7
  // drops 2 and 3 and adds 6 and 7.
  if (a > b) std::swap(a, b);
  bool changed = false;
  for (LONG i = s->items.FirstSelected(0); i >= 0; i = s->items.FirstSelected(i + 1))
    if (i < a || i > b) changed |= SetSel(hwnd, s, i, false);
  for (LONG i = a; i <= b; ++i) changed |= SetSel(hwnd, s, i, true);
  return changed;
}

void MoveCursor(HWND hwnd, ListState* s, LONG to) {
  InvalidateItem(hwnd, s, s->cursor);
  // In an empty list the upper bound is 0, not -1, so the cursor rests at 0.
  s->cursor = std::clamp<LONG>(to, 0, std::max<LONG>(0, Count(*s) - 1));
  InvalidateItem(hwnd, s, s->cursor);
  Reveal(hwnd, s, s->cursor);
}

// Returns the new item's index, LIT_ERROR for a position outside the list, or LIT_MEMERROR. Index
// has already turned the LIT_* words into negative values.
LONG Insert(HWND hwnd, ListState* s, LONG where, const char* text) {
  LONG count = Count(*s);
  LONG pos;
  // The copies, the fold and the store's own allocations all happen in here, before any index is
  // shifted: running out of memory leaves the list and its state as they were.
  try {
    ListItem item;
    item.text = text ? text : "";
    item.key = Fold(item.text);
    if (where == LIT_END) pos = count;
    else if (where == LIT_SORTASCENDING) pos = s->items.SortedPos(item.key, item.text);
    else if (where >= 0 && where <= count) pos = where;
    else return LIT_ERROR;
    s->items.Insert(pos, std::move(item));
  } catch (const std::bad_alloc&) {
    return LIT_MEMERROR;
  }
  // An insertion at or before the cursor pushes its item down by one, and the cursor goes with it.
  // In an empty list the cursor's 0 stands for no item: without the count test the first insertion
  // would move it to 1.
  if (count > 0 && s->cursor >= pos) ++s->cursor;
  if (count > 0 && s->anchor >= pos) ++s->anchor;
  // Strictly less: an item inserted exactly at top becomes the first one shown, while one above it
  // leaves the view on the same items.
  if (pos < s->top) ++s->top;
  // The owner measures before the insertion answers.
  LONG width = 0;
  if (OwnerDraw(hwnd)) {
    MRESULT m = WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), WM_MEASUREITEM,
                           MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)), MPFROMLONG(pos));
    // The reply holds the height in its low word and the width in its high word. All items share
    // one height, so a measured height only grows: answers of 14, 20 and 16 leave 20.
    LONG h = SHORT1FROMMR(m);
    width = SHORT2FROMMR(m);
    if (h > 0 && (!s->ownHeight || h > s->height)) {
      s->height = h;
      s->ownHeight = true;
    }
  } else if (Style(hwnd) & LS_HORZSCROLL) {
    // The text was moved into the store, so it is read back from there.
    width = TextWidthOf(hwnd, s->items.At(pos)->text);
  }
  if (width) s->items.SetWidth(pos, width);
  Later(hwnd, s);
  return pos;
}

// Returns the number of items left, or an error value with nothing changed.
LONG Delete(HWND hwnd, ListState* s, LONG i) {
  LONG count = Count(*s);
  if (i < 0 || i >= count) return LIT_ERROR;
  try {
    s->items.Erase(i);
  } catch (const std::bad_alloc&) {
    return LIT_MEMERROR;
  }
  // Only indexes past the deleted item move. A cursor on the deleted item keeps its index and so
  // lands on the item that followed.
  if (s->cursor > i) --s->cursor;
  if (s->anchor > i) --s->anchor;
  if (s->top > i) --s->top;
  // count is from before the deletion, so count - 2 is the new last index: with 5 items and the
  // cursor on 4, deleting item 4 leaves the cursor on 3.
  s->cursor = std::clamp<LONG>(s->cursor, 0, std::max<LONG>(0, count - 2));
  Later(hwnd, s);
  return count - 1;
}

void DeleteAll(HWND hwnd, ListState* s) {
  s->items.Clear();
  // The item height stays, whether set or measured, and applies to the items inserted next.
  s->top = s->cursor = s->anchor = s->xoff = 0;
  Later(hwnd, s);
}

// LM_SEARCHSTRING: from the item after `start` round to it; LIT_ERROR-free: -1 when none.
LONG Search(const ListState& s, USHORT flags, LONG start, const char* what) {
  LONG count = Count(s);
  if (!what || count == 0) return -1;
  std::string w = what;
  bool exactCase = flags & LSS_CASESENSITIVE;
  // The stored keys are folded, so the wanted text must be folded the same way to match them.
  if (!exactCase) w = Fold(w);
  // With 5 items and start 3 the order is 4, 0, 1, 2, 3: the start item comes last. A start
  // outside the list, such as a negative LIT_* value, begins at item 0.
  LONG from = (start < 0 || start >= count) ? 0 : start + 1;
  for (LONG k = 0; k < count; ++k) {
    LONG i = (from + k) % count;
    const ListItem* n = s.items.At(i);
    const std::string& t = exactCase ? n->text : n->key;
    // LSS_SUBSTRING wins when both flags are given; with neither, the whole text must match.
    bool hit = (flags & LSS_SUBSTRING) ? t.find(w) != std::string::npos
               : (flags & LSS_PREFIX)  ? t.compare(0, w.size(), w) == 0
                                       : t == w;
    if (hit) return i;
  }
  return -1;
}

// ---- Selection by the user ----
// The cursor moved to i by a key or the pointer: the selection follows as the style says.
// TRUE when the selection changed.
bool Follow(HWND hwnd, ListState* s, LONG i, bool shift, bool ctrl) {
  // MoveCursor clamps the index, so i is read back from the cursor before the selection uses it.
  MoveCursor(hwnd, s, i);
  i = s->cursor;
  if (Multiple(hwnd)) return false;  // only Space or a click toggles
  if (Extended(hwnd)) {
    // Ctrl moves the cursor and leaves the selection and the anchor alone.
    if (ctrl) return false;
    // Without Shift the anchor comes along and the range is the single item i. With Shift it
    // stays: from anchor 2, going to 5 selects 2 to 5, and then going to 3 leaves 2 to 3.
    if (!shift) s->anchor = i;
    return SelectRange(hwnd, s, s->anchor, i);
  }
  bool changed = DeselectAll(hwnd, s, i);
  // SetSel stands first so that it runs even when an item was deselected; the other way round, ||
  // would skip it.
  return SetSel(hwnd, s, i, true) || changed;
}

// A combo box's list shown on the desktop: it keeps the pointer while it is open.
bool Popup(HWND hwnd, const ListState* s) {
  return s->keepFocus && WinQueryWindow(hwnd, QW_PARENT) == WinQueryDesktopWindow(0, 0) &&
         WinIsWindowVisible(hwnd);
}

// The index under height y, which may lie outside the list: callers check or clamp it. yTop is
// exclusive: with yTop 100 and height 10, y from 99 down to 90 is the first row and 89 the second.
LONG IndexAt(HWND hwnd, ListState* s, const Layout& l, LONG y) {
  LONG h = ItemHeight(hwnd, s);
  LONG i = s->top + (l.items.yTop - 1 - y) / h;
  // Division rounds towards zero, so a point just above the items would count as the first row.
  // Any point above means one item up instead, which lets Drag scroll up a row at a time.
  if (y >= l.items.yTop) i = s->top - 1;
  return i;
}

bool InItems(const Layout& l, LONG x, LONG y) {
  return x >= l.items.xLeft && x < l.items.xRight && y >= l.items.yBottom && y < l.items.yTop;
}

void Click(HWND hwnd, ListState* s, LONG x, LONG y, USHORT kc) {
  Layout l = LayoutOf(hwnd, s);
  if (!InItems(l, x, y)) return;
  LONG i = IndexAt(hwnd, s, l, y);
  if (i < 0 || i >= Count(*s)) return;
  bool shift = kc & KC_SHIFT, ctrl = kc & KC_CTRL;
  // Set only when the press hit an item: without it moves do not drag, and the release does not
  // choose in an open drop-down list.
  s->acted = true;
  if (Multiple(hwnd) || (Extended(hwnd) && ctrl)) {
    MoveCursor(hwnd, s, i);
    s->anchor = i;
    SetSel(hwnd, s, i, !s->items.At(i)->sel);
    s->moved = true;  // told once, at the release
  } else if (Extended(hwnd)) {
    Follow(hwnd, s, i, shift, false);
    // Set even if Follow changed nothing, so in an extended list a press on an item leads to
    // LN_SELECT at the release.
    s->moved = true;
  } else if (Follow(hwnd, s, i, false, false)) {
    // A single selection is told while the button is down, as the press makes it.
    Notify(hwnd, LN_SELECT);
  }
}

void Drag(HWND hwnd, ListState* s, LONG y) {
  if (Multiple(hwnd) || Count(*s) == 0) return;
  Layout l = LayoutOf(hwnd, s);
  LONG i = std::clamp<LONG>(IndexAt(hwnd, s, l, y), 0, Count(*s) - 1);
  // Below the items the target is the first row not wholly in view, however far down the pointer
  // is: with top 0 and 10 rows that is item 10, and each further move goes one row on.
  if (y < l.items.yBottom) i = std::min<LONG>(Count(*s) - 1, s->top + l.rows);  // scrolls on
  if (i == s->cursor) return;
  if (Extended(hwnd)) {
    // Not through Follow, which without Shift would move the anchor to i and lose the range being
    // drawn out.
    MoveCursor(hwnd, s, i);
    SelectRange(hwnd, s, s->anchor, i);
    s->moved = true;
  } else if (Follow(hwnd, s, i, false, false)) {
    s->moved = true;
  }
}

// The next item after the cursor whose text starts with ch (case folded), round the list.
LONG NextWithLetter(const ListState& s, char ch) {
  LONG count = Count(s);
  char c[2] = {ch, 0};
  std::string k = Fold(c);
  // Counts to count inclusive, so the cursor item is tried last: from cursor 1 of 4 items the
  // order is 2, 3, 0, 1. Pressing a letter again steps through the items that share it.
  for (LONG n = 1; n <= count; ++n) {
    LONG i = (s.cursor + n) % count;
    const ListItem* it = s.items.At(i);
    if (!it->key.empty() && it->key[0] == k[0]) return i;
  }
  return -1;
}

// TRUE when the key was the list's own.
bool Key(HWND hwnd, ListState* s, USHORT fs, USHORT ch, USHORT vk) {
  if ((fs & KC_KEYUP) || (fs & KC_ALT)) return false;
  bool shift = fs & KC_SHIFT, ctrl = fs & KC_CTRL;
  LONG count = Count(*s);
  if (fs & KC_VIRTUALKEY) {
    Layout l = LayoutOf(hwnd, s);
    // -1 means no movement key, yet Up from item 0 or Page Up near the top can also produce it.
    // The test after the switch therefore names those two keys.
    LONG to = -1;
    switch (vk) {
      case VK_UP: to = s->cursor - 1; break;
      case VK_DOWN: to = s->cursor + 1; break;
      // One row less than a page, so a row of the old page stays in sight; at least one item.
      case VK_PAGEUP: to = s->cursor - (l.rows > 1 ? l.rows - 1 : 1); break;
      case VK_PAGEDOWN: to = s->cursor + (l.rows > 1 ? l.rows - 1 : 1); break;
      case VK_HOME: to = 0; break;
      case VK_END: to = count - 1; break;
      case VK_SPACE:
        if (Multiple(hwnd) || Extended(hwnd)) {
          if (count && SetSel(hwnd, s, s->cursor, !s->items.At(s->cursor)->sel)) Notify(hwnd, LN_SELECT);
          s->anchor = s->cursor;
          return true;
        }
        // In a single-selection list Space moves nothing, and the character branch below leaves it
        // out too, so the key goes on to the default procedure.
        break;
      case VK_ENTER:
      case VK_NEWLINE:
        Notify(hwnd, LN_ENTER);
        return true;
      default:
        break;
    }
    if (to != -1 || vk == VK_UP || vk == VK_PAGEUP) {
      if (count == 0) return true;
      to = std::clamp<LONG>(to, 0, count - 1);
      // A single-selection list with nothing selected selects the cursor item itself.
      bool fresh = !Multiple(hwnd) && !Extended(hwnd) && s->items.FirstSelected(0) < 0;
      // With nothing selected and the cursor on 0, Down selects item 0 rather than item 1.
      if (fresh && (vk == VK_UP || vk == VK_DOWN)) to = s->cursor;  // the cursor item first
      // A key that leads nowhere, such as Down on the last item, sends no notification but still
      // counts as used.
      if ((to != s->cursor || fresh) && Follow(hwnd, s, to, shift, ctrl)) Notify(hwnd, LN_SELECT);
      return true;
    }
  }
  // Space and control codes are left out, as are codes above one byte. Any other character is used
  // up even if no item starts with it.
  if ((fs & KC_CHAR) && !ctrl && ch > 0x20 && ch <= 0xFF && count) {
    LONG i = NextWithLetter(*s, static_cast<char>(ch));
    if (i >= 0 && Follow(hwnd, s, i, false, false)) Notify(hwnd, LN_SELECT);
    return true;
  }
  return false;
}

// ---- Drawing ----
void DrawText(const Paint& p, const RECTL& r, const std::string& t, bool sel) {
  LONG fore = sel ? WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEFOREGROUND, 0)
                  : Color(p.hwnd, PP_FOREGROUNDCOLOR, SYSCLR_WINDOWTEXT);
  // Comes last so that a disabled list is greyed on selected items too.
  if (!p.enabled) fore = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
  RECTL tr{r.xLeft + kTextInset, r.yBottom, r.xRight, r.yTop};
  WinDrawText(p.hps, static_cast<LONG>(t.size()), t.c_str(), &tr, fore, 0, DT_LEFT | DT_VCENTER);
}

// Paints from the outside in: border, corner, background, then the rows. The scroll bars are
// windows of their own and paint themselves.
void Draw(const Paint& p, ListState* s) {
  HWND hwnd = p.hwnd;
  HPS hps = p.hps;
  LONG back = Color(hwnd, PP_BACKGROUNDCOLOR, SYSCLR_ENTRYFIELD);
  Bevel(hps, p.rc, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0),
        WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0), kBorder);
  Layout l = LayoutOf(hwnd, s);
  RECTL inner = p.rc;
  WinInflateRect(0, &inner, -kBorder, -kBorder);
  if (l.vert && l.horz) {  // the corner between the scroll bars
    RECTL corner{l.items.xRight, inner.yBottom, inner.xRight, l.items.yBottom};
    Fill(hps, corner, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0));
  }
  Fill(hps, l.items, back);
  // After the border and the corner, which lie outside it. A row cut off at the bottom or shifted
  // by xoff would otherwise run over them.
  GpiIntersectClipRectangle(hps, &l.items);
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
  bool owned = OwnerDraw(hwnd) && owner;
  LONG last = std::min<LONG>(Count(*s), s->top + l.rows + 1);
  for (LONG i = s->top; i < last; ++i) {
    ListItem* n = s->items.At(i);
    RECTL r = ItemRect(hwnd, s, l, i);
    // Filled before the owner is asked, so an owner-drawn item starts on the highlight.
    if (n->sel) Fill(hps, r, WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEBACKGROUND, 0));
    bool drawn = false;
    if (owned) {
      OWNERITEM oi{};
      oi.hwnd = hwnd;
      oi.hps = hps;
      // Equal old and new states ask the owner for the whole item, not just for a change of
      // highlight.
      oi.fsState = oi.fsStateOld = n->sel ? TRUE : FALSE;
      oi.rclItem = r;
      oi.idItem = i;
      oi.hItem = n->handle;
      // A zero reply means the owner did not draw this item, and the list draws its text itself.
      drawn = SHORT1FROMMR(WinSendMsg(owner, WM_DRAWITEM, MPFROMSHORT(id), MPFROMP(&oi))) != 0;
      // The owner may have changed the PS: the list's own colours and font again.
      GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
      GpiSetMix(hps, FM_OVERPAINT);
      GpiSetBackMix(hps, BM_LEAVEALONE);
      GpiSetCharSet(hps, 1);
    }
    if (!drawn) DrawText(p, r, n->text, n->sel);
    // Drawn last, over the text, and on owner-drawn items as well.
    if (i == s->cursor && HasFocus(hwnd)) FocusRect(hps, r);
  }
}

void Scroll(HWND hwnd, ListState* s, bool vert, USHORT cmd, SHORT pos) {
  Layout l = LayoutOf(hwnd, s);
  if (vert) {
    LONG max = MaxTop(*s, l), range = std::min(max, kScrollMax);
    switch (cmd) {
      // The steps may run past either end, as -1 at the top; Arrange clamps them.
      case SB_LINEUP: --s->top; break;
      case SB_LINEDOWN: ++s->top; break;
      case SB_PAGEUP: s->top -= std::max<LONG>(1, l.rows - 1); break;
      case SB_PAGEDOWN: s->top += std::max<LONG>(1, l.rows - 1); break;
      case SB_SLIDERTRACK:
      // The inverse of the scaling in Arrange: with max 64000 and range 32000, position 500 gives
      // top 1000.
      case SB_SLIDERPOSITION: s->top = range ? static_cast<LONG>(int64_t(pos) * max / range) : 0; break;
      // Other commands, SB_ENDSCROLL among them, move nothing and so cause no repaint.
      default: return;
    }
  } else {
    LONG width = l.items.xRight - l.items.xLeft;
    LONG maxX = std::max<LONG>(0, s->items.Widest() - width), range = std::min(maxX, kScrollMax);
    // A line step sideways is one item height in pels.
    LONG step = std::max<LONG>(1, ItemHeight(hwnd, s));
    switch (cmd) {
      case SB_LINELEFT: s->xoff -= step; break;
      case SB_LINERIGHT: s->xoff += step; break;
      case SB_PAGELEFT: s->xoff -= width; break;
      case SB_PAGERIGHT: s->xoff += width; break;
      case SB_SLIDERTRACK:
      case SB_SLIDERPOSITION: s->xoff = range ? static_cast<LONG>(int64_t(pos) * maxX / range) : 0; break;
      default: return;
    }
  }
  Arrange(hwnd, s);
}

}  // namespace

// The window procedure. The state is missing before WM_CREATE and after WM_DESTROY, and messages
// then go to the default procedure. Put-off changes are settled before the switch, so the cases
// below see a valid top.
MRESULT EXPENTRY ListBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  ListState* s = StateOf<ListState>(hwnd);
  // Ahead of Common, so the new font is measured whatever Common answers for this message.
  if (s && (msg == WM_PRESPARAMCHANGED)) {
    s->fontHeight = 0;  // measure again
    Arrange(hwnd, s);
  }
  if (Common(hwnd, msg, mp1, mp2)) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  if (!s && msg != WM_CREATE) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  // The three bulk messages are left out so that a run of them is arranged once at its end, and
  // WM_DESTROY because the state is about to go.
  if (s && msg != WM_CREATE && msg != WM_DESTROY && msg != LM_INSERTITEM && msg != LM_DELETEITEM &&
      msg != LM_DELETEALL)
    Settle(hwnd, s);
  switch (msg) {
    case WM_CREATE: {
      s = MakeState<ListState>(hwnd);
      // Both bars start with no size and not visible; Arrange places and shows them when LayoutOf
      // finds them needed. This window is their owner and gets their scroll messages.
      s->vsb = WinCreateWindow(hwnd, WC_SCROLLBAR, "", SBS_VERT, 0, 0, 0, 0, hwnd, HWND_TOP, kVertId,
                               nullptr, nullptr);
      s->hsb = WinCreateWindow(hwnd, WC_SCROLLBAR, "", SBS_HORZ, 0, 0, 0, 0, hwnd, HWND_TOP, kHorzId,
                               nullptr, nullptr);
      return nullptr;
    }
    case WM_DESTROY:
      FreeState<ListState>(hwnd);
      return nullptr;
    case WM_SIZE:
      Arrange(hwnd, s);
      return nullptr;
    case WM_PAINT:
      PaintWith(hwnd, [&](const Paint& p) { Draw(p, s); });
      return nullptr;
    case WM_VSCROLL:
    case WM_HSCROLL:
      Scroll(hwnd, s, msg == WM_VSCROLL, SHORT2FROMMP(mp2), static_cast<SHORT>(SHORT1FROMMP(mp2)));
      // A press on a bar of an open drop-down list gave up the capture in WM_BUTTON1DOWN; the list
      // takes it back when the scrolling ends.
      if (SHORT2FROMMP(mp2) == SB_ENDSCROLL && Popup(hwnd, s)) WinSetCapture(HWND_DESKTOP, hwnd);
      return nullptr;
    case LM_QUERYITEMCOUNT: return MRFROMLONG(Count(*s));
    case LM_INSERTITEM:
      return MRFROMLONG(Insert(hwnd, s, Index(LONGFROMMP(mp1), Count(*s)),
                               static_cast<const char*>(PVOIDFROMMP(mp2))));
    case LM_DELETEITEM: return MRFROMLONG(Delete(hwnd, s, Index(LONGFROMMP(mp1), Count(*s))));
    case LM_DELETEALL:
      DeleteAll(hwnd, s);
      return MRFROMSHORT(TRUE);
    case LM_SELECTITEM: {
      LONG i = Index(LONGFROMMP(mp1), Count(*s));
      bool on = SHORT1FROMMP(mp2) != 0;
      // Tested on the raw word, before the range check would turn the negative index away.
      if (LONGFROMMP(mp1) == NoneFor(Count(*s))) {
        DeselectAll(hwnd, s);
      } else if (i < 0 || i >= Count(*s)) {
        return MRFROMSHORT(FALSE);
      } else {
        // A single-selection list must not end up with two selected items. Item i is kept out, so
        // it does not flicker off and on.
        if (on && !Multiple(hwnd) && !Extended(hwnd)) DeselectAll(hwnd, s, i);
        SetSel(hwnd, s, i, on);
        if (on) {
          // The old cursor row is marked before the cursor leaves it.
          InvalidateItem(hwnd, s, s->cursor);
          s->cursor = s->anchor = i;
          Reveal(hwnd, s, i);
        }
      }
      // Sent even when the item was already in the wanted state.
      Notify(hwnd, LN_SELECT);
      return MRFROMSHORT(TRUE);
    }
    case LM_QUERYSELECTION: {
      // The search begins after the given item, so a caller passes each answer back in: with 2 and
      // 5 selected, LIT_FIRST gives 2, then 2 gives 5, then 5 gives none.
      LONG after = Index(LONGFROMMP(mp1), Count(*s));
      LONG i = s->items.FirstSelected(after < 0 ? 0 : after + 1);
      return MRFROMLONG(i < 0 ? NoneFor(Count(*s)) : static_cast<ULONG>(i));
    }
    case LM_SEARCHSTRING:
      // The start index is sign-extended, so a LIT_* word turns negative and Search begins at item
      // 0.
      return MRFROMLONG(Search(*s, SHORT1FROMMP(mp1), static_cast<SHORT>(SHORT2FROMMP(mp1)),
                               static_cast<const char*>(PVOIDFROMMP(mp2))));
    case LM_QUERYITEMTEXTLENGTH: {
      ListItem* n = s->items.At(Index(LONGFROMMP(mp1), Count(*s)));
      return MRFROMLONG(n && Index(LONGFROMMP(mp1), Count(*s)) >= 0 ? static_cast<LONG>(n->text.size())
                                                                       : LIT_ERROR);
    }
    case LM_QUERYITEMTEXT: {
      // The index shares mp1 with the buffer size, so each has 16 bits.
      LONG i = Index(SHORT1FROMMP(mp1), Count(*s));
      size_t size = SHORT2FROMMP(mp1);
      char* buf = static_cast<char*>(PVOIDFROMMP(mp2));
      ListItem* n = i >= 0 ? s->items.At(i) : nullptr;
      if (!buf || size == 0) return MRFROMLONG(0);
      if (!n) {
        buf[0] = 0;
        return MRFROMLONG(0);
      }
      // The size includes the closing zero: a buffer of 4 gets "Sun" of "Sunday" and the answer is
      // 3.
      size_t k = std::min(size - 1, n->text.size());
      std::memcpy(buf, n->text.data(), k);
      buf[k] = 0;
      return MRFROMLONG(static_cast<LONG>(k));
    }
    case LM_SETITEMTEXT: {
      LONG i = Index(LONGFROMMP(mp1), Count(*s));
      ListItem* n = i >= 0 ? s->items.At(i) : nullptr;
      if (!n) return MRFROMSHORT(FALSE);
      const char* t = static_cast<const char*>(PVOIDFROMMP(mp2));
      std::string text = t ? t : "";
      std::string key = Fold(text);
      // The item keeps its index even if the new text would sort elsewhere. The new key goes with
      // the text, so later searches match it.
      s->items.SetText(i, std::move(text), std::move(key));
      InvalidateItem(hwnd, s, i);
      return MRFROMSHORT(TRUE);
    }
    case LM_SETITEMHANDLE: {
      LONG i = Index(LONGFROMMP(mp1), Count(*s));
      ListItem* n = i >= 0 ? s->items.At(i) : nullptr;
      if (!n) return MRFROMSHORT(FALSE);
      n->handle = LONGFROMMP(mp2);
      InvalidateItem(hwnd, s, i);
      return MRFROMSHORT(TRUE);
    }
    case LM_QUERYITEMHANDLE: {
      LONG i = Index(LONGFROMMP(mp1), Count(*s));
      ListItem* n = i >= 0 ? s->items.At(i) : nullptr;
      return MRFROMLONG(n ? n->handle : 0);
    }
    case LM_SETITEMHEIGHT: {
      LONG h = static_cast<SHORT>(SHORT1FROMMP(mp1));
      if (h <= 0) return MRFROMSHORT(FALSE);
      // Replaces any measured height, larger or smaller; a taller WM_MEASUREITEM answer can still
      // raise it later.
      s->height = h;
      s->ownHeight = true;
      Arrange(hwnd, s);
      return MRFROMSHORT(TRUE);
    }
    case LM_QUERYTOPINDEX: return MRFROMLONG(Count(*s) ? static_cast<ULONG>(s->top) : LIT_NONE);
    case LM_SETTOPINDEX: {
      LONG i = Index(LONGFROMMP(mp1), Count(*s));
      if (i < 0 || i >= Count(*s)) return MRFROMSHORT(FALSE);
      // The answer is TRUE even if Arrange then lowers it: with 25 items and 10 rows, asking for
      // 20 shows from 15.
      s->top = i;
      Arrange(hwnd, s);
      return MRFROMSHORT(TRUE);
    }
    case LM_KEEPFOCUS:
      s->keepFocus = SHORT1FROMMP(mp1) != 0;
      return nullptr;
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_LISTBOX);
    case WM_SETFOCUS: {
      bool gaining = SHORT1FROMMP(mp2);
      // Losing the focus in the middle of a drag ends it, or the list would hold the pointer with
      // no release expected.
      if (!gaining && s->tracking) {
        s->tracking = false;
        WinSetCapture(HWND_DESKTOP, 0);
      }
      InvalidateItem(hwnd, s, s->cursor);
      Notify(hwnd, gaining ? LN_SETFOCUS : LN_KILLFOCUS);
      return nullptr;
    }
    case WM_BUTTON1DOWN: {
      if (!WinIsWindowEnabled(hwnd)) return MRFROMSHORT(TRUE);
      if (Popup(hwnd, s)) {
        // A combo box's open list holds the pointer: a press outside closes it, one on a
        // scroll bar goes to the scroll bar.
        POINTL pt{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
        RECTL all;
        WinQueryWindowRect(hwnd, &all);
        if (!WinPtInRect(0, &all, &pt)) {
          WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), CBM_SHOWLIST, MPFROMSHORT(FALSE), MPVOID);
          return MRFROMSHORT(TRUE);
        }
        for (HWND sb : {s->vsb, s->hsb}) {
          SWP swp;
          if (!sb || !WinIsWindowVisible(sb) || !WinQueryWindowPos(sb, &swp)) continue;
          if (pt.x >= swp.x && pt.x < swp.x + swp.cx && pt.y >= swp.y && pt.y < swp.y + swp.cy) {
            // Released first so that the bar can take the capture itself. The point is passed on
            // relative to the bar: x 95 on a bar at 90 becomes 5.
            WinSetCapture(HWND_DESKTOP, 0);
            return WinSendMsg(sb, msg, MPFROM2SHORT(pt.x - swp.x, pt.y - swp.y), mp2);
          }
        }
      }
      if (!s->keepFocus && !HasFocus(hwnd)) WinSetFocus(HWND_DESKTOP, hwnd);
      if (!StateOf<ListState>(hwnd)) return MRFROMSHORT(TRUE);  // the owner destroyed it
      // Clears what an earlier press may have left before Click sets them anew.
      s->acted = s->moved = false;
      Click(hwnd, s, static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1)),
            SHORT2FROMMP(mp2));
      s->tracking = true;
      WinSetCapture(HWND_DESKTOP, hwnd);
      return MRFROMSHORT(TRUE);
    }
    case WM_MOUSEMOVE:
      ControlPointer(hwnd, SPTR_ARROW);
      if (s->tracking && s->acted) Drag(hwnd, s, static_cast<SHORT>(SHORT2FROMMP(mp1)));
      return MRFROMSHORT(TRUE);
    case WM_BUTTON1UP:
      if (s->tracking) {
        s->tracking = false;
        // Read before LN_SELECT goes out: the owner may hide or destroy the list while handling
        // it, and the choice below needs the earlier answer.
        bool popup = Popup(hwnd, s);
        // An open drop-down list keeps the pointer, so that it still sees a press outside and can
        // close.
        if (!popup) WinSetCapture(HWND_DESKTOP, 0);
        bool acted = s->acted;
        s->acted = false;
        if (s->moved) {
          s->moved = false;
          Notify(hwnd, LN_SELECT);
        }
        // An open drop-down list: the release on an item is the choice.
        if (acted && popup && StateOf<ListState>(hwnd)) Notify(hwnd, LN_ENTER);
      }
      return MRFROMSHORT(TRUE);
    case WM_BUTTON1DBLCLK: {
      if (!WinIsWindowEnabled(hwnd)) return MRFROMSHORT(TRUE);
      Layout l = LayoutOf(hwnd, s);
      LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
      LONG i = IndexAt(hwnd, s, l, y);
      // Changes no selection; a double click on the border, on a bar or below the last item does
      // nothing.
      if (InItems(l, x, y) && i >= 0 && i < Count(*s)) Notify(hwnd, LN_ENTER);
      return MRFROMSHORT(TRUE);
    }
    case WM_CHAR:
      // A disabled list, or a key that Key did not use, leaves the message to the default
      // procedure.
      if (WinIsWindowEnabled(hwnd) && Key(hwnd, s, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)))
        return MRFROMSHORT(TRUE);
      break;
    default:
      break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm
