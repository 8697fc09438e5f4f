// International records: two masks of the settings given, then those settings.
#include "script.h"

namespace qxrc {
namespace {

// Value kinds of International fields.
enum class Kind { U16, Byte, Bool, String };

struct IntlField {
  const char* name;
  int mask;  // 0 first, 1 second
  int bit;
  Kind kind;
};

// Each mask and bit pair must occur once: International stores a setting under that pair, and put
// finds its kind again by it.
const IntlField kIntlFields[] = {
    {"language", 0, 0, Kind::U16},
    {"country", 0, 1, Kind::U16},
    {"dateformat", 0, 2, Kind::Byte},
    {"datedayleadingzero", 0, 3, Kind::Bool},
    {"datemonthleadingzero", 0, 4, Kind::Bool},
    {"datecentury", 0, 5, Kind::Bool},
    {"longdateformat", 0, 6, Kind::Byte},
    {"longdatedayofweekformat", 0, 7, Kind::Byte},
    {"longdatedayofweekseparator", 0, 8, Kind::String},
    {"longdatedayleadingzero", 0, 9, Kind::Bool},
    {"longdatedayseparator", 0, 10, Kind::String},
    {"longdatemonthformat", 0, 11, Kind::Byte},
    {"longdatemonthseparator", 0, 12, Kind::String},
    {"longdatecentury", 0, 13, Kind::Bool},
    {"longdateyearseparator", 0, 14, Kind::String},
    {"timeformat", 0, 15, Kind::Byte},
    {"timeleadingzero", 1, 0, Kind::Bool},
    {"timeam", 1, 1, Kind::String},
    {"timepm", 1, 2, Kind::String},
    {"numleadingzero", 1, 3, Kind::Bool},
    {"numdigits", 1, 4, Kind::U16},
    {"currpositiveformat", 1, 5, Kind::U16},
    {"currnegativeformat", 1, 6, Kind::U16},
    {"currdigits", 1, 7, Kind::U16},
    {"numtrailingzeros", 1, 8, Kind::Bool},
};

// Reads the whole block into values before writing, so the settings come out in bit order whatever
// their order in the script. An empty block still writes both masks, as zeros.
void International(Parser& p, Bytes& rLocal) {
  struct Slot {
    bool set = false;
    uint16_t number = 0;
    std::string text;
  } values[2][16];
  p.Expect("{");
  while (!p.IsPunct("}")) {
    Token f = p.Current();
    std::string name = p.Ident("a field name");
    const IntlField* field = nullptr;
    for (const IntlField& k : kIntlFields)
      if (name == k.name) field = &k;
    // field is dereferenced on the next line, so Fail must not return here.
    if (!field) p.Fail(f, "unknown field '" + name + "' of international");
    Slot& v = values[field->mask][field->bit];
    if (v.set) p.Fail(f, "field '" + name + "' given twice");
    v.set = true;
    switch (field->kind) {
      case Kind::U16: v.number = uint16_t(p.Value(0, 0xFFFF, name.c_str())); break;
      case Kind::Byte: v.number = uint8_t(p.Value(-0x80, 0x7F, name.c_str())); break;
      case Kind::Bool: v.number = uint8_t(p.Value(0, 1, name.c_str())); break;
      case Kind::String: v.text = p.Text(); break;
    }
    p.EndStatement();
  }
  p.Expect("}");
  p.OptionalSemicolon();
  // Called only for pairs whose set flag was raised through the table, so the search finds an
  // entry and field is not null.
  auto put = [&](int mask, int bit) {
    const Slot& v = values[mask][bit];
    const IntlField* field = nullptr;
    for (const IntlField& k : kIntlFields)
      if (k.mask == mask && k.bit == bit) field = &k;
    if (field->kind == Kind::String) {
      PutString(rLocal, v.text);
    } else if (field->kind == Kind::U16) {
      Put16(rLocal, v.number);
    } else {
      // The added zero byte makes a byte setting fill 16 bits. It is not a sign extension: -1 is
      // held as 0xFF and written as FF 00.
      rLocal.push_back(uint8_t(v.number));
      rLocal.push_back(0);
    }
  };
  unsigned masks[2] = {0, 0};
  for (int m = 0; m < 2; ++m)
    for (int b = 0; b < 16; ++b)
      if (values[m][b].set) masks[m] |= 1u << b;
  // Each mask stands right before its own settings: with language and dateformat given, the first
  // mask is 1 + 4 = 5 and those two follow it.
  Put16(rLocal, masks[0]);
  for (int b = 0; b < 16; ++b)
    if (masks[0] & (1u << b)) put(0, b);
  Put16(rLocal, masks[1]);
  // The table uses bits 0 to 8 of the second mask. A setting added past bit 8 needs this bound
  // raised, or its mask bit would be written without its data.
  for (int b = 0; b < 9; ++b)
    if (masks[1] & (1u << b)) put(1, b);
}

}  // namespace

void ParseInternational(Parser& p, const std::string&, Record& r) {
  r.type = kTypeInternational;
  r.id = p.Id();
  International(p, r.local);
}

}  // namespace qxrc
