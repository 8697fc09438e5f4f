// WC_MLE: multi-line editing over the text model of mle_text.h, word wrap at the window width,
// its own scroll bars, selection by mouse and keys, CR LF in the window text.
#include <algorithm>
#include <cstring>
#include <vector>

#include "wm/controls/controls.h"
#include "wm/controls/mle_text.h"

namespace pm {

namespace {

using namespace ctl;

constexpr size_t kDefaultLimit = 65535;
constexpr USHORT kVertId = 1, kHorzId = 2;
constexpr LONG kBarMax = 32000;  // scroll bar positions are SHORTs: rows beyond are scaled

// The row count the text model holds for a line has to equal what RowStarts gives for the current
// widths, tab and wrapWidth. After a change to a line's text, the font or the window width, Rewrap
// must run before a row number is used again.
struct MleState {
  MleText text;
  size_t limit = kDefaultLimit;
  // Both are points in the text. The anchor stays put while a selection is extended and the cursor
  // moves, so either may be the larger; equal values mean that nothing is selected. SelMin and
  // SelMax put them in order.
  size_t anchor = 0, cursor = 0;
  size_t topRow = 0;
  LONG xOffset = 0;
  // A value of -1 means no goal is set. VerticalMove then takes the cursor's current x, and edits
  // and sideways moves set it back to -1.
  LONG goalX = -1;  // the x that Up and Down keep
  bool insert = true, tracking = false, changed = false;
  bool hasFont = false;
  FATTRS font{};
  LONG widths[256] = {};
  LONG asc = 0, desc = 0, tab = 8;
  LONG wrapWidth = 0;  // 0: no wrapping
  HWND vbar = 0, hbar = 0;
};

ULONG Style(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
bool ReadOnly(HWND hwnd) { return (Style(hwnd) & MLS_READONLY) != 0; }
// A horizontal scroll bar style overrides word wrap, so a control with both styles has long lines
// that scroll sideways.
bool WordWrap(HWND hwnd) {
  ULONG s = Style(hwnd);
  return (s & MLS_WORDWRAP) && !(s & MLS_HSCROLL);
}
size_t SelMin(const MleState& s) { return std::min(s.anchor, s.cursor); }
size_t SelMax(const MleState& s) { return std::max(s.anchor, s.cursor); }
// Never below 1, because VisibleRows, PointFromMouse and Draw divide by it.
LONG LineHeight(const MleState& s) { return std::max<LONG>(1, s.asc + s.desc); }

// Each presentation space from here must go back through ReleaseControlPS, which drops the font
// set as well as the space.
HPS ControlPS(HWND hwnd, const MleState& s) {
  HPS hps = WinGetPS(hwnd);
  SelectFont(hps, hwnd, s.hasFont ? &s.font : nullptr);
  return hps;
}
void ReleaseControlPS(HPS hps) {
  // The default set is selected first because GPI does not delete a set id that is still current.
  GpiSetCharSet(hps, LCID_DEFAULT);
  GpiDeleteSetId(hps, 1);
  WinReleasePS(hps);
}

// The text area: inside the border and margin, beside the scroll bars.
RECTL Area(HWND hwnd) {
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  ULONG st = Style(hwnd);
  if (st & MLS_BORDER) WinInflateRect(0, &r, -3, -3);
  if (st & MLS_VSCROLL) r.xRight -= WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
  // Window coordinates start at the bottom left, so the horizontal bar raises the bottom edge. The
  // two checks below turn a window too small for its border and bars into an empty area, not one
  // of negative size.
  if (st & MLS_HSCROLL) r.yBottom += WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
  if (r.xRight < r.xLeft) r.xRight = r.xLeft;
  if (r.yTop < r.yBottom) r.yTop = r.yBottom;
  return r;
}

size_t VisibleRows(HWND hwnd, const MleState& s) {
  RECTL a = Area(hwnd);
  // Counts whole rows only: a height of 100 with lines of 16 gives 6, while Draw rounds up and
  // paints 7. The minimum of 1 keeps paging and Reveal working in a window lower than one line.
  return static_cast<size_t>(std::max<LONG>(1, (a.yTop - a.yBottom) / LineHeight(s)));
}

LONG Advance(const MleState& s, unsigned char c, LONG x) {
  // A tab runs to the next stop, measured from the start of the row. With stops every 64, a tab at
  // x = 70 is 64 - 6 = 58 wide and ends at 128. Metrics keeps tab at 1 or more, so the remainder
  // is defined.
  if (c == '\t') return s.tab - (x % s.tab);
  return s.widths[c];
}

// Where the display rows of a line start; wrapping breaks after the last blank that fits, or
// inside a word longer than the row.
std::vector<size_t> RowStarts(const MleState& s, const std::string& line) {
  // The result holds at least the start 0, so an empty line still has one row. Callers rely on
  // this when they index it.
  std::vector<size_t> starts{0};
  if (s.wrapWidth <= 0) return starts;
  LONG x = 0;
  size_t rowStart = 0, lastBreak = std::string::npos;
  for (size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    LONG adv = Advance(s, c, x);
    // The test on i lets the first character of a row stay even if it is wider than the row. Each
    // row thus takes at least one character, and no start is repeated.
    if (x + adv > s.wrapWidth && i > rowStart) {
      // With a wrap width of 50 and characters 10 wide, "abc defgh" overflows at i = 5. The last
      // break is 4, so the starts become 0 and 4 and the blank stays on the upper row. "abcdefg"
      // has no break and is cut at 5.
      size_t at = (lastBreak != std::string::npos && lastBreak > rowStart) ? lastBreak : i;
      starts.push_back(at);
      rowStart = at;
      lastBreak = std::string::npos;
      x = 0;
      // The characters between the break and i have moved to the new row, so their width is added
      // up again from 0. The advance of c is taken again too, since c may be a tab, whose width
      // depends on x.
      for (size_t k = at; k < i; ++k) x += Advance(s, static_cast<unsigned char>(line[k]), x);
      adv = Advance(s, c, x);
    }
    x += adv;
    if (c == ' ' || c == '\t') lastBreak = i + 1;
  }
  return starts;
}

// The model keeps only the number of rows; the positions are worked out by RowStarts on each use.
// If the count were stale, LineOfRow could answer a row index beyond the starts that callers look
// up.
void Rewrap(MleState* s, size_t line) { s->text.SetRows(line, RowStarts(*s, s->text.Line(line)).size()); }

void Metrics(HWND hwnd, MleState* s) {
  HPS hps = ControlPS(hwnd, *s);
  GpiQueryWidthTable(hps, 0, 256, s->widths);
  FontExtents(hps, &s->asc, &s->desc);
  ReleaseControlPS(hps);
  // The order matters: the tab width comes from the new width table, and wrapping needs the
  // widths, the tab and the wrap width, so the lines are rewrapped last.
  s->tab = std::max<LONG>(1, 8 * s->widths[static_cast<unsigned char>(' ')]);
  RECTL a = Area(hwnd);
  // Leaving out one pixel keeps the cursor position at the end of a full row inside the area. The
  // result is at least 1 because 0 would switch wrapping off.
  s->wrapWidth = WordWrap(hwnd) ? std::max<LONG>(1, a.xRight - a.xLeft - 1) : 0;
  for (size_t l = 0; l < s->text.Lines(); ++l) Rewrap(s, l);
}

// The row of a point and its x from the row's start.
void Locate(const MleState& s, size_t point, size_t* row, LONG* x) {
  size_t line = s.text.LineOf(point);
  size_t off = point - s.text.LineStart(line);
  const std::string& str = s.text.Line(line);
  std::vector<size_t> starts = RowStarts(s, str);
  // Finds the last start not beyond the offset. With starts 0 and 4, offset 3 is on row 0 and
  // offset 4 on row 1, so a point at a wrap belongs to the lower row. As the first start is 0, the
  // subtraction cannot go below 0.
  size_t r = static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), off) - starts.begin()) - 1;
  *row = s.text.RowOfLine(line) + r;
  LONG px = 0;
  for (size_t k = starts[r]; k < off; ++k) px += Advance(s, static_cast<unsigned char>(str[k]), px);
  *x = px;
}

