/* The graphics programming interface: presentation spaces, attributes, drawing, regions,
 * bitmaps and blits. */
#ifndef PM_GPI_H
#define PM_GPI_H

#include "pm/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ==== Presentation spaces, colour, attributes, drawing, paths, clipping ==== */

/* ==== end of drawing section ==== */

/* ==== Regions, bitmaps and blits ==== */

/* ==== end of regions and bitmaps section ==== */

#ifdef __cplusplus
}
#endif

#endif /* PM_GPI_H */
