// Declarations shared inside the resource subsystem and with the graphics and window layers.
#pragma once
#include <qx/resource.h>

namespace internal {

// The resource error: reported to the application's Exception handler with code 0x100
// through the handler the frame installs; without one it is ignored.
typedef void (*ResErrorHandler)(short nCode);
ResErrorHandler SetResErrorHandler(ResErrorHandler pHandler);
void ResError();
// Resource errors raised so far: a constructor that builds objects from sub-records tells
// from it whether one of them failed.
ULONG ResErrorCount();

// The current and the default manager of the process.
ResMgr*& CurResMgr();
ResMgr*& DefResMgr();
// Shutdown: deletes the default manager; the current one is cleared when it was the default.
void DeInitResMgr();

// Little-endian reads of record fields.
inline USHORT ReadU16(const void* p) {
  const BYTE* b = static_cast<const BYTE*>(p);
  return USHORT(b[0] | b[1] << 8);
}

}  // namespace internal
