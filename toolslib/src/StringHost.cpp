// Text between the system's code page 850 and the host's UTF-8 (names on disk, terminal
// output).
#include <string>

#include "tools/string.h"

namespace {

// Code page 850, bytes 0x80 to 0xFF, as Unicode.
constexpr char16_t kCp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Three bytes are the longest form needed: the values in the code page table stay below U+2600, so
// none reaches the four-byte range. U+2591, for example, gives E2 96 91.
void AppendUtf8(std::string& r, char32_t u) {
  if (u < 0x80) {
    r += static_cast<char>(u);
  } else if (u < 0x800) {
    r += static_cast<char>(0xC0 | (u >> 6));
    r += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    r += static_cast<char>(0xE0 | (u >> 12));
    r += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (u & 0x3F));
  }
}

}  // namespace

// Characters the code page lacks, and broken sequences, become '?'.

String HostTextToString(const char* p, size_t nLen) {
  std::string aOut;
  size_t i = 0;
  while (i < nLen) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    if (c < 0x80) {
      aOut += static_cast<char>(c);
      ++i;
      continue;
    }
    // The lead byte tells how many bytes follow; -1 marks a continuation byte standing alone,
    // which is treated as broken.
    int nMore = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    char32_t u = nMore == 3 ? c & 0x07 : nMore == 2 ? c & 0x0F : c & 0x1F;
    // The whole sequence has to lie within nLen, so text cut off in the middle of a character is
    // not read past its end.
    bool bOk = nMore > 0 && i + nMore < nLen;
    for (int k = 1; bOk && k <= nMore; ++k) {
      unsigned char d = static_cast<unsigned char>(p[i + k]);
      if ((d & 0xC0) != 0x80)
        bOk = false;
      else
        u = (u << 6) | (d & 0x3F);
    }
    char cOut = '?';
    if (bOk) {
      // C3 A9 gives U+00E9, found at index 2 and so written as byte 0x82. A character not in the
      // table keeps the '?'.
      for (int k = 0; k < 128; ++k)
        if (kCp850High[k] == u) {
          cOut = static_cast<char>(0x80 + k);
          break;
        }
      // A decoded character is skipped whole and costs one '?' at most; a broken one advances by a
      // single byte, so the bytes after it are looked at afresh.
      i += nMore + 1;
    } else {
      ++i;
    }
    aOut += cOut;
  }
  // Shortened before the cast, because the length is handed over as USHORT.
  size_t n = aOut.size() > STRING_MAXLEN ? STRING_MAXLEN : aOut.size();
  return String(aOut.data(), static_cast<USHORT>(n));
}

std::string StringToHostText(const String& rText) {
  std::string aOut;
  const char* p = rText.GetStr();
  for (USHORT i = 0; i < rText.Len(); ++i) {
    // Unsigned, since char may be signed and a negative value would index before the table.
    unsigned char c = static_cast<unsigned char>(p[i]);
    AppendUtf8(aOut, c < 0x80 ? c : kCp850High[c - 0x80]);
  }
  return aOut;
}
