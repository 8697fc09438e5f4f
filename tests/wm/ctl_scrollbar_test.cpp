// Scroll bars: commands while an arrow is held on the virtual clock, thumb dragging, keys,
// out-of-range settings and the look.
#include "controls_fixture.h"
#include "reference_image.h"

namespace wmtest {
namespace {

// Drives scroll bar controls with simulated mouse, keyboard and clock input and checks the scroll
// messages that the client window gets back. Bar makes a control with a known range and thumb and
// then empties the message log, so Commands decodes what the test's own input caused. The tests
// run the queue after their input and before they read the log, since the messages arrive through
// it. Pos asks the control itself, which separates what a bar reports from what it does to its own
// thumb.
class ScrollBarTest : public ControlTest {
 protected:
  HWND Bar(ULONG style, LONG x, LONG y, LONG cx, LONG cy) {
    HWND h = Ctl(WC_SCROLLBAR, "", style, x, y, cx, cy, 90);
    WinSendMsg(h, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 100));
    WinSendMsg(h, SBM_SETTHUMBSIZE, MPFROM2SHORT(10, 110), MPVOID);
    Run();
    gLog.clear();
    return h;
  }
  // (command, position) of each scroll message the client received.
  std::vector<std::pair<USHORT, SHORT>> Commands(ULONG msg = WM_VSCROLL) const {
    std::vector<std::pair<USHORT, SHORT>> out;
    // The second half of mp2 holds the command and the first half the position. A horizontal bar
    // reports with WM_HSCROLL, so its tests have to pass that message.
    for (const Msg& m : Of(msg, mClient))
      out.push_back({SHORT2FROMMP(m.mp2), static_cast<SHORT>(SHORT1FROMMP(m.mp2))});
    return out;
  }
  SHORT Pos(HWND h) { return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(h, SBM_QUERYPOS, MPVOID, MPVOID))); }
};

