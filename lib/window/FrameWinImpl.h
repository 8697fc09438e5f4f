// Declarations shared by the frame windows, their window procedures and the subsystems that
// build on them (dialogs, floating and MDI windows, menus, help, drag and drop): the frame
// windows' part of the global data record and the hooks those subsystems fill.
#pragma once
#include "window/WindowImpl.h"

#define QXM_FLOATACTIVATE 0x1172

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
// Subclasses a frame's system menu with SysMenuProc, keeping the menus' procedure.
void SubclassSysMenu(HWND hFrame);

// MDI (MDIClient.cpp, MDIWindow.cpp): the cascade step count of a client height, and the MDI
// window of a PM window (the frame or its client), null for others.
USHORT CascadeSteps(LONG nHeight, LONG nTitleHeight);
MDIWindow* MDIWindowFromHWND(HWND hWnd);
ULONG VisibleMDICount(QXDATA& rData);

}  // namespace internal

MRESULT EXPENTRY WorkWinFrameProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY SysMenuProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY MDIFrameProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);
