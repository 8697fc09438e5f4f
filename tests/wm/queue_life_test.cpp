// Queues made and destroyed on short-lived threads while another thread posts and sends to
// their windows: a destroyed queue is freed, and the senders that found it never touch it after.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "pm/win.h"

namespace {

constexpr ULONG kPing = WM_USER + 40;
constexpr int kWorkers = 4;
constexpr int kRounds = 60;

struct Slot {
  std::atomic<HWND> frame{0};
  std::atomic<HWND> object{0};
  std::atomic<HMQ> hmq{0};
  std::atomic<bool> answered{false};
};

Slot gSlots[kWorkers];
std::atomic<int> gPings{0};

MRESULT EXPENTRY PingProc(HWND h, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == kPing) {
    gPings.fetch_add(1, std::memory_order_relaxed);
    return MRFROMLONG(LONGFROMMP(mp1) + 1);
  }
  return WinDefWindowProc(h, msg, mp1, mp2);
}

void Worker(Slot& s) {
  for (int round = 0; round < kRounds; ++round) {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, 0u);
    HWND frame = WinCreateWindow(HWND_DESKTOP, "QueueLifePing", "", 0, 0, 0, 4, 4, 0, HWND_TOP, 1,
                                 nullptr, nullptr);
    HWND object = WinCreateWindow(HWND_OBJECT, "QueueLifePing", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 2,
                                  nullptr, nullptr);
    ASSERT_NE(frame, 0u);
    ASSERT_NE(object, 0u);
    s.answered = false;
    s.hmq = hmq;
    s.object = object;
    s.frame = frame;
    // Serve until the other thread has had one send answered, then go while it keeps sending.
    QMSG q;
    while (!s.answered.load())
      while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &q);
    // The windows are left for the queue's destruction to take with it.
    EXPECT_TRUE(WinDestroyMsgQueue(hmq));
    s.frame = 0;
    s.object = 0;
    s.hmq = 0;
    WinTerminate(hab);
  }
}

TEST(QueueLifeTest, QueuesDestroyedWhileAnotherThreadPostsAndSendsAreFreedSafely) {
  // Classes are the process's: registered once, before the threads use it.
  ASSERT_TRUE(WinRegisterClass(0, "QueueLifePing", PingProc, 0, 0));
  std::atomic<bool> stop{false};
  std::vector<HWND> stale;
  std::thread sender([&] {
    LONG n = 0;
    while (!stop.load()) {
      for (Slot& s : gSlots) {
        HWND frame = s.frame.load(), object = s.object.load();
        HMQ hmq = s.hmq.load();
        if (!frame) continue;
        if (stale.size() < 64) stale.push_back(frame);
        ++n;
        MRESULT r = WinSendMsg(frame, kPing, MPFROMLONG(n), MPVOID);
        // Answered by the window, or nothing once it has gone with its queue.
        if (r) {
          EXPECT_EQ(LONGFROMMR(r), n + 1);
          s.answered = true;
        }
        WinPostMsg(object, kPing, MPFROMLONG(n), MPVOID);
        WinPostQueueMsg(hmq, WM_NULL, MPVOID, MPVOID);
        WinSendMsg(object, kPing, MPFROMLONG(n), MPVOID);
        WinBroadcastMsg(HWND_DESKTOP, kPing, MPFROMLONG(n), MPVOID, BMSG_POST);
      }
    }
  });
  std::vector<std::thread> workers;
  for (Slot& s : gSlots) workers.emplace_back(Worker, std::ref(s));
  for (std::thread& t : workers) t.join();
  stop = true;
  sender.join();
  EXPECT_GE(gPings.load(), kWorkers * kRounds);  // every round was answered before it ended
  // Every window went with its queue.
  for (HWND h : stale) {
    EXPECT_FALSE(WinIsWindow(0, h));
    EXPECT_FALSE(WinPostMsg(h, kPing, MPVOID, MPVOID));
  }
}

}  // namespace
