// Menus from resources: a menu record (its items, then the title) and an item record (its
// fixed fields, texts and the bitmap, key code and pop-up records inline).
#include <new>

#include "graphics/GraphicsImpl.h"
#include "resource/ResImpl.h"
#include "window/MenuImpl.h"

namespace {

// Item bits of an item record.
constexpr USHORT kItemDisabled = 0x0001, kItemChecked = 0x0002, kItemSeparator = 0x0004;
// Contents mask: the inline records that follow.
constexpr USHORT kHasBitmap = 0x0001, kHasKey = 0x0002, kHasPopup = 0x0004;

}  // namespace

BOOL Menu::InsertItem(const ResId& rResId, USHORT nPos) {
  USHORT nId = 0;
  BOOL bResult = TRUE, bItem = FALSE;
  RSHEADER_TYPE* pPopupRec = nullptr;
  {
    internal::RecordReader aRd(RSC_MENUITEM, rResId, this);
    USHORT aW[5];
    String aText, aHelpText;
    if (!aRd.IsOpen() || !aRd.Words(aW, 5) || !aRd.Str(aText) || !aRd.Str(aHelpText)) return FALSE;
    USHORT nMask = aW[0], nBits = aW[2];
    nId = aW[1];
    ULONG nHelpId = ULONG(aW[3]) << 16 | aW[4];
    if (nBits & kItemSeparator) {
      InsertSeparator(nPos);
    } else {
      bResult = bItem = InsertItem(nId, aText, nPos);
      if (bItem) {
        ChangeHelpId(nId, nHelpId);
        if (nBits & kItemChecked) CheckItem(nId, TRUE);
        if (nBits & kItemDisabled) EnableItem(nId, FALSE);
        if (aHelpText.Len()) SetHelpText(nId, aHelpText);
      }
    }
    if (nMask & kHasBitmap) {
      Bitmap aBmp;
      if (!aRd.Embedded(aBmp)) return FALSE;
      if (bItem && aBmp.GethBitmap()) SetItemBitmap(nId, aBmp);
    }
    if (nMask & kHasKey) {
      KeyCode aKey;
      if (!aRd.Embedded(aKey)) return FALSE;
      if (bItem) ChangeAccelKey(nId, aKey);
    }
    // The pop-up is built after the item's record is closed, so that each level of nesting
    // holds one open record, not two.
    if ((nMask & kHasPopup) && !aRd.EmbeddedWith([&](const ResId& r) { pPopupRec = r.GetpResource(); }))
      return FALSE;
  }
  if (pPopupRec) {
    ULONG nErrors = internal::ResErrorCount();
    auto* pPopup = new (std::nothrow) PopupMenu(ResId(pPopupRec));
    // A broken record deeper down leaves no half-built pop-up behind.
    if (!pPopup || internal::ResErrorCount() != nErrors || !bItem) {
      delete pPopup;
    } else {
      if (ImplMenuItem* p = ImplGetItem(nId)) p->mpOwnedPopup = pPopup;
      ChangePopupMenu(nId, pPopup);
    }
  }
  return bResult;
}

void Menu::ImplLoadRes(const ResId& rResId, String* pTitle) {
  internal::RecordReader aRd(RSC_MENU, rResId, this);
  USHORT nCount = 0;
  if (!aRd.IsOpen() || !aRd.Words(&nCount, 1)) return;
  for (USHORT i = 0; i < nCount; ++i)
    if (!aRd.EmbeddedWith([&](const ResId& r) { InsertItem(r, MENU_APPEND); })) return;
  if (pTitle)
    aRd.Str(*pTitle);
  else
    aRd.SkipString();
}
