// Strikes and the glyph cache: a logical font at one size and angle, its advances, and its
// glyphs rendered once (1 bit per pel, hinted) and kept as runs of pels.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>

#include "gpi/font.h"
#include "gpi/font_engine.h"

namespace pm {

namespace {

// Turns a logical font into a shared strike and renders its glyphs on first use. GetStrike
// normalises the request into a key, searches the strike list and on a miss makes a FreeType size
// and fills the advances; GlyphOf later renders one code into runs and publishes it through an
// atomic pointer. FlushGlyphCache drops the rendered glyphs but keeps the strikes. The engine lock
// guards the list and the FreeType calls. This limit is soft: strikes held elsewhere are not
// evicted.
constexpr size_t kMaxStrikes = 64;

struct StrikeList {
  std::vector<std::shared_ptr<Strike>> strikes;  // most recently used last
};
StrikeList& Strikes() {
  static StrikeList* list = new StrikeList;
  return *list;
}

// Runs of a 1-bit mask (rows top first, width w) placed with its top-left at (left, top - 1).
void MaskToRuns(const std::vector<uint8_t>& mask, int w, int h, int left, int top,
                std::vector<GlyphRun>* runs) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = &mask[static_cast<size_t>(y) * w];
    int x = 0;
    while (x < w) {
      while (x < w && !row[x]) ++x;
      if (x >= w) break;
      int x0 = x;
      while (x < w && row[x]) ++x;
      // Rows count upwards from the baseline, so with top = 9 the first mask row becomes row 8.
      // Spans are half-open: with left = 2, the pels 0 1 1 0 1 give 3 to 5 and 6 to 7.
      runs->push_back({top - 1 - y, left + x0, left + x});
    }
  }
}

// Runs straight from a 1-bit FreeType bitmap.
void BitsToRuns(const FT_Bitmap& bm, int left, int top, std::vector<GlyphRun>* runs) {
  const int w = static_cast<int>(bm.width);
  for (int y = 0; y < static_cast<int>(bm.rows); ++y) {
    const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    int x = 0;
    while (x < w) {
      // Skip clear bytes whole.
      while (x < w && (x & 7) == 0 && row[x >> 3] == 0) x += 8;
      if (x >= w) break;
      // The leftmost pel is the top bit of its byte: x = 10 reads byte 1, bit 5.
      if (!((row[x >> 3] >> (7 - (x & 7))) & 1)) {
        ++x;
        continue;
      }
      int x0 = x;
      while (x < w && ((row[x >> 3] >> (7 - (x & 7))) & 1)) ++x;
      runs->push_back({top - 1 - y, left + x0, left + x});
    }
  }
}

}  // namespace

Strike::~Strike() {
  // Takes the engine lock, which is not recursive, so the last reference to a strike must not be
  // released by code that already holds it.
  if (size) {
    std::lock_guard<std::mutex> guard(Engine().lock);
    FT_Done_Size(static_cast<FT_Size>(size));
  }
}

