// Help: the help file name, starting the viewer, context help, extended help, balloon mode
// with the balloon's layout and look, and the help hook for message boxes.
#include <fstream>
#include <string>

#include <qx/dialogs.h>

#include "modal_script.h"
#include "pm_controls.h"
#include "reference_image.h"
#include "temp_dir.h"
#include "window/HelpImpl.h"
#include "window_fixture.h"

namespace wintest {
namespace {

const char kFile[] =
    ".title Help Test\n"
    ".panel 100 Drawing\n.name drawing\n.index Drawing\nPens and {link 200}.\n"
    ".panel 200 Fonts\n.name fonts\n.index Fonts\nText.\n";

struct Request {
  HelpMode mnMode;
  Point maPos;
};

// Records its help requests; with mbPass the default runs as well.
class HelpWindow : public TestWindow {
 public:
  explicit HelpWindow(Window* pParent = nullptr) : TestWindow(pParent) { mbHandleKeys = FALSE; }
  void RequestHelp(const HelpEvent& r) override {
    maRequests.push_back({r.GetMode(), r.GetMousePosPixel()});
    if (mbPass) Window::RequestHelp(r);
  }
  std::vector<Request> maRequests;
  BOOL mbPass = TRUE;
};

class HelpTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    maFile = mDir.Path() + "/test.hlp";
    std::ofstream(maFile) << kFile;
    maHelp.SetHelpFile(String(maFile.c_str()));
    maApp.ChangeHelp(&maHelp);
    maApp.EnableHelp(HELPMODE_ALL);
    maData.mbAppActive = TRUE;  // the balloon shows only while the application is active
  }
  void TearDown() override {
    WindowTest::TearDown();
  }
  // The library's own loop, so that its timers and the filter at the queue take part.
  void Pump() {
    QMSG aMsg;
    for (int i = 0; i < 1000 && WinPeekMsg(mhAB, &aMsg, 0, 0, 0, PM_NOREMOVE); ++i) maApp.Reschedule();
  }
  void Key(USHORT nVKey, USHORT nShift = 0) {
    if (nShift) PmTestKeyDown(nShift, 0);
    PmTestKeyPress(nVKey, 0);
    if (nShift) PmTestKeyUp(nShift, 0);
    Pump();
  }
  std::string ViewerTitle() const {
    char a[128] = {};
    WinQueryWindowText(WinQueryHelpViewer(maData.mhHelpInstance), sizeof a, a);
    return a;
  }
  void MoveTo(const Window& rWin, short nX, short nY) {
    POINTL p = ScreenPoint(rWin, nX, nY);
    PmTestMouseMove(p.x, p.y);
    Pump();
  }
  void Advance(ULONG nMs) {
    PmTestAdvanceClock(nMs);
    Pump();
  }
  internal::BalloonWindow* Balloon() const { return internal::Balloon(); }
  // The window shown at (100, 100), 300 x 200, with the focus.
  void ShowFocused(HelpWindow& rWin) {
    Place(rWin, 100, 100, 300, 200);
    rWin.GrabFocus();
    Run();
  }

  qxtest::TempDir mDir{"libhelp"};
  std::string maFile;
  Help maHelp;
};

TEST_F(HelpTest, TheHelpFileFollowsTheProgramName) {
  const struct {
    const char* mpProgram;
    const char* mpHelp;
  } aCases[] = {{"PROG.EXE", "PROG.HLP"}, {"/opt/x/showcase", "/opt/x/showcase.HLP"}, {"/a.b/prog", "/a.b/prog.HLP"}};
  for (const auto& c : aCases) {
    maData.mpAppFileName = c.mpProgram;
    EXPECT_STREQ(Help().GetHelpFile().GetStr(), c.mpHelp) << c.mpProgram;
  }
}

