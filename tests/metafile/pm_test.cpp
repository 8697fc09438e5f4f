// PM metafiles in the library: actions rendered into a PM metafile and read back, the PM
// player into rectangles and on a printer-kind device, and the importer on generated
// fixtures, its errors included.
#include <cmath>
#include <functional>
#include <string>

#include "device_fixture.h"
#include "mtf_fixture.h"
#include "pm/testing.h"
#include "gpi/ps.h"
#include "pm_fixture.h"
#include "reference_image.h"

using namespace mtftest;

namespace {

// Default device size in pels for the helpers below. Every drawing in Cases() keeps its
// coordinates within 0..79 and 0..59, and Direct and Ascii work at this size only.
constexpr short kW = 80, kH = 60;
using Draw = std::function<void(OutputDevice&)>;

// Records a drawing made on a temporary white device. Recording stops while that device is still
// alive, and the preferred size becomes the device's size, so that playing into a rectangle of cx
// by cy scales 1:1.
void Record(GDIMetaFile& rMtf, const Draw& draw, short cx = kW, short cy = kH) {
  VirtualDevice aDev;
  White(aDev, cx, cy);
  rMtf.Record(&aDev);
  draw(aDev);
  rMtf.Stop();
  rMtf.WindStart();
  rMtf.ChangePrefSize(Size(cx, cy));
}

// Plays onto a fresh white device and returns its pels. The rewind comes first because the same
// metafile may have been played before. With the size given to Record the scale is 1, so the
// result can be held against Direct pel by pel.
Pels Played(GDIMetaFile& rMtf, short cx = kW, short cy = kH) {
  VirtualDevice aDev;
  White(aDev, cx, cy);
  rMtf.WindStart();
  rMtf.Play(&aDev, Point(), Size(cx, cy));
  return PelsOf(aDev);
}

// The yardstick for the comparisons: the same drawing on the same kind of device, with no metafile
// in between.
Pels Direct(const Draw& draw) {
  VirtualDevice aDev;
  White(aDev, kW, kH);
  draw(aDev);
  return PelsOf(aDev);
}

// Through the PM metafile and back.
void RoundTrip(GDIMetaFile& rMtf) {
  // The ASSERT macros need a function returning void, and a failure leaves only this helper: the
  // calling test goes on with whatever state the metafile has then.
  Sysdepen::ConvertToSysMetaFile(rMtf);
  ASSERT_EQ(Sysdepen::IsSysMetaFile(rMtf), 1);
  ASSERT_NE(Sysdepen::GethMetaFile(rMtf), 0u);
  // From here on the metafile holds actions built by the importer, no longer the recorded ones, so
  // its action counts and kinds may differ from before.
  Sysdepen::ConvertToQXMetaFile(rMtf);
  ASSERT_EQ(Sysdepen::IsSysMetaFile(rMtf), 0);
}

// A 13 x 9 test picture using colours that suit the depth: black and white at 1 bit, five plain
// colours at 4 and 8 bits, a gradient at 24. The gradient stays within its bytes, as 12 * 19 = 228
// and 8 * 27 = 216. An odd width of 13 also leaves padding at the end of each row: at 24 bits, 39
// bytes become 40.
Bitmap Picture(USHORT nBits) {
  Pels p;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 13; ++x)
      p.push_back(nBits == 1 ? ((x + y) % 3 ? 0xFFFFFF : 0)
                  : nBits == 24 ? LONG((x * 19) << 16 | (y * 27) << 8 | ((x * y * 7) & 0xFF))
                                : LONG(std::vector<LONG>{0xFF0000, 0x00FF00, 0x0000FF, 0, 0xFFFFFF}[(x + 2 * y) % 5]));
  return bmptest::MakeBitmap(nBits, 13, 9, p);
}

struct Case {
  const char* name;
  Draw draw;
  // True asks for identical pels after the round trip; false, used for the curves, accepts a shift
  // of one pel, tested with Near.
  bool exact;
};

