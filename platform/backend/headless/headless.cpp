// The headless backend (the default): the screen is memory, nothing is shown and input comes
// only from the test API. Also the choice of backend and the screen surface itself.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "internal/backend.h"
#include "internal/surface.h"

namespace pm {

namespace {

// The test API's desktop clipboard: the text the desktop holds, UTF-8.
struct TestDesktopClipboard {
  std::mutex m;
  std::atomic<bool> on{false};
  std::string text;
};

TestDesktopClipboard& TestDesktop() {
  static auto* d = new TestDesktopClipboard;
  return *d;
}

class HeadlessBackend : public Backend {
 public:
  void Present() override {}
  bool Pump(int32_t) override { return true; }
  bool IsInteractive() const override { return false; }
  bool HasDesktopClipboard() const override { return TestDesktop().on.load(); }
  void DesktopTextOffered() override {
    std::string text;
    if (TakeDesktopOffer(&text)) SetTestDesktopText(text.c_str());
  }
};

void ScreenSize(int32_t* w, int32_t* h) {
  *w = 1024;
  *h = 768;
  const char* env = std::getenv("PM_SCREEN");
  if (!env) return;
  int a = 0, b = 0;
  char x = 0;
  if (std::sscanf(env, "%d%c%d", &a, &x, &b) == 3 && (x == 'x' || x == 'X') && a >= 16 && b >= 16 &&
      a <= 16384 && b <= 16384) {
    *w = a;
    *h = b;
  }
}

}  // namespace

// Made by backend/sdl when it is built; this one stands in otherwise.
__attribute__((weak)) Backend* CreateSdlBackend(int32_t, int32_t) { return nullptr; }

int ChangeCount::ThreadSlot() {
  static std::atomic<int> next{0};
  // Initial-exec: the slot is read on every primitive, and the general model costs a call.
  static thread_local int slot __attribute__((tls_model("initial-exec"))) = -1;
  if (slot < 0) slot = std::min(next.fetch_add(1, std::memory_order_relaxed), kSlots - 1);
  return slot;
}

Surface& ScreenSurface() {
  static Surface* s = [] {
    auto* surface = new Surface;
    ScreenSize(&surface->width, &surface->height);
    surface->stride = surface->width * 4;
    surface->bits = static_cast<uint32_t*>(
        std::calloc(static_cast<size_t>(surface->stride) * surface->height, 1));
    return surface;
  }();
  return *s;
}

Backend& CurrentBackend() {
  static Backend* b = [] () -> Backend* {
    const char* env = std::getenv("PM_DISPLAY");
    if (env && std::strcmp(env, "sdl") == 0) {
      Surface& s = ScreenSurface();
      if (Backend* sdl = CreateSdlBackend(s.width, s.height)) return sdl;
    }
    return new HeadlessBackend;
  }();
  return *b;
}

void SetTestDesktopClipboard(bool on) { TestDesktop().on = on; }

void SetTestDesktopText(const char* utf8) {
  TestDesktopClipboard& d = TestDesktop();
  std::lock_guard<std::mutex> g(d.m);
  d.text = utf8 ? utf8 : "";
}

std::string TestDesktopText() {
  TestDesktopClipboard& d = TestDesktop();
  std::lock_guard<std::mutex> g(d.m);
  return d.text;
}

// The SDL backend wakes its own event wait; the headless one never waits.
__attribute__((weak)) void WakeBackend() {}

}  // namespace pm
