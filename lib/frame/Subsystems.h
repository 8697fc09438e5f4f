// The subsystem table: the one way a subsystem of the library joins the frame. A subsystem
// writes one record; the frame runs the records' start-up steps in InitQX and their shutdown
// steps in DeInitQX in the orders fixed in Subsystems.cpp, offers messages to their filters,
// runs their steps after each message, and hands the library window procedure's messages and
// the creation of windows by type to the rows they contribute. Also the few services of the
// frame that the subsystems call.
#pragma once
#include <cstdint>
#include <span>

#include <qx/frame.h>
#include <qx/window.h>

#include <pm/pm.h>

class ResId;

// The library's private messages that the frame handles.
#define QXM_USEREVENT 0x1130
#define QXM_APPEVENT 0x1140

// The accelerators inserted with Application::InsertAccel (most recent first) and those of
// a key sequence in progress (innermost first); both made on first use by the accelerators.
struct QXAccelList {
  Container* mpActive = nullptr;
  Container* mpDeferred = nullptr;
};

namespace internal {

// Where a message meets the filters and the steps after each message.
enum MsgPoint {
  MSGPOINT_QUEUE,      // a queued message in the library's loop, before anything else
  MSGPOINT_KEY,        // a WM_CHAR of the loop for an enabled window, before dispatching
  MSGPOINT_WINDOW,     // at a library window procedure, after the window procedure hook
  MSGPOINT_DIALOGKEY,  // a WM_CHAR in the modal loop of a dialog or message box
  MSGPOINT_TIMERS,     // after steps only: the library's timers have been served
};

// One message at a library window procedure. It also guards the window: mbDead is set when
// the window is destroyed during the call, after which nothing may touch mpWin.
struct WndMsg {
  HWND mhWnd;
  ULONG mnMsg;
  MPARAM mp1;
  MPARAM mp2;
  Window* mpWin;  // null for the rows that need no object
  ULONG mnKind;   // the window's kind bits
  BOOL mbDead = FALSE;
  WndMsg* mpNext = nullptr;
};

// How a row answered a message.
enum RowAnswer {
  ROW_PASS,      // not taken: the next row, at last the default processing
  ROW_CONSUMED,  // taken: the steps after the message run, the default processing does not
  ROW_RETURN,    // taken: the result is returned at once
};

// Messages mnFirst ... mnLast of the library window procedure. A row with mbNoObject runs
// before the window's object is sought (for every window); the others only for a window with
// an object whose kind shares a bit with mnKinds (0: any kind).
struct WndProcRow {
  ULONG mnFirst;
  ULONG mnLast;
  ULONG mnKinds;
  BOOL mbNoObject;
  RowAnswer (*mpHandle)(WndMsg& rMsg, MRESULT& rResult);
};

// Window types mnFirst ... mnLast. With mpCreate the subsystem makes the platform windows
// (and sets the kind); without, the window is one the library draws on its own class, of
// kind mnKind, created with no style bits when mbNoStyle. mpFromRes builds a window of the
// type from a child record of a window's resource record (null: such records are skipped).
struct WindowTypeRow {
  USHORT mnFirst;
  USHORT mnLast;
  ULONG mnKind;
  BOOL mbNoStyle;
  void (*mpCreate)(Window& rWin, short nType, WindowStyle nStyle);
  Window* (*mpFromRes)(Window* pParent, const ResId& rResId);
};

// What the subsystem of the frame windows tells the frame about the application window.
struct AppWindowEntries {
  HWND (*mpFrameWnd)(WorkWindow* pWin);   // its outer (frame) PM window
  HWND (*mpClientWnd)(WorkWindow* pWin);  // its inner (client) PM window
  BOOL (*mpClose)(WorkWindow* pWin);
  void (*mpActivationCheck)();  // run by the activation poller
};

// A subsystem's record; every entry may be null or empty.
struct Subsystem {
  const char* mpName = nullptr;
  // Start-up: fills the subsystem's fields of the global data record; FALSE stops the
  // start-up, which then shuts down what had started.
  BOOL (*mpStartUp)(QXDATA& rData) = nullptr;
  // Shutdown: releases the subsystem's fields; runs again harmlessly on a repeat.
  void (*mpShutDown)(QXDATA& rData) = nullptr;
  // Offered a message at a point; TRUE when the subsystem took it.
  BOOL (*mpFilter)(QMSG& rMsg, MsgPoint ePoint) = nullptr;
  // Runs after each message at MSGPOINT_QUEUE, MSGPOINT_WINDOW and MSGPOINT_TIMERS; with
  // mbAfterMsgWhenDue only after the subsystem called AfterMsgDue since its step last ran (a
  // step that leaves something for a later message calls it again).
  void (*mpAfterMsg)(const QMSG& rMsg, MsgPoint ePoint) = nullptr;
  BOOL mbAfterMsgWhenDue = FALSE;
  std::span<const WndProcRow> maRows = {};
  std::span<const WindowTypeRow> maTypes = {};
  const AppWindowEntries* mpAppWindow = nullptr;
};

// The records in dispatch order: added records first, then the table.
std::span<const Subsystem* const> Subsystems();
// A record outside the table (a test's): it starts after the table's records and shuts down
// before them, and is offered messages before them. Added once; removed by address.
void AddSubsystem(const Subsystem* pRecord);
void RemoveSubsystem(const Subsystem* pRecord);

// What the loop and the window procedures test before calling out for the filters and the
// steps after a message, so that a message that needs neither costs two loads.
struct MsgSteps {
  BOOL mbFilters;      // a record has a filter
  BOOL mbAlwaysAfter;  // a record has a step after every message
  BOOL mbDue;          // AfterMsgDue was called since the steps run when due last ran
};
extern MsgSteps gMsgSteps;

BOOL RunFilterSteps(QMSG& rMsg, MsgPoint ePoint);
void RunAfterMsgSteps(const QMSG& rMsg, MsgPoint ePoint);
// TRUE when a record's filter took the message.
inline BOOL RunFilters(QMSG& rMsg, MsgPoint ePoint) {
  return gMsgSteps.mbFilters && RunFilterSteps(rMsg, ePoint);
}
inline void RunAfterMsg(const QMSG& rMsg, MsgPoint ePoint) {
  if (gMsgSteps.mbAlwaysAfter || gMsgSteps.mbDue) RunAfterMsgSteps(rMsg, ePoint);
}
// A subsystem whose step runs when due has something to do after the message in progress.
inline void AfterMsgDue() { gMsgSteps.mbDue = TRUE; }
// The rows for rMsg (the object rows when rMsg.mpWin is set, else the rows without object),
// in dispatch order until one takes it.
RowAnswer RunRows(WndMsg& rMsg, MRESULT& rResult);
// For each message below kIndexedMsgs: ROWS_NOOBJECT when a row without object may take it,
// ROWS_OBJECT when a row with object may (null until the table is built).
constexpr ULONG kIndexedMsgs = 0x1200;  // the platform's messages and the library's own
enum { ROWS_NOOBJECT = 1, ROWS_OBJECT = 2 };
extern const uint8_t* gpRowsFor;
// FALSE when no row of that side can take nMsg, so the window procedure need not ask.
inline BOOL MayHaveRows(ULONG nMsg, int nSide) {
  return !gpRowsFor || nMsg >= kIndexedMsgs || (gpRowsFor[nMsg] & nSide);
}
// The row for a window type, or null.
const WindowTypeRow* FindWindowType(USHORT nType);

// The global data record (null before SetQXData).
QXDATA* Data();
// The application window's PM windows, 0 without one.
HWND AppFrameWnd();
HWND AppClientWnd();
// The processing of one queued message shared by Execute, Reschedule and modal loops.
void ProcessMessage(QMSG& rMsg);
// Reads the system values into the global data record (at start-up, and when the
// application window hears of a change).
void RefreshSystemMetrics();
// The frame's messages at a library window: the library's PM timer, user events (which modal
// loops dispatch) and DDE. TRUE when the message was one of them, with rResult its answer.
BOOL HandleFrameMsg(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2, MRESULT& rResult);

}  // namespace internal
