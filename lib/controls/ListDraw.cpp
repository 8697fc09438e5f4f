// The owner-drawn entries of the list boxes: measuring and drawing an entry with a bitmap,
// and the entry field of a drop-down list box, which shows the selected entry the same way.
#include <new>

#include "controls/ListImpl.h"

using internal::Send;

namespace {

// Every live bitmap entry by its key (the PM item handle); keys start at 1, 0 is no entry.
UniqueIndex& EntryIndex() {
  static UniqueIndex sIndex(1);
  return sIndex;
}

// Set while an insertion is under way. MeasureItemMsg prefers it to the item handle, and
// DeleteBitmapEntry clears it when that very entry is deleted.
internal::BitmapEntry* sInserting = nullptr;

// While its Window part is made or destroyed a list box is no ListBox yet, or no more.
ListBox* ListBoxOfId(USHORT nId) {
  Window* p = internal::ControlFromId(nId);
  return p && (WindowAccess::Kind(*p) & WINKIND_LISTBOX) ? dynamic_cast<ListBox*>(p) : nullptr;
}

// DrawEntry and PaintEntryField put the presentation space into RGB mode with
// GpiCreateLogColorTable before any call here, so the index returned suits the later fills and
// text.
LONG SysColorIndex(HPS hPS, LONG nSysColor) {
  return GpiQueryColorIndex(hPS, 0, WinQuerySysColor(HWND_DESKTOP, nSysColor, 0));
}

// Fills the rectangle in the entry colours of the state, then the text in the rest of it.
void FillAndText(HPS hPS, const RECTL& rRect, const String& rText, BOOL bSelected,
                 BOOL bDisabled, BOOL bFill) {
  LONG nFore = SysColorIndex(hPS, bSelected ? SYSCLR_HILITEFOREGROUND : SYSCLR_WINDOWTEXT);
  // DrawEntry passes FALSE because it has already filled the whole entry; the text fallback in
  // PaintEntryField passes TRUE because nothing has been painted yet.
  if (bFill)
    WinFillRect(hPS, &rRect, SysColorIndex(hPS, bSelected ? SYSCLR_HILITEBACKGROUND : SYSCLR_ENTRYFIELD));
  GpiSetColor(hPS, nFore);
  if (!rText.Len()) return;
  RECTL aRect = rRect;
  WinDrawText(hPS, rText.Len(), rText.GetStr(), &aRect, nFore, CLR_BACKGROUND,
              DT_VCENTER | (bDisabled ? DT_HALFTONE : 0));
}

}  // namespace

