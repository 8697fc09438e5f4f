/* Direct manipulation: drag information shared between programs, string handles, the DM_*
 * conversation and the DrgDrag modal loop. Values follow PM's numbers. */
#pragma once
#include "pm/types.h"
#include "pm/dev.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef ULONG HSTR;

/* ---- Messages ---- */
#define DM_DISCARDOBJECT 0x031F   /* mp1 PDRAGINFO; DRR_* */
#define DM_PRINTOBJECT 0x0320     /* mp1 PDRAGITEM, mp2 PPRINTDEST; DRR_* */
#define DM_RENDERCOMPLETE 0x0328  /* mp1 PDRAGTRANSFER, mp2 DMFL_RENDEROK / DMFL_RENDERFAIL */
#define DM_RENDER 0x0329          /* mp1 PDRAGTRANSFER; TRUE when rendering */
#define DM_ENDCONVERSATION 0x032B /* mp1 ulItemID, mp2 DMFL_TARGETSUCCESSFUL / DMFL_TARGETFAIL */
#define DM_DRAGLEAVE 0x032D       /* mp1 PDRAGINFO */
#define DM_DRAGOVER 0x032E        /* mp1 PDRAGINFO; MRFROM2SHORT(DOR_*, DO_*) */
#define DM_DROP 0x032F            /* mp1 PDRAGINFO (posted) */

/* ---- DM_DRAGOVER answers ---- */
#define DOR_NODROP 0
#define DOR_DROP 1
#define DOR_NODROPOP 2
#define DOR_NEVERDROP 3

/* Discard and print answers. */
#define DRR_SOURCE 1
#define DRR_TARGET 2
#define DRR_ABORT 3

/* ---- Operations ---- */
#define DO_COPYABLE 0x0001
#define DO_MOVEABLE 0x0002
#define DO_LINKABLE 0x0004
#define DO_COPY 0x0010
#define DO_LINK 0x0018
#define DO_MOVE 0x0020
#define DO_DEFAULT 0xBFFE
#define DO_UNKNOWN 0xBFFF

/* ---- Conversation flags ---- */
#define DMFL_TARGETSUCCESSFUL 0x0001
#define DMFL_TARGETFAIL 0x0002
#define DMFL_NATIVERENDER 0x0004
#define DMFL_RENDERRETRY 0x0008
#define DMFL_RENDEROK 0x0010
#define DMFL_RENDERFAIL 0x0020

/* ---- Item control ---- */
#define DC_OPEN 0x0001
#define DC_REF 0x0002
#define DC_GROUP 0x0004
#define DC_CONTAINER 0x0008
#define DC_PREPARE 0x0010
#define DC_REMOVEABLEMEDIA 0x0020

/* ---- Images ---- */
#define DRG_ICON 0x00000001
#define DRG_BITMAP 0x00000002
#define DRG_POLYGON 0x00000004
#define DRG_STRETCH 0x00000008
#define DRG_TRANSPARENT 0x00000010
#define DRG_CLOSED 0x00000020

/* ---- Structures ---- */
/* 36 bytes. */
typedef struct _DRAGITEM {
  HWND hwndItem;
  ULONG ulItemID;
  HSTR hstrType;
  HSTR hstrRMF;
  HSTR hstrContainerName;
  HSTR hstrSourceName;
  HSTR hstrTargetName;
  SHORT cxOffset;
  SHORT cyOffset;
  USHORT fsControl;
  USHORT fsSupportedOps;
} DRAGITEM, *PDRAGITEM;

/* The header; cditem DRAGITEMs follow it in the same block. */
typedef struct _DRAGINFO {
  ULONG cbDraginfo;
  USHORT cbDragitem;
  USHORT usOperation;
  HWND hwndSource;
  SHORT xDrop;
  SHORT yDrop;
  USHORT cditem;
  USHORT usReserved;
} DRAGINFO, *PDRAGINFO;

/* 24 bytes. */
typedef struct _DRAGIMAGE {
  USHORT cb;
  USHORT cptl;
  LHANDLE hImage;
  SIZEL sizlStretch;
  ULONG fl;
  SHORT cxOffset;
  SHORT cyOffset;
} DRAGIMAGE, *PDRAGIMAGE;

/* One rendering of a dragged item, between source and target. */
typedef struct _DRAGTRANSFER {
  ULONG cb;
  HWND hwndClient;
  PDRAGITEM pditem;
  HSTR hstrSelectedRMF;
  HSTR hstrRenderToName;
  ULONG ulTargetInfo;
  USHORT usOperation;
  USHORT fsReply;
} DRAGTRANSFER, *PDRAGTRANSFER;

/* Where a printer object prints a dropped item: the print device and its open data. */
typedef struct _PRINTDEST {
  ULONG cb;
  LONG lType;
  PSZ pszToken;
  LONG lCount;
  PDEVOPENDATA pdopData;
  ULONG fl;
  PSZ pszPrinter;
} PRINTDEST, *PPRINTDEST;

