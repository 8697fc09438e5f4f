// The script language: lexer, parser and record writer.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "cp850.h"
#include "rc.h"

namespace qxrc {

// Gives "file:line:column: error: message". A script that cannot be read is reported with line and
// column 0, since the error belongs to no place in the text.
std::string Format(const Diagnostic& rDiag) {
  std::ostringstream s;
  s << rDiag.file << ":" << rDiag.line << ":" << rDiag.column << ": error: " << rDiag.message;
  return s.str();
}

namespace {

// 64 * 2^20 = 67108864 bytes. The limit holds for scripts and for the files they name, and is
// tested before the contents are read into memory.
constexpr size_t kMaxFileSize = 64u << 20;
// Counted per run: Run starts no new statement once it has added this many, and diagnostics an
// earlier script left in the list do not count.
constexpr size_t kMaxErrors = 50;

enum class Tok { End, Ident, Number, String, Punct, Bad };

// A Bad token stands for text the lexer refused; its error is already reported.
struct Token {
  Tok kind = Tok::End;
  std::string text;  // identifier, punctuation, or the string's bytes (code page 850)
  // For a Number, 0 to 0xFFFFFFFF: the lexer has no negative numbers, a minus sign is a Punct
  // token that Term and Expr apply.
  int64_t value = 0;
  int line = 1;
  int column = 1;
};

// Carries no text, because the message goes to the diagnostics before the throw. Lexer::Next
// catches the lexer's own and turns them into Bad tokens; Run catches those of the parser.
struct ParseError {};

// Reports a lexical error once and answers a Bad token that spans the whole refused text
// (the rest of a string up to its closing quote, the rest of a number), so that the parser
// goes on after it and no follow-on error arises from its remains.
class Lexer {
 public:
  // The lexer keeps a reference to the text, not a copy, so the string has to outlive it.
  Lexer(const std::string& rText, std::function<void(int, int, const std::string&)> fnError)
      : mrText(rText), mfnError(std::move(fnError)) {
    // The mark is stepped over without Get, so the first character after it still has column 1.
    if (mrText.compare(0, 3, "\xEF\xBB\xBF") == 0) mnPos = 3;  // a UTF-8 byte-order mark
  }

  // While quiet, refused text becomes Bad tokens without a report (skipping a failed statement).
  void SetQuiet(bool bQuiet) { mbQuiet = bQuiet; }

  // Does not let a ParseError out: a lexical failure comes back as a Bad token, and the parser
  // decides what to do when it meets it.
  Token Next() {
    Token t;
    try {
      SkipSpace();
      t.line = mnLine;
      t.column = mnCol;
      // The token is still of kind End here. Since the position no longer moves, further calls
      // answer End again.
      if (mnPos >= mrText.size()) return t;
      char c = mrText[mnPos];
      if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
        t.kind = Tok::Ident;
        while (mnPos < mrText.size() &&
               (std::isalnum(static_cast<unsigned char>(mrText[mnPos])) || mrText[mnPos] == '_'))
          t.text += Get();
      } else if (std::isdigit(static_cast<unsigned char>(c))) {
        t.kind = Tok::Number;
        ReadNumber(t);
      } else if (c == '"') {
        t.kind = Tok::String;
        ReadString(t);
      } else if (std::strchr("{};,|+-()", c) && c != '\0') {
        // strchr also finds the terminator of its list, so the test for '\0' is needed: a NUL byte
        // in the text must reach UnexpectedCharacter instead of becoming punctuation.
        t.kind = Tok::Punct;
        t.text = Get();
      } else {
        UnexpectedCharacter(t);
      }
    } catch (const ParseError&) {
      // The kind was set before the reading began and part of the text may have been collected, so
      // both are replaced.
      t.kind = Tok::Bad;
      t.text.clear();
    }
    return t;
  }

 private:
  const std::string& mrText;
  std::function<void(int, int, const std::string&)> mfnError;
  size_t mnPos = 0;
  int mnLine = 1;
  int mnCol = 1;  // in characters: the continuation bytes of UTF-8 take no column
  bool mbQuiet = false;

