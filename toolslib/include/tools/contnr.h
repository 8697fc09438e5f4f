// Containers of the tools library: Container (a list of pointers with a current position),
// Table (pointers under 32-bit keys, kept in key order) and UniqueIndex (pointers numbered
// by an index that the index hands out itself).
//
// Sections: ring storage; Container; Table; UniqueIndex.
//
// None of them owns the objects it points to. Allocation failures leave the container
// unchanged; the inserting operation answers FALSE (or the not-found index).
#pragma once
#include <concepts>
#include <cstdint>

#include "tools/solar.h"

#define CONTAINER_APPEND ((uint32_t)0xFFFFFFFF)
#define CONTAINER_ENTRY_NOTFOUND ((uint32_t)0xFFFFFFFF)
#define TABLE_ENTRY_NOTFOUND ((uint32_t)0xFFFFFFFF)
#define UNIQUEINDEX_ENTRY_NOTFOUND ((uint32_t)0xFFFFFFFF)

// ==== ring storage ====

namespace tools::internal {

// A growable ring of trivially copyable values: O(1) at both ends and by position; an
// insertion or removal in the middle moves the shorter side.
template <class T>
class Ring {
 public:
  Ring() = default;
  Ring(const Ring& r);
  Ring(Ring&& r) noexcept;
  ~Ring();
  Ring& operator=(const Ring& r);
  Ring& operator=(Ring&& r) noexcept;

  uint32_t Count() const { return mnCount; }
  T& At(uint32_t nPos) { return mpData[Phys(nPos)]; }
  const T& At(uint32_t nPos) const { return mpData[Phys(nPos)]; }
  // Makes room for at least n entries, growing geometrically; FALSE when memory is short.
  BOOL Reserve(uint32_t n, uint32_t nMinGrowth);
  BOOL HasRoom() const { return mnCount < mnCapacity; }
  BOOL Insert(uint32_t nPos, const T& v, uint32_t nMinGrowth) {
    if (mnCount < mnCapacity) {  // the ends need no moves
      if (nPos >= mnCount) {
        mpData[Phys(mnCount)] = v;
        ++mnCount;
        return TRUE;
      }
      if (nPos == 0) {
        mnHead = mnHead ? mnHead - 1 : mnCapacity - 1;
        mpData[mnHead] = v;
        ++mnCount;
        return TRUE;
      }
    }
    return InsertMoving(nPos, v, nMinGrowth);
  }
  T Remove(uint32_t nPos) {
    if (nPos + 1 == mnCount) {
      T v = mpData[Phys(nPos)];
      if (--mnCount == 0) mnHead = 0;
      return v;
    }
    if (nPos == 0) {
      T v = mpData[mnHead];
      mnHead = mnHead + 1 == mnCapacity ? 0 : mnHead + 1;
      --mnCount;
      return v;
    }
    return RemoveMoving(nPos);
  }
  // Sets the count; new entries are value-initialised.
  BOOL Resize(uint32_t n, uint32_t nMinGrowth);
  void Clear();
  BOOL operator==(const Ring& r) const;

 private:
  BOOL InsertMoving(uint32_t nPos, const T& v, uint32_t nMinGrowth);
  T RemoveMoving(uint32_t nPos);
  uint32_t Phys(uint32_t nPos) const {
    uint32_t n = mnHead + nPos;
    return n >= mnCapacity ? n - mnCapacity : n;
  }

  T* mpData = nullptr;
  uint32_t mnCapacity = 0;
  uint32_t mnHead = 0;
  uint32_t mnCount = 0;
};

struct TableEntry {
  uint32_t nKey;
  void* pObject;
  bool operator==(const TableEntry& r) const { return nKey == r.nKey && pObject == r.pObject; }
};

extern template class Ring<void*>;
extern template class Ring<TableEntry>;
extern template class Ring<uint32_t>;

}  // namespace tools::internal

// ==== Container ====

class Container {
 public:
  // Block size, initial size and growth. Storage is one ring, so the block size only
  // matters as a hint; the growth is the least number of entries added at a time.
  Container(uint16_t nBlockSize = 1024, uint16_t nInitSize = 16, uint16_t nReSize = 16);
  Container(const Container& r) = default;
  Container(Container&& r) noexcept = default;
  ~Container() = default;
  Container& operator=(const Container& r) = default;
  Container& operator=(Container&& r) noexcept = default;

