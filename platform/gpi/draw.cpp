// The drawing primitives: pels, lines and polylines, boxes, arcs and polygons. Inside a path
// bracket they add figures to the path instead of drawing.
#include <algorithm>
#include <cmath>

#include "gpi/engine.h"
#include "gpi/mf_record.h"
#include "gpi/path.h"

using namespace pm;

namespace {

RECTL BoundsOf(const POINTL* p, size_t n) {
  RECTL r = {p[0].x, p[0].y, p[0].x + 1, p[0].y + 1};
  for (size_t i = 1; i < n; ++i) {
    r.xLeft = std::min(r.xLeft, p[i].x);
    r.yBottom = std::min(r.yBottom, p[i].y);
    r.xRight = std::max(r.xRight, p[i].x + 1);
    r.yTop = std::max(r.yTop, p[i].y + 1);
  }
  return r;
}

// Thin lines from the current position through pts (device pels), drawn with the line
// attributes; the line type runs on from the previous call until the next move.
void DrawPolyline(PresSpace* ps, POINTL start, const POINTL* pts, size_t n) {
  RECTL bounds = BoundsOf(pts, n);
  bounds.xLeft = std::min(bounds.xLeft, start.x);
  bounds.yBottom = std::min(bounds.yBottom, start.y);
  bounds.xRight = std::max(bounds.xRight, start.x + 1);
  bounds.yTop = std::max(bounds.yTop, start.y + 1);
  NoteBounds(ps, bounds);  // the pels' writer marks the surface
  LineStyle style(ps->attrs.line.type, ps->stylePhase);
  if (style.Invisible()) return;
  Brush brush = LineBrush(ps);
  RECTL box;
  if (style.Solid() && (n == 1 || RepaintSafe(brush.fgMix)) && DirectClip(ps, &box)) {
    // Straight into the pels; a joint drawn twice is harmless in such a mix.
    for (size_t i = 0; i < n; ++i) DirectLine(ps, brush, box, i ? pts[i - 1] : start, pts[i]);
    NoteSurfaceChanged(ps, bounds);
    if (n > 1) ps->stylePhase = style.Phase();
    return;
  }
  PelChain chain(RasterWindow(ps), &style);
  if (n == 1 && style.Solid() && !gReferencePath) {
    std::vector<Span> spans;
    chain.SetSpanOutput(&spans);
    chain.Line(start, pts[0], false);
    WriteSpans(ps, brush, spans.data(), spans.size());
    return;
  }
  for (size_t i = 0; i < n; ++i) chain.Line(i ? pts[i - 1] : start, pts[i], i > 0);
  ps->stylePhase = style.Phase();
  chain.Flush(ps, brush);
}

// The figure an arc or ellipse makes in a path, for the metafile recorder (flattened as the
// path code flattens it).
template <typename F>
PathFigure RecordedFigure(PresSpace* ps, F addToPath) {
  PathState saved = std::move(ps->path);
  ps->path = PathState();
  ps->path.building = true;
  addToPath();
  PathFigure f;
  if (!ps->path.figures.empty()) f = std::move(ps->path.figures.front());
  ps->path = std::move(saved);
  return f;
}

double Radius(LONG axis, FIXED mult) {
  return std::fabs(static_cast<double>(axis) * static_cast<double>(mult) / 65536.0);
}

// Boundary pels of a row shape drawn as a thin figure with the line attributes. With a fill
// (underFill), the pels the line type leaves alone are filled instead, so the outline's gaps
// show the fill and not what lay beneath.
void DrawShapeOutline(PresSpace* ps, const RowShape& s, bool underFill) {
  LineStyle style(ps->attrs.line.type, 0);
  Brush line = LineBrush(ps);
  bool gapsFilled = underFill && line.bgMix == FM_LEAVEALONE;
  if (style.Invisible() && !gapsFilled) return;
  std::vector<POINTL> contour;
  ShapeContour(s, &contour);
  PelChain chain(RasterWindow(ps), &style);
  for (const POINTL& p : contour) chain.Pel(p.x, p.y);
  if (!gapsFilled) {
    chain.Flush(ps, line);
    return;
  }
  std::vector<StyledPel> pels, on;
  chain.TakePels(&pels);
  std::vector<Span> gaps;
  for (const StyledPel& p : pels) {
    if (p.on && !style.Invisible()) on.push_back(p);
    else gaps.push_back({p.y, p.x, p.x + 1});
  }
  NormalizeSpans(&gaps);
  WriteSpans(ps, AreaBrush(ps), gaps.data(), gaps.size());
  WritePels(ps, line, on.data(), on.size());
}

// Rows of a row shape as spans; interiorOnly leaves out the boundary pels.
void ShapeSpans(const RowShape& s, bool interiorOnly, const RECTL& win, std::vector<Span>* out) {
  LONG lo = std::max(s.y0, win.yBottom), hi = std::min(s.y1, win.yTop - 1);
  for (LONG y = lo; y <= hi; ++y) {
    size_t i = static_cast<size_t>(y - s.y0);
    LONG l = s.left[i], r = s.right[i];
    if (interiorOnly) {
      if (y == s.y0 || y == s.y1) continue;
      l = std::max({l + 1, s.left[i - 1], s.left[i + 1]});
      r = std::min({r - 1, s.right[i - 1], s.right[i + 1]});
    }
    LONG a = std::max(l, win.xLeft), b = std::min(r + 1, win.xRight);
    if (a < b) out->push_back({y, a, b});
  }
}

// Fill and/or outline of a convex shape within the clip window. Rows outside the window are
// not built (so huge boxes stay cheap); the outline of a clipped shape is traced on what is
// left plus one row either side.
void DrawRoundBox(PresSpace* ps, LONG control, LONG x0, LONG y0, LONG x1, LONG y1, LONG hr,
                  LONG vr) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  bool fill = control & DRO_FILL, outline = control & DRO_OUTLINE;
  if (fill && !outline && (hr <= 0 || vr <= 0) && CanDraw(ps)) {
    // The plain box: straight to the rectangle fill (which notes the boundary).
    FillDeviceRect(ps, AreaBrush(ps), {x0, y0, x1 + 1, y1 + 1});
    return;
  }
  NoteBounds(ps, {x0, y0, x1 + 1, y1 + 1});  // the span writer marks the surface
  RECTL win = RasterWindow(ps);
  if (win.xLeft >= win.xRight || win.yBottom >= win.yTop) return;
  if (x1 < win.xLeft - 1 || x0 > win.xRight || y1 < win.yBottom - 1 || y0 > win.yTop) return;
  RasterScratch& buf = RasterBuffers(ps);
  RowShape& s = buf.shape;
  RoundBoxShape(x0, y0, x1, y1, hr, vr, ShapeLimit({x0, y0, x1, y1}, win), &s);
  if (fill) {
    const Brush area = AreaBrush(ps);
    RECTL box;
    if (!outline && !area.cell && !area.tile && DirectClip(ps, &box)) {
      WriteShapeRows(ps, area, s, box);
    } else {
      buf.spans.clear();
      ShapeSpans(s, outline, win, &buf.spans);
      WriteSpans(ps, area, buf.spans.data(), buf.spans.size());
    }
  }
  if (outline) DrawShapeOutline(ps, s, fill);
  buf.Trim();
}

