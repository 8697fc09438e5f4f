// Shapes, step 1: an application with its frame window.
#include <qx.h>

class ShapesApp : public Application {
 public:
  int Main() override {
    // The application window: closing it ends the program.
    WorkWindow aWin(nullptr, WINSTYLE_MOVEABLE | WINSTYLE_SIZEABLE | WINSTYLE_MINABLE |
                                 WINSTYLE_MAXABLE | WINSTYLE_CLOSEABLE | WINSTYLE_APP);
    aWin.SetText(String("Shapes"));
    aWin.SetPosSizePixel(Point(20, 20), Size(520, 360));
    aWin.Show();
    Execute();
    return 0;
  }
};

int main(int argc, char** argv) { return QXMain<ShapesApp>(argc, argv); }
