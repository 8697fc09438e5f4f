/* Basic types of the PM-compatible platform: integers, handles, message parameters and the
 * geometry records shared by every part of the API.
 *
 * Host adaptations: handles are 32-bit numbers looked up in tables, never addresses;
 * MPARAM and MRESULT are pointer-sized so that a message can carry an address.
 * BOOL is an unsigned byte (0 or 1), the same type the tools library uses. */
#ifndef PM_TYPES_H
#define PM_TYPES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define EXPENTRY
#define APIENTRY

typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef unsigned char BYTE;
typedef void VOID;
typedef LONG FIXED; /* 16.16 fixed point */
typedef ULONG APIRET;
typedef ULONG ERRORID;
typedef LONG* PLONG;
typedef ULONG* PULONG;
typedef USHORT* PUSHORT;
typedef SHORT* PSHORT;
typedef BYTE* PBYTE;
typedef void* PVOID;
typedef char* PSZ;
typedef const char* PCSZ;
typedef char* PCH;

#ifndef QX_BOOL_DEFINED
#define QX_BOOL_DEFINED
typedef unsigned char BOOL;
#endif
typedef BOOL* PBOOL;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define MAKEFIXED(intpart, fractpart) ((FIXED)(((LONG)(intpart) << 16) + (USHORT)(fractpart)))
#define FIXEDINT(fx) ((SHORT)((fx) >> 16))
#define FIXEDFRAC(fx) ((USHORT)((fx) & 0xFFFF))

/* Handles: 32-bit, 0 = none. */
typedef ULONG LHANDLE;
typedef LHANDLE HAB;
typedef LHANDLE HMQ;
typedef LHANDLE HWND;
typedef LHANDLE HPS;
typedef LHANDLE HDC;
typedef LHANDLE HRGN;
typedef LHANDLE HBITMAP;
typedef LHANDLE HPOINTER;
typedef LHANDLE HMF;
typedef LHANDLE HPAL;
typedef LHANDLE HMODULE;
typedef LHANDLE HACCEL;
typedef LHANDLE HATOMTBL;
typedef LHANDLE HSWITCH;
typedef LHANDLE HAPP;
typedef LHANDLE HENUM;
typedef LHANDLE HSTR;
typedef LHANDLE HINI;
typedef LHANDLE HEV;
typedef LHANDLE HMTX;
typedef LHANDLE HSPL;
typedef LHANDLE HFILE;
typedef LHANDLE HDIR;
typedef LHANDLE HLIB;
typedef ULONG ATOM;
typedef ULONG TID;
typedef ULONG PID;
typedef HWND* PHWND;
typedef HMODULE* PHMODULE;

/* Message parameters and results: pointer-sized. */
typedef void* MPARAM;
typedef void* MRESULT;
typedef MPARAM* PMPARAM;

#define MPVOID ((MPARAM)0)
#define MPFROMP(p) ((MPARAM)(void*)(p))
#define MPFROMHWND(h) ((MPARAM)(uintptr_t)(ULONG)(h))
#define MPFROMCHAR(c) ((MPARAM)(uintptr_t)(USHORT)(c))
#define MPFROMSHORT(s) ((MPARAM)(uintptr_t)(USHORT)(s))
#define MPFROM2SHORT(s1, s2) ((MPARAM)(uintptr_t)(((ULONG)(USHORT)(s1)) | ((ULONG)(USHORT)(s2) << 16)))
#define MPFROMSH2CH(s, c1, c2) MPFROM2SHORT(s, ((USHORT)(UCHAR)(c1)) | ((USHORT)(UCHAR)(c2) << 8))
#define MPFROMLONG(l) ((MPARAM)(uintptr_t)(ULONG)(l))

