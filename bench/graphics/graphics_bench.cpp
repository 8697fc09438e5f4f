// OutputDevice against direct GPI calls on memory devices of the same size, and LogicToPixel
// of points under a metric map mode against a bare multiply-add-divide loop.
// speed_vs_ref = reference time / our time for the same work (1.0 = no overhead).
#include <benchmark/benchmark.h>
#include <qx.h>

#include <chrono>
#include <vector>

#include "bench_support.h"

namespace {

// The drawing benchmarks build two separate memory devices: BenchDevice goes through OutputDevice,
// and DirectPS is set up with GPI calls alone. Attributes gives the first the pen and brush whose
// counterparts the DirectPS constructor sets as bundles. Each benchmark then passes Measure one
// callable per device, drawing the same shapes. OutputDevice counts rows from the top and GPI from
// the bottom, so the direct side uses kSize - 1 - y. The conversion benchmark needs only a
// BenchDevice and an integer loop.
constexpr short kSize = 256;
constexpr int kBatch = 64;


// Creates a 24 bpp bitmap and leaves it selected in hps. The caller owns the handle and must
// release or deselect it from the PS before deleting it.
HBITMAP NewBitmap(HPS hps) {
  BITMAPINFOHEADER2 h{};
  h.cbFix = sizeof h;
  h.cx = h.cy = kSize;
  h.cPlanes = 1;
  h.cBitCount = 24;
  HBITMAP hbm = GpiCreateBitmap(hps, &h, 0, nullptr, nullptr);
  GpiSetBitmap(hps, hbm);
  return hbm;
}

// A virtual-kind device over a memory DC.
class BenchDevice : public OutputDevice {
 public:
  // The DC, kind and size are set before ImplGetPS, and GethPS is read only after it.
  BenchDevice() {
    mnOutDevType = OUTDEV_VIRDEV;
    mhDevDC = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    mnOutWidth = mnOutHeight = kSize;
    ImplGetPS();
    mhBitmap = NewBitmap(GethPS());
  }
  ~BenchDevice() override {
    // Teardown runs backwards: the PS is released before the bitmap selected in it is deleted, and
    // the DC closes last.
    ImplReleasePS();
    GpiDeleteBitmap(mhBitmap);
    DevCloseDC(mhDevDC);
  }

