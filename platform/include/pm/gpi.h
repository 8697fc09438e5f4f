/* The graphics programming interface: presentation spaces, attributes, drawing, regions,
 * bitmaps and blits. */
#ifndef PM_GPI_H
#define PM_GPI_H

#include "pm/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ==== Presentation spaces, colour, attributes, drawing, paths, clipping ==== */

/* Results of drawing calls. */
#define GPI_ERROR 0L
#define GPI_OK 1L
#define GPI_ALTERROR (-1L)

/* GpiCreatePS options: page units, PS type, association. */
#define PU_ARBITRARY 0x0004L
#define PU_PELS 0x0008L
#define PU_LOMETRIC 0x000CL
#define PU_HIMETRIC 0x0010L
#define PU_LOENGLISH 0x0014L
#define PU_HIENGLISH 0x0018L
#define PU_TWIPS 0x001CL
#define GPIF_DEFAULT 0L
#define GPIT_NORMAL 0L
#define GPIT_MICRO 0x1000L
#define GPIA_NOASSOC 0L
#define GPIA_ASSOC 0x4000L
#define PS_UNITS 0x00FCL
#define PS_FORMAT 0x0F00L
#define PS_TYPE 0x1000L
#define PS_ASSOCIATE 0x4000L

/* GpiRestorePS: -1 restores the state saved last. */
/* GpiSetDrawControl */
#define DCTL_ERASE 1L
#define DCTL_DISPLAY 2L
#define DCTL_BOUNDARY 3L
#define DCTL_DYNAMIC 4L
#define DCTL_CORRELATE 5L
#define DCTL_ERROR (-1L)
#define DCTL_OFF 0L
#define DCTL_ON 1L

/* Colours. Index values 0..15 name the default colour table in index mode; in RGB mode a
 * colour is 0x00RRGGBB. The negative values are valid in both modes. */
#define CLR_ERROR (-255L)
#define CLR_FALSE (-5L)
#define CLR_TRUE (-4L)
#define CLR_DEFAULT (-3L)
#define CLR_WHITE (-2L)
#define CLR_BLACK (-1L)
#define CLR_BACKGROUND 0L
#define CLR_BLUE 1L
#define CLR_RED 2L
#define CLR_PINK 3L
#define CLR_GREEN 4L
#define CLR_CYAN 5L
#define CLR_YELLOW 6L
#define CLR_NEUTRAL 7L
#define CLR_DARKGRAY 8L
#define CLR_DARKBLUE 9L
#define CLR_DARKRED 10L
#define CLR_DARKPINK 11L
#define CLR_DARKGREEN 12L
#define CLR_DARKCYAN 13L
#define CLR_BROWN 14L
#define CLR_PALEGRAY 15L
#define RGB_ERROR (-255L)
#define RGB_BLACK 0x00000000L
#define RGB_WHITE 0x00FFFFFFL

/* GpiCreateLogColorTable / GpiCreatePalette */
#define LCOL_RESET 0x0001L
#define LCOL_REALIZABLE 0x0002L
#define LCOL_PURECOLOR 0x0004L
#define LCOLF_DEFAULT 0L
#define LCOLF_INDRGB 1L
#define LCOLF_CONSECRGB 2L
#define LCOLF_RGB 3L
#define LCOLF_PALETTE 4L
#define PAL_ERROR (-1L)
#define PC_RESERVED 0x01000000L
#define PC_EXPLICIT 0x02000000L
#define PC_NOCOLLAPSE 0x04000000L
/* GpiQueryColorIndex/GpiQueryRGBColor option */
#define LCOLOPT_REALIZED 0x0001L
#define LCOLOPT_INDEX 0x0002L

/* Primitive types (GpiSetAttrs, GpiQueryAttrs). */
#define PRIM_LINE 1L
#define PRIM_CHAR 2L
#define PRIM_MARKER 3L
#define PRIM_AREA 4L
#define PRIM_IMAGE 5L

/* Bundle mask bits. */
#define LBB_COLOR 0x0001L
#define LBB_BACK_COLOR 0x0002L
#define LBB_MIX_MODE 0x0004L
#define LBB_BACK_MIX_MODE 0x0008L
#define LBB_WIDTH 0x0010L
#define LBB_GEOM_WIDTH 0x0020L
#define LBB_TYPE 0x0040L
#define LBB_END 0x0080L
#define LBB_JOIN 0x0100L
#define ABB_COLOR 0x0001L
#define ABB_BACK_COLOR 0x0002L
#define ABB_MIX_MODE 0x0004L
#define ABB_BACK_MIX_MODE 0x0008L
#define ABB_SET 0x0010L
#define ABB_SYMBOL 0x0020L
#define ABB_REF_POINT 0x0040L
#define CBB_COLOR 0x0001L
#define CBB_BACK_COLOR 0x0002L
#define CBB_MIX_MODE 0x0004L
#define CBB_BACK_MIX_MODE 0x0008L
#define CBB_SET 0x0010L
#define CBB_MODE 0x0020L
#define CBB_BOX 0x0040L
#define CBB_ANGLE 0x0080L
#define CBB_SHEAR 0x0100L
#define CBB_DIRECTION 0x0200L
#define CBB_TEXT_ALIGN 0x0400L
#define CBB_EXTRA 0x0800L
#define CBB_BREAK_EXTRA 0x1000L
#define MBB_COLOR 0x0001L
#define MBB_BACK_COLOR 0x0002L
#define MBB_MIX_MODE 0x0004L
#define MBB_BACK_MIX_MODE 0x0008L
#define IBB_COLOR 0x0001L
#define IBB_BACK_COLOR 0x0002L
#define IBB_MIX_MODE 0x0004L
#define IBB_BACK_MIX_MODE 0x0008L

