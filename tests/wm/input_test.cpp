// Input: hit testing and capture, double clicks on the virtual clock, focus and activation
// order, keyboard translation, key state, pointer position.
#include "wm_fixture.h"

namespace wmtest {
namespace {

class InputTest : public WmTest {};

std::vector<std::pair<SHORT, SHORT>> gHelp;
BOOL EXPENTRY HelpHook(HAB, SHORT mode, SHORT topic, SHORT, PRECTL) {
  gHelp.push_back({mode, topic});
  return TRUE;
}

TEST_F(InputTest, TransparentHitTestPassesTheMouseToTheWindowBelow) {
  HWND below = Top(100, 100, 100, 100);
  HWND balloon = Top(120, 120, 40, 40, WS_VISIBLE, kHitClass);
  Run();
  LONG answer = HT_TRANSPARENT;
  gHandler = [&](HWND h, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
    if (msg != WM_HITTEST || h != balloon) return false;
    *r = MRFROMLONG(answer);
    return true;
  };
  gLog.clear();
  PmTestClick(130, 130, 1);
  Run();
  EXPECT_EQ(Of(WM_HITTEST, balloon).size(), 2u);
  EXPECT_TRUE(Of(WM_BUTTON1DOWN, balloon).empty());
  ASSERT_EQ(Of(WM_BUTTON1DOWN, below).size(), 1u);
  // Position in the receiving window's coordinates.
  EXPECT_EQ(SHORT1FROMMP(Of(WM_BUTTON1DOWN, below)[0].mp1), 30);
  EXPECT_EQ(SHORT2FROMMP(Of(WM_BUTTON1DOWN, below)[0].mp1), 30);
  answer = HT_NORMAL;
  // The press activated the lower window and raised it; put the balloon back on top.
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), below);
  WinSetWindowPos(balloon, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  gLog.clear();
  PmTestAdvanceClock(1000);
  PmTestClick(130, 130, 1);
  Run();
  EXPECT_EQ(Of(WM_BUTTON1DOWN, balloon).size(), 1u);
  // Capture: everything goes to the capture window, also outside it.
  WinSetCapture(HWND_DESKTOP, below);
  gLog.clear();
  PmTestMouseMove(500, 500);
  PmTestMouseDown(2);
  PmTestMouseUp(2);
  Run();
  EXPECT_EQ(Of(WM_MOUSEMOVE, below).size(), 1u);
  EXPECT_EQ(Of(WM_BUTTON2UP, below).size(), 1u);
  EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMP(Of(WM_MOUSEMOVE, below)[0].mp1)), 400);
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), below);
  WinSetCapture(HWND_DESKTOP, 0);
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

TEST_F(InputTest, DoubleClicksFollowTimeAndDistance) {
  HWND h = Top(100, 100, 100, 100);
  Run();
  PmTestAdvanceClock(10000);
  struct Step {
    ULONG advance;
    LONG x;
    ULONG expect;
  } steps[] = {
      {0, 150, WM_BUTTON1DOWN},    {100, 151, WM_BUTTON1DBLCLK}, {100, 151, WM_BUTTON1DOWN},
      {600, 151, WM_BUTTON1DOWN},  {100, 160, WM_BUTTON1DOWN},  {499, 160, WM_BUTTON1DBLCLK},
  };
  for (const Step& s : steps) {
    PmTestAdvanceClock(s.advance);
    gLog.clear();
    PmTestClick(s.x, 150, 1);
    Run();
    std::vector<ULONG> got;
    for (const Msg& m : gLog)
      if (m.hwnd == h && m.msg >= WM_BUTTON1DOWN && m.msg <= WM_BUTTON3DBLCLK) got.push_back(m.msg);
    EXPECT_EQ(got, (std::vector<ULONG>{s.expect, WM_BUTTON1UP})) << "step at x " << s.x << " +" << s.advance;
  }
  (void)h;
}

