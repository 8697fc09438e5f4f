/* Base services: threads and semaphores, memory, country information and case mapping,
 * clock and sleep, sessions, files, modules and resources. */
#ifndef PM_DOS_H
#define PM_DOS_H

#include "pm/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ==== Threads, semaphores, memory, NLS, clock, sessions ==== */

/* Result codes of the base services (0 = success). */
#define NO_ERROR 0
#define ERROR_INVALID_FUNCTION 1
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_TOO_MANY_OPEN_FILES 4
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_ACCESS 12
#define ERROR_INVALID_DRIVE 15
#define ERROR_CURRENT_DIRECTORY 16
#define ERROR_NOT_SAME_DEVICE 17
#define ERROR_NO_MORE_FILES 18
#define ERROR_WRITE_FAULT 29
#define ERROR_READ_FAULT 30
#define ERROR_SHARING_VIOLATION 32
#define ERROR_INVALID_LEVEL 124
#define ERROR_DIRECTORY 267
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INTERRUPT 95
#define ERROR_TOO_MANY_SEMAPHORES 100
#define ERROR_OPEN_FAILED 110
#define ERROR_BUFFER_OVERFLOW 111
#define ERROR_DISK_FULL 112
#define ERROR_FILENAME_EXCED_RANGE 206
#define ERROR_ALREADY_EXISTS 183
#define ERROR_INVALID_NAME 123
#define ERROR_NOT_OWNER 288
#define ERROR_TOO_MANY_SEM_REQUESTS 291
#define ERROR_THREAD_NOT_TERMINATED 294
#define ERROR_DUPLICATE_NAME 285
#define ERROR_TOO_MANY_POSTS 298
#define ERROR_ALREADY_POSTED 299
#define ERROR_ALREADY_RESET 300
#define ERROR_SEM_BUSY 301
#define ERROR_INVALID_PROCID 303
#define ERROR_INVALID_THREADID 309
#define ERROR_WAIT_NO_CHILDREN 128
#define ERROR_CHILD_NOT_COMPLETE 129
#define ERROR_CRITSEC_UNDERFLOW 310 /* DosExitCritSec without DosEnterCritSec (ours) */
#define ERROR_INVALID_ADDRESS 487
#define ERROR_TIMEOUT 640
#define ERROR_SMG_START_FAILED 460 /* the program could not be started (ours) */

/* ---- Country information and case mapping ----
 * The country comes from PM_COUNTRY (a number) when set, else from the territory of the host
 * locale (LC_ALL, LC_MESSAGES, LANG: de_DE -> 49, de_CH -> 41, en_US -> 1 ...), else 1.
 * The process code page is 850. Country 0 and code page 0 in a COUNTRYCODE mean "current". */
typedef struct _COUNTRYCODE {
  ULONG country;
  ULONG codepage;
} COUNTRYCODE, *PCOUNTRYCODE;

/* A country's formats (DosQueryCtryInfo): date and time, separators, currency. */
typedef struct _COUNTRYINFO {
  ULONG country;
  ULONG codepage;
  ULONG fsDateFmt;                /* DATEFMT_* */
  CHAR szCurrency[5];             /* in the code page, NUL-terminated */
  CHAR szThousandsSeparator[2];
  CHAR szDecimal[2];
  CHAR szDateSeparator[2];
  CHAR szTimeSeparator[2];
  UCHAR fsCurrencyFmt;            /* CURRENCY_* bits */
  UCHAR cDecimalPlace;            /* digits after the decimal separator in amounts */
  UCHAR fsTimeFmt;                /* 0 = 12-hour clock, 1 = 24-hour clock */
  USHORT abReserved1[2];
  CHAR szDataSeparator[2];        /* list separator */
  USHORT abReserved2[5];
} COUNTRYINFO, *PCOUNTRYINFO;

#define DATEFMT_MM_DD_YY 0
#define DATEFMT_DD_MM_YY 1
#define DATEFMT_YY_MM_DD 2
#define CURRENCY_FOLLOW 0x01      /* symbol after the amount */
#define CURRENCY_SPACE 0x02       /* a space between symbol and amount */
#define CURRENCY_DECIMAL 0x04     /* symbol replaces the decimal separator */