TEST_F(HelpTest, StartShowsPanelsTheIndexAndHelpOnHelp) {
  EXPECT_TRUE(maHelp.Start(200));
  EXPECT_EQ(ViewerTitle(), "Help Test - Fonts");
  EXPECT_TRUE(maHelp.Start(String("drawing")));
  EXPECT_EQ(ViewerTitle(), "Help Test - Drawing");
  EXPECT_TRUE(maHelp.Start(0xFFFFFFFFUL));
  EXPECT_EQ(ViewerTitle(), "Help Test - Index");
  EXPECT_TRUE(maHelp.Start(100));
  EXPECT_TRUE(maHelp.Start(String("Index")));
  EXPECT_EQ(ViewerTitle(), "Help Test - Index");
  EXPECT_TRUE(maHelp.Start(String("HelpOnHelp")));
  EXPECT_EQ(ViewerTitle(), "Help Test - Using help");
  EXPECT_TRUE(maHelp.Start(0xFFFFFFFEUL));
  EXPECT_FALSE(maHelp.Start(999));
  EXPECT_FALSE(maHelp.Start(String("nowhere")));
}

TEST_F(HelpTest, AFailedInstanceIsTriedAgainAndChangesAloneAreSent) {
  maHelp.SetHelpFile(String((mDir.Path() + "/missing.hlp").c_str()));
  EXPECT_FALSE(maHelp.Start(100));
  EXPECT_EQ(maData.mhHelpInstance, 0u);
  maHelp.SetHelpFile(String(maFile.c_str()));
  EXPECT_TRUE(maHelp.Start(100));
  ASSERT_NE(maData.mhHelpInstance, 0u);
  PmTestSpyWindow(maData.mhHelpInstance, TRUE);
  PmTestSpyClear();
  auto aSent = [] {
    std::vector<ULONG> a;
    for (ULONG i = 0; i < PmTestSpyCount(); ++i) {
      PMSPYMSG m;
      PmTestSpyQuery(i, &m);
      a.push_back(m.msg);
    }
    PmTestSpyClear();
    return a;
  };
  maHelp.Start(200);
  EXPECT_EQ(aSent(), std::vector<ULONG>{HM_DISPLAY_HELP});
  std::string aOther = mDir.Path() + "/other.hlp";
  std::ofstream(aOther) << ".panel 7 Seven\nseven\n";
  maHelp.SetHelpFile(String(aOther.c_str()));
  maHelp.Start(7);
  EXPECT_EQ(aSent(), (std::vector<ULONG>{HM_SET_HELP_LIBRARY_NAME, HM_DISPLAY_HELP}));
  EXPECT_EQ(ViewerTitle(), "Help - Seven");  // a file without a title
  WorkWindow aApp(nullptr, WINSTYLE_APP);
  aApp.SetText(String("Showcase"));
  maHelp.Start(7);
  EXPECT_EQ(aSent(), (std::vector<ULONG>{HM_SET_HELP_WINDOW_TITLE, HM_DISPLAY_HELP}));
  EXPECT_EQ(ViewerTitle(), "Showcase - Seven");
  PmTestSpyWindow(maData.mhHelpInstance, FALSE);
}

TEST_F(HelpTest, ContextHelpAsksTheFocusWindowThenItsParents) {
  HelpWindow aTop;
  HelpWindow aChild(&aTop);
  Place(aTop, 100, 100, 300, 200);
  aChild.SetPosSizePixel(Point(10, 10), Size(100, 50));
  aChild.Show();
  aChild.ChangeHelpId(200);
  aChild.GrabFocus();
  Run();
  Key(VK_F1);
  ASSERT_EQ(aChild.maRequests.size(), 1u);
  EXPECT_EQ(aChild.maRequests[0].mnMode, HELPMODE_F1);
  EXPECT_EQ(ViewerTitle(), "Help Test - Fonts");
  // Without an id the parent is asked; a top-level window without one shows the index.
  aChild.ChangeHelpId(0);
  aChild.GrabFocus();
  Run();
  Key(VK_F1);
  EXPECT_EQ(aChild.maRequests.size(), 2u);
  EXPECT_EQ(aTop.maRequests.size(), 1u);
  EXPECT_EQ(ViewerTitle(), "Help Test - Index");
  // Without a Help object nothing happens (the parent is not asked either); context help
  // switched off leaves F1 alone.
  maApp.ChangeHelp(nullptr);
  aChild.GrabFocus();
  Run();
  Key(VK_F1);
  EXPECT_EQ(aChild.maRequests.size(), 3u);
  EXPECT_EQ(aTop.maRequests.size(), 1u);
  maApp.DisableHelp(HELPMODE_F1);
  EXPECT_FALSE(maApp.IsHelpEnabled(HELPMODE_ALL));
  EXPECT_TRUE(maApp.IsHelpEnabled(HELPMODE_EXTHELP));
  EXPECT_TRUE(maData.mbHelpHookInstalled);
  aChild.GrabFocus();
  Run();
  Key(VK_F1);
  EXPECT_EQ(aChild.maRequests.size(), 3u);
  maApp.DisableHelp(HELPMODE_ALL);
  EXPECT_FALSE(maData.mbHelpHookInstalled);
}

