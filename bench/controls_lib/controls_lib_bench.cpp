// The controls' overhead over the platform controls they wrap: a dialog of 100 controls from a
// compiled resource built, shown and destroyed; a full repaint of it; 10k clicks from
// WM_CONTROL to a Click handler. Each beside the same work done with the platform alone.
// speed_vs_ref = reference time / our time for the same work (1.0 = no overhead).
#include <benchmark/benchmark.h>
#include <pm/testing.h>
#include <qx.h>


#include "bench_library.h"
#include "bench_support.h"

namespace {

using qxbench::Measure;

long snClicks = 0;

// The reference's parent: counts the clicks it is told of and paints its background.
MRESULT EXPENTRY RefProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  if (nMsg == WM_CONTROL && SHORT2FROMMP(mp1) == BN_CLICKED) {
    ++snClicks;
    return 0;
  }
  if (nMsg == WM_PAINT) {  // its background, as the library's window paints its own
    RECTL aRect{};
    HPS hPS = WinBeginPaint(hWnd, 0, &aRect);
    GpiCreateLogColorTable(hPS, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
    WinFillRect(hPS, &aRect, 0xFFFFFF);
    WinEndPaint(hPS);
    return 0;
  }
  return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
}

// The library started once, with the reference's window class.
void Lib() {
  static BOOL sbRegistered = FALSE;
  qxbench::Lib();
  if (!sbRegistered)
    sbRegistered = WinRegisterClass(qxbench::Lib().maData.mhAB, "BenchParent", RefProc, 0,
                                    sizeof(void*));
}

// The 100 controls of the resource, made with the platform calls (classes and styles as the
// library makes them), in a parent window.
HWND PlatformDialog(BOOL bShow) {
  HWND hParent = WinCreateWindow(HWND_DESKTOP, "BenchParent", "", 0, 820, 0, 800, 600, 0,
                                 HWND_TOP, 1, nullptr, nullptr);
  static const PCSZ kClasses[4] = {WC_BUTTON, WC_BUTTON, WC_ENTRYFIELD, WC_STATIC};
  static const ULONG kStyles[4] = {BS_PUSHBUTTON, BS_AUTOCHECKBOX,
                                   ES_AUTOSCROLL | ES_MARGIN | WS_TABSTOP | WS_GROUP,
                                   SS_TEXT | DT_MNEMONIC | DT_WORDBREAK};
  static const char* const kTexts[4] = {"Push", "Check", "entry", "Label"};
  for (int i = 0; i < 100; ++i) {
    int k = i % 4;
    LONG x = 10 + k * 190, y = 600 - (10 + (i / 4) * 23) - 20;
    HWND h = WinCreateWindow(hParent, kClasses[k], kTexts[k], kStyles[k] | WS_VISIBLE, x, y, 180,
                             20, hParent, HWND_BOTTOM, ULONG(1000 + i), nullptr, nullptr);
    if (k == 2) WinSendMsg(h, EM_SETTEXTLIMIT, MPFROMSHORT(257), 0);
  }
  if (bShow) WinShowWindow(hParent, TRUE);
  return hParent;
}

class Dialog : public Window {
 public:
  explicit Dialog(USHORT nId) : Window(nullptr, ResId(nId)) {}
  ULONG Count() const { return mpResChildren ? mpResChildren->Count() : 0; }
  Window* Child(ULONG n) const { return static_cast<Window*>(mpResChildren->GetObject(n)); }
};

void BM_DialogOf100BuiltShownDestroyed(benchmark::State& state) {
  Lib();
  Measure(
      state,
      [&] {
        Dialog aDlg(1);
        aDlg.Show();
        if (aDlg.Count() != 100) state.SkipWithError("the resource did not build");
      },
      [&] {
        HWND h = PlatformDialog(TRUE);
        WinDestroyWindow(h);
      },
      1, "dialogs_per_s");
}
BENCHMARK(BM_DialogOf100BuiltShownDestroyed)->UseManualTime();

void BM_DialogOf100Repaint(benchmark::State& state) {
  Lib();
  Dialog aDlg(1);
  aDlg.ChangePosPixel(Point(0, 0));
  aDlg.Show();
  HWND hRef = PlatformDialog(TRUE);
  PmTestRunQueues();
  Measure(
      state,
      [&] {
        WinInvalidateRect(aDlg.GethWnd(), nullptr, TRUE);
        PmTestRunQueues();
      },
      [&] {
        WinInvalidateRect(hRef, nullptr, TRUE);
        PmTestRunQueues();
      },
      1, "repaints_per_s");
  WinDestroyWindow(hRef);
}
BENCHMARK(BM_DialogOf100Repaint)->UseManualTime();

class Counter : public LinkHdl {
 public:
  long Click(Button*) { return ++mnClicks; }
  long mnClicks = 0;
};

void BM_ClicksToTheHandler(benchmark::State& state) {
  Lib();
  constexpr int kClicks = 10000;
  Window aParent(nullptr, 0);
  CheckBox aBox(&aParent);
  Counter aCounter;
  aBox.ChangeClickHdl(LINK(&aCounter, Counter, Click));
  HWND hRef = WinCreateWindow(HWND_DESKTOP, "BenchParent", "", 0, 0, 0, 10, 10, 0, HWND_TOP, 1,
                              nullptr, nullptr);
  MPARAM mpOurs = MPFROM2SHORT(WinQueryWindowUShort(aBox.GethWnd(), QWS_ID), BN_CLICKED);
  MPARAM mpRef = MPFROM2SHORT(1000, BN_CLICKED);
  Measure(
      state,
      [&] {
        for (int i = 0; i < kClicks; ++i) WinSendMsg(aParent.GethWnd(), WM_CONTROL, mpOurs, 0);
      },
      [&] {
        for (int i = 0; i < kClicks; ++i) WinSendMsg(hRef, WM_CONTROL, mpRef, 0);
      },
      kClicks, "clicks_per_s");
  WinDestroyWindow(hRef);
  benchmark::DoNotOptimize(aCounter.mnClicks);
}
BENCHMARK(BM_ClicksToTheHandler)->UseManualTime();

// A spin button's pair painted through SpinButton::Paint beside the same drawing calls made
// directly on the same window: the map mode test and the attributes saved and restored are
// all the paint adds.
void BM_SpinButtonPaint(benchmark::State& state) {
  Lib();
  constexpr int kPaints = 1000;
  Window aParent(nullptr, 0);
  aParent.SetPosSizePixel(Point(0, 0), Size(100, 100));
  aParent.Show();
  SpinButton aSpin(&aParent);
  aSpin.SetPosSizePixel(Point(10, 10), Size(40, 40));
  aSpin.Show();
  PmTestRunQueues();
  const Rectangle aUpper(Point(0, 0), Point(39, 20)), aLower(Point(0, 20), Point(39, 39));
  auto direct = [&](OutputDevice& r) {
    r.ChangePen(Pen(Color(COL_BLACK)));
    r.ChangeFillInBrush(Brush(Color(COL_BUTTONFACE), BRUSH_SOLID));
    r.DrawRect(aUpper);
    r.DrawRect(aLower);
    for (const Rectangle* p : {&aUpper, &aLower}) {
      short nL = p->Left() + 1, nT = p->Top() + 1, nR = p->Right() - 1, nB = p->Bottom() - 1;
      r.ChangePen(Pen(Color(COL_BUTTONLIGHT)));
      r.DrawLine(Point(nL, nT), Point(nR, nT));
      r.DrawLine(Point(nL, nT), Point(nL, nB));
      r.ChangePen(Pen(Color(COL_BUTTONDARK)));
      r.DrawLine(Point(nL, nB), Point(nR, nB));
      r.DrawLine(Point(nR, nT), Point(nR, nB));
    }
    for (const Rectangle* p : {&aUpper, &aLower}) {
      Point c = p->Center();
      short d = p == &aUpper ? 1 : -1;
      Point aPts[3] = {Point(c.X(), c.Y() - 2 * d), Point(c.X() + 3, c.Y() + d),
                       Point(c.X() - 3, c.Y() + d)};
      r.ChangePen(Pen(Color(COL_BUTTONTEXT)));
      r.ChangeFillInBrush(Brush(Color(COL_BUTTONTEXT), BRUSH_SOLID));
      r.DrawPolygon(Polygon(3, aPts));
    }
  };
  Measure(
      state,
      [&] {
        for (int i = 0; i < kPaints; ++i) aSpin.Paint(aUpper);
      },
      [&] {
        for (int i = 0; i < kPaints; ++i) direct(aSpin);
      },
      kPaints, "paints_per_s");
}
BENCHMARK(BM_SpinButtonPaint)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
