// Presentation spaces of output devices: obtaining and releasing them by device kind, the
// cache of window PSes, the y flip into the platform's rows and the point buffer.
#include <atomic>
#include <new>

#include <qx/frame.h>

#include "frame/Subsystems.h"
#include "graphics/FontImpl.h"

namespace {

internal::DragPSFuncs sDragFuncs;
std::atomic<internal::PrinterDCOpener> sPrinterDCOpener{nullptr};
BOOL sDragPS = FALSE;
// The cache lives in the global data record once there is one; before, in the module.
OutputDevice* sLocalPSCache[internal::kPSCacheSlots] = {nullptr, nullptr, nullptr};

OutputDevice** PSCache() {
  QXDATA* d = GetQXData();
  return d ? d->mpPSCache : sLocalPSCache;
}

void LeaveCache(OutputDevice* pDev) {
  OutputDevice** pCache = PSCache();
  for (int i = 0; i < internal::kPSCacheSlots; ++i) {
    if (pCache[i] != pDev) continue;
    for (int j = i; j + 1 < internal::kPSCacheSlots; ++j) pCache[j] = pCache[j + 1];
    pCache[internal::kPSCacheSlots - 1] = nullptr;
    return;
  }
}

thread_local POINTL tPoints[internal::kPointBufferSize];
thread_local BOOL tPointsInUse = FALSE;

}  // namespace

namespace internal {

void SetDragPS(BOOL bDrag, const DragPSFuncs& rFuncs) {
  sDragPS = bDrag && rFuncs.pfnGetPS && rFuncs.pfnReleasePS;
  sDragFuncs = rFuncs;
}
void SetPrinterDCOpener(PrinterDCOpener pOpen) { sPrinterDCOpener.store(pOpen); }

OutputDevice* GetPSCacheSlot(int n) { return n >= 0 && n < kPSCacheSlots ? PSCache()[n] : nullptr; }

void DeviceAccess::SetFixedPS(OutputDevice& r, HPS hPS) {
  if (r.mhPS && r.mhPS != r.mhFixedPS) {
    r.ImplReleasePS();
  } else if (r.mhPS) {  // leaving a fixed PS: its clip region goes with it
    if (r.mhClipRegion) {
      HRGN hOld = 0;
      GpiSetClipRegion(r.mhPS, 0, &hOld);
      GpiDestroyRegion(r.mhPS, r.mhClipRegion);
      r.mhClipRegion = 0;
    }
    r.mhPS = 0;
  }
  r.mhFixedPS = hPS;
}

void ReleaseCachedPS() {
  OutputDevice** pCache = PSCache();
  for (int n = 0; n < kPSCacheSlots && pCache[0]; ++n) {
    OutputDevice* pDev = pCache[0];
    DeviceAccess::ReleasePS(*pDev);
    if (pCache[0] == pDev) LeaveCache(pDev);  // a device that holds no PS of its own
  }
}

PointBuffer::PointBuffer(ULONG nCount) : mpPoints(nullptr), mbOwn(FALSE) {
  if (nCount <= kPointBufferSize && !tPointsInUse) {
    tPointsInUse = TRUE;
    mpPoints = tPoints;
  } else {
    mpPoints = new (std::nothrow) POINTL[nCount ? nCount : 1];
    mbOwn = TRUE;
  }
}

PointBuffer::~PointBuffer() {
  if (mbOwn)
    delete[] mpPoints;
  else
    tPointsInUse = FALSE;
}

}  // namespace internal

