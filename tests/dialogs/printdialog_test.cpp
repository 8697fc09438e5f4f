// PrinterSetupDialog and PrintDialog over spool profiles of no, one and three queues: the
// refusals, the direct job properties, the choice of a printer and its options, the print
// dialog's radio logic, its Setup, what OK gives back and a job printed with it, the
// application's controls in the column, the records and the dialogs' look.
#include "dialogs/PrintImpl.h"
#include "modal_script.h"
#include "pm_controls.h"
#include "print_fixture.h"
#include "window_fixture.h"

namespace printtest {
namespace {

using qxtest::ModalScript;

// The third queue next to kSmall and kMono. The first part of the pair is the queue's name; the
// first field of the second part is the name that the dialogs list, "Wide printer".
const std::pair<std::string, std::string> kWide = {
    "Wide", "Wide printer;WIDE;TESTDRV.Wide;colour;36;*Tiny 40x30 2 2 2 2;"};

// Steps for the driver's job-properties dialog, whose loop does not serve the modal script:
// a message posted to a window of the test's, which that loop dispatches.
// Until that dialog is active the message goes round again (at most a few times).
std::function<void()> sPropsStep;
// mp1 carries the number of rounds, 0 when InProps posts the message. Posting it again puts it
// behind what is already queued, so the dialog can open between two rounds. At round 50 the step
// runs whatever window is active, so a dialog that never opens leads to failed expectations and
// not to an endless loop.
MRESULT EXPENTRY PropsScriptProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  if (nMsg != WM_USER) return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
  char aClass[32] = {};
  WinQueryClassName(WinQueryActiveWindow(HWND_DESKTOP), sizeof aClass, aClass);
  LONG nRound = LONGFROMMP(mp1);
  if (std::string(aClass) != "PMJobProperties" && nRound < 50) {
    WinPostMsg(hWnd, WM_USER, MPFROMLONG(nRound + 1), nullptr);
    return 0;
  }
  // The step is taken out of sPropsStep before it runs, so a further message can't run it a second
  // time, not even from a loop the step itself opens. With no step set nothing happens.
  if (auto f = std::exchange(sPropsStep, nullptr)) f();
  return 0;
}

class PrintDlgTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(mhAB, "PrintDlgScript", PropsScriptProc, 0, 0));
    mhScript = WinCreateWindow(HWND_OBJECT, "PrintDlgScript", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
  }
  void TearDown() override {
    // A step left over may hold references to locals of the test that has just ended. The
    // international settings are put back here so that a test which leaves early through an ASSERT
    // does not pass its language on. The base class goes last, the reverse of SetUp.
    sPropsStep = nullptr;
    WinDestroyWindow(mhScript);
    GetpApp()->ChangeAppInternational(International());
    PrintTest::TearDown();
  }
  // What the job-properties dialog about to open does.
  void InProps(std::function<void()> f) {
    // One step is held at a time: a second call before the first has run replaces it. Call this
    // just before the Execute or the click that opens the job properties, since the message goes
    // round a limited number of times.
    sPropsStep = std::move(f);
    WinPostMsg(mhScript, WM_USER, nullptr, nullptr);
  }
  HWND mhScript = 0;
  void Three() { Queues({kSmall, kMono, kWide}, "SMALL"); }
  static HWND Active() { return WinQueryActiveWindow(HWND_DESKTOP); }
  static std::string Title(HWND h) {
    char a[200] = {};
    WinQueryWindowText(h, sizeof a, a);
    return a;
  }
  static void Key(USHORT nKey) {
    PmTestKeyPress(nKey, 0);
    PmTestRunQueues();
  }
  static void Click(Window& rWin) {
    qxtest::ClickControl(rWin.GethFrameWnd() ? rWin.GethFrameWnd() : rWin.GethWnd());
  }
  static JobSetup SetupOf(Printer& r) {
    JobSetup a;
    r.GetJobSetup(&a);
    return a;
  }
};

