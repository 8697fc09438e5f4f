// The process's drag data: items of format entries, storing, reading with rendering on
// demand through the live DragServer objects, and their list.
#include <cstring>
#include <new>

#include "exchange/DragImpl.h"

namespace {

// The format alone decides which type is deleted, so an entry must hold exactly the type its
// format stands for here. DRAG_REQUESTED is a mark and not an address, and must never reach a
// delete. The pointer is cleared at the end, so a second call does nothing.
void FreeEntryData(QXDragEntry& r) {
  if (r.mpData != DRAG_REQUESTED && r.mpData) {
    switch (r.mnFormat) {
      case FORMAT_STRING:
      case FORMAT_FILE: delete static_cast<String*>(r.mpData); break;
      case FORMAT_BITMAP: delete static_cast<Bitmap*>(r.mpData); break;
      case FORMAT_GDIMETAFILE: delete static_cast<GDIMetaFile*>(r.mpData); break;
      case FORMAT_PRIVATE: break;  // the application's own
      default: delete[] static_cast<char*>(r.mpData); break;
    }
  }
  r.mpData = nullptr;
}

// Entries and their data are freed one by one before the container that lists them.
void DeleteItem(Container* pItem) {
  if (!pItem) return;
  for (uint32_t i = 0; i < pItem->Count(); ++i) {
    auto* p = static_cast<QXDragEntry*>(pItem->GetObject(i));
    FreeEntryData(*p);
    delete p;
  }
  delete pItem;
}

// Looks only at existing data and never creates any, so a query leaves the process as it was. Null
// stands for a position out of range too, and Entry accepts that null.
Container* Item(USHORT nItem) {
  QXDragTransfer* t = internal::DragDataIfAny();
  if (!t || !t->mpItems || nItem >= t->mpItems->Count()) return nullptr;
  return static_cast<Container*>(t->mpItems->GetObject(nItem));
}

// An item has at most one entry for a format, since Store reuses the one found here.
QXDragEntry* Entry(Container* pItem, ULONG nFormat) {
  if (!pItem) return nullptr;
  for (uint32_t i = 0; i < pItem->Count(); ++i) {
    auto* p = static_cast<QXDragEntry*>(pItem->GetObject(i));
    if (p->mnFormat == nFormat) return p;
  }
  return nullptr;
}

BOOL AppendItem(QXDragTransfer& t) {
  if (!t.mpItems) {
    t.mpItems = new (std::nothrow) Container(1024, 16, 16);
    if (!t.mpItems) return FALSE;
  }
  auto* pItem = new (std::nothrow) Container(1024, 16, 16);
  if (!pItem) return FALSE;
  if (!t.mpItems->Insert(pItem)) {
    delete pItem;
    return FALSE;
  }
  return TRUE;
}

// The item a copy goes into: the one being served, else the last (one is made when none).
Container* StoreItem() {
  QXDragTransfer* t = internal::DragData();
  if (!t) return nullptr;
  if (t->mpRequestItem) return t->mpRequestItem;
  if ((!t->mpItems || !t->mpItems->Count()) && !AppendItem(*t)) return nullptr;
  return static_cast<Container*>(t->mpItems->GetObject(t->mpItems->Count() - 1));
}

// Stores data (owned by the entry from now on, unless it is the requested mark or private).
BOOL Store(ULONG nFormat, ULONG nLen, void* pData) {
  Container* pItem = StoreItem();
  QXDragEntry* p = pItem ? Entry(pItem, nFormat) : nullptr;
  if (!p && pItem) {
    p = new (std::nothrow) QXDragEntry{nFormat, 0, nullptr};
    if (p && !pItem->Insert(p)) {
      delete p;
      p = nullptr;
    }
  }
  if (!p) {
    // A temporary entry lends FreeEntryData the format, so the refused data is deleted as its
    // right type, and the requested mark or a private pointer is left alone.
    QXDragEntry aTmp{nFormat, nLen, pData};
    FreeEntryData(aTmp);
    return FALSE;
  }
  // Earlier data of the same format is replaced. This is also how a handler's copy takes the place
  // of the requested mark during rendering.
  FreeEntryData(*p);
  p->mnLen = nLen;
  p->mpData = pData;
  return TRUE;
}

// The entry's data, rendered first when it is still requested; null when there is none.
void* Fetch(USHORT nItem, ULONG nFormat, ULONG* pnLen = nullptr) {
  Container* pItem = Item(nItem);
  QXDragEntry* p = Entry(pItem, nFormat);
  if (!p) return nullptr;
  if (p->mpData == DRAG_REQUESTED) {
    internal::RequestDragEntry(*pItem, nFormat);
    // A handler may have cleared the data: look again.
    pItem = Item(nItem);
    p = Entry(pItem, nFormat);
    // If no server supplied the format, the mark remains and the caller gets null. The next fetch
    // asks the servers again.
    if (!p || p->mpData == DRAG_REQUESTED) return nullptr;
  }
  if (pnLen) *pnLen = p->mnLen;
  return p->mpData;
}

}  // namespace

