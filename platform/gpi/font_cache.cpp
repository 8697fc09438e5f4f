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

// Runs straight from a 1-bit FreeType bitmap, whole bytes at a time where they are all clear
// or all set (the strokes of large glyphs are long runs).
void BitsToRuns(const FT_Bitmap& bm, int left, int top, std::vector<GlyphRun>* runs) {
  const int w = static_cast<int>(bm.width);
  for (int y = 0; y < static_cast<int>(bm.rows); ++y) {
    const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    auto bit = [row](int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; };
    // The first x from x on whose bit is `set`, or w.
    auto scan = [&](int x, int set) {
      const uint8_t whole = set ? 0x00 : 0xFF;  // bytes with no such bit
      while (x < w) {
        if ((x & 7) == 0 && row[x >> 3] == whole) {
          x += 8;
          continue;
        }
        if (bit(x) == set) return x;
        ++x;
      }
      return w;
    };
    for (int x = scan(0, 1); x < w;) {
      const int x0 = x;
      x = scan(x, 0);
      runs->push_back({top - 1 - y, left + x0, left + x});
      x = scan(x, 1);
    }
  }
}

}  // namespace

void Glyph::BuildMask() {
  mask.clear();
  if (runs.empty()) return;
  int32_t x0 = INT32_MAX, x1 = INT32_MIN;
  for (const GlyphRun& r : runs) {
    x0 = std::min(x0, r.x0);
    x1 = std::max(x1, r.x1);
  }
  if (int64_t{x1} - x0 > 64) return;
  maskLeft = x0;
  maskRight = x1;
  maskTop = runs.front().dy;
  mask.assign(static_cast<size_t>(maskTop - runs.back().dy + 1), 0);
  for (const GlyphRun& r : runs) {
    const int a = r.x0 - x0, b = r.x1 - x0;  // 0 <= a < b <= 64
    const uint64_t upto = b == 64 ? ~uint64_t{0} : (uint64_t{1} << b) - 1;
    mask[static_cast<size_t>(maskTop - r.dy)] |= upto & (~uint64_t{0} << a);
  }
}

