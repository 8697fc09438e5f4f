// The PM metafile a GDIMetaFile may carry: the Sysdepen entries and the player's slot.
#include <new>

#include "metafile/MetaFileImpl.h"

namespace internal {

namespace {
BOOL NoPlayer(OutputDevice*, const GDIMetaFile&, const Point&, const Size&) { return FALSE; }
SysMetaFilePlayer sPlayer = &NoPlayer;
}  // namespace

SysMetaFilePlayer SetSysMetaFilePlayer(SysMetaFilePlayer pPlayer) {
  SysMetaFilePlayer pOld = sPlayer;
  sPlayer = pPlayer ? pPlayer : &NoPlayer;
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

// The conversions between the two forms come with the platform's metafile format; until
// then a metafile stays in the form it has.
void Sysdepen::ConvertToSysMetaFile(GDIMetaFile&) {}
void Sysdepen::ConvertToQXMetaFile(GDIMetaFile&) {}
