// Device contexts, presentation spaces, colour tables, attributes and bundles, saved states,
// page mapping, draw control and boundary data.
#include <functional>
#include <memory>
#include <thread>

#include "canvas.h"

using gpitest::Box;
using gpitest::Canvas;
using gpitest::LineTo;
using gpitest::Move;

namespace {

TEST(GpiDevice, MemoryAndInfoContextsReportScreenCaps) {
  const char* token = "*";
  // The count of 4 passed with this array covers its null entries as well; the info context below
  // opens with no data at all.
  PSZ data[4] = {nullptr, const_cast<PSZ>("DISPLAY"), nullptr, nullptr};
  HDC mem = DevOpenDC(0, OD_MEMORY, token, 4, data, 0);
  HDC info = DevOpenDC(0, OD_INFO, token, 0, nullptr, 0);
  ASSERT_NE(mem, 0u);
  ASSERT_NE(info, 0u);
  struct Item {
    LONG item, want;
  } items[] = {{CAPS_HORIZONTAL_RESOLUTION, 3790}, {CAPS_VERTICAL_RESOLUTION, 3790},
               {CAPS_COLORS, 16777216}, {CAPS_COLOR_PLANES, 1}, {CAPS_COLOR_BITCOUNT, 24},
               {CAPS_HORIZONTAL_FONT_RES, 96}, {CAPS_VERTICAL_FONT_RES, 96}};
  for (HDC dc : {mem, info}) {
    for (const Item& it : items) {
      // No expected value is -1, so a query that reports success without storing anything is
      // caught.
      LONG v = -1;
      EXPECT_TRUE(DevQueryCaps(dc, it.item, 1, &v));
      EXPECT_EQ(v, it.want) << "item " << it.item;
    }
  }
  // Both ways the class library turns pels per metre into pels per inch give 96.
  LONG res = 0;
  DevQueryCaps(mem, CAPS_HORIZONTAL_RESOLUTION, 1, &res);
  // Both divisions truncate: 379000 / 3937 is about 96.3 and 37900 / 394 about 96.2, so either way
  // gives 96.
  EXPECT_EQ(res * 100 / 3937, 96);
  EXPECT_EQ(res * 10 / 394, 96);
  // A memory DC made compatible with another takes its format.
  HDC comp = DevOpenDC(0, OD_MEMORY, token, 0, nullptr, mem);
  LONG bits = 0;
  EXPECT_TRUE(DevQueryCaps(comp, CAPS_COLOR_BITCOUNT, 1, &bits));
  EXPECT_EQ(bits, 24);
  EXPECT_EQ(DevCloseDC(comp), DEV_OK);
  EXPECT_FALSE(DevQueryCaps(comp, CAPS_COLORS, 1, &bits));  // closed
  EXPECT_EQ(DevCloseDC(mem), DEV_OK);
  EXPECT_EQ(DevCloseDC(info), DEV_OK);
}

TEST(GpiDevice, OtherDeviceTypesComeFromTheirFactories) {
  // The platform's own metafile DC closes into a metafile.
  HDC own = DevOpenDC(0, OD_METAFILE, "*", 0, nullptr, 0);
  ASSERT_NE(own, 0u);
  // Closing this kind of DC returns a metafile handle in place of DEV_OK. The caller then owns the
  // metafile and has to delete it.
  HMF made = DevCloseDC(own);
  EXPECT_GT(GpiQueryMetaFileLength(made), 0);
  GpiDeleteMetaFile(made);
  // The call returns the factory it replaces. The registration outlasts this test, so old is kept
  // and put back at the end.
  pm::DcFactory old = pm::SetDcFactory(OD_METAFILE, [](HAB hab, LONG type, PCSZ, LONG, PDEVOPENDATA, HDC) -> HDC {
    auto dc = std::make_unique<pm::DeviceContext>();
    dc->hab = hab;
    dc->type = type;
    dc->kind = pm::DcKind::Metafile;
    dc->width = 300;
    // The value returned here becomes the result of DevCloseDC, which is how a device made by a
    // factory hands over its metafile.
    dc->onClose = [](pm::DeviceContext&) -> HMF { return 0x4D460001u; };
    // Ownership of the context moves into the call, so dc must not be used afterwards.
    return pm::CreateDeviceContext(std::move(dc));
  });
  HDC dc = DevOpenDC(0, OD_METAFILE, "*", 0, nullptr, 0);
  ASSERT_NE(dc, 0u);
  LONG w = 0;
  DevQueryCaps(dc, CAPS_WIDTH, 1, &w);
  // The width of 300 was set by the factory above, so the query is answered from the context it
  // made.
  EXPECT_EQ(w, 300);
  EXPECT_EQ(DevCloseDC(dc), 0x4D460001u);
  pm::SetDcFactory(OD_METAFILE, nullptr);
  EXPECT_EQ(DevOpenDC(0, OD_METAFILE, "*", 0, nullptr, 0), 0u);  // no factory, no DC
  pm::SetDcFactory(OD_METAFILE, old);
}

TEST(GpiDevice, CreateAssociateDestroy) {
  HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
  SIZEL size = {0, 0};
  HPS ps = GpiCreatePS(0, dc, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
  ASSERT_NE(ps, 0u);
  EXPECT_EQ(GpiQueryDevice(ps), dc);
  // A DC takes one PS.
  EXPECT_EQ(GpiCreatePS(0, dc, &size, PU_PELS | GPIA_ASSOC), 0u);
  // Without a bitmap nothing is drawn, but drawing is accepted and bounded.
  GpiSetDrawControl(ps, DCTL_BOUNDARY, DCTL_ON);
  // Box corners are inclusive while the boundary's right and top are exclusive: a box from (2, 3)
  // to (9, 5) gives right 10 and top 6.
  Box(ps, DRO_FILL, 2, 3, 9, 5);
  RECTL b;
  EXPECT_TRUE(GpiQueryBoundaryData(ps, &b));
  EXPECT_EQ(b.xLeft, 2);
  EXPECT_EQ(b.yBottom, 3);
  EXPECT_EQ(b.xRight, 10);
  EXPECT_EQ(b.yTop, 6);
  // Disassociated, the PS still collects boundary data.
  EXPECT_TRUE(GpiAssociate(ps, 0));
  EXPECT_EQ(GpiQueryDevice(ps), 0u);
  // The reset drops the box's extents, so what follows comes from the line alone. With no device
  // to clip against, the negative x is kept; the far end (20, 7) gives right 21 and top 8.
  GpiResetBoundaryData(ps);
  Move(ps, -4, 1);
  LineTo(ps, 20, 7);
  EXPECT_TRUE(GpiQueryBoundaryData(ps, &b));
  EXPECT_EQ(b.xLeft, -4);
  EXPECT_EQ(b.xRight, 21);
  EXPECT_EQ(b.yTop, 8);
  EXPECT_TRUE(GpiAssociate(ps, dc));
  EXPECT_TRUE(GpiDestroyPS(ps));
  // A second destroy must fail, and queries on the dead handle give 0. The DC is separate from the
  // space and is closed on its own afterwards.
  EXPECT_FALSE(GpiDestroyPS(ps));
  EXPECT_EQ(GpiQueryDevice(ps), 0u);
  DevCloseDC(dc);
}

TEST(GpiDevice, DisplayOffDrawsNothingButKeepsTheBoundary) {
  Canvas cv(20, 20);
  GpiSetDrawControl(cv.hps, DCTL_DISPLAY, DCTL_OFF);
  GpiSetDrawControl(cv.hps, DCTL_BOUNDARY, DCTL_ON);
  EXPECT_EQ(GpiQueryDrawControl(cv.hps, DCTL_DISPLAY), DCTL_OFF);
  // Black on a white canvas, so counting pels of value 0 finds anything that was drawn despite the
  // display being off.
  GpiSetColor(cv.hps, 0);
  Box(cv.hps, DRO_OUTLINEFILL, 4, 4, 12, 15, 4, 4);
  EXPECT_EQ(cv.Count(0), 0u);
  RECTL b;
  GpiQueryBoundaryData(cv.hps, &b);
  EXPECT_EQ(b.xLeft, 4);
  EXPECT_EQ(b.yBottom, 4);
  // Rounded corners do not shrink the extents: 4 to 12 inclusive is 9 pels wide, and 4 to 15 is 12
  // high.
  EXPECT_EQ(b.xRight - b.xLeft, 9);
  EXPECT_EQ(b.yTop - b.yBottom, 12);
}

TEST(GpiColor, IndexModeDefaultTableAndRgbMode) {
  Canvas cv(4, 4);
  // The canvas starts in RGB mode; back to the default table.
  EXPECT_TRUE(GpiCreateLogColorTable(cv.hps, LCOL_RESET, LCOLF_CONSECRGB, 0, 0, nullptr));
  struct Case {
    LONG index;
    uint32_t rgb;
  } cases[] = {{CLR_BLUE, 0x0000FF}, {CLR_RED, 0xFF0000}, {CLR_NEUTRAL, 0x000000},
               {CLR_BACKGROUND, 0xFFFFFF}, {CLR_PALEGRAY, 0xCCCCCC}, {CLR_WHITE, 0xFFFFFF},
               {CLR_BLACK, 0x000000}};
  for (const Case& c : cases) {
    EXPECT_EQ(GpiQueryRGBColor(cv.hps, 0, c.index), static_cast<LONG>(c.rgb)) << c.index;
    // The index goes through drawing as well as through the query, so the pel on the canvas must
    // agree with the table. The same pel is overwritten in each round.
    GpiSetColor(cv.hps, c.index);
    POINTL p = {1, 1};
    GpiSetPel(cv.hps, &p);
    EXPECT_EQ(cv.At(1, 1), c.rgb) << c.index;
  }
  // In index mode a pel reads back as the nearest index.
  cv.Set(2, 2, 0xFE0101);
  POINTL q = {2, 2};
  // 0xFE0101 is one step away from pure red in each channel, so no table entry matches it exactly
  // and the search for the nearest one has to pick red.
  EXPECT_EQ(GpiQueryPel(cv.hps, &q), CLR_RED);
  EXPECT_EQ(GpiQueryColorIndex(cv.hps, 0, 0x000080), CLR_DARKBLUE);
  // Loaded entries.
  const LONG table[] = {0x123456, 0x654321};
  // Loading starts at index 16, so index 17 is the second value of the table.
  EXPECT_TRUE(GpiCreateLogColorTable(cv.hps, 0, LCOLF_CONSECRGB, 16, 2, table));
  EXPECT_EQ(GpiQueryRGBColor(cv.hps, 0, 17), 0x654321);
  // RGB mode: values are colours; the negative indices keep their meaning.
  EXPECT_TRUE(GpiCreateLogColorTable(cv.hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr));
  // The same pel that read as CLR_RED in index mode now reads back as its exact colour.
  EXPECT_EQ(GpiQueryPel(cv.hps, &q), 0xFE0101);
  GpiSetColor(cv.hps, 0x00ABCD);
  GpiSetPel(cv.hps, &q);
  EXPECT_EQ(cv.At(2, 2), 0x00ABCDu);
  GpiSetColor(cv.hps, CLR_WHITE);
  GpiSetPel(cv.hps, &q);
  EXPECT_EQ(cv.At(2, 2), 0xFFFFFFu);
  EXPECT_EQ(GpiQueryNearestColor(cv.hps, 0, 0x123457), 0x123457);
  POINTL outside = {9, 9};
  EXPECT_EQ(GpiQueryPel(cv.hps, &outside), CLR_ERROR);
  // System colours are valid colour attributes in both modes.
  for (LONG sys : {SYSCLR_WINDOW, SYSCLR_BUTTONMIDDLE}) {
    GpiSetColor(cv.hps, sys);
    GpiSetPel(cv.hps, &q);
    // The expected value comes from the window manager at run time, so the test does not depend on
    // a particular colour scheme. The mask leaves the three colour bytes for the comparison.
    EXPECT_EQ(cv.At(2, 2), static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, sys, 0)) & 0xFFFFFF);
  }
}

