// The parser of the script language: statements, names and expressions, and the table of
// record kinds.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "script.h"

namespace qxrc {

// Turns script text into resources with a recursive parser that looks one token ahead. CompileFile
// reads the text, CompileScript makes a Parser for it, and Run takes statement after statement
// through TopLevel. A record goes from Definition to the parser of its kind, then through Finish,
// which makes its bytes, and Add, which refuses duplicates. An error throws ParseError, which Run
// catches to go on with the next statement. The Module links the scripts: it hands names and
// resources on to later ones, and gains those of a script only when that script had no error.
std::string Format(const Diagnostic& rDiag) {
  std::ostringstream s;
  s << rDiag.file << ":" << rDiag.line << ":" << rDiag.column << ": error: " << rDiag.message;
  return s.str();
}

// The pad depends on the length of the whole buffer, not of the text, so the field ends at an even
// offset from the buffer's start. In an empty buffer 'ab' takes 4 bytes (two letters, the zero, a
// pad), and 'abc' takes 4 with no pad.
void PutString(Bytes& r, const std::string& rText) {
  r.insert(r.end(), rText.begin(), rText.end());
  r.push_back(0);
  if (r.size() % 2) r.push_back(0);
}

// The longest result, '0x' with eight digits and the closing zero, takes 11 of the 16 bytes.
std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", v);
  return buf;
}

// Keeps one bit per field in rSet, so nSlot must stay below the bit count of an unsigned. The
// negative slot of an unknown field is refused before it can reach the shift. Fail throws, so a
// refused field leaves rSet as it was.
void MarkField(Parser& p, const Token& rAt, int nSlot, const std::string& rOf, unsigned& rSet) {
  if (nSlot < 0) p.Fail(rAt, "unknown field '" + rAt.text + "' of " + rOf);
  if (rSet & (1u << nSlot)) p.Fail(rAt, "field '" + rAt.text + "' given twice");
  rSet |= 1u << nSlot;
}

