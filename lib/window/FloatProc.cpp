// The procedure on floating windows' frames: the frame drawn by the library (title, border,
// close and zoom buttons), the client inside it, the buttons under the mouse, moving by the
// title, and the activation that stays with the application window.
#include <cstring>

#include "window/FrameWinImpl.h"

namespace {

struct Metrics {
  LONG mnW, mnH, mnT, mnB;
};

// The size is read from the window on each call, so drawing and hit tests agree with the frame's
// present size.
Metrics FrameMetrics(HWND hWnd, const QXFloatRecords& f) {
  RECTL aRect{0, 0, 0, 0};
  WinQueryWindowRect(hWnd, &aRect);
  return Metrics{aRect.xRight - aRect.xLeft, aRect.yTop - aRect.yBottom, f.mnFloatTitle,
                 f.mnFloatBorder};
}

// The buttons in frame coordinates, exclusive of right and top.
RECTL CloseRect(const Metrics& m) {
  // PM counts y upwards from the bottom. With height 100, title 12 and border 1 the button spans y
  // 87 to 99 and x 1 to 15.
  LONG nBottom = m.mnH - m.mnT - m.mnB;
  return RECTL{m.mnB, nBottom, m.mnB + m.mnT + 2, nBottom + m.mnT};
}

RECTL ZoomRect(const Metrics& m) {
  // Mirrors the close button at the right edge: width 200, title 12 and border 1 give x 187 to
  // 199.
  LONG nBottom = m.mnH - m.mnT - m.mnB, nLeft = m.mnW - m.mnT - m.mnB;
  return RECTL{nLeft, nBottom, nLeft + m.mnT, nBottom + m.mnT};
}

BOOL Inside(const RECTL& r, LONG nX, LONG nY) {
  return nX >= r.xLeft && nX < r.xRight && nY >= r.yBottom && nY < r.yTop;
}

LONG SysColor(LONG n) { return WinQuerySysColor(HWND_DESKTOP, n, 0); }

// Both corners are drawn, so callers pass width - 1 and height - 1 to stay inside the window.
void Box(HPS hPS, LONG nX1, LONG nY1, LONG nX2, LONG nY2, LONG nControl) {
  POINTL aPt{nX1, nY1};
  GpiMove(hPS, &aPt);
  aPt = {nX2, nY2};
  GpiBox(hPS, nControl, &aPt, 0, 0);
}

void Line(HPS hPS, LONG nX1, LONG nY1, LONG nX2, LONG nY2) {
  POINTL aPt{nX1, nY1};
  GpiMove(hPS, &aPt);
  aPt = {nX2, nY2};
  GpiLine(hPS, &aPt);
}

void DrawButton(HPS hPS, HBITMAP hBmp, const RECTL& r) {
  // ButtonAt does not look at the bitmaps, so a button without one still takes clicks.
  if (!hBmp) return;
  POINTL aAt{r.xLeft, r.yBottom};
  WinDrawBitmap(hPS, hBmp, nullptr, &aAt, 0, 0, DBM_NORMAL);
}

void DrawTitle(HPS hPS, HWND hWnd, const Metrics& m, BOOL bActive, BOOL bCloseable) {
  char aText[256] = {0};
  LONG nLen = WinQueryWindowText(hWnd, sizeof(aText), aText);
  if (nLen <= 0) return;
  FATTRS aAttrs{};
  aAttrs.usRecordLength = sizeof(aAttrs);
  std::strncpy(aAttrs.szFacename, "System VIO", FACESIZE - 1);
  // The font must fit inside the title: a title of 12 asks for a height of 10.
  aAttrs.lMaxBaselineExt = m.mnT - 2;
  aAttrs.lAveCharWidth = 6;
  constexpr LONG kLcid = 1;
  BOOL bFont = GpiCreateLogFont(hPS, nullptr, kLcid, &aAttrs) != GPI_ERROR;
  if (bFont) GpiSetCharSet(hPS, kLcid);
  GpiSetColor(hPS, SysColor(bActive ? SYSCLR_ACTIVETITLETEXT : SYSCLR_INACTIVETITLETEXT));
  // With border 1, title 12 and a close button the text starts at x 23, clear of the button; its
  // baseline lies 3 above the title's lower edge.
  POINTL aAt{m.mnB + 10 + (bCloseable ? m.mnT : 0), m.mnH - m.mnB - m.mnT + 3};
  GpiCharStringAt(hPS, &aAt, nLen, aText);
  if (bFont) {
    // A set still selected cannot be deleted, so the default one is selected first.
    GpiSetCharSet(hPS, 0);
    GpiDeleteSetId(hPS, kLcid);
  }
}

void DrawFrame(HPS hPS, HWND hWnd, FloatingWindow& rWin, const QXFloatRecords& f) {
  Metrics m = FrameMetrics(hWnd, f);
  USHORT nFlags = FloatWinAccess::Flags(rWin);
  BOOL bActive = f.mbAppFrameActive;
  // SysColor yields RGB values; without RGB mode GpiSetColor would take them as colour table
  // indices.
  GpiCreateLogColorTable(hPS, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  if (!(nFlags & FLOAT_BUTTONSONLY)) {
    LONG nTitle = SysColor(bActive ? SYSCLR_ACTIVETITLETEXTBGND : SYSCLR_INACTIVETITLETEXTBGND);
    GpiSetColor(hPS, nTitle);
    Box(hPS, 0, 0, m.mnW - 1, m.mnH - 1, DRO_FILL);
    GpiSetColor(hPS, SysColor(SYSCLR_TITLEBOTTOM));
    Box(hPS, 0, 0, m.mnW - 1, m.mnH - 1, DRO_OUTLINE);
    // The top edge of this second box is the line between title and client: y 87 for height 100,
    // title 12 and border 1.
    Box(hPS, 0, 0, m.mnW - 1, m.mnH - m.mnB - m.mnT, DRO_OUTLINE);
    QXDATA* d = internal::Data();
    if (d && !d->mbAppActive) {
      // The title raised above the frame while the application is inactive.
      LONG nTop = m.mnH - m.mnB - 1, nBottom = m.mnH - m.mnB - m.mnT + 1;
      GpiSetColor(hPS, SysColor(SYSCLR_BUTTONLIGHT));
      Line(hPS, m.mnB, nBottom, m.mnB, nTop);
      Line(hPS, m.mnB, nTop, m.mnW - m.mnB - 1, nTop);
      GpiSetColor(hPS, SysColor(SYSCLR_BUTTONDARK));
      Line(hPS, m.mnB + 1, nBottom, m.mnW - m.mnB - 1, nBottom);
      Line(hPS, m.mnW - m.mnB - 1, nBottom, m.mnW - m.mnB - 1, nTop - 1);
    }
    DrawTitle(hPS, hWnd, m, bActive, rWin.IsCloseable());
  }
  // The buttons come last because the title's fill would cover them.
  if (rWin.IsCloseable())
    DrawButton(hPS, f.mahFloatBitmaps[(nFlags & FLOAT_CLOSEPRESSED) ? 3 : 0], CloseRect(m));
  if (nFlags & FLOAT_ZOOMABLE) {
    // The picture shows what a click will do: a window zoomed in gets zoom out, index 2, or 5
    // while pressed.
    int nIndex = rWin.IsZoomedIn() ? 2 : 1;
    if (nFlags & FLOAT_ZOOMPRESSED) nIndex += 3;
    DrawButton(hPS, f.mahFloatBitmaps[nIndex], ZoomRect(m));
  }
}

// The buttons drawn again at once (their look follows the mouse).
void RedrawButtons(HWND hWnd, FloatingWindow& rWin, const QXFloatRecords& f) {
  HPS hPS = WinGetPS(hWnd);
  if (!hPS) return;
  // Set for this one call only; left on, the next WM_PAINT would leave out the title and border.
  FloatWinAccess::Flags(rWin) |= FLOAT_BUTTONSONLY;
  DrawFrame(hPS, hWnd, rWin, f);
  FloatWinAccess::Flags(rWin) &= ~FLOAT_BUTTONSONLY;
  WinReleasePS(hPS);
}

// The button under a frame point: FLOAT_CLOSEPRESSED, FLOAT_ZOOMPRESSED or 0.
USHORT ButtonAt(HWND hWnd, FloatingWindow& rWin, const QXFloatRecords& f, MPARAM mp1) {
  Metrics m = FrameMetrics(hWnd, f);
  // The casts keep the sign: with the mouse captured, a point left of or below the frame is
  // negative, and -5 would otherwise read as 65531.
  LONG nX = (short)SHORT1FROMMP(mp1), nY = (short)SHORT2FROMMP(mp1);
  if (rWin.IsCloseable() && Inside(CloseRect(m), nX, nY)) return FLOAT_CLOSEPRESSED;
  if ((FloatWinAccess::Flags(rWin) & FLOAT_ZOOMABLE) && Inside(ZoomRect(m), nX, nY))
    return FLOAT_ZOOMPRESSED;
  return 0;
}

void ZoomAndResize(FloatingWindow& rWin) {
  rWin.Zoom();
  rWin.Resize();
}

BOOL IsOfThisQueue(HWND hWnd) {
  QXDATA* d = internal::Data();
  return d && WinQueryWindowULong(hWnd, QWL_HMQ) == d->mhMQ;
}

// The focus back from the floating window to where it came from, or to the application.
void ReturnFocus(FloatingWindow& rWin, HWND hPrevious, QXFloatRecords& f) {
  QXDATA* d = internal::Data();
  // Dropped even when the focus stays put, so that no later deactivation is sent to that frame on
  // account of this record.
  f.mhHeldBackFrame = 0;
  // If the focus has meanwhile moved elsewhere, it is left there.
  if (!d || WinQueryFocus(HWND_DESKTOP) != rWin.GethWnd()) return;
  HWND hTarget = hPrevious;
  if (!hTarget || !WinIsWindow(d->mhAB, hTarget) || !IsOfThisQueue(hTarget) ||
      internal::FloatingWindowFromHWND(hTarget))
    hTarget = internal::AppClientWnd();
  if (hTarget) WinSetFocus(HWND_DESKTOP, hTarget);
}

void FollowActivation(BOOL bOn, QXFloatRecords& f) {
  QXDATA* d = internal::Data();
  if (!d) return;
  // Acts only on a real change: on while the application frame is inactive and no modal count
  // stands, or off while it is active.
  if (!((bOn && !f.mbAppFrameActive && !d->mnModalCount) || (!bOn && f.mbAppFrameActive))) return;
  if (HWND hApp = internal::AppFrameWnd()) WinSendMsg(hApp, WM_ACTIVATE, MPFROMSHORT(bOn), 0);
  // Read after the send above, which may change it. WorkWinFrameProc clears it on activation, but
  // on a deactivation with mbFloatFocus set it swallows the message and records the frame; this
  // second send then gets through.
  HWND hHeld = f.mhHeldBackFrame;
  if (hHeld && WinIsWindow(d->mhAB, hHeld))
    WinSendMsg(hHeld, WM_ACTIVATE, MPFROMSHORT(bOn), 0);
}

MRESULT Previous(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  QXFloatRecords* f = internal::FloatRecords();
  PFNWP pfn = f ? f->mpfnFrameProc : nullptr;
  return pfn ? pfn(hWnd, nMsg, mp1, mp2) : WinDefWindowProc(hWnd, nMsg, mp1, mp2);
}

// The part inside the title and the border (bClient), or the frame around a client.
void CalcFrameRect(RECTL& r, BOOL bClient, const QXFloatRecords& f) {
  // The two directions are exact inverses. With border 1 and title 12, a frame of 0, 0, 200, 100
  // gives a client of 1, 1, 199, 87, and back.
  LONG nSign = bClient ? 1 : -1;
  r.xLeft += nSign * f.mnFloatBorder;
  r.xRight -= nSign * f.mnFloatBorder;
  r.yBottom += nSign * f.mnFloatBorder;
  r.yTop -= nSign * (f.mnFloatBorder + f.mnFloatTitle);
}

}  // namespace

MRESULT EXPENTRY FloatProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  QXFloatRecords* f = internal::FloatRecords();
  FloatingWindow* pWin = internal::FloatingWindowFromHWND(hWnd);
  // The lookup goes through the floating window list, so messages before ImplInitFloatWin inserts
  // the window, or after its destructor removes it, go to the platform's procedure.
  if (!f || !pWin) return Previous(hWnd, nMsg, mp1, mp2);
  FloatingWindow& r = *pWin;
  USHORT& rFlags = FloatWinAccess::Flags(r);
  BOOL& rTracking = FloatWinAccess::Tracking(r);
  switch (nMsg) {
    case WM_PAINT: {
      HPS hPS = WinBeginPaint(hWnd, 0, nullptr);
      if (hPS) {
        DrawFrame(hPS, hWnd, r, *f);
        WinEndPaint(hPS);
      }
      return 0;
    }
    case WM_ERASEBACKGROUND: return 0;
    case WM_SETWINDOWPARAMS: {
      // The platform stores the new text first; the repaint then reads it back in DrawTitle.
      MRESULT nResult = Previous(hWnd, nMsg, mp1, mp2);
      const WNDPARAMS* pParams = static_cast<const WNDPARAMS*>(PVOIDFROMMP(mp1));
      if (pParams && (pParams->fsStatus & WPM_TEXT)) WinInvalidateRect(hWnd, nullptr, FALSE);
      return nResult;
    }
    case WM_ACTIVATE:
      // The application window's title shows the activation, not the floating window's.
      WinSetWindowULong(hWnd, QWL_HWNDFOCUSSAVE, 0);
      if (SHORT1FROMMP(mp1) && !f->mbAppFrameActive)
        WinPostMsg(hWnd, QXM_FLOATFRAMEACTIVATE, MPFROMSHORT(TRUE), 0);
      return (MRESULT)1;
    case WM_FOCUSCHANGE: {
      WinSetWindowULong(hWnd, QWL_HWNDFOCUSSAVE, 0);
      BOOL bGaining = SHORT1FROMMP(mp2) != 0;
      // The flag covers only the deactivation belonging to this move. Left set, WorkWinFrameProc
      // would swallow a later one.
      if (bGaining) f->mbFloatFocus = FALSE;
      HWND hOther = HWNDFROMMP(mp1);
      // Only a focus change to or from outside this queue matters to the application's title;
      // moves between its own windows post nothing.
      if (!hOther || !IsOfThisQueue(hOther))
        WinPostMsg(hWnd, QXM_FLOATFRAMEACTIVATE, MPFROMSHORT(bGaining), 0);
      break;
    }
    case WM_CLOSE: return WinSendMsg(r.GethWnd(), WM_CLOSE, mp1, mp2);
    case WM_CALCFRAMERECT: {
      MRESULT nResult = Previous(hWnd, nMsg, mp1, mp2);
      if (RECTL* pRect = static_cast<RECTL*>(PVOIDFROMMP(mp1)))
        CalcFrameRect(*pRect, SHORT1FROMMP(mp2) != 0, *f);
      return nResult;
    }
    case WM_QUERYTRACKINFO: {
      MRESULT nResult = Previous(hWnd, nMsg, mp1, mp2);
      if (TRACKINFO* pInfo = static_cast<TRACKINFO*>(PVOIDFROMMP(mp2)))
        pInfo->ptlMinTrackSize.y = f->mnFloatTitle + 2 * f->mnFloatBorder;
      return nResult;
    }
    case WM_BUTTON1DBLCLK:
      // A second press on a button is a press; elsewhere a zoomable window zooms.
      if (!ButtonAt(hWnd, r, *f, mp1)) {
        if (!(rFlags & FLOAT_ZOOMABLE)) break;
        ZoomAndResize(r);
        return (MRESULT)1;
      }
      [[fallthrough]];
    case WM_BUTTON1DOWN: {
      USHORT nButton = ButtonAt(hWnd, r, *f, mp1);
      // A press off the buttons starts the platform's own move loop.
      if (!nButton) return Previous(hWnd, WM_TRACKFRAME, MPFROMSHORT(TF_MOVE), 0);
      rFlags = (USHORT)((rFlags & ~(FLOAT_CLOSEPRESSED | FLOAT_ZOOMPRESSED)) | nButton);
      // Remembers which button is held, while the pressed flag in rFlags comes and goes with the
      // mouse.
      rTracking = nButton;
      RedrawButtons(hWnd, r, *f);
      // Without the capture, a release outside the frame would not arrive here and the button
      // would stay held.
      WinSetCapture(HWND_DESKTOP, hWnd);
      return (MRESULT)1;
    }
    case WM_MOUSEMOVE:
      if (rTracking) {
        // The pressed look follows the mouse in and out of the button held.
        USHORT nLook = ButtonAt(hWnd, r, *f, mp1) == rTracking ? (USHORT)rTracking : 0;
        // Redraws only when the look changes, not on each mouse move.
        if (nLook != (rFlags & (FLOAT_CLOSEPRESSED | FLOAT_ZOOMPRESSED))) {
          rFlags = (USHORT)((rFlags & ~(FLOAT_CLOSEPRESSED | FLOAT_ZOOMPRESSED)) | nLook);
          RedrawButtons(hWnd, r, *f);
        }
        return (MRESULT)1;
      }
      break;
    case WM_BUTTON1UP:
      if (rTracking) {
        USHORT nOver = ButtonAt(hWnd, r, *f, mp1);
        BOOL bOnHeld = nOver == rTracking;
        // The hold ends before the capture is released and before any action runs, so messages
        // these cause find no button held.
        rTracking = 0;
        WinSetCapture(HWND_DESKTOP, 0);
        rFlags &= ~(FLOAT_CLOSEPRESSED | FLOAT_ZOOMPRESSED);
        RedrawButtons(hWnd, r, *f);
        if (bOnHeld && nOver == FLOAT_ZOOMPRESSED)
          ZoomAndResize(r);
        else if (bOnHeld && nOver == FLOAT_CLOSEPRESSED)
          WinPostMsg(r.GethWnd(), WM_CLOSE, 0, 0);
        return (MRESULT)1;
      }
      break;
    case QXM_FLOATFOCUSRETURN: ReturnFocus(r, HWNDFROMMP(mp1), *f); return 0;
    case QXM_FLOATFRAMEACTIVATE: FollowActivation(SHORT1FROMMP(mp1) != 0, *f); return 0;
    case QXM_FLOATACTIVATE: {
      BOOL bOn = SHORT1FROMMP(mp1) != 0;
      SysWinAccess::Active(r) = bOn;
      if (bOn)
        r.Activate();
      else
        r.Deactivate();
      // Activate or Deactivate may have destroyed the window, so it is looked up again by handle
      // and r is not touched.
      if (internal::FloatingWindowFromHWND(hWnd)) WinInvalidateRect(hWnd, nullptr, FALSE);
      return 0;
    }
    default: break;
  }
  return Previous(hWnd, nMsg, mp1, mp2);
}
