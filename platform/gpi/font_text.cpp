// Text: layout (rounded running sums of the fractional advances), text boxes, character
// positions and drawing through the span writer.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "gpi/engine.h"
#include "gpi/font.h"
#include "gpi/font_text.h"
#include "gpi/mf_record.h"

namespace pm {

namespace {

LONG Round16(int64_t v) { return static_cast<LONG>((v + 32768) >> 16); }

// World units per device pel along x and y (1 with the identity mapping).
void WorldScale(const PresSpace* ps, double* sx, double* sy) {
  *sx = *sy = 1.0;
  if (ps->identityMap) return;
  POINTL o = ToDevice(ps, {0, 0});
  POINTL p = ToDevice(ps, {10000, 10000});
  if (p.x != o.x) *sx = 10000.0 / std::abs(p.x - o.x);
  if (p.y != o.y) *sy = 10000.0 / std::abs(p.y - o.y);
}

}  // namespace

void LayoutText(const TextFont& tf, const UCHAR* s, LONG n, const LONG* incs, double sx,
                std::vector<int64_t>* pos) {
  pos->resize(static_cast<size_t>(n) + 1);
  int64_t sum = 0;
  (*pos)[0] = 0;
  for (LONG i = 0; i < n; ++i) {
    if (incs)
      sum += static_cast<int64_t>(std::llround(incs[i] / sx * 65536.0));
    else
      sum += tf.strike->advance[s[i]];
    (*pos)[static_cast<size_t>(i) + 1] = sum;
  }
}

namespace {

// Whether the strike's baseline runs along the device's rows, left to right.
bool Upright(const Strike& st) { return st.sinA == 0.0 && st.cosA == 1.0; }

// A position along the baseline as a device offset.
POINTL Along(const Strike& st, int64_t p16) {
  if (Upright(st)) return {Round16(p16), 0};
  double d = p16 / 65536.0;
  return {static_cast<LONG>(std::lround(d * st.cosA)), static_cast<LONG>(std::lround(d * st.sinA))};
}

// A string laid out in the PS's current font, with the world scale its positions convert
// back with.
struct LaidOut {
  TextFont tf;
  double sx = 1.0, sy = 1.0;
  std::vector<int64_t> pos;
  // Character origin i (n for the end) as a world point, the string starting at start.
  POINTL World(POINTL start, size_t i) const {
    POINTL a = Along(*tf.strike, pos[i]);
    return {start.x + static_cast<LONG>(std::lround(a.x * sx)),
            start.y + static_cast<LONG>(std::lround(a.y * sy))};
  }
};

bool LayOut(PresSpace* ps, const UCHAR* s, LONG n, const LONG* incs, LaidOut* out) {
  if (!RealiseFont(ps, &out->tf)) return false;
  WorldScale(ps, &out->sx, &out->sy);
  LayoutText(out->tf, s, n, incs, out->sx, &out->pos);
  return true;
}

}  // namespace

bool DrawText(PresSpace* ps, POINTL start, LONG n, const UCHAR* s, const LONG* incs,
              const TextDraw& opt, POINTL* endWorld) {
  LaidOut text;
  if (!LayOut(ps, s, n, incs, &text)) return false;
  const TextFont& tf = text.tf;
  const std::vector<int64_t>& pos = text.pos;
  Strike& st = *tf.strike;
  const FONTMETRICS& fm = tf.fm;
  const LONG asc = fm.lMaxAscender, desc = fm.lMaxDescender;
  const bool horizontal = Upright(st);
  POINTL o = ToDevice(ps, start);

  const CharAttrs& ca = ps->attrs.chr;
  Brush fg;
  fg.fg = ResolveColor(ps, ca.color, false);
  fg.fgMix = ca.mix ? ca.mix : static_cast<USHORT>(FM_OVERPAINT);
  Brush bg;
  bg.fg = ResolveColor(ps, ca.backColor, true);
  USHORT backMix = ca.backMix ? ca.backMix : static_cast<USHORT>(BM_LEAVEALONE);
  bg.fgMix = backMix == BM_LEAVEALONE ? static_cast<USHORT>(FM_LEAVEALONE) : backMix;

  if (opt.opaqueRect) {
    Brush fill = bg;
    fill.fgMix = FM_OVERPAINT;
    FillDeviceRect(ps, fill, *opt.opaqueRect);
  }
  const bool cells = !opt.opaqueRect && backMix != BM_LEAVEALONE && horizontal;
  const RECTL* clip = opt.clipRect;
  std::vector<Span> spans;
  // Spans wholly past the clip's extents only count towards the bounds: huge or far text
  // would otherwise sort and write spans by the million for nothing.
  const RECTL win = RasterWindow(ps);
  RECTL unseen{};
  bool anyUnseen = false;
  auto emit = [&](LONG y, LONG x0, LONG x1) {
    if (clip) {
      if (y < clip->yBottom || y >= clip->yTop) return;
      x0 = std::max(x0, clip->xLeft);
      x1 = std::min(x1, clip->xRight);
    }
    if (x0 >= x1) return;
    if (y < win.yBottom || y >= win.yTop || x1 <= win.xLeft || x0 >= win.xRight) {
      Grow(&unseen, &anyUnseen, x0, y, x1, y + 1);
      return;
    }
    if (opt.halftone) {
      for (LONG x = x0 + ((x0 + y) & 1); x < x1; x += 2) spans.push_back({y, x, x + 1});
      return;
    }
    spans.push_back({y, x0, x1});
  };

  // Each character is composited on its own; where painting a pel twice changes nothing
  // (overpaint, or, and ...) all of them go to the span writer at once.
  bool batch = false;
  switch (fg.fgMix) {
    case FM_OR: case FM_OVERPAINT: case FM_LEAVEALONE: case FM_AND: case FM_SUBTRACT:
    case FM_ZERO: case FM_NOTCOPYSRC: case FM_MERGENOTSRC: case FM_ONE:
      batch = !cells;
      break;
    default: break;
  }
  const RECTL everywhere = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  const RECTL& kept = clip ? *clip : everywhere;  // where emit keeps a pel at all
  const RECTL shown = {std::max(kept.xLeft, win.xLeft), std::max(kept.yBottom, win.yBottom),
                       std::min(kept.xRight, win.xRight), std::min(kept.yTop, win.yTop)};
  auto meets = [](const int64_t (&b)[4], const RECTL& r) {
    return b[0] < b[2] && b[1] < b[3] && b[0] < r.xRight && b[2] > r.xLeft && b[1] < r.yTop &&
           b[3] > r.yBottom;
  };
  spans.clear();
  // Characters that lie wholly inside the one clip rectangle go from their glyph masks
  // straight into the pels, a row at a time: in a mix where painting a pel twice changes
  // nothing, or overpainting both the glyph and its cell. The others (and every other case)
  // go through the span writer.
  RECTL direct{};
  const bool directOk =
      horizontal && !opt.halftone && DirectClip(ps, &direct) &&
      ((batch && fg.fgMix != FM_LEAVEALONE) ||
       (cells && fg.fgMix == FM_OVERPAINT && backMix == BM_OVERPAINT));
  if (directOk) direct = {std::max(direct.xLeft, kept.xLeft), std::max(direct.yBottom, kept.yBottom),
                          std::min(direct.xRight, kept.xRight), std::min(direct.yTop, kept.yTop)};
  RECTL directBounds{};
  bool anyDirect = false;
  const ptrdiff_t down = ps->target.bottomUp ? -ptrdiff_t{ps->target.stride} : ps->target.stride;
  auto inside = [&](LONG x0, LONG y0, LONG x1, LONG y1) {  // [x0, x1) x [y0, y1)
    return x0 >= direct.xLeft && x1 <= direct.xRight && y0 >= direct.yBottom && y1 <= direct.yTop;
  };
  auto writeDirect = [&](const Glyph& g, LONG gx, LONG gy, LONG cx0, LONG cx1) {
    if (g.mask.empty() && !g.runs.empty()) return false;  // too wide for a mask
    const LONG x0 = gx + g.maskLeft, x1 = gx + g.maskRight;
    const LONG yTop = gy + g.maskTop, yLow = yTop - static_cast<LONG>(g.mask.size()) + 1;
    if (!g.mask.empty() && !inside(x0, yLow, x1, yTop + 1)) return false;
    if (cells) {
      if (cx0 < cx1 && asc + desc > 0) {
        if (!inside(cx0, gy - desc, cx1, gy + asc)) return false;
        uint8_t* row = reinterpret_cast<uint8_t*>(PelAt(ps, cx0, gy + asc - 1));
        for (LONG k = 0; k < asc + desc; ++k, row += down)
          std::fill_n(reinterpret_cast<uint32_t*>(row), cx1 - cx0, bg.fg);
        Grow(&directBounds, &anyDirect, cx0, gy - desc, cx1, gy + asc);
      }
      if (g.mask.empty()) return true;
    }
    uint8_t* row = reinterpret_cast<uint8_t*>(PelAt(ps, x0, yTop));
    const uint32_t c = fg.fg;
    if (fg.fgMix == FM_OVERPAINT) {
      for (uint64_t m : g.mask) {
        uint32_t* d = reinterpret_cast<uint32_t*>(row);
        for (; m; m &= m - 1) d[__builtin_ctzll(m)] = c;
        row += down;
      }
    } else {
      const USHORT mix = fg.fgMix;
      for (uint64_t m : g.mask) {
        uint32_t* d = reinterpret_cast<uint32_t*>(row);
        for (; m; m &= m - 1) {
          uint32_t& v = d[__builtin_ctzll(m)];
          v = MixPel(mix, c, v);
        }
        row += down;
      }
    }
    Grow(&directBounds, &anyDirect, x0, yLow, x1, yTop + 1);
    return true;
  };
  for (LONG i = 0; i < n; ++i) {
    POINTL a = Along(st, pos[static_cast<size_t>(i)]);
    LONG gx = o.x + a.x, gy = o.y + a.y;
    LONG cx0 = gx, cx1 = o.x + Along(st, pos[static_cast<size_t>(i) + 1]).x;
    // A glyph is rendered only where it can show, or where its pels past the window count
    // towards the bounds: with a huge character box nearly all of a string is skipped, most
    // of it by the reach of the strike's glyphs, without looking at the glyph.
    auto unseen = [&](const GlyphBox& gb) {
      int64_t box[4] = {int64_t{gx} + gb.x0, int64_t{gy} + gb.dy0, int64_t{gx} + gb.x1,
                        int64_t{gy} + gb.dy1};
      if (gb.x0 == gb.x1) {  // no pels: only a cell can show
        box[0] = box[1] = INT64_MAX;
        box[2] = box[3] = INT64_MIN;
      }
      if (cells) {
        box[0] = std::min<int64_t>(box[0], cx0);
        box[1] = std::min<int64_t>(box[1], int64_t{gy} - desc);
        box[2] = std::max<int64_t>(box[2], cx1);
        box[3] = std::max<int64_t>(box[3], int64_t{gy} + asc);
      }
      return !meets(box, kept) || (!ps->collectBoundary && !meets(box, shown));
    };
    if (unseen(st.reach) || unseen(st.BoxOf(s[i]))) continue;
    const Glyph& g = st.GlyphOf(s[i]);
    if (directOk && writeDirect(g, gx, gy, cx0, cx1)) continue;
    if (cells) {
      // The cell's pels the glyph leaves, in the back colour.
      spans.clear();
      size_t r = 0;
      for (LONG dy = asc - 1; dy >= -desc; --dy) {
        while (r < g.runs.size() && g.runs[r].dy > dy) ++r;
        LONG x = cx0;
        size_t k = r;
        for (; k < g.runs.size() && g.runs[k].dy == dy; ++k) {
          LONG rx0 = gx + g.runs[k].x0, rx1 = gx + g.runs[k].x1;
          if (rx0 > x) emit(gy + dy, x, std::min(rx0, cx1));
          x = std::max(x, rx1);
        }
        if (x < cx1) emit(gy + dy, x, cx1);
      }
      WriteSpans(ps, bg, spans.data(), spans.size());
    }
    if (!batch) spans.clear();
    for (const GlyphRun& r : g.runs) emit(gy + r.dy, gx + r.x0, gx + r.x1);
    if (!batch) WriteSpans(ps, fg, spans.data(), spans.size());
  }
  if (batch) WriteSpans(ps, fg, spans.data(), spans.size());
  if (anyDirect) NoteDrawn(ps, directBounds);

  // Underscore and strikeout in the character colour with the current line type. Pel x of a
  // rule's row lies at point(x, dy); along the row both of its coordinates are monotone, so
  // the pels inside a box form one interval of x, found by halving. Only those inside the
  // window are stepped; the pels past it inside the clip count towards the bounds by their
  // first and last on pels, so that a huge rule costs what can show.
  const LineStyle style(ps->attrs.line.type, 0);
  auto point = [&](LONG x, LONG dy) -> POINTL {
    if (horizontal) return {o.x + x, o.y + dy};
    double px = x * st.cosA - dy * st.sinA, py = x * st.sinA + dy * st.cosA;
    return {o.x + static_cast<LONG>(std::lround(px)), o.y + static_cast<LONG>(std::lround(py))};
  };
  // The pels x in [from, to) of row dy whose point lies inside b, as [*a, *z).
  auto within = [&](LONG dy, LONG from, LONG to, const RECTL& b, LONG* a, LONG* z) {
    *a = from;
    *z = to;
    // One bound of one coordinate: the x where it holds are a prefix or a suffix of [from, to).
    auto bound = [&](auto holds) {
      if (*a >= *z) return;
      const bool first = holds(*a), last = holds(*z - 1);
      if (first && last) return;
      if (!first && !last) {  // monotone: then nowhere in between either
        *z = *a;
        return;
      }
      LONG lo = *a, hi = *z - 1;  // holds(lo) != holds(hi): find where it turns
      while (hi - lo > 1) {
        LONG mid = lo + (hi - lo) / 2;
        (holds(mid) == first ? lo : hi) = mid;
      }
      if (first) *z = hi;
      else *a = hi;
    };
    bound([&](LONG x) { return point(x, dy).x >= b.xLeft; });
    bound([&](LONG x) { return point(x, dy).x < b.xRight; });
    bound([&](LONG x) { return point(x, dy).y >= b.yBottom; });
    bound([&](LONG x) { return point(x, dy).y < b.yTop; });
  };
  auto firstOn = [&](LONG a, LONG z, LONG from) {  // first on pel in [a, z), or z
    for (LONG x = a, stop = std::min<LONG>(z, a + std::max(style.Period(), 1u)); x < stop; ++x)
      if (style.On(static_cast<uint64_t>(x - from))) return x;
    return z;
  };
  auto lastOn = [&](LONG a, LONG z, LONG from) {  // last on pel in [a, z), or a - 1
    for (LONG x = z - 1, stop = std::max<LONG>(a, z - std::max(style.Period(), 1u)); x >= stop; --x)
      if (style.On(static_cast<uint64_t>(x - from))) return x;
    return a - 1;
  };
  auto rule = [&](LONG dyTop, LONG rows, LONG from, LONG to) {
    if (style.Invisible() || from >= to) return;
    spans.clear();
    for (LONG k = 0; k < rows; ++k) {
      LONG dy = dyTop - k;
      LONG ka, kz, sa = 0, sz = 0;
      within(dy, from, to, kept, &ka, &kz);
      if (ka >= kz) continue;
      if (shown.xLeft < shown.xRight && shown.yBottom < shown.yTop) within(dy, ka, kz, shown, &sa, &sz);
      if (sa >= sz) sa = sz = kz;  // none shown: all kept pels count for the bounds only
      // The kept pels either side of the shown ones: bounds only.
      for (LONG pa : {ka, sz}) {
        const LONG pz = pa == ka ? sa : kz;
        const LONG f = firstOn(pa, pz, from), l = lastOn(pa, pz, from);
        if (f > l) continue;
        for (LONG x : {f, l}) {
          POINTL p = point(x, dy);
          emit(p.y, p.x, p.x + 1);
        }
      }
      if (horizontal) {
        LONG run = -1;
        for (LONG x = sa; x <= sz; ++x) {
          bool on = x < sz && style.On(static_cast<uint64_t>(x - from));
          if (on && run < 0) run = x;
          if (!on && run >= 0) {
            emit(o.y + dy, o.x + run, o.x + x);
            run = -1;
          }
        }
      } else {
        // Along a rotated baseline: one pel per step.
        for (LONG x = sa; x < sz; ++x) {
          if (!style.On(static_cast<uint64_t>(x - from))) continue;
          POINTL p = point(x, dy);
          emit(p.y, p.x, p.x + 1);
        }
      }
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
      return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
    });
    spans.erase(std::unique(spans.begin(), spans.end(),
                            [](const Span& a, const Span& b) { return a.y == b.y && a.x0 == b.x0; }),
                spans.end());
    WriteSpans(ps, fg, spans.data(), spans.size());
  };
  LONG total = Round16(pos[static_cast<size_t>(n)]);
  if (opt.underscore || tf.font->underscore)
    rule(-fm.lUnderscorePosition, fm.lUnderscoreSize, 0, total);
  if (opt.strikeout || tf.font->strikeout)
    rule(fm.lStrikeoutPosition + fm.lStrikeoutSize - 1, fm.lStrikeoutSize, 0, total);
  if (opt.underlineChar >= 0 && opt.underlineChar < n) {
    LONG from = Round16(pos[static_cast<size_t>(opt.underlineChar)]);
    LONG to = Round16(pos[static_cast<size_t>(opt.underlineChar) + 1]);
    rule(-fm.lUnderscorePosition, fm.lUnderscoreSize, from, to);
  }

