// The pel mask: fills by crossing flips and thin boundaries merged in one bit per pel, so
// that a shape reaches the pels as runs, each pel once.
#include "gpi/engine.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace pm {

namespace {

// Sets bits a..b (inclusive, a <= b) of a plane.
inline void SetBits(uint64_t* plane, int64_t a, int64_t b) {
  int64_t wa = a >> 6, wb = b >> 6;
  uint64_t ma = ~uint64_t{0} << (a & 63), mb = ~uint64_t{0} >> (63 - (b & 63));
  if (wa == wb) {
    plane[wa] |= ma & mb;
    return;
  }
  plane[wa] |= ma;
  for (int64_t w = wa + 1; w < wb; ++w) plane[w] = ~uint64_t{0};
  plane[wb] |= mb;
}

// Each bit becomes the parity of itself and the bits below it.
inline uint64_t PrefixParity(uint64_t x) {
  x ^= x << 1;
  x ^= x << 2;
  x ^= x << 4;
  x ^= x << 8;
  x ^= x << 16;
  x ^= x << 32;
  return x;
}

// Flips the crossings of one edge on rows y0.. (count rows inside the box) and, for a steep
// edge, sets its boundary pel on each (the crossing rounded, halves down when tie is 1).
// Inside: the crossings lie within the box's columns, so nothing needs clamping.
template <bool kInside, bool kSteep>
void FlipRows(const PelMask::Pen& pen, LONG y0, LONG count, ActiveEdge v, int64_t tie) {
  uint64_t* row = pen.Row(y0);
  uint64_t* const end = row + static_cast<size_t>(count) * pen.rowWords;
  const int64_t maxBit = pen.maxBit;
  const size_t stride = pen.stride, rowWords = pen.rowWords;
  // The crossing as a bit index, stepped like ActiveEdge::Step.
  int64_t i = v.q - pen.x0, r = v.r;
  const int64_t sr = v.sr, sq = v.sq, den = v.den;
  // The boundary pel is left of the crossing when 2r + tie > den, that is r > half.
  const int64_t half = (den - tie) >> 1;
  for (; row != end; row += rowWords) {
    if (kSteep) {
      int64_t j = i - (r > half);
      if (!kInside) j = std::clamp<int64_t>(j, 0, maxBit);
      row[stride + (j >> 6)] |= uint64_t{1} << (j & 63);
    }
    const int64_t f = kInside ? i : std::clamp<int64_t>(i, 0, maxBit);
    row[f >> 6] ^= uint64_t{1} << (f & 63);
    const int64_t less = r - sr, wrapped = less + den;
    const bool wrap = less < 0;
    r = wrap ? wrapped : less;
    i += sq + wrap;
  }
}

// The crossings of an edge inside the box without a boundary, for rows y0.. (count rows):
// the bit index stepped as a 32.32 fixed-point value, so that a row costs an add and a flip.
// The start and the step lie at or above their exact values and less than 2 ulps beyond, so
// each row's value is less than 2 * count ulps beyond the exact one; the exact value's
// fraction is a multiple of 1/den below 1, so with 2 * count * den <= 2^32 the integer part
// is the exact bit.
void FlipRowsFixed(const PelMask::Pen& pen, LONG y0, LONG count, int64_t f0, int64_t step) {
  uint64_t* row = pen.Row(y0);
  uint64_t* const end = row + static_cast<size_t>(count) * pen.rowWords;
  const size_t rowWords = pen.rowWords;
  for (int64_t f = f0; row != end; row += rowWords, f += step) {
    const int64_t i = f >> 32;
    row[i >> 6] ^= uint64_t{1} << (i & 63);
  }
}

// FlipRowsFixed's start and step for edge e (from MakeScanEdge) from row y0 over count rows;
// false when its bounds do not hold. One division: v * 2^32 / den as v times 2^62 / den
// (rounded up or down as the side needed), shifted back.
bool FixedCrossings(const ScanEdge& e, const PelMask::Pen& pen, LONG y0, LONG count,
                    int64_t* f0, int64_t* step) {
  constexpr int64_t kLimit = int64_t{1} << 30;
  const int64_t dy = e.yb - e.ya, dx = e.xb - e.xa, den = dy * kFx;
  if (den >= kLimit || 2 * int64_t{count} * den > (int64_t{1} << 32)) return false;
  // The crossing on row y is num / den pels; its bit is ceil of that less the column of bit 0,
  // which is floor(a / den) for a = num + den - 1 - x0 * den.
  const int64_t num = e.xa * dy + (int64_t{y0} * kFx - e.ya) * dx;
  const int64_t a = num + den - 1 - pen.x0 * den, s = kFx * dx;
  if (a < 0 || a >= kLimit || std::abs(s) >= kLimit) return false;
  typedef unsigned __int128 Wide;
  const uint64_t down = (uint64_t{1} << 62) / static_cast<uint64_t>(den);
  const uint64_t up = down + ((uint64_t{1} << 62) % static_cast<uint64_t>(den) != 0);
  auto above = [up](int64_t v) {  // >= v * 2^32 / den, less than 2 beyond (0 <= v < 2^30)
    return static_cast<int64_t>((Wide{static_cast<uint64_t>(v)} * up + ((uint64_t{1} << 30) - 1)) >> 30);
  };
  auto below = [down](int64_t v) {  // <= v * 2^32 / den, less than 2 short
    return static_cast<int64_t>((Wide{static_cast<uint64_t>(v)} * down) >> 30);
  };
  *f0 = above(a);
  *step = s >= 0 ? above(s) : -below(-s);
  return true;
}

// Ors bits a..b (inclusive, a <= b, b - a < 64) into a plane without a branch on where the
// run falls; the word after it takes the high part, nothing when the run fits one word (that
// word always exists: a plane is followed by another or by the mask's spare word).
inline void OrShortRun(uint64_t* plane, int64_t a, int64_t b) {
  const int64_t wa = a >> 6;
  const uint64_t head = ~uint64_t{0} << (a & 63), tail = ~uint64_t{0} >> (63 - (b & 63));
  // All ones when the run goes on into the next word (as a mask, so that no branch is made).
  const uint64_t two = -static_cast<uint64_t>((b >> 6) != wa);
  plane[wa] |= head & (tail | two);
  plane[wa + 1] |= tail & two;
}

// Boundary pels of a line that is not steep (0 < dMin <= n) starting at pel (ax, ay): pel i
// (0..n) lies at column ax + sM i on row ay + sm k(i), k(i) = floor((2 i dMin + n) / 2n), so
// row step K holds the pels i from I(K) = ceil((2K - 1) n / 2dMin) on. Steps k0..k1 are set,
// their pels cut to iLo..iHi (pels inside the box): one run a row, I stepped without division
// (pel by pel, neighbours would wait on each other's bits in the same word).
// Runs of 64 pels and more are rare (nearly flat lines): out of line, so that the short runs'
// loop keeps its values in registers.
__attribute__((noinline)) void SetLongRun(uint64_t* plane, int64_t a, int64_t b) {
  SetBits(plane, a, b);
}

// kLeft: the line runs right to left (sM = -1).
template <bool kLeft>
void FlatRunsT(const PelMask::Pen& pen, int64_t ax, int64_t ay, int64_t sm, int64_t n,
               int64_t dMin, int64_t k0, int64_t k1, int64_t iLo, int64_t iHi) {
  const int64_t den = 2 * dMin, step = 2 * n;
  const int64_t num = (2 * k0 - 1) * n;
  int64_t q = num >= 0 ? (num + den - 1) / den : -((-num) / den);  // I(k0), rounded up
  int64_t rr = q * den - num;                                      // 0 <= rr < den
  const int64_t sq = step / den, sr = step % den;
  uint64_t* row = pen.Row(static_cast<LONG>(ay + sm * k0)) + pen.stride;
  const ptrdiff_t rowStep = sm * static_cast<ptrdiff_t>(pen.rowWords);
  const int64_t c0 = ax - pen.x0;
  for (int64_t K = k0; K <= k1; ++K, row += rowStep) {
    rr -= sr;
    int64_t wrap = rr >> 63;
    rr += den & wrap;
    int64_t next = q + sq - wrap;  // I(K + 1)
    int64_t ia = std::max(q, iLo), ib = std::min(next - 1, iHi);
    int64_t lo = kLeft ? c0 - ib : c0 + ia, hi = kLeft ? c0 - ia : c0 + ib;
    if (hi - lo < 64) OrShortRun(row, lo, hi);
    else SetLongRun(row, lo, hi);
    q = next;
  }
}

void FlatRuns(const PelMask::Pen& pen, int64_t ax, int64_t ay, int64_t sM, int64_t sm, int64_t n,
              int64_t dMin, int64_t k0, int64_t k1, int64_t iLo, int64_t iHi) {
  if (sM < 0) FlatRunsT<true>(pen, ax, ay, sm, n, dMin, k0, k1, iLo, iHi);
  else FlatRunsT<false>(pen, ax, ay, sm, n, dMin, k0, k1, iLo, iHi);
}

// The same for a whole line from a to b with both ends inside the box.
void FlatLine(const PelMask::Pen& pen, POINTL a, POINTL b) {
  const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
  const int64_t n = std::abs(dx), dMin = std::abs(dy);
  FlatRuns(pen, a.x, a.y, dx < 0 ? -1 : 1, dy < 0 ? -1 : 1, n, dMin, 0, dMin, 0, n);
}

void FlipEdge(const PelMask::Pen& pen, LONG y0, LONG count, ActiveEdge v, bool inside,
              bool steep, int64_t tie) {
  if (inside) {
    if (steep) FlipRows<true, true>(pen, y0, count, v, tie);
    else FlipRows<true, false>(pen, y0, count, v, tie);
  } else {
    if (steep) FlipRows<false, true>(pen, y0, count, v, tie);
    else FlipRows<false, false>(pen, y0, count, v, tie);
  }
}

// Resolves rows of flips: each row's fill becomes the running parity of its flips, joined by
// its boundary plane; the spare bits are cleared (lastMask keeps the last word's real bits).
void ResolveRows(uint64_t* row, size_t rows, size_t n, uint64_t lastMask) {
  for (size_t r = 0; r < rows; ++r, row += 2 * n) {
    const uint64_t* line = row + n;
    uint64_t carry = 0;
    for (size_t w = 0; w < n; ++w) {
      uint64_t x = PrefixParity(row[w]) ^ carry;
      carry = static_cast<uint64_t>(static_cast<int64_t>(x) >> 63);
      row[w] = x | line[w];
    }
    row[0] &= ~uint64_t{1};
    row[n - 1] &= lastMask;
  }
}

#if defined(__x86_64__)
// The same with the carry-less product by all ones, which is the running parity at once.
__attribute__((target("pclmul"))) void ResolveRowsClmul(uint64_t* row, size_t rows, size_t n,
                                                        uint64_t lastMask) {
  const __m128i ones = _mm_set1_epi64x(-1);
  for (size_t r = 0; r < rows; ++r, row += 2 * n) {
    const uint64_t* line = row + n;
    uint64_t carry = 0;
    for (size_t w = 0; w < n; ++w) {
      __m128i v = _mm_cvtsi64_si128(static_cast<long long>(row[w]));
      uint64_t x = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_clmulepi64_si128(v, ones, 0))) ^ carry;
      carry = static_cast<uint64_t>(static_cast<int64_t>(x) >> 63);
      row[w] = x | line[w];
    }
    row[0] &= ~uint64_t{1};
    row[n - 1] &= lastMask;
  }
}
// Asked on first use: a static initialiser could run before the processor's features are read.
bool HaveClmul() {
  static const bool have = (__builtin_cpu_init(), __builtin_cpu_supports("pclmul"));
  return have;
}
#endif

