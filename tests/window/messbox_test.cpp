// Message boxes: the platform style from the style bits, the answers, the help button, the
// owner and the application window, system modal boxes, the preset boxes' titles and icons,
// bad input, and the records.
#include <string>

#include <qx/dialogs.h>

#include "modal_script.h"
#include "pm_controls.h"
#include "window/DialogImpl.h"
#include "window_fixture.h"

namespace wintest {
namespace {

using qxtest::ModalScript;

// Each test makes its box, runs it with a scripted step in place of the user, and checks the
// answer or what the step noted down.
class MessBoxTest : public WindowTest {
 protected:
  // Executes the box; step runs with the platform's box while it is open.
  short Run(MessBox& rBox, const std::function<void(HWND)>& step) {
    // The script has to stand before Execute, which returns only when the box is closed. The step
    // runs inside that loop, with the box taken from the desktop's active window, and ends with
    // the click or key that answers it.
    ModalScript aScript;
    aScript.Then([&] { step(WinQueryActiveWindow(HWND_DESKTOP)); });
    return rBox.Execute();
  }
  // Static, so that steps without a capture can call it. The queues are run at once, so the key is
  // worked off before the step goes on.
  static void Key(USHORT nVKey) {
    PmTestKeyPress(nVKey, 0);
    PmTestRunQueues();
  }
  static std::string Text(HWND hWnd) {
    char a[256] = {};
    WinQueryWindowText(hWnd, sizeof a, a);
    return a;
  }
};

TEST_F(MessBoxTest, PlatformStyleFromTheStyleBits) {
  struct Case {
    USHORT nStyle;
    ULONG nPM;
  };
  // The default bits name a button, the platform counts places: Cancel is the third button beside
  // Yes and No, but the second beside OK. Of two default bits the one for Yes or OK wins over
  // Cancel.
  const Case aCases[] = {
      {MSGBOX_YESNOCANCEL | MSGBOX_DEFCANCEL, MB_YESNOCANCEL | MB_DEFBUTTON3},
      {MSGBOX_YESNOCANCEL | MSGBOX_DEFCANCEL | MSGBOX_DEFYES, MB_YESNOCANCEL | MB_DEFBUTTON1},
      {MSGBOX_YESNOCANCEL | MSGBOX_DEFNO, MB_YESNOCANCEL | MB_DEFBUTTON2},
      {MSGBOX_OKCANCEL | MSGBOX_DEFCANCEL | MSGBOX_DEFOK, MB_OKCANCEL},
      {MSGBOX_OKCANCEL | MSGBOX_DEFCANCEL, MB_OKCANCEL | MB_DEFBUTTON2},
      {MSGBOX_RETRYCANCEL | MSGBOX_DEFCANCEL, MB_RETRYCANCEL | MB_DEFBUTTON2},
      {MSGBOX_YESNO | MSGBOX_DEFNO, MB_YESNO | MB_DEFBUTTON2},
      {MSGBOX_OK | MSGBOX_YESNO, MB_OK},  // the first button bit decides
      {0, MB_OK},
      {MSGBOX_OK | MSGBOX_SYSMODAL, MB_OK | MB_SYSTEMMODAL},
  };
  for (const Case& c : aCases) {
    MessBox aBox(nullptr, c.nStyle, String("t"), String("m"));
    EXPECT_EQ(aBox.GetPMStyle(), c.nPM | MB_MOVEABLE) << c.nStyle;
  }
  // Made while the application is asked whether it may end: system modal.
  maData.mbInExitQuery = TRUE;
  MessBox aExit(nullptr, MSGBOX_OK, String(), String("m"));
  maData.mbInExitQuery = FALSE;
  // The flag was cleared before this question, so the box must have taken it over when it was
  // made.
  EXPECT_TRUE(aExit.GetPMStyle() & MB_SYSTEMMODAL);
}

TEST_F(MessBoxTest, AnswersOfTheButtons) {
  QueryBox aQuery(nullptr, MSGBOX_YESNO, String("Sure?"));
  // The same box is executed twice, with a different answer each time: nothing of the first run
  // may stick.
  EXPECT_EQ(Run(aQuery, [](HWND h) { qxtest::ClickControl(h, WC_BUTTON, "No"); }), MSGRET_NO);
  EXPECT_EQ(Run(aQuery, [](HWND h) { qxtest::ClickControl(h, WC_BUTTON, "Yes"); }), MSGRET_YES);
  InfoBox aInfo(nullptr, String("Done."));
  // Esc answers Cancel here although the box was made without asking for a Cancel button.
  EXPECT_EQ(Run(aInfo, [](HWND) { Key(VK_ESC); }), MSGRET_CANCEL);
  EXPECT_EQ(Run(aInfo, [](HWND) { Key(VK_ENTER); }), MSGRET_OK);
  MessBox aOkCancel(nullptr, MSGBOX_OKCANCEL, String("t"), String("m"));
  EXPECT_EQ(Run(aOkCancel, [](HWND h) { qxtest::ClickControl(h, WC_BUTTON, "Cancel"); }), MSGRET_CANCEL);
  WarningBox aRetry(nullptr, MSGBOX_RETRYCANCEL, String("Again?"));
  // No default bit is given, so Enter takes the first button, Retry.
  EXPECT_EQ(Run(aRetry, [](HWND) { Key(VK_ENTER); }), MSGRET_RETRY);
  EXPECT_FALSE(maApp.IsInModalMode());
}

TEST_F(MessBoxTest, AHelpIdGivesTheHelpButton) {
  MessBox aBox(nullptr, MSGBOX_OK, String("t"), String("m"));
  aBox.ChangeHelpId(42);
  HWND hHelp = 0;
  Run(aBox, [&](HWND h) {
    // Looked up while the box is open and checked after Run, as its controls exist only that long.
    hHelp = qxtest::FindControl(h, WC_BUTTON, "Help");
    Key(VK_ESC);
  });
  EXPECT_NE(hHelp, 0u);
}

TEST_F(MessBoxTest, TheApplicationWindowIsDisabledForBoxesOfOtherWindows) {
  WorkWindow aApp(nullptr, WINSTYLE_APP | WINSTYLE_MOVEABLE);
  aApp.Show();
  ModelessDialog aDlg(&aApp, WINSTYLE_MOVEABLE);
  aDlg.Show();
  // Three levels: the control lies in the dialog, the dialog belongs to the application window.
  // The box is given the control, yet its owner must be the dialog's frame.
  TestWindow aControl(&aDlg);
  MessBox aBox(&aControl, MSGBOX_OK, String("t"), String("m"));
  BOOL bAppDisabled = FALSE;
  HWND hOwner = 0;
  Run(aBox, [&](HWND h) {
    // Read inside the step, because the window is enabled again by the time Execute returns.
    bAppDisabled = !aApp.IsEnabled();
    hOwner = WinQueryWindow(h, QW_OWNER);
    Key(VK_ENTER);
  });
  EXPECT_TRUE(bAppDisabled);
  EXPECT_EQ(hOwner, aDlg.GethFrameWnd());
  EXPECT_TRUE(aApp.IsEnabled());
  // A document window of the application: the box itself leaves the application window
  // alone; only the modal mode disables it (and marks it so).
  WorkWindow aDoc(nullptr, WINSTYLE_MOVEABLE);
  // The kind bit is set by hand to make a plain work window count as a document window; it is
  // taken off again before aDoc is destroyed.
  WindowAccess::Kind(aDoc) |= WINKIND_MDIWIN;
  MessBox aDocBox(&aDoc, MSGBOX_OK, String("t"), String("m"));
  BOOL bOnlyModal = FALSE;
  Run(aDocBox, [&](HWND) {
    // IsEnabled could not tell who disabled the window; this state bit is the modal mode's own
    // mark.
    bOnlyModal = (WindowAccess::State(aApp) & WINSTATE_MODALDISABLED) != 0;
    Key(VK_ENTER);
  });
  EXPECT_TRUE(bOnlyModal);
  EXPECT_TRUE(aApp.IsEnabled());
  WindowAccess::Kind(aDoc) &= ~WINKIND_MDIWIN;
}

TEST_F(MessBoxTest, PresetBoxesTakeTheApplicationTitleAndTheirIcon) {
  WorkWindow aApp(nullptr, WINSTYLE_APP | WINSTYLE_MOVEABLE);
  // The title has to be set before the box is made, since GetTitle is asked without executing it.
  aApp.SetText(String("Editor"));
  InfoBox aInfo(nullptr, String("Saved."));
  EXPECT_EQ(std::string(aInfo.GetTitle().GetStr()), "Editor");
  // The mask leaves only the icon bits, so buttons and MB_MOVEABLE don't disturb the comparison.
  EXPECT_EQ(aInfo.GetPMStyle() & 0xF0, ULONG(MB_INFORMATION));
  EXPECT_EQ(WarningBox(nullptr, MSGBOX_OK, String("w")).GetPMStyle() & 0xF0, ULONG(MB_WARNING));
  EXPECT_EQ(ErrorBox(nullptr, MSGBOX_OK, String("e")).GetPMStyle() & 0xF0, ULONG(MB_ERROR));
  EXPECT_EQ(QueryBox(nullptr, MSGBOX_YESNO, String("q")).GetPMStyle() & 0xF0, ULONG(MB_QUERY));
  std::string aTitle;
  HWND hIcon = 0;
  Run(aInfo, [&](HWND h) {
    aTitle = Text(h);
    hIcon = qxtest::FindControl(h, WC_STATIC, "#11");  // SPTR_ICONINFORMATION
    Key(VK_ENTER);
  });
  EXPECT_EQ(aTitle, "Editor");
  EXPECT_NE(hIcon, 0u);
}

TEST_F(MessBoxTest, EmptyAndHugeTexts) {
  MessBox aEmpty(nullptr, MSGBOX_OK, String(), String());
  std::string aTitle;
  Run(aEmpty, [&](HWND h) {
    aTitle = Text(h);
    Key(VK_ENTER);
  });
  EXPECT_EQ(aTitle, "Error");
  std::string aLong(65534, 'x');
  // Blanks at 50, 101, 152 and so on leave words of 50 letters, which gives the text places to
  // wrap.
  for (size_t i = 50; i < aLong.size(); i += 51) aLong[i] = ' ';
  MessBox aHuge(nullptr, MSGBOX_OK, String("Long"), String(aLong.c_str()));
  LONG nShown = 0;
  SWP aSwp{};
  Run(aHuge, [&](HWND h) {
    WinQueryWindowPos(h, &aSwp);
    HWND hMle = qxtest::FindControl(h, WC_MLE, nullptr);
    // Without a multi-line field nShown stays 0 and the length check below fails.
    if (hMle) nShown = WinQueryWindowTextLength(hMle);
    Key(VK_ENTER);
  });
  EXPECT_EQ(nShown, LONG(aLong.size()));
  // Platform coordinates count from the bottom, so y + cy is the top edge, which may not pass the
  // screen height.
  EXPECT_LE(aSwp.y + aSwp.cy, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
}

TEST_F(MessBoxTest, BoxesFromRecords) {
  MessBox aBox(nullptr, ResId(1));
  EXPECT_EQ(std::string(aBox.GetTitle().GetStr()), "Record title");
  EXPECT_EQ(std::string(aBox.GetMessText().GetStr()), "Record text");
  EXPECT_EQ(aBox.GetHelpId(), 0x10002u);
  EXPECT_EQ(std::string(aBox.GetHelpText().GetStr()), "Help");
  // The whole style is compared: the record's default is No, the second button, and a plain
  // MessBox adds no icon.
  EXPECT_EQ(aBox.GetPMStyle(), ULONG(MB_YESNO | MB_DEFBUTTON2 | MB_MOVEABLE));
  WorkWindow aApp(nullptr, WINSTYLE_APP | WINSTYLE_MOVEABLE);
  aApp.SetText(String("App"));
  QueryBox aQuery(nullptr, ResId(2));
  EXPECT_EQ(std::string(aQuery.GetTitle().GetStr()), "App");
  EXPECT_EQ(aQuery.GetPMStyle(), ULONG(MB_YESNOCANCEL | MB_SYSTEMMODAL | MB_MOVEABLE | MB_QUERY));
  InfoBox aInfo(nullptr, ResId(3));
  EXPECT_EQ(std::string(aInfo.GetMessText().GetStr()), "Info text");
  EXPECT_TRUE(maApp.maErrors.empty());
  // Broken records: the resource error, and no box when executed.
  for (USHORT nId : {10, 11}) {
    // Cleared for each record, so that exactly one error from this constructor is expected and
    // none left from the record before.
    maApp.maErrors.clear();
    MessBox aBroken(nullptr, ResId(nId));
    EXPECT_EQ(maApp.maErrors, std::vector<short>{EXC_RSCNOTLOADED}) << nId;
    ModalScript aNoLoop;  // a box would wait in its loop with no step to run
    EXPECT_EQ(aBroken.Execute(), MSGRET_CANCEL);
    EXPECT_FALSE(aNoLoop.RanOut());
  }
}

}  // namespace
}  // namespace wintest
