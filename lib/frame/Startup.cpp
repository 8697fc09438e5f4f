// The start-up helper: what an application's start-up code does around its main function.
#include "FrameImpl.h"

int QXMain(int argc, char** argv, Application* (*pMake)(), BOOL bDispatchArgs) {
  HAB hAB = WinInitialize(0);
  HMQ hMQ = hAB ? WinCreateMsgQueue(hAB, 0) : 0;
  Application* pApp = hMQ && pMake ? pMake() : nullptr;
  QXDATA* pData = pApp ? new (std::nothrow) QXDATA() : nullptr;  // zeroed
  int nResult = 1;
  if (pData) {
    pData->mhAB = hAB;
    pData->mhMQ = hMQ;
    pData->mpApp = pApp;
    pData->mpAppFileName = argc > 0 ? argv[0] : nullptr;
    pData->mbMDIApp = dynamic_cast<MDIApplication*>(pApp) != nullptr;
    SetQXData(pData);
    if (InitQX()) {
      if (bDispatchArgs) pApp->DispatchAppEvents(argc, argv);
      pData->mbInMain = TRUE;
      nResult = pApp->Main();
      pData->mbInMain = FALSE;
      delete pApp;
      pApp = nullptr;
    }
    DeInitQX();
    // Timers that outlive the record (statics of the application) must not reach it.
    SetQXData(nullptr);
    delete pData;
  }
  delete pApp;
  if (hMQ) WinDestroyMsgQueue(hMQ);
  if (hAB) WinTerminate(hAB);
  return nResult;
}
