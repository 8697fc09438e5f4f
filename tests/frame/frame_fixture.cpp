#include "frame_fixture.h"

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace frametest {

namespace {

// DDE conversations reach every program of the user on this machine, other runs of these tests
// among them. A conversation folder of this program alone (inherited by the programs it starts)
// keeps them from answering, or delaying, its initiations. A death test's child runs this
// program again and ends without static destructors: it keeps its parent's folder rather than
// leaving one of its own behind.
struct PrivateConversations {
  PrivateConversations() {
    const char* pInherited = getenv("XDG_RUNTIME_DIR");
    if (pInherited && std::string(pInherited).rfind(kPrefix, 0) == 0) return;
    char aTemplate[] = "/tmp/qx-frametest-XXXXXX";
    if (mkdtemp(aTemplate)) {
      mDir = aTemplate;
      setenv("XDG_RUNTIME_DIR", aTemplate, 1);
    }
  }
  ~PrivateConversations() {
    std::error_code aError;
    if (!mDir.empty()) std::filesystem::remove_all(mDir, aError);
  }
  static constexpr const char* kPrefix = "/tmp/qx-frametest-";
  std::string mDir;
} sPrivateConversations;

FakeAppWindow* AsFake(WorkWindow* pWin) { return reinterpret_cast<FakeAppWindow*>(pWin); }

HWND FakeWnd(WorkWindow* pWin) { return AsFake(pWin)->mhWnd; }

BOOL FakeClose(WorkWindow* pWin) {
  ++AsFake(pWin)->mnClose;
  return TRUE;
}

// The fake application window joins the frame as the frame windows' subsystem would.
const internal::AppWindowEntries kFakeAppWindow = {FakeWnd, FakeWnd, FakeClose, nullptr};
const internal::Subsystem kFakeFrameWindows = {.mpName = "fake frame windows",
                                               .mpAppWindow = &kFakeAppWindow};

}  // namespace

const char kTestWindowClass[] = "FrameTestWindow";

MRESULT EXPENTRY TestWindowProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  MRESULT nResult;
  if (internal::HandleFrameMsg(hWnd, nMsg, mp1, mp2, nResult)) return nResult;
  return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
}

void FrameTest::SetUp() {
  PmTestSetVirtualClock(TRUE);
  mhAB = WinInitialize(0);
  mhMQ = WinCreateMsgQueue(mhAB, 0);
  ASSERT_NE(mhMQ, 0u);
  maData.mhAB = mhAB;
  maData.mhMQ = mhMQ;
  maData.mpApp = &maApp;
  maData.mpAppFileName = "/opt/frame/bin/frametest";
  SetQXData(&maData);
  ASSERT_TRUE(InitQX());
  ASSERT_TRUE(WinRegisterClass(mhAB, kTestWindowClass, TestWindowProc, 0, 0));
  internal::AddSubsystem(&kFakeFrameWindows);
}

void FrameTest::TearDown() {
  maData.mpAppWin = nullptr;
  for (HWND hWnd : maWindows) WinDestroyWindow(hWnd);
  DeInitQX();
  SetQXData(nullptr);
  internal::RemoveSubsystem(&kFakeFrameWindows);
  // Whatever is still queued (quit messages of finished loops) goes with the queue.
  WinDestroyMsgQueue(mhMQ);
  WinTerminate(mhAB);
}

HWND FrameTest::MakeWorkWindow() {
  HWND hWnd = WinCreateWindow(HWND_DESKTOP, kTestWindowClass, "", 0, 0, 0, 10, 10, 0, HWND_TOP,
                              1, nullptr, nullptr);
  EXPECT_NE(hWnd, 0u);
  maWindows.push_back(hWnd);
  return hWnd;
}

void FrameTest::MakeAppWindow() {
  maAppWin.mhWnd = MakeWorkWindow();
  maData.mpAppWin = reinterpret_cast<WorkWindow*>(&maAppWin);
}

void FrameTest::Pump() {
  QMSG aMsg;
  while (!maData.mbQuitSeen && WinPeekMsg(mhAB, &aMsg, 0, 0, 0, PM_NOREMOVE)) maApp.Reschedule();
}

void FrameTest::Advance(ULONG nMs) {
  PmTestAdvanceClock(nMs);
  Pump();
}

}  // namespace frametest
