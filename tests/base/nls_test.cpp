// Code page 850 conversions and case mapping, country information.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "internal/codepage.h"
#include "pm/dos.h"
#include "tools/string.h"

namespace {

// Compares code page 850 conversion with the host's iconv, then checks replacement characters,
// case mapping and country information against tables. This helper is the reference converter: it
// returns the converted bytes, or "<fail>" when iconv rejects the input, a text that no
// single-byte conversion can equal. The country test steers its lookups through environment
// variables, which are shared by the whole process, so every pass sets them all again.
std::string Iconv(const char* to, const char* from, const std::string& in) {
  iconv_t cd = iconv_open(to, from);
  EXPECT_NE(cd, (iconv_t)-1);
  // UTF-8 needs at most four bytes per character, so this leaves room for any single-byte input.
  std::string out(in.size() * 4 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  char* dst = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  size_t rc = iconv(cd, &src, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  if (rc == (size_t)-1) return "<fail>";
  // iconv counts outLeft down as it writes: for one input byte the buffer has 8 bytes, and a
  // two-byte result leaves 6 unused, giving a length of 2.
  out.resize(out.size() - outLeft);
  return out;
}

TEST(CodePage, EveryByteAgreesWithTheHostConverterBothWays) {
  // Converting back to the same byte also proves that no two bytes share a character. The zero
  // byte is left out.
  for (int c = 1; c < 256; ++c) {
    std::string byte(1, static_cast<char>(c));
    std::string utf8 = pm::CpToUtf8(byte);
    EXPECT_EQ(utf8, Iconv("UTF-8", "CP850", byte)) << "byte " << c;
    EXPECT_EQ(pm::Utf8ToCp(utf8), byte) << "byte " << c;
  }
}

TEST(CodePage, Utf8EdgesBecomeTheReplacement) {
  // A well-formed character missing from the code page gives one question mark, however long it
  // is: the euro sign's three bytes become one. Malformed sequences can give one per byte: the
  // overlong pair gives two and the surrogate three.
  struct Case {
    // Some literals are split because a hex escape takes in every hex digit after it; an "e" or
    // "b" would otherwise join the number.
    const char* utf8;
    const char* cp;
  } cases[] = {
      {"Gr\xC3\xBC\xC3\x9F" "e", "Gr\x81\xE1" "e"},  // ü ß
      {"\xE2\x82\xAC", "?"},                          // euro sign: not in the code page
      {"\xF0\x9F\x98\x80x", "?x"},                    // outside the basic plane
      {"\xC3", "?"},                                  // truncated
      {"\xC0\xAF", "??"},                             // overlong
      {"\xED\xA0\x80", "???"},                        // surrogate
      {"a\xFF" "b", "a?b"},
  };
  for (const Case& c : cases) EXPECT_EQ(pm::Utf8ToCp(c.utf8), c.cp) << c.utf8;
}

// The tools library and the platform share no code but must case the code page alike: a
// String upper-cased by the library matches a mnemonic upper-cased by DosMapCase.
TEST(CodePage, ToolsLibraryCasesAsThePlatform) {
  for (int c = 0; c < 256; ++c) {
    char ch = static_cast<char>(c);
    COUNTRYCODE cc{0, 0};
    ASSERT_EQ(DosMapCase(1, &cc, &ch), NO_ERROR);
    EXPECT_EQ(static_cast<UCHAR>(String::ToUpper(static_cast<char>(c))), static_cast<UCHAR>(ch)) << c;
    EXPECT_EQ(static_cast<UCHAR>(String::ToLower(static_cast<char>(c))), pm::CpToLower(UCHAR(c))) << c;
  }
}

TEST(CodePage, CaseMapping) {
  struct Case {
    // The distance between the cases is not constant in this code page: 'a' to 'A' is 32 down, but
    // 0x84 to 0x8E is 10 up.
    UCHAR lower, upper;
  } pairs[] = {{'a', 'A'}, {'z', 'Z'}, {0x84, 0x8E} /* ä */, {0x82, 0x90} /* é */,
               {0x91, 0x92} /* æ */, {0x9B, 0x9D} /* ø */, {0xA4, 0xA5} /* ñ */,
               {0xEC, 0xED} /* ý */, {0xE7, 0xE8} /* þ */, {0xD0, 0xD1} /* ð */};
  for (const Case& p : pairs) {
    EXPECT_EQ(pm::CpToUpper(p.lower), p.upper) << int(p.lower);
    EXPECT_EQ(pm::CpToLower(p.upper), p.lower) << int(p.upper);
  }
  // Letters without a partner in the code page, digits and signs stay.
  for (UCHAR c : {UCHAR(0xE1) /* ß */, UCHAR(0x98) /* ÿ */, UCHAR(0xE6) /* µ */, UCHAR('1'),
                  UCHAR('~'), UCHAR(0x9C)})
    EXPECT_EQ(pm::CpToUpper(c), c) << int(c);
  // This mapping has no way back, since 'I' lowers to the dotted 'i'; it therefore cannot stand in
  // the table of pairs.
  EXPECT_EQ(pm::CpToUpper(0xD5), 'I');  // dotless i
  EXPECT_EQ(pm::CpToLower('I'), 'i');

  COUNTRYCODE cc{0, 0};
  // An array, not a pointer to a literal, because DosMapCase changes the text in place.
  char text[] = "~\x84nderung 1x";
  ASSERT_EQ(DosMapCase(static_cast<ULONG>(std::strlen(text)), &cc, text), NO_ERROR);
  EXPECT_STREQ(text, "~\x8E" "NDERUNG 1X");
  COUNTRYCODE other{0, 437};
  EXPECT_EQ(DosMapCase(1, &other, text), ERROR_INVALID_PARAMETER);
}

TEST(Country, CodePageAndCountryInformation) {
  ULONG cps[4] = {}, got = 0;
  ASSERT_EQ(DosQueryCp(sizeof cps, cps, &got), NO_ERROR);
  // The size is returned in bytes, not as a number of entries.
  EXPECT_EQ(got, sizeof(ULONG));
  EXPECT_EQ(cps[0], 850u);
  // Two bytes cannot hold even one entry, so the call fails instead of returning part of it.
  EXPECT_EQ(DosQueryCp(2, cps, &got), ERROR_BUFFER_OVERFLOW);

  struct Case {
    const char* pmCountry;
    const char* lang;
    ULONG country;
    ULONG dateFmt;
    const char* thousands;
    const char* decimal;
  } cases[] = {
      {"", "de_DE.UTF-8", 49, DATEFMT_DD_MM_YY, ".", ","},
      {"", "de_CH.UTF-8", 41, DATEFMT_DD_MM_YY, "'", "."},
      {"", "C", 1, DATEFMT_MM_DD_YY, ",", "."},
      {"", "sv_SE", 46, DATEFMT_YY_MM_DD, " ", ","},
      {"44", "de_DE", 44, DATEFMT_DD_MM_YY, ",", "."},
      {"", "", 1, DATEFMT_MM_DD_YY, ",", "."},
  };
  for (const Case& c : cases) {
    setenv("PM_COUNTRY", c.pmCountry, 1);
    // Both variables take precedence over LANG in the usual locale order, so a value from the host
    // could hide the row's language. PM_COUNTRY outranks LANG: "44" with de_DE gives country 44.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", c.lang, 1);
    // Zeros ask for the current country and code page.
    COUNTRYCODE cc{0, 0};
    COUNTRYINFO ci;
    ULONG n = 0;
    ASSERT_EQ(DosQueryCtryInfo(sizeof ci, &cc, &ci, &n), NO_ERROR);
    EXPECT_EQ(n, sizeof ci);
    EXPECT_EQ(ci.country, c.country) << c.lang;
    EXPECT_EQ(ci.codepage, 850u);
    EXPECT_EQ(ci.fsDateFmt, c.dateFmt) << c.lang;
    EXPECT_STREQ(ci.szThousandsSeparator, c.thousands) << c.lang;
    EXPECT_STREQ(ci.szDecimal, c.decimal) << c.lang;
  }
  unsetenv("PM_COUNTRY");

  // An asked country; a short buffer is filled as far as it goes.
  COUNTRYCODE uk{44, 850};
  COUNTRYINFO ci;
  // The fill pattern reveals what the short call leaves alone: 8 bytes cover the country and code
  // page, so fsDateFmt still reads 0x55555555.
  std::memset(&ci, 0x55, sizeof ci);
  ULONG n = 0;
  ASSERT_EQ(DosQueryCtryInfo(8, &uk, &ci, &n), NO_ERROR);
  EXPECT_EQ(n, 8u);
  EXPECT_EQ(ci.country, 44u);
  EXPECT_EQ(ci.fsDateFmt, 0x55555555u);
  ASSERT_EQ(DosQueryCtryInfo(sizeof ci, &uk, &ci, &n), NO_ERROR);
  EXPECT_STREQ(ci.szCurrency, "\x9C");  // pound sign
  COUNTRYCODE bad{0, 1252};
  EXPECT_EQ(DosQueryCtryInfo(sizeof ci, &bad, &ci, &n), ERROR_INVALID_PARAMETER);
}

}  // namespace
