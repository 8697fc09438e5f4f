// Declarations shared by the frame windows, their window procedures and the subsystems that
// build on them (dialogs, floating and MDI windows, menus, help, drag and drop): the frame
// windows' part of the global data record and the hooks those subsystems fill.
#pragma once
#include "window/WindowImpl.h"

#define QXM_FLOATFRAMEACTIVATE 0x1171
#define QXM_FLOATACTIVATE 0x1172

// Float flags of floating windows.
#define FLOAT_HIDEINACTIVE 0x01
#define FLOAT_HIDDENINACTIVE 0x02
#define FLOAT_ZOOMABLE 0x04
#define FLOAT_ZOOMEDIN 0x08
#define FLOAT_ZOOMING 0x10
#define FLOAT_ZOOMPRESSED 0x20
#define FLOAT_CLOSEPRESSED 0x40
#define FLOAT_BUTTONSONLY 0x80

// The activation state of the frame windows, kept in the global data record.
struct QXFloatRecords {
  BOOL mbAppFrameActive = FALSE;  // the application window is the active frame
  BOOL mbFloatFocus = FALSE;      // the focus went from the application to a floating window
  BOOL mbDialogActive = FALSE;    // a plain dialog is active (menu accelerators stay off)
  HWND mhHeldBackFrame = 0;       // the frame whose deactivation was swallowed
  HWND mhTransparentFrame = 0;    // the frame that answers WM_HITTEST as transparent
  PFNWP mpfnFrameProc = nullptr;  // the platform frames' procedure, under WorkWinFrameProc
  // The MDI windows' state beside the MDI fields of the global data record.
  MDIWindow* mpPrevDeactMDI = nullptr;  // the MDI window deactivated last
  BOOL mbPrevDeactSwitch = FALSE;       // ... as a move to another MDI window
  BOOL mbMDIActivatePending = FALSE;    // an MDI window shown or hidden: the next is a switch
  USHORT mnCascadeCounter = 0;          // the cascade step of the next MDI window shown
  BOOL mbSizeInProgress = FALSE;        // a WM_SIZE runs: the MDI client layout waits
  BOOL mbMDIClientSizing = FALSE;       // the MDI client layout moves the MDI client
  // Floating windows: their title and border, and the six button bitmaps (close, zoom in,
  // zoom out, then each pressed), loaded while any floating window exists.
  LONG mnFloatTitle = 12;
  LONG mnFloatBorder = 1;
  HBITMAP mahFloatBitmaps[6] = {};
};

// Access to FloatingWindow's fields for its frame procedure.
struct FloatWinAccess {
  static USHORT& Flags(FloatingWindow& r) { return r.mnFloatFlags; }
  // The button held with the mouse captured (its pressed flag), 0 while none is.
  static BOOL& Tracking(FloatingWindow& r) { return r.mbTracking; }
};

// Access to MDIWindow's fields for the window procedures.
struct MDIWinAccess {
  static BOOL& Switch(MDIWindow& r) { return r.mbMDIActivate; }
};

// Access to SysWin's fields for the window procedures.
struct SysWinAccess {
  static BOOL& Active(SysWin& r) { return r.mbActive; }
};

namespace internal {

// The frame windows' records, made on first use (null without the global data record).
QXFloatRecords* FloatRecords();

// What later subsystems add to the frame windows; each entry may stay null.
struct FrameWinHooks {
  // Attaches the application menu to a new application window.
  void (*mpAttachAppMenu)(WorkWindow* pWin) = nullptr;
  // A press of the right button on a frame's system menu: TRUE when a document drag started.
  BOOL (*mpDragDoc)(HWND hFrame) = nullptr;
  // The drag and drop messages and 0x10A0 at the MDI client: TRUE with rResult when taken.
  BOOL (*mpClientDrag)(HWND hClient, ULONG nMsg, MPARAM mp1, MPARAM mp2,
                       MRESULT& rResult) = nullptr;
  // The application became inactive (TRUE) or active again: the floating windows follow.
  void (*mpAppInactive)(BOOL bInactive) = nullptr;
  // Around Activate or Deactivate of a system window (bAfter FALSE, then TRUE).
  void (*mpActivation)(SysWin& rWin, BOOL bOn, BOOL bAfter) = nullptr;
};
FrameWinHooks& FrameHooks();

// The frame creation flags that a frame window's style bits choose.
ULONG StyleFrameFlags(WindowStyle nStyle);

// The work window type: its platform frame, and a work window from a child record.
void CreateWorkWindow(Window& rWin, short nType, WindowStyle nStyle);
Window* MakeWorkWindowFromRes(Window* pParent, const ResId& rResId);

// The application's activation check (message 0x1180 and the activation poller).
void CheckActivation(BOOL bFromPoller);

// The saved procedure of the platform frames, kept once for every subclass of them.
void KeepFrameProc(PFNWP pfnPrev);
// A frame window's platform frame with the library's inner window as its client, made with
// the window in the creation slot. FALSE (Application::Exception reported) when either fails.
BOOL CreateFrame(Window& rWin, HWND hParent, ULONG nFrameStyle, ULONG nFlags, ULONG nInnerStyle);
// Subclasses a frame's system menu with SysMenuProc, keeping the menus' procedure.
void SubclassSysMenu(HWND hFrame);

// MDI (MDIClient.cpp, MDIWindow.cpp): the cascade step count of a client height, and the MDI
// window of a PM window (the frame or its client), null for others.
USHORT CascadeSteps(LONG nHeight, LONG nTitleHeight);
MDIWindow* MDIWindowFromHWND(HWND hWnd);
ULONG VisibleMDICount(QXDATA& rData);

// Floating windows (FloatingWindow.cpp, FloatProc.cpp): the one of a PM window (its frame or
// its client), null for others.
FloatingWindow* FloatingWindowFromHWND(HWND hWnd);

}  // namespace internal

MRESULT EXPENTRY WorkWinFrameProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY SysMenuProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY MDIFrameProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY FloatProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);
