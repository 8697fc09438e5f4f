// Pen: colour, width in logical units and style, in a shared record.
#include <new>

#include "graphics/GraphicsImpl.h"

namespace {
// Holds a pen's colour, width and style in a record shared between copies and split by MakeUnique
// before a change. Default pens use one static record, which is neither counted nor deleted, so
// they need no allocation. Code that raises or lowers the count therefore tests mbStatic first.
ImplPen* StaticPen() {
  static ImplPen sPen = [] {
    ImplPen a;
    a.mbStatic = TRUE;
    return a;
  }();
  return &sPen;
}
void Release(ImplPen* p) {
  if (!p->mbStatic && --p->mnRefCount == 0) delete p;
}
}  // namespace

Pen::Pen() : mpImpl(StaticPen()) {}

Pen::Pen(const Pen& r) : Resource(), mpImpl(r.mpImpl) {
  if (!mpImpl->mbStatic) ++mpImpl->mnRefCount;
}

Pen::Pen(PenStyle eStyle) : mpImpl(new ImplPen) { mpImpl->meStyle = eStyle; }

Pen::Pen(const Color& rColor, USHORT nWidth, PenStyle eStyle) : mpImpl(new ImplPen) {
  mpImpl->maColor = rColor;
  mpImpl->mnWidth = nWidth;
  mpImpl->meStyle = eStyle;
}

Pen::~Pen() { Release(mpImpl); }

Pen& Pen::operator=(const Pen& r) {
  if (!r.mpImpl->mbStatic) ++r.mpImpl->mnRefCount;  // first, so self-assignment is safe
  Release(mpImpl);
  mpImpl = r.mpImpl;
  return *this;
}

void Pen::MakeUnique() {
  if (!mpImpl->mbStatic && mpImpl->mnRefCount == 1) return;
  ImplPen* pNew = new ImplPen(*mpImpl);
  // The copy also takes over the count and the static flag. Both must be reset, or a pen split
  // from the static record would never be freed.
  pNew->mnRefCount = 1;
  pNew->mbStatic = FALSE;
  Release(mpImpl);
  mpImpl = pNew;
}

Color Pen::ChangeColor(const Color& rColor) {
  MakeUnique();
  Color aOld = mpImpl->maColor;
  mpImpl->maColor = rColor;
  return aOld;
}

USHORT Pen::ChangeWidth(USHORT nWidth) {
  MakeUnique();
  USHORT nOld = mpImpl->mnWidth;
  mpImpl->mnWidth = nWidth;
  return nOld;
}

PenStyle Pen::ChangeStyle(PenStyle eStyle) {
  MakeUnique();
  PenStyle eOld = mpImpl->meStyle;
  mpImpl->meStyle = eStyle;
  return eOld;
}

const Color& Pen::GetColor() const { return mpImpl->maColor; }
USHORT Pen::GetWidth() const { return mpImpl->mnWidth; }
PenStyle Pen::GetStyle() const { return mpImpl->meStyle; }

BOOL Pen::operator==(const Pen& r) const {
  if (mpImpl == r.mpImpl) return TRUE;
  return mpImpl->maColor == r.mpImpl->maColor && mpImpl->mnWidth == r.mpImpl->mnWidth &&
         mpImpl->meStyle == r.mpImpl->meStyle;
}

// Record: flags, width, style; an embedded colour when flags bit 0 is set.
Pen::Pen(const ResId& rResId) : Pen() {
  // Pen() has already run, so each early return leaves the default pen. Without flag bit 0 the
  // colour stays a default Color; only the low byte of the third word becomes the style, so 0x0102
  // gives 2.
  internal::RecordReader aRd(RSC_PEN, rResId, this);
  USHORT aW[3];
  if (!aRd.IsOpen() || !aRd.Words(aW, 3)) return;
  Color aColor;
  if ((aW[0] & 1) && !aRd.Embedded(aColor)) return;
  *this = Pen(aColor, aW[1], PenStyle(BYTE(aW[2])));
}
