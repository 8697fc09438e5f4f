// What the standard control classes share: registration, their state in window words,
// colours and fonts from presentation parameters, 3-D drawing, notifications.
#pragma once
#include <algorithm>
#include <cstring>
#include <string>

#include "pm/gpi.h"
#include "pm/win.h"

namespace pm {

// Registers "#2" (combo box), "#3" (button), "#5" (static), "#6" (entry field), "#7" (list
// box), "#8" (scroll bar) and "#10" (multi-line edit); called once when the desktop is made.
void RegisterControlClasses();

MRESULT EXPENTRY ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY ScrollBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY EntryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY MleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY ListBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY ComboBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

namespace ctl {

// The window words of a control: the first 8 bytes stay the application's (QWL_USER), the
// pointer-sized word after them holds the control's state.
constexpr LONG kStateWord = 8;
constexpr ULONG kWords = 8 + sizeof(void*);

// To a combo box's list (mp1 TRUE): clicks leave the focus in the combo box's entry field.
constexpr ULONG LM_KEEPFOCUS = 0x016F;

template <class T>
T* StateOf(HWND hwnd) {
  return static_cast<T*>(WinQueryWindowPtr(hwnd, kStateWord));
}
template <class T>
T* MakeState(HWND hwnd) {
  T* s = new T;
  WinSetWindowPtr(hwnd, kStateWord, s);
  return s;
}
template <class T>
void FreeState(HWND hwnd) {
  delete StateOf<T>(hwnd);
  WinSetWindowPtr(hwnd, kStateWord, nullptr);
}

// 0x00RRGGBB of a presentation parameter (the RGB id; the index form id + 1 as well), or of
// the system colour.
LONG Color(HWND hwnd, ULONG ppRgb, LONG sysclr);

// A paint in RGB mode with the control's font selected; rc is the whole window.
struct Paint {
  HWND hwnd = 0;
  HPS hps = 0;
  RECTL rc{};
  bool enabled = true;
};
void BeginPaint(HWND hwnd, Paint* p);
void EndPaint(Paint* p);
// A WM_PAINT of a control: draw(paint) between BeginPaint and EndPaint.
template <class F>
void PaintWith(HWND hwnd, F draw) {
  Paint p;
  BeginPaint(hwnd, &p);
  draw(p);
  EndPaint(&p);
}
// The font of PP_FONTNAMESIZE (or, when given, a FATTRS) as lcid 1 of hps; the system font when
// neither is set or the face is unknown.
void SelectFont(HPS hps, HWND hwnd, const FATTRS* own = nullptr);

void Fill(HPS hps, const RECTL& r, LONG rgb);
// Rectangle outline of one pel, inclusive of xRight - 1 and yTop - 1.
void Frame(HPS hps, const RECTL& r, LONG rgb);
// A raised (light top-left, dark bottom-right) or sunken edge of `width` pels inside r.
void Bevel(HPS hps, const RECTL& r, LONG topLeft, LONG bottomRight, LONG width);
// Dotted rectangle outline inside r.
void FocusRect(HPS hps, const RECTL& r);
// Width in pels of n characters in the current font; ascender and descender of the font.
LONG TextWidth(HPS hps, const char* s, LONG n);
void FontExtents(HPS hps, LONG* ascender, LONG* descender);
// Ascender plus descender of the window's font (as SelectFont chooses it).
LONG FontHeight(HWND hwnd);

// WM_CONTROL (id, code) sent to the owner, mp2 the control.
void Notify(HWND hwnd, USHORT code);
// TRUE when the text has `ch` (case folded in the process code page) after its first '~'.
bool MatchMnemonic(const std::string& text, USHORT ch);
std::string WindowText(HWND hwnd);
// Asks the owner with WM_CONTROLPOINTER and shows its answer.
void ControlPointer(HWND hwnd, LONG sptr);
bool HasFocus(HWND hwnd);
// The common messages: repaint on presentation parameter, system colour and enable changes.
// TRUE when the message was one of them.
bool Common(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The clipboard's CF_TEXT: read up to its first zero byte, never past the block.
std::string ClipboardText(HAB hab);
// Puts text on the clipboard as CF_TEXT; FALSE when the clipboard is held elsewhere.
bool SetClipboardText(HAB hab, const std::string& text);

// WM_QUERYWINDOWPARAMS of a control that keeps its own text: `length` characters, text() only
// called when the text itself is asked for.
template <class F>
MRESULT AnswerWindowParams(PWNDPARAMS wp, size_t length, F text) {
  if (!wp) return MRFROMSHORT(FALSE);
  if ((wp->fsStatus & WPM_TEXT) && wp->pszText && wp->cchText) {
    std::string t = text();
    size_t n = std::min<size_t>(wp->cchText - 1, t.size());
    std::memcpy(wp->pszText, t.data(), n);
    wp->pszText[n] = 0;
    wp->cchText = static_cast<ULONG>(n);
  } else if (wp->fsStatus & WPM_CCHTEXT) {
    wp->cchText = static_cast<ULONG>(length);
  }
  if (wp->fsStatus & WPM_CBPRESPARAMS) wp->cbPresParams = 0;
  if (wp->fsStatus & WPM_CBCTLDATA) wp->cbCtlData = 0;
  return MRFROMSHORT(TRUE);
}

// WM_SETFOCUS of a control with a text cursor: gaining, the cursor made at `cursor` (clipped
// to `clip`) and shown, else destroyed; a repaint; setCode or killCode to the owner.
void EditFocus(HWND hwnd, bool gaining, const RECTL& cursor, const RECTL& clip, USHORT setCode,
               USHORT killCode);

// Word characters for word moves and double clicks.
inline bool IsWordChar(char c) { return c != ' ' && c != '\t'; }
// [*lo, *hi) of the word around offset `at` of a line.
inline void WordAround(const std::string& line, size_t at, size_t* lo, size_t* hi) {
  *lo = *hi = std::min(at, line.size());
  while (*lo > 0 && IsWordChar(line[*lo - 1])) --*lo;
  while (*hi < line.size() && IsWordChar(line[*hi])) ++*hi;
}

// The mouse of an entry field or multi-line edit: a press places the cursor (Shift extends)
// and captures, a drag extends, a double click selects the word, the text pointer is asked
// for. E gives PointAt(mp1), MoveTo(point, extend), SelectWord(point), the anchor and
// tracking. TRUE (with *result) for the messages it takes.
template <class E>
bool EditMouse(HWND hwnd, E& e, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* result) {
  *result = MRFROMSHORT(TRUE);
  switch (msg) {
    case WM_BUTTON1DOWN:
      if (!WinIsWindowEnabled(hwnd)) return true;
      if (!HasFocus(hwnd)) WinSetFocus(HWND_DESKTOP, hwnd);
      e.tracking = true;
      WinSetCapture(HWND_DESKTOP, hwnd);
      e.MoveTo(e.PointAt(mp1), (SHORT2FROMMP(mp2) & KC_SHIFT) != 0);
      return true;
    case WM_BUTTON1DBLCLK:
      if (WinIsWindowEnabled(hwnd)) e.SelectWord(e.PointAt(mp1));
      return true;
    case WM_MOUSEMOVE:
      ControlPointer(hwnd, SPTR_TEXT);
      if (e.tracking) e.MoveTo(e.PointAt(mp1), true);
      return true;
    case WM_BUTTON1UP:
      if (e.tracking) {
        e.tracking = false;
        WinSetCapture(HWND_DESKTOP, 0);
      }
      return true;
    default:
      return false;
  }
}

// Reach a control state's own ReadOnly, Copy, Clear and Paste, found by the state's type (EditingOf's
// members of the same names would hide them inside the class).
template <class State>
bool ReadOnlyOf(HWND hwnd, const State* s) { return ReadOnly(hwnd, s); }
template <class State>
bool CopyOf(HWND hwnd, State* s) { return Copy(hwnd, s); }
template <class State>
bool ClearOf(HWND hwnd, State* s) { return Clear(hwnd, s); }
template <class State>
bool PasteOf(HWND hwnd, State* s) { return Paste(hwnd, s); }

// A control's state as EditKey sees it; the state's own file gives ReadOnly (hwnd, state),
// TextLength (state), Copy, Clear and Paste (hwnd, state).
template <class State>
struct EditingOf {
  HWND hwnd;
  State* s;
  size_t& anchor;
  size_t& cursor;
  bool& insert;
  bool ReadOnly() const { return ReadOnlyOf(hwnd, s); }
  size_t Length() const { return TextLength(*s); }
  bool Copy() { return CopyOf(hwnd, s); }
  bool Clear() { return ClearOf(hwnd, s); }
  bool Paste() { return PasteOf(hwnd, s); }
};

// The editing keys entry fields and multi-line edits share: Backspace and Delete (Shift: cut),
// Insert (Ctrl: copy, Shift: paste, alone: insert or overwrite). E gives ReadOnly(), Length(),
// the anchor and cursor, Copy(), Clear(), Paste() and insert. FALSE for other keys.
template <class E>
bool EditKey(E& e, USHORT vk, bool shift, bool ctrl) {
  switch (vk) {
    case VK_BACKSPACE:
      if (e.ReadOnly()) return true;
      if (e.anchor == e.cursor && e.cursor > 0) e.anchor = e.cursor - 1;
      e.Clear();
      return true;
    case VK_DELETE:
      if (shift) {  // cut
        if (e.Copy()) e.Clear();
        return true;
      }
      if (e.ReadOnly()) return true;
      if (e.anchor == e.cursor && e.cursor < e.Length()) e.anchor = e.cursor + 1;
      e.Clear();
      return true;
    case VK_INSERT:
      if (ctrl)
        e.Copy();
      else if (shift)
        e.Paste();
      else
        e.insert = !e.insert;
      return true;
    default:
      return false;
  }
}

}  // namespace ctl
}  // namespace pm
