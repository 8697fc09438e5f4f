// Controls from compiled records: one of each in a window, their fields applied, and broken
// records refused with the resource error, leaving a hidden control without their items.
#include "controls_fixture.h"

namespace ctltest {
namespace {

using wintest::ResWindow;

// The window's record brings 17 children, reached by creation index: 0 to 15 visible and 16
// hidden. Child<T> is told the class by the caller, so a change to the order of the records needs
// the indexes and types here changed too.
TEST_F(ControlTest, EachControlFromACompiledRecord) {
  ResWindow aDlg(mpParent, 100);
  Run();
  EXPECT_TRUE(maApp.maErrors.empty());
  ASSERT_EQ(aDlg.ChildCount(), 17u);
  // Stops one short of the count, at 15; the last child is the one expected hidden. Adding on the
  // left keeps the unsigned comparison right even for a count of 0, where a subtraction would
  // wrap.
  for (ULONG i = 0; i + 1 < aDlg.ChildCount(); ++i)
    EXPECT_TRUE(aDlg.Child<Window>(i).IsVisible()) << i;
  EXPECT_FALSE(aDlg.Child<Edit>(16).IsVisible());
  PushButton& rPush = aDlg.Child<PushButton>(1);
  EXPECT_EQ(rPush.GetText(), String("~Push"));
  EXPECT_EQ(rPush.GetPosPixel(), Point(10, 10));
  EXPECT_TRUE(WinQueryWindowULong(rPush.GethWnd(), QWL_STYLE) & BS_DEFAULT);
  EXPECT_EQ(aDlg.Child<OKButton>(2).GetText(), maApp.GetAppInternational().GetOKButtonText());
  EXPECT_EQ(aDlg.Child<CancelButton>(3).GetText(), String("Stop"));
  EXPECT_FALSE(aDlg.Child<RadioButton>(5).IsChecked());
  EXPECT_TRUE(aDlg.Child<RadioButton>(6).IsChecked());
  EXPECT_TRUE(aDlg.Child<CheckBox>(7).IsChecked());
  EXPECT_EQ(aDlg.Child<TriStateBox>(8).GetState(), STATE_DONTKNOW);
  EXPECT_EQ(aDlg.Child<Edit>(9).GetMaxTextLen(), 12);
  EXPECT_EQ(aDlg.Child<Edit>(9).GetText(), String("entry"));
  EXPECT_EQ(aDlg.Child<MultiLineEdit>(10).GetMaxTextLen(), 300);
  EXPECT_EQ(aDlg.Child<FixedText>(11).GetText(), String("~Label"));
  EXPECT_EQ(aDlg.Child<GroupBox>(12).GetText(), String("Group"));
  EXPECT_EQ(aDlg.Child<FixedBitmap>(13).GetBitmap().GetSizePixel(), Size(4, 2));
  EXPECT_EQ(aDlg.Child<FixedIcon>(14).GetIcon().GetSizePixel(), Size(32, 32));
  ScrollBar& rBar = aDlg.Child<ScrollBar>(15);
  EXPECT_EQ(rBar.GetRange(), Range(10, 60));
  EXPECT_EQ(rBar.GetLineSize(), 3);
  EXPECT_EQ(rBar.GetPageSize(), 7);
  EXPECT_EQ(rBar.GetVisibleSize(), 10);
  EXPECT_EQ(rBar.GetThumbPos(), 45);  // after the visible size: 50 is the last position
  // Live drag from the style: a track command scrolls.
  rBar.ChangeScrollHdl(LINK(&maRec, Recorder, Scroll));
  // Sent to the owner with the bar's window id, as PM reports a scroll. The thumb stands at 45 and
  // the track position is 47, hence the delta of 2 below.
  WinSendMsg(WinQueryWindow(rBar.GethWnd(), QW_OWNER), WM_VSCROLL,
             MPFROMSHORT(WinQueryWindowUShort(rBar.GethWnd(), QWS_ID)),
             MPFROM2SHORT(47, SB_SLIDERTRACK));
  ASSERT_EQ(maRec.maCalls.size(), 1u);
  EXPECT_EQ(maRec.maCalls[0].mnDelta, 2);
  // Back at depth 0: the records opened for the window and its children have been closed again.
  EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0);
}

TEST_F(ControlTest, BrokenRecordsRaiseTheErrorAndLeaveAHiddenControl) {
  // The rvalue reference binds to a temporary control, which lives until the end of the full
  // expression. CheckRefused therefore sees a living control, and it is destroyed before the next
  // broken record is tried.
  auto check = [&](Control&& r, const char* pWhat) { CheckRefused(r, pWhat, TRUE); };
  check(RadioButton(mpParent, ResId(USHORT(200))), "radio without its word");
  check(TriStateBox(mpParent, ResId(USHORT(201))), "three-state box with one word");
  check(Edit(mpParent, ResId(USHORT(202))), "edit without its length");
  check(ScrollBar(mpParent, ResId(USHORT(203))), "scroll bar with five values");
  check(FixedBitmap(mpParent, ResId(USHORT(204))), "bitmap record larger than the rest");
  check(FixedIcon(mpParent, ResId(USHORT(205))), "icon control holding a bitmap record");
  check(FixedBitmap(mpParent, ResId(USHORT(206))), "no bitmap record");
  check(PushButton(mpParent, ResId(USHORT(999))), "no such record");
  // The good one for comparison.
  RadioButton aGood(mpParent, ResId(USHORT(210)));
  Run();
  // The refusals above must leave no entry in the error list, or this would fail for the good
  // record.
  EXPECT_TRUE(maApp.maErrors.empty());
  EXPECT_TRUE(aGood.IsChecked());
  EXPECT_TRUE(aGood.IsVisible());
}

}  // namespace
}  // namespace ctltest
