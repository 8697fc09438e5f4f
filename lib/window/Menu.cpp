// Menus: the platform menu window with the application's item records, their ids in the
// menu-id index, texts with the key name after a tab in pop-ups, bitmaps, check and enable
// state, pop-ups hung under items, the handler stacks and the four events, assignment and
// destruction.
#include <new>

#include "graphics/GraphicsImpl.h"
#include "resource/ResImpl.h"
#include "window/MenuImpl.h"

namespace {

QXDATA* D() { return internal::Data(); }

using internal::GuardScope;

// Runs the handlers of a stack (held by pHolder) from the last pushed: TRUE when one took the
// event. A handler that deletes the holder ends the walk.
BOOL CallStack(Menu* pHolder, const Container Menu::*pStack, Menu* pArg) {
  // The scope enters the list that ~Menu marks through MenuDying, so Alive can be asked after a
  // handler without touching pHolder, which may be gone by then.
  GuardScope aGuard(pHolder);
  // The stack is looked at afresh in each round because a handler may push or pop links. With
  // three links, if the top one pops two, n goes to 2, is clamped to the remaining count of 1, and
  // the link at index 0 runs next. An emptied stack ends the loop.
  for (ULONG n = (pHolder->*pStack).Count(); n > 0; --n) {
    const Container& rStack = pHolder->*pStack;
    if (n > rStack.Count()) n = rStack.Count();
    if (!n) break;
    // Called through a copy, since a handler that pops its own link deletes the stored object
    // while it is still running.
    Link aLink = *static_cast<const Link*>(rStack.GetObject(n - 1));
    if (aLink.IsSet() && aLink.Call(pArg)) return TRUE;
    // Must come before the next round, which reads the stack inside pHolder.
    if (!aGuard.Alive()) return TRUE;
  }
  return FALSE;
}


// Used in both directions: as an argument it asks for appending, and as an answer from the menu
// window it says that there is no such item or position.
constexpr USHORT kNoPos = 0xFFFF;

USHORT Short(MRESULT r) { return SHORT1FROMMR(r); }

// The stack owns a heap copy of the link. When memory or the insertion fails, the link is dropped
// without a report to the caller.
void PushLink(Container& rStack, const Link& rLink) {
  if (Link* p = new (std::nothrow) Link(rLink)) {
    if (!rStack.Insert(p)) delete p;
  }
}

// An empty stack yields an unset Link. Otherwise the stored object is copied out and freed, as
// Remove hands its ownership back.
Link PopLink(Container& rStack) {
  if (!rStack.Count()) return Link();
  Link* p = static_cast<Link*>(rStack.Remove(rStack.Count() - 1));
  Link aLink = p ? *p : Link();
  delete p;
  return aLink;
}

void ClearStack(Container& rStack) {
  while (rStack.Count()) delete static_cast<Link*>(rStack.Remove(rStack.Count() - 1));
}

void CopyStack(Container& rTo, const Container& rFrom) {
  // The target is emptied first, so both arguments must not be the same stack. Copying from index
  // 0 upward keeps the last pushed link on top.
  ClearStack(rTo);
  for (ULONG i = 0; i < rFrom.Count(); ++i)
    if (const Link* p = static_cast<const Link*>(rFrom.GetObject(i))) PushLink(rTo, *p);
}

// The handler stacks of an event: this menu's, then the executing pop-up's or the application
// menu's with this menu as argument.
void Dispatch(Menu* pMenu, Container Menu::*pStack);

}  // namespace

// ---- construction and destruction ----

Menu::Menu() = default;

// Gives the object its platform window. Each constructor of a bar or pop-up runs it before items
// are added, because ImplInsert refuses to work without mhMenu.
void Menu::ImplCreate(BOOL bMenuBar) {
  static const BYTE kEmptyTemplate[12] = {12, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0};
  mbMenuBar = bMenuBar;
  mhMenu = WinCreateMenu(HWND_DESKTOP, kEmptyTemplate);
  if (!mhMenu) {
    if (Application* pApp = GetpApp()) pApp->Exception(EXC_SYSOBJNOTCREATED);
    // If Exception returns, the object lives on with mhMenu 0, the state that ImplInsert,
    // RemoveItem and the item queries test for.
    return;
  }
  WinShowWindow(mhMenu, FALSE);
  QXDATA* d = D();
  // Pop-ups get a number in the menu index, kept as their window id. Menu messages name a pop-up
  // by it, and PopupFromId turns it back into the object. The index stores untyped pointers, so
  // what goes in must be a Menu pointer, the type PopupFromId casts back from.
  if (!bMenuBar && d && d->mpMenuIndex) {
    uint32_t n = d->mpMenuIndex->Insert(static_cast<Menu*>(this));
    if (n != UNIQUEINDEX_ENTRY_NOTFOUND) WinSetWindowUShort(mhMenu, QWS_ID, USHORT(n));
  }
}

