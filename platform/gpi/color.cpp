// Colour tables, colour queries, palettes and the mix functions.
#include <algorithm>

#include "gpi/ps.h"

// System colours come from the window manager when it is linked in.
extern "C" LONG WinQuerySysColor(HWND hwndDesktop, LONG clr, LONG lReserved) __attribute__((weak));

namespace pm {

namespace {

// An entry's position is its colour attribute, so the order matters: ResolveColorOf indexes the
// table by attribute, and ColorToAttr returns a position as its answer.
constexpr uint32_t kDefaultTable[16] = {
    0xFFFFFF,  // 0 background
    0x0000FF,  // 1 blue
    0xFF0000,  // 2 red
    0xFF00FF,  // 3 pink
    0x00FF00,  // 4 green
    0x00FFFF,  // 5 cyan
    0xFFFF00,  // 6 yellow
    0x000000,  // 7 neutral
    0x808080,  // 8 dark grey
    0x000080,  // 9 dark blue
    0x800000,  // 10 dark red
    0x800080,  // 11 dark pink
    0x008000,  // 12 dark green
    0x008080,  // 13 dark cyan
    0x808000,  // 14 brown
    0xCCCCCC,  // 15 pale grey
};

// Entries keep all 32 bits the caller gave, not just the colour, because GpiAnimatePalette tests
// PC_RESERVED in them.
struct Palette {
  HAB hab = 0;
  ULONG options = 0;
  std::vector<ULONG> entries;
};

HandleTable<Palette>& PalTable() {
  static HandleTable<Palette> table(0x4C000001u);
  return table;
}

// Squared distance over the three channels. Leaving out the root keeps the ordering, and the
// largest result, 3 * 255 * 255 = 195075, fits an int and stays below the UINT32_MAX that
// ColorToAttr starts from.
uint32_t Distance(uint32_t a, uint32_t b) {
  int dr = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
  int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
  int db = int(a & 0xFF) - int(b & 0xFF);
  return uint32_t(dr * dr + dg * dg + db * db);
}

}  // namespace

// Replaces the whole vector, so a table that had grown past 16 entries shrinks back and RGB mode
// ends.
void ResetColorTable(ColorTable* table) {
  table->rgbMode = false;
  table->entries.assign(std::begin(kDefaultTable), std::end(kDefaultTable));
}

namespace {
// The named CLR_ values are matched first, so they mean the same in index and RGB mode. What
// remains is a system colour when negative, otherwise a literal RGB value or a table index.
uint32_t ResolveColorOf(const PresSpace* ps, LONG color, bool isBack) {
  switch (color) {
    case CLR_DEFAULT: return isBack ? 0xFFFFFF : 0x000000;
    case CLR_WHITE:
    case CLR_FALSE: return 0xFFFFFF;
    case CLR_BLACK:
    case CLR_TRUE: return 0x000000;
    default: break;
  }
  if (color < 0) {
    // The weak symbol has a null address when nothing defines it, so it must be tested before the
    // call; without it system colours come out black.
    if (WinQuerySysColor) return static_cast<uint32_t>(WinQuerySysColor(0, color, 0)) & 0xFFFFFF;
    return 0x000000;
  }
  if (ps->colors.rgbMode) return static_cast<uint32_t>(color) & 0xFFFFFF;
  const auto& e = ps->colors.entries;
  // Negative values have already returned, so the cast keeps the index. An index past the end
  // gives black.
  if (static_cast<size_t>(color) < e.size()) return e[static_cast<size_t>(color)];
  return 0x000000;
}

// The nearer of black and white, by luminance.
uint32_t MonoOf(uint32_t v) {
  // The weights add up to 100, which keeps luma within 0 to 255. Pure green gives 255 * 59 / 100 =
  // 150 and becomes white; pure red gives 76 and becomes black.
  int luma = (int((v >> 16) & 0xFF) * 30 + int((v >> 8) & 0xFF) * 59 + int(v & 0xFF) * 11) / 100;
  return luma >= 128 ? 0xFFFFFF : 0;
}
}  // namespace

// The reduction to black or white comes last, so it covers named, system, RGB and table colours
// alike.
uint32_t ResolveColor(const PresSpace* ps, LONG color, bool isBack) {
  uint32_t rgb = ResolveColorOf(ps, color, isBack);
  return ps->mono ? MonoOf(rgb) : rgb;
}

// In RGB mode the colour is its own attribute. Otherwise the nearest entry wins: with the default
// table 0x000090 is 256 from entry 9 and 12321 from entry 1, so 9 is returned. The strict
// comparison gives ties to the lowest index, and an empty table gives 0.
LONG ColorToAttr(const PresSpace* ps, uint32_t rgb) {
  rgb &= 0xFFFFFF;
  if (ps->colors.rgbMode) return static_cast<LONG>(rgb);
  const auto& e = ps->colors.entries;
  LONG best = 0;
  uint32_t bestD = UINT32_MAX;
  for (size_t i = 0; i < e.size(); ++i) {
    uint32_t d = Distance(e[i], rgb);
    if (d < bestD) {
      bestD = d;
      best = static_cast<LONG>(i);
    }
  }
  return best;
}

// Works on all three channels at once. The complements also set the top byte, which the final mask
// clears: FM_INVERT on 0x00FF00 gives 0xFFFF00FF, then 0xFF00FF. An unknown mix acts as overpaint.
uint32_t MixPel(USHORT mix, uint32_t s, uint32_t d) {
  uint32_t r;
  switch (mix) {
    case FM_OR: r = s | d; break;
    case FM_DEFAULT:
    case FM_OVERPAINT: r = s; break;
    case FM_XOR: r = s ^ d; break;
    case FM_LEAVEALONE: r = d; break;
    case FM_AND: r = s & d; break;
    case FM_SUBTRACT: r = d & ~s; break;
    case FM_MASKSRCNOT: r = s & ~d; break;
    case FM_ZERO: r = 0; break;
    case FM_NOTMERGESRC: r = ~(s | d); break;
    case FM_NOTXORSRC: r = ~(s ^ d); break;
    case FM_INVERT: r = ~d; break;
    case FM_MERGESRCNOT: r = s | ~d; break;
    case FM_NOTCOPYSRC: r = ~s; break;
    case FM_MERGENOTSRC: r = ~s | d; break;
    case FM_NOTMASKSRC: r = ~(s & d); break;
    case FM_ONE: r = 0xFFFFFF; break;
    default: r = s; break;
  }
  return r & 0xFFFFFF;
}

}  // namespace pm