/* The line attributes of a presentation space (GpiSetAttrs, GpiQueryAttrs). */
typedef struct _LINEBUNDLE {
  LONG lColor;
  LONG lBackColor;
  USHORT usMixMode;
  USHORT usBackMixMode;
  FIXED fxWidth;
  LONG lGeomWidth;
  USHORT usType;
  USHORT usEnd;
  USHORT usJoin;
  USHORT usReserved;
} LINEBUNDLE, *PLINEBUNDLE;

/* The area attributes of a presentation space (GpiSetAttrs, GpiQueryAttrs). */
typedef struct _AREABUNDLE {
  LONG lColor;
  LONG lBackColor;
  USHORT usMixMode;
  USHORT usBackMixMode;
  USHORT usSet;
  USHORT usSymbol;
  POINTL ptlRefPoint;
} AREABUNDLE, *PAREABUNDLE;

/* The character attributes of a presentation space (GpiSetAttrs, GpiQueryAttrs). */
typedef struct _CHARBUNDLE {
  LONG lColor;
  LONG lBackColor;
  USHORT usMixMode;
  USHORT usBackMixMode;
  USHORT usSet;
  USHORT usPrecision;
  SIZEF sizfxCell;
  POINTL ptlAngle;
  POINTL ptlShear;
  USHORT usDirection;
  USHORT usTextAlign;
  FIXED fxExtra;
  FIXED fxBreakExtra;
} CHARBUNDLE, *PCHARBUNDLE;

/* The marker attributes of a presentation space (GpiSetAttrs, GpiQueryAttrs). */
typedef struct _MARKERBUNDLE {
  LONG lColor;
  LONG lBackColor;
  USHORT usMixMode;
  USHORT usBackMixMode;
  USHORT usSet;
  USHORT usSymbol;
  SIZEF sizfxCell;
} MARKERBUNDLE, *PMARKERBUNDLE;

/* The image attributes of a presentation space (GpiSetAttrs, GpiQueryAttrs). */
typedef struct _IMAGEBUNDLE {
  LONG lColor;
  LONG lBackColor;
  USHORT usMixMode;
  USHORT usBackMixMode;
} IMAGEBUNDLE, *PIMAGEBUNDLE;

/* Foreground mixes; a background mix n (BM_*) does what foreground mix n does. */
#define FM_ERROR (-1L)
#define FM_DEFAULT 0L
#define FM_OR 1L
#define FM_OVERPAINT 2L
#define FM_XOR 4L
#define FM_LEAVEALONE 5L
#define FM_AND 6L
#define FM_SUBTRACT 7L      /* D & ~S */
#define FM_MASKSRCNOT 8L    /* S & ~D */
#define FM_ZERO 9L
#define FM_NOTMERGESRC 10L  /* ~(S | D) */
#define FM_NOTXORSRC 11L    /* ~(S ^ D) */
#define FM_INVERT 12L       /* ~D */
#define FM_MERGESRCNOT 13L  /* S | ~D */
#define FM_NOTCOPYSRC 14L   /* ~S */
#define FM_MERGENOTSRC 15L  /* ~S | D */
#define FM_NOTMASKSRC 16L   /* ~(S & D) */
#define FM_ONE 17L
#define BM_ERROR (-1L)
#define BM_DEFAULT 0L
#define BM_OR 1L
#define BM_OVERPAINT 2L
#define BM_XOR 4L
#define BM_LEAVEALONE 5L
#define BM_AND 6L
#define BM_SUBTRACT 7L
#define BM_MASKSRCNOT 8L
#define BM_ZERO 9L
#define BM_NOTMERGESRC 10L
#define BM_NOTXORSRC 11L
#define BM_INVERT 12L
#define BM_MERGESRCNOT 13L
#define BM_NOTCOPYSRC 14L
#define BM_MERGENOTSRC 15L
#define BM_NOTMASKSRC 16L
#define BM_ONE 17L

/* Cosmetic line types: pel runs on/off, continued along a figure.
 *   DOT 1 on 2 off; SHORTDASH 4/4; DASHDOT 8 on 3 off 1 on 3 off; DOUBLEDOT 1 on 2 off 1 on 4
 *   off; LONGDASH 12/4; DASHDOUBLEDOT 8 on 2 off 1 on 2 off 1 on 2 off; ALTERNATE 1/1. */
#define LINETYPE_ERROR (-1L)
#define LINETYPE_DEFAULT 0L
#define LINETYPE_DOT 1L
#define LINETYPE_SHORTDASH 2L
#define LINETYPE_DASHDOT 3L
#define LINETYPE_DOUBLEDOT 4L
#define LINETYPE_LONGDASH 5L
#define LINETYPE_DASHDOUBLEDOT 6L
#define LINETYPE_SOLID 7L
#define LINETYPE_INVISIBLE 8L
#define LINETYPE_ALTERNATE 9L

#define LINEWIDTH_ERROR (-1L)
#define LINEWIDTH_DEFAULT 0L
#define LINEWIDTH_NORMAL 0x00010000L
#define LINEWIDTH_THICK 0x00020000L
#define LINEWIDTHGEOM_ERROR (-1L)
#define LINEEND_ERROR (-1L)
#define LINEEND_DEFAULT 0L
#define LINEEND_FLAT 1L
#define LINEEND_SQUARE 2L
#define LINEEND_ROUND 3L
#define LINEJOIN_ERROR (-1L)
#define LINEJOIN_DEFAULT 0L
#define LINEJOIN_BEVEL 1L
#define LINEJOIN_ROUND 2L
#define LINEJOIN_MITRE 3L

/* Area pattern symbols: 8x8 cells anchored to the device's top-left pel (moved by the pattern
 * reference point). DENSE1 is the darkest, DENSE8 the lightest. */
