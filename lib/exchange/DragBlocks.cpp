// The shared blocks of the data exchange message 0x10A0: text with its zero byte, a bitmap as
// header, colour table and bits, other formats as a length and the bytes. Blocks from
// another program are read field by field within their size.
#include <cstring>
#include <vector>

#include "exchange/DragImpl.h"
#include "graphics/BitmapImpl.h"

namespace {

constexpr ULONG kShared = OBJ_GIVEABLE | OBJ_GETTABLE | PAG_COMMIT | PAG_WRITE | PAG_READ;
constexpr ULONG kHeaderSize = 64;

// The size comes in as 64 bits so that the callers' sums cannot wrap before they are checked: a
// data length of 0xFFFFFFFF plus 4 is refused here instead of becoming a block of 3 bytes. Zero is
// refused as well. The block belongs to the caller.
void* Alloc(uint64_t nSize) {
  PVOID p = nullptr;
  if (nSize == 0 || nSize > 0xFFFFFFFFu ||
      DosAllocSharedMem(&p, nullptr, ULONG(nSize), kShared) != NO_ERROR)
    return nullptr;
  return p;
}

// Least significant byte first, read one at a time, so the pointer needs no alignment. The bytes
// are taken as unsigned because a char of 0x80 or more could otherwise spread its sign over the
// upper bits.
ULONG U32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return ULONG(b[0]) | ULONG(b[1]) << 8 | ULONG(b[2]) << 16 | ULONG(b[3]) << 24;
}
USHORT U16(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return USHORT(b[0] | b[1] << 8);
}
void PutU32(char* p, ULONG n) {
  for (int i = 0; i < 4; ++i) p[i] = char(n >> (8 * i));
}
void PutU16(char* p, USHORT n) {
  p[0] = char(n);
  p[1] = char(n >> 8);
}

// The colour table entries of a bit count (none above 8 bits per pel).
ULONG TableEntries(USHORT nBits) {
  return nBits <= 8 ? ULONG(1) << nBits : 0;
}
// Each row is padded to a multiple of 4 bytes. A row of 5 pels at 24 bits has 120 bits; (120 + 31)
// / 32 is 4, so it takes 16 bytes.
uint64_t RowBytes(ULONG cx, USHORT nBits) {
  return (uint64_t(nBits) * cx + 31) / 32 * 4;
}

// The fields go to fixed offsets through PutU32 and PutU16, so the block's layout does not hang on
// how the structure is packed here. ReadBitmapBlock relies on the first five offsets.
void WriteHeader(char* p, const BITMAPINFOHEADER2& h) {
  std::memset(p, 0, kHeaderSize);
  PutU32(p + 0, kHeaderSize);
  PutU32(p + 4, h.cx);
  PutU32(p + 8, h.cy);
  PutU16(p + 12, h.cPlanes);
  PutU16(p + 14, h.cBitCount);
  PutU32(p + 16, h.ulCompression);
  PutU32(p + 20, h.cbImage);
  PutU32(p + 24, h.cxResolution);
  PutU32(p + 28, h.cyResolution);
  PutU32(p + 32, h.cclrUsed);
  PutU32(p + 36, h.cclrImportant);
  PutU16(p + 40, h.usUnits);
  PutU16(p + 42, h.usReserved);
  PutU16(p + 44, h.usRecording);
  PutU16(p + 46, h.usRendering);
  PutU32(p + 48, h.cSize1);
  PutU32(p + 52, h.cSize2);
  PutU32(p + 56, h.ulColorEncoding);
  PutU32(p + 60, h.ulIdentifier);
}

}  // namespace