// Built at the first call and then shared. Other tests take the first entry, the rectangles,
// through front() or [0] and count its painted pels, so a new case belongs further down the list.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"rectangles", [](OutputDevice& d) {
         d.ChangeFillInBrush(Brush(Color(COL_LIGHTRED), BRUSH_SOLID));
         d.DrawRect(Rectangle(Point(3, 4), Point(30, 25)));
         d.ChangePen(Pen(Color(COL_BLUE)));
         d.ChangeFillInBrush(Brush(Color(COL_YELLOW), BRUSH_SOLID));
         d.DrawRect(Rectangle(Point(35, 5), Point(75, 50)), 8, 6);
         d.ChangeFillInBrush(Brush(BRUSH_NULL));
         d.DrawRect(Rectangle(Point(5, 30), Point(28, 55)), 4, 4);
       }, true},
      {"polygons and polylines", [](OutputDevice& d) {
         // The outline crosses itself, so the picture depends on how overlapping parts are filled
         // as well as on the corners.
         Point star[5] = {Point(40, 2), Point(15, 55), Point(75, 20), Point(5, 20), Point(65, 55)};
         d.ChangeFillInBrush(Brush(Color(COL_GREEN), BRUSH_SOLID));
         d.DrawPolygon(Polygon(5, star));
         PolyPolygon pp;
         pp.Insert(Polygon(Rectangle(Point(2, 2), Point(20, 20))));
         // Lies wholly inside the first rectangle (8..14 within 2..20), so the result shows
         // whether both outlines still count as one figure after the trip.
         pp.Insert(Polygon(Rectangle(Point(8, 8), Point(14, 14))));
         d.ChangePen(Pen(Color(COL_RED)));
         d.DrawPolyPolygon(pp);
         Point zig[6] = {Point(2, 58), Point(12, 40), Point(22, 58), Point(32, 40), Point(42, 58), Point(52, 40)};
         d.DrawPolyLine(Polygon(6, zig));
         d.DrawLine(Point(0, 0), Point(79, 59));
       }, true},
      {"text in two fonts and two orientations", [](OutputDevice& d) {
         Font f(String("Helvetica"), Size(0, 14));
         // The importer hands back fonts that are transparent and aligned on the baseline, as
         // TextOrientationFromTheCharacterAngle checks. The case draws with these settings from
         // the start so that the pictures can agree.
         f.ChangeTransparent(TRUE);
         f.ChangeAlign(ALIGN_BASELINE);
         f.ChangeColor(Color(COL_BLUE));
         d.ChangeFont(f);
         d.DrawText(Point(3, 20), String("Round"));
         Font g(String("Times New Roman"), Size(0, 16));
         g.ChangeTransparent(TRUE);
         g.ChangeAlign(ALIGN_BASELINE);
         // In tenths of a degree: 900 is text running straight up.
         g.ChangeLineOrientation(900);
         d.ChangeFont(g);
         d.DrawText(Point(70, 55), String("trip"));
       }, true},
      {"bitmaps of each depth", [](OutputDevice& d) {
         const USHORT bits[] = {1, 4, 8, 24};
         // Each depth is drawn once at its own size and once stretched to 17 x 26. The columns
         // start at x = 2, 21, 40 and 59, so the stretched pictures stay 2 pels apart and the last
         // ends at 76, inside the device.
         for (int i = 0; i < 4; ++i) {
           d.DrawBitmap(Point(short(2 + i * 19), 2), Picture(bits[i]));
           d.DrawBitmap(Point(short(2 + i * 19), 20), Size(17, 26), Picture(bits[i]));
         }
       }, true},
      {"ellipses, arcs and pies", [](OutputDevice& d) {
         d.ChangeFillInBrush(Brush(Color(COL_CYAN), BRUSH_SOLID));
         d.DrawEllipse(Rectangle(Point(3, 3), Point(35, 25)));
         d.DrawArc(Rectangle(Point(40, 5), Point(75, 40)), Point(75, 22), Point(40, 22));
         d.ChangePen(Pen(Color(COL_MAGENTA), 3));
         d.DrawPie(Rectangle(Point(5, 28), Point(45, 58)), Point(45, 43), Point(25, 28));
       }, false},
  };
  return cases;
}

// A map of the picture for failure messages, one character per pel. It tells only white from
// painted, so two pictures that differ just in colour give the same map.
std::string Ascii(const Pels& p) {
  std::string s;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) s += p[size_t(y * kW + x)] == 0xFFFFFF ? '.' : '#';
    s += '\n';
  }
  return s;
}

// Every non-white pel of a has a non-white pel of b within one pel.
bool Near(const Pels& a, const Pels& b, int w = kW, int h = kH) {
  // Works in one direction and ignores colour: an entirely white a is near any b. Callers
  // therefore ask both ways, which also catches pels that only b has.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (a[size_t(y * w + x)] == 0xFFFFFF) continue;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx) {
          int u = x + dx, v = y + dy;
          // The range test has to come before the index. Without it u = -1 would read the last pel
          // of the row above, and v = h would read past the end.
          found = u >= 0 && v >= 0 && u < w && v < h && b[size_t(v * w + u)] != 0xFFFFFF;
        }
      if (!found) return false;
    }
  return true;
}

