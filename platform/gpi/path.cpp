// Paths: building figures, filling, stroking with geometric wide lines, outlining, turning a
// path into its stroke and using it as a clip.
#include "gpi/path.h"

#include "gpi/mf_record.h"
#include "gpi/region.h"

#include <algorithm>
#include <cmath>

using namespace pm;

namespace pm {

namespace {

// Pens wider than this are drawn this wide (far beyond any surface, and products stay in
// 64 bits).
constexpr LONG kMaxPen = 1 << 20;

// Points a path holds; beyond, the path overflows and the call using it fails.
constexpr size_t kMaxPathPoints = 1 << 14;

// Reserves n points before anything is stored. Once overflow is set, every later request fails
// too, even one that would fit, until the path is dropped or begun anew. With 16380 points held, a
// request for 5 makes 16385, over the cap of 16384, so it overflows.
bool Room(PresSpace* ps, size_t n) {
  PathState& path = ps->path;
  if (path.overflow || path.points + n > kMaxPathPoints) {
    path.overflow = true;
    return false;
  }
  path.points += n;
  return true;
}

FxPoint ToFx(POINTL p) { return {int64_t{p.x} * kFx, int64_t{p.y} * kFx}; }

// start is used only when a new figure begins; while a figure is open it goes on from its last
// point. The caller reserves the room first. The reference points into the figures vector, so
// adding another figure may invalidate it.
PathFigure& OpenFigure(PresSpace* ps, POINTL start) {
  PathState& path = ps->path;
  if (!path.open || path.figures.empty()) {
    path.figures.push_back(PathFigure());
    path.figures.back().pts.push_back(ToFx(start));
    path.open = true;
  }
  return path.figures.back();
}

// A figure that holds only the move that started it is no figure: a box, an ellipse or a
// polygon that follows starts its own, and so does the next move; the end of the path drops
// a last one. It paints nothing, whatever the pen (a line to the same point is a dot).
void DropLoneMove(PathState& path) {
  if (path.figures.empty() || path.figures.back().pts.size() != 1) return;
  path.figures.pop_back();
  path.points -= 1;
  path.open = false;
}

void AddClosed(PresSpace* ps, Contour c) {
  DropLoneMove(ps->path);
  if (!Room(ps, c.size())) return;
  PathFigure f;
  f.pts = std::move(c);
  f.closed = true;
  ps->path.figures.push_back(std::move(f));
  ps->path.open = false;
}

// Points of an elliptic arc, flattened finely enough that the chords stay within 1/8 pel.
void ArcPoints(double cx, double cy, double rx, double ry, double start, double sweep,
               Contour* out) {
  double r = std::max(rx, ry);
  // A chord spanning angle s leaves the arc by r * (1 - cos(s / 2)); setting that to 1/8 gives the
  // step. For r = 100 the step is 2 * acos(0.99875), about 0.1 radian, so a quarter turn (1.571)
  // takes 16 chords and yields 17 points.
  double step = r > 1 ? 2 * std::acos(std::max(0.0, 1 - 0.125 / r)) : M_PI / 4;
  double rad = std::fabs(sweep) * M_PI / 180.0;
  // At least one chord, so that a zero sweep does not divide by zero below.
  int n = std::clamp(static_cast<int>(std::ceil(rad / step)), 1, 4096);
  for (int i = 0; i <= n; ++i) {
    double t = (start + sweep * i / n) * M_PI / 180.0;
    out->push_back({std::llround((cx + rx * std::cos(t)) * kFx), std::llround((cy + ry * std::sin(t)) * kFx)});
  }
}

// The rectangle of the window where pels matter for a region: the target's extent.
RECTL TargetWindow(PresSpace* ps) {
  // Surface coordinates are shifted into those of the PS: with originX 10 and a target 100 wide, x
  // runs from -10 to 90.
  if (ps->surfacePS && ps->target.bits)
    return {-ps->originX, -ps->originY, ps->target.width - ps->originX, ps->target.height - ps->originY};
  return {0, 0, ps->devWidth, ps->devHeight};
}

std::vector<Contour> FigureContours(const PathState& path) {
  std::vector<Contour> out;
  for (const PathFigure& f : path.figures)
    if (!f.pts.empty()) out.push_back(f.pts);
  return out;
}

void PathSpans(PresSpace* ps, LONG options, const RECTL& win, std::vector<Span>* spans) {
  std::vector<Contour> contours = FigureContours(ps->path);
  // The pieces of a stroke overlap, and counting crossings alternately would punch holes where
  // they do, so a stroked path is filled winding whatever the options say. It also gets no outline
  // below, as the pieces already have the pen's full width.
  bool winding = ps->path.stroked || (options & FPATH_WINDING);
  FillContours(contours, winding, win, spans);
  if (!ps->path.stroked && !(options & FPATH_EXCL)) ContourOutlineSpans(contours, win, spans);
  NormalizeSpans(spans);
}

// Half-open bounds in whole pels, each point rounded to the nearest with halves going up. A single
// point at (3, 4) gives 3, 4, 4, 5; a path without points gives an empty rectangle at the origin.
RECTL PathBounds(const PathState& path) {
  RECTL r = {0, 0, 0, 0};
  bool any = false;
  for (const PathFigure& f : path.figures) {
    for (const FxPoint& p : f.pts) {
      LONG x = static_cast<LONG>(std::floor(static_cast<double>(p.x) / kFx + 0.5));
      LONG y = static_cast<LONG>(std::floor(static_cast<double>(p.y) / kFx + 0.5));
      // The first point sets the rectangle; growing it from zeros would pull the origin into the
      // bounds.
      if (!any) {
        r = {x, y, x + 1, y + 1};
        any = true;
      }
      r.xLeft = std::min(r.xLeft, x);
      r.yBottom = std::min(r.yBottom, y);
      r.xRight = std::max(r.xRight, x + 1);
      r.yTop = std::max(r.yTop, y + 1);
    }
  }
  return r;
}

// Checks that path 1 exists and its bracket has ended. On success the path stays in place: callers
// that consume it call ClearPath when done, while GpiModifyPath keeps it.
bool TakePath(PresSpace* ps, LONG lPath) {
  if (!ps || lPath != 1 || !ps->path.complete || ps->path.building) return false;
  if (ps->path.overflow) {  // too big to use: it is dropped
    ps->path = PathState();
    return false;
  }
  return true;
}

void ClearPath(PresSpace* ps) { ps->path = PathState(); }

// The path's figures stroked with the geometric pen (w = width + 1 pels wide) as pieces to
// fill with the winding rule, the pieces that cannot matter in window left out.
std::vector<Contour> StrokePieces(const PresSpace* ps, const RECTL& window) {
  const LineAttrs& l = ps->attrs.line;
  // An attribute width of 0 gives a pen one pel wide, a width of 3 gives four.
  double w = static_cast<double>(std::clamp<LONG>(l.geomWidth, 0, kMaxPen)) + 1.0;
  USHORT end = l.end == LINEEND_DEFAULT ? LINEEND_FLAT : l.end;
  USHORT join = l.join == LINEJOIN_DEFAULT ? LINEJOIN_BEVEL : l.join;
  std::vector<Contour> pieces;
  for (const PathFigure& f : ps->path.figures)
    StrokeContours(f.pts, f.closed, w, end, join, window, &pieces);
  CoverWindow(&pieces, window);
  return pieces;
}

}  // namespace

void PathMove(PresSpace* ps, POINTL p) {
  PathState& path = ps->path;
  DropLoneMove(path);  // moves in a row: the last one starts the figure
  if (!Room(ps, 1)) return;
  path.open = false;
  OpenFigure(ps, p);
}

void PathLines(PresSpace* ps, POINTL start, const POINTL* pts, size_t n) {
  // The extra point is for the start. It is counted even when the figure is already open and start
  // is not stored, so the count may exceed the points held but never falls short.
  if (!Room(ps, n + 1)) return;
  PathFigure& f = OpenFigure(ps, start);
  for (size_t i = 0; i < n; ++i) f.pts.push_back(ToFx(pts[i]));
}

void PathBox(PresSpace* ps, POINTL a, POINTL b, LONG hr, LONG vr) {
  LONG x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  // hr and vr are the full axes of the corner ellipse, cut to the box's sides: a box 10 wide with
  // hr 30 gets rx = 5, so neighbouring corners just meet.
  double rx = std::min<double>(hr, x1 - x0) / 2.0, ry = std::min<double>(vr, y1 - y0) / 2.0;
  Contour c;
  if (rx <= 0 || ry <= 0) {
    c = {ToFx({x0, y0}), ToFx({x1, y0}), ToFx({x1, y1}), ToFx({x0, y1})};
  } else {
    // Corners run counterclockwise from the bottom right. The straight sides need no points of
    // their own: each joins the end of one arc to the start of the next.
    ArcPoints(x1 - rx, y0 + ry, rx, ry, 270, 90, &c);
    ArcPoints(x1 - rx, y1 - ry, rx, ry, 0, 90, &c);
    ArcPoints(x0 + rx, y1 - ry, rx, ry, 90, 90, &c);
    ArcPoints(x0 + rx, y0 + ry, rx, ry, 180, 90, &c);
  }
  AddClosed(ps, std::move(c));
}

void PathEllipse(PresSpace* ps, POINTL c, double rx, double ry) {
  Contour pts;
  ArcPoints(c.x, c.y, rx, ry, 0, 360, &pts);
  // A full turn ends on its starting point, which a closed figure does not need twice.
  pts.pop_back();
  AddClosed(ps, std::move(pts));
}

void PathArc(PresSpace* ps, POINTL cp, POINTL c, double rx, double ry, double start,
             double sweep, POINTL* end) {
  Contour pts;
  ArcPoints(c.x, c.y, rx, ry, start, sweep, &pts);
  // The extra point is for cp, from which a straight line leads to the arc's first point. The end
  // position below is set even when the path has no room.
  if (Room(ps, pts.size() + 1)) {
    PathFigure& f = OpenFigure(ps, cp);
    f.pts.insert(f.pts.end(), pts.begin(), pts.end());
  }
  double t = (start + sweep) * M_PI / 180.0;
  *end = {static_cast<LONG>(std::lround(c.x + rx * std::cos(t))),
          static_cast<LONG>(std::lround(c.y + ry * std::sin(t)))};
}

void PathPolygon(PresSpace* ps, const Contour& c) { AddClosed(ps, c); }

void FillAndOutline(PresSpace* ps, const std::vector<Contour>& contours, bool winding,
                    bool inclBoundary, bool drawBoundary) {
  RECTL win = RasterWindow(ps);
  if (win.xLeft >= win.xRight || win.yBottom >= win.yTop) return;
  Brush area = AreaBrush(ps);
  RECTL box;
  if (!drawBoundary && !gReferencePath) {
    // Fill and boundary merged in a pel mask: each pel once, in runs, in any mix.
    RasterScratch& buf = RasterBuffers(ps);
    const bool direct = !area.cell && !area.tile && DirectClip(ps, &box);
    RECTL maskBox;
    if (ContourMaskBox(contours, direct ? box : win, &maskBox) && buf.mask.Reset(maskBox)) {
      // A narrow fill alone, written directly, takes its runs from the crossings as they are.
      const bool keepFlips = direct && !inclBoundary && buf.mask.Stride() <= 2;
      MaskContours(contours, winding, inclBoundary, &buf.mask, &buf, keepFlips);
      WriteMask(ps, area, buf.mask, direct, &buf.spans);
      buf.Trim();
      return;
    }
  }
  if (!drawBoundary && !area.cell && !area.tile && RepaintSafe(area.fgMix) && DirectClip(ps, &box)) {
    // Fill and boundary may overlap in this mix: the fill's spans go out as they are and the
    // boundary's lines straight to the pels, without merging the two.
    RasterScratch& buf = RasterBuffers(ps);
    buf.spans.clear();
    FillContours(contours, winding, box, &buf.spans, &buf);
    WriteSpans(ps, area, buf.spans.data(), buf.spans.size());
    buf.Trim();
    if (!inclBoundary) return;
    for (const Contour& c : contours) {
      for (size_t i = 0; i < c.size(); ++i)
        DirectLine(ps, area, box, NearestPel(c[i]), NearestPel(i + 1 < c.size() ? c[i + 1] : c[0]));
    }
    NoteSurfaceChanged(ps, box);
    return;
  }
  std::vector<Span> fill;
  FillContours(contours, winding, win, &fill);
  if (!drawBoundary) {
    if (inclBoundary) ContourOutlineSpans(contours, win, &fill);
    NormalizeSpans(&fill);
    WriteSpans(ps, area, fill.data(), fill.size());
    return;
  }
  // The boundary goes to the outline; the fill keeps the rest.
  std::vector<Span> edge;
  ContourOutlineSpans(contours, win, &edge);
  NormalizeSpans(&edge);
  if (inclBoundary) fill.insert(fill.end(), edge.begin(), edge.end());
  NormalizeSpans(&fill);
  std::vector<Span> rest;
  size_t k = 0;
  for (const Span& s : fill) {
    while (k < edge.size() && (edge[k].y < s.y || (edge[k].y == s.y && edge[k].x1 <= s.x0))) ++k;
    LONG x = s.x0;
    for (size_t j = k; j < edge.size() && edge[j].y == s.y && edge[j].x0 < s.x1; ++j) {
      if (edge[j].x0 > x) rest.push_back({s.y, x, edge[j].x0});
      x = std::max(x, edge[j].x1);
    }
    if (x < s.x1) rest.push_back({s.y, x, s.x1});
  }
  LineStyle style(ps->attrs.line.type, 0);
  Brush line = LineBrush(ps);
  PelChain chain(win, &style);
  for (const Contour& c : contours) {
    for (size_t i = 0; i < c.size(); ++i)
      chain.Line(NearestPel(c[i]), NearestPel(c[(i + 1) % c.size()]), i > 0);
  }
  if (line.bgMix != FM_LEAVEALONE) {
    WriteSpans(ps, AreaBrush(ps), rest.data(), rest.size());
    if (!style.Invisible()) chain.Flush(ps, line);
    return;
  }
  // Pels the line type leaves alone take the fill, so the boundary shows no holes. The chain
  // has each pel once, so these never meet the rest of the fill.
  chain.Flush(ps, line, &rest, style.Invisible());
  NormalizeSpans(&rest);
  WriteSpans(ps, AreaBrush(ps), rest.data(), rest.size());
}

bool PathRegion(PresSpace* ps, LONG options, pixman_region32_t* out) {
  std::vector<Span> spans;
  PathSpans(ps, options, TargetWindow(ps), &spans);
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(spans.size());
  for (const Span& s : spans) boxes.push_back({s.x0, s.y, s.x1, s.y + 1});
  // out must come in initialised: its old contents are released here before the region is built
  // again from boxes one pel high.
  pixman_region32_fini(out);
  return pixman_region32_init_rects(out, boxes.data(), static_cast<int>(boxes.size()));
}

}  // namespace pm

