// Font records (0x117): the names of the font values, the fields of a font body and the
// record's local data: 13 words, the name as a string field, then the colour records.
#include <map>

#include "script.h"

namespace qxrc {

namespace {

// One table serves several fields, so a lookup does not check that a name suits the field it is
// used for: FAMILY_SYMBOL and PITCH_FIXED both give 1.
const std::map<std::string, int64_t>& Names() {
  static const std::map<std::string, int64_t> m = {
      {"FAMILY_DONTKNOW", 0},   {"FAMILY_SYMBOL", 1},     {"FAMILY_TYPEWRITER", 2},
      {"FAMILY_SERIF", 3},      {"FAMILY_SCRIPT", 4},     {"FAMILY_SANSSERIF", 5},
      {"FAMILY_SYSTEM", 6},     {"PITCH_DONTKNOW", 0},    {"PITCH_FIXED", 1},
      {"PITCH_VARIABLE", 2},    {"WEIGHT_DONTKNOW", 0},   {"WEIGHT_LIGHT", 1},
      {"WEIGHT_NORMAL", 2},     {"WEIGHT_BOLD", 3},       {"ALIGN_TOP", 0},
      {"ALIGN_BASELINE", 1},    {"ALIGN_BOTTOM", 2},      {"UNDERLINE_NONE", 0},
      {"UNDERLINE_SINGLE", 1},  {"STRIKEOUT_NONE", 0},    {"STRIKEOUT_SINGLE", 1},
      {"CHARSET_DONTKNOW", 0},  {"CHARSET_CP437", 3},     {"CHARSET_CP850", 4},
      {"CHARSET_CP860", 5},     {"CHARSET_CP861", 6},     {"CHARSET_CP863", 7},
      {"CHARSET_CP865", 8},     {"CHARSET_SYSTEM", 9},    {"CHARSET_SYMBOL", 10},
  };
  return m;
}

// Field slots in the order of the record's words (size is one slot of two values).
const char* const kFields[kFontFieldCount] = {
    "color",     "fillcolor", "family",      "weight",          "charset",
    "pitch",     "align",     "underline",   "strikeout",       "size",
    "orientation", "lineorientation", "italic", "transparent", "shadow",
    "outline",   "name"};

}  // namespace

bool FontName(const std::string& rName, int64_t& rValue) {
  auto it = Names().find(rName);
  if (it == Names().end()) return false;
  rValue = it->second;
  return true;
}

// The index is the bit tested in the set mask, the index into values and embedded, and the slot
// number written out in FontLocal, so reordering kFields means changing FontLocal too. An unknown
// name gives -1.
int FontField(const std::string& rField) {
  for (int i = 0; i < kFontFieldCount; ++i)
    if (rField == kFields[i]) return i;
  return -1;
}

void FontLocal(const FontFields& f, Bytes& rLocal) {
  auto has = [&](int slot) { return (f.set & (1u << slot)) != 0; };
  // A field not given is written as 0, so the 13 words keep their places. The cast keeps the low
  // 16 bits: -1 and 0xFFFF give the same word.
  auto value = [&](int slot, int i) { return uint16_t(has(slot) ? f.values[slot][i] : 0); };
  Put16(rLocal, uint16_t((has(0) ? 1 : 0) | (has(1) ? 2 : 0)));
  for (int slot = 2; slot <= 8; ++slot) Put16(rLocal, value(slot, 0));
  Put16(rLocal, value(9, 1));  // the height comes before the width
  Put16(rLocal, value(9, 0));
  Put16(rLocal, value(10, 0));
  Put16(rLocal, value(11, 0));
  uint16_t style = 0;
  // Slots 12 to 15 become bits 0 to 3: italic and outline together give 1 + 8 = 9. A flag given as
  // 0 leaves its bit clear.
  for (int bit = 0; bit < 4; ++bit)
    if (value(12 + bit, 0)) style = uint16_t(style | (1u << bit));
  Put16(rLocal, style);
  rLocal.insert(rLocal.end(), f.name.begin(), f.name.end());
  for (int slot = 0; slot < 2; ++slot)
    if (has(slot)) rLocal.insert(rLocal.end(), f.embedded[slot].begin(), f.embedded[slot].end());
}

// ==== parsing (grammar in docs/resources.md) ====

// font <id> { ... }
void ParseFont(Parser& p, const std::string&, Record& r) {
  r.id = p.Id();
  FontFields f;
  // Filled before the loop so that a string field follows the words even when the script gives no
  // name; a given name clears it first.
  PutString(f.name, "");
  p.Expect("{");
  while (!p.IsPunct("}")) {
    Token at = p.Current();
    std::string name = p.Ident("a field name");
    int slot = FontField(name);
    // slot is -1 for an unknown name and indexes arrays below, so this call must come first and
    // must not return for -1.
    MarkField(p, at, slot, "font", f.set);
    if (name == "color" || name == "fillcolor") {
      f.embedded[slot] = EmbeddedColor(p, at);
    } else if (name == "name") {
      f.name.clear();
      PutString(f.name, p.Text());
    } else {
      // With size 8, 16 the 8 goes to values[9][0] and the 16 to values[9][1].
      int count = name == "size" ? 2 : 1;
      for (int i = 0; i < count; ++i) {
        if (i) p.Expect(",");
        f.values[slot][i] = int32_t(p.Value(-0x8000, 0xFFFF, name.c_str()));
      }
    }
    p.EndStatement();
  }
  p.Expect("}");
  r.type = kTypeFont;
  FontLocal(f, r.local);
  p.OptionalSemicolon();
}

}  // namespace qxrc
