// What the file and font dialogs share: their layout in the control font, placement, the
// record a running dialog serves, and the run itself.
#pragma once
#include <string>

#include "pm/stddlg.h"
#include "wm/controls/dialog.h"

namespace pm {
namespace stddlg {

// Rows of a dialog laid out top-down inside the frame's border and title bar, written into
// a template in the frame's own bottom-up coordinates.
struct Layout {
  LONG lineH = 0;    // a line of the control font
  LONG editH = 0;    // an entry field or combo box line
  LONG buttonH = 0;  // a push button
  LONG border = 0, borderY = 0, title = 0;
  LONG cx = 0, cy = 0;  // the frame

  Layout();
  // The frame for a client area of w x h.
  void Frame(LONG w, LONG h);
  // The template's y of something `top` pels below the client's top edge, `h` high.
  LONG Y(LONG top, LONG h) const { return cy - borderY - title - top - h; }
  LONG X(LONG left) const { return border + left; }
  // Width of a text in the control font.
  static LONG TextWidth(const std::string& s);
};

// The dialog's record, bound to its frame for the length of its run.
void Bind(HWND dlg, PVOID record);
void Unbind(HWND dlg);

// Centred over the owner's frame when asked and the owner is showing, else over the screen;
// kept on the screen.
void Place(HWND dlg, HWND owner, bool overOwner);

// A message box of the dialog's own over it (MB_OK | MB_ERROR).
void Complain(HWND dlg, const char* text, const char* title);

// Shows the dialog, runs its modal loop (MSGF_DIALOGBOX) with `focus` focused, destroys it.
void Run(HWND dlg, HWND focus);

}  // namespace stddlg
}  // namespace pm
