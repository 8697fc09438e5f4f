// ListBox and MultiListBox over a PM list, or over a PM drop-down list combo box; entries with
// a bitmap before their text, drawn by the library. The list messages shared with ComboBox.
#include <cstring>
#include <new>
#include <utility>

#include "controls/ListImpl.h"

#include "graphics/GraphicsImpl.h"
#include "resource/ResImpl.h"

using internal::Send;

namespace internal {

LONG InsertText(const Window& r, const String& rStr, USHORT nPos, BOOL bSort) {
  LONG nWhere = bSort ? LIT_SORTASCENDING : nPos == LISTBOX_APPEND ? LIT_END : (LONG)nPos;
  LONG n = LONGFROMMR(Send(r, LM_INSERTITEM, MPFROMLONG(nWhere), MPFROMP(rStr.GetStr())));
  return (n == LIT_MEMERROR || n == LIT_ERROR) ? -1 : n;
}

LONG NextSelected(const Window& r, LONG nAfter) {
  ULONG n = (ULONG)LONGFROMMR(Send(r, LM_QUERYSELECTION, MPFROMLONG(nAfter)));
  if (n == 0xFFFFFFFFUL) return -1;
  // 0xFFFF is "none" in a list short enough to take the 16-bit values.
  if (n == LIT_NONE && LONGFROMMR(Send(r, LM_QUERYITEMCOUNT)) <= 0xFFFC) return -1;
  return (LONG)n;
}

USHORT FirstSelected(const Window& r) {
  LONG n = NextSelected(r, LIT_FIRST);
  return n < 0 ? (USHORT)LIT_NONE : (USHORT)n;
}

USHORT EntryPos(const Window& r, const String& rStr) {
  LONG n = LONGFROMMR(Send(r, LM_SEARCHSTRING, MPFROM2SHORT(LSS_CASESENSITIVE, LIT_FIRST),
                           MPFROMP(rStr.GetStr())));
  return n < 0 ? LISTBOX_ENTRY_NOTFOUND : (USHORT)n;
}

String EntryText(const Window& r, USHORT nPos) {
  LONG nLen = LONGFROMMR(Send(r, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(nPos)));
  if (nLen <= 0 || nLen == LIT_ERROR) return String();
  // A String holds at most STRING_MAXLEN characters: a longer entry is cut, never overrun.
  USHORT nTake = nLen > STRING_MAXLEN ? STRING_MAXLEN : (USHORT)nLen;
  String aText;
  char* p = aText.AllocStrBuf(nTake);
  if (!p) return String();
  LONG nGot = LONGFROMMR(Send(r, LM_QUERYITEMTEXT, MPFROM2SHORT(nPos, nTake + 1), MPFROMP(p)));
  if (nGot < 0) nGot = 0;
  return nGot < nTake ? aText.Copy(0, (USHORT)nGot) : aText;
}

USHORT EntryCount(const Window& r) { return SHORT1FROMMR(Send(r, LM_QUERYITEMCOUNT)); }

BOOL ReadResStrings(Control& r, BOOL bWithSel, USHORT* pSel, std::vector<String>& rOut) {
  USHORT aWords[2] = {0, 0};
  if (!ControlAccess::ReadWords(r, aWords, bWithSel ? 2 : 1)) return FALSE;
  if (bWithSel && pSel) *pSel = aWords[0];
  USHORT nCount = aWords[bWithSel ? 1 : 0];
  ResMgr* pMgr = r.GetResManager();
  for (USHORT i = 0; i < nCount; ++i) {
    long nLen = pMgr && pMgr->IsOpenFor(&r) ? pMgr->GetStringLen() : -1;
    if (nLen < 0) {  // more strings counted than the record holds
      ControlAccess::ResFailed(r);
      rOut.clear();
      return FALSE;
    }
    const char* p = static_cast<const char*>(pMgr->GetPosition());
    rOut.emplace_back(p, (USHORT)nLen);
    pMgr->Increment(ResMgr::GetStringSize(p));
  }
  return TRUE;
}

}  // namespace internal

// ==== construction ====

ListBox::ListBox(Window* pParent, WindowStyle nStyle) : Control(RSC_LISTBOX, pParent, nStyle) {
  ImplInitListBox(nStyle);
}

