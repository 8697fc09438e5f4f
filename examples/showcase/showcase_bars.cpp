/*
 * Drives a status bar with a live clock, a window split into two panes, and a dialog that unfolds
 * extra controls. Control arrives through links: the timer and clicks reach the status bar's
 * handlers, while the split bar reports a moved split to its window and each half's scrolling
 * straight to one pane. Pane positions are not stored but worked out from the split bar's current
 * height and split position, so the bar has to be placed before the panes.
 */
#include "showcase_bars.h"

#include <cstdio>
#include <initializer_list>

namespace {

// These ids tie the item inserted in the constructor to the one that ShowMouse, Tick and Clicked
// address.
const USHORT kMouseItem = 1;
const USHORT kClockItem = 2;

// The format must use exactly two int values. Longer output is cut to 47 characters, but two
// full-range ints with a comma and a space need at most 24.
String Text(const char* pFormat, int a, int b) {
  char aBuf[48];
  std::snprintf(aBuf, sizeof aBuf, pFormat, a, b);
  return String(aBuf);
}

}  // namespace

// ==== the status bar ====

ShowcaseStatus::ShowcaseStatus(Window* pParent) : maBar(pParent, WINSTYLE_BORDER | WINSTYLE_3DLOOK) {
  maBar.InsertItem(kMouseItem, 70, STATUSITEM_CENTER, 4);
  maBar.InsertItem(kClockItem, 60, STATUSITEM_CENTER);
  maBar.SetText(String("Ready - F2 pictures, F3 system, F4 settings, F7 split view, F8 options"));
  maBar.ChangeClickHdl(LINK(this, ShowcaseStatus, Clicked));
  maClock.ChangeTimeout(1000);
  maClock.ChangeTimeoutHdl(LINK(this, ShowcaseStatus, Tick));
  // Called once by hand so that the clock shows a time at once instead of staying empty for the
  // first 1000 ms. The clock item must already be inserted.
  Tick(&maClock);
  maClock.Start();
}

// The bar keeps its own height and takes the full width: an output height of 400 and a bar of 20
// put its top at 380. It also becomes visible here, as the constructor does not show it.
void ShowcaseStatus::Place(const Size& rOut) {
  short nH = GetHeight();
  maBar.SetPosSizePixel(Point(0, (short)(rOut.Height() - nH)), Size(rOut.Width(), nH));
  maBar.Show();
}

void ShowcaseStatus::ShowMouse(const Point& rPos) {
  maBar.SetItemText(kMouseItem, Text("%d, %d", rPos.X(), rPos.Y()));
}

// The remainders bound each field to two digits, so the text is always eight characters. The timer
// argument is unused, which lets the constructor call this directly.
long ShowcaseStatus::Tick(Timer*) {
  Time aNow;
  char aBuf[24];
  std::snprintf(aBuf, sizeof aBuf, "%02u:%02u:%02u", aNow.GetHour() % 24u, aNow.GetMin() % 60u,
                aNow.GetSec() % 60u);
  maBar.SetItemText(kClockItem, String(aBuf));
  return 0;
}

// A click on an item repeats its text in the message text.
long ShowcaseStatus::Clicked(StatusBar* pBar) {
  // The message is a copy of the item's text at the click; later ticks or mouse moves do not
  // update it. Clicks elsewhere leave the message alone.
  if (pBar->GetCurItemId() == kClockItem)
    maBar.SetText(String("The clock: ") + maBar.GetItemText(kClockItem));
  else if (pBar->GetCurItemId() == kMouseItem)
    maBar.SetText(String("The mouse at ") + maBar.GetItemText(kMouseItem));
  return 0;
}

// ==== the split view ====

SplitPane::SplitPane(Window* pParent, const char* pTitle, ColorName eColor)
    : Window(pParent, 0), mpTitle(pTitle), meColor(eColor) {
  // Only the title's pointer is kept, so the string must outlive the pane; the split view passes
  // literals.
  ChangeBackgroundBrush(Brush(Color(meColor), BRUSH_SOLID));
}

void SplitPane::Paint(const Rectangle&) {
  Font aFont = GetFont();
  aFont.ChangeTransparent(TRUE);
  ChangeFont(aFont);
  // The offset is subtracted from x, so a thumb at 5 gives an offset of 20 and text starting at
  // -12, partly off the left edge.
  DrawText(Point((short)(8 - mnOffset), 6), String(mpTitle));
  for (int i = 1; i <= 12; ++i) {
    char aBuf[80];
    std::snprintf(aBuf, sizeof aBuf, "Line %d of the %s, long enough to scroll sideways", i,
                  mpTitle);
    DrawText(Point((short)(8 - mnOffset), (short)(10 + 18 * i)), String(aBuf));
  }
}

long SplitPane::Scrolled(ScrollBar* pBar) {
  // One thumb step is 4 pels. Paint reads the offset, so the whole pane is redrawn.
  mnOffset = (short)(pBar->GetThumbPos() * 4);
  Invalidate();
  return 0;
}

