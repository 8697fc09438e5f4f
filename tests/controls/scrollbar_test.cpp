// Scroll bars: the clamps of range, thumb and sizes, and PM's commands turned into Scroll and
// EndScroll with their types and deltas, by the program and by the mouse.
#include "controls_fixture.h"

namespace ctltest {
namespace {

using Names = std::vector<std::string>;

// The id goes in the first parameter; the second carries the position in its low half and the
// command in its high half. WinSendMsg returns after the owner has handled the message, so callers
// can check the results at once.
void Command(ScrollBar& r, USHORT nCmd, short nPos = 0) {
  // As PM tells the owner.
  WinSendMsg(WinQueryWindow(r.GethWnd(), QW_OWNER), WM_VSCROLL,
             MPFROMSHORT(WinQueryWindowUShort(r.GethWnd(), QWS_ID)), MPFROM2SHORT(nPos, nCmd));
}

TEST_F(ControlTest, ScrollBarClampsItsValues) {
  ScrollBar aBar(mpParent);
  EXPECT_EQ(aBar.GetRange(), Range(0, 100));
  EXPECT_EQ(aBar.GetThumbPos(), 0);
  aBar.ChangeRange(Range(5, -3));
  // A maximum below the minimum is raised to it: 5 to -3 becomes 5 to 5.
  EXPECT_EQ(aBar.GetRange(), Range(5, 5));
  // The range 5 to 5 has one position, so the size ends as 5 - 5 + 1 = 1.
  aBar.ChangeVisibleSize(0x8000);
  // Beyond the range it covers the range.
  EXPECT_EQ(aBar.GetVisibleSize(), 1);
  // A value with bit 15 set counts as 0x7FFF.
  aBar.ChangeRange(Range(0, 32767));
  // Going through 0 before each of the two values makes sure the second reading isn't just left
  // over from the first.
  aBar.ChangeVisibleSize(0);
  aBar.ChangeVisibleSize(0x8000);
  USHORT nFromHigh = aBar.GetVisibleSize();
  aBar.ChangeVisibleSize(0);
  aBar.ChangeVisibleSize(0x7FFF);
  EXPECT_EQ(aBar.GetVisibleSize(), nFromHigh);
  aBar.ChangeVisibleSize(0);
  // The visible size is 0 again here, so the thumb can reach the maximum itself, 32767; a larger
  // size would lower its last position.
  aBar.ChangeRange(Range(-32767, 32767));
  EXPECT_EQ(aBar.GetRange(), Range(0, 32767));
  aBar.ChangeThumbPos(32767);
  EXPECT_EQ(aBar.GetThumbPos(), 32767);
  aBar.ChangeThumbPos(-32767);
  EXPECT_EQ(aBar.GetThumbPos(), 0);
  aBar.ChangeRange(Range(0, 100));
  aBar.ChangeVisibleSize(10);
  aBar.ChangeThumbPos(95);
  // The last thumb position is the maximum less the visible size: 100 - 10 = 90, so 95 is cut to
  // 90.
  EXPECT_EQ(aBar.GetThumbPos(), 90);
  aBar.ChangeVisibleSize(500);
  // 0 to 100 counts both ends, which makes 101 positions, the most the visible size can be.
  EXPECT_EQ(aBar.GetVisibleSize(), 101);
  // The setters return the former value, here the default of 1.
  EXPECT_EQ(aBar.ChangeLineSize(5), 1);
  EXPECT_EQ(aBar.ChangePageSize(20), 1);
  EXPECT_EQ(aBar.GetLineSize(), 5);
  EXPECT_EQ(aBar.GetPageSize(), 20);
}

TEST_F(ControlTest, ScrollCommandsReportTypeAndDelta) {
  ScrollBar aBar(mpParent);
  aBar.ChangeScrollHdl(LINK(&maRec, Recorder, Scroll));
  aBar.ChangeEndScrollHdl(LINK(&maRec, Recorder, EndScroll));
  aBar.ChangeVisibleSize(10);
  aBar.ChangeLineSize(5);
  aBar.ChangePageSize(30);
  // Two short of the last position, 100 - 10 = 90, so that a line step of 5 can move by 2 only.
  aBar.ChangeThumbPos(88);
  Command(aBar, SB_LINEDOWN);
  Command(aBar, SB_ENDSCROLL);
  ASSERT_EQ(maRec.Names(), (Names{"scroll", "endscroll"}));
  EXPECT_EQ(maRec.maCalls[0].meType, SCROLL_LINEDOWN);
  EXPECT_EQ(maRec.maCalls[0].mnDelta, 2);
  EXPECT_EQ(maRec.maCalls[0].mnPos, 90);
  EXPECT_EQ(maRec.maCalls[1].mnDelta, 2);
  // Type and delta hold for the time of the handlers; after the end they read as none and 0. This
  // is why the recorder has to take them during the call.
  EXPECT_EQ(aBar.GetType(), SCROLL_NONE);
  EXPECT_EQ(aBar.GetDelta(), 0);
  maRec.maCalls.clear();
  // From 90 the pages go to 60, 30 and 0. The fourth page and the line up find the thumb at the
  // start, yet are still reported with delta 0, and the end carries the total, -90.
  Command(aBar, SB_PAGEUP);
  Command(aBar, SB_PAGEUP);
  Command(aBar, SB_PAGEUP);
  Command(aBar, SB_PAGEUP);
  Command(aBar, SB_LINEUP);
  Command(aBar, SB_ENDSCROLL);
  std::vector<short> aDeltas;
  for (auto& c : maRec.maCalls) aDeltas.push_back(c.mnDelta);
  EXPECT_EQ(aDeltas, (std::vector<short>{-30, -30, -30, 0, 0, -90}));
  EXPECT_EQ(maRec.maCalls[0].meType, SCROLL_PAGEUP);
  EXPECT_EQ(maRec.maCalls[4].meType, SCROLL_LINEUP);
}

TEST_F(ControlTest, HeldArrowScrollsPerRepeatThenEndsWithTheTotal) {
  ScrollBar aBar(mpParent);
  aBar.ChangeScrollHdl(LINK(&maRec, Recorder, Scroll));
  aBar.ChangeEndScrollHdl(LINK(&maRec, Recorder, EndScroll));
  aBar.ChangeLineSize(5);
  Put(aBar, 10, 10, 20, 200);
  // The down arrow at the bottom end.
  POINTL aPt = ScreenPoint(aBar, 10, 195);
  // The point is 195 rows down a bar 200 high, inside the arrow at its lower end.
  PmTestMouseMove(aPt.x, aPt.y);
  PmTestMouseDown(1);
  Run();
  // Repeats while held: count until three commands came.
  for (int i = 0; i < 50 && maRec.maCalls.size() < 3; ++i) {
    // At most 50 steps of 10 ms, so a bar that doesn't repeat fails the test instead of hanging
    // it. The loop stops at three commands because the expected total, 3 * 5 = 15, depends on that
    // number.
    PmTestAdvanceClock(10);
    Run();
  }
  PmTestMouseUp(1);
  Run();
  ASSERT_EQ(maRec.Names(), (Names{"scroll", "scroll", "scroll", "endscroll"}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(maRec.maCalls[i].mnDelta, 5);
    EXPECT_EQ(maRec.maCalls[i].meType, SCROLL_LINEDOWN);
  }
  EXPECT_EQ(maRec.maCalls[3].mnDelta, 15);
  EXPECT_EQ(aBar.GetThumbPos(), 15);
}

TEST_F(ControlTest, ThumbDragWithAndWithoutLiveDrag) {
  for (WindowStyle nStyle : {(WindowStyle)0, WINSTYLE_DRAG}) {
    // The recorder outlives the bar of one pass, so the calls of the first style must go before
    // the second.
    maRec.maCalls.clear();
    ScrollBar aBar(mpParent, nStyle);
    aBar.ChangeScrollHdl(LINK(&maRec, Recorder, Scroll));
    aBar.ChangeEndScrollHdl(LINK(&maRec, Recorder, EndScroll));
    // With live drag each track position scrolls by its distance from the one before: 3, then 7 -
    // 3 = 4, then 12 - 7 = 5. Without it the tracking is silent and the final position brings one
    // scroll of 12.
    Command(aBar, SB_SLIDERTRACK, 3);
    Command(aBar, SB_SLIDERTRACK, 7);
    Command(aBar, SB_SLIDERTRACK, 12);
    Command(aBar, SB_SLIDERPOSITION, 12);
    // The final position has already ended the drag with its total of 12, so this command brings a
    // second end with delta 0 in both styles.
    Command(aBar, SB_ENDSCROLL, 12);
    std::vector<std::pair<std::string, short>> aGot;
    for (auto& c : maRec.maCalls) aGot.push_back({c.mName, c.mnDelta});
    if (nStyle) {
      EXPECT_EQ(aGot, (std::vector<std::pair<std::string, short>>{
                          {"scroll", 3}, {"scroll", 4}, {"scroll", 5}, {"endscroll", 12},
                          {"endscroll", 0}}));
      EXPECT_EQ(maRec.maCalls[1].meType, SCROLL_DRAG);
      EXPECT_EQ(maRec.maCalls[1].mnPos, 7);  // the drag position while dragging
    } else {
      EXPECT_EQ(aGot, (std::vector<std::pair<std::string, short>>{
                          {"scroll", 12}, {"endscroll", 12}, {"endscroll", 0}}));
    }
  }
}

}  // namespace
}  // namespace ctltest
