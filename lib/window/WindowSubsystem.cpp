// The window subsystem's record of the subsystem table: the library's window classes and the
// window id index at start-up and shutdown, its window procedure rows and window types.
#include "window/WindowImpl.h"

namespace {

BOOL StartUp(QXDATA& r) {
  // Each class keeps the Window object's address in its window words.
  if (!WinRegisterClass(r.mhAB, "QXWORK221WA", WndProc, CS_MOVENOTIFY | CS_HITTEST,
                        sizeof(void*)))
    return FALSE;
  if (!WinRegisterClass(r.mhAB, "QXFRAME221WA", FrameProc, 0, sizeof(void*))) return FALSE;
  if (r.mbMDIApp) {
    if (!WinRegisterClass(r.mhAB, "QXMDI221WA", MDIProc, CS_CLIPSIBLINGS, sizeof(void*)))
      return FALSE;
    r.mpMDIWinList = new (std::nothrow) Container(1024, 16, 8);
  }
  r.mpWinIdIndex = new (std::nothrow) UniqueIndex(500, 64, 32);
  return TRUE;
}

// The lists and the index, not the windows in them: those are the application's.
void ShutDown(QXDATA& r) {
  delete r.mpMDIWinList;
  r.mpMDIWinList = nullptr;
  delete r.mpWinIdIndex;
  r.mpWinIdIndex = nullptr;
}

}  // namespace

namespace internal {

extern const Subsystem kWindowSubsystem = {
    .mpName = "window",
    .mpStartUp = StartUp,
    .mpShutDown = ShutDown,
    .maRows = {kWindowRows, kWindowRowCount},
    .maTypes = {kWindowTypes, kWindowTypeCount},
};

}  // namespace internal