TEST_F(HelpTest, TheEntryFieldOfACombinationBoxAsksTheBox) {
  HelpWindow aTop;
  Place(aTop, 100, 100, 300, 200);
  HWND hCombo = WinCreateWindow(aTop.GethWnd(), WC_COMBOBOX, "", CBS_DROPDOWN | WS_VISIBLE, 10, 10, 120, 100,
                                aTop.GethWnd(), HWND_TOP, 5, nullptr, nullptr);
  HWND hEdit = WinWindowFromID(hCombo, CBID_EDIT);
  ASSERT_NE(hEdit, 0u);
  PmTestSpyWindow(hCombo, TRUE);
  PmTestSpyClear();
  EXPECT_TRUE(internal::HelpFilter(hEdit, WM_HELP, 0, 0));
  BOOL bAsked = FALSE;
  for (ULONG i = 0; i < PmTestSpyCount(); ++i) {
    PMSPYMSG m;
    PmTestSpyQuery(i, &m);
    bAsked |= m.msg == QXM_HELPREQUEST && LONGFROMMP(m.mp1) == HELPKIND_CONTEXT;
  }
  EXPECT_TRUE(bAsked);
  PmTestSpyWindow(hCombo, FALSE);
  WinDestroyWindow(hCombo);
}

TEST_F(HelpTest, ExtendedHelpTakesTheNextClick) {
  HelpWindow aWin;
  aWin.mbPass = FALSE;
  Place(aWin, 100, 100, 300, 200);
  aWin.GrabFocus();
  MoveTo(aWin, 50, 50);
  Key(VK_F1, VK_SHIFT);
  EXPECT_TRUE(maData.mbExtHelpActive);
  EXPECT_EQ(maApp.mnExtHelpOn, 1);
  ASSERT_NE(maData.mhHelpPointer, 0u);
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), maData.mhHelpPointer);
  size_t nMoves = aWin.Take("move").size();
  MoveTo(aWin, 60, 60);
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), maData.mhHelpPointer);
  EXPECT_EQ(aWin.Take("move").size(), nMoves);  // mouse moves are the help mode's
  // Plain characters reach the window; other virtual keys are swallowed.
  size_t nKeys = aWin.Take("key").size();
  PmTestType("a");
  Run();
  Key(VK_LEFT);
  auto aKeys = aWin.Take("key");
  ASSERT_EQ(aKeys.size(), nKeys + 1);
  EXPECT_EQ(aKeys.back().mcChar, 'a');
  size_t nDowns = aWin.Take("down").size();
  ClickAt(aWin, 70, 40);
  Pump();
  ASSERT_EQ(aWin.maRequests.size(), 1u);
  EXPECT_EQ(aWin.maRequests[0].mnMode, HELPMODE_EXTHELP);
  EXPECT_EQ(aWin.Take("down").size(), nDowns);
  EXPECT_FALSE(maData.mbExtHelpActive);
  EXPECT_EQ(maApp.mnExtHelpOff, 1);
  // The next click is the window's again.
  ClickAt(aWin, 70, 40);
  Pump();
  EXPECT_EQ(aWin.Take("down").size(), nDowns + 1);
  EXPECT_EQ(aWin.maRequests.size(), 1u);
}

