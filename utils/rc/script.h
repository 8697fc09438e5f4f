// The parser of the script language and the record kinds it knows (docs/resources.md).
// The parser reads statements and the forms every kind shares (names, expressions,
// strings); each record kind parses its own body in a file of its own, beside the writer of
// its local data, and is listed once in the table of kinds in parser.cpp.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "lexer.h"
#include "rc.h"

namespace qxrc {

// One record being written: header, local data and sub-records.
struct Record {
  uint16_t id = 0;
  uint16_t type = 0;
  Bytes local;
  Bytes subs;
  long globalOverride = -1;
  long localOverride = -1;
};

// A statement that failed; its error is reported (or it had one already).
struct ParseError {};

// A string field: its bytes, a zero byte, padded to an even size.
void PutString(Bytes& r, const std::string& rText);
std::string Hex(uint32_t v);

class Parser {
 public:
  Parser(const std::string& rText, const std::string& rFile, Module& rModule,
         std::vector<Diagnostic>& rDiags, const Options& rOptions);
  bool Run();

  // Tokens: the current one, and moving on.
  const Token& Current() const { return maTok; }
  void Advance();
  bool IsPunct(const char* p) const { return maTok.kind == Tok::Punct && maTok.text == p; }
  bool IsIdent(const char* p) const { return maTok.kind == Tok::Ident && maTok.text == p; }
  void Expect(const char* p);
  void EndStatement() { Expect(";"); }
  void OptionalSemicolon();
  // ", found ..." naming the current token, for messages.
  std::string Found() const;
  std::string Ident(const char* pWhat);
  std::string Text();  // adjacent strings join
  // An expression within [nMin, nMax]; pWhat names it in the message.
  int64_t Value(int64_t nMin, int64_t nMax, const char* pWhat);
  uint16_t Id() { return uint16_t(Value(0, 0xFFFF, "id")); }
  uint16_t U16() { return uint16_t(Value(-0x8000, 0xFFFF, "16-bit value")); }
  uint32_t U32() { return uint32_t(Value(-0x80000000ll, 0xFFFFFFFFll, "32-bit value")); }
  uint8_t Byte() { return uint8_t(Value(-0x80, 0xFF, "byte value")); }
  // Reports rMsg at t (the statement's first error only) and abandons the statement.
  [[noreturn]] void Fail(const Token& t, const std::string& rMsg);
  // Every token of the statement is read: an error after this skips nothing.
  void StatementRead() { mbStatementRead = true; }

  // A record definition of any kind; FALSE (nothing consumed) when the token starts none.
  bool Definition(Record& r);
  // The header in front of local data and sub-records; sizes checked against 16 bits.
  Bytes Finish(const Token& rAt, const Record& r);
  // A file the script names, relative to the script's folder.
  Bytes ReadFile(const Token& rAt, const std::string& rName);

 private:
  const std::string& mrFile;
  Module& mrModule;
  std::vector<Diagnostic>& mrDiags;
  const Options& mrOptions;
  Lexer maLexer;
  Token maTok;
  int mnDepth = 0;  // braces open in the current statement
  bool mbStatementRead = false;
  size_t mnStatementDiags = 0;  // diagnostics before the statement: it reports one at most
  std::map<std::string, int64_t> maDefines;
  std::vector<std::string> maNewDefines;  // this script's, in order
  std::set<uint32_t> maSeen;
  std::filesystem::path maBaseDir;

  // Expressions and records nest; deeper than this is refused rather than recursed into.
  static constexpr int kMaxNesting = 64;
  int mnNesting = 0;
  struct Nesting {
    Parser& p;
    Nesting(Parser& rP, const Token& rAt);
    ~Nesting() { --p.mnNesting; }
  };

  void Report(int line, int col, const std::string& rMsg);
  void Recover();
  int64_t Term();
  int64_t Expr();
  void TopLevel(std::vector<Resource>& rOut);
  void Add(std::vector<Resource>& rOut, const Token& rAt, uint16_t nType, uint16_t nId,
           Bytes&& rBytes);
};

// A field of a body that keeps the fields given as bits of rSet: marks nSlot, or fails with
// "unknown field" (of rOf) when nSlot < 0 and "given twice" when it is marked. rAt: the name.
void MarkField(Parser& p, const Token& rAt, int nSlot, const std::string& rOf, unsigned& rSet);

// Counts how deep records of one kind nest inline (rDepth, one counter per kind); deeper than
// nMax fails the statement at rAt with pMsg.
class InlineDepth {
 public:
  InlineDepth(Parser& p, const Token& rAt, int& rDepth, int nMax, const char* pMsg) : mrDepth(rDepth) {
    if (++mrDepth > nMax) {
      --mrDepth;
      p.Fail(rAt, pMsg);
    }
  }
  ~InlineDepth() { --mrDepth; }
  InlineDepth(const InlineDepth&) = delete;
  InlineDepth& operator=(const InlineDepth&) = delete;