using namespace pm;

extern "C" {

BOOL APIENTRY GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart,
                                     LONG lCount, const LONG* alTable) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || lCount < 0 || (lCount > 0 && !alTable)) return FALSE;
  // Done before the new entries are stored, so they are laid over the default 16 colours rather
  // than over the previous table.
  if (flOptions & LCOL_RESET) ResetColorTable(&ps->colors);
  switch (lFormat) {
    case LCOLF_RGB:
      ps->colors.rgbMode = true;
      return TRUE;
    case LCOLF_DEFAULT:
      ResetColorTable(&ps->colors);
      return TRUE;
    case LCOLF_CONSECRGB: {
      // Bounding both values first keeps lStart + lCount small enough for a LONG.
      if (lStart < 0 || lStart > 0xFFFF || lCount > 0x10000) return FALSE;
      ps->colors.rgbMode = false;
      auto& e = ps->colors.entries;
      // The table only grows here, and any gap is filled with black: 4 colours from index 20 on a
      // 16-entry table make 24 entries, with 16 to 19 black.
      if (e.size() < static_cast<size_t>(lStart + lCount)) e.resize(lStart + lCount, 0);
      for (LONG i = 0; i < lCount; ++i) e[lStart + i] = static_cast<uint32_t>(alTable[i]) & 0xFFFFFF;
      return TRUE;
    }
    case LCOLF_INDRGB: {
      // lCount counts LONGs, not pairs, and each index needs its colour after it.
      if (lCount % 2) return FALSE;
      ps->colors.rgbMode = false;
      auto& e = ps->colors.entries;
      for (LONG i = 0; i < lCount; i += 2) {
        LONG idx = alTable[i];
        if (idx < 0 || idx > 0xFFFF) return FALSE;
        if (e.size() <= static_cast<size_t>(idx)) e.resize(idx + 1, 0);
        e[idx] = static_cast<uint32_t>(alTable[i + 1]) & 0xFFFFFF;
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

LONG APIENTRY GpiQueryColorIndex(HPS hps, ULONG /*flOptions*/, LONG lRgbColor) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || lRgbColor < 0) return GPI_ALTERROR;
  return ColorToAttr(ps, static_cast<uint32_t>(lRgbColor));
}

LONG APIENTRY GpiQueryRGBColor(HPS hps, ULONG /*flOptions*/, LONG lColorIndex) {
  PresSpace* ps = LookupPS(hps);
  if (!ps) return GPI_ALTERROR;
  // The size is cast to LONG to keep the comparison signed; negative indices thus pass and are
  // resolved as named or system colours.
  if (!ps->colors.rgbMode && lColorIndex >= static_cast<LONG>(ps->colors.entries.size()))
    return GPI_ALTERROR;
  return static_cast<LONG>(ResolveColor(ps, lColorIndex, false));
}

// A true-colour device shows every RGB value.
LONG APIENTRY GpiQueryNearestColor(HPS hps, ULONG /*flOptions*/, LONG lRgbIn) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || lRgbIn < 0) return GPI_ALTERROR;
  if (DeviceContext* dc = LookupDC(ps->hdc); dc && dc->colors == 2)
    return static_cast<LONG>(MonoOf(static_cast<uint32_t>(lRgbIn)));
  return lRgbIn & 0xFFFFFF;
}