void ArcPoint(double cx, double cy, double rx, double ry, double deg, POINTL* out) {
  double t = deg * M_PI / 180.0;
  out->x = static_cast<LONG>(std::lround(cx + rx * std::cos(t)));
  out->y = static_cast<LONG>(std::lround(cy + ry * std::sin(t)));
}

// Thin arc: line from the current position to the arc start, then the ellipse's boundary pels
// inside the angle range, counter-clockwise for a positive sweep.
void DrawArc(PresSpace* ps, POINTL cp, POINTL c, double rx, double ry, double start,
             double sweep, POINTL* endOut) {
  POINTL s0, s1;
  ArcPoint(c.x, c.y, rx, ry, start, &s0);
  ArcPoint(c.x, c.y, rx, ry, start + sweep, &s1);
  *endOut = s1;
  LONG irx = static_cast<LONG>(std::lround(rx)), iry = static_cast<LONG>(std::lround(ry));
  POINTL corners[3] = {cp, {c.x - irx, c.y - iry}, {c.x + irx, c.y + iry}};
  NoteDrawn(ps, BoundsOf(corners, 3));
  LineStyle style(ps->attrs.line.type, ps->stylePhase);
  if (style.Invisible()) return;
  RECTL win = RasterWindow(ps);
  PelChain chain(win, &style);
  chain.Line(cp, s0, false);
  {
    RECTL box = {c.x - irx, c.y - iry, c.x + irx, c.y + iry};
    RowShape shape = RoundBoxShape(box.xLeft, box.yBottom, box.xRight, box.yTop, 2 * irx + 1,
                                   2 * iry + 1, ShapeLimit(box, win));
    std::vector<POINTL> contour;
    ShapeContour(shape, &contour);
    bool reverse = sweep < 0;
    double from = reverse ? start + sweep : start, span = std::fabs(sweep);
    struct Item {
      double rel;
      POINTL p;
    };
    std::vector<Item> sel;
    for (const POINTL& p : contour) {
      double a = std::atan2(double(p.y - c.y) * std::max(rx, 1e-9), double(p.x - c.x) * std::max(ry, 1e-9)) * 180.0 / M_PI;
      double rel = std::fmod(a - from + 720.0 * 4, 360.0);
      if (span >= 360.0 || rel <= span + 1e-9) sel.push_back({rel, p});
    }
    std::stable_sort(sel.begin(), sel.end(), [&](const Item& x, const Item& y) {
      return reverse ? x.rel > y.rel : x.rel < y.rel;
    });
    for (const Item& it : sel) chain.Pel(it.p.x, it.p.y);
  }
  ps->stylePhase = style.Phase();
  chain.Flush(ps, LineBrush(ps));
}

