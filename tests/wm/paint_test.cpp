// Painting: visible regions on the screen, WM_PAINT production, scrolling and kept pels.
#include "wm_fixture.h"

namespace wmtest {
namespace {

class PaintTest : public WmTest {
 protected:
  // Fills a window's whole area through WinGetPS (its own clipping applies).
  static void FillViaGetPS(HWND h, LONG rgb) {
    HPS hps = WinGetPS(h);
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    RECTL r;
    WinQueryWindowRect(h, &r);
    WinFillRect(hps, &r, rgb);
    WinReleasePS(hps);
  }
};

constexpr LONG kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

// A parent with a child, and two overlapping siblings: what a PS of the parent (or the lower
// sibling) may paint over depends on the clip styles.
TEST_F(PaintTest, VisibleRegionsFollowClipStyles) {
  struct Case {
    ULONG parentStyle;
    ULONG lowerStyle;
    ULONG childPel;  // at the child, after the parent filled itself green
    ULONG upperPel;  // where the upper sibling covers the lower one
  } cases[] = {
      {WS_VISIBLE, WS_VISIBLE, kGreen, kRed},
      {WS_VISIBLE | WS_CLIPCHILDREN, WS_VISIBLE, kBlue, kRed},
      {WS_VISIBLE | WS_CLIPCHILDREN, WS_VISIBLE | WS_CLIPSIBLINGS, kBlue, kBlue},
  };
  for (const Case& c : cases) {
    HWND p = Top(100, 100, 200, 100, c.parentStyle);
    HWND child = Child(p, 10, 10, 40, 40);
    HWND lower = Child(p, 100, 10, 50, 50, c.lowerStyle);
    HWND upper = Child(p, 120, 20, 50, 50);
    SetPaintColor(p, kWhite);
    SetPaintColor(child, kBlue);
    SetPaintColor(lower, kBlue);
    SetPaintColor(upper, kBlue);
    Run();
    EXPECT_EQ(PmTestQueryPel(120, 120), static_cast<ULONG>(kBlue));
    FillViaGetPS(p, kGreen);
    FillViaGetPS(lower, kRed);
    EXPECT_EQ(PmTestQueryPel(120, 120), c.childPel);
    EXPECT_EQ(PmTestQueryPel(230, 130), c.upperPel);   // lower ∩ upper
    EXPECT_EQ(PmTestQueryPel(205, 115), static_cast<ULONG>(kRed));  // lower alone
    EXPECT_EQ(PmTestQueryPel(300, 120), PmTestQueryPel(1000, 700));  // outside: the desktop
    WinDestroyWindow(p);
    mTops.clear();
    Run();
  }
}

TEST_F(PaintTest, TopLevelWindowsClipEachOtherAndExposedAreasRepaint) {
  HWND below = Top(100, 100, 100, 100);
  HWND above = Top(150, 150, 100, 100);
  SetPaintColor(below, kRed);
  SetPaintColor(above, kBlue);
  Run();
  FillViaGetPS(below, kGreen);
  EXPECT_EQ(PmTestQueryPel(160, 160), static_cast<ULONG>(kBlue));
  EXPECT_EQ(PmTestQueryPel(110, 110), static_cast<ULONG>(kGreen));
  // Moving the upper one away: the part of the lower window it uncovers gets WM_PAINT.
  WinSetWindowPos(above, 0, 400, 400, 0, 0, SWP_MOVE);
  Run();
  EXPECT_EQ(PmTestQueryPel(160, 160), static_cast<ULONG>(kRed));
  EXPECT_EQ(PmTestQueryPel(410, 410), static_cast<ULONG>(kBlue));
  ULONG desktop = PmTestQueryPel(1000, 10);
  EXPECT_EQ(PmTestQueryPel(240, 240), desktop);
  WinShowWindow(below, FALSE);
  Run();
  EXPECT_EQ(PmTestQueryPel(110, 110), desktop);
}

TEST_F(PaintTest, UpdatesAreHeldBackByUpdateLockAndClearedVisibleBit) {
  HWND h = Top(0, 0, 20, 20);
  Run();
  gLog.clear();
  WinEnableWindowUpdate(h, FALSE);
  WinInvalidateRect(h, nullptr, FALSE);
  Run();
  EXPECT_TRUE(Of(WM_PAINT, h).empty());
  WinEnableWindowUpdate(h, TRUE);  // redrawn at once
  EXPECT_EQ(Of(WM_PAINT, h).size(), 1u);
  gLog.clear();
  WinSetWindowULong(h, QWL_STYLE, WinQueryWindowULong(h, QWL_STYLE) & ~WS_VISIBLE);
  WinInvalidateRect(h, nullptr, FALSE);
  Run();
  EXPECT_TRUE(Of(WM_PAINT, h).empty());
  WinSetWindowULong(h, QWL_STYLE, WinQueryWindowULong(h, QWL_STYLE) | WS_VISIBLE);
  Run();
  EXPECT_EQ(Of(WM_PAINT, h).size(), 1u);
  // WinUpdateWindow paints now; the update rectangle is the invalid one.
  gLog.clear();
  RECTL r{2, 3, 5, 7}, seen{};
  gHandler = [&](HWND w, ULONG msg, MPARAM, MPARAM, MRESULT*) {
    if (msg != WM_PAINT) return false;
    WinEndPaint(WinBeginPaint(w, 0, &seen));
    return true;
  };
  WinInvalidateRect(h, &r, FALSE);
  WinUpdateWindow(h);
  EXPECT_EQ(Of(WM_PAINT, h).size(), 1u);
  EXPECT_TRUE(WinEqualRect(gHab, &seen, &r));
  EXPECT_FALSE(WinQueryUpdateRect(h, nullptr));
}

TEST_F(PaintTest, ScrollMovesPelsAndInvalidatesWhatItExposes) {
  HWND h = Top(100, 100, 40, 40);
  gHandler = [](HWND w, ULONG msg, MPARAM, MPARAM, MRESULT*) {
    if (msg != WM_PAINT) return false;
    RECTL r;
    HPS hps = WinBeginPaint(w, 0, &r);
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    RECTL bottom{0, 0, 40, 20}, top{0, 20, 40, 40};
    WinFillRect(hps, &bottom, kBlue);
    WinFillRect(hps, &top, kRed);
    WinEndPaint(hps);
    return true;
  };
  Run();
  gHandler = nullptr;
  RECTL upd;
  EXPECT_EQ(WinScrollWindow(h, 0, 10, nullptr, nullptr, 0, &upd, SW_INVALIDATERGN), 2);
  EXPECT_EQ(PmTestQueryPel(110, 125), static_cast<ULONG>(kBlue));  // was at y 15
  EXPECT_EQ(PmTestQueryPel(110, 135), static_cast<ULONG>(kRed));
  RECTL expect{0, 0, 40, 10};
  EXPECT_TRUE(WinEqualRect(gHab, &upd, &expect));
  RECTL invalid;
  ASSERT_TRUE(WinQueryUpdateRect(h, &invalid));
  EXPECT_TRUE(WinEqualRect(gHab, &invalid, &expect));
  // Sideways within a part of the window; the exposed strip comes back in a region too.
  WinValidateRect(h, nullptr, FALSE);
  HRGN exposed = GpiCreateRegion(0, 0, nullptr);
  RECTL part{0, 20, 40, 40};
  EXPECT_EQ(WinScrollWindow(h, -5, 0, &part, nullptr, exposed, nullptr, 0), RGN_RECT);
  RECTL box;
  GpiQueryRegionBox(0, exposed, &box);
  RECTL strip{35, 20, 40, 40};
  EXPECT_TRUE(WinEqualRect(gHab, &box, &strip));
  EXPECT_FALSE(WinQueryUpdateRect(h, nullptr));  // without SW_INVALIDATERGN nothing is invalid
  EXPECT_TRUE(WinInvalidateRegion(h, exposed, FALSE));
  ASSERT_TRUE(WinQueryUpdateRect(h, &invalid));
  EXPECT_TRUE(WinEqualRect(gHab, &invalid, &strip));
  GpiDestroyRegion(0, exposed);
  // With SW_SCROLLCHILDREN the children in the area move along.
  HWND child = Child(h, 5, 5, 10, 10, WS_VISIBLE, 1, kHitClass);
  Run();
  gLog.clear();
  WinScrollWindow(h, 3, 4, nullptr, nullptr, 0, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATERGN);
  SWP swp;
  WinQueryWindowPos(child, &swp);
  EXPECT_EQ(swp.x, 8);
  EXPECT_EQ(swp.y, 9);
  EXPECT_EQ(Of(WM_MOVE, child).size(), 1u);
}

// On a resize the window says how its old pels line up with the new size; aligned at the top
// they keep their place under the top edge and only the new area is invalid.
TEST_F(PaintTest, CalcValidRectsKeepsPelsTopLeft) {
  // Size alone with the bottom-left corner fixed: the top edge rises by 20.
  HWND h = Top(100, 100, 40, 40);
  gHandler = [&](HWND, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
    if (msg != WM_CALCVALIDRECTS) return false;
    *r = MRFROMLONG(CVR_ALIGNLEFT | CVR_ALIGNTOP);
    return true;
  };
  Run();
  FillViaGetPS(h, kBlue);
  HPS hps = WinGetPS(h);
  GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  RECTL stripe{0, 35, 40, 40};
  WinFillRect(hps, &stripe, kRed);
  WinReleasePS(hps);
  gLog.clear();
  WinSetWindowPos(h, 0, 0, 0, 50, 60, SWP_SIZE);
  EXPECT_EQ(Of(WM_CALCVALIDRECTS, h).size(), 1u);
  // The red stripe moved up with the top edge (now at y 160).
  EXPECT_EQ(PmTestQueryPel(110, 157), static_cast<ULONG>(kRed));
  EXPECT_EQ(PmTestQueryPel(110, 150), static_cast<ULONG>(kBlue));
  // What is new (the right ten columns and the bottom twenty rows) is invalid, the rest not.
  RECTL invalid;
  ASSERT_TRUE(WinQueryUpdateRect(h, &invalid));
  RECTL all{0, 0, 50, 60};
  EXPECT_TRUE(WinEqualRect(gHab, &invalid, &all));  // bounding box of the L-shaped area
  HPS paint = WinBeginPaint(h, 0, &invalid);
  WinEndPaint(paint);
  // Redraw answer: the whole window is invalid.
  gHandler = [&](HWND, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
    if (msg != WM_CALCVALIDRECTS) return false;
    *r = MRFROMLONG(CVR_REDRAW);
    return true;
  };
  WinSetWindowPos(h, 0, 0, 0, 30, 30, SWP_SIZE);
  ASSERT_TRUE(WinQueryUpdateRect(h, &invalid));
  RECTL small{0, 0, 30, 30};
  EXPECT_TRUE(WinEqualRect(gHab, &invalid, &small));
}

// The library's resize: the window grows down and to the right while its top edge stays on
// the screen (a move with the size). The kept pels stay in place; only the new area paints.
TEST_F(PaintTest, GrowingDownKeepsThePelsUnderTheTopEdge) {
  HWND h = Top(400, 100, 40, 40);
  gHandler = [&](HWND, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
    if (msg != WM_CALCVALIDRECTS) return false;
    *r = MRFROMLONG(CVR_ALIGNLEFT | CVR_ALIGNTOP);
    return true;
  };
  Run();
  FillViaGetPS(h, kBlue);
  HPS hps = WinGetPS(h);
  GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  RECTL stripe{0, 35, 40, 40};
  WinFillRect(hps, &stripe, kRed);
  WinReleasePS(hps);
  SetPaintColor(h, kGreen);
  WinSetWindowPos(h, 0, 400, 80, 50, 60, SWP_MOVE | SWP_SIZE);
  Run();
  EXPECT_EQ(PmTestQueryPel(410, 137), static_cast<ULONG>(kRed));   // kept, in place
  EXPECT_EQ(PmTestQueryPel(410, 110), static_cast<ULONG>(kBlue));  // kept
  EXPECT_EQ(PmTestQueryPel(410, 85), static_cast<ULONG>(kGreen));  // new rows
  EXPECT_EQ(PmTestQueryPel(445, 137), static_cast<ULONG>(kGreen)); // new columns
}

TEST_F(PaintTest, KeptPelsLeaveOnlyTheNewAreaInvalid) {
  HWND h = Top(100, 100, 40, 40);
  gHandler = [&](HWND, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
    if (msg != WM_CALCVALIDRECTS) return false;
    *r = MRFROMLONG(CVR_ALIGNLEFT | CVR_ALIGNTOP);
    return true;
  };
  Run();
  WinSetWindowPos(h, 0, 0, 0, 40, 60, SWP_SIZE);  // taller only: new rows at the bottom
  RECTL invalid;
  ASSERT_TRUE(WinQueryUpdateRect(h, &invalid));
  RECTL bottom{0, 0, 40, 20};
  EXPECT_TRUE(WinEqualRect(gHab, &invalid, &bottom));
}


// Placed together (WinSetMultWindowPos), overlapping windows end with the screen they have when
// placed one by one and with a full repaint: what each move uncovers is repainted once at the
// end, and a window that keeps its pels while it is resized keeps none that an earlier move of
// the same batch left stale.
TEST_F(PaintTest, WindowsPlacedTogetherLeaveTheScreenTheyLeaveOneByOne) {
  HWND parent = Top(40, 40, 640, 420, WS_VISIBLE | WS_CLIPCHILDREN);
  SetPaintColor(parent, kWhite);
  std::vector<HWND> kids;
  std::vector<SWP> cascaded;
  for (LONG i = 0; i < 12; ++i) {
    HWND c = Child(parent, 10 + 22 * i, 200 - 14 * i, 260, 190, WS_VISIBLE | WS_CLIPSIBLINGS,
                   (ULONG)(10 + i));
    SetPaintColor(c, 0x0F0000 * (i + 1) + 0x000A00 * (12 - i) + 0x11 * (i % 3));
    kids.push_back(c);
    cascaded.push_back(SWP{SWP_MOVE | SWP_SIZE, 190, 260, 200 - 14 * i, 10 + 22 * i, 0, c, 0, 0});
  }
  HWND floating = Top(300, 250, 200, 160);  // a top-level window over part of them
  SetPaintColor(floating, kGreen);
  Run();
  // Tiles of differing sizes: some windows shrink (keeping pels), some grow, all move; the
  // upper ones first, so that they uncover the lower ones before those move.
  std::vector<SWP> tiled;
  for (LONG i = 11; i >= 0; --i)
    tiled.push_back(SWP{SWP_MOVE | SWP_SIZE, 130 - 10 * (i % 2), 150 + 8 * (i % 3),
                        10 + 135 * (i / 4), 10 + 155 * (i % 4), 0, kids[i], 0, 0});
  tiled.push_back(SWP{SWP_MOVE, 0, 0, 60, 20, 0, floating, 0, 0});
  const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  auto screen = [&] {
    std::vector<ULONG> bits((size_t)(cx * cy));
    EXPECT_EQ(PmTestCapture(HWND_DESKTOP, nullptr, bits.data(), (ULONG)bits.size()),
              (ULONG)bits.size());
    return bits;
  };
  auto place = [&](const std::vector<SWP>& to, bool together) {
    if (together)
      EXPECT_TRUE(WinSetMultWindowPos(0, to.data(), (ULONG)to.size()));
    else
      for (const SWP& r : to) WinSetWindowPos(r.hwnd, 0, r.x, r.y, r.cx, r.cy, r.fl);
    Run();
  };
  std::vector<SWP> back = cascaded;
  back.push_back(SWP{SWP_MOVE, 0, 0, 250, 300, 0, floating, 0, 0});
  place(tiled, false);
  std::vector<ULONG> oneByOne = screen();
  place(back, false);
  place(tiled, true);
  std::vector<ULONG> together = screen();
  EXPECT_TRUE(oneByOne == together);
  WinInvalidateRect(HWND_DESKTOP, nullptr, TRUE);
  Run();
  EXPECT_TRUE(screen() == together);
  // And back again, together: the cascade over the white parent as a full repaint gives it.
  place(back, true);
  std::vector<ULONG> again = screen();
  WinInvalidateRect(HWND_DESKTOP, nullptr, TRUE);
  Run();
  EXPECT_TRUE(screen() == again);
}

}  // namespace
}  // namespace wmtest