LONG APIENTRY GpiQueryColorData(HPS hps, LONG lCount, PLONG alArray) {
  PresSpace* ps = LookupPS(hps);
  if (!ps || lCount < 0 || (lCount && !alArray)) return FALSE;
  // Format, lowest index and highest index: the default table answers LCOLF_CONSECRGB, 0, 15. A
  // shorter lCount receives just the leading values.
  LONG data[3] = {static_cast<LONG>(ps->colors.rgbMode ? LCOLF_RGB : LCOLF_CONSECRGB), 0,
                  ps->colors.rgbMode ? 0xFFFFFF : static_cast<LONG>(ps->colors.entries.size()) - 1};
  for (LONG i = 0; i < lCount && i < 3; ++i) alArray[i] = data[i];
  return TRUE;
}

HPAL APIENTRY GpiCreatePalette(HAB hab, ULONG flOptions, ULONG ulFormat, ULONG ulCount,
                               const ULONG* aulTable) {
  if (ulFormat != LCOLF_CONSECRGB || ulCount == 0 || ulCount > 0x10000 || !aulTable) return 0;
  auto pal = std::make_unique<Palette>();
  pal->hab = hab;
  pal->options = flOptions;
  pal->entries.assign(aulTable, aulTable + ulCount);
  return PalTable().Add(std::move(pal));
}

HPAL APIENTRY GpiSelectPalette(HPS hps, HPAL hpal) {
  PresSpace* ps = LookupPS(hps);
  // Failure is -1 because 0 is a valid answer, meaning that no palette was selected before.
  // Passing 0 deselects the current one.
  if (!ps || (hpal && !PalTable().Find(hpal))) return static_cast<HPAL>(-1);
  HPAL old = ps->palette;
  ps->palette = hpal;
  return old;
}

BOOL APIENTRY GpiDeletePalette(HPAL hpal) {
  return PalTable().Remove(hpal) != nullptr;
}

LONG APIENTRY GpiAnimatePalette(HPAL hpal, ULONG ulFormat, ULONG ulStart, ULONG ulCount,
                                const ULONG* aulTable) {
  Palette* pal = PalTable().Find(hpal);
  if (!pal || ulFormat != LCOLF_CONSECRGB || (ulCount && !aulTable)) return PAL_ERROR;
  // Testing the start first keeps the subtraction from wrapping, as ulStart + ulCount could. With
  // 16 entries and start 10, a count of 6 passes and 7 fails.
  if (ulStart > pal->entries.size() || ulCount > pal->entries.size() - ulStart) return PAL_ERROR;
  ULONG changed = 0;
  for (ULONG i = 0; i < ulCount; ++i) {
    ULONG& e = pal->entries[ulStart + i];
    if (!(e & PC_RESERVED)) continue;  // only animated entries may change
    // The flag is put back so the entry can be animated again even if the new value lacks it.
    e = aulTable[i] | PC_RESERVED;
    ++changed;
  }
  return static_cast<LONG>(changed);
}

LONG APIENTRY GpiQueryPaletteInfo(HPAL hpal, HPS /*hps*/, ULONG /*flOptions*/, ULONG ulStart,
                                  ULONG ulCount, PULONG aulArray) {
  Palette* pal = PalTable().Find(hpal);
  if (!pal || ulStart > pal->entries.size()) return PAL_ERROR;
  // Clamped to what is left after ulStart: 16 entries, start 10 and count 20 give 6. A start equal
  // to the size gives 0.
  ULONG n = std::min<ULONG>(ulCount, static_cast<ULONG>(pal->entries.size()) - ulStart);
  if (n && !aulArray) return PAL_ERROR;
  for (ULONG i = 0; i < n; ++i) aulArray[i] = pal->entries[ulStart + i];
  return static_cast<LONG>(n);
}

// The screen shows true colour: realising changes no physical entry.
LONG APIENTRY WinRealizePalette(HWND /*hwnd*/, HPS hps, PULONG pcclr) {
  PresSpace* ps = LookupPS(hps);
  if (!ps) return PAL_ERROR;
  if (pcclr) *pcclr = 0;
  return 0;
}

}  // extern "C"
