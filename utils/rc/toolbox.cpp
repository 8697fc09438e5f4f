// ToolBox (0x16A) and tool box item (0x169) records, and the library-drawn buttons: Button
// (0x143), MenuButton (0x148, an inline pop-up menu), SymbolButton (0x14A, the symbol) and
// BitmapButton (0x14B, an inline bitmap record). Each is a window record's local data, then
// the class's fields.
#include <map>

#include "script.h"

namespace qxrc {

bool ToolBoxName(const std::string& rName, int64_t& rValue) {
  static const std::map<std::string, int64_t> m = {
      {"TOOLBOXITEM_BUTTON", 1},  {"TOOLBOXITEM_SPACE", 2},  {"TOOLBOXITEM_SEPARATOR", 3},
      {"TOOLBOXITEM_BREAK", 4},   {"BUTTON_SYMBOL", 0},      {"BUTTON_TEXT", 1},
      {"BUTTON_SYMBOLTEXT", 2},   {"TOOLBOX_ALIGN_LEFT", 0}, {"TOOLBOX_ALIGN_TOP", 1},
      {"TOOLBOX_ALIGN_RIGHT", 2}, {"TOOLBOX_ALIGN_BOTTOM", 3}, {"SYMBOL_ARROW_UP", 0},
      {"SYMBOL_ARROW_DOWN", 1},   {"SYMBOL_ARROW_LEFT", 2},  {"SYMBOL_ARROW_RIGHT", 3},
      {"WINSTYLE_SCROLL", 0x1000},
  };
  auto it = m.find(rName);
  if (it == m.end()) return false;
  rValue = it->second;
  return true;
}

namespace {

constexpr uint16_t kTypeToolBoxItem = 0x169, kTypeToolBox = 0x16A;

// An inline bitmap record at the current token.
Bytes InlineBitmap(Parser& p) {
  Token at = p.Current();
  Record inner;
  if (!p.Definition(inner)) p.Fail(at, "expected a bitmap record" + p.Found());
  if (inner.type != kTypeBitmapRecord) p.Fail(at, "a picture takes a record of type 0x113");
  return p.Finish(at, inner);
}

// { id n; type T; helpid n; text "..."; helptext "..."; bitmap <record> disabledbitmap
// <record> checked 1; disabled 1; } in any order; the record holds them in mask-bit order.
void ItemBody(Parser& p, Record& r) {
  static const char* const kFields[] = {"id",     "type",   "helpid",         "text",    "helptext",
                                        "bitmap", "disabledbitmap", "checked", "disabled"};
  Bytes fields[9];
  unsigned set = 0;
  p.Expect("{");
  while (!p.IsPunct("}")) {
    Token at = p.Current();
    std::string name = p.Ident("a tool box item field");
    int slot = -1;
    for (int i = 0; i < 9; ++i)
      if (name == kFields[i]) slot = i;
    MarkField(p, at, slot, "tool box item", set);
    Bytes& b = fields[slot];
    switch (slot) {
      case 0: Put16(b, p.Id()); break;
      case 1: Put16(b, uint32_t(p.Value(1, 4, "item type"))); break;
      case 2: {
        uint32_t n = p.U32();
        Put16(b, n >> 16);
        Put16(b, n & 0xFFFF);
        break;
      }
      case 3:
      case 4: PutString(b, p.Text()); break;
      case 5:
      case 6: b = InlineBitmap(p); break;
      default: Put16(b, uint32_t(p.Value(0, 1, name.c_str()))); break;
    }
    if (slot != 5 && slot != 6)
      p.EndStatement();
    else
      p.OptionalSemicolon();
  }
  p.Expect("}");
  Put16(r.local, set);
  for (const Bytes& b : fields) r.local.insert(r.local.end(), b.begin(), b.end());
}

// An item without fields but its type.
Bytes PlainItem(Parser& p, const Token& rAt, uint16_t nType) {
  p.EndStatement();
  Record r;
  r.type = kTypeToolBoxItem;
  Put16(r.local, 0x0002);
  Put16(r.local, nType);
  return p.Finish(rAt, r);
}

}  // namespace

// toolboxitem <id> { ... }: a record of its own for ToolBox::InsertItem(ResId).
void ParseToolBoxItem(Parser& p, const std::string&, Record& r) {
  r.type = kTypeToolBoxItem;
  r.id = p.Id();
  ItemBody(p, r);
  p.OptionalSemicolon();
}

// toolbox <id> { <window fields> buttontype T; align A; lines n; item { ... } space; separator;
// break; }, and the library buttons: button, menubutton (popupmenu { ... }), symbolbutton
// (symbol S), bitmapbutton (bitmap <record>).
void ParseLibControl(Parser& p, const std::string& rKeyword, Record& r) {
  r.id = p.Id();
  bool bBox = rKeyword == "toolbox";
  r.type = bBox ? kTypeToolBox
           : rKeyword == "button"       ? 0x143
           : rKeyword == "menubutton"   ? 0x148
           : rKeyword == "symbolbutton" ? 0x14A
                                        : 0x14B;
  uint16_t boxFields[3] = {0, 0, 1};
  unsigned set = 0;
  std::vector<Bytes> items;
  Bytes inner;
  uint16_t symbol = 3;
  auto extra = [&](const Token& rAt, const std::string& rName) {
    if (bBox) {
      static const char* const kBox[] = {"buttontype", "align", "lines"};
      for (int i = 0; i < 3; ++i) {
        if (rName != kBox[i]) continue;
        p.Advance();
        MarkField(p, rAt, i, "toolbox", set);
        boxFields[i] = uint16_t(i == 2 ? p.Value(0, 0xFFFF, "line count") : p.Value(0, 3, kBox[i]));
        p.EndStatement();
        return true;
      }
      if (rName == "item" || rName == "space" || rName == "separator" || rName == "break") {
        p.Advance();
        if (items.size() == 0xFFFF) p.Fail(rAt, "too many items");
        if (rName == "item") {
          Record item;
          item.type = kTypeToolBoxItem;
          ItemBody(p, item);
          p.OptionalSemicolon();
          items.push_back(p.Finish(rAt, item));
        } else {
          items.push_back(PlainItem(p, rAt, rName == "space" ? 2 : rName == "separator" ? 3 : 4));
        }
        return true;
      }
      return false;
    }
    if (rKeyword == "symbolbutton" && rName == "symbol") {
      p.Advance();
      symbol = uint16_t(p.Value(0, 3, "symbol"));
      p.EndStatement();
      return true;
    }
    bool bMenu = rKeyword == "menubutton" && rName == "popupmenu";
    bool bBitmap = rKeyword == "bitmapbutton" && rName == "bitmap";
    if (!bMenu && !bBitmap) return false;
    if (!inner.empty()) p.Fail(rAt, "field '" + rName + "' given twice");
    if (bMenu) {
      p.Advance();
      Record menu;
      ParseMenu(p, "popupmenu", menu);
      inner = p.Finish(rAt, menu);
    } else {
      p.Advance();
      inner = InlineBitmap(p);
      p.OptionalSemicolon();
    }
    return true;
  };
  WindowRecordBody(p, r.local, extra);
  if (bBox) {
    uint16_t mask = uint16_t(set | (items.empty() ? 0 : 0x0008));
    Put16(r.local, mask);
    for (int i = 0; i < 3; ++i)
      if (set & (1u << i)) Put16(r.local, boxFields[i]);
    if (!items.empty()) {
      Put16(r.local, uint32_t(items.size()));
      for (const Bytes& b : items) r.local.insert(r.local.end(), b.begin(), b.end());
    }
  } else if (rKeyword == "symbolbutton") {
    Put16(r.local, symbol);
  } else if (rKeyword != "button") {
    Put16(r.local, inner.empty() ? 0 : 1);
    r.local.insert(r.local.end(), inner.begin(), inner.end());
  }
  p.OptionalSemicolon();
}

}  // namespace qxrc
