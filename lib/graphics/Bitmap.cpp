// Bitmap: a platform bitmap handle in a shared record, with its optional device-independent
// image; sizes, colour counts and the palette of the image.
#include <cstdlib>
#include <new>
#include <vector>

#include "graphics/BitmapImpl.h"
#include "resource/ResImpl.h"

namespace {

// Keeps bitmap handles in counted records that copies of a Bitmap share; the last Release frees
// the stored image and, if owned, the handle. SethBitmap moves one Bitmap to a new record and
// leaves the other sharers alone, while SetBmpData splits off a copy first when the record is
// shared. Colour count and palette prefer the stored image's palette and fall back on the platform
// bitmap, which is also where the size comes from. The resource constructor loads a handle and
// hands it to SethBitmap.
void Release(ImplBitmap* p) {
  if (!p || --p->mnRefCount) return;
  if (p->mbOwnHandle && p->mhBitmap) GpiDeleteBitmap(p->mhBitmap);
  if (p->mpData) {
    internal::FreeBmpData(*p->mpData);
    delete p->mpData;
  }
  delete p;
}

BOOL InfoHeader(HBITMAP hBitmap, BITMAPINFOHEADER2& rHeader) {
  rHeader = BITMAPINFOHEADER2{};
  // The size must be set before the query, as it tells Gpi how much of the structure to fill.
  rHeader.cbFix = sizeof rHeader;
  return hBitmap && GpiQueryBitmapInfoHeader(hBitmap, &rHeader);
}

}  // namespace

Bitmap::Bitmap(const Bitmap& r) : Resource(), mpImpl(r.mpImpl) {
  if (mpImpl) ++mpImpl->mnRefCount;
}

Bitmap::~Bitmap() { Release(mpImpl); }

Bitmap& Bitmap::operator=(const Bitmap& r) {
  // Counting up before the release keeps self-assignment working: a count of 1 goes to 2 and back
  // to 1 instead of reaching 0 and freeing the record.
  if (r.mpImpl) ++r.mpImpl->mnRefCount;
  Release(mpImpl);
  mpImpl = r.mpImpl;
  return *this;
}

HBITMAP Bitmap::GethBitmap() const { return mpImpl ? mpImpl->mhBitmap : 0; }

void Bitmap::SethBitmap(HBITMAP hBitmap, BOOL bOwn) {
  ImplBitmap* pNew = new (std::nothrow) ImplBitmap;
  if (!pNew) {
    // With bOwn set the handle is taken over even on failure, so the caller must not delete it in
    // either case.
    if (bOwn && hBitmap) GpiDeleteBitmap(hBitmap);
    return;
  }
  pNew->mhBitmap = hBitmap;
  pNew->mbOwnHandle = bOwn ? TRUE : FALSE;
  Release(mpImpl);
  mpImpl = pNew;
}

// Takes over both blocks on every path, storing them or freeing them; they must come from malloc
// or calloc, because FreeBmpData uses free. Two null pointers just remove the present image.
void Bitmap::SetBmpData(BmpPalette* pPalette, BmpBits* pBits) {
  BmpData aNew{pPalette, pBits};
  if (!mpImpl) {
    internal::FreeBmpData(aNew);
    return;
  }
  if (mpImpl->mnRefCount > 1) {  // the image belongs to this bitmap only: a copy of its own
    HBITMAP hCopy = mpImpl->mhBitmap ? internal::CopyBitmap(mpImpl->mhBitmap, FALSE, FALSE) : 0;
    // A record without a handle still gets a separate record; only a failed copy of an existing
    // handle gives up.
    ImplBitmap* pNew = (hCopy || !mpImpl->mhBitmap) ? new (std::nothrow) ImplBitmap : nullptr;
    if (!pNew) {
      if (hCopy) GpiDeleteBitmap(hCopy);
      internal::FreeBmpData(aNew);
      return;
    }
    pNew->mhBitmap = hCopy;
    pNew->mbOwnHandle = TRUE;
    Release(mpImpl);
    mpImpl = pNew;
  }
  // From here the record has a single user, so replacing the image cannot affect another Bitmap.
  if (mpImpl->mpData) {
    internal::FreeBmpData(*mpImpl->mpData);
    delete mpImpl->mpData;
    mpImpl->mpData = nullptr;
  }
  if (!pPalette && !pBits) return;
  mpImpl->mpData = new (std::nothrow) BmpData(aNew);
  if (!mpImpl->mpData) internal::FreeBmpData(aNew);
}

const BmpData* Bitmap::GetBmpData() const { return mpImpl ? mpImpl->mpData : nullptr; }

Size Bitmap::GetSizePixel() const {
  BITMAPINFOHEADER2 h;
  if (!mpImpl || !InfoHeader(mpImpl->mhBitmap, h)) return Size(0, 0);
  return Size(short(h.cx), short(h.cy));
}

ULONG Bitmap::GetColorCount() const {
  if (!mpImpl) return 0;
  if (mpImpl->mpData && mpImpl->mpData->mpPalette) return mpImpl->mpData->mpPalette->mnCount;
  BITMAPINFOHEADER2 h;
  if (!InfoHeader(mpImpl->mhBitmap, h)) return 0;
  // The header may name fewer colours than the depth allows; zero means the full number, for
  // example 16 at 4 bits.
  if (h.cclrUsed) return h.cclrUsed;
  switch (h.cBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0x1000000;
  }
}

