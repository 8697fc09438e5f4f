// The SDL display. Two modes: the desktop (PM_DISPLAY=sdl), the whole screen in one host
// window; and windows (PM_DISPLAY=sdl-windows), every visible top-level window of the desktop
// in a host window of its own that follows the PM window and that the host's window manager
// moves, sizes, activates and closes. Either way each host window shows a rectangle of the
// screen surface, uploading only what changed, every pel as a square of PM_SCALE host pixels;
// and the pointer the program set is the host's cursor. All SDL calls run on the thread that
// pumps (the one that made the backend); other threads only push a wake-up event.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/sdl/sdl_keys.h"
#include "internal/backend.h"
#include "internal/scoped_region.h"
#include "pm/win.h"

namespace pm {

// One host window and the part of the PM screen it shows.
struct HostWindow {
  HWND hwnd = 0;  // HWND_DESKTOP in the desktop mode
  SDL_Window* window = nullptr;
  Uint32 id = 0;
  RECTL shown{};     // PM screen pels shown (exclusive), the frame less what the host draws
  LONG cropTop = 0;  // frame pels above the shown part (the title bar under host decorations)
  bool follows = false;  // a frame: the host's moves, sizes, focus and close come back to PM
  bool exposed = true;   // the whole window must be drawn again
  bool minimized = false;
  int hostX = 0, hostY = 0, hostW = 0, hostH = 0;  // the geometry last asked of the host
  // What was asked of the host lately: its reports of these are echoes, not the user's moves
  // (the host answers late, after the program may have moved the window again).
  std::vector<SDL_Point> askedPos, askedSize;
  bool newlyShown = true;  // the host's first focus on a new window is its mapping, not a choice
  HWND modalFor = 0;
  std::string title;
  bool seen = false;  // still on the desktop at the last reconciliation
};

class SdlBackend final : public Backend {
 public:
  SdlBackend(bool windows, int scale, int32_t width, int32_t height);
  ~SdlBackend() override;
  // The desktop mode's one window; FALSE when the host refused it.
  bool OpenDesktopWindow();

  void Present() override;
  bool Pump(int32_t timeoutMs) override;
  bool IsInteractive() const override { return true; }
  bool HasDesktopClipboard() const override { return true; }
  // Any thread: the text is taken and handed to SDL on the pumping thread.
  void DesktopTextOffered() override;
  void Alarm(ULONG style) override;
  void Wake() override;

 private:
  // sdl_present.cpp
  void Upload(HostWindow& h, const pixman_region32_t* damage);
  void UpdateCursor();
  void PlaceHost(HostWindow& h);
  // sdl_hosts.cpp
  void Reconcile();
  HostWindow* MakeHost(HWND hwnd, const RECTL& shown, LONG cropTop, bool frame, bool decorated);
  void DestroyHost(HostWindow& h);
  void HostMoved(HostWindow& h, int x, int y);
  void HostResized(HostWindow& h, int w, int h2);
  void HostFocused(HostWindow& h);
  void HostClosed(HostWindow& h);
  void HostRestored(HostWindow& h);
  void FollowFrame(HostWindow& h);
  // sdl_stack.cpp: the hosts stacked as the given top-level windows, topmost first.
  void Restack(const std::vector<HWND>& topFirst);
  // sdl_backend.cpp
  void Handle(const SDL_Event& ev);
  void WindowEvent(const SDL_WindowEvent& ev);
  void Key(const SDL_KeyboardEvent& key);
  void ReleaseHeldKeys();
  void OfferClipboardText();
  void ClipboardUpdated();
  HostWindow* HostById(Uint32 id);
  HostWindow* HostOf(HWND hwnd);
  // PM screen point of a host window's pixel (pixels left and below the window included).
  POINTL ToScreen(const HostWindow& h, int x, int y) const;

  bool mWindowsMode;
  int mScale;
  int32_t mWidth, mHeight;
  bool mDecorations = false;
  SDL_Rect mDisplay{};  // the host display the PM screen's top-left sits on
  std::vector<HostWindow> mHosts;
  HWND mLastActive = 0;
  std::vector<Uint32> mStacked;  // the hosts' ids as last stacked, topmost first
  uint64_t mShown = ~uint64_t(0);
  bool mClosed = false;
  // The host's cursors, one per pointer handle (handles are never reused).
  std::unordered_map<HPOINTER, SDL_Cursor*> mCursors;
  HPOINTER mCursorShown = ~HPOINTER(0);
  std::vector<uint32_t> mScaled;  // a scaled row block of the screen
  // Keys and text.
  std::string mSwallowText;
  std::string mClipboardSet;
  UCHAR mTextScan = 0;
  UCHAR mCharOfScan[256] = {};
  bool mHeld[256] = {};
  PmKey mHeldKey[256] = {};
  bool mButtonDown[4] = {};
};

// Keeps a geometry asked of the host, the last few.
void RememberAsked(std::vector<SDL_Point>* asked, int a, int b);
bool WasAsked(const std::vector<SDL_Point>& asked, int a, int b);

// The host pixels a PM_SCALE value asks for (1 to 3; "auto" from the display's DPI).
int ScaleSetting(const char* value, int displayIndex);

}  // namespace pm
