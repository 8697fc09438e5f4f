// Shapes, step 3: the shapes drawn in millimetres, whatever the screen's resolution.
#include <qx.h>

#include <vector>

struct Shape {
  String maName;
  USHORT mnKind;  // 0 a rectangle, 1 an ellipse
};

// Draws the shapes in a row, each 30 by 20 mm with its name below it.
void DrawShapes(OutputDevice& rDev, const std::vector<Shape>& rShapes) {
  rDev.ChangeMapMode(MapMode(MAP_MM));
  rDev.ChangeFont(Font(String("Helv"), Size(0, 4)));
  rDev.ChangePen(Pen(Color(COL_BLACK)));
  short nX = 10;
  for (const Shape& r : rShapes) {
    Rectangle aBox(Point(nX, 10), Size(30, 20));
    rDev.ChangeFillInBrush(Brush(Color(r.mnKind ? COL_YELLOW : COL_LIGHTCYAN), BRUSH_SOLID));
    if (r.mnKind)
      rDev.DrawEllipse(aBox);
    else
      rDev.DrawRect(aBox);
    rDev.DrawText(Point(nX, 33), r.maName);
    nX += 35;
  }
}

class ShapesWindow : public WorkWindow {
 public:
  ShapesWindow()
      : WorkWindow(nullptr, WINSTYLE_MOVEABLE | WINSTYLE_SIZEABLE | WINSTYLE_MINABLE |
                                WINSTYLE_MAXABLE | WINSTYLE_CLOSEABLE | WINSTYLE_APP) {
    SetText(String("Shapes"));
    maShapes.push_back(Shape{String("Box"), 0});
    maShapes.push_back(Shape{String("Ball"), 1});
  }

  void Paint(const Rectangle&) override { DrawShapes(*this, maShapes); }

 private:
  std::vector<Shape> maShapes;
};

class ShapesApp : public Application {
 public:
  int Main() override {
    ShapesWindow aWin;
    aWin.SetPosSizePixel(Point(20, 20), Size(520, 360));
    aWin.Show();
    Execute();
    return 0;
  }
};

int main(int argc, char** argv) { return QXMain<ShapesApp>(argc, argv); }
