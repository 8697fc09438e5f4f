// The resource manager: one module's resources and the stack of open records.
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "resource/ResImpl.h"

using internal::ReadU16;

namespace {

constexpr USHORT kHeaderSize = 8;
constexpr long kNoLimit = 0x10000;  // a record given by address outside every open record

// An empty context reads from here, so that a reader which does not test the result of
// GetResource reads zeros instead of memory it does not own.
alignas(8) BYTE sEmptyBlock[0x10000];

USHORT Glob(const BYTE* p) { return ReadU16(p + 4); }
USHORT Local(const BYTE* p) { return ReadU16(p + 6); }
USHORT Type(const BYTE* p) { return ReadU16(p + 2); }
USHORT Id(const BYTE* p) { return ReadU16(p); }

uint32_t Key(USHORT nRT, USHORT nId) { return uint32_t(nRT) << 16 | nId; }

}  // namespace

// The sound sub-records of one record in walk order, sorted by type and id and then by their
// place, so that the first of equal type and id is found first.
struct ResSubIndex {
  std::vector<std::pair<uint32_t, uint32_t>> maEntries;  // key, offset in the record
};

void ResMgr::ClearContext(ResContext& rCtx) {
  delete rCtx.mpIndex;
  rCtx = ResContext();
}

ResMgr::ResMgr(const char* pModuleName) {
  mnTop = 0;
  maStack[0] = ResContext();
  if (pModuleName) {
    char name[1024];
    size_t n = std::strlen(pModuleName);
    if (n >= sizeof name) n = sizeof name - 1;
    std::memcpy(name, pModuleName, n);
    name[n] = 0;
    // A bare name loses its extension; one with a path (either separator) keeps it.
    if (!std::strchr(name, '\\') && !std::strchr(name, '/')) {
      if (char* dot = std::strchr(name, '.')) *dot = 0;
    }
    if (DosLoadModule(nullptr, 0, name, &mhModule) != NO_ERROR) mhModule = RSC_FAILMODULE;
  }
  PVOID p = nullptr;
  if (mhModule != RSC_FAILMODULE && DosGetResource(mhModule, RSC_MARKER, RSC_MARKER_ID, &p) == NO_ERROR && p) {
    DosFreeResource(p);
  } else {
    // A module without the marker was not made for this library: nothing is read from it,
    // as if it could not be opened.
    if (mhModule != 0 && mhModule != RSC_FAILMODULE) DosFreeModule(mhModule);
    mhModule = RSC_FAILMODULE;
    internal::ResError();
  }
}

ResMgr::~ResMgr() {
  while (mnTop > 0) PopContext(nullptr);
  if (mhModule != 0 && mhModule != RSC_FAILMODULE) DosFreeModule(mhModule);
}

BOOL ResMgr::IsSound(const BYTE* pRec, long nLimit) const {
  if (nLimit < kHeaderSize) return FALSE;
  USHORT local = Local(pRec), global = Glob(pRec);
  return local >= kHeaderSize && global >= local && global <= nLimit;
}

// The room a record at this address may take: up to the end of the innermost open record
// that holds the address.
long ResMgr::LimitOf(const BYTE* pAddr) const {
  for (short i = mnTop; i > 0; --i) {
    const BYTE* rec = reinterpret_cast<const BYTE*>(maStack[i].mpResource);
    if (!rec) continue;
    const BYTE* end = rec + Glob(rec);
    if (pAddr >= rec && pAddr < end) return end - pAddr;
  }
  return kNoLimit;
}

