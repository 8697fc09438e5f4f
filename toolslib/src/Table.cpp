// Table: pointers under 32-bit keys in ascending key order.
#include "tools/contnr.h"

using tools::internal::TableEntry;

Table::Table(uint16_t nInitSize, uint16_t nReSize)
    : mnInitSize(nInitSize ? nInitSize : 1), mnReSize(nReSize ? nReSize : 1) {}

// Returns the first position whose key is not below nKey, or the count when all keys are lower;
// this is also where Insert puts a new key. With keys 10, 20, 30, the key 25 gives position 2. It
// relies on the keys being sorted and unique.
uint32_t Table::LowerBound(uint32_t nKey) const {
  uint32_t nLow = 0, nHigh = maList.Count();
  // Keys usually come and go at the ends: check those first.
  if (!nHigh || maList.At(0).nKey >= nKey) return 0;
  uint32_t nLast = maList.At(nHigh - 1).nKey;
  if (nLast < nKey) return nHigh;
  if (nLast == nKey) return nHigh - 1;
  while (nLow < nHigh) {
    uint32_t nMid = nLow + (nHigh - nLow) / 2;
    if (maList.At(nMid).nKey < nKey)
      nLow = nMid + 1;
    else
      nHigh = nMid;
  }
  return nLow;
}

uint32_t Table::GetPos(uint32_t nKey) const {
  uint32_t nPos = LowerBound(nKey);
  return nPos < maList.Count() && maList.At(nPos).nKey == nKey ? nPos : TABLE_ENTRY_NOTFOUND;
}

BOOL Table::Insert(uint32_t nKey, void* p) {
  uint32_t nPos = LowerBound(nKey);
  uint32_t nCount = maList.Count();
  // A key already present keeps its old pointer; Replace is the way to change it.
  if (nPos < nCount && maList.At(nPos).nKey == nKey) return FALSE;
  if (!maList.Reserve(mnInitSize, mnReSize) || !maList.Insert(nPos, TableEntry{nKey, p}, mnReSize))
    return FALSE;
  // The same entry stays current: an insertion at or before it moves its position up by one. The
  // first entry of an empty table becomes current.
  if (!nCount)
    mnCurPos = 0;
  else if (nPos <= mnCurPos)
    ++mnCurPos;
  return TRUE;
}

void* Table::Remove(uint32_t nKey) {
  uint32_t nPos = GetPos(nKey);
  if (nPos == TABLE_ENTRY_NOTFOUND) return nullptr;
  void* p = maList.Remove(nPos).pObject;
  uint32_t nCount = maList.Count();
  // When the current entry itself goes, its position stays and the successor moves into it; if it
  // was the last, the new last entry becomes current.
  if (!nCount)
    mnCurPos = TABLE_ENTRY_NOTFOUND;
  else if (nPos < mnCurPos)
    --mnCurPos;
  else if (mnCurPos >= nCount)
    mnCurPos = nCount - 1;
  return p;
}

void* Table::Replace(uint32_t nKey, void* p) {
  uint32_t nPos = GetPos(nKey);
  if (nPos == TABLE_ENTRY_NOTFOUND) return nullptr;
  void* pOld = maList.At(nPos).pObject;
  maList.At(nPos).pObject = p;
  return pOld;
}

void* Table::Get(uint32_t nKey) const {
  return GetObject(GetPos(nKey));
}

// Insert accepts a null pointer, so a null result from Seek does not prove that the key is
// missing; this test does.
BOOL Table::IsKeyValid(uint32_t nKey) const {
  return GetPos(nKey) != TABLE_ENTRY_NOTFOUND;
}

void Table::Clear() {
  maList.Clear();
  mnCurPos = TABLE_ENTRY_NOTFOUND;
}

void* Table::Seek(uint32_t nKey) {
  uint32_t nPos = GetPos(nKey);
  if (nPos == TABLE_ENTRY_NOTFOUND) return nullptr;
  mnCurPos = nPos;
  return maList.At(nPos).pObject;
}

void* Table::First() {
  if (!maList.Count()) return nullptr;
  mnCurPos = 0;
  return maList.At(0).pObject;
}

void* Table::Last() {
  if (!maList.Count()) return nullptr;
  mnCurPos = maList.Count() - 1;
  return maList.At(mnCurPos).pObject;
}

void* Table::Next() {
  // At the last entry the cursor stays where it is, so a null result leaves the current entry in
  // place.
  if (mnCurPos >= maList.Count() || mnCurPos + 1 >= maList.Count()) return nullptr;
  return maList.At(++mnCurPos).pObject;
}

void* Table::Prev() {
  if (mnCurPos >= maList.Count() || !mnCurPos) return nullptr;
  return maList.At(--mnCurPos).pObject;
}
