// OutputDevice: bitmaps and icons. Positions are logical; the image's top left lands on the
// position, scaled images fill the rectangle of the size, negative extents mirror.
#include <cstdlib>

#include "graphics/BitmapImpl.h"

namespace {

// The image to draw on the device: on a printer a temporary one made for its device context
// (from the device-independent image when the bitmap has one); otherwise the bitmap's own.
HBITMAP DeviceImage(const Bitmap& rBitmap, BYTE nDevType, HDC hDevDC, BOOL& rTemporary) {
  rTemporary = FALSE;
  HBITMAP hBitmap = rBitmap.GethBitmap();
  // Outside a printer, or with no handle, the bitmap's own handle goes back with rTemporary still
  // FALSE, so the caller must not delete it.
  if (nDevType != OUTDEV_PRINTER || !hBitmap) return hBitmap;
  const BmpData* pData = rBitmap.GetBmpData();
  Bitmap aTemp;
  // aTemp ends with this function, so its image is copied and the copy belongs to the caller.
  if (pData && pData->mpBits &&
      ISetBmpData(pData->mpPalette, pData->mpBits, aTemp, nullptr, hDevDC)) {
    hBitmap = internal::CopyBitmap(aTemp.GethBitmap(), FALSE, FALSE);
  } else {
    hBitmap = internal::CopyBitmap(hBitmap, FALSE, FALSE);
  }
  // A failed copy gives a zero handle and FALSE. Callers test the handle before drawing and delete
  // it when the flag is set.
  rTemporary = hBitmap != 0;
  return hBitmap;
}

// One-bit images take their two colours from the image attributes. The previous pair goes to
// rSaved, and the caller must set it again with the same mask after the blit.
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
  BOOL bTemp = FALSE;
  HBITMAP hBitmap = DeviceImage(rBitmap, mnOutDevType, mhDevDC, bTemp);
  BITMAPINFOHEADER2 h{};
  h.cbFix = sizeof h;
  if (hBitmap && GpiQueryBitmapInfoHeader(hBitmap, &h)) {
    Point p = mbMapActive ? ImplL2P(rPos) : rPos;
    // nTop is the row just above the image, counted from the bottom. With a device height of 100,
    // y 10 and cy 20 it is 90, and the image fills rows 70 to 89.
    LONG cx = LONG(h.cx), cy = LONG(h.cy), nTop = LONG(mnOutHeight) - p.Y();
    if (mnOutDevType == OUTDEV_WINDOW && h.cBitCount <= 4 && meRasterOp == ROP_OVERPAINT) {
      POINTL aDst{p.X(), nTop - cy};
      WinDrawBitmap(mhPS, hBitmap, nullptr, &aDst, CLR_WHITE, CLR_BLACK, DBM_NORMAL);
    } else {
      IMAGEBUNDLE aSaved{};
      if (h.cBitCount == 1) SetMonoImageColors(mhPS, aSaved);
      // The target rectangle includes both corners while the source excludes its upper right one,
      // hence the -1 on the first pair alone.
      POINTL aPts[4] = {{p.X(), nTop - cy}, {p.X() + cx - 1, nTop - 1}, {0, 0}, {cx, cy}};
      GpiWCBitBlt(mhPS, hBitmap, 4, aPts, mnBitBltOp, BBO_IGNORE);
      if (h.cBitCount == 1) GpiSetAttrs(mhPS, PRIM_IMAGE, IBB_COLOR | IBB_BACK_COLOR, 0, &aSaved);
    }
  }
  if (bTemp) GpiDeleteBitmap(hBitmap);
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
  BOOL bTemp = FALSE;
  HBITMAP hBitmap = DeviceImage(rBitmap, mnOutDevType, mhDevDC, bTemp);
  BOOL bMirrorX = rSize.Width() < 0, bMirrorY = rSize.Height() < 0;
  if (hBitmap && (bMirrorX || bMirrorY)) {
    HBITMAP hMirror = internal::CopyBitmap(hBitmap, bMirrorX, bMirrorY);
    // The mirrored copy replaces the image, so a temporary one is deleted here, but the bitmap's
    // own handle is left alone. If mirroring fails the handle is 0 and nothing is drawn.
    if (bTemp) GpiDeleteBitmap(hBitmap);
    hBitmap = hMirror;
    bTemp = hMirror != 0;
  }
  BITMAPINFOHEADER2 h{};
  h.cbFix = sizeof h;
  if (hBitmap && GpiQueryBitmapInfoHeader(hBitmap, &h)) {
    Point p = mbMapActive ? ImplL2P(rPos) : rPos;
    Size s = mbMapActive ? LogicToPixel(rSize) : rSize;
    LONG x = p.X(), y = p.Y(), w = s.Width(), hgt = s.Height();
    // The content is mirrored already; here the rectangle is made positive. x 50 with width -20
    // becomes x 30 with width 20, covering pixels 30 to 49.
    if (w < 0) {
      w = -w;
      x -= w;
    }
    if (hgt < 0) {
      hgt = -hgt;
      y -= hgt;
    }
    // A size that rounds to zero pixels would put the second target corner before the first, so it
    // draws nothing.
    if (w && hgt) {
      LONG nTop = LONG(mnOutHeight) - y;
      IMAGEBUNDLE aSaved{};
      if (h.cBitCount == 1) SetMonoImageColors(mhPS, aSaved);
      POINTL aPts[4] = {{x, nTop - hgt}, {x + w - 1, nTop - 1}, {0, 0}, {LONG(h.cx), LONG(h.cy)}};
      GpiWCBitBlt(mhPS, hBitmap, 4, aPts, mnBitBltOp, BBO_IGNORE);
      if (h.cBitCount == 1) GpiSetAttrs(mhPS, PRIM_IMAGE, IBB_COLOR | IBB_BACK_COLOR, 0, &aSaved);
    }
  }
  if (bTemp) GpiDeleteBitmap(hBitmap);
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
  // The pointer is placed by its lower left corner, so its height is taken off too: device height
  // 100, y 10 and a 32 pixel icon give row 58.
  WinDrawPointer(mhPS, p.X(), LONG(mnOutHeight) - p.Y() - nIconHeight, hPtr, DP_NORMAL);
}
