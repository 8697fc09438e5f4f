// Drag and drop in the showcase: a window holding a text and a picture that are dragged with
// the left button into a second window, which marks itself while a drop would be taken and
// shows what was dropped, or onto the desktop's printer object (the dragged thing is printed
// on that printer) and shredder (the text is gone).
#pragma once
#include <qx.h>

class DragSourceWindow : public WorkWindow {
 public:
  DragSourceWindow();
  void Paint(const Rectangle& rRect) override;
  void MouseButtonDown(const MouseEvent& rMEvt) override;
  void MouseMove(const MouseEvent& rMEvt) override;
  void MouseButtonUp(const MouseEvent&) override { mbPressed = FALSE; }
  // Where the text and the picture lie in the output area.
  static Rectangle TextRect() { return Rectangle(Point(10, 30), Size(180, 40)); }
  static Rectangle PictureRect() { return Rectangle(Point(10, 90), Size(64, 48)); }
  // What the last drag ended in.
  DropAction GetLastAction() const { return meLastAction; }

 private:
  void Print(BOOL bText);
  String maText;
  String maStatus;
  Bitmap maPicture;
  BOOL mbPressed = FALSE;
  Point maPressPos;
  DropAction meLastAction = DROPACTION_NONE;
};

class DropTargetWindow : public WorkWindow {
 public:
  DropTargetWindow();
  void Paint(const Rectangle& rRect) override;
  void Resize() override { Invalidate(); }
  BOOL QueryDrop(const DropEvent& rDEvt) override;
  BOOL Drop(const DropEvent& rDEvt) override;

 private:
  void DrawMark(BOOL bOn);
  String maText;
  Bitmap maPicture;
  Point maPicturePos{10, 80};
  BOOL mbMarked = FALSE;
};
