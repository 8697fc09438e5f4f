// Text between the system's code page 850 and the host's UTF-8 (names on disk, terminal
// output).
#include <string>

#include "tools/string.h"

#include "cp850.h"

namespace {

// Writes one to three bytes, so u must not exceed 0xFFFF. U+00E9 becomes C3 A9, and U+2588 becomes
// E2 96 88.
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
    int nMore = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    char32_t u = nMore == 3 ? c & 0x07 : nMore == 2 ? c & 0x0F : c & 0x1F;
    // The last continuation byte must lie inside the text, and a stray one as lead byte (nMore of
    // -1) fails at once. For C3 A9, u starts as 3 and ends as 0xE9.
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
      int b = cp850::FromUnicode(u);
      // ASCII was handled above, so a result below 0x80 is not accepted here and leaves the '?'.
      // The whole sequence is consumed either way.
      if (b >= 0x80) cOut = static_cast<char>(b);
      i += nMore + 1;
    } else {
      // Only the lead byte is skipped, so decoding resumes at the very next byte and a valid
      // character there is kept.
      ++i;
    }
    aOut += cOut;
  }
  size_t n = aOut.size() > STRING_MAXLEN ? STRING_MAXLEN : aOut.size();
  return String(aOut.data(), static_cast<USHORT>(n));
}

std::string StringToHostText(const String& rText) {
  std::string aOut;
  const char* p = rText.GetStr();
  for (USHORT i = 0; i < rText.Len(); ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    AppendUtf8(aOut, cp850::ToUnicode(c));
  }
  return aOut;
}
