// 10k and 100k drawing calls (lines, boxes, polygons, text, colour changes) through a
// metafile DC beside the same calls on a memory PS; GpiPlayMetaFile 1:1 beside the calls made
// directly; importing the metafile into actions beside replaying those actions on a virtual
// device. speed_vs_ref = reference time / ours (targets: 0.5, 0.83 and 0.5).
#include <benchmark/benchmark.h>
#include <qx.h>

#include <cstring>

#include "bench_support.h"
#include "metafile/MetaFileImpl.h"

namespace {

// Times the three stages of a PM metafile's use: recording it, playing it and importing it into a
// GDIMetaFile. Calls is the shared workload; Recorded runs it into a metafile DC and returns the
// handle, while MemPS supplies the bitmap-backed PS for direct drawing and for playback. Whoever
// takes a handle from Recorded has to delete it.
constexpr LONG kSize = 256;

// n counts steps of the mix, not Gpi calls: a line takes both GpiMove and GpiLine but counts once
// in the rates.
void Calls(HPS ps, int n) {
  static const LONG kColors[] = {0xFF0000, 0x00AA00, 0x0000FF, 0x808000};
  for (int i = 0; i < n; ++i) {
    LONG x = i * 7 % 200, y = i * 13 % 200;
    POINTL a{x, y};
    switch (i % 6) {
      // The entries are plain RGB values, which is why both PS setups load an LCOLF_RGB table
      // first. The colour moves on every six steps: i = 6 takes entry 1, i = 24 entry 0 again.
      case 0: GpiSetColor(ps, kColors[i / 6 % 4]); break;
      case 1: {
        GpiMove(ps, &a);
        POINTL b{x + 30, y + 17};
        GpiLine(ps, &b);
        break;
      }
      case 2: {
        GpiMove(ps, &a);
        POINTL b{x + 20, y + 12};
        GpiBox(ps, DRO_OUTLINEFILL, &b, 0, 0);
        break;
      }
      case 3: {
        POINTL t[3] = {{x, y}, {x + 25, y + 5}, {x + 10, y + 30}};
        POLYGON pg{3, t};
        GpiPolygons(ps, 1, &pg, POLYGON_ALTERNATE, POLYGON_INCL);
        break;
      }
      case 4: GpiCharStringAt(ps, &a, 4, const_cast<PCH>("Meta")); break;
      default: {
        POINTL p[4] = {{x, y}, {x + 9, y + 20}, {x + 18, y}, {x + 27, y + 20}};
        GpiMove(ps, &p[0]);
        // The current position set from p[0] is the first vertex, so only the other three are
        // passed.
        GpiPolyLine(ps, 3, p + 1);
        break;
      }
    }
  }
}

struct MemPS {
  HDC dc;
  HPS ps;
  HBITMAP bm;
  MemPS() {
    dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL page{0, 0};
    ps = GpiCreatePS(0, dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    GpiCreateLogColorTable(ps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
    BITMAPINFOHEADER2 h{};
    h.cbFix = sizeof h;
    h.cx = h.cy = kSize;
    h.cPlanes = 1;
    h.cBitCount = 24;
    bm = GpiCreateBitmap(ps, &h, 0, nullptr, nullptr);
    // A memory DC has no surface of its own; drawing needs a bitmap selected into it.
    GpiSetBitmap(ps, bm);
  }
  ~MemPS() {
    // Teardown order matters: the bitmap is deselected before it is deleted, and the PS goes
    // before its DC.
    GpiSetBitmap(ps, 0);
    GpiDeleteBitmap(bm);
    GpiDestroyPS(ps);
    DevCloseDC(dc);
  }
};

HMF Recorded(int n) {
  DEVOPENSTRUC dop{};
  dop.pszDriverName = const_cast<PSZ>("DISPLAY");
  HDC dc = DevOpenDC(0, OD_METAFILE, "*", 8, reinterpret_cast<PDEVOPENDATA>(&dop), 0);
  SIZEL page{kSize, kSize};
  HPS ps = GpiCreatePS(0, dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
  GpiCreateLogColorTable(ps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  Calls(ps, n);
  // The PS is detached from the DC before it is destroyed, and closing the DC then yields the
  // finished metafile.
  GpiAssociate(ps, 0);
  GpiDestroyPS(ps);
  return DevCloseDC(dc);
}

void BM_MetafileDCVsMemoryPS(benchmark::State& state) {
  int n = int(state.range(0));
  MemPS m;
  // Our side includes opening and closing the DC and deleting the metafile each run; the reference
  // reuses one PS made beforehand.
  qxbench::Measure(
      state, [&] { GpiDeleteMetaFile(Recorded(n)); }, [&] { Calls(m.ps, n); }, double(n),
      "calls_per_s");
}
BENCHMARK(BM_MetafileDCVsMemoryPS)->Arg(10000)->Arg(100000)->UseManualTime();

void BM_PlayVsDirect(benchmark::State& state) {
  int n = int(state.range(0));
  HMF hmf = Recorded(n);
  MemPS m;
  // The length must match the count of 9 passed to GpiPlayMetaFile.
  LONG opts[9] = {0, 0, 0, 3, 0, 0, 0, 0, 0};
  qxbench::Measure(
      state, [&] { GpiPlayMetaFile(m.ps, hmf, 9, opts, nullptr, 0, nullptr); },
      [&] { Calls(m.ps, n); }, double(n), "orders_per_s");
  GpiDeleteMetaFile(hmf);
}
BENCHMARK(BM_PlayVsDirect)->Arg(10000)->Arg(100000)->UseManualTime();

void BM_ImportVsReplay(benchmark::State& state) {
  int n = int(state.range(0));
  HMF hmf = Recorded(n);
  GDIMetaFile aImported;
  // Imported once outside the timing, so the reference measures replay alone, while our side
  // imports into a fresh GDIMetaFile each run and also pays for destroying it.
  internal::ImportPMMetaFile(hmf, aImported);
  VirtualDevice aDev;
  aDev.SetOutputSizePixel(Size(short(kSize), short(kSize)), TRUE);
  qxbench::Measure(
      state,
      [&] {
        GDIMetaFile aMtf;
        internal::ImportPMMetaFile(hmf, aMtf);
        benchmark::DoNotOptimize(aMtf.GetActionCount());
      },
      [&] {
        aImported.WindStart();
        aImported.Play(&aDev);
      },
      double(n), "orders_per_s");
  GpiDeleteMetaFile(hmf);
}
BENCHMARK(BM_ImportVsReplay)->Arg(10000)->Arg(100000)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
