// The lexer of the script language.
#include "lexer.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "cp850.h"

namespace qxrc {

namespace {
struct ParseError {};  // refused text: Next turns it into a Bad token
}  // namespace

Lexer::Lexer(const std::string& rText, std::function<void(int, int, const std::string&)> fnError)
    : mrText(rText), mfnError(std::move(fnError)) {
  // Only mnPos moves, so the mark takes up no column in error positions.
  if (mrText.compare(0, 3, "\xEF\xBB\xBF") == 0) mnPos = 3;  // a UTF-8 byte-order mark
}

// By the time ParseError arrives here, the refused text has been consumed, so the caller gets a
// Bad token and can call again to go on behind it. Partly read text is dropped.
Token Lexer::Next() {
  Token t;
  try {
    SkipSpace();
    t.line = mnLine;
    t.column = mnCol;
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
      // strchr also matches the terminating zero of its list, so a NUL byte is kept out here and
      // goes on to UnexpectedCharacter.
      ReadString(t);
    } else if (std::strchr("{};,|+-()", c) && c != '\0') {
      t.kind = Tok::Punct;
      t.text = Get();
    } else {
      UnexpectedCharacter(t);
    }
  } catch (const ParseError&) {
    t.kind = Tok::Bad;
    t.text.clear();
  }
  return t;
}

std::string Lexer::Printable(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 0x20 && u < 0x7F) return std::string(1, c);
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02X", u);
  return buf;
}

// Does not return, and callers rely on that: ReadNumber, for one, has no digit value to go on with
// after a failure. mbQuiet silences the report but not the exception.
void Lexer::Fail(int line, int col, const std::string& rMsg) {
  if (!mbQuiet) mfnError(line, col, rMsg);
  throw ParseError();
}

// Columns count characters, not bytes: UTF-8 continuation bytes do not advance mnCol, so a
// two-byte letter takes one column. There is no check for the end of the text here; callers make
// it first.
char Lexer::Get() {
  char c = mrText[mnPos++];
  if (c == '\n') {
    ++mnLine;
    mnCol = 1;
  } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
    ++mnCol;
  }
  return c;
}

char Lexer::Peek(size_t n) const {
  return mnPos + n < mrText.size() ? mrText[mnPos + n] : '\0';
}

// c is the lead byte, already taken. Returns the number of continuation bytes, which are consumed
// only once the whole sequence has proved valid; on -1 none is consumed and rCp has no meaning.
// For C3 A9 the lead byte leaves 3, and 3 << 6 | 0x29 gives 0xE9.
int Lexer::ReadUtf8(unsigned char c, uint32_t& rCp) {
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) return -1;
  rCp = c & (0x3F >> extra);
  for (int i = 0; i < extra; ++i)
    if (AtEnd() || (static_cast<unsigned char>(Peek(i)) & 0xC0) != 0x80) return -1;
  uint32_t cp = rCp;
  for (int i = 0; i < extra; ++i) cp = cp << 6 | (static_cast<unsigned char>(Peek(i)) & 0x3F);
  // Overlong forms (a zero byte written in two), surrogates and values past U+10FFFF.
  static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return -1;
  for (int i = 0; i < extra; ++i) Get();
  rCp = cp;
  return extra;
}

void Lexer::UnexpectedCharacter(const Token& t) {
  size_t start = mnPos;
  // Taking the byte before failing guarantees progress; otherwise Next would meet the same byte on
  // the following call.
  unsigned char c = static_cast<unsigned char>(Get());
  if (c == 0) Fail(t.line, t.column, "unexpected NUL byte");
  if (c < 0x80)
    Fail(t.line, t.column, "unexpected character '" + Printable(char(c)) + "'");
  uint32_t cp;
  if (ReadUtf8(c, cp) < 0) Fail(t.line, t.column, "text is not UTF-8");
  Fail(t.line, t.column, "unexpected character '" + mrText.substr(start, mnPos - start) + "'");
}

void Lexer::SkipSpace() {
  for (;;) {
    if (mnPos >= mrText.size()) return;
    char c = Peek();
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      Get();
    } else if (c == '#' || (c == '/' && Peek(1) == '/')) {
      while (mnPos < mrText.size() && Peek() != '\n') Get();
    } else if (c == '/' && Peek(1) == '*') {
      int line = mnLine, col = mnCol;
      // Both opening characters are taken first, so their star cannot also count as the start of
      // the closing pair. Comments do not nest.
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

void Lexer::ReadNumber(Token& t) {
  uint64_t v = 0;
  bool hex = Peek() == '0' && (Peek(1) == 'x' || Peek(1) == 'X');
  if (hex) {
    Get();
    Get();
    if (!std::isxdigit(static_cast<unsigned char>(Peek())))
      NumberFail(t, "hexadecimal number without digits");
  }
  // Letters are taken too, so 12ab is one bad number and not a number followed by a name. A
  // leading zero does not mean octal: 010 is 10.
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
    // Checked after each digit, so v is below 2^32 before the next multiplication and the 64-bit
    // sum cannot overflow.
    if (v > 0xFFFFFFFFull) NumberFail(t, "number too large");
  }
  t.value = int64_t(v);
}

// Skips the rest of the word first, so one bad number gives one error.
void Lexer::NumberFail(const Token& t, const std::string& rMsg) {
  while (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_') Get();
  Fail(t.line, t.column, rMsg);
}

// Skips to the closing quote or the end of the line before failing, so the rest of the string is
// not read as tokens. The character after a backslash is skipped with it, since an escaped quote
// does not end the string.
void Lexer::StringFail(int line, int col, const std::string& rMsg) {
  while (!AtEnd() && Peek() != '\n') {
    char c = Get();
    if (c == '"') break;
    if (c == '\\' && !AtEnd() && Peek() != '\n') Get();
  }
  Fail(line, col, rMsg);
}

void Lexer::ReadString(Token& t) {
  Get();  // opening quote
  for (;;) {
    if (mnPos >= mrText.size() || Peek() == '\n') Fail(t.line, t.column, "string not closed");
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
            char h = Peek();
            if (!std::isxdigit(static_cast<unsigned char>(h)))
              StringFail(line, col, "\\x takes two hexadecimal digits");
            Get();
            v = v * 16 + (std::isdigit(static_cast<unsigned char>(h))
                              ? h - '0'
                              : std::tolower(static_cast<unsigned char>(h)) - 'a' + 10);
          }
          if (v == 0) StringFail(line, col, "a string cannot hold a zero byte");
          t.text += char(v);  // a byte of code page 850 as it stands
          // Continues the outer loop, past the conversion below: \xE9 stays the byte 0xE9, while
          // the letter U+00E9 becomes 0x82.
          continue;
        }
        default: {
          std::string shown = Printable(e);
          uint32_t u;
          size_t start = mnPos - 1;
          // e may be just the first byte of a longer character; the rest is read so that the
          // message shows it whole.
          if (static_cast<unsigned char>(e) >= 0x80 && ReadUtf8(static_cast<unsigned char>(e), u) >= 0)
            shown = mrText.substr(start, mnPos - start);
          StringFail(line, col, "unknown escape '\\" + shown + "'");
        }
      }
    } else if (c < 0x80) {
      if (c == 0) StringFail(line, col, "NUL byte in string");
      if (c < 0x20 && c != '\t') StringFail(line, col, "control character in string");
      cp = c;
    } else if (ReadUtf8(c, cp) < 0) {
      StringFail(line, col, "text is not UTF-8");
    }
    int b = cp850::FromUnicode(cp);
    if (b < 0) StringFail(line, col, "character not in code page 850");
    t.text += char(b);
  }
}

}  // namespace qxrc