TEST_F(ScrollBarTest, HeldArrowRepeatsOnTheClockAndLeavesTheThumb) {
  HWND sb = Bar(SBS_VERT, 20, 20, 16, 200);
  MoveTo(sb, 8, 5);  // the down arrow
  PmTestMouseDown(1);
  Run();
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].first, SB_LINEDOWN);
  // The queue runs after every 10 ms step, so the bar can handle one timer tick before the clock
  // moves on.
  for (int t = 0; t < 100; ++t) {
    PmTestAdvanceClock(10);
    Run();
  }
  PmTestMouseUp(1);
  Run();
  auto got = Commands();
  LONG first = WinQuerySysValue(HWND_DESKTOP, SV_FIRSTSCROLLRATE);
  LONG rate = WinQuerySysValue(HWND_DESKTOP, SV_SCROLLRATE);
  // One repeat comes at the first delay and one more for each full rate interval after it. With a
  // delay of 300 and a rate of 50, for instance, that is 1 + 700 / 50 = 15. The total adds the
  // command of the press itself and the closing SB_ENDSCROLL.
  size_t repeats = static_cast<size_t>(1 + (1000 - first) / rate);
  ASSERT_EQ(got.size(), 1 + repeats + 1);
  for (size_t i = 0; i + 1 < got.size(); ++i) EXPECT_EQ(got[i].first, SB_LINEDOWN);
  EXPECT_EQ(got.back().first, SB_ENDSCROLL);
  EXPECT_EQ(Pos(sb), 0);  // the owner moves the thumb, the bar does not
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksEachNewPositionThenPositionsAndEnds) {
  HWND sb = Bar(SBS_HORZ, 20, 20, 216, 16);
  // Trough 184 pels from x 16, thumb 16 pels (10 of 110): 168 pels for 100 positions.
  MoveTo(sb, 24, 8);
  PmTestMouseDown(1);
  Run();
  // The grab at x 24 makes these drags of 16, 36, 36 and 84 pels, at 168 pels for 100 positions.
  // The second 60 changes nothing and must not be reported, so four moves give three track
  // messages.
  for (LONG x : {40, 60, 60, 108}) MoveTo(sb, x, 8);
  PmTestMouseUp(1);
  Run();
  auto got = Commands(WM_HSCROLL);
  ASSERT_EQ(got.size(), 5u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(got[static_cast<size_t>(i)].first, SB_SLIDERTRACK);
  EXPECT_LT(got[0].second, got[1].second);
  EXPECT_LT(got[1].second, got[2].second);
  EXPECT_EQ(got[3], std::make_pair(USHORT(SB_SLIDERPOSITION), got[2].second));
  EXPECT_EQ(got[4].first, SB_ENDSCROLL);
  EXPECT_EQ(Pos(sb), got[2].second);  // dragging moves the thumb
}

TEST_F(ScrollBarTest, TroughAndKeys) {
  HWND sb = Bar(SBS_VERT, 20, 20, 16, 200);
  MoveTo(sb, 8, 60);  // below the thumb, which sits at the top
  PmTestMouseDown(1);
  PmTestMouseUp(1);
  Run();
  EXPECT_EQ(Commands(), (std::vector<std::pair<USHORT, SHORT>>{{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));
  gLog.clear();
  WinSetFocus(HWND_DESKTOP, sb);
  // Every one of these keys gives its command and an SB_ENDSCROLL. Tab is no scroll key and must
  // come through to the client as WM_CHAR.
  for (USHORT vk : {VK_DOWN, VK_UP, VK_PAGEDOWN, VK_PAGEUP}) PmTestKeyPress(vk, 0);
  PmTestKeyPress(VK_TAB, 0);
  Run();
  std::vector<USHORT> cmds;
  for (auto& c : Commands()) cmds.push_back(c.first);
  EXPECT_EQ(cmds, (std::vector<USHORT>{SB_LINEDOWN, SB_ENDSCROLL, SB_LINEUP, SB_ENDSCROLL,
                                       SB_PAGEDOWN, SB_ENDSCROLL, SB_PAGEUP, SB_ENDSCROLL}));
  bool tabToOwner = false;
  for (const Msg& m : Of(WM_CHAR, mClient)) tabToOwner |= SHORT2FROMMP(m.mp2) == VK_TAB;
  EXPECT_TRUE(tabToOwner);
}

TEST_F(ScrollBarTest, OutOfRangeSettingsAreClamped) {
  HWND sb = Bar(SBS_VERT, 20, 20, 16, 200);
  struct {
    SHORT pos, first, last;
    SHORT wantPos, wantFirst, wantLast;
  } cases[] = {
      {50, 0, 100, 50, 0, 100},
      {-5, 0, 100, 0, 0, 100},
      {500, 0, 100, 100, 0, 100},
      {7, 20, 10, 20, 20, 20},  // first > last: an empty range at first
  };
  // The order of the cases matters: the last one leaves the bar with the empty range 20 to 20,
  // which the click below relies on.
  for (const auto& c : cases) {
    WinSendMsg(sb, SBM_SETSCROLLBAR, MPFROMSHORT(c.pos), MPFROM2SHORT(c.first, c.last));
    MRESULT r = WinSendMsg(sb, SBM_QUERYRANGE, MPVOID, MPVOID);
    EXPECT_EQ(Pos(sb), c.wantPos) << c.pos;
    EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(r)), c.wantFirst);
    EXPECT_EQ(static_cast<SHORT>(SHORT2FROMMR(r)), c.wantLast);
  }
  // An empty range takes no input.
  gLog.clear();
  MoveTo(sb, 8, 5);
  PmTestMouseDown(1);
  PmTestMouseUp(1);
  Run();
  EXPECT_TRUE(Commands().empty());
  WinSendMsg(sb, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 10));
  // SBM_SETPOS clamps on its own too: 11 in a range of 0 to 10 becomes 10.
  WinSendMsg(sb, SBM_SETPOS, MPFROMSHORT(11), MPVOID);
  EXPECT_EQ(Pos(sb), 10);
}

TEST_F(ScrollBarTest, Looks) {
  HWND v = Bar(SBS_VERT, 20, 20, WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL), 120);
  WinSendMsg(v, SBM_SETPOS, MPFROMSHORT(40), MPVOID);
  HWND h = Bar(SBS_HORZ, 60, 20, 160, WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL));
  WinSendMsg(h, SBM_SETTHUMBSIZE, MPFROM2SHORT(50, 110), MPVOID);
  HWND e = Bar(SBS_HORZ, 60, 60, 160, WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL));
  WinSendMsg(e, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 0));
  for (auto [hwnd, name] : {std::pair{v, "scrollbar_vert"}, {h, "scrollbar_horz"}, {e, "scrollbar_empty"}}) {
    LONG cx, cy;
    std::vector<ULONG> pels = Shot(hwnd, &cx, &cy);
    // The capture comes as ULONGs, so the pels are copied one by one into the 32-bit type that the
    // comparison takes.
    qxtest::CheckReferenceImage(std::vector<uint32_t>(pels.begin(), pels.end()), cx, cy,
                                std::string("wm/reference/") + name + ".png", name);
  }
}

}  // namespace
}  // namespace wmtest
