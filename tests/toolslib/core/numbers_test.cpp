// Fraction reduction and overflow; BigInt against 128-bit arithmetic on random values.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tools/bigint.h"
#include "tools/fract.h"

namespace {

// Terms are divided by their common divisor and a negative denominator hands its sign to the
// numerator: 6/-4 becomes -3/2 and 0/-5 becomes 0/1. The 32-bit range applies to the reduced
// terms, so 2^40/2^20 is accepted as 2^20/1 while 2^40/3 is not.
TEST(Fraction, ReducedWithPositiveDenominator) {
  struct Case {
    // Held as long so rows can pass terms wider than 32 bits; 1L << 40 needs a platform where long
    // has 64 bits.
    long nNum, nDen;
    int32_t nExpNum, nExpDen;  // denominator −1: invalid
  } aCases[] = {
      {6, -4, -3, 2},
      {-6, -4, 3, 2},
      {0, -5, 0, 1},
      {5, 0, 0, -1},
      {INT32_MIN, 1, INT32_MIN, 1},
      {INT32_MIN, -1, 0, -1},  // +2^31 does not fit
      {INT32_MIN, 2, -(1 << 30), 1},
      {1L << 40, 1L << 20, 1 << 20, 1},  // wide terms that reduce into range
      {1L << 40, 3, 0, -1},
      {INT64_MIN, INT64_MIN, 1, 1},
      {2147483647, 2147483646, 2147483647, 2147483646},
  };
  for (const Case& c : aCases) {
    Fraction f(c.nNum, c.nDen);
    EXPECT_EQ(f.GetNumerator(), c.nExpNum) << c.nNum << "/" << c.nDen;
    EXPECT_EQ(f.GetDenominator(), c.nExpDen) << c.nNum << "/" << c.nDen;
    // The double negation turns whatever nonzero value IsValid gives into true, so it can be
    // compared with a bool.
    EXPECT_EQ(!!f.IsValid(), c.nExpDen > 0);
  }
}

TEST(Fraction, ArithmeticIsExactOrInvalid) {
  EXPECT_TRUE(Fraction(1, 2) + Fraction(1, 3) == Fraction(5, 6));
  EXPECT_TRUE(Fraction(1, 2) - Fraction(3, 4) == Fraction(-1, 4));
  EXPECT_TRUE(Fraction(100000, 3) * Fraction(3, 100000) == Fraction(1));
  // Dividing multiplies by the reciprocal: 2/3 × 9/-4 = 18/-12, which reduces to -3/2 with the
  // sign moved up.
  EXPECT_TRUE(Fraction(2, 3) / Fraction(-4, 9) == Fraction(-3, 2));
  EXPECT_TRUE(-Fraction(INT32_MIN + 1, 1) == Fraction(INT32_MAX, 1));

  // Results whose reduced terms leave 32 bits are marked invalid, not wrapped.
  EXPECT_FALSE((Fraction(INT32_MAX) + Fraction(1)).IsValid());
  // 65537 × 65539 = 4295229443 exceeds 2^31 - 1, and a numerator of 1 leaves nothing to cancel.
  // Wrapped to 32 bits the denominator would be a plausible 262147.
  EXPECT_FALSE((Fraction(1, 65537) * Fraction(1, 65539)).IsValid());
  EXPECT_FALSE((Fraction(INT32_MIN) * Fraction(-1)).IsValid());
  // Negating -2^31 needs +2^31, which does not fit. A wrapped negation would yield the same number
  // again and compare equal; an invalid result compares unequal to everything here.
  EXPECT_FALSE(-Fraction(INT32_MIN, 1) == Fraction(INT32_MIN, 1));
  EXPECT_FALSE((Fraction(1, 2) / Fraction(0)).IsValid());
  // Invalid stays invalid and answers 0.
  Fraction aBad = Fraction(1, 0) + Fraction(1, 2);
  // An invalid fraction behaves like a floating-point NaN: unequal even to itself, and false for
  // each ordering operator tried below.
  EXPECT_FALSE(aBad.IsValid());
  EXPECT_EQ(aBad.GetLong(), 0);
  EXPECT_FALSE(aBad == aBad);
  EXPECT_TRUE(aBad != Fraction(0));
  EXPECT_FALSE(aBad < Fraction(1) || Fraction(1) < aBad || aBad <= aBad);

  // Conversion to an integer truncates toward zero, so -3.5 gives -3 and not -4.
  EXPECT_EQ(Fraction(-7, 2).GetLong(), -3);
  EXPECT_DOUBLE_EQ(Fraction(3, 8).GetDouble(), 0.375);
  EXPECT_TRUE(Fraction(0.75) == Fraction(3, 4));
  // A double cannot hold 1/3 exactly, so the constructor has to find the small fraction next to
  // the value and not the literal binary one.
  EXPECT_TRUE(Fraction(-1.0 / 3.0) == Fraction(-1, 3));
  EXPECT_FALSE(Fraction(5e9).IsValid());
}

TEST(Fraction, ComparisonNeedsNoOverflowingProducts) {
  // Neighbours whose cross products exceed 32 bits.
  Fraction a(2147483647, 2147483646), b(2147483646, 2147483645);
  // With n = 2147483646 the cross products are (n+1)(n-1) = n² - 1 and n², so they differ by one
  // at about 2^62. The values themselves lie about 2e-19 apart, finer than a double can resolve
  // near 1, so only exact 64-bit products can order them.
  EXPECT_TRUE(b > a);
  EXPECT_TRUE(a < b && a <= b && !(a >= b));
  EXPECT_TRUE(Fraction(-2147483647, 2) < Fraction(-2147483646, 2));
  EXPECT_TRUE(Fraction(4, 6) >= Fraction(2, 3) && Fraction(4, 6) <= Fraction(2, 3));
}

typedef __int128 Int128;

std::string Text(Int128 n) {
  if (n == 0) return "0";
  bool bNeg = n < 0;
  // The cast comes before the negation because negating the most negative Int128 would overflow,
  // while unsigned arithmetic wraps to the right magnitude.
  unsigned __int128 u = bNeg ? -(unsigned __int128)n : (unsigned __int128)n;
  std::string s;
  while (u) {
    s.insert(s.begin(), char('0' + int(u % 10)));
    u /= 10;
  }
  return bNeg ? "-" + s : s;
}

std::string Text(const BigInt& a) {
  char aBuf[64];
  // GetText returns the length the text needs even if the buffer is too short, and then leaves the
  // buffer alone. The contents may therefore be read only when nLen is below the size, which also
  // leaves room for the terminator.
  uint32_t nLen = a.GetText(aBuf, sizeof aBuf);
  return nLen < sizeof aBuf ? std::string(aBuf, nLen) : std::string("(too long)");
}

// Goes through decimal text so that values wider than 64 bits can enter a BigInt. Parsing is
// thereby exercised by the random test as well.
BigInt Big(Int128 n) {
  BigInt a;
  EXPECT_TRUE(BigInt::FromText(Text(n).c_str(), a));
  return a;
}

// A random value of random width up to nBits, either sign.
Int128 Random(std::mt19937_64& rRand, int nBits) {
  // Drawing the width first makes short numbers as frequent as long ones; uniform 128-bit values
  // would almost never be small. nBits must lie in 1 to 127, since 0 divides by zero and 128 could
  // set the sign bit.
  int nWidth = 1 + (int)(rRand() % nBits);
  unsigned __int128 u = ((unsigned __int128)rRand() << 64) | rRand();
  u >>= (128 - nWidth);
  Int128 n = (Int128)u;
  return rRand() % 2 ? -n : n;
}

TEST(BigInt, MatchesInt128OnRandomValues) {
  // A fixed seed repeats the same sequence, so a failure can be reproduced.
  std::mt19937_64 aRand(20261222);
  for (int i = 0; i < 4000; ++i) {
    // The widths keep the Int128 reference from overflowing: 62-bit factors give products below
    // 2^124, and sums of 125-bit values stay below 2^126. Even rounds use a divisor of at most 40
    // bits for long quotients, odd rounds one of up to 125 bits.
    Int128 a = Random(aRand, 62), b = Random(aRand, 62);
    Int128 aWide = Random(aRand, 125), bWide = Random(aRand, i % 2 ? 125 : 40);
    BigInt A = Big(a), B = Big(b), AW = Big(aWide), BW = Big(bWide);
    ASSERT_EQ(Text(A + B), Text(a + b));
    ASSERT_EQ(Text(A - B), Text(a - b));
    ASSERT_EQ(Text(A * B), Text(a * b));
    ASSERT_EQ(Text(AW + BW), Text(aWide + bWide));
    ASSERT_EQ(Text(AW - BW), Text(aWide - bWide));
    ASSERT_EQ(!!(AW < BW), aWide < bWide);
    ASSERT_EQ(!!(A == B), a == b);
    if (bWide != 0) {
      ASSERT_EQ(Text(AW / BW), Text(aWide / bWide)) << Text(aWide) << " / " << Text(bWide);
      ASSERT_EQ(Text(AW % BW), Text(aWide % bWide)) << Text(aWide) << " % " << Text(bWide);
    }
    // Products of 62-bit values divided back: the multi-word division path.
    if (b != 0) {
      // BW % B takes the sign of BW, which may oppose the product, so P / B need not be A. With a
      // = 1, b = 3, bWide = -1, p is 2 and the quotient 0; the expected values are thus computed
      // from p.
      BigInt P = A * B + BW % B;
      Int128 p = a * b + bWide % b;
      ASSERT_EQ(Text(P / B), Text(p / b));
      ASSERT_EQ(Text(P % B), Text(p % b));
    }
  }
}

// Words at the edges of the word range drive the long division through its rare
// corrections (quotient estimate too large by one and by two).
TEST(BigInt, DivisionAtWordEdges) {
  typedef unsigned __int128 U128;
  const uint32_t aWords[] = {0, 1, 0x80000000u, 0xFFFFFFFFu};
  // Words are stored lowest first, so the loop runs from the top word down, shifting by 2^32 each
  // time: {1, 0x80000000} becomes 2^63 + 1. Both representations are built in step, and n may be
  // at most 4 for U128.
  auto aMake = [](const uint32_t* p, int n, U128& rValue) {
    BigInt a;
    rValue = 0;
    for (int i = n; i-- > 0;) {
      a = a * BigInt(1ull << 32) + BigInt(p[i]);
      rValue = (rValue << 32) | p[i];
    }
    return a;
  };
  // Values here reach 2^128 - 1, which the signed Text overload cannot take. The do-while writes
  // one digit even for zero.
  auto aText = [](U128 u) {
    std::string s;
    do {
      s.insert(s.begin(), char('0' + int(u % 10)));
      u /= 10;
    } while (u);
    return s;
  };
  uint32_t u[4], v[3];
  for (int nU = 0; nU < 256; ++nU) {
    // Two bits of nU select each word, so 256 values cover the 4^4 combinations. For nU = 27 the
    // indices are 3, 2, 1, 0 from the lowest word up.
    for (int i = 0; i < 4; ++i) u[i] = aWords[(nU >> (2 * i)) & 3];
    U128 nUVal;
    BigInt aU = aMake(u, 4, nUVal);
    for (int nLen = 2; nLen <= 3; ++nLen) {
      for (int nV = 0; nV < (1 << (2 * nLen)); ++nV) {
        for (int i = 0; i < nLen; ++i) v[i] = aWords[(nV >> (2 * i)) & 3];
        // A zero top word would make the divisor shorter than nLen, or zero, which the U128
        // division cannot take.
        if (!v[nLen - 1]) continue;
        U128 nVVal;
        BigInt aV = aMake(v, nLen, nVVal);
        ASSERT_EQ(Text(aU / aV), aText(nUVal / nVVal)) << aText(nUVal) << " / " << aText(nVVal);
        ASSERT_EQ(Text(aU % aV), aText(nUVal % nVVal)) << aText(nUVal) << " % " << aText(nVVal);
      }
    }
  }
}

TEST(BigInt, ConversionsAndEdges) {
  EXPECT_TRUE(BigInt(INT32_MAX).IsLong());
  EXPECT_TRUE(BigInt(INT32_MIN).IsLong());
  EXPECT_FALSE((BigInt(INT32_MAX) + 1).IsLong());
  EXPECT_FALSE((BigInt(INT32_MIN) - 1).IsLong());
  // Out of range, GetLong answers 0, so a caller has to ask IsLong first to tell this from a real
  // zero.
  EXPECT_EQ((BigInt(INT32_MIN) - 1).GetLong(), 0);
  EXPECT_EQ(BigInt(INT64_MIN).GetInt64(), INT64_MIN);
  EXPECT_TRUE(BigInt(INT64_MIN).IsInt64());
  EXPECT_FALSE((BigInt(INT64_MIN) - 1).IsInt64());
  EXPECT_FALSE(BigInt(UINT64_MAX).IsInt64());
  EXPECT_EQ(Text(BigInt(UINT64_MAX)), "18446744073709551615");

  // The exact path of coordinate conversion: 1000 × 96 × 100001 / (96 × 100000).
  BigInt aProduct = BigInt(1000) * 96 * 100001;
  EXPECT_FALSE(aProduct.IsLong());
  // Adding half the divisor rounds to nearest: 9600096000 + 4800000 = 9604896000, and divided by
  // 9600000 that truncates to 1000.
  EXPECT_EQ(((aProduct + 96 * 100000 / 2) / (96 * 100000)).GetLong(), 1000);

  EXPECT_TRUE((BigInt(5) / 0).IsZero());
  EXPECT_TRUE((BigInt(5) % 0).IsZero());
  // Quotients truncate toward zero and the remainder takes the dividend's sign: -7 = -3 × 2 - 1,
  // and 7 = -3 × -2 + 1.
  EXPECT_EQ(Text(BigInt(-7) / 2), "-3");
  EXPECT_EQ(Text(BigInt(-7) % 2), "-1");
  EXPECT_EQ(Text(BigInt(7) % -2), "1");
  EXPECT_FALSE((BigInt(-3) + 3).IsNeg());  // no negative zero

  struct Case {
    const char* pText;
    bool bOk;
    const char* pExpect;
  } aCases[] = {
      {"0", true, "0"},
      {"-0", true, "0"},
      {"  +123", true, "123"},
      {"-000000000000000000001000000000", true, "-1000000000"},
      {"340282366920938463463374607431768211457", true, "340282366920938463463374607431768211457"},
      {"", false, nullptr},
      {"-", false, nullptr},
      {"12a", false, nullptr},
      {"1 ", false, nullptr},
  };
  for (const Case& c : aCases) {
    // The preset 42 reveals whether a rejected text leaves the target unchanged. Leading blanks
    // are accepted but trailing ones are not, and the longest row is 2^128 + 1, beyond four 32-bit
    // words.
    BigInt a(42);
    EXPECT_EQ(!!BigInt::FromText(c.pText, a), c.bOk) << c.pText;
    char aBuf[64];
    a.GetText(aBuf, sizeof aBuf);
    EXPECT_STREQ(aBuf, c.bOk ? c.pExpect : "42") << c.pText;
  }
  char aSmall[3] = {'x', 'y', 0};
  EXPECT_EQ(BigInt(-123).GetText(aSmall, sizeof aSmall), 4u);  // too short: untouched
  EXPECT_STREQ(aSmall, "xy");
}

}  // namespace
