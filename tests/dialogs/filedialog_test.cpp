// FileDialog driven through the platform's file dialog as a person would: named filters, the
// checks of a chosen name with their messages, handlers, the application's own controls, the
// filter list, and Execute's analysis of the path.
#include "dialogs_fixture.h"

namespace dlgtest {
namespace {

// Records its handlers; a step may run inside each.
class LogDialog : public FileDialog {
 public:
  LogDialog(Window* pParent, WindowStyle nStyle) : FileDialog(pParent, nStyle) {}
  // The path is logged before anything decides. A set mpOnOK then replaces FileDialog::OK()
  // altogether and its return value goes back to the dialog; with none set the base class decides.
  long OK() override {
    maLog.push_back("ok " + std::string(GetPath().GetStr()));
    if (mpOnOK) return mpOnOK();
    return FileDialog::OK();
  }
  void FileSelect() override {
    maLog.push_back("file");
    if (mpOnFile) mpOnFile();
  }
  void FilterSelect() override {
    maLog.push_back("filter " + std::string(GetCurFilter().GetStr()));
    FileDialog::FilterSelect();
  }
  void RequestHelp(const HelpEvent&) override { maLog.push_back("help"); }
  std::vector<std::string> maLog;
  std::function<long()> mpOnOK;
  std::function<void()> mpOnFile;
};

class FileDialogTest : public DialogsTest {
 protected:
  // An open or save dialog on the test folder with the filter "Texts" current.
  void Prepare(LogDialog& r) {
    // The filters go in before SetCurFilter, which picks one by name. The path is a directory
    // without a file name, so the name field starts with the current filter's masks,
    // "*.TXT;*.DOC".
    r.AddFilter(String("Texts"), String("*.TXT;*.DOC"));
    r.AddFilter(String("Pictures"), String("*.PNG"));
    r.SetCurFilter(String("Texts"));
    r.SetPath(String(mDir.c_str()));
  }
};

TEST_F(FileDialogTest, CurrentFilterListsItsFilesAndTheDirectories) {
  LogDialog aDlg(nullptr, WINSTYLE_OPEN);
  Prepare(aDlg);
  std::vector<std::string> aFiles;
  std::string aName, aCurFilter;
  ModalScript aScript;
  // The step gathers its values while Execute is still running the dialog; they are checked after
  // Execute has returned. Esc ends the dialog, so Execute gives FALSE.
  aScript.Then([&] {
    aFiles = ListItems(WinWindowFromID(Active(), DID_FILES_LB));
    aName = Item(Active(), DID_FILENAME_ED);
    aCurFilter = aDlg.GetCurFilter().GetStr();
    Key(VK_ESC);
  });
  EXPECT_FALSE(aDlg.Execute());
  // Directories come first with a trailing backslash, then the files that match either mask; c.PNG
  // is left out. The tests that select index 2 in the file list count on this order.
  EXPECT_EQ(aFiles, (std::vector<std::string>{"ro\\", "sub\\", "a.TXT", "b.DOC", "readme.TXT"}));
  EXPECT_EQ(aName, "*.TXT;*.DOC");
  EXPECT_EQ(aCurFilter, "Texts");
}

TEST_F(FileDialogTest, OpenTakesTheFiltersExtensionAndRefusesMissingFiles) {
  LogDialog aDlg(nullptr, WINSTYLE_OPEN);
  Prepare(aDlg);
  std::string aMissing, aPathInOK;
  BOOL bStayed = FALSE;
  // Keeps the path as OK() sees it: "readme" has already become readme.TXT by then, with the first
  // extension of the current filter. Returning 1 lets the dialog close. "nothere" does not get
  // this far, as its message comes first and keeps the dialog open.
  aDlg.mpOnOK = [&] {
    aPathInOK = aDlg.GetPath().GetStr();
    return 1L;
  };
  ModalScript aScript;
  aScript.Then([&] { Enter("nothere"); })
      .Then([&] {
        aMissing = BoxText(Active());
        Key(VK_NEWLINE);  // the message box
      })
      .Then([&] {
        bStayed = WinIsWindowVisible(Active()) && Item(Active(), DID_FILENAME_ED) == "nothere";
        Enter("readme");
      });
  EXPECT_TRUE(aDlg.Execute());
  EXPECT_EQ(aMissing, "File not found");
  EXPECT_TRUE(bStayed);
  EXPECT_EQ(aPathInOK, mDir + "/readme.TXT");
  EXPECT_EQ(std::string(aDlg.GetPath().GetStr()), mDir + "/readme.TXT");
}

TEST_F(FileDialogTest, SaveAsksBeforeOverwritingWithNoAsTheDefault) {
  LogDialog aDlg(nullptr, 0);
  Prepare(aDlg);
  std::string aQuestion;
  BOOL bStayed = FALSE;
  ModalScript aScript;
  aScript.Then([&] {
           // Chosen in the file list, then OK.
           HWND hFiles = WinWindowFromID(Active(), DID_FILES_LB);
           // Index 2 is a.TXT, after "ro\" at 0 and "sub\" at 1. Selecting it puts the name into
           // the name field, so the OK click meets an existing file and brings up the question.
           WinSendMsg(hFiles, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE));
           qxtest::ClickControl(Active(), WC_BUTTON, "OK");
         })
      .Then([&] {
        aQuestion = BoxText(Active());
        Key(VK_NEWLINE);  // No, the default
      })
      .Then([&] {
        bStayed = WinIsWindowVisible(Active()) && Item(Active(), DID_FILENAME_ED) == "a.TXT";
        qxtest::ClickControl(Active(), WC_BUTTON, "OK");
      })
      .Then([&] { qxtest::ClickControl(Active(), WC_BUTTON, "Yes"); });
  EXPECT_TRUE(aDlg.Execute());
  EXPECT_EQ(aQuestion, "File exists\nOverwrite File?");
  EXPECT_TRUE(bStayed);
  EXPECT_EQ(std::string(aDlg.GetPath().GetStr()), mDir + "/a.TXT");
}

TEST_F(FileDialogTest, SaveWhereNothingCanBeMadeAndGermanMessages) {
  struct Case {
    const char* pTyped;
    LanguageType eLang;
    const char* pWant;
  };
  // ro/ exists but is read-only and nodir/ does not exist; both end in the same message. Swiss
  // German gets the German text as well. Its literal is split after \x81 because the "be" that
  // follows would otherwise be read as further hex digits.
  const Case aCases[] = {
      {"ro/new.TXT", LANGUAGE_SYSTEM, "Can't create File"},
      {"nodir/new.TXT", LANGUAGE_SYSTEM, "Can't create File"},
      {"ro/new.TXT", LANGUAGE_GERMAN, "Datei kann nicht angelegt werden"},
      {"a.TXT", LANGUAGE_GERMAN_SWISS, "Datei existiert\nDatei \x81" "berschreiben?"},
  };
  for (const Case& c : aCases) {
    GetpApp()->ChangeAppInternational(International(c.eLang));
    LogDialog aDlg(nullptr, 0);
    Prepare(aDlg);
    std::string aText;
    ModalScript aScript;
    aScript.Then([&] { Enter(c.pTyped); }).Then([&] {
      aText = BoxText(Active());
      Key(VK_ESC);
    }).Then([&] { Key(VK_ESC); });
    EXPECT_FALSE(aDlg.Execute()) << c.pTyped;
    EXPECT_EQ(aText, c.pWant) << c.pTyped;
    // An empty log shows that OK() was not reached: the checks of the name and their messages come
    // before the handler, also where the overwrite question is left with Esc.
    EXPECT_TRUE(aDlg.maLog.empty()) << c.pTyped;
  }
  GetpApp()->ChangeAppInternational(International());
}

TEST_F(FileDialogTest, TypedDirectoryIsEnteredAndHandlersRun) {
  LogDialog aDlg(nullptr, WINSTYLE_OPEN);
  Prepare(aDlg);
  std::string aDir, aBack, aPathDuring;
  std::vector<std::string> aPictures;
  // With this handler the selection alone ends the dialog, so the script has no step that presses
  // OK. The path is copied first, to show that it already names the selected file.
  aDlg.mpOnFile = [&] {
    aPathDuring = aDlg.GetPath().GetStr();
    // A path set from a handler goes into the name field and presses OK.
    aDlg.SetPath(aDlg.GetPath());
  };
  ModalScript aScript;
  aScript.Then([&] {
           Enter("sub");
           aDir = Item(Active(), DID_DIRECTORY_TXT);
           Enter("..\\");
           aBack = Item(Active(), DID_DIRECTORY_TXT);
           // A filter chosen in the type field reaches FilterSelect and lists its files.
           WinSetFocus(HWND_DESKTOP, WinWindowFromID(Active(), DID_FILTER_CB));
           Key(VK_DOWN);
         })
      .Then([&] {
        HWND hFiles = WinWindowFromID(Active(), DID_FILES_LB);
        aPictures = ListItems(hFiles);
        WinSendMsg(hFiles, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE));
      });
  EXPECT_TRUE(aDlg.Execute());
  EXPECT_EQ(aDir, mDir + "/sub");
  EXPECT_EQ(aBack, mDir);
  EXPECT_EQ(aPictures, (std::vector<std::string>{"ro\\", "sub\\", "c.PNG"}));
  EXPECT_EQ(aPathDuring, mDir + "/c.PNG");
  // The order shows the path of control: choosing a filter, then selecting a file, whose handler
  // leads on to OK(). The two directories typed before leave no entry, as entering one does not
  // call OK().
  EXPECT_EQ(aDlg.maLog, (std::vector<std::string>{"filter Pictures", "file", "ok " + mDir + "/c.PNG"}));
  EXPECT_EQ(std::string(aDlg.GetPath().GetStr()), mDir + "/c.PNG");
  // The filter last chosen is the current one afterwards.
  EXPECT_EQ(std::string(aDlg.GetCurFilter().GetStr()), "Pictures");
}

