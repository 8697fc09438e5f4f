// SplitBar: a splitter in the room of a scroll bar, dividing it between two scroll bars at
// the split; the scroll bars it makes itself are its own.
#include <new>

#include "controls/ControlsImpl.h"

#include "resource/ResImpl.h"

SplitBar::SplitBar(Window* pParent, WindowStyle nStyle)
    : Splitter(RSC_SPLITBAR, pParent, nStyle) {
  ImplInitSplitBar(nStyle, nullptr, nullptr);
}

SplitBar::SplitBar(Window* pParent, const ResId& rResId)
    : SplitBar(pParent, rResId, internal::ResErrorCount()) {}

SplitBar::SplitBar(Window* pParent, const ResId& rResId, ULONG nErrorsBefore)
    : Splitter(pParent, internal::Typed(rResId, RSC_SPLITBAR), RES_KEEPOPEN) {
  WindowStyle nStyle = rResId.GetStyle();
  ScrollBar* pBar1 = nullptr;
  ScrollBar* pBar2 = nullptr;
  USHORT nWidth = 0;
  BOOL bWidth = FALSE;
  BOOL bOk = internal::ResErrorCount() == nErrorsBefore && IsResOpen() &&
             ImplReadRes(pBar1, pBar2, nWidth, bWidth);
  if (!bOk) {
    // Reported once; the scroll bars of a broken record go with it, and the bar is left
    // hidden with scroll bars of its own.
    if (internal::ResErrorCount() == nErrorsBefore) internal::ResError();
    if (IsResOpen()) CloseRes();
    delete pBar1;
    delete pBar2;
    ImplInitSplitBar(nStyle, nullptr, nullptr);
    return;
  }
  ImplInitSplitBar(nStyle, pBar1, pBar2);
  Resize();
  if (bWidth) ChangeSplitWidthPixel(nWidth);
  CloseRes();
  if (!(nStyle & WINSTYLE_HIDE)) Show();
}

// The mask, the split width and the embedded scroll bar records; FALSE when they do not fit
// (or a scroll bar's record failed), with the scroll bars made so far in rpBar1 and rpBar2.
BOOL SplitBar::ImplReadRes(ScrollBar*& rpBar1, ScrollBar*& rpBar2, USHORT& rnWidth,
                           BOOL& rbWidth) {
  ResMgr& rMgr = *GetResManager();
  USHORT nMask = 0;
  if (!internal::ReadResWords(rMgr, &nMask, 1)) return FALSE;
  if (nMask & 0x0001) {
    if (!internal::ReadResWords(rMgr, &rnWidth, 1)) return FALSE;
    rbWidth = TRUE;
  }
  for (int i = 0; i < 2; ++i) {
    if (!(nMask & (0x0002 << i))) continue;
    const BYTE* p = internal::EmbeddedRecord(rMgr, RSC_SCROLLBAR);
    if (!p) return FALSE;
    ULONG nErrors = internal::ResErrorCount();
    ScrollBar* pBar = new (std::nothrow) ScrollBar(this, ResId(const_cast<BYTE*>(p)));
    (i ? rpBar2 : rpBar1) = pBar;
    if (!pBar || internal::ResErrorCount() != nErrors) return FALSE;
    rMgr.Increment(internal::ReadU16(p + 4));
  }
  return TRUE;
}

void SplitBar::ImplInitSplitBar(WindowStyle nStyle, ScrollBar* pBar1, ScrollBar* pBar2) {
  mnScrollBarStyle = nStyle & 0x6000;
  mnSplitWidth = (USHORT)(internal::SplitterSysValue(mbHorz ? SV_CYHSCROLL : SV_CXVSCROLL) / 4);
  mpScrollBar1 = mpScrollBar2 = nullptr;
  mbOwnsBar1 = mbOwnsBar2 = 0;
  ChangeScrollBar1(pBar1);
  ChangeScrollBar2(pBar2);
  ChangeSplitPosPixel(0);
}

SplitBar::~SplitBar() {
  if (mbOwnsBar1) delete mpScrollBar1;
  if (mbOwnsBar2) delete mpScrollBar2;
  mpScrollBar1 = mpScrollBar2 = nullptr;
}

// The slot takes pNew, or a scroll bar of the bar's own when pNew is null. The previous one
// is answered unless the bar owned it (then it is deleted and null is answered).
ScrollBar* SplitBar::ImplChangeScrollBar(BOOL bSecond, ScrollBar* pNew) {
  ScrollBar*& rpSlot = bSecond ? mpScrollBar2 : mpScrollBar1;
  BYTE& rbOwned = bSecond ? mbOwnsBar2 : mbOwnsBar1;
  ScrollBar* pOld = rpSlot;
  if (rbOwned) {
    delete pOld;
    pOld = nullptr;
  }
  rpSlot = pNew;
  rbOwned = 0;
  if (!pNew) {
    // Of the bar's orientation, whose bit the scroll bar style leaves out.
    rpSlot = new (std::nothrow)
        ScrollBar(this, (WindowStyle)(mnScrollBarStyle | (mbHorz ? WINSTYLE_HORZ : 0)));
    if (rpSlot) {
      rpSlot->Show();
      rbOwned = 1;
    }
  }
  return pOld;
}

