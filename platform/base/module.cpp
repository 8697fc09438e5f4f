// Modules and resources: shared objects loaded by name, and the resource table each exports.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/module_table.h"
#include "pm/dos.h"

namespace pm {
namespace {

// One loaded module. The loads and refs counts together decide its life: it is closed once both
// are 0, by DosFreeModule or by the last DosFreeResource, whichever comes later.
struct Module {
  std::string path;         // the file, as the loader opened it
  void* dl = nullptr;       // dlopen handle (the executable's for module 0)
  ULONG loads = 0;          // DosLoadModule count; 0 for the executable
  ULONG refs = 0;           // resources got and not yet freed
  bool closing = false;     // freed by its last DosFreeModule while resources were out
  ResourceTable table;
  // Resources handed out, by address; an entry stays when its count drops to 0.
  std::unordered_map<const void*, ULONG> out;
};

// Holds the registered pointer, not a copy. Parsed entries point into the same bytes, so these
// must stay valid while a module loaded from them is in use.
struct MemoryModule {
  const unsigned char* table;
  ULONG size;
};

// The lock guards everything here; the helpers that take a Registry expect the caller to hold it.
struct Registry {
  std::mutex lock;
  std::map<std::string, MemoryModule> memory;  // by upper-case name
  std::map<HMODULE, Module> modules;
  // Handles start at 1 because 0 is the executable.
  HMODULE next = 1;
  bool exeReady = false;
};

Registry& Reg() {
  static Registry r;
  return r;
}

std::string ExeDir() {
  std::vector<char> buf(4096);
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  // readlink adds no terminating zero, so the length it returns decides where the string ends.
  if (n <= 0) return std::string();
  std::string p(buf.data(), static_cast<size_t>(n));
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

std::string ExePath() {
  std::vector<char> buf(4096);
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  return n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : std::string();
}

uint64_t Le(const unsigned char* p, int nBytes) {
  uint64_t v = 0;
  for (int i = nBytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

#if defined(__x86_64__)
constexpr uint16_t kHostMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kHostMachine = EM_AARCH64;
#else
#error "unknown host machine for the module check"
#endif

// Whether the file is a shared object of this host that the system loader can map: the
// loader maps every loadable segment from the file as its program headers say, and a segment
// past the end of the file (a half-written copy) faults in the middle of loading instead of
// failing. A 64-bit little-endian image is read field by field.
bool IsLoadableImage(const std::string& rPath) {
  int fd = open(rPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  unsigned char eh[64];
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            pread(fd, eh, sizeof eh, 0) == static_cast<ssize_t>(sizeof eh);
  const uint64_t fileSize = ok ? static_cast<uint64_t>(st.st_size) : 0;
  ok = ok && std::memcmp(eh, ELFMAG, SELFMAG) == 0 && eh[EI_CLASS] == ELFCLASS64 &&
       eh[EI_DATA] == ELFDATA2LSB && eh[EI_VERSION] == EV_CURRENT &&
       Le(eh + 16, 2) == ET_DYN && Le(eh + 18, 2) == kHostMachine;
  const uint64_t phoff = ok ? Le(eh + 32, 8) : 0;
  const uint64_t phentsize = ok ? Le(eh + 54, 2) : 0;
  const uint64_t phnum = ok ? Le(eh + 56, 2) : 0;
  ok = ok && phentsize == sizeof(Elf64_Phdr) && phnum > 0 && phoff <= fileSize &&
       phnum * phentsize <= fileSize - phoff;
  std::vector<unsigned char> ph(ok ? phnum * phentsize : 0);
  ok = ok && pread(fd, ph.data(), ph.size(), static_cast<off_t>(phoff)) ==
                 static_cast<ssize_t>(ph.size());
  close(fd);
  if (!ok) return false;
  bool anyLoad = false;
  for (uint64_t i = 0; i < phnum; ++i) {
    const unsigned char* p = ph.data() + i * phentsize;
    const uint64_t type = Le(p, 4), offset = Le(p + 8, 8);
    const uint64_t fileBytes = Le(p + 32, 8), memBytes = Le(p + 40, 8);
    if (type != PT_LOAD && type != PT_DYNAMIC) continue;
    if (offset > fileSize || fileBytes > fileSize - offset) return false;
    if (type == PT_LOAD) {
      if (fileBytes > memBytes) return false;
      anyLoad = true;
    }
  }
  return anyLoad;
}

// The table the object exports itself; a symbol that dlsym finds in one of its dependencies
// belongs to that dependency and is ignored.
bool FindTable(void* dl, ResourceTable& rTable, bool& rBad) {
  // Tells two failures apart: with rBad false there is simply no table of its own to use, and the
  // module still loads; with rBad true the table is damaged and DosLoadModule gives up.
  rBad = false;
  void* sym = dlsym(dl, PM_RESOURCE_TABLE_SYMBOL);
  if (!sym) return false;
  struct link_map* own = nullptr;
  if (dlinfo(dl, RTLD_DI_LINKMAP, &own) != 0 || !own) return false;
  Dl_info info;
  struct link_map* where = nullptr;
  ElfW(Sym)* elfSym = nullptr;
  // Compares the object that holds the symbol with the one dl stands for. Without this a module
  // lacking a table would show the resources of a library it links to.
  if (!dladdr1(sym, &info, reinterpret_cast<void**>(&where), RTLD_DL_LINKMAP) || where != own)
    return false;
  // Stays 0 when the symbol's size is not known, and ParseResourceTable then goes by the table's
  // own size field.
  size_t limit = 0;
  if (dladdr1(sym, &info, reinterpret_cast<void**>(&elfSym), RTLD_DL_SYMENT) && elfSym)
    limit = elfSym->st_size;
  if (!ParseResourceTable(static_cast<const unsigned char*>(sym), limit, rTable)) {
    rBad = true;
    return false;
  }
  return true;
}

// Module 0 is set up on first use.
void EnsureExe(Registry& r) {
  if (r.exeReady) return;
  // Set before the work, so this is tried once only; an executable without a usable table still
  // gets its entry, with no resources.
  r.exeReady = true;
  Module m;
  m.path = ExePath();
  m.dl = dlopen(nullptr, RTLD_NOW);
  bool bad = false;
  if (m.dl) FindTable(m.dl, m.table, bad);
  r.modules[0] = std::move(m);
}

// The file names to try for a module name, in search order.
std::vector<std::string> Candidates(const std::string& rName) {
  std::vector<std::string> out;
  // A name with a separator is taken as a path: only its backslashes are turned, and no directory,
  // prefix or suffix is added.
  if (rName.find('/') != std::string::npos || rName.find('\\') != std::string::npos) {
    std::string p = rName;
    for (char& c : p)
      if (c == '\\') c = '/';
    out.push_back(p);
    return out;
  }
  std::string file = rName;
  // Only a name without a dot is lowered and completed: "Foo" becomes "libfoo.so", while "Foo.so"
  // stays as it is.
  if (file.find('.') == std::string::npos) {
    for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    file = "lib" + file + ".so";
  }
  std::string exeDir = ExeDir();
  if (!exeDir.empty()) out.push_back(exeDir + "/" + file);
  if (const char* env = std::getenv("PM_LIBPATH")) {
    std::string list(env);
    size_t start = 0;
    // Empty parts of the list are skipped: "/a::/b" gives /a and /b. At the last part end is the
    // list's size, so start passes it and the loop stops.
    while (start <= list.size()) {
      size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      if (end > start) out.push_back(list.substr(start, end - start) + "/" + file);
      start = end + 1;
    }
  }
  out.push_back(file);  // the loader's own search path
  return out;
}

void CopyName(const std::string& rName, PSZ pBuf, ULONG cb) {
  if (!pBuf || cb == 0) return;
  // Keeps one byte for the zero: with cb 4, "module" is copied as "mod".
  size_t n = rName.size() < cb - 1 ? rName.size() : cb - 1;
  std::memcpy(pBuf, rName.data(), n);
  pBuf[n] = 0;
}

// Makes the key for registered modules, so their names match regardless of case.
std::string Upper(const std::string& rName) {
  std::string u = rName;
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

void CloseModule(Registry& r, std::map<HMODULE, Module>::iterator it) {
  // A module registered from memory has no dl and leaves nothing to close. The iterator is invalid
  // after this call.
  if (it->second.dl) dlclose(it->second.dl);
  r.modules.erase(it);
}

}  // namespace
}  // namespace pm

using namespace pm;

extern "C" APIRET DosLoadModule(PSZ pszFailName, ULONG cbFailName, PCSZ pszModName,
                                PHMODULE phmod) {
  if (!pszModName || !phmod || !*pszModName) return ERROR_INVALID_PARAMETER;
  std::string name(pszModName);
  Registry& r = Reg();
  std::lock_guard<std::mutex> guard(r.lock);
  EnsureExe(r);
  auto mem = r.memory.find(Upper(name));
  if (mem != r.memory.end()) {
    std::string path = "memory:" + mem->first;
    for (auto& [h, m] : r.modules) {
      if (h != 0 && !m.dl && m.path == path && !m.closing) {
        ++m.loads;
        *phmod = h;
        return NO_ERROR;
      }
    }
    Module m;
    m.path = path;
    m.loads = 1;
    if (!ParseResourceTable(mem->second.table, mem->second.size, m.table)) {
      CopyName(name, pszFailName, cbFailName);
      return ERROR_BAD_FORMAT;
    }
    HMODULE h = r.next++;
    r.modules[h] = std::move(m);
    *phmod = h;
    return NO_ERROR;
  }
  bool bad = false;
  for (const std::string& file : Candidates(name)) {
    // A bare file name goes to the loader's search; a path must exist as given.
    if (file.find('/') != std::string::npos) {
      if (access(file.c_str(), F_OK) != 0) continue;
      if (!IsLoadableImage(file)) {
        CopyName(name, pszFailName, cbFailName);
        return ERROR_BAD_FORMAT;
      }
    }
    void* dl = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) continue;
    for (auto& [h, m] : r.modules) {
      if (h != 0 && m.dl == dl && !m.closing) {
        dlclose(dl);  // the loader counted it once more; the module keeps one reference
        ++m.loads;
        *phmod = h;
        return NO_ERROR;
      }
    }
    Module m;
    m.dl = dl;
    m.loads = 1;
    struct link_map* lm = nullptr;
    m.path = (dlinfo(dl, RTLD_DI_LINKMAP, &lm) == 0 && lm && lm->l_name) ? lm->l_name : file;
    FindTable(dl, m.table, bad);
    if (bad) {
      dlclose(dl);
      CopyName(name, pszFailName, cbFailName);
      return ERROR_BAD_FORMAT;
    }
    HMODULE h = r.next++;
    r.modules[h] = std::move(m);
    *phmod = h;
    return NO_ERROR;
  }
  CopyName(name, pszFailName, cbFailName);
  return ERROR_MOD_NOT_FOUND;
}

extern "C" APIRET DosFreeModule(HMODULE hmod) {
  Registry& r = Reg();
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.modules.find(hmod);
  if (hmod == 0 || it == r.modules.end() || it->second.closing) return ERROR_INVALID_HANDLE;
  // Only the call that matches the first load goes on from here: after two loads, the first free
  // merely lowers the count to 1.
  if (--it->second.loads > 0) return NO_ERROR;
  if (it->second.refs > 0)
    it->second.closing = true;  // its resources stay readable until they are freed
  else
    CloseModule(r, it);
  return NO_ERROR;
}

extern "C" APIRET DosQueryModuleName(HMODULE hmod, ULONG cbName, PCH pch) {
  if (!pch) return ERROR_INVALID_PARAMETER;
  Registry& r = Reg();
  std::lock_guard<std::mutex> guard(r.lock);
  EnsureExe(r);
  auto it = r.modules.find(hmod);
  if (it == r.modules.end() || it->second.closing) return ERROR_INVALID_HANDLE;
  const std::string& p = it->second.path;
  // The terminating zero must fit too: a path of 10 characters needs cbName of at least 11.
  // Nothing is copied when it does not fit.
  if (p.size() + 1 > cbName) return ERROR_BAD_LENGTH;
  std::memcpy(pch, p.c_str(), p.size() + 1);
  return NO_ERROR;
}

extern "C" APIRET DosGetResource(HMODULE hmod, ULONG idType, ULONG idName, PVOID* ppb) {
  if (!ppb) return ERROR_INVALID_PARAMETER;
  *ppb = nullptr;
  Registry& r = Reg();
  std::lock_guard<std::mutex> guard(r.lock);
  EnsureExe(r);
  auto it = r.modules.find(hmod);
  if (it == r.modules.end() || it->second.closing) return ERROR_INVALID_HANDLE;
  const ResourceEntry* e = it->second.table.Find(idType, idName);
  if (!e) return ERROR_RESOURCE_NOT_FOUND;
  const void* p = e->data;
  // The total keeps the module open, while the count by address lets DosFreeResource refuse an
  // address that was not handed out or is already freed.
  ++it->second.refs;
  ++it->second.out[p];
  *ppb = const_cast<void*>(p);
  return NO_ERROR;
}

extern "C" APIRET DosFreeResource(PVOID pb) {
  Registry& r = Reg();
  std::lock_guard<std::mutex> guard(r.lock);
  if (!pb) return ERROR_INVALID_ADDRESS;
  const unsigned char* b = static_cast<const unsigned char*>(pb);
  // The caller passes no module, so the table whose bytes hold the address tells which one it is.
  // Closing modules are searched as well, because their resources must still be freed. A module
  // without a table has a null base and size 0 and matches no address here.
  for (auto it = r.modules.begin(); it != r.modules.end(); ++it) {
    Module& m = it->second;
    // An empty resource at the table's end lies one past its last byte.
    if (b < m.table.base || b > m.table.base + m.table.size) continue;
    auto g = m.out.find(pb);
    if (g == m.out.end() || g->second == 0) return ERROR_INVALID_ADDRESS;
    --g->second;
    // May erase the module that m refers to, so nothing may touch m afterwards.
    if (--m.refs == 0 && m.closing) CloseModule(r, it);
    return NO_ERROR;
  }
  return ERROR_INVALID_ADDRESS;
}

extern "C" APIRET DosQueryResourceSize(HMODULE hmod, ULONG idType, ULONG idName,
                                       PULONG pulSize) {
  if (!pulSize) return ERROR_INVALID_PARAMETER;
  Registry& r = Reg();
  std::lock_guard<std::mutex> guard(r.lock);
  EnsureExe(r);
  auto it = r.modules.find(hmod);
  if (it == r.modules.end() || it->second.closing) return ERROR_INVALID_HANDLE;
  // Takes no reference, so there is nothing to free after a size query.
  const ResourceEntry* e = it->second.table.Find(idType, idName);
  if (!e) return ERROR_RESOURCE_NOT_FOUND;
  *pulSize = e->size;
  return NO_ERROR;
}

extern "C" APIRET PmRegisterModule(PCSZ pszName, const void* pTable, ULONG cbTable) {
  // A table must at least hold its 24-byte header; the rest is checked when DosLoadModule parses
  // it.
  if (!pszName || !*pszName || (pTable && cbTable < 24)) return ERROR_INVALID_PARAMETER;
  Registry& r = Reg();
  std::lock_guard<std::mutex> guard(r.lock);
  // A null table withdraws the name. Modules already loaded from it keep their parsed entries.
  if (!pTable)
    r.memory.erase(Upper(pszName));
  else
    r.memory[Upper(pszName)] = {static_cast<const unsigned char*>(pTable), cbTable};
  return NO_ERROR;
}

extern "C" ULONG PmQueryResourceRefs(HMODULE hmod) {
  Registry& r = Reg();
  std::lock_guard<std::mutex> guard(r.lock);
  // An unknown or closed handle gives 0; a closing module still reports what is out.
  auto it = r.modules.find(hmod);
  return it == r.modules.end() ? 0 : it->second.refs;
}
