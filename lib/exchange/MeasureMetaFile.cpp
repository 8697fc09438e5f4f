// Measuring a pasted PM metafile: played once on a presentation space of the screen's size to
// take on the metafile's settings without drawing, then again with the boundary collected on
// the presentation space disassociated from its device.
#include "exchange/ExchangeImpl.h"

namespace internal {

BOOL MeasureSysMetaFile(HMF hMtf, LONG& rnWidth, LONG& rnHeight, ULONG& rnOptions) {
  QXDATA* d = Data();
  HAB hAB = d ? d->mhAB : 0;
  // The desktop's device: a memory device context is the screen's kind of device here.
  HDC hDC = DevOpenDC(hAB, OD_MEMORY, "*", 0, nullptr, 0);
  if (!hDC) return FALSE;
  SIZEL aSize{WinQuerySysValue(HWND_DESKTOP, SV_CXFULLSCREEN),
              WinQuerySysValue(HWND_DESKTOP, SV_CYFULLSCREEN)};
  HPS hPS = GpiCreatePS(hAB, hDC, &aSize, PU_PELS | GPIA_ASSOC);
  if (!hPS) {
    DevCloseDC(hDC);
    return FALSE;
  }
  LONG aOptions[8] = {0, 0, 0, 3, 2, 2, 3, 0};
  LONG nSegments = 0;
  char aDesc[250];
  BOOL bOk = GpiPlayMetaFile(hPS, hMtf, 8, aOptions, &nSegments, sizeof aDesc, aDesc) != GPI_ERROR;
  SIZEL aPage{0, 0};
  rnOptions = GpiQueryPS(hPS, &aPage);
  RECTL aBound{0, 0, 0, 0};
  if (bOk) {
    GpiResetBoundaryData(hPS);
    GpiAssociate(hPS, 0);
    GpiSetDrawControl(hPS, DCTL_BOUNDARY, DCTL_ON);
    aOptions[4] = aOptions[5] = 0;
    bOk = GpiPlayMetaFile(hPS, hMtf, 8, aOptions, &nSegments, sizeof aDesc, aDesc) != GPI_ERROR &&
          GpiQueryBoundaryData(hPS, &aBound);
  }
  GpiDestroyPS(hPS);
  DevCloseDC(hDC);
  if (!bOk) return FALSE;
  rnWidth = aBound.xRight - aBound.xLeft;
  rnHeight = aBound.yTop - aBound.yBottom;
  return TRUE;
}

}  // namespace internal
