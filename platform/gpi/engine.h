// The raster engine's internals shared by the drawing sources of gpi/: pel geometry of the
// primitives (as spans or ordered pels) before the span writer colours them.
//
// Geometry model: pel (x, y) is the unit square [x, x+1) x [y, y+1); points name pel
// centres. Fills take the pels whose centre lies inside (left and bottom edges included,
// right and top excluded); outlines are 1-pel chains.
#pragma once
#include <algorithm>
#include <vector>

#include "gpi/ps.h"

namespace pm {

// Test hook: when set, the span writer paints one pel at a time through the plain mix
// function and a per-pel clip test, with every fast path off (the differential test).
extern bool gReferencePath;

// Device coordinates beyond this magnitude are clamped before rasterising, so that products
// stay inside 64 bits; no surface comes near it.
constexpr int64_t kCoordLimit = int64_t{1} << 22;
// Sub-pel fraction of path vertices: 1/16 pel.
constexpr int kFx = 16;

using Contour = std::vector<FxPoint>;

// Sorts spans by row and merges overlapping or touching ones: their union, each pel once.
void NormalizeSpans(std::vector<Span>* spans);

struct RasterScratch;
struct ScanEdge;
// The most crossing counts FillEdgesByCounts holds at once (a band of rows), and the largest
// window FillContours always counts in when its edges are very many.
constexpr int64_t kCountCells = int64_t{1} << 18;
// Scan-converts closed contours (each closed implicitly) into spans of the rows inside the
// window [xLeft, xRight) x [yBottom, yTop), under the alternate or winding rule. Scratch
// buffers, when given, spare the call its allocations.
void FillContours(const std::vector<Contour>& contours, bool winding, const RECTL& window,
                  std::vector<Span>* out, RasterScratch* scratch = nullptr);
// The same spans from the edges (from FillContours' table) by the crossings counted in each
// pel of the window's rows yLo..yHi: every edge adds its weight where it crosses a row, and a
// row's running sum is each pel's winding number. No ordering of crossings, so thousands of
// edges that cross each other cost their rows once; the counts take the window's area, in
// bands of rows of at most bandCells counts.
void FillEdgesByCounts(const std::vector<ScanEdge>& edges, bool winding, const RECTL& window,
                       LONG yLo, LONG yHi, std::vector<Span>* out,
                       int64_t bandCells = kCountCells);

// A contour edge in the scan converter's table, sorted by its first row.
struct ScanEdge {
  int64_t xa, ya, xb, yb;  // ya < yb
  int dir;
  LONG rowLo, rowHi;  // rows whose centre 16*y lies in [ya, yb)
  // The crossing column as q (first pel centre at or right of the edge), stepped from row
  // to row without division: numerator = q * den - r, 0 <= r < den.
  int64_t q, r, den, sq, sr;
  void Start(LONG y);  // the crossing on row y
};
// The edge from a to b for the table; false when it crosses no row centre. (Inline: a
// polygon makes one per edge, and the call would cost as much as the edge.)
inline bool MakeScanEdge(FxPoint a, FxPoint b, ScanEdge* e) {
  static_assert(kFx == 16, "rows by shifts");
  if (a.y == b.y) return false;
  e->dir = b.y > a.y ? 1 : -1;
  if (a.y > b.y) std::swap(a, b);
  e->xa = a.x;
  e->ya = a.y;
  e->xb = b.x;
  e->yb = b.y;
  e->rowLo = static_cast<LONG>(-((-a.y) >> 4));  // ceil(y / 16)
  e->rowHi = static_cast<LONG>(-((-b.y) >> 4)) - 1;
  return e->rowLo <= e->rowHi;
}
// An edge crossing the current row, as stepped: its crossing and remainder (as in
// ScanEdge), its last row and its weight (the direction under the winding rule, 1 under
// the alternate rule).
struct ActiveEdge {
  int64_t q, r, den, sq, sr;
  LONG rowHi;
  int32_t dir;
  void Step() {  // without a branch: whether r wraps is as good as random
    int64_t less = r - sr, wrapped = less + den;
    bool wrap = less < 0;
    r = wrap ? wrapped : less;  // a select keeps the chain through r short
    q += sq + wrap;
  }
};

// The pel whose left or bottom edge is at or below a 1/16-pel coordinate: floor(v / kFx).
inline int64_t FloorFx(int64_t v) { return v >= 0 ? v / kFx : -((-v + kFx - 1) / kFx); }

// The pel a contour vertex (1/16 pels) rounds to: the nearest, halves up.
inline POINTL NearestPel(const FxPoint& p) {
  return {static_cast<LONG>(FloorFx(p.x + kFx / 2)), static_cast<LONG>(FloorFx(p.y + kFx / 2))};
}

// The pels of one shape over a box, one bit each: a fill and its boundary are merged here,
// so that the shape's pels are written once each, in runs, whatever the mix. Each row holds
// two planes of words: the fill (or its crossing flips) and the boundary. Column x of the
// box is bit x + 1 of its plane (bit 0 and the bits past the box are spares that take
// crossings and pels left and right of it); Resolve() merges the planes into the fill plane.
class PelMask {
 public:
  // Largest mask worth keeping, in 64-pel words of one plane.
  static constexpr size_t kMaxWords = size_t{1} << 18;
  // Starts an empty mask over box; false when the box is empty or too large.
  bool Reset(const RECTL& box);
  const RECTL& Box() const { return mBox; }
  // Writes bits into the planes. Its copies of the mask's geometry stay in registers: read
  // through the mask, each would be reloaded after every store to the (same typed) bits.
  struct Pen {
    uint64_t* bits;
    size_t rowWords;  // both planes
    size_t stride;
    int64_t x0, maxBit;
    LONG y0;
    uint64_t* Row(LONG y) const { return bits + static_cast<size_t>(y - y0) * rowWords; }
    // A boundary pel in column x of row y (a row inside the box; columns outside it land on
    // the spare bits).
    void BoundaryPel(LONG y, int64_t x) const {
      int64_t i = std::clamp<int64_t>(x - x0, 0, maxBit);
      Row(y)[stride + (i >> 6)] |= uint64_t{1} << (i & 63);
    }
  };
  Pen MakePen() {
    return {mBits.data(), 2 * mStride, mStride, int64_t{mBox.xLeft} - 1, mWidth + 1, mBox.yBottom};
  }
  // Adds the pels [x0, x1) of row y, cut to the box, to the fill or the boundary.
  void AddSpan(LONG y, LONG x0, LONG x1, bool boundary = false);
  // Adds a thin line's pels from a to b, both end pels included, cut to the box, to the
  // boundary.
  void AddLine(POINTL a, POINTL b);
  // Merges the planes: with flips, the fill becomes the pels an odd number of crossings lie
  // left of (or on); then the boundary joins it. Call once, after adding.
  void Resolve(bool flips);
  // Instead of Resolve: a fill without boundary stays as its crossings, bits 0..width + 1 of
  // each row, an even number of them (bit 0: the row starts inside), for a writer that takes
  // its runs' ends straight from them. ForEachRun needs the mask resolved.
  void KeepFlips() { mFlips = true; }
  bool Flips() const { return mFlips; }
  // The merged pels of row index r (0 = the box's bottom row) as bits 1..width.
  const uint64_t* Row(size_t r) const { return mBits.data() + r * 2 * mStride; }
  size_t Stride() const { return mStride; }
  // Calls f(y, x0, x1) for each run of merged pels, rows bottom-up, each row left to right.
  template <typename F>
  void ForEachRun(F f) const;
  // Lets go of the memory a large mask left behind.
  void Trim() {
    if (mBits.capacity() > 8192) std::vector<uint64_t>().swap(mBits);
  }

