// The process code page (850) and its conversions at the platform's edges: glyph lookup,
// keyboard text, the desktop clipboard, file names on disk (UTF-8).
#pragma once
#include <cstddef>
#include <string>

#include "pm/types.h"

namespace pm {

constexpr ULONG kProcessCodePage = 850;

// The Unicode character of a code page byte (bytes below 0x80 are ASCII and control codes).
char32_t CpToUnicode(UCHAR c);
// The code page byte of a Unicode character, or -1 when the code page has none.
int CpFromUnicode(char32_t u);
// Case mapping within the code page (accented letters included; letters whose other case the
// code page lacks, such as sharp s, stay as they are).
UCHAR CpToUpper(UCHAR c);
UCHAR CpToLower(UCHAR c);

// Code page text to UTF-8.
std::string CpToUtf8(const char* text, size_t len);
inline std::string CpToUtf8(const std::string& text) { return CpToUtf8(text.data(), text.size()); }
// UTF-8 to code page text; characters the code page lacks and malformed sequences become
// `unknown`.
std::string Utf8ToCp(const char* utf8, size_t len, char unknown = '?');
inline std::string Utf8ToCp(const std::string& utf8, char unknown = '?') {
  return Utf8ToCp(utf8.data(), utf8.size(), unknown);
}
// Decodes one UTF-8 character at s[*pos], advancing *pos; answers U+FFFD for a malformed
// sequence (advancing by one byte).
char32_t DecodeUtf8(const char* s, size_t len, size_t* pos);

}  // namespace pm
