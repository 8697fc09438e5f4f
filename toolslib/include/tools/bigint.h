// BigInt: exact signed integers of any width. Division truncates towards zero and the
// remainder takes the sign of the dividend, as with built-in integers; dividing by zero
// answers 0 for both quotient and remainder.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/solar.h"

class BigInt {
 public:
  BigInt() = default;
  BigInt(int n) : BigInt((long long)n) {}
  BigInt(long n) : BigInt((long long)n) {}
  BigInt(long long n);
  BigInt(unsigned int n) : BigInt((unsigned long long)n) {}
  BigInt(unsigned long n) : BigInt((unsigned long long)n) {}
  BigInt(unsigned long long n);

  // Reads optional blanks, an optional sign and decimal digits up to the end of the text.
  // FALSE (and rResult unchanged) when anything else is there or there are no digits.
  static BOOL FromText(const char* pText, BigInt& rResult);
  // Writes the decimal text with a terminating zero when it fits into nSize bytes; answers
  // the length of the text (without the zero), so a short buffer can be detected.
  uint32_t GetText(char* pBuf, uint32_t nSize) const;

  BOOL IsZero() const { return maMag.empty(); }
  BOOL IsNeg() const { return mbNeg; }
  // Whether the value fits a signed 32-bit (IsLong) or 64-bit integer.
  BOOL IsLong() const;
  BOOL IsInt64() const;
  // The value, or 0 when it does not fit.
  int32_t GetLong() const { return IsLong() ? (int32_t)GetInt64() : 0; }
  int64_t GetInt64() const;

  BigInt operator-() const;
  BigInt& operator+=(const BigInt& r);
  BigInt& operator-=(const BigInt& r);
  BigInt& operator*=(const BigInt& r);
  BigInt& operator/=(const BigInt& r);
  BigInt& operator%=(const BigInt& r);

  friend BigInt operator+(BigInt a, const BigInt& b) { return a += b; }
  friend BigInt operator-(BigInt a, const BigInt& b) { return a -= b; }
  friend BigInt operator*(const BigInt& a, const BigInt& b);
  friend BigInt operator/(const BigInt& a, const BigInt& b);
  friend BigInt operator%(const BigInt& a, const BigInt& b);

  // Three-way comparison: negative, 0 or positive.
  static int Compare(const BigInt& a, const BigInt& b);
  friend BOOL operator==(const BigInt& a, const BigInt& b) { return Compare(a, b) == 0; }
  friend BOOL operator!=(const BigInt& a, const BigInt& b) { return Compare(a, b) != 0; }
  friend BOOL operator<(const BigInt& a, const BigInt& b) { return Compare(a, b) < 0; }
  friend BOOL operator>(const BigInt& a, const BigInt& b) { return Compare(a, b) > 0; }
  friend BOOL operator<=(const BigInt& a, const BigInt& b) { return Compare(a, b) <= 0; }
  friend BOOL operator>=(const BigInt& a, const BigInt& b) { return Compare(a, b) >= 0; }

 private:
  typedef std::vector<uint32_t> Mag;  // magnitude, least significant word first, no leading zeros

  void AddSigned(const BigInt& r, BOOL bNegate);
  static void DivMod(const BigInt& a, const BigInt& b, BigInt* pQuot, BigInt* pRem);
  void Normalize();

  Mag maMag;
  BOOL mbNeg = FALSE;  // never set for zero
};
