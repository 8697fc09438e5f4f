// Drag and drop in the showcase: the source window starts a drag of its text or its picture
// once the pressed pointer has moved a few pels; the target takes text and bitmaps, marks
// its border while the pointer is over it and draws what was dropped where it was dropped.
#include "showcase_drag.h"

namespace {

// The pels a pressed pointer moves before a drag starts.
constexpr short kDragDistance = 4;

// Leaves its small gray font set on the device, so callers choose their own font again before
// drawing other text.
void Caption(OutputDevice& rDev, const Point& rPos, const char* pText) {
  Font aFont(String("Helvetica"), Size(0, 10));
  aFont.ChangeColor(Color(COL_GRAY));
  aFont.ChangeTransparent(TRUE);
  rDev.ChangeFont(aFont);
  rDev.DrawText(rPos, String(pText));
}

// A small picture drawn off-screen: a sun over a field.
Bitmap MakePicture(const Size& rSize) {
  // Painted back to front: sky over everything, then the field, then the sun. The field starts at
  // two thirds of the height but keeps the full size, so for a height of 60 it runs from 40 to 100
  // and the device's edge cuts it at 60.
  VirtualDevice aDev;
  aDev.SetOutputSizePixel(rSize, TRUE);
  aDev.ChangePen(Pen(PEN_NULL));
  aDev.ChangeFillInBrush(Brush(Color(COL_LIGHTBLUE), BRUSH_SOLID));
  aDev.DrawRect(Rectangle(Point(0, 0), rSize));
  aDev.ChangeFillInBrush(Brush(Color(COL_GREEN), BRUSH_SOLID));
  aDev.DrawRect(Rectangle(Point(0, short(rSize.Height() * 2 / 3)), rSize));
  aDev.ChangeFillInBrush(Brush(Color(COL_YELLOW), BRUSH_SOLID));
  aDev.DrawEllipse(Rectangle(Point(8, 6), Size(16, 16)));
  return aDev.GetBitmap(Point(0, 0), rSize);
}

const char kDragText[] = "Drag me into the drop window";

}  // namespace

DragSourceWindow::DragSourceWindow()
    : WorkWindow(nullptr, WINSTYLE_SIZEABLE | WINSTYLE_MOVEABLE | WINSTYLE_CLOSEABLE) {
  SetText(String("Drag from here"));
  ChangeBackgroundBrush(Brush(Color(COL_WHITE), BRUSH_SOLID));
  // Made in the size of PictureRect, so the area that MouseMove tests for a press matches the
  // picture drawn.
  maPicture = MakePicture(PictureRect().GetSize());
  maText = String(kDragText);
}

void DragSourceWindow::Paint(const Rectangle&) {
  Caption(*this, Point(10, 8), "press and drag the text or the picture");
  Font aFont(String("Helvetica"), Size(0, 12));
  ChangeFont(aFont);
  ChangePen(Pen(Color(COL_GRAY)));
  ChangeFillInBrush(Brush(Color(COL_LIGHTGRAY), BRUSH_SOLID));
  DrawRect(TextRect());
  DrawText(TextRect().TopLeft() + Point(6, 12), maText);
  DrawBitmap(PictureRect().TopLeft(), maPicture);
  Caption(*this, Point(10, 150), "Ctrl copies, the default moves");
  if (maStatus.Len()) Caption(*this, Point(90, 110), maStatus.GetStr());
}

// What a printer object took: one page on its printer with the text or the picture.
void DragSourceWindow::Print(BOOL bText) {
  // Called after ExecuteDrag has reported a print drop, since the printer's name comes from the
  // drag server. If the job does not start, only the status text changes and no page is opened.
  String aName = DragServer::GetTargetPrinterName();
  Printer aPrinter(aName);
  if (!aPrinter.StartJob(String("Showcase drag"))) {
    maStatus = String("not printed");
    return;
  }
  aPrinter.StartPage();
  Font aFont(String("Helvetica"), Size(0, 40));
  aPrinter.ChangeFont(aFont);
  if (bText)
    aPrinter.DrawText(Point(100, 100), maText);
  else
    aPrinter.DrawBitmap(Point(100, 100), Size(640, 480), maPicture);
  aPrinter.EndPage();
  aPrinter.EndJob();
  maStatus = String("printed on ") + aName;
}

void DragSourceWindow::MouseButtonDown(const MouseEvent& rMEvt) {
  // Each press overwrites both values, so a press of another button disarms the drag. The position
  // serves both as the start of the distance check and as the choice of what is dragged.
  mbPressed = rMEvt.IsLeft();
  maPressPos = rMEvt.GetPosPixel();
}

