#include "showcase.h"

namespace {

const short kMarker = 9;  // half the marker's size

}  // namespace

ShowcaseWindow::ShowcaseWindow() : Window(nullptr, WINSTYLE_BORDER) {
  ChangeBackgroundBrush(Brush(Color(0xF000, 0xF000, 0xE800), BRUSH_SOLID));
  ChangePointer(Pointer(POINTERSTYLE_CROSS));
}

void ShowcaseWindow::Paint(const Rectangle&) {
  PaintPens();
  PaintBrushes();
  PaintMapModes();
  PaintKeyboard();
  PaintMarker();
}

// Top left: the pen styles, then widths.
void ShowcaseWindow::PaintPens() {
  const PenStyle aStyles[] = {PEN_SOLID, PEN_DOT, PEN_DASH, PEN_DASHDOT};
  for (int i = 0; i < 4; ++i) {
    ChangePen(Pen(Color(COL_BLUE), 0, aStyles[i]));
    DrawLine(Point(10, (short)(12 + i * 8)), Point(150, (short)(12 + i * 8)));
  }
  for (int i = 0; i < 4; ++i) {
    ChangePen(Pen(Color(COL_RED), (USHORT)(1 + i * 2)));
    DrawLine(Point(10, (short)(52 + i * 10)), Point(150, (short)(52 + i * 10)));
  }
}

// Top right: a row of brushes, solid to shaded.
void ShowcaseWindow::PaintBrushes() {
  const BrushStyle aStyles[] = {BRUSH_SOLID,  BRUSH_HATCH1, BRUSH_HATCH2, BRUSH_HATCH3,
                                BRUSH_HATCH4, BRUSH_HATCH5, BRUSH_HATCH6, BRUSH_SHADE1,
                                BRUSH_SHADE2, BRUSH_SHADE3};
  const ColorName aColors[] = {COL_GREEN, COL_BLUE, COL_RED, COL_MAGENTA, COL_CYAN};
  ChangePen(Pen(Color(COL_BLACK)));
  for (int i = 0; i < 10; ++i) {
    ChangeFillInBrush(Brush(Color(aColors[i % 5]), Color(COL_WHITE), aStyles[i]));
    short nX = (short)(170 + (i % 5) * 30), nY = (short)(10 + (i / 5) * 30);
    DrawRect(Rectangle(Point(nX, nY), Size(26, 26)));
  }
}

// Middle: one figure in pixels, in tenths of a millimetre and enlarged twice by the scale.
void ShowcaseWindow::PaintMapModes() {
  struct Figure {
    MapMode maMode;
    ColorName meColor;
  };
  const Figure aFigures[] = {
      {MapMode(MAP_PIXEL, Point(10, 100), Fraction(1, 1), Fraction(1, 1)), COL_LIGHTBLUE},
      {MapMode(MAP_PIXEL, Point(60, 50), Fraction(2, 1), Fraction(2, 1)), COL_LIGHTGREEN},
      {MapMode(MAP_MM, Point(250, 105), Fraction(1, 4), Fraction(1, 4)), COL_YELLOW},
  };
  MapMode aOld = GetMapMode();
  for (const Figure& r : aFigures) {
    ChangeMapMode(r.maMode);
    ChangePen(Pen(Color(COL_BLACK)));
    ChangeFillInBrush(Brush(Color(r.meColor), BRUSH_SOLID));
    DrawRect(Rectangle(Point(0, 0), Size(40, 40)), 6, 6);
    ChangeFillInBrush(Brush(Color(COL_RED), BRUSH_SOLID));
    DrawPie(Rectangle(Point(5, 5), Size(30, 30)), Point(35, 20), Point(20, 5));
  }
  ChangeMapMode(aOld);
}

