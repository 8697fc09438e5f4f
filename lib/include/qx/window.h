// Windows and input: the window core, its event records, the text cursor and the mouse pointer.
//
//   1. Key codes        KEY_* values and KeyCode
//   2. Event records    MouseEvent (MOUSEMODE_*), KeyEvent, HelpEvent
//   3. Cursor           the text cursor of the focus window
//   4. Pointer          PointerStyle; the mouse pointer shape and the pointer on the screen
//   5. Window           WindowStyle (WINSTYLE_*), the window core with its virtual handlers
//   6. Frame windows    SysWin (activation, closing, palette), WorkWindow (the application
//                       window with WINSTYLE_APP), MDIWindow (a document frame inside the
//                       application window of an MDIApplication), FloatingWindow (a
//                       tool frame with its own small title that follows the application)
//   7. Dialogs          Dialog, ModelessDialog, ModalDialog (WINSTYLE_SYSMODAL)
//   8. Accelerators     Accelerator: keyboard shortcuts and key sequences of the application
//   9. Menus            MenuItemType (MENUITEM_*), Menu with its items and handler stacks,
//                       MenuBar (the application window's action bar), PopupMenu (hung under
//                       an item or executed at a point)
//
// Positions of windows are pixels relative to the parent's output area, origin top left, y
// downwards; drawing and the rectangles handed to Paint are in the window's logical coordinates.
#pragma once
#include <pm/pm.h>
#include <qx/frame.h>
#include <qx/graphics.h>
#include <qx/resource.h>
#include <tools/contnr.h>
#include <tools/gen.h>
#include <tools/link.h>
#include <tools/string.h>

class Window;
class DropEvent;
class Region;
// What a drag ended in (<qx/exchange.h> gives the values).
enum DropAction : BYTE;

// ==== 1. Key codes ====

#define KEY_0 0x0100
#define KEY_1 0x0101
#define KEY_2 0x0102
#define KEY_3 0x0103
#define KEY_4 0x0104
#define KEY_5 0x0105
#define KEY_6 0x0106
#define KEY_7 0x0107
#define KEY_8 0x0108
#define KEY_9 0x0109
#define KEY_A 0x0200
#define KEY_B 0x0201
#define KEY_C 0x0202
#define KEY_D 0x0203
#define KEY_E 0x0204
#define KEY_F 0x0205
#define KEY_G 0x0206
#define KEY_H 0x0207
#define KEY_I 0x0208
#define KEY_J 0x0209
#define KEY_K 0x020A
#define KEY_L 0x020B
#define KEY_M 0x020C
#define KEY_N 0x020D
#define KEY_O 0x020E
#define KEY_P 0x020F
#define KEY_Q 0x0210
#define KEY_R 0x0211
#define KEY_S 0x0212
#define KEY_T 0x0213
#define KEY_U 0x0214
#define KEY_V 0x0215
#define KEY_W 0x0216
#define KEY_X 0x0217
#define KEY_Y 0x0218
#define KEY_Z 0x0219
#define KEY_F1 0x0300
#define KEY_F2 0x0301
#define KEY_F3 0x0302
#define KEY_F4 0x0303
#define KEY_F5 0x0304
#define KEY_F6 0x0305
#define KEY_F7 0x0306
#define KEY_F8 0x0307
#define KEY_F9 0x0308
#define KEY_F10 0x0309
#define KEY_F11 0x030A
#define KEY_F12 0x030B
#define KEY_F13 0x030C
#define KEY_F14 0x030D
#define KEY_F15 0x030E
#define KEY_F16 0x030F
#define KEY_F17 0x0310
#define KEY_F18 0x0311
#define KEY_F19 0x0312
#define KEY_F20 0x0313
#define KEY_F21 0x0314
#define KEY_F22 0x0315
#define KEY_F23 0x0316
#define KEY_F24 0x0317
#define KEY_DOWN 0x0400
#define KEY_UP 0x0401
#define KEY_LEFT 0x0402
#define KEY_RIGHT 0x0403
#define KEY_HOME 0x0404
#define KEY_END 0x0405
#define KEY_PAGEUP 0x0406
#define KEY_PAGEDOWN 0x0407
#define KEY_RETURN 0x0500
#define KEY_ESCAPE 0x0501
#define KEY_TAB 0x0502
#define KEY_BACKSPACE 0x0503
#define KEY_SPACE 0x0504
#define KEY_INSERT 0x0505
#define KEY_DELETE 0x0506
#define KEY_ADD 0x0507
#define KEY_SUBTRACT 0x0508
#define KEY_MULTIPLY 0x0509
#define KEY_DIVIDE 0x050A
#define KEY_POINT 0x050B
#define KEY_COMMA 0x050C
#define KEY_LESS 0x050D
#define KEY_GREATER 0x050E
#define KEY_EQUAL 0x050F