namespace {

// 64 MB, for a script as well as for a file that a script names.
constexpr size_t kMaxFileSize = 64u << 20;
// Counted per script: Run measures from the number of diagnostics it found at its start.
constexpr size_t kMaxErrors = 50;

// Type in the high half, id in the low: type 0x111 with id 5 gives 0x01110005. The cast comes
// before the shift because a uint16_t would otherwise be shifted as a signed int.
uint32_t Key(uint16_t t, uint16_t i) { return uint32_t(t) << 16 | i; }

// The record kinds by their keyword. A new kind adds its row here (and its names to
// KindName) and its parser and writer in a file of its own.
const std::map<std::string, KindParser>& Kinds() {
  // Many keywords share a parser, which is passed the keyword to tell them apart. At the top level
  // 'bitmap', 'icon' and 'pointer' do not come through this table first: TopLevel gives them to
  // ParseImageStatement.
  static const std::map<std::string, KindParser> m = {
      {"string", ParseString},
      {"record", ParseRawRecord},
      {"time", ParseTimeOrDate},
      {"date", ParseTimeOrDate},
      {"international", ParseInternational},
      {"application", ParseApplication},
      {"color", ParseColor},
      {"pen", ParseDrawing},
      {"brush", ParseDrawing},
      {"mapmode", ParseDrawing},
      {"outputdevice", ParseDrawing},
      {"font", ParseFont},
      {"bitmap", ParseImageRecord},
      {"icon", ParseImageRecord},
      {"window", ParseWindow},
      {"workwindow", ParseWindow},
      {"dialog", ParseWindow},
      {"modelessdialog", ParseWindow},
      {"modaldialog", ParseWindow},
      {"systemdialog", ParseSystemDialog},
      {"filedialog", ParseSystemDialog},
      {"fontdialog", ParseSystemDialog},
      {"messbox", ParseMessBox},
      {"infobox", ParseMessBox},
      {"warningbox", ParseMessBox},
      {"errorbox", ParseMessBox},
      {"querybox", ParseMessBox},
      {"mdiwindow", ParseWindow},
      {"floatingwindow", ParseWindow},
      {"pointer", ParsePointer},
      {"control", ParseControl},
      {"pushbutton", ParseControl},
      {"okbutton", ParseControl},
      {"cancelbutton", ParseControl},
      {"helpbutton", ParseControl},
      {"radiobutton", ParseControl},
      {"checkbox", ParseControl},
      {"tristatebox", ParseControl},
      {"edit", ParseControl},
      {"multilineedit", ParseControl},
      {"fixedtext", ParseControl},
      {"fixedbitmap", ParseControl},
      {"fixedicon", ParseControl},
      {"groupbox", ParseControl},
      {"scrollbar", ParseControl},
      {"spinbutton", ParseControl},
      {"spinfield", ParseControl},
      {"numericfield", ParseFormatted},
      {"metricfield", ParseFormatted},
      {"currencyfield", ParseFormatted},
      {"numericbox", ParseFormatted},
      {"metricbox", ParseFormatted},
      {"currencybox", ParseFormatted},
      {"datefield", ParseDateField},
      {"timefield", ParseDateField},
      {"patternfield", ParseDateField},
      {"datebox", ParseDateField},
      {"timebox", ParseDateField},
      {"patternbox", ParseDateField},
      {"keycode", ParseKeyCode},
      {"accelerator", ParseAccelerator},
      {"combobox", ParseControl},
      {"listbox", ParseControl},
      {"multilistbox", ParseControl},
      {"statusbar", ParseBar},
      {"splitter", ParseBar},
      {"splitbar", ParseBar},
      {"morebutton", ParseBar},
      {"menubar", ParseMenu},
      {"popupmenu", ParseMenu},
      {"toolbox", ParseLibControl},
      {"toolboxitem", ParseToolBoxItem},
      {"button", ParseLibControl},
      {"menubutton", ParseLibControl},
      {"symbolbutton", ParseLibControl},
      {"bitmapbutton", ParseLibControl},
  };
  return m;
}

const std::map<std::string, int64_t>& Predefined() {
  // Term looks here only after the script's own names, and IsKeyword does not reserve these, so a
  // script may define 'yes' anew and its value then wins. Case matters.
  static const std::map<std::string, int64_t> m = {
      {"yes", 1}, {"no", 0}, {"true", 1}, {"false", 0}, {"on", 1}, {"off", 0},
      {"MDY", 0}, {"DMY", 1}, {"YMD", 2},
      {"DAYOFWEEK_NONE", 0}, {"DAYOFWEEK_SHORT", 1}, {"DAYOFWEEK_LONG", 2},
      {"MONTH_NORMAL", 0}, {"MONTH_ZERO", 1}, {"MONTH_SHORT", 2}, {"MONTH_LONG", 3},
      {"HOUR_12", 0}, {"HOUR_24", 1},
  };
  return m;
}

// The names the record kinds predefine (COL_, PEN_, WINSTYLE_ ...).
bool KindName(const std::string& rName, int64_t& rValue) {
  // Asked in this order; the first function that knows the name decides its value.
  static constexpr bool (*const kNames[])(const std::string&, int64_t&) = {
      DrawingName, ImageRecordName, WindowName, FontName, MessBoxName, BarsName, FieldUnitName,
      DateFieldName, ToolBoxName};
  for (auto fnName : kNames)
    if (fnName(rName, rValue)) return true;
  return false;
}

// The statement and field words besides the kinds' keywords.
bool IsKeyword(const std::string& s) {
  // A script cannot define these as names, nor the keywords of Kinds. A new statement word has to
  // be added here to be reserved.
  static const std::set<std::string> k = {
      "define", "binary", "embed", "u16", "u32", "byte", "bytes", "skip", "menubar",
      "accelerator", "qxlook", "globalsize", "localsize", "rgb"};
  return k.count(s) != 0 || Kinds().count(s) != 0;
}

}  // namespace

// The lexer keeps a reference to rText, so the text must outlive the parser. Its error callback
// holds 'this', so the parser must stay where it was built.
Parser::Parser(const std::string& rText, const std::string& rFile, Module& rModule,
               std::vector<Diagnostic>& rDiags, const Options& rOptions)
    : mrFile(rFile),
      mrModule(rModule),
      mrDiags(rDiags),
      mrOptions(rOptions),
      maLexer(rText, [this](int l, int c, const std::string& m) { Report(l, c, m); }) {
  // What earlier scripts left in the module is loaded first: a resource they defined counts as a
  // duplicate here, and their names can be used in expressions.
  for (const Resource& r : rModule.resources) maSeen.insert(Key(r.type, r.id));
  for (const auto& [name, value] : rModule.defines) maDefines.emplace(name, value);
  maBaseDir = std::filesystem::path(rFile).parent_path();
}