TEST(GpiColor, Palettes) {
  // The top byte of an entry holds flags and the lower three the colour; of these entries just the
  // second has a flag set.
  const ULONG entries[] = {0x000000, 0x01FF0000, 0x0000FF00};
  HPAL pal = GpiCreatePalette(0, LCOL_PURECOLOR, LCOLF_CONSECRGB, 3, entries);
  ASSERT_NE(pal, 0u);
  Canvas cv(2, 2);
  EXPECT_EQ(GpiSelectPalette(cv.hps, pal), 0u);
  ULONG changed = 99;
  EXPECT_EQ(WinRealizePalette(0, cv.hps, &changed), 0);
  // Only the entry marked for animation changes.
  const ULONG anim[] = {0x01123456, 0x01654321};
  // Two entries are offered from index 1 on, but the result is 1: entry 1 takes the new colour,
  // and entry 2, which has no flag, keeps 0x0000FF00.
  EXPECT_EQ(GpiAnimatePalette(pal, LCOLF_CONSECRGB, 1, 2, anim), 1);
  ULONG got[3] = {};
  EXPECT_EQ(GpiQueryPaletteInfo(pal, 0, 0, 0, 3, got), 3);
  EXPECT_EQ(got[1], 0x01123456u);
  EXPECT_EQ(got[2], 0x0000FF00u);
  // Selecting a palette returns the one selected before, so passing 0 gives pal back and releases
  // it from the space before it is deleted.
  EXPECT_EQ(GpiSelectPalette(cv.hps, 0), pal);
  EXPECT_TRUE(GpiDeletePalette(pal));
  EXPECT_FALSE(GpiDeletePalette(pal));
}

