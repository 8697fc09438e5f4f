// The SDL display under SDL's offscreen driver, in its desktop mode on a 1024x768 screen.
// Presenting a 16x16 change beside presenting the whole screen: speed_vs_ref = whole / (20 x
// small), so 1.0 is the limit (a small change costs 1/20 of the whole) and above it is better.
// A click that comes from the host beside the same click through the test API: speed_vs_ref =
// 2 x test API / host, so 1.0 is the limit (twice the test API's time).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "internal/backend.h"
#include "pm/pm.h"
#include "pm/testing.h"

namespace {

using Clock = std::chrono::steady_clock;

HAB sHab = 0;
HWND sWindow = 0;
long sClicks = 0;

MRESULT EXPENTRY CountProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Clicks close together are double clicks: both count.
  if (msg == WM_BUTTON1DOWN || msg == WM_BUTTON1DBLCLK) ++sClicks;
  if (msg == WM_PAINT) {
    RECTL r;
    HPS hps = WinBeginPaint(hwnd, 0, &r);
    WinFillRect(hps, &r, CLR_WHITE);
    WinEndPaint(hps);
    return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

bool Start() {
  if (sHab) return true;
  sHab = WinInitialize(0);
  WinCreateMsgQueue(sHab, 0);
  if (!PmTestIsInteractive()) return false;
  WinRegisterClass(sHab, "BenchDisplay", CountProc, 0, 0);
  sWindow = WinCreateWindow(HWND_DESKTOP, "BenchDisplay", "", WS_VISIBLE, 100, 100, 400, 300, 0,
                            HWND_TOP, 1, nullptr, nullptr);
  PmTestRunQueues();
  return sWindow != 0;
}

double PresentAfterFill(const RECTL& r, LONG color) {
  HPS hps = WinGetScreenPS(HWND_DESKTOP);
  WinFillRect(hps, &r, color);
  WinReleasePS(hps);
  auto t0 = Clock::now();
  pm::CurrentBackend().Present();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_PresentSmallChange(benchmark::State& state) {
  if (!Start()) {
    state.SkipWithError("the offscreen display did not open");
    return;
  }
  const RECTL small{500, 400, 516, 416}, whole{0, 0, 1024, 768};
  double ours = 0, ref = 0;
  LONG color = CLR_RED;
  // Each round: the whole screen once, then as many small changes, alternating colours.
  constexpr int kSmall = 16;
  for (auto _ : state) {
    color = color == CLR_RED ? CLR_BLUE : CLR_RED;
    double w = PresentAfterFill(whole, color), t = 0;
    for (int i = 0; i < kSmall; ++i) t += PresentAfterFill(small, i % 2 ? CLR_RED : CLR_BLUE);
    ours += t / kSmall;
    ref += w;
    state.SetIterationTime(w + t);
  }
  state.counters["speed_vs_ref"] = ours > 0 ? ref / (20 * ours) : 0;
  state.counters["whole_us"] = ref / double(state.iterations()) * 1e6;
  state.counters["small_us"] = ours / double(state.iterations()) * 1e6;
}

// The host window the desktop mode shows.
Uint32 HostWindowId() {
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_GetWindowFromID(id)) return id;
  return 0;
}

void PushButton(Uint32 window, Uint32 type, int x, int y) {
  SDL_Event ev;
  SDL_zero(ev);
  ev.type = type;
  ev.button.windowID = window;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  ev.button.clicks = 1;
  ev.button.x = x;
  ev.button.y = y;
  SDL_PushEvent(&ev);
}

void BM_HostClick(benchmark::State& state) {
  if (!Start()) {
    state.SkipWithError("the offscreen display did not open");
    return;
  }
  Uint32 id = HostWindowId();
  if (!id) {
    state.SkipWithError("no host window");
    return;
  }
  // PM (200, 250) in the window; the host's y runs down.
  const int x = 200, y = 767 - 250;
  double ours = 0, ref = 0;
  for (auto _ : state) {
    long before = sClicks;
    auto t0 = Clock::now();
    PushButton(id, SDL_MOUSEBUTTONDOWN, x, y);
    PushButton(id, SDL_MOUSEBUTTONUP, x, y);
    while (sClicks == before) PmTestRunQueues();
    double t = std::chrono::duration<double>(Clock::now() - t0).count();
    before = sClicks;
    t0 = Clock::now();
    PmTestClick(200, 250, 1);
    while (sClicks == before) PmTestRunQueues();
    ref += std::chrono::duration<double>(Clock::now() - t0).count();
    ours += t;
    state.SetIterationTime(t + std::chrono::duration<double>(Clock::now() - t0).count());
  }
  state.counters["speed_vs_ref"] = ours > 0 ? 2 * ref / ours : 0;
}

}  // namespace

BENCHMARK(BM_PresentSmallChange)->UseManualTime();
BENCHMARK(BM_HostClick)->UseManualTime();

int main(int argc, char** argv) {
  setenv("PM_DISPLAY", "sdl", 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  unsetenv("PM_SCREEN");
  unsetenv("PM_SCALE");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
