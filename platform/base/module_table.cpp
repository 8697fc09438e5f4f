// Reading a module's resource table, field by field.
#include "base/module_table.h"

#include <cstring>

namespace pm {
namespace {
constexpr size_t kHeaderSize = 24;
constexpr size_t kEntrySize = 12;

// Built from single bytes, so it works at any alignment and on any host byte order: 18 00 00 00
// gives 24.
uint32_t U32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
}  // namespace

const ResourceEntry* ResourceTable::Find(unsigned long nType, unsigned long nId) const {
  // Larger numbers would spill into the other half of the key. Type 6 with id 1 makes 0x00060001.
  if (nType > 0xFFFF || nId > 0xFFFF) return nullptr;
  auto it = byKey.find(uint32_t(nType) << 16 | uint32_t(nId));
  return it == byKey.end() ? nullptr : &entries[it->second];
}

bool ParseResourceTable(const unsigned char* pTable, size_t nLimit, ResourceTable& rTable) {
  // Cleared first, so each failing return below leaves an empty table.
  rTable.entries.clear();
  rTable.byKey.clear();
  rTable.base = nullptr;
  rTable.size = 0;
  if (!pTable || (nLimit != 0 && nLimit < kHeaderSize)) return false;
  if (std::memcmp(pTable, "QXRESTBL", 8) != 0 || U32(pTable + 8) != 1) return false;
  // Held in 64 bits, so the sums and products of 32-bit fields below cannot wrap past the checks.
  uint64_t total = U32(pTable + 12);
  uint64_t count = U32(pTable + 16);
  if (total < kHeaderSize || (nLimit != 0 && total > nLimit)) return false;
  // Bounds count by the table's size before memory is reserved for it: two entries need a total of
  // at least 48.
  if (kHeaderSize + count * kEntrySize > total) return false;
  std::vector<ResourceEntry> entries;
  entries.reserve(static_cast<size_t>(count));
  for (uint64_t i = 0; i < count; ++i) {
    const unsigned char* e = pTable + kHeaderSize + i * kEntrySize;
    uint64_t offset = U32(e + 4), size = U32(e + 8);
    // Data must start after the entry list and end within the table. An offset equal to total is
    // fine for size 0.
    if (offset < kHeaderSize + count * kEntrySize || offset + size > total) return false;
    entries.push_back({U16(e), U16(e + 2), static_cast<uint32_t>(size), pTable + offset});
  }
  // Of entries with equal type and id the first wins: a later one does not replace it.
  std::unordered_map<uint32_t, uint32_t> order;
  order.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i)
    order.emplace(uint32_t(entries[i].type) << 16 | entries[i].id, uint32_t(i));
  // The index holds positions, not pointers, so it stays right when the entries are moved or the
  // table is copied.
  rTable.entries = std::move(entries);
  rTable.byKey = std::move(order);
  rTable.base = pTable;
  rTable.size = size_t(total);
  return true;
}

}  // namespace pm
