// String: a one-pointer handle to shared 8-bit text (code page 850) with copy on write.
//
//   Limits and markers   STRING_LEN, STRING_NOTFOUND, STRING_MATCH, STRING_MAXLEN
//   StringCompare        result of Compare, ICompare and International::Compare
//   String               construction, assignment, concatenation, comparison
//                        numbers to and from text (16 and 32 bit)
//                        searching, sub-strings, editing, tokens, case, character classes
//                        buffers for code that fills text itself (AllocStrBuf, InitStringRes)
//
// Lengths and indices are 16-bit unsigned. A string holds at most STRING_MAXLEN characters;
// an operation whose result would be longer keeps the first STRING_MAXLEN characters.
// An allocation that fails leaves the string empty; nothing throws.
#pragma once
#include <cstddef>
#include <string>
#include "tools/solar.h"

typedef unsigned short USHORT;

#define STRING_LEN ((USHORT)0xFFFF)       // as a count: up to the end of the string
#define STRING_NOTFOUND ((USHORT)0xFFFF)  // Search found nothing
#define STRING_MATCH ((USHORT)0xFFFF)     // Match: the whole argument matched
#define STRING_MAXLEN ((USHORT)0xFFFE)    // longest string

enum StringCompare : int { COMPARE_LESS = -1, COMPARE_EQUAL = 0, COMPARE_GREATER = 1 };

class ResId;
struct StringData;

class String {
 public:
  String();
  String(const String& rStr);
  String(String&& rStr) noexcept;
  String(const String& rStr, USHORT nPos, USHORT nLen);
  String(const char* pStr);               // up to the zero byte; null gives the empty string
  String(const char* pStr, USHORT nLen);  // exactly nLen bytes (zero bytes included)
  explicit String(char c);
  explicit String(short n);
  explicit String(USHORT n);
  explicit String(int n);
  explicit String(unsigned int n);
  explicit String(long n);
  explicit String(unsigned long n);
  // Built from a string resource; defined by the resource manager of the class library,
  // which fills the text with InitStringRes.
  String(const ResId& rResId);
  ~String();

  String& operator=(const String& rStr);
  String& operator=(String&& rStr) noexcept;
  String& operator=(const char* pStr);
  String& operator=(char c);

  String& operator+=(const String& rStr);
  String& operator+=(const char* pStr);
  String& operator+=(char c);

  friend String operator+(const String& rStr1, const String& rStr2);
  friend String operator+(const String& rStr, const char* pStr);
  friend String operator+(const char* pStr, const String& rStr);
  friend String operator+(const String& rStr, char c);
  friend String operator+(char c, const String& rStr);

  // Byte-wise comparison (unsigned characters; a prefix sorts first).
  StringCompare Compare(const String& rStr) const;
  // The same after mapping both sides to upper case in code page 850.
  StringCompare ICompare(const String& rStr) const;

  friend BOOL operator==(const String& r1, const String& r2);
  friend BOOL operator==(const String& r1, const char* p2);
  friend BOOL operator==(const char* p1, const String& r2) { return r2 == p1; }
  friend BOOL operator!=(const String& r1, const String& r2) { return !(r1 == r2); }
  friend BOOL operator!=(const String& r1, const char* p2) { return !(r1 == p2); }
  friend BOOL operator!=(const char* p1, const String& r2) { return !(r2 == p1); }
  friend BOOL operator<(const String& r1, const String& r2) { return r1.Compare(r2) < 0; }
  friend BOOL operator>(const String& r1, const String& r2) { return r1.Compare(r2) > 0; }
  friend BOOL operator<=(const String& r1, const String& r2) { return r1.Compare(r2) <= 0; }
  friend BOOL operator>=(const String& r1, const String& r2) { return r1.Compare(r2) >= 0; }

  // Reading past the end gives 0; writing past the end changes nothing.
  char operator[](USHORT nIndex) const;
  char& operator[](USHORT nIndex);

  USHORT Len() const;
  const char* GetStr() const;  // always zero-terminated, never null

  // Numbers from text: leading blanks, an optional sign, then decimal digits up to the first
  // other character; no digits give 0; values out of range are clamped to the type's range
  // (long and unsigned long to 32 bits).
  explicit operator short() const;
  explicit operator USHORT() const;
  explicit operator int() const;
  explicit operator unsigned int() const;
  explicit operator long() const;
  explicit operator unsigned long() const;

