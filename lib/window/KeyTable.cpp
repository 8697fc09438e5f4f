// The key codes of keyboard messages: the virtual key table and the character rules.
#include "window/WindowImpl.h"

namespace {

// Indexed by the platform's virtual key code 0 to 0x38; keys without a code of their own
// (buttons, break, the shift keys, pause, the locks, print screen, sys request, end drag) are 0.
const USHORT kVirtualKeys[57] = {
    0,        0,           0,          0,          0,           // none, buttons, break
    KEY_BACKSPACE, KEY_TAB, KEY_TAB,   KEY_RETURN,              // 0x05 to 0x08
    0,        0,           0,          0,          0,     0,    // shift ... caps lock
    KEY_ESCAPE, KEY_SPACE, KEY_PAGEUP, KEY_PAGEDOWN, KEY_END, KEY_HOME,  // 0x0F to 0x14
    KEY_LEFT, KEY_UP,      KEY_RIGHT,  KEY_DOWN,                // 0x15 to 0x18
    0,        KEY_INSERT,  KEY_DELETE, 0,          0,           // 0x19 to 0x1D
    KEY_RETURN, 0,                                              // 0x1E enter, 0x1F sys request
    KEY_F1,   KEY_F2,      KEY_F3,     KEY_F4,     KEY_F5,      KEY_F6,
    KEY_F7,   KEY_F8,      KEY_F9,     KEY_F10,    KEY_F11,     KEY_F12,
    KEY_F13,  KEY_F14,     KEY_F15,    KEY_F16,    KEY_F17,     KEY_F18,
    KEY_F19,  KEY_F20,     KEY_F21,    KEY_F22,    KEY_F23,     KEY_F24,
    0,  // end drag
};
static_assert(sizeof(kVirtualKeys) / sizeof(kVirtualKeys[0]) == 0x39, "one entry per key");

USHORT PunctuationCode(char c) {
  switch (c) {
    case '+': return KEY_ADD;
    case '-': return KEY_SUBTRACT;
    case '*': return KEY_MULTIPLY;
    case '/': return KEY_DIVIDE;
    case '.': return KEY_POINT;
    case ',': return KEY_COMMA;
    case '<': return KEY_LESS;
    case '>': return KEY_GREATER;
    case '=': return KEY_EQUAL;
    default: return 0;
  }
}

}  // namespace

namespace internal {

USHORT VirtualKeyCode(USHORT nVKey) { return nVKey < 0x39 ? kVirtualKeys[nVKey] : 0; }

BOOL TranslateKey(ULONG nFlags, USHORT nChar, USHORT nVKey, USHORT& rCode, char& rChar) {
  USHORT nCode = (nFlags & KC_VIRTUALKEY) ? VirtualKeyCode(nVKey) : 0;
  char c = 0;
  if (nFlags & (KC_CHAR | KC_CTRL)) {
    c = (char)nChar;
    if (c >= '0' && c <= '9') {
      if (!(nCode && (nFlags & KC_SHIFT))) nCode = (USHORT)(KEY_0 + (c - '0'));
    } else if (c >= 'a' && c <= 'z') {
      nCode = (USHORT)(KEY_A + (c - 'a'));
      if (nFlags & KC_CTRL)
        c = (char)(c - 0x60);
      else if (nFlags & KC_ALT)
        c = 0;
    } else if (c >= 'A' && c <= 'Z') {
      nCode = (USHORT)(KEY_A + (c - 'A'));
    } else if (USHORT nPunct = PunctuationCode(c)) {
      nCode = nPunct;
    }
    if ((nFlags & KC_CTRL) && (unsigned char)c >= 0x20) c = 0;
  }
  if (!nCode && !c) return FALSE;
  if (nFlags & KC_SHIFT) nCode |= KEY_SHIFT;
  if (nFlags & KC_CTRL) nCode |= KEY_CTRL;
  if (nFlags & KC_ALT) nCode |= KEY_ALT;
  rCode = nCode;
  rChar = c;
  return TRUE;
}

}  // namespace internal
