// Bitmaps: records, selection into memory DCs, the header queries and the bits in every
// declared format (1, 4, 8 and 24 bpp, rows bottom-up and padded to 32 bits).
#include "gpi/bitmap.h"

#include "pm/dos.h"
#include "pm/testing.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <memory>
#include <new>

namespace pm {

namespace {

// Owns the bitmap records; the HBITMAP values passed around are keys into this table.
HandleTable<BitmapRec>& BmTable() {
  static HandleTable<BitmapRec> table(0x42000001u);
  return table;
}

// Limit on width times height, 134217728 pels. Each side may reach 65535, whose product would be
// far larger, so the sides alone are not a sufficient bound.
constexpr int64_t kMaxPels = int64_t{1} << 27;

bool ValidBitCount(ULONG bc) {
  return bc == 1 || bc == 4 || bc == 8 || bc == 24;
}

// Squared distance over red, green and blue; the top byte is ignored. The largest result, 3 * 255
// * 255 = 195075, stays below the UINT32_MAX that Nearest starts from.
uint32_t Distance(uint32_t a, uint32_t b) {
  int dr = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
  int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
  int db = int(a & 0xFF) - int(b & 0xFF);
  return uint32_t(dr * dr + dg * dg + db * db);
}

// Nearest colour-table entry, remembered per colour (the first of equal entries wins).
uint32_t Nearest(const std::vector<uint32_t>& pal, std::unordered_map<uint32_t, uint32_t>& cache,
                 uint32_t rgb) {
  rgb &= 0xFFFFFF;
  auto it = cache.find(rgb);
  if (it != cache.end()) return it->second;
  uint32_t best = 0, bestD = UINT32_MAX;
  for (uint32_t i = 0; i < pal.size(); ++i) {
    uint32_t dist = Distance(pal[i], rgb);
    if (dist < bestD) {
      bestD = dist;
      best = i;
      if (dist == 0) break;
    }
  }
  // Keeps the cache bounded by dropping it whole. Its entries hold for one palette only, so
  // whoever changes a palette that has already been searched must clear the cache too.
  if (cache.size() > 4096) cache.clear();
  cache.emplace(rgb, best);
  return best;
}

// The leading fields of a caller's header, whatever its cbFix (16 to 64 bytes).
bool ReadHeader(const void* p, BITMAPINFOHEADER2* out) {
  if (!p) return false;
  ULONG cbFix;
  std::memcpy(&cbFix, p, sizeof cbFix);
  // Sixteen bytes is the least that covers cx, cy, cPlanes and cBitCount. Fields past the caller's
  // cbFix read as zero, since the output is cleared before the copy.
  if (cbFix < 16 || cbFix > sizeof(BITMAPINFOHEADER2)) return false;
  *out = BITMAPINFOHEADER2{};
  std::memcpy(out, p, cbFix);
  return true;
}

// Colour table of a bits block: RGB2 entries right after the caller's cbFix bytes.
std::vector<uint32_t> ReadTable(const void* info, ULONG cbFix, USHORT bc) {
  std::vector<uint32_t> t;
  if (bc > 8) return t;
  const BYTE* e = static_cast<const BYTE*>(info) + cbFix;
  // Always the full table for the depth, whatever cclrUsed says: at 8 bpp the caller must supply
  // 1024 bytes after the header. Entries are stored blue, green, red, spare and become 0xRRGGBB.
  t.resize(size_t{1} << bc);
  for (size_t i = 0; i < t.size(); ++i, e += 4)
    t[i] = (uint32_t{e[2]} << 16) | (uint32_t{e[1]} << 8) | e[0];
  return t;
}

// Counterpart of ReadTable. The caller's block needs room for 4 bytes per entry of t after its
// cbFix bytes.
void WriteTable(void* info, ULONG cbFix, const std::vector<uint32_t>& t) {
  BYTE* e = static_cast<BYTE*>(info) + cbFix;
  for (uint32_t c : t) {
    e[0] = BYTE(c);
    e[1] = BYTE(c >> 8);
    e[2] = BYTE(c >> 16);
    e[3] = 0;
    e += 4;
  }
}

// The leftmost pel sits in the highest bits. At 1 bpp, x = 10 is byte 1 shifted right by 5; at 4
// bpp an even x is the high nibble.
inline uint32_t GetIndex(const BYTE* row, LONG x, USHORT bc) {
  switch (bc) {
    case 1:
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
      return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
    default:
      return row[x];
  }
}

// Changes only the bits of pel x and leaves its neighbours in the same byte alone. At 1 bpp a
// nonzero v sets the bit; at 4 bpp v is cut to its low four bits.
inline void PutIndex(BYTE* row, LONG x, USHORT bc, uint32_t v) {
  switch (bc) {
    case 1: {
      BYTE m = BYTE(0x80 >> (x & 7));
      row[x >> 3] = v ? BYTE(row[x >> 3] | m) : BYTE(row[x >> 3] & ~m);
      break;
    }
    case 4: {
      int sh = (x & 1) ? 0 : 4;
      row[x >> 1] = BYTE((row[x >> 1] & ~(0xF << sh)) | ((v & 0xF) << sh));
      break;
    }
    default:
      row[x] = BYTE(v);
      break;
  }
}

// The bitmap selected into a PS's memory DC.
BitmapRec* SelectedBitmap(HPS hps) {
  PresSpace* ps = LookupPS(hps);
  if (!ps) return nullptr;
  DeviceContext* dc = LookupDC(ps->hdc);
  if (!dc || dc->kind != DcKind::Memory || !dc->bitmap) return nullptr;
  return LookupBitmap(dc->bitmap);
}

// Rows [start, start + scans) of bm from a bits block described by info; srcCx pels per row.
LONG SetRows(BitmapRec* bm, LONG start, LONG scans, const BYTE* bits, const void* info,
             LONG srcCx) {
  BITMAPINFOHEADER2 h;
  if (!ReadHeader(info, &h) || !bits || start < 0 || scans < 0) return GPI_ALTERROR;
  USHORT bc = h.cBitCount;
  if (!ValidBitCount(bc) || h.ulCompression != BCA_UNCOMP || h.cPlanes > 1) return GPI_ALTERROR;
  // A start above the top row is not an error: nothing is copied and the answer is 0. Otherwise
  // the count is cut to the rows that exist, and that count is returned.
  if (start >= bm->cy) return 0;
  scans = std::min<LONG>(scans, bm->cy - start);
  std::vector<uint32_t> table = ReadTable(info, h.cbFix, bc);
  bool sameIndexed = bc <= 8 && bc == bm->bitCount;
  if (sameIndexed && bc > 1 && table != bm->palette) {
    // Bits in the bitmap's own indexed format bring their colour table along.
    bm->palette = table;
    // The remembered indexes refer to the old palette. Pels outside the rows being set are stored
    // as colours, so they stay as they are and are matched to the new palette when next indexed.
    bm->indexCache.clear();
  }
  // The step between source rows follows the source width, while the columns copied are limited to
  // the narrower side. A narrower source leaves the pels to its right untouched.
  size_t rowBytes = BitsRowBytes(srcCx, bc);
  LONG cols = std::min(srcCx, bm->cx);
  // In a bitmap of up to 8 bpp, each colour written here is first replaced by its nearest palette
  // entry.
  bool quantise = bm->bitCount <= 8;
  for (LONG k = 0; k < scans; ++k) {
    const BYTE* src = bits + static_cast<size_t>(k) * rowBytes;
    // Pels are kept top row first, bits come bottom row first. With cy = 10 and start = 2, the
    // first source row lands in pel row 7.
    uint32_t* dst = bm->pels.data() + static_cast<size_t>(bm->cy - 1 - (start + k)) * bm->cx;
    for (LONG x = 0; x < cols; ++x) {
      uint32_t c;
      if (bc == 24) {
        const BYTE* e = src + 3 * x;
        c = (uint32_t{e[2]} << 16) | (uint32_t{e[1]} << 8) | e[0];
      } else {
        uint32_t i = GetIndex(src, x, bc);
        if (sameIndexed) {
          dst[x] = bm->palette[i];  // 1 bpp into 1 bpp keeps the bit itself
          continue;
        }
        c = table[i];
      }
      dst[x] = quantise ? bm->palette[bm->IndexOf(c)] : c;
    }
  }
  return scans;
}

}  // namespace

// selectedIn alone is not proof: the DC may be gone or hold another bitmap by now. The DC must
// exist and its handle must lead back to this record, otherwise the bitmap counts as free.
HDC BitmapRec::Holder() const {
  if (!selectedIn) return 0;
  DeviceContext* dc = LookupDC(selectedIn);
  return dc && dc->bitmap && LookupBitmap(dc->bitmap) == this ? selectedIn : 0;
}

uint32_t BitmapRec::IndexOf(uint32_t rgb) const {
  return Nearest(palette, indexCache, rgb);
}

BitmapRec* LookupBitmap(HBITMAP hbm) {
  return hbm && hbm != HBM_ERROR ? BmTable().Find(hbm) : nullptr;
}

const std::vector<uint32_t>& DefaultPalette(USHORT bitCount) {
  static const std::vector<uint32_t> kMono = {0x000000, 0xFFFFFF};
  static const std::vector<uint32_t> k16 = {
      0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xCCCCCC,
      0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  static const std::vector<uint32_t> k256 = [] {
    std::vector<uint32_t> t;
    // A 6 x 6 x 6 colour cube in steps of 51, blue varying fastest: entry 43 has level 1 in each
    // channel, 0x333333. The 40 greys that follow run from 6 to 248 and fill the table to 256.
    for (uint32_t i = 0; i < 216; ++i)
      t.push_back(((i / 36) * 51) << 16 | (((i / 6) % 6) * 51) << 8 | (i % 6) * 51);
    for (uint32_t i = 1; i <= 40; ++i) {  // greys between the cube's levels
      uint32_t g = i * 255 / 41;
      t.push_back(g << 16 | g << 8 | g);
    }
    return t;
  }();
  static const std::vector<uint32_t> kNone;
  switch (bitCount) {
    case 1:
      return kMono;
    case 4:
      return k16;
    case 8:
      return k256;
    default:
      return kNone;
  }
}

// Builds a bitmap from a packed record of header, colour table and bits. Each part is checked
// against size before it is read, then GpiCreateBitmap does the conversion. A cx or cy of 0 keeps
// the image's own extent in that direction. The result belongs to the caller; 0 means failure.
HBITMAP BitmapFromRecord(const uint8_t* data, size_t size, LONG cx, LONG cy) {
  // Assembled byte by byte, so the data needs no alignment and the host's byte order does not
  // matter.
  auto u32 = [&](size_t at) {
    return uint32_t{data[at]} | uint32_t{data[at + 1]} << 8 | uint32_t{data[at + 2]} << 16 |
           uint32_t{data[at + 3]} << 24;
  };
  auto u16 = [&](size_t at) { return uint16_t(data[at] | data[at + 1] << 8); };
  if (!data || size < 16 || cx < 0 || cy < 0) return 0;
  BITMAPINFOHEADER2 h{};
  h.cbFix = u32(0);
  if (h.cbFix < 16 || h.cbFix > sizeof(BITMAPINFOHEADER2) || h.cbFix > size) return 0;
  h.cx = u32(4);
  h.cy = u32(8);
  h.cPlanes = u16(12);
  h.cBitCount = u16(14);
  // A short header may end before these fields, and the bytes there would already be colour table.
  // They then keep their zero from the initialiser.
  if (h.cbFix >= 20) h.ulCompression = u32(16);
  if (h.cbFix >= 36) h.cclrUsed = u32(32);
  if (h.cPlanes != 1 || !ValidBitCount(h.cBitCount) || h.ulCompression != BCA_UNCOMP) return 0;
  if (h.cx > 0xFFFF || h.cy > 0xFFFF || int64_t{h.cx} * h.cy > kMaxPels) return 0;
  size_t colours = h.cBitCount <= 8 ? size_t{1} << h.cBitCount : 0;
  if (colours && h.cclrUsed) {
    if (h.cclrUsed > colours) return 0;
    colours = h.cclrUsed;  // a shorter table: the rest stays black
  }
  size_t tableBytes = 4 * colours;
  size_t bitsBytes = BitsRowBytes(static_cast<LONG>(h.cx), h.cBitCount) * h.cy;
  // Subtracting in this order cannot wrap: cbFix is known to fit in size, and the table is known
  // to fit in the remainder before it is taken off.
  if (size - h.cbFix < tableBytes || size - h.cbFix - tableBytes < bitsBytes) return 0;
  // The header and table as a BITMAPINFO2 of the bitmap's full table size.
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER2) + 4 * 256, 0);
  BITMAPINFOHEADER2 ih = h;
  ih.cbFix = sizeof(BITMAPINFOHEADER2);
  // SetRows reads a full table straight after cbFix bytes, so the header is widened to its full
  // size and the table copied behind it, with zeros after a short one.
  std::memcpy(info.data(), &ih, sizeof ih);
  std::memcpy(info.data() + sizeof ih, data + h.cbFix, tableBytes);
  BITMAPINFOHEADER2 make = ih;
  make.cclrUsed = 0;
  HBITMAP hbm = GpiCreateBitmap(0, &make, CBM_INIT, data + h.cbFix + tableBytes,
                                reinterpret_cast<const BITMAPINFO2*>(info.data()));
  if (!hbm || (cx == 0 && cy == 0)) return hbm;
  // Loaded at another size: nearest pels of the image.
  BitmapRec* src = LookupBitmap(hbm);
  BITMAPINFOHEADER2 sh = make;
  sh.cx = static_cast<ULONG>(cx ? cx : src->cx);
  sh.cy = static_cast<ULONG>(cy ? cy : src->cy);
  HBITMAP out = GpiCreateBitmap(0, &sh, 0, nullptr, nullptr);
  BitmapRec* dst = LookupBitmap(out);
  if (dst) {
    // No pel of the new bitmap has been indexed yet, so its index cache is empty and needs no
    // clearing.
    dst->palette = src->palette;
    for (LONG y = 0; y < dst->cy && src->cx > 0 && src->cy > 0; ++y) {
      // Samples at the middle of each target row: 4 source rows into 2 give rows 1 and 3. The
      // result stays below src->cy, and the 64-bit arithmetic keeps the product from overflowing.
      LONG sy = static_cast<LONG>((2 * int64_t{y} + 1) * src->cy / (2 * int64_t{dst->cy}));
      for (LONG x = 0; x < dst->cx; ++x) {
        LONG sx = static_cast<LONG>((2 * int64_t{x} + 1) * src->cx / (2 * int64_t{dst->cx}));
        dst->pels[static_cast<size_t>(y) * dst->cx + x] =
            src->pels[static_cast<size_t>(sy) * src->cx + sx];
      }
    }
  }
  // Reached even when the scaled bitmap could not be made; out is then 0 and the intermediate
  // image is still released.
  GpiDeleteBitmap(hbm);
  return out;
}

