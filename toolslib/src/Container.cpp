// Ring storage shared by the containers, and Container itself.
#include <cstring>
#include <new>
#include <utility>

#include "tools/contnr.h"

namespace tools::internal {

namespace {
// Stores entries in a circular array and builds a pointer list with a current position on top of
// it. Ring addresses entries by logical position from a movable head, so inserting or removing
// shifts only the shorter side, and growing lays the entries out from the start of a new block.
// Container checks positions before it touches the ring and adjusts mnCurPos after each change, so
// the cursor names an existing entry or, once the list is emptied, CONTAINER_ENTRY_NOTFOUND.
constexpr uint32_t kMaxCount = 0xFFFFFFFE;  // the not-found marker stays out of range
}

template <class T>
Ring<T>::Ring(const Ring& r) {
  if (r.mnCount && Reserve(r.mnCount, 0)) {
    // Copying by logical position unwraps the source: the copy starts at slot 0 wherever the head
    // of r was.
    for (uint32_t i = 0; i < r.mnCount; ++i) mpData[i] = r.At(i);
    mnCount = r.mnCount;
  }
}

template <class T>
Ring<T>::Ring(Ring&& r) noexcept
    : mpData(r.mpData), mnCapacity(r.mnCapacity), mnHead(r.mnHead), mnCount(r.mnCount) {
  // The source must give up the block, or both destructors would delete it.
  r.mpData = nullptr;
  r.mnCapacity = r.mnHead = r.mnCount = 0;
}

template <class T>
Ring<T>::~Ring() {
  delete[] mpData;
}

template <class T>
Ring<T>& Ring<T>::operator=(const Ring& r) {
  if (this != &r) {
    // The copy is complete before the old block is freed by the move assignment.
    Ring aCopy(r);
    *this = std::move(aCopy);
  }
  return *this;
}

template <class T>
Ring<T>& Ring<T>::operator=(Ring&& r) noexcept {
  if (this != &r) {
    delete[] mpData;
    mpData = r.mpData;
    mnCapacity = r.mnCapacity;
    mnHead = r.mnHead;
    mnCount = r.mnCount;
    r.mpData = nullptr;
    r.mnCapacity = r.mnHead = r.mnCount = 0;
  }
  return *this;
}

template <class T>
BOOL Ring<T>::Reserve(uint32_t n, uint32_t nMinGrowth) {
  if (n <= mnCapacity) return TRUE;
  if (n > kMaxCount) return FALSE;
  // Geometric growth keeps appends and prepends amortised O(1) whatever the growth hint.
  uint64_t nNew = (uint64_t)mnCapacity * 2;
  // With capacity 8, a growth hint of 16 and n = 9, doubling gives 16 but the hint gives 24, so 24
  // slots are allocated; a first allocation gets at least 4.
  if (nNew < (uint64_t)mnCapacity + nMinGrowth) nNew = (uint64_t)mnCapacity + nMinGrowth;
  if (nNew < n) nNew = n;
  if (nNew < 4) nNew = 4;
  if (nNew > kMaxCount) nNew = kMaxCount;
  T* pNew = new (std::nothrow) T[nNew];
  if (!pNew) return FALSE;
  if (mnCount) {
    // The entries may wrap round the end of the block. With capacity 8, head 6 and 5 entries, the
    // first copy takes slots 6 and 7 and the second takes slots 0 to 2. Entries are copied as raw
    // bytes, so T must be trivially copyable.
    uint32_t nFirst = mnCapacity - mnHead;
    if (nFirst > mnCount) nFirst = mnCount;
    std::memcpy(static_cast<void*>(pNew), mpData + mnHead, nFirst * sizeof(T));
    std::memcpy(static_cast<void*>(pNew + nFirst), mpData, (mnCount - nFirst) * sizeof(T));
  }
  delete[] mpData;
  mpData = pNew;
  mnCapacity = (uint32_t)nNew;
  mnHead = 0;
  return TRUE;
}

// Moves n entries from logical position nSrc to nSrc ± 1 in contiguous pieces.
template <class T>
static void MoveByOne(T* pData, uint32_t nCap, uint32_t nHead, uint32_t nSrc, uint32_t nDst,
                      uint32_t n) {
  auto phys = [&](uint32_t nPos) {
    uint64_t p = (uint64_t)nHead + nPos;
    return (uint32_t)(p >= nCap ? p - nCap : p);
  };
  // A chunk ends where either the source or the destination reaches the edge of the block. With
  // capacity 8 and head 6, moving 4 entries from position 0 to 1 takes three moves: slots 0–1 to
  // 1–2, slot 7 to 0, slot 6 to 7. Starting from the other end would overwrite entries not yet
  // moved.
  if (nDst > nSrc) {  // forwards: copy from the end
    while (n) {
      uint32_t nSrcEnd = phys(nSrc + n - 1) + 1, nDstEnd = phys(nDst + n - 1) + 1;
      uint32_t nChunk = n;
      if (nChunk > nSrcEnd) nChunk = nSrcEnd;
      if (nChunk > nDstEnd) nChunk = nDstEnd;
      std::memmove(static_cast<void*>(pData + nDstEnd - nChunk), pData + nSrcEnd - nChunk,
                   nChunk * sizeof(T));
      n -= nChunk;
    }
  } else {  // backwards: copy from the start
    while (n) {
      uint32_t nS = phys(nSrc), nD = phys(nDst);
      uint32_t nChunk = n;
      if (nChunk > nCap - nS) nChunk = nCap - nS;
      if (nChunk > nCap - nD) nChunk = nCap - nD;
      std::memmove(static_cast<void*>(pData + nD), pData + nS, nChunk * sizeof(T));
      nSrc += nChunk;
      nDst += nChunk;
      n -= nChunk;
    }
  }
}

template <class T>
BOOL Ring<T>::InsertMoving(uint32_t nPos, const T& v, uint32_t nMinGrowth) {
  if (mnCount >= kMaxCount || !Reserve(mnCount + 1, nMinGrowth)) return FALSE;
  if (nPos > mnCount) nPos = mnCount;
  // The side with fewer entries moves: with 10 entries, inserting at 2 steps the head back and
  // moves two entries. An append moves none.
  if (nPos >= mnCount / 2) {
    MoveByOne(mpData, mnCapacity, mnHead, nPos, nPos + 1, mnCount - nPos);
  } else {
    mnHead = mnHead ? mnHead - 1 : mnCapacity - 1;
    // After the head has stepped back, the old entries start at logical position 1, so the first
    // nPos of them move down to 0 and leave the gap at nPos.
    MoveByOne(mpData, mnCapacity, mnHead, 1, 0, nPos);
  }
  ++mnCount;
  At(nPos) = v;
  return TRUE;
}

template <class T>
T Ring<T>::RemoveMoving(uint32_t nPos) {
  T v = At(nPos);
  if (nPos >= mnCount / 2) {
    MoveByOne(mpData, mnCapacity, mnHead, nPos + 1, nPos, mnCount - nPos - 1);
  } else {
    MoveByOne(mpData, mnCapacity, mnHead, 0, 1, nPos);
    // The head may advance only after the entries before the gap have moved up, since the move is
    // expressed relative to the old head.
    mnHead = mnHead + 1 == mnCapacity ? 0 : mnHead + 1;
  }
  if (--mnCount == 0) mnHead = 0;
  return v;
}

template <class T>
BOOL Ring<T>::Resize(uint32_t n, uint32_t nMinGrowth) {
  if (n > mnCount) {
    if (!Reserve(n, nMinGrowth)) return FALSE;
    uint32_t nOld = mnCount;
    mnCount = n;
    // New slots can still hold entries removed earlier, so they are reset explicitly. Shrinking
    // changes only the count and keeps the block; Clear releases it.
    for (uint32_t i = nOld; i < n; ++i) At(i) = T{};
  } else {
    mnCount = n;
    if (!n) mnHead = 0;
  }
  return TRUE;
}

template <class T>
void Ring<T>::Clear() {
  delete[] mpData;
  mpData = nullptr;
  mnCapacity = mnHead = mnCount = 0;
}

template <class T>
BOOL Ring<T>::operator==(const Ring& r) const {
  if (mnCount != r.mnCount) return FALSE;
  // Comparing logical positions makes rings equal even when their heads or capacities differ.
  for (uint32_t i = 0; i < mnCount; ++i)
    if (!(At(i) == r.At(i))) return FALSE;
  return TRUE;
}

// The member templates are defined in this source file, so another entry type needs its own
// instantiation here.
template class Ring<void*>;
template class Ring<TableEntry>;
template class Ring<uint32_t>;

}  // namespace tools::internal