// Focus moves from a child of one top-level window to a child of another: the losing side
// hears first, then the gaining side.
TEST_F(InputTest, FocusAndActivationOrder) {
  HWND t1 = Top(0, 0, 100, 100);
  HWND c1 = Child(t1, 0, 0, 10, 10);
  HWND t2 = Top(200, 0, 100, 100);
  HWND c2 = Child(t2, 0, 0, 10, 10);
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, c1));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), t1);
  for (HWND h : {t1, c1, t2, c2}) PmTestSpyWindow(h, TRUE);
  PmTestSpyClear();
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, c2));
  std::vector<std::pair<HWND, ULONG>> got;
  for (ULONG i = 0; i < PmTestSpyCount(); ++i) {
    PMSPYMSG m;
    PmTestSpyQuery(i, &m);
    if (m.msg == WM_SETFOCUS || m.msg == WM_ACTIVATE || m.msg == WM_FOCUSCHANGE) got.push_back({m.hwnd, m.msg});
  }
  std::vector<std::pair<HWND, ULONG>> expect{
      {c1, WM_FOCUSCHANGE}, {t1, WM_FOCUSCHANGE},  // the default passes it up to the frame
      {c1, WM_SETFOCUS},    {t1, WM_ACTIVATE},     {t2, WM_ACTIVATE},
      {c2, WM_FOCUSCHANGE}, {t2, WM_FOCUSCHANGE},  {c2, WM_SETFOCUS}};
  EXPECT_EQ(got, expect);
  PMSPYMSG m;
  for (ULONG i = 0; PmTestSpyQuery(i, &m); ++i) {
    if (m.msg == WM_SETFOCUS && m.hwnd == c1) {
      EXPECT_EQ(HWNDFROMMP(m.mp1), c2);
      EXPECT_EQ(SHORT1FROMMP(m.mp2), FALSE);
    }
    if (m.msg == WM_ACTIVATE && m.hwnd == t2) {
      EXPECT_EQ(SHORT1FROMMP(m.mp1), TRUE);
    }
    if (m.msg == WM_ACTIVATE && m.hwnd == t1) {
      EXPECT_EQ(SHORT1FROMMP(m.mp1), FALSE);
    }
  }
  for (HWND h : {t1, c1, t2, c2}) PmTestSpyWindow(h, FALSE);
  // Activating the first window again brings back its saved focus window.
  EXPECT_EQ(WinQueryWindowULong(t1, QWL_HWNDFOCUSSAVE), c1);
  WinSetActiveWindow(HWND_DESKTOP, t1);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), c1);
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), t1);  // and to the top
  // A click on the other window activates it.
  PmTestClick(250, 50, 1);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), t2);
  // Destroying the active window activates another one.
  WinDestroyWindow(t2);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), t1);
  // A frame activated for the first time gives the focus to its client.
  HWND t3 = Top(400, 0, 100, 100);
  HWND client = Child(t3, 0, 0, 100, 100, WS_VISIBLE, FID_CLIENT);
  WinSetActiveWindow(HWND_DESKTOP, t3);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
  // Hiding the active window hands activation back.
  WinShowWindow(t3, FALSE);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), t1);
}

// Frames inside a top-level window (MDI) are activated like top-level ones when the focus
// moves between them; the top-level window stays active.
TEST_F(InputTest, InnerFramesActivateLikeTopLevelOnes) {
  HWND app = Top(0, 0, 300, 300);
  HWND f1 = Child(app, 0, 0, 100, 100, WS_VISIBLE, 1, kFrameClass);
  HWND c1 = Child(f1, 0, 0, 100, 100, WS_VISIBLE, FID_CLIENT);
  HWND f2 = Child(app, 100, 0, 100, 100, WS_VISIBLE, 2, kFrameClass);
  HWND c2 = Child(f2, 0, 0, 100, 100, WS_VISIBLE, FID_CLIENT);
  WinSetActiveWindow(HWND_DESKTOP, f1);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), c1);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), app);
  gLog.clear();
  WinSetActiveWindow(HWND_DESKTOP, f2);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), c2);
  std::vector<std::pair<HWND, USHORT>> acts;
  for (const Msg& m : Of(WM_ACTIVATE)) acts.push_back({m.hwnd, SHORT1FROMMP(m.mp1)});
  EXPECT_EQ(acts, (std::vector<std::pair<HWND, USHORT>>{{f1, FALSE}, {f2, TRUE}}));
  EXPECT_EQ(WinQueryWindow(app, QW_TOP), f2);
  WinSetFocus(HWND_DESKTOP, c1);  // clicking into the other frame's client
  EXPECT_EQ(WinQueryWindowULong(f2, QWL_HWNDFOCUSSAVE), c2);
}

