// Menu records (0x11C) and their items (0x11D): a menu bar or pop-up menu with its items in
// order, each with its text, states, help, and inline bitmap, key code and pop-up records.
#include "script.h"

namespace qxrc {

namespace {

constexpr uint16_t kTypeMenuItem = 0x11D;

// Pop-ups nest inline; deeper than the library reads is refused here already.
constexpr int kMaxDepth = 31;
int gDepth = 0;

void MenuBody(Parser& p, Record& r, bool bPopup);

// item <id> "text" [disabled] [checked] [helpid n] [helptext "..."] [key <key>]
//      [bitmap <bitmap record>] [{ pop-up body }] ;
Bytes Item(Parser& p, const Token& rAt) {
  Record r;
  r.type = kTypeMenuItem;
  uint16_t id = p.Id();
  if (!id) p.Fail(rAt, "item id 0 is not an item (write 'separator')");
  std::string text = p.Text(), help;
  uint16_t bits = 0;
  uint32_t helpId = 0;
  Bytes bitmap, key, popup;
  unsigned set = 0;
  bool bitmapLast = false;  // a bitmap definition last may have taken the statement's ';'
  while (p.Current().kind == Tok::Ident) {
    Token f = p.Current();
    static const char* const kFields[] = {"disabled", "checked", "helpid", "helptext", "key", "bitmap"};
    int slot = -1;
    for (int i = 0; i < 6; ++i)
      if (f.text == kFields[i]) slot = i;
    if (slot < 0 && bitmapLast) break;  // the next statement
    bitmapLast = false;
    MarkField(p, f, slot, "menu item", set);
    p.Advance();
    switch (slot) {
      case 0: bits |= 1; break;
      case 1: bits |= 2; break;
      case 2: helpId = p.U32(); break;
      case 3: help = p.Text(); break;
      case 4: key = InlineKeyCode(p); break;
      case 5: {
        Token defAt = p.Current();
        Record inner;
        if (!p.Definition(inner)) p.Fail(defAt, "expected a bitmap record" + p.Found());
        if (inner.type != kTypeBitmapRecord) p.Fail(defAt, "item field 'bitmap' takes a record of type 0x113");
        bitmap = p.Finish(defAt, inner);
        bitmapLast = true;
        break;
      }
      default: break;
    }
  }
  if (p.IsPunct("{")) {
    Token subAt = p.Current();
    InlineDepth guard(p, subAt, gDepth, kMaxDepth, "pop-up menus nested too deeply");
    Record sub;
    sub.type = kTypeMenu;
    MenuBody(p, sub, true);
    popup = p.Finish(subAt, sub);
    p.OptionalSemicolon();
  } else if (!bitmapLast || p.IsPunct(";")) {
    p.EndStatement();
  }
  Put16(r.local, uint16_t((bitmap.empty() ? 0 : 1) | (key.empty() ? 0 : 2) | (popup.empty() ? 0 : 4)));
  Put16(r.local, id);
  Put16(r.local, bits);
  Put16(r.local, helpId >> 16);
  Put16(r.local, helpId & 0xFFFF);
  PutString(r.local, text);
  PutString(r.local, help);
  for (const Bytes* b : {&bitmap, &key, &popup}) r.local.insert(r.local.end(), b->begin(), b->end());
  return p.Finish(rAt, r);
}

// A separator: an item record with only its separator bit.
Bytes Separator(Parser& p, const Token& rAt) {
  p.EndStatement();
  Record r;
  r.type = kTypeMenuItem;
  for (uint16_t v : {0, 0, 4, 0, 0}) Put16(r.local, v);
  PutString(r.local, "");
  PutString(r.local, "");
  return p.Finish(rAt, r);
}

// { [title "...";] item ...; separator; ... }: the item count, the items inline, the title.
void MenuBody(Parser& p, Record& r, bool bPopup) {
  std::string title;
  bool titleSet = false;
  std::vector<Bytes> items;
  p.Expect("{");
  while (!p.IsPunct("}")) {
    Token at = p.Current();
    std::string name = p.Ident("'item', 'separator' or 'title'");
    if (name == "title" && bPopup) {
      if (titleSet) p.Fail(at, "field 'title' given twice");
      titleSet = true;
      title = p.Text();
      p.EndStatement();
    } else if (name == "item" || name == "separator") {
      if (items.size() == 0xFFFF) p.Fail(at, "too many items");
      items.push_back(name == "item" ? Item(p, at) : Separator(p, at));
    } else {
      p.Fail(at, "unknown field '" + name + "' of " + (bPopup ? "pop-up menu" : "menu bar"));
    }
  }
  p.Expect("}");
  Put16(r.local, uint16_t(items.size()));
  for (const Bytes& b : items) r.local.insert(r.local.end(), b.begin(), b.end());
  PutString(r.local, title);
}

}  // namespace

// menubar <id> { ... } and popupmenu <id> { ... }
void ParseMenu(Parser& p, const std::string& rKeyword, Record& r) {
  r.type = kTypeMenu;
  r.id = p.Id();
  MenuBody(p, r, rKeyword == "popupmenu");
  p.OptionalSemicolon();
}

}  // namespace qxrc
