// The integer rasterizer: thin lines with line types, scan conversion of contours, convex
// row shapes (boxes, rounded boxes, ellipses) and their outlines, and wide-line outlines.
#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "gpi/engine.h"

namespace pm {

namespace {

// Where FillContours counts crossings in pels rather than ordering them.
constexpr size_t kCountEdges = 512;

// Rows hold a handful of spans or crossings: insertion sort beats the general sort there.
template <typename It, typename Less>
void SmallSort(It b, It e, Less less) {
  if (e - b < 2) return;
  if (e - b > 64) {
    std::sort(b, e, less);
    return;
  }
  for (It i = b + 1; i < e; ++i) {
    auto v = *i;
    It j = i;
    for (; j > b && less(v, *(j - 1)); --j) *j = *(j - 1);
    *j = v;
  }
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

__int128 FloorDiv128(__int128 a, __int128 b) {  // b > 0
  __int128 q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
__int128 CeilDiv128(__int128 a, __int128 b) { return -FloorDiv128(-a, b); }


// The running sum of a row's crossing counts and the inside bits of n <= 64 pels from it,
// four pels at a time where the processor has vectors (n is rounded up to four: the counts
// are padded).
#if defined(__x86_64__)
typedef __m128i RunningSum;  // the sum so far in every lane
inline uint64_t InsideBits(const int32_t* counts, int n, bool winding, RunningSum* sum) {
  uint64_t bits = 0;
  __m128i run = *sum;
  const __m128i zero = _mm_setzero_si128();
  for (int k = 0; k < n; k += 4) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(counts + k));
    v = _mm_add_epi32(v, _mm_slli_si128(v, 4));
    v = _mm_add_epi32(v, _mm_slli_si128(v, 8));
    v = _mm_add_epi32(v, run);
    run = _mm_shuffle_epi32(v, 0xFF);
    // Sign bits: set where the sum is non-zero (winding) or odd (alternate).
    const __m128i in = winding ? _mm_xor_si128(_mm_cmpeq_epi32(v, zero), _mm_set1_epi32(-1))
                               : _mm_slli_epi32(v, 31);
    bits |= uint64_t{static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(in)))} << k;
  }
  *sum = run;
  return n < 64 ? bits & ((uint64_t{1} << n) - 1) : bits;
}
#else
typedef int32_t RunningSum;
inline uint64_t InsideBits(const int32_t* counts, int n, bool winding, RunningSum* sum) {
  uint64_t bits = 0;
  for (int k = 0; k < n; ++k) {
    *sum += counts[k];
    bits |= uint64_t{winding ? *sum != 0 : (*sum & 1) != 0} << k;
  }
  return bits;
}
#endif

}  // namespace

// ---- Spans --------------------------------------------------------------------------------------

