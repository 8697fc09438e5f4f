// MDIApplication: the arrangements of the MDI windows inside the MDI client (tiled, side by
// side, one above the other, cascaded, the icons in rows), closing them all, and the
// activation through the MDI window list.
#include <unordered_set>
#include <vector>

#include "window/FrameWinImpl.h"

namespace {

// The icon row along the client's bottom while any MDI window is minimized.
constexpr LONG kIconRowHeight = 84;
constexpr LONG kIconStep = 100, kIconRowWidth = 200;
// Beyond 254 columns of 254 windows the rest keep their places.
constexpr ULONG kMaxColumns = 254;

struct Client {
  LONG mnWidth = 0, mnHeight = 0, mnIconRow = 0, mnTitle = 0, mnSteps = 1;
};

Client TheClient(QXDATA& d) {
  Client a;
  a.mnWidth = d.mnMDIClientWidth;
  a.mnHeight = d.mnMDIClientHeight;
  a.mnTitle = d.mnTitleHeight;
  a.mnSteps = d.mnCascadeSteps ? d.mnCascadeSteps : 1;
  if (d.mpMDIWinList)
    for (ULONG i = 0; i < d.mpMDIWinList->Count(); ++i)
      if (static_cast<WorkWindow*>(d.mpMDIWinList->GetObject(i))->IsMinimized()) {
        a.mnIconRow = kIconRowHeight;
        break;
      }
  return a;
}

BOOL IsMinimizedFrame(HWND hFrame) {
  SWP aSwp{};
  return WinQueryWindowPos(hFrame, &aSwp) && (aSwp.fl & SWP_MINIMIZE);
}

// The MDI windows on the client in z-order, from the top (or the bottom); bMinimized chooses
// the visible minimized ones instead of the visible others.
std::vector<MDIWindow*> Windows(QXDATA& d, BOOL bMinimized, BOOL bFromBottom = FALSE) {
  std::vector<MDIWindow*> a;
  if (!d.mhMDIClient) return a;
  HWND h = WinQueryWindow(d.mhMDIClient, bFromBottom ? QW_BOTTOM : QW_TOP);
  for (; h; h = WinQueryWindow(h, bFromBottom ? QW_PREV : QW_NEXT)) {
    MDIWindow* p = internal::MDIWindowFromHWND(h);
    if (p && p->IsVisible() && IsMinimizedFrame(h) == bMinimized) a.push_back(p);
  }
  return a;
}

void Place(MDIWindow* p, LONG nX, LONG nY, LONG nW, LONG nH) {
  p->SetPosSizePixel(Point((short)nX, (short)nY), Size((short)nW, (short)nH));
}

// Side by side (bVertical) or one above the other, each the client's height (width) less
// the icon row.
void Line(MDIApplication& rApp, BOOL bVertical) {
  QXDATA* d = internal::Data();
  if (!d) return;
  Client c = TheClient(*d);
  std::vector<MDIWindow*> a = Windows(*d, FALSE);
  if (a.empty() || c.mnWidth <= 0 || c.mnHeight <= 0) return;
  internal::PosBatch aBatch;
  if (c.mnIconRow) rApp.Arrange();
  LONG n = (LONG)a.size(), nFree = c.mnHeight - c.mnIconRow;
  for (LONG i = 0; i < n; ++i) {
    if (bVertical)
      Place(a[i], i * (c.mnWidth / n), 0, c.mnWidth / n, nFree);
    else
      Place(a[i], 0, i * (nFree / n), c.mnWidth, nFree / n);
  }
}

}  // namespace

void MDIApplication::Vertical() { Line(*this, TRUE); }
void MDIApplication::Horizontal() { Line(*this, FALSE); }

void MDIApplication::Tile() {
  QXDATA* d = internal::Data();
  if (!d) return;
  Client c = TheClient(*d);
  std::vector<MDIWindow*> a = Windows(*d, FALSE);
  if (a.empty() || c.mnWidth <= 0 || c.mnHeight <= 0) return;
  if (a.size() < 3) {
    Vertical();
    return;
  }
  internal::PosBatch aBatch;
  if (c.mnIconRow) Arrange();
  ULONG n = (ULONG)a.size(), k = 1;
  while (k < kMaxColumns && k * k < n) ++k;
  ULONG nPlaced = n < k * k ? n : k * k;
  ULONG g = k * k - nPlaced, r, s;
  if (k > g) {
    r = k;
    s = g;
  } else {
    r = k - 1;
    s = g - k;
  }
  LONG nColWidth = c.mnWidth / (LONG)k, nFree = c.mnHeight - c.mnIconRow, nX = 0;
  ULONG nNext = 0;
  for (ULONG j = 0; j < k && nNext < nPlaced; ++j, nX += nColWidth) {
    ULONG nRows = j < s ? r - 1 : r;
    if (!nRows) continue;
    LONG nRowHeight = nFree / (LONG)nRows;
    for (ULONG i = 0; i < nRows && nNext < nPlaced; ++i) {
      // The last of a column takes the rest down to the icon row.
      LONG nH = i + 1 == nRows ? nFree - nRowHeight * (LONG)i : nRowHeight;
      Place(a[nNext++], nX, nRowHeight * (LONG)i, nColWidth, nH);
    }
  }
}

