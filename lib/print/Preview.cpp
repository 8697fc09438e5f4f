// Preview: a window playing recorded pages of its printer part at a zoom, cut to the paper's
// printable area; pages are asked of the application when they are not at hand.
#include <new>
#include <utility>

#include "print/PrintImpl.h"

namespace {

// The grey of a colour: 30 % red, 59 % green, 11 % blue, in unsigned truncating terms.
Color Grey(const Color& r) {
  // Each term truncates by itself, so 255 in all three channels gives 76 + 150 + 28 = 254.
  unsigned g = unsigned(r.GetRed()) * 30 / 100 + unsigned(r.GetGreen()) * 59 / 100 +
               unsigned(r.GetBlue()) * 11 / 100;
  return Color(USHORT(g), USHORT(g), USHORT(g));
}

Fraction Smaller(const Fraction& a, const Fraction& b) { return b < a ? b : a; }

}  // namespace

Preview::Preview(Window* pParent, WindowStyle nStyle) : Window(pParent, nStyle), Printer() {
  SetPageQueueSize(1);
  // A zero numerator stands for fitting the whole paper into the window; ImplHook works out the
  // real scale while painting.
  ChangeZoomFactor(Fraction(0, 1));
}

Preview::~Preview() {
  // Pages are taken out one at a time inside the critical section, which holds up the process's
  // other threads, and deleted outside it. The end marker is not an allocated page and must not be
  // deleted.
  while (PageMetaFile* p = [this] {
    DosEnterCritSec();
    Container* q = GetPageQueue();
    PageMetaFile* pFirst = q && q->Count() ? static_cast<PageMetaFile*>(q->Remove(uint32_t(0))) : nullptr;
    DosExitCritSec();
    return pFirst;
  }())
    if (p != PAGEMETAFILE_END) delete p;
}

void Preview::SetPageQueueSize(USHORT nSize) { Printer::SetPageQueueSize(nSize ? nSize : 1); }

// Stamps the page with its number so that ImplFindPage can find it, then makes room by dropping
// the oldest page when the queue is full. With a size of 1, recording page 4 discards page 3. The
// end marker is never queued here.
void Preview::InsertNewPage(PageMetaFile* pPage) {
  if (pPage == PAGEMETAFILE_END) return;
  pPage->mnPage = mnRequestPage ? mnRequestPage : Printer::GetCurPage();
  PageMetaFile* pOld = nullptr;
  DosEnterCritSec();
  Container* q = GetPageQueue();
  if (q && q->Count() && q->Count() >= GetPageQueueSize())
    pOld = static_cast<PageMetaFile*>(q->Remove(uint32_t(0)));
  DosExitCritSec();
  if (pOld) {
    // The current page pointer only borrows from the queue, so it is cleared before its page is
    // deleted.
    if (pOld == mpCurPage) mpCurPage = nullptr;
    delete pOld;
  }
  Printer::InsertNewPage(pPage);
}

// Locks for each entry and not for the whole scan, checking the index against the count each time.
// The result still belongs to the queue and is valid only while it stays there.
PageMetaFile* Preview::ImplFindPage(USHORT nPage) const {
  Container* q = GetPageQueue();
  if (!q) return nullptr;
  for (uint32_t i = 0;; ++i) {
    DosEnterCritSec();
    PageMetaFile* p = i < q->Count() ? static_cast<PageMetaFile*>(q->GetObject(i)) : nullptr;
    DosExitCritSec();
    if (!p) return nullptr;
    if (p != PAGEMETAFILE_END && p->mnPage == nPage) return p;
  }
}

// Page 0 means no page. A queued page is simply shown; otherwise a one-page preview job runs, in
// which the application's handler draws the page.
USHORT Preview::ChangeCurPage(USHORT nPage) {
  USHORT nOld = mnCurPageNumber;
  mpCurPage = nullptr;
  mnCurPageNumber = nPage;
  if (!nPage) return nOld;
  if ((mpCurPage = ImplFindPage(nPage)) != nullptr) {
    Invalidate();
    return nOld;
  }
  if (!GetPageQueue()) return nOld;  // no printer: nothing can be recorded
  // Has to be set until the job has ended, because InsertNewPage reads it to number the recorded
  // page.
  mnRequestPage = nPage;
  StartJob(String(PRINTER_PREVIEW_JOB));
  StartPage();
  RequestPage();
  EndPage();
  EndJob();
  mnRequestPage = 0;
  // Repaints only if the page turned up. Paint calls this method when it has no page, so
  // invalidating regardless would keep the two triggering each other.
  if ((mpCurPage = ImplFindPage(nPage)) != nullptr) Invalidate();
  return nOld;
}

