// Glyphs drawn per second: 80-character lines of 80 different characters at 12 and 16 pels.
// With a cold glyph cache beside FreeType alone loading and rendering the same glyphs (1 bit
// per pel, hinted); with a warm cache beside the same glyphs rendered by FreeType beforehand
// and written from their masks into a surface of the same kind, so that both sides reuse
// their glyphs. speed_vs_ref = the reference's time / ours (1.0 = as fast). The same line with
// a character box of 2000 pels reaches far past the surface: beside the reference doing only
// the glyphs that meet the surface.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gpi/font.h"
#include "gpi/ps.h"
#include "internal/surface.h"
#include "pm/pm.h"

namespace {

using Clock = std::chrono::steady_clock;
// Bench holds both sides of the comparison: a presentation space over its own pel buffer and a
// FreeType face at the same pel size. Run draws one untimed line first, then takes three time
// stamps per pass, around Draw and then Reference. Only the Draw span is reported as iteration
// time; both spans are summed for the ratio.
constexpr int kSize = 1024;
constexpr int kChars = 80;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// A glyph as FreeType rendered it, kept for the warm reference.
struct MaskGlyph {
  int left = 0, top = 0, width = 0, rows = 0, pitch = 0;
  LONG advance = 0;  // whole pels
  std::vector<uint8_t> bits;
};

struct Bench {
  std::vector<uint32_t> pels = std::vector<uint32_t>(kSize * kSize, 0xFFFFFF);
  std::vector<uint32_t> peer = std::vector<uint32_t>(kSize * kSize, 0xFFFFFF);
  std::vector<MaskGlyph> masks;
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
  // Renders the first count glyphs into masks once.
  void CacheMasks(size_t count) {
    masks.resize(count);
    for (size_t i = 0; i < count; ++i) {
      FT_Load_Char(face, unicode[i], FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP);
      const FT_GlyphSlot g = face->glyph;
      MaskGlyph& m = masks[i];
      m.left = g->bitmap_left;
      m.top = g->bitmap_top;
      m.width = static_cast<int>(g->bitmap.width);
      m.rows = static_cast<int>(g->bitmap.rows);
      m.pitch = std::abs(g->bitmap.pitch);
      m.advance = static_cast<LONG>((g->advance.x + 32) >> 6);
      m.bits.assign(g->bitmap.buffer, g->bitmap.buffer + static_cast<size_t>(m.pitch) * m.rows);
    }
  }
  // The cached masks written as black pels into the peer surface (rows top-down), baseline y
  // from the bottom, cut to the surface.
  void ReferenceWarm(LONG y) {
    LONG x = 4;
    for (const MaskGlyph& m : masks) {
      for (int r = 0; r < m.rows; ++r) {
        const LONG row = kSize - 1 - (y + m.top - 1 - r);
        if (row < 0 || row >= kSize) continue;
        uint32_t* d = peer.data() + static_cast<size_t>(row) * kSize;
        const uint8_t* b = m.bits.data() + static_cast<size_t>(r) * m.pitch;
        for (int c = 0; c < m.width; ++c) {
          const LONG px = x + m.left + c;
          if ((b[c >> 3] >> (7 - (c & 7)) & 1) && px >= 0 && px < kSize) d[px] = 0;
        }
      }
      x += m.advance;
    }
    benchmark::DoNotOptimize(peer.data());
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
  if (!cold) b.CacheMasks(shown);
  double tOurs = 0, tRef = 0;
  LONG y = 20;
  for (auto _ : state) {
    if (cold) pm::FlushGlyphCache();
    auto a = Clock::now();
    b.Draw(y);
    auto m = Clock::now();
    if (cold) b.Reference(shown);
    else b.ReferenceWarm(y);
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
