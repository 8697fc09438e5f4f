// The standard file and font dialogs driven as a person would, with a plain dialog procedure
// written against the platform API: filtering, validation, directory changes, the results,
// controls of the caller inside the dialog, the font lists and their looks.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "dialog_fixture.h"
#include "temp_dir.h"

using namespace wmtest;

namespace {

namespace fs = std::filesystem;

// What the dialog procedure saw, and how it answers.
struct Seen {
  // Names offered through FDM_FILTER, in the order they came, so a file offered twice would show
  // up as two entries.
  std::vector<std::string> filtered;
  std::vector<std::string> validated;
  std::vector<ULONG> order;  // WM_INITDLG, WM_PAINT (of the dialog's children), WM_COMMAND ...
  std::vector<USHORT> commands;
  bool refuse = false;
  PVOID initRecord = nullptr;
  HWND dlg = 0;
  // Runs inside WM_INITDLG, before the default procedure has handled that message.
  std::function<void(HWND)> onInit;
};
// Global because a window procedure is a plain function with no room for a test's own state. The
// procedures write it while the modal dialog runs; the script steps and the checks read it.
Seen gSeen;

// Records a message and then lets the default procedure handle it, so the dialog behaves as usual.
// The one exception is a refused FDM_VALIDATE, which is answered here.
MRESULT EXPENTRY FileProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      gSeen.dlg = hwnd;
      gSeen.initRecord = PVOIDFROMMP(mp2);
      gSeen.order.push_back(msg);
      if (gSeen.onInit) gSeen.onInit(hwnd);
      break;
    case FDM_FILTER:
      gSeen.filtered.push_back(static_cast<const char*>(PVOIDFROMMP(mp1)));
      break;
    case FDM_VALIDATE:
      // The text behind mp1 is copied into a string, so the checks can read it after the dialog
      // has ended.
      gSeen.validated.push_back(static_cast<const char*>(PVOIDFROMMP(mp1)));
      if (gSeen.refuse) return MRFROMSHORT(FALSE);
      break;
    case WM_COMMAND:
      gSeen.commands.push_back(SHORT1FROMMP(mp1));
      break;
    default: break;
  }
  return WinDefFileDlgProc(hwnd, msg, mp1, mp2);
}

std::vector<std::string> Items(HWND list) { return qxtest::ListItems(list); }

// The zeroed buffer gives an empty string when nothing is written; text longer than 1199
// characters would come back cut.
std::string TextOf(HWND h) {
  char buf[1200] = {};
  WinQueryWindowText(h, sizeof buf, buf);
  return buf;
}

class StdDlgTest : public WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    // Also drops the onInit of the test before, whose captured locals no longer exist.
    gSeen = Seen{};
    mDir = mTemp.Path();
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before a dialog lists them. The names mix cases and include a dot file to exercise
    // the filter.
    for (const char* f : {"a.TXT", "b.DOC", "c.PNG", ".hidden"}) std::ofstream(mDir + "/" + f) << "x";
    fs::create_directory(mDir + "/sub");
    std::ofstream(mDir + "/sub/inner.TXT") << "x";
  }
  void TearDown() override {
    // Done here rather than in the test that sets it, so the country does not leak into later
    // tests however that test ends.
    unsetenv("PM_COUNTRY");
    WmTest::TearDown();
  }
  // Runs the file dialog with the script's steps; the dialog's handle is gSeen.dlg.
  HWND File(FILEDLG& fd, ModalScript&) {
    // WinFileDlg returns only when the dialog has ended, so callers must add their steps to the
    // script before calling this. The script parameter itself is not read.
    fd.pfnDlgProc = FileProc;
    // Only a missing directory is filled in; a test may set its own beforehand. The pointer stays
    // good because mDir outlives the call.
    if (!fd.pszIDrive) fd.pszIDrive = mDir.c_str();
    return WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &fd);
  }
  // Runs the queues after the key press, so the next line of a step already sees its effect.
  static void Key(USHORT vk, USHORT ch = 0) {
    PmTestKeyPress(vk, ch);
    PmTestRunQueues();
  }
  // Replaces the content of the file name field. It has to be emptied first, since it may already
  // hold the pattern, and it needs the focus because typed characters go to the focus window.
  static void Type(const char* text) {
    HWND name = WinWindowFromID(gSeen.dlg, DID_FILENAME_ED);
    WinSetFocus(HWND_DESKTOP, name);
    WinSetWindowText(name, "");
    PmTestType(text);
    PmTestRunQueues();
  }
  qxtest::TempDir mTemp{"pm-filedlg"};
  std::string mDir;
};