extern "C" {

BOOL APIENTRY GpiBeginPath(HPS hps, LONG lPath) {
  PresSpace* ps = LookupPS(hps);
  // A bracket inside a bracket is refused; otherwise any earlier path, used or not, is discarded.
  if (!ps || lPath != 1 || ps->path.building) return FALSE;
  ps->path = PathState();
  ps->path.building = true;
  return TRUE;
}

BOOL APIENTRY GpiEndPath(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !ps->path.building) return FALSE;
  DropLoneMove(ps->path);
  ps->path.building = false;
  ps->path.complete = true;
  ps->path.open = false;
  return TRUE;
}

BOOL APIENTRY GpiCloseFigure(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !ps->path.building) return FALSE;
  // The flag matters to stroking and outlining; fills take the points alone and treat each figure
  // as closed.
  if (ps->path.open && !ps->path.figures.empty()) ps->path.figures.back().closed = true;
  ps->path.open = false;
  return TRUE;
}

LONG APIENTRY GpiFillPath(HPS hps, LONG lPath, LONG lOptions) {
  PresSpace* ps = LookupPS(hps);
  if (!TakePath(ps, lPath)) return GPI_ERROR;
  if (ps->recorder) MfRecFillPath(ps, lOptions & FPATH_WINDING);
  NoteDrawn(ps, PathBounds(ps->path));
  // The pels PathSpans gives, by the polygon fill's way (a pel mask where it pays): pies
  // and chords are such paths.
  const bool stroked = ps->path.stroked;
  FillAndOutline(ps, FigureContours(ps->path), stroked || (lOptions & FPATH_WINDING),
                 !stroked && !(lOptions & FPATH_EXCL), false);
  ClearPath(ps);
  return GPI_OK;
}

