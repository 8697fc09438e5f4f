// What the menu classes share inside the window subsystem: the item record, the entries of
// the menu-id index, the process-wide menu state and the menu accelerator table.
#pragma once
#include <vector>

#include "window/WindowImpl.h"

// An entry of the menu-id index: every item of every menu, separators (item id 0) too. An
// item's entry is its item record; a separator's is an entry of its own.
struct QXMenuIdEntry {
  Menu* mpMenu = nullptr;
  USHORT mnItemId = 0;
  QXMenuIdEntry() = default;
  QXMenuIdEntry(Menu* pMenu, USHORT nItemId) : mpMenu(pMenu), mnItemId(nItemId) {}
  virtual ~QXMenuIdEntry() = default;
};

// One item of a menu with a non-zero id.
struct ImplMenuItem : QXMenuIdEntry {
  USHORT mnPMId = 0;                   // the process-unique id the platform knows it by
  PopupMenu* mpPopup = nullptr;        // hung under the item
  PopupMenu* mpOwnedPopup = nullptr;   // made for the item (resource, copy), deleted with it
  String maHelpText;
  ULONG mnHelpId = 0;
  Bitmap maBitmap;                     // empty for a text item
  KeyCode maKey;                       // code 0: none
  BYTE mnKind = 0;                     // 0 text, 1 bitmap
};

// The executing pop-up menu and the current menu and item.
struct QXPopupState {
  PopupMenu* mpExecMenu = nullptr;
  HWND mhExecMenu = 0;
  PFNWP mpfnPrevProc = nullptr;    // replaced by MenuProc while it executes
  USHORT mnExpectedHeight = 0;
  USHORT mnExpectedY = 0;
  BOOL mbExecuting = FALSE;
  BOOL mbEnded = FALSE;
  USHORT mnExecResult = 0;
  BOOL mbQuit = FALSE;             // the executing loop consumed a WM_QUIT
  Menu* mpCurMenu = nullptr;       // set while Highlight, Select or RequestHelp runs
  USHORT mnCurItemId = 0;
};

// The menu accelerator table: the keys of the application menu's items and of the pop-ups
// hung under them, built when a key first reaches it after a change.
struct QXMenuAccelTable {
  struct Entry {
    ULONG mnMatch;  // the key's standard command (with bit 16) if it stands for one, else its code
    Menu* mpMenu;
    USHORT mnItemId;
  };
  // Keys are equal by their standard command when either stands for one, else by code: one
  // comparison of these values.
  static ULONG MatchOf(const KeyCode& rKey) {
    KeyFuncType eFunc = rKey.GetFunction();
    return eFunc ? 0x10000u | eFunc : rKey.GetFullCode();
  }
  std::vector<Entry> maEntries;
  BOOL mbStale = TRUE;
};

struct MenuAccess {
  static Table& Items(Menu& r) { return r.maItems; }
  static HWND Wnd(const Menu& r) { return r.mhMenu; }
};

namespace internal {

// Held by a call site across a call that may delete the menu: Alive tells afterwards.
class GuardScope {
 public:
  explicit GuardScope(const Menu* pMenu) : mpMenu(pMenu), mpNext(spTop) { spTop = this; }
  ~GuardScope();
  GuardScope(const GuardScope&) = delete;
  GuardScope& operator=(const GuardScope&) = delete;
  BOOL Alive() const { return !mbDead; }
  // The menu's destructor: every scope holding it learns.
  static void MenuDying(const Menu* pMenu);

 private:
  const Menu* mpMenu;
  BOOL mbDead = FALSE;
  GuardScope* mpNext;
  static GuardScope* spTop;
};

QXPopupState* PopupState();
// The entry of a platform item id, null when no library menu item has it.
QXMenuIdEntry* MenuIdEntry(USHORT nPMId);
// The pop-up menu whose window id (its number in the second menu index) is nId.
PopupMenu* PopupFromId(USHORT nId);
// Marks the menu accelerator table for rebuilding, when it exists.
void MenuAccelChanged();
// Deletes the table; with bBuild a new one (built on the next key) when there is an
// application menu.
void ResetMenuAccel(BOOL bBuild);
// Builds the table now when it is marked (the next key would do it too).
void BuildMenuAccel();
// A key of the event loop (mode 0): TRUE when an enabled item of the table took it.
BOOL MenuAccelKey(const KeyCode& rKey);
// A menu going away: the state that names it forgets it.
void MenuGone(Menu* pMenu);
// Calls rMenu's virtual handler with the current menu and item set (nItem 0: none); TRUE
// when the menu survived the call.
BOOL CallWithCurrent(Menu& rMenu, USHORT nItemId, void (Menu::*pHandler)());
// The MDI window menu: rebuilt before it shows, an entry chosen.
void FillMDIMenu();
void SelectMDIEntry(USHORT nPMId);

}  // namespace internal