TEST(GpiAttrs, BundlesSetQueryAndDefaults) {
  Canvas cv(4, 4);
  LINEBUNDLE lb = {};
  lb.lColor = 0x112233;
  lb.lGeomWidth = 4;
  lb.usType = LINETYPE_DOT;
  lb.usEnd = LINEEND_ROUND;
  lb.usJoin = LINEJOIN_ROUND;
  // The mask 0x1E1 has five bits set, one for each field filled in above. Fields outside the mask
  // are not applied, whatever the bundle holds.
  ASSERT_TRUE(GpiSetAttrs(cv.hps, PRIM_LINE, 0x1E1, 0, &lb));
  EXPECT_EQ(GpiQueryLineWidthGeom(cv.hps), 4);
  EXPECT_EQ(GpiQueryLineType(cv.hps), LINETYPE_DOT);
  EXPECT_EQ(GpiQueryLineEnd(cv.hps), LINEEND_ROUND);
  EXPECT_EQ(GpiQueryLineJoin(cv.hps), LINEJOIN_ROUND);
  EXPECT_EQ(GpiQueryColor(cv.hps), 0x112233);
  AREABUNDLE ab = {};
  ab.lColor = 0x445566;
  ab.lBackColor = 0x778899;
  ab.usBackMixMode = BM_OVERPAINT;
  ab.usSymbol = PATSYM_DIAG1;
  ASSERT_TRUE(GpiSetAttrs(cv.hps, PRIM_AREA, 0x2B, 0, &ab));
  AREABUNDLE q = {};
  q.usSet = 77;  // outside the mask: left as it was
  // This mask is the 0x2B used for setting without its 0x02 bit, the one for the background
  // colour. That is why q.lBackColor stays 0 although 0x778899 was set.
  EXPECT_NE(GpiQueryAttrs(cv.hps, PRIM_AREA, 0x29, &q), GPI_ALTERROR);
  EXPECT_EQ(q.lColor, 0x445566);
  EXPECT_EQ(q.usBackMixMode, BM_OVERPAINT);
  EXPECT_EQ(q.usSymbol, PATSYM_DIAG1);
  EXPECT_EQ(q.lBackColor, 0);
  EXPECT_EQ(q.usSet, 77);
  // The default mask puts attributes back.
  ASSERT_TRUE(GpiSetAttrs(cv.hps, PRIM_AREA, 0, ABB_SYMBOL | ABB_COLOR, nullptr));
  EXPECT_EQ(GpiQueryPattern(cv.hps), PATSYM_DEFAULT);
  // Bad values are refused and change nothing.
  lb.usType = 42;
  // The mask asks for a valid colour together with the bad type 42. One bad field refuses the call
  // as a whole, so callers never get half a bundle applied.
  EXPECT_FALSE(GpiSetAttrs(cv.hps, PRIM_LINE, LBB_TYPE | LBB_COLOR, 0, &lb));
  EXPECT_EQ(GpiQueryLineType(cv.hps), LINETYPE_DOT);
  EXPECT_FALSE(GpiSetAttrs(cv.hps, 99, 1, 0, &lb));
  EXPECT_FALSE(GpiSetMix(cv.hps, 55));
  // Image colours for 1-bit images.
  IMAGEBUNDLE ib = {CLR_WHITE, CLR_BLACK, 0, 0};
  EXPECT_TRUE(GpiSetAttrs(cv.hps, PRIM_IMAGE, IBB_COLOR | IBB_BACK_COLOR, 0, &ib));
  IMAGEBUNDLE iq = {};
  GpiQueryAttrs(cv.hps, PRIM_IMAGE, IBB_COLOR | IBB_BACK_COLOR, &iq);
  EXPECT_EQ(iq.lColor, CLR_WHITE);
  EXPECT_EQ(iq.lBackColor, CLR_BLACK);
  // Character bundle: a zero angle counts as (1, 0).
  CHARBUNDLE cb = {};
  cb.lColor = 0x808080;
  cb.usSet = 3;
  EXPECT_TRUE(GpiSetAttrs(cv.hps, PRIM_CHAR, 0x19 | CBB_ANGLE, 0, &cb));
  CHARBUNDLE cq = {};
  GpiQueryAttrs(cv.hps, PRIM_CHAR, CBB_SET | CBB_ANGLE, &cq);
  EXPECT_EQ(cq.usSet, 3);
  EXPECT_EQ(cq.ptlAngle.x, 1);
}

