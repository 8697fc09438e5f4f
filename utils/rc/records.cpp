// Strings, and records written field by field (any type, with sub-records).
#include "script.h"

namespace qxrc {
namespace {

// Fields append to r.local and sub-records to r.subs, so a field written after a sub-record still
// joins the local data ahead of it.
void RecordItem(Parser& p, Record& r) {
  Token at = p.Current();
  if (p.IsIdent("u16") || p.IsIdent("u32") || p.IsIdent("byte") || p.IsIdent("bytes")) {
    // Saved because the keyword token is gone once the value list is read; it applies to each
    // comma-separated value.
    std::string kind = p.Current().text;
    p.Advance();
    for (;;) {
      if (kind == "u16") {
        Put16(r.local, p.U16());
      } else if (kind == "u32") {
        Put32(r.local, p.U32());
      } else if (kind == "byte") {
        // A "byte" value takes a 16-bit slot with a zero high byte, so -1 gives FF 00; "bytes"
        // packs values without padding.
        r.local.push_back(p.Byte());
        r.local.push_back(0);
      } else {
        r.local.push_back(p.Byte());
      }
      if (!p.IsPunct(",")) break;
      p.Advance();
    }
    p.EndStatement();
    return;
  }
  if (p.IsIdent("string")) {
    // "string <text>;" is a field; "string <id> <text>;" a sub-record
    p.Advance();
    if (p.Current().kind == Tok::String) {
      PutString(r.local, p.Text());
      p.EndStatement();
      return;
    }
    // The keyword is already consumed, so Definition can't take over; this mirrors ParseString.
    Record sub;
    sub.type = kTypeString;
    sub.id = p.Id();
    PutString(sub.local, p.Text());
    p.EndStatement();
    Bytes b = p.Finish(at, sub);
    r.subs.insert(r.subs.end(), b.begin(), b.end());
    return;
  }
  if (p.IsIdent("embed")) {
    p.Advance();
    Record inner;
    Token defAt = p.Current();
    if (!p.Definition(inner)) p.Fail(defAt, "expected a record definition after 'embed'" + p.Found());
    // The embedded record goes in whole, header included, as part of the local data.
    Bytes b = p.Finish(defAt, inner);
    r.local.insert(r.local.end(), b.begin(), b.end());
    return;
  }
  Record sub;
  if (!p.Definition(sub)) p.Fail(at, "expected a field or a record" + p.Found());
  Bytes b = p.Finish(at, sub);
  r.subs.insert(r.subs.end(), b.begin(), b.end());
}

}  // namespace

// string <id> "<text>";
void ParseString(Parser& p, const std::string&, Record& r) {
  r.type = kTypeString;
  r.id = p.Id();
  PutString(r.local, p.Text());
  p.EndStatement();
}

// record <type> <id> [globalsize n] [localsize n] { <fields and sub-records> }
void ParseRawRecord(Parser& p, const std::string&, Record& r) {
  r.type = p.Id();
  r.id = p.Id();
  // Either order works, and a repeated option overwrites the earlier value; an omitted one stays
  // -1.
  while (p.IsIdent("globalsize") || p.IsIdent("localsize")) {
    bool global = p.IsIdent("globalsize");
    p.Advance();
    (global ? r.globalOverride : r.localOverride) = long(p.Value(0, 0xFFFF, "size"));
  }
  // At a token that starts no item, RecordItem fails by exception, which also ends the loop.
  p.Expect("{");
  while (!p.IsPunct("}")) RecordItem(p, r);
  p.Expect("}");
  p.OptionalSemicolon();
}

}  // namespace qxrc
