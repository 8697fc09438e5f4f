/* Window services: anchor blocks and queues, classes and windows, send and post, painting,
 * input routing, focus and activation, pointer and cursor, timers, hooks, system values and
 * system colours.
 *
 * Message numbers of the platform stay below 0x1000; 0x1000 and up belong to the applications
 * and the class library. Values marked "ours" are this platform's choice; the others are
 * fixed by what the class library expects. */
#ifndef PM_WIN_H
#define PM_WIN_H

#include "pm/types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifndef PM_PFN_DEFINED
#define PM_PFN_DEFINED
typedef void (*PFN)(void); /* a procedure of any signature (hooks) */
#endif

/* ==== Reserved window handles (ours) ==== */
#define HWND_DESKTOP ((HWND)1)
#define HWND_OBJECT ((HWND)2)
#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)
#define HWND_THREADCAPTURE ((HWND)5)
#define HMQ_CURRENT ((HMQ)1) /* WinSetHook: the calling thread's queue */

/* ==== Messages (ours unless noted) ==== */
#define WM_NULL 0x0000
#define WM_CREATE 0x0001          /* mp1 ctl data, mp2 PCREATESTRUCT */
#define WM_DESTROY 0x0002
#define WM_ENABLE 0x0004          /* mp1 new enabled state */
#define WM_SHOW 0x0005            /* mp1 new visible state */
#define WM_MOVE 0x0006
#define WM_SIZE 0x0007            /* mp1 old cx,cy; mp2 new cx (low), cy (high) */
#define WM_ADJUSTWINDOWPOS 0x0008 /* mp1 PSWP, may be changed */
#define WM_CALCVALIDRECTS 0x0009  /* mp1 RECTL[2] old, new (parent coordinates), mp2 PSWP; result CVR_* */
#define WM_SETWINDOWPARAMS 0x000A /* mp1 PWNDPARAMS */
#define WM_QUERYWINDOWPARAMS 0x000B
#define WM_HITTEST 0x000C         /* mp1 point (x low, y high) in window coordinates */
#define WM_ACTIVATE 0x000D        /* mp1 TRUE/FALSE, mp2 the other window */
#define WM_SETFOCUS 0x000F        /* mp1 the other window, mp2 TRUE gaining */
#define WM_SETSELECTION 0x0010
#define WM_COMMAND 0x0020         /* mp1 id, mp2 source (low), pointer flag (high) */
#define WM_SYSCOMMAND 0x0021
#define WM_HELP 0x0022
#define WM_PAINT 0x0023
#define WM_TIMER 0x0024           /* mp1 timer id */
#define WM_SEM1 0x0025
#define WM_SEM2 0x0026
#define WM_SEM3 0x0027
#define WM_SEM4 0x0028
#define WM_CLOSE 0x0029
#define WM_QUIT 0x002A
#define WM_SYSCOLORCHANGE 0x002B
#define WM_SYSVALUECHANGED 0x002D /* given */
#define WM_PRESPARAMCHANGED 0x002F
#define WM_CONTROL 0x0030
#define WM_VSCROLL 0x0031
#define WM_HSCROLL 0x0032
#define WM_INITMENU 0x0033
#define WM_MENUSELECT 0x0034
#define WM_MENUEND 0x0035
#define WM_DRAWITEM 0x0036
#define WM_MEASUREITEM 0x0037
#define WM_CONTROLPOINTER 0x0038  /* mp1 id, mp2 proposed pointer; result pointer */
#define WM_QUERYDLGCODE 0x003A
#define WM_INITDLG 0x003B
#define WM_SUBSTITUTESTRING 0x003C
#define WM_MATCHMNEMONIC 0x003D
#define WM_SAVEAPPLICATION 0x003E
#define WM_FLASHWINDOW 0x0040
#define WM_FORMATFRAME 0x0041
#define WM_UPDATEFRAME 0x0042
#define WM_FOCUSCHANGE 0x0043     /* given; mp1 other window, mp2 gaining (low), FC_* (high) */
#define WM_SETBORDERSIZE 0x0044
#define WM_TRACKFRAME 0x0045
#define WM_MINMAXFRAME 0x0046     /* mp1 PSWP of the state change; TRUE = the window placed itself */
#define WM_SETICON 0x0047
#define WM_QUERYICON 0x0048
#define WM_SETACCELTABLE 0x0049
#define WM_QUERYACCELTABLE 0x004A
#define WM_TRANSLATEACCEL 0x004B  /* mp1 PQMSG of the key; TRUE = the QMSG was translated */
#define WM_QUERYTRACKINFO 0x004C
#define WM_QUERYBORDERSIZE 0x004D
#define WM_NEXTMENU 0x004E
#define WM_ERASEBACKGROUND 0x004F /* mp1 HPS, mp2 PRECTL; TRUE = erase by the caller */
#define WM_QUERYFRAMEINFO 0x0050
#define WM_QUERYFOCUSCHAIN 0x0051
#define WM_OWNERPOSCHANGE 0x0052
#define WM_CALCFRAMERECT 0x0053
#define WM_WINDOWPOSCHANGED 0x0055
#define WM_ADJUSTFRAMEPOS 0x0056
#define WM_QUERYFRAMECTLCOUNT 0x0059
#define WM_QUERYHELPINFO 0x005B
#define WM_SETHELPINFO 0x005C
#define WM_ERROR 0x005D
#define WM_REALIZEPALETTE 0x005E
#define WM_RENDERFMT 0x0060
#define WM_RENDERALLFMTS 0x0061
#define WM_DESTROYCLIPBOARD 0x0062
#define WM_PAINTCLIPBOARD 0x0063
#define WM_SIZECLIPBOARD 0x0064
#define WM_HSCROLLCLIPBOARD 0x0065
#define WM_VSCROLLCLIPBOARD 0x0066
#define WM_DRAWCLIPBOARD 0x0067
/* The ten mouse messages, one contiguous block. mp1: x (low), y (high) in window coordinates;
 * mp2: hit-test result (low), KC_* modifiers (high). */
#define WM_MOUSEFIRST 0x0070
#define WM_MOUSEMOVE 0x0070
#define WM_BUTTON1DOWN 0x0071
#define WM_BUTTON1UP 0x0072
#define WM_BUTTON1DBLCLK 0x0073
#define WM_BUTTON2DOWN 0x0074
#define WM_BUTTON2UP 0x0075
#define WM_BUTTON2DBLCLK 0x0076
#define WM_BUTTON3DOWN 0x0077
#define WM_BUTTON3UP 0x0078
#define WM_BUTTON3DBLCLK 0x0079
#define WM_MOUSELAST 0x0079
#define WM_CHAR 0x007A            /* mp1 KC_* (low), repeat (bits 16-23), scan (24-31);
                                     mp2 char (low), virtual key (high) */
#define WM_VIOCHAR 0x007B
/* DDE: one contiguous block. */
#define WM_DDE_FIRST 0x00A0
#define WM_DDE_INITIATE 0x00A0
#define WM_DDE_REQUEST 0x00A1
#define WM_DDE_ACK 0x00A2
#define WM_DDE_DATA 0x00A3
#define WM_DDE_ADVISE 0x00A4
#define WM_DDE_UNADVISE 0x00A5
#define WM_DDE_POKE 0x00A6
#define WM_DDE_EXECUTE 0x00A7
#define WM_DDE_TERMINATE 0x00A8
#define WM_DDE_INITIATEACK 0x00A9
#define WM_DDE_LAST 0x00AF
#define WM_USER 0x1000 /* first message number of applications and the class library */

/* WM_FOCUSCHANGE flags (high word of mp2) */
#define FC_NOSETFOCUS 0x0001
#define FC_NOLOSEFOCUS 0x0002
#define FC_NOSETACTIVE 0x0004
#define FC_NOLOSEACTIVE 0x0008
#define FC_NOSETSELECTION 0x0010
#define FC_NOLOSESELECTION 0x0020

/* WM_COMMAND sources */
#define CMDSRC_OTHER 0
#define CMDSRC_PUSHBUTTON 1
#define CMDSRC_MENU 2
#define CMDSRC_ACCELERATOR 3
#define CMDSRC_FONTDLG 4
#define CMDSRC_FILEDLG 5

/* System commands (WM_SYSCOMMAND mp1) */
#define SC_SIZE 0x8000
#define SC_MOVE 0x8001
#define SC_MINIMIZE 0x8002
#define SC_MAXIMIZE 0x8003
#define SC_CLOSE 0x8004
#define SC_NEXT 0x8005
#define SC_APPMENU 0x8006
#define SC_SYSMENU 0x8007
#define SC_RESTORE 0x8008
#define SC_NEXTFRAME 0x8009
#define SC_NEXTWINDOW 0x8010
#define SC_TASKMANAGER 0x8011
#define SC_HIDE 0x802A /* given */

/* Frame control ids */
#define FID_SYSMENU 0x8002
#define FID_TITLEBAR 0x8003
#define FID_MINMAX 0x8004
#define FID_MENU 0x8005
#define FID_VERTSCROLL 0x8006
#define FID_HORZSCROLL 0x8007
#define FID_CLIENT 0x8008 /* given */

/* ==== Frames and frame controls ====
 * Built-in classes, named by number: WinCreateWindow and WinRegisterClass take the WC_ value
 * or its string ("#1"). WC_MINMAX is ours: the frame's minimize and maximize buttons. */
#define WC_FRAME ((PCSZ)0xFFFF0001L)
#define WC_MENU ((PCSZ)0xFFFF0004L)
#define WC_TITLEBAR ((PCSZ)0xFFFF0009L)
#define WC_MINMAX ((PCSZ)0xFFFF001EL)