TEST_F(HelpTest, F1OrEscapeDuringExtendedHelpOnlyEndIt) {
  HelpWindow aWin;
  aWin.mbPass = FALSE;
  ShowFocused(aWin);
  for (USHORT nKey : {USHORT(VK_F1), USHORT(VK_ESC)}) {
    Key(VK_F1, VK_SHIFT);
    ASSERT_TRUE(maData.mbExtHelpActive);
    Key(nKey);
    EXPECT_FALSE(maData.mbExtHelpActive);
    EXPECT_TRUE(aWin.maRequests.empty());
  }
  EXPECT_EQ(maApp.mnExtHelpOn, 2);
  EXPECT_EQ(maApp.mnExtHelpOff, 2);
  // Extended help switched off leaves Shift+F1 to the window.
  maApp.DisableHelp(HELPMODE_EXTHELP);
  Key(VK_F1, VK_SHIFT);
  EXPECT_FALSE(maData.mbExtHelpActive);
}

TEST_F(HelpTest, HelpKeysWhileAMenuIsOpenAreNotTaken) {
  HelpWindow aWin;
  aWin.mbPass = FALSE;
  ShowFocused(aWin);
  int nDummy = 0;
  maData.mpMenuContainer->Insert(&nDummy);
  size_t nKeys = aWin.Take("key").size();
  Key(VK_F1, VK_SHIFT);
  Key(VK_F1, VK_ALT);
  Key(VK_F1);
  EXPECT_FALSE(maData.mbExtHelpActive);
  EXPECT_FALSE(Help::IsBalloonModeEnabled());
  EXPECT_TRUE(aWin.maRequests.empty());
  EXPECT_GE(aWin.Take("key").size(), nKeys + 2);  // Shift+F1 and Alt+F1 went on to the window
  maData.mpMenuContainer->Remove(&nDummy);
}

TEST_F(HelpTest, BalloonsFollowThePointerAfterTheirDelay) {
  HelpWindow aLeft, aRight;
  Place(aLeft, 100, 100, 200, 150);
  Place(aRight, 400, 100, 200, 150);
  aLeft.SetHelpText(String("Left window"));
  aRight.SetHelpText(String("Right window"));
  aLeft.GrabFocus();
  Run();
  Key(VK_F1, VK_ALT);
  ASSERT_TRUE(Help::IsBalloonModeEnabled());
  MoveTo(aLeft, 50, 40);
  ASSERT_TRUE(Balloon());
  EXPECT_STREQ(Balloon()->GetText().GetStr(), "Left window");
  EXPECT_FALSE(Balloon()->IsVisible());
  Advance(69);
  EXPECT_FALSE(Balloon()->IsVisible());
  Advance(1);
  ASSERT_TRUE(Balloon()->IsVisible());
  EXPECT_EQ(aLeft.maRequests.back().mnMode, HELPMODE_BALLOON);
  // The tail points at the pointer: side 0 in the upper left quarter.
  Point aTail = aLeft.OutputToScreenPixel(Point(50, 40));
  EXPECT_EQ(Balloon()->GetSide(), 0);
  EXPECT_EQ(Balloon()->GetPosPixel(), Point(aTail.X() - 3, aTail.Y()));
  // The same text again leaves the balloon where it is.
  MoveTo(aLeft, 120, 90);
  Advance(70);
  EXPECT_EQ(Balloon()->GetPosPixel(), Point(aTail.X() - 3, aTail.Y()));
  EXPECT_TRUE(Balloon()->IsVisible());
  // Another text hides it and shows it again 70 ms later.
  MoveTo(aRight, 20, 20);
  EXPECT_FALSE(Balloon()->IsVisible());
  Advance(70);
  EXPECT_TRUE(Balloon()->IsVisible());
  EXPECT_STREQ(Balloon()->GetText().GetStr(), "Right window");
  // A click clears it; Alt+F1 switches the mode off; Help::Start does too.
  ClickAt(aRight, 20, 20);
  EXPECT_FALSE(Balloon()->IsVisible());
  Key(VK_F1, VK_ALT);
  EXPECT_FALSE(Help::IsBalloonModeEnabled());
  EXPECT_FALSE(Help::ShowBalloon(Point(1, 1), String("x")));
  Key(VK_F1, VK_ALT);
  ASSERT_TRUE(Help::IsBalloonModeEnabled());
  maHelp.Start(100);
  EXPECT_FALSE(Help::IsBalloonModeEnabled());
  // Balloon help switched off: the switches answer FALSE.
  maApp.DisableHelp(HELPMODE_BALLOON);
  EXPECT_FALSE(Help::EnableBalloonMode());
  EXPECT_FALSE(Help::DisableBalloonMode());
}

