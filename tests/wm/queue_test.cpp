// Queues: creation order, send and post (also across threads), retrieval order and filters.
#include <atomic>
#include <thread>
#include <vector>

#include "wm_fixture.h"

namespace wmtest {
namespace {

// These tests drive message queues through creation, sends, posts and filtered peeks, then check
// return values and the order of what arrives. Messages reaching the fixture's windows are
// recorded in gLog, and gHandler, when set, may answer one by storing a result and returning true.
// Posted messages wait until Run or a peek loop takes them, so several tests check both before and
// after that point. Tests that need a second queue create it on its own thread, publish its handle
// through an atomic and spin on it, so nothing is sent before the handle exists.
class QueueTest : public WmTest {};

TEST_F(QueueTest, CreateIsSentInsideTheCallWithWordsZeroed) {
  HWND seen = 0;
  // Starts as all ones, so the later check for zero passes only if the handler really read a
  // zeroed window word.
  ULONG word = 0xFFFFFFFF;
  gHandler = [&](HWND h, ULONG msg, MPARAM, MPARAM mp2, MRESULT*) {
    if (msg == WM_CREATE) {
      seen = h;
      word = WinQueryWindowULong(h, 0);
      auto* cs = static_cast<PCREATESTRUCT>(PVOIDFROMMP(mp2));
      EXPECT_EQ(cs->cx, 30);
      // Written while WinCreateWindow is still running and read back after it returns, which shows
      // that creation does not clear the words again after WM_CREATE.
      EXPECT_EQ(WinSetWindowULong(h, 0, 0x12345678), TRUE);
    }
    return false;
  };
  HWND h = Top(10, 10, 30, 20, WS_VISIBLE, kHitClass);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(seen, h);
  EXPECT_EQ(word, 0u);
  EXPECT_EQ(WinQueryWindowULong(h, 0), 0x12345678u);
  // WM_CREATE first, then the size, the move (CS_MOVENOTIFY) and the show, all before return.
  std::vector<ULONG> order;
  for (const Msg& m : gLog)
    if (m.hwnd == h) order.push_back(m.msg);
  std::vector<ULONG> expect{WM_CREATE, WM_ADJUSTWINDOWPOS, WM_SIZE, WM_MOVE, WM_SHOW};
  EXPECT_EQ(order, expect);
  // WM_SIZE packs the new size into mp2, width in the low half and height in the high half, so the
  // 30 by 20 window gives 30 and 20.
  EXPECT_EQ(SHORT1FROMMP(Of(WM_SIZE, h)[0].mp2), 30);
  EXPECT_EQ(SHORT2FROMMP(Of(WM_SIZE, h)[0].mp2), 20);
}

TEST_F(QueueTest, CreateAnsweringTrueFailsTheCreation) {
  // A TRUE result from WM_CREATE refuses the window, so the caller gets a null handle.
  gHandler = [](HWND, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
    if (msg != WM_CREATE) return false;
    *r = MRFROMSHORT(TRUE);
    return true;
  };
  HWND h = WinCreateWindow(HWND_DESKTOP, kClass, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
  EXPECT_EQ(h, 0u);
  // The caller never receives the handle, so it is taken from the logged WM_DESTROY. The assertion
  // must come first because the next line indexes element 0.
  ASSERT_FALSE(Of(WM_DESTROY).empty());
  EXPECT_FALSE(WinIsWindow(gHab, Of(WM_DESTROY)[0].hwnd));
}

TEST_F(QueueTest, SendReturnsTheResultAndPostQueues) {
  HWND h = Top(0, 0, 10, 10);
  gHandler = [](HWND, ULONG msg, MPARAM mp1, MPARAM, MRESULT* r) {
    if (msg != WM_USER + 1) return false;
    *r = MRFROMLONG(LONGFROMMP(mp1) * 2);
    return true;
  };
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, WM_USER + 1, MPFROMLONG(21), MPVOID)), 42u);
  gLog.clear();
  EXPECT_TRUE(WinPostMsg(h, WM_USER + 2, MPFROMLONG(1), MPVOID));
  EXPECT_TRUE(WinPostMsg(h, WM_USER + 2, MPFROMLONG(2), MPVOID));
  // Posting only queues: the log stays empty until Run dispatches both messages, in posting order.
  EXPECT_TRUE(Of(WM_USER + 2).empty());
  Run();
  auto posted = Of(WM_USER + 2);
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(LONGFROMMP(posted[0].mp1), 1u);
  EXPECT_EQ(LONGFROMMP(posted[1].mp1), 2u);
  EXPECT_FALSE(WinPostMsg(0xDEAD, WM_USER, MPVOID, MPVOID));
}