Parser::Nesting::Nesting(Parser& rP, const Token& rAt) : p(rP) {
  if (++p.mnNesting > kMaxNesting) {
    // A destructor does not run for an object whose constructor throws, so the count is taken back
    // by hand before Fail.
    --p.mnNesting;
    p.Fail(rAt, "nested too deeply");
  }
}

// All or nothing: resources collect in a local list and reach the module only when this script
// added no diagnostic. Errors of earlier scripts do not count against it.
bool Parser::Run() {
  size_t before = mrDiags.size();
  std::vector<Resource> out;
  try {
    Advance();
  } catch (const ParseError&) {
    return false;
  }
  while (maTok.kind != Tok::End && mrDiags.size() - before < kMaxErrors) {
    // An exception may have left the last statement halfway, so each statement starts from fresh
    // counts. The stored number of diagnostics lets Fail see whether this statement has reported
    // already.
    mnDepth = 0;
    mnNesting = 0;
    mbStatementRead = false;
    mnStatementDiags = mrDiags.size();
    try {
      TopLevel(out);
    } catch (const ParseError&) {
      // A statement that failed after its end was read, for instance for a duplicate id, has the
      // next statement's first token current already. Recovering then would skip that good
      // statement.
      if (!mbStatementRead) Recover();
    }
  }
  if (mrDiags.size() != before) return false;
  for (Resource& r : out) mrModule.resources.push_back(std::move(r));
  // Only the names this script added are appended, in their order of definition; the inherited
  // ones are in the module already.
  for (const std::string& name : maNewDefines) mrModule.defines.emplace_back(name, maDefines[name]);
  return true;
}

void Parser::Report(int line, int col, const std::string& rMsg) {
  mrDiags.push_back({mrFile, line, col, rMsg});
}

// A Bad token's error is the lexer's, made already.
void Parser::Fail(const Token& t, const std::string& rMsg) {
  // Stays silent when the statement has its error already, or when the current token is Bad, since
  // the complaint would then only follow from the refused text. The throw comes in either case.
  if (t.kind != Tok::Bad && maTok.kind != Tok::Bad && mrDiags.size() == mnStatementDiags)
    Report(t.line, t.column, rMsg);
  throw ParseError();
}

void Parser::Advance() {
  // The depth changes when a brace is passed, not when it becomes current. While the '}' that
  // closes a statement's body is current, the depth is therefore still 1, and Recover relies on
  // this.
  if (maTok.kind == Tok::Punct) {
    if (maTok.text == "{") ++mnDepth;
    if (maTok.text == "}") --mnDepth;
  }
  maTok = maLexer.Next();
}

// Skips the rest of a statement that failed: up to its ';' or the '}' that closes it.
// Refused text in the skipped part is not reported: the statement has its error.
void Parser::Recover() {
  maLexer.SetQuiet(true);
  while (maTok.kind != Tok::End) {
    bool semi = maTok.kind == Tok::Punct && maTok.text == ";";
    bool close = maTok.kind == Tok::Punct && maTok.text == "}";
    // In a body at depth 1 a ';' ends only a field, so skipping goes on to the '}' that closes the
    // body. At depth 0 the first ';' ends it. A '{' met on the way raises the depth, so inner
    // blocks are skipped whole.
    if ((semi && mnDepth <= 0) || (close && mnDepth <= 1)) break;
    Advance();
  }
  // Reporting is on again before the last Advance, because that reads the first token of the next
  // statement. This Advance also makes sure that a failed statement uses up at least one token, so
  // Run cannot loop on the same spot.
  maLexer.SetQuiet(false);
  if (maTok.kind != Tok::End) Advance();
}

void Parser::Expect(const char* p) {
  if (!IsPunct(p)) Fail(maTok, std::string("expected '") + p + "'" + Found());
  Advance();
}

