// Blits: GpiBitBlt, GpiWCBitBlt and WinDrawBitmap over one row-oriented blitter.
#include "gpi/blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gpi/engine.h"

namespace pm {

namespace {

inline int Mod(LONG a, int m) {
  int r = static_cast<int>(a % m);
  return r < 0 ? r + m : r;
}

// One axis of the mapping from target pels to source pels.
struct Axis {
  LONG t0 = 0, n = 0;    // target pels [t0, t0 + n)
  LONG s0 = 0, sn = 0;   // source pels [s0, s0 + sn)
  bool mirror = false;
  bool combine = false;  // compression with BBO_AND / BBO_OR: ranges, not single pels
  std::vector<LONG> pick;        // nearest source pel per target pel
  std::vector<LONG> lo, hi;      // combined source range per target pel
  LONG validA = 0, validB = 0;   // target pels [validA, validB) whose source is readable

  bool identity = false;  // one target pel per source pel, same direction: no tables

  bool Identity() const { return n == sn && !mirror; }
  LONG Pick(LONG i) const { return identity ? s0 + i : pick[i]; }

  void Build(LONG a0, LONG a1, LONG b0, LONG b1, ULONG bbo, LONG first, LONG limit) {
    t0 = std::min(a0, a1);
    n = std::abs(a1 - a0);
    s0 = std::min(b0, b1);
    sn = std::abs(b1 - b0);
    mirror = (a1 < a0) != (b1 < b0);
    combine = sn > n && bbo != BBO_IGNORE;
    if (Identity()) {
      // One to one: no tables; the readable part is where [s0, s0 + n) meets [first, limit).
      identity = true;
      validA = std::clamp<LONG>(first - s0, 0, n);
      validB = std::clamp<LONG>(limit - s0, validA, n);
      return;
    }
    pick.resize(static_cast<size_t>(n));
    if (combine) {
      lo.resize(static_cast<size_t>(n));
      hi.resize(static_cast<size_t>(n));
    }
    validA = n;
    validB = 0;
    for (LONG i = 0; i < n; ++i) {
      int64_t j = mirror ? n - 1 - i : i;
      LONG p = s0 + static_cast<LONG>((2 * j + 1) * sn / (2 * int64_t{n}));
      pick[i] = p;
      if (combine) {
        lo[i] = std::max<LONG>(s0 + static_cast<LONG>(j * sn / n), first);
        hi[i] = std::min<LONG>(s0 + static_cast<LONG>((j + 1) * sn / n), limit);
      }
      if (p >= first && p < limit) {
        validA = std::min(validA, i);
        validB = std::max(validB, i + 1);
      }
    }
  }
};

inline uint32_t MonoExpand(const BlitSource& s, uint32_t v) {
  // 1 bpp bitmaps hold black and white; anything else drawn into one counts by its nearest.
  bool one = v == 0xFFFFFF ? true : v == 0 ? false : ((v >> 16 & 0xFF) + (v >> 8 & 0xFF) + (v & 0xFF)) >= 383;
  return one ? s.monoFg : s.monoBg;
}

inline const uint32_t* SrcRow(const BlitSource& s, LONG y) { return s.buf.Row(s.originY + y) + s.originX; }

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

bool TargetIsMono(const PresSpace* ps) {
  DeviceContext* dc = LookupDC(ps->hdc);
  if (!dc || dc->kind != DcKind::Memory || !dc->bitmap) return false;
  BitmapRec* bm = LookupBitmap(dc->bitmap);
  return bm && bm->bitCount == 1;
}

bool SourceOfPS(PresSpace* src, PresSpace* dst, BlitSource* out) {
  *out = BlitSource();
  if (!src->target.bits) return false;
  out->buf = src->target;
  out->originX = src->originX;
  out->originY = src->originY;
  // Readable: the device area inside the buffer (a window may lie partly off the surface).
  out->minX = std::max<LONG>(0, -src->originX);
  out->minY = std::max<LONG>(0, -src->originY);
  out->width = std::min<LONG>(src->devWidth, src->target.width - src->originX);
  out->height = std::min<LONG>(src->devHeight, src->target.height - src->originY);
  if (TargetIsMono(src) && !TargetIsMono(dst)) {
    out->expandMono = true;
    out->monoFg = ResolveColor(dst, dst->attrs.image.color, false);
    out->monoBg = ResolveColor(dst, dst->attrs.image.backColor, true);
  }
  return true;
}

void SourceOfBitmap(BitmapRec* bm, PresSpace* dst, BlitSource* out) {
  *out = BlitSource();
  out->buf = bm->Buffer();
  out->width = bm->cx;
  out->height = bm->cy;
  if (bm->bitCount == 1 && !TargetIsMono(dst)) {
    out->expandMono = true;
    out->monoFg = ResolveColor(dst, dst->attrs.image.color, false);
    out->monoBg = ResolveColor(dst, dst->attrs.image.backColor, true);
  }
}

LONG RunBlit(PresSpace* dst, const BlitJob& job) {
  const bool useSrc = RopUsesSource(job.rop) && job.src;
  if (RopUsesSource(job.rop) && !job.src) return GPI_ERROR;
  Axis ax, ay;
  LONG tX0 = std::min(job.tx0, job.tx1), tY0 = std::min(job.ty0, job.ty1);
  LONG tW = std::abs(job.tx1 - job.tx0), tH = std::abs(job.ty1 - job.ty0);
  if (tW == 0 || tH == 0) return GPI_OK;
  RECTL area = {tX0, tY0, tX0 + tW, tY0 + tH};
  BlitSource snap;
  std::vector<uint32_t> snapPels;
  const BlitSource* src = job.src;
  if (useSrc) {
    if (job.sx0 == job.sx1 || job.sy0 == job.sy1) return GPI_OK;
    ax.Build(job.tx0, job.tx1, job.sx0, job.sx1, job.bbo, src->minX, src->width);
    ay.Build(job.ty0, job.ty1, job.sy0, job.sy1, job.bbo, src->minY, src->height);
    area = {tX0 + ax.validA, tY0 + ay.validA, tX0 + ax.validB, tY0 + ay.validB};
    if (area.xLeft >= area.xRight || area.yBottom >= area.yTop) return GPI_OK;
  }
  if (!CanDraw(dst)) {
    NoteDrawn(dst, area);
    return GPI_OK;
  }
  pixman_region32_t r;
  pixman_region32_init_rect(&r, area.xLeft, area.yBottom,
                            static_cast<unsigned>(area.xRight - area.xLeft),
                            static_cast<unsigned>(area.yTop - area.yBottom));
  pixman_region32_intersect(&r, &r, const_cast<pixman_region32_t*>(EffectiveClip(dst)));
  int nBoxes = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&r, &nBoxes);
  if (useSrc && nBoxes > 0 && src->buf.bits == dst->target.bits) {
    // Source and target share pels (a scroll, a bitmap onto itself): read from a copy of
    // the source rectangle so that overlapping parts are not read after being written.
    LONG sx = std::max<LONG>(ax.s0, src->minX), sy = std::max<LONG>(ay.s0, src->minY);
    LONG ex = std::min<LONG>(ax.s0 + ax.sn, src->width), ey = std::min<LONG>(ay.s0 + ay.sn, src->height);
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
  const bool direct = useSrc && ax.Identity() && !src->expandMono;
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
    if (direct && !usePat && !gReferencePath && ay.Identity() && n == dst->target.width &&
        n == src->buf.width && dst->target.stride == n * 4 && src->buf.stride == n * 4 &&
        dst->target.bottomUp == src->buf.bottomUp) {
      // Whole rows of both buffers, one after another: a single run.
      LONG y = down ? b.y2 - 1 : b.y1;
      RopRow(job.rop, PelAt(dst, b.x1, y), SrcRow(*src, ay.Pick(y - tY0)) + ax.Pick(b.x1 - tX0),
             nullptr, static_cast<size_t>(n) * static_cast<size_t>(b.y2 - b.y1));
      continue;
    }
    const bool solidPat = usePat && !job.checker && !brush.tile && !brush.cell;
    if (solidPat) std::fill_n(pbuf.data(), n, brush.fg);  // the same for every row
    LONG gathered = -1;  // source row whose pels sbuf holds (nearest-pel gathers)
    for (LONG k = 0; k < b.y2 - b.y1; ++k) {
      LONG y = down ? b.y2 - 1 - k : b.y1 + k;
      uint32_t* d = PelAt(dst, b.x1, y);
      const uint32_t* s = nullptr;
      if (useSrc) {
        LONG j = y - tY0;
        LONG i0 = b.x1 - tX0;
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
          LONG r0 = ay.combine ? ay.lo[j] : ay.Pick(j);
          LONG r1 = ay.combine ? ay.hi[j] : ay.Pick(j) + 1;
          for (LONG i = 0; i < n; ++i) {
            LONG c0 = ax.combine ? ax.lo[i0 + i] : ax.Pick(i0 + i);
            LONG c1 = ax.combine ? ax.hi[i0 + i] : ax.Pick(i0 + i) + 1;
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
        for (LONG i = 0; i < n; ++i) d[i] = RopPelReference(job.rop, p ? p[i] : 0, s ? s[i] : 0, d[i]);
      } else {
        RopRow(job.rop, d, s, p, static_cast<size_t>(n));
      }
    }
  }
  pixman_region32_fini(&r);
  NoteDrawn(dst, area);
  return GPI_OK;
}

}  // namespace pm

using namespace pm;

namespace {

bool ValidRop(LONG rop) { return rop >= 0 && rop <= 0xFF; }
bool ValidBbo(ULONG bbo) { return bbo == BBO_OR || bbo == BBO_AND || bbo == BBO_IGNORE; }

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
    if (!SourceOfPS(sps, dst, &src)) {
      // No pels to read (a memory PS without a bitmap): nothing is drawn.
      return GPI_OK;
    }
    job.src = &src;
  }
  return RunBlit(dst, job);
}