  // Inserts p before position nPos; a position at or past the end (-1) appends. The
  // current object stays current; the first object of an empty container becomes current.
  BOOL Insert(void* p, uint32_t nPos = CONTAINER_APPEND) {
    uint32_t nCount = maList.Count();
    // Fast paths at the ends of a non-empty list with room.
    if (nCount && maList.HasRoom()) {
      if (nPos >= nCount)  // appending: the current one stays
        return maList.Insert(nCount, p, mnReSize);
      if (nPos == 0) {
        maList.Insert(0, p, mnReSize);
        ++mnCurPos;
        return TRUE;
      }
    }
    return InsertAt(p, nPos);
  }

  // Removes and returns the current object (or the one at nPos, or the first one equal to
  // p); null when there is none. When the current object is removed, its successor (or,
  // at the end, its predecessor) becomes current.
  void* Remove();
  template <std::integral N>
  void* Remove(N nPos) {
    uint32_t nCount = maList.Count();
    if (nCount > 1) {  // fast paths at the ends
      if ((uint32_t)nPos == nCount - 1) {
        if (mnCurPos == nCount - 1) --mnCurPos;
        return maList.Remove(nCount - 1);
      }
      if (nPos == 0) {
        if (mnCurPos) --mnCurPos;
        return maList.Remove(0);
      }
    }
    return RemoveAt((uint32_t)nPos);
  }
  void* Remove(const void* p) { return RemoveAt(GetPos(p)); }

  // Replaces the current object (or the one at nPos, or the first one equal to pOld) and
  // returns the previous one; null and no change when there is none.
  void* Replace(void* p);
  template <std::integral N>
  void* Replace(void* p, N nPos) {
    return ReplaceAt(p, (uint32_t)nPos);
  }
  void* Replace(void* pNew, const void* pOld) { return ReplaceAt(pNew, GetPos(pOld)); }

  // Sets the number of entries: cut at the end, or extended with null entries. Answers
  // the previous count (the count is unchanged when memory is short).
  uint32_t ChangeSize(uint32_t nNewSize);
  uint32_t GetSize() const { return maList.Count(); }
  uint32_t Count() const { return maList.Count(); }
  void Clear();

  void* GetObject(uint32_t nPos) const { return nPos < maList.Count() ? maList.At(nPos) : nullptr; }
  void* GetCurObject() const { return GetObject(mnCurPos); }
  uint32_t GetCurPos() const { return mnCurPos; }
  // Position of the first entry equal to p (from nStart, forwards or backwards), or
  // CONTAINER_ENTRY_NOTFOUND.
  uint32_t GetPos(const void* p) const;
  uint32_t GetPos(const void* p, uint32_t nStart, BOOL bForward = TRUE) const;

  // Navigation; each answers the new current object, or null without moving when there
  // is no such entry.
  template <std::integral N>
  void* Seek(N nPos) {
    return SeekAt((uint32_t)nPos);
  }
  void* Seek(const void* p) { return SeekAt(GetPos(p)); }
  void* First();
  void* Last();
  void* Next();
  void* Prev();

  BOOL operator==(const Container& r) const { return maList == r.maList; }
  BOOL operator!=(const Container& r) const { return !(*this == r); }

  uint16_t GetBlockSize() const { return mnBlockSize; }
  uint16_t GetInitSize() const { return mnInitSize; }
  uint16_t GetReSize() const { return mnReSize; }

 private:
  BOOL InsertAt(void* p, uint32_t nPos);
  void* RemoveAt(uint32_t nPos);
  void* ReplaceAt(void* p, uint32_t nPos);
  void* SeekAt(uint32_t nPos);
  BOOL Prepare();

  tools::internal::Ring<void*> maList;
  uint32_t mnCurPos = CONTAINER_ENTRY_NOTFOUND;
  uint16_t mnBlockSize;
  uint16_t mnInitSize;
  uint16_t mnReSize;
};

// ==== Table ====

// Pointers under unique 32-bit keys, iterated and positioned in ascending key order. Lookup
// is a binary search; insertion at either end is O(1).
class Table {
 public:
  Table(uint16_t nInitSize = 16, uint16_t nReSize = 16);
  Table(const Table& r) = default;
  Table(Table&& r) noexcept = default;
  ~Table() = default;
  Table& operator=(const Table& r) = default;
  Table& operator=(Table&& r) noexcept = default;

