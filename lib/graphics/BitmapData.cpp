// The device-independent image of a bitmap (IGetBmpData, ISetBmpData), memory presentation
// spaces and copies of bitmaps. Images from outside are checked whole before any of their
// bytes is read: a record that does not hold together leaves the bitmap as it was.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/BitmapImpl.h"

namespace {

// Converts between platform bitmaps and device-independent images. IGetBmpData reads pixels and
// colour table into two newly allocated blocks, and ISetBmpData checks such blocks and builds a
// new bitmap from them. Both work through a MemoryPS: the bitmap is selected into it, its bits are
// moved, and it is taken out again before its handle is passed on. CopyBitmap uses two of these
// spaces and blits from one to the other.
constexpr ULONG kInfoFix = 64;  // the whole BITMAPINFOHEADER2

// Scan lines are padded to 4 bytes: 10 pixels at 4 bits give (40 + 31) / 32 * 4 = 8. The 64-bit
// arithmetic keeps large widths from overflowing.
inline uint64_t BytesPerLine(uint64_t nWidth, uint64_t nBits) { return (nWidth * nBits + 31) / 32 * 4; }

BOOL ValidBitCount(ULONG n) { return n == 1 || n == 4 || n == 8 || n == 24; }

// 24-bit images carry no colour table, hence 0; 8 bits give 256. The bit count must have passed
// ValidBitCount.
ULONG ColorsOf(ULONG nBits) { return nBits == 24 ? 0 : 1u << nBits; }

}  // namespace

