// The status bar: the layout of its items and message text, the repaints its changes ask
// for, immediate drawing of texts, the clicks on items, and its look.
#include "bars_fixture.h"
#include "reference_image.h"

namespace ctltest {
namespace {

class StatusBarTest : public ControlTest {
 protected:
  // A shown bar across the parent's top, 400 pixels wide.
  void PutBar(StatusBar& rBar, short nWidth = 400) {
    Put(rBar, 0, 0, nWidth, rBar.GetSizePixel().Height());
  }
  static uint32_t Back(const Pels& r) { return r.At(2, r.mnH / 2); }
};

TEST_F(StatusBarTest, HeightIsATextLinePlusSixAndOneMoreWithBorder) {
  StatusBar aPlain(mpParent), aBorder(mpParent, WINSTYLE_BORDER);
  short nLine = aPlain.GetTextSize(String()).Height();
  EXPECT_EQ(aPlain.GetSizePixel(), Size(0, (short)(nLine + 6)));
  EXPECT_EQ(aBorder.GetSizePixel(), Size(0, (short)(nLine + 7)));
  EXPECT_EQ(aPlain.GetAlign(), STATUSBAR_ALIGN_RIGHT);
  EXPECT_TRUE(aPlain.AreItemsVisible());
  EXPECT_FALSE(aPlain.GetFont().IsTransparent());
  EXPECT_EQ(aPlain.GetFont().GetFillColor(), aPlain.GetBackgroundBrush().GetColor());
}

TEST_F(StatusBarTest, ItemsOfTheDefaultAlignmentEndAtTheRightWithTheDividerLeftOfThem) {
  StatusBar aBar(mpParent, WINSTYLE_BORDER);
  ASSERT_TRUE(aBar.InsertItem(1, 50, STATUSITEM_LEFT, 4));
  ASSERT_TRUE(aBar.InsertItem(2, 30, STATUSITEM_RIGHT, 0));
  aBar.SetText(String("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
  PutBar(aBar);
  // Item boxes 311 to 363 and 367 to 399: the item rectangles inside their frames.
  short nBottom = (short)(aBar.GetSizePixel().Height() - 2);
  EXPECT_EQ(aBar.GetItemRect(1), Rectangle(312, 3, 362, nBottom));
  EXPECT_EQ(aBar.GetItemRect(2), Rectangle(368, 3, 398, nBottom));
  Pels aPels(aBar.GethWnd());
  uint32_t nBlack = 0x000000;
  LONG nMid = aPels.mnH / 2;
  for (LONG x : {311, 363, 367, 399}) EXPECT_EQ(aPels.At(x, nMid), nBlack) << "frame at " << x;
  EXPECT_EQ(aPels.At(306, nMid), nBlack) << "divider";
  EXPECT_EQ(aPels.At(0, 0), nBlack) << "top border";
  // The message text is cut at 304: there is text up to it and none between it and the
  // divider.
  uint32_t nBack = aPels.At(308, nMid);
  EXPECT_GT(aPels.CountOther(290, 3, 304, aPels.mnH - 2, nBack), 0);
  EXPECT_EQ(aPels.CountOther(305, 1, 305, aPels.mnH - 1, nBack), 0);
  // Removing an item gives its room back to the text: the other one still ends at the right.
  aBar.RemoveItem(1);
  EXPECT_EQ(aBar.GetItemRect(2).Right(), 398);
  EXPECT_EQ(aBar.GetItemCount(), 1);
}

TEST_F(StatusBarTest, ItemListAnswers) {
  StatusBar aBar(mpParent);
  EXPECT_TRUE(aBar.InsertItem(5, 20));
  EXPECT_TRUE(aBar.InsertItem(7, 20));
  EXPECT_TRUE(aBar.InsertItem(6, 20, STATUSITEM_CENTER, 0, 1));  // between them
  EXPECT_TRUE(aBar.InsertItem(9, 20, STATUSITEM_CENTER, 0, 200));  // past the end: appended
  struct {
    USHORT id;
    const char* what;
  } refused[] = {{0, "id 0"}, {7, "an id present"}};
  for (auto& c : refused) EXPECT_FALSE(aBar.InsertItem(c.id, 10)) << c.what;
  EXPECT_EQ(aBar.GetItemCount(), 4);
  const USHORT kOrder[] = {5, 6, 7, 9};
  for (USHORT i = 0; i < 4; ++i) {
    EXPECT_EQ(aBar.GetItemId(i), kOrder[i]);
    EXPECT_EQ(aBar.GetItemPos(kOrder[i]), i);
  }
  EXPECT_EQ(aBar.GetItemId(4), 0);
  EXPECT_EQ(aBar.GetItemPos(8), 0xFFFF);
  EXPECT_TRUE(aBar.GetItemRect(8).IsEmpty());
  aBar.SetItemText(6, "six");
  aBar.SetItemText(8, "none");
  EXPECT_EQ(aBar.GetItemText(6), String("six"));
  EXPECT_EQ(aBar.GetItemText(8), String());
  aBar.RemoveItem(8);  // nothing
  EXPECT_EQ(aBar.GetItemCount(), 4);

  // Copies take ids, widths, offsets, alignments and texts.
  StatusBar aCopy(mpParent);
  aCopy.InsertItem(1, 99);
  aCopy.CopyItems(aBar);
  PutBar(aBar);
  PutBar(aCopy);
  EXPECT_EQ(aCopy.GetItemCount(), 4);
  EXPECT_EQ(aCopy.GetItemPos(1), 0xFFFF);
  EXPECT_EQ(aCopy.GetItemText(6), String("six"));
  for (USHORT id : kOrder) EXPECT_EQ(aCopy.GetItemRect(id), aBar.GetItemRect(id));
}

TEST_F(StatusBarTest, ClearedRightAlignedBarPlacesNewItemsAtTheRightEnd) {
  StatusBar aBar(mpParent);
  aBar.InsertItem(1, 60, STATUSITEM_LEFT, 10);
  aBar.InsertItem(2, 40);
  PutBar(aBar);
  aBar.Clear();
  EXPECT_EQ(aBar.GetItemCount(), 0);
  aBar.InsertItem(3, 30);
  EXPECT_EQ(aBar.GetItemRect(3), Rectangle(368, 2, 398, (short)(aBar.GetSizePixel().Height() - 2)));
  // Left-aligned, the items start at 6.
  aBar.ChangeAlign(STATUSBAR_ALIGN_LEFT);
  EXPECT_EQ(aBar.GetItemRect(3).Left(), 7);
}

TEST_F(StatusBarTest, MessageTextOfALeftAlignedBarShowsOnlyWhileTheItemsAreHidden) {
  StatusBar aBar(mpParent);
  aBar.ChangeAlign(STATUSBAR_ALIGN_LEFT);
  aBar.InsertItem(1, 40);
  aBar.SetText("Ready");
  PutBar(aBar);
  // Right of the item: where the text would be, were it not for the items.
  auto textPels = [&] {
    Pels a(aBar.GethWnd());
    return a.CountOther(60, 0, 200, a.mnH - 1, Back(a));
  };
  auto itemPels = [&] {
    Pels a(aBar.GethWnd());
    return a.CountOther(6, 0, 50, a.mnH - 1, Back(a));
  };
  EXPECT_GT(itemPels(), 0);
  aBar.HideItems();
  Run();
  EXPECT_FALSE(aBar.AreItemsVisible());
  int nShown = itemPels();
  EXPECT_GT(nShown, 0) << "the text starts at 6";
  aBar.ChangeAlign(2);  // another value: placed as right, but no text while items show
  aBar.ShowItems();
  Run();
  EXPECT_EQ(textPels(), 0);
  aBar.ChangeAlign(STATUSBAR_ALIGN_LEFT);
  Run();
  EXPECT_EQ(textPels(), 0);
  aBar.HideItems();
  Run();
  EXPECT_EQ(itemPels(), nShown);
}

TEST_F(StatusBarTest, ClickReportsTheItemHitDuringTheHandlerOnly) {
  StatusBar aBar(mpParent);
  aBar.InsertItem(1, 50);
  aBar.InsertItem(2, 30);
  PutBar(aBar);
  std::vector<std::pair<std::string, USHORT>> aSeen;
  Handler aClick([&](void* p) { aSeen.push_back({"click", static_cast<StatusBar*>(p)->GetCurItemId()}); });
  Handler aDouble([&](void* p) { aSeen.push_back({"double", static_cast<StatusBar*>(p)->GetCurItemId()}); });
  aBar.ChangeClickHdl(aClick.Get());
  aBar.ChangeDoubleClickHdl(aDouble.Get());
  EXPECT_EQ(aBar.GetClickHdl(), aClick.Get());
  short nY = (short)(aBar.GetSizePixel().Height() / 2);
  Rectangle aItem2 = aBar.GetItemRect(2);
  ClickAt(aBar, (short)(aItem2.Left() + 5), nY);
  EXPECT_EQ(aBar.GetCurItemId(), 0);
  PmTestAdvanceClock(2000);  // the next press is no double click
  ClickAt(aBar, 100, nY);   // the message text
  ClickAt(aBar, 100, nY);   // a double click there
  PmTestAdvanceClock(2000);
  ClickAt(aBar, 100, nY, 2);  // the right button reports nothing
  using Seen = std::vector<std::pair<std::string, USHORT>>;
  EXPECT_EQ(aSeen, (Seen{{"click", 2}, {"click", 0}, {"double", 0}}));
  aBar.HideItems();
  Run();
  PmTestAdvanceClock(2000);
  ClickAt(aBar, (short)(aItem2.Left() + 5), nY);
  EXPECT_EQ(aSeen.back(), (std::pair<std::string, USHORT>{"click", 0})) << "items hidden";
}

TEST_F(StatusBarTest, ClickHandlerMayDestroyTheBar) {
  StatusBar* pBar = new StatusBar(mpParent);
  pBar->InsertItem(1, 50);
  PutBar(*pBar);
  Handler aClose([&](void* p) { delete static_cast<StatusBar*>(p); });
  pBar->ChangeClickHdl(aClose.Get());
  Rectangle aItem = pBar->GetItemRect(1);
  ClickAt(*pBar, (short)(aItem.Left() + 3), 5);
  EXPECT_EQ(aClose.mnCalls, 1);
}

TEST_F(StatusBarTest, ShorterItemTextErasesTheRestOfTheLongerOne) {
  StatusBar aBar(mpParent);
  aBar.InsertItem(1, 120, STATUSITEM_LEFT);
  PutBar(aBar);
  Rectangle aItem = aBar.GetItemRect(1);
  aBar.SetItemText(1, "WWWWWWWWWW");
  Pels aLong(aBar.GethWnd());
  uint32_t nBack = Back(aLong);
  short nHalf = (short)(aItem.Left() + 30);
  ASSERT_GT(aLong.CountOther(nHalf, aItem.Top() + 1, aItem.Right() - 1, aItem.Bottom() - 1, nBack), 0);
  // Drawn at once, without a repaint: no queue is run.
  aBar.SetItemText(1, "W");
  Pels aShort(aBar.GethWnd());
  EXPECT_EQ(aShort.CountOther(nHalf, aItem.Top() + 1, aItem.Right() - 1, aItem.Bottom() - 1, nBack), 0);
  EXPECT_GT(aShort.CountOther(aItem.Left(), aItem.Top() + 1, nHalf, aItem.Bottom() - 1, nBack), 0);
  EXPECT_EQ(aBar.GetItemText(1), String("W"));
  // Hidden, the text is only stored.
  aBar.Hide();
  aBar.SetItemText(1, "stored");
  EXPECT_EQ(aBar.GetItemText(1), String("stored"));
}

TEST_F(StatusBarTest, SetTextDrawsAtOnceOnePixelHigherThanThePaint) {
  StatusBar aBar(mpParent);
  aBar.SetText("Hello world");
  PutBar(aBar);
  Pels aPainted(aBar.GethWnd());
  uint32_t nBack = Back(aPainted);
  LONG nPaintedTop = aPainted.FirstRow(6, 300, nBack);
  ASSERT_GE(nPaintedTop, 1);
  aBar.SetText("Hell");
  Pels aNow(aBar.GethWnd());
  EXPECT_EQ(aNow.FirstRow(6, 300, nBack), nPaintedTop - 1);
  // The rest of the longer old text is gone.
  short nNew = aBar.GetTextSize(String("Hell")).Width();
  EXPECT_EQ(aNow.CountOther(nNew + 7, 0, 300, aNow.mnH - 1, nBack), 0);
  EXPECT_EQ(aBar.GetText(), String("Hell"));
  aBar.Invalidate();
  Run();
  Pels aRepainted(aBar.GethWnd());
  EXPECT_EQ(aRepainted.FirstRow(6, 300, nBack), nPaintedTop);
}

TEST_F(StatusBarTest, WiderBarInvalidatesTheItemsAtBothEnds) {
  StatusBar aBar(mpParent);
  aBar.InsertItem(1, 50);
  PutBar(aBar, 300);
  aBar.ChangeSizePixel(Size(380, aBar.GetSizePixel().Height()));
  Run();
  EXPECT_EQ(aBar.GetItemRect(1).Right(), 378);
  Pels aPels(aBar.GethWnd());
  EXPECT_EQ(aPels.At(379, aPels.mnH / 2), 0x000000u) << "the item's frame at the new end";
  EXPECT_NE(aPels.At(299, aPels.mnH / 2), 0x000000u) << "the old frame is gone";
}

// Four bars: plain, with border, with the library look, and both; with items and divider.
TEST_F(StatusBarTest, LooksWithAndWithoutBorderAndLibraryLook) {
  maData.mbQXLook = TRUE;
  {
    Window aPanel(mpParent, 0);
    Put(aPanel, 0, 0, 320, 120);
    StatusBar aBars[4] = {StatusBar(&aPanel), StatusBar(&aPanel, WINSTYLE_BORDER),
                          StatusBar(&aPanel, WINSTYLE_3DLOOK),
                          StatusBar(&aPanel, WINSTYLE_BORDER | WINSTYLE_3DLOOK)};
    short nY = 0;
    for (StatusBar& r : aBars) {
      r.InsertItem(1, 40, STATUSITEM_LEFT, 4);
      r.InsertItem(2, 50, STATUSITEM_CENTER);
      r.InsertItem(3, 30, STATUSITEM_RIGHT);
      r.SetItemText(1, "Ln 12");
      r.SetItemText(2, "INS");
      r.SetItemText(3, "9:41");
      r.SetText("Ready");
      r.SetPosSizePixel(Point(0, nY), Size(320, r.GetSizePixel().Height()));
      r.Show();
      nY = (short)(nY + r.GetSizePixel().Height() + 4);
    }
    EXPECT_FALSE(aBars[1].IsQXLook());
    EXPECT_TRUE(aBars[3].IsQXLook());
    Run();
    Pels aPels(aPanel.GethWnd());
    qxtest::CheckReferenceImage(aPels.maPels, aPels.mnW, aPels.mnH,
                                "controls/reference/statusbars.png", "statusbars");
  }
  maData.mbQXLook = FALSE;
}

}  // namespace
}  // namespace ctltest