#define KEY_SHIFT 0x1000
#define KEY_CTRL 0x2000
#define KEY_ALT 0x4000
#define KEY_CODE 0x0FFF
#define KEY_MODTYPE 0x7000

// A standard command (8 bits); each stands for its default key (KeyCode(KeyFuncType)).
enum KeyFuncType : BYTE {
  KEYFN_NONE = 0,
  KEYFN_NEW = 1,
  KEYFN_OPEN = 2,
  KEYFN_SAVE = 3,
  KEYFN_4 = 4,
  KEYFN_PRINT = 5,
  KEYFN_CLOSE = 6,
  KEYFN_QUIT = 7,
  KEYFN_CUT = 8,
  KEYFN_COPY = 9,
  KEYFN_PASTE = 10,
  KEYFN_UNDO = 11,
  KEYFN_REDO = 12,
  KEYFN_DELETE = 13,
  KEYFN_14 = 14,
  KEYFN_FIND = 15,
  KEYFN_16 = 16,
  KEYFN_17 = 17,
};

// One key press: the key (bits 0 to 11) with its Shift, Ctrl and Alt bits, or a standard
// command (function type not 0).
class KeyCode : public Resource {
 public:
  KeyCode() = default;
  explicit KeyCode(USHORT nCode, KeyFuncType eFunc = KEYFN_NONE) : mnCode(nCode), meFunc(eFunc) {}
  // The standard command's default key with the command kept (a function key code).
  KeyCode(KeyFuncType eFunc);
  // A key code record (type 0x11F): key, modifiers, standard command.
  explicit KeyCode(const ResId& rResId);

  USHORT GetFullCode() const { return mnCode; }
  USHORT GetCode() const { return mnCode & KEY_CODE; }
  USHORT GetModifier() const { return mnCode & KEY_MODTYPE; }
  BOOL IsShift() const { return (mnCode & KEY_SHIFT) != 0; }
  BOOL IsMod1() const { return (mnCode & KEY_CTRL) != 0; }
  BOOL IsMod2() const { return (mnCode & KEY_ALT) != 0; }
  // A function key code: it stands for its standard command and matches by it.
  BOOL IsFunction() const { return meFunc != KEYFN_NONE; }
  // The stored command, else the command whose default key this code is, else 0.
  KeyFuncType GetFunction() const;
  // "Shift+Ctrl+F3" and the like, in German for the German-speaking countries.
  String GetName() const;

  BOOL operator==(const KeyCode& r) const { return mnCode == r.mnCode && meFunc == r.meFunc; }
  BOOL operator!=(const KeyCode& r) const { return !(*this == r); }

 private:
  USHORT mnCode = 0;
  KeyFuncType meFunc = KEYFN_NONE;
};

// ==== 2. Event records ====

#define MOUSEMODE_LEFTPLAIN 0x0001
#define MOUSEMODE_LEFT 0x0002
#define MOUSEMODE_LEFTCTRL 0x0004
#define MOUSEMODE_LEFTSHIFT 0x0008
#define MOUSEMODE_RIGHTPLAIN 0x0010

#define MOUSE_LEFT 0x01
#define MOUSE_MIDDLE 0x02
#define MOUSE_RIGHT 0x04
#define MOUSE_SHIFT 0x10
#define MOUSE_CTRL 0x20
#define MOUSE_ALT 0x40

// A mouse move, press or release, in pixels of the window's output area (origin top left).
class MouseEvent {
 public:
  MouseEvent() = default;
  MouseEvent(const Point& rPos, USHORT nClicks, USHORT nMode, BYTE nButtons, BYTE nModifiers)
      : maPos(rPos), mnMode(nMode), mnClicks(nClicks), mnButtons(nButtons),
        mnModifiers(nModifiers) {}

  const Point& GetPosPixel() const { return maPos; }
  USHORT GetMode() const { return mnMode; }
  USHORT GetClicks() const { return mnClicks; }
  // Buttons and modifiers as one value: buttons low, modifiers 0x1000, 0x2000, 0x4000.
  USHORT GetButtons() const { return (USHORT)(mnButtons | (mnModifiers << 8)); }
  BOOL IsLeft() const { return (mnButtons & MOUSE_LEFT) != 0; }
  BOOL IsMiddle() const { return (mnButtons & MOUSE_MIDDLE) != 0; }
  BOOL IsRight() const { return (mnButtons & MOUSE_RIGHT) != 0; }
  BOOL IsShift() const { return (mnModifiers & MOUSE_SHIFT) != 0; }
  BOOL IsMod1() const { return (mnModifiers & MOUSE_CTRL) != 0; }
  BOOL IsMod2() const { return (mnModifiers & MOUSE_ALT) != 0; }

 private:
  Point maPos;
  USHORT mnMode = 0;
  USHORT mnClicks = 0;
  BYTE mnButtons = 0;
  BYTE mnModifiers = 0;
};

