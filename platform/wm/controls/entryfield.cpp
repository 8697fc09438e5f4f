// WC_ENTRYFIELD: one line of editable text with a selection, insert and overwrite, horizontal
// auto-scroll, the text cursor, clipboard keys and a text limit.
#include <algorithm>
#include <cstring>
#include <vector>

#include "wm/controls/controls.h"

namespace pm {

namespace {

using namespace ctl;

// Runs a one-line text field as a window procedure. EntryFieldProc offers each message to the
// mouse handling first, then to Common, and then to its own switch, where keys go through Key.
// Edits end in Changed, which scrolls the cursor into view and only then tells the owner.
// Painting, hit testing and cursor placement all take their geometry from Measure, so they agree
// on where a character stands. The EntryState made in WM_CREATE holds everything but the style
// bits, which are read from the window each time they are needed.
constexpr size_t kDefaultLimit = 257;  // fits every text of the spin and formatted fields

// Positions in here are character indices from 0 to text.size(), that is, gaps between characters.
// The selection is the half-open range between anchor and cursor and is empty when they are equal.
// An edit that shortens the text must bring anchor, cursor and first back into range.
struct EntryState {
  std::string text;
  size_t limit = kDefaultLimit;
  // The anchor stays put while a selection is extended and the cursor moves, so the cursor may be
  // the smaller of the two. SelMin and SelMax give the ordered range.
  size_t anchor = 0, cursor = 0;
  size_t first = 0;  // the first character shown
  bool insert = true;
  // Set by Changed and cleared when EM_QUERYCHANGED reads it.
  bool changed = false;
  bool tracking = false;
  // Measuring: the width table and extents of the font, the characters' origins.
  bool metrics = false;
  LONG widths[256] = {};
  LONG asc = 0, desc = 0;
  // Has one entry more than the text has characters: xs[i] is the left edge of character i and the
  // last entry is the total width.
  std::vector<LONG> xs{0};
  // The entries of xs up to and including this index are still right. Whoever edits the text
  // lowers it to the first character touched, or old origins stay in use.
  size_t dirtyFrom = 0;
};

ULONG Style(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
bool ReadOnly(HWND hwnd) { return (Style(hwnd) & ES_READONLY) != 0; }
bool Unreadable(HWND hwnd) { return (Style(hwnd) & ES_UNREADABLE) != 0; }
size_t SelMin(const EntryState& s) { return std::min(s.anchor, s.cursor); }
size_t SelMax(const EntryState& s) { return std::max(s.anchor, s.cursor); }

// One star for each character keeps the indices of the shown text and the real text the same, so
// cursor and selection need no conversion.
std::string Shown(HWND hwnd, const EntryState& s) {
  return Unreadable(hwnd) ? std::string(s.text.size(), '*') : s.text;
}

// The text area inside the border and margin.
RECTL TextArea(HWND hwnd) {
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  if (Style(hwnd) & ES_MARGIN) WinInflateRect(0, &r, -3, -3);
  return r;
}

// The font's advances and extents, taken once and again after a font change.
void EnsureMetrics(HWND hwnd, EntryState* s) {
  // The flag is cleared on a font or size change. New widths make all origins stale, which is why
  // dirtyFrom goes back to 0 at the end.
  if (s->metrics) return;
  HPS hps = WinGetPS(hwnd);
  SelectFont(hps, hwnd);
  GpiQueryWidthTable(hps, 0, 256, s->widths);
  FontExtents(hps, &s->asc, &s->desc);
  // Back to the default set first, because a character set that is still selected cannot be
  // deleted.
  GpiSetCharSet(hps, LCID_DEFAULT);
  GpiDeleteSetId(hps, 1);
  WinReleasePS(hps);
  s->metrics = true;
  s->dirtyFrom = 0;
}

// Origins of the shown characters from the text's start: sums of the width table (the text is
// drawn with exactly these advances), kept up to date from the first changed character on.
const std::vector<LONG>& Positions(HWND hwnd, EntryState* s) {
  EnsureMetrics(hwnd, s);
  const size_t n = s->text.size();
  const bool stars = Unreadable(hwnd);
  s->xs.resize(n + 1);
  s->xs[0] = 0;
  // Needs xs[dirtyFrom] to be right already. Widths 5, 7 and 5 give the origins 0, 5, 12 and 17.
  // The cast to unsigned char keeps bytes above 0x7F from becoming negative indices.
  for (size_t i = std::min(s->dirtyFrom, n); i < n; ++i)
    s->xs[i + 1] = s->xs[i] + s->widths[stars ? '*' : static_cast<unsigned char>(s->text[i])];
  s->dirtyFrom = n;
  return s->xs;
}

// Borrows the origins inside EntryState, so it must be measured again once the text, the font or
// the first shown character has changed. X takes the index after the last character too.
struct Geometry {
  RECTL area;
  const std::vector<LONG>* xs;
  LONG origin;  // window x of the text's start
  LONG base;
  LONG X(size_t i) const { return origin + (*xs)[i]; }
};

Geometry Measure(HWND hwnd, EntryState* s) {
  Geometry g;
  g.area = TextArea(hwnd);
  g.xs = &Positions(hwnd, s);
  LONG h = g.area.yTop - g.area.yBottom;
  // Centres the line's height, with y growing upward. An area 20 high with asc 12 and desc 4 puts
  // the baseline at (20 - 16) / 2 + 4 = 6, so the text covers 2 to 18.
  g.base = g.area.yBottom + (h - s->asc - s->desc) / 2 + s->desc;
  LONG width = g.area.xRight - g.area.xLeft, total = g.xs->back();
  ULONG align = Style(hwnd) & (ES_CENTER | ES_RIGHT);
  // Centre and right alignment hold just while the whole text fits and is not scrolled. Otherwise
  // the character `first` is put at the left edge, whatever the alignment.
  if (total <= width && s->first == 0 && align == ES_CENTER)
    g.origin = g.area.xLeft + (width - total) / 2;
  else if (total <= width && s->first == 0 && align == ES_RIGHT)
    g.origin = g.area.xRight - total;
  else
    g.origin = g.area.xLeft - (*g.xs)[std::min(s->first, g.xs->size() - 1)];
  return g;
}

// Keeps the cursor in view and places the text cursor.
void Reveal(HWND hwnd, EntryState* s) {
  Geometry g = Measure(hwnd, s);
  const std::vector<LONG>& xs = *g.xs;
  LONG width = g.area.xRight - g.area.xLeft;
  // Scrolls left straight to the cursor, or right one character at a time until the cursor fits,
  // with one pel kept free for it. With characters 10 wide, an area of 50 and the cursor at 8,
  // first goes from 0 to 4: at 3 the distance is 50, above 49, and at 4 it is 40.
  if (s->cursor < s->first) s->first = s->cursor;
  while (s->first < s->cursor && xs[s->cursor] - xs[s->first] > width - 1) ++s->first;
  if (xs.back() <= width) s->first = 0;  // text that fits starts at its beginning again
  // The origin depends on first, which may just have moved.
  g = Measure(hwnd, s);
  if (HasFocus(hwnd))
    WinCreateCursor(hwnd, g.X(s->cursor), g.base - s->desc, 0, s->asc + s->desc, CURSOR_SETPOS, nullptr);
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

// Turns a window x into the nearest gap between characters. With origins 0, 10 and 20, x = 14
// finds 20 first and steps back to 10, giving index 1. A point midway goes to the left gap, and
// one past the last origin gives the text's length.
size_t CharAt(HWND hwnd, EntryState* s, LONG x) {
  Geometry g = Measure(hwnd, s);
  const std::vector<LONG>& xs = *g.xs;
  // The nearest origin: the first whose x passes the point, or the one before it.
  size_t i = static_cast<size_t>(std::lower_bound(xs.begin(), xs.end(), x - g.origin) - xs.begin());
  if (i >= xs.size()) return xs.size() - 1;
  if (i > 0 && std::abs(g.X(i - 1) - x) <= std::abs(g.X(i) - x)) --i;
  return i;
}

// The notification comes last, so an owner that queries the field while handling EN_CHANGE finds
// text, cursor and scroll position settled.
void Changed(HWND hwnd, EntryState* s) {
  s->changed = true;
  Reveal(hwnd, s);
  Notify(hwnd, EN_CHANGE);
}

// Replaces the selection with `in` (cut to what the limit leaves room for, with an alarm).
bool Replace(HWND hwnd, EntryState* s, std::string in) {
  size_t lo = SelMin(*s), hi = SelMax(*s);
  // The selected characters count as free room, since they are about to go. With a limit of 10, 9
  // characters and 3 of them selected, 4 may come in. The inner min keeps the unsigned subtraction
  // from wrapping.
  size_t room = s->limit - std::min(s->limit, s->text.size() - (hi - lo));
  if (in.size() > room) {
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    in.resize(room);
  }
  // Nothing to insert and nothing to delete: no EN_CHANGE is sent.
  if (in.empty() && lo == hi) return false;
  s->text.replace(lo, hi - lo, in);
  // Characters before the selection keep their origins. The min preserves an earlier edit that has
  // not been measured yet.
  s->dirtyFrom = std::min(s->dirtyFrom, lo);
  s->anchor = s->cursor = lo + in.size();
  Changed(hwnd, s);
  return true;
}

void TypeChar(HWND hwnd, EntryState* s, char c) {
  if (ReadOnly(hwnd)) {
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    return;
  }
  // Overwriting is done by selecting the character under the cursor and letting Replace swap it.
  // At the end of the text there is none, so the character is appended.
  if (!s->insert && s->anchor == s->cursor && s->cursor < s->text.size()) s->anchor = s->cursor + 1;
  // Tested after the overwrite selection is made, so a full field can still be overwritten: with
  // limit 5 and 5 characters, 5 - 1 passes, while inserting is refused.
  if (s->text.size() - (SelMax(*s) - SelMin(*s)) >= s->limit) {
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    s->anchor = s->cursor;
    return;
  }
  Replace(hwnd, s, std::string(1, c));
}

// Skips what lies between words, then the word itself, and so lands on a word's start: in "ab cd"
// it goes from 3 to 0.
size_t WordLeft(const std::string& t, size_t i) {
  while (i > 0 && !IsWordChar(t[i - 1])) --i;
  while (i > 0 && IsWordChar(t[i - 1])) --i;
  return i;
}
// Skips the rest of the word and then the gap, landing on the next word's start: in "ab cd" it
// goes from 0 to 3.
size_t WordRight(const std::string& t, size_t i) {
  while (i < t.size() && IsWordChar(t[i])) ++i;
  while (i < t.size() && !IsWordChar(t[i])) ++i;
  return i;
}

// Clamps the target, so callers may pass one past the end. Without extend the selection collapses
// onto the cursor.
void MoveCursor(HWND hwnd, EntryState* s, size_t to, bool extend) {
  s->cursor = std::min(to, s->text.size());
  if (!extend) s->anchor = s->cursor;
  Reveal(hwnd, s);
}

// An empty selection or an unreadable field leaves the clipboard as it was.
bool Copy(HWND hwnd, EntryState* s) {
  if (Unreadable(hwnd) || SelMin(*s) == SelMax(*s)) return false;
  return SetClipboardText(WinQueryAnchorBlock(hwnd), s->text.substr(SelMin(*s), SelMax(*s) - SelMin(*s)));
}

// Replace does not look at ES_READONLY itself, so its callers have to, as here, in Paste and in
// TypeChar.
bool Clear(HWND hwnd, EntryState* s) {
  if (ReadOnly(hwnd) || SelMin(*s) == SelMax(*s)) return false;
  return Replace(hwnd, s, "");
}

bool Paste(HWND hwnd, EntryState* s) {
  if (ReadOnly(hwnd)) return false;
  std::string t = ClipboardText(WinQueryAnchorBlock(hwnd));
  size_t end = t.find_first_of("\r\n");  // one line
  if (end != std::string::npos) t.resize(end);
  // Text that starts with a line break is cut to nothing, and the selection is then kept rather
  // than deleted.
  if (t.empty()) return false;
  return Replace(hwnd, s, t);
}

// The control as EditKey sees it.
bool ReadOnly(HWND hwnd, const EntryState*) { return ReadOnly(hwnd); }
size_t TextLength(const EntryState& s) { return s.text.size(); }
using Editing = EditingOf<EntryState>;

// The field as EditMouse sees it.
struct Pointing {
  HWND hwnd;
  EntryState* s;
  // Refers to the flag in EntryState, because a Pointing is built anew for each message while a
  // drag spans many.
  bool& tracking;
  // The coordinate is signed: in a drag past the left edge, -10 would otherwise read as 65526 and
  // hit the end of the text.
  size_t PointAt(MPARAM mp1) { return CharAt(hwnd, s, static_cast<SHORT>(SHORT1FROMMP(mp1))); }
  void MoveTo(size_t p, bool extend) { MoveCursor(hwnd, s, p, extend); }
  void SelectWord(size_t p) {
    size_t lo, hi;
    WordAround(s->text, p, &lo, &hi);
    s->anchor = lo;
    MoveCursor(hwnd, s, hi, true);
  }
};

// TRUE when the key was the field's own.
bool Key(HWND hwnd, EntryState* s, USHORT fs, USHORT ch, USHORT vk) {
  if (fs & KC_KEYUP) return false;
  bool shift = fs & KC_SHIFT, ctrl = fs & KC_CTRL;
  if (fs & KC_ALT) return false;
  if (fs & KC_VIRTUALKEY) {
    // The shared editing keys get the first look; the switch below sees what EditKey did not take.
    Editing e{hwnd, s, s->anchor, s->cursor, s->insert};
    if (EditKey(e, vk, shift, ctrl)) return true;
    switch (vk) {
      case VK_LEFT:
        // The test for 0 is needed since the index is unsigned: 0 - 1 would wrap and be clamped to
        // the end of the text.
        MoveCursor(hwnd, s, ctrl ? WordLeft(s->text, s->cursor) : (s->cursor ? s->cursor - 1 : 0), shift);
        return true;
      case VK_RIGHT:
        MoveCursor(hwnd, s, ctrl ? WordRight(s->text, s->cursor) : s->cursor + 1, shift);
        return true;
      case VK_HOME: MoveCursor(hwnd, s, 0, shift); return true;
      case VK_END: MoveCursor(hwnd, s, s->text.size(), shift); return true;
      case VK_SPACE: break;  // a character
      default: return false;  // Tab, Enter, Esc, Up, Down, function keys: the owner's
    }
  }
  // Takes one-byte characters from 0x20 up except 0x7F. Ctrl combinations are left to the owner.
  if ((fs & KC_CHAR) && !ctrl && ch >= 0x20 && ch <= 0xFF && ch != 0x7F) {
    TypeChar(hwnd, s, static_cast<char>(ch));
    return true;
  }
  return false;
}

// Draws characters [from, to) of the shown text at their measured origins.
void DrawRun(HPS hps, const Geometry& g, const std::string& shown, size_t from, size_t to) {
  // The range may also be reversed, when Draw cuts a selection that lies out of view to the
  // visible part.
  if (from >= to) return;
  std::vector<LONG> adv(to - from);
  // Passing the measured differences as advances makes the drawn glyphs stand where CharAt and the
  // cursor expect them: origins 0, 5 and 12 give the advances 5 and 7.
  for (size_t i = from; i < to; ++i) adv[i - from] = (*g.xs)[i + 1] - (*g.xs)[i];
  POINTL at{g.X(from), g.base};
  GpiCharStringPosAt(hps, &at, nullptr, CHS_VECTOR, static_cast<LONG>(to - from),
                     const_cast<PCH>(shown.data() + from), adv.data());
}

void Draw(const Paint& p, EntryState* s) {
  HPS hps = p.hps;
  ULONG style = Style(p.hwnd);
  LONG back = Color(p.hwnd, PP_BACKGROUNDCOLOR, SYSCLR_ENTRYFIELD);
  LONG fore = Color(p.hwnd, PP_FOREGROUNDCOLOR, SYSCLR_WINDOWTEXT);
  Fill(hps, p.rc, back);
  if (style & ES_MARGIN) {
    RECTL b = p.rc;
    Bevel(hps, b, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0),
          WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0), 1);
  }
  Geometry g = Measure(p.hwnd, s);
  std::string shown = Shown(p.hwnd, *s);
  // Set after the background and the border, which reach outside the text area.
  GpiIntersectClipRectangle(hps, &g.area);
  if (!p.enabled) fore = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
  // Only the characters in view: from the first one shown to the first past the right edge.
  const std::vector<LONG>& xs = *g.xs;
  // The first origin beyond the left edge, less one, is the character covering that edge. With
  // characters 10 wide and first = 4 the edge is at 40, the search gives 5, and drawing starts at
  // 4.
  size_t from = static_cast<size_t>(std::upper_bound(xs.begin(), xs.end(), g.area.xLeft - g.origin) - xs.begin());
  from = from ? from - 1 : 0;
  size_t to = static_cast<size_t>(std::lower_bound(xs.begin(), xs.end(), g.area.xRight - g.origin) - xs.begin());
  // When the text ends before the right edge the search gives one more than the number of
  // characters.
  to = std::min(to, shown.size());
  GpiSetColor(hps, fore);
  DrawRun(hps, g, shown, from, to);
  size_t lo = SelMin(*s), hi = SelMax(*s);
  // The selected part is painted over the plain text already drawn, and just while the field has
  // the focus.
  if (lo < hi && HasFocus(p.hwnd)) {
    RECTL sel{g.X(lo), g.base - s->desc, g.X(hi), g.base + s->asc};
    Fill(hps, sel, WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEBACKGROUND, 0));
    GpiSetColor(hps, WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEFOREGROUND, 0));
    DrawRun(hps, g, shown, std::max(lo, from), std::min(hi, to));
  }
}