std::string Parser::Found() const {
  switch (maTok.kind) {
    case Tok::End: return ", found the end of the file";
    case Tok::Ident: return ", found '" + maTok.text + "'";
    case Tok::Number: return ", found a number";
    case Tok::String: return ", found a string";
    case Tok::Punct: return ", found '" + maTok.text + "'";
    // Nothing is added for a Bad token, as Fail prints no message while one is current.
    case Tok::Bad: break;
  }
  return std::string();
}

std::string Parser::Ident(const char* pWhat) {
  if (maTok.kind != Tok::Ident) Fail(maTok, std::string("expected ") + pWhat + Found());
  // Copied before Advance, which overwrites the current token.
  std::string s = maTok.text;
  Advance();
  return s;
}

std::string Parser::Text() {
  if (maTok.kind != Tok::String) Fail(maTok, "expected a string" + Found());
  std::string s;
  while (maTok.kind == Tok::String) {  // adjacent strings join
    s += maTok.text;
    Advance();
  }
  return s;
}

// expr := term { ('|' | '+' | '-') term };  term := ['-'] (number | name | '(' expr ')')
int64_t Parser::Term() {
  Token t = maTok;
  // Each '-' and '(' recurses, so the guard bounds the stack that a long run of them can take.
  Nesting guard(*this, t);
  if (IsPunct("-")) {
    Advance();
    // The sign takes one term only: -2 + 3 is 1, not -5.
    return -Term();
  }
  if (IsPunct("(")) {
    Advance();
    int64_t v = Expr();
    Expect(")");
    return v;
  }
  if (maTok.kind == Tok::Number) {
    int64_t v = maTok.value;
    Advance();
    return v;
  }
  if (maTok.kind == Tok::Ident) {
    // The script's names come first, then the predefined ones, then those of the record kinds, so
    // a define hides a built-in name of the same spelling.
    auto d = maDefines.find(maTok.text);
    if (d == maDefines.end()) {
      auto p = Predefined().find(maTok.text);
      if (p == Predefined().end()) {
        int64_t v = 0;
        if (!KindName(maTok.text, v)) Fail(t, "unknown name '" + maTok.text + "'");
        Advance();
        return v;
      }
      Advance();
      return p->second;
    }
    Advance();
    return d->second;
  }
  Fail(t, "expected a number" + Found());
}

// The three operators have equal rank and apply from left to right, unlike in C: 1 | 1 + 1 is 2
// here, where C would give 3. Parentheses change the order.
int64_t Parser::Expr() {
  int64_t v = Term();
  for (;;) {
    if (IsPunct("|")) {
      Advance();
      v |= Term();
    } else if (IsPunct("+")) {
      Advance();
      v += Term();
    } else if (IsPunct("-")) {
      Advance();
      v -= Term();
    } else {
      break;
    }
    // Tested after each operator, so a long chain cannot overflow the 64-bit value. The range
    // holds signed and unsigned 32-bit numbers alike. A lone term leaves without this test, and
    // callers that need bounds go through Value.
    if (v > 0xFFFFFFFFll || v < -0x80000000ll) Fail(maTok, "value out of range");
  }
  return v;
}

// Both bounds are allowed values. The first token is kept so that the error points to the start of
// the expression: 'sysmodal 2', read with bounds 0 and 1, gives 'sysmodal out of range (0 to 1)'.
int64_t Parser::Value(int64_t nMin, int64_t nMax, const char* pWhat) {
  Token t = maTok;
  int64_t v = Expr();
  if (v < nMin || v > nMax)
    Fail(t, std::string(pWhat) + " out of range (" + std::to_string(nMin) + " to " +
                std::to_string(nMax) + ")");
  return v;
}

void Parser::OptionalSemicolon() {
  if (IsPunct(";")) Advance();
}

void Parser::Add(std::vector<Resource>& rOut, const Token& rAt, uint16_t nType, uint16_t nId,
         Bytes&& rBytes) {
  if (nType == kTypeMarker && nId == kMarkerId)
    Fail(rAt, "type 0x102 id 131 is the marker resource, which the compiler adds itself");
  // The insert tests and claims the key in one step, and the set also holds the resources of
  // earlier scripts. The same id under another type is no duplicate.
  if (!maSeen.insert(Key(nType, nId)).second)
    Fail(rAt, "a resource of type " + Hex(nType) + " with id " + std::to_string(nId) +
                  " is already defined");
  rOut.push_back({nType, nId, std::move(rBytes)});
}

