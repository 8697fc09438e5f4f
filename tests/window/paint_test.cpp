// Painting: the update rectangle in library coordinates, the background, invalidation, and a
// window with a border painting shapes, against reference images. QX_UPDATE_REFERENCE=1
// rewrites the references.

#include <qx/metafile.h>

#include "reference_image.h"
#include "window_fixture.h"

namespace wintest {
namespace {

TEST_F(WindowTest, PaintGetsTheUpdateRectangleInLibraryCoordinates) {
  TestWindow aWin;
  Place(aWin, 0, 0, 100, 80);
  ASSERT_FALSE(aWin.Take("paint").empty());
  // The right and bottom edges are inclusive, so a 100 by 80 window reports 99 and 79. Take is
  // called twice for the same paint, so it must leave the record in place; that is why maCalls is
  // cleared before each new step.
  EXPECT_EQ(aWin.Take("paint")[0].maRect, Rectangle(0, 0, 99, 79));
  aWin.maCalls.clear();
  aWin.Invalidate(Rectangle(10, 5, 19, 14));
  Run();
  std::vector<Call> aPaints = aWin.Take("paint");
  ASSERT_EQ(aPaints.size(), 1u);
  EXPECT_EQ(aPaints[0].maRect, Rectangle(10, 5, 19, 14));
  // Under a map mode the rectangle is logical.
  aWin.ChangeMapMode(MapMode(MAP_PIXEL, Point(10, 5), Fraction(1, 1), Fraction(1, 1)));
  aWin.maCalls.clear();
  aWin.Invalidate(Rectangle(0, 0, 9, 9));
  Run();
  aPaints = aWin.Take("paint");
  ASSERT_EQ(aPaints.size(), 1u);
  // Invalidate also takes logical coordinates, so the same rectangle has to come back. With the
  // origin at (10, 5), a rectangle passed on in pixels would differ.
  EXPECT_EQ(aPaints[0].maRect, Rectangle(0, 0, 9, 9));
}

TEST_F(WindowTest, InvalidateWithAnEmptyRectangleDoesNothing) {
  TestWindow aWin;
  Place(aWin, 0, 0, 50, 50);
  aWin.maCalls.clear();
  Rectangle aEmpty(0, 0, 10, 10);
  // One side set to RECT_EMPTY is enough to make the whole rectangle empty, although left, top and
  // right still hold ordinary values.
  aEmpty.Bottom() = RECT_EMPTY;
  aWin.Invalidate(aEmpty);
  aWin.InvalidateForeground(aEmpty);
  RECTL aUpdate{0, 0, 0, 0};
  // Queried before Run, because painting would validate a wrongly invalidated area and hide it
  // from this check.
  EXPECT_FALSE(WinQueryUpdateRect(aWin.GethWnd(), &aUpdate));
  Run();
  EXPECT_TRUE(aWin.Take("paint").empty());
}

TEST_F(WindowTest, BackgroundBrushFillsTheUpdateArea) {
  TestWindow aWin;
  // Set before Place, so that the first paint already erases with this brush. No mpPaint is
  // installed, so the pel read below can only come from the background.
  aWin.ChangeBackgroundBrush(Brush(Color(COL_LIGHTRED), BRUSH_SOLID));
  Place(aWin, 0, 0, 40, 40);
  POINTL aPt = ScreenPoint(aWin, 20, 20);
  EXPECT_EQ(PmTestQueryPel(aPt.x, aPt.y), 0xFF0000u);
}

// Every shape but the fixed corner (5, 5) is derived from the output size, so a resize changes the
// picture: at 120 by 80 the rectangle is 60 by 40 and the ellipse starts at (40, 26); at 160 by 60
// they become 80 by 30 and (53, 20).
void DrawShapes(TestWindow& rWin, const Rectangle&) {
  Size aOut = rWin.GetOutputSizePixel();
  rWin.ChangePen(Pen(Color(COL_BLUE), 3));
  rWin.ChangeFillInBrush(Brush(Color(COL_YELLOW), BRUSH_SOLID));
  rWin.DrawRect(Rectangle(Point(5, 5), Size(aOut.Width() / 2, aOut.Height() / 2)));
  rWin.ChangePen(Pen(Color(COL_RED)));
  rWin.ChangeFillInBrush(Brush(Color(COL_GREEN), BRUSH_HATCH1));
  rWin.DrawEllipse(Rectangle(Point(aOut.Width() / 3, aOut.Height() / 3),
                             Size(aOut.Width() / 2, aOut.Height() / 2)));
  rWin.DrawLine(Point(0, aOut.Height() - 1), Point(aOut.Width() - 1, 0));
}

TEST_F(WindowTest, BorderedWindowPaintsShapesBeforeAndAfterResize) {
  TestWindow aWin(nullptr, WINSTYLE_BORDER);
  aWin.mpPaint = DrawShapes;
  aWin.ChangeOutputSizePixel(Size(120, 80));
  aWin.ChangePosPixel(Point(20, 20));
  aWin.Show();
  Run();
  CheckReference(aWin.GethFrameWnd(), "border_shapes");
  aWin.ChangeOutputSizePixel(Size(160, 60));
  // The shapes scale with the window, so pels kept from the old size would be stale; the whole
  // area has to be painted again.
  aWin.Invalidate();
  Run();
  CheckReference(aWin.GethFrameWnd(), "border_shapes_resized");
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

void PaintStripe(TestWindow& rWin, const Rectangle&) {
  rWin.ChangePen(Pen(PEN_NULL));
  rWin.ChangeFillInBrush(Brush(Color(COL_BLUE), BRUSH_SOLID));
  rWin.DrawRect(Rectangle(10, 10, 19, 19));
}

TEST_F(WindowTest, ScrollMovesThePixelsAndRepaintsTheUncoveredPart) {
  TestWindow aWin;
  aWin.mpPaint = PaintStripe;
  Place(aWin, 0, 0, 60, 60);
  POINTL aIn = ScreenPoint(aWin, 15, 15);
  ASSERT_EQ(PmTestQueryPel(aIn.x, aIn.y), 0x000080u);
  aWin.maCalls.clear();
  // Painting is switched off for the moment, so only the moved pixels show.
  aWin.mpPaint = nullptr;
  // The square at 10 to 19 moves to x 30 to 39 and y 20 to 29, which puts (35, 25) inside it. The
  // old spot (15, 15) falls in the uncovered left strip, 20 pels wide, and gets the background;
  // with PaintStripe still set it would turn blue again.
  aWin.Scroll(20, 10);
  Run();
  POINTL aMoved = ScreenPoint(aWin, 35, 25);
  EXPECT_EQ(PmTestQueryPel(aMoved.x, aMoved.y), 0x000080u);
  EXPECT_NE(PmTestQueryPel(aIn.x, aIn.y), 0x000080u);
  // The strips uncovered at the left and at the top were repainted.
  std::vector<Call> aPaints = aWin.Take("paint");
  ASSERT_FALSE(aPaints.empty());
  EXPECT_EQ(aPaints[0].maRect.Left(), 0);
  EXPECT_EQ(aPaints[0].maRect.Top(), 0);
}

// A recording window keeps the picture, not the pels: scrolling paints the area into the
// metafile instead of moving anything, and leaves nothing to repaint.
TEST_F(WindowTest, ScrollOfARecordingWindowPaintsIntoTheMetafile) {
  TestWindow aWin;
  aWin.mpPaint = PaintStripe;
  Place(aWin, 0, 0, 60, 60);
  aWin.maCalls.clear();
  GDIMetaFile aMtf;
  aMtf.Record(&aWin);
  aWin.Scroll(20, 10);
  aMtf.Stop();
  // Taken without a Run in between: Scroll itself must have called the paint handler, and for the
  // whole output area instead of the uncovered strips.
  std::vector<Call> aPaints = aWin.Take("paint");
  ASSERT_EQ(aPaints.size(), 1u);
  EXPECT_EQ(aPaints[0].maRect, Rectangle(0, 0, 59, 59));
  std::vector<USHORT> aKinds;
  for (ULONG i = 0; i < aMtf.GetActionCount(); ++i) aKinds.push_back(aMtf.GetAction(i)->GetType());
  // Exactly the three calls of PaintStripe, in their order; the scroll adds no action of its own.
  EXPECT_EQ(aKinds, (std::vector<USHORT>{META_PEN_ACTION, META_FILLBRUSH_ACTION, META_RECT_ACTION}));
  RECTL aUpdate{0, 0, 0, 0};
  EXPECT_FALSE(WinQueryUpdateRect(aWin.GethWnd(), &aUpdate));
  aWin.maCalls.clear();
  Run();
  EXPECT_TRUE(aWin.Take("paint").empty());
  POINTL aIn = ScreenPoint(aWin, 15, 15), aMoved = ScreenPoint(aWin, 35, 25);
  EXPECT_EQ(PmTestQueryPel(aIn.x, aIn.y), 0x000080u);
  EXPECT_NE(PmTestQueryPel(aMoved.x, aMoved.y), 0x000080u);
}

TEST_F(WindowTest, ChangeParentMovesThePlatformWindow) {
  TestWindow aA, aB;
  TestWindow aChild(&aA);
  // The return value is the former parent.
  EXPECT_EQ(aChild.ChangeParent(&aB), &aA);
  EXPECT_EQ(aChild.GetParent(), &aB);
  EXPECT_EQ(WinQueryWindow(aChild.GethWnd(), QW_PARENT), aB.GethWnd());
  // Without a parent the platform window hangs directly under the desktop.
  aChild.ChangeParent(nullptr);
  EXPECT_EQ(WinQueryWindow(aChild.GethWnd(), QW_PARENT), WinQueryDesktopWindow(mhAB, 0));
}

}  // namespace
}  // namespace wintest
