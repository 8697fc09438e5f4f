// The SDL display: its start, the events of its host windows and the keyboard and clipboard.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backend/sdl/sdl_display.h"
#include "backend/sdl/sdl_sound.h"
#include "internal/codepage.h"
#include "internal/surface.h"

namespace pm {

namespace {

std::atomic<Uint32> sWakeEvent{0};

int PmMouseButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
  }
}

// Floor division, for host pixels left of or above a window (a drag that left it).
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

void WakeSdlBackend() {
  if (Uint32 type = sWakeEvent.load()) {
    SDL_Event ev;
    SDL_zero(ev);
    ev.type = type;
    SDL_PushEvent(&ev);
  }
}

int ScaleSetting(const char* value, int displayIndex) {
  if (!value || !*value) return 1;
  if (std::strcmp(value, "auto") == 0) {
    float dpi = 0;
    if (SDL_GetDisplayDPI(displayIndex, &dpi, nullptr, nullptr) != 0 || dpi <= 0) return 1;
    int s = static_cast<int>(std::lround(dpi / 96.0f));
    return s < 1 ? 1 : s > 3 ? 3 : s;
  }
  if (value[1] == 0 && value[0] >= '1' && value[0] <= '3') return value[0] - '0';
  std::fprintf(stderr, "PM_SCALE=%s: not 1, 2, 3 or auto; using 1\n", value);
  return 1;
}

SdlBackend::SdlBackend(bool windows, int scale, int32_t width, int32_t height)
    : mWindowsMode(windows), mScale(scale), mWidth(width), mHeight(height) {
  const char* deco = std::getenv("PM_HOST_DECORATIONS");
  mDecorations = windows && deco && std::strcmp(deco, "1") == 0;
  if (SDL_GetDisplayBounds(0, &mDisplay) != 0) mDisplay = SDL_Rect{0, 0, width * scale, height * scale};
  SDL_StartTextInput();
}

