// The standard dialogs' records: systemdialog (0x13B, the modal dialog record); fontdialog
// (0x141), colordialog (0x140), printersetupdialog (0x13E) and printdialog (0x13F), the dialog
// record only; and filedialog (0x13D: the dialog record, then a mask with the path, the
// filters and the current filter's name).
#include "script.h"

namespace qxrc {

namespace {

constexpr uint16_t kTypeFileDialog = 0x13D;

// The kinds that are the dialog record under a type of their own.
uint16_t PlainType(const std::string& rKeyword) {
  if (rKeyword == "fontdialog") return 0x141;
  if (rKeyword == "colordialog") return 0x140;
  if (rKeyword == "printersetupdialog") return 0x13E;
  if (rKeyword == "printdialog") return 0x13F;
  return kTypeModalDialog;
}

}  // namespace

// systemdialog <id> { ... as a modal dialog ... }
// fontdialog, colordialog, printersetupdialog, printdialog <id> { ... as a modal dialog ... }
// filedialog <id> { ... as a modal dialog ...; path "..."; filter "name", "pattern"; ...;
//                   curfilter "name"; }
void ParseSystemDialog(Parser& p, const std::string& rKeyword, Record& r) {
  bool bFile = rKeyword == "filedialog";
  r.type = bFile ? kTypeFileDialog : PlainType(rKeyword);
  r.id = p.Id();
  bool bPath = false, bCur = false;
  std::string aPath, aCur;
  std::vector<std::pair<std::string, std::string>> aFilters;
  auto extra = [&](const Token& rAt, const std::string& rName) {
    if (!bFile) return false;
    if (rName == "path" || rName == "curfilter") {
      p.Advance();
      bool& rGiven = rName == "path" ? bPath : bCur;
      if (rGiven) p.Fail(rAt, "field '" + rName + "' given twice");
      rGiven = true;
      (rName == "path" ? aPath : aCur) = p.Text();
      p.EndStatement();
      return true;
    }
    if (rName == "filter") {
      p.Advance();
      if (aFilters.size() == 0xFFFF) p.Fail(rAt, "too many filters");
      std::string aName = p.Text();
      p.Expect(",");
      aFilters.emplace_back(aName, p.Text());
      p.EndStatement();
      return true;
    }
    return false;
  };
  WindowRecordBody(p, r.local, extra);
  if (bFile) {
    Put16(r.local, (bPath ? 1u : 0u) | (aFilters.empty() ? 0u : 2u) | (bCur ? 4u : 0u));
    if (bPath) PutText(r.local, aPath);
    if (!aFilters.empty()) {
      Put16(r.local, uint32_t(aFilters.size()));
      for (auto& [aName, aPattern] : aFilters) {
        PutText(r.local, aName);
        PutText(r.local, aPattern);
      }
    }
    if (bCur) PutText(r.local, aCur);
  }
  p.OptionalSemicolon();
}

}  // namespace qxrc