 private:
  RECTL mBox{0, 0, 0, 0};
  int64_t mWidth = 0;
  size_t mStride = 0;  // words per plane and row
  bool mFlips = false;
  std::vector<uint64_t> mBits;
};

template <typename F>
void PelMask::ForEachRun(F f) const {
  const LONG rows = mBox.yTop - mBox.yBottom;
  const size_t n = mStride;
  const LONG x0 = mBox.xLeft - 1;  // the column of bit 0
  for (LONG r = 0; r < rows; ++r) {
    const uint64_t* row = Row(static_cast<size_t>(r));
    const LONG y = mBox.yBottom + r;
    size_t w = 0;
    uint64_t bits = row[0];
    for (;;) {
      while (!bits && ++w < n) bits = row[w];
      if (!bits) break;
      int64_t start = static_cast<int64_t>(w) * 64 + __builtin_ctzll(bits);
      uint64_t clear = ~row[w] & (~uint64_t{0} << (start & 63));
      while (!clear && ++w < n) clear = ~row[w];
      // The spare bits past the box are clear, so every run ends inside the row.
      int64_t stop = static_cast<int64_t>(w) * 64 + __builtin_ctzll(clear);
      f(y, static_cast<LONG>(x0 + start), static_cast<LONG>(x0 + stop));
      bits = row[w] & (~uint64_t{0} << (stop & 63));
    }
  }
}

// Adds the pels of closed contours filled under the alternate or winding rule, and their thin
// outlines when boundary is set, to the mask (the same pels FillContours and
// ContourOutlineSpans give inside its box). keepFlips: an alternate fill without boundary is
// left as its crossings (PelMask::KeepFlips) rather than resolved.
void MaskContours(const std::vector<Contour>& contours, bool winding, bool boundary,
                  PelMask* mask, RasterScratch* scratch, bool keepFlips = false);
// Paints the mask's pels with a brush. direct: the mask lies inside the one clip rectangle
// (from DirectClip) and the brush is solid, so runs go straight to the pels; otherwise they
// go through the span writer, using spans as its buffer. A mask kept as flips is resolved
// first unless it is narrow and direct.
void WriteMask(PresSpace* ps, const Brush& brush, PelMask& mask, bool direct,
               std::vector<Span>* spans);
// The mask worth using for contours against a window: their box cut to it, unless the mask
// would cost far more than the crossings it holds. False: use spans.
bool ContourMaskBox(const std::vector<Contour>& contours, const RECTL& window, RECTL* box);

// Where rasterising is worth doing: the clip extents (empty when nothing can be drawn).
RECTL RasterWindow(PresSpace* ps);

// A convex shape as one span per row (boxes, ellipses, rounded boxes), rows y0..y1.
struct RowShape {
  LONG y0 = 0, y1 = -1;
  std::vector<LONG> left, right;  // inclusive pel columns, indexed by y - y0
  bool Empty() const { return y1 < y0; }
};
// Buffers a PS's primitives reuse from call to call, so that small shapes drawn in numbers
// allocate nothing (a PS is drawn by one thread at a time). Trim() lets go of what a huge
// shape left behind.
struct RasterScratch {
  std::vector<Span> spans;
  RowShape shape;
  std::vector<ScanEdge> edges;  // the scan converter's
  std::vector<ActiveEdge> active;
  std::vector<Contour> contours;  // a call's figures (their storage only; not trimmed, as
                                  // they are in use while the figures are drawn)
  PelMask mask;
  void Trim() {
    mask.Trim();
    if (spans.capacity() > 4096) std::vector<Span>().swap(spans);
    if (edges.capacity() > 4096) {
      std::vector<ScanEdge>().swap(edges);
      std::vector<ActiveEdge>().swap(active);
    }
    if (shape.left.capacity() > 4096) shape = RowShape();
  }
};
RasterScratch& RasterBuffers(PresSpace* ps);

// Corner ellipses with both full axes up to this many pels are found in integers, exactly;
// larger ones in floating point (the reference path uses it for all).
constexpr int64_t kExactCorner = 256;
// The inclusive box (x0, y0)..(x1, y1) minus corner ellipses with full axes hr, vr (cut to
// the side lengths). A limit keeps only its rows and columns plus one either side, which
// leaves the pels inside the limit exact (huge shapes stay cheap).
RowShape RoundBoxShape(LONG x0, LONG y0, LONG x1, LONG y1, LONG hr, LONG vr,
                       const RECTL* limit = nullptr);
// The same into *out, reusing its storage.
void RoundBoxShape(LONG x0, LONG y0, LONG x1, LONG y1, LONG hr, LONG vr, const RECTL* limit,
                   RowShape* out);
// The limit worth passing to RoundBoxShape for a shape against a clip window: null unless
// the shape is far larger than the window.
const RECTL* ShapeLimit(const RECTL& shape, const RECTL& window);
// Boundary pels of a row shape, counter-clockwise from the bottom-left pel, each once.
void ShapeContour(const RowShape& s, std::vector<POINTL>* out);

// The pels of a thin line from a to b, both end pels included (the first left out with
// skipFirst), cut to a window: pel i of the line sits at major M0 + sM*i and minor
// m0 + sm*floor((2*i*dMin + n) / (2n)), and pels iLo..iHi lie inside the window.
struct LineRun {
  bool xMajor = true;
  int64_t M0 = 0, m0 = 0;
  int sM = 1, sm = 1;
  int64_t n = 0, dMin = 0;
  int64_t iLo = 0, iHi = -1;
  bool Empty() const { return iLo > iHi; }
  // Minor offset k of pel i and its error term e = (2*i*dMin + n) mod 2n.
  void At(int64_t i, int64_t* k, int64_t* e) const;
};
LineRun ClipLine(POINTL a, POINTL b, bool skipFirst, const RECTL& window);

// The mix functions for a mix known at compile time (MixPel for any other).
template <int M>
inline uint32_t MixFixed(uint32_t s, uint32_t d) {
  if constexpr (M == FM_OVERPAINT) return s;
  else if constexpr (M == FM_XOR) return (s ^ d) & 0xFFFFFF;
  else if constexpr (M == FM_INVERT) return ~d & 0xFFFFFF;
  else if constexpr (M == FM_OR) return (s | d) & 0xFFFFFF;
  else if constexpr (M == FM_AND) return s & d;
  else return MixPel(M, s, d);
}

// TRUE for mixes where painting a pel twice leaves what painting it once does: shapes in
// such a mix may paint overlapping pieces without first merging them.
bool RepaintSafe(USHORT mix);

// The one clip rectangle when output goes straight to the pels: drawing is on, the clip is a
// single rectangle and the reference path is off. Fast paths that write pels directly take
// this; everything else goes through the span writer.
bool DirectClip(PresSpace* ps, RECTL* box);
// The rows of a row shape in a solid brush (brush.fg/fgMix), cut to box (from DirectClip),
// straight into the pels. Leaves the boundary data to the caller.
void WriteShapeRows(PresSpace* ps, const Brush& brush, const RowShape& shape, const RECTL& box);
// A solid one-pel line from a to b (both end pels) in brush.fg/fgMix, clipped to box (from
// DirectClip). Leaves the boundary data to the caller.
void DirectLine(PresSpace* ps, const Brush& brush, const RECTL& box, POINTL a, POINTL b);

// Line types as a repeating on/off sequence of pels.
class LineStyle {
 public:
  explicit LineStyle(USHORT type, ULONG phase);
  bool Invisible() const { return mInvisible; }
  bool Solid() const { return mPeriod == 0; }
  bool Next() {  // on/off of the next pel, advancing
    if (!mPeriod) return true;
    bool on = (mMask >> mPos) & 1;
    if (++mPos == mPeriod) mPos = 0;
    return on;
  }
  void Skip(uint64_t n) {
    if (mPeriod) mPos = static_cast<unsigned>((mPos + n) % mPeriod);
  }
  // Whether pel i of a sequence starting at phase 0 is on (without advancing).
  bool On(uint64_t i) const {
    if (mInvisible) return false;
    return !mPeriod || ((mMask >> (i % mPeriod)) & 1);
  }
  // The on/off sequence's length; 0 when solid.
  unsigned Period() const { return mPeriod; }
  ULONG Phase() const { return mPos; }