SdlBackend::~SdlBackend() {
  sWakeEvent = 0;
  for (HostWindow& h : mHosts) SDL_DestroyWindow(h.window);
  for (auto& c : mCursors) SDL_FreeCursor(c.second);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlBackend::OpenDesktopWindow() {
  HostWindow h;
  h.hwnd = HWND_DESKTOP;
  h.shown = RECTL{0, 0, mWidth, mHeight};
  h.hostW = mWidth * mScale;
  h.hostH = mHeight * mScale;
  h.window = SDL_CreateWindow("Desktop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, h.hostW,
                              h.hostH, SDL_WINDOW_SHOWN);
  if (!h.window) return false;
  h.id = SDL_GetWindowID(h.window);
  mHosts.push_back(h);
  return true;
}

void SdlBackend::DesktopTextOffered() { WakeSdlBackend(); }
void SdlBackend::Alarm(ULONG style) { SdlAlarm(style); }
void SdlBackend::Wake() { WakeSdlBackend(); }

bool SdlBackend::Pump(int32_t timeoutMs) {
  SDL_Event ev;
  OfferClipboardText();
  if (!SDL_WaitEventTimeout(&ev, timeoutMs < 0 ? -1 : timeoutMs)) return !mClosed;
  do {
    Handle(ev);
  } while (!mClosed && SDL_PollEvent(&ev));
  OfferClipboardText();
  return !mClosed;
}

HostWindow* SdlBackend::HostById(Uint32 id) {
  for (HostWindow& h : mHosts)
    if (h.id == id) return &h;
  return nullptr;
}

HostWindow* SdlBackend::HostOf(HWND hwnd) {
  for (HostWindow& h : mHosts)
    if (h.hwnd == hwnd) return &h;
  return nullptr;
}

POINTL SdlBackend::ToScreen(const HostWindow& h, int x, int y) const {
  return POINTL{h.shown.xLeft + FloorDiv(x, mScale), h.shown.yTop - 1 - FloorDiv(y, mScale)};
}

void SdlBackend::Handle(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_QUIT:
      // In the windows mode the last host window closing is a close request like the others.
      if (!mWindowsMode) mClosed = true;
      break;
    case SDL_WINDOWEVENT:
      WindowEvent(ev.window);
      break;
    case SDL_MOUSEMOTION:
      if (HostWindow* h = HostById(ev.motion.windowID)) {
        POINTL p = ToScreen(*h, ev.motion.x, ev.motion.y);
        InputMouseMove(p.x, p.y);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = PmMouseButton(ev.button.button);
      HostWindow* h = HostById(ev.button.windowID);
      if (!button || !h) break;
      POINTL p = ToScreen(*h, ev.button.x, ev.button.y);
      InputMouseMove(p.x, p.y);
      mButtonDown[button] = ev.type == SDL_MOUSEBUTTONDOWN;
      InputMouseButton(button, mButtonDown[button]);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      Key(ev.key);
      break;
    case SDL_CLIPBOARDUPDATE:
      ClipboardUpdated();
      break;
    case SDL_TEXTINPUT: {
      std::string text = Utf8ToCp(ev.text.text, std::strlen(ev.text.text));
      if (!mSwallowText.empty() && text == mSwallowText) {
        mSwallowText.clear();
        break;
      }
      mSwallowText.clear();
      if (text.empty()) break;
      if (mTextScan) mCharOfScan[mTextScan] = static_cast<UCHAR>(text.back());
      InputText(text.c_str());
      break;
    }
    default:
      break;
  }
}

void SdlBackend::WindowEvent(const SDL_WindowEvent& ev) {
  HostWindow* h = HostById(ev.windowID);
  if (!h) return;
  switch (ev.event) {
    case SDL_WINDOWEVENT_EXPOSED:
      h->exposed = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      ReleaseHeldKeys();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (h->follows) HostFocused(*h);
      break;
    case SDL_WINDOWEVENT_MOVED:
      if (h->follows) HostMoved(*h, ev.data1, ev.data2);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      h->exposed = true;
      if (h->follows) HostResized(*h, ev.data1, ev.data2);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      if (h->follows) HostRestored(*h);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      if (h->follows) HostClosed(*h);
      else if (!mWindowsMode) mClosed = true;
      break;
    default:
      break;
  }
}

void SdlBackend::Key(const SDL_KeyboardEvent& key) {
  bool down = key.type == SDL_KEYDOWN;
  SdlKeyState state;
  state.shift = (key.keysym.mod & KMOD_SHIFT) != 0;
  state.ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
  state.alt = (key.keysym.mod & KMOD_LALT) != 0;
  state.numLock = (key.keysym.mod & KMOD_NUM) != 0;
  PmKey pk = TranslateSdlKey(key.keysym.scancode, key.keysym.sym, state);
  // Text that SDL sends belongs to the key press right before it, never to a later one.
  if (down) mSwallowText.clear();
  if (pk.scan == 0) return;
  // A release reports the key as it was pressed, whatever modifiers went up in between.
  if (!down && mHeld[pk.scan]) pk = mHeldKey[pk.scan];
  mHeld[pk.scan] = down;
  if (down) mHeldKey[pk.scan] = pk;
  if (pk.textFollows) {
    // The character comes with SDL's text event; only the release is a key event here.
    if (down) {
      mTextScan = pk.scan;
    } else {
      InputKey(0, pk.scan, mCharOfScan[pk.scan], false);
    }
    return;
  }
  // SDL may also report such a key's character as text (Space, Alt+letter): it is sent once.
  if (down && pk.ch >= ' ') mSwallowText = std::string(1, static_cast<char>(pk.ch));
  InputKey(pk.vk, pk.scan, pk.ch, down);
}

// Keys and buttons held when a window loses the keyboard would otherwise stay down for ever
// (the release goes to another window of the host).
void SdlBackend::ReleaseHeldKeys() {
  for (int button = 1; button <= 3; ++button) {
    if (!mButtonDown[button]) continue;
    mButtonDown[button] = false;
    InputMouseButton(button, false);
  }
  for (int scan = 0; scan < 256; ++scan) {
    if (!mHeld[scan]) continue;
    mHeld[scan] = false;
    const PmKey& pk = mHeldKey[scan];
    InputKey(pk.vk, pk.scan, pk.textFollows ? mCharOfScan[scan] : pk.ch, false);
  }
}

// The desktop clipboard: our text goes there; another program's text comes to us. What we
// set ourselves comes back as an update and is recognised.
void SdlBackend::OfferClipboardText() {
  std::string text;
  if (!TakeDesktopOffer(&text)) return;
  mClipboardSet = text;
  SDL_SetClipboardText(text.c_str());
}

void SdlBackend::ClipboardUpdated() {
  if (!SDL_HasClipboardText()) return;
  char* text = SDL_GetClipboardText();
  if (!text) return;
  if (mClipboardSet != text) DesktopTextChanged(text, std::strlen(text));
  SDL_free(text);
}

Backend* CreateSdlBackend(int32_t width, int32_t height) {
  const char* asked = std::getenv("PM_DISPLAY");
  bool windows = asked && std::strcmp(asked, "sdl-windows") == 0;
  // Signals keep their usual meaning: SIGTERM and SIGINT end the program as they end others.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A click that activates a host window is also a click on the PM window under it.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The host's own framebuffer (X11: shared memory images), which takes the changed rectangles
  // alone; SDL's accelerated stand-in uploads the whole window on every presentation.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "PM_DISPLAY=%s: no display (%s); running headless\n", asked ? asked : "sdl",
                 SDL_GetError());
    return nullptr;
  }
  // Without a reachable display SDL settles for a driver that shows nothing; a program would
  // then run on for good with no window to close. Only a driver asked for by name may do that.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !(wanted && std::strcmp(wanted, driver) == 0)) {
    std::fprintf(stderr, "PM_DISPLAY=%s: no display (%s%s); running headless\n", asked ? asked : "sdl",
                 std::getenv("DISPLAY") ? "cannot reach DISPLAY=" : "DISPLAY is not set",
                 std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  int scale = ScaleSetting(std::getenv("PM_SCALE"), 0);
  auto* b = new SdlBackend(windows, scale, width, height);
  if (!windows && !b->OpenDesktopWindow()) {
    std::fprintf(stderr, "PM_DISPLAY=%s: no window (%s); running headless\n", asked ? asked : "sdl",
                 SDL_GetError());
    delete b;
    return nullptr;
  }
  Uint32 type = SDL_RegisterEvents(1);
  if (type != static_cast<Uint32>(-1)) sWakeEvent = type;
  return b;
}

}  // namespace pm

// The module's entry: the platform looks it up when PM_DISPLAY=sdl or sdl-windows.
extern "C" __attribute__((visibility("default"))) pm::Backend* PmCreateDisplayBackend(
    int32_t width, int32_t height) {
  return pm::CreateSdlBackend(width, height);
}
