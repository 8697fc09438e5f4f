// The library's frame: the global data record, start-up and shutdown, the application object
// with its event loop, timers, and application events between programs.
//
//   1. Classes of other subsystems that the frame refers to
//   2. Timer, AutoTimer          library timers, all served from one PM timer
//   3. QXDATA                    the global data record; SetQXData, InitQX, DeInitQX
//   4. ApplicationEvent, Application, MDIApplication, GetpApp
//   5. QXMain                    the start-up helper an application's main hands over to
//   6. System                    system information
//   7. Sysdepen                  the platform handles behind library objects, process hooks
//   8. Config                    configuration files of groups and keys
//   9. Sound                     the system alarms
//  10. Help                      HelpMode, Help: the help file, the help viewer and balloons
#pragma once
#include <new>

#include <pm/pm.h>
#include <tools/contnr.h>
#include <tools/gen.h>
#include <tools/intl.h>
#include <tools/link.h>
#include <tools/string.h>

// ==== 1. Classes of other subsystems ====

class Window;
class WorkWindow;
class MDIWindow;
class MenuBar;
class PopupMenu;
class Accelerator;
class Font;
class Size;
class Brush;
class Help;
class MessBox;
class OutputDevice;
class ResMgr;
class ResId;
class GDIMetaFile;
class Bitmap;
class Icon;
class Pointer;
class Palette;

// The kinds of help; HELPMODE_ALL (all three) only for EnableHelp, DisableHelp, IsHelpEnabled.
typedef BYTE HelpMode;
#define HELPMODE_F1 ((HelpMode)0)
#define HELPMODE_EXTHELP ((HelpMode)1)
#define HELPMODE_BALLOON ((HelpMode)2)
#define HELPMODE_ALL ((HelpMode)3)

// ==== 2. Timers ====

// Calls its handler once, a timeout after Start. Every library timer runs off the one PM
// timer of the message queue, whose period follows the nearest due timer.
class Timer {
 public:
  Timer();
  Timer(const Timer& rTimer) : Timer(rTimer, FALSE) {}  // a copy of an active timer is started
  virtual ~Timer();
  Timer& operator=(const Timer& rTimer);

  void Start();
  void Stop();
  BOOL IsActive() const { return mbActive; }

  // Milliseconds; 0 runs as 1.
  ULONG ChangeTimeout(ULONG nTimeout);
  ULONG GetTimeout() const { return mnTimeout; }

  // Called with the timer as argument by the default Timeout.
  Link ChangeTimeoutHdl(const Link& rLink);
  const Link& GetTimeoutHdl() const { return maTimeoutHdl; }

  virtual void Timeout();

 protected:
  explicit Timer(BOOL bAuto);
  Timer(const Timer& rTimer, BOOL bAuto);

 private:
  friend struct QXTimerList;

  Link maTimeoutHdl;
  ULONG mnTimeout = 1;
  BOOL mbActive = FALSE;
  BOOL mbAuto = FALSE;
};

// A timer that fires every timeout until it is stopped.
class AutoTimer : public Timer {
 public:
  AutoTimer() : Timer(TRUE) {}
  AutoTimer(const AutoTimer& rTimer) : Timer(rTimer, TRUE) {}
  AutoTimer& operator=(const AutoTimer& rTimer) {
    Timer::operator=(rTimer);
    return *this;
  }
};

// ==== 3. The global data record ====

class Application;

// Records owned by the frame (the idle handler list, the timer list, the accelerator list);
// their layout is private to the library.
struct QXIdleList;
struct QXTimerList;
struct QXAccelList;
// Records of other subsystems, present here so that the global data record keeps its shape.
struct QXMenuAccelTable;
struct QXFloatRecords;
struct QXPopupState;
struct QXFontTable;
struct QXFormatNames;
struct QXDragTransfer;

// The window procedure hook: offered every message of the library's window procedures first;
// answers non-zero with rResult set when it took the message.
typedef int (*QXWndProcHook)(unsigned long nWnd, unsigned long nMsg, void* p1, void* p2,
                             void*& rResult);
// The document drag handler.
typedef int (*QXDragHdl)(Window* pWin, String& rText);

#define QX_COLORTABLE_ROWS 29