TEST_F(StdDlgTest, FileListHoldsDirectoriesFirstAndOffersEachMatchingFileOnce) {
  FILEDLG fd{};
  fd.fl = FDS_CENTER | FDS_OPEN_DIALOG;
  std::strcpy(fd.szFullFile, "*.TXT;*.doc");
  std::vector<std::string> files, dirs;
  std::string name;
  ModalScript script;
  // The step runs while the dialog is up and copies what it shows into locals, because the
  // controls cannot be asked once File has returned.
  script.Then([&] {
    files = Items(WinWindowFromID(gSeen.dlg, DID_FILES_LB));
    dirs = Items(WinWindowFromID(gSeen.dlg, DID_DIRECTORY_LB));
    name = TextOf(WinWindowFromID(gSeen.dlg, DID_FILENAME_ED));
    Key(VK_ESC);
  });
  // A cancelled dialog still answers nonzero; which button ended it is found in lReturn.
  EXPECT_NE(File(fd, script), 0u);
  EXPECT_EQ(fd.lReturn, DID_CANCEL);
  EXPECT_EQ(gSeen.initRecord, &fd);
  // The pattern lists matching files only; the hidden one not at all; each offered once.
  EXPECT_EQ(files, (std::vector<std::string>{"sub\\", "a.TXT", "b.DOC"}));
  // b.DOC passes the pattern *.doc, so case does not matter. c.PNG, .hidden and the directory
  // entry are never offered to the procedure.
  EXPECT_EQ(gSeen.filtered, (std::vector<std::string>{"a.TXT", "b.DOC"}));
  EXPECT_EQ(dirs, (std::vector<std::string>{"..", "sub"}));
  EXPECT_EQ(name, "*.TXT;*.doc");
}

TEST_F(StdDlgTest, OkValidatesAndAnswersTheFullNameOrStaysWhenRefused) {
  // With refuse set, FDM_VALIDATE is answered FALSE, the dialog stays visible and Esc must end it
  // with DID_CANCEL. Without it, Enter alone ends the dialog with DID_OK.
  for (bool refuse : {true, false}) {
    gSeen = Seen{};
    gSeen.refuse = refuse;
    FILEDLG fd{};
    fd.fl = FDS_OPEN_DIALOG;
    bool openAfterOk = false;
    ModalScript script;
    script.Then([&] {
      Type("a.TXT");
      Key(VK_NEWLINE);
      openAfterOk = WinIsWindowVisible(gSeen.dlg);
      if (openAfterOk) Key(VK_ESC);
    });
    File(fd, script);
    // The expected path is made canonical because the temporary folder may be reached through a
    // symbolic link.
    EXPECT_EQ(gSeen.validated, (std::vector<std::string>{fs::canonical(mDir).string() + "/a.TXT"}));
    EXPECT_EQ(openAfterOk, refuse);
    EXPECT_EQ(fd.lReturn, refuse ? DID_CANCEL : DID_OK);
    if (!refuse) {
      EXPECT_EQ(std::string(fd.szFullFile), fs::canonical(mDir).string() + "/a.TXT");
    }
  }
}

