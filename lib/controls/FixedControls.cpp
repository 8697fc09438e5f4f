// The static controls: FixedText and GroupBox over PM statics, FixedBitmap and FixedIcon drawn
// by the library, centred in their output area.
#include "controls/ControlsImpl.h"

#include "resource/ResImpl.h"

namespace {

// Top left of an image of rSize centred in the window's output area, in logical coordinates.
Point Centred(const Window& rWin, const Size& rSize) {
  // Worked out in pixels and converted last. An output width of 100 and an image width of 32 give
  // x = 34; an image wider than the area gives a negative x, so it is cut on both sides.
  Size aOut = rWin.GetOutputSizePixel();
  return rWin.PixelToLogic(
      Point((short)((aOut.Width() - rSize.Width()) / 2), (short)((aOut.Height() - rSize.Height()) / 2)));
}

}  // namespace

FixedText::FixedText(Window* pParent, WindowStyle nStyle)
    : Control(RSC_FIXEDTEXT, pParent, nStyle) {}
FixedText::FixedText(Window* pParent, const ResId& rResId)
    : Control(pParent, internal::Typed(rResId, RSC_FIXEDTEXT), RES_KEEPOPEN) {
  // RES_KEEPOPEN left the record open, and this control has no fields of its own to read from it,
  // so it is closed at once.
  CloseRes();
}

GroupBox::GroupBox(Window* pParent) : Control(RSC_GROUPBOX, pParent, 0) {}
GroupBox::GroupBox(Window* pParent, const ResId& rResId)
    : Control(pParent, internal::Typed(rResId, RSC_GROUPBOX), RES_KEEPOPEN) {
  CloseRes();
}

// ==== FixedBitmap ====

FixedBitmap::FixedBitmap(Window* pParent, WindowStyle nStyle)
    : Control(RSC_FIXEDBITMAP, pParent, nStyle) {}

FixedBitmap::FixedBitmap(Window* pParent, const ResId& rResId)
    : Control(pParent, internal::Typed(rResId, RSC_FIXEDBITMAP), RES_KEEPOPEN) {
  // Taken before the embedded record is touched, so that ImplEmbeddedResEnd can compare against it
  // after the Bitmap constructor has read the record. maBitmap is set only when that check
  // succeeds; otherwise it stays as default constructed.
  ULONG nErrors = internal::ResErrorCount();
  void* pRec = ImplEmbeddedRes(RSC_BITMAP);
  if (!pRec) return;
  Bitmap aBitmap{ResId(pRec)};
  if (ImplEmbeddedResEnd(pRec, nErrors)) maBitmap = aBitmap;
}

FixedBitmap::~FixedBitmap() { maBitmap = Bitmap(); }

void FixedBitmap::Paint(const Rectangle&) {
  DrawBitmap(Centred(*this, maBitmap.GetSizePixel()), maBitmap);
}

// The image's place depends on the output size, so the whole window is repainted; otherwise parts
// of the image could remain at the old centre.
void FixedBitmap::Resize() { Invalidate(); }

Bitmap FixedBitmap::ChangeBitmap(const Bitmap& rBitmap) {
  Bitmap aOld = maBitmap;
  // Setting an equal bitmap causes no repaint; the return value is the previous bitmap either way.
  if (rBitmap != maBitmap) {
    maBitmap = rBitmap;
    Invalidate();
  }
  return aOld;
}

// ==== FixedIcon ====

FixedIcon::FixedIcon(Window* pParent, WindowStyle nStyle)
    : Control(RSC_FIXEDICON, pParent, nStyle) {}

FixedIcon::FixedIcon(Window* pParent, const ResId& rResId)
    : Control(pParent, internal::Typed(rResId, RSC_FIXEDICON), RES_KEEPOPEN) {
  // Same order as in FixedBitmap: count the errors, build the icon from the embedded record, and
  // keep it only if ImplEmbeddedResEnd accepts it.
  ULONG nErrors = internal::ResErrorCount();
  void* pRec = ImplEmbeddedRes(RSC_ICON);
  if (!pRec) return;
  Icon aIcon{ResId(pRec)};
  if (ImplEmbeddedResEnd(pRec, nErrors)) maIcon = aIcon;
}

FixedIcon::~FixedIcon() { maIcon = Icon((IconStyle)5); }

void FixedIcon::Paint(const Rectangle&) {
  DrawIcon(Centred(*this, maIcon.GetSizePixel()), maIcon);
}

void FixedIcon::Resize() { Invalidate(); }

Icon FixedIcon::ChangeIcon(const Icon& rIcon) {
  Icon aOld = maIcon;
  // As with ChangeBitmap, only a different icon is stored and repainted.
  if (rIcon != maIcon) {
    maIcon = rIcon;
    Invalidate();
  }
  return aOld;
}
