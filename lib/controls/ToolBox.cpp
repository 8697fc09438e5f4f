// ToolBox: the items, the settings and queries, the button metrics with the three button images,
// the line breaking, the item rectangles with their layout cache, and the drawing.
// The mouse, help, sizing and the records are in ToolBoxInput.cpp.
#include <algorithm>
#include <new>
#include <utility>

#include "controls/ControlsImpl.h"

namespace {

// Stands for a layout cache that holds no walk yet. ImplLayoutRect tests for it explicitly,
// because 0xFFFE + 1 is 0xFFFF, which the box uses for "no position".
constexpr USHORT kCacheEmpty = 0xFFFE;
// What the layout walk found for an item.
constexpr BYTE TOOLRECT_HIDDEN = 0, TOOLRECT_SHOWN = 1, TOOLRECT_BEYOND = 2;

}  // namespace

// The size is computed while the list is still empty, so the length along the running direction is
// 0 and just the thickness is meaningful until the window is sized again.
ToolBox::ToolBox(Window* pParent, WindowStyle nStyle) : Control(RSC_TOOLBOX, pParent, nStyle) {
  ImplInitToolBox(nStyle);
  ChangeSizePixel(CalcWindowSizePixel());
}

void ToolBox::ImplInitToolBox(WindowStyle nStyle) {
  mnBoxStyle = nStyle;
  // A non-null mpLineStarts is what the rest of the class tests to tell a scrolling box from a
  // plain one. If the allocation fails, the box goes on as a plain one whose lines end at breaks.
  if (nStyle & WINSTYLE_SCROLL) mpLineStarts = new (std::nothrow) Container(1024, 16, 16);
  mpImages = new (std::nothrow) VirtualDevice(*this);
  maLightPen = Pen(Color(COL_BUTTONLIGHT), 0, PEN_SOLID);
  maDarkPen = Pen(Color(COL_BUTTONDARK), 0, PEN_SOLID);
  maBlackPen = Pen(Color(COL_BLACK), 0, PEN_SOLID);
  mnStartOffset = (nStyle & WINSTYLE_BORDER) ? 5 : 1;
  // Room kept free for the arrows at the end of a line. With a border the arrows begin 14 pixels
  // before the end and the room is 16; without one they begin at 12 and the room is 14, so two
  // pixels stay between buttons and arrows.
  mnArrowRoom = (nStyle & WINSTYLE_SCROLL) ? ((nStyle & WINSTYLE_BORDER) ? 16 : 14) : 0;
  maUpRect.SetEmpty();
  maDownRect.SetEmpty();
  ImplFaceBrush();
  Font aFont = GetFont();
  aFont.ChangeWeight(WEIGHT_NORMAL);
  // The text is drawn over the button image, so its background must not cover the face.
  aFont.ChangeTransparent(TRUE);
  ChangeFont(aFont);
}

ToolBox::~ToolBox() {
  // The container holds bare pointers and the box owns the items behind them, so they are deleted
  // before the list is emptied.
  for (ULONG i = 0; i < maItems.Count(); ++i) delete static_cast<ImplToolItem*>(maItems.GetObject(i));
  maItems.Clear();
  delete mpLineStarts;
  delete mpImages;
}

// Chooses the brush that ImplCalcImages puts behind the three button images. In the QX look it
// depends on whether the buttons are text buttons, so ChangeButtonType calls this again when that
// changes.
void ToolBox::ImplFaceBrush() {
  if (!IsQXLook())
    maFaceBrush = Brush(Color(COL_WHITE), BRUSH_SOLID);
  else if (meButtonType == BUTTON_TEXT)
    maFaceBrush = GetBackgroundBrush();
  else
    maFaceBrush = Brush(GetSolidColor(Color(0xC000, 0xC000, 0xC000)), BRUSH_SOLID);
}

// ==== handlers ====

void ToolBox::Click() { maClickHdl.Call(this); }
void ToolBox::DoubleClick() { maDoubleClickHdl.Call(this); }
void ToolBox::Activate() { maActivateHdl.Call(this); }
void ToolBox::Deactivate() { maDeactivateHdl.Call(this); }
void ToolBox::Highlight() { maHighlightHdl.Call(this); }
void ToolBox::Select() { maSelectHdl.Call(this); }

// This setter and the five below store the new handler and return the former one, so a caller can
// chain to it or put it back.
Link ToolBox::ChangeClickHdl(const Link& r) { return std::exchange(maClickHdl, r); }
Link ToolBox::ChangeDoubleClickHdl(const Link& r) { return std::exchange(maDoubleClickHdl, r); }
Link ToolBox::ChangeActivateHdl(const Link& r) { return std::exchange(maActivateHdl, r); }
Link ToolBox::ChangeDeactivateHdl(const Link& r) { return std::exchange(maDeactivateHdl, r); }
Link ToolBox::ChangeHighlightHdl(const Link& r) { return std::exchange(maHighlightHdl, r); }
Link ToolBox::ChangeSelectHdl(const Link& r) { return std::exchange(maSelectHdl, r); }

// ==== items ====

ImplToolItem* ToolBox::ImplItem(USHORT nPos) const {
  // A position past the end, such as the 0xFFFF of a failed search, gives null. Lookups by id can
  // therefore pass the result of GetItemPos straight in.
  return nPos < maItems.Count() ? static_cast<ImplToolItem*>(maItems.GetObject(nPos)) : nullptr;
}

BOOL ToolBox::ImplIsShowing() const {
  return IsVisible() && (!mpParent || mpParent->IsVisible()) && GetUpdateMode();
}

// Requests a repaint and records in mbRepaintPending that the screen lags behind the state.
// ImplDrawButton and ImplEnableChanged read that flag and let the repaint happen first. For a box
// that is not showing nothing is recorded here; the outdated flags alone carry the change.
void ToolBox::ImplInvalidateRule() {
  if (!ImplIsShowing()) return;
  mbRepaintPending = 1;
  Invalidate();
}

// To be called after a change to the list. The line starts hold item positions, so an insertion or
// removal makes them wrong even when no button changes its size.
void ToolBox::ImplListChanged() {
  if (mpLineStarts) mbLinesOutdated = 1;
  ImplInvalidateRule();
}

