// StatusBar: the message text and the item boxes drawn by the library, the clicks on them,
// and the repaints that changes of the items, the alignment and the size ask for.
#include <new>
#include <utility>

#include "controls/ControlsImpl.h"

#include "resource/ResImpl.h"

// Keeps a list of item boxes and a message text and draws both itself. Box positions are not
// stored: ImplItemBox adds them up from widths and offsets, and mnItemsWidth holds the running
// total, so a change of maItems has to adjust it too. Changes of items or alignment invalidate the
// window and set mbRepaintPending, which Paint clears, while a new text is drawn at once if the
// bar is showing. Such direct drawing first lets a pending paint run through Update, whose
// handlers may change the items or destroy the bar.
struct ImplStatusItem {
  USHORT mnId;
  USHORT mnWidth;  // the width given + 2
  // The gap after the item, before the next one; it counts in mnItemsWidth even for the last item.
  USHORT mnOffset;
  StatusItemAlign meAlign;
  String maText;
};

namespace {

// The clip region of the device for the span of a drawing, put back afterwards.
class ClipTo {
 public:
  // The old region is read in the initialisers, before the body replaces it.
  ClipTo(OutputDevice& rDev, const Rectangle& rRect)
      : mrDev(rDev), mbHad(rDev.IsClipRegion()), maOld(rDev.GetClipRegion()) {
    rDev.ChangeClipRegion(Region(rRect));
  }
  ~ClipTo() {
    // A device without a clip region has to end up without one again, so that case is kept apart
    // from maOld.
    if (mbHad)
      mrDev.ChangeClipRegion(maOld);
    else
      mrDev.ChangeClipRegion();
  }

 private:
  OutputDevice& mrDev;
  BOOL mbHad;
  Region maOld;
};

}  // namespace

StatusBar::StatusBar(Window* pParent, WindowStyle nStyle)
    : Window(RSC_STATUSBAR, pParent, nStyle) {
  ImplInitStatusBar(nStyle);
}

// The error count is taken before the window part is built, so that the errors of that part are
// noticed too.
StatusBar::StatusBar(Window* pParent, const ResId& rResId)
    : StatusBar(pParent, rResId, internal::ResErrorCount()) {}

StatusBar::StatusBar(Window* pParent, const ResId& rResId, ULONG nErrorsBefore)
    : Window(pParent, internal::Typed(rResId, RSC_STATUSBAR), RES_KEEPOPEN) {
  // Runs before the checks, so that a bar whose record is refused still has its pens, font and
  // height.
  ImplInitStatusBar(rResId.GetStyle());
  if (internal::ResErrorCount() != nErrorsBefore) {  // the window's part refused it
    if (IsResOpen()) CloseRes();
    return;
  }
  USHORT nMask = 0, nAlign = 0;
  ResMgr* pMgr = GetResManager();
  // The alignment word is in the record only when bit 0 of the mask is set; reading it regardless
  // would run into what follows.
  BOOL bOk = IsResOpen() && internal::ReadResWords(*pMgr, &nMask, 1) &&
             (!(nMask & 0x0001) || internal::ReadResWords(*pMgr, &nAlign, 1));
  CloseRes();
  if (!bOk) {
    internal::ResError();
    return;
  }
  if (nMask & 0x0001) ChangeAlign((StatusBarAlign)(nAlign & 0xFF));
  // A derived class's record shows itself when it is complete.
  if (rResId.GetRT() == RSC_STATUSBAR && !(rResId.GetStyle() & WINSTYLE_HIDE)) Show();
}

void StatusBar::ImplInitStatusBar(WindowStyle nStyle) {
  maLightPen = Pen(Color(COL_BUTTONLIGHT), 0, PEN_SOLID);
  maDarkPen = Pen(Color(COL_BUTTONDARK), 0, PEN_SOLID);
  maBlackPen = Pen(Color(COL_BLACK), 0, PEN_SOLID);
  maNullPen = Pen(Color(COL_BLACK), 0, PEN_NULL);
  maFaceBrush = Brush(Color(COL_BUTTONFACE), BRUSH_SOLID);
  mnBarStyle = nStyle;
  // Opaque text on the bar's own background, so that a new text covers the old one.
  Font aFont = GetFont();
  aFont.ChangeTransparent(FALSE);
  aFont.ChangeFillColor(GetBackgroundBrush().GetColor());
  ChangeFont(aFont);
  // Room for one line of text: a text height of 16 gives a bar of 22, or 23 with the border's top
  // line. The width stays 0 until someone sizes the bar.
  short nHeight = (short)(GetTextSize(String()).Height() + 6 + ((nStyle & WINSTYLE_BORDER) ? 1 : 0));
  ChangeSizePixel(Size(0, nHeight));
}

