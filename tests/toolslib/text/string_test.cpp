// String: edits at their edges, tokens, matching, numbers, case and sharing.
#include "tools/string.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

// The length is passed along, so a zero byte inside the text or a wrong Len() shows up in the
// comparison; GetStr() alone would end at the first zero.
std::string S(const String& r) {
  return std::string(r.GetStr(), r.Len());
}

TEST(String, SharingAndCopyOnWrite) {
  String a("shared");
  String b(a);
  EXPECT_EQ(a.GetStr(), b.GetStr());  // one record for both handles
  // Writing through one handle has to give it a record of its own first, or a would read "Shared"
  // too.
  b[0] = 'S';
  EXPECT_EQ(S(a), "shared");
  EXPECT_EQ(S(b), "Shared");
  String c(a);
  c += "!";
  EXPECT_EQ(S(a), "shared");
  EXPECT_EQ(S(c), "shared!");
  c.ToUpper();
  EXPECT_EQ(S(a), "shared");
  // The source of the append is the very text being replaced, so it has to be read before the old
  // record goes.
  a += a;  // appending itself
  EXPECT_EQ(S(a), "sharedshared");
  // Six characters, then all twelve of the old text, then the other six: 24 in all.
  a.Insert(a, 6);
  EXPECT_EQ(S(a), "sharedsharedsharedshared");
  EXPECT_EQ(sizeof(String), sizeof(void*));
  const String k("k");
  // Reading past the end of a const String gives 0 instead of touching foreign memory.
  EXPECT_EQ(k[5], 0);
  String e;
  e[3] = 'x';  // outside the text: nothing changes
  EXPECT_EQ(e.Len(), 0);
  EXPECT_STREQ(e.GetStr(), "");
  EXPECT_EQ(S(String(static_cast<const char*>(nullptr))), "");
}

TEST(String, ConstructionFromNumbersAndChars) {
  EXPECT_EQ(S(String(short(-32768))), "-32768");
  EXPECT_EQ(S(String(USHORT(65535))), "65535");
  // Written as a subtraction because 2147483648 does not fit a 32-bit long and the minus sign is
  // not part of the literal.
  EXPECT_EQ(S(String(-2147483647L - 1)), "-2147483648");
  EXPECT_EQ(S(String(4294967295UL)), "4294967295");
  // The literal 0 is also a null pointer constant; "0" proves that a number constructor took it,
  // as a null text gives an empty string.
  EXPECT_EQ(S(String(0)), "0");
  EXPECT_EQ(S(String('x')), "x");
  EXPECT_EQ(String("a\0b", 3).Len(), 3);
  EXPECT_EQ(S(String("a") + 'b' + "c" + String("d")), "abcd");
  EXPECT_EQ(S('<' + String("x") + '>'), "<x>");
}

TEST(String, NumbersFromText) {
  struct Case {
    const char* text;
    long l;
    unsigned long ul;
    short s;
    USHORT us;
  };
  // Leading blanks and a sign are accepted, and reading ends at the first character that is no
  // digit, so "12.5" gives 12. Values out of range stop at the limit of the target type instead of
  // wrapping: "70000" is 32767 as short and 65535 as USHORT, and a negative text is 0 for the
  // unsigned types. The limits for long are those of 32 bits even where the host's long is wider.
  const Case cases[] = {
      {"", 0, 0, 0, 0},
      {"  42", 42, 42, 42, 42},
      {"-17xyz", -17, 0, -17, 0},
      {"+8", 8, 8, 8, 8},
      {"12.5", 12, 12, 12, 12},
      {"abc", 0, 0, 0, 0},
      {"40000", 40000, 40000, 32767, 40000},
      {"-40000", -40000, 0, -32768, 0},
      {"70000", 70000, 70000, 32767, 65535},
      {"2147483648", 2147483647, 2147483648UL, 32767, 65535},
      {"-99999999999999999999999999", -2147483647L - 1, 0, -32768, 0},
      {"99999999999999999999999999", 2147483647, 4294967295UL, 32767, 65535},
  };
  for (const Case& c : cases) {
    String s(c.text);
    EXPECT_EQ(long(s), c.l) << c.text;
    EXPECT_EQ((unsigned long)(s), c.ul) << c.text;
    EXPECT_EQ(short(s), c.s) << c.text;
    EXPECT_EQ(USHORT(s), c.us) << c.text;
  }
}