TEST(GpiAttrs, SaveRestoreAndReset) {
  Canvas cv(20, 20);
  GpiSetColor(cv.hps, 0xFF0000);
  RECTL clip = {0, 0, 5, 5};
  // Right and top are exclusive here, so this clip holds 5 x 5 = 25 pels, the number checked after
  // the restore.
  GpiIntersectClipRectangle(cv.hps, &clip);
  Move(cv.hps, 3, 4);
  LONG id = GpiSavePS(cv.hps);
  EXPECT_EQ(id, 1);
  GpiSetColor(cv.hps, 0x00FF00);
  GpiSetClipPath(cv.hps, 0, SCP_RESET);
  GpiCreateLogColorTable(cv.hps, LCOL_RESET, LCOLF_CONSECRGB, 0, 0, nullptr);
  Move(cv.hps, 9, 9);
  EXPECT_EQ(GpiSavePS(cv.hps), 2);
  // A positive number names a saved state and drops it along with those saved later. Nothing is
  // left on the stack then, so the relative restore by -1 has to fail.
  EXPECT_TRUE(GpiRestorePS(cv.hps, 1));  // back past both saves
  EXPECT_FALSE(GpiRestorePS(cv.hps, -1));
  EXPECT_EQ(GpiQueryColor(cv.hps), 0xFF0000);
  POINTL cp;
  GpiQueryCurrentPosition(cv.hps, &cp);
  EXPECT_EQ(cp.x, 3);  // the current position is part of the saved state
  EXPECT_EQ(cp.y, 4);
  Box(cv.hps, DRO_FILL, 0, 0, 19, 19);
  // The box covers the canvas, yet 25 pels are red. The clip that was reset after the save is
  // back, and the colour is again taken as an RGB value although index mode was switched on in
  // between.
  EXPECT_EQ(cv.Count(0xFF0000), 25u);  // the saved clip came back with the state
  // The window manager's reset gives default attributes, clip and colour table.
  pm::ResetSurfacePS(cv.hps, 0, 0, 20, 20, nullptr);
  EXPECT_EQ(GpiQueryColor(cv.hps), CLR_DEFAULT);
  EXPECT_EQ(GpiQueryMix(cv.hps), FM_DEFAULT);
  Box(cv.hps, DRO_FILL, 0, 0, 19, 19);
  // All 20 x 20 pels turn black, the red ones included, so no part of the old clip survived the
  // reset.
  EXPECT_EQ(cv.Count(0x000000), 400u);
}