LONG APIENTRY GpiStrokePath(HPS hps, LONG lPath, ULONG /*flOptions*/) {
  PresSpace* ps = LookupPS(hps);
  if (!TakePath(ps, lPath)) return GPI_ERROR;
  if (ps->recorder) MfRecStrokePath(ps);
  const LineAttrs& l = ps->attrs.line;
  RECTL b = PathBounds(ps->path);
  LONG grow = l.geomWidth / 2 + 1;
  NoteDrawn(ps, {b.xLeft - grow, b.yBottom - grow, b.xRight + grow, b.yTop + grow});
  RECTL win = RasterWindow(ps);
  if (win.xLeft < win.xRight && win.yBottom < win.yTop) {
    std::vector<Span> spans;
    if (l.geomWidth <= 0) {
      // One pel wide: the thin outline, in the area colours.
      for (const PathFigure& f : ps->path.figures) {
        if (f.pts.empty()) continue;
        Contour c = f.pts;
        if (!f.closed && c.size() > 1) {  // open figure: trace there and not back
          for (size_t i = c.size() - 1; i-- > 1;) c.push_back(c[i]);
        }
        ContourOutlineSpans({c}, win, &spans);
      }
    } else {
      FillContours(StrokePieces(ps, win), true, win, &spans);
    }
    NormalizeSpans(&spans);
    WriteSpans(ps, AreaBrush(ps), spans.data(), spans.size());
  }
  ClearPath(ps);
  return GPI_OK;
}

