// The raster operation engine against its one-bit-at-a-time definition.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "gpi/rop.h"

namespace {

TEST(Rop, EveryCodeMatchesTheReference) {
  std::mt19937 rng(11);
  const size_t n = 67;  // odd, so vector loops have a tail
  std::vector<uint32_t> p(n), s(n), d0(n);
  for (size_t i = 0; i < n; ++i) {
    p[i] = rng() & 0xFFFFFF;
    s[i] = rng() & 0xFFFFFF;
    d0[i] = rng() & 0xFFFFFF;
  }
  for (int rop = 0; rop < 256; ++rop) {
    std::vector<uint32_t> d = d0;
    pm::RopRow(static_cast<uint8_t>(rop), d.data(), s.data(), p.data(), n);
    for (size_t i = 0; i < n; ++i)
      ASSERT_EQ(d[i], pm::RopPelReference(static_cast<uint8_t>(rop), p[i], s[i], d0[i]))
          << "rop " << rop << " pel " << i;
    // In place: the source is the destination row itself.
    d = d0;
    pm::RopRow(static_cast<uint8_t>(rop), d.data(), d.data(), p.data(), n);
    for (size_t i = 0; i < n; ++i)
      ASSERT_EQ(d[i], pm::RopPelReference(static_cast<uint8_t>(rop), p[i], d0[i], d0[i]))
          << "rop " << rop << " in place";
  }
}

TEST(Rop, ReferenceFollowsTheCodeBits) {
  // Bit i of the code answers (P, S, D) = bits 2, 1, 0 of i.
  for (int i = 0; i < 8; ++i) {
    uint32_t p = (i & 4) ? 0xFFFFFF : 0, s = (i & 2) ? 0xFFFFFF : 0, d = (i & 1) ? 0xFFFFFF : 0;
    EXPECT_EQ(pm::RopPelReference(uint8_t(1u << i), p, s, d), 0xFFFFFFu) << i;
    EXPECT_EQ(pm::RopPelReference(uint8_t(~(1u << i)), p, s, d), 0u) << i;
  }
  EXPECT_EQ(pm::RopPelReference(0xCC, 0, 0x123456, 0xABCDEF), 0x123456u);
  EXPECT_TRUE(pm::RopUsesSource(0xCC) && !pm::RopUsesPattern(0xCC) && !pm::RopUsesDest(0xCC));
  EXPECT_TRUE(!pm::RopUsesSource(0x5A) && pm::RopUsesPattern(0x5A) && pm::RopUsesDest(0x5A));
  EXPECT_TRUE(!pm::RopUsesSource(0x55) && !pm::RopUsesPattern(0x55));
}

}  // namespace