/* Frame creation flags (WinCreateStdWindow, FRAMECDATA). */
#define FCF_TITLEBAR 0x00000001L
#define FCF_SYSMENU 0x00000002L
#define FCF_MENU 0x00000004L
#define FCF_SIZEBORDER 0x00000008L
#define FCF_MINBUTTON 0x00000010L
#define FCF_MAXBUTTON 0x00000020L
#define FCF_MINMAX 0x00000030L
#define FCF_VERTSCROLL 0x00000040L
#define FCF_HORZSCROLL 0x00000080L
#define FCF_DLGBORDER 0x00000100L
#define FCF_BORDER 0x00000200L
#define FCF_SHELLPOSITION 0x00000400L /* placed at WinQueryTaskSizePos */
#define FCF_TASKLIST 0x00000800L      /* a switch entry titled with the frame text */
#define FCF_NOBYTEALIGN 0x00001000L
#define FCF_NOMOVEWITHOWNER 0x00002000L
#define FCF_ICON 0x00004000L          /* the icon is the RT_POINTER resource idResources */
#define FCF_ACCELTABLE 0x00008000L
#define FCF_SYSMODAL 0x00010000L
#define FCF_SCREENALIGN 0x00020000L
#define FCF_MOUSEALIGN 0x00040000L
#define FCF_STANDARD 0x0000CC3FL

/* mp1 of WM_CREATE of a WC_FRAME window made with WinCreateWindow. */
typedef struct _FRAMECDATA {
  USHORT cb;
  ULONG flCreateFlags;
  USHORT hmodResources;
  USHORT idResources;
} FRAMECDATA, *PFRAMECDATA;

/* Tracking (WM_TRACKFRAME mp1, TRACKINFO fs). TF_MOVE is all four edges. */
#define TF_LEFT 0x0001
#define TF_TOP 0x0002
#define TF_RIGHT 0x0004
#define TF_BOTTOM 0x0008
#define TF_MOVE 0x000F
#define TF_SETPOINTERPOS 0x0010
#define TF_GRID 0x0020
#define TF_STANDARD 0x0040
#define TF_ALLINBOUNDARY 0x0080
#define TF_VALIDATETRACKRECT 0x0100
#define TF_PARTINBOUNDARY 0x0200

/* mp2 of WM_QUERYTRACKINFO (mp1: the TF_* flags of the tracking about to start); the frame's
 * default fills it and answers TRUE, a subclass may change it afterwards. Rectangles are in the
 * frame's parent's coordinates; cxKeyboard/cyKeyboard are the step of one arrow key. */
typedef struct _TRACKINFO {
  LONG cxBorder;
  LONG cyBorder;
  LONG cxGrid;
  LONG cyGrid;
  LONG cxKeyboard;
  LONG cyKeyboard;
  RECTL rclTrack;
  RECTL rclBoundary;
  POINTL ptlMinTrackSize;
  POINTL ptlMaxTrackSize;
  ULONG fs;
} TRACKINFO, *PTRACKINFO;

/* A frame's answer to WM_HITTEST over its sizing border (ours): HT_FRAMEEDGE | the TF_* edges
 * of that border part (one edge, or two at a corner). Elsewhere it answers HT_NORMAL. */
#define HT_FRAMEEDGE 0x0100L

/* Title bar messages. */
#define TBM_SETHILITE 0x01E3   /* mp1 TRUE: drawn as the active title */
#define TBM_QUERYHILITE 0x01E4

/* ==== Menus (class "#4") ==== */
#define MM_INSERTITEM 0x0180          /* mp1 PMENUITEM, mp2 text; result position or MIT_ERROR */
#define MM_DELETEITEM 0x0181          /* mp1 (id, include submenus); destroys a submenu window */
#define MM_QUERYITEM 0x0182           /* mp1 (id, include submenus), mp2 PMENUITEM; BOOL */
#define MM_SETITEM 0x0183             /* mp1 (0, include submenus), mp2 PMENUITEM (by id); BOOL */
#define MM_QUERYITEMCOUNT 0x0184
#define MM_STARTMENUMODE 0x0185       /* mp1 (show submenu, resume); the menu takes the keys; BOOL */
#define MM_REMOVEITEM 0x0188          /* as MM_DELETEITEM, but a submenu window is kept */
#define MM_QUERYITEMTEXT 0x018B       /* mp1 (id, buffer length), mp2 buffer; result length */
#define MM_QUERYITEMTEXTLENGTH 0x018C /* mp1 id; result length */
#define MM_SETITEMTEXT 0x018E         /* mp1 id, mp2 text; BOOL */
#define MM_ITEMPOSITIONFROMID 0x018F  /* mp1 (id, include submenus); position or MIT_NONE */
#define MM_ITEMIDFROMPOSITION 0x0190  /* mp1 position; id or MIT_ERROR */
#define MM_QUERYITEMATTR 0x0191       /* mp1 (id, include submenus), mp2 mask; attribute & mask */
#define MM_SETITEMATTR 0x0192         /* mp1 (id, include submenus), mp2 (mask, value); BOOL */
#define MM_QUERYITEMRECT 0x0194       /* mp1 (id, include submenus), mp2 PRECTL; BOOL */
#define MM_ENDMENUMODE 0x0186         /* mp1 (dismiss, 0): ends tracking without a choice */
#define MM_SELECTITEM 0x018A          /* mp1 (id, include submenus), mp2 (0, dismissed): highlights */
/* The texts of MM_QUERYITEMTEXT, MM_QUERYITEMTEXTLENGTH and MM_SETITEMTEXT are found in
 * submenus too. */

#define MS_ACTIONBAR 0x0001   /* a horizontal menu bar; without it the menu is a vertical list */
#define MS_TITLEBUTTON 0x0002 /* the system menu: one item drawn as the frame's icon */

#define MIS_TEXT 0x0001
#define MIS_BITMAP 0x0002
#define MIS_SEPARATOR 0x0004
#define MIS_OWNERDRAW 0x0008
#define MIS_SUBMENU 0x0010
#define MIS_SYSCOMMAND 0x0040 /* a choice sends WM_SYSCOMMAND in place of WM_COMMAND */
#define MIS_HELP 0x0080
#define MIS_BREAKSEPARATOR 0x0800
#define MIA_NODISMISS 0x0020
#define MIA_FRAMED 0x1000
#define MIA_CHECKED 0x2000
#define MIA_DISABLED 0x4000
#define MIA_HILITED 0x8000
#define MIT_END ((SHORT)-1)
#define MIT_NONE ((SHORT)-1)
#define MIT_ERROR ((SHORT)-1) /* 0xFFFF as USHORT */

/* A menu item: position, style, attribute, id, submenu and handle. */
typedef struct _MENUITEM {
  SHORT iPosition; /* MIT_END appends */
  USHORT afStyle;
  USHORT afAttribute;
  USHORT id;
  HWND hwndSubMenu;
  ULONG hItem; /* MIS_BITMAP: an HBITMAP or HPOINTER */
} MENUITEM, *PMENUITEM;

/* A menu template: ULONG cb (the whole template), USHORT version (0), USHORT codepage,
 * USHORT offset of the first item (12), USHORT item count, then the items, each USHORT style,
 * USHORT attribute, USHORT id, the text with its NUL for MIS_TEXT and, for MIS_SUBMENU, a
 * nested template. The empty template is the 12 bytes {12, 0, 0, 12, 0}. */
HWND APIENTRY WinCreateMenu(HWND hwndParent, const void* lpmt);

/* WinPopupMenu options. */
#define PU_POSITIONONITEM 0x0001
#define PU_HCONSTRAIN 0x0002
#define PU_VCONSTRAIN 0x0004
#define PU_NONE 0x0000
#define PU_MOUSEBUTTON1DOWN 0x0008
#define PU_MOUSEBUTTON2DOWN 0x0010
#define PU_MOUSEBUTTON3DOWN 0x0018
#define PU_SELECTITEM 0x0020
#define PU_MOUSEBUTTON1 0x0040
#define PU_MOUSEBUTTON2 0x0080
#define PU_MOUSEBUTTON3 0x0100
#define PU_KEYBOARD 0x0200
/* Shows the menu with its bottom-left corner at (x, y) in hwndParent's coordinates, kept on
 * the screen by the constrain bits, and returns at once; tracking goes on through the caller's
 * message loop and reports to hwndOwner. */
BOOL APIENTRY WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem,
                           ULONG fs);

/* ==== Accelerator tables ==== */
#define AF_CHAR 0x0001
#define AF_VIRTUALKEY 0x0002
#define AF_SCANCODE 0x0004
#define AF_SHIFT 0x0008
#define AF_CONTROL 0x0010
#define AF_ALT 0x0020
#define AF_LONEKEY 0x0040
#define AF_KEYUP 0x0080
#define AF_SYSCOMMAND 0x0100
#define AF_HELP 0x0200

/* One accelerator: key flags (AF_*), key and command. */
typedef struct _ACCEL {
  USHORT fs; /* AF_* */
  USHORT key;
  USHORT cmd;
} ACCEL, *PACCEL;

/* An accelerator table: its count, code page and entries. */
typedef struct _ACCELTABLE {
  USHORT cAccel;
  USHORT codepage;
  ACCEL aaccel[1]; /* cAccel entries */
} ACCELTABLE, *PACCELTABLE;

#define DID_OK 1
#define DID_CANCEL 2
#define DID_ERROR 0xFFFF

/* ==== Class and window styles ==== */
#define CS_MOVENOTIFY 0x00000001L   /* WM_MOVE also when an ancestor moves */
#define CS_SIZEREDRAW 0x00000004L   /* whole window invalid after a size change */
#define CS_HITTEST 0x00000008L      /* WM_HITTEST before mouse input */
#define CS_PUBLIC 0x00000010L
#define CS_FRAME 0x00000020L
#define CS_SYNCPAINT 0x02000000L
#define CS_SAVEBITS 0x04000000L
#define CS_PARENTCLIP 0x08000000L
#define CS_CLIPSIBLINGS 0x10000000L /* given */
#define CS_CLIPCHILDREN 0x20000000L