TEST_F(HelpTest, TheBalloonWaitsForTheApplicationToBeActive) {
  HelpWindow aWin;
  Place(aWin, 100, 100, 300, 200);
  aWin.SetHelpText(String("Waiting"));
  aWin.GrabFocus();
  Run();
  Key(VK_F1, VK_ALT);
  maData.mbAppActive = FALSE;
  MoveTo(aWin, 30, 30);
  Advance(70);
  EXPECT_FALSE(Balloon()->IsVisible());
  EXPECT_TRUE(Balloon()->IsTimerActive());  // it keeps asking
  maData.mbAppActive = TRUE;
  Advance(70);
  EXPECT_TRUE(Balloon()->IsVisible());
}

TEST_F(HelpTest, AltF1WithAButtonHeldEndsWhenTheButtonsAreReleased) {
  HelpWindow aWin;
  aWin.mbCaptureOnDown = TRUE;
  Place(aWin, 100, 100, 300, 200);
  aWin.SetHelpText(String("Held"));
  MoveTo(aWin, 30, 30);
  PmTestMouseDown(1);
  Run();
  aWin.GrabFocus();
  Run();
  Key(VK_F1, VK_ALT);
  ASSERT_TRUE(Help::IsBalloonModeEnabled());
  EXPECT_TRUE(maData.mbBalloonButton);
  MoveTo(aWin, 40, 40);
  EXPECT_TRUE(Help::IsBalloonModeEnabled());
  PmTestMouseUp(1);
  Run();
  MoveTo(aWin, 50, 50);
  EXPECT_FALSE(Help::IsBalloonModeEnabled());
  EXPECT_FALSE(maData.mbBalloonButton);
}

TEST_F(HelpTest, TheBalloonHidesOverATitleBarAndAnotherQueuesWindow) {
  HelpWindow aWin;
  Place(aWin, 100, 100, 300, 200);
  aWin.SetHelpText(String("Over me"));
  ULONG nFlags = FCF_TITLEBAR | FCF_BORDER;
  HWND hFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &nFlags, nullptr, "titled", 0, 0, 0, nullptr);
  WinSetWindowPos(hFrame, 0, 100, 100, 200, 80, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  OtherThreadFrame aOther;
  aWin.GrabFocus();
  Run();
  auto aShowOver = [&] {
    MoveTo(aWin, 30, 30);
    Advance(70);
    ASSERT_TRUE(Balloon()->IsVisible());
  };
  Key(VK_F1, VK_ALT);
  aShowOver();
  HWND hTitle = WinWindowFromID(hFrame, FID_TITLEBAR);
  SWP s;
  WinQueryWindowPos(hTitle, &s);
  POINTL p{s.x + 20, s.y + s.cy / 2};
  WinMapWindowPoints(hFrame, HWND_DESKTOP, &p, 1);
  PmTestMouseMove(p.x, p.y);
  Run();
  Advance(70);
  EXPECT_FALSE(Balloon()->IsVisible());
  aShowOver();
  PmTestMouseMove(700, 300);  // inside the other thread's frame (600, 400 to 800, 550 in PM)
  Run();
  PmTestMouseMove(700, 450);
  Run();
  Advance(70);
  EXPECT_FALSE(Balloon()->IsVisible());
  WinDestroyWindow(hFrame);
}

// A balloon laid out for a text at a point, with the side its quarter gives.
internal::BalloonWindow* LaidOut(const Point& rPos, const String& rText) {
  Help::ShowBalloon(rPos, rText);
  internal::BalloonWindow* p = internal::Balloon();
  p->LayOut();
  return p;
}