// A key press: its key code, the character it typed (0 for none), repeats beyond the first.
class KeyEvent {
 public:
  KeyEvent() = default;
  KeyEvent(char cChar, const KeyCode& rKeyCode, USHORT nRepeat = 0)
      : maKeyCode(rKeyCode), mcChar(cChar), mnRepeat(nRepeat) {}

  const KeyCode& GetKeyCode() const { return maKeyCode; }
  char GetCharCode() const { return mcChar; }
  USHORT GetRepeat() const { return mnRepeat; }

 private:
  KeyCode maKeyCode;
  char mcChar = 0;
  USHORT mnRepeat = 0;
};

// A help request at a screen position (pixels, origin top left).
class HelpEvent {
 public:
  HelpEvent() = default;
  HelpEvent(const Point& rPos, HelpMode eMode) : maPos(rPos), meMode(eMode) {}
  const Point& GetMousePosPixel() const { return maPos; }
  HelpMode GetMode() const { return meMode; }

 private:
  Point maPos;
  HelpMode meMode = HELPMODE_F1;
};

// ==== 3. Cursor ====

// The text cursor of a window, in the window's logical coordinates. Only the window holding
// the keyboard focus shows its cursor; another window's cursor keeps its values until then.
class Cursor {
 public:
  Cursor() = default;
  Cursor(const Cursor& r);
  ~Cursor();
  Cursor& operator=(const Cursor& r);

  void Show();
  void Hide();
  BOOL IsVisible() const { return mbVisible; }
  Point ChangePos(const Point& rPos);
  Size ChangeSize(const Size& rSize);
  short ChangeSlant(short nSlant);
  const Point& GetPos() const { return maPos; }
  const Size& GetSize() const { return maSize; }
  short GetSlant() const { return mnSlant; }

  BOOL operator==(const Cursor& r) const;
  BOOL operator!=(const Cursor& r) const { return !(*this == r); }

 private:
  BOOL ImplIsFocusCursor() const;

  short mnSlant = 0;
  Size maSize{0, 0};
  Point maPos{0, 0};
  BOOL mbVisible = FALSE;
};

// ==== 4. Pointer ====

typedef USHORT PointerStyle;
#define POINTERSTYLE_ARROW ((PointerStyle)0)
#define POINTERSTYLE_WAIT ((PointerStyle)1)
#define POINTERSTYLE_CROSS ((PointerStyle)2)
#define POINTERSTYLE_TEXT ((PointerStyle)3)
#define POINTERSTYLE_SIZEHORZ ((PointerStyle)4)
#define POINTERSTYLE_SIZEVERT ((PointerStyle)5)
#define POINTERSTYLE_FILE ((PointerStyle)6)
#define POINTERSTYLE_FILE_ALT ((PointerStyle)7)
#define POINTERSTYLE_FILES ((PointerStyle)8)
#define POINTERSTYLE_FILES_ALT ((PointerStyle)9)
#define POINTERSTYLE_ILLEGAL ((PointerStyle)10)

struct ImplPointer;

// The mouse pointer shown over a window. Copies share one counted record holding the platform
// pointer; the styles' records live as long as the process.
class Pointer : public Resource {
  friend class Sysdepen;

 public:
  Pointer();
  explicit Pointer(PointerStyle eStyle);
  Pointer(const Pointer& r);
  explicit Pointer(const ResId& rResId);
  ~Pointer();
  Pointer& operator=(const Pointer& r);

  BOOL operator==(const Pointer& r) const;
  BOOL operator!=(const Pointer& r) const { return !(*this == r); }

  // The mouse pointer on the screen (pixels, origin top left).
  static void Show();
  static void Hide();
  static BOOL IsVisible();
  static Point ChangePosPixel(const Point& rPos);
  static Point GetPosPixel();

  // The platform pointer (0: none).
  HPOINTER GetHandle() const;
  // Gives the pointer a record of its own for hPointer, destroyed with it when bOwns.
  void SetHandle(HPOINTER hPointer, BOOL bOwns);

 private:
  ImplPointer* mpImpl;
};

// ==== 5. Window ====

typedef USHORT WindowStyle;
#define WINSTYLE_BORDER ((WindowStyle)0x0001)
#define WINSTYLE_CLIPCHILDREN ((WindowStyle)0x0002)
#define WINSTYLE_TABSTOP ((WindowStyle)0x0010)
#define WINSTYLE_GROUP ((WindowStyle)0x0020)
#define WINSTYLE_CLIPCHILDPAINT ((WindowStyle)0x0200)
#define WINSTYLE_3DLOOK ((WindowStyle)0x0400)
#define WINSTYLE_HIDE ((WindowStyle)0x8000)
// Frame windows (the bits of the controls above mean other things there).
#define WINSTYLE_SIZEABLE ((WindowStyle)0x0010)
#define WINSTYLE_MOVEABLE ((WindowStyle)0x0020)
#define WINSTYLE_MINABLE ((WindowStyle)0x0040)
#define WINSTYLE_HIDEWHENINACTIVE ((WindowStyle)0x0040)  // floating windows
#define WINSTYLE_MAXABLE ((WindowStyle)0x0080)
#define WINSTYLE_ZOOMABLE ((WindowStyle)0x0080)  // floating windows
#define WINSTYLE_CLOSEABLE ((WindowStyle)0x0100)
#define WINSTYLE_APP ((WindowStyle)0x0400)
// Dialogs: system modal (WINSTYLE_MOVEABLE gives them a title bar and system menu).
#define WINSTYLE_SYSMODAL ((WindowStyle)0x4000)