Menu::~Menu() {
  QXDATA* d = D();
  // Comes first so that call sites further up the stack, still inside a handler of this menu, find
  // it dead when control returns to them.
  internal::GuardScope::MenuDying(this);
  // The application lets go of the menu while its window and items still exist.
  if (d && d->mpAppMenu == this && GetpApp()) GetpApp()->ChangeAppMenu(nullptr);
  // Clears this menu from the popup state, the MDI menu pointer and the open menus, and restores
  // the window procedure if this pop-up is executing.
  internal::MenuGone(this);
  // Every platform item goes, its id back to the index.
  if (mhMenu) {
    // From the last, which the platform removes without moving the others.
    while (USHORT n = Short(WinSendMsg(mhMenu, MM_QUERYITEMCOUNT, MPVOID, MPVOID))) {
      USHORT nPM = Short(WinSendMsg(mhMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(n - 1), MPVOID));
      // MM_REMOVEITEM detaches a submenu without destroying its window, so a pop-up hung here
      // keeps the window that its own object will destroy.
      WinSendMsg(mhMenu, MM_REMOVEITEM, MPFROM2SHORT(nPM, FALSE), MPVOID);
      // A separator's entry goes now, an item's with the item table below.
      if (d && d->mpMenuIdIndex && nPM != kNoPos && d->mpMenuIdIndex->Get(nPM)) {
        auto* e = static_cast<QXMenuIdEntry*>(d->mpMenuIdIndex->Get(nPM));
        // An id is given back only if its entry names this menu.
        if (e->mpMenu == this) {
          d->mpMenuIdIndex->Remove(nPM);
          if (!e->mnItemId) delete e;
        }
      }
      // Ends the loop when the platform did not remove the item; otherwise the count would never
      // fall to 0.
      if (Short(WinSendMsg(mhMenu, MM_QUERYITEMCOUNT, MPVOID, MPVOID)) >= n) break;
    }
  }
  // Taken off the open menus, from the innermost down to this one.
  if (d && d->mpMenuContainer && d->mpMenuContainer->GetPos(this) != CONTAINER_ENTRY_NOTFOUND) {
    while (d->mpMenuContainer->Count())
      if (d->mpMenuContainer->Remove(d->mpMenuContainer->Count() - 1) == this) break;
  }
  // The number is read back from the window, so this has to happen before WinDestroyWindow. The
  // comparison keeps another menu's entry from being removed if the id does not lead here.
  if (!mbMenuBar && d && d->mpMenuIndex && mhMenu) {
    USHORT nId = WinQueryWindowUShort(mhMenu, QWS_ID);
    if (d->mpMenuIndex->Get(nId) == static_cast<void*>(static_cast<Menu*>(this))) d->mpMenuIndex->Remove(nId);
  }
  if (mhMenu) WinDestroyWindow(mhMenu);
  mhMenu = 0;
  ClearStack(maActivateHdl);
  ClearStack(maDeactivateHdl);
  ClearStack(maHighlightHdl);
  ClearStack(maSelectHdl);
  while (maItems.Count()) {
    auto* p = static_cast<ImplMenuItem*>(maItems.Remove(maItems.GetKey(0)));
    // Pop-ups made for the item die with it; those the application hung under it through
    // ChangePopupMenu are left alone.
    if (p) delete p->mpOwnedPopup;
    delete p;
  }
  // The accelerator table may still hold pointers to this menu. Marking it stale makes the next
  // key rebuild it before any entry is used.
  internal::MenuAccelChanged();
}

MenuBar::MenuBar() { ImplCreate(TRUE); }
// The base is default-constructed on purpose: the copy needs a window of its own, and the
// assignment then fills that window item by item.
MenuBar::MenuBar(const MenuBar& rMenu) : Menu() {
  ImplCreate(TRUE);
  Menu::operator=(rMenu);
}
MenuBar::MenuBar(const ResId& rResId) {
  ImplCreate(TRUE);
  ImplLoadRes(rResId, nullptr);
}
MenuBar::~MenuBar() = default;

