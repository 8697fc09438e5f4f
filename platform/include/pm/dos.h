/* Base services: threads and semaphores, memory, country information and case mapping,
 * clock and sleep, sessions, modules and resources. */
#ifndef PM_DOS_H
#define PM_DOS_H

#include "pm/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ==== Threads, semaphores, memory, NLS, clock, sessions ==== */

/* ==== end of base section ==== */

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
#define ERROR_BAD_FORMAT 11 /* the module's resource table is damaged */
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

/* On failure the module's file name, cut to cbFailName - 1 bytes, goes to pszFailName. */
APIRET DosLoadModule(PSZ pszFailName, ULONG cbFailName, PCSZ pszModName, PHMODULE phmod);
APIRET DosFreeModule(HMODULE hmod);
/* The full path of the module's file (the executable's for 0). */
APIRET DosQueryModuleName(HMODULE hmod, ULONG cbName, PCH pch);
/* The first resource of that type and id; *ppb = 0 when there is none. */
APIRET DosGetResource(HMODULE hmod, ULONG idType, ULONG idName, PVOID* ppb);
APIRET DosFreeResource(PVOID pb);
APIRET DosQueryResourceSize(HMODULE hmod, ULONG idType, ULONG idName, PULONG pulSize);

/* Diagnostics for tests: the resources of a module got and not yet freed. */
ULONG PmQueryResourceRefs(HMODULE hmod);

/* ==== end of modules section ==== */

#ifdef __cplusplus
}
#endif

#endif /* PM_DOS_H */
