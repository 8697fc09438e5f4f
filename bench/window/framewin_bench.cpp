// Work windows against the platform calls they make (part of window_bench): a WorkWindow with every frame control
// created, shown and destroyed beside the same WinCreateStdWindow, WinSetWindowPos and
// WinDestroyWindow made directly; and the activation switched between two work windows with
// ToTop beside the bare WinSetWindowPos (SWP_ACTIVATE | SWP_ZORDER) on two plain frames.
// speed_vs_ref = reference time / our time for the same work (1.0 = no overhead).
#include <benchmark/benchmark.h>
#include <qx.h>

#include "bench_support.h"
#include "bench_library.h"

namespace {

constexpr WindowStyle kAll = WINSTYLE_SIZEABLE | WINSTYLE_MOVEABLE | WINSTYLE_MINABLE |
                             WINSTYLE_MAXABLE | WINSTYLE_CLOSEABLE;
constexpr ULONG kAllFlags = FCF_SCREENALIGN | FCF_NOMOVEWITHOWNER | FCF_NOBYTEALIGN |
                            FCF_SIZEBORDER | FCF_SYSMENU | FCF_TITLEBAR | FCF_MINBUTTON |
                            FCF_MAXBUTTON;

// The bare client does what a library window does by default: the frame erases its area, and
// it paints its background.
MRESULT EXPENTRY BareClientProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  switch (nMsg) {
    case WM_ERASEBACKGROUND: return (MRESULT)TRUE;
    case WM_PAINT: {
      RECTL aRect{};
      HPS hPS = WinBeginPaint(hWnd, 0, &aRect);
      WinFillRect(hPS, &aRect, SYSCLR_WINDOW);
      WinEndPaint(hPS);
      return 0;
    }
    default: return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
  }
}

// The bare client's class, registered once.
qxbench::Library& Lib() {
  static bool sRegistered = [] {
    return WinRegisterClass(qxbench::Lib().maData.mhAB, "BenchClient", BareClientProc, 0,
                            sizeof(void*)) != 0;
  }();
  (void)sRegistered;
  return qxbench::Lib();
}

// The platform calls of a work window's life, made directly.
HWND BareFrame(HWND* pClient) {
  ULONG nFlags = kAllFlags;
  HWND hFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &nFlags, "BenchClient", "", WS_CLIPSIBLINGS,
                                   0, 0, pClient);
  LONG nW = Lib().maData.mnScreenWidth, nH = Lib().maData.mnScreenHeight;
  WinSetWindowPos(hFrame, 0, 10, 10, nW / 2, nH / 2, SWP_MOVE | SWP_SIZE);
  return hFrame;
}

void Drain() {
  QMSG aMsg;
  HAB hAB = Lib().maData.mhAB;
  while (WinPeekMsg(hAB, &aMsg, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hAB, &aMsg);
}

using qxbench::Measure;

void BM_WorkWindowLifeVsBareFrame(benchmark::State& state) {
  Lib();
  Measure(
      state,
      [&] {
        WorkWindow aWin(nullptr, kAll);
        aWin.Show();
        Drain();
      },
      [&] {
        HWND hClient = 0;
        HWND hFrame = BareFrame(&hClient);
        WinSetWindowPos(hFrame, 0, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE);
        Drain();
        WinDestroyWindow(hFrame);
      },
      1, "windows_per_s");
}
BENCHMARK(BM_WorkWindowLifeVsBareFrame)->UseManualTime();

void BM_ActivationSwitchVsBareFrames(benchmark::State& state) {
  Lib();
  WorkWindow aA(nullptr, kAll), aB(nullptr, kAll);
  aA.Show();
  aB.Show();
  HWND hClientA = 0, hClientB = 0;
  HWND hA = BareFrame(&hClientA), hB = BareFrame(&hClientB);
  WinShowWindow(hA, TRUE);
  WinShowWindow(hB, TRUE);
  Drain();
  Measure(
      state,
      [&] {
        aA.ToTop();
        Drain();
        aB.ToTop();
        Drain();
      },
      [&] {
        WinSetWindowPos(hA, HWND_TOP, 0, 0, 0, 0, SWP_ACTIVATE | SWP_ZORDER);
        Drain();
        WinSetWindowPos(hB, HWND_TOP, 0, 0, 0, 0, SWP_ACTIVATE | SWP_ZORDER);
        Drain();
      },
      2, "switches_per_s");
  WinDestroyWindow(hA);
  WinDestroyWindow(hB);
}
BENCHMARK(BM_ActivationSwitchVsBareFrames)->UseManualTime();

}  // namespace
