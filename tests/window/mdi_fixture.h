// An MDI application on the headless desktop: the application window with its MDI client,
// and MDI windows that log their activation and closing.
#pragma once
#include <string>

#include "window/FrameWinImpl.h"
#include "window_fixture.h"

namespace wintest {

class TestMDIApp : public MDIApplication {
 public:
  void Exception(short nError) override { maErrors.push_back(nError); }
  std::vector<short> maErrors;
};

constexpr WindowStyle kAllFrameControls = WINSTYLE_SIZEABLE | WINSTYLE_MOVEABLE |
                                          WINSTYLE_MINABLE | WINSTYLE_MAXABLE |
                                          WINSTYLE_CLOSEABLE;

// Logs "name:activate(1)" (1 with IsMDIActivate), "name:deactivate(0)" and "name:close".
class LogMDIWin : public MDIWindow {
 public:
  LogMDIWin(std::string* pLog, const char* pName, WindowStyle nStyle = kAllFrameControls)
      : MDIWindow(nullptr, nStyle), mpLog(pLog), mpName(pName) {}
  void Activate() override { Note("activate", IsMDIActivate()); }
  void Deactivate() override { Note("deactivate", IsMDIActivate()); }
  BOOL Close() override {
    Note("close", -1);
    if (mbRefuse) return FALSE;
    return mbDelete ? (delete this, TRUE) : MDIWindow::Close();
  }
  BOOL mbRefuse = FALSE;
  BOOL mbDelete = FALSE;

 private:
  void Note(const char* pWhat, int nSwitch) {
    if (!mpLog) return;
    *mpLog += std::string(mpName) + ":" + pWhat;
    if (nSwitch >= 0) *mpLog += nSwitch ? "(1)" : "(0)";
    *mpLog += " ";
  }
  std::string* mpLog;
  const char* mpName;
};

// The application window: its closing is logged and refused.
class LogAppWin : public WorkWindow {
 public:
  explicit LogAppWin(std::string* pLog)
      : WorkWindow(nullptr, kAllFrameControls | WINSTYLE_APP), mpLog(pLog) {}
  BOOL Close() override {
    *mpLog += "app:close ";
    return FALSE;
  }
  void Resize() override { ++mnResize; }
  int mnResize = 0;

 private:
  std::string* mpLog;
};

class MDITest : public WindowTest {
 protected:
  void BeforeInit(QXDATA& r) override {
    r.mpApp = &maMDIApp;
    r.mbMDIApp = TRUE;
  }
  void SetUp() override {
    WindowTest::SetUp();
    mpAppWin = new LogAppWin(&maLog);
    Place(*mpAppWin, 0, 0, 900, 700);
  }
  void TearDown() override {
    delete mpAppWin;
    WindowTest::TearDown();
  }
  HWND Client() const { return maData.mhMDIClient; }
  SWP Pos(HWND h) const {
    SWP a{};
    WinQueryWindowPos(h, &a);
    return a;
  }
  // The top-level frame active and the MDI window whose title shows it.
  MDIWindow* Active() const { return maData.mpActiveMDIWin; }

  TestMDIApp maMDIApp;
  std::string maLog;
  LogAppWin* mpAppWin = nullptr;
};

}  // namespace wintest