TEST_F(StdDlgTest, InitDialogComesBeforeAnyPaintAndCancelCommandEndsIt) {
  FILEDLG fd{};
  // Hidden at WM_INITDLG: nothing of it can have been painted yet.
  bool shown = true;
  // The flag starts as true, so the check also fails if this callback never runs.
  gSeen.onInit = [&](HWND dlg) { shown = WinIsWindowVisible(dlg); };
  ModalScript script;
  script.Then([&] {
    // A WM_COMMAND (DID_CANCEL) from outside ends the dialog as Cancel does.
    WinSendMsg(gSeen.dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
  });
  File(fd, script);
  EXPECT_FALSE(shown);
  EXPECT_EQ(fd.lReturn, DID_CANCEL);
  EXPECT_EQ(gSeen.order.front(), ULONG(WM_INITDLG));
}

TEST_F(StdDlgTest, ControlsReparentedIntoTheDialogReachItsProcedure) {
  // The button is created under HWND_OBJECT because the dialog does not exist yet; onInit moves it
  // in.
  HWND mine = WinCreateWindow(HWND_OBJECT, WC_BUTTON, "Mine", BS_PUSHBUTTON | WS_VISIBLE, 0, 0, 60, 24, 0,
                              HWND_TOP, 600, nullptr, nullptr);
  gSeen.onInit = [&](HWND dlg) {
    WinSetParent(mine, dlg, FALSE);
    // The owner is set as well as the parent, because a button sends its WM_COMMAND to its owner.
    WinSetOwner(mine, dlg);
    WinSetWindowPos(mine, HWND_TOP, 300, 20, 60, 24, SWP_MOVE | SWP_SIZE | SWP_ZORDER);
  };
  FILEDLG fd{};
  ModalScript script;
  script.Then([&] {
    qxtest::ClickControl(mine);
    Key(VK_ESC);
  });
  File(fd, script);
  // The click arrives with the button's id 600, then Esc arrives as a WM_COMMAND with DID_CANCEL.
  EXPECT_EQ(gSeen.commands, (std::vector<USHORT>{600, DID_CANCEL}));
  WinDestroyWindow(mine);
}

TEST_F(StdDlgTest, DirectoriesChangeByNameAndByListAndLongNamesAreRefused) {
  FILEDLG fd{};
  fd.fl = FDS_OPEN_DIALOG;
  std::string inSub, backUp, longKept;
  std::vector<std::string> subFiles;
  ModalScript script;
  script.Then([&] {
    // The trailing backslash marks the name as a directory, so Enter changes into it instead of
    // answering with it.
    Type("sub\\");
    Key(VK_NEWLINE);
    inSub = TextOf(WinWindowFromID(gSeen.dlg, DID_DIRECTORY_TXT));
    subFiles = Items(WinWindowFromID(gSeen.dlg, DID_FILES_LB));
    // ".." in the directory list, entered.
    HWND dirs = WinWindowFromID(gSeen.dlg, DID_DIRECTORY_LB);
    // Row 0 is "..", which the list puts ahead of the subdirectories.
    WinSendMsg(dirs, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    WinSetFocus(HWND_DESKTOP, dirs);
    Key(VK_NEWLINE);
    backUp = TextOf(WinWindowFromID(gSeen.dlg, DID_DIRECTORY_TXT));
    Type(std::string(300, 'n').c_str());
    Key(VK_NEWLINE);  // the message box comes; the next step answers it
  }).Then([&] {
    Key(VK_ESC);  // the message box
    // Tells whether the first Esc closed only the message box; the second one then ends the dialog
    // itself.
    longKept = WinIsWindowVisible(gSeen.dlg) ? "open" : "closed";
    Key(VK_ESC);
  });
  File(fd, script);
  std::string dir = fs::canonical(mDir).string();
  EXPECT_EQ(inSub, dir + "/sub");
  EXPECT_EQ(subFiles, (std::vector<std::string>{"inner.TXT"}));
  EXPECT_EQ(backUp, dir);
  EXPECT_EQ(longKept, "open");
  // Two directory changes and one refused name: none of them gets as far as FDM_VALIDATE.
  EXPECT_TRUE(gSeen.validated.empty());
  EXPECT_EQ(fd.lReturn, DID_CANCEL);
}

TEST_F(StdDlgTest, MissingInitialDirectoryAnswersZero) {
  FILEDLG fd{};
  std::string missing = mDir + "/nowhere";
  fd.pszIDrive = missing.c_str();
  ModalScript script;
  EXPECT_EQ(File(fd, script), 0u);
  // The handle is still the 0 from SetUp, so WM_INITDLG never reached the procedure. The script
  // needs no steps for the same reason.
  EXPECT_EQ(gSeen.dlg, 0u);
}

// ---- The font dialog ----

MRESULT EXPENTRY FontProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) gSeen.dlg = hwnd;
  return WinDefFontDlgProc(hwnd, msg, mp1, mp2);
}