LONG APIENTRY GpiOutlinePath(HPS hps, LONG lPath, LONG /*lOptions*/) {
  PresSpace* ps = LookupPS(hps);
  if (!TakePath(ps, lPath)) return GPI_ERROR;
  if (ps->recorder) MfRecOutlinePath(ps);
  NoteDrawn(ps, PathBounds(ps->path));
  LineStyle style(ps->attrs.line.type, 0);
  if (!style.Invisible()) {
    PelChain chain(RasterWindow(ps), &style);
    const auto pel = NearestPel;
    for (const PathFigure& f : ps->path.figures) {
      size_t n = f.pts.size();
      if (!n) continue;
      for (size_t i = 0; i + 1 < n; ++i) chain.Line(pel(f.pts[i]), pel(f.pts[i + 1]), i > 0);
      if (f.closed && n > 1) chain.Line(pel(f.pts[n - 1]), pel(f.pts[0]), true);
    }
    chain.Flush(ps, LineBrush(ps));
  }
  ClearPath(ps);
  return GPI_OK;
}

BOOL APIENTRY GpiModifyPath(HPS hps, LONG lPath, LONG lMode) {
  PresSpace* ps = LookupPS(hps);
  // A path is turned into its stroke once.
  if (!TakePath(ps, lPath) || lMode != MPATH_STROKE || ps->path.stroked) return FALSE;
  std::vector<Contour> pieces = StrokePieces(ps, TargetWindow(ps));
  ps->path.figures.clear();
  // The count starts again for the pieces. If they exceed the cap, overflow stays set and the next
  // call that takes the path drops it.
  ps->path.points = 0;
  for (Contour& c : pieces) {
    if (!Room(ps, c.size())) break;
    PathFigure f;
    f.pts = std::move(c);
    f.closed = true;
    ps->path.figures.push_back(std::move(f));
  }
  // From here on PathSpans fills the figures as stroke pieces. The path remains complete, so it
  // can still be filled, clipped to or made a region.
  ps->path.stroked = true;
  return TRUE;
}