const Glyph& Strike::GlyphOf(UCHAR code) {
  // Lock-free path for a glyph already rendered; acquire pairs with the release stores below, so
  // its runs are seen complete.
  if (const Glyph* g = glyphs[code].load(std::memory_order_acquire)) return *g;
  FontEngine& eng = Engine();
  std::lock_guard<std::mutex> guard(eng.lock);
  // Another thread may have rendered this code while we waited for the lock.
  if (const Glyph* g = glyphs[code].load(std::memory_order_acquire)) return *g;
  auto glyph = std::make_unique<Glyph>();
  FT_Face face = eng.files[static_cast<size_t>(key.file)].face;
  // Index 0 with an advance still draws the font's missing-glyph shape; both zero means the code
  // maps to nothing and stays blank.
  if (face && size && !(glyphIndex[code] == 0 && advance[code] == 0)) {
    FT_Activate_Size(static_cast<FT_Size>(size));
    FT_Set_Transform(face, nullptr, nullptr);
    if (!FT_Load_Glyph(face, glyphIndex[code], FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) &&
        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
      FT_GlyphSlot slot = face->glyph;
      // Slant (italic and shear), then rotation, after hinting.
      double slant = key.italic ? 0.2126 : 0.0;
      if (key.shearY != 0) slant += static_cast<double>(key.shearX) / key.shearY;
      if (slant != 0.0 || sinA != 0.0 || cosA != 1.0) {
        // [cos -sin; sin cos] x [1 slant; 0 1]
        FT_Matrix m;
        m.xx = static_cast<FT_Fixed>(std::lround(cosA * 65536));
        // Unrotated text slanted by 0.2126 gives xy = 13933 in 16.16, moving a point 10 pels up
        // about 2.1 pels to the right.
        m.xy = static_cast<FT_Fixed>(std::lround((cosA * slant - sinA) * 65536));
        m.yx = static_cast<FT_Fixed>(std::lround(sinA * 65536));
        m.yy = static_cast<FT_Fixed>(std::lround((sinA * slant + cosA) * 65536));
        FT_Outline_Transform(&slot->outline, &m);
      }
      if (!FT_Render_Glyph(slot, FT_RENDER_MODE_MONO)) {
        const FT_Bitmap& bm = slot->bitmap;
        int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        if (!key.bold && !key.hollow) {
          BitsToRuns(bm, slot->bitmap_left, slot->bitmap_top, &glyph->runs);
          const Glyph* g = glyph.get();
          owned.push_back(std::move(glyph));
          glyphs[code].store(g, std::memory_order_release);
          return *g;
        }
        std::vector<uint8_t> mask(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
          const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
          for (int x = 0; x < w; ++x) mask[static_cast<size_t>(y) * w + x] = (src[x >> 3] >> (7 - (x & 7))) & 1;
        }
        if (key.bold) {
          // Widen in the mask so hollow glyphs stay closed.
          LONG extra = BoldStrength(key.emHeight);
          int nw = w + static_cast<int>(extra);
          // A pel is set when one of the extra + 1 pels ending at it was: one pass a row,
          // so that large strikes do not pay the strength once more for every pel.
          std::vector<uint8_t> wide(static_cast<size_t>(nw) * h, 0);
          for (int y = 0; y < h; ++y) {
            const uint8_t* in = mask.data() + static_cast<size_t>(y) * w;
            uint8_t* out = wide.data() + static_cast<size_t>(y) * nw;
            // Starts so far back that x - last exceeds extra, yet cannot overflow. With extra = 1
            // the row 0 1 0 0 1 becomes 0 1 1 0 1 1.
            int64_t last = INT64_MIN / 2;  // the last set pel of the row so far
            for (int x = 0; x < nw; ++x) {
              if (x < w && in[x]) last = x;
              out[x] = x - last <= extra;
            }
          }
          mask.swap(wide);
          w = nw;
        }
        if (key.hollow) {
          // A set pel stays when one of its four neighbours is clear, and outside the mask counts
          // as clear: a solid 3 by 3 block loses just its centre. A second buffer keeps the
          // neighbours unchanged while they are tested.
          std::vector<uint8_t> rim(mask.size(), 0);
          auto at = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < w && y < h && mask[static_cast<size_t>(y) * w + x];
          };
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
              if (at(x, y) && !(at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1)))
                rim[static_cast<size_t>(y) * w + x] = 1;
          mask.swap(rim);
        }
        MaskToRuns(mask, w, h, slot->bitmap_left, slot->bitmap_top, &glyph->runs);
      }
    }
  }
  // A glyph that failed to load or render is stored empty too, so the failure is not tried again
  // at the next call.
  const Glyph* g = glyph.get();
  owned.push_back(std::move(glyph));
  glyphs[code].store(g, std::memory_order_release);
  return *g;
}