PopupMenu::PopupMenu() { ImplCreate(FALSE); }
PopupMenu::PopupMenu(const PopupMenu& rMenu) : Menu() {
  ImplCreate(FALSE);
  Menu::operator=(rMenu);
  // The title belongs to PopupMenu and is not covered by Menu's assignment.
  SetText(rMenu.GetText());
}
PopupMenu::PopupMenu(const ResId& rResId) {
  ImplCreate(FALSE);
  String aTitle;
  ImplLoadRes(rResId, &aTitle);
  SetText(aTitle);
}
PopupMenu::~PopupMenu() = default;

void PopupMenu::SetText(const String& rText) { maText = rText; }
String PopupMenu::GetText() const { return maText; }

// ---- items ----

ImplMenuItem* Menu::ImplGetItem(USHORT nItemId) const {
  // Id 0 marks separators, which have no record, so the methods that look up an item here treat 0
  // like an unknown id.
  return nItemId ? static_cast<ImplMenuItem*>(maItems.Get(nItemId)) : nullptr;
}

// Has the frame lay out its menu again after a change. For a menu that is not the application
// menu, or before the application window exists, nothing is sent.
void Menu::ImplChanged() const {
  QXDATA* d = D();
  if (d && d->mpAppMenu == this && d->mpAppWin)
    if (HWND hFrame = internal::AppFrameWnd()) WinSendMsg(hFrame, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), MPVOID);
}

// Takes ownership of pItem: when it returns FALSE the record has been deleted, and the caller must
// not touch it. A null pItem means a separator, for which a bare index entry is made.
BOOL Menu::ImplInsert(USHORT nItemId, ImplMenuItem* pItem, USHORT nStyle, ULONG hItem, const char* pText,
                      USHORT nPos, BOOL bBreakCheck) {
  QXDATA* d = D();
  if (!mhMenu || !d || !d->mpMenuIdIndex) {
    delete pItem;
    return FALSE;
  }
  QXMenuIdEntry* e = pItem ? pItem : new (std::nothrow) QXMenuIdEntry;
  if (!e) return FALSE;
  e->mpMenu = this;
  e->mnItemId = nItemId;
  uint32_t nPM = d->mpMenuIdIndex->Insert(e);
  // Platform ids are 16 bits wide and 0xFFFF means no item, so the largest usable index is 0xFFFE.
  // An index of 0x10000, for example, would be cut to 0; such an entry is taken out again.
  if (nPM == UNIQUEINDEX_ENTRY_NOTFOUND || nPM >= kNoPos) {
    if (nPM != UNIQUEINDEX_ENTRY_NOTFOUND) d->mpMenuIdIndex->Remove(nPM);
    delete e;
    return FALSE;
  }
  if (pItem) {
    pItem->mnPMId = USHORT(nPM);
    // The insertion fails for an id the menu already has. The index entry is withdrawn before the
    // record is freed, so that the index keeps no dangling pointer.
    if (!maItems.Insert(nItemId, pItem)) {
      d->mpMenuIdIndex->Remove(nPM);
      delete pItem;
      return FALSE;
    }
  }
  MENUITEM mi{nPos == kNoPos ? MIT_END : SHORT(nPos), nStyle, 0, USHORT(nPM), 0, hItem};
  // The conversion to SHORT brings back the sign of the platform's error answers, which the test
  // for nAt >= 0 below then excludes.
  SHORT nAt = SHORT(Short(WinSendMsg(mhMenu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(pText))));
  // Appended, the position is the number of items before it: every menu-rows-th item of a
  // long pop-up without separators starts a new column.
  QXDATA* pData = D();
  USHORT nRows = pData ? pData->mnMenuRows : 0;
  // With nRows 20, an item appended at position 19 or 39 leaves remainder 19 and starts a column,
  // so the first column holds 19 items. For an insertion at a given position the number of other
  // items is used instead.
  if (bBreakCheck && nRows && nAt >= 0 && (nPos == kNoPos ? USHORT(nAt) : USHORT(GetItemCount() - 1)) % nRows == USHORT(nRows - 1)) {
    mi.afStyle |= MIS_BREAKSEPARATOR;
    WinSendMsg(mhMenu, MM_SETITEM, MPFROM2SHORT(0, FALSE), MPFROMP(&mi));
  }
  ImplChanged();
  return TRUE;
}