namespace internal {

void* MakeTextBlock(const String& rText) {
  char* p = static_cast<char*>(Alloc(uint64_t(rText.Len()) + 1));
  if (!p) return nullptr;
  std::memcpy(p, rText.GetStr(), rText.Len());
  p[rText.Len()] = 0;
  return p;
}

// The length in front counts only the data, not its own 4 bytes. ReadDataBlock needs it because
// the shared block may be larger than what was asked for.
void* MakeDataBlock(const void* pData, ULONG nLen) {
  char* p = static_cast<char*>(Alloc(uint64_t(nLen) + 4));
  if (!p) return nullptr;
  PutU32(p, nLen);
  if (nLen) std::memcpy(p + 4, pData, nLen);
  return p;
}

// The block is laid out as 64 header bytes, the table at 4 bytes an entry, then the rows. An 8-bit
// bitmap thus has its 1024 table bytes at 64 and its bits at 1088.
void* MakeBitmapBlock(const Bitmap& rBitmap) {
  HBITMAP hBitmap = rBitmap.GethBitmap();
  BITMAPINFOHEADER2 aHeader{};
  aHeader.cbFix = kHeaderSize;
  if (!hBitmap || !GpiQueryBitmapInfoHeader(hBitmap, &aHeader)) return nullptr;
  USHORT nBits = aHeader.cBitCount;
  USHORT nPlanes = aHeader.cPlanes ? aHeader.cPlanes : 1;
  uint64_t nTable = uint64_t(TableEntries(nBits)) * 4;
  uint64_t nBitsSize = RowBytes(aHeader.cx, nBits) * aHeader.cy * nPlanes;
  char* p = static_cast<char*>(Alloc(kHeaderSize + nTable + nBitsSize));
  if (!p) return nullptr;
  MemoryPS aPS(nullptr, 0);
  // The query fills the colour table behind the header of the information it is handed.
  std::vector<unsigned char> aInfo(sizeof(BITMAPINFO2) + size_t(nTable), 0);
  auto* pInfo = reinterpret_cast<BITMAPINFO2*>(aInfo.data());
  std::memcpy(pInfo, &aHeader, kHeaderSize);
  pInfo->cbFix = kHeaderSize;
  // The bits can only be read while the bitmap is selected into the memory presentation space, and
  // fewer rows than the height count as failure. The block exists by now, so this path must free
  // it.
  if (!aPS.IsOk() || GpiSetBitmap(aPS.GethPS(), hBitmap) == HBM_ERROR ||
      GpiQueryBitmapBits(aPS.GethPS(), 0, LONG(aHeader.cy),
                         reinterpret_cast<PBYTE>(p + kHeaderSize + nTable),
                         pInfo) != LONG(aHeader.cy)) {
    if (aPS.IsOk()) GpiSetBitmap(aPS.GethPS(), 0);
    DosFreeMem(p);
    return nullptr;
  }
  // A bitmap can be selected into one presentation space at a time, so it is released here for its
  // other users.
  GpiSetBitmap(aPS.GethPS(), 0);
  WriteHeader(p, aHeader);
  const auto* pRgb = reinterpret_cast<const unsigned char*>(pInfo->argbColor);
  std::memcpy(p + kHeaderSize, pRgb, size_t(nTable));
  return p;
}

// The search for the zero byte stops at nSize, so text without one is taken up to the block's end.
// Text longer than STRING_MAXLEN is cut, which also keeps the cast to USHORT from wrapping.
BOOL ReadTextBlock(const char* pBlock, ULONG nSize, String& rText) {
  if (!pBlock) return FALSE;
  ULONG nLen = ULONG(strnlen(pBlock, nSize));
  rText = String(pBlock, USHORT(nLen < STRING_MAXLEN ? nLen : STRING_MAXLEN));
  return TRUE;
}

// On success rpData points into the block itself, so the block must outlive its use. The outputs
// stay untouched on failure.
BOOL ReadDataBlock(const char* pBlock, ULONG nSize, const char*& rpData, ULONG& rnLen) {
  if (!pBlock || nSize < 4) return FALSE;
  ULONG nLen = U32(pBlock);
  // The subtraction cannot wrap because sizes below 4 were turned away above. A block of 10 bytes
  // may announce at most 6.
  if (nLen > nSize - 4) return FALSE;
  rpData = pBlock + 4;
  rnLen = nLen;
  return TRUE;
}

BOOL ReadBitmapBlock(const char* pBlock, ULONG nSize, Bitmap& rBitmap) {
  if (!pBlock || nSize < kHeaderSize || U32(pBlock) != kHeaderSize) return FALSE;
  ULONG cx = U32(pBlock + 4), cy = U32(pBlock + 8);
  USHORT nPlanes = U16(pBlock + 12), nBits = U16(pBlock + 14);
  if (nPlanes != 1 || (nBits != 1 && nBits != 4 && nBits != 8 && nBits != 24)) return FALSE;
  // The sides are limited before any size is computed from them, and the product is taken in 64
  // bits.
  if (!cx || !cy || cx > kMaxBitmapSide || cy > kMaxBitmapSide ||
      uint64_t(cx) * cy > kMaxBitmapPels)
    return FALSE;
  uint64_t nTable = uint64_t(TableEntries(nBits)) * 4;
  uint64_t nBitsSize = RowBytes(cx, nBits) * cy;
  // For 10 by 10 pels at 8 bits this asks for 64 + 1024 + 10 * 12 = 1208 bytes. Both the table
  // copy and the bitmap creation below read from the block on the strength of this test.
  if (kHeaderSize + nTable + nBitsSize > nSize) return FALSE;

  std::vector<unsigned char> aInfo(sizeof(BITMAPINFO2) + size_t(nTable), 0);
  auto* pInfo = reinterpret_cast<BITMAPINFO2*>(aInfo.data());
  // The header is rebuilt from the checked fields alone. Everything else the sender wrote in it,
  // such as compression or image size, is ignored and stays zero.
  pInfo->cbFix = kHeaderSize;
  pInfo->cx = cx;
  pInfo->cy = cy;
  pInfo->cPlanes = 1;
  pInfo->cBitCount = nBits;
  std::memcpy(pInfo->argbColor, pBlock + kHeaderSize, size_t(nTable));
  BITMAPINFOHEADER2 aHeader{};
  std::memcpy(&aHeader, pInfo, kHeaderSize);

  MemoryPS aPS(nullptr, 0);
  if (!aPS.IsOk()) return FALSE;
  HBITMAP hBitmap = GpiCreateBitmap(
      aPS.GethPS(), &aHeader, CBM_INIT,
      reinterpret_cast<const BYTE*>(pBlock + kHeaderSize + nTable), pInfo);
  if (!hBitmap) return FALSE;
  Sysdepen::SethBitmap(rBitmap, hBitmap, TRUE);
  return TRUE;
}

}  // namespace internal
