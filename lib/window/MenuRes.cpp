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
  internal::RecordReader aRd(RSC_MENUITEM, rResId, this);
  USHORT aW[5];
  String aText, aHelpText;
  if (!aRd.IsOpen() || !aRd.Words(aW, 5) || !aRd.Str(aText) || !aRd.Str(aHelpText)) return FALSE;
  USHORT nMask = aW[0], nId = aW[1], nBits = aW[2];
  ULONG nHelpId = ULONG(aW[3]) << 16 | aW[4];
  BOOL bResult = TRUE;
  BOOL bItem = FALSE;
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
  if (nMask & kHasPopup) {
    PopupMenu* pPopup = nullptr;
    ULONG nErrors = internal::ResErrorCount();
    if (!aRd.EmbeddedWith([&](const ResId& r) { pPopup = new (std::nothrow) PopupMenu(r); })) {
      delete pPopup;
      return FALSE;
    }
    // A broken record deeper down leaves no half-built pop-up behind.
    if (internal::ResErrorCount() != nErrors || !bItem) {
      delete pPopup;
    } else if (pPopup) {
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