SplitViewWindow::SplitViewWindow()
    : WorkWindow(nullptr, WINSTYLE_SIZEABLE | WINSTYLE_MOVEABLE | WINSTYLE_CLOSEABLE),
      maLeft(this, "Left pane", COL_WHITE),
      maRight(this, "Right pane", COL_LIGHTCYAN),
      maBar(this, WINSTYLE_HORZ | WINSTYLE_DRAG) {
  SetText(String("Split view"));
  maBar.ChangeSplitHdl(LINK(this, SplitViewWindow, Split));
  maBar.GetScrollBar1()->ChangeScrollHdl(LINK(&maLeft, SplitPane, Scrolled));
  maBar.GetScrollBar2()->ChangeScrollHdl(LINK(&maRight, SplitPane, Scrolled));
  maLeft.Show();
  maRight.Show();
  maBar.Show();
}

void SplitViewWindow::Resize() {
  Size aOut = GetOutputSizePixel();
  short nH = maBar.GetSizePixel().Height();
  maBar.SetPosSizePixel(Point(0, (short)(aOut.Height() - nH)), Size(aOut.Width(), nH));
  // The line moves over the panes.
  maBar.ChangeDragRectPixel(Rectangle(0, 0, (short)(aOut.Width() - 1), (short)(aOut.Height() - 1)));
  // Zero means no split position, so the line goes to the middle, 300 for a width of 600. Any
  // other position is kept when the window is resized.
  if (!maBar.GetBarSplitPosPixel()) maBar.ChangeSplitPosPixel((short)(aOut.Width() / 2));
  PlacePanes();
}

long SplitViewWindow::Split(Splitter*) {
  PlacePanes();
  return 0;
}

// The panes above the scroll bars: the left one over scroll bar 1, the right one from the
// start of scroll bar 2 (the whole width while the split is closed).
void SplitViewWindow::PlacePanes() {
  Size aOut = GetOutputSizePixel();
  short nH = (short)(aOut.Height() - maBar.GetSizePixel().Height());
  short nSplit = (short)maBar.GetBarSplitPosPixel();
  // Half the line's width is taken from each pane: width 600, split 300 and a line of 6 give a
  // left pane 297 wide and a right one from 303, also 297 wide.
  short nHalf = (short)(maBar.GetSplitWidthPixel() / 2);
  if (nSplit) {
    maLeft.SetPosSizePixel(Point(0, 0), Size((short)(nSplit - nHalf), nH));
    maLeft.Show();
    maRight.SetPosSizePixel(Point((short)(nSplit + nHalf), 0),
                            Size((short)(aOut.Width() - nSplit - nHalf), nH));
  } else {
    maLeft.Hide();
    maRight.SetPosSizePixel(Point(0, 0), Size(aOut.Width(), nH));
  }
}

// ==== the Options dialog ====

OptionsDialog::OptionsDialog(Window* pParent)
    : ModalDialog(pParent, WINSTYLE_MOVEABLE),
      maAutoSave(this),
      maBackup(this),
      maFolderLabel(this),
      maFolder(this, WINSTYLE_BORDER),
      maCompress(this),
      maOK(this, WINSTYLE_DEFBUTTON),
      maCancel(this),
      maMore(this) {
  SetText(String("Options"));
  maAutoSave.SetText(String("Save ~automatically"));
  maAutoSave.Check(TRUE);
  maBackup.SetText(String("Keep a ~backup"));
  maMore.SetText(String("~More"));
  // Shown by More >>: below the buttons, in the room the dialog grows by.
  maFolderLabel.SetText(String("Backup ~folder:"));
  maFolder.SetText(String("backups"));
  maCompress.SetText(String("~Compress the backups"));
  // The height of 120 ends just above the folder row, which starts at 122. The delta of 70 below
  // makes 190, enough for the last control, which ends at 174.
  ChangeOutputSizePixel(Size(300, 120));
  Layout();
  // The three extra controls are left out here because they belong to the More button, which gets
  // them through AddWindow.
  for (Window* p : std::initializer_list<Window*>{&maAutoSave, &maBackup, &maOK, &maCancel, &maMore})
    p->Show();
  maMore.ChangeDelta(70);
  maMore.AddWindow(&maFolderLabel);
  maMore.AddWindow(&maFolder);
  maMore.AddWindow(&maCompress);
}

// The controls from the top, whatever the height: the platform keeps a child's distance from
// the bottom when its parent is sized.
void OptionsDialog::Layout() {
  // Runs from the constructor and again on every Resize, so the positions are fixed numbers that
  // do not depend on the dialog's current size.
  auto place = [](Window& r, short x, short y, short w, short h) {
    r.SetPosSizePixel(Point(x, y), Size(w, h));
  };
  place(maAutoSave, 12, 10, 200, 22);
  place(maBackup, 12, 36, 200, 22);
  place(maOK, 12, 78, 80, 28);
  place(maCancel, 102, 78, 80, 28);
  place(maMore, 192, 78, 96, 28);
  place(maFolderLabel, 12, 124, 100, 20);
  place(maFolder, 112, 122, 176, 24);
  place(maCompress, 12, 152, 240, 22);
}
