// The blitter shared by GpiBitBlt, GpiWCBitBlt and WinDrawBitmap: a source rectangle of
// 32-bit pels stretched (nearest pel, or ANDing/ORing what compression drops) and mirrored
// onto a target rectangle, combined with the pattern and destination by a raster operation,
// clipped by the target PS's effective clip.
#pragma once
#include "gpi/bitmap.h"
#include "gpi/ps.h"
#include "gpi/rop.h"

namespace pm {

// Source pels: device pel (x, y) is buf.Row(originY + y)[originX + x], readable for
// minX <= x < width, minY <= y < height.
struct BlitSource {
  PelBuffer buf;
  LONG originX = 0;
  LONG originY = 0;
  LONG minX = 0;
  LONG minY = 0;
  LONG width = 0;
  LONG height = 0;
  // Between 1 bpp and colour: source pels nearer white than black become monoFg, the others
  // monoBg (a 1 bpp source onto colour: the image colours; colour into 1 bpp: white, black).
  bool expandMono = false;
  uint32_t monoFg = 0;
  uint32_t monoBg = 0xFFFFFF;
};

struct BlitJob {
  // Rectangles in device pels, corners given as (x0, y0) .. (x1, y1) with the upper bound
  // exclusive; x0 > x1 (or y0 > y1) means the rectangle [x1, x0) traversed backwards.
  int64_t tx0 = 0, ty0 = 0, tx1 = 0, ty1 = 0;
  int64_t sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
  uint8_t rop = 0xCC;
  ULONG bbo = BBO_IGNORE;
  const BlitSource* src = nullptr;  // null for operations without a source
  // Pattern: the target's area brush, or a checkerboard of all-ones pels at even x + y.
  bool checker = false;
};

// Performs the blit onto the PS; GPI_OK or GPI_ERROR.
LONG RunBlit(PresSpace* dst, const BlitJob& job);

// The source view of a PS (its device area), with 1 bpp expansion set up for the target.
bool SourceOfPS(PresSpace* src, PresSpace* dst, BlitSource* out);
// The source view of a bitmap.
void SourceOfBitmap(BitmapRec* bm, PresSpace* dst, BlitSource* out);
// TRUE when the PS draws into a 1 bpp bitmap.
bool TargetIsMono(const PresSpace* ps);

}  // namespace pm