bool BitmapPelBuffer(HBITMAP hbm, PelBuffer* out, LONG* bitCount) {
  BitmapRec* bm = LookupBitmap(hbm);
  if (!bm) return false;
  if (out) *out = bm->Buffer();
  if (bitCount) *bitCount = bm->bitCount;
  return true;
}

}  // namespace pm

using namespace pm;

extern "C" {

// Checks the request, fills a record with zero pels and the default palette, and with CBM_INIT
// runs the caller's bits through SetRows. The record enters the handle table last, so an earlier
// failure frees it through the unique_ptr and no handle exists.
HBITMAP APIENTRY GpiCreateBitmap(HPS hps, const BITMAPINFOHEADER2* pbmpNew, ULONG flOptions,
                                 const BYTE* pbInitData, const BITMAPINFO2* pbmiInfoTable) {
  if (hps && !LookupPS(hps)) return 0;
  BITMAPINFOHEADER2 h;
  if (!ReadHeader(pbmpNew, &h)) return 0;
  if (h.cPlanes > 1 || !ValidBitCount(h.cBitCount) || h.ulCompression != BCA_UNCOMP) return 0;
  if (h.cx > 0xFFFF || h.cy > 0xFFFF || int64_t{h.cx} * h.cy > kMaxPels) return 0;
  if ((flOptions & CBM_INIT) && (!pbInitData || !pbmiInfoTable)) return 0;
  auto bm = std::unique_ptr<BitmapRec>(new (std::nothrow) BitmapRec);
  if (!bm) return 0;
  bm->cx = static_cast<LONG>(h.cx);
  bm->cy = static_cast<LONG>(h.cy);
  bm->bitCount = h.cBitCount;
  try {
    bm->pels.assign(static_cast<size_t>(h.cx) * h.cy, 0u);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  bm->palette = DefaultPalette(bm->bitCount);
  BITMAPINFOHEADER2& k = bm->header;
  k = h;
  k.cbFix = sizeof(BITMAPINFOHEADER2);
  k.cPlanes = 1;
  k.cbImage = static_cast<ULONG>(BitsRowBytes(bm->cx, bm->bitCount) * bm->cy);
  // A count that does not suit the depth is reset to 0 instead of failing the call; the important
  // count may then not exceed it.
  if (bm->bitCount > 8 || k.cclrUsed > (1u << bm->bitCount)) k.cclrUsed = 0;
  if (k.cclrImportant > k.cclrUsed) k.cclrImportant = 0;
  if (flOptions & CBM_INIT) {
    BITMAPINFOHEADER2 src;
    if (!ReadHeader(pbmiInfoTable, &src)) return 0;
    // A zero extent in the info block means the bitmap's own. The cap at 65535 also keeps a huge
    // unsigned value from turning negative in the cast.
    LONG srcCx = src.cx ? static_cast<LONG>(std::min<ULONG>(src.cx, 0xFFFF)) : bm->cx;
    LONG rows = src.cy ? static_cast<LONG>(std::min<ULONG>(src.cy, 0xFFFF)) : bm->cy;
    if (SetRows(bm.get(), 0, rows, pbInitData, pbmiInfoTable, srcCx) < 0) return 0;
  }
  return BmTable().Add(std::move(bm));
}

ULONG PmTestQueryBitmapCount(void) {
  ULONG n = 0;
  BmTable().ForEach([&n](ULONG, BitmapRec&) { ++n; });
  return n;
}

BOOL APIENTRY GpiDeleteBitmap(HBITMAP hbm) {
  BitmapRec* bm = LookupBitmap(hbm);
  // A bitmap still selected into a DC is refused and must first be replaced there through
  // GpiSetBitmap.
  if (!bm || bm->Holder()) return FALSE;
  return BmTable().Remove(hbm) != nullptr;
}

// Selects hbm into the memory DC of hps and returns the previous handle; an hbm of 0 only
// deselects. Every check comes before the first change, so HBM_ERROR leaves the selection as it
// was.
HBITMAP APIENTRY GpiSetBitmap(HPS hps, HBITMAP hbm) {
  PresSpace* ps = LookupPS(hps);
  if (!ps) return HBM_ERROR;
  DeviceContext* dc = LookupDC(ps->hdc);
  if (!dc || dc->kind != DcKind::Memory) return HBM_ERROR;
  BitmapRec* bm = nullptr;
  if (hbm) {
    bm = LookupBitmap(hbm);
    if (!bm) return HBM_ERROR;
    HDC holder = bm->Holder();
    // A bitmap may be in one DC at a time; selecting it again where it already is passes.
    if (holder && holder != dc->handle) return HBM_ERROR;
  }
  HBITMAP prev = dc->bitmap;
  if (prev && prev != hbm) {
    // DC and bitmap point at each other, so both sides have to change together. The old link is
    // cut only when the bitmap really changes.
    if (BitmapRec* old = LookupBitmap(prev)) old->selectedIn = 0;
  }
  dc->bitmap = hbm;
  if (bm) bm->selectedIn = dc->handle;
  // Must follow the assignment of dc->bitmap, so that the presentation space is retargeted with
  // the new selection in place.
  RetargetPS(ps);
  return prev;
}

BOOL APIENTRY GpiQueryBitmapParameters(HBITMAP hbm, PBITMAPINFOHEADER2 pbmpData) {
  return GpiQueryBitmapInfoHeader(hbm, pbmpData);
}

BOOL APIENTRY GpiQueryBitmapInfoHeader(HBITMAP hbm, PBITMAPINFOHEADER2 pbmpData) {
  BitmapRec* bm = LookupBitmap(hbm);
  if (!bm || !pbmpData) return FALSE;
  ULONG cbFix = pbmpData->cbFix;
  if (cbFix < 16 || cbFix > sizeof(BITMAPINFOHEADER2)) return FALSE;
  BITMAPINFOHEADER2 h = bm->header;
  // The stored header carries the full size; putting the caller's cbFix in keeps its value through
  // the copy, which writes just that many bytes.
  h.cbFix = cbFix;
  std::memcpy(pbmpData, &h, cbFix);
  return TRUE;
}

namespace {

#if defined(__x86_64__)
// Sixteen pels at a time into 48 bytes of blue, green, red (SSSE3 byte shuffles); answers
// the pels done, the rest left to the caller. Writes never pass dst + 3 * n.
__attribute__((target("ssse3"))) LONG PackRgbRowSsse3(const uint32_t* src, LONG n, BYTE* dst) {
  // Drops every fourth byte of four pels and packs the other twelve together; the -1 positions
  // produce zeros.
  const __m128i pick = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  LONG x = 0;
  // Each 16-byte store carries 12 bytes of pels and 4 that the next store overwrites, so the
  // groups stop while a store would still pass the row's pels (3 * x + 16 > 3 * n).
  for (; x + 6 <= n; x += 4) {
    // One pass handles four pels. For n = 10 it runs at x = 0 and 4, the last store ending at byte
    // 28 of 30, and 8 is returned, leaving two pels to the caller.
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 3 * x), _mm_shuffle_epi8(v, pick));
  }
  return x;
}
#endif

LONG PackRgbRow(const uint32_t* src, LONG n, BYTE* dst) {
#if defined(__x86_64__)
  // The processor is asked once. Without SSSE3 the answer is 0 pels done, and the caller's plain
  // loop converts the whole row.
  static const bool kSsse3 = __builtin_cpu_supports("ssse3");
  if (kSsse3) return PackRgbRowSsse3(src, n, dst);
#endif
  (void)src;
  (void)n;
  (void)dst;
  return 0;
}

}  // namespace

