// Colours, pens, brushes, palettes, map modes, polygons and regions as values: the colour
// table, copy on write of shared records, equality and the region operations.
#include <gtest/gtest.h>
#include <qx.h>

#include "graphics/GraphicsImpl.h"

TEST(Color, NamedColoursResolveThroughTheTable) {
  struct Row {
    ColorName e;
    USHORT r, g, b;
  };
  // Components have 16 bits, so full intensity is 0xFFFF and half is 0x8000.
  const Row kRows[] = {{COL_BLACK, 0, 0, 0},         {COL_BLUE, 0, 0, 0x8000},
                       {COL_BROWN, 0x8000, 0x8000, 0}, {COL_LIGHTGRAY, 0xCC00, 0xCC00, 0xCC00},
                       {COL_LIGHTCYAN, 0, 0xFFFF, 0xFFFF}, {COL_WHITE, 0xFFFF, 0xFFFF, 0xFFFF}};
  for (const Row& r : kRows) {
    Color c(r.e);
    EXPECT_EQ(c.GetRed(), r.r) << int(r.e);
    EXPECT_EQ(c.GetGreen(), r.g) << int(r.e);
    EXPECT_EQ(c.GetBlue(), r.b) << int(r.e);
  }
  Color d;
  EXPECT_EQ(d.GetColorName(), COL_BLACK);
  EXPECT_EQ(Color(1, 2, 3).GetColorName(), COL_RGB);
}

TEST(Color, ChangesAndEquality) {
  Color c(COL_BUTTONFACE);
  // The components are read before the change, because a system colour has no fixed values to
  // compare with.
  USHORT r = c.GetRed(), g = c.GetGreen(), b = c.GetBlue();
  // Changing one component answers the old value and turns the colour into COL_RGB; the other two
  // must first be taken from the table, or they would be lost with the name.
  EXPECT_EQ(c.ChangeRed(0), r);
  EXPECT_EQ(c.GetColorName(), COL_RGB);
  EXPECT_EQ(c.GetRed(), 0);
  EXPECT_EQ(c.GetGreen(), g);
  EXPECT_EQ(c.GetBlue(), b);

  Color n(COL_YELLOW);
  EXPECT_EQ(n.ChangeColorName(COL_RGB), COL_YELLOW);
  EXPECT_EQ(n, Color(0, 0, 0));  // a named colour turned RGB is black
  Color rgb(1, 2, 3);
  rgb.ChangeColorName(COL_RGB);
  EXPECT_EQ(rgb, Color(1, 2, 3));  // the name it has: nothing changes

  EXPECT_FALSE(Color(COL_MENU1) == Color(COL_MENU2));  // same components, other names
  // Equality compares the name as well, so named black differs from black given by components.
  EXPECT_FALSE(Color(COL_BLACK) == Color(0, 0, 0));
  EXPECT_TRUE(Color(5, 6, 7) != Color(5, 6, 8));
}

TEST(Color, PlatformForm) {
  // The platform form holds 8 bits per component as 0x00RRGGBB. Widening maps 0xFF to 0xFFFF but
  // 0x80 to 0x8000, and the way back gives the high byte, so the round trip is exact.
  Color c = internal::FromPMColor(0x00FF8000);
  EXPECT_EQ(c.GetRed(), 0xFFFF);
  EXPECT_EQ(c.GetGreen(), 0x8000);
  EXPECT_EQ(c.GetBlue(), 0);
  EXPECT_EQ(internal::ToPMColor(c), 0x00FF8000);
  EXPECT_EQ(internal::ToPMColor(Color(COL_LIGHTGRAY)), 0x00CCCCCC);
}

TEST(Color, RefreshFollowsTheSystemColours) {
  WinInitialize(0);
  // The table is brought in line with the system first, so the comparison with nFace doesn't
  // depend on earlier tests.
  internal::RefreshColors();
  LONG nFace = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0);
  Color face(COL_BUTTONFACE);
  EXPECT_EQ(internal::ToPMColor(face), nFace);
  // Built from components, this colour holds a snapshot and no longer refers to the table.
  Color frozen(face.GetRed(), face.GetGreen(), face.GetBlue());
  ASSERT_TRUE(WinSetSysColors(HWND_DESKTOP, 0, LCOLF_CONSECRGB, SYSCLR_BUTTONMIDDLE, 1,
                              std::vector<LONG>{0x123456}.data()));
  internal::RefreshColors();
  EXPECT_EQ(internal::ToPMColor(face), 0x123456);  // the named colour follows
  EXPECT_EQ(internal::ToPMColor(frozen), nFace);   // an RGB colour does not
  EXPECT_EQ(internal::ToPMColor(internal::GetLookBrush(internal::LOOK_FACE).GetColor()), 0x123456);
  // The system colour and the table are shared beyond this test, so both are restored, the system
  // first because the refresh reads from it.
  WinSetSysColors(HWND_DESKTOP, 0, LCOLF_CONSECRGB, SYSCLR_BUTTONMIDDLE, 1, &nFace);
  internal::RefreshColors();
}

