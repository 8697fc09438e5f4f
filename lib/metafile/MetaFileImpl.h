// Declarations shared inside the metafile subsystem.
#pragma once
#include <qx/metafile.h>

#include "graphics/GraphicsImpl.h"

namespace internal {

// Turns one recorded device call into its action and hands it to the chain's head.
void RecordAction(GDIMetaFile* pHead, const MetaRecord& rRecord);
// The calls this thread's recordings have lost for want of memory so far: a reader that
// records (the PM importer) compares it before and after to know its picture is whole.
ULONG DroppedActionCount();

// Draws a PM metafile on the device at a point and with a size (logical units); FALSE when
// nothing was drawn. The player that renders the platform's metafile format replaces the
// default, which draws nothing.
typedef BOOL (*SysMetaFilePlayer)(OutputDevice* pDev, const GDIMetaFile& rMtf,
                                  const Point& rPos, const Size& rSize);
SysMetaFilePlayer SetSysMetaFilePlayer(SysMetaFilePlayer pPlayer);
BOOL PlaySysMetaFile(OutputDevice* pDev, const GDIMetaFile& rMtf, const Point& rPos,
                     const Size& rSize);

// Reads the PM metafile into the target (its actions, preferred size and map mode); 0, or
// the error that stopped it: 1 a read failed, 2 the fields are not as expected, 3 out of
// memory, 4 the graphics data cannot be read. On an error the target holds no action.
int ImportPMMetaFile(ULONG hMtf, GDIMetaFile& rTarget);
// How the importer reads the metafile's bytes (tests make reads fail); null restores
// GpiQueryMetaFileBits. Answers the previous reader.
typedef BOOL (*MetaFileBitsReader)(HMF hmf, LONG lOffset, LONG lLength, PBYTE pbData);
MetaFileBitsReader SetMetaFileBitsReader(MetaFileBitsReader pReader);

// Renders the metafile's actions into a new PM metafile; 0 when no metafile DC or PS can
// be made.
ULONG RenderSysMetaFile(const GDIMetaFile& rMtf);

}  // namespace internal
