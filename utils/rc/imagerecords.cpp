// Library image records: Bitmap (0x113) and Icon (0x112), each naming a platform bitmap or
// pointer resource of the same module by its id; -1 names none (for an icon: the style's
// system icon). Words after the header, then a string the library does not read.
#include <map>

#include "script.h"

namespace qxrc {

bool ImageRecordName(const std::string& rName, int64_t& rValue) {
  static const std::map<std::string, int64_t> kNames = {
      {"ICON_APPLICATION", 0}, {"ICON_INFORMATION", 1}, {"ICON_WARNING", 2},
      {"ICON_ERROR", 3},       {"ICON_QUERY", 4}};
  auto it = kNames.find(rName);
  if (it == kNames.end()) return false;
  rValue = it->second;
  return true;
}

int ImageRecordField(const std::string& rKind, const std::string& rField) {
  if (rField == "resource") return 0;
  if (rField == "name") return 1;
  if (rKind == "icon" && rField == "style") return 2;
  return -1;
}

void ImageRecordLocal(const std::string& rKind, const ImageRecordFields& f, uint16_t& rType,
                      Bytes& rLocal) {
  auto has = [&](int slot) { return (f.set & (1u << slot)) != 0; };
  uint16_t nResource = has(0) ? uint16_t(f.resource) : 0xFFFF;
  if (rKind == "icon") {  // style, a word not read, pointer id, name
    rType = kTypeIcon;
    Put16(rLocal, has(2) ? uint16_t(f.style) : 0);
    Put16(rLocal, 0);
    Put16(rLocal, nResource);
  } else {  // a word not read, bitmap id, name
    rType = kTypeBitmapRecord;
    Put16(rLocal, 0);
    Put16(rLocal, nResource);
  }
  rLocal.insert(rLocal.end(), f.name.begin(), f.name.end());
  rLocal.push_back(0);
  if (rLocal.size() % 2) rLocal.push_back(0);
}

// ==== parsing (grammar in docs/resources.md) ====

void ImageRecordBody(Parser& p, const std::string& rKind, Record& r) {
  ImageRecordFields f;
  p.Expect("{");
  while (!p.IsPunct("}")) {
    Token at = p.Current();
    std::string name = p.Ident("a field name");
    int slot = ImageRecordField(rKind, name);
    MarkField(p, at, slot, rKind, f.set);
    if (slot == 0)
      f.resource = p.Value(-1, 0x7FFF, "resource id");
    else if (slot == 1)
      f.name = p.Text();
    else
      f.style = p.Value(0, 0xFF, "icon style");
    p.EndStatement();
  }
  p.Expect("}");
  p.OptionalSemicolon();
  ImageRecordLocal(rKind, f, r.type, r.local);
}

// bitmap|icon <id> { resource; name; style }
void ParseImageRecord(Parser& p, const std::string& rKeyword, Record& r) {
  r.id = p.Id();
  ImageRecordBody(p, rKeyword, r);
}

}  // namespace qxrc