TEST(String, SearchCopyCutEraseAtEdges) {
  String s("abcabc");
  EXPECT_EQ(s.Search("bc"), 1);
  // The second argument is the first position tried: from 2 the match at 1 is passed over and the
  // one at 4 found.
  EXPECT_EQ(s.Search("bc", 2), 4);
  EXPECT_EQ(s.Search("bc", 5), STRING_NOTFOUND);
  EXPECT_EQ(s.Search('c', 6), STRING_NOTFOUND);
  EXPECT_EQ(s.Search(""), STRING_NOTFOUND);  // an empty text is never found
  EXPECT_EQ(s.Search("abcabcx"), STRING_NOTFOUND);
  EXPECT_EQ(s.Search(String("abcabc")), 0);
  EXPECT_EQ(String("C:\\DIR\\FILE").SearchBackward('\\'), 6);
  // The start position itself is not looked at: the backslash at 6 is skipped and the one at 2
  // found.
  EXPECT_EQ(String("C:\\DIR\\FILE").SearchBackward('\\', 6), 2);
  EXPECT_EQ(String("abc").SearchBackward('x'), STRING_NOTFOUND);
  EXPECT_EQ(String().SearchBackward('x'), STRING_NOTFOUND);

  EXPECT_EQ(S(s.Copy(2)), "cabc");
  EXPECT_EQ(S(s.Copy(2, 2)), "ca");
  EXPECT_EQ(S(s.Copy(4, 100)), "bc");
  EXPECT_EQ(S(s.Copy(6)), "");
  // In 16 bits 0xFFFF + 1 wraps to 0, so a position this far out must be caught before position
  // and count are added.
  EXPECT_EQ(S(s.Copy(0xFFFF, 1)), "");

  // One text runs through all the calls below, each working on what the one before left; a changed
  // step changes the expectations after it.
  String t("0123456789");
  EXPECT_EQ(S(t.Cut(3, 2)), "34");
  EXPECT_EQ(S(t), "01256789");
  EXPECT_EQ(S(t.Erase(5)), "01256");  // STRING_LEN: to the end
  EXPECT_EQ(S(t.Erase(10, 1)), "01256");
  EXPECT_EQ(S(t.Erase(0, 0)), "01256");
  EXPECT_EQ(S(t.Erase(1, 2)), "056");
  EXPECT_EQ(S(t.Erase()), "");
}

TEST(String, InsertReplaceExpandAndErasingChars) {
  String s("held");
  EXPECT_EQ(S(s.Insert("l", 2)), "helld");
  EXPECT_EQ(S(s.Insert('o')), "helldo");
  EXPECT_EQ(S(s.Insert('<', 0)), "<helldo");
  EXPECT_EQ(S(s.Replace("o", 5)), "<helloo");
  EXPECT_EQ(S(s.Replace("YZ", 6)), "<helloYZ");  // grows past the end
  // A position past the end counts as the end, so the text is appended.
  EXPECT_EQ(S(s.Replace("!", 100)), "<helloYZ!");
  String r("a.b.c");
  EXPECT_EQ(r.SearchAndReplace(".", "--"), 1);
  EXPECT_EQ(S(r), "a--b.c");
  // The new text contains the one sought. The search must go on behind each replacement, or it
  // would find its own "-" again and never finish.
  EXPECT_EQ(r.SearchAndReplaceAll("-", "+-"), 2);
  EXPECT_EQ(S(r), "a+-+-b.c");
  EXPECT_EQ(r.SearchAndReplaceAll('.', ' '), 1);
  EXPECT_EQ(S(r), "a+-+-b c");

  EXPECT_EQ(S(String("ab").Expand(5, '*')), "ab***");
  EXPECT_EQ(S(String("abcdef").Expand(3)), "abcdef");
  EXPECT_EQ(S(String("  a b  ").EraseLeadingChars()), "a b  ");
  EXPECT_EQ(S(String("  a b  ").EraseTrailingChars()), "  a b");
  EXPECT_EQ(S(String("  a b  ").EraseAllChars()), "ab");
  EXPECT_EQ(S(String("xxxx").EraseAllChars('x')), "");
  EXPECT_EQ(S(String("xxxx").EraseTrailingChars('x')), "");
}

