// Fraction: a rational number of two signed 32-bit integers, always reduced, with a positive
// denominator. A result that does not fit 32 bits, or a zero denominator, gives the invalid
// fraction (numerator 0, denominator −1) instead of a wrong value; invalid operands give
// invalid results and compare unequal to everything.
#pragma once
#include <concepts>
#include <cstdint>

#include "tools/solar.h"

class Fraction {
 public:
  Fraction() = default;
  Fraction(long nNum, long nDen = 1);
  // The nearest fraction whose terms fit 32 bits; invalid for values out of range or NaN.
  template <std::floating_point F>
  explicit Fraction(F fValue) {
    SetDouble((double)fValue);
  }

  BOOL IsValid() const { return mnDenominator > 0; }
  int32_t GetNumerator() const { return mnNumerator; }
  int32_t GetDenominator() const { return mnDenominator; }

  // Truncated towards zero; 0 for an invalid fraction.
  long GetLong() const { return IsValid() ? mnNumerator / mnDenominator : 0; }
  double GetDouble() const { return IsValid() ? (double)mnNumerator / mnDenominator : 0.0; }
  explicit operator long() const { return GetLong(); }
  explicit operator double() const { return GetDouble(); }

  Fraction& operator+=(const Fraction& r);
  Fraction& operator-=(const Fraction& r);
  Fraction& operator*=(const Fraction& r);
  Fraction& operator/=(const Fraction& r);
  Fraction operator-() const;

  friend Fraction operator+(Fraction a, const Fraction& b) { return a += b; }
  friend Fraction operator-(Fraction a, const Fraction& b) { return a -= b; }
  friend Fraction operator*(Fraction a, const Fraction& b) { return a *= b; }
  friend Fraction operator/(Fraction a, const Fraction& b) { return a /= b; }

  friend BOOL operator==(const Fraction& a, const Fraction& b);
  friend BOOL operator!=(const Fraction& a, const Fraction& b);
  friend BOOL operator<(const Fraction& a, const Fraction& b);
  friend BOOL operator>(const Fraction& a, const Fraction& b) { return b < a; }
  friend BOOL operator<=(const Fraction& a, const Fraction& b);
  friend BOOL operator>=(const Fraction& a, const Fraction& b) { return b <= a; }

 private:
  // Reduces n/d and stores it, or marks the fraction invalid when it does not fit.
  void Set(int64_t nNum, int64_t nDen);
  void SetDouble(double fValue);
  void SetInvalid() {
    mnNumerator = 0;
    mnDenominator = -1;
  }

  int32_t mnNumerator = 0;
  int32_t mnDenominator = 1;
};
