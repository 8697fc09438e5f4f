// Declarations shared inside the frame: the private records of the global data and the
// entry points of the event loop, the timers and application events. Other subsystems reach
// the frame through Subsystems.h.
#pragma once
#include <qx/frame.h>

#include <pm/dde.h>
#include <pm/pm.h>

#include "frame/Subsystems.h"

// The block that a user event message carries in its second parameter.
struct QXUserEventBlock {
  ULONG mnEvent;
  void* mpData;
};

// One entry of the timer list.
struct QXTimerEntry {
  Timer* mpTimer;
  ULONG mnStart;   // WinGetCurrentTime at the (re)start or the last firing
  BOOL mbNew;      // made or restarted while serving: not served in that pass
  BOOL mbRemoved;  // stopped while serving: deleted at the end of the pass
};

struct QXTimerList {
  Container maEntries{16, 8, 8};  // QXTimerEntry*
  ULONG mnPeriod = 0xFFFFFFFF;    // period of the running PM timer
  USHORT mnTimerId = 0;           // 0: no PM timer runs
  HWND mhTimerWnd = 0;            // the window the PM timer was started on
  BOOL mbServing = FALSE;

  QXTimerEntry* Find(const Timer* pTimer) const;
  // Starts the PM timer with period nPeriod (clamped to 1 ... 0xFFFD).
  void Rearm(ULONG nPeriod);
  void StopPMTimer();
  // Frees every entry (the timers become inactive) and stops the PM timer.
  void Clear();
  // Serves the due timers (on the PM timer's WM_TIMER).
  void Serve();
  static void StartTimer(Timer* pTimer);
  static void StopTimer(Timer* pTimer);
};

struct QXIdleEntry {
  USHORT mnInterval;
  USHORT mnCountdown;
  Link maLink;
};

// The idle timer's timeout runs one idle pass.
class QXIdleTimer : public AutoTimer {
 public:
  void Timeout() override;
};

struct QXIdleList {
  Container maEntries{16, 8, 8};  // QXIdleEntry*
  USHORT mnResumePos = 0;
  QXIdleTimer maTimer;
  BOOL mbInPass = FALSE;
};

namespace internal {

// WM_TIMER of the library's PM timer: serves the timer list; FALSE for other timers.
BOOL HandleTimerMsg(MPARAM mp1);
// The user event message: calls UserEvent and frees the block.
void HandleUserEventMsg(MPARAM mp2);
// The application event message: calls AppEvent and deletes the event.
void HandleAppEventMsg(MPARAM mp2);
// WM_DDE_INITIATE ... WM_DDE_INITIATEACK at the application window: answers application
// events from other programs.
MRESULT HandleDdeMsg(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);

// The waits of application events between programs; tests shorten them.
struct AppEventTimings {
  ULONG mnAnswerWindowMs = 60000;  // how long a started program has to answer
  ULONG mnPollMs = 500;            // between two attempts to reach it
  ULONG mnReplyWaitMs = 3000;      // for the acknowledgement and for the termination
};
AppEventTimings& Timings();

}  // namespace internal
