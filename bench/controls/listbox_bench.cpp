// List boxes of 10k and 100k items: filling at the end and sorted (the sorted fill beside
// std::multiset insertion of the same texts), the walk over every selected item of a
// half-selected list, and the first page painted against drawing its lines directly.
#include <set>
#include <string>
#include <vector>

#include "bench_support.h"
#include "list_page.h"
#include "pm/pm.h"
#include "pm/testing.h"

namespace {

// Measures list boxes by sending them LM_ messages directly, each list being a child of a plain
// top-level window from Top. Top also sets up the PM session on its first call, so it has to come
// before any other window call. Texts supplies repeatable pseudo-random entries, which the sorted
// fill and the page paint share with their references. Destroying the top window at the end of a
// benchmark also removes a list still in it.
MRESULT EXPENTRY ListPlainProc(HWND h, ULONG m, MPARAM a, MPARAM b) { return WinDefWindowProc(h, m, a, b); }

HWND Top() {
  static HAB hab = [] {
    PmTestSetVirtualClock(TRUE);
    HAB h = WinInitialize(0);
    WinCreateMsgQueue(h, 0);
    WinRegisterClass(h, "BenchListTop", ListPlainProc, 0, 0);
    return h;
  }();
  (void)hab;
  HWND h = WinCreateWindow(HWND_DESKTOP, "BenchListTop", "", WS_VISIBLE, 0, 0, 400, 400, 0, HWND_TOP, 1,
                           nullptr, nullptr);
  PmTestRunQueues();
  return h;
}

std::vector<std::string> Texts(size_t n) {
  std::vector<std::string> t;
  t.reserve(n);
  uint32_t x = 12345;
  for (size_t i = 0; i < n; ++i) {
    // The fixed seed and 32-bit wraparound give the same texts in every run, and the 10k texts are
    // the first 10k of the 100k. The first step yields 3554416254, whose remainder by 1000003
    // makes "Entry 405592". Values can repeat, so a reference container has to keep duplicates.
    x = x * 1103515245u + 12345u;
    t.push_back("Entry " + std::to_string(x % 1000003));
  }
  return t;
}

HWND List(HWND top, ULONG style = 0) {
  return WinCreateWindow(top, WC_LISTBOX, "", style | WS_VISIBLE, 10, 10, 300, 360, top, HWND_TOP, 2, nullptr,
                         nullptr);
}

// Per-entry cost is the rate counter: 100k within 1.5x of 10k shows the logarithmic insertion.
void BM_ListFillAtEnd(benchmark::State& state) {
  HWND top = Top();
  std::vector<std::string> texts = Texts(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    HWND l = List(top);
    for (const std::string& t : texts) WinSendMsg(l, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(t.c_str()));
    // Destroying the list is left out of the time, while creating it counts. Each iteration needs
    // a new list, or the second fill would start from a full one.
    state.PauseTiming();
    WinDestroyWindow(l);
    state.ResumeTiming();
  }
  // The counter multiplies the entries by the iterations before dividing by the time, so two fills
  // of 10000 count as 20000 entries.
  state.counters["entries_per_s"] =
      benchmark::Counter(double(texts.size()), benchmark::Counter::kIsIterationInvariantRate);
  WinDestroyWindow(top);
}
BENCHMARK(BM_ListFillAtEnd)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_ListFillSorted(benchmark::State& state) {
  HWND top = Top();
  std::vector<std::string> texts = Texts(static_cast<size_t>(state.range(0)));
  // Passed from ours to ref: ours creates the list and ref destroys it. The two must alternate,
  // since a second ours would overwrite the handle and leave the earlier list alive until top
  // goes.
  HWND l = 0;
  auto ours = [&] {
    l = List(top);
    for (const std::string& t : texts)
      WinSendMsg(l, LM_INSERTITEM, MPFROMLONG(LIT_SORTASCENDING), MPFROMP(t.c_str()));
  };
  auto ref = [&] {
    std::multiset<std::string> s;
    for (const std::string& t : texts) s.insert(t);
    benchmark::DoNotOptimize(s.size());
    WinDestroyWindow(l);  // not timed as ours
  };
  qxbench::Measure(state, ours, ref, double(texts.size()), "entries_per_s");
  WinDestroyWindow(top);
}
BENCHMARK(BM_ListFillSorted)->Arg(10000)->Arg(100000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ListSelectionWalk(benchmark::State& state) {
  HWND top = Top();
  HWND l = List(top, LS_MULTIPLESEL);
  const LONG n = 100000;
  for (LONG i = 0; i < n; ++i) WinSendMsg(l, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP("x"));
  // Selects 0, 2, up to 99998, which makes the n / 2 = 50000 items that the walk must find.
  for (LONG i = 0; i < n; i += 2) WinSendMsg(l, LM_SELECTITEM, MPFROMLONG(i), MPFROMSHORT(TRUE));
  for (auto _ : state) {
    LONG count = 0;
    // Each query asks for the next selected item after at. The start value returns 0, then 0
    // returns 2, and so on; after 99998 the reply is 0xFFFFFFFF, which as a result means that none
    // is left. That takes 50001 queries for 50000 items.
    for (ULONG at = 0xFFFFFFFFu;;) {  // a list this long takes LIT_FIRST as a 32-bit word
      ULONG i = LONGFROMMR(WinSendMsg(l, LM_QUERYSELECTION, MPFROMLONG(at), MPVOID));
      if (i == 0xFFFFFFFFu) break;
      ++count;
      // Moves the walk on; without it the same item would come back forever.
      at = i;
    }
    if (count != n / 2) state.SkipWithError("the walk missed selected items");
  }
  state.counters["steps_per_s"] = benchmark::Counter(double(n / 2), benchmark::Counter::kIsIterationInvariantRate);
  WinDestroyWindow(top);
}
BENCHMARK(BM_ListSelectionWalk)->Unit(benchmark::kMillisecond);

void BM_ListFirstPage(benchmark::State& state) {
  HWND top = Top();
  HWND l = List(top);
  std::vector<std::string> texts = Texts(100000);
  for (const std::string& t : texts) WinSendMsg(l, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(t.c_str()));
  // Clears the paints left over from the fill, so the first timed repaint does not include them.
  PmTestRunQueues();
  auto ours = [&] {
    WinInvalidateRect(l, nullptr, FALSE);
    WinUpdateWindow(l);
  };
  // Appending at the end kept the items in the order of texts, so both sides draw the same lines.
  auto direct = [&] { qxbench::DrawListPageDirectly(l, texts); };
  qxbench::Measure(state, ours, direct, 1, "pages_per_s");
  WinDestroyWindow(top);
}
BENCHMARK(BM_ListFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