 private:
  uint32_t mMask = 0;
  unsigned mPeriod = 0;
  unsigned mPos = 0;
  bool mInvisible = false;
};

// Collects the pels of one thin-line call: segments share their joint pel, the closing pel
// of a closed figure is not repeated, and pels crossed twice are drawn once.
class PelChain {
 public:
  PelChain(const RECTL& window, LineStyle* style) : mWindow(window), mStyle(style) {}
  // Line from a to b, both end pels included; skipFirst leaves out a (a joint already drawn).
  void Line(POINTL a, POINTL b, bool skipFirst);
  // Pels given one by one (arc contours), in drawing order.
  void Pel(LONG x, LONG y);
  // Writes them (deduplicated when more than one piece was added). With offSpans, the off
  // pels (all pels when allOff) go there instead of being drawn.
  void Flush(PresSpace* ps, const Brush& brush, std::vector<Span>* offSpans = nullptr,
             bool allOff = false);
  size_t Size() const { return mPels.size(); }
  void TakePels(std::vector<StyledPel>* out) { out->swap(mPels); mPels.clear(); }
  // Solid single lines: Line() emits spans here instead of pels (no repeats to remove).
  void SetSpanOutput(std::vector<Span>* out) { mSpanOut = out; }

 private:
  RECTL mWindow;
  LineStyle* mStyle;
  std::vector<StyledPel> mPels;
  int mPieces = 0;
  bool mPelPiece = false;
  std::vector<Span>* mSpanOut = nullptr;
};

// A device point clamped to the rasterising range.
inline POINTL CutToLimit(POINTL d) {
  auto clamp = [](LONG v) {
    return static_cast<LONG>(std::clamp<int64_t>(v, -kCoordLimit, kCoordLimit));
  };
  return {clamp(d.x), clamp(d.y)};
}
// Device point of a world point, clamped to the rasterising range.
inline POINTL DevicePoint(const PresSpace* ps, POINTL p) { return CutToLimit(ToDevice(ps, p)); }

// Stroke outline of an open or closed polyline (device 1/16 pels) with width w pels, ends and
// joins, as contours that all wind counter-clockwise (fill them with the winding rule).
// Pieces entirely outside the window (device pels) are left out.
void StrokeContours(const Contour& pts, bool closed, double width, USHORT end, USHORT join,
                    const RECTL& window, std::vector<Contour>* out);

// When one of a stroke's pieces (from StrokeContours) holds every pel centre of the window,
// the stroke there is the whole window: the pieces become one box around it, so that a pen
// far wider than the window costs each piece once rather than on every row.
void CoverWindow(std::vector<Contour>* pieces, const RECTL& window);

// The pels of a thin outline of contours (each closed) in device pels, as spans.
void ContourOutlineSpans(const std::vector<Contour>& contours, const RECTL& window,
                         std::vector<Span>* out);

}  // namespace pm