void Parser::TopLevel(std::vector<Resource>& rOut) {
  // Kept because maTok moves on; errors about the statement as a whole point to its first word.
  Token at = maTok;
  if (IsIdent("define")) {
    Advance();
    Token nameTok = maTok;
    std::string name = Ident("a name");
    if (IsKeyword(name)) Fail(nameTok, "'" + name + "' is a keyword");
    int64_t v = Expr();
    EndStatement();
    // Set as soon as the ';' is consumed, so that a duplicate name does not make Run skip the
    // statement after it.
    mbStatementRead = true;
    if (!maDefines.emplace(name, v).second) Fail(nameTok, "'" + name + "' is already defined");
    // The name can be used from the next statement on; this list tells Run which names to hand to
    // later scripts if the script succeeds.
    maNewDefines.push_back(name);
    return;
  }
  if (IsIdent("binary")) {
    Advance();
    uint16_t type = Id();
    uint16_t id = Id();
    Token fileTok = maTok;
    std::string file = Text();
    EndStatement();
    mbStatementRead = true;
    // Read only after the statement's end, so a file that cannot be read costs this statement
    // alone and the following one is still parsed.
    Bytes data = ReadFile(fileTok, file);
    Add(rOut, at, type, id, std::move(data));
    return;
  }
  // Tested before Definition, which would take these words as records. The bytes are added as they
  // come, without the record header that Finish writes.
  if (IsIdent("bitmap") || IsIdent("icon") || IsIdent("pointer")) {
    std::string kind = maTok.text;
    Advance();
    Resource res = ParseImageStatement(*this, at, kind);
    Add(rOut, at, res.type, res.id, std::move(res.bytes));
    return;
  }
  Record rec;
  if (!Definition(rec)) Fail(at, "expected a resource definition" + Found());
  // From here on errors concern a statement read to its end, such as a record too large or an id
  // used twice.
  mbStatementRead = true;
  Bytes bytes = Finish(at, rec);
  Add(rOut, at, rec.type, rec.id, std::move(bytes));
}

Bytes Parser::ReadFile(const Token& rAt, const std::string& rName) {
  // Comes before any access to the file system, so with files disallowed a script cannot even find
  // out whether one exists.
  if (!mrOptions.allowFiles) Fail(rAt, "files cannot be read here");
  std::filesystem::path p(rName);
  // Relative names start from the script's directory, not from the directory the compiler was run
  // in.
  if (p.is_relative()) p = maBaseDir / p;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) Fail(rAt, "cannot read file '" + rName + "'");
  auto size = std::filesystem::file_size(p, ec);
  // The size is tested before the buffer is allocated.
  if (ec || size > kMaxFileSize) Fail(rAt, "file '" + rName + "' is too large");
  std::ifstream in(p, std::ios::binary);
  Bytes data(static_cast<size_t>(size));
  // Exactly the measured size must arrive, so a file that has shrunk meanwhile is an error. An
  // empty file gives empty data.
  if (!in || !in.read(reinterpret_cast<char*>(data.data()), std::streamsize(size)))
    Fail(rAt, "cannot read file '" + rName + "'");
  // Recorded only once the read has succeeded; main writes this list to the dependency file.
  mrModule.inputs.push_back(std::filesystem::absolute(p, ec).string());
  return data;
}

// Puts an 8-byte header of four 16-bit words before the data: id, type, global size, local size.
// The local size covers the header and the local data, the global size the sub-records too. With
// 10 local bytes and 20 of sub-records they are 18 and 38. The global size must fit its word,
// hence the limit of 0xFFFF.
Bytes Parser::Finish(const Token& rAt, const Record& r) {
  size_t local = 8 + r.local.size();
  size_t global = local + r.subs.size();
  if (global > 0xFFFF) Fail(rAt, "record too large (" + std::to_string(global) + " bytes)");
  Bytes b;
  Put16(b, r.id);
  Put16(b, r.type);
  // An override of 0 or more changes only the number in the header; the bytes written and the
  // limit above follow the real sizes.
  Put16(b, r.globalOverride >= 0 ? uint32_t(r.globalOverride) : uint32_t(global));
  Put16(b, r.localOverride >= 0 ? uint32_t(r.localOverride) : uint32_t(local));
  b.insert(b.end(), r.local.begin(), r.local.end());
  b.insert(b.end(), r.subs.begin(), r.subs.end());
  return b;
}

