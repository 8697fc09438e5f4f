// The showcase's bars: the status bar along the bottom of the application window (the message
// text, the mouse position and a clock), the split view of F7 (two panes side by side over a
// split bar, each scrolled by its own half of it), and the Options dialog of F8, whose
// More >> button shows two more settings.
#pragma once
#include <qx.h>

class ShowcaseStatus : public LinkHdl {
 public:
  explicit ShowcaseStatus(Window* pParent);

  // Along the bottom of an output area of rOut.
  void Place(const Size& rOut);
  short GetHeight() const { return maBar.GetSizePixel().Height(); }
  void ShowMouse(const Point& rPos);
  void SetMessage(const String& rText) { maBar.SetText(rText); }
  StatusBar& GetBar() { return maBar; }

 private:
  long Tick(Timer*);
  long Clicked(StatusBar*);

  StatusBar maBar;
  Timer maClock;
};

// One pane of the split view: a list of lines, scrolled sideways by its scroll bar.
class SplitPane : public Window, public LinkHdl {
 public:
  SplitPane(Window* pParent, const char* pTitle, ColorName eColor);
  void Paint(const Rectangle& rRect) override;
  void Resize() override { Invalidate(); }
  long Scrolled(ScrollBar* pBar);

 private:
  const char* mpTitle;
  ColorName meColor;
  short mnOffset = 0;
};

class SplitViewWindow : public WorkWindow, public LinkHdl {
 public:
  SplitViewWindow();
  void Resize() override;
  SplitBar& GetSplitBar() { return maBar; }

 private:
  long Split(Splitter*);
  void PlacePanes();

  SplitPane maLeft;
  SplitPane maRight;
  SplitBar maBar;
};

class OptionsDialog : public ModalDialog {
 public:
  explicit OptionsDialog(Window* pParent);
  MoreButton& GetMoreButton() { return maMore; }
  void Resize() override { Layout(); }

 private:
  void Layout();

  CheckBox maAutoSave;
  CheckBox maBackup;
  FixedText maFolderLabel;
  Edit maFolder;
  CheckBox maCompress;
  OKButton maOK;
  CancelButton maCancel;
  MoreButton maMore;
};
