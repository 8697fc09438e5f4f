// The splitter's drag through the test API (the inverted line on the screen over other
// windows, the split position it ends at), and the split bar's division of its room between
// its two scroll bars.
#include <memory>

#include "bars_fixture.h"
#include "reference_image.h"

namespace ctltest {
namespace {

// The screen as captured, in library screen coordinates (origin top left).
struct Screen {
  Screen() {
    mnW = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    ULONG n = PmTestCapture(HWND_DESKTOP, nullptr, nullptr, 0);
    maPels.resize(n);
    PmTestCapture(HWND_DESKTOP, nullptr, maPels.data(), n);
  }
  ULONG At(const Point& r) const { return maPels[size_t(r.Y()) * size_t(mnW) + size_t(r.X())]; }
  LONG mnW;
  std::vector<ULONG> maPels;
};

class SplitterTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    mpPane = new wintest::TestWindow(mpParent, 0);
    mpPane->mpPaint = [](wintest::TestWindow& r, const Rectangle&) {
      r.ChangeFillInBrush(Brush(Color(COL_LIGHTRED), BRUSH_SOLID));
      r.DrawRect(Rectangle(Point(0, 0), r.GetOutputSizePixel()));
    };
    Put(*mpPane, 0, 0, 400, 130);
  }
  void TearDown() override {
    delete mpPane;
    ControlTest::TearDown();
  }
  // Mouse actions at a point of a window's output area.
  void MoveTo(const Window& rWin, short nX, short nY) {
    POINTL aPt = ScreenPoint(rWin, nX, nY);
    PmTestMouseMove(aPt.x, aPt.y);
    Run();
  }
  void Press(const Window& rWin, short nX, short nY) {
    MoveTo(rWin, nX, nY);
    PmTestMouseDown(1);
    Run();
  }
  void Release() {
    PmTestMouseUp(1);
    Run();
  }
  // A drag of the splitter's line to parent y (parent x with bAlongX).
  void Drag(Splitter& rSplit, short nTo, BOOL bAlongX = FALSE) {
    Press(rSplit, 2, 2);
    Point aAt = rSplit.GetPosPixel();
    MoveTo(*mpParent, bAlongX ? nTo : aAt.X(), bAlongX ? aAt.Y() : nTo);
    Release();
  }
  wintest::TestWindow* mpPane = nullptr;
};

TEST_F(SplitterTest, LookAndSizeFollowTheOrientation) {
  Splitter aAcross(mpParent), aAlong(mpParent, WINSTYLE_HORZ);
  SplitBar aBar(mpParent, WINSTYLE_HORZ);
  LONG nCX = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
  LONG nCY = WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
  EXPECT_EQ(aAcross.GetSizePixel(), Size((short)nCX, 8));
  EXPECT_EQ(aAlong.GetSizePixel(), Size(13, (short)nCY));
  EXPECT_EQ(aBar.GetSizePixel(), Size(13, (short)nCY));
  EXPECT_EQ(aAcross.GetPointer(), Pointer(POINTERSTYLE_SIZEVERT));
  EXPECT_EQ(aAlong.GetPointer(), Pointer(POINTERSTYLE_SIZEHORZ));
  EXPECT_EQ(aBar.GetSplitWidthPixel(), nCY / 4);
  EXPECT_EQ(aAcross.GetDragRectPixel(), Rectangle());
  Put(aAcross, 10, 140, (short)nCX, 8);
  Pels aPels(aAcross.GethWnd());
  EXPECT_EQ(aPels.CountOther(0, 0, aPels.mnW - 1, aPels.mnH - 1, 0x000000), 0) << "black";
}

