// WinMessageBox until the platform's message box window exists: the text goes to standard
// error and the box answers as if its first button (OK) had been pressed.
#include <cstdio>

#include "pm/win.h"

extern "C" ULONG APIENTRY WinMessageBox(HWND, HWND, PCSZ pszText, PCSZ pszCaption, ULONG,
                                       ULONG flStyle) {
  if (pszCaption && *pszCaption)
    std::fprintf(stderr, "%s: %s\n", pszCaption, pszText ? pszText : "");
  else
    std::fprintf(stderr, "%s\n", pszText ? pszText : "");
  std::fflush(stderr);
  switch (flStyle & 0x000F) {  // the button set
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return MBID_YES;
    case MB_RETRYCANCEL:
      return MBID_RETRY;
    case MB_CANCEL:
      return MBID_CANCEL;
    case MB_ENTER:
    case MB_ENTERCANCEL:
      return MBID_ENTER;
    case MB_ABORTRETRYIGNORE:
      return MBID_ABORT;
    default:
      return MBID_OK;
  }
}
