// The graphics' record of the subsystem table: the fonts and colours at start-up and
// shutdown, and the release of the cached window presentation spaces after each message.
#include "frame/Subsystems.h"
#include "graphics/FontImpl.h"

namespace {

BOOL StartUp(QXDATA& r) {
  r.mnFontGeneration = 1;
  // The default proportional font's name; the application font, a copy of the system font.
  r.mpDefPropFontName = new (std::nothrow) String("System Proportional");
  r.mpAppFont = new (std::nothrow) Font(System::GetSystemFont());
  // The colour refresh: the colour table and the look brushes, then the look fonts.
  internal::RefreshColors();
  internal::RefreshLookFonts();
  return TRUE;
}

void ShutDown(QXDATA& r) {
  // The look brushes go back to their defaults; the look fonts, the application and system
  // fonts and the font tables go (instances still in use are deleted by their last user).
  internal::DeInitColors();
  delete r.mpDefPropFontName;
  r.mpDefPropFontName = nullptr;
  internal::DeInitFonts();
}

// Due while a window PS is cached (ImplGetPS says so when it hands one out).
void AfterMsg(const QMSG& rMsg, internal::MsgPoint ePoint) {
  // A window's parameters are set and queried while its PS may be in use.
  if ((ePoint == internal::MSGPOINT_WINDOW && rMsg.msg != WM_SETWINDOWPARAMS) ||
      ePoint == internal::MSGPOINT_TIMERS)
    internal::ReleaseCachedPS();
  if (internal::GetPSCacheSlot(0)) internal::AfterMsgDue();
}

}  // namespace

namespace internal {

extern const Subsystem kGraphicsSubsystem = {
    .mpName = "graphics",
    .mpStartUp = StartUp,
    .mpShutDown = ShutDown,
    .mpAfterMsg = AfterMsg,
    .mbAfterMsgWhenDue = TRUE,
};

}  // namespace internal