// The circle through three points: centre and radius (false when they are collinear).
bool Circle3(POINTL a, POINTL b, POINTL c, double* cx, double* cy, double* r) {
  double ax = a.x, ay = a.y, bx = b.x, by = b.y, qx = c.x, qy = c.y;
  double d = 2 * (ax * (by - qy) + bx * (qy - ay) + qx * (ay - by));
  if (std::fabs(d) < 1e-9) return false;
  double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = qx * qx + qy * qy;
  *cx = (a2 * (by - qy) + b2 * (qy - ay) + c2 * (ay - by)) / d;
  *cy = (a2 * (qx - bx) + b2 * (ax - qx) + c2 * (bx - ax)) / d;
  *r = std::hypot(ax - *cx, ay - *cy);
  return true;
}

}  // namespace

extern "C" {

// Clears the whole device to the reset colour (entry 0 of the colour table; white in RGB mode).
BOOL APIENTRY GpiErase(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  if (!ps) return FALSE;
  Brush b;
  b.fg = ps->colors.rgbMode || ps->colors.entries.empty() ? 0xFFFFFF : ps->colors.entries[0];
  b.fgMix = FM_OVERPAINT;
  FillDeviceRect(ps, b, {0, 0, ps->devWidth, ps->devHeight});
  return TRUE;
}

BOOL APIENTRY GpiMove(HPS hps, const POINTL* pptlPoint) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !pptlPoint) return FALSE;
  ps->attrs.currentPos = *pptlPoint;
  ps->stylePhase = 0;
  if (ps->path.building) PathMove(ps, DevicePoint(ps, *pptlPoint));
  return TRUE;
}

LONG APIENTRY GpiSetPel(HPS hps, const POINTL* pptlPoint) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !pptlPoint) return GPI_ERROR;
  POINTL d = DevicePoint(ps, *pptlPoint);
  if (ps->recorder) MfRecPolyLine(ps, d, &d, 1);
  StyledPel p = {d.x, d.y, true};
  WritePels(ps, LineBrush(ps), &p, 1);
  return GPI_OK;
}

LONG APIENTRY GpiQueryPel(HPS hps, const POINTL* pptlPoint) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !pptlPoint || !ps->target.bits) return CLR_ERROR;
  POINTL d = DevicePoint(ps, *pptlPoint);
  if (!pixman_region32_contains_point(const_cast<pixman_region32_t*>(EffectiveClip(ps)), d.x, d.y,
                                      nullptr))
    return CLR_ERROR;
  return ColorToAttr(ps, *PelAt(ps, d.x, d.y));
}

LONG APIENTRY GpiLine(HPS hps, const POINTL* pptlEndPoint) {
  return GpiPolyLine(hps, 1, pptlEndPoint);
}

LONG APIENTRY GpiPolyLine(HPS hps, LONG lCount, const POINTL* aptlPoints) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || lCount < 0 || (lCount && !aptlPoints)) return GPI_ERROR;
  if (lCount == 0) return GPI_OK;
  // A few points stay on the stack (single lines are the common call).
  POINTL local[8];
  std::vector<POINTL> heap;
  POINTL* dev = local;
  if (lCount > 8) {
    heap.resize(static_cast<size_t>(lCount));
    dev = heap.data();
  }
  for (LONG i = 0; i < lCount; ++i) dev[i] = DevicePoint(ps, aptlPoints[i]);
  POINTL start = DevicePoint(ps, ps->attrs.currentPos);
  ps->attrs.currentPos = aptlPoints[lCount - 1];
  if (ps->path.building) {
    PathLines(ps, start, dev, static_cast<size_t>(lCount));
    return GPI_OK;
  }
  if (ps->recorder) MfRecPolyLine(ps, start, dev, static_cast<size_t>(lCount));
  DrawPolyline(ps, start, dev, static_cast<size_t>(lCount));
  return GPI_OK;
}

