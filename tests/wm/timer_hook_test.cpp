// Timers on the virtual clock, hooks (also in a modal loop), system values and colours, the
// text cursor.
#include <algorithm>

#include "wm_fixture.h"

namespace wmtest {
namespace {

// Moves a virtual clock by hand and checks what falls due: window and queue timers, cursor
// blinking, and hooks that watch or swallow messages. Nothing waits for real time; a test advances
// the clock, then lets Run or its own loop retrieve the result. The hook functions record into
// file-level vectors, which a test clears before installing them and compares after the messages
// have passed. System values, colours and the pointer level are shared by the whole desktop, so
// changes to them outlive a single window.
class TimerHookTest : public WmTest {};

TEST_F(TimerHookTest, TimersFollowTheVirtualClockWithoutFlooding) {
  HWND h = Top(0, 0, 10, 10);
  Run();
  // Empties the log before running, so the count covers just the messages since the previous call,
  // and the log can still be inspected afterwards.
  auto ticks = [&] {
    gLog.clear();
    Run();
    return Of(WM_TIMER, h).size();
  };
  EXPECT_EQ(WinStartTimer(gHab, h, 3, 100), 3u);
  PmTestAdvanceClock(50);
  EXPECT_EQ(ticks(), 0u);
  PmTestAdvanceClock(50);
  EXPECT_EQ(ticks(), 1u);
  EXPECT_EQ(SHORT1FROMMP(Of(WM_TIMER, h)[0].mp1), 3);
  PmTestAdvanceClock(1000);  // late: one message, not ten
  EXPECT_EQ(ticks(), 1u);
  // Counted from the start, the clock was at 1100 after the late tick; 1199 is still too early and
  // 1200 is due.
  PmTestAdvanceClock(99);
  EXPECT_EQ(ticks(), 0u);
  PmTestAdvanceClock(1);
  EXPECT_EQ(ticks(), 1u);
  // Starting again re-arms with the new period.
  WinStartTimer(gHab, h, 3, 10);
  PmTestAdvanceClock(10);
  // With the old period of 100 still in force, ten units would not have been enough for a tick.
  EXPECT_EQ(ticks(), 1u);
  EXPECT_TRUE(WinStopTimer(gHab, h, 3));
  PmTestAdvanceClock(100);
  EXPECT_EQ(ticks(), 0u);
  EXPECT_FALSE(WinStopTimer(gHab, h, 3));
  // A queue timer without a window gets an id and arrives with no window.
  ULONG id = WinStartTimer(gHab, 0, 0, 20);
  EXPECT_NE(id, 0u);
  PmTestAdvanceClock(20);
  QMSG q;
  ASSERT_TRUE(WinPeekMsg(gHab, &q, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(q.hwnd, 0u);
  // The id chosen by the system comes back in the low word of mp1, which is how a caller tells
  // such timers apart.
  EXPECT_EQ(SHORT1FROMMP(q.mp1), id);
  EXPECT_EQ(q.time, PmTestQueryClock());
  WinStopTimer(gHab, 0, id);
  // A destroyed window's timers go with it.
  WinStartTimer(gHab, h, 4, 10);
  // Timer 4 is still running here; the peek after the next advance would find its message if it
  // outlived the window.
  WinDestroyWindow(h);
  mTops.clear();
  PmTestAdvanceClock(10);
  EXPECT_FALSE(WinPeekMsg(gHab, &q, 0, WM_TIMER, WM_TIMER, PM_NOREMOVE));
}

// File-level because hooks are plain functions and can't capture a test's locals.
std::vector<ULONG> gFiltered;
std::vector<ULONG> gInput;
BOOL EXPENTRY FilterHook(HAB, PQMSG q, ULONG msgf) {
  if (msgf == MSGF_DIALOGBOX) gFiltered.push_back(q->msg);
  return q->msg == WM_USER + 9;  // taken by the hook
}
BOOL EXPENTRY InputHook(HAB, PQMSG q, ULONG) {
  // Recorded before the verdict, so a discarded message still shows up in gInput though no window
  // receives it.
  gInput.push_back(q->msg);
  return q->msg == WM_BUTTON2DOWN;  // discarded
}
std::vector<ULONG> gSent;
// Returns nothing, so it can watch sent messages but not stop them.
VOID EXPENTRY SendHook(HAB, PSMHSTRUCT s, BOOL) { gSent.push_back(s->msg); }

// A modal loop as the dialog manager runs it: every message goes through the filter hook
// before it is dispatched.
TEST_F(TimerHookTest, MessageFilterSeesEveryMessageOfAModalLoop) {
  HWND h = Top(0, 0, 50, 50);
  Run();
  gFiltered.clear();
  ASSERT_TRUE(WinSetHook(gHab, HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(FilterHook), 0));
  WinPostMsg(h, WM_USER + 9, MPVOID, MPVOID);
  WinPostMsg(h, WM_USER + 1, MPVOID, MPVOID);
  WinInvalidateRect(h, nullptr, FALSE);
  WinStartTimer(gHab, h, 1, 10);
  PmTestAdvanceClock(10);
  WinPostMsg(h, WM_USER + 2, MPVOID, MPVOID);
  // The timer is retrieved last, so its handler stops it and posts the message that ends the loop.
  gHandler = [&](HWND w, ULONG msg, MPARAM, MPARAM, MRESULT*) {
    if (msg == WM_TIMER) {
      WinStopTimer(gHab, w, 1);
      WinPostMsg(w, WM_USER + 3, MPVOID, MPVOID);
    }
    return false;
  };
  gLog.clear();
  bool ended = false;
  QMSG q;
  // ended is tested first; otherwise WinGetMsg would wait on an empty queue after the final
  // message.
  while (!ended && WinGetMsg(gHab, &q, 0, 0, 0)) {
    if (!WinCallMsgFilter(gHab, &q, MSGF_DIALOGBOX)) WinDispatchMsg(gHab, &q);
    if (q.msg == WM_USER + 3) ended = true;
  }
  // WM_USER + 2 was posted after the paint and the timer were already due, yet comes before both,
  // since posted messages have priority.
  EXPECT_EQ(gFiltered, (std::vector<ULONG>{WM_USER + 9, WM_USER + 1, WM_USER + 2, WM_PAINT, WM_TIMER, WM_USER + 3}));
  EXPECT_TRUE(Of(WM_USER + 9).empty());  // the hook took it
  EXPECT_EQ(Of(WM_USER + 1).size(), 1u);
  EXPECT_TRUE(WinReleaseHook(gHab, HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(FilterHook), 0));
  EXPECT_FALSE(WinReleaseHook(gHab, HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(FilterHook), 0));
  EXPECT_FALSE(WinCallMsgFilter(gHab, &q, MSGF_DIALOGBOX));
}

TEST_F(TimerHookTest, InputAndSendHooks) {
  HWND h = Top(0, 0, 50, 50);
  Run();
  gInput.clear();
  gSent.clear();
  WinSetHook(gHab, HMQ_CURRENT, HK_INPUT, reinterpret_cast<PFN>(InputHook), 0);
  WinSetHook(gHab, HMQ_CURRENT, HK_SENDMSG, reinterpret_cast<PFN>(SendHook), 0);
  gLog.clear();
  PmTestMouseMove(10, 10);
  PmTestMouseDown(2);
  PmTestMouseUp(2);
  WinSendMsg(h, WM_USER + 4, MPVOID, MPVOID);
  Run();
  // Released after Run, because the input hook acts when the queued mouse messages are retrieved.
  WinReleaseHook(gHab, HMQ_CURRENT, HK_INPUT, reinterpret_cast<PFN>(InputHook), 0);
  WinReleaseHook(gHab, HMQ_CURRENT, HK_SENDMSG, reinterpret_cast<PFN>(SendHook), 0);
  EXPECT_EQ(gInput, (std::vector<ULONG>{WM_MOUSEMOVE, WM_BUTTON2DOWN, WM_BUTTON2UP}));
  EXPECT_TRUE(Of(WM_BUTTON2DOWN, h).empty());
  EXPECT_EQ(Of(WM_BUTTON2UP, h).size(), 1u);
  // Searched for rather than compared as a whole list, since the system may send other messages
  // meanwhile.
  EXPECT_NE(std::find(gSent.begin(), gSent.end(), WM_USER + 4u), gSent.end());
}

TEST_F(TimerHookTest, SystemValuesAndColours) {
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 1024);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 768);
  EXPECT_GT(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME), 0);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CMOUSEBUTTONS), 3);
  EXPECT_NE(WinQuerySysValue(HWND_DESKTOP, SV_MOUSEPRESENT), 0);
  LONG middle = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0);
  EXPECT_NE(middle, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0));
  EXPECT_NE(middle, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0));
  HWND h = Top(0, 0, 10, 10);
  Run();
  gLog.clear();
  LONG value = 0x123456;
  EXPECT_TRUE(WinSetSysColors(HWND_DESKTOP, 0, LCOLF_CONSECRGB, SYSCLR_WINDOW, 1, &value));
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0), value);
  // No Run in between: the window has heard of the change by the time the call returns.
  EXPECT_EQ(Of(WM_SYSCOLORCHANGE, h).size(), 1u);
  // Puts the default colours back, so the test's value doesn't stay on the shared desktop.
  EXPECT_TRUE(WinSetSysColors(HWND_DESKTOP, LCOL_RESET, 0, 0, 0, nullptr));
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0), 0xFFFFFF);
  EXPECT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_DBLCLKTIME, 400));
  EXPECT_EQ(Of(WM_SYSVALUECHANGED, h).size(), 1u);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME), 400);
  WinSetSysValue(HWND_DESKTOP, SV_DBLCLKTIME, 500);
  EXPECT_FALSE(WinSetSysValue(HWND_DESKTOP, SV_CXSCREEN, 5));
  // The pointer level counts hides.
  WinShowPointer(HWND_DESKTOP, FALSE);
  WinShowPointer(HWND_DESKTOP, FALSE);
  // Two hides give level 2, so a single show would not bring the pointer back; it takes two to
  // reach 0.
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_POINTERLEVEL), 2);
  WinShowPointer(HWND_DESKTOP, TRUE);
  WinShowPointer(HWND_DESKTOP, TRUE);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_POINTERLEVEL), 0);
  EXPECT_FALSE(WinDestroyPointer(WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE)));
}