LONG APIENTRY GpiWCBitBlt(HPS hpsTarget, HBITMAP hbmSource, LONG lCount,
                          const POINTL* aptlPoints, LONG lRop, ULONG flOptions) {
  PresSpace* dst = LookupPS(hpsTarget);
  BitmapRec* bm = LookupBitmap(hbmSource);
  if (!dst || !bm || !aptlPoints || lCount != 4 || !ValidRop(lRop) || !ValidBbo(flOptions))
    return GPI_ERROR;
  HDC holder = bm->Holder();
  if (holder && holder != dst->hdc) return GPI_ERROR;
  BlitJob job;
  // Both target corners are inclusive: the far corner's pel is covered too.
  POINTL a = ToDevice(dst, aptlPoints[0]), b = ToDevice(dst, aptlPoints[1]);
  if (b.x >= a.x) b.x += 1; else a.x += 1;
  if (b.y >= a.y) b.y += 1; else a.y += 1;
  job.tx0 = a.x;
  job.ty0 = a.y;
  job.tx1 = b.x;
  job.ty1 = b.y;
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

BOOL APIENTRY WinDrawBitmap(HPS hpsDst, HBITMAP hbm, const RECTL* pwrcSrc,
                            const POINTL* pptlDst, LONG clrFore, LONG clrBack, ULONG fl) {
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
    job.tx1 = p.x + std::abs(s.xRight - s.xLeft);
    job.ty1 = p.y + std::abs(s.yTop - s.yBottom);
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
