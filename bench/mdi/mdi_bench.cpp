// The MDI arrangements of 100 and 1000 MDI windows, each against as many bare WinSetWindowPos
// calls in the same run, and the MDI client layout with 10 and 100 children of the application
// window against the queries it makes. speed_vs_ref = reference time / our time.
#include <benchmark/benchmark.h>
#include <qx.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "window/WindowImpl.h"

namespace {

struct MDILibrary {
  QXDATA maData{};
  MDIApplication maApp;
  std::unique_ptr<WorkWindow> mpAppWin;
  MDILibrary() {
    setenv("PM_SCREEN", "1024x768", 0);
    maData.mhAB = WinInitialize(0);
    maData.mhMQ = WinCreateMsgQueue(maData.mhAB, 0);
    maData.mpApp = &maApp;
    maData.mbMDIApp = TRUE;
    maData.mpAppFileName = "mdi_bench";
    SetQXData(&maData);
    InitQX();
    mpAppWin = std::make_unique<WorkWindow>(
        nullptr, WINSTYLE_SIZEABLE | WINSTYLE_MOVEABLE | WINSTYLE_APP);
    mpAppWin->SetPosSizePixel(Point(0, 0), Size(1000, 740));
    mpAppWin->Show();
  }
};

MDILibrary& Lib() {
  static MDILibrary sLib;
  return sLib;
}

// n shown MDI windows as they were cascaded when shown. The reference takes them back there
// with one bare WinSetWindowPos each, the same moves on the screen that the arrangement made.
struct Windows {
  std::vector<std::unique_ptr<MDIWindow>> maWins;
  std::vector<SWP> maBefore;
  explicit Windows(int n, BOOL bMinimized = FALSE) {
    for (int i = 0; i < n; ++i) {
      maWins.push_back(std::make_unique<MDIWindow>(nullptr, WINSTYLE_CLOSEABLE));
      maWins.back()->Show();
      if (bMinimized) maWins.back()->Minimize();
    }
    for (auto& p : maWins) {
      SWP aSwp{};
      WinQueryWindowPos(p->GethFrameWnd(), &aSwp);
      maBefore.push_back(aSwp);
    }
  }
  void Back() {
    for (size_t i = 0; i < maWins.size(); ++i) {
      const SWP& r = maBefore[i];
      WinSetWindowPos(maWins[i]->GethFrameWnd(), 0, r.x, r.y, r.cx, r.cy, SWP_MOVE | SWP_SIZE);
    }
  }
};

void Arrangement(benchmark::State& state, void (MDIApplication::*pArrange)(),
                 BOOL bMinimized = FALSE) {
  MDILibrary& r = Lib();
  Windows aWins((int)state.range(0), bMinimized);
  qxbench::Measure(
      state, [&] { (r.maApp.*pArrange)(); }, [&] { aWins.Back(); }, (double)state.range(0),
      "windows_per_s");
}

void BM_Tile(benchmark::State& state) { Arrangement(state, &MDIApplication::Tile); }
void BM_Cascade(benchmark::State& state) { Arrangement(state, &MDIApplication::Cascade); }
void BM_Vertical(benchmark::State& state) { Arrangement(state, &MDIApplication::Vertical); }
// Arrange moves the minimized windows only.
void BM_Arrange(benchmark::State& state) {
  Arrangement(state, &MDIApplication::Arrange, TRUE);
}

// The layout with n bars along the top of the application window; the reference is as many
// queries of the children's places as the layout makes.
void BM_ClientLayout(benchmark::State& state) {
  MDILibrary& r = Lib();
  std::vector<std::unique_ptr<Window>> aBars;
  for (int i = 0; i < state.range(0); ++i) {
    aBars.push_back(std::make_unique<Window>(r.mpAppWin.get(), 0));
    aBars.back()->SetPosSizePixel(Point(0, (short)(i % 20)), Size(1000, 2));
    aBars.back()->Show();
  }
  HWND hApp = r.mpAppWin->GethWnd();
  qxbench::Measure(
      state, [&] { internal::LayoutMDIClient(); },
      [&] {
        HENUM h = WinBeginEnumWindows(hApp);
        SWP aSwp;
        while (HWND c = WinGetNextWindow(h))
          if (WinIsWindowVisible(c)) WinQueryWindowPos(c, &aSwp);
        WinEndEnumWindows(h);
        WinSetWindowPos(r.maData.mhMDIClient, 0, 0, 0, 0, 0, SWP_MOVE);
      },
      (double)state.range(0), "children_per_s");
}

}  // namespace

BENCHMARK(BM_Tile)->Arg(100)->Arg(1000)->UseManualTime();
BENCHMARK(BM_Cascade)->Arg(100)->Arg(1000)->UseManualTime();
BENCHMARK(BM_Vertical)->Arg(100)->Arg(1000)->UseManualTime();
BENCHMARK(BM_Arrange)->Arg(100)->Arg(1000)->UseManualTime();
BENCHMARK(BM_ClientLayout)->Arg(10)->Arg(100)->UseManualTime();
BENCHMARK_MAIN();
