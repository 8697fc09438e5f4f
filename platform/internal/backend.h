// The display backend: where the screen surface is shown and where real input comes from.
// The headless backend (default) shows nothing and has no input of its own; the SDL backend
// (PM_DISPLAY=sdl) shows the screen in a window and feeds SDL's mouse and keyboard into the
// input routing below. The SDL backend is a module of its own (libpm_sdl.so, beside libpm),
// loaded only when PM_DISPLAY asks for it, so that a headless program never loads the display
// stack.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pm/types.h"

namespace pm {

class Backend {
 public:
  virtual ~Backend() = default;
  // Shows the screen surface where it changed since the last call.
  virtual void Present() = 0;
  // Waits up to timeoutMs (-1 = until something happens) for input, feeding it into the input
  // routing; answers FALSE when the display was closed. The headless backend returns at once.
  virtual bool Pump(int32_t timeoutMs) = 0;
  // TRUE when the backend has a real display and input of its own.
  virtual bool IsInteractive() const = 0;
  // Sounds an alarm (WA_*) where the backend can; silent without a sound device. Called from
  // any thread.
  virtual void Alarm(ULONG /*style*/) {}
  // Wakes a Pump that is waiting; callable from any thread.
  virtual void Wake() {}
  // TRUE when the desktop has a clipboard of its own that text crosses to and from.
  virtual bool HasDesktopClipboard() const { return false; }
  // Our clipboard has text for the desktop: the backend takes it with TakeDesktopOffer on
  // its own thread.
  virtual void DesktopTextOffered() {}
};

// The backend chosen by PM_DISPLAY at first use ("sdl" or headless).
Backend& CurrentBackend();
// Wakes a Pump that is waiting (a post from another thread, a clock advance).
void WakeBackend();

// Input routing entry points (wm/ implements them; the test API and the SDL backend both feed
// input through exactly these). Coordinates are screen pels, PM orientation (y up).
void InputMouseMove(LONG x, LONG y);
void InputMouseButton(int button /* 1..3 */, bool down);
// A key event: virtual key (VK_*, 0 = none), scan code, character in the process code page
// (0 = none), down or up. Repeats are downs without an up in between.
void InputKey(USHORT vk, UCHAR scan, USHORT ch, bool down);
// Composes the mouse pointer onto a copy of the screen about to be shown (the pointer is not
// part of the screen surface, so captures and window pels never contain it).
void ComposePointer(uint32_t* bits, int32_t width, int32_t height, int32_t stride);
// The pointer a display shows as the host's cursor: 0 while it is hidden (WinShowPointer).
HPOINTER ShownPointer();
// A pointer's shape for the host: ARGB pels, rows top first, hot spot from the top-left pel.
// A pel that inverts the screen has no host form and shows black. FALSE for an unknown handle.
struct PointerShape {
  int32_t cx = 0, cy = 0, xHot = 0, yHot = 0;
  std::vector<uint32_t> argb;
};
bool QueryPointerShape(HPOINTER hptr, PointerShape* shape);
// Text typed as a whole (SDL text input, the test API's typing), in the process code page.
void InputText(const char* text);

// The desktop clipboard bridge (wm/clipboard.cpp). Text another desktop program put on the
// desktop clipboard (UTF-8) replaces ours; our own text coming back is recognised and left.
void DesktopTextChanged(const char* utf8, size_t len);
// The text our clipboard offers the desktop (UTF-8), taken once; FALSE when none is pending.
bool TakeDesktopOffer(std::string* utf8);
// The headless desktop clipboard of the test API (off until switched on).
void SetTestDesktopClipboard(bool on);
void SetTestDesktopText(const char* utf8);
std::string TestDesktopText();

}  // namespace pm

// What a display module exports: its backend for a screen of width x height, or null when it
// cannot open a display.
extern "C" typedef pm::Backend* (*PmCreateDisplayBackendFn)(int32_t width, int32_t height);
#define PM_DISPLAY_ENTRY "PmCreateDisplayBackend"