StatusBar::~StatusBar() {
  // The container holds plain pointers, so the items are deleted here one by one.
  for (ULONG i = 0; i < maItems.Count(); ++i) delete static_cast<ImplStatusItem*>(maItems.GetObject(i));
  maItems.Clear();
}

// ==== items ====

ImplStatusItem* StatusBar::ImplItem(USHORT nPos) const {
  return nPos < maItems.Count() ? static_cast<ImplStatusItem*>(maItems.GetObject(nPos)) : nullptr;
}

BOOL StatusBar::ImplIsShowing() const {
  return IsVisible() && (!mpParent || mpParent->IsVisible());
}

// Asks for a full repaint, but only if the items are shown and updates are on. With bBarOnly the
// bar's own visibility is enough; otherwise the parent has to be visible as well.
void StatusBar::ImplRepaintRule(BOOL bBarOnly) {
  if (!mbItemsShown || !GetUpdateMode()) return;
  if (bBarOnly ? !IsVisible() : !ImplIsShowing()) return;
  mbRepaintPending = 1;
  Invalidate();
}

BOOL StatusBar::InsertItem(USHORT nId, USHORT nWidth, StatusItemAlign eAlign, USHORT nOffset,
                           USHORT nPos) {
  // Id 0 is refused because GetItemId answers 0 for no item, and a second item of the same id
  // because the lookups stop at the first.
  if (!nId || GetItemPos(nId) != 0xFFFF) return FALSE;
  ImplStatusItem* pItem = new (std::nothrow)
      ImplStatusItem{nId, (USHORT)(nWidth + 2), nOffset, eAlign, String()};
  if (!pItem) return FALSE;
  // The total is touched only after the list has taken the item, so a failed insertion leaves the
  // bar as it was.
  if (!maItems.Insert(pItem, nPos >= maItems.Count() ? CONTAINER_APPEND : nPos)) {
    delete pItem;
    return FALSE;
  }
  mnItemsWidth = (USHORT)(mnItemsWidth + pItem->mnWidth + nOffset);
  ImplRepaintRule();
  return TRUE;
}

void StatusBar::RemoveItem(USHORT nId) {
  USHORT nPos = GetItemPos(nId);
  if (nPos == 0xFFFF) return;
  ImplStatusItem* pItem = static_cast<ImplStatusItem*>(maItems.Remove(nPos));
  // Takes off what InsertItem added, and has to come before the delete because it reads the item.
  mnItemsWidth = (USHORT)(mnItemsWidth - pItem->mnWidth - pItem->mnOffset);
  delete pItem;
  ImplRepaintRule();
}

void StatusBar::Clear() {
  for (ULONG i = 0; i < maItems.Count(); ++i) delete ImplItem((USHORT)i);
  maItems.Clear();
  mnItemsWidth = 0;
  ImplRepaintRule(TRUE);
}

void StatusBar::CopyItems(const StatusBar& rBar) {
  // Copying a bar onto itself would delete the source's items before they are read.
  if (&rBar == this) return;
  for (ULONG i = 0; i < maItems.Count(); ++i) delete ImplItem((USHORT)i);
  maItems.Clear();
  mnItemsWidth = 0;
  for (USHORT i = 0; i < rBar.GetItemCount(); ++i) {
    ImplStatusItem* pItem = new (std::nothrow) ImplStatusItem(*rBar.ImplItem(i));
    // When memory runs out the items copied so far stay, and mnItemsWidth matches them.
    if (!pItem) break;
    if (!maItems.Insert(pItem)) {
      delete pItem;
      break;
    }
    mnItemsWidth = (USHORT)(mnItemsWidth + pItem->mnWidth + pItem->mnOffset);
  }
  ImplRepaintRule();
}

