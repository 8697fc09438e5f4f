// The screen's damage: what a display uploads is what changed, and nothing else.
#include "internal/scoped_region.h"
#include "internal/surface.h"
#include "wm_fixture.h"

namespace wmtest {
namespace {

class DamageTest : public WmTest {
 protected:
  // The damage since the last call, as its extents and its box count.
  pixman_box32_t Take(int* boxes = nullptr) {
    pm::ScopedRegion r;
    pm::TakeDamage(r);
    int n = 0;
    pixman_region32_rectangles(r, &n);
    if (boxes) *boxes = n;
    return n ? *pixman_region32_extents(r) : pixman_box32_t{0, 0, 0, 0};
  }
};

TEST_F(DamageTest, DrawingScrollingAndTheCursorDamageWhatTheyChange) {
  HWND w = Top(100, 200, 300, 150);
  Run();
  Take();  // the first answer is the whole screen; from here on only what changed
  pixman_box32_t none = Take();
  EXPECT_EQ(none.x2, none.x1) << "nothing drawn, nothing damaged";

  HPS hps = WinGetPS(w);
  RECTL r{10, 20, 26, 36};  // 16 x 16 pels of the window
  WinFillRect(hps, &r, CLR_RED);
  POINTL p{40, 50};
  GpiMove(hps, &p);
  POINTL q{55, 65};
  GpiBox(hps, DRO_FILL, &q, 0, 0);
  WinReleasePS(hps);
  int n = 0;
  pixman_box32_t d = Take(&n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(d.x1, 110);
  EXPECT_EQ(d.y1, 220);
  EXPECT_EQ(d.x2, 156);
  EXPECT_EQ(d.y2, 266);

  RECTL scroll{0, 0, 100, 100};
  WinScrollWindow(w, 0, 10, &scroll, &scroll, 0, nullptr, 0);
  d = Take();
  EXPECT_GE(d.x1, 100);
  EXPECT_LE(d.x2, 200);
  EXPECT_GE(d.y1, 200);
  EXPECT_LE(d.y2, 300);
  Run();
  Take();

  WinCreateCursor(w, 5, 5, 2, 12, CURSOR_SOLID, nullptr);
  WinShowCursor(w, TRUE);
  d = Take();
  EXPECT_EQ(d.x1, 105);
  EXPECT_EQ(d.y1, 205);
  EXPECT_EQ(d.x2, 107);
  EXPECT_EQ(d.y2, 217);
  WinDestroyCursor(w);
}

}  // namespace
}  // namespace wmtest
