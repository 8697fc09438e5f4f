// The showcase's Lists window (F5): a font list whose entries show a sample of each font, a
// history combo box that keeps what was entered in it, and a drop-down list of colours with a
// swatch for each. The line at the bottom tells the last choice and whether the user was only
// stepping through with the keyboard.
#pragma once
#include <qx.h>

class HistoryBox : public ComboBox {
 public:
  explicit HistoryBox(Window* pParent) : ComboBox(pParent, WINSTYLE_DROPDOWN | WINSTYLE_TABSTOP) {}
  // Enter keeps the text at the top of the history (once).
  void KeyInput(const KeyEvent& rKEvt) override;
};

class ListsWindow : public WorkWindow, public LinkHdl {
 public:
  ListsWindow();
  void Resize() override;
  void KeyInput(const KeyEvent& rKEvt) override;

  ListBox& Fonts() { return maFonts; }
  HistoryBox& History() { return maHistory; }
  ListBox& Colours() { return maColours; }
  const String& GetLastChoice() const { return maLastChoice; }

 private:
  long FontSelected(ListBox* pBox);
  long ColourSelected(ListBox* pBox);
  long HistorySelected(ComboBox* pBox);
  void Tell(const char* pWhat, const String& rEntry, BOOL bTravel);

  FixedText maFontsLabel;
  ListBox maFonts;
  FixedText maHistoryLabel;
  HistoryBox maHistory;
  FixedText maColoursLabel;
  ListBox maColours;
  FixedText maStatus;
  String maLastChoice;
};