// Window types (the same numbers as the resource types).
#define WINDOW_WINDOW 0x135
#define WINDOW_WORKWINDOW 0x137
#define WINDOW_MDIWINDOW 0x138
#define WINDOW_FLOATINGWINDOW 0x16C
#define WINDOW_DIALOG 0x139
#define WINDOW_MODELESSDIALOG 0x13A
#define WINDOW_MODALDIALOG 0x13B

// A window bound to a platform window: its messages arrive as calls of the virtual handlers
// (Paint, Resize, MouseButtonDown, KeyInput ...); it draws as an output device.
class Window : public OutputDevice {
 public:
  Window(Window* pParent, WindowStyle nStyle = 0);
  // Built from a resource record: the device's fields, then position, size, style, help id,
  // the children, the texts and the pointer. A broken record raises the resource error and
  // leaves a hidden window with none of the record's items.
  Window(Window* pParent, const ResId& rResId);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // -- virtual handlers; the defaults of the input and paint handlers mark them not handled
  virtual Size GetOutputSizePixel() const override;
  virtual void MouseMove(const MouseEvent& rMEvt);
  virtual void MouseButtonDown(const MouseEvent& rMEvt);
  virtual void MouseButtonUp(const MouseEvent& rMEvt);
  virtual void KeyInput(const KeyEvent& rKEvt);
  virtual void Paint(const Rectangle& rRect);
  virtual void Resize();
  virtual void Move();
  virtual void GetFocus();
  virtual void LoseFocus();
  virtual void RequestHelp(const HelpEvent& rHEvt);
  virtual BOOL QueryDrop(const DropEvent& rDEvt);
  virtual BOOL Drop(const DropEvent& rDEvt);

  // -- tree
  Window* ChangeParent(Window* pParent);
  Window* GetParent() const { return mpParent; }

  // -- visibility and state
  void Show();
  void Hide();
  BOOL IsVisible() const;
  void Enable();
  void Disable();
  BOOL IsEnabled() const;
  void ToTop();
  void Flash();
  BOOL ChangeUpdateMode(BOOL bUpdate);
  BOOL GetUpdateMode() const;
  BOOL IsQXLook() const;
  void EnableDrop(BOOL bEnable = TRUE);
  BOOL IsDropEnabled() const;
  // Drags the data that DragServer holds (DRAGOPT_* options) with the pointer as its image
  // until it is dropped or cancelled; the second pointer and the region are not used.
  DropAction ExecuteDrag(const Pointer& rPointer, const Pointer& rCopyPointer, USHORT nOptions,
                         const Region* pRegion = nullptr);

  // -- position and size (pixels)
  Point ChangePosPixel(const Point& rPos);
  Point GetPosPixel() const;
  Size ChangeSizePixel(const Size& rSize);
  Size GetSizePixel() const;
  void SetPosSizePixel(const Point& rPos, const Size& rSize);
  Size ChangeOutputSizePixel(const Size& rSize);

  // -- input
  void CaptureMouse();
  void ReleaseMouse();
  void GrabFocus();
  BOOL HasFocus() const;

  // -- contents (logical coordinates)
  void Scroll(short nDX, short nDY);
  void Scroll(short nDX, short nDY, const Rectangle& rRect);
  void Invalidate();
  void Invalidate(const Rectangle& rRect);
  void InvalidateForeground();
  void InvalidateForeground(const Rectangle& rRect);
  void Update();

  Point OutputToScreenPixel(const Point& rPos) const;
  Point ScreenToOutputPixel(const Point& rPos) const;

  // -- text, pointer, cursor, help
  void SetText(const String& rText);
  String GetText() const;
  Pointer ChangePointer(const Pointer& rPointer);
  const Pointer& GetPointer() const { return maPointer; }
  Cursor* ChangeCursor(Cursor* pCursor);
  Cursor* GetCursor() const { return mpCursor; }
  void SetHelpText(const String& rText) { maHelpText = rText; }
  const String& GetHelpText() const { return maHelpText; }
  ULONG ChangeHelpId(ULONG nId);
  ULONG GetHelpId() const { return mnHelpId; }

