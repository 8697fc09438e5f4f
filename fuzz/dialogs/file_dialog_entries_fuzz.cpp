// Arbitrary directory entries under the file dialog: the input is a list of names, one a line
// (a leading '/' makes a folder), made in a folder of their own (bytes a host name cannot
// hold, zero and '/', are left out); the dialog is opened on that folder with a pattern, its
// lists filled from the entries, walked with the keys and left with Esc. No crash, no read
// outside the names, and no more names listed than the folder holds.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <pm/stddlg.h>
#include <qx.h>

#include "fuzz_fail.h"
#include "lib_desk.h"
#include "temp_dir.h"

namespace {

[[noreturn]] void Fail(const char* pWhat) { fuzzsupport::Fail("file dialog entries fuzz", pWhat); }

// Removed with the process.
const std::string& Root() {
  static qxtest::TempDir sTemp("qx-fdentries");
  return sTemp.Path();
}

int gSteps = 0;
size_t gMade = 0;

// Into the lists and down them, then out; at the first step the files listed are counted.
void Idle(PVOID) {
  if (gSteps == 0) {
    HWND hFiles = WinWindowFromID(WinQueryActiveWindow(HWND_DESKTOP), DID_FILES_LB);
    LONG n = hFiles ? LONGFROMMR(WinSendMsg(hFiles, LM_QUERYITEMCOUNT, 0, 0)) : 0;
    if (n < 0 || size_t(n) > gMade) Fail("more files listed than the folder holds");
  }
  static const USHORT kKeys[] = {VK_TAB, VK_DOWN, VK_DOWN, VK_END, VK_TAB, VK_DOWN, VK_HOME};
  if (gSteps < int(sizeof kKeys / sizeof kKeys[0]))
    PmTestKeyPress(kKeys[gSteps], 0);
  else
    PmTestKeyPress(VK_ESC, 0);
  ++gSteps;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static qxdesk::LibDesk sDesk("/opt/fuzz/bin/fdentries");
  if (!sDesk.IsStarted() || size > 8192 || Root().empty()) return 0;
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string aDir = Root() + "/d";
  fs::remove_all(aDir, ec);
  if (!fs::create_directory(aDir, ec)) return 0;
  size_t nMade = 0;
  const char* p = reinterpret_cast<const char*>(data);
  const char* pEnd = p + size;
  while (p < pEnd && nMade < 64) {
    const char* pLine = p;
    while (p < pEnd && *p != '\n') ++p;
    std::string aName(pLine, size_t(p - pLine));
    if (p < pEnd) ++p;
    bool bFolder = !aName.empty() && aName[0] == '/';
    std::string aClean;
    for (char c : aName)
      if (c != '/' && c != 0) aClean += c;
    if (aClean.empty() || aClean == "." || aClean == ".." || aClean.size() > 255) continue;
    std::string aPath = aDir + "/" + aClean;
    if (bFolder ? mkdir(aPath.c_str(), 0755) == 0 : [&] {
          std::FILE* f = std::fopen(aPath.c_str(), "wx");
          return f && std::fclose(f) == 0;
        }())
      ++nMade;
  }
  FileDialog aDlg(nullptr, (size & 1) ? WINSTYLE_OPEN : 0);
  aDlg.AddFilter(String("All"), String("*"));
  aDlg.AddFilter(String("Text"), String("*.TXT"));
  aDlg.SetCurFilter(String((size & 2) ? "Text" : "All"));
  std::string aStart = aDir + "/";
  aDlg.SetPath(String(aStart.c_str()));
  gSteps = 0;
  gMade = nMade;
  PmTestSetModalIdle(Idle, nullptr);
  short nChosen = aDlg.Execute();
  PmTestSetModalIdle(nullptr, nullptr);
  if (nChosen == TRUE && aDlg.GetPath().Len() >= CCHMAXPATH + 4) Fail("a result longer than its field");
  PmTestRunQueues();
  return 0;
}
