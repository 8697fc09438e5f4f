// Tool boxes and library buttons from compiled records, pictures from PNG files among them;
// broken records raise the resource error and build nothing.
#include "bars_fixture.h"

namespace ctltest {
namespace {

using wintest::ResWindow;

// Builds one window from record 400 and checks its six children by position, then inserts a single
// item from a record into an empty box. The casts check which class each child record produced, so
// the order of the children matters here.
TEST_F(ControlTest, ToolBoxAndButtonsFromCompiledRecords) {
  ResWindow aWin(mpParent, 400);
  Run();
  EXPECT_TRUE(maApp.maErrors.empty());
  // Ends the test on a wrong count, so the indexed Child() calls below are not reached.
  ASSERT_EQ(aWin.ChildCount(), 6u);
  auto* pBox = dynamic_cast<ToolBox*>(aWin.Child(0));
  ASSERT_NE(pBox, nullptr);
  EXPECT_TRUE(pBox->IsVisible());
  EXPECT_EQ(pBox->GetButtonType(), BUTTON_SYMBOLTEXT);
  ASSERT_EQ(pBox->GetItemCount(), 6);
  const ToolBoxItemType aTypes[] = {TOOLBOXITEM_BUTTON, TOOLBOXITEM_SEPARATOR, TOOLBOXITEM_BUTTON,
                                    TOOLBOXITEM_SPACE, TOOLBOXITEM_BREAK, TOOLBOXITEM_BUTTON};
  // Separators, spaces and breaks take positions too: the three buttons sit at 0, 2 and 5. The
  // checks below go by item id instead.
  for (USHORT i = 0; i < 6; ++i) EXPECT_EQ(pBox->GetItemType(i), aTypes[i]) << i;
  EXPECT_EQ(pBox->GetItemText(10), String("~Open"));
  EXPECT_EQ(pBox->GetHelpText(10), String("Opens a file"));
  EXPECT_EQ(pBox->GetHelpId(10), 0x12345678UL);
  // The pictures of the PNG files: 4 x 2, its disabled one 7 x 5; without a disabled picture
  // the picture serves.
  EXPECT_EQ(pBox->GetItemBitmap(10).GetSizePixel(), Size(4, 2));
  EXPECT_EQ(pBox->GetItemDisableBitmap(10).GetSizePixel(), Size(7, 5));
  EXPECT_EQ(pBox->GetItemDisableBitmap(11).GetSizePixel(), Size(7, 5));
  // Checked and disabled are separate states; item 11 has both at once.
  EXPECT_TRUE(pBox->IsItemChecked(11));
  EXPECT_FALSE(pBox->IsItemEnabled(11));
  EXPECT_TRUE(pBox->IsItemEnabled(12));
  EXPECT_EQ(pBox->GetItemText(12), String());
  auto* pSymbol = dynamic_cast<SymbolButton*>(aWin.Child(1));
  ASSERT_NE(pSymbol, nullptr);
  EXPECT_EQ(pSymbol->GetSymbol(), SYMBOL_ARROW_UP);
  auto* pBitmap = dynamic_cast<BitmapButton*>(aWin.Child(2));
  ASSERT_NE(pBitmap, nullptr);
  EXPECT_EQ(pBitmap->GetBitmap().GetSizePixel(), Size(4, 2));
  auto* pMenu = dynamic_cast<MenuButton*>(aWin.Child(3));
  ASSERT_NE(pMenu, nullptr);
  ASSERT_NE(pMenu->GetPopupMenu(), nullptr);
  EXPECT_EQ(pMenu->GetPopupMenu()->GetItemCount(), 2);
  EXPECT_EQ(pMenu->GetText(), String("Zoom"));
  EXPECT_NE(dynamic_cast<Button*>(aWin.Child(4)), nullptr);
  EXPECT_FALSE(aWin.Child(5)->IsVisible()) << "WINSTYLE_HIDE";
  EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0);
  // An item record of its own.
  ToolBox aBox(mpParent);
  // 401 names the record, while the item's own id, 33, comes from inside it.
  EXPECT_TRUE(aBox.InsertItem(ResId(USHORT(401))));
  EXPECT_EQ(aBox.GetItemText(33), String("Alone"));
  EXPECT_EQ(aBox.GetHelpId(33), 7UL);
  EXPECT_FALSE(aBox.InsertItem(ResId(USHORT(401)))) << "its id is present";
  EXPECT_EQ(aBox.GetItemCount(), 1);
}

TEST_F(ControlTest, BrokenToolBoxAndButtonRecordsRaiseTheErrorAndBuildNothing) {
  // Taking Window&& lets one helper accept temporaries of every class; each lives until its check
  // returns.
  auto check = [&](Window&& r, const char* pWhat) { CheckRefused(r, pWhat, FALSE); };
  // Named, unlike the later cases, because its item count is read before the check.
  ToolBox aLong(mpParent, ResId(USHORT(410)));
  EXPECT_EQ(aLong.GetItemCount(), 0) << "no items of a count larger than the record";
  // The move is only a cast to fit the parameter; aLong itself lives on to the end of the test.
  check(std::move(aLong), "an item count larger than the record");
  check(ToolBox(mpParent, ResId(USHORT(411))), "a push button for an item");
  check(ToolBox(mpParent, ResId(USHORT(412))), "a picture whose size lies");
  check(SymbolButton(mpParent, ResId(USHORT(413))), "no symbol");
  check(MenuButton(mpParent, ResId(USHORT(414))), "a menu record larger than the rest");
  check(BitmapButton(mpParent, ResId(USHORT(415))), "a bitmap record larger than the rest");
}

}  // namespace
}  // namespace ctltest
