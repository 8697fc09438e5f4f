// Message box records (0x130 MessBox, 0x131 InfoBox, 0x132 WarningBox, 0x133 ErrorBox, 0x134
// QueryBox): two style words, the help id (high word first), the system modal flag, 10 bytes
// not read, then the title, the message and the help text.
#include <map>

#include "script.h"

namespace qxrc {

namespace {

const std::map<std::string, uint16_t>& Types() {
  static const std::map<std::string, uint16_t> m = {
      {"messbox", kTypeMessBox},       {"infobox", kTypeMessBox + 1}, {"warningbox", kTypeMessBox + 2},
      {"errorbox", kTypeMessBox + 3}, {"querybox", kTypeMessBox + 4},
  };
  return m;
}

const std::map<std::string, int64_t>& Names() {
  static const std::map<std::string, int64_t> m = {
      {"MSGBOX_OK", 0x0010},         {"MSGBOX_OKCANCEL", 0x0020},   {"MSGBOX_YESNO", 0x0040},
      {"MSGBOX_YESNOCANCEL", 0x0080}, {"MSGBOX_RETRYCANCEL", 0x0100}, {"MSGBOX_DEFOK", 0x0200},
      {"MSGBOX_DEFCANCEL", 0x0400},  {"MSGBOX_DEFRETRY", 0x0800},   {"MSGBOX_DEFYES", 0x1000},
      {"MSGBOX_DEFNO", 0x2000},      {"MSGBOX_SYSMODAL", 0x4000},
  };
  return m;
}

}  // namespace

bool MessBoxName(const std::string& rName, int64_t& rValue) {
  auto it = Names().find(rName);
  if (it == Names().end()) return false;
  rValue = it->second;
  return true;
}

// messbox <id> { style <n>; helpid <n>; sysmodal <0|1>; title "..."; text "..."; helptext "..." }
void ParseMessBox(Parser& p, const std::string& rKeyword, Record& r) {
  r.type = Types().at(rKeyword);
  r.id = p.Id();
  uint16_t style = 0, sysModal = 0;
  uint32_t helpId = 0;
  std::string title, text, helpText;
  std::map<std::string, bool> given;
  p.Expect("{");
  while (!p.IsPunct("}")) {
    Token at = p.Current();
    std::string name = at.text;
    if (at.kind != Tok::Ident) p.Fail(at, "expected a field" + p.Found());
    if (given[name]) p.Fail(at, "field '" + name + "' given twice");
    given[name] = true;
    p.Advance();
    if (name == "style") {
      style = uint16_t(p.Value(0, 0xFFFF, "style"));
    } else if (name == "helpid") {
      helpId = p.U32();
    } else if (name == "sysmodal") {
      sysModal = uint16_t(p.Value(0, 1, "sysmodal"));
    } else if (name == "title") {
      title = p.Text();
    } else if (name == "text") {
      text = p.Text();
    } else if (name == "helptext") {
      helpText = p.Text();
    } else {
      p.Fail(at, "unknown field '" + name + "' of " + rKeyword);
    }
    p.EndStatement();
  }
  p.Expect("}");
  p.OptionalSemicolon();
  Put16(r.local, style);
  Put16(r.local, 0);
  Put16(r.local, uint16_t(helpId >> 16));
  Put16(r.local, uint16_t(helpId));
  Put16(r.local, sysModal);
  r.local.insert(r.local.end(), 10, 0);
  PutText(r.local, title);
  PutText(r.local, text);
  PutText(r.local, helpText);
}

}  // namespace qxrc
