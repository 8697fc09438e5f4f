#include "controls_fixture.h"

#include "pm_controls.h"

namespace ctltest {

void ControlTest::SetUp() {
  wintest::WindowTest::SetUp();
  mpParent = new wintest::TestWindow(nullptr, 0);
  Place(*mpParent, 50, 50, 400, 300);
}

void ControlTest::TearDown() {
  delete mpParent;
  wintest::WindowTest::TearDown();
}

void ControlTest::Put(Window& rCtl, short nX, short nY, short nW, short nH) {
  rCtl.SetPosSizePixel(Point(nX, nY), Size(nW, nH));
  rCtl.Show();
  Run();
}

void ControlTest::Click(const Window& rCtl) { qxtest::ClickControl(rCtl.GethWnd()); }

void ControlTest::Key(USHORT nVKey, USHORT nChar) {
  PmTestKeyPress(nVKey, nChar);
  Run();
}

}  // namespace ctltest
