// Splitter: the drag of an inverted line across the drag window, drawn on the screen's
// presentation space over every window, and the split position it ends at.
#include <algorithm>
#include <utility>

#include "controls/ControlsImpl.h"

#include "resource/ResImpl.h"

namespace internal {

// The scroll bar width (system value 22) and height (23), asked for once in the process.
LONG SplitterSysValue(LONG nIndex) {
  static const LONG sWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
  static const LONG sHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
  return nIndex == SV_CXVSCROLL ? sWidth : sHeight;
}

}  // namespace internal

namespace {

LONG ScreenHeight() {
  QXDATA* d = internal::Data();
  return d && d->mnScreenHeight ? d->mnScreenHeight : System::GetScreenSizePixel().Height();
}

// Width and height of a rectangle, 0 in a direction where it is empty.
LONG Extent(const Rectangle& r, BOOL bWidth) { return bWidth ? r.GetWidth() : r.GetHeight(); }

}  // namespace

Splitter::Splitter(Window* pParent, WindowStyle nStyle) : Window(RSC_SPLITTER, pParent, nStyle) {
  ImplInitSplitter(nStyle);
}

Splitter::Splitter(short nType, Window* pParent, WindowStyle nStyle)
    : Window(nType, pParent, nStyle) {
  ImplInitSplitter(nStyle);
}

Splitter::Splitter(Window* pParent, const ResId& rResId)
    : Splitter(pParent, rResId, internal::ResErrorCount()) {}

Splitter::Splitter(Window* pParent, const ResId& rResId, ULONG nErrorsBefore)
    : Splitter(pParent, internal::Typed(rResId, RSC_SPLITTER), RES_KEEPOPEN) {
  CloseRes();
  if (internal::ResErrorCount() == nErrorsBefore && !(rResId.GetStyle() & WINSTYLE_HIDE)) Show();
}

Splitter::Splitter(Window* pParent, const ResId& rResId, ResKeep)
    : Window(pParent, rResId, RES_KEEPOPEN) {
  ImplInitSplitter(rResId.GetStyle());
}

void Splitter::ImplInitSplitter(WindowStyle nStyle) {
  mbHorz = (nStyle & WINSTYLE_HORZ) ? 1 : 0;
  mpDragWin = mpParent;
  if (mbHorz) {
    ChangePointer(Pointer(POINTERSTYLE_SIZEHORZ));
    ChangeSizePixel(Size(13, (short)internal::SplitterSysValue(SV_CYHSCROLL)));
  } else {
    ChangePointer(Pointer(POINTERSTYLE_SIZEVERT));
    ChangeSizePixel(Size((short)internal::SplitterSysValue(SV_CXVSCROLL), 8));
  }
  ChangeBackgroundBrush(Brush(Color(COL_BLACK), BRUSH_SOLID));
}

Splitter::~Splitter() {
  // Destroyed while dragging: the line goes and the screen is given back.
  if (mbDragging) {
    ReleaseMouse();
    ImplEndDrag();
  }
}

void Splitter::Split() { maSplitHdl.Call(this); }

Link Splitter::ChangeSplitHdl(const Link& rLink) { return std::exchange(maSplitHdl, rLink); }

Rectangle Splitter::ChangeDragRectPixel(const Rectangle& rRect, Window* pWindow) {
  Rectangle aOld = maDragRect;
  maDragRect = rRect;
  mpDragWin = pWindow ? pWindow : mpParent;
  return aOld;
}

short Splitter::ChangeSplitPosPixel(short nPos) {
  short nOld = mnSplitPos;
  if (nPos == nOld) return nOld;
  if (mbHorz)
    nPos = std::max(std::min(nPos, maDragRect.Right()), maDragRect.Left());
  else
    nPos = std::max(std::min(nPos, maDragRect.Bottom()), maDragRect.Top());
  mnSplitPos = nPos;
  Split();
  return nOld;
}

// ==== dragging ====