TEST(PMMetaFile, RoundTripKeepsThePicture) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    GDIMetaFile aMtf;
    Record(aMtf, c.draw);
    Pels aBefore = Played(aMtf);
    // Checks recording and playing by themselves first, so that a difference found after the round
    // trip can be put down to the conversion.
    EXPECT_EQ(aBefore, Direct(c.draw));
    RoundTrip(aMtf);
    EXPECT_EQ(aMtf.GetPrefSize(), Size(kW, kH));
    EXPECT_EQ(aMtf.GetPrefMapMode(), MapMode());
    Pels aAfter = Played(aMtf);
    if (c.exact) {
      int nDiffer = 0;
      // Counts differing pels so that a failure reports one number and two maps instead of two
      // lists of 4800 values.
      for (size_t i = 0; i < aAfter.size() && i < aBefore.size(); ++i) nDiffer += aAfter[i] != aBefore[i];
      EXPECT_EQ(nDiffer, 0) << Ascii(aBefore) << "after:\n" << Ascii(aAfter);
    } else {
      EXPECT_TRUE(Near(aBefore, aAfter) && Near(aAfter, aBefore));
    }
  }
}

// The conversion draws through a device of its own on the metafile's PS: nothing of it stays.
TEST(PMMetaFile, ConversionLeavesNoBitmapOrPSBehind) {
  GDIMetaFile aMtf;
  Record(aMtf, Cases().front().draw);
  // Taken after Record has returned, when its device is already gone, so the counts hold nothing
  // that would vanish by itself during the loop.
  ULONG nBitmaps = PmTestQueryBitmapCount(), nPS = PmTestQueryPSCount();
  for (int i = 0; i < 3; ++i) {
    // Converting replaces the actions, so each pass works on a copy and aMtf stays usable for the
    // next. The copy, with its PM handle, goes at the end of the pass, before the counts are
    // compared.
    GDIMetaFile aCopy(aMtf);
    Sysdepen::ConvertToSysMetaFile(aCopy);
    ASSERT_NE(Sysdepen::GethMetaFile(aCopy), 0u);
  }
  EXPECT_EQ(PmTestQueryBitmapCount(), nBitmaps);
  EXPECT_EQ(PmTestQueryPSCount(), nPS);
}

int Count(const GDIMetaFile& rMtf, USHORT nKind) {
  int n = 0;
  for (USHORT k : KindsOf(rMtf)) n += k == nKind;
  return n;
}

TEST(PMMetaFile, ImportedPictureChangesAttributesOnlyWhereTheyChange) {
  GDIMetaFile aMtf;
  Record(aMtf, [](OutputDevice& d) {
    d.ChangeFillInBrush(Brush(Color(COL_GREEN), BRUSH_SOLID));
    d.ChangePen(Pen(PEN_NULL));
    // Five rectangles side by side, at x = 2..8, 12..18 and so on to 42..48, all drawn with the
    // one brush and pen set above.
    for (int i = 0; i < 5; ++i) d.DrawRect(Rectangle(Point(short(2 + 10 * i), 2), Point(short(8 + 10 * i), 8)));
  });
  RoundTrip(aMtf);
  EXPECT_EQ(Count(aMtf, META_RECT_ACTION), 5);
  // The three leading actions, then one brush and one pen for all five rectangles.
  EXPECT_EQ(Count(aMtf, META_FILLBRUSH_ACTION), 2);
  EXPECT_EQ(Count(aMtf, META_PEN_ACTION), 2);
}

// What the format cannot carry comes back as the format document says: no clip, a solid
// pen, a solid fill in the brush colour, overpaint.
TEST(PMMetaFile, WhatTheFormatDropsComesBackPlain) {
  GDIMetaFile aMtf;
  Record(aMtf, [](OutputDevice& d) {
    // Smaller than the rectangle drawn below, so that losing the clip shows in the picture.
    d.ChangeClipRegion(Region(Rectangle(Point(0, 0), Point(20, 20))));
    d.ChangePen(Pen(Color(COL_RED), 0, PEN_DASH));
    d.ChangeFillInBrush(Brush(Color(COL_BLUE), BRUSH_HATCH3));
    d.ChangeRasterOp(ROP_XOR);
    d.DrawRect(Rectangle(Point(5, 5), Point(50, 40)));
  });
  RoundTrip(aMtf);
  EXPECT_EQ(Count(aMtf, META_CLIPREGION_ACTION), 0);
  for (ULONG i = 0; i < aMtf.GetActionCount(); ++i) {
    const MetaAction* a = aMtf.GetAction(i);
    if (a->GetType() == META_PEN_ACTION) {
      const Pen& p = static_cast<const GDIPenAct*>(a)->maPen;
      EXPECT_TRUE(p.GetStyle() == PEN_SOLID || p.GetStyle() == PEN_NULL);
    }
    if (a->GetType() == META_FILLBRUSH_ACTION) {
      EXPECT_NE(static_cast<const GDIFillBrushAct*>(a)->maBrush.GetStyle(), BRUSH_HATCH3);
    }
  }
  Pels p = Played(aMtf);
  // Pel (30, 30) is index 30 * 80 + 30 = 2430. It lies within the rectangle, which reaches to (50,
  // 40), but beyond the clip, which ends at (20, 20).
  EXPECT_NE(p[size_t(30 * kW + 30)], 0xFFFFFF);  // outside the clip: drawn
}

