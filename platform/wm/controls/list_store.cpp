// The list box's items (see list_store.h).
#include "wm/controls/list_store.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "wm/controls/fenwick.h"

namespace pm {

namespace {

using Diff = std::ptrdiff_t;

// Sorted order: the folded texts, equal folds by their bytes.
bool Before(const std::string& key, const std::string& text, const std::string& k, const std::string& t) {
  int c = key.compare(k);
  return c != 0 ? c < 0 : text.compare(t) < 0;
}

// Key bytes skip .. skip + 7 as a big-endian word, zeros past the end: words compare as the
// keys do from skip on, equal words leaving it open (keys hold no zero bytes).
uint64_t Probe(const std::string& key, size_t skip) {
  uint64_t w = 0;
  for (size_t j = 0; j < 8; ++j) {
    size_t at = skip + j;
    w = (w << 8) | (at < key.size() ? static_cast<unsigned char>(key[at]) : 0u);
  }
  return w;
}

// The leading bytes all probes have in common.
int SharedProbeBytes(const std::vector<uint64_t>& probe) {
  uint64_t differ = 0;
  for (uint64_t w : probe) differ |= w ^ probe[0];
  return differ ? __builtin_clzll(differ) / 8 : 8;
}

size_t Shared(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  return static_cast<size_t>(std::mismatch(a.begin(), a.begin() + static_cast<Diff>(n), b.begin()).first -
                             a.begin());
}

// The sums of the blocks' values, 1-based, built in linear time.
template <class F>
void FenBuild(std::vector<long long>& f, size_t n, F value) {
  f.assign(n + 1, 0);
  for (size_t b = 0; b < n; ++b) f[b + 1] += value(b);
  for (size_t i = 1; i <= n; ++i) {
    size_t j = i + (i & (~i + 1));
    if (j <= n) f[j] += f[i];
  }
}

void Totals(std::vector<ListItem*>& items, LONG* nsel, LONG* maxw) {
  *nsel = *maxw = 0;
  for (const ListItem* it : items) {
    *nsel += it->sel ? 1 : 0;
    *maxw = std::max(*maxw, it->width);
  }
}

}  // namespace

ListStore::ListStore(size_t maxBlock) : mMax(std::max<size_t>(maxBlock, 4)) { Rebuild(); }

ListStore::~ListStore() { Clear(); }

ListStore::Block ListStore::NewBlock() const {
  Block b;
  // Full room from the start: insertions and merges inside a block never allocate.
  b.items.reserve(mMax);
  b.probe.reserve(mMax);
  return b;
}

void ListStore::Reprobe(Block& b) {
  b.skip = b.items.empty() ? 0 : b.items[0]->key.size();
  for (const ListItem* it : b.items) b.skip = std::min(b.skip, Shared(it->key, b.items[0]->key));
  b.probe.clear();
  for (const ListItem* it : b.items) b.probe.push_back(Probe(it->key, b.skip));
}

void ListStore::Admit(Block& b, const std::string& key) {
  if (b.items.empty()) {
    b.skip = key.size();
    return;
  }
  size_t shared = std::min(b.skip, Shared(key, b.lastKey));
  if (shared == b.skip) return;
  b.skip = shared;
  for (size_t k = 0; k < b.items.size(); ++k) b.probe[k] = Probe(b.items[k]->key, shared);
}

void ListStore::NewLast(Block& blk, const std::string* ref) {
  size_t shared = ref ? std::min(mSkip, Shared(blk.lastKey, *ref)) : blk.lastKey.size();
  if (shared == mSkip) {
    blk.lastProbe = Probe(blk.lastKey, mSkip);
    return;
  }
  mSkip = shared;  // narrowed, or the only block's own: every last key's probe again
  for (Block& b : mBlocks) b.lastProbe = Probe(b.lastKey, mSkip);
  blk.lastProbe = Probe(blk.lastKey, mSkip);
}

void ListStore::Rebuild() {
  size_t n = mBlocks.size();
  FenBuild(mFenCount, n, [&](size_t b) { return static_cast<long long>(mBlocks[b].items.size()); });
  FenBuild(mFenSel, n, [&](size_t b) { return static_cast<long long>(mBlocks[b].nsel); });
}

void ListStore::Reserve() {
  size_t n = mBlocks.size() + 1;
  if (mBlocks.capacity() < n) mBlocks.reserve(std::max<size_t>(n, 2 * mBlocks.capacity()));
  // The trees are assigned in place: room for them now, so that Rebuild cannot fail.
  if (mFenCount.capacity() < n + 1) mFenCount.reserve(mBlocks.capacity() + 1);
  if (mFenSel.capacity() < n + 1) mFenSel.reserve(mBlocks.capacity() + 1);
}

size_t ListStore::Locate(LONG i, size_t* at) const {
  size_t b = FenLowerBound(mFenCount, i);
  *at = static_cast<size_t>(i - FenQuery(mFenCount, b));
  return b;
}

LONG ListStore::Start(size_t b) const { return static_cast<LONG>(FenQuery(mFenCount, b)); }

ListItem* ListStore::At(LONG i) {
  if (i < 0 || i >= mCount) return nullptr;
  size_t at;
  size_t b = Locate(i, &at);
  return mBlocks[b].items[at];
}

const ListItem* ListStore::At(LONG i) const { return const_cast<ListStore*>(this)->At(i); }

void ListStore::Split(size_t b) {
  Reserve();
  Block fresh = NewBlock();
  Block& old = mBlocks[b];
  size_t half = old.items.size() / 2;
  std::string key = old.items[half - 1]->key, text = old.items[half - 1]->text;
  // Nothing below allocates: the block array and the trees have room, the blocks are full size.
  fresh.items.assign(old.items.begin() + static_cast<Diff>(half), old.items.end());
  old.items.resize(half);
  fresh.probe.assign(old.probe.begin() + static_cast<Diff>(half), old.probe.end());
  old.probe.resize(half);
  fresh.skip = old.skip;
  fresh.lastKey = std::move(old.lastKey);
  fresh.lastText = std::move(old.lastText);
  fresh.lastProbe = old.lastProbe;
  old.lastKey = std::move(key);
  old.lastText = std::move(text);
  bool counted = old.nsel || old.maxw;  // else both halves have none: their items stay unread
  for (Block* p : {&old, &fresh}) {
    if (counted) Totals(p->items, &p->nsel, &p->maxw);
    else p->nsel = p->maxw = 0;
    // The whole's prefix holds for each half, and its probes with it. A half whose probes
    // start alike wastes them: its keys are read for a longer prefix and new probes.
    if (SharedProbeBytes(p->probe) >= 4) Reprobe(*p);
  }
  mBlocks.insert(mBlocks.begin() + static_cast<Diff>(b) + 1, std::move(fresh));
  NewLast(mBlocks[b], &mBlocks[b + 1].lastKey);
  Rebuild();
}

void ListStore::Insert(LONG pos, ListItem&& item) {
  if (pos < 0 || pos > mCount) return;
  // Whatever can fail first, before the blocks change: only an insertion at the end makes a
  // new last item (inside the list the item never goes to the end of a block).
  bool last = pos == mCount;
  std::string key, text;
  if (last) {
    key = item.key;
    text = item.text;
  }
  std::unique_ptr<ListItem> hold(new ListItem(std::move(item)));
  if (mBlocks.empty()) {
    Reserve();
    mBlocks.push_back(NewBlock());
    Rebuild();
  }
  size_t b, at;
  if (pos == mCount) {
    b = mBlocks.size() - 1;
    at = mBlocks[b].items.size();
  } else {
    b = Locate(pos, &at);
  }
  if (mBlocks[b].items.size() >= mMax) {
    if (pos == mCount) {  // filling at the end: a fresh block, the full one stays full
      Reserve();
      mBlocks.push_back(NewBlock());
      Rebuild();
      ++b;
      at = 0;
    } else {
      Split(b);
      size_t half = mBlocks[b].items.size();
      if (at >= half) {
        at -= half;
        ++b;
      }
    }
  }
  Block& blk = mBlocks[b];
  bool first = blk.items.empty();
  // Nothing below allocates.
  ListItem* p = hold.release();
  Admit(blk, p->key);
  blk.items.insert(blk.items.begin() + static_cast<Diff>(at), p);
  blk.probe.insert(blk.probe.begin() + static_cast<Diff>(at), Probe(p->key, blk.skip));
  if (last) {
    blk.lastKey.swap(key);
    blk.lastText.swap(text);
    // key: the block's last key before, sharing the prefix of the last keys.
    const std::string* ref = !first ? &key : mBlocks.size() > 1 ? &mBlocks[b ? b - 1 : b + 1].lastKey : nullptr;
    NewLast(blk, ref);
  }
  blk.maxw = std::max(blk.maxw, p->width);
  FenAdd(mFenCount, b, 1);
  ++mCount;
  if (p->sel) {
    ++blk.nsel;
    FenAdd(mFenSel, b, 1);
    ++mSelected;
  }
  if (!mWidestStale) mWidest = std::max(mWidest, p->width);
}

void ListStore::Erase(LONG i) {
  if (i < 0 || i >= mCount) return;
  size_t at;
  size_t b = Locate(i, &at);
  Block& blk = mBlocks[b];
  ListItem* p = blk.items[at];
  bool last = at + 1 == blk.items.size();
  std::string key, text;
  if (last && at > 0) {
    key = blk.items[at - 1]->key;
    text = blk.items[at - 1]->text;
  }
  blk.items.erase(blk.items.begin() + static_cast<Diff>(at));
  blk.probe.erase(blk.probe.begin() + static_cast<Diff>(at));
  if (last && !blk.items.empty()) {  // an emptied block goes below
    blk.lastKey.swap(key);
    blk.lastText.swap(text);
    NewLast(blk, &key);
  }
  FenAdd(mFenCount, b, -1);
  --mCount;
  if (p->sel) {
    --blk.nsel;
    FenAdd(mFenSel, b, -1);
    --mSelected;
  }
  LONG width = p->width;
  delete p;
  if (width > 0 && width >= blk.maxw) {
    blk.maxw = 0;
    for (const ListItem* x : blk.items) blk.maxw = std::max(blk.maxw, x->width);
  }
  if (width > 0 && width >= mWidest) mWidestStale = true;
  Shrink(b);
}

void ListStore::Shrink(size_t b) {
  if (mBlocks[b].items.empty()) {
    mBlocks.erase(mBlocks.begin() + static_cast<Diff>(b));
    Rebuild();
    return;
  }
  if (mBlocks[b].items.size() >= mMax / 4) return;
  // Merged with the smaller neighbour when the two fill no more than three quarters of a
  // block: a merged block takes a quarter of a block of insertions before it splits again.
  size_t left;
  if (b == 0) left = 0;
  else if (b + 1 == mBlocks.size()) left = b - 1;
  else left = mBlocks[b - 1].items.size() <= mBlocks[b + 1].items.size() ? b - 1 : b;
  if (left + 1 >= mBlocks.size()) return;
  Block& l = mBlocks[left];
  Block& r = mBlocks[left + 1];
  if (l.items.size() + r.items.size() > mMax * 3 / 4) return;
  l.items.insert(l.items.end(), r.items.begin(), r.items.end());
  l.nsel += r.nsel;
  l.maxw = std::max(l.maxw, r.maxw);
  l.lastKey = std::move(r.lastKey);
  l.lastText = std::move(r.lastText);
  l.lastProbe = r.lastProbe;
  Reprobe(l);
  mBlocks.erase(mBlocks.begin() + static_cast<Diff>(left) + 1);
  Rebuild();
}

void ListStore::Clear() {
  for (Block& b : mBlocks)
    for (ListItem* p : b.items) delete p;
  std::vector<Block>().swap(mBlocks);
  mCount = mSelected = 0;
  mWidest = 0;
  mWidestStale = false;
  mSkip = 0;
  Rebuild();
}

LONG ListStore::SortedPos(const std::string& key, const std::string& text) const {
  if (mBlocks.empty()) return 0;
  // The first block whose last item goes after the text (an unsorted list gets some place),
  // by the last keys' probes where they differ. A text outside the prefix the last keys share
  // goes before or after all of them.
  size_t lo = 0, hi = mBlocks.size();
  int outside = key.compare(0, mSkip, mBlocks[0].lastKey, 0, mSkip);
  if (outside > 0) return mCount;
  if (outside < 0) hi = 0;
  uint64_t lastProbe = Probe(key, mSkip);
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    const Block& m = mBlocks[mid];
    bool after = m.lastProbe != lastProbe ? lastProbe < m.lastProbe : Before(key, text, m.lastKey, m.lastText);
    if (after) hi = mid;
    else lo = mid + 1;
  }
  if (lo == mBlocks.size()) return mCount;
  const Block& blk = mBlocks[lo];
  LONG start = Start(lo);
  // A text outside the block's shared prefix goes before all of it: the last item is after it.
  if (key.size() < blk.skip || key.compare(0, blk.skip, blk.lastKey, 0, blk.skip) != 0) return start;
  uint64_t probe = Probe(key, blk.skip);
  size_t a = 0, z = blk.items.size();  // the first item after the text
  while (a < z) {
    size_t mid = a + (z - a) / 2;
    uint64_t w = blk.probe[mid];
    bool after = w != probe ? probe < w : Before(key, text, blk.items[mid]->key, blk.items[mid]->text);
    if (after) z = mid;
    else a = mid + 1;
  }
  return start + static_cast<LONG>(a);
}

