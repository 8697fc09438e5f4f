/*
 * Runs the showcase's main window, which paints one of three screens (figures, pictures, system
 * facts), and a notes window that counts its activations. The mouse and key handlers mostly store
 * state, such as the marker's position or the last key, and invalidate; the painting methods then
 * draw from that state. Costly or rarely used things are made on first need and kept: the
 * off-screen picture, the recorded metafile and its re-imported copy, the settings window and the
 * split view. Painters share the window's pen, brush, font and map mode, so each sets what it
 * needs, and the map mode is put back after use.
 */
#include "showcase.h"
#include "showcase_menus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

const short kMarker = 9;  // half the marker's size

// The showcase's own bitmap record (showcase.qrc).
const USHORT kHouseBitmap = 1;

const Size kOffscreenSize(120, 72);

// The last key as it is labelled: its modifiers, its name, and the character it typed.
String KeyLabel(const KeyCode& rKey, char cChar) {
  // A full code of zero means that no key has been stored yet; PaintKeyboard uses the same test.
  if (!rKey.GetFullCode()) return String("no key yet");
  std::string aText;
  if (rKey.IsShift()) aText += "Shift+";
  if (rKey.IsMod1()) aText += "Ctrl+";
  if (rKey.IsMod2()) aText += "Alt+";
  USHORT nCode = rKey.GetCode();
  // Indexed by the distance from KEY_DOWN, so the names must stay in the order of the key codes up
  // to KEY_PAGEDOWN.
  static const char* const aNamed[] = {"Down",   "Up",       "Left",    "Right",
                                       "Home",   "End",      "Page Up", "Page Down"};
  // Likewise indexed from KEY_RETURN to KEY_DELETE, one name for each code.
  static const char* const aEdit[] = {"Return", "Escape", "Tab", "Backspace",
                                      "Space",  "Insert", "Delete"};
  char aBuf[16];
  if (nCode >= KEY_A && nCode < KEY_A + 26) {
    aText += (char)('A' + (nCode - KEY_A));
  } else if (nCode >= KEY_0 && nCode < KEY_0 + 10) {
    aText += (char)('0' + (nCode - KEY_0));
  } else if (nCode >= KEY_F1 && nCode < KEY_F1 + 24) {
    std::snprintf(aBuf, sizeof aBuf, "F%d", nCode - KEY_F1 + 1);
    aText += aBuf;
  } else if (nCode >= KEY_DOWN && nCode <= KEY_PAGEDOWN) {
    aText += aNamed[nCode - KEY_DOWN];
  } else if (nCode >= KEY_RETURN && nCode <= KEY_DELETE) {
    aText += aEdit[nCode - KEY_RETURN];
  } else {
    std::snprintf(aBuf, sizeof aBuf, "key 0x%04X", nCode);
    aText += aBuf;
  }
  // Taken as unsigned, or characters above 0x7F would be negative where char is signed and fail
  // the test. Control characters, the space and 0x7F are not shown. Shift with the A key gives
  // "Shift+A  'A'".
  unsigned char c = static_cast<unsigned char>(cChar);
  if (c > ' ' && c != 0x7F) {
    aText += "  '";
    aText += cChar;
    aText += "'";
  }
  return String(aText.c_str());
}

}  // namespace

ShowcaseWindow::ShowcaseWindow()
    : WorkWindow(nullptr, WINSTYLE_APP | WINSTYLE_SIZEABLE | WINSTYLE_MOVEABLE | WINSTYLE_MINABLE |
                              WINSTYLE_MAXABLE | WINSTYLE_CLOSEABLE | WINSTYLE_CLIPCHILDREN) {
  SetText(String("Showcase"));
  ChangeBackgroundBrush(Brush(Color(0xF000, 0xF000, 0xE800), BRUSH_SOLID));
  ChangePointer(Pointer(POINTERSTYLE_CROSS));
  maHouse = Bitmap(ResId(kHouseBitmap));
}

// Both windows are created in KeyInput on first use. If their key was never pressed the pointer is
// null, and deleting that does nothing.
ShowcaseWindow::~ShowcaseWindow() {
  delete mpSettings;
  delete mpSplitView;
}

// The whole window is repainted because the keyboard is placed from the bottom edge and moves with
// the height.
void ShowcaseWindow::Resize() {
  maStatus.Place(GetOutputSizePixel());
  Invalidate();
}

// The system and pictures screens replace the figures entirely, hence the early returns. The
// marker comes last so that it lies over the other figures.
void ShowcaseWindow::Paint(const Rectangle&) {
  if (mbSystem) {
    PaintSystem();
    return;
  }
  if (mbPictures) {
    PaintPictures();
    return;
  }
  PaintPens();
  PaintBrushes();
  PaintMapModes();
  PaintFonts();
  PaintBitmaps();
  PaintOffscreen();
  PaintPolygons();
  PaintKeyboard();
  PaintMarker();
}