TEST_F(QueueTest, GetMsgAnswersFalseForQuit) {
  // The window serves only to reach this thread's queue handle. A message posted to the queue
  // itself has no target, hence the zero hwnd expected below.
  WinPostQueueMsg(WinQueryWindowULong(Top(0, 0, 1, 1), QWL_HMQ), WM_USER + 3, MPVOID, MPVOID);
  WinPostQueueMsg(WinQueryWindowULong(mTops[0], QWL_HMQ), WM_QUIT, MPVOID, MPVOID);
  QMSG q;
  EXPECT_TRUE(WinGetMsg(gHab, &q, 0, 0, 0));
  EXPECT_EQ(q.msg, WM_USER + 3u);
  EXPECT_EQ(q.hwnd, 0u);
  // FALSE ends a message loop, yet the QMSG is still filled in with WM_QUIT.
  EXPECT_FALSE(WinGetMsg(gHab, &q, 0, 0, 0));
  EXPECT_EQ(q.msg, static_cast<ULONG>(WM_QUIT));
}

// A window on a second thread: a send from here runs there, and that thread may send back to
// a window of this thread while this one waits.
TEST_F(QueueTest, SendAcrossThreadsRunsOnTheOwnerAndMaySendBack) {
  HWND mine = Top(0, 0, 1, 1);
  gHandler = [](HWND, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
    if (msg != WM_USER + 7) return false;
    *r = MRFROMLONG(7);
    return true;
  };
  std::atomic<HWND> theirs{0};
  std::atomic<bool> stop{false};
  std::thread::id ranOn;
  // The window procedure must be a captureless lambda to convert to a function pointer, so it
  // reaches this test's locals through statics, set before the thread starts.
  static std::thread::id* sRanOn;
  static HWND sBack;
  sRanOn = &ranOn;
  sBack = mine;
  std::thread t([&] {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "WmTestOther",
                     [](HWND h, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
                       if (msg == WM_USER + 5) {
                         *sRanOn = std::this_thread::get_id();
                         // Nested send: the main thread, itself waiting in WinSendMsg, answers 7,
                         // and adding 100 gives the 107 expected there.
                         return MRFROMLONG(LONGFROMMR(WinSendMsg(sBack, WM_USER + 7, MPVOID, MPVOID)) + 100);
                       }
                       return WinDefWindowProc(h, msg, mp1, mp2);
                     },
                     0, 0);
    HWND w = WinCreateWindow(HWND_OBJECT, "WmTestOther", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
    theirs = w;
    QMSG q;
    while (WinGetMsg(hab, &q, 0, 0, 0)) WinDispatchMsg(hab, &q);
    WinDestroyWindow(w);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    stop = true;
  });
  while (!theirs) std::this_thread::yield();
  EXPECT_EQ(LONGFROMMR(WinSendMsg(theirs, WM_USER + 5, MPVOID, MPVOID)), 107u);
  // Compared before the join, since a joined std::thread no longer reports its id.
  EXPECT_EQ(ranOn, t.get_id());
  EXPECT_TRUE(WinPostMsg(theirs, WM_QUIT, MPVOID, MPVOID));
  t.join();
  EXPECT_TRUE(stop);
}

TEST_F(QueueTest, PostToAFullQueueFails) {
  std::atomic<HMQ> hmq{0};
  std::atomic<bool> done{false};
  std::thread t([&] {
    HAB hab = WinInitialize(0);
    // Room for three messages. The thread takes none until done is set, so the fourth post from
    // the main thread finds the queue full.
    hmq = WinCreateMsgQueue(hab, 3);
    while (!done) std::this_thread::yield();
    QMSG q;
    int n = 0;
    while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) ++n;
    EXPECT_EQ(n, 3);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  });
  while (!hmq) std::this_thread::yield();
  EXPECT_TRUE(WinPostQueueMsg(hmq, WM_USER, MPVOID, MPVOID));
  EXPECT_TRUE(WinPostQueueMsg(hmq, WM_USER, MPVOID, MPVOID));
  EXPECT_TRUE(WinPostQueueMsg(hmq, WM_USER, MPVOID, MPVOID));
  EXPECT_FALSE(WinPostQueueMsg(hmq, WM_USER, MPVOID, MPVOID));
  done = true;
  t.join();
}

