// BigInt: sign and magnitude in 32-bit words; schoolbook multiplication and long division.
#include "tools/bigint.h"

#include <cstring>

namespace {

// Arbitrary-size integer arithmetic on a sign flag plus a magnitude held as 32-bit words, least
// significant word first. The Mag helpers work on magnitudes alone and trim leading zero words
// from their results, so zero is the empty vector and a longer vector is always the larger number.
// The BigInt members choose the helper and the sign, then call Normalize, which keeps zero from
// being negative. Text conversion runs through the same words in steps of nine decimal digits.
typedef std::vector<uint32_t> Mag;

int CompareMag(const Mag& a, const Mag& b) {
  // Comparing by length is valid only for trimmed operands; a leading zero word would make the
  // smaller number look larger.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

void Trim(Mag& a) {
  while (!a.empty() && !a.back()) a.pop_back();
}

Mag AddMag(const Mag& a, const Mag& b) {
  const Mag& rLong = a.size() >= b.size() ? a : b;
  const Mag& rShort = a.size() >= b.size() ? b : a;
  // One extra word takes the final carry, and Trim drops it when it stays zero: 0xFFFFFFFF + 1
  // gives the words {0, 1}.
  Mag r(rLong.size() + 1);
  uint64_t nCarry = 0;
  for (size_t i = 0; i < rLong.size(); ++i) {
    uint64_t t = (uint64_t)rLong[i] + (i < rShort.size() ? rShort[i] : 0) + nCarry;
    r[i] = (uint32_t)t;
    nCarry = t >> 32;
  }
  r[rLong.size()] = (uint32_t)nCarry;
  Trim(r);
  return r;
}

// a − b for |a| ≥ |b|.
Mag SubMag(const Mag& a, const Mag& b) {
  Mag r(a.size());
  int64_t nBorrow = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int64_t t = (int64_t)a[i] - (i < b.size() ? b[i] : 0) - nBorrow;
    // A negative t means this word borrowed 2^32 from the next one. For {0, 1} − {1} the low word
    // gives t = −1, stored as 0xFFFFFFFF, and the borrow clears the upper word. With |a| < |b| the
    // last borrow would be lost, hence the precondition.
    nBorrow = t < 0;
    r[i] = (uint32_t)t;
  }
  Trim(r);
  return r;
}

Mag MulMag(const Mag& a, const Mag& b) {
  if (a.empty() || b.empty()) return Mag();
  Mag r(a.size() + b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    uint64_t nCarry = 0;
    for (size_t j = 0; j < b.size(); ++j) {
      // The sum cannot overflow: (2^32−1)^2 plus two further values of at most 2^32−1 is exactly
      // 2^64−1.
      uint64_t t = (uint64_t)a[i] * b[j] + r[i + j] + nCarry;
      r[i + j] = (uint32_t)t;
      nCarry = t >> 32;
    }
    // Earlier rows reached only index i + b.size() − 1, so this word is still zero and the carry
    // can be assigned rather than added.
    r[i + b.size()] = (uint32_t)nCarry;
  }
  Trim(r);
  return r;
}

// Divides u by the one-word v in place; answers the remainder.
uint32_t DivSmall(Mag& u, uint32_t v) {
  uint64_t nRem = 0;
  for (size_t i = u.size(); i-- > 0;) {
    // nRem is below v, so t / v fits one word. Going from the top word down lets each remainder
    // become the high half of the next step; v must not be zero.
    uint64_t t = (nRem << 32) | u[i];
    u[i] = (uint32_t)(t / v);
    nRem = t % v;
  }
  Trim(u);
  return (uint32_t)nRem;
}

// Long division of magnitudes (u ≥ v, v with at least two words), normalised so that the
// divisor's top bit is set; each quotient word is estimated from the top two words and
// corrected at most twice.
void DivMag(const Mag& u, const Mag& v, Mag& q, Mag& r) {
  const size_t n = v.size(), m = u.size() - n;
  // The top word of v must be nonzero, because __builtin_clz is undefined for 0. A top word of
  // 0x00010000 gives s = 15 and becomes 0x80000000.
  int s = __builtin_clz(v.back());
  // The dividend gets one word more than u, for the bits shifted out at its top; the first
  // quotient step reads it as un[m + n].
  Mag vn(n), un(u.size() + 1);
  for (size_t i = n - 1; i > 0; --i)
    vn[i] = (v[i] << s) | (s ? (uint32_t)((uint64_t)v[i - 1] >> (32 - s)) : 0);
  vn[0] = v[0] << s;
  un[u.size()] = s ? (uint32_t)((uint64_t)u.back() >> (32 - s)) : 0;
  for (size_t i = u.size() - 1; i > 0; --i)
    un[i] = (u[i] << s) | (s ? (uint32_t)((uint64_t)u[i - 1] >> (32 - s)) : 0);
  un[0] = u[0] << s;

  q.assign(m + 1, 0);
  const uint64_t kBase = 1ull << 32;
  for (size_t j = m + 1; j-- > 0;) {
    uint64_t nNum = ((uint64_t)un[j + n] << 32) | un[j + n - 1];
    uint64_t nQHat = nNum / vn[n - 1];
    uint64_t nRHat = nNum % vn[n - 1];
    // The second divisor word refines the estimate, which is why v needs two words. Once nRHat
    // reaches 2^32 the test can no longer succeed, and shifting it left by 32 would overflow, so
    // the loop stops there.
    while (nQHat >= kBase || nQHat * vn[n - 2] > ((nRHat << 32) | un[j + n - 2])) {
      --nQHat;
      nRHat += vn[n - 1];
      if (nRHat >= kBase) break;
    }
    int64_t k = 0, t;
    for (size_t i = 0; i < n; ++i) {
      uint64_t p = nQHat * vn[i];
      t = (int64_t)un[i + j] - k - (int64_t)(p & 0xFFFFFFFF);
      un[i + j] = (uint32_t)t;
      // The shift of t brings down −1 when the subtraction went below zero, so subtracting it adds
      // the borrow to the high half of the product.
      k = (int64_t)(p >> 32) - (t >> 32);
    }
    t = (int64_t)un[j + n] - k;
    un[j + n] = (uint32_t)t;
    q[j] = (uint32_t)nQHat;
    if (t < 0) {  // the estimate was one too large: add the divisor back
      --q[j];
      uint64_t c = 0;
      for (size_t i = 0; i < n; ++i) {
        uint64_t t2 = (uint64_t)un[i + j] + vn[i] + c;
        un[i + j] = (uint32_t)t2;
        c = t2 >> 32;
      }
      // The carry out of this word is dropped on purpose: it cancels the borrow that made t
      // negative.
      un[j + n] = (uint32_t)(un[j + n] + c);
    }
  }
  r.assign(n, 0);
  // What is left in the low words of un is the remainder scaled by 2^s, so it is shifted back; the
  // quotient is unaffected by the scaling.
  for (size_t i = 0; i < n; ++i)
    r[i] = (un[i] >> s) | (s ? (uint32_t)((uint64_t)un[i + 1] << (32 - s)) : 0);
  Trim(q);
  Trim(r);
}

}  // namespace

