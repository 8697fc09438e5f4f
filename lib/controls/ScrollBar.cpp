// ScrollBar over a PM scroll bar: the range, thumb and sizes kept here and sent to PM, and
// PM's scroll commands turned into Scroll and EndScroll with their deltas.
#include <utility>

#include "controls/ControlsImpl.h"

#include "resource/ResImpl.h"

using internal::Send;

ScrollBar::ScrollBar(Window* pParent, WindowStyle nStyle)
    : Control(RSC_SCROLLBAR, pParent, nStyle) {
  ImplInitScrollBar(nStyle);
}

// Six values: minimum, maximum, thumb position, page size, line size, visible size.
ScrollBar::ScrollBar(Window* pParent, const ResId& rResId)
    : Control(pParent, internal::Typed(rResId, RSC_SCROLLBAR), RES_KEEPOPEN) {
  ImplInitScrollBar(rResId.GetStyle());
  USHORT a[6];
  if (!ImplReadWords(a, 6)) return;
  short nMin = (short)a[0], nMax = (short)a[1], nPos = (short)a[2], nPage = (short)a[3],
        nLine = (short)a[4];
  USHORT nVisible = a[5];
  // The range and visible size go in before the thumb, because ChangeThumbPos limits its value
  // with ImplMaxPos. With a range of 0 to 100 and a visible size of 20, a stored position of 90
  // becomes 80; set earlier, it would have passed as 90.
  ChangeRange(Range(nMin, nMax));
  ChangeLineSize(nLine);
  ChangePageSize(nPage);
  ChangeVisibleSize(nVisible);
  ChangeThumbPos(nPos);
  CloseRes();
}

void ScrollBar::ImplInitScrollBar(WindowStyle nStyle) {
  mnMin = 0;
  mnMax = 100;
  mnPageSize = 1;
  mnLineSize = 1;
  mnVisibleSize = 0;
  mnDragPos = mnLastPos = mnDelta = mnAccDelta = 0;
  meScrollType = SCROLL_NONE;
  mbDragging = 0;
  mbLiveDrag = (nStyle & WINSTYLE_DRAG) ? 1 : 0;
  // Set apart from the fields above, so that PM is told.
  mnMax = 0;
  // With mnMax at 0 the new range differs from the stored one; otherwise ChangeRange would return
  // early and ImplSetScrollBar would not run.
  ChangeRange(Range(0, 100));
  ChangeThumbPos(0);
}

void ScrollBar::Scroll() { maScrollHdl.Call(this); }
void ScrollBar::EndScroll() { maEndScrollHdl.Call(this); }

Link ScrollBar::ChangeScrollHdl(const Link& rLink) {
  return std::exchange(maScrollHdl, rLink);
}

Link ScrollBar::ChangeEndScrollHdl(const Link& rLink) {
  return std::exchange(maEndScrollHdl, rLink);
}

// The highest thumb position, never below mnMin. A range of 0 to 100 with a visible size of 20
// gives 80; a size of 101 gives -1, which is raised to 0. The subtraction is done in long so that
// it cannot wrap a short.
short ScrollBar::ImplMaxPos() const {
  long nLast = (long)mnMax - (long)mnVisibleSize;
  return (short)(nLast < mnMin ? mnMin : nLast);
}

// The range and the thumb size to PM; a visible size past the range covers it all.
void ScrollBar::ImplSetScrollBar() {
  internal::Suppress aSuppress(*this);
  Send(*this, SBM_SETSCROLLBAR, MPFROMSHORT(GetThumbPos()), MPFROM2SHORT(mnMin, ImplMaxPos()));
  if (!mnVisibleSize) return;
  // For a range of 0 to 100, a visible size of 200 is stored as 101, and the next
  // ChangeVisibleSize returns that 101 as the old value.
  if (mnMin >= (long)mnMax - (long)mnVisibleSize) mnVisibleSize = (USHORT)(mnMax - mnMin + 1);
  Send(*this, SBM_SETTHUMBSIZE, MPFROM2SHORT(mnVisibleSize, mnMax - mnMin));
}

Range ScrollBar::ChangeRange(const Range& rRange) {
  Range aOld = GetRange();
  if (rRange.Min() == mnMin && rRange.Max() == mnMax) return aOld;
  // Negative bounds become 0 and a maximum below the minimum is raised to it, so -5 to 50 is kept
  // as 0 to 50, and 30 to 10 as 30 to 30.
  mnMin = rRange.Min() < 0 ? 0 : rRange.Min();
  mnMax = rRange.Max() < 0 ? 0 : rRange.Max();
  if (mnMax < mnMin) mnMax = mnMin;
  ImplSetScrollBar();
  return aOld;
}