  if (anyUnseen) NoteBounds(ps, unseen);

  if (endWorld) *endWorld = text.World(start, static_cast<size_t>(n));
  return true;
}

bool TextPositions(PresSpace* ps, POINTL start, LONG n, const UCHAR* s, const LONG* incs,
                   POINTL* out) {
  LaidOut text;
  if (!LayOut(ps, s, n, incs, &text)) return false;
  for (LONG i = 0; i <= n; ++i) out[i] = text.World(start, static_cast<size_t>(i));
  return true;
}

bool TextBox(PresSpace* ps, LONG n, const UCHAR* s, POINTL* box, LONG* ascOut, LONG* descOut) {
  LaidOut text;
  if (!LayOut(ps, s, n, nullptr, &text)) return false;
  const TextFont& tf = text.tf;
  const double sx = text.sx, sy = text.sy;
  const std::vector<int64_t>& pos = text.pos;
  const Strike& st = *tf.strike;
  double w = Upright(st) ? Round16(pos[static_cast<size_t>(n)]) : pos[static_cast<size_t>(n)] / 65536.0;
  double asc = tf.fm.lMaxAscender, desc = tf.fm.lMaxDescender;
  const double pts[5][2] = {{0, asc}, {0, -desc}, {w, asc}, {w, -desc}, {w, 0}};
  for (int k = 0; k < 5; ++k) {
    double x = pts[k][0] * st.cosA - pts[k][1] * st.sinA;
    double y = pts[k][0] * st.sinA + pts[k][1] * st.cosA;
    box[k] = {static_cast<LONG>(std::lround(x * sx)), static_cast<LONG>(std::lround(y * sy))};
  }
  if (ascOut) *ascOut = tf.fm.lMaxAscender;
  if (descOut) *descOut = tf.fm.lMaxDescender;
  return true;
}

}  // namespace pm

