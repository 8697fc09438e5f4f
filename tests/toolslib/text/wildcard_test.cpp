// WildCard: * and ? at the edges, pattern lists, and a pattern that would make a
// backtracking matcher take exponential time.
#include <gtest/gtest.h>
#include "tools/wldcrd.h"

namespace {

TEST(WildCard, PatternsAndLists) {
  struct Case {
    const char* pattern;
    const char* text;
    BOOL match;
  };
  const Case cases[] = {
      {"*", "", TRUE},
      {"*", "ANYTHING", TRUE},
      {"", "", TRUE},
      {"", "A", FALSE},
      {"?", "", FALSE},
      {"?", "A", TRUE},
      {"??", "A", FALSE},
      {"*.TXT", "README.TXT", TRUE},
      {"*.TXT", "README.TXT.BAK", FALSE},
      {"*.TXT", ".TXT", TRUE},
      {"*.TXT", "TXT", FALSE},
      {"*.txt", "README.TXT", FALSE},  // exact case
      {"A*B*C", "ABC", TRUE},
      {"A*B*C", "AXXBYYC", TRUE},
      {"A*B*C", "AXXBYY", FALSE},
      {"A*BC*BC", "ABCBC", TRUE},
      {"A*BC*BC", "ABC", FALSE},  // the segments must not overlap
      {"*AB*AB*", "ABAB", TRUE},
      {"*AB*AB*", "ABA", FALSE},
      {"?*?", "A", FALSE},
      {"?*?", "AB", TRUE},
      {"**", "X", TRUE},
      {"F?LE.*", "FILE.C", TRUE},
      {"F?LE.*", "FILE", FALSE},
      {"*.C;*.H", "MAIN.H", TRUE},
      {"*.C;*.H", "MAIN.CPP", FALSE},
      {"*.C;", "", TRUE},  // an empty pattern in the list matches the empty name
      {";", "", TRUE},
      {"A;B;C", "C", TRUE},
      {"A;B;C", "D", FALSE},
      {"*\x8E*",
       "M\x8E"
       "DCHEN",
       TRUE},  // code page 850 letters are plain characters
  };
  for (const Case& c : cases)
    EXPECT_EQ(WildCard(c.pattern).Matches(c.text), c.match) << c.pattern << " ~ " << c.text;
  EXPECT_TRUE(WildCard().Matches("X"));
  EXPECT_TRUE(WildCard("A|B", '|').Matches("B"));
  EXPECT_FALSE(WildCard("A|B", '|').Matches("A|B"));
}

TEST(WildCard, ManyStarsStayFast) {
  String text, pattern;
  text.Expand(20000, 'A');
  for (int i = 0; i < 30; ++i) pattern += "*A";
  pattern += "*B";
  EXPECT_FALSE(WildCard(pattern).Matches(text));
  text += 'B';
  EXPECT_TRUE(WildCard(pattern).Matches(text));
}

}  // namespace
