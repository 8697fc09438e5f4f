// RMF lists and names from another program's drag items: the pair parse and the bounded name
// copy never read past what they were given.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "pm/drg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks the mechanism and format asked for; the rest is the RMF list.
  static const char* const kMech[] = {"DRM_OS2FILE", "DRM_QXINTERN", "DRM_PRINT", nullptr};
  static const char* const kFmt[] = {"DRF_UNKNOWN", "CF_TEXT", "DRF_TEXT", nullptr};
  if (size == 0) return 0;
  std::string rmf(reinterpret_cast<const char*>(data + 1), size - 1);
  DRAGITEM item{};
  item.hstrRMF = DrgAddStrHandle(rmf.c_str());
  DrgVerifyRMF(&item, kMech[data[0] & 3], kFmt[(data[0] >> 2) & 3]);
  char small[8], big[300];
  DrgQueryStrName(item.hstrRMF, sizeof small, small);
  DrgQueryStrName(item.hstrRMF, sizeof big, big);
  DrgDeleteStrHandle(item.hstrRMF);
  return 0;
}