inline bool WholePels(const std::vector<Contour>& contours) {
  for (const Contour& c : contours)
    for (const FxPoint& p : c)
      if ((p.x | p.y) & (kFx - 1)) return false;
  return true;
}

}  // namespace

bool PelMask::Reset(const RECTL& box) {
  if (box.xLeft >= box.xRight || box.yBottom >= box.yTop) return false;
  int64_t width = int64_t{box.xRight} - box.xLeft, rows = int64_t{box.yTop} - box.yBottom;
  size_t stride = static_cast<size_t>((width + 2 + 63) / 64);  // a spare bit either side
  if (static_cast<uint64_t>(rows) * stride > kMaxWords) return false;
  mBox = box;
  mWidth = width;
  mStride = stride;
  mFlips = false;
  // One word more than the rows need: the pel writer reads a row's bits eight bytes at a time.
  mBits.assign(static_cast<size_t>(rows) * 2 * stride + 1, 0);
  return true;
}

void PelMask::Resolve(bool flips) {
  mFlips = false;
  const size_t rows = static_cast<size_t>(mBox.yTop - mBox.yBottom), n = mStride;
  const int lastBits = static_cast<int>(mWidth + 1 - 64 * static_cast<int64_t>(n - 1));
  // Bits up to the box's last column (none of the last word when the spare bit starts it).
  const uint64_t lastMask = lastBits ? ~uint64_t{0} >> (64 - lastBits) : 0;
  uint64_t* row = mBits.data();
  if (flips) {
#if defined(__x86_64__)
    if (!gReferencePath && HaveClmul()) ResolveRowsClmul(row, rows, n, lastMask);
    else ResolveRows(row, rows, n, lastMask);
#else
    ResolveRows(row, rows, n, lastMask);
#endif
    return;
  }
  for (size_t r = 0; r < rows; ++r, row += 2 * n) {
    for (size_t w = 0; w < n; ++w) row[w] |= row[n + w];
    row[0] &= ~uint64_t{1};
    row[n - 1] &= lastMask;
  }
}