// The point nearest to x on a display row.
size_t PointAt(const MleState& s, size_t row, LONG x) {
  size_t r;
  size_t line = s.text.LineOfRow(row, &r);
  const std::string& str = s.text.Line(line);
  std::vector<size_t> starts = RowStarts(s, str);
  size_t from = starts[r];
  // On a wrapped row the last point offered is before its final character, because Locate puts the
  // point after it on the next row. With starts 0 and 4, row 0 ends at point 3.
  size_t to = r + 1 < starts.size() ? starts[r + 1] - 1 : str.size();  // before the wrap
  if (r + 1 < starts.size() && to < from) to = from;
  LONG px = 0;
  size_t i = from;
  for (; i < to; ++i) {
    LONG adv = Advance(s, static_cast<unsigned char>(str[i]), px);
    // The left half of a character gives the point before it, the right half the point after. With
    // widths of 10, x = 14 gives index 1 and x = 15 gives index 2. An x left of the row gives its
    // start.
    if (x < px + adv / 2) break;
    px += adv;
  }
  return s.text.LineStart(line) + i;
}

void UpdateBars(HWND hwnd, MleState* s) {
  size_t vis = VisibleRows(hwnd, *s);
  if (s->vbar) {
    size_t total = s->text.TotalRows();
    size_t maxTop = total > vis ? total - vis : 0;
    LONG last = static_cast<LONG>(std::min<size_t>(maxTop, kBarMax));
    // Beyond kBarMax rows the position is scaled: with a maxTop of 64000, top row 32000 is shown
    // as 16000. Scroll applies the reverse, so the two formulas must change together.
    LONG pos = maxTop ? static_cast<LONG>(s->topRow * static_cast<size_t>(last) / maxTop) : 0;
    WinSendMsg(s->vbar, SBM_SETSCROLLBAR, MPFROMSHORT(pos), MPFROM2SHORT(0, last));
    WinSendMsg(s->vbar, SBM_SETTHUMBSIZE,
               MPFROM2SHORT(std::min<size_t>(vis, kBarMax), std::min<size_t>(total, kBarMax)), MPVOID);
  }
  if (s->hbar) {
    RECTL a = Area(hwnd);
    LONG w = a.xRight - a.xLeft;
    // The widest line is not tracked: the range reaches one window width past the view.
    LONG last = std::min<LONG>(s->xOffset + w, kBarMax);
    WinSendMsg(s->hbar, SBM_SETSCROLLBAR, MPFROMSHORT(s->xOffset), MPFROM2SHORT(0, last));
    WinSendMsg(s->hbar, SBM_SETTHUMBSIZE, MPFROM2SHORT(w, std::min<LONG>(last + w, kBarMax)), MPVOID);
  }
}

