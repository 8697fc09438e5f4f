// Code page 850: the bytes 0x80..0xFF, their Unicode characters and case pairs.
#include "internal/codepage.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pm {
namespace {

// Converts text between the one-byte code page and Unicode or UTF-8, and maps letter case. This
// table, indexed by byte minus 0x80, is the source for the rest: GetTables derives the reverse
// lookup and the case maps from it on first use. Bytes below 0x80 have the same value on both
// sides and skip the lookup. Utf8ToCp decodes one character at a time with DecodeUtf8 and looks it
// up with CpFromUnicode; CpToUtf8 goes the other way.
constexpr char16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Built once and then only read; upper and lower are indexed by the code page byte.
struct Tables {
  std::array<std::pair<char16_t, UCHAR>, 128> reverse;  // sorted by character
  UCHAR upper[256];
  UCHAR lower[256];
};

// Upper case of a Unicode letter in the ranges the code page covers (0 = none).
char32_t UnicodeUpper(char32_t u) {
  if (u >= 'a' && u <= 'z') return u - 0x20;
  // 0xF7 is the division sign, which sits among the letters. 0xFF is left out because its capital,
  // U+0178, is not in the code page.
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return u - 0x20;
  if (u == 0x0131) return 'I';  // dotless i
  return 0;
}

// The initializer must not call CpFromUnicode for a character of 0x80 or more: that would enter
// GetTables again while the static is still being built. The local find does the lookup instead.
const Tables& GetTables() {
  static const Tables tables = [] {
    Tables t{};
    for (int i = 0; i < 128; ++i) t.reverse[i] = {kHigh[i], static_cast<UCHAR>(0x80 + i)};
    std::sort(t.reverse.begin(), t.reverse.end());
    // Bytes without a case partner keep this identity mapping.
    for (int c = 0; c < 256; ++c) t.upper[c] = t.lower[c] = static_cast<UCHAR>(c);
    auto find = [&t](char32_t u) -> int {
      if (u < 0x80) return static_cast<int>(u);
      for (auto& [ch, byte] : t.reverse)
        if (ch == u) return byte;
      return -1;
    };
    for (int c = 0; c < 256; ++c) {
      // Byte 0x82 is U+00E9, its capital U+00C9 is byte 0x90, so upper[0x82] becomes 0x90 and
      // lower[0x90] becomes 0x82.
      char32_t up = UnicodeUpper(CpToUnicode(static_cast<UCHAR>(c)));
      if (!up) continue;
      int b = find(up);
      if (b < 0) continue;
      t.upper[c] = static_cast<UCHAR>(b);
      // The dotless i maps up to I, but I maps down to i.
      if (c != 0xD5) t.lower[b] = static_cast<UCHAR>(c);
    }
    return t;
  }();
  return tables;
}

// Three bytes are enough, since CpToUnicode gives no value above 0xFFFF. U+00E9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

}  // namespace

char32_t CpToUnicode(UCHAR c) { return c < 0x80 ? c : kHigh[c - 0x80]; }

int CpFromUnicode(char32_t u) {
  if (u < 0x80) return static_cast<int>(u);
  // The cast to char16_t below would cut the value down, and U+100E9 would be found as U+00E9.
  if (u > 0xFFFF) return -1;
  const auto& rev = GetTables().reverse;
  // Pairs compare by character first, so a probe with byte 0 lands on the character's own entry if
  // there is one.
  auto it = std::lower_bound(rev.begin(), rev.end(), std::pair<char16_t, UCHAR>{char16_t(u), 0});
  if (it != rev.end() && it->first == u) return it->second;
  return -1;
}

UCHAR CpToUpper(UCHAR c) { return GetTables().upper[c]; }
UCHAR CpToLower(UCHAR c) { return GetTables().lower[c]; }

std::string CpToUtf8(const char* text, size_t len) {
  std::string out;
  out.reserve(len);
  for (size_t i = 0; i < len; ++i) AppendUtf8(out, CpToUnicode(static_cast<UCHAR>(text[i])));
  return out;
}

// Needs *pos < len. Malformed input gives U+FFFD and moves *pos by one byte only, so decoding
// resumes at the very next byte and the caller's loop always moves on.
char32_t DecodeUtf8(const char* s, size_t len, size_t* pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  size_t i = *pos;
  unsigned char b = byte(i);
  int extra;
  char32_t u;
  if (b < 0x80) {
    *pos = i + 1;
    return b;
  } else if (b >= 0xC2 && b <= 0xDF) {
    extra = 1, u = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    extra = 2, u = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    extra = 3, u = b & 0x07;
  } else {
    *pos = i + 1;
    return 0xFFFD;
  }
  // i + extra is the index of the last byte needed.
  if (i + extra >= len) {  // truncated
    *pos = i + 1;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    unsigned char c = byte(i + k);
    if ((c & 0xC0) != 0x80) {
      *pos = i + 1;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: 0xE2 0x82 0xAC goes 0x2, 0x82, 0x20AC.
    u = (u << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are malformed.
  static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  // 0xE0 0x80 0xAF decodes to 0x2F, below the 0x800 minimum for three bytes, and is refused.
  if (u < kMin[extra] || (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) {
    *pos = i + 1;
    return 0xFFFD;
  }
  *pos = i + 1 + extra;
  return u;
}

std::string Utf8ToCp(const char* utf8, size_t len, char unknown) {
  std::string out;
  out.reserve(len);
  size_t pos = 0;
  while (pos < len) {
    char32_t u = DecodeUtf8(utf8, len, &pos);
    // U+FFFD is not in the code page, so malformed bytes become unknown too, one for each: a
    // cut-off 0xE2 0x82 gives two.
    int b = CpFromUnicode(u);
    out += b < 0 ? unknown : static_cast<char>(b);
  }
  return out;
}

}  // namespace pm