// One per process; owned by the start-up code, which zeroes it and fills the fields marked
// "start-up" before SetQXData and InitQX. Everything else is the library's.
struct QXDATA {
  // -- handles and objects given by the start-up code
  HAB mhAB;                     // start-up: anchor block of the event-loop thread
  HMQ mhMQ;                     // start-up: its message queue
  Application* mpApp;           // start-up: the application object
  Window* mpCreateWin;          // the window whose PM window is being created now

  // -- input metrics
  POINTL maLastClickPos;        // last mouse button press: position, time, window
  ULONG mnLastClickTime;
  HWND mhLastClickWnd;
  LONG mnDblClkTime;
  LONG mnDblClkWidth;
  LONG mnDblClkHeight;

  // -- hooks and per-process handlers
  Window* mpFocusWin;
  QXWndProcHook mpWndProcHook;
  QXDragHdl mpDragHdl;
  PFNWP mpfnDDLBEditProc;       // saved procedures of subclassed PM windows
  PFNWP mpfnSysMenuProc;
  MessBox* mpExecMsgBox;        // help state
  HPOINTER mhHelpPointer;
  WorkWindow* mpBalloonWin;
  USHORT mnBalloonSide;
  BOOL mbExtHelpActive;
  BOOL mbExtHelpRequest;
  BOOL mbContextHelp;
  BOOL mbExtHelp;
  BOOL mbSaveBits;
  BOOL mbBalloonHelp;
  BOOL mbBalloonButton;
  BYTE mnBalloonMenuDepth;
  BOOL mbHelpHookInstalled;
  BOOL mbDiscardKeyRelease;     // key state
  BOOL mbMinimizedFocus;
  BOOL mbInFocusHandler;
  BOOL mbMenuActive;

  // -- system metrics
  LONG mnScreenWidth;
  LONG mnScreenHeight;
  USHORT mnDlgFrameWidth;
  USHORT mnDlgFrameHeight;
  USHORT mnMouseButtons;
  BOOL mbMousePresent;
  USHORT mnTitleHeight;         // sizing border plus title bar: the cascading step
  USHORT mnMenuRows;

  // -- application settings
  Font* mpSystemFont;
  WorkWindow* mpAppWin;
  MenuBar* mpAppMenu;
  QXIdleList* mpIdleList;
  International* mpAppIntl;     // made on first use
  Help* mpAppHelp;
  String* mpAppName;            // made on first use
  const char* mpAppFileName;    // start-up
  Font* mpAppFont;
  MenuBar* mpResMenu;
  Accelerator* mpResAccel;
  QXAccelList* mpAccelList;
  QXMenuAccelTable* mpMenuAccelTable;
  AutoTimer* mpActivatePoller;
  HWND mhHelpInstance;
  String* mpHelpFileName;
  String* mpHelpTitle;

  // -- event-loop state
  BOOL mbMenuAccel;
  BOOL mbInMain;                // start-up
  BOOL mbInExecute;
  BOOL mbWait;
  BOOL mbQuitSeen;
  BOOL mbQuitRequested;
  BOOL mbInExitQuery;
  BOOL mbMDIApp;                // start-up
  BOOL mbAppActive;
  USHORT mnModalCount;
  Container* mpSysWinList;
  QXFloatRecords* mpFloatRecords;
  HWND mhMDIClient;             // MDI state
  PopupMenu* mpMDIMenu;
  Container* mpMDIWinList;
  MDIWindow* mpActiveMDIWin;
  LONG mnMDIClientWidth;
  LONG mnMDIClientHeight;
  USHORT mnCascadeSteps;

  // -- graphics state
  QXFontTable* mpFontTables[2];
  USHORT mnFontGeneration;
  OutputDevice* mpPSCache[3];