TEST(GpiPage, ViewportMapsAndTranslates) {
  Canvas cv(40, 40);
  RECTL vp;
  EXPECT_TRUE(GpiQueryPageViewport(cv.hps, &vp));
  EXPECT_EQ(vp.xRight, 40);
  EXPECT_EQ(vp.yTop, 40);
  // A shifted viewport moves everything, clip rectangles included.
  RECTL shifted = {10, 5, 50, 45};
  EXPECT_TRUE(GpiSetPageViewport(cv.hps, &shifted));
  GpiSetColor(cv.hps, 0);
  POINTL p = {0, 0};
  GpiSetPel(cv.hps, &p);
  // The viewport keeps its size of 40 x 40 and starts at (10, 5), so page (0, 0) lands there.
  EXPECT_EQ(cv.At(10, 5), 0u);
  // A doubled viewport scales.
  RECTL twice = {0, 0, 80, 80};
  GpiSetPageViewport(cv.hps, &twice);
  POINTL q = {7, 3};
  cv.Fill(0xFFFFFF);
  GpiSetPel(cv.hps, &q);
  // A viewport of 80 over a page of 40 doubles coordinates: (7, 3) becomes (14, 6).
  EXPECT_EQ(cv.At(14, 6), 0u);
  // An empty viewport keeps the natural size at its left and top.
  RECTL empty = {3, 30, 3, 30};
  // Left equals right and bottom equals top, which would leave nothing to scale to. The page size
  // is used in its place, giving a right edge of 43 and a bottom of -10.
  GpiSetPageViewport(cv.hps, &empty);
  GpiQueryPageViewport(cv.hps, &vp);
  EXPECT_EQ(vp.xLeft, 3);
  EXPECT_EQ(vp.yTop, 30);
  EXPECT_EQ(vp.xRight - vp.xLeft, 40);
  EXPECT_EQ(vp.yTop - vp.yBottom, 40);
  SIZEL page;
  // The page size is a property of the space and stays 40 through the viewport changes above.
  EXPECT_EQ(GpiQueryPS(cv.hps, &page) & PS_UNITS, static_cast<ULONG>(PU_PELS));
  EXPECT_EQ(page.cx, 40);
}