// Stands in for the factory of metafile device contexts and yields no context, which makes the
// conversion fail at its start.
HDC NoMetaFileDC(HAB, LONG, PCSZ, LONG, PDEVOPENDATA, HDC) { return 0; }

TEST(PMMetaFile, RenderingThatYieldsNoHandleKeepsTheActions) {
  GDIMetaFile aMtf;
  Record(aMtf, Cases()[0].draw);
  ULONG n = aMtf.GetActionCount();
  // With no actions to begin with, the later comparison of the counts would prove nothing.
  ASSERT_GT(n, 0u);
  pm::DcFactory pOld = pm::SetDcFactory(OD_METAFILE, &NoMetaFileDC);
  Sysdepen::ConvertToSysMetaFile(aMtf);
  // The factory is global to the process, so it is put back before the first check and before
  // anything else can need a metafile context.
  pm::SetDcFactory(OD_METAFILE, pOld);
  EXPECT_EQ(Sysdepen::IsSysMetaFile(aMtf), 0);
  EXPECT_EQ(aMtf.GetActionCount(), n);
  EXPECT_EQ(Played(aMtf), Direct(Cases()[0].draw));
}

TEST(PMMetaFile, PlayerScalesIntoARectangleAndRestoresThePrinterPage) {
  GDIMetaFile aMtf;
  Record(aMtf, Cases()[0].draw);
  // Copied before the conversion, because aMtf loses its actions there. The copy keeps them and
  // supplies the picture to compare with.
  GDIMetaFile aDirect = aMtf;
  Sysdepen::ConvertToSysMetaFile(aMtf);
  ASSERT_EQ(Sysdepen::IsSysMetaFile(aMtf), 1);
  // Scaled 1:2 into a window-sized rectangle: as the actions scaled.
  VirtualDevice aA, aB;
  White(aA, 40, 30);
  White(aB, 40, 30);
  aMtf.Play(&aA, Point(), Size(40, 30));
  aDirect.WindStart();
  aDirect.Play(&aB, Point(), Size(40, 30));
  // Near is also true of two blank pictures, so this makes sure first that the player has drawn
  // something.
  EXPECT_GT(Painted(aA), 300);
  // The two scalings round apart by at most one pel.
  EXPECT_TRUE(Near(PelsOf(aA), PelsOf(aB), 40, 30) && Near(PelsOf(aB), PelsOf(aA), 40, 30));

  class PrinterKind : public gfxtest::TestDevice {
   public:
    PrinterKind() : TestDevice(kW, kH) { mnOutDevType = OUTDEV_PRINTER; }
    // Runs before the destructor of TestDevice, so the base class takes the device down as the
    // virtual device it was set up as.
    ~PrinterKind() override { mnOutDevType = OUTDEV_VIRDEV; }
  } aPrn;
  SIZEL aBefore{}, aAfter{};
  // The return value carries the options of the presentation space, the units among them, and the
  // SIZEL receives its page size. Equal values before and after mean that the player has put back
  // both.
  ULONG nBefore = GpiQueryPS(aPrn.GethPS(), &aBefore);
  aMtf.Play(&aPrn, Point(), Size(kW, kH));
  ULONG nAfter = GpiQueryPS(aPrn.GethPS(), &aAfter);
  EXPECT_EQ(nAfter, nBefore);
  EXPECT_EQ(aAfter.cx, aBefore.cx);
  EXPECT_EQ(aAfter.cy, aBefore.cy);
  int n = 0;
  for (LONG y = 0; y < kH; ++y)
    for (LONG x = 0; x < kW; ++x) n += aPrn.Pel(x, y) != 0xFFFFFF;
  EXPECT_GT(n, 1000);
}

// ---- Reference images ----

