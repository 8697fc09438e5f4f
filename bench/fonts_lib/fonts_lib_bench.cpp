// Text measuring and drawing of OutputDevice against the platform's own calls on the same
// memory device and font. speed_vs_ref = reference time / our time for the same work.
#include <benchmark/benchmark.h>
#include <qx.h>

#include <chrono>
#include <cstring>

#include "bench_support.h"

namespace {

constexpr short kSize = 256;
const char kLine[] =
    "The quick brown fox jumps over the lazy dog; 0123456789 and back again, twice..";
constexpr LONG kLen = LONG(sizeof kLine - 1);  // 79 characters

class BenchDevice : public OutputDevice {
 public:
  BenchDevice() {
    mnOutDevType = OUTDEV_VIRDEV;
    mhDevDC = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    mnOutWidth = short(kSize * 4);  // room for a whole line
    mnOutHeight = kSize;
    ImplGetPS();
    BITMAPINFOHEADER2 h{};
    h.cbFix = sizeof h;
    h.cx = ULONG(kSize) * 4;
    h.cy = kSize;
    h.cPlanes = 1;
    h.cBitCount = 24;
    mhBitmap = GpiCreateBitmap(GethPS(), &h, 0, nullptr, nullptr);
    GpiSetBitmap(GethPS(), mhBitmap);
  }
  ~BenchDevice() override {
    ImplReleasePS();
    GpiDeleteBitmap(mhBitmap);
    DevCloseDC(mhDevDC);
  }

 private:
  HBITMAP mhBitmap = 0;
};

template <typename Ours, typename Ref>
void Measure(benchmark::State& state, Ours ours, Ref ref, double n) {
  qxbench::Measure(state, ours, ref, n, "chars_per_s");
}

// The platform PS of the device, with the device's font selected by a first drawing call.
HPS Prepared(BenchDevice& rDev, short nHeight) {
  rDev.ChangeFont(Font("Helvetica", Size(0, nHeight)));
  rDev.DrawText(Point(0, 0), String("x"));
  return rDev.GethPS();
}

void BM_GetTextSizeVsTextBox(benchmark::State& state) {
  BenchDevice dev;
  HPS hps = Prepared(dev, short(state.range(0)));
  String aLine(kLine);
  char aChars[sizeof kLine];
  std::memcpy(aChars, kLine, sizeof kLine);
  Measure(
      state, [&] { benchmark::DoNotOptimize(dev.GetTextSize(aLine)); },
      [&] {
        POINTL aBox[TXTBOX_COUNT];
        GpiQueryTextBox(hps, kLen, aChars, TXTBOX_COUNT, aBox);
        benchmark::DoNotOptimize(aBox);
      },
      kLen);
}
BENCHMARK(BM_GetTextSizeVsTextBox)->Arg(12)->Arg(16)->UseManualTime();

// DrawText of an 80-character line (and of a short label, where the cost per call shows) on a
// VirtualDevice, the font and colours unchanged from call to call, beside GpiCharStringAt of
// the same characters on the device's own PS.
void BM_VirtualDeviceDrawTextVsCharStringAt(benchmark::State& state) {
  const LONG nLen = LONG(state.range(1));
  VirtualDevice dev;
  dev.SetOutputSizePixel(Size(short(kSize * 4), kSize));
  dev.ChangeFont(Font("Helvetica", Size(0, short(state.range(0)))));
  dev.DrawText(Point(0, 0), String("x"));  // the font is realised once
  HPS hps = dev.GethPS();
  String aLine(kLine, USHORT(nLen));
  char aChars[sizeof kLine];
  std::memcpy(aChars, kLine, sizeof kLine);
  Measure(
      state, [&] { dev.DrawText(Point(0, 40), aLine); },
      [&] {
        POINTL p{0, kSize - 40 - 1 - 11};
        GpiCharStringAt(hps, &p, nLen, aChars);
      },
      double(nLen));
}
BENCHMARK(BM_VirtualDeviceDrawTextVsCharStringAt)
    ->Args({12, kLen})
    ->Args({16, kLen})
    ->Args({12, 8})
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
