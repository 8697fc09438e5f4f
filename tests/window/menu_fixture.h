// Menus on a started library: an application window, pop-ups and bars, a handler recorder,
// and helpers that read the platform menu behind a Menu.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "window/MenuImpl.h"
#include "window_fixture.h"

namespace wintest {

// Records the menu events as "select:File/11" (the menu's name and the current item).
class MenuLog : public LinkHdl {
 public:
  long Select(Menu* p) { return Note("select", p); }
  long Highlight(Menu* p) { return Note("highlight", p); }
  long Activate(Menu* p) { return Note("activate", p); }
  long Deactivate(Menu* p) { return Note("deactivate", p); }
  void Name(Menu* p, const std::string& rName) { maNames.push_back({p, rName}); }
  std::vector<std::string> maLog;
  long mnAnswer = 0;                 // what the handlers answer
  std::function<void(Menu*)> mpOnSelect;

 private:
  long Note(const char* pWhat, Menu* p) {
    std::string aName = "?";
    for (auto& n : maNames)
      if (n.first == p) aName = n.second;
    maLog.push_back(std::string(pWhat) + ":" + aName + "/" + std::to_string(p->GetCurItemId()));
    if (std::string(pWhat) == "select" && mpOnSelect) mpOnSelect(p);
    return mnAnswer;
  }
  std::vector<std::pair<Menu*, std::string>> maNames;
};

// The screen point (platform coordinates) of the middle of an item of a shown menu, by its
// application id, or by its platform id with bPM.
inline POINTL MenuItemPoint(const Menu& r, USHORT nId, BOOL bPM = FALSE) {
  USHORT nPM = bPM ? nId
                   : SHORT1FROMMR(WinSendMsg(r.GethMenu(), MM_ITEMIDFROMPOSITION, MPFROMSHORT(r.GetItemPos(nId)), MPVOID));
  RECTL rc{};
  WinSendMsg(r.GethMenu(), MM_QUERYITEMRECT, MPFROM2SHORT(nPM, FALSE), MPFROMP(&rc));
  POINTL p{(rc.xLeft + rc.xRight) / 2, (rc.yBottom + rc.yTop) / 2};
  WinMapWindowPoints(r.GethMenu(), HWND_DESKTOP, &p, 1);
  return p;
}

inline void ClickMenuItem(const Menu& r, USHORT nId, BOOL bPM = FALSE) {
  POINTL p = MenuItemPoint(r, nId, bPM);
  PmTestClick(p.x, p.y, 1);
  PmTestRunQueues();
  PmTestAdvanceClock(1000);
}

// A bar whose one item nItemId holds the pop-up, made the application menu.
inline void AppBarWith(MenuBar& rBar, USHORT nItemId, const char* pText, PopupMenu& rPopup) {
  rBar.InsertItem(nItemId, String(pText));
  rBar.ChangePopupMenu(nItemId, &rPopup);
  GetpApp()->ChangeAppMenu(&rBar);
}

class MenuTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    mpAppWin = new WorkWindow(nullptr, WINSTYLE_APP | WINSTYLE_SIZEABLE | WINSTYLE_MOVEABLE);
    Place(*mpAppWin, 40, 40, 500, 300);
    WinSetActiveWindow(HWND_DESKTOP, mpAppWin->GethFrameWnd());
    Run();
  }
  void TearDown() override {
    delete mpAppWin;
    WindowTest::TearDown();
  }

  // The platform item at a position of a menu and its text as the platform has it.
  static MENUITEM PMItem(const Menu& r, USHORT nPos) {
    MENUITEM mi{};
    USHORT nPM = SHORT1FROMMR(WinSendMsg(r.GethMenu(), MM_ITEMIDFROMPOSITION, MPFROMSHORT(nPos), MPVOID));
    WinSendMsg(r.GethMenu(), MM_QUERYITEM, MPFROM2SHORT(nPM, FALSE), MPFROMP(&mi));
    return mi;
  }
  static std::string PMText(const Menu& r, USHORT nPos) {
    USHORT nPM = SHORT1FROMMR(WinSendMsg(r.GethMenu(), MM_ITEMIDFROMPOSITION, MPFROMSHORT(nPos), MPVOID));
    char aBuf[256] = {0};
    WinSendMsg(r.GethMenu(), MM_QUERYITEMTEXT, MPFROM2SHORT(nPM, sizeof aBuf), MPFROMP(aBuf));
    return aBuf;
  }
  static POINTL ItemPoint(const Menu& r, USHORT nItemId) { return MenuItemPoint(r, nItemId); }
  void ClickItem(const Menu& r, USHORT nItemId) { ClickMenuItem(r, nItemId); }
  // A key through the library's loop (its key filters see it).
  void Key(USHORT nVk, USHORT nCh = 0, USHORT nModVk = 0) {
    if (nModVk) PmTestKeyDown(nModVk, 0);
    PmTestKeyPress(nVk, nCh);
    if (nModVk) PmTestKeyUp(nModVk, 0);
    QMSG aMsg;
    while (!maData.mbQuitSeen && WinPeekMsg(mhAB, &aMsg, 0, 0, 0, PM_NOREMOVE)) maApp.Reschedule();
    Run();
  }
  LONG ClientHeight() const { return mpAppWin->GetOutputSizePixel().Height(); }

  WorkWindow* mpAppWin = nullptr;
};

}  // namespace wintest
