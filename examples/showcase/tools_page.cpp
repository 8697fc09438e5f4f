// The Tools window: a tool bar from a record, a scrolling one built here, symbol buttons and
// a menu button.
#include "tools_page.h"

namespace {

// A picture of the showcase's resources.
Bitmap Picture(USHORT nId) { return Bitmap(ResId(nId, RSC_BITMAP)); }

}  // namespace

// Builds the whole window: both tool boxes report to ToolSelected, and every handler ends in
// ShowValue, which rewrites the texts from mnValue, mnZoom and maLastTool.
ToolsPage::ToolsPage()
    : WorkWindow(nullptr, WINSTYLE_SIZEABLE | WINSTYLE_MOVEABLE | WINSTYLE_CLOSEABLE),
      maBar(this, ResId(USHORT(510))),
      maScroll(this, WINSTYLE_BORDER | WINSTYLE_SCROLL),
      maValueLabel(this),
      maLess(this, WINSTYLE_REPEAT),
      maValue(this),
      maMore(this, WINSTYLE_REPEAT),
      maZoom(this),
      maStatus(this) {
  SetText(String("Tools"));
  ChangeOutputSizePixel(Size(360, 200));
  // The height comes from the bar itself, which was already built from its resource in the
  // initializer list.
  maBar.SetPosSizePixel(Point(0, 0), Size(360, maBar.CalcWindowSizePixel().Height()));
  maBar.ChangeSelectHdl(LINK(this, ToolsPage, ToolSelected));
  // The narrow bar wraps its twelve buttons into lines and scrolls them with its arrows.
  for (USHORT i = 0; i < 12; ++i) {
    // Ids run from 20 to 31 while the four pictures 520 to 523 repeat: i = 5 gives id 25, picture
    // 521 and the text "Tool 6".
    maScroll.InsertItem(USHORT(20 + i), Picture(USHORT(520 + i % 4)),
                        String("Tool ") + String(USHORT(i + 1)));
    maScroll.SetHelpText(USHORT(20 + i), String("Tool number ") + String(USHORT(i + 1)));
    if (i == 5) maScroll.InsertSeparator();
  }
  maScroll.SetPosSizePixel(Point(10, 40), Size(110, 25));
  maScroll.ChangeSelectHdl(LINK(this, ToolsPage, ToolSelected));
  maScroll.Show();
  maValueLabel.SetText(String("Value:"));
  maValueLabel.SetPosSizePixel(Point(140, 44), Size(50, 20));
  maValueLabel.Show();
  maLess.ChangeSymbol(SYMBOL_ARROW_LEFT);
  maLess.SetPosSizePixel(Point(190, 40), Size(24, 24));
  maLess.ChangeClickHdl(LINK(this, ToolsPage, Less));
  maLess.Show();
  maValue.SetPosSizePixel(Point(218, 44), Size(40, 20));
  maValue.Show();
  maMore.ChangeSymbol(SYMBOL_ARROW_RIGHT);
  maMore.SetPosSizePixel(Point(260, 40), Size(24, 24));
  maMore.ChangeClickHdl(LINK(this, ToolsPage, More));
  maMore.Show();
  // The item ids are the percentages themselves, so ZoomChosen can store the chosen id as the
  // zoom. A new entry needs its percentage as its id.
  maZoomMenu.InsertItem(50, String("~50 %"));
  maZoomMenu.InsertItem(100, String("~100 %"));
  maZoomMenu.InsertItem(200, String("~200 %"));
  maZoom.SetText(String("~Zoom"));
  maZoom.ChangePopupMenu(&maZoomMenu);
  maZoom.ChangeSelectHdl(LINK(this, ToolsPage, ZoomChosen));
  maZoom.SetPosSizePixel(Point(140, 80), Size(110, 26));
  maZoom.Show();
  maStatus.SetPosSizePixel(Point(10, 120), Size(340, 20));
  maStatus.Show();
  // Fills both texts from the starting values: "50" and "Zoom 100 %".
  ShowValue();
}

// Serves both tool boxes. The text is asked of the box that called, so their ids need not differ
// from each other.
long ToolsPage::ToolSelected(ToolBox* pBox) {
  maLastTool = pBox->GetItemText(pBox->GetCurItemId());
  ShowValue();
  return 0;
}

// Stops at 0, so holding the repeating button down cannot make the value negative.
long ToolsPage::Less(Button*) {
  if (mnValue > 0) --mnValue;
  ShowValue();
  return 0;
}

// Stops at 100: from 99 one click gives 100, and further clicks leave it there.
long ToolsPage::More(Button*) {
  if (mnValue < 100) ++mnValue;
  ShowValue();
  return 0;
}

long ToolsPage::ZoomChosen(MenuButton* pButton) {
  mnZoom = pButton->GetCurItemId();
  ShowValue();
  return 0;
}

// The tool part is left out until a tool was chosen; then it reads, for example, "Zoom 200 %, last
// tool: Tool 6".
void ToolsPage::ShowValue() {
  maValue.SetText(String(mnValue));
  String aStatus = String("Zoom ") + String(mnZoom) + String(" %");
  if (maLastTool.Len()) aStatus += String(", last tool: ") + maLastTool;
  maStatus.SetText(aStatus);
}
