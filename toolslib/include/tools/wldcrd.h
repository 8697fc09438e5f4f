// WildCard: matching names against patterns with * and ?.
//
// A pattern list holds one or more patterns separated by a separator character (';' by
// default); a text matches the list when it matches one of them. '*' stands for any run of
// characters (also none), '?' for exactly one; every other character stands for itself,
// compared exactly (callers that want case-blind matching upper-case both sides). An empty
// pattern matches only the empty text.
#pragma once
#include "tools/solar.h"
#include "tools/string.h"

class WildCard {
 public:
  WildCard() : maWildCards("*"), mcSeparator(';') {}
  WildCard(const String& rWildCards, char cSeparator = ';')
      : maWildCards(rWildCards), mcSeparator(cSeparator) {}

  const String& GetWildCard() const { return maWildCards; }
  void SetWildCard(const String& rWildCards) { maWildCards = rWildCards; }
  char GetSeparator() const { return mcSeparator; }

  BOOL Matches(const String& rStr) const;
  // One pattern (no separators) against a text.
  static BOOL MatchPattern(const char* pPattern, USHORT nPatternLen, const char* pStr, USHORT nLen);

 private:
  String maWildCards;
  char mcSeparator;
};
