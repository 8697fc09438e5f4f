// Geometry of the tools library: Point, Size, Rectangle, Range, Selection and LPoint.
//
// Coordinates are signed 16-bit with the origin at the top left and y growing downwards.
// A Rectangle includes its right column and bottom row; a right or bottom equal to
// RECT_EMPTY marks it empty (width or height 0). Arithmetic on coordinates keeps the low
// 16 bits, as the conversions of the system do.
//
// Sections: Point, Size, LPoint; Range, Selection; Rectangle.
#pragma once
#include <cstdint>

#include "tools/solar.h"

#define RECT_EMPTY ((short)-32767)

// ==== Point, Size, LPoint ====

class Point {
 public:
  Point() = default;
  Point(short nX, short nY) : mnX(nX), mnY(nY) {}

  short& X() { return mnX; }
  short& Y() { return mnY; }
  short X() const { return mnX; }
  short Y() const { return mnY; }
  void Move(short nDX, short nDY) {
    mnX = (short)(mnX + nDX);
    mnY = (short)(mnY + nDY);
  }

  Point& operator+=(const Point& r) {
    Move(r.mnX, r.mnY);
    return *this;
  }
  Point& operator-=(const Point& r) {
    Move((short)-r.mnX, (short)-r.mnY);
    return *this;
  }
  Point operator+(const Point& r) const { return Point(*this) += r; }
  Point operator-(const Point& r) const { return Point(*this) -= r; }
  Point operator-() const { return Point((short)-mnX, (short)-mnY); }
  BOOL operator==(const Point& r) const { return mnX == r.mnX && mnY == r.mnY; }
  BOOL operator!=(const Point& r) const { return !(*this == r); }

 private:
  short mnX = 0;
  short mnY = 0;
};

class Size {
 public:
  Size() = default;
  Size(short nWidth, short nHeight) : mnWidth(nWidth), mnHeight(nHeight) {}

  short& Width() { return mnWidth; }
  short& Height() { return mnHeight; }
  short Width() const { return mnWidth; }
  short Height() const { return mnHeight; }

  BOOL operator==(const Size& r) const { return mnWidth == r.mnWidth && mnHeight == r.mnHeight; }
  BOOL operator!=(const Size& r) const { return !(*this == r); }

 private:
  short mnWidth = 0;
  short mnHeight = 0;
};

// A point in 32-bit coordinates, for conversions that must not lose range.
class LPoint {
 public:
  LPoint() = default;
  LPoint(int32_t nX, int32_t nY) : mnX(nX), mnY(nY) {}
  explicit LPoint(const Point& r) : mnX(r.X()), mnY(r.Y()) {}

  int32_t& X() { return mnX; }
  int32_t& Y() { return mnY; }
  int32_t X() const { return mnX; }
  int32_t Y() const { return mnY; }

  BOOL operator==(const LPoint& r) const { return mnX == r.mnX && mnY == r.mnY; }
  BOOL operator!=(const LPoint& r) const { return !(*this == r); }

 private:
  int32_t mnX = 0;
  int32_t mnY = 0;
};

// ==== Range, Selection ====

// Two 16-bit bounds, minimum and maximum, both included.
class Range {
 public:
  Range() = default;
  Range(short nMin, short nMax) : mnMin(nMin), mnMax(nMax) {}

  short& Min() { return mnMin; }
  short& Max() { return mnMax; }
  short Min() const { return mnMin; }
  short Max() const { return mnMax; }
  // Number of values covered (a reversed range counts the same).
  int32_t Len() const { return (mnMax >= mnMin ? mnMax - mnMin : mnMin - mnMax) + 1; }
  BOOL IsInside(short n) const { return mnMin <= n && n <= mnMax; }
  void Justify();

  BOOL operator==(const Range& r) const { return mnMin == r.mnMin && mnMax == r.mnMax; }
  BOOL operator!=(const Range& r) const { return !(*this == r); }

 private:
  short mnMin = 0;
  short mnMax = 0;
};

// A text selection: the positions between characters from Min to Max; Min == Max is a
// plain cursor position.
class Selection {
 public:
  Selection() = default;
  explicit Selection(short nPos) : mnMin(nPos), mnMax(nPos) {}
  Selection(short nMin, short nMax) : mnMin(nMin), mnMax(nMax) {}