Fraction Preview::ChangeZoomFactor(const Fraction& rZoom) {
  Fraction aOld = maZoom;
  maZoom = rZoom;
  Invalidate();
  return aOld;
}

Point Preview::ChangePageOffset(const Point& rOffset) {
  Point aOld = maPageOffset;
  maPageOffset = rOffset;
  Invalidate();
  return aOld;
}

void Preview::RequestPage() { maRequestPageHdl.Call(this); }

Link Preview::ChangeRequestPageHdl(const Link& rLink) {
  return std::exchange(maRequestPageHdl, rLink);
}

void Preview::Paint(const Rectangle&) {
  // Nothing is drawn in this pass; if the page can be had, ChangeCurPage invalidates the window
  // and a further paint shows it.
  if (!mpCurPage) {
    ChangeCurPage(mnCurPageNumber);
    return;
  }
  GDIMetaFile& rMtf = mpCurPage->maMtf;
  rMtf.WindStart();
  Link aOldHook = rMtf.ChangeHookHdl(LINK(this, Preview, ImplHook));
  // Makes the first hook call act as if a map mode had just been played, so zoom and clip are set
  // up even for a page that records none.
  mnLastKind = META_MAPMODE_ACTION;
  // The hook and the page change map mode, clip, pen and font on the window; the push and pop keep
  // those changes out of the window's own state.
  Window::Push();
  rMtf.Play(static_cast<Window*>(this));
  Window::Pop();
  rMtf.ChangeHookHdl(aOldHook);
}

// Printer pixels through tenths of a millimetre into the window's logical units at a zoom.
Size Preview::ImplViaTenthMM(const Size& rPrinterPixel, const Fraction& rZoom) {
  Size a = Printer::PixelToLogic(rPrinterPixel, MapMode(MAP_10TH_MM));
  // For example, 300 pixels of a 300 dpi printer are 254 tenths of a millimetre, which at zoom 1/2
  // cover 48 pixels of a 96 dpi window.
  a = Window::LogicToPixel(a, MapMode(MAP_10TH_MM, Point(), rZoom, rZoom));
  return Window::PixelToLogic(a);
}

// The printable area as placed in the window, cut to the bounds of the page's clip. The page
// offset is taken at the effective zoom here as in the origin, so picture and clip agree.
void Preview::ImplClipToPrintable() {
  Size aOff = Printer::LogicToPixel(Size(maPageOffset.X(), maPageOffset.Y()));
  Size o = ImplViaTenthMM(aOff, maEffZoom);
  // The corner is read in the window's current logical units, so the map mode must be in place
  // before this method is called.
  Point aTL = Window::PixelToLogic(Point(0, 0));
  aTL = Point(short(aTL.X() + maPrintOffset.Width() - o.Width()),
              short(aTL.Y() + maPrintOffset.Height() - o.Height()));
  Rectangle r(aTL.X(), aTL.Y(), RECT_EMPTY, RECT_EMPTY);
  // Edges are inclusive, hence the 1 taken off: left 100 and width 50 end at 149. A zero size
  // leaves the edge at RECT_EMPTY.
  if (maPrintSize.Width()) r.Right() = short(aTL.X() + maPrintSize.Width() - 1);
  if (maPrintSize.Height()) r.Bottom() = short(aTL.Y() + maPrintSize.Height() - 1);
  Region aRegion(r);
  if (mbPageClipActive) aRegion.Intersect(maPageClip.GetBoundRect());
  Window::ChangeClipRegion(aRegion);
}

