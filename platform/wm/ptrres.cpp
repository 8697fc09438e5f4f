// Pointers and icons from module resources (RT_POINTER), and drawing a pointer into a PS.
#include <cstring>
#include <vector>

#include "gpi/loadbmp.h"
#include "gpi/ps.h"
#include "internal/surface.h"
#include "pm/dos.h"
#include "wm/wm.h"

namespace pm {
namespace {

// Produces pointers from module resources and from icons drawn in memory, and paints a pointer
// into a presentation space. Both producers reduce their source to an AND mask, an XOR mask and
// top-first colours, and pass these to CreatePointerFromMasks, which owns the result. Drawing goes
// the other way: PointerPels hands out a copy of the pels, and WinDrawPointer writes them as
// spans.
uint32_t U32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Bytes in front of the first bitmap; the resource's first little-endian dword must hold the same
// number.
constexpr size_t kPart = 16;

}  // namespace

// Expects the header, then a one-bit mask, then the colour bitmap, with the mask twice as high.
// The tests run in order: the colour bitmap can be found only once parsing the mask has told how
// many bytes it used.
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
  // Values outside the pointer are clamped by CreatePointerFromMasks.
  LONG hotX = static_cast<LONG>(U32(p + 8)), hotY = static_cast<LONG>(U32(p + 12));
  return CreatePointerFromMasks(cx, cy, andMask.data(), xorMask.data(), pels.data(), hotX, hotY,
                                p[4] == 2);
}

// Called from MakeSystemPointers, which falls back to the arrow when this returns 0.
HPOINTER MakeSystemIcon(LONG id) {
  // Drawn with the engine itself on a 32 x 32 surface; the key colour stays transparent.
  constexpr LONG n = 32;
  // No shape below is painted in this colour, so a pel that still has it was not touched.
  constexpr uint32_t kClear = 0xFF00FF;
  std::vector<uint32_t> pels(static_cast<size_t>(n) * n, kClear);
  Surface s;
  s.bits = pels.data();
  s.width = s.height = n;
  s.stride = n * 4;
  HPS hps = CreateSurfacePS(0, &s, 0, 0, n, n, nullptr, 0);
  if (!hps) return 0;
  // Makes colours plain RGB values instead of table indexes, as the calls below pass them.
  GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  auto box = [&](LONG x0, LONG y0, LONG x1, LONG y1, LONG color, LONG round) {
    GpiSetColor(hps, color);
    POINTL a = {x0, y0}, b = {x1, y1};
    GpiMove(hps, &a);
    GpiBox(hps, DRO_FILL, &b, round, round);
  };
  auto triangle = [&](LONG inset, LONG color) {
    GpiSetColor(hps, color);
    // Inset 3 gives (15,27), (4,3) and (27,3), inside the triangle of inset 0, so the black one
    // drawn first remains as a border.
    POINTL pts[3] = {{15, 30 - inset}, {1 + inset, 2 + inset / 2}, {30 - inset, 2 + inset / 2}};
    POLYGON pg = {3, pts};
    GpiPolygons(hps, 1, &pg, POLYGON_NOBOUNDARY, POLYGON_INCL);
  };
  const char* sign = nullptr;
  LONG ink = 0xFFFFFF, size = 22, base = 8;
  switch (id) {
    case SPTR_APPICON:
      box(1, 2, 30, 29, 0x000000, 0);
      box(2, 3, 29, 28, 0xFFFFFF, 0);
      box(2, 23, 29, 28, 0x000080, 0);
      box(4, 5, 27, 20, 0xC0C0C0, 0);
      break;
    case SPTR_ICONINFORMATION: sign = "i"; break;
    case SPTR_ICONQUESTION: sign = "?"; break;
    case SPTR_ICONERROR: sign = "X"; break;
    case SPTR_ICONWARNING:
      triangle(0, 0x000000);
      triangle(3, 0xFFD000);
      sign = "!";
      ink = 0x000000;
      size = 18;
      base = 6;
      break;
    default:
      DestroySurfacePS(hps);
      return 0;
  }
  if (sign && id != SPTR_ICONWARNING) {
    LONG fill = id == SPTR_ICONINFORMATION ? 0x0000C0 : id == SPTR_ICONQUESTION ? 0x008000 : 0xC00000;
    // The rounding is as large as the box, which makes it a disc; the smaller second disc leaves a
    // black rim two pels wide.
    box(0, 0, 31, 31, 0x000000, 32);
    box(2, 2, 29, 29, fill, 28);
  }
  if (sign) {
    FATTRS fat{};
    fat.usRecordLength = sizeof fat;
    std::strcpy(fat.szFacename, "Helvetica Bold");
    fat.fsFontUse = FATTR_FONTUSE_OUTLINE;
    GpiCreateLogFont(hps, nullptr, 1, &fat);
    GpiSetCharSet(hps, 1);
    // Character box sizes are 16.16 fixed point, hence the shift. An outline font is chosen above
    // because it scales to this box.
    SIZEF cell = {size << 16, size << 16};
    GpiSetCharBox(hps, &cell);
    GpiSetColor(hps, ink);
    POINTL tb[TXTBOX_COUNT];
    // Measured after font and box are set, as both affect the width. An advance of 10 puts the
    // sign at x = (32 - 10) / 2 = 11.
    GpiQueryTextBox(hps, 1, const_cast<char*>(sign), TXTBOX_COUNT, tb);
    POINTL at = {(n - tb[TXTBOX_CONCAT].x) / 2, base};
    GpiCharStringAt(hps, &at, 1, const_cast<char*>(sign));
  }
  DestroySurfacePS(hps);
  size_t rowBytes = ((static_cast<size_t>(n) + 31) / 32) * 4;
  std::vector<uint8_t> andMask(rowBytes * n), xorMask(rowBytes * n);
  for (LONG r = 0; r < n; ++r)
    for (LONG c = 0; c < n; ++c)
      if ((pels[static_cast<size_t>(r) * n + c] & 0xFFFFFF) == kClear) {
        // A set AND bit with the XOR bit left at 0 makes the pel transparent.
        andMask[r * rowBytes + c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
        pels[static_cast<size_t>(r) * n + c] = 0;
      }
  return CreatePointerFromMasks(n, n, andMask.data(), xorMask.data(), pels.data(), n / 2, n / 2, false);
}

}  // namespace pm

