// SysWin: the system windows list, closing, and the window palette.
#include "window/FrameWinImpl.h"

#include "graphics/GraphicsImpl.h"

namespace {

// Work windows, modeless dialogs and floating windows are listed unless their parent is a
// modal dialog (a running modal dialog disables the listed windows).
BOOL JoinsSysWinList(ULONG nKind, const Window* pParent) {
  // A dialog counts as modeless when its kind has the dialog bit but not the modal one.
  BOOL bModeless = (nKind & WINKIND_DIALOG) && !(nKind & WINKIND_MODALDIALOG);
  if (!(nKind & (WINKIND_WORKWIN | WINKIND_FLOATWIN)) && !bModeless) return FALSE;
  return !(pParent && (WindowAccess::Kind(*const_cast<Window*>(pParent)) & WINKIND_MODALDIALOG));
}

}  // namespace

SysWin::SysWin(short nType, Window* pParent, WindowStyle nStyle) : Window(nType, pParent, nStyle) {
  ImplInitSysWin(nStyle);
}

// The delegated constructor leaves the resource record open, so it is closed here once the window
// is set up.
SysWin::SysWin(Window* pParent, const ResId& rResId) : SysWin(pParent, rResId, RES_KEEPOPEN) {
  CloseRes();
}

SysWin::SysWin(Window* pParent, const ResId& rResId, ResKeep)
    : Window(pParent, rResId, RES_KEEPOPEN) {
  ImplInitSysWin(rResId.GetStyle());
}

// Must run after the Window base is constructed, since it reads mnKind, mpParent and mhFrameWnd.
void SysWin::ImplInitSysWin(WindowStyle nStyle) {
  QXDATA* d = internal::Data();
  if (d && JoinsSysWinList(mnKind, mpParent)) {
    // The list is created by the first window that joins; if that allocation fails, the window
    // simply stays unlisted.
    if (!d->mpSysWinList) d->mpSysWinList = new (std::nothrow) Container(1024, 16, 16);
    if (d->mpSysWinList) d->mpSysWinList->Insert(this);
  }
  mbCloseable = (nStyle & WINSTYLE_CLOSEABLE) != 0;
  if (!mbCloseable && mhFrameWnd) {
    HWND hSysMenu = WinWindowFromID(mhFrameWnd, FID_SYSMENU);
    if (hSysMenu)
      WinSendMsg(hSysMenu, MM_SETITEMATTR, MPFROM2SHORT(SC_CLOSE, TRUE),
                 MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
  }
}

SysWin::~SysWin() {
  QXDATA* d = internal::Data();
  // The list holds bare pointers, so this one has to leave before the object is gone; the list
  // itself stays allocated.
  if (d && d->mpSysWinList) d->mpSysWinList->Remove(this);
}

void SysWin::Activate() {}
void SysWin::Deactivate() {}

// Closing only hides the window and never deletes the object; for the application frame it also
// asks the application to quit.
BOOL SysWin::Close() {
  Hide();
  if (mnState & WINSTATE_APPFRAME) {
    if (Application* pApp = GetpApp()) pApp->Quit();
  }
  return TRUE;
}

Palette SysWin::ChangePalette(const Palette& rPalette) {
  Palette aOld = maPalette;
  if (rPalette != maPalette) maPalette = rPalette;
  return aOld;
}

void SysWin::AnimatePalette(USHORT nStart, const Palette& rPalette) {
  HPAL hPal = internal::DeviceAccess::PmPalette(*this);
  USHORT nEntries = maPalette.GetEntryCount();
  // This and the allocation check below return before maPalette is touched, so the stored and
  // platform palettes stay in step.
  if (!hPal || nStart >= nEntries) return;
  ULONG nCount = rPalette.GetEntryCount();
  // Clips the run to the palette's end: with 256 entries, nStart 250 and 10 colours, 6 are used.
  if (nCount > ULONG(nEntries - nStart)) nCount = nEntries - nStart;
  if (!nCount) return;
  ULONG* pTable = new (std::nothrow) ULONG[nCount];
  if (!pTable) return;
  for (ULONG i = 0; i < nCount; ++i) {
    USHORT nIndex = USHORT(nStart + i);
    Color aColor = rPalette.GetColor(USHORT(i));
    // Only the entries the window palette marks animated change.
    if (maPalette.IsAnimate(nIndex)) maPalette.ChangeColor(nIndex, aColor);
    // Each channel keeps its high byte: red 0xFFFF, green 0x8000 and blue 0 give 0x01FF8000.
    pTable[i] = 0x01000000UL | ULONG(aColor.GetRed() >> 8) << 16 |
                ULONG(aColor.GetGreen() >> 8) << 8 | ULONG(aColor.GetBlue() >> 8);
  }
  GpiAnimatePalette(hPal, LCOLF_CONSECRGB, nStart, nCount, pTable);
  delete[] pTable;
}
