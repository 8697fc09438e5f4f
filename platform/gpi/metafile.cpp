// The metafile handle table and the calls on handles. The format, the metafile device context
// and the player build on CreateMetaFileHandle.
#include "gpi/metafile.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "gpi/ps.h"
#include "pm/gpi.h"
#include "pm/testing.h"

namespace pm {

namespace {

struct MetaFileRec {
  std::shared_ptr<const std::vector<BYTE>> data;
};

HandleTable<MetaFileRec>& MfTable() {
  static HandleTable<MetaFileRec> table(0x4D000001u);
  return table;
}

HMF AddRecord(std::shared_ptr<const std::vector<BYTE>> data) {
  std::unique_ptr<MetaFileRec> rec(new (std::nothrow) MetaFileRec);
  if (!rec) return 0;
  rec->data = std::move(data);
  return MfTable().Add(std::move(rec));
}

// The block behind a handle, held for the caller, so that a delete on another thread
// cannot free it under a running query.
std::shared_ptr<const std::vector<BYTE>> Block(HMF hmf) {
  std::shared_ptr<const std::vector<BYTE>> data;
  MfTable().ForOne(hmf, [&](MetaFileRec& r) { data = r.data; });
  return data;
}

}  // namespace

HMF CreateMetaFileHandle(const BYTE* pData, size_t nLength) {
  if (!pData && nLength) return 0;
  // Lengths are answered as LONG.
  if (nLength > 0x7FFFFFFF) return 0;
  std::shared_ptr<std::vector<BYTE>> data;
  try {
    data = std::make_shared<std::vector<BYTE>>(pData, pData + nLength);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return AddRecord(std::move(data));
}

ULONG MetaFileHandleCount() {
  ULONG n = 0;
  MfTable().ForEach([&](ULONG, MetaFileRec&) { ++n; });
  return n;
}

}  // namespace pm

using namespace pm;

HMF APIENTRY GpiCopyMetaFile(HMF hmf) {
  std::shared_ptr<const std::vector<BYTE>> data = Block(hmf);
  return data ? AddRecord(std::move(data)) : 0;
}

BOOL APIENTRY GpiDeleteMetaFile(HMF hmf) {
  return MfTable().Remove(hmf) ? TRUE : FALSE;
}

LONG APIENTRY GpiQueryMetaFileLength(HMF hmf) {
  std::shared_ptr<const std::vector<BYTE>> data = Block(hmf);
  return data ? static_cast<LONG>(data->size()) : GPI_ALTERROR;
}

BOOL APIENTRY GpiQueryMetaFileBits(HMF hmf, LONG lOffset, LONG lLength, PBYTE pbData) {
  std::shared_ptr<const std::vector<BYTE>> data = Block(hmf);
  if (!data || lOffset < 0 || lLength < 0 || (lLength && !pbData)) return FALSE;
  size_t nSize = data->size();
  if (static_cast<size_t>(lOffset) > nSize ||
      static_cast<size_t>(lLength) > nSize - static_cast<size_t>(lOffset))
    return FALSE;
  if (lLength) std::memcpy(pbData, data->data() + lOffset, static_cast<size_t>(lLength));
  return TRUE;
}

HMF PmTestCreateMetaFile(const BYTE* pbData, ULONG cbData) {
  return CreateMetaFileHandle(pbData, cbData);
}

ULONG PmTestQueryMetaFileCount(void) { return MetaFileHandleCount(); }