// Row of the first item that equals the text exactly, or -1 when there is none.
LONG Find(HWND list, const char* text) {
  std::vector<std::string> v = Items(list);
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] == text) return LONG(i);
  return -1;
}

TEST_F(StdDlgTest, FontChoiceComesBackInTheRecord) {
  FONTDLG fd{};
  // Used both ways: it names the family selected at the start and receives the chosen one, within
  // the length given in usFamilyBufLen.
  char family[FACESIZE] = "Helv";
  fd.pfnDlgProc = FontProc;
  fd.pszFamilyname = family;
  fd.usFamilyBufLen = sizeof family;
  fd.fxPointSize = MAKEFIXED(12, 0);
  fd.clrFore = CLR_BLACK;
  fd.clrBack = CLR_WHITE;
  std::string initialSize, initialFamily;
  ModalScript script;
  script.Then([&] {
    HWND names = WinWindowFromID(gSeen.dlg, DID_NAME_LB);
    LONG sel = LONGFROMMR(WinSendMsg(names, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), MPVOID));
    initialFamily = Items(names)[size_t(sel)];
    initialSize = TextOf(WinWindowFromID(gSeen.dlg, DID_SIZE_CB));
    WinSendMsg(names, LM_SELECTITEM, MPFROMLONG(Find(names, "Tms Rmn")), MPFROMSHORT(TRUE));
    WinSendMsg(WinWindowFromID(gSeen.dlg, DID_STYLE_LB), LM_SELECTITEM, MPFROMSHORT(3), MPFROMSHORT(TRUE));
    qxtest::ClickControl(WinWindowFromID(gSeen.dlg, DID_UNDERSCORE_CB));
    WinSetWindowText(WinWindowFromID(gSeen.dlg, DID_SIZE_CB), "14.5");
    qxtest::ClickControl(gSeen.dlg, WC_BUTTON, "OK");
  });
  WinFontDlg(HWND_DESKTOP, HWND_DESKTOP, &fd);
  EXPECT_EQ(initialFamily, "Helv");
  EXPECT_EQ(initialSize, "12");
  EXPECT_EQ(fd.lReturn, DID_OK);
  EXPECT_STREQ(family, "Tms Rmn");
  // Fixed point with the fraction in the low 16 bits: 0x8000 of 0x10000 is one half, so "14.5"
  // becomes 14 and 0x8000.
  EXPECT_EQ(fd.fxPointSize, MAKEFIXED(14, 0x8000));
  EXPECT_EQ(fd.usWeight, 7);
  // Row 3 of the style list is both bold and italic. Bold shows in usWeight and in fAttrs, while
  // flStyle carries only italic and the underscore from the check box.
  EXPECT_EQ(fd.flStyle, FATTR_SEL_ITALIC | FATTR_SEL_UNDERSCORE);
  EXPECT_TRUE(fd.fAttrs.fsSelection & FATTR_SEL_BOLD);
}

