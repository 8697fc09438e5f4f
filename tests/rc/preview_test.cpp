// qxrc --preview: the preview is the program's own picture (a dialog, a window and a menu bar
// shown by this program from its own resources, compared pel for pel), scaled whole; and every
// window and dialog record of the scripts in examples/ and tests/ either previews or fails
// with one line naming the record, writing nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gpi/pels_io.h"
#include "lib_desk.h"
#include "rc.h"
#include "temp_dir.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

#ifndef QXRC_PATH
#error QXRC_PATH names the compiler under test
#endif

struct Outcome {
  int rc = -1;
  std::string err;
};

Outcome Preview(const std::string& rArgs, const std::string& rDir) {
  std::string errPath = rDir + "/stderr.txt";
  std::string cmd = std::string(QXRC_PATH) + " --preview " + rArgs + " 2>" + errPath;
  int status = std::system(cmd.c_str());
  Outcome r;
  r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errPath);
  std::ostringstream s;
  s << in.rdbuf();
  r.err = s.str();
  return r;
}

struct Pels {
  std::vector<uint32_t> bits;
  LONG cx = 0, cy = 0;
};

Pels ReadPng(const std::string& rPath) {
  Pels p;
  pm::ReadPelsPng(rPath, &p.bits, &p.cx, &p.cy);
  return p;
}

// A PM window as it is on the screen, after the queue has run.
Pels CaptureWindow(HWND hwnd) {
  PmTestRunQueues();
  Pels p;
  SWP aPos{};
  WinQueryWindowPos(hwnd, &aPos);
  p.cx = aPos.cx;
  p.cy = aPos.cy;
  p.bits.resize(size_t(p.cx) * p.cy);
  PmTestCapture(hwnd, nullptr, reinterpret_cast<ULONG*>(p.bits.data()), ULONG(p.bits.size()));
  return p;
}

Pels CaptureFrame(const Window& rWin) { return CaptureWindow(rWin.GethFrameWnd()); }

// The picture this program shows of a modal dialog while its loop runs.
struct ModalShot {
  ModalDialog* mpDlg;
  Pels maPels;
};

void ShootAndEnd(PVOID pv) {
  auto* p = static_cast<ModalShot*>(pv);
  if (!p->maPels.bits.empty()) return;
  p->maPels = CaptureFrame(*p->mpDlg);
  p->mpDlg->EndDialog(1);
}

// The scripts linked into this program, as the preview is given them.
const char kShapes[] = "../examples/tutorial/step8/shapes.qrc";
const char kControls[] = "controls/controls.qrc";

class PreviewTest : public ::testing::Test {
 protected:
  qxdesk::LibDesk maDesk{"lib_rc_preview"};
  qxtest::TempDir maDir{"qxrc-preview"};
  std::string Script(const char* pRel) { return qxtest::SourcePath(pRel); }
  std::string Out(const char* pName) { return maDir.Path() + "/" + pName; }
};

TEST_F(PreviewTest, IsTheProgramsPicture) {
  ASSERT_TRUE(maDesk.IsStarted());
  // The tutorial's modal dialog (an entry field, a list box, OK and Cancel), run by Execute.
  {
    ModalDialog aDlg(nullptr, ResId(USHORT(4)));
    ModalShot aShot{&aDlg, {}};
    PmTestSetModalIdle(ShootAndEnd, &aShot);
    EXPECT_EQ(aDlg.Execute(), 1);
    PmTestSetModalIdle(nullptr, nullptr);
    Outcome r = Preview(Out("dlg.png") + " --type dialog " + Script(kShapes), maDir.Path());
    ASSERT_EQ(r.rc, 0) << r.err;
    Pels aPreview = ReadPng(Out("dlg.png"));
    ASSERT_GT(aShot.maPels.cx, 0);
    EXPECT_EQ(aPreview.cx, aShot.maPels.cx);
    EXPECT_EQ(aPreview.cy, aShot.maPels.cy);
    EXPECT_TRUE(aPreview.bits == aShot.maPels.bits) << "the preview differs from the program";
  }
  // A window of one control of each class with the module's bitmap and icon; the id chooses.
  {
    Window aWin(nullptr, ResId(USHORT(100)));
    aWin.Show();
    Pels aShown = CaptureFrame(aWin);
    Outcome r = Preview(Out("win.png") + " --type window --id 100 " + Script(kControls),
                        maDir.Path());
    ASSERT_EQ(r.rc, 0) << r.err;
    Pels aPreview = ReadPng(Out("win.png"));
    EXPECT_EQ(aPreview.cx, aShown.cx);
    EXPECT_EQ(aPreview.cy, aShown.cy);
    EXPECT_TRUE(aPreview.bits == aShown.bits) << "the preview differs from the program";

    // Scaled: every pel a 2 x 2 square.
    r = Preview(Out("win2.png") + " --scale 2 --id 100 " + Script(kControls), maDir.Path());
    ASSERT_EQ(r.rc, 0) << r.err;
    Pels aBig = ReadPng(Out("win2.png"));
    ASSERT_EQ(aBig.cx, 2 * aShown.cx);
    ASSERT_EQ(aBig.cy, 2 * aShown.cy);
    size_t nWrong = 0;
    for (LONG y = 0; y < aBig.cy; ++y)
      for (LONG x = 0; x < aBig.cx; ++x)
        nWrong += aBig.bits[size_t(y) * aBig.cx + x] !=
                  aShown.bits[size_t(y / 2) * aShown.cx + x / 2];
    EXPECT_EQ(nWrong, 0u);
  }
}