// A record definition of any kind; FALSE (nothing consumed) when the token starts none.
bool Parser::Definition(Record& r) {
  Token at = maTok;
  // Kind parsers call Definition again for records inside records, so the guard bounds that
  // recursion as well.
  Nesting guard(*this, at);
  if (maTok.kind != Tok::Ident) return false;
  auto kind = Kinds().find(maTok.text);
  if (kind == Kinds().end()) return false;
  // Copied before Advance replaces the token, as the kind's parser still needs it.
  std::string keyword = maTok.text;
  Advance();
  kind->second(*this, keyword, r);
  return true;
}

// The names are literals, so the pointer stays valid and is not to be freed. Callers must be ready
// for null.
const char* TypeName(uint16_t nType) {
  switch (nType) {
    case kTypePointer: return "pointer";
    case kTypeBitmap: return "bitmap";
    case kTypeMarker: return "marker";
    case kTypeApplication: return "application";
    case kTypeResource: return "Resource";
    case kTypeString: return "String";
    case 0x112: return "Icon";
    case 0x113: return "Bitmap";
    case 0x114: return "Pointer";
    case 0x115: return "Brush";
    case 0x116: return "Color";
    case kTypeFont: return "Font";
    case 0x118: return "Pen";
    case 0x119: return "MapMode";
    case kTypeAccelerator: return "Accelerator";
    case 0x11B: return "accelerator entry";
    case kTypeMenu: return "Menu";
    case 0x11D: return "menu item";
    case 0x11E: return "OutputDevice";
    case 0x11F: return "KeyCode";
    case kTypeWindow: return "Window";
    case kTypeWorkWindow: return "WorkWindow";
    case kTypeDialog: return "Dialog";
    case kTypeModelessDialog: return "ModelessDialog";
    case kTypeModalDialog: return "ModalDialog";
    case 0x13D: return "FileDialog";
    case 0x141: return "FontDialog";
    case kTypeMessBox: return "MessBox";
    case kTypeMessBox + 1: return "InfoBox";
    case kTypeMessBox + 2: return "WarningBox";
    case kTypeMessBox + 3: return "ErrorBox";
    case kTypeMessBox + 4: return "QueryBox";
    case kTypeMDIWindow: return "MDIWindow";
    case kTypeFloatingWindow: return "FloatingWindow";
    case kTypeTime: return "Time";
    case kTypeDate: return "Date";
    case kTypeInternational: return "International";
    default: return nullptr;
  }
}

bool CompileScript(const std::string& rText, const std::string& rFileName, Module& rModule,
                   std::vector<Diagnostic>& rDiags, const Options& rOptions) {
  // A parser serves one script; what has to last between scripts lives in rModule.
  Parser p(rText, rFileName, rModule, rDiags, rOptions);
  return p.Run();
}

bool CompileFile(const std::string& rPath, Module& rModule, std::vector<Diagnostic>& rDiags) {
  std::error_code ec;
  // When file_size fails it answers the largest value of its type, which is over the limit, so
  // that failure is refused here too.
  if (!std::filesystem::is_regular_file(rPath, ec) ||
      std::filesystem::file_size(rPath, ec) > kMaxFileSize) {
    // Line and column 0 mark an error of the file as a whole.
    rDiags.push_back({rPath, 0, 0, "cannot read the script"});
    return false;
  }
  std::ifstream in(rPath, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  // An empty script sets the failure bit of 's', not of 'in', so it passes this test and compiles
  // to nothing.
  if (!in) {
    rDiags.push_back({rPath, 0, 0, "cannot read the script"});
    return false;
  }
  // Recorded before compiling, so the script precedes the files it names in the list.
  rModule.inputs.push_back(std::filesystem::absolute(rPath, ec).string());
  return CompileScript(s.str(), rPath, rModule, rDiags);
}

}  // namespace qxrc