// Raises the common maxima to fit one item. They do not shrink when an item goes; Clear is what
// resets them. With a text maximum of 40, a text 50 pixels wide stores 52 and marks the images
// outdated, while one 30 wide changes nothing.
void ToolBox::ImplGrow(const ImplToolItem& rItem) {
  const Size& aBmp = rItem.maBmpSize;
  auto fnRaise = [&](USHORT& rField, long nValue) {
    if (nValue > rField) {
      rField = (USHORT)nValue;
      mbImagesOutdated = 1;
    }
  };
  fnRaise(mnMaxBmpWidth, aBmp.Width());
  fnRaise(mnMaxBmpHeight, aBmp.Height());
  if (rItem.maText.Len()) {
    Size aText = GetCtrlTextSize(rItem.maText, 0, 0xFFFF);
    fnRaise(mnMaxTextWidth, aText.Width() + 2);
    fnRaise(mnMaxTextHeight, aText.Height());
  }
}

// Takes ownership of the item in every outcome: it is in the list on TRUE and deleted on FALSE.
// Null is accepted, so the result of NewItem can be passed on unchecked. A position at or past the
// end appends.
BOOL ToolBox::ImplInsert(ImplToolItem* pItem, USHORT nPos) {
  if (!pItem) return FALSE;
  if (!maItems.Insert(pItem, nPos >= maItems.Count() ? CONTAINER_APPEND : nPos)) {
    delete pItem;
    return FALSE;
  }
  // Spaces, separators and breaks have no content to measure, so they leave the maxima alone.
  if (pItem->meType == TOOLBOXITEM_BUTTON) ImplGrow(*pItem);
  ImplListChanged();
  return TRUE;
}

namespace {

ImplToolItem* NewItem(ToolBoxItemType eType, USHORT nId = 0) {
  ImplToolItem* p = new (std::nothrow) ImplToolItem;
  if (!p) return nullptr;
  p->mnId = nId;
  p->meType = eType;
  // A space starts out disabled, the other types enabled.
  p->mbEnabled = eType == TOOLBOXITEM_SPACE ? 0 : 1;
  return p;
}

}  // namespace

BOOL ToolBox::InsertItem(USHORT nId, const Bitmap& rBitmap, const Bitmap& rDisBitmap,
                         const String& rText, USHORT nPos) {
  // Id 0 is kept for "no item" and is what spaces, separators and breaks carry. A duplicate is
  // refused because the lookups by id stop at the first match and would not reach the second item.
  if (!nId || GetItemPos(nId) != 0xFFFF) return FALSE;
  ImplToolItem* p = NewItem(TOOLBOXITEM_BUTTON, nId);
  if (!p) return FALSE;
  p->maBitmap = rBitmap;
  p->maDisBitmap = rDisBitmap;
  // Both sizes are kept beside the bitmaps, so drawing and measuring do not ask the bitmaps again.
  p->maBmpSize = rBitmap.GetSizePixel();
  p->maDisBmpSize = rDisBitmap.GetSizePixel();
  p->maText = rText;
  return ImplInsert(p, nPos);
}

BOOL ToolBox::InsertItem(USHORT nId, const Bitmap& rBitmap, USHORT nPos) {
  // The same bitmap serves the enabled and the disabled state.
  return InsertItem(nId, rBitmap, rBitmap, String(), nPos);
}
BOOL ToolBox::InsertItem(USHORT nId, const Bitmap& rBitmap, const Bitmap& rDisBitmap,
                         USHORT nPos) {
  return InsertItem(nId, rBitmap, rDisBitmap, String(), nPos);
}
BOOL ToolBox::InsertItem(USHORT nId, const Bitmap& rBitmap, const String& rText, USHORT nPos) {
  return InsertItem(nId, rBitmap, rBitmap, rText, nPos);
}
BOOL ToolBox::InsertItem(USHORT nId, const String& rText, USHORT nPos) {
  return InsertItem(nId, Bitmap(), Bitmap(), rText, nPos);
}

void ToolBox::InsertSpace(USHORT nPos) { ImplInsert(NewItem(TOOLBOXITEM_SPACE), nPos); }
void ToolBox::InsertSeparator(USHORT nPos) { ImplInsert(NewItem(TOOLBOXITEM_SEPARATOR), nPos); }
void ToolBox::InsertBreak(USHORT nPos) { ImplInsert(NewItem(TOOLBOXITEM_BREAK), nPos); }

void ToolBox::RemoveItem(USHORT nPos) {
  ImplToolItem* p = ImplItem(nPos);
  if (!p) return;
  maItems.Remove(nPos);
  delete p;
  // MouseButtonUp tests this id after the Select handler. Clearing it keeps a handler that removes
  // items from having a button redrawn at a position that may now belong to another item.
  mnCurItemId = 0;
  ImplListChanged();
}

void ToolBox::Clear() {
  for (ULONG i = 0; i < maItems.Count(); ++i) delete static_cast<ImplToolItem*>(maItems.GetObject(i));
  maItems.Clear();
  mnCurItemId = 0;
  // Back to the smallest sizes a button is laid out for, since ImplGrow can only raise the maxima
  // and would otherwise keep those of the deleted items.
  mnMaxBmpWidth = 16;
  mnMaxBmpHeight = 15;
  mnMaxTextWidth = 40;
  mnMaxTextHeight = 10;
  mbImagesOutdated = 1;
  ImplListChanged();
}

