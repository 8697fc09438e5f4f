// Keys as typed: every row of the key code table, with Shift, Ctrl and Alt, and keys the
// window leaves to the default processing.
#include "window_fixture.h"

namespace wintest {
namespace {

struct KeyCase {
  USHORT mnMods;  // KEY_SHIFT, KEY_CTRL, KEY_ALT held while the key is pressed
  USHORT mnVKey;
  USHORT mnChar;
  USHORT mnCode;  // expected code, 0: the window sees no key
  char mcChar;
};

const KeyCase kCases[] = {
    {0, 0, '0', KEY_0, '0'},
    {0, 0, '9', KEY_9, '9'},
    {0, 0, 'a', KEY_A, 'a'},
    {0, 0, 'z', KEY_Z, 'z'},
    {KEY_SHIFT, 0, 'A', KEY_A | KEY_SHIFT, 'A'},
    {KEY_CTRL, 0, 'a', KEY_A | KEY_CTRL, 0x01},
    {KEY_CTRL, 0, 'z', KEY_Z | KEY_CTRL, 0x1A},
    {KEY_ALT, 0, 'a', KEY_A | KEY_ALT, 0},
    {0, 0, '+', KEY_ADD, '+'},
    {0, 0, '-', KEY_SUBTRACT, '-'},
    {0, 0, '*', KEY_MULTIPLY, '*'},
    {0, 0, '/', KEY_DIVIDE, '/'},
    {0, 0, '.', KEY_POINT, '.'},
    {0, 0, ',', KEY_COMMA, ','},
    {0, 0, '<', KEY_LESS, '<'},
    {0, 0, '>', KEY_GREATER, '>'},
    {0, 0, '=', KEY_EQUAL, '='},
    {0, 0, '!', 0x0000, '!'},  // a character without a code of its own
    {0, VK_F3, 0, KEY_F3, 0},  // F1 is the system's help key
    {0, VK_F13, 0, KEY_F13, 0},
    {0, VK_F24, 0, KEY_F24, 0},
    {KEY_SHIFT, VK_F2, 0, KEY_F2 | KEY_SHIFT, 0},
    {0, VK_DOWN, 0, KEY_DOWN, 0},
    {0, VK_UP, 0, KEY_UP, 0},
    {0, VK_LEFT, 0, KEY_LEFT, 0},
    {KEY_CTRL, VK_RIGHT, 0, KEY_RIGHT | KEY_CTRL, 0},
    {0, VK_HOME, 0, KEY_HOME, 0},
    {0, VK_END, 0, KEY_END, 0},
    {0, VK_PAGEUP, 0, KEY_PAGEUP, 0},
    {0, VK_PAGEDOWN, 0, KEY_PAGEDOWN, 0},
    {0, VK_NEWLINE, '\r', KEY_RETURN, '\r'},
    {0, VK_ENTER, '\r', KEY_RETURN, '\r'},
    {0, VK_ESC, 0x1B, KEY_ESCAPE, 0x1B},
    {0, VK_TAB, '\t', KEY_TAB, '\t'},
    {KEY_SHIFT, VK_BACKTAB, 0, KEY_TAB | KEY_SHIFT, 0},
    {0, VK_BACKSPACE, '\b', KEY_BACKSPACE, '\b'},
    {0, VK_SPACE, ' ', KEY_SPACE, ' '},
    {0, VK_INSERT, 0, KEY_INSERT, 0},
    {KEY_ALT, VK_DELETE, 0, KEY_DELETE | KEY_ALT, 0},
    {0, VK_PRINTSCRN, 0, 0, 0},  // no code, no character: not a key for the window
    {0, VK_PAUSE, 0, 0, 0},
};

void Press(const KeyCase& r) {
  if (r.mnMods & KEY_SHIFT) PmTestKeyDown(VK_SHIFT, 0);
  if (r.mnMods & KEY_CTRL) PmTestKeyDown(VK_CTRL, 0);
  if (r.mnMods & KEY_ALT) PmTestKeyDown(VK_ALT, 0);
  PmTestKeyPress(r.mnVKey, r.mnChar);
  if (r.mnMods & KEY_ALT) PmTestKeyUp(VK_ALT, 0);
  if (r.mnMods & KEY_CTRL) PmTestKeyUp(VK_CTRL, 0);
  if (r.mnMods & KEY_SHIFT) PmTestKeyUp(VK_SHIFT, 0);
  PmTestRunQueues();
}

TEST_F(WindowTest, KeyCodeTable) {
  TestWindow aWin;
  Place(aWin, 0, 0, 100, 100);
  aWin.GrabFocus();
  Run();
  ASSERT_TRUE(aWin.HasFocus());
  for (const KeyCase& r : kCases) {
    aWin.maCalls.clear();
    Press(r);
    std::vector<Call> aKeys = aWin.Take("key");
    if (!r.mnCode && !r.mcChar) {
      EXPECT_TRUE(aKeys.empty()) << "vk " << r.mnVKey;
      continue;
    }
    ASSERT_EQ(aKeys.size(), 1u) << "vk " << r.mnVKey << " char " << r.mnChar;
    EXPECT_EQ(aKeys[0].mnCode, r.mnCode) << "vk " << r.mnVKey << " char " << r.mnChar;
    EXPECT_EQ(aKeys[0].mcChar, r.mcChar) << "vk " << r.mnVKey << " char " << r.mnChar;
  }
}

TEST_F(WindowTest, VirtualKeyTableCoversTheWholeRange) {
  EXPECT_EQ(internal::VirtualKeyCode(VK_F1), KEY_F1);
  EXPECT_EQ(internal::VirtualKeyCode(VK_F13), KEY_F13);
  EXPECT_EQ(internal::VirtualKeyCode(VK_ENDDRAG), 0);
  EXPECT_EQ(internal::VirtualKeyCode(0x39), 0);
  EXPECT_EQ(internal::VirtualKeyCode(0xFFFF), 0);
}

TEST_F(WindowTest, UnhandledKeyReachesTheDefaultProcessing) {
  TestWindow aParent;
  Place(aParent, 0, 0, 200, 200);
  TestWindow aChild(&aParent);
  aChild.SetPosSizePixel(Point(10, 10), Size(50, 50));
  aChild.Show();
  aChild.GrabFocus();
  Run();
  // Handled: the parent sees nothing.
  PmTestKeyPress(0, 'x');
  Run();
  EXPECT_EQ(aChild.Take("key").size(), 1u);
  EXPECT_TRUE(aParent.Take("key").empty());
  // Left unhandled: the default processing passes it to the owner, the parent.
  aChild.mbHandleKeys = FALSE;
  PmTestKeyPress(0, 'y');
  Run();
  ASSERT_EQ(aParent.Take("key").size(), 1u);
  EXPECT_EQ(aParent.Take("key")[0].mnCode, KEY_Y);
}

struct NameCase {
  USHORT mnCode;
  const char* mpEnglish;
  const char* mpGerman;
};

TEST(KeyCodeTest, NamesInEnglishAndGerman) {
  const NameCase kNames[] = {
      {KEY_SHIFT | KEY_A, "Shift+A", "Umschalt+A"},
      {KEY_F1, "F1", "F1"},
      {KEY_F1 + 25, "F26", "F26"},
      {KEY_F1 + 26, "", ""},
      {KEY_CTRL, "Ctrl", "Strg"},
      {0x220D, "Ctrl+N", "Strg+N"},
      {0x5503, "Shift+Alt+Backspace", "Umschalt+Alt+R\x81" "ck"},
      {KEY_SHIFT | KEY_CTRL | KEY_ALT | KEY_7, "Shift+Ctrl+Alt+7", "Umschalt+Strg+Alt+7"},
      {KEY_PAGEDOWN, "PageDown", "Bild-Nach-Unten"},
      {KEY_ALT | KEY_ESCAPE, "Alt+Esc", "Alt+Esc"},
      {KEY_DELETE, "Delete", "Entf"},
      {KEY_ADD, "+", "+"},
      {KEY_CTRL | KEY_EQUAL, "Ctrl+=", "Strg+="},
      {KEY_GREATER, ">", ">"},
      {0x0510, "", ""},
      {0x0408, "", ""},
      {0, "", ""},
  };
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.mnCode);
    EXPECT_STREQ(internal::KeyName(c.mnCode, FALSE).GetStr(), c.mpEnglish);
    EXPECT_STREQ(internal::KeyName(c.mnCode, TRUE).GetStr(), c.mpGerman);
  }
  // The tests run with country 1: English; the function type plays no part.
  EXPECT_STREQ(KeyCode(KEY_CTRL).GetName().GetStr(), "Ctrl");
  EXPECT_STREQ(KeyCode(KEYFN_COPY).GetName().GetStr(), "Ctrl+Insert");
}