BOOL APIENTRY GpiSetClipPath(HPS hps, LONG lPath, LONG lOptions) {
  PresSpace* ps = LookupPS(hps);
  if (!ps) return FALSE;
  // A reset needs no finished path and leaves the current one alone.
  if (lPath == 0) {  // SCP_RESET
    ps->hasClipPath = false;
    pixman_region32_clear(&ps->clipPath);
    InvalidateClip(ps);
    return TRUE;
  }
  if (!TakePath(ps, lPath)) return FALSE;
  pixman_region32_t r;
  pixman_region32_init(&r);
  bool ok = PathRegion(ps, lOptions & (SCP_WINDING | SCP_EXCL), &r);
  if (ok) {
    // SCP_AND narrows an existing clip path; with none set, the new region simply becomes the
    // clip.
    if ((lOptions & SCP_AND) && ps->hasClipPath) pixman_region32_intersect(&ps->clipPath, &ps->clipPath, &r);
    else pixman_region32_copy(&ps->clipPath, &r);
    ps->hasClipPath = true;
    InvalidateClip(ps);
  }
  pixman_region32_fini(&r);
  ClearPath(ps);
  return ok;
}

HRGN APIENTRY GpiPathToRegion(HPS hps, LONG lPath, LONG lOptions) {
  PresSpace* ps = LookupPS(hps);
  if (!TakePath(ps, lPath)) return 0;
  pixman_region32_t r;
  pixman_region32_init(&r);
  // A failed region gives handle 0, and the path is used up all the same.
  HRGN h = PathRegion(ps, lOptions, &r) ? CreateRegionHandle(&r) : 0;
  pixman_region32_fini(&r);
  ClearPath(ps);
  return h;
}

}  // extern "C"
