// Control records (0x142 to 0x15C): a window record's local data, then the fields of the
// control's class. The image statics end with an inline Bitmap or Icon record; the list and
// combo boxes with their count of entries and the entries' strings.
#include <cstring>
#include <string>
#include <vector>

#include "script.h"

namespace qxrc {

namespace {

enum Extra { kNone, kChecked, kTriState, kMaxLen, kScroll, kBitmap, kIcon, kCombo, kList };

struct ControlKind {
  const char* keyword;
  uint16_t type;
  Extra extra;
};

constexpr ControlKind kControls[] = {
    {"control", 0x142, kNone},         {"pushbutton", 0x144, kNone},
    {"okbutton", 0x145, kNone},        {"cancelbutton", 0x146, kNone},
    {"helpbutton", 0x147, kNone},      {"radiobutton", 0x14D, kChecked},
    {"checkbox", 0x14E, kChecked},     {"tristatebox", 0x14F, kTriState},
    {"edit", 0x150, kMaxLen},          {"multilineedit", 0x151, kMaxLen},
    {"fixedtext", 0x155, kNone},       {"fixedbitmap", 0x156, kBitmap},
    {"fixedicon", 0x157, kIcon},       {"groupbox", 0x158, kNone},
    {"scrollbar", 0x159, kScroll},     {"spinbutton", 0x14C, kNone},
    {"spinfield", 0x15C, kMaxLen},     {"combobox", 0x152, kCombo},
    {"listbox", 0x153, kList},         {"multilistbox", 0x154, kList},
};

// The fields of each extra, in the order the record holds them.
struct ExtraField {
  Extra extra;
  const char* name;
  int64_t min, max;
};
constexpr ExtraField kFields[] = {
    {kChecked, "checked", 0, 1},           {kTriState, "state", 0, 2},
    {kTriState, "tristateoff", 0, 1},      {kMaxLen, "maxtextlen", 0, 0xFFFF},
    {kScroll, "min", -0x8000, 0x7FFF},     {kScroll, "max", -0x8000, 0x7FFF},
    {kScroll, "thumbpos", -0x8000, 0x7FFF}, {kScroll, "pagesize", -0x8000, 0x7FFF},
    {kScroll, "linesize", -0x8000, 0x7FFF}, {kScroll, "visiblesize", 0, 0xFFFF},
    {kCombo, "maxtextlen", 0, 0xFFFF},     {kList, "selected", 0, 0xFFFF},
};

}  // namespace

// <keyword> <id> { <window fields> <the class's fields> }
void ParseControl(Parser& p, const std::string& rKeyword, Record& r) {
  const ControlKind* pKind = nullptr;
  for (const ControlKind& k : kControls)
    if (rKeyword == k.keyword) pKind = &k;
  r.type = pKind->type;
  r.id = p.Id();
  // Defaults: unchecked, no length, the scroll bar's 0 to 100 with steps of 1.
  int64_t values[sizeof(kFields) / sizeof(kFields[0])] = {0, 0, 0, 0, 0, 100, 0, 1, 1, 0, 0, 0xFFFF};
  // The list boxes' entries: entry "text"; in the order given.
  bool bEntries = pKind->extra == kCombo || pKind->extra == kList;
  std::vector<std::string> entries;
  unsigned given = 0;
  Bytes image;
  const char* pImage = pKind->extra == kBitmap ? "bitmap" : pKind->extra == kIcon ? "icon" : "";
  auto extra = [&](const Token& rAt, const std::string& rName) {
    if (bEntries && rName == "entry") {
      p.Advance();
      entries.push_back(p.Text());
      if (entries.size() > 0xFFFF) p.Fail(rAt, "more than 65535 entries");
      p.EndStatement();
      return true;
    }
    if (*pImage && rName == pImage) {
      p.Advance();
      if (!image.empty()) p.Fail(rAt, std::string("more than one ") + pImage + " record");
      Record img;
      ParseImageRecord(p, rName, img);
      image = p.Finish(rAt, img);
      return true;
    }
    for (size_t i = 0; i < sizeof(kFields) / sizeof(kFields[0]); ++i) {
      if (kFields[i].extra != pKind->extra || rName != kFields[i].name) continue;
      p.Advance();
      if (given & (1u << i)) p.Fail(rAt, "field '" + rName + "' given twice");
      given |= 1u << i;
      values[i] = p.Value(kFields[i].min, kFields[i].max, kFields[i].name);
      p.EndStatement();
      return true;
    }
    return false;
  };
  WindowRecordBody(p, r.local, extra);
  for (size_t i = 0; i < sizeof(kFields) / sizeof(kFields[0]); ++i)
    if (kFields[i].extra == pKind->extra) Put16(r.local, uint32_t(values[i]));
  if (bEntries) {
    Put16(r.local, uint32_t(entries.size()));
    for (const std::string& e : entries) PutString(r.local, e);
  }
  if (*pImage) {
    if (image.empty()) {  // no image: a record naming none
      Record img;
      ImageRecordLocal(pImage, ImageRecordFields{}, img.type, img.local);
      image = p.Finish(p.Current(), img);
    }
    r.local.insert(r.local.end(), image.begin(), image.end());
  }
  p.OptionalSemicolon();
}

}  // namespace qxrc
