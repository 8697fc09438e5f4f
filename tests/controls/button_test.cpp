// The buttons in a window: clicks by mouse and keyboard, the radio group's checked flag, the
// three-state cycle, the group styles, the OK, Cancel and Help behaviour and the focus.
#include <memory>
#include <utility>

#include "controls_fixture.h"
#include "modal_script.h"

namespace ctltest {
namespace {

using Names = std::vector<std::string>;

ULONG PMStyle(const Window& r) { return WinQueryWindowULong(r.GethWnd(), QWL_STYLE); }

// A modal dialog of a standard dialog's window type (their classes come later).
class StandardDialog : public ModalDialog {
 public:
  explicit StandardDialog(Window* pParent) : ModalDialog(RSC_FONTDIALOG, pParent, 0) {}
};

TEST_F(ControlTest, PushButtonClickAndSpaceCallTheHandlerWithTheButton) {
  PushButton aButton(mpParent, WINSTYLE_TABSTOP);
  aButton.SetText("~Go");
  aButton.ChangeClickHdl(LINK(&maRec, Recorder, Click));
  Put(aButton, 10, 10, 80, 30);
  Click(aButton);
  ASSERT_EQ(maRec.Names(), Names{"click"});
  EXPECT_EQ(maRec.maCalls[0].mpControl, &aButton);
  ASSERT_TRUE(aButton.HasFocus());
  Key(VK_SPACE, ' ');
  EXPECT_EQ(maRec.Names(), (Names{"click", "click"}));
  // A link set replaces the previous one, which comes back.
  Recorder aOther;
  Link aOld = aButton.ChangeClickHdl(LINK(&aOther, Recorder, Click));
  EXPECT_EQ(aOld, LINK(&maRec, Recorder, Click));
  EXPECT_EQ(aButton.GetClickHdl(), LINK(&aOther, Recorder, Click));
}

TEST_F(ControlTest, RadioButtonClicksOnlyWhenItBecomesChecked) {
  RadioButton aA(mpParent), aB(mpParent), aC(mpParent);
  RadioButton* aAll[] = {&aA, &aB, &aC};
  for (int i = 0; i < 3; ++i) {
    aAll[i]->ChangeClickHdl(LINK(&maRec, Recorder, Click));
    Put(*aAll[i], 10, (short)(10 + 30 * i), 100, 24);
  }
  auto clicked = [&] {
    std::vector<void*> a;
    for (auto& c : maRec.maCalls) a.push_back(c.mpControl);
    return a;
  };
  Click(aB);
  Click(aB);
  Click(aC);
  Click(aB);
  EXPECT_EQ(clicked(), (std::vector<void*>{&aB, &aC, &aB}));
  EXPECT_TRUE(aB.IsChecked());
  EXPECT_FALSE(aC.IsChecked());
  // Checked by the program: no Click, and a click on it fires none either.
  aA.Check(TRUE);
  EXPECT_TRUE(aA.IsChecked());
  Click(aA);
  EXPECT_EQ(clicked().size(), 3u);
}

TEST_F(ControlTest, GroupStylesFollowThePreviousSibling) {
  struct Case {
    const char* mpWhat;
    int mnFirst, mnSecond;  // 0 push, 1 radio, 2 check, 3 three-state
    BOOL mbGroup;
  };
  const Case kCases[] = {
      {"radio after radio", 1, 1, FALSE},   {"radio after push", 0, 1, TRUE},
      {"check after check", 2, 2, FALSE},   {"three-state after check", 2, 3, FALSE},
      {"push after push", 0, 0, FALSE},     {"check after radio", 1, 2, TRUE},
  };
  auto make = [&](int n, Window* pParent) -> Control* {
    switch (n) {
      case 0: return new PushButton(pParent);
      case 1: return new RadioButton(pParent);
      case 2: return new CheckBox(pParent);
      default: return new TriStateBox(pParent);
    }
  };
  for (const Case& c : kCases) {
    Window aParent(mpParent);
    Control* pFirst = make(c.mnFirst, &aParent);
    Control* pSecond = make(c.mnSecond, &aParent);
    EXPECT_TRUE(PMStyle(*pFirst) & WS_GROUP) << c.mpWhat;
    EXPECT_EQ((PMStyle(*pSecond) & (WS_GROUP | WS_TABSTOP)) != 0, c.mbGroup) << c.mpWhat;
    delete pSecond;
    delete pFirst;
  }
  // The style bits add to the rule.
  Window aParent(mpParent);
  RadioButton aA(&aParent), aB(&aParent, WINSTYLE_GROUP);
  EXPECT_TRUE(PMStyle(aB) & WS_GROUP);
  // A standard dialog keeps a check box after a push button in the button's group; another
  // dialog does not.
  StandardDialog aStandard(mpParent);
  ModalDialog aOther(mpParent, 0);
  PushButton aPush1(&aStandard), aPush2(&aOther);
  CheckBox aCheck1(&aStandard), aCheck2(&aOther);
  EXPECT_FALSE(PMStyle(aCheck1) & WS_GROUP);
  EXPECT_TRUE(PMStyle(aCheck2) & WS_GROUP);
}

TEST_F(ControlTest, TriStateBoxCyclesItsStates) {
  TriStateBox aBox(mpParent);
  aBox.ChangeClickHdl(LINK(&maRec, Recorder, Click));
  Put(aBox, 10, 10, 120, 24);
  std::vector<int> aStates;
  for (int i = 0; i < 4; ++i) {
    Click(aBox);
    aStates.push_back(aBox.GetState());
  }
  EXPECT_EQ(aStates, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(maRec.maCalls.size(), 4u);
  aBox.ChangeState(STATE_NOCHECK);
  aBox.EnableTriState(FALSE);
  aStates.clear();
  for (int i = 0; i < 4; ++i) {
    Click(aBox);
    aStates.push_back(aBox.GetState());
  }
  EXPECT_EQ(aStates, (std::vector<int>{1, 0, 1, 0}));
  // The third state is refused while disabled, and leaving it falls back to no check.
  EXPECT_EQ(aBox.ChangeState(STATE_DONTKNOW), STATE_NOCHECK);
  EXPECT_EQ(aBox.GetState(), STATE_NOCHECK);
  aBox.EnableTriState(TRUE);
  aBox.ChangeState(STATE_DONTKNOW);
  aBox.EnableTriState(FALSE);
  EXPECT_EQ(aBox.GetState(), STATE_NOCHECK);
  EXPECT_FALSE(aBox.IsTriStateEnabled());
  EXPECT_EQ(maRec.maCalls.size(), 8u);  // the program's changes click nothing
}

TEST_F(ControlTest, OKAndCancelWithoutHandlersEndOrCloseTheirDialog) {
  // In a modal dialog, clicked: Execute answers 1 for OK and 0 for Cancel.
  for (BOOL bCancel : {FALSE, TRUE}) {
    ModalDialog aDlg(mpParent, WINSTYLE_MOVEABLE);
    aDlg.ChangeOutputSizePixel(Size(240, 100));
    OKButton aOK(&aDlg);
    CancelButton aCancel(&aDlg);
    aOK.SetPosSizePixel(Point(10, 50), Size(90, 30));
    aCancel.SetPosSizePixel(Point(120, 50), Size(90, 30));
    aOK.Show();
    aCancel.Show();
    qxtest::ModalScript aScript;
    aScript.Then([&] { Click(bCancel ? (Window&)aCancel : (Window&)aOK); });
    EXPECT_EQ(aDlg.Execute(), bCancel ? 0 : 1) << bCancel;
  }
  // In a modeless dialog: its Close when it is closeable, else nothing; in a plain window:
  // nothing.
  for (WindowStyle nStyle : {WINSTYLE_CLOSEABLE, (WindowStyle)0}) {
    ModelessDialog aDlg(mpParent, WINSTYLE_MOVEABLE | nStyle);
    OKButton aOK(&aDlg);
    aDlg.Show();
    Run();
    aOK.Click();
    Run();
    EXPECT_EQ(aDlg.IsVisible(), nStyle == 0) << nStyle;
  }
  Window aPlain(mpParent);
  aPlain.Show();
  CancelButton aPlainCancel(&aPlain);
  aPlainCancel.Click();
  EXPECT_TRUE(aPlain.IsVisible());
  // With a handler, the handler only: the dialog goes on until it is ended otherwise.
  ModalDialog aDlg(mpParent, WINSTYLE_MOVEABLE);
  OKButton aOK(&aDlg);
  aOK.ChangeClickHdl(LINK(&maRec, Recorder, Click));
  BOOL bRunning = FALSE;
  qxtest::ModalScript aScript;
  aScript.Then([&] { aOK.Click(); }).Then([&] {
    bRunning = aDlg.IsInExecute();
    aDlg.EndDialog(7);
  });
  EXPECT_EQ(aDlg.Execute(), 7);
  EXPECT_TRUE(bRunning);
  EXPECT_EQ(maRec.Names(), Names{"click"});
  // Without a dialog: a closeable work window closes, another stays.
  for (WindowStyle nStyle : {WINSTYLE_CLOSEABLE, (WindowStyle)0}) {
    WorkWindow aWork(nullptr, nStyle | WINSTYLE_MOVEABLE);
    aWork.SetPosSizePixel(Point(500, 100), Size(200, 120));
    aWork.Show();
    Run();
    CancelButton aCancel(&aWork);
    aCancel.Click();
    Run();
    EXPECT_EQ(aWork.IsVisible(), nStyle == 0) << nStyle;
  }
  // The texts come from the application's international settings.
  International aIntl = maApp.GetAppInternational();
  HelpButton aHelp(mpParent);
  EXPECT_EQ(OKButton(mpParent).GetText(), aIntl.GetOKButtonText());
  EXPECT_EQ(CancelButton(mpParent).GetText(), aIntl.GetCancelButtonText());
  EXPECT_EQ(aHelp.GetText(), aIntl.GetHelpButtonText());
}

// Esc, WM_CLOSE and the system menu's Close on a modal dialog press its Cancel button, else its
// OK button; a closeable dialog without either closes; the platform never ends the application.
TEST_F(ControlTest, EscAndCloseOnADialogPressItsCancelElseItsOKButton) {
  enum How { ESC, WMCLOSE, SYSCLOSE };
  struct Case {
    const char* mpWhat;
    BOOL mbOK, mbCancel, mbCancelHdl;
    WindowStyle mnStyle;
    How meHow;
    short mnWant;  // 7: still running afterwards, ended by the script
  };
  const Case kCases[] = {
      {"Esc, OK and Cancel", TRUE, TRUE, FALSE, 0, ESC, 0},
      {"WM_CLOSE, OK and Cancel", TRUE, TRUE, FALSE, 0, WMCLOSE, 0},
      {"Close item, Cancel", FALSE, TRUE, FALSE, 0, SYSCLOSE, 0},
      {"Esc, only OK", TRUE, FALSE, FALSE, 0, ESC, 1},
      {"WM_CLOSE, only OK", TRUE, FALSE, FALSE, 0, WMCLOSE, 1},
      {"Esc, Cancel with a handler", TRUE, TRUE, TRUE, WINSTYLE_CLOSEABLE, ESC, 7},
      {"Esc, no buttons, not closeable", FALSE, FALSE, FALSE, 0, ESC, 7},
      {"Esc, no buttons, closeable", FALSE, FALSE, FALSE, WINSTYLE_CLOSEABLE, ESC, 0},
  };
  for (const Case& c : kCases) {
    maRec.maCalls.clear();
    ModalDialog aDlg(mpParent, WINSTYLE_MOVEABLE | c.mnStyle);
    OKButton* pOK = c.mbOK ? new OKButton(&aDlg, WINSTYLE_TABSTOP) : nullptr;
    CancelButton* pCancel = c.mbCancel ? new CancelButton(&aDlg, WINSTYLE_TABSTOP) : nullptr;
    EXPECT_EQ(DialogAccess::OKButton(aDlg), pOK) << c.mpWhat;
    EXPECT_EQ(DialogAccess::CancelButton(aDlg), pCancel) << c.mpWhat;
    for (Window* p : {(Window*)pOK, (Window*)pCancel})
      if (p) p->Show();
    if (c.mbCancelHdl) pCancel->ChangeClickHdl(LINK(&maRec, Recorder, Click));
    qxtest::ModalScript aScript;
    aScript
        .Then([&] {
          if (c.meHow == ESC) Key(VK_ESC);
          if (c.meHow == WMCLOSE) WinPostMsg(aDlg.GethWnd(), WM_CLOSE, 0, 0);
          if (c.meHow == SYSCLOSE)
            WinPostMsg(aDlg.GethFrameWnd(), WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE),
                       MPFROM2SHORT(CMDSRC_MENU, FALSE));
        })
        .Then([&] { aDlg.EndDialog(7); });
    EXPECT_EQ(aDlg.Execute(), c.mnWant) << c.mpWhat;
    EXPECT_EQ(maRec.maCalls.size(), c.mbCancelHdl ? 1u : 0u) << c.mpWhat;
    if (c.mbCancelHdl) {
      EXPECT_EQ(maRec.maCalls[0].mpControl, pCancel);
    }
    QMSG aMsg;
    EXPECT_FALSE(WinPeekMsg(mhAB, &aMsg, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << c.mpWhat;
    delete pCancel;
    delete pOK;
    // Buttons that are gone are forgotten.
    EXPECT_FALSE(DialogAccess::OKButton(aDlg) || DialogAccess::CancelButton(aDlg)) << c.mpWhat;
  }
}

// The OK and Cancel buttons of a dialog record are the dialog's: Esc presses Cancel, Enter in
// the entry field the default OK button, a click on either its own.
TEST_F(ControlTest, TheButtonsOfADialogRecordEndIt) {
  enum How { ESC, ENTER, CLICK_OK, CLICK_CANCEL };
  const struct {
    How meHow;
    short mnWant;
  } kCases[] = {{ESC, 0}, {ENTER, 1}, {CLICK_OK, 1}, {CLICK_CANCEL, 0}};
  for (const auto& c : kCases) {
    ModalDialog aDlg(mpParent, ResId(110));
    ASSERT_TRUE(WindowAccess::ResChildren(aDlg));
    ASSERT_EQ(WindowAccess::ResChildren(aDlg)->Count(), 3u);
    auto child = [&](ULONG n) { return (Window*)WindowAccess::ResChildren(aDlg)->GetObject(n); };
    EXPECT_EQ(DialogAccess::OKButton(aDlg), child(1));
    EXPECT_EQ(DialogAccess::CancelButton(aDlg), child(2));
    qxtest::ModalScript aScript;
    aScript.Then([&] {
      if (c.meHow == ESC) Key(VK_ESC);
      if (c.meHow == ENTER) {
        child(0)->GrabFocus();
        Key(VK_NEWLINE);
      }
      if (c.meHow == CLICK_OK) Click(*child(1));
      if (c.meHow == CLICK_CANCEL) Click(*child(2));
    });
    EXPECT_EQ(aDlg.Execute(), c.mnWant) << c.meHow;
  }
}

// A dialog with an OK or Cancel button has the system menu's Close enabled when it is shown
// and while it executes, even when it is not closeable.
TEST_F(ControlTest, ADialogWithOKOrCancelHasItsCloseItemEnabled) {
  auto closeDisabled = [](const Window& r) {
    HWND hSysMenu = WinWindowFromID(r.GethFrameWnd(), FID_SYSMENU);
    EXPECT_TRUE(hSysMenu);
    return (SHORT1FROMMR(WinSendMsg(hSysMenu, MM_QUERYITEMATTR, MPFROM2SHORT(SC_CLOSE, TRUE),
                                    MPFROMSHORT(MIA_DISABLED))) & MIA_DISABLED) != 0;
  };
  for (int nButton = 0; nButton < 3; ++nButton) {  // none, OK, Cancel
    ModelessDialog aModeless(mpParent, WINSTYLE_MOVEABLE);
    ModalDialog aModal(mpParent, WINSTYLE_MOVEABLE);
    std::unique_ptr<PushButton> pShown, pRun;
    if (nButton == 1) pShown.reset(new OKButton(&aModeless)), pRun.reset(new OKButton(&aModal));
    if (nButton == 2)
      pShown.reset(new CancelButton(&aModeless)), pRun.reset(new CancelButton(&aModal));
    aModeless.Show();
    Run();
    EXPECT_EQ(closeDisabled(aModeless), nButton == 0) << nButton;
    BOOL bDisabled = TRUE;
    qxtest::ModalScript aScript;
    aScript.Then([&] {
      bDisabled = closeDisabled(aModal);
      aModal.EndDialog(2);
    });
    EXPECT_EQ(aModal.Execute(), 2);
    EXPECT_EQ(bDisabled, nButton == 0) << nButton;
  }
}

TEST_F(ControlTest, ASystemDialogBeingBuiltListsItsButtonsAndLibraryControls) {
  // The standard dialogs fill the hook with their list; the test plays that part.
  static std::vector<Window*> saListed;
  saListed.clear();
  auto& rHooks = internal::DlgHooks();
  auto pOld = std::exchange(rHooks.mpAddSysDialogControl, [](Window* p) { saListed.push_back(p); });
  PushButton aPush(mpParent);
  OKButton aOK(mpParent);
  CheckBox aCheck(mpParent);
  Edit aEdit(mpParent);
  Control aCtl(mpParent);
  FixedBitmap aBitmap(mpParent);
  FixedIcon aIcon(mpParent);
  rHooks.mpAddSysDialogControl = pOld;
  EXPECT_EQ(saListed, (std::vector<Window*>{&aPush, &aOK, &aCtl, &aBitmap, &aIcon}));
}

class TestHelpButton : public HelpButton {
 public:
  using HelpButton::HelpButton;
  void RequestHelp(const HelpEvent& r) override {
    maHelp.push_back(r);
    HelpButton::RequestHelp(r);
  }
  std::vector<HelpEvent> maHelp;
};

TEST_F(ControlTest, HelpButtonAsksHelpOfTheFocusWindow) {
  Edit aEdit(mpParent, WINSTYLE_BORDER);
  TestHelpButton aHelp(mpParent);
  aHelp.ChangeClickHdl(LINK(&maRec, Recorder, Click));
  Put(aEdit, 10, 10, 150, 24);
  Put(aHelp, 10, 50, 80, 30);
  aEdit.GrabFocus();
  Run();
  ASSERT_TRUE(aEdit.HasFocus());
  PmTestSpyWindow(aEdit.GethWnd(), TRUE);
  PmTestSpyClear();
  Click(aHelp);
  PmTestSpyWindow(aEdit.GethWnd(), FALSE);
  std::vector<PMSPYMSG> aHelpMsgs;
  for (ULONG i = 0; i < PmTestSpyCount(); ++i) {
    PMSPYMSG m;
    if (PmTestSpyQuery(i, &m) && m.msg == WM_HELP) aHelpMsgs.push_back(m);
  }
  ASSERT_EQ(aHelpMsgs.size(), 1u);
  EXPECT_EQ(SHORT1FROMMP(aHelpMsgs[0].mp1), WinQueryWindowUShort(aEdit.GethWnd(), QWS_ID));
  EXPECT_EQ(LONGFROMMP(aHelpMsgs[0].mp2), 0x00010001u);
  EXPECT_TRUE(maRec.maCalls.empty());
  EXPECT_TRUE(aHelp.maHelp.empty());
  EXPECT_TRUE(aEdit.HasFocus());
  // With the focus itself: Click, then help at the pointer.
  aHelp.GrabFocus();
  Run();
  ASSERT_TRUE(aHelp.HasFocus());
  PmTestMouseMove(300, 200);
  Key(VK_SPACE, ' ');
  EXPECT_EQ(maRec.Names(), Names{"click"});
  ASSERT_EQ(aHelp.maHelp.size(), 1u);
  EXPECT_EQ(aHelp.maHelp[0].GetMode(), HELPMODE_F1);
  EXPECT_EQ(aHelp.maHelp[0].GetMousePosPixel(), Pointer::GetPosPixel());
}

class FocusButton : public PushButton {
 public:
  using PushButton::PushButton;
  void GetFocus() override {
    maCalls.push_back("focus");
    if (mpTarget) mpTarget->GrabFocus();
    // Still here while the handler runs: the request waits.
    mbHadFocusDuring = HasFocus();
  }
  void LoseFocus() override { maCalls.push_back("lose"); }
  std::vector<std::string> maCalls;
  Window* mpTarget = nullptr;
  BOOL mbHadFocusDuring = FALSE;
};

TEST_F(ControlTest, FocusIntoAndOutOfAButtonAndAnEntryField) {
  FocusButton aButton(mpParent);
  Edit aEdit(mpParent, WINSTYLE_BORDER);
  aEdit.ChangeGetFocusHdl(LINK(&maRec, Recorder, Focus));
  aEdit.ChangeLoseFocusHdl(LINK(&maRec, Recorder, Lose));
  Put(aButton, 10, 10, 80, 30);
  Put(aEdit, 10, 50, 150, 24);
  aButton.GrabFocus();
  Run();
  aEdit.GrabFocus();
  Run();
  aButton.GrabFocus();
  Run();
  EXPECT_EQ(aButton.maCalls, (Names{"focus", "lose", "focus"}));
  EXPECT_EQ(maRec.Names(), (Names{"focus", "lose"}));
  EXPECT_EQ(maRec.maCalls[0].mpControl, &aEdit);
  // A GrabFocus in GetFocus takes effect afterwards.
  aButton.mpTarget = &aEdit;
  aEdit.GrabFocus();
  Run();
  aButton.GrabFocus();
  Run();
  EXPECT_TRUE(aButton.mbHadFocusDuring);
  EXPECT_TRUE(aEdit.HasFocus());
}

}  // namespace
}  // namespace ctltest



namespace ctltest {
namespace {

// The keys of a dialog reach its controls: Tab leaves a radio group for the next tab stop,
// Space there toggles a check box and presses a push button.
TEST_F(ControlTest, TabAndSpaceInADialogReachItsButtons) {
  ModelessDialog aDlg(mpParent, WINSTYLE_MOVEABLE | WINSTYLE_CLOSEABLE);
  aDlg.ChangeOutputSizePixel(Size(240, 160));
  RadioButton aSmall(&aDlg), aLarge(&aDlg);
  CheckBox aSave(&aDlg);
  PushButton aApply(&aDlg);
  aSave.Check(TRUE);
  aSave.ChangeClickHdl(LINK(&maRec, Recorder, Click));
  aApply.ChangeClickHdl(LINK(&maRec, Recorder, Click));
  Put(aSmall, 10, 10, 100, 24);
  Put(aLarge, 10, 40, 100, 24);
  Put(aSave, 10, 70, 100, 24);
  Put(aApply, 10, 100, 100, 28);
  aDlg.Show();
  Run();
  Click(aLarge);
  ASSERT_TRUE(aLarge.HasFocus());
  Key(VK_TAB);
  ASSERT_TRUE(aSave.HasFocus());
  Key(VK_SPACE, ' ');
  EXPECT_FALSE(aSave.IsChecked());
  Key(VK_TAB);
  ASSERT_TRUE(aApply.HasFocus());
  Key(VK_SPACE, ' ');
  EXPECT_EQ(maRec.Names(), (Names{"click", "click"}));
}

}  // namespace
}  // namespace ctltest