 private:
  int& mrDepth;
};

// ==== record kinds ====
// Each parses a definition after its keyword (rKeyword, consumed) into r: id, type and
// local data.
using KindParser = void (*)(Parser& p, const std::string& rKeyword, Record& r);

void ParseString(Parser& p, const std::string& rKeyword, Record& r);         // records.cpp
void ParseRawRecord(Parser& p, const std::string& rKeyword, Record& r);      // records.cpp
void ParseTimeOrDate(Parser& p, const std::string& rKeyword, Record& r);     // timedate.cpp
void ParseInternational(Parser& p, const std::string& rKeyword, Record& r);  // international.cpp
void ParseApplication(Parser& p, const std::string& rKeyword, Record& r);    // application.cpp
void ParseColor(Parser& p, const std::string& rKeyword, Record& r);          // drawing.cpp
void ParseDrawing(Parser& p, const std::string& rKeyword, Record& r);        // drawing.cpp
void ParseFont(Parser& p, const std::string& rKeyword, Record& r);           // font.cpp
void ParseImageRecord(Parser& p, const std::string& rKeyword, Record& r);    // imagerecords.cpp
void ParseWindow(Parser& p, const std::string& rKeyword, Record& r);         // window.cpp
void ParsePointer(Parser& p, const std::string& rKeyword, Record& r);        // window.cpp
void ParseMessBox(Parser& p, const std::string& rKeyword, Record& r);        // messbox.cpp
void ParseSystemDialog(Parser& p, const std::string& rKeyword, Record& r);   // sysdialog.cpp
bool MessBoxName(const std::string& rName, int64_t& rValue);                 // messbox.cpp
void ParseControl(Parser& p, const std::string& rKeyword, Record& r);        // controls.cpp
void ParseKeyCode(Parser& p, const std::string& rKeyword, Record& r);        // accel.cpp
void ParseAccelerator(Parser& p, const std::string& rKeyword, Record& r);    // accel.cpp
void ParseBar(Parser& p, const std::string& rKeyword, Record& r);            // bars.cpp
bool BarsName(const std::string& rName, int64_t& rValue);                    // bars.cpp
void ParseFormatted(Parser& p, const std::string& rKeyword, Record& r);      // formatted.cpp
bool FieldUnitName(const std::string& rName, int64_t& rValue);               // formatted.cpp
void ParseDateField(Parser& p, const std::string& rKeyword, Record& r);      // datefields.cpp
bool DateFieldName(const std::string& rName, int64_t& rValue);               // datefields.cpp
// A key written at the current token (Ctrl+N, KEYFN_COPY) as a complete key code record.
Bytes InlineKeyCode(Parser& p);                                              // accel.cpp
void ParseMenu(Parser& p, const std::string& rKeyword, Record& r);           // menu.cpp
void ParseToolBoxItem(Parser& p, const std::string& rKeyword, Record& r);    // toolbox.cpp
void ParseLibControl(Parser& p, const std::string& rKeyword, Record& r);     // toolbox.cpp
bool ToolBoxName(const std::string& rName, int64_t& rValue);                 // toolbox.cpp
// The body of a window record into rLocal. rExtra is offered every field first (at its name,
// not consumed): TRUE when it read the field through its end.
using WindowExtra = std::function<bool(const Token& rAt, const std::string& rName)>;
void WindowRecordBody(Parser& p, Bytes& rLocal, const WindowExtra& rExtra);

// Bodies that other kinds embed.
void DrawingBody(Parser& p, const std::string& rKind, Record& r);  // pen, brush, mapmode ...
Bytes EmbeddedColor(Parser& p, const Token& rAt);
// An item of an output device (pen, background, fill, mapmode, font) as a complete record.
Bytes OutputDeviceItem(Parser& p, const Token& rAt, const std::string& rName);
void ImageRecordBody(Parser& p, const std::string& rKind, Record& r);
void PointerBody(Parser& p, Bytes& rLocal);

// The top-level statements bitmap, icon and pointer (image.cpp), after the keyword: an
// image file turned into a platform resource, or a library record naming one. rAt is the
// statement's start.
Resource ParseImageStatement(Parser& p, const Token& rAt, const std::string& rKind);

}  // namespace qxrc