TEST_F(StdDlgTest, FixedWidthOnlyListsFixedPitchFamiliesAndAPrinterAddsItsDeviceFonts) {
  // A test queue whose printer has the device font "Roman".
  std::string ini = mDir + "/user.ini";
  std::ofstream(ini) << "[PM_SPOOLER_PRINTER]\nMONO1=" << mDir << "/port\n[PM_SPOOLER_QUEUE]\n"
                     << "Mono=Mono printer;MONO1;TESTDRV.Mono;mono;300;A4,*Letter;Roman=Tms Rmn\n";
  std::ofstream(mDir + "/system.ini") << "";
  // Both profiles must be written and named here before DevOpenDC looks for the queue "Mono".
  setenv("PM_PROFILE", ini.c_str(), 1);
  setenv("PM_SYSPROFILE", (mDir + "/system.ini").c_str(), 1);
  DEVOPENSTRUC dop{};
  dop.pszLogAddress = const_cast<PSZ>("Mono");
  dop.pszDriverName = const_cast<PSZ>("TESTDRV");
  dop.pszDataType = const_cast<PSZ>("PM_Q_RAW");
  dop.pszComment = const_cast<PSZ>("job");
  dop.pszQueueProcParams = const_cast<PSZ>("COP=1");
  HDC hdc = DevOpenDC(0, OD_INFO, "*", 9, reinterpret_cast<PDEVOPENDATA>(&dop), 0);
  ASSERT_NE(hdc, 0u);
  SIZEL size{0, 0};
  HPS printer = GpiCreatePS(0, hdc, &size, PU_PELS | GPIA_ASSOC);
  // The first pass gives the printer and no flag, the second the flag and no printer. "Roman" and
  // "Helv" are therefore expected only in the first, "Courier" in both.
  for (bool fixedOnly : {false, true}) {
    FONTDLG fd{};
    fd.pfnDlgProc = FontProc;
    fd.hpsPrinter = fixedOnly ? 0 : printer;
    fd.fl = fixedOnly ? FNTS_FIXEDWIDTHONLY : 0;
    std::vector<std::string> names;
    ModalScript script;
    script.Then([&] {
      names = Items(WinWindowFromID(gSeen.dlg, DID_NAME_LB));
      Key(VK_ESC);
    });
    WinFontDlg(HWND_DESKTOP, HWND_DESKTOP, &fd);
    EXPECT_EQ(fd.lReturn, DID_CANCEL);
    auto has = [&](const char* f) { return std::find(names.begin(), names.end(), f) != names.end(); };
    EXPECT_EQ(has("Roman"), !fixedOnly);
    EXPECT_EQ(has("Helv"), !fixedOnly);
    EXPECT_TRUE(has("Courier"));
    if (fixedOnly) {
      HPS screen = WinGetPS(HWND_DESKTOP);
      for (const std::string& n : names) {
        // In and out: asks for one font of the family, whose metrics are enough to check the
        // pitch.
        LONG want = 1;
        FONTMETRICS fm{};
        GpiQueryFonts(screen, QF_PUBLIC, n.c_str(), &want, sizeof fm, &fm);
        EXPECT_TRUE(fm.fsType & FM_TYPE_FIXED) << n;
      }
      WinReleasePS(screen);
    }
  }
  // The presentation space goes before the device context it is associated with.
  GpiDestroyPS(printer);
  DevCloseDC(hdc);
  unsetenv("PM_PROFILE");
  unsetenv("PM_SYSPROFILE");
}

// The looks, in English and in German, with the directory line fixed so that the image does
// not depend on where the test folder lies.
TEST_F(StdDlgTest, LooksInEnglishAndGerman) {
  for (const char* country : {"1", "49"}) {
    // Set before either dialog is created, so that both come up in the language of this pass.
    setenv("PM_COUNTRY", country, 1);
    std::string suffix = std::string(country) == "49" ? "_de" : "_en";
    FILEDLG fd{};
    fd.fl = FDS_HELPBUTTON | FDS_OPEN_DIALOG;
    // The list of types ends with a null pointer.
    PCSZ types[] = {"Texts", nullptr};
    fd.papszITypeList = types;
    ModalScript script;
    script.Then([&] {
      WinSetWindowText(WinWindowFromID(gSeen.dlg, DID_DIRECTORY_TXT), "/data");
      CheckLook(gSeen.dlg, "filedlg" + suffix);
      Key(VK_ESC);
    });
    File(fd, script);
    FONTDLG fn{};
    fn.pfnDlgProc = FontProc;
    fn.fl = FNTS_HELPBUTTON;
    fn.fxPointSize = MAKEFIXED(10, 0);
    fn.clrFore = CLR_BLACK;
    fn.clrBack = CLR_WHITE;
    ModalScript fontScript;
    fontScript.Then([&] {
      CheckLook(gSeen.dlg, "fontdlg" + suffix);
      Key(VK_ESC);
    });
    // FontProc has replaced gSeen.dlg by the time the step runs, so the look taken is that of the
    // font dialog, not of the file dialog before it.
    WinFontDlg(HWND_DESKTOP, HWND_DESKTOP, &fn);
  }
}

}  // namespace