/* Fills at most cb bytes of *pci for the country and code page of *pcc; *pcbActual = bytes
 * written. ERROR_INVALID_PARAMETER for an unknown code page (only 850 is known);
 * an unknown country answers the information of country 1 with the asked number. */
APIRET DosQueryCtryInfo(ULONG cb, PCOUNTRYCODE pcc, PCOUNTRYINFO pci, PULONG pcbActual);
/* Upper-cases cb bytes of pch in place, in the code page of *pcc (accented letters too). */
APIRET DosMapCase(ULONG cb, PCOUNTRYCODE pcc, PCH pch);
/* The process code page first, then the other prepared ones: here {850}; *pcCP = bytes
 * written. ERROR_BUFFER_OVERFLOW when cb holds not even one. */
APIRET DosQueryCp(ULONG cb, PULONG arCP, PULONG pcCP);

/* ---- Clock and date ---- */
/* Waits msec milliseconds; on the virtual clock (test mode) it advances the clock instead.
 * 0 gives up the rest of the time slice. */
APIRET DosSleep(ULONG msec);

/* The date and time of day. */
typedef struct _DATETIME {
  UCHAR hours;
  UCHAR minutes;
  UCHAR seconds;
  UCHAR hundredths;
  UCHAR day;
  UCHAR month;
  USHORT year;
  SHORT timezone;                 /* minutes west of UTC */
  UCHAR weekday;                  /* 0 = Sunday */
} DATETIME, *PDATETIME;

/* Local date and time of the host (the wall clock, also in test mode). */
APIRET DosGetDateTime(PDATETIME pdt);

/* ---- Threads and critical sections ----
 * Host adaptation: a thread's argument is pointer-sized. Thread 1 is the thread that first
 * used the base services (normally the main thread); others are numbered from 2. */
typedef uintptr_t ULONGPTR;
typedef TID* PTID;
typedef VOID(APIENTRY* PFNTHREAD)(ULONGPTR param);

#define EXIT_THREAD 0
#define EXIT_PROCESS 1
#define CREATE_READY 0
#define CREATE_SUSPENDED 1        /* not offered: answers ERROR_INVALID_PARAMETER */
#define STACK_SPARSE 0
#define STACK_COMMITTED 2
#define DCWW_WAIT 0
#define DCWW_NOWAIT 1

/* EXIT_PROCESS ends the process at once with the result as exit status (the host keeps its low
 * byte); C streams are flushed, other threads and exit handlers do not run on.
 * EXIT_THREAD ends the calling thread started by DosCreateThread, on thread 1 the process. */
VOID DosExit(ULONG action, ULONG result);
/* Starts pfn(param) on a new thread with at least cbStack bytes of stack (0 = default), and
 * never less than DOS_MIN_THREAD_STACK: a print thread that renders text through the font
 * engine needs more than the 16000 bytes such callers ask for. */
#define DOS_MIN_THREAD_STACK (512UL * 1024UL)
APIRET DosCreateThread(PTID ptid, PFNTHREAD pfn, ULONGPTR param, ULONG flag, ULONG cbStack);
/* Waits for thread *ptid to end (0 = any thread of DosCreateThread; *ptid receives which).
 * DCWW_NOWAIT answers ERROR_THREAD_NOT_TERMINATED while it runs. A thread is waited for once. */
APIRET DosWaitThread(PTID ptid, ULONG option);
/* The number of the calling thread (as DosCreateThread gave it; new for other host threads). */
TID DosQueryCurrentThread(VOID);
/* One process-wide recursive lock. Exiting more often than entering answers
 * ERROR_CRITSEC_UNDERFLOW. Unlike a real critical section, other threads keep running; they
 * only wait when they enter too. */
APIRET DosEnterCritSec(VOID);
APIRET DosExitCritSec(VOID);

/* ---- Event and mutex semaphores ----
 * Names ("\SEM32\..." ) make a semaphore openable by name within the process. Timeouts are in
 * milliseconds on the platform clock (virtual in test mode: they expire when it is advanced). */
