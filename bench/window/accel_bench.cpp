// A key press from WM_CHAR in the library's event loop to a Select handler through 10 active
// accelerators (the key in the oldest), with 100 and 1000 items each, against the platform's
// bare dispatch of the same WM_CHAR to a window procedure (part of window_bench).
// speed_vs_ref = reference time / our time for the same work (1.0 = no overhead).
#include <benchmark/benchmark.h>
#include <qx.h>

#include <vector>

#include "bench_library.h"
#include "bench_support.h"
#include "frame/Subsystems.h"

namespace {

using qxbench::Lib;

constexpr int kBatch = 256;
constexpr int kAccels = 10;
long sHits = 0;

class Hits : public LinkHdl {
 public:
  long Select(Accelerator*) { return ++sHits; }
};

MRESULT EXPENTRY BareKeyProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  if (nMsg == WM_CHAR) return (MRESULT)(++sHits);
  return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
}

QMSG KeyMsg(HWND hWnd) {
  // Ctrl+S as the keyboard gives it: the letter with KC_CTRL, repeat count 1.
  QMSG q{};
  q.hwnd = hWnd;
  q.msg = WM_CHAR;
  q.mp1 = MPFROMLONG(KC_CTRL | KC_SCANCODE | (1u << 16) | (0x1Fu << 24));
  q.mp2 = MPFROM2SHORT('s', 0);
  return q;
}

void BM_KeyToSelectVsBareDispatch(benchmark::State& state) {
  Lib();
  const int nItems = int(state.range(0));
  Window aWin(nullptr, 0);
  aWin.SetPosSizePixel(Point(0, 0), Size(100, 100));
  aWin.Show();
  WinRegisterClass(Lib().maData.mhAB, "BenchKeys", BareKeyProc, 0, sizeof(void*));
  HWND hBare = WinCreateWindow(HWND_DESKTOP, "BenchKeys", "", WS_VISIBLE, 200, 0, 100, 100, 0,
                               HWND_TOP, 1, nullptr, nullptr);
  // The key is an item of the oldest accelerator; the newer ones hold other Ctrl, Alt and
  // function keys and are passed over.
  std::vector<Accelerator*> aAccels;
  Hits aHits;
  for (int a = 0; a < kAccels; ++a) {
    Accelerator* p = new Accelerator;
    for (int i = 0; i < nItems; ++i) {
      USHORT nCode = USHORT((i % 3 == 0 ? KEY_ALT : i % 3 == 1 ? KEY_SHIFT | KEY_CTRL : KEY_ALT | KEY_SHIFT) |
                            (0x100 + i % 0x600));
      p->InsertItem(USHORT(i + 1), KeyCode(nCode));
    }
    if (a == 0) {
      p->InsertItem(USHORT(nItems + 1), KeyCode(KEY_S | KEY_CTRL));
      p->PushSelectHdl(LINK(&aHits, Hits, Select));
    }
    Lib().maApp.InsertAccel(p);
    aAccels.push_back(p);
  }
  QMSG aOurs = KeyMsg(aWin.GethWnd()), aBare = KeyMsg(hBare);
  HAB hAB = Lib().maData.mhAB;
  qxbench::Measure(
      state,
      [&] {
        for (int i = 0; i < kBatch; ++i) {
          QMSG q = aOurs;
          internal::ProcessMessage(q);
        }
      },
      [&] {
        for (int i = 0; i < kBatch; ++i) WinDispatchMsg(hAB, &aBare);
      },
      kBatch, "keys_per_s");
  for (Accelerator* p : aAccels) {
    Lib().maApp.RemoveAccel(p);
    delete p;
  }
  WinDestroyWindow(hBare);
  if (sHits < 0) state.SkipWithError("no key reached");
}
BENCHMARK(BM_KeyToSelectVsBareDispatch)->Arg(100)->Arg(1000)->UseManualTime();

}  // namespace