#define WS_VISIBLE 0x80000000L
#define WS_DISABLED 0x40000000L
#define WS_CLIPCHILDREN 0x20000000L
#define WS_CLIPSIBLINGS 0x10000000L
#define WS_PARENTCLIP 0x08000000L
#define WS_SAVEBITS 0x04000000L
#define WS_SYNCPAINT 0x02000000L
#define WS_MINIMIZED 0x01000000L
#define WS_MAXIMIZED 0x00800000L
#define WS_ANIMATE 0x00400000L
#define WS_MULTISELECT 0x00040000L
#define WS_TABSTOP 0x00020000L /* given */
#define WS_GROUP 0x00010000L   /* given */

/* ==== Window positions ==== */
#define SWP_SIZE 0x0001
#define SWP_MOVE 0x0002
#define SWP_ZORDER 0x0004
#define SWP_SHOW 0x0008
#define SWP_HIDE 0x0010
#define SWP_NOREDRAW 0x0020
#define SWP_NOADJUST 0x0040 /* no WM_ADJUSTWINDOWPOS */
#define SWP_ACTIVATE 0x0080
#define SWP_DEACTIVATE 0x0100
#define SWP_EXTSTATECHANGE 0x0200
#define SWP_MINIMIZE 0x0400
#define SWP_MAXIMIZE 0x0800
#define SWP_RESTORE 0x1000
#define SWP_FOCUSACTIVATE 0x2000
#define SWP_FOCUSDEACTIVATE 0x4000
#define SWP_NOAUTOCLOSE 0x8000

/* WM_CALCVALIDRECTS results */
#define CVR_ALIGNLEFT 0x0001
#define CVR_ALIGNBOTTOM 0x0002
#define CVR_ALIGNRIGHT 0x0004
#define CVR_ALIGNTOP 0x0008
#define CVR_REDRAW 0x0010

/* WM_HITTEST results */
#define HT_NORMAL 0L
#define HT_TRANSPARENT (-1L)
#define HT_DISCARD (-2L)
#define HT_ERROR (-3L)

/* ==== WinQueryWindow ==== */
#define QW_NEXT 0      /* the sibling below */
#define QW_PREV 1      /* the sibling above */
#define QW_TOP 2       /* the topmost child */
#define QW_BOTTOM 3    /* the bottom child */
#define QW_OWNER 4
#define QW_PARENT 5
#define QW_NEXTTOP 6   /* the next top-level window below */
#define QW_PREVTOP 7
#define QW_FRAMEOWNER 8

/* ==== Reserved window words (negative indices, present on every window; ours) ==== */
#define QWS_USER 0
#define QWL_USER 0
#define QWS_ID (-1)              /* USHORT window id */
#define QWL_STYLE (-2)           /* ULONG live style word */
#define QWP_PFNWP (-3)           /* the window procedure (WinQueryWindowPtr) */
#define QWL_HMQ (-4)             /* ULONG owning queue */
#define QWS_FLAGS (-5)           /* USHORT dialog/frame flags */
#define QWS_RESULT (-6)          /* USHORT dialog result */
#define QWL_HWNDFOCUSSAVE (-7)   /* ULONG focus window restored on activation */
#define QWS_XRESTORE (-8)        /* USHORT restore position and size of frames */
#define QWS_YRESTORE (-9)
#define QWS_CXRESTORE (-10)
#define QWS_CYRESTORE (-11)
#define QWS_XMINIMIZE (-12)
#define QWS_YMINIMIZE (-13)

/* ==== Queue ==== */
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

/* ==== Painting ==== */
#define PSF_LOCKWINDOWUPDATE 0x0001
#define PSF_CLIPUPWARDS 0x0002
#define PSF_CLIPDOWNWARDS 0x0004
#define PSF_CLIPSIBLINGS 0x0008  /* given */
#define PSF_CLIPCHILDREN 0x0010  /* given */
#define PSF_PARENTCLIP 0x0020

#define SW_SCROLLCHILDREN 0x0001
#define SW_INVALIDATERGN 0x0002 /* given */

/* ==== Window parameters (WM_SETWINDOWPARAMS, WM_QUERYWINDOWPARAMS) ==== */
#define WPM_TEXT 0x0001
#define WPM_CTLDATA 0x0002
#define WPM_PRESPARAMS 0x0004
#define WPM_CCHTEXT 0x0008
#define WPM_CBCTLDATA 0x0010
#define WPM_CBPRESPARAMS 0x0020

/* Window parameters asked or set by message: text, presentation and control data. */
typedef struct _WNDPARAMS {
  ULONG fsStatus; /* WPM_* */
  ULONG cchText;
  PSZ pszText;
  ULONG cbPresParams;
  PVOID pPresParams;
  ULONG cbCtlData;
  PVOID pCtlData;
} WNDPARAMS, *PWNDPARAMS;

/* mp2 of WM_CREATE */
typedef struct _CREATESTRUCT {
  PVOID pPresParams;
  PVOID pCtlData;
  ULONG id;
  HWND hwndInsertBehind;
  HWND hwndOwner;
  LONG cy;
  LONG cx;
  LONG y;
  LONG x;
  ULONG flStyle;
  PCSZ pszText;
  PCSZ pszClass;
  HWND hwndParent;
} CREATESTRUCT, *PCREATESTRUCT;

/* A window class as WinQueryClassInfo answers it: style, procedure, window word bytes. */
typedef struct _CLASSINFO {
  ULONG flClassStyle;
  PFNWP pfnWindowProc;
  ULONG cbWindowData;
} CLASSINFO, *PCLASSINFO;

/* ==== Keyboard ==== */
#define KC_NONE 0x0000
#define KC_CHAR 0x0001
#define KC_VIRTUALKEY 0x0002
#define KC_SCANCODE 0x0004
#define KC_SHIFT 0x0008
#define KC_CTRL 0x0010
#define KC_ALT 0x0020
#define KC_KEYUP 0x0040
#define KC_PREVDOWN 0x0080 /* a repeat: the key was already down */
#define KC_LONEKEY 0x0100
#define KC_DEADKEY 0x0200
#define KC_COMPOSITE 0x0400
#define KC_INVALIDCOMP 0x0800
#define KC_TOGGLE 0x1000
#define KC_INVALIDCHAR 0x2000

/* Virtual keys: every code lies in 0..0x38. */
#define VK_BUTTON1 0x01
#define VK_BUTTON2 0x02
#define VK_BUTTON3 0x03
#define VK_BREAK 0x04
#define VK_BACKSPACE 0x05
#define VK_TAB 0x06
#define VK_BACKTAB 0x07
#define VK_NEWLINE 0x08
#define VK_SHIFT 0x09
#define VK_CTRL 0x0A
#define VK_ALT 0x0B
#define VK_ALTGRAF 0x0C
#define VK_PAUSE 0x0D
#define VK_CAPSLOCK 0x0E
#define VK_ESC 0x0F
#define VK_SPACE 0x10
#define VK_PAGEUP 0x11
#define VK_PAGEDOWN 0x12
#define VK_END 0x13
#define VK_HOME 0x14
#define VK_LEFT 0x15
#define VK_UP 0x16
#define VK_RIGHT 0x17
#define VK_DOWN 0x18
#define VK_PRINTSCRN 0x19
#define VK_INSERT 0x1A
#define VK_DELETE 0x1B
#define VK_SCRLLOCK 0x1C
#define VK_NUMLOCK 0x1D
#define VK_ENTER 0x1E
#define VK_SYSRQ 0x1F
#define VK_F1 0x20
#define VK_F2 0x21
#define VK_F3 0x22
#define VK_F4 0x23
#define VK_F5 0x24
#define VK_F6 0x25
#define VK_F7 0x26
#define VK_F8 0x27
#define VK_F9 0x28
#define VK_F10 0x29
#define VK_F11 0x2A
#define VK_F12 0x2B
#define VK_F13 0x2C
#define VK_F14 0x2D
#define VK_F15 0x2E
#define VK_F16 0x2F
#define VK_F17 0x30
#define VK_F18 0x31
#define VK_F19 0x32
#define VK_F20 0x33
#define VK_F21 0x34
#define VK_F22 0x35
#define VK_F23 0x36
#define VK_F24 0x37
#define VK_ENDDRAG 0x38
#define VK_MENU VK_F10
#define VK_USERLAST 0x38

/* ==== Hooks ==== */
#define HK_SENDMSG 0     /* void hook(HAB, PSMHSTRUCT, BOOL interThread) */
#define HK_INPUT 1       /* BOOL hook(HAB, PQMSG, ULONG fs): TRUE discards the message */
#define HK_MSGFILTER 2   /* given; BOOL hook(HAB, PQMSG, ULONG msgf): TRUE = taken */
#define HK_JOURNALRECORD 3
#define HK_JOURNALPLAYBACK 4
#define HK_HELP 5        /* given; BOOL hook(HAB, SHORT mode, SHORT topic, SHORT sub, PRECTL) */

#define MSGF_DIALOGBOX 1  /* given */
#define MSGF_MESSAGEBOX 2 /* given */
#define MSGF_DDEPOSTMSG 3
#define MSGF_TRACK 8

#define HLPM_FRAME (-1)
#define HLPM_WINDOW (-2) /* given */
#define HLPM_MENU (-3)   /* given */

/* A sent message as the send-message hook sees it. */
typedef struct _SMHSTRUCT {
  MPARAM mp2;
  MPARAM mp1;
  ULONG msg;
  HWND hwnd;
  ULONG model;
} SMHSTRUCT, *PSMHSTRUCT;

/* ==== Pointer and cursor ==== */
#define SPTR_ARROW 1 /* given */
#define SPTR_TEXT 2  /* given */
#define SPTR_WAIT 3  /* given */
#define SPTR_SIZE 4
#define SPTR_MOVE 5
#define SPTR_SIZENWSE 6
#define SPTR_SIZENESW 7
#define SPTR_SIZEWE 8
#define SPTR_SIZENS 9
#define SPTR_APPICON 10
#define SPTR_ICONINFORMATION 11
#define SPTR_ICONQUESTION 12
#define SPTR_ICONERROR 13
#define SPTR_ICONWARNING 14
#define SPTR_ILLEGAL 18  /* given */
#define SPTR_FILE 19     /* given */
#define SPTR_FOLDER 20
#define SPTR_MULTFILE 21 /* given */
#define SPTR_PROGRAM 22
#define SPTR_CPTR 22

