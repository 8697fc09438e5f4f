// Region, bitmap and blit calls decoded from a byte stream, onto small memory devices.
#include <cstdint>
#include <cstring>
#include <vector>

#include "pm/dev.h"
#include "pm/gpi.h"

namespace {

// Runs up to 64 steps against two memory devices, a at 24 bits per pel and b at a depth the first
// byte picks. In each step's operation byte the low four bits choose the call, 0x80 swaps the
// target and source devices, and 0x40 selects a variant in some cases. Bitmaps and regions made by
// one step are kept in vectors for later steps to use, and are released after the loop. Reader
// supplies the operands, giving zeros when the input runs out.
struct Reader {
  const uint8_t* p;
  size_t n;
  bool Empty() const { return n == 0; }
  uint8_t U8() {
    if (!n) return 0;
    --n;
    return *p++;
  }
  int32_t I32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{U8()} << (8 * i);
    return static_cast<int32_t>(v);
  }
  // Mostly small values, sometimes anything.
  int32_t Coord() {
    uint8_t k = U8();
    // Bytes 0 to 0xDF map to -32 to 191, around the small devices; from 0xE0 up, four more bytes
    // supply a full 32-bit value.
    if (k < 0xE0) return static_cast<int32_t>(k) - 32;
    return I32();
  }
};