  // -- registries
  Container* mpMeasureItemList;
  UniqueIndex* mpWinIdIndex;
  Container* mpFloatWinList;
  UniqueIndex* mpMenuIdIndex;
  UniqueIndex* mpMenuIndex;
  Container* mpMenuContainer;
  QXPopupState* mpPopupState;
  QXTimerList* mpTimerList;
  BOOL mbCursorVisible;
  ResMgr* mpCurResMgr;
  ResMgr* mpDefResMgr;
  Container* mpPrinterList;     // String* per print queue
  LONG mnPrintThreads;          // print threads running
  LONG mnSavedMultiThread;      // the multi-thread setting before the first of them
  Container* mpClipFormatList;  // clipboard and drag state
  Container* mpDragServerList;
  QXFormatNames* mpFormatNames;
  BOOL mbClipboardOpen;
  QXDragTransfer* mpDragTransfer;
  USHORT maColorTable[QX_COLORTABLE_ROWS][3];
  BOOL mbQXLook;                // look state
  BOOL mb3DColors;
  Brush* mpLookBrushes[3];
  Font* mpLookFonts[4];
  String* mpDefPropFontName;
};

// Stores the record's address; the library reads its state from there.
void SetQXData(QXDATA* pData);
// The record set last (null before SetQXData).
QXDATA* GetQXData();
// Completes the record, registers the library's window classes and installs its hooks;
// FALSE when a window class cannot be registered (the application must not run then).
BOOL InitQX();
// Releases what InitQX and the rest of the library keep in the record; every field may be null.
void DeInitQX();

// ==== 4. The application ====

// A named request to the application, possibly from another program.
class ApplicationEvent {
 public:
  ApplicationEvent(const String& rSenderAppName, const String& rSenderId, const String& rEvent,
                   const String& rData)
      : maSenderAppName(rSenderAppName), maSenderId(rSenderId), maEvent(rEvent), maData(rData) {}

  const String& GetSenderAppName() const { return maSenderAppName; }
  const String& GetSenderId() const { return maSenderId; }
  const String& GetEvent() const { return maEvent; }
  const String& GetData() const { return maData; }

 private:
  String maSenderAppName;
  String maSenderId;
  String maEvent;
  String maData;
};

typedef USHORT SysChangeType;
#define SYSCHANGE_SYSVALUE ((SysChangeType)1)

// Input kinds of AnyInput.
#define INPUT_MOUSE 0x01
#define INPUT_KEYBOARD 0x02
#define INPUT_PAINT 0x04
#define INPUT_TIMER 0x08
#define INPUT_OTHER 0x10
#define INPUT_ANY 0x1F

// Asks PostUserEvent to answer whether the event was queued.
enum UserEventPost { USEREVENT_CHECKED };

// Where an accelerator takes keys: NORMAL only from the application's own event loop; ALWAYS
// also inside the modal loops of dialogs and message boxes, and while the focus window's work
// window is minimized.
enum AccelType : BYTE { ACCELTYPE_NORMAL = 0, ACCELTYPE_ALWAYS = 1 };

// Exception codes the library reports.
#define EXC_RSCNOTLOADED 0x100
#define EXC_SYSOBJNOTCREATED 0x200

// The application object. It has no data of its own: every setting lives in the global data
// record, so all members act on the one application of the process.
class Application : public LinkHdl {
 public:
  Application() = default;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The event loop answers WM_QUIT with this; FALSE refuses. Default: the application
  // window's Close, TRUE without one.
  virtual BOOL QueryExit();
  virtual void SysChange(SysChangeType nType);
  virtual void AppEvent(const ApplicationEvent& rAppEvent);
  virtual void UserEvent(ULONG nEvent, void* pEventData);
  virtual void ActivateExtHelp();
  virtual void DeactivateExtHelp();
  // The application's main function, run by the start-up code; answers the exit code.
  virtual int Main();
  // A library error (EXC_*); the default ends the process with exit code 0xFFFF.
  virtual void Exception(short nError);
  virtual ~Application() = default;

  // -- event loop
  void Execute();
  void Quit();
  void Reschedule();
  BOOL AnyInput(USHORT nKinds = INPUT_ANY);
  BOOL IsInMain() const;
  BOOL IsInExecute() const;
  BOOL IsInModalMode() const;

