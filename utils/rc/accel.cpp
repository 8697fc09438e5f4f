// Key code (0x11F) and accelerator records (0x11A, items 0x11B): keys written by name such as
// Ctrl+N or a standard command such as KEYFN_COPY, and items with nested accelerators.
#include <map>

#include "script.h"

namespace qxrc {

namespace {

constexpr uint16_t kTypeAccelItem = 0x11B;
constexpr uint16_t kTypeKeyCode = 0x11F;

// Each modifier is a single bit and its two spellings give the same bit, so KeySpec can combine
// them with OR and notice a repeat such as Ctrl+KEY_CTRL.
const std::map<std::string, int64_t>& Modifiers() {
  static const std::map<std::string, int64_t> m = {
      {"Shift", 0x1000}, {"Ctrl", 0x2000}, {"Alt", 0x4000},
      {"KEY_SHIFT", 0x1000}, {"KEY_CTRL", 0x2000}, {"KEY_ALT", 0x4000}};
  return m;
}

const std::map<std::string, int64_t>& Keys() {
  static const std::map<std::string, int64_t> m = [] {
    std::map<std::string, int64_t> k = {
        {"Down", 0x0400},     {"Up", 0x0401},        {"Left", 0x0402},   {"Right", 0x0403},
        {"Home", 0x0404},     {"End", 0x0405},       {"PageUp", 0x0406}, {"PageDown", 0x0407},
        {"Return", 0x0500},   {"Esc", 0x0501},       {"Escape", 0x0501}, {"Tab", 0x0502},
        {"Backspace", 0x0503}, {"Space", 0x0504},    {"Insert", 0x0505}, {"Delete", 0x0506},
        {"KEY_DOWN", 0x0400}, {"KEY_UP", 0x0401},    {"KEY_LEFT", 0x0402}, {"KEY_RIGHT", 0x0403},
        {"KEY_HOME", 0x0404}, {"KEY_END", 0x0405},   {"KEY_PAGEUP", 0x0406},
        {"KEY_PAGEDOWN", 0x0407}, {"KEY_RETURN", 0x0500}, {"KEY_ESCAPE", 0x0501},
        {"KEY_TAB", 0x0502},  {"KEY_BACKSPACE", 0x0503}, {"KEY_SPACE", 0x0504},
        {"KEY_INSERT", 0x0505}, {"KEY_DELETE", 0x0506}, {"KEY_ADD", 0x0507},
        {"KEY_SUBTRACT", 0x0508}, {"KEY_MULTIPLY", 0x0509}, {"KEY_DIVIDE", 0x050A},
        {"KEY_POINT", 0x050B}, {"KEY_COMMA", 0x050C}, {"KEY_LESS", 0x050D},
        {"KEY_GREATER", 0x050E}, {"KEY_EQUAL", 0x050F}};
    // One pass adds the letters and the function keys, each run in order from its base: "N" is
    // letter 13 and gets 0x020D, "F3" gets 0x0302.
    for (int i = 0; i < 26; ++i) {
      std::string letter(1, char('A' + i));
      k[letter] = 0x0200 + i;
      k["KEY_" + letter] = 0x0200 + i;
      k["F" + std::to_string(i + 1)] = 0x0300 + i;
      if (i < 24) k["KEY_F" + std::to_string(i + 1)] = 0x0300 + i;
    }
    for (int i = 0; i < 10; ++i) k["KEY_" + std::to_string(i)] = 0x0100 + i;
    return k;
  }();
  return m;
}

const char* const kFunctions[] = {
    "KEYFN_NONE",  "KEYFN_NEW",  "KEYFN_OPEN",   "KEYFN_SAVE",  "KEYFN_4",      "KEYFN_PRINT",
    "KEYFN_CLOSE", "KEYFN_QUIT", "KEYFN_CUT",    "KEYFN_COPY",  "KEYFN_PASTE",  "KEYFN_UNDO",
    "KEYFN_REDO",  "KEYFN_DELETE", "KEYFN_14",   "KEYFN_FIND",  "KEYFN_16",     "KEYFN_17"};

// The position in kFunctions is the code, so the order of that table must not change: KEYFN_COPY
// is 9. Code 0 is a valid answer, hence -1 for an unknown name.
int Function(const std::string& rName) {
  for (int i = 0; i < int(sizeof kFunctions / sizeof kFunctions[0]); ++i)
    if (rName == kFunctions[i]) return i;
  return -1;
}

// Either func is set, or key and mods are: KeySpec returns at once after a standard command, so it
// cannot be combined with a modifier.
struct Key {
  uint16_t key = 0, mods = 0, func = 0;
};

// A key: a standard command (KEYFN_COPY), or modifiers and a key joined by '+' (Ctrl+N,
// Shift+F3, Ctrl+1); a number stands for a digit key when it is one digit, else for the code.
Key KeySpec(Parser& p) {
  Key k;
  Token at = p.Current();
  if (at.kind == Tok::Ident) {
    int f = Function(at.text);
    if (f >= 0) {
      p.Advance();
      k.func = uint16_t(f);
      return k;
    }
  }
  for (;;) {
    Token t = p.Current();
    if (t.kind == Tok::Ident) {
      auto mod = Modifiers().find(t.text);
      if (mod != Modifiers().end()) {
        p.Advance();
        // t is a copy of the token, so its text and place are still at hand for the message after
        // Advance.
        if (k.mods & mod->second) p.Fail(t, "modifier '" + t.text + "' given twice");
        k.mods = uint16_t(k.mods | mod->second);
        if (!p.IsPunct("+")) {
          // A modifier alone: the key is 0 (a name such as "Ctrl").
          return k;
        }
        p.Advance();
        continue;
      }
      auto key = Keys().find(t.text);
      // The code relies on Fail not returning: the lines below read through the iterator, and the
      // loop has no other way out for a token that fits nothing.
      if (key == Keys().end()) p.Fail(t, "unknown key '" + t.text + "'");
      p.Advance();
      k.key = uint16_t(key->second);
      return k;
    }
    if (t.kind == Tok::Number) {
      int64_t v = p.Value(0, 0x0FFF, "key");
      // Ctrl+1 gives key 0x0101 with mods 0x2000, while Ctrl+10 gives the plain code 0x000A. Codes
      // 0 to 9 therefore cannot be written as numbers. The upper bound stays below the lowest
      // modifier bit, 0x1000.
      k.key = uint16_t(v <= 9 ? 0x0100 + v : v);
      return k;
    }
    p.Fail(t, "expected a key" + p.Found());
  }
}

void KeyLocal(Bytes& rLocal, const Key& k) {
  Put16(rLocal, k.key);
  Put16(rLocal, k.mods);
  Put16(rLocal, k.func);
}

Bytes KeyCodeRecord(Parser& p, const Token& rAt, const Key& k) {
  Record r;
  r.type = kTypeKeyCode;
  KeyLocal(r.local, k);
  return p.Finish(rAt, r);
}

// Nested accelerators are written inline; deeper than this is refused.
constexpr int kMaxDepth = 32;
// Nesting level across the mutual recursion of Item and AcceleratorBody, handed to the InlineDepth
// guard that Item holds while it parses a nested body.
int gDepth = 0;

void AcceleratorBody(Parser& p, Record& r);

// item <id> [<key>] [disabled] [{ nested accelerator }] ;
Bytes Item(Parser& p, const Token& rAt) {
  Record r;
  r.type = kTypeAccelItem;
  uint16_t id = p.Id();
  if (!id) p.Fail(rAt, "item id 0 is not an item");
  r.id = 0;  // embedded records have id 0
  bool hasKey = false, disabled = false;
  Bytes keyRec, subRec;
  // The key is optional, and whatever is not one of these three tokens is taken as its start. So
  // "disabled" must follow the key, not precede it.
  if (!p.IsPunct(";") && !p.IsPunct("{") && !p.IsIdent("disabled")) {
    Token keyAt = p.Current();
    keyRec = KeyCodeRecord(p, keyAt, KeySpec(p));
    hasKey = true;
  }
  if (p.IsIdent("disabled")) {
    p.Advance();
    disabled = true;
  }
  if (p.IsPunct("{")) {
    Token subAt = p.Current();
    InlineDepth guard(p, subAt, gDepth, kMaxDepth, "accelerators nested too deeply");
    Record sub;
    sub.type = kTypeAccelerator;
    AcceleratorBody(p, sub);
    subRec = p.Finish(subAt, sub);
    p.OptionalSemicolon();
  } else {
    p.EndStatement();
  }
  // Bit 0 says that a nested accelerator follows, bit 1 that a key record does; a reader needs
  // them to tell which parts are present. "item 5 Ctrl+N disabled;" stores 2, 5, 1 and then the
  // key record. The key comes before the nested accelerator.
  Put16(r.local, uint16_t((subRec.empty() ? 0 : 1) | (hasKey ? 2 : 0)));
  Put16(r.local, id);
  Put16(r.local, disabled ? 1 : 0);
  r.local.insert(r.local.end(), keyRec.begin(), keyRec.end());
  r.local.insert(r.local.end(), subRec.begin(), subRec.end());
  return p.Finish(rAt, r);
}

// { [text "...";] item ...; ... }: the text, the item count, the items inline.
void AcceleratorBody(Parser& p, Record& r) {
  std::string text;
  bool textSet = false;
  std::vector<Bytes> items;
  p.Expect("{");
  while (!p.IsPunct("}")) {
    Token at = p.Current();
    std::string name = p.Ident("'text' or 'item'");
    if (name == "text") {
      if (textSet) p.Fail(at, "field 'text' given twice");
      textSet = true;
      text = p.Text();
      p.EndStatement();
    } else if (name == "item") {
      // The count is stored in 16 bits, so 65535 items are the most that fit.
      if (items.size() == 0xFFFF) p.Fail(at, "too many items");
      items.push_back(Item(p, at));
    } else {
      p.Fail(at, "unknown field '" + name + "' of accelerator");
    }
  }
  p.Expect("}");
  // Written only after the closing brace, because the count precedes the items and 'text' may
  // stand anywhere among them. Without a 'text' field an empty string is stored.
  PutString(r.local, text);
  Put16(r.local, uint16_t(items.size()));
  for (const Bytes& b : items) r.local.insert(r.local.end(), b.begin(), b.end());
}

}  // namespace

// The position is copied before KeySpec moves the parser on, so the record is tied to the first
// token of the key.
Bytes InlineKeyCode(Parser& p) {
  Token at = p.Current();
  return KeyCodeRecord(p, at, KeySpec(p));
}

// keycode <id> <key>;
void ParseKeyCode(Parser& p, const std::string&, Record& r) {
  // Fills the caller's record and does not call Finish, unlike InlineKeyCode, which returns
  // finished bytes. The id is read first, then the key.
  r.type = kTypeKeyCode;
  r.id = p.Id();
  KeyLocal(r.local, KeySpec(p));
  p.EndStatement();
}

// accelerator <id> { ... }
void ParseAccelerator(Parser& p, const std::string&, Record& r) {
  r.type = kTypeAccelerator;
  r.id = p.Id();
  AcceleratorBody(p, r);
  p.OptionalSemicolon();
}

}  // namespace qxrc