// Copies rows of the selected bitmap out in the format that pbmiInfoTable asks for, bottom row
// first. pbBuffer must hold the returned number of rows, each padded for the bitmap's width at the
// requested depth; the header's own cx and cy are not used.
LONG APIENTRY GpiQueryBitmapBits(HPS hps, LONG lScanStart, LONG lScans, PBYTE pbBuffer,
                                 PBITMAPINFO2 pbmiInfoTable) {
  BitmapRec* bm = SelectedBitmap(hps);
  BITMAPINFOHEADER2 h;
  if (!bm || !ReadHeader(pbmiInfoTable, &h) || lScanStart < 0 || lScans < 0) return GPI_ALTERROR;
  USHORT bc = h.cBitCount;
  if (!ValidBitCount(bc) || h.ulCompression != BCA_UNCOMP || h.cPlanes > 1) return GPI_ALTERROR;
  if (lScans > 0 && !pbBuffer) return GPI_ALTERROR;
  const std::vector<uint32_t>& table = bc == bm->bitCount ? bm->palette : DefaultPalette(bc);
  // Written before the range check, so asking for 0 rows is a way to fetch just the colour table.
  if (bc <= 8) WriteTable(pbmiInfoTable, h.cbFix, table);
  if (lScanStart >= bm->cy) return 0;
  LONG scans = std::min<LONG>(lScans, bm->cy - lScanStart);
  size_t rowBytes = BitsRowBytes(bm->cx, bc);
  // Indexes into a default palette need a cache of their own; the one in the record belongs to the
  // bitmap's palette and serves only when the depths agree.
  std::unordered_map<uint32_t, uint32_t> cache;
  bool own = bc == bm->bitCount;
  for (LONG k = 0; k < scans; ++k) {
    BYTE* dst = pbBuffer + static_cast<size_t>(k) * rowBytes;
    const uint32_t* src =
        bm->pels.data() + static_cast<size_t>(bm->cy - 1 - (lScanStart + k)) * bm->cx;
    if (bc == 24) {
      // The common true-colour rows: three bytes per pel, then the row's padding.
      LONG x = PackRgbRow(src, bm->cx, dst);
      BYTE* d = dst + 3 * static_cast<size_t>(x);
      for (; x < bm->cx; ++x, d += 3) {
        uint32_t c = src[x];
        d[0] = BYTE(c);
        d[1] = BYTE(c >> 8);
        d[2] = BYTE(c >> 16);
      }
      // d now stands just past the last pel, so this clears the padding alone: 5 pels take 15
      // bytes of a 16-byte row, leaving one.
      std::memset(d, 0, rowBytes - size_t(d - dst));
      continue;
    }
    // PutIndex touches only the bits of its pel, so padding bits and bytes would otherwise keep
    // whatever the buffer held.
    std::memset(dst, 0, rowBytes);
    for (LONG x = 0; x < bm->cx; ++x) {
      uint32_t c = src[x];
      if (bc == 24) {
        dst[3 * x] = BYTE(c);
        dst[3 * x + 1] = BYTE(c >> 8);
        dst[3 * x + 2] = BYTE(c >> 16);
      } else {
        PutIndex(dst, x, bc, own ? bm->IndexOf(c) : Nearest(table, cache, c));
      }
    }
  }
  return scans;
}

