// The status bar, splitter, split bar and more button from compiled records, as children of
// a window record and alone; broken records raise the resource error and build nothing.
#include "bars_fixture.h"

namespace ctltest {
namespace {

using wintest::ResWindow;

TEST_F(ControlTest, BarsFromCompiledRecords) {
  ScrollBar* pBar1 = nullptr;
  ScrollBar* pBar2 = nullptr;
  {
    ResWindow aWin(mpParent, 300);
    Run();
    EXPECT_TRUE(maApp.maErrors.empty());
    ASSERT_EQ(aWin.ChildCount(), 5u);
    auto* pStatus = dynamic_cast<StatusBar*>(aWin.Child(0));
    ASSERT_NE(pStatus, nullptr);
    EXPECT_EQ(pStatus->GetAlign(), STATUSBAR_ALIGN_LEFT);
    EXPECT_EQ(pStatus->GetText(), String("Ready"));
    EXPECT_TRUE(pStatus->IsVisible());
    EXPECT_EQ(pStatus->GetPosPixel(), Point(0, 270));
    // Its size is the bar's own: a line of text with the border's pixel.
    EXPECT_EQ(pStatus->GetSizePixel().Height(), pStatus->GetTextSize(String()).Height() + 7);
    auto* pSplit = dynamic_cast<Splitter*>(aWin.Child(1));
    ASSERT_NE(pSplit, nullptr);
    EXPECT_EQ(pSplit->GetSizePixel().Width(), 13);
    EXPECT_TRUE(pSplit->IsVisible());
    auto* pSplitBar = dynamic_cast<SplitBar*>(aWin.Child(2));
    ASSERT_NE(pSplitBar, nullptr);
    EXPECT_TRUE(pSplitBar->IsVisible());
    EXPECT_EQ(pSplitBar->GetSplitWidthPixel(), 6);
    pBar1 = pSplitBar->GetScrollBar1();
    pBar2 = pSplitBar->GetScrollBar2();
    ASSERT_NE(pBar1, nullptr);
    ASSERT_NE(pBar2, nullptr);
    EXPECT_EQ(pBar1->GetParent(), pSplitBar);
    EXPECT_EQ(pBar1->GetRange(), Range(0, 50));
    EXPECT_EQ(pBar2->GetThumbPos(), 7);
    EXPECT_EQ(pBar2->GetPosPixel(), Point(6, 0)) << "closed: after the split width";
    auto* pMore = dynamic_cast<MoreButton*>(aWin.Child(3));
    ASSERT_NE(pMore, nullptr);
    EXPECT_FALSE(pMore->GetState());
    EXPECT_EQ(pMore->GetMapUnit(), MAP_APPFONT);
    EXPECT_EQ(pMore->GetDelta(), 40);
    EXPECT_EQ(static_cast<Window*>(pMore)->GetText(), String("Options >>"));
    EXPECT_FALSE(aWin.Child(4)->IsVisible()) << "WINSTYLE_HIDE";
    EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0);
  }
  // The record's scroll bars are the application's: the bar left them.
  delete pBar1;
  delete pBar2;

  MoreButton aLess(mpParent, ResId(USHORT(301)));
  EXPECT_TRUE(aLess.GetState());
  EXPECT_EQ(aLess.GetText(), String("Less"));
  EXPECT_EQ(static_cast<Window&>(aLess).GetText(), String("Less <<"));
}

TEST_F(ControlTest, BrokenBarRecordsRaiseTheErrorAndBuildNothing) {
  auto check = [&](Window&& r, const char* pWhat) { CheckRefused(r, pWhat, FALSE); };
  check(SplitBar(mpParent, ResId(USHORT(310))), "a scroll bar record larger than the rest");
  check(SplitBar(mpParent, ResId(USHORT(311))), "a push button for a scroll bar");
  check(SplitBar(mpParent, ResId(USHORT(312))), "a scroll bar's fields cut short");
  check(SplitBar(mpParent, ResId(USHORT(313))), "no split width");
  check(SplitBar(mpParent, ResId(USHORT(317))), "the second scroll bar cut short");
  check(StatusBar(mpParent, ResId(USHORT(314))), "no alignment");
  check(MoreButton(mpParent, ResId(USHORT(315))), "no delta");
  check(MoreButton(mpParent, ResId(USHORT(316))), "map unit 13");
  check(Splitter(mpParent, ResId(USHORT(999))), "no such record");
  // A broken split bar keeps scroll bars of its own, so it still works as a bar.
  SplitBar aBar(mpParent, ResId(USHORT(310)));
  maApp.maErrors.clear();
  ASSERT_NE(aBar.GetScrollBar1(), nullptr);
  EXPECT_EQ(aBar.GetScrollBar1()->GetParent(), &aBar);
}

}  // namespace
}  // namespace ctltest
