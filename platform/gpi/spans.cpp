// The span writer: every primitive arrives here as non-overlapping spans or single pels, is
// clipped by the PS's effective clip and coloured by its brush with the bitwise mixes.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <type_traits>

#include "gpi/engine.h"
#include "gpi/ps.h"

namespace pm {

bool gReferencePath = false;

namespace {

// 8x8 cells, row 0 at the top, bit 7 the leftmost pel.
struct Cell {
  uint8_t rows[8];
};

constexpr uint8_t Rotl(uint8_t v, int n) { return uint8_t((v << n) | (v >> (8 - n))); }

constexpr Cell MakeDiag(uint8_t seed, bool up) {
  Cell c{};
  for (int r = 0; r < 8; ++r) c.rows[r] = up ? Rotl(seed, r) : Rotl(seed, (8 - r) & 7);
  return c;
}

constexpr Cell kDense1 = {{0xFF, 0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD}};
constexpr Cell kDense2 = {{0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}};
constexpr Cell kDense3 = {{0x55, 0xBB, 0x55, 0xEE, 0x55, 0xBB, 0x55, 0xEE}};
constexpr Cell kDense4 = {{0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}};
constexpr Cell kDense5 = {{0xAA, 0x44, 0xAA, 0x11, 0xAA, 0x44, 0xAA, 0x11}};
constexpr Cell kDense6 = {{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}};
constexpr Cell kDense7 = {{0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}};
constexpr Cell kDense8 = {{0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00}};
constexpr Cell kVert = {{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}};
constexpr Cell kHoriz = {{0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
// DIAG1/2 rise to the right ("/"), DIAG3/4 fall ("\"); 2 and 4 are the bold versions.
constexpr Cell kDiag1 = MakeDiag(0x01, true);
constexpr Cell kDiag2 = MakeDiag(0x03, true);
constexpr Cell kDiag3 = MakeDiag(0x80, false);
constexpr Cell kDiag4 = MakeDiag(0xC0, false);
constexpr Cell kBlank = {{0, 0, 0, 0, 0, 0, 0, 0}};
constexpr Cell kHalftone = {{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
constexpr Cell kHatch = {{0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}};
constexpr Cell kDiagHatch = {{0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}};

inline int Mod(LONG a, int m) {
  int r = static_cast<int>(a % m);
  return r < 0 ? r + m : r;
}

// The mix loops are simple enough for the vectoriser; g++ runs it at -O2 only cheaply.
#if defined(__GNUC__) && !defined(__clang__)
#define PM_VECTORISE __attribute__((optimize("tree-vectorize")))
#else
#define PM_VECTORISE
#endif

template <int M>
PM_VECTORISE void SolidRunT(uint32_t* d, LONG n, uint32_t s) {
  for (LONG i = 0; i < n; ++i) d[i] = MixFixed<M>(s, d[i]);
}

void SolidRunGeneric(uint32_t* d, LONG n, uint32_t s, USHORT mix) {
  for (LONG i = 0; i < n; ++i) d[i] = MixPel(mix, s, d[i]);
}

// A short run of one value (n < 32) in a few overlapping 16-byte stores picked by two or
// three compares: run lengths follow no pattern, so a per-four-pels loop mispredicts on
// nearly every run, and a call to the library fill costs more than these stores.
inline void ShortFill(uint32_t* d, LONG n, uint32_t s) {
  typedef uint32_t Quad __attribute__((vector_size(16)));
  const Quad q = {s, s, s, s};
  if (n < 4) {
    if (n <= 0) return;
    d[0] = s;
    d[n >> 1] = s;
    d[n - 1] = s;
    return;
  }
  std::memcpy(d, &q, sizeof q);
  std::memcpy(d + n - 4, &q, sizeof q);
  if (n <= 8) return;
  std::memcpy(d + 4, &q, sizeof q);
  std::memcpy(d + n - 8, &q, sizeof q);
  if (n <= 16) return;
  std::memcpy(d + 8, &q, sizeof q);
  std::memcpy(d + 12, &q, sizeof q);
  std::memcpy(d + n - 16, &q, sizeof q);
  std::memcpy(d + n - 12, &q, sizeof q);
}

// 32 to 63 pels: the first and the last 32, overlapping, in 16-byte stores without a branch.
inline void MidFill(uint32_t* d, LONG n, uint32_t s) {
  typedef uint32_t Quad __attribute__((vector_size(16)));
  const Quad q = {s, s, s, s};
  uint32_t* e = d + n - 32;
  for (int i = 0; i < 32; i += 4) {
    std::memcpy(d + i, &q, sizeof q);
    std::memcpy(e + i, &q, sizeof q);
  }
}

// A run of one value.
inline void FillRun(uint32_t* d, LONG n, uint32_t s) {
  if (n >= 32 && n < 64) {
    MidFill(d, n, s);
  } else if (n >= 64) {
    static_assert(sizeof(wchar_t) == sizeof(uint32_t), "32-bit wide characters fill pels");
    std::wmemset(reinterpret_cast<wchar_t*>(d), static_cast<wchar_t>(s), static_cast<size_t>(n));
  } else {
    ShortFill(d, n, s);
  }
}

void SolidRun(uint32_t* d, LONG n, uint32_t s, USHORT mix) {
  switch (mix) {
    case FM_DEFAULT:
    case FM_OVERPAINT:
      FillRun(d, n, s);
      break;
    case FM_XOR: SolidRunT<FM_XOR>(d, n, s); break;
    case FM_INVERT: SolidRunT<FM_INVERT>(d, n, s); break;
    case FM_OR: SolidRunT<FM_OR>(d, n, s); break;
    case FM_AND: SolidRunT<FM_AND>(d, n, s); break;
    case FM_LEAVEALONE: break;
    default: SolidRunGeneric(d, n, s, mix); break;
  }
}

// Bytes from a pel to the one above it (device y + 1).
inline ptrdiff_t RowStep(const PelBuffer& b) { return b.bottomUp ? b.stride : -ptrdiff_t{b.stride}; }

// Steps a line's pels from p: count pels, the major step each time and the minor step when
// the error term passes 2n.
template <typename Mix>
inline void StepLine(uint8_t* p, int64_t count, ptrdiff_t major, ptrdiff_t minor, int64_t e,
                     int64_t twoD, int64_t twoN, Mix mix) {
  e -= twoN;  // kept below 0: the minor step is due when it reaches 0
  // Where the line will be 16 pels on, to within one minor step: each pel is a store to a line
  // of memory that is seldom cached, and those of a steep line lie a row apart, which the
  // processor does not fetch ahead on its own.
  const ptrdiff_t ahead = 16 * major + minor * ((16 * twoD + twoN / 2) / twoN);
  for (int64_t i = 0; i < count; ++i) {
    uint32_t* d = reinterpret_cast<uint32_t*>(p);
    // (As an address: it may lie past the pels, where a prefetch is harmless.)
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(p) + ahead), 1, 3);
    *d = mix(*d);
    e += twoD;
    // Without a branch: on a slanted line the minor steps follow no pattern worth learning.
    int64_t due = ~(e >> 63);  // all ones when e >= 0
    e -= twoN & due;
    p += major + (minor & due);
  }
}

// The brush's colour and mix at device pel (x, y): false when the pel is left alone.
inline bool BrushPel(const Brush& b, LONG x, LONG y, uint32_t* colour, USHORT* mix) {
  if (b.tile) {
    const PatternTile& t = *b.tile;
    int tx = Mod(x - b.refX, t.width), ty = Mod(b.refY - y, t.height);
    uint32_t v = t.pels[static_cast<size_t>(ty) * t.width + tx];
    if (!t.mono) {
      *colour = v & 0xFFFFFF;
      *mix = b.fgMix;
      return true;
    }
    if (v) {
      *colour = b.fg;
      *mix = b.fgMix;
    } else {
      *colour = b.bg;
      *mix = b.bgMix;
    }
  } else if (b.cell) {
    uint8_t row = b.cell[Mod(b.refY - y, 8)];
    bool on = (row >> (7 - Mod(x - b.refX, 8))) & 1;
    *colour = on ? b.fg : b.bg;
    *mix = on ? b.fgMix : b.bgMix;
  } else {
    *colour = b.fg;
    *mix = b.fgMix;
  }
  return *mix != FM_LEAVEALONE;
}

// One clipped run [x0, x1) on device row y.
void PaintRun(PresSpace* ps, const Brush& b, LONG y, LONG x0, LONG x1) {
  uint32_t* d = PelAt(ps, x0, y);
  LONG n = x1 - x0;
  if (gReferencePath) {
    for (LONG i = 0; i < n; ++i) {
      uint32_t c;
      USHORT m;
      if (BrushPel(b, x0 + i, y, &c, &m)) d[i] = MixPel(m, c, d[i]);
    }
    return;
  }
  if (!b.cell && !b.tile) {
    SolidRun(d, n, b.fg, b.fgMix);
    return;
  }
  if (b.cell && !b.tile) {
    // Expand the pattern row once, then mix the on and off pels.
    uint8_t row = b.cell[Mod(b.refY - y, 8)];
    int phase = Mod(x0 - b.refX, 8);
    bool bgLeave = b.bgMix == FM_LEAVEALONE;
    bool fgLeave = b.fgMix == FM_LEAVEALONE;
    for (LONG i = 0; i < n; ++i) {
      bool on = (row >> (7 - ((phase + i) & 7))) & 1;
      if (on) {
        if (!fgLeave) d[i] = MixPel(b.fgMix, b.fg, d[i]);
      } else if (!bgLeave) {
        d[i] = MixPel(b.bgMix, b.bg, d[i]);
      }
    }
    return;
  }
  for (LONG i = 0; i < n; ++i) {
    uint32_t c;
    USHORT m;
    if (BrushPel(b, x0 + i, y, &c, &m)) d[i] = MixPel(m, c, d[i]);
  }
}

// Visits the parts of [x0, x1) on row y that the clip lets through.
template <typename F>
inline void ClipRun(const pixman_box32_t* boxes, int nBoxes, LONG y, LONG x0, LONG x1, F f) {
  if (nBoxes == 1) {
    const pixman_box32_t& b = boxes[0];
    if (y < b.y1 || y >= b.y2) return;
    LONG a = std::max<LONG>(x0, b.x1), e = std::min<LONG>(x1, b.x2);
    if (a < e) f(a, e);
    return;
  }
  // Bands are sorted by y; the first box whose band ends above y starts the band of y.
  const pixman_box32_t* it = std::upper_bound(
      boxes, boxes + nBoxes, y, [](LONG v, const pixman_box32_t& b) { return v < b.y2; });
  for (; it != boxes + nBoxes && it->y1 <= y; ++it) {
    if (it->x2 <= x0) continue;
    if (it->x1 >= x1) break;
    LONG a = std::max<LONG>(x0, it->x1), e = std::min<LONG>(x1, it->x2);
    if (a < e) f(a, e);
  }
}

// ---- Mask writer ------------------------------------------------------------------------------
//
// Rows of a mask one or two words wide (boxes up to 126 pels across: most filled shapes) are
// read as one value; its transition bits (pel i differs from pel i - 1) are the starts and the
// ends of the row's runs, in pairs. Wider masks go through ForEachRun.

typedef uint32_t Pels8 __attribute__((vector_size(32)));
typedef uint32_t Pels4 __attribute__((vector_size(16)));
typedef unsigned __int128 RowBits;

// The lowest and the highest set bit of a non-zero value.
__attribute__((always_inline)) inline uint32_t LowBit(uint64_t t) {
  return static_cast<uint32_t>(__builtin_ctzll(t));
}
__attribute__((always_inline)) inline uint32_t HighBit(uint64_t t) {
  return 63 - static_cast<uint32_t>(__builtin_clzll(t));
}
// For two words the word is picked by masks, not a branch (for the bounds, once a call).
__attribute__((always_inline)) inline uint32_t LowBit(RowBits t) {
  const uint64_t lo = static_cast<uint64_t>(t), hi = static_cast<uint64_t>(t >> 64);
  const uint64_t none = uint64_t{0} - (lo == 0);  // all ones when the low word is empty
  return static_cast<uint32_t>(none & 64) + LowBit(lo | (hi & none));
}
__attribute__((always_inline)) inline uint32_t HighBit(RowBits t) {
  const uint64_t lo = static_cast<uint64_t>(t), hi = static_cast<uint64_t>(t >> 64);
  const uint64_t none = uint64_t{0} - (hi == 0);  // all ones when the high word is empty
  return static_cast<uint32_t>(~none & 64) + HighBit(hi | (lo & none));
}

// Overpaints a run of n > 0 pels in a few overlapping stores of 4 to 32 bytes. The store count
// matters as much as the branches on the length: the destination's lines are mostly missing
// from the first-level cache, and every store waits in the store queue for its line. Writing
// the short tiers without branches (their stores aimed at a scratch block when the run is too
// short) measured slower for that reason; only under 4 pels, where the stores share a line,
// do three of them serve every length in place of a branch.
struct Overpaint {
  Pels8 v;
  __attribute__((always_inline)) void operator()(uint32_t* d, int64_t n) const {
    uint32_t* e = d + n;
    if (n >= 8) {
      std::memcpy(d, &v, 32);
      std::memcpy(e - 8, &v, 32);
      if (n > 16) {
        std::memcpy(d + 8, &v, 32);
        std::memcpy(e - 16, &v, 32);
        if (n > 32) {
          for (uint32_t* p = d + 16; p < e - 16; p += 8) std::memcpy(p, &v, 32);
        }
      }
    } else if (n >= 4) {
      const Pels4 q = {v[0], v[0], v[0], v[0]};
      std::memcpy(d, &q, 16);
      std::memcpy(e - 4, &q, 16);
    } else {  // 1 to 3 pels: three stores serve all three lengths
      d[0] = v[0];
      d[n >> 1] = v[0];
      e[-1] = v[0];
    }
  }
};

// Any other mix, one run at a time.
struct MixRuns {
  uint32_t s;
  USHORT mix;
  void operator()(uint32_t* d, int64_t n) const { SolidRun(d, static_cast<LONG>(n), s, mix); }
};

struct MaskBounds {
  LONG x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // empty: nothing drawn
};

// Calls run(d, n) for each run of a mask whose rows are at most two words: d its first pel, n
// its length. first: the pel of the box's bottom-left corner; up: bytes from a row's pels to
// those of the row above. Returns the bounds of the runs. kFlips: the mask is kept as flips,
// which are the transitions already.
template <size_t kWords, bool kFlips, typename Run>
__attribute__((always_inline)) inline MaskBounds NarrowRowsOf(const PelMask& mask, uint8_t* first,
                                                               ptrdiff_t up, const Run& run) {
  const RECTL& box = mask.Box();
  const LONG rows = box.yTop - box.yBottom;
  const LONG width = box.xRight - box.xLeft;
  // One word's rows in 64-bit values: 128-bit ones would take twice the registers.
  typedef std::conditional_t<kWords == 2, RowBits, uint64_t> Bits;
  // Bits 1..width: with the spares kept out the transitions always pair up.
  const Bits pels = ((Bits{1} << width) - 1) << 1;
  Bits any = 0;  // every row's pels: their span across is the bounds' width
  LONG r0 = -1, r1 = -1;
  uint8_t* line = first;
  // The mask's rows by a local pointer: the pel stores may alias anything, and the mask's own
  // fields would be reloaded after each.
  const uint64_t* row = mask.Row(0);
  const size_t rowStep = rows > 1 ? static_cast<size_t>(mask.Row(1) - row) : 0;
  for (LONG r = 0; r < rows; ++r, line += up, row += rowStep) {
    Bits bits = row[0];
    if constexpr (kWords == 2) bits |= RowBits{row[1]} << 64;
    Bits t;
    if constexpr (kFlips) {
      // A row that starts inside starts at the first pel: bit 0 moves onto bit 1.
      t = (bits ^ ((bits & 1) << 1)) & ~Bits{1};
    } else {
      bits &= pels;
      t = bits ^ (bits << 1);
    }
    if (!t) continue;
    if (r0 < 0) r0 = r;
    r1 = r;
    any |= kFlips ? t : bits;
    // Bit i is the pel i - 1 of the row.
    uint32_t* d = reinterpret_cast<uint32_t*>(line);
    if constexpr (kWords == 2) {
      // Word by word: the runs of the low word, one that may go on into the high word, then
      // the high word's (cheaper than finding each bit in the pair of words).
      uint64_t lo = static_cast<uint64_t>(t), hi = static_cast<uint64_t>(t >> 64);
      while (lo) {
        const uint32_t a = LowBit(lo);
        lo &= lo - 1;
        if (!lo) {
          const uint32_t b = 64 + LowBit(hi);
          hi &= hi - 1;
          run(d + (a - 1), int64_t{b} - a);
          break;
        }
        const uint32_t b = LowBit(lo);
        lo &= lo - 1;
        run(d + (a - 1), int64_t{b} - a);
      }
      while (hi) {
        const uint32_t a = 64 + LowBit(hi);
        hi &= hi - 1;
        const uint32_t b = 64 + LowBit(hi);
        hi &= hi - 1;
        run(d + (a - 1), int64_t{b} - a);
      }
    } else {
      do {
        const uint32_t a = LowBit(t);
        t &= t - 1;
        const uint32_t b = LowBit(t);
        t &= t - 1;
        run(d + (a - 1), int64_t{b} - a);
      } while (t);
    }
  }
  if (r0 < 0) return {};
  // Pels' bits: the last is set; transitions: the last ends a run.
  return {box.xLeft - 1 + static_cast<LONG>(LowBit(any)), box.yBottom + r0,
          box.xLeft - kFlips + static_cast<LONG>(HighBit(any)), box.yBottom + r1 + 1};
}

template <typename Run>
__attribute__((always_inline)) inline MaskBounds NarrowRows(const PelMask& mask, uint8_t* first,
                                                             ptrdiff_t up, const Run& run) {
  if (mask.Flips())
    return mask.Stride() == 2 ? NarrowRowsOf<2, true>(mask, first, up, run)
                              : NarrowRowsOf<1, true>(mask, first, up, run);
  return mask.Stride() == 2 ? NarrowRowsOf<2, false>(mask, first, up, run)
                            : NarrowRowsOf<1, false>(mask, first, up, run);
}

MaskBounds OverpaintNarrow(const PelMask& mask, uint8_t* first, ptrdiff_t up, uint32_t s) {
  return NarrowRows(mask, first, up, Overpaint{Pels8{s, s, s, s, s, s, s, s}});
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same with 32-byte stores where the processor has them.
__attribute__((target("avx2,bmi"))) MaskBounds OverpaintNarrowAvx2(const PelMask& mask,
                                                                   uint8_t* first, ptrdiff_t up,
                                                                   uint32_t s) {
  return NarrowRows(mask, first, up, Overpaint{Pels8{s, s, s, s, s, s, s, s}});
}

bool HaveAvx2() {
  static const bool have =
      (__builtin_cpu_init(), __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi"));
  return have;
}
#endif

}  // namespace

bool RepaintSafe(USHORT mix) {
  switch (mix) {
    case FM_DEFAULT:
    case FM_OVERPAINT:
    case FM_OR:
    case FM_AND:
    case FM_SUBTRACT:
    case FM_ZERO:
    case FM_ONE:
    case FM_NOTCOPYSRC:
    case FM_MERGENOTSRC:
    case FM_LEAVEALONE:
      return true;
    default:
      return false;
  }
}

bool DirectClip(PresSpace* ps, RECTL* box) {
  if (gReferencePath || !CanDraw(ps)) return false;
  int n = 0;
  const pixman_box32_t* b = pixman_region32_rectangles(const_cast<pixman_region32_t*>(EffectiveClip(ps)), &n);
  if (n != 1) return false;
  *box = {b->x1, b->y1, b->x2, b->y2};
  return true;
}

void DirectLine(PresSpace* ps, const Brush& brush, const RECTL& box, POINTL a, POINTL b) {
  const USHORT mixMode = brush.fgMix;
  const uint32_t s = brush.fg;
  if (mixMode == FM_LEAVEALONE) return;
  if (a.x == b.x && a.y == b.y) {
    if (a.x >= box.xLeft && a.x < box.xRight && a.y >= box.yBottom && a.y < box.yTop) {
      uint32_t* d = PelAt(ps, a.x, a.y);
      *d = MixPel(mixMode, s, *d);
    }
    return;
  }
  const LineRun run = ClipLine(a, b, false, box);
  if (run.Empty()) return;
  int64_t k, e;
  run.At(run.iLo, &k, &e);
  int64_t M = run.M0 + run.sM * run.iLo, m = run.m0 + run.sm * k;
  int64_t count = run.iHi - run.iLo + 1;
  if (run.dMin == 0 && run.xMajor) {  // horizontal: one run
    LONG x = static_cast<LONG>(run.sM > 0 ? M : M - (count - 1));
    SolidRun(PelAt(ps, x, static_cast<LONG>(m)), static_cast<LONG>(count), s, mixMode);
    return;
  }
  LONG x = static_cast<LONG>(run.xMajor ? M : m), y = static_cast<LONG>(run.xMajor ? m : M);
  uint8_t* p = reinterpret_cast<uint8_t*>(PelAt(ps, x, y));
  const ptrdiff_t up = RowStep(ps->target), across = sizeof(uint32_t);
  const ptrdiff_t major = run.sM * (run.xMajor ? across : up);
  const ptrdiff_t minor = run.sm * (run.xMajor ? up : across);
  const int64_t twoD = 2 * run.dMin, twoN = 2 * run.n;
  switch (mixMode) {
    case FM_DEFAULT:
    case FM_OVERPAINT:
      StepLine(p, count, major, minor, e, twoD, twoN, [s](uint32_t) { return s; });
      break;
    case FM_XOR:
      StepLine(p, count, major, minor, e, twoD, twoN, [s](uint32_t d) { return MixFixed<FM_XOR>(s, d); });
      break;
    case FM_INVERT:
      StepLine(p, count, major, minor, e, twoD, twoN, [s](uint32_t d) { return MixFixed<FM_INVERT>(s, d); });
      break;
    default:
      StepLine(p, count, major, minor, e, twoD, twoN, [s, mixMode](uint32_t d) { return MixPel(mixMode, s, d); });
      break;
  }
}

void WriteShapeRows(PresSpace* ps, const Brush& brush, const RowShape& shape, const RECTL& box) {
  const LONG lo = std::max(shape.y0, box.yBottom), hi = std::min(shape.y1, box.yTop - 1);
  if (lo > hi || brush.fgMix == FM_LEAVEALONE) return;
  const bool over = brush.fgMix == FM_OVERPAINT || brush.fgMix == FM_DEFAULT;
  const ptrdiff_t up = RowStep(ps->target);
  uint8_t* row = reinterpret_cast<uint8_t*>(PelAt(ps, box.xLeft, lo));  // inside the buffer
  LONG bx0 = INT32_MAX, bx1 = INT32_MIN;
  for (LONG y = lo; y <= hi; ++y, row += up) {
    const size_t i = static_cast<size_t>(y - shape.y0);
    const LONG a = std::max(shape.left[i], box.xLeft), e = std::min(shape.right[i] + 1, box.xRight);
    if (a >= e) continue;
    bx0 = std::min(bx0, a);
    bx1 = std::max(bx1, e);
    uint32_t* d = reinterpret_cast<uint32_t*>(row) + (a - box.xLeft);
    if (over) FillRun(d, e - a, brush.fg);
    else SolidRun(d, e - a, brush.fg, brush.fgMix);
  }
  if (bx0 < bx1) NoteSurfaceChanged(ps, {bx0, lo, bx1, hi + 1});
}

void WriteMask(PresSpace* ps, const Brush& brush, PelMask& mask, bool direct,
               std::vector<Span>* spans) {
  if (mask.Flips() && !(direct && mask.Stride() <= 2 && !gReferencePath)) mask.Resolve(true);
  if (!direct) {
    spans->clear();
    mask.ForEachRun([&](LONG y, LONG x0, LONG x1) { spans->push_back({y, x0, x1}); });
    WriteSpans(ps, brush, spans->data(), spans->size());
    spans->clear();
    return;
  }
  const uint32_t s = brush.fg;
  const USHORT mix = brush.fgMix;
  const bool over = mix == FM_OVERPAINT || mix == FM_DEFAULT;
  if (mask.Stride() <= 2 && !gReferencePath) {
    const RECTL& box = mask.Box();
    uint8_t* first = reinterpret_cast<uint8_t*>(PelAt(ps, box.xLeft, box.yBottom));
    const ptrdiff_t up = RowStep(ps->target);
    MaskBounds b;
    if (!over) b = NarrowRows(mask, first, up, MixRuns{s, mix});
#if defined(__x86_64__) && defined(__GNUC__)
    else if (HaveAvx2()) b = OverpaintNarrowAvx2(mask, first, up, s);
#endif
    else b = OverpaintNarrow(mask, first, up, s);
    if (b.x0 < b.x1) NoteDrawn(ps, {b.x0, b.y0, b.x1, b.y1});
    return;
  }
  LONG bx0 = INT32_MAX, by0 = INT32_MAX, bx1 = INT32_MIN, by1 = INT32_MIN;
  mask.ForEachRun([&](LONG y, LONG x0, LONG x1) {
    bx0 = std::min(bx0, x0);
    bx1 = std::max(bx1, x1);
    by0 = std::min(by0, y);
    by1 = y + 1;  // rows come bottom-up
    if (over) FillRun(PelAt(ps, x0, y), x1 - x0, s);
    else SolidRun(PelAt(ps, x0, y), x1 - x0, s, mix);
  });
  if (bx0 < bx1) NoteDrawn(ps, {bx0, by0, bx1, by1});
}

const uint8_t* PatternCell(USHORT symbol) {
  switch (symbol) {
    case PATSYM_DENSE1: return kDense1.rows;
    case PATSYM_DENSE2: return kDense2.rows;
    case PATSYM_DENSE3: return kDense3.rows;
    case PATSYM_DENSE4: return kDense4.rows;
    case PATSYM_DENSE5: return kDense5.rows;
    case PATSYM_DENSE6: return kDense6.rows;
    case PATSYM_DENSE7: return kDense7.rows;
    case PATSYM_DENSE8: return kDense8.rows;
    case PATSYM_VERT: return kVert.rows;
    case PATSYM_HORIZ: return kHoriz.rows;
    case PATSYM_DIAG1: return kDiag1.rows;
    case PATSYM_DIAG2: return kDiag2.rows;
    case PATSYM_DIAG3: return kDiag3.rows;
    case PATSYM_DIAG4: return kDiag4.rows;
    case PATSYM_NOSHADE:
    case PATSYM_BLANK: return kBlank.rows;
    case PATSYM_HALFTONE: return kHalftone.rows;
    case PATSYM_HATCH: return kHatch.rows;
    case PATSYM_DIAGHATCH: return kDiagHatch.rows;
    default: return nullptr;  // default and solid
  }
}

Brush AreaBrush(const PresSpace* ps) {
  const AreaAttrs& a = ps->attrs.area;
  Brush b;
  b.fg = ResolveColor(ps, a.color, false);
  b.bg = ResolveColor(ps, a.backColor, true);
  b.fgMix = a.mix == FM_DEFAULT ? FM_OVERPAINT : a.mix;
  b.bgMix = a.backMix == BM_DEFAULT ? BM_LEAVEALONE : a.backMix;
  if (a.set != LCID_DEFAULT && ps->patternTile && ps->patternTile->width > 0 &&
      ps->patternTile->height > 0) {
    b.tile = ps->patternTile.get();
  } else {
    b.cell = PatternCell(a.symbol);
  }
  if (!b.tile && !b.cell) return b;  // solid: no pattern to place
  // The pattern hangs from the device's top-left pel, moved by the reference point.
  // Only the reference point's phase in the pattern matters.
  POINTL ref = ToDevice(ps, a.refPoint);
  int64_t px = b.tile ? b.tile->width : 8, py = b.tile ? b.tile->height : 8;
  b.refX = static_cast<LONG>(((ref.x % px) + px) % px);
  b.refY = static_cast<LONG>(((int64_t{ps->devHeight} - 1 + ref.y) % py + py) % py);
  return b;
}

Brush LineBrush(const PresSpace* ps) {
  const LineAttrs& l = ps->attrs.line;
  Brush b;
  b.fg = ResolveColor(ps, l.color, false);
  b.bg = ResolveColor(ps, l.backColor, true);
  b.fgMix = l.mix == FM_DEFAULT ? FM_OVERPAINT : l.mix;
  b.bgMix = l.backMix == BM_DEFAULT ? BM_LEAVEALONE : l.backMix;
  return b;
}

void WriteSpans(PresSpace* ps, const Brush& brush, const Span* spans, size_t n) {
  if (!n) return;
  RECTL bounds{};
  bool any = false;
  bool draw = CanDraw(ps);
  int nBoxes = 0;
  const pixman_box32_t* boxes = nullptr;
  if (draw) boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(EffectiveClip(ps)), &nBoxes);
  const bool solid = !brush.cell && !brush.tile && !gReferencePath;
  if (solid && nBoxes == 1) {
    // One clip rectangle: each span is cut to it and filled in place.
    const pixman_box32_t& c = boxes[0];
    const bool over = brush.fgMix == FM_OVERPAINT || brush.fgMix == FM_DEFAULT;
    // The bounds in locals: kept in the RECTL they would go through memory on every span.
    LONG bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    for (size_t i = 0; i < n; ++i) {
      const Span& s = spans[i];
      if (s.x0 >= s.x1) continue;
      if (!any) {
        bx0 = s.x0;
        by0 = s.y;
        bx1 = s.x1;
        by1 = s.y + 1;
        any = true;
      } else {
        bx0 = std::min(bx0, s.x0);
        by0 = std::min(by0, s.y);
        bx1 = std::max(bx1, s.x1);
        by1 = std::max(by1, s.y + 1);
      }
      LONG a = std::max<LONG>(s.x0, c.x1), e = std::min<LONG>(s.x1, c.x2);
      if (s.y < c.y1 || s.y >= c.y2 || a >= e) continue;
      if (over) FillRun(PelAt(ps, a, s.y), e - a, brush.fg);
      else SolidRun(PelAt(ps, a, s.y), e - a, brush.fg, brush.fgMix);
    }
    if (any) NoteDrawn(ps, {bx0, by0, bx1, by1});
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    const Span& s = spans[i];
    if (s.x0 >= s.x1) continue;
    Grow(&bounds, &any, s.x0, s.y, s.x1, s.y + 1);
    if (!draw || !nBoxes) continue;
    if (gReferencePath) {
      pixman_region32_t* clip = const_cast<pixman_region32_t*>(EffectiveClip(ps));
      for (LONG x = s.x0; x < s.x1; ++x)
        if (pixman_region32_contains_point(clip, x, s.y, nullptr)) PaintRun(ps, brush, s.y, x, x + 1);
      continue;
    }
    if (solid) {
      ClipRun(boxes, nBoxes, s.y, s.x0, s.x1,
              [&](LONG a, LONG e) { SolidRun(PelAt(ps, a, s.y), e - a, brush.fg, brush.fgMix); });
    } else {
      ClipRun(boxes, nBoxes, s.y, s.x0, s.x1,
              [&](LONG a, LONG e) { PaintRun(ps, brush, s.y, a, e); });
    }
  }
  if (any) NoteDrawn(ps, bounds);
}

void WritePels(PresSpace* ps, const Brush& brush, const StyledPel* pels, size_t n) {
  if (!n) return;
  RECTL bounds{};
  bool any = false;
  bool draw = CanDraw(ps);
  pixman_region32_t* clip = const_cast<pixman_region32_t*>(EffectiveClip(ps));
  int nBoxes = 0;
  pixman_region32_rectangles(clip, &nBoxes);
  const pixman_box32_t* ext = pixman_region32_extents(clip);
  Brush off = brush;  // off pels: the background colour and mix
  off.fg = brush.bg;
  off.fgMix = brush.bgMix;
  for (size_t i = 0; i < n; ++i) {
    const StyledPel& p = pels[i];
    Grow(&bounds, &any, p.x, p.y, p.x + 1, p.y + 1);
    if (!draw || !nBoxes) continue;
    const Brush& b = p.on ? brush : off;
    if (b.fgMix == FM_LEAVEALONE) continue;
    if (p.x < ext->x1 || p.x >= ext->x2 || p.y < ext->y1 || p.y >= ext->y2) continue;
    if (nBoxes > 1 && !pixman_region32_contains_point(clip, p.x, p.y, nullptr)) continue;
    uint32_t* d = PelAt(ps, p.x, p.y);
    *d = MixPel(b.fgMix, b.fg, *d);
  }
  if (any) NoteDrawn(ps, bounds);
}

void FillDeviceRegion(PresSpace* ps, const Brush& brush, const pixman_region32_t* rgn) {
  const pixman_box32_t* e = pixman_region32_extents(const_cast<pixman_region32_t*>(rgn));
  if (e->x1 >= e->x2 || e->y1 >= e->y2) return;
  if (!CanDraw(ps)) {
    NoteDrawn(ps, {e->x1, e->y1, e->x2, e->y2});
    return;
  }
  pixman_region32_t r;
  pixman_region32_init(&r);
  pixman_region32_intersect(&r, const_cast<pixman_region32_t*>(rgn),
                            const_cast<pixman_region32_t*>(EffectiveClip(ps)));
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&r, &n);
  bool solidOver = !brush.cell && !brush.tile &&
                   (brush.fgMix == FM_OVERPAINT || brush.fgMix == FM_DEFAULT) && !gReferencePath;
  for (int i = 0; i < n; ++i) {
    const pixman_box32_t& b = boxes[i];
    if (solidOver && ps->target.stride % 4 == 0 && !ps->target.bottomUp) {
      // pixman's fill works in buffer rows, which run top-down.
      int32_t row = ps->target.height - (ps->originY + b.y2);
      pixman_fill(ps->target.bits, ps->target.stride / 4, 32, ps->originX + b.x1, row,
                  b.x2 - b.x1, b.y2 - b.y1, brush.fg);
      continue;
    }
    for (LONG y = b.y1; y < b.y2; ++y) PaintRun(ps, brush, y, b.x1, b.x2);
  }
  pixman_region32_fini(&r);
  NoteDrawn(ps, {e->x1, e->y1, e->x2, e->y2});
}

void FillDeviceRect(PresSpace* ps, const Brush& brush, const RECTL& rc) {
  if (rc.xLeft >= rc.xRight || rc.yBottom >= rc.yTop) return;
  int n = 0;
  const pixman_box32_t* clip =
      CanDraw(ps) ? pixman_region32_rectangles(const_cast<pixman_region32_t*>(EffectiveClip(ps)), &n) : nullptr;
  if (n != 1 || gReferencePath) {
    pixman_region32_t r;
    pixman_region32_init_rect(&r, rc.xLeft, rc.yBottom, static_cast<unsigned>(int64_t{rc.xRight} - rc.xLeft),
                              static_cast<unsigned>(int64_t{rc.yTop} - rc.yBottom));
    FillDeviceRegion(ps, brush, &r);
    pixman_region32_fini(&r);
    return;
  }
  // One clip rectangle: no region arithmetic.
  LONG x0 = std::max<LONG>(rc.xLeft, clip->x1), x1 = std::min<LONG>(rc.xRight, clip->x2);
  LONG y0 = std::max<LONG>(rc.yBottom, clip->y1), y1 = std::min<LONG>(rc.yTop, clip->y2);
  if (x0 < x1 && y0 < y1) {
    bool solidOver = !brush.cell && !brush.tile && (brush.fgMix == FM_OVERPAINT || brush.fgMix == FM_DEFAULT);
    if (solidOver && !ps->target.bottomUp && (x1 - x0) * (y1 - y0) >= 4096) {
      int32_t row = ps->target.height - (ps->originY + y1);
      pixman_fill(ps->target.bits, ps->target.stride / 4, 32, ps->originX + x0, row, x1 - x0, y1 - y0, brush.fg);
    } else if (!brush.cell && !brush.tile) {
      // Row after row by pointer: the small boxes this takes are dominated by the per-row cost.
      uint8_t* row = reinterpret_cast<uint8_t*>(PelAt(ps, x0, y0));
      ptrdiff_t up = RowStep(ps->target);
      if (brush.fgMix == FM_OVERPAINT || brush.fgMix == FM_DEFAULT) {
        for (LONG y = y0; y < y1; ++y, row += up) FillRun(reinterpret_cast<uint32_t*>(row), x1 - x0, brush.fg);
      } else {
        for (LONG y = y0; y < y1; ++y, row += up)
          SolidRun(reinterpret_cast<uint32_t*>(row), x1 - x0, brush.fg, brush.fgMix);
      }
    } else {
      for (LONG y = y0; y < y1; ++y) PaintRun(ps, brush, y, x0, x1);
    }
  }
  NoteDrawn(ps, rc);
}

}  // namespace pm