typedef HEV* PHEV;
typedef HMTX* PHMTX;

#define DC_SEM_SHARED 0x01
#define SEM_INDEFINITE_WAIT ((ULONG)-1)
#define SEM_IMMEDIATE_RETURN 0

APIRET DosCreateEventSem(PCSZ pszName, PHEV phev, ULONG flAttr, BOOL fState);
APIRET DosOpenEventSem(PCSZ pszName, PHEV phev);
APIRET DosCloseEventSem(HEV hev);
/* ERROR_ALREADY_POSTED when it was posted already (the post count still grows). */
APIRET DosPostEventSem(HEV hev);
/* ERROR_ALREADY_RESET when it was not posted; *pulPostCt = posts since the last reset. */
APIRET DosResetEventSem(HEV hev, PULONG pulPostCt);
APIRET DosWaitEventSem(HEV hev, ULONG ulTimeout);
APIRET DosQueryEventSem(HEV hev, PULONG pulPostCt);

/* Mutex semaphores are recursive for their owner; closing one that is owned or waited for
 * answers ERROR_SEM_BUSY. */
APIRET DosCreateMutexSem(PCSZ pszName, PHMTX phmtx, ULONG flAttr, BOOL fState);
APIRET DosOpenMutexSem(PCSZ pszName, PHMTX phmtx);
APIRET DosCloseMutexSem(HMTX hmtx);
APIRET DosRequestMutexSem(HMTX hmtx, ULONG ulTimeout);
APIRET DosReleaseMutexSem(HMTX hmtx);

/* ---- Memory ----
 * Sizes are rounded up to whole host pages (4096 bytes on x86-64), as DosQueryMem reports them
 * for private memory; a shared block reports the exact size asked for.
 * Shared memory is shared by the programs of this process (program 1 and the simulated ones of
 * the test API), each with its own accesses: the allocator has one, DosGetSharedMem and
 * DosGiveSharedMem add one that DosFreeMem takes away again; a program without access is
 * refused (ERROR_ACCESS_DENIED), a program that ends gives up its accesses, and the block goes
 * when the last access is freed. Other OS processes receive copies of the bytes through the
 * transports that carry them (DDE). */
typedef PVOID* PPVOID;

#define PAG_READ 0x0001
#define PAG_WRITE 0x0002
#define PAG_EXECUTE 0x0004
#define PAG_GUARD 0x0008
#define PAG_COMMIT 0x0010
#define PAG_DECOMMIT 0x0020
#define OBJ_TILE 0x0040
#define OBJ_GETTABLE 0x0100
#define OBJ_GIVEABLE 0x0200
#define PAG_SHARED 0x2000         /* DosQueryMem: a shared block */
#define PAG_FREE 0x4000           /* DosQueryMem: not allocated */
#define PAG_BASE 0x10000          /* DosQueryMem: the address is the block's start */

/* Without PAG_COMMIT the pages are only reserved until DosSetMem commits them. */
APIRET DosAllocMem(PPVOID ppb, ULONG cb, ULONG flag);
/* pszName null or "\SHAREMEM\...". */
APIRET DosAllocSharedMem(PPVOID ppb, PCSZ pszName, ULONG cb, ULONG flag);
APIRET DosGetNamedSharedMem(PPVOID ppb, PCSZ pszName, ULONG flag);
/* pb: start of a gettable shared block. */
APIRET DosGetSharedMem(PVOID pb, ULONG flag);
/* pb: start of a giveable shared block the caller has access to; pid: a live program of this
 * process (others: ERROR_INVALID_PROCID). */
APIRET DosGiveSharedMem(PVOID pb, PID pid, ULONG flag);
/* pb: the start of a block. */
APIRET DosFreeMem(PVOID pb);
/* Commits (PAG_COMMIT | access), changes access, or decommits (PAG_DECOMMIT) the pages of
 * [pb, pb + cb) inside one block. */