TEST_F(PrintDlgTest, RefusedWithoutAPrinterOrDuringAJob) {
  Three();
  PrinterSetupDialog aSetup(nullptr);
  PrintDialog aPrint(nullptr);
  // No script is prepared here, so these calls must return 0 by themselves, without opening a
  // dialog that would wait for input.
  EXPECT_EQ(aSetup.Execute(), 0);
  EXPECT_EQ(aPrint.Execute(), 0);
  Printer aPrinter;
  aSetup.ChangePrinter(&aPrinter);
  aPrint.ChangePrinter(&aPrinter);
  ASSERT_TRUE(aPrinter.StartJob(String("busy")));
  EXPECT_EQ(aSetup.Execute(), 0);
  EXPECT_EQ(aPrint.Execute(), 0);
  EXPECT_TRUE(aPrinter.AbortJob());
  // A system without printers: the printer object stands for none.
  Profile("");
  Printer aNone;
  aSetup.ChangePrinter(&aNone);
  EXPECT_EQ(aSetup.Execute(), 0);
}

TEST_F(PrintDlgTest, OnePrinterWithoutAddedControlsRunsItsJobPropertiesDirectly) {
  Queues({kSmall}, "SMALL");
  Printer aPrinter;
  PrinterSetupDialog aDlg(nullptr);
  aDlg.ChangePrinter(&aPrinter);
  std::string aSeen;
  // Queued before Execute, because with one printer and no added controls Execute goes straight to
  // the driver's dialog. Its result is 1 even though the step leaves that dialog with Esc.
  InProps([&] {
    aSeen = Title(Active());
    Key(VK_ESC);
  });
  EXPECT_EQ(aDlg.Execute(), 1);
  EXPECT_EQ(aSeen, "Job properties: Small printer");
}

TEST_F(PrintDlgTest, AnotherPrinterItsOptionsAndOKSwitchTheJobSetupCancelChangesNothing) {
  Three();
  Printer aPrinter;
  ASSERT_EQ(std::string(aPrinter.GetPrinterName().GetStr()), "Small printer");
  JobSetup aBefore = SetupOf(aPrinter);
  // Cancel comes first, so that both rounds start from "Small printer". In the other order the OK
  // round would already have switched aPrinter to "Mono printer".
  for (BOOL bOK : {FALSE, TRUE}) {
    PrinterSetupDialog aDlg(nullptr);
    aDlg.ChangePrinter(&aPrinter);
    ImplPrintDlg& r = PrintDlgAccess::Impl(aDlg);
    std::vector<std::string> aListed;
    std::string aProps;
    ModalScript aScript;
    aScript.Then([&] {
      aListed = qxtest::ListItems(r.mpPrinters->GethWnd());
      EXPECT_EQ(std::string(r.mpPrinters->GetSelectEntry().GetStr()), "Small printer");
      EXPECT_FALSE(r.mpHelp->IsVisible());
      r.mpPrinters->SelectEntry(String("Mono printer"));
      // Queued from within the script's step, because the click on Options runs the driver's
      // dialog in a loop of its own. The checks after that click count on the job properties being
      // closed again.
      InProps([&] {
        aProps = Title(Active());
        qxtest::ClickControl(Active(), WC_BUTTON, "Landscape");
        Key(VK_ENTER);
      });
      Click(*r.mpOptions);

      Printer* pWork = PrintDlgAccess::WorkPrinter(aDlg);
      ASSERT_TRUE(pWork);
      // The choice and its options go to a work printer that the dialog holds, while aPrinter is
      // left alone until OK. After Execute the work printer is gone, whichever button ended the
      // dialog.
      EXPECT_EQ(std::string(pWork->GetPrinterName().GetStr()), "Mono printer");
      qxtest::ClickControl(Active(), WC_BUTTON, bOK ? "OK" : "Cancel");
    });
    EXPECT_EQ(aDlg.Execute(), bOK ? 1 : 0);
    EXPECT_EQ(aListed, (std::vector<std::string>{"Small printer", "Mono printer", "Wide printer"}));
    EXPECT_EQ(aProps, "Job properties: Mono printer");
    EXPECT_FALSE(PrintDlgAccess::WorkPrinter(aDlg));
    if (!bOK) {
      EXPECT_EQ(std::string(aPrinter.GetPrinterName().GetStr()), "Small printer");
      EXPECT_TRUE(SetupOf(aPrinter) == aBefore);
    }
  }
  EXPECT_EQ(std::string(aPrinter.GetPrinterName().GetStr()), "Mono printer");
  Printer aPlainMono(String("Mono printer"));
  EXPECT_TRUE(SetupOf(aPrinter) != SetupOf(aPlainMono));  // landscape came over
  EXPECT_EQ(aPrinter.GetOutputSizePixel().Width(), aPlainMono.GetOutputSizePixel().Height());
}

