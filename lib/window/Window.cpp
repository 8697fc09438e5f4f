// Window: common initialisation, creation of the platform windows by window type, the
// virtual handlers' defaults, and destruction.
#include "window/WindowImpl.h"

#include "graphics/GraphicsImpl.h"

namespace {

// Library-drawn windows: their kind bits by window type; 0 for types made elsewhere.
ULONG LibWindowKind(short nType) {
  switch (nType) {
    case 0x135: return 0x20000001UL;                       // Window
    case 0x142: case 0x156: case 0x157: return 0x20200010UL;  // Control, FixedBitmap, FixedIcon
    case 0x14C: case 0x15A: case 0x15B: return 0x00200010UL;  // SpinButton, Splitter, SplitBar
    case 0x16A: case 0x16B: return 0x00200010UL;           // ToolBox, StatusBar
    case 0x143: return 0x00200090UL;                       // Button
    case 0x148: return 0x00200190UL;                       // MenuButton
    case 0x14A: return 0x00200290UL;                       // SymbolButton
    case 0x14B: return 0x00200490UL;                       // BitmapButton
    default: return 0;
  }
}

BOOL IsLibButtonType(USHORT n) { return (n >= 0x143 && n <= 0x148) || n == 0x14A; }

void ReportNotCreated() {
  if (Application* pApp = GetpApp()) pApp->Exception(EXC_SYSOBJNOTCREATED);
}

}  // namespace

namespace internal {

Window* WindowFromHWND(HWND hWnd) {
  return hWnd ? static_cast<Window*>(WinQueryWindowPtr(hWnd, 0)) : nullptr;
}

WindowCreator& Creator(short nType) {
  static WindowCreator sCreators[0x70] = {};
  static WindowCreator sNone = nullptr;
  if (nType < 0x100 || nType >= 0x170) {
    sNone = nullptr;
    return sNone;
  }
  return sCreators[nType - 0x100];
}

}  // namespace internal

Window::Window(Window* pParent, WindowStyle nStyle) { ImplInit(WINDOW_WINDOW, pParent, nStyle); }

Window::Window(short nType, Window* pParent, WindowStyle nStyle) {
  ImplInit(nType, pParent, nStyle);
}

void Window::ImplInit(short nType, Window* pParent, WindowStyle nStyle) {
  // 1. A window device without platform windows yet.
  mnOutDevType = OUTDEV_WINDOW;
  mpParent = pParent;
  mnPrevChildType = 0x100;
  // 2.
  mnState = WINSTATE_UPDATEMODE | WINSTATE_CREATED | WINSTATE_BUILDING;
  if (nStyle & WINSTYLE_CLIPCHILDPAINT) mnState |= WINSTATE_CLIPCHILDREN;
  // 3.
  ImplCreate(nType, nStyle);
  mnState &= ~WINSTATE_BUILDING;
  mhPSWindow = mhWnd;
  // 4. The library look.
  QXDATA* d = internal::Data();
  if (d && d->mbQXLook) {
    BOOL bLook;
    if ((mnKind & WINKIND_SYSWIN) || !mpParent)
      bLook = (nStyle & WINSTYLE_3DLOOK) != 0;
    else
      bLook = mpParent->IsQXLook();
    if ((mnKind & 0x00200001UL) && (nStyle & WINSTYLE_3DLOOK)) bLook = TRUE;
    if (bLook)
      mnState |= WINSTATE_QXLOOK;
    else
      mnState &= ~WINSTATE_QXLOOK;
  } else {
    mnState &= ~WINSTATE_QXLOOK;
  }
  // 5. The background: the look brush the window's kind asks for.
  if (mhWnd && !internal::DeviceAccess::BackgroundChanged(*this)) {
    Brush aBrush;
    if ((mnKind & 0x00800020UL) && mpParent)
      aBrush = mpParent->GetBackgroundBrush();
    else if (mnKind & 0x0001A000UL)
      aBrush = internal::GetLookBrush(internal::LOOK_FIELD);
    else if ((mnKind & WINKIND_DIALOG) || (IsQXLook() && (mnKind & 0x00200003UL)))
      aBrush = internal::GetLookBrush(internal::LOOK_FACE);
    else
      aBrush = internal::GetLookBrush(internal::LOOK_WINDOW);
    ChangeBackgroundBrush(aBrush);
    // Taken by kind, not set by the application: later kinds may still choose.
  }
  // 6. The look fonts arrive with the fonts. 7.
  if (mnKind & WINKIND_ENTRYFIELD) maPointer = Pointer(POINTERSTYLE_TEXT);
  // 8.
  mnState |= WINSTATE_POSUNSET | WINSTATE_SIZEUNSET;
  mnState &= ~WINSTATE_DROPENABLED;
}

void Window::ImplCreate(short nType, WindowStyle nStyle) {
  ULONG nKind = LibWindowKind(nType);
  if (nKind) {
    mnKind = nKind;
    ULONG nPMStyle = 0;
    if (nStyle & WINSTYLE_TABSTOP) nPMStyle |= WS_TABSTOP;
    if (nStyle & WINSTYLE_GROUP) nPMStyle |= WS_GROUP;
    if (mpParent && (mpParent->mnKind & WINKIND_DIALOG)) nPMStyle |= WS_GROUP;
    if ((nKind & 0x00000080UL) && !(mpParent && IsLibButtonType(mpParent->mnPrevChildType)))
      nPMStyle |= WS_TABSTOP | WS_GROUP;
    if (nType == 0x16A || nType == 0x16B) nStyle = 0;
    ImplCreateLibWindow(nStyle, nPMStyle);
  } else if (internal::WindowCreator pCreate = internal::Creator(nType)) {
    // Frames, dialogs and platform controls: made by their own subsystems.
    pCreate(*this, nType, nStyle);
  }
  if (mpParent) mpParent->mnPrevChildType = (USHORT)nType;
}

