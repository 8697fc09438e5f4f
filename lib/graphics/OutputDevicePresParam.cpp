// A window device over a platform control hands its font and background to the control as
// presentation parameters, which the control draws with; a multi-line edit takes the matched
// font by message.
#include <cstdio>

#include "frame/Subsystems.h"
#include "graphics/FontImpl.h"
#include "graphics/GraphicsImpl.h"

namespace {

// The font size a platform control shows for a library font height: the library counts the
// leading in, the control does not.
long ControlFontSize(long nHeight) {
  QXDATA* d = internal::Data();
  long nScreen = d && d->mnScreenWidth ? d->mnScreenWidth
                                       : WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  long nSize = nHeight - (nScreen > 900 ? 8 : 4);
  return nSize < 8 ? 8 : nSize;
}

}  // namespace

void OutputDevice::ImplPresParamFont() {
  HWND hWnd = mhPSWindow;
  if (!hWnd) return;
  // The text colours of the system stay the control's own.
  LONG nText = internal::ToPMColor(maFont.GetColor());
  if (nText == internal::ToPMColor(Color(COL_WINDOWTEXT)) ||
      nText == internal::ToPMColor(Color(COL_BUTTONTEXT)))
    WinRemovePresParam(hWnd, PP_FOREGROUNDCOLOR);
  else
    WinSetPresParam(hWnd, PP_FOREGROUNDCOLOR, sizeof nText, &nText);
  // An empty or the default name leaves the control its own font: a multi-line edit keeps the
  // one it was last given.
  const String& rName = maFont.GetName();
  BOOL bDefault = !rName.Len() || rName == Font().GetName();
  if (mnPMControl & internal::PMCONTROL_MLE) {
    // The control keeps its font when none can be matched.
    if (!bDefault && ImplGetPS() && ImplSelectFont(TRUE) && mpFontInst)
      WinSendMsg(hWnd, MLM_SETFONT, MPFROMP(&mpFontInst->maFAttrs), 0);
    return;
  }
  if (bDefault) {
    WinRemovePresParam(hWnd, PP_FONTNAMESIZE);
    return;
  }
  Size aPix = LogicToPixel(maFont.GetSize());
  long nHeight = aPix.Height() < 0 ? -aPix.Height() : aPix.Height();
  char aSpec[128];
  int n = std::snprintf(aSpec, sizeof aSpec, "%ld.%s", ControlFontSize(nHeight), rName.GetStr());
  if (n <= 0 || n >= int(sizeof aSpec)) return;
  WinSetPresParam(hWnd, PP_FONTNAMESIZE, ULONG(n + 1), aSpec);
}

void OutputDevice::ImplPresParamBackground() {
  HWND hWnd = mhPSWindow;
  if (!hWnd) return;
  // The look brushes hold the window and face colours by value.
  LONG nColor = internal::ToPMColor(maBackgroundBrush.GetColor());
  if ((mnPMControl & internal::PMCONTROL_OWNFACE) &&
      (nColor == internal::ToPMColor(Color(COL_WINDOW)) ||
       nColor == internal::ToPMColor(Color(COL_BUTTONFACE)))) {
    WinRemovePresParam(hWnd, PP_BACKGROUNDCOLOR);
    return;
  }
  WinSetPresParam(hWnd, PP_BACKGROUNDCOLOR, sizeof nColor, &nColor);
}