TEST_F(HelpTest, BalloonLayout) {
  ASSERT_TRUE(Help::EnableBalloonMode());
  Point aPos(100, 100);
  const struct {
    USHORT mnLen;
    long mnWidth;
  } aWidths[] = {{10, 80}, {41, 100}, {61, 120}, {81, 140}, {101, 160}};
  for (const auto& c : aWidths) {
    String aText;
    for (USHORT i = 0; i < c.mnLen; ++i) aText += String(i % 4 == 3 ? " " : "a");
    EXPECT_EQ(LaidOut(aPos, aText)->GetOutputSizePixel().Width(), c.mnWidth) << c.mnLen;
  }
  long nH = Balloon()->GetTextSize(String()).Height();
  // 200 characters without a break: one line as wide as the text + 10.
  String aLong;
  for (int i = 0; i < 200; ++i) aLong += String("x");
  internal::BalloonWindow* p = LaidOut(aPos, aLong);
  EXPECT_EQ(p->GetLineCount(), 1);
  EXPECT_EQ(p->GetOutputSizePixel().Width(), p->GetTextSize(aLong).Width() + 10);
  // One short line is three lines high.
  p = LaidOut(aPos, String("Short"));
  EXPECT_EQ(p->GetLineCount(), 1);
  EXPECT_EQ(p->GetOutputSizePixel().Height(), 3 * nH + 22);
  // Line feeds break after themselves and show as blanks.
  p = LaidOut(aPos, String("one\ntwo\nthree\nfour"));
  ASSERT_EQ(p->GetLineCount(), 4);
  EXPECT_EQ(p->GetLineStart(1), 4);
  EXPECT_EQ(p->GetLineStart(2), 8);
  EXPECT_EQ(p->GetLineStart(3), 14);
  EXPECT_STREQ(p->GetShownText().GetStr(), "one two three four");
  EXPECT_EQ(p->GetOutputSizePixel().Height(), 4 * nH + 22);
  // More than 39 breaks: the rest forms the last line.
  String aMany;
  for (int i = 0; i < 60; ++i) aMany += String("n\n");
  p = LaidOut(aPos, aMany);
  EXPECT_EQ(p->GetLineCount(), 39);
  EXPECT_EQ(p->GetLineStart(38), 76);
  EXPECT_EQ(p->GetLineStart(39), 120);
  // The quarter of the screen gives the side; lower right: above and left of the point.
  short nW = short(maData.mnScreenWidth), nSH = short(maData.mnScreenHeight);
  const struct {
    Point maAt;
    USHORT mnSide;
  } aSides[] = {{Point(10, 10), 0}, {Point(nW - 10, 10), 1}, {Point(10, nSH - 10), 2}, {Point(nW - 10, nSH - 10), 3}};
  const char* aTexts[] = {"side 0", "side 1", "side 2", "side 3"};
  for (const auto& c : aSides) {
    p = LaidOut(c.maAt, String(aTexts[c.mnSide]));
    EXPECT_EQ(p->GetSide(), c.mnSide);
  }
  Size aSize = p->GetSizePixel();
  EXPECT_EQ(p->GetPosPixel(), Point(nW - 10 - (aSize.Width() - 3), nSH - 10 - aSize.Height()));
}

TEST_F(HelpTest, BalloonLooks) {
  ASSERT_TRUE(Help::EnableBalloonMode());
  short nW = short(maData.mnScreenWidth), nSH = short(maData.mnScreenHeight);
  const Point aAt[] = {Point(200, 200), Point(nW - 200, 200), Point(200, nSH - 200), Point(nW - 200, nSH - 200)};
  for (USHORT n = 0; n < 4; ++n) {
    Help::ShowBalloon(aAt[n], String("Balloon\ntwo lines"));
    Advance(70);
    internal::BalloonWindow* p = Balloon();
    ASSERT_TRUE(p->IsVisible());
    ASSERT_EQ(p->GetSide(), n);
    HWND h = p->GethFrameWnd();
    SWP s;
    WinQueryWindowPos(h, &s);
    std::vector<uint32_t> aPels(size_t(s.cx * s.cy));
    PmTestCapture(h, nullptr, reinterpret_cast<ULONG*>(aPels.data()), ULONG(aPels.size()));
    std::string aName = "balloon_side" + std::to_string(n);
    qxtest::CheckReferenceImage(aPels, s.cx, s.cy, "window/reference/" + aName + ".png", aName);
    Help::ShowBalloon(aAt[n], String());
  }
  // The balloon lets the mouse through.
  EXPECT_EQ(LONG(LONGFROMMR(WinSendMsg(Balloon()->GethWnd(), WM_HITTEST, 0, 0))), LONG(HT_TRANSPARENT));
}

