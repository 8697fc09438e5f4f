// Blits: GpiBitBlt, GpiWCBitBlt and WinDrawBitmap over one row-oriented blitter.
#include "gpi/blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gpi/engine.h"
#include "gpi/mf_record.h"

namespace pm {

namespace {

inline int Mod(LONG a, int m) {
  int r = static_cast<int>(a % m);
  return r < 0 ? r + m : r;
}

// One axis of the mapping from target pels to source pels. Target pels are numbered from
// the rectangle's low edge; tables cover only the window [w0, w1) that the clip lets show,
// so a huge or far-off rectangle costs nothing.
struct Axis {
  int64_t n = 0;           // target pels
  int64_t s0 = 0, sn = 0;  // source pels [s0, s0 + sn)
  bool mirror = false;
  bool combine = false;   // compression with BBO_AND / BBO_OR: ranges, not single pels
  bool identity = false;  // one target pel per source pel, same direction: no tables
  int64_t w0 = 0;
  std::vector<LONG> pick;          // nearest source pel per target pel of the window
  std::vector<LONG> lo, hi;        // combined source range per target pel of the window
  int64_t validA = 0, validB = 0;  // target pels whose source is readable (within the window)

  LONG Pick(int64_t i) const {
    return identity ? static_cast<LONG>(s0 + i) : pick[static_cast<size_t>(i - w0)];
  }
  LONG Lo(int64_t i) const { return lo[static_cast<size_t>(i - w0)]; }
  LONG Hi(int64_t i) const { return hi[static_cast<size_t>(i - w0)]; }

  // a * b / c for 0 <= a <= 2c: in 128 bits when the extents (up to 2^33 pels) can take the
  // product past 2^63, in 64 otherwise, which is several times faster per pel.
  static int64_t Scale(int64_t a, int64_t b, int64_t c, bool wide) {
    if (wide) return static_cast<int64_t>(static_cast<__int128>(a) * b / c);
    return a * b / c;
  }

