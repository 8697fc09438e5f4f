// Region records behind HRGN: pixman regions in device pels (boxes with x1/y1 included and
// x2/y2 excluded, y up), global to the process and not bound to the PS that made them.
#pragma once
#include <pixman.h>

#include <cstddef>
#include <vector>

#include "pm/gpi.h"

namespace pm {

// The region of a handle; null for 0 or an unknown handle. Stays valid until the handle is
// destroyed; callers copy it when they keep it (GpiSetClipRegion).
pixman_region32_t* LookupRegion(HRGN hrgn);
// Copies the region of a handle into out (initialised by the caller); false for an unknown
// handle. The window manager invalidates regions through this.
bool RegionRects(HRGN hrgn, pixman_region32_t* out);
// A new handle holding a copy of rgn (GpiPathToRegion, GpiQueryClipRegion); 0 when out of
// handles.
HRGN CreateRegionHandle(const pixman_region32_t* rgn);
// While a PS has a region selected as its clip the region may not be changed or destroyed
// through the region calls; hps 0 releases it. FALSE when the handle is unknown, or already
// selected into another PS.
bool SetRegionOwner(HRGN hrgn, HPS hps);
HPS RegionOwner(HRGN hrgn);

// RGN_NULL, RGN_RECT or RGN_COMPLEX.
LONG RegionComplexity(const pixman_region32_t* rgn);

// Builds rgn (initialised by the caller) as the union of device rectangles in one batch, so
// that many rectangles cost O(n log n) rather than one union per rectangle. Empty
// rectangles are skipped; the order and overlaps are free.
void RegionFromBoxes(pixman_region32_t* rgn, std::vector<pixman_box32_t>& boxes);

// The rim of rgn: the pels of rgn within cx pels horizontally or cy pels vertically of a pel
// outside it. out is initialised by the caller.
void RegionRim(pixman_region32_t* out, const pixman_region32_t* rgn, LONG cx, LONG cy);

}  // namespace pm
