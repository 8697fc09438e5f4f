// The process-wide state of the resource subsystem: the current and default managers (in the
// global data record once it is set) and the route of the resource error to the application.
#include <qx/frame.h>

#include "frame/Subsystems.h"
#include "resource/ResImpl.h"

namespace internal {
namespace {
ResErrorHandler sResErrorHandler = nullptr;
ULONG sResErrors = 0;
// Used while no global data record is set (tools and tests without an application).
ResMgr* sCurResMgr = nullptr;
ResMgr* sDefResMgr = nullptr;
}  // namespace

ResErrorHandler SetResErrorHandler(ResErrorHandler pHandler) {
  ResErrorHandler pOld = sResErrorHandler;
  sResErrorHandler = pHandler;
  return pOld;
}

ULONG ResErrorCount() { return sResErrors; }

void ResError() {
  ++sResErrors;
  if (sResErrorHandler) {
    sResErrorHandler(0x100);
    return;
  }
  if (Application* pApp = GetpApp()) pApp->Exception(0x100);
}

namespace {
// Managers made before the global data record was set move into it.
QXDATA* Record() {
  QXDATA* pData = GetQXData();
  if (pData) {
    if (sCurResMgr && !pData->mpCurResMgr) pData->mpCurResMgr = sCurResMgr;
    if (sDefResMgr && !pData->mpDefResMgr) pData->mpDefResMgr = sDefResMgr;
    sCurResMgr = sDefResMgr = nullptr;
  }
  return pData;
}
}  // namespace

ResMgr*& CurResMgr() {
  if (QXDATA* pData = Record()) return pData->mpCurResMgr;
  return sCurResMgr;
}

ResMgr*& DefResMgr() {
  if (QXDATA* pData = Record()) return pData->mpDefResMgr;
  return sDefResMgr;
}

void DeInitResMgr() {
  ResMgr*& rCur = CurResMgr();
  ResMgr*& rDef = DefResMgr();
  if (rDef) {
    if (rCur == rDef) rCur = nullptr;
    delete rDef;
    rDef = nullptr;
  }
}

// The default resource manager (the current one too when it is the same) goes last of all.
extern const Subsystem kResourceSubsystem = {
    .mpName = "resource",
    .mpShutDown = [](QXDATA&) { DeInitResMgr(); },
};

}  // namespace internal
