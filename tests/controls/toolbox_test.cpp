// The tool box: sizes, items, the handler order of presses, scroll arrows, line breaking, item
// rectangles in every alignment, the face brush of the look, destruction in a handler, and
// the looks under reference images.
#include <functional>
#include <memory>
#include <string>

#include "bars_fixture.h"
#include "reference_image.h"
#include "window/HelpImpl.h"

namespace ctltest {
namespace {

using Names = std::vector<std::string>;

class ToolBoxTest : public ControlTest {
 protected:
  void MoveTo(const Window& rWin, short nX, short nY) {
    POINTL p = ScreenPoint(rWin, nX, nY);
    PmTestMouseMove(p.x, p.y);
    Run();
  }
  // A single press: the clock moves past the double-click time first.
  void Press(const Window& rWin, short nX, short nY) {
    PmTestAdvanceClock(1000);
    MoveTo(rWin, nX, nY);
    PmTestMouseDown(1);
    Run();
  }
  void Release() {
    PmTestMouseUp(1);
    Run();
  }
  // The handlers of a box logged as "name:current id".
  void Log(ToolBox& r) {
    auto fnHook = [&](const char* pName) {
      maHandlers.push_back(std::make_unique<Handler>([this, pName, &r](void*) {
        maLog.push_back(std::string(pName) + ":" + std::to_string(r.GetCurItemId()));
      }));
      return maHandlers.back()->Get();
    };
    r.ChangeClickHdl(fnHook("click"));
    r.ChangeDoubleClickHdl(fnHook("dblclick"));
    r.ChangeActivateHdl(fnHook("activate"));
    r.ChangeDeactivateHdl(fnHook("deactivate"));
    r.ChangeHighlightHdl(fnHook("highlight"));
    r.ChangeSelectHdl(fnHook("select"));
  }
  std::vector<std::unique_ptr<Handler>> maHandlers;
  Names maLog;
};

// A picture of w x h in one colour with a black frame.
Bitmap Picture(short w, short h, ColorName eColor) {
  VirtualDevice aDev;
  aDev.SetOutputSizePixel(Size(w, h));
  aDev.ChangePen(Pen(Color(COL_BLACK)));
  aDev.ChangeFillInBrush(Brush(Color(eColor), BRUSH_SOLID));
  aDev.DrawRect(Rectangle(Point(0, 0), Size(w, h)));
  return aDev.GetBitmap(Point(0, 0), Size(w, h));
}

Rectangle Rect(short l, short t, short r, short b) { return Rectangle(Point(l, t), Point(r, b)); }

TEST_F(ToolBoxTest, SizesItemsAndSettings) {
  ToolBox aBox(mpParent, WINSTYLE_BORDER);
  EXPECT_EQ(aBox.CalcWindowSizePixel(), Size(0, 25));
  EXPECT_EQ(aBox.GetSizePixel(), Size(0, 25));
  ToolBox aCols(mpParent);
  aCols.ChangeAlign(TOOLBOX_ALIGN_LEFT);
  EXPECT_EQ(aCols.CalcWindowSizePixel(), Size(2 + 16 + 5, 0));
  // Ids 0 and present ones are refused and change nothing.
  EXPECT_TRUE(aBox.InsertItem(7, Picture(20, 18, COL_RED)));
  EXPECT_FALSE(aBox.InsertItem(0, String("zero")));
  EXPECT_FALSE(aBox.InsertItem(7, String("again")));
  EXPECT_EQ(aBox.GetItemCount(), 1);
  aBox.InsertSeparator();
  aBox.InsertSpace(0);
  aBox.InsertBreak();
  EXPECT_TRUE(aBox.InsertItem(8, String("Eight"), 0xFFFF));
  EXPECT_EQ(aBox.GetItemPos(7), 1);
  EXPECT_EQ(aBox.GetItemId(1), 7);
  EXPECT_EQ(aBox.GetItemId(USHORT(9)), 0);
  EXPECT_EQ(aBox.GetItemType(0), TOOLBOXITEM_SPACE);
  EXPECT_EQ(aBox.GetItemType(2), TOOLBOXITEM_SEPARATOR);
  EXPECT_EQ(aBox.GetItemType(3), TOOLBOXITEM_BREAK);
  EXPECT_EQ(aBox.GetItemType(40), TOOLBOXITEM_DONTKNOW);
  EXPECT_EQ(aBox.GetItemPos(99), 0xFFFF);
  // The largest picture grew to 20 x 18 (+ 5 each); the longest line is space, button and
  // separator; the height is that of the line count, not of the breaks.
  EXPECT_EQ(aBox.CalcWindowSizePixel(), Size(25 + 25 + 10, 5 + 23));
  // Per button, with unknown ids doing nothing.
  aBox.CheckItem(7);
  aBox.EnableItem(8, FALSE);
  aBox.SetHelpText(7, String("Seven"));
  EXPECT_EQ(aBox.ChangeHelpId(7, 4711), 0UL);
  EXPECT_TRUE(aBox.IsItemChecked(7));
  EXPECT_FALSE(aBox.IsItemEnabled(8));
  EXPECT_EQ(aBox.GetHelpText(7), String("Seven"));
  EXPECT_EQ(aBox.GetHelpId(7), 4711UL);
  EXPECT_EQ(aBox.GetItemText(8), String("Eight"));
  EXPECT_EQ(aBox.GetItemBitmap(7).GetSizePixel(), Size(20, 18));
  EXPECT_EQ(aBox.GetItemDisableBitmap(7).GetSizePixel(), Size(20, 18));
  aBox.CheckItem(99);
  EXPECT_FALSE(aBox.IsItemChecked(99));
  EXPECT_FALSE(aBox.IsItemEnabled(99));
  EXPECT_EQ(aBox.GetHelpText(99), String());
  EXPECT_EQ(aBox.GetHelpId(99), 0UL);
  EXPECT_TRUE(aBox.GetItemRect(99).IsEmpty());
  EXPECT_EQ(aBox.ChangeLineCount(0), 1);
  EXPECT_EQ(aBox.GetLineCount(), 1);
  EXPECT_EQ(aBox.ChangeLineCount(3), 1);
  EXPECT_EQ(aBox.ChangeLineCount(0), 3);
  EXPECT_EQ(aBox.GetLineCount(), 1);
  EXPECT_EQ(aBox.ChangeButtonType(BUTTON_TEXT), BUTTON_SYMBOL);
  EXPECT_EQ(aBox.ChangeAlign(TOOLBOX_ALIGN_BOTTOM), TOOLBOX_ALIGN_TOP);
  // Copies and clearing.
  ToolBox aCopy(mpParent);
  aCopy.CopyItems(aBox);
  EXPECT_EQ(aCopy.GetItemCount(), 5);
  EXPECT_TRUE(aCopy.IsItemChecked(7));
  aBox.RemoveItem(0);
  EXPECT_EQ(aBox.GetItemPos(7), 0);
  aBox.Clear();
  EXPECT_EQ(aBox.GetItemCount(), 0);
  aBox.ChangeButtonType(BUTTON_SYMBOL);
  aBox.ChangeAlign(TOOLBOX_ALIGN_TOP);
  EXPECT_EQ(aBox.CalcWindowSizePixel(), Size(0, 25));
}

// Item rectangles of button, separator, button, break, button in the four alignments.
TEST_F(ToolBoxTest, ItemRectanglesInEveryAlignment) {
  struct Case {
    ToolBoxAlign meAlign;
    WindowStyle mnStyle;
    Size maSize;
    USHORT mnLines;
    Rectangle maRects[3];  // items 1 (button), 2 (separator), 5 (button after the break)
  } aCases[] = {
      {TOOLBOX_ALIGN_TOP, WINSTYLE_BORDER, Size(200, 46), 2,
       {Rect(5, 2, 24, 20), Rect(25, 2, 34, 20), Rect(5, 23, 24, 41)}},
      {TOOLBOX_ALIGN_BOTTOM, WINSTYLE_BORDER, Size(200, 46), 2,
       {Rect(5, 3, 24, 21), Rect(25, 3, 34, 21), Rect(5, 24, 24, 42)}},
      {TOOLBOX_ALIGN_TOP, 0, Size(200, 22), 1,
       {Rect(1, 1, 20, 19), Rect(21, 1, 30, 19), Rectangle()}},
      {TOOLBOX_ALIGN_LEFT, WINSTYLE_BORDER, Size(25, 200), 1,
       {Rect(2, 5, 20, 23), Rect(2, 24, 20, 31), Rectangle()}},
      {TOOLBOX_ALIGN_RIGHT, WINSTYLE_BORDER, Size(46, 200), 2,
       {Rect(3, 5, 21, 23), Rect(3, 24, 21, 31), Rect(24, 5, 42, 23)}},
      {TOOLBOX_ALIGN_LEFT, 0, Size(22, 200), 1,
       {Rect(1, 1, 19, 19), Rect(1, 20, 19, 27), Rectangle()}},
  };
  for (const Case& c : aCases) {
    ToolBox aBox(mpParent, c.mnStyle);
    aBox.ChangeAlign(c.meAlign);
    aBox.ChangeLineCount(c.mnLines);
    aBox.InsertItem(1, String("a"));
    aBox.InsertSeparator();
    aBox.InsertItem(2, String("b"));
    aBox.InsertBreak();
    aBox.InsertItem(3, String("c"));
    aBox.SetPosSizePixel(Point(0, 0), c.maSize);
    aBox.Show();
    Run();
    std::string aWhat = std::to_string(c.meAlign) + "/" + std::to_string(c.mnStyle);
    EXPECT_EQ(aBox.GetItemRect(1), c.maRects[0]) << aWhat;
    EXPECT_EQ(aBox.GetItemId(c.maRects[0].Center()), 1) << aWhat;
    // The separator has its rectangle, but no id answers for it.
    EXPECT_EQ(aBox.GetItemId(Point(c.maRects[1].Center())), 0) << aWhat;
    if (c.maRects[2].IsEmpty())
      EXPECT_TRUE(aBox.GetItemRect(3).IsEmpty()) << aWhat;
    else
      EXPECT_EQ(aBox.GetItemRect(3), c.maRects[2]) << aWhat;
  }
}

// 3 lines of 3 buttons on a bar 100 wide; room 84 for 20-pel steps from 5.
TEST_F(ToolBoxTest, ScrollArrowsStepThroughTheLines) {
  ToolBox aBox(mpParent, WINSTYLE_BORDER | WINSTYLE_SCROLL);
  for (USHORT i = 1; i <= 9; ++i) aBox.InsertItem(i, String("x"));
  Put(aBox, 10, 10, 100, 25);
  EXPECT_EQ(aBox.GetLineTotal(), 3);
  EXPECT_EQ(aBox.GetItemRect(3), Rect(45, 2, 64, 20));
  EXPECT_TRUE(aBox.GetItemRect(4).IsEmpty());
  // The up arrow is disabled on line 1: a click on it does nothing.
  Press(aBox, 90, 5);
  Release();
  EXPECT_EQ(aBox.GetFirstLine(), 1);
  for (USHORT nWant : {2, 3, 3}) {
    Press(aBox, 90, 17);
    Release();
    EXPECT_EQ(aBox.GetFirstLine(), nWant);
  }
  EXPECT_TRUE(aBox.GetItemRect(1).IsEmpty());
  EXPECT_EQ(aBox.GetItemRect(7), Rect(5, 2, 24, 20));
  // A press let go outside the arrow does not scroll.
  Press(aBox, 90, 5);
  MoveTo(aBox, 50, 60);
  Release();
  EXPECT_EQ(aBox.GetFirstLine(), 3);
  for (USHORT nWant : {2, 1}) {
    Press(aBox, 90, 5);
    Release();
    EXPECT_EQ(aBox.GetFirstLine(), nWant);
  }
  // Four buttons fit one line, the last taking the arrows' room: no arrows.
  ToolBox aFour(mpParent, WINSTYLE_BORDER | WINSTYLE_SCROLL);
  for (USHORT i = 1; i <= 4; ++i) aFour.InsertItem(i, String("x"));
  Put(aFour, 10, 60, 100, 25);
  EXPECT_EQ(aFour.GetLineTotal(), 1);
  EXPECT_EQ(aFour.GetItemRect(4), Rect(65, 2, 84, 20));
  // A bar shorter than a button: every item a line of its own, no arrows to press.
  ToolBox aShort(mpParent, WINSTYLE_BORDER | WINSTYLE_SCROLL);
  aShort.InsertItem(1, String("x"));
  aShort.InsertSeparator();
  aShort.InsertBreak();
  aShort.InsertItem(2, String("y"));
  Put(aShort, 10, 100, 20, 25);
  EXPECT_EQ(aShort.GetLineTotal(), 3);
  Press(aShort, 12, 17);
  Release();
  EXPECT_EQ(aShort.GetFirstLine(), 1);
}

TEST_F(ToolBoxTest, PressesRunTheHandlersInOrder) {
  ToolBox aBox(mpParent, WINSTYLE_BORDER);
  aBox.InsertItem(1, String("a"));
  aBox.InsertSpace();
  aBox.InsertSeparator();
  aBox.InsertItem(2, String("b"));
  aBox.InsertItem(3, String("c"));
  aBox.EnableItem(3, FALSE);
  Put(aBox, 10, 10, 200, 25);
  Log(aBox);
  // Press, drag out, release: no Select.
  Press(aBox, 10, 10);
  MoveTo(aBox, 150, 10);
  Release();
  EXPECT_EQ(maLog, (Names{"activate:1", "highlight:1", "click:1", "highlight:0", "deactivate:0"}));
  EXPECT_EQ(aBox.GetCurPos(), 0xFFFF);
  // Out and back in: Select with the id.
  maLog.clear();
  Press(aBox, 10, 10);
  MoveTo(aBox, 150, 10);
  MoveTo(aBox, 12, 12);
  Release();
  EXPECT_EQ(maLog, (Names{"activate:1", "highlight:1", "click:1", "highlight:0", "highlight:1",
                          "deactivate:1", "select:1"}));
  EXPECT_EQ(aBox.GetCurItemId(), 0);
  // A space, a separator, a disabled button: Click with no current id, never Select.
  Rectangle aSpace(Point(25, 2), Point(44, 20)), aSep(Point(45, 2), Point(54, 20));
  for (Point aAt : {aSpace.Center(), aSep.Center(), aBox.GetItemRect(3).Center()}) {
    maLog.clear();
    Press(aBox, aAt.X(), aAt.Y());
    Release();
    EXPECT_EQ(maLog, (Names{"click:0"})) << aAt.X();
  }
  // A double click.
  maLog.clear();
  Point aB = aBox.GetItemRect(2).Center();
  POINTL p = ScreenPoint(aBox, aB.X(), aB.Y());
  PmTestAdvanceClock(1000);
  PmTestMouseMove(p.x, p.y);
  PmTestClick(p.x, p.y, 1);
  PmTestClick(p.x, p.y, 1);
  Run();
  EXPECT_EQ(maLog, (Names{"activate:2", "highlight:2", "click:2", "deactivate:2", "select:2",
                          "activate:2", "highlight:2", "dblclick:2", "deactivate:2", "select:2"}));
  // EndSelection from the click handler: no capture, Deactivate at once, no Select.
  maLog.clear();
  Handler aEnd([&](void*) {
    maLog.push_back("click");
    aBox.EndSelection();
  });
  aBox.ChangeClickHdl(aEnd.Get());
  Press(aBox, 10, 10);
  Release();
  EXPECT_EQ(maLog, (Names{"activate:1", "highlight:1", "click", "deactivate:1"}));
}

TEST_F(ToolBoxTest, HandlersMayDeleteTheBox) {
  for (int nWhich = 0; nWhich < 4; ++nWhich) {
    ToolBox* pBox = new ToolBox(mpParent, WINSTYLE_BORDER);
    pBox->InsertItem(1, String("a"));
    Put(*pBox, 10, 10, 200, 25);
    Handler aDelete([&](void*) {
      delete pBox;
      pBox = nullptr;
    });
    switch (nWhich) {
      case 0: pBox->ChangeActivateHdl(aDelete.Get()); break;
      case 1: pBox->ChangeHighlightHdl(aDelete.Get()); break;
      case 2: pBox->ChangeClickHdl(aDelete.Get()); break;
      default: pBox->ChangeSelectHdl(aDelete.Get()); break;
    }
    POINTL p = ScreenPoint(*pBox, 10, 10);
    PmTestMouseMove(p.x, p.y);
    PmTestMouseDown(1);
    Run();
    PmTestMouseUp(1);
    Run();
    EXPECT_EQ(pBox, nullptr) << nWhich;
    EXPECT_EQ(aDelete.mnCalls, 1) << nWhich;
    delete pBox;
  }
}

TEST_F(ToolBoxTest, TheLookFaceFollowsTheButtonType) {
  maData.mbQXLook = TRUE;
  Window aPanel(mpParent, WINSTYLE_3DLOOK);
  Place(aPanel, 0, 0, 200, 40);
  aPanel.ChangeBackgroundBrush(Brush(Color(COL_LIGHTCYAN), BRUSH_SOLID));
  ToolBox aBox(&aPanel, WINSTYLE_BORDER);
  aBox.ChangeBackgroundBrush(Brush(Color(COL_LIGHTCYAN), BRUSH_SOLID));
  aBox.InsertItem(1, String("A"));
  Put(aBox, 0, 0, 200, 25);
  Pels aGrey(aBox.GethWnd());
  uint32_t nGrey = aGrey.At(8, 15);
  aBox.ChangeButtonType(BUTTON_TEXT);
  Run();
  Pels aText(aBox.GethWnd());
  EXPECT_EQ(aText.At(8, 15), 0x00FFFFu);
  EXPECT_NE(aText.At(8, 15), nGrey);
  aBox.ChangeButtonType(BUTTON_SYMBOL);
  Run();
  EXPECT_EQ(Pels(aBox.GethWnd()).At(8, 15), nGrey);
  EXPECT_EQ(nGrey, 0xC0C0C0u);
  maData.mbQXLook = FALSE;
}

// Balloon help names the button under the pointer with its help text; elsewhere the window's
// own help runs.
TEST_F(ToolBoxTest, BalloonHelpPerButton) {
  ToolBox aBox(mpParent, WINSTYLE_BORDER);
  aBox.InsertItem(1, String("a"));
  aBox.InsertSeparator();
  aBox.InsertItem(2, String("b"));
  aBox.SetHelpText(1, String("First tool"));
  aBox.SetHelpText(2, String("Second tool"));
  Put(aBox, 10, 10, 200, 25);
  maApp.EnableHelp(HELPMODE_BALLOON);
  maData.mbAppActive = TRUE;
  ASSERT_TRUE(Help::EnableBalloonMode());
  for (USHORT nId : {1, 2}) {
    Point aAt = aBox.OutputToScreenPixel(aBox.GetItemRect(nId).Center());
    aBox.RequestHelp(HelpEvent(aAt, HELPMODE_BALLOON));
    ASSERT_NE(internal::Balloon(), nullptr);
    EXPECT_EQ(internal::Balloon()->GetText(), nId == 1 ? String("First tool") : String("Second tool"));
  }
  // Over the separator: the window's help, which shows the box's own help text.
  aBox.SetHelpText(String("The tools"));
  aBox.RequestHelp(HelpEvent(aBox.OutputToScreenPixel(Point(30, 10)), HELPMODE_BALLOON));
  ASSERT_NE(internal::Balloon(), nullptr);
  EXPECT_EQ(internal::Balloon()->GetText(), String("The tools"));
  Help::DisableBalloonMode();
  maApp.DisableHelp(HELPMODE_ALL);
}

// A bar thinner than its border has no room for a button: no images, nothing drawn.
TEST_F(ToolBoxTest, ABarTooThinForAButtonDrawsNoButtons) {
  ToolBox aBox(mpParent, WINSTYLE_BORDER);
  aBox.InsertItem(1, String("a"));
  Put(aBox, 10, 10, 100, 3);
  Pels a(aBox.GethWnd());
  EXPECT_EQ(a.CountOther(0, 0, 99, 1, a.At(99, 0)), 0);
  EXPECT_EQ(aBox.GetItemId(Point(6, 1)), 0);
}

// The looks: each alignment with and without border and the library look, the three button
// types, a checked, a pressed and a disabled button, and a scrolled box with its arrows.
TEST_F(ToolBoxTest, Looks) {
  for (BOOL bLook : {FALSE, TRUE}) {
    maData.mbQXLook = bLook;
    Window aPanel(mpParent, bLook ? WINSTYLE_3DLOOK : 0);
    Place(aPanel, 0, 0, 380, 290);
    std::vector<std::unique_ptr<ToolBox>> aBoxes;
    auto fnFill = [&](ToolBox& r) {
      r.InsertItem(1, Picture(16, 15, COL_RED), Picture(16, 15, COL_GRAY), String("~Red"));
      r.InsertItem(2, Picture(16, 15, COL_GREEN), String("Green"));
      r.InsertSeparator();
      r.InsertItem(3, Picture(16, 15, COL_BLUE), Picture(16, 15, COL_GRAY), String("Blue"));
      r.CheckItem(2);
      r.EnableItem(3, FALSE);
    };
    struct Box {
      ToolBoxAlign meAlign;
      WindowStyle mnStyle;
      ButtonType meType;
      Rectangle maPlace;
    } aPlaces[] = {
        {TOOLBOX_ALIGN_TOP, WINSTYLE_BORDER, BUTTON_SYMBOL, Rect(0, 0, 149, 24)},
        {TOOLBOX_ALIGN_BOTTOM, 0, BUTTON_SYMBOL, Rect(0, 30, 149, 51)},
        {TOOLBOX_ALIGN_TOP, WINSTYLE_BORDER, BUTTON_TEXT, Rect(0, 60, 199, 84)},
        {TOOLBOX_ALIGN_TOP, WINSTYLE_BORDER, BUTTON_SYMBOLTEXT, Rect(0, 90, 199, 124)},
        {TOOLBOX_ALIGN_LEFT, WINSTYLE_BORDER, BUTTON_SYMBOL, Rect(210, 0, 234, 120)},
        {TOOLBOX_ALIGN_RIGHT, 0, BUTTON_SYMBOL, Rect(240, 0, 261, 120)},
        {TOOLBOX_ALIGN_TOP, WINSTYLE_BORDER | WINSTYLE_SCROLL, BUTTON_SYMBOL, Rect(0, 130, 79, 154)},
        {TOOLBOX_ALIGN_LEFT, WINSTYLE_BORDER | WINSTYLE_SCROLL, BUTTON_SYMBOL, Rect(270, 0, 294, 69)},
    };
    for (const Box& b : aPlaces) {
      aBoxes.push_back(std::make_unique<ToolBox>(&aPanel, b.mnStyle));
      ToolBox& r = *aBoxes.back();
      r.ChangeAlign(b.meAlign);
      r.ChangeButtonType(b.meType);
      fnFill(r);
      if (b.mnStyle & WINSTYLE_SCROLL)
        for (USHORT i = 10; i < 16; ++i) r.InsertItem(i, Picture(16, 15, COL_YELLOW));
      Put(r, b.maPlace.Left(), b.maPlace.Top(), b.maPlace.GetWidth(), b.maPlace.GetHeight());
    }
    // The scrolling box one line on; the first box's first button held down.
    Press(*aBoxes[6], 70, 17);
    Release();
    Press(*aBoxes[0], 10, 10);
    Size aSize = aPanel.GetOutputSizePixel();
    Pels aPels(aPanel.GethWnd());
    std::string aName = bLook ? "toolbox_look" : "toolbox";
    qxtest::CheckReferenceImage(aPels.maPels, aPels.mnW, aPels.mnH,
                                "controls/reference/" + aName + ".png", aName);
    (void)aSize;
    Release();
  }
  maData.mbQXLook = FALSE;
}

}  // namespace
}  // namespace ctltest