bool ListStore::Select(LONG i, bool on) {
  if (i < 0 || i >= mCount) return false;
  size_t at;
  size_t b = Locate(i, &at);
  ListItem* it = mBlocks[b].items[at];
  if (it->sel == on) return false;
  it->sel = on;
  LONG d = on ? 1 : -1;
  mBlocks[b].nsel += d;
  FenAdd(mFenSel, b, d);
  mSelected += d;
  return true;
}

LONG ListStore::FirstSelected(LONG from) const {
  from = std::max<LONG>(from, 0);
  if (mSelected == 0 || from >= mCount) return -1;
  size_t at;
  size_t b = Locate(from, &at);
  const Block& blk = mBlocks[b];
  if (blk.nsel > 0)
    for (size_t k = at; k < blk.items.size(); ++k)
      if (blk.items[k]->sel) return from + static_cast<LONG>(k - at);
  long long before = FenQuery(mFenSel, b + 1);
  if (before >= mSelected) return -1;
  size_t next = FenLowerBound(mFenSel, before);  // the block holding the next selected item
  const Block& nb = mBlocks[next];
  for (size_t k = 0; k < nb.items.size(); ++k)
    if (nb.items[k]->sel) return Start(next) + static_cast<LONG>(k);
  return -1;
}

void ListStore::SetWidth(LONG i, LONG width) {
  if (i < 0 || i >= mCount) return;
  size_t at;
  size_t b = Locate(i, &at);
  Block& blk = mBlocks[b];
  LONG old = blk.items[at]->width;
  blk.items[at]->width = width;
  if (width >= blk.maxw) {
    blk.maxw = width;
  } else if (old == blk.maxw) {
    blk.maxw = 0;
    for (const ListItem* x : blk.items) blk.maxw = std::max(blk.maxw, x->width);
  }
  if (mWidestStale) return;
  if (width >= mWidest) mWidest = width;
  else if (old == mWidest) mWidestStale = true;
}

LONG ListStore::Widest() const {
  if (mWidestStale) {
    mWidest = 0;
    for (const Block& b : mBlocks) mWidest = std::max(mWidest, b.maxw);
    mWidestStale = false;
  }
  return mWidest;
}

void ListStore::SetText(LONG i, std::string text, std::string key) {
  if (i < 0 || i >= mCount) return;
  size_t at;
  size_t b = Locate(i, &at);
  Block& blk = mBlocks[b];
  std::string k, t;
  bool last = at + 1 == blk.items.size();
  if (last) {
    k = key;
    t = text;
  }
  ListItem* it = blk.items[at];
  it->text = std::move(text);
  it->key = std::move(key);
  if (last) {
    blk.lastKey.swap(k);
    blk.lastText.swap(t);
    NewLast(blk, &k);
  }
  Reprobe(blk);  // the old key may have held the shared prefix short
}

}  // namespace pm