BigInt::BigInt(long long n) {
  mbNeg = n < 0;
  // Negating in unsigned arithmetic also works for the smallest long long, whose positive
  // counterpart does not fit the signed type.
  uint64_t nMag = mbNeg ? 0 - (uint64_t)n : (uint64_t)n;
  while (nMag) {
    maMag.push_back((uint32_t)nMag);
    nMag >>= 32;
  }
}

BigInt::BigInt(unsigned long long n) {
  while (n) {
    maMag.push_back((uint32_t)n);
    n >>= 32;
  }
}

void BigInt::Normalize() {
  Trim(maMag);
  if (maMag.empty()) mbNeg = FALSE;
}

BOOL BigInt::IsInt64() const {
  if (maMag.size() < 2) return TRUE;
  if (maMag.size() > 2) return FALSE;
  uint64_t nMag = ((uint64_t)maMag[1] << 32) | maMag[0];
  // The negative range reaches one further: −2^63 fits, +2^63 does not.
  return mbNeg ? nMag <= (1ull << 63) : nMag < (1ull << 63);
}

BOOL BigInt::IsLong() const {
  if (maMag.size() > 1) return FALSE;
  if (maMag.empty()) return TRUE;
  return mbNeg ? maMag[0] <= 0x80000000u : maMag[0] <= 0x7FFFFFFFu;
}

// Answers 0 for a value out of range, so callers that must tell this from a real zero ask IsInt64
// first.
int64_t BigInt::GetInt64() const {
  if (!IsInt64()) return 0;
  uint64_t nMag = 0;
  for (size_t i = maMag.size(); i-- > 0;) nMag = (nMag << 32) | maMag[i];
  return mbNeg ? (int64_t)(0 - nMag) : (int64_t)nMag;
}

BigInt BigInt::operator-() const {
  BigInt a(*this);
  if (!a.maMag.empty()) a.mbNeg = !a.mbNeg;
  return a;
}

void BigInt::AddSigned(const BigInt& r, BOOL bNegate) {
  // A zero operand counts as non-negative even when negated. Equal signs add the magnitudes;
  // otherwise the smaller is taken from the larger, whose sign wins: 5 + (−8) computes 8 − 5 and
  // takes the sign of r, giving −3.
  BOOL bRNeg = r.mbNeg != bNegate && !r.maMag.empty();
  if (mbNeg == bRNeg) {
    maMag = AddMag(maMag, r.maMag);
  } else if (CompareMag(maMag, r.maMag) >= 0) {
    maMag = SubMag(maMag, r.maMag);
  } else {
    maMag = SubMag(r.maMag, maMag);
    mbNeg = bRNeg;
  }
  Normalize();
}

BigInt& BigInt::operator+=(const BigInt& r) {
  AddSigned(r, FALSE);
  return *this;
}

BigInt& BigInt::operator-=(const BigInt& r) {
  AddSigned(r, TRUE);
  return *this;
}

