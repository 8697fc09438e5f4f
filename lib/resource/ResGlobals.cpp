// The process-wide state of the resource subsystem: the current and default managers and
// the route of the resource error to the application.
#include "resource/ResImpl.h"

namespace internal {
namespace {
ResErrorHandler sResErrorHandler = nullptr;
ResMgr* sCurResMgr = nullptr;
ResMgr* sDefResMgr = nullptr;
}  // namespace

ResErrorHandler SetResErrorHandler(ResErrorHandler pHandler) {
  ResErrorHandler pOld = sResErrorHandler;
  sResErrorHandler = pHandler;
  return pOld;
}

void ResError() {
  if (sResErrorHandler) sResErrorHandler(0x100);
}

ResMgr*& CurResMgr() { return sCurResMgr; }
ResMgr*& DefResMgr() { return sDefResMgr; }

void DeInitResMgr() {
  ResMgr*& rCur = CurResMgr();
  ResMgr*& rDef = DefResMgr();
  if (rDef) {
    if (rCur == rDef) rCur = nullptr;
    delete rDef;
    rDef = nullptr;
  }
}

}  // namespace internal