/* A pointer's images and hot spot (WinQueryPointerInfo). */
typedef struct _POINTERINFO {
  ULONG fPointer; /* TRUE pointer, FALSE icon */
  LONG xHotspot;
  LONG yHotspot;
  HBITMAP hbmPointer; /* monochrome: AND mask (top half) over XOR mask (bottom half) */
  HBITMAP hbmColor;
  HBITMAP hbmMiniPointer;
  HBITMAP hbmMiniColor;
} POINTERINFO, *PPOINTERINFO;

#define CURSOR_SOLID 0x0000
#define CURSOR_HALFTONE 0x0001
#define CURSOR_FRAME 0x0002
#define CURSOR_FLASH 0x0004 /* given */
#define CURSOR_SETPOS 0x8000

/* The text cursor: its window, position, size, flags and clip rectangle. */
typedef struct _CURSORINFO {
  HWND hwnd;
  LONG x;
  LONG y;
  LONG cx;
  LONG cy;
  ULONG fs;
  RECTL rclClip;
} CURSORINFO, *PCURSORINFO;

#define WA_WARNING 0 /* given */
#define WA_NOTE 1    /* given */
#define WA_ERROR 2   /* given */

/* ==== System values (indices given by the class library where it names them) ==== */
#define SV_SWAPBUTTON 0
#define SV_DBLCLKTIME 1
#define SV_CXDBLCLK 2
#define SV_CYDBLCLK 3
#define SV_CXSIZEBORDER 4
#define SV_CYSIZEBORDER 5
#define SV_ALARM 6
#define SV_CURSORRATE 9
#define SV_FIRSTSCROLLRATE 10
#define SV_SCROLLRATE 11
#define SV_NUMBEREDLISTS 12
#define SV_WARNINGFREQ 13
#define SV_NOTEFREQ 14
#define SV_ERRORFREQ 15
#define SV_WARNINGDURATION 16
#define SV_NOTEDURATION 17
#define SV_ERRORDURATION 18
#define SV_CXSCREEN 20
#define SV_CYSCREEN 21
#define SV_CXVSCROLL 22
#define SV_CYHSCROLL 23
#define SV_CYVSCROLLARROW 24
#define SV_CXHSCROLLARROW 25
#define SV_CXBORDER 26
#define SV_CYBORDER 27
#define SV_CXDLGFRAME 28
#define SV_CYDLGFRAME 29
#define SV_CYTITLEBAR 30
#define SV_CYVSLIDER 31
#define SV_CXHSLIDER 32
#define SV_CXMINMAXBUTTON 33
#define SV_CYMINMAXBUTTON 34
#define SV_CYMENU 35
#define SV_CXFULLSCREEN 36
#define SV_CYFULLSCREEN 37
#define SV_CXICON 38
#define SV_CYICON 39
#define SV_CXPOINTER 40
#define SV_CYPOINTER 41
#define SV_DEBUG 42
#define SV_CMOUSEBUTTONS 43
#define SV_POINTERLEVEL 44 /* pointer hide count, 0 = visible */
#define SV_CURSORLEVEL 45
#define SV_TRACKRECTLEVEL 46
#define SV_CTIMERS 47
#define SV_MOUSEPRESENT 48
#define SV_CXBYTEALIGN 49
#define SV_CYBYTEALIGN 50
#define SV_CSYSVALUES 51

/* ==== System colours (negative indices; WinQuerySysColor answers 0x00RRGGBB) ==== */
#define SYSCLR_SHADOWHILITEBGND (-50L)
#define SYSCLR_SHADOWHILITEFGND (-49L)
#define SYSCLR_SHADOWTEXT (-48L)
#define SYSCLR_ENTRYFIELD (-47L)
#define SYSCLR_MENUDISABLEDTEXT (-46L)
#define SYSCLR_MENUHILITE (-45L)
#define SYSCLR_MENUHILITEBGND (-44L)
#define SYSCLR_PAGEBACKGROUND (-43L)
#define SYSCLR_FIELDBACKGROUND (-42L)
#define SYSCLR_BUTTONLIGHT (-41L)
#define SYSCLR_BUTTONMIDDLE (-40L)
#define SYSCLR_BUTTONDARK (-39L)
#define SYSCLR_BUTTONDEFAULT (-38L)
#define SYSCLR_TITLEBOTTOM (-37L)
#define SYSCLR_SHADOW (-36L)
#define SYSCLR_ICONTEXT (-35L)
#define SYSCLR_DIALOGBACKGROUND (-34L)
#define SYSCLR_HILITEFOREGROUND (-33L)
#define SYSCLR_HILITEBACKGROUND (-32L)
#define SYSCLR_INACTIVETITLETEXTBGND (-31L)
#define SYSCLR_ACTIVETITLETEXTBGND (-30L)
#define SYSCLR_INACTIVETITLETEXT (-29L)
#define SYSCLR_ACTIVETITLETEXT (-28L)
#define SYSCLR_OUTPUTTEXT (-27L)
#define SYSCLR_WINDOWSTATICTEXT (-26L)
#define SYSCLR_SCROLLBAR (-25L)
#define SYSCLR_BACKGROUND (-24L)
#define SYSCLR_ACTIVETITLE (-23L)
#define SYSCLR_INACTIVETITLE (-22L)
#define SYSCLR_MENU (-21L)
#define SYSCLR_WINDOW (-20L)
#define SYSCLR_WINDOWFRAME (-19L)
#define SYSCLR_MENUTEXT (-18L)
#define SYSCLR_WINDOWTEXT (-17L)
#define SYSCLR_TITLETEXT (-16L)
#define SYSCLR_ACTIVEBORDER (-15L)
#define SYSCLR_INACTIVEBORDER (-14L)
#define SYSCLR_APPWORKSPACE (-13L)
#define SYSCLR_HELPBACKGROUND (-12L)
#define SYSCLR_HELPTEXT (-11L)
#define SYSCLR_HELPHILITE (-10L)
#define SYSCLR_CSYSCOLORS 41L

/* Errors (WinGetLastError; ours) */
#define PMERR_INVALID_HWND 0x1001
#define PMERR_INVALID_HMQ 0x1002
#define PMERR_PARAMETER_OUT_OF_RANGE 0x1003
#define PMERR_INVALID_FLAG 0x1019
#define PMERR_NO_MSG_QUEUE 0x1004
#define PMERR_NOT_IN_A_PM_SESSION 0x1005
#define PMERR_QUEUE_FULL 0x1006
#define PMERR_RESOURCE_NOT_FOUND 0x1007
#define PMERR_WINDOW_NOT_LOCKED 0x1008
#define PMERR_HEAP_OUT_OF_MEMORY 0x1009 /* no window handle left: 1M alive, or 2^31 ever made */
#define PMERR_INVALID_HACCEL 0x100A
#define PMERR_INVALID_PARAMETERS 0x100B

/* ==== Anchor blocks and queues ==== */
HAB APIENTRY WinInitialize(ULONG flOptions);
BOOL APIENTRY WinTerminate(HAB hab);
HAB APIENTRY WinQueryAnchorBlock(HWND hwnd);
HMQ APIENTRY WinCreateMsgQueue(HAB hab, LONG cmsg); /* cmsg: bound of posted messages, 0 = default */
BOOL APIENTRY WinDestroyMsgQueue(HMQ hmq);
BOOL APIENTRY WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast);
BOOL APIENTRY WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast,
                         ULONG fl);
MRESULT APIENTRY WinDispatchMsg(HAB hab, const QMSG* pqmsg);
MRESULT APIENTRY WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL APIENTRY WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL APIENTRY WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL APIENTRY WinBroadcastMsg(HWND hwndParent, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG rgf);
#define BMSG_POST 0x0000
#define BMSG_SEND 0x0001
#define BMSG_POSTQUEUE 0x0002
#define BMSG_DESCENDANTS 0x0004
#define BMSG_FRAMEONLY 0x0008
BOOL APIENTRY WinInSendMsg(HAB hab);
BOOL APIENTRY WinWaitMsg(HAB hab, ULONG msgFirst, ULONG msgLast);
BOOL APIENTRY WinQueryMsgPos(HAB hab, PPOINTL pptl);
ULONG APIENTRY WinQueryMsgTime(HAB hab);
ULONG APIENTRY WinGetCurrentTime(HAB hab);
BOOL APIENTRY WinCancelShutdown(HMQ hmq, BOOL fCancelAlways);
BOOL APIENTRY WinCallMsgFilter(HAB hab, PQMSG pqmsg, ULONG msgf);
ERRORID APIENTRY WinGetLastError(HAB hab);
ULONG APIENTRY WinQueryVersion(HAB hab); /* 20, 30: "2.3" */

/* ==== Classes and windows ==== */
BOOL APIENTRY WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                               ULONG cbWindowData);
BOOL APIENTRY WinQueryClassInfo(HAB hab, PCSZ pszClassName, PCLASSINFO pClassInfo);
LONG APIENTRY WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch);
HWND APIENTRY WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x,
                              LONG y, LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind,
                              ULONG id, PVOID pCtlData, PVOID pPresParams);
