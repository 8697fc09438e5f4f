// Driver data from outside, in a block of exactly its size (as a caller keeps it; its length
// word, read first, never claims more than the block). The first byte picks the queue. A
// context opened with it must describe a valid page; data a context refuses, the
// job-properties dialog refuses too, leaving it as it was.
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

const char kProfile[] =
    "[PM_SPOOLER_PRINTER]\nLPT1=/nonexistent/port;\nMONO1=/nonexistent/mono;\n"
    "[PM_SPOOLER_QUEUE]\n"
    "Colour=Colour;LPT1;TESTDRV.Colour;colour;300,150,600;*A4,Letter,Card 100x150 5 5 5 5;\n"
    "Mono=Mono;MONO1;TESTDRV.Mono;mono;300;A4,*Letter;Roman=Tms Rmn\n";

struct Target {
  const char* queue;
  const char* device;
  const char* printer;
};
const Target kTargets[] = {{"Colour", "Colour", "LPT1"}, {"Mono", "Mono", "MONO1"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (spoolfuzz::WriteProfile(kProfile, sizeof kProfile - 1), true);
  (void)ready;
  if (size < 5) return 0;
  const Target& t = kTargets[data[0] % 2];
  ++data;
  --size;
  uint32_t cb = uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 |
                uint32_t{data[3]} << 24;
  if (cb > size) return 0;
  std::vector<BYTE> block(data, data + size);
  auto* drv = reinterpret_cast<PDRIVDATA>(block.data());

  DEVOPENSTRUC dop{};
  dop.pszLogAddress = const_cast<PSZ>(t.queue);
  dop.pszDriverName = const_cast<PSZ>("TESTDRV");
  dop.pdriv = drv;
  HDC hdc = DevOpenDC(0, OD_INFO, "*", 3, reinterpret_cast<PDEVOPENDATA>(&dop), 0);
  if (hdc) {
    LONG forms = DevQueryHardcopyCaps(hdc, 0, 0, nullptr);
    Check(forms >= 2);
    std::vector<HCINFO> info(static_cast<size_t>(forms));
    Check(DevQueryHardcopyCaps(hdc, 0, forms, info.data()) == forms);
    LONG caps[3] = {};
    Check(DevQueryCaps(hdc, CAPS_WIDTH, 2, caps));
    bool found = false;
    for (const HCINFO& h : info)
      if (h.flAttributes & HCAPS_CURRENT) found = h.xPels == caps[0] && h.yPels == caps[1];
    Check(found);
    DevCloseDC(hdc);
  } else {
    std::vector<BYTE> before = block;
    Check(DevPostDeviceModes(0, drv, "TESTDRV", t.device, t.printer, DPDM_POSTJOBPROP) == DPDM_ERROR);
    Check(block == before);
  }
  // The queued context agrees with the information context.
  HDC queued = DevOpenDC(0, OD_QUEUED, "*", 3, reinterpret_cast<PDEVOPENDATA>(&dop), 0);
  Check((queued != 0) == (hdc != 0));
  if (queued) DevCloseDC(queued);
  return 0;
}
