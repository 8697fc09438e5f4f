// Routes every `new (std::nothrow)` of the process (the library's and the platform's) through
// the platform's allocation-failure switch; the allocation itself is the one the program would
// have made (the next definition: the sanitizer's or the C++ runtime's), so that its delete
// matches. Linked only into the allocation-failure sweeps.
#include <dlfcn.h>

#include <cstddef>
#include <new>

#include "pm/testing.h"

namespace {

using NothrowNew = void* (*)(std::size_t, const std::nothrow_t&) noexcept;

NothrowNew Next(const char* pName) { return reinterpret_cast<NothrowNew>(dlsym(RTLD_NEXT, pName)); }

}  // namespace

void* operator new(std::size_t nSize, const std::nothrow_t& rTag) noexcept {
  static const NothrowNew pNext = Next("_ZnwmRKSt9nothrow_t");
  if (PmTestAllocationFails()) return nullptr;
  return pNext(nSize, rTag);
}

void* operator new[](std::size_t nSize, const std::nothrow_t& rTag) noexcept {
  static const NothrowNew pNext = Next("_ZnamRKSt9nothrow_t");
  if (PmTestAllocationFails()) return nullptr;
  return pNext(nSize, rTag);
}
