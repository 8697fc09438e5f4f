// Paths: the figures that primitives add between GpiBeginPath and GpiEndPath, and the fill
// with boundary that polygons share with them.
#pragma once
#include "gpi/engine.h"

namespace pm {

void PathMove(PresSpace* ps, POINTL p);
void PathLines(PresSpace* ps, POINTL start, const POINTL* pts, size_t n);
void PathBox(PresSpace* ps, POINTL a, POINTL b, LONG hr, LONG vr);
void PathEllipse(PresSpace* ps, POINTL c, double rx, double ry);
void PathArc(PresSpace* ps, POINTL cp, POINTL c, double rx, double ry, double start,
             double sweep, POINTL* end);
void PathPolygon(PresSpace* ps, const Contour& c);

// Fills contours with the area attributes. inclBoundary adds the thin outline's pels to the
// fill; drawBoundary draws that outline with the line attributes instead. Each pel once.
void FillAndOutline(PresSpace* ps, const std::vector<Contour>& contours, bool winding,
                    bool inclBoundary, bool drawBoundary);

// The pels a fill of the current path covers (as GpiFillPath would), as a device region.
bool PathRegion(PresSpace* ps, LONG options, pixman_region32_t* out);

}  // namespace pm