  // Makes a byte fit for a message: 'A' stays as it is, byte 7 becomes the four characters \x07.
  static std::string Printable(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) return std::string(1, c);
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", u);
    return buf;
  }
  // Quiet mode drops the report but not the throw, so the refused text still becomes a Bad token.
  [[noreturn]] void Fail(int line, int col, const std::string& rMsg) {
    if (!mbQuiet) mfnError(line, col, rMsg);
    throw ParseError();
  }
  // Consumes one byte and keeps the position right, so text that may hold line ends or UTF-8 has
  // to be consumed through here. The caller makes sure that a byte is left.
  char Get() {
    char c = mrText[mnPos++];
    if (c == '\n') {
      ++mnLine;
      mnCol = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++mnCol;
    }
    return c;
  }
  // Answers NUL past the end, which lets callers look ahead without a bounds test. A real NUL byte
  // looks the same, so loops that must tell the two apart test the position.
  char Peek(size_t n = 0) const {
    return mnPos + n < mrText.size() ? mrText[mnPos + n] : '\0';
  }
  bool AtEnd() const { return mnPos >= mrText.size(); }
  // The bytes of one UTF-8 character after its lead byte c (consumed); -1 when c leads none
  // or the sequence is broken, with nothing more consumed.
  int ReadUtf8(unsigned char c, uint32_t& rCp) {
    // The lead byte tells how many bytes follow: 110xxxxx one, 1110xxxx two, 11110xxx three. A
    // stray continuation byte matches none of these and gives -1.
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return -1;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes. For C3 A9 this is 3, and the loop below makes 3 << 6 | 0x29 = U+00E9.
    rCp = c & (0x3F >> extra);
    // All continuation bytes are looked at before one is consumed, so a broken sequence leaves the
    // position just after the lead byte.
    for (int i = 0; i < extra; ++i)
      if (AtEnd() || (static_cast<unsigned char>(Peek(i)) & 0xC0) != 0x80) return -1;
    uint32_t cp = rCp;
    for (int i = 0; i < extra; ++i) cp = cp << 6 | (static_cast<unsigned char>(Peek(i)) & 0x3F);
    // Overlong forms (a zero byte written in two), surrogates and values past U+10FFFF.
    static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    // C0 80, for instance, decodes to 0, which is below the 0x80 that a two-byte form must reach,
    // and is refused.
    if (cp < kMin[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return -1;
    for (int i = 0; i < extra; ++i) Get();
    rCp = cp;
    return extra;
  }
  void UnexpectedCharacter(const Token& t) {
    // Does not return normally. The character is consumed before the failure, so that the next
    // call of Next starts behind it; otherwise the same character would be refused without end.
    size_t start = mnPos;
    unsigned char c = static_cast<unsigned char>(Get());
    if (c == 0) Fail(t.line, t.column, "unexpected NUL byte");
    if (c < 0x80)
      Fail(t.line, t.column, "unexpected character '" + Printable(char(c)) + "'");
    uint32_t cp;
    if (ReadUtf8(c, cp) < 0) Fail(t.line, t.column, "text is not UTF-8");
    Fail(t.line, t.column, "unexpected character '" + mrText.substr(start, mnPos - start) + "'");
  }
  void SkipSpace() {
    for (;;) {
      if (mnPos >= mrText.size()) return;
      char c = Peek();
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        Get();
      } else if (c == '#' || (c == '/' && Peek(1) == '/')) {
        while (mnPos < mrText.size() && Peek() != '\n') Get();
      } else if (c == '/' && Peek(1) == '*') {
        int line = mnLine, col = mnCol;
        Get();
        Get();
        for (;;) {
          if (mnPos >= mrText.size()) Fail(line, col, "comment not closed");
          if (Peek() == '*' && Peek(1) == '/') {
            Get();
            Get();
            break;
          }
          Get();
        }
      } else {
        return;
      }
    }
  }
  void ReadNumber(Token& t) {
    uint64_t v = 0;
    // Peek is enough for this test: at the end of the text it gives NUL, which is neither 'x' nor
    // a digit.
    bool hex = Peek() == '0' && (Peek(1) == 'x' || Peek(1) == 'X');
    if (hex) {
      Get();
      Get();
      if (!std::isxdigit(static_cast<unsigned char>(Peek())))
        NumberFail(t, "hexadecimal number without digits");
    }
    // Takes letters as well as digits, so "12ab" is one refused number and not the number 12
    // followed by a name.
    while (std::isalnum(static_cast<unsigned char>(Peek()))) {
      char c = Get();
      int d;
      if (c >= '0' && c <= '9')
        d = c - '0';
      else if (hex && std::isxdigit(static_cast<unsigned char>(c)))
        d = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
      else
        NumberFail(t, std::string("bad digit '") + Printable(c) + "' in number");
      v = v * (hex ? 16 : 10) + uint64_t(d);
      // Tested after each digit, so v is at most 0xFFFFFFFF before the next multiplication and the
      // 64-bit value cannot wrap, however many digits follow.
      if (v > 0xFFFFFFFFull) NumberFail(t, "number too large");
    }
    t.value = int64_t(v);
  }
  // The rest of the number's letters and digits belong to the refused token.
  [[noreturn]] void NumberFail(const Token& t, const std::string& rMsg) {
    while (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_') Get();
    Fail(t.line, t.column, rMsg);
  }
  // Skips to just after the string's closing quote, or to the end of its line.
  [[noreturn]] void StringFail(int line, int col, const std::string& rMsg) {
    while (!AtEnd() && Peek() != '\n') {
      char c = Get();
      if (c == '"') break;
      // An escaped quote must not end the skipping, so the character after a backslash is consumed
      // with it. A line end is left alone, as a string does not go beyond its line.
      if (c == '\\' && !AtEnd() && Peek() != '\n') Get();
    }
    Fail(line, col, rMsg);
  }
  void ReadString(Token& t) {
    Get();  // opening quote
    for (;;) {
      if (mnPos >= mrText.size() || Peek() == '\n') Fail(t.line, t.column, "string not closed");
      // The place of this character: errors about a single character or escape point at it, while
      // an unclosed string is reported at its opening quote.
      int line = mnLine, col = mnCol;
      unsigned char c = static_cast<unsigned char>(Get());
      if (c == '"') break;
      uint32_t cp;
      if (c == '\\') {
        if (mnPos >= mrText.size() || Peek() == '\n') Fail(t.line, t.column, "string not closed");
        char e = Get();
        switch (e) {
          case 'n': cp = '\n'; break;
          case 't': cp = '\t'; break;
          case 'r': cp = '\r'; break;
          case '\\': cp = '\\'; break;
          case '"': cp = '"'; break;
          case 'x': {
            int v = 0;
            for (int i = 0; i < 2; ++i) {
              // At the end of the text Peek gives NUL, which is no hexadecimal digit, so a cut-off
              // escape ends in StringFail.
              char h = Peek();
              if (!std::isxdigit(static_cast<unsigned char>(h)))
                StringFail(line, col, "\\x takes two hexadecimal digits");
              Get();
              // For \x4F the first round gives 4 and the second 4 * 16 + 15 = 79.
              v = v * 16 + (std::isdigit(static_cast<unsigned char>(h))
                                ? h - '0'
                                : std::tolower(static_cast<unsigned char>(h)) - 'a' + 10);
            }
            // PutString ends its text with a zero byte, so a zero inside would cut the string
            // short for a reader.
            if (v == 0) StringFail(line, col, "a string cannot hold a zero byte");
            t.text += char(v);  // a byte of code page 850 as it stands
            // Goes on with the loop over the string, past the Unicode conversion below: the byte
            // is already in the target code page.
            continue;
          }
          default: {
            std::string shown = Printable(e);
            uint32_t u;
            // Start of the escaped character, already consumed by Get. If it is a multi-byte
            // character the message shows all of it, not just its lead byte.
            size_t start = mnPos - 1;
            if (static_cast<unsigned char>(e) >= 0x80 && ReadUtf8(static_cast<unsigned char>(e), u) >= 0)
              shown = mrText.substr(start, mnPos - start);
            StringFail(line, col, "unknown escape '\\" + shown + "'");
          }
        }
      } else if (c < 0x80) {
        if (c == 0) StringFail(line, col, "NUL byte in string");
        // A tab may stand in a string as it is; line ends were refused above, and other control
        // characters need an escape.
        if (c < 0x20 && c != '\t') StringFail(line, col, "control character in string");
        cp = c;
      } else if (ReadUtf8(c, cp) < 0) {
        StringFail(line, col, "text is not UTF-8");
      }
      // Characters and the simple escapes alike arrive here as code points; a negative answer
      // means that the code page has no such character.
      int b = cp850::FromUnicode(cp);
      if (b < 0) StringFail(line, col, "character not in code page 850");
      t.text += char(b);
    }
  }
};

// One record being written: header, local data and sub-records.
struct Record {
  uint16_t id = 0;
  uint16_t type = 0;
  Bytes local;
  Bytes subs;
  // -1 leaves the size to Finish. Another value replaces the number in the header without changing
  // the bytes that are written.
  long globalOverride = -1;
  long localOverride = -1;
};

// Value kinds of International fields.
enum class Kind { U16, Byte, Bool, String };

// Ties a field name of the script to its place in the output: which of the two masks, which bit,
// and how the value is stored.
struct IntlField {
  const char* name;
  int mask;  // 0 first, 1 second
  int bit;
  Kind kind;
};

// The first mask uses all 16 bits, the second bits 0 to 8. International writes the second mask's
// values with a loop of nine, so a field added at bit 9 needs that bound raised, or its bit would
// be set with no value behind it.
const IntlField kIntlFields[] = {
    {"language", 0, 0, Kind::U16},
    {"country", 0, 1, Kind::U16},
    {"dateformat", 0, 2, Kind::Byte},
    {"datedayleadingzero", 0, 3, Kind::Bool},
    {"datemonthleadingzero", 0, 4, Kind::Bool},
    {"datecentury", 0, 5, Kind::Bool},
    {"longdateformat", 0, 6, Kind::Byte},
    {"longdatedayofweekformat", 0, 7, Kind::Byte},
    {"longdatedayofweekseparator", 0, 8, Kind::String},
    {"longdatedayleadingzero", 0, 9, Kind::Bool},
    {"longdatedayseparator", 0, 10, Kind::String},
    {"longdatemonthformat", 0, 11, Kind::Byte},
    {"longdatemonthseparator", 0, 12, Kind::String},
    {"longdatecentury", 0, 13, Kind::Bool},
    {"longdateyearseparator", 0, 14, Kind::String},
    {"timeformat", 0, 15, Kind::Byte},
    {"timeleadingzero", 1, 0, Kind::Bool},
    {"timeam", 1, 1, Kind::String},
    {"timepm", 1, 2, Kind::String},
    {"numleadingzero", 1, 3, Kind::Bool},
    {"numdigits", 1, 4, Kind::U16},
    {"currpositiveformat", 1, 5, Kind::U16},
    {"currnegativeformat", 1, 6, Kind::U16},
    {"currdigits", 1, 7, Kind::U16},
    {"numtrailingzeros", 1, 8, Kind::Bool},
};

// Names that need no define. Term looks into the script's defines first, so a define of the same
// name takes precedence over an entry here.
const std::map<std::string, int64_t>& Predefined() {
  static const std::map<std::string, int64_t> m = {
      {"yes", 1}, {"no", 0}, {"true", 1}, {"false", 0}, {"on", 1}, {"off", 0},
      {"MDY", 0}, {"DMY", 1}, {"YMD", 2},
      {"DAYOFWEEK_NONE", 0}, {"DAYOFWEEK_SHORT", 1}, {"DAYOFWEEK_LONG", 2},
      {"MONTH_NORMAL", 0}, {"MONTH_ZERO", 1}, {"MONTH_SHORT", 2}, {"MONTH_LONG", 3},
      {"HOUR_12", 0}, {"HOUR_24", 1},
  };
  return m;
}

// Appends the text, a zero byte, and a second one if the whole buffer would have an odd length. In
// a buffer of even length "ab" takes 4 bytes (one of padding) and "abc" takes 4 as well (none).
void PutString(Bytes& r, const std::string& rText) {
  r.insert(r.end(), rText.begin(), rText.end());
  r.push_back(0);
  // The length of the buffer counts, not that of the text: after a single byte written by "bytes",
  // "ab" and its zero already make 4 and no padding follows.
  if (r.size() % 2) r.push_back(0);
}

class Compiler {
 public:
  // The text and the file name are held by reference and must outlive the compiler. The lexer's
  // callback captures this; it is first called from Advance, when the members are all constructed.
  Compiler(const std::string& rText, const std::string& rFile, Module& rModule,
           std::vector<Diagnostic>& rDiags, const Options& rOptions)
      : mrFile(rFile),
        mrModule(rModule),
        mrDiags(rDiags),
        mrOptions(rOptions),
        maLexer(rText, [this](int l, int c, const std::string& m) { Report(l, c, m); }) {
    // Resources and defines already in the module are taken over, so a script can use the names of
    // scripts compiled into the module before it, and its duplicates of their resources are
    // refused.
    for (const Resource& r : rModule.resources) maSeen.insert(Key(r.type, r.id));
    for (const auto& [name, value] : rModule.defines) maDefines.emplace(name, value);
    std::error_code ec;
    maBaseDir = std::filesystem::path(rFile).parent_path();
  }

  // Compiles all statements into a local list and hands the list to the module at the end,
  // provided no error was added. An instance serves for one run, as the lexer is not rewound.
  bool Run() {
    size_t before = mrDiags.size();
    std::vector<Resource> out;
    try {
      Advance();
    } catch (const ParseError&) {
      return false;
    }
    // One round per statement. After an error the loop goes on with the next statement, so that
    // one run can report several errors.
    while (maTok.kind != Tok::End && mrDiags.size() - before < kMaxErrors) {
      mnDepth = 0;
      mnNesting = 0;
      mbStatementRead = false;
      // Taken when the statement's first token is already read; Fail compares against it to tell
      // whether this statement has reported something.
      mnStatementDiags = mrDiags.size();
      try {
        TopLevel(out);
      } catch (const ParseError&) {
        // If the statement was read to its end, the current token already belongs to the next one,
        // and skipping would lose that statement.
        if (!mbStatementRead) Recover();
      }
    }
    // One error is enough to withhold the resources and defines of the whole script; diagnostics
    // that were there before the run do not count.
    if (mrDiags.size() != before) return false;
    for (Resource& r : out) mrModule.resources.push_back(std::move(r));
    for (const std::string& name : maNewDefines) mrModule.defines.emplace_back(name, maDefines[name]);
    return true;
  }

 private:
  const std::string& mrFile;
  Module& mrModule;
  std::vector<Diagnostic>& mrDiags;
  const Options& mrOptions;
  Lexer maLexer;
  Token maTok;
  // Changed when a brace is consumed, not when it becomes the current token; Recover relies on
  // this.
  int mnDepth = 0;  // braces open in the current statement
  bool mbStatementRead = false;  // all its tokens consumed: a later error skips nothing
  size_t mnStatementDiags = 0;   // diagnostics before the statement: it reports one at most
  std::map<std::string, int64_t> maDefines;
  std::vector<std::string> maNewDefines;  // this script's, in order
  std::set<uint32_t> maSeen;
  std::filesystem::path maBaseDir;

  // The type in the high half, the id in the low half: type 0x110, id 5 gives 0x01100005. Two
  // resources clash when both are equal.
  static uint32_t Key(uint16_t t, uint16_t i) { return uint32_t(t) << 16 | i; }

  // Expressions and records nest; deeper than this is refused rather than recursed into.
  static constexpr int kMaxNesting = 64;
  // Shared by Term and Definition, so parentheses, minus signs and records inside one another draw
  // on the same 64 levels.
  int mnNesting = 0;
  struct Nesting {
    Compiler& c;
    Nesting(Compiler& rC, const Token& rAt) : c(rC) {
      if (++c.mnNesting > kMaxNesting) {
        // A constructor that throws gets no destructor call, so the level has to be given back
        // here.
        --c.mnNesting;
        c.Fail(rAt, "nested too deeply");
      }
    }
    ~Nesting() { --c.mnNesting; }
  };

  void Report(int line, int col, const std::string& rMsg) {
    mrDiags.push_back({mrFile, line, col, rMsg});
  }
  // A statement reports its first error only; a Bad token's error is the lexer's, made already.
  [[noreturn]] void Fail(const Token& t, const std::string& rMsg) {
    // The current token is tested as well as t: if it is Bad, the complaint is a consequence of
    // text the lexer has already reported. The last test keeps a statement to one message.
    if (t.kind != Tok::Bad && maTok.kind != Tok::Bad && mrDiags.size() == mnStatementDiags)
      Report(t.line, t.column, rMsg);
    throw ParseError();
  }
  void Advance() {
    // Counts the brace being left behind. While "{" is the current token its block is not counted
    // yet, and while "}" is current its block still is.
    if (maTok.kind == Tok::Punct) {
      if (maTok.text == "{") ++mnDepth;
      if (maTok.text == "}") --mnDepth;
    }
    maTok = maLexer.Next();
  }
  // Skips the rest of a statement that failed: up to its ';' or the '}' that closes it.
  // Refused text in the skipped part is not reported: the statement has its error.
  void Recover() {
    maLexer.SetQuiet(true);
    while (maTok.kind != Tok::End) {
      bool semi = maTok.kind == Tok::Punct && maTok.text == ";";
      bool close = maTok.kind == Tok::Punct && maTok.text == "}";
      // With "time 1 { hour 70000; minute 5; }" the failure comes at the first ';' with depth 1.
      // Both semicolons are passed over as they lie inside the block, and "}" at depth 1 is the
      // one that closes the statement.
      if ((semi && mnDepth <= 0) || (close && mnDepth <= 1)) break;
      Advance();
    }
    // Reports are on again before the closing token is consumed, because that reads the first
    // token of the next statement, whose lexical error has to be reported.
    maLexer.SetQuiet(false);
    if (maTok.kind != Tok::End) Advance();
  }
  bool IsPunct(const char* p) const { return maTok.kind == Tok::Punct && maTok.text == p; }
  bool IsIdent(const char* p) const { return maTok.kind == Tok::Ident && maTok.text == p; }
  void Expect(const char* p) {
    // Fail throws, so the token is consumed if it is the expected one and otherwise left for
    // Recover to look at.
    if (!IsPunct(p)) Fail(maTok, std::string("expected '") + p + "'" + Found());
    Advance();
  }
  std::string Found() const {
    switch (maTok.kind) {
      case Tok::End: return ", found the end of the file";
      case Tok::Ident: return ", found '" + maTok.text + "'";
      case Tok::Number: return ", found a number";
      case Tok::String: return ", found a string";
      case Tok::Punct: return ", found '" + maTok.text + "'";
      // Nothing to add: Fail does not report while the current token is Bad.
      case Tok::Bad: break;
    }
    return std::string();
  }
  // Keywords pass too, which field names such as "font" or "pointer" need; pWhat is the phrase for
  // the message.
  std::string Ident(const char* pWhat) {
    if (maTok.kind != Tok::Ident) Fail(maTok, std::string("expected ") + pWhat + Found());
    std::string s = maTok.text;
    Advance();
    return s;
  }
  std::string Text() {
    if (maTok.kind != Tok::String) Fail(maTok, "expected a string" + Found());
    std::string s;
    while (maTok.kind == Tok::String) {  // adjacent strings join
      s += maTok.text;
      Advance();
    }
    return s;
  }

  // expr := term { ('|' | '+' | '-') term };  term := ['-'] (number | name | '(' expr ')')
  int64_t Term() {
    // A copy, because maTok changes with Advance and errors should point at the start of the term.
    Token t = maTok;
    Nesting guard(*this, t);
    if (IsPunct("-")) {
      Advance();
      // The minus binds to the next term alone: -2 + 5 is 3, not -7.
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
      // Order of lookup: the defines, the predefined names, then the drawing, image record, window
      // and font names. The first match wins.
      auto d = maDefines.find(maTok.text);
      if (d == maDefines.end()) {
        auto p = Predefined().find(maTok.text);
        int64_t drawing = 0;
        if (p == Predefined().end()) {
          if (!DrawingName(maTok.text, drawing) && !ImageRecordName(maTok.text, drawing) &&
              !WindowName(maTok.text, drawing) && !FontName(maTok.text, drawing))
            Fail(t, "unknown name '" + maTok.text + "'");
          Advance();
          return drawing;
        }
        Advance();
        return p->second;
      }
      Advance();
      return d->second;
    }
    Fail(t, "expected a number" + Found());
  }
  // The three operators have equal rank and work from left to right: 1 | 1 + 1 is (1 | 1) + 1 = 2.
  // Other groupings need parentheses.
  int64_t Expr() {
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
      // Tested after each operator, so intermediate results stay close to 32 bits and a long chain
      // cannot overflow the 64-bit sum.
      if (v > 0xFFFFFFFFll || v < -0x80000000ll) Fail(maTok, "value out of range");
    }
    return v;
  }
  // Reads an expression and checks it against an inclusive range. The error points at the
  // expression's first token, kept in t, as the current token is already the one after it.
  int64_t Value(int64_t nMin, int64_t nMax, const char* pWhat) {
    Token t = maTok;
    int64_t v = Expr();
    if (v < nMin || v > nMax)
      Fail(t, std::string(pWhat) + " out of range (" + std::to_string(nMin) + " to " +
                  std::to_string(nMax) + ")");
    return v;
  }
  uint16_t Id() { return uint16_t(Value(0, 0xFFFF, "id")); }
  // Takes signed and unsigned spellings of the same bits: -1 and 0xFFFF both give 0xFFFF. U32 and
  // Byte do likewise for their widths.
  uint16_t U16() { return uint16_t(Value(-0x8000, 0xFFFF, "16-bit value")); }
  uint32_t U32() { return uint32_t(Value(-0x80000000ll, 0xFFFFFFFFll, "32-bit value")); }
  uint8_t Byte() { return uint8_t(Value(-0x80, 0xFF, "byte value")); }
  void EndStatement() { Expect(";"); }
  void OptionalSemicolon() {
    if (IsPunct(";")) Advance();
  }

  // Last step for each resource. The checks come before the bytes are moved, and the key stays in
  // maSeen, so a later resource with the same type and id is refused.
  void Add(std::vector<Resource>& rOut, const Token& rAt, uint16_t nType, uint16_t nId,
           Bytes&& rBytes) {
    if (nType == kTypeMarker && nId == kMarkerId)
      Fail(rAt, "type 0x102 id 131 is the marker resource, which the compiler adds itself");
    if (!maSeen.insert(Key(nType, nId)).second)
      Fail(rAt, "a resource of type " + Hex(nType) + " with id " + std::to_string(nId) +
                    " is already defined");
    rOut.push_back({nType, nId, std::move(rBytes)});
  }
  static std::string Hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", v);
    return buf;
  }

