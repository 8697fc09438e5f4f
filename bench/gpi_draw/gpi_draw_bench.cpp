// Drawing speed of the graphics engine against memset, pixman and cairo's image backend.
// speed_vs_ref = reference time / our time for the same work (1.0 = as fast).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "gpi/ps.h"
#include "internal/surface.h"
#include "pm/pm.h"

#include "bench_support.h"

namespace {

// Device pairs two pel buffers of equal size: GPI draws into one through a surface PS, and memset,
// pixman or cairo write to the other. Each benchmark prepares its shapes once from fixed seeds,
// outside the measured callables, and passes Measure one callable per side over the same shapes.
// GPI coordinates grow upwards and the peers' grow downwards, so each peer call that places a
// shape flips y. The pel count given to Measure is worked out from the shape sizes or set as a
// nominal figure, not counted from the buffers.
constexpr int kSize = 1024;


struct Device {
  // Both buffers are member initialisers, so they exist before the constructor body hands out
  // their addresses. They must not be resized afterwards.
  std::vector<uint32_t> pels = std::vector<uint32_t>(kSize * kSize, 0xFFFFFF);
  std::vector<uint32_t> peer = std::vector<uint32_t>(kSize * kSize, 0xFFFFFF);
  pm::Surface surface;
  HPS hps = 0;
  cairo_surface_t* cs = nullptr;
  cairo_t* cr = nullptr;
  Device() {
    surface.bits = pels.data();
    surface.width = surface.height = kSize;
    surface.stride = kSize * 4;
    hps = pm::CreateSurfacePS(0, &surface, 0, 0, kSize, kSize, nullptr, 0);
    GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
    GpiSetColor(hps, 0x336699);
    cs = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(peer.data()),
                                             CAIRO_FORMAT_RGB24, kSize, kSize, kSize * 4);
    cr = cairo_create(cs);
    // Without antialiasing a pel is either fully painted or left alone, as on the GPI side; the
    // SOURCE operator then writes the colour without blending.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // These fractions are the GPI colour 0x336699: 0.2 * 255 = 51 = 0x33, 0.4 gives 0x66 and 0.6
    // gives 0x99.
    cairo_set_source_rgb(cr, 0.2, 0.4, 0.6);
    cairo_set_line_width(cr, 1.0);
  }
  ~Device() {
    // The context goes before its surface, and both go before the buffer, which is freed only
    // after this body.
    cairo_destroy(cr);
    cairo_surface_destroy(cs);
    pm::DestroySurfacePS(hps);
  }
};

template <typename Ours, typename Ref>
void Measure(benchmark::State& state, Ours ours, Ref ref, double n) {
  qxbench::Measure(state, ours, ref, n, "pels_per_s");
}

void BM_FullFillVsMemset(benchmark::State& state) {
  Device d;
  Measure(
      state,
      [&] {
        // The box includes both corners, so kSize - 1 reaches the last row and column.
        POINTL o = {0, 0}, e = {kSize - 1, kSize - 1};
        GpiMove(d.hps, &o);
        GpiBox(d.hps, DRO_FILL, &e, 0, 0);
        benchmark::DoNotOptimize(d.pels.data());
      },
      [&] {
        std::memset(d.peer.data(), 0x5A, d.peer.size() * 4);
        benchmark::DoNotOptimize(d.peer.data());
      },
      double(kSize) * kSize);
}
BENCHMARK(BM_FullFillVsMemset)->UseManualTime();

// Both limits are inclusive. The same seed and limits give the same points, and the braces draw x
// before y.
std::vector<POINTL> RandomPoints(size_t n, int lo, int hi, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> u(lo, hi);
  std::vector<POINTL> v(n);
  for (POINTL& p : v) p = {u(rng), u(rng)};
  return v;
}

