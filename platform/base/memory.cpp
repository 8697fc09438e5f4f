// Memory objects: whole pages from the host, with per-page commit state and access, and shared
// blocks that count their accesses.
#include <strings.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "internal/alloc_fail.h"
#include "internal/program.h"
#include "pm/dos.h"
#include "pm/testing.h"

namespace {

constexpr ULONG kAccess = PAG_READ | PAG_WRITE | PAG_EXECUTE;
constexpr PID kClipboardHolder = 0;

struct Block {
  size_t size = 0;
  bool shared = false;
  ULONG objFlags = 0;  // OBJ_GETTABLE, OBJ_GIVEABLE
  std::string name;
  size_t exact = 0;                 // the size asked for (shared blocks answer it exactly)
  std::map<PID, ULONG> accesses;    // shared: accesses by program (kClipboardHolder: the clipboard)
  std::vector<ULONG> pages;  // per page: access bits | PAG_COMMIT, or 0 when only reserved
};

struct Memory {
  std::mutex mutex;
  std::map<uintptr_t, Block> blocks;  // by start address
  // Read-write mappings given back, kept for the next block of their size: mapping and
  // unmapping cost more than clearing the pages (clipboard blocks come and go in pairs).
  std::multimap<size_t, uintptr_t> spare;
  size_t spareBytes = 0;
};

constexpr ULONG kReadWrite = PAG_COMMIT | PAG_READ | PAG_WRITE;
constexpr size_t kMaxSpareBlock = size_t(8) << 20;
constexpr size_t kMaxSpareBytes = size_t(32) << 20;
constexpr size_t kMaxSpareBlocks = 16;

Memory& Mem() {
  // Allocated once and not destroyed, so a call made from a static destructor at exit still finds
  // the table.
  static Memory* mem = new Memory;
  return *mem;
}

size_t PageSize() {
  static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

// A reserved page gets PROT_NONE, so touching it faults until DosSetMem commits it. Write or
// execute access brings read access with it.
int Protection(ULONG flags) {
  if (!(flags & PAG_COMMIT)) return PROT_NONE;
  int prot = 0;
  if (flags & (PAG_READ | PAG_WRITE | PAG_EXECUTE)) prot |= PROT_READ;
  if (flags & PAG_WRITE) prot |= PROT_WRITE;
  if (flags & PAG_EXECUTE) prot |= PROT_EXEC;
  return prot;
}

// The block holding address p (mutex held).
std::map<uintptr_t, Block>::iterator Containing(Memory& mem, uintptr_t p) {
  // upper_bound gives the first block that starts above p, so the one before it is the only
  // candidate. With a block at 0x10000 of size 0x2000, 0x11FFF lies inside and 0x12000 does not.
  auto it = mem.blocks.upper_bound(p);
  if (it == mem.blocks.begin()) return mem.blocks.end();
  --it;
  return p < it->first + it->second.size ? it : mem.blocks.end();
}

// Unmaps a block or keeps its pages as spare (mutex held).
void GiveBack(Memory& mem, uintptr_t base, const Block& b) {
  bool readWrite = std::all_of(b.pages.begin(), b.pages.end(),
                               [](ULONG f) { return f == kReadWrite; });
  if (readWrite && b.size <= kMaxSpareBlock && mem.spareBytes + b.size <= kMaxSpareBytes &&
      mem.spare.size() < kMaxSpareBlocks) {
    mem.spare.emplace(b.size, base);
    mem.spareBytes += b.size;
    return;
  }
  munmap(reinterpret_cast<void*>(base), b.size);
}

// A spare read-write mapping of the size, cleared as a new one would be; null when none.
void* TakeSpare(Memory& mem, size_t size) {
  auto it = mem.spare.find(size);
  if (it == mem.spare.end()) return nullptr;
  void* p = reinterpret_cast<void*>(it->second);
  mem.spare.erase(it);
  mem.spareBytes -= size;
  std::memset(p, 0, size);
  return p;
}

// A program may use a shared block it has access to, and read one the clipboard holds.
bool MayUse(const Block& b) {
  return !b.shared || b.accesses.count(pm::CurrentProgram()) || b.accesses.count(kClipboardHolder);
}

APIRET Allocate(PPVOID ppb, ULONG cb, ULONG flag, bool shared, PCSZ name) {
  const ULONG allowed = kAccess | PAG_GUARD | PAG_COMMIT | OBJ_TILE |
                        (shared ? OBJ_GETTABLE | OBJ_GIVEABLE : 0);
  if (!ppb || cb == 0 || !(flag & kAccess) || (flag & ~allowed)) return ERROR_INVALID_PARAMETER;
  if (name && (strncasecmp(name, "\\SHAREMEM\\", 10) != 0 || !name[10])) return ERROR_INVALID_NAME;
  if (pm::AllocationFails()) return ERROR_NOT_ENOUGH_MEMORY;
  size_t page = PageSize();
  size_t size = (static_cast<size_t>(cb) + page - 1) / page * page;
  Memory& mem = Mem();
  std::lock_guard<std::mutex> lock(mem.mutex);
  if (name) {
    for (auto& [base, b] : mem.blocks)
      if (b.shared && strcasecmp(b.name.c_str(), name) == 0) return ERROR_ALREADY_EXISTS;
  }
  ULONG pageFlags = (flag & PAG_COMMIT) ? (flag & kAccess) | PAG_COMMIT : 0;
  // Every program of the desktop is a thread of this process, so private pages are shared by
  // all of them; other processes only ever get copies.
  void* p = pageFlags == kReadWrite ? TakeSpare(mem, size) : nullptr;
  if (!p) {
    p = mmap(nullptr, size, Protection(pageFlags), MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return ERROR_NOT_ENOUGH_MEMORY;
  }
  Block b;
  b.size = size;
  b.shared = shared;
  b.exact = cb;
  if (shared) b.accesses[pm::CurrentProgram()] = 1;
  b.objFlags = flag & (OBJ_GETTABLE | OBJ_GIVEABLE);
  if (name) b.name = name;
  b.pages.assign(size / page, pageFlags);
  mem.blocks.emplace(reinterpret_cast<uintptr_t>(p), std::move(b));
  *ppb = p;
  return NO_ERROR;
}

// One more access for program `to` to the shared block at pb if the block allows `needed`;
// giving also needs the giver's own access.
APIRET AddAccess(PVOID pb, ULONG flag, ULONG needed, PID to) {
  if (!(flag & kAccess) || (flag & ~(kAccess | PAG_GUARD))) return ERROR_INVALID_PARAMETER;
  Memory& mem = Mem();
  std::lock_guard<std::mutex> lock(mem.mutex);
  auto it = mem.blocks.find(reinterpret_cast<uintptr_t>(pb));
  if (it == mem.blocks.end() || !it->second.shared) return ERROR_INVALID_ADDRESS;
  Block& b = it->second;
  if (!(b.objFlags & needed)) return ERROR_ACCESS_DENIED;
  if (needed == OBJ_GIVEABLE && !b.accesses.count(pm::CurrentProgram())) return ERROR_ACCESS_DENIED;
  ++b.accesses[to];
  return NO_ERROR;
}

// Takes one access of `who` away; answers TRUE when the block is then unmapped.
bool DropAccess(Memory& mem, std::map<uintptr_t, Block>::iterator it, PID who) {
  auto a = it->second.accesses.find(who);
  if (a == it->second.accesses.end()) return false;
  if (--a->second == 0) it->second.accesses.erase(a);
  if (!it->second.accesses.empty()) return false;
  GiveBack(mem, it->first, it->second);
  mem.blocks.erase(it);
  return true;
}

}  // namespace

extern "C" APIRET DosAllocMem(PPVOID ppb, ULONG cb, ULONG flag) {
  return Allocate(ppb, cb, flag, false, nullptr);
}

extern "C" APIRET DosAllocSharedMem(PPVOID ppb, PCSZ pszName, ULONG cb, ULONG flag) {
  return Allocate(ppb, cb, flag, true, pszName);
}

extern "C" APIRET DosGetNamedSharedMem(PPVOID ppb, PCSZ pszName, ULONG flag) {
  if (!ppb || !pszName || !(flag & kAccess)) return ERROR_INVALID_PARAMETER;
  Memory& mem = Mem();
  std::lock_guard<std::mutex> lock(mem.mutex);
  for (auto& [base, b] : mem.blocks) {
    if (b.shared && !b.name.empty() && strcasecmp(b.name.c_str(), pszName) == 0) {
      ++b.accesses[pm::CurrentProgram()];
      *ppb = reinterpret_cast<PVOID>(base);
      return NO_ERROR;
    }
  }
  return ERROR_FILE_NOT_FOUND;
}

extern "C" APIRET DosGetSharedMem(PVOID pb, ULONG flag) {
  return AddAccess(pb, flag, OBJ_GETTABLE, pm::CurrentProgram());
}

extern "C" APIRET DosGiveSharedMem(PVOID pb, PID pid, ULONG flag) {
  if (!pm::ProgramAlive(pid)) return ERROR_INVALID_PROCID;
  return AddAccess(pb, flag, OBJ_GIVEABLE, pid);
}

extern "C" APIRET DosFreeMem(PVOID pb) {
  Memory& mem = Mem();
  std::lock_guard<std::mutex> lock(mem.mutex);
  auto it = mem.blocks.find(reinterpret_cast<uintptr_t>(pb));
  if (it == mem.blocks.end()) return ERROR_INVALID_ADDRESS;
  if (it->second.shared) {
    if (!it->second.accesses.count(pm::CurrentProgram())) return ERROR_ACCESS_DENIED;
    DropAccess(mem, it, pm::CurrentProgram());
    return NO_ERROR;
  }
  GiveBack(mem, it->first, it->second);
  mem.blocks.erase(it);
  return NO_ERROR;
}

extern "C" APIRET DosSetMem(PVOID pb, ULONG cb, ULONG flag) {
  if (cb == 0 || (flag & ~(kAccess | PAG_GUARD | PAG_COMMIT | PAG_DECOMMIT)) ||
      ((flag & PAG_COMMIT) && (flag & PAG_DECOMMIT)) ||
      (!(flag & PAG_DECOMMIT) && !(flag & kAccess)))
    return ERROR_INVALID_PARAMETER;
  size_t page = PageSize();
  uintptr_t start = reinterpret_cast<uintptr_t>(pb) / page * page;
  uintptr_t end = (reinterpret_cast<uintptr_t>(pb) + cb + page - 1) / page * page;
  Memory& mem = Mem();
  std::lock_guard<std::mutex> lock(mem.mutex);
  auto it = Containing(mem, start);
  if (it == mem.blocks.end()) return ERROR_INVALID_ADDRESS;
  Block& b = it->second;
  if (!MayUse(b)) return ERROR_ACCESS_DENIED;
  if (end > it->first + b.size) return ERROR_INVALID_ADDRESS;
  size_t first = (start - it->first) / page, last = (end - it->first) / page;
  if (!(flag & (PAG_COMMIT | PAG_DECOMMIT))) {
    for (size_t i = first; i < last; ++i)
      if (!(b.pages[i] & PAG_COMMIT)) return ERROR_ACCESS_DENIED;
  }
  ULONG newFlags = (flag & PAG_DECOMMIT) ? 0 : (flag & kAccess) | PAG_COMMIT;
  if (flag & PAG_DECOMMIT) madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
  if (mprotect(reinterpret_cast<void*>(start), end - start, Protection(newFlags)) != 0)
    return ERROR_ACCESS_DENIED;
  for (size_t i = first; i < last; ++i) b.pages[i] = newFlags;
  return NO_ERROR;
}

extern "C" APIRET DosQueryMem(PVOID pb, PULONG pcb, PULONG pFlag) {
  if (!pcb || !pFlag) return ERROR_INVALID_PARAMETER;
  size_t page = PageSize();
  uintptr_t start = reinterpret_cast<uintptr_t>(pb) / page * page;
  Memory& mem = Mem();
  std::lock_guard<std::mutex> lock(mem.mutex);
  auto it = Containing(mem, start);
  if (it == mem.blocks.end()) {
    // Free space up to the next block.
    auto next = mem.blocks.upper_bound(start);
    uint64_t room = next == mem.blocks.end() ? UINT64_MAX : next->first - start;
    if (room < *pcb) *pcb = static_cast<ULONG>(room);
    *pFlag = PAG_FREE;
    return NO_ERROR;
  }
  const Block& b = it->second;
  if (!MayUse(b)) return ERROR_ACCESS_DENIED;
  size_t index = (start - it->first) / page, run = index;
  while (run < b.pages.size() && b.pages[run] == b.pages[index]) ++run;
  uint64_t bytes = static_cast<uint64_t>(run - index) * page;
  // A shared block ends where its size asked, not at its last page.
  if (b.shared && run == b.pages.size()) bytes -= b.size - b.exact;
  if (bytes < *pcb) *pcb = static_cast<ULONG>(bytes);
  *pFlag = b.pages[index] | (b.shared ? PAG_SHARED : 0) | (index == 0 ? PAG_BASE : 0);
  return NO_ERROR;
}

namespace pm {

bool ShmGiveToClipboard(void* block) {
  Memory& mem = Mem();
  std::lock_guard<std::mutex> lock(mem.mutex);
  auto it = mem.blocks.find(reinterpret_cast<uintptr_t>(block));
  if (it == mem.blocks.end() || !it->second.shared || !(it->second.objFlags & OBJ_GIVEABLE))
    return false;
  PID self = CurrentProgram();
  if (!it->second.accesses.count(self)) return false;
  ++it->second.accesses[kClipboardHolder];
  DropAccess(mem, it, self);
  return true;
}

void ShmFreeFromClipboard(void* block) {
  Memory& mem = Mem();
  std::lock_guard<std::mutex> lock(mem.mutex);
  auto it = mem.blocks.find(reinterpret_cast<uintptr_t>(block));
  if (it != mem.blocks.end() && it->second.shared) DropAccess(mem, it, kClipboardHolder);
}

void ShmProgramEnded(PID pid) {
  Memory& mem = Mem();
  std::lock_guard<std::mutex> lock(mem.mutex);
  for (auto it = mem.blocks.begin(); it != mem.blocks.end();) {
    auto next = std::next(it);
    if (it->second.shared && it->second.accesses.count(pid)) {
      it->second.accesses[pid] = 1;
      DropAccess(mem, it, pid);
    }
    it = next;
  }
}

ULONG ShmBlockCount() {
  Memory& mem = Mem();
  std::lock_guard<std::mutex> lock(mem.mutex);
  ULONG n = 0;
  for (auto& [base, b] : mem.blocks) n += b.shared ? 1 : 0;
  return n;
}

}  // namespace pm

extern "C" ULONG PmTestQuerySharedMemCount(void) { return pm::ShmBlockCount(); }
