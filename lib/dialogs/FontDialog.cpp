// FontDialog: a font chosen through the platform's font dialog, its size converted between the
// dialog's map mode and tenths of a point both ways, and FontDlgProc.
#include <cstring>
#include <utility>

#include <qx/print.h>

#include "dialogs/DialogsImpl.h"
#include "graphics/GraphicsImpl.h"
#include "resource/ResImpl.h"

namespace {

// Sizes are carried through pixels this many times finer, so that the pixel rounding of the
// conversions stays far below a tenth of a point.
constexpr long kFine = 64;

// A map mode whose unit is kFine times that of rMode.
MapMode Finer(const MapMode& rMode) {
  MapMode aFine(rMode);
  aFine.ChangeScaleX(rMode.GetScaleX() * Fraction(kFine, 1));
  aFine.ChangeScaleY(rMode.GetScaleY() * Fraction(kFine, 1));
  aFine.ChangeOrigin(Point());
  return aFine;
}

// Tenths of a point as a map mode kFine times coarser.
MapMode FineTenths() { return MapMode(MAP_POINT, Point(), Fraction(kFine, 10), Fraction(kFine, 10)); }

FontWeight WeightOf(USHORT nClass) {
  if (nClass > 6) return WEIGHT_BOLD;
  if (nClass >= 4) return WEIGHT_NORMAL;
  return WEIGHT_LIGHT;
}

}  // namespace

struct FontDialogAccess {
  // A height in the dialog's map mode as tenths of a point, and back.
  static long ToTenths(FontDialog& r, long nHeight) {
    MapMode aOwn = r.GetMapMode();
    r.ChangeMapMode(Finer(aOwn));
    Size aPix = r.LogicToPixel(Size(0, short(nHeight)));
    r.ChangeMapMode(FineTenths());
    Size aTenths = r.PixelToLogic(aPix);
    r.ChangeMapMode(aOwn);
    return aTenths.Height();
  }
  static long FromTenths(FontDialog& r, long nTenths) {
    MapMode aOwn = r.GetMapMode();
    r.ChangeMapMode(FineTenths());
    Size aPix = r.LogicToPixel(Size(0, short(nTenths)));
    r.ChangeMapMode(Finer(aOwn));
    Size aHeight = r.PixelToLogic(aPix);
    r.ChangeMapMode(aOwn);
    return aHeight.Height();
  }
};

FontDialog::FontDialog(Window* pParent, WindowStyle nStyle) : SystemDialog(RSC_FONTDIALOG, pParent, nStyle) {}

FontDialog::FontDialog(Window* pParent, const ResId& rResId)
    : SystemDialog(pParent, internal::TypedRes(rResId, RSC_FONTDIALOG), RES_KEEPOPEN) {
  CloseRes();
}

FontDialog::~FontDialog() = default;

Font FontDialog::ChangeFont(const Font& rFont) { return std::exchange(maFont, rFont); }
Printer* FontDialog::ChangePrinter(Printer* pPrinter) { return std::exchange(mpPrinter, pPrinter); }
BOOL FontDialog::ChangeFixedFontsOnly(BOOL bFixed) { return std::exchange(mbFixedOnly, bFixed); }

short FontDialog::Execute() {
  ImplEnterStdDlg();
  FONTDLG aDlg;
  std::memset(&aDlg, 0, sizeof aDlg);
  char aFamily[FACESIZE] = {};
  aDlg.pfnDlgProc = FontDlgProc;
  aDlg.fxPointSize = MAKEFIXED(10, 0);
  aDlg.clrFore = CLR_BLACK;
  aDlg.clrBack = CLR_WHITE;
  aDlg.pszFamilyname = aFamily;
  aDlg.usFamilyBufLen = sizeof aFamily;
  aDlg.usCodePage = 850;
  if (mpPrinter && internal::DeviceAccess::GetPS(*mpPrinter)) aDlg.hpsPrinter = mpPrinter->GethPS();
  aDlg.fl = FNTS_CENTER | (GetHelpId() ? FNTS_HELPBUTTON : 0) | (mbFixedOnly ? FNTS_FIXEDWIDTHONLY : 0);
  String aTitle = GetText().Copy(0, 128);
  if (aTitle.Len()) aDlg.pszTitle = aTitle.GetStr();
  if (maFont != Font()) {
    std::strncpy(aFamily, maFont.GetName().GetStr(), sizeof aFamily - 1);
    long nTenths = FontDialogAccess::ToTenths(*this, maFont.GetSize().Height());
    if (nTenths > 0) aDlg.fxPointSize = FIXED((int64_t(nTenths) << 16) / 10);
    FATTRS& a = aDlg.fAttrs;
    a.usRecordLength = sizeof a;
    std::memcpy(a.szFacename, aFamily, FACESIZE);
    a.usCodePage = 850;
    if (maFont.GetWeight() == WEIGHT_BOLD) a.fsSelection |= FATTR_SEL_BOLD;
    if (maFont.IsItalic()) a.fsSelection |= FATTR_SEL_ITALIC;
    if (maFont.GetUnderline() != UNDERLINE_NONE) a.fsSelection |= FATTR_SEL_UNDERSCORE;
    if (maFont.GetStrikeout() != STRIKEOUT_NONE) a.fsSelection |= FATTR_SEL_STRIKEOUT;
    if (maFont.IsOutline()) a.fsSelection |= FATTR_SEL_OUTLINE;
  }
  WinFontDlg(HWND_DESKTOP, ImplStdDlgOwner(), &aDlg);
  short nAnswer = 0;
  if (aDlg.lReturn == DID_OK) {
    // The size in tenths of a point, back in the units it came from.
    long nTenths = (aDlg.fxPointSize >> 16) * 10 + (aDlg.fxPointSize & 0xFFFF) / 6553;
    aFamily[sizeof aFamily - 1] = 0;
    maFont.ChangeName(String(aFamily));
    maFont.ChangeSize(Size(0, short(FontDialogAccess::FromTenths(*this, nTenths))));
    maFont.ChangeFamily(FAMILY_DONTKNOW);
    maFont.ChangePitch(PITCH_DONTKNOW);
    maFont.ChangeCharSet(CharSet(0));
    maFont.ChangeWeight(WeightOf(aDlg.usWeight));
    maFont.ChangeItalic((aDlg.flStyle & FATTR_SEL_ITALIC) || (aDlg.fAttrs.fsSelection & FATTR_SEL_ITALIC));
    maFont.ChangeUnderline((aDlg.flStyle & FATTR_SEL_UNDERSCORE) ? UNDERLINE_SINGLE : UNDERLINE_NONE);
    maFont.ChangeStrikeout((aDlg.flStyle & FATTR_SEL_STRIKEOUT) ? STRIKEOUT_SINGLE : STRIKEOUT_NONE);
    maFont.ChangeOutline((aDlg.flStyle & FATTR_SEL_OUTLINE) != 0);
    nAnswer = 1;
  }
  return ImplLeaveStdDlg(nAnswer);
}

MRESULT EXPENTRY FontDlgProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  return internal::StdDlgProc(hWnd, nMsg, mp1, mp2, WinDefFontDlgProc, nullptr);
}