TEST_F(TimerHookTest, CursorIsInvertedAndBlinksOnTheClock) {
  HWND h = Top(300, 300, 50, 50);
  SetPaintColor(h, 0xFFFFFF);
  Run();
  // The white background is the baseline for all that follows: an inverted pel reads black, a
  // restored one white.
  ASSERT_EQ(PmTestQueryPel(310, 310), 0xFFFFFFu);
  WinCreateCursor(h, 10, 10, 2, 12, CURSOR_FLASH, nullptr);
  EXPECT_EQ(PmTestQueryPel(310, 310), 0xFFFFFFu);  // created hidden
  WinShowCursor(h, TRUE);
  EXPECT_EQ(PmTestQueryPel(310, 310), 0x000000u);
  // The cursor starts at 300 + 10 and is 2 wide, covering columns 310 and 311; 312 is the first
  // pel beside it.
  EXPECT_EQ(PmTestQueryPel(312, 310), 0xFFFFFFu);
  // One cursor period hides it and the next shows it again, so each advance flips the pel once.
  PmTestAdvanceClock(WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE));
  Run();
  EXPECT_EQ(PmTestQueryPel(310, 310), 0xFFFFFFu);
  PmTestAdvanceClock(WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE));
  Run();
  EXPECT_EQ(PmTestQueryPel(310, 310), 0x000000u);
  // Painting under it does not leave a stale inversion behind.
  WinInvalidateRect(h, nullptr, FALSE);
  Run();
  // The paint laid down fresh white, so black here means the cursor was inverted onto it exactly
  // once.
  EXPECT_EQ(PmTestQueryPel(310, 310), 0x000000u);
  CURSORINFO ci;
  ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &ci));
  EXPECT_EQ(ci.hwnd, h);
  EXPECT_EQ(ci.cy, 12);
  WinDestroyCursor(h);
  // Destroying a visible cursor restores the pels at once, without waiting for a paint.
  EXPECT_EQ(PmTestQueryPel(310, 310), 0xFFFFFFu);
  EXPECT_FALSE(WinQueryCursorInfo(HWND_DESKTOP, &ci));
}

}  // namespace
}  // namespace wmtest