void PelMask::AddSpan(LONG y, LONG x0, LONG x1, bool boundary) {
  if (y < mBox.yBottom || y >= mBox.yTop) return;
  int64_t a = std::max(x0, mBox.xLeft) - int64_t{mBox.xLeft} + 1;
  int64_t b = std::min(x1, mBox.xRight) - int64_t{mBox.xLeft} + 1;  // bits [a, b)
  if (a >= b) return;
  SetBits(MakePen().Row(y) + (boundary ? mStride : 0), a, b - 1);
}

void PelMask::AddLine(POINTL a, POINTL b) {
  if (a.x == b.x && a.y == b.y) {
    AddSpan(a.y, a.x, a.x + 1, true);
    return;
  }
  const LineRun run = ClipLine(a, b, false, mBox);
  if (run.Empty()) return;
  int64_t k, e;
  run.At(run.iLo, &k, &e);
  const int64_t count = run.iHi - run.iLo + 1;
  int64_t M = run.M0 + run.sM * run.iLo, m = run.m0 + run.sm * k;
  if (run.dMin == 0 && run.xMajor) {  // horizontal: one run
    LONG x = static_cast<LONG>(run.sM > 0 ? M : M - (count - 1));
    AddSpan(static_cast<LONG>(m), x, static_cast<LONG>(x + count), true);
    return;
  }
  if (run.xMajor) {
    int64_t kEnd, eEnd;
    run.At(run.iHi, &kEnd, &eEnd);
    FlatRuns(MakePen(), run.M0, run.m0, run.sM, run.sm, run.n, run.dMin, k, kEnd, run.iLo, run.iHi);
    return;
  }
  // One pel a row: step the column, minor step when the error term passes 0.
  const Pen pen = MakePen();
  int64_t x = m;
  LONG y = static_cast<LONG>(M);
  const int64_t twoD = 2 * run.dMin, twoN = 2 * run.n;
  e -= twoN;
  for (int64_t i = 0; i < count; ++i) {
    pen.BoundaryPel(y, x);
    e += twoD;
    int64_t due = ~(e >> 63);  // all ones when e >= 0
    e -= twoN & due;
    x += run.sm & due;
    y += run.sM;
  }
}