TEST(String, LengthLimitTruncatesNeverOverflows) {
  String big;
  big.Expand(STRING_MAXLEN, 'a');
  EXPECT_EQ(big.Len(), STRING_MAXLEN);
  big += "more";
  EXPECT_EQ(big.Len(), STRING_MAXLEN);
  EXPECT_EQ((big + big).Len(), STRING_MAXLEN);
  String front("xy");
  // One 'x' and STRING_MAXLEN - 1 of the inserted letters fill the text; the last 'a' and the old
  // 'y' fall away.
  front.Insert(big, 1);
  EXPECT_EQ(front.Len(), STRING_MAXLEN);
  EXPECT_EQ(front[0], 'x');
  EXPECT_EQ(front[STRING_MAXLEN - 1], 'a');  // the tail beyond the limit is dropped
  String rep("ab");
  rep.Replace(big, 1);
  EXPECT_EQ(rep.Len(), STRING_MAXLEN);
  // The closing zero needs a place beyond the longest text, so the buffer holds STRING_MAXLEN + 1
  // bytes.
  EXPECT_EQ(rep.GetStr()[STRING_MAXLEN], 0);
  EXPECT_EQ(big.Search("a", STRING_MAXLEN - 1), STRING_MAXLEN - 1);
  EXPECT_EQ(big.Copy(STRING_MAXLEN - 2).Len(), 2);
  // Every character is a separator here, which makes one token more than there are characters; the
  // USHORT result must not wrap to 0.
  EXPECT_EQ(big.GetTokenCount('a'), 65535);
}

TEST(String, Tokens) {
  struct Case {
    const char* text;
    USHORT count;
    USHORT index;
    const char* token;
  };
  // A text that is not empty has one token more than it has separators, so ";" holds two empty
  // ones. The empty text has none, and an index past the last token gives an empty token.
  const Case cases[] = {
      {"", 0, 0, ""},       {"one", 1, 0, "one"}, {"one", 1, 1, ""},
      {"a;b;c", 3, 1, "b"}, {"a;b;c", 3, 2, "c"}, {"a;b;c", 3, 3, ""},
      {";", 2, 1, ""},      {"a;", 2, 0, "a"},    {";;x", 3, 2, "x"},
  };
  for (const Case& c : cases) {
    String s(c.text);
    EXPECT_EQ(s.GetTokenCount(), c.count) << c.text;
    EXPECT_EQ(S(s.GetToken(c.index)), c.token) << c.text << " #" << c.index;
  }
  EXPECT_EQ(S(String("Printer,LPT1,Driver").GetToken(2, ',')), "Driver");

  // Walking the tokens in one pass.
  String list("a;;bc;");
  std::string seen;
  // Each call takes the token at index and moves index behind the separator that follows. After
  // "bc" it is 6, the length of the text, which still stands for the empty last token; only then
  // does it become STRING_NOTFOUND. Testing for an empty token would end the loop too early.
  for (USHORT index = 0; index != STRING_NOTFOUND;)
    seen += "[" + S(list.GetToken(0, ';', index)) + "]";
  EXPECT_EQ(seen, "[a][][bc][]");
  USHORT index = 2;
  // Tokens are counted from index: at 2 lies the empty token 0, and token 1 is "bc" at 3, whose
  // separator at 5 leaves index at 6.
  EXPECT_EQ(S(list.GetToken(1, ';', index)), "bc");
  EXPECT_EQ(index, 6);
  index = 7;
  EXPECT_EQ(S(list.GetToken(0, ';', index)), "");
  EXPECT_EQ(index, STRING_NOTFOUND);
}

