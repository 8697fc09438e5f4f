// The script language's tokens.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace qxrc {

enum class Tok { End, Ident, Number, String, Punct, Bad };

// A Bad token stands for text the lexer refused; its error is already reported.
struct Token {
  Tok kind = Tok::End;
  std::string text;  // identifier, punctuation, or the string's bytes (code page 850)
  int64_t value = 0;
  int line = 1;
  int column = 1;
};

// Reports a lexical error once and answers a Bad token that spans the whole refused text
// (the rest of a string up to its closing quote, the rest of a number), so that the parser
// goes on after it and no follow-on error arises from its remains.
class Lexer {
 public:
  Lexer(const std::string& rText, std::function<void(int, int, const std::string&)> fnError);

  // While quiet, refused text becomes Bad tokens without a report (skipping a failed statement).
  void SetQuiet(bool bQuiet) { mbQuiet = bQuiet; }

  Token Next();

 private:
  const std::string& mrText;
  std::function<void(int, int, const std::string&)> mfnError;
  size_t mnPos = 0;
  int mnLine = 1;
  int mnCol = 1;  // in characters: the continuation bytes of UTF-8 take no column
  bool mbQuiet = false;

  static std::string Printable(char c);
  [[noreturn]] void Fail(int line, int col, const std::string& rMsg);
  char Get();
  char Peek(size_t n = 0) const;
  bool AtEnd() const { return mnPos >= mrText.size(); }
  // The bytes of one UTF-8 character after its lead byte c (consumed); -1 when c leads none
  // or the sequence is broken, with nothing more consumed.
  int ReadUtf8(unsigned char c, uint32_t& rCp);
  void UnexpectedCharacter(const Token& t);
  void SkipSpace();
  void ReadNumber(Token& t);
  // The rest of the number's letters and digits belong to the refused token.
  [[noreturn]] void NumberFail(const Token& t, const std::string& rMsg);
  // Skips to just after the string's closing quote, or to the end of its line.
  [[noreturn]] void StringFail(int line, int col, const std::string& rMsg);
  void ReadString(Token& t);
};

}  // namespace qxrc
