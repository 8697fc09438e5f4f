// The MDI arrangements of 100 and 1000 MDI windows, each against as many bare WinSetWindowPos
// calls in the same run, the MDI client layout with 10 and 100 children of the application
// window against the queries it makes, and a floating frame's paint against its drawing calls
// made directly. speed_vs_ref = reference time / our time.
#include <benchmark/benchmark.h>
#include <qx.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "window/FrameWinImpl.h"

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

// The reference for a floating frame's paint: a plain window of the frame's size whose
// WM_PAINT makes the frame's drawing calls directly (fill, two outlines, the title in its
// font, the close and zoom bitmaps).
HBITMAP gRefBitmaps[2];

MRESULT EXPENTRY DirectPaintProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  if (nMsg != WM_PAINT) return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
  HPS hPS = WinBeginPaint(hWnd, 0, nullptr);
  RECTL r;
  WinQueryWindowRect(hWnd, &r);
  LONG w = r.xRight, h = r.yTop, t = 12, b = 1;
  GpiCreateLogColorTable(hPS, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  GpiSetColor(hPS, WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVETITLETEXTBGND, 0));
  POINTL p{0, 0};
  GpiMove(hPS, &p);
  p = {w - 1, h - 1};
  GpiBox(hPS, DRO_FILL, &p, 0, 0);
  GpiSetColor(hPS, WinQuerySysColor(HWND_DESKTOP, SYSCLR_TITLEBOTTOM, 0));
  p = {0, 0};
  GpiMove(hPS, &p);
  p = {w - 1, h - 1};
  GpiBox(hPS, DRO_OUTLINE, &p, 0, 0);
  p = {0, 0};
  GpiMove(hPS, &p);
  p = {w - 1, h - b - t};
  GpiBox(hPS, DRO_OUTLINE, &p, 0, 0);
  char aText[256] = {0};
  LONG n = WinQueryWindowText(hWnd, sizeof(aText), aText);
  FATTRS a{};
  a.usRecordLength = sizeof(a);
  std::strncpy(a.szFacename, "System VIO", FACESIZE - 1);
  a.lMaxBaselineExt = t - 2;
  a.lAveCharWidth = 6;
  GpiCreateLogFont(hPS, nullptr, 1, &a);
  GpiSetCharSet(hPS, 1);
  GpiSetColor(hPS, WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVETITLETEXT, 0));
  p = {b + 10 + t, h - b - t + 3};
  GpiCharStringAt(hPS, &p, n, aText);
  GpiSetCharSet(hPS, 0);
  GpiDeleteSetId(hPS, 1);
  p = {b, h - t - b};
  WinDrawBitmap(hPS, gRefBitmaps[0], nullptr, &p, 0, 0, DBM_NORMAL);
  p = {w - t - b, h - t - b};
  WinDrawBitmap(hPS, gRefBitmaps[1], nullptr, &p, 0, 0, DBM_NORMAL);
  WinEndPaint(hPS);
  return 0;
}

void BM_FloatPaint(benchmark::State& state) {
  MDILibrary& r = Lib();
  // The application active: the frame draws its title in the active colours, unraised.
  WinSetActiveWindow(HWND_DESKTOP, r.mpAppWin->GethFrameWnd());
  FloatingWindow aFloat(r.mpAppWin.get(), WINSTYLE_MOVEABLE | WINSTYLE_CLOSEABLE | WINSTYLE_ZOOMABLE);
  aFloat.SetText(String("Tools"));
  aFloat.SetPosSizePixel(Point(20, 20), Size(120, 80));
  aFloat.Show();
  HWND hFrame = aFloat.GethFrameWnd();
  QXFloatRecords* f = internal::FloatRecords();
  gRefBitmaps[0] = f ? f->mahFloatBitmaps[0] : 0;
  gRefBitmaps[1] = f ? f->mahFloatBitmaps[1] : 0;
  WinRegisterClass(r.maData.mhAB, "BenchDirectPaint", DirectPaintProc, 0, 0);
  // The same clipping as the frame's: its style, and a child where its client is.
  ULONG nClip = WinQueryWindowULong(hFrame, QWL_STYLE) & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
  HWND hRef = WinCreateWindow(HWND_DESKTOP, "BenchDirectPaint", "Tools", WS_VISIBLE | nClip, 300,
                              20, 120, 80, 0, HWND_TOP, 1, nullptr, nullptr);
  SWP aClient{};
  WinQueryWindowPos(aFloat.GethWnd(), &aClient);
  WinCreateWindow(hRef, WC_STATIC, "", WS_VISIBLE, aClient.x, aClient.y, aClient.cx, aClient.cy,
                  0, HWND_TOP, 2, nullptr, nullptr);
  WinUpdateWindow(hFrame);
  WinUpdateWindow(hRef);
  if (!r.maData.mbAppActive) state.SkipWithError("the application did not become active");
  qxbench::Measure(
      state,
      [&] {
        WinInvalidateRect(hFrame, nullptr, FALSE);
        WinUpdateWindow(hFrame);
      },
      [&] {
        WinInvalidateRect(hRef, nullptr, FALSE);
        WinUpdateWindow(hRef);
      },
      1.0, "paints_per_s");
  WinDestroyWindow(hRef);
}

}  // namespace

BENCHMARK(BM_FloatPaint)->UseManualTime();
BENCHMARK(BM_Tile)->Arg(100)->Arg(1000)->UseManualTime();
BENCHMARK(BM_Cascade)->Arg(100)->Arg(1000)->UseManualTime();
BENCHMARK(BM_Vertical)->Arg(100)->Arg(1000)->UseManualTime();
BENCHMARK(BM_Arrange)->Arg(100)->Arg(1000)->UseManualTime();
BENCHMARK(BM_ClientLayout)->Arg(10)->Arg(100)->UseManualTime();
BENCHMARK_MAIN();