void PlaceCursor(HWND hwnd, MleState* s) {
  // PM shows a single cursor, so a control without the focus must not move it.
  if (!HasFocus(hwnd)) return;
  size_t row;
  LONG x;
  Locate(*s, s->cursor, &row, &x);
  RECTL a = Area(hwnd);
  // The inner min stops the unsigned subtraction from wrapping when the cursor's row is above the
  // top row. The added 1 gives the bottom edge of the row, as y grows upwards.
  LONG y = a.yTop - static_cast<LONG>(row - std::min(row, s->topRow) + 1) * LineHeight(*s);
  bool shown = row >= s->topRow && row < s->topRow + VisibleRows(hwnd, *s);
  // CURSOR_SETPOS only moves the cursor that already exists. When its row is scrolled out of view,
  // it is put four line heights above the text area.
  WinCreateCursor(hwnd, a.xLeft + x - s->xOffset, shown ? y : a.yTop + LineHeight(*s) * 4, 0,
                  LineHeight(*s), CURSOR_SETPOS, nullptr);
}

// Scrolls so that the cursor is in view; repaints.
void Reveal(HWND hwnd, MleState* s) {
  size_t row;
  LONG x;
  Locate(*s, s->cursor, &row, &x);
  size_t vis = VisibleRows(hwnd, *s);
  if (row < s->topRow) s->topRow = row;
  // Scrolls just far enough to make the cursor's row the last whole one: with 6 rows visible and
  // the cursor on row 8, the top becomes 3.
  if (row >= s->topRow + vis) s->topRow = row - vis + 1;
  RECTL a = Area(hwnd);
  LONG w = a.xRight - a.xLeft;
  if (!WordWrap(hwnd)) {
    if (x < s->xOffset) s->xOffset = std::max<LONG>(0, x - w / 4);
    // Jumps by a quarter of the width so that typing at the edge does not scroll at every
    // character. With w = 200 and x = 200 the offset becomes 50, which shows the cursor at 150.
    if (x >= s->xOffset + w) s->xOffset = x - w + w / 4;
  } else {
    s->xOffset = 0;
  }
  UpdateBars(hwnd, s);
  PlaceCursor(hwnd, s);
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

// The changed lines must already be rewrapped, since Reveal works with row numbers. The owner is
// told last, so it finds the text, selection and view in their new state if it queries the control
// from the notification.
void Changed(HWND hwnd, MleState* s) {
  s->changed = true;
  s->goalX = -1;
  Reveal(hwnd, s);
  Notify(hwnd, MLN_CHANGE);
}

// Replaces the selection with normalised text cut to the limit; answers the points inserted.
size_t Replace(HWND hwnd, MleState* s, std::string in, bool alarm = true) {
  size_t lo = SelMin(*s), hi = SelMax(*s);
  // What the selection holds is counted as free: with a limit of 10, a length of 9 and 3 points
  // selected, 6 are kept and 4 can come in. The comparison below avoids an unsigned wrap when the
  // kept text alone exceeds the limit.
  size_t keep = s->text.Length() - (hi - lo);
  size_t room = s->limit > keep ? s->limit - keep : 0;
  if (in.size() > room) {
    if (alarm) WinAlarm(HWND_DESKTOP, WA_WARNING);
    in.resize(room);
  }
  // With nothing to insert and nothing to erase, no change is notified.
  if (in.empty() && lo == hi) return 0;
  // Erasing from lo onwards does not move lo to another line, so the line can be looked up first.
  // Only the lines from here to the end of the insertion have new content; the others keep their
  // row counts.
  size_t first = s->text.LineOf(lo);
  s->text.Erase(lo, hi);
  size_t end = s->text.Insert(lo, in);
  size_t last = s->text.LineOf(end);
  for (size_t l = first; l <= last; ++l) Rewrap(s, l);
  s->anchor = s->cursor = end;
  Changed(hwnd, s);
  return in.size();
}

void SetAll(HWND hwnd, MleState* s, std::string in) {
  if (in.size() > s->limit) in.resize(s->limit);
  // Cutting comes before the comparison, so text that differs only beyond the limit counts as
  // unchanged. Equal text leaves the selection and scroll position alone and sends no
  // notification.
  if (in == s->text.Range(0, s->text.Length(), false)) return;
  s->text = MleText();
  s->text.Insert(0, in);
  for (size_t l = 0; l < s->text.Lines(); ++l) Rewrap(s, l);
  s->anchor = s->cursor = 0;
  s->topRow = 0;
  s->xOffset = 0;
  Changed(hwnd, s);
}

bool Copy(HWND hwnd, MleState* s) {
  // An empty selection leaves the clipboard as it was.
  if (SelMin(*s) == SelMax(*s)) return false;
  return SetClipboardText(WinQueryAnchorBlock(hwnd), s->text.Range(SelMin(*s), SelMax(*s), true));
}
bool Clear(HWND hwnd, MleState* s) {
  if (ReadOnly(hwnd) || SelMin(*s) == SelMax(*s)) return false;
  Replace(hwnd, s, "");
  return true;
}
bool Paste(HWND hwnd, MleState* s) {
  if (ReadOnly(hwnd)) return false;
  std::string t = NormaliseLineEnds(ClipboardText(WinQueryAnchorBlock(hwnd)));
  if (t.empty()) return false;
  return Replace(hwnd, s, t) > 0;
}

void Move(HWND hwnd, MleState* s, size_t to, bool extend, bool keepGoal = false) {
  // The clamp lets callers pass a point past the end, as the Right key does with cursor + 1.
  s->cursor = std::min(to, s->text.Length());
  if (!extend) s->anchor = s->cursor;
  if (!keepGoal) s->goalX = -1;
  Reveal(hwnd, s);
}

size_t WordLeft(const MleState& s, size_t p) {
  if (p == 0) return 0;
  size_t line = s.text.LineOf(p), start = s.text.LineStart(line);
  if (p == start) return p - 1;  // over the line end
  const std::string& t = s.text.Line(line);
  // Skips back over separators and then over the word, staying within the line. In "ab, cd", going
  // left from before the c passes the blank and the comma and ends at 0.
  size_t i = p - start;
  while (i > 0 && !IsWordChar(t[i - 1])) --i;
  while (i > 0 && IsWordChar(t[i - 1])) --i;
  return start + i;
}

size_t WordRight(const MleState& s, size_t p) {
  size_t line = s.text.LineOf(p), start = s.text.LineStart(line);
  const std::string& t = s.text.Line(line);
  size_t i = p - start;
  // At the end of a line this steps over the line end to the next line, or stays put at the end of
  // the text. Otherwise it passes the rest of the word and the separators after it: in "ab, cd" it
  // goes from 0 to 4.
  if (i == t.size()) return std::min(p + 1, s.text.Length());
  while (i < t.size() && IsWordChar(t[i])) ++i;
  while (i < t.size() && !IsWordChar(t[i])) ++i;
  return start + i;
}

void VerticalMove(HWND hwnd, MleState* s, long rows, bool extend) {
  size_t row;
  LONG x;
  Locate(*s, s->cursor, &row, &x);
  // The goal is taken only on the first of a run of vertical moves. Passing through a short row
  // thus leaves it alone, and the cursor returns to the old x on the next long row.
  if (s->goalX < 0) s->goalX = x;
  long target = static_cast<long>(row) + rows;
  // Going past the first or last row stops there. The clamp needs at least one row in the text, or
  // its upper bound would be below its lower one.
  target = std::clamp<long>(target, 0, static_cast<long>(s->text.TotalRows()) - 1);
  LONG goal = s->goalX;
  Move(hwnd, s, PointAt(*s, static_cast<size_t>(target), goal), extend, true);
  s->goalX = goal;
}

// The end of a wrapped row is one point before the next row's start, as in PointAt; the start
// itself would show the cursor one row lower.
void RowEnds(const MleState& s, size_t point, size_t* home, size_t* end) {
  size_t row;
  LONG x;
  Locate(s, point, &row, &x);
  size_t r;
  size_t line = s.text.LineOfRow(row, &r);
  std::vector<size_t> starts = RowStarts(s, s.text.Line(line));
  size_t base = s.text.LineStart(line);
  *home = base + starts[r];
  *end = r + 1 < starts.size() ? base + starts[r + 1] - 1 : base + s.text.Line(line).size();
  if (*end < *home) *end = *home;
}

void TypeText(HWND hwnd, MleState* s, const std::string& t) {
  if (ReadOnly(hwnd)) {
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    return;
  }
  // In overtype mode the next character is selected so that Replace swaps it for the new one. At
  // the end of a line nothing is selected, so typing there does not join it to the next line, and
  // Enter always inserts.
  if (!s->insert && s->anchor == s->cursor && t != "\n") {
    size_t line = s->text.LineOf(s->cursor);
    if (s->cursor < s->text.LineStart(line) + s->text.Line(line).size()) s->anchor = s->cursor + 1;
  }
  // Typed text is refused as a whole, where Replace would cut it. An overtyped character frees its
  // own place, so overtyping still works when the text is exactly at the limit.
  if (s->text.Length() - (SelMax(*s) - SelMin(*s)) + t.size() > s->limit) {
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    s->anchor = s->cursor;
    return;
  }
  Replace(hwnd, s, t);
}

// The control as EditKey sees it.
bool ReadOnly(HWND hwnd, const MleState*) { return ReadOnly(hwnd); }
size_t TextLength(const MleState& s) { return s.text.Length(); }
using Editing = EditingOf<MleState>;

bool Key(HWND hwnd, MleState* s, USHORT fs, USHORT ch, USHORT vk) {
  // Answering false means the key was not used; MleProc then hands it to the default procedure.
  if ((fs & KC_KEYUP) || (fs & KC_ALT)) return false;
  bool shift = fs & KC_SHIFT, ctrl = fs & KC_CTRL;
  if (fs & KC_VIRTUALKEY) {
    Editing e{hwnd, s, s->anchor, s->cursor, s->insert};
    // EditKey gets the first chance, so the switch sees only the keys it declines.
    if (EditKey(e, vk, shift, ctrl)) return true;
    size_t home, end;
    switch (vk) {
      case VK_LEFT:
        Move(hwnd, s, ctrl ? WordLeft(*s, s->cursor) : (s->cursor ? s->cursor - 1 : 0), shift);
        return true;
      case VK_RIGHT: Move(hwnd, s, ctrl ? WordRight(*s, s->cursor) : s->cursor + 1, shift); return true;
      case VK_UP: VerticalMove(hwnd, s, -1, shift); return true;
      case VK_DOWN: VerticalMove(hwnd, s, 1, shift); return true;
      case VK_PAGEUP:
      case VK_PAGEDOWN: {
        long vis = static_cast<long>(VisibleRows(hwnd, *s));
        long d = vk == VK_PAGEUP ? -vis : vis;
        long top = std::clamp<long>(static_cast<long>(s->topRow) + d, 0,
                                    std::max<long>(0, static_cast<long>(s->text.TotalRows()) - vis));
        // The top row moves by a page before the cursor does, which keeps the cursor at the same
        // height in the window. With 6 rows visible, top 0 and cursor row 2, Page Down gives top 6
        // and row 8, and Reveal has nothing to scroll.
        s->topRow = static_cast<size_t>(top);
        VerticalMove(hwnd, s, d, shift);
        return true;
      }
      case VK_HOME:
        RowEnds(*s, s->cursor, &home, &end);
        Move(hwnd, s, ctrl ? 0 : home, shift);
        return true;
      case VK_END:
        RowEnds(*s, s->cursor, &home, &end);
        Move(hwnd, s, ctrl ? s->text.Length() : end, shift);
        return true;
      case VK_NEWLINE:
      case VK_ENTER:
        if (ctrl) return false;
        TypeText(hwnd, s, "\n");
        return true;
      case VK_TAB:
        if (shift || ctrl) return false;
        TypeText(hwnd, s, "\t");
        return true;
      // Space arrives as a virtual key but is typed text, so it leaves the switch for the
      // character test below.
      case VK_SPACE: break;
      default: return false;  // Shift+Tab, Esc, function keys: the owner's
    }
  }
  // Lets through one-byte characters only; control codes, 0x7F and Ctrl combinations go back to
  // the caller.
  if ((fs & KC_CHAR) && !ctrl && ch >= 0x20 && ch <= 0xFF && ch != 0x7F) {
    TypeText(hwnd, s, std::string(1, static_cast<char>(ch)));
    return true;
  }
  return false;
}

void Draw(const Paint& p, const MleState& s) {
  HPS hps = p.hps;
  ULONG st = Style(p.hwnd);
  LONG back = Color(p.hwnd, PP_BACKGROUNDCOLOR, SYSCLR_ENTRYFIELD);
  LONG fore = p.enabled ? Color(p.hwnd, PP_FOREGROUNDCOLOR, SYSCLR_WINDOWTEXT)
                        : WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
  LONG hiBack = WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEBACKGROUND, 0);
  LONG hiFore = WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEFOREGROUND, 0);
  Fill(hps, p.rc, back);
  if (st & MLS_BORDER) {
    Bevel(hps, p.rc, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0),
          WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0), 1);
  }
  RECTL a = Area(p.hwnd);
  // Keeps partly visible rows and text shifted by xOffset from painting over the border and the
  // scroll bars.
  GpiIntersectClipRectangle(hps, &a);
  if (s.hasFont) SelectFont(hps, p.hwnd, &s.font);
  const LONG lh = LineHeight(s);
  const size_t vis = static_cast<size_t>((a.yTop - a.yBottom + lh - 1) / lh);
  const size_t lo = SelMin(s), hi = SelMax(s);
  const bool showSel = lo < hi && HasFocus(p.hwnd);
  // Only the rows in view: from the line of the top row onwards.
  size_t r0;
  // The top row may lie in the middle of a wrapped line. r0 is the row to start from within that
  // line, and it is set to 0 for the lines that follow.
  size_t line = s.text.LineOfRow(s.topRow, &r0);
  size_t row = s.topRow;
  std::string shown;
  std::vector<LONG> adv;
  while (row < s.topRow + vis && line < s.text.Lines()) {
    const std::string& str = s.text.Line(line);
    std::vector<size_t> starts = RowStarts(s, str);
    size_t base = s.text.LineStart(line);
    for (size_t r = r0; r < starts.size() && row < s.topRow + vis; ++r, ++row) {
      size_t from = starts[r], to = r + 1 < starts.size() ? starts[r + 1] : str.size();
      LONG y = a.yTop - static_cast<LONG>(row - s.topRow + 1) * lh;
      shown.assign(str, from, to - from);
      adv.assign(shown.size(), 0);
      LONG x = 0;
      for (size_t k = 0; k < shown.size(); ++k) {
        // The advance is taken while the tab is still in the string. The tab then becomes a blank
        // with the tab's width, so no glyph is drawn for the tab character.
        adv[k] = Advance(s, static_cast<unsigned char>(shown[k]), x);
        x += adv[k];
        if (shown[k] == '\t') shown[k] = ' ';
      }
      LONG x0 = a.xLeft - s.xOffset;
      POINTL at{x0, y + s.desc};
      GpiSetColor(hps, fore);
      if (!shown.empty())
        GpiCharStringPosAt(hps, &at, nullptr, CHS_VECTOR, static_cast<LONG>(shown.size()), shown.data(),
                           adv.data());
      if (showSel) {
        // Cuts the selection down to this row. For a row covering points 10 to 20 and a selection
        // from 5 to 14, s0 is 0 and s1 is 4; a row outside the selection gets two equal values.
        size_t s0 = std::clamp(lo, base + from, base + to) - base - from;
        size_t s1 = std::clamp(hi, base + from, base + to) - base - from;
        // A selected line end has no character to highlight, so it is shown as one blank's width
        // after the last row of its line. This also makes selected empty lines visible.
        bool eol = r + 1 == starts.size() && hi > base + to && lo <= base + to;
        LONG xa = x0, xb;
        for (size_t k = 0; k < s0; ++k) xa += adv[k];
        xb = xa;
        for (size_t k = s0; k < s1; ++k) xb += adv[k];
        if (eol) xb += s.widths[static_cast<unsigned char>(' ')];
        if (xb > xa) {
          RECTL sel{xa, y, xb, y + lh};
          // The selected part is painted over the normal text with the same advances, so its
          // characters stay exactly where they were.
          Fill(hps, sel, hiBack);
          if (s1 > s0) {
            GpiSetColor(hps, hiFore);
            POINTL sa{xa, y + s.desc};
            GpiCharStringPosAt(hps, &sa, nullptr, CHS_VECTOR, static_cast<LONG>(s1 - s0), shown.data() + s0,
                               adv.data() + s0);
          }
        }
      }
    }
    r0 = 0;
    ++line;
  }
}