#define PATSYM_ERROR (-1L)
#define PATSYM_DEFAULT 0L
#define PATSYM_DENSE1 1L
#define PATSYM_DENSE2 2L
#define PATSYM_DENSE3 3L
#define PATSYM_DENSE4 4L
#define PATSYM_DENSE5 5L
#define PATSYM_DENSE6 6L
#define PATSYM_DENSE7 7L
#define PATSYM_DENSE8 8L
#define PATSYM_VERT 9L
#define PATSYM_HORIZ 10L
#define PATSYM_DIAG1 11L
#define PATSYM_DIAG2 12L
#define PATSYM_DIAG3 13L
#define PATSYM_DIAG4 14L
#define PATSYM_NOSHADE 15L
#define PATSYM_SOLID 16L
#define PATSYM_HALFTONE 17L
#define PATSYM_HATCH 18L
#define PATSYM_DIAGHATCH 19L
#define PATSYM_BLANK 64L

/* Local identifiers (pattern sets, fonts, bitmaps). */
#define LCID_ERROR (-1L)
#define LCID_DEFAULT 0L
#define LCID_ALL (-1L)

/* GpiBox */
#define DRO_FILL 1L
#define DRO_OUTLINE 2L
#define DRO_OUTLINEFILL 3L

/* GpiPolygons */
#define POLYGON_NOBOUNDARY 0L
#define POLYGON_BOUNDARY 0x0001L
#define POLYGON_ALTERNATE 0L
#define POLYGON_WINDING 0x0002L
#define POLYGON_INCL 0L
#define POLYGON_EXCL 0x0008L

/* Paths: GpiFillPath, GpiSetClipPath, GpiModifyPath */
#define FPATH_ALTERNATE 0L
#define FPATH_WINDING 0x0002L
#define FPATH_INCL 0L
#define FPATH_EXCL 0x0008L
#define SCP_ALTERNATE 0L
#define SCP_WINDING 0x0002L
#define SCP_AND 0x0004L
#define SCP_RESET 0L
#define SCP_INCL 0L
#define SCP_EXCL 0x0008L
#define MPATH_STROKE 6L

/* Results of clipping and region calls. */
#define RGN_ERROR 0L
#define RGN_NULL 1L
#define RGN_RECT 2L
#define RGN_COMPLEX 3L

/* Pel queries */
#define HRGN_ERROR ((HRGN)-1)

/* The arc parameters of a presentation space: the axes of the unit ellipse. */
typedef struct _ARCPARAMS {
  LONG lP;
  LONG lQ;
  LONG lR;
  LONG lS;
} ARCPARAMS, *PARCPARAMS;

/* One polygon of GpiPolygons: its points. */
typedef struct _POLYGON {
  ULONG ulPoints;
  PPOINTL aPointl;
} POLYGON, *PPOLYGON;

/* Presentation spaces */
HPS APIENTRY GpiCreatePS(HAB hab, HDC hdc, PSIZEL psizlSize, ULONG flOptions);
BOOL APIENTRY GpiDestroyPS(HPS hps);
BOOL APIENTRY GpiAssociate(HPS hps, HDC hdc);
HDC APIENTRY GpiQueryDevice(HPS hps);
LONG APIENTRY GpiSavePS(HPS hps);
BOOL APIENTRY GpiRestorePS(HPS hps, LONG lPSid);
BOOL APIENTRY GpiResetPS(HPS hps, ULONG flOptions);
ULONG APIENTRY GpiQueryPS(HPS hps, PSIZEL psizlSize);
BOOL APIENTRY GpiSetPS(HPS hps, const SIZEL* psizlSize, ULONG flOptions);
BOOL APIENTRY GpiQueryPageViewport(HPS hps, PRECTL prclViewport);
BOOL APIENTRY GpiSetPageViewport(HPS hps, const RECTL* prclViewport);
BOOL APIENTRY GpiSetDrawControl(HPS hps, LONG lControl, LONG lValue);
LONG APIENTRY GpiQueryDrawControl(HPS hps, LONG lControl);
BOOL APIENTRY GpiResetBoundaryData(HPS hps);
BOOL APIENTRY GpiQueryBoundaryData(HPS hps, PRECTL prclBoundary);
BOOL APIENTRY GpiErase(HPS hps);
#define GRES_ATTRS 0x0001L
#define GRES_SEGMENTS 0x0002L
#define GRES_ALL 0x0004L

/* Colour */
BOOL APIENTRY GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart,
                                     LONG lCount, const LONG* alTable);
LONG APIENTRY GpiQueryColorIndex(HPS hps, ULONG flOptions, LONG lRgbColor);
LONG APIENTRY GpiQueryRGBColor(HPS hps, ULONG flOptions, LONG lColorIndex);
LONG APIENTRY GpiQueryNearestColor(HPS hps, ULONG flOptions, LONG lRgbIn);
LONG APIENTRY GpiQueryColorData(HPS hps, LONG lCount, PLONG alArray);
HPAL APIENTRY GpiCreatePalette(HAB hab, ULONG flOptions, ULONG ulFormat, ULONG ulCount,
                               const ULONG* aulTable);
HPAL APIENTRY GpiSelectPalette(HPS hps, HPAL hpal);
BOOL APIENTRY GpiDeletePalette(HPAL hpal);
LONG APIENTRY GpiAnimatePalette(HPAL hpal, ULONG ulFormat, ULONG ulStart, ULONG ulCount,
                                const ULONG* aulTable);
LONG APIENTRY GpiQueryPaletteInfo(HPAL hpal, HPS hps, ULONG flOptions, ULONG ulStart,
                                  ULONG ulCount, PULONG aulArray);
LONG APIENTRY WinRealizePalette(HWND hwnd, HPS hps, PULONG pcclr);

/* Attributes */
BOOL APIENTRY GpiSetAttrs(HPS hps, LONG lPrimType, ULONG flAttrMask, ULONG flDefMask,
                          const void* ppbunAttrs);
