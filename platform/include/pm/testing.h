/* The platform's test driver: drives the desktop as a person would (mouse, keyboard), runs the
 * queues of the calling thread until idle, moves the virtual clock, captures pels and writes
 * PNG files, and records the messages chosen windows receive.
 *
 * Input injected here goes through the same routing as a real display's input (hit testing,
 * capture, activation, double-click detection, keyboard translation). Screen points are PM
 * coordinates: origin bottom-left, y up. Captured pels are 0x00RRGGBB, rows from the top. */
#ifndef PM_TESTING_H
#define PM_TESTING_H

#include "pm/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Clock ---- */
/* Switches the virtual clock on or off (on: it moves only with PmTestAdvanceClock; DosSleep
 * advances it instead of sleeping). */
void PmTestSetVirtualClock(BOOL fOn);
/* Moves the virtual clock forward; due timers and cursor blinking are then seen by the queues. */
void PmTestAdvanceClock(ULONG ms);
/* The platform clock in milliseconds (the time of queue messages). */
ULONG PmTestQueryClock(void);

/* ---- Mouse (button 1 left, 2 right, 3 middle) ---- */
void PmTestMouseMove(LONG x, LONG y);
void PmTestMouseDown(LONG button);
void PmTestMouseUp(LONG button);
/* Moves to (x, y), presses and releases. */
void PmTestClick(LONG x, LONG y, LONG button);

/* ---- Keyboard ---- */
/* A key by virtual key (VK_*, 0 = none) and character (0 = none). */
void PmTestKeyDown(USHORT vk, USHORT ch);
void PmTestKeyUp(USHORT vk, USHORT ch);
/* Down and up. */
void PmTestKeyPress(USHORT vk, USHORT ch);
/* Types a text in the process code page: each character pressed and released, with Shift for
 * capitals; '\n' as VK_NEWLINE, '\t' as VK_TAB, '\b' as VK_BACKSPACE, ' ' as VK_SPACE. */
void PmTestType(PCSZ pszText);

/* ---- Display ---- */
/* TRUE when the desktop is shown on a real display with input of its own (PM_DISPLAY=sdl and
 * the display backend could open a window). */
BOOL PmTestIsInteractive(void);

/* ---- Queues ---- */
/* Dispatches every message of the calling thread's queue (sent, posted, input, paint and due
 * timers) until nothing is pending; a WM_QUIT stays in the queue and ends the run. Answers the
 * number of messages dispatched. */
ULONG PmTestRunQueues(void);

/* ---- Pels ---- */
/* The pel at a screen point (0x00RRGGBB), or 0xFFFFFFFF outside the screen. */
ULONG PmTestQueryPel(LONG x, LONG y);
/* Copies a rectangle of a window (window coordinates; null = the whole window; HWND_DESKTOP =
 * the screen) as it is on the screen into pBits (cx * cy pels, top row first). Answers the
 * number of pels the rectangle holds (copying only when cBits is at least that), 0 on error. */
ULONG PmTestCapture(HWND hwnd, const RECTL* prcl, ULONG* pBits, ULONG cBits);
/* Writes pels (as PmTestCapture fills them) as a PNG file. */
BOOL PmTestWritePng(PCSZ pszPath, const ULONG* pBits, LONG cx, LONG cy);
/* Captures a window (or the screen) and writes it as a PNG file; with fPointer the mouse
 * pointer is drawn in as a display would show it. */
BOOL PmTestWriteWindowPng(HWND hwnd, PCSZ pszPath, BOOL fPointer);

/* ---- Metafiles ---- */
/* A new metafile handle for a copy of the bytes (0 when they cannot be held). */
HMF PmTestCreateMetaFile(const BYTE* pbData, ULONG cbData);
/* The number of live metafile handles. */
ULONG PmTestQueryMetaFileCount(void);

/* ---- Files ---- */
/* Makes DosWrite fail with ERROR_DISK_FULL once cb more bytes have been written (the write
 * that crosses the mark writes up to it); (ULONG)-1 switches the failure off. */
void PmTestFailWritesAfter(ULONG cb);

/* ---- Spooler ----
 * The job log: every job a printer context opened, in order (at most the last 1024 kept;
 * indexes count from the first job of the process). */
#define PMSJ_OPEN 0     /* between STARTDOC and its end */
#define PMSJ_PRINTED 1  /* written to szFile */
#define PMSJ_ABORTED 2
#define PMSJ_FAILED 3   /* a write failed: nothing was left behind */
/* A print job as the test driver reports it: queue, name, file written, copies, pages, state. */
typedef struct _PMSPOOLJOB {
  CHAR szQueue[64];
  CHAR szJobName[256];  /* as the application gave it */
  CHAR szFile[512];     /* the file written, when printed */
  ULONG cCopies;
  ULONG cPages;         /* frames; the file holds cPages * cCopies pages */
  USHORT idJob;
  USHORT usState;       /* PMSJ_* */
} PMSPOOLJOB, *PPMSPOOLJOB;
ULONG PmTestSpoolJobCount(void);
BOOL PmTestSpoolJobQuery(ULONG index, PPMSPOOLJOB pJob);
/* With a folder, each page of a job is also written as "<folder>/job<index>-page<n>.png"
 * (the job's log index, pages from 1); null switches it off. */