void ToolBox::CopyItems(const ToolBox& rBox) {
  // Copying a box onto itself would delete the items before they could be read.
  if (&rBox == this) return;
  for (ULONG i = 0; i < maItems.Count(); ++i) delete static_cast<ImplToolItem*>(maItems.GetObject(i));
  maItems.Clear();
  for (USHORT i = 0; i < rBox.GetItemCount(); ++i) {
    ImplToolItem* p = new (std::nothrow) ImplToolItem(*rBox.ImplItem(i));
    // If memory runs out the copy stops, and the items copied so far stay in the list.
    if (!p || !maItems.Insert(p, CONTAINER_APPEND)) {
      delete p;
      break;
    }
  }
  // The maxima are merged from the other box instead of measuring each item anew. This box's own
  // larger values stay, so its buttons may be roomier than the copied items need.
  auto fnRaise = [&](USHORT& rField, USHORT nOther) {
    if (nOther > rField) {
      rField = nOther;
      mbImagesOutdated = 1;
    }
  };
  fnRaise(mnMaxBmpWidth, rBox.mnMaxBmpWidth);
  fnRaise(mnMaxBmpHeight, rBox.mnMaxBmpHeight);
  fnRaise(mnMaxTextWidth, rBox.mnMaxTextWidth);
  fnRaise(mnMaxTextHeight, rBox.mnMaxTextHeight);
  ImplListChanged();
}

// ==== settings ====

ButtonType ToolBox::ChangeButtonType(ButtonType eType) {
  ButtonType eOld = meButtonType;
  if (eType == eOld) return eOld;
  meButtonType = eType;
  // The face brush in the QX look differs between text buttons and the other two types, so a
  // change between those two leaves it as it is.
  if (IsQXLook() && (eType == BUTTON_TEXT || eOld == BUTTON_TEXT)) ImplFaceBrush();
  mbImagesOutdated = 1;
  // The button type decides the step from one button to the next, so the line breaking has to
  // follow the new size.
  if (mpLineStarts) mbLinesOutdated = 1;
  ImplInvalidateRule();
  return eOld;
}

ToolBoxAlign ToolBox::ChangeAlign(ToolBoxAlign eAlign) {
  ToolBoxAlign eOld = meAlign;
  if (eAlign == eOld) return eOld;
  meAlign = eAlign;
  mbImagesOutdated = 1;
  if (mpLineStarts) mbLinesOutdated = 1;
  ImplInvalidateRule();
  return eOld;
}

USHORT ToolBox::ChangeLineCount(USHORT nLines) {
  USHORT nOld = mnLines;
  // At least one line is kept, because ImplCalcImages divides the bar's thickness by this number.
  if (!nLines) nLines = 1;
  if (nLines == nOld) return nOld;
  mnLines = nLines;
  mbImagesOutdated = 1;
  if (mpLineStarts) mbLinesOutdated = 1;
  ImplInvalidateRule();
  return nOld;
}

// ==== queries ====

USHORT ToolBox::GetItemCount() const { return (USHORT)maItems.Count(); }

USHORT ToolBox::GetItemPos(USHORT nId) const {
  // Without this test an id of 0 would match the first space, separator or break.
  if (!nId) return 0xFFFF;
  for (USHORT i = 0; i < GetItemCount(); ++i)
    if (ImplItem(i)->mnId == nId) return i;
  return 0xFFFF;
}

USHORT ToolBox::GetItemId(USHORT nPos) const {
  ImplToolItem* p = ImplItem(nPos);
  return p ? p->mnId : 0;
}

ToolBoxItemType ToolBox::GetItemType(USHORT nPos) const {
  ImplToolItem* p = ImplItem(nPos);
  return p ? p->meType : TOOLBOXITEM_DONTKNOW;
}

// Uses the metrics and line starts as last computed. The result is empty for an unknown id and
// also for an item scrolled away or placed past the bar's end.
Rectangle ToolBox::GetItemRect(USHORT nId) const {
  USHORT nPos = GetItemPos(nId);
  if (nPos == 0xFFFF) {
    Rectangle aEmpty;
    aEmpty.SetEmpty();
    return aEmpty;
  }
  return ImplItemRect(nPos);
}

// Zero for a box without scrolling, even if breaks divide it into several lines.
USHORT ToolBox::GetLineTotal() const {
  return mpLineStarts ? (USHORT)mpLineStarts->Count() : 0;
}

// Computes the window size from the maxima and the list, without the current bar size. For one
// bordered row of symbol buttons with maxima 16 by 15, a button counts 21 by 20. Three buttons and
// a separator run 3 * 21 + 10 = 73, and the thickness is 5 + 20 = 25, giving 73 by 25.
Size ToolBox::CalcWindowSizePixel() const {
  long nCW = 0, nCH = 0;
  if (meButtonType == BUTTON_SYMBOL) {
    nCW = mnMaxBmpWidth;
    nCH = mnMaxBmpHeight;
  } else if (meButtonType == BUTTON_TEXT) {
    nCW = mnMaxTextWidth;
    nCH = mnMaxTextHeight;
  } else {
    nCW = mnMaxTextWidth;
    nCH = mnMaxBmpHeight + mnMaxTextHeight;
  }
  nCW += 5;
  nCH += 5;
  long b = (mnBoxStyle & WINSTYLE_BORDER) ? 5 : 2, n = mnLines;
  BOOL bRows = ImplIsRows();
  long nStep = bRows ? nCW : nCH, nSep = bRows ? 10 : 8;
  long nLongest = 0, nLine = 0;
  for (USHORT i = 0; i < GetItemCount(); ++i) {
    ToolBoxItemType e = ImplItem(i)->meType;
    // A break takes no room itself; it starts the sum again, and the longest line so far is kept.
    if (e == TOOLBOXITEM_BREAK) {
      nLine = 0;
      continue;
    }
    nLine += e == TOOLBOXITEM_SEPARATOR ? nSep : nStep;
    nLongest = std::max(nLongest, nLine);
  }
  // The lines are one pixel apart, hence n - 1. ImplCalcImages reverses this sum to get the
  // button's thickness back from the bar.
  long nAcross = b + n * (bRows ? nCH : nCW) + n - 1;
  return bRows ? Size(nLongest, nAcross) : Size(nAcross, nLongest);
}

// ==== per button ====

ImplToolItem* ToolBox::ImplItemById(USHORT nId) const { return ImplItem(GetItemPos(nId)); }

// Redraws one button at once. A pending repaint is carried out first, since the layout on the
// screen may be an old one and the button would land in the wrong place.
void ToolBox::ImplDrawButton(USHORT nId) {
  if (!ImplIsShowing()) return;
  if (mbRepaintPending) Update();
  ImplUpToDate();
  ImplDrawItem(GetItemPos(nId), FALSE);
}

