// VirtualDevice: an output device drawing into a bitmap of a memory device context. The
// device keeps its PS from construction to destruction; a resize replaces the bitmap.
#include <cstring>

#include "graphics/BitmapImpl.h"

VirtualDevice::VirtualDevice() { ImplInit("DISPLAY"); }

VirtualDevice::VirtualDevice(const OutputDevice& rReference) : mpReference(&rReference) {
  if (rReference.GetOutDevType() == OUTDEV_VIRDEV)
    ImplInit(static_cast<const VirtualDevice&>(rReference).GetDriverName());
  else
    ImplInit("DISPLAY");
}

void VirtualDevice::ImplInit(const char* pDriver) {
  mnOutDevType = OUTDEV_VIRDEV;
  mnOutWidth = 1;
  mnOutHeight = 1;
  std::strncpy(maDriver, pDriver && *pDriver ? pDriver : "DISPLAY", sizeof maDriver - 1);
  DEVOPENSTRUC aData{};
  aData.pszDriverName = maDriver;
  mhDevDC = DevOpenDC(0, OD_MEMORY, "*", 8, reinterpret_cast<PDEVOPENDATA>(&aData), 0);
  if (!mhDevDC) return;
  if (!ImplGetPS()) {
    DevCloseDC(mhDevDC);
    mhDevDC = 0;
    return;
  }
  mhBitmap = ImplNewBitmap(GethPS(), Size(1, 1));
  if (!mhBitmap) return;
  GpiSetBitmap(GethPS(), mhBitmap);
  ImplFillBackground(GethPS(), Size(1, 1));
}

VirtualDevice::~VirtualDevice() {
  HPS hPS = GethPS();
  if (hPS) GpiSetBitmap(hPS, 0);
  // Also when the device last drew on a PS handed in from outside and has none of its own.
  if (mhBitmap) GpiDeleteBitmap(mhBitmap);
  if (hPS) ImplReleasePS();
  if (mhDevDC) DevCloseDC(mhDevDC);
  mhDevDC = 0;
}

Size VirtualDevice::GetOutputSizePixel() const { return Size(mnOutWidth, mnOutHeight); }

// A bitmap of the size in the device's own format.
HBITMAP VirtualDevice::ImplNewBitmap(HPS hPS, const Size& rSize) const {
  LONG nPlanes = 1, nBits = 24;
  DevQueryCaps(mhDevDC, CAPS_COLOR_PLANES, 1, &nPlanes);
  DevQueryCaps(mhDevDC, CAPS_COLOR_BITCOUNT, 1, &nBits);
  BITMAPINFOHEADER2 h{};
  h.cbFix = 16;
  h.cx = ULONG(rSize.Width());
  h.cy = ULONG(rSize.Height());
  h.cPlanes = USHORT(nPlanes);
  h.cBitCount = USHORT(nBits);
  HBITMAP hBitmap = GpiCreateBitmap(hPS, &h, 0, nullptr, nullptr);
  return hBitmap == HBM_ERROR ? 0 : hBitmap;
}

// The whole bitmap in the background brush, whatever the device's mixes: the area
// attributes are set for the box and given back.
void VirtualDevice::ImplFillBackground(HPS hPS, const Size& rSize) const {
  const Brush& rBrush = GetBackgroundBrush();
  if (rBrush.GetStyle() == BRUSH_NULL) return;
  GpiCreateLogColorTable(hPS, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  const ULONG nMask = ABB_COLOR | ABB_BACK_COLOR | ABB_MIX_MODE | ABB_BACK_MIX_MODE | ABB_SYMBOL;
  AREABUNDLE aSaved{};
  GpiQueryAttrs(hPS, PRIM_AREA, nMask | ABB_SET, &aSaved);
  AREABUNDLE a{};
  a.lColor = internal::ToPMColor(rBrush.GetColor());
  a.lBackColor = internal::ToPMColor(rBrush.GetFillColor());
  a.usMixMode = FM_OVERPAINT;
  a.usBackMixMode = BM_OVERPAINT;
  LONG nSymbol = internal::PatternSymbol(rBrush.GetStyle());
  a.usSymbol = USHORT(nSymbol >= 0 ? nSymbol : PATSYM_SOLID);
  ULONG nSetMask = nMask;
  internal::SetBitmapPattern(hPS, rBrush, a, nSetMask);
  GpiSetAttrs(hPS, PRIM_AREA, nSetMask, 0, &a);
  POINTL p0{0, 0}, p1{rSize.Width(), rSize.Height()};
  GpiMove(hPS, &p0);
  GpiBox(hPS, DRO_FILL, &p1, 0, 0);
  GpiSetAttrs(hPS, PRIM_AREA, nSetMask, 0, &aSaved);
}

BOOL VirtualDevice::SetOutputSizePixel(const Size& rSize, BOOL bErase) {
  HPS hDevPS = GethPS();
  if (!hDevPS || rSize.Width() <= 0 || rSize.Height() <= 0) return FALSE;
  internal::MemoryPS aTemp(maDriver, 0);
  if (!aTemp.IsOk()) return FALSE;
  HBITMAP hNew = ImplNewBitmap(aTemp.GethPS(), rSize);
  if (!hNew) return FALSE;
  if (GpiSetBitmap(aTemp.GethPS(), hNew) == HBM_ERROR) {
    GpiDeleteBitmap(hNew);
    return FALSE;
  }
  ImplFillBackground(aTemp.GethPS(), rSize);
  if (!bErase && mhBitmap) {  // the old picture at the top left of the new one
    LONG nTop = LONG(rSize.Height());
    POINTL aPts[3] = {{0, nTop - mnOutHeight}, {mnOutWidth, nTop}, {0, 0}};
    GpiBitBlt(aTemp.GethPS(), hDevPS, 3, aPts, ROP_SRCCOPY, BBO_IGNORE);
  }
  GpiSetBitmap(aTemp.GethPS(), 0);
  GpiSetBitmap(hDevPS, hNew);
  if (mhBitmap) GpiDeleteBitmap(mhBitmap);
  mhBitmap = hNew;
  mnOutWidth = rSize.Width();
  mnOutHeight = rSize.Height();
  if (IsClipRegion()) {  // the clip region is realised in the rows of the new height
    GDIMetaFile*& rMtf = internal::DeviceAccess::MetaFile(*this);
    GDIMetaFile* pSaved = rMtf;
    rMtf = nullptr;
    ChangeClipRegion(GetClipRegion());
    rMtf = pSaved;
  }
  return TRUE;
}

BOOL VirtualDevice::SetOutputSize(const Size& rSize, BOOL bErase) {
  return SetOutputSizePixel(LogicToPixel(rSize), bErase);
}