// Top left: the pen styles, then widths.
void ShowcaseWindow::PaintPens() {
  const PenStyle aStyles[] = {PEN_SOLID, PEN_DOT, PEN_DASH, PEN_DASHDOT};
  for (int i = 0; i < 4; ++i) {
    ChangePen(Pen(Color(COL_BLUE), 0, aStyles[i]));
    DrawLine(Point(10, (short)(12 + i * 8)), Point(150, (short)(12 + i * 8)));
  }
  for (int i = 0; i < 4; ++i) {
    // The widths are 1, 3, 5 and 7 pixels.
    ChangePen(Pen(Color(COL_RED), (USHORT)(1 + i * 2)));
    DrawLine(Point(10, (short)(52 + i * 10)), Point(150, (short)(52 + i * 10)));
  }
}

// Top right: a row of brushes, solid to shaded.
void ShowcaseWindow::PaintBrushes() {
  const BrushStyle aStyles[] = {BRUSH_SOLID,  BRUSH_HATCH1, BRUSH_HATCH2, BRUSH_HATCH3,
                                BRUSH_HATCH4, BRUSH_HATCH5, BRUSH_HATCH6, BRUSH_SHADE1,
                                BRUSH_SHADE2, BRUSH_SHADE3};
  const ColorName aColors[] = {COL_GREEN, COL_BLUE, COL_RED, COL_MAGENTA, COL_CYAN};
  ChangePen(Pen(Color(COL_BLACK)));
  for (int i = 0; i < 10; ++i) {
    ChangeFillInBrush(Brush(Color(aColors[i % 5]), Color(COL_WHITE), aStyles[i]));
    // Two rows of five, the colours repeating by column: i = 7 is column 2, row 1, so its box
    // starts at (230, 40).
    short nX = (short)(170 + (i % 5) * 30), nY = (short)(10 + (i / 5) * 30);
    DrawRect(Rectangle(Point(nX, nY), Size(26, 26)));
  }
}

// Middle: one figure in pixels, in tenths of a millimetre and enlarged twice by the scale.
void ShowcaseWindow::PaintMapModes() {
  struct Figure {
    MapMode maMode;
    ColorName meColor;
  };
  const Figure aFigures[] = {
      {MapMode(MAP_PIXEL, Point(10, 100), Fraction(1, 1), Fraction(1, 1)), COL_LIGHTBLUE},
      {MapMode(MAP_PIXEL, Point(60, 50), Fraction(2, 1), Fraction(2, 1)), COL_LIGHTGREEN},
      {MapMode(MAP_MM, Point(250, 105), Fraction(1, 4), Fraction(1, 4)), COL_YELLOW},
  };
  // Kept to be put back at the end: the painters that follow count in pixels and would be shifted
  // and scaled by the last figure's mode.
  MapMode aOld = GetMapMode();
  for (const Figure& r : aFigures) {
    ChangeMapMode(r.maMode);
    ChangePen(Pen(Color(COL_BLACK)));
    ChangeFillInBrush(Brush(Color(r.meColor), BRUSH_SOLID));
    // The same 40 units come out as 40 pixels, 80 pixels and, at a quarter of a millimetre each,
    // 10 mm.
    DrawRect(Rectangle(Point(0, 0), Size(40, 40)), 6, 6);
    ChangeFillInBrush(Brush(Color(COL_RED), BRUSH_SOLID));
    DrawPie(Rectangle(Point(5, 5), Size(30, 30)), Point(35, 20), Point(20, 5));
  }
  ChangeMapMode(aOld);
}

