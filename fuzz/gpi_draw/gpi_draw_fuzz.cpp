// Drawing-call streams: each record is an operation byte and its arguments, decoded into GPI
// calls with extreme coordinates, sizes, widths and counts. The surface sits inside guard
// pels; any write outside it, a crash or a hang is a finding.
//
// Arguments are read one statement at a time: the order a call's arguments are evaluated in
// differs between compilers, and an input must decode into the same calls under each.
//
// Integers are read as a tag byte and a value: tag % 4 = 0 a small signed byte around the
// surface, 1 a 16-bit value, 2 a full 32-bit value, 3 one of the extreme values.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gpi/ps.h"
#include "internal/surface.h"
#include "pm/pm.h"

namespace {

constexpr int32_t kW = 64, kH = 48, kGuard = 8;
constexpr uint32_t kGuardPel = 0xA5A5A5A5u;

class Reader {
 public:
  Reader(const uint8_t* d, size_t n) : mData(d), mSize(n) {}
  bool More() const { return mPos < mSize; }
  uint8_t Byte() { return mPos < mSize ? mData[mPos++] : 0; }
  int32_t Int() {
    static const int32_t kExtremes[] = {INT32_MIN, INT32_MAX, 0, -1, 1, 1 << 30, -(1 << 30),
                                        65535, 0x10000, kW, kH, INT32_MIN + 1};
    uint8_t tag = Byte();
    switch (tag % 4) {
      case 0: return static_cast<int8_t>(Byte()) + kW / 2;
      case 1: {
        uint8_t lo = Byte();
        return static_cast<int16_t>(lo | (Byte() << 8));
      }
      case 2: {
        uint32_t v = Byte();
        v |= uint32_t(Byte()) << 8;
        v |= uint32_t(Byte()) << 16;
        v |= uint32_t(Byte()) << 24;
        return static_cast<int32_t>(v);
      }
      default: return kExtremes[(tag / 4) % (sizeof kExtremes / sizeof kExtremes[0])];
    }
  }
  POINTL Point() {
    int32_t x = Int();
    return {x, Int()};
  }

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mPos = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The surface's pels, with guard columns on both sides and guard rows above and below.
  const int32_t stridePels = kW + 2 * kGuard;
  std::vector<uint32_t> mem(static_cast<size_t>(stridePels) * (kH + 2 * kGuard), kGuardPel);
  pm::Surface s;
  s.bits = mem.data() + kGuard * stridePels + kGuard;
  s.width = kW;
  s.height = kH;
  s.stride = stridePels * 4;
  for (int32_t y = 0; y < kH; ++y) std::memset(s.bits + y * stridePels, 0xFF, kW * 4);
  HPS h = pm::CreateSurfacePS(0, &s, 0, 0, kW, kH, nullptr, 0);
  Reader in(data, size);
  int calls = 0;
  while (in.More() && calls++ < 4096) {
    switch (in.Byte() % 24) {
      case 0: GpiSetColor(h, in.Int()); break;
      case 1: GpiSetMix(h, in.Int()); break;
      case 2: GpiSetBackMix(h, in.Int()); GpiSetBackColor(h, in.Int()); break;
      case 3: GpiSetPattern(h, in.Int()); break;
      case 4: GpiSetLineType(h, in.Int()); break;
      case 5: { POINTL p = in.Point(); GpiMove(h, &p); break; }
      case 6: { POINTL p = in.Point(); GpiLine(h, &p); break; }
      case 7: {
        std::vector<POINTL> pts(in.Byte() % 16);
        for (POINTL& p : pts) p = in.Point();
        GpiPolyLine(h, static_cast<LONG>(pts.size()), pts.data());
        break;
      }
      case 8: {
        POINTL p = in.Point();
        LONG control = in.Int() % 4, hRound = in.Int();
        GpiBox(h, control, &p, hRound, in.Int());
        break;
      }
      case 9: { POINTL p = in.Point(); GpiSetPel(h, &p); GpiQueryPel(h, &p); break; }
      case 10: {
        ARCPARAMS ap = {in.Int(), in.Int(), in.Int(), in.Int()};
        GpiSetArcParams(h, &ap);
        break;
      }
      case 11: {
        LONG control = in.Int() % 4;
        GpiFullArc(h, control, in.Int());
        break;
      }
      case 12: {
        POINTL c = in.Point();
        LONG mult = in.Int(), start = in.Int();
        GpiPartialArc(h, &c, mult, start, in.Int());
        break;
      }
      case 13: { POINTL p[2] = {in.Point(), in.Point()}; GpiPointArc(h, p); break; }
      case 14: {
        uint8_t n = in.Byte() % 4;
        std::vector<std::vector<POINTL>> pts(n);
        std::vector<POLYGON> pg(n);
        for (uint8_t i = 0; i < n; ++i) {
          pts[i].resize(in.Byte() % 12);
          for (POINTL& p : pts[i]) p = in.Point();
          pg[i] = {static_cast<ULONG>(pts[i].size()), pts[i].data()};
        }
        ULONG options = static_cast<ULONG>(in.Int());
        GpiPolygons(h, n, pg.data(), options, static_cast<ULONG>(in.Int()));
        break;
      }
      case 15: GpiBeginPath(h, 1); break;
      case 16: GpiEndPath(h); break;
      case 17: GpiCloseFigure(h); break;
      case 18: {
        GpiSetLineWidthGeom(h, in.Int());
        GpiSetLineEnd(h, in.Int() % 4);
        GpiSetLineJoin(h, in.Int() % 4);
        break;
      }
      case 19: {
        switch (in.Byte() % 5) {
          case 0: GpiStrokePath(h, 1, 0); break;
          case 1: GpiFillPath(h, 1, in.Int()); break;
          case 2: GpiOutlinePath(h, 1, 0); break;
          case 3: GpiModifyPath(h, 1, MPATH_STROKE); break;
          default: {
            LONG path = in.Byte() % 2;
            GpiSetClipPath(h, path, in.Int());
            break;
          }
        }
        break;
      }
      case 20: {
        RECTL r = {in.Int(), in.Int(), in.Int(), in.Int()};
        if (in.Byte() % 2) GpiIntersectClipRectangle(h, &r);
        else GpiExcludeClipRectangle(h, &r);
        break;
      }
      case 21: {
        RECTL r = {in.Int(), in.Int(), in.Int(), in.Int()};
        GpiSetPageViewport(h, &r);
        break;
      }
      case 22: {
        HRGN old;
        GpiSetClipRegion(h, 0, &old);
        GpiSetClipPath(h, 0, SCP_RESET);
        break;
      }
      default: {
        POINTL ref = in.Point();
        GpiSetPatternRefPoint(h, &ref);
        GpiSetDrawControl(h, DCTL_BOUNDARY, in.Byte() % 2);
        break;
      }
    }
  }
  pm::DestroySurfacePS(h);
  // Nothing may have touched the guard pels.
  for (int32_t y = 0; y < kH + 2 * kGuard; ++y) {
    for (int32_t x = 0; x < stridePels; ++x) {
      bool inside = y >= kGuard && y < kGuard + kH && x >= kGuard && x < kGuard + kW;
      if (!inside && mem[static_cast<size_t>(y) * stridePels + x] != kGuardPel) {
        std::fprintf(stderr, "write outside the surface at %d,%d\n", x - kGuard, y - kGuard);
        std::abort();
      }
    }
  }
  return 0;
}