void BM_SmallFillsVsPixman(benchmark::State& state) {
  Device d;
  // The highest corner is 1013 and the far one 1022, so no box is clipped.
  auto pts = RandomPoints(1000, 0, kSize - 11, 1);
  Measure(
      state,
      [&] {
        for (const POINTL& p : pts) {
          // Adding 9 to an inclusive corner gives 10 pels a side, hence 100 pels per box in the
          // rate.
          POINTL e = {p.x + 9, p.y + 9};
          GpiMove(d.hps, &p);
          GpiBox(d.hps, DRO_FILL, &e, 0, 0);
        }
      },
      [&] {
        // A box whose lowest GPI row is 0 starts at row 1014 from the top and ends at 1023. The
        // stride is in 32-bit units.
        for (const POINTL& p : pts)
          pixman_fill(d.peer.data(), kSize, 32, p.x, kSize - 10 - p.y, 10, 10, 0x336699);
      },
      1000.0 * 100);
}
BENCHMARK(BM_SmallFillsVsPixman)->UseManualTime();

void BM_SmallFillsVsCairo(benchmark::State& state) {
  Device d;
  // Seed and limits match the pixman variant, so both benchmarks fill the same boxes.
  auto pts = RandomPoints(1000, 0, kSize - 11, 1);
  Measure(
      state,
      [&] {
        for (const POINTL& p : pts) {
          POINTL e = {p.x + 9, p.y + 9};
          GpiMove(d.hps, &p);
          GpiBox(d.hps, DRO_FILL, &e, 0, 0);
        }
      },
      [&] {
        for (const POINTL& p : pts) {
          cairo_rectangle(d.cr, p.x, kSize - 10 - p.y, 10, 10);
          cairo_fill(d.cr);
        }
      },
      1000.0 * 100);
}
BENCHMARK(BM_SmallFillsVsCairo)->UseManualTime();

void BM_HorizontalLines500VsCairo(benchmark::State& state) {
  Device d;
  auto pts = RandomPoints(1000, 0, kSize - 501, 2);
  Measure(
      state,
      [&] {
        for (const POINTL& p : pts) {
          // GPI draws the end pel too, so 499 gives 500 pels; cairo's butt ends need the full 500.
          POINTL e = {p.x + 499, p.y};
          GpiMove(d.hps, &p);
          GpiLine(d.hps, &e);
        }
      },
      [&] {
        for (const POINTL& p : pts) {
          // The half pel puts the stroke on the centre of the row: GPI row 0 is centred at 1023.5
          // from the top.
          cairo_move_to(d.cr, p.x, kSize - p.y - 0.5);
          cairo_line_to(d.cr, p.x + 500, kSize - p.y - 0.5);
          cairo_stroke(d.cr);
        }
      },
      1000.0 * 500);
}
BENCHMARK(BM_HorizontalLines500VsCairo)->UseManualTime();

// Random 1-pel lines of 500 pels' length at every angle, N of them per iteration. Counted per
// line and by the pels a line really has (one per step along its major axis), not by its
// length, which overstates the pels of a diagonal by up to 1.41.
void BM_RandomLinesVsCairo(benchmark::State& state) {
  Device d;
  size_t n = static_cast<size_t>(state.range(0));
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> ang(0, 2 * M_PI);
  auto mids = RandomPoints(n, 252, kSize - 253, 4);
  std::vector<POINTL> starts(n), ends(n);
  double pels = 0;
  for (size_t i = 0; i < n; ++i) {
    double a = ang(rng);
    LONG dx = static_cast<LONG>(std::lround(250 * std::cos(a)));
    LONG dy = static_cast<LONG>(std::lround(250 * std::sin(a)));
    starts[i] = {mids[i].x - dx, mids[i].y - dy};
    ends[i] = {mids[i].x + dx, mids[i].y + dy};
    pels += std::max(std::abs(2 * dx), std::abs(2 * dy)) + 1;
  }
  qxbench::Measure(
      state,
      [&] {
        for (size_t i = 0; i < n; ++i) {
          GpiMove(d.hps, &starts[i]);
          GpiLine(d.hps, &ends[i]);
        }
      },
      [&] {
        for (size_t i = 0; i < n; ++i) {
          cairo_move_to(d.cr, starts[i].x + 0.5, kSize - starts[i].y - 0.5);
          cairo_line_to(d.cr, ends[i].x + 0.5, kSize - ends[i].y - 0.5);
          cairo_stroke(d.cr);
        }
      },
      static_cast<double>(n), "lines_per_s");
  state.counters["pels_per_s"] = state.counters["lines_per_s"].value * pels / static_cast<double>(n);
}
BENCHMARK(BM_RandomLinesVsCairo)->Arg(100)->Arg(1000)->UseManualTime();