// A menu bar: the bar of an application window 480 pels wide, as the preview shows it.
TEST_F(PreviewTest, MenuBarIsTheProgramsBar) {
  Pels aShown;
  {
    WorkWindow aApp(nullptr, WINSTYLE_MOVEABLE | WINSTYLE_SIZEABLE | WINSTYLE_APP);
    aApp.SetPosSizePixel(Point(30, 40), Size(480, 200));
    aApp.Show();
    MenuBar aBar{ResId(USHORT(2))};
    GetpApp()->ChangeAppMenu(&aBar);
    aShown = CaptureWindow(aBar.GethMenu());
    GetpApp()->ChangeAppMenu(nullptr);
  }
  Outcome r = Preview(Out("menu.png") + " --type menu " + Script(kShapes), maDir.Path());
  ASSERT_EQ(r.rc, 0) << r.err;
  Pels aPreview = ReadPng(Out("menu.png"));
  ASSERT_GT(aShown.cx, 400);
  EXPECT_EQ(aPreview.cx, aShown.cx);
  EXPECT_EQ(aPreview.cy, aShown.cy);
  EXPECT_TRUE(aPreview.bits == aShown.bits) << "the preview differs from the program";
}

TEST_F(PreviewTest, BrokenRecordsAndChoices) {
  std::string aWindows = Script("window/windows.qrc");
  struct Case {
    const char* args;
    const char* line;  // the whole message after "qxrc: <script>: "
  } aCases[] = {
      // Its own fields cut short; a broken child among good ones.
      {"--id 121", "resource error in record type 0x0135 id 121 at offset 0"},
      {"--id 126", "resource error in record type 0x0135 id 2 at offset 56"},
      // A module record whose header says another type.
      {"--id 127",
       "resource error in record type 0x0110 id 127 at offset 0 (asked for type 0x0135)"},
      // Its fields missing: the record had closed when the error came.
      {"--id 120", "resource error in record type 0x0135 id 120 at offset 0"},
      {"--id 130", "record type 0x0135 id 130 shows no pels (0 x 0)"},
      {"--id 99", "no window, dialog or menu bar resource with id 99"},
      {"--type dialog --id 100", "no dialog resource with id 100"},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.args);
    fs::remove(Out("x.png"));
    Outcome r = Preview(Out("x.png") + " " + c.args + " " + aWindows, maDir.Path());
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err, "qxrc: " + aWindows + ": " + c.line + "\n");
    EXPECT_FALSE(fs::exists(Out("x.png")));
  }
  // The first dialog of a script without an id; the same from this program's module.
  Outcome r = Preview(Out("first.png") + " --type dialog " + Script(kControls), maDir.Path());
  ASSERT_EQ(r.rc, 0) << r.err;
  std::string aModule = (fs::path(QXRC_PATH).parent_path() / "lib_rc_preview").string();
  r = Preview(Out("module.png") + " --type dialog --id 110 " + aModule, maDir.Path());
  ASSERT_EQ(r.rc, 0) << r.err;
  Pels a = ReadPng(Out("first.png")), b = ReadPng(Out("module.png"));
  EXPECT_GT(a.cx, 0);
  EXPECT_EQ(a.cx, b.cx);
  EXPECT_TRUE(a.bits == b.bits);
}

// Every window and dialog record of every script in examples/ and tests/.
TEST_F(PreviewTest, EveryScriptsWindowsAndDialogs) {
  fs::path aRoot = fs::path(qxtest::SourcePath("..")).lexically_normal();
  std::vector<fs::path> aScripts;
  for (const char* pDir : {"examples", "tests"})
    for (const auto& e : fs::recursive_directory_iterator(aRoot / pDir))
      if (e.path().extension() == ".qrc") aScripts.push_back(e.path());
  std::sort(aScripts.begin(), aScripts.end());
  int nShown = 0, nRefused = 0;
  for (const fs::path& rScript : aScripts) {
    qxrc::Module aModule;
    std::vector<qxrc::Diagnostic> aDiags;
    ASSERT_TRUE(qxrc::CompileFile(rScript.string(), aModule, aDiags)) << rScript;
    for (const qxrc::Resource& rRes : aModule.resources) {
      bool bWindow = rRes.type == RSC_WINDOW || rRes.type == RSC_WORKWIN ||
                     rRes.type == RSC_MDIWINDOW || rRes.type == RSC_FLOATINGWINDOW;
      bool bDialog = rRes.type >= RSC_DIALOG && rRes.type <= RSC_MODALDIALOG;
      if (!bWindow && !bDialog) continue;
      std::string aArgs = std::string(bWindow ? "--type window" : "--type dialog") + " --id " +
                          std::to_string(rRes.id) + " " + rScript.string();
      SCOPED_TRACE(aArgs);
      fs::remove(Out("each.png"));
      Outcome r = Preview(Out("each.png") + " " + aArgs, maDir.Path());
      if (r.rc == 0) {
        ++nShown;
        Pels p = ReadPng(Out("each.png"));
        EXPECT_GT(p.cx, 0);
        EXPECT_EQ(p.bits.size(), size_t(p.cx) * p.cy);
        EXPECT_EQ(r.err, "");
      } else {
        ++nRefused;
        EXPECT_EQ(r.rc, 1) << r.err;
        EXPECT_FALSE(fs::exists(Out("each.png")));
        // One line, naming a record: a resource error, or a window of no size (a system
        // dialog's record, whose platform dialog exists only while it runs).
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.err.find("resource error") != std::string::npos ||
                    r.err.find("shows no pels (0 x 0)") != std::string::npos) << r.err;
        EXPECT_NE(r.err.find(" id "), std::string::npos) << r.err;
      }
    }
  }
  EXPECT_GT(nShown, 0);
  EXPECT_GT(nRefused, 0);
}

}  // namespace