BOOL OutputDevice::ImplGetPS() {
  if (mhPS) return TRUE;
  // A PS handed in (a paint PS, a metafile's) takes the place of the device's own.
  if (mhFixedPS) {
    mhPS = mhFixedPS;
    ImplInitPS();
    return TRUE;
  }
  switch (mnOutDevType) {
    case OUTDEV_WINDOW: {
      if (!mhPSWindow) return FALSE;
      OutputDevice** pCache = PSCache();
      int nSlot = 0;
      while (nSlot < internal::kPSCacheSlots && pCache[nSlot]) ++nSlot;
      if (nSlot == internal::kPSCacheSlots) {  // the oldest gives its PS up
        pCache[0]->ImplReleasePS();
        nSlot = internal::kPSCacheSlots - 1;
      }
      HPS hPS = sDragPS ? sDragFuncs.pfnGetPS(mhPSWindow) : WinGetPS(mhPSWindow);
      if (!hPS) return FALSE;
      pCache[nSlot] = this;
      mhPS = hPS;
      internal::AfterMsgDue();  // released after the message
      break;
    }
    case OUTDEV_PRINTER:
    case OUTDEV_VIRDEV: {
      if (!mhDevDC && mnOutDevType == OUTDEV_PRINTER) {
        internal::PrinterDCOpener pOpen = sPrinterDCOpener.load();
        if (pOpen) pOpen(*this);
      }
      if (!mhDevDC) return FALSE;
      SIZEL aSize{0, 0};
      ULONG nOptions = PU_PELS | GPIA_ASSOC | (mnOutDevType == OUTDEV_VIRDEV ? GPIT_MICRO : 0);
      mhPS = GpiCreatePS(0, mhDevDC, &aSize, nOptions);
      if (!mhPS) return FALSE;
      break;
    }
    default: return FALSE;
  }
  ImplInitPS();
  return TRUE;
}

void OutputDevice::ImplReleasePS() {
  if (!mhPS || mhPS == mhFixedPS) return;
  if (mhClipRegion) {
    HRGN hOld = 0;
    GpiSetClipRegion(mhPS, 0, &hOld);
    GpiDestroyRegion(mhPS, mhClipRegion);
    mhClipRegion = 0;
  }
  switch (mnOutDevType) {
    case OUTDEV_WINDOW: {
      LeaveCache(this);
      if (sDragPS)
        sDragFuncs.pfnReleasePS(mhPS);
      else
        WinReleasePS(mhPS);
      break;
    }
    case OUTDEV_PRINTER:
      GpiAssociate(mhPS, 0);
      GpiDestroyPS(mhPS);
      DevCloseDC(mhDevDC);
      mhDevDC = 0;
      mnFontState = 3;
      // The printer's own font list and instances go with its PS.
      ImplReleaseFont();
      delete mpPrinterFontTable;
      mpPrinterFontTable = nullptr;
      break;
    case OUTDEV_VIRDEV:
      GpiSetBitmap(mhPS, 0);
      GpiAssociate(mhPS, 0);
      GpiDestroyPS(mhPS);
      break;
    default: break;
  }
  mhPS = 0;
  delete mpDevFontLists;  // the enumeration belongs to the PS
  mpDevFontLists = nullptr;
}

// ---- pixel coordinates into the platform's rows ----

POINTL OutputDevice::ImplDevPoint(const Point& rLogic) const {
  Point p = mbMapActive ? ImplL2P(rLogic) : rLogic;
  return POINTL{p.X(), LONG(mnOutHeight) - p.Y() - 1};
}

RECTL OutputDevice::ImplDevRect(const Rectangle& rLogic) const {
  Rectangle r = mbMapActive ? ImplL2P(rLogic) : rLogic;
  r.Justify();
  return RECTL{r.Left(), LONG(mnOutHeight) - r.Bottom() - 1, LONG(r.Right()) + 1,
               LONG(mnOutHeight) - r.Top()};
}

ULONG OutputDevice::ImplDevPolygon(const Polygon& rLogic, POINTL* pBuf, BOOL bClose) const {
  const Point* p = rLogic.ImplGetConstPointAry();
  ULONG n = rLogic.GetSize();
  LONG h = LONG(mnOutHeight) - 1;
  if (mbMapActive) {
    for (ULONG i = 0; i < n; ++i) {
      Point a = ImplL2P(p[i]);
      pBuf[i] = POINTL{a.X(), h - a.Y()};
    }
  } else {
    for (ULONG i = 0; i < n; ++i) pBuf[i] = POINTL{p[i].X(), h - p[i].Y()};
  }
  if (bClose && n) pBuf[n++] = pBuf[0];
  return n;
}
