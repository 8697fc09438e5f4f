// The SDL display: the screen surface shown 1:1 in one window, SDL's mouse and keyboard fed
// into the input routing. All SDL calls run on the thread that pumps (the one that made it);
// other threads only push a wake-up event, which SDL allows from any thread.
#include <SDL.h>

#include <atomic>
#include <cstring>
#include <string>

#include "backend/sdl/sdl_keys.h"
#include "backend/sdl/sdl_sound.h"
#include "internal/backend.h"
#include "internal/codepage.h"
#include "internal/surface.h"

namespace pm {

namespace {

std::atomic<Uint32> sWakeEvent{0};

class SdlBackend final : public Backend {
 public:
  SdlBackend(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, int32_t width,
             int32_t height)
      : mWindow(window), mRenderer(renderer), mTexture(texture), mWidth(width), mHeight(height) {
    SDL_StartTextInput();
  }

  ~SdlBackend() override {
    sWakeEvent = 0;
    SDL_DestroyTexture(mTexture);
    SDL_DestroyRenderer(mRenderer);
    SDL_DestroyWindow(mWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Present() override {
    Surface& screen = ScreenSurface();
    uint64_t generation = screen.generation.Load();
    if (generation == mShown && !mExposed) return;
    if (!screen.bits || screen.width != mWidth || screen.height != mHeight) return;
    SDL_UpdateTexture(mTexture, nullptr, screen.bits, screen.stride);
    SDL_RenderCopy(mRenderer, mTexture, nullptr, nullptr);
    SDL_RenderPresent(mRenderer);
    mShown = generation;
    mExposed = false;
  }

  bool Pump(int32_t timeoutMs) override {
    SDL_Event ev;
    OfferClipboardText();
    if (!SDL_WaitEventTimeout(&ev, timeoutMs < 0 ? -1 : timeoutMs)) return !mClosed;
    do {
      Handle(ev);
    } while (!mClosed && SDL_PollEvent(&ev));
    OfferClipboardText();
    return !mClosed;
  }

  bool IsInteractive() const override { return true; }
  bool HasDesktopClipboard() const override { return true; }
  // Any thread: the text is taken and handed to SDL on the pumping thread.
  void DesktopTextOffered() override { WakeSdlBackend(); }

  void Alarm(ULONG style) override { SdlAlarm(style); }
  void Wake() override { WakeSdlBackend(); }

 private:
  void Handle(const SDL_Event& ev) {
    switch (ev.type) {
      case SDL_QUIT:
        mClosed = true;
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) mExposed = true;
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseHeldKeys();
        break;
      case SDL_MOUSEMOTION:
        InputMouseMove(ev.motion.x, mHeight - 1 - ev.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int button = PmMouseButton(ev.button.button);
        if (!button) break;
        InputMouseMove(ev.button.x, mHeight - 1 - ev.button.y);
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

  void Key(const SDL_KeyboardEvent& key) {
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

  // Keys and buttons held when the window loses the keyboard would otherwise stay down for
  // ever (the release goes to another window of the host).
  void ReleaseHeldKeys() {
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
  void OfferClipboardText() {
    std::string text;
    if (!TakeDesktopOffer(&text)) return;
    mClipboardSet = text;
    SDL_SetClipboardText(text.c_str());
  }

  void ClipboardUpdated() {
    if (!SDL_HasClipboardText()) return;
    char* text = SDL_GetClipboardText();
    if (!text) return;
    if (mClipboardSet != text) DesktopTextChanged(text, std::strlen(text));
    SDL_free(text);
  }

  static int PmMouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
      case SDL_BUTTON_LEFT: return 1;
      case SDL_BUTTON_RIGHT: return 2;
      case SDL_BUTTON_MIDDLE: return 3;
      default: return 0;
    }
  }

  SDL_Window* mWindow;
  SDL_Renderer* mRenderer;
  SDL_Texture* mTexture;
  int32_t mWidth, mHeight;
  uint64_t mShown = ~uint64_t(0);
  bool mExposed = true;
  bool mClosed = false;
  std::string mSwallowText;
  std::string mClipboardSet;
  UCHAR mTextScan = 0;
  UCHAR mCharOfScan[256] = {};
  bool mHeld[256] = {};
  PmKey mHeldKey[256] = {};
  bool mButtonDown[4] = {};
};

}  // namespace

void WakeSdlBackend() {
  if (Uint32 type = sWakeEvent.load()) {
    SDL_Event ev;
    SDL_zero(ev);
    ev.type = type;
    SDL_PushEvent(&ev);
  }
}

Backend* CreateSdlBackend(int32_t width, int32_t height) {
  // Signals keep their usual meaning: SIGTERM and SIGINT end the program as they end others.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  SDL_Window* window = SDL_CreateWindow("Desktop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                      SDL_TEXTUREACCESS_STREAMING, width, height)
                                  : nullptr;
  if (!texture) {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  Uint32 type = SDL_RegisterEvents(1);
  if (type != static_cast<Uint32>(-1)) sWakeEvent = type;
  return new SdlBackend(window, renderer, texture, width, height);
}

}  // namespace pm

// The module's entry: the platform looks it up when PM_DISPLAY=sdl.
extern "C" __attribute__((visibility("default"))) pm::Backend* PmCreateDisplayBackend(
    int32_t width, int32_t height) {
  return pm::CreateSdlBackend(width, height);
}
