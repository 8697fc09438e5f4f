// The library-drawn bars beside the drawing they come down to: 10k item texts set on a shown
// status bar beside the same clipped DrawText calls made directly on it, and a 1000-move drag
// of a splitter across an 800-pixel window beside 2000 bare inversions of its line on the
// screen's presentation space. speed_vs_ref = reference time / our time for the same work.
#include <benchmark/benchmark.h>
#include <pm/testing.h>
#include <qx.h>

#include "bench_library.h"
#include "bench_support.h"

namespace {

using qxbench::Measure;

const char* const kTexts[2] = {"Ln 1234", "Ln 5678"};

void BM_StatusBarItemTexts(benchmark::State& state) {
  qxbench::Lib();
  constexpr int kCalls = 10000;
  WorkWindow aWin(nullptr, WINSTYLE_SIZEABLE);
  aWin.SetPosSizePixel(Point(0, 0), Size(600, 200));
  aWin.Show();
  StatusBar aBar(&aWin, WINSTYLE_BORDER);
  aBar.InsertItem(1, 100, STATUSITEM_LEFT);
  aBar.SetPosSizePixel(Point(0, 100), Size(500, aBar.GetSizePixel().Height()));
  aBar.Show();
  PmTestRunQueues();
  Rectangle aItem = aBar.GetItemRect(1);
  // The item's inner box and the text's place, as the bar draws them.
  Rectangle aInner((short)(aItem.Left()), (short)(aItem.Top() + 1), aItem.Right(),
                   (short)(aItem.Bottom() - 1));
  short nTextH = aBar.GetTextSize(String(kTexts[0])).Height();
  Point aAt(aItem.Left(), (short)(aItem.Top() + (aItem.Bottom() - aItem.Top() - nTextH) / 2 + 1));
  String aTexts[2] = {String(kTexts[0]), String(kTexts[1])};
  Measure(
      state,
      [&] {
        for (int i = 0; i < kCalls; ++i) aBar.SetItemText(1, aTexts[i & 1]);
      },
      [&] {
        for (int i = 0; i < kCalls; ++i) {
          aBar.ChangeClipRegion(Region(aInner));
          aBar.DrawText(aAt, aTexts[i & 1]);
          aBar.ChangeClipRegion();
        }
      },
      kCalls, "texts_per_s");
  if (aBar.GetItemText(1) != aTexts[1]) state.SkipWithError("the text was not set");
}
BENCHMARK(BM_StatusBarItemTexts)->UseManualTime();

void BM_SplitterDrag(benchmark::State& state) {
  qxbench::Lib();
  constexpr int kMoves = 1000;
  WorkWindow aWin(nullptr, 0);
  aWin.SetPosSizePixel(Point(0, 0), Size(800, 600));
  aWin.Show();
  Splitter aSplit(&aWin);
  aSplit.SetPosSizePixel(Point(0, 0), Size(20, 8));
  aSplit.Show();
  Size aOut = aWin.GetOutputSizePixel();
  aSplit.ChangeDragRectPixel(Rectangle(Point(0, 0), aOut));
  PmTestRunQueues();
  LONG nH = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  Point aStart = aSplit.OutputToScreenPixel(Point(4, 4));
  Point aTop = aWin.OutputToScreenPixel(Point(0, 0));
  HPS hScreen = WinGetScreenPS(HWND_DESKTOP);
  Measure(
      state,
      [&] {
        PmTestMouseMove(aStart.X(), nH - 1 - aStart.Y());
        PmTestMouseDown(1);
        PmTestRunQueues();
        for (int i = 0; i < kMoves; ++i) {
          PmTestMouseMove(aStart.X(), nH - 1 - (aStart.Y() + 20 + i % 500));
          PmTestRunQueues();
        }
        PmTestMouseUp(1);
        PmTestRunQueues();
      },
      [&] {
        for (int i = 0; i < 2 * kMoves; ++i) {
          LONG y = nH - (aStart.Y() + 20 + (i / 2) % 500);
          RECTL aLine{aTop.X(), y - 1, aTop.X() + aOut.Width(), y + 1};
          WinInvertRect(hScreen, &aLine);
        }
      },
      kMoves, "moves_per_s");
  WinReleasePS(hScreen);
  if (aSplit.IsDragging()) state.SkipWithError("the drag did not end");
}
BENCHMARK(BM_SplitterDrag)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