void MakeBars(HWND hwnd, MleState* s) {
  ULONG st = Style(hwnd);
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  LONG inset = (st & MLS_BORDER) ? 1 : 0;
  LONG cxv = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL), cyh = WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
  LONG bottom = inset + ((st & MLS_HSCROLL) ? cyh : 0);
  // The handle check lets this run again at each size change: an existing bar is only moved. With
  // both bars present, the vertical one starts above the horizontal one and the horizontal one
  // stops short of it.
  if ((st & MLS_VSCROLL) && !s->vbar)
    s->vbar = WinCreateWindow(hwnd, WC_SCROLLBAR, "", SBS_VERT | WS_VISIBLE, 0, 0, 0, 0, hwnd, HWND_TOP,
                              kVertId, nullptr, nullptr);
  if ((st & MLS_HSCROLL) && !s->hbar)
    s->hbar = WinCreateWindow(hwnd, WC_SCROLLBAR, "", SBS_HORZ | WS_VISIBLE, 0, 0, 0, 0, hwnd, HWND_TOP,
                              kHorzId, nullptr, nullptr);
  if (s->vbar)
    WinSetWindowPos(s->vbar, 0, r.xRight - inset - cxv, bottom, cxv, std::max<LONG>(0, r.yTop - inset - bottom),
                    SWP_MOVE | SWP_SIZE);
  if (s->hbar)
    WinSetWindowPos(s->hbar, 0, inset, inset, std::max<LONG>(0, r.xRight - 2 * inset - ((st & MLS_VSCROLL) ? cxv : 0)),
                    cyh, SWP_MOVE | SWP_SIZE);
}

