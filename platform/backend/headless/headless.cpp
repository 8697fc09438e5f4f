// The headless backend (the default): the screen is memory, nothing is shown and input comes
// only from the test API. Also the choice of backend and the screen surface itself.
#include <dlfcn.h>
#include <sys/mman.h>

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
    // Mapped with its pages present: the desktop's first paint touches all of it, and one
    // populating call costs much less than a fault per page (start-up time).
    size_t bytes = static_cast<size_t>(surface->stride) * surface->height;
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE,
                   -1, 0);
    surface->bits = static_cast<uint32_t*>(p != MAP_FAILED ? p : std::calloc(bytes, 1));
    return surface;
  }();
  return *s;
}

namespace {

// The backend once made: wake-ups from other threads must not make it themselves.
std::atomic<Backend*> sBackend{nullptr};

// A display module: libpm_<name>.so next to libpm itself (where it is built and installed),
// else wherever the loader finds it.
Backend* LoadDisplayModule(const char* name, int32_t width, int32_t height) {
  std::string file = std::string("libpm_") + name + ".so";
  void* handle = nullptr;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LoadDisplayModule), &info) && info.dli_fname) {
    std::string self = info.dli_fname;
    size_t slash = self.rfind('/');
    if (slash != std::string::npos)
      handle = dlopen((self.substr(0, slash + 1) + file).c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (!handle) handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "PM_DISPLAY=%s: %s; running headless\n", std::getenv("PM_DISPLAY"), dlerror());
    return nullptr;
  }
  auto create = reinterpret_cast<PmCreateDisplayBackendFn>(dlsym(handle, PM_DISPLAY_ENTRY));
  Backend* b = create ? create(width, height) : nullptr;
  if (!b) dlclose(handle);  // no display there: the module is not needed
  return b;
}

}  // namespace

Backend& CurrentBackend() {
  static Backend* b = [] () -> Backend* {
    Backend* made = nullptr;
    const char* env = std::getenv("PM_DISPLAY");
    if (env && (std::strcmp(env, "sdl") == 0 || std::strcmp(env, "sdl-windows") == 0)) {
      Surface& s = ScreenSurface();
      made = LoadDisplayModule("sdl", s.width, s.height);
    } else if (env && *env && std::strcmp(env, "headless") != 0) {
      std::fprintf(stderr, "PM_DISPLAY=%s: not a display (sdl, sdl-windows or headless); running headless\n",
                   env);
    }
    if (!made) made = new HeadlessBackend;
    sBackend.store(made, std::memory_order_release);
    return made;
  }();
  return *b;
}

void WakeBackend() {
  if (Backend* b = sBackend.load(std::memory_order_acquire)) b->Wake();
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

}  // namespace pm
