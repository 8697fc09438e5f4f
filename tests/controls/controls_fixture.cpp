/*
 * Builds a fresh parent window for each test and drives controls in it through real window
 * messages, running the queues so that effects show before the test's checks.
 */
#include "controls_fixture.h"

#include "pm_controls.h"

namespace ctltest {

void ControlTest::SetUp() {
  wintest::WindowTest::SetUp();
  mpParent = new wintest::TestWindow(nullptr, 0);
  Place(*mpParent, 50, 50, 400, 300);
}

void ControlTest::TearDown() {
  // Reverse of SetUp: the parent goes while the base fixture still stands.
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

void ControlTest::CheckRefused(Window& r, const char* pWhat, BOOL bTextCleared) {
  Run();
  // Compares the whole list, so an error left from earlier fails too.
  EXPECT_EQ(maApp.maErrors, std::vector<short>{0x100}) << pWhat;
  EXPECT_FALSE(r.IsVisible()) << pWhat;
  if (bTextCleared) {
    EXPECT_EQ(r.GetText(), String()) << pWhat;
  }
  EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0) << pWhat;
  // Emptied so that a test can check several broken records in turn.
  maApp.maErrors.clear();
}

}  // namespace ctltest
