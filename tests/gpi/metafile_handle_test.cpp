// Metafile handles: the table of unchanging byte blocks and the calls on them; and the page
// viewport, through which every coordinate a presentation space receives must go.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "canvas.h"
#include "pm/pm.h"
#include "pm/testing.h"

using gpitest::Box;
using gpitest::Canvas;
using gpitest::LineTo;
using gpitest::Move;

namespace {

// Each byte is its offset plus one, so a read that starts at the wrong place shows up: offset 4
// must give 5 and offset 8 must give 9.
const BYTE kBytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};

TEST(GpiMetaFileHandle, CopyQueryDelete) {
  // Counts are compared with this base and not with zero, so handles still alive from elsewhere in
  // the process do not disturb the test.
  ULONG nBase = PmTestQueryMetaFileCount();
  HMF h = PmTestCreateMetaFile(kBytes, sizeof kBytes);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(PmTestQueryMetaFileCount(), nBase + 1);
  EXPECT_EQ(GpiQueryMetaFileLength(h), LONG(sizeof kBytes));

  // Any range inside the data; nothing past its end.
  struct Case { LONG off, len; BOOL ok; } cases[] = {
      {0, 9, TRUE}, {3, 4, TRUE}, {9, 0, TRUE}, {8, 1, TRUE},
      {8, 2, FALSE}, {10, 0, FALSE}, {-1, 1, FALSE}, {0, -1, FALSE}, {0, 0x7FFFFFFF, FALSE}};
  // Offset plus length may reach 9 but not pass it: 8 + 1 is accepted, 8 + 2 is refused. An empty
  // range is valid at offset 9 and already wrong at 10. The length 0x7FFFFFFF is far larger than
  // out, so the range must be refused before any byte is copied.
  for (const Case& c : cases) {
    BYTE out[16] = {0};
    EXPECT_EQ(GpiQueryMetaFileBits(h, c.off, c.len, out), c.ok) << c.off << "," << c.len;
    if (c.ok) {
      for (LONG i = 0; i < c.len; ++i) EXPECT_EQ(out[i], kBytes[c.off + i]);
    }
  }

  // A copy is a handle of its own on the same bytes; either can go first.
  HMF c = GpiCopyMetaFile(h);
  ASSERT_NE(c, 0u);
  EXPECT_NE(c, h);
  EXPECT_EQ(PmTestQueryMetaFileCount(), nBase + 2);
  EXPECT_TRUE(GpiDeleteMetaFile(h));
  EXPECT_FALSE(GpiDeleteMetaFile(h));
  BYTE out[9] = {0};
  EXPECT_TRUE(GpiQueryMetaFileBits(c, 0, 9, out));
  EXPECT_EQ(out[8], 9);
  EXPECT_TRUE(GpiDeleteMetaFile(c));
  EXPECT_EQ(PmTestQueryMetaFileCount(), nBase);

  // Unknown and deleted handles fail everywhere; a deleted handle is not handed out again.
  EXPECT_EQ(GpiQueryMetaFileLength(h), GPI_ALTERROR);
  // The range (0, 0) lies inside any data, so the refusal here can come only from the deleted
  // handle.
  EXPECT_FALSE(GpiQueryMetaFileBits(h, 0, 0, out));
  EXPECT_EQ(GpiCopyMetaFile(h), 0u);
  EXPECT_FALSE(GpiDeleteMetaFile(0));
  // A null pointer is accepted with length 0 and makes an empty metafile with a real handle; with
  // length 4 it is refused, and 0 comes back.
  HMF n = PmTestCreateMetaFile(nullptr, 0);
  ASSERT_NE(n, 0u);
  EXPECT_NE(n, h);
  EXPECT_NE(n, c);
  EXPECT_EQ(GpiQueryMetaFileLength(n), 0);
  EXPECT_TRUE(GpiDeleteMetaFile(n));
  EXPECT_EQ(PmTestCreateMetaFile(nullptr, 4), 0u);
}

TEST(GpiMetaFileHandle, ThreadsShareTheTable) {
  ULONG nBase = PmTestQueryMetaFileCount();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 200; ++i) {
        HMF h = PmTestCreateMetaFile(kBytes, sizeof kBytes);
        HMF c = GpiCopyMetaFile(h);
        BYTE b = 0;
        // Both handles are alive during the read. b starts at 0, so a read that wrote nothing
        // fails the check for 5.
        EXPECT_TRUE(GpiQueryMetaFileBits(c, 4, 1, &b));
        EXPECT_EQ(b, 5);
        EXPECT_TRUE(GpiDeleteMetaFile(h));
        EXPECT_TRUE(GpiDeleteMetaFile(c));
      }
    });
  for (std::thread& t : threads) t.join();
  // The count is taken after the joins, since a running thread may hold up to two live handles.
  EXPECT_EQ(PmTestQueryMetaFileCount(), nBase);
}

// Each row draws at (ox, oy) added to its coordinates; with the viewport moved by (dx, dy)
// and (ox, oy) = 0 the pels must be the same as with the viewport at rest and (ox, oy) =
// (dx, dy).
using Draw = std::function<void(HPS, LONG, LONG)>;

