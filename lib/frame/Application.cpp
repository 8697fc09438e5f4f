// Application: the default handlers, the settings kept in the global data record, Abort.
#include <cstdlib>

#include "FrameImpl.h"

namespace {

// The entries of the subsystem that makes frame windows, null without one.
const internal::AppWindowEntries* AppWindow() {
  // The first record in table order that has window entries wins; later ones are not looked at.
  for (const internal::Subsystem* p : internal::Subsystems())
    if (p->mpAppWindow) return p->mpAppWindow;
  return nullptr;
}

// The member pointer picks which entry to call, so the frame and client lookups share one set of
// checks. The answer is 0 without global data, an application window, a subsystem with window
// entries, or the chosen entry.
HWND AppWnd(HWND (*internal::AppWindowEntries::*pEntry)(WorkWindow*)) {
  QXDATA* d = internal::Data();
  if (!d || !d->mpAppWin) return 0;  // before the table is looked at: most calls end here
  const internal::AppWindowEntries* p = AppWindow();
  if (!p || !(p->*pEntry)) return 0;
  return (p->*pEntry)(d->mpAppWin);
}

}  // namespace

namespace internal {

HWND AppFrameWnd() { return AppWnd(&AppWindowEntries::mpFrameWnd); }
// Callers must allow for 0 here: PostUserEvent then posts to the message queue instead, and
// PostAppEvent gives up.
HWND AppClientWnd() { return AppWnd(&AppWindowEntries::mpClientWnd); }

}  // namespace internal

Application* GetpApp() {
  QXDATA* d = internal::Data();
  return d ? d->mpApp : nullptr;
}

// ---- default handlers ----

BOOL Application::QueryExit() {
  QXDATA* d = internal::Data();
  const internal::AppWindowEntries* p = AppWindow();
  // With no window or no close entry there is nobody to ask, so the answer is yes and Execute
  // leaves its loop. A FALSE from the close entry makes Execute cancel the shutdown and carry on.
  if (!d || !d->mpAppWin || !p || !p->mpClose) return TRUE;
  return p->mpClose(d->mpAppWin);
}

void Application::SysChange(SysChangeType) {}
void Application::AppEvent(const ApplicationEvent&) {}
void Application::UserEvent(ULONG, void*) {}
void Application::ActivateExtHelp() {}
void Application::DeactivateExtHelp() {}
int Application::Main() { return 0; }
// The empty text makes Abort skip its message box and end the process straight away.
void Application::Exception(short) { Abort(String()); }

// Ends the process with code 0xFFFF without returning to the caller, so nothing after a call to it
// runs.
void Application::Abort(const String& rText) {
  if (rText.Len())
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, rText.GetStr(), nullptr, 0,
                  MB_SYSTEMMODAL | MB_ERROR);
  DosExit(EXIT_PROCESS, 0xFFFF);
  std::_Exit(0xFFFF);  // DosExit does not come back; this keeps the promise if it did
}

// ---- state ----

BOOL Application::IsInMain() const {
  QXDATA* d = internal::Data();
  return d && d->mbInMain;
}

BOOL Application::IsInExecute() const {
  QXDATA* d = internal::Data();
  return d && d->mbInExecute;
}

BOOL Application::IsInModalMode() const {
  QXDATA* d = internal::Data();
  return d && d->mnModalCount != 0;
}

// ---- settings ----

WorkWindow* Application::GetAppWindow() const {
  QXDATA* d = internal::Data();
  return d ? d->mpAppWin : nullptr;
}

MenuBar* Application::GetAppMenu() const {
  QXDATA* d = internal::Data();
  return d ? d->mpAppMenu : nullptr;
}

International Application::GetAppInternational() const {
  QXDATA* d = internal::Data();
  if (!d) return International();
  // Made on the first request. When memory is short the caller gets a default object that is not
  // kept, and the next call tries again.
  if (!d->mpAppIntl) d->mpAppIntl = new (std::nothrow) International;
  return d->mpAppIntl ? *d->mpAppIntl : International();
}

International Application::ChangeAppInternational(const International& rIntl) {
  // This call also creates the stored object, so it has to come before the pointer is tested
  // below; otherwise a first change would be lost.
  International aOld = GetAppInternational();
  QXDATA* d = internal::Data();
  if (d && d->mpAppIntl) *d->mpAppIntl = rIntl;
  return aOld;
}

String Application::GetAppName() const {
  QXDATA* d = internal::Data();
  if (!d) return String();
  if (!d->mpAppName) d->mpAppName = new (std::nothrow) String;
  return d->mpAppName ? *d->mpAppName : String();
}

// HandleDdeMsg compares this name, ignoring case, with the one an initiate asks for, so a change
// here alters the name under which other programs reach this one.
String Application::ChangeAppName(const String& rName) {
  String aOld = GetAppName();
  QXDATA* d = internal::Data();
  if (d && d->mpAppName) *d->mpAppName = rName;
  return aOld;
}

String Application::GetAppFileName() const {
  QXDATA* d = internal::Data();
  return String(d ? d->mpAppFileName : nullptr);
}

// Only the pointer is swapped: the previous object is handed back undeleted, and null leaves the
// application without help. A null result can mean no earlier help or no global data.
Help* Application::ChangeHelp(Help* pHelp) {
  QXDATA* d = internal::Data();
  if (!d) return nullptr;
  Help* pOld = d->mpAppHelp;
  d->mpAppHelp = pHelp;
  return pOld;
}

Help* Application::GetHelp() const {
  QXDATA* d = internal::Data();
  return d ? d->mpAppHelp : nullptr;
}

void Application::EnableQXLook() {
  QXDATA* d = internal::Data();
  // A display with fewer than three button shades cannot show the library look.
  if (d && d->mb3DColors) d->mbQXLook = TRUE;
}

void Application::DisableQXLook() {
  QXDATA* d = internal::Data();
  if (d) d->mbQXLook = FALSE;
}

BOOL Application::IsQXLookEnabled() const {
  QXDATA* d = internal::Data();
  return d && d->mbQXLook;
}

void Application::Wait(BOOL bWait) {
  QXDATA* d = internal::Data();
  if (!d) return;
  // A flag, not a count: after two Wait(TRUE) calls a single Wait(FALSE) ends the state. Code that
  // may run inside another wait should test the flag first, as PostAppEvent does.
  d->mbWait = bWait ? TRUE : FALSE;
  if (bWait) {
    // FALSE asks for the system's own pointer rather than a copy, so there is no handle to destroy
    // afterwards.
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
  } else {
    // Putting the pointer where it is makes the windows under it choose their pointers again.
    POINTL aPos;
    if (WinQueryPointerPos(HWND_DESKTOP, &aPos)) WinSetPointerPos(HWND_DESKTOP, aPos.x, aPos.y);
  }
}

BOOL Application::IsWait() const {
  QXDATA* d = internal::Data();
  return d && d->mbWait;
}

// ---- MDIApplication ----

MDIWindow* MDIApplication::GetActiveWindow() const {
  QXDATA* d = internal::Data();
  return d ? d->mpActiveMDIWin : nullptr;
}

USHORT MDIApplication::GetWindowCount() const {
  QXDATA* d = internal::Data();
  // A list that does not exist counts as no windows.
  return (USHORT)(d && d->mpMDIWinList ? d->mpMDIWinList->Count() : 0);
}