void Window::ImplCreateLibWindow(WindowStyle nStyle, ULONG nPMStyle) {
  QXDATA* d = internal::Data();
  BOOL bInDialog = mpParent && (mpParent->mnKind & WINKIND_DIALOG);
  HWND hParent = !mpParent ? HWND_DESKTOP : bInDialog ? mpParent->mhFrameWnd : mpParent->mhWnd;
  if (d && d->mbMDIApp && mpParent && mpParent->mhWnd &&
      mpParent->mhWnd == internal::AppClientWnd())
    nPMStyle |= WS_CLIPSIBLINGS;
  if (nStyle & WINSTYLE_CLIPCHILDREN) nPMStyle |= WS_CLIPCHILDREN;

  Window* pSaved = d ? d->mpCreateWin : nullptr;
  if (d) d->mpCreateWin = this;
  if ((nStyle & WINSTYLE_BORDER) && (mnKind & 0x00200001UL)) {
    mhFrameWnd = WinCreateWindow(hParent, "QXFRAME221WA", "", 0, 0, 0, 0, 0, hParent,
                                 HWND_BOTTOM, 1, nullptr, nullptr);
    if (!mhFrameWnd) {
      ReportNotCreated();
    } else {
      WinSetWindowPtr(mhFrameWnd, 0, this);
      mhWnd = WinCreateWindow(mhFrameWnd, "QXWORK221WA", "", nPMStyle | WS_VISIBLE, 0, 0, 0, 0,
                              hParent, HWND_TOP, 1, nullptr, nullptr);
      if (!mhWnd) ReportNotCreated();
    }
  } else {
    mhWnd = WinCreateWindow(hParent, "QXWORK221WA", "", nPMStyle, 0, 0, 0, 0, hParent,
                            HWND_BOTTOM, 1, nullptr, nullptr);
    if (!mhWnd)
      ReportNotCreated();
    else
      mhFrameWnd = mhWnd;
  }
  if (d) d->mpCreateWin = pSaved;
  if (bInDialog && mhFrameWnd) {
    WinSetOwner(mhFrameWnd, mpParent->mhFrameWnd);
    WinSetWindowPos(mpParent->mhWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
  }
}

Window::~Window() {
  QXDATA* d = internal::Data();
  internal::GuardDestroyed(this);
  // 3. The children built from the resource record, the most recent first.
  if (mpResChildren) {
    for (ULONG i = mpResChildren->Count(); i-- > 0;)
      delete static_cast<Window*>(mpResChildren->GetObject(i));
    delete mpResChildren;
    mpResChildren = nullptr;
  }
  // 4.
  internal::DeviceAccess::ReleasePS(*this);
  mhPSWindow = 0;
  // A focus window going away takes its PM cursor and the focus record with it.
  if (d && d->mpFocusWin == this) {
    internal::DestroyCursor();
    d->mpFocusWin = nullptr;
  }
  // 5. A system window's accelerator table goes with the frames that carry one.
  // 6. From here on the window procedures see a window of no kind.
  mnKind = 0;
  // 7.
  HWND hOuter = mhFrameWnd;
  if (hOuter && WinIsWindow(d ? d->mhAB : 0, hOuter)) {
    if (hOuter != mhWnd && mhWnd) WinSetWindowPtr(mhWnd, 0, nullptr);
    WinSetWindowPtr(hOuter, 0, nullptr);
    WinDestroyWindow(hOuter);
  }
  mhWnd = mhFrameWnd = 0;
}

Size Window::GetOutputSizePixel() const {
  if ((mnKind & WINKIND_CONTROL) && !(mnKind & WINKIND_LIBCONTROL)) return GetSizePixel();
  return Size(mnOutWidth, mnOutHeight);
}

void Window::MouseMove(const MouseEvent&) { mnState |= WINSTATE_MOUSEMOVE_NH; }
void Window::MouseButtonDown(const MouseEvent&) { mnState |= WINSTATE_BUTTONDOWN_NH; }
void Window::MouseButtonUp(const MouseEvent&) { mnState |= WINSTATE_BUTTONUP_NH; }
void Window::KeyInput(const KeyEvent&) { mnState |= WINSTATE_KEY_NH; }
void Window::Paint(const Rectangle&) { mnState |= WINSTATE_PAINT_NH; }
void Window::Resize() {}
void Window::Move() {}
void Window::GetFocus() {}
void Window::LoseFocus() {}
BOOL Window::QueryDrop(const DropEvent&) { return FALSE; }
BOOL Window::Drop(const DropEvent&) { return FALSE; }

void Window::RequestHelp(const HelpEvent& rHEvt) {
  // Help itself arrives with the help subsystem; the request climbs to the window that has
  // an id.
  if (rHEvt.GetMode() == HELPMODE_BALLOON) return;
  if (!mnHelpId && mpParent) mpParent->RequestHelp(rHEvt);
}

Window* Window::ChangeParent(Window* pParent) {
  Window* pOld = mpParent;
  HWND hParent = HWND_DESKTOP, hOwner = HWND_DESKTOP;
  if (pParent) {
    if ((mnKind & 0x00000011UL) && (pParent->mnKind & WINKIND_DIALOG)) {
      hParent = hOwner = pParent->mhFrameWnd;
    } else if (mnKind & WINKIND_SYSWIN) {
      hOwner = pParent->mhFrameWnd;
    } else {
      hParent = hOwner = pParent->mhWnd;
    }
  }
  mpParent = pParent;
  WinSetParent(mhFrameWnd, hParent, TRUE);
  WinSetOwner(mhFrameWnd, hOwner);
  return pOld;
}
