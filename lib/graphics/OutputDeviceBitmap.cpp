// OutputDevice: bitmaps and icons. Positions are logical; the image's top left lands on the
// position, scaled images fill the rectangle of the size, negative extents mirror.
#include <cstdlib>

#include "graphics/BitmapImpl.h"

namespace {

// The image to draw on the device: on a printer a temporary one made for its device context
// (from the device-independent image when the bitmap has one); otherwise the bitmap itself.
Bitmap DeviceImage(const Bitmap& rBitmap, BYTE nDevType, HDC hDevDC) {
  if (nDevType != OUTDEV_PRINTER) return rBitmap;
  const BmpData* pData = rBitmap.GetBmpData();
  Bitmap aTemp;
  if (pData && pData->mpBits &&
      ISetBmpData(pData->mpPalette, pData->mpBits, aTemp, nullptr, hDevDC))
    return aTemp;
  aTemp.SethBitmap(internal::CopyBitmap(rBitmap.GethBitmap(), FALSE, FALSE), TRUE);
  return aTemp;
}

void SetMonoImageColors(HPS hPS, IMAGEBUNDLE& rSaved) {
  GpiQueryAttrs(hPS, PRIM_IMAGE, IBB_COLOR | IBB_BACK_COLOR, &rSaved);
  IMAGEBUNDLE b{};
  b.lColor = CLR_WHITE;
  b.lBackColor = CLR_BLACK;
  GpiSetAttrs(hPS, PRIM_IMAGE, IBB_COLOR | IBB_BACK_COLOR, 0, &b);
}

}  // namespace

void OutputDevice::DrawBitmap(const Point& rPos, const Bitmap& rBitmap) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::Bmp};
    aRec.maPoint[0] = rPos;
    aRec.mpBitmap = &rBitmap;
    ImplRecord(aRec);
  }
  if (!rBitmap.GethBitmap() || !ImplPrepare()) return;
  Bitmap aImage = DeviceImage(rBitmap, mnOutDevType, mhDevDC);
  HBITMAP hBitmap = aImage.GethBitmap();
  BITMAPINFOHEADER2 h{};
  h.cbFix = sizeof h;
  if (hBitmap && GpiQueryBitmapInfoHeader(hBitmap, &h)) {
    Point p = mbMapActive ? ImplL2P(rPos) : rPos;
    LONG cx = LONG(h.cx), cy = LONG(h.cy), nTop = LONG(mnOutHeight) - p.Y();
    if (mnOutDevType == OUTDEV_WINDOW && h.cBitCount <= 4 && meRasterOp == ROP_OVERPAINT) {
      POINTL aDst{p.X(), nTop - cy};
      WinDrawBitmap(mhPS, hBitmap, nullptr, &aDst, CLR_WHITE, CLR_BLACK, DBM_NORMAL);
    } else {
      IMAGEBUNDLE aSaved{};
      if (h.cBitCount == 1) SetMonoImageColors(mhPS, aSaved);
      POINTL aPts[4] = {{p.X(), nTop - cy}, {p.X() + cx - 1, nTop - 1}, {0, 0}, {cx, cy}};
      GpiWCBitBlt(mhPS, hBitmap, 4, aPts, mnBitBltOp, BBO_IGNORE);
      if (h.cBitCount == 1) GpiSetAttrs(mhPS, PRIM_IMAGE, IBB_COLOR | IBB_BACK_COLOR, 0, &aSaved);
    }
  }
}

void OutputDevice::DrawBitmap(const Point& rPos, const Size& rSize, const Bitmap& rBitmap) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::BmpScale};
    aRec.maPoint[0] = rPos;
    aRec.maSize = rSize;
    aRec.mpBitmap = &rBitmap;
    ImplRecord(aRec);
  }
  if (!rBitmap.GethBitmap() || !ImplPrepare()) return;
  Bitmap aImage = DeviceImage(rBitmap, mnOutDevType, mhDevDC);
  BOOL bMirrorX = rSize.Width() < 0, bMirrorY = rSize.Height() < 0;
  if (aImage.GethBitmap() && (bMirrorX || bMirrorY)) {
    Bitmap aMirror;
    aMirror.SethBitmap(internal::CopyBitmap(aImage.GethBitmap(), bMirrorX, bMirrorY), TRUE);
    aImage = aMirror;
  }
  HBITMAP hBitmap = aImage.GethBitmap();
  BITMAPINFOHEADER2 h{};
  h.cbFix = sizeof h;
  if (hBitmap && GpiQueryBitmapInfoHeader(hBitmap, &h)) {
    Point p = mbMapActive ? ImplL2P(rPos) : rPos;
    Size s = mbMapActive ? LogicToPixel(rSize) : rSize;
    LONG x = p.X(), y = p.Y(), w = s.Width(), hgt = s.Height();
    if (w < 0) {
      w = -w;
      x -= w;
    }
    if (hgt < 0) {
      hgt = -hgt;
      y -= hgt;
    }
    if (w && hgt) {
      LONG nTop = LONG(mnOutHeight) - y;
      IMAGEBUNDLE aSaved{};
      if (h.cBitCount == 1) SetMonoImageColors(mhPS, aSaved);
      POINTL aPts[4] = {{x, nTop - hgt}, {x + w - 1, nTop - 1}, {0, 0}, {LONG(h.cx), LONG(h.cy)}};
      GpiWCBitBlt(mhPS, hBitmap, 4, aPts, mnBitBltOp, BBO_IGNORE);
      if (h.cBitCount == 1) GpiSetAttrs(mhPS, PRIM_IMAGE, IBB_COLOR | IBB_BACK_COLOR, 0, &aSaved);
    }
  }
}