  void Build(int64_t a0, int64_t a1, int64_t b0, int64_t b1, ULONG bbo, LONG first, LONG limit,
             int64_t win0, int64_t win1) {
    n = std::abs(a1 - a0);
    s0 = std::min(b0, b1);
    sn = std::abs(b1 - b0);
    mirror = (a1 < a0) != (b1 < b0);
    combine = sn > n && bbo != BBO_IGNORE;
    w0 = win0;
    if (n == sn && !mirror) {
      // One to one: the readable part is where [s0, s0 + n) meets [first, limit).
      identity = true;
      validA = std::clamp<int64_t>(first - s0, win0, std::max(win0, win1));
      validB = std::clamp<int64_t>(limit - s0, validA, std::max(validA, win1));
      return;
    }
    size_t count = static_cast<size_t>(std::max<int64_t>(win1 - win0, 0));
    pick.resize(count);
    if (combine) {
      lo.resize(count);
      hi.resize(count);
    }
    validA = win1;
    validB = win0;
    const bool wide = n > (int64_t{1} << 30) || sn > (int64_t{1} << 30);
    for (int64_t i = win0; i < win1; ++i) {
      int64_t j = mirror ? n - 1 - i : i;
      int64_t p = s0 + Scale(2 * j + 1, sn, 2 * n, wide);
      bool ok = p >= first && p < limit;
      size_t k = static_cast<size_t>(i - win0);
      pick[k] = ok ? static_cast<LONG>(p) : first;
      if (combine) {
        lo[k] = static_cast<LONG>(std::clamp<int64_t>(s0 + Scale(j, sn, n, wide), first, limit));
        hi[k] = static_cast<LONG>(std::clamp<int64_t>(s0 + Scale(j + 1, sn, n, wide), first, limit));
      }
      if (ok) {
        validA = std::min(validA, i);
        validB = std::max(validB, i + 1);
      }
    }
  }
};

inline uint32_t MonoExpand(const BlitSource& s, uint32_t v) {
  // 1 bpp bitmaps hold black and white; anything else drawn into one counts by its nearest.
  bool one = v == 0xFFFFFF ? true
             : v == 0      ? false
                           : ((v >> 16 & 0xFF) + (v >> 8 & 0xFF) + (v & 0xFF)) >= 383;
  return one ? s.monoFg : s.monoBg;
}

inline const uint32_t* SrcRow(const BlitSource& s, LONG y) {
  return s.buf.Row(s.originY + y) + s.originX;
}

// Pattern pels of the target brush for [x0, x0 + n) on device row y (mixes do not apply).
void PatternRow(const Brush& b, bool checker, LONG y, LONG x0, LONG n, uint32_t* out) {
  if (checker) {
    for (LONG i = 0; i < n; ++i) out[i] = ((x0 + i + y) & 1) ? 0u : 0xFFFFFFu;
    return;
  }
  if (b.tile) {
    const PatternTile& t = *b.tile;
    const uint32_t* row = t.pels.data() + static_cast<size_t>(Mod(b.refY - y, t.height)) * t.width;
    int tx = Mod(x0 - b.refX, t.width);
    for (LONG i = 0; i < n; ++i) {
      uint32_t v = row[tx];
      out[i] = t.mono ? (v ? b.fg : b.bg) : (v & 0xFFFFFF);
      if (++tx == t.width) tx = 0;
    }
    return;
  }
  if (b.cell) {
    uint8_t bits = b.cell[Mod(b.refY - y, 8)];
    int phase = Mod(x0 - b.refX, 8);
    for (LONG i = 0; i < n; ++i) out[i] = ((bits >> (7 - ((phase + i) & 7))) & 1) ? b.fg : b.bg;
    return;
  }
  std::fill_n(out, n, b.fg);
}

}  // namespace

namespace {

// Between a 1 bpp side and a colour side: 1 bpp sources take the target's image colours; colour
// sources drawn into a 1 bpp bitmap become black or white by their nearest.
void SetMonoConversion(bool srcMono, PresSpace* dst, BlitSource* out) {
  bool dstMono = TargetIsMono(dst);
  if (srcMono == dstMono) return;
  out->expandMono = true;
  if (srcMono) {
    out->monoFg = ResolveColor(dst, dst->attrs.image.color, false);
    out->monoBg = ResolveColor(dst, dst->attrs.image.backColor, true);
  } else {
    out->monoFg = 0xFFFFFF;
    out->monoBg = 0;
  }
}

}  // namespace

bool TargetIsMono(const PresSpace* ps) { return ps->targetMono; }

bool SourceOfPS(PresSpace* src, PresSpace* dst, BlitSource* out) {
  if (!src->target.bits) return false;
  // Field by field: a whole default record copied in stalls on its own stores.
  out->expandMono = false;
  out->monoFg = 0;
  out->monoBg = 0xFFFFFF;
  out->buf = src->target;
  out->originX = src->originX;
  out->originY = src->originY;
  // Readable: the device area inside the buffer (a window may lie partly off the surface).
  out->minX = std::max<LONG>(0, -src->originX);
  out->minY = std::max<LONG>(0, -src->originY);
  out->width = std::min<LONG>(src->devWidth, src->target.width - src->originX);
  out->height = std::min<LONG>(src->devHeight, src->target.height - src->originY);
  if (src->hdc != dst->hdc) SetMonoConversion(TargetIsMono(src), dst, out);
  return true;
}

void SourceOfBitmap(BitmapRec* bm, PresSpace* dst, BlitSource* out) {
  *out = BlitSource();
  out->buf = bm->Buffer();
  out->width = bm->cx;
  out->height = bm->cy;
  SetMonoConversion(bm->bitCount == 1, dst, out);
}

namespace {

// Source pels one to one onto one clip rectangle, in the same format and without a pattern:
// the rows go straight through the raster operation, without mapping tables or region
// arithmetic (a small blit's fixed cost). False when the blit is not of that kind.
bool DirectBlit(PresSpace* dst, const BlitJob& job, const pixman_region32_t* clip) {
  const BlitSource* src = job.src;
  if (gReferencePath || RopUsesPattern(job.rop) || src->expandMono || job.checker) return false;
  if (job.tx1 <= job.tx0 || job.ty1 <= job.ty0 || job.sx1 - job.sx0 != job.tx1 - job.tx0 ||
      job.sy1 - job.sy0 != job.ty1 - job.ty0)
    return false;
  int nBoxes = 0;
  const pixman_box32_t* c = pixman_region32_rectangles(const_cast<pixman_region32_t*>(clip), &nBoxes);
  if (nBoxes != 1 || src->buf.bits == dst->target.bits) return false;  // shared pels: a copy first
  // Target pel (x, y) reads source pel (x + dx, y + dy).
  const int64_t dx = job.sx0 - job.tx0, dy = job.sy0 - job.ty0;
  const int64_t x0 = std::max({job.tx0, int64_t{c->x1}, src->minX - dx});
  const int64_t x1 = std::min({job.tx1, int64_t{c->x2}, src->width - dx});
  const int64_t y0 = std::max({job.ty0, int64_t{c->y1}, src->minY - dy});
  const int64_t y1 = std::min({job.ty1, int64_t{c->y2}, src->height - dy});
  if (x0 >= x1 || y0 >= y1) return true;
  const LONG n = static_cast<LONG>(x1 - x0), rows = static_cast<LONG>(y1 - y0);
  const LONG X0 = static_cast<LONG>(x0), Y0 = static_cast<LONG>(y0);
  const LONG sX0 = static_cast<LONG>(x0 + dx), sY0 = static_cast<LONG>(y0 + dy);
  const PelBuffer& t = dst->target;
  if (n == t.width && n == src->buf.width && t.stride == n * 4 && src->buf.stride == n * 4 &&
      t.bottomUp == src->buf.bottomUp) {
    // Whole rows of both buffers, one after another: a single run from the lowest in memory.
    const LONG k = t.bottomUp ? 0 : rows - 1;
    RopRow(job.rop, PelAt(dst, X0, Y0 + k), SrcRow(*src, sY0 + k) + sX0, nullptr,
           static_cast<size_t>(n) * static_cast<size_t>(rows));
    return true;
  }
  const ptrdiff_t dStep = t.bottomUp ? t.stride : -ptrdiff_t{t.stride};
  const ptrdiff_t sStep = src->buf.bottomUp ? src->buf.stride : -ptrdiff_t{src->buf.stride};
  uint8_t* d = reinterpret_cast<uint8_t*>(PelAt(dst, X0, Y0));
  const uint8_t* s = reinterpret_cast<const uint8_t*>(SrcRow(*src, sY0) + sX0);
  if (rows <= 64 && n <= 64) {
    // Small boxes: ask for every row at once so that their cache misses overlap.
    for (LONG k = 0; k < rows; ++k) {
      __builtin_prefetch(s + k * sStep);
      __builtin_prefetch(s + k * sStep + (n - 1) * 4);
      __builtin_prefetch(d + k * dStep, 1);
      __builtin_prefetch(d + k * dStep + (n - 1) * 4, 1);
    }
  }
  if (job.rop == ROP_SRCCOPY) {
    for (LONG k = 0; k < rows; ++k, d += dStep, s += sStep)
      CopyRow(reinterpret_cast<uint32_t*>(d), reinterpret_cast<const uint32_t*>(s), static_cast<size_t>(n));
    return true;
  }
  for (LONG k = 0; k < rows; ++k, d += dStep, s += sStep)
    RopRow(job.rop, reinterpret_cast<uint32_t*>(d), reinterpret_cast<const uint32_t*>(s), nullptr,
           static_cast<size_t>(n));
  return true;
}

}  // namespace

LONG RunBlit(PresSpace* dst, const BlitJob& job) {
  const bool useSrc = RopUsesSource(job.rop) && job.src;
  if (RopUsesSource(job.rop) && !job.src) return GPI_ERROR;
  if (dst->recorder && useSrc) MfRecBlit(dst, job, *job.src);
  const int64_t tX0 = std::min(job.tx0, job.tx1), tY0 = std::min(job.ty0, job.ty1);
  const int64_t tW = std::abs(job.tx1 - job.tx0), tH = std::abs(job.ty1 - job.ty0);
  if (tW == 0 || tH == 0) return GPI_OK;
  if (useSrc && (job.sx0 == job.sx1 || job.sy0 == job.sy1)) return GPI_OK;
  auto clampL = [](int64_t v) {
    return static_cast<LONG>(std::clamp<int64_t>(v, -(int64_t{1} << 30), int64_t{1} << 30));
  };
  RECTL whole = {clampL(tX0), clampL(tY0), clampL(tX0 + tW), clampL(tY0 + tH)};
  if (!CanDraw(dst)) {
    NoteDrawn(dst, whole);
    return GPI_OK;
  }
  // Only what the clip can show is mapped.
  const pixman_region32_t* clip = EffectiveClip(dst);
  if (useSrc && DirectBlit(dst, job, clip)) {
    NoteDrawn(dst, whole);
    return GPI_OK;
  }
  Axis ax, ay;
  const pixman_box32_t* e = pixman_region32_extents(const_cast<pixman_region32_t*>(clip));
  int64_t wx0 = std::max<int64_t>(0, e->x1 - tX0), wx1 = std::min<int64_t>(tW, e->x2 - tX0);
  int64_t wy0 = std::max<int64_t>(0, e->y1 - tY0), wy1 = std::min<int64_t>(tH, e->y2 - tY0);
  if (wx0 >= wx1 || wy0 >= wy1) {
    NoteDrawn(dst, whole);
    return GPI_OK;
  }
  RECTL area = {static_cast<LONG>(tX0 + wx0), static_cast<LONG>(tY0 + wy0),
                static_cast<LONG>(tX0 + wx1), static_cast<LONG>(tY0 + wy1)};
  BlitSource snap;
  std::vector<uint32_t> snapPels;
  const BlitSource* src = job.src;
  if (useSrc) {
    ax.Build(job.tx0, job.tx1, job.sx0, job.sx1, job.bbo, src->minX, src->width, wx0, wx1);
    ay.Build(job.ty0, job.ty1, job.sy0, job.sy1, job.bbo, src->minY, src->height, wy0, wy1);
    area = {static_cast<LONG>(tX0 + ax.validA), static_cast<LONG>(tY0 + ay.validA),
            static_cast<LONG>(tX0 + ax.validB), static_cast<LONG>(tY0 + ay.validB)};
    if (area.xLeft >= area.xRight || area.yBottom >= area.yTop) {
      NoteDrawn(dst, whole);
      return GPI_OK;
    }
  }
  pixman_region32_t r;
  pixman_region32_init_rect(&r, area.xLeft, area.yBottom,
                            static_cast<unsigned>(area.xRight - area.xLeft),
                            static_cast<unsigned>(area.yTop - area.yBottom));
  pixman_region32_intersect(&r, &r, const_cast<pixman_region32_t*>(clip));
  int nBoxes = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&r, &nBoxes);
  if (useSrc && nBoxes > 0 && src->buf.bits == dst->target.bits) {
    // Source and target share pels (a scroll, a bitmap onto itself): read from a copy of
    // the source rectangle so that overlapping parts are not read after being written.
    LONG sx = static_cast<LONG>(std::max<int64_t>(ax.s0, src->minX));
    LONG sy = static_cast<LONG>(std::max<int64_t>(ay.s0, src->minY));
    LONG ex = static_cast<LONG>(std::min<int64_t>(ax.s0 + ax.sn, src->width));
    LONG ey = static_cast<LONG>(std::min<int64_t>(ay.s0 + ay.sn, src->height));
    LONG w = std::max<LONG>(ex - sx, 0), h = std::max<LONG>(ey - sy, 0);
    snapPels.resize(static_cast<size_t>(w) * h);
    for (LONG y = 0; y < h; ++y)
      std::memcpy(snapPels.data() + static_cast<size_t>(y) * w, SrcRow(*src, sy + y) + sx,
                  static_cast<size_t>(w) * 4);
    snap = *src;
    snap.buf = {snapPels.data(), w, h, w * 4, true};
    snap.originX = -sx;
    snap.originY = -sy;
    snap.minX = sx;
    snap.minY = sy;
    snap.width = ex;
    snap.height = ey;
    src = &snap;
  }
  const bool usePat = RopUsesPattern(job.rop);
  Brush brush = usePat ? AreaBrush(dst) : Brush();
  if (usePat && TargetIsMono(dst)) {
    // A 1 bpp target sees its pattern colours as black or white too.
    BlitSource q;
    q.monoFg = 0xFFFFFF;
    brush.fg = MonoExpand(q, brush.fg);
    brush.bg = MonoExpand(q, brush.bg);
  }
  const bool direct = useSrc && ax.identity && !src->expandMono;
  std::vector<uint32_t> sbuf, pbuf;
  for (int bi = 0; bi < nBoxes; ++bi) {
    const pixman_box32_t& b = boxes[bi];
    LONG n = b.x2 - b.x1;
    if ((usePat || (useSrc && !direct) || ay.combine) && static_cast<LONG>(sbuf.size()) < n) {
      sbuf.resize(static_cast<size_t>(n));
      pbuf.resize(static_cast<size_t>(n));
    }
    // Rows in memory order: top-down buffers hold the highest device row first.
    const bool down = !dst->target.bottomUp;
    if (direct && !usePat && !gReferencePath && ay.identity && n == dst->target.width &&
        n == src->buf.width && dst->target.stride == n * 4 && src->buf.stride == n * 4 &&
        dst->target.bottomUp == src->buf.bottomUp) {
      // Whole rows of both buffers, one after another: a single run.
      LONG y = down ? b.y2 - 1 : b.y1;
      RopRow(job.rop, PelAt(dst, b.x1, y), SrcRow(*src, ay.Pick(y - tY0)) + ax.Pick(b.x1 - tX0),
             nullptr, static_cast<size_t>(n) * static_cast<size_t>(b.y2 - b.y1));
      continue;
    }
    if (direct && !ay.combine && b.y2 - b.y1 <= 64 && n <= 64) {
      // Small boxes: ask for every row at once so that their cache misses overlap.
      for (LONG y = b.y1; y < b.y2; ++y) {
        const uint32_t* srow = SrcRow(*src, ay.Pick(y - tY0)) + ax.Pick(b.x1 - tX0);
        uint32_t* drow = PelAt(dst, b.x1, y);
        __builtin_prefetch(srow);
        __builtin_prefetch(srow + n - 1);
        __builtin_prefetch(drow, 1);
        __builtin_prefetch(drow + n - 1, 1);
      }
    }
    const bool solidPat = usePat && !job.checker && !brush.tile && !brush.cell;
    if (solidPat) std::fill_n(pbuf.data(), n, brush.fg);  // the same for every row
    LONG gathered = -1;  // source row whose pels sbuf holds (nearest-pel gathers)
    for (LONG k = 0; k < b.y2 - b.y1; ++k) {
      LONG y = down ? b.y2 - 1 - k : b.y1 + k;
      uint32_t* d = PelAt(dst, b.x1, y);
      const uint32_t* s = nullptr;
      if (useSrc) {
        int64_t j = y - tY0;
        int64_t i0 = b.x1 - tX0;
        if (direct && !ay.combine) {
          s = SrcRow(*src, ay.Pick(j)) + ax.Pick(i0);
        } else if (!ax.combine && !ay.combine) {
          // Nearest pel on both axes: gather the row once for every target row it feeds.
          LONG sy = ay.Pick(j);
          if (sy != gathered) {
            const uint32_t* row = SrcRow(*src, sy);
            if (src->expandMono) {
              for (LONG i = 0; i < n; ++i) sbuf[i] = MonoExpand(*src, row[ax.Pick(i0 + i)]);
            } else {
              for (LONG i = 0; i < n; ++i) sbuf[i] = row[ax.Pick(i0 + i)];
            }
            gathered = sy;
          }
          s = sbuf.data();
        } else {
          LONG r0 = ay.combine ? ay.Lo(j) : ay.Pick(j);
          LONG r1 = ay.combine ? ay.Hi(j) : ay.Pick(j) + 1;
          for (LONG i = 0; i < n; ++i) {
            LONG c0 = ax.combine ? ax.Lo(i0 + i) : ax.Pick(i0 + i);
            LONG c1 = ax.combine ? ax.Hi(i0 + i) : ax.Pick(i0 + i) + 1;
            uint32_t acc = job.bbo == BBO_AND ? 0xFFFFFFu : 0u;
            bool first = true;
            for (LONG sy = r0; sy < r1; ++sy) {
              const uint32_t* row = SrcRow(*src, sy);
              for (LONG sx = c0; sx < c1; ++sx) {
                uint32_t v = src->expandMono ? MonoExpand(*src, row[sx]) : row[sx];
                if (first) {
                  acc = v;
                  first = false;
                } else {
                  acc = job.bbo == BBO_AND ? (acc & v) : (acc | v);
                }
              }
            }
            sbuf[i] = acc;
          }
          s = sbuf.data();
        }
      }
      const uint32_t* p = nullptr;
      if (usePat) {
        if (!solidPat) PatternRow(brush, job.checker, y, b.x1, n, pbuf.data());
        p = pbuf.data();
      }
      if (gReferencePath) {
        for (LONG i = 0; i < n; ++i)
          d[i] = RopPelReference(job.rop, p ? p[i] : 0, s ? s[i] : 0, d[i]);
      } else {
        RopRow(job.rop, d, s, p, static_cast<size_t>(n));
      }
    }
  }
  pixman_region32_fini(&r);
  NoteDrawn(dst, whole);
  return GPI_OK;
}

}  // namespace pm