TEST_F(PrintDlgTest, RadioLogicSetupAndWhatOKGivesBack) {
  Three();
  Printer aPrinter;
  PrintDialog aDlg(nullptr);
  aDlg.ChangePrinter(&aPrinter);
  aDlg.ChangeFirstPage(2);
  aDlg.ChangeLastPage(9);
  aDlg.EnableRange();
  aDlg.EnableSelection(FALSE);
  aDlg.ChangeCopyCount(2);
  // This makes the Collate box usable without ticking it. The later click on the box is what makes
  // IsCollate() TRUE.
  aDlg.EnableCollate();
  ImplPrintDlg& r = PrintDlgAccess::Impl(aDlg);
  std::string aFile = mDir + "/out.pdf";
  Point aSetupPos;
  ModalScript aScript;
  aScript.Then([&] {
    // All is chosen at first although the range is enabled. The page fields already hold 2 and 9
    // but stay disabled until Range is clicked.
    EXPECT_TRUE(r.mpAll->IsChecked());
    EXPECT_FALSE(r.mpSelection->IsEnabled());
    EXPECT_FALSE(r.mpFrom->IsEnabled());
    EXPECT_EQ(r.mpFrom->GetValue(), 2);
    EXPECT_EQ(r.mpTo->GetValue(), 9);
    EXPECT_EQ(std::string(r.mpPrinter->GetText().GetStr()), "Small printer");
    EXPECT_FALSE(r.mpFileName->IsEnabled());
    Click(*r.mpRange);
    EXPECT_TRUE(r.mpFrom->IsEnabled());
    HWND hFocus = WinQueryFocus(HWND_DESKTOP);
    EXPECT_TRUE(hFocus == r.mpFrom->GethWnd() || WinQueryWindow(hFocus, QW_PARENT) == r.mpFrom->GethWnd());
    r.mpFrom->SetValue(3);
    r.mpTo->SetValue(5);
    Click(*r.mpFile);
    EXPECT_TRUE(r.mpFileName->IsEnabled());
    EXPECT_FALSE(r.mpOK->IsEnabled());  // no name yet
    r.mpFileName->GrabFocus();
    PmTestType(aFile.c_str());
    PmTestRunQueues();
    EXPECT_TRUE(r.mpOK->IsEnabled());
    Click(*r.mpPrinter);
    EXPECT_FALSE(r.mpFileName->IsEnabled());
    // The name typed before survives the switch to the printer and back: it is not typed again,
    // yet it is the print file checked at the end.
    Click(*r.mpFile);
    r.mpCopies->SetValue(3);
    Click(*r.mpCollate);
    // This click is the last act of the step, since the next step expects the set-up dialog to be
    // the active window.
    Click(*r.mpSetup);
  });
  aScript.Then([&] {
    // The set-up dialog over the print dialog.
    PrinterSetupDialog* pSetup = aDlg.GetSetupDialog();
    ASSERT_TRUE(pSetup);
    aSetupPos = pSetup->GetPosPixel();
    EXPECT_EQ(Active(), pSetup->GethFrameWnd());
    EXPECT_EQ(WinQueryWindow(pSetup->GethFrameWnd(), QW_OWNER), aDlg.GethFrameWnd());
    PrintDlgAccess::Impl(*pSetup).mpPrinters->SelectEntry(String("Wide printer"));
    qxtest::ClickControl(Active(), WC_BUTTON, "OK");
  });
  aScript.Then([&] {
    EXPECT_EQ(std::string(r.mpPrinter->GetText().GetStr()), "Wide printer");
    qxtest::ClickControl(Active(), WC_BUTTON, "OK");
  });
  EXPECT_EQ(aDlg.Execute(), 1);
  // An expectation inside a step that never ran can't fail. The count shows that all three steps
  // did run.
  EXPECT_EQ(aScript.Ran(), 3u);
  EXPECT_EQ(aSetupPos.X(), aDlg.GetPosPixel().X() + 20);
  EXPECT_EQ(aSetupPos.Y(), aDlg.GetPosPixel().Y() + 20);
  EXPECT_EQ(aDlg.GetCopyCount(), 3);
  EXPECT_TRUE(aDlg.IsCollate());
  EXPECT_TRUE(aDlg.IsRange());
  EXPECT_FALSE(aDlg.IsSelection());
  EXPECT_EQ(aDlg.GetFirstPage(), 3);
  EXPECT_EQ(aDlg.GetLastPage(), 5);
  EXPECT_EQ(std::string(aPrinter.GetPrinterName().GetStr()), "Wide printer");
  EXPECT_TRUE(aPrinter.IsPrintToFile());
  EXPECT_EQ(std::string(aPrinter.GetPrintFile().GetStr()), aFile);
  // A job printed now: the copies and the file of the dialog.
  ASSERT_TRUE(aPrinter.StartJob(String("from the dialog")));
  ASSERT_TRUE(aPrinter.StartPage());
  DrawPage(aPrinter, 1);
  ASSERT_TRUE(aPrinter.EndPage());
  ASSERT_TRUE(aPrinter.EndJob());
  PmTestAdvanceClock(50);
  Pump();
  PMSPOOLJOB j = LastJob();
  EXPECT_EQ(j.cCopies, 3u);
  EXPECT_EQ(std::string(j.szFile), aFile);
  EXPECT_TRUE(std::filesystem::exists(aFile));
}

