// The tutorial: every step's program run headless by the driver, its screens compared with the
// reference images (tests/tutorial/reference), the printed step's PDF written; and every code
// block of docs/tutorial.md that names a file is that file, every file of a step shown.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "gpi/pels_io.h"
#include "reference_image.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& rPath) {
  std::ifstream in(rPath, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct StepCase {
  int step;
  const char* script;              // the driver's script, "@" standing for the output folder
  std::vector<const char*> shots;  // the screens the script captures, in order
};

// Runs a step's program under the driver; the exit code.
int RunStep(const StepCase& c, const std::string& rDir) {
  std::string script = c.script;
  for (size_t at; (at = script.find('@')) != std::string::npos;) script.replace(at, 1, rDir);
  // Under the address checks the driver comes before their runtime, which they must be told.
  std::string cmd = "cd '" + rDir + "' && env LD_PRELOAD='" QX_TUTORIAL_DRIVER "'" +
                    " ASAN_OPTIONS=verify_asan_link_order=0" +
                    " PM_VIRTUAL_CLOCK=1 PM_PROFILE='" + rDir + "/user.ini' XDG_DATA_HOME='" +
                    rDir + "/data' QX_DRIVE='" + script + "' " QX_TUTORIAL_BIN "/step" +
                    std::to_string(c.step) + " >'" + rDir + "/out.txt' 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Tutorial, EveryStepRunsAndLooksAsShown) {
  const StepCase aCases[] = {
      {1, "shot:@/step1.png", {"step1"}},
      {2, "shot:@/step2.png", {"step2"}},
      {3, "shot:@/step3.png", {"step3"}},
      // The File menu opened from the keyboard, then Exit chosen in it.
      {4, "key:F10;key:ENTER;shot:@/step4.png;key:x", {"step4"}},
      // Two new shapes by their key, then everything cleared by the accelerator's key and one
      // new shape again.
      {5, "key:ctrl+n;key:ctrl+n;shot:@/step5.png;key:ctrl+DELETE;key:ctrl+n;shot:@/step5b.png",
       {"step5", "step5b"}},
      // The dialog filled in, then taken with Enter on its OK button.
      {6,
       "key:ctrl+n;type:Sun;key:TAB;key:DOWN;shot:@/step6.png;key:TAB;key:ENTER;"
       "shot:@/step6b.png",
       {"step6", "step6b"}},
      {7, "key:ctrl+n;type:Sun;key:TAB;key:DOWN;key:TAB;key:ENTER;shot:@/step7.png", {"step7"}},
      // A shape added, then the window printed on the default printer.
      {8,
       "key:ctrl+n;type:Sun;key:TAB;key:DOWN;key:TAB;key:ENTER;key:ctrl+p;shot:@/step8.png;"
       "key:F3",
       {"step8"}},
  };
  for (const StepCase& c : aCases) {
    SCOPED_TRACE("step " + std::to_string(c.step));
    qxtest::TempDir aDir("qx-tutorial");
    ASSERT_EQ(RunStep(c, aDir.Path()), 0) << ReadText(aDir.Path() + "/out.txt");
    for (const char* pShot : c.shots) {
      std::vector<uint32_t> aPels;
      LONG nW = 0, nH = 0;
      ASSERT_TRUE(pm::ReadPelsPng(aDir.Path() + "/" + pShot + ".png", &aPels, &nW, &nH))
          << pShot;
      qxtest::CheckReferenceImage(aPels, nW, nH,
                                  std::string("tutorial/reference/") + pShot + ".png",
                                  std::string("tutorial_") + pShot);
    }
    if (c.step == 8) {
      // The page went to the default queue, which writes PDF files.
      int nPdf = 0;
      for (const auto& e : fs::recursive_directory_iterator(aDir.Path() + "/data"))
        if (e.path().extension() == ".pdf" && ReadText(e.path()).rfind("%PDF-", 0) == 0) ++nPdf;
      EXPECT_EQ(nPdf, 1);
    }
  }
}

// Code blocks of the tutorial whose fence names a file ("```cpp step1/main.cpp") hold that
// file of examples/tutorial exactly, and every file of every step is shown.
TEST(Tutorial, CodeBlocksAreTheStepsFiles) {
  fs::path aRoot = QX_SOURCE_DIR;
  std::string aText = ReadText(aRoot / "docs/tutorial.md");
  ASSERT_FALSE(aText.empty());
  std::map<std::string, std::string> aBlocks;
  std::istringstream in(aText);
  std::string line, name, body;
  bool bIn = false;
  while (std::getline(in, line)) {
    if (!bIn && line.rfind("```", 0) == 0) {
      bIn = true;
      size_t sp = line.find(' ');
      name = sp == std::string::npos ? "" : line.substr(sp + 1);
      body.clear();
    } else if (bIn && line == "```") {
      bIn = false;
      if (!name.empty()) {
        EXPECT_EQ(aBlocks.count(name), 0u) << name << " is shown twice";
        aBlocks[name] = body;
      }
    } else if (bIn) {
      body += line + "\n";
    }
  }
  EXPECT_FALSE(bIn) << "an unclosed code block";
  std::vector<std::string> aFiles;
  for (const auto& e : fs::recursive_directory_iterator(aRoot / "examples/tutorial")) {
    if (!e.is_regular_file()) continue;
    std::string rel = fs::relative(e.path(), aRoot / "examples/tutorial").string();
    if (rel.rfind("step", 0) == 0) aFiles.push_back(rel);
  }
  ASSERT_FALSE(aFiles.empty());
  for (const std::string& f : aFiles) {
    auto it = aBlocks.find(f);
    if (it == aBlocks.end()) {
      ADD_FAILURE() << f << " is not shown in docs/tutorial.md";
      continue;
    }
    EXPECT_EQ(it->second, ReadText(aRoot / "examples/tutorial" / f)) << f << " differs";
  }
  for (const auto& [rName, rBody] : aBlocks)
    EXPECT_TRUE(fs::exists(aRoot / "examples/tutorial" / rName)) << rName << " has no file";
}

}  // namespace