void ToolBox::CheckItem(USHORT nId, BOOL bCheck) {
  ImplToolItem* p = ImplItemById(nId);
  // Both sides are reduced to yes or no, so different nonzero values count as equal and an
  // unchanged state causes no redraw.
  if (!p || (p->mbChecked != 0) == (bCheck != 0)) return;
  p->mbChecked = bCheck ? 1 : 0;
  ImplDrawButton(nId);
}

BOOL ToolBox::IsItemChecked(USHORT nId) const {
  ImplToolItem* p = ImplItemById(nId);
  return p && p->mbChecked;
}

void ToolBox::EnableItem(USHORT nId, BOOL bEnable) {
  ImplToolItem* p = ImplItemById(nId);
  if (!p || (p->mbEnabled != 0) == (bEnable != 0)) return;
  p->mbEnabled = bEnable ? 1 : 0;
  ImplDrawButton(nId);
}

BOOL ToolBox::IsItemEnabled(USHORT nId) const {
  ImplToolItem* p = ImplItemById(nId);
  return p && p->mbEnabled;
}

void ToolBox::SetItemBitmap(USHORT nId, const Bitmap& rBitmap) {
  ImplToolItem* p = ImplItemById(nId);
  if (!p) return;
  p->maBitmap = rBitmap;
  p->maBmpSize = rBitmap.GetSizePixel();
  // The flag is cleared for a moment so that, after ImplGrow, it tells whether this bitmap raised
  // a maximum. With a maximum width of 16, a bitmap 24 wide changes the layout and repaints the
  // box; one 12 wide redraws just its button.
  BYTE bWas = mbImagesOutdated;
  mbImagesOutdated = 0;
  ImplGrow(*p);
  if (mbImagesOutdated)
    ImplInvalidateRule();
  else if (p->mbEnabled)
    ImplDrawButton(nId);
  // Puts back a recalculation that was already due before the call.
  mbImagesOutdated |= bWas;
}

Bitmap ToolBox::GetItemBitmap(USHORT nId) const {
  ImplToolItem* p = ImplItemById(nId);
  return p ? p->maBitmap : Bitmap();
}

// Does not call ImplGrow: the button size follows the enabled bitmaps, and a larger disabled
// bitmap does not widen the buttons.
void ToolBox::SetItemDisableBitmap(USHORT nId, const Bitmap& rBitmap) {
  ImplToolItem* p = ImplItemById(nId);
  if (!p) return;
  p->maDisBitmap = rBitmap;
  p->maDisBmpSize = rBitmap.GetSizePixel();
  if (!p->mbEnabled) ImplDrawButton(nId);
}

Bitmap ToolBox::GetItemDisableBitmap(USHORT nId) const {
  ImplToolItem* p = ImplItemById(nId);
  return p ? p->maDisBitmap : Bitmap();
}

void ToolBox::SetItemText(USHORT nId, const String& rText) {
  ImplToolItem* p = ImplItemById(nId);
  if (!p) return;
  p->maText = rText;
  // The same save and restore of the flag as in SetItemBitmap. The text is shown in both states,
  // so here a disabled button is redrawn too.
  BYTE bWas = mbImagesOutdated;
  mbImagesOutdated = 0;
  ImplGrow(*p);
  if (mbImagesOutdated)
    ImplInvalidateRule();
  else
    ImplDrawButton(nId);
  mbImagesOutdated |= bWas;
}

String ToolBox::GetItemText(USHORT nId) const {
  ImplToolItem* p = ImplItemById(nId);
  return p ? p->maText : String();
}

void ToolBox::SetHelpText(USHORT nId, const String& rText) {
  // The help text is not part of the drawing, so no repaint is needed.
  if (ImplToolItem* p = ImplItemById(nId)) p->maHelpText = rText;
}

String ToolBox::GetHelpText(USHORT nId) const {
  ImplToolItem* p = ImplItemById(nId);
  return p ? p->maHelpText : String();
}

ULONG ToolBox::ChangeHelpId(USHORT nId, ULONG nHelpId) {
  ImplToolItem* p = ImplItemById(nId);
  return p ? std::exchange(p->mnHelpId, nHelpId) : 0;
}

ULONG ToolBox::GetHelpId(USHORT nId) const {
  ImplToolItem* p = ImplItemById(nId);
  return p ? p->mnHelpId : 0;
}

// ==== metrics, images and lines ====