  short& Min() { return mnMin; }
  short& Max() { return mnMax; }
  short Min() const { return mnMin; }
  short Max() const { return mnMax; }
  // Number of characters selected.
  int32_t Len() const { return mnMax >= mnMin ? mnMax - mnMin : mnMin - mnMax; }
  BOOL IsEmpty() const { return mnMin == mnMax; }
  BOOL IsInside(short n) const { return mnMin <= n && n < mnMax; }
  void Justify();

  BOOL operator==(const Selection& r) const { return mnMin == r.mnMin && mnMax == r.mnMax; }
  BOOL operator!=(const Selection& r) const { return !(*this == r); }

 private:
  short mnMin = 0;
  short mnMax = 0;
};

// ==== Rectangle ====

class Rectangle {
 public:
  // The empty rectangle at (0, 0).
  Rectangle() = default;
  Rectangle(short nLeft, short nTop, short nRight, short nBottom)
      : mnLeft(nLeft), mnTop(nTop), mnRight(nRight), mnBottom(nBottom) {}
  Rectangle(const Point& rTopLeft, const Point& rBottomRight)
      : mnLeft(rTopLeft.X()),
        mnTop(rTopLeft.Y()),
        mnRight(rBottomRight.X()),
        mnBottom(rBottomRight.Y()) {}
  // A size of 0 (or RECT_EMPTY) in a direction makes the rectangle empty in that direction.
  Rectangle(const Point& rPos, const Size& rSize);

  short& Left() { return mnLeft; }
  short& Top() { return mnTop; }
  short& Right() { return mnRight; }
  short& Bottom() { return mnBottom; }
  short Left() const { return mnLeft; }
  short Top() const { return mnTop; }
  short Right() const { return mnRight; }
  short Bottom() const { return mnBottom; }

  Point TopLeft() const { return Point(mnLeft, mnTop); }
  Point TopRight() const { return Point(IsWidthEmpty() ? mnLeft : mnRight, mnTop); }
  Point BottomLeft() const { return Point(mnLeft, IsHeightEmpty() ? mnTop : mnBottom); }
  Point BottomRight() const {
    return Point(IsWidthEmpty() ? mnLeft : mnRight, IsHeightEmpty() ? mnTop : mnBottom);
  }
  Point Center() const;

  // Width and height including both edges: right − left + 1 (a reversed rectangle gives
  // a negative count the same way); 0 when empty in that direction.
  int32_t GetWidth() const;
  int32_t GetHeight() const;
  Size GetSize() const { return Size((short)GetWidth(), (short)GetHeight()); }

  // Moves the top left to rPos keeping the size; answers the previous top left.
  Point ChangePos(const Point& rPos);
  // Keeps the top left and gives the rectangle the size; answers the previous size.
  Size ChangeSize(const Size& rSize);
  void Move(short nDX, short nDY);
  // Swaps edges so that left ≤ right and top ≤ bottom (an empty side stays empty).
  void Justify();

  BOOL IsEmpty() const { return IsWidthEmpty() || IsHeightEmpty(); }
  void SetEmpty() { mnRight = mnBottom = RECT_EMPTY; }
  BOOL IsInside(const Point& rPoint) const;
  BOOL IsInside(const Rectangle& rRect) const;
  // The two share at least one pixel.
  BOOL IsOver(const Rectangle& rRect) const;

  // This rectangle becomes its intersection (empty when they do not meet) or the smallest
  // rectangle holding both; empty operands take no part in a union.
  Rectangle& Intersection(const Rectangle& rRect);
  Rectangle& Union(const Rectangle& rRect);
  Rectangle GetIntersection(const Rectangle& rRect) const {
    return Rectangle(*this).Intersection(rRect);
  }
  Rectangle GetUnion(const Rectangle& rRect) const { return Rectangle(*this).Union(rRect); }

  BOOL operator==(const Rectangle& r) const {
    return mnLeft == r.mnLeft && mnTop == r.mnTop && mnRight == r.mnRight && mnBottom == r.mnBottom;
  }
  BOOL operator!=(const Rectangle& r) const { return !(*this == r); }

 private:
  BOOL IsWidthEmpty() const { return mnRight == RECT_EMPTY; }
  BOOL IsHeightEmpty() const { return mnBottom == RECT_EMPTY; }

  short mnLeft = 0;
  short mnTop = 0;
  short mnRight = RECT_EMPTY;
  short mnBottom = RECT_EMPTY;
};