#define PVOIDFROMMP(mp) ((void*)(mp))
#define HWNDFROMMP(mp) ((HWND)(ULONG)(uintptr_t)(mp))
#define CHAR1FROMMP(mp) ((UCHAR)((uintptr_t)(mp)))
#define CHAR2FROMMP(mp) ((UCHAR)((uintptr_t)(mp) >> 8))
#define CHAR3FROMMP(mp) ((UCHAR)((uintptr_t)(mp) >> 16))
#define CHAR4FROMMP(mp) ((UCHAR)((uintptr_t)(mp) >> 24))
#define SHORT1FROMMP(mp) ((USHORT)(uintptr_t)(mp))
#define SHORT2FROMMP(mp) ((USHORT)((ULONG)(uintptr_t)(mp) >> 16))
#define LONGFROMMP(mp) ((ULONG)(uintptr_t)(mp))

#define MRFROMP(p) ((MRESULT)(void*)(p))
#define MRFROMSHORT(s) ((MRESULT)(uintptr_t)(USHORT)(s))
#define MRFROM2SHORT(s1, s2) ((MRESULT)(uintptr_t)(((ULONG)(USHORT)(s1)) | ((ULONG)(USHORT)(s2) << 16)))
#define MRFROMLONG(l) ((MRESULT)(uintptr_t)(ULONG)(l))
#define PVOIDFROMMR(mr) ((void*)(mr))
#define SHORT1FROMMR(mr) ((USHORT)(uintptr_t)(mr))
#define SHORT2FROMMR(mr) ((USHORT)((ULONG)(uintptr_t)(mr) >> 16))
#define LONGFROMMR(mr) ((ULONG)(uintptr_t)(mr))

#define MAKELONG(l, h) ((LONG)(((USHORT)(l)) | ((ULONG)((USHORT)(h))) << 16))
#define MAKEULONG(l, h) ((ULONG)(((USHORT)(l)) | ((ULONG)((USHORT)(h))) << 16))
#define MAKESHORT(l, h) ((SHORT)(((UCHAR)(l)) | ((USHORT)((UCHAR)(h))) << 8))
#define LOUCHAR(w) ((UCHAR)(w))
#define HIUCHAR(w) ((UCHAR)((USHORT)(w) >> 8))
#define LOUSHORT(l) ((USHORT)(ULONG)(l))
#define HIUSHORT(l) ((USHORT)((ULONG)(l) >> 16))

/* The window procedure. */
typedef MRESULT(EXPENTRY* PFNWP)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/* Geometry, in pels, origin bottom-left, y up. A RECTL includes its left column and bottom
 * row and excludes its right column and top row. */
typedef struct _POINTL {
  LONG x;
  LONG y;
} POINTL, *PPOINTL;

/* A point of 16-bit coordinates. */
typedef struct _POINTS {
  SHORT x;
  SHORT y;
} POINTS, *PPOINTS;

/* A rectangle: left, bottom, right and top. */
typedef struct _RECTL {
  LONG xLeft;
  LONG yBottom;
  LONG xRight;
  LONG yTop;
} RECTL, *PRECTL;

/* A size: width and height. */
typedef struct _SIZEL {
  LONG cx;
  LONG cy;
} SIZEL, *PSIZEL;

/* A size in fixed-point units. */
typedef struct _SIZEF {
  FIXED cx;
  FIXED cy;
} SIZEF, *PSIZEF;

/* A point in fixed-point coordinates. */
typedef struct _POINTFX {
  FIXED x;
  FIXED y;
} POINTFX, *PPOINTFX;

/* A queue message. */
typedef struct _QMSG {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
  ULONG time;
  POINTL ptl;
  ULONG reserved;
} QMSG, *PQMSG;

/* Window position record (WinSetMultWindowPos, WM_ADJUSTWINDOWPOS, WinQueryWindowPos). */
typedef struct _SWP {
  ULONG fl;
  LONG cy;
  LONG cx;
  LONG y;
  LONG x;
  HWND hwndInsertBehind;
  HWND hwnd;
  ULONG ulReserved1;
  ULONG ulReserved2;
} SWP, *PSWP;

#ifdef __cplusplus
}
#endif

#endif /* PM_TYPES_H */