using namespace pm;

namespace {

bool ValidRop(LONG rop) {
  return rop >= 0 && rop <= 0xFF;
}
bool ValidBbo(ULONG bbo) {
  return bbo == BBO_OR || bbo == BBO_AND || bbo == BBO_IGNORE;
}

}  // namespace

extern "C" {

LONG APIENTRY GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, const POINTL* aptlPoints,
                        LONG lRop, ULONG flOptions) {
  PresSpace* dst = LookupPS(hpsTarget);
  if (!dst || !aptlPoints || !ValidRop(lRop) || !ValidBbo(flOptions)) return GPI_ERROR;
  uint8_t rop = static_cast<uint8_t>(lRop);
  bool needSrc = RopUsesSource(rop);
  if (lCount < (needSrc ? 3 : 2) || lCount > 4) return GPI_ERROR;
  BlitJob job;
  POINTL a = ToDevice(dst, aptlPoints[0]), b = ToDevice(dst, aptlPoints[1]);
  job.tx0 = a.x;
  job.ty0 = a.y;
  job.tx1 = b.x;
  job.ty1 = b.y;
  job.rop = rop;
  job.bbo = flOptions;
  if (lCount < 4) {
    // Without a source size the target is taken as a plain rectangle.
    if (job.tx0 > job.tx1) std::swap(job.tx0, job.tx1);
    if (job.ty0 > job.ty1) std::swap(job.ty0, job.ty1);
  }
  BlitSource src;
  if (needSrc) {
    PresSpace* sps = LookupPS(hpsSource);
    if (!sps) return GPI_ERROR;
    POINTL s0 = ToDevice(sps, aptlPoints[2]);
    job.sx0 = s0.x;
    job.sy0 = s0.y;
    if (lCount == 4) {
      POINTL s1 = ToDevice(sps, aptlPoints[3]);
      job.sx1 = s1.x;
      job.sy1 = s1.y;
    } else {
      job.sx1 = job.sx0 + (job.tx1 - job.tx0);
      job.sy1 = job.sy0 + (job.ty1 - job.ty0);
    }
    // A source without pels (a memory PS without a bitmap, an information DC) is an error.
    if (!SourceOfPS(sps, dst, &src)) return GPI_ERROR;
    job.src = &src;
  }
  return RunBlit(dst, job);
}

