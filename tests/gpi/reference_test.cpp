// Composed scenes against reference images (exact compare). On a mismatch the actual image and
// a diff (changed pels red on a dimmed copy) go to the test output folder. With
// QX_UPDATE_REFERENCE=1 the references are (re)written instead.
#include <functional>

#include "canvas.h"
#include "reference_image.h"

using gpitest::Box;
using gpitest::Canvas;
using gpitest::LineTo;
using gpitest::Move;

namespace {

// Draws three composed scenes on small canvases and compares the resulting pels with stored PNG
// references. Each test creates its own Canvas, paints the whole of it through Background, draws
// through the canvas's presentation space and hands the finished pels to CheckReference under a
// name that selects the reference file. Colour, pattern, line type and arc parameters stay in
// force between calls, so the order of the drawing steps is part of each picture.
void CheckReference(const Canvas& cv, const std::string& name) {
  qxtest::CheckReferenceImage(cv.Pels(), cv.Width(), cv.Height(), "gpi/reference/" + name + ".png",
                              name);
}

// Box corners are inclusive, hence the minus one: a 160x120 canvas is filled from (0,0) to
// (159,119). The background colour stays current afterwards, so callers set their own before
// drawing.
void Background(HPS hps, LONG w, LONG h) {
  GpiSetColor(hps, 0xF0F0E8);
  Box(hps, DRO_FILL, 0, 0, w - 1, h - 1);
}

TEST(GpiReference, Shapes) {
  Canvas cv(160, 120);
  HPS h = cv.hps;
  Background(h, 160, 120);
  GpiSetColor(h, 0x2050C0);
  Box(h, DRO_FILL, 8, 8, 60, 50, 16, 12);
  GpiSetColor(h, 0x000000);
  Box(h, DRO_OUTLINE, 8, 8, 60, 50, 16, 12);
  GpiSetColor(h, 0xC03030);
  GpiSetPattern(h, PATSYM_DIAG1);
  Box(h, DRO_FILL, 70, 8, 150, 50);
  // Without this reset the interior of the ellipse below would be hatched too.
  GpiSetPattern(h, PATSYM_SOLID);
  // Half axes of 30 and 20, so the full arc around (40,85) spans x 10 to 70 and y 65 to 105.
  ARCPARAMS ap = {30, 20, 0, 0};
  GpiSetArcParams(h, &ap);
  GpiSetColor(h, 0x30A040);
  Move(h, 40, 85);
  GpiFullArc(h, DRO_OUTLINEFILL, MAKEFIXED(1, 0));
  GpiSetColor(h, 0x000000);
  GpiSetLineType(h, LINETYPE_DASHDOT);
  // A partial arc first draws a line from the current position to its start point, so this move
  // adds a dash-dot line from (80,60) to the arc's 20 degree point.
  Move(h, 80, 60);
  POINTL c = {115, 85};
  ap = {28, 28, 0, 0};
  GpiSetArcParams(h, &ap);
  GpiPartialArc(h, &c, MAKEFIXED(1, 0), MAKEFIXED(20, 0), MAKEFIXED(270, 0));
  GpiSetLineType(h, LINETYPE_SOLID);
  // The points visit every second tip, so the edges cross; winding mode fills the centre that
  // alternate mode would leave open.
  const POINTL star[] = {{115, 112}, {131, 64}, {90, 94}, {140, 94}, {99, 64}};
  POLYGON pg = {5, const_cast<POINTL*>(star)};
  GpiSetColor(h, 0xE0A000);
  GpiSetMix(h, FM_XOR);
  GpiPolygons(h, 1, &pg, POLYGON_WINDING, POLYGON_INCL);
  CheckReference(cv, "shapes");
}

TEST(GpiReference, StrokesAndClip) {
  Canvas cv(160, 120);
  HPS h = cv.hps;
  Background(h, 160, 120);
  RECTL outer = {4, 4, 156, 116}, hole = {60, 40, 100, 80};
  // Clipping starts after the background is painted, so the margin and the hole keep the
  // background colour.
  GpiIntersectClipRectangle(h, &outer);
  GpiExcludeClipRectangle(h, &hole);
  const POINTL zig[] = {{40, 100}, {70, 20}, {100, 100}, {130, 20}, {150, 60}};
  struct Pen {
    LONG width, end, join;
    uint32_t colour;
  } pens[] = {{8, LINEEND_ROUND, LINEJOIN_ROUND, 0x3060B0},
              {4, LINEEND_FLAT, LINEJOIN_BEVEL, 0xB04020},
              {0, LINEEND_FLAT, LINEJOIN_BEVEL, 0x000000}};
  LONG dy = 0;
  for (const Pen& p : pens) {
    GpiSetColor(h, p.colour);
    GpiSetLineWidthGeom(h, p.width);
    GpiSetLineEnd(h, p.end);
    GpiSetLineJoin(h, p.join);
    // The geometric width, ends and joins take effect when a path is stroked. Stroking also uses
    // the path up, so id 1 is free again for the next pen.
    GpiBeginPath(h, 1);
    Move(h, 10, 20 + dy);
    std::vector<POINTL> pts(std::begin(zig), std::end(zig));
    for (POINTL& q : pts) q.y = std::min<LONG>(q.y + dy, 115);
    GpiPolyLine(h, static_cast<LONG>(pts.size()), pts.data());
    GpiEndPath(h);
    GpiStrokePath(h, 1, 0);
    dy += 6;
  }
  // A pie through a path, then its outline with a dotted line.
  ARCPARAMS ap = {25, 18, 0, 0};
  GpiSetArcParams(h, &ap);
  GpiSetColor(h, 0x60A060);
  GpiSetPattern(h, PATSYM_HALFTONE);
  GpiBeginPath(h, 1);
  // Starting at the centre makes the arc's joining line the first radius; the LineTo back to the
  // centre adds the second.
  Move(h, 40, 60);
  POINTL c = {40, 60};
  GpiPartialArc(h, &c, MAKEFIXED(1, 0), MAKEFIXED(30, 0), MAKEFIXED(240, 0));
  LineTo(h, 40, 60);
  GpiEndPath(h);
  GpiFillPath(h, 1, 0);
  GpiSetPattern(h, PATSYM_SOLID);
  GpiSetColor(h, 0x000000);
  GpiSetLineType(h, LINETYPE_DOT);
  Box(h, DRO_OUTLINE, 110, 30, 150, 70, 40, 40);
  CheckReference(cv, "strokes_clip");
}

TEST(GpiReference, PatternsAndLineTypes) {
  Canvas cv(200, 120);
  HPS h = cv.hps;
  Background(h, 200, 120);
  // Every pattern symbol in a 22x22 box, colour on an overpainted back colour.
  GpiSetBackMix(h, BM_OVERPAINT);
  GpiSetBackColor(h, 0xFFFFFF);
  for (LONG s = PATSYM_DENSE1; s <= PATSYM_DIAGHATCH; ++s) {
    // Eight boxes per row, going down: symbol 10 has i = 9 and lands at x = 28, y = 70.
    LONG i = s - 1, x = 4 + (i % 8) * 24, y = 94 - (i / 8) * 24;
    GpiSetColor(h, 0x204080 + 0x0A0000 * s);
    GpiSetPattern(h, s);
    Box(h, DRO_FILL, x, y, x + 21, y + 21);
  }
  GpiSetBackMix(h, BM_LEAVEALONE);
  GpiSetPattern(h, PATSYM_SOLID);
  // Every line type along a zig-zag polyline.
  GpiSetColor(h, 0x000000);
  for (LONG t = LINETYPE_DOT; t <= LINETYPE_ALTERNATE; ++t) {
    GpiSetLineType(h, t);
    // Rows are 4 apart while each line stays between y - 1 and y + 2, so neighbours never touch.
    LONG y = 36 - (t - 1) * 4;
    Move(h, 4, y);
    const POINTL pts[] = {{60, y}, {64, y + 2}, {120, y + 2}, {196, y - 1}};
    GpiPolyLine(h, 4, pts);
  }
  CheckReference(cv, "patterns_linetypes");
}

}  // namespace