TEST_F(SplitterTest, DragShowsTheInvertedLineOverOtherWindowsUntilTheRelease) {
  Splitter aSplit(mpParent);
  Handler aSplitHdl([](void*) {});
  aSplit.ChangeSplitHdl(aSplitHdl.Get());
  Put(aSplit, 0, 140, (short)WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL), 8);
  aSplit.ChangeDragRectPixel(Rectangle(0, 10, 399, 289));
  // Another top-level window over the parent, under the line.
  wintest::TestWindow aOver(nullptr, 0);
  Place(aOver, 200, 100, 150, 150);
  Screen aBefore;
  Press(aSplit, 3, 3);
  EXPECT_TRUE(aSplit.IsDragging());
  MoveTo(*mpParent, 30, 100);
  Screen aDuring;
  // The line covers the parent's rows 99 and 100 from its left edge across the drag
  // rectangle's width, over the pane and the other window alike.
  for (short x : {0, 50, 180, 260, 399}) {
    for (short y : {99, 100}) {
      Point aAt = mpParent->OutputToScreenPixel(Point(x, y));
      EXPECT_EQ(aDuring.At(aAt), ~aBefore.At(aAt) & 0xFFFFFF) << x << ", " << y;
    }
    Point aBelow = mpParent->OutputToScreenPixel(Point(x, 102));
    EXPECT_EQ(aDuring.At(aBelow), aBefore.At(aBelow)) << x;
  }
  Point aOutside = mpParent->OutputToScreenPixel(Point(420, 100));
  EXPECT_EQ(aDuring.At(aOutside), aBefore.At(aOutside)) << "right of the drag rectangle";
  // Moving takes the line along: the old rows come back.
  MoveTo(*mpParent, 30, 120);
  Screen aMoved;
  Point aOld = mpParent->OutputToScreenPixel(Point(50, 100));
  Point aNew = mpParent->OutputToScreenPixel(Point(50, 120));
  EXPECT_EQ(aMoved.At(aOld), aBefore.At(aOld));
  EXPECT_EQ(aMoved.At(aNew), ~aBefore.At(aNew) & 0xFFFFFF);
  Release();
  EXPECT_FALSE(aSplit.IsDragging());
  EXPECT_EQ(Screen().maPels, aBefore.maPels);
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
  EXPECT_EQ(aSplit.GetSplitPosPixel(), 120);
  EXPECT_EQ(aSplitHdl.mnCalls, 1);
  // Limited to the drag rectangle.
  Drag(aSplit, 295);
  EXPECT_EQ(aSplit.GetSplitPosPixel(), 289);
  EXPECT_EQ(aSplitHdl.mnCalls, 2);
}

TEST_F(SplitterTest, SplitPositionOutcomes) {
  Handler aSplitHdl([](void*) {});
  // Without a drag rectangle every drag ends at 0.
  Splitter aBare(mpParent);
  aBare.ChangeSplitHdl(aSplitHdl.Get());
  Put(aBare, 0, 140, 20, 8);
  Drag(aBare, 200);
  EXPECT_EQ(aBare.GetSplitPosPixel(), 0);
  EXPECT_EQ(aBare.ChangeSplitPosPixel(77), 0);
  EXPECT_EQ(aBare.GetSplitPosPixel(), 0);
  // Releasing where the split is runs no Split.
  Splitter aSplit(mpParent, WINSTYLE_HORZ);
  aSplit.ChangeSplitHdl(aSplitHdl.Get());
  Put(aSplit, 100, 200, 13, 16);
  aSplit.ChangeDragRectPixel(Rectangle(20, 0, 380, 299));
  EXPECT_EQ(aSplit.ChangeSplitPosPixel(150), 0);
  int nCalls = aSplitHdl.mnCalls;
  Press(aSplit, 5, 5);
  MoveTo(*mpParent, 150, 205);
  Release();
  EXPECT_EQ(aSplitHdl.mnCalls, nCalls);
  EXPECT_EQ(aSplit.ChangeSplitPosPixel(5), 150);
  EXPECT_EQ(aSplit.GetSplitPosPixel(), 20) << "at least the left";
  // A drag rectangle of another window: positions in its pixels.
  aSplit.ChangeDragRectPixel(Rectangle(0, 0, 99, 99), mpPane);
  Drag(aSplit, 60, TRUE);  // parent x 60 is pane x 60
  EXPECT_EQ(aSplit.GetSplitPosPixel(), 60);
}