LONG APIENTRY GpiSetBitmapBits(HPS hps, LONG lScanStart, LONG lScans, const BYTE* pbBuffer,
                               const BITMAPINFO2* pbmiInfoTable) {
  BitmapRec* bm = SelectedBitmap(hps);
  if (!bm) return GPI_ALTERROR;
  // The source width is taken to be the bitmap's own; a cx in the info header has no effect here.
  return SetRows(bm, lScanStart, lScans, pbBuffer, pbmiInfoTable, bm->cx);
}

HBITMAP APIENTRY GpiLoadBitmap(HPS hps, HMODULE hmod, ULONG idBitmap, LONG lWidth, LONG lHeight) {
  if (hps && !LookupPS(hps)) return 0;
  PVOID p = nullptr;
  ULONG size = 0;
  // The size is needed as the bound for the parsing in BitmapFromRecord.
  if (DosQueryResourceSize(hmod, RT_BITMAP, idBitmap, &size) != NO_ERROR) return 0;
  if (DosGetResource(hmod, RT_BITMAP, idBitmap, &p) != NO_ERROR || !p) return 0;
  HBITMAP hbm = BitmapFromRecord(static_cast<const uint8_t*>(p), size, lWidth, lHeight);
  // The pels have been copied into the bitmap's record by now, so the resource can go whether or
  // not the load succeeded.
  DosFreeResource(p);
  return hbm;
}