TEST(GpiSurface, WindowPSOriginClipAndTarget) {
  // A 30x20 window at (10, 5) of a 64x48 surface, visible only in its left half.
  std::vector<uint32_t> pels(64 * 48, 0xFFFFFF);
  pm::Surface s;
  // The surface points into the vector and does not own the memory, so pels must outlive the
  // drawing and must not be resized. The stride is in bytes, four for each pel.
  s.bits = pels.data();
  s.width = 64;
  s.height = 48;
  s.stride = 64 * 4;
  pixman_region32_t vis;
  // The visible region is in surface coordinates: x from 10 up to but not including 25, which is
  // columns 0 to 14 of the window.
  pixman_region32_init_rect(&vis, 10, 5, 15, 20);
  HPS hps = pm::CreateSurfacePS(0, &s, 10, 5, 30, 20, &vis, 77);
  ASSERT_NE(hps, 0u);
  EXPECT_EQ(pm::SurfacePSWindow(hps), 77u);
  uint64_t gen = s.generation.Load();
  GpiSetColor(hps, CLR_RED);
  Box(hps, DRO_FILL, 0, 0, 29, 19);
  EXPECT_GT(s.generation.Load(), gen);
  size_t red = 0;
  for (uint32_t v : pels) red += v == 0xFF0000;
  // The box fills the 30 x 20 window, but the visible region lets 15 columns of 20 rows through.
  EXPECT_EQ(red, 15u * 20u);
  EXPECT_EQ(s.Row(5)[10], 0xFF0000u);   // window (0, 0)
  EXPECT_EQ(s.Row(5)[25], 0xFFFFFFu);   // hidden half
  pm::Surface* got = nullptr;
  LONG ox = 0, oy = 0;
  pixman_region32_t clip;
  // The caller owns this region: it has to be initialised before the call fills it, and released
  // at the end of the test.
  pixman_region32_init(&clip);
  EXPECT_TRUE(pm::SurfacePSTarget(hps, &got, &ox, &oy, &clip));
  EXPECT_EQ(got, &s);
  EXPECT_EQ(ox, 10);
  EXPECT_EQ(oy, 5);
  const pixman_box32_t* e = pixman_region32_extents(&clip);
  // The clip comes back in surface coordinates, like the region passed in, and not relative to the
  // window's origin.
  EXPECT_EQ(e->x1, 10);
  EXPECT_EQ(e->x2, 25);
  // Moved and fully visible after a reset.
  pm::ResetSurfacePS(hps, 0, 0, 30, 20, nullptr);
  Box(hps, DRO_FILL, 0, 0, 0, 0);
  // The reset also put back the default colour, so this single pel is black and not red.
  EXPECT_EQ(s.Row(0)[0], 0x000000u);
  pm::DestroySurfacePS(hps);
  EXPECT_FALSE(pm::SurfacePSTarget(hps, &got, &ox, &oy, &clip));
  pixman_region32_fini(&clip);
  pixman_region32_fini(&vis);
}

// Every primitive moves the surface generation once its pels are written (the display
// repaints on it), whichever way its pels are written.
TEST(GpiSurface, DrawingMovesTheGeneration) {
  Canvas cv(40, 30);
  HPS h = cv.hps;
  ARCPARAMS ap = {5, 4, 0, 0};
  GpiSetArcParams(h, &ap);
  POINTL tri[3] = {{5, 5}, {30, 8}, {12, 25}};
  POINTL zig[3] = {{20, 20}, {25, 5}, {35, 25}};
  POINTL flat[3] = {{5, 5}, {20, 9}, {35, 13}};  // no inside: only the boundary shows
  // The cases share one space, so one that changes an attribute must put it back, as the dotted
  // line does with the line type. The arc parameters set above serve both ellipses.
  struct Case {
    const char* what;
    std::function<void()> draw;
  } cases[] = {
      {"line", [&] { Move(h, 1, 1); LineTo(h, 30, 17); }},
      {"polyline", [&] { Move(h, 2, 28); GpiPolyLine(h, 3, zig); }},
      {"dotted line", [&] { GpiSetLineType(h, LINETYPE_DOT); Move(h, 0, 3); LineTo(h, 39, 3); GpiSetLineType(h, LINETYPE_SOLID); }},
      {"polygon with boundary", [&] { POLYGON pg = {3, tri}; GpiPolygons(h, 1, &pg, POLYGON_ALTERNATE, POLYGON_INCL); }},
      {"flat polygon", [&] { POLYGON pg = {3, flat}; GpiPolygons(h, 1, &pg, POLYGON_ALTERNATE, POLYGON_INCL); }},
      {"filled ellipse", [&] { Move(h, 20, 15); GpiFullArc(h, DRO_FILL, MAKEFIXED(1, 0)); }},
      {"outlined ellipse", [&] { Move(h, 20, 15); GpiFullArc(h, DRO_OUTLINE, MAKEFIXED(1, 0)); }},
  };
  for (const Case& c : cases) {
    cv.Fill(0xFFFFFF);
    // Read after the fill, so that a change counted for the fill cannot pass for one made by the
    // drawing.
    uint64_t gen = cv.Generation();
    GpiSetColor(h, CLR_BLUE);
    c.draw();
    EXPECT_FALSE(cv.Marked().empty()) << c.what;
    EXPECT_GT(cv.Generation(), gen) << c.what;
  }
}

}  // namespace