void NormalizeSpans(std::vector<Span>* spans) {
  auto& v = *spans;
  v.erase(std::remove_if(v.begin(), v.end(), [](const Span& s) { return s.x0 >= s.x1; }), v.end());
  if (v.empty()) return;
  LONG yMin = v[0].y, yMax = v[0].y, xMin = v[0].x0, xMax = v[0].x1;
  for (const Span& s : v) {
    yMin = std::min(yMin, s.y);
    yMax = std::max(yMax, s.y);
    xMin = std::min(xMin, s.x0);
    xMax = std::max(xMax, s.x1);
  }
  int64_t rows = int64_t{yMax} - yMin + 1;
  int64_t words = (int64_t{xMax} - xMin + 63) / 64;
  if (rows * words <= std::max<int64_t>(1024, 4 * static_cast<int64_t>(v.size()))) {
    // A small box: mark the pels in a bit mask and read the runs back, row by row.
    std::vector<uint64_t> mask(static_cast<size_t>(rows * words), 0);
    for (const Span& s : v) {
      uint64_t* row = mask.data() + static_cast<size_t>(s.y - yMin) * words;
      int64_t a = s.x0 - xMin, b = s.x1 - xMin;  // [a, b)
      int64_t wa = a / 64, wb = (b - 1) / 64;
      uint64_t ma = ~uint64_t{0} << (a % 64), mb = ~uint64_t{0} >> (63 - (b - 1) % 64);
      if (wa == wb) {
        row[wa] |= ma & mb;
      } else {
        row[wa] |= ma;
        for (int64_t w = wa + 1; w < wb; ++w) row[w] = ~uint64_t{0};
        row[wb] |= mb;
      }
    }
    v.clear();
    for (int64_t r = 0; r < rows; ++r) {
      const uint64_t* row = mask.data() + static_cast<size_t>(r) * words;
      LONG y = static_cast<LONG>(yMin + r);
      int64_t x = 0, end = words * 64;
      while (x < end) {
        // Next set bit from x.
        int64_t w = x / 64;
        uint64_t bits = row[w] & (~uint64_t{0} << (x % 64));
        while (!bits && ++w < words) bits = row[w];
        if (!bits) break;
        int64_t start = w * 64 + __builtin_ctzll(bits);
        // Next clear bit from start.
        w = start / 64;
        uint64_t clear = ~row[w] & (~uint64_t{0} << (start % 64));
        while (!clear && ++w < words) clear = ~row[w];
        int64_t stop = clear ? w * 64 + __builtin_ctzll(clear) : end;
        v.push_back({y, static_cast<LONG>(xMin + start), static_cast<LONG>(xMin + stop)});
        x = stop;
      }
    }
    return;
  }
  if (rows <= 4 * static_cast<int64_t>(v.size()) + 1024) {
    // Bucket by row, then order each (short) row by its left end.
    std::vector<uint32_t> start(static_cast<size_t>(rows) + 1, 0);
    for (const Span& s : v) ++start[static_cast<size_t>(s.y - yMin) + 1];
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    std::vector<Span> sorted(v.size());
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (const Span& s : v) sorted[fill[static_cast<size_t>(s.y - yMin)]++] = s;
    for (size_t r = 0; r + 1 < start.size(); ++r) {
      auto b = sorted.begin() + start[r], e = sorted.begin() + start[r + 1];
      if (e - b > 1) SmallSort(b, e, [](const Span& a, const Span& c) { return a.x0 < c.x0; });
    }
    v.swap(sorted);
  } else {
    std::sort(v.begin(), v.end(),
              [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
  }
  size_t w = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    if (w > 0 && v[w - 1].y == v[i].y && v[i].x0 <= v[w - 1].x1) {
      v[w - 1].x1 = std::max(v[w - 1].x1, v[i].x1);
    } else {
      v[w++] = v[i];
    }
  }
  v.resize(w);
}

RasterScratch& RasterBuffers(PresSpace* ps) {
  if (!ps->scratch) ps->scratch = std::make_unique<RasterScratch>();
  return *ps->scratch;
}

RECTL RasterWindow(PresSpace* ps) {
  if (!CanDraw(ps)) return {0, 0, 0, 0};
  const pixman_box32_t* e = pixman_region32_extents(const_cast<pixman_region32_t*>(EffectiveClip(ps)));
  return {e->x1, e->y1, e->x2, e->y2};
}


// ---- Scan conversion --------------------------------------------------------------------------

void ScanEdge::Start(LONG y) {
  int64_t dy = yb - ya, dx = xb - xa;
  den = dy * kFx;
  int64_t num = xa * dy + (int64_t{y} * kFx - ya) * dx;
  q = CeilDiv(num, den);
  r = q * den - num;
  sq = FloorDiv(kFx * dx, den);
  sr = kFx * dx - sq * den;
}

void FillEdgesByCounts(const std::vector<ScanEdge>& edges, bool winding, const RECTL& window,
                       LONG yLo, LONG yHi, std::vector<Span>* out, int64_t bandCells) {
  if (yLo > yHi || window.xLeft >= window.xRight || edges.empty()) return;
  const int64_t width = int64_t{window.xRight} - window.xLeft;
  // The column after the last pel counts crossings right of the window; rows are padded to a
  // multiple of four counts, so that the pels are read in whole groups of four.
  const size_t stride = (static_cast<size_t>(width) + 4) & ~size_t{3};
  // Rows go in bands whose counts fit the budget, so that a wide window costs no more memory
  // than a small one; each edge is started again in every band it reaches.
  const int64_t rows = int64_t{yHi} - yLo + 1;
  const LONG bandRows = static_cast<LONG>(
      std::clamp<int64_t>(bandCells / static_cast<int64_t>(stride), 1, rows));
  // The edges by first row (FillContours' table is in that order already), and those that
  // reach the current band (in no order).
  std::vector<const ScanEdge*> byRow(edges.size()), reach;
  for (size_t i = 0; i < edges.size(); ++i) byRow[i] = &edges[i];
  auto firstRow = [](const ScanEdge* a, const ScanEdge* b) { return a->rowLo < b->rowLo; };
  if (!std::is_sorted(byRow.begin(), byRow.end(), firstRow))
    std::stable_sort(byRow.begin(), byRow.end(), firstRow);
  size_t next = 0;
  std::vector<int32_t> counts(static_cast<size_t>(bandRows) * stride);
  for (int64_t band = 0; band < rows; band += bandRows) {
    const LONG b0 = static_cast<LONG>(yLo + band);
    const LONG b1 = static_cast<LONG>(yLo + std::min<int64_t>(band + bandRows, rows) - 1);
    while (next < byRow.size() && byRow[next]->rowLo <= b1) reach.push_back(byRow[next++]);
    std::fill_n(counts.begin(), static_cast<size_t>(b1 - b0 + 1) * stride, 0);
    size_t keep = 0;
    for (const ScanEdge* edge : reach) {
      if (edge->rowHi < b0) continue;  // ended before this band
      ScanEdge e = *edge;
      const LONG y0 = std::max(e.rowLo, b0), y1 = std::min(e.rowHi, b1);
      if (e.rowHi > b1) reach[keep++] = edge;
      e.Start(y0);
      ActiveEdge v = {e.q, e.r, e.den, e.sq, e.sr, e.rowHi, winding ? e.dir : 1};
      int32_t* row = counts.data() + static_cast<size_t>(y0 - b0) * stride;
      for (LONG y = y0; y <= y1; ++y, row += stride) {
        // A crossing left of the window counts for all of its pels, one right of it for none.
        row[std::clamp<int64_t>(v.q - window.xLeft, 0, width)] += v.dir;
        v.Step();
      }
    }
    reach.resize(keep);
    // Each row's running sum gives its pels' inside bits 64 at a time, without a branch on
    // every pel (inside and outside alternate too irregularly to predict); the bits' changes
    // are the spans' ends.
    const int32_t* row = counts.data();
    for (LONG y = b0; y <= b1; ++y, row += stride) {
      RunningSum sum{};
      uint64_t before = 0;  // the inside bit of the pel before the word
      LONG start = 0;
      for (int64_t c = 0; c < width; c += 64) {
        const int n = static_cast<int>(std::min<int64_t>(64, width - c));
        const uint64_t bits = InsideBits(row + c, n, winding, &sum);
        for (uint64_t t = bits ^ ((bits << 1) | before); t; t &= t - 1) {
          const int k = __builtin_ctzll(t);
          const LONG x = window.xLeft + static_cast<LONG>(c + k);
          if ((bits >> k) & 1) start = x;
          else out->push_back({y, start, x});
        }
        before = bits >> 63;
      }
      if (before) out->push_back({y, start, window.xRight});
    }
  }
}

void FillContours(const std::vector<Contour>& contours, bool winding, const RECTL& window,
                  std::vector<Span>* out, RasterScratch* scratch) {
  using Edge = ScanEdge;
  std::vector<Edge> ownEdges;
  std::vector<ActiveEdge> ownActive;
  std::vector<Edge>& edges = scratch ? scratch->edges : ownEdges;
  std::vector<ActiveEdge>& active = scratch ? scratch->active : ownActive;
  edges.clear();
  active.clear();
  size_t points = 0;
  for (const Contour& c : contours) points += c.size();
  edges.reserve(points);
  for (const Contour& c : contours) {
    size_t n = c.size();
    if (n < 2) continue;
    for (size_t i = 0; i < n; ++i) {
      Edge e;
      if (MakeScanEdge(c[i], i + 1 < n ? c[i + 1] : c[0], &e)) edges.push_back(e);
    }
  }
  if (edges.empty() || window.xLeft >= window.xRight || window.yBottom >= window.yTop) return;
  SmallSort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.rowLo < b.rowLo; });
  LONG yLo = std::max(window.yBottom, edges.front().rowLo);
  LONG yHi = window.yTop - 1;
  LONG maxRow = edges.front().rowHi;
  for (const Edge& e : edges) maxRow = std::max(maxRow, e.rowHi);
  yHi = std::min(yHi, maxRow);
  // Very many edges for the window (a wide stroke of many figures, a polygon of thousands of
  // crossing sides): ordering their crossings row by row costs the rows' edges and every
  // swap of two that cross, which grows with the square of the edges; counting them in the
  // window's pels costs the rows' edges and the window's area. Counted when the window is
  // small or the rows hold on average an edge for every eight pels or more.
  if (edges.size() >= kCountEdges && yLo <= yHi) {
    const int64_t area = (int64_t{yHi} - yLo + 1) * (int64_t{window.xRight} - window.xLeft + 1);
    int64_t edgeRows = 0;
    for (const Edge& e : edges)
      edgeRows += std::max<int64_t>(0, int64_t{std::min(e.rowHi, yHi)} - std::max(e.rowLo, yLo) + 1);
    if (area <= kCountCells || 8 * edgeRows >= area) {
      FillEdgesByCounts(edges, winding, window, yLo, yHi, out);
      return;
    }
  }
  // The active edges ordered by crossing, each stepped in place (a compact copy of what
  // stepping needs). From row to row they stay ordered but for the few that cross,
  // so an insertion step keeps them so cheaply; edges with equal crossings may take either
  // order (the span between them is empty).
  active.reserve(edges.size());
  size_t next = 0;
  auto place = [&](size_t j, ActiveEdge v) {  // moves v down from slot j to its place
    while (j > 0 && active[j - 1].q > v.q) {
      active[j] = active[j - 1];
      --j;
    }
    active[j] = v;
  };
  for (LONG y = yLo; y <= yHi; ++y) {
    while (next < edges.size() && edges[next].rowLo <= y) {
      Edge& e = edges[next];
      if (e.rowHi >= y) {
        e.Start(y);
        active.push_back({});
        place(active.size() - 1, {e.q, e.r, e.den, e.sq, e.sr, e.rowHi, winding ? e.dir : 1});
      }
      ++next;
    }
    // Spans between neighbouring crossings that lie inside: written unconditionally and
    // kept or not by the count, as inside/outside follows no pattern a branch could learn.
    const size_t n = active.size();
    if (n >= 2) {
      size_t w = out->size();
      out->resize(w + n - 1);
      Span* o = out->data();
      const ActiveEdge* ae = active.data();
      int wind = 0;
      for (size_t k = 0; k + 1 < n; ++k) {
        wind += ae[k].dir;
        bool inside = winding ? wind != 0 : (wind & 1);
        int64_t x0 = std::max<int64_t>(ae[k].q, window.xLeft);
        int64_t x1 = std::min<int64_t>(ae[k + 1].q, window.xRight);
        o[w] = {y, static_cast<LONG>(x0), static_cast<LONG>(x1)};
        w += inside & (x0 < x1);
      }
      out->resize(w);
    }
    // On to the next row: edges ending here leave, the others step and keep their order.
    size_t keep = 0;
    for (size_t k = 0; k < n; ++k) {
      ActiveEdge v = active[k];
      if (v.rowHi <= y) continue;
      v.Step();
      place(keep++, v);
    }
    active.resize(keep);
  }
}