StatusBarAlign StatusBar::ChangeAlign(StatusBarAlign eAlign) {
  StatusBarAlign eOld = meAlign;
  if (eAlign != meAlign) {
    meAlign = eAlign;
    ImplRepaintRule();
  }
  return eOld;
}

void StatusBar::ShowItems() {
  if (mbItemsShown) return;
  mbItemsShown = 1;
  mbRepaintPending = 1;
  Invalidate();
}

void StatusBar::HideItems() {
  if (!mbItemsShown) return;
  mbItemsShown = 0;
  // Set directly, since ImplRepaintRule does nothing once mbItemsShown is 0.
  mbRepaintPending = 1;
  Invalidate();
}

USHORT StatusBar::GetItemCount() const { return (USHORT)maItems.Count(); }

USHORT StatusBar::GetItemId(USHORT nPos) const {
  ImplStatusItem* pItem = ImplItem(nPos);
  return pItem ? pItem->mnId : 0;
}

USHORT StatusBar::GetItemPos(USHORT nId) const {
  for (USHORT i = 0; i < maItems.Count(); ++i)
    if (ImplItem(i)->mnId == nId) return i;
  return 0xFFFF;
}

// The box including its frame, in the bar's pixels. With a bar width of 300 and two items of given
// widths 50 and 30 and offset 4, the stored widths are 52 and 32 and the total is 92. Unless
// aligned left, the first box then starts at 300 - 92 - 1 = 207 and ends at 259, and the second
// runs from 263 to 295.
Rectangle StatusBar::ImplItemBox(USHORT nPos) const {
  if (nPos >= maItems.Count()) return Rectangle();
  long nLeft = meAlign == STATUSBAR_ALIGN_LEFT ? 6 : (long)mnBarWidth - mnItemsWidth - 1;
  for (USHORT i = 0; i < nPos; ++i) nLeft += ImplItem(i)->mnWidth + ImplItem(i)->mnOffset;
  short nTop = (mnBarStyle & WINSTYLE_BORDER) ? 3 : 2;
  return Rectangle((short)nLeft, nTop, (short)(nLeft + ImplItem(nPos)->mnWidth),
                   (short)(mnBarHeight - 2));
}

// The box less one pixel at the left and right, so 207 to 259 becomes 208 to 258; an unknown id
// gives an empty rectangle.
Rectangle StatusBar::GetItemRect(USHORT nId) const {
  USHORT nPos = GetItemPos(nId);
  if (nPos == 0xFFFF) return Rectangle();
  Rectangle aBox = ImplItemBox(nPos);
  return Rectangle((short)(aBox.Left() + 1), aBox.Top(), (short)(aBox.Right() - 1), aBox.Bottom());
}

String StatusBar::GetItemText(USHORT nId) const {
  USHORT nPos = GetItemPos(nId);
  return nPos == 0xFFFF ? String() : ImplItem(nPos)->maText;
}

void StatusBar::SetItemText(USHORT nId, const String& rText) {
  USHORT nPos = GetItemPos(nId);
  if (nPos == 0xFFFF) return;
  ImplStatusItem* pItem = ImplItem(nPos);
  if (pItem->maText == rText) return;
  // Nothing can be drawn now, so the text is only stored for the next Paint.
  if (!mbItemsShown || !GetUpdateMode() || !ImplIsShowing()) {
    pItem->maText = rText;
    return;
  }
  // The pixels may still show an older layout, so the pending paint goes first and the text is
  // then drawn over a current bar.
  if (mbRepaintPending) {
    internal::DestroyWatch aWatch(*this);
    Update();
    if (aWatch.IsDead()) return;
    nPos = GetItemPos(nId);  // a paint handler may have changed the items
    if (nPos == 0xFFFF) return;
    pItem = ImplItem(nPos);
  }
  // Measured before the text is replaced; ImplDrawItem needs it to tell whether the old text
  // sticks out.
  short nPrevWidth = GetTextSize(pItem->maText).Width();
  pItem->maText = rText;
  ImplDrawItem(nPos, TRUE, nPrevWidth);
}

// ==== drawing ====

