// The buttons in a window: clicks by mouse and keyboard, the radio group's checked flag, the
// three-state cycle, the group styles, the OK, Cancel and Help behaviour and the focus.
#include "controls_fixture.h"

namespace ctltest {
namespace {

using Names = std::vector<std::string>;

ULONG PMStyle(const Window& r) { return WinQueryWindowULong(r.GethWnd(), QWL_STYLE); }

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
  // A standard dialog keeps a check box after a push button in the button's group.
  static Window* spStandard = nullptr;
  static const internal::DialogEntries kEntries = {
      nullptr, nullptr, nullptr, [](Window* p) { return (BOOL)(p == spStandard); }, nullptr};
  const internal::DialogEntries* pOld = internal::SetDialogEntries(&kEntries);
  Window aStandard(mpParent), aOther(mpParent);
  spStandard = &aStandard;
  PushButton aPush1(&aStandard), aPush2(&aOther);
  CheckBox aCheck1(&aStandard), aCheck2(&aOther);
  EXPECT_FALSE(PMStyle(aCheck1) & WS_GROUP);
  EXPECT_TRUE(PMStyle(aCheck2) & WS_GROUP);
  internal::SetDialogEntries(pOld);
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

// The dialog subsystem's part, played by the test.
struct FakeDialogs {
  static inline std::vector<std::string> saCalls;
  static inline Window* spModal = nullptr;
  static inline Window* spCloseable = nullptr;
  static void Record(Window*, PushButton*, BOOL bCancel) {
    saCalls.push_back(bCancel ? "record cancel" : "record ok");
  }
  static BOOL End(Window* p, short n) {
    if (p != spModal) return FALSE;
    saCalls.push_back("end " + std::to_string(n));
    return TRUE;
  }
  static BOOL Close(Window* p) {
    if (p != spCloseable) return FALSE;
    saCalls.push_back("close");
    return TRUE;
  }
  static constexpr internal::DialogEntries kEntries = {Record, End, Close, nullptr, nullptr};
};

TEST_F(ControlTest, OKAndCancelEndAModalParentElseCloseACloseableOne) {
  const internal::DialogEntries* pOld = internal::SetDialogEntries(&FakeDialogs::kEntries);
  FakeDialogs::saCalls.clear();
  Window aModal(mpParent), aCloseable(mpParent), aPlain(mpParent);
  FakeDialogs::spModal = &aModal;
  FakeDialogs::spCloseable = &aCloseable;
  for (Window* pParent : {&aModal, &aCloseable, &aPlain}) {
    OKButton aOK(pParent);
    CancelButton aCancel(pParent);
    aOK.Click();
    aCancel.Click();
  }
  EXPECT_EQ(FakeDialogs::saCalls, (Names{"end 1", "end 0", "close", "close"}));
  // With a handler, the handler only; in a dialog, the buttons are recorded.
  FakeDialogs::saCalls.clear();
  OKButton aOK(&aModal);
  aOK.ChangeClickHdl(LINK(&maRec, Recorder, Click));
  aOK.Click();
  EXPECT_EQ(maRec.Names(), Names{"click"});
  EXPECT_TRUE(FakeDialogs::saCalls.empty());
  WindowAccess::Kind(aPlain) |= WINKIND_DIALOG;
  {
    OKButton aDlgOK(&aPlain);
    CancelButton aDlgCancel(&aPlain);
  }
  WindowAccess::Kind(aPlain) &= ~WINKIND_DIALOG;
  EXPECT_EQ(FakeDialogs::saCalls, (Names{"record ok", "record cancel"}));
  internal::SetDialogEntries(pOld);
  // Without a dialog subsystem's entries: a closeable work window closes, another stays.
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
  EXPECT_EQ(aOK.GetText(), aIntl.GetOKButtonText());
  EXPECT_EQ(CancelButton(mpParent).GetText(), aIntl.GetCancelButtonText());
  EXPECT_EQ(aHelp.GetText(), aIntl.GetHelpButtonText());
}

TEST_F(ControlTest, ASystemDialogBeingBuiltListsItsButtonsAndLibraryControls) {
  static std::vector<Window*> saListed;
  static const internal::DialogEntries kEntries = {
      nullptr, nullptr, nullptr, nullptr, [](Window* p) { saListed.push_back(p); }};
  const internal::DialogEntries* pOld = internal::SetDialogEntries(&kEntries);
  saListed.clear();
  PushButton aPush(mpParent);
  OKButton aOK(mpParent);
  CheckBox aCheck(mpParent);
  Edit aEdit(mpParent);
  Control aCtl(mpParent);
  FixedBitmap aBitmap(mpParent);
  FixedIcon aIcon(mpParent);
  internal::SetDialogEntries(pOld);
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
  EXPECT_EQ(aHelp.maHelp[0].GetMode(), HELPMODE_CONTEXT);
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