TEST(String, MatchAndCompare) {
  EXPECT_EQ(String("Helvetica Bold").Match("Helv"), STRING_MATCH);
  EXPECT_EQ(String("Helv").Match("Helv"), STRING_MATCH);
  // Without a full match the answer is the position of the first difference, here the end of the
  // shorter text.
  EXPECT_EQ(String("Hel").Match("Helv"), 3);
  EXPECT_EQ(String("Arial").Match("Antique"), 1);
  EXPECT_EQ(String("x").Match(""), STRING_MATCH);

  EXPECT_EQ(String("abc").Compare("abd"), COMPARE_LESS);
  EXPECT_EQ(String("ab").Compare("abc"), COMPARE_LESS);
  EXPECT_EQ(String("\x81").Compare("z"), COMPARE_GREATER);  // unsigned bytes
  EXPECT_EQ(String("Key").ICompare("kEY"), COMPARE_EQUAL);
  EXPECT_EQ(String("\x8E"
                   "rger")
                .ICompare("\x84RGER"),
            COMPARE_EQUAL);  // Ärger / äRGER
  EXPECT_EQ(String("a").ICompare("B"), COMPARE_LESS);
  EXPECT_TRUE(String("x") == "x");
  EXPECT_TRUE("x" != String("y"));
  EXPECT_TRUE(String("a") < String("b"));
  EXPECT_TRUE(String("b") >= String("b"));
}

TEST(String, CodePage850CaseAndClasses) {
  // ä ö ü map to Ä Ö Ü and back; ß and ÿ have no single-byte capital and stay.
  EXPECT_EQ(S(String("gr\x81\xE1"
                     "e \x84\x94\x98")
                  .Upper()),
            "GR\x9A\xE1"
            "E \x8E\x99\x98");
  EXPECT_EQ(S(String("\x8E\x99\x9A\x90").Lower()), "\x84\x94\x81\x82");
  EXPECT_EQ(String::ToUpper('\x87'), '\x80');  // ç
  EXPECT_EQ(String::ToUpper('\xD5'), 'I');  // dotless i
  EXPECT_EQ(String::ToLower('I'), 'i');
  EXPECT_EQ(String::ToUpper('{'), '{');

  EXPECT_TRUE(String("12345").IsNumeric());
  EXPECT_FALSE(String("12a").IsNumeric());
  EXPECT_FALSE(String("").IsNumeric());
  // The literal is split because 'e' is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_TRUE(String("Stra\xE1"
                     "e")
                  .IsAlpha());
  EXPECT_FALSE(String("a1").IsAlpha());
  EXPECT_TRUE(String("a1\x81").IsAlphaNumeric());
  EXPECT_FALSE(String("a 1").IsAlphaNumeric());
  EXPECT_TRUE(String::IsAlpha('\x81'));
  EXPECT_FALSE(String::IsAlpha('\xB0'));    // box drawing
  EXPECT_FALSE(String::IsNumeric('\xFD'));  // superscript two
}

TEST(String, BuffersForCallersThatFillText) {
  String s("old");
  String keep(s);
  // The record is still shared with keep, so the buffer handed out must be a new one.
  char* p = s.AllocStrBuf(5);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(s.Len(), 5);
  std::memcpy(p, "hi", 3);
  // The length is taken anew from the closing zero that was copied in, so it drops from 5 to 2.
  s.ReleaseStrBuf();
  EXPECT_EQ(S(s), "hi");
  EXPECT_EQ(S(keep), "old");
  char* z = s.AllocStrBuf(0);
  ASSERT_NE(z, nullptr);
  *z = 0;
  EXPECT_EQ(s.Len(), 0);

  String r;
  // The given length ends the text, and nothing behind it is taken over.
  r.InitStringRes("Cancel\0junk", 6);
  EXPECT_EQ(S(r), "Cancel");
  r.InitStringRes(nullptr, 4);
  EXPECT_EQ(r.Len(), 0);
}

TEST(String, HostText) {
  // Code page 850 to UTF-8 and back: umlauts, sharp s, a box-drawing character.
  const String aText("Gr\x81\xE1" "e \x8E\xC4");
  const std::string aHost = StringToHostText(aText);
  EXPECT_EQ(aHost, "Gr\xC3\xBC\xC3\x9F" "e \xC3\x84\xE2\x94\x80");
  EXPECT_EQ(HostTextToString(aHost.data(), aHost.size()), aText);
  // What the code page lacks, and a broken sequence, become '?'.
  const char aOther[] = "\xE2\x82\xAC x \xC3";
  // The three bytes of the first character become one '?', and so does the lone lead byte at the
  // end; sizeof - 1 leaves out the closing zero.
  EXPECT_EQ(HostTextToString(aOther, sizeof aOther - 1), String("? x ?"));
}

}  // namespace
