// The tool box: Paint of 200 buttons beside the same DrawOutDev and DrawBitmap calls made
// directly on it; a click on the last button of a box of 100 and of 1000 items, and the line
// breaking of 1k and 10k items, whose speed_vs_ref is the small box's cost per item over the
// large one's (1.0: linear in the count; 0.1 would be quadratic).
#include <benchmark/benchmark.h>
#include <pm/testing.h>
#include <qx.h>

#include <memory>

#include "bench_library.h"
#include "bench_support.h"

namespace {

using qxbench::Clock;
using qxbench::Measure;
using qxbench::Seconds;

Bitmap Picture() {
  VirtualDevice aDev;
  aDev.SetOutputSizePixel(Size(16, 15));
  aDev.ChangeFillInBrush(Brush(Color(COL_RED), BRUSH_SOLID));
  aDev.DrawRect(Rectangle(Point(0, 0), Size(16, 15)));
  return aDev.GetBitmap(Point(0, 0), Size(16, 15));
}

// A shown box of nButtons picture buttons, nPerLine to a line (breaks between), all shown.
std::unique_ptr<ToolBox> MakeBox(Window& rParent, USHORT nButtons, USHORT nPerLine,
                                 WindowStyle nStyle = 0) {
  auto pBox = std::make_unique<ToolBox>(&rParent, nStyle);
  Bitmap aPicture = Picture();
  USHORT nLines = (USHORT)((nButtons + nPerLine - 1) / nPerLine);
  for (USHORT i = 0; i < nButtons; ++i) {
    if (i && !(nStyle & WINSTYLE_SCROLL) && i % nPerLine == 0) pBox->InsertBreak();
    pBox->InsertItem((USHORT)(i + 1), aPicture);
  }
  pBox->ChangeLineCount(nLines);
  pBox->SetPosSizePixel(Point(0, 0), Size((short)(nPerLine * 20 + 2), (short)(2 + nLines * 21)));
  pBox->Show();
  PmTestRunQueues();
  return pBox;
}

void BM_ToolBoxPaint(benchmark::State& state) {
  qxbench::Lib();
  WorkWindow aWin(nullptr, 0);
  aWin.SetPosSizePixel(Point(0, 0), Size(520, 260));
  aWin.Show();
  std::unique_ptr<ToolBox> pBox = MakeBox(aWin, 200, 20);
  ToolBox& rBox = *pBox;
  Bitmap aPicture = Picture();
  // The same three images the box keeps, and its buttons' places.
  VirtualDevice aImages(rBox);
  aImages.SetOutputSizePixel(Size(21, 60));
  std::vector<Point> aAt;
  for (USHORT i = 1; i <= 200; ++i) aAt.push_back(rBox.GetItemRect(i).TopLeft());
  Rectangle aAll(Point(0, 0), rBox.GetOutputSizePixel());
  Measure(
      state, [&] { rBox.Paint(aAll); },
      [&] {
        for (const Point& p : aAt) {
          rBox.DrawOutDev(p, Size(21, 20), Point(0, 0), Size(21, 20), aImages);
          rBox.DrawBitmap(Point(p.X() + 2, p.Y() + 2), aPicture);
        }
      },
      200, "buttons_per_s");
}
BENCHMARK(BM_ToolBoxPaint)->UseManualTime();

// The cost per item of the small case, the reference of the large one.
double sPerItemSmall[2] = {0, 0};

// Times fnWork once per iteration and reports its cost per item; the small case's is the
// reference of the large one.
template <class F>
void MeasureLinear(benchmark::State& state, int nSlot, double nCount, BOOL bSmall, F fnWork) {
  double tTotal = 0;
  for (auto _ : state) {
    auto a = Clock::now();
    fnWork();
    auto b = Clock::now();
    tTotal += Seconds(a, b);
    state.SetIterationTime(Seconds(a, b));
  }
  double nPerItem = tTotal / double(state.iterations()) / nCount;
  if (bSmall) sPerItemSmall[nSlot] = nPerItem;
  state.counters["ns_per_item"] = nPerItem * 1e9;
  state.counters["speed_vs_ref"] = sPerItemSmall[nSlot] > 0 ? sPerItemSmall[nSlot] / nPerItem : 0;
}

void BM_ToolBoxClickLast(benchmark::State& state) {
  qxbench::Lib();
  USHORT nItems = (USHORT)state.range(0);
  WorkWindow aWin(nullptr, 0);
  aWin.SetPosSizePixel(Point(0, 0), Size(520, 900));
  aWin.Show();
  std::unique_ptr<ToolBox> pBox = MakeBox(aWin, nItems, 25);
  ToolBox& rBox = *pBox;
  Point aLast = rBox.GetItemRect(nItems).Center();
  int nSelected = 0;
  struct Count : LinkHdl {
    int* p;
    long Hit(void*) { return ++*p; }
  } aCount;
  aCount.p = &nSelected;
  rBox.ChangeSelectHdl(LINK(&aCount, Count, Hit));
  MouseEvent aDown(aLast, 1, 0, MOUSE_LEFT, 0), aUp(aLast, 0, 0, MOUSE_LEFT, 0);
  MeasureLinear(state, 0, nItems, nItems == 100, [&] {
    rBox.MouseButtonDown(aDown);
    rBox.MouseButtonUp(aUp);
  });
  if (nSelected != (int)state.iterations()) state.SkipWithError("the last button was not selected");
}
BENCHMARK(BM_ToolBoxClickLast)->Arg(100)->Arg(1000)->UseManualTime();

void BM_ToolBoxLineBreaking(benchmark::State& state) {
  qxbench::Lib();
  USHORT nItems = (USHORT)state.range(0);
  WorkWindow aWin(nullptr, 0);
  aWin.SetPosSizePixel(Point(0, 0), Size(520, 300));
  aWin.Show();
  std::unique_ptr<ToolBox> pBox = MakeBox(aWin, nItems, 25, WINSTYLE_SCROLL);
  ToolBox& rBox = *pBox;
  rBox.ChangeLineCount(4);
  short nWidth = 400;
  // A shown box breaks its lines at once.
  MeasureLinear(state, 1, nItems, nItems == 1000, [&] {
    nWidth = nWidth == 400 ? 401 : 400;
    rBox.ChangeSizePixel(Size(nWidth, 86));
  });
  if (rBox.GetLineTotal() != (nItems + 18) / 19) state.SkipWithError("unexpected line count");
}
BENCHMARK(BM_ToolBoxLineBreaking)->Arg(1000)->Arg(10000)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
