// Translation of SDL key events into PM keys: virtual key, PM scan code (positional, as the
// PC keyboard numbers its keys) and character. Kept free of SDL types so that it can be checked
// without a display: scancodes are SDL's (the USB usage numbers), keycodes SDL's key symbols.
#pragma once
#include <cstdint>

#include "pm/types.h"

namespace pm {

struct SdlKeyState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;  // the left Alt; the right one is AltGr and composes text
  bool numLock = false;
};

struct PmKey {
  USHORT vk = 0;    // VK_*, 0 for a character key
  UCHAR scan = 0;   // 0: a key the platform does not know
  USHORT ch = 0;    // character in the process code page, 0 = none
  // The character arrives as SDL text input after the key press (plain typing); the press
  // itself is then no key event, only its release is.
  bool textFollows = false;
};

PmKey TranslateSdlKey(int scancode, int32_t keycode, const SdlKeyState& state);

// Wakes a Pump of the SDL backend from any thread (nothing when there is none).
void WakeSdlBackend();

}  // namespace pm