void MDIApplication::Cascade() {
  QXDATA* d = internal::Data();
  if (!d) return;
  Client c = TheClient(*d);
  if (c.mnWidth <= 0 || c.mnHeight <= 0) return;
  internal::PosBatch aBatch;
  Arrange();
  LONG nStep = c.mnTitle * c.mnSteps;
  LONG nW = c.mnWidth - nStep, nH = c.mnHeight - nStep;
  LONG nCounter = 0;
  for (MDIWindow* p : Windows(*d, FALSE, TRUE)) {
    LONG nOffset = nCounter * c.mnTitle;
    if (nOffset + nH > c.mnHeight) {
      nOffset = 0;
      nCounter = 1;
    } else {
      ++nCounter;
    }
    Place(p, nOffset, nOffset, nW, nH);
  }
}

void MDIApplication::Arrange() {
  QXDATA* d = internal::Data();
  if (!d) return;
  BOOL bScreenWide = d->mnMDIClientWidth == d->mnScreenWidth;
  LONG nStartX = bScreenWide ? 35 : 43, nRow = bScreenWide ? 84 : 85;
  LONG nX = nStartX, nY = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
  internal::PosBatch aBatch;
  for (MDIWindow* p : Windows(*d, TRUE)) {
    aBatch.Add(SWP{SWP_MOVE, 0, 0, nY, nX, 0, p->GethFrameWnd(), 0, 0}, FALSE);
    if (d->mnMDIClientWidth < nX + kIconRowWidth) {
      nX = nStartX;
      nY += nRow;
    } else {
      nX += kIconStep;
    }
  }
}

BOOL MDIApplication::CloseAll() {
  QXDATA* d = internal::Data();
  if (!d || !d->mhMDIClient) return TRUE;
  // Close may destroy windows (the walk starts again) or only hide them (they are still
  // there): each window is asked once, known by its frame, whose handle is never reused.
  std::unordered_set<HWND> aAsked;
  for (;;) {
    MDIWindow* pNext = nullptr;
    for (HWND h = WinQueryWindow(d->mhMDIClient, QW_TOP); h && !pNext;
         h = WinQueryWindow(h, QW_NEXT)) {
      MDIWindow* p = internal::MDIWindowFromHWND(h);
      if (p && p->IsCloseable() && !aAsked.count(h))
        pNext = p;
    }
    if (!pNext) return TRUE;
    aAsked.insert(pNext->GethFrameWnd());
    if (!pNext->Close()) return FALSE;
  }
}

MDIWindow* MDIApplication::ChangeActiveWindow(MDIWindow* pWin) {
  QXDATA* d = internal::Data();
  if (!d) return nullptr;
  MDIWindow* pOld = d->mpActiveMDIWin;
  if (pWin && d->mpMDIWinList && d->mpMDIWinList->GetPos(pWin) != CONTAINER_ENTRY_NOTFOUND)
    pWin->ToTop();
  return pOld;
}

MDIWindow* MDIApplication::ActivateNextWindow() {
  QXDATA* d = internal::Data();
  if (!d || !d->mpMDIWinList || !d->mpMDIWinList->Count()) return d ? d->mpActiveMDIWin : nullptr;
  ULONG nPos = d->mpActiveMDIWin ? d->mpMDIWinList->GetPos(d->mpActiveMDIWin)
                                 : CONTAINER_ENTRY_NOTFOUND;
  ULONG nNext = nPos == CONTAINER_ENTRY_NOTFOUND || nPos + 1 >= d->mpMDIWinList->Count()
                    ? 0
                    : nPos + 1;
  static_cast<MDIWindow*>(d->mpMDIWinList->GetObject(nNext))->ToTop();
  return d->mpActiveMDIWin;
}

USHORT MDIApplication::GetVisibleWindowCount() const {
  QXDATA* d = internal::Data();
  return d ? (USHORT)internal::VisibleMDICount(*d) : 0;
}