// Bottom: letters and digits as keys; the last key pressed lit, its modifiers as lamps.
void ShowcaseWindow::PaintKeyboard() {
  Size aOut = GetOutputSizePixel();
  short nTop = (short)(aOut.Height() - 60);
  USHORT nCode = maLastKey.GetCode();
  ChangePen(Pen(Color(COL_GRAY)));
  for (int i = 0; i < 36; ++i) {
    // Indexes 0 to 25 are letters, 26 to 35 digits, 18 to a row. The digit 0 has index 26, so it
    // stands in the second row, column 8, at x = 138.
    USHORT nKey = (USHORT)(i < 26 ? KEY_A + i : KEY_0 + (i - 26));
    // The full code is tested too, so that nothing is lit before the first key.
    BOOL bLit = maLastKey.GetFullCode() && nCode == nKey;
    ChangeFillInBrush(Brush(Color(bLit ? COL_LIGHTRED : COL_WHITE), BRUSH_SOLID));
    short nX = (short)(10 + (i % 18) * 16), nY = (short)(nTop + (i / 18) * 16);
    DrawRect(Rectangle(Point(nX, nY), Size(14, 14)));
  }
  // Arrow keys as a cross, then Shift, Ctrl, Alt.
  const USHORT aArrows[] = {KEY_UP, KEY_LEFT, KEY_DOWN, KEY_RIGHT};
  const Point aArrowPos[] = {Point(320, nTop), Point(304, (short)(nTop + 16)),
                             Point(320, (short)(nTop + 16)), Point(336, (short)(nTop + 16))};
  for (int i = 0; i < 4; ++i) {
    ChangeFillInBrush(Brush(Color(nCode == aArrows[i] ? COL_LIGHTRED : COL_WHITE), BRUSH_SOLID));
    DrawRect(Rectangle(aArrowPos[i], Size(14, 14)));
  }
  const BOOL aMods[] = {maLastKey.IsShift(), maLastKey.IsMod1(), maLastKey.IsMod2()};
  for (int i = 0; i < 3; ++i) {
    ChangeFillInBrush(Brush(Color(aMods[i] ? COL_YELLOW : COL_LIGHTGRAY), BRUSH_SOLID));
    DrawEllipse(Rectangle(Point((short)(370 + i * 20), (short)(nTop + 8)), Size(14, 14)));
  }
  // Any other key lights the last lamp.
  BOOL bOther = maLastKey.GetFullCode() && !(nCode >= KEY_A && nCode <= KEY_Z) &&
                !(nCode >= KEY_0 && nCode <= KEY_9) && !(nCode >= KEY_DOWN && nCode <= KEY_RIGHT);
  // Home, Return and the function keys that reach maLastKey light this lamp; the range tested
  // above ends with the arrows.
  ChangeFillInBrush(Brush(Color(bOther ? COL_LIGHTCYAN : COL_LIGHTGRAY), BRUSH_SOLID));
  DrawRect(Rectangle(Point(440, (short)(nTop + 8)), Size(24, 14)), 4, 4);
  // The key's name beside the lamps.
  Font aFont(String("Helvetica"), Size(0, 14));
  aFont.ChangeWeight(WEIGHT_BOLD);
  aFont.ChangeColor(Color(COL_BLACK));
  aFont.ChangeTransparent(TRUE);
  Font aOld = ChangeFont(aFont);
  DrawText(Point(474, (short)(nTop + 8)), KeyLabel(maLastKey, mcLastChar));
  ChangeFont(aOld);
}

// Right: one line in each face, plain, bold and italic, at a few sizes, each in a frame of the
// size the device measures for it.
void ShowcaseWindow::PaintFonts() {
  struct Sample {
    const char* mpFace;
    short mnHeight;
    FontWeight meWeight;
    BOOL mbItalic;
    const char* mpText;
  };
  const Sample aSamples[] = {
      {"Helvetica", 12, WEIGHT_NORMAL, FALSE, "Helvetica 12"},
      {"Helvetica", 16, WEIGHT_BOLD, FALSE, "Helvetica bold 16"},
      {"Times New Roman", 14, WEIGHT_NORMAL, FALSE, "Times New Roman 14"},
      {"Times New Roman", 20, WEIGHT_NORMAL, TRUE, "Times italic 20"},
      {"Courier", 12, WEIGHT_NORMAL, FALSE, "Courier 12"},
      {"Courier", 16, WEIGHT_BOLD, TRUE, "Courier bold italic 16"},
  };
  Font aOld = GetFont();
  // One pen and a null brush serve for all the frames, so the loop changes only the font.
  ChangePen(Pen(Color(COL_LIGHTGRAY)));
  ChangeFillInBrush(Brush(BRUSH_NULL));
  short nY = 8;
  for (const Sample& r : aSamples) {
    Font aFont(String(r.mpFace), Size(0, r.mnHeight));
    aFont.ChangeWeight(r.meWeight);
    aFont.ChangeItalic(r.mbItalic);
    aFont.ChangeColor(Color(COL_BLACK));
    aFont.ChangeTransparent(TRUE);
    ChangeFont(aFont);
    String aText(r.mpText);
    // Measured after ChangeFont, since the size depends on the font selected in the device. The
    // frame lies one pixel outside the measured text on each side.
    Size aSize = GetTextSize(aText);
    DrawRect(Rectangle(Point(339, (short)(nY - 1)),
                       Size((short)(aSize.Width() + 2), (short)(aSize.Height() + 2))));
    DrawText(Point(340, nY), aText);
    // The next line follows from the measured height: a text 15 high at y = 8 puts the next at 28.
    nY = (short)(nY + aSize.Height() + 5);
  }
  ChangeFont(aOld);
}

// A small caption in the sans-serif face.
static void Caption(OutputDevice& rDev, const Point& rPos, const char* pText) {
  Font aFont(String("Helvetica"), Size(0, 10));
  aFont.ChangeColor(Color(COL_GRAY));
  aFont.ChangeTransparent(TRUE);
  // ChangeFont returns the font it replaces, which lets a caption be drawn between other output
  // without disturbing the device's font.
  Font aOld = rDev.ChangeFont(aFont);
  rDev.DrawText(rPos, String(pText));
  rDev.ChangeFont(aOld);
}

// Lower left: the application's own bitmap as it is and enlarged three times.
void ShowcaseWindow::PaintBitmaps() {
  const short nTop = 196;
  Size aSize = maHouse.GetSizePixel();
  Caption(*this, Point(10, nTop), "bitmap 1:1 and 3:1");
  DrawBitmap(Point(10, (short)(nTop + 16)), maHouse);
  // Starts 8 pixels to the right of the first copy, whatever the bitmap's width: at 32 wide, x =
  // 50 and the enlarged copy is 96 wide.
  DrawBitmap(Point((short)(18 + aSize.Width()), (short)(nTop + 16)),
             Size((short)(3 * aSize.Width()), (short)(3 * aSize.Height())), maHouse);
}

// Next to it: a picture drawn once into a virtual device, copied as it is and, through a
// bitmap of it, at half its size.
void ShowcaseWindow::PaintOffscreen() {
  // Drawing is done once and the result reused by later paints.
  if (!mbOffscreenDrawn) {
    maOffscreen.ChangeBackgroundBrush(Brush(Color(COL_WHITE), BRUSH_SOLID));
    // The flag takes the result of the sizing, so if that fails the picture is attempted again at
    // the next paint.
    mbOffscreenDrawn = maOffscreen.SetOutputSizePixel(kOffscreenSize, TRUE);
    const ColorName aBands[] = {COL_LIGHTRED, COL_YELLOW, COL_LIGHTGREEN, COL_LIGHTCYAN,
                                COL_LIGHTBLUE, COL_LIGHTMAGENTA};
    maOffscreen.ChangePen(Pen(PEN_NULL));
    // Six bands of 20 pixels fill the 120 of kOffscreenSize exactly; another width needs other
    // bands.
    for (int i = 0; i < 6; ++i) {
      maOffscreen.ChangeFillInBrush(Brush(Color(aBands[i]), BRUSH_SOLID));
      maOffscreen.DrawRect(Rectangle(Point((short)(i * 20), 0), Size(20, 24)));
    }
    maOffscreen.ChangePen(Pen(Color(COL_BLUE), 2));
    maOffscreen.ChangeFillInBrush(Brush(Color(COL_BLUE), Color(COL_WHITE), BRUSH_HATCH5));
    maOffscreen.DrawEllipse(Rectangle(Point(6, 28), Size(40, 40)));
    maOffscreen.DrawLine(Point(50, 66), Point(114, 30));
    Font aFont(String("Times New Roman"), Size(0, 14));
    aFont.ChangeItalic(TRUE);
    aFont.ChangeTransparent(TRUE);
    maOffscreen.ChangeFont(aFont);
    maOffscreen.DrawText(Point(52, 28), String("off-"));
    maOffscreen.DrawText(Point(66, 46), String("screen"));
    maOffscreen.ChangePen(Pen(Color(COL_BLACK)));
    // Without the null brush the closing frame would paint over the picture it encloses.
    maOffscreen.ChangeFillInBrush(Brush(BRUSH_NULL));
    maOffscreen.DrawRect(Rectangle(Point(0, 0), kOffscreenSize));
  }
  const short nTop = 196, nLeft = 134;
  Caption(*this, Point(nLeft, nTop), "virtual device, copied and halved");
  DrawOutDev(Point(nLeft, (short)(nTop + 16)), kOffscreenSize, Point(0, 0), kOffscreenSize,
             maOffscreen);
  // The half-size copy goes through a bitmap and comes out at 60 x 36.
  Bitmap aPicture = maOffscreen.GetBitmap(Point(0, 0), kOffscreenSize);
  DrawBitmap(Point((short)(nLeft + kOffscreenSize.Width() + 8), (short)(nTop + 16)),
             Size((short)(kOffscreenSize.Width() / 2), (short)(kOffscreenSize.Height() / 2)),
             aPicture);
}

// Right of them: polygons filled under the alternate rule. The star's sides cross, so its
// middle lies inside twice and stays empty; the gear has 48 sides.
void ShowcaseWindow::PaintPolygons() {
  const short nTop = 196, nLeft = 340;
  Caption(*this, Point(nLeft, nTop), "polygons: a crossed star, a gear");
  const double kPi = 3.14159265358979323846;
  // The point at angle a (anticlockwise from the right) and radius r around (nX, nY).
  auto OnCircle = [](short nX, short nY, double r, double a) {
    // The sine is subtracted because y grows downwards on the device. Rounding to the nearest
    // pixel keeps the shapes even, where a plain cast would cut towards zero.
    return Point((short)std::lround(nX + r * std::cos(a)), (short)std::lround(nY - r * std::sin(a)));
  };
  const short nY = (short)(nTop + 58);
  // Corners are 144 degrees apart, starting at the top: 90, 234, 18, 162 and 306 degrees. Joined
  // in this order, the sides cross. The first corner lands at (380, 216).
  Point aStar[5];
  for (int i = 0; i < 5; ++i)  // every second corner of a pentagon
    aStar[i] = OnCircle((short)(nLeft + 40), nY, 38, kPi / 2 + i * 4 * kPi / 5);
  ChangePen(Pen(Color(COL_BLUE)));
  ChangeFillInBrush(Brush(Color(COL_YELLOW), BRUSH_SOLID));
  DrawPolygon(Polygon(5, aStar));
  // The corners are 7.5 degrees apart. Each group of four has two at radius 38 and two at 30,
  // which makes 12 teeth.
  Point aGear[48];
  for (int i = 0; i < 48; ++i)  // pairs of corners out on the teeth, pairs in between
    aGear[i] = OnCircle((short)(nLeft + 130), nY, (i / 2) % 2 ? 30 : 38, i * 2 * kPi / 48);
  ChangePen(Pen(Color(COL_BLACK)));
  ChangeFillInBrush(Brush(Color(COL_GRAY), Color(COL_WHITE), BRUSH_HATCH3));
  DrawPolygon(Polygon(48, aGear));
}

// The mouse position is the middle pixel of a square of 19: at (100, 50) the rectangle starts at
// (91, 41).
Rectangle ShowcaseWindow::MarkerRect() const {
  return Rectangle(Point((short)(maMouse.X() - kMarker), (short)(maMouse.Y() - kMarker)),
                   Size(2 * kMarker + 1, 2 * kMarker + 1));
}

// The marker under the mouse: a ring, filled while a button is down, doubled on a double click.
void ShowcaseWindow::PaintMarker() {
  ChangePen(Pen(Color(COL_MAGENTA), 2));
  ChangeFillInBrush(mbPressed ? Brush(Color(COL_MAGENTA), BRUSH_SOLID) : Brush(BRUSH_NULL));
  DrawEllipse(MarkerRect());
  // Releasing the button leaves mnClicks alone, so the outer ring stays until the next press
  // stores a new count.
  if (mnClicks >= 2) {
    ChangePen(Pen(Color(COL_BLACK)));
    ChangeFillInBrush(Brush(BRUSH_NULL));
    Rectangle aOuter = MarkerRect();
    aOuter.Left() -= 4;
    aOuter.Top() -= 4;
    aOuter.Right() += 4;
    aOuter.Bottom() += 4;
    DrawEllipse(aOuter);
  }
}

// Moves the marker by invalidating where it was and where it will be, so the old rectangle must be
// taken before maMouse changes. The button handlers call this as well, to have the marker redrawn
// in its new state. The 6 extra pixels on each side cover the double-click ring, which reaches 4
// beyond the marker, and the width of the pen.
void ShowcaseWindow::MouseMove(const MouseEvent& rMEvt) {
  maStatus.ShowMouse(rMEvt.GetPosPixel());
  Rectangle aOld = MarkerRect();
  maMouse = rMEvt.GetPosPixel();
  aOld.Left() -= 6;
  aOld.Top() -= 6;
  aOld.Right() += 6;
  aOld.Bottom() += 6;
  Invalidate(aOld);
  Rectangle aNew = MarkerRect();
  aNew.Left() -= 6;
  aNew.Top() -= 6;
  aNew.Right() += 6;
  aNew.Bottom() += 6;
  Invalidate(aNew);
}

void ShowcaseWindow::MouseButtonDown(const MouseEvent& rMEvt) {
  // With menus attached, a right press only opens the context menu: marker and mouse capture stay
  // untouched. Without them it counts as an ordinary press.
  if (rMEvt.IsRight() && mpMenus) {
    mpMenus->ExecuteContext(rMEvt.GetPosPixel());
    return;
  }
  mbPressed = TRUE;
  mnClicks = rMEvt.GetClicks();
  // Captured so that the release arrives here even if the mouse has left the window by then;
  // otherwise the marker would stay filled.
  CaptureMouse();
  MouseMove(rMEvt);
}

void ShowcaseWindow::MouseButtonUp(const MouseEvent& rMEvt) {
  mbPressed = FALSE;
  ReleaseMouse();
  MouseMove(rMEvt);
}

// Keys that carry out a command return early and never reach maLastKey, so the painted keyboard
// shows only the others. A shortcut whose window is not set, such as F5 without mpListsWin, falls
// through and is treated as an ordinary key.
void ShowcaseWindow::KeyInput(const KeyEvent& rKEvt) {
  USHORT nCode = rKEvt.GetKeyCode().GetCode();
  if (nCode == KEY_F2 && !rKEvt.GetKeyCode().GetModifier()) {
    // F2 toggles between pictures and figures; pressed on the system screen it goes straight to
    // the pictures. F3 works the same way for the system screen.
    ChangeScreen(mbPictures ? 0 : 1);
    return;
  }
  if (nCode == KEY_F3 && !rKEvt.GetKeyCode().GetModifier()) {
    ChangeScreen(mbSystem ? 0 : 2);
    return;
  }
  if (nCode == KEY_F4 && !rKEvt.GetKeyCode().GetModifier()) {
    // Made once and reused, so the entries in its controls are still there at the next F4.
    if (!mpSettings) mpSettings = new SettingsWindow(this);
    mpSettings->Open();
    return;
  }
  if (nCode == KEY_F5 && !rKEvt.GetKeyCode().GetModifier() && mpListsWin) {
    mpListsWin->Show();
    mpListsWin->ToTop();
    mpListsWin->Fonts().GrabFocus();
    return;
  }
  if (nCode == KEY_F7 && !rKEvt.GetKeyCode().GetModifier()) {
    if (!mpSplitView) {
      mpSplitView = new SplitViewWindow;
      // Placed only on creation, so a later F7 shows the window where the user last moved it.
      mpSplitView->SetPosSizePixel(Point(120, 120), Size(460, 300));
    }
    mpSplitView->Show();
    mpSplitView->ToTop();
    maStatus.SetMessage(String("The split view: drag the black split between the scroll bars"));
    return;
  }
  if (nCode == KEY_F8 && !rKEvt.GetKeyCode().GetModifier()) {
    OptionsDialog aOptions(this);
    // The dialog lives on the stack, and mpOptions points to it only while Execute runs. It must
    // be cleared before this block ends, or it would point to a destroyed object.
    mpOptions = &aOptions;
    short nResult = aOptions.Execute();
    mpOptions = nullptr;
    maStatus.SetMessage(String(nResult ? "Options taken over" : "Options left as they were"));
    return;
  }
  // The other function keys have no use here: the user hears so.
  if (nCode >= KEY_F1 && nCode <= KEY_F24) Sound::Beep(SOUND_WARNING);
  if (rKEvt.GetKeyCode().IsMod1() && !rKEvt.GetKeyCode().IsShift()) {
    if (rKEvt.GetKeyCode().GetCode() == KEY_C) {
      CopyToClipboard();
      return;
    }
    // Without a paste window Ctrl+V goes on to be shown like any other key.
    if (rKEvt.GetKeyCode().GetCode() == KEY_V && mpPasteWin) {
      mpPasteWin->Paste();
      return;
    }
    if (rKEvt.GetKeyCode().GetCode() == KEY_O) {
      OpenPicture();
      return;
    }
    if (rKEvt.GetKeyCode().GetCode() == KEY_S) {
      SavePictureAs();
      return;
    }
    if (rKEvt.GetKeyCode().GetCode() == KEY_T) {
      ChooseNotesFont();
      return;
    }
  }
  maLastKey = rKEvt.GetKeyCode();
  mcLastChar = rKEvt.GetCharCode();
  Invalidate();
}

// Screen 1 is the pictures, 2 the system; any other number gives the figures. Both flags are set
// together so that at most one is true, as Paint expects.
void ShowcaseWindow::ChangeScreen(USHORT nScreen) {
  mbPictures = nScreen == 1;
  mbSystem = nScreen == 2;
  Invalidate();
}

Bitmap ShowcaseWindow::CaptureScreen(USHORT nScreen) {
  USHORT nOld = GetScreen();
  ChangeScreen(nScreen);
  // ChangeScreen only marks the window for repainting. Update has it painted now, or the bitmap
  // would still hold the previous screen.
  Update();
  Bitmap aShot = GetBitmap(Point(0, 0), GetOutputSizePixel());
  // The shot is already taken, so the old screen may be repainted later in the normal way.
  ChangeScreen(nOld);
  return aShot;
}

// ---- the pictures screen ----

const Size kPictureSize(120, 90);

