// The raster operation engine: dedicated loops for the operations the system uses most, and
// for every other code a loop built from the code's minterms at compile time.
#include "gpi/rop.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace pm {

namespace {

// Combines pattern, source and destination pels by a code that serves as a truth table. RopRow
// fills in absent operands, then takes a handwritten loop for the listed codes or a slot of kRows
// for the rest, where RowT applies RopExpr along the row. RopPelReference works out the same
// result bit by bit. Pels are expected with a clear top byte: kMask removes what a complement sets
// there, while the plain copy, AND, OR and XOR loops do not mask.
constexpr uint32_t kMask = 0xFFFFFF;

// Each set bit of R adds one product term, and clear bits compile to nothing. For R = 0x66 bits 1,
// 2, 5 and 6 are set, and their terms together equal s ^ d.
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

// Takes all three operands whatever R is, so RopRow must replace null pointers before calling it.
template <unsigned R>
void RowT(uint32_t* d, const uint32_t* s, const uint32_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) d[i] = RopExpr<R>(p[i], s[i], d[i]);
}

template <size_t... I>
constexpr std::array<RowFn, 256> MakeTable(std::index_sequence<I...>) {
  return {{&RowT<I>...}};
}

// Slot R holds RowT<R>. The 256 slots cover every uint8_t code, so the lookup needs no range
// check.
constexpr std::array<RowFn, 256> kRows = MakeTable(std::make_index_sequence<256>{});

template <typename F>
inline void Each(uint32_t* d, size_t n, F f) {
  for (size_t i = 0; i < n; ++i) d[i] = f(i, d[i]);
}

// The operations of source and target alone, eight pels at a time where the processor has
// the wide registers: the target is read as well as written, so each pel must cost no more
// than a copy's. One definition serves a pel and a vector of them (m: the colour bits).
template <uint8_t R, typename V>
inline void Binary(V& d, const V& s, const V& m) {
  if constexpr (R == 0x66) d = s ^ d;
  else if constexpr (R == 0x88) d = s & d;
  else if constexpr (R == 0xEE) d = s | d;
  else if constexpr (R == 0x99) d = ~(s ^ d) & m;
  else if constexpr (R == 0x44) d = s & ~d & m;
  else if constexpr (R == 0x22) d = ~s & d;
  else if constexpr (R == 0x11) d = ~(s | d) & m;
  else d = (~s | d) & m;  // 0xBB
}

template <uint8_t R>
void BinaryRow(uint32_t* d, const uint32_t* s, size_t n) {
  for (size_t i = 0; i < n; ++i) Binary<R>(d[i], s[i], kMask);
}

#if defined(__x86_64__) && defined(__GNUC__)
typedef uint32_t Pels8 __attribute__((vector_size(32)));

template <uint8_t R>
__attribute__((target("avx2"))) void BinaryRowAvx2(uint32_t* d, const uint32_t* s, size_t n) {
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    Pels8 s0, s1, d0, d1;
    std::memcpy(&s0, s + i, 32);
    std::memcpy(&s1, s + i + 8, 32);
    std::memcpy(&d0, d + i, 32);
    std::memcpy(&d1, d + i + 8, 32);
    const Pels8 m = {kMask, kMask, kMask, kMask, kMask, kMask, kMask, kMask};
    Binary<R>(d0, s0, m);
    Binary<R>(d1, s1, m);
    std::memcpy(d + i, &d0, 32);
    std::memcpy(d + i + 8, &d1, 32);
  }
  for (; i < n; ++i) Binary<R>(d[i], s[i], kMask);
}

bool HaveAvx2() {
  static const bool have = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
  return have;
}
#endif

template <uint8_t R>
void BinaryOp(uint32_t* d, const uint32_t* s, size_t n) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (n >= 16 && HaveAvx2()) {
    BinaryRowAvx2<R>(d, s, n);
    return;
  }
#endif
  BinaryRow<R>(d, s, n);
}

}  // namespace

uint32_t RopPelReference(uint8_t rop, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int bit = 0; bit < 24; ++bit) {
    // P is the high bit of the index and D the low one. With code 0xCA and p, s, d bits 1, 0, 1
    // the index is 5, and bit 5 of 0xCA is 0, the source bit.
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
      BinaryOp<0x66>(d, s, n);
      return;
    case 0x88:
      BinaryOp<0x88>(d, s, n);
      return;
    case 0xEE:
      BinaryOp<0xEE>(d, s, n);
      return;
    case 0x99:
      BinaryOp<0x99>(d, s, n);
      return;
    case 0x44:
      BinaryOp<0x44>(d, s, n);
      return;
    case 0x22:
      BinaryOp<0x22>(d, s, n);
      return;
    case 0x11:
      BinaryOp<0x11>(d, s, n);
      return;
    case 0xBB:
      BinaryOp<0xBB>(d, s, n);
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
