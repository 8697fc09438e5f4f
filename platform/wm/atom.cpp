// The system atom table: names to numbers from 0xC000 up, one table for every program.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "pm/win.h"

namespace {

constexpr ATOM kFirstAtom = 0xC000;
constexpr ATOM kLastAtom = 0xFFFF;
constexpr size_t kMaxName = 255;
constexpr HATOMTBL kSystemTable = 0x41000001u;

struct AtomTable {
  std::mutex m;
  std::vector<std::string> names;  // atom kFirstAtom + i
  std::unordered_map<std::string, ATOM> byName;
};

AtomTable& Table() {
  static auto* t = new AtomTable;
  return *t;
}

bool ValidName(PCSZ name) {
  return name && name[0] && strnlen(name, kMaxName + 1) <= kMaxName;
}

// The atom of a name; with bAdd a new one when the name has none (0 when the table is full).
ATOM FindOrAdd(HATOMTBL hAtomTbl, PCSZ pszName, bool bAdd) {
  if (hAtomTbl != kSystemTable || !ValidName(pszName)) return 0;
  AtomTable& t = Table();
  std::lock_guard<std::mutex> g(t.m);
  auto it = t.byName.find(pszName);
  if (it != t.byName.end()) return it->second;
  if (!bAdd || t.names.size() > kLastAtom - kFirstAtom) return 0;
  ATOM atom = kFirstAtom + static_cast<ATOM>(t.names.size());
  t.names.emplace_back(pszName);
  t.byName.emplace(t.names.back(), atom);
  return atom;
}

}  // namespace

extern "C" {

HATOMTBL APIENTRY WinQuerySystemAtomTable(VOID) {
  return kSystemTable;
}

ATOM APIENTRY WinAddAtom(HATOMTBL hAtomTbl, PCSZ pszAtomName) {
  return FindOrAdd(hAtomTbl, pszAtomName, true);
}

ATOM APIENTRY WinFindAtom(HATOMTBL hAtomTbl, PCSZ pszAtomName) {
  return FindOrAdd(hAtomTbl, pszAtomName, false);
}

ULONG APIENTRY WinQueryAtomName(HATOMTBL hAtomTbl, ATOM atom, PSZ pchBuffer, ULONG cchBufferMax) {
  if (hAtomTbl != kSystemTable || atom < kFirstAtom || !pchBuffer || cchBufferMax == 0) return 0;
  AtomTable& t = Table();
  std::lock_guard<std::mutex> g(t.m);
  size_t index = atom - kFirstAtom;
  if (index >= t.names.size()) {
    pchBuffer[0] = 0;
    return 0;
  }
  const std::string& name = t.names[index];
  size_t n = std::min<size_t>(name.size(), cchBufferMax - 1);
  std::memcpy(pchBuffer, name.data(), n);
  pchBuffer[n] = 0;
  return static_cast<ULONG>(n);
}

}  // extern "C"
