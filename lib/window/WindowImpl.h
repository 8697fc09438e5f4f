// Declarations shared inside the window subsystem: the kind and state bits, the library's
// private messages, and the helpers of the window procedures, the cursor and the pointer.
#pragma once
#include <qx/window.h>

#include "frame/FrameImpl.h"

// Kind bits (fixed at creation).
#define WINKIND_PLAIN 0x00000001UL
#define WINKIND_SYSWIN 0x00000002UL
#define WINKIND_WORKWIN 0x00000004UL
#define WINKIND_CONTROL 0x00000010UL
#define WINKIND_PUSHBUTTON 0x00000020UL
#define WINKIND_ENTRYFIELD 0x00002000UL
#define WINKIND_LISTBOX 0x00008000UL
#define WINKIND_COMBOBOX 0x00010000UL
#define WINKIND_DIALOG 0x00100000UL
#define WINKIND_LIBCONTROL 0x00200000UL
#define WINKIND_STATIC 0x00800000UL
#define WINKIND_MDIWIN 0x02000000UL
#define WINKIND_FLOATWIN 0x04000000UL
#define WINKIND_LISTED 0x20000000UL

// State bits.
#define WINSTATE_APPFRAME 0x00000001UL
#define WINSTATE_VISIBLE 0x00000002UL
#define WINSTATE_SHOWING 0x00000004UL
#define WINSTATE_UPDATEMODE 0x00000008UL
#define WINSTATE_POSUNSET 0x00000010UL
#define WINSTATE_SIZEUNSET 0x00000020UL
#define WINSTATE_BUILDING 0x00000040UL
#define WINSTATE_MOUSEMOVE_NH 0x00000080UL
#define WINSTATE_BUTTONDOWN_NH 0x00000100UL
#define WINSTATE_BUTTONUP_NH 0x00000200UL
#define WINSTATE_KEY_NH 0x00000400UL
#define WINSTATE_PAINT_NH 0x00000800UL
#define WINSTATE_CLIPCHILDREN 0x00001000UL
#define WINSTATE_QXLOOK 0x00004000UL
#define WINSTATE_KEEPBITS 0x00008000UL
#define WINSTATE_DROPENABLED 0x00010000UL
#define WINSTATE_HASFOCUS 0x00020000UL
#define WINSTATE_CREATED 0x00040000UL

// The library's private messages that the window procedures handle.
#define QXM_QUERYWINDOW 0x1096
#define QXM_DATAEXCHANGE 0x10A0
#define QXM_HELPREQUEST 0x1100
#define QXM_DEFERFOCUS 0x1110
#define QXM_TOTOP 0x1120
#define QXM_ACTIVATECHECK 0x1180

// Access to the window fields for the window procedures, the cursor and the pointer.
struct WindowAccess {
  static ULONG& Kind(Window& r) { return r.mnKind; }
  static ULONG& State(Window& r) { return r.mnState; }
  static HWND& Wnd(Window& r) { return r.mhWnd; }
  static HWND& FrameWnd(Window& r) { return r.mhFrameWnd; }
  static short& OutWidth(Window& r) { return r.mnOutWidth; }
  static short& OutHeight(Window& r) { return r.mnOutHeight; }
  static short& LastX(Window& r) { return r.mnLastX; }
  static short& LastY(Window& r) { return r.mnLastY; }
  // Painting of the inner window (WM_PAINT); TRUE when Paint was handled.
  static BOOL DoPaint(Window& r);
  // Fills a PM rectangle of the inner window with the window's background.
  static void FillBackground(Window& r, HPS hPS, const RECTL& rRect);
};

namespace internal {

// Makes the platform windows of a type that is not library-drawn (frames, dialogs, platform
// controls); their subsystems register one per type. Sets the kind and the window handles.
typedef void (*WindowCreator)(Window& rWin, short nType, WindowStyle nStyle);
WindowCreator& Creator(short nType);

// Builds a window of one type from a child record of a window's resource record; the
// subsystems of the window classes register one per type. No maker: the record is skipped.
typedef Window* (*ResChildMaker)(Window* pParent, const ResId& rResId);
ResChildMaker& ResChildCreator(USHORT nType);

// The Window bound to a library window (its window words), or null.
Window* WindowFromHWND(HWND hWnd);

// Key translation: the key code (with Shift, Ctrl, Alt) and the character of a WM_CHAR;
// FALSE when the key yields neither.
BOOL TranslateKey(ULONG nFlags, USHORT nChar, USHORT nVKey, USHORT& rCode, char& rChar);
// The code of a virtual key, 0 for none.
USHORT VirtualKeyCode(USHORT nVKey);

// A window being destroyed: window procedures running for it stop touching it.
void GuardDestroyed(Window* pWin);

// Moves the focus to hWnd: at once, or with a deferred focus message.
void DeferFocus(HWND hWnd);

// The PM cursor of the focus window: made from its Cursor, or destroyed.
void MakeCursor();
void DestroyCursor();

// The platform pointer of a pointer resource of a module (0 when it cannot be made), and one
// of the library's own pointers from its module.
HPOINTER LoadPointer(HMODULE hMod, USHORT nId);
// The pointer of a pointer record's bytes; 0 for a broken record.
HPOINTER PointerFromRecord(const BYTE* pData, ULONG nSize);
HPOINTER LoadLibraryPointer(ULONG nId);

// Click counting state of the last press.
struct ClickState {
  USHORT mnButtons = 0;  // buttons and modifiers of the last press
  USHORT mnCount = 0;
};
ClickState& Clicks();

}  // namespace internal
