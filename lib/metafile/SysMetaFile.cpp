// The PM metafile a GDIMetaFile may carry: the Sysdepen entries and the player's slot.
#include <cstdlib>
#include <new>

#include "metafile/MetaFileImpl.h"

namespace internal {

namespace {

LONG PlayOnce(HPS hPS, ULONG hMtf, const LONG* pOpts, LONG nDesc = 0, char* pDesc = nullptr) {
  return GpiPlayMetaFile(hPS, hMtf, 9, pOpts, nullptr, nDesc, pDesc);
}

// Draws the PM metafile into the rectangle: a pass that takes the metafile's page without
// drawing, on a printer a pass that measures what it draws, then the pass through the target
// viewport. Without a natural size it draws once at its own size.
BOOL PlayPM(OutputDevice* pDev, const GDIMetaFile& rMtf, const Point& rPos, const Size& rSize) {
  if (!DeviceAccess::GetPS(*pDev)) return FALSE;
  HPS hPS = pDev->GethPS();
  if (!hPS) return FALSE;
  ULONG hMtf = Sysdepen::GethMetaFile(rMtf);
  Point aOrigin = pDev->LogicToPixel(rPos);
  Size aNatural = pDev->LogicToPixel(rMtf.GetPrefSize(), rMtf.GetPrefMapMode());
  Size aTarget = pDev->LogicToPixel(rSize);
  GpiSavePS(hPS);
  LONG h = pDev->GetOutputSizePixel().Height();
  RECTL aView;
  aView.xLeft = aOrigin.X();
  aView.yTop = h - aOrigin.Y();
  aView.xRight = aView.xLeft + aTarget.Width();
  aView.yBottom = aView.yTop - aTarget.Height();
  BOOL bPrinter = pDev->GetOutDevType() == OUTDEV_PRINTER;
  if (aNatural.Width() && aNatural.Height()) {
    LONG aOpts[9] = {0, 0, 0, 3, 2, 2, 3, 2, 0};
    PlayOnce(hPS, hMtf, aOpts);
    SIZEL aKept{0, 0};
    ULONG nKeptOpts = 0;
    if (bPrinter) {
      GpiResetBoundaryData(hPS);
      GpiSetDrawControl(hPS, DCTL_BOUNDARY, DCTL_ON);
      GpiSetDrawControl(hPS, DCTL_DISPLAY, DCTL_OFF);
      aOpts[4] = aOpts[5] = 0;
      PlayOnce(hPS, hMtf, aOpts);
      RECTL aBound{};
      GpiQueryBoundaryData(hPS, &aBound);
      GpiSetDrawControl(hPS, DCTL_DISPLAY, DCTL_ON);
      GpiSetDrawControl(hPS, DCTL_BOUNDARY, DCTL_OFF);
      nKeptOpts = GpiQueryPS(hPS, &aKept);
      SIZEL aPage{aBound.xRight, aBound.yTop};
      GpiSetPS(hPS, &aPage, nKeptOpts);
    }
    GpiSetPageViewport(hPS, &aView);
    aOpts[4] = aOpts[5] = 1;
    PlayOnce(hPS, hMtf, aOpts);
    if (bPrinter) GpiSetPS(hPS, &aKept, nKeptOpts);
  } else {
    LONG aOpts[9] = {0, 0, 0, 3, 0, 0, 0, 0, 0};
    GpiSetPageViewport(hPS, &aView);
    char aDesc[80];
    PlayOnce(hPS, hMtf, aOpts, 80, aDesc);
  }
  GpiRestorePS(hPS, -1);
  return TRUE;
}

SysMetaFilePlayer sPlayer = &PlayPM;

}  // namespace

SysMetaFilePlayer SetSysMetaFilePlayer(SysMetaFilePlayer pPlayer) {
  SysMetaFilePlayer pOld = sPlayer;
  sPlayer = pPlayer ? pPlayer : &PlayPM;
  return pOld;
}

BOOL PlaySysMetaFile(OutputDevice* pDev, const GDIMetaFile& rMtf, const Point& rPos,
                     const Size& rSize) {
  return sPlayer(pDev, rMtf, rPos, rSize);
}

}  // namespace internal

ULONG Sysdepen::GethMetaFile(const GDIMetaFile& rMtf) {
  return rMtf.mpSysMtf ? rMtf.mpSysMtf->mhMetaFile : 0;
}

void Sysdepen::SethMetaFile(GDIMetaFile& rMtf, ULONG hMetaFile) {
  rMtf.Clear();
  rMtf.mpSysMtf = new (std::nothrow) ImplSysMetaFile{1, hMetaFile};
  // Without the record the metafile cannot own the handle, and nobody else would free it.
  if (!rMtf.mpSysMtf) GpiDeleteMetaFile(hMetaFile);
}

int Sysdepen::IsSysMetaFile(const GDIMetaFile& rMtf) { return rMtf.mpSysMtf ? 1 : 0; }

void Sysdepen::ConvertToSysMetaFile(GDIMetaFile& rMtf) {
  if (rMtf.mpSysMtf) return;
  ULONG hMtf = internal::RenderSysMetaFile(rMtf);
  // Without a PM metafile the actions stay: the picture is not lost.
  if (!hMtf) return;
  SethMetaFile(rMtf, hMtf);
}

void Sysdepen::ConvertToQXMetaFile(GDIMetaFile& rMtf) {
  if (!rMtf.mpSysMtf) return;
  GDIMetaFile aTemp;
  internal::ImportPMMetaFile(rMtf.mpSysMtf->mhMetaFile, aTemp);
  rMtf = aTemp;
}
