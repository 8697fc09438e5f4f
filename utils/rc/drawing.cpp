// Drawing attribute records: Color (0x116), Pen (0x118), Brush (0x115), MapMode (0x119) and
// OutputDevice (0x11E). All fields are 16-bit words after the header; embedded records are
// complete records inline in the local data, in flag-bit order.
#include <map>

#include "script.h"

namespace qxrc {

namespace {

// One table serves all four lists, built on the first call and kept. A name's value is its
// position in its own list, so values repeat across lists: COL_BLUE and PEN_SOLID are both 1. The
// lookup doesn't tell which list a name came from.
const std::map<std::string, int64_t>& Names() {
  static const std::map<std::string, int64_t> m = [] {
    std::map<std::string, int64_t> n;
    const char* const kColors[] = {
        "COL_BLACK",     "COL_BLUE",        "COL_GREEN",      "COL_CYAN",       "COL_RED",
        "COL_MAGENTA",   "COL_BROWN",       "COL_GRAY",       "COL_LIGHTGRAY",  "COL_LIGHTBLUE",
        "COL_LIGHTGREEN", "COL_LIGHTCYAN",  "COL_LIGHTRED",   "COL_LIGHTMAGENTA", "COL_YELLOW",
        "COL_WHITE",     "COL_MENU1",       "COL_MENUTEXT1",  "COL_MENU2",      "COL_MENUTEXT2",
        "COL_WINDOWTEXT", "COL_WINDOW",     "COL_HIGHLIGHT",  "COL_HIGHLIGHTTEXT",
        "COL_BUTTONTEXT", "COL_BUTTONFACE", "COL_BUTTONLIGHT", "COL_BUTTONDARK",
        "COL_SCROLLBAR", "COL_RGB"};
    // The loop bounds are literals and must match the list lengths. A name inserted in the middle
    // shifts the value of each one after it, and with it the numbers written to records.
    for (int i = 0; i < 30; ++i) n[kColors[i]] = i;
    const char* const kPens[] = {"PEN_NULL", "PEN_SOLID", "PEN_DOT", "PEN_DASH", "PEN_DASHDOT"};
    for (int i = 0; i < 5; ++i) n[kPens[i]] = i;
    const char* const kBrushes[] = {"BRUSH_NULL",   "BRUSH_SOLID",  "BRUSH_HATCH1", "BRUSH_HATCH2",
                                    "BRUSH_HATCH3", "BRUSH_HATCH4", "BRUSH_HATCH5", "BRUSH_HATCH6",
                                    "BRUSH_SHADE1", "BRUSH_SHADE2", "BRUSH_SHADE3", "BRUSH_BITMAP"};
    for (int i = 0; i < 12; ++i) n[kBrushes[i]] = i;
    const char* const kUnits[] = {"MAP_100TH_MM",    "MAP_10TH_MM",    "MAP_MM",
                                  "MAP_CM",          "MAP_1000TH_INCH", "MAP_100TH_INCH",
                                  "MAP_10TH_INCH",   "MAP_INCH",       "MAP_POINT",
                                  "MAP_TWIP",        "MAP_PIXEL",      "MAP_SYSFONT",
                                  "MAP_APPFONT"};
    for (int i = 0; i < 13; ++i) n[kUnits[i]] = i;
    return n;
  }();
  return m;
}

// A field's position in fields is its slot: the bit in DrawingFields::set and the index into
// values and embedded. Unused slots are null.
struct Kind {
  const char* name;
  uint16_t type;
  const char* fields[5];
};
// For outputdevice the slot order is also the record's flag order, because DrawingLocal writes the
// set bits unchanged. Reordering those names changes the format.
const Kind kKinds[] = {
    {"pen", kTypePen, {"color", "width", "style", nullptr, nullptr}},
    {"brush", kTypeBrush, {"color", "fillcolor", "style", "transparent", "bitmap"}},
    {"mapmode", kTypeMapMode, {"unit", "origin", "scalex", "scaley", nullptr}},
    {"outputdevice", kTypeOutputDevice, {"pen", "background", "fill", "font", "mapmode"}},
};

const Kind* Find(const std::string& rKind) {
  for (const Kind& k : kKinds)
    if (rKind == k.name) return &k;
  return nullptr;
}

}  // namespace

// Leaves rValue untouched when the name is unknown.
bool DrawingName(const std::string& rName, int64_t& rValue) {
  auto it = Names().find(rName);
  if (it == Names().end()) return false;
  rValue = it->second;
  return true;
}

// Returns the slot, such as 4 for a brush's bitmap, or -1 for an unknown kind or field. The null
// test comes first because a std::string can't be compared with a null pointer.
int DrawingField(const std::string& rKind, const std::string& rField) {
  const Kind* k = Find(rKind);
  if (!k) return -1;
  for (int i = 0; i < 5; ++i)
    if (k->fields[i] && rField == k->fields[i]) return i;
  return -1;
}

// The name is the first parameter but the last word of the record, after the three components.
void ColorLocal(Bytes& rLocal, uint16_t nName, uint16_t nRed, uint16_t nGreen, uint16_t nBlue) {
  Put16(rLocal, nRed);
  Put16(rLocal, nGreen);
  Put16(rLocal, nBlue);
  Put16(rLocal, nName);
}

// Appends to rLocal without clearing it. An unknown kind leaves both rType and rLocal as they
// were.
void DrawingLocal(const std::string& rKind, const DrawingFields& f, uint16_t& rType,
                  Bytes& rLocal) {
  const Kind* k = Find(rKind);
  if (!k) return;
  rType = k->type;
  auto has = [&](int slot) { return (f.set & (1u << slot)) != 0; };
  // The default applies only if the field was not given; an explicit 0 is kept, because the test
  // is on the set bit and not on the value.
  auto value = [&](int slot, int i, int32_t nDefault) {
    return uint32_t(has(slot) ? f.values[slot][i] : nDefault);
  };
  auto append = [&](int slot) {
    if (has(slot)) rLocal.insert(rLocal.end(), f.embedded[slot].begin(), f.embedded[slot].end());
  };
  if (rKind == "pen") {  // flags (bit 0 colour), width, style; the colour
    Put16(rLocal, has(0) ? 1 : 0);
    Put16(rLocal, value(1, 0, 0));
    // Without a style the pen gets 1, PEN_SOLID.
    Put16(rLocal, value(2, 0, 1));
    append(0);
  } else if (rKind == "brush") {  // flags (bit 0 colour, 1 fill colour, 2 bitmap), style, transparent
    // Slots 0, 1 and 4 become bits 0, 1 and 2, so set can't be written directly: a colour and a
    // bitmap give 0x11 in set but 5 in the record.
    Put16(rLocal, (has(0) ? 1 : 0) | (has(1) ? 2 : 0) | (has(4) ? 4 : 0));
    Put16(rLocal, value(2, 0, 1));
    Put16(rLocal, value(3, 0, 0));
    append(0);
    append(1);
    append(4);
  } else if (rKind == "mapmode") {  // unit, origin x, y, scale x num, den, scale y num, den
    // There is no flags word here, so omitted fields are written as defaults: unit 10 (MAP_PIXEL),
    // origin 0, 0 and both scales 1/1.
    Put16(rLocal, value(0, 0, 10));
    Put16(rLocal, value(1, 0, 0));
    Put16(rLocal, value(1, 1, 0));
    Put16(rLocal, value(2, 0, 1));
    Put16(rLocal, value(2, 1, 1));
    Put16(rLocal, value(3, 0, 1));
    Put16(rLocal, value(3, 1, 1));
  } else {  // flags (bit per item), then the items in bit order
    // A pen and a font, slots 0 and 3, give flags 9, followed by the pen's record and then the
    // font's.
    Put16(rLocal, f.set & 0x1F);
    for (int slot = 0; slot < 5; ++slot) append(slot);
  }
}

// ==== parsing (grammar in docs/resources.md) ====

namespace {

// COL_name, or rgb red, green, blue: the colour record's local data.
void ColorValue(Parser& p, Bytes& rLocal) {
  uint16_t rgb[3] = {0, 0, 0};
  uint16_t name = kColRgb;
  if (p.IsIdent("rgb")) {
    p.Advance();
    for (int i = 0; i < 3; ++i) {
      if (i) p.Expect(",");
      rgb[i] = uint16_t(p.Value(0, 0xFFFF, "colour component"));
    }
  } else {
    // A named colour leaves the components at 0. The range includes kColRgb itself, which yields
    // the same data as rgb 0, 0, 0.
    name = uint16_t(p.Value(0, kColRgb, "colour name"));
  }
  ColorLocal(rLocal, name, rgb[0], rgb[1], rgb[2]);
}

}  // namespace

// An embedded colour: a complete record of its own, id 0.
Bytes EmbeddedColor(Parser& p, const Token& rAt) {
  Record c;
  c.type = kTypeColor;
  ColorValue(p, c.local);
  return p.Finish(rAt, c);
}

// A font is written as a full definition with its own keyword, so its type has to be checked. The
// other items are just a body in braces, whose kind follows from the field name.
Bytes OutputDeviceItem(Parser& p, const Token& rAt, const std::string& rName) {
  if (rName == "font") {
    Token defAt = p.Current();
    Record font;
    if (!p.Definition(font) || font.type != kTypeFont)
      p.Fail(defAt, "'font' takes a record of type " + Hex(kTypeFont));
    return p.Finish(defAt, font);
  }
  Record inner;
  // Both background and fill end up as brushes. Any other name would too, so the caller must have
  // checked it first.
  DrawingBody(p, rName == "pen" ? "pen" : rName == "mapmode" ? "mapmode" : "brush", inner);
  return p.Finish(rAt, inner);
}

// Collects the fields first and writes them at the end, so their order in the script doesn't
// affect the record. Sets the type and local data but not the id, which stays with the caller. For
// an outputdevice it runs again, through OutputDeviceItem, for the nested items.
void DrawingBody(Parser& p, const std::string& rKind, Record& r) {
  DrawingFields f;
  p.Expect("{");
  while (!p.IsPunct("}")) {
    Token at = p.Current();
    std::string name = p.Ident("a field name");
    int slot = DrawingField(rKind, name);
    // An unknown name gives slot -1, which must not get past this call, since slot is used as an
    // array index below. It is also the only place here that f.set is passed to be updated, and
    // DrawingLocal relies on it.
    MarkField(p, at, slot, rKind, f.set);
    if (rKind == "outputdevice") {
      f.embedded[slot] = OutputDeviceItem(p, at, name);
      p.OptionalSemicolon();
      continue;
    }
    if (rKind == "brush" && name == "bitmap") {  // an embedded Bitmap record
      Record inner;
      ImageRecordBody(p, "bitmap", inner);
      f.embedded[slot] = p.Finish(at, inner);
      continue;
    }
    if (name == "color" || name == "fillcolor") {
      f.embedded[slot] = EmbeddedColor(p, at);
    } else {
      // These three take a pair: x, y for the origin, numerator, denominator for a scale. So
      // "scalex 1, 2" stores 1 and 2 in values[2].
      int count = (name == "origin" || name == "scalex" || name == "scaley") ? 2 : 1;
      for (int i = 0; i < count; ++i) {
        if (i) p.Expect(",");
        f.values[slot][i] = int32_t(p.Value(-0x8000, 0xFFFF, name.c_str()));
      }
    }
    p.EndStatement();
  }
  p.Expect("}");
  DrawingLocal(rKind, f, r.type, r.local);
}

// color <id> COL_name;  or  color <id> rgb r, g, b;
void ParseColor(Parser& p, const std::string&, Record& r) {
  r.type = kTypeColor;
  r.id = p.Id();
  ColorValue(p, r.local);
  p.EndStatement();
}

// pen|brush|mapmode|outputdevice <id> { ... }
void ParseDrawing(Parser& p, const std::string& rKeyword, Record& r) {
  // The type is not set here but by DrawingLocal, at the end of the body.
  r.id = p.Id();
  DrawingBody(p, rKeyword, r);
  p.OptionalSemicolon();
}

}  // namespace qxrc
