// A program that starts the library, shows one window and ends in that window's first Paint:
// what startup_bench times from process start, beside /bin/true.
#include <qx.h>

#include <cstdlib>

namespace {

class FirstPaintWindow : public Window {
 public:
  FirstPaintWindow() : Window(nullptr, 0) {}
  void Paint(const Rectangle&) override {
    ChangeFillInBrush(Brush(Color(COL_LIGHTBLUE), BRUSH_SOLID));
    DrawRect(Rectangle(10, 10, 200, 100));
    std::_Exit(0);  // at once: what follows the first paint is not part of the figure
  }
};

class FirstPaintApp : public Application {
 public:
  int Main() override {
    FirstPaintWindow aWin;
    aWin.SetPosSizePixel(Point(0, 0), Size(320, 240));
    aWin.Show();
    Execute();
    return 1;  // the loop ended without a paint
  }
};

}  // namespace

int main(int argc, char** argv) { return QXMain<FirstPaintApp>(argc, argv); }