std::shared_ptr<Strike> GetStrike(const LogicalFont& font, LONG emHeight, LONG emWidth,
                                  POINTL angle, POINTL shear) {
  StrikeKey key{};
  key.file = font.entry ? font.entry->file : 0;
  key.emHeight = std::clamp<LONG>(emHeight, 1, 2048);
  key.emWidth = std::clamp<LONG>(emWidth, 1, 2048);
  key.bold = font.simBold;
  // The catalogue's italic faces use upright files, so GlyphOf has to slant them just as it does
  // simulated italic.
  key.italic = font.simItalic || (font.entry && font.entry->italic);
  key.hollow = font.hollow;
  double len = std::hypot(static_cast<double>(angle.x), static_cast<double>(angle.y));
  if (len == 0) {
    key.angleX = 1000;
    key.angleY = 0;
  } else {
    // Scaling to length 1000 lets equal directions share a strike: (3, 4) and (6, 8) both become
    // (600, 800).
    key.angleX = static_cast<LONG>(std::lround(angle.x * 1000.0 / len));
    key.angleY = static_cast<LONG>(std::lround(angle.y * 1000.0 / len));
  }
  key.shearX = shear.y == 0 ? 0 : shear.x;
  key.shearY = shear.y == 0 ? 1 : shear.y;
  if (key.shearX == 0) key.shearY = 1;
  key.codePage = font.codePage;

  FontEngine& eng = Engine();
  // ~Strike takes the same lock and would deadlock inside this scope.
  std::vector<std::shared_ptr<Strike>> dropped;  // destroyed after the lock is released
  std::lock_guard<std::mutex> guard(eng.lock);
  auto& list = Strikes().strikes;
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i]->key == key) {
      std::shared_ptr<Strike> s = list[i];
      if (i + 1 != list.size()) {
        list.erase(list.begin() + static_cast<ptrdiff_t>(i));
        list.push_back(s);
      }
      return s;
    }
  }
  auto s = std::make_shared<Strike>();
  s->key = key;
  double alen = std::hypot(static_cast<double>(key.angleX), static_cast<double>(key.angleY));
  s->cosA = key.angleX / alen;
  s->sinA = key.angleY / alen;
  if (key.angleX == 1000 && key.angleY == 0) {
    s->cosA = 1.0;
    s->sinA = 0.0;
  }
  const FaceFile& f = eng.files[static_cast<size_t>(key.file)];
  if (f.face) {
    FT_Size size = nullptr;
    if (!FT_New_Size(f.face, &size)) {
      s->size = size;
      FT_Activate_Size(size);
      FT_Set_Pixel_Sizes(f.face, static_cast<FT_UInt>(key.emWidth), static_cast<FT_UInt>(key.emHeight));
    }
    const int64_t extra = key.bold ? static_cast<int64_t>(BoldStrength(key.emHeight)) << 16 : 0;
    for (int c = 0; c < 256; ++c) {
      char32_t u = CodeToUnicode(key.codePage, static_cast<UCHAR>(c));
      if (u == 0) continue;  // code 0: nothing, no advance
      FT_UInt gi = FT_Get_Char_Index(f.face, u);
      FT_Fixed adv = 0;
      FT_Get_Advance(f.face, gi, FT_LOAD_NO_SCALE, &adv);
      s->glyphIndex[static_cast<size_t>(c)] = gi;
      // 16.16 pels from font units: 1229 units at width 13 and 2048 per em give 511264, about 7.8
      // pels, before any bold extra.
      s->advance[static_cast<size_t>(c)] =
          (static_cast<int64_t>(adv) * key.emWidth * 65536 + f.upem / 2) / f.upem + extra;
    }
  }
  list.push_back(s);
  while (list.size() > kMaxStrikes) {
    // Oldest first, and just those the list alone owns; a strike held elsewhere stays listed, so
    // FlushGlyphCache can still reach it.
    auto it = std::find_if(list.begin(), list.end(), [](const auto& p) { return p.use_count() == 1; });
    if (it == list.end()) break;
    dropped.push_back(std::move(*it));
    list.erase(it);
  }
  return s;
}

void FlushGlyphCache() {
  FontEngine& eng = Engine();
  std::vector<std::unique_ptr<Glyph>> glyphs;  // freed after the lock is released
  std::lock_guard<std::mutex> guard(eng.lock);
  auto& list = Strikes().strikes;
  for (auto& s : list) {
    // References from GlyphOf must be out of use by now, since their glyphs are destroyed on
    // return. Sizes and advances stay.
    for (auto& g : s->glyphs) g.store(nullptr, std::memory_order_relaxed);
    for (auto& g : s->owned) glyphs.push_back(std::move(g));
    s->owned.clear();
  }
}

}  // namespace pm