class HelpBox : public MessBox {
 public:
  using MessBox::MessBox;
  void RequestHelp(const HelpEvent& r) override { maModes.push_back(r.GetMode()); }
  std::vector<HelpMode> maModes;
};

TEST_F(HelpTest, TheMessageBoxHelpButtonReachesTheBox) {
  HelpBox aBox(nullptr, MSGBOX_OK, String("t"), String("m"));
  aBox.ChangeHelpId(42);
  qxtest::ModalScript aScript;
  aScript.Then([] {
    HWND hBox = WinQueryActiveWindow(HWND_DESKTOP);
    HWND hHelp = qxtest::FindControl(hBox, WC_BUTTON, "Help");
    WinSendMsg(hBox, WM_COMMAND, MPFROMSHORT(WinQueryWindowUShort(hHelp, QWS_ID)), MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0));
  });
  aScript.Then([] {
    PmTestKeyPress(VK_ESC, 0);
    PmTestRunQueues();
  });
  aBox.Execute();
  ASSERT_EQ(aBox.maModes.size(), 1u);
  EXPECT_EQ(aBox.maModes[0], HELPMODE_F1);
  // Without an executing box the hook leaves the request to the platform.
  EXPECT_FALSE(HelpHook(mhAB, HLPM_WINDOW, SHORT(HELP_MSGBOX_TOPIC), 0, nullptr));
  EXPECT_FALSE(HelpHook(mhAB, HLPM_FRAME, 1, 0, nullptr));
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

// Menus reach help through the entries they fill; here a stand-in for them records what help
// asks of which menu. PM item ids of 1000 and more belong to the "library menu" 1, the
// application menu is 2.
struct MenuCall {
  uintptr_t mnMenu;
  USHORT mnItem;
  HelpMode mnMode;
  Point maPos;
};
std::vector<MenuCall> sMenuCalls;

class HelpMenuTest : public HelpTest {
 protected:
  void SetUp() override {
    HelpTest::SetUp();
    sMenuCalls.clear();
    internal::HelpMenuEntries& m = internal::HelpMenus();
    maSaved = m;
    m.mpFindItem = [](USHORT nPMId, Menu*& rMenu, USHORT& rItem) -> BOOL {
      if (nPMId < 1000) return FALSE;
      rMenu = reinterpret_cast<Menu*>(uintptr_t(1));
      rItem = USHORT(nPMId - 1000);
      return TRUE;
    };
    m.mpRequestHelp = [](Menu* pMenu, USHORT nItem, const HelpEvent& r) {
      sMenuCalls.push_back({reinterpret_cast<uintptr_t>(pMenu), nItem, r.GetMode(), r.GetMousePosPixel()});
      if (r.GetMode() == HELPMODE_BALLOON) Help::ShowBalloon(r.GetMousePosPixel(), String("item"));
    };
    m.mpAppMenu = []() { return reinterpret_cast<Menu*>(uintptr_t(2)); };
  }
  void TearDown() override {
    internal::HelpMenus() = maSaved;
    HelpTest::TearDown();
  }
  internal::HelpMenuEntries maSaved;
};

TEST_F(HelpMenuTest, TheHelpHookAsksTheItemsMenuOrTheApplicationMenu) {
  RECTL aRect{30, 40, 90, 60};
  EXPECT_TRUE(HelpHook(mhAB, HLPM_MENU, 1005, 0, &aRect));
  ASSERT_EQ(sMenuCalls.size(), 1u);
  EXPECT_EQ(sMenuCalls[0].mnMenu, 1u);
  EXPECT_EQ(sMenuCalls[0].mnItem, 5);
  EXPECT_EQ(sMenuCalls[0].mnMode, HELPMODE_F1);
  EXPECT_EQ(sMenuCalls[0].maPos, Point(30, 60));  // (left, top) as the platform gives them
  EXPECT_TRUE(HelpHook(mhAB, HLPM_MENU, 12, 0, &aRect));
  ASSERT_EQ(sMenuCalls.size(), 2u);
  EXPECT_EQ(sMenuCalls[1].mnMenu, 2u);
  EXPECT_EQ(sMenuCalls[1].mnItem, 0);
  EXPECT_EQ(sMenuCalls[1].mnMode, HELPMODE_EXTHELP);
}