// ---- Row shapes -----------------------------------------------------------------------------------

RowShape RoundBoxShape(LONG x0, LONG y0, LONG x1, LONG y1, LONG hr, LONG vr,
                       const RECTL* limit) {
  RowShape s;
  RoundBoxShape(x0, y0, x1, y1, hr, vr, limit, &s);
  return s;
}

void RoundBoxShape(LONG x0, LONG y0, LONG x1, LONG y1, LONG hr, LONG vr, const RECTL* limit,
                   RowShape* out) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  RowShape& s = *out;
  s.y0 = 0;
  s.y1 = -1;
  int64_t W = int64_t{x1} - x0 + 1, H = int64_t{y1} - y0 + 1;
  int64_t rowLo = y0, rowHi = y1, colLo = x0, colHi = x1;
  if (limit) {
    rowLo = std::max<int64_t>(rowLo, int64_t{limit->yBottom} - 1);
    rowHi = std::min<int64_t>(rowHi, limit->yTop);
    colLo = std::max<int64_t>(colLo, int64_t{limit->xLeft} - 1);
    colHi = std::min<int64_t>(colHi, limit->xRight);
  }
  if (rowLo > rowHi || colLo > colHi) return;
  s.y0 = static_cast<LONG>(rowLo);
  s.y1 = static_cast<LONG>(rowHi);
  size_t rows = static_cast<size_t>(rowHi - rowLo + 1);
  s.left.resize(rows);
  s.right.resize(rows);
  // Full axes of the corner ellipse, cut to the sides.
  const int64_t A = std::min<int64_t>(std::max<LONG>(hr, 0), W);
  const int64_t B = std::min<int64_t>(std::max<LONG>(vr, 0), H);
  if (A > 0 && B > 0 && A <= kExactCorner && B <= kExactCorner && !gReferencePath) {
    // Small corners at integer cost. With a = A/2, b = B/2, the pel j columns in from the
    // side on the row f rows in from the edge has its centre dx = a - (j + 1/2) and
    // dy = b - (f + 1/2) into the corner, and lies inside when dx <= 0, dy <= 0 or
    // (dx/a)^2 + (dy/b)^2 <= 1; times 16 a^2 b^2 that is
    // (A - 2j - 1)^2 B^2 + (B - 2f - 1)^2 A^2 <= A^2 B^2, exact in 64 bits. The first such j
    // is the row's inset, which only grows towards the edge: it is stepped, not searched.
    const int64_t A2 = A * A, B2 = B * B, AB2 = A2 * B2;
    auto insetAt = [&](int64_t f, int64_t from) {
      const int64_t ey = B - 2 * f - 1;  // > 0 on the rows walked
      const int64_t rest = AB2 - ey * ey * A2;
      int64_t j = from;
      for (;;) {
        const int64_t ex = A - 2 * j - 1;
        if (ex <= 0 || ex * ex * B2 <= rest) return j;
        ++j;
      }
    };
    const LONG fullL = static_cast<LONG>(std::clamp<int64_t>(x0, colLo, colHi));
    const LONG fullR = static_cast<LONG>(std::clamp<int64_t>(x1, colLo, colHi));
    std::fill(s.left.begin(), s.left.end(), fullL);
    std::fill(s.right.begin(), s.right.end(), fullR);
    // The rows with dy > 0 (f <= (B - 2) / 2), from the middle out, and both rows of each
    // mirrored pair that lie in [rowLo, rowHi].
    const int64_t fLast = std::min<int64_t>((B - 2) / 2, (H - 1) / 2);
    int64_t inset = 0;
    for (int64_t f = fLast; f >= 0; --f) {
      inset = insetAt(f, inset);
      int64_t l = x0 + inset, r = x1 - inset;
      if (l > r) l = r = x0 + (W - 1) / 2;  // keep at least the middle pel
      const LONG cl = static_cast<LONG>(std::clamp(l, colLo, colHi));
      const LONG cr = static_cast<LONG>(std::clamp(r, colLo, colHi));
      for (int64_t y : {int64_t{y0} + f, int64_t{y1} - f}) {
        if (y < rowLo || y > rowHi) continue;
        s.left[static_cast<size_t>(y - rowLo)] = cl;
        s.right[static_cast<size_t>(y - rowLo)] = cr;
      }
    }
    return;
  }
  double a = static_cast<double>(A) / 2.0;
  double b = static_cast<double>(B) / 2.0;
  for (size_t k = 0; k < rows; ++k) {
    int64_t i = rowLo + static_cast<int64_t>(k) - y0;
    // Inset of the row from both sides, the same on the mirrored rows: a row whose mirror
    // is already done copies it.
    int64_t mirror = y0 + (H - 1 - i) - rowLo;
    if (mirror >= 0 && mirror < static_cast<int64_t>(k)) {
      s.left[k] = s.left[static_cast<size_t>(mirror)];
      s.right[k] = s.right[static_cast<size_t>(mirror)];
      continue;
    }
    int64_t fromEdge = std::min<int64_t>(i, H - 1 - i);
    int64_t inset = 0;
    if (a > 0 && b > 0) {
      double dy = b - (static_cast<double>(fromEdge) + 0.5);  // pel centre's distance into the corner
      if (dy > 0) {
        double t = dy / b;
        double hw = t >= 1 ? 0 : a * std::sqrt(1 - t * t);
        inset = static_cast<int64_t>(std::ceil(a - hw - 0.5 - 1e-9));
        if (inset < 0) inset = 0;
      }
    }
    int64_t l = x0 + inset, r = x1 - inset;
    if (l > r) l = r = x0 + (W - 1) / 2;  // keep at least the middle pel
    s.left[k] = static_cast<LONG>(std::clamp(l, colLo, colHi));
    s.right[k] = static_cast<LONG>(std::clamp(r, colLo, colHi));
  }
}

