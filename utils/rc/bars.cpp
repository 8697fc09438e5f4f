// StatusBar (0x16B), Splitter (0x15A), SplitBar (0x15B) and MoreButton (0x149) records: a
// window record's local data, then a mask and the items it names. The split bar's scroll
// bars are complete ScrollBar records inline.
#include <map>

#include "script.h"

namespace qxrc {

bool BarsName(const std::string& rName, int64_t& rValue) {
  static const std::map<std::string, int64_t> m = {
      {"STATUSBAR_ALIGN_LEFT", 0},
      {"STATUSBAR_ALIGN_RIGHT", 1},
  };
  auto it = m.find(rName);
  if (it == m.end()) return false;
  rValue = it->second;
  return true;
}

namespace {

// One field of a kind: its name, the mask bit it sets, its range; a byte in a u16 slot or
// a u16.
struct BarField {
  const char* name;
  int64_t min, max;
};

// The fields of each kind in mask-bit order (a null name: an embedded record's bit).
const std::map<std::string, std::pair<uint16_t, std::vector<BarField>>>& Kinds() {
  static const std::map<std::string, std::pair<uint16_t, std::vector<BarField>>> m = {
      {"statusbar", {0x16B, {{"align", 0, 0xFF}}}},
      {"splitter", {0x15A, {}}},
      {"splitbar", {0x15B, {{"splitwidth", 0, 0xFFFF}, {"scrollbar1", 0, 0}, {"scrollbar2", 0, 0}}}},
      {"morebutton", {0x149, {{"state", 0, 1}, {"mapunit", 0, 12}, {"delta", 0, 0xFFFF}}}},
  };
  return m;
}

}  // namespace

// <keyword> <id> { <window fields> <the kind's fields> }; a split bar's scrollbar1 and
// scrollbar2 take a scroll bar's definition after the name: scrollbar1 <id> { ... }.
void ParseBar(Parser& p, const std::string& rKeyword, Record& r) {
  const auto& rKind = Kinds().at(rKeyword);
  r.type = rKind.first;
  r.id = p.Id();
  const std::vector<BarField>& rFields = rKind.second;
  std::vector<Bytes> items(rFields.size());
  unsigned given = 0;
  bool bMask = rKeyword != "splitter";
  auto extra = [&](const Token& rAt, const std::string& rName) {
    for (size_t i = 0; i < rFields.size(); ++i) {
      if (rName != rFields[i].name) continue;
      p.Advance();
      MarkField(p, rAt, int(i), rKeyword, given);
      if (rName == "scrollbar1" || rName == "scrollbar2") {
        Record bar;
        ParseControl(p, "scrollbar", bar);
        items[i] = p.Finish(rAt, bar);
        return true;
      }
      Put16(items[i], uint32_t(p.Value(rFields[i].min, rFields[i].max, rFields[i].name)));
      p.EndStatement();
      return true;
    }
    return false;
  };
  WindowRecordBody(p, r.local, extra);
  if (bMask) {
    Put16(r.local, given);
    for (const Bytes& b : items) r.local.insert(r.local.end(), b.begin(), b.end());
  }
  p.OptionalSemicolon();
}

}  // namespace qxrc