BOOL APIENTRY WinDestroyWindow(HWND hwnd);
BOOL APIENTRY WinIsWindow(HAB hab, HWND hwnd);
BOOL APIENTRY WinIsChild(HWND hwnd, HWND hwndParent);
MRESULT APIENTRY WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
PFNWP APIENTRY WinSubclassWindow(HWND hwnd, PFNWP pfnwp);
HWND APIENTRY WinQueryDesktopWindow(HAB hab, HDC hdc);
HWND APIENTRY WinQueryObjectWindow(HWND hwndDesktop);
HWND APIENTRY WinQueryWindow(HWND hwnd, LONG cmd);
BOOL APIENTRY WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw);
BOOL APIENTRY WinSetOwner(HWND hwnd, HWND hwndNewOwner);
HWND APIENTRY WinWindowFromID(HWND hwndParent, ULONG id);
HWND APIENTRY WinWindowFromPoint(HWND hwnd, const POINTL* pptl, BOOL fChildren);
BOOL APIENTRY WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt);
BOOL APIENTRY WinQueryWindowRect(HWND hwnd, PRECTL prclDest);
BOOL APIENTRY WinQueryWindowProcess(HWND hwnd, PID* ppid, TID* ptid);
HENUM APIENTRY WinBeginEnumWindows(HWND hwnd);
HWND APIENTRY WinGetNextWindow(HENUM henum);
BOOL APIENTRY WinEndEnumWindows(HENUM henum);

BOOL APIENTRY WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy,
                              ULONG fl);
BOOL APIENTRY WinSetMultWindowPos(HAB hab, const SWP* pswp, ULONG cswp);
BOOL APIENTRY WinQueryWindowPos(HWND hwnd, PSWP pswp);
BOOL APIENTRY WinShowWindow(HWND hwnd, BOOL fShow);
BOOL APIENTRY WinIsWindowVisible(HWND hwnd);
BOOL APIENTRY WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL APIENTRY WinIsWindowEnabled(HWND hwnd);
BOOL APIENTRY WinEnableWindowUpdate(HWND hwnd, BOOL fEnable);
BOOL APIENTRY WinIsWindowShowing(HWND hwnd);

/* Window words: cbWindowData bytes per window (zeroed), plus the negative QW*_ indices. */
BOOL APIENTRY WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
ULONG APIENTRY WinQueryWindowULong(HWND hwnd, LONG index);
BOOL APIENTRY WinSetWindowUShort(HWND hwnd, LONG index, USHORT us);
USHORT APIENTRY WinQueryWindowUShort(HWND hwnd, LONG index);
/* The pointer-sized slot of every window (the object bound to it): index 0 names the slot,
 * which is kept apart from the window words; other indices read or write a pointer-sized
 * window word at that byte offset. */
BOOL APIENTRY WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
PVOID APIENTRY WinQueryWindowPtr(HWND hwnd, LONG index);

BOOL APIENTRY WinSetWindowText(HWND hwnd, PCSZ pszText);
LONG APIENTRY WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer);
LONG APIENTRY WinQueryWindowTextLength(HWND hwnd);

/* ==== Painting ==== */
BOOL APIENTRY WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
BOOL APIENTRY WinInvalidateRegion(HWND hwnd, HRGN hrgn, BOOL fIncludeChildren);
BOOL APIENTRY WinValidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
BOOL APIENTRY WinQueryUpdateRect(HWND hwnd, PRECTL prcl);
BOOL APIENTRY WinUpdateWindow(HWND hwnd);
HPS APIENTRY WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL APIENTRY WinEndPaint(HPS hps);
HPS APIENTRY WinGetPS(HWND hwnd);
HPS APIENTRY WinGetClipPS(HWND hwnd, HWND hwndClip, ULONG fl);
HPS APIENTRY WinGetScreenPS(HWND hwndDesktop);
BOOL APIENTRY WinReleasePS(HPS hps);
LONG APIENTRY WinScrollWindow(HWND hwnd, LONG dx, LONG dy, const RECTL* prclScroll,
                              const RECTL* prclClip, HRGN hrgnUpdate, PRECTL prclUpdate,
                              ULONG rgfsw);
BOOL APIENTRY WinFillRect(HPS hps, const RECTL* prcl, LONG lColor);
BOOL APIENTRY WinInvertRect(HPS hps, const RECTL* prcl);

/* ==== Rectangles ==== */
BOOL APIENTRY WinSetRect(HAB hab, PRECTL prcl, LONG xLeft, LONG yBottom, LONG xRight, LONG yTop);
BOOL APIENTRY WinSetRectEmpty(HAB hab, PRECTL prcl);
BOOL APIENTRY WinIsRectEmpty(HAB hab, const RECTL* prcl);
BOOL APIENTRY WinPtInRect(HAB hab, const RECTL* prcl, const POINTL* pptl);
BOOL APIENTRY WinOffsetRect(HAB hab, PRECTL prcl, LONG cx, LONG cy);
BOOL APIENTRY WinInflateRect(HAB hab, PRECTL prcl, LONG cx, LONG cy);
BOOL APIENTRY WinIntersectRect(HAB hab, PRECTL prclDst, const RECTL* prclSrc1, const RECTL* prclSrc2);
BOOL APIENTRY WinUnionRect(HAB hab, PRECTL prclDst, const RECTL* prclSrc1, const RECTL* prclSrc2);
BOOL APIENTRY WinEqualRect(HAB hab, const RECTL* prcl1, const RECTL* prcl2);

/* ==== Mouse, keyboard, focus, activation ==== */
BOOL APIENTRY WinSetCapture(HWND hwndDesktop, HWND hwnd);
HWND APIENTRY WinQueryCapture(HWND hwndDesktop);
BOOL APIENTRY WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl);
BOOL APIENTRY WinSetPointerPos(HWND hwndDesktop, LONG x, LONG y);
/* 0x8000 = down, 0x0001 = toggled; for the message being processed. */
LONG APIENTRY WinGetKeyState(HWND hwndDesktop, LONG vkey);
/* The physical state now. */
LONG APIENTRY WinGetPhysKeyState(HWND hwndDesktop, LONG sc);
BOOL APIENTRY WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus);
BOOL APIENTRY WinFocusChange(HWND hwndDesktop, HWND hwndSetFocus, ULONG flFocusChange);
HWND APIENTRY WinQueryFocus(HWND hwndDesktop);
BOOL APIENTRY WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);
HWND APIENTRY WinQueryActiveWindow(HWND hwndDesktop);

/* ==== Pointer and cursor ==== */
BOOL APIENTRY WinSetPointer(HWND hwndDesktop, HPOINTER hptrNew);
HPOINTER APIENTRY WinQueryPointer(HWND hwndDesktop);
HPOINTER APIENTRY WinQuerySysPointer(HWND hwndDesktop, LONG iptr, BOOL fCopy);
BOOL APIENTRY WinShowPointer(HWND hwndDesktop, BOOL fShow);
HPOINTER APIENTRY WinCreatePointer(HWND hwndDesktop, HBITMAP hbmPointer, BOOL fPointer,
                                   LONG xHotspot, LONG yHotspot);
HPOINTER APIENTRY WinCreatePointerIndirect(HWND hwndDesktop, const POINTERINFO* pptri);
BOOL APIENTRY WinDestroyPointer(HPOINTER hptr);
BOOL APIENTRY WinQueryPointerInfo(HPOINTER hptr, PPOINTERINFO pPointerInfo);

BOOL APIENTRY WinCreateCursor(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy, ULONG fs,
                              const RECTL* prclClip);
BOOL APIENTRY WinShowCursor(HWND hwnd, BOOL fShow);
BOOL APIENTRY WinDestroyCursor(HWND hwnd);
BOOL APIENTRY WinQueryCursorInfo(HWND hwndDesktop, PCURSORINFO pCursorInfo);

/* Sounds the alarm of a style (WA_*) when SV_ALARM is on: a short tone of its own on a display
 * with sound, silence otherwise. Every alarm that sounded is logged for the test API. TRUE for
 * a known style, also when nothing could be heard. */
BOOL APIENTRY WinAlarm(HWND hwndDesktop, ULONG rgfType);
BOOL APIENTRY WinFlashWindow(HWND hwnd, BOOL fFlash);

/* ==== Frames ==== */
/* A frame of class WC_FRAME with the frame controls *pflCreateFlags asks for and, when
 * pszClientClass names a class, a client of that class with id FID_CLIENT (WS_VISIBLE added
 * to flClientStyle; WM_CREATE arrives inside the call). The frame stays hidden unless flStyle
 * has WS_VISIBLE. 0 (WinGetLastError set, nothing left behind) for a bad parent, an unknown
 * client class, a null phwndClient with a client class, or a client that fails WM_CREATE. */
HWND APIENTRY WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags,
                                 PCSZ pszClientClass, PCSZ pszTitle, ULONG flClientStyle,
                                 HMODULE hmod, ULONG idResources, PHWND phwndClient);
/* fClient TRUE: *prcl is a frame rectangle and becomes its client rectangle; FALSE: the other
 * way. Both through WM_CALCFRAMERECT (mp1 prcl, mp2 fClient) to the frame. FALSE for a window
 * that is not a frame. */
BOOL APIENTRY WinCalcFrameRect(HWND hwndFrame, PRECTL prcl, BOOL fClient);
/* The platform's suggestion for a program's main window (flags 0 unless the test API set
 * them): successive calls step from (screen width / 8, screen height / 8 below the top) by
 * the title height, at 3/4 of the screen, starting again after eight. */
BOOL APIENTRY WinQueryTaskSizePos(HAB hab, ULONG flags, PSWP pswp);

/* ==== Accelerator tables ==== */
/* Copies the table (cAccel entries); the copy is the handle's. 0 for a null or empty table. */
HACCEL APIENTRY WinCreateAccelTable(HAB hab, const ACCELTABLE* pAccelTable);
BOOL APIENTRY WinDestroyAccelTable(HACCEL haccel);
/* Copies at most cbCopyMax bytes of the table (a null buffer: none); answers the bytes the
 * whole table takes, 0 for an unknown handle. */
