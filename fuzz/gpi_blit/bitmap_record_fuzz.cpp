// Bitmap records as modules carry them (header, colour table, bits): a broken record must be
// refused, never read past its end; a sound one must read back in every format.
#include <cstdint>
#include <cstring>
#include <vector>

#include "gpi/bitmap.h"
#include "pm/dev.h"
#include "pm/gpi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so that any read past the record's end is caught.
  std::vector<uint8_t> rec(data, data + size);
  LONG cx = size > 1 ? data[size - 1] % 8 : 0;
  HBITMAP hbm = pm::BitmapFromRecord(rec.data(), rec.size(), cx, cx ? cx + 1 : 0);
  if (!hbm) return 0;
  HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
  SIZEL page{0, 0};
  HPS ps = GpiCreatePS(0, dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
  GpiSetBitmap(ps, hbm);
  BITMAPINFOHEADER2 h{};
  h.cbFix = sizeof h;
  GpiQueryBitmapInfoHeader(hbm, &h);
  for (USHORT bc : {1, 4, 8, 24}) {
    std::vector<uint8_t> info(sizeof h + 256 * 4);
    BITMAPINFOHEADER2 q = h;
    q.cBitCount = bc;
    std::memcpy(info.data(), &q, sizeof q);
    std::vector<uint8_t> bits(pm::BitsRowBytes(static_cast<LONG>(h.cx), bc) * h.cy);
    auto* bi = reinterpret_cast<BITMAPINFO2*>(info.data());
    GpiQueryBitmapBits(ps, 0, static_cast<LONG>(h.cy), bits.data(), bi);
    GpiSetBitmapBits(ps, 0, static_cast<LONG>(h.cy), bits.data(), bi);
  }
  GpiSetBitmap(ps, 0);
  GpiDestroyPS(ps);
  DevCloseDC(dc);
  GpiDeleteBitmap(hbm);
  return 0;
}
