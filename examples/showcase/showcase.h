// The showcase window: a canvas of pens, brushes, map modes, fonts, a bitmap from the
// application's resources, a picture drawn off-screen and filled polygons; it follows the mouse with a marker and
// shows the last key pressed on a drawn keyboard. F2 switches to the pictures screen: a drawing
// recorded once into a metafile and replayed at three scales.
#pragma once
#include <qx.h>

class ShowcaseWindow : public Window {
 public:
  ShowcaseWindow();

  void Paint(const Rectangle& rRect) override;
  void MouseMove(const MouseEvent& rMEvt) override;
  void MouseButtonDown(const MouseEvent& rMEvt) override;
  void MouseButtonUp(const MouseEvent& rMEvt) override;
  void KeyInput(const KeyEvent& rKEvt) override;
  void Resize() override { Invalidate(); }

 private:
  void PaintPens();
  void PaintBrushes();
  void PaintMapModes();
  void PaintFonts();
  void PaintBitmaps();
  void PaintOffscreen();
  void PaintPolygons();
  void PaintKeyboard();
  void PaintMarker();
  void PaintPictures();
  void RecordPicture();
  Rectangle MarkerRect() const;

  Point maMouse{-100, -100};
  BOOL mbPressed = FALSE;
  USHORT mnClicks = 0;
  KeyCode maLastKey;
  char mcLastChar = 0;
  Bitmap maHouse;
  VirtualDevice maOffscreen;
  BOOL mbOffscreenDrawn = FALSE;
  BOOL mbPictures = FALSE;
  GDIMetaFile maPicture;
};