ListBox::ListBox(short nType, Window* pParent, WindowStyle nStyle)
    : Control(nType, pParent, nStyle) {
  ImplInitListBox(nStyle);
}

ListBox::ListBox(Window* pParent, const ResId& rResId) : ListBox(pParent, rResId, RES_KEEPOPEN) {
  CloseRes();
}

ListBox::ListBox(Window* pParent, const ResId& rResId, ResKeep)
    : Control(pParent, internal::Typed(rResId, RSC_LISTBOX), RES_KEEPOPEN) {
  ImplInitListBox(rResId.GetStyle());
  ImplReadListRes();
}

MultiListBox::MultiListBox(Window* pParent, WindowStyle nStyle)
    : ListBox(RSC_MULTILISTBOX, pParent, nStyle) {}

MultiListBox::MultiListBox(Window* pParent, const ResId& rResId)
    : ListBox(pParent, internal::Typed(rResId, RSC_MULTILISTBOX), RES_KEEPOPEN) {
  CloseRes();
}

BOOL ListBox::ImplIsDropDown() const { return (mnKind & WINKIND_DROPDOWN) != 0; }
BOOL ListBox::ImplIsMulti() const { return (mnKind & WINKIND_MULTISEL) != 0; }

void ListBox::ImplInitListBox(WindowStyle nStyle) {
  mpBitmapEntries = nullptr;
  mnItemHeight = 0;
  mnFlags = (nStyle & WINSTYLE_SORT) ? LISTBOX_SORTED : 0;
  maSelectHdl = Link();
  maDoubleClickHdl = Link();
}

// u16 selected position, u16 count, the strings; all of it without Select calls.
void ListBox::ImplReadListRes() {
  USHORT nSel = 0;
  std::vector<String> aEntries;
  if (!internal::ReadResStrings(*this, TRUE, &nSel, aEntries)) return;
  internal::Suppress aSuppress(*this);
  for (const String& r : aEntries) InsertEntry(r);
  if (nSel < aEntries.size()) SelectEntryPos(nSel, TRUE);
}

ListBox::~ListBox() {
  // The PM list first lets go of the entries' addresses, then the entries go: no draw or
  // measure request in between can reach a freed entry.
  if (mhWnd && mpBitmapEntries) {
    internal::Suppress aSuppress(*this);
    Send(*this, LM_DELETEALL);
  }
  ImplDeleteBitmapEntries();
  delete mpBitmapEntries;
  mpBitmapEntries = nullptr;
}

void ListBox::ImplDeleteBitmapEntries() {
  if (!mpBitmapEntries) return;
  for (uint32_t i = 0; i < mpBitmapEntries->Count(); ++i)
    internal::DeleteBitmapEntry(static_cast<internal::BitmapEntry*>(mpBitmapEntries->GetObject(i)));
  mpBitmapEntries->Clear();
}

void ListBox::ImplEntryTextGone() {
  if (!ImplIsDropDown()) return;
  internal::Suppress aSuppress(*this);
  WinSetWindowText(mhWnd, "");
}

// ==== handlers ====

void ListBox::Select() { maSelectHdl.Call(this); }
void ListBox::DoubleClick() { maDoubleClickHdl.Call(this); }

Link ListBox::ChangeSelectHdl(const Link& rLink) { return std::exchange(maSelectHdl, rLink); }
Link ListBox::ChangeDoubleClickHdl(const Link& rLink) {
  return std::exchange(maDoubleClickHdl, rLink);
}

// ==== entries ====

BOOL ListBox::InsertEntry(const String& rStr, USHORT nPos) {
  ImplForgetWalk();
  return internal::InsertText(*this, rStr, nPos, (mnFlags & LISTBOX_SORTED) != 0) >= 0;
}

BOOL ListBox::InsertEntry(const Bitmap& rBitmap, USHORT nPos) {
  return InsertEntry(String(), rBitmap, nPos);
}