void SetText(HWND hwnd, EntryState* s, const char* p, size_t n) {
  std::string t(p, n);
  if (t.size() > s->limit) {
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    t.resize(s->limit);
  }
  // Compared after the cut to the limit. Setting the text already held sends no EN_CHANGE and
  // keeps selection and scroll position.
  if (t == s->text) return;
  s->text = std::move(t);
  s->dirtyFrom = 0;
  s->anchor = s->cursor = s->first = 0;
  Changed(hwnd, s);
}

}  // namespace

MRESULT EXPENTRY EntryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  EntryState* s = StateOf<EntryState>(hwnd);
  if (s) {
    MRESULT r;
    Pointing e{hwnd, s, s->tracking};
    if (EditMouse(hwnd, e, msg, mp1, mp2, &r)) return r;
  }
  // Has to come before Common, which may end the handling of these messages.
  if (s && (msg == WM_PRESPARAMCHANGED || msg == WM_SIZE)) s->metrics = false;  // measure again
  if (Common(hwnd, msg, mp1, mp2)) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_CREATE: {
      s = MakeState<EntryState>(hwnd);
      auto* cs = static_cast<PCREATESTRUCT>(PVOIDFROMMP(mp2));
      if (cs && cs->pszText) {
        // Assigned directly rather than through SetText, so creation raises no alarm and sends no
        // EN_CHANGE; a text over the limit is cut quietly.
        s->text.assign(cs->pszText, std::min(std::strlen(cs->pszText), s->limit));
        s->anchor = s->cursor = 0;
      }
      return nullptr;
    }
    case WM_DESTROY:
      FreeState<EntryState>(hwnd);
      return nullptr;
    case WM_PAINT: {
      // Drawn only while the style word says visible at this moment (a subclass may clear it).
      if (!(Style(hwnd) & WS_VISIBLE) || !s) {
        RECTL r;
        // The begin and end pair validates the update region; without it WM_PAINT would keep
        // coming.
        WinEndPaint(WinBeginPaint(hwnd, 0, &r));
        return nullptr;
      }
      PaintWith(hwnd, [&](const Paint& p) { Draw(p, s); });
      return nullptr;
    }
    case WM_SETWINDOWPARAMS: {
      auto* wp = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1));
      if (!s || !wp) return MRFROMSHORT(FALSE);
      if (wp->fsStatus & WPM_TEXT) {
        const char* t = wp->pszText ? wp->pszText : "";
        // Stops at cchText or at the terminating zero, whichever comes first. A null pointer sets
        // the empty text.
        SetText(hwnd, s, t, wp->pszText ? strnlen(t, wp->cchText) : 0);
      }
      return MRFROMSHORT(TRUE);
    }
    case WM_QUERYWINDOWPARAMS:
      if (!s) return MRFROMSHORT(FALSE);
      // Answers with the real text; the stars of an unreadable field exist in the display alone.
      return AnswerWindowParams(static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1)), s->text.size(),
                                [&] { return s->text; });
    case EM_SETTEXTLIMIT: {
      USHORT n = SHORT1FROMMP(mp1);
      // A limit of 0 is refused and the old one stays.
      if (!s || n == 0) return MRFROMSHORT(FALSE);
      s->limit = n;
      if (s->text.size() > n) {
        s->text.resize(n);
        s->dirtyFrom = std::min<size_t>(s->dirtyFrom, n);
        // All three indices may point past the new end and must be clamped before Changed
        // measures.
        s->anchor = std::min(s->anchor, s->text.size());
        s->cursor = std::min(s->cursor, s->text.size());
        s->first = std::min(s->first, s->text.size());
        Changed(hwnd, s);
      }
      return MRFROMSHORT(TRUE);
    }
    case EM_SETSEL:
      if (!s) return MRFROMSHORT(FALSE);
      // The low half is the anchor and the high half the cursor, in either order. Values past the
      // end are clamped, so 0 and 0xFFFF select everything.
      s->anchor = std::min<size_t>(SHORT1FROMMP(mp1), s->text.size());
      s->cursor = std::min<size_t>(SHORT2FROMMP(mp1), s->text.size());
      Reveal(hwnd, s);
      return MRFROMSHORT(TRUE);
    // Returns the ordered range, so which end holds the cursor is not told.
    case EM_QUERYSEL: return s ? MRFROM2SHORT(SelMin(*s), SelMax(*s)) : nullptr;
    case EM_SETINSERTMODE: {
      if (!s) return MRFROMSHORT(FALSE);
      bool old = s->insert;
      s->insert = SHORT1FROMMP(mp1) != 0;
      return MRFROMSHORT(old);
    }
    case EM_QUERYCHANGED: {
      bool c = s && s->changed;
      if (s) s->changed = false;
      return MRFROMSHORT(c);
    }
    case EM_CLEAR: return MRFROMSHORT(s && Clear(hwnd, s));
    case EM_COPY: return MRFROMSHORT(s && Copy(hwnd, s));
    // Copy goes before Clear, and a failed copy leaves the text alone. An unreadable field can
    // therefore not be cut.
    case EM_CUT: return MRFROMSHORT(s && !ReadOnly(hwnd) && Copy(hwnd, s) && Clear(hwnd, s));
    case EM_PASTE: return MRFROMSHORT(s && Paste(hwnd, s));
    case EM_SETREADONLY: {
      ULONG style = Style(hwnd);
      bool old = style & ES_READONLY;
      WinSetWindowULong(hwnd, QWL_STYLE, SHORT1FROMMP(mp1) ? style | ES_READONLY : style & ~ES_READONLY);
      return MRFROMSHORT(old);
    }
    case EM_QUERYREADONLY: return MRFROMSHORT(ReadOnly(hwnd));
    case EM_QUERYFIRSTCHAR: return MRFROMSHORT(s ? s->first : 0);
    case EM_SETFIRSTCHAR:
      if (!s) return MRFROMSHORT(FALSE);
      // Reveal is not called here, as it would scroll straight back to the cursor.
      s->first = std::min<size_t>(SHORT1FROMMP(mp1), s->text.size());
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return MRFROMSHORT(TRUE);
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_ENTRYFIELD);
    case WM_SETFOCUS: {
      if (!s) return nullptr;
      // Arrives for both gaining and losing the focus; a drag does not outlive either.
      s->tracking = false;
      Geometry g = Measure(hwnd, s);
      RECTL at{g.X(s->cursor), g.base - s->desc, g.X(s->cursor), g.base + s->asc};
      EditFocus(hwnd, SHORT1FROMMP(mp2), at, g.area, EN_SETFOCUS, EN_KILLFOCUS);
      return nullptr;
    }
    case WM_CHAR:
      // Keys that are not the field's own, and those for a disabled field, go on to
      // WinDefWindowProc below.
      if (s && WinIsWindowEnabled(hwnd) &&
          Key(hwnd, s, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)))
        return MRFROMSHORT(TRUE);
      break;
    default:
      break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm
