#include "lists.h"

namespace {

struct FontSample {
  const char* mpFace;
  short mnHeight;
  FontWeight meWeight;
  BOOL mbItalic;
};
const FontSample kFonts[] = {
    {"Helvetica", 14, WEIGHT_NORMAL, FALSE}, {"Helvetica", 14, WEIGHT_BOLD, FALSE},
    {"Times New Roman", 16, WEIGHT_NORMAL, FALSE}, {"Times New Roman", 16, WEIGHT_NORMAL, TRUE},
    {"Courier", 14, WEIGHT_NORMAL, FALSE}, {"Courier", 14, WEIGHT_BOLD, TRUE},
};

// "Ab" in the font, on white: the sample before the font's name.
Bitmap Sample(const FontSample& r) {
  VirtualDevice aDev;
  aDev.SetOutputSizePixel(Size(30, 20));
  aDev.ChangePen(Pen(PEN_NULL));
  aDev.ChangeFillInBrush(Brush(Color(COL_WHITE), BRUSH_SOLID));
  aDev.DrawRect(Rectangle(Point(0, 0), Size(30, 20)));
  Font aFont(String(r.mpFace), Size(0, r.mnHeight));
  aFont.ChangeWeight(r.meWeight);
  aFont.ChangeItalic(r.mbItalic);
  aFont.ChangeColor(Color(COL_BLACK));
  aFont.ChangeTransparent(TRUE);
  aDev.ChangeFont(aFont);
  Size aText = aDev.GetTextSize(String("Ab"));
  aDev.DrawText(Point((short)((30 - aText.Width()) / 2), (short)((20 - aText.Height()) / 2)),
                String("Ab"));
  return aDev.GetBitmap(Point(0, 0), Size(30, 20));
}

String FontName(const FontSample& r) {
  String a(r.mpFace);
  if (r.meWeight == WEIGHT_BOLD) a += " bold";
  if (r.mbItalic) a += " italic";
  return a;
}

struct ColourSample {
  const char* mpName;
  ColorName meColor;
};
const ColourSample kColours[] = {{"Black", COL_BLACK},     {"Blue", COL_BLUE},
                                 {"Green", COL_GREEN},     {"Cyan", COL_CYAN},
                                 {"Red", COL_RED},         {"Magenta", COL_MAGENTA},
                                 {"Brown", COL_BROWN},     {"Light gray", COL_LIGHTGRAY},
                                 {"Yellow", COL_YELLOW}};

Bitmap Swatch(ColorName eColor) {
  VirtualDevice aDev;
  aDev.SetOutputSizePixel(Size(16, 12));
  aDev.ChangePen(Pen(Color(COL_BLACK)));
  aDev.ChangeFillInBrush(Brush(Color(eColor), BRUSH_SOLID));
  aDev.DrawRect(Rectangle(Point(0, 0), Size(16, 12)));
  return aDev.GetBitmap(Point(0, 0), Size(16, 12));
}

}  // namespace

void HistoryBox::KeyInput(const KeyEvent& rKEvt) {
  if (rKEvt.GetKeyCode().GetFullCode() != KEY_RETURN) {
    ComboBox::KeyInput(rKEvt);
    return;
  }
  String aText = GetText();
  if (!aText.Len()) return;
  RemoveEntry(aText);  // once, at the top
  InsertEntry(aText, 0);
  ChangeSelection(Selection(0, (short)aText.Len()));
}