  // The platform windows: the inner one receives input and is drawn on, the outer one is
  // moved, sized, shown and hidden (the same window unless there is a frame around it).
  HWND GethWnd() const { return mhWnd; }
  HWND GethFrameWnd() const { return mhFrameWnd; }

 protected:
  // For derived classes: passes their window type (the class's resource type).
  Window(short nType, Window* pParent, WindowStyle nStyle);
  // For the resource constructors of derived classes: the window's part of the record; the
  // record stays open at the derived class's fields (IsResOpen), the style is in the ResId.
  Window(Window* pParent, const ResId& rResId, ResKeep);

  Container* mpResChildren = nullptr;
  HWND mhWnd = 0;
  HWND mhFrameWnd = 0;
  Window* mpParent = nullptr;
  Pointer maPointer;
  Cursor* mpCursor = nullptr;
  ULONG mnHelpId = 0;
  String maHelpText;
  String maText;
  short mnLastX = 0;
  short mnLastY = 0;
  ULONG mnKind = 0;
  USHORT mnPrevChildType = 0x100;
  PFNWP mpfnSavedProc = nullptr;
  Window* mpInnerField = nullptr;
  ULONG mnState = 0;

 private:
  friend struct WindowAccess;
  void ImplInit(short nType, Window* pParent, WindowStyle nStyle);
  void ImplCreate(short nType, WindowStyle nStyle);
  void ImplCreateLibWindow(WindowStyle nStyle, ULONG nPMStyle);
  long ImplReferenceHeight() const;
  void ImplSetPos(long nX, long nY, long nWidth, long nHeight, ULONG nFlags);
  RECTL ImplPMRect(const Rectangle& rRect, BOOL& rbValid) const;
};

// ==== 6. Frame windows ====

// A top-level window with a frame: activation, closing and its palette. Dialogs and floating
// windows are system windows too.
class SysWin : public Window {
 public:
  SysWin(short nType, Window* pParent, WindowStyle nStyle);
  SysWin(Window* pParent, const ResId& rResId);
  ~SysWin() override;

  // Called when the window becomes the active one and when it stops being it.
  virtual void Activate();
  virtual void Deactivate();
  // Asked to close (the system menu's Close, a cancel button): hides the window; the
  // application window ends the application instead. TRUE when it closed.
  virtual BOOL Close();

  BOOL IsActive() const { return mbActive; }
  BOOL IsCloseable() const { return mbCloseable; }

  Palette ChangePalette(const Palette& rPalette);
  const Palette& GetPalette() const { return maPalette; }
  // The animated entries nStart ... of the window palette take the colours of rPalette, on
  // the platform palette of the window's device when it has one.
  void AnimatePalette(USHORT nStart, const Palette& rPalette);

 protected:
  // For the resource constructors of derived classes: the record stays open.
  SysWin(Window* pParent, const ResId& rResId, ResKeep);

 private:
  friend struct SysWinAccess;
  void ImplInitSysWin(WindowStyle nStyle);

  [[maybe_unused]] ULONG mnReserved = 0;  // always 0
  BOOL mbCloseable = FALSE;
  BOOL mbActive = FALSE;
  Palette maPalette{0};
};

// An ordinary frame window; with WINSTYLE_APP the application window, whose closing ends the
// application. Created hidden: Show makes it visible.
class WorkWindow : public SysWin {
 public:
  WorkWindow(Window* pParent, WindowStyle nStyle);
  // The window's record, then a mask (bit 0: an icon follows), the initial state (1
  // minimized, 2 maximized) and the icon's record. Shown unless WINSTYLE_HIDE.
  WorkWindow(Window* pParent, const ResId& rResId);
  ~WorkWindow() override;

  void Minimize();
  void Maximize();
  void Restore();
  BOOL IsMinimized() const;
  BOOL IsMaximized() const;

  // The icon the frame shows, above all when minimized.
  Icon ChangeIcon(const Icon& rIcon);
  const Icon& GetIcon() const { return maIcon; }

  // Kept for the application; the library does not use them.
  Size ChangeMinOutputSizePixel(const Size& rSize);
  Size GetMinOutputSizePixel() const { return maMinOutSize; }
  Size ChangeOptOutputSizePixel(const Size& rSize);
  Size GetOptOutputSizePixel() const { return maOptOutSize; }

 protected:
  // For derived classes: their window type.
  WorkWindow(short nType, Window* pParent, WindowStyle nStyle);
  // For the resource constructors of derived classes: the work window's fields are read and
  // the record stays open; a refused record leaves WINSTYLE_HIDE in the ResId's style.
  WorkWindow(Window* pParent, const ResId& rResId, ResKeep);

 private:
  // The resource constructors' common part; nErrorsBefore: the resource errors raised before.
  WorkWindow(Window* pParent, const ResId& rResId, ResKeep, ULONG nErrorsBefore);
  void ImplInitWorkWin();
  void ImplSetState(ULONG nFlag);
  BOOL ImplReadRes();