Container::Container(uint16_t nBlockSize, uint16_t nInitSize, uint16_t nReSize)
    : mnBlockSize(nBlockSize ? nBlockSize : 1),
      mnInitSize(nInitSize),
      mnReSize(nReSize ? nReSize : 1) {}

BOOL Container::Prepare() {
  // The initial size is allocated with the first entry, so an unused container costs nothing.
  return maList.HasRoom() || maList.Reserve(mnInitSize ? mnInitSize : 1, mnReSize);
}

// The cursor stays on the same entry: inserting at or before it moves it up by one. The first
// entry put into an empty container becomes the current one.
BOOL Container::InsertAt(void* p, uint32_t nPos) {
  uint32_t nCount = maList.Count();
  if (nPos > nCount) nPos = nCount;
  if (!Prepare() || !maList.Insert(nPos, p, mnReSize)) return FALSE;
  if (!nCount)
    mnCurPos = 0;
  else if (nPos <= mnCurPos)
    ++mnCurPos;
  return TRUE;
}

void* Container::Remove() {
  return RemoveAt(mnCurPos);
}

// Removing the current entry leaves the cursor on its successor, or on the new last entry if there
// was none: with 3 entries and the cursor at 2, removing 2 sets it to 1. A position out of range
// changes nothing and answers null.
void* Container::RemoveAt(uint32_t nPos) {
  if (nPos >= maList.Count()) return nullptr;
  void* p = maList.Remove(nPos);
  uint32_t nCount = maList.Count();
  if (!nCount)
    mnCurPos = CONTAINER_ENTRY_NOTFOUND;
  else if (nPos < mnCurPos)
    --mnCurPos;
  else if (mnCurPos >= nCount)
    mnCurPos = nCount - 1;
  return p;
}

