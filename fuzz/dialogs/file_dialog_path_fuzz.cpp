// Arbitrary path strings through FileDialog: the analysis of Execute's path and the
// validation's extension rules on their own, then a whole Execute with the bytes as the path
// and as what the user types, against a small temporary tree (a file, a folder, a read-only
// folder). The input: the path, a zero byte, a filter pattern. No crash, no result longer than
// its fields, no read outside the strings.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <qx.h>

#include "dialogs/DialogsImpl.h"
#include "fuzz_fail.h"
#include "lib_desk.h"
#include "temp_dir.h"

namespace {

[[noreturn]] void Fail(const char* pWhat) { fuzzsupport::Fail("file dialog path fuzz", pWhat); }

// Removed with the process.
const std::string& Tree() {
  static qxtest::TempDir sTemp("qx-fdfuzz");
  static std::string sDir = [] {
    std::string d = sTemp.Path();
    std::FILE* f = std::fopen((d + "/a.TXT").c_str(), "w");
    if (f) std::fclose(f);
    mkdir((d + "/sub").c_str(), 0755);
    mkdir((d + "/ro").c_str(), 0555);
    return d;
  }();
  return sDir;
}

// The script of the modal loops: the typed text and Enter into the file dialog, Esc on every
// message box and at last on the dialog.
struct Script {
  std::string maTyped;
  int mnSteps = 0;
};
Script gScript;

void Idle(PVOID) {
  HWND hActive = WinQueryActiveWindow(HWND_DESKTOP);
  if (++gScript.mnSteps > 8 || !hActive) {
    PmTestKeyPress(VK_ESC, 0);
    return;
  }
  if (HWND hName = WinWindowFromID(hActive, DID_FILENAME_ED); hName && gScript.mnSteps == 1) {
    WinSetWindowText(hName, gScript.maTyped.c_str());
    PmTestKeyPress(VK_NEWLINE, 0);
    return;
  }
  PmTestKeyPress(VK_ESC, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static qxdesk::LibDesk sDesk("/opt/fuzz/bin/fdfuzz");
  if (!sDesk.IsStarted() || size > 4096) return 0;
  const char* p = reinterpret_cast<const char*>(data);
  size_t nPath = strnlen(p, size);
  std::string aPathText(p, nPath), aPattern;
  if (nPath + 1 < size) aPattern.assign(p + nPath + 1, strnlen(p + nPath + 1, size - nPath - 1));
  // Paths inside the tree as often as outside it.
  if (!aPathText.empty() && aPathText[0] == '~') aPathText = Tree() + "/" + aPathText.substr(1);
  if (aPathText.size() > 0xFFF0) return 0;

  String aPath(aPathText.data(), USHORT(aPathText.size()));
  String aDir, aFile;
  internal::AnalyseFilePath(aPath, aDir, aFile);
  if (aDir.Len() + aFile.Len() > aPath.Len() + 1) Fail("the parts are longer than the path");
  if (internal::FilterExtension(String(aPattern.c_str())).Len() > 3) Fail("an extension of more than 3");
  internal::NeedsExtension(aPath);

  FileDialog aDlg(nullptr, (data[0] & 1) ? WINSTYLE_OPEN : 0);
  aDlg.AddFilter(String("Given"), String(aPattern.c_str()));
  aDlg.SetCurFilter(String("Given"));
  aDlg.SetDefaultExt(String("TXT"));
  aDlg.SetPath(aPath);
  gScript = Script{};
  gScript.maTyped = aPathText.substr(0, 1024);
  PmTestSetModalIdle(Idle, nullptr);
  short nChosen = aDlg.Execute();
  PmTestSetModalIdle(nullptr, nullptr);
  // A chosen name fits the platform's field, plus the extension validation added.
  if (nChosen == TRUE && aDlg.GetPath().Len() >= CCHMAXPATH + 4) Fail("a result longer than its field");
  PmTestRunQueues();
  return 0;
}