// Drawn once onto a virtual device while the metafile records; the device goes, the actions stay.
void ShowcaseWindow::RecordPicture() {
  VirtualDevice aDev(*this);
  aDev.ChangeBackgroundBrush(Brush(Color(COL_WHITE), BRUSH_SOLID));
  aDev.SetOutputSizePixel(kPictureSize, TRUE);
  // Recording begins after the background and size are set, so the metafile holds just the drawing
  // that follows.
  maPicture.Record(&aDev);
  aDev.ChangePen(Pen(Color(COL_BLACK)));
  aDev.ChangeFillInBrush(Brush(Color(COL_LIGHTCYAN), BRUSH_SOLID));
  aDev.DrawRect(Rectangle(Point(0, 0), kPictureSize));
  aDev.ChangeFillInBrush(Brush(Color(COL_YELLOW), BRUSH_SOLID));
  aDev.DrawEllipse(Rectangle(Point(74, 6), Size(36, 36)));  // the sun
  aDev.ChangePen(Pen(Color(COL_BROWN), 2));
  aDev.ChangeFillInBrush(Brush(Color(COL_LIGHTGREEN), BRUSH_SOLID));
  const Point aHill[] = {Point(1, 88), Point(1, 60), Point(40, 44), Point(80, 62), Point(118, 54),
                         Point(118, 88)};
  aDev.DrawPolygon(Polygon(6, aHill));
  aDev.ChangePen(Pen(Color(COL_BLACK)));
  aDev.ChangeFillInBrush(Brush(Color(COL_LIGHTRED), BRUSH_SOLID));
  aDev.DrawRect(Rectangle(Point(18, 50), Size(30, 24)));
  const Point aRoof[] = {Point(14, 50), Point(33, 34), Point(52, 50)};
  aDev.ChangeFillInBrush(Brush(Color(COL_RED), BRUSH_SOLID));
  aDev.DrawPolygon(Polygon(3, aRoof));
  aDev.DrawBitmap(Point(60, 64), maHouse.GetSizePixel(), maHouse);  // scales with the picture
  Font aFont(String("Times New Roman"), Size(0, 14));
  aFont.ChangeItalic(TRUE);
  aFont.ChangeTransparent(TRUE);
  aDev.ChangeFont(aFont);
  aDev.DrawText(Point(6, 6), String("recorded"));
  // The clip comes last because it would cut everything drawn after it. It spans rows 24 to 31,
  // while the text starts at 22, so the letters lose their tops.
  aDev.ChangeClipRegion(Region(Rectangle(Point(6, 24), Size(60, 8))));
  aDev.ChangeFont(Font(String("Courier"), Size(0, 12)));
  aDev.DrawText(Point(6, 22), String("once, clipped"));
  // Ends the recording while aDev still exists; the device is destroyed when the method returns.
  maPicture.Stop();
  maPicture.ChangePrefSize(kPictureSize);
}

// A relative path, so it is taken from the current directory. ImportPicture writes its file there.
std::string ShowcaseWindow::msOutDir = "build/demo";

// The picture as another program would get it: converted into a PM metafile, saved to a
// file, loaded back and imported into actions again. What the format cannot carry (the clip,
// the italic simulation) does not come back.
void ShowcaseWindow::ImportPicture() {
  // Works on a copy, since PaintPictures still replays the recorded actions of maPicture.
  GDIMetaFile aCopy = maPicture;
  Sysdepen::ConvertToSysMetaFile(aCopy);
  std::string aPath = msOutDir + "/picture.met";
  // The order of the tests matters: the handle is asked for only once the conversion is known to
  // have produced a system metafile.
  if (!Sysdepen::IsSysMetaFile(aCopy) || !GpiSaveMetaFile(Sysdepen::GethMetaFile(aCopy), aPath.c_str()))
    return;
  HMF hLoaded = GpiLoadMetaFile(0, aPath.c_str());
  if (!hLoaded) return;
  Sysdepen::SethMetaFile(maImported, hLoaded);
  Sysdepen::ConvertToQXMetaFile(maImported);
}

// The one metafile played into three rectangles: half, as recorded, and twice its size; below
// it, the original beside the one that came back from a PM metafile file.
void ShowcaseWindow::PaintPictures() {
  // An empty metafile means not made yet. Recording must come first, because the import starts
  // from maPicture. If the import fails, maImported stays empty and the next paint tries again.
  if (!maPicture.GetActionCount()) RecordPicture();
  if (!maImported.GetActionCount()) ImportPicture();
  Caption(*this, Point(10, 8), "a metafile recorded once, replayed at 1:2, 1:1 and 2:1 (F2: back)");
  const short nTop = 30;
  short nLeft = 10;
  for (short nScale2 : {1, 2, 4}) {  // twice the scale
    // Doubled scales keep the half in whole numbers: 1, 2 and 4 give 60 x 45, 120 x 90 and 240 x
    // 180, at x = 10, 86 and 222.
    Size aSize((short)(kPictureSize.Width() * nScale2 / 2), (short)(kPictureSize.Height() * nScale2 / 2));
    // Play goes on from the current action, so each replay needs a rewind first; after the
    // previous one the metafile stands at its end.
    maPicture.WindStart();
    maPicture.Play(this, Point(nLeft, nTop), aSize);
    nLeft = (short)(nLeft + aSize.Width() + 16);
  }
  // Leaves room for the tallest copy, twice the recorded height: 30 + 180 + 16 = 226.
  const short nRow = (short)(nTop + kPictureSize.Height() * 2 + 16);
  Caption(*this, Point(10, nRow), "the same picture, and after a trip through a PM metafile file");
  maPicture.WindStart();
  maPicture.Play(this, Point(10, (short)(nRow + 20)), kPictureSize);
  maImported.WindStart();
  maImported.Play(this, Point((short)(26 + kPictureSize.Width()), (short)(nRow + 20)), kPictureSize);
}