void ToolBox::ImplCalcImages() {
  // A bar that has no size yet leaves the outdated flag set, so the calculation is tried again
  // once Resize has stored one.
  if (!mnBarWidth && !mnBarHeight) return;
  mbImagesOutdated = 0;
  // Signed: a bar thinner than its border has no room for a button, not a huge one.
  long b = (mnBoxStyle & WINSTYLE_BORDER) ? 5 : 2, n = mnLines;
  long W = mnBarWidth, H = mnBarHeight;
  long nOldW = mnButtonWidth, nOldH = mnButtonHeight;
  long nBW, nBH, nIW, nIH;
  if (ImplIsRows()) {
    long nCW = meButtonType == BUTTON_SYMBOL ? mnMaxBmpWidth
               : meButtonType == BUTTON_TEXT ? mnMaxTextWidth
                                             : std::max(mnMaxBmpWidth, mnMaxTextWidth);
    // Takes the border and the n - 1 gaps off the thickness and shares the rest among the lines. A
    // bordered bar 46 high with two lines gives (46 - 5 - 2 + 1) / 2 = 20.
    nBH = (H - b - n + 1) / n;
    // The image is one pixel longer than the step between buttons, so neighbours overlap by one
    // pixel and share a single black edge line instead of showing two.
    nIW = nCW + 5;
    nBW = nCW + 4;
    nIH = nBH;
    mnSepWidth = 10;
    mnSepHeight = (USHORT)std::max(0L, nBH);
  } else {
    long nCH = meButtonType == BUTTON_SYMBOL ? mnMaxBmpHeight
               : meButtonType == BUTTON_TEXT ? mnMaxTextHeight
                                             : mnMaxBmpHeight + mnMaxTextHeight;
    nBW = (W - b - n + 1) / n;
    nIH = nCH + 5;
    nBH = nCH + 4;
    nIW = nBW;
    mnSepWidth = (USHORT)std::max(0L, nBW);
    mnSepHeight = 8;
  }
  mnButtonWidth = (USHORT)std::max(0L, nBW);
  mnButtonHeight = (USHORT)std::max(0L, nBH);
  // The bevel lines below reach three pixels in from the far edges and need an image of at least
  // five. When the button size has not changed, the images already drawn are kept.
  if (nIW <= 4 || nIH <= 4 || (nBW == nOldW && nBH == nOldH) || !mpImages) return;
  VirtualDevice& d = *mpImages;
  d.ChangeBackgroundBrush(maFaceBrush);
  // One bitmap holds three images one above the other: normal, pressed and checked. With a height
  // of 20 they start at rows 0, 20 and 40, and ImplDrawItem picks one by multiplying its index by
  // the height.
  if (!d.SetOutputSizePixel(Size((short)nIW, (short)(3 * nIH)), TRUE)) {
    // An image height of 0 makes ImplDrawItem leave out the button face and still draw the
    // content.
    mnImageWidth = mnImageHeight = 0;
    return;
  }
  mnImageWidth = (USHORT)nIW;
  mnImageHeight = (USHORT)nIH;
  short iw = (short)nIW, ih = (short)nIH;
  Color aBack = GetBackgroundBrush().GetColor();
  d.ChangePen(maBlackPen);
  auto fnLine = [&](short x1, short y1, short x2, short y2) {
    d.DrawLine(Point(x1, y1), Point(x2, y2));
  };
  for (short k = 0; k < 3; ++k) {
    short y0 = (short)(k * ih);
    // The four corner pixels get the window's background colour and the frame lines stop short of
    // them, which makes the button look rounded.
    d.DrawPixel(Point(0, y0), aBack);
    d.DrawPixel(Point(0, y0 + ih - 1), aBack);
    d.DrawPixel(Point(iw - 1, y0), aBack);
    d.DrawPixel(Point(iw - 1, y0 + ih - 1), aBack);
    fnLine(1, y0, iw - 2, y0);
    fnLine(0, y0 + 1, 0, y0 + ih - 2);
    fnLine(1, y0 + ih - 1, iw - 2, y0 + ih - 1);
    fnLine(iw - 1, y0 + 1, iw - 1, y0 + ih - 2);
  }
  // In the QX look the normal image is raised, with light lines at the top left and two dark ones
  // at the bottom right. The pressed image has two dark lines at the top left and the checked one
  // has one.
  if (IsQXLook()) {
    d.ChangePen(maLightPen);
    fnLine(1, 1, iw - 2, 1);
    fnLine(1, 1, 1, ih - 2);
    d.ChangePen(maDarkPen);
    fnLine(1, ih - 2, iw - 2, ih - 2);
    fnLine(iw - 2, 1, iw - 2, ih - 2);
    fnLine(2, ih - 3, iw - 3, ih - 3);
    fnLine(iw - 3, 2, iw - 3, ih - 3);
    fnLine(1, ih + 1, iw - 2, ih + 1);
    fnLine(1, ih + 1, 1, 2 * ih - 2);
    fnLine(2, ih + 2, iw - 2, ih + 2);
    fnLine(2, ih + 2, 2, 2 * ih - 2);
    fnLine(1, 2 * ih + 1, iw - 2, 2 * ih + 1);
    fnLine(1, 2 * ih + 1, 1, 3 * ih - 2);
  } else {
    // In the other look just the checked image gets a second frame. The normal and pressed images
    // are the same here; ImplDrawItem shows the press by highlighting the button.
    fnLine(1, 2 * ih + 1, iw - 2, 2 * ih + 1);
    fnLine(1, 2 * ih + 1, 1, 3 * ih - 2);
    fnLine(1, 3 * ih - 2, iw - 2, 3 * ih - 2);
    fnLine(iw - 2, 2 * ih + 1, iw - 2, 3 * ih - 2);
  }
}

