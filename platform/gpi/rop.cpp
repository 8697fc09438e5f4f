// The raster operation engine: dedicated loops for the operations the system uses most, and
// for every other code a loop built from the code's minterms at compile time.
#include "gpi/rop.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace pm {

namespace {

constexpr uint32_t kMask = 0xFFFFFF;

template <unsigned R>
inline uint32_t RopExpr(uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  if constexpr (R & 0x01) r |= ~p & ~s & ~d;
  if constexpr (R & 0x02) r |= ~p & ~s & d;
  if constexpr (R & 0x04) r |= ~p & s & ~d;
  if constexpr (R & 0x08) r |= ~p & s & d;
  if constexpr (R & 0x10) r |= p & ~s & ~d;
  if constexpr (R & 0x20) r |= p & ~s & d;
  if constexpr (R & 0x40) r |= p & s & ~d;
  if constexpr (R & 0x80) r |= p & s & d;
  return r & kMask;
}

using RowFn = void (*)(uint32_t*, const uint32_t*, const uint32_t*, size_t);

template <unsigned R>
void RowT(uint32_t* d, const uint32_t* s, const uint32_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) d[i] = RopExpr<R>(p[i], s[i], d[i]);
}

template <size_t... I>
constexpr std::array<RowFn, 256> MakeTable(std::index_sequence<I...>) {
  return {{&RowT<I>...}};
}

constexpr std::array<RowFn, 256> kRows = MakeTable(std::make_index_sequence<256>{});

template <typename F>
inline void Each(uint32_t* d, size_t n, F f) {
  for (size_t i = 0; i < n; ++i) d[i] = f(i, d[i]);
}

}  // namespace

uint32_t RopPelReference(uint8_t rop, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int bit = 0; bit < 24; ++bit) {
    unsigned idx = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
    r |= static_cast<uint32_t>((rop >> idx) & 1) << bit;
  }
  return r;
}

void RopRow(uint8_t rop, uint32_t* d, const uint32_t* s, const uint32_t* p, size_t n) {
  if (n == 0) return;
  // Unused operands may be absent; the loops still read them, so point them at the row.
  if (!s) s = d;
  if (!p) p = d;
  switch (rop) {
    case 0x00:
      std::fill_n(d, n, 0u);
      return;
    case 0xFF:
      std::fill_n(d, n, kMask);
      return;
    case 0xAA:
      return;
    case 0xCC:
      if (s == d) return;
      if (n < 64) {
        CopyRow(d, s, n);
        return;
      }
      std::memmove(d, s, n * sizeof(uint32_t));
      return;
    case 0xF0:
      if (p != d) std::memmove(d, p, n * sizeof(uint32_t));
      return;
    case 0x33:
      Each(d, n, [s](size_t i, uint32_t) { return ~s[i] & kMask; });
      return;
    case 0x55:
      Each(d, n, [](size_t, uint32_t v) { return ~v & kMask; });
      return;
    case 0x66:
      Each(d, n, [s](size_t i, uint32_t v) { return s[i] ^ v; });
      return;
    case 0x88:
      Each(d, n, [s](size_t i, uint32_t v) { return s[i] & v; });
      return;
    case 0xEE:
      Each(d, n, [s](size_t i, uint32_t v) { return s[i] | v; });
      return;
    case 0x99:
      Each(d, n, [s](size_t i, uint32_t v) { return ~(s[i] ^ v) & kMask; });
      return;
    case 0x44:
      Each(d, n, [s](size_t i, uint32_t v) { return s[i] & ~v & kMask; });
      return;
    case 0x22:
      Each(d, n, [s](size_t i, uint32_t v) { return ~s[i] & v; });
      return;
    case 0x11:
      Each(d, n, [s](size_t i, uint32_t v) { return ~(s[i] | v) & kMask; });
      return;
    case 0xBB:
      Each(d, n, [s](size_t i, uint32_t v) { return (~s[i] | v) & kMask; });
      return;
    case 0x5A:
      Each(d, n, [p](size_t i, uint32_t v) { return p[i] ^ v; });
      return;
    case 0xC0:
      Each(d, n, [p, s](size_t i, uint32_t) { return p[i] & s[i]; });
      return;
    case 0x0F:
      Each(d, n, [p](size_t i, uint32_t) { return ~p[i] & kMask; });
      return;
    case 0xCA:  // P ? S : D, the halftoned bitmap draw
      Each(d, n, [p, s](size_t i, uint32_t v) { return v ^ ((v ^ s[i]) & p[i]); });
      return;
    case 0xA0:
      Each(d, n, [p](size_t i, uint32_t v) { return p[i] & v; });
      return;
    case 0xFA:
      Each(d, n, [p](size_t i, uint32_t v) { return p[i] | v; });
      return;
    default:
      kRows[rop](d, s, p, n);
      return;
  }
}

}  // namespace pm