void PmTestSpoolPagePngs(PCSZ pszFolder);

/* ---- Modal loops ---- */
/* Called by the platform's modal loops (dialogs, message boxes) each time they find their queue
 * empty, before they wait for a message: a test's script goes on from there. Null removes it. */
typedef void (*PFNMODALIDLE)(PVOID pv);
void PmTestSetModalIdle(PFNMODALIDLE pfn, PVOID pv);

/* ---- Alarms ---- */
/* Every WinAlarm that sounded, in order (at most the last 1024): its style (WA_*) and the
 * platform clock when it sounded. */
ULONG PmTestAlarmCount(void);
BOOL PmTestAlarmQuery(ULONG index, PULONG pStyle, PULONG pTime);
void PmTestAlarmClear(void);

/* ---- Fonts ---- */
/* The font set changed (a face added or removed): the next GpiQueryFontAction with
 * QFA_PUBLIC or QFA_PRIVATE answers TRUE, once. */
void PmTestReportFontChange(void);

/* ---- Shell ---- */
/* The answer of WinQueryTaskSizePos from now on (null: the platform's own suggestions again). */
void PmTestSetTaskSizePos(const SWP* pswp);

/* ---- Programs ----
 * The process's own code is program 1 (its id is the process number). A simulated program
 * runs pfn(pArg) on a thread of its own under a new program id, above every real process
 * number; it makes its own anchor block and queue, and threads it creates belong to it. It
 * sees the same desktop, clipboard, atoms and shared memory. */
typedef void (*PFNPMTESTPROGRAM)(void* pArg);
/* The new program's id, 0 when no thread could be had. */
PID PmTestStartProgram(PFNPMTESTPROGRAM pfn, void* pArg);
/* Waits until the program's function returned (it then gave up its shared memory); FALSE for
 * an id that was not started or was waited for already. */
BOOL PmTestWaitProgram(PID pid);
/* The number of live shared memory blocks and of live bitmaps. */
ULONG PmTestQuerySharedMemCount(void);
ULONG PmTestQueryBitmapCount(void);

/* ---- The desktop clipboard ----
 * What a real display's clipboard is to the other programs of the host, headless: text in
 * UTF-8. Off until switched on; while on, text our clipboard holds when it is closed after a
 * change goes there. */
void PmTestEnableDesktopClipboard(BOOL fOn);
/* Another desktop program puts text there: it replaces our clipboard. FALSE when off. */
BOOL PmTestSetDesktopText(PCSZ pszUtf8);
/* The desktop's text into pszBuf (cut to cbBuf - 1 bytes, zero-ended); answers its length. */
ULONG PmTestQueryDesktopText(PSZ pszBuf, ULONG cbBuf);

/* ---- Allocation failures ----
 * A test switch behind every allocation the platform checks (its memory objects, drag
 * records, bitmap and metafile records ...) and, in a program that routes its
 * `new (std::nothrow)` here through PmTestAllocationFails, the library's as well. Armed with
 * n, the n-th checked allocation from then on fails, once; 0 switches it off (the count and
 * whether the failure came stay as they were until the next arming). */
void PmTestFailAllocation(ULONG n);
/* The checked allocations counted since the switch was last armed. */
ULONG PmTestAllocationCount(void);
/* TRUE once the armed allocation has failed. */
BOOL PmTestAllocationFailed(void);
/* Counts one checked allocation: TRUE when it is the one to fail. */
BOOL PmTestAllocationFails(void);

/* ---- Live objects ----
 * For soaks and leak checks: the windows of the desktop (frames, controls and all, the desktop
 * and object windows themselves not counted), presentation spaces, logical fonts created by
 * GpiCreateLogFont and not yet deleted, device contexts and open files (DosOpen handles). */
ULONG PmTestQueryWindowCount(void);
ULONG PmTestQueryPSCount(void);
ULONG PmTestQueryFontCount(void);
ULONG PmTestQueryDCCount(void);
ULONG PmTestQueryFileCount(void);

/* ---- Message spy ---- */
/* One message a watched window received. */
typedef struct _PMSPYMSG {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
} PMSPYMSG, *PPMSPYMSG;

/* Records (or stops recording) every message the window's procedure receives, sent or
 * dispatched, in one log shared by all spied windows. */
BOOL PmTestSpyWindow(HWND hwnd, BOOL fOn);
ULONG PmTestSpyCount(void);
BOOL PmTestSpyQuery(ULONG index, PPMSPYMSG pMsg);
void PmTestSpyClear(void);

#ifdef __cplusplus
}
#endif

#endif /* PM_TESTING_H */