namespace internal {

QXDragTransfer* DragDataIfAny() {
  QXDATA* d = Data();
  return d ? d->mpDragTransfer : nullptr;
}

QXDragTransfer* DragData() {
  QXDATA* d = Data();
  if (!d) return nullptr;
  if (!d->mpDragTransfer) d->mpDragTransfer = new (std::nothrow) QXDragTransfer;
  return d->mpDragTransfer;
}

// Clear finds the drag data through Data(), so it has to run while the pointer is still set.
// Deleting the structure alone would leave the items and the printer name allocated.
void DeleteDragData(QXDATA& rData) {
  if (!rData.mpDragTransfer) return;
  DragServer::Clear();
  delete rData.mpDragTransfer;
  rData.mpDragTransfer = nullptr;
}

// Only the list goes; the servers are not deleted. A server destroyed later finds a null list and
// skips its removal.
void DeleteDragServerList(QXDATA& rData) {
  delete rData.mpDragServerList;
  rData.mpDragServerList = nullptr;
}

const void* DragEntryData(USHORT nItem, ULONG nFormat, ULONG& rnLen) {
  rnLen = 0;
  return Fetch(nItem, nFormat, &rnLen);
}

void RequestDragEntry(Container& rItem, ULONG nFormat) {
  QXDragTransfer* t = DragDataIfAny();
  QXDATA* d = Data();
  if (!t || !d) return;
  // A handler may paste another format that is still requested, which leads back here. The outer
  // request's item and format are therefore kept and put back at the end.
  Container* pSavedItem = t->mpRequestItem;
  ULONG nSavedFormat = t->mnRequestFormat;
  // With these set, StoreItem sends a handler's copies into this item, even when it is not the
  // last one, and CopyRequest refuses.
  t->mpRequestItem = &rItem;
  t->mnRequestFormat = nFormat;
  // A handler may delete servers or clear the data: the list is walked by position, afresh.
  for (uint32_t i = 0; d->mpDragServerList && i < d->mpDragServerList->Count(); ++i) {
    // Every server reached is asked, even after one has supplied the data; a later copy replaces
    // an earlier one.
    static_cast<DragServer*>(d->mpDragServerList->GetObject(i))->Request();
    // A handler that called Clear has deleted the item. Only its address is compared here, and the
    // loop ends because there is nothing left to render into.
    if (!t->mpItems || t->mpItems->GetPos(&rItem) == CONTAINER_ENTRY_NOTFOUND) break;
  }
  t->mpRequestItem = pSavedItem;
  t->mnRequestFormat = nSavedFormat;
}

}  // namespace internal

// Being in the list is what gets a server's Request called. Without global data or memory the
// object exists but is never asked.
DragServer::DragServer() {
  QXDATA* d = internal::Data();
  if (!d) return;
  if (!d->mpDragServerList) d->mpDragServerList = new (std::nothrow) Container(2, 2, 2);
  if (d->mpDragServerList) d->mpDragServerList->Insert(this);
}

DragServer::~DragServer() {
  QXDATA* d = internal::Data();
  if (d && d->mpDragServerList) d->mpDragServerList->Remove(static_cast<const void*>(this));
}