TEST(Pen, CopyOnWriteAndStaticDefault) {
  Pen a, b;
  EXPECT_EQ(a.GetStyle(), PEN_SOLID);
  EXPECT_EQ(a.GetWidth(), 0);
  EXPECT_EQ(a.GetColor(), Color(COL_BLACK));
  // Default pens share one record, so a change must first give this pen a record of its own.
  a.ChangeWidth(4);
  EXPECT_EQ(Pen().GetWidth(), 0);  // the default record is untouched
  EXPECT_EQ(b.GetWidth(), 0);

  Pen c(Color(COL_RED), 2, PEN_DASH);
  Pen d = c;
  EXPECT_TRUE(d == c);
  // The Change methods answer the former value, here the dash style that c still has.
  EXPECT_EQ(d.ChangeStyle(PEN_DOT), PEN_DASH);
  EXPECT_EQ(c.GetStyle(), PEN_DASH);
  EXPECT_FALSE(d == c);
  d.ChangeStyle(PEN_DASH);
  EXPECT_TRUE(d == c);  // equal by fields in different records
  // The earlier style change gave d a record of its own, so d is its sole holder. An assignment
  // that let go of the old record before taking hold of the source's would free it here.
  Pen* pSame = &d;
  d = *pSame;  // self-assignment keeps the record alive
  EXPECT_EQ(d.GetWidth(), 2);
  EXPECT_EQ(Pen(PEN_NULL).GetColor(), Color(COL_BLACK));
}

TEST(Brush, TransparencyHatchingAndSharing) {
  Brush def;
  EXPECT_EQ(def.GetStyle(), BRUSH_SOLID);
  EXPECT_EQ(def.GetColor(), Color(COL_WHITE));
  EXPECT_FALSE(def.IsTransparent());
  // Without a fill colour the constructor makes the brush transparent; with one, as in the next
  // line, it is opaque.
  EXPECT_TRUE(Brush(Color(COL_RED), BRUSH_HATCH1).IsTransparent());
  EXPECT_FALSE(Brush(Color(COL_RED), Color(COL_WHITE), BRUSH_HATCH1).IsTransparent());
  Brush solid(Color(COL_RED), BRUSH_SOLID);  // transparent flag set, style wins
  EXPECT_FALSE(solid.IsTransparent());
  Brush none(BRUSH_NULL);
  // For the null style the flag has no say: clearing it still leaves the brush transparent.
  EXPECT_FALSE(none.ChangeTransparent(FALSE));
  EXPECT_TRUE(none.IsTransparent());
  // Hatched is defined by exclusion: styles 0 to 20 count as hatched except null, solid and
  // bitmap, so a style added to the range is taken as hatched unless it is excluded too.
  for (int s = 0; s <= 20; ++s) {
    Brush br{BrushStyle(s)};
    EXPECT_EQ(br.IsHatched(), s != BRUSH_NULL && s != BRUSH_SOLID && s != BRUSH_BITMAP) << s;
  }
  Brush x(Color(COL_BLUE), Color(COL_GREEN), BRUSH_SHADE1);
  Brush y = x;
  y.ChangeFillColor(Color(COL_RED));
  EXPECT_EQ(x.GetFillColor(), Color(COL_GREEN));
  EXPECT_FALSE(x == y);
  def.ChangeColor(Color(COL_RED));
  EXPECT_EQ(Brush().GetColor(), Color(COL_WHITE));
}