// An id the menu holds already is refused by the item table's insertion (ImplInsert).
BOOL Menu::InsertItem(USHORT nItemId, const String& rText, USHORT nPos) {
  // 0 is reserved for separators in the index entries.
  if (!nItemId) return FALSE;
  auto* p = new (std::nothrow) ImplMenuItem;
  if (!p) return FALSE;
  return ImplInsert(nItemId, p, MIS_TEXT, 0, rText.GetStr(), nPos, !mbMenuBar && !mbHasSeparator);
}

BOOL Menu::InsertItem(USHORT nItemId, const Bitmap& rBitmap, USHORT nPos) {
  // Without a bitmap handle the item becomes a text item with an empty text.
  if (!rBitmap.GethBitmap()) return InsertItem(nItemId, String(), nPos);
  if (!nItemId) return FALSE;
  auto* p = new (std::nothrow) ImplMenuItem;
  if (!p) return FALSE;
  p->maBitmap = rBitmap;
  p->mnKind = 1;
  return ImplInsert(nItemId, p, MIS_BITMAP, rBitmap.GethBitmap(), nullptr, nPos, FALSE);
}

void Menu::InsertSeparator(USHORT nPos) {
  // From here on, text items inserted into this menu get no automatic column break.
  mbHasSeparator = TRUE;
  ImplInsert(0, nullptr, MIS_SEPARATOR, 0, nullptr, nPos, FALSE);
}

void Menu::RemoveItem(USHORT nPos) {
  QXDATA* d = D();
  if (!mhMenu) return;
  USHORT nPM = Short(WinSendMsg(mhMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(nPos), MPVOID));
  // No item there: nothing to hand back.
  if (nPM == kNoPos) return;
  // The entry is fetched while the id is still registered; the platform item then goes before the
  // record behind it.
  auto* e = d && d->mpMenuIdIndex ? static_cast<QXMenuIdEntry*>(d->mpMenuIdIndex->Get(nPM)) : nullptr;
  WinSendMsg(mhMenu, MM_REMOVEITEM, MPFROM2SHORT(nPM, FALSE), MPVOID);
  if (e && e->mpMenu == this) {
    d->mpMenuIdIndex->Remove(nPM);
    if (e->mnItemId) {
      // The record leaves the item table before it is freed. Its pop-up, if made for the item,
      // goes too, and the accelerator table is marked because it may name that pop-up or this
      // item.
      maItems.Remove(e->mnItemId);
      delete static_cast<ImplMenuItem*>(e)->mpOwnedPopup;
      internal::MenuAccelChanged();
    }
    // Frees a separator's entry or a whole item record alike, through the virtual destructor of
    // QXMenuIdEntry.
    delete e;
  }
  ImplChanged();
}

void Menu::Clear() {
  // Runs from the last position down, so no removal shifts the positions still to come: three
  // items go as 2, 1, 0.
  for (USHORT n = GetItemCount(); n > 0; --n) RemoveItem(USHORT(n - 1));
}

// ---- queries ----

USHORT Menu::GetItemCount() const {
  return mhMenu ? Short(WinSendMsg(mhMenu, MM_QUERYITEMCOUNT, MPVOID, MPVOID)) : 0;
}

USHORT Menu::GetItemId(USHORT nPos) const {
  if (!mhMenu) return 0;
  USHORT nPM = Short(WinSendMsg(mhMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(nPos), MPVOID));
  QXMenuIdEntry* e = nPM == kNoPos ? nullptr : internal::MenuIdEntry(nPM);
  // A separator also answers 0, so 0 does not tell it from an empty position; GetItemType does.
  return e && e->mpMenu == this ? e->mnItemId : 0;
}

USHORT Menu::GetItemPos(USHORT nItemId) const {
  ImplMenuItem* p = ImplGetItem(nItemId);
  if (!p || !mhMenu) return kNoPos;
  return Short(WinSendMsg(mhMenu, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(p->mnPMId, FALSE), MPVOID));
}

MenuItemType Menu::GetItemType(USHORT nPos) const {
  if (!mhMenu) return MENUITEM_NONE;
  USHORT nPM = Short(WinSendMsg(mhMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(nPos), MPVOID));
  if (nPM == kNoPos) return MENUITEM_NONE;
  MENUITEM mi{};
  WinSendMsg(mhMenu, MM_QUERYITEM, MPFROM2SHORT(nPM, FALSE), MPFROMP(&mi));
  if (mi.afStyle & MIS_SEPARATOR) return MENUITEM_SEPARATOR;
  if (mi.afStyle & MIS_BITMAP) return MENUITEM_BITMAP;
  return MENUITEM_TEXT;
}

