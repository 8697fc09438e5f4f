// Fraction arithmetic in 64 bits (products of 32-bit terms fit), reduced before it is stored.
#include "tools/fract.h"

#include <cmath>

namespace {

// Euclid's algorithm: (12, 18) goes to (18, 12), (12, 6), (6, 0) and gives 6. With a zero
// numerator the result is the denominator.
uint64_t Gcd(uint64_t a, uint64_t b) {
  while (b) {
    uint64_t t = a % b;
    a = b;
    b = t;
  }
  return a;
}

uint64_t Abs(int64_t n) {
  // Negating after the cast to unsigned keeps the smallest int64_t from overflowing.
  return n < 0 ? 0 - (uint64_t)n : (uint64_t)n;
}

}  // namespace

Fraction::Fraction(long nNum, long nDen) {
  Set(nNum, nDen);
}

void Fraction::SetDouble(double fValue) {
  // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
  if (!(fValue >= -2147483648.0 && fValue <= 2147483647.0)) {
    SetInvalid();
    return;
  }
  // Continued fraction expansion; stop before the terms leave 32 bits.
  double x = fValue;
  // p0/q0 and p1/q1 are the last two convergents. For 0.75 the terms 0, 1, 3 give 0/1, 1/1 and
  // 3/4.
  int64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
  for (int i = 0; i < 64; ++i) {
    double a = std::floor(x);
    // Bounding the term first keeps the products below within 64 bits.
    if (a > 4294967296.0) break;
    int64_t ai = (int64_t)a;
    int64_t p2 = ai * p1 + p0, q2 = ai * q1 + q0;
    if (Abs(p2) > 0x7FFFFFFF || q2 > 0x7FFFFFFF) break;
    p0 = p1;
    q0 = q1;
    p1 = p2;
    q1 = q2;
    double fFrac = x - a;
    // The first test also keeps 1.0 / fFrac from dividing by zero.
    if (fFrac < 1e-12 || std::fabs((double)p1 / (double)q1 - fValue) < 1e-15 * std::fabs(fValue))
      break;
    x = 1.0 / fFrac;
  }
  if (q1 == 0)
    SetInvalid();
  else
    Set(p1, q1);
}

void Fraction::Set(int64_t nNum, int64_t nDen) {
  if (nDen == 0) {
    SetInvalid();
    return;
  }
  // The sign is taken out first and ends up in the numerator, so a stored denominator is positive:
  // 6/-8 becomes -3/4.
  BOOL bNeg = (nNum < 0) != (nDen < 0);
  uint64_t nN = Abs(nNum), nD = Abs(nDen);
  uint64_t nGcd = Gcd(nN, nD);
  if (nGcd > 1) {
    nN /= nGcd;
    nD /= nGcd;
  }
  if (!nN) nD = 1, bNeg = FALSE;
  // Checked after reduction, so large terms may still fit. Only a negative numerator may reach
  // 2^31.
  if (nD > 0x7FFFFFFF || nN > (bNeg ? 0x80000000u : 0x7FFFFFFFu)) {
    SetInvalid();
    return;
  }
  mnNumerator = bNeg ? (int32_t)(0 - nN) : (int32_t)nN;
  mnDenominator = (int32_t)nD;
}

// 1/2 + 1/3 gives (3 + 2)/6. Both operands are read before Set writes, so a += a works.
Fraction& Fraction::operator+=(const Fraction& r) {
  if (!IsValid() || !r.IsValid())
    SetInvalid();
  else  // |a·d| + |c·b| < 2^63
    Set((int64_t)mnNumerator * r.mnDenominator + (int64_t)r.mnNumerator * mnDenominator,
        (int64_t)mnDenominator * r.mnDenominator);
  return *this;
}

Fraction& Fraction::operator-=(const Fraction& r) {
  if (!IsValid() || !r.IsValid())
    SetInvalid();
  else
    Set((int64_t)mnNumerator * r.mnDenominator - (int64_t)r.mnNumerator * mnDenominator,
        (int64_t)mnDenominator * r.mnDenominator);
  return *this;
}

Fraction& Fraction::operator*=(const Fraction& r) {
  if (!IsValid() || !r.IsValid())
    SetInvalid();
  else
    Set((int64_t)mnNumerator * r.mnNumerator, (int64_t)mnDenominator * r.mnDenominator);
  return *this;
}

Fraction& Fraction::operator/=(const Fraction& r) {
  // A negative divisor makes the new denominator negative, and Set moves that sign to the
  // numerator.
  if (!IsValid() || !r.IsValid() || r.mnNumerator == 0)
    SetInvalid();
  else
    Set((int64_t)mnNumerator * r.mnDenominator, (int64_t)mnDenominator * r.mnNumerator);
  return *this;
}

Fraction Fraction::operator-() const {
  Fraction a;
  if (!IsValid())
    a.SetInvalid();
  else
    a.Set(-(int64_t)mnNumerator, mnDenominator);
  return a;
}

BOOL operator==(const Fraction& a, const Fraction& b) {
  // Both are reduced, so equal values have equal terms.
  return a.IsValid() && b.IsValid() && a.mnNumerator == b.mnNumerator &&
         a.mnDenominator == b.mnDenominator;
}

BOOL operator!=(const Fraction& a, const Fraction& b) {
  // True as soon as one side is invalid, even when a fraction is compared with itself.
  return !(a == b);
}

// Cross-multiplying keeps the order only because denominators are positive. An invalid operand
// makes both < and <= false, so !(a < b) doesn't imply b <= a.
BOOL operator<(const Fraction& a, const Fraction& b) {
  return a.IsValid() && b.IsValid() &&
         (int64_t)a.mnNumerator * b.mnDenominator < (int64_t)b.mnNumerator * a.mnDenominator;
}

BOOL operator<=(const Fraction& a, const Fraction& b) {
  return a.IsValid() && b.IsValid() &&
         (int64_t)a.mnNumerator * b.mnDenominator <= (int64_t)b.mnNumerator * a.mnDenominator;
}