LONG APIENTRY GpiBox(HPS hps, LONG lControl, const POINTL* pptlPoint, LONG lHRound, LONG lVRound) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !pptlPoint || lControl < DRO_FILL || lControl > DRO_OUTLINEFILL) return GPI_ERROR;
  POINTL a = DevicePoint(ps, ps->attrs.currentPos), b = DevicePoint(ps, *pptlPoint);
  // Rounding axes are page lengths: map them like a distance.
  LONG hr = 0, vr = 0;
  if (lHRound || lVRound) {
    POINTL o = DevicePoint(ps, {0, 0});
    auto mag = [](LONG v) { return static_cast<LONG>(std::min<int64_t>(std::llabs(v), INT32_MAX)); };
    POINTL rr = DevicePoint(ps, {mag(lHRound), mag(lVRound)});
    hr = static_cast<LONG>(std::llabs(int64_t{rr.x} - o.x));
    vr = static_cast<LONG>(std::llabs(int64_t{rr.y} - o.y));
  }
  if (ps->path.building) {
    PathBox(ps, a, b, hr, vr);
    return GPI_OK;
  }
  if (ps->recorder) MfRecBox(ps, lControl, a, b, hr, vr);
  DrawRoundBox(ps, lControl, a.x, a.y, b.x, b.y, hr, vr);
  return GPI_OK;
}

LONG APIENTRY GpiFullArc(HPS hps, LONG lControl, FIXED fxMultiplier) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || lControl < DRO_FILL || lControl > DRO_OUTLINEFILL || fxMultiplier < 0) return GPI_ERROR;
  POINTL c = DevicePoint(ps, ps->attrs.currentPos);
  double rx = std::min<double>(Radius(ps->attrs.arc.lP, fxMultiplier), kCoordLimit);
  double ry = std::min<double>(Radius(ps->attrs.arc.lQ, fxMultiplier), kCoordLimit);
  LONG irx = static_cast<LONG>(std::min<double>(std::lround(rx), kCoordLimit));
  LONG iry = static_cast<LONG>(std::min<double>(std::lround(ry), kCoordLimit));
  if (ps->path.building) {
    PathEllipse(ps, c, rx, ry);
    return GPI_OK;
  }
  if (ps->recorder) MfRecFigure(ps, RecordedFigure(ps, [&] { PathEllipse(ps, c, rx, ry); }), lControl);
  DrawRoundBox(ps, lControl, c.x - irx, c.y - iry, c.x + irx, c.y + iry, 2 * irx + 1, 2 * iry + 1);
  return GPI_OK;
}

LONG APIENTRY GpiPartialArc(HPS hps, const POINTL* pptlCenter, FIXED fxMultiplier,
                            FIXED fxStartAngle, FIXED fxSweepAngle) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !pptlCenter || fxMultiplier < 0) return GPI_ERROR;
  POINTL c = DevicePoint(ps, *pptlCenter);
  POINTL cp = DevicePoint(ps, ps->attrs.currentPos);
  double rx = std::min<double>(Radius(ps->attrs.arc.lP, fxMultiplier), kCoordLimit);
  double ry = std::min<double>(Radius(ps->attrs.arc.lQ, fxMultiplier), kCoordLimit);
  double start = fxStartAngle / 65536.0, sweep = fxSweepAngle / 65536.0;
  sweep = std::clamp(sweep, -3600.0, 3600.0);
  POINTL end;
  if (ps->path.building) {
    PathArc(ps, cp, c, rx, ry, start, sweep, &end);
  } else {
    if (ps->recorder)
      MfRecFigure(ps, RecordedFigure(ps, [&] { PathArc(ps, cp, c, rx, ry, start, sweep, &end); }),
                  DRO_OUTLINE);
    DrawArc(ps, cp, c, rx, ry, start, sweep, &end);
  }
  // The new position in world coordinates: the arc end mapped back through the page.
  if (ps->identityMap) {
    ps->attrs.currentPos = end;
  } else {
    double t = (start + sweep) * M_PI / 180.0;
    ps->attrs.currentPos = {
        static_cast<LONG>(std::lround(pptlCenter->x + Radius(ps->attrs.arc.lP, fxMultiplier) * std::cos(t))),
        static_cast<LONG>(std::lround(pptlCenter->y + Radius(ps->attrs.arc.lQ, fxMultiplier) * std::sin(t)))};
  }
  return GPI_OK;
}