// The brush that clears: the face with the library look, else the bar's background.
void StatusBar::ImplClearBrush() {
  // Without the null pen DrawRect would also outline the cleared area.
  ChangePen(maNullPen);
  ChangeFillInBrush(IsQXLook() ? maFaceBrush : GetBackgroundBrush());
}

void StatusBar::ImplDrawItem(USHORT nPos, BOOL bTextOnly, short nPrevWidth) {
  ImplStatusItem* pItem = ImplItem(nPos);
  if (!pItem) return;
  Rectangle aBox = ImplItemBox(nPos);
  short nLeft = aBox.Left(), nTop = aBox.Top(), nRight = aBox.Right(), nBottom = aBox.Bottom();
  {
    Rectangle aInner((short)(nLeft + 1), (short)(nTop + 1), (short)(nRight - 1), (short)(nBottom - 1));
    ClipTo aClip(*this, aInner);
    Size aText = GetTextSize(pItem->maText);
    // The opaque text covers an old one that is not wider; only a wider one has to be cleared.
    // Paint passes 0 and so never clears here.
    if (nPrevWidth > aText.Width()) {
      ImplClearBrush();
      DrawRect(aInner);
    }
    short nWidth = (short)pItem->mnWidth;
    // For a box at 207 with width 52 and a text 20 wide, centred text starts at 223, right-aligned
    // at 239 and left-aligned at 208.
    short nX = pItem->meAlign == STATUSITEM_CENTER  ? (short)(nLeft + (nWidth - aText.Width()) / 2)
               : pItem->meAlign == STATUSITEM_RIGHT ? (short)(nLeft + nWidth - aText.Width())
                                                    : (short)(nLeft + 1);
    short nY = (short)(nTop + (nBottom - nTop - aText.Height()) / 2 + 1);
    DrawText(Point(nX, nY), pItem->maText);
  }
  // The frame lies outside the inner clip area, so it can be drawn only after the block above has
  // ended and restored the clip region.
  if (bTextOnly) return;
  BOOL bLook = IsQXLook();
  ChangePen(bLook ? maDarkPen : maBlackPen);
  DrawLine(Point(nLeft, nTop), Point(nRight, nTop));
  DrawLine(Point(nLeft, nTop), Point(nLeft, nBottom));
  ChangePen(bLook ? maLightPen : maBlackPen);
  DrawLine(Point(nLeft, nBottom), Point(nRight, nBottom));
  DrawLine(Point(nRight, nTop), Point(nRight, nBottom));
}

// The area of the message text; FALSE when no text shows.
BOOL StatusBar::ImplTextArea(Rectangle& rArea) const {
  // Items that are not aligned right take the message's place, so the text shows only once they
  // are hidden.
  if (mbItemsShown && meAlign != STATUSBAR_ALIGN_RIGHT) return FALSE;
  // With a bar width of 300 and an item total of 92 the text ends at 200, left of the separator;
  // with hidden items it may reach 298.
  long nRight = mbItemsShown ? (long)mnBarWidth - mnItemsWidth - 8 : (long)mnBarWidth - 2;
  if (nRight <= 6) return FALSE;
  rArea = Rectangle(6, 3, (short)nRight, (short)(mnBarHeight - 1));
  return TRUE;
}

short StatusBar::ImplTextY() const {
  short nB = (mnBarStyle & WINSTYLE_BORDER) ? 4 : 3;
  return (short)(nB + (mnBarHeight - nB - GetTextSize(GetText()).Height()) / 2);
}

