// Windows against their reference images (the frame and menu tests).
#include "reference_image.h"
#include "wm_fixture.h"

namespace wmtest {

void CheckLook(HWND hwnd, const std::string& rName, const std::string& rOutPrefix) {
  // Runs queued messages first, so that a pending repaint is in the pels captured below.
  PmTestRunQueues();
  ULONG n = PmTestCapture(hwnd, nullptr, nullptr, 0);
  std::vector<ULONG> pels(n);
  // A failed assertion leaves only this function; the calling test goes on.
  ASSERT_EQ(PmTestCapture(hwnd, nullptr, pels.data(), n), n);
  SWP s{};
  WinQueryWindowPos(hwnd, &s);
  if (hwnd == HWND_DESKTOP)
    s.cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), s.cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  std::vector<uint32_t> got(pels.begin(), pels.end());
  // The prefix is not in the reference path, so suites with different prefixes still share one set
  // of names.
  qxtest::CheckReferenceImage(got, s.cx, s.cy, "wm/reference/" + rName + ".png", rOutPrefix + rName);
}

}  // namespace wmtest