BigInt operator*(const BigInt& a, const BigInt& b) {
  BigInt r;
  r.maMag = MulMag(a.maMag, b.maMag);
  r.mbNeg = a.mbNeg != b.mbNeg;
  r.Normalize();
  return r;
}

BigInt& BigInt::operator*=(const BigInt& r) {
  return *this = *this * r;
}

// Division truncates towards zero and the remainder takes the sign of a: −7 by 2 gives −3 and −1.
// A zero divisor skips the work and hands back both results as constructed. Either output pointer
// may be null, and may point to a or b, since the results are built in locals first.
void BigInt::DivMod(const BigInt& a, const BigInt& b, BigInt* pQuot, BigInt* pRem) {
  BigInt aQuot, aRem;
  if (!b.maMag.empty()) {
    if (CompareMag(a.maMag, b.maMag) < 0) {
      aRem = a;
    } else if (b.maMag.size() == 1) {
      aQuot.maMag = a.maMag;
      uint32_t nRem = DivSmall(aQuot.maMag, b.maMag[0]);
      if (nRem) aRem.maMag.push_back(nRem);
    } else {
      DivMag(a.maMag, b.maMag, aQuot.maMag, aRem.maMag);
    }
    aQuot.mbNeg = a.mbNeg != b.mbNeg;
    aRem.mbNeg = a.mbNeg;
    aQuot.Normalize();
    aRem.Normalize();
  }
  if (pQuot) *pQuot = std::move(aQuot);
  if (pRem) *pRem = std::move(aRem);
}

BigInt operator/(const BigInt& a, const BigInt& b) {
  BigInt q;
  BigInt::DivMod(a, b, &q, nullptr);
  return q;
}

BigInt operator%(const BigInt& a, const BigInt& b) {
  BigInt r;
  BigInt::DivMod(a, b, nullptr, &r);
  return r;
}

BigInt& BigInt::operator/=(const BigInt& r) {
  return *this = *this / r;
}

BigInt& BigInt::operator%=(const BigInt& r) {
  return *this = *this % r;
}

int BigInt::Compare(const BigInt& a, const BigInt& b) {
  if (a.mbNeg != b.mbNeg) return a.mbNeg ? -1 : 1;
  int n = CompareMag(a.maMag, b.maMag);
  // With both negative the larger magnitude is the smaller number. The sign test above relies on
  // zero never carrying the negative flag.
  return a.mbNeg ? -n : n;
}

// Accepts leading blanks, one sign and then digits up to the end of the text; anything else,
// trailing blanks included, fails and leaves rResult untouched.
BOOL BigInt::FromText(const char* pText, BigInt& rResult) {
  if (!pText) return FALSE;
  while (*pText == ' ' || *pText == '\t') ++pText;
  BOOL bNeg = FALSE;
  if (*pText == '+' || *pText == '-') bNeg = *pText++ == '-';
  if (*pText < '0' || *pText > '9') return FALSE;
  BigInt a;
  // Nine digits at a time: multiply by 10^k and add.
  while (*pText) {
    // nMul ends as 10 to the number of digits read, so a short last chunk scales correctly:
    // 1234567890123 is read as 123456789, then times 10000 plus 123.
    uint32_t nChunk = 0, nMul = 1;
    for (int i = 0; i < 9 && *pText; ++i, ++pText) {
      if (*pText < '0' || *pText > '9') return FALSE;
      nChunk = nChunk * 10 + (uint32_t)(*pText - '0');
      nMul *= 10;
    }
    uint64_t nCarry = nChunk;
    for (uint32_t& w : a.maMag) {
      uint64_t t = (uint64_t)w * nMul + nCarry;
      w = (uint32_t)t;
      nCarry = t >> 32;
    }
    if (nCarry) a.maMag.push_back((uint32_t)nCarry);
  }
  a.mbNeg = bNeg;
  a.Normalize();
  rResult = std::move(a);
  return TRUE;
}

// Answers the text length without the terminator, whether or not it wrote anything. The buffer is
// filled only if it holds the whole text and the terminator, so a call with a null buffer measures
// the size needed.
uint32_t BigInt::GetText(char* pBuf, uint32_t nSize) const {
  // Digits come out least significant first, nine per division by 10^9.
  std::vector<char> aDigits;
  Mag aMag = maMag;
  while (!aMag.empty()) {
    uint32_t nRem = DivSmall(aMag, 1000000000u);
    for (int i = 0; i < 9; ++i) {
      aDigits.push_back((char)('0' + nRem % 10));
      nRem /= 10;
      // Only the topmost chunk may stop early; lower ones keep their zeros. 1000000005 yields 5
      // and eight zeros, then 1.
      if (aMag.empty() && !nRem) break;
    }
  }
  if (aDigits.empty()) aDigits.push_back('0');
  if (mbNeg) aDigits.push_back('-');
  uint32_t nLen = (uint32_t)aDigits.size();
  if (pBuf && nSize > nLen) {
    for (uint32_t i = 0; i < nLen; ++i) pBuf[i] = aDigits[nLen - 1 - i];
    pBuf[nLen] = 0;
  }
  return nLen;
}