TEST_F(SplitterTest, ReleaseWithoutAPressDoesNothing) {
  Handler aSplitHdl([](void*) {});
  Splitter aSplit(mpParent);
  aSplit.ChangeSplitHdl(aSplitHdl.Get());
  aSplit.ChangeDragRectPixel(Rectangle(0, 0, 399, 299));
  Put(aSplit, 0, 140, 20, 8);
  Screen aBefore;
  // Pressed on the parent, released over the splitter.
  Press(*mpParent, 200, 200);
  MoveTo(aSplit, 3, 3);
  Release();
  EXPECT_EQ(aSplitHdl.mnCalls, 0);
  EXPECT_EQ(Screen().maPels, aBefore.maPels);
}

TEST_F(SplitterTest, DestroyedWhileDraggingGivesTheScreenAndTheMouseBack) {
  auto pSplit = std::make_unique<Splitter>(mpParent);
  pSplit->ChangeDragRectPixel(Rectangle(0, 0, 399, 299));
  Put(*pSplit, 0, 140, 20, 8);
  // The rows of the line, left and right of the splitter's own place.
  auto lineRow = [&] {
    Screen aNow;
    std::vector<ULONG> a;
    for (short x = 30; x < 400; x += 7)
      for (short y : {59, 60}) a.push_back(aNow.At(mpParent->OutputToScreenPixel(Point(x, y))));
    return a;
  };
  std::vector<ULONG> aBefore = lineRow();
  Press(*pSplit, 3, 3);
  MoveTo(*mpParent, 10, 60);
  ASSERT_NE(lineRow(), aBefore);
  pSplit.reset();
  Run();
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
  EXPECT_EQ(lineRow(), aBefore);
  Release();

  // A split handler that removes the splitter.
  Splitter* pGone = new Splitter(mpParent);
  pGone->ChangeDragRectPixel(Rectangle(0, 0, 399, 299));
  Handler aRemove([](void* p) { delete static_cast<Splitter*>(p); });
  pGone->ChangeSplitHdl(aRemove.Get());
  Put(*pGone, 0, 140, 20, 8);
  Drag(*pGone, 60);
  EXPECT_EQ(aRemove.mnCalls, 1);
  EXPECT_EQ(lineRow(), aBefore);
}

// ==== SplitBar ====

class SplitBarTest : public SplitterTest {
 protected:
  // A horizontal bar at parent (50, 200), 300 wide, the drag rectangle over the panes above.
  void PutBar(SplitBar& rBar) {
    Put(rBar, 50, 200, 300, (short)WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL));
    rBar.ChangeDragRectPixel(Rectangle(50, 0, 349, 199));
  }
  static Rectangle Placed(const Window* p) {
    return p ? Rectangle(p->GetPosPixel(), p->GetSizePixel()) : Rectangle();
  }
};

TEST_F(SplitBarTest, ReleasePositionsDivideTheBar) {
  SplitBar aBar(mpParent, WINSTYLE_HORZ);
  Handler aSplitHdl([](void*) {});
  aBar.ChangeSplitHdl(aSplitHdl.Get());
  PutBar(aBar);
  short nH = aBar.GetSizePixel().Height();
  short nW2 = (short)(aBar.GetSplitWidthPixel() / 2), nSW = (short)aBar.GetSplitWidthPixel();
  struct Case {
    short pos;  // parent x
    short split;
    USHORT bar;
    BOOL changed;
    const char* what;
  } cases[] = {
      {150, 150, 100, TRUE, "open"},
      {(short)(50 + nH - 2), 50, 0, TRUE, "within the first h pixels: closed"},
      {200, 200, 150, TRUE, "open again"},
      {(short)(350 - nH + 2), 50, 0, TRUE, "within the last h pixels: closed"},
      {180, 180, 130, TRUE, "open"},
      {360, 180, 130, FALSE, "beyond the bar's end: nothing"},
  };
  for (const Case& c : cases) {
    int nCalls = aSplitHdl.mnCalls;
    aBar.ChangeSplitPosPixel(c.pos);
    EXPECT_EQ(aBar.GetSplitPosPixel(), c.split) << c.what;
    EXPECT_EQ(aBar.GetBarSplitPosPixel(), c.bar) << c.what;
    EXPECT_EQ(aSplitHdl.mnCalls, nCalls + (c.changed ? 1 : 0)) << c.what;
    short nStart2 = c.bar ? (short)(c.bar + nW2) : nSW;
    EXPECT_EQ(Placed(aBar.GetScrollBar2()),
              Rectangle(Point(nStart2, 0), Size((short)(300 - nStart2), nH)))
        << c.what;
    Size aSize1 = aBar.GetScrollBar1()->GetSizePixel();
    EXPECT_EQ(aSize1.Width(), c.bar ? c.bar - nW2 : 0) << c.what;
  }
  // The same through the mouse: a release near the start closes the split.
  Press(aBar, (short)aBar.GetBarSplitPosPixel(), 2);  // the black between the scroll bars
  MoveTo(*mpParent, 55, 205);
  Release();
  EXPECT_EQ(aBar.GetBarSplitPosPixel(), 0);
  Pels aPels(aBar.GethWnd());
  EXPECT_EQ(aPels.At(1, nH / 2), 0x000000u) << "the bar's black shows before scroll bar 2";
}

