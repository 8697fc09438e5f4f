// Devices for recording and replaying: white virtual devices, their pels, and the kinds of a
// metafile's actions.
#pragma once
#include <gtest/gtest.h>
#include <qx.h>

#include <vector>

#include "bmp_fixture.h"
#include "metafile/MetaFileImpl.h"

namespace mtftest {

using Kinds = std::vector<USHORT>;

inline void White(VirtualDevice& rDev, short cx, short cy) { bmptest::Prepare(rDev, cx, cy, 0xFFFFFF); }

using bmptest::Pels;

// The device's pels, rows top first, read from its bitmap whatever its map mode.
inline Pels PelsOf(const OutputDevice& rDev) {
  Size s = rDev.GetOutputSizePixel();
  LONG cx = s.Width(), cy = s.Height(), nLine = (cx * 3 + 3) & ~3;
  std::vector<BYTE> aBits(size_t(nLine * cy));
  BITMAPINFO2 aInfo = bmptest::Info24(cx, cy);
  internal::DeviceAccess::GetPS(const_cast<OutputDevice&>(rDev));
  GpiQueryBitmapBits(rDev.GethPS(), 0, cy, aBits.data(), &aInfo);
  Pels out;
  for (LONG y = cy - 1; y >= 0; --y)
    for (LONG x = 0; x < cx; ++x) {
      const BYTE* p = &aBits[size_t(y * nLine + x * 3)];
      out.push_back(LONG(p[2]) << 16 | LONG(p[1]) << 8 | p[0]);
    }
  return out;
}

inline LONG Pel(const OutputDevice& rDev, LONG x, LONG y) {
  return PelsOf(rDev)[size_t(y * rDev.GetOutputSizePixel().Width() + x)];
}

inline int Painted(const OutputDevice& rDev) {
  int n = 0;
  for (LONG p : PelsOf(rDev)) n += p != 0xFFFFFF;
  return n;
}

inline Kinds KindsOf(const GDIMetaFile& rMtf) {
  Kinds k;
  for (ULONG i = 0; i < rMtf.GetActionCount(); ++i) k.push_back(rMtf.GetAction(i)->GetType());
  return k;
}

template <class T>
const T& Act(const GDIMetaFile& rMtf, ULONG n) {
  return *static_cast<const T*>(rMtf.GetAction(n));
}

// A small bitmap of four colours.
inline Bitmap Tile() {
  return bmptest::MakeBitmap(24, 4, 3,
                             {0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0x00FF00, 0xFFFF00,
                              0x000000, 0xFF00FF, 0x0000FF, 0x000000, 0x808080, 0xFF0000});
}

// Counts the calls of the PM metafile player while it is installed.
struct PlayerSpy {
  static inline int snCalls = 0;
  static BOOL Count(OutputDevice*, const GDIMetaFile&, const Point&, const Size&) {
    ++snCalls;
    return FALSE;
  }
  PlayerSpy() : mpOld(internal::SetSysMetaFilePlayer(&Count)) { snCalls = 0; }
  ~PlayerSpy() { internal::SetSysMetaFilePlayer(mpOld); }
  internal::SysMetaFilePlayer mpOld;
};

}  // namespace mtftest
