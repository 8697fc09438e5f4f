// The standard dialogs under test: a started library, a folder with a.TXT, b.DOC, c.PNG,
// readme.TXT and the folders sub/ and ro/ (read-only), and helpers that read the platform
// dialog a script step finds active.
#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <qx/controls.h>
#include <qx/dialogs.h>

#include "modal_script.h"
#include "pm_controls.h"
#include "temp_dir.h"
#include "window_fixture.h"

namespace dlgtest {

using qxtest::ModalScript;

class DialogsTest : public wintest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    mDir = std::filesystem::canonical(mTemp.Path()).string();
    for (const char* f : {"a.TXT", "b.DOC", "c.PNG", "readme.TXT"}) std::ofstream(mDir + "/" + f) << "x";
    std::filesystem::create_directory(mDir + "/sub");
    std::ofstream(mDir + "/sub/inner.TXT") << "x";
    std::filesystem::create_directory(mDir + "/ro");
    chmod((mDir + "/ro").c_str(), 0555);
  }

  static void Key(USHORT nVKey, USHORT nChar = 0) {
    PmTestKeyPress(nVKey, nChar);
    PmTestRunQueues();
  }
  static HWND Active() { return WinQueryActiveWindow(HWND_DESKTOP); }
  static std::string Text(HWND hWnd) {
    char a[1200] = {};
    WinQueryWindowText(hWnd, sizeof a, a);
    return a;
  }
  static std::string Item(HWND hDlg, USHORT nId) { return Text(WinWindowFromID(hDlg, nId)); }
  static std::vector<std::string> ListItems(HWND hList) { return qxtest::ListItems(hList); }
  // Types into the name field of the active file dialog and presses Enter.
  static void Enter(const char* pText) {
    HWND hName = WinWindowFromID(Active(), DID_FILENAME_ED);
    WinSetFocus(HWND_DESKTOP, hName);
    WinSetWindowText(hName, "");
    PmTestType(pText);
    Key(VK_NEWLINE);
  }
  // The text lines of a message box.
  static std::string BoxText(HWND hBox) {
    std::string a;
    for (HWND h = WinQueryWindow(hBox, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT)) {
      char aClass[8] = {};
      WinQueryClassName(h, sizeof aClass, aClass);
      if (std::string(aClass) == "#5" && WinQueryWindowUShort(h, QWS_ID) >= 0x7F01) {
        if (!a.empty()) a += "\n";
        a += Text(h);
      }
    }
    return a;
  }

  qxtest::TempDir mTemp{"qx-stddlg"};
  std::string mDir;
};

}  // namespace dlgtest