// The queue's own posts and another thread's keep their order of arrival whichever way they
// interleave, also through a filtered take from the middle and a full queue counting both.
TEST_F(QueueTest, PostsOfTheOwnerAndOfOtherThreadsKeepTheirOrder) {
  HWND w = Top(0, 0, 1, 1);
  HMQ hmq = WinQueryWindowULong(w, QWL_HMQ);
  // Joining inside the helper guarantees the other thread's post has arrived before the next one
  // is made, so the expected order is fixed.
  auto other = [&](ULONG msg) {
    std::thread t([&] { EXPECT_TRUE(WinPostMsg(w, msg, MPVOID, MPVOID)); });
    t.join();
  };
  // own, other, own (behind the other's), other, own: then own posts again into an empty queue.
  EXPECT_TRUE(WinPostMsg(w, WM_USER + 1, MPVOID, MPVOID));
  other(WM_USER + 2);
  EXPECT_TRUE(WinPostMsg(w, WM_USER + 3, MPVOID, MPVOID));
  other(WM_USER + 4);
  EXPECT_TRUE(WinPostQueueMsg(hmq, WM_USER + 5, MPVOID, MPVOID));
  QMSG q;
  // A filtered take from the middle leaves the others in order.
  ASSERT_TRUE(WinPeekMsg(gHab, &q, 0, WM_USER + 4, WM_USER + 4, PM_REMOVE));
  EXPECT_EQ(q.msg, WM_USER + 4u);
  std::vector<ULONG> order;
  while (WinPeekMsg(gHab, &q, 0, WM_USER, WM_USER + 10, PM_REMOVE)) order.push_back(q.msg - WM_USER);
  // Message 4 was taken by the filtered peek, leaving 1, 2, 3 and 5.
  EXPECT_EQ(order, (std::vector<ULONG>{1, 2, 3, 5}));
  EXPECT_TRUE(WinPostMsg(w, WM_USER + 6, MPVOID, MPVOID));
  other(WM_USER + 7);
  order.clear();
  while (WinPeekMsg(gHab, &q, 0, WM_USER, WM_USER + 10, PM_REMOVE)) order.push_back(q.msg - WM_USER);
  EXPECT_EQ(order, (std::vector<ULONG>{6, 7}));
}

TEST_F(QueueTest, TheBoundCountsTheOwnersPostsAndOtherThreads) {
  std::atomic<HWND> hwnd{0};
  std::atomic<int> step{0};
  std::thread t([&] {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 3);
    WinRegisterClass(hab, "WmTestBound", WinDefWindowProc, 0, 0);
    HWND h = WinCreateWindow(HWND_OBJECT, "WmTestBound", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
    EXPECT_TRUE(WinPostMsg(h, WM_USER, MPVOID, MPVOID));  // the owner's two
    EXPECT_TRUE(WinPostMsg(h, WM_USER, MPVOID, MPVOID));
    // Published only after both own posts, so the main thread's first post is the third message
    // and its second is refused.
    hwnd = h;
    while (step.load() == 0) std::this_thread::yield();
    EXPECT_FALSE(WinPostMsg(h, WM_USER, MPVOID, MPVOID));  // full: two of its own, one other
    QMSG q;
    int n = 0;
    while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) ++n;
    EXPECT_EQ(n, 3);
    WinDestroyWindow(h);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  });
  while (!hwnd) std::this_thread::yield();
  EXPECT_TRUE(WinPostMsg(hwnd, WM_USER, MPVOID, MPVOID));
  EXPECT_FALSE(WinPostMsg(hwnd, WM_USER, MPVOID, MPVOID));
  // Releases the owner only after both outside posts were tried, so its own refused post meets a
  // queue holding three.
  step = 1;
  t.join();
}

// Posted messages come before paint, paint before timers; paint and timer messages are made on
// demand and seen by filtered peeks, for the right window only.
TEST_F(QueueTest, PeekSeesSynthesisedPaintAndTimerInOrder) {
  HWND a = Top(0, 0, 20, 20);
  HWND b = Top(30, 0, 20, 20);
  // Clears the paints due from creation, so that afterwards only the explicit invalidation of a
  // can produce WM_PAINT.
  Run();
  WinStartTimer(gHab, a, 5, 100);
  // Moves the test clock by exactly the timer's interval, making it due without a real wait.
  PmTestAdvanceClock(100);
  WinInvalidateRect(a, nullptr, FALSE);
  WinPostMsg(a, WM_USER + 1, MPVOID, MPVOID);
  QMSG q;
  // PM_NOREMOVE leaves the message queued, so the removing loop below still meets all three.
  ASSERT_TRUE(WinPeekMsg(gHab, &q, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(q.msg, WM_USER + 1u);
  ASSERT_TRUE(WinPeekMsg(gHab, &q, 0, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  EXPECT_EQ(q.hwnd, a);
  EXPECT_FALSE(WinPeekMsg(gHab, &q, b, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  ASSERT_TRUE(WinPeekMsg(gHab, &q, a, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  EXPECT_EQ(SHORT1FROMMP(q.mp1), 5);
  EXPECT_FALSE(WinPeekMsg(gHab, &q, b, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  std::vector<ULONG> order;
  // Dispatching matters here: WM_PAINT is produced again for as long as the window has an invalid
  // area, so removing it without painting would keep the loop running.
  while (WinPeekMsg(gHab, &q, 0, 0, 0, PM_REMOVE)) {
    order.push_back(q.msg);
    WinDispatchMsg(gHab, &q);
  }
  EXPECT_EQ(order, (std::vector<ULONG>{WM_USER + 1, WM_PAINT, WM_TIMER}));
  WinStopTimer(gHab, a, 5);
}

}  // namespace
}  // namespace wmtest