void Splitter::ImplInvertLine() {
  if (!mhScreenPS) return;
  LONG nH = mnScreenHeight;
  LONG nPX = maDragWinOrigin.X() + maDragPos.X(), nPY = maDragWinOrigin.Y() + maDragPos.Y();
  LONG nTX = maDragWinOrigin.X() + maDragRect.Left(), nTY = maDragWinOrigin.Y() + maDragRect.Top();
  RECTL aLine;
  if (mbHorz) {
    aLine.xLeft = nPX - 1;
    aLine.xRight = nPX + 1;
    aLine.yTop = nH - nTY;
    aLine.yBottom = aLine.yTop - Extent(maDragRect, FALSE);
  } else {
    aLine.yBottom = nH - nPY - 1;
    aLine.yTop = nH - nPY + 1;
    aLine.xLeft = nTX;
    aLine.xRight = nTX + Extent(maDragRect, TRUE);
  }
  WinInvertRect(mhScreenPS, &aLine);
}

// A position of the splitter's output area in the drag window, through the screen.
Point Splitter::ImplToDragWin(const Point& rPos) const {
  return Point((short)(rPos.X() + maOwnOrigin.X() - maDragWinOrigin.X()),
               (short)(rPos.Y() + maOwnOrigin.Y() - maDragWinOrigin.Y()));
}

void Splitter::StartDrag() {
  if (mbDragging || !mpDragWin) return;
  mbDragging = 1;
  CaptureMouse();
  maDragWinOrigin = mpDragWin->OutputToScreenPixel(Point(0, 0));
  maOwnOrigin = OutputToScreenPixel(Point(0, 0));
  mnScreenHeight = ScreenHeight();
  maDragPos = mpDragWin->ScreenToOutputPixel(Pointer::GetPosPixel());
  mhScreenPS = WinGetScreenPS(HWND_DESKTOP);
  if (mhScreenPS) {
    // The line stays inside the drag rectangle.
    LONG nX = maDragWinOrigin.X() + maDragRect.Left(), nY = maDragWinOrigin.Y() + maDragRect.Top();
    RECTL aClip;
    aClip.xLeft = nX;
    aClip.yTop = mnScreenHeight - nY - 1;
    aClip.xRight = nX + Extent(maDragRect, TRUE) + 1;
    aClip.yBottom = aClip.yTop - Extent(maDragRect, FALSE) - 1;
    mhClipRgn = GpiCreateRegion(mhScreenPS, 1, &aClip);
    if (mhClipRgn && mhClipRgn != HRGN_ERROR) {
      GpiSetClipRegion(mhScreenPS, mhClipRgn, nullptr);
    } else {
      mhClipRgn = 0;
    }
  }
  ImplInvertLine();
}

// The line removed, the clip region and the screen's presentation space given back.
void Splitter::ImplEndDrag() {
  ImplInvertLine();
  if (mhScreenPS) {
    if (mhClipRgn) {
      GpiSetClipRegion(mhScreenPS, 0, nullptr);
      GpiDestroyRegion(mhScreenPS, mhClipRgn);
    }
    WinReleasePS(mhScreenPS);
  }
  mhClipRgn = 0;
  mhScreenPS = 0;
  mbDragging = 0;
}

void Splitter::MouseButtonDown(const MouseEvent&) { StartDrag(); }

void Splitter::MouseMove(const MouseEvent& rMEvt) {
  if (!mbDragging) return;
  ImplInvertLine();
  maDragPos = ImplToDragWin(rMEvt.GetPosPixel());
  ImplInvertLine();
}

void Splitter::MouseButtonUp(const MouseEvent& rMEvt) {
  // A release whose press went elsewhere: there is no line and no screen to give back.
  if (!mbDragging) return;
  ReleaseMouse();
  ImplEndDrag();
  maDragPos = ImplToDragWin(rMEvt.GetPosPixel());
  ChangeSplitPosPixel(mbHorz ? maDragPos.X() : maDragPos.Y());
}
