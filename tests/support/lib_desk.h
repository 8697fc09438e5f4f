// A started class library on the headless desktop for programs without a test fixture of their
// own (fuzz targets, benchmarks, the clipboard tests): the anchor block and queue of the
// calling thread, a global data record, InitQX; undone in reverse.
#pragma once
#include <pm/testing.h>
#include <qx.h>

namespace qxdesk {

class LibDesk {
 public:
  // pApp: the application object (null: one of its own); bMDIApp starts an MDI application.
  explicit LibDesk(const char* pAppFileName, Application* pApp = nullptr, BOOL bMDIApp = FALSE) {
    PmTestSetVirtualClock(TRUE);
    mhAB = WinInitialize(0);
    mhMQ = WinCreateMsgQueue(mhAB, 0);
    maData.mhAB = mhAB;
    maData.mhMQ = mhMQ;
    maData.mpApp = pApp ? pApp : &maApp;
    maData.mpAppFileName = pAppFileName;
    maData.mbMDIApp = bMDIApp;
    SetQXData(&maData);
    mbStarted = InitQX();
  }
  ~LibDesk() {
    DeInitQX();
    SetQXData(nullptr);
    WinDestroyMsgQueue(mhMQ);
    WinTerminate(mhAB);
  }
  LibDesk(const LibDesk&) = delete;
  LibDesk& operator=(const LibDesk&) = delete;

  BOOL IsStarted() const { return mbStarted; }

  HAB mhAB = 0;
  HMQ mhMQ = 0;
  QXDATA maData{};

 private:
  class DeskApp : public Application {};
  DeskApp maApp;
  BOOL mbStarted = FALSE;
};

}  // namespace qxdesk