const BYTE* ResMgr::FindSubRecord(const ResContext& rCtx, USHORT nRT, USHORT nId) const {
  if (!rCtx.mpResource || !rCtx.mpPos) return nullptr;
  const BYTE* rec = reinterpret_cast<const BYTE*>(rCtx.mpResource);
  const BYTE* end = rec + Glob(rec);
  if (!rCtx.mpIndex) {
    // One walk, every record checked; it stops at a record that does not fit (a zero or
    // overrunning size), so the records after it are never found.
    ResSubIndex* pIndex = new (std::nothrow) ResSubIndex;
    if (pIndex) {
      try {
        for (const BYTE* p = rec + Local(rec); p < end && IsSound(p, end - p); p += Glob(p))
          pIndex->maEntries.emplace_back(Key(Type(p), Id(p)), uint32_t(p - rec));
        std::stable_sort(pIndex->maEntries.begin(), pIndex->maEntries.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        rCtx.mpIndex = pIndex;
      } catch (...) {
        delete pIndex;
      }
    }
  }
  if (const ResSubIndex* pIndex = rCtx.mpIndex) {
    uint32_t nKey = Key(nRT, nId);
    auto it = std::lower_bound(pIndex->maEntries.begin(), pIndex->maEntries.end(), nKey,
                               [](const auto& e, uint32_t k) { return e.first < k; });
    return it != pIndex->maEntries.end() && it->first == nKey ? rec + it->second : nullptr;
  }
  // Without memory for the index: the walk itself.
  for (const BYTE* p = rec + Local(rec); p < end; p += Glob(p)) {
    if (!IsSound(p, end - p)) return nullptr;
    if (Type(p) == nRT && Id(p) == nId) return p;
  }
  return nullptr;
}

BOOL ResMgr::GetResource(short nRT, USHORT nId, RSHEADER_TYPE* pResource,
                         const Resource* pOwner) {
  USHORT type = USHORT(nRT);
  if (mnTop >= RSC_MAXCONTEXT - 1) {  // the stack is full: refuse rather than overrun it
    internal::ResError();
    return FALSE;
  }
  const ResContext& rOuter = maStack[mnTop];
  ResContext& rCtx = maStack[++mnTop];
  ClearContext(rCtx);
  rCtx.mpOwner = pOwner;
  rCtx.mnId = nId;
  rCtx.mnRT = type;

  const BYTE* found = nullptr;
  if (pResource) {
    const BYTE* p = reinterpret_cast<const BYTE*>(pResource);
    if (IsSound(p, LimitOf(p))) found = p;
  } else if ((found = FindSubRecord(rOuter, type, nId)) == nullptr) {
    rCtx.mnFlags |= RSC_FROMMODULE;
    PVOID p = nullptr;
    ULONG size = 0;
    if (mhModule != RSC_FAILMODULE && DosGetResource(mhModule, type, nId, &p) == NO_ERROR && p) {
      const BYTE* b = static_cast<const BYTE*>(p);
      if (DosQueryResourceSize(mhModule, type, nId, &size) == NO_ERROR &&
          IsSound(b, size < ULONG(kNoLimit) ? long(size) : kNoLimit)) {
        rCtx.mpLoaded = p;
        rCtx.mpResource = reinterpret_cast<RSHEADER_TYPE*>(p);
        rCtx.mpPos = static_cast<BYTE*>(p);
        // A record of another type is reported, yet stays open for its owner.
        if (Type(b) != type) internal::ResError();
        return TRUE;
      }
      DosFreeResource(p);  // a damaged record counts as missing
    }
  }
  if (found) {
    // A record of another type stays in the context, but is refused.
    rCtx.mpResource = reinterpret_cast<RSHEADER_TYPE*>(const_cast<BYTE*>(found));
    rCtx.mpPos = const_cast<BYTE*>(found);
    if (Type(found) == type) return TRUE;
    internal::ResError();
    return FALSE;
  }
  // Nothing usable: the context stays open and empty.
  rCtx.mpPos = sEmptyBlock;
  internal::ResError();
  return FALSE;
}

BOOL ResMgr::IsAvailable(short nRT, USHORT nId, RSHEADER_TYPE* pResource,
                         const Resource* pOwner) const {
  USHORT type = USHORT(nRT);
  const ResContext& rTop = maStack[mnTop];
  if (pOwner == rTop.mpOwner) {
    const BYTE* p = reinterpret_cast<const BYTE*>(pResource);
    if (p) {
      return IsSound(p, LimitOf(p)) && Type(p) == type;
    }
    if ((p = FindSubRecord(rTop, type, nId)) != nullptr) return Type(p) == type;
  } else if (pResource) {
    return FALSE;
  }
  if (mhModule == RSC_FAILMODULE) return FALSE;
  PVOID block = nullptr;
  if (DosGetResource(mhModule, type, nId, &block) == NO_ERROR && block) {
    DosFreeResource(block);
    return TRUE;
  }
  return FALSE;
}

BOOL ResMgr::IsOpenFor(const Resource* pOwner) const {
  return mnTop > 0 && pOwner && maStack[mnTop].mpOwner == pOwner && maStack[mnTop].mpResource;
}

void ResMgr::PopContext(const Resource*) {
  if (mnTop == 0) return;
  ResContext& rCtx = maStack[mnTop];
  if ((rCtx.mnFlags & RSC_FROMMODULE) && mhModule != RSC_FAILMODULE && rCtx.mpResource)
    DosFreeResource(rCtx.mpLoaded);
  ClearContext(rCtx);
  --mnTop;
}

void* ResMgr::Increment(USHORT n) {
  ResContext& rCtx = maStack[mnTop];
  if (mnTop == 0 || !rCtx.mpResource) return rCtx.mpPos;
  BYTE* rec = reinterpret_cast<BYTE*>(rCtx.mpResource);
  USHORT global = Glob(rec), local = Local(rec);
  // The read position never leaves the record.
  long pos = (rCtx.mpPos - rec) + n;
  if (pos > global) pos = global;
  rCtx.mpPos = rec + pos;
  BYTE* result = rCtx.mpPos;
  if (global == local && pos >= local) PopContext(nullptr);
  return result;
}

USHORT ResMgr::GetStringSize(const char* pStr) {
  USHORT n = USHORT((pStr ? std::strlen(pStr) : 0) + 1);
  return USHORT((n + 1) & ~1u);
}

USHORT ResMgr::GetRemainSize() {
  const ResContext& rCtx = maStack[mnTop];
  if (!rCtx.mpResource) return 0;
  const BYTE* rec = reinterpret_cast<const BYTE*>(rCtx.mpResource);
  return USHORT(Local(rec) + (rCtx.mpPos - rec));
}

USHORT ResMgr::GetLocalAvail() const {
  const ResContext& rCtx = maStack[mnTop];
  if (!rCtx.mpResource) return 0;
  const BYTE* rec = reinterpret_cast<const BYTE*>(rCtx.mpResource);
  long left = long(Local(rec)) - (rCtx.mpPos - rec);
  return left > 0 ? USHORT(left) : 0;
}

long ResMgr::GetStringLen(USHORT nOffset) const {
  USHORT avail = GetLocalAvail();
  if (nOffset >= avail) return -1;
  const BYTE* p = maStack[mnTop].mpPos + nOffset;
  const void* zero = std::memchr(p, 0, avail - nOffset);
  return zero ? static_cast<const BYTE*>(zero) - p : -1;
}

// ---- the current and the default manager ----

ResMgr* Resource::GetResManager() {
  ResMgr*& rCur = internal::CurResMgr();
  ResMgr*& rDef = internal::DefResMgr();
  if (!rCur) {
    if (!rDef) rDef = new (std::nothrow) ResMgr(nullptr);
    rCur = rDef;
  }
  return rCur;
}

void Resource::SetResManager(ResMgr* pResMgr) { internal::CurResMgr() = pResMgr; }

Resource::Resource(const ResId& rResId) {
  if (rResId.GetRT() == RSC_NOTYPE) rResId.SetRT(RSC_RESOURCE);
  GetRes(rResId);
}

void Resource::GetRes(const ResId& rResId) {
  ResMgr* pMgr = GetResManager();
  if (!pMgr) return;
  short depth = pMgr->GetDepth();
  pMgr->GetResource(short(rResId.GetRT()), rResId.GetId(), rResId.GetpResource(), this);
  // Step over the header only when a context was opened (never the enclosing one's).
  if (pMgr->GetDepth() > depth) pMgr->Increment(kHeaderSize);
}

BOOL Resource::IsResOpen() const {
  ResMgr* pMgr = GetResManager();
  return pMgr && pMgr->IsOpenFor(this);
}

void Resource::CloseRes() {
  ResMgr* pMgr = GetResManager();
  if (pMgr && pMgr->IsOpenFor(this)) pMgr->PopContext(this);
}