// The PM list window: the control itself, or the list of the drop-down combo box, found by its
// owner and class below the object window (hidden) or the desktop (shown).
namespace {

// Depth first (first child, then next sibling) below hParent: the list owned by hCombo.
HWND FindOwnedList(HWND hParent, HWND hCombo) {
  for (HWND h = WinQueryWindow(hParent, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT)) {
    char aClass[8] = {};
    if (WinQueryWindow(h, QW_OWNER) == hCombo && WinQueryClassName(h, sizeof aClass, aClass) &&
        std::strcmp(aClass, "#7") == 0)
      return h;
    if (HWND hFound = FindOwnedList(h, hCombo)) return hFound;
  }
  return 0;
}

}  // namespace

HWND ListBox::ImplListWindow() const {
  if (!ImplIsDropDown()) return mhWnd;
  if (!mhWnd) return 0;
  HWND h = FindOwnedList(HWND_OBJECT, mhWnd);
  return h ? h : FindOwnedList(HWND_DESKTOP, mhWnd);
}

BOOL ListBox::InsertEntry(const String& rStr, const Bitmap& rBitmap, USHORT nPos) {
  if (!(mnFlags & LISTBOX_OWNERDRAWN)) {
    HWND hList = ImplListWindow();
    if (hList) {
      WinSetWindowULong(hList, QWL_STYLE, WinQueryWindowULong(hList, QWL_STYLE) | LS_OWNERDRAW);
      mnFlags |= LISTBOX_OWNERDRAWN;
    }
  }
  if (!mpBitmapEntries) {
    mpBitmapEntries = new (std::nothrow) Container(1024, 16, 16);
    if (!mpBitmapEntries) return FALSE;
  }
  internal::BitmapEntry* pEntry = internal::NewBitmapEntry(rBitmap, rStr);
  if (!pEntry) return FALSE;
  ImplForgetWalk();
  internal::SetInsertingEntry(pEntry);
  LONG nIndex = internal::InsertText(*this, rStr, nPos, (mnFlags & LISTBOX_SORTED) != 0);
  if (nIndex < 0) {
    internal::SetInsertingEntry(nullptr);
    internal::DeleteBitmapEntry(pEntry);
    return FALSE;
  }
  if (!mnItemHeight) {
    USHORT nW = 0, nH = 0;
    internal::GetAppCharSize(nW, nH);
    if (!nH) internal::GetSysCharSize(nW, nH);
    mnItemHeight = nH;
  }
  LONG nBmpHeight = rBitmap.GetSizePixel().Height();
  if (nBmpHeight + 2 > mnItemHeight) {
    mnItemHeight = (USHORT)(nBmpHeight + 2);
    Send(*this, LM_SETITEMHEIGHT, MPFROMSHORT(mnItemHeight));
  }
  if (!mpBitmapEntries->Insert(pEntry)) {
    // No room to own it: the item stays, as a text entry.
    internal::SetInsertingEntry(nullptr);
    internal::DeleteBitmapEntry(pEntry);
    return TRUE;
  }
  Send(*this, LM_SETITEMHANDLE, MPFROMLONG(nIndex), MPFROMLONG(pEntry->mnKey));
  internal::SetInsertingEntry(nullptr);
  return TRUE;
}

void ListBox::RemoveEntry(const String& rStr) {
  USHORT nPos = GetEntryPos(rStr);
  if (nPos != LISTBOX_ENTRY_NOTFOUND) RemoveEntry(nPos);
}

void ListBox::RemoveEntry(USHORT nPos) {
  ImplForgetWalk();
  LONG nSel = internal::NextSelected(*this, LIT_FIRST);
  internal::BitmapEntry* pEntry = nullptr;
  if (mpBitmapEntries && mpBitmapEntries->Count())
    pEntry = internal::BitmapEntryOf((ULONG)LONGFROMMR(Send(*this, LM_QUERYITEMHANDLE, MPFROMSHORT(nPos))));
  LONG nLeft = LONGFROMMR(Send(*this, LM_DELETEITEM, MPFROMSHORT(nPos)));
  if (pEntry && nLeft != LIT_ERROR && mpBitmapEntries->Remove(pEntry))
    internal::DeleteBitmapEntry(pEntry);
  if (nSel == (LONG)nPos) ImplEntryTextGone();
}