ScrollBar* SplitBar::ChangeScrollBar1(ScrollBar* pScrollBar) {
  ScrollBar* pOld = ImplChangeScrollBar(FALSE, pScrollBar);
  Size aOut = GetOutputSizePixel();
  if (mpScrollBar1)
    mpScrollBar1->SetPosSizePixel(Point(0, 0), mbHorz ? Size((short)mnBarSplitPos, aOut.Height())
                                                      : Size(aOut.Width(), (short)mnBarSplitPos));
  return pOld;
}

ScrollBar* SplitBar::ChangeScrollBar2(ScrollBar* pScrollBar) {
  ScrollBar* pOld = ImplChangeScrollBar(TRUE, pScrollBar);
  ScrollBar* pBar1 = mpScrollBar1;
  mpScrollBar1 = nullptr;  // only scroll bar 2 moves
  ImplPlaceScrollBars(FALSE);
  mpScrollBar1 = pBar1;
  return pOld;
}

// Scroll bar 2 from the split to the bar's end.
void SplitBar::ImplPlaceScrollBars(BOOL bGrew) {
  Size aOut = GetOutputSizePixel();
  // Along the split (x with the horizontal flag) and across it.
  long nLen = mbHorz ? aOut.Width() : aOut.Height();
  short nAcross = mbHorz ? aOut.Height() : aOut.Width();
  long nB = mnBarSplitPos, nHalf = mnSplitWidth / 2;
  long nEnd1 = nB ? nB - nHalf : -(long)mnSplitWidth;
  long nStart2 = nB ? nB + nHalf : (long)mnSplitWidth;
  auto along = [&](long nAlong) {
    return mbHorz ? Size((short)nAlong, nAcross) : Size(nAcross, (short)nAlong);
  };
  auto place1 = [&] {
    if (mpScrollBar1) mpScrollBar1->SetPosSizePixel(Point(0, 0), along(nEnd1));
  };
  auto place2 = [&] {
    if (!mpScrollBar2) return;
    Point aPos = mbHorz ? Point((short)nStart2, 0) : Point(0, (short)nStart2);
    mpScrollBar2->SetPosSizePixel(aPos, along(nLen - nStart2));
  };
  if (bGrew) {
    place1();
    place2();
  } else {
    place2();
    place1();
  }
}

short SplitBar::ChangeSplitPosPixel(short nPos) {
  short nOld = mnSplitPos;
  if (nPos == nOld || !mpDragWin) return nOld;
  Size aOut = GetOutputSizePixel();
  long nW = aOut.Width(), nH = aOut.Height();
  Point aIn = ScreenToOutputPixel(
      mpDragWin->OutputToScreenPixel(mbHorz ? Point(nPos, 0) : Point(0, nPos)));
  long nB = mbHorz ? aIn.X() : aIn.Y();
  if (mbHorz ? nB >= nW : nB > nH) return nOld;  // beyond the bar's end
  // Open only away from both ends by more than the bar is thick.
  BOOL bOpen = mbHorz ? (nH < nB && nB < nW - nH) : (nW < nB && nB < nH - nW);
  if (bOpen) {
    mnSplitPos = nPos;
  } else {
    nB = 0;
    mnSplitPos = mbHorz ? maDragRect.Left() : maDragRect.Top();
  }
  mnBarSplitPos = (USHORT)nB;
  ImplPlaceScrollBars(mnSplitPos > nOld);
  Split();
  return nOld;
}

// The new width takes effect at once, at the current split.
USHORT SplitBar::ChangeSplitWidthPixel(USHORT nWidth) {
  USHORT nOld = mnSplitWidth;
  mnSplitWidth = nWidth;
  ImplPlaceScrollBars(FALSE);
  return nOld;
}

// Both scroll bars are placed again: a platform child keeps its distance from the parent's
// bottom edge, so a bar that grows would otherwise move them away from its top.
void SplitBar::Resize() {
  Size aOut = GetOutputSizePixel();
  long nLen = mbHorz ? aOut.Width() : aOut.Height();
  if (nLen < (long)mnBarSplitPos + mnSplitWidth + 8) ChangeSplitPosPixel(0);
  ImplPlaceScrollBars(FALSE);
}
