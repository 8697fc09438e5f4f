/* The profile: the user profile and the system profile, text files of "[application]" lines
 * and "key=value" lines below them (UTF-8 on disk; lines starting with ';' or '#' are
 * comments; application and key names compare without case).
 *
 * The user profile is the file PM_PROFILE names, else "pm/user.ini" in the user's
 * configuration folder ($XDG_CONFIG_HOME, else $HOME/.config). The system profile is the file
 * PM_SYSPROFILE names, else "pm-system.ini" installed beside libpm.so. Neither needs to exist;
 * a missing one reads as empty. Names are host paths in the process code page. */
#ifndef PM_PRF_H
#define PM_PRF_H

#include "pm/types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define HINI_PROFILE ((HINI)0)          /* both: the user profile first, then the system one */
#define HINI_USERPROFILE ((HINI)-1)
#define HINI_SYSTEMPROFILE ((HINI)-2)

/* The names of the user and system profile files. */
typedef struct _PRFPROFILE {
  ULONG cchUserName;              /* bytes of pszUserName, the zero included */
  PSZ pszUserName;
  ULONG cchSysName;
  PSZ pszSysName;
} PRFPROFILE, *PPRFPROFILE;

/* With zero lengths: sets both lengths (names with their zero) and answers TRUE. With buffers:
 * fills in both names; FALSE, with the lengths set to what is needed, when one does not fit. */
BOOL APIENTRY PrfQueryProfile(HAB hab, PPRFPROFILE pPrfProfile);

/* Copies the value of pszKey in application pszApp (or pszDefault when there is none) into
 * pBuffer, cut to cchBufferMax - 1 bytes and ended by a zero; answers the bytes written, the
 * zero included. A missing key with a null default answers 0 with an empty buffer. A null key lists the keys of the
 * application, a null application the applications, each name ended by a zero and the list
 * by one more. 0 for a bad profile handle or no buffer. */
ULONG APIENTRY PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault,
                                     PVOID pBuffer, ULONG cchBufferMax);

#ifdef __cplusplus
}
#endif

#endif /* PM_PRF_H */
