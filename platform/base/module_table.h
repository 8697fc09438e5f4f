// The resource table of a module, as the resource compiler writes it (docs/resources.md):
//   0  8 bytes  "QXRESTBL"
//   8  u32      version, 1
//   12 u32      total size of the table in bytes
//   16 u32      number of entries
//   20 u32      0
//   24 entries  { u16 type, u16 id, u32 offset from the table's start, u32 size } each
// then the resources' bytes. All numbers little-endian.
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pm {

struct ResourceEntry {
  uint16_t type;
  uint16_t id;
  uint32_t size;
  const unsigned char* data;
};

struct ResourceTable {
  std::vector<ResourceEntry> entries;
  std::unordered_map<uint32_t, uint32_t> byKey;  // (type << 16 | id) to the first entry
  const unsigned char* base = nullptr;  // the table's bytes
  size_t size = 0;
  // The first entry of that type and id, or null.
  const ResourceEntry* Find(unsigned long nType, unsigned long nId) const;
};

// Checks the table and fills rTable; nLimit is the size of the exported object when the
// loader knows it (0: unknown, the table's own size field is then the bound). FALSE for a
// damaged table, which then yields no resources.
bool ParseResourceTable(const unsigned char* pTable, size_t nLimit, ResourceTable& rTable);

}  // namespace pm