TEST(KeyCodeTest, StandardCommandsAndTheirDefaultKeys) {
  const std::pair<KeyFuncType, USHORT> kDefaults[] = {
      {KEYFN_NONE, 0},       {KEYFN_NEW, 0x220D},   {KEYFN_SAVE, 0x2212},  {KEYFN_4, 0},
      {KEYFN_CUT, 0x1506},   {KEYFN_COPY, 0x2505},  {KEYFN_PASTE, 0x1505}, {KEYFN_REDO, 0x5503},
      {KEYFN_DELETE, 0x0506}, {KEYFN_14, 0},        {KEYFN_17, 0x4500},
  };
  for (const auto& d : kDefaults) {
    SCOPED_TRACE(d.first);
    KeyCode aKey(d.first);
    EXPECT_EQ(aKey.GetFullCode(), d.second);
    EXPECT_EQ(aKey.GetFunction(), d.first);
    // The plain default key names its command (all 16 bits), a key without one none.
    if (d.second) {
      EXPECT_EQ(KeyCode(d.second).GetFunction(), d.first);
    }
  }
  EXPECT_EQ(KeyCode(USHORT(0x0505)).GetFunction(), KEYFN_NONE);  // Insert without Ctrl
  EXPECT_EQ(KeyCode(USHORT(0)).GetFunction(), KEYFN_NONE);
  // A function key code is not the plain code it stands for; a code beyond the table is no key.
  EXPECT_FALSE(KeyCode(KEYFN_COPY) == KeyCode(USHORT(0x2505)));
  EXPECT_EQ(KeyCode(static_cast<KeyFuncType>(200)).GetFullCode(), 0);
  KeyCode aCut(USHORT(KEY_SHIFT | KEY_DELETE));
  EXPECT_EQ(aCut.GetCode(), KEY_DELETE);
  EXPECT_EQ(aCut.GetModifier(), KEY_SHIFT);
  EXPECT_TRUE(aCut.IsShift());
  EXPECT_FALSE(aCut.IsMod1() || aCut.IsMod2());
}

TEST_F(WindowTest, ShiftDeleteReachesTheWindowAsTheCutCommand) {
  TestWindow aWin;
  Place(aWin, 0, 0, 100, 100);
  aWin.GrabFocus();
  Run();
  PmTestKeyDown(VK_SHIFT, 0);
  PmTestKeyPress(VK_DELETE, 0);
  PmTestKeyUp(VK_SHIFT, 0);
  Run();
  auto aKeys = aWin.Take("key");
  ASSERT_EQ(aKeys.size(), 1u);
  EXPECT_EQ(KeyCode(aKeys[0].mnCode).GetFunction(), KEYFN_CUT);
}

}  // namespace
}  // namespace wintest
