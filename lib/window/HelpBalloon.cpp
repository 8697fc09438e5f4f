// Balloon help: the balloon window next to the pointer, its show timer, its layout and its
// painting, and the switching of balloon mode.
#include "window/HelpImpl.h"

namespace {

constexpr ULONG kShowDelay = 70;  // milliseconds from a new text to the balloon
constexpr USHORT kMaxStarts = 39;  // line starts recorded before the rest is one line

// The balloon's frame lets the mouse through as its inner window does: a click meant for the
// window under the balloon reaches it.
PFNWP sfnBalloonFrame = nullptr;
MRESULT EXPENTRY BalloonFrameProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  if (nMsg == WM_HITTEST) return (MRESULT)(intptr_t)HT_TRANSPARENT;
  return sfnBalloonFrame ? sfnBalloonFrame(hWnd, nMsg, mp1, mp2) : WinDefWindowProc(hWnd, nMsg, mp1, mp2);
}

USHORT WidthFor(USHORT nLen) {
  if (nLen <= 40) return 80;
  if (nLen <= 60) return 100;
  if (nLen <= 80) return 120;
  if (nLen <= 100) return 140;
  return 160;
}

}  // namespace

namespace internal {

BalloonWindow* Balloon() {
  QXDATA* d = Data();
  return d ? static_cast<BalloonWindow*>(d->mpBalloonWin) : nullptr;
}

BOOL IsBalloonWindow(const Window* pWin) {
  BalloonWindow* p = Balloon();
  return p && pWin == p;
}

BOOL IsBalloonHWND(HWND hWnd) {
  BalloonWindow* p = Balloon();
  return p && hWnd && (hWnd == p->GethWnd() || hWnd == p->GethFrameWnd());
}

void DeleteBalloon() {
  QXDATA* d = Data();
  if (!d || !d->mpBalloonWin) return;
  BalloonWindow* p = Balloon();
  d->mpBalloonWin = nullptr;
  delete p;
}

BalloonWindow::BalloonWindow() : WorkWindow(Data() ? Data()->mpAppWin : nullptr, 0) {
  ChangePen(Pen(Color(COL_WINDOWTEXT), 0, PEN_SOLID));
  ChangeFillInBrush(Brush(Color(COL_WINDOW), BRUSH_SOLID));
  Font aFont(String("Helv"), Size(0, 12));
  aFont.ChangeFamily(FAMILY_SANSSERIF);
  aFont.ChangePitch(PITCH_VARIABLE);
  aFont.ChangeColor(Color(COL_WINDOWTEXT));
  aFont.ChangeTransparent(TRUE);
  ChangeFont(aFont);
  ChangeBackgroundBrush(Brush(BRUSH_NULL));
  maTimer.ChangeTimeout(kShowDelay);
  if (HWND hFrame = GethFrameWnd()) {
    PFNWP pOld = WinSubclassWindow(hFrame, BalloonFrameProc);
    if (pOld != BalloonFrameProc) sfnBalloonFrame = pOld;
  }
}

BalloonWindow::~BalloonWindow() { maTimer.Stop(); }

BOOL BalloonWindow::NewText(const String& rText) {
  if (rText == maText) return FALSE;
  maTimer.Stop();
  maText = rText;
  mnLineCount = 0;
  Hide();
  Update();
  if (!maText.Len()) return TRUE;
  QXDATA* d = Data();
  if (d && d->mnBalloonSide) {
    mnSide = d->mnBalloonSide - 1;
  } else {
    LONG nW = d ? d->mnScreenWidth : 0, nH = d ? d->mnScreenHeight : 0;
    mnSide = (mnY >= nH / 2 ? 2 : 0) + (mnX >= nW / 2 ? 1 : 0);
  }
  maTimer.Start();
  return TRUE;
}

void BalloonWindow::Tick() {
  QXDATA* d = Data();
  if (!d) return;
  if (IsVisible()) {
    if (d->mnBalloonMenuDepth) return;
    POINTL aPt{0, 0};
    WinQueryPointerPos(HWND_DESKTOP, &aPt);
    HWND hUnder = WinWindowFromPoint(HWND_DESKTOP, &aPt, TRUE);
    if (hUnder && hUnder != GethWnd() && hUnder != GethFrameWnd() &&
        (HMQ(WinQueryWindowULong(hUnder, QWL_HMQ)) != d->mhMQ || HelpClassIs(hUnder, "#9") || HelpClassIs(hUnder, "#4"))) {
      maText.Erase();
      mnLineCount = 0;
      Hide();
      Update();
      return;
    }
    maTimer.Start();
    return;
  }
  if (d->mbAppActive) {
    if (!LayOut()) return;  // gone, or given another text, while the windows repainted
    WinSetWindowPos(GethFrameWnd(), HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    Show();
    Update();
  }
  maTimer.Start();
}

BOOL BalloonWindow::LayOut() {
  long nH = GetTextSize(String()).Height();
  maShownText = maText;
  USHORT nLen = maText.Len();
  long nWidth = WidthFor(nLen);
  USHORT nCount = 1;  // line starts recorded, the first included
  maLineStarts[0] = 0;
  long nLineWidth = 0;
  USHORT nWordStart = 0;
  for (USHORT j = 0; j <= nLen && nCount < kMaxStarts; ++j) {
    char c = j < nLen ? maShownText[j] : 0;
    if (j < nLen && c != '\n' && c != ' ' && c != '-') continue;
    if (c == '\n') maShownText[j] = ' ';
    USHORT nWordLen = USHORT((j < nLen ? j + 1 : j) - nWordStart);
    long nW = nWordLen ? GetTextSize(maShownText, nWordStart, nWordLen).Width() : 0;
    if (nWidth < nW + 10) nWidth = nW + 10;
    if (nWidth < nLineWidth + nW + 10) {
      maLineStarts[nCount++] = nWordStart;
      nLineWidth = nW;
    } else {
      nLineWidth += nW;
    }
    if (c == '\n' && nCount < kMaxStarts) {
      nLineWidth = 0;
      maLineStarts[nCount++] = USHORT(j + 1);
    }
    nWordStart = USHORT(j + 1);
  }
  maLineStarts[nCount] = nLen;
  mnLineCount = nCount;
  long nHeight = (mnLineCount < 4 ? 3 * nH : mnLineCount * nH) + 22;
  ChangeOutputSizePixel(Size(nWidth, nHeight));
  Size aSize = GetSizePixel();
  long nX = (mnSide == 0 || mnSide == 2) ? mnX - 3 : mnX - (aSize.Width() - 3);
  long nY = mnSide >= 2 ? mnY - aSize.Height() : mnY;
  // The windows under the balloon repaint first, so that it is not painted over.
  QXDATA* d = Data();
  String aLaidOut = maText;
  for (int i = 0; d && d->mpApp && i < 64 && d->mpApp->AnyInput(INPUT_PAINT); ++i) {
    d->mpApp->Reschedule();
    if (Balloon() != this) return FALSE;  // balloon mode ended meanwhile: this is gone
  }
  if (maText != aLaidOut) return FALSE;
  ChangePosPixel(Point(nX, nY));
  return TRUE;
}

void BalloonWindow::Paint(const Rectangle&) {
  Size aOut = GetOutputSizePixel();
  long nW = aOut.Width(), nH = aOut.Height();
  long nT = mnSide < 2 ? 12 : 0, nB = nH - 12;
  DrawRect(Rectangle(Point(0, nT), Size(nW, nB)), 20, 20);
  Brush aFill = ChangeFillInBrush(GetBackgroundBrush());
  DrawRect(Rectangle(Point(0, nT), Size(nW - 1, nB)), 20, 20);
  DrawRect(Rectangle(Point(0, nT), Size(nW - 1, nB - 1)), 20, 20);
  DrawRect(Rectangle(Point(0, nT), Size(nW, nB - 1)), 20, 20);
  ChangeFillInBrush(aFill);
  Point aTail[3];
  switch (mnSide) {
    case 0: aTail[0] = Point(3, 0), aTail[1] = Point(10, 12), aTail[2] = Point(18, 12); break;
    case 1: aTail[0] = Point(nW - 4, 0), aTail[1] = Point(nW - 11, 12), aTail[2] = Point(nW - 19, 12); break;
    case 2: aTail[0] = Point(3, nB + 11), aTail[1] = Point(10, nB - 1), aTail[2] = Point(18, nB - 1); break;
    default: aTail[0] = Point(nW - 4, nB + 11), aTail[1] = Point(nW - 11, nB - 1), aTail[2] = Point(nW - 19, nB - 1); break;
  }
  Polygon aPoly(3);
  for (USHORT i = 0; i < 3; ++i) aPoly.ChangePoint(aTail[i], i);
  DrawPolygon(aPoly);
  Pen aPen = ChangePen(Pen(Color(COL_WINDOW), 0, PEN_SOLID));
  DrawLine(aTail[1], aTail[2]);
  if (mnSide >= 2) {
    long nEnd = aTail[2].X() + (mnSide == 2 ? 1 : -1);
    DrawLine(Point(aTail[1].X(), aTail[1].Y() - 1), Point(nEnd, aTail[2].Y() - 1));
  }
  ChangePen(aPen);
  long nLineH = GetTextSize(String()).Height();
  for (USHORT k = 1; k <= mnLineCount; ++k)
    DrawText(Point(5, nT + 5 + (k - 1) * nLineH), maShownText, maLineStarts[k - 1],
             USHORT(maLineStarts[k] - maLineStarts[k - 1]));
}

}  // namespace internal

BOOL Help::EnableBalloonMode() {
  QXDATA* d = internal::Data();
  if (!d || !d->mbBalloonHelp) return FALSE;
  if (d->mpBalloonWin) return TRUE;
  d->mbSaveBits = TRUE;
  internal::BalloonWindow* p = new (std::nothrow) internal::BalloonWindow;
  d->mbSaveBits = FALSE;
  if (!p) return FALSE;
  d->mpBalloonWin = p;
  if (internal::AnyMouseButtonDown()) d->mbBalloonButton = TRUE;
  internal::SetPointerToItself();
  return TRUE;
}

BOOL Help::DisableBalloonMode() {
  QXDATA* d = internal::Data();
  if (!d || !d->mbBalloonHelp) return FALSE;
  internal::DeleteBalloon();
  d->mbBalloonButton = FALSE;
  return TRUE;
}

BOOL Help::IsBalloonModeEnabled() {
  QXDATA* d = internal::Data();
  return d && d->mpBalloonWin;
}

BOOL Help::ShowBalloon(const Point& rPos, const String& rText) {
  internal::BalloonWindow* p = internal::Balloon();
  if (!p) return FALSE;
  p->SetPoint(rPos);
  p->NewText(rText);
  return TRUE;
}

BOOL Help::ShowBalloon(const Point& rPos, const Rectangle&, const String& rText) { return ShowBalloon(rPos, rText); }
