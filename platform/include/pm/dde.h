/* Dynamic data exchange: conversations between windows of this program and of other programs
 * of the same user on this machine.
 *
 * A program can be reached from its first message queue on: each listens on a Unix-domain
 * socket (mode 0600) named by its process number in $XDG_RUNTIME_DIR/pm-dde, or in
 * /tmp/pm-dde-<uid> without a private runtime folder (mode 0700); both ends check that the
 * other runs as the same user. Windows of other programs appear here as handles from
 * DDE_REMOTE_HWND_BASE on; they are valid only as DDE partners (WinDdePostMsg,
 * WinDdeRespond). Blocks handed to another program travel as bytes: the receiver gets its own
 * shared block (freed with DosFreeMem), checked to hold its item name and data inside it;
 * blocks that do not are dropped. Another program gets up to 2 seconds to answer.
 * Tests that converse between programs give their programs a folder of their own (set
 * XDG_RUNTIME_DIR before the first message queue), so that other tests running at the same
 * time never hear their initiations. */
#ifndef PM_DDE_H
#define PM_DDE_H

#include "pm/types.h"
#include "pm/win.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Messages WM_DDE_FIRST .. WM_DDE_LAST are in pm/win.h. mp1 = the partner window, mp2 =
 * PDDEINIT (initiate and its answer) or PDDESTRUCT (or 0). */

#define DDE_REMOTE_HWND_BASE 0xD0000000u

/* DDESTRUCT status bits and formats. */
#define DDE_FACK 0x0001
#define DDE_FBUSY 0x0002
#define DDE_FNODATA 0x0004
#define DDE_FACKREQ 0x0008
#define DDE_FRESPONSE 0x0010
#define DDE_NOTPROCESSED 0x0020
#define DDE_FAPPSTATUS 0xFF00
#define DDEFMT_TEXT 0x0001

/* The block of a data message: 12 bytes of header, the item name (NUL-terminated) at
 * offszItemName, the data at offabData. Little-endian, no padding. cbData: the data's size
 * (senders may count the whole block; it may not reach past it). */
#pragma pack(push, 1)
typedef struct _DDESTRUCT {
  ULONG cbData;
  USHORT fsStatus;
  USHORT usFormat;
  USHORT offszItemName;
  USHORT offabData;
} DDESTRUCT, *PDDESTRUCT;
#pragma pack(pop)

#define DDES_PSZITEMNAME(pdde) ((PSZ)(((PBYTE)(pdde)) + (pdde)->offszItemName))
#define DDES_PABDATA(pdde) ((PBYTE)(((PBYTE)(pdde)) + (pdde)->offabData))

/* The conversation context: 24 bytes. */
typedef struct _CONVCONTEXT {
  ULONG cb;                       /* sizeof(CONVCONTEXT) */
  ULONG fsContext;
  ULONG idCountry;
  ULONG usCodepage;
  ULONG usLangID;
  ULONG usSubLangID;
} CONVCONTEXT, *PCONVCONTEXT;

#define DDECTXT_CASESENSITIVE 0x0001

/* The block of WM_DDE_INITIATE and WM_DDE_INITIATEACK, shared memory holding its strings and
 * context. The receiver of WM_DDE_INITIATEACK frees it (DosFreeMem); that of WM_DDE_INITIATE
 * must not (it goes when the initiation is over). */
typedef struct _DDEINIT {
  ULONG cb;                       /* sizeof(DDEINIT) */
  PSZ pszAppName;
  PSZ pszTopic;
  ULONG offConvContext;           /* from the start of the block */
} DDEINIT, *PDDEINIT;

#define DDEI_PCONVCONTEXT(pddei) \
  ((PCONVCONTEXT)((pddei)->offConvContext ? ((PBYTE)(pddei)) + (pddei)->offConvContext : 0))

/* Sends WM_DDE_INITIATE (mp1 = hwndClient) to the client window of every top-level window of
 * this program (the top-level window itself when it has no FID_CLIENT child) and to those of the
 * other programs of this user. Servers that answer with WinDdeRespond are delivered to
 * hwndClient as WM_DDE_INITIATEACK before this returns; the receivers decide whether the
 * names match. FALSE when the arguments are unusable. */
BOOL WinDdeInitiate(HWND hwndClient, PCSZ pszAppName, PCSZ pszTopicName, PCONVCONTEXT pcctxt);
/* Answers an initiation: the window that received WM_DDE_INITIATE comes first, the initiator
 * (its mp1) second; the initiator receives WM_DDE_INITIATEACK with mp1 = hwndServer and a
 * DDEINIT that it frees. Answers the initiator's result (FALSE when it is gone). */
MRESULT WinDdeRespond(HWND hwndServer, HWND hwndClient, PCSZ pszAppName, PCSZ pszTopicName,
                      PCONVCONTEXT pcctxt);
/* Posts a DDE message with its block (or none) from hwndFrom to hwndTo. The sender gives up
 * its access to the block (the receiver frees it) unless flOptions has DDEPM_NOFREE.
 * DDEPM_RETRY retries for up to a second while the receiver's queue is full. FALSE when the
 * message could not be delivered; the sender then still owns the block. */
BOOL WinDdePostMsg(HWND hwndTo, HWND hwndFrom, ULONG wm, PDDESTRUCT pddest, ULONG flOptions);
#define DDEPM_RETRY 0x00000001
#define DDEPM_NOFREE 0x00000002

#ifdef __cplusplus
}
#endif

#endif /* PM_DDE_H */
