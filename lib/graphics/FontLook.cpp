// The fonts of start-up and shutdown: the look fonts, the character cell of a font and the
// release of the font tables.
#include <new>

#include <qx/frame.h>

#include "graphics/FontImpl.h"

namespace {

struct LookColors {
  ColorName meText, meFill;
};
// 3-D, window, static, 3-D static.
const LookColors kLook[4] = {{COL_BUTTONTEXT, COL_BUTTONFACE},
                             {COL_WINDOWTEXT, COL_WINDOW},
                             {COL_WINDOWTEXT, COL_WHITE},
                             {COL_WINDOWTEXT, COL_BUTTONFACE}};

}  // namespace

namespace internal {

Size MeasureCharX(const Font& rFont) {
  VirtualDevice aDev;
  aDev.ChangeFont(rFont);
  return aDev.GetTextSize(String("x"), 0, 1);
}

void RefreshLookFonts() {
  QXDATA* d = GetQXData();
  if (!d) return;
  Font aApp = d->mpAppFont ? *d->mpAppFont : System::GetSystemFont();
  for (int i = 0; i < 4; ++i) {
    Font aFont = aApp;
    aFont.ChangeColor(Color(kLook[i].meText));
    aFont.ChangeFillColor(Color(kLook[i].meFill));
    if (d->mpLookFonts[i])
      *d->mpLookFonts[i] = aFont;
    else
      d->mpLookFonts[i] = new (std::nothrow) Font(aFont);
  }
}

Font GetLookFont(LookFont eFont) {
  QXDATA* d = GetQXData();
  if (d && unsigned(eFont) < 4 && d->mpLookFonts[eFont]) return *d->mpLookFonts[eFont];
  return Font();
}

void DeInitFonts() {
  QXDATA* d = GetQXData();
  if (!d) return;
  for (Font*& p : d->mpLookFonts) {
    delete p;
    p = nullptr;
  }
  delete d->mpAppFont;
  d->mpAppFont = nullptr;
  delete d->mpSystemFont;
  d->mpSystemFont = nullptr;
  for (QXFontTable*& p : d->mpFontTables) {
    delete p;
    p = nullptr;
  }
  SetAppCharSize(0, 0);
}

}  // namespace internal