  // -- events
  // Posts nEvent and pEventData to UserEvent; callable from any thread of the process. The
  // application's queue holds at most 4096 posted messages: an event posted to a full queue
  // is dropped and never reaches UserEvent.
  void PostUserEvent(ULONG nEvent, void* pEventData = nullptr);
  // The same, answering whether the event was queued: FALSE when it was dropped (a full
  // queue, no memory, the library not started); pEventData is then the caller's again.
  BOOL PostUserEvent(ULONG nEvent, void* pEventData, UserEventPost eCheck);
  // Sends an application event to the program named rAppName, starting it when it does not
  // answer. FALSE without an application window or when the program cannot be reached.
  BOOL PostAppEvent(const String& rAppName, const String& rReserved, const String& rEvent,
                    const String& rData);
  // Posts "Open" and "Print" events for the files of a command line ("-p" switches to
  // printing, any other option to ignoring); bit 0: files to open, bit 1: files to print.
  USHORT DispatchAppEvents(int argc, char** argv);

  // -- settings
  WorkWindow* GetAppWindow() const;
  MenuBar* GetAppMenu() const;
  // Makes pMenu the application window's action bar (null: none); answers the previous one.
  MenuBar* ChangeAppMenu(MenuBar* pMenu);
  // The keys written in the application menu's items (on by default).
  void EnableMenuAccel();
  void DisableMenuAccel();
  BOOL IsMenuAccelEnabled() const;
  International ChangeAppInternational(const International& rIntl);
  International GetAppInternational() const;
  String ChangeAppName(const String& rName);
  String GetAppName() const;
  String GetAppFileName() const;
  Help* ChangeHelp(Help* pHelp);
  Help* GetHelp() const;
  // Switches context help (F1), extended help (Shift+F1) and balloon help (Alt+F1) on and
  // off; the help hook is installed while any of them is on.
  void EnableHelp(HelpMode nMode);
  void DisableHelp(HelpMode nMode);
  BOOL IsHelpEnabled(HelpMode nMode) const;
  void EnableQXLook();
  void DisableQXLook();
  BOOL IsQXLookEnabled() const;
  void Wait(BOOL bWait);
  BOOL IsWait() const;
  // The font windows and controls start with; measures its character cell for MAP_APPFONT.
  Font ChangeAppFont(const Font& rFont);
  Font GetAppFont() const;

  // Idle handlers run with the application as argument once no input came for 350 ms, each
  // on every nInterval-th idle pass. FALSE for interval 0 or a link already inserted.
  BOOL InsertIdleHdl(const Link& rLink, USHORT nInterval);
  void RemoveIdleHdl(const Link& rLink);

  // -- accelerators, offered every key press before any window sees it
  // Puts pAccel in front of the active accelerators; FALSE for null or one already there.
  BOOL InsertAccel(Accelerator* pAccel, AccelType eType = ACCELTYPE_NORMAL);
  void RemoveAccel(Accelerator* pAccel);
  // Breaks off a key sequence in progress (each of its accelerators is deactivated).
  void FlushAccel();

  // Applies an application resource (type 0x103): font, accelerator, locale, library look.
  // Nothing happens when the record cannot be opened.
  void InitAppRes(const ResId& rResId);

  // Shows rText (when not empty) and ends the process with exit code 0xFFFF.
  [[noreturn]] void Abort(const String& rText);
};

// An application whose windows are MDI windows inside the application window.
// The arrangements place the visible MDI windows that are not minimized inside the MDI client,
// taken in z-order from the top; Arrange lines up the minimized ones along its bottom.
class MDIApplication : public Application {
 public:
  void Tile();
  void Horizontal();
  void Vertical();
  void Cascade();
  void Arrange();
  // Asks every MDI window that may be closed to close, each at most once: FALSE when one
  // refused.
  BOOL CloseAll();
  // Brings pWin to the top when it is in the MDI window list; answers the active MDI window.
  MDIWindow* ChangeActiveWindow(MDIWindow* pWin);
  MDIWindow* GetActiveWindow() const;
  // Brings the window after the active one in the list to the top (the first after the
  // last); answers the active MDI window afterwards.
  MDIWindow* ActivateNextWindow();
  USHORT GetWindowCount() const;
  USHORT GetVisibleWindowCount() const;
  // The pop-up menu that lists the visible MDI windows when it opens (the active one
  // checked); choosing an entry activates its window. Answers the previous one.
  PopupMenu* ChangeMDIMenu(PopupMenu* pMenu);
  PopupMenu* GetMDIMenu() const;
};