void MaskContours(const std::vector<Contour>& contours, bool winding, bool boundary,
                  PelMask* mask, RasterScratch* scratch, bool keepFlips) {
  const RECTL& box = mask->Box();
  if (winding) {
    std::vector<Span>& spans = scratch->spans;
    spans.clear();
    FillContours(contours, true, box, &spans, scratch);
    for (const Span& s : spans) mask->AddSpan(s.y, s.x0, s.x1);
    spans.clear();
    if (boundary) {
      for (const Contour& c : contours)
        for (size_t i = 0; i < c.size(); ++i)
          mask->AddLine(NearestPel(c[i]), NearestPel(i + 1 < c.size() ? c[i + 1] : c[0]));
    }
    mask->Resolve(false);
    return;
  }
  // Each edge flips the rows it crosses, edge after edge: no ordering of crossings. With
  // whole-pel vertices, a steep edge's boundary pel on a row is its crossing rounded to the
  // nearest pel, so the same stepping yields both.
  const bool whole = boundary && WholePels(contours);
  const PelMask::Pen pen = mask->MakePen();
  // Edges inside these columns (1/16 pels) need no clamping of their crossings.
  const int64_t fxLo = int64_t{box.xLeft} * kFx, fxHi = (int64_t{box.xRight} - 1) * kFx;
  const int64_t fyLo = int64_t{box.yBottom} * kFx, fyHi = (int64_t{box.yTop} - 1) * kFx;
  for (const Contour& c : contours) {
    const size_t n = c.size();
    if (n < 2) {
      if (boundary && n == 1) mask->AddLine(NearestPel(c[0]), NearestPel(c[0]));
      continue;
    }
    for (size_t i = 0; i < n; ++i) {
      const FxPoint &a = c[i], &b = i + 1 < n ? c[i + 1] : c[0];
      bool steep = false;
      int64_t tie = 0;
      if (boundary) {
        int64_t dx = (b.x - a.x) / kFx, dy = (b.y - a.y) / kFx;
        steep = whole && std::abs(dy) > std::abs(dx);
        if (steep) {
          // The rows from the lower end pel up come from the crossings; the upper end pel
          // is added here. A line drawn right to left rounds halves down.
          POINTL top = NearestPel(a.y > b.y ? a : b);
          if (top.y >= box.yBottom && top.y < box.yTop) pen.BoundaryPel(top.y, top.x);
          tie = dx < 0 ? 1 : 0;
        } else if (whole && dy != 0 && std::min(a.x, b.x) >= fxLo && std::max(a.x, b.x) <= fxHi &&
                   std::min(a.y, b.y) >= fyLo && std::max(a.y, b.y) <= fyHi) {
          FlatLine(pen, NearestPel(a), NearestPel(b));
        } else {
          mask->AddLine(NearestPel(a), NearestPel(b));
        }
      }
      ScanEdge e;
      if (!MakeScanEdge(a, b, &e)) continue;
      LONG y0 = std::max(e.rowLo, box.yBottom), y1 = std::min(e.rowHi, box.yTop - 1);
      if (y0 > y1) continue;
      const bool inside = std::min(a.x, b.x) >= fxLo && std::max(a.x, b.x) <= fxHi;
      int64_t f0, fStep;
      if (inside && !boundary && FixedCrossings(e, pen, y0, y1 - y0 + 1, &f0, &fStep)) {
        FlipRowsFixed(pen, y0, y1 - y0 + 1, f0, fStep);
        continue;
      }
      e.Start(y0);
      FlipEdge(pen, y0, y1 - y0 + 1, {e.q, e.r, e.den, e.sq, e.sr, e.rowHi, 1}, inside, steep,
               tie);
    }
  }
  if (keepFlips && !boundary) mask->KeepFlips();
  else mask->Resolve(true);
}

