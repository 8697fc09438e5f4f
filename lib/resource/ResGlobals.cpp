// The process-wide state of the resource subsystem: the current and default managers (in the
// global data record once it is set) and the route of the resource error to the application.
#include "resource/ResImpl.h"

#if __has_include(<qx/frame.h>)
#include <qx/frame.h>
#define QX_RES_HAVE_FRAME 1
#endif

namespace internal {
namespace {
ResErrorHandler sResErrorHandler = nullptr;
// Used while no global data record is set (tools and tests without an application).
ResMgr* sCurResMgr = nullptr;
ResMgr* sDefResMgr = nullptr;
}  // namespace

ResErrorHandler SetResErrorHandler(ResErrorHandler pHandler) {
  ResErrorHandler pOld = sResErrorHandler;
  sResErrorHandler = pHandler;
  return pOld;
}

void ResError() {
  if (sResErrorHandler) {
    sResErrorHandler(0x100);
    return;
  }
#ifdef QX_RES_HAVE_FRAME
  if (Application* pApp = GetpApp()) pApp->Exception(0x100);
#endif
}

#ifdef QX_RES_HAVE_FRAME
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
#endif

ResMgr*& CurResMgr() {
#ifdef QX_RES_HAVE_FRAME
  if (QXDATA* pData = Record()) return pData->mpCurResMgr;
#endif
  return sCurResMgr;
}

ResMgr*& DefResMgr() {
#ifdef QX_RES_HAVE_FRAME
  if (QXDATA* pData = Record()) return pData->mpDefResMgr;
#endif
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

}  // namespace internal