void StatusBar::Paint(const Rectangle&) {
  mbRepaintPending = 0;
  Rectangle aArea;
  if (ImplTextArea(aArea)) {
    ClipTo aClip(*this, aArea);
    DrawText(Point(6, ImplTextY()), GetText());
  }
  if (mbItemsShown)
    for (USHORT i = 0; i < maItems.Count(); ++i) ImplDrawItem(i, FALSE, 0);
  if (!(mnBarStyle & WINSTYLE_BORDER)) return;
  BOOL bLook = IsQXLook();
  short nW = (short)mnBarWidth, nH = (short)mnBarHeight;
  ChangePen(maBlackPen);
  DrawLine(Point(0, 0), Point(nW, 0));
  if (bLook) {
    ChangePen(maLightPen);
    DrawLine(Point(0, 1), Point(nW, 1));
    DrawLine(Point(0, 1), Point(0, nH));
    ChangePen(maDarkPen);
    DrawLine(Point((short)(nW - 1), 1), Point((short)(nW - 1), nH));
  }
  if (mbItemsShown && maItems.Count() && meAlign == STATUSBAR_ALIGN_RIGHT) {
    // For a width of 300 and a total of 92 the separator is at 202, with the dark line of the
    // library look at 201: between the text area's end at 200 and the first box at 207.
    short nX = (short)(nW - mnItemsWidth - 6);
    if (bLook) {
      ChangePen(maDarkPen);
      DrawLine(Point((short)(nX - 1), 1), Point((short)(nX - 1), nH));
      ChangePen(maLightPen);
    } else {
      ChangePen(maBlackPen);
    }
    DrawLine(Point(nX, 1), Point(nX, nH));
  }
}

void StatusBar::SetText(const String& rText) {
  Rectangle aArea;
  if (ImplTextArea(aArea) && ImplIsShowing()) {
    if (mbRepaintPending) {
      internal::DestroyWatch aWatch(*this);
      Update();
      if (aWatch.IsDead()) return;
    }
    // Asked again, because handlers run by Update may have changed the items or the alignment.
    if (ImplTextArea(aArea)) {
      ClipTo aClip(*this, aArea);
      short nY = (short)(ImplTextY() - 1);
      short nOld = GetTextSize(GetText()).Width(), nNew = GetTextSize(rText).Width();
      // The rest of a longer old text goes, to the area's end: a glyph's ink may reach a
      // pixel past the text's width.
      if (nOld > nNew) {
        ImplClearBrush();
        DrawRect(Rectangle((short)(nNew + 6), nY, aArea.Right(), (short)mnBarHeight));
      }
      DrawText(Point(6, nY), rText);
    }
  }
  // Stored last, since the code above still measures the old text through GetText.
  Window::SetText(rText);
}

// ==== input and size ====

void StatusBar::MouseButtonDown(const MouseEvent& rMEvt) {
  if (!rMEvt.IsLeft()) {
    Window::MouseButtonDown(rMEvt);
    return;
  }
  if (mbItemsShown) {
    for (USHORT i = 0; i < maItems.Count(); ++i) {
      // A click beside the boxes sets no id, but the handlers are called all the same.
      if (ImplItemBox(i).IsInside(rMEvt.GetPosPixel())) {
        mnCurItemId = ImplItem(i)->mnId;
        break;
      }
    }
  }
  internal::DestroyWatch aWatch(*this);
  if (rMEvt.GetClicks() == 2)
    DoubleClick();
  else
    Click();
  if (aWatch.IsDead()) return;
  // The id holds only while the handler runs, and is not touched if the handler destroyed the bar.
  mnCurItemId = 0;
}

void StatusBar::Resize() {
  Size aSize = GetOutputSizePixel();
  USHORT nOld = mnBarWidth;
  mnBarWidth = (USHORT)aSize.Width();
  mnBarHeight = (USHORT)aSize.Height();
  if (!ImplIsShowing()) return;
  mbRepaintPending = 1;
  if (nOld == mnBarWidth) return;
  short nH = (short)mnBarHeight;
  // Wide enough for the items and both separator lines: a total of 92 gives 99, from 201 at a
  // width of 300. Left-aligned items do not move, so only the edge line is repainted.
  long nReach = mbItemsShown && meAlign != STATUSBAR_ALIGN_LEFT ? (long)mnItemsWidth + 7 : 1;
  // The strip at the old width removes what was drawn there, the one at the new width draws it
  // again.
  for (long nW : {(long)nOld, (long)mnBarWidth})
    Invalidate(Rectangle((short)(nW - nReach), 1, (short)nW, nH));
}

void StatusBar::Click() { maClickHdl.Call(this); }
void StatusBar::DoubleClick() { maDoubleClickHdl.Call(this); }

Link StatusBar::ChangeClickHdl(const Link& rLink) { return std::exchange(maClickHdl, rLink); }
Link StatusBar::ChangeDoubleClickHdl(const Link& rLink) {
  return std::exchange(maDoubleClickHdl, rLink);
}
