/* The standard file and font dialogs: modal dialogs of the dialog manager built from the
 * standard controls, each run with a caller's dialog procedure in front of the default one.
 *
 *   1. The file dialog    FILEDLG, FDS_* styles, FDM_* messages, WinFileDlg
 *   2. The font dialog    FONTDLG, FNTS_* styles, WinFontDlg
 *
 * Both records are zeroed by the caller; no size field is required. Their pointers are the
 * host's pointers. The dialogs' own texts are English, or German for the countries 49 and 41. */
#pragma once
#include "pm/types.h"
#include "pm/dos.h"
#include "pm/gpi.h"
#include "pm/win.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ==== 1. The file dialog ====
 *
 * The controls, by id: the file name entry field 258, the type combo box 262 (WM_CONTROL with
 * code CBN_EFCHANGE, 1, when a type is chosen), the directory list 264 (".." and the
 * subdirectories), the file list 266 (the subdirectories, then the files), the current
 * directory 261, OK (DID_OK), Cancel (DID_CANCEL) and, with FDS_HELPBUTTON, Help 267, which
 * sends WM_HELP to the dialog. Files are listed with DosFindFirst / DosFindNext, directories
 * first, sorted without case in the process code page; names beginning with '.' only for a
 * pattern that does. Each file matching the pattern is offered to FDM_FILTER.
 *
 * OK: a name with '*' or '?' becomes the pattern; a name ending in '\\' or '/' (or naming a
 * directory once FDM_VALIDATE accepted it) changes the directory; a full name of
 * CCHMAXPATH characters or more is refused with a message; any other name is offered to
 * FDM_VALIDATE and, accepted, ends the dialog with DID_OK and the full name in szFullFile.
 * Esc, Cancel and WM_COMMAND (DID_CANCEL) end it with DID_CANCEL. The names are host paths
 * (see the file services in pm/dos.h); the process's current directory is never changed. */

#define FDS_CENTER 0x00000001L       /* centred over the owner (else the screen) */
#define FDS_CUSTOM 0x00000002L       /* not offered: ignored */
#define FDS_FILTERUNION 0x00000004L  /* types and pattern both filter (the only way here) */
#define FDS_HELPBUTTON 0x00000008L
#define FDS_OPEN_DIALOG 0x00000100L
#define FDS_SAVEAS_DIALOG 0x00000200L
#define FDS_ENABLEFILELB 0x00000800L /* a save dialog's file list is usable */

#define DID_FILENAME_ED 258
#define DID_DIRECTORY_TXT 261
#define DID_FILTER_CB 262
#define DID_DIRECTORY_LB 264
#define DID_FILES_LB 266
#define DID_HELP_PB 267

/* mp1 the file's name (PCSZ), mp2 its type (PCSZ; always "" here): TRUE keeps it listed. */
#define FDM_FILTER 0x0640
/* mp1 the full name (PCSZ), mp2 0: TRUE accepts it. */
#define FDM_VALIDATE 0x0641

/* The file dialog's settings and answers (WinFileDlg). */
typedef struct _FILEDLG {
  ULONG fl;                 /* FDS_* */
  LONG lReturn;             /* out: DID_OK or DID_CANCEL */
  PFNWP pfnDlgProc;         /* null: WinDefFileDlgProc */
  PCSZ pszTitle;            /* null or empty: "Open" or "Save As" */
  PCSZ pszIDrive;           /* the initial directory; null: the current one */
  PCSZ pszIType;            /* the type shown first; null: all files */
  PCSZ* papszITypeList;     /* null-terminated list of type names, or null */
  ULONG ulUser;             /* the caller's */
  CHAR szFullFile[CCHMAXPATH]; /* in: the initial name or pattern; out: the chosen name */
} FILEDLG, *PFILEDLG;

/* Runs the dialog; the dialog's handle (no longer valid) when it ran, 0 when it could not
 * (no record, or an initial directory that does not exist). */
HWND APIENTRY WinFileDlg(HWND hwndParent, HWND hwndOwner, PFILEDLG pfild);
MRESULT APIENTRY WinDefFileDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/* ==== 2. The font dialog ====
 *
 * The controls, by id: the family list 300 (the public fonts of the screen and of the
 * printer's PS, device fonts included; fixed-pitch ones only with FNTS_FIXEDWIDTHONLY), the
 * style list 301 (Normal, Bold, Italic, Bold Italic; what a family lacks is simulated), the
 * size combo box 302 (8 to 72; typed sizes with one decimal), the check boxes underline 303,
 * strikeout 304 and outline 305, the sample 306, OK, Cancel and, with FNTS_HELPBUTTON, Help
 * 307. OK with a size that does not read, or is not above 0 and at most 999.9, keeps the
 * dialog open. */

#define FNTS_CENTER 0x00000001L
#define FNTS_HELPBUTTON 0x00000008L
#define FNTS_FIXEDWIDTHONLY 0x00000400L

#define DID_NAME_LB 300
#define DID_STYLE_LB 301
#define DID_SIZE_CB 302
#define DID_UNDERSCORE_CB 303
#define DID_STRIKEOUT_CB 304
#define DID_OUTLINE_CB 305
#define DID_SAMPLE 306
#define DID_FONTHELP_PB 307

/* The font dialog's settings and answers (WinFontDlg). */
typedef struct _FONTDLG {
  ULONG fl;                 /* FNTS_* */
  LONG lReturn;             /* out: DID_OK or DID_CANCEL */
  PFNWP pfnDlgProc;         /* null: WinDefFontDlgProc */
  PCSZ pszTitle;            /* null or empty: "Font" */
  HPS hpsPrinter;           /* 0, or a printer's PS whose fonts are listed too */
  PSZ pszFamilyname;        /* in and out: the family; a buffer of usFamilyBufLen bytes */
  USHORT usFamilyBufLen;
  USHORT usCodePage;        /* 850 */
  FIXED fxPointSize;        /* in and out, 16.16 */
  LONG clrFore;             /* the sample's colours: CLR_* indices or RGB */
  LONG clrBack;
  USHORT usWeight;          /* out: the weight class 1 to 9 */
  USHORT flStyle;           /* in and out: FATTR_SEL_ITALIC, _UNDERSCORE, _STRIKEOUT, _OUTLINE */
  FATTRS fAttrs;            /* in (its fsSelection, face when the family is empty) and out */
  ULONG ulUser;
} FONTDLG, *PFONTDLG;

HWND APIENTRY WinFontDlg(HWND hwndParent, HWND hwndOwner, PFONTDLG pfntd);
MRESULT APIENTRY WinDefFontDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/* The record a running dialog was started with (its FILEDLG or FONTDLG), or null. */
PVOID APIENTRY WinQueryStdDlgRecord(HWND hwnd);

#ifdef __cplusplus
}
#endif