// ---- the system screen ----

void ShowcaseWindow::PaintSystem() {
  Caption(*this, Point(10, 8), "what System tells of this machine and its platform (F3: back)");
  char aBuf[96];
  Size aScreen = System::GetScreenSizePixel();
  struct Row {
    const char* mpLabel;
    String maValue;
  };
  // Shifting by 20 bits turns bytes into megabytes. The buffer is used again for each text, so
  // every result goes into a String of its own before the next is formatted.
  std::snprintf(aBuf, sizeof aBuf, "%u MB", (unsigned)(System::GetFreeMemory() >> 20));
  String aMemory(aBuf);
  std::snprintf(aBuf, sizeof aBuf, "%d x %d pels, menu bar %u pels high", aScreen.Width(),
                aScreen.Height(), System::GetMenuBarHeightPixel());
  String aScreenText(aBuf);
  std::snprintf(aBuf, sizeof aBuf, "%s, %u buttons", System::HasMouse() ? "present" : "none",
                System::GetMouseButtonCount());
  String aMouse(aBuf);
  std::snprintf(aBuf, sizeof aBuf, "type %u, processor type %u, interface type %u",
                System::GetSystemType(), System::GetCPUType(), System::GetGUIType());
  String aTypes(aBuf);
  const Row aRows[] = {
      {"platform version", System::GetGUIVersion()},
      {"system", aTypes},
      {"free memory", aMemory},
      {"screen", aScreenText},
      {"mouse", aMouse},
      {"system font", System::GetSystemFont().GetName()},
      {"user", System::GetUserName()},
      {"settings in", maConfigName},
  };
  Font aLabelFont(String("Helvetica"), Size(0, 12));
  aLabelFont.ChangeWeight(WEIGHT_BOLD);
  aLabelFont.ChangeTransparent(TRUE);
  Font aValueFont(String("Courier"), Size(0, 12));
  aValueFont.ChangeTransparent(TRUE);
  short nY = 34;
  for (const Row& r : aRows) {
    // Label and value use different fonts on one line, so both are selected anew for each row.
    // Rows are 22 pixels apart, from y = 34 to 188.
    ChangeFont(aLabelFont);
    DrawText(Point(16, nY), String(r.mpLabel));
    ChangeFont(aValueFont);
    DrawText(Point(150, nY), r.maValue);
    nY = (short)(nY + 22);
  }
}

// ---- the notes window ----

NotesWindow::NotesWindow()
    : WorkWindow(nullptr, WINSTYLE_SIZEABLE | WINSTYLE_MOVEABLE | WINSTYLE_MINABLE |
                              WINSTYLE_MAXABLE | WINSTYLE_CLOSEABLE) {
  SetText(String("Notes"));
  ChangeBackgroundBrush(Brush(Color(0xFF00, 0xFF00, 0xF000), BRUSH_SOLID));
  ChangeIcon(Icon(ICON_INFORMATION));
}

// Repaints so that the count and the "Active" text follow at once.
void NotesWindow::Activate() {
  ++mnActivations;
  Invalidate();
}

void NotesWindow::Paint(const Rectangle&) {
  static const char* const kLines[] = {
      "Drag the title bar to move this window,",
      "a border or a corner to size it.",
      "The buttons minimize and maximize it;",
      "the icon at the top left opens the system menu.",
  };
  ChangeFont(maTextFont);
  // The metric describes the font now selected, so it is read after ChangeFont.
  FontMetric aMetric = GetFontMetric();
  // At least 18 pixels a line, more for a larger font: ascent 20 and descent 5 give 29, while 10
  // and 3 give 17 and are raised to 18.
  short nLine = std::max<short>(18, short(aMetric.GetAscent() + aMetric.GetDescent() + 4));
  short nY = 8;
  for (const char* p : kLines) {
    DrawText(Point(8, nY), String(p));
    nY += nLine;
  }
  char aBuf[64];
  std::snprintf(aBuf, sizeof aBuf, "%s; activations so far: %u", IsActive() ? "Active" : "Inactive",
                unsigned(mnActivations));
  DrawText(Point(8, short(nY + 8)), String(aBuf));
}