TEST_F(PrintDlgTest, SelectionAndCancel) {
  Three();
  Printer aPrinter;
  PrintDialog aDlg(nullptr);
  aDlg.ChangePrinter(&aPrinter);
  aDlg.EnableSelection();
  aDlg.ChangeSelection(TRUE);
  aDlg.ChangeCopyCount(4);
  ImplPrintDlg& r = PrintDlgAccess::Impl(aDlg);
  ModalScript aScript;
  aScript.Then([&] {
    EXPECT_TRUE(r.mpSelection->IsChecked());
    EXPECT_FALSE(r.mpRange->IsEnabled());
    EXPECT_FALSE(r.mpCollate->IsEnabled());
    EXPECT_EQ(r.mpCopies->GetValue(), 4);
    r.mpCopies->SetValue(7);
    qxtest::ClickControl(Active(), WC_BUTTON, "Cancel");
  });
  EXPECT_EQ(aDlg.Execute(), 0);
  // The 7 entered in the dialog is dropped and the 4 set before Execute stays. The printer still
  // has its single copy, so the dialog's count is not passed on when the user cancels.
  EXPECT_EQ(aDlg.GetCopyCount(), 4);
  EXPECT_EQ(aPrinter.GetCopyCount(), 1);
}

// Below the dialog's own controls, one under the other, the dialog wide enough for their texts.
TEST_F(PrintDlgTest, ApplicationControlsGoInAColumnAndWidenTheDialog) {
  Queues({kSmall}, "SMALL");
  Printer aPrinter;
  PrinterSetupDialog aSetup(nullptr);
  PrintDialog aPrint(nullptr);
  for (SystemDialog* pDlg : {static_cast<SystemDialog*>(&aSetup), static_cast<SystemDialog*>(&aPrint)}) {
    PushButton aFirst(pDlg);
    aFirst.SetText(String("A much longer text than either of the two dialogs was ever meant to hold, written out here at some length, really"));
    aFirst.ChangeSizePixel(Size(60, 24));
    PushButton aSecond(pDlg);
    aSecond.SetText(String("Two"));
    aSecond.ChangeSizePixel(Size(60, 24));
    ASSERT_EQ(pDlg->GetControlList()->Count(), 2u);
    aSetup.ChangePrinter(&aPrinter);
    aPrint.ChangePrinter(&aPrinter);
    ImplPrintDlg& r = pDlg == &aSetup ? PrintDlgAccess::Impl(aSetup) : PrintDlgAccess::Impl(aPrint);
    Size aBase = r.maBaseSize;
    ModalScript aScript;
    aScript.Then([&] {
      long nBottom = r.mpOK->GetPosPixel().Y() + r.mpOK->GetSizePixel().Height();
      EXPECT_GT(aFirst.GetPosPixel().Y(), nBottom - 1);
      // The buttons were given a height of 24, so a top more than 23 pixels below the first one's
      // top means that the second starts at or below the first one's lower edge.
      EXPECT_GT(aSecond.GetPosPixel().Y(), aFirst.GetPosPixel().Y() + 23);
      EXPECT_EQ(aFirst.GetPosPixel().X(), aSecond.GetPosPixel().X());
      long nText = aFirst.GetTextSize(aFirst.GetText()).Width();
      // The width of 60 set above is too small for the long text, so the dialog widens the button
      // to the text plus 12 pixels.
      EXPECT_EQ(aFirst.GetSizePixel().Width(), nText + 12);
      EXPECT_GT(pDlg->GetOutputSizePixel().Width(), aBase.Width());
      EXPECT_GE(pDlg->GetOutputSizePixel().Width(), aFirst.GetPosPixel().X() + nText + 12);
      EXPECT_GE(pDlg->GetOutputSizePixel().Height(), aSecond.GetPosPixel().Y() + 24);
      // The dialog's own controls stay where they were, from the top.
      EXPECT_EQ(r.mpOK->GetPosPixel(), pDlg->LogicToPixel(pDlg == &aSetup ? Point(162, 6) : Point(6, 70), MapMode(MAP_APPFONT)));
      qxtest::ClickControl(Active(), WC_BUTTON, "Cancel");
    });
    // Even with one printer the dialog itself runs: it has the application's controls.
    EXPECT_EQ(pDlg->Execute(), 0) << pDlg->GetText().GetStr();
    EXPECT_EQ(aScript.Ran(), 1u);
  }
}