/* ---- Drag information ---- */
/* A new DRAGINFO for cditem items, zeroed, with DO_DEFAULT and the calling program's access. */
PDRAGINFO APIENTRY DrgAllocDraginfo(ULONG cditem);
/* Gives the calling program access: FALSE for a freed DRAGINFO or a program that was never
 * offered it (the source's, and those of the windows the drag visited). Accesses count: each
 * is given back with one DrgFreeDraginfo. */
BOOL APIENTRY DrgAccessDraginfo(PDRAGINFO pdinfo);
/* The calling program's access goes; the DRAGINFO goes when no program holds it. */
BOOL APIENTRY DrgFreeDraginfo(PDRAGINFO pdinfo);
BOOL APIENTRY DrgSetDragitem(PDRAGINFO pdinfo, PDRAGITEM pditem, ULONG cbBuffer, ULONG iItem);
ULONG APIENTRY DrgQueryDragitemCount(PDRAGINFO pdinfo);
PDRAGITEM APIENTRY DrgQueryDragitemPtr(PDRAGINFO pdinfo, ULONG iItem);

/* ---- String handles (system-wide) ---- */
HSTR APIENTRY DrgAddStrHandle(PCSZ psz);
/* Copies the name (at most cbBuffer - 1 bytes and a NUL); answers the length copied. */
ULONG APIENTRY DrgQueryStrName(HSTR hstr, ULONG cbBuffer, PSZ pBuffer);
/* The length of the name, 0 for an unknown handle. */
ULONG APIENTRY DrgQueryStrNameLen(HSTR hstr);
BOOL APIENTRY DrgDeleteStrHandle(HSTR hstr);
/* Deletes the string handles of every item. */
BOOL APIENTRY DrgDeleteDraginfoStrHandles(PDRAGINFO pdinfo);

/* TRUE when the item's RMF list ("<mech,fmt>" pairs, separated by commas, blanks allowed)
 * holds the mechanism and format (a null format: any). Malformed pairs are skipped. */
BOOL APIENTRY DrgVerifyRMF(PDRAGITEM pditem, PCSZ pszMech, PCSZ pszFmt);

/* ---- Transfer ---- */
MRESULT APIENTRY DrgSendTransferMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL APIENTRY DrgPostTransferMsg(HWND hwnd, ULONG msg, PDRAGTRANSFER pdxfer, ULONG fl,
                                 ULONG ulReserved, BOOL fRetry);
PDRAGTRANSFER APIENTRY DrgAllocDragtransfer(ULONG cdxfer);
BOOL APIENTRY DrgFreeDragtransfer(PDRAGTRANSFER pdxfer);

/* ---- Drawing during a drag ---- */
/* A window PS to draw on while a drag runs (the image is an overlay: no trace remains). */
HPS APIENTRY DrgGetPS(HWND hwnd);
BOOL APIENTRY DrgReleasePS(HPS hps);

/* ---- The drag loop ---- */
/* Runs the drag with the pointer captured, on the platform's pointer and key input. Every move
 * sends DM_DRAGOVER to the window under the pointer (DM_DRAGLEAVE to the one it left); Ctrl
 * makes the operation DO_COPY, Shift DO_MOVE. vkTerminate (VK_BUTTON1, VK_BUTTON2 or
 * VK_ENDDRAG: the button that started the drag) ends it: when the last answer was DOR_DROP,
 * DM_DROP is posted to the target and the target is answered; Esc or another answer give 0. */
HWND APIENTRY DrgDrag(HWND hwndSource, PDRAGINFO pdinfo, PDRAGIMAGE pdimg, ULONG cdimg,
                      LONG vkTerminate, PVOID pRsvd);
/* TRUE while a DrgDrag loop runs on the desktop. */
BOOL APIENTRY DrgQueryDragActive(void);

/* ---- Desktop objects ---- */
/* A printer object for the print queue pszQueue: it takes items offering "DRM_PRINT" and, on
 * the drop, sends each item's window DM_PRINTOBJECT (mp1 the DRAGITEM, mp2 a PRINTDEST whose
 * pszPrinter is the queue's first print device); the shredder takes items offering
 * "DRM_DISCARD" and sends DM_DISCARDOBJECT (mp1 the DRAGINFO). Each item's window then gets
 * DM_ENDCONVERSATION, DMFL_TARGETSUCCESSFUL when it answered DRR_SOURCE. Both are drawn as a
 * raised box with their title; 0 when the window cannot be made. */
HWND APIENTRY DrgCreatePrinterObject(HWND hwndParent, PCSZ pszQueue, LONG x, LONG y, LONG cx,
                                     LONG cy);
HWND APIENTRY DrgCreateShredder(HWND hwndParent, LONG x, LONG y, LONG cx, LONG cy);

#ifdef __cplusplus
}
#endif