namespace internal {

BitmapEntry* NewBitmapEntry(const Bitmap& rBitmap, const String& rText) {
  auto* p = new (std::nothrow) BitmapEntry{rBitmap, rText, 0};
  if (!p) return nullptr;
  // The entry must exist before it can be registered, so its key is filled in afterwards. If the
  // index refuses it, the entry is deleted and the caller gets null, the same as when memory is
  // short.
  uint32_t nKey = EntryIndex().Insert(p);
  if (nKey == UNIQUEINDEX_ENTRY_NOTFOUND) {
    delete p;
    return nullptr;
  }
  p->mnKey = nKey;
  return p;
}

BitmapEntry* BitmapEntryOf(ULONG nKey) {
  return nKey ? static_cast<BitmapEntry*>(EntryIndex().Get(nKey)) : nullptr;
}

void DeleteBitmapEntry(BitmapEntry* p) {
  if (!p) return;
  // The key is released only if it still leads to this entry, so another entry's registration is
  // never removed.
  if (EntryIndex().Get(p->mnKey) == p) EntryIndex().Remove(p->mnKey);
  // Without this, a measuring request arriving later would read a deleted entry.
  if (sInserting == p) sInserting = nullptr;
  delete p;
}

BitmapEntry* InsertingEntry() { return sInserting; }
void SetInsertingEntry(BitmapEntry* p) { sInserting = p; }

// All FALSE returns come before any painting, so the caller can still draw the entry another way:
// PaintEntryField falls back to the plain text, and DrawItemMsg hands the FALSE to PM. The
// rectangle is a copy, because its left edge is moved past the bitmap below.
BOOL DrawEntry(ListBox& rBox, const BitmapEntry* pEntry, HPS hPS, RECTL aRect, BOOL bSelected,
               BOOL bWasSelected) {
  if (!pEntry || !pEntry->maBitmap.GethBitmap()) return FALSE;
  Size aBmp = pEntry->maBitmap.GetSizePixel();
  if (aBmp.Width() <= 0 || aBmp.Height() <= 0) return FALSE;
  BOOL bDisabled = !rBox.IsEnabled();
  GpiCreateLogColorTable(hPS, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  GpiSetBackMix(hPS, BM_LEAVEALONE);
  WinFillRect(hPS, &aRect,
              SysColorIndex(hPS, bSelected ? SYSCLR_HILITEBACKGROUND : SYSCLR_ENTRYFIELD));
  GpiSetColor(hPS, SysColorIndex(hPS, bSelected ? SYSCLR_HILITEFOREGROUND : SYSCLR_WINDOWTEXT));
  // Centres the bitmap vertically, with y counted from the bottom. For a rectangle from 10 to 40
  // and a bitmap 20 high this gives (30 - 20) / 2 + 10 = 15.
  POINTL aAt{aRect.xLeft + 1, (aRect.yTop - aRect.yBottom - aBmp.Height()) / 2 + aRect.yBottom};
  ULONG nMode = bDisabled ? DBM_HALFTONE : DBM_NORMAL;
  // With hardly any room beside the bitmap, the selection has to show on the bitmap itself. For a
  // 16 pixel bitmap, a rectangle 25 wide inverts it and one 26 wide does not.
  if (bSelected && aRect.xRight - aRect.xLeft < aBmp.Width() + 10) nMode |= DBM_INVERT;
  WinDrawBitmap(hPS, pEntry->maBitmap.GethBitmap(), nullptr, &aAt, CLR_BLACK, CLR_WHITE, nMode);
  aRect.xLeft = aAt.x + aBmp.Width() + 2;
  if (aRect.xLeft < aRect.xRight) {
    FillAndText(hPS, aRect, pEntry->maText, bSelected, bDisabled, FALSE);
    // Inverts the text part when the entry is selected or was selected before. In the drop-down
    // field PaintEntryField inverts the whole rectangle afterwards, so there the text part is
    // inverted twice and ends in its highlight colours, while the bitmap part is inverted once.
    if (bSelected || bSelected != bWasSelected) WinInvertRect(hPS, &aRect);
  }
  return TRUE;
}

ListBox* ListBoxOfEntryField(HWND hEdit) {
  // Goes from the field to its parent combo window and from that window's id to the object.
  // Comparing the handles then rejects a list box that has the same id but another window.
  HWND hCombo = WinQueryWindow(hEdit, QW_PARENT);
  ListBox* p = hCombo ? ListBoxOfId(WinQueryWindowUShort(hCombo, QWS_ID)) : nullptr;
  return p && p->GethWnd() == hCombo ? p : nullptr;
}

}  // namespace internal

MRESULT MeasureItemMsg(HWND, ULONG, MPARAM mp1, MPARAM mp2) {
  ListBox* pBox = ListBoxOfId(SHORT1FROMMP(mp1));
  if (!pBox) return MRFROM2SHORT(0, 1);
  USHORT nHeight = ControlAccess::ItemHeight(*pBox);
  // PM measures during the insertion, so the entry being inserted is taken first and the item
  // handle is asked for only when there is none.
  const internal::BitmapEntry* pEntry = internal::InsertingEntry();
  if (!pEntry)
    pEntry = internal::BitmapEntryOf(
        (ULONG)LONGFROMMR(Send(*pBox, LM_QUERYITEMHANDLE, MPFROMLONG(LONGFROMMP(mp2)))));
  if (!pEntry) return MRFROM2SHORT(nHeight, 1);
  // An empty text counts as 1, so the width is never zero. A text 50 wide with a bitmap 16 wide
  // gives 50 + 16 + 2 = 68; the cap at 0x7FFF keeps the result within its 16-bit half.
  LONG nWidth = pEntry->maText.Len() ? pBox->GetTextSize(pEntry->maText).Width() : 1;
  LONG nBmpWidth = pEntry->maBitmap.GetSizePixel().Width();
  if (nBmpWidth) nWidth += nBmpWidth + 2;
  return MRFROM2SHORT(nHeight, (USHORT)(nWidth > 0x7FFF ? 0x7FFF : nWidth));
}

MRESULT DrawItemMsg(HWND, ULONG, MPARAM mp1, MPARAM mp2) {
  ListBox* pBox = ListBoxOfId(SHORT1FROMMP(mp1));
  auto* pItem = static_cast<POWNERITEM>(PVOIDFROMMP(mp2));
  if (!pBox || !pItem) return MRFROMSHORT(FALSE);
  const internal::BitmapEntry* pEntry = internal::BitmapEntryOf(pItem->hItem);
  return MRFROMSHORT(internal::DrawEntry(*pBox, pEntry, pItem->hps, pItem->rclItem,
                                         pItem->fsState != 0, pItem->fsStateOld != 0));
}

// ==== the entry field of a drop-down list box ====

namespace {

// The selected entry as the list draws it, else the field's text; inverted once more while
// the list box has the focus.
void PaintEntryField(HWND hEdit, ListBox& rBox, HPS hPS) {
  SWP aSwp{};
  WinQueryWindowPos(hEdit, &aSwp);
  RECTL aRect{0, 0, aSwp.cx, aSwp.cy};
  // In the field the highlight follows the focus of the list box, not the selection state of the
  // entry.
  BOOL bSelected = (WindowAccess::State(rBox) & WINSTATE_HASFOCUS) != 0;
  LONG nSel = internal::NextSelected(rBox, LIT_FIRST);
  // With nothing selected, or an entry that has no usable bitmap, control falls through to the
  // plain text below.
  if (nSel >= 0) {
    const internal::BitmapEntry* pEntry = internal::BitmapEntryOf(
        (ULONG)LONGFROMMR(Send(rBox, LM_QUERYITEMHANDLE, MPFROMLONG(nSel))));
    if (internal::DrawEntry(rBox, pEntry, hPS, aRect, bSelected, bSelected)) {
      if (bSelected) WinInvertRect(hPS, &aRect);
      return;
    }
  }
  char aText[internal::kEntryTextMax + 1];
  LONG nLen = WinQueryWindowText(hEdit, sizeof aText, aText);
  GpiCreateLogColorTable(hPS, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  GpiSetBackMix(hPS, BM_LEAVEALONE);
  FillAndText(hPS, aRect, String(aText, (USHORT)(nLen > 0 ? nLen : 0)), bSelected,
              !rBox.IsEnabled(), TRUE);
}

// DDLBEditProc hides the field around these messages and repaints it afterwards. Other messages go
// straight to the saved procedure, except WM_PAINT, which is answered before this test.
BOOL IsRepaintedAfter(ULONG nMsg) {
  switch (nMsg) {
    case WM_ENABLE:
    case WM_SETWINDOWPARAMS:
    case WM_SETFOCUS:
    case WM_SETSELECTION:
    case 0x0043:
    case EM_SETSEL:
    case EM_SETREADONLY:
    case EM_SETINSERTMODE: return TRUE;
    default: return FALSE;
  }
}

}  // namespace

MRESULT EXPENTRY DDLBEditProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  QXDATA* d = internal::Data();
  PFNWP pfnSaved = d ? d->mpfnDDLBEditProc : nullptr;
  auto pass = [&]() {
    return pfnSaved ? pfnSaved(hWnd, nMsg, mp1, mp2) : WinDefWindowProc(hWnd, nMsg, mp1, mp2);
  };
  ListBox* pBox = internal::ListBoxOfEntryField(hWnd);
  if (!pBox) return pass();
  if (nMsg == WM_SETFOCUS) {
    internal::ComboFocus(*pBox, SHORT1FROMMP(mp2) != 0);
    // The box is looked up again because the focus notification may have ended it; the old pointer
    // must not be used after that call.
    if (!(pBox = internal::ListBoxOfEntryField(hWnd))) return pass();
  } else if (nMsg == WM_CHAR) {
    BYTE& rFlags = ControlAccess::Flags(*pBox);
    // ListBoxNotify reads this flag: a CBN_LBSELECT that arrives while it is set becomes a Select
    // and clears it.
    if (SHORT1FROMMP(mp1) & KC_KEYUP)
      rFlags &= ~ListBox::LISTBOX_KEYDOWN;
    else
      rFlags |= ListBox::LISTBOX_KEYDOWN;
  }
  // The focus and key tracking above serves every drop-down list box; the painting below is for
  // owner-drawn ones only.
  if (!(ControlAccess::Flags(*pBox) & ListBox::LISTBOX_OWNERDRAWN)) return pass();
  if (nMsg == WM_PAINT) {
    RECTL aUpdate;
    HPS hPS = WinBeginPaint(hWnd, 0, &aUpdate);
    if (hPS) {
      PaintEntryField(hWnd, *pBox, hPS);
      WinEndPaint(hPS);
    }
    return 0;
  }
  if (!IsRepaintedAfter(nMsg) || !WinIsWindowVisible(hWnd)) return pass();
  // The field's own drawing is kept off the screen; the library paints it afterwards.
  ULONG nStyle = WinQueryWindowULong(hWnd, QWL_STYLE);
  WinSetWindowULong(hWnd, QWL_STYLE, nStyle & ~WS_VISIBLE);
  MRESULT nResult = pass();
  // Only the visible bit comes from the saved style. The rest is read afresh, so style changes
  // made by the message itself survive.
  WinSetWindowULong(hWnd, QWL_STYLE, (WinQueryWindowULong(hWnd, QWL_STYLE) & ~WS_VISIBLE) |
                                         (nStyle & WS_VISIBLE));
  // The message may have ended the list box, so it is looked up once more before painting.
  if ((pBox = internal::ListBoxOfEntryField(hWnd))) {
    if (HPS hPS = WinGetPS(hWnd)) {
      PaintEntryField(hWnd, *pBox, hPS);
      WinReleasePS(hPS);
    }
  }
  return nResult;
}
