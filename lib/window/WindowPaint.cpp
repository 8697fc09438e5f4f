// Window: invalidation and scrolling, painting through the output device, and the mapping
// between output and screen pixels.
#include "window/WindowImpl.h"

#include "graphics/GraphicsImpl.h"

// Converts between the library's coordinates, counted from the top with inclusive edges, and PM's,
// counted from the bottom with exclusive right and top edges, and uses this to invalidate, scroll
// and paint windows. Rectangles going to PM pass through one conversion that also reports empty
// ones, which the callers then skip. Painting goes the opposite way: the update rectangle is
// flipped back, made logical and handed to Paint, while the window's output device is tied to the
// paint PS.
RECTL Window::ImplPMRect(const Rectangle& rRect, BOOL& rbValid) const {
  RECTL aRect{0, 0, 0, 0};
  rbValid = rRect.Right() != RECT_EMPTY && rRect.Bottom() != RECT_EMPTY;
  if (!rbValid) return aRect;
  // With an output height of 100, pixels 10 to 29 across and 20 to 39 down become xLeft 10, xRight
  // 30, yTop 80 and yBottom 60, which is 20 by 20 in both systems.
  Rectangle aPix = LogicToPixel(rRect);
  aRect.xLeft = aPix.Left();
  aRect.yTop = mnOutHeight - aPix.Top();
  aRect.xRight = aPix.Right() + 1;
  aRect.yBottom = mnOutHeight - aPix.Bottom() - 1;
  return aRect;
}

void Window::Invalidate() {
  // The last argument includes child windows, unless this window clips them out of its own
  // painting.
  WinInvalidateRect(mhWnd, nullptr, !(mnState & WINSTATE_CLIPCHILDREN));
}

void Window::Invalidate(const Rectangle& rRect) {
  BOOL bValid;
  RECTL aRect = ImplPMRect(rRect, bValid);
  if (bValid) WinInvalidateRect(mhWnd, &aRect, !(mnState & WINSTATE_CLIPCHILDREN));
}

void Window::InvalidateForeground() { WinInvalidateRect(mhWnd, nullptr, FALSE); }

void Window::InvalidateForeground(const Rectangle& rRect) {
  BOOL bValid;
  RECTL aRect = ImplPMRect(rRect, bValid);
  if (bValid) WinInvalidateRect(mhWnd, &aRect, FALSE);
}

void Window::Update() {
  // A separate frame window is brought up to date first, then the inner window.
  if (mhFrameWnd != mhWnd) WinUpdateWindow(mhFrameWnd);
  WinUpdateWindow(mhWnd);
}

void Window::Scroll(short nDX, short nDY) {
  Size aPix = LogicToPixel(Size(nDX, nDY));
  if (internal::DeviceAccess::MetaFile(*this)) {
    // A recording device keeps the picture, not the pixels: the area is painted into it.
    Paint(PixelToLogic(Rectangle(Point(0, 0), GetOutputSizePixel())));
    // The area has just been painted directly, so its pending update is cancelled to keep it from
    // being painted again.
    WinValidateRect(mhWnd, nullptr, FALSE);
    return;
  }
  // The vertical distance changes sign because PM's y grows upwards: 5 pixels down is -5. The
  // strip uncovered by the move is invalidated and painted later.
  WinScrollWindow(mhWnd, aPix.Width(), -aPix.Height(), nullptr, nullptr, 0, nullptr,
                  SW_INVALIDATERGN);
}

void Window::Scroll(short nDX, short nDY, const Rectangle& rRect) {
  BOOL bValid;
  RECTL aRect = ImplPMRect(rRect, bValid);
  if (!bValid) return;
  if (internal::DeviceAccess::MetaFile(*this)) {
    Paint(rRect);
    WinValidateRect(mhWnd, &aRect, FALSE);
    return;
  }
  Size aPix = LogicToPixel(Size(nDX, nDY));
  WinScrollWindow(mhWnd, aPix.Width(), -aPix.Height(), &aRect, nullptr, 0, nullptr,
                  SW_INVALIDATERGN);
}

Point Window::OutputToScreenPixel(const Point& rPos) const {
  // With an output height of 100, y 0 is PM's 99. If the window's bottom lies at 200 on a screen
  // 768 high, that maps to 299 and comes back as 468 from the top.
  POINTL aPt{rPos.X(), (LONG)mnOutHeight - 1 - rPos.Y()};
  WinMapWindowPoints(mhWnd, HWND_DESKTOP, &aPt, 1);
  QXDATA* d = internal::Data();
  LONG nScreen = d && d->mnScreenHeight ? d->mnScreenHeight
                                        : WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  return Point((short)aPt.x, (short)(nScreen - 1 - aPt.y));
}

