// Help: the help file of the application and the start of the help viewer through the
// platform's help manager, which keeps one help instance for the process.
#include <pm/hlp.h>

#include "frame/ConfigImpl.h"
#include "window/HelpImpl.h"

Help::Help() {
  QXDATA* d = internal::Data();
  if (d && d->mpAppFileName) maHelpFile = internal::ChangeExtension(String(d->mpAppFileName), String("HLP"));
}

namespace {

// Remembers rText in the text field rpField (made on first use).
void Remember(String*& rpField, const String& rText) {
  if (!rpField) rpField = new (std::nothrow) String;
  if (rpField) *rpField = rText;
}

BOOL Differs(const String* pField, const String& rText) { return !pField || *pField != rText; }

// Steps 1 to 4 of a start: the instance made or brought up to date, then one display message.
BOOL StartViewer(const String& rFile, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  QXDATA* d = internal::Data();
  if (!d) return FALSE;
  Help::DisableBalloonMode();
  String aTitle = d->mpAppWin ? d->mpAppWin->GetText() : String();
  if (!d->mhHelpInstance) {
    HELPINIT aInit{};
    aInit.cb = sizeof aInit;
    aInit.pszHelpWindowTitle = const_cast<PSZ>(aTitle.GetStr());
    aInit.pszHelpLibraryName = const_cast<PSZ>(rFile.GetStr());
    d->mhHelpInstance = WinCreateHelpInstance(d->mhAB, &aInit);
    if (!d->mhHelpInstance) return FALSE;
    Remember(d->mpHelpFileName, rFile);
    Remember(d->mpHelpTitle, aTitle);
  } else {
    if (Differs(d->mpHelpFileName, rFile)) {
      WinSendMsg(d->mhHelpInstance, HM_SET_HELP_LIBRARY_NAME, MPFROMP(rFile.GetStr()), 0);
      Remember(d->mpHelpFileName, rFile);
    }
    if (Differs(d->mpHelpTitle, aTitle)) {
      WinSendMsg(d->mhHelpInstance, HM_SET_HELP_WINDOW_TITLE, MPFROMP(aTitle.GetStr()), 0);
      Remember(d->mpHelpTitle, aTitle);
    }
  }
  return WinSendMsg(d->mhHelpInstance, nMsg, mp1, mp2) == 0;
}

}  // namespace

BOOL Help::Start(ULONG nHelpId) {
  if (nHelpId == 0xFFFFFFFEUL) return StartViewer(maHelpFile, HM_DISPLAY_HELP, 0, 0);
  if (nHelpId == 0xFFFFFFFFUL) return StartViewer(maHelpFile, HM_HELP_INDEX, 0, 0);
  return StartViewer(maHelpFile, HM_DISPLAY_HELP, MPFROMSHORT(USHORT(nHelpId)), MPFROMSHORT(HM_RESOURCEID));
}

BOOL Help::Start(const String& rName) {
  if (rName == String("Index")) return StartViewer(maHelpFile, HM_HELP_INDEX, 0, 0);
  if (rName == String("HelpOnHelp")) return StartViewer(maHelpFile, HM_DISPLAY_HELP, 0, 0);
  return StartViewer(maHelpFile, HM_DISPLAY_HELP, MPFROMP(rName.GetStr()), MPFROMSHORT(HM_PANELNAME));
}