  // Reads one statement. The branches set mbStatementRead once the statement's last token is
  // consumed and before the work that can still fail, such as reading a file or adding the
  // resource; Run then knows whether to skip.
  void TopLevel(std::vector<Resource>& rOut) {
    Token at = maTok;
    if (IsIdent("define")) {
      Advance();
      Token nameTok = maTok;
      std::string name = Ident("a name");
      if (IsKeyword(name)) Fail(nameTok, "'" + name + "' is a keyword");
      // The name is entered after its value is read, so a value can use earlier defines but not
      // the name being defined.
      int64_t v = Expr();
      EndStatement();
      mbStatementRead = true;
      // maDefines also holds the module's earlier names, so a second define is refused even if the
      // value is the same.
      if (!maDefines.emplace(name, v).second) Fail(nameTok, "'" + name + "' is already defined");
      maNewDefines.push_back(name);
      return;
    }
    // The file's bytes become the resource as they stand: no header is put in front, unlike the
    // records that go through Finish.
    if (IsIdent("binary")) {
      Advance();
      uint16_t type = Id();
      uint16_t id = Id();
      Token fileTok = maTok;
      std::string file = Text();
      EndStatement();
      mbStatementRead = true;
      Bytes data = ReadFile(fileTok, file);
      Add(rOut, at, type, id, std::move(data));
      return;
    }
    if (IsIdent("bitmap") || IsIdent("icon") || IsIdent("pointer")) {
      std::string kind = maTok.text;
      Advance();
      uint16_t id = Id();
      // The token after the id decides between the two forms: a brace opens a record, a string
      // names an image file.
      if (IsPunct("{")) {  // a library record naming an image, or a Pointer record
        Record rec;
        rec.id = id;
        if (kind == "pointer") {
          rec.type = kTypePointerRecord;
          PointerBody(rec.local);
          // ImageRecordBody takes the optional semicolon itself, PointerBody leaves it to its
          // caller.
          OptionalSemicolon();
        } else {
          ImageRecordBody(kind, rec);
        }
        mbStatementRead = true;
        Add(rOut, at, rec.type, rec.id, Finish(at, rec));
        return;
      }
      Token fileTok = maTok;
      std::string file = Text();
      // 0 bits means that no depth was asked for, and -1 that no hot spot was given. If an option
      // is repeated, the last one counts.
      unsigned bits = 0;
      int64_t hotX = -1, hotY = -1;
      while (maTok.kind == Tok::Ident) {
        Token opt = maTok;
        if (kind == "bitmap" && IsIdent("bits")) {
          Advance();
          bits = unsigned(Value(0, 24, "bit count"));
          if (bits != 0 && bits != 1 && bits != 4 && bits != 8 && bits != 24)
            Fail(opt, "a bitmap has 1, 4, 8 or 24 bits per pel");
        } else if (kind != "bitmap" && IsIdent("hotspot")) {
          Advance();
          // The two values stand side by side without a comma, so an operator between them joins
          // them: "hotspot 5 4" gives 5 and 4, but "hotspot 5 -4" reads 1 as the first value and
          // then lacks a second.
          hotX = Value(0, 0xFFFF, "hot spot");
          hotY = Value(0, 0xFFFF, "hot spot");
        } else {
          Fail(opt, "unknown option '" + opt.text + "' of " + kind);
        }
      }
      EndStatement();
      mbStatementRead = true;
      Bytes png = ReadFile(fileTok, file);
      Image img;
      std::string err;
      if (!DecodePng(png, img, err)) Fail(fileTok, file + ": " + err);
      Bytes out;
      bool ok;
      if (kind == "bitmap") {
        ok = MakeBitmap(img, bits, out, err);
      } else {
        // Could not be tested while parsing, since the size is known after decoding. In an image
        // 32 pels wide, 31 is the last valid column.
        if (hotX >= 0 && (uint64_t(hotX) >= img.width || uint64_t(hotY) >= img.height))
          Fail(fileTok, "the hot spot lies outside the image");
        // Without the option an icon gets its middle, 16, 16 for 32 by 32 pels, and a pointer its
        // corner at 0, 0.
        if (hotX < 0) {
          hotX = kind == "icon" ? int64_t(img.width / 2) : 0;
          hotY = kind == "icon" ? int64_t(img.height / 2) : 0;
        }
        ok = MakePointer(img, kind == "icon", int32_t(hotX), int32_t(hotY), out, err);
      }
      if (!ok) Fail(fileTok, file + ": " + err);
      // Icons and pointers made from files share one resource type, so an icon and a pointer with
      // the same id clash as duplicates.
      Add(rOut, at, kind == "bitmap" ? kTypeBitmap : kTypePointer, id, std::move(out));
      return;
    }
    Record rec;
    if (!Definition(rec)) Fail(at, "expected a resource definition" + Found());
    mbStatementRead = true;
    Bytes bytes = Finish(at, rec);
    Add(rOut, at, rec.type, rec.id, std::move(bytes));
  }

