// The file and font dialogs' shared parts: the layout in the control font, placement, the
// record each running dialog serves (WinQueryStdDlgRecord) and the modal run.
#include <algorithm>

#include "wm/controls/controls.h"
#include "wm/controls/frame_controls.h"
#include "wm/controls/stddlg_impl.h"
#include "wm/tree.h"
#include "wm/wm.h"

namespace pm {
namespace stddlg {

namespace {

struct RecordRef {
  PVOID record = nullptr;
};

LONG SV(LONG i) { return WinQuerySysValue(HWND_DESKTOP, i); }

}  // namespace

Layout::Layout() {
  if (HPS hps = WinGetPS(HWND_DESKTOP)) {
    ctl::SelectFont(hps, 0);
    LONG a = 0, d = 0;
    ctl::FontExtents(hps, &a, &d);
    lineH = a + d;
    WinReleasePS(hps);
  }
  if (lineH <= 0) lineH = 16;
  editH = lineH + 8;
  buttonH = lineH + 10;
  border = SV(SV_CXDLGFRAME);
  borderY = SV(SV_CYDLGFRAME);
  title = SV(SV_CYTITLEBAR);
}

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

void Bind(HWND dlg, PVOID record) {
  TreeGuard g(TreeLock());
  TableOf<RecordRef>()[dlg].record = record;
}

void Unbind(HWND dlg) {
  TreeGuard g(TreeLock());
  TableOf<RecordRef>().Erase(dlg);
}

void Place(HWND dlg, HWND owner, bool overOwner) {
  SWP me;
  WinQueryWindowPos(dlg, &me);
  LONG sx = SV(SV_CXSCREEN), sy = SV(SV_CYSCREEN);
  RECTL ref{0, 0, sx, sy};
  HWND top = 0;
  {
    TreeGuard g(TreeLock());
    Window* t = owner ? TopLevel(Lookup(owner)) : nullptr;
    top = t ? t->hwnd : 0;
  }
  if (overOwner && top && WinIsWindowVisible(top)) {
    SWP o;
    WinQueryWindowPos(top, &o);
    ref = RECTL{o.x, o.y, o.x + o.cx, o.y + o.cy};
  }
  LONG x = ref.xLeft + (ref.xRight - ref.xLeft - me.cx) / 2;
  LONG y = ref.yBottom + (ref.yTop - ref.yBottom - me.cy) / 2;
  x = std::max<LONG>(0, std::min(x, sx - me.cx));
  y = std::max<LONG>(0, std::min(y, sy - me.cy));
  WinSetWindowPos(dlg, 0, x, y, 0, 0, SWP_MOVE);
}

void Complain(HWND dlg, const char* text, const char* title) {
  WinMessageBox(HWND_DESKTOP, dlg, text, title, 0, MB_OK | MB_ERROR | MB_MOVEABLE);
}

void Run(HWND dlg, HWND focus) {
  RunModal(dlg, MSGF_DIALOGBOX, focus);
  if (WinIsWindow(0, dlg)) WinDestroyWindow(dlg);
  Unbind(dlg);
}

}  // namespace stddlg
}  // namespace pm

using namespace pm;

extern "C" PVOID APIENTRY WinQueryStdDlgRecord(HWND hwnd) {
  TreeGuard g(TreeLock());
  stddlg::RecordRef* r = TableOf<stddlg::RecordRef>().Find(hwnd);
  return r ? r->record : nullptr;
}
