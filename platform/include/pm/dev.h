/* Device contexts: opening and closing them, and what a device can do. */
#ifndef PM_DEV_H
#define PM_DEV_H

#include "pm/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* DevOpenDC types. */
#define OD_QUEUED 2L
#define OD_DIRECT 5L
#define OD_INFO 6L
#define OD_METAFILE 7L
#define OD_MEMORY 8L

#define DEV_ERROR 0L
#define DEV_OK 1L
#define DEV_BAD_PARAMETERS 2L

/* Driver data: the job properties a printer driver keeps (the spooler fills the rest). */
typedef struct _DRIVDATA {
  LONG cb;
  LONG lVersion;
  CHAR szDeviceName[32];
  CHAR abGeneralData[1];
} DRIVDATA, *PDRIVDATA;

/* DevOpenDC's data block; the count passed names how many leading fields are valid. */
typedef struct _DEVOPENSTRUC {
  PSZ pszLogAddress;
  PSZ pszDriverName;
  PDRIVDATA pdriv;
  PSZ pszDataType;
  PSZ pszComment;
  PSZ pszQueueProcName;
  PSZ pszQueueProcParams;
  PSZ pszSpoolerParams;
  PSZ pszNetworkParams;
} DEVOPENSTRUC, *PDEVOPENSTRUC;
typedef PSZ* PDEVOPENDATA;

/* DevQueryCaps items. Resolutions are in pels per metre. */
#define CAPS_FAMILY 0L
#define CAPS_IO_CAPS 1L
#define CAPS_TECHNOLOGY 2L
#define CAPS_DRIVER_VERSION 3L
#define CAPS_WIDTH 4L
#define CAPS_HEIGHT 5L
#define CAPS_WIDTH_IN_CHARS 6L
#define CAPS_HEIGHT_IN_CHARS 7L
#define CAPS_HORIZONTAL_RESOLUTION 8L
#define CAPS_VERTICAL_RESOLUTION 9L
#define CAPS_CHAR_WIDTH 10L
#define CAPS_CHAR_HEIGHT 11L
#define CAPS_SMALL_CHAR_WIDTH 12L
#define CAPS_SMALL_CHAR_HEIGHT 13L
#define CAPS_COLORS 14L
#define CAPS_COLOR_PLANES 15L
#define CAPS_COLOR_BITCOUNT 16L
#define CAPS_COLOR_TABLE_SUPPORT 17L
#define CAPS_MOUSE_BUTTONS 18L
#define CAPS_FOREGROUND_MIX_SUPPORT 19L
#define CAPS_BACKGROUND_MIX_SUPPORT 20L
#define CAPS_VIO_LOADABLE_FONTS 21L
#define CAPS_WINDOW_BYTE_ALIGNMENT 22L
#define CAPS_BITMAP_FORMATS 23L
#define CAPS_RASTER_CAPS 24L
#define CAPS_MARKER_HEIGHT 25L
#define CAPS_MARKER_WIDTH 26L
#define CAPS_DEVICE_FONTS 27L
#define CAPS_GRAPHICS_SUBSET 28L
#define CAPS_GRAPHICS_VERSION 29L
#define CAPS_GRAPHICS_VECTOR_SUBSET 30L
#define CAPS_DEVICE_WINDOWING 31L
#define CAPS_ADDITIONAL_GRAPHICS 32L
#define CAPS_PHYS_COLORS 33L
#define CAPS_COLOR_INDEX 34L
#define CAPS_GRAPHICS_CHAR_WIDTH 35L
#define CAPS_GRAPHICS_CHAR_HEIGHT 36L
#define CAPS_HORIZONTAL_FONT_RES 37L
#define CAPS_VERTICAL_FONT_RES 38L
#define CAPS_DEVICE_FONT_SIM 39L
#define CAPS_LINEWIDTH_THICK 40L
#define CAPS_DEVICE_POLYSET_POINTS 41L
#define CAPS_ITEM_COUNT 42L

/* CAPS_TECHNOLOGY answers. */
#define CAPS_TECH_UNKNOWN 0L
#define CAPS_TECH_VECTOR_PLOTTER 1L
#define CAPS_TECH_RASTER_DISPLAY 2L
#define CAPS_TECH_RASTER_PRINTER 3L
#define CAPS_TECH_RASTER_CAMERA 4L
#define CAPS_TECH_POSTSCRIPT 5L

HDC APIENTRY DevOpenDC(HAB hab, LONG lType, PCSZ pszToken, LONG lCount, PDEVOPENDATA pdopData,
                       HDC hdcComp);
HMF APIENTRY DevCloseDC(HDC hdc);
BOOL APIENTRY DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray);

#ifdef __cplusplus
}
#endif

#endif /* PM_DEV_H */