// The application object registered by the start-up code.
Application* GetpApp();

// ==== 5. The start-up helper ====

// Runs an application: creates the anchor block and queue, makes the application object with
// pMake, fills the global data record, starts the library, passes the command line to
// DispatchAppEvents when bDispatchArgs is set, runs Main, and tears everything down again.
// Answers Main's result, or 1 when the library could not start.
int QXMain(int argc, char** argv, Application* (*pMake)(), BOOL bDispatchArgs = TRUE);

//   int main(int argc, char** argv) { return QXMain<MyApp>(argc, argv); }
template <class App>
int QXMain(int argc, char** argv, BOOL bDispatchArgs = TRUE) {
  return QXMain(
      argc, argv, []() -> Application* { return new (std::nothrow) App; }, bDispatchArgs);
}

// ==== 6. System ====

typedef BYTE SystemType;
#define SYSTEM_OS2 ((SystemType)1)
typedef BYTE CPUType;
#define CPU_386 ((CPUType)2)      // without BSWAP
#define CPU_486 ((CPUType)3)      // with BSWAP
#define CPU_586 ((CPUType)4)      // not answered
typedef BYTE GUIType;
#define GUI_PM ((GUIType)2)

// Information about the host: memory, processor, system and user interface.
class System {
 public:
  // The host's available memory in bytes, 0xFFFFFFFF when there is more.
  static ULONG GetFreeMemory();
  static SystemType GetSystemType();
  // Every processor of this host has BSWAP.
  static CPUType GetCPUType();
  static GUIType GetGUIType();
  // The platform's version as text, such as "2.3".
  static String GetGUIVersion();
  // Screen width and height in pixels.
  static Size GetScreenSizePixel();
  static USHORT GetMenuBarHeightPixel();
  static BOOL HasMouse();
  static USHORT GetMouseButtonCount();
  // A copy of the system font, made on first use.
  static Font GetSystemFont();
  // The host's name of the user, in the code page; empty when it is not known.
  static String GetUserName();
  // The print queues: their number, the printer name of one (empty past the end), and the
  // printer name of the profile's default print device (empty when it is not listed).
  static USHORT GetPrinterCount();
  static String GetPrinterName(USHORT nPrinter);
  static String GetDefaultPrinterName();
};

// ==== 7. Sysdepen ====

// For code that calls the platform directly: the handles behind library objects, and the
// process-wide hooks of the global data record.
class Sysdepen {
 public:
  static ULONG GethAB();
  static ULONG GethMQ();
  static ULONG GethMDIClient();
  // The window's inner and outer platform window.
  static ULONG GethWnd(const Window& rWin);
  static ULONG GethWndFrame(const Window& rWin);
  // Binds the object to other platform windows: hWnd inner, hFrame outer (0: hWnd is a
  // control, which gets a fresh id and is subclassed). The old outer window is destroyed.
  static void SethWnd(Window& rWin, ULONG hWnd, ULONG hFrame);
  // The device's presentation space, obtained first when it has none.
  static ULONG GethPS(const OutputDevice& rDev);
  static ULONG GethBitmap(const Bitmap& rBitmap);
  static ULONG GethIcon(const Icon& rIcon);
  static ULONG GethPointer(const Pointer& rPointer);
  // A new handle for the object, destroyed with its record when bOwns.
  static void SethBitmap(Bitmap& rBitmap, ULONG hBitmap, int bOwns);
  static void SethIcon(Icon& rIcon, ULONG hIcon, int bOwns);
  static void SethPointer(Pointer& rPointer, ULONG hPointer, int bOwns);
  // A new platform palette of the palette's entries; the caller owns it.
  static ULONG GethPalette(const Palette& rPalette);
  // The window procedure hook; answers the previous one.
  static QXWndProcHook ChangeHook(QXWndProcHook pHook);
  static QXWndProcHook GetHook();
  // The document drag handler; answers the previous one.
  static QXDragHdl ChangeDragHdl(QXDragHdl pHdl);
  static QXDragHdl GetDragHdl();
  static void EnableMultiThread(int bEnable);
  static int IsMultiThreadEnabled();
  static short IsMenuActive();
  // Metafiles: the PM metafile handle (0 when the metafile holds actions), a metafile made to
  // own a handle (its actions and any old handle go), and the conversions between the forms.
  static ULONG GethMetaFile(const GDIMetaFile& rMtf);
  static void SethMetaFile(GDIMetaFile& rMtf, ULONG hMetaFile);
  static void ConvertToSysMetaFile(GDIMetaFile& rMtf);
  static void ConvertToQXMetaFile(GDIMetaFile& rMtf);
  static int IsSysMetaFile(const GDIMetaFile& rMtf);
};