const RECTL* ShapeLimit(const RECTL& shape, const RECTL& window) {
  int64_t sw = int64_t{shape.xRight} - shape.xLeft, sh = int64_t{shape.yTop} - shape.yBottom;
  int64_t ww = int64_t{window.xRight} - window.xLeft, wh = int64_t{window.yTop} - window.yBottom;
  return (sw > 2 * ww + 4096 || sh > 2 * wh + 4096) ? &window : nullptr;
}

void ShapeContour(const RowShape& s, std::vector<POINTL>* out) {
  if (s.Empty()) return;
  LONG n = s.y1 - s.y0 + 1;
  auto L = [&](LONG i) { return s.left[static_cast<size_t>(i)]; };
  auto R = [&](LONG i) { return s.right[static_cast<size_t>(i)]; };
  // Per row: the right run [rs, R] and the left run [L, le] of boundary pels.
  std::vector<LONG> rs(static_cast<size_t>(n)), le(static_cast<size_t>(n));
  for (LONG i = 0; i < n; ++i) {
    if (i == 0 || i == n - 1) {
      rs[i] = L(i);
      le[i] = L(i) - 1;  // the whole row belongs to the bottom or top pass
      continue;
    }
    LONG rIn = std::min(R(i - 1), R(i + 1)), lIn = std::max(L(i - 1), L(i + 1));
    LONG a = std::clamp(rIn + 1, L(i), R(i));
    LONG e = std::clamp(lIn - 1, L(i), R(i));
    if (e >= a) e = a - 1;  // a row that is boundary throughout: the right pass takes it
    rs[i] = a;
    le[i] = e;
  }
  for (LONG x = L(0); x <= R(0); ++x) out->push_back({x, s.y0});
  if (n == 1) return;
  for (LONG i = 1; i < n - 1; ++i) {
    LONG y = s.y0 + i;
    if (R(i - 1) < R(i)) {
      for (LONG x = rs[i]; x <= R(i); ++x) out->push_back({x, y});
    } else {
      for (LONG x = R(i); x >= rs[i]; --x) out->push_back({x, y});
    }
  }
  for (LONG x = R(n - 1); x >= L(n - 1); --x) out->push_back({x, s.y1});
  for (LONG i = n - 2; i >= 1; --i) {
    LONG y = s.y0 + i;
    if (le[i] < L(i)) continue;
    if (L(i + 1) > L(i)) {
      for (LONG x = le[i]; x >= L(i); --x) out->push_back({x, y});
    } else {
      for (LONG x = L(i); x <= le[i]; ++x) out->push_back({x, y});
    }
  }
}

