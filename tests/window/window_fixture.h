// A started library on the headless desktop with the virtual clock, and a window class that
// records the handlers the library calls.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <pm/testing.h>

#include "window/WindowImpl.h"

namespace wintest {

struct Call {
  std::string mName;  // "down", "up", "move", "key", "paint", "resize", "move-win", "focus", "lose"
  Point maPos;
  USHORT mnClicks = 0;
  USHORT mnMode = 0;
  USHORT mnButtons = 0;
  USHORT mnCode = 0;
  char mcChar = 0;
  Rectangle maRect;
};

// Records every handler call; handles the input unless told to leave it.
class TestWindow : public Window {
 public:
  explicit TestWindow(Window* pParent = nullptr, WindowStyle nStyle = 0)
      : Window(pParent, nStyle) {}

  void MouseMove(const MouseEvent& r) override { Mouse("move", r); }
  void MouseButtonDown(const MouseEvent& r) override {
    Mouse("down", r);
    if (mbCaptureOnDown) CaptureMouse();
  }
  void MouseButtonUp(const MouseEvent& r) override {
    Mouse("up", r);
    if (mbCaptureOnDown) ReleaseMouse();
  }
  void KeyInput(const KeyEvent& r) override {
    Call c;
    c.mName = "key";
    c.mnCode = r.GetKeyCode().GetFullCode();
    c.mcChar = r.GetCharCode();
    maCalls.push_back(c);
    if (!mbHandleKeys) Window::KeyInput(r);
  }
  void Paint(const Rectangle& r) override {
    Call c;
    c.mName = "paint";
    c.maRect = r;
    maCalls.push_back(c);
    if (mpPaint) mpPaint(*this, r);
  }
  void Resize() override { Note("resize"); }
  void Move() override { Note("move-win"); }
  void GetFocus() override {
    Note("focus");
    if (mpFocusTarget) mpFocusTarget->GrabFocus();
  }
  void LoseFocus() override { Note("lose"); }

  std::vector<Call> Take(const std::string& rName) {
    std::vector<Call> a;
    for (const Call& c : maCalls)
      if (c.mName == rName) a.push_back(c);
    return a;
  }

  std::vector<Call> maCalls;
  BOOL mbHandleKeys = TRUE;
  BOOL mbCaptureOnDown = FALSE;
  Window* mpFocusTarget = nullptr;
  void (*mpPaint)(TestWindow&, const Rectangle&) = nullptr;

 private:
  void Note(const char* pName) {
    Call c;
    c.mName = pName;
    maCalls.push_back(c);
  }
  void Mouse(const char* pName, const MouseEvent& r) {
    Call c;
    c.mName = pName;
    c.maPos = r.GetPosPixel();
    c.mnClicks = r.GetClicks();
    c.mnMode = r.GetMode();
    c.mnButtons = r.GetButtons();
    maCalls.push_back(c);
  }
};

// A window built from a record, showing the children the record built.
class ResWindow : public Window {
 public:
  ResWindow(Window* pParent, USHORT nId) : Window(pParent, ResId(nId)) {}
  ULONG ChildCount() const { return mpResChildren ? mpResChildren->Count() : 0; }
  Window* Child(ULONG n) const { return static_cast<Window*>(mpResChildren->GetObject(n)); }
  template <class T>
  T& Child(ULONG n) const {
    return *static_cast<T*>(Child(n));
  }
};

// Records the library's errors instead of ending the process.
class TestApp : public Application {
 public:
  void Exception(short nError) override { maErrors.push_back(nError); }
  void SysChange(SysChangeType nType) override { maSysChanges.push_back(nType); }
  BOOL QueryExit() override {
    ++mnQueryExit;
    return Application::QueryExit();
  }
  void UserEvent(ULONG nEvent, void* pData) override {
    if (mpOnUserEvent) mpOnUserEvent(nEvent, pData);
  }
  void ActivateExtHelp() override { ++mnExtHelpOn; }
  void DeactivateExtHelp() override { ++mnExtHelpOff; }
  int mnExtHelpOn = 0, mnExtHelpOff = 0;
  std::vector<short> maErrors;
  std::vector<SysChangeType> maSysChanges;
  void (*mpOnUserEvent)(ULONG nEvent, void* pData) = nullptr;
  int mnQueryExit = 0;
};

// A platform window as it is on the screen against <rArea>/reference/<rName>.png.
void CheckReference(HWND hWnd, const std::string& rName, const std::string& rArea = "window");

// A frame on a thread of its own with its own queue, pumping until told to end.
class OtherThreadFrame {
 public:
  explicit OtherThreadFrame(BOOL bShown = TRUE) {
    mThread = std::thread([this, bShown] {
      HAB hAB = WinInitialize(0);
      HMQ hMQ = WinCreateMsgQueue(hAB, 0);
      ULONG nFlags = FCF_TITLEBAR | FCF_SIZEBORDER;
      HWND hFrame =
          WinCreateStdWindow(HWND_DESKTOP, 0, &nFlags, nullptr, "other", 0, 0, 0, nullptr);
      WinSetWindowPos(hFrame, 0, 600, 400, 200, 150, SWP_MOVE | SWP_SIZE | (bShown ? SWP_SHOW : 0));
      mhFrame = hFrame;
      QMSG aMsg;
      while (WinGetMsg(hAB, &aMsg, 0, 0, 0)) WinDispatchMsg(hAB, &aMsg);
      WinDestroyWindow(hFrame);
      WinDestroyMsgQueue(hMQ);
      WinTerminate(hAB);
      mbDone = true;
    });
    while (!mhFrame) std::this_thread::yield();
  }
  // The frame's destruction may send to this thread's windows (the activation moves on):
  // this thread answers until the other one is done.
  ~OtherThreadFrame() {
    WinPostMsg(mhFrame, WM_QUIT, 0, 0);
    while (!mbDone) {
      PmTestRunQueues();
      std::this_thread::yield();
    }
    mThread.join();
  }
  HWND Frame() const { return mhFrame; }

 private:
  std::thread mThread;
  std::atomic<HWND> mhFrame{0};
  std::atomic<bool> mbDone{false};
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Before InitQX: a fixture may change the start-up fields.
  virtual void BeforeInit(QXDATA&) {}
  void TearDown() override;

  void Run() { PmTestRunQueues(); }
  // A shown top-level window at a library position and size.
  void Place(Window& rWin, short nX, short nY, short nW, short nH);
  // Screen point (platform coordinates) of a point of a window's output area.
  POINTL ScreenPoint(const Window& rWin, short nX, short nY) const;
  void ClickAt(const Window& rWin, short nX, short nY, LONG nButton = 1);
  LONG ScreenHeight() const { return maData.mnScreenHeight; }

  HAB mhAB = 0;
  HMQ mhMQ = 0;
  QXDATA maData{};
  TestApp maApp;
};

}  // namespace wintest
