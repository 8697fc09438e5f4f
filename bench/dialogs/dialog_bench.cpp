// Modal round trips, each ended from inside its loop by a posted message, beside the same work
// done with the platform's calls alone:
//   ModalRoundTrip  a ModalDialog made, executed until a posted EndDialog, destroyed; against
//                   WinCreateDlg, WinProcessDlg ended by a posted WinDismissDlg, WinDestroyWindow
//   MessageBox      a message box opened and answered with Enter; against a platform dialog of
//                   the same controls made by WinCreateDlg and ended the same way
// speed_vs_ref = reference time / our time for the same work.
#include <benchmark/benchmark.h>
#include <qx.h>

#include <vector>

#include <pm/testing.h>

#include "bench_support.h"
#include "bench_library.h"
#include "window/DialogImpl.h"
#include "wm/controls/dialog.h"

namespace {

constexpr ULONG kEndMsg = WM_USER + 77;

// The library started once, on the virtual clock.
qxbench::Library& Lib() {
  static qxbench::Library& r = [] () -> qxbench::Library& {
    qxbench::Library& rLib = qxbench::Lib();
    PmTestSetVirtualClock(TRUE);
    return rLib;
  }();
  return r;
}

// The loop's first wait posts the message that ends it.
HWND sTarget = 0;
void PostEnd(PVOID) { WinPostMsg(sTarget, kEndMsg, MPVOID, MPVOID); }

class BenchDialog : public ModalDialog {
 public:
  BenchDialog() : ModalDialog(nullptr, WINSTYLE_MOVEABLE) {}
};

// The library's dialog ends at its inner window's message through the window procedure hook.
int EndHook(unsigned long nWnd, unsigned long nMsg, void*, void*, void*&) {
  if (nMsg != kEndMsg) return 0;
  if (auto* p = dynamic_cast<ModalDialog*>(internal::WindowFromHWND(HWND(nWnd)))) p->EndDialog(1);
  return 1;
}

MRESULT EXPENTRY PlainDlgProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  if (nMsg == kEndMsg) {
    WinDismissDlg(hWnd, 1);
    return 0;
  }
  return WinDefDlgProc(hWnd, nMsg, mp1, mp2);
}

void LibraryRoundTrip() {
  BenchDialog aDlg;
  aDlg.ChangeOutputSizePixel(Size(200, 100));
  sTarget = aDlg.GethWnd();
  aDlg.Execute();
}

void PlatformRoundTrip() {
  BYTE aTemplate[DLG_TEMPLATE_SIZE];
  internal::BuildDialogTemplate(WINSTYLE_MOVEABLE, aTemplate);
  HWND hDlg = WinCreateDlg(HWND_DESKTOP, HWND_DESKTOP, PlainDlgProc, aTemplate, nullptr);
  WinSetWindowPos(hDlg, 0, 100, 100, 206, 130, SWP_MOVE | SWP_SIZE);
  sTarget = hDlg;
  WinProcessDlg(hDlg);
  WinDestroyWindow(hDlg);
}

void BM_ModalRoundTrip(benchmark::State& state) {
  qxbench::Library& r = Lib();
  r.maData.mpWndProcHook = EndHook;
  PmTestSetModalIdle(PostEnd, nullptr);
  qxbench::Measure(state, LibraryRoundTrip, PlatformRoundTrip, 1, "round_trips_per_s");
  PmTestSetModalIdle(nullptr, nullptr);
  r.maData.mpWndProcHook = nullptr;
}

// The message box is answered with Enter; the platform dialog of the same controls too.
void PressEnter(PVOID) { PmTestKeyPress(VK_ENTER, 0); }

void MessageBoxRoundTrip() {
  WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Save the changes?", "Editor", 1, MB_YESNO | MB_QUERY);
}

MRESULT EXPENTRY AnswerDlgProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  if (nMsg == WM_COMMAND) {
    WinDismissDlg(hWnd, SHORT1FROMMP(mp1));
    return 0;
  }
  return WinDefDlgProc(hWnd, nMsg, mp1, mp2);
}

void SameControlsRoundTrip() {
  static const std::vector<uint8_t> aBytes = [] {
    pm::DlgTemplateWriter w("Editor", FS_DLGBORDER, 400, 300, 210, 110, 1, FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER);
    w.Add(WC_STATIC, "#12", SS_SYSICON | WS_VISIBLE, 13, 49, 32, 32, 2);
    w.Add(WC_STATIC, "Save the changes?", SS_TEXT | WS_VISIBLE, 55, 64, 120, 17, 3);
    w.Add(WC_BUTTON, "Yes", BS_PUSHBUTTON | BS_DEFAULT | WS_VISIBLE | WS_TABSTOP | WS_GROUP, 30, 13, 64, 27, 6);
    w.Add(WC_BUTTON, "No", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 102, 13, 64, 27, 7);
    return w.Bytes();
  }();
  HWND hDlg = WinCreateDlg(HWND_DESKTOP, HWND_DESKTOP, AnswerDlgProc, aBytes.data(), nullptr);
  WinSetWindowPos(hDlg, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(hDlg, 6));
  WinProcessDlg(hDlg);
  WinDestroyWindow(hDlg);
}

void BM_MessageBox(benchmark::State& state) {
  Lib();
  PmTestSetModalIdle(PressEnter, nullptr);
  qxbench::Measure(state, MessageBoxRoundTrip, SameControlsRoundTrip, 1, "boxes_per_s");
  PmTestSetModalIdle(nullptr, nullptr);
}

BENCHMARK(BM_ModalRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MessageBox)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