void DragSourceWindow::MouseMove(const MouseEvent& rMEvt) {
  if (!mbPressed || !rMEvt.IsLeft()) return;
  Point aPos = rMEvt.GetPosPixel();
  short nDX = short(aPos.X() - maPressPos.X()), nDY = short(aPos.Y() - maPressPos.Y());
  // Either axis alone is enough: a move of (3, -3) is still a click, while (4, 0) or (0, -4)
  // starts the drag.
  if (nDX < kDragDistance && nDX > -kDragDistance && nDY < kDragDistance && nDY > -kDragDistance)
    return;
  // Tests where the button went down, not where the pointer is now, so a quick move out of the
  // rectangle still drags what was pressed. An empty text cannot be dragged.
  BOOL bText = TextRect().IsInside(maPressPos) && maText.Len();
  if (!bText && !PictureRect().IsInside(maPressPos)) return;
  // Cleared before the drag runs, so further moves cannot start a second one without a new press.
  mbPressed = FALSE;
  // Emptied first so that the server offers just this drag's text or picture, not data from an
  // earlier one.
  DragServer::Clear();
  if (bText)
    DragServer::CopyString(maText);
  else
    DragServer::CopyBitmap(maPicture);
  // Discarding is offered for the text alone, which is why the discard branch below clears maText
  // without checking bText.
  meLastAction = ExecuteDrag(Pointer(bText ? POINTERSTYLE_FILE : POINTERSTYLE_FILES), Pointer(),
                             DRAGOPT_MOVE | DRAGOPT_COPY | DRAGOPT_PRINT |
                                 (bText ? DRAGOPT_DISCARD : 0));
  if (meLastAction == DROPACTION_PRINT) {
    Print(bText);
  } else if (meLastAction == DROPACTION_DISCARD) {
    maText = String();
    maStatus = String("the text was shredded");
  }
  Invalidate();
}

DropTargetWindow::DropTargetWindow()
    : WorkWindow(nullptr, WINSTYLE_SIZEABLE | WINSTYLE_MOVEABLE | WINSTYLE_CLOSEABLE) {
  SetText(String("Drop here"));
  ChangeBackgroundBrush(Brush(Color(0xF000, 0xF800, 0xFF00), BRUSH_SOLID));
  EnableDrop();
}

void DropTargetWindow::DrawMark(BOOL bOn) {
  // QueryDrop passes the state on each call, so an unchanged one returns before anything is drawn.
  if (mbMarked == bOn) return;
  mbMarked = bOn;
  Size aOut = GetOutputSizePixel();
  // The mark is removed by drawing the same frame in the background colour, which must stay equal
  // to the brush set in the constructor.
  ChangePen(Pen(bOn ? Color(COL_LIGHTRED) : Color(0xF000, 0xF800, 0xFF00), 2, PEN_SOLID));
  ChangeFillInBrush(Brush(BRUSH_NULL));
  DrawRect(Rectangle(Point(1, 1), Size(short(aOut.Width() - 2), short(aOut.Height() - 2))));
}

BOOL DropTargetWindow::QueryDrop(const DropEvent& rDEvt) {
  // Leaving the window counts as a refusal, so the same DrawMark call also takes the frame away.
  // Only item 0 is looked at, as in Drop.
  BOOL bTakes = !rDEvt.IsLeaveWindow() && (DragServer::HasFormat(0, FORMAT_STRING) ||
                                           DragServer::HasFormat(0, FORMAT_BITMAP));
  DrawMark(bTakes);
  return bTakes;
}

BOOL DropTargetWindow::Drop(const DropEvent& rDEvt) {
  // Resetting the flag is enough, because the Invalidate below has the window repainted and Paint
  // draws no frame.
  mbMarked = FALSE;
  // The formats are tested separately, so a drop carrying both replaces both, and one carrying a
  // single format leaves the other content as it was.
  if (DragServer::HasFormat(0, FORMAT_STRING)) maText = DragServer::PasteString(0);
  if (DragServer::HasFormat(0, FORMAT_BITMAP)) {
    maPicture = DragServer::PasteBitmap(0);
    maPicturePos = rDEvt.GetPosPixel();
  }
  Invalidate();
  return TRUE;
}

void DropTargetWindow::Paint(const Rectangle&) {
  Caption(*this, Point(10, 8), "drop a text or a picture here");
  if (maText.Len()) {
    Font aFont(String("Helvetica"), Size(0, 12));
    ChangeFont(aFont);
    DrawText(Point(10, 30), maText);
  }
  // There is no bitmap until a picture is dropped. It is drawn last, with its top left corner at
  // the drop point, and so covers the text where they overlap.
  if (maPicture.GethBitmap()) DrawBitmap(maPicturePos, maPicture);
}