ULONG APIENTRY WinCopyAccelTable(HACCEL haccel, PACCELTABLE pAccelTable, ULONG cbCopyMax);
/* The frame's table (WM_SETACCELTABLE / WM_QUERYACCELTABLE); haccel 0 removes it. hwndFrame 0
 * names the calling thread's queue table. FALSE for an unknown table or a window that is not
 * a frame. A destroyed table is no longer answered. */
BOOL APIENTRY WinSetAccelTable(HAB hab, HACCEL haccel, HWND hwndFrame);
HACCEL APIENTRY WinQueryAccelTable(HAB hab, HWND hwndFrame);
/* A WM_CHAR matching an entry of the table (key kind, exact Shift/Ctrl/Alt, key release and
 * lone key as the entry asks) is rewritten in place: WM_COMMAND (cmd, CMDSRC_ACCELERATOR) or,
 * for AF_SYSCOMMAND, WM_SYSCOMMAND to hwnd; for AF_HELP, WM_HELP to the focus window (cmd, or
 * the focus window's id when cmd is 0). FALSE when nothing matched or the table is unknown. */
BOOL APIENTRY WinTranslateAccel(HAB hab, HWND hwnd, HACCEL haccel, PQMSG pqmsg);

/* ==== Timers and hooks ==== */
ULONG APIENTRY WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
BOOL APIENTRY WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer);
BOOL APIENTRY WinSetHook(HAB hab, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE hmod);
BOOL APIENTRY WinReleaseHook(HAB hab, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE hmod);

/* ==== System values and colours ==== */
LONG APIENTRY WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);
BOOL APIENTRY WinSetSysValue(HWND hwndDesktop, LONG iSysValue, LONG lValue);
LONG APIENTRY WinQuerySysColor(HWND hwndDesktop, LONG clr, LONG lReserved);
/* flOptions LCOL_RESET (pm/gpi.h) restores the default scheme; LCOLF_CONSECRGB: alColorTable holds
 * cColor values for the indices from iFirst upwards; LCOLF_INDRGB: index/value pairs. */
BOOL APIENTRY WinSetSysColors(HWND hwndDesktop, ULONG flOptions, ULONG flFormat, LONG clrFirst,
                              ULONG cColor, const LONG* alColorTable);

/* ==== Dialog manager (wm/controls/dialog.cpp) ====
 * A dialog template is little-endian bytes, read field by field; every length, offset and count
 * is checked against cbTemplate, and a template that does not hold together creates nothing.
 *   header (14 bytes): u16 cbTemplate, u16 type (0), u16 code page, u16 offadlgti (the first
 *     item), u16 fsTemplateStatus, u16 iItemFocus (0xFFFF: none), u16 coffPresParams
 *   item (30 bytes each, from offadlgti, in pre-order: an item, then its cChildren children):
 *     u16 fsItemStatus, u16 cChildren, u16 cchClassName, u16 offClassName (with cchClassName 0
 *     the class number, WC_FRAME = 1), u16 cchText, u16 offText, u32 flStyle, s16 x, y, cx, cy
 *     (pels, relative to the parent item; the first item relative to its parent window), u16 id,
 *     u16 offPresParams (0: none; else u32 cb and cb bytes of u32 id, u32 cb, cb bytes entries),
 *     u16 offCtlData (0: none; for a frame item a u32 of FCF_* flags, for other items a u16
 *     length, itself included, and the bytes).
 * The first item must be a frame (WC_FRAME); FS_* bits in its style add the matching FCF_*
 * flags. Children are created in order below each other (the first at the top of the z-order),
 * owned by the dialog. */
#define FS_ICON 0x00000001L
#define FS_ACCELTABLE 0x00000002L
#define FS_SHELLPOSITION 0x00000004L
#define FS_TASKLIST 0x00000008L
#define FS_NOBYTEALIGN 0x00000010L
#define FS_NOMOVEWITHOWNER 0x00000020L
#define FS_SYSMODAL 0x00000040L
#define FS_DLGBORDER 0x00000080L
#define FS_BORDER 0x00000100L
#define FS_SCREENALIGN 0x00000200L
#define FS_MOUSEALIGN 0x00000400L
#define FS_SIZEBORDER 0x00000800L
/* QWS_FLAGS of a dialog frame */
#define FF_DLGDISMISSED 0x0010
#define FF_OWNERDISABLED 0x0020
#define RT_DIALOG 5
/* WinEnumDlgItem codes */
#define EDI_FIRSTTABITEM 0
#define EDI_LASTTABITEM 1
#define EDI_NEXTTABITEM 2
#define EDI_PREVTABITEM 3
#define EDI_FIRSTGROUPITEM 4
#define EDI_LASTGROUPITEM 5
#define EDI_NEXTGROUPITEM 6
#define EDI_PREVGROUPITEM 7

typedef const void* PDLGTEMPLATE;

/* A hidden dialog frame (visible when the frame item has WS_VISIBLE) with its children, whose
 * window procedure is pfnDlgProc (WinDefDlgProc when null). WM_INITDLG (mp1 the focus item or 0,
 * mp2 pCreateParams) reaches the procedure before the call returns. 0 for a broken template, a
 * failed creation or a dialog destroyed during WM_INITDLG. */
HWND APIENTRY WinCreateDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, PDLGTEMPLATE pdlgt,
                           PVOID pCreateParams);
/* WinCreateDlg from the RT_DIALOG resource idDlg of hmod, WinProcessDlg, WinDestroyWindow. */
ULONG APIENTRY WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod,
                         ULONG idDlg, PVOID pCreateParams);
/* Runs the dialog modally: shown and activated, its owner's top-level frame disabled, every
 * message offered to the HK_MSGFILTER hooks (MSGF_DIALOGBOX) and dispatched unless a hook took
 * it, until WinDismissDlg. Answers the result; DID_ERROR for a null or dead window; at once the
 * stored result of a dialog already dismissed (FF_DLGDISMISSED in QWS_FLAGS). A WM_QUIT in the
 * loop dismisses the dialog with DID_CANCEL and is posted again for the loop outside. */
ULONG APIENTRY WinProcessDlg(HWND hwndDlg);
/* Marks the dialog dismissed with the result (QWS_FLAGS, QWS_RESULT), enables the owner the
 * loop disabled, then hides the dialog (the activation goes back to the owner). */
BOOL APIENTRY WinDismissDlg(HWND hwndDlg, ULONG usResult);
/* The default dialog procedure: the frame's processing with forwarding to FID_CLIENT (no
 * dismissal on WM_COMMAND); WM_CLOSE goes to the client, or without one becomes WM_COMMAND
 * DID_CANCEL; the keys of dialogs: Tab and Shift+Tab over the tab items, arrows within the
 * group (checking an auto radio button), Enter for the focused or the default push button, Esc
 * as WM_COMMAND DID_CANCEL, mnemonics by WM_MATCHMNEMONIC; the default emphasis follows the
 * focused push button. */
MRESULT APIENTRY WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);
/* The dialog's direct children in z-order from the top, skipping hidden and disabled ones (and
 * the frame controls): tab items have WS_TABSTOP, a group runs from a WS_GROUP window to the next
 * one. hwnd null starts from the first. */
HWND APIENTRY WinEnumDlgItem(HWND hwndDlg, HWND hwnd, ULONG code);
/* While the system modal window is shown no other window receives mouse or keyboard input
 * (windows it owns, such as its menus, do). 0 ends it. */
BOOL APIENTRY WinSetSysModalWindow(HWND hwndDesktop, HWND hwnd);
HWND APIENTRY WinQuerySysModalWindow(HWND hwndDesktop);
/* ==== end of dialog manager ==== */

/* ==== Message box (wm/controls/msgbox.cpp): a dialog of the dialog manager with an icon,
 * the text (broken at \n, wrapped at spaces, over-long words broken; a read-only MLE when it is
 * taller than the screen allows) and push buttons; centred on the screen and kept on it; the
 * title, or "Error" ("Fehler") without one; English texts, German for countries 49 and 41.
 * Runs the modal loop with MSGF_MESSAGEBOX; Esc and Close answer MBID_CANCEL; the Help button
 * and F1 call the HK_HELP hooks (HLPM_WINDOW, idWindow) and leave the box open. ==== */
/* Button sets (low 4 bits of the style). */
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_RETRYCANCEL 0x0002
#define MB_ABORTRETRYIGNORE 0x0003
#define MB_YESNO 0x0004
#define MB_YESNOCANCEL 0x0005
#define MB_CANCEL 0x0006
#define MB_ENTER 0x0007
#define MB_ENTERCANCEL 0x0008
/* Icons. */
#define MB_NOICON 0x0000
#define MB_QUERY 0x0010
#define MB_WARNING 0x0020
#define MB_INFORMATION 0x0030
#define MB_ERROR 0x0040
/* Default button, modality and options. */
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_HELP 0x2000
#define MB_MOVEABLE 0x4000
/* Answers. */
#define MBID_OK 1
#define MBID_CANCEL 2
#define MBID_ABORT 3
#define MBID_RETRY 4
#define MBID_IGNORE 5
#define MBID_YES 6
#define MBID_NO 7
#define MBID_HELP 8
#define MBID_ENTER 9
#define MBID_ERROR 0xFFFF

/* Shows pszText with the caption and the buttons of flStyle; answers the MBID_ of the button
 * pressed, MBID_ERROR when the box could not be made. */
ULONG APIENTRY WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption,
                             ULONG idWindow, ULONG flStyle);
/* ==== end of message box ==== */