LONG APIENTRY GpiPointArc(HPS hps, const POINTL* pptl2) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !pptl2) return GPI_ERROR;
  POINTL a = DevicePoint(ps, ps->attrs.currentPos);
  POINTL b = DevicePoint(ps, pptl2[0]), e = DevicePoint(ps, pptl2[1]);
  double cx, cy, r;
  if (!Circle3(a, b, e, &cx, &cy, &r) || r > kCoordLimit) {
    POINTL pts[2] = {pptl2[0], pptl2[1]};  // collinear: two lines
    return GpiPolyLine(hps, 2, pts);
  }
  auto ang = [&](POINTL p) { return std::atan2(p.y - cy, p.x - cx) * 180.0 / M_PI; };
  double sa = ang(a), sb = ang(b), se = ang(e);
  auto ccw = [](double from, double to) { return std::fmod(to - from + 720.0, 360.0); };
  double sweep = ccw(sa, se);
  if (ccw(sa, sb) > sweep) sweep -= 360.0;  // the middle point lies on the clockwise side
  POINTL c = {static_cast<LONG>(std::lround(cx)), static_cast<LONG>(std::lround(cy))};
  POINTL end;
  if (ps->path.building) {
    PathArc(ps, a, c, r, r, sa, sweep, &end);
  } else {
    if (ps->recorder)
      MfRecFigure(ps, RecordedFigure(ps, [&] { PathArc(ps, a, c, r, r, sa, sweep, &end); }),
                  DRO_OUTLINE);
    DrawArc(ps, a, c, r, r, sa, sweep, &end);
  }
  ps->attrs.currentPos = pptl2[1];
  return GPI_OK;
}

LONG APIENTRY GpiPolygons(HPS hps, ULONG ulCount, const POLYGON* paplgn, ULONG flOptions,
                          ULONG flModel) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || (ulCount && !paplgn)) return GPI_ERROR;
  // The PS's scratch keeps the figures' storage: a polygon a call allocates nothing.
  RasterScratch& buf = RasterBuffers(ps);
  std::vector<Contour>& contours = buf.contours;
  size_t held = 0;
  for (const Contour& c : contours) held += c.capacity();
  if (held > 4096) std::vector<Contour>().swap(contours);  // a huge call before this one
  size_t used = 0;
  RECTL bounds = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};  // of the pels, as they come
  for (ULONG i = 0; i < ulCount; ++i) {
    if (paplgn[i].ulPoints && !paplgn[i].aPointl) return GPI_ERROR;
    if (paplgn[i].ulPoints > (1u << 20)) return GPI_ERROR;
    if (!paplgn[i].ulPoints) continue;
    if (used == contours.size()) contours.emplace_back();
    Contour& c = contours[used++];
    const ULONG n = paplgn[i].ulPoints;
    const POINTL* in = paplgn[i].aPointl;
    c.resize(n);
    FxPoint* out = c.data();
    auto add = [&](ULONG k, POINTL d) {
      bounds = {std::min(bounds.xLeft, d.x), std::min(bounds.yBottom, d.y),
                std::max(bounds.xRight, d.x + 1), std::max(bounds.yTop, d.y + 1)};
      out[k] = {int64_t{d.x} * kFx, int64_t{d.y} * kFx};
    };
    if (ps->identityMap) {  // the mapping asked once, not for every point
      for (ULONG k = 0; k < n; ++k) add(k, CutToLimit(in[k]));
    } else {
      for (ULONG k = 0; k < n; ++k) add(k, DevicePoint(ps, in[k]));
    }
  }
  contours.resize(used);
  if (ps->path.building) {
    for (const Contour& c : contours) PathPolygon(ps, c);
    return GPI_OK;
  }
  if (!used) return GPI_OK;
  NoteBounds(ps, bounds);  // the pels' writers mark the surface
  if (ps->recorder)
    MfRecPolygons(ps, contours, flOptions & POLYGON_WINDING, flOptions & POLYGON_BOUNDARY);
  FillAndOutline(ps, contours, flOptions & POLYGON_WINDING, !(flModel & POLYGON_EXCL),
                 flOptions & POLYGON_BOUNDARY);
  return GPI_OK;
}

}  // extern "C"
