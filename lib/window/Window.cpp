// Window: common initialisation, creation of the platform windows by window type, the
// virtual handlers' defaults, and destruction.
#include "window/WindowImpl.h"
#include "window/DialogImpl.h"

#include "graphics/GraphicsImpl.h"

namespace {

// The buttons that a following library button does not start a new group after.
BOOL IsLibButtonType(USHORT n) { return (n >= RSC_BUTTON && n <= RSC_MENUBUTTON) || n == RSC_SYMBOLBUTTON; }

void ReportNotCreated() {
  if (Application* pApp = GetpApp()) pApp->Exception(EXC_SYSOBJNOTCREATED);
}

}  // namespace

namespace internal {

Window* WindowFromHWND(HWND hWnd) {
  return hWnd ? static_cast<Window*>(WinQueryWindowPtr(hWnd, 0)) : nullptr;
}

void DialogInnerToBottom(const Window& rDialog) {
  WinSetWindowPos(rDialog.GethWnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
}

HWND ControlOwner(const Window* pParent, ULONG nKind, HWND hDefault) {
  Window* pGrand = pParent ? pParent->GetParent() : nullptr;
  if ((nKind == (WINKIND_LIBCONTROL | WINKIND_CONTROL) || nKind == WINKIND_CONTROL) && pGrand &&
      (WindowAccess::Kind(*pGrand) & WINKIND_DIALOG))
    return pGrand->GethFrameWnd();
  return hDefault;
}

// The windows the library draws on its own class, by window type. Frames, dialogs and the
// controls (Control, FixedBitmap, FixedIcon, the splitters, the status bar, the tool box and
// the library-drawn buttons among them) are rows of their own subsystems.
extern const WindowTypeRow kWindowTypes[] = {
    {RSC_WINDOW, RSC_WINDOW, WINKIND_LISTED | WINKIND_PLAIN, FALSE, nullptr, MakeWindowFromRes},
};
extern const size_t kWindowTypeCount = sizeof(kWindowTypes) / sizeof(kWindowTypes[0]);

}  // namespace internal

Window::Window(Window* pParent, WindowStyle nStyle) { ImplInit(WINDOW_WINDOW, pParent, nStyle); }

Window::Window(short nType, Window* pParent, WindowStyle nStyle) {
  ImplInit(nType, pParent, nStyle);
}

void Window::ImplInit(short nType, Window* pParent, WindowStyle nStyle) {
  // A window device without platform windows yet.
  mnOutDevType = OUTDEV_WINDOW;
  mpParent = pParent;
  mnPrevChildType = RSC_NOTYPE;
  mnState = WINSTATE_UPDATEMODE | WINSTATE_CREATED | WINSTATE_BUILDING;
  if (nStyle & WINSTYLE_CLIPCHILDPAINT) mnState |= WINSTATE_CLIPCHILDREN;
  ImplCreate(nType, nStyle);
  mnState &= ~WINSTATE_BUILDING;
  mhPSWindow = mhWnd;
  // The library look.
  QXDATA* d = internal::Data();
  if (d && d->mbQXLook) {
    BOOL bLook;
    if ((mnKind & WINKIND_SYSWIN) || !mpParent)
      bLook = (nStyle & WINSTYLE_3DLOOK) != 0;
    else
      bLook = mpParent->IsQXLook();
    if ((mnKind & WINKIND_MASK_LIBDRAWN) && (nStyle & WINSTYLE_3DLOOK)) bLook = TRUE;
    if (bLook)
      mnState |= WINSTATE_QXLOOK;
    else
      mnState &= ~WINSTATE_QXLOOK;
  } else {
    mnState &= ~WINSTATE_QXLOOK;
  }
  // The background: the look brush the window's kind asks for.
  if (mhWnd && !internal::DeviceAccess::BackgroundChanged(*this)) {
    Brush aBrush;
    if ((mnKind & WINKIND_MASK_PARENTBACKGROUND) && mpParent)
      aBrush = mpParent->GetBackgroundBrush();
    else if (mnKind & WINKIND_MASK_FIELD)
      aBrush = internal::GetLookBrush(internal::LOOK_FIELD);
    else if ((mnKind & WINKIND_DIALOG) || (IsQXLook() && (mnKind & WINKIND_MASK_FACE)))
      aBrush = internal::GetLookBrush(internal::LOOK_FACE);
    else
      aBrush = internal::GetLookBrush(internal::LOOK_WINDOW);
    ChangeBackgroundBrush(aBrush);
    // Taken by kind, not set by the application: later kinds may still choose.
  }
  // Entry fields show the text pointer.
  if (mnKind & WINKIND_ENTRYFIELD) maPointer = Pointer(POINTERSTYLE_TEXT);
  mnState |= WINSTATE_POSUNSET | WINSTATE_SIZEUNSET;
  mnState &= ~WINSTATE_DROPENABLED;
}

void Window::ImplCreate(short nType, WindowStyle nStyle) {
  const internal::WindowTypeRow* pType = internal::FindWindowType((USHORT)nType);
  if (pType && pType->mpCreate) {
    // Frames, dialogs and platform controls: made by their own subsystems.
    pType->mpCreate(*this, nType, nStyle);
  } else if (pType && pType->mnKind) {
    mnKind = pType->mnKind;
    ULONG nPMStyle = 0;
    if (nStyle & WINSTYLE_TABSTOP) nPMStyle |= WS_TABSTOP;
    if (nStyle & WINSTYLE_GROUP) nPMStyle |= WS_GROUP;
    if (mpParent && (mpParent->mnKind & WINKIND_DIALOG)) nPMStyle |= WS_GROUP;
    if ((mnKind & WINKIND_LIBBUTTON) && !(mpParent && IsLibButtonType(mpParent->mnPrevChildType)))
      nPMStyle |= WS_TABSTOP | WS_GROUP;
    if (pType->mbNoStyle) nStyle = 0;
    ImplCreateLibWindow(nStyle, nPMStyle);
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
  HWND hOwner = internal::ControlOwner(mpParent, mnKind, hParent);
  if ((nStyle & WINSTYLE_BORDER) && (mnKind & WINKIND_MASK_LIBDRAWN)) {
    mhFrameWnd = WinCreateWindow(hParent, "QXFRAME221WA", "", 0, 0, 0, 0, 0, hParent,
                                 HWND_BOTTOM, 1, nullptr, nullptr);
    if (!mhFrameWnd) {
      ReportNotCreated();
    } else {
      WinSetWindowPtr(mhFrameWnd, 0, this);
      mhWnd = WinCreateWindow(mhFrameWnd, "QXWORK221WA", "", nPMStyle | WS_VISIBLE, 0, 0, 0, 0,
                              hOwner, HWND_TOP, 1, nullptr, nullptr);
      if (!mhWnd) ReportNotCreated();
    }
  } else {
    mhWnd = WinCreateWindow(hParent, "QXWORK221WA", "", nPMStyle, 0, 0, 0, 0, hOwner,
                            HWND_BOTTOM, 1, nullptr, nullptr);
    if (!mhWnd)
      ReportNotCreated();
    else
      mhFrameWnd = mhWnd;
  }
  if (d) d->mpCreateWin = pSaved;
  if (bInDialog && mhFrameWnd) {
    WinSetOwner(mhFrameWnd, mpParent->mhFrameWnd);
    internal::DialogInnerToBottom(*mpParent);
  }
}

Window::~Window() {
  QXDATA* d = internal::Data();
  internal::GuardDestroyed(this);
  // A listed control leaves its system dialog's control list (the parent may be gone first).
  if (internal::DlgHooks().mpRemoveSysDialogControl)
    internal::DlgHooks().mpRemoveSysDialogControl(this);
  // The children built from the resource record, the most recent first.
  if (mpResChildren) {
    for (ULONG i = mpResChildren->Count(); i-- > 0;)
      delete static_cast<Window*>(mpResChildren->GetObject(i));
    delete mpResChildren;
    mpResChildren = nullptr;
  }
  internal::DeviceAccess::ReleasePS(*this);
  mhPSWindow = 0;
  // A focus window going away takes its PM cursor and the focus record with it.
  if (d && d->mpFocusWin == this) {
    internal::DestroyCursor();
    d->mpFocusWin = nullptr;
  }
  // A system window's accelerator table goes with it.
  HAB hAB = d ? d->mhAB : 0;
  if ((mnKind & WINKIND_SYSWIN) && mhFrameWnd) {
    if (HACCEL hAccel = WinQueryAccelTable(hAB, mhFrameWnd)) {
      WinSetAccelTable(hAB, 0, mhFrameWnd);
      WinDestroyAccelTable(hAccel);
    }
  }
  // An MDI application's client gives the room back before the window goes.
  BOOL bLayout = d && d->mbMDIApp && !(mnKind & WINKIND_SYSWIN) && IsVisible() && mpParent &&
                 mpParent->mhWnd && mpParent->mhWnd == internal::AppClientWnd();
  // From here on the window procedures see a window of no kind.
  mnKind = 0;
  // The outer window takes the inner one with it.
  HWND hOuter = mhFrameWnd;
  if (hOuter && WinIsWindow(hAB, hOuter)) {
    if ((mnState & WINSTATE_APPFRAME) && d) {
      // The application window ends the loop without asking QueryExit; its menu bar leaves
      // the frame first.
      if (d->mpAppWin == static_cast<void*>(this) && GetpApp()) GetpApp()->ChangeAppMenu(nullptr);
      if (d->mpAppWin == static_cast<void*>(this)) d->mpAppWin = nullptr;
      if (d->mbInExecute) {
        d->mbQuitRequested = TRUE;
        WinPostMsg(hOuter, WM_QUIT, 0, 0);
      }
    }
    if (hOuter != mhWnd && mhWnd) WinSetWindowPtr(mhWnd, 0, nullptr);
    WinSetWindowPtr(hOuter, 0, nullptr);
    WinDestroyWindow(hOuter);
  }
  mhWnd = mhFrameWnd = 0;
  if (bLayout) internal::LayoutMDIClient();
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
  if (rHEvt.GetMode() == HELPMODE_BALLOON) {
    Help::ShowBalloon(rHEvt.GetMousePosPixel(), GetHelpText());
    return;
  }
  QXDATA* d = internal::Data();
  Help* pHelp = d ? d->mpAppHelp : nullptr;
  if (!pHelp) return;
  // Without an id the request climbs to a window that has one; the top asks for the index.
  if (mnHelpId) pHelp->Start(mnHelpId);
  else if (mpParent) mpParent->RequestHelp(rHEvt);
  else pHelp->Start(0xFFFFFFFFUL);
}

Window* Window::ChangeParent(Window* pParent) {
  Window* pOld = mpParent;
  HWND hParent = HWND_DESKTOP, hOwner = HWND_DESKTOP;
  if (pParent) {
    if ((mnKind & WINKIND_MASK_DIALOGCHILD) && (pParent->mnKind & WINKIND_DIALOG)) {
      hParent = hOwner = pParent->mhFrameWnd;
    } else if (mnKind & WINKIND_SYSWIN) {
      hOwner = pParent->mhFrameWnd;
    } else {
      hParent = hOwner = pParent->mhWnd;
    }
  }
  BOOL bWasAppChild = pOld && pOld->mhWnd && pOld->mhWnd == internal::AppClientWnd();
  mpParent = pParent;
  WinSetParent(mhFrameWnd, hParent, TRUE);
  WinSetOwner(mhFrameWnd, hOwner);
  if (bWasAppChild && IsVisible() && !(mnKind & WINKIND_SYSWIN))
    internal::LayoutMDIClient();
  else
    internal::MDIChildChanged(*this);
  return pOld;
}