Point Window::ScreenToOutputPixel(const Point& rPos) const {
  QXDATA* d = internal::Data();
  LONG nScreen = d && d->mnScreenHeight ? d->mnScreenHeight
                                        : WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  // The exact reverse of OutputToScreenPixel, with the screen flip before the mapping and the
  // window flip after it.
  POINTL aPt{rPos.X(), nScreen - 1 - rPos.Y()};
  WinMapWindowPoints(HWND_DESKTOP, mhWnd, &aPt, 1);
  return Point((short)aPt.x, (short)(mnOutHeight - 1 - aPt.y));
}

void WindowAccess::FillBackground(Window& r, HPS hPS, const RECTL& rRect) {
  QXDATA* d = internal::Data();
  // The application window of an MDI application shows the system's workspace colour, whatever its
  // brush.
  if (d && d->mbMDIApp && (r.mnState & WINSTATE_APPFRAME)) {
    WinFillRect(hPS, &rRect, SYSCLR_APPWORKSPACE);
    return;
  }
  const Brush& rBrush = r.GetBackgroundBrush();
  // A null brush leaves the pixels as they are; any other brush gives just its colour, not its
  // pattern.
  if (rBrush.GetStyle() == BRUSH_NULL) return;
  WinFillRect(hPS, &rRect, internal::ToPMColor(rBrush.GetColor()));
}

BOOL WindowAccess::DoPaint(Window& r) {
  // The cursor is hidden and the window's own PS given back while the paint PS is in use.
  Cursor* pCursor = r.mpCursor;
  QXDATA* d = internal::Data();
  BOOL bCursorShown = pCursor && d && d->mpFocusWin == &r && d->mbCursorVisible &&
                      pCursor->IsVisible();
  if (bCursorShown) WinShowCursor(r.mhWnd, FALSE);
  internal::DeviceAccess::ReleasePS(r);
  // Dialogs paint clipped by their siblings, windows that ask for it by their children.
  HPS hClipPS = 0;
  if (r.mnKind & WINKIND_DIALOG)
    hClipPS = WinGetClipPS(r.mhWnd, 0, PSF_CLIPSIBLINGS);
  else if (r.mnState & WINSTATE_CLIPCHILDREN)
    hClipPS = WinGetClipPS(r.mhWnd, 0, PSF_CLIPCHILDREN);
  RECTL aUpdate{0, 0, 0, 0};
  HPS hPS = WinBeginPaint(r.mhWnd, hClipPS, &aUpdate);
  // Without a PS nothing can be painted; what was taken so far is given back and the message still
  // counts as handled.
  if (!hPS) {
    if (hClipPS) WinReleasePS(hClipPS);
    if (bCursorShown) WinShowCursor(r.mhWnd, TRUE);
    return TRUE;
  }
  // Switches the PS to RGB colour values, so it must come before the background fill and Paint.
  GpiCreateLogColorTable(hPS, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  // Drawing calls made by Paint must reach this PS, as it is clipped to the update region.
  internal::DeviceAccess::SetFixedPS(r, hPS);
  FillBackground(r, hPS, aUpdate);
  // The update rectangle in the library's coordinates, then logical.
  r.mnState &= ~WINSTATE_PAINT_NH;
  // This undoes ImplPMRect: at height 100, an update of x 10 to 30 and y 60 to 80 becomes pixels
  // 10 to 29 and 20 to 39.
  Rectangle aPix((short)aUpdate.xLeft, (short)(r.mnOutHeight - aUpdate.yTop),
                 (short)(aUpdate.xRight - 1), (short)(r.mnOutHeight - aUpdate.yBottom - 1));
  // An empty update skips Paint; the bit then stays clear and the result is TRUE.
  if (aUpdate.xRight > aUpdate.xLeft && aUpdate.yTop > aUpdate.yBottom)
    r.Paint(r.PixelToLogic(aPix));
  BOOL bHandled = !(r.mnState & WINSTATE_PAINT_NH);
  // Leaving the paint PS drops any clip region set on it.
  internal::DeviceAccess::SetFixedPS(r, 0);
  WinEndPaint(hPS);
  if (hClipPS) WinReleasePS(hClipPS);
  if (bCursorShown) WinShowCursor(r.mhWnd, TRUE);
  return bHandled;
}
