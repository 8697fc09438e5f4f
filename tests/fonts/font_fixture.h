// Helpers of the font tests: logical fonts by face and size, text drawn on a canvas.
#pragma once
#include <cstring>
#include <string>

#include "canvas.h"

namespace fonttest {

// An lcid for a face: outline at the character box (cx, cy) pels, or the image font nearest
// the height when cy is 0.
inline LONG UseFont(HPS hps, LONG lcid, const char* face, LONG cx, LONG cy, USHORT sel = 0,
                    LONG height = 0) {
  FATTRS fat{};
  fat.usRecordLength = sizeof fat;
  fat.fsSelection = sel;
  std::strncpy(fat.szFacename, face, FACESIZE - 1);
  fat.lMaxBaselineExt = height;
  fat.fsFontUse = cy ? FATTR_FONTUSE_OUTLINE : 0;
  LONG r = GpiCreateLogFont(hps, nullptr, lcid, &fat);
  GpiSetCharSet(hps, lcid);
  if (cy) {
    SIZEF box = {cx << 16, cy << 16};
    GpiSetCharBox(hps, &box);
  }
  return r;
}

inline FONTMETRICS Metrics(HPS hps) {
  FONTMETRICS fm{};
  GpiQueryFontMetrics(hps, sizeof fm, &fm);
  return fm;
}

inline void Text(HPS hps, LONG x, LONG y, const std::string& s) {
  POINTL p = {x, y};
  GpiCharStringAt(hps, &p, static_cast<LONG>(s.size()), const_cast<char*>(s.data()));
}

// Bounds of the pels that differ from bg: {xLeft, yBottom, xRight, yTop} inclusive; all -1
// when none.
inline RECTL Inked(const gpitest::Canvas& cv, uint32_t bg = 0xFFFFFF) {
  RECTL r = {-1, -1, -1, -1};
  bool any = false;
  for (LONG y = 0; y < cv.Height(); ++y)
    for (LONG x = 0; x < cv.Width(); ++x)
      if (cv.At(x, y) != bg) {
        if (!any) r = {x, y, x, y};
        any = true;
        r.xLeft = std::min(r.xLeft, x);
        r.xRight = std::max(r.xRight, x);
        r.yBottom = std::min(r.yBottom, y);
        r.yTop = std::max(r.yTop, y);
      }
  return r;
}

}  // namespace fonttest