LONG APIENTRY GpiQueryAttrs(HPS hps, LONG lPrimType, ULONG flAttrMask, void* ppbunAttrs);
BOOL APIENTRY GpiSetColor(HPS hps, LONG lColor);
LONG APIENTRY GpiQueryColor(HPS hps);
BOOL APIENTRY GpiSetBackColor(HPS hps, LONG lColor);
LONG APIENTRY GpiQueryBackColor(HPS hps);
BOOL APIENTRY GpiSetMix(HPS hps, LONG lMixMode);
LONG APIENTRY GpiQueryMix(HPS hps);
BOOL APIENTRY GpiSetBackMix(HPS hps, LONG lMixMode);
LONG APIENTRY GpiQueryBackMix(HPS hps);
BOOL APIENTRY GpiSetLineType(HPS hps, LONG lLineType);
LONG APIENTRY GpiQueryLineType(HPS hps);
BOOL APIENTRY GpiSetLineWidth(HPS hps, FIXED fxLineWidth);
FIXED APIENTRY GpiQueryLineWidth(HPS hps);
BOOL APIENTRY GpiSetLineWidthGeom(HPS hps, LONG lLineWidth);
LONG APIENTRY GpiQueryLineWidthGeom(HPS hps);
BOOL APIENTRY GpiSetLineEnd(HPS hps, LONG lLineEnd);
LONG APIENTRY GpiQueryLineEnd(HPS hps);
BOOL APIENTRY GpiSetLineJoin(HPS hps, LONG lLineJoin);
LONG APIENTRY GpiQueryLineJoin(HPS hps);
BOOL APIENTRY GpiSetPattern(HPS hps, LONG lPatternSymbol);
LONG APIENTRY GpiQueryPattern(HPS hps);
BOOL APIENTRY GpiSetPatternSet(HPS hps, LONG lSet);
LONG APIENTRY GpiQueryPatternSet(HPS hps);
BOOL APIENTRY GpiSetPatternRefPoint(HPS hps, const POINTL* pptlRefPoint);
BOOL APIENTRY GpiQueryPatternRefPoint(HPS hps, PPOINTL pptlRefPoint);
BOOL APIENTRY GpiSetBitmapId(HPS hps, HBITMAP hbm, LONG lLcid);
HBITMAP APIENTRY GpiQueryBitmapHandle(HPS hps, LONG lLcid);
BOOL APIENTRY GpiDeleteSetId(HPS hps, LONG lLcid);
BOOL APIENTRY GpiMove(HPS hps, const POINTL* pptlPoint);
BOOL APIENTRY GpiSetCurrentPosition(HPS hps, const POINTL* pptlPoint);
BOOL APIENTRY GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint);
BOOL APIENTRY GpiSetArcParams(HPS hps, const ARCPARAMS* parcpArcParams);
BOOL APIENTRY GpiQueryArcParams(HPS hps, PARCPARAMS parcpArcParams);

/* Drawing */
LONG APIENTRY GpiSetPel(HPS hps, const POINTL* pptlPoint);
LONG APIENTRY GpiQueryPel(HPS hps, const POINTL* pptlPoint);
LONG APIENTRY GpiLine(HPS hps, const POINTL* pptlEndPoint);
LONG APIENTRY GpiPolyLine(HPS hps, LONG lCount, const POINTL* aptlPoints);
LONG APIENTRY GpiBox(HPS hps, LONG lControl, const POINTL* pptlPoint, LONG lHRound,
                     LONG lVRound);
LONG APIENTRY GpiFullArc(HPS hps, LONG lControl, FIXED fxMultiplier);
LONG APIENTRY GpiPartialArc(HPS hps, const POINTL* pptlCenter, FIXED fxMultiplier,
                            FIXED fxStartAngle, FIXED fxSweepAngle);
LONG APIENTRY GpiPointArc(HPS hps, const POINTL* pptl2);
LONG APIENTRY GpiPolygons(HPS hps, ULONG ulCount, const POLYGON* paplgn, ULONG flOptions,
                          ULONG flModel);

/* Paths */
BOOL APIENTRY GpiBeginPath(HPS hps, LONG lPath);
BOOL APIENTRY GpiEndPath(HPS hps);
BOOL APIENTRY GpiCloseFigure(HPS hps);
LONG APIENTRY GpiStrokePath(HPS hps, LONG lPath, ULONG flOptions);
LONG APIENTRY GpiFillPath(HPS hps, LONG lPath, LONG lOptions);
LONG APIENTRY GpiOutlinePath(HPS hps, LONG lPath, LONG lOptions);
BOOL APIENTRY GpiModifyPath(HPS hps, LONG lPath, LONG lMode);
HRGN APIENTRY GpiPathToRegion(HPS hps, LONG lPath, LONG lOptions);

/* Clipping */
LONG APIENTRY GpiSetClipRegion(HPS hps, HRGN hrgn, HRGN* phrgnOld);
HRGN APIENTRY GpiQueryClipRegion(HPS hps);
LONG APIENTRY GpiQueryClipBox(HPS hps, PRECTL prclBound);
BOOL APIENTRY GpiSetClipPath(HPS hps, LONG lPath, LONG lOptions);
LONG APIENTRY GpiIntersectClipRectangle(HPS hps, const RECTL* prclRectangle);
LONG APIENTRY GpiExcludeClipRectangle(HPS hps, const RECTL* prclRectangle);
LONG APIENTRY GpiOffsetClipRegion(HPS hps, const POINTL* pptlPoint);

/* ==== end of drawing section ==== */

/* ==== Regions, bitmaps and blits ==== */

/* Regions are global objects held in device pels; rectangles given with an HPS go through its
 * page mapping (hps 0: device pels as given). */
#define CRGN_OR 1L
#define CRGN_COPY 2L
#define CRGN_XOR 4L
#define CRGN_AND 6L
#define CRGN_DIFF 7L
#define PRGN_ERROR 0L
#define PRGN_OUTSIDE 1L
#define PRGN_INSIDE 2L
#define RRGN_ERROR 0L
#define RRGN_OUTSIDE 1L
#define RRGN_PARTIAL 2L
#define RRGN_INSIDE 3L
/* GpiQueryRegionRects: order of the rectangles answered. */
#define RECTDIR_LFRT_TOPBOT 1L
#define RECTDIR_RTLF_TOPBOT 2L
#define RECTDIR_LFRT_BOTTOP 3L
#define RECTDIR_RTLF_BOTTOP 4L

