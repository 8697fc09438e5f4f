// Rectangle edges: inclusive right and bottom, the empty marker, reversed rectangles.
#include <gtest/gtest.h>

#include "tools/gen.h"

namespace {

TEST(Rectangle, SizeAndEmptyMarker) {
  struct Case {
    Rectangle aRect;
    int32_t nWidth, nHeight;
    bool bEmpty;
  } aCases[] = {
      {Rectangle(), 0, 0, true},
      {Rectangle(Point(10, 20), Size(5, 3)), 5, 3, false},
      {Rectangle(Point(10, 20), Size(0, 3)), 0, 3, true},
      {Rectangle(Point(10, 20), Size(4, 0)), 4, 0, true},
      {Rectangle(Point(10, 20), Size(-5, -3)), -5, -3, false},  // grows left and up
      {Rectangle(3, 3, 3, 3), 1, 1, false},
      {Rectangle(10, 10, 5, 12), -6, 3, false},
      {Rectangle(-32768, 0, 32767, 0), 65536, 1, false},
  };
  // Both edges belong to the rectangle, so the width is right - left + 1: 10 to 14 gives 5. When
  // reversed, the one is subtracted instead: from 10 to 5 gives 5 - 10 - 1 = -6.
  for (const Case& c : aCases) {
    EXPECT_EQ(c.aRect.GetWidth(), c.nWidth) << c.aRect.Left() << "," << c.aRect.Right();
    EXPECT_EQ(c.aRect.GetHeight(), c.nHeight);
    EXPECT_EQ(!!c.aRect.IsEmpty(), c.bEmpty);
  }
  Rectangle aRect(Point(10, 20), Size(5, 3));
  EXPECT_EQ(aRect.Right(), 14);
  EXPECT_EQ(aRect.Bottom(), 22);
  EXPECT_EQ(Rectangle(Point(10, 20), Size(-5, -3)).Left(), 10);
  // A negative size counts the start column too: five columns leftwards from 10 are 10, 9, 8, 7
  // and 6.
  EXPECT_EQ(Rectangle(Point(10, 20), Size(-5, -3)).Right(), 6);
  // No right edge could express a width of 0 under the inclusive rule, as right == left already
  // means 1; the marker stands in for it.
  EXPECT_EQ(Rectangle(Point(1, 1), Size(0, 4)).Right(), RECT_EMPTY);
}

TEST(Rectangle, InsideIncludesRightColumnAndBottomRow) {
  Rectangle aRect(0, 0, 9, 4);
  EXPECT_TRUE(aRect.IsInside(Point(9, 4)));
  EXPECT_TRUE(aRect.IsInside(Point(0, 0)));
  EXPECT_FALSE(aRect.IsInside(Point(10, 4)));
  EXPECT_FALSE(aRect.IsInside(Point(9, 5)));
  EXPECT_FALSE(aRect.IsInside(Point(-1, 0)));
  EXPECT_TRUE(Rectangle(9, 4, 0, 0).IsInside(Point(5, 2)));  // reversed still contains
  EXPECT_FALSE(Rectangle().IsInside(Point(0, 0)));
  EXPECT_TRUE(aRect.IsInside(Rectangle(2, 1, 9, 4)));
  EXPECT_FALSE(aRect.IsInside(Rectangle(2, 1, 10, 4)));
  // An empty rectangle contains no point and is not contained in another one either.
  EXPECT_FALSE(aRect.IsInside(Rectangle()));
}

TEST(Rectangle, IntersectionAndUnion) {
  const Rectangle kEmpty;
  struct Case {
    Rectangle a, b, aInter, aUnion;
  } aCases[] = {
      {Rectangle(0, 0, 9, 9), Rectangle(5, 5, 14, 14), Rectangle(5, 5, 9, 9),
       Rectangle(0, 0, 14, 14)},
      // touching in one column: one pixel wide
      {Rectangle(0, 0, 9, 9), Rectangle(9, 0, 20, 9), Rectangle(9, 0, 9, 9),
       Rectangle(0, 0, 20, 9)},
      // one column apart: nothing shared
      {Rectangle(0, 0, 9, 9), Rectangle(10, 0, 20, 9), kEmpty, Rectangle(0, 0, 20, 9)},
      // reversed operands are justified
      {Rectangle(9, 9, 0, 0), Rectangle(2, 3, 4, 5), Rectangle(2, 3, 4, 5), Rectangle(0, 0, 9, 9)},
      // empty operands
      {Rectangle(0, 0, 9, 9), kEmpty, kEmpty, Rectangle(0, 0, 9, 9)},
      {kEmpty, Rectangle(1, 2, 3, 4), kEmpty, Rectangle(1, 2, 3, 4)},
  };
  for (const Case& c : aCases) {
    Rectangle aInter = c.a.GetIntersection(c.b);
    EXPECT_EQ(!!aInter.IsEmpty(), !!c.aInter.IsEmpty());
    // For an empty result only the emptiness counts, so its coordinates are not compared.
    if (!c.aInter.IsEmpty()) {
      EXPECT_TRUE(aInter == c.aInter) << aInter.Left() << " " << aInter.Top();
    }
    // IsOver must agree with the intersection: true exactly when at least one pixel is shared.
    EXPECT_EQ(!!c.a.IsOver(c.b), !c.aInter.IsEmpty());
    EXPECT_TRUE(c.a.GetUnion(c.b) == c.aUnion);
  }
  Rectangle aRect(0, 0, 9, 9);
  // Both calls change aRect itself and can be chained: the intersection leaves 3 to 4, and the
  // union with the pixel at 8 stretches that to 3 to 8.
  aRect.Intersection(Rectangle(3, 3, 4, 4)).Union(Rectangle(8, 8, 8, 8));
  EXPECT_TRUE(aRect == Rectangle(3, 3, 8, 8));
}

TEST(Rectangle, MoveCentreJustifyAndChanges) {
  Rectangle aRect(10, 20, 19, 29);
  EXPECT_TRUE(aRect.Center() == Point(14, 24));
  // The halves are cut towards zero: (10 + 19) / 2 gives 14, while (-10 - 1) / 2 gives -5 and not
  // -6.
  EXPECT_TRUE(Rectangle(-10, -10, -1, -1).Center() == Point(-5, -5));
  aRect.Move(-10, 5);
  EXPECT_TRUE(aRect == Rectangle(0, 25, 9, 34));
  // ChangePos and ChangeSize return the old value. Moving keeps the size, so 100 to 109 is still
  // 10 wide.
  EXPECT_TRUE(aRect.ChangePos(Point(100, 100)) == Point(0, 25));
  EXPECT_TRUE(aRect == Rectangle(100, 100, 109, 109));
  EXPECT_TRUE(aRect.ChangeSize(Size(0, 2)) == Size(10, 10));
  EXPECT_EQ(aRect.Right(), RECT_EMPTY);
  // The two directions are independent: width 0 sets the marker on the right, while height 2 gives
  // 100 + 2 - 1 = 101.
  EXPECT_EQ(aRect.Bottom(), 101);

  Rectangle aEmpty(Point(5, 5), Size(0, 0));
  aEmpty.Move(7, 7);  // the markers stay markers
  EXPECT_TRUE(aEmpty.IsEmpty());
  // Adding 7 to a marker would turn it into an ordinary edge and the rectangle would no longer be
  // empty, so only left and top move.
  EXPECT_EQ(aEmpty.Right(), RECT_EMPTY);
  EXPECT_EQ(aEmpty.Left(), 12);

  Rectangle aRev(9, 8, 1, 2);
  aRev.Justify();
  EXPECT_TRUE(aRev == Rectangle(1, 2, 9, 8));
  Rectangle aHalf(9, 8, RECT_EMPTY, 2);
  aHalf.Justify();
  // A marker is not an edge to be swapped, so left stays 9; top and bottom are exchanged as usual.
  EXPECT_TRUE(aHalf == Rectangle(9, 2, RECT_EMPTY, 8));
}

TEST(Geometry, RangeSelectionPoint) {
  Range aRange(5, -3);
  // A Range counts both ends, 5 - (-3) + 1 = 9, whereas the Selection below is the plain distance,
  // 7 - 2 = 5, and can therefore be empty without a marker.
  EXPECT_EQ(aRange.Len(), 9);
  aRange.Justify();
  EXPECT_TRUE(aRange == Range(-3, 5));
  EXPECT_TRUE(aRange.IsInside(5));
  EXPECT_FALSE(aRange.IsInside(6));
  Selection aSel(7, 2);
  EXPECT_EQ(aSel.Len(), 5);
  EXPECT_FALSE(Selection(4).Len());
  EXPECT_TRUE(Selection(4).IsEmpty());
  Point a(32767, 1);
  a += Point(1, 1);  // keeps the low 16 bits
  // 32767 + 1 is 32768, whose low 16 bits read as a signed number are -32768.
  EXPECT_EQ(a.X(), -32768);
  EXPECT_TRUE(Point(3, 4) - Point(1, 1) == Point(2, 3));
  EXPECT_TRUE(LPoint(Point(-2, 7)) == LPoint(-2, 7));
}

}  // namespace