TEST(Palette, IdentityEqualityAndEntryCount) {
  Color cols[3] = {Color(COL_RED), Color(COL_GREEN), Color(1, 2, 3)};
  Palette p1(3, cols, TRUE);
  Palette p2 = p1;
  // Palettes compare by shared record, not by entries: a copy is equal until one side is changed.
  EXPECT_TRUE(p1 == p2);
  EXPECT_EQ(p2.ChangeColor(1, Color(COL_BLUE)), Color(COL_GREEN));
  EXPECT_FALSE(p1 == p2);
  EXPECT_EQ(p1.GetColor(1), Color(COL_GREEN));
  EXPECT_EQ(p1[2], Color(1, 2, 3));
  EXPECT_TRUE(p1.IsAnimate(0));
  // An index past the end is answered, not rejected: no animation here, and the default colour in
  // the next line.
  EXPECT_FALSE(p1.IsAnimate(3));
  EXPECT_EQ(p1.GetColor(7), Color());
  EXPECT_FALSE(Palette(3, cols, TRUE) == p1);  // equal entries, another record

  Palette p3 = p1;
  p3[0] = Color(COL_WHITE);  // the writing index makes the record private
  EXPECT_EQ(p1[0], Color(COL_RED));

  EXPECT_EQ(p1.ChangeEntryCount(0), 3);
  EXPECT_EQ(p1.GetEntryCount(), 0);
  EXPECT_EQ(p1.GetColor(0), Color(COL_BLACK));
  // Growing again after shrinking to 0 must not bring old entries back: entry 1 was green and is
  // now the default colour without the animate flag.
  p1.ChangeEntryCount(2);
  EXPECT_EQ(p1.GetColor(1), Color());
  EXPECT_FALSE(p1.IsAnimate(1));
  EXPECT_EQ(p3.ChangeEntryCount(5), 3);  // shared with nobody now, grows in place
  EXPECT_EQ(p3.GetColor(0), Color(COL_WHITE));
  EXPECT_EQ(p3.GetColor(4), Color());
  Palette p4 = p3;
  p4.ChangeEntryCount(1);  // shared: a new record
  // Shrinking the copy must leave the other holder with its five entries.
  EXPECT_EQ(p3.GetEntryCount(), 5);
  EXPECT_EQ(p4.GetColor(0), Color(COL_WHITE));
}

TEST(MapMode, DefaultIsIdentityAndCopyOnWrite) {
  MapMode m;
  EXPECT_TRUE(m.IsIdentity());
  EXPECT_EQ(m.GetMapUnit(), MAP_PIXEL);
  EXPECT_TRUE(MapMode(MAP_PIXEL).IsIdentity());  // equal by fields
  MapMode a(MAP_MM, Point(1, 2), Fraction(1, 2), Fraction(3, 4));
  MapMode b = a;
  EXPECT_EQ(b.ChangeOrigin(Point(5, 5)), Point(1, 2));
  EXPECT_EQ(a.GetOrigin(), Point(1, 2));
  EXPECT_TRUE(a != b);
  m.ChangeMapUnit(MAP_INCH);
  EXPECT_TRUE(MapMode().IsIdentity());
  // Pixel units and scales of 1 aren't enough for identity, since the origin still moves points.
  EXPECT_FALSE(MapMode(MAP_PIXEL, Point(10, 20), Fraction(1, 1), Fraction(1, 1)).IsIdentity());
}

TEST(Polygon, PointsRectanglesAndSharing) {
  // A rectangle becomes a closed outline of five points, clockwise from the top left, with the
  // first repeated at the end.
  Polygon r(Rectangle(1, 2, 5, 8));
  ASSERT_EQ(r.GetSize(), 5);
  EXPECT_EQ(r[0], Point(1, 2));
  EXPECT_EQ(r[1], Point(5, 2));
  EXPECT_EQ(r[2], Point(5, 8));
  EXPECT_EQ(r[3], Point(1, 8));
  EXPECT_EQ(r[4], Point(1, 2));
  Polygon c = r;
  // The writing index separates c from r before the point is stored.
  c[1] = Point(9, 9);
  EXPECT_EQ(r.GetPoint(1), Point(5, 2));
  EXPECT_FALSE(c == r);
  EXPECT_EQ(c.ChangePoint(Point(5, 2), 1), Point(9, 9));
  // With the point restored the polygons are equal again, although they now hold separate records:
  // equality goes by points.
  EXPECT_TRUE(c == r);
  EXPECT_EQ(Polygon(3).GetPoint(2), Point(0, 0));
  c.Clear();
  EXPECT_EQ(c.GetSize(), 0);
  EXPECT_EQ(r.GetSize(), 5);

  PolyPolygon pp(r);
  PolyPolygon pq = pp;
  pq.Insert(Polygon(2));
  EXPECT_EQ(pp.Count(), 1);
  EXPECT_EQ(pq.Count(), 2);
  // Replace answers the polygon it displaces, hence the size of 2, and Remove does the same with
  // the one it takes out.
  EXPECT_EQ(pq.Replace(Polygon(1), 1).GetSize(), 2);
  EXPECT_EQ(pq.Remove(0), r);
  EXPECT_EQ(pq.Count(), 1);
  USHORT sizes[2] = {2, 1};
  Point pts[3] = {Point(1, 1), Point(2, 2), Point(3, 3)};
  // The points form one flat array, cut up by the sizes: the first polygon takes two, so the
  // second starts at the third point, (3, 3).
  PolyPolygon built(2, sizes, pts);
  EXPECT_EQ(built.GetObject(1).GetPoint(0), Point(3, 3));
}