TEST(GpiPageViewport, EveryCoordinateInputGoesThroughIt) {
  // A row adds x and y to positions only. Sizes such as the arc parameters, the corner rounding
  // and the line width stay as they are, because the shift must not change them.
  struct Row { const char* name; Draw draw; } rows[] = {
      {"pel", [](HPS h, LONG x, LONG y) { POINTL p{x + 3, y + 4}; GpiSetPel(h, &p); }},
      {"line", [](HPS h, LONG x, LONG y) { Move(h, x + 1, y + 2); LineTo(h, x + 20, y + 9); }},
      {"box", [](HPS h, LONG x, LONG y) { Box(h, DRO_OUTLINEFILL, x + 2, y + 2, x + 15, y + 11, 6, 6); }},
      {"arc", [](HPS h, LONG x, LONG y) {
         ARCPARAMS a{7, 5, 0, 0};
         GpiSetArcParams(h, &a);
         POINTL c{x + 12, y + 10};
         GpiMove(h, &c);
         GpiPartialArc(h, &c, MAKEFIXED(1, 0), MAKEFIXED(30, 0), MAKEFIXED(200, 0));
       }},
      {"polygons", [](HPS h, LONG x, LONG y) {
         POINTL pts[] = {{x + 18, y + 3}, {x + 4, y + 12}};
         // The current position is the polygon's first corner, so this move has to carry the
         // offset too; pts holds just the other two corners.
         Move(h, x + 2, y + 1);
         POLYGON pg{2, pts};
         GpiPolygons(h, 1, &pg, POLYGON_BOUNDARY, POLYGON_INCL);
       }},
      {"wide path", [](HPS h, LONG x, LONG y) {
         GpiSetLineWidthGeom(h, 3);
         GpiBeginPath(h, 1);
         Move(h, x + 3, y + 3);
         LineTo(h, x + 17, y + 12);
         GpiEndPath(h);
         GpiStrokePath(h, 1, 0);
       }},
      {"fill path", [](HPS h, LONG x, LONG y) {
         GpiBeginPath(h, 1);
         Move(h, x + 3, y + 3);
         LineTo(h, x + 17, y + 5);
         LineTo(h, x + 8, y + 13);
         GpiEndPath(h);
         GpiFillPath(h, 1, FPATH_ALTERNATE);
       }},
      {"text", [](HPS h, LONG x, LONG y) {
         POINTL p{x + 1, y + 4};
         GpiCharStringAt(h, &p, 3, const_cast<PCH>("Abc"));
       }},
      {"region", [](HPS h, LONG x, LONG y) {
         RECTL r[] = {{x + 2, y + 2, x + 9, y + 6}, {x + 12, y + 7, x + 20, y + 12}};
         HRGN g = GpiCreateRegion(h, 2, r);
         GpiPaintRegion(h, g);
         GpiDestroyRegion(h, g);
       }},
      {"clip region", [](HPS h, LONG x, LONG y) {
         RECTL r{x + 4, y + 3, x + 14, y + 10};
         HRGN g = GpiCreateRegion(h, 1, &r);
         GpiSetClipRegion(h, g, nullptr);
         Box(h, DRO_FILL, x, y, x + 30, y + 20);
         // The region is taken out of use as the clip before it is destroyed, because a region
         // that is still selected cannot be destroyed.
         GpiSetClipRegion(h, 0, nullptr);
         GpiDestroyRegion(h, g);
       }},
      {"path region", [](HPS h, LONG x, LONG y) {
         GpiBeginPath(h, 1);
         Move(h, x + 2, y + 2);
         LineTo(h, x + 18, y + 4);
         LineTo(h, x + 6, y + 13);
         GpiEndPath(h);
         // The shape passes through a path and then a region before it is painted, so a shift
         // applied at both stages would show as a double move.
         HRGN g = GpiPathToRegion(h, 1, FPATH_ALTERNATE);
         GpiPaintRegion(h, g);
         GpiDestroyRegion(h, g);
       }},
      {"clip rectangle", [](HPS h, LONG x, LONG y) {
         RECTL r{x + 5, y + 4, x + 13, y + 9};
         // The clip is left in force, which is harmless because the loop below makes new canvases
         // for each row.
         GpiIntersectClipRectangle(h, &r);
         Box(h, DRO_FILL, x, y, x + 30, y + 20);
       }},
      {"invert and fill", [](HPS h, LONG x, LONG y) {
         RECTL a{x + 1, y + 1, x + 9, y + 7};
         WinFillRect(h, &a, 0x0000FF);
         RECTL b{x + 5, y + 3, x + 16, y + 12};
         WinInvertRect(h, &b);
       }},
  };
  // The two shifts differ in size and in sign, so swapped axes or a wrong direction cannot cancel
  // out. The negative dy also pushes parts of some shapes below the canvas, which brings clipping
  // at the edge into the comparison.
  const LONG dx = 7, dy = -3;
  for (const Row& row : rows) {
    Canvas moved(40, 24), direct(40, 24);
    RECTL v{};
    ASSERT_TRUE(GpiQueryPageViewport(moved.hps, &v));
    // Opposite edges move by the same amount, so the viewport keeps its size and the mapping is a
    // pure shift without scaling.
    RECTL s{v.xLeft + dx, v.yBottom + dy, v.xRight + dx, v.yTop + dy};
    ASSERT_TRUE(GpiSetPageViewport(moved.hps, &s));
    row.draw(moved.hps, 0, 0);
    row.draw(direct.hps, dx, dy);
    // Two blank canvases would compare as equal, so the direct drawing must first have changed at
    // least one white pel.
    EXPECT_NE(direct.Count(0xFFFFFF), size_t(40 * 24)) << row.name << ": drew nothing";
    EXPECT_EQ(moved.Ascii(), direct.Ascii()) << row.name;
    EXPECT_EQ(moved.Pels(), direct.Pels()) << row.name;
  }
}

}  // namespace