  // FALSE when the key is already there (or memory is short). The current entry stays.
  BOOL Insert(uint32_t nKey, void* p);
  // Removes the entry and returns its object; null when the key is absent.
  void* Remove(uint32_t nKey);
  // Replaces the object under the key and returns the previous one; null when absent.
  void* Replace(uint32_t nKey, void* p);
  void* Get(uint32_t nKey) const;
  BOOL IsKeyValid(uint32_t nKey) const;
  // Position of the key in key order, or TABLE_ENTRY_NOTFOUND.
  uint32_t GetPos(uint32_t nKey) const;

  void Clear();
  uint32_t Count() const { return maList.Count(); }

  void* GetObject(uint32_t nPos) const {
    return nPos < maList.Count() ? maList.At(nPos).pObject : nullptr;
  }
  uint32_t GetKey(uint32_t nPos) const {
    return nPos < maList.Count() ? maList.At(nPos).nKey : TABLE_ENTRY_NOTFOUND;
  }
  void* GetCurObject() const { return GetObject(mnCurPos); }
  // Key of the current entry, TABLE_ENTRY_NOTFOUND when there is none.
  uint32_t GetCurKey() const { return GetKey(mnCurPos); }
  uint32_t GetCurPos() const { return mnCurPos; }

  // Navigation in key order: the new current object, or null without moving.
  void* Seek(uint32_t nKey);
  void* First();
  void* Last();
  void* Next();
  void* Prev();

  BOOL operator==(const Table& r) const { return maList == r.maList; }
  BOOL operator!=(const Table& r) const { return !(*this == r); }

 private:
  // First position whose key is not less than nKey.
  uint32_t LowerBound(uint32_t nKey) const;

  tools::internal::Ring<tools::internal::TableEntry> maList;
  uint32_t mnCurPos = TABLE_ENTRY_NOTFOUND;
  uint16_t mnInitSize;
  uint16_t mnReSize;
};

// ==== UniqueIndex ====

// Pointers numbered from a start index. Insert hands out the next unused number while the
// current size has room, then numbers given back (oldest first), and grows by the growth
// only when neither is left; a number given back is thus not handed out again at once.
class UniqueIndex {
 public:
  UniqueIndex(uint32_t nStartIndex = 0, uint32_t nInitSize = 16, uint32_t nReSize = 16);
  UniqueIndex(const UniqueIndex& r) = default;
  UniqueIndex(UniqueIndex&& r) noexcept = default;
  ~UniqueIndex() = default;
  UniqueIndex& operator=(const UniqueIndex& r) = default;
  UniqueIndex& operator=(UniqueIndex&& r) noexcept = default;

  // The index of the new entry; UNIQUEINDEX_ENTRY_NOTFOUND for a null pointer, when the
  // index range is exhausted or memory is short.
  uint32_t Insert(void* p);
  // Removes the entry and returns its object (null when the index holds nothing).
  void* Remove(uint32_t nIndex);
  // Replaces the object of a used index; answers the previous one, null when unused.
  void* Replace(uint32_t nIndex, void* p);
  void* Get(uint32_t nIndex) const;
  BOOL IsIndexValid(uint32_t nIndex) const { return Get(nIndex) != nullptr; }

  void Clear();
  uint32_t Count() const { return mnCount; }
  uint32_t GetStartIndex() const { return mnStartIndex; }

  // Iteration over the used indices in ascending order: the new current object, or null
  // without moving.
  void* First();
  void* Last();
  void* Next();
  void* Prev();
  void* Seek(uint32_t nIndex);
  void* GetCurObject() const { return Get(mnCurIndex); }
  // Index of the current entry, UNIQUEINDEX_ENTRY_NOTFOUND when there is none.
  uint32_t GetCurIndex() const { return mnCurIndex; }

 private:
  tools::internal::Ring<void*> maSlots;    // by index − start; null = free
  tools::internal::Ring<uint32_t> maFree;  // slots given back, oldest first
  uint32_t mnStartIndex;
  uint32_t mnSize;  // slots available before growing
  uint32_t mnReSize;
  uint32_t mnCount = 0;
  uint32_t mnCurIndex = UNIQUEINDEX_ENTRY_NOTFOUND;
};
