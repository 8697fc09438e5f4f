// A subsystem joining the library through its record: start-up and shutdown in their places,
// a failing start-up undone, window procedure rows by kind and window types.
#include <string>
#include <vector>

#include "window_fixture.h"

namespace wintest {
namespace {

std::vector<std::string> sLog;

BOOL LogStartUp(QXDATA& r) {
  // Runs after the library's own records: their fields are there.
  sLog.push_back(r.mpWinIdIndex && r.mpAppFont && r.mpIdleList ? "start after" : "start early");
  return TRUE;
}

void LogShutDown(QXDATA& r) {
  // Runs before the library's own records: their fields are still there.
  sLog.push_back(r.mpWinIdIndex && r.mpAppFont && r.mpIdleList ? "stop before" : "stop late");
}

BOOL FailStartUp(QXDATA&) {
  sLog.push_back("fail");
  return FALSE;
}

void FailShutDown(QXDATA&) { sLog.push_back("undo fail"); }

const internal::Subsystem kLogging = {
    .mpName = "logging", .mpStartUp = LogStartUp, .mpShutDown = LogShutDown};
const internal::Subsystem kFailing = {
    .mpName = "failing", .mpStartUp = FailStartUp, .mpShutDown = FailShutDown};

TEST(SubsystemTable, StartUpAndShutDownRunInTheirPlacesAndAFailureIsUndone) {
  HAB hAB = WinInitialize(0);
  HMQ hMQ = WinCreateMsgQueue(hAB, 0);
  QXDATA aData{};
  aData.mhAB = hAB;
  aData.mhMQ = hMQ;
  SetQXData(&aData);
  sLog.clear();
  internal::AddSubsystem(&kLogging);
  ASSERT_TRUE(InitQX());
  DeInitQX();
  EXPECT_EQ(sLog, (std::vector<std::string>{"start after", "stop before"}));

  sLog.clear();
  internal::AddSubsystem(&kFailing);
  EXPECT_FALSE(InitQX());
  // The failing record and every record before it shut down, the latest first.
  EXPECT_EQ(sLog, (std::vector<std::string>{"start after", "fail", "undo fail", "stop before"}));
  EXPECT_EQ(aData.mpWinIdIndex, nullptr);
  EXPECT_EQ(aData.mpAppFont, nullptr);
  EXPECT_EQ(aData.mpIdleList, nullptr);
  internal::RemoveSubsystem(&kFailing);
  internal::RemoveSubsystem(&kLogging);

  sLog.clear();
  ASSERT_TRUE(InitQX());
  DeInitQX();
  EXPECT_TRUE(sLog.empty());
  SetQXData(nullptr);
  WinDestroyMsgQueue(hMQ);
  WinTerminate(hAB);
}

constexpr ULONG kTestMsg = 0x1FF0;
constexpr ULONG kNoObjectMsg = 0x1FF1;
std::vector<Window*> sReached;
int sAfterWindow = 0;

internal::RowAnswer ControlRow(internal::WndMsg& rMsg, MRESULT& rResult) {
  sReached.push_back(rMsg.mpWin);
  rResult = (MRESULT)77;
  return internal::ROW_CONSUMED;
}

internal::RowAnswer NoObjectRow(internal::WndMsg& rMsg, MRESULT& rResult) {
  sReached.push_back(rMsg.mpWin);
  rResult = (MRESULT)5;
  return internal::ROW_RETURN;
}

// Takes the library's own WM_SIZE handling first for plain windows, then lets it run.
internal::RowAnswer SizeRow(internal::WndMsg& rMsg, MRESULT&) {
  sReached.push_back(rMsg.mpWin);
  return internal::ROW_PASS;
}

void CountAfter(const QMSG& rMsg, internal::MsgPoint ePoint) {
  if (ePoint == internal::MSGPOINT_WINDOW && rMsg.msg >= kTestMsg) ++sAfterWindow;
}

const internal::WndProcRow kRows[] = {
    {kTestMsg, kTestMsg, WINKIND_LIBCONTROL, FALSE, ControlRow},
    {kNoObjectMsg, kNoObjectMsg, 0, TRUE, NoObjectRow},
    {WM_SIZE, WM_SIZE, WINKIND_PLAIN, FALSE, SizeRow},
};
// A type the library does not draw itself, made a library control here.
const internal::WindowTypeRow kTypes[] = {
    {RSC_SCROLLBAR, RSC_SCROLLBAR, WINKIND_LIBCONTROL | WINKIND_CONTROL, FALSE, nullptr,
     nullptr},
};
const internal::Subsystem kControls = {
    .mpName = "test controls", .mpAfterMsg = CountAfter, .maRows = kRows, .maTypes = kTypes};

class TestControl : public Window {
 public:
  explicit TestControl(Window* pParent) : Window(RSC_SCROLLBAR, pParent, 0) {}
};

class SubsystemTest : public WindowTest {
 protected:
  void SetUp() override {
    internal::AddSubsystem(&kControls);
    WindowTest::SetUp();
    sReached.clear();
    sAfterWindow = 0;
  }
  void TearDown() override {
    WindowTest::TearDown();
    internal::RemoveSubsystem(&kControls);
  }
};

TEST_F(SubsystemTest, RowsAreReachedByKindAndTypesMakeWindows) {
  TestWindow aWin;
  Place(aWin, 10, 10, 100, 80);
  TestControl aCtl(&aWin);
  ASSERT_NE(aCtl.GethWnd(), 0u);
  char aClass[32] = "";
  WinQueryClassName(aCtl.GethWnd(), sizeof(aClass), aClass);
  EXPECT_STREQ(aClass, "QXWORK221WA");
  sReached.clear();

  const struct {
    HWND mhWnd;
    ULONG mnMsg;
    LONG mnResult;
    Window* mpReached;  // null: no row was reached
    int mnAfter;
  } aCases[] = {
      {aCtl.GethWnd(), kTestMsg, 77, &aCtl, 1},    // the control's kind: consumed, then after
      {aWin.GethWnd(), kTestMsg, 0, nullptr, 1},   // a plain window: default processing
      {aWin.GethWnd(), kNoObjectMsg, 5, nullptr, 0},  // before the object, returned at once
  };
  for (const auto& rCase : aCases) {
    sReached.clear();
    sAfterWindow = 0;
    MRESULT nResult = WinSendMsg(rCase.mhWnd, rCase.mnMsg, 0, 0);
    EXPECT_EQ((LONG)(intptr_t)nResult, rCase.mnResult) << rCase.mnMsg;
    if (rCase.mnMsg == kNoObjectMsg)
      EXPECT_EQ(sReached, std::vector<Window*>{nullptr});
    else if (rCase.mpReached)
      EXPECT_EQ(sReached, std::vector<Window*>{rCase.mpReached});
    else
      EXPECT_TRUE(sReached.empty());
    EXPECT_EQ(sAfterWindow, rCase.mnAfter) << rCase.mnMsg;
  }

  // A row that passes leaves the library's own handling in place.
  sReached.clear();
  aWin.maCalls.clear();
  aWin.ChangeSizePixel(Size(120, 90));
  Run();
  EXPECT_EQ(sReached, std::vector<Window*>{&aWin});
  EXPECT_EQ(aWin.Take("resize").size(), 1u);
  EXPECT_EQ(aWin.GetOutputSizePixel(), Size(120, 90));
}

// A filter offered only the messages it declared: one the index holds, one above it.
std::vector<ULONG> sOffered;

BOOL RecordFilter(QMSG& rMsg, internal::MsgPoint ePoint) {
  if (ePoint == internal::MSGPOINT_WINDOW) sOffered.push_back(rMsg.msg);
  return rMsg.msg == kTestMsg && LONGFROMMP(rMsg.mp1) == 1;  // takes kTestMsg with mp1 1
}

const internal::MsgRange kDeclared[] = {{WM_CHAR, WM_CHAR}, {kTestMsg, kTestMsg}};
const internal::Subsystem kFiltering = {
    .mpName = "test filter", .mpFilter = RecordFilter, .maFilterMsgs = kDeclared};

TEST_F(SubsystemTest, AFilterIsOfferedEveryMessageItDeclaredAndNoOther) {
  internal::AddSubsystem(&kFiltering);
  TestWindow aWin;
  Place(aWin, 10, 10, 100, 80);
  TestControl aCtl(&aWin);
  sOffered.clear();
  for (ULONG nMsg : {ULONG(WM_CHAR), kTestMsg, ULONG(WM_CONTROL), ULONG(WM_SIZE), kNoObjectMsg,
                     ULONG(WM_COMMAND)})
    WinSendMsg(aWin.GethWnd(), nMsg, 0, 0);
  EXPECT_EQ(sOffered, (std::vector<ULONG>{WM_CHAR, kTestMsg}));

  // What the filter takes goes no further; what it leaves reaches the rows.
  sReached.clear();
  EXPECT_EQ((LONG)(intptr_t)WinSendMsg(aCtl.GethWnd(), kTestMsg, MPFROMLONG(1), 0), 1);
  EXPECT_TRUE(sReached.empty());
  EXPECT_EQ((LONG)(intptr_t)WinSendMsg(aCtl.GethWnd(), kTestMsg, 0, 0), 77);
  EXPECT_EQ(sReached, std::vector<Window*>{&aCtl});

  // A mode that watches every message is offered the undeclared ones too, until it ends.
  sOffered.clear();
  internal::FiltersSeeEveryMsg(TRUE);
  WinSendMsg(aWin.GethWnd(), WM_CONTROL, 0, 0);
  WinSendMsg(aWin.GethWnd(), kNoObjectMsg, 0, 0);
  internal::FiltersSeeEveryMsg(FALSE);
  WinSendMsg(aWin.GethWnd(), WM_CONTROL, 0, 0);
  EXPECT_EQ(sOffered, (std::vector<ULONG>{WM_CONTROL, kNoObjectMsg}));
  internal::RemoveSubsystem(&kFiltering);
}

}  // namespace
}  // namespace wintest