void Scroll(HWND hwnd, MleState* s, bool vert, USHORT cmd, SHORT pos) {
  size_t vis = VisibleRows(hwnd, *s);
  size_t total = s->text.TotalRows();
  size_t maxTop = total > vis ? total - vis : 0;
  if (vert) {
    // Signed arithmetic lets a step above row 0 become negative and be clamped below; the unsigned
    // topRow would wrap.
    long top = static_cast<long>(s->topRow);
    switch (cmd) {
      case SB_LINEUP: --top; break;
      case SB_LINEDOWN: ++top; break;
      case SB_PAGEUP: top -= static_cast<long>(vis); break;
      case SB_PAGEDOWN: top += static_cast<long>(vis); break;
      case SB_SLIDERTRACK:
      case SB_SLIDERPOSITION: {
        size_t last = std::min<size_t>(maxTop, kBarMax);
        // The reverse of the scaling in UpdateBars: with a maxTop of 64000, position 16000 gives
        // row 32000. When all rows fit, last is 0 and the division is skipped.
        top = last ? static_cast<long>(static_cast<size_t>(std::max<SHORT>(pos, 0)) * maxTop / last) : 0;
        break;
      }
      default: return;
    }
    s->topRow = static_cast<size_t>(std::clamp<long>(top, 0, static_cast<long>(maxTop)));
  } else {
    RECTL a = Area(hwnd);
    LONG w = a.xRight - a.xLeft, x = s->xOffset;
    switch (cmd) {
      case SB_LINELEFT: x -= s->widths[static_cast<unsigned char>(' ')] * 2; break;
      case SB_LINERIGHT: x += s->widths[static_cast<unsigned char>(' ')] * 2; break;
      case SB_PAGELEFT: x -= w; break;
      case SB_PAGERIGHT: x += w; break;
      case SB_SLIDERTRACK:
      case SB_SLIDERPOSITION: x = pos; break;
      default: return;
    }
    s->xOffset = std::clamp<LONG>(x, 0, kBarMax);
  }
  UpdateBars(hwnd, s);
  PlaceCursor(hwnd, s);
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

size_t PointFromMouse(HWND hwnd, const MleState& s, MPARAM mp1) {
  RECTL a = Area(hwnd);
  // The coordinates are read as signed because they go negative when the pointer is dragged left
  // of or below the window.
  LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
  long rowOff = (a.yTop - 1 - y) / LineHeight(s);
  // Division rounds towards zero, so a pointer just above the area would count as on the top row.
  // With -1 it reaches the row before, and Reveal scrolls up during a drag.
  if (y >= a.yTop) rowOff = -1;
  long row = std::clamp<long>(static_cast<long>(s.topRow) + rowOff, 0, static_cast<long>(s.text.TotalRows()) - 1);
  return PointAt(s, static_cast<size_t>(row), x - a.xLeft + s.xOffset);
}

// The control as EditMouse sees it.
struct Pointing {
  HWND hwnd;
  MleState* s;
  // A reference to the field in MleState: this object is built anew for each message, while the
  // tracking flag has to last from one mouse message to the next.
  bool& tracking;
  size_t PointAt(MPARAM mp1) { return PointFromMouse(hwnd, *s, mp1); }
  void MoveTo(size_t p, bool extend) { Move(hwnd, s, p, extend); }
  void SelectWord(size_t p) {
    size_t line = s->text.LineOf(p), base = s->text.LineStart(line), lo, hi;
    WordAround(s->text.Line(line), p - base, &lo, &hi);
    // The anchor goes to the start of the word before Move takes the cursor to its end; extending
    // leaves the anchor there.
    s->anchor = base + lo;
    Move(hwnd, s, base + hi, true);
  }
};

}  // namespace