  // Consulted for the names of defines. Other words, such as the field name "hour", may be
  // defined: where a field is expected the name is compared as text, not looked up.
  static bool IsKeyword(const std::string& s) {
    static const std::set<std::string> k = {
        "define", "binary", "bitmap", "icon", "pointer", "string", "time", "date",
        "international", "application", "record", "embed", "u16", "u32", "byte", "bytes",
        "skip", "font", "menubar", "accelerator", "qxlook", "globalsize", "localsize",
        "color", "rgb", "pen", "brush", "mapmode", "outputdevice", "window"};
    return k.count(s) != 0;
  }

  // Reads a whole file or fails at the token that names it. Relative names start from the script's
  // directory, not from the current one.
  Bytes ReadFile(const Token& rAt, const std::string& rName) {
    if (!mrOptions.allowFiles) Fail(rAt, "files cannot be read here");
    std::filesystem::path p(rName);
    if (p.is_relative()) p = maBaseDir / p;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) Fail(rAt, "cannot read file '" + rName + "'");
    auto size = std::filesystem::file_size(p, ec);
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (ec || size > kMaxFileSize) Fail(rAt, "file '" + rName + "' is too large");
    std::ifstream in(p, std::ios::binary);
    Bytes data(static_cast<size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(data.data()), std::streamsize(size)))
      Fail(rAt, "cannot read file '" + rName + "'");
    // Noted as soon as the file is read, so the list also holds files of a script that fails
    // later.
    mrModule.inputs.push_back(std::filesystem::absolute(p, ec).string());
    return data;
  }

  // The header in front of local data and sub-records; sizes checked against 16 bits.
  Bytes Finish(const Token& rAt, const Record& r) {
    // The header is four 16-bit words, 8 bytes. With 4 bytes of local data and a sub-record of 12,
    // local is 12 and global 24; both sizes include the header.
    size_t local = 8 + r.local.size();
    size_t global = local + r.subs.size();
    // The real size is tested, whatever size the script puts into the header with "globalsize".
    if (global > 0xFFFF) Fail(rAt, "record too large (" + std::to_string(global) + " bytes)");
    Bytes b;
    Put16(b, r.id);
    Put16(b, r.type);
    Put16(b, r.globalOverride >= 0 ? uint32_t(r.globalOverride) : uint32_t(global));
    Put16(b, r.localOverride >= 0 ? uint32_t(r.localOverride) : uint32_t(local));
    b.insert(b.end(), r.local.begin(), r.local.end());
    b.insert(b.end(), r.subs.begin(), r.subs.end());
    return b;
  }

  // A record definition of any kind; FALSE (nothing consumed) when the token starts none.
  bool Definition(Record& r) {
    // The position for the nesting error. Records can hold records through RecordItem, Application
    // and WindowBody, which come back here, so the guard bounds that recursion.
    Token at = maTok;
    Nesting guard(*this, at);
    if (IsIdent("string")) {
      Advance();
      r.type = kTypeString;
      r.id = Id();
      PutString(r.local, Text());
      EndStatement();
    } else if (IsIdent("time") || IsIdent("date")) {
      bool time = IsIdent("time");
      Advance();
      r.type = time ? kTypeTime : kTypeDate;
      r.id = Id();
      // The index of a name is its mask bit and its place in the output.
      static const char* const kTime[] = {"hour", "minute", "second", "hundredths"};
      static const char* const kDate[] = {"year", "month", "day"};
      const char* const* names = time ? kTime : kDate;
      int count = time ? 4 : 3;
      uint16_t values[4] = {};
      unsigned mask = 0;
      Expect("{");
      // At the end of the file Ident fails, so an unclosed block cannot keep this loop running.
      while (!IsPunct("}")) {
        Token f = maTok;
        std::string name = Ident("a field name");
        int bit = -1;
        for (int i = 0; i < count; ++i)
          if (name == names[i]) bit = i;
        if (bit < 0) Fail(f, "unknown field '" + name + "' of " + (time ? "time" : "date"));
        if (mask & (1u << bit)) Fail(f, "field '" + name + "' given twice");
        values[bit] = uint16_t(Value(0, 0xFFFF, name.c_str()));
        mask |= 1u << bit;
        EndStatement();
      }
      Expect("}");
      OptionalSemicolon();
      // "minute 30; hour 8;" gives the mask 3 and then 8 and 30: bit order, not script order.
      // Fields that are not given take no space.
      Put16(r.local, mask);
      for (int i = 0; i < count; ++i)
        if (mask & (1u << i)) Put16(r.local, values[i]);
    } else if (IsIdent("international")) {
      Advance();
      r.type = kTypeInternational;
      r.id = Id();
      International(r.local);
    } else if (IsIdent("application")) {
      Advance();
      r.type = kTypeApplication;
      r.id = Id();
      Application(r.local);
    } else if (IsIdent("record")) {
      Advance();
      r.type = Id();
      r.id = Id();
      // The two sizes may come in either order; a repeated one replaces the value before it.
      while (IsIdent("globalsize") || IsIdent("localsize")) {
        bool global = IsIdent("globalsize");
        Advance();
        (global ? r.globalOverride : r.localOverride) = long(Value(0, 0xFFFF, "size"));
      }
      Expect("{");
      while (!IsPunct("}")) RecordItem(r);
      Expect("}");
      OptionalSemicolon();
    } else if (!DrawingDefinition(r) && !ImageRecordDefinition(r) && !WindowDefinition(r)) {
      (void)at;
      // The calls in the condition above consume nothing when they answer false, so callers can
      // use the current token in their message.
      return false;
    }
    return true;
  }

  // Handles one item of a raw record: fields and "embed" add to the local data, other records to
  // the sub-records. The two may be mixed in the script, as Finish puts all local data in front.
  void RecordItem(Record& r) {
    Token at = maTok;
    if (IsIdent("u16") || IsIdent("u32") || IsIdent("byte") || IsIdent("bytes")) {
      std::string kind = maTok.text;
      Advance();
      for (;;) {
        if (kind == "u16") {
          Put16(r.local, U16());
        } else if (kind == "u32") {
          Put32(r.local, U32());
        } else if (kind == "byte") {
          // "byte 1, 2;" writes 01 00 02 00, a 16-bit slot for each value, while "bytes 1, 2;"
          // below writes 01 02.
          r.local.push_back(Byte());
          r.local.push_back(0);
        } else {
          r.local.push_back(Byte());
        }
        if (!IsPunct(",")) break;
        Advance();
      }
      EndStatement();
      return;
    }
    if (IsIdent("string")) {
      // "string <text>;" is a field; "string <id> <text>;" a sub-record
      Advance();
      // A string right after the keyword is a field; anything else is read as the id of a
      // sub-record.
      if (maTok.kind == Tok::String) {
        PutString(r.local, Text());
        EndStatement();
        return;
      }
      Record sub;
      sub.type = kTypeString;
      sub.id = Id();
      PutString(sub.local, Text());
      EndStatement();
      Bytes b = Finish(at, sub);
      r.subs.insert(r.subs.end(), b.begin(), b.end());
      return;
    }
    if (IsIdent("embed")) {
      Advance();
      Record inner;
      Token defAt = maTok;
      if (!Definition(inner)) Fail(defAt, "expected a record definition after 'embed'" + Found());
      // An embedded record keeps its header but counts as part of the local data, so it raises
      // both sizes of the outer record.
      Bytes b = Finish(defAt, inner);
      r.local.insert(r.local.end(), b.begin(), b.end());
      return;
    }
    Record sub;
    if (!Definition(sub)) Fail(at, "expected a field or a record" + Found());
    Bytes b = Finish(at, sub);
    r.subs.insert(r.subs.end(), b.begin(), b.end());
  }

  void International(Bytes& rLocal) {
    // Values are collected first and written afterwards, because the masks come before their
    // values and the script may give fields in any order.
    struct Slot {
      bool set = false;
      uint16_t number = 0;
      std::string text;
    } values[2][16];
    Expect("{");
    while (!IsPunct("}")) {
      Token f = maTok;
      std::string name = Ident("a field name");
      const IntlField* field = nullptr;
      for (const IntlField& k : kIntlFields)
        if (name == k.name) field = &k;
      if (!field) Fail(f, "unknown field '" + name + "' of international");
      Slot& v = values[field->mask][field->bit];
      if (v.set) Fail(f, "field '" + name + "' given twice");
      v.set = true;
      switch (field->kind) {
        case Kind::U16: v.number = uint16_t(Value(0, 0xFFFF, name.c_str())); break;
        // Signed range: -1 is stored as 0xFF.
        case Kind::Byte: v.number = uint8_t(Value(-0x80, 0x7F, name.c_str())); break;
        case Kind::Bool: v.number = uint8_t(Value(0, 1, name.c_str())); break;
        case Kind::String: v.text = Text(); break;
      }
      EndStatement();
    }
    Expect("}");
    OptionalSemicolon();
    auto put = [&](int mask, int bit) {
      const Slot& v = values[mask][bit];
      const IntlField* field = nullptr;
      for (const IntlField& k : kIntlFields)
        if (k.mask == mask && k.bit == bit) field = &k;
      // field is not null here: put is called for slots that were set, and those were found in the
      // same table.
      if (field->kind == Kind::String) {
        PutString(rLocal, v.text);
      } else if (field->kind == Kind::U16) {
        Put16(rLocal, v.number);
      } else {
        // Byte and Bool values take a 16-bit slot, with a zero second byte.
        rLocal.push_back(uint8_t(v.number));
        rLocal.push_back(0);
      }
    };
    unsigned masks[2] = {0, 0};
    for (int m = 0; m < 2; ++m)
      for (int b = 0; b < 16; ++b)
        if (values[m][b].set) masks[m] |= 1u << b;
    // Both masks are written even when they are zero. "timeformat 1; language 7;" gives 0x8001, 7,
    // the bytes 1 and 0, and then a zero second mask.
    Put16(rLocal, masks[0]);
    for (int b = 0; b < 16; ++b)
      if (masks[0] & (1u << b)) put(0, b);
    Put16(rLocal, masks[1]);
    for (int b = 0; b < 9; ++b)
      if (masks[1] & (1u << b)) put(1, b);
  }

  // The application resource: items in bit order, each an embedded record except the last.
  void Application(Bytes& rLocal) {
    // One buffer per mask bit, so that items are written in bit order whatever their order in the
    // script.
    Bytes items[6];
    bool set[6] = {};
    Expect("{");
    while (!IsPunct("}")) {
      Token f = maTok;
      int bit = -1;
      uint16_t needType = 0;
      if (IsIdent("skip")) {
        bit = 0;
      } else if (IsIdent("font")) {
        bit = 1, needType = kTypeFont;
      } else if (IsIdent("menubar")) {
        bit = 2, needType = kTypeMenu;
      } else if (IsIdent("accelerator")) {
        bit = 3, needType = kTypeAccelerator;
      } else if (IsIdent("qxlook")) {
        bit = 5;
      } else if (IsIdent("international")) {
        bit = 4;
      } else {
        Fail(f, "unknown item" + Found() + " of application");
      }
      if (set[bit]) Fail(f, "item '" + f.text + "' given twice");
      set[bit] = true;
      if (bit == 5) {
        Advance();
        // This item has no record header: its value, a zero byte, and the loop goes on before the
        // record part below.
        items[5].push_back(uint8_t(Value(0, 1, "qxlook")));
        items[5].push_back(0);
        EndStatement();
        continue;
      }
      Record inner;
      if (bit != 4) Advance();  // "international" starts its own definition
      Token defAt = maTok;
      if (!Definition(inner)) Fail(defAt, "expected a record definition" + Found());
      // needType stays 0 for "skip" and "international", where the type is not checked.
      if (needType && inner.type != needType)
        Fail(defAt, "item '" + f.text + "' takes a record of type " + Hex(needType));
      items[bit] = Finish(defAt, inner);
    }
    Expect("}");
    OptionalSemicolon();
    // A font and "qxlook 1" give the mask 1 << 1 | 1 << 5 = 0x22, followed by the font record and
    // the bytes 1 and 0.
    unsigned mask = 0;
    for (int b = 0; b < 6; ++b)
      if (set[b]) mask |= 1u << b;
    Put16(rLocal, mask);
    for (int b = 0; b < 6; ++b)
      if (set[b]) rLocal.insert(rLocal.end(), items[b].begin(), items[b].end());
  }

  // ==== library image records: Bitmap, Icon ====
  // (layouts in imagerecords.cpp; grammar in docs/resources.md)

  bool ImageRecordDefinition(Record& r) {
    // Serves records inside others, where an image file cannot be named. At top level TopLevel
    // takes these keywords first, because there both forms are allowed.
    if (!IsIdent("bitmap") && !IsIdent("icon")) return false;
    std::string kind = maTok.text;
    Advance();
    r.id = Id();
    ImageRecordBody(kind, r);
    return true;
  }

  void ImageRecordBody(const std::string& rKind, Record& r) {
    ImageRecordFields f;
    Expect("{");
    while (!IsPunct("}")) {
      Token at = maTok;
      std::string name = Ident("a field name");
      // The slot is both the bit in f.set and the choice of the value's kind below, so the numbers
      // ImageRecordField answers must agree with that chain.
      int slot = ImageRecordField(rKind, name);
      if (slot < 0) Fail(at, "unknown field '" + name + "' of " + rKind);
      if (f.set & (1u << slot)) Fail(at, "field '" + name + "' given twice");
      f.set |= 1u << slot;
      if (slot == 0)
        f.resource = Value(-1, 0x7FFF, "resource id");
      else if (slot == 1)
        f.name = Text();
      else
        f.style = Value(0, 0xFF, "icon style");
      EndStatement();
    }
    Expect("}");
    OptionalSemicolon();
    // Needs the complete set of fields, hence after the loop. The type goes in by reference too,
    // as callers leave it unset.
    ImageRecordLocal(rKind, f, r.type, r.local);
  }

  // ==== window records: Window, Pointer ====
  // (layouts and names in window.cpp; grammar in docs/resources.md)

  bool WindowDefinition(Record& r) {
    if (IsIdent("window")) {
      Advance();
      r.type = kTypeWindow;
      r.id = Id();
      WindowBody(r.local);
      OptionalSemicolon();
    } else if (IsIdent("pointer")) {
      Advance();
      r.type = kTypePointerRecord;
      r.id = Id();
      PointerBody(r.local);
      OptionalSemicolon();
    } else {
      return false;
    }
    return true;
  }

  // { style <PointerStyle>; } or { image <id of a pointer resource>; }
  void PointerBody(Bytes& rLocal) {
    uint8_t style = 0;
    // 0xFFFF stands for "no image"; the range for "image" ends at 0xFFFE so that a script cannot
    // name it. An empty block keeps both defaults.
    uint16_t image = 0xFFFF;
    bool given = false;
    Expect("{");
    while (!IsPunct("}")) {
      Token f = maTok;
      std::string name = Ident("a field name");
      if (given) Fail(f, "a pointer takes one of 'style' and 'image'");
      given = true;
      if (name == "style") {
        style = uint8_t(Value(0, 0xFF, "pointer style"));
      } else if (name == "image") {
        image = uint16_t(Value(0, 0xFFFE, "pointer id"));
      } else {
        Fail(f, "unknown field '" + name + "' of pointer");
      }
      EndStatement();
    }
    Expect("}");
    PointerLocal(style, image, rLocal);
  }

  void WindowBody(Bytes& rLocal) {
    WindowFields w;
    DrawingFields device;
    // The low ten bits become the record's mask at the end. Bits 16 to 19 serve to catch repeated
    // fields and are masked off there.
    unsigned given = 0;  // fields of the window's own part, by the mask bit or option they set
    constexpr unsigned kStyle = 1u << 16, kHelpId = 1u << 17, kDisabled = 1u << 18,
                       kOutputSize = 1u << 19;
    // Refuses a field if one of its bits is taken, which also catches overlaps between fields: "x"
    // after "pos" is refused, since "pos" took that bit.
    auto once = [&](const Token& rAt, unsigned nBits) {
      if (given & nBits) Fail(rAt, "field '" + rAt.text + "' given twice");
      given |= nBits;
    };
    auto unit = [&]() { return uint8_t(Value(0, 12, "map unit")); };
    auto coord = [&](const char* pWhat) { return int32_t(Value(-0x8000, 0x7FFF, pWhat)); };
    Expect("{");
    while (!IsPunct("}")) {
      Token at = maTok;
      if (maTok.kind != Tok::Ident) Fail(at, "expected a field or a record" + Found());
      std::string name = maTok.text;
      // Output device fields stand directly among the window's own. They are tried first, so
      // "font" or "pen" here belongs to the device and does not start a child record.
      int slot = DrawingField("outputdevice", name);
      if (slot >= 0) {  // the output device's part
        Advance();
        if (device.set & (1u << slot)) Fail(at, "field '" + name + "' given twice");
        device.set |= 1u << slot;
        if (name == "font") {
          Token defAt = maTok;
          Record font;
          // What follows the field name is a full definition, with its own keyword and id; a
          // record of another type is refused after it is read.
          if (!Definition(font) || font.type != kTypeFont)
            Fail(defAt, "'font' takes a record of type " + Hex(kTypeFont));
          device.embedded[slot] = Finish(defAt, font);
        } else {
          device.embedded[slot] = EmbeddedBody(at, name == "pen" ? "pen"
                                                 : name == "mapmode" ? "mapmode" : "brush");
        }
        OptionalSemicolon();
        continue;
      }
      if (name == "pos" || name == "size") {
        // pos [unit] x, y; size [unit] width, height
        bool pos = name == "pos";
        Advance();
        // Claims the unit as well, before it is known whether one is given.
        once(at, pos ? kWinPosUnit | kWinX | kWinY : kWinSizeUnit | kWinWidth | kWinHeight);
        int64_t first = Value(-0x8000, 0x7FFF, pos ? "x" : "width");
        // "pos 10, 20;" has the comma after the first value, so 10 is x. In "pos 3 10, 20;" there
        // is none, so 3 is the unit and 10 is x.
        if (!IsPunct(",")) {
          if (first < 0 || first > 12) Fail(at, "map unit out of range (0 to 12)");
          (pos ? w.posUnit : w.sizeUnit) = uint8_t(first);
          first = coord(pos ? "x" : "width");
        } else {
          // No unit was given, so its bit goes back. This cannot erase an earlier "posunit", since
          // the call of once would have failed, and it lets "posunit" still follow.
          given &= ~unsigned(pos ? kWinPosUnit : kWinSizeUnit);
        }
        Expect(",");
        int32_t second = coord(pos ? "y" : "height");
        (pos ? w.x : w.width) = int32_t(first);
        (pos ? w.y : w.height) = second;
      } else if (name == "posunit" || name == "sizeunit") {
        Advance();
        once(at, name == "posunit" ? kWinPosUnit : kWinSizeUnit);
        (name == "posunit" ? w.posUnit : w.sizeUnit) = unit();
      } else if (name == "x" || name == "y" || name == "width" || name == "height") {
        Advance();
        unsigned bit = name == "x" ? kWinX : name == "y" ? kWinY : name == "width" ? kWinWidth
                                                                                    : kWinHeight;
        once(at, bit);
        int32_t& v = name == "x" ? w.x : name == "y" ? w.y : name == "width" ? w.width : w.height;
        v = coord(name.c_str());
      } else if (name == "style") {
        Advance();
        once(at, kStyle);
        w.style = uint16_t(Value(0, 0xFFFF, "style"));
      } else if (name == "helpid") {
        Advance();
        once(at, kHelpId);
        w.helpId = U32();
      } else if (name == "disabled" || name == "outputsize") {
        Advance();
        bool disabled = name == "disabled";
        once(at, disabled ? kDisabled : kOutputSize);
        // "disabled 0;" counts as given, so it cannot be repeated, but leaves the option bit
        // clear.
        if (Value(0, 1, name.c_str())) w.options |= disabled ? 0x0001 : 0x0002;
      } else if (name == "text" || name == "helptext") {
        Advance();
        once(at, name == "text" ? kWinText : kWinHelpText);
        (name == "text" ? w.text : w.helpText) = Text();
      } else if (name == "pointer") {
        Advance();
        once(at, kWinPointer);
        Record p;
        // The pointer is written in place without an id of its own, so its record keeps id 0.
        p.type = kTypePointerRecord;
        PointerBody(p.local);
        w.pointer = Finish(at, p);
        OptionalSemicolon();
        continue;
      } else {
        // Any record definition is a child: windows, and records of the classes to come.
        Record child;
        if (!Definition(child)) Fail(at, "unknown field '" + name + "' of window");
        // Tested before counting up, so that childCount cannot wrap to 0.
        if (w.childCount == 0xFFFF) Fail(at, "too many children");
        Bytes b = Finish(at, child);
        w.children.insert(w.children.end(), b.begin(), b.end());
        ++w.childCount;
        given |= kWinChildren;
        // Definition has already consumed the end of the child, so the semicolon demanded below
        // must not be asked for again.
        continue;
      }
      EndStatement();
    }
    Expect("}");
    uint16_t deviceType = 0;
    // Done even if no device field was given. deviceType is there to fill the parameter and is not
    // used afterwards.
    DrawingLocal("outputdevice", device, deviceType, w.device);
    w.set = given & 0x3FF;
    WindowLocal(w, rLocal);
  }

  // ==== drawing attribute records: Color, Pen, Brush, MapMode, OutputDevice ====
  // (layouts and names in drawing.cpp; grammar in docs/resources.md)

  bool DrawingDefinition(Record& r) {
    if (IsIdent("color")) {
      Advance();
      r.type = kTypeColor;
      r.id = Id();
      ColorValue(r.local);
      // A colour has no braces, so its semicolon is required; after the forms with a block it is
      // optional.
      EndStatement();
    } else if (IsIdent("pen") || IsIdent("brush") || IsIdent("mapmode") ||
               IsIdent("outputdevice")) {
      std::string kind = maTok.text;
      Advance();
      r.id = Id();
      DrawingBody(kind, r);
      OptionalSemicolon();
    } else if (IsIdent("font")) {
      Advance();
      r.id = Id();
      FontBody(r);
      OptionalSemicolon();
    } else {
      return false;
    }
    return true;
  }

  // ==== font records (layout and names in font.cpp) ====

  void FontBody(Record& r) {
    FontFields f;
    // PutString gives the name its terminator even when the script has no "name" field.
    PutString(f.name, "");
    Expect("{");
    while (!IsPunct("}")) {
      Token at = maTok;
      std::string name = Ident("a field name");
      int slot = FontField(name);
      if (slot < 0) Fail(at, "unknown field '" + name + "' of font");
      if (f.set & (1u << slot)) Fail(at, "field '" + name + "' given twice");
      f.set |= 1u << slot;
      if (name == "color" || name == "fillcolor") {
        f.embedded[slot] = EmbeddedColor(at);
      } else if (name == "name") {
        // PutString appends, so what was put in at the start has to go first.
        f.name.clear();
        PutString(f.name, Text());
      } else {
        // "size" takes two values separated by a comma, the other numeric fields one.
        int count = name == "size" ? 2 : 1;
        for (int i = 0; i < count; ++i) {
          if (i) Expect(",");
          f.values[slot][i] = int32_t(Value(-0x8000, 0xFFFF, name.c_str()));
        }
      }
      EndStatement();
    }
    Expect("}");
    r.type = kTypeFont;
    FontLocal(f, r.local);
  }

  // COL_name, or rgb red, green, blue: the colour record's local data.
  void ColorValue(Bytes& rLocal) {
    uint16_t rgb[3] = {0, 0, 0};
    // kColRgb says that the three components hold the colour. With a named colour they stay 0.
    uint16_t name = kColRgb;
    if (IsIdent("rgb")) {
      Advance();
      for (int i = 0; i < 3; ++i) {
        if (i) Expect(",");
        rgb[i] = uint16_t(Value(0, 0xFFFF, "colour component"));
      }
    } else {
      name = uint16_t(Value(0, kColRgb, "colour name"));
    }
    ColorLocal(rLocal, name, rgb[0], rgb[1], rgb[2]);
  }

  // An embedded colour: a complete record of its own, id 0.
  Bytes EmbeddedColor(const Token& rAt) {
    Record c;
    c.type = kTypeColor;
    ColorValue(c.local);
    return Finish(rAt, c);
  }

  // For a body whose kind follows from the field name: no keyword or id is read, and the id stays
  // 0.
  Bytes EmbeddedBody(const Token& rAt, const std::string& rKind) {
    Record inner;
    DrawingBody(rKind, inner);
    return Finish(rAt, inner);
  }

  // Shared by pen, brush, map mode and output device. An output device calls back here through
  // EmbeddedBody, but for those inner kinds only, so this recursion ends by itself.
  void DrawingBody(const std::string& rKind, Record& r) {
    DrawingFields f;
    Expect("{");
    while (!IsPunct("}")) {
      Token at = maTok;
      std::string name = Ident("a field name");
      int slot = DrawingField(rKind, name);
      if (slot < 0) Fail(at, "unknown field '" + name + "' of " + rKind);
      if (f.set & (1u << slot)) Fail(at, "field '" + name + "' given twice");
      f.set |= 1u << slot;
      if (rKind == "outputdevice") {
        if (name == "font") {
          Token defAt = maTok;
          Record font;
          if (!Definition(font) || font.type != kTypeFont)
            Fail(defAt, "'font' takes a record of type " + Hex(kTypeFont));
          f.embedded[slot] = Finish(defAt, font);
        } else {
          // Any name other than pen or mapmode is read as a brush. A new kind of device field
          // needs a case here and in the like choice in WindowBody.
          f.embedded[slot] = EmbeddedBody(at, name == "pen" ? "pen"
                                             : name == "mapmode" ? "mapmode" : "brush");
        }
        OptionalSemicolon();
        continue;
      }
      if (rKind == "brush" && name == "bitmap") {  // an embedded Bitmap record
        Record inner;
        ImageRecordBody("bitmap", inner);
        f.embedded[slot] = Finish(at, inner);
        // ImageRecordBody has taken the closing brace and an optional semicolon, so the
        // EndStatement below is passed over.
        continue;
      }
      if (name == "color" || name == "fillcolor") {
        f.embedded[slot] = EmbeddedColor(at);
      } else {
        // These three hold pairs, written as "origin 10, 20;"; the second number goes to index 1.
        int count = (name == "origin" || name == "scalex" || name == "scaley") ? 2 : 1;
        for (int i = 0; i < count; ++i) {
          if (i) Expect(",");
          f.values[slot][i] = int32_t(Value(-0x8000, 0xFFFF, name.c_str()));
        }
      }
      EndStatement();
    }
    Expect("}");
    DrawingLocal(rKind, f, r.type, r.local);
  }
};

}  // namespace