APIRET DosSetMem(PVOID pb, ULONG cb, ULONG flag);
/* *pcb in: bytes to look at; out: bytes from pb (rounded down to its page) to the end of the
 * run of pages with the same attributes, within *pcb. *pFlag: PAG_* of that run. */
APIRET DosQueryMem(PVOID pb, PULONG pcb, PULONG pFlag);

/* ---- Sessions ----
 * DosStartSession starts PgmName with the arguments of PgmInputs (split at blanks; double
 * quotes group; no shell is involved, so arguments never change what runs). A name without
 * '/' is looked for next to the executable, then on PATH; a missing ".EXE"/".exe" ending is
 * tolerated. Environment, when given, is a list of NUL-terminated "NAME=value" strings ended
 * by an empty one. The layout below is the host's; Length counts as on a 32-bit system
 * (60 = the whole record) and must be at least 24 (up to PgmInputs). */
typedef struct _STARTDATA {
  USHORT Length;
  USHORT Related;                 /* SSF_RELATED_* */
  USHORT FgBg;                    /* SSF_FGBG_* */
  USHORT TraceOpt;
  PSZ PgmTitle;
  PSZ PgmName;
  PBYTE PgmInputs;
  PBYTE TermQ;
  PBYTE Environment;
  USHORT InheritOpt;
  USHORT SessionType;
  PSZ IconFile;
  ULONG PgmHandle;
  USHORT PgmControl;
  USHORT InitXPos;
  USHORT InitYPos;
  USHORT InitXSize;
  USHORT InitYSize;
  USHORT Reserved;
  PSZ ObjectBuffer;
  ULONG ObjectBuffLen;
} STARTDATA, *PSTARTDATA;

#define SSF_RELATED_INDEPENDENT 0
#define SSF_RELATED_CHILD 1
#define SSF_FGBG_FORE 0
#define SSF_FGBG_BACK 1

/* *pidSession: a session number; *ppid: the process started. ERROR_FILE_NOT_FOUND when the
 * program is not found or not executable, ERROR_SMG_START_FAILED when it cannot start. */
APIRET DosStartSession(PSTARTDATA psd, PULONG pidSession, PID* ppid);
/* Waits for a program started as a related child session to end (pid 0 = any of them);
 * DCWW_NOWAIT answers ERROR_CHILD_NOT_COMPLETE while it runs, ERROR_WAIT_NO_CHILDREN when
 * there is none. Programs of independent sessions are not waited for. */
typedef struct _RESULTCODES {
  ULONG codeTerminate;            /* TC_EXIT or TC_KILLPROCESS (ended by a signal) */
  ULONG codeResult;               /* exit status, or the signal number */
} RESULTCODES, *PRESULTCODES;
#define DCWA_PROCESS 0
#define TC_EXIT 0
#define TC_KILLPROCESS 2
APIRET DosWaitChild(ULONG action, ULONG option, PRESULTCODES pres, PID* ppid, PID pid);
/* The number of this process. */
PID DosQueryCurrentProcess(VOID);


/* ==== end of base section ==== */

/* ==== Files ====
 *
 * Paths: host paths written in the process code page and turned into UTF-8 where they meet
 * the disk. '\\' and '/' are both separators; a '\\' is read as '/', so a host name holding a
 * backslash cannot be reached through these calls. There are no drives: "C:\\x" is the
 * relative path "C:/x". A host name that the code page cannot write is not listed by
 * DosFindFirst (nor is one holding a backslash). A name component longer than 255 bytes
 * on disk, or a path longer than 4095, answers ERROR_FILENAME_EXCED_RANGE.
 *
 * Only regular files open: a directory, FIFO, socket or device answers ERROR_ACCESS_DENIED,
 * and DosOpen never waits for one. Share modes are enforced between the opens of this
 * process and are advisory locks (flock) between processes. */
typedef HFILE* PHFILE;
typedef HDIR* PHDIR;
typedef PVOID PEAOP2;             /* extended attributes: not offered, pass null */