void* Container::Replace(void* p) {
  return ReplaceAt(p, mnCurPos);
}

void* Container::ReplaceAt(void* p, uint32_t nPos) {
  if (nPos >= maList.Count()) return nullptr;
  void* pOld = maList.At(nPos);
  maList.At(nPos) = p;
  return pOld;
}

// Answers the old count on success and on failure alike, so only the count afterwards shows
// whether growing worked. Added entries are null, and a cursor beyond the new end is pulled back
// to the last entry.
uint32_t Container::ChangeSize(uint32_t nNewSize) {
  uint32_t nOld = maList.Count();
  if (nNewSize == nOld || !maList.Resize(nNewSize, mnReSize)) return nOld;
  if (!nNewSize)
    mnCurPos = CONTAINER_ENTRY_NOTFOUND;
  else if (!nOld)
    mnCurPos = 0;
  else if (mnCurPos >= nNewSize)
    mnCurPos = nNewSize - 1;
  return nOld;
}

void Container::Clear() {
  maList.Clear();
  mnCurPos = CONTAINER_ENTRY_NOTFOUND;
}

// A linear search by pointer identity; the first of several equal pointers is found.
uint32_t Container::GetPos(const void* p) const {
  uint32_t nCount = maList.Count();
  for (uint32_t i = 0; i < nCount; ++i)
    if (maList.At(i) == p) return i;
  return CONTAINER_ENTRY_NOTFOUND;
}

uint32_t Container::GetPos(const void* p, uint32_t nStart, BOOL bForward) const {
  uint32_t nCount = maList.Count();
  if (nStart >= nCount) return CONTAINER_ENTRY_NOTFOUND;
  if (bForward) {
    for (uint32_t i = nStart; i < nCount; ++i)
      if (maList.At(i) == p) return i;
  } else {
    // Visits nStart down to 0. nStart + 1 cannot wrap, because nStart is below a count limited by
    // kMaxCount.
    for (uint32_t i = nStart + 1; i-- > 0;)
      if (maList.At(i) == p) return i;
  }
  return CONTAINER_ENTRY_NOTFOUND;
}

// A position out of range leaves the cursor alone, so Next on the last entry answers null and
// stays there. A stored null pointer gives the same answer as running off the end.
void* Container::SeekAt(uint32_t nPos) {
  if (nPos >= maList.Count()) return nullptr;
  mnCurPos = nPos;
  return maList.At(nPos);
}

void* Container::First() {
  return SeekAt(0);
}

void* Container::Last() {
  return maList.Count() ? SeekAt(maList.Count() - 1) : nullptr;
}

void* Container::Next() {
  // The range test comes before the addition, so the not-found marker of an emptied container is
  // never incremented.
  return mnCurPos < maList.Count() ? SeekAt(mnCurPos + 1) : nullptr;
}

void* Container::Prev() {
  return mnCurPos && mnCurPos < maList.Count() ? SeekAt(mnCurPos - 1) : nullptr;
}
