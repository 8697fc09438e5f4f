// Idle handlers: intervals, insertion order, the resume position, the delay after input.
#include <string>

#include "frame_fixture.h"

namespace frametest {
namespace {

// Idle handlers that write their name into a shared log when called.
class IdleLog : public LinkHdl {
 public:
  long A(Application*) { return Log('A'); }
  long B(Application*) { return Log('B'); }
  long C(Application*) { return Log('C'); }
  long Poster(Application* pApp) {
    // Input arrives while the pass runs (only the first time).
    if (!mnPosted++) pApp->PostUserEvent(99);
    return Log('P');
  }
  long RemoveSelf(Application* pApp) {
    pApp->RemoveIdleHdl(LINK(this, IdleLog, RemoveSelf));
    return Log('R');
  }
  long Log(char c) {
    mLog += c;
    return 0;
  }

  std::string mLog;
  int mnPosted = 0;
};

class IdleTest : public FrameTest {
 protected:
  // One idle period later, with a separator for each pass that ran something.
  void Pass() {
    Advance(350);
    maLog.mLog += '|';
  }
  IdleLog maLog;
};

TEST_F(IdleTest, IntervalsCountIdlePasses) {
  EXPECT_FALSE(maApp.InsertIdleHdl(LINK(&maLog, IdleLog, A), 0));
  EXPECT_TRUE(maApp.InsertIdleHdl(LINK(&maLog, IdleLog, A), 1));
  EXPECT_FALSE(maApp.InsertIdleHdl(LINK(&maLog, IdleLog, A), 2));  // already in
  EXPECT_TRUE(maApp.InsertIdleHdl(LINK(&maLog, IdleLog, B), 3));
  for (int i = 0; i < 6; ++i) Pass();
  EXPECT_EQ(maLog.mLog, "A|A|AB|A|A|AB|");

  maApp.RemoveIdleHdl(LINK(&maLog, IdleLog, A));
  maApp.RemoveIdleHdl(LINK(&maLog, IdleLog, B));
  EXPECT_FALSE(maData.mpIdleList->maTimer.IsActive());
}

TEST_F(IdleTest, NewEntryGoesBeforeTheLastWithAnIntervalAtLeastAsLong) {
  IdleLog aLogs[5];
  const USHORT aIntervals[] = {2, 5, 5, 1, 3};
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(maApp.InsertIdleHdl(LINK(&aLogs[i], IdleLog, A), aIntervals[i]));
  std::vector<USHORT> aOrder;
  std::vector<LinkHdl*> aTargets;
  Container& rEntries = maData.mpIdleList->maEntries;
  for (uint32_t i = 0; i < rEntries.Count(); ++i) {
    QXIdleEntry* pEntry = (QXIdleEntry*)rEntries.GetObject(i);
    aOrder.push_back(pEntry->mnInterval);
    aTargets.push_back(pEntry->maLink.GetInstance());
  }
  EXPECT_EQ(aOrder, (std::vector<USHORT>{2, 5, 1, 3, 5}));
  EXPECT_EQ(aTargets, (std::vector<LinkHdl*>{&aLogs[0], &aLogs[2], &aLogs[3], &aLogs[4],
                                              &aLogs[1]}));
}

TEST_F(IdleTest, PassInterruptedByInputResumesAtTheNextEntry) {
  // An equal interval goes in front: Poster runs first.
  ASSERT_TRUE(maApp.InsertIdleHdl(LINK(&maLog, IdleLog, B), 1));
  ASSERT_TRUE(maApp.InsertIdleHdl(LINK(&maLog, IdleLog, Poster), 1));
  for (int i = 0; i < 3; ++i) Pass();
  // The posted event stops the first pass before B; the second resumes with B alone.
  EXPECT_EQ(maLog.mLog, "P|B|PB|");
  EXPECT_EQ(maApp.maUserEvents.size(), 1u);
}

TEST_F(IdleTest, HandlerMayRemoveItself) {
  ASSERT_TRUE(maApp.InsertIdleHdl(LINK(&maLog, IdleLog, RemoveSelf), 1));
  ASSERT_TRUE(maApp.InsertIdleHdl(LINK(&maLog, IdleLog, C), 1));
  for (int i = 0; i < 2; ++i) Pass();
  EXPECT_EQ(maLog.mLog, "CR|C|");
}

TEST_F(IdleTest, UserInputPostponesTheNextPass) {
  HWND hWnd = MakeWorkWindow();
  ASSERT_TRUE(maApp.InsertIdleHdl(LINK(&maLog, IdleLog, A), 1));
  Advance(300);
  WinPostMsg(hWnd, WM_MOUSEMOVE, 0, 0);
  Pump();
  Advance(50);  // 350 after the start, but only 50 after the mouse
  EXPECT_EQ(maLog.mLog, "");
  Advance(300);
  EXPECT_EQ(maLog.mLog, "A");
}

}  // namespace
}  // namespace frametest
