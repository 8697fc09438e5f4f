// The file and font dialogs' shared parts: the layout in the control font, the running
// dialog's state (WinQueryStdDlgRecord), the controls' small questions, placement and the run.
#include <algorithm>
#include <cstring>

#include "wm/controls/controls.h"
#include "wm/controls/frame_controls.h"
#include "wm/controls/stddlg_impl.h"
#include "wm/tree.h"
#include "wm/wm.h"

namespace pm {
namespace stddlg {

namespace {

// Carries a standard dialog from template to result. Open parks the caller's Running in a
// thread-local and creates the dialog; Bound, on WM_INITDLG, moves that pointer into a per-window
// table, where Of finds it by handle. Open then places the window, runs the modal loop and drops
// the entry, while End stores a result and leaves the loop. Layout works out template rectangles
// beforehand, and the last helpers read text and selections from controls. The table is touched
// only under TreeLock.
struct RunningRef {
  Running* p = nullptr;
};

// The dialog being made on this thread, until its WM_INITDLG binds it.
thread_local Running* tPending = nullptr;

LONG SV(LONG i) { return WinQuerySysValue(HWND_DESKTOP, i); }

// Centred over the owner's frame when asked and the owner is showing, else over the screen;
// kept on the screen.
void Place(HWND dlg, HWND owner, bool overOwner) {
  SWP me;
  WinQueryWindowPos(dlg, &me);
  LONG sx = SV(SV_CXSCREEN), sy = SV(SV_CYSCREEN);
  RECTL ref{0, 0, sx, sy};
  HWND top = 0;
  {
    // Only the handle leaves this block; the Window pointer is not used once the lock is released.
    TreeGuard g(TreeLock());
    Window* t = owner ? TopLevel(Lookup(owner)) : nullptr;
    top = t ? t->hwnd : 0;
  }
  if (overOwner && top && WinIsWindowVisible(top)) {
    SWP o;
    WinQueryWindowPos(top, &o);
    ref = RECTL{o.x, o.y, o.x + o.cx, o.y + o.cy};
  }
  // A dialog 300 wide over a frame from 100 to 700 gets x = 100 + (600 - 300) / 2 = 250.
  LONG x = ref.xLeft + (ref.xRight - ref.xLeft - me.cx) / 2;
  LONG y = ref.yBottom + (ref.yTop - ref.yBottom - me.cy) / 2;
  // The outer max wins, so a dialog wider than the screen starts at 0 and runs off the right.
  x = std::max<LONG>(0, std::min(x, sx - me.cx));
  y = std::max<LONG>(0, std::min(y, sy - me.cy));
  WinSetWindowPos(dlg, 0, x, y, 0, 0, SWP_MOVE);
}

}  // namespace

Layout::Layout() {
  if (HPS hps = WinGetPS(HWND_DESKTOP)) {
    ctl::SelectFont(hps, 0);
    LONG a = 0, d = 0;
    ctl::FontExtents(hps, &a, &d);
    lineH = a + d;
    WinReleasePS(hps);
  }
  // Also covers a failed WinGetPS, which leaves lineH at 0; editH is then 24 and buttonH 26.
  if (lineH <= 0) lineH = 16;
  editH = lineH + 8;
  buttonH = lineH + 10;
  border = SV(SV_CXDLGFRAME);
  borderY = SV(SV_CYDLGFRAME);
  title = SV(SV_CYTITLEBAR);
}

// Must run before Label or Buttons, because Y counts down from cy. With h 200, borderY 3 and title
// 20, cy is 226, and a row 16 high at top 10 gets y = 226 - 3 - 20 - 10 - 16 = 177.
void Layout::Frame(LONG w, LONG h) {
  cx = w + 2 * border;
  cy = h + 2 * borderY + title;
}

LONG Layout::TextWidth(const std::string& s) {
  HPS hps = WinGetPS(HWND_DESKTOP);
  if (!hps) return static_cast<LONG>(s.size()) * 8;
  ctl::SelectFont(hps, 0);
  LONG w = ctl::TextWidth(hps, s.data(), static_cast<LONG>(s.size()));
  WinReleasePS(hps);
  return w;
}

void Layout::Label(DlgTemplateWriter& w, const char* text, LONG x, LONG top, LONG width, USHORT id) const {
  w.Add(WC_STATIC, text, SS_TEXT | DT_LEFT | DT_VCENTER | WS_VISIBLE, X(x), Y(top, lineH), width, lineH, id);
}

void Layout::Buttons(DlgTemplateWriter& w, LONG x, LONG top, const char* ok, const char* cancel, const char* help,
                     USHORT helpId) const {
  LONG width = 80;
  // All three texts are measured, so help must be a real string even when helpId is 0. If the
  // widest text is 75, each button is 95 wide and the next starts 103 further right.
  for (const char* s : {ok, cancel, help}) width = std::max(width, TextWidth(s) + 20);
  w.Add(WC_BUTTON, ok, BS_PUSHBUTTON | BS_DEFAULT | WS_VISIBLE | WS_TABSTOP | WS_GROUP, X(x), Y(top, buttonH), width,
        buttonH, DID_OK);
  x += width + 8;
  w.Add(WC_BUTTON, cancel, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, X(x), Y(top, buttonH), width, buttonH,
        DID_CANCEL);
  x += width + 8;
  if (helpId)
    w.Add(WC_BUTTON, help, BS_PUSHBUTTON | BS_NOPOINTERFOCUS | WS_VISIBLE | WS_TABSTOP, X(x), Y(top, buttonH), width,
          buttonH, helpId);
}

Running* Of(HWND dlg) {
  TreeGuard g(TreeLock());
  RunningRef* r = TableOf<RunningRef>().Find(dlg);
  return r ? r->p : nullptr;
}

Running* Bound(HWND dlg, ULONG msg, bool* fresh) {
  *fresh = false;
  Running* s = Of(dlg);
  if (s || msg != WM_INITDLG || !tPending) return s;
  s = tPending;
  // Cleared so that one window only takes the state; a later WM_INITDLG on this thread cannot
  // claim it again.
  tPending = nullptr;
  TreeGuard g(TreeLock());
  TableOf<RunningRef>()[dlg].p = s;
  *fresh = true;
  return s;
}

MRESULT Forward(Running* s, PFNWP def, HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Swallows notifications caused by the dialog's own changes while a Quiet is alive.
  if (s && s->quiet && msg == WM_CONTROL) return nullptr;
  return (s && s->proc ? s->proc : def)(dlg, msg, mp1, mp2);
}

HWND Open(HWND parent, HWND owner, PFNWP front, const std::vector<uint8_t>& bytes, Running& state, bool overOwner,
          USHORT focusId) {
  // Put back after creation, so a nested Open does not lose the outer pending state, and a failed
  // creation leaves no pointer to this state behind.
  Running* saved = tPending;
  tPending = &state;
  HWND dlg = WinCreateDlg(parent ? parent : HWND_DESKTOP, owner, front, const_cast<uint8_t*>(bytes.data()),
                          state.record);
  tPending = saved;
  if (!dlg) return 0;
  // A dialog whose front never bound the state is not run: it is destroyed below and 0 is
  // returned.
  if (Of(dlg) == &state) {
    Place(dlg, owner, overOwner);
    RunModal(dlg, MSGF_DIALOGBOX, Item(dlg, focusId));
  }
  bool ran = Of(dlg) == &state;
  if (WinIsWindow(0, dlg)) WinDestroyWindow(dlg);
  TreeGuard g(TreeLock());
  // The state belongs to the caller, so the table must not keep its pointer after the return.
  TableOf<RunningRef>().Erase(dlg);
  return ran ? dlg : 0;
}

void End(HWND dlg, LONG* lReturn, LONG result) {
  *lReturn = result;
  WinDismissDlg(dlg, static_cast<ULONG>(result));
}

bool DefaultCommand(HWND dlg, ULONG msg, MPARAM mp1, USHORT helpId, LONG* lReturn, void (*confirm)(HWND)) {
  if (msg == WM_HELP) return true;
  if (msg != WM_COMMAND) return false;
  USHORT id = SHORT1FROMMP(mp1);
  // OK does not end the run by itself; confirm decides whether to call End.
  if (id == DID_OK) confirm(dlg);
  if (id == DID_CANCEL) End(dlg, lReturn, DID_CANCEL);
  if (id == helpId) WinSendMsg(dlg, WM_HELP, MPFROMSHORT(helpId), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
  return true;
}

void Complain(HWND dlg, const char* text) {
  WinMessageBox(HWND_DESKTOP, dlg, text, nullptr, 0, MB_OK | MB_ERROR | MB_MOVEABLE);
}

HWND Item(HWND dlg, USHORT id) { return WinWindowFromID(dlg, id); }

std::string Text(HWND hwnd) {
  LONG n = WinQueryWindowTextLength(hwnd);
  std::string s(static_cast<size_t>(std::max<LONG>(n, 0)) + 1, '\0');
  WinQueryWindowText(hwnd, static_cast<LONG>(s.size()), s.data());
  // Cuts at the first null, so the length follows what was really copied, not what was announced.
  s.resize(std::strlen(s.c_str()));
  return s;
}

std::string ItemText(HWND list, LONG index) {
  LONG n = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMTEXTLENGTH, MPFROMLONG(index), MPVOID));
  if (n < 0) return "";
  std::string s(static_cast<size_t>(n) + 1, '\0');
  WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(index, n + 1), MPFROMP(s.data()));
  s.resize(std::strlen(s.c_str()));
  return s;
}

LONG Selected(HWND list) {
  LONG i = LONGFROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), MPVOID));
  // Folds both replies into -1, so callers have one value to test.
  return i == LIT_NONE || i == static_cast<LONG>(0xFFFFFFFF) ? -1 : i;
}

}  // namespace stddlg
}  // namespace pm

using namespace pm;

// Null until WM_INITDLG has bound the state, and again once Open has erased the entry.
extern "C" PVOID APIENTRY WinQueryStdDlgRecord(HWND hwnd) {
  stddlg::Running* s = stddlg::Of(hwnd);
  return s ? s->record : nullptr;
}
