// Help inside the window subsystem: the help-mode filter, the ending of extended help, the
// balloon window, and the entries through which menus take part in help.
#pragma once
#include <qx/window.h>

#include "window/WindowImpl.h"

class Menu;

// The kinds of the help request message QXM_HELPREQUEST (mp1; mp2 the position in PM screen
// coordinates).
#define HELPKIND_CONTEXT 1
#define HELPKIND_EXTENDED 2
#define HELPKIND_BALLOON 3

// The id the platform hands to the help hook for the executing message box.
#define HELP_MSGBOX_TOPIC 0x7070

namespace internal {

// What menus tell help; each entry may be null (no library menus).
struct HelpMenuEntries {
  // For a PM menu item id: TRUE when it belongs to a library menu, with that menu and the
  // item's application id.
  BOOL (*mpFindItem)(USHORT nPMId, Menu*& rMenu, USHORT& rItemId) = nullptr;
  // The menu's RequestHelp with the current menu and item set around the call.
  void (*mpRequestHelp)(Menu* pMenu, USHORT nItemId, const HelpEvent& rHEvt) = nullptr;
  // The application menu as a Menu, or null.
  Menu* (*mpAppMenu)() = nullptr;
};
HelpMenuEntries& HelpMenus();

// The message boxes tell help their box as a window.
extern Window* (*gpMsgBoxWindow)(MessBox* pBox);

// The help-mode filter: TRUE when it took the message.
BOOL HelpFilter(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2);
// Releases the help hook when it is installed.
void ReleaseHelpHook(QXDATA& rData);
// The helpers the filter and the balloon share.
BOOL HelpClassIs(HWND hWnd, const char* pClass);  // the PM class name, up to 10 characters
BOOL AnyMouseButtonDown();
void SetPointerToItself();  // so that the windows under it set their pointers again
// Ends extended help: both flags cleared, the pointer set to its own position, the
// application's DeactivateExtHelp.
void EndExtHelp();
// The balloon's windows, for the filter and the window procedure.
BOOL IsBalloonWindow(const Window* pWin);
BOOL IsBalloonHWND(HWND hWnd);
// Deletes the balloon window (at shutdown and when balloon mode goes off).
void DeleteBalloon();

// The balloon: a work window whose show timer shows it 70 ms after a new text.
class BalloonWindow : public WorkWindow {
 public:
  BalloonWindow();
  ~BalloonWindow() override;

  void Paint(const Rectangle& rRect) override;
  void RequestHelp(const HelpEvent&) override {}

  void SetPoint(const Point& rPos) { mnX = short(rPos.X()), mnY = short(rPos.Y()); }
  // Steps 2 to 6 of showing a text; FALSE when the text is the one shown.
  BOOL NewText(const String& rText);
  // Lays the text out and places the window (without showing it); FALSE when the balloon was
  // deleted or given another text while the windows under it repainted.
  BOOL LayOut();
  void Tick();

  // For tests: the layout.
  USHORT GetLineCount() const { return mnLineCount; }
  USHORT GetLineStart(USHORT n) const { return maLineStarts[n]; }
  USHORT GetSide() const { return mnSide; }
  const String& GetText() const { return maText; }
  const String& GetShownText() const { return maShownText; }
  BOOL IsTimerActive() const { return maTimer.IsActive(); }

 private:
  class ShowTimer : public Timer {
   public:
    explicit ShowTimer(BalloonWindow& r) : mrWin(r) {}
    void Timeout() override { mrWin.Tick(); }

   private:
    BalloonWindow& mrWin;
  };

  USHORT maLineStarts[40] = {};
  USHORT mnLineCount = 0;
  USHORT mnSide = 0;
  short mnX = 0, mnY = 0;
  String maText;
  String maShownText;
  ShowTimer maTimer{*this};
};

// The balloon while balloon mode is on, else null.
BalloonWindow* Balloon();

}  // namespace internal