namespace internal {

MemoryPS::MemoryPS(const char* pDriver, HDC hCompatible, LONG nCount) {
  DEVOPENSTRUC aData{};
  aData.pszDriverName = const_cast<PSZ>(pDriver ? pDriver : "DISPLAY");
  mhDC = DevOpenDC(0, OD_MEMORY, "*", nCount, nCount ? reinterpret_cast<PDEVOPENDATA>(&aData)
                                                      : nullptr, hCompatible);
  // A failure here or in the next step leaves mhPS at 0, which is what IsOk reports; callers have
  // to ask before using the space.
  if (!mhDC) return;
  SIZEL aSize{0, 0};
  mhPS = GpiCreatePS(0, mhDC, &aSize, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
}

// Undoes the set-up in reverse: the bitmap comes out first, then the space is detached and
// destroyed, and the context is closed last. The context is closed even if no space could be made
// on it.
MemoryPS::~MemoryPS() {
  if (mhPS) {
    GpiSetBitmap(mhPS, 0);
    GpiAssociate(mhPS, 0);
    GpiDestroyPS(mhPS);
  }
  if (mhDC) DevCloseDC(mhDC);
}

void FreeBmpData(BmpData& rData) {
  std::free(rData.mpPalette);
  std::free(rData.mpBits);
  // Cleared pointers make a second call on the same record harmless.
  rData.mpPalette = nullptr;
  rData.mpBits = nullptr;
}

HBITMAP CopyBitmap(HBITMAP hBitmap, BOOL bMirrorX, BOOL bMirrorY, const char* pDriver) {
  BITMAPINFOHEADER2 h{};
  h.cbFix = sizeof h;
  if (hBitmap && !GpiQueryBitmapInfoHeader(hBitmap, &h)) return 0;
  MemoryPS aSrc(pDriver, 0), aDst(pDriver, 0);
  if (!aSrc.IsOk() || !aDst.IsOk()) return 0;
  BITMAPINFOHEADER2 aNew{};
  // A header of 16 bytes ends with the bit count; the fields after it are not passed to Gpi.
  aNew.cbFix = 16;
  aNew.cx = hBitmap ? h.cx : 0;
  aNew.cy = hBitmap ? h.cy : 0;
  aNew.cPlanes = 1;
  aNew.cBitCount = hBitmap ? h.cBitCount : 1;
  HBITMAP hNew = GpiCreateBitmap(aDst.GethPS(), &aNew, 0, nullptr, nullptr);
  if (!hNew || hNew == HBM_ERROR) return 0;
  if (!hBitmap) return hNew;
  if (GpiSetBitmap(aSrc.GethPS(), hBitmap) == HBM_ERROR ||
      GpiSetBitmap(aDst.GethPS(), hNew) == HBM_ERROR) {
    // The source may already be selected when selecting the target fails, so it is taken out on
    // this path as well.
    GpiSetBitmap(aSrc.GethPS(), 0);
    GpiDeleteBitmap(hNew);
    return 0;
  }
  if (h.cBitCount == 1) {  // one bits stay one bits
    IMAGEBUNDLE b{};
    b.lColor = CLR_WHITE;
    b.lBackColor = CLR_BLACK;
    GpiSetAttrs(aDst.GethPS(), PRIM_IMAGE, IBB_COLOR | IBB_BACK_COLOR, 0, &b);
  }
  LONG cx = LONG(h.cx), cy = LONG(h.cy);
  // The two target corners come first, then the two source corners. Swapping the target's
  // coordinates mirrors the copy: at width 10, bMirrorX makes the target run from x = 10 to x = 0.
  POINTL aPts[4] = {{bMirrorX ? cx : 0, bMirrorY ? cy : 0},
                    {bMirrorX ? 0 : cx, bMirrorY ? 0 : cy},
                    {0, 0},
                    {cx, cy}};
  GpiBitBlt(aDst.GethPS(), aSrc.GethPS(), 4, aPts, ROP_SRCCOPY, BBO_IGNORE);
  GpiSetBitmap(aSrc.GethPS(), 0);
  GpiSetBitmap(aDst.GethPS(), 0);
  return hNew;
}

}  // namespace internal

// On failure the result carries no blocks. On success the caller owns both and releases them with
// FreeBmpData.
BmpData IGetBmpData(const Bitmap& rBitmap) {
  BmpData aData;
  HBITMAP hBitmap = rBitmap.GethBitmap();
  BITMAPINFOHEADER2 h{};
  h.cbFix = sizeof h;
  if (!hBitmap || !GpiQueryBitmapInfoHeader(hBitmap, &h) || !ValidBitCount(h.cBitCount))
    return aData;
  internal::MemoryPS aMem(nullptr, 0);
  if (!aMem.IsOk() || GpiSetBitmap(aMem.GethPS(), hBitmap) == HBM_ERROR) return aData;
  ULONG n = ColorsOf(h.cBitCount);
  uint64_t nLine = BytesPerLine(h.cx, h.cBitCount);
  uint64_t nImage = nLine * h.cy * (h.cPlanes ? h.cPlanes : 1);
  // The sizes are stored in 32-bit fields, so an image of 2 GB or more is refused before anything
  // is allocated.
  if (nImage > 0x7FFFFFFF) {
    GpiSetBitmap(aMem.GethPS(), 0);
    return aData;
  }
  // A 2-byte count followed by 4 bytes a colour: 16 colours take 66 bytes. Without a colour table
  // there is still room for one entry, and the count stays 0.
  BmpPalette* pPal = static_cast<BmpPalette*>(std::calloc(1, 2 + 4 * (n ? n : 1)));
  BmpBits* pBits = static_cast<BmpBits*>(std::calloc(1, 24 + size_t(nImage)));
  std::vector<BYTE> aInfoBuf(kInfoFix + 4 * (n ? n : 1));
  if (pPal && pBits) {
    std::memcpy(aInfoBuf.data(), &h, kInfoFix);
    BITMAPINFO2* pInfo = reinterpret_cast<BITMAPINFO2*>(aInfoBuf.data());
    pInfo->cbFix = kInfoFix;
    pInfo->cPlanes = 1;
    pInfo->ulCompression = BCA_UNCOMP;
    pInfo->cbImage = ULONG(nImage);
    pBits->mnWidth = h.cx;
    pBits->mnBytesPerLine = ULONG(nLine);
    pBits->mnHeight = h.cy;
    pBits->mnBitCount = h.cBitCount;
    pBits->mnCompression = BCA_UNCOMP;
    pBits->mnImageSize = ULONG(nImage);
    // The pixels follow the 24 header bytes in the same block.
    BYTE* pImage = reinterpret_cast<BYTE*>(pBits) + 24;
    // Only a complete read counts; with fewer lines both blocks are freed below.
    if (GpiQueryBitmapBits(aMem.GethPS(), 0, LONG(h.cy), pImage, pInfo) == LONG(h.cy)) {
      pPal->mnCount = USHORT(n);
      std::memcpy(reinterpret_cast<BYTE*>(pPal) + 2, aInfoBuf.data() + kInfoFix, 4 * n);
      aData.mpPalette = pPal;
      aData.mpBits = pBits;
      // Ownership has passed to the result, and null pointers turn the frees below into no-ops.
      pPal = nullptr;
      pBits = nullptr;
    }
  }
  std::free(pPal);
  std::free(pBits);
  GpiSetBitmap(aMem.GethPS(), 0);
  return aData;
}

// Reads both blocks without taking them over; the caller still has to free them. The target is
// changed only in the last step, once everything before it has succeeded.
BOOL ISetBmpData(BmpPalette* pPalette, BmpBits* pBits, Bitmap& rBitmap, const char* pDriver,
                 HDC hCompatible) {
  if (!pBits) return FALSE;
  const ULONG nWidth = pBits->mnWidth, nHeight = pBits->mnHeight, nBits = pBits->mnBitCount;
  if (!ValidBitCount(nBits) || pBits->mnCompression != BCA_UNCOMP) return FALSE;
  // The limit on the product matters besides the one on the sides: 32767 x 32767 passes the latter
  // but is far above 1 << 26 pixels. It is computed in 64 bits so that it cannot wrap.
  if (nWidth == 0 || nHeight == 0 || nWidth > internal::kMaxBitmapSide ||
      nHeight > internal::kMaxBitmapSide || uint64_t(nWidth) * nHeight > internal::kMaxBitmapPels)
    return FALSE;
  uint64_t nLine = BytesPerLine(nWidth, nBits);
  // The line length must match exactly, since Gpi works it out from width and depth; the image may
  // be larger than needed but not smaller.
  if (pBits->mnBytesPerLine != nLine || pBits->mnImageSize < nLine * nHeight) return FALSE;
  ULONG n = ColorsOf(nBits);
  // The copy of the colour table below reads n entries, so a shorter palette has to be refused
  // here.
  if (n && (!pPalette || pPalette->mnCount < n)) return FALSE;

  internal::MemoryPS aMem(pDriver, hCompatible);
  if (!aMem.IsOk()) return FALSE;
  // One plane at 24 bits is preset in case the query supplies nothing. The new bitmap takes the
  // device's format, while pInfo describes the image's own, and Gpi converts between them.
  LONG aFormats[2] = {1, 24};
  GpiQueryDeviceBitmapFormats(aMem.GethPS(), 2, aFormats);
  BITMAPINFOHEADER2 aNew{};
  aNew.cbFix = 16;
  aNew.cx = nWidth;
  aNew.cy = nHeight;
  aNew.cPlanes = USHORT(aFormats[0]);
  aNew.cBitCount = USHORT(aFormats[1]);
  std::vector<BYTE> aInfoBuf(kInfoFix + 4 * (n ? n : 1));
  BITMAPINFO2* pInfo = reinterpret_cast<BITMAPINFO2*>(aInfoBuf.data());
  pInfo->cbFix = kInfoFix;
  pInfo->cx = nWidth;
  pInfo->cy = nHeight;
  pInfo->cPlanes = 1;
  pInfo->cBitCount = USHORT(nBits);
  pInfo->ulCompression = BCA_UNCOMP;
  pInfo->cbImage = pBits->mnImageSize;
  if (n) {
    pInfo->cclrUsed = n;
    std::memcpy(aInfoBuf.data() + kInfoFix, reinterpret_cast<const BYTE*>(pPalette) + 2, 4 * n);
  }
  if (n == 2) {
    IMAGEBUNDLE b{};
    b.lColor = CLR_WHITE;
    b.lBackColor = CLR_BLACK;
    GpiSetAttrs(aMem.GethPS(), PRIM_IMAGE, IBB_COLOR | IBB_BACK_COLOR, 0, &b);
  }
  HBITMAP hNew = GpiCreateBitmap(aMem.GethPS(), &aNew, 0, nullptr, nullptr);
  if (!hNew || hNew == HBM_ERROR) return FALSE;
  const BYTE* pImage = reinterpret_cast<const BYTE*>(pBits) + 24;
  if (GpiSetBitmap(aMem.GethPS(), hNew) == HBM_ERROR ||
      GpiSetBitmapBits(aMem.GethPS(), 0, LONG(nHeight), pImage, pInfo) != LONG(nHeight)) {
    // A bitmap cannot be deleted while it is selected, so it is taken out first.
    GpiSetBitmap(aMem.GethPS(), 0);
    GpiDeleteBitmap(hNew);
    return FALSE;
  }
  GpiSetBitmap(aMem.GethPS(), 0);
  // The bitmap takes over the new handle, so nothing is left to delete here.
  rBitmap.SethBitmap(hNew, TRUE);
  return TRUE;
}