// ---- Line types -----------------------------------------------------------------------------------

LineStyle::LineStyle(USHORT type, ULONG phase) {
  // Runs of on and off pels, starting with on.
  static const uint8_t kDot[] = {1, 2};
  static const uint8_t kShortDash[] = {4, 4};
  static const uint8_t kDashDot[] = {8, 3, 1, 3};
  static const uint8_t kDoubleDot[] = {1, 2, 1, 4};
  static const uint8_t kLongDash[] = {12, 4};
  static const uint8_t kDashDoubleDot[] = {8, 2, 1, 2, 1, 2};
  static const uint8_t kAlternate[] = {1, 1};
  const uint8_t* runs = nullptr;
  size_t count = 0;
  switch (type) {
    case LINETYPE_DOT: runs = kDot; count = 2; break;
    case LINETYPE_SHORTDASH: runs = kShortDash; count = 2; break;
    case LINETYPE_DASHDOT: runs = kDashDot; count = 4; break;
    case LINETYPE_DOUBLEDOT: runs = kDoubleDot; count = 4; break;
    case LINETYPE_LONGDASH: runs = kLongDash; count = 2; break;
    case LINETYPE_DASHDOUBLEDOT: runs = kDashDoubleDot; count = 6; break;
    case LINETYPE_ALTERNATE: runs = kAlternate; count = 2; break;
    case LINETYPE_INVISIBLE: mInvisible = true; break;
    default: break;  // solid
  }
  for (size_t i = 0; i < count; ++i) {
    for (unsigned k = 0; k < runs[i]; ++k) {
      if (i % 2 == 0) mMask |= 1u << mPeriod;
      ++mPeriod;
    }
  }
  if (mPeriod) mPos = phase % mPeriod;
}

// ---- Thin lines -----------------------------------------------------------------------------------

