// Blit and region speed of the graphics engine against memcpy, a plain loop and pixman.
// speed_vs_ref = reference time / our time for the same work (1.0 = as fast).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "gpi/bitmap.h"
#include "gpi/ps.h"
#include "pm/dev.h"
#include "pm/pm.h"

#include "bench_support.h"

namespace {

// MemDevice wraps a memory DC, a PS and a selected bitmap filled with repeatable random pels. Each
// blit benchmark makes its devices, copies their pels into plain vectors, and hands Measure two
// callables: one blitting between the devices, the other doing the same work on the vectors. The
// two sides therefore never touch each other's memory. The region benchmark needs no device and
// builds from two arrays holding the same rectangles. The last argument of Measure is the amount
// of work in one pass: pels, blits or rectangles.
constexpr int kSize = 1024;


using qxbench::Measure;

// A memory PS with a 24 bpp bitmap of the given size.
struct MemDevice {
  HDC dc = 0;
  HPS ps = 0;
  HBITMAP bm = 0;
  explicit MemDevice(LONG cx = kSize, LONG cy = kSize) {
    dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL page{0, 0};
    ps = GpiCreatePS(0, dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    GpiCreateLogColorTable(ps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
    BITMAPINFOHEADER2 h{};
    h.cbFix = sizeof h;
    h.cx = static_cast<ULONG>(cx);
    h.cy = static_cast<ULONG>(cy);
    h.cPlanes = 1;
    h.cBitCount = 24;
    bm = GpiCreateBitmap(ps, &h, 0, nullptr, nullptr);
    GpiSetBitmap(ps, bm);
    std::mt19937 rng(1);
    // The seed is fixed, so runs repeat and two devices of equal size start with identical pels.
    // The mask keeps the top byte of each pel zero.
    for (uint32_t& v : Pels()) v = rng() & 0xFFFFFF;
  }
  ~MemDevice() {
    // The bitmap is deselected first, because GPI does not delete a bitmap that is still selected
    // into a PS. The PS goes before the DC it is associated with.
    GpiSetBitmap(ps, 0);
    GpiDeleteBitmap(bm);
    GpiDestroyPS(ps);
    DevCloseDC(dc);
  }
  // This is the bitmap's live storage, not a copy; the benchmarks copy it into their own vectors
  // before handing it to the reference side.
  std::vector<uint32_t>& Pels() { return pm::LookupBitmap(bm)->pels; }
};

void BM_CopyBlitVsMemcpy(benchmark::State& state) {
  MemDevice src, dst;
  std::vector<uint32_t> a(src.Pels()), b(kSize * kSize);
  // The points are the target's lower left and upper right corners and the source's lower left.
  // With three points there is no scaling, and the upper right corner is exclusive, so kSize
  // covers the full width.
  POINTL pts[] = {{0, 0}, {kSize, kSize}, {0, 0}};
  Measure(
      state, [&] { GpiBitBlt(dst.ps, src.ps, 3, pts, ROP_SRCCOPY, BBO_IGNORE); },
      [&] {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
      },
      double(kSize) * kSize);
}
BENCHMARK(BM_CopyBlitVsMemcpy)->UseManualTime();

// A blit narrower than the device: rows are separate runs.
void BM_PartialCopyBlitVsMemcpy(benchmark::State& state) {
  MemDevice src, dst;
  std::vector<uint32_t> a(src.Pels()), b(kSize * kSize);
  const LONG w = 1000, h = 1000;
  // Each row takes 1000 of 1024 pels, and source and target start at different offsets. The
  // reference copies the same 4,000,000 bytes as one unbroken run.
  POINTL pts[] = {{8, 8}, {8 + w, 8 + h}, {4, 4}};
  Measure(
      state, [&] { GpiBitBlt(dst.ps, src.ps, 3, pts, ROP_SRCCOPY, BBO_IGNORE); },
      [&] {
        std::memcpy(b.data(), a.data(), size_t(w) * h * 4);
        benchmark::DoNotOptimize(b.data());
      },
      double(w) * h);
}
BENCHMARK(BM_PartialCopyBlitVsMemcpy)->UseManualTime();

// Operations of source and target (XOR, AND, OR, S & ~D) over the whole device against
// memcpy of the same bytes: they read the target as well, so memcpy is the limit they approach.
void BM_SourceRopBlitVsMemcpy(benchmark::State& state) {
  const LONG rop = static_cast<LONG>(state.range(0));
  MemDevice src, dst;
  std::vector<uint32_t> a(src.Pels()), b(kSize * kSize);
  POINTL pts[] = {{0, 0}, {kSize, kSize}, {0, 0}};
  Measure(
      state, [&] { GpiBitBlt(dst.ps, src.ps, 3, pts, rop, BBO_IGNORE); },
      [&] {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
      },
      double(kSize) * kSize);
}
BENCHMARK(BM_SourceRopBlitVsMemcpy)
    ->Arg(ROP_SRCINVERT)
    ->Arg(ROP_SRCAND)
    ->Arg(ROP_SRCPAINT)
    ->Arg(ROP_SRCERASE)
    ->UseManualTime();

// A general ternary operation with a pattern (P & S | ~P & D, 0xCA) against a plain loop.
void BM_PatternRopBlitVsPlainLoop(benchmark::State& state) {
  MemDevice src, dst;
  // The pattern is set straight in the PS attributes: solid, in the same colour the reference loop
  // uses as p.
  pm::LookupPS(dst.ps)->attrs.area.color = 0x00FF00;
  pm::LookupPS(dst.ps)->attrs.area.symbol = PATSYM_SOLID;
  std::vector<uint32_t> a(src.Pels()), b(dst.Pels());
  POINTL pts[] = {{0, 0}, {kSize, kSize}, {0, 0}};
  Measure(
      state, [&] { GpiBitBlt(dst.ps, src.ps, 3, pts, 0xCA, BBO_IGNORE); },
      [&] {
        uint32_t* d = b.data();
        const uint32_t* s = a.data();
        const uint32_t p = 0x00FF00;
        // Bits set in p come from the source and the others stay. With s = 0x112233 and d =
        // 0x445566 the result is 0x442266: green is replaced, red and blue are kept. The mask
        // stops ~p from letting the top byte through.
        for (size_t i = 0; i < b.size(); ++i) d[i] = (p & s[i]) | (~p & d[i] & 0xFFFFFF);
        benchmark::DoNotOptimize(b.data());
      },
      double(kSize) * kSize);
}
BENCHMARK(BM_PatternRopBlitVsPlainLoop)->UseManualTime();

// n copies of 16x16 pels between memory PSs at random places within a square of the given
// side, against pixman_blt of the same rectangles: the whole device (the pels' cache misses
// count), or a corner of it whose pels stay in the cache (the fixed cost of a blit).
void BM_SmallBlits16VsPixman(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), side = static_cast<int>(state.range(1));
  MemDevice src, dst;
  std::vector<uint32_t> a(src.Pels()), b(kSize * kSize);
  std::mt19937 rng(9);
  std::vector<std::array<POINTL, 3>> jobs(static_cast<size_t>(n));
  for (auto& j : jobs) {
    LONG x = rng() % (side - 16), y = rng() % (side - 16);
    LONG sx = rng() % (side - 16), sy = rng() % (side - 16);
    j = {POINTL{x, y}, POINTL{x + 16, y + 16}, POINTL{sx, sy}};
  }
  Measure(
      state,
      [&] {
        for (auto& j : jobs) GpiBitBlt(dst.ps, src.ps, 3, j.data(), ROP_SRCCOPY, BBO_IGNORE);
      },
      [&] {
        for (auto& j : jobs)
          pixman_blt(a.data(), b.data(), kSize, kSize, 32, 32, j[2].x, kSize - 16 - j[2].y, j[0].x,
                     kSize - 16 - j[0].y, 16, 16);
        benchmark::DoNotOptimize(b.data());
      },
      n);
}
BENCHMARK(BM_SmallBlits16VsPixman)
    ->Args({1000, kSize})
    ->Args({10000, kSize})
    ->Args({1000, 64})
    ->UseManualTime();

// A 512x512 source stretched onto the whole device, against pixman's nearest scaling.
void BM_StretchBlitVsPixman(benchmark::State& state) {
  MemDevice src(512, 512), dst;
  std::vector<uint32_t> a(src.Pels()), b(kSize * kSize);
  // Here pixman takes the stride in bytes, and it uses the vectors' memory in place, so a and b
  // must outlive both images.
  pixman_image_t* ia = pixman_image_create_bits(PIXMAN_x8r8g8b8, 512, 512, a.data(), 512 * 4);
  pixman_image_t* ib = pixman_image_create_bits(PIXMAN_x8r8g8b8, kSize, kSize, b.data(), kSize * 4);
  pixman_transform_t t;
  // The transform maps target to source, so doubling the size takes a factor of 0.5: target column
  // 1000 reads source column 500.
  pixman_transform_init_scale(&t, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
  pixman_image_set_transform(ia, &t);
  pixman_image_set_filter(ia, PIXMAN_FILTER_NEAREST, nullptr, 0);
  // The fourth point is the source's upper right corner; giving it makes the blit a stretch from
  // 512 to 1024 pels.
  POINTL pts[] = {{0, 0}, {kSize, kSize}, {0, 0}, {512, 512}};
  Measure(
      state, [&] { GpiBitBlt(dst.ps, src.ps, 4, pts, ROP_SRCCOPY, BBO_IGNORE); },
      [&] {
        pixman_image_composite32(PIXMAN_OP_SRC, ia, nullptr, ib, 0, 0, 0, 0, 0, 0, kSize, kSize);
        benchmark::DoNotOptimize(b.data());
      },
      double(kSize) * kSize);
  pixman_image_unref(ia);
  pixman_image_unref(ib);
}
BENCHMARK(BM_StretchBlitVsPixman)->UseManualTime();

// A region from n random rectangles in one call, against pixman building the same set
// directly; n and 10 n show the growth.
void BM_RegionBuildVsPixman(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::mt19937 rng(4);
  std::vector<RECTL> rects(static_cast<size_t>(n));
  std::vector<pixman_box32_t> boxes(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    LONG x = rng() % kSize, y = rng() % kSize;
    // Sides are 1 to 32 pels long, so no rectangle is empty. Some reach past kSize, which does not
    // matter to a region.
    rects[i] = {x, y, x + 1 + LONG(rng() % 32), y + 1 + LONG(rng() % 32)};
    // No vertical flip is needed: both sides only have to see the same set of rectangles.
    boxes[i] = {rects[i].xLeft, rects[i].yBottom, rects[i].xRight, rects[i].yTop};
  }
  Measure(
      state,
      [&] {
        // Creation and destruction are both timed, as the reference times both its init and its
        // fini.
        HRGN h = GpiCreateRegion(0, n, rects.data());
        GpiDestroyRegion(0, h);
      },
      [&] {
        pixman_region32_t r;
        pixman_region32_init_rects(&r, boxes.data(), n);
        benchmark::DoNotOptimize(pixman_region32_n_rects(&r));
        pixman_region32_fini(&r);
      },
      n);
}
BENCHMARK(BM_RegionBuildVsPixman)->Arg(10000)->Arg(100000)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
