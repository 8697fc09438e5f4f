// A mouse move sent to a library window and handled by MouseMove, a full paint of an 800x600
// window through Paint, and a library Window created and destroyed under a parent, each against
// a bare platform window doing the same work.
// speed_vs_ref = reference time / our time for the same work (1.0 = no overhead).
#include <benchmark/benchmark.h>
#include <qx.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "bench_support.h"
#include "bench_library.h"

namespace {

using qxbench::Lib;

constexpr int kBatch = 256;
long sMoves = 0;

class BenchWindow : public Window {
 public:
  BenchWindow() : Window(nullptr, 0) {}
  void MouseMove(const MouseEvent& r) override { sMoves += r.GetPosPixel().X(); }
  void Paint(const Rectangle&) override {
    ChangePen(Pen(Color(COL_BLACK)));
    ChangeFillInBrush(Brush(Color(COL_LIGHTRED), BRUSH_SOLID));
    DrawRect(Rectangle(10, 10, 789, 589));
  }
};

// The bare path: a window class of its own doing the same work in its procedure.
MRESULT EXPENTRY BareProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  switch (nMsg) {
    case WM_MOUSEMOVE:
      sMoves += (short)SHORT1FROMMP(mp1);
      WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
      return (MRESULT)1;
    case WM_PAINT: {
      RECTL aRect{};
      HPS hPS = WinBeginPaint(hWnd, 0, &aRect);
      GpiCreateLogColorTable(hPS, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
      WinFillRect(hPS, &aRect, 0xFFFFFF);
      GpiSetColor(hPS, 0xFF0000);
      POINTL aFrom{10, 10}, aTo{789, 589};
      GpiMove(hPS, &aFrom);
      GpiBox(hPS, DRO_FILL, &aTo, 0, 0);
      GpiSetColor(hPS, 0);
      GpiMove(hPS, &aFrom);
      GpiBox(hPS, DRO_OUTLINE, &aTo, 0, 0);
      WinEndPaint(hPS);
      return 0;
    }
    default: return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
  }
}

HWND BareWindow() {
  WinRegisterClass(Lib().maData.mhAB, "BenchBare", BareProc, 0, sizeof(void*));
  HWND hWnd = WinCreateWindow(HWND_DESKTOP, "BenchBare", "", WS_VISIBLE, 820, 0, 800, 600, 0,
                              HWND_TOP, 1, nullptr, nullptr);
  return hWnd;
}

using qxbench::Measure;

void BM_MouseMoveVsBareProc(benchmark::State& state) {
  Lib();
  BenchWindow aWin;
  aWin.SetPosSizePixel(Point(0, 0), Size(800, 600));
  aWin.Show();
  HWND hBare = BareWindow();
  Measure(
      state,
      [&] {
        for (int i = 0; i < kBatch; ++i)
          WinSendMsg(aWin.GethWnd(), WM_MOUSEMOVE, MPFROM2SHORT(i, 100), 0);
      },
      [&] {
        for (int i = 0; i < kBatch; ++i) WinSendMsg(hBare, WM_MOUSEMOVE, MPFROM2SHORT(i, 100), 0);
      },
      kBatch);
  WinDestroyWindow(hBare);
  benchmark::DoNotOptimize(sMoves);
}
BENCHMARK(BM_MouseMoveVsBareProc)->UseManualTime();

void BM_FullPaint800x600VsBareProc(benchmark::State& state) {
  Lib();
  BenchWindow aWin;
  aWin.SetPosSizePixel(Point(0, 0), Size(800, 600));
  aWin.Show();
  HWND hBare = BareWindow();
  Measure(
      state,
      [&] {
        WinInvalidateRect(aWin.GethWnd(), nullptr, FALSE);
        WinUpdateWindow(aWin.GethWnd());
      },
      [&] {
        WinInvalidateRect(hBare, nullptr, FALSE);
        WinUpdateWindow(hBare);
      },
      1);
  WinDestroyWindow(hBare);
}
BENCHMARK(BM_FullPaint800x600VsBareProc)->UseManualTime();

// The reference's procedure answers WM_CREATE and WM_DESTROY as the library's does (nothing
// to do), so both sides make and unmake one platform window of the same styles.
MRESULT EXPENTRY CycleProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
}

void BM_WindowCycleVsPlatform(benchmark::State& state) {
  Lib();
  BenchWindow aParent;
  WinRegisterClass(Lib().maData.mhAB, "BenchCycle", CycleProc, CS_MOVENOTIFY | CS_HITTEST,
                   sizeof(void*));
  HWND hParent = aParent.GethWnd();
  Measure(
      state,
      [&] {
        for (int i = 0; i < kBatch; ++i) {
          Window* pWin = new Window(&aParent);
          delete pWin;
        }
      },
      [&] {
        for (int i = 0; i < kBatch; ++i) {
          HWND h = WinCreateWindow(hParent, "BenchCycle", "", 0, 0, 0, 0, 0, hParent, HWND_BOTTOM,
                                   1, nullptr, nullptr);
          WinSetWindowPtr(h, 0, &aParent);
          WinDestroyWindow(h);
        }
      },
      kBatch, "cycles_per_s");
}
BENCHMARK(BM_WindowCycleVsPlatform)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
