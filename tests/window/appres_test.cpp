// Application::InitAppRes: the items of application resources, each alone and together, and
// broken records, through a started library; the resource accelerator at shutdown.
#include "window/AccelImpl.h"
#include "window_fixture.h"

namespace wintest {
namespace {

class AppResTest : public WindowTest {
 protected:
  // The state the items change, as one comparable value.
  struct State {
    BOOL mbLook;
    USHORT mnLanguage;
    std::string maFontName;
    USHORT mnAccelKeyItem;  // the item of the resource accelerator on F8 or F9, 0 for none
    BOOL mbAccelActive;
    bool operator==(const State&) const = default;
  };
  State Now() {
    State s{};
    s.mbLook = maApp.IsQXLookEnabled();
    s.mnLanguage = USHORT(maApp.GetAppInternational().GetLanguage());
    s.maFontName = maApp.GetAppFont().GetName().GetStr();
    if (Accelerator* p = maData.mpResAccel) {
      s.mnAccelKeyItem = USHORT(p->GetItemId(KeyCode(KEY_F8)) | p->GetItemId(KeyCode(KEY_F9)));
      Container* pActive = maData.mpAccelList->mpActive;
      s.mbAccelActive = pActive && pActive->GetPos(p) != CONTAINER_ENTRY_NOTFOUND;
    }
    return s;
  }
};

TEST_F(AppResTest, ItemsAloneTogetherAndBroken) {
  maApp.EnableQXLook();
  const State aStart = Now();
  ASSERT_TRUE(aStart.mbLook);  // the headless display has three button shades
  auto with = [&](auto fn) {
    State s = aStart;
    fn(s);
    return s;
  };
  struct Case {
    USHORT mnId;
    State maWant;
    bool mbError;
  } const kCases[] = {
      {1, with([](State& s) { s.mbLook = FALSE; }), false},  // skip, then the look
      {2, with([](State& s) { s.maFontName = "Courier"; }), false},
      {3, with([](State& s) { s.mnAccelKeyItem = 7, s.mbAccelActive = TRUE; }), false},
      {4, with([](State& s) { s.mnLanguage = 1031; }), false},
      {5, aStart, false},
      {6, with([](State& s) {
         s.mbLook = FALSE, s.mnLanguage = 1031, s.maFontName = "Courier";
         s.mnAccelKeyItem = 8, s.mbAccelActive = TRUE;
       }), false},
      {7, aStart, true},
      {8, aStart, true},
      {9, aStart, true},
      {99, aStart, false},  // no such record: nothing happens
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mnId);
    maApp.ChangeAppFont(System::GetSystemFont());
    maApp.ChangeAppInternational(International());
    maApp.EnableQXLook();
    maApp.InitAppRes(ResId(c.mnId));
    if (c.mnId != 99) {
      EXPECT_EQ(!maApp.maErrors.empty(), c.mbError);
    }
    maApp.maErrors.clear();
    State s = Now();
    // An earlier resource accelerator stays until the next one replaces it.
    if (c.maWant.mnAccelKeyItem == 0) s.mnAccelKeyItem = 0, s.mbAccelActive = FALSE;
    EXPECT_TRUE(s == c.maWant);
    EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0);
  }
}

TEST_F(AppResTest, ANewResourceAcceleratorReplacesTheOldOne) {
  maApp.InitAppRes(ResId(3));
  Accelerator* pFirst = maData.mpResAccel;
  ASSERT_NE(pFirst, nullptr);
  maApp.InitAppRes(ResId(6));
  ASSERT_NE(maData.mpResAccel, nullptr);
  EXPECT_EQ(maData.mpResAccel->GetText(), String("all"));
  ASSERT_NE(maData.mpAccelList->mpActive, nullptr);
  EXPECT_EQ(maData.mpAccelList->mpActive->Count(), 1u);  // the first one went
  // Shutdown removes and deletes it (the leak checker sees the rest).
}

}  // namespace
}  // namespace wintest
