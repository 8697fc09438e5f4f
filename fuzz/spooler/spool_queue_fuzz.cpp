// Queue definitions from outside: the input is the user profile. Entries that do not read are
// skipped; every queue answered must hold together — its strings and driver data inside the
// caller's buffer, its print device found, its job properties accepted by its own contexts.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pm/pm.h"
#include "pm/spl.h"
#include "spool_fixture.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Inside(const std::vector<char>& buf, const void* p, size_t n) {
  auto* c = static_cast<const char*>(p);
  return c >= buf.data() && c + n <= buf.data() + buf.size();
}

bool TextInside(const std::vector<char>& buf, const char* s) {
  if (!Inside(buf, s, 1)) return false;
  return std::memchr(s, 0, static_cast<size_t>(buf.data() + buf.size() - s)) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  spoolfuzz::WriteProfile(data, size);
  ULONG returned = 0, total = 0, needed = 0;
  SPLERR rc = SplEnumQueue(nullptr, 3, nullptr, 0, &returned, &total, &needed, nullptr);
  Check(rc == NO_ERROR || rc == static_cast<SPLERR>(NERR_BufTooSmall));
  if (total == 0) return 0;
  std::vector<char> buf(needed);
  Check(SplEnumQueue(nullptr, 3, buf.data(), needed, &returned, &total, &needed, nullptr) == NO_ERROR);
  Check(returned == total);
  auto* recs = reinterpret_cast<PRQINFO3*>(buf.data());
  for (ULONG i = 0; i < returned; ++i) {
    const PRQINFO3& q = recs[i];
    Check(TextInside(buf, q.pszName) && TextInside(buf, q.pszComment) &&
          TextInside(buf, q.pszPrinters) && TextInside(buf, q.pszDriverName));
    Check(Inside(buf, q.pDriverData, DRIVDATA_SIZE));
    // The queue's own contexts take its job properties.
    const char* dot = std::strchr(q.pszDriverName, '.');
    Check(dot != nullptr);
    std::string driver(q.pszDriverName, static_cast<size_t>(dot - q.pszDriverName));
    DEVOPENSTRUC dop{};
    dop.pszLogAddress = q.pszName;
    dop.pszDriverName = const_cast<PSZ>(driver.c_str());
    dop.pdriv = q.pDriverData;
    HDC hdc = DevOpenDC(0, OD_INFO, "*", 3, reinterpret_cast<PDEVOPENDATA>(&dop), 0);
    Check(hdc != 0);
    LONG forms = DevQueryHardcopyCaps(hdc, 0, 0, nullptr);
    Check(forms >= 1);
    std::vector<HCINFO> info(static_cast<size_t>(forms));
    Check(DevQueryHardcopyCaps(hdc, 0, forms, info.data()) == forms);
    LONG current = 0;
    for (const HCINFO& h : info) {
      Check(h.xPels > 0 && h.yPels > 0 && h.xLeftClip < h.xRightClip && h.yBottomClip < h.yTopClip);
      current += (h.flAttributes & HCAPS_CURRENT) ? 1 : 0;
    }
    Check(current == 1);
    DevCloseDC(hdc);
    // Its first print device, when it has a port entry, names itself.
    std::string device(q.pszPrinters, std::strcspn(q.pszPrinters, ","));
    ULONG need = 0;
    if (SplQueryDevice(nullptr, device.c_str(), 3, nullptr, 0, &need) == static_cast<SPLERR>(NERR_BufTooSmall)) {
      std::vector<char> d(need);
      Check(SplQueryDevice(nullptr, device.c_str(), 3, d.data(), need, &need) == NO_ERROR);
      auto* dev = reinterpret_cast<PRDINFO3*>(d.data());
      Check(TextInside(d, dev->pszLogAddr) && device == dev->pszPrinterName);
    }
  }
  return 0;
}