void OutputDevice::DrawIcon(const Point& rPos, const Icon& rIcon) {
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::Icon};
    aRec.maPoint[0] = rPos;
    aRec.mpIcon = &rIcon;
    ImplRecord(aRec);
  }
  HPOINTER hPtr = rIcon.GethIcon();
  if (!hPtr || !ImplPrepare()) return;
  Point p = mbMapActive ? ImplL2P(rPos) : rPos;
  LONG nIconHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
  WinDrawPointer(mhPS, p.X(), LONG(mnOutHeight) - p.Y() - nIconHeight, hPtr, DP_NORMAL);
}

void OutputDevice::DrawOutDev(const Point& rDestPt, const Size& rDestSize, const Point& rSrcPt,
                              const Size& rSrcSize, const OutputDevice& rSrcDev) {
  OutputDevice& rSrc = const_cast<OutputDevice&>(rSrcDev);
  if (!ImplPrepare() || (!rSrc.mhPS && !rSrc.ImplGetPS())) return;
  Point d = mbMapActive ? ImplL2P(rDestPt) : rDestPt;
  Size ds = LogicToPixel(rDestSize);
  Point s = rSrc.mbMapActive ? rSrc.ImplL2P(rSrcPt) : rSrcPt;
  Size ss = rSrc.LogicToPixel(rSrcSize);
  if (ds.Width() <= 0 || ds.Height() <= 0 || ss.Width() <= 0 || ss.Height() <= 0) return;
  LONG nTop = LONG(mnOutHeight) - d.Y(), nSrcTop = LONG(rSrc.mnOutHeight) - s.Y();
  POINTL aPts[4] = {{d.X(), nTop - ds.Height()},
                    {d.X() + ds.Width(), nTop},
                    {s.X(), nSrcTop - ss.Height()},
                    {s.X() + ss.Width(), nSrcTop}};
  LONG n = ds == ss ? 3 : 4;
  GpiBitBlt(mhPS, rSrc.mhPS, n, aPts, mnBitBltOp, BBO_IGNORE);
}

Bitmap OutputDevice::GetBitmap(const Point& rPos, const Size& rSize) const {
  OutputDevice* pThis = const_cast<OutputDevice*>(this);
  if (mnOutDevType == OUTDEV_PRINTER || (!mhPS && !pThis->ImplGetPS())) return Bitmap();
  Point p = mbMapActive ? ImplL2P(rPos) : rPos;
  Size s = LogicToPixel(rSize);
  LONG cx = s.Width() < 0 ? -s.Width() : s.Width(), cy = s.Height() < 0 ? -s.Height() : s.Height();
  const char* pDriver = mnOutDevType == OUTDEV_VIRDEV
                            ? static_cast<const VirtualDevice*>(this)->GetDriverName()
                            : "DISPLAY";
  internal::MemoryPS aMem(pDriver, 0, 4);
  if (!aMem.IsOk()) return Bitmap();
  LONG nPlanes = 1, nBits = 24;
  DevQueryCaps(aMem.GethDC(), CAPS_COLOR_PLANES, 1, &nPlanes);
  DevQueryCaps(aMem.GethDC(), CAPS_COLOR_BITCOUNT, 1, &nBits);
  BITMAPINFOHEADER2 h{};
  h.cbFix = 16;
  h.cx = ULONG(cx);
  h.cy = ULONG(cy);
  h.cPlanes = USHORT(nPlanes);
  h.cBitCount = USHORT(nBits);
  HBITMAP hNew = GpiCreateBitmap(aMem.GethPS(), &h, 0, nullptr, nullptr);
  if (!hNew || hNew == HBM_ERROR) return Bitmap();
  if (GpiSetBitmap(aMem.GethPS(), hNew) == HBM_ERROR) {
    GpiDeleteBitmap(hNew);
    return Bitmap();
  }
  POINTL aPts[3] = {{0, 0}, {cx, cy}, {p.X(), LONG(mnOutHeight) - p.Y() - cy}};
  GpiBitBlt(aMem.GethPS(), mhPS, 3, aPts, ROP_SRCCOPY, BBO_IGNORE);
  GpiSetBitmap(aMem.GethPS(), 0);
  Bitmap aBitmap;
  aBitmap.SethBitmap(hNew, TRUE);
  return aBitmap;
}