// Answers a null pointer for a type it does not know, so callers have to test before they print
// the name.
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
    case kTypeTime: return "Time";
    case kTypeDate: return "Date";
    case kTypeInternational: return "International";
    default: return nullptr;
  }
}

// Adds to rModule and rDiags, without clearing them. Several scripts can be compiled into one
// module by calls in turn, and a script that fails adds no resources or defines.
bool CompileScript(const std::string& rText, const std::string& rFileName, Module& rModule,
                   std::vector<Diagnostic>& rDiags, const Options& rOptions) {
  Compiler c(rText, rFileName, rModule, rDiags, rOptions);
  return c.Run();
}

bool CompileFile(const std::string& rPath, Module& rModule, std::vector<Diagnostic>& rDiags) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(rPath, ec) ||
      std::filesystem::file_size(rPath, ec) > kMaxFileSize) {
    rDiags.push_back({rPath, 0, 0, "cannot read the script"});
    return false;
  }
  std::ifstream in(rPath, std::ios::binary);
  std::ostringstream s;
  // An empty file puts nothing into s, which marks s as failed but not in, so it compiles as a
  // script without statements.
  s << in.rdbuf();
  if (!in) {
    rDiags.push_back({rPath, 0, 0, "cannot read the script"});
    return false;
  }
  // The script is listed before it is compiled, so it stands ahead of the files it names.
  rModule.inputs.push_back(std::filesystem::absolute(rPath, ec).string());
  return CompileScript(s.str(), rPath, rModule, rDiags);
}

}  // namespace qxrc
