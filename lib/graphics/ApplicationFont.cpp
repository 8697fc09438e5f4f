// Application: the application font and its character cell, kept with the look fonts made
// from it.
#include <qx.h>

#include "graphics/FontImpl.h"

Font Application::GetAppFont() const {
  QXDATA* d = GetQXData();
  return d && d->mpAppFont ? *d->mpAppFont : Font();
}

Font Application::ChangeAppFont(const Font& rFont) {
  QXDATA* d = GetQXData();
  Font aOld = GetAppFont();
  if (!d) return aOld;
  Font aNew = rFont;
  aNew.ChangeWeight(WEIGHT_NORMAL);
  if (System::GetScreenSizePixel().Width() > 900) {
    Size aSize = aNew.GetSize();
    aNew.ChangeSize(Size(aSize.Width(), short(aSize.Height() + 4)));
  }
  if (d->mpAppFont)
    *d->mpAppFont = aNew;
  else
    d->mpAppFont = new (std::nothrow) Font(aNew);
  Size aX = internal::MeasureCharX(aNew);
  // MeasureCharX gives (0, 0) when no device can be had, and the earlier cell then stays. A
  // measured 6 x 13 is stored as 8 x 14.
  if (aX.Width() || aX.Height())
    internal::SetAppCharSize(USHORT(aX.Width() + 2), USHORT(aX.Height() + 1));
  // Has to come after the store above: the look fonts are copied from mpAppFont, not from aNew.
  internal::RefreshLookFonts();
  return aOld;
}
