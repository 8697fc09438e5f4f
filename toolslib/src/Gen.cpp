// Geometry: the operations of Rectangle, Range and Selection that are more than a line.
#include "tools/gen.h"

namespace {

// Edges are inclusive: start 10 with extent 5 ends at 14, with extent -5 at 6. Extent 0 has no
// edge and gives the marker RECT_EMPTY.
short Edge(short nStart, short nExtent) {
  if (nExtent > 0) return (short)(nStart + nExtent - 1);
  if (nExtent < 0 && nExtent != RECT_EMPTY) return (short)(nStart + nExtent + 1);
  return RECT_EMPTY;
}

// The reverse of Edge: 10 to 14 gives 5, 10 to 6 gives -5. It works in 32 bits because the span of
// two shorts may not fit a short.
int32_t Extent(short nStart, short nEnd) {
  if (nEnd == RECT_EMPTY) return 0;
  int32_t n = (int32_t)nEnd - nStart;
  return n < 0 ? n - 1 : n + 1;
}

template <class T>
void Swap(T& a, T& b) {
  T t = a;
  a = b;
  b = t;
}

}  // namespace

void Range::Justify() {
  if (mnMin > mnMax) Swap(mnMin, mnMax);
}

void Selection::Justify() {
  if (mnMin > mnMax) Swap(mnMin, mnMax);
}

Rectangle::Rectangle(const Point& rPos, const Size& rSize)
    : mnLeft(rPos.X()),
      mnTop(rPos.Y()),
      mnRight(Edge(rPos.X(), rSize.Width())),
      mnBottom(Edge(rPos.Y(), rSize.Height())) {}

Point Rectangle::Center() const {
  // An empty side holds the marker instead of a coordinate, so there is no middle to compute.
  if (IsEmpty()) return TopLeft();
  return Point((short)(((int32_t)mnLeft + mnRight) / 2), (short)(((int32_t)mnTop + mnBottom) / 2));
}

int32_t Rectangle::GetWidth() const {
  return Extent(mnLeft, mnRight);
}

int32_t Rectangle::GetHeight() const {
  return Extent(mnTop, mnBottom);
}

Point Rectangle::ChangePos(const Point& rPos) {
  // The old position must be read before Move changes it.
  Point aOld = TopLeft();
  Move((short)(rPos.X() - mnLeft), (short)(rPos.Y() - mnTop));
  return aOld;
}

Size Rectangle::ChangeSize(const Size& rSize) {
  Size aOld = GetSize();
  mnRight = Edge(mnLeft, rSize.Width());
  mnBottom = Edge(mnTop, rSize.Height());
  return aOld;
}

// Marker edges stay as they are; shifting one would turn an empty side into a real coordinate.
void Rectangle::Move(short nDX, short nDY) {
  mnLeft = (short)(mnLeft + nDX);
  mnTop = (short)(mnTop + nDY);
  if (!IsWidthEmpty()) mnRight = (short)(mnRight + nDX);
  if (!IsHeightEmpty()) mnBottom = (short)(mnBottom + nDY);
}

void Rectangle::Justify() {
  // The marker must not be swapped into mnLeft, hence the test for an empty width first.
  if (!IsWidthEmpty() && mnRight < mnLeft) Swap(mnLeft, mnRight);
  if (!IsHeightEmpty() && mnBottom < mnTop) Swap(mnTop, mnBottom);
}

BOOL Rectangle::IsInside(const Point& rPoint) const {
  if (IsEmpty()) return FALSE;
  // A justified copy lets a rectangle with reversed edges be tested without changing it.
  Rectangle aJust(*this);
  aJust.Justify();
  return aJust.mnLeft <= rPoint.X() && rPoint.X() <= aJust.mnRight && aJust.mnTop <= rPoint.Y() &&
         rPoint.Y() <= aJust.mnBottom;
}

BOOL Rectangle::IsInside(const Rectangle& rRect) const {
  if (rRect.IsEmpty()) return FALSE;
  // With sides parallel to the axes, two opposite corners inside put the whole rectangle inside.
  return IsInside(rRect.TopLeft()) && IsInside(rRect.BottomRight());
}

BOOL Rectangle::IsOver(const Rectangle& rRect) const {
  return !GetIntersection(rRect).IsEmpty();
}

Rectangle& Rectangle::Intersection(const Rectangle& rRect) {
  if (IsEmpty()) return *this;
  if (rRect.IsEmpty()) {
    SetEmpty();
    return *this;
  }
  Rectangle aOther(rRect);
  Justify();
  aOther.Justify();
  // The larger start and the smaller end remain: 0 to 9 with 5 to 20 gives 5 to 9.
  if (aOther.mnLeft > mnLeft) mnLeft = aOther.mnLeft;
  if (aOther.mnTop > mnTop) mnTop = aOther.mnTop;
  if (aOther.mnRight < mnRight) mnRight = aOther.mnRight;
  if (aOther.mnBottom < mnBottom) mnBottom = aOther.mnBottom;
  // Equal edges still share one row or column. 0 to 4 with 6 to 9 gives 6 to 4, which is empty.
  if (mnRight < mnLeft || mnBottom < mnTop) SetEmpty();
  return *this;
}

Rectangle& Rectangle::Union(const Rectangle& rRect) {
  // An empty operand adds nothing, and its marker must not enter the comparisons below as a
  // coordinate.
  if (rRect.IsEmpty()) return *this;
  if (IsEmpty()) {
    *this = rRect;
    Justify();
    return *this;
  }
  Rectangle aOther(rRect);
  Justify();
  aOther.Justify();
  // The result is the bounding box, gaps included: 0 to 4 with 6 to 9 gives 0 to 9.
  if (aOther.mnLeft < mnLeft) mnLeft = aOther.mnLeft;
  if (aOther.mnTop < mnTop) mnTop = aOther.mnTop;
  if (aOther.mnRight > mnRight) mnRight = aOther.mnRight;
  if (aOther.mnBottom > mnBottom) mnBottom = aOther.mnBottom;
  return *this;
}