void RefScene(OutputDevice& d) {
  d.ChangeFillInBrush(Brush(Color(COL_LIGHTCYAN), BRUSH_SOLID));
  d.DrawRect(Rectangle(Point(1, 1), Point(62, 46)), 6, 6);
  // "Helv" would come back as "Helvetica", another face.
  Font f(String("Helvetica"), Size(0, 12));
  f.ChangeTransparent(TRUE);
  d.ChangeFont(f);
  d.DrawText(Point(4, 3), String("PM"));
  // Twice the picture's own 13 x 9, so the scaling is by whole pels here.
  d.DrawBitmap(Point(30, 4), Size(26, 18), Picture(8));
  d.ChangePen(Pen(Color(COL_BLUE)));
  d.ChangeFillInBrush(Brush(Color(COL_YELLOW), BRUSH_SOLID));
  const Point kStar[] = {Point(20, 22), Point(34, 44), Point(6, 30), Point(36, 30), Point(8, 44)};
  d.DrawPolygon(Polygon(5, kStar));
  d.ChangePen(Pen(Color(COL_RED)));
  d.DrawLine(Point(40, 44), Point(60, 26));
}

// Pels are 0xRRGGBB and never negative, so the change of type keeps their values.
std::vector<uint32_t> Image(const OutputDevice& rDev) {
  Pels p = PelsOf(rDev);
  return std::vector<uint32_t>(p.begin(), p.end());
}

TEST(PMMetaFile, SceneThroughAPMMetafileAgainstReferences) {
  const Draw draw = RefScene;
  GDIMetaFile aMtf;
  Record(aMtf, draw, 64, 48);
  VirtualDevice aDirect;
  White(aDirect, 64, 48);
  RefScene(aDirect);
  qxtest::CheckReferenceImage(Image(aDirect), 64, 48, "metafile/reference/pm_direct.png", "pm_direct");
  // Actions, PM metafile, actions: the same picture.
  GDIMetaFile aBack = aMtf;
  RoundTrip(aBack);
  VirtualDevice aTrip;
  White(aTrip, 64, 48);
  aBack.WindStart();
  aBack.Play(&aTrip);
  // Compared with the same file as the direct drawing, under a name of its own: the trip must not
  // change the picture at all.
  qxtest::CheckReferenceImage(Image(aTrip), 64, 48, "metafile/reference/pm_direct.png", "pm_trip");
  // The PM metafile itself, played by the PM player at 2:1 and 1:2.
  Sysdepen::ConvertToSysMetaFile(aMtf);
  VirtualDevice aScaled;
  White(aScaled, 170, 100);
  // The target takes x = 1..128, and the small one below starts at 134 and ends before 166, so the
  // two do not touch on the 170 x 100 device.
  aMtf.Play(&aScaled, Point(1, 2), Size(128, 96));
  aMtf.Play(&aScaled, Point(134, 2), Size(32, 24));
  qxtest::CheckReferenceImage(Image(aScaled), 170, 100, "metafile/reference/pm_scaled.png", "pm_scaled");
}

// ---- The importer on generated fixtures ----

int Import(const pmfix::Bytes& b, GDIMetaFile& rOut) {
  // Wraps the bytes in a PM handle for the importer and returns its code: 0 for success, 1 to 4
  // for the errors listed in ErrorsLeaveAnEmptyMetafileWithItsPreferredSize. The handle is deleted
  // here whatever the code, so the importer must not keep it.
  HMF h = PmTestCreateMetaFile(b.data(), ULONG(b.size()));
  int e = internal::ImportPMMetaFile(h, rOut);
  GpiDeleteMetaFile(h);
  return e;
}

TEST(PMImport, WideWindowIsHalved) {
  pmfix::Picture p;
  // Library coordinates are shorts, up to 32767, so 40000 does not fit. Halving gives 20000, and
  // the height is halved along with it, from 1000 to 500.
  p.right = 40000;
  p.top = 1000;
  p.Line({{0, 1000}, {40000, 0}});
  GDIMetaFile m;
  EXPECT_EQ(Import(p.Build(), m), 0);
  EXPECT_EQ(m.GetPrefSize(), Size(20000, 500));
  EXPECT_EQ(m.GetPrefMapMode(), MapMode());
  ASSERT_EQ(Count(m, META_POLYLINE_ACTION), 1);
  for (ULONG i = 0; i < m.GetActionCount(); ++i)
    if (m.GetAction(i)->GetType() == META_POLYLINE_ACTION) {
      const Polygon& poly = static_cast<const GDIPolLinAct*>(m.GetAction(i))->maPoly;
      // PM counts y upwards and the library downwards. The start (0, 1000) is the top left and
      // becomes (0, 0); the end (40000, 0) becomes y = 1000, then (20000, 500) after halving.
      EXPECT_EQ(poly.GetPoint(0), Point(0, 0));
      EXPECT_EQ(poly.GetPoint(1), Point(20000, 500));
    }
}