bool ContourMaskBox(const std::vector<Contour>& contours, const RECTL& window, RECTL* box) {
  int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
  for (const Contour& c : contours) {
    for (const FxPoint& p : c) {
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
  }
  if (x0 > x1) return false;
  // Every fill pel's centre and every rounded vertex lies in this box of pels.
  RECTL b = {static_cast<LONG>(std::max<int64_t>(FloorFx(x0), window.xLeft)),
             static_cast<LONG>(std::max<int64_t>(FloorFx(y0), window.yBottom)),
             static_cast<LONG>(std::min<int64_t>(FloorFx(x1 + kFx - 1) + 1, window.xRight)),
             static_cast<LONG>(std::min<int64_t>(FloorFx(y1 + kFx - 1) + 1, window.yTop))};
  if (b.xLeft >= b.xRight || b.yBottom >= b.yTop) return false;
  int64_t rows = int64_t{b.yTop} - b.yBottom;
  int64_t words = rows * ((int64_t{b.xRight} - b.xLeft + 2 + 63) / 64);
  if (words > static_cast<int64_t>(PelMask::kMaxWords)) return false;
  // The mask costs a few operations a word; the crossings and boundary pels pay for it
  // unless the shape is a thin sliver across a wide box (never in a small box).
  if (words > 4096) {
    int64_t crossings = 0;
    for (const Contour& c : contours) {
      for (size_t i = 0; i < c.size(); ++i) {
        const FxPoint &p = c[i], &q = i + 1 < c.size() ? c[i + 1] : c[0];
        crossings += std::min<int64_t>(std::abs(q.y - p.y) / kFx + 1, rows) +
                     std::abs(q.x - p.x) / kFx;
      }
    }
    if (words > 8 * crossings + 4096) return false;
  }
  *box = b;
  return true;
}

}  // namespace pm
