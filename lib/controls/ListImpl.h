// Declarations shared by the list and combo boxes: the list messages they both send, the
// reading of their resource strings, and the bitmap entries of the owner-drawn lists.
#pragma once
#include <vector>

#include "controls/ControlsImpl.h"

namespace internal {

// The longest text a chosen entry brings into an entry field: the 8192-byte buffer less its
// zero byte.
constexpr USHORT kEntryTextMax = 8191;

// LM_INSERTITEM at nPos (LISTBOX_APPEND: the end; bSort: sorted); the new index, or -1 when
// the list refused it.
LONG InsertText(const Window& r, const String& rStr, USHORT nPos, BOOL bSort);
// The first selected entry after nAfter (LIT_FIRST: from the start), as a whole 32-bit
// position; -1 when none.
LONG NextSelected(const Window& r, LONG nAfter);
// The first selected entry; LIT_NONE when none.
USHORT FirstSelected(const Window& r);
USHORT EntryPos(const Window& r, const String& rStr);
String EntryText(const Window& r, USHORT nPos);
USHORT EntryCount(const Window& r);

// A record's u16 count and as many strings (bWithSel: a u16 selected position before them,
// into *pSel). FALSE when the record is cut short or a string runs past it (the resource
// error, the control failed).
BOOL ReadResStrings(Control& r, BOOL bWithSel, USHORT* pSel, std::vector<String>& rOut);

// An entry with a bitmap, owned by its list box. PM item handles are 32 bits, so the item
// carries the entry's key in the process's entry index rather than its address.
struct BitmapEntry {
  Bitmap maBitmap;
  String maText;
  ULONG mnKey = 0;
};
// A new entry, registered under a key; null when memory is short.
BitmapEntry* NewBitmapEntry(const Bitmap& rBitmap, const String& rText);
// The entry of an item handle, or null.
BitmapEntry* BitmapEntryOf(ULONG nKey);
// Unregisters and deletes the entry.
void DeleteBitmapEntry(BitmapEntry* p);

// The bitmap entry being inserted, for the measuring that PM asks for within the insertion.
BitmapEntry* InsertingEntry();
void SetInsertingEntry(BitmapEntry* p);

// Drawing an entry (the owner-item record of WM_DRAWITEM); FALSE when it has no bitmap.
BOOL DrawEntry(ListBox& rBox, const BitmapEntry* pEntry, HPS hPS, RECTL aRect, BOOL bSelected,
               BOOL bWasSelected);
// The list box a drop-down entry field belongs to (through its combo box), or null.
ListBox* ListBoxOfEntryField(HWND hEdit);

}  // namespace internal