  Icon maIcon;
  Size maMinOutSize{0, 0};
  Size maOptOutSize{0, 0};
};

// A document frame inside the application window of an MDIApplication: the application
// window becomes its parent whatever is given. Ctrl with F4 to F10 are its system commands.
class MDIWindow : public WorkWindow {
 public:
  MDIWindow(WorkWindow* pParent, WindowStyle nStyle);
  // The work window's record; shown unless WINSTYLE_HIDE.
  MDIWindow(WorkWindow* pParent, const ResId& rResId);
  ~MDIWindow() override;

  // TRUE while Activate or Deactivate runs because the activation moved between MDI windows.
  BOOL IsMDIActivate() const { return mbMDIActivate; }

 private:
  friend struct MDIWinAccess;
  void ImplInitMDIWin();

  BOOL mbMDIActivate = FALSE;
};

// A small tool frame with a title drawn by the library, a close button (WINSTYLE_CLOSEABLE)
// and a zoom button (WINSTYLE_ZOOMABLE), owned by the application window; with
// WINSTYLE_HIDEWHENINACTIVE it is hidden while the application is not the active one.
// Zoomed in, its output area takes the zoom-in size (a width of 0: the frame's width).
class FloatingWindow : public SysWin {
 public:
  FloatingWindow(Window* pParent, WindowStyle nStyle);
  // The system window's record, then a mask: bits 0 to 2 the zoom-in output size (unit,
  // width, height), bit 3 a zoomed-in flag. Shown unless WINSTYLE_HIDE.
  FloatingWindow(Window* pParent, const ResId& rResId);
  ~FloatingWindow() override;

  void ZoomIn();
  void ZoomOut();
  void Zoom();
  BOOL IsZoomedIn() const;

  Size ChangeZoomInOutputSizePixel(const Size& rSize);
  Size GetZoomInOutputSizePixel() const { return maZoomInOutSize; }

 private:
  friend struct FloatWinAccess;
  void ImplInitFloatWin(WindowStyle nStyle);
  void ImplApplyZoomIn();
  BOOL ImplReadRes();

  Size maZoomInOutSize{0, 0};
  Size maSavedOuterSize{0, 0};
  Size maSavedOutSize{0, 0};
  USHORT mnFloatFlags = 0;
  BOOL mbTracking = FALSE;
};

// ==== 7. Dialogs ====

// A system window on a platform dialog frame whose children are controls, walked with the
// keyboard (Tab, arrows, Enter for the default button, Esc to cancel). Children are placed
// inside the dialog border. Created hidden; placed centred over the application window (or
// the screen) when first shown without a position of its own.
class Dialog : public SysWin {
 public:
  Dialog(Window* pParent, WindowStyle nStyle);
  // A dialog record: the window's part with its children.
  Dialog(Window* pParent, const ResId& rResId);
  ~Dialog() override;

 protected:
  // For derived classes: their window type.
  Dialog(short nType, Window* pParent, WindowStyle nStyle);
  // For the resource constructors of derived classes: the record stays open.
  Dialog(Window* pParent, const ResId& rResId, ResKeep);

 private:
  friend struct DialogAccess;
  void ImplInitDialog();

  Window* mpOKButton = nullptr;      // set by an OKButton made in the dialog
  Window* mpCancelButton = nullptr;  // set by a CancelButton made in the dialog
};

// A dialog beside the other windows. From a record it is shown unless WINSTYLE_HIDE.
class ModelessDialog : public Dialog {
 public:
  ModelessDialog(Window* pParent, WindowStyle nStyle);
  ModelessDialog(Window* pParent, const ResId& rResId);
  BOOL IsPinIn() const { return TRUE; }
};

// A dialog run modally by Execute until EndDialog; the application's other top-level windows
// are disabled meanwhile. It may be executed again.
class ModalDialog : public Dialog {
 public:
  ModalDialog(Window* pParent, WindowStyle nStyle);
  ModalDialog(Window* pParent, const ResId& rResId);
  ~ModalDialog() override;

  // Runs the dialog and answers the value given to EndDialog (-1 for a dialog whose frame
  // could not be made).
  virtual short Execute();
  void EndDialog(short nResult = 0);
  // EndDialog (0); TRUE.
  BOOL Close() override;
  BOOL IsInExecute() const { return mbInExecute; }

 protected:
  ModalDialog(short nType, Window* pParent, WindowStyle nStyle);
  ModalDialog(Window* pParent, const ResId& rResId, ResKeep);

 private:
  friend struct DialogAccess;
  BOOL mbInExecute = FALSE;
  short mnStdDlgResult = 0;      // the result of a platform standard dialog's run
  BOOL mbStdDlgRunning = FALSE;  // a platform standard dialog runs for this object
  HWND mhStdDlg = 0;             // that dialog, which EndDialog cancels
};

// ==== 8. Accelerators ====

