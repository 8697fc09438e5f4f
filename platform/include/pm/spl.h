/* The spooler: print queues, print devices, job properties and printer device contexts.
 *
 * Queues and print devices are kept in the profile (docs/printing.md): every call reads them
 * afresh, so a change of the profile is seen by the next call. Every call is thread-safe.
 *
 * Records with pointers (PRQINFO3, PRDINFO3, DEVOPENSTRUC) have pointer-sized members on this
 * host. A level-3 enumeration or query puts its records first and the strings (and driver data)
 * they point to behind them, in the same buffer. */
#ifndef PM_SPL_H
#define PM_SPL_H

#include "pm/dev.h"
#include "pm/dos.h" /* NO_ERROR and the other answers the spooler shares */
#include "pm/types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef ULONG SPLERR;

/* Spooler answers. */
#define NERR_BufTooSmall 2123L  /* the buffer is too small; *pcbNeeded says how much it needs */
#define NERR_QNotFound 2150L
#define NERR_DestNotFound 2152L
#define ERROR_MORE_DATA 234L    /* not every record fits; the ones that do are filled in */

/* A queue (level 3). */
typedef struct _PRQINFO3 {
  PSZ pszName;        /* queue name */
  USHORT uPriority;
  USHORT uStartTime;
  USHORT uUntilTime;
  USHORT fsType;
  PSZ pszSepFile;
  PSZ pszPrProc;
  PSZ pszParms;
  PSZ pszComment;     /* the queue's description: the printer name users see */
  USHORT fsStatus;
  USHORT cJobs;
  PSZ pszPrinters;    /* its print devices, "dev1,dev2" */
  PSZ pszDriverName;  /* "DRIVER.DEVICE" */
  PDRIVDATA pDriverData; /* the queue's job properties (DRIVDATA, below) */
} PRQINFO3, *PPRQINFO3;

/* A print device (level 3). */
typedef struct _PRDINFO3 {
  PSZ pszPrinterName; /* print device name */
  PSZ pszUserName;
  PSZ pszLogAddr;     /* its port: here the directory jobs are written into */
  USHORT uJobId;
  USHORT fsStatus;
  PSZ pszStatus;
  PSZ pszComment;
  PSZ pszDrivers;     /* "DRIVER.DEVICE" */
  USHORT time;
  USHORT usTimeOut;
} PRDINFO3, *PPRDINFO3;

/* Both with a null (or too small) buffer answer NERR_BufTooSmall and the size needed;
 * SplEnumQueue with 0 queues answers NO_ERROR with 0 needed. pszComputerName must be null
 * (the local spooler); only level 3 exists. */
SPLERR APIENTRY SplEnumQueue(PCSZ pszComputerName, ULONG ulLevel, PVOID pBuf, ULONG cbBuf,
                             PULONG pcReturned, PULONG pcTotal, PULONG pcbNeeded,
                             PVOID pReserved);
SPLERR APIENTRY SplQueryDevice(PCSZ pszComputerName, PCSZ pszPrintDeviceName, ULONG ulLevel,
                               PVOID pBuf, ULONG cbBuf, PULONG pcbNeeded);
SPLERR APIENTRY SplQueryQueue(PCSZ pszComputerName, PCSZ pszQueueName, ULONG ulLevel,
                              PVOID pBuf, ULONG cbBuf, PULONG pcbNeeded);

/* ---- Job properties ----
 * The driver data of our printer driver, a DRIVDATA of DRIVDATA_SIZE bytes, little-endian,
 * field by field without padding (so that two records compare byte for byte):
 *   0  u32 cb            DRIVDATA_SIZE
 *   4  u32 lVersion      DRIVDATA_VERSION
 *   8  char[32]          the device name (the DEVICE of "DRIVER.DEVICE"), zero-padded
 *   40 u32 form          index into the queue's forms
 *   44 u32 orientation   DRIVDATA_PORTRAIT or DRIVDATA_LANDSCAPE
 *   48 u32 resolution    dots per inch, one of the queue's resolutions
 *   52 u32 colour        1 colour, 0 mono (a mono queue takes only 0)
 * Driver data is checked before use: a wrong cb or version, another device's name or an index
 * out of range is refused. */
#define DRIVDATA_SIZE 56L
#define DRIVDATA_VERSION 0x00010000L
#define DRIVDATA_PORTRAIT 0L
#define DRIVDATA_LANDSCAPE 1L

/* DevPostDeviceModes options and answers. */
#define DPDM_POSTJOBPROP 0L   /* the job-properties dialog, editing the data in place */
#define DPDM_CHANGEPROP 1L
#define DPDM_QUERYJOBPROP 2L  /* null data: answers the length; else fills in the defaults */
#define DPDM_ERROR (-1L)
#define DPDM_NONE 0L          /* the dialog was cancelled: the data is unchanged */

/* pszDeviceName names the device (as in the driver data), pszName the print device whose
 * queue supplies the defaults (null: the first queue of that driver and device). */
LONG APIENTRY DevPostDeviceModes(HAB hab, PDRIVDATA pdrivDriverData, PCSZ pszDriverName,
                                 PCSZ pszDeviceName, PCSZ pszName, ULONG flOptions);

/* ---- Forms ---- */
/* A printer form: its name, size and printable area in millimetres and pels. */
typedef struct _HCINFO {
  CHAR szFormname[32];
  LONG cx;            /* form width in mm */
  LONG cy;            /* form height in mm */
  LONG xLeftClip;     /* the printable area in mm, measured from the bottom-left corner */
  LONG yBottomClip;
  LONG xRightClip;
  LONG yTopClip;
  LONG xPels;         /* the printable area in pels */
  LONG yPels;
  LONG flAttributes;  /* HCAPS_* */
} HCINFO, *PHCINFO;

#define HCAPS_CURRENT 1L
#define HCAPS_SELECTABLE 2L

/* lCount 0: answers the number of forms. Otherwise fills lCount records from form lStartForm
 * and answers how many it filled; DQHC_ERROR for a context that is no printer's. */
LONG APIENTRY DevQueryHardcopyCaps(HDC hdc, LONG lStartForm, LONG lCount, PHCINFO phcInfo);
#define DQHC_ERROR (-1L)

/* ---- Jobs ---- */
#define DEVESC_QUERYESCSUPPORT 0L
#define DEVESC_STARTDOC 8150L   /* in: the job name with its zero */
#define DEVESC_ENDDOC 8151L     /* out: the 16-bit job id */
#define DEVESC_ABORTDOC 8153L
#define DEVESC_NEWFRAME 16300L

#define DEVESC_ERROR (-1L)
#define DEVESC_NOTIMPLEMENTED 0L

/* Escapes of a printer context: DEV_OK, DEVESC_ERROR (out of order, bad arguments, a write
 * that failed) or DEVESC_NOTIMPLEMENTED. */
LONG APIENTRY DevEscape(HDC hdc, LONG lCode, LONG lInCount, PBYTE pbInData, PLONG plOutCount,
                        PBYTE pbOutData);

#ifdef __cplusplus
}
#endif

#endif /* PM_SPL_H */
