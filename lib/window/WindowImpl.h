// Declarations shared inside the window subsystem: the kind and state bits, the library's
// private messages, and the helpers of the window procedures, the cursor and the pointer.
#pragma once
#include <vector>
#include <qx/window.h>

#include "frame/Subsystems.h"

// Kind bits (fixed at creation).
#define WINKIND_PLAIN 0x00000001UL
#define WINKIND_SYSWIN 0x00000002UL
#define WINKIND_WORKWIN 0x00000004UL
#define WINKIND_CONTROL 0x00000010UL
#define WINKIND_PUSHBUTTON 0x00000020UL
#define WINKIND_DEFBUTTON 0x00000040UL
#define WINKIND_LIBBUTTON 0x00000080UL
#define WINKIND_MENUBUTTON 0x00000100UL
#define WINKIND_SYMBOLBUTTON 0x00000200UL
#define WINKIND_BITMAPBUTTON 0x00000400UL
#define WINKIND_CHECKBOX 0x00000800UL
#define WINKIND_RADIOBUTTON 0x00001000UL
#define WINKIND_ENTRYFIELD 0x00002000UL
#define WINKIND_MULTILINEEDIT 0x00004000UL
#define WINKIND_LISTBOX 0x00008000UL
#define WINKIND_COMBOBOX 0x00010000UL
#define WINKIND_DROPDOWN 0x00020000UL
#define WINKIND_MULTISEL 0x00040000UL
#define WINKIND_TRISTATEBOX 0x00080000UL
#define WINKIND_DIALOG 0x00100000UL
#define WINKIND_LIBCONTROL 0x00200000UL
#define WINKIND_SCROLLBAR 0x00400000UL
#define WINKIND_STATIC 0x00800000UL
#define WINKIND_FIXEDTEXT 0x01000000UL
#define WINKIND_MDIWIN 0x02000000UL
#define WINKIND_FLOATWIN 0x04000000UL
#define WINKIND_MODALDIALOG 0x08000000UL
#define WINKIND_PLAINDIALOG 0x10000000UL
#define WINKIND_LISTED 0x20000000UL
#define WINKIND_SYSDIALOG 0x40000000UL

// Kind masks that choose a behaviour for several kinds at once.
// Drawn by the library on its own class: a border gives them an outer frame, and the
// 3-D look style gives them the library look.
#define WINKIND_MASK_LIBDRAWN (WINKIND_PLAIN | WINKIND_LIBCONTROL)
// Take the parent's background brush.
#define WINKIND_MASK_PARENTBACKGROUND (WINKIND_STATIC | WINKIND_PUSHBUTTON)
// Entry fields, list boxes and combo boxes: the field brush.
#define WINKIND_MASK_FIELD (WINKIND_ENTRYFIELD | WINKIND_LISTBOX | WINKIND_COMBOBOX)
// With the library look: the face brush.
#define WINKIND_MASK_FACE (WINKIND_PLAIN | WINKIND_SYSWIN | WINKIND_LIBCONTROL)
// Plain windows and controls are made children of a dialog's frame.
#define WINKIND_MASK_DIALOGCHILD (WINKIND_PLAIN | WINKIND_CONTROL)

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
#define WINSTATE_WASMAXIMIZED 0x00080000UL
// A system window that Show also activates (a work window without sizing border and title
// bar is shown without the activation).
#define WINSTATE_ACTIVATEONSHOW 0x00100000UL

// The library's private messages that the window procedures handle.
#define QXM_QUERYWINDOW 0x1096
#define QXM_DATAEXCHANGE 0x10A0
#define QXM_HELPREQUEST 0x1100
#define QXM_DEFERFOCUS 0x1110
#define QXM_TOTOP 0x1120
#define QXM_FLOATFOCUSRETURN 0x1170
#define QXM_ACTIVATECHECK 0x1180

// Access to the window fields for the window procedures, the cursor and the pointer.
struct WindowAccess {
  static ULONG& Kind(Window& r) { return r.mnKind; }
  static ULONG& State(Window& r) { return r.mnState; }
  static HWND& Wnd(Window& r) { return r.mhWnd; }
  static Container* ResChildren(Window& r) { return r.mpResChildren; }
  static HWND& FrameWnd(Window& r) { return r.mhFrameWnd; }
  static short& OutWidth(Window& r) { return r.mnOutWidth; }
  static short& OutHeight(Window& r) { return r.mnOutHeight; }
  static PFNWP& SavedProc(Window& r) { return r.mpfnSavedProc; }
  static HWND& PSWindow(Window& r) { return r.mhPSWindow; }
  static short& LastX(Window& r) { return r.mnLastX; }
  static short& LastY(Window& r) { return r.mnLastY; }
  static USHORT& PrevChildType(Window& r) { return r.mnPrevChildType; }
  static Window*& InnerField(Window& r) { return r.mpInnerField; }
  // The library window of a window type made by its subsystem's creator.
  static void CreateLibWindow(Window& r, WindowStyle nStyle, ULONG nPMStyle) {
    r.ImplCreateLibWindow(nStyle, nPMStyle);
  }
  // Painting of the inner window (WM_PAINT); TRUE when Paint was handled.
  static BOOL DoPaint(Window& r);
  // Fills a PM rectangle of the inner window with the window's background.
  static void FillBackground(Window& r, HPS hPS, const RECTL& rRect);
};

