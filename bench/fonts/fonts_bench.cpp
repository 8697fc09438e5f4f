// Glyphs drawn per second: 80-character lines of 80 different characters at 12 and 16 pels,
// with a warm and a cold glyph cache, beside FreeType alone loading and rendering the same
// glyphs (1 bit per pel, hinted). speed_vs_ref = FreeType's time / ours (1.0 = as fast).
// The same line with a character box of 2000 pels reaches far past the surface: beside
// FreeType rendering only the glyphs that meet the surface.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "gpi/font.h"
#include "gpi/ps.h"
#include "internal/surface.h"
#include "pm/pm.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSize = 1024;
constexpr int kChars = 80;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

struct Bench {
  std::vector<uint32_t> pels = std::vector<uint32_t>(kSize * kSize, 0xFFFFFF);
  pm::Surface surface;
  HPS hps = 0;
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  std::string line;
  std::vector<char32_t> unicode;
  explicit Bench(LONG px) {
    surface.bits = pels.data();
    surface.width = surface.height = kSize;
    surface.stride = kSize * 4;
    hps = pm::CreateSurfacePS(0, &surface, 0, 0, kSize, kSize, nullptr, 0);
    GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
    FATTRS fat{};
    fat.usRecordLength = sizeof fat;
    std::strcpy(fat.szFacename, "Helvetica");
    fat.fsFontUse = FATTR_FONTUSE_OUTLINE;
    GpiCreateLogFont(hps, nullptr, 1, &fat);
    GpiSetCharSet(hps, 1);
    SIZEF box = {px << 16, px << 16};
    GpiSetCharBox(hps, &box);
    for (int i = 0; i < kChars; ++i) {
      UCHAR c = static_cast<UCHAR>(33 + i);
      line += static_cast<char>(c);
      unicode.push_back(pm::CodeToUnicode(850, c));
    }
    FT_Init_FreeType(&lib);
    FT_New_Face(lib, PM_FONT_DIR "/DejaVuSans.ttf", 0, &face);
    FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(px), static_cast<FT_UInt>(px));
  }
  ~Bench() {
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    pm::DestroySurfacePS(hps);
  }
  void Draw(LONG y) {
    POINTL p = {4, y};
    GpiCharStringAt(hps, &p, kChars, line.data());
  }
  void Reference(size_t count = kChars) {
    for (size_t i = 0; i < count; ++i) {
      FT_Load_Char(face, unicode[i], FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP);
      benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    }
  }
};

void Run(benchmark::State& state, bool cold, LONG px = 0) {
  if (!px) px = static_cast<LONG>(state.range(0));
  Bench b(px);
  b.Draw(500);  // the strike exists; warm runs also have every glyph
  // The characters whose cells start on the surface: all of them at the small sizes.
  std::vector<POINTL> pos(kChars + 1);
  POINTL start = {4, 0};
  GpiQueryCharStringPosAt(b.hps, &start, 0, kChars, b.line.data(), nullptr, pos.data());
  size_t shown = 0;
  while (shown < kChars && pos[shown].x < kSize) ++shown;
  double tOurs = 0, tRef = 0;
  LONG y = 20;
  for (auto _ : state) {
    if (cold) pm::FlushGlyphCache();
    auto a = Clock::now();
    b.Draw(y);
    auto m = Clock::now();
    b.Reference(shown);
    auto c = Clock::now();
    y = y >= kSize - 40 ? 20 : y + 20;
    tOurs += Seconds(a, m);
    tRef += Seconds(m, c);
    state.SetIterationTime(Seconds(a, m));
  }
  state.counters["speed_vs_ref"] = tOurs > 0 ? tRef / tOurs : 0;
  state.counters["glyphs_per_s"] =
      benchmark::Counter(kChars * static_cast<double>(state.iterations()) / std::max(tOurs, 1e-12));
}

void BM_Line80Warm(benchmark::State& state) { Run(state, false); }
void BM_Line80Cold(benchmark::State& state) { Run(state, true); }
// Cold is a call with a size not drawn before (what a fuzzer or a zoom meets).
void BM_Line80HugeBoxCold(benchmark::State& state) { Run(state, true, 2000); }
void BM_Line80HugeBoxWarm(benchmark::State& state) { Run(state, false, 2000); }

BENCHMARK(BM_Line80Warm)->Arg(12)->Arg(16)->UseManualTime();
BENCHMARK(BM_Line80Cold)->Arg(12)->Arg(16)->UseManualTime();
BENCHMARK(BM_Line80HugeBoxCold)->UseManualTime();
BENCHMARK(BM_Line80HugeBoxWarm)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