TEST(Region, KindsBoundsIntersectAndMove) {
  EXPECT_TRUE(Region() == Region());
  EXPECT_FALSE(Region() == Region(Rectangle(0, 0, 1, 1)));
  // One empty dimension is enough to make the whole region empty.
  EXPECT_TRUE(Region(Rectangle(0, 0, RECT_EMPTY, 5)).IsEmpty());
  EXPECT_EQ(Region().GetBoundRect(), Rectangle(0, 0, RECT_EMPTY, RECT_EMPTY));

  Region r(Rectangle(0, 0, 10, 10));
  Region keep = r;
  // Disjoint rectangles turn the region into the empty kind, while the copy taken before keeps its
  // own rectangle.
  r.Intersect(Rectangle(20, 20, 30, 30));
  EXPECT_TRUE(r.IsEmpty());
  EXPECT_EQ(r.GetType(), REGION_EMPTY);
  EXPECT_EQ(keep.GetBoundRect(), Rectangle(0, 0, 10, 10));
  // The result takes the larger left and top and the smaller right and bottom: 5, 0, 10, 7.
  keep.Intersect(Rectangle(5, -5, 20, 7));
  EXPECT_EQ(keep.GetBoundRect(), Rectangle(5, 0, 10, 7));

  Point tri[3] = {Point(10, 10), Point(20, 15), Point(15, 30)};
  Region p{Polygon(3, tri)};
  EXPECT_EQ(p.GetBoundRect(), Rectangle(10, 10, 20, 30));
  // A polygon region isn't clipped point by point. It remembers a rectangle beside the polygon,
  // and a second call narrows that one: (0, 0, 18, 40) with (12, 5, 30, 25) leaves (12, 5, 18,
  // 25).
  p.Intersect(Rectangle(0, 0, 18, 40));
  p.Intersect(Rectangle(12, 5, 30, 25));
  EXPECT_EQ(p.GetType(), REGION_POLYGON);
  EXPECT_EQ(p.GetPolygon().GetSize(), 3);
  EXPECT_TRUE(p.HasIntersectRect());
  EXPECT_EQ(p.GetIntersectRect(), Rectangle(12, 5, 18, 25));
  EXPECT_EQ(p.GetBoundRect(), Rectangle(10, 10, 20, 30));  // the band is not part of it
  EXPECT_EQ(Region(Polygon()).GetBoundRect(), Rectangle());

  PolyPolygon pp(Polygon(3, tri));
  pp.Insert(Polygon(Rectangle(0, 0, 2, 2)));
  Region q(pp), before = q;
  // The bounds cover both polygons, (0, 0, 20, 30), and shift by 5. The points themselves move, so
  // the record shared with before has to be separated first.
  q.Move(5, 5);
  EXPECT_EQ(q.GetBoundRect(), Rectangle(5, 5, 25, 35));
  EXPECT_EQ(before.GetBoundRect(), Rectangle(0, 0, 20, 30));
  EXPECT_EQ(q.GetPolyPolygon().GetObject(1).GetPoint(0), Point(5, 5));
  EXPECT_FALSE(q == before);
  Region rr(Rectangle(1, 1, 3, 3));
  rr.Move(-1, 2);
  EXPECT_EQ(rr.GetRect(), Rectangle(0, 3, 2, 5));
  EXPECT_TRUE(rr == Region(Rectangle(0, 3, 2, 5)));
}
