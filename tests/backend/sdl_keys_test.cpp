// Translation of display keys into PM keys. Key positions are given as the display library
// numbers them (USB usage numbers), key symbols as it names them (the unshifted character).
#include <gtest/gtest.h>

#include "backend/sdl/sdl_keys.h"
#include "pm/win.h"

namespace {

// Runs one table of key presses through pm::TranslateSdlKey and compares the virtual key, scan
// code, character and textFollows flag of each result. A row pairs a key position and symbol with
// the modifier state, so a single loop covers typing, shortcuts, the keypad, modifier keys and an
// unknown key. Rows are independent, because the loop builds a new state for each.
constexpr int kKeypadFlag = 1 << 30;  // key symbols of keys without a character

TEST(SdlKeys, TranslationTable) {
  struct Case {
    const char* what;
    int scancode;
    // A Unicode value for character keys, while the expected ch is a code page byte: o-umlaut goes
    // in as 0xF6 and comes out as 0x94.
    int32_t keycode;
    // Modifiers can change the key as well as the character: Shift turns Tab into VK_BACKTAB, and
    // Num Lock turns keypad 1 from VK_END into plain text.
    bool shift, ctrl, alt, numLock;
    // Stays 0 for letters and digits, which are told apart by character or scan code; Space has a
    // virtual key and a character.
    USHORT vk;
    UCHAR scan;
    USHORT ch;
    // True only in rows where ch is 0, so a typed character is not reported twice. With Ctrl or
    // Alt held the letter comes in ch instead and no text is expected.
    bool textFollows;
  } cases[] = {
      {"a typed", 4, 'a', false, false, false, false, 0, 0x1E, 0, true},
      {"Ctrl+A: the letter", 4, 'a', false, true, false, false, 0, 0x1E, 'a', false},
      {"Ctrl+Shift+A", 4, 'a', true, true, false, false, 0, 0x1E, 'A', false},
      {"Alt+x", 27, 'x', false, false, true, false, 0, 0x2D, 'x', false},
      {"Alt+o-umlaut (German layout)", 51, 0xF6, false, false, true, false, 0, 0x27, 0x94, false},
      {"1 typed", 30, '1', false, false, false, false, 0, 0x02, 0, true},
      {"Enter", 40, '\r', false, false, false, false, VK_NEWLINE, 0x1C, 0x0D, false},
      {"keypad Enter", 88, 0x0D | kKeypadFlag, false, false, false, false, VK_ENTER, 0x5A, 0x0D, false},
      {"Esc", 41, 27, false, false, false, false, VK_ESC, 0x01, 0x1B, false},
      {"Backspace", 42, 8, false, false, false, false, VK_BACKSPACE, 0x0E, 0x08, false},
      {"Tab", 43, 9, false, false, false, false, VK_TAB, 0x0F, 0x09, false},
      {"Shift+Tab", 43, 9, true, false, false, false, VK_BACKTAB, 0x0F, 0x09, false},
      {"Space", 44, ' ', false, false, false, false, VK_SPACE, 0x39, ' ', false},
      {"F1", 58, 58 | kKeypadFlag, false, false, false, false, VK_F1, 0x3B, 0, false},
      {"F12", 69, 69 | kKeypadFlag, false, false, false, false, VK_F12, 0x58, 0, false},
      {"F13", 104, 104 | kKeypadFlag, false, false, false, false, VK_F13, 0x70, 0, false},
      {"F24", 115, 115 | kKeypadFlag, false, false, false, false, VK_F24, 0x7B, 0, false},
      {"Home", 74, 74 | kKeypadFlag, false, false, false, false, VK_HOME, 0x60, 0, false},
      {"Left", 80, 80 | kKeypadFlag, false, false, false, false, VK_LEFT, 0x63, 0, false},
      {"Delete", 76, 127, false, false, false, false, VK_DELETE, 0x69, 0, false},
      {"keypad 1, Num Lock off", 89, 89 | kKeypadFlag, false, false, false, false, VK_END, 0x4F, 0, false},
      {"keypad 1, Num Lock on", 89, 89 | kKeypadFlag, false, false, false, true, 0, 0x4F, 0, true},
      {"left Ctrl", 224, 224 | kKeypadFlag, false, true, false, false, VK_CTRL, 0x1D, 0, false},
      {"left Shift", 225, 225 | kKeypadFlag, true, false, false, false, VK_SHIFT, 0x2A, 0, false},
      {"left Alt", 226, 226 | kKeypadFlag, false, false, true, false, VK_ALT, 0x38, 0, false},
      {"right Alt is AltGr", 230, 230 | kKeypadFlag, false, false, false, false, VK_ALTGRAF, 0x5E, 0, false},
      {"Ctrl+Pause is Break", 72, 72 | kKeypadFlag, false, true, false, false, VK_BREAK, 0x5F, 0, false},
      {"an unknown key", 0x101, 0, false, false, false, false, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    pm::SdlKeyState state;
    state.shift = c.shift;
    state.ctrl = c.ctrl;
    state.alt = c.alt;
    state.numLock = c.numLock;
    pm::PmKey k = pm::TranslateSdlKey(c.scancode, c.keycode, state);
    // The row's name is added to each message, since every row fails on the same source line.
    EXPECT_EQ(k.vk, c.vk) << c.what;
    EXPECT_EQ(k.scan, c.scan) << c.what;
    EXPECT_EQ(k.ch, c.ch) << c.what;
    EXPECT_EQ(k.textFollows, c.textFollows) << c.what;
    // Every virtual key lies in the range that key tables cover.
    EXPECT_LE(k.vk, 0x38) << c.what;
  }
}

}  // namespace