using namespace pm;

extern "C" {

// Returns 0 if the resource is missing or malformed.
HPOINTER APIENTRY WinLoadPointer(HWND, HMODULE hmod, ULONG idres) {
  ULONG size = 0;
  PVOID res = nullptr;
  if (DosQueryResourceSize(hmod, RT_POINTER, idres, &size) != 0) return 0;
  if (DosGetResource(hmod, RT_POINTER, idres, &res) != 0) return 0;
  HPOINTER h = PointerFromResource(static_cast<const uint8_t*>(res), size);
  // The pointer has its own copy of the pels, so the resource can go at once.
  DosFreeResource(res);
  return h;
}

// Puts the bottom-left pel at (x, y); the hot spot plays no part.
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
      // Halftoning skips pels where c + r is odd, leaving a checkerboard.
      if (k == 0 || ((fs & DP_HALFTONED) && ((c + r) & 1))) {
        ++c;
        continue;
      }
      // A run of one kind and colour (single pels when halftoned).
      LONG e = c + 1;
      // Colour is compared only for coloured pels, as it means nothing for inverting ones. Three
      // pels coloured A, A, B give the runs 0 to 2 and 2 to 3, with e one past the end.
      if (!(fs & DP_HALFTONED))
        while (e < cx && kind[i + (e - c)] == k && (k == 2 || color[i + (e - c)] == color[i])) ++e;
      Span s = {dy, o.x + c, o.x + e};
      // DP_INVERTED makes coloured pels invert what is under them too; transparent ones were
      // skipped above.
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