namespace {

// A pel offset of a glyph box, kept where offsets from any origin stay in 64 bits.
int32_t ToPel(double v) { return static_cast<int32_t>(std::clamp(v, -1e9, 1e9)); }

// The slant of a strike's glyphs (italic and shear), applied after hinting and before the
// rotation.
double Slant(const StrikeKey& key) {
  double slant = key.italic ? 0.2126 : 0.0;
  if (key.shearY != 0) slant += static_cast<double>(key.shearX) / key.shearY;
  return slant;
}

// Loads a code's hinted outline into the face's slot, slanted and turned as the strike draws
// it; null when the code has no outline. Under the engine lock.
FT_GlyphSlot LoadOutline(const Strike& st, UCHAR code) {
  FT_Face face = Engine().files[static_cast<size_t>(st.key.file)].face;
  if (!face || !st.size || (st.glyphIndex[code] == 0 && st.advance[code] == 0)) return nullptr;
  FT_Activate_Size(static_cast<FT_Size>(st.size));
  FT_Set_Transform(face, nullptr, nullptr);
  if (FT_Load_Glyph(face, st.glyphIndex[code], FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return nullptr;
  FT_GlyphSlot slot = face->glyph;
  const double slant = Slant(st.key);
  if (slant != 0.0 || st.sinA != 0.0 || st.cosA != 1.0) {
    // [cos -sin; sin cos] x [1 slant; 0 1]
    FT_Matrix m;
    m.xx = static_cast<FT_Fixed>(std::lround(st.cosA * 65536));
    m.xy = static_cast<FT_Fixed>(std::lround((st.cosA * slant - st.sinA) * 65536));
    m.yx = static_cast<FT_Fixed>(std::lround(st.sinA * 65536));
    m.yy = static_cast<FT_Fixed>(std::lround((st.sinA * slant + st.cosA) * 65536));
    FT_Outline_Transform(&slot->outline, &m);
  }
  return slot;
}

// Where any glyph of a strike can lie: the face's box at the strike's size, slanted and
// turned, with room for what hinting moves and for bold.
GlyphBox Reach(const Strike& st, const FaceFile& f) {
  const FT_BBox& fb = f.face->bbox;
  const double sx = static_cast<double>(st.key.emWidth) / f.upem;
  const double sy = static_cast<double>(st.key.emHeight) / f.upem;
  const double slant = Slant(st.key);
  double x0 = 1e18, x1 = -1e18, y0 = 1e18, y1 = -1e18;
  for (FT_Pos fx : {fb.xMin, fb.xMax}) {
    for (FT_Pos fy : {fb.yMin, fb.yMax}) {
      const double x = fx * sx, y = fy * sy;
      const double tx = st.cosA * x + (st.cosA * slant - st.sinA) * y;
      const double ty = st.sinA * x + (st.sinA * slant + st.cosA) * y;
      x0 = std::min(x0, tx), x1 = std::max(x1, tx);
      y0 = std::min(y0, ty), y1 = std::max(y1, ty);
    }
  }
  const double margin = 2 + std::max(st.key.emWidth, st.key.emHeight) / 8.0;
  const double bold = st.key.bold ? BoldStrength(st.key.emHeight) : 0;
  return {ToPel(std::floor(x0 - margin)), ToPel(std::ceil(x1 + margin + bold)),
          ToPel(std::floor(y0 - margin)), ToPel(std::ceil(y1 + margin))};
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

const GlyphBox& Strike::BoxOf(UCHAR code) {
  if (boxKnown[code].load(std::memory_order_acquire)) return boxes[code];
  std::lock_guard<std::mutex> guard(Engine().lock);
  if (boxKnown[code].load(std::memory_order_acquire)) return boxes[code];
  GlyphBox b;
  if (FT_GlyphSlot slot = LoadOutline(*this, code); slot && slot->outline.n_points > 0) {
    // The renderer's bitmap is the control box rounded out to whole pels, widened by a pel
    // where a feature is thinner than one; one pel more on every side covers that. Bold
    // widens to the right.
    FT_BBox cb;
    FT_Outline_Get_CBox(&slot->outline, &cb);
    auto floorPel = [](FT_Pos v) { return ToPel(std::floor(v / 64.0)); };
    auto ceilPel = [](FT_Pos v) { return ToPel(std::ceil(v / 64.0)); };
    b.x0 = floorPel(cb.xMin) - 1;
    b.x1 = ceilPel(cb.xMax) + 1 + (key.bold ? static_cast<int32_t>(BoldStrength(key.emHeight)) : 0);
    b.dy0 = floorPel(cb.yMin) - 1;
    b.dy1 = ceilPel(cb.yMax) + 1;
  }
  boxes[code] = b;
  boxKnown[code].store(true, std::memory_order_release);
  return boxes[code];
}

const Glyph& Strike::GlyphOf(UCHAR code) {
  if (const Glyph* g = glyphs[code].load(std::memory_order_acquire)) return *g;
  FontEngine& eng = Engine();
  std::lock_guard<std::mutex> guard(eng.lock);
  if (const Glyph* g = glyphs[code].load(std::memory_order_acquire)) return *g;
  auto glyph = std::make_unique<Glyph>();
  if (FT_GlyphSlot slot = LoadOutline(*this, code)) {
    if (!FT_Render_Glyph(slot, FT_RENDER_MODE_MONO)) {
      const FT_Bitmap& bm = slot->bitmap;
      int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
      if (!key.bold && !key.hollow) {
        BitsToRuns(bm, slot->bitmap_left, slot->bitmap_top, &glyph->runs);
        glyph->BuildMask();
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
      glyph->BuildMask();
    }
  }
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
  key.italic = font.simItalic || (font.entry && font.entry->italic);
  key.hollow = font.hollow;
  double len = std::hypot(static_cast<double>(angle.x), static_cast<double>(angle.y));
  if (len == 0) {
    key.angleX = 1000;
    key.angleY = 0;
  } else {
    key.angleX = static_cast<LONG>(std::lround(angle.x * 1000.0 / len));
    key.angleY = static_cast<LONG>(std::lround(angle.y * 1000.0 / len));
  }
  key.shearX = shear.y == 0 ? 0 : shear.x;
  key.shearY = shear.y == 0 ? 1 : shear.y;
  if (key.shearX == 0) key.shearY = 1;
  key.codePage = font.codePage;
  key.wholePels = font.entry && !font.entry->outline;

  FontEngine& eng = Engine();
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
      int64_t a = (static_cast<int64_t>(adv) * key.emWidth * 65536 + f.upem / 2) / f.upem + extra;
      if (key.wholePels) a = ((a + 32768) >> 16) << 16;
      s->advance[static_cast<size_t>(c)] = a;
    }
    s->reach = Reach(*s, f);
  }
  list.push_back(s);
  while (list.size() > kMaxStrikes) {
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
    for (auto& g : s->glyphs) g.store(nullptr, std::memory_order_relaxed);
    for (auto& k : s->boxKnown) k.store(false, std::memory_order_relaxed);
    for (auto& g : s->owned) glyphs.push_back(std::move(g));
    s->owned.clear();
  }
}

}  // namespace pm