struct ImplAccelTables;
struct AccelAccess;

// A table of keyboard shortcuts: items, each an item id (not 0) bound to one key code, that
// the application registers with Application::InsertAccel. An item may carry a
// sub-accelerator, which takes the next key: a key sequence. A key that selects an item is
// reported through Activate, Deactivate and Select, whose defaults call the pushed handlers
// (last pushed first, until one answers non-zero) with the accelerator as argument.
class Accelerator : public Resource {
 public:
  Accelerator();
  // Items, text and handlers are copied; sub-accelerators are copied too (owned by the copy).
  Accelerator(const Accelerator& rAccel);
  // An accelerator record (type 0x11A): text and items.
  explicit Accelerator(const ResId& rResId);
  // Takes itself out of the application's accelerator lists.
  virtual ~Accelerator();
  // The accel type stays; the rest is copied as by the copy constructor.
  Accelerator& operator=(const Accelerator& rAccel);

  virtual void Activate();
  virtual void Deactivate();
  virtual void Select();

  // FALSE for id 0 and for an id or key already taken; nothing changes then.
  BOOL InsertItem(USHORT nItemId, const KeyCode& rKeyCode);
  // An item record (type 0x11B); FALSE when it was not inserted.
  BOOL InsertItem(const ResId& rResId);
  void RemoveItem(USHORT nItemId);
  void Clear();
  USHORT GetItemCount() const;
  // The id of the item at nPos in id order; 0 past the end.
  USHORT GetItemId(USHORT nPos) const;
  // The item the key selects: by code, or by standard command (either way round); 0 for none.
  USHORT GetItemId(const KeyCode& rKeyCode) const;
  // The item's sub-accelerator; answers the previous one (null for an unknown id).
  Accelerator* ChangeAccel(USHORT nItemId, Accelerator* pAccel);
  Accelerator* GetAccel(USHORT nItemId) const;
  BOOL EnableItem(USHORT nItemId, BOOL bEnable = TRUE);
  BOOL DisableItem(USHORT nItemId) { return EnableItem(nItemId, FALSE); }
  BOOL IsItemEnabled(USHORT nItemId) const;
  // A key taken by another item leaves the item's key unchanged; answers the key it had.
  KeyCode ChangeKeyCode(USHORT nItemId, const KeyCode& rKeyCode);
  KeyCode GetKeyCode(USHORT nItemId) const;
  const String& GetText() const { return maText; }

  void PushActivateHdl(const Link& rLink);
  void PushDeactivateHdl(const Link& rLink);
  void PushSelectHdl(const Link& rLink);
  // The last pushed handler, removed; an empty Link when there is none.
  Link PopActivateHdl();
  Link PopDeactivateHdl();
  Link PopSelectHdl();

  // While a handler runs: the key, the item and the key's repeats; zero outside.
  const KeyCode& GetCurKeyCode() const { return maCurKeyCode; }
  USHORT GetCurItemId() const { return mnCurItemId; }
  USHORT GetRepeatCount() const { return mnRepeatCount; }
  // TRUE while Deactivate runs because a key sequence was broken off.
  BOOL IsAborted() const { return mbAborted; }

 private:
  friend struct AccelAccess;
  void ImplCopy(const Accelerator& rAccel);

  ImplAccelTables* mpTables;
  String maText;
  KeyCode maCurKeyCode;
  USHORT mnCurItemId = 0;
  USHORT mnRepeatCount = 0;
  Container* mpChain = nullptr;  // set while the dispatcher runs a handler
  BOOL mbAborted = FALSE;
  AccelType meAccelType = ACCELTYPE_NORMAL;
};

// ==== 9. Menus ====

typedef BYTE MenuItemType;
#define MENUITEM_NONE ((MenuItemType)0)  // no item at that position
#define MENUITEM_TEXT ((MenuItemType)1)
#define MENUITEM_BITMAP ((MenuItemType)2)
#define MENUITEM_SEPARATOR ((MenuItemType)3)

#define MENU_APPEND 0xFFFF  // the position that appends

class PopupMenu;
struct ImplMenuItem;

// A platform menu window with the application's items: each item has the application's id
// (not 0, unique in the menu), a text or a bitmap, check and enable state, a help text and
// help id, an accelerator key shown after the text in pop-ups, and a pop-up menu hung under
// it. Four events reach the virtual handlers, whose defaults call the handler stacks: the
// menu's own, then those of the executing pop-up menu or of the application menu, so that
// handlers pushed there serve every submenu. Operations on an id the menu does not hold do
// nothing and answer 0, FALSE, null or an empty value (IsItemEnabled: TRUE).
class Menu : public Resource {
 public:
  virtual ~Menu();