short ScrollBar::ChangeThumbPos(short nPos) {
  short nOld = GetThumbPos();
  if (nPos == nOld) return nOld;
  short nMaxPos = ImplMaxPos();
  if (nPos > nMaxPos) nPos = nMaxPos;
  if (nPos < mnMin) nPos = mnMin;
  {
    internal::Suppress aSuppress(*this);
    Send(*this, SBM_SETPOS, MPFROMSHORT(nPos));
  }
  // Slider moves are measured from here, so a position set by the program does not count as part
  // of the next drag.
  mnLastPos = nPos;
  return nOld;
}

short ScrollBar::GetThumbPos() const {
  // In a live drag the last tracked position is the answer, so a handler run by Scroll sees the
  // position that its delta led to.
  if (mbDragging) return mnDragPos;
  return (short)SHORT1FROMMR(Send(*this, SBM_QUERYPOS));
}

short ScrollBar::ChangeLineSize(short nSize) {
  short nOld = mnLineSize;
  mnLineSize = nSize;
  return nOld;
}

short ScrollBar::ChangePageSize(short nSize) {
  short nOld = mnPageSize;
  mnPageSize = nSize;
  return nOld;
}

USHORT ScrollBar::ChangeVisibleSize(USHORT nSize) {
  USHORT nOld = mnVisibleSize;
  if (nSize == nOld) return nOld;
  // A size with the top bit set would be negative as a short, so it is held to 32767.
  mnVisibleSize = (nSize & 0x8000) ? 0x7FFF : nSize;
  ImplSetScrollBar();
  return nOld;
}

// One PM scroll command (SB_*) with the position PM reports.
void ScrollBar::ImplAction(USHORT nCommand, short nPos) {
  short nMaxPos = ImplMaxPos();
  short nCur = GetThumbPos();
  // The signed distance of one step, cut short at the ends. With a size of 10, going up from 5 in
  // a range starting at 0 gives -5, and going down from 75 with a last position of 80 gives 5.
  auto step = [&](short nSize, BOOL bUp) -> short {
    if (bUp) return (long)nCur - nSize < mnMin ? (short)(mnMin - nCur) : (short)-nSize;
    return (long)nCur + nSize > nMaxPos ? (short)(nMaxPos - nCur) : nSize;
  };
  auto report = [&](ScrollType eType, short nDelta) {
    meScrollType = eType;
    mnDelta = nDelta;
    mnAccDelta = (short)(mnAccDelta + nDelta);
  };
  switch (nCommand) {
    case SB_LINEUP:
    case SB_LINEDOWN:
    case SB_PAGEUP:
    case SB_PAGEDOWN: {
      BOOL bLine = nCommand <= SB_LINEDOWN, bUp = nCommand == SB_LINEUP || nCommand == SB_PAGEUP;
      // The cast needs the first ScrollType values to match the SB_* line and page commands, and
      // bLine needs the line commands numbered below the page ones.
      report((ScrollType)nCommand, step(bLine ? mnLineSize : mnPageSize, bUp));
      // The thumb moves before Scroll, so the handler already reads the new position.
      ChangeThumbPos((short)(nCur + mnDelta));
      Scroll();
      meScrollType = SCROLL_NONE;
      mnDelta = 0;
      break;
    }
    case SB_SLIDERTRACK:
      if (!mbLiveDrag) break;
      report(SCROLL_DRAG, (short)(nPos - mnLastPos));
      mnLastPos = mnDragPos = nPos;
      mbDragging = 1;
      Scroll();
      meScrollType = SCROLL_NONE;
      mnDelta = 0;
      break;
    case SB_SLIDERPOSITION:
      if (!mbLiveDrag) {
        report(SCROLL_DRAG, (short)(nPos - mnLastPos));
        mnLastPos = nPos;
        Scroll();
        meScrollType = SCROLL_NONE;
        mnDelta = 0;
      }
      // EndScroll gets the whole distance, not the last part: a live drag from 10 over 14 to 17
      // reports 4 and 3 to Scroll, then 7 here.
      mnDelta = mnAccDelta;
      EndScroll();
      mnDelta = mnAccDelta = mnDragPos = 0;
      mbDragging = 0;
      break;
    case SB_ENDSCROLL:
      mnDelta = mnAccDelta;
      EndScroll();
      mnDelta = mnAccDelta = 0;
      mnLastPos = GetThumbPos();
      break;
    default: break;
  }
}
