// Date, time and pattern field records (0x161, 0x162, 0x15D): a spin field's record (the
// window's part and the maximum text length); their box records (0x167, 0x168, 0x163): a
// combo box's record (the window's part, the length, the count of entries and their
// strings). Then the formatter's mask and fields, and for date and time fields their own mask
// (first, last). Dates and times are complete embedded date (0x121) and time (0x120) records,
// the locale an embedded international record; flags are a byte in a 16-bit slot; the
// pattern's mask and literals are string fields.
#include <map>
#include <string>
#include <vector>

#include "script.h"

namespace qxrc {

namespace {

enum Family { kDate, kTime, kPattern };

struct Kind {
  uint16_t type;
  Family family;
  bool box;
};

const std::map<std::string, Kind>& Kinds() {
  static const std::map<std::string, Kind> m = {
      {"datefield", {0x161, kDate, false}},       {"timefield", {0x162, kTime, false}},
      {"patternfield", {0x15D, kPattern, false}}, {"datebox", {0x167, kDate, true}},
      {"timebox", {0x168, kTime, true}},          {"patternbox", {0x163, kPattern, true}}};
  return m;
}

// A field of the formatter or the field: its bit in the formatter's mask (or, from bit 8 on,
// in the field's own mask as bit - 8), and what it holds.
enum Holds { kRecord, kFlag, kString };
struct Field {
  const char* name;
  int bit;
  Holds holds;
};

const std::vector<Field>& Fields(Family e) {
  static const std::vector<Field> kDateFields = {
      {"min", 0, kRecord},  {"max", 1, kRecord},   {"longformat", 2, kFlag},
      {"strict", 3, kFlag}, {"international", 4, kRecord}, {"value", 5, kRecord},
      {"first", 8, kRecord}, {"last", 9, kRecord}};
  static const std::vector<Field> kTimeFields = {
      {"min", 0, kRecord},      {"max", 1, kRecord},   {"format", 2, kFlag},
      {"duration", 3, kFlag},   {"strict", 4, kFlag},  {"international", 5, kRecord},
      {"value", 6, kRecord},    {"first", 8, kRecord}, {"last", 9, kRecord}};
  static const std::vector<Field> kPatternFields = {
      {"strict", 0, kFlag}, {"mask", 1, kString}, {"literals", 2, kString}};
  return e == kDate ? kDateFields : e == kTime ? kTimeFields : kPatternFields;
}

}  // namespace

bool DateFieldName(const std::string& rName, int64_t& rValue) {
  static const std::map<std::string, int64_t> m = {
      {"TIMEF_NONE", 0}, {"TIMEF_SEC", 1}, {"TIMEF_100TH", 2}};
  auto it = m.find(rName);
  if (it == m.end()) return false;
  rValue = it->second;
  return true;
}

// <keyword> <id> { <window fields> maxtextlen; [entry "..." (boxes)]
//   datefield: min date 0 { }; max date 0 { }; longformat; strict; international 0 { };
//              value date 0 { }; first date 0 { }; last date 0 { };
//   timefield: min time 0 { }; max; format TIMEF_*; duration; strict; international; value;
//              first; last;
//   patternfield: strict; mask "..."; literals "..."; }
void ParseDateField(Parser& p, const std::string& rKeyword, Record& r) {
  const Kind& rKind = Kinds().at(rKeyword);
  r.type = rKind.type;
  r.id = p.Id();
  const std::vector<Field>& rFields = Fields(rKind.family);
  std::vector<std::string> entries;
  int64_t maxLen = 0;
  bool bMaxLen = false;
  std::map<int, Bytes> given;
  uint16_t wantType = rKind.family == kDate ? kTypeDate : kTypeTime;
  auto extra = [&](const Token& rAt, const std::string& rName) {
    if (rKind.box && rName == "entry") {
      p.Advance();
      entries.push_back(p.Text());
      if (entries.size() > 0xFFFF) p.Fail(rAt, "more than 65535 entries");
      p.EndStatement();
      return true;
    }
    if (rName == "maxtextlen") {
      if (bMaxLen) p.Fail(rAt, "field 'maxtextlen' given twice");
      p.Advance();
      bMaxLen = true;
      maxLen = p.Value(0, 0xFFFF, "maxtextlen");
      p.EndStatement();
      return true;
    }
    const Field* pField = nullptr;
    for (const Field& f : rFields)
      if (rName == f.name && (!rKind.box || f.bit < 8)) pField = &f;
    if (!pField) return false;
    if (given.count(pField->bit)) p.Fail(rAt, "field '" + rName + "' given twice");
    Bytes& rBytes = given[pField->bit];
    if (rName == "international") {
      Record rec;
      if (!p.Definition(rec) || rec.type != kTypeInternational)
        p.Fail(rAt, "expected an international record");
      rBytes = p.Finish(rAt, rec);
      return true;
    }
    p.Advance();
    switch (pField->holds) {
      case kRecord: {
        Token defAt = p.Current();
        Record rec;
        if (!p.Definition(rec) || rec.type != wantType)
          p.Fail(defAt, "'" + rName + "' takes a record of type " + Hex(wantType));
        rBytes = p.Finish(defAt, rec);
        return true;
      }
      case kFlag:
        Put16(rBytes, uint32_t(p.Value(0, pField->bit == 2 && rKind.family == kTime ? 2 : 1,
                                       pField->name)));
        break;
      case kString: PutString(rBytes, p.Text()); break;
    }
    p.EndStatement();
    return true;
  };
  WindowRecordBody(p, r.local, extra);
  Put16(r.local, uint32_t(maxLen));
  if (rKind.box) {
    Put16(r.local, uint32_t(entries.size()));
    for (const std::string& e : entries) PutString(r.local, e);
  }
  auto putMask = [&](int nFrom, int nTo) {
    uint32_t mask = 0;
    for (auto& [bit, bytes] : given)
      if (bit >= nFrom && bit < nTo) mask |= 1u << (bit - nFrom);
    Put16(r.local, mask);
    for (auto& [bit, bytes] : given)
      if (bit >= nFrom && bit < nTo) r.local.insert(r.local.end(), bytes.begin(), bytes.end());
  };
  putMask(0, 8);
  if (!rKind.box && rKind.family != kPattern) putMask(8, 16);
  p.OptionalSemicolon();
}

}  // namespace qxrc
