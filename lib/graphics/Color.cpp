// Color and the colour table: named colours resolve through the table at every read.
#include <new>

#include "graphics/GraphicsImpl.h"

namespace internal {
namespace {

// The system colour each row from COL_MENU1 follows, with the value it holds until the first
// refresh.
struct SysRow {
  LONG mnIndex;
  LONG mnInitial;
};
const SysRow kSysRows[COL_RGB - COL_MENU1] = {
    {-21, 0xCCCCCC},  // COL_MENU1: SYSCLR_MENU
    {-18, 0x000000},  // COL_MENUTEXT1: SYSCLR_MENUTEXT
    {-21, 0xCCCCCC},  // COL_MENU2
    {-18, 0x000000},  // COL_MENUTEXT2
    {-17, 0x000000},  // COL_WINDOWTEXT: SYSCLR_WINDOWTEXT
    {-20, 0xFFFFFF},  // COL_WINDOW: SYSCLR_WINDOW
    {-32, 0x808080},  // COL_HIGHLIGHT: SYSCLR_HILITEBACKGROUND
    {-33, 0xFFFFFF},  // COL_HIGHLIGHTTEXT: SYSCLR_HILITEFOREGROUND
    {-18, 0x000000},  // COL_BUTTONTEXT: SYSCLR_MENUTEXT
    {-40, 0xCCCCCC},  // COL_BUTTONFACE: SYSCLR_BUTTONMIDDLE
    {-41, 0xFFFFFF},  // COL_BUTTONLIGHT: SYSCLR_BUTTONLIGHT
    {-39, 0x808080},  // COL_BUTTONDARK: SYSCLR_BUTTONDARK
    {-25, 0xCCCCCC},  // COL_SCROLLBAR: SYSCLR_SCROLLBAR
};

ColorRow FromPM(LONG n) {
  return {FromPMComponent((ULONG(n) >> 16) & 0xFF), FromPMComponent((ULONG(n) >> 8) & 0xFF),
          FromPMComponent(ULONG(n) & 0xFF)};
}

struct ColorTable {
  ColorRow maRows[COL_RGB];
  ColorTable() {
    static const ColorRow kFixed[16] = {
        {0, 0, 0},          {0, 0, 0x8000},          {0, 0x8000, 0},
        {0, 0x8000, 0x8000}, {0x8000, 0, 0},          {0x8000, 0, 0x8000},
        {0x8000, 0x8000, 0}, {0x8000, 0x8000, 0x8000}, {0xCC00, 0xCC00, 0xCC00},
        {0, 0, 0xFFFF},     {0, 0xFFFF, 0},          {0, 0xFFFF, 0xFFFF},
        {0xFFFF, 0, 0},     {0xFFFF, 0, 0xFFFF},     {0xFFFF, 0xFFFF, 0},
        {0xFFFF, 0xFFFF, 0xFFFF}};
    for (int i = 0; i < 16; ++i) maRows[i] = kFixed[i];
    for (int i = COL_MENU1; i < COL_RGB; ++i) maRows[i] = FromPM(kSysRows[i - COL_MENU1].mnInitial);
  }
};

ColorTable& Table() {
  static ColorTable sTable;
  return sTable;
}

Brush* sLookBrushes[3] = {nullptr, nullptr, nullptr};

}  // namespace

const ColorRow& GetColorRow(ColorName eName) {
  static const ColorRow kInvalid = {0, 0, 0};
  return eName < COL_RGB ? Table().maRows[eName] : kInvalid;
}

void RefreshColors() {
  ColorTable& rTable = Table();
  for (int i = COL_MENU1; i < COL_RGB; ++i)
    rTable.maRows[i] = FromPM(WinQuerySysColor(HWND_DESKTOP, kSysRows[i - COL_MENU1].mnIndex, 0));
  LONG nField = WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0);
  const ColorRow& rFace = rTable.maRows[COL_BUTTONFACE];
  const ColorRow& rWindow = rTable.maRows[COL_WINDOW];
  ColorRow aField = FromPM(nField);
  const ColorRow* aRows[3] = {&rFace, &rWindow, &aField};
  for (int i = 0; i < 3; ++i) {
    Color aColor(aRows[i]->mnRed, aRows[i]->mnGreen, aRows[i]->mnBlue);
    Brush aBrush(aColor, aColor, BRUSH_SOLID);
    if (sLookBrushes[i])
      *sLookBrushes[i] = aBrush;
    else
      sLookBrushes[i] = new (std::nothrow) Brush(aBrush);
  }
}

const Brush& GetLookBrush(LookBrush eBrush) {
  static const Brush kDefault;
  return sLookBrushes[eBrush] ? *sLookBrushes[eBrush] : kDefault;
}

void DeInitColors() {
  for (Brush*& p : sLookBrushes) {
    delete p;
    p = nullptr;
  }
}

}  // namespace internal

USHORT Color::GetRed() const {
  return meName == COL_RGB ? mnRed : internal::GetColorRow(meName).mnRed;
}
USHORT Color::GetGreen() const {
  return meName == COL_RGB ? mnGreen : internal::GetColorRow(meName).mnGreen;
}
USHORT Color::GetBlue() const {
  return meName == COL_RGB ? mnBlue : internal::GetColorRow(meName).mnBlue;
}

void Color::MakeRGB() {
  if (meName == COL_RGB) return;
  const internal::ColorRow& r = internal::GetColorRow(meName);
  mnRed = r.mnRed;
  mnGreen = r.mnGreen;
  mnBlue = r.mnBlue;
  meName = COL_RGB;
}

USHORT Color::ChangeRed(USHORT nRed) {
  MakeRGB();
  USHORT nOld = mnRed;
  mnRed = nRed;
  return nOld;
}
USHORT Color::ChangeGreen(USHORT nGreen) {
  MakeRGB();
  USHORT nOld = mnGreen;
  mnGreen = nGreen;
  return nOld;
}
USHORT Color::ChangeBlue(USHORT nBlue) {
  MakeRGB();
  USHORT nOld = mnBlue;
  mnBlue = nBlue;
  return nOld;
}

ColorName Color::ChangeColorName(ColorName eName) {
  ColorName eOld = meName;
  if (eName != meName) {
    meName = eName;
    if (eName == COL_RGB) mnRed = mnGreen = mnBlue = 0;
  }
  return eOld;
}

BOOL Color::operator==(const Color& r) const {
  if (meName != r.meName) return FALSE;
  if (meName != COL_RGB) return TRUE;
  return mnRed == r.mnRed && mnGreen == r.mnGreen && mnBlue == r.mnBlue;
}

// Record: red, green, blue, colour name; the components count only for COL_RGB.
Color::Color(const ResId& rResId) {
  internal::RecordReader aRd(RSC_COLOR, rResId, this);
  USHORT aW[4];
  if (!aRd.IsOpen() || !aRd.Words(aW, 4)) return;
  if (aW[3] == COL_RGB) {
    *this = Color(aW[0], aW[1], aW[2]);
  } else {
    BYTE nName = BYTE(aW[3]);
    if (nName > COL_RGB) {
      aRd.Fail();  // no such name
      return;
    }
    meName = ColorName(nName);
  }
}