/* fsOpenFlags: what happens when the file exists (low nibble) and when it does not (high). */
#define OPEN_ACTION_FAIL_IF_EXISTS 0x0000
#define OPEN_ACTION_OPEN_IF_EXISTS 0x0001
#define OPEN_ACTION_REPLACE_IF_EXISTS 0x0002
#define OPEN_ACTION_FAIL_IF_NEW 0x0000
#define OPEN_ACTION_CREATE_IF_NEW 0x0010

/* fsOpenMode: access, sharing and flags. */
#define OPEN_ACCESS_READONLY 0x0000
#define OPEN_ACCESS_WRITEONLY 0x0001
#define OPEN_ACCESS_READWRITE 0x0002
#define OPEN_SHARE_DENYREADWRITE 0x0010
#define OPEN_SHARE_DENYWRITE 0x0020
#define OPEN_SHARE_DENYREAD 0x0030
#define OPEN_SHARE_DENYNONE 0x0040
#define OPEN_FLAGS_NOINHERIT 0x0080
#define OPEN_FLAGS_FAIL_ON_ERROR 0x2000
#define OPEN_FLAGS_WRITE_THROUGH 0x4000

/* *pulAction of DosOpen. */
#define FILE_EXISTED 1
#define FILE_CREATED 2
#define FILE_TRUNCATED 3

/* File attributes. A file is read-only when its owner may not write it, hidden when its name
 * begins with '.'; archived and system are never set. */
#define FILE_NORMAL 0x0000
#define FILE_READONLY 0x0001
#define FILE_HIDDEN 0x0002
#define FILE_SYSTEM 0x0004
#define FILE_DIRECTORY 0x0010
#define FILE_ARCHIVED 0x0020
/* DosFindFirst: entries with these attributes must have them (MUST_HAVE_x = x << 8). */
#define MUST_HAVE_READONLY 0x0100
#define MUST_HAVE_HIDDEN 0x0200
#define MUST_HAVE_SYSTEM 0x0400
#define MUST_HAVE_DIRECTORY 0x1000
#define MUST_HAVE_ARCHIVED 0x2000

/* Information levels. FIL_HOSTMODE (ours) is one ULONG of host permission bits (0644 ...). */
#define FIL_STANDARD 1
#define FIL_QUERYFULLNAME 5
#define FIL_HOSTMODE 0x100

/* Dates and times in local time; twosecs counts seconds / 2, year counts from 1980. */
typedef struct _FDATE {
  USHORT day : 5;
  USHORT month : 4;
  USHORT year : 7;
} FDATE, *PFDATE;
/* The time of a file: hours, minutes and two-second steps. */
typedef struct _FTIME {
  USHORT twosecs : 5;
  USHORT minutes : 6;
  USHORT hours : 5;
} FTIME, *PFTIME;

/* The host keeps no creation date: it is the date of the last change of the file's status. A
 * size beyond 32 bits reads as 0xFFFFFFFF. */
typedef struct _FILESTATUS3 {
  FDATE fdateCreation;
  FTIME ftimeCreation;
  FDATE fdateLastAccess;
  FTIME ftimeLastAccess;
  FDATE fdateLastWrite;
  FTIME ftimeLastWrite;
  ULONG cbFile;
  ULONG cbFileAlloc;
  ULONG attrFile;
} FILESTATUS3, *PFILESTATUS3;

#define CCHMAXPATH 260
#define CCHMAXPATHCOMP 256

/* One file found by DosFindFirst and DosFindNext: dates, sizes, attributes and name. */
typedef struct _FILEFINDBUF3 {
  ULONG oNextEntryOffset;         /* bytes to the next entry, 0 in the last */
  FDATE fdateCreation;
  FTIME ftimeCreation;
  FDATE fdateLastAccess;
  FTIME ftimeLastAccess;
  FDATE fdateLastWrite;
  FTIME ftimeLastWrite;
  ULONG cbFile;
  ULONG cbFileAlloc;
  ULONG attrFile;
  UCHAR cchName;
  CHAR achName[CCHMAXPATHCOMP];   /* in the code page, NUL-terminated */
} FILEFINDBUF3, *PFILEFINDBUF3;

#define HDIR_SYSTEM 1
#define HDIR_CREATE ((HDIR)-1)

