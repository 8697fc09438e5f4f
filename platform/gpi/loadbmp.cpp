// Bitmap records of module resources, parsed for pointers and icons (GpiLoadBitmap itself
// lives with the bitmaps).
#include "gpi/loadbmp.h"

#include <cstring>
#include <new>

#include "gpi/bitmap.h"
#include "pm/dos.h"
#include "pm/gpi.h"

namespace pm {

namespace {

// Fields are little-endian, joined from bytes so that p needs no alignment.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint32_t kHeader = 64;
constexpr LONG kMaxSide = 16384;
// 8192 x 8192 pels just pass; 16384 x 16384 meets the side limit but fails here.
constexpr int64_t kMaxPels = int64_t{1} << 26;

}  // namespace

// All checks precede the first write, so a rejected record leaves *out and *used untouched. The
// pels are not copied: out->bits points into p's buffer, which must outlive *out.
bool ParseBitmapResource(const uint8_t* p, size_t n, BitmapResource* out, size_t* used) {
  if (!p || n < kHeader || U32(p) != kHeader) return false;
  uint32_t cx = U32(p + 4), cy = U32(p + 8);
  uint16_t planes = U16(p + 12), bits = U16(p + 14);
  uint32_t compression = U32(p + 16), image = U32(p + 20), colors = U32(p + 32);
  if (planes != 1 || compression != 0) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return false;
  if (cx == 0 || cy == 0 || cx > kMaxSide || cy > kMaxSide || int64_t{cx} * cy > kMaxPels) return false;
  uint32_t wantColors = bits == 24 ? 0 : (1u << bits);
  if (colors != wantColors) return false;
  // Rows are padded to 32 bits: 10 pels of 4 bits are 40 bits, so 8 bytes.
  uint64_t rowBytes = (uint64_t{cx} * bits + 31) / 32 * 4;
  if (image != rowBytes * cy) return false;
  // Summed in 64 bits, so a large image size cannot wrap past the length check.
  uint64_t total = uint64_t{kHeader} + uint64_t{colors} * 4 + image;
  if (total > n) return false;
  out->cx = static_cast<LONG>(cx);
  out->cy = static_cast<LONG>(cy);
  out->bitCount = bits;
  out->palette.resize(colors);
  for (uint32_t i = 0; i < colors; ++i) {
    const uint8_t* e = p + kHeader + 4 * i;
    // Entries are four bytes: blue, green, red and one ignored.
    out->palette[i] = (uint32_t{e[2]} << 16) | (uint32_t{e[1]} << 8) | e[0];
  }
  out->bits = p + kHeader + 4 * colors;
  out->bitsSize = image;
  *used = static_cast<size_t>(total);
  return true;
}

// Nothing is range-checked here: x must lie in 0..cx-1 and rowFromTop in 0..cy-1.
uint32_t BitmapResource::Index(LONG x, LONG rowFromTop) const {
  size_t rowBytes = ((static_cast<size_t>(cx) * bitCount + 31) / 32) * 4;
  const uint8_t* row = bits + static_cast<size_t>(cy - 1 - rowFromTop) * rowBytes;
  switch (bitCount) {
    // The leftmost pel is the high bit: x = 10 reads byte 1, shifted by 5.
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
    case 8: return row[x];
    default: {
      const uint8_t* q = row + 3 * static_cast<size_t>(x);
      return (uint32_t{q[2]} << 16) | (uint32_t{q[1]} << 8) | q[0];
    }
  }
}

uint32_t BitmapResource::Color(LONG x, LONG rowFromTop) const {
  uint32_t v = Index(x, rowFromTop);
  // A parsed palette has exactly 2^bitCount entries, so the index always fits.
  return bitCount == 24 ? v : palette[v];
}

}  // namespace pm