LONG APIENTRY GpiWCBitBlt(HPS hpsTarget, HBITMAP hbmSource, LONG lCount, const POINTL* aptlPoints,
                          LONG lRop, ULONG flOptions) {
  PresSpace* dst = LookupPS(hpsTarget);
  BitmapRec* bm = LookupBitmap(hbmSource);
  if (!dst || !bm || !aptlPoints || lCount != 4 || !ValidRop(lRop) || !ValidBbo(flOptions))
    return GPI_ERROR;
  HDC holder = bm->Holder();
  if (holder && holder != dst->hdc) return GPI_ERROR;
  BlitJob job;
  // Both target corners are inclusive: the far corner's pel is covered too.
  POINTL a = ToDevice(dst, aptlPoints[0]), b = ToDevice(dst, aptlPoints[1]);
  job.tx0 = a.x;
  job.ty0 = a.y;
  job.tx1 = b.x;
  job.ty1 = b.y;
  (job.tx1 >= job.tx0 ? job.tx1 : job.tx0) += 1;
  (job.ty1 >= job.ty0 ? job.ty1 : job.ty0) += 1;
  job.sx0 = aptlPoints[2].x;
  job.sy0 = aptlPoints[2].y;
  job.sx1 = aptlPoints[3].x;
  job.sy1 = aptlPoints[3].y;
  job.rop = static_cast<uint8_t>(lRop);
  job.bbo = flOptions;
  BlitSource src;
  SourceOfBitmap(bm, dst, &src);
  job.src = &src;
  return RunBlit(dst, job);
}

