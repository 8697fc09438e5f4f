// Shapes, step 5: keys for the menu's commands, and an accelerator table for one without.
#include <qx.h>

#include <vector>

// The ids of shapes.qrc.
enum : USHORT {
  STR_TITLE = 1, MENU_MAIN = 2, ACCEL_MAIN = 3,
  ID_NEW = 10, ID_EXIT = 12, ID_CLEAR = 30,
};

struct Shape {
  String maName;
  USHORT mnKind;  // 0 a rectangle, 1 an ellipse
};

// Draws the shapes in a row, each 30 by 20 mm with its name below it.
void DrawShapes(OutputDevice& rDev, const std::vector<Shape>& rShapes) {
  // The mapping is set first because the font height, boxes and text positions below are all given
  // in its units.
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
    // A box is 30 wide, so a step of 35 leaves a gap of 5: left edges fall at 10, 45, 80.
    nX += 35;
  }
}

// Commands change only maShapes and then invalidate; Paint redraws the whole row from that list.
class ShapesWindow : public WorkWindow, public LinkHdl {
 public:
  ShapesWindow()
      : WorkWindow(nullptr, WINSTYLE_MOVEABLE | WINSTYLE_SIZEABLE | WINSTYLE_MINABLE |
                                WINSTYLE_MAXABLE | WINSTYLE_CLOSEABLE | WINSTYLE_APP),
        maMenu(ResId(MENU_MAIN)),
        maKeys(ResId(ACCEL_MAIN)) {
    SetText(String(ResId(STR_TITLE)));
    maMenu.PushSelectHdl(LINK(this, ShapesWindow, MenuSelect));
    maKeys.PushSelectHdl(LINK(this, ShapesWindow, KeySelect));
    // The application gets pointers to members of this window, so the destructor must withdraw
    // both.
    GetpApp()->ChangeAppMenu(&maMenu);
    GetpApp()->InsertAccel(&maKeys);
    maShapes.push_back(Shape{String("Box"), 0});
  }
  ~ShapesWindow() override {
    // The destructor body runs before the members are destroyed, so both are still alive while
    // they are detached.
    GetpApp()->RemoveAccel(&maKeys);
    GetpApp()->ChangeAppMenu(nullptr);
  }

  void Paint(const Rectangle&) override { DrawShapes(*this, maShapes); }

 private:
  long MenuSelect(Menu* pMenu) {
    switch (pMenu->GetCurItemId()) {
      case ID_NEW: NewShape(); break;
      case ID_EXIT: GetpApp()->Quit(); break;
    }
    return 1;
  }
  long KeySelect(Accelerator* pAccel) {
    // Clear is handled only here, as MenuSelect has no case for it; other ids change nothing.
    if (pAccel->GetCurItemId() == ID_CLEAR) {
      maShapes.clear();
      Invalidate();
    }
    return 1;
  }

  void NewShape() {
    // The number is the list's size plus one: 2 after the initial Box, 1 again after a clear.
    maShapes.push_back(Shape{String("Shape ") + String(long(maShapes.size() + 1)), 0});
    Invalidate();
  }

  MenuBar maMenu;
  Accelerator maKeys;
  std::vector<Shape> maShapes;
};

class ShapesApp : public Application {
 public:
  int Main() override {
    // The window is local to Main, so it outlives Execute and is destroyed while the application
    // object still exists.
    ShapesWindow aWin;
    aWin.SetPosSizePixel(Point(20, 20), Size(520, 360));
    aWin.Show();
    Execute();
    return 0;
  }
};

int main(int argc, char** argv) { return QXMain<ShapesApp>(argc, argv); }