TEST(PMImport, ColourTableGroupLeavesGapsBlackAndEntryZeroWhite) {
  pmfix::Picture p;
  // The group starts at entry 4, so 4 is red and 5 is green. Of the other indices used below, 2
  // falls in the gap before the group and 9 lies past its end.
  p.colors = {{4, {0xFF0000, 0x00FF00}}};
  for (uint32_t i : {0u, 2u, 4u, 5u, 9u}) p.Color(i).Box(0x40, 0, 10, 10, 0);
  GDIMetaFile m;
  ASSERT_EQ(Import(p.Build(), m), 0);
  std::vector<Color> fills;
  // Starts behind the three leading actions, whose brush does not come from the boxes.
  for (ULONG i = 3; i < m.GetActionCount(); ++i)
    if (m.GetAction(i)->GetType() == META_FILLBRUSH_ACTION)
      fills.push_back(static_cast<const GDIFillBrushAct*>(m.GetAction(i))->maBrush.GetColor());
  // Equal brushes in a row are not recorded again: white, black, red, green, black.
  ASSERT_EQ(fills.size(), 5u);
  EXPECT_EQ(fills[0], Color(0xFFFF, 0xFFFF, 0xFFFF));
  EXPECT_EQ(fills[1], Color(0, 0, 0));
  EXPECT_EQ(fills[2], Color(0xFFFF, 0, 0));
  EXPECT_EQ(fills[3], Color(0, 0xFFFF, 0));
  EXPECT_EQ(fills[4], Color(COL_BLACK));
}

TEST(PMImport, LineInsideAnAreaIsOnePolygon) {
  pmfix::Picture p;
  p.Order(0x68, {0}).Line({{10, 10}, {50, 10}, {30, 60}}).Order(0x60, {});
  GDIMetaFile m;
  ASSERT_EQ(Import(p.Build(), m), 0);
  EXPECT_EQ(Count(m, META_POLYGON_ACTION), 1);
  // The line serves only as the outline of the area and must not be drawn a second time by itself.
  EXPECT_EQ(Count(m, META_POLYLINE_ACTION), 0);
  // End Area without Begin Area and End Path without Begin Path are ignored.
  pmfix::Picture q;
  // The line after the stray orders shows that they have not left the importer gathering points.
  q.Order(0x60, {}).Order(0x7F, {0}).Line({{1, 1}, {5, 5}});
  GDIMetaFile n;
  ASSERT_EQ(Import(q.Build(), n), 0);
  EXPECT_EQ(Count(n, META_POLYLINE_ACTION), 1);
}

TEST(PMImport, AttributeActionsOnlyForRealChanges) {
  pmfix::Picture p;
  p.colors = {{0, {0xFFFFFF, 0x000000, 0xFF0000}}};
  p.Color(2).Box(0x60, 0, 0, 10, 10).Box(0x60, 20, 20, 30, 30);
  GDIMetaFile m;
  ASSERT_EQ(Import(p.Build(), m), 0);
  Kinds k = KindsOf(m);
  // Three leading actions, one brush, one pen and two rectangles. The second box has the same
  // attributes and adds none. The size is asserted because k[5] and k[6] are read next.
  ASSERT_EQ(k.size(), 7u);
  EXPECT_EQ(k[5], META_RECT_ACTION);
  EXPECT_EQ(k[6], META_RECT_ACTION);
  // Black (the default colour) outline without fill: no pen action, one brush action.
  pmfix::Picture q;
  q.Box(0x20, 0, 0, 10, 10);
  GDIMetaFile n;
  ASSERT_EQ(Import(q.Build(), n), 0);
  // The one pen is the leading one, which already fits the default colour. The second brush is the
  // change to no fill.
  EXPECT_EQ(Count(n, META_PEN_ACTION), 1);
  EXPECT_EQ(Count(n, META_FILLBRUSH_ACTION), 2);
}