using namespace pm;

namespace {

const UCHAR* Bytes(PCH p) { return reinterpret_cast<const UCHAR*>(p); }

LONG CharStringPos(PresSpace* ps, POINTL start, const RECTL* prcl, ULONG fl, LONG n, PCH pch,
                   const LONG* adx) {
  if (n < 0 || (n && !pch) || ((fl & CHS_VECTOR) && n && !adx)) return GPI_ERROR;
  TextDraw opt;
  RECTL devRect{};
  if (prcl && (fl & (CHS_OPAQUE | CHS_CLIP))) {
    devRect = RectToDevice(ps, *prcl);
    if (fl & CHS_OPAQUE) opt.opaqueRect = &devRect;
    if (fl & CHS_CLIP) opt.clipRect = &devRect;
  }
  opt.underscore = (fl & CHS_UNDERSCORE) != 0;
  opt.strikeout = (fl & CHS_STRIKEOUT) != 0;
  POINTL end;
  if (ps->recorder) MfRecText(ps, DevicePoint(ps, start), Bytes(pch), n);
  if (!DrawText(ps, start, n, Bytes(pch), (fl & CHS_VECTOR) ? adx : nullptr, opt, &end))
    return GPI_ERROR;
  ps->attrs.currentPos = (fl & CHS_LEAVEPOS) ? start : end;
  return GPI_OK;
}

}  // namespace