ListsWindow::ListsWindow()
    : WorkWindow(nullptr, WINSTYLE_BORDER | WINSTYLE_MOVEABLE | WINSTYLE_SIZEABLE |
                              WINSTYLE_CLOSEABLE),
      maFontsLabel(this),
      maFonts(this, WINSTYLE_TABSTOP),
      maHistoryLabel(this),
      maHistory(this),
      maColoursLabel(this),
      maColours(this, WINSTYLE_DROPDOWN | WINSTYLE_TABSTOP),
      maStatus(this) {
  SetText(String("Lists"));
  maFontsLabel.SetText(String("~Fonts:"));
  maHistoryLabel.SetText(String("~History:"));
  maColoursLabel.SetText(String("~Colour:"));
  for (const FontSample& r : kFonts) maFonts.InsertEntry(FontName(r), Sample(r));
  for (const ColourSample& r : kColours) maColours.InsertEntry(String(r.mpName), Swatch(r.meColor));
  for (const char* p : {"showcase.cfg", "notes.txt"}) maHistory.InsertEntry(String(p));
  maColours.SelectEntryPos(4);
  maFonts.ChangeSelectHdl(LINK(this, ListsWindow, FontSelected));
  maColours.ChangeSelectHdl(LINK(this, ListsWindow, ColourSelected));
  maHistory.ChangeSelectHdl(LINK(this, ListsWindow, HistorySelected));
  maStatus.SetText(String("Choose a font, a file or a colour."));
  for (Window* p : std::initializer_list<Window*>{&maFontsLabel, &maFonts, &maHistoryLabel,
                                                   &maHistory, &maColoursLabel, &maColours,
                                                   &maStatus})
    p->Show();
}

void ListsWindow::Resize() {
  Size a = GetOutputSizePixel();
  short nW = a.Width(), nH = a.Height();
  short nRight = (short)(nW / 2 + 10);
  maFontsLabel.SetPosSizePixel(Point(10, 10), Size(120, 20));
  maFonts.SetPosSizePixel(Point(10, 32), Size((short)(nW / 2 - 10), (short)(nH - 74)));
  maHistoryLabel.SetPosSizePixel(Point(nRight, 10), Size(120, 20));
  maHistory.SetPosSizePixel(Point(nRight, 32), Size((short)(nW - nRight - 10), 24));
  maColoursLabel.SetPosSizePixel(Point(nRight, 70), Size(120, 20));
  // A drop-down's height is that of its list when open.
  maColours.SetPosSizePixel(Point(nRight, 92), Size((short)(nW - nRight - 10), 130));
  maStatus.SetPosSizePixel(Point(10, (short)(nH - 32)), Size((short)(nW - 20), 24));
}

// Tab moves on through the lists; Esc closes the window.
void ListsWindow::KeyInput(const KeyEvent& rKEvt) {
  USHORT nCode = rKEvt.GetKeyCode().GetFullCode();
  if (nCode == KEY_ESCAPE) {
    Hide();
  } else if (nCode == KEY_TAB) {
    Window* aOrder[] = {&maFonts, &maHistory, &maColours};
    HWND hFocus = WinQueryFocus(HWND_DESKTOP);
    int nAt = 0;
    for (int i = 0; i < 3; ++i)
      if (hFocus == aOrder[i]->GethWnd() || WinQueryWindow(hFocus, QW_PARENT) == aOrder[i]->GethWnd())
        nAt = i + 1;
    aOrder[nAt % 3]->GrabFocus();
  } else {
    WorkWindow::KeyInput(rKEvt);
  }
}

void ListsWindow::Tell(const char* pWhat, const String& rEntry, BOOL bTravel) {
  maLastChoice = rEntry;
  String aText(pWhat);
  aText += ": ";
  aText += rEntry;
  if (bTravel) aText += " (stepping with the keys)";
  maStatus.SetText(aText);
}

long ListsWindow::FontSelected(ListBox* pBox) {
  Tell("Font", pBox->GetSelectEntry(), pBox->IsTravelSelect());
  return 0;
}

long ListsWindow::ColourSelected(ListBox* pBox) {
  Tell("Colour", pBox->GetSelectEntry(), pBox->IsTravelSelect());
  return 0;
}

long ListsWindow::HistorySelected(ComboBox* pBox) {
  Tell("File", pBox->GetText(), pBox->IsTravelSelect());
  return 0;
}