/* ==== Text drawing ==== */
#define DT_LEFT 0x0000L
#define DT_QUERYEXTENT 0x0002L
#define DT_UNDERSCORE 0x0010L
#define DT_STRIKEOUT 0x0020L
#define DT_TEXTATTRS 0x0040L
#define DT_EXTERNALLEADING 0x0080L
#define DT_CENTER 0x0100L
#define DT_RIGHT 0x0200L
#define DT_TOP 0x0000L
#define DT_VCENTER 0x0400L
#define DT_BOTTOM 0x0800L
#define DT_HALFTONE 0x1000L
#define DT_MNEMONIC 0x2000L
#define DT_WORDBREAK 0x4000L
#define DT_ERASERECT 0x8000L
/* Draws one line of text (cchText -1: up to the NUL) in the PS's current font inside *prcl
 * (exclusive right and top), clipped to it; aligned by DT_LEFT/CENTER/RIGHT and
 * DT_TOP/VCENTER/BOTTOM. DT_MNEMONIC underlines the character after a '~' (the '~' is not
 * drawn), DT_HALFTONE draws every other pel, DT_WORDBREAK draws only the words that fit,
 * DT_ERASERECT fills the rectangle with clrBack first, DT_TEXTATTRS takes the PS's character
 * colours instead of clrFore and clrBack, DT_QUERYEXTENT only answers the text's rectangle in
 * *prcl. Answers the number of characters drawn (or that fit). */
LONG APIENTRY WinDrawText(HPS hps, LONG cchText, PCSZ lpchText, PRECTL prcl, LONG clrFore,
                          LONG clrBack, ULONG flCmd);
/* ==== end of text drawing ==== */

/* ==== Pointers and icons from resources ==== */
#define DP_NORMAL 0x0000L
#define DP_HALFTONED 0x0001L
#define DP_INVERTED 0x0002L
/* A module's RT_POINTER resource (an icon or a pointer); 0 for a missing or broken one. */
HPOINTER APIENTRY WinLoadPointer(HWND hwndDesktop, HMODULE hmod, ULONG idres);
/* Draws a pointer or icon with its bottom-left pel at (x, y): transparent pels are left,
 * inverting pels invert. DP_HALFTONED draws every other pel, DP_INVERTED inverts what the
 * image covers instead of drawing its colours. */
BOOL APIENTRY WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER hptr, ULONG fs);
/* ==== end of pointers and icons from resources ==== */


/* ==== Presentation parameters ==== */
/* Colours are 4-byte 0x00RRGGBB values (the *INDEX forms: a LONG colour index); the font is the
 * text "size.name" (e.g. "10.Helv"), NUL-terminated. Ids from PP_USER up belong to
 * applications and are stored as given. */
#define PP_FOREGROUNDCOLOR 1L
#define PP_FOREGROUNDCOLORINDEX 2L
#define PP_BACKGROUNDCOLOR 3L
#define PP_BACKGROUNDCOLORINDEX 4L
#define PP_HILITEFOREGROUNDCOLOR 5L
#define PP_HILITEFOREGROUNDCOLORINDEX 6L
#define PP_HILITEBACKGROUNDCOLOR 7L
#define PP_HILITEBACKGROUNDCOLORINDEX 8L
#define PP_DISABLEDFOREGROUNDCOLOR 9L
#define PP_DISABLEDFOREGROUNDCOLORINDEX 10L
#define PP_DISABLEDBACKGROUNDCOLOR 11L
#define PP_DISABLEDBACKGROUNDCOLORINDEX 12L
#define PP_BORDERCOLOR 13L
#define PP_BORDERCOLORINDEX 14L
#define PP_FONTNAMESIZE 15L
#define PP_USER 0x8000L

/* WinQueryPresParam options */
#define QPF_NOINHERIT 0x0001      /* only the window's own, not its ancestors' */
#define QPF_ID1COLORINDEX 0x0002  /* id1 is an index form: answer it as RGB */
#define QPF_ID2COLORINDEX 0x0004
#define QPF_PURERGBCOLOR 0x0008
#define QPF_VALIDFLAGS 0x000F

/* The block WinCreateWindow takes: cb is the size of what follows (a run of PARAMs, each
 * id, cb and cb value bytes; all fields little-endian ULONGs). */
typedef struct _PARAM {
  ULONG id;
  ULONG cb;
  BYTE ab[1];
} PARAM, *PPARAM;
/* A list of presentation parameters (colours, fonts) given to a new window. */
typedef struct _PRESPARAMS {
  ULONG cb;
  PARAM aparam[1];
} PRESPARAMS, *PPRESPARAMS;

/* Sets one parameter (WM_PRESPARAMCHANGED (id) to the window and every descendant that has no
 * value of its own); FALSE when the length does not fit the id or the id is unknown below
 * PP_USER. */
BOOL APIENTRY WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam);
/* The first of id1, id2 found on the window (then, without QPF_NOINHERIT, on its ancestors);
 * *pulId says which. Answers the bytes copied (at most cbBuf), 0 when none is set. */
ULONG APIENTRY WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf,
                                 PVOID pbBuf, ULONG fs);
BOOL APIENTRY WinRemovePresParam(HWND hwnd, ULONG id);
/* ==== end of presentation parameters ==== */

/* ==== Clipboard ==== */
/* One clipboard for the whole desktop, seen by every program. */
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_DSPTEXT 3
#define CF_DSPBITMAP 4
#define CF_METAFILE 5
#define CF_DSPMETAFILE 6
#define CF_PALETTE 9
#define CFI_OWNERFREE 0x0001
#define CFI_OWNERDISPLAY 0x0002
#define CFI_HANDLE 0x0200
#define CFI_POINTER 0x0400
/* One queue at a time holds the clipboard open; WinOpenClipbrd waits for nobody and answers
 * FALSE while another queue holds it. */
BOOL APIENTRY WinOpenClipbrd(HAB hab);
/* After a change that offers CF_TEXT, closing renders delayed text and gives it to the
 * desktop's clipboard when the display has one. */
BOOL APIENTRY WinCloseClipbrd(HAB hab);
/* Sends WM_DESTROYCLIPBOARD to the owner, which is then none, and frees what was held. */
BOOL APIENTRY WinEmptyClipbrd(HAB hab);
/* The caller must have it open (or be the owner rendering a request). ulData: giveable shared
 * memory (DosAllocSharedMem with OBJ_GIVEABLE) with CFI_POINTER, whose access moves from the
 * caller to the clipboard; an HBITMAP (CF_BITMAP, CF_DSPBITMAP) or HMF (CF_METAFILE,
 * CF_DSPMETAFILE) with CFI_HANDLE, deleted when the clipboard lets go of it; or 0 to announce
 * the format for delayed rendering. Setting a format again replaces its data in its place. */
BOOL APIENTRY WinSetClipbrdData(HAB hab, uintptr_t ulData, ULONG fmt, ULONG rgfFmtInfo);
/* Open by the caller. A delayed format is first rendered: WM_RENDERFMT (mp1 = format) is sent
 * to the owner, on its thread, with the clipboard held open for it. 0 when absent. Every
 * program may read (and DosQueryMem) a block the clipboard holds. */
uintptr_t APIENTRY WinQueryClipbrdData(HAB hab, ULONG fmt);
/* Needs no opening: TRUE when the format is there, with its CFI flags. */
BOOL APIENTRY WinQueryClipbrdFmtInfo(HAB hab, ULONG fmt, PULONG prgfFmtInfo);
/* Open by the caller: the format after fmt (0 = the first) in the order set, 0 after the last. */
ULONG APIENTRY WinEnumClipbrdFmts(HAB hab, ULONG fmt);
/* Open by the caller. The owner receives WM_RENDERFMT, WM_RENDERALLFMTS (when it is destroyed
 * with delayed formats left) and WM_DESTROYCLIPBOARD; hwnd 0 = none. */
BOOL APIENTRY WinSetClipbrdOwner(HAB hab, HWND hwnd);
HWND APIENTRY WinQueryClipbrdOwner(HAB hab);

/* ==== Atoms ==== */
/* The system atom table, shared by all programs. Atoms are 0xC000 and up, never one of the
 * predefined clipboard formats; the same name (compared exactly) gives the same atom. */
typedef ULONG ATOM;
typedef LHANDLE HATOMTBL;
HATOMTBL APIENTRY WinQuerySystemAtomTable(VOID);
/* 0 for a null or empty name or one longer than 255 bytes, or when the table is full. */
ATOM APIENTRY WinAddAtom(HATOMTBL hAtomTbl, PCSZ pszAtomName);
ATOM APIENTRY WinFindAtom(HATOMTBL hAtomTbl, PCSZ pszAtomName);
/* The name into pchBuffer (cut to cchBufferMax - 1 bytes, zero-ended); answers the length
 * copied, 0 for an unknown atom. */
ULONG APIENTRY WinQueryAtomName(HATOMTBL hAtomTbl, ATOM atom, PSZ pchBuffer, ULONG cchBufferMax);
/* ==== end of clipboard and atoms ==== */

/* ==== Standard control classes (PM's class numbers) ==== */
/* (WC_FRAME, WC_MENU and WC_TITLEBAR stand with the frame above.) */
#define WC_COMBOBOX ((PCSZ)0xFFFF0002L)
#define WC_BUTTON ((PCSZ)0xFFFF0003L)
#define WC_STATIC ((PCSZ)0xFFFF0005L)
#define WC_ENTRYFIELD ((PCSZ)0xFFFF0006L)
#define WC_LISTBOX ((PCSZ)0xFFFF0007L)
#define WC_SCROLLBAR ((PCSZ)0xFFFF0008L)
#define WC_MLE ((PCSZ)0xFFFF000AL)

/* WM_QUERYDLGCODE answers */
#define DLGC_ENTRYFIELD 0x0001
#define DLGC_BUTTON 0x0002
#define DLGC_RADIOBUTTON 0x0004
#define DLGC_STATIC 0x0008
#define DLGC_DEFAULT 0x0010
#define DLGC_PUSHBUTTON 0x0020
#define DLGC_CHECKBOX 0x0040
#define DLGC_SCROLLBAR 0x0080
#define DLGC_MENU 0x0100
#define DLGC_TABONCLICK 0x0200
#define DLGC_MLE 0x0400