void DragServer::Clear() {
  QXDragTransfer* t = internal::DragDataIfAny();
  if (!t) return;
  if (t->mpItems) {
    for (uint32_t i = 0; i < t->mpItems->Count(); ++i)
      DeleteItem(static_cast<Container*>(t->mpItems->GetObject(i)));
    delete t->mpItems;
    t->mpItems = nullptr;
  }
  // The item was just deleted, so the pointer must not survive it. The request format may stay,
  // because GetRequestFormat answers 0 without an item.
  t->mpRequestItem = nullptr;
  delete t->mpPrinterName;
  t->mpPrinterName = nullptr;
}

void DragServer::NewItem() {
  if (QXDragTransfer* t = internal::DragData()) AppendItem(*t);
}

// The entry holds its own copy, so the caller's string may change or go afterwards. The length
// leaves out the zero byte.
BOOL DragServer::CopyString(const String& rStr) {
  auto* p = new (std::nothrow) String(rStr);
  return p && Store(FORMAT_STRING, rStr.Len(), p);
}

BOOL DragServer::CopyBitmap(const Bitmap& rBitmap) {
  auto* p = new (std::nothrow) Bitmap(rBitmap);
  return p && Store(FORMAT_BITMAP, 0, p);
}

BOOL DragServer::CopyGDIMetaFile(const GDIMetaFile& rMtf) {
  auto* p = new (std::nothrow) GDIMetaFile(rMtf);
  return p && Store(FORMAT_GDIMETAFILE, 0, p);
}

// Only the pointer is kept, and it is never freed here, so the application must keep its target
// alive while it can be pasted. A stored null reads back like a missing entry, although HasFormat
// still finds it.
BOOL DragServer::CopyPrivateData(void* pData) {
  return Store(FORMAT_PRIVATE, 0, pData);
}

BOOL DragServer::CopyFile(const String& rFileName) {
  auto* p = new (std::nothrow) String(rFileName);
  return p && Store(FORMAT_FILE, rFileName.Len(), p);
}

BOOL DragServer::CopyData(const void* pData, ULONG nLen, ULONG nFormat, USHORT) {
  if (!pData && nLen) return FALSE;
  if (nFormat == FORMAT_STRING) {
    // Text keeps its characters up to a zero byte, at most a String's length.
    const char* pText = static_cast<const char*>(pData);
    // For "ab", a zero byte and "cd" with nLen 5, this gives 2 and the String becomes "ab".
    ULONG n = pText ? ULONG(strnlen(pText, nLen)) : 0;
    return CopyString(String(pText ? pText : "", USHORT(n < STRING_MAXLEN ? n : STRING_MAXLEN)));
  }
  // These formats hold objects or a plain pointer. A byte block stored under one of them would
  // later be deleted or read as the wrong type. Format 0 is refused because GetFormat uses it for
  // "none".
  if (nFormat == FORMAT_BITMAP || nFormat == FORMAT_GDIMETAFILE || nFormat == FORMAT_PRIVATE ||
      nFormat == FORMAT_FILE || nFormat == 0)
    return FALSE;
  // Empty data still gets one byte, so its pointer is not null and Fetch can tell it from a
  // missing entry.
  char* p = new (std::nothrow) char[nLen ? nLen : 1];
  if (!p) return FALSE;
  if (nLen) std::memcpy(p, pData, nLen);
  return Store(nFormat, nLen, p);
}

// Refused while an item is being served: the answer to a request has to be data, not another
// promise. Outside a request, the mark replaces data already stored for that format.
BOOL DragServer::CopyRequest(ULONG nFormat) {
  QXDragTransfer* t = internal::DragData();
  if (!t || t->mpRequestItem || !nFormat) return FALSE;
  return Store(nFormat, 0, DRAG_REQUESTED);
}

USHORT DragServer::GetItemCount() {
  QXDragTransfer* t = internal::DragDataIfAny();
  return t && t->mpItems ? USHORT(t->mpItems->Count()) : 0;
}

USHORT DragServer::GetFormatCount(USHORT nItem) {
  Container* p = Item(nItem);
  return p ? USHORT(p->Count()) : 0;
}

