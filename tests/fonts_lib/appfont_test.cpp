// The fonts of a started library: the system font, the application font and its character
// cell for MAP_APPFONT, the look fonts, and their release at shutdown.
#include "device_fixture.h"
#include "frame_fixture.h"
#include "graphics/FontImpl.h"

namespace {

using AppFontTest = frametest::FrameTest;

TEST_F(AppFontTest, StartUpMakesTheSystemApplicationAndLookFonts) {
  Font aSys = System::GetSystemFont();
  EXPECT_EQ(aSys.GetName(), String("System Proportional"));
  EXPECT_EQ(aSys.GetSize(), Size(8, 16));
  EXPECT_EQ(aSys.GetFamily(), FAMILY_SYSTEM);
  EXPECT_EQ(aSys.GetPitch(), PITCH_VARIABLE);
  EXPECT_EQ(aSys.GetWeight(), WEIGHT_NORMAL);
  EXPECT_EQ(aSys.GetCharSet(), GetSystemCharSet());
  EXPECT_EQ(maApp.GetAppFont(), aSys);
  EXPECT_EQ(System::GetScreenSizePixel(),
            Size(short(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN)),
                 short(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN))));
  // The look fonts borrow the system font's name; the 3D one pairs button text with button face,
  // the window one fills with the window colour.
  Font a3D = internal::GetLookFont(internal::LOOK_FONT_3D);
  EXPECT_EQ(a3D.GetName(), aSys.GetName());
  EXPECT_EQ(a3D.GetColor(), Color(COL_BUTTONTEXT));
  EXPECT_EQ(a3D.GetFillColor(), Color(COL_BUTTONFACE));
  EXPECT_EQ(internal::GetLookFont(internal::LOOK_FONT_WINDOW).GetFillColor(), Color(COL_WINDOW));

  DeInitQX();
  EXPECT_EQ(maData.mpAppFont, nullptr);
  EXPECT_EQ(maData.mpSystemFont, nullptr);
  for (Font* p : maData.mpLookFonts) EXPECT_EQ(p, nullptr);
  for (QXFontTable* p : maData.mpFontTables) EXPECT_EQ(p, nullptr);
  // With mpAppFont gone the getter still answers, with a default Font.
  EXPECT_EQ(maApp.GetAppFont(), Font());
  ASSERT_TRUE(InitQX());
}

TEST_F(AppFontTest, ChangeAppFontMeasuresTheCell) {
  // The former font comes back, here the system font that start-up had installed.
  Font aOld = maApp.ChangeAppFont(Font("Helv", Size(0, 15)));
  EXPECT_EQ(aOld, System::GetSystemFont());
  Font aApp = maApp.GetAppFont();
  // The request left the weight at WEIGHT_DONTKNOW; ChangeAppFont fills in normal.
  EXPECT_EQ(aApp.GetWeight(), WEIGHT_NORMAL);
  // Screens wider than 900 pixels get 4 more in height: at 1024 the 15 becomes 19, at 800 it stays
  // 15.
  short nExtra = System::GetScreenSizePixel().Width() > 900 ? 4 : 0;
  EXPECT_EQ(aApp.GetSize(), Size(0, short(15 + nExtra)));
  EXPECT_EQ(internal::GetLookFont(internal::LOOK_FONT_STATIC).GetName(), String("Helv"));

  gfxtest::TestDevice aDev(4, 4);
  aDev.ChangeFont(aApp);
  // The cell comes from the size of "x", plus 2 in width and 1 in height: an x of 7 by 19 would
  // make a cell of 9 by 20.
  Size aX = aDev.GetTextSize(String("x"));
  // A whole cell is 4 units wide and 8 high.
  EXPECT_EQ(aDev.LogicToPixel(Size(4, 8), MapMode(MAP_APPFONT)),
            Size(short(aX.Width() + 2), short(aX.Height() + 1)));
  // The resource conversion works without a device and has to agree with the one above.
  EXPECT_EQ(internal::ResLogicToPixel(MAP_APPFONT, Size(4, 8)),
            Size(short(aX.Width() + 2), short(aX.Height() + 1)));
  // Shutdown forgets the cell: the system's serves again.
  DeInitQX();
  // Starting from 1 shows that the call really writes the zeros.
  USHORT w = 1, h = 1;
  internal::GetAppCharSize(w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  ASSERT_TRUE(InitQX());
}

TEST_F(AppFontTest, AFontGenerationChangeRematches) {
  gfxtest::TestDevice aDev(20, 20), aOther(20, 20);
  aDev.ChangeFont(Font("Helv", Size(0, 13)));
  aOther.ChangeFont(Font("Tms Rmn", Size(0, 13)));
  Size aSize = aDev.GetTextSize(String("Hello"));
  // Setting a font matches nothing yet; measuring does, and so brings the instance into the cache.
  aOther.GetTextSize(String("x"));
  aOther.ChangeFont(Font("Courier", Size(0, 13)));  // Tms Rmn goes idle
  aOther.GetTextSize(String("x"));
  const internal::FontInstance* pOld = internal::DeviceAccess::FontInst(aDev);
  ASSERT_NE(pOld, nullptr);
  // Both memory devices take their instances from this one table, so its idle count sees what
  // aOther gave up.
  QXFontTable* pTable = maData.mpFontTables[0];
  ASSERT_NE(pTable, nullptr);
  EXPECT_EQ(pTable->mnIdle, 1);
  // Raising the number touches no instance; the cached ones keep the old generation until a font
  // is selected again.
  ++maData.mnFontGeneration;
  // The next selection, as a new PS brings it, notices the change.
  aDev.ImplReleasePS();
  // A fresh PS has no font selected, so the following DrawText must select one and meets the new
  // generation there.
  aDev.ImplGetPS();
  aDev.DrawText(Point(0, 0), String("H"));
  const internal::FontInstance* pNew = internal::DeviceAccess::FontInst(aDev);
  ASSERT_NE(pNew, nullptr);
  EXPECT_EQ(pNew->mnGeneration, maData.mnFontGeneration);
  EXPECT_EQ(pTable->mnListGeneration, maData.mnFontGeneration);
  EXPECT_EQ(pTable->mnIdle, 0);  // the idle instance went with the old generation
  EXPECT_EQ(aDev.GetTextSize(String("Hello")), aSize);
  // This includes the Courier instance that aOther matched before the change: none with the old
  // number may stay in the cache, in use or idle.
  for (const internal::FontInstance* p : pTable->maCache)
    EXPECT_EQ(p->mnGeneration, maData.mnFontGeneration);
}

}  // namespace
