// Brush: colour, fill colour, style and transparency, in a shared record.
#include "graphics/GraphicsImpl.h"

namespace {
// Keeps a brush's attributes in a counted record that copies share until one of them changes.
// Copying and assigning pass the record on and raise its count; the setters call MakeUnique first,
// so a change reaches this brush alone, and then return the old value. Default brushes point at
// one static record, which is neither counted nor deleted. The resource constructor builds a
// complete brush and assigns it last.
ImplBrush* StaticBrush() {
  static ImplBrush sBrush = [] {
    ImplBrush a;
    a.mbStatic = TRUE;
    return a;
  }();
  return &sBrush;
}
void Release(ImplBrush* p) {
  if (!p->mbStatic && --p->mnRefCount == 0) delete p;
}
}  // namespace

Brush::Brush() : mpImpl(StaticBrush()) {}

Brush::Brush(const Brush& r) : Resource(), mpImpl(r.mpImpl) {
  if (!mpImpl->mbStatic) ++mpImpl->mnRefCount;
}

Brush::Brush(BrushStyle eStyle) : mpImpl(new ImplBrush) { mpImpl->meStyle = eStyle; }

Brush::Brush(const Color& rColor, BrushStyle eStyle) : mpImpl(new ImplBrush) {
  mpImpl->maColor = rColor;
  mpImpl->meStyle = eStyle;
  mpImpl->mbTransparent = TRUE;
}

Brush::Brush(const Color& rColor, const Color& rFillColor, BrushStyle eStyle)
    : mpImpl(new ImplBrush) {
  mpImpl->maColor = rColor;
  mpImpl->maFillColor = rFillColor;
  mpImpl->meStyle = eStyle;
}

Brush::Brush(const Bitmap& rBitmap) : mpImpl(new ImplBrush) {
  mpImpl->meStyle = BRUSH_BITMAP;
  mpImpl->maBitmap = rBitmap;
}

Brush::~Brush() { Release(mpImpl); }

Brush& Brush::operator=(const Brush& r) {
  // Taking the new share before dropping the old one keeps the record alive when both brushes
  // already use it, as in self-assignment with a count of 1.
  if (!r.mpImpl->mbStatic) ++r.mpImpl->mnRefCount;
  Release(mpImpl);
  mpImpl = r.mpImpl;
  return *this;
}

void Brush::MakeUnique() {
  if (!mpImpl->mbStatic && mpImpl->mnRefCount == 1) return;
  ImplBrush* pNew = new ImplBrush(*mpImpl);
  // The new record has this brush as its one owner, so it starts at 1 and must be deletable even
  // when it was copied from the static record.
  pNew->mnRefCount = 1;
  pNew->mbStatic = FALSE;
  Release(mpImpl);
  mpImpl = pNew;
}

Color Brush::ChangeColor(const Color& rColor) {
  MakeUnique();
  Color aOld = mpImpl->maColor;
  mpImpl->maColor = rColor;
  return aOld;
}

Color Brush::ChangeFillColor(const Color& rColor) {
  MakeUnique();
  Color aOld = mpImpl->maFillColor;
  mpImpl->maFillColor = rColor;
  return aOld;
}

BrushStyle Brush::ChangeStyle(BrushStyle eStyle) {
  MakeUnique();
  BrushStyle eOld = mpImpl->meStyle;
  mpImpl->meStyle = eStyle;
  // A record that was a bitmap brush gives up its bitmap here, so a later ChangeStyle back to
  // BRUSH_BITMAP finds an empty one.
  if (eOld == BRUSH_BITMAP) mpImpl->maBitmap = Bitmap();
  return eOld;
}

Bitmap Brush::ChangeBitmap(const Bitmap& rBitmap) {
  MakeUnique();
  Bitmap aOld = mpImpl->maBitmap;
  mpImpl->meStyle = BRUSH_BITMAP;
  mpImpl->maBitmap = rBitmap;
  return aOld;
}

BOOL Brush::ChangeTransparent(BOOL bTransparent) {
  MakeUnique();
  BOOL bOld = mpImpl->mbTransparent;
  mpImpl->mbTransparent = bTransparent ? TRUE : FALSE;
  return bOld;
}

BOOL Brush::IsTransparent() const {
  // Solid and null styles fix the answer; the stored flag decides for the others and survives a
  // change of style.
  if (mpImpl->meStyle == BRUSH_SOLID) return FALSE;
  if (mpImpl->meStyle == BRUSH_NULL) return TRUE;
  return mpImpl->mbTransparent;
}

BOOL Brush::IsHatched() const {
  BrushStyle e = mpImpl->meStyle;
  return e != BRUSH_NULL && e != BRUSH_SOLID && e != BRUSH_BITMAP;
}

const Color& Brush::GetColor() const { return mpImpl->maColor; }
const Color& Brush::GetFillColor() const { return mpImpl->maFillColor; }
BrushStyle Brush::GetStyle() const { return mpImpl->meStyle; }
const Bitmap& Brush::GetBitmap() const { return mpImpl->maBitmap; }

BOOL Brush::operator==(const Brush& r) const {
  if (mpImpl == r.mpImpl) return TRUE;
  return mpImpl->maColor == r.mpImpl->maColor && mpImpl->maFillColor == r.mpImpl->maFillColor &&
         mpImpl->meStyle == r.mpImpl->meStyle && mpImpl->mbTransparent == r.mpImpl->mbTransparent &&
         mpImpl->maBitmap == r.mpImpl->maBitmap;
}

// Record: flags, style, transparent; then an embedded colour (flags bit 0), fill colour
// (bit 1) and bitmap (bit 2), which makes the brush a bitmap brush whatever the style said.
Brush::Brush(const ResId& rResId) : Brush() {
  internal::RecordReader aRd(RSC_BRUSH, rResId, this);
  USHORT aW[3];
  // Each early return leaves the default brush set up by the delegated constructor, since nothing
  // is assigned until the whole record is read.
  if (!aRd.IsOpen() || !aRd.Words(aW, 3)) return;
  Color aColor(COL_WHITE), aFill(COL_WHITE);
  Bitmap aBitmap;
  if ((aW[0] & 1) && !aRd.Embedded(aColor)) return;
  if ((aW[0] & 2) && !aRd.Embedded(aFill)) return;
  if ((aW[0] & 4) && !aRd.Embedded(aBitmap)) return;
  Brush aBrush(aColor, aFill, BrushStyle(BYTE(aW[1])));
  aBrush.ChangeTransparent(BYTE(aW[2]) ? TRUE : FALSE);
  if (aW[0] & 4) aBrush.ChangeBitmap(aBitmap);
  *this = aBrush;
}