void ToolBox::ImplCalcLines() {
  if (!mpLineStarts) return;
  mbLinesOutdated = 0;
  // Each recalculation scrolls back to the first line, since the old line number may not exist in
  // the new breaking.
  mnFirstLine = 1;
  mpLineStarts->Clear();
  auto fnStart = [&](USHORT nPos) {
    // Positions are stored plus one, so that item 0 is not stored as a null pointer. ImplLineStart
    // takes the one off again.
    mpLineStarts->Insert((void*)(uintptr_t)(nPos + 1), CONTAINER_APPEND);
  };
  BOOL bRows = ImplIsRows();
  long nStep = bRows ? mnButtonWidth : mnButtonHeight;
  long nSepStep = bRows ? mnSepWidth : mnSepHeight;
  long nRoom = (bRows ? (long)mnBarWidth : (long)mnBarHeight) - mnArrowRoom;
  USHORT nCount = GetItemCount();
  maUpRect.SetEmpty();
  maDownRect.SetEmpty();
  // The bar is too short for a button beside the arrows, so each item apart from the breaks
  // becomes a line of its own, and the arrow rectangles stay empty.
  if (nStep > nRoom - 10) {
    for (USHORT i = 0; i < nCount; ++i)
      if (ImplItem(i)->meType != TOOLBOXITEM_BREAK) fnStart(i);
    return;
  }
  if (nCount) fnStart(0);
  long p = mnStartOffset;
  for (USHORT i = 0; i < nCount; ++i) {
    ToolBoxItemType e = ImplItem(i)->meType;
    if (e == TOOLBOXITEM_BREAK) {
      // A break is itself the first item of the line it opens. At position 0 the line has already
      // been recorded above.
      if (i) fnStart(i);
      p = mnStartOffset;
      continue;
    }
    long s = e == TOOLBOXITEM_SEPARATOR ? nSepStep : nStep;
    // The last item may use the arrows' room if everything so far is on one line, because no
    // arrows will then be needed. In a bordered bar 100 wide with steps of 20, the fourth button
    // ends at 85, past the usual limit of 84 but within 97. As the last item it stays; followed by
    // a fifth it opens line two.
    long nLimit = (i + 1 == nCount && mpLineStarts->Count() == 1) ? nRoom + mnArrowRoom - 3 : nRoom;
    if (p + s > nLimit && i) {
      if (ImplLineStart((USHORT)mpLineStarts->Count()) != i) fnStart(i);
      p = mnStartOffset;
    }
    p += s;
  }
  // When the lines fit, the arrow rectangles remain empty, which also turns off their drawing and
  // hit testing.
  if (mpLineStarts->Count() <= mnLines) return;
  short W = (short)mnBarWidth, H = (short)mnBarHeight, n = (short)mnLines;
  BOOL bBorder = (mnBoxStyle & WINSTYLE_BORDER) != 0;
  if (bRows) {
    short t = bBorder ? (meAlign == TOOLBOX_ALIGN_TOP ? 2 : 3) : 1;
    // The middle of the button area, where the two arrows meet. Two lines of height 20 with t = 2
    // give (40 + 1) / 2 + 2 = 22, so in a bar 46 high at the top the arrows cover rows 2 to 22 and
    // 22 to 42.
    short m = (short)((mnButtonHeight * n + n - 1) / 2 + t);
    if (bBorder) {
      maUpRect = Rectangle(Point(W - 14, t), Point(W - 3, m));
      maDownRect = Rectangle(Point(W - 14, m), Point(W - 3, meAlign == TOOLBOX_ALIGN_TOP ? H - 4 : H - 3));
    } else {
      maUpRect = Rectangle(Point(W - 12, 1), Point(W - 1, m));
      maDownRect = Rectangle(Point(W - 12, m), Point(W - 1, H - 1));
    }
  } else {
    // In columns the arrows stand side by side at the lower end of the bar, divided at the middle
    // of its width.
    short l = bBorder ? (meAlign == TOOLBOX_ALIGN_LEFT ? 2 : 3) : 1;
    short m = (short)((mnButtonWidth * n + n - 1) / 2 + l);
    if (bBorder) {
      maUpRect = Rectangle(Point(l, H - 14), Point(m, H - 3));
      maDownRect = Rectangle(Point(m, H - 14), Point(meAlign == TOOLBOX_ALIGN_LEFT ? W - 4 : W - 3, H - 3));
    } else {
      maUpRect = Rectangle(Point(1, H - 12), Point(m, H - 1));
      maDownRect = Rectangle(Point(m, H - 12), Point(W - 1, H - 1));
    }
  }
}

void ToolBox::ImplUpToDate() {
  // The images come first, because the line breaking works with the button and separator sizes
  // computed there.
  if (mbImagesOutdated) ImplCalcImages();
  if (mbLinesOutdated) ImplCalcLines();
}

USHORT ToolBox::ImplLineStart(USHORT nLine) const {
  // Lines count from 1. The 0xFFFF for a line that does not exist also ends the walks, as it lies
  // past the item count.
  if (!mpLineStarts || !nLine || nLine > mpLineStarts->Count()) return 0xFFFF;
  return (USHORT)((uintptr_t)mpLineStarts->GetObject(nLine - 1) - 1);
}

BOOL ToolBox::ImplCanScrollUp() const { return mnFirstLine > 1; }

BOOL ToolBox::ImplCanScrollDown() const {
  return (long)mnFirstLine < (long)GetLineTotal() - (long)mnLines + 1;
}

// ==== item rectangles ====

void ToolBox::ImplCacheOn() const {
  // Begins a walk over successive items. A cache left from before is dropped, since it may
  // describe another layout, and the items and metrics must not change until ImplCacheOff.
  mbCacheActive = 1;
  mnCachePos = kCacheEmpty;
}

void ToolBox::ImplCacheOff() const {
  mbCacheActive = 0;
  mnCachePos = kCacheEmpty;
}

Rectangle ToolBox::ImplItemRect(USHORT nPos) const {
  BYTE eState;
  return ImplLayoutRect(nPos, eState);
}

