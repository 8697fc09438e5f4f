// The standard controls: a full repaint of 100 controls against drawing the same boxes and
// texts with GPI calls; typing into an entry field, keystroke to pels, against drawing the line
// each time; an MLE of 10k and 100k lines: the line of a point, an insertion in the middle and
// a page of scrolling, the insertion beside std::string::insert of the same text.
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "pm/pm.h"
#include "pm/testing.h"

namespace {

// Runs PM controls under a virtual clock and drives them with messages and synthetic keys. Init
// prepares the session once, and each benchmark reaches it before opening its own top-level window
// through Top, either itself or by way of BigMle. Input and paints wait in queues, so the code
// calls PmTestRunQueues wherever their work has to be finished or counted in a timing. PlainProc
// gives the parent window a bare background fill, and destroying that window at the end takes its
// controls with it.
MRESULT EXPENTRY PlainProc(HWND h, ULONG m, MPARAM a, MPARAM b) {
  if (m == WM_PAINT) {
    RECTL r;
    HPS hps = WinBeginPaint(h, 0, &r);
    WinFillRect(hps, &r, SYSCLR_DIALOGBACKGROUND);
    WinEndPaint(hps);
    return nullptr;
  }
  return WinDefWindowProc(h, m, a, b);
}

// The static initializer runs its lambda on the first call only, so the class is registered once
// however many benchmarks call this. The order inside matters: the message queue needs the anchor
// block from WinInitialize, and windows need the queue.
HAB Init() {
  static HAB hab = [] {
    PmTestSetVirtualClock(TRUE);
    HAB h = WinInitialize(0);
    WinCreateMsgQueue(h, 0);
    WinRegisterClass(h, "BenchPlain", PlainProc, 0, 0);
    return h;
  }();
  return hab;
}

HWND Top(LONG cx, LONG cy) {
  HWND h = WinCreateWindow(HWND_DESKTOP, "BenchPlain", "", WS_VISIBLE, 0, 0, cx, cy, 0, HWND_TOP, 1,
                           nullptr, nullptr);
  WinSetActiveWindow(HWND_DESKTOP, h);
  // Handles what creation and activation queued, so that it does not fall into a caller's timed
  // part.
  PmTestRunQueues();
  return h;
}

// One control's box, in the parent's coordinates, with its text. The pointer is not owned; the
// cells point at string literals, which outlive the vector.
struct Cell {
  RECTL r;
  const char* text;
};

void BM_Repaint100Controls(benchmark::State& state) {
  Init();
  HWND top = Top(800, 600);
  std::vector<Cell> cells;
  for (int i = 0; i < 100; ++i) {
    // Five columns and twenty rows, counted from the bottom left. Item 7 lands at x = 10 + 2 * 155
    // = 320, y = 10 + 29 = 39; the last, 99, ends at 780 by 587, still inside the 800 by 600
    // window.
    LONG x = 10 + (i % 5) * 155, y = 10 + (i / 5) * 29;
    PCSZ cls = i % 3 == 0 ? WC_BUTTON : i % 3 == 1 ? WC_STATIC : WC_ENTRYFIELD;
    ULONG style = i % 3 == 0 ? BS_PUSHBUTTON : i % 3 == 1 ? SS_TEXT | DT_MNEMONIC : ES_MARGIN;
    const char* text = i % 3 == 0 ? "~Apply" : i % 3 == 1 ? "~Name:" : "Some text";
    WinCreateWindow(top, cls, text, style | WS_VISIBLE, x, y, 150, 26, top, HWND_BOTTOM, 100 + i, nullptr,
                    nullptr);
    cells.push_back({{x, y, x + 150, y + 26}, text});
  }
  PmTestRunQueues();
  auto ours = [&] {
    // TRUE takes the children into the invalid area; without it the controls themselves need not
    // repaint.
    WinInvalidateRect(top, nullptr, TRUE);
    WinUpdateWindow(top);
    for (HWND c = WinQueryWindow(top, QW_TOP); c; c = WinQueryWindow(c, QW_NEXT)) WinUpdateWindow(c);
  };
  auto direct = [&] {
    HPS hps = WinGetPS(top);  // over the same pels, children included
    // Switches this presentation space to RGB values. Without it the numbers below would be read
    // as colour indices.
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    RECTL all{0, 0, 800, 600};
    WinFillRect(hps, &all, 0xD4D0C8);
    for (const Cell& c : cells) {
      WinFillRect(hps, &c.r, 0xD4D0C8);
      GpiSetColor(hps, 0x000000);
      // WinFillRect leaves out the right and top edges of its rectangle while GpiBox draws its
      // corner point, so one is taken off to keep the outline within the filled box.
      POINTL a{c.r.xLeft, c.r.yBottom}, b{c.r.xRight - 1, c.r.yTop - 1};
      GpiMove(hps, &a);
      GpiBox(hps, DRO_OUTLINE, &b, 0, 0);
      POINTL t{c.r.xLeft + 6, c.r.yBottom + 8};
      GpiCharStringAt(hps, &t, static_cast<LONG>(std::strlen(c.text)), const_cast<PCH>(c.text));
    }
    WinReleasePS(hps);
  };
  // The workload is paint-bound: run the queues' paints inside ours.
  qxbench::Measure(state, [&] { ours(); PmTestRunQueues(); }, direct, 100, "controls_per_s");
  WinDestroyWindow(top);
}
BENCHMARK(BM_Repaint100Controls)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TypeIntoEntryField(benchmark::State& state) {
  Init();
  HWND top = Top(600, 100);
  HWND e = WinCreateWindow(top, WC_ENTRYFIELD, "", ES_MARGIN | ES_AUTOSCROLL | WS_VISIBLE, 10, 10, 400, 26, top,
                           HWND_TOP, 2, nullptr, nullptr);
  // An entry field takes only 32 characters by default, so the limit must be raised before 10000
  // keys can arrive.
  WinSendMsg(e, EM_SETTEXTLIMIT, MPFROMSHORT(60000), MPVOID);
  WinSetFocus(HWND_DESKTOP, e);
  std::string line;
  const size_t n = static_cast<size_t>(state.range(0));
  double tOurs = 0, tRef = 0;
  for (auto _ : state) {
    WinSetWindowText(e, "");
    line.clear();
    HPS hps = WinGetPS(top);  // the reference draws over the field's place
    auto a = qxbench::Clock::now();
    for (size_t i = 0; i < n; ++i) {
      PmTestKeyPress(0, static_cast<USHORT>('a' + i % 26));
      // Run after every key, so each keystroke is handled and drawn on its own instead of many
      // sharing one paint.
      PmTestRunQueues();
    }
    auto b = qxbench::Clock::now();
    // The field's own rectangle: 10 + 400 = 410 across and 10 + 26 = 36 up. It must follow the
    // position and size given to WinCreateWindow.
    RECTL area{10, 10, 410, 36};
    for (size_t i = 0; i < n; ++i) {
      // The whole line is drawn again for each key, so the reference grows with the square of n:
      // 10000 keys draw 10000 * 10001 / 2 = 50005000 characters.
      line += static_cast<char>('a' + i % 26);
      WinFillRect(hps, &area, SYSCLR_ENTRYFIELD);
      POINTL p{12, 16};
      GpiCharStringAt(hps, &p, static_cast<LONG>(line.size()), line.data());
    }
    auto c = qxbench::Clock::now();
    WinReleasePS(hps);
    tOurs += qxbench::Seconds(a, b);
    tRef += qxbench::Seconds(b, c);
    // Only the typing counts as the iteration's time; the reference shows up solely in the
    // speed_vs_ref counter.
    state.SetIterationTime(qxbench::Seconds(a, b));
  }
  state.counters["speed_vs_ref"] = tOurs > 0 ? tRef / tOurs : 0;
  if (WinQueryWindowTextLength(e) != static_cast<LONG>(n)) state.SkipWithError("the keys did not arrive");
  WinDestroyWindow(top);
}
BENCHMARK(BM_TypeIntoEntryField)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Owns a window with a focused MLE holding numbered lines, and keeps the same text for a reference
// to work on. The destructor destroys only the parent, as the MLE is its child.
struct BigMle {
  HWND top = 0, mle = 0;
  std::string text;  // '\n' line ends, as the model beside it
  explicit BigMle(size_t lines) {
    Init();
    top = Top(500, 400);
    mle = WinCreateWindow(top, WC_MLE, "", MLS_BORDER | MLS_VSCROLL | MLS_WORDWRAP | WS_VISIBLE, 10, 10, 400,
                          300, top, HWND_TOP, 3, nullptr, nullptr);
    WinSendMsg(mle, MLM_SETTEXTLIMIT, MPFROMLONG(0x7FFFFFFF), MPVOID);
    for (size_t i = 0; i < lines; ++i) text += "line " + std::to_string(i) + " of the text\n";
    WinSetWindowText(mle, text.c_str());
    WinSetFocus(HWND_DESKTOP, mle);
    PmTestRunQueues();
  }
  ~BigMle() { WinDestroyWindow(top); }
};

void BM_MleLineFromChar(benchmark::State& state) {
  BigMle m(static_cast<size_t>(state.range(0)));
  ULONG len = LONGFROMMR(WinSendMsg(m.mle, MLM_QUERYTEXTLENGTH, MPVOID, MPVOID));
  ULONG p = 1;
  for (auto _ : state) {
    // Scatters the queried points over the text, the same sequence in every run. Unsigned overflow
    // wraps harmlessly and the remainder keeps p within 0 to len - 1; len must not be zero, which
    // the filled text ensures.
    p = (p * 1103515245u + 12345u) % len;
    benchmark::DoNotOptimize(WinSendMsg(m.mle, MLM_LINEFROMCHAR, MPFROMLONG(p), MPVOID));
  }
}
BENCHMARK(BM_MleLineFromChar)->Arg(10000)->Arg(100000);

void BM_MleInsertMiddle(benchmark::State& state) {
  BigMle m(static_cast<size_t>(state.range(0)));
  ULONG mid = LONGFROMMR(WinSendMsg(m.mle, MLM_QUERYTEXTLENGTH, MPVOID, MPVOID)) / 2;
  std::string ref = m.text;
  const char* ins = "xy";
  // Around the middle, one of a thousand places in turn, so that no line grows long.
  ULONG k = 0, at = mid;
  auto ours = [&] {
    // The places lie 97 characters apart, about four lines, and start over after 1000 insertions.
    // The farthest is mid + 999 * 97 = mid + 96903. The 10k-line text has 218890 bytes, so this
    // still falls inside it; a much shorter text would make the string's insert throw.
    at = mid + (k++ % 1000) * 97;
    // Equal ends make an empty selection, so the insertion replaces no text.
    WinSendMsg(m.mle, MLM_SETSEL, MPFROMLONG(at), MPFROMLONG(at));
    WinSendMsg(m.mle, MLM_INSERT, MPFROMP(ins), MPVOID);
  };
  // Uses the place that ours last stored in at, so ours has to run first for both to insert at the
  // same offset.
  auto str = [&] { ref.insert(at, ins); };
  qxbench::Measure(state, ours, str, 1, "inserts_per_s");
}
BENCHMARK(BM_MleInsertMiddle)->Arg(10000)->Arg(100000)->UseManualTime()->Iterations(2000);

void BM_MlePageScroll(benchmark::State& state) {
  BigMle m(static_cast<size_t>(state.range(0)));
  ULONG mid = LONGFROMMR(WinSendMsg(m.mle, MLM_QUERYTEXTLENGTH, MPVOID, MPVOID)) / 2;
  WinSendMsg(m.mle, MLM_SETSEL, MPFROMLONG(mid), MPFROMLONG(mid));
  PmTestRunQueues();
  bool down = true;
  for (auto _ : state) {
    PmTestKeyPress(down ? VK_PAGEDOWN : VK_PAGEUP, 0);
    PmTestRunQueues();  // the page is drawn
    // Going down and up by turns keeps the view around the middle, so no number of iterations runs
    // into an end of the text, where a page key would have nothing to scroll.
    down = !down;
  }
}
BENCHMARK(BM_MlePageScroll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
