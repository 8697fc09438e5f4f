// The more button: the state's mark in its text, the parent's height and the windows it
// shows and hides, the parent kept on the screen, and state changes by the program.
#include "bars_fixture.h"

namespace ctltest {
namespace {

String WindowText(const MoreButton& r) { return static_cast<const Window&>(r).GetText(); }

TEST_F(ControlTest, MoreButtonMarksItsStateInTheText) {
  MoreButton aMore(mpParent);
  aMore.SetText("Options");
  EXPECT_EQ(WindowText(aMore), String("Options >>"));
  EXPECT_EQ(aMore.GetText(), String("Options"));
  Put(aMore, 10, 250, 120, 28);
  Click(aMore);
  EXPECT_TRUE(aMore.GetState());
  EXPECT_EQ(WindowText(aMore), String("Options <<"));
  EXPECT_EQ(aMore.GetText(), String("Options"));
  // Only the current state's mark is taken off.
  aMore.SetText("Less >>");
  EXPECT_EQ(aMore.GetText(), String("Less >>"));
}

TEST_F(ControlTest, MoreButtonClicksToggleTheParentsHeightAndWindows) {
  wintest::TestWindow aPanel(mpParent, 0);
  Put(aPanel, 0, 0, 300, 120);
  MoreButton aMore(&aPanel);
  aMore.SetText("More");
  aMore.ChangeDelta(50);
  EXPECT_EQ(aMore.GetMapUnit(), MAP_PIXEL);
  Edit aExtra(&aPanel, WINSTYLE_BORDER);
  Put(aExtra, 10, 130, 100, 24);
  aMore.AddWindow(&aExtra);
  EXPECT_FALSE(aExtra.IsVisible()) << "added while collapsed";
  Handler aHdl([&](void*) {});
  aMore.ChangeClickHdl(aHdl.Get());
  Put(aMore, 10, 80, 100, 28);
  Click(aMore);
  EXPECT_EQ(aPanel.GetSizePixel(), Size(300, 170));
  EXPECT_TRUE(aExtra.IsVisible());
  EXPECT_EQ(aPanel.GetPosPixel(), Point(0, 0)) << "room below: only sized";
  Click(aMore);
  EXPECT_EQ(aPanel.GetSizePixel(), Size(300, 120));
  EXPECT_FALSE(aExtra.IsVisible());
  EXPECT_EQ(aHdl.mnCalls, 2);
  // Removed, a window is left as it is.
  aMore.RemoveWindow(&aExtra);
  Click(aMore);
  EXPECT_FALSE(aExtra.IsVisible());
  // Added while expanded: shown.
  aMore.AddWindow(&aExtra);
  EXPECT_TRUE(aExtra.IsVisible());
  // The delta in another unit is converted to pixels.
  aMore.ChangeState(FALSE);
  aMore.ChangeMapUnit(MAP_APPFONT);
  aMore.ChangeDelta(8);
  short nD = aMore.LogicToPixel(Size(0, 8), MapMode(MAP_APPFONT)).Height();
  ASSERT_GT(nD, 0);
  aMore.ChangeState(TRUE);
  EXPECT_EQ(aPanel.GetSizePixel().Height(), 120 + nD);
}

TEST_F(ControlTest, MoreButtonChangeStateRunsClickOnlyForAnotherState) {
  MoreButton aMore(mpParent);
  Handler aHdl([&](void*) {});
  aMore.ChangeClickHdl(aHdl.Get());
  aMore.SetText("Details");
  EXPECT_FALSE(aMore.ChangeState(FALSE));
  EXPECT_EQ(aHdl.mnCalls, 0);
  EXPECT_FALSE(aMore.ChangeState(TRUE));
  EXPECT_EQ(aHdl.mnCalls, 1);
  EXPECT_EQ(WindowText(aMore), String("Details <<"));
  EXPECT_TRUE(aMore.ChangeState(TRUE));
  EXPECT_EQ(aHdl.mnCalls, 1);
}

TEST_F(ControlTest, ExpandingNearTheScreensBottomMovesTheDialogUp) {
  ModelessDialog aDlg(nullptr, WINSTYLE_MOVEABLE);
  MoreButton aMore(&aDlg);
  aMore.SetText("Options");
  aMore.ChangeDelta(80);
  aMore.SetPosSizePixel(Point(10, 10), Size(120, 28));
  aMore.Show();
  short nScreen = System::GetScreenSizePixel().Height();
  aDlg.SetPosSizePixel(Point(100, (short)(nScreen - 150)), Size(260, 120));
  aDlg.Show();
  Run();
  Size aBefore = aDlg.GetSizePixel();
  aMore.ChangeState(TRUE);
  EXPECT_EQ(aDlg.GetSizePixel(), Size(aBefore.Width(), (short)(aBefore.Height() + 80)));
  EXPECT_EQ(aDlg.GetPosPixel().Y() + aDlg.GetSizePixel().Height(), nScreen);
  EXPECT_EQ(aDlg.GetPosPixel().X(), 100);
  aMore.ChangeState(FALSE);
  EXPECT_EQ(aDlg.GetSizePixel(), aBefore);
}

TEST_F(ControlTest, MoreButtonClickHandlerMayDestroyTheButton) {
  wintest::TestWindow aPanel(mpParent, 0);
  Put(aPanel, 0, 0, 300, 120);
  MoreButton* pMore = new MoreButton(&aPanel);
  pMore->ChangeDelta(40);
  Handler aGone([](void* p) { delete static_cast<MoreButton*>(p); });
  pMore->ChangeClickHdl(aGone.Get());
  Put(*pMore, 10, 10, 100, 28);
  Click(*pMore);
  EXPECT_EQ(aGone.mnCalls, 1);
  EXPECT_EQ(aPanel.GetSizePixel(), Size(300, 120)) << "nothing more after the handler";
}

}  // namespace
}  // namespace ctltest
