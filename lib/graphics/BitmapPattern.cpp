// Bitmaps as fill patterns: the image of a bitmap brush in its own pattern set of the PS.
#include "graphics/BitmapImpl.h"

namespace internal {

void SetBitmapPattern(HPS hPS, const Brush& rBrush, AREABUNDLE& rBundle, ULONG& rMask) {
  HBITMAP hBitmap = rBrush.GetStyle() == BRUSH_BITMAP ? rBrush.GetBitmap().GethBitmap() : 0;
  if (hBitmap) {
    GpiDeleteSetId(hPS, kBitmapPatternSet);
    if (!GpiSetBitmapId(hPS, hBitmap, kBitmapPatternSet)) return;
    rBundle.usSet = USHORT(kBitmapPatternSet);
    rMask |= ABB_SET;
  } else if (GpiQueryPatternSet(hPS) == kBitmapPatternSet) {
    rBundle.usSet = USHORT(LCID_DEFAULT);
    rMask |= ABB_SET;
    GpiDeleteSetId(hPS, kBitmapPatternSet);
  }
}

}  // namespace internal
