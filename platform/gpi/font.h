// The font engine: the fixed catalogue of faces (FreeType faces found through a private
// fontconfig configuration), logical fonts (what GpiCreateLogFont made of an FATTRS), strikes
// (a logical font realised at one size and angle, with its advances and cached glyphs) and
// the text layout every text call shares.
//
// Threads: FreeType is entered under one lock; strikes are shared between threads and their
// glyphs, once rendered, are immutable and read without a lock.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gpi/ps.h"
#include "pm/gpi.h"

namespace pm {

// ---- Catalogue --------------------------------------------------------------------------------

// One entry of GpiQueryFonts: an outline face, or an image font emulated at a fixed size.
struct FontEntry {
  std::string family;
  std::string face;
  int file = 0;           // index of the FreeType face
  bool outline = false;   // scalable
  bool bold = false;      // the face's own design
  bool italic = false;
  USHORT codePage = 850;  // the entry's own code page
  LONG emHeight = 0;      // image fonts: the em in pels
  LONG emWidth = 0;
  LONG match = 0;         // lMatch
};

const std::vector<FontEntry>& FontCatalogue();
// The entry of the default font (lcid 0).
const FontEntry& DefaultFontEntry();
// The entry with that lMatch, or null.
const FontEntry* FindEntryByMatch(LONG match);

// ---- Logical fonts ----------------------------------------------------------------------------

struct LogicalFont {
  FATTRS attrs{};
  const FontEntry* entry = nullptr;
  bool simBold = false;
  bool simItalic = false;
  bool hollow = false;
  bool underscore = false;  // FATTR_SEL_UNDERSCORE
  bool strikeout = false;
  USHORT codePage = 850;
  bool device = false;  // a printer's device font: its metrics carry its own name
};

// Matches an FATTRS against the catalogue; answers FONT_MATCH or FONT_DEFAULT.
LONG MatchLogicalFont(const FATTRS& fat, LogicalFont* out);
// The logical font of a PS's current character set (lcid 0: the default font).
std::shared_ptr<const LogicalFont> CurrentFont(const PresSpace* ps);

// ---- Strikes and glyphs -----------------------------------------------------------------------

// A glyph as runs of pels relative to its origin: row dy (0 = the baseline row, up positive),
// columns [x0, x1).
struct GlyphRun {
  int32_t dy, x0, x1;
};
struct Glyph {
  std::vector<GlyphRun> runs;  // by row from the top, left to right in a row
  // The same pels as one word per row for text drawn straight into pels: word r is row
  // dy = maskTop - r, its bit i column maskLeft + i; [maskLeft, maskRight) is the columns'
  // tight extent. Empty when the glyph has no pels or is wider than 64.
  int32_t maskLeft = 0, maskRight = 0, maskTop = 0;
  std::vector<uint64_t> mask;
  void BuildMask();
};
// Where a glyph's pels can lie, found from its outline without rendering it: columns
// [x0, x1) and rows [dy0, dy1) relative to its origin. Empty (x0 == x1) for a glyph without
// pels.
struct GlyphBox {
  int32_t x0 = 0, x1 = 0, dy0 = 0, dy1 = 0;
};

struct StrikeKey {
  int file;
  LONG emHeight, emWidth;
  bool bold, italic, hollow;
  LONG angleX, angleY;  // normalised to 1000 * (cos, sin)
  LONG shearX, shearY;
  USHORT codePage;
  bool wholePels;  // image fonts advance by whole pels, as their bitmaps did
  bool operator==(const StrikeKey&) const = default;
};

struct Strike {
  StrikeKey key;
  // Metrics in device pels.
  LONG ascender = 0, descender = 0;
  // Fractional advances along the baseline in 1/65536 pel, by code.
  std::array<int64_t, 256> advance{};
  std::array<uint32_t, 256> glyphIndex{};
  std::array<std::atomic<const Glyph*>, 256> glyphs{};
  std::array<GlyphBox, 256> boxes{};           // valid where boxKnown is set
  std::array<std::atomic<bool>, 256> boxKnown{};
  GlyphBox reach;  // holds the box of every glyph: most of a huge string is skipped by it
  double cosA = 1.0, sinA = 0.0;  // baseline direction
  void* size = nullptr;           // FT_Size of this strike
  std::vector<std::unique_ptr<Glyph>> owned;  // under the engine lock

  ~Strike();
  // The glyph of a code, rendered on first use.
  const Glyph& GlyphOf(UCHAR code);
  // The box of a code's pels, found on first use; text skips glyphs whose box cannot show.
  const GlyphBox& BoxOf(UCHAR code);
};

// The strike of a logical font at an em (device pels) and the PS's angle and shear.
std::shared_ptr<Strike> GetStrike(const LogicalFont& font, LONG emHeight, LONG emWidth,
                                  POINTL angle, POINTL shear);
// Drops every rendered glyph and glyph box, keeping the strikes (cold-cache measurements;
// nothing may draw meanwhile).
void FlushGlyphCache();

// Fills FONTMETRICS for an entry at an em (outline faces) with the logical font's simulations
// (null: none).
void FillMetrics(const FontEntry& e, LONG emHeight, LONG emWidth, const LogicalFont* lf,
                 FONTMETRICS* fm);

// The Unicode character drawn for a code of a code page.
char32_t CodeToUnicode(USHORT codePage, UCHAR code);

// ---- Text layout (font_text.cpp) ---------------------------------------------------------------

// The font of a PS realised for drawing, with the scale between world and device.
struct TextFont {
  std::shared_ptr<const LogicalFont> font;
  std::shared_ptr<Strike> strike;
  FONTMETRICS fm{};
};
bool RealiseFont(PresSpace* ps, TextFont* out);
// What RealiseFont made last on a PS, with the inputs it depends on besides the font.
struct RealisedFont {
  TextFont text;
  LONG emHeight = 0, emWidth = 0;
  POINTL angle{}, shear{};
};

}  // namespace pm