extern "C" {

LONG APIENTRY GpiCharString(HPS hps, LONG lCount, PCH pchString) {
  PresSpace* ps = LookupPS(hps);
  if (!ps) return GPI_ERROR;
  return CharStringPos(ps, ps->attrs.currentPos, nullptr, 0, lCount, pchString, nullptr);
}

LONG APIENTRY GpiCharStringAt(HPS hps, const POINTL* pptlPoint, LONG lCount, PCH pchString) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !pptlPoint) return GPI_ERROR;
  return CharStringPos(ps, *pptlPoint, nullptr, 0, lCount, pchString, nullptr);
}

LONG APIENTRY GpiCharStringPos(HPS hps, const RECTL* prclRect, ULONG flOptions, LONG lCount,
                               PCH pchString, const LONG* alAdx) {
  PresSpace* ps = LookupPS(hps);
  if (!ps) return GPI_ERROR;
  return CharStringPos(ps, ps->attrs.currentPos, prclRect, flOptions, lCount, pchString, alAdx);
}

LONG APIENTRY GpiCharStringPosAt(HPS hps, const POINTL* pptlStart, const RECTL* prclRect,
                                 ULONG flOptions, LONG lCount, PCH pchString,
                                 const LONG* alAdx) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !pptlStart) return GPI_ERROR;
  return CharStringPos(ps, *pptlStart, prclRect, flOptions, lCount, pchString, alAdx);
}