  BOOL InsertItem(USHORT nItemId, const String& rText, USHORT nPos = MENU_APPEND);
  BOOL InsertItem(USHORT nItemId, const Bitmap& rBitmap, USHORT nPos = MENU_APPEND);
  // An item record (type RSC_MENUITEM when none is given) with its bitmap, key and pop-up.
  BOOL InsertItem(const ResId& rResId, USHORT nPos = MENU_APPEND);
  void InsertSeparator(USHORT nPos = MENU_APPEND);
  void RemoveItem(USHORT nPos);
  void Clear();

  USHORT GetItemCount() const;
  USHORT GetItemId(USHORT nPos) const;
  USHORT GetItemPos(USHORT nItemId) const;
  MenuItemType GetItemType(USHORT nPos) const;
  // The highlighted or chosen item while this menu's Highlight, Select or RequestHelp runs.
  USHORT GetCurItemId() const;

  PopupMenu* ChangePopupMenu(USHORT nItemId, PopupMenu* pMenu);
  PopupMenu* GetPopupMenu(USHORT nItemId) const;
  KeyCode ChangeAccelKey(USHORT nItemId, const KeyCode& rKeyCode);
  KeyCode GetAccelKey(USHORT nItemId) const;

  void CheckItem(USHORT nItemId, BOOL bCheck = TRUE);
  BOOL IsItemChecked(USHORT nItemId) const;
  void EnableItem(USHORT nItemId, BOOL bEnable = TRUE);
  BOOL IsItemEnabled(USHORT nItemId) const;

  void SetItemText(USHORT nItemId, const String& rText);
  String GetItemText(USHORT nItemId) const;
  void SetItemBitmap(USHORT nItemId, const Bitmap& rBitmap);
  Bitmap GetItemBitmap(USHORT nItemId) const;
  void SetHelpText(USHORT nItemId, const String& rText);
  String GetHelpText(USHORT nItemId) const;
  ULONG ChangeHelpId(USHORT nItemId, ULONG nHelpId);
  ULONG GetHelpId(USHORT nItemId) const;

  void PushActivateHdl(const Link& rLink);
  void PushDeactivateHdl(const Link& rLink);
  void PushHighlightHdl(const Link& rLink);
  void PushSelectHdl(const Link& rLink);
  Link PopActivateHdl();
  Link PopDeactivateHdl();
  Link PopHighlightHdl();
  Link PopSelectHdl();

  Menu& operator=(const Menu& rMenu);

  virtual void Activate();
  virtual void Deactivate();
  virtual void Highlight();
  virtual void Select();
  virtual void RequestHelp(const HelpEvent& rHEvt);

  HWND GethMenu() const { return mhMenu; }
  BOOL IsMenuBar() const { return mbMenuBar; }

 protected:
  Menu();
  Menu(const Menu&) = delete;
  // Makes the hidden platform menu window (EXC_SYSOBJNOTCREATED on failure).
  void ImplCreate(BOOL bMenuBar);
  // Reads a menu record (type RSC_MENU): its items, then the title, which a pop-up keeps.
  void ImplLoadRes(const ResId& rResId, String* pTitle);

 private:
  friend struct MenuAccess;
  friend class PopupMenu;
  ImplMenuItem* ImplGetItem(USHORT nItemId) const;
  BOOL ImplInsert(USHORT nItemId, ImplMenuItem* pItem, USHORT nStyle, ULONG hItem, const char* pText,
                  USHORT nPos, BOOL bBreakCheck);
  void ImplChanged() const;

  HWND mhMenu = 0;
  Table maItems{8, 8};
  Container maActivateHdl{0x3FF0, 2, 2};
  Container maDeactivateHdl{0x3FF0, 2, 2};
  Container maHighlightHdl{0x3FF0, 2, 2};
  Container maSelectHdl{0x3FF0, 2, 2};
  String maText;
  BYTE mbMenuBar = FALSE;
  BYTE mbHasSeparator = FALSE;
};

// The application window's action bar (Application::ChangeAppMenu).
class MenuBar : public Menu {
 public:
  MenuBar();
  MenuBar(const MenuBar& rMenu);
  explicit MenuBar(const ResId& rResId);
  ~MenuBar() override;
  MenuBar& operator=(const MenuBar& rMenu) {
    Menu::operator=(rMenu);
    return *this;
  }
};

// A drop-down menu: hung under an item of another menu, or shown at a point by Execute.
class PopupMenu : public Menu {
 public:
  PopupMenu();
  PopupMenu(const PopupMenu& rMenu);
  explicit PopupMenu(const ResId& rResId);
  ~PopupMenu() override;
  PopupMenu& operator=(const PopupMenu& rMenu) {
    Menu::operator=(rMenu);
    return *this;
  }

  void SetText(const String& rText);
  String GetText() const;
  // Shows the menu with its top-left corner at the point (screen pixels) and runs until it
  // closes: the chosen item's id, with its Select already run, or 0. 0 at once without an
  // application window, while another pop-up executes, or for a menu without items.
  USHORT Execute(const Point& rPos);
};
