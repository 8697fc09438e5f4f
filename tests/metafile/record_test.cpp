// Every device call of the recording contract, recorded on one device and replayed 1:1 on a
// second: the same pels, and exactly the expected actions with the call's values.
#include <functional>
#include <string>

#include "mtf_fixture.h"

using namespace mtftest;

namespace {

// Checks that device calls captured by a GDIMetaFile become the expected actions and repaint the
// same pels. Each Row pairs a drawing lambda with the action numbers it should leave and a check
// of the stored values, which may be null. One loop runs the rows: draw on a recording device,
// stop, compare kinds and values, then rewind and play onto a second device. Two further tests
// cover text ranges that are cut or dropped, and actions built by their default constructors.
struct Row {
  const char* name;
  std::function<void(OutputDevice&)> draw;
  Kinds kinds;
  std::function<void(const GDIMetaFile&)> values;
};

// Lies wholly inside the 48 by 36 devices used below, so no edge of it is lost.
const Rectangle kR(4, 5, 30, 22);
// Four entries serve the five characters of "Kerns": the array holds one entry fewer than the
// characters drawn.
short gKern[] = {7, 15, 22, 30};

TEST(MetaFileRecord, EveryCallRecordsItsActionAndReplaysTheSamePels) {
  const Point kTri[] = {Point(3, 3), Point(40, 10), Point(12, 30)};
  Polygon aTri(3, kTri);
  PolyPolygon aPP;
  aPP.Insert(aTri);
  aPP.Insert(Polygon(Rectangle(30, 20, 44, 34)));
  Region aClip(Rectangle(8, 8, 24, 20));
  Pen aPen(Color(COL_RED), 3);
  Font aFont(String("Helv"), Size(0, 12));
  Bitmap aTile = Tile();
  // The lambdas that capture by reference use the shapes above, so those must be declared before
  // the table and outlive it.
  Row rows[] = {
      {"pixel", [](OutputDevice& d) { d.DrawPixel(Point(3, 4), Color(COL_BLUE)); }, {1},
       [](const GDIMetaFile& m) {
         EXPECT_EQ(Act<GDIPixAct>(m, 0).maPoint, Point(3, 4));
         EXPECT_EQ(Act<GDIPixAct>(m, 0).maColor, Color(COL_BLUE));
       }},
      {"point", [](OutputDevice& d) { d.DrawPoint(Point(9, 2)); }, {2},
       [](const GDIMetaFile& m) { EXPECT_EQ(Act<GDIPtAct>(m, 0).maPoint, Point(9, 2)); }},
      {"line", [](OutputDevice& d) { d.DrawLine(Point(1, 2), Point(40, 30)); }, {3},
       [](const GDIMetaFile& m) {
         EXPECT_EQ(Act<GDILineAct>(m, 0).maStart, Point(1, 2));
         EXPECT_EQ(Act<GDILineAct>(m, 0).maEnd, Point(40, 30));
       }},
      {"rect", [](OutputDevice& d) { d.DrawRect(kR, 6, 4); }, {4},
       [](const GDIMetaFile& m) {
         EXPECT_EQ(Act<GDIRectAct>(m, 0).maRect, kR);
         EXPECT_EQ(Act<GDIRectAct>(m, 0).mnHorzRound, 6);
         EXPECT_EQ(Act<GDIRectAct>(m, 0).mnVertRound, 4);
       }},
      {"ellipse", [](OutputDevice& d) { d.DrawEllipse(kR); }, {5},
       [](const GDIMetaFile& m) { EXPECT_EQ(Act<GDIElipAct>(m, 0).maRect, kR); }},
      {"arc", [](OutputDevice& d) { d.DrawArc(kR, Point(30, 12), Point(10, 5)); }, {6},
       [](const GDIMetaFile& m) {
         EXPECT_EQ(Act<GDIArcAct>(m, 0).maStart, Point(30, 12));
         EXPECT_EQ(Act<GDIArcAct>(m, 0).maEnd, Point(10, 5));
       }},
      {"pie", [](OutputDevice& d) { d.DrawPie(kR, Point(30, 12), Point(10, 5)); }, {7},
       [](const GDIMetaFile& m) { EXPECT_EQ(Act<GDIPieAct>(m, 0).maRect, kR); }},
      {"invert", [](OutputDevice& d) { d.DrawRect(kR); d.InvertRect(Rectangle(10, 10, 40, 30)); },
       {4, 8}, [](const GDIMetaFile& m) {
         // Index 1, because the plain rectangle drawn first, to give the inversion something to
         // act on, is action 0.
         EXPECT_EQ(Act<GDIInAct>(m, 1).maRect, Rectangle(10, 10, 40, 30));
       }},
      {"highlight", [](OutputDevice& d) { d.HighlightRect(kR); }, {9},
       [](const GDIMetaFile& m) { EXPECT_EQ(Act<GDIHighAct>(m, 0).maRect, kR); }},
      {"polyline", [&](OutputDevice& d) { d.DrawPolyLine(aTri); }, {10},
       [&](const GDIMetaFile& m) { EXPECT_TRUE(Act<GDIPolLinAct>(m, 0).maPoly == aTri); }},
      {"polygon", [&](OutputDevice& d) { d.DrawPolygon(aTri); }, {11},
       [&](const GDIMetaFile& m) { EXPECT_TRUE(Act<GDIPolygonAct>(m, 0).maPoly == aTri); }},
      {"polypolygon", [&](OutputDevice& d) { d.DrawPolyPolygon(aPP); }, {12},
       [&](const GDIMetaFile& m) {
         EXPECT_EQ(Act<GDIPolyPolyAct>(m, 0).maPolyPoly.Count(), 2);
       }},
      {"text", [](OutputDevice& d) { d.DrawText(Point(2, 6), String("Hello"), 1, 100); }, {13},
       [](const GDIMetaFile& m) {
         const GDITextAct& a = Act<GDITextAct>(m, 0);
         EXPECT_EQ(a.maPos, Point(2, 6));
         EXPECT_STREQ(a.maStr.GetStr(), "Hello");
         EXPECT_EQ(a.mnIndex, 1);
         // "Hello" has five characters, so from index 1 there remain 5 - 1 = 4 of the 100 asked
         // for. The string itself is stored whole and only the length is cut.
         EXPECT_EQ(a.mnLen, 4);  // cut to what the string holds
       }},
      {"kern text", [](OutputDevice& d) { d.DrawKernText(Point(2, 6), String("Kerns"), 0, 5, gKern); },
       {14}, [](const GDIMetaFile& m) {
         const GDIKernTextAct& a = Act<GDIKernTextAct>(m, 0);
         // Fatal, because the loop below reads through the pointer. It leaves only this lambda;
         // the row still goes on to its replay.
         ASSERT_NE(a.mpKern, nullptr);
         EXPECT_NE(a.mpKern, gKern);  // a copy of its own
         for (int i = 0; i < 4; ++i) EXPECT_EQ(a.mpKern[i], gKern[i]);
       }},
      {"stretch text", [](OutputDevice& d) { d.DrawStretchText(Point(2, 6), 50, String("Wide")); },
       {15}, [](const GDIMetaFile& m) {
         EXPECT_EQ(Act<GDIStrechAct>(m, 0).mnWidth, 50);
         // The call gives no length, and the action holds the resolved one, the four characters of
         // "Wide".
         EXPECT_EQ(Act<GDIStrechAct>(m, 0).mnLen, 4);
       }},
      {"icon", [](OutputDevice& d) { d.DrawIcon(Point(4, 2), Icon(ICON_WARNING)); }, {16},
       [](const GDIMetaFile& m) { EXPECT_EQ(Act<GDIIconAct>(m, 0).maIcon, Icon(ICON_WARNING)); }},
      {"bitmap", [&](OutputDevice& d) { d.DrawBitmap(Point(5, 6), aTile); }, {17},
       [&](const GDIMetaFile& m) {
         // Equal handles show that the action refers to the same bitmap and did not duplicate its
         // pels.
         EXPECT_EQ(Act<GDIBmpAct>(m, 0).maBitmap.GethBitmap(), aTile.GethBitmap());  // shared
       }},
      {"bitmap scaled", [&](OutputDevice& d) { d.DrawBitmap(Point(5, 6), Size(20, 9), aTile); },
       {18}, [](const GDIMetaFile& m) { EXPECT_EQ(Act<GDIBmpScalAct>(m, 0).maSize, Size(20, 9)); }},
      {"pen", [&](OutputDevice& d) { d.ChangePen(aPen); d.DrawLine(Point(2, 2), Point(40, 20)); },
       {19, 3}, [&](const GDIMetaFile& m) { EXPECT_EQ(Act<GDIPenAct>(m, 0).maPen, aPen); }},
      {"font", [&](OutputDevice& d) { d.ChangeFont(aFont); d.DrawText(Point(2, 4), String("Ag")); },
       {20, 13}, [&](const GDIMetaFile& m) { EXPECT_TRUE(Act<GDIFontAct>(m, 0).maFont == aFont); }},
      {"background brush",
       [](OutputDevice& d) { d.ChangeBackgroundBrush(Brush(Color(COL_GREEN), BRUSH_SOLID)); },
       {21}, [](const GDIMetaFile& m) {
         EXPECT_EQ(Act<GDIBkBrushAct>(m, 0).maBrush.GetColor(), Color(COL_GREEN));
       }},
      {"fill brush",
       [](OutputDevice& d) {
         d.ChangeFillInBrush(Brush(Color(COL_LIGHTBLUE), BRUSH_HATCH6));
         // A brush change paints nothing by itself; the rectangle makes it visible in the compared
         // pels.
         d.DrawRect(kR);
       },
       {22, 4}, [](const GDIMetaFile& m) {
         EXPECT_EQ(Act<GDIFillBrushAct>(m, 0).maBrush.GetStyle(), BRUSH_HATCH6);
       }},
      {"map mode",
       [](OutputDevice& d) {
         d.ChangeMapMode(MapMode(MAP_PIXEL, Point(3, 2), Fraction(3, 2), Fraction(1, 2)));
         d.DrawRect(kR);
       },
       {23, 4}, [](const GDIMetaFile& m) {
         EXPECT_EQ(Act<GDIMapAct>(m, 0).maMapMode.GetScaleX(), Fraction(3, 2));
       }},
      {"clip region", [&](OutputDevice& d) { d.ChangeClipRegion(aClip); d.DrawLine(Point(0, 0), Point(47, 35)); },
       {24, 3}, [](const GDIMetaFile& m) { EXPECT_TRUE(Act<GDIClipAct>(m, 0).mbClip); }},
      {"no clip",
       [&](OutputDevice& d) {
         // Setting and clearing both record kind 24, told apart by mbClip. The final rectangle
         // reaches outside aClip, so a replay that kept the clip would paint less than the
         // recording.
         d.ChangeClipRegion(aClip);
         d.ChangeClipRegion();
         d.DrawRect(Rectangle(0, 0, 40, 30));
       },
       {24, 24, 4}, [](const GDIMetaFile& m) { EXPECT_FALSE(Act<GDIClipAct>(m, 1).mbClip); }},
      {"move clip",
       [&](OutputDevice& d) {
         d.ChangeClipRegion(aClip);
         // Moves the clip from (8, 8, 24, 20) to (17, 5, 33, 17). The diagonal crosses both places
         // at different pels, so a lost move would show.
         d.MoveClipRegion(9, -3);
         d.DrawLine(Point(0, 0), Point(47, 35));
       },
       {24, 28, 3}, [](const GDIMetaFile& m) {
         EXPECT_EQ(Act<GDIMoveClipAct>(m, 1).mnHorzMove, 9);
         EXPECT_EQ(Act<GDIMoveClipAct>(m, 1).mnVertMove, -3);
       }},
      {"intersect clip",
       [&](OutputDevice& d) {
         // The two clips leave (10, 5, 20, 15), which the diagonal crosses. Each action keeps the
         // rectangle it was called with, not this result.
         d.IntersectClipRegion(Rectangle(5, 5, 20, 25));
         d.IntersectClipRegion(Rectangle(10, 0, 30, 15));
         d.DrawLine(Point(0, 0), Point(47, 35));
       },
       {29, 29, 3}, [](const GDIMetaFile& m) {
         EXPECT_EQ(Act<GDIInClipAct>(m, 1).maRect, Rectangle(10, 0, 30, 15));
       }},
      {"raster op",
       [](OutputDevice& d) {
         // Painted first so that the inverting rectangle, which overlaps it, meets both painted
         // and white pels.
         d.DrawRect(kR);
         d.ChangeRasterOp(ROP_INVERT);
         d.DrawRect(Rectangle(10, 10, 40, 30));
       },
       {4, 25, 4}, [](const GDIMetaFile& m) { EXPECT_EQ(Act<GDIRasterAct>(m, 1).meRop, ROP_INVERT); }},
      {"push and pop",
       [&](OutputDevice& d) {
         d.Push();
         d.ChangePen(aPen);
         d.ChangeClipRegion(aClip);
         d.Pop();
         // Drawn after the Pop, so it must show neither the red pen nor the clip. A replay that
         // missed the Pop would differ here.
         d.DrawLine(Point(0, 0), Point(40, 30));
       },
       {26, 19, 24, 27, 3}, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // New devices for each row keep a pen, clip or map mode set by one row from reaching the next.
    VirtualDevice aRec, aPlay;
    White(aRec, 48, 36);
    White(aPlay, 48, 36);
    GDIMetaFile aMtf;
    aMtf.Record(&aRec);
    row.draw(aRec);
    aMtf.Stop();
    EXPECT_EQ(KindsOf(aMtf), row.kinds);
    // The kinds check above does not stop the test, so the count is tested again before the
    // lambdas index into the actions.
    if (row.values && aMtf.GetActionCount() == row.kinds.size()) row.values(aMtf);
    // Without this check two blank devices would compare equal and prove nothing. The background
    // brush row is exempt because it only changes state and draws nothing.
    if (std::string(row.name) != "background brush") {
      EXPECT_GT(Painted(aRec), 0);
    }
    // Goes back to the first action so that Play covers the whole recording.
    aMtf.WindStart();
    aMtf.Play(&aPlay);
    EXPECT_EQ(PelsOf(aPlay), PelsOf(aRec));
  }
}

// Text calls with nothing to draw record nothing; one kerned character keeps no array.
TEST(MetaFileRecord, TextRangesAreCutBeforeRecording) {
  VirtualDevice aDev;
  White(aDev, 20, 10);
  // Declared after the device and so destroyed before it, which matters because this test never
  // calls Stop.
  GDIMetaFile aMtf;
  aMtf.Record(&aDev);
  String aStr("abc");
  // "abc" has indexes 0 to 2. The calls start at its end, start beyond it or ask for zero
  // characters, so each range is empty.
  aDev.DrawText(Point(), aStr, 3, 2);
  aDev.DrawText(Point(), aStr, 9, 1);
  aDev.DrawText(Point(), aStr, 0, 0);
  aDev.DrawStretchText(Point(), 20, aStr, 4, 1);
  aDev.DrawKernText(Point(), aStr, 5, 2, gKern);
  EXPECT_EQ(aMtf.GetActionCount(), 0u);
  // From index 2 only "c" is left, so 5 is cut to 1. A single character has no following one to
  // place, hence the null array below.
  aDev.DrawKernText(Point(), aStr, 2, 5, gKern);
  ASSERT_EQ(KindsOf(aMtf), Kinds{14});
  EXPECT_EQ(Act<GDIKernTextAct>(aMtf, 0).mnLen, 1);
  EXPECT_EQ(Act<GDIKernTextAct>(aMtf, 0).mpKern, nullptr);
  aDev.DrawKernText(Point(), aStr, 0, 3, nullptr);  // without an array: unkerned, one action
  EXPECT_EQ(KindsOf(aMtf), (Kinds{14, 14}));
  EXPECT_EQ(Act<GDIKernTextAct>(aMtf, 1).mpKern, nullptr);
}

// Built by default: points 0, rectangles and regions empty, no clip flag; each plays.
TEST(MetaFileRecord, DefaultActionsHoldTheirKindAndEmptyValues) {
  // Covers kinds 1 to 31, including 30 and 31, which no row above records. The push stands before
  // the pop, so when they run in order on the shared device the pop has a saved state to restore.
  struct Case { MetaAction* p; USHORT kind; } cases[] = {
      {new GDIPixAct, 1}, {new GDIPtAct, 2}, {new GDILineAct, 3}, {new GDIRectAct, 4},
      {new GDIElipAct, 5}, {new GDIArcAct, 6}, {new GDIPieAct, 7}, {new GDIInAct, 8},
      {new GDIHighAct, 9}, {new GDIPolLinAct, 10}, {new GDIPolygonAct, 11},
      {new GDIPolyPolyAct, 12}, {new GDITextAct, 13}, {new GDIKernTextAct, 14},
      {new GDIStrechAct, 15}, {new GDIIconAct, 16}, {new GDIBmpAct, 17},
      {new GDIBmpScalAct, 18}, {new GDIPenAct, 19}, {new GDIFontAct, 20},
      {new GDIBkBrushAct, 21}, {new GDIFillBrushAct, 22}, {new GDIMapAct, 23},
      {new GDIClipAct, 24}, {new GDIRasterAct, 25}, {new GDIPushAct, 26},
      {new GDIPopAct, 27}, {new GDIMoveClipAct, 28}, {new GDIInClipAct, 29},
      {new GDIMTFAction, 30}, {new GDISetOriginAction, 31}};
  VirtualDevice aDev;
  White(aDev, 8, 8);
  for (const Case& c : cases) {
    EXPECT_EQ(c.p->GetType(), c.kind);
    EXPECT_EQ(c.p->GetRefCount(), 1u);
    c.p->Execute(&aDev);  // empty values play without harm
    // Gives up the single reference checked above, so the pointer must not be used afterwards.
    c.p->Delete();
  }
  // Built anew, since the loop has already released its own actions.
  GDIClipAct* pClip = new GDIClipAct;
  EXPECT_FALSE(pClip->mbClip);
  EXPECT_TRUE(pClip->maRegion.GetType() == REGION_EMPTY);
  pClip->Delete();
  GDIRectAct* pRect = new GDIRectAct;
  EXPECT_TRUE(pRect->maRect.IsEmpty());
  pRect->Delete();
}

}  // namespace
