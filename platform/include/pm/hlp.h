/* The help manager: help instances, the help library (a help file, docs/help-files.md) they
 * read, and the help viewer window that shows its panels. Message numbers follow PM's; the
 * error codes and the instance's own layout are ours. */
#pragma once
#include "pm/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What an instance starts with. cb is sizeof (HELPINIT); every field not named here is zero.
 * ulReturnCode receives the HMERR_* code when WinCreateHelpInstance answers 0. */
typedef struct _HELPINIT {
  ULONG cb;
  ULONG ulReturnCode;
  PSZ pszHelpWindowTitle;  /* empty or null: the help file's own title */
  PSZ pszHelpLibraryName;  /* the help file */
} HELPINIT, *PHELPINIT;

/* ---- Messages to an instance; each answers 0 when done, else an HMERR_* code ---- */
#define HM_DISPLAY_HELP 0x0222          /* (panel id, HM_RESOURCEID), (name, HM_PANELNAME), */
                                        /* (0, 0): help on using help */
#define HM_SET_HELP_WINDOW_TITLE 0x0227 /* (title) */
#define HM_HELP_INDEX 0x022A            /* (0, 0) */
#define HM_SET_HELP_LIBRARY_NAME 0x022D /* (file): switches to that help library */

#define HM_RESOURCEID 0
#define HM_PANELNAME 1

/* ---- Error codes ---- */
#define HMERR_NO_MEMORY 0x00001001L      /* out of memory */
#define HMERR_PANEL_NOT_FOUND 0x00001003L /* no panel with that id or name */
#define HMERR_OPEN_LIB_FILE 0x0000100EL  /* the help file cannot be found or read */
#define HMERR_LIB_FORMAT 0x0000100FL     /* the help file has errors (pmhelp --check names them) */
#define HMERR_INVALID_INSTANCE 0x00001010L /* not a help instance */
#define HMERR_INVALID_PARAM 0x00001011L  /* a null text or an unknown kind */

/* The file is looked for as named, then in each folder of PM_HELP (separated by ':' or ';'),
 * then beside the executable. 0 when it cannot be found, read or has errors. */
HWND APIENTRY WinCreateHelpInstance(HAB hab, PHELPINIT phinitHMInitStructure);
/* Destroys the instance and its viewer. */
BOOL APIENTRY WinDestroyHelpInstance(HWND hwndHelpInstance);

/* The instance's viewer frame: 0 before the first display. */
HWND APIENTRY WinQueryHelpViewer(HWND hwndHelpInstance);

#ifdef __cplusplus
}
#endif
