// The showcase's Tools window: a tool bar from the showcase's resources (pictures from PNG
// files, a checked and a disabled button, balloon help per button), a narrow scrolling tool
// bar, two repeating symbol buttons stepping a value, and a menu button opening a pop-up.
#pragma once
#include <qx.h>

class ToolsPage : public WorkWindow, public LinkHdl {
 public:
  ToolsPage();

  ToolBox& GetBar() { return maBar; }
  ToolBox& GetScrollBar() { return maScroll; }
  SymbolButton& GetLess() { return maLess; }
  SymbolButton& GetMore() { return maMore; }
  MenuButton& GetZoom() { return maZoom; }
  PopupMenu& GetZoomMenu() { return maZoomMenu; }
  long GetValue() const { return mnValue; }
  USHORT GetZoomPercent() const { return mnZoom; }
  const String& GetLastTool() const { return maLastTool; }

 private:
  long ToolSelected(ToolBox* pBox);
  long Less(Button*);
  long More(Button*);
  long ZoomChosen(MenuButton* pButton);
  void ShowValue();

  ToolBox maBar;
  ToolBox maScroll;
  FixedText maValueLabel;
  SymbolButton maLess;
  FixedText maValue;
  SymbolButton maMore;
  MenuButton maZoom;
  PopupMenu maZoomMenu;
  FixedText maStatus;
  long mnValue = 50;
  USHORT mnZoom = 100;
  String maLastTool;
};
