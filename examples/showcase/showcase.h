// The showcase window, the application window with every frame control: a canvas of pens,
// brushes, map modes, fonts, a bitmap from the application's resources, a picture drawn
// off-screen and filled polygons; it follows the mouse with a marker and shows the last key
// pressed on a drawn keyboard. F2 switches to the pictures screen: a drawing recorded once into
// a metafile and replayed at three scales, and the same picture after a trip through a PM
// metafile file (converted, saved, loaded back and imported); F3 to the system screen: what
// System tells of the machine and the platform; F4 opens the Settings dialog with every
// standard control, F5 the Lists window. A function key without a use beeps. Ctrl+C
// copies a text and the pictures to the clipboard; Ctrl+V pastes them into the paste window.
// Ctrl+O opens a PM metafile picture (the standard file dialog, with filters for the
// showcase's picture files) and shows it on the pictures screen, Ctrl+S saves the picture
// under a chosen name, Ctrl+T chooses the notes window's font (the standard font dialog).
// Its accelerator (showcase_keys.h) saves the settings with Ctrl+S, cuts the key shown with
// Shift+Delete and copies with Ctrl+K then C.
#pragma once
#include <qx.h>

#include <string>

#include "lists.h"
#include "settings.h"
#include "showcase_bars.h"

// Shows what was pasted from the clipboard: its text, its bitmap and its metafile.
class PasteWindow : public WorkWindow {
 public:
  PasteWindow();
  void Paint(const Rectangle& rRect) override;
  void Resize() override { Invalidate(); }
  // Pastes, and shows the window on top.
  void Paste();

 private:
  String maText;
  Bitmap maBitmap;
  GDIMetaFile maPicture;
  BOOL mbPicture = FALSE;
};

class NotesWindow;
class ShowcaseMenus;

class ShowcaseWindow : public WorkWindow {
 public:
  ShowcaseWindow();
  ~ShowcaseWindow();
  void SetPasteWindow(PasteWindow* pWin) { mpPasteWin = pWin; }
  void SetListsWindow(ListsWindow* pWin) { mpListsWin = pWin; }
  // The menus whose context menu the right mouse button opens.
  void SetMenus(ShowcaseMenus* pMenus) { mpMenus = pMenus; }
  // Where the pictures screen writes its PM metafile.
  static std::string msOutDir;

  void Paint(const Rectangle& rRect) override;
  void MouseMove(const MouseEvent& rMEvt) override;
  void MouseButtonDown(const MouseEvent& rMEvt) override;
  void MouseButtonUp(const MouseEvent& rMEvt) override;
  void KeyInput(const KeyEvent& rKEvt) override;
  void Resize() override;

  // The screen shown: 0 the canvas, 1 the pictures, 2 the system information.
  USHORT GetScreen() const { return mbSystem ? 2 : mbPictures ? 1 : 0; }
  void ChangeScreen(USHORT nScreen);
  // The configuration file the application keeps its settings in, shown on the system screen.
  void SetConfigName(const String& rName) { maConfigName = rName; }
  // The pels of a screen as it is shown, for printing.
  Bitmap CaptureScreen(USHORT nScreen);
  // The Settings dialog F4 opens (null before).
  SettingsWindow* GetSettings() const { return mpSettings; }
  // The commands of the showcase's keyboard shortcuts (showcase_keys.h).
  void SaveSettings();
  void CutLastKey();
  void Copy() { CopyToClipboard(); }
  // The status bar along the bottom; the split view F7 opens (null before); the Options
  // dialog F8 runs (null while it does not).
  ShowcaseStatus& GetStatus() { return maStatus; }
  SplitViewWindow* GetSplitView() const { return mpSplitView; }
  OptionsDialog* GetOptions() const { return mpOptions; }
  void SetNotesWindow(NotesWindow* pWin) { mpNotesWin = pWin; }
  // File, Open: a picture through the file dialog; Save As: the picture under a chosen name;
  // Format, Font: the notes window's font. TRUE when the user went through with it.
  BOOL OpenPicture();
  BOOL SavePictureAs();
  BOOL ChooseNotesFont();
  // The last picture file opened or saved (empty before).
  const String& GetPictureName() const { return maPictureName; }

 private:
  void PaintPens();
  void PaintBrushes();
  void PaintMapModes();
  void PaintFonts();
  void PaintBitmaps();
  void PaintOffscreen();
  void PaintPolygons();
  void PaintKeyboard();
  void PaintMarker();
  void PaintPictures();
  void PaintSystem();
  void RecordPicture();
  void ImportPicture();
  Rectangle MarkerRect() const;
  void CopyToClipboard();

  Point maMouse{-100, -100};
  BOOL mbPressed = FALSE;
  USHORT mnClicks = 0;
  KeyCode maLastKey;
  char mcLastChar = 0;
  Bitmap maHouse;
  VirtualDevice maOffscreen;
  BOOL mbOffscreenDrawn = FALSE;
  BOOL mbPictures = FALSE;
  BOOL mbSystem = FALSE;
  String maConfigName;
  GDIMetaFile maPicture;
  GDIMetaFile maImported;
  PasteWindow* mpPasteWin = nullptr;
  ListsWindow* mpListsWin = nullptr;
  ShowcaseMenus* mpMenus = nullptr;
  SettingsWindow* mpSettings = nullptr;
  ShowcaseStatus maStatus{this};
  SplitViewWindow* mpSplitView = nullptr;
  OptionsDialog* mpOptions = nullptr;
  NotesWindow* mpNotesWin = nullptr;
  String maPictureName;
};

// A second work window beside the application window: notes on what the frames can do, and
// how often it was activated.
class NotesWindow : public WorkWindow {
 public:
  NotesWindow();
  void Paint(const Rectangle& rRect) override;
  void Resize() override { Invalidate(); }
  void Activate() override;
  void Deactivate() override { Invalidate(); }
  // The font of its text (Helv 12 at first).
  Font ChangeTextFont(const Font& rFont);
  const Font& GetTextFont() const { return maTextFont; }

 private:
  USHORT mnActivations = 0;
  Font maTextFont{String("Helv"), Size(0, 12)};
};