ULONG DragServer::GetFormat(USHORT nItem, USHORT nIndex) {
  Container* p = Item(nItem);
  if (!p || nIndex >= p->Count()) return 0;
  return static_cast<QXDragEntry*>(p->GetObject(nIndex))->mnFormat;
}

// A format that is only promised counts as present, and asking does not render it.
BOOL DragServer::HasFormat(USHORT nItem, ULONG nFormat) {
  return Entry(Item(nItem), nFormat) != nullptr;
}

String DragServer::PasteString(USHORT nItem) {
  auto* p = static_cast<String*>(Fetch(nItem, FORMAT_STRING));
  return p ? *p : String();
}

Bitmap DragServer::PasteBitmap(USHORT nItem) {
  auto* p = static_cast<Bitmap*>(Fetch(nItem, FORMAT_BITMAP));
  return p ? *p : Bitmap();
}

// rMtf is left unchanged when there is no metafile.
BOOL DragServer::PasteGDIMetaFile(USHORT nItem, GDIMetaFile& rMtf) {
  auto* p = static_cast<GDIMetaFile*>(Fetch(nItem, FORMAT_GDIMETAFILE));
  if (!p) return FALSE;
  rMtf = *p;
  return TRUE;
}

void* DragServer::PastePrivateData(USHORT nItem) {
  return Fetch(nItem, FORMAT_PRIVATE);
}

String DragServer::PasteFile(USHORT nItem) {
  auto* p = static_cast<String*>(Fetch(nItem, FORMAT_FILE));
  return p ? *p : String();
}

// A promised format is rendered first, as its length is unknown until then. Bitmaps, metafiles and
// private data are stored with length 0, so the answer for them is the same as for a missing
// format.
ULONG DragServer::GetDataLen(USHORT nItem, ULONG nFormat) {
  ULONG nLen = 0;
  return Fetch(nItem, nFormat, &nLen) ? nLen : 0;
}

BOOL DragServer::PasteData(USHORT nItem, void* pDest, ULONG nLen, ULONG nFormat) {
  ULONG nHave = 0;
  void* p = Fetch(nItem, nFormat, &nHave);
  if (!p || !pDest) return FALSE;
  if (nFormat == FORMAT_STRING || nFormat == FORMAT_FILE) {
    const String& r = *static_cast<String*>(p);
    ULONG n = r.Len() < nLen ? r.Len() : nLen;
    std::memcpy(pDest, r.GetStr(), n);
    // The zero byte is added only where there is room. With "abcde", a buffer of 6 receives the
    // text and its zero, one of 5 the text alone, and one of 3 just "abc". GetDataLen answers 5
    // here, so a caller wanting a terminated string must allow one more.
    if (n < nLen) static_cast<char*>(pDest)[n] = 0;
    return TRUE;
  }
  if (nFormat == FORMAT_BITMAP || nFormat == FORMAT_GDIMETAFILE || nFormat == FORMAT_PRIVATE)
    return FALSE;
  // Data longer than the buffer is cut and still answers TRUE, so callers should compare with
  // GetDataLen.
  std::memcpy(pDest, p, nLen < nHave ? nLen : nHave);
  return TRUE;
}

// 0 means the first item as well as no request at all; GetRequestFormat tells the two apart.
USHORT DragServer::GetRequestItem() {
  QXDragTransfer* t = internal::DragDataIfAny();
  if (!t || !t->mpItems || !t->mpRequestItem) return 0;
  uint32_t n = t->mpItems->GetPos(t->mpRequestItem);
  return n == CONTAINER_ENTRY_NOTFOUND ? 0 : USHORT(n);
}

ULONG DragServer::GetRequestFormat() {
  QXDragTransfer* t = internal::DragDataIfAny();
  return t && t->mpRequestItem ? t->mnRequestFormat : 0;
}

BOOL DragServer::IsRequestName() {
  QXDragTransfer* t = internal::DragDataIfAny();
  return t && t->mbRequestName;
}

String DragServer::GetTargetPrinterName() {
  QXDragTransfer* t = internal::DragDataIfAny();
  return t && t->mpPrinterName ? *t->mpPrinterName : String();
}