/* ircStart is 1-based; crc is the room in the output array (0: only count, answered in
 * crcReturned). */
typedef struct _RGNRECT {
  ULONG ircStart;
  ULONG crc;
  ULONG crcReturned;
  ULONG ulDirection;
} RGNRECT, *PRGNRECT;

HRGN APIENTRY GpiCreateRegion(HPS hps, LONG lCount, const RECTL* arclRectangles);
BOOL APIENTRY GpiDestroyRegion(HPS hps, HRGN hrgn);
LONG APIENTRY GpiCombineRegion(HPS hps, HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2,
                               LONG lMode);
BOOL APIENTRY GpiSetRegion(HPS hps, HRGN hrgn, LONG lCount, const RECTL* arclRectangles);
BOOL APIENTRY GpiOffsetRegion(HPS hps, HRGN hrgn, const POINTL* pptlOffset);
LONG APIENTRY GpiQueryRegionBox(HPS hps, HRGN hrgn, PRECTL prclBound);
BOOL APIENTRY GpiQueryRegionRects(HPS hps, HRGN hrgn, const RECTL* prclBound,
                                  PRGNRECT prgnrcControl, PRECTL prclRect);
LONG APIENTRY GpiPtInRegion(HPS hps, HRGN hrgn, const POINTL* pptlPoint);
LONG APIENTRY GpiRectInRegion(HPS hps, HRGN hrgn, const RECTL* prclRect);
LONG APIENTRY GpiEqualRegion(HPS hps, HRGN hrgnSrc1, HRGN hrgnSrc2);
/* Fills the region with the area attributes (pattern, colours, mixes). */
LONG APIENTRY GpiPaintRegion(HPS hps, HRGN hrgn);
/* Paints the region's rim with the area attributes: psizlThickness->cx pels wide along its
 * left and right edges, cy pels along its bottom and top edges, inside the region. */
LONG APIENTRY GpiFrameRegion(HPS hps, HRGN hrgn, const SIZEL* psizlThickness);
#define EQRGN_ERROR 0L
#define EQRGN_NOTEQUAL 1L
#define EQRGN_EQUAL 2L

/* Bitmaps. Formats: 1 plane of 1, 4, 8 or 24 bits per pel, uncompressed. Bits blocks hold the
 * rows bottom-up, each padded to a multiple of 32 bits; at 1 bpp the leftmost pel is the most
 * significant bit, at 4 bpp the high nibble; 24 bpp pels are blue, green, red. Blocks of 1 to
 * 8 bpp index the colour table that follows the header (cbFix bytes after its start).
 * Internally every bitmap draws as 32-bit pels; querying converts to the nearest entry of the
 * colour table of the format asked for. A bitmap's own table: 1 bpp black 0, white 1; 4 bpp
 * black, dark blue, dark green, dark cyan, dark red, dark pink, brown, pale grey, dark grey,
 * blue, green, cyan, red, pink, yellow, white; 8 bpp a 6x6x6 cube then 40 greys. 4 and 8 bpp
 * bitmaps take the table of bits set in their own format; 1 bpp bits set into a 1 bpp bitmap
 * are kept as bits whatever their table says. Colours set into 1 to 8 bpp bitmaps become the
 * nearest entry of the bitmap's table. */
#define CBM_INIT 0x0004L
#define BCA_UNCOMP 0L
#define HBM_ERROR ((HBITMAP)-1)

/* A colour table entry: blue, green, red and options. */
typedef struct _RGB2 {
  BYTE bBlue;
  BYTE bGreen;
  BYTE bRed;
  BYTE fcOptions;
} RGB2, *PRGB2;

/* 64 bytes; callers may pass a shorter prefix (cbFix 16 or more). */
typedef struct _BITMAPINFOHEADER2 {
  ULONG cbFix;
  ULONG cx;
  ULONG cy;
  USHORT cPlanes;
  USHORT cBitCount;
  ULONG ulCompression;
  ULONG cbImage;
  ULONG cxResolution;
  ULONG cyResolution;
  ULONG cclrUsed;
  ULONG cclrImportant;
  USHORT usUnits;
  USHORT usReserved;
  USHORT usRecording;
  USHORT usRendering;
  ULONG cSize1;
  ULONG cSize2;
  ULONG ulColorEncoding;
  ULONG ulIdentifier;
} BITMAPINFOHEADER2, *PBITMAPINFOHEADER2;

/* The header followed by the colour table (2^n entries for 1 to 8 bpp). */
typedef struct _BITMAPINFO2 {
  ULONG cbFix;
  ULONG cx;
  ULONG cy;
  USHORT cPlanes;
  USHORT cBitCount;
  ULONG ulCompression;
  ULONG cbImage;
  ULONG cxResolution;
  ULONG cyResolution;
  ULONG cclrUsed;
  ULONG cclrImportant;
  USHORT usUnits;
  USHORT usReserved;
  USHORT usRecording;
  USHORT usRendering;
  ULONG cSize1;
  ULONG cSize2;
  ULONG ulColorEncoding;
  ULONG ulIdentifier;
  RGB2 argbColor[1];
} BITMAPINFO2, *PBITMAPINFO2;

HBITMAP APIENTRY GpiCreateBitmap(HPS hps, const BITMAPINFOHEADER2* pbmpNew, ULONG flOptions,
                                 const BYTE* pbInitData, const BITMAPINFO2* pbmiInfoTable);
BOOL APIENTRY GpiDeleteBitmap(HBITMAP hbm);
/* A bitmap resource (RT_BITMAP) of a module (0: the executable) at its own size, or stretched
 * to lWidth x lHeight when they are not 0. 0 when it is missing or broken. */
HBITMAP APIENTRY GpiLoadBitmap(HPS hps, HMODULE hmod, ULONG idBitmap, LONG lWidth,
                               LONG lHeight);
