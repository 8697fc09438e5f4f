// Device-independent images from outside: a palette block then a bits block, each copied to
// a block of exactly its size. ISetBmpData must refuse every record that does not hold
// together without reading past either block, leaving the bitmap as it was; a record it
// takes must read back at its size.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <qx.h>

#include "graphics/BitmapImpl.h"

namespace {

Bitmap Sentinel() {
  static const BYTE kBits[16] = {0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0};
  BITMAPINFOHEADER2 h{};
  h.cbFix = 16;
  h.cx = 2;
  h.cy = 2;
  h.cPlanes = 1;
  h.cBitCount = 24;
  std::vector<BYTE> aInfo(sizeof(BITMAPINFO2));
  std::memcpy(aInfo.data(), &h, 16);
  Bitmap b;
  b.SethBitmap(GpiCreateBitmap(0, &h, CBM_INIT, kBits,
                               reinterpret_cast<const BITMAPINFO2*>(aInfo.data())),
               TRUE);
  return b;
}

}  // namespace

// Input: u16 palette count (0xFFFF: no palette), the entries present, then the bits block
// (six u32 and the image). Counts and the image size are cut to the bytes present, so the
// blocks are what they claim to be.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t nCount = size_t(data[0] | data[1] << 8);
  BOOL bNoPalette = nCount == 0xFFFF;
  if (bNoPalette) nCount = 0;
  size_t nEntries = nCount < (size - 2) / 4 ? nCount : (size - 2) / 4;
  size_t nPos = 2 + 4 * nEntries;
  if (size - nPos < 24) return 0;
  size_t nImage = size - nPos - 24;

  BmpPalette* pPal = static_cast<BmpPalette*>(std::malloc(2 + 4 * nEntries));
  BmpBits* pBits = static_cast<BmpBits*>(std::malloc(24 + nImage));
  if (!pPal || !pBits) std::abort();
  std::memcpy(pPal, data, 2 + 4 * nEntries);
  pPal->mnCount = USHORT(nEntries);
  std::memcpy(pBits, data + nPos, 24 + nImage);
  if (pBits->mnImageSize > nImage) pBits->mnImageSize = ULONG(nImage);

  Bitmap aTarget = Sentinel();
  Bitmap aBefore = aTarget;
  BmpBits aHeader;
  std::memcpy(&aHeader, pBits, 24);
  if (ISetBmpData(bNoPalette ? nullptr : pPal, pBits, aTarget, nullptr, 0)) {
    if (aTarget == aBefore || aTarget.GetSizePixel() != Size(short(aHeader.mnWidth),
                                                              short(aHeader.mnHeight)))
      std::abort();
    BmpData aBack = IGetBmpData(aTarget);
    if (!aBack.mpBits || aBack.mpBits->mnWidth != aHeader.mnWidth) std::abort();
    internal::FreeBmpData(aBack);
  } else if (!(aTarget == aBefore) || aTarget.GetSizePixel() != Size(2, 2)) {
    std::abort();
  }
  std::free(pPal);
  std::free(pBits);
  return 0;
}