BOOL APIENTRY WinDrawBitmap(HPS hpsDst, HBITMAP hbm, const RECTL* pwrcSrc, const POINTL* pptlDst,
                            LONG clrFore, LONG clrBack, ULONG fl) {
  PresSpace* dst = LookupPS(hpsDst);
  BitmapRec* bm = LookupBitmap(hbm);
  if (!dst || !bm || !pptlDst) return FALSE;
  HDC holder = bm->Holder();
  if (holder && holder != dst->hdc) return FALSE;
  RECTL s = pwrcSrc ? *pwrcSrc : RECTL{0, 0, bm->cx, bm->cy};
  BlitJob job;
  if (fl & DBM_STRETCH) {
    RECTL t = RectToDevice(dst, *reinterpret_cast<const RECTL*>(pptlDst));
    job.tx0 = t.xLeft;
    job.ty0 = t.yBottom;
    job.tx1 = t.xRight;
    job.ty1 = t.yTop;
  } else {
    POINTL p = ToDevice(dst, *pptlDst);
    job.tx0 = p.x;
    job.ty0 = p.y;
    job.tx1 = p.x + std::abs(int64_t{s.xRight} - s.xLeft);
    job.ty1 = p.y + std::abs(int64_t{s.yTop} - s.yBottom);
  }
  job.sx0 = s.xLeft;
  job.sy0 = s.yBottom;
  job.sx1 = s.xRight;
  job.sy1 = s.yTop;
  job.bbo = BBO_IGNORE;
  bool invert = fl & DBM_INVERT;
  if (fl & DBM_HALFTONE) {
    // Every other pel, in a checkerboard; the rest is left alone.
    job.checker = true;
    job.rop = invert ? 0x3A : 0xCA;
  } else {
    job.rop = invert ? 0x33 : 0xCC;
  }
  BlitSource src;
  SourceOfBitmap(bm, dst, &src);
  if (src.expandMono && !(fl & DBM_IMAGEATTRS)) {
    src.monoFg = ResolveColor(dst, clrFore, false);
    src.monoBg = ResolveColor(dst, clrBack, true);
  }
  job.src = &src;
  return RunBlit(dst, job) == GPI_OK;
}

}  // extern "C"
