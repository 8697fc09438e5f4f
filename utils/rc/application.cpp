// The application resource: the items Application::InitAppRes applies.
#include "script.h"

namespace qxrc {
namespace {

// The application resource: items in bit order, each an embedded record except the last.
void Application(Parser& p, Bytes& rLocal) {
  Bytes items[6];
  bool set[6] = {};
  p.Expect("{");
  while (!p.IsPunct("}")) {
    Token f = p.Current();
    int bit = -1;
    // Zero means that a record of any type will do; font, menubar and accelerator set the type
    // their record must have.
    uint16_t needType = 0;
    if (p.IsIdent("skip")) {
      bit = 0;
    } else if (p.IsIdent("font")) {
      bit = 1, needType = kTypeFont;
    } else if (p.IsIdent("menubar")) {
      bit = 2, needType = kTypeMenu;
    } else if (p.IsIdent("accelerator")) {
      bit = 3, needType = kTypeAccelerator;
    } else if (p.IsIdent("qxlook")) {
      bit = 5;
    } else if (p.IsIdent("international")) {
      bit = 4;
    } else {
      p.Fail(f, "unknown item" + p.Found() + " of application");
    }
    if (set[bit]) p.Fail(f, "item '" + f.text + "' given twice");
    set[bit] = true;
    if (bit == 5) {
      p.Advance();
      // This item is no record: the value and a zero byte are all of it, so the loop goes on
      // before Finish could put a header in front.
      items[5].push_back(uint8_t(p.Value(0, 1, "qxlook")));
      items[5].push_back(0);
      p.EndStatement();
      continue;
    }
    Record inner;
    if (bit != 4) p.Advance();  // "international" starts its own definition
    Token defAt = p.Current();
    // With "menubar record ..." the short form is passed over and Definition reads a spelled-out
    // record, which must still pass the type check below.
    if (bit == 2 && !p.IsIdent("record")) {
      ParseMenu(p, "menubar", inner);  // menubar <id> { ... }
    } else if (bit == 3 && !p.IsIdent("record")) {
      ParseAccelerator(p, "accelerator", inner);  // accelerator <id> { ... }
    } else if (!p.Definition(inner)) {
      p.Fail(defAt, "expected a record definition" + p.Found());
    }
    if (needType && inner.type != needType)
      p.Fail(defAt, "item '" + f.text + "' takes a record of type " + Hex(needType));
    items[bit] = p.Finish(defAt, inner);
  }
  p.Expect("}");
  p.OptionalSemicolon();
  // Items may come in any order in the script but are written in bit order. For example, "qxlook
  // 1" followed by a font gives the mask 1 << 1 | 1 << 5 = 0x22, then the font record, then the
  // bytes 1 and 0.
  unsigned mask = 0;
  for (int b = 0; b < 6; ++b)
    if (set[b]) mask |= 1u << b;
  Put16(rLocal, mask);
  for (int b = 0; b < 6; ++b)
    if (set[b]) rLocal.insert(rLocal.end(), items[b].begin(), items[b].end());
}

}  // namespace

void ParseApplication(Parser& p, const std::string&, Record& r) {
  r.type = kTypeApplication;
  r.id = p.Id();
  Application(p, r.local);
}

}  // namespace qxrc