TEST_F(InputTest, KeyTranslation) {
  HWND h = Top(0, 0, 10, 10);
  WinSetFocus(HWND_DESKTOP, h);
  Run();
  struct Case {
    const char* what;
    USHORT modifierVk;
    USHORT vk;
    USHORT ch;
    USHORT flagsSet;
    USHORT flagsClear;
  } cases[] = {
      {"letter", 0, 0, 'a', KC_CHAR | KC_SCANCODE, KC_VIRTUALKEY | KC_CTRL | KC_KEYUP},
      {"ctrl letter", VK_CTRL, 0, 'a', KC_CTRL, KC_CHAR},
      {"alt letter", VK_ALT, 0, 'a', KC_CHAR | KC_ALT, KC_CTRL},
      {"shift tab", VK_SHIFT, VK_TAB, '\t', KC_VIRTUALKEY | KC_SHIFT | KC_CHAR, 0},
      {"function key", 0, VK_F13, 0, KC_VIRTUALKEY, KC_CHAR},
  };
  for (const Case& c : cases) {
    if (c.modifierVk) PmTestKeyDown(c.modifierVk, 0);
    Run();
    gLog.clear();
    PmTestKeyDown(c.vk, c.ch);
    PmTestKeyUp(c.vk, c.ch);
    Run();
    auto chars = Of(WM_CHAR, h);
    auto translated = Of(WM_TRANSLATEACCEL, h);
    if (c.modifierVk) PmTestKeyUp(c.modifierVk, 0);
    Run();
    ASSERT_EQ(chars.size(), 2u) << c.what;
    USHORT fs = SHORT1FROMMP(chars[0].mp1);
    EXPECT_EQ(fs & c.flagsSet, c.flagsSet) << c.what;
    EXPECT_EQ(fs & c.flagsClear, 0) << c.what;
    EXPECT_EQ(CHAR3FROMMP(chars[0].mp1), 1) << c.what;  // repeat count
    EXPECT_EQ(CHAR1FROMMP(chars[0].mp2), c.ch & 0xFF) << c.what;
    EXPECT_EQ(SHORT2FROMMP(chars[0].mp2), c.vk) << c.what;
    EXPECT_TRUE(SHORT1FROMMP(chars[1].mp1) & KC_KEYUP) << c.what;
    // Each key went to the focus window for accelerator translation first.
    EXPECT_EQ(translated.size(), 2u) << c.what;
  }
  // A modifier pressed and released alone is a lone key; not after another key went down.
  // (The window keeps its keys: a lone Alt would otherwise open the frame's menu bar.)
  gHandler = [](HWND, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
    if (msg != WM_TRANSLATEACCEL) return false;
    *r = nullptr;
    return true;
  };
  gLog.clear();
  PmTestKeyPress(VK_ALT, 0);
  PmTestKeyDown(VK_ALT, 0);
  PmTestKeyPress(0, 'x');
  PmTestKeyUp(VK_ALT, 0);
  Run();
  {
    auto c = Of(WM_CHAR, h);
    ASSERT_EQ(c.size(), 6u);
    EXPECT_TRUE(SHORT1FROMMP(c[1].mp1) & KC_LONEKEY);
    EXPECT_FALSE(SHORT1FROMMP(c[5].mp1) & KC_LONEKEY);
  }
  gHandler = nullptr;
  // A key held down repeats with KC_PREVDOWN.
  gLog.clear();
  PmTestKeyDown(VK_DOWN, 0);
  PmTestKeyDown(VK_DOWN, 0);
  PmTestKeyUp(VK_DOWN, 0);
  Run();
  auto chars = Of(WM_CHAR, h);
  ASSERT_EQ(chars.size(), 3u);
  EXPECT_FALSE(SHORT1FROMMP(chars[0].mp1) & KC_PREVDOWN);
  EXPECT_TRUE(SHORT1FROMMP(chars[1].mp1) & KC_PREVDOWN);
  // F1 becomes WM_HELP at the focus window; a window answering WM_TRANSLATEACCEL with 0
  // keeps the plain key.
  gLog.clear();
  gHelp.clear();
  WinSetHook(gHab, HMQ_CURRENT, HK_HELP, reinterpret_cast<PFN>(HelpHook), 0);
  PmTestKeyPress(VK_F1, 0);
  Run();
  WinReleaseHook(gHab, HMQ_CURRENT, HK_HELP, reinterpret_cast<PFN>(HelpHook), 0);
  EXPECT_EQ(Of(WM_HELP, h).size(), 1u);
  // Unhandled, the help request reaches the help hook with the window's id.
  EXPECT_EQ(gHelp, (std::vector<std::pair<SHORT, SHORT>>{{HLPM_WINDOW, 1}}));
  gHandler = [](HWND, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
    if (msg != WM_TRANSLATEACCEL) return false;
    *r = nullptr;
    return true;
  };
  gLog.clear();
  PmTestKeyPress(VK_F1, 0);
  Run();
  EXPECT_TRUE(Of(WM_HELP, h).empty());
  EXPECT_EQ(Of(WM_CHAR, h).size(), 2u);
}