MRESULT EXPENTRY MleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // There is no state before WM_CREATE has made it, which is why the cases below check for null.
  MleState* s = StateOf<MleState>(hwnd);
  if (s) {
    MRESULT r;
    Pointing e{hwnd, s, s->tracking};
    if (EditMouse(hwnd, e, msg, mp1, mp2, &r)) return r;
  }
  switch (msg) {
    case WM_CREATE: {
      s = MakeState<MleState>(hwnd);
      auto* cs = static_cast<PCREATESTRUCT>(PVOIDFROMMP(mp2));
      // The widths must be known before the text is wrapped. The text is inserted directly and not
      // through Replace, so the owner gets no change notification while the control is being
      // created.
      Metrics(hwnd, s);
      if (cs && cs->pszText && *cs->pszText) {
        std::string t = NormaliseLineEnds(cs->pszText);
        if (t.size() > s->limit) t.resize(s->limit);
        s->text.Insert(0, t);
        for (size_t l = 0; l < s->text.Lines(); ++l) Rewrap(s, l);
      }
      MakeBars(hwnd, s);
      return nullptr;
    }
    case WM_DESTROY:
      FreeState<MleState>(hwnd);
      return nullptr;
    case WM_SIZE:
    case WM_PRESPARAMCHANGED:
    case WM_SYSCOLORCHANGE:
      if (s) {
        MakeBars(hwnd, s);
        // A new size changes the wrap width and new presentation parameters may change the font,
        // so rows are counted again before Reveal uses them.
        Metrics(hwnd, s);
        Reveal(hwnd, s);
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_ENABLE:
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_PAINT:
      PaintWith(hwnd, [&](const Paint& p) {
        if (s) Draw(p, *s);
      });
      return nullptr;
    case WM_SETWINDOWPARAMS: {
      auto* wp = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1));
      if (!s || !wp) return MRFROMSHORT(FALSE);
      if (wp->fsStatus & WPM_TEXT) {
        const char* t = wp->pszText ? wp->pszText : "";
        // Reads at most cchText characters, and fewer if a zero byte comes first. A null pointer
        // sets empty text.
        SetAll(hwnd, s, NormaliseLineEnds(std::string_view(t, wp->pszText ? strnlen(t, wp->cchText) : 0)));
      }
      return MRFROMSHORT(TRUE);
    }
    case WM_QUERYWINDOWPARAMS:
      if (!s) return MRFROMSHORT(FALSE);
      // The window text has CR LF line ends, so its length differs from the one
      // MLM_QUERYTEXTLENGTH answers, which is the model's own.
      return AnswerWindowParams(static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1)), s->text.CrLfLength(),
                                [&] { return s->text.Range(0, s->text.Length(), true); });
    case MLM_SETTEXTLIMIT: {
      LONG n = static_cast<LONG>(LONGFROMMP(mp1));
      if (!s || n <= 0) return MRFROMSHORT(FALSE);
      s->limit = static_cast<size_t>(n);
      if (s->text.Length() > s->limit) {
        // Selects everything beyond the new limit and replaces it with nothing: a limit of 5 on 8
        // points removes points 5 to 8. The cursor ends at the limit, no alarm sounds, and the
        // owner is told of the change.
        s->anchor = s->limit;
        s->cursor = s->text.Length();
        Replace(hwnd, s, "", false);
      }
      return MRFROMSHORT(TRUE);
    }
    case MLM_QUERYTEXTLIMIT: return MRFROMLONG(s ? s->limit : 0);
    case MLM_SETSEL:
      if (!s) return MRFROMSHORT(FALSE);
      // Values past the end are clamped to it. A negative one becomes a huge unsigned number, so
      // -1 also means the end of the text.
      s->anchor = std::min<size_t>(LONGFROMMP(mp1), s->text.Length());
      s->cursor = std::min<size_t>(LONGFROMMP(mp2), s->text.Length());
      s->goalX = -1;
      Reveal(hwnd, s);
      return MRFROMSHORT(TRUE);
    case MLM_QUERYSEL:
      if (!s) return nullptr;
      switch (SHORT1FROMMP(mp1)) {
        case MLFQS_MINMAXSEL: return MRFROM2SHORT(SelMin(*s), SelMax(*s));
        case MLFQS_MINSEL: return MRFROMLONG(SelMin(*s));
        case MLFQS_MAXSEL: return MRFROMLONG(SelMax(*s));
        case MLFQS_ANCHORSEL: return MRFROMLONG(s->anchor);
        case MLFQS_CURSORSEL: return MRFROMLONG(s->cursor);
        default: return MRFROMLONG(0xFFFFFFFF);
      }
    case MLM_LINEFROMCHAR: {
      if (!s) return MRFROMLONG(0);
      LONG p = static_cast<LONG>(LONGFROMMP(mp1));
      // A negative point stands for the cursor, as it does for the line length below.
      return MRFROMLONG(s->text.LineOf(p < 0 ? s->cursor : static_cast<size_t>(p)));
    }
    case MLM_CHARFROMLINE: {
      if (!s) return MRFROMLONG(0);
      LONG l = static_cast<LONG>(LONGFROMMP(mp1));
      if (l >= 0 && static_cast<size_t>(l) >= s->text.Lines()) return MRFROMLONG(0xFFFFFFFF);
      return MRFROMLONG(s->text.LineStart(l < 0 ? s->text.LineOf(s->cursor) : static_cast<size_t>(l)));
    }
    case MLM_QUERYLINECOUNT: return MRFROMLONG(s ? s->text.Lines() : 0);
    case MLM_QUERYTEXTLENGTH: return MRFROMLONG(s ? s->text.Length() : 0);
    case MLM_QUERYLINELENGTH: {
      if (!s) return MRFROMLONG(0);
      LONG p = static_cast<LONG>(LONGFROMMP(mp1));
      return MRFROMLONG(s->text.Line(s->text.LineOf(p < 0 ? s->cursor : static_cast<size_t>(p))).size());
    }
    case MLM_INSERT: {
      if (!s) return MRFROMLONG(0);
      const char* t = static_cast<const char*>(PVOIDFROMMP(mp1));
      return MRFROMLONG(Replace(hwnd, s, NormaliseLineEnds(t ? t : "")));
    }
    case MLM_CLEAR: return MRFROMLONG(s && Clear(hwnd, s) ? 1 : 0);
    case MLM_COPY: return MRFROMLONG(s && Copy(hwnd, s) ? 1 : 0);
    // The order protects the text: it is erased only after the copy has succeeded, and a read-only
    // control leaves the clipboard untouched too.
    case MLM_CUT: return MRFROMLONG(s && !ReadOnly(hwnd) && Copy(hwnd, s) && Clear(hwnd, s) ? 1 : 0);
    case MLM_PASTE: return MRFROMLONG(s && Paste(hwnd, s) ? 1 : 0);
    case MLM_SETREADONLY: {
      ULONG st = Style(hwnd);
      bool old = st & MLS_READONLY;
      // The window style is the only place that holds the read-only state, so the next key or
      // message sees the change at once.
      WinSetWindowULong(hwnd, QWL_STYLE, SHORT1FROMMP(mp1) ? st | MLS_READONLY : st & ~MLS_READONLY);
      return MRFROMSHORT(old);
    }
    case MLM_QUERYREADONLY: return MRFROMSHORT(ReadOnly(hwnd));
    case MLM_SETFONT: {
      const auto* f = static_cast<const FATTRS*>(PVOIDFROMMP(mp1));
      if (!s || !f || f->usRecordLength < sizeof(FATTRS)) return MRFROMSHORT(FALSE);
      s->font = *f;
      s->hasFont = true;
      // A new font changes the character widths and the line height, so all lines are wrapped
      // again before the cursor is brought into view.
      Metrics(hwnd, s);
      Reveal(hwnd, s);
      return MRFROMSHORT(TRUE);
    }
    case MLM_QUERYFONT: {
      auto* f = static_cast<FATTRS*>(PVOIDFROMMP(mp1));
      if (!s || !f || !s->hasFont) return MRFROMSHORT(FALSE);
      *f = s->font;
      return MRFROMSHORT(TRUE);
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
      if (s) Scroll(hwnd, s, msg == WM_VSCROLL, SHORT2FROMMP(mp2), static_cast<SHORT>(SHORT1FROMMP(mp2)));
      return nullptr;
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_MLE);
    case WM_SETFOCUS: {
      if (!s) return nullptr;
      s->tracking = false;
      RECTL a = Area(hwnd);
      // Only a first position for the cursor, one line high at the top left; PlaceCursor then
      // moves it to its real point when the focus is gained.
      RECTL at{a.xLeft, a.yTop - LineHeight(*s), a.xLeft, a.yTop};
      EditFocus(hwnd, SHORT1FROMMP(mp2), at, a, MLN_SETFOCUS, MLN_KILLFOCUS);
      if (SHORT1FROMMP(mp2)) PlaceCursor(hwnd, s);
      return nullptr;
    }
    case WM_CHAR:
      if (s && WinIsWindowEnabled(hwnd) && Key(hwnd, s, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)))
        return MRFROMSHORT(TRUE);
      break;
    default:
      break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm
