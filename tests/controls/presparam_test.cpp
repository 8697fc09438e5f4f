// Fonts and backgrounds of the platform controls: set through presentation parameters (by
// message for a multi-line edit), removed where the control's own colours or font serve.
#include <cstring>

#include "controls_fixture.h"
#include "graphics/FontImpl.h"
#include "graphics/GraphicsImpl.h"

namespace ctltest {
namespace {

std::string FontParam(const Window& r) {
  char aBuf[64] = {};
  ULONG nFound = 0;
  ULONG n = WinQueryPresParam(r.GethWnd(), PP_FONTNAMESIZE, 0, &nFound, sizeof aBuf - 1, aBuf,
                              QPF_NOINHERIT);
  return n ? std::string(aBuf) : std::string("(none)");
}

BOOL BackgroundParam(const Window& r, LONG& rColor) {
  ULONG nFound = 0;
  return WinQueryPresParam(r.GethWnd(), PP_BACKGROUNDCOLOR, 0, &nFound, sizeof rColor, &rColor,
                           QPF_NOINHERIT) == sizeof rColor;
}

TEST_F(ControlTest, FontsReachTheControlsAsPresentationParameters) {
  ASSERT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 1024);
  PushButton aButton(mpParent);
  MultiLineEdit aMLE(mpParent);
  aButton.ChangeFont(Font("Courier", Size(0, 20)));
  aMLE.ChangeFont(Font("Courier", Size(0, 20)));
  EXPECT_EQ(FontParam(aButton), "12.Courier");
  FATTRS aAttrs{};
  ASSERT_TRUE(SHORT1FROMMR(WinSendMsg(aMLE.GethWnd(), MLM_QUERYFONT, MPFROMP(&aAttrs), 0)));
  EXPECT_STREQ(aAttrs.szFacename, internal::DeviceAccess::FontInst(aMLE)->maFAttrs.szFacename);
  EXPECT_NE(std::strstr(aAttrs.szFacename, "Courier"), nullptr) << aAttrs.szFacename;
  EXPECT_EQ(FontParam(aMLE), "(none)");
  // The default font takes the parameter away; the MLE keeps the font it was given.
  aButton.ChangeFont(Font());
  aMLE.ChangeFont(Font());
  EXPECT_EQ(FontParam(aButton), "(none)");
  FATTRS aKept{};
  WinSendMsg(aMLE.GethWnd(), MLM_QUERYFONT, MPFROMP(&aKept), 0);
  EXPECT_STREQ(aKept.szFacename, aAttrs.szFacename);
  EXPECT_EQ(aKept.lMaxBaselineExt, aAttrs.lMaxBaselineExt);
  aMLE.ChangeFont(Font(String(), Size(0, 30)));
  WinSendMsg(aMLE.GethWnd(), MLM_QUERYFONT, MPFROMP(&aKept), 0);
  EXPECT_STREQ(aKept.szFacename, aAttrs.szFacename);
  aButton.ChangeFont(Font("Helv", Size(0, 9)));
  EXPECT_EQ(FontParam(aButton), "8.Helv");  // never below 8
  aButton.ChangeFont(Font(String(), Size(0, 20)));
  EXPECT_EQ(FontParam(aButton), "(none)");
  // The font's colour as the foreground, unless it is the system's text colour.
  Font aRed("Helv", Size(0, 12));
  aRed.ChangeColor(Color(0xFFFF, 0, 0));
  aButton.ChangeFont(aRed);
  LONG nColor = 0;
  ULONG nFound = 0;
  ASSERT_EQ(WinQueryPresParam(aButton.GethWnd(), PP_FOREGROUNDCOLOR, 0, &nFound, sizeof nColor,
                              &nColor, QPF_NOINHERIT),
            sizeof nColor);
  EXPECT_EQ(nColor, 0xFF0000);
  aRed.ChangeColor(Color(COL_BUTTONTEXT));
  aButton.ChangeFont(aRed);
  EXPECT_EQ(WinQueryPresParam(aButton.GethWnd(), PP_FOREGROUNDCOLOR, 0, &nFound, sizeof nColor,
                              &nColor, QPF_NOINHERIT),
            0u);
}

TEST_F(ControlTest, BackgroundsReachTheControlsAsPresentationParameters) {
  PushButton aButton(mpParent);
  FixedText aText(mpParent);
  LONG nColor = 0;
  // Taken from the white parent: the button keeps its face, the text takes the white.
  EXPECT_FALSE(BackgroundParam(aButton, nColor));
  ASSERT_TRUE(BackgroundParam(aText, nColor));
  EXPECT_EQ(nColor, 0xFFFFFF);
  aButton.ChangeBackgroundBrush(Brush(Color(0xFFFF, 0, 0), BRUSH_SOLID));
  ASSERT_TRUE(BackgroundParam(aButton, nColor));
  EXPECT_EQ(nColor, 0xFF0000);
  aButton.ChangeBackgroundBrush(Brush(Color(COL_BUTTONFACE), BRUSH_SOLID));
  EXPECT_FALSE(BackgroundParam(aButton, nColor));
}

}  // namespace
}  // namespace ctltest