TEST(PMImport, TextOrientationFromTheCharacterAngle) {
  struct {
    int32_t x, y;
    short expected;
  } table[] = {{1, 0, 0}, {0, 1, 900}, {-1, 0, 1800}, {0, -1, 2700}, {1, 1, 450}, {3, 4, 531}};
  for (auto& t : table) {
    pmfix::Picture p;
    p.fonts = {{1, "Helv"}};
    p.Order(0x38, {1});
    pmfix::Bytes a;
    p.Pt(a, t.x, t.y);
    p.Order(0x34, a).Text(10, 50, "A");
    GDIMetaFile m;
    ASSERT_EQ(Import(p.Build(), m), 0);
    // Ends up at the last font action, past any leading one, which is the font the text is drawn
    // with. It points into m and is good only while m lives.
    const Font* f = nullptr;
    for (ULONG i = 0; i < m.GetActionCount(); ++i)
      if (m.GetAction(i)->GetType() == META_FONT_ACTION) f = &static_cast<const GDIFontAct*>(m.GetAction(i))->maFont;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetLineOrientation(), t.expected) << t.x << "," << t.y;
    EXPECT_EQ(f->GetName(), String("Helvetica"));
    EXPECT_EQ(f->GetAlign(), ALIGN_BASELINE);
    EXPECT_TRUE(f->IsTransparent());
  }
}

// Takes the place of the reader of metafile bits and fails at the first read.
BOOL FailingReader(HMF, LONG, LONG, PBYTE) { return FALSE; }

TEST(PMImport, ErrorsLeaveAnEmptyMetafileWithItsPreferredSize) {
  pmfix::Picture ok;
  ok.right = 300;
  ok.top = 200;
  ok.Line({{0, 0}, {10, 10}});
  // 2: an extra field after End Document.
  pmfix::Picture trailing = ok;
  trailing.trailingField = true;
  // 3: an image whose pels would take more than the cap.
  pmfix::Picture huge = ok;
  // The header claims 65535 * 65535 * 3 bytes, nearly 12.9 billion and too many for 32 bits, while
  // only 16 are supplied. The refusal has to come from the stated size, before memory is taken for
  // it.
  huge.images = {{1, 65535, 65535, 24, {}, pmfix::Bytes(16, 0)}};
  // 4: an area of more points than a polygon holds.
  pmfix::Picture many = ok;
  // Short coordinates take 4 bytes a point, so the 60 points of an order make 240 bytes and fit
  // its one-byte length.
  many.longCoords = false;
  many.data.clear();
  many.data.emplace_back();
  many.Order(0x68, {0});
  // 20 fields of 60 orders of 60 points give 72000 points, more than a 16-bit count can hold. They
  // are spread over several fields to keep each one small.
  for (int f = 0; f < 20; ++f) {
    many.data.emplace_back();
    for (int o = 0; o < 60; ++o) {
      pmfix::Bytes pts;
      for (int i = 0; i < 60; ++i) many.Pt(pts, i, o);
      many.Order(0xC1, pts);
    }
  }
  struct {
    const pmfix::Picture* pic;
    int code;
  } table[] = {{&trailing, 2}, {&huge, 3}, {&many, 4}};
  for (auto& t : table) {
    GDIMetaFile m;
    EXPECT_EQ(Import(t.pic->Build(), m), t.code);
    // Checked for every error: actions gathered before the fault was met must not stay behind as
    // half a picture.
    EXPECT_EQ(m.GetActionCount(), 0u);
    EXPECT_EQ(m.GetPrefMapMode(), MapMode());
  }
  GDIMetaFile m;
  EXPECT_EQ(Import(trailing.Build(), m), 2);
  EXPECT_EQ(m.GetPrefSize(), Size(300, 200));
  // 1: a read that fails.
  auto pOld = internal::SetMetaFileBitsReader(&FailingReader);
  GDIMetaFile r;
  EXPECT_EQ(Import(ok.Build(), r), 1);
  EXPECT_EQ(r.GetActionCount(), 0u);
  // The reader is global too. It has to be back before the import below, which shows that the
  // unchanged picture is accepted and that the errors came from the changes made to it.
  internal::SetMetaFileBitsReader(pOld);
  GDIMetaFile good;
  EXPECT_EQ(Import(ok.Build(), good), 0);
  EXPECT_GT(good.GetActionCount(), 3u);
}

TEST(PMImport, ShortFieldsAndOrdersNeverReadPastTheirData) {
  pmfix::Picture p;
  p.colors = {{0, {0xFFFFFF, 0x112233}}};
  p.Color(1).Line({{1, 1}, {9, 9}});
  pmfix::Bytes good = p.Build();
  // Every truncation is refused, and a field length below its header too.
  for (size_t n = 0; n < good.size(); n += 7) {
    // Cut lengths run 0, 7, 14 and so on, so the cuts fall inside headers as well as inside data,
    // and the first leaves no bytes at all.
    pmfix::Bytes cut(good.begin(), good.begin() + long(n));
    GDIMetaFile m;
    EXPECT_EQ(Import(cut, m), 2) << n;
  }
  pmfix::Bytes bad = good;
  bad[1] = 4;
  GDIMetaFile m;
  EXPECT_EQ(Import(bad, m), 2);
  // Orders whose operands are too short are skipped.
  pmfix::Picture q;
  q.Order(0xC1, {1, 2, 3}).Order(0xC0, {0x40, 0}).Order(0xD6, {1, 2}).Order(0xC3, {1});
  GDIMetaFile n;
  EXPECT_EQ(Import(q.Build(), n), 0);
  // Just the three leading actions: the skipped orders leave nothing behind, and the import still
  // counts as a success.
  EXPECT_EQ(n.GetActionCount(), 3u);
}

