// PM metafiles from outside (the clipboard, files): any bytes become a metafile handle that
// the importer turns into actions, played onto a small virtual device, and that the
// platform's player draws. A broken metafile is refused whole: an error code and an empty
// metafile with its preferred map mode and size set, never a read outside the data.
#include <cstdint>
#include <cstdlib>

#include <qx.h>

#include "metafile/MetaFileImpl.h"
#include "pm/testing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  HMF hImport = PmTestCreateMetaFile(data, ULONG(size));
  HMF hPlay = PmTestCreateMetaFile(data, ULONG(size));
  if (!hImport || !hPlay) std::abort();

  GDIMetaFile aMtf;
  int nError = internal::ImportPMMetaFile(hImport, aMtf);
  if (nError < 0 || nError > 4) std::abort();
  if (nError && aMtf.GetActionCount() != 0) std::abort();
  if (aMtf.GetPrefMapMode() != MapMode()) std::abort();
  VirtualDevice aDev;
  aDev.SetOutputSizePixel(Size(32, 24));
  aMtf.WindStart();
  aMtf.Play(&aDev, Point(), Size(32, 24));
  GpiDeleteMetaFile(hImport);

  // The same bytes through the library's bridge and the platform's player.
  GDIMetaFile aSys;
  Sysdepen::SethMetaFile(aSys, hPlay);
  Sysdepen::ConvertToQXMetaFile(aSys);
  if (Sysdepen::IsSysMetaFile(aSys) || aSys.GetActionCount() != aMtf.GetActionCount()) std::abort();

  HMF hRaw = PmTestCreateMetaFile(data, ULONG(size));
  HDC hDC = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
  SIZEL aPage{0, 0};
  HPS hPS = GpiCreatePS(0, hDC, &aPage, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
  BITMAPINFOHEADER2 h{};
  h.cbFix = sizeof h;
  h.cx = 32;
  h.cy = 24;
  h.cPlanes = 1;
  h.cBitCount = 24;
  HBITMAP hbm = GpiCreateBitmap(hPS, &h, 0, nullptr, nullptr);
  GpiSetBitmap(hPS, hbm);
  LONG aOpts[9] = {0, 0, 0, 3, 2, 0, 3, 2, 0};
  LONG nPlayed = GpiPlayMetaFile(hPS, hRaw, 9, aOpts, nullptr, 0, nullptr);
  // What the player refuses, the importer refuses too.
  if (nPlayed != GPI_OK && nError == 0) std::abort();
  GpiSetBitmap(hPS, 0);
  GpiDeleteBitmap(hbm);
  GpiDestroyPS(hPS);
  DevCloseDC(hDC);
  GpiDeleteMetaFile(hRaw);
  return 0;
}