BOOL APIENTRY GpiQueryTextBox(HPS hps, LONG lCount1, PCH pchString, LONG lCount2,
                              PPOINTL aptlPoints) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || lCount1 < 0 || (lCount1 && !pchString) || lCount2 < 0 || lCount2 > TXTBOX_COUNT ||
      (lCount2 && !aptlPoints))
    return FALSE;
  POINTL box[TXTBOX_COUNT];
  if (!TextBox(ps, lCount1, Bytes(pchString), box, nullptr, nullptr)) return FALSE;
  std::copy(box, box + lCount2, aptlPoints);
  return TRUE;
}

BOOL APIENTRY GpiQueryCharStringPos(HPS hps, ULONG ulOptions, LONG lCount, PCH pchString,
                                    PLONG alXincrements, PPOINTL aptlPositions) {
  PresSpace* ps = LookupPS(hps);
  if (!ps) return FALSE;
  return GpiQueryCharStringPosAt(hps, &ps->attrs.currentPos, ulOptions, lCount, pchString,
                                 alXincrements, aptlPositions);
}

BOOL APIENTRY GpiQueryCharStringPosAt(HPS hps, const POINTL* pptlStart, ULONG ulOptions,
                                      LONG lCount, PCH pchString, PLONG alXincrements,
                                      PPOINTL aptlPositions) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || !pptlStart || lCount < 0 || (lCount && !pchString) || !aptlPositions) return FALSE;
  const LONG* incs = (ulOptions & CHS_VECTOR) ? alXincrements : nullptr;
  if ((ulOptions & CHS_VECTOR) && lCount && !incs) return FALSE;
  return TextPositions(ps, *pptlStart, lCount, Bytes(pchString), incs, aptlPositions);
}

}  // extern "C"
