// Menus: appending 1k and 10k items to a pop-up through Menu::InsertItem against the same
// number of bare MM_INSERTITEM calls to a platform menu in the same run; a key through a menu
// accelerator table of 1000 entries (the key's item last) to its Select handler against a
// plain linear scan of the same entries calling the same handler (part of window_bench).
// speed_vs_ref = reference time / our time for the same work (1.0 = no overhead).
#include <benchmark/benchmark.h>
#include <qx.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench_library.h"
#include "window/MenuImpl.h"

namespace {

using qxbench::Lib;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_InsertItemsVsBareInsert(benchmark::State& state) {
  Lib();
  const int n = int(state.range(0));
  static const BYTE kEmpty[12] = {12, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0};
  String aText("Menu item text");
  double tOurs = 0, tRef = 0;
  for (auto _ : state) {
    // Made and destroyed outside the timing: only the appending is measured.
    auto pMenu = std::make_unique<PopupMenu>();
    HWND hBare = WinCreateMenu(HWND_DESKTOP, kEmpty);
    auto a = Clock::now();
    for (int i = 0; i < n; ++i) pMenu->InsertItem(USHORT(i + 1), aText);
    auto b = Clock::now();
    for (int i = 0; i < n; ++i) {
      MENUITEM mi{MIT_END, MIS_TEXT, 0, USHORT(1000 + i), 0, 0};
      WinSendMsg(hBare, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(aText.GetStr()));
    }
    auto c = Clock::now();
    tOurs += Seconds(a, b);
    tRef += Seconds(b, c);
    state.SetIterationTime(Seconds(a, b));
    if (pMenu->GetItemCount() != n) state.SkipWithError("items missing");
    state.PauseTiming();
    pMenu.reset();
    WinDestroyWindow(hBare);
    state.ResumeTiming();
  }
  state.counters["speed_vs_ref"] = tOurs > 0 ? tRef / tOurs : 0;
  state.counters["items_per_s"] = benchmark::Counter(double(n) * double(state.iterations()) / std::max(tOurs, 1e-12));
}
BENCHMARK(BM_InsertItemsVsBareInsert)->Arg(1000)->Arg(10000)->UseManualTime()->Iterations(20);

long sHits = 0;
class Hits : public LinkHdl {
 public:
  long Select(Menu*) { return ++sHits; }
};

void BM_MenuKeyVsLinearScan(benchmark::State& state) {
  Lib();
  constexpr int kEntries = 1000, kBatch = 256;
  MenuBar aBar;
  PopupMenu aPopup;
  aBar.InsertItem(1, String("~Keys"));
  aBar.ChangePopupMenu(1, &aPopup);
  // Keys with Alt and with Shift+Ctrl; the one typed (Ctrl+S) is the last item.
  for (int i = 0; i < kEntries - 1; ++i) {
    USHORT nCode = USHORT((i % 2 ? KEY_ALT : KEY_SHIFT | KEY_CTRL) | (0x100 + i % 0x600));
    aPopup.InsertItem(USHORT(i + 1), String("k"));
    aPopup.ChangeAccelKey(USHORT(i + 1), KeyCode(nCode));
  }
  aPopup.InsertItem(USHORT(kEntries), String("s"));
  aPopup.ChangeAccelKey(USHORT(kEntries), KeyCode(KEY_S | KEY_CTRL));
  Hits aHits;
  aPopup.PushSelectHdl(Link::Create<&Hits::Select>(&aHits));
  Lib().maApp.ChangeAppMenu(&aBar);
  internal::BuildMenuAccel();
  // The reference: the same entries as {code, menu, item}, scanned by code.
  struct Plain {
    USHORT mnCode;
    Menu* mpMenu;
    USHORT mnItemId;
  };
  std::vector<Plain> aPlain;
  for (int i = 0; i < kEntries; ++i) {
    USHORT nId = USHORT(i + 1);
    aPlain.push_back({aPopup.GetAccelKey(nId).GetFullCode(), &aPopup, nId});
  }
  KeyCode aKey(KEY_S | KEY_CTRL);
  double tOurs = 0, tRef = 0;
  for (auto _ : state) {
    auto a = Clock::now();
    for (int i = 0; i < kBatch; ++i) internal::MenuAccelKey(aKey);
    auto b = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      USHORT nCode = aKey.GetFullCode();
      for (const Plain& p : aPlain)
        if (p.mnCode == nCode) {
          p.mpMenu->Select();
          break;
        }
    }
    auto c = Clock::now();
    tOurs += Seconds(a, b);
    tRef += Seconds(b, c);
    state.SetIterationTime(Seconds(a, b));
  }
  state.counters["speed_vs_ref"] = tOurs > 0 ? tRef / tOurs : 0;
  state.counters["keys_per_s"] = benchmark::Counter(double(kBatch) * double(state.iterations()) / std::max(tOurs, 1e-12));
  Lib().maApp.ChangeAppMenu(nullptr);
  aBar.ChangePopupMenu(1, nullptr);
  if (sHits < 2) state.SkipWithError("no key reached");
}
BENCHMARK(BM_MenuKeyVsLinearScan)->UseManualTime();

}  // namespace
