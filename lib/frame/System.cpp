// System: the screen size and the system font.
#include <qx.h>

#include "FrameImpl.h"

// Reports the screen size and the default font from the global record when it has them; without a
// record, the size comes from the system and the font is built under a fixed name. The font is
// built on first request and kept in the record for later calls.
Size System::GetScreenSizePixel() {
  QXDATA* d = GetQXData();
  if (d && d->mnScreenWidth)
    return Size(short(d->mnScreenWidth), short(d->mnScreenHeight));
  return Size(short(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN)),
              short(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)));
}

namespace {
Font MakeSystemFont(const String& rName) {
  Font aFont(rName, Size(8, 16));
  aFont.ChangeFamily(FAMILY_SYSTEM);
  aFont.ChangePitch(PITCH_VARIABLE);
  aFont.ChangeCharSet(GetSystemCharSet());
  aFont.ChangeWeight(WEIGHT_NORMAL);
  return aFont;
}
}  // namespace

Font System::GetSystemFont() {
  QXDATA* d = GetQXData();
  if (!d) return MakeSystemFont(String("System Proportional"));
  if (!d->mpSystemFont) {
    String aName = d->mpDefPropFontName ? *d->mpDefPropFontName : String("System Proportional");
    d->mpSystemFont = new (std::nothrow) Font(MakeSystemFont(aName));
    // With no memory for the cached font the caller still gets one by value, and the next call
    // tries again.
    if (!d->mpSystemFont) return MakeSystemFont(aName);
  }
  return *d->mpSystemFont;
}
