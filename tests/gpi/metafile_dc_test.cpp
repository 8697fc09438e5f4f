// The metafile DC, its writer and GpiPlayMetaFile: drawing through a metafile and playing it
// gives the pels of drawing directly, for everything the format carries.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bitmap_fixture.h"
#include "canvas.h"
#include "gpi/mf_format.h"
#include "pm/testing.h"

using gpitest::Canvas;
using gpitest::MemPS;

namespace {

// Canvas and recorded page share this size by default, so a played picture lands pel for pel
// without scaling. Scene coordinates are chosen to fit it.
constexpr LONG kW = 96, kH = 64;
using Scene = std::function<void(HPS)>;

// Runs the scene in a presentation space tied to a metafile DC whose page is w by h pels, and
// hands back the metafile that closing the DC yields. The caller owns the handle and must pass it
// to GpiDeleteMetaFile.
HMF Record(const Scene& scene, LONG w = kW, LONG h = kH) {
  DEVOPENSTRUC dop{};
  dop.pszDriverName = const_cast<PSZ>("DISPLAY");
  HDC dc = DevOpenDC(0, OD_METAFILE, "*", 8, reinterpret_cast<PDEVOPENDATA>(&dop), 0);
  EXPECT_NE(dc, 0u);
  SIZEL page{w, h};
  HPS ps = GpiCreatePS(0, dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
  EXPECT_NE(ps, 0u);
  // An RGB table makes every colour in the scenes a literal 0xRRGGBB value instead of a colour
  // index. It has to be in place before the scene sets its first colour.
  GpiCreateLogColorTable(ps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  scene(ps);
  // The order matters: a DC cannot be closed while a presentation space is still associated with
  // it, and DevCloseDC is the call that delivers the finished metafile.
  GpiAssociate(ps, 0);
  GpiDestroyPS(ps);
  return DevCloseDC(dc);
}

// Only elements 4 and 5 of the options vary between tests. Passing 2, 2 takes over the recorded
// page without drawing, 1, 1 draws and keeps the page and viewport already set, and the zero
// defaults are used for a plain playback.
LONG Play(HPS hps, HMF hmf, LONG reset = 0, LONG suppress = 0) {
  LONG opts[9] = {0, 0, 0, 3, reset, suppress, 3, 2, 0};
  return GpiPlayMetaFile(hps, hmf, 9, opts, nullptr, 0, nullptr);
}

std::vector<uint8_t> Bytes(HMF hmf) {
  std::vector<uint8_t> b(static_cast<size_t>(GpiQueryMetaFileLength(hmf)));
  GpiQueryMetaFileBits(hmf, 0, static_cast<LONG>(b.size()), b.data());
  return b;
}

void Color(HPS ps, LONG rgb) { GpiSetColor(ps, rgb); }
void Pt(HPS ps, LONG x, LONG y) { gpitest::Move(ps, x, y); }

void Font(HPS ps, const char* face, LONG lcid, LONG size) {
  FATTRS fat{};
  fat.usRecordLength = sizeof fat;
  // The structure starts zeroed and at most FACESIZE - 1 characters are copied, so the face name
  // stays terminated even if it is cut.
  std::strncpy(fat.szFacename, face, FACESIZE - 1);
  fat.fsFontUse = FATTR_FONTUSE_OUTLINE;
  GpiCreateLogFont(ps, nullptr, lcid, &fat);
  GpiSetCharSet(ps, lcid);
  // An outline font takes its size from the character box, not from the logical font, so without
  // this call the size argument would have no effect. The box is 16.16 fixed point: size 14
  // becomes 14.0 each way.
  SIZEF box{MAKEFIXED(size, 0), MAKEFIXED(size, 0)};
  GpiSetCharBox(ps, &box);
}

// A bitmap of the bit count with a pattern of colours its palette holds.
HBITMAP Picture(USHORT bits, LONG cx, LONG cy) {
  MemPS m(cx, cy, bits);
  static const LONG kColors[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080};
  for (LONG y = 0; y < cy; ++y)
    for (LONG x = 0; x < cx; ++x) {
      // At 24 bits each channel follows its own gradient, so swapped channels or flipped rows show
      // up; for the 17x13 pictures the peaks are 144, 156 and 140, all within a byte. At 1 bit
      // every third diagonal is black. Otherwise colours run in pairs of pels: (5, 3) gives 2 + 3
      // = 5, the grey entry.
      LONG c = bits == 1 ? ((x + y) % 3 ? 0xFFFFFF : 0)
             : bits == 24 ? (x * 9) << 16 | (y * 13) << 8 | ((x + y) * 5 & 0xFF)
                          : kColors[(x / 2 + y) % 6];
      GpiSetColor(m.ps, c);
      POINTL p{x, y};
      GpiSetPel(m.ps, &p);
    }
  // The bitmap is deselected before it leaves, because one still selected in a DC cannot be
  // deleted. Clearing m.bm then takes the handle away from the fixture, and the caller becomes the
  // one to delete it.
  GpiSetBitmap(m.ps, 0);
  HBITMAP out = m.bm;
  m.bm = 0;
  return out;
}

struct Case {
  const char* name;
  Scene scene;
};

// Scenes whose playback must equal direct drawing in every pel. Other tests pick entries 1 (boxes)
// and 2 (polygons) by position, and the grammar test expects particular totals of images, fonts
// and colours from the whole list, so reordering or extending it means adjusting those tests.
const std::vector<Case>& ExactCases() {
  static const std::vector<Case> cases = {
      {"lines and polylines",
       [](HPS ps) {
         Color(ps, 0xFF0000);
         Pt(ps, 3, 4);
         POINTL p[40];
         // A zigzag: x steps by 2 from 5 to 83 while y climbs from 10 to 46 in seven steps and
         // drops back, so the line alternates between steep rises and steeper falls.
         for (int i = 0; i < 40; ++i) p[i] = {5 + i * 2, 10 + (i % 7) * 6};
         GpiPolyLine(ps, 40, p);
         Color(ps, 0x0000FF);
         Pt(ps, 0, 63);
         gpitest::LineTo(ps, 95, 0);
         POINTL dot{50, 50};
         GpiSetPel(ps, &dot);
       }},
      {"boxes with and without rounding",
       [](HPS ps) {
         Color(ps, 0x00AA00);
         Pt(ps, 4, 4);
         POINTL c{30, 25};
         GpiBox(ps, DRO_FILL, &c, 0, 0);
         // GpiSetAttrs changes the colour of one primitive type only, whereas GpiSetColor changes
         // them all. Outline and interior thus get different colours, and a recording that mixed
         // up the two would show in the outlined and filled box.
         GpiSetAttrs(ps, PRIM_LINE, 0, 0, nullptr);
         LINEBUNDLE l{};
         l.lColor = 0x800000;
         GpiSetAttrs(ps, PRIM_LINE, LBB_COLOR, 0, &l);
         AREABUNDLE a{};
         a.lColor = 0x0080FF;
         GpiSetAttrs(ps, PRIM_AREA, ABB_COLOR, 0, &a);
         Pt(ps, 40, 10);
         c = {90, 60};
         GpiBox(ps, DRO_OUTLINEFILL, &c, 20, 12);
         Pt(ps, 5, 35);
         c = {35, 60};
         GpiBox(ps, DRO_OUTLINE, &c, 8, 8);
       }},
      {"polygons with alternate fill",
       [](HPS ps) {
         Color(ps, 0x336699);
         POINTL star[5] = {{48, 60}, {20, 5}, {90, 40}, {6, 40}, {76, 5}};
         POLYGON pg{5, star};
         GpiPolygons(ps, 1, &pg, POLYGON_ALTERNATE, POLYGON_INCL);
         POINTL a[4] = {{2, 2}, {30, 2}, {30, 30}, {2, 30}}, b[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
         POLYGON two[2] = {{4, a}, {4, b}};
         Color(ps, 0xCC0000);
         // Both squares go in one call, so the alternate rule counts the crossings of the two
         // together; two separate calls would fill each on its own.
         GpiPolygons(ps, 2, two, POLYGON_ALTERNATE | POLYGON_BOUNDARY, POLYGON_INCL);
       }},
      {"text in two fonts and two angles",
       [](HPS ps) {
         Font(ps, "Helv", 1, 14);
         Color(ps, 0x000080);
         POINTL p{4, 40};
         GpiCharStringAt(ps, &p, 5, const_cast<PCH>("Hello"));
         Font(ps, "Tms Rmn", 2, 18);
         Color(ps, 0x008000);
         // The gradient (0, 1) turns the baseline straight up; (1, 0) further down makes it
         // horizontal again for the long string.
         GRADIENTL g{0, 1};
         GpiSetCharAngle(ps, &g);
         p = {80, 10};
         GpiCharStringAt(ps, &p, 4, const_cast<PCH>("Up!!"));
         // 300 characters are more than a one-byte length can count (255), and the string also
         // runs off the right side of the canvas.
         std::string longText(300, 'x');
         g = {1, 0};
         GpiSetCharAngle(ps, &g);
         p = {2, 2};
         GpiCharStringAt(ps, &p, static_cast<LONG>(longText.size()), longText.data());
       }},
      {"attributes given back by GpiRestorePS",
       [](HPS ps) {
         Color(ps, 0xFF0000);
         // The red colour is saved, the first line is drawn in green, and -1 restores the latest
         // save. The second line must therefore come out red; if the recording missed the restored
         // colour, playback would leave it green.
         GpiSavePS(ps);
         Color(ps, 0x00FF00);
         Pt(ps, 2, 2);
         gpitest::LineTo(ps, 90, 2);
         GpiRestorePS(ps, -1);
         Pt(ps, 2, 6);
         gpitest::LineTo(ps, 90, 6);
       }},
      {"images at 1, 4, 8 and 24 bits",
       [](HPS ps) {
         const USHORT bits[] = {1, 4, 8, 24};
         for (int i = 0; i < 4; ++i) {
           HBITMAP hbm = Picture(bits[i], 17, 13);
           // GpiWCBitBlt includes the target's top right corner but not the source's, so a target
           // reaching 16 and 12 pels further covers 17 by 13 pels and copies one to one.
           POINTL pts[4] = {{2 + i * 23, 3}, {2 + i * 23 + 16, 3 + 12}, {0, 0}, {17, 13}};
           GpiWCBitBlt(ps, hbm, 4, pts, ROP_SRCCOPY, BBO_IGNORE);
           // Stretched through a memory PS.
           MemPS m(17, 13, 24);
           POINTL copy[4] = {{0, 0}, {16, 12}, {0, 0}, {17, 13}};
           GpiWCBitBlt(m.ps, hbm, 4, copy, ROP_SRCCOPY, BBO_IGNORE);
           // GpiBitBlt leaves out the target's top right corner, so this stretches 17x13 to 20x30.
           // The last picture spans x 71 to 90, still inside the 96 pel canvas.
           POINTL big[4] = {{2 + i * 23, 30}, {2 + i * 23 + 20, 60}, {0, 0}, {17, 13}};
           GpiBitBlt(ps, m.ps, 4, big, ROP_SRCCOPY, BBO_IGNORE);
           GpiDeleteBitmap(hbm);
         }
       }},
  };
  return cases;
}

// Curved and wide shapes, which are compared through Near with a tolerance of one pel instead of
// by equal pels.
const std::vector<Case>& FlattenedCases() {
  static const std::vector<Case> cases = {
      {"full arcs",
       [](HPS ps) {
         // With a multiplier of 1 these parameters give an ellipse with half axes 20 and 14, so
         // the two figures span x 10 to 50 and 50 to 90.
         ARCPARAMS ap{20, 14, 0, 0};
         GpiSetArcParams(ps, &ap);
         Color(ps, 0x0000FF);
         Pt(ps, 30, 30);
         GpiFullArc(ps, DRO_OUTLINEFILL, MAKEFIXED(1, 0));
         Pt(ps, 70, 30);
         GpiFullArc(ps, DRO_OUTLINE, MAKEFIXED(1, 0));
       }},
      {"partial arc and pie",
       [](HPS ps) {
         ARCPARAMS ap{25, 25, 0, 0};
         GpiSetArcParams(ps, &ap);
         // The arc around (45, 30) with radius 25 starts at angle 0, which is this very point.
         // GpiPartialArc joins the current position to the arc's start with a line, and starting
         // here keeps that line from showing.
         Pt(ps, 70, 30);
         POINTL c{45, 30};
         GpiPartialArc(ps, &c, MAKEFIXED(1, 0), MAKEFIXED(0, 0), MAKEFIXED(135, 0));
         GpiBeginPath(ps, 1);
         // Here the joining line is wanted: starting from the centre it forms the pie's first
         // side, and GpiCloseFigure adds the second side back to the centre.
         Pt(ps, 45, 30);
         GpiPartialArc(ps, &c, MAKEFIXED(1, 0), MAKEFIXED(200, 0), MAKEFIXED(90, 0));
         GpiCloseFigure(ps);
         GpiEndPath(ps);
         Color(ps, 0xFF8000);
         GpiFillPath(ps, 1, FPATH_ALTERNATE);
       }},
      {"wide line",
       [](HPS ps) {
         // The geometric width acts only when a path is stroked, and the stroke is painted with
         // the area attributes. That is why the line goes through a path and its colour is set in
         // the area bundle.
         GpiSetLineWidthGeom(ps, 7);
         AREABUNDLE a{};
         a.lColor = 0x00AA00;
         GpiSetAttrs(ps, PRIM_AREA, ABB_COLOR, 0, &a);
         GpiBeginPath(ps, 1);
         Pt(ps, 10, 10);
         POINTL p[3] = {{50, 50}, {85, 15}, {90, 55}};
         GpiPolyLine(ps, 3, p);
         GpiEndPath(ps);
         GpiStrokePath(ps, 1, 0);
       }},
  };
  return cases;
}

TEST(MetafileDC, PlayedPelsEqualDirectDrawing) {
  for (const Case& c : ExactCases()) {
    SCOPED_TRACE(c.name);
    Canvas direct(kW, kH), played(kW, kH);
    c.scene(direct.hps);
    HMF hmf = Record(c.scene);
    ASSERT_NE(hmf, 0u);
    ASSERT_EQ(Play(played.hps, hmf), GPI_OK);
    EXPECT_EQ(played.Pels(), direct.Pels()) << "direct:\n" << direct.Ascii() << "played:\n" << played.Ascii();
    // Two blank canvases would also compare equal, so the scene must have marked something.
    EXPECT_GT(direct.Marked().size(), 0u);
    GpiDeleteMetaFile(hmf);
  }
}

// Every marked pel of one canvas has a marked pel of the other within one pel.
bool Near(const Canvas& a, const Canvas& b) {
  // The check runs one way only, and an unmarked a passes at once. Callers ask in both directions,
  // because a stray mark in b is noticed only when b comes first.
  for (const POINTL& p : a.Marked()) {
    bool found = false;
    for (LONG dy = -1; dy <= 1 && !found; ++dy)
      for (LONG dx = -1; dx <= 1 && !found; ++dx) {
        LONG x = p.x + dx, y = p.y + dy;
        // The bounds are tested before At is called, as neighbours of an edge pel can lie off the
        // canvas. White counts as unmarked.
        found = x >= 0 && y >= 0 && x < b.Width() && y < b.Height() && b.At(x, y) != 0xFFFFFF;
      }
    if (!found) return false;
  }
  return true;
}

TEST(MetafileDC, FlattenedShapesAgreeWithinOnePel) {
  for (const Case& c : FlattenedCases()) {
    SCOPED_TRACE(c.name);
    Canvas direct(kW, kH), played(kW, kH);
    c.scene(direct.hps);
    HMF hmf = Record(c.scene);
    ASSERT_EQ(Play(played.hps, hmf), GPI_OK);
    EXPECT_TRUE(Near(direct, played) && Near(played, direct))
        << "direct:\n" << direct.Ascii() << "played:\n" << played.Ascii();
    GpiDeleteMetaFile(hmf);
  }
}

TEST(MetafileDC, ResetPassSetsThePageAndDrawsNothing) {
  // The 120x70 page differs from the 96x64 canvas, so the size read back below can only have come
  // from the metafile.
  HMF hmf = Record(ExactCases()[1].scene, 120, 70);
  Canvas c(kW, kH);
  RECTL vp0;
  GpiQueryPageViewport(c.hps, &vp0);
  ASSERT_EQ(Play(c.hps, hmf, 2, 2), GPI_OK);
  EXPECT_TRUE(c.Marked().empty());
  SIZEL page;
  EXPECT_EQ(GpiQueryPS(c.hps, &page) & PS_UNITS, ULONG(PU_PELS));
  EXPECT_EQ(page.cx, 120);
  EXPECT_EQ(page.cy, 70);
  RECTL vp;
  GpiQueryPageViewport(c.hps, &vp);
  EXPECT_EQ(std::memcmp(&vp, &vp0, sizeof vp), 0);
  GpiDeleteMetaFile(hmf);
}

TEST(MetafileDC, BoundaryPassAnswersTheBoundingBox) {
  HMF hmf = Record([](HPS ps) {
    Pt(ps, 10, 12);
    POINTL c{40, 30};
    GpiBox(ps, DRO_FILL, &c, 0, 0);
  });
  Canvas c(kW, kH);
  GpiResetBoundaryData(c.hps);
  GpiSetDrawControl(c.hps, DCTL_BOUNDARY, DCTL_ON);
  // With display off and boundary on, playback should only accumulate the bounding box, leaving
  // the canvas white.
  GpiSetDrawControl(c.hps, DCTL_DISPLAY, DCTL_OFF);
  ASSERT_EQ(Play(c.hps, hmf), GPI_OK);
  RECTL b;
  GpiQueryBoundaryData(c.hps, &b);
  EXPECT_EQ(b.xLeft, 10);
  EXPECT_EQ(b.yBottom, 12);
  // The right and top bounds are exclusive: the box's last column 40 and row 30 give 41 and 31.
  EXPECT_EQ(b.xRight, 41);
  EXPECT_EQ(b.yTop, 31);
  EXPECT_TRUE(c.Marked().empty());
  GpiDeleteMetaFile(hmf);
}

TEST(MetafileDC, ViewportTwiceThePageDoublesThePicture) {
  Scene scene = [](HPS ps) {
    Pt(ps, 5, 6);
    POINTL c{14, 11};
    GpiBox(ps, DRO_FILL, &c, 0, 0);
  };
  HMF hmf = Record(scene, 40, 30);
  Canvas c(kW, kH);
  // The first pass only installs the 40x30 page. The viewport of twice that size is set
  // afterwards, and the second pass must draw without resetting it.
  ASSERT_EQ(Play(c.hps, hmf, 2, 2), GPI_OK);
  RECTL vp{0, 0, 80, 60};
  GpiSetPageViewport(c.hps, &vp);
  ASSERT_EQ(Play(c.hps, hmf, 1, 1), GPI_OK);
  auto marked = c.Marked();
  ASSERT_FALSE(marked.empty());
  LONG x0 = 1000, x1 = -1, y0 = 1000, y1 = -1;
  for (const POINTL& p : marked) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  // The box covers 5 to 14 by 6 to 11, that is 10 by 6 pels. Doubled, it is 20 by 12 and starts at
  // (10, 12), ending at 29 and 23; the far edges may be one pel off through rounding.
  EXPECT_EQ(x0, 10);
  EXPECT_EQ(y0, 12);
  EXPECT_NEAR(x1, 29, 1);
  EXPECT_NEAR(y1, 23, 1);
  GpiDeleteMetaFile(hmf);
}

// The writer's fields in the order the grammar reads them.
TEST(MetafileDC, WriterOutputFollowsTheGrammar) {
  // All exact scenes go into one recording, so colours, fonts and images from every scene meet in
  // the same resource group.
  HMF hmf = Record([](HPS ps) {
    for (const Case& c : ExactCases()) c.scene(ps);
  });
  std::vector<uint8_t> b = Bytes(hmf);
  std::vector<uint32_t> ids;
  size_t pos = 0;
  // Each field opens with a two-byte big-endian length that counts the whole field, followed by a
  // three-byte identifier. The minimum of 8 also guarantees progress: a zero length would keep the
  // loop on the same field for ever. Ending exactly at the data's size shows that the fields leave
  // no gap or remainder.
  while (pos + 8 <= b.size()) {
    size_t len = pm::mf::Be16(&b[pos]);
    ASSERT_GE(len, 8u);
    ids.push_back(pm::mf::Be24(&b[pos + 2]));
    pos += len;
  }
  EXPECT_EQ(pos, b.size());
  using namespace pm::mf;
  ASSERT_GE(ids.size(), 10u);
  EXPECT_EQ(ids[0], uint32_t(kBeginDocument));
  EXPECT_EQ(ids[1], uint32_t(kBeginResourceGroup));
  EXPECT_EQ(ids[2], uint32_t(kBeginColorTable));
  EXPECT_EQ(ids[3], uint32_t(kColorTable));
  EXPECT_EQ(ids[4], uint32_t(kEndColorTable));
  EXPECT_EQ(ids[5], uint32_t(kBeginImage));
  EXPECT_EQ(ids.back(), uint32_t(kEndDocument));
  size_t graphics = std::find(ids.begin(), ids.end(), uint32_t(kBeginGraphics)) - ids.begin();
  // base() of a reverse iterator points one past the element found. If the last image ends at
  // index 20 this gives 21, so being at most the graphics index means every image is complete
  // before the drawing begins.
  size_t lastImage = std::find(ids.rbegin(), ids.rend(), uint32_t(kEndImage)).base() - ids.begin();
  EXPECT_LE(lastImage, graphics);
  // The scene makes eight blits from four pictures, so a count of 8 would mean that the stretched
  // copies were stored again.
  EXPECT_EQ(std::count(ids.begin(), ids.end(), uint32_t(kBeginImage)), 4);  // stretched copies share
  EXPECT_EQ(std::count(ids.begin(), ids.end(), uint32_t(kMapFont)), 2);  // one per face
  Document doc;
  ASSERT_TRUE(ParseDocument(b.data(), b.size(), &doc));
  for (uint32_t rgb : {0xFF0000u, 0x0000FFu, 0x00AA00u, 0x800000u, 0x0080FFu, 0x336699u, 0xCC0000u,
                       0x000080u, 0x008000u})
    EXPECT_NE(std::find(doc.colors.begin(), doc.colors.end(), rgb), doc.colors.end()) << std::hex << rgb;
  EXPECT_EQ(doc.right, kW);
  EXPECT_EQ(doc.top, kH);
  EXPECT_TRUE(doc.longCoords);
  for (const ImageObject& img : doc.images) EXPECT_TRUE(img.complete);
  GpiDeleteMetaFile(hmf);
}

TEST(MetafileDC, BrokenDataDrawsNothing) {
  HMF good = Record(ExactCases()[1].scene);
  std::vector<uint8_t> b = Bytes(good);
  std::vector<std::vector<uint8_t>> broken = {
      {}, std::vector<uint8_t>(b.begin(), b.begin() + static_cast<long>(b.size()) - 3), b};
  // This field is well formed, with a length of 8 and no data, so the refusal must come from its
  // position after the end of the document.
  broken[2].insert(broken[2].end(), {0, 8, 0xD3, 0xA9, 0xA8, 0, 0, 0});  // a trailing field
  std::vector<uint8_t> badLen = b;
  badLen[0] = 0xFF;  // the first field's length past the end
  broken.push_back(badLen);
  for (const auto& bytes : broken) {
    HMF hmf = PmTestCreateMetaFile(bytes.data(), static_cast<ULONG>(bytes.size()));
    Canvas c(kW, kH);
    // An error alone is not enough: the canvas must stay white too, so the data has to be checked
    // before anything is drawn.
    EXPECT_EQ(Play(c.hps, hmf), GPI_ERROR);
    EXPECT_TRUE(c.Marked().empty());
    GpiDeleteMetaFile(hmf);
  }
  // The metafile is intact here, so only the short option array can cause the error.
  LONG few[3] = {0, 0, 0};
  Canvas c(kW, kH);
  EXPECT_EQ(GpiPlayMetaFile(c.hps, good, 3, few, nullptr, 0, nullptr), GPI_ERROR);
  GpiDeleteMetaFile(good);
}

TEST(MetafileDC, SavedAndLoadedThroughAFile) {
  HMF hmf = Record(ExactCases()[2].scene);
  std::string path = ::testing::TempDir() + "/mf_dc_test.met";
  ASSERT_TRUE(GpiSaveMetaFile(hmf, path.c_str()));
  HMF back = GpiLoadMetaFile(0, path.c_str());
  ASSERT_NE(back, 0u);
  EXPECT_EQ(Bytes(back), Bytes(hmf));
  EXPECT_EQ(GpiLoadMetaFile(0, (path + ".missing").c_str()), 0u);
  std::remove(path.c_str());
  GpiDeleteMetaFile(hmf);
  GpiDeleteMetaFile(back);
}

TEST(PageModel, SavePSKeepsPageUnitsAndADisassociatedPSCollectsBoundary) {
  HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
  SIZEL page{200, 100};
  HPS ps = GpiCreatePS(0, dc, &page, PU_LOMETRIC | GPIT_MICRO | GPIA_ASSOC);
  // Saved before playback, so the restore below has to undo the page size and units that the reset
  // pass installs, not merely the drawing attributes.
  LONG id = GpiSavePS(ps);
  ASSERT_GT(id, 0);
  // A reset pass sets the page and units; restoring gives the saved ones back.
  HMF hmf = Record(ExactCases()[1].scene);
  ASSERT_EQ(Play(ps, hmf, 2, 2), GPI_OK);
  SIZEL q;
  EXPECT_EQ(GpiQueryPS(ps, &q) & PS_UNITS, ULONG(PU_PELS));
  GpiDeleteMetaFile(hmf);
  ASSERT_TRUE(GpiRestorePS(ps, -1));
  SIZEL other{50, 60};
  EXPECT_EQ(GpiQueryPS(ps, &q) & PS_UNITS, ULONG(PU_LOMETRIC));
  EXPECT_EQ(q.cx, 200);
  // From here the space has no device. Setting the units to pels makes the box coordinates below
  // read directly as pels, and the box must still succeed and be added to the boundary: columns 3
  // to 9 give an exclusive right edge of 10, and top row 8 gives 9.
  GpiAssociate(ps, 0);
  GpiSetPS(ps, &other, PU_PELS);
  GpiResetBoundaryData(ps);
  GpiSetDrawControl(ps, DCTL_BOUNDARY, DCTL_ON);
  Pt(ps, 3, 4);
  POINTL c{9, 8};
  EXPECT_EQ(GpiBox(ps, DRO_FILL, &c, 0, 0), GPI_OK);
  RECTL b;
  GpiQueryBoundaryData(ps, &b);
  EXPECT_EQ(b.xLeft, 3);
  EXPECT_EQ(b.xRight, 10);
  EXPECT_EQ(b.yTop, 9);
  GpiDestroyPS(ps);
  DevCloseDC(dc);
}

}  // namespace