TEST_F(SplitBarTest, VerticalBarSplitsAlongY) {
  SplitBar aBar(mpParent);
  short nW = (short)WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
  Put(aBar, 380, 0, nW, 280);
  aBar.ChangeDragRectPixel(Rectangle(0, 0, 379, 279));
  short nSW = (short)aBar.GetSplitWidthPixel(), nHalf = (short)(nSW / 2);
  EXPECT_EQ(nSW, nW / 4);
  aBar.ChangeSplitPosPixel(100);
  EXPECT_EQ(aBar.GetBarSplitPosPixel(), 100);
  EXPECT_EQ(Placed(aBar.GetScrollBar1()), Rectangle(Point(0, 0), Size(nW, (short)(100 - nHalf))));
  EXPECT_EQ(Placed(aBar.GetScrollBar2()),
            Rectangle(Point(0, (short)(100 + nHalf)), Size(nW, (short)(280 - 100 - nHalf))));
  EXPECT_NE(WinQueryWindowULong(aBar.GetScrollBar1()->GethWnd(), QWL_STYLE) & SBS_VERT, 0u);
  aBar.ChangeSplitPosPixel(279);  // the bar's last pixel: not past its end, closed
  EXPECT_EQ(aBar.GetBarSplitPosPixel(), 0);
  EXPECT_EQ(Placed(aBar.GetScrollBar2()).Top(), nSW);
}

TEST_F(SplitBarTest, SplitWidthAndResizePlaceScrollBarTwo) {
  SplitBar aBar(mpParent, WINSTYLE_HORZ);
  PutBar(aBar);
  short nH = aBar.GetSizePixel().Height();
  aBar.ChangeSplitPosPixel(150);  // bar x 100
  EXPECT_EQ(aBar.ChangeSplitWidthPixel(10), (USHORT)(nH / 4));
  EXPECT_EQ(Placed(aBar.GetScrollBar1()), Rectangle(Point(0, 0), Size(95, nH)));
  EXPECT_EQ(Placed(aBar.GetScrollBar2()), Rectangle(Point(105, 0), Size(195, nH)));
  aBar.ChangeSizePixel(Size(400, nH));
  EXPECT_EQ(Placed(aBar.GetScrollBar2()), Rectangle(Point(105, 0), Size(295, nH)));
  // Too short for the split: it closes.
  aBar.ChangeSizePixel(Size(110, nH));
  EXPECT_EQ(aBar.GetBarSplitPosPixel(), 0);
  EXPECT_EQ(Placed(aBar.GetScrollBar2()), Rectangle(Point(10, 0), Size(100, nH)));
  // Closed, a new width moves scroll bar 2 at once.
  aBar.ChangeSplitWidthPixel(6);
  EXPECT_EQ(Placed(aBar.GetScrollBar2()).Left(), 6);
}

