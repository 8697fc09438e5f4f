// SDL scancodes to PM keys.
#include "backend/sdl/sdl_keys.h"

#include <SDL.h>

#include "internal/codepage.h"
#include "pm/win.h"

namespace pm {
namespace {

// Turns one SDL key press or release into the scan code, virtual key and character that the input
// routing takes. TranslateSdlKey looks the scancode up in kKeys, and the entry's Kind together
// with the modifiers decides which fields get filled. Plain typing sets only the scan code and
// textFollows, because the character itself comes later as an SDL text event. A character pressed
// with Ctrl or Alt is worked out here instead, from the layout's keycode through code page 850.
// Nothing is remembered between calls, so matching a release to its press is left to the SDL
// backend.
enum class Kind : uint8_t {
  Text,    // produces a character; Ctrl or Alt turn it into that letter with the flag
  Virtual, // a virtual key, with the character it carries
  Pad,     // keypad: text with Num Lock, else the virtual key
};

// One row of the key table: the physical key as SDL numbers it, and what it reports.
struct Entry {
  SDL_Scancode sdl;
  // The SDL backend indexes its per-key arrays with this value, so entries that share it count as
  // one key there: SDL_SCANCODE_BACKSLASH and SDL_SCANCODE_NONUSHASH both give 0x2B.
  UCHAR scan;
  Kind kind;
  // 0 for every Text entry and for keypad 5, which has no virtual key to fall back on without Num
  // Lock.
  USHORT vk;
  // Read only for Virtual entries; 0 means the key carries no character.
  UCHAR ch;
};

// Searched from the front by SDL scancode, so the order of rows has no meaning as long as each
// scancode appears once. A key without a row is dropped by the backend, since its scan stays 0.
// The keypad's operators are Text and not Pad because Num Lock does not change them.
constexpr Entry kKeys[] = {
    {SDL_SCANCODE_A, 0x1E, Kind::Text, 0, 0}, {SDL_SCANCODE_B, 0x30, Kind::Text, 0, 0},
    {SDL_SCANCODE_C, 0x2E, Kind::Text, 0, 0}, {SDL_SCANCODE_D, 0x20, Kind::Text, 0, 0},
    {SDL_SCANCODE_E, 0x12, Kind::Text, 0, 0}, {SDL_SCANCODE_F, 0x21, Kind::Text, 0, 0},
    {SDL_SCANCODE_G, 0x22, Kind::Text, 0, 0}, {SDL_SCANCODE_H, 0x23, Kind::Text, 0, 0},
    {SDL_SCANCODE_I, 0x17, Kind::Text, 0, 0}, {SDL_SCANCODE_J, 0x24, Kind::Text, 0, 0},
    {SDL_SCANCODE_K, 0x25, Kind::Text, 0, 0}, {SDL_SCANCODE_L, 0x26, Kind::Text, 0, 0},
    {SDL_SCANCODE_M, 0x32, Kind::Text, 0, 0}, {SDL_SCANCODE_N, 0x31, Kind::Text, 0, 0},
    {SDL_SCANCODE_O, 0x18, Kind::Text, 0, 0}, {SDL_SCANCODE_P, 0x19, Kind::Text, 0, 0},
    {SDL_SCANCODE_Q, 0x10, Kind::Text, 0, 0}, {SDL_SCANCODE_R, 0x13, Kind::Text, 0, 0},
    {SDL_SCANCODE_S, 0x1F, Kind::Text, 0, 0}, {SDL_SCANCODE_T, 0x14, Kind::Text, 0, 0},
    {SDL_SCANCODE_U, 0x16, Kind::Text, 0, 0}, {SDL_SCANCODE_V, 0x2F, Kind::Text, 0, 0},
    {SDL_SCANCODE_W, 0x11, Kind::Text, 0, 0}, {SDL_SCANCODE_X, 0x2D, Kind::Text, 0, 0},
    {SDL_SCANCODE_Y, 0x15, Kind::Text, 0, 0}, {SDL_SCANCODE_Z, 0x2C, Kind::Text, 0, 0},
    {SDL_SCANCODE_1, 0x02, Kind::Text, 0, 0}, {SDL_SCANCODE_2, 0x03, Kind::Text, 0, 0},
    {SDL_SCANCODE_3, 0x04, Kind::Text, 0, 0}, {SDL_SCANCODE_4, 0x05, Kind::Text, 0, 0},
    {SDL_SCANCODE_5, 0x06, Kind::Text, 0, 0}, {SDL_SCANCODE_6, 0x07, Kind::Text, 0, 0},
    {SDL_SCANCODE_7, 0x08, Kind::Text, 0, 0}, {SDL_SCANCODE_8, 0x09, Kind::Text, 0, 0},
    {SDL_SCANCODE_9, 0x0A, Kind::Text, 0, 0}, {SDL_SCANCODE_0, 0x0B, Kind::Text, 0, 0},
    {SDL_SCANCODE_MINUS, 0x0C, Kind::Text, 0, 0}, {SDL_SCANCODE_EQUALS, 0x0D, Kind::Text, 0, 0},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, Kind::Text, 0, 0},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, Kind::Text, 0, 0},
    {SDL_SCANCODE_SEMICOLON, 0x27, Kind::Text, 0, 0},
    {SDL_SCANCODE_APOSTROPHE, 0x28, Kind::Text, 0, 0}, {SDL_SCANCODE_GRAVE, 0x29, Kind::Text, 0, 0},
    {SDL_SCANCODE_BACKSLASH, 0x2B, Kind::Text, 0, 0},
    {SDL_SCANCODE_NONUSHASH, 0x2B, Kind::Text, 0, 0}, {SDL_SCANCODE_COMMA, 0x33, Kind::Text, 0, 0},
    {SDL_SCANCODE_PERIOD, 0x34, Kind::Text, 0, 0}, {SDL_SCANCODE_SLASH, 0x35, Kind::Text, 0, 0},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, Kind::Text, 0, 0},
    {SDL_SCANCODE_KP_DIVIDE, 0x5C, Kind::Text, 0, 0},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, Kind::Text, 0, 0},
    {SDL_SCANCODE_KP_MINUS, 0x4A, Kind::Text, 0, 0}, {SDL_SCANCODE_KP_PLUS, 0x4E, Kind::Text, 0, 0},

    {SDL_SCANCODE_ESCAPE, 0x01, Kind::Virtual, VK_ESC, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C, Kind::Virtual, VK_NEWLINE, 0x0D},
    {SDL_SCANCODE_KP_ENTER, 0x5A, Kind::Virtual, VK_ENTER, 0x0D},
    {SDL_SCANCODE_TAB, 0x0F, Kind::Virtual, VK_TAB, 0x09},
    {SDL_SCANCODE_BACKSPACE, 0x0E, Kind::Virtual, VK_BACKSPACE, 0x08},
    {SDL_SCANCODE_SPACE, 0x39, Kind::Virtual, VK_SPACE, ' '},
    {SDL_SCANCODE_LSHIFT, 0x2A, Kind::Virtual, VK_SHIFT, 0},
    {SDL_SCANCODE_RSHIFT, 0x36, Kind::Virtual, VK_SHIFT, 0},
    {SDL_SCANCODE_LCTRL, 0x1D, Kind::Virtual, VK_CTRL, 0},
    {SDL_SCANCODE_RCTRL, 0x5B, Kind::Virtual, VK_CTRL, 0},
    {SDL_SCANCODE_LALT, 0x38, Kind::Virtual, VK_ALT, 0},
    {SDL_SCANCODE_RALT, 0x5E, Kind::Virtual, VK_ALTGRAF, 0},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, Kind::Virtual, VK_CAPSLOCK, 0},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, Kind::Virtual, VK_NUMLOCK, 0},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, Kind::Virtual, VK_SCRLLOCK, 0},
    {SDL_SCANCODE_PAUSE, 0x5F, Kind::Virtual, VK_PAUSE, 0},
    {SDL_SCANCODE_PRINTSCREEN, 0x5D, Kind::Virtual, VK_PRINTSCRN, 0},
    {SDL_SCANCODE_INSERT, 0x68, Kind::Virtual, VK_INSERT, 0},
    {SDL_SCANCODE_DELETE, 0x69, Kind::Virtual, VK_DELETE, 0},
    {SDL_SCANCODE_HOME, 0x60, Kind::Virtual, VK_HOME, 0},
    {SDL_SCANCODE_END, 0x65, Kind::Virtual, VK_END, 0},
    {SDL_SCANCODE_PAGEUP, 0x62, Kind::Virtual, VK_PAGEUP, 0},
    {SDL_SCANCODE_PAGEDOWN, 0x67, Kind::Virtual, VK_PAGEDOWN, 0},
    {SDL_SCANCODE_LEFT, 0x63, Kind::Virtual, VK_LEFT, 0},
    {SDL_SCANCODE_RIGHT, 0x64, Kind::Virtual, VK_RIGHT, 0},
    {SDL_SCANCODE_UP, 0x61, Kind::Virtual, VK_UP, 0},
    {SDL_SCANCODE_DOWN, 0x66, Kind::Virtual, VK_DOWN, 0},
    {SDL_SCANCODE_F1, 0x3B, Kind::Virtual, VK_F1, 0}, {SDL_SCANCODE_F2, 0x3C, Kind::Virtual, VK_F2, 0},
    {SDL_SCANCODE_F3, 0x3D, Kind::Virtual, VK_F3, 0}, {SDL_SCANCODE_F4, 0x3E, Kind::Virtual, VK_F4, 0},
    {SDL_SCANCODE_F5, 0x3F, Kind::Virtual, VK_F5, 0}, {SDL_SCANCODE_F6, 0x40, Kind::Virtual, VK_F6, 0},
    {SDL_SCANCODE_F7, 0x41, Kind::Virtual, VK_F7, 0}, {SDL_SCANCODE_F8, 0x42, Kind::Virtual, VK_F8, 0},
    {SDL_SCANCODE_F9, 0x43, Kind::Virtual, VK_F9, 0},
    {SDL_SCANCODE_F10, 0x44, Kind::Virtual, VK_F10, 0},
    {SDL_SCANCODE_F11, 0x57, Kind::Virtual, VK_F11, 0},
    {SDL_SCANCODE_F12, 0x58, Kind::Virtual, VK_F12, 0},
    // F13 to F24 have no place on the PC keyboard; their scan codes are ours.
    {SDL_SCANCODE_F13, 0x70, Kind::Virtual, VK_F13, 0},
    {SDL_SCANCODE_F14, 0x71, Kind::Virtual, VK_F14, 0},
    {SDL_SCANCODE_F15, 0x72, Kind::Virtual, VK_F15, 0},
    {SDL_SCANCODE_F16, 0x73, Kind::Virtual, VK_F16, 0},
    {SDL_SCANCODE_F17, 0x74, Kind::Virtual, VK_F17, 0},
    {SDL_SCANCODE_F18, 0x75, Kind::Virtual, VK_F18, 0},
    {SDL_SCANCODE_F19, 0x76, Kind::Virtual, VK_F19, 0},
    {SDL_SCANCODE_F20, 0x77, Kind::Virtual, VK_F20, 0},
    {SDL_SCANCODE_F21, 0x78, Kind::Virtual, VK_F21, 0},
    {SDL_SCANCODE_F22, 0x79, Kind::Virtual, VK_F22, 0},
    {SDL_SCANCODE_F23, 0x7A, Kind::Virtual, VK_F23, 0},
    {SDL_SCANCODE_F24, 0x7B, Kind::Virtual, VK_F24, 0},

    {SDL_SCANCODE_KP_7, 0x47, Kind::Pad, VK_HOME, 0}, {SDL_SCANCODE_KP_8, 0x48, Kind::Pad, VK_UP, 0},
    {SDL_SCANCODE_KP_9, 0x49, Kind::Pad, VK_PAGEUP, 0},
    {SDL_SCANCODE_KP_4, 0x4B, Kind::Pad, VK_LEFT, 0}, {SDL_SCANCODE_KP_5, 0x4C, Kind::Pad, 0, 0},
    {SDL_SCANCODE_KP_6, 0x4D, Kind::Pad, VK_RIGHT, 0}, {SDL_SCANCODE_KP_1, 0x4F, Kind::Pad, VK_END, 0},
    {SDL_SCANCODE_KP_2, 0x50, Kind::Pad, VK_DOWN, 0},
    {SDL_SCANCODE_KP_3, 0x51, Kind::Pad, VK_PAGEDOWN, 0},
    {SDL_SCANCODE_KP_0, 0x52, Kind::Pad, VK_INSERT, 0},
    {SDL_SCANCODE_KP_PERIOD, 0x53, Kind::Pad, VK_DELETE, 0},
};

