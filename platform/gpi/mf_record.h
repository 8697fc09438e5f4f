// The metafile DC's recorder: what the drawing primitives hand it when their PS is associated
// with an OD_METAFILE context (PresSpace::recorder set). Points are device pels (y up), after
// the page mapping; each hook reads the attributes it needs from the PS and writes the set
// orders that changed before its drawing order.
#pragma once
#include "gpi/engine.h"

namespace pm {

struct BlitSource;
struct BlitJob;

void MfRecPolyLine(PresSpace* ps, POINTL start, const POINTL* pts, size_t n);
void MfRecBox(PresSpace* ps, LONG control, POINTL a, POINTL b, LONG hr, LONG vr);
// Polygons filled by the area attributes, with or without the boundary in the line colour.
void MfRecPolygons(PresSpace* ps, const std::vector<Contour>& contours, bool winding,
                   bool boundary);
// The figures of the PS's current path: filled (area attributes), outlined (line
// attributes), or stroked (the path's wide outline, in the area attributes).
void MfRecFillPath(PresSpace* ps, bool winding);
void MfRecOutlinePath(PresSpace* ps);
void MfRecStrokePath(PresSpace* ps);
// An arc or ellipse drawn outside a path: the figure the path code would make of it, as a
// polyline, an area or both.
void MfRecFigure(PresSpace* ps, const PathFigure& f, LONG control);
void MfRecText(PresSpace* ps, POINTL at, const UCHAR* s, LONG n);
void MfRecBlit(PresSpace* ps, const BlitJob& job, const BlitSource& src);

}  // namespace pm