// Random 10-vertex polygons in 100x100 boxes, filled under the alternate rule, counted per
// polygon (their areas vary too much for a pel count). POLYGON_EXCL
// is the peer's fill alone. POLYGON_INCL (the default) draws the boundary's pels as well, so
// its peer fills and then strokes the same path one pel wide; bevel joins, because the
// boundary's lines meet in their shared end pels and a mitre would add spikes.
void Polygons10VsCairo(benchmark::State& state, ULONG model) {
  Device d;
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> off(0, 99);
  auto origins = RandomPoints(200, 0, kSize - 101, 6);
  std::vector<std::vector<POINTL>> polys;
  for (const POINTL& o : origins) {
    std::vector<POINTL> v(10);
    for (POINTL& p : v) p = {o.x + off(rng), o.y + off(rng)};
    polys.push_back(v);
  }
  qxbench::Measure(
      state,
      [&] {
        for (auto& v : polys) {
          POLYGON pg = {10, v.data()};
          GpiPolygons(d.hps, 1, &pg, POLYGON_ALTERNATE, model);
        }
      },
      [&] {
        cairo_set_fill_rule(d.cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_line_join(d.cr, CAIRO_LINE_JOIN_BEVEL);
        for (auto& v : polys) {
          cairo_move_to(d.cr, v[0].x + 0.5, kSize - v[0].y - 0.5);
          for (size_t i = 1; i < v.size(); ++i) cairo_line_to(d.cr, v[i].x + 0.5, kSize - v[i].y - 0.5);
          cairo_close_path(d.cr);
          if (model == POLYGON_INCL) {
            cairo_fill_preserve(d.cr);
            cairo_stroke(d.cr);
          } else {
            cairo_fill(d.cr);
          }
        }
      },
      200.0, "polygons_per_s");
}
void BM_Polygons10VsCairo(benchmark::State& state) { Polygons10VsCairo(state, POLYGON_INCL); }
BENCHMARK(BM_Polygons10VsCairo)->UseManualTime();
void BM_Polygons10ExclVsCairo(benchmark::State& state) { Polygons10VsCairo(state, POLYGON_EXCL); }
BENCHMARK(BM_Polygons10ExclVsCairo)->UseManualTime();

// One polygon of N random vertices over the whole device, filled under the winding rule
// without its boundary: its sides cross each other about N^2 / 10 times, so the cost shows
// whether crossings are ordered row by row or counted.
void BM_ManySidedPolygonVsCairo(benchmark::State& state) {
  Device d;
  const auto v = RandomPoints(static_cast<size_t>(state.range(0)), 0, kSize - 1, 8);
  // The rate counts the whole device per pass, however much of it the polygon covers.
  Measure(
      state,
      [&] {
        // POLYGON holds a non-const pointer, so the cast is needed to share the const vertices
        // with the cairo side.
        POLYGON pg = {static_cast<ULONG>(v.size()), const_cast<POINTL*>(v.data())};
        GpiPolygons(d.hps, 1, &pg, POLYGON_WINDING, POLYGON_EXCL);
      },
      [&] {
        cairo_set_fill_rule(d.cr, CAIRO_FILL_RULE_WINDING);
        cairo_move_to(d.cr, v[0].x + 0.5, kSize - v[0].y - 0.5);
        for (size_t i = 1; i < v.size(); ++i) cairo_line_to(d.cr, v[i].x + 0.5, kSize - v[i].y - 0.5);
        cairo_close_path(d.cr);
        cairo_fill(d.cr);
      },
      double(kSize) * kSize);
}
BENCHMARK(BM_ManySidedPolygonVsCairo)->Arg(1000)->Arg(10000)->UseManualTime();

// 1000 filled circles of radius 20 (41 pels across), counted per circle.
void BM_FilledEllipsesR20VsCairo(benchmark::State& state) {
  Device d;
  auto centres = RandomPoints(1000, 21, kSize - 22, 7);
  ARCPARAMS ap = {20, 20, 0, 0};
  GpiSetArcParams(d.hps, &ap);
  qxbench::Measure(
      state,
      [&] {
        for (const POINTL& c : centres) {
          GpiMove(d.hps, &c);
          GpiFullArc(d.hps, DRO_FILL, MAKEFIXED(1, 0));
        }
      },
      [&] {
        for (const POINTL& c : centres) {
          cairo_arc(d.cr, c.x + 0.5, kSize - c.y - 0.5, 20.5, 0, 2 * M_PI);
          cairo_fill(d.cr);
        }
      },
      1000.0, "ellipses_per_s");
}
BENCHMARK(BM_FilledEllipsesR20VsCairo)->UseManualTime();

// 1000 filled boxes of 41x41 pels with corners of radius 10, counted per box.
void BM_FilledRoundBoxesVsCairo(benchmark::State& state) {
  Device d;
  auto corners = RandomPoints(1000, 0, kSize - 42, 9);
  qxbench::Measure(
      state,
      [&] {
        for (const POINTL& p : corners) {
          POINTL e = {p.x + 40, p.y + 40};
          GpiMove(d.hps, &p);
          GpiBox(d.hps, DRO_FILL, &e, 20, 20);
        }
      },
      [&] {
        for (const POINTL& p : corners) {
          const double x = p.x, y = kSize - 41 - p.y, r = 10.5, w = 41;
          cairo_new_sub_path(d.cr);
          cairo_arc(d.cr, x + w - r, y + r, r, -M_PI / 2, 0);
          cairo_arc(d.cr, x + w - r, y + w - r, r, 0, M_PI / 2);
          cairo_arc(d.cr, x + r, y + w - r, r, M_PI / 2, M_PI);
          cairo_arc(d.cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
          cairo_close_path(d.cr);
          cairo_fill(d.cr);
        }
      },
      1000.0, "boxes_per_s");
}
BENCHMARK(BM_FilledRoundBoxesVsCairo)->UseManualTime();

// 1000 filled pies of radius 20 and a sweep of 270 degrees (a path of an arc and the line
// back to the centre, filled, as the library draws them), counted per pie.
void BM_FilledPiesR20VsCairo(benchmark::State& state) {
  Device d;
  auto centres = RandomPoints(1000, 21, kSize - 22, 10);
  ARCPARAMS ap = {20, 20, 0, 0};
  GpiSetArcParams(d.hps, &ap);
  qxbench::Measure(
      state,
      [&] {
        for (const POINTL& c : centres) {
          GpiBeginPath(d.hps, 1);
          GpiMove(d.hps, &c);
          GpiPartialArc(d.hps, &c, MAKEFIXED(1, 0), MAKEFIXED(45, 0), MAKEFIXED(270, 0));
          GpiLine(d.hps, &c);
          GpiEndPath(d.hps);
          GpiFillPath(d.hps, 1, FPATH_ALTERNATE);
        }
      },
      [&] {
        for (const POINTL& c : centres) {
          const double x = c.x + 0.5, y = kSize - c.y - 0.5;
          cairo_move_to(d.cr, x, y);
          cairo_arc_negative(d.cr, x, y, 20.5, -M_PI / 4, -7 * M_PI / 4);
          cairo_close_path(d.cr);
          cairo_fill(d.cr);
        }
      },
      1000.0, "pies_per_s");
}
BENCHMARK(BM_FilledPiesR20VsCairo)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
