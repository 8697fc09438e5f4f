// Declarations shared inside the metafile subsystem.
#pragma once
#include <qx/metafile.h>

#include "graphics/GraphicsImpl.h"

namespace internal {

// Turns one recorded device call into its action and hands it to the chain's head.
void RecordAction(GDIMetaFile* pHead, const MetaRecord& rRecord);

// Draws a PM metafile on the device at a point and with a size (logical units); FALSE when
// nothing was drawn. The player that renders the platform's metafile format replaces the
// default, which draws nothing.
typedef BOOL (*SysMetaFilePlayer)(OutputDevice* pDev, const GDIMetaFile& rMtf,
                                  const Point& rPos, const Size& rSize);
SysMetaFilePlayer SetSysMetaFilePlayer(SysMetaFilePlayer pPlayer);
BOOL PlaySysMetaFile(OutputDevice* pDev, const GDIMetaFile& rMtf, const Point& rPos,
                     const Size& rSize);

}  // namespace internal
