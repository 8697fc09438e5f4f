// The showcase's menu bar and context menu.
#include "showcase_menus.h"

#include "showcase.h"

namespace {

// Turns menu choices into actions on the showcase window, with one Select handler for the menu bar
// and the context menu. The three screen ids must stay consecutive and in screen order, because
// screen numbers are computed from them: ID_SYSTEM - ID_CANVAS = 33 - 31 = 2.
enum : USHORT {
  ID_NEW = 11, ID_PRINT = 12, ID_EXIT = 13, ID_COPY = 21, ID_PASTE = 22,
  ID_CANVAS = 31, ID_PICTURES = 32, ID_SYSTEM = 33, ID_HOUSE = 34, ID_GRID = 35, ID_ABOUT = 41,
};

}  // namespace

ShowcaseMenus::ShowcaseMenus(ShowcaseWindow& rWin)
    : mrWin(rWin), maBar(ResId(USHORT(400))), maContext(ResId(USHORT(401))) {
  // One handler on the bar serves all its pop-ups; the context menu has its own.
  maBar.PushSelectHdl(Link::Create<&ShowcaseMenus::Select>(this));
  maContext.PushSelectHdl(Link::Create<&ShowcaseMenus::Select>(this));
  GetpApp()->ChangeAppMenu(&maBar);
}

// Takes the bar away only if it is still the application's menu, so a menu set since then stays.
// Otherwise the application would keep a pointer to the destroyed maBar.
ShowcaseMenus::~ShowcaseMenus() {
  if (GetpApp()->GetAppMenu() == &maBar) GetpApp()->ChangeAppMenu(nullptr);
}

USHORT ShowcaseMenus::ExecuteContext(const Point& rPos) {
  PopupMenu* pShow = maContext.GetPopupMenu(5);
  // The marks are set just before showing, as the screen can also change without this class, for
  // example through OpenPicture.
  for (USHORT nId : {ID_CANVAS, ID_PICTURES, ID_SYSTEM})
    if (pShow) pShow->CheckItem(nId, mrWin.GetScreen() == nId - ID_CANVAS);
  return maContext.Execute(mrWin.OutputToScreenPixel(rPos));
}

void ShowcaseMenus::ShowScreen(USHORT nScreen) {
  mrWin.ChangeScreen(nScreen);
  if (PopupMenu* pView = maBar.GetPopupMenu(3))
    for (USHORT nId : {ID_CANVAS, ID_PICTURES, ID_SYSTEM}) pView->CheckItem(nId, nScreen == nId - ID_CANVAS);
}

long ShowcaseMenus::Select(Menu* pMenu) {
  USHORT nId = pMenu->GetCurItemId();
  String aTitle("Showcase - ");
  // Drops a leading '~' from the item's text for the title: "~Copy" becomes "Showcase - Copy". A
  // '~' further in stays.
  aTitle += pMenu->GetItemText(nId).GetStr()[0] == '~' ? String(pMenu->GetItemText(nId)).Erase(0, 1)
                                                        : pMenu->GetItemText(nId);
  switch (nId) {
    case ID_COPY: mrWin.Copy(); break;
    case ID_CANVAS:
    case ID_PICTURES:
    case ID_SYSTEM: ShowScreen(USHORT(nId - ID_CANVAS)); break;
    case ID_GRID:
      // The flag is the state and the check mark follows it, in the menu that sent the choice.
      mbGrid = !mbGrid;
      pMenu->CheckItem(ID_GRID, mbGrid);
      break;
    case ID_HOUSE: aTitle = String("Showcase - the house"); break;
    case ID_EXIT: GetpApp()->Quit(); break;
    default: break;
  }
  mrWin.SetText(aTitle);
  return 1;
}
