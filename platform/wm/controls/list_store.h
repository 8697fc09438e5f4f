// The items of a list box: a sequence of blocks of up to a hundred or so items. A block holds
// its items' addresses and, beside them, a probe of each key: the 8 bytes that follow the
// prefix every key in the block shares. It also keeps its selected count, its widest measured
// width and a copy of its last item's key and text. Fenwick trees of the counts and the selected
// counts over the compact block array find an item by index and the next selected item.
// Insertion, deletion, access by index, the sorted position and the next selected item cost
// logarithmic time in the number of blocks plus at most one block's worth of items; a sorted
// search reads the block array and one block's probes, and an item itself only on a tie, not a
// path of scattered nodes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pm/types.h"

namespace pm {

struct ListItem {
  std::string text, key;  // key: the text case-folded in the process code page
  ULONG handle = 0;
  LONG width = 0;  // measured (owner draw or LS_HORZSCROLL)
  bool sel = false;
};

class ListStore {
 public:
  explicit ListStore(size_t maxBlock = 128);
  ~ListStore();
  ListStore(const ListStore&) = delete;
  ListStore& operator=(const ListStore&) = delete;
  LONG Count() const { return mCount; }
  LONG SelectedCount() const { return mSelected; }
  // The item at index i; nullptr outside 0 .. Count() - 1.
  ListItem* At(LONG i);
  const ListItem* At(LONG i) const;
  // Puts item at pos (0 .. Count()). On std::bad_alloc the store is as it was.
  void Insert(LONG pos, ListItem&& item);
  void Erase(LONG i);
  void Clear();
  // Where (key, text) goes in sorted order: after every item whose key is smaller or equal with
  // bytes smaller or equal, so equal texts keep their insertion order.
  LONG SortedPos(const std::string& key, const std::string& text) const;
  // TRUE when the item's selection changed.
  bool Select(LONG i, bool on);
  // The first selected index >= from, -1 when none.
  LONG FirstSelected(LONG from) const;
  void SetWidth(LONG i, LONG width);
  LONG Widest() const;
  void SetText(LONG i, std::string text, std::string key);

 private:
  struct Block {
    std::vector<ListItem*> items;  // owned
    std::vector<uint64_t> probe;   // per item: key bytes skip .. skip + 7, big-endian
    size_t skip = 0;               // bytes every key in the block starts with
    LONG nsel = 0, maxw = 0;
    std::string lastKey, lastText;  // of items.back(), for the sorted search
    uint64_t lastProbe = 0;          // lastKey's bytes mSkip .. mSkip + 7, big-endian
  };
  Block NewBlock() const;
  // The block's shared prefix narrowed to fit key; the probes again when it narrowed.
  static void Admit(Block& b, const std::string& key);
  static void Reprobe(Block& b);  // skip and probes from the items
  // blk's last key changed; ref: a key sharing the last keys' prefix (the block's last key
  // before), nullptr when blk is the only block.
  void NewLast(Block& blk, const std::string* ref);
  // The block holding index i (0 .. Count() - 1) and i's place inside it.
  size_t Locate(LONG i, size_t* at) const;
  LONG Start(size_t b) const;
  void Split(size_t b);
  void Shrink(size_t b);    // an emptied block removed, a small one merged with a neighbour
  void Rebuild();           // the block structure changed: every prefix again
  void Reserve();           // room for one more block, so that a split cannot fail half-way

  size_t mMax;
  std::vector<Block> mBlocks;
  std::vector<long long> mFenCount, mFenSel;
  size_t mSkip = 0;  // bytes every block's last key starts with
  LONG mCount = 0, mSelected = 0;
  mutable LONG mWidest = 0;
  mutable bool mWidestStale = false;
};

}  // namespace pm