TEST_F(PrintDlgTest, FromTheirRecordsAndTheirLookInEnglishAndGerman) {
  Three();
  {
    PrinterSetupDialog aSetup(nullptr, ResId(21));
    EXPECT_EQ(std::string(aSetup.GetText().GetStr()), "Choose a printer");
    PrintDialog aPrint(nullptr, ResId(22));
    EXPECT_EQ(std::string(aPrint.GetText().GetStr()), "Print");
    EXPECT_EQ(aPrint.GetHelpId(), 43u);
  }
  Printer aPrinter;
  for (BOOL bGerman : {FALSE, TRUE}) {
    // Set before the dialogs are built, so that they are created with the texts of that language.
    // TearDown puts the default back after the German round.
    GetpApp()->ChangeAppInternational(bGerman ? International(LANGUAGE_GERMAN, COUNTRY_GERMANY) : International());
    std::string aLang = bGerman ? "-de" : "-en";
    PrinterSetupDialog aSetup(nullptr);
    PrintDialog aPrint(nullptr);
    aPrint.ChangeHelpId(7);
    aPrint.EnableRange();
    aPrint.ChangeLastPage(12);
    EXPECT_EQ(std::string(aSetup.GetText().GetStr()), bGerman ? "Drucker Einstellungen" : "Printer Setup");
    EXPECT_EQ(std::string(aPrint.GetText().GetStr()), bGerman ? "Drucken" : "Print");
    for (SystemDialog* pDlg : {static_cast<SystemDialog*>(&aSetup), static_cast<SystemDialog*>(&aPrint)}) {
      aSetup.ChangePrinter(&aPrinter);
      aPrint.ChangePrinter(&aPrinter);
      std::string aName = (pDlg == &aSetup ? "printersetup" : "print") + aLang;
      ModalScript aScript;
      aScript.Then([&] {
        // The name joins dialog and language, which gives four references: "printersetup-en",
        // "print-en", "printersetup-de" and "print-de". EndDialog follows the check because the
        // window must still be open while it is compared.
        wintest::CheckReference(pDlg->GethFrameWnd(), aName, "dialogs");
        pDlg->EndDialog(0);
      });
      pDlg->Execute();
      EXPECT_EQ(aScript.Ran(), 1u);
    }
  }
}

}  // namespace
}  // namespace printtest
