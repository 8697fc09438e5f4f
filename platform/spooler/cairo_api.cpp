// Loads cairo for PDF output on first use.
#include "spooler/cairo_api.h"

#include <dlfcn.h>

namespace pm {

// Resolves the listed cairo functions once, in a static initialiser that threads can enter
// together, and keeps the outcome: a load that failed stays null for the process.
const CairoApi* Cairo() {
  static const CairoApi* api = []() -> const CairoApi* {
    void* lib = dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    static CairoApi a;
#define PM_CAIRO_LOAD(name)                                             \
  a.name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name)); \
  if (!a.name) return nullptr;
    PM_CAIRO_FUNCTIONS(PM_CAIRO_LOAD)
#undef PM_CAIRO_LOAD
    return &a;
  }();
  return api;
}

}  // namespace pm
