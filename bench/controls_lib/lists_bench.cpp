// The library's list boxes with 10k and 100k entries: filling at the end, sorted (beside
// std::multiset insertion of the same texts) and with bitmaps (each entry measured as it goes
// in); every selected entry of a half-selected MultiListBox asked for in turn (beside the
// platform's own walk); the first page painted (beside drawing its lines directly).
// The cost per entry shows in ns_per_entry: at 100k within 1.5x of that at 10k.
#include <benchmark/benchmark.h>
#include <pm/testing.h>
#include <qx.h>

#include <set>
#include <string>
#include <vector>

#include "bench_library.h"
#include "bench_support.h"
#include "list_page.h"

namespace {

using qxbench::Clock;
using qxbench::Seconds;

std::vector<String> Texts(size_t n, std::vector<std::string>* pPlain = nullptr) {
  std::vector<String> t;
  t.reserve(n);
  uint32_t x = 12345;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    std::string s = "Entry " + std::to_string(x % 1000003);
    if (pPlain) pPlain->push_back(s);
    t.emplace_back(s.c_str());
  }
  return t;
}

// A shown parent for the lists, at the left of the bench screen.
Window& Parent() {
  qxbench::Lib();
  static Window* spWin = [] {
    auto* p = new Window(nullptr, 0);
    p->SetPosSizePixel(Point(0, 0), Size(400, 400));
    p->Show();
    PmTestSetVirtualClock(TRUE);
    PmTestRunQueues();
    return p;
  }();
  return *spWin;
}

ListBox* NewList(WindowStyle nStyle = 0) {
  auto* p = new ListBox(&Parent(), nStyle);
  p->SetPosSizePixel(Point(10, 10), Size(300, 360));
  p->Show();
  return p;
}

Bitmap Swatch() {
  VirtualDevice aDev;
  aDev.SetOutputSizePixel(Size(16, 16));
  aDev.ChangeFillInBrush(Brush(Color(COL_RED), BRUSH_SOLID));
  aDev.DrawRect(Rectangle(Point(0, 0), Size(16, 16)));
  return aDev.GetBitmap(Point(0, 0), Size(16, 16));
}

void PerEntry(benchmark::State& state, double tOurs, size_t n) {
  state.counters["ns_per_entry"] = tOurs * 1e9 / (double(n) * double(state.iterations()));
  state.counters["entries_per_s"] = double(n) * double(state.iterations()) / std::max(tOurs, 1e-12);
}

// range(1): 0 at the end, 1 with a bitmap each.
void BM_LibListFill(benchmark::State& state) {
  std::vector<String> texts = Texts(size_t(state.range(0)));
  Bitmap aBmp = Swatch();
  BOOL bBitmaps = state.range(1) != 0;
  double tOurs = 0;
  for (auto _ : state) {
    ListBox* p = NewList();
    auto a = Clock::now();
    for (const String& t : texts)
      if (!(bBitmaps ? p->InsertEntry(t, aBmp) : p->InsertEntry(t))) state.SkipWithError("refused");
    auto b = Clock::now();
    tOurs += Seconds(a, b);
    state.SetIterationTime(Seconds(a, b));
    delete p;
  }
  PerEntry(state, tOurs, texts.size());
}
BENCHMARK(BM_LibListFill)
    ->Args({10000, 0})->Args({100000, 0})->Args({10000, 1})->Args({100000, 1})
    ->ArgNames({"entries", "bitmaps"})->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LibListFillSorted(benchmark::State& state) {
  std::vector<std::string> plain;
  std::vector<String> texts = Texts(size_t(state.range(0)), &plain);
  double tOurs = 0, tRef = 0;
  for (auto _ : state) {
    ListBox* p = NewList(WINSTYLE_SORT);
    auto a = Clock::now();
    for (const String& t : texts) p->InsertEntry(t);
    auto b = Clock::now();
    {
      std::multiset<std::string> s;
      for (const std::string& t : plain) s.insert(t);
      benchmark::DoNotOptimize(s.size());
    }
    auto c = Clock::now();
    tOurs += Seconds(a, b);
    tRef += Seconds(b, c);
    state.SetIterationTime(Seconds(a, b));
    delete p;
  }
  state.counters["speed_vs_ref"] = tRef / std::max(tOurs, 1e-12);
  PerEntry(state, tOurs, texts.size());
}
BENCHMARK(BM_LibListFillSorted)->Arg(10000)->Arg(100000)->Iterations(2)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// GetSelectEntryPos(0), (1), ... over 50k selected entries of 100k: each step one query.
void BM_LibSelectEntryWalk(benchmark::State& state) {
  auto* p = new MultiListBox(&Parent());
  p->SetPosSizePixel(Point(10, 10), Size(300, 360));
  const LONG n = 100000;
  for (LONG i = 0; i < n; ++i) p->InsertEntry(String("x"));
  for (LONG i = 0; i < n; i += 2)
    WinSendMsg(p->GethWnd(), LM_SELECTITEM, MPFROMLONG(i), MPFROMSHORT(TRUE));
  HWND hList = p->GethWnd();
  qxbench::Measure(
      state,
      [&] {
        USHORT nSel = 0;
        while (p->GetSelectEntryPos(nSel) != LISTBOX_ENTRY_NOTFOUND) {
          if (p->GetSelectEntryPos(nSel) != USHORT(2 * nSel)) state.SkipWithError("wrong position");
          ++nSel;
        }
        if (nSel != n / 2) state.SkipWithError("the walk missed selected entries");
      },
      [&] {  // the platform's walk, two queries a step as above
        for (ULONG at = 0xFFFFFFFFu;;) {
          ULONG i = LONGFROMMR(WinSendMsg(hList, LM_QUERYSELECTION, MPFROMLONG(at), MPVOID));
          benchmark::DoNotOptimize(WinSendMsg(hList, LM_QUERYSELECTION, MPFROMLONG(at), MPVOID));
          if (i == 0xFFFFFFFFu) break;
          at = i;
        }
      },
      double(n / 2), "steps_per_s");
  delete p;
}
BENCHMARK(BM_LibSelectEntryWalk)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LibListFirstPage(benchmark::State& state) {
  ListBox* p = NewList();
  std::vector<std::string> plain;
  std::vector<String> texts = Texts(100000, &plain);
  for (const String& t : texts) p->InsertEntry(t);
  PmTestRunQueues();
  HWND l = p->GethWnd();
  qxbench::Measure(
      state,
      [&] {
        WinInvalidateRect(l, nullptr, FALSE);
        WinUpdateWindow(l);
      },
      [&] { qxbench::DrawListPageDirectly(l, plain); },
      1, "pages_per_s");
  delete p;
}
BENCHMARK(BM_LibListFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
