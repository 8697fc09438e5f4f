// Dialogs: the frame template, the owner, placement, children inside the border, Execute and
// EndDialog, the modal mode, messages delivered meanwhile, Esc and WM_CLOSE, the output size
// and the dialog-active flag.
#include <cstring>

#include "modal_script.h"
#include "window/DialogImpl.h"
#include "window_fixture.h"

namespace wintest {
namespace {

using qxtest::ModalScript;

LONG SV(LONG n) { return WinQuerySysValue(HWND_DESKTOP, n); }

class DialogTest : public WindowTest {
 protected:
  static HWND Frame(const Window& r) { return r.GethFrameWnd(); }
  // The rectangle of the frame, border and title included, in PM coordinates: y counts upwards
  // from the bottom of the parent, while the library's points count downwards from the top.
  static SWP Pos(const Window& r) {
    SWP aSwp{};
    WinQueryWindowPos(r.GethFrameWnd(), &aSwp);
    return aSwp;
  }
  // The queues are run before it returns, so the effect of the key can be checked at once or in
  // the next step of a script.
  static void Key(USHORT nVKey) {
    PmTestKeyPress(nVKey, 0);
    PmTestRunQueues();
  }
};

TEST_F(DialogTest, TemplateBytesFollowTheStyle) {
  struct Case {
    WindowStyle nStyle;
    ULONG nFS, nFCF;
  };
  // A system-modal style adds 0x40 to the first value and 0x10000 to the second; a moveable one
  // adds 3 to the second only. The last case shows that the two do not disturb each other.
  const Case aCases[] = {
      {0, 0x290, 0x00023100},
      {WINSTYLE_MOVEABLE, 0x290, 0x00023103},
      {WINSTYLE_SYSMODAL, 0x2D0, 0x00033100},
      {WINSTYLE_MOVEABLE | WINSTYLE_SYSMODAL, 0x2D0, 0x00033103},
  };
  for (const Case& c : aCases) {
    // The initialiser fills bytes 0 to 25, which do not depend on the style; the rest start as
    // zero. The first byte repeats the length of the whole template, 49.
    BYTE aWant[49] = {49, 0, 0, 0, 0x52, 0x03, 14, 0, 1, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 44, 0};
    aWant[26] = BYTE(c.nFS), aWant[27] = BYTE(c.nFS >> 8);
    // 45 is the index at which the four bytes of the second value begin.
    aWant[42] = 45;
    // Low byte first: 0x00023103 is laid down as 03 31 02 00.
    for (int i = 0; i < 4; ++i) aWant[45 + i] = BYTE(c.nFCF >> (8 * i));
    BYTE aGot[49];
    internal::BuildDialogTemplate(c.nStyle, aGot);
    EXPECT_EQ(std::memcmp(aGot, aWant, 49), 0) << c.nStyle;
  }
}

TEST_F(DialogTest, OwnerIsTheParentsInnerWindowOrTheDesktop) {
  WorkWindow aWork(nullptr, WINSTYLE_MOVEABLE);
  ModalDialog aOwned(&aWork, 0);
  ModalDialog aFree(nullptr, 0);
  // The owner is the parent's inner window, not its frame, so GethWnd is compared here and not
  // GethFrameWnd.
  EXPECT_EQ(WinQueryWindow(Frame(aOwned), QW_OWNER), aWork.GethWnd());
  HWND hOwner = WinQueryWindow(Frame(aFree), QW_OWNER);
  // The platform may report a dialog without a parent as unowned or as owned by the desktop;
  // either is accepted.
  EXPECT_TRUE(hOwner == 0 || hOwner == WinQueryDesktopWindow(mhAB, 0));
  // The inner window is the frame's client, at the bottom of its children.
  EXPECT_EQ(WinWindowFromID(Frame(aOwned), FID_CLIENT), aOwned.GethWnd());
  EXPECT_TRUE(maApp.maErrors.empty());
}

TEST_F(DialogTest, PlacementCentresAndKeepsOnTheScreen) {
  WorkWindow aApp(nullptr, WINSTYLE_APP | WINSTYLE_MOVEABLE);
  aApp.SetPosSizePixel(Point(100, 100), Size(400, 300));
  aApp.Show();
  Run();
  ModelessDialog aOver(nullptr, WINSTYLE_MOVEABLE);
  aOver.ChangeSizePixel(Size(200, 100));
  aOver.Show();
  // Centred over the application window: 100 + (400 - 200) / 2 = 200 across and 100 + (300 - 100)
  // / 2 = 200 down.
  EXPECT_EQ(aOver.GetPosPixel(), Point(200, 200));
  aOver.Hide();
  // With no visible application window left, the next dialog is centred on the screen instead.
  aApp.Hide();
  ModelessDialog aScreen(nullptr, 0);
  aScreen.ChangeSizePixel(Size(200, 100));
  aScreen.Show();
  LONG nW = SV(SV_CXSCREEN), nH = SV(SV_CYSCREEN);
  EXPECT_EQ(aScreen.GetPosPixel(), Point(short((nW - 200) / 2), short((nH - 100) / 2)));
  aScreen.Hide();
  // Right of the centre there is not room enough: it ends 5 pels before the edge.
  aApp.SetPosSizePixel(Point(short(nW - 300), 100), Size(300, 200));
  aApp.Show();
  ModelessDialog aWide(nullptr, 0);
  aWide.ChangeSizePixel(Size(500, 100));
  aWide.Show();
  // Centred over the 300-pel window the dialog would start at nW - 400 and end 100 pels beyond the
  // screen, so it is moved left to nW - 505.
  EXPECT_EQ(aWide.GetPosPixel().X(), short(nW - 500 - 5));
  aWide.Hide();
  // Wider than the screen: 5.
  ModelessDialog aHuge(nullptr, 0);
  aHuge.ChangeSizePixel(Size(short(nW + 100), 100));
  aHuge.Show();
  // The left limit wins over the right one, which would give nW - (nW + 100) - 5 = -105.
  EXPECT_EQ(aHuge.GetPosPixel().X(), 5);
  // A position of its own is kept.
  ModelessDialog aPlaced(nullptr, 0);
  aPlaced.SetPosSizePixel(Point(7, 9), Size(50, 50));
  aPlaced.Show();
  EXPECT_EQ(aPlaced.GetPosPixel(), Point(7, 9));
}

TEST_F(DialogTest, ChildrenLieInsideTheBorder) {
  ModelessDialog aDlg(nullptr, WINSTYLE_MOVEABLE);
  aDlg.ChangeOutputSizePixel(Size(200, 100));
  TestWindow aChild(&aDlg);
  aChild.SetPosSizePixel(Point(0, 0), Size(20, 10));
  aDlg.Show();
  Run();
  // The child's frame hangs on the dialog's frame and not on the inner window, so its PM position
  // has to include the border.
  EXPECT_EQ(WinQueryWindow(aChild.GethFrameWnd(), QW_PARENT), Frame(aDlg));
  SWP aDlgPos = Pos(aDlg), aChildPos{};
  WinQueryWindowPos(aChild.GethFrameWnd(), &aChildPos);
  EXPECT_EQ(aChildPos.x, SV(SV_CXDLGFRAME));
  // PM counts from the bottom, so the child's upper edge is y + cy. It must meet the lower edge of
  // the title, one border and one title height below the top of the frame.
  EXPECT_EQ(aChildPos.y + aChildPos.cy, aDlgPos.cy - SV(SV_CYDLGFRAME) - SV(SV_CYTITLEBAR));
  // Asked through the library, the border and title are taken off again and the position is the
  // one that was set.
  EXPECT_EQ(aChild.GetPosPixel(), Point(0, 0));
  // The dialog's inner window stays below its children.
  EXPECT_EQ(WinQueryWindow(Frame(aDlg), QW_BOTTOM), aDlg.GethWnd());
}

TEST_F(DialogTest, OutputSizeWithAndWithoutTitleBar) {
  // The style decides whether a title height is part of the frame, so setting and asking for the
  // output size must both reckon with the same frame parts.
  for (WindowStyle nStyle : {WindowStyle(0), WINSTYLE_MOVEABLE}) {
    ModalDialog aDlg(nullptr, nStyle);
    aDlg.ChangeOutputSizePixel(Size(200, 100));
    Run();
    EXPECT_EQ(aDlg.GetOutputSizePixel(), Size(200, 100)) << nStyle;
  }
}

// Ends itself from a timer handler, that is from a message delivered inside Execute. mnResult has
// to be set before the timer runs out, since Ends reads it only then.
class EndingDialog : public ModalDialog, public LinkHdl {
 public:
  EndingDialog(Window* pParent, WindowStyle nStyle) : ModalDialog(pParent, nStyle) {
    maTimer.ChangeTimeout(50);
    maTimer.ChangeTimeoutHdl(Link::Create<&EndingDialog::Ends>(this));
  }
  long Ends(Timer*) {
    EndDialog(mnResult);
    return 0;
  }
  short mnResult = 0;
  Timer maTimer;
};

TEST_F(DialogTest, ExecuteTwiceAnswersEachEndDialog) {
  // The library's timers tick at the application window.
  WorkWindow aApp(nullptr, WINSTYLE_APP | WINSTYLE_MOVEABLE);
  aApp.Show();
  EndingDialog aDlg(&aApp, WINSTYLE_MOVEABLE);
  // The same object is executed twice, so nothing of the first run may be left to spoil the
  // second. The negative answer shows that the sign gets through.
  for (short nWant : {short(7), short(-2)}) {
    aDlg.mnResult = nWant;
    BOOL bInExecute = FALSE, bModal = FALSE;
    ModalScript aScript;
    // Execute returns only when the dialog has ended, so what holds during it is noted by the
    // script's steps and checked afterwards. The first step starts the timer of 50, and the second
    // moves the clock by 100 to let it run out.
    aScript.Then([&] {
      bInExecute = aDlg.IsInExecute();
      bModal = maApp.IsInModalMode();
      aDlg.maTimer.Start();
    }).Then([] { PmTestAdvanceClock(100); });
    EXPECT_EQ(aDlg.Execute(), nWant);
    EXPECT_TRUE(bInExecute);
    EXPECT_TRUE(bModal);
    EXPECT_FALSE(aDlg.IsInExecute());
    EXPECT_FALSE(maApp.IsInModalMode());
    EXPECT_FALSE(aDlg.IsVisible());
  }
}

TEST_F(DialogTest, NestedModalDialogsDisableTheOtherWindowsOnce) {
  WorkWindow aFirst(nullptr, WINSTYLE_MOVEABLE), aSecond(nullptr, WINSTYLE_MOVEABLE);
  ModelessDialog aModeless(nullptr, WINSTYLE_MOVEABLE);
  aFirst.Show();
  aSecond.Show();
  aModeless.Show();
  Run();
  ModalDialog aOuter(&aFirst, WINSTYLE_MOVEABLE);
  ModalDialog aInner(&aOuter, WINSTYLE_MOVEABLE);
  // Each flag starts with the value that fails its check, so a step that was never run cannot pass
  // unnoticed.
  BOOL bDuringOuter = FALSE, bDuringInner = FALSE, bAfterInner = FALSE, bParentMarked = TRUE;
  ModalScript aScript;
  aScript
      .Then([&] {
        bDuringOuter = !aSecond.IsEnabled() && !aModeless.IsEnabled();
        // Disabled by the platform as the owner, not marked by the library.
        bParentMarked = (WindowAccess::State(aFirst) & WINSTATE_MODALDISABLED) != 0;
        // This call stays inside the first step until the inner dialog ends. The second step
        // therefore runs in the inner loop, and the third one in the outer loop after this step
        // has finished.
        aInner.Execute();
        // The end of the inner dialog must not enable the other windows, as the outer one is still
        // running.
        bAfterInner = !aSecond.IsEnabled() && !aModeless.IsEnabled();
      })
      .Then([&] {
        bDuringInner = !aSecond.IsEnabled() && !aModeless.IsEnabled() && maData.mnModalCount == 2;
        aInner.EndDialog(1);
      })
      .Then([&] { aOuter.EndDialog(2); });
  EXPECT_EQ(aOuter.Execute(), 2);
  EXPECT_TRUE(bDuringOuter);
  EXPECT_TRUE(bDuringInner);
  EXPECT_TRUE(bAfterInner);
  EXPECT_FALSE(bParentMarked);
  EXPECT_TRUE(aFirst.IsEnabled());
  EXPECT_TRUE(aSecond.IsEnabled());
  EXPECT_TRUE(aModeless.IsEnabled());
  // Each Execute has counted up and down once, and only the last one to end has enabled the
  // windows again.
  EXPECT_EQ(maData.mnModalCount, 0);
}

class Counter : public LinkHdl {
 public:
  long Idle(void*) {
    ++mnIdle;
    return 0;
  }
  long Tick(Timer*) {
    ++mnTicks;
    return 0;
  }
  int mnIdle = 0, mnTicks = 0;
};

// Kept outside the test because the handler that adds to it is a lambda without captures. It sums
// the event numbers, so one event 5 gives 5 and a second delivery would give 10.
ULONG sUserEvents = 0;

TEST_F(DialogTest, TimersIdleHandlersAndUserEventsArriveDuringExecute) {
  WorkWindow aApp(nullptr, WINSTYLE_APP | WINSTYLE_MOVEABLE);
  aApp.Show();
  Counter aCounter;
  Timer aTimer;
  aTimer.ChangeTimeout(20);
  aTimer.ChangeTimeoutHdl(Link::Create<&Counter::Tick>(&aCounter));
  maApp.InsertIdleHdl(Link::Create<&Counter::Idle>(&aCounter), 1);
  sUserEvents = 0;
  maApp.mpOnUserEvent = [](ULONG nEvent, void*) { sUserEvents += nEvent; };
  ModalDialog aDlg(&aApp, WINSTYLE_MOVEABLE);
  ModalScript aScript;
  // The first clock step passes the timer's 20; the longer ones leave time for the idle handler.
  // How often each is called is left open, so the checks ask for at least one call.
  aScript
      .Then([&] {
        aTimer.Start();
        maApp.PostUserEvent(5);
      })
      .Then([] { PmTestAdvanceClock(50); })
      .Then([] { PmTestAdvanceClock(500); })
      .Then([] { PmTestAdvanceClock(500); })
      .Then([] { PmTestAdvanceClock(500); })
      .Then([&] { aDlg.EndDialog(0); });
  aDlg.Execute();
  aTimer.Stop();
  // The counter is a local of this test, so the handler that points to it must be taken out before
  // the test ends.
  maApp.RemoveIdleHdl(Link::Create<&Counter::Idle>(&aCounter));
  maApp.mpOnUserEvent = nullptr;
  EXPECT_GE(aCounter.mnTicks, 1);
  EXPECT_GE(aCounter.mnIdle, 1);
  EXPECT_EQ(sUserEvents, 5u);
}

TEST_F(DialogTest, EscapeClosesOnlyACloseableDialog) {
  ModalDialog aFixed(nullptr, WINSTYLE_MOVEABLE);
  BOOL bStillRunning = FALSE;
  ModalScript aScript;
  aScript.Then([&] { Key(VK_ESC); }).Then([&] {
    // Looked at one step after the key, when Esc has been handled: the dialog must still run and
    // be visible. Only then is it ended, with an answer that Esc would not give.
    bStillRunning = aFixed.IsInExecute() && WinIsWindowVisible(Frame(aFixed));
    aFixed.EndDialog(3);
  });
  EXPECT_EQ(aFixed.Execute(), 3);
  EXPECT_TRUE(bStillRunning);

  ModalDialog aCloseable(nullptr, WINSTYLE_MOVEABLE | WINSTYLE_CLOSEABLE);
  ModalScript aScript2;
  // The script contains no EndDialog, so Execute can return only because Esc closes the dialog;
  // such an end answers 0.
  aScript2.Then([&] { Key(VK_ESC); });
  EXPECT_EQ(aCloseable.Execute(), 0);
}

TEST_F(DialogTest, CloseNeverEndsTheApplication) {
  ModelessDialog aDlg(nullptr, WINSTYLE_MOVEABLE | WINSTYLE_CLOSEABLE);
  aDlg.Show();
  Run();
  WinSendMsg(Frame(aDlg), WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  // The platform's default handling of WM_CLOSE posts WM_QUIT, which would end the message loop of
  // the whole program; the dialog has to consume the message.
  WinSendMsg(aDlg.GethWnd(), WM_CLOSE, 0, 0);
  Run();
  EXPECT_FALSE(aDlg.IsVisible());
  QMSG aMsg;
  EXPECT_FALSE(WinPeekMsg(mhAB, &aMsg, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

TEST_F(DialogTest, DialogActiveFlagFollowsAPlainDialogsActivation) {
  WorkWindow aWork(nullptr, WINSTYLE_MOVEABLE);
  aWork.Show();
  Dialog aDlg(nullptr, WINSTYLE_MOVEABLE);
  aDlg.Show();
  Run();
  QXFloatRecords* f = internal::FloatRecords();
  // The records are read through this pointer below, so the test cannot go on without them.
  ASSERT_TRUE(f);
  EXPECT_TRUE(aDlg.IsActive());
  EXPECT_TRUE(f->mbDialogActive);
  aWork.ToTop();
  Run();
  EXPECT_FALSE(f->mbDialogActive);
}

TEST_F(DialogTest, DialogsFromRecords) {
  {
    ModalDialog aDlg(nullptr, ResId(400));
    EXPECT_TRUE(maApp.maErrors.empty());
    EXPECT_EQ(aDlg.GetText(), String("From a record"));
    EXPECT_EQ(aDlg.GetOutputSizePixel(), Size(200, 120));
    EXPECT_FALSE(aDlg.IsVisible());
    // The children lie at their positions inside the border, below the title.
    HWND hFirst = 0, hSecond = 0;
    // Goes through the frame's children from the top down. The frame also has children of the
    // platform, such as the title bar, so a handle without a library window is passed over.
    for (HWND h = WinQueryWindow(Frame(aDlg), QW_TOP); h; h = WinQueryWindow(h, QW_NEXT)) {
      Window* p = internal::WindowFromHWND(h);
      if (p && p->GetText() == String("first")) hFirst = h;
      if (p && p->GetText() == String("second")) hSecond = h;
    }
    ASSERT_NE(hFirst, 0u);
    ASSERT_NE(hSecond, 0u);
    EXPECT_EQ(internal::WindowFromHWND(hFirst)->GetPosPixel(), Point(10, 10));
    EXPECT_EQ(internal::WindowFromHWND(hSecond)->GetPosPixel(), Point(100, 50));
    SWP aSwp{};
    WinQueryWindowPos(hFirst, &aSwp);
    EXPECT_EQ(aSwp.x, 10 + SV(SV_CXDLGFRAME));
    // The upper edge of a child at y = 10 lies 10 pels below the title, hence the further 10 taken
    // from the frame's height.
    EXPECT_EQ(aSwp.y + aSwp.cy, Pos(aDlg).cy - SV(SV_CYDLGFRAME) - SV(SV_CYTITLEBAR) - 10);
  }
  // The children went with the dialog.
  ModelessDialog aShown(nullptr, ResId(401));
  ModelessDialog aHidden(nullptr, ResId(402));
  Dialog aPlain(nullptr, ResId(403));
  EXPECT_TRUE(aShown.IsVisible());
  EXPECT_TRUE(WinIsWindowVisible(Frame(aShown)));
  EXPECT_FALSE(aHidden.IsVisible());
  EXPECT_FALSE(aPlain.IsVisible());
  EXPECT_EQ(aPlain.GetText(), String("Plain"));
  EXPECT_TRUE(maApp.maErrors.empty());
}

TEST_F(DialogTest, ExecuteOfADialogWithoutFrameAnswersMinusOne) {
  ModalDialog aDlg(nullptr, 0);
  HWND hFrame = aDlg.GethFrameWnd();
  // Sets the stored handle itself to 0, as if no frame had been made. Execute must answer at once,
  // since no script is there to end a loop.
  WindowAccess::FrameWnd(aDlg) = 0;
  EXPECT_EQ(aDlg.Execute(), -1);
  // The real handle is put back so that the destructor finds the frame it has to take down.
  WindowAccess::FrameWnd(aDlg) = hFrame;
}

}  // namespace
}  // namespace wintest