namespace {

// Makes a bitmap without initial bits: the option is 0 and both data pointers are null. The caller
// owns the handle and has to delete it.
HBITMAP MakeBitmap(HPS hps, ULONG cx, ULONG cy, USHORT bits) {
  BITMAPINFOHEADER2 h = {};
  h.cbFix = sizeof h;
  h.cx = cx;
  h.cy = cy;
  h.cPlanes = 1;
  h.cBitCount = bits;
  return GpiCreateBitmap(hps, &h, 0, nullptr, nullptr);
}

TEST(GpiMemory, DrawingLandsInTheSelectedBitmapOnly) {
  HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
  SIZEL size = {0, 0};
  HPS ps = GpiCreatePS(0, dc, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
  GpiCreateLogColorTable(ps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  GpiSetColor(ps, 0x00FF00);
  Box(ps, DRO_FILL, 0, 0, 9, 9);  // no bitmap yet: nothing to draw on
  HBITMAP bm = MakeBitmap(ps, 12, 8, 24);
  ASSERT_NE(bm, 0u);
  EXPECT_EQ(GpiSetBitmap(ps, bm), 0u);
  LONG w = 0;
  DevQueryCaps(dc, CAPS_WIDTH, 1, &w);
  // The memory DC has no fixed size of its own; its width follows the bitmap now selected into it.
  EXPECT_EQ(w, 12);
  GpiSetColor(ps, 0xFF0000);
  Box(ps, DRO_FILL, -5, -5, 100, 100);  // clipped to the bitmap
  Box(ps, DRO_OUTLINE, 2, 2, 5, 4);
  POINTL in = {3, 3}, edge = {2, 2}, out = {12, 0};
  EXPECT_EQ(GpiQueryPel(ps, &in), 0xFF0000);
  EXPECT_EQ(GpiQueryPel(ps, &edge), 0xFF0000);
  // The bitmap is 12 wide, so x = 12 is the first column outside it.
  EXPECT_EQ(GpiQueryPel(ps, &out), CLR_ERROR);
  std::vector<uint32_t> pels;
  LONG pw = 0, ph = 0;
  ASSERT_TRUE(pm::ReadPSPels(ps, &pels, &pw, &ph));
  EXPECT_EQ(pw, 12);
  EXPECT_EQ(ph, 8);
  // Checking the entire bitmap for red also proves that the green box drawn before the selection
  // was dropped and not kept for later.
  for (uint32_t v : pels) EXPECT_EQ(v, 0xFF0000u);
  std::vector<uint32_t> viaDc, viaBitmap;
  ASSERT_TRUE(pm::ReadDCPels(dc, &viaDc, &pw, &ph));
  ASSERT_TRUE(pm::ReadBitmapPels(bm, &viaBitmap, &pw, &ph));
  // The same pels can be read through the space, the DC or the bitmap handle, and the three ways
  // must agree in content and row order.
  EXPECT_EQ(viaDc, pels);
  EXPECT_EQ(viaBitmap, pels);
  // The bitmap is taken out of the space before it is deleted, since a selected bitmap cannot be
  // deleted; then the space goes, and the DC last.
  GpiSetBitmap(ps, 0);
  GpiDeleteBitmap(bm);
  GpiDestroyPS(ps);
  DevCloseDC(dc);
}

TEST(GpiMemory, BitmapPatternTilesWithTheAreaColours) {
  Canvas cv(8, 8);
  HBITMAP mono = MakeBitmap(cv.hps, 2, 2, 1);
  ASSERT_NE(mono, 0u);
  // Rows bottom-up, 32-bit aligned: bottom row "10", top row "01".
  HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
  SIZEL size = {0, 0};
  HPS mps = GpiCreatePS(0, dc, &size, PU_PELS | GPIA_ASSOC);
  GpiSetBitmap(mps, mono);
  // A row is padded to four bytes, so two rows take eight. The leftmost pel is the highest bit:
  // 0x80 sets the left pel of the bottom row, 0x40 the right pel of the top row.
  const BYTE bits[8] = {0x80, 0, 0, 0, 0x40, 0, 0, 0};
  struct {
    BITMAPINFO2 info;
    // The info structure ends in a colour table of one entry, and a 1-bit image needs two. This
    // member follows it directly and serves as the second entry.
    RGB2 more;
  } bmi = {};
  bmi.info.cbFix = 64;
  bmi.info.cx = 2;
  bmi.info.cy = 2;
  bmi.info.cPlanes = 1;
  bmi.info.cBitCount = 1;
  bmi.info.argbColor[0] = {0, 0, 0, 0};
  bmi.more = {255, 255, 255, 0};
  EXPECT_EQ(GpiSetBitmapBits(mps, 0, 2, bits, &bmi.info), 2);
  GpiSetBitmap(mps, 0);
  ASSERT_TRUE(GpiSetBitmapId(cv.hps, mono, 13));
  ASSERT_TRUE(GpiSetPatternSet(cv.hps, 13));
  GpiSetColor(cv.hps, 0x0000FF);
  GpiSetBackColor(cv.hps, 0xFFFF00);
  // Set bits take the foreground colour and clear bits the background. Without overpaint the clear
  // bits would leave the canvas as it was, and the yellow checks below would fail.
  GpiSetBackMix(cv.hps, BM_OVERPAINT);
  Box(cv.hps, DRO_FILL, 0, 0, 7, 7);
  // The tile hangs from the top-left: its top row "01" is device row 7.
  EXPECT_EQ(cv.At(0, 7), 0xFFFF00u);
  EXPECT_EQ(cv.At(1, 7), 0x0000FFu);
  EXPECT_EQ(cv.At(0, 6), 0x0000FFu);
  EXPECT_EQ(cv.At(1, 6), 0xFFFF00u);
  // Row 1 is six rows below the top, an even distance, so it repeats the tile's top row "01";
  // column 5 is odd and meets the set bit, hence blue.
  EXPECT_EQ(cv.At(5, 1), 0x0000FFu);
  EXPECT_TRUE(GpiDeleteSetId(cv.hps, 13));
  // Deleting the id while it is the current pattern set makes the space fall back to the default
  // set. The bitmap itself lives on and is deleted separately below.
  EXPECT_EQ(GpiQueryPatternSet(cv.hps), LCID_DEFAULT);
  GpiDestroyPS(mps);
  DevCloseDC(dc);
  GpiDeleteBitmap(mono);
}

}  // namespace

namespace {

// Presentation spaces on different threads draw at the same time (printing beside painting).
TEST(GpiThreads, PresentationSpacesDrawSideBySide) {
  // The scene depends on nothing but i, so any canvas of the same size must end up with the same
  // pels.
  auto scene = [](HPS h) {
    for (int i = 0; i < 200; ++i) {
      // The largest value, 0x010203 * 199 = 13144149, still fits in 24 bits, so each one is a
      // plain RGB colour.
      GpiSetColor(h, 0x010203 * i);
      // Overpaint comes at i = 0, 3, 6 and so on, with XOR in between. XOR builds on the pels
      // already there, so a lost or misplaced draw tends to stay visible to the end.
      GpiSetMix(h, i % 3 ? FM_XOR : FM_OVERPAINT);
      Box(h, DRO_OUTLINEFILL, i % 50, i % 37, 60 - i % 20, 45 - i % 11, i % 9, i % 7);
      Move(h, i % 64, 0);
      LineTo(h, 63 - i % 64, 47);
    }
  };
  Canvas seq(64, 48);
  scene(seq.hps);
  std::vector<std::unique_ptr<Canvas>> canvases;
  for (int t = 0; t < 4; ++t) canvases.push_back(std::make_unique<Canvas>(64, 48));
  std::vector<std::thread> threads;
  // The threads hold references to the vector's elements, so the vector must not grow until they
  // are joined; it is filled completely before the first one starts.
  for (auto& c : canvases) threads.emplace_back([&c, &scene] { scene(c->hps); });
  for (auto& t : threads) t.join();
  for (auto& c : canvases) EXPECT_EQ(c->Pels(), seq.Pels());
  GpiErase(seq.hps);
  // The last round leaves an odd colour and the XOR mix selected, and the erase must give white
  // over the whole canvas regardless.
  EXPECT_EQ(seq.Count(0xFFFFFF), 64u * 48u);
}

// Threads drawing on one surface each count their changes; none is lost, also when there are
// more threads than private counting slots.
TEST(GpiThreads, SurfaceChangeCountLosesNoDraw) {
  constexpr int kThreads = 24, kBoxes = 500;
  std::vector<uint32_t> pels(static_cast<size_t>(kThreads) * 8 * 8, 0xFFFFFF);
  pm::Surface s;
  s.bits = pels.data();
  s.width = kThreads * 8;
  s.height = 8;
  s.stride = s.width * 4;
  const uint64_t before = s.generation.Load();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while threads start; the surface is
    // shared by reference.
    threads.emplace_back([&s, t] {
      pixman_region32_t own;
      // Each thread has a band of its own, for t = 3 the columns 24 to 31. No two threads write
      // the same pel, so the change count is the contended part.
      pixman_region32_init_rect(&own, t * 8, 0, 8, 8);
      HPS h = pm::CreateSurfacePS(0, &s, t * 8, 0, 8, 8, &own, 0);
      // The region is released straight after the create call, so the space must work from a copy
      // of its own.
      pixman_region32_fini(&own);
      // In RGB mode the loop counter is itself the colour, which the final check relies on.
      GpiCreateLogColorTable(h, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
      for (int i = 0; i < kBoxes; ++i) {
        GpiSetColor(h, i);
        Box(h, DRO_FILL, 0, 0, 7, 7);
      }
      pm::DestroySurfacePS(h);
    });
  }
  for (auto& t : threads) t.join();
  // Each box must count exactly once, 24 * 500 = 12000 in total. The counter is read after the
  // joins, when no thread is drawing any more.
  EXPECT_EQ(s.generation.Load() - before, uint64_t{kThreads} * kBoxes);
  // The last box in each band was drawn with colour 499, so the band's first pel shows that the
  // final draw arrived as well as being counted.
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(s.Row(0)[t * 8] & 0xFFFFFF, uint32_t{kBoxes - 1});
}

}  // namespace
