// Playing into a rectangle: scaled and moved pictures against the same drawing made directly,
// empty targets, preferred sizes of 0, printers that record the move, PM metafiles, and one
// scene against reference images.
#include <string>

#include "device_fixture.h"
#include "mtf_fixture.h"
#include "pm/testing.h"
#include "reference_image.h"

using namespace mtftest;

namespace {

// Shapes with pen, brush and clip, every coordinate moved by (dx, dy).
void Shapes(OutputDevice& d, short dx, short dy) {
  auto P = [&](int x, int y) { return Point(short(x + dx), short(y + dy)); };
  auto R = [&](int l, int t, int r, int b) { return Rectangle(P(l, t), P(r, b)); };
  d.ChangeFillInBrush(Brush(Color(COL_LIGHTRED), BRUSH_SOLID));
  d.DrawRect(R(2, 2, 20, 14), 4, 4);
  d.ChangePen(Pen(Color(COL_BLUE), 2));
  d.DrawLine(P(1, 28), P(38, 3));
  d.ChangePen(Pen(Color(COL_BLACK)));
  // Solid: hatches keep their phase with the picture, not with the device.
  d.ChangeFillInBrush(Brush(Color(COL_YELLOW), BRUSH_SOLID));
  d.DrawEllipse(R(14, 9, 36, 26));
  d.DrawArc(R(3, 15, 15, 27), P(15, 21), P(9, 15));
  d.DrawPixel(P(38, 28), Color(COL_GREEN));
  d.ChangeClipRegion(Region(R(24, 0, 39, 12)));
  d.DrawRect(R(20, 4, 39, 20));
  d.ChangeClipRegion();
}

std::vector<uint32_t> Image(const OutputDevice& rDev) {
  Pels p = PelsOf(rDev);
  return std::vector<uint32_t>(p.begin(), p.end());
}

void Record(GDIMetaFile& rMtf, short cx, short cy, void (*pDraw)(OutputDevice&, short, short)) {
  VirtualDevice aDev;
  White(aDev, cx, cy);
  rMtf.Record(&aDev);
  pDraw(aDev, 0, 0);
  rMtf.Stop();
  rMtf.ChangePrefSize(Size(cx, cy));
}

TEST(MetaFilePlay, ScaledAndMovedPlaybackMatchesDirectDrawing) {
  GDIMetaFile aMtf;
  Record(aMtf, 40, 30, Shapes);

  VirtualDevice aPlayed, aDirect;
  White(aPlayed, 80, 60);
  White(aDirect, 80, 60);
  aMtf.WindStart();
  aMtf.Play(&aPlayed, Point(0, 0), Size(80, 60));
  aDirect.ChangeMapMode(MapMode(MAP_PIXEL, Point(), Fraction(2, 1), Fraction(2, 1)));
  Shapes(aDirect, 0, 0);
  EXPECT_GT(Painted(aDirect), 1000);
  EXPECT_EQ(PelsOf(aPlayed), PelsOf(aDirect));
  EXPECT_TRUE(aPlayed.GetMapMode().IsIdentity());  // the device's state comes back

  // Moved, on a device with a clip of its own: the clip stays where it was afterwards.
  VirtualDevice aMoved, aShifted;
  White(aMoved, 60, 44);
  White(aShifted, 60, 44);
  aMoved.ChangeClipRegion(Region(Rectangle(0, 0, 59, 40)));
  aMtf.WindStart();
  aMtf.Play(&aMoved, Point(13, 9), Size(40, 30));
  Shapes(aShifted, 13, 9);
  EXPECT_EQ(PelsOf(aMoved), PelsOf(aShifted));
  // An action holding a copy plays it the same way, whole every time it runs.
  VirtualDevice aByAction;
  White(aByAction, 60, 44);
  aByAction.ChangeClipRegion(Region(Rectangle(0, 0, 59, 40)));
  GDIMTFAction* pAct = new GDIMTFAction(&aMtf, Point(13, 9), Size(40, 30));
  pAct->Execute(&aByAction);
  pAct->Execute(&aByAction);
  pAct->Delete();
  EXPECT_EQ(PelsOf(aByAction), PelsOf(aShifted));
  RECTL v;
  ASSERT_TRUE(GpiQueryPageViewport(aMoved.GethPS(), &v));
  EXPECT_EQ(v.xLeft, 0);
  EXPECT_EQ(v.yTop, 44);
  aMoved.ChangeFillInBrush(Brush(Color(COL_BLACK), BRUSH_SOLID));
  aMoved.DrawRect(Rectangle(0, 0, 59, 43));
  EXPECT_EQ(Pel(aMoved, 30, 40), 0x000000);
  EXPECT_EQ(Pel(aMoved, 30, 41), 0xFFFFFF);
}

TEST(MetaFilePlay, EmptyTargetsAndEmptyPreferredSizes) {
  GDIMetaFile aMtf;
  Record(aMtf, 40, 30, Shapes);
  VirtualDevice aDev;
  White(aDev, 40, 30);
  GDIMetaFile aWatch;
  aWatch.Record(&aDev);
  for (Size s : {Size(0, 20), Size(20, 0)}) {
    aMtf.WindStart();
    aMtf.Play(&aDev, Point(2, 2), s);
  }
  EXPECT_EQ(Painted(aDev), 0);
  EXPECT_EQ(aWatch.GetActionCount(), 0u);

  // A preferred size of 0 pixels along one axis scales 1 along it.
  aMtf.ChangePrefSize(Size(0, 15));
  aMtf.WindStart();
  aMtf.Play(&aDev, Point(), Size(30, 45));
  ASSERT_GE(aWatch.GetActionCount(), 3u);
  ASSERT_EQ(KindsOf(aWatch)[2], META_MAPMODE_ACTION);
  EXPECT_EQ(Act<GDIMapAct>(aWatch, 2).maMapMode.GetScaleX(), Fraction(1, 1));
  EXPECT_EQ(Act<GDIMapAct>(aWatch, 2).maMapMode.GetScaleY(), Fraction(3, 1));
}

// A device of the printer kind over a memory bitmap.
class PrinterKind : public gfxtest::TestDevice {
 public:
  PrinterKind() : TestDevice(40, 30) { mnOutDevType = OUTDEV_PRINTER; }
  ~PrinterKind() override { mnOutDevType = OUTDEV_VIRDEV; }
};

TEST(MetaFilePlay, RecordingPrinterRecordsTheMoveInsteadOfMovingItsViewport) {
  GDIMetaFile aMtf;
  VirtualDevice aSrc;
  White(aSrc, 20, 20);
  aMtf.Record(&aSrc);
  aSrc.DrawLine(Point(0, 0), Point(5, 5));
  aMtf.Stop();
  aMtf.ChangePrefSize(Size(20, 20));

  PrinterKind aPrn;
  RECTL aBefore, aAfter;
  ASSERT_TRUE(GpiQueryPageViewport(aPrn.GethPS(), &aBefore));
  GDIMetaFile aPage;
  aPage.Record(&aPrn);
  internal::DeviceAccess::RecordOnly(aPrn) = TRUE;
  aMtf.Play(&aPrn, Point(7, 4), Size(20, 20));
  internal::DeviceAccess::RecordOnly(aPrn) = FALSE;
  ASSERT_TRUE(GpiQueryPageViewport(aPrn.GethPS(), &aAfter));
  EXPECT_EQ(aBefore.xLeft, aAfter.xLeft);
  EXPECT_EQ(aBefore.yTop, aAfter.yTop);
  ASSERT_EQ(KindsOf(aPage), (Kinds{31, 26, 24, 23, 3, 27, 31}));
  EXPECT_EQ(Act<GDISetOriginAction>(aPage, 0).maPoint, Point(7, 4));
  EXPECT_EQ(Act<GDISetOriginAction>(aPage, 6).maPoint, Point(0, 0));

  // Replayed (as the print thread does), the page draws the line moved.
  aPage.Stop();
  VirtualDevice aOut;
  White(aOut, 40, 30);
  aPage.WindStart();
  aPage.Play(&aOut);
  EXPECT_EQ(Pel(aOut, 7, 4), 0x000000);
  EXPECT_EQ(Pel(aOut, 12, 9), 0x000000);
  EXPECT_EQ(Pel(aOut, 0, 0), 0xFFFFFF);
  // Set down by the last action: the viewport is back at the top left.
  ASSERT_TRUE(GpiQueryPageViewport(aOut.GethPS(), &aAfter));
  EXPECT_EQ(aAfter.xLeft, 0);
  EXPECT_EQ(aAfter.yTop, 30);
}

TEST(MetaFilePlay, PMMetafilesAreRecordedAsOneActionAndHandedToThePlayer) {
  PlayerSpy aSpy;
  const BYTE kBytes[] = {1, 2, 3, 4};
  GDIMetaFile aPM;
  Sysdepen::SethMetaFile(aPM, PmTestCreateMetaFile(kBytes, sizeof kBytes));
  VirtualDevice aDev;
  White(aDev, 20, 20);
  GDIMetaFile aWatch;
  aWatch.Record(&aDev);

  internal::DeviceAccess::RecordOnly(aDev) = TRUE;
  aPM.Play(&aDev);
  aPM.Play(&aDev, Point(2, 3), Size(10, 8));
  internal::DeviceAccess::RecordOnly(aDev) = FALSE;
  EXPECT_EQ(KindsOf(aWatch), (Kinds{30, 30}));
  EXPECT_EQ(PlayerSpy::snCalls, 0);
  EXPECT_EQ(Painted(aDev), 0);
  const GDIMTFAction& aAct = Act<GDIMTFAction>(aWatch, 1);
  ASSERT_NE(aAct.mpMtf, nullptr);
  EXPECT_EQ(Sysdepen::GethMetaFile(*aAct.mpMtf), Sysdepen::GethMetaFile(aPM));  // shared
  EXPECT_EQ(aAct.maPos, Point(2, 3));
  EXPECT_EQ(aAct.maSize, Size(10, 8));

  aPM.Play(&aDev);
  EXPECT_EQ(aWatch.GetActionCount(), 3u);
  EXPECT_EQ(PlayerSpy::snCalls, 1);
  aWatch.Stop();

  // The recorded actions hand their copies to the player again, each time they play.
  VirtualDevice aOut;
  White(aOut, 20, 20);
  for (int i = 0; i < 2; ++i) {
    aWatch.WindStart();
    aWatch.Play(&aOut);
  }
  EXPECT_EQ(PlayerSpy::snCalls, 7);
}

// ---- the reference scene ----

Bitmap& SceneTile() {
  static Bitmap s = Tile();
  return s;
}

void Scene(OutputDevice& d, short, short) {
  d.ChangeFillInBrush(Brush(Color(COL_LIGHTCYAN), BRUSH_SOLID));
  d.DrawRect(Rectangle(1, 1, 62, 46));
  d.ChangeFont(Font(String("Helv"), Size(0, 12)));
  d.DrawText(Point(4, 3), String("Pict"));
  d.ChangeFont(Font(String("Courier"), Size(0, 10)));
  d.DrawText(Point(34, 5), String("ure"));
  d.DrawBitmap(Point(4, 20), Size(12, 9), SceneTile());
  d.DrawBitmap(Point(18, 22), SceneTile());
  d.Push();
  const Point kStar[] = {Point(44, 18), Point(60, 44), Point(26, 28), Point(62, 28), Point(28, 44)};
  d.ChangeClipRegion(Region(Polygon(5, kStar)));
  d.ChangeFillInBrush(Brush(Color(COL_LIGHTMAGENTA), BRUSH_SOLID));
  d.DrawEllipse(Rectangle(24, 16, 63, 47));
  d.Pop();
  d.ChangePen(Pen(Color(COL_RED), 2));
  d.DrawPie(Rectangle(4, 32, 22, 46), Point(22, 39), Point(13, 32));
}

TEST(MetaFilePlay, SceneReplayedAsItIsScaledAndMovedAgainstReferences) {
  GDIMetaFile aMtf;
  VirtualDevice aDirect;
  White(aDirect, 64, 48);
  aMtf.Record(&aDirect);
  Scene(aDirect, 0, 0);
  aMtf.Stop();
  aMtf.ChangePrefSize(Size(64, 48));
  qxtest::CheckReferenceImage(Image(aDirect), 64, 48, "metafile/reference/scene_direct.png",
                              "scene_direct");

  VirtualDevice aSame;
  White(aSame, 64, 48);
  aMtf.WindStart();
  aMtf.Play(&aSame);
  EXPECT_EQ(PelsOf(aSame), PelsOf(aDirect));

  VirtualDevice aAll;
  White(aAll, 240, 100);
  struct Target { Point pos; Size size; } targets[] = {
      {Point(1, 2), Size(128, 96)}, {Point(134, 2), Size(32, 24)}, {Point(172, 30), Size(64, 48)}};
  for (const Target& t : targets) {
    aMtf.WindStart();
    aMtf.Play(&aAll, t.pos, t.size);
  }
  qxtest::CheckReferenceImage(Image(aAll), 240, 100, "metafile/reference/scene_replays.png",
                              "scene_replays");
}

}  // namespace