TEST_F(FileDialogTest, ApplicationButtonHelpAndEndDialogFromAHandler) {
  LogDialog aDlg(nullptr, WINSTYLE_OPEN);
  aDlg.ChangeHelpId(42);
  Prepare(aDlg);
  PushButton aMine(&aDlg, 0);
  aMine.SetText(String("Mine"));
  aMine.ChangeSizePixel(Size(70, 26));
  aMine.Show();
  BOOL bClicked = FALSE;
  struct Target : LinkHdl {
    BOOL* p;
    LogDialog* pDlg;
    long Click(Button*) {
      *p = TRUE;
      // The 7 becomes the result of Execute. OK() is not run on this way out, which is why the log
      // holds "help" and no "ok" entry.
      pDlg->EndDialog(7);
      return 0;
    }
  } aTarget;
  aTarget.p = &bClicked;
  aTarget.pDlg = &aDlg;
  aMine.ChangeClickHdl(Link::Create<&Target::Click>(&aTarget));
  ASSERT_TRUE(aDlg.GetControlList());
  EXPECT_EQ(aDlg.GetControlList()->Count(), 1u);
  BOOL bInside = FALSE;
  HPOINTER hBusy = 0;
  ModalScript aScript;
  aScript.Then([&] {
    HWND hDlg = Active();
    // While the dialog runs, the button is a child of the platform's dialog window; after Execute
    // it is back under the frame of aDlg, as the last check shows.
    bInside = WinQueryWindow(aMine.GethWnd(), QW_PARENT) == hDlg && WinIsWindowVisible(aMine.GethWnd());
    // While the application is busy its controls show the wait pointer.
    maData.mbWait = TRUE;
    // The dialog is asked for the pointer directly instead of through a mouse move. The flag is
    // set around this one call, so the clicks below are not made while the application counts as
    // busy.
    hBusy = HPOINTER(LONGFROMMR(WinSendMsg(hDlg, WM_CONTROLPOINTER, MPFROMSHORT(DID_FILES_LB), MPVOID)));
    maData.mbWait = FALSE;
    qxtest::ClickControl(hDlg, WC_BUTTON, "Help");
    qxtest::ClickControl(aMine.GethWnd());
  });
  EXPECT_EQ(aDlg.Execute(), 7);
  EXPECT_TRUE(bInside);
  EXPECT_EQ(hBusy, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
  EXPECT_TRUE(bClicked);
  EXPECT_EQ(aDlg.maLog, (std::vector<std::string>{"help"}));
  // Given back to the dialog's own frame.
  EXPECT_EQ(WinQueryWindow(aMine.GethWnd(), QW_PARENT), aDlg.GethFrameWnd());
}

TEST_F(FileDialogTest, MissingInitialDirectoryIsDroppedAndTheDialogStillOpens) {
  LogDialog aDlg(nullptr, WINSTYLE_OPEN);
  aDlg.SetPath(String((mDir + "/gone/x.TXT").c_str()));
  BOOL bOpened = FALSE;
  ModalScript aScript;
  aScript.Then([&] {
    bOpened = WinWindowFromID(Active(), DID_FILENAME_ED) != 0;
    Key(VK_ESC);
  });
  EXPECT_FALSE(aDlg.Execute());
  EXPECT_TRUE(bOpened);
}

TEST_F(FileDialogTest, FilterListKeepsTheCurrentFilter) {
  FileDialog aDlg(nullptr, 0);
  aDlg.AddFilter(String("A"), String("*.A"));
  aDlg.AddFilter(String("B"), String("*.B"));
  aDlg.SetCurFilter(String("B"));
  aDlg.AddFilter(String("A"), String("*.A2"));  // before the first "A"
  EXPECT_EQ(aDlg.GetFilterCount(), 3);
  EXPECT_EQ(std::string(aDlg.GetFilterType(0).GetStr()), "*.A2");
  // The new entry pushes "B" from index 1 to index 2, yet "B" stays current: the choice follows
  // the entry and not its position.
  EXPECT_EQ(std::string(aDlg.GetCurFilter().GetStr()), "B");
  aDlg.RemoveFilter(String("A"));
  EXPECT_EQ(std::string(aDlg.GetCurFilter().GetStr()), "B");
  aDlg.RemoveFilter(String("B"));
  EXPECT_EQ(std::string(aDlg.GetCurFilter().GetStr()), "");
  // This counts on RemoveFilter having taken one of the two entries named "A" and left the other.
  aDlg.SetCurFilter(String("A"));
  EXPECT_EQ(std::string(aDlg.GetCurFilter().GetStr()), "A");
  aDlg.RemoveAllFilter();
  EXPECT_EQ(aDlg.GetFilterCount(), 0);
  EXPECT_EQ(std::string(aDlg.GetCurFilter().GetStr()), "");
  EXPECT_FALSE(aDlg.IsOpenMode());
  EXPECT_TRUE(FileDialog(nullptr, WINSTYLE_OPEN).IsOpenMode());
}

}  // namespace
}  // namespace dlgtest