// The rectangle of the item at nPos, walked from the first item of the first line shown, or
// from the last rectangle while the cache is active. rState: TOOLRECT_SHOWN, TOOLRECT_HIDDEN
// (empty), or TOOLRECT_BEYOND (empty, on a line past the last shown: so is every later item).
Rectangle ToolBox::ImplLayoutRect(USHORT nPos, BYTE& rState) const {
  Rectangle aOut;
  aOut.SetEmpty();
  rState = TOOLRECT_HIDDEN;
  if (nPos >= GetItemCount()) return aOut;
  USHORT nFirstStart = mpLineStarts ? ImplLineStart(mnFirstLine) : 0;
  // Covers a box with no lines at all and items on lines scrolled out above the first one shown.
  if (mpLineStarts && (nFirstStart == 0xFFFF || nPos < nFirstStart)) return aOut;
  BOOL bRows = ImplIsRows(), bBorder = (mnBoxStyle & WINSTYLE_BORDER) != 0;
  // Along and across the running direction: x and y in rows, y and x in columns.
  long nAlong = mnStartOffset;
  // The first line's distance from the bar's edge. ImplCalcLines uses the same values for the
  // arrows, so the two have to be changed together.
  long nAcross = bBorder ? ((meAlign == TOOLBOX_ALIGN_TOP || meAlign == TOOLBOX_ALIGN_LEFT) ? 2 : 3) : 1;
  USHORT nLine = mnFirstLine;
  USHORT i = nFirstStart;
  // The cache helps just the item directly after the last one asked for; other positions are
  // walked from the start of the first shown line.
  if (mbCacheActive && mnCachePos != kCacheEmpty && nPos == mnCachePos + 1) {
    nAlong = mnCacheX;
    nAcross = mnCacheY;
    nLine = mnCacheLine;
    // The walk resumes at the cached item itself, because the stored coordinates are where it
    // begins and its own length has still to be added.
    i = mnCachePos;
  }
  long nStepAlong = bRows ? mnButtonWidth : mnButtonHeight;
  long nSepAlong = bRows ? mnSepWidth : mnSepHeight;
  long nStepAcross = (bRows ? mnButtonHeight : mnButtonWidth) + 1;
  USHORT nNextStart = mpLineStarts ? ImplLineStart((USHORT)(nLine + 1)) : 0xFFFF;
  for (; i < nPos; ++i) {
    ToolBoxItemType e = ImplItem(i)->meType;
    // A scrolling box ends a line where the next recorded one begins; a plain box ends it at a
    // break. With line starts 0 and 3, steps of 20 and a start at (5, 2), item 4 moves to the
    // second line after item 2 and lands at x = 25, y = 2 + 21 = 23.
    BOOL bNewLine = mpLineStarts ? nNextStart == i + 1 : e == TOOLBOXITEM_BREAK;
    if (e == TOOLBOXITEM_SEPARATOR)
      nAlong += nSepAlong;
    else if (e != TOOLBOXITEM_BREAK)
      nAlong += nStepAlong;
    if (bNewLine) {
      ++nLine;
      nAlong = mnStartOffset;
      nAcross += nStepAcross;
      if (mpLineStarts) nNextStart = ImplLineStart((USHORT)(nLine + 1));
    }
  }
  // The cache keeps the walk's state for every answer, so that a walk over all items stays
  // linear past the bar's end too.
  if (mbCacheActive) {
    mnCachePos = nPos;
    mnCacheX = (short)nAlong;
    mnCacheY = (short)nAcross;
    mnCacheLine = nLine;
  }
  if ((long)nLine > (long)mnFirstLine + mnLines - 1) {
    rState = TOOLRECT_BEYOND;
    return aOut;
  }
  // An item that begins within the bar still counts as shown, even if its end reaches beyond it.
  if (nAlong > (bRows ? (long)mnBarWidth : (long)mnBarHeight)) return aOut;
  BOOL bSep = ImplItem(nPos)->meType == TOOLBOXITEM_SEPARATOR;
  long w = bSep ? mnSepWidth : mnButtonWidth, h = bSep ? mnSepHeight : mnButtonHeight;
  long x = bRows ? nAlong : nAcross, y = bRows ? nAcross : nAlong;
  // The side across the running direction is one pixel shorter than the button size. In a row, a
  // 20 by 20 button at (5, 2) covers (5, 2) to (24, 20).
  long nRight = x + w - 1, nBottom = y + h - 1;
  if (bRows)
    --nBottom;
  else
    --nRight;
  if (nRight < x || nBottom < y) return aOut;  // no room for the item
  aOut = Rectangle(Point((short)x, (short)y), Point((short)nRight, (short)nBottom));
  rState = TOOLRECT_SHOWN;
  return aOut;
}

// Finds the item under a point, whatever its type, so callers that want a button have to check.
// The loop is left by break, not by return, so that the cache is switched off in each case.
USHORT ToolBox::ImplHit(const Point& rPos) const {
  ImplCacheOn();
  USHORT nFrom = mpLineStarts ? ImplLineStart(mnFirstLine) : 0, nHit = 0xFFFF;
  for (USHORT i = nFrom; i < GetItemCount(); ++i) {
    BYTE eState;
    Rectangle aRect = ImplLayoutRect(i, eState);
    if (eState == TOOLRECT_BEYOND) break;
    if (eState == TOOLRECT_SHOWN && aRect.IsInside(rPos)) {
      nHit = i;
      break;
    }
  }
  ImplCacheOff();
  return nHit;
}

USHORT ToolBox::GetItemId(const Point& rPos) const {
  ImplToolItem* p = ImplItem(ImplHit(rPos));
  return p && p->meType == TOOLBOXITEM_BUTTON ? p->mnId : 0;
}

// ==== drawing ====

void ToolBox::ImplDrawItem(USHORT nPos, BOOL bPressed, const Rectangle* pRect) {
  ImplToolItem* p = ImplItem(nPos);
  if (!p || p->meType != TOOLBOXITEM_BUTTON || !mpImages) return;
  // ImplDrawAll passes the rectangle it already has; a single redraw has it looked up here.
  Rectangle aRect = pRect ? *pRect : ImplItemRect(nPos);
  if (aRect.IsEmpty()) return;
  short iw = (short)mnImageWidth, ih = (short)mnImageHeight;
  // A press takes precedence over the checked state.
  short k = bPressed ? 1 : (p->mbChecked ? 2 : 0);
  if (ih > 0)
    DrawOutDev(aRect.TopLeft(), Size(iw, ih), Point(0, (short)(k * ih)), Size(iw, ih), *mpImages);
  short w = aRect.GetWidth(), h = aRect.GetHeight();
  // A negative mnBoxEnabled means that no full drawing is in progress and the window is asked
  // directly.
  BOOL bEnabled = (mnBoxEnabled < 0 ? IsEnabled() : mnBoxEnabled) && p->mbEnabled;
  const Bitmap& rBmp = bEnabled ? p->maBitmap : p->maDisBitmap;
  const Size& aBmp = bEnabled ? p->maBmpSize : p->maDisBmpSize;
  Point aBmpPos, aTextPos;
  if (meButtonType == BUTTON_SYMBOL) {
    aBmpPos = Point((short)((w - aBmp.Width()) / 2), (short)((h - aBmp.Height()) / 2));
  } else {
    Size aText = GetCtrlTextSize(p->maText, 0, 0xFFFF);
    if (meButtonType == BUTTON_TEXT) {
      aTextPos = Point((short)((w - aText.Width()) / 2), (short)((h - aText.Height()) / 2));
    } else {
      aBmpPos = Point((short)((w - aBmp.Width()) / 2), 2);
      // The text is placed below the tallest bitmap of the box, not below this item's own, so the
      // texts of neighbouring buttons line up.
      aTextPos = Point((short)((w - aText.Width()) / 2), (short)(mnMaxBmpHeight + 2));
    }
  }
  short nShift = 0;
  // The content moves down and right by as many pixels as the image has dark lines at its top
  // left: two when pressed, one when checked.
  if (IsQXLook()) nShift = bPressed ? 2 : (p->mbChecked ? 1 : 0);
  Point aOrigin(aRect.Left() + nShift, aRect.Top() + nShift);
  if (meButtonType != BUTTON_TEXT && aBmp.Width() > 0 && aBmp.Height() > 0)
    DrawBitmap(Point(aOrigin.X() + aBmpPos.X(), aOrigin.Y() + aBmpPos.Y()), rBmp);
  if (meButtonType != BUTTON_SYMBOL)
    DrawCtrlText(Point(aOrigin.X() + aTextPos.X(), aOrigin.Y() + aTextPos.Y()), p->maText, 0,
                 0xFFFF, !bEnabled);
  if (!IsQXLook() && bPressed)
    HighlightRect(Rectangle(Point(aRect.Left() + 1, aRect.Top() + 1), aRect.BottomRight()));
}