/* Selects a bitmap into a memory PS (0 deselects); answers the previous one, HBM_ERROR when
 * the PS is not a memory PS or the bitmap is selected elsewhere. */
HBITMAP APIENTRY GpiSetBitmap(HPS hps, HBITMAP hbm);
BOOL APIENTRY GpiQueryBitmapParameters(HBITMAP hbm, PBITMAPINFOHEADER2 pbmpData);
BOOL APIENTRY GpiQueryBitmapInfoHeader(HBITMAP hbm, PBITMAPINFOHEADER2 pbmpData);
/* Rows lScanStart .. lScanStart + lScans - 1 of the bitmap selected into hps, in the format
 * pbmi names; fills the colour table for 1 to 8 bpp. Answers the rows done, GPI_ALTERROR on
 * error. */
LONG APIENTRY GpiQueryBitmapBits(HPS hps, LONG lScanStart, LONG lScans, PBYTE pbBuffer,
                                 PBITMAPINFO2 pbmiInfoTable);
LONG APIENTRY GpiSetBitmapBits(HPS hps, LONG lScanStart, LONG lScans, const BYTE* pbBuffer,
                               const BITMAPINFO2* pbmiInfoTable);
/* Formats the device draws fastest: pairs of planes and bit count (1, 24). */
BOOL APIENTRY GpiQueryDeviceBitmapFormats(HPS hps, LONG lCount, PLONG alArray);

/* Blits. Ternary raster operations: bit i of the code is the result for
 * (P, S, D) = (bit 2, bit 1, bit 0 of i), i.e. P = 0xF0, S = 0xCC, D = 0xAA, applied to every
 * bit of the 24-bit pel. P is the target PS's area pattern and colours. A 1 bpp source onto a
 * colour target gives its 1-bits the target PS's image colour and its 0-bits the image
 * background colour; colour pels blitted into a 1 bpp bitmap become black or white, whichever
 * is nearer. */
#define ROP_SRCCOPY 0x00CCL
#define ROP_SRCPAINT 0x00EEL
#define ROP_SRCAND 0x0088L
#define ROP_SRCINVERT 0x0066L
#define ROP_SRCERASE 0x0044L
#define ROP_NOTSRCCOPY 0x0033L
#define ROP_NOTSRCERASE 0x0011L
#define ROP_MERGECOPY 0x00C0L
#define ROP_MERGEPAINT 0x00BBL
#define ROP_PATCOPY 0x00F0L
#define ROP_PATPAINT 0x00FBL
#define ROP_PATINVERT 0x005AL
#define ROP_DSTINVERT 0x0055L
#define ROP_ZERO 0x0000L
#define ROP_ONE 0x00FFL
/* Stretch compression: eliminated source pels are ANDed, ORed or dropped (nearest pel). */
#define BBO_OR 0L
#define BBO_AND 1L
#define BBO_IGNORE 2L
#define GPI_HITS 2L

/* aptlPoints: target lower-left (inclusive), target upper-right (exclusive), source
 * lower-left, and in the 4-point form the source upper-right (exclusive); the source is
 * stretched onto the target. Swapped target corners mirror in the 4-point form; the 3-point
 * form normalises them. hpsSource is ignored by operations without a source. */
LONG APIENTRY GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, const POINTL* aptlPoints,
                        LONG lRop, ULONG flOptions);
/* A bitmap (not selected anywhere, or selected into hps's own DC) to a PS: 4 points, target
 * corners both inclusive, source lower-left inclusive and upper-right exclusive. */
LONG APIENTRY GpiWCBitBlt(HPS hpsTarget, HBITMAP hbmSource, LONG lCount,
                          const POINTL* aptlPoints, LONG lRop, ULONG flOptions);

#define DBM_NORMAL 0x0000L
#define DBM_INVERT 0x0001L
#define DBM_HALFTONE 0x0002L
#define DBM_STRETCH 0x0004L
#define DBM_IMAGEATTRS 0x0008L
/* Draws the bitmap (prclSrc: its part, null = whole) with its bottom-left pel at *pptlDst
 * (DBM_STRETCH: into the RECTL at pptlDst, exclusive corners). 1 bpp images take clrFore for
 * 1-bits and clrBack for 0-bits (DBM_IMAGEATTRS: the PS's image colours). DBM_INVERT inverts
 * the result, DBM_HALFTONE draws only every other pel in a checkerboard. */
BOOL APIENTRY WinDrawBitmap(HPS hpsDst, HBITMAP hbm, const RECTL* pwrcSrc,
                            const POINTL* pptlDst, LONG clrFore, LONG clrBack, ULONG fl);

/* ==== end of regions and bitmaps section ==== */

/* ==== Fonts and text ==== */

/* Fonts come from the platform's own fixed set: outline faces ("System Proportional",
 * "System Monospaced", "Helvetica", "Times New Roman", "Courier", each but the system faces in
 * regular, bold, italic and bold italic, and "Symbol Set" in code page 65400) and image fonts
 * of fixed sizes ("System Proportional", "System Monospaced", "System VIO", "Helv",
 * "Tms Rmn", "Courier"). Lcid 0 is the default font, the 13-pel image font
 * "System Proportional". Text is 8-bit in the font's code page (0: the process code page).
 * Metrics of an outline font at character box (cx, cy): em height cy, em increment cx, so a
 * requested box and the reported em agree. Rows: the baseline row is the lowest ascent row. */
#define FACESIZE 32
#define FONT_DEFAULT 1L
#define FONT_MATCH 2L

/* GpiQueryFonts options */
#define QF_PUBLIC 0x0001L
#define QF_PRIVATE 0x0002L
#define QF_NO_GENERIC 0x0004L
#define QF_NO_DEVICE 0x0008L

