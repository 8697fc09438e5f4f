// Metafile handles: each names a block of bytes that never changes once made. A copy shares
// the block under a handle of its own; the block goes with the last handle naming it.
#pragma once
#include <cstddef>

#include "pm/types.h"

namespace pm {

// A new handle for a copy of the bytes; 0 when they cannot be held.
HMF CreateMetaFileHandle(const BYTE* pData, size_t nLength);
// The number of live metafile handles.
ULONG MetaFileHandleCount();

}  // namespace pm
