// Code page 850: the bytes 0x80..0xFF, their Unicode characters and case pairs.
#include "internal/codepage.h"

#include <algorithm>
#include <array>
#include <utility>

#include "cp850.h"

namespace pm {
namespace {

// Sorted by character, for the conversions at the edges (glyphs, keyboard, clipboard).
const std::array<std::pair<char16_t, UCHAR>, 128>& Reverse() {
  // Built once, on the first call. Pairs compare by character first, which gives the order the
  // binary search in CpFromUnicode needs.
  static const auto reverse = [] {
    std::array<std::pair<char16_t, UCHAR>, 128> r;
    for (int i = 0; i < 128; ++i) r[i] = {cp850::kHigh[i], static_cast<UCHAR>(0x80 + i)};
    std::sort(r.begin(), r.end());
    return r;
  }();
  return reverse;
}

// Three bytes are the longest form written, enough for the 16-bit characters of the table. U+00E9
// takes the middle branch and becomes C3 A9.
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

char32_t CpToUnicode(UCHAR c) { return cp850::ToUnicode(c); }

int CpFromUnicode(char32_t u) {
  if (u < 0x80) return static_cast<int>(u);
  // Larger values must go before the cast to char16_t below, which would otherwise turn U+100E9
  // into U+00E9 and find a false match.
  if (u > 0xFFFF) return -1;
  const auto& rev = Reverse();
  auto it = std::lower_bound(rev.begin(), rev.end(), std::pair<char16_t, UCHAR>{char16_t(u), 0});
  if (it != rev.end() && it->first == u) return it->second;
  return -1;
}

UCHAR CpToUpper(UCHAR c) { return cp850::kCase.upper[c]; }
UCHAR CpToLower(UCHAR c) { return cp850::kCase.lower[c]; }

std::string CpToUtf8(const char* text, size_t len) {
  std::string out;
  out.reserve(len);
  for (size_t i = 0; i < len; ++i) AppendUtf8(out, CpToUnicode(static_cast<UCHAR>(text[i])));
  return out;
}

// Needs *pos < len. It moves *pos forward by at least one byte, and a malformed sequence costs
// exactly one, so decoding picks up again at the very next byte.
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
  // i + extra is the index of the last byte needed: with len 2, a three-byte lead at 0 needs index
  // 2 and is cut off.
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
    u = (u << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are malformed.
  static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  // E0 80 80, for example, decodes to 0, below the 0x800 that a three-byte form must reach.
  if (u < kMin[extra] || (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) {
    *pos = i + 1;
    return 0xFFFD;
  }
  *pos = i + 1 + extra;
  return u;
}

std::string Utf8ToCp(const char* utf8, size_t len, char unknown) {
  std::string out;
  // Each round consumes at least one byte and appends one, so the result never outgrows len.
  out.reserve(len);
  size_t pos = 0;
  while (pos < len) {
    char32_t u = DecodeUtf8(utf8, len, &pos);
    int b = CpFromUnicode(u);
    out += b < 0 ? unknown : static_cast<char>(b);
  }
  return out;
}

}  // namespace pm
