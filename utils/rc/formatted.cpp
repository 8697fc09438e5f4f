// Formatted field records (0x15E to 0x160): a spin field's record (the window's part and the
// maximum text length); formatted box records (0x164 to 0x166): a combo box's record (the
// window's part, the length, the count of entries and their strings). Then the formatter's fields (a mask; minimum, maximum, strict flag,
// an embedded locale record, digits, value), a metric field's second mask (unit, custom unit
// text), and the field's own mask (first, last, spin size). 32-bit numbers are two 16-bit
// slots, the high half first. Boxes have no fields of their own.
#include <map>
#include <string>
#include <vector>

#include "script.h"

namespace qxrc {

namespace {

const std::map<std::string, uint16_t>& Types() {
  static const std::map<std::string, uint16_t> m = {
      {"numericfield", 0x15E}, {"metricfield", 0x15F}, {"currencyfield", 0x160},
      {"numericbox", 0x164},   {"metricbox", 0x165},   {"currencybox", 0x166}};
  return m;
}

void PutLong(Bytes& r, int64_t v) {
  uint32_t u = uint32_t(v);
  Put16(r, u >> 16);
  Put16(r, u & 0xFFFF);
}

}  // namespace

bool FieldUnitName(const std::string& rName, int64_t& rValue) {
  static const std::map<std::string, int64_t> m = {
      {"FUNIT_NONE", 0}, {"FUNIT_MM", 1},    {"FUNIT_CM", 2},    {"FUNIT_M", 3},
      {"FUNIT_KM", 4},   {"FUNIT_TWIP", 5},  {"FUNIT_POINT", 6}, {"FUNIT_PICA", 7},
      {"FUNIT_INCH", 8}, {"FUNIT_FOOT", 9},  {"FUNIT_MILE", 10}, {"FUNIT_CUSTOM", 11}};
  auto it = m.find(rName);
  if (it == m.end()) return false;
  rValue = it->second;
  return true;
}

// <keyword> <id> { <window fields> maxtextlen; min; max; strict; international 0 { };
//   digits; value; [unit; customunit;] first; last; spinsize; }
void ParseFormatted(Parser& p, const std::string& rKeyword, Record& r) {
  r.type = Types().at(rKeyword);
  r.id = p.Id();
  bool bMetric = rKeyword == "metricfield" || rKeyword == "metricbox";
  bool bBox = r.type >= 0x164;
  std::vector<std::string> entries;
  int64_t maxLen = 0, nums[8] = {0};
  std::string customUnit;
  Bytes intl;
  unsigned given = 0;
  // The fields by their bit in the given mask: formatter bits 0 to 5, metric 8 and 9,
  // the field's own 16 to 18, the length 24.
  struct Field {
    const char* name;
    unsigned bit;
    int slot;  // index into nums, -1 for none
    int64_t min, max;
  };
  static const Field kFields[] = {
      {"min", 1u << 0, 0, -0x80000000ll, 0x7FFFFFFF},
      {"max", 1u << 1, 1, -0x80000000ll, 0x7FFFFFFF},
      {"strict", 1u << 2, 2, 0, 1},
      {"digits", 1u << 4, 3, 0, 0xFFFF},
      {"value", 1u << 5, 4, -0x80000000ll, 0x7FFFFFFF},
      {"unit", 1u << 8, 5, 0, 11},
      {"first", 1u << 16, 6, -0x80000000ll, 0x7FFFFFFF},
      {"last", 1u << 17, 7, -0x80000000ll, 0x7FFFFFFF},
  };
  int64_t spinSize = 1;
  auto extra = [&](const Token& rAt, const std::string& rName) {
    auto once = [&](unsigned bit) {
      if (given & bit) p.Fail(rAt, "field '" + rName + "' given twice");
      given |= bit;
    };
    if (bBox && rName == "entry") {
      p.Advance();
      entries.push_back(p.Text());
      if (entries.size() > 0xFFFF) p.Fail(rAt, "more than 65535 entries");
    } else if (rName == "maxtextlen") {
      p.Advance();
      once(1u << 24);
      maxLen = p.Value(0, 0xFFFF, "maxtextlen");
    } else if (rName == "international") {
      once(1u << 3);
      Record rec;
      if (!p.Definition(rec)) p.Fail(rAt, "expected an international record");
      intl = p.Finish(rAt, rec);
      return true;
    } else if (!bBox && rName == "spinsize") {
      p.Advance();
      once(1u << 18);
      spinSize = p.Value(-0x80000000ll, 0x7FFFFFFF, "spinsize");
    } else if (bMetric && rName == "customunit") {
      p.Advance();
      once(1u << 9);
      customUnit = p.Text();
    } else {
      const Field* pField = nullptr;
      for (const Field& f : kFields)
        if (rName == f.name && (bMetric || f.bit != (1u << 8)) && (!bBox || f.bit < (1u << 16)))
          pField = &f;
      if (!pField) return false;
      p.Advance();
      once(pField->bit);
      nums[pField->slot] = p.Value(pField->min, pField->max, pField->name);
    }
    p.EndStatement();
    return true;
  };
  WindowRecordBody(p, r.local, extra);
  Put16(r.local, uint32_t(maxLen));
  if (bBox) {
    Put16(r.local, uint32_t(entries.size()));
    for (const std::string& e : entries) PutString(r.local, e);
  }
  Put16(r.local, given & 0x3F);
  if (given & (1u << 0)) PutLong(r.local, nums[0]);
  if (given & (1u << 1)) PutLong(r.local, nums[1]);
  if (given & (1u << 2)) Put16(r.local, uint32_t(nums[2]));
  if (given & (1u << 3)) r.local.insert(r.local.end(), intl.begin(), intl.end());
  if (given & (1u << 4)) Put16(r.local, uint32_t(nums[3]));
  if (given & (1u << 5)) PutLong(r.local, nums[4]);
  if (bMetric) {
    Put16(r.local, (given >> 8) & 0x3);
    if (given & (1u << 8)) Put16(r.local, uint32_t(nums[5]));
    if (given & (1u << 9)) PutText(r.local, customUnit);
  }
  if (!bBox) {
    Put16(r.local, (given >> 16) & 0x7);
    if (given & (1u << 16)) PutLong(r.local, nums[6]);
    if (given & (1u << 17)) PutLong(r.local, nums[7]);
    if (given & (1u << 18)) PutLong(r.local, spinSize);
  }
  p.OptionalSemicolon();
}

}  // namespace qxrc
