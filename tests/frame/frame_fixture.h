// A started library on the headless desktop with the virtual clock, an application object that
// records what the library calls on it, and an optional application window.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <pm/testing.h>

#include "frame/FrameImpl.h"

namespace frametest {

struct RecordedAppEvent {
  std::string mSender, mId, mEvent, mData;
};

// Records the handlers the library calls.
class TestApp : public Application {
 public:
  BOOL QueryExit() override {
    ++mnQueryExit;
    if (mpOnQueryExit) mpOnQueryExit(*this);
    return mnRefuseExit-- > 0 ? FALSE : TRUE;
  }
  void UserEvent(ULONG nEvent, void* pData) override {
    maUserEvents.push_back({nEvent, pData});
    if (mpOnUserEvent) mpOnUserEvent(*this, nEvent);
  }
  void AppEvent(const ApplicationEvent& rEvent) override {
    maAppEvents.push_back({rEvent.GetSenderAppName().GetStr(), rEvent.GetSenderId().GetStr(),
                           rEvent.GetEvent().GetStr(), rEvent.GetData().GetStr()});
  }

  int mnQueryExit = 0;
  int mnRefuseExit = 0;  // how many QueryExit calls answer FALSE
  void (*mpOnQueryExit)(TestApp&) = nullptr;
  void (*mpOnUserEvent)(TestApp&, ULONG) = nullptr;
  std::vector<std::pair<ULONG, void*>> maUserEvents;
  std::vector<RecordedAppEvent> maAppEvents;
};

// The window class of the test windows: what the library's window procedure does with the
// frame's messages, and PM's default for the rest.
extern const char kTestWindowClass[];
MRESULT EXPENTRY TestWindowProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);

// The application window as the frame sees it: one top-level PM window that is frame and
// client at once.
struct FakeAppWindow {
  HWND mhWnd = 0;
  int mnClose = 0;
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the application window (a hidden top-level test window).
  void MakeAppWindow();
  // A top-level test window, for DDE partners in this process.
  HWND MakeWorkWindow();
  // Processes every waiting message through the library's own loop step.
  void Pump();
  // Moves the virtual clock and processes what became due.
  void Advance(ULONG nMs);
  ULONG Now() const { return WinGetCurrentTime(mhAB); }

  HAB mhAB = 0;
  HMQ mhMQ = 0;
  QXDATA maData{};
  TestApp maApp;
  FakeAppWindow maAppWin;
  std::vector<HWND> maWindows;
};

}  // namespace frametest