USHORT Menu::GetCurItemId() const {
  QXPopupState* s = internal::PopupState();
  // Non-zero only while an event or help request runs with this menu set as the current one, see
  // CallWithCurrent.
  return s && s->mpCurMenu == this ? s->mnCurItemId : 0;
}

// ---- check and enable ----

void Menu::CheckItem(USHORT nItemId, BOOL bCheck) {
  // The first half of the second message parameter is a mask: just the check bit changes, and a
  // disabled item stays disabled.
  if (ImplMenuItem* p = ImplGetItem(nItemId))
    WinSendMsg(mhMenu, MM_SETITEMATTR, MPFROM2SHORT(p->mnPMId, FALSE),
               MPFROM2SHORT(MIA_CHECKED, bCheck ? MIA_CHECKED : 0));
}

BOOL Menu::IsItemChecked(USHORT nItemId) const {
  ImplMenuItem* p = ImplGetItem(nItemId);
  MENUITEM mi{};
  return p && WinSendMsg(mhMenu, MM_QUERYITEM, MPFROM2SHORT(p->mnPMId, FALSE), MPFROMP(&mi)) &&
         (mi.afAttribute & MIA_CHECKED);
}

void Menu::EnableItem(USHORT nItemId, BOOL bEnable) {
  if (ImplMenuItem* p = ImplGetItem(nItemId))
    WinSendMsg(mhMenu, MM_SETITEMATTR, MPFROM2SHORT(p->mnPMId, FALSE),
               MPFROM2SHORT(MIA_DISABLED, bEnable ? 0 : MIA_DISABLED));
}

BOOL Menu::IsItemEnabled(USHORT nItemId) const {
  ImplMenuItem* p = ImplGetItem(nItemId);
  MENUITEM mi{};
  // An unknown id or a failed query counts as enabled, whereas IsItemChecked answers FALSE in
  // these cases.
  if (!p || !WinSendMsg(mhMenu, MM_QUERYITEM, MPFROM2SHORT(p->mnPMId, FALSE), MPFROMP(&mi))) return TRUE;
  return (mi.afAttribute & MIA_DISABLED) == 0;
}

// ---- texts, bitmaps and keys ----

namespace {

// The text of a platform item, read at its whole length.
String PMItemText(HWND hMenu, USHORT nPM) {
  USHORT nLen = Short(WinSendMsg(hMenu, MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(nPM), MPVOID));
  if (!nLen) return String();
  // One byte more than the length for the terminating zero: a text of 5 characters is read into 6
  // bytes.
  std::vector<char> aBuf(size_t(nLen) + 1, 0);
  USHORT nGot = Short(WinSendMsg(hMenu, MM_QUERYITEMTEXT, MPFROM2SHORT(nPM, nLen + 1), MPFROMP(aBuf.data())));
  return String(aBuf.data(), nGot);
}

}  // namespace

void Menu::SetItemText(USHORT nItemId, const String& rText) {
  ImplMenuItem* p = ImplGetItem(nItemId);
  if (!p) return;
  p->mnKind = 0;
  p->maBitmap = Bitmap();
  // A bitmap item turns into a text item.
  MENUITEM mi{};
  if (WinSendMsg(mhMenu, MM_QUERYITEM, MPFROM2SHORT(p->mnPMId, FALSE), MPFROMP(&mi)) && (mi.afStyle & MIS_BITMAP)) {
    // Both kind bits are cleared and one is set, so that style bits such as a column break or a
    // submenu survive the change.
    mi.afStyle = USHORT((mi.afStyle & ~(MIS_BITMAP | MIS_TEXT)) | MIS_TEXT);
    mi.hItem = 0;
    WinSendMsg(mhMenu, MM_SETITEM, MPFROM2SHORT(0, FALSE), MPFROMP(&mi));
  }
  String aText = rText;
  // The comma keeps both appends under the condition. A pop-up item Open with a key named Ctrl+O
  // is shown as Open, a tab and Ctrl+O; a menu bar shows the plain text.
  if (!mbMenuBar && p->maKey.GetCode()) aText += '\t', aText += p->maKey.GetName();
  WinSendMsg(mhMenu, MM_SETITEMTEXT, MPFROMSHORT(p->mnPMId), MPFROMP(aText.GetStr()));
  ImplChanged();
}