#define DCPY_EXISTING 0x0001      /* DosCopy replaces an existing target */
#define DCPY_APPEND 0x0002        /* DosCopy appends to an existing target */

/* Opens or creates a regular file; cbFile and ulAttribute apply to a new file (FILE_READONLY
 * makes it read-only for everyone). ERROR_OPEN_FAILED when the file exists and must not,
 * ERROR_FILE_NOT_FOUND when it does not and must, ERROR_SHARING_VIOLATION when an open of this
 * process (or a lock of another) refuses the access or the share mode. */
APIRET DosOpen(PCSZ pszFileName, PHFILE phf, PULONG pulAction, ULONG cbFile, ULONG ulAttribute,
               ULONG fsOpenFlags, ULONG fsOpenMode, PEAOP2 peaop2);
/* ERROR_ACCESS_DENIED when the handle was not opened for it. A write that does not fit on
 * the disk writes what fits and answers ERROR_DISK_FULL. */
APIRET DosRead(HFILE hf, PVOID pBuffer, ULONG cbRead, PULONG pcbActual);
APIRET DosWrite(HFILE hf, const void* pBuffer, ULONG cbWrite, PULONG pcbActual);
APIRET DosClose(HFILE hf);
/* Writes the file's data to the disk; (HFILE)-1: every file open in the process. */
APIRET DosResetBuffer(HFILE hf);
/* FIL_STANDARD (FILESTATUS3) or FIL_HOSTMODE. */
APIRET DosQueryFileInfo(HFILE hf, ULONG ulInfoLevel, PVOID pInfo, ULONG cbInfoBuf);
/* FIL_HOSTMODE: sets the file's permission bits (the low 12). */
APIRET DosSetFileInfo(HFILE hf, ULONG ulInfoLevel, PVOID pInfo, ULONG cbInfoBuf);
/* FIL_STANDARD, FIL_HOSTMODE, or FIL_QUERYFULLNAME (the absolute path, '/' separated). */
APIRET DosQueryPathInfo(PCSZ pszPathName, ULONG ulInfoLevel, PVOID pInfo, ULONG cbInfoBuf);

/* Lists the entries of one directory matching the last component of pszFileSpec: '*' any run
 * of characters, '?' one character, letters compared without case; a pattern ending in ".*"
 * also matches names without a dot ("*.*" matches all). Hidden, system and directory entries
 * are listed when flAttribute holds their bit; MUST_HAVE_* bits require one. Entries come in
 * the byte order of their names, as many as *pcFileNames asks and pfindbuf holds (each one
 * FILEFINDBUF3 up to its name's zero, rounded up to 4 bytes); *pcFileNames receives how many.
 * *phdir: HDIR_CREATE makes a new search handle, HDIR_SYSTEM uses the one of the process.
 * ERROR_NO_MORE_FILES when nothing (more) matches, ERROR_BUFFER_OVERFLOW when not even one
 * entry fits. */
APIRET DosFindFirst(PCSZ pszFileSpec, PHDIR phdir, ULONG flAttribute, PVOID pfindbuf,
                    ULONG cbBuf, PULONG pcFileNames, ULONG ulInfoLevel);
APIRET DosFindNext(HDIR hDir, PVOID pfindbuf, ULONG cbfindbuf, PULONG pcFilenames);
APIRET DosFindClose(HDIR hDir);

/* Copies a regular file; an existing target answers ERROR_ACCESS_DENIED unless DCPY_EXISTING
 * (replace) or DCPY_APPEND is given. */
APIRET DosCopy(PCSZ pszOld, PCSZ pszNew, ULONG ulOptions);
/* Deletes a file; ERROR_ACCESS_DENIED for a directory, ERROR_SHARING_VIOLATION while the
 * process has it open. */
APIRET DosDelete(PCSZ pszFile);
/* Renames a file or directory. Our choice: an existing target file is replaced, atomically
 * (the host's rename); ERROR_NOT_SAME_DEVICE across file systems. */
