// What the file and font dialogs share: their layout in the control font, the running dialog's
// state bound to its frame, the controls' small questions, placement, and the run itself.
#pragma once
#include <string>
#include <vector>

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

  // A one-line label `top` pels below the client's top.
  void Label(DlgTemplateWriter& w, const char* text, LONG x, LONG top, LONG width, USHORT id) const;
  // OK (the default), Cancel and, with helpId, Help in a row from x at `top`.
  void Buttons(DlgTemplateWriter& w, LONG x, LONG top, const char* ok, const char* cancel, const char* help,
               USHORT helpId) const;
};

// What every running standard dialog keeps: its record, the caller's procedure, and a count
// of its own changes under way, whose notifications are not the caller's.
struct Running {
  PVOID record = nullptr;
  PFNWP proc = nullptr;
  int quiet = 0;
};

struct Quiet {
  Running* s;
  explicit Quiet(Running* p) : s(p) { ++s->quiet; }
  ~Quiet() { --s->quiet; }
};

// The state bound to a running dialog, or null.
Running* Of(HWND dlg);
// In front of the caller's procedure: the state, bound at WM_INITDLG to the dialog being made
// on this thread (*fresh then TRUE); null before and after.
Running* Bound(HWND dlg, ULONG msg, bool* fresh);
// The caller's procedure, else the default one, for a message the front does not take; the
// dialog's own changes are not reported as WM_CONTROL.
MRESULT Forward(Running* s, PFNWP def, HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2);

// Makes the dialog from the template with `front`, binds `state` to it, places it (over the
// owner with `overOwner`), runs its modal loop (MSGF_DIALOGBOX) with the control focusId
// focused and destroys it. The dialog's handle (no longer valid), or 0 when it was not made.
HWND Open(HWND parent, HWND owner, PFNWP front, const std::vector<uint8_t>& bytes, Running& state, bool overOwner,
          USHORT focusId);

// Ends the run with `result` in the record's lReturn.
void End(HWND dlg, LONG* lReturn, LONG result);
// The default of WM_COMMAND and WM_HELP: OK calls confirm, Cancel ends the run, Help
// (helpId) sends WM_HELP to the dialog, WM_HELP and other commands do nothing. FALSE for any
// other message.
bool DefaultCommand(HWND dlg, ULONG msg, MPARAM mp1, USHORT helpId, LONG* lReturn, void (*confirm)(HWND));

// A message box of the dialog's own over it (MB_OK | MB_ERROR).
void Complain(HWND dlg, const char* text);

// Controls.
HWND Item(HWND dlg, USHORT id);
std::string Text(HWND hwnd);
std::string ItemText(HWND list, LONG index);
LONG Selected(HWND list);  // -1 for none

}  // namespace stddlg
}  // namespace pm