TEST_F(HelpMenuTest, AMenuItemChosenDuringExtendedHelpAsksItsMenu) {
  HelpWindow aWin;
  ShowFocused(aWin);
  Key(VK_F1, VK_SHIFT);
  ASSERT_TRUE(maData.mbExtHelpActive);
  WinPostMsg(aWin.GethWnd(), WM_COMMAND, MPFROMSHORT(1007), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  Pump();
  ASSERT_EQ(sMenuCalls.size(), 1u);
  EXPECT_EQ(sMenuCalls[0].mnMenu, 1u);
  EXPECT_EQ(sMenuCalls[0].mnItem, 7);
  EXPECT_EQ(sMenuCalls[0].mnMode, HELPMODE_EXTHELP);
  EXPECT_FALSE(maData.mbExtHelpActive);
  EXPECT_EQ(maApp.mnExtHelpOff, 1);
}

TEST_F(HelpMenuTest, BalloonsOverMenuItemsOpenAwayFromTheMenu) {
  HelpWindow aWin;
  ShowFocused(aWin);
  Key(VK_F1, VK_ALT);
  ASSERT_TRUE(Help::IsBalloonModeEnabled());
  LONG nW = maData.mnScreenWidth, nH = maData.mnScreenHeight;
  // A stand-in for a menu window (its item rectangle is empty: the middle is its bottom).
  HWND hMenu = WinCreateWindow(HWND_DESKTOP, WC_STATIC, "", 0, 0, 0, 10, 10, 0, HWND_TOP, 0, nullptr, nullptr);
  const struct {
    LONG mnX, mnY;  // PM position of the menu window
    USHORT mnSide;
    LONG mnPointX, mnPointY;
  } aCases[] = {
      {50, nH - 100, 0, 50 + 120 - 5, 100},          // room on the right, upper half
      {nW - 200, nH - 100, 1, nW - 200 + 5, 100},    // room on the left
      {50, 100, 2, 50 + 120 - 5, nH - 100},          // lower half
      {nW - 200, 100, 3, nW - 200 + 5, nH - 100},
  };
  for (const auto& c : aCases) {
    WinSetWindowPos(hMenu, 0, c.mnX, c.mnY, 120, 80, SWP_MOVE | SWP_SIZE);
    sMenuCalls.clear();
    Help::ShowBalloon(Point(0, 0), String());
    WinSendMsg(aWin.GethWnd(), WM_MENUSELECT, MPFROM2SHORT(1003, TRUE), MPFROMHWND(hMenu));
    ASSERT_EQ(sMenuCalls.size(), 1u);
    EXPECT_EQ(sMenuCalls[0].mnMode, HELPMODE_BALLOON);
    EXPECT_EQ(sMenuCalls[0].maPos, Point(short(c.mnPointX), short(c.mnPointY))) << c.mnSide;
    EXPECT_EQ(Balloon()->GetSide(), c.mnSide);
    EXPECT_EQ(maData.mnBalloonSide, 0);  // the hint lasts for the request only
  }
  // An item of no library menu, or of the application menu, clears the balloon.
  WinSendMsg(aWin.GethWnd(), WM_MENUSELECT, MPFROM2SHORT(3, TRUE), MPFROMHWND(hMenu));
  EXPECT_EQ(Balloon()->GetText().Len(), 0);
  // While a menu is open mouse moves show nothing.
  WinSendMsg(aWin.GethWnd(), WM_INITMENU, 0, MPFROMHWND(hMenu));
  EXPECT_EQ(maData.mnBalloonMenuDepth, 1);
  aWin.SetHelpText(String("window"));
  MoveTo(aWin, 30, 30);
  EXPECT_EQ(Balloon()->GetText().Len(), 0);
  WinSendMsg(aWin.GethWnd(), WM_MENUEND, 0, MPFROMHWND(hMenu));
  EXPECT_EQ(maData.mnBalloonMenuDepth, 0);
  MoveTo(aWin, 40, 40);
  EXPECT_STREQ(Balloon()->GetText().GetStr(), "window");
  WinDestroyWindow(hMenu);
}

}  // namespace
}  // namespace wintest