// Looks back at the action played since the previous call and corrects the state it left on the
// window, then notes the coming action's kind for the next call.
long Preview::ImplHook(MetaFile* pMtf) {
  Window& W = *this;
  Printer& P = *this;
  if (mnLastKind == META_MAPMODE_ACTION) {
    Fraction c = maZoom;
    if (!c.GetNumerator()) {
      maPaperSize = P.PixelToLogic(P.GetPaperSizePixel(), MapMode(MAP_10TH_MM));
      Size aWin = W.PixelToLogic(W.GetOutputSizePixel(), MapMode(MAP_10TH_MM));
      // The smaller ratio lets both sides fit: a window of 1000 by 1000 on paper of 2100 by 2970
      // takes 1000/2970. The check avoids a zero denominator.
      if (maPaperSize.Width() > 0 && maPaperSize.Height() > 0)
        c = Smaller(Fraction(aWin.Width(), maPaperSize.Width()),
                    Fraction(aWin.Height(), maPaperSize.Height()));
      else
        c = Fraction(1, 1);
    }
    maEffZoom = c;
    MapMode m = W.GetMapMode();
    m.ChangeScaleX(m.GetScaleX() * c);
    m.ChangeScaleY(m.GetScaleY() * c);
    // Set before the offsets are worked out, because ImplViaTenthMM ends in the window's current
    // logical units. The second change below adds the origin.
    W.ChangeMapMode(m);
    maPrintOffset = ImplViaTenthMM(P.GetPageOffsetPixel(), c);
    maPrintSize = ImplViaTenthMM(P.GetOutputSizePixel(), c);
    Size o = ImplViaTenthMM(P.LogicToPixel(Size(maPageOffset.X(), maPageOffset.Y())), c);
    Point aOrg = m.GetOrigin();
    m.ChangeOrigin(Point(short(aOrg.X() + maPrintOffset.Width() - o.Width()),
                         short(aOrg.Y() + maPrintOffset.Height() - o.Height())));
    W.ChangeMapMode(m);
    ImplClipToPrintable();
  } else if (mnLastKind == META_CLIPREGION_ACTION) {
    // Remembers the page's own clip before it is replaced by the cut one, since a later map mode
    // action has to combine it with the printable area again.
    maPageClip = W.GetClipRegion();
    mbPageClipActive = W.IsClipRegion();
    ImplClipToPrintable();
  }
  // On a printer with two colours or fewer, the colours just selected are replaced by their greys.
  if (P.GetColorCount() <= 2) {
    if (mnLastKind == META_PEN_ACTION) {
      Pen aPen = W.GetPen();
      aPen.ChangeColor(Grey(aPen.GetColor()));
      W.ChangePen(aPen);
    } else if (mnLastKind == META_FILLBRUSH_ACTION) {
      Brush aBrush = W.GetFillInBrush();
      aBrush.ChangeColor(Grey(aBrush.GetColor()));
      aBrush.ChangeFillColor(Grey(aBrush.GetFillColor()));
      W.ChangeFillInBrush(aBrush);
    } else if (mnLastKind == META_FONT_ACTION) {
      Font aFont = W.GetFont();
      aFont.ChangeColor(Grey(aFont.GetColor()));
      aFont.ChangeFillColor(Grey(aFont.GetFillColor()));
      W.ChangeFont(aFont);
    }
  }
  MetaAction* pAction = pMtf->GetCurAction();
  mnLastKind = pAction ? pAction->GetType() : 0;
  return 0;
}

Size Preview::GetVisibleSize() const {
  const Printer& P = *this;
  if (!maZoom.GetNumerator()) return P.PixelToLogic(P.GetPaperSizePixel());
  // A larger zoom shows less of the page: at 2, the same window covers half the width and height
  // it covers at 1.
  Size a = Window::PixelToLogic(Window::GetOutputSizePixel(),
                                MapMode(MAP_10TH_MM, Point(), maZoom, maZoom));
  a = P.LogicToPixel(a, MapMode(MAP_10TH_MM));
  return P.PixelToLogic(a);
}

Size Preview::CalcWindowSizePixel(const Size& rMax) const {
  const Printer& P = *this;
  Size aPaper = P.PixelToLogic(P.GetPaperSizePixel(), MapMode(MAP_10TH_MM));
  if (!maZoom.GetNumerator()) {
    Size p = Window::LogicToPixel(aPaper, MapMode(MAP_10TH_MM));
    if (p.Width() <= 0 || p.Height() <= 0) return Size();
    // Keeps the paper's proportions: 800 by 1000 pixels within 400 by 400 gives ratios 1/2 and
    // 2/5, so the result is 320 by 400.
    Fraction f = Smaller(Fraction(rMax.Width(), p.Width()), Fraction(rMax.Height(), p.Height()));
    int32_t n = f.GetNumerator(), d = f.GetDenominator();
    if (!d) return Size();
    // Multiplies in 32 bits before dividing, as the product can exceed a short.
    return Size(short(int32_t(p.Width()) * n / d), short(int32_t(p.Height()) * n / d));
  }
  Size r = Window::LogicToPixel(aPaper, MapMode(MAP_10TH_MM, Point(), maZoom, maZoom));
  // With a fixed zoom each side is capped on its own, so the window may lose the paper's
  // proportions.
  if (r.Width() > rMax.Width()) r.Width() = rMax.Width();
  if (r.Height() > rMax.Height()) r.Height() = rMax.Height();
  return r;
}