APIRET DosMove(PCSZ pszOld, PCSZ pszNew);
/* ERROR_ACCESS_DENIED when it exists. */
APIRET DosCreateDir(PCSZ pszDirName, PEAOP2 peaop2);
/* The current directory as an absolute path ("/home/..."); disk 0 only (ERROR_INVALID_DRIVE).
 * *pcbBuf in: the buffer's size; on ERROR_BUFFER_OVERFLOW it receives the size needed. */
APIRET DosQueryCurrentDir(ULONG ulDriveNumber, PBYTE pBuf, PULONG pcbBuf);
APIRET DosSetCurrentDir(PCSZ pszDir);

/* ==== end of files section ==== */

/* ==== Modules and resources ==== */

/* A module is the shared object lib<name>.so (name in lower case) found next to the
 * executable, in a folder of PM_LIBPATH (separated by ':'), or on the loader's own path; a
 * name with a '/' or '\\' is a path and is taken as it stands, a bare name with a '.' is a
 * file name. Module handle 0 is the executable itself.
 *
 * A module's resources are one read-only table that the resource compiler generates and the
 * object exports under the symbol PM_RESOURCE_TABLE_SYMBOL (docs/resources.md gives its
 * layout). DosGetResource answers a resource's bytes exactly as compiled; they stay valid
 * until DosFreeResource, which is called once for each successful DosGetResource. */
#ifndef NO_ERROR
#define NO_ERROR 0
#endif
#ifndef ERROR_INVALID_HANDLE
#define ERROR_INVALID_HANDLE 6
#endif
#ifndef ERROR_BAD_FORMAT
#define ERROR_BAD_FORMAT 11 /* the module's file or its resource table is damaged */
#endif
#ifndef ERROR_BAD_LENGTH
#define ERROR_BAD_LENGTH 24 /* the buffer is too small */
#endif
#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87
#endif
#ifndef ERROR_MOD_NOT_FOUND
#define ERROR_MOD_NOT_FOUND 126
#endif
#ifndef ERROR_INVALID_ADDRESS
#define ERROR_INVALID_ADDRESS 487
#endif
#ifndef ERROR_RESOURCE_NOT_FOUND
#define ERROR_RESOURCE_NOT_FOUND 1814 /* no resource of that type and id (ours) */
#endif

/* The symbol under which a module exports its resource table. */
#define PM_RESOURCE_TABLE_SYMBOL "PmModuleResources"

/* Resource types of the platform's own image formats (docs/resources.md). */
#define RT_POINTER 1 /* icons and pointers: AND/XOR mask and colour image */
#define RT_BITMAP 2  /* bitmaps: BITMAPINFOHEADER2-style header, colour table, bits */

/* On failure the module's file name, cut to cbFailName - 1 bytes, goes to pszFailName.
 * A file found on the search that is no shared object of this host, or whose program headers
 * or loadable segments reach past its end (a truncated copy), answers ERROR_BAD_FORMAT before
 * the system loader maps it. */
APIRET DosLoadModule(PSZ pszFailName, ULONG cbFailName, PCSZ pszModName, PHMODULE phmod);
APIRET DosFreeModule(HMODULE hmod);
/* The full path of the module's file (the executable's for 0). */
APIRET DosQueryModuleName(HMODULE hmod, ULONG cbName, PCH pch);
/* The first resource of that type and id; *ppb = 0 when there is none. */
APIRET DosGetResource(HMODULE hmod, ULONG idType, ULONG idName, PVOID* ppb);
APIRET DosFreeResource(PVOID pb);
APIRET DosQueryResourceSize(HMODULE hmod, ULONG idType, ULONG idName, PULONG pulSize);

/* For tests and tools: a resource table in memory that DosLoadModule finds under the name
 * (compared without case) before it searches for files. The table must stay valid while the
 * module is loaded; a null table removes the name. */
APIRET PmRegisterModule(PCSZ pszName, const void* pTable, ULONG cbTable);
/* Diagnostics for tests: the resources of a module got and not yet freed. */
ULONG PmQueryResourceRefs(HMODULE hmod);

/* ==== end of modules section ==== */

#ifdef __cplusplus
}
#endif

#endif /* PM_DOS_H */
