// Recording 10k and 100k mixed actions (rectangles, lines, text, pen, brush and font changes)
// on a record-only device beside appending as many 48-byte records to a std::vector, with the
// heap bytes each action costs; playing them 1:1 and scaled into a rectangle beside the same
// calls made directly on the device. speed_vs_ref = reference time / ours.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <qx.h>

#include <vector>

#include "bench_support.h"
#include "graphics/GraphicsImpl.h"

namespace {

// Times recording and playing a GDIMetaFile against simpler work of the same length. Mixed issues
// one fixed series of calls, and both benchmarks run it on devices that Prepare sets up alike. The
// first records it in every iteration and then fills a vector; the second records it once, then
// plays the result and runs Mixed on the same device. In both, RecordOnly is switched on before
// Record.
constexpr short kSize = 256;

// Built once per benchmark, outside the timed part, so that making pens, brushes and fonts is not
// counted.
struct Attrs {
  Pen maPens[2] = {Pen(Color(COL_BLACK)), Pen(Color(COL_RED), 2)};
  Brush maBrushes[2] = {Brush(Color(COL_LIGHTBLUE), BRUSH_SOLID), Brush(Color(COL_YELLOW), BRUSH_SOLID)};
  Font maFonts[2] = {Font(String("Helv"), Size(0, 10)), Font(String("Courier"), Size(0, 12))};
  String maText{"Metafile"};
};

// n calls, one per action, in a fixed mix.
void Mixed(OutputDevice& d, const Attrs& a, int n) {
  for (int i = 0; i < n; ++i) {
    // The remainder is taken in int before the cast, as i * 13 outgrows a short after about 2500
    // calls. Starts stay below 200 and offsets reach at most 40, so the corners lie within 256
    // pixels.
    short x = short(i * 7 % 200), y = short(i * 13 % 200);
    switch (i % 8) {
      case 0: d.DrawRect(Rectangle(x, y, short(x + 20), short(y + 12))); break;
      case 1: d.DrawLine(Point(x, y), Point(short(x + 30), short(y + 17))); break;
      case 2: d.DrawText(Point(x, y), a.maText, 0, 4); break;
      // i / 8 counts the rounds of eight, so the two attributes alternate: i = 3 takes pen 0, i =
      // 11 pen 1.
      case 3: d.ChangePen(a.maPens[i / 8 % 2]); break;
      case 4: d.DrawRect(Rectangle(x, y, short(x + 8), short(y + 30))); break;
      case 5: d.ChangeFillInBrush(a.maBrushes[i / 8 % 2]); break;
      case 6: d.DrawLine(Point(x, y), Point(x, short(y + 40))); break;
      default: d.ChangeFont(a.maFonts[i / 8 % 2]); break;
    }
  }
}

void Prepare(VirtualDevice& rDev) {
  rDev.ChangeBackgroundBrush(Brush(Color(COL_WHITE), BRUSH_SOLID));
  rDev.SetOutputSizePixel(Size(kSize, kSize), TRUE);
}

struct Record48 {
  long mnValues[6];
};

void BM_RecordVsVectorAppend(benchmark::State& state) {
  int n = int(state.range(0));
  Attrs a;
  VirtualDevice aDev;
  Prepare(aDev);
  internal::DeviceAccess::RecordOnly(aDev) = TRUE;
  size_t nBytes = 0;
  double tOurs = 0, tRef = 0;
  for (auto _ : state) {
    auto t0 = qxbench::Clock::now();
    size_t nHeap = mallinfo2().uordblks;
    {
      GDIMetaFile aMtf;
      aMtf.Record(&aDev);
      Mixed(aDev, a, n);
      aMtf.Stop();
      // Read while aMtf still holds its actions. The value is overwritten, so the last iteration's
      // is reported.
      nBytes = mallinfo2().uordblks - nHeap;
      benchmark::DoNotOptimize(aMtf.GetActionCount());
    }
    // Taken after the block closes, so freeing the metafile counts as our time, as freeing the
    // vector counts as the reference's.
    auto t1 = qxbench::Clock::now();
    {
      std::vector<Record48> v;
      // Nothing is reserved, so regrowing the vector is part of the reference time.
      for (int i = 0; i < n; ++i) v.push_back(Record48{{i, i, i, i, i, i}});
      benchmark::DoNotOptimize(v.data());
    }
    auto t2 = qxbench::Clock::now();
    tOurs += qxbench::Seconds(t0, t1);
    tRef += qxbench::Seconds(t1, t2);
    state.SetIterationTime(qxbench::Seconds(t0, t1));
  }
  state.counters["speed_vs_ref"] = tOurs > 0 ? tRef / tOurs : 0;
  // For example, 1 ms per iteration at n = 10000 gives 100 ns.
  state.counters["ns_per_action"] = tOurs * 1e9 / (double(n) * double(state.iterations()));
  state.counters["bytes_per_action"] = double(nBytes) / n;
}
BENCHMARK(BM_RecordVsVectorAppend)->Arg(10000)->Arg(100000)->UseManualTime();

void PlayVsDirect(benchmark::State& state, BOOL bScaled) {
  int n = int(state.range(0));
  Attrs a;
  VirtualDevice aRec, aDev;
  Prepare(aRec);
  Prepare(aDev);
  GDIMetaFile aMtf;
  internal::DeviceAccess::RecordOnly(aRec) = TRUE;
  aMtf.Record(&aRec);
  Mixed(aRec, a, n);
  aMtf.Stop();
  aMtf.ChangePrefSize(Size(kSize, kSize));
  qxbench::Measure(
      state,
      [&] {
        // Each run must start again from the first action.
        aMtf.WindStart();
        if (bScaled)
          aMtf.Play(&aDev, Point(0, 0), Size(kSize / 2, kSize / 2));
        else
          aMtf.Play(&aDev);
      },
      [&] { Mixed(aDev, a, n); }, double(n), "actions_per_s");
}

void BM_Play1To1VsDirect(benchmark::State& state) { PlayVsDirect(state, FALSE); }
BENCHMARK(BM_Play1To1VsDirect)->Arg(10000)->Arg(100000)->UseManualTime();

void BM_PlayScaledVsDirect(benchmark::State& state) { PlayVsDirect(state, TRUE); }
BENCHMARK(BM_PlayScaledVsDirect)->Arg(10000)->Arg(100000)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
