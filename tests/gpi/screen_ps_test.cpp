// The screen's presentation space: drawing over every window, clipped by a region of one
// rectangle, and inverted pels that a second inversion restores.
#include <vector>

#include "wm_fixture.h"

namespace {

using wmtest::WmTest;

std::vector<ULONG> Screen() {
  ULONG n = PmTestCapture(HWND_DESKTOP, nullptr, nullptr, 0);
  std::vector<ULONG> a(n);
  PmTestCapture(HWND_DESKTOP, nullptr, a.data(), n);
  return a;
}

class ScreenPSTest : public WmTest {
 protected:
  // The pel at PM screen point (x, y), from a capture (rows from the top).
  ULONG At(const std::vector<ULONG>& r, LONG x, LONG y) const {
    LONG nW = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG nH = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    return r[size_t(nH - 1 - y) * size_t(nW) + size_t(x)];
  }
};

TEST_F(ScreenPSTest, InvertsOverEveryWindowInsideItsClipRegionAndRestoresOnASecondInversion) {
  HWND hA = Top(100, 100, 200, 150);
  HWND hB = Top(250, 150, 200, 150);  // over A
  HWND hChild = Child(hB, 20, 20, 50, 50);
  wmtest::SetPaintColor(hA, 0xFF0000);
  wmtest::SetPaintColor(hB, 0x0000FF);
  wmtest::SetPaintColor(hChild, 0x00FF00);
  WinInvalidateRect(hA, nullptr, FALSE);
  WinInvalidateRect(hB, nullptr, TRUE);
  Run();
  std::vector<ULONG> aBefore = Screen();

  HPS hps = WinGetScreenPS(HWND_DESKTOP);
  ASSERT_NE(hps, 0u);
  // Clip: x 150 to 399, y 120 to 239 (xRight and yTop are outside).
  RECTL aClip{150, 120, 400, 240};
  HRGN hRgn = GpiCreateRegion(hps, 1, &aClip);
  ASSERT_NE(hRgn, 0u);
  ASSERT_NE(GpiSetClipRegion(hps, hRgn, nullptr), RGN_ERROR);
  EXPECT_FALSE(GpiDestroyRegion(hps, hRgn)) << "selected as the clip";
  // A band across both windows, the child and the desktop between them.
  RECTL aBand{0, 160, 1000, 180};
  ASSERT_TRUE(WinInvertRect(hps, &aBand));
  std::vector<ULONG> aInverted = Screen();
  struct {
    LONG x, y;
    bool inverted;
    const char* what;
  } cases[] = {
      {200, 170, true, "window A"},        {290, 175, true, "the child of B"},
      {350, 165, true, "window B"},        {120, 170, false, "A, left of the clip"},
      {420, 170, false, "B, right of it"}, {200, 185, false, "A, above the band"},
      {399, 179, true, "the clip's last pel"},
  };
  for (auto& c : cases) {
    ULONG nWas = At(aBefore, c.x, c.y), nNow = At(aInverted, c.x, c.y);
    EXPECT_EQ(nNow, c.inverted ? (~nWas & 0xFFFFFF) : nWas) << c.what;
  }
  ASSERT_TRUE(WinInvertRect(hps, &aBand));
  EXPECT_EQ(Screen(), aBefore);

  // Without the clip the whole band inverts; the region can go once it is no longer the clip.
  ASSERT_NE(GpiSetClipRegion(hps, 0, nullptr), RGN_ERROR);
  EXPECT_TRUE(GpiDestroyRegion(hps, hRgn));
  ASSERT_TRUE(WinInvertRect(hps, &aBand));
  std::vector<ULONG> aWhole = Screen();
  EXPECT_EQ(At(aWhole, 120, 170), ~At(aBefore, 120, 170) & 0xFFFFFF);
  EXPECT_EQ(At(aWhole, 900, 170), ~At(aBefore, 900, 170) & 0xFFFFFF);
  ASSERT_TRUE(WinInvertRect(hps, &aBand));
  EXPECT_EQ(Screen(), aBefore);
  EXPECT_TRUE(WinReleasePS(hps));
  EXPECT_FALSE(WinReleasePS(hps));
}

}  // namespace