String Menu::GetItemText(USHORT nItemId) const {
  ImplMenuItem* p = ImplGetItem(nItemId);
  if (!p) return String();
  String aText = PMItemText(mhMenu, p->mnPMId);
  if (!mbMenuBar && p->maKey.GetCode()) {
    // Takes off what SetItemText and ChangeAccelKey add. In Open, tab, Ctrl+O the name is found at
    // 5, and erasing from 4 removes the tab as well and leaves Open.
    USHORT nAt = aText.Search(p->maKey.GetName());
    if (nAt != STRING_NOTFOUND && nAt > 0) aText.Erase(USHORT(nAt - 1));
  }
  return aText;
}

KeyCode Menu::ChangeAccelKey(USHORT nItemId, const KeyCode& rKeyCode) {
  ImplMenuItem* p = ImplGetItem(nItemId);
  if (!p) return KeyCode();
  if (!mbMenuBar && GetItemType(GetItemPos(nItemId)) == MENUITEM_TEXT) {
    // GetItemText strips the key name by the key still stored in the record, so the text has to be
    // rewritten before maKey changes below. With the order reversed, the old name would stay in
    // the text and the new one follow it.
    String aText = GetItemText(nItemId);
    if (rKeyCode.GetCode()) aText += '\t', aText += rKeyCode.GetName();
    WinSendMsg(mhMenu, MM_SETITEMTEXT, MPFROMSHORT(p->mnPMId), MPFROMP(aText.GetStr()));
  }
  KeyCode aOld = p->maKey;
  p->maKey = rKeyCode;
  internal::MenuAccelChanged();
  ImplChanged();
  return aOld;
}

KeyCode Menu::GetAccelKey(USHORT nItemId) const {
  ImplMenuItem* p = ImplGetItem(nItemId);
  return p ? p->maKey : KeyCode();
}

void Menu::SetItemBitmap(USHORT nItemId, const Bitmap& rBitmap) {
  ImplMenuItem* p = ImplGetItem(nItemId);
  if (!p) return;
  // An empty bitmap turns the item into a text item without text, as in InsertItem.
  if (!rBitmap.GethBitmap()) return SetItemText(nItemId, String());
  p->mnKind = 1;
  p->maBitmap = rBitmap;
  MENUITEM mi{};
  if (!WinSendMsg(mhMenu, MM_QUERYITEM, MPFROM2SHORT(p->mnPMId, FALSE), MPFROMP(&mi))) return;
  mi.afStyle = USHORT((mi.afStyle & ~(MIS_TEXT | MIS_BITMAP)) | MIS_BITMAP);
  // The handle comes from the record's own bitmap, which is kept while the item shows it, and not
  // from the caller's object.
  mi.hItem = p->maBitmap.GethBitmap();
  WinSendMsg(mhMenu, MM_SETITEM, MPFROM2SHORT(0, FALSE), MPFROMP(&mi));
  ImplChanged();
}

Bitmap Menu::GetItemBitmap(USHORT nItemId) const {
  ImplMenuItem* p = ImplGetItem(nItemId);
  return p ? p->maBitmap : Bitmap();
}

void Menu::SetHelpText(USHORT nItemId, const String& rText) {
  if (ImplMenuItem* p = ImplGetItem(nItemId)) p->maHelpText = rText;
}

String Menu::GetHelpText(USHORT nItemId) const {
  ImplMenuItem* p = ImplGetItem(nItemId);
  return p ? p->maHelpText : String();
}

ULONG Menu::ChangeHelpId(USHORT nItemId, ULONG nHelpId) {
  ImplMenuItem* p = ImplGetItem(nItemId);
  if (!p) return 0;
  ULONG nOld = p->mnHelpId;
  p->mnHelpId = nHelpId;
  return nOld;
}

ULONG Menu::GetHelpId(USHORT nItemId) const {
  ImplMenuItem* p = ImplGetItem(nItemId);
  return p ? p->mnHelpId : 0;
}

PopupMenu* Menu::GetPopupMenu(USHORT nItemId) const {
  ImplMenuItem* p = ImplGetItem(nItemId);
  return p ? p->mpPopup : nullptr;
}

