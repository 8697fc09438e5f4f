// Declarations shared inside the frame and with the other subsystems of the library: the
// private records of the global data, the library's private messages, the entry points that
// the window procedures call, and the hooks through which later subsystems join the event loop.
#pragma once
#include <qx/frame.h>

#include <pm/dde.h>
#include <pm/pm.h>

// The library's private messages that the frame handles.
#define QXM_USEREVENT 0x1130
#define QXM_APPEVENT 0x1140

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

// The accelerators inserted with Application::InsertAccel (active ones first) and the
// deferred ones; both made on first use by the accelerator subsystem.
struct QXAccelList {
  Container* mpActive = nullptr;
  Container* mpDeferred = nullptr;
};

// The window procedures and the message-filter hook registered by InitQX. The window subsystem
// defines them; until it is linked in, the frame's own versions serve the frame's messages.
MRESULT EXPENTRY WndProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY FrameProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY MDIProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);
BOOL EXPENTRY MsgFilterHook(HAB hAB, PQMSG pMsg, ULONG nContext);

namespace internal {

// The global data record (null before SetQXData).
QXDATA* Data();

// Entry points of later subsystems into the event loop and the application's settings. Each
// subsystem fills in its entries when it is built into the library; a null entry is skipped.
struct FrameHooks {
  // windows: the application window's outer (frame) and inner (client) PM windows, its Close
  HWND (*mpAppFrameWnd)(WorkWindow* pWin) = nullptr;
  HWND (*mpAppClientWnd)(WorkWindow* pWin) = nullptr;
  BOOL (*mpCloseAppWindow)(WorkWindow* pWin) = nullptr;
  // help: the help-mode filter; TRUE when it took the message
  BOOL (*mpHelpFilter)(QMSG* pMsg) = nullptr;
  // accelerators: offered every WM_CHAR for an enabled window; TRUE when one took it
  BOOL (*mpAccelFilter)(QMSG* pMsg) = nullptr;
  // output devices: releases the cached presentation spaces
  void (*mpReleasePSCache)() = nullptr;
  // clipboard: closes the clipboard that the library opened
  void (*mpCloseClipboard)() = nullptr;
  // frames: the activation check run by the activation poller
  void (*mpActivationCheck)() = nullptr;
};
FrameHooks& Hooks();

// The application window's PM windows, 0 without one.
HWND AppFrameWnd();
HWND AppClientWnd();

// The frame's messages at a library window: the library's PM timer, user events (which modal
// loops dispatch) and DDE. TRUE when the message was one of them, with rResult its answer.
BOOL HandleFrameMsg(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2, MRESULT& rResult);
// The processing of one queued message shared by Execute, Reschedule and modal loops.
void ProcessMessage(QMSG& rMsg);
// WM_TIMER of the library's PM timer: serves the timer list; FALSE for other timers.
BOOL HandleTimerMsg(MPARAM mp1);
// The user event message: calls UserEvent and frees the block.
void HandleUserEventMsg(MPARAM mp2);
// The application event message: calls AppEvent and deletes the event.
void HandleAppEventMsg(MPARAM mp2);
// WM_DDE_INITIATE ... WM_DDE_INITIATEACK at the application window: answers application
// events from other programs.
MRESULT HandleDdeMsg(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);
// Reads the system values into the global data record.
void RefreshSystemMetrics();
void ReleasePSCache();

// The waits of application events between programs; tests shorten them.
struct AppEventTimings {
  ULONG mnAnswerWindowMs = 60000;  // how long a started program has to answer
  ULONG mnPollMs = 500;            // between two attempts to reach it
  ULONG mnReplyWaitMs = 3000;      // for the acknowledgement and for the termination
};
AppEventTimings& Timings();

}  // namespace internal
