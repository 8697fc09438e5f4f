// Reading a module's resource table, field by field.
#include "base/module_table.h"

#include <algorithm>
#include <cstring>

namespace pm {
namespace {
constexpr size_t kHeaderSize = 24;
constexpr size_t kEntrySize = 12;

uint32_t U32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
}  // namespace

namespace {
uint32_t Key(const ResourceEntry& e) { return uint32_t(e.type) << 16 | e.id; }
}  // namespace

const ResourceEntry* ResourceTable::Find(unsigned long nType, unsigned long nId) const {
  if (nType > 0xFFFF || nId > 0xFFFF) return nullptr;
  uint32_t key = uint32_t(nType) << 16 | uint32_t(nId);
  // The first entry of equal type and id wins: indices are ordered within a key.
  auto it = std::lower_bound(byKey.begin(), byKey.end(), key,
                             [&](uint32_t i, uint32_t k) { return Key(entries[i]) < k; });
  return (it != byKey.end() && Key(entries[*it]) == key) ? &entries[*it] : nullptr;
}

bool ParseResourceTable(const unsigned char* pTable, size_t nLimit, ResourceTable& rTable) {
  rTable.entries.clear();
  rTable.byKey.clear();
  rTable.base = nullptr;
  rTable.size = 0;
  if (!pTable || (nLimit != 0 && nLimit < kHeaderSize)) return false;
  if (std::memcmp(pTable, "QXRESTBL", 8) != 0 || U32(pTable + 8) != 1) return false;
  uint64_t total = U32(pTable + 12);
  uint64_t count = U32(pTable + 16);
  if (total < kHeaderSize || (nLimit != 0 && total > nLimit)) return false;
  if (kHeaderSize + count * kEntrySize > total) return false;
  std::vector<ResourceEntry> entries;
  entries.reserve(static_cast<size_t>(count));
  for (uint64_t i = 0; i < count; ++i) {
    const unsigned char* e = pTable + kHeaderSize + i * kEntrySize;
    uint64_t offset = U32(e + 4), size = U32(e + 8);
    if (offset < kHeaderSize + count * kEntrySize || offset + size > total) return false;
    entries.push_back({U16(e), U16(e + 2), static_cast<uint32_t>(size), pTable + offset});
  }
  std::vector<uint32_t> order(entries.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = uint32_t(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return Key(entries[a]) < Key(entries[b]); });
  rTable.entries = std::move(entries);
  rTable.byKey = std::move(order);
  rTable.base = pTable;
  rTable.size = size_t(total);
  return true;
}

}  // namespace pm