// Returns the pop-up hung there before without deleting it. One made for the item stays in
// mpOwnedPopup and is deleted with the item, even after it has been replaced here.
PopupMenu* Menu::ChangePopupMenu(USHORT nItemId, PopupMenu* pMenu) {
  ImplMenuItem* p = ImplGetItem(nItemId);
  if (!p) return nullptr;
  PopupMenu* pOld = p->mpPopup;
  if (pOld == pMenu) return pOld;
  p->mpPopup = pMenu;
  QXDATA* d = D();
  BOOL bApp = d && d->mpAppMenu == this;
  // The bar is not redrawn while its item is briefly missing; updating is switched on again and
  // the bar repainted at the end.
  if (bApp) WinEnableWindowUpdate(mhMenu, FALSE);
  MENUITEM mi{};
  // The answer carries position, style, attributes and id, so the item put back below returns to
  // its place with the same platform id. Its index entry and record therefore stay valid.
  WinSendMsg(mhMenu, MM_QUERYITEM, MPFROM2SHORT(p->mnPMId, FALSE), MPFROMP(&mi));
  // The text is read at its whole length (a fixed buffer would cut long texts).
  String aText;
  if (!(mi.afStyle & (MIS_BITMAP | MIS_SEPARATOR))) aText = PMItemText(mhMenu, p->mnPMId);
  if (pMenu && pMenu->GethMenu()) {
    mi.afStyle |= MIS_SUBMENU;
    mi.hwndSubMenu = pMenu->GethMenu();
  } else {
    mi.afStyle &= USHORT(~MIS_SUBMENU);
    mi.hwndSubMenu = 0;
  }
  // The old pop-up's window is detached and not destroyed, so the pop-up handed back to the caller
  // can still be used.
  WinSendMsg(mhMenu, MM_REMOVEITEM, MPFROM2SHORT(p->mnPMId, FALSE), MPVOID);
  WinSendMsg(mhMenu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(aText.GetStr()));
  // The accelerator table includes the keys of pop-ups hung under items, so exchanging one changes
  // its contents.
  internal::MenuAccelChanged();
  ImplChanged();
  if (bApp) {
    WinEnableWindowUpdate(mhMenu, TRUE);
    WinInvalidateRect(mhMenu, nullptr, FALSE);
  }
  return pOld;
}

// ---- handler stacks and events ----

void Menu::PushActivateHdl(const Link& rLink) { PushLink(maActivateHdl, rLink); }
void Menu::PushDeactivateHdl(const Link& rLink) { PushLink(maDeactivateHdl, rLink); }
void Menu::PushHighlightHdl(const Link& rLink) { PushLink(maHighlightHdl, rLink); }
void Menu::PushSelectHdl(const Link& rLink) { PushLink(maSelectHdl, rLink); }
Link Menu::PopActivateHdl() { return PopLink(maActivateHdl); }
Link Menu::PopDeactivateHdl() { return PopLink(maDeactivateHdl); }
Link Menu::PopHighlightHdl() { return PopLink(maHighlightHdl); }
Link Menu::PopSelectHdl() { return PopLink(maSelectHdl); }

namespace {

void Dispatch(Menu* pMenu, Container Menu::*pStack) {
  GuardScope aGuard(pMenu);
  // Stops when a handler took the event or when the menu was deleted; in the latter case pMenu may
  // not be passed on.
  if (CallStack(pMenu, pStack, pMenu) || !aGuard.Alive()) return;
  QXPopupState* s = internal::PopupState();
  QXDATA* d = D();
  // While a pop-up executes, it stands in for the application menu, so its handlers also see
  // events of the submenus below it.
  Menu* pFallback = s && s->mbExecuting && s->mpExecMenu ? static_cast<Menu*>(s->mpExecMenu)
                    : d                                  ? static_cast<Menu*>(d->mpAppMenu)
                                                         : nullptr;
  // The comparison keeps the same stack from running twice when the menu is its own fallback.
  if (pFallback && pFallback != pMenu) CallStack(pFallback, pStack, pMenu);
}

}  // namespace

void Menu::Activate() { Dispatch(this, &Menu::maActivateHdl); }
void Menu::Deactivate() { Dispatch(this, &Menu::maDeactivateHdl); }
void Menu::Highlight() { Dispatch(this, &Menu::maHighlightHdl); }
void Menu::Select() { Dispatch(this, &Menu::maSelectHdl); }

