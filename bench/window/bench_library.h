// The class library started once for a whole benchmark run of the window layer.
#pragma once
#include <qx.h>

#include <cstdlib>

namespace qxbench {

struct Library {
  QXDATA maData{};
  Application maApp;
  Library() {
    // Room for two 800x600 windows side by side, so neither covers the other.
    setenv("PM_SCREEN", "1640x640", 0);
    maData.mhAB = WinInitialize(0);
    maData.mhMQ = WinCreateMsgQueue(maData.mhAB, 0);
    maData.mpApp = &maApp;
    maData.mpAppFileName = "window_bench";
    SetQXData(&maData);
    InitQX();
  }
};

inline Library& Lib() {
  static Library sLib;
  return sLib;
}

}  // namespace qxbench