// The letter of a character key as the layout names it (SDL's key symbol is its unshifted
// character), shifted when Shift is down.
USHORT PlainCharacter(int32_t keycode, bool shift) {
  // SDL sets this bit in the keycodes of keys that have no character: SDLK_F1 is 0x4000003A.
  // Without the test such a number would go to the code page lookup as if it were a character.
  // Keycode 0 is SDLK_UNKNOWN.
  if (keycode <= 0 || (keycode & SDLK_SCANCODE_MASK)) return 0;
  // A layout's letter may be missing from the code page, which gives -1 and ends as "no
  // character". Keycode 0xE9 gives byte 0x82.
  int b = CpFromUnicode(static_cast<char32_t>(keycode));
  if (b <= 0) return 0;
  UCHAR c = static_cast<UCHAR>(b);
  // Shift changes case and nothing else: 'a' (0x61) becomes 'A' (0x41), but '1' stays '1' and does
  // not turn into the sign printed above it.
  return shift ? CpToUpper(c) : c;
}

}  // namespace

// The result depends on the modifiers at the time of the call, so the press and release of one key
// can translate differently. The backend therefore stores the PmKey of the press and reuses it for
// the release. Example: scancode A with keycode 0x61 and Ctrl gives scan 0x1E, ch 0x61, vk 0 and
// no textFollows; without Ctrl or Alt it gives scan 0x1E and textFollows alone.
PmKey TranslateSdlKey(int scancode, int32_t keycode, const SdlKeyState& state) {
  PmKey key;
  const Entry* e = nullptr;
  for (const Entry& k : kKeys) {
    if (k.sdl == scancode) {
      e = &k;
      break;
    }
  }
  // The default PmKey has scan 0, which the backend takes as "ignore this key".
  if (!e) return key;
  key.scan = e->scan;
  switch (e->kind) {
    case Kind::Pad:
      // Keypad 5 has vk 0 and takes this path even with Num Lock off. Keypad 7 gives text with Num
      // Lock on and VK_HOME with it off.
      if (state.numLock || e->vk == 0) {
        // With Ctrl or Alt down the caller is not told to wait for a text event, so the press is
        // reported at once as a key event.
        key.textFollows = !state.ctrl && !state.alt;
        // Shift is passed as false, so the keypad's character does not depend on it.
        if (!key.textFollows) key.ch = PlainCharacter(keycode, false);
        return key;
      }
      // The scan code still tells the two keys apart: Home on the keypad is 0x47, the separate
      // Home key 0x60.
      key.vk = e->vk;
      return key;
    case Kind::Text:
      if (state.ctrl || state.alt) {
        key.ch = PlainCharacter(keycode, state.shift);
      } else {
        // vk and ch stay 0; the backend learns the character from the text event and keeps it for
        // the release.
        key.textFollows = true;
      }
      return key;
    case Kind::Virtual:
      key.vk = e->vk;
      // The character is fixed by the table whatever the modifiers are, so Ctrl with Return still
      // carries 0x0D.
      key.ch = e->ch;
      // Three keys change their virtual key with a modifier, while scan and ch stay as they are:
      // Shift+Tab is VK_BACKTAB but still has scan 0x0F and character 0x09.
      if (e->vk == VK_TAB && state.shift) key.vk = VK_BACKTAB;
      if (e->vk == VK_PAUSE && state.ctrl) key.vk = VK_BREAK;
      if (e->vk == VK_PRINTSCRN && state.alt) key.vk = VK_SYSRQ;
      return key;
  }
  // Not reached for the three kinds, as each of their cases returns.
  return key;
}

}  // namespace pm
