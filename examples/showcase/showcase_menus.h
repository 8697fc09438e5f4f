// The showcase's menus, built from its resources: the menu bar of the application window
// (File, Edit, View with check items and a bitmap item, Help) whose keys work with the menus
// closed, and the context menu of the right mouse button. The choices act on the showcase
// window; the last one shows in its title.
#pragma once
#include <qx.h>

class ShowcaseWindow;

class ShowcaseMenus : public LinkHdl {
 public:
  explicit ShowcaseMenus(ShowcaseWindow& rWin);
  ~ShowcaseMenus();
  MenuBar& Bar() { return maBar; }
  PopupMenu& Context() { return maContext; }
  // The context menu at a point of the window's output area: the chosen item's id or 0.
  USHORT ExecuteContext(const Point& rPos);
  BOOL IsGrid() const { return mbGrid; }

 private:
  long Select(Menu* pMenu);
  void ShowScreen(USHORT nScreen);

  ShowcaseWindow& mrWin;
  MenuBar maBar;
  PopupMenu maContext;
  BOOL mbGrid = FALSE;
};
