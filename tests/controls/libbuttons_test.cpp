// The library-drawn buttons: repetition of a held symbol button on the virtual clock, clicks
// on release of the mouse and of the keys, presses left and re-entered, the menu button's
// pop-up and Select, the focus outline by Tab and by mouse, and the looks.
#include <functional>
#include <memory>

#include "bars_fixture.h"
#include "reference_image.h"

namespace ctltest {
namespace {

std::function<void()> gStep;

class LibButtonTest : public ControlTest {
 protected:
  void BeforeInit(QXDATA&) override {
    maApp.mpOnUserEvent = [](ULONG, void*) {
      if (auto f = std::move(gStep)) f();
    };
  }
  void TearDown() override {
    gStep = nullptr;
    ControlTest::TearDown();
  }
  void Pump() {
    QMSG aMsg;
    while (WinPeekMsg(mhAB, &aMsg, 0, 0, 0, PM_NOREMOVE)) maApp.Reschedule();
  }
  void MoveTo(const Window& rWin, short nX, short nY) {
    POINTL p = ScreenPoint(rWin, nX, nY);
    PmTestMouseMove(p.x, p.y);
    Pump();
  }
  // A click in the middle of the item at nPos of a shown menu.
  static void ClickItem(const Menu& r, USHORT nPos) {
    USHORT nPM = SHORT1FROMMR(WinSendMsg(r.GethMenu(), MM_ITEMIDFROMPOSITION, MPFROMSHORT(nPos), MPVOID));
    RECTL rc{};
    WinSendMsg(r.GethMenu(), MM_QUERYITEMRECT, MPFROM2SHORT(nPM, FALSE), MPFROMP(&rc));
    POINTL p{(rc.xLeft + rc.xRight) / 2, (rc.yBottom + rc.yTop) / 2};
    WinMapWindowPoints(r.GethMenu(), HWND_DESKTOP, &p, 1);
    PmTestClick(p.x, p.y, 1);
  }
  void Down() {
    PmTestMouseDown(1);
    Pump();
  }
  void Up() {
    PmTestMouseUp(1);
    Pump();
  }
  void Advance(ULONG nMs) {
    for (ULONG i = 0; i < nMs; i += 10) {
      PmTestAdvanceClock(10);
      Pump();
    }
  }
  // The clicks of a button with the virtual clock's time of each, from mnStart.
  Link ClickLog(std::vector<ULONG>& rTimes) {
    maHandler = std::make_unique<Handler>([&rTimes, this](void*) {
      rTimes.push_back(PmTestQueryClock() - mnStart);
    });
    return maHandler->Get();
  }
  std::unique_ptr<Handler> maHandler;
  ULONG mnStart = 0;
};

using Times = std::vector<ULONG>;

TEST_F(LibButtonTest, ARepeatingSymbolButtonClicksWhileHeldOverIt) {
  SymbolButton aButton(mpParent, WINSTYLE_REPEAT);
  Put(aButton, 20, 20, 24, 24);
  Times aTimes;
  aButton.ChangeClickHdl(ClickLog(aTimes));
  MoveTo(aButton, 10, 10);
  mnStart = PmTestQueryClock();
  Down();
  EXPECT_TRUE(aButton.IsPressed());
  Advance(420);
  EXPECT_EQ(aTimes, (Times{0, 280, 340, 400}));
  // Out: no more clicks; back in: again every 60 ms.
  MoveTo(aButton, 100, 100);
  EXPECT_FALSE(aButton.IsPressed());
  Advance(200);
  EXPECT_EQ(aTimes.size(), 4u);
  MoveTo(aButton, 10, 10);
  ULONG nBack = PmTestQueryClock() - mnStart;
  Advance(130);
  ASSERT_EQ(aTimes.size(), 6u);
  EXPECT_EQ(aTimes[4], nBack + 60);
  EXPECT_EQ(aTimes[5], nBack + 120);
  // No click on release.
  Up();
  Advance(200);
  EXPECT_EQ(aTimes.size(), 6u);
  EXPECT_FALSE(aButton.IsPressed());
  // The keyboard's repetition of Space clicks on every press message.
  aTimes.clear();
  aButton.GrabFocus();
  Pump();
  for (int i = 0; i < 3; ++i) {
    PmTestKeyDown(VK_SPACE, ' ');
    Pump();
  }
  EXPECT_TRUE(aButton.IsPressed());
  PmTestKeyUp(VK_SPACE, ' ');
  Pump();
  EXPECT_EQ(aTimes.size(), 3u);
  EXPECT_FALSE(aButton.IsPressed());
}

TEST_F(LibButtonTest, PlainButtonsClickOnReleaseOverThem) {
  SymbolButton aSymbol(mpParent);
  Put(aSymbol, 20, 20, 24, 24);
  BitmapButton aBitmap(mpParent);
  Put(aBitmap, 60, 20, 40, 30);
  for (PushButton* p : {static_cast<PushButton*>(&aSymbol), static_cast<PushButton*>(&aBitmap)}) {
    Times aTimes;
    p->ChangeClickHdl(ClickLog(aTimes));
    // Released over it: one click, on the release.
    MoveTo(*p, 10, 10);
    Down();
    Advance(500);
    EXPECT_TRUE(aTimes.empty());
    Up();
    EXPECT_EQ(aTimes.size(), 1u);
    // Released outside: none; out and back in: one.
    MoveTo(*p, 10, 10);
    Down();
    MoveTo(*p, 150, 10);
    Up();
    EXPECT_EQ(aTimes.size(), 1u);
    MoveTo(*p, 10, 10);
    Down();
    MoveTo(*p, 150, 10);
    MoveTo(*p, 12, 12);
    Up();
    EXPECT_EQ(aTimes.size(), 2u);
    // Space: once, on the release.
    p->GrabFocus();
    Pump();
    PmTestKeyDown(VK_SPACE, ' ');
    PmTestKeyDown(VK_SPACE, ' ');
    Pump();
    EXPECT_EQ(aTimes.size(), 2u);
    PmTestKeyUp(VK_SPACE, ' ');
    Pump();
    EXPECT_EQ(aTimes.size(), 3u);
  }
}

TEST_F(LibButtonTest, TheFocusOutlineShowsForTabNotForAClick) {
  SymbolButton aFirst(mpParent);
  Put(aFirst, 20, 20, 24, 24);
  BitmapButton aSecond(mpParent);
  Put(aSecond, 60, 20, 24, 24);
  // A click gives the focus without the black outline.
  ClickAt(aFirst, 10, 10);
  Pump();
  ASSERT_TRUE(aFirst.HasFocus());
  Pels aClicked(aFirst.GethWnd());
  EXPECT_NE(aClicked.At(12, 0), 0x000000u);
  // Given the focus otherwise, the outline is black.
  aSecond.GrabFocus();
  Pump();
  aFirst.GrabFocus();
  Pump();
  Pels aFocused(aFirst.GethWnd());
  EXPECT_EQ(aFocused.At(12, 0), 0x000000u);
  EXPECT_EQ(aFocused.At(0, 12), 0x000000u);
}

TEST_F(LibButtonTest, AMenuButtonOpensItsPopupBelowLeftAndSelects) {
  WorkWindow aApp(nullptr, WINSTYLE_APP | WINSTYLE_SIZEABLE | WINSTYLE_MOVEABLE);
  Place(aApp, 40, 40, 400, 300);
  WinSetActiveWindow(HWND_DESKTOP, aApp.GethFrameWnd());
  MenuButton aButton(&aApp);
  aButton.SetText(String("~Zoom"));
  Put(aButton, 30, 40, 100, 26);
  std::vector<USHORT> aSelected;
  Handler aSelect([&](void*) { aSelected.push_back(aButton.GetCurItemId()); });
  aButton.ChangeSelectHdl(aSelect.Get());
  // Without a pop-up nothing opens and nothing is selected.
  ClickAt(aButton, 20, 10);
  Pump();
  EXPECT_TRUE(aSelected.empty());
  PopupMenu aMenu;
  aMenu.InsertItem(11, String("50 %"));
  aMenu.InsertItem(12, String("100 %"));
  EXPECT_EQ(aButton.ChangePopupMenu(&aMenu), nullptr);
  // Once the pop-up runs, the step comes inside its loop.
  Handler aOpened([&](void*) { maApp.PostUserEvent(1); });
  aMenu.PushActivateHdl(aOpened.Get());
  SWP aSwp{};
  gStep = [&] {
    WinUpdateWindow(aMenu.GethMenu());
    WinQueryWindowPos(aMenu.GethMenu(), &aSwp);
    ClickItem(aMenu, 1);
  };
  ClickAt(aButton, 20, 10);
  Pump();
  EXPECT_EQ(aSelected, (std::vector<USHORT>{12}));
  EXPECT_EQ(aButton.GetCurItemId(), 0);
  Point aAt = aButton.OutputToScreenPixel(Point(1, 24));
  EXPECT_EQ(aSwp.x, aAt.X());
  EXPECT_EQ(maData.mnScreenHeight - (aSwp.y + aSwp.cy), aAt.Y());
  // Space opens it too; Esc chooses nothing.
  gStep = [] { PmTestKeyPress(VK_ESC, 0); };
  PmTestKeyPress(VK_SPACE, ' ');
  Pump();
  EXPECT_EQ(aSelected.size(), 1u);
  EXPECT_EQ(aButton.ChangePopupMenu(nullptr), &aMenu);
}

// A click or a choice that deletes its button ends the handling at once (ASan would see a
// use after the deletion).
TEST_F(LibButtonTest, HandlersMayDeleteTheirButton) {
  // The repeat's second click, from the timer.
  SymbolButton* pRepeat = new SymbolButton(mpParent, WINSTYLE_REPEAT);
  Put(*pRepeat, 20, 20, 24, 24);
  int nClicks = 0;
  Handler aDelete([&](void*) {
    if (++nClicks == 2) {
      delete pRepeat;
      pRepeat = nullptr;
    }
  });
  pRepeat->ChangeClickHdl(aDelete.Get());
  MoveTo(*pRepeat, 10, 10);
  Down();
  Advance(400);
  Up();
  EXPECT_EQ(pRepeat, nullptr);
  EXPECT_EQ(nClicks, 2);
  // A plain button's click on release.
  BitmapButton* pPlain = new BitmapButton(mpParent);
  Put(*pPlain, 20, 20, 24, 24);
  Handler aDeletePlain([&](void*) {
    delete pPlain;
    pPlain = nullptr;
  });
  pPlain->ChangeClickHdl(aDeletePlain.Get());
  MoveTo(*pPlain, 10, 10);
  Down();
  Up();
  EXPECT_EQ(pPlain, nullptr);
  // A menu button's Select.
  WorkWindow aApp(nullptr, WINSTYLE_APP | WINSTYLE_SIZEABLE | WINSTYLE_MOVEABLE);
  Place(aApp, 40, 40, 400, 300);
  WinSetActiveWindow(HWND_DESKTOP, aApp.GethFrameWnd());
  MenuButton* pMenuButton = new MenuButton(&aApp);
  Put(*pMenuButton, 30, 40, 100, 26);
  PopupMenu aMenu;
  aMenu.InsertItem(1, String("Close"));
  pMenuButton->ChangePopupMenu(&aMenu);
  Handler aDeleteMenu([&](void*) {
    delete pMenuButton;
    pMenuButton = nullptr;
  });
  pMenuButton->ChangeSelectHdl(aDeleteMenu.Get());
  Handler aOpened([&](void*) { maApp.PostUserEvent(1); });
  aMenu.PushActivateHdl(aOpened.Get());
  gStep = [&] {
    WinUpdateWindow(aMenu.GethMenu());
    ClickItem(aMenu, 0);
  };
  pMenuButton->GrabFocus();
  Pump();
  PmTestKeyPress(VK_SPACE, ' ');
  Pump();
  EXPECT_EQ(pMenuButton, nullptr);
}

// Symbol buttons of the four arrows at 13 and 14 pels (extents 8 and 6), pressed and
// disabled ones; menu buttons with a text, without one, and disabled; a focused bitmap button.
TEST_F(LibButtonTest, Looks) {
  Window aPanel(mpParent);
  Place(aPanel, 0, 0, 260, 150);
  std::vector<std::unique_ptr<Control>> aButtons;
  const SymbolType aSymbols[] = {SYMBOL_ARROW_UP, SYMBOL_ARROW_DOWN, SYMBOL_ARROW_LEFT,
                                 SYMBOL_ARROW_RIGHT};
  for (int i = 0; i < 4; ++i)
    for (short nSize : {13, 14, 24}) {
      auto p = std::make_unique<SymbolButton>(&aPanel);
      p->ChangeSymbol(aSymbols[i]);
      Put(*p, short(5 + 30 * i), short(nSize == 13 ? 5 : nSize == 14 ? 25 : 45), nSize, nSize);
      aButtons.push_back(std::move(p));
    }
  auto pDisabled = std::make_unique<SymbolButton>(&aPanel);
  Put(*pDisabled, 125, 45, 24, 24);
  pDisabled->Disable();
  aButtons.push_back(std::move(pDisabled));
  auto pPressed = std::make_unique<SymbolButton>(&aPanel);
  Put(*pPressed, 155, 45, 24, 24);
  SymbolButton& rPressed = *pPressed;
  aButtons.push_back(std::move(pPressed));
  for (int i = 0; i < 3; ++i) {
    auto p = std::make_unique<MenuButton>(&aPanel);
    if (i != 1) p->SetText(String("~Menu"));
    Put(*p, short(5 + 85 * i), 80, 80, 24);
    if (i == 2) p->Disable();
    aButtons.push_back(std::move(p));
  }
  VirtualDevice aDev;
  aDev.SetOutputSizePixel(Size(12, 10));
  aDev.ChangeFillInBrush(Brush(Color(COL_RED), BRUSH_SOLID));
  aDev.DrawRect(Rectangle(Point(0, 0), Size(12, 10)));
  auto pBitmap = std::make_unique<BitmapButton>(&aPanel);
  pBitmap->ChangeBitmap(aDev.GetBitmap(Point(0, 0), Size(12, 10)));
  Put(*pBitmap, 5, 110, 40, 30);
  BitmapButton& rBitmap = *pBitmap;
  aButtons.push_back(std::move(pBitmap));
  rBitmap.GrabFocus();
  Pump();
  MoveTo(rPressed, 10, 10);
  Down();
  Pels aPels(aPanel.GethWnd());
  qxtest::CheckReferenceImage(aPels.maPels, aPels.mnW, aPels.mnH,
                              "controls/reference/libbuttons.png", "libbuttons");
  Up();
}

}  // namespace
}  // namespace ctltest