// Counts packed pixels without the padding of scan lines: 10 x 10 pixels in 2 colours give 100 >>
// 3 = 12, although lines padded to 4 bytes would take 40. Colour counts other than 2, 16 and 256
// are reckoned at 4 bytes a pixel.
ULONG Bitmap::GetSizeBytes() const {
  Size aSize = GetSizePixel();
  ULONG n = ULONG(aSize.Width()) * ULONG(aSize.Height());
  switch (GetColorCount()) {
    case 2: return n >> 3;
    case 16: return n >> 1;
    case 256: return n;
    default: return n * 4;
  }
}

Palette Bitmap::GetPalette() const {
  if (!mpImpl) return Palette(0);
  if (mpImpl->mpData && mpImpl->mpData->mpPalette) {
    const BmpPalette* p = mpImpl->mpData->mpPalette;
    std::vector<Color> aColors;
    for (USHORT i = 0; i < p->mnCount; ++i)
      aColors.push_back(Color(internal::FromPMComponent(p->maEntries[i].bRed),
                              internal::FromPMComponent(p->maEntries[i].bGreen),
                              internal::FromPMComponent(p->maEntries[i].bBlue)));
    return Palette(p->mnCount, aColors.data(), FALSE);
  }
  ULONG nCount = GetColorCount();
  BITMAPINFOHEADER2 h;
  // Bitmaps without a colour table, or with no readable header, answer an empty palette.
  if (nCount == 0 || nCount == 0x1000000 || nCount > 256 || !InfoHeader(mpImpl->mhBitmap, h))
    return Palette(0);
  // One scan line read in the bitmap's own format answers its colour table.
  internal::MemoryPS aMem(nullptr, 0);
  if (!aMem.IsOk()) return Palette(0);
  HBITMAP hOld = GpiSetBitmap(aMem.GethPS(), mpImpl->mhBitmap);
  if (hOld == HBM_ERROR) return Palette(0);
  std::vector<BYTE> aInfoBuf(sizeof(BITMAPINFOHEADER2) + 4 * 256);
  BITMAPINFO2* pInfo = reinterpret_cast<BITMAPINFO2*>(aInfoBuf.data());
  // Only the first 16 bytes of the header are used, up to the bit count. The colour table then
  // follows directly, which is why it is read at cbFix below, not after the full structure.
  pInfo->cbFix = 16;
  pInfo->cx = h.cx;
  pInfo->cy = h.cy;
  pInfo->cPlanes = 1;
  pInfo->cBitCount = h.cBitCount;
  // One line rounded up to 4 bytes, plus 4 spare: 10 pixels at 4 bits need 40 bits, so 8 + 4 = 12
  // bytes.
  std::vector<BYTE> aLine(((size_t(h.cx) * h.cBitCount + 31) / 32) * 4 + 4);
  LONG nDone = GpiQueryBitmapBits(aMem.GethPS(), 0, 1, aLine.data(), pInfo);
  // The bitmap is taken out before the result is checked, so that it is free for other
  // presentation spaces on either path.
  GpiSetBitmap(aMem.GethPS(), 0);
  if (nDone != 1) return Palette(0);
  const RGB2* pTable = reinterpret_cast<const RGB2*>(aInfoBuf.data() + pInfo->cbFix);
  std::vector<Color> aColors;
  for (ULONG i = 0; i < nCount; ++i)
    aColors.push_back(Color(internal::FromPMComponent(pTable[i].bRed),
                            internal::FromPMComponent(pTable[i].bGreen),
                            internal::FromPMComponent(pTable[i].bBlue)));
  return Palette(USHORT(nCount), aColors.data(), FALSE);
}

Palette Bitmap::ChangePalette(const Palette&) { return Palette(0); }

// Compares identity, not pixels: the same record or the same handle. Two records that both lack a
// handle are equal, but a record never equals a Bitmap without one.
BOOL Bitmap::operator==(const Bitmap& r) const {
  if (mpImpl == r.mpImpl) return TRUE;
  return mpImpl && r.mpImpl && mpImpl->mhBitmap == r.mpImpl->mhBitmap;
}

// Record: a word not read, the platform bitmap's resource id (-1: none), a string not read.
// The bitmap comes from the module of the current resource manager.
Bitmap::Bitmap(const ResId& rResId) : mpImpl(nullptr) {
  internal::RecordReader aRd(RSC_BITMAP, rResId, this);
  USHORT aW[2];
  if (!aRd.IsOpen() || !aRd.Words(aW, 2) || !aRd.SkipString()) return;
  short nId = short(aW[1]);
  if (nId == -1) return;
  ResMgr* pMgr = Resource::GetResManager();
  HPS hScreen = WinGetScreenPS(HWND_DESKTOP);
  // Zero for width and height loads the bitmap at its stored size; module 0 stands for the program
  // file itself.
  HBITMAP hBitmap = GpiLoadBitmap(hScreen, pMgr ? pMgr->GetModule() : 0, USHORT(nId), 0, 0);
  if (hScreen) WinReleasePS(hScreen);
  if (!hBitmap || hBitmap == HBM_ERROR) {
    internal::ResError();  // a missing or broken platform bitmap
    return;
  }
  SethBitmap(hBitmap, TRUE);
}