LineRun ClipLine(POINTL a, POINTL b, bool skipFirst, const RECTL& window) {
  LineRun r;
  int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
  int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  r.xMajor = adx >= ady;
  r.n = r.xMajor ? adx : ady;  // pels 0..n
  // Work in (major, minor) coordinates.
  r.M0 = r.xMajor ? a.x : a.y;
  r.m0 = r.xMajor ? a.y : a.x;
  r.sM = (r.xMajor ? dx : dy) < 0 ? -1 : 1;
  r.sm = (r.xMajor ? dy : dx) < 0 ? -1 : 1;
  r.dMin = r.xMajor ? ady : adx;
  const int64_t n = r.n, dMin = r.dMin, M0 = r.M0, m0 = r.m0;
  int64_t loM = r.xMajor ? window.xLeft : window.yBottom, hiM = (r.xMajor ? window.xRight : window.yTop) - 1;
  int64_t lom = r.xMajor ? window.yBottom : window.xLeft, him = (r.xMajor ? window.yTop : window.xRight) - 1;
  int64_t iLo = skipFirst ? 1 : 0, iHi = n;
  if (loM > hiM || lom > him) iHi = iLo - 1;
  // Major axis: M0 + sM*i within [loM, hiM].
  if (r.sM > 0) {
    iLo = std::max(iLo, loM - M0);
    iHi = std::min(iHi, hiM - M0);
  } else {
    iLo = std::max(iLo, M0 - hiM);
    iHi = std::min(iHi, M0 - loM);
  }
  // Minor axis: offset k(i) = floor((2*i*dMin + n) / (2n)) within the window. k runs over
  // 0..dMin, so a bound outside that range cuts nothing (and costs no division).
  int64_t kLo = r.sm > 0 ? lom - m0 : m0 - him;
  int64_t kHi = r.sm > 0 ? him - m0 : m0 - lom;
  if (dMin == 0) {
    if (kLo > 0 || kHi < 0) iHi = iLo - 1;
  } else if (iLo <= iHi) {
    // k(i) >= K  <=>  i >= ceil((2K n - n) / (2 dMin))
    __int128 twoN = 2 * static_cast<__int128>(n), twoD = 2 * static_cast<__int128>(dMin);
    if (kLo > 0) {
      __int128 lo = CeilDiv128(static_cast<__int128>(kLo) * twoN - n, twoD);
      if (lo > iLo) iLo = static_cast<int64_t>(std::min<__int128>(lo, iHi + 1));
    }
    if (kHi < dMin) {
      __int128 hi = CeilDiv128(static_cast<__int128>(kHi + 1) * twoN - n, twoD) - 1;
      if (hi < iHi) iHi = static_cast<int64_t>(std::max<__int128>(hi, iLo - 1));
    }
  }
  r.iLo = iLo;
  r.iHi = iHi;
  return r;
}

void LineRun::At(int64_t i, int64_t* k, int64_t* e) const {
  const int64_t twoN = 2 * n;
  if (i == 0) {  // the first pel: no division
    *k = 0;
    *e = n;
    return;
  }
  if (i > 0 && i < (int64_t{1} << 30) && dMin < (int64_t{1} << 31)) {  // fits in 64 bits
    int64_t num = 2 * i * dMin + n;
    *k = num / twoN;
    *e = num % twoN;
    return;
  }
  __int128 num = 2 * static_cast<__int128>(i) * dMin + n;
  *k = static_cast<int64_t>(num / twoN);
  *e = static_cast<int64_t>(num % twoN);
}

void PelChain::Line(POINTL a, POINTL b, bool skipFirst) {
  ++mPieces;
  int64_t first = skipFirst ? 1 : 0;
  if (a.x == b.x && a.y == b.y) {
    if (skipFirst) return;
    if (!mSpanOut) {
      Pel(a.x, a.y);
    } else if (a.x >= mWindow.xLeft && a.x < mWindow.xRight && a.y >= mWindow.yBottom &&
               a.y < mWindow.yTop) {
      mSpanOut->push_back({a.y, a.x, a.x + 1});
    }
    return;
  }
  const LineRun run = ClipLine(a, b, skipFirst, mWindow);
  const bool xMajor = run.xMajor;
  const int64_t n = run.n, dMin = run.dMin, M0 = run.M0, m0 = run.m0, iLo = run.iLo, iHi = run.iHi;
  const int sM = run.sM, sm = run.sm;
  if (run.Empty()) {
    mStyle->Skip(static_cast<uint64_t>(n + 1 - first));
    return;
  }
  mStyle->Skip(static_cast<uint64_t>(iLo - first));
  int64_t twoN = 2 * n, k, e;
  run.At(iLo, &k, &e);
  int64_t M = M0 + sM * iLo, m = m0 + sm * k;
  if (mSpanOut && dMin == 0 && xMajor) {  // a horizontal run at once
    LONG y = static_cast<LONG>(m0);
    LONG a = static_cast<LONG>(M0 + sM * iLo), b = static_cast<LONG>(M0 + sM * iHi);
    mSpanOut->push_back({y, std::min(a, b), std::max(a, b) + 1});
    mStyle->Skip(static_cast<uint64_t>(n + 1 - first));
    return;
  }
  for (int64_t i = iLo; i <= iHi; ++i) {
    if (mSpanOut) {
      LONG x = static_cast<LONG>(xMajor ? M : m), y = static_cast<LONG>(xMajor ? m : M);
      Span* s = mSpanOut->empty() ? nullptr : &mSpanOut->back();
      if (s && s->y == y && x == s->x1) ++s->x1;
      else if (s && s->y == y && x == s->x0 - 1) --s->x0;
      else mSpanOut->push_back({y, x, x + 1});
      M += sM;
      e += 2 * dMin;
      if (e >= twoN) {
        e -= twoN;
        m += sm;
      }
      continue;
    }
    bool on = mStyle->Next();
    LONG x = static_cast<LONG>(xMajor ? M : m), y = static_cast<LONG>(xMajor ? m : M);
    mPels.push_back({x, y, on});
    M += sM;
    e += 2 * dMin;
    if (e >= twoN) {
      e -= twoN;
      m += sm;
    }
  }
  mStyle->Skip(static_cast<uint64_t>(n - iHi));
}

void PelChain::Pel(LONG x, LONG y) {
  if (!mPelPiece) {  // a contour given pel by pel is one piece without repeats
    mPelPiece = true;
    ++mPieces;
  }
  bool on = mStyle->Next();
  if (x < mWindow.xLeft || x >= mWindow.xRight || y < mWindow.yBottom || y >= mWindow.yTop) return;
  mPels.push_back({x, y, on});
}