// ==== 8. Config ====

struct ImplConfig;
struct ImplConfigGroup;

// A configuration file of groups ("[name]" lines) of keys ("key=value" lines). Copies share
// one record. Every change writes the whole file at once, by writing a new file beside it and
// putting it in the old one's place, so that a failure leaves the old file as it was. A file
// that exists but cannot be read is never written: the changes stay in memory.
class Config {
 public:
  // The program's configuration file: its file name with the extension INI, in the folder
  // of the user profile.
  Config();
  explicit Config(const String& rPathName);
  Config(const Config& r);
  ~Config();
  Config& operator=(const Config& r);

  String GetPathName() const;

  // An empty name: no current group. An unknown name appends a group (and writes the file).
  void SetGroup(const String& rGroup);
  String GetGroup() const;
  void DeleteGroup(const String& rGroup);

  // Keys are looked for in the current group, or without one in every group in order; case
  // is ignored.
  String ReadKey(const String& rKey) const;
  String ReadKey(const String& rKey, const String& rDefault) const;
  // A key or value holding a line end is not written (it would break the file's lines).
  void WriteKey(const String& rKey, const String& rValue);
  void DeleteKey(const String& rKey);

  // The keys of the current group, or of the first group without one.
  USHORT GetKeyCount() const;
  String GetKeyName(USHORT nIndex) const;
  String ReadKey(USHORT nIndex) const;

  BOOL operator==(const Config& r) const;
  BOOL operator!=(const Config& r) const { return !(*this == r); }

 private:
  void ImplWrite();
  ImplConfig* mpImpl;
};

// ==== 9. Sound ====

typedef BYTE SoundType;
#define SOUND_DEFAULT ((SoundType)0)
#define SOUND_INFO ((SoundType)1)
#define SOUND_WARNING ((SoundType)2)
#define SOUND_ERROR ((SoundType)3)
#define SOUND_QUERY ((SoundType)4)

// The system alarms.
class Sound {
 public:
  // 2 sounds the warning alarm, 3 the error alarm, every other value the note alarm.
  static void Beep(SoundType eType = SOUND_DEFAULT);
};

// ==== 10. Help ====

// The application's help: the help viewer of the platform's help manager, showing panels of
// the help file, and the balloon next to the pointer in balloon mode.
class Help {
 public:
  // The help file: the program file name with its extension replaced by "HLP" (".HLP"
  // appended to a name without one).
  Help();
  virtual ~Help() = default;

  void SetHelpFile(const String& rFile) { maHelpFile = rFile; }
  String GetHelpFile() const { return maHelpFile; }

  // Shows the panel with that id; 0xFFFFFFFF the index, 0xFFFFFFFE help on using help.
  // TRUE when the help manager took the request.
  BOOL Start(ULONG nHelpId);
  // "Index", "HelpOnHelp", or the name of a panel.
  BOOL Start(const String& rName);

  static BOOL EnableBalloonMode();
  static BOOL DisableBalloonMode();
  static BOOL IsBalloonModeEnabled();
  // Shows rText in the balloon, its tail at rPos (screen pixels, origin top left); FALSE when
  // balloon mode is off. The rectangle is not used.
  static BOOL ShowBalloon(const Point& rPos, const String& rText);
  static BOOL ShowBalloon(const Point& rPos, const Rectangle& rRect, const String& rText);

 private:
  String maHelpFile;
};

// The help hook (HK_HELP) the library installs while help is enabled.
extern "C" BOOL EXPENTRY HelpHook(HAB hAB, SHORT nMode, SHORT nTopic, SHORT nSubTopic, PRECTL pRect);
