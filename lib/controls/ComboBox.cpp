// ComboBox: an entry field joined with a PM list, simple or drop-down. The list part is driven
// with the list messages, which the PM combo box passes to its list.
#include <utility>

#include "controls/ControlsImpl.h"
#include "controls/ListImpl.h"

#include "resource/ResImpl.h"

using internal::Send;

ComboBox::ComboBox(Window* pParent, WindowStyle nStyle) : Edit(RSC_COMBOBOX, pParent, nStyle) {
  ImplInitComboBox(nStyle);
}

ComboBox::ComboBox(short nType, Window* pParent, WindowStyle nStyle)
    : Edit(nType, pParent, nStyle) {
  ImplInitComboBox(nStyle);
}

ComboBox::ComboBox(Window* pParent, const ResId& rResId) : ComboBox(pParent, rResId, RES_KEEPOPEN) {
  if (GetResManager()->IsOpenFor(this)) CloseRes();
}

ComboBox::ComboBox(Window* pParent, const ResId& rResId, ResKeep)
    : Edit(pParent, internal::Typed(rResId, RSC_COMBOBOX), RES_KEEPOPEN) {
  ImplInitComboBox(rResId.GetStyle());
  ImplReadComboRes();
}

BOOL ComboBox::ImplIsDropDown() const { return (mnKind & WINKIND_DROPDOWN) != 0; }

void ComboBox::ImplInitComboBox(WindowStyle nStyle) {
  maSelectHdl = Link();
  maDoubleClickHdl = Link();
  mbSort = (nStyle & WINSTYLE_SORT) ? 1 : 0;
  mbTravelPending = mbTravelSelect = 0;
}

// The entry field's u16 maximum length, then u16 count and the strings, inserted at the end
// (sorted in a sorted box). FALSE when the record broke (reported, the control hidden).
BOOL ComboBox::ImplReadComboRes() {
  USHORT nLen = 0;
  if (!ImplReadWords(&nLen, 1)) return FALSE;
  if (nLen) ChangeMaxTextLen(nLen);
  std::vector<String> aEntries;
  if (!internal::ReadResStrings(*this, FALSE, nullptr, aEntries)) return FALSE;
  internal::Suppress aSuppress(*this);
  for (const String& r : aEntries) InsertEntry(r);
  return TRUE;
}

void ComboBox::Select() { maSelectHdl.Call(this); }
void ComboBox::DoubleClick() { maDoubleClickHdl.Call(this); }

Link ComboBox::ChangeSelectHdl(const Link& rLink) { return std::exchange(maSelectHdl, rLink); }
Link ComboBox::ChangeDoubleClickHdl(const Link& rLink) {
  return std::exchange(maDoubleClickHdl, rLink);
}

BOOL ComboBox::InsertEntry(const String& rStr, USHORT nPos) {
  return internal::InsertText(*this, rStr, nPos, mbSort != 0) >= 0;
}

void ComboBox::RemoveEntry(const String& rStr) {
  USHORT nPos = GetEntryPos(rStr);
  if (nPos != LISTBOX_ENTRY_NOTFOUND) RemoveEntry(nPos);
}

void ComboBox::RemoveEntry(USHORT nPos) {
  LONG nSel = internal::NextSelected(*this, LIT_FIRST);
  Send(*this, LM_DELETEITEM, MPFROMSHORT(nPos));
  if (ImplIsDropDown() && nSel == (LONG)nPos) {
    internal::Suppress aSuppress(*this);
    WinSetWindowText(mhWnd, "");
  }
}

USHORT ComboBox::GetEntryPos(const String& rStr) const { return internal::EntryPos(*this, rStr); }
String ComboBox::GetEntry(USHORT nPos) const { return internal::EntryText(*this, nPos); }
USHORT ComboBox::GetEntryCount() const { return internal::EntryCount(*this); }

void ComboBox::Clear() {
  Send(*this, LM_DELETEALL);
  internal::Suppress aSuppress(*this);
  WinSetWindowText(mhWnd, "");
}
