// What the standard control classes share: registration, their state in window words,
// colours and fonts from presentation parameters, 3-D drawing, notifications.
#pragma once
#include <string>

#include "pm/gpi.h"
#include "pm/win.h"

namespace pm {

// Registers "#3" (button), "#5" (static), "#6" (entry field), "#8" (scroll bar) and "#10"
// (multi-line edit); called once when the desktop is made.
void RegisterControlClasses();

MRESULT EXPENTRY ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY ScrollBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY EntryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY MleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

namespace ctl {

// The window words of a control: the first 8 bytes stay the application's (QWL_USER), the
// pointer-sized word after them holds the control's state.
constexpr LONG kStateWord = 8;
constexpr ULONG kWords = 8 + sizeof(void*);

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

}  // namespace ctl
}  // namespace pm
