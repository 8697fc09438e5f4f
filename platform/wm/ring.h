// A ring of posted messages: one allocation that grows by doubling and is then reused, so the
// steady state of post and fetch allocates nothing.
#pragma once
#include <cstddef>
#include <memory>
#include <utility>

namespace pm {

template <typename T>
class Ring {
 public:
  size_t size() const { return mCount; }
  bool empty() const { return mCount == 0; }
  T& operator[](size_t i) { return mItems[(mHead + i) & (mCap - 1)]; }
  T& front() { return mItems[mHead]; }

  void push_back(T&& v) {
    if (mCount == mCap) Grow();
    mItems[(mHead + mCount) & (mCap - 1)] = std::move(v);
    ++mCount;
  }
  // A new last entry, to be filled in place.
  T& push_slot() {
    if (mCount == mCap) Grow();
    return mItems[(mHead + mCount++) & (mCap - 1)];
  }
  void pop_front() {
    mHead = (mHead + 1) & (mCap - 1);
    --mCount;
  }
  // Removes the i-th entry, keeping the order of the others.
  void erase(size_t i) {
    if (i == 0) return pop_front();
    for (; i + 1 < mCount; ++i) (*this)[i] = std::move((*this)[i + 1]);
    --mCount;
  }
  template <typename Pred>
  void remove_if(Pred pred) {
    size_t kept = 0;
    for (size_t i = 0; i < mCount; ++i)
      if (!pred((*this)[i])) {
        if (kept != i) (*this)[kept] = std::move((*this)[i]);
        ++kept;
      }
    mCount = kept;
  }
  void truncate(size_t n) { mCount = n < mCount ? n : mCount; }
  void clear() { mHead = mCount = 0; }

 private:
  void Grow() {
    size_t cap = mCap ? mCap * 2 : 16;
    std::unique_ptr<T[]> items(new T[cap]);
    for (size_t i = 0; i < mCount; ++i) items[i] = std::move((*this)[i]);
    mItems = std::move(items);
    mCap = cap;
    mHead = 0;
  }

  std::unique_ptr<T[]> mItems;
  size_t mCap = 0;  // a power of two
  size_t mHead = 0;
  size_t mCount = 0;
};

}  // namespace pm
