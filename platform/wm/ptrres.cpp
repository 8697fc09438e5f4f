// Pointers and icons from module resources (RT_POINTER), and drawing a pointer into a PS.
#include <cstring>
#include <vector>

#include "gpi/loadbmp.h"
#include "gpi/ps.h"
#include "pm/dos.h"
#include "wm/wm.h"

namespace pm {
namespace {

uint32_t U32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

constexpr size_t kPart = 16;

}  // namespace

HPOINTER PointerFromResource(const uint8_t* p, size_t size) {
  BitmapResource mask, color;
  size_t usedMask = 0, usedColor = 0;
  if (!p || size < kPart || U32(p) != kPart || (p[4] != 1 && p[4] != 2) || p[5] != 0 ||
      !ParseBitmapResource(p + kPart, size - kPart, &mask, &usedMask) || mask.bitCount != 1 ||
      !ParseBitmapResource(p + kPart + usedMask, size - kPart - usedMask, &color, &usedColor) ||
      mask.cx != color.cx || mask.cy != 2 * color.cy)
    return 0;
  LONG cx = color.cx, cy = color.cy;
  size_t rowBytes = ((static_cast<size_t>(cx) + 31) / 32) * 4;
  std::vector<uint8_t> andMask(rowBytes * cy), xorMask(rowBytes * cy);
  std::vector<uint32_t> pels(static_cast<size_t>(cx) * cy);
  // The mask's top half is the XOR mask, its bottom half the AND mask.
  for (LONG r = 0; r < cy; ++r)
    for (LONG c = 0; c < cx; ++c) {
      uint8_t bit = static_cast<uint8_t>(0x80 >> (c % 8));
      if (mask.Index(c, r)) xorMask[r * rowBytes + c / 8] |= bit;
      if (mask.Index(c, cy + r)) andMask[r * rowBytes + c / 8] |= bit;
      pels[static_cast<size_t>(r) * cx + c] = color.Color(c, r);
    }
  LONG hotX = static_cast<LONG>(U32(p + 8)), hotY = static_cast<LONG>(U32(p + 12));
  return CreatePointerFromMasks(cx, cy, andMask.data(), xorMask.data(), pels.data(), hotX, hotY,
                                p[4] == 2);
}

}  // namespace pm

using namespace pm;

extern "C" {

HPOINTER APIENTRY WinLoadPointer(HWND, HMODULE hmod, ULONG idres) {
  ULONG size = 0;
  PVOID res = nullptr;
  if (DosQueryResourceSize(hmod, RT_POINTER, idres, &size) != 0) return 0;
  if (DosGetResource(hmod, RT_POINTER, idres, &res) != 0) return 0;
  HPOINTER h = PointerFromResource(static_cast<const uint8_t*>(res), size);
  DosFreeResource(res);
  return h;
}

BOOL APIENTRY WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER hptr, ULONG fs) {
  PresSpace* ps = LookupPS(hps);
  LONG cx = 0, cy = 0;
  std::vector<uint8_t> kind;
  std::vector<uint32_t> color;
  if (!ps || !PointerPels(hptr, &cx, &cy, &kind, &color)) return FALSE;
  POINTL o = ToDevice(ps, {x, y});
  Brush invert;
  invert.fgMix = FM_INVERT;
  for (LONG r = 0; r < cy; ++r) {
    LONG dy = o.y + cy - 1 - r;
    LONG c = 0;
    while (c < cx) {
      size_t i = static_cast<size_t>(r) * cx + c;
      uint8_t k = kind[i];
      if (k == 0 || ((fs & DP_HALFTONED) && ((c + r) & 1))) {
        ++c;
        continue;
      }
      // A run of one kind and colour (single pels when halftoned).
      LONG e = c + 1;
      if (!(fs & DP_HALFTONED))
        while (e < cx && kind[i + (e - c)] == k && (k == 2 || color[i + (e - c)] == color[i])) ++e;
      Span s = {dy, o.x + c, o.x + e};
      if (k == 2 || (fs & DP_INVERTED)) {
        WriteSpans(ps, invert, &s, 1);
      } else {
        Brush b;
        b.fg = color[i];
        b.fgMix = FM_OVERPAINT;
        WriteSpans(ps, b, &s, 1);
      }
      c = e;
    }
  }
  return TRUE;
}

}  // extern "C"
