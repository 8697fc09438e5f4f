// Fenwick trees (1-based, f[0] unused) over the blocks of the block-structured controls: the
// running counts that find a block by the position of an item inside the whole.
#pragma once
#include <cstddef>
#include <vector>

namespace pm {

inline long long FenQuery(const std::vector<long long>& f, size_t n) {  // sum of the first n
  long long s = 0;
  for (size_t i = n; i > 0; i -= i & (~i + 1)) s += f[i];
  return s;
}

inline void FenAdd(std::vector<long long>& f, size_t at, long long d) {  // at: 0-based
  for (size_t i = at + 1; i < f.size(); i += i & (~i + 1)) f[i] += d;
}

// The number of leading blocks whose sum stays <= target (the first block with the prefix
// passing target is at that index).
inline size_t FenLowerBound(const std::vector<long long>& f, long long target) {
  size_t pos = 0;
  size_t step = 1;
  while (step * 2 < f.size()) step *= 2;
  for (; step; step /= 2) {
    if (pos + step < f.size() && f[pos + step] <= target) {
      pos += step;
      target -= f[pos];
    }
  }
  return pos;
}

}  // namespace pm