BOOL APIENTRY GpiQueryDeviceBitmapFormats(HPS hps, LONG lCount, PLONG alArray) {
  if (!LookupPS(hps) || lCount < 2 || !alArray) return FALSE;
  alArray[0] = 1;
  alArray[1] = 24;
  // Further pairs: the other formats bitmaps may be made in.
  const LONG more[] = {1, 1, 1, 4, 1, 8};
  // Only whole pairs are written: a count of 5 fills elements 0 to 3. Elements from the ninth on
  // are left untouched.
  for (LONG i = 2; i + 1 < lCount && i - 2 < 6; i += 2) {
    alArray[i] = more[i - 2];
    alArray[i + 1] = more[i - 1];
  }
  return TRUE;
}

}  // extern "C"

// The header is a fixed 64-byte record with this layout.
static_assert(sizeof(BITMAPINFOHEADER2) == 64);
// BitmapFromRecord reads these fields at fixed byte offsets, and ReadHeader copies a prefix of the
// struct as raw bytes; both depend on this layout.
static_assert(offsetof(BITMAPINFOHEADER2, cPlanes) == 12);
static_assert(offsetof(BITMAPINFOHEADER2, cBitCount) == 14);
static_assert(offsetof(BITMAPINFOHEADER2, cbImage) == 20);
static_assert(offsetof(BITMAPINFOHEADER2, cclrUsed) == 32);
static_assert(offsetof(BITMAPINFOHEADER2, usUnits) == 40);
static_assert(offsetof(BITMAPINFOHEADER2, cSize1) == 48);
static_assert(offsetof(BITMAPINFOHEADER2, ulIdentifier) == 60);
// The colour table is addressed as the bytes right after the header, in steps of four.
static_assert(offsetof(BITMAPINFO2, argbColor) == 64);
static_assert(sizeof(RGB2) == 4);
