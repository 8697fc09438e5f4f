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

/* ==== end of modules section ==== */

#ifdef __cplusplus
}
#endif

#endif /* PM_DOS_H */