TEST_F(SplitBarTest, OwnsOnlyTheScrollBarsItMade) {
  Handler aScrolled([](void*) {});
  ScrollBar aMine1(mpParent, WINSTYLE_HORZ), aMine2(mpParent, WINSTYLE_HORZ);
  {
    SplitBar aBar(mpParent, WINSTYLE_HORZ | WINSTYLE_DRAG);
    ScrollBar* pOwn1 = aBar.GetScrollBar1();
    ASSERT_NE(pOwn1, nullptr);
    ASSERT_NE(aBar.GetScrollBar2(), nullptr);
    EXPECT_EQ(pOwn1->GetParent(), &aBar);
    EXPECT_TRUE(pOwn1->IsVisible());
    EXPECT_EQ(WinQueryWindowULong(pOwn1->GethWnd(), QWL_STYLE) & SBS_VERT, 0u) << "horizontal";
    // WINSTYLE_DRAG went on: dragging the thumb scrolls at once.
    pOwn1->ChangeScrollHdl(aScrolled.Get());
    WinSendMsg(WinQueryWindow(pOwn1->GethWnd(), QW_OWNER), WM_HSCROLL,
               MPFROMSHORT(WinQueryWindowUShort(pOwn1->GethWnd(), QWS_ID)),
               MPFROM2SHORT(20, SB_SLIDERTRACK));
    EXPECT_EQ(aScrolled.mnCalls, 1);
    // The bar's own one is deleted when replaced (null comes back); a given one is answered.
    EXPECT_EQ(aBar.ChangeScrollBar1(&aMine1), nullptr);
    EXPECT_EQ(aBar.ChangeScrollBar2(&aMine2), nullptr);
    EXPECT_EQ(aBar.ChangeScrollBar1(&aMine1), &aMine1);
    PutBar(aBar);
    aBar.ChangeSplitPosPixel(150);
    EXPECT_EQ(aMine1.GetSizePixel().Width(), 100 - aBar.GetSplitWidthPixel() / 2);
  }
  // The given scroll bars outlive the bar.
  EXPECT_TRUE(WinIsWindow(0, aMine1.GethWnd()));
  EXPECT_TRUE(WinIsWindow(0, aMine2.GethWnd()));
  // A bar made without scroll bars and destroyed frees both (leak-free under the sanitizer).
  { SplitBar aOther(mpParent); }
}

// Two panes side by side over a split bar: pane 1 over scroll bar 1, pane 2 over scroll bar
// 2, the black split between them.
class Pane : public Window {
 public:
  Pane(Window* pParent, const char* pName, ColorName eColor)
      : Window(pParent, 0), mpName(pName), meColor(eColor) {}
  void Paint(const Rectangle&) override {
    ChangeFillInBrush(Brush(Color(meColor), BRUSH_SOLID));
    ChangePen(Pen(Color(COL_BLACK)));
    DrawRect(Rectangle(Point(0, 0), GetOutputSizePixel()));
    DrawText(Point(8, 8), String(mpName));
  }

 private:
  const char* mpName;
  ColorName meColor;
};

TEST_F(SplitBarTest, SplitWindowLook) {
  Window aView(mpParent, 0);
  Put(aView, 0, 0, 320, 180);
  short nH = (short)WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
  Pane aLeft(&aView, "Pane 1", COL_WHITE), aRight(&aView, "Pane 2", COL_LIGHTCYAN);
  SplitBar aBar(&aView, WINSTYLE_HORZ);
  Put(aBar, 0, (short)(180 - nH), 320, nH);
  aBar.ChangeDragRectPixel(Rectangle(0, 0, 319, (short)(179 - nH)));
  aBar.ChangeSplitWidthPixel(6);
  aBar.ChangeSplitPosPixel(140);
  Put(aLeft, 0, 0, 137, (short)(180 - nH));
  Put(aRight, 143, 0, 177, (short)(180 - nH));
  Run();
  Pels aPels(aView.GethWnd());
  qxtest::CheckReferenceImage(aPels.maPels, aPels.mnW, aPels.mnH,
                              "controls/reference/splitview.png", "splitview");
}

}  // namespace
}  // namespace ctltest