  // Position of the first occurrence at or after nIndex, or STRING_NOTFOUND. An empty text
  // is never found.
  USHORT Search(const String& rStr, USHORT nIndex = 0) const;
  USHORT Search(const char* pStr, USHORT nIndex = 0) const;
  USHORT Search(char c, USHORT nIndex = 0) const;
  // Position of the last c before nIndex (STRING_LEN: in the whole string), or
  // STRING_NOTFOUND.
  USHORT SearchBackward(char c, USHORT nIndex = STRING_LEN) const;

  // The characters [nIndex, nIndex + nCount), cut to the end of the string.
  String Copy(USHORT nIndex = 0, USHORT nCount = STRING_LEN) const;
  // Removes those characters and returns them.
  String Cut(USHORT nIndex = 0, USHORT nCount = STRING_LEN);
  String& Erase(USHORT nIndex = 0, USHORT nCount = STRING_LEN);
  // Inserts at nIndex; an index past the end appends.
  String& Insert(const String& rStr, USHORT nIndex = STRING_LEN);
  String& Insert(char c, USHORT nIndex = STRING_LEN);
  // Overwrites the characters from nIndex with rStr, growing the string where rStr reaches
  // past its end; an index past the end appends.
  String& Replace(const String& rStr, USHORT nIndex = 0);
  // Replaces the first occurrence of rSearch at or after nIndex; answers its position or
  // STRING_NOTFOUND.
  USHORT SearchAndReplace(const String& rSearch, const String& rRepl, USHORT nIndex = 0);
  // Replaces every occurrence, left to right, without rescanning replaced text.
  USHORT SearchAndReplaceAll(const String& rSearch, const String& rRepl);
  USHORT SearchAndReplaceAll(char cSearch, char cRepl);
  // Pads with c at the end up to nCount characters (a longer string is left alone).
  String& Expand(USHORT nCount, char c = ' ');
  String& EraseLeadingChars(char c = ' ');
  String& EraseTrailingChars(char c = ' ');
  String& EraseAllChars(char c = ' ');

  // Tokens are the texts between separators: "" has none, "a" one, "a;" two ("a" and "").
  USHORT GetTokenCount(char cTok = ';') const;
  String GetToken(USHORT nToken, char cTok = ';') const;
  // The same counted from rIndex, for walking the tokens in one pass: rIndex moves past the
  // token's separator, or becomes STRING_NOTFOUND after the last token.
  String GetToken(USHORT nToken, char cTok, USHORT& rIndex) const;

  // STRING_MATCH when this string begins with rStr, else the index of the first character
  // that differs (possibly Len(), when this string is a proper prefix of rStr).
  USHORT Match(const String& rStr) const;

  // Case in code page 850: letters without a single-byte counterpart (sharp s, y with
  // diaeresis, dotless i, micro sign) stay as they are.
  String& ToUpper();
  String& ToLower();
  String Upper() const;
  String Lower() const;
  static char ToUpper(char c);
  static char ToLower(char c);

  // Character classes in code page 850; the string forms hold for a non-empty string whose
  // every character has the class. Digits are '0' to '9' only.
  BOOL IsNumeric() const;
  BOOL IsAlpha() const;
  BOOL IsAlphaNumeric() const;
  static BOOL IsNumeric(char c);
  static BOOL IsAlpha(char c);
  static BOOL IsAlphaNumeric(char c);

  // Makes the string nLen characters long, all zero, unshared, and answers its buffer of
  // nLen + 1 bytes for code that fills the text itself; null (and the string empty) when
  // memory fails. ReleaseStrBuf then sets the length to the text up to the first zero byte.
  char* AllocStrBuf(USHORT nLen);
  void ReleaseStrBuf();
  // Sets the text to nLen bytes from pText (used by the string resource constructor).
  void InitStringRes(const char* pText, USHORT nLen);

 private:
  // Every constructor, also one defined outside this library, starts from the empty text.
  StringData* mpData = EmptyData();

  static StringData* EmptyData();
  void Assign(const char* pStr, size_t nLen);
  void Append(const char* pStr, size_t nLen);
  void InsertBytes(const char* pStr, size_t nLen, USHORT nIndex);
  BOOL MakeUnique(size_t nMinCapacity);
  USHORT SearchBytes(const char* pStr, size_t nLen, USHORT nIndex) const;
};

// The host's text is UTF-8 (names on disk, terminal output). To the host: every character of
// code page 850 has a Unicode equivalent. From the host: characters the code page lacks, and
// broken sequences, become '?'; the result is cut at the longest string.
std::string StringToHostText(const String& rText);
String HostTextToString(const char* pText, size_t nLen);