void PelChain::Flush(PresSpace* ps, const Brush& brush, std::vector<Span>* offSpans, bool allOff) {
  if (mPels.empty()) return;
  if (mPieces > 1) {
    // Keep the first visit of every pel, in drawing order.
    std::vector<uint32_t> idx(mPels.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<uint32_t>(i);
    std::stable_sort(idx.begin(), idx.end(), [&](uint32_t a, uint32_t b) {
      const StyledPel &p = mPels[a], &q = mPels[b];
      return p.y != q.y ? p.y < q.y : p.x < q.x;
    });
    std::vector<char> keep(mPels.size(), 0);
    for (size_t i = 0; i < idx.size(); ++i) {
      if (i > 0 && mPels[idx[i]].x == mPels[idx[i - 1]].x && mPels[idx[i]].y == mPels[idx[i - 1]].y)
        continue;
      keep[idx[i]] = 1;
    }
    size_t w = 0;
    for (size_t i = 0; i < mPels.size(); ++i)
      if (keep[i]) mPels[w++] = mPels[i];
    mPels.resize(w);
  }
  if (offSpans) {
    size_t w = 0;
    for (const StyledPel& p : mPels) {
      if (p.on && !allOff) mPels[w++] = p;
      else offSpans->push_back({p.y, p.x, p.x + 1});
    }
    mPels.resize(w);
  }
  bool allOn = std::all_of(mPels.begin(), mPels.end(), [](const StyledPel& p) { return p.on; });
  if (allOn && !gReferencePath) {
    // Solid: runs of neighbouring pels on one row become spans.
    std::vector<Span> spans;
    spans.reserve(mPels.size() / 4 + 1);
    for (const StyledPel& p : mPels) {
      if (!spans.empty()) {
        Span& s = spans.back();
        if (s.y == p.y && p.x == s.x1) {
          ++s.x1;
          continue;
        }
        if (s.y == p.y && p.x == s.x0 - 1) {
          --s.x0;
          continue;
        }
      }
      spans.push_back({p.y, p.x, p.x + 1});
    }
    WriteSpans(ps, brush, spans.data(), spans.size());
  } else {
    WritePels(ps, brush, mPels.data(), mPels.size());
  }
  mPels.clear();
}

// ---- Wide lines ---------------------------------------------------------------------------------

namespace {

FxPoint Fx(double x, double y) { return {std::llround(x), std::llround(y)}; }

// Where stroke pieces can matter, in 1/16 pels; pieces entirely outside are dropped.
struct Cull {
  double x0, y0, x1, y1;
  bool Outside(double lx, double ly, double hx, double hy) const {
    return hx < x0 || lx > x1 || hy < y0 || ly > y1;
  }
};

void AddDisc(const Cull& cull, double cx, double cy, double r, std::vector<Contour>* out) {
  if (cull.Outside(cx - r, cy - r, cx + r, cy + r)) return;
  int n = std::clamp(static_cast<int>(std::ceil(r / kFx)) * 4 + 8, 8, 64);
  Contour c;
  c.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    double t = 2 * M_PI * i / n;
    c.push_back(Fx(cx + r * std::cos(t), cy + r * std::sin(t)));
  }
  out->push_back(std::move(c));
}

// Adds a polygon, turned counter-clockwise.
void AddCcw(const Cull& cull, Contour c, std::vector<Contour>* out) {
  double area = 0, lx = 1e300, ly = 1e300, hx = -1e300, hy = -1e300;
  for (size_t i = 0; i < c.size(); ++i) {
    const FxPoint &a = c[i], &b = c[(i + 1) % c.size()];
    area += static_cast<double>(a.x) * static_cast<double>(b.y) - static_cast<double>(b.x) * static_cast<double>(a.y);
    lx = std::min(lx, static_cast<double>(a.x));
    hx = std::max(hx, static_cast<double>(a.x));
    ly = std::min(ly, static_cast<double>(a.y));
    hy = std::max(hy, static_cast<double>(a.y));
  }
  if (area == 0 || cull.Outside(lx, ly, hx, hy)) return;
  if (area < 0) std::reverse(c.begin(), c.end());
  out->push_back(std::move(c));
}

}  // namespace

void CoverWindow(std::vector<Contour>* pieces, const RECTL& window) {
  if (window.xLeft >= window.xRight || window.yBottom >= window.yTop) return;
  const int64_t x0 = int64_t{window.xLeft} * kFx, x1 = (int64_t{window.xRight} - 1) * kFx;
  const int64_t y0 = int64_t{window.yBottom} * kFx, y1 = (int64_t{window.yTop} - 1) * kFx;
  const FxPoint corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  // A point strictly left of every edge of a closed polygon winds around it at least once;
  // with all four corners so, every point between them does (the half-planes are convex).
  auto holds = [&](const Contour& c) {
    if (c.size() < 3) return false;
    int64_t lx = INT64_MAX, ly = INT64_MAX, hx = INT64_MIN, hy = INT64_MIN;
    for (const FxPoint& p : c) {
      lx = std::min(lx, p.x), hx = std::max(hx, p.x);
      ly = std::min(ly, p.y), hy = std::max(hy, p.y);
    }
    if (lx >= x0 || hx <= x1 || ly >= y0 || hy <= y1) return false;
    for (size_t i = 0; i < c.size(); ++i) {
      const FxPoint &a = c[i], &b = c[i + 1 < c.size() ? i + 1 : 0];
      for (const FxPoint& p : corners) {
        const __int128 cross = __int128{b.x - a.x} * (p.y - a.y) - __int128{b.y - a.y} * (p.x - a.x);
        if (cross <= 0) return false;
      }
    }
    return true;
  };
  for (const Contour& c : *pieces) {
    if (!holds(c)) continue;
    const int64_t bx0 = x0 - kFx, bx1 = x1 + kFx, by0 = y0 - kFx, by1 = y1 + kFx;
    pieces->assign(1, Contour{{bx0, by0}, {bx1, by0}, {bx1, by1}, {bx0, by1}});
    return;
  }
}