USHORT ListBox::GetEntryPos(const String& rStr) const { return internal::EntryPos(*this, rStr); }
String ListBox::GetEntry(USHORT nPos) const { return internal::EntryText(*this, nPos); }
USHORT ListBox::GetEntryCount() const { return internal::EntryCount(*this); }

void ListBox::Clear() {
  ImplForgetWalk();
  // Emptied first, so that the PM items no longer hold the entries' addresses.
  Send(*this, LM_DELETEALL);
  ImplDeleteBitmapEntries();
  ImplEntryTextGone();
}

// ==== selection ====

void ListBox::SelectEntry(const String& rStr, BOOL bSelect) {
  USHORT nPos = GetEntryPos(rStr);
  if (nPos != LISTBOX_ENTRY_NOTFOUND) SelectEntryPos(nPos, bSelect);
}

void ListBox::SelectEntryPos(USHORT nPos, BOOL bSelect) {
  if (nPos >= GetEntryCount() || IsEntryPosSelected(nPos) == (bSelect ? TRUE : FALSE)) return;
  ImplForgetWalk();
  internal::Suppress aSuppress(*this);
  Send(*this, LM_SELECTITEM, MPFROMSHORT(nPos), MPFROMSHORT(bSelect ? TRUE : FALSE));
}

USHORT ListBox::GetSelectEntryCount() const {
  LONG nPos = internal::NextSelected(*this, LIT_FIRST);
  if (!ImplIsMulti()) return nPos >= 0 ? 1 : 0;
  USHORT nCount = 0;
  while (nPos >= 0 && nCount < 0xFFFF) {
    ++nCount;
    nPos = internal::NextSelected(*this, nPos);
  }
  return nCount;
}

USHORT ListBox::GetSelectEntryPos(USHORT nSelIndex) const {
  if (!ImplIsMulti()) return nSelIndex == 0 ? internal::FirstSelected(*this) : LISTBOX_ENTRY_NOTFOUND;
  // Asking for the selected entries in turn walks on from the last answer: each step costs
  // one query, not a walk from the start.
  LONG nPos;
  USHORT i;
  // Items the application changed with PM messages of its own tell nothing: the count shows
  // most of them.
  LONG nCount = LONGFROMMR(Send(*this, LM_QUERYITEMCOUNT));
  if (nCount != mnWalkCount) ImplForgetWalk();
  if (mnWalkIndex != 0xFFFF && mnWalkIndex <= nSelIndex && mnWalkPos >= 0) {
    i = mnWalkIndex;
    nPos = mnWalkPos;
  } else {
    i = 0;
    nPos = internal::NextSelected(*this, LIT_FIRST);
  }
  for (; i < nSelIndex && nPos >= 0; ++i) nPos = internal::NextSelected(*this, nPos);
  if (nPos < 0) {
    ImplForgetWalk();
    return LISTBOX_ENTRY_NOTFOUND;
  }
  mnWalkIndex = nSelIndex;
  mnWalkPos = nPos;
  mnWalkCount = nCount;
  return (USHORT)nPos;
}

void ListBox::ImplForgetWalk() const {
  mnWalkIndex = 0xFFFF;
  mnWalkPos = -1;
  mnWalkCount = -1;
}

String ListBox::GetSelectEntry(USHORT nSelIndex) const {
  USHORT nPos = GetSelectEntryPos(nSelIndex);
  return nPos == LISTBOX_ENTRY_NOTFOUND ? String() : GetEntry(nPos);
}

BOOL ListBox::IsEntrySelected(const String& rStr) const {
  USHORT nPos = GetEntryPos(rStr);
  return nPos != LISTBOX_ENTRY_NOTFOUND && IsEntryPosSelected(nPos);
}

BOOL ListBox::IsEntryPosSelected(USHORT nPos) const {
  return internal::NextSelected(*this, nPos == 0 ? LIT_FIRST : (LONG)nPos - 1) == (LONG)nPos;
}

void ListBox::SetNoSelection() {
  if (internal::NextSelected(*this, LIT_FIRST) < 0) return;
  ImplForgetWalk();
  internal::Suppress aSuppress(*this);
  Send(*this, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE));
  ImplEntryTextGone();
}