 private:
  HBITMAP mhBitmap = 0;
};

// The same device set up by hand, drawn on with GPI directly.
struct DirectPS {
  HDC hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
  HPS hps = 0;
  HBITMAP hbm = 0;
  DirectPS() {
    SIZEL s{0, 0};
    hps = GpiCreatePS(0, hdc, &s, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    hbm = NewBitmap(hps);
    LINEBUNDLE l{};
    l.lColor = 0;
    l.usType = LINETYPE_SOLID;
    l.usEnd = LINEEND_FLAT;
    l.usJoin = LINEJOIN_BEVEL;
    // Only the fields named in the mask take effect. The geometric width is among them and stays 0
    // from the empty initialiser.
    GpiSetAttrs(hps, PRIM_LINE, LBB_COLOR | LBB_GEOM_WIDTH | LBB_TYPE | LBB_END | LBB_JOIN, 0, &l);
    AREABUNDLE a{};
    a.lColor = 0xFF0000;
    a.lBackColor = 0xFF0000;
    a.usBackMixMode = BM_OVERPAINT;
    a.usSymbol = PATSYM_SOLID;
    GpiSetAttrs(hps, PRIM_AREA, ABB_COLOR | ABB_BACK_COLOR | ABB_BACK_MIX_MODE | ABB_SYMBOL, 0, &a);
  }
  ~DirectPS() {
    GpiSetBitmap(hps, 0);
    GpiDeleteBitmap(hbm);
    GpiDestroyPS(hps);
    DevCloseDC(hdc);
  }
};

using qxbench::Measure;

// Call this before measuring, so that both devices draw a black outline and a red solid fill. A
// change here needs the same change in the DirectPS bundles.
void Attributes(BenchDevice& rDev) {
  rDev.ChangePen(Pen(Color(COL_BLACK)));
  rDev.ChangeFillInBrush(Brush(Color(COL_LIGHTRED), Color(COL_LIGHTRED), BRUSH_SOLID));
}

void BM_DrawRect10VsGpi(benchmark::State& state) {
  BenchDevice dev;
  DirectPS d;
  Attributes(dev);
  Measure(
      state,
      [&] {
        for (short i = 0; i < kBatch; ++i) dev.DrawRect(Rectangle(i, i, short(i + 9), short(i + 9)));
      },
      [&] {
        for (LONG i = 0; i < kBatch; ++i) {
          // For i = 0 the box runs from row 255 down to 246, which is 10 pels with both corners
          // included. The largest i, 63, still lies well inside the device.
          POINTL tl{i, kSize - 1 - i}, br{i + 9, kSize - 1 - (i + 9)};
          GpiMove(d.hps, &tl);
          GpiBox(d.hps, DRO_FILL, &br, 0, 0);
          // Fill and outline are separate calls because they use different attributes, area and
          // line.
          GpiMove(d.hps, &tl);
          GpiBox(d.hps, DRO_OUTLINE, &br, 0, 0);
        }
      },
      kBatch);
}
BENCHMARK(BM_DrawRect10VsGpi)->UseManualTime();

void BM_DrawLineVsGpi(benchmark::State& state) {
  BenchDevice dev;
  DirectPS d;
  Attributes(dev);
  Measure(
      state,
      [&] {
        for (short i = 0; i < kBatch; ++i) dev.DrawLine(Point(0, i), Point(200, short(i + 50)));
      },
      [&] {
        for (LONG i = 0; i < kBatch; ++i) {
          POINTL a{0, kSize - 1 - i}, b{200, kSize - 1 - (i + 50)};
          GpiMove(d.hps, &a);
          GpiLine(d.hps, &b);
        }
      },
      kBatch);
}
BENCHMARK(BM_DrawLineVsGpi)->UseManualTime();

void BM_DrawPolygonVsGpi(benchmark::State& state) {
  BenchDevice dev;
  DirectPS d;
  Attributes(dev);
  constexpr int kPoints = 16;
  Polygon poly(kPoints);
  // Even vertices swing by up to 90 around x = 100 and odd ones by up to 40, while y grows by 12.
  // Vertex 0 is (10, 20), vertex 1 (100, 32) and vertex 2 (190, 44), so the outline zigzags and
  // crosses itself.
  for (USHORT i = 0; i < kPoints; ++i)
    poly[i] = Point(short(100 + (i % 2 ? 40 : 90) * ((i * 7) % 5 - 2) / 2), short(20 + i * 12));
  // One extra entry repeats the first point, because GpiPolyLine does not close the figure by
  // itself.
  POINTL direct[kPoints + 1];
  for (int i = 0; i < kPoints; ++i) direct[i] = POINTL{poly[USHORT(i)].X(), kSize - 1 - poly[USHORT(i)].Y()};
  direct[kPoints] = direct[0];
  Measure(
      state, [&] { dev.DrawPolygon(poly); },
      [&] {
        POLYGON p{kPoints + 1, direct};
        // The area is filled without its boundary, and the polyline then draws the outline with
        // the line attributes.
        GpiPolygons(d.hps, 1, &p, POLYGON_NOBOUNDARY | POLYGON_ALTERNATE, POLYGON_INCL);
        GpiMove(d.hps, direct);
        GpiPolyLine(d.hps, kPoints + 1, direct);
      },
      1);
}
BENCHMARK(BM_DrawPolygonVsGpi)->UseManualTime();

// Converting points of a drawing under MAP_100TH_MM against the arithmetic alone.
void BM_LogicToPixelVsMulDiv(benchmark::State& state) {
  BenchDevice dev;
  dev.ChangeMapMode(MapMode(MAP_100TH_MM));
  constexpr int kN = 4096;
  std::vector<Point> in(kN), out(kN);
  // x runs from -14000 to 14665 and y from 20000 down to -16855, so both signs occur and all
  // values fit a short.
  for (int i = 0; i < kN; ++i) in[i] = Point(short(i * 7 - 14000), short(20000 - i * 9));
  std::vector<int32_t> refOut(2 * kN);
  volatile int32_t p = 96, n = 1, dd = 2540;  // kept out of the compiler's sight
  Measure(
      state,
      [&] {
        for (int i = 0; i < kN; ++i) out[i] = dev.LogicToPixel(in[i]);
        benchmark::DoNotOptimize(out.data());
      },
      [&] {
        // The factors are read once per pass, so the volatile reads stay out of the inner loop.
        int32_t pp = p, nn = n, d = dd, h = d / 2;
        for (int i = 0; i < kN; ++i) {
          int32_t x = in[i].X() * pp * nn, y = in[i].Y() * pp * nn;
          // Division truncates towards zero, so half the divisor is added away from zero to round.
          // For 1000 this is (96000 + 1270) / 2540 = 38, and -1000 gives -38.
          refOut[2 * i] = (x >= 0 ? x + h : x - h) / d;
          refOut[2 * i + 1] = (y >= 0 ? y + h : y - h) / d;
        }
        benchmark::DoNotOptimize(refOut.data());
      },
      kN);
}
BENCHMARK(BM_LogicToPixelVsMulDiv)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
