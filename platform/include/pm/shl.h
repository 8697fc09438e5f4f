/* The switch list: one entry per program window that the user can switch to. Entries belong
 * to this process's desktop; the platform makes one for a frame created with FCF_TASKLIST. */
#ifndef PM_SHL_H
#define PM_SHL_H

#include "pm/types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef LHANDLE HPROGRAM;

#define MAXNAMEL 60               /* characters of a switch entry title */

#define SWL_INVISIBLE 0x01        /* uchVisibility */
#define SWL_GRAYED 0x02
#define SWL_VISIBLE 0x04
#define SWL_NOTJUMPABLE 0x01      /* fbJump */
#define SWL_JUMPABLE 0x02

/* The data of a switch list entry: the program's window, icon, process and title. */
typedef struct _SWCNTRL {
  HWND hwnd;                      /* the program's main window */
  HWND hwndIcon;
  HPROGRAM hprog;
  PID idProcess;                  /* 0 on adding: this process */
  ULONG idSession;
  ULONG uchVisibility;            /* SWL_VISIBLE ... */
  ULONG fbJump;                   /* SWL_JUMPABLE ... */
  CHAR szSwtitle[MAXNAMEL + 4];   /* title: at most MAXNAMEL characters are kept */
  ULONG bProgType;
} SWCNTRL, *PSWCNTRL;

/* One switch list entry: its handle and data. */
typedef struct _SWENTRY {
  HSWITCH hswitch;
  SWCNTRL swctl;
} SWENTRY, *PSWENTRY;

/* The switch list: a count and its entries. */
typedef struct _SWBLOCK {
  ULONG cswentry;
  SWENTRY aswentry[1];
} SWBLOCK, *PSWBLOCK;

/* Adds an entry; answers its handle, 0 on failure (null record). */
HSWITCH WinAddSwitchEntry(PSWCNTRL pswctl);
/* 0 on success, non-zero for an unknown handle. */
ULONG WinRemoveSwitchEntry(HSWITCH hsw);
/* The entry of window hwnd; hwnd 0: the first entry of process pid (0 = this process). */
HSWITCH WinQuerySwitchHandle(HWND hwnd, PID pid);
/* Copies the entry into *pswctl; 0 on success, non-zero for an unknown handle. */
ULONG WinQuerySwitchEntry(HSWITCH hsw, PSWCNTRL pswctl);
/* Replaces the entry with *pswctl (title cut to MAXNAMEL); 0 on success. */
ULONG WinChangeSwitchEntry(HSWITCH hsw, PSWCNTRL pswctl);
/* The number of entries; with a block of cbBuf bytes, fills as many entries as fit in order of
 * adding. */
ULONG WinQuerySwitchList(HAB hab, PSWBLOCK pswblk, ULONG cbBuf);

#ifdef __cplusplus
}
#endif

#endif /* PM_SHL_H */