// The window procedures of the library's classes, registered at start-up.
MRESULT EXPENTRY WndProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY FrameProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY MDIProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);
// The procedure of platform controls bound to library objects (subclassed with it).
MRESULT EXPENTRY ControlProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);

namespace internal {

// A dialog's children lie on its outer window beside its inner window, which goes below each
// new child so that the children stay visible and take the mouse.
void DialogInnerToBottom(const Window& rDialog);

// The owner of a new child window of pParent with the kind nKind, hDefault unless the window is
// a bare control (library drawn or not) inside a window of a dialog: then the dialog's outer
// window, which the dialog manager's keys and the notifications go to.
HWND ControlOwner(const Window* pParent, ULONG nKind, HWND hDefault);

// The window subsystem's rows of the library window procedure and its window types.
extern const WndProcRow kWindowRows[];
extern const size_t kWindowRowCount;
extern const WindowTypeRow kWindowTypes[];
extern const size_t kWindowTypeCount;
// A Window built from a child record (the window type's maker from resources).
Window* MakeWindowFromRes(Window* pParent, const ResId& rResId);

// The common prologue of the library's window procedures: the window procedure hook and the
// filters; TRUE when one of them took the message, with rResult its answer.
BOOL RunPrologue(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2, MRESULT& rResult);
// A shifted virtual key other than Esc, which the accelerators leave to the window.
BOOL IsKeptShiftedKey(const QMSG* pMsg);
// The dialog window types' maker (dialogs subsystem).
void CreateDialogFrame(Window& rWin, short nType, WindowStyle nStyle);

// The Window bound to a library window (its window words), or null.
Window* WindowFromHWND(HWND hWnd);

// Windows placed while a batch is open go to the platform together when the outermost batch
// closes (one WinSetMultWindowPos): an arrangement of many windows invalidates the screen once.
class PosBatch {
 public:
  PosBatch();
  ~PosBatch();
  PosBatch(const PosBatch&) = delete;
  PosBatch& operator=(const PosBatch&) = delete;
  // The outermost open batch, or null.
  static PosBatch* Open();
  void Add(const SWP& rSwp, BOOL bShapesMDIClient);

 private:
  std::vector<SWP> maSwps;
  PosBatch* mpOuter;
  BOOL mbLayout = FALSE;
};

// Key translation: the key code (with Shift, Ctrl, Alt) and the character of a WM_CHAR;
// FALSE when the key yields neither.
BOOL TranslateKey(ULONG nFlags, USHORT nChar, USHORT nVKey, USHORT& rCode, char& rChar);
// The code of a virtual key, 0 for none.
USHORT VirtualKeyCode(USHORT nVKey);
// The display name of a key code in English or German (code page 850).
String KeyName(USHORT nCode, BOOL bGerman);

// A window being destroyed: window procedures running for it stop touching it.
void GuardDestroyed(Window* pWin);
// Marks rMsg (its mbDead) while it is in progress when its window is destroyed.
class MsgGuard {
 public:
  explicit MsgGuard(WndMsg& rMsg);
  ~MsgGuard();
  MsgGuard(const MsgGuard&) = delete;
  MsgGuard& operator=(const MsgGuard&) = delete;

 private:
  WndMsg& mrMsg;
};

// The minimized-focus flag: set when the focus window's nearest work window is minimized.
void RecomputeMinimizedFocus();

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

// MDI applications (MDIClient.cpp, MDIWindow.cpp): what the window core tells them.
// The WM_CREATE of a library window: the application window's inner window makes the client.
void MDICreated(Window& rWin, HWND hWnd);
// An MDI window about to be shown with rFlags; then shown, or hidden.
void MDIBeforeShow(Window& rWin, ULONG& rFlags);
void MDIAfterShow(Window& rWin);
void MDIAfterHide(Window& rWin);
// A child of the application window changed: the MDI client takes the free area.
void MDIChildChanged(Window& rWin);
// TRUE when placing rWin changes the MDI client's room (a bar of the application window).
BOOL ShapesMDIClient(Window& rWin);
// WM_SIZE of a library window around its Resize (bAfter FALSE, then TRUE with null when the
// window went during it).
void MDISized(Window* pWin, BOOL bAfter);
// The MDI key check (Ctrl+Tab, Ctrl+Shift+Tab): TRUE when it took the key.
BOOL MDIKeyCheck(USHORT nVKey);
// The MDI client layout.
void LayoutMDIClient();
// A zoomed-in floating window about to be sized by the program zooms out first.
void FloatBeforeSizing(Window& rWin);

// Click counting state of the last press.
struct ClickState {
  USHORT mnButtons = 0;  // buttons and modifiers of the last press
  USHORT mnCount = 0;
};
ClickState& Clicks();

}  // namespace internal