void StrokeContours(const Contour& in, bool closed, double width, USHORT end, USHORT join,
                    const RECTL& window, std::vector<Contour>* out) {
  const Cull cull = {(window.xLeft - 1.0) * kFx, (window.yBottom - 1.0) * kFx,
                     (window.xRight + 1.0) * kFx, (window.yTop + 1.0) * kFx};
  // Drop repeated points; a figure of one point is a dot.
  Contour pts;
  for (const FxPoint& p : in)
    if (pts.empty() || p.x != pts.back().x || p.y != pts.back().y) pts.push_back(p);
  if (closed && pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y)
    pts.pop_back();
  double hw = width * kFx / 2.0;
  if (pts.empty()) return;
  if (pts.size() == 1) {
    if (end == LINEEND_ROUND) AddDisc(cull, static_cast<double>(pts[0].x), static_cast<double>(pts[0].y), hw, out);
    else if (end == LINEEND_SQUARE)
      AddCcw(cull, {Fx(pts[0].x - hw, pts[0].y - hw), Fx(pts[0].x + hw, pts[0].y - hw),
              Fx(pts[0].x + hw, pts[0].y + hw), Fx(pts[0].x - hw, pts[0].y + hw)}, out);
    return;
  }
  size_t nSeg = closed ? pts.size() : pts.size() - 1;
  auto normal = [&](size_t i, double* nx, double* ny, double* ux, double* uy) {
    const FxPoint &a = pts[i], &b = pts[(i + 1) % pts.size()];
    double dx = static_cast<double>(b.x - a.x), dy = static_cast<double>(b.y - a.y);
    double len = std::hypot(dx, dy);
    *ux = dx / len;
    *uy = dy / len;
    *nx = -*uy * hw;
    *ny = *ux * hw;
  };
  for (size_t i = 0; i < nSeg; ++i) {
    const FxPoint &a = pts[i], &b = pts[(i + 1) % pts.size()];
    double nx, ny, ux, uy;
    normal(i, &nx, &ny, &ux, &uy);
    double ax = static_cast<double>(a.x), ay = static_cast<double>(a.y);
    double bx = static_cast<double>(b.x), by = static_cast<double>(b.y);
    if (!closed && end == LINEEND_SQUARE) {
      if (i == 0) {
        ax -= ux * hw;
        ay -= uy * hw;
      }
      if (i == nSeg - 1) {
        bx += ux * hw;
        by += uy * hw;
      }
    }
    AddCcw(cull, {Fx(ax + nx, ay + ny), Fx(ax - nx, ay - ny), Fx(bx - nx, by - ny), Fx(bx + nx, by + ny)}, out);
  }
  // Joins at interior vertices (all of them on a closed figure).
  size_t first = closed ? 0 : 1, last = closed ? pts.size() : pts.size() - 1;
  for (size_t v = first; v < last; ++v) {
    size_t prev = (v + pts.size() - 1) % pts.size();
    const FxPoint& p = pts[v];
    double px = static_cast<double>(p.x), py = static_cast<double>(p.y);
    if (join == LINEJOIN_ROUND) {
      AddDisc(cull, px, py, hw, out);
      continue;
    }
    double n1x, n1y, u1x, u1y, n2x, n2y, u2x, u2y;
    normal(prev, &n1x, &n1y, &u1x, &u1y);
    normal(v, &n2x, &n2y, &u2x, &u2y);
    double cross = u1x * u2y - u1y * u2x;
    if (cross == 0) continue;
    double s = cross > 0 ? -1 : 1;  // the outer side of the turn
    FxPoint o1 = Fx(px + s * n1x, py + s * n1y), o2 = Fx(px + s * n2x, py + s * n2y);
    if (join == LINEJOIN_MITRE) {
      // Mitre point where the two outer edges meet, limited to 10 half-widths.
      double denom = 1 + (u1x * u2x + u1y * u2y);
      if (denom > 0.02) {
        double mx = (n1x + n2x) / denom, my = (n1y + n2y) / denom;
        AddCcw(cull, {Fx(px, py), o1, Fx(px + s * mx, py + s * my), o2}, out);
        continue;
      }
    }
    AddCcw(cull, {Fx(px, py), o1, o2}, out);
  }
  if (!closed && end == LINEEND_ROUND) {
    AddDisc(cull, static_cast<double>(pts.front().x), static_cast<double>(pts.front().y), hw, out);
    AddDisc(cull, static_cast<double>(pts.back().x), static_cast<double>(pts.back().y), hw, out);
  }
}

void ContourOutlineSpans(const std::vector<Contour>& contours, const RECTL& window,
                         std::vector<Span>* out) {
  LineStyle solid(LINETYPE_SOLID, 0);
  for (const Contour& c : contours) {
    if (c.empty()) continue;
    PelChain chain(window, &solid);
    chain.SetSpanOutput(out);  // the caller unions the spans, so repeats do no harm
    for (size_t i = 0; i < c.size(); ++i)
      chain.Line(NearestPel(c[i]), NearestPel(c[(i + 1) % c.size()]), i > 0);
  }
}

}  // namespace pm