TEST_F(InputTest, KeyStateIsThatOfTheMessageAndTypingReachesTheFocus) {
  HWND h = Top(0, 0, 10, 10);
  WinSetFocus(HWND_DESKTOP, h);
  Run();
  std::vector<LONG> shiftAtChar;
  gHandler = [&](HWND, ULONG msg, MPARAM mp1, MPARAM, MRESULT*) {
    if (msg == WM_CHAR && !(SHORT1FROMMP(mp1) & KC_KEYUP)) shiftAtChar.push_back(WinGetKeyState(HWND_DESKTOP, VK_SHIFT));
    return false;
  };
  // Both keys are pressed and Shift released before either message is processed.
  PmTestType("Ab");
  EXPECT_FALSE(WinGetPhysKeyState(HWND_DESKTOP, VK_SHIFT) & 0x8000);
  Run();
  std::string typed;
  for (const Msg& m : Of(WM_CHAR, h))
    if ((SHORT1FROMMP(m.mp1) & (KC_CHAR | KC_KEYUP)) == KC_CHAR) typed += static_cast<char>(CHAR1FROMMP(m.mp2));
  EXPECT_EQ(typed, "Ab");
  ASSERT_GE(shiftAtChar.size(), 3u);  // Shift down, 'A', 'b'
  EXPECT_TRUE(shiftAtChar[1] & 0x8000);
  EXPECT_FALSE(shiftAtChar[2] & 0x8000);
}

TEST_F(InputTest, SettingThePointerPositionMovesTheMouseEvenInPlace) {
  HWND h = Top(0, 0, 100, 100);
  Run();
  WinSetPointerPos(HWND_DESKTOP, 50, 50);
  Run();
  gLog.clear();
  WinSetPointerPos(HWND_DESKTOP, 50, 50);
  Run();
  EXPECT_EQ(Of(WM_MOUSEMOVE, h).size(), 1u);
  POINTL p;
  WinQueryPointerPos(HWND_DESKTOP, &p);
  EXPECT_EQ(p.x, 50);
  QMSG q{};
  WinQueryMsgPos(gHab, &p);
  EXPECT_EQ(p.y, 50);
  (void)q;
  // The default mouse-move processing shows the arrow.
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
  // Disabled windows get no input.
  WinEnableWindow(h, FALSE);
  gLog.clear();
  PmTestClick(50, 50, 1);
  Run();
  EXPECT_TRUE(Of(WM_BUTTON1DOWN, h).empty());
}

}  // namespace
}  // namespace wmtest
