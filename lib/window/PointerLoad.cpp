// Pointer resources of a module: a small header with the hot spot, the two-mask bitmap and
// the colour image, each read field by field and checked against the resource's size.
#include <cstring>
#include <vector>

#include "window/WindowImpl.h"

namespace {

ULONG U32(const BYTE* p) { return ULONG(p[0]) | ULONG(p[1]) << 8 | ULONG(p[2]) << 16 | ULONG(p[3]) << 24; }
USHORT U16(const BYTE* p) { return USHORT(p[0] | p[1] << 8); }

// One bitmap resource at p (nLeft bytes available); advances over it. FALSE when broken.
// With bSwapHalves the lower and upper halves of the rows trade places: the resource keeps the
// AND mask in the lower half, the platform's pointer bitmap in the upper one.
BOOL ReadBitmap(const BYTE*& p, ULONG& nLeft, HBITMAP& rBitmap, BOOL bSwapHalves) {
  rBitmap = 0;
  if (nLeft < 64 || U32(p) != 64) return FALSE;
  ULONG nWidth = U32(p + 4), nHeight = U32(p + 8);
  USHORT nBits = U16(p + 14);
  if (U16(p + 12) != 1 || U32(p + 16) != 0) return FALSE;
  if (nBits != 1 && nBits != 4 && nBits != 8 && nBits != 24) return FALSE;
  if (!nWidth || !nHeight || nWidth > 256 || nHeight > 512) return FALSE;
  ULONG nColors = nBits <= 8 ? (1UL << nBits) : 0;
  ULONG nRowBytes = ((nBits * nWidth + 31) / 32) * 4;
  ULONG nImage = nRowBytes * nHeight;
  if (U32(p + 20) != nImage || U32(p + 32) != nColors) return FALSE;
  ULONG nTotal = 64 + 4 * nColors + nImage;
  if (nTotal > nLeft) return FALSE;

  std::vector<BYTE> aInfo(sizeof(BITMAPINFO2) + sizeof(RGB2) * (nColors ? nColors : 1));
  BITMAPINFO2* pInfo = reinterpret_cast<BITMAPINFO2*>(aInfo.data());
  pInfo->cbFix = 64;
  pInfo->cx = nWidth;
  pInfo->cy = nHeight;
  pInfo->cPlanes = 1;
  pInfo->cBitCount = nBits;
  pInfo->ulCompression = 0;
  pInfo->cbImage = nImage;
  pInfo->cxResolution = U32(p + 24);
  pInfo->cyResolution = U32(p + 28);
  pInfo->cclrUsed = nColors;
  for (ULONG i = 0; i < nColors; ++i) {
    const BYTE* pEntry = p + 64 + 4 * i;
    pInfo->argbColor[i].bBlue = pEntry[0];
    pInfo->argbColor[i].bGreen = pEntry[1];
    pInfo->argbColor[i].bRed = pEntry[2];
    pInfo->argbColor[i].fcOptions = 0;
  }
  BITMAPINFOHEADER2 aHeader;
  std::memset(&aHeader, 0, sizeof(aHeader));
  aHeader.cbFix = sizeof(aHeader);
  aHeader.cx = nWidth;
  aHeader.cy = nHeight;
  aHeader.cPlanes = 1;
  aHeader.cBitCount = nBits;
  const BYTE* pBits = p + 64 + 4 * nColors;
  std::vector<BYTE> aSwapped;
  if (bSwapHalves) {
    if (nHeight % 2) return FALSE;
    ULONG nHalf = nRowBytes * (nHeight / 2);
    aSwapped.assign(pBits + nHalf, pBits + nImage);
    aSwapped.insert(aSwapped.end(), pBits, pBits + nHalf);
    pBits = aSwapped.data();
  }
  rBitmap = GpiCreateBitmap(0, &aHeader, CBM_INIT, pBits, pInfo);
  p += nTotal;
  nLeft -= nTotal;
  return rBitmap != 0 && rBitmap != HBM_ERROR;
}

}  // namespace

namespace internal {

HPOINTER PointerFromRecord(const BYTE* p, ULONG nSize) {
  if (!p || nSize < 16 || U32(p) != 16 || (U16(p + 4) != 1 && U16(p + 4) != 2)) return 0;
  POINTERINFO aInfo;
  std::memset(&aInfo, 0, sizeof(aInfo));
  aInfo.fPointer = U16(p + 4) == 2;
  aInfo.xHotspot = (LONG)U32(p + 8);
  aInfo.yHotspot = (LONG)U32(p + 12);
  const BYTE* pRead = p + 16;
  ULONG nLeft = nSize - 16;
  HBITMAP hMask = 0, hColor = 0;
  HPOINTER hPointer = 0;
  if (ReadBitmap(pRead, nLeft, hMask, TRUE) && ReadBitmap(pRead, nLeft, hColor, FALSE)) {
    aInfo.hbmPointer = hMask;
    aInfo.hbmColor = hColor;
    hPointer = WinCreatePointerIndirect(HWND_DESKTOP, &aInfo);
  }
  if (hMask && hMask != HBM_ERROR) GpiDeleteBitmap(hMask);
  if (hColor && hColor != HBM_ERROR) GpiDeleteBitmap(hColor);
  return hPointer;
}

HPOINTER LoadPointer(HMODULE hMod, USHORT nId) {
  PVOID pData = nullptr;
  if (DosGetResource(hMod, RT_POINTER, nId, &pData) != 0 || !pData) return 0;
  ULONG nSize = 0;
  HPOINTER hPointer = 0;
  if (DosQueryResourceSize(hMod, RT_POINTER, nId, &nSize) == 0)
    hPointer = PointerFromRecord(static_cast<const BYTE*>(pData), nSize);
  DosFreeResource(pData);
  return hPointer;
}

}  // namespace internal