/* FATTRS */
#define FATTR_SEL_ITALIC 0x0001
#define FATTR_SEL_UNDERSCORE 0x0002
#define FATTR_SEL_OUTLINE 0x0008
#define FATTR_SEL_STRIKEOUT 0x0010
#define FATTR_SEL_BOLD 0x0020
#define FATTR_TYPE_KERNING 0x0004
#define FATTR_FONTUSE_NOMIX 0x0002
#define FATTR_FONTUSE_OUTLINE 0x0004
#define FATTR_FONTUSE_TRANSFORMABLE 0x0008

/* FONTMETRICS */
#define FM_TYPE_FIXED 0x0001
#define FM_TYPE_LICENSED 0x0002
#define FM_TYPE_KERNING 0x0004
#define FM_DEFN_OUTLINE 0x0001
#define FM_DEFN_GENERIC 0x8000
#define FM_SEL_ITALIC 0x0001
#define FM_SEL_UNDERSCORE 0x0002
#define FM_SEL_NEGATIVE 0x0004
#define FM_SEL_OUTLINE 0x0008
#define FM_SEL_STRIKEOUT 0x0010
#define FM_SEL_BOLD 0x0020
#define FM_CAP_NOMIX 0x0001

/* Weight and width classes (1 to 9). */
#define FWEIGHT_LIGHT 3
#define FWEIGHT_NORMAL 5
#define FWEIGHT_BOLD 7
#define FWIDTH_NORMAL 5
#define FTYPE_ITALIC 0x0001

/* Character direction */
#define CHDIRN_DEFAULT 0L
#define CHDIRN_LEFTRIGHT 1L

/* GpiCharStringPos options */
#define CHS_OPAQUE 0x0001L
#define CHS_VECTOR 0x0002L
#define CHS_LEAVEPOS 0x0008L
#define CHS_CLIP 0x0010L
#define CHS_UNDERSCORE 0x0200L
#define CHS_STRIKEOUT 0x0400L

/* GpiQueryTextBox corners, relative to the start of the string. */
#define TXTBOX_TOPLEFT 0L
#define TXTBOX_BOTTOMLEFT 1L
#define TXTBOX_TOPRIGHT 2L
#define TXTBOX_BOTTOMRIGHT 3L
#define TXTBOX_CONCAT 4L
#define TXTBOX_COUNT 5L

/* 56 bytes. */
typedef struct _FATTRS {
  USHORT usRecordLength;
  USHORT fsSelection;
  LONG lMatch;
  CHAR szFacename[FACESIZE];
  USHORT idRegistry;
  USHORT usCodePage;
  LONG lMaxBaselineExt;
  LONG lAveCharWidth;
  USHORT fsType;
  USHORT fsFontUse;
} FATTRS, *PFATTRS;

/* The classification of a face by its look. */
typedef struct _PANOSE {
  BYTE bFamilyType; /* 3: script */
  BYTE bSerifStyle;
  BYTE bWeight;
  BYTE bProportion;
  BYTE bContrast;
  BYTE bStrokeVariation;
  BYTE bArmStyle;
  BYTE bLetterform;
  BYTE bMidline;
  BYTE bXHeight;
  BYTE fbPassedISO;
  BYTE fbFailedISO;
} PANOSE, *PPANOSE;

/* 228 bytes. Sizes in pels of the device; sLastChar is the last code itself. Underscore and
 * strikeout positions: rows below (underscore) and above (strikeout) the baseline row. */
typedef struct _FONTMETRICS {
  CHAR szFamilyname[FACESIZE];
  CHAR szFacename[FACESIZE];
  USHORT idRegistry;
  USHORT usCodePage;
  LONG lEmHeight;
  LONG lXHeight;
  LONG lMaxAscender;
  LONG lMaxDescender;
  LONG lLowerCaseAscent;
  LONG lLowerCaseDescent;
  LONG lInternalLeading;
  LONG lExternalLeading;
  LONG lAveCharWidth;
  LONG lMaxCharInc;
  LONG lEmInc;
  LONG lMaxBaselineExt;
  SHORT sCharSlope;
  SHORT sInlineDir;
  SHORT sCharRot;
  USHORT usWeightClass;
  USHORT usWidthClass;
  SHORT sXDeviceRes;
  SHORT sYDeviceRes;
  SHORT sFirstChar;
  SHORT sLastChar;
  SHORT sDefaultChar;
  SHORT sBreakChar;
  SHORT sNominalPointSize; /* decipoints */
  SHORT sMinimumPointSize;
  SHORT sMaximumPointSize;
  USHORT fsType;
  USHORT fsDefn;
  USHORT fsSelection;
  USHORT fsCapabilities;
  LONG lSubscriptXSize;
  LONG lSubscriptYSize;
  LONG lSubscriptXOffset;
  LONG lSubscriptYOffset;
  LONG lSuperscriptXSize;
  LONG lSuperscriptYSize;
  LONG lSuperscriptXOffset;
  LONG lSuperscriptYOffset;
  LONG lUnderscoreSize;
  LONG lUnderscorePosition;
  LONG lStrikeoutSize;
  LONG lStrikeoutPosition;
  SHORT sKerningPairs;
  SHORT sFamilyClass;
  LONG lMatch;
  LONG FamilyNameAtom;
  LONG FaceNameAtom;
  PANOSE panose;
} FONTMETRICS, *PFONTMETRICS;

/* 12 bytes. */
typedef struct _FACENAMEDESC {
  USHORT usSize;
  USHORT usWeightClass;
  USHORT usWidthClass;
  USHORT usReserved;
  ULONG flOptions; /* FTYPE_ITALIC */
} FACENAMEDESC, *PFACENAMEDESC;

/* A direction given as a vector (character angle and shear). */
typedef struct _GRADIENTL {
  LONG x;
  LONG y;
} GRADIENTL, *PGRADIENTL;

/* Answers the number of fonts not returned: with *plRequestFonts 0 the number that match.
 * *plRequestFonts comes back as the number of metrics written. Outline entries are measured
 * at the PS's current character box. pszFacename (null: all) matches face or family names,
 * case-blind. */
LONG APIENTRY GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename, PLONG plRequestFonts,
                            LONG lMetricsLength, PFONTMETRICS afmMetrics);
