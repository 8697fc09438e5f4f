// Color and the colour table: named colours resolve through the table at every read.
#include <new>

#include <qx/frame.h>

#include "graphics/GraphicsImpl.h"

namespace internal {
namespace {

// The system colour each row from COL_MENU1 follows.
struct SysRow {
  LONG mnIndex;
};
const SysRow kSysRows[COL_RGB - COL_MENU1] = {
    {-21},  // COL_MENU1: SYSCLR_MENU
    {-18},  // COL_MENUTEXT1: SYSCLR_MENUTEXT
    {-21},  // COL_MENU2
    {-18},  // COL_MENUTEXT2
    {-17},  // COL_WINDOWTEXT: SYSCLR_WINDOWTEXT
    {-20},  // COL_WINDOW: SYSCLR_WINDOW
    {-32},  // COL_HIGHLIGHT: SYSCLR_HILITEBACKGROUND
    {-33},  // COL_HIGHLIGHTTEXT: SYSCLR_HILITEFOREGROUND
    {-18},  // COL_BUTTONTEXT: SYSCLR_MENUTEXT
    {-40},  // COL_BUTTONFACE: SYSCLR_BUTTONMIDDLE
    {-41},  // COL_BUTTONLIGHT: SYSCLR_BUTTONLIGHT
    {-39},  // COL_BUTTONDARK: SYSCLR_BUTTONDARK
    {-25},  // COL_SCROLLBAR: SYSCLR_SCROLLBAR
};

ColorRow FromPM(LONG n) {
  return {FromPMComponent((ULONG(n) >> 16) & 0xFF), FromPMComponent((ULONG(n) >> 8) & 0xFF),
          FromPMComponent(ULONG(n) & 0xFF)};
}

const ColorRow kFixed[16] = {
    {0, 0, 0},           {0, 0, 0x8000},           {0, 0x8000, 0},
    {0, 0x8000, 0x8000}, {0x8000, 0, 0},           {0x8000, 0, 0x8000},
    {0x8000, 0x8000, 0}, {0x8000, 0x8000, 0x8000}, {0xCC00, 0xCC00, 0xCC00},
    {0, 0, 0xFFFF},      {0, 0xFFFF, 0},           {0, 0xFFFF, 0xFFFF},
    {0xFFFF, 0, 0},      {0xFFFF, 0, 0xFFFF},      {0xFFFF, 0xFFFF, 0},
    {0xFFFF, 0xFFFF, 0xFFFF}};

// The table lives in the global data record once there is one; before, in the module.
USHORT sLocalTable[QX_COLORTABLE_ROWS][3];
Brush* sLocalLookBrushes[3] = {nullptr, nullptr, nullptr};

USHORT (*Table())[3] {
  QXDATA* d = GetQXData();
  return d ? d->maColorTable : sLocalTable;
}
Brush** LookBrushes() {
  QXDATA* d = GetQXData();
  return d ? d->mpLookBrushes : sLocalLookBrushes;
}

void SetRow(USHORT (*pTable)[3], int n, const ColorRow& r) {
  pTable[n][0] = r.mnRed;
  pTable[n][1] = r.mnGreen;
  pTable[n][2] = r.mnBlue;
}

// A table that was never filled (the record starts zeroed; white is never 0) is filled
// with the fixed rows and the system colours as they are now.
void FillTable(USHORT (*pTable)[3]) {
  for (int i = 0; i < 16; ++i) SetRow(pTable, i, kFixed[i]);
  for (int i = COL_MENU1; i < COL_RGB; ++i)
    SetRow(pTable, i, FromPM(WinQuerySysColor(HWND_DESKTOP, kSysRows[i - COL_MENU1].mnIndex, 0)));
}

USHORT (*FilledTable())[3] {
  USHORT (*pTable)[3] = Table();
  if (pTable[COL_WHITE][0] == 0) FillTable(pTable);
  return pTable;
}

}  // namespace

ColorRow GetColorRow(ColorName eName) {
  if (eName >= COL_RGB) return ColorRow{0, 0, 0};
  const USHORT* p = FilledTable()[eName];
  return ColorRow{p[0], p[1], p[2]};
}

void RefreshColors() {
  USHORT (*pTable)[3] = Table();
  FillTable(pTable);
  ColorRow aRows[3] = {
      {pTable[COL_BUTTONFACE][0], pTable[COL_BUTTONFACE][1], pTable[COL_BUTTONFACE][2]},
      {pTable[COL_WINDOW][0], pTable[COL_WINDOW][1], pTable[COL_WINDOW][2]},
      FromPM(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0))};
  Brush** pBrushes = LookBrushes();
  for (int i = 0; i < 3; ++i) {
    Color aColor(aRows[i].mnRed, aRows[i].mnGreen, aRows[i].mnBlue);
    Brush aBrush(aColor, aColor, BRUSH_SOLID);
    if (pBrushes[i])
      *pBrushes[i] = aBrush;
    else
      pBrushes[i] = new (std::nothrow) Brush(aBrush);
  }
}

const Brush& GetLookBrush(LookBrush eBrush) {
  static const Brush kDefault;
  Brush* p = LookBrushes()[eBrush];
  return p ? *p : kDefault;
}

void DeInitColors() {
  Brush** pBrushes = LookBrushes();
  for (int i = 0; i < 3; ++i) {
    delete pBrushes[i];
    pBrushes[i] = nullptr;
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
  internal::ColorRow r = internal::GetColorRow(meName);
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