struct Device {
  HDC dc = 0;
  HPS ps = 0;
  HBITMAP bm = 0;
  Device(LONG cx, LONG cy, USHORT bc) {
    dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL page{0, 0};
    ps = GpiCreatePS(0, dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    GpiCreateLogColorTable(ps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
    BITMAPINFOHEADER2 h{};
    h.cbFix = sizeof h;
    h.cx = static_cast<ULONG>(cx);
    h.cy = static_cast<ULONG>(cy);
    h.cPlanes = 1;
    h.cBitCount = bc;
    bm = GpiCreateBitmap(ps, &h, 0, nullptr, nullptr);
    GpiSetBitmap(ps, bm);
  }
  ~Device() {
    // The bitmap is deselected first because a selected bitmap cannot be deleted; the presentation
    // space goes before the device context it is associated with.
    GpiSetBitmap(ps, 0);
    GpiDeleteBitmap(bm);
    GpiDestroyPS(ps);
    DevCloseDC(dc);
  }
};

const USHORT kCounts[] = {1, 4, 8, 24};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  Device a(37, 23, 24), b(19, 11, kCounts[in.U8() & 3]);
  std::vector<HRGN> regions;
  std::vector<HBITMAP> bitmaps;
  for (int step = 0; step < 64 && !in.Empty(); ++step) {
    uint8_t op = in.U8();
    Device& d = (op & 0x80) ? b : a;
    Device& s = (op & 0x80) ? a : b;
    switch (op & 0x0F) {
      case 0: {  // GpiBitBlt
        POINTL pts[4];
        for (POINTL& p : pts) p = {in.Coord(), in.Coord()};
        // Two points give a target only, three add a source corner and four a source rectangle;
        // all four are read whatever the count.
        LONG count = 2 + (in.U8() % 3);
        LONG rop = in.U8();  // before the options, under any compiler
        GpiBitBlt(d.ps, (op & 0x40) ? d.ps : s.ps, count, pts, rop, in.U8() % 4);
        break;
      }
      case 1: {  // a bitmap from a header and bits, made with CBM_INIT
        BITMAPINFOHEADER2 h{};
        h.cbFix = sizeof h;
        h.cx = in.U8() % 80;
        h.cy = in.U8() % 40;
        h.cPlanes = 1;
        h.cBitCount = kCounts[in.U8() & 3];
        // Chosen apart from the bitmap's own depth, so creation may have to convert between
        // formats.
        uint8_t srcBits = kCounts[in.U8() & 3];
        // Rows are padded to 32 bits: 5 pels at 24 bits are 120 bits, hence 16 bytes.
        size_t row = ((size_t{h.cx} * srcBits + 31) / 32) * 4;
        std::vector<uint8_t> info(64 + 256 * 4), bits(row * h.cy);
        BITMAPINFOHEADER2 ih = h;
        ih.cBitCount = srcBits;
        std::memcpy(info.data(), &ih, sizeof ih);
        // A stride of 7 spreads few input bytes over the colour table and reaches each of the four
        // byte positions in an entry; skipped bytes stay zero.
        for (size_t i = 64; i < info.size() && !in.Empty(); i += 7) info[i] = in.U8();
        for (size_t i = 0; i < bits.size() && !in.Empty(); i += 3) bits[i] = in.U8();
        HBITMAP bm = GpiCreateBitmap(d.ps, &h, CBM_INIT, bits.data(),
                                     reinterpret_cast<BITMAPINFO2*>(info.data()));
        if (bm) bitmaps.push_back(bm);
        break;
      }
      case 2: {  // GpiWCBitBlt
        if (bitmaps.empty()) break;
        POINTL pts[4];
        for (POINTL& p : pts) p = {in.Coord(), in.Coord()};
        HBITMAP bm = bitmaps[in.U8() % bitmaps.size()];
        LONG rop = in.U8();
        GpiWCBitBlt(d.ps, bm, 4, pts, rop, in.U8() % 4);
        break;
      }
      case 3: {  // WinDrawBitmap
        if (bitmaps.empty()) break;
        RECTL src{in.Coord(), in.Coord(), in.Coord(), in.Coord()};
        RECTL dst{in.Coord(), in.Coord(), in.Coord(), in.Coord()};
        uint8_t fl = in.U8();
        // The target is passed as a whole rectangle because a stretching draw reads four values
        // through this pointer, not two.
        WinDrawBitmap(d.ps, bitmaps[in.U8() % bitmaps.size()], (fl & 0x10) ? &src : nullptr,
                      reinterpret_cast<POINTL*>(&dst), in.I32(), in.I32(), fl & 0x0F);
        break;
      }
      case 4: {  // bits out and back in, in any format
        USHORT bc = kCounts[in.U8() & 3];
        LONG start = in.Coord(), scans = in.Coord();
        std::vector<uint8_t> info(64 + 256 * 4);
        BITMAPINFOHEADER2 h{};
        h.cbFix = (in.U8() & 1) ? 16 : 64;
        h.cPlanes = 1;
        h.cBitCount = bc;
        std::memcpy(info.data(), &h, h.cbFix);
        // Must match the widths given to a and b above, since the row size and buffer depend on
        // it.
        LONG width = (&d == &a) ? 37 : 19;
        size_t row = ((size_t(width) * bc + 31) / 32) * 4;
        std::vector<uint8_t> bits(row * 64);
        auto* bi = reinterpret_cast<BITMAPINFO2*>(info.data());
        // The buffer has room for 64 rows, so larger or negative counts are skipped; start is left
        // unrestricted.
        if (scans >= 0 && scans <= 64) {
          GpiQueryBitmapBits(d.ps, start, scans, bits.data(), bi);
          GpiSetBitmapBits(d.ps, start, scans, bits.data(), bi);
        }
        break;
      }
      case 5: {  // a region from rectangles
        RECTL r[4];
        LONG n = in.U8() % 5;
        for (LONG i = 0; i < n; ++i) r[i] = {in.Coord(), in.Coord(), in.Coord(), in.Coord()};
        HRGN h = GpiCreateRegion((op & 0x40) ? d.ps : 0, n, r);
        if (h && h != HRGN_ERROR) regions.push_back(h);
        break;
      }
      case 6: {  // combine, offset, query
        if (regions.empty()) break;
        // Both picks may be the same region, and x is source and destination of the combine at
        // once.
        HRGN x = regions[in.U8() % regions.size()], y = regions[in.U8() % regions.size()];
        GpiCombineRegion(0, x, x, y, in.U8() % 8);
        POINTL off{in.Coord(), in.Coord()};
        GpiOffsetRegion(0, y, &off);
        RECTL box, out[3];
        GpiQueryRegionBox(0, x, &box);
        // The second field is the capacity of out and must stay at its size, 3; the start index
        // and direction each run from 1 to 4.
        RGNRECT ctl{ULONG(1 + in.U8() % 4), 3, 0, ULONG(1 + in.U8() % 4)};
        GpiQueryRegionRects(0, x, (op & 0x40) ? &box : nullptr, &ctl, out);
        break;
      }
      case 7: {  // paint or frame a region
        if (regions.empty()) break;
        HRGN x = regions[in.U8() % regions.size()];
        // Read for painting too, so both variants use up the same input.
        SIZEL t{in.Coord(), in.Coord()};
        if (op & 0x40)
          GpiFrameRegion(d.ps, x, &t);
        else
          GpiPaintRegion(d.ps, x);
        break;
      }
      default:
        break;
    }
  }
  for (HRGN h : regions) GpiDestroyRegion(0, h);
  for (HBITMAP h : bitmaps) GpiDeleteBitmap(h);
  return 0;
}