/* Face name of a family with the weight class and italic option asked; answers its length,
 * 0 when the family has no such face. */
ULONG APIENTRY GpiQueryFaceString(HPS hps, PCSZ pszFamilyName, const FACENAMEDESC* pfndescFaceName,
                                  LONG lLength, PSZ pszCompoundFaceName);
/* Matches by lMatch when not 0, else by face name (outline when fsFontUse holds OUTLINE,
 * otherwise the image size nearest lMaxBaselineExt); unknown faces give the default font
 * (FONT_DEFAULT). An lcid in use is replaced. */
LONG APIENTRY GpiCreateLogFont(HPS hps, const void* pName, LONG lLcid, const FATTRS* pfat);
BOOL APIENTRY GpiSetCharSet(HPS hps, LONG lLcid);
LONG APIENTRY GpiQueryCharSet(HPS hps);
BOOL APIENTRY GpiSetCharBox(HPS hps, const SIZEF* psizfxBox);
BOOL APIENTRY GpiQueryCharBox(HPS hps, PSIZEF psizfxSize);
BOOL APIENTRY GpiQueryDefCharBox(HPS hps, PSIZEL psizlSize);
BOOL APIENTRY GpiSetCharAngle(HPS hps, const GRADIENTL* pgradlAngle);
BOOL APIENTRY GpiQueryCharAngle(HPS hps, PGRADIENTL pgradlAngle);
BOOL APIENTRY GpiSetCharShear(HPS hps, const POINTL* pptlShear);
BOOL APIENTRY GpiQueryCharShear(HPS hps, PPOINTL pptlShear);
BOOL APIENTRY GpiSetCharDirection(HPS hps, LONG lDirection);
LONG APIENTRY GpiQueryCharDirection(HPS hps);
BOOL APIENTRY GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics);
/* Integer advances (rounded) of lCount codes from lFirstChar. */
BOOL APIENTRY GpiQueryWidthTable(HPS hps, LONG lFirstChar, LONG lCount, PLONG alData);
/* The fonts on this system never change: FALSE. */
/* TRUE once after the font set changed, for options QFA_PUBLIC (1) and/or QFA_PRIVATE (2). */
#define QFA_PUBLIC 1L
#define QFA_PRIVATE 2L
BOOL APIENTRY GpiQueryFontAction(HAB hab, ULONG options);

/* Corners (TXTBOX_*) of the string's box relative to its start, in world coordinates. */
BOOL APIENTRY GpiQueryTextBox(HPS hps, LONG lCount1, PCH pchString, LONG lCount2,
                              PPOINTL aptlPoints);
/* n + 1 positions: each character's origin, then the end. Origins are the rounded running
 * sums of the fractional advances (CHS_VECTOR: sums of alXInc). The ...Pos form starts at
 * the current position. */
BOOL APIENTRY GpiQueryCharStringPos(HPS hps, ULONG ulOptions, LONG lCount, PCH pchString,
                                    PLONG alXincrements, PPOINTL aptlPositions);
BOOL APIENTRY GpiQueryCharStringPosAt(HPS hps, const POINTL* pptlStart, ULONG ulOptions,
                                      LONG lCount, PCH pchString, PLONG alXincrements,
                                      PPOINTL aptlPositions);
/* Draw from the current position (or the point given) on the baseline and move it to the
 * end. */
LONG APIENTRY GpiCharString(HPS hps, LONG lCount, PCH pchString);
LONG APIENTRY GpiCharStringAt(HPS hps, const POINTL* pptlPoint, LONG lCount, PCH pchString);
/* prclRect (CHS_OPAQUE fills it with the character back colour, CHS_CLIP clips to it;
 * exclusive corners). CHS_VECTOR takes alAdx as the advance of each character. */
LONG APIENTRY GpiCharStringPos(HPS hps, const RECTL* prclRect, ULONG flOptions, LONG lCount,
                               PCH pchString, const LONG* alAdx);
LONG APIENTRY GpiCharStringPosAt(HPS hps, const POINTL* pptlStart, const RECTL* prclRect,
                                 ULONG flOptions, LONG lCount, PCH pchString,
                                 const LONG* alAdx);

/* ==== end of fonts and text section ==== */

/* ==== metafiles ==== */
/* A metafile handle names a block of bytes that never changes. A copy is a new handle on the
 * same bytes; each handle is deleted on its own (FALSE for an unknown one). */
HMF APIENTRY GpiCopyMetaFile(HMF hmf);
BOOL APIENTRY GpiDeleteMetaFile(HMF hmf);
/* The length in bytes; GPI_ALTERROR for an unknown handle. */
LONG APIENTRY GpiQueryMetaFileLength(HMF hmf);
/* lLength bytes from lOffset; FALSE when the range reaches past the end. */
BOOL APIENTRY GpiQueryMetaFileBits(HMF hmf, LONG lOffset, LONG lLength, PBYTE pbData);
/* Draws the metafile through the page viewport, its window being the page. alOptarray holds 8
 * or 9 values: [4] = 2 first sets the PS's page to the metafile's and its units to PU_PELS
 * (the viewport stays), [5] = 2 draws nothing; other values and options are accepted and
 * ignored. The description buffer (lCount2 bytes) receives an empty string; the segment
 * count is 1. GPI_ERROR, with nothing drawn, for data that is not a whole metafile. */
LONG APIENTRY GpiPlayMetaFile(HPS hps, HMF hmf, LONG lCount1, const LONG* alOptarray,
                              PLONG plSegCount, LONG lCount2, PSZ pszDesc);
/* A metafile from a file (0 when it cannot be read) and into one (the file is replaced
 * whole or not at all). */
HMF APIENTRY GpiLoadMetaFile(HAB hab, PCSZ pszFilename);
BOOL APIENTRY GpiSaveMetaFile(HMF hmf, PCSZ pszFilename);

#ifdef __cplusplus
}
#endif

#endif /* PM_GPI_H */