void ToolBox::ImplDrawArrows(BOOL bUpIn, BOOL bDownIn) {
  // Both rectangles are empty whenever the lines fit or the bar is too short, and there is nothing
  // to draw then.
  if (maUpRect.IsEmpty() || maDownRect.IsEmpty()) return;
  BOOL bEnabled = IsEnabled();
  internal::DrawSpinPair(*this, maUpRect, maDownRect, bUpIn, bDownIn,
                         bEnabled && ImplCanScrollUp(), bEnabled && ImplCanScrollDown(),
                         !ImplIsRows());
}

void ToolBox::ImplDrawAll() {
  // One query of the box's state for all its buttons.
  mnBoxEnabled = IsEnabled() ? 1 : 0;
  ImplCacheOn();
  // A scrolling box without lines gives 0xFFFF here, and the loop does not run.
  USHORT nFrom = mpLineStarts ? ImplLineStart(mnFirstLine) : 0;
  for (USHORT i = nFrom; i < GetItemCount(); ++i) {
    BYTE eState;
    Rectangle aRect = ImplLayoutRect(i, eState);
    if (eState == TOOLRECT_BEYOND) break;
    ImplDrawItem(i, i == mnCurPos, &aRect);
  }
  ImplCacheOff();
  // Back to asking the window, so that a later redraw of a single button sees a change of the
  // enabled state.
  mnBoxEnabled = -1;
}

void ToolBox::Paint(const Rectangle&) {
  // Cleared first, since this drawing brings the screen up to date. Buttons may then be redrawn
  // singly again.
  mbRepaintPending = 0;
  ImplUpToDate();
  short W = (short)mnBarWidth, H = (short)mnBarHeight;
  auto fnLine = [&](short x1, short y1, short x2, short y2) {
    DrawLine(Point(x1, y1), Point(x2, y2));
  };
  Pen aOldPen = GetPen();
  BOOL bBorder = (mnBoxStyle & WINSTYLE_BORDER) != 0;
  BOOL bRows = ImplIsRows();
  if (bBorder && IsQXLook()) {
    ChangePen(maLightPen);
    // For a bar at the right or bottom, the black line drawn later takes the first column or row,
    // so the light edge moves in by one pixel.
    if (meAlign == TOOLBOX_ALIGN_RIGHT) {
      fnLine(1, 0, W, 0);
      fnLine(1, 0, 1, H);
    } else if (meAlign == TOOLBOX_ALIGN_BOTTOM) {
      fnLine(0, 1, W, 1);
      fnLine(0, 1, 0, H);
    } else {
      fnLine(0, 0, W, 0);
      fnLine(0, 0, 0, H);
    }
    ChangePen(maDarkPen);
    USHORT nCount = GetItemCount();
    // A plain box gets its closing edge at the end just when the last item leaves room for it. In
    // a row 100 wide that is when the item ends before column 97.
    Rectangle aLast = nCount ? ImplItemRect((USHORT)(nCount - 1)) : Rectangle();
    if (bRows) {
      if (meAlign == TOOLBOX_ALIGN_TOP)
        fnLine(0, H - 2, W, H - 2);
      else
        fnLine(0, H - 1, W - 1, H - 1);
      if (mpLineStarts || (nCount && !aLast.IsEmpty() && W - 3 > aLast.Right()))
        fnLine(W - 1, 0, W - 1, H - 2);
    } else {
      if (mpLineStarts || (nCount && !aLast.IsEmpty() && H - 3 > aLast.Bottom()))
        fnLine(0, H - 1, W - 2, H - 1);
      if (meAlign == TOOLBOX_ALIGN_LEFT)
        fnLine(W - 2, 0, W - 2, H - 1);
      else
        fnLine(W - 1, 0, W - 1, H - 1);
    }
  }
  if (bBorder) {
    ChangePen(maBlackPen);
    // The black line goes on the side that faces away from the edge the bar is aligned to, so a
    // bar at the left has it on its right.
    switch (meAlign) {
      case TOOLBOX_ALIGN_LEFT: fnLine(W - 1, 0, W - 1, H - 1); break;
      case TOOLBOX_ALIGN_TOP: fnLine(0, H - 1, W - 1, H - 1); break;
      case TOOLBOX_ALIGN_RIGHT: fnLine(0, 0, 0, H - 1); break;
      default: fnLine(0, 0, W - 1, 0); break;
    }
  }
  ChangePen(aOldPen);
  if (mpLineStarts && GetLineTotal() > mnLines) ImplDrawArrows(FALSE, FALSE);
  ImplDrawAll();
}

void ToolBox::Show() {
  // Changes made while the box was hidden have just set flags, so the metrics and lines are
  // computed before the window appears.
  ImplUpToDate();
  Window::Show();
}

void ToolBox::Enable() {
  if (IsEnabled()) return;
  Window::Enable();
  ImplEnableChanged();
}

void ToolBox::Disable() {
  if (!IsEnabled()) return;
  Window::Disable();
  ImplEnableChanged();
}

// The buttons and the arrows drawn again in the new state, after a pending repaint.
void ToolBox::ImplEnableChanged() {
  // A box that is not showing needs nothing here, since Paint reads the enabled state afresh.
  if (!ImplIsShowing()) return;
  if (mbRepaintPending) Update();
  ImplUpToDate();
  ImplDrawAll();
  if (mpLineStarts && GetLineTotal() > mnLines) ImplDrawArrows(FALSE, FALSE);
}
