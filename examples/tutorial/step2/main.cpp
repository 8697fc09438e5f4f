// Shapes, step 2: a window class of our own that paints its client area.
#include <qx.h>

class ShapesWindow : public WorkWindow {
 public:
  ShapesWindow()
      : WorkWindow(nullptr, WINSTYLE_MOVEABLE | WINSTYLE_SIZEABLE | WINSTYLE_MINABLE |
                                WINSTYLE_MAXABLE | WINSTYLE_CLOSEABLE | WINSTYLE_APP) {
    SetText(String("Shapes"));
  }

  // Called whenever a part of the window must be drawn again; coordinates are pels from the
  // top left of the client area.
  void Paint(const Rectangle&) override {
    ChangeFillInBrush(Brush(Color(COL_LIGHTCYAN), BRUSH_SOLID));
    DrawRect(Rectangle(Point(40, 40), Size(120, 80)));
    DrawText(Point(40, 130), String("A box of 120 by 80 pels"));
  }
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