// Finds the n-th text action, counted from 0, or null if there are fewer. The count goes down only
// at text actions, because && reaches n-- only when the type matches.
const GDITextAct* NthText(const GDIMetaFile& m, int n) {
  for (ULONG i = 0; i < m.GetActionCount(); ++i)
    if (m.GetAction(i)->GetType() == META_TEXT_ACTION && n-- == 0)
      return static_cast<const GDITextAct*>(m.GetAction(i));
  return nullptr;
}

TEST(PMImport, PositionsAreClampedAndMovingTextAdvances) {
  pmfix::Picture p;
  // Both x values lie outside the range of a short and are held at its ends, -32768 and 32767; a
  // plain cast would wrap them round to other places.
  p.Line({{-100000, 50}, {100000, 50}});
  // 0xF1: text, then the current position moves by its width; 0x83 goes on from there.
  pmfix::Bytes t;
  p.Pt(t, 10, 50);
  t.insert(t.end(), {'A', 'B'});
  p.Order(0xF1, t).Order(0x83, {'C'});
  GDIMetaFile m;
  ASSERT_EQ(Import(p.Build(), m), 0);
  for (ULONG i = 0; i < m.GetActionCount(); ++i)
    if (m.GetAction(i)->GetType() == META_POLYLINE_ACTION) {
      const Polygon& poly = static_cast<const GDIPolLinAct*>(m.GetAction(i))->maPoly;
      EXPECT_EQ(poly.GetPoint(0), Point(-32768, 50));
      EXPECT_EQ(poly.GetPoint(1), Point(32767, 50));
    }
  const GDITextAct* a = NthText(m, 0);
  const GDITextAct* c = NthText(m, 1);
  ASSERT_TRUE(a && c);
  VirtualDevice aDev;
  White(aDev, 20, 20);
  // Gives the measuring device the imported fonts in order, so it ends with the one the text uses;
  // widths taken in another font would not match.
  for (ULONG i = 0; i < m.GetActionCount(); ++i)
    if (m.GetAction(i)->GetType() == META_FONT_ACTION) aDev.ChangeFont(static_cast<const GDIFontAct*>(m.GetAction(i))->maFont);
  // If the width were 0, the equality below would hold even without any movement.
  EXPECT_GT(c->maPos.X(), a->maPos.X());
  EXPECT_EQ(c->maPos.X(), a->maPos.X() + aDev.GetTextSize(String("AB")).Width());
  EXPECT_EQ(c->maPos.Y(), a->maPos.Y());
}

TEST(PMImport, ImageObjectBecomesABitmap) {
  pmfix::Picture p;
  p.top = 20;
  p.right = 20;
  // 2 x 2 at 24 bits: red, green / blue, white (bottom row first).
  pmfix::Bytes pels = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
  p.images = {{7, 2, 2, 24, {}, pels}};
  pmfix::Bytes o = {0, 0, 0, 0};
  pmfix::Le32(o, 7);
  o.insert(o.end(), 4, 0);
  // The target box, with y counted upwards. In a window 20 high, 4 to 8 becomes the rows 12 to 15
  // from the top, so the 2 x 2 image fills 4 x 4 pels at x = 4..7.
  p.Pt(o, 4, 4);
  p.Pt(o, 8, 8);
  p.Order(0xD6, o);
  GDIMetaFile m;
  ASSERT_EQ(Import(p.Build(), m), 0);
  ASSERT_EQ(Count(m, META_BMPSCALE_ACTION), 1);
  VirtualDevice aDev;
  White(aDev, 20, 20);
  m.WindStart();
  m.Play(&aDev);
  // The four pels read are the corners of that 4 x 4 square, one from each source pel, so a
  // picture turned upside down or mirrored would fail.
  EXPECT_EQ(Pel(aDev, 4, 15), 0xFF0000);  // bottom left
  EXPECT_EQ(Pel(aDev, 7, 15), 0x00FF00);
  EXPECT_EQ(Pel(aDev, 4, 12), 0x0000FF);
  EXPECT_EQ(Pel(aDev, 7, 12), 0xFFFFFF);
}

}  // namespace
