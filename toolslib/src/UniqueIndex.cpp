// UniqueIndex: pointers under numbers that the index hands out and takes back.
#include "tools/contnr.h"

UniqueIndex::UniqueIndex(uint32_t nStartIndex, uint32_t nInitSize, uint32_t nReSize)
    : mnStartIndex(nStartIndex),
      mnSize(nInitSize ? nInitSize : 1),
      mnReSize(nReSize ? nReSize : 1) {
  // A start equal to the marker would leave no number to give out, so 0 is used instead.
  if (mnStartIndex == UNIQUEINDEX_ENTRY_NOTFOUND) mnStartIndex = 0;
}

// Numbers are fresh until mnSize slots exist; after that freed ones are reused first, the oldest
// leading. With start 100 and size 2, once 100 and 101 are given and 100 is removed, the next
// insert gets 100 again. Null is refused because a null slot means free.
uint32_t UniqueIndex::Insert(void* p) {
  if (!p) return UNIQUEINDEX_ENTRY_NOTFOUND;
  uint32_t nUsed = maSlots.Count();
  uint32_t nSlot;
  if (nUsed >= mnSize && maFree.Count()) {
    nSlot = maFree.Remove(0);
    maSlots.At(nSlot) = p;
  } else {
    // A fresh number; the last one below the not-found marker is the highest we give.
    if ((uint64_t)mnStartIndex + nUsed >= UNIQUEINDEX_ENTRY_NOTFOUND)
      return UNIQUEINDEX_ENTRY_NOTFOUND;
    if (!maSlots.Insert(nUsed, p, mnReSize)) return UNIQUEINDEX_ENTRY_NOTFOUND;
    if (nUsed >= mnSize)
      mnSize = (uint64_t)mnSize + mnReSize > 0xFFFFFFFFu ? 0xFFFFFFFFu : mnSize + mnReSize;
    nSlot = nUsed;
  }
  ++mnCount;
  // Without a current entry, the new one becomes current.
  if (mnCurIndex == UNIQUEINDEX_ENTRY_NOTFOUND) mnCurIndex = mnStartIndex + nSlot;
  return mnStartIndex + nSlot;
}

void* UniqueIndex::Remove(uint32_t nIndex) {
  void* p = Get(nIndex);
  if (!p) return nullptr;
  uint32_t nSlot = nIndex - mnStartIndex;
  // The freed number must be reusable later: without room in the queue it is lost rather
  // than handed out twice.
  if (!maFree.Insert(maFree.Count(), nSlot, 16))
    maSlots.At(nSlot) = this;
  else
    maSlots.At(nSlot) = nullptr;
  --mnCount;
  // mnCurIndex still names the emptied slot, so Next and Prev search outward from it.
  if (nIndex == mnCurIndex) {
    // The successor becomes current, else the predecessor, as in Container.
    if (!Next() && !Prev()) mnCurIndex = UNIQUEINDEX_ENTRY_NOTFOUND;
  }
  return p;
}

void* UniqueIndex::Replace(uint32_t nIndex, void* p) {
  void* pOld = Get(nIndex);
  // A null pointer would make the slot look free without its number being in the queue, so it is
  // refused; Remove empties a slot.
  if (!pOld || !p) return nullptr;
  maSlots.At(nIndex - mnStartIndex) = p;
  return pOld;
}

void* UniqueIndex::Get(uint32_t nIndex) const {
  // The lower bound is tested first, since the unsigned difference would wrap below it.
  if (nIndex < mnStartIndex || nIndex - mnStartIndex >= maSlots.Count()) return nullptr;
  void* p = maSlots.At(nIndex - mnStartIndex);
  // A slot holding the index's own address marks a number that is lost for good.
  return p == this ? nullptr : p;
}

// mnSize keeps any growth, while the numbering starts again at mnStartIndex.
void UniqueIndex::Clear() {
  maSlots.Clear();
  maFree.Clear();
  mnCount = 0;
  mnCurIndex = UNIQUEINDEX_ENTRY_NOTFOUND;
}

void* UniqueIndex::Seek(uint32_t nIndex) {
  void* p = Get(nIndex);
  if (p) mnCurIndex = nIndex;
  return p;
}

void* UniqueIndex::First() {
  for (uint32_t i = 0; i < maSlots.Count(); ++i)
    if (void* p = Get(mnStartIndex + i)) {
      mnCurIndex = mnStartIndex + i;
      return p;
    }
  return nullptr;
}

void* UniqueIndex::Last() {
  for (uint32_t i = maSlots.Count(); i-- > 0;)
    if (void* p = Get(mnStartIndex + i)) {
      mnCurIndex = mnStartIndex + i;
      return p;
    }
  return nullptr;
}

void* UniqueIndex::Next() {
  if (mnCurIndex == UNIQUEINDEX_ENTRY_NOTFOUND) return nullptr;
  for (uint32_t i = mnCurIndex - mnStartIndex + 1; i < maSlots.Count(); ++i)
    if (void* p = Get(mnStartIndex + i)) {
      mnCurIndex = mnStartIndex + i;
      return p;
    }
  return nullptr;
}

void* UniqueIndex::Prev() {
  if (mnCurIndex == UNIQUEINDEX_ENTRY_NOTFOUND) return nullptr;
  for (uint32_t i = mnCurIndex - mnStartIndex; i-- > 0;)
    if (void* p = Get(mnStartIndex + i)) {
      mnCurIndex = mnStartIndex + i;
      return p;
    }
  return nullptr;
}