// Bottom: letters and digits as keys; the last key pressed lit, its modifiers as lamps.
void ShowcaseWindow::PaintKeyboard() {
  Size aOut = GetOutputSizePixel();
  short nTop = (short)(aOut.Height() - 60);
  USHORT nCode = maLastKey.GetCode();
  ChangePen(Pen(Color(COL_GRAY)));
  for (int i = 0; i < 36; ++i) {
    USHORT nKey = (USHORT)(i < 26 ? KEY_A + i : KEY_0 + (i - 26));
    BOOL bLit = maLastKey.GetFullCode() && nCode == nKey;
    ChangeFillInBrush(Brush(Color(bLit ? COL_LIGHTRED : COL_WHITE), BRUSH_SOLID));
    short nX = (short)(10 + (i % 18) * 16), nY = (short)(nTop + (i / 18) * 16);
    DrawRect(Rectangle(Point(nX, nY), Size(14, 14)));
  }
  // Arrow keys as a cross, then Shift, Ctrl, Alt.
  const USHORT aArrows[] = {KEY_UP, KEY_LEFT, KEY_DOWN, KEY_RIGHT};
  const Point aArrowPos[] = {Point(320, nTop), Point(304, (short)(nTop + 16)),
                             Point(320, (short)(nTop + 16)), Point(336, (short)(nTop + 16))};
  for (int i = 0; i < 4; ++i) {
    ChangeFillInBrush(Brush(Color(nCode == aArrows[i] ? COL_LIGHTRED : COL_WHITE), BRUSH_SOLID));
    DrawRect(Rectangle(aArrowPos[i], Size(14, 14)));
  }
  const BOOL aMods[] = {maLastKey.IsShift(), maLastKey.IsMod1(), maLastKey.IsMod2()};
  for (int i = 0; i < 3; ++i) {
    ChangeFillInBrush(Brush(Color(aMods[i] ? COL_YELLOW : COL_LIGHTGRAY), BRUSH_SOLID));
    DrawEllipse(Rectangle(Point((short)(370 + i * 20), (short)(nTop + 8)), Size(14, 14)));
  }
  // Any other key lights the last lamp.
  BOOL bOther = maLastKey.GetFullCode() && !(nCode >= KEY_A && nCode <= KEY_Z) &&
                !(nCode >= KEY_0 && nCode <= KEY_9) && !(nCode >= KEY_DOWN && nCode <= KEY_RIGHT);
  ChangeFillInBrush(Brush(Color(bOther ? COL_LIGHTCYAN : COL_LIGHTGRAY), BRUSH_SOLID));
  DrawRect(Rectangle(Point(440, (short)(nTop + 8)), Size(24, 14)), 4, 4);
}

Rectangle ShowcaseWindow::MarkerRect() const {
  return Rectangle(Point((short)(maMouse.X() - kMarker), (short)(maMouse.Y() - kMarker)),
                   Size(2 * kMarker + 1, 2 * kMarker + 1));
}

// The marker under the mouse: a ring, filled while a button is down, doubled on a double click.
void ShowcaseWindow::PaintMarker() {
  ChangePen(Pen(Color(COL_MAGENTA), 2));
  ChangeFillInBrush(mbPressed ? Brush(Color(COL_MAGENTA), BRUSH_SOLID) : Brush(BRUSH_NULL));
  DrawEllipse(MarkerRect());
  if (mnClicks >= 2) {
    ChangePen(Pen(Color(COL_BLACK)));
    ChangeFillInBrush(Brush(BRUSH_NULL));
    Rectangle aOuter = MarkerRect();
    aOuter.Left() -= 4;
    aOuter.Top() -= 4;
    aOuter.Right() += 4;
    aOuter.Bottom() += 4;
    DrawEllipse(aOuter);
  }
}

void ShowcaseWindow::MouseMove(const MouseEvent& rMEvt) {
  Rectangle aOld = MarkerRect();
  maMouse = rMEvt.GetPosPixel();
  aOld.Left() -= 6;
  aOld.Top() -= 6;
  aOld.Right() += 6;
  aOld.Bottom() += 6;
  Invalidate(aOld);
  Rectangle aNew = MarkerRect();
  aNew.Left() -= 6;
  aNew.Top() -= 6;
  aNew.Right() += 6;
  aNew.Bottom() += 6;
  Invalidate(aNew);
}

void ShowcaseWindow::MouseButtonDown(const MouseEvent& rMEvt) {
  mbPressed = TRUE;
  mnClicks = rMEvt.GetClicks();
  CaptureMouse();
  MouseMove(rMEvt);
}

void ShowcaseWindow::MouseButtonUp(const MouseEvent& rMEvt) {
  mbPressed = FALSE;
  ReleaseMouse();
  MouseMove(rMEvt);
}

void ShowcaseWindow::KeyInput(const KeyEvent& rKEvt) {
  maLastKey = rKEvt.GetKeyCode();
  Invalidate();
}