/* Buttons */
#define BS_PUSHBUTTON 0L
#define BS_CHECKBOX 1L
#define BS_AUTOCHECKBOX 2L
#define BS_RADIOBUTTON 3L
#define BS_AUTORADIOBUTTON 4L
#define BS_3STATE 5L
#define BS_AUTO3STATE 6L
#define BS_PRIMARYSTYLES 0x000FL
#define BS_DEFAULT 0x0400L
#define BS_NOPOINTERFOCUS 0x0800L
#define BM_CLICK 0x0120           /* mp1 TRUE: up only (no pressed look first) */
#define BM_QUERYCHECKINDEX 0x0121 /* the index of the checked radio button of the group */
#define BM_QUERYHILITE 0x0122
#define BM_SETHILITE 0x0123       /* mp1 TRUE/FALSE; answers the old state */
#define BM_QUERYCHECK 0x0124
#define BM_SETCHECK 0x0125        /* mp1 0, 1, 2; answers the old state; never notifies */
#define BM_SETDEFAULT 0x0126      /* mp1 TRUE/FALSE: BS_DEFAULT on or off */
#define BN_CLICKED 1
#define BN_DBLCLICKED 2
#define BN_PAINT 3

/* Static controls */
#define SS_TEXT 0x0001L
#define SS_GROUPBOX 0x0002L
#define SS_ICON 0x0003L    /* text "#id": the executable's RT_POINTER resource */
#define SS_BITMAP 0x0004L  /* text "#id": the executable's RT_BITMAP resource */
#define SS_FGNDRECT 0x0005L
#define SS_HALFTONERECT 0x0006L
#define SS_BKGNDRECT 0x0007L
#define SS_FGNDFRAME 0x0008L
#define SS_HALFTONEFRAME 0x0009L
#define SS_BKGNDFRAME 0x000AL
#define SS_SYSICON 0x000BL /* text "#SPTR_*": a system icon */
#define SS_AUTOSIZE 0x0040L
#define SM_SETHANDLE 0x0100 /* mp1 HPOINTER or HBITMAP to show */
#define SM_QUERYHANDLE 0x0101

/* Scroll bars */
#define SBS_HORZ 0L
#define SBS_VERT 1L
#define SBM_SETSCROLLBAR 0x01A0 /* mp1 position; mp2 first (low), last (high) */
#define SBM_SETPOS 0x01A1
#define SBM_QUERYPOS 0x01A2
#define SBM_QUERYRANGE 0x01A3   /* first (low), last (high) */
#define SBM_SETTHUMBSIZE 0x01A6 /* mp1 visible (low), total (high) */
#define SB_LINEUP 1
#define SB_LINEDOWN 2
#define SB_LINELEFT 1
#define SB_LINERIGHT 2
#define SB_PAGEUP 3
#define SB_PAGEDOWN 4
#define SB_PAGELEFT 3
#define SB_PAGERIGHT 4
#define SB_SLIDERTRACK 5
#define SB_SLIDERPOSITION 6
#define SB_ENDSCROLL 7

/* Entry fields */
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_AUTOSCROLL 0x0004L
#define ES_MARGIN 0x0008L
#define ES_AUTOTAB 0x0010L
#define ES_READONLY 0x0020L
#define ES_COMMAND 0x0040L
#define ES_UNREADABLE 0x0080L
#define EM_QUERYCHANGED 0x0140
#define EM_QUERYSEL 0x0141      /* minimum (low), maximum (high) */
#define EM_SETSEL 0x0142        /* mp1 anchor (low), cursor (high); 0x7FFF = the end */
#define EM_SETTEXTLIMIT 0x0143  /* default limit: 257 */
#define EM_CUT 0x0144
#define EM_COPY 0x0145
#define EM_CLEAR 0x0146
#define EM_PASTE 0x0147
#define EM_QUERYFIRSTCHAR 0x0148
#define EM_SETFIRSTCHAR 0x0149
#define EM_QUERYREADONLY 0x014A
#define EM_SETREADONLY 0x014B
#define EM_SETINSERTMODE 0x014C /* mp1 TRUE insert, FALSE overwrite; answers the old mode */
#define EN_SETFOCUS 0x0001
#define EN_KILLFOCUS 0x0002
#define EN_CHANGE 0x0004
#define EN_SCROLL 0x0008
#define EN_OVERFLOW 0x0020

/* List boxes: items of text and a 32-bit handle. Sorted insertion compares case-folded in
 * the process code page (DosMapCase), equal folds by their bytes; equal texts keep their
 * insertion order. */
#define LS_MULTIPLESEL 0x0001L
#define LS_OWNERDRAW 0x0002L   /* also later through QWL_STYLE */
#define LS_NOADJUSTPOS 0x0004L
#define LS_HORZSCROLL 0x0008L
#define LS_EXTENDEDSEL 0x0010L
#define LIT_END (-1)
#define LIT_SORTASCENDING (-2)
#define LIT_FIRST (-1)
#define LIT_MEMERROR (-2)
#define LIT_ERROR (-3)
#define LIT_NONE 0xFFFF
#define LM_QUERYITEMCOUNT 0x0160
#define LM_INSERTITEM 0x0161       /* mp1 index or LIT_END/LIT_SORTASCENDING, mp2 PSZ; the index */
#define LM_SETTOPINDEX 0x0162
#define LM_DELETEITEM 0x0163       /* answers the items left */
#define LM_SELECTITEM 0x0164       /* mp1 index (LIT_NONE: deselect all), mp2 TRUE/FALSE */
#define LM_QUERYSELECTION 0x0165   /* mp1 LIT_FIRST or the index to search after */
#define LM_SETITEMTEXT 0x0166
#define LM_QUERYITEMTEXTLENGTH 0x0167
#define LM_QUERYITEMTEXT 0x0168    /* mp1 index (low), buffer size (high); mp2 buffer */
#define LM_SETITEMHANDLE 0x0169
#define LM_QUERYITEMHANDLE 0x016A
#define LM_SEARCHSTRING 0x016B     /* mp1 LSS_* (low), start (high; LIT_FIRST); mp2 PSZ */
#define LM_SETITEMHEIGHT 0x016C    /* of every item */
#define LM_QUERYTOPINDEX 0x016D
#define LM_DELETEALL 0x016E
#define LSS_SUBSTRING 0x0001
#define LSS_PREFIX 0x0002
#define LSS_CASESENSITIVE 0x0004
#define LN_SELECT 1
#define LN_SETFOCUS 2
#define LN_KILLFOCUS 3
#define LN_SCROLL 4
#define LN_ENTER 5
#define DLGC_LISTBOX 0x0800
/* WM_MEASUREITEM: mp1 the id, mp2 the index; the owner answers height (low), width (high).
 * WM_DRAWITEM: mp1 the id, mp2 POWNERITEM; TRUE when the owner drew the item. The list asks
 * only for whole items: fsState == fsStateOld, the item's selection. */
typedef struct _OWNERITEM {
  HWND hwnd;
  HPS hps;
  ULONG fsState;
  ULONG fsAttribute;
  ULONG fsStateOld;
  ULONG fsAttributeOld;
  RECTL rclItem;
  LONG idItem;
  ULONG hItem;
} OWNERITEM, *POWNERITEM;

/* Combo boxes: an entry field (CBID_EDIT), a drop button and a list (CBID_LIST); LM_* act on
 * the list, EM_* and the window text on the entry field. The drop-down list is a window owned
 * by the combo box, below HWND_OBJECT while hidden and HWND_DESKTOP while shown. */
#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0004L
#define CBID_LIST 0x029A
#define CBID_EDIT 0x029B
#define CBM_SHOWLIST 0x0170        /* mp1 TRUE/FALSE */
#define CBM_HILITE 0x0171
#define CBM_ISLISTSHOWING 0x0172
#define CBN_EFCHANGE 1
#define CBN_EFSCROLL 2
#define CBN_MEMERROR 3
#define CBN_LBSELECT 4
#define CBN_LBSCROLL 5
#define CBN_SHOWLIST 6
#define CBN_ENTER 7

/* Multi-line entry fields */
#define MLS_WORDWRAP 0x0001L
#define MLS_BORDER 0x0002L
#define MLS_VSCROLL 0x0004L
#define MLS_HSCROLL 0x0008L
#define MLS_READONLY 0x0010L
#define MLM_SETTEXTLIMIT 0x01B0    /* default limit: 65535 insertion points */
#define MLM_QUERYTEXTLIMIT 0x01B1
#define MLM_SETREADONLY 0x01B8
#define MLM_QUERYREADONLY 0x01B9
#define MLM_QUERYLINECOUNT 0x01BC
#define MLM_CHARFROMLINE 0x01BD    /* mp1 line (-1: the cursor's) -> its first insertion point */
#define MLM_LINEFROMCHAR 0x01BE    /* mp1 insertion point -> the line ends before it */
#define MLM_QUERYLINELENGTH 0x01BF
#define MLM_QUERYTEXTLENGTH 0x01C0 /* insertion points */
#define MLM_INSERT 0x01C9          /* mp1 PSZ; replaces the selection */
#define MLM_SETSEL 0x01CA          /* mp1 anchor, mp2 cursor (insertion points) */
#define MLM_QUERYSEL 0x01CB        /* mp1 MLFQS_*; 0 = minimum (low), maximum (high) */
#define MLM_QUERYFONT 0x01D0
#define MLM_SETFONT 0x01D1         /* mp1 const FATTRS* */
#define MLM_CUT 0x01D8
#define MLM_COPY 0x01D9
#define MLM_PASTE 0x01DA
#define MLM_CLEAR 0x01DB
#define MLFQS_MINMAXSEL 0
#define MLFQS_MINSEL 1
#define MLFQS_MAXSEL 2
#define MLFQS_ANCHORSEL 3
#define MLFQS_CURSORSEL 4
#define MLN_OVERFLOW 0x0001
#define MLN_CHANGE 0x0007
#define MLN_SETFOCUS 0x0008
#define MLN_KILLFOCUS 0x0009
/* ==== end of standard control classes ==== */

#ifdef __cplusplus
}
#endif

#endif /* PM_WIN_H */