void Menu::RequestHelp(const HelpEvent& rHEvt) {
  if (rHEvt.GetMode() == HELPMODE_BALLOON) {
    // The item meant is the current one, so the caller has to set menu and item first, as
    // HelpRequest does.
    Help::ShowBalloon(rHEvt.GetMousePosPixel(), GetHelpText(GetCurItemId()));
    return;
  }
  if (Help* pHelp = GetpApp() ? GetpApp()->GetHelp() : nullptr) {
    ULONG nId = GetHelpId(GetCurItemId());
    // An item without a help id, or no current item, gives 0 here, which is passed on as
    // 0xFFFFFFFF.
    pHelp->Start(nId ? nId : 0xFFFFFFFF);
  }
}

// ---- assignment ----

Menu& Menu::operator=(const Menu& rMenu) {
  // Without this test, Clear would empty the source as well.
  if (&rMenu == this) return *this;
  Clear();
  for (USHORT nPos = 0, n = rMenu.GetItemCount(); nPos < n; ++nPos) {
    MenuItemType eType = rMenu.GetItemType(nPos);
    if (eType == MENUITEM_SEPARATOR) {
      InsertSeparator();
      continue;
    }
    USHORT nId = rMenu.GetItemId(nPos);
    ImplMenuItem* pSrc = rMenu.ImplGetItem(nId);
    if (!pSrc) continue;
    if (eType == MENUITEM_BITMAP)
      InsertItem(nId, pSrc->maBitmap);
    else
      InsertItem(nId, rMenu.GetItemText(nId));
    EnableItem(nId, rMenu.IsItemEnabled(nId));
    CheckItem(nId, rMenu.IsItemChecked(nId));
    SetHelpText(nId, pSrc->maHelpText);
    // A key may have code 0 and still stand for a standard function, so both are tested.
    if (pSrc->maKey.GetCode() || pSrc->maKey.GetFunction()) ChangeAccelKey(nId, pSrc->maKey);
    if (pSrc->mpPopup) {
      if (auto* pCopy = new (std::nothrow) PopupMenu(*pSrc->mpPopup)) {
        // Pop-ups are copied in depth, since the copy constructor comes back to this assignment.
        // The copy is noted as owned, so that it is deleted with the new item; the source's pop-up
        // is not shared.
        if (ImplMenuItem* pDst = ImplGetItem(nId)) pDst->mpOwnedPopup = pCopy;
        ChangePopupMenu(nId, pCopy);
      }
    }
  }
  // The handlers held so far are replaced, not added to.
  CopyStack(maActivateHdl, rMenu.maActivateHdl);
  CopyStack(maDeactivateHdl, rMenu.maDeactivateHdl);
  CopyStack(maHighlightHdl, rMenu.maHighlightHdl);
  CopyStack(maSelectHdl, rMenu.maSelectHdl);
  return *this;
}

namespace internal {

// Head of the list of live scopes, newest first. The scopes sit in the callers' stack frames and
// are linked through mpNext, so nothing is allocated.
GuardScope* GuardScope::spTop = nullptr;

GuardScope::~GuardScope() {
  // Walks the links themselves, so the head and an inner scope are taken out in the same way.
  for (GuardScope** pp = &spTop; *pp; pp = &(*pp)->mpNext)
    if (*pp == this) {
      *pp = mpNext;
      break;
    }
}

// Marks each scope that holds the menu, as nested calls may hold it several times. The scopes stay
// linked until their own destructors run.
void GuardScope::MenuDying(const Menu* pMenu) {
  for (GuardScope* g = spTop; g; g = g->mpNext)
    if (g->mpMenu == pMenu) g->mbDead = TRUE;
}

BOOL CallWithCurrent(Menu& rMenu, USHORT nItemId, void (Menu::*pHandler)()) {
  QXPopupState* s = PopupState();
  GuardScope aGuard(&rMenu);
  // The former values are saved because a handler may cause another event, and the outer one must
  // find its menu and item again afterwards.
  Menu* pPrevMenu = s ? s->mpCurMenu : nullptr;
  USHORT nPrevItem = s ? s->mnCurItemId : 0;
  if (s) s->mpCurMenu = &rMenu, s->mnCurItemId = nItemId;
  (rMenu.*pHandler)();
  if (s) {
    // MenuGone clears the pointer when the menu dies, but restoring the saved value would bring
    // the dangling one back. That case arises when the outer event belonged to the same menu, and
    // null is stored instead.
    s->mpCurMenu = pPrevMenu == &rMenu && !aGuard.Alive() ? nullptr : pPrevMenu;
    s->mnCurItemId = nPrevItem;
  }
  return aGuard.Alive();
}

}  // namespace internal
