// Ternary raster operations over rows of 32-bit pels (0x00RRGGBB). Bit i of a code is the
// result for (P, S, D) = (bit 2, bit 1, bit 0 of i), applied to each of the 24 colour bits.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pm {

constexpr bool RopUsesSource(uint8_t rop) {
  return ((rop >> 2) ^ rop) & 0x33;
}
constexpr bool RopUsesPattern(uint8_t rop) {
  return ((rop >> 4) ^ rop) & 0x0F;
}
constexpr bool RopUsesDest(uint8_t rop) {
  return ((rop >> 1) ^ rop) & 0x55;
}

// d[i] = rop(p[i], s[i], d[i]) for n pels. s and p may be null when the operation does not
// use them; s may equal d (then each pel is read before it is written) but may not overlap
// it otherwise. Common operations
// take dedicated loops, every other code a loop specialised for it.
void RopRow(uint8_t rop, uint32_t* d, const uint32_t* s, const uint32_t* p, size_t n);

// d[i] = s[i] for n pels of rows that do not overlap (the source copy). Short runs (small
// blits) take 16-byte moves inline, which beat the call into the library copy.
inline void CopyRow(uint32_t* d, const uint32_t* s, size_t n) {
  if (n >= 64) {
    std::memcpy(d, s, n * sizeof(uint32_t));
    return;
  }
  size_t i = 0;
  for (; i + 4 <= n; i += 4) std::memcpy(d + i, s + i, 16);
  for (; i < n; ++i) d[i] = s[i];
}

// The plain definition, one bit at a time: the reference the fast paths are checked against.
uint32_t RopPelReference(uint8_t rop, uint32_t p, uint32_t s, uint32_t d);

}  // namespace pm
