// Polygon: a point list in a shared record. The points lie contiguously so that the
// indexing operator can hand out a reference and the device converts them in one pass.
#include <vector>

#include "graphics/GraphicsImpl.h"

// Holds a polygon's points in a counted record, so that copying a polygon only raises the count.
// Methods that may change points detach first through MakeUnique, which copies the points when
// another holder exists; readers use the shared record directly. The last holder's Release deletes
// the record.
struct ImplPolygon {
  std::vector<Point> maPoints;
  internal::ShareCount mnRefCount;
};

namespace {
void Release(ImplPolygon* p) {
  if (--p->mnRefCount == 0) delete p;
}
}  // namespace

Polygon::Polygon(USHORT nCount) : mpImpl(new ImplPolygon) { mpImpl->maPoints.resize(nCount); }

Polygon::Polygon(USHORT nCount, const Point* pPoints) : mpImpl(new ImplPolygon) {
  mpImpl->maPoints.assign(pPoints, pPoints + nCount);
}

Polygon::Polygon(const Polygon& r) : mpImpl(r.mpImpl) { ++mpImpl->mnRefCount; }

Polygon::Polygon(const Rectangle& rRect) : mpImpl(new ImplPolygon) {
  if (rRect.IsEmpty()) return;  // no points
  Point aTL = rRect.TopLeft();
  // The first corner is repeated to close the outline: corners (0,0) and (10,5) give (0,0),
  // (10,0), (10,5), (0,5), (0,0).
  mpImpl->maPoints = {aTL, rRect.TopRight(), rRect.BottomRight(), rRect.BottomLeft(), aTL};
}

Polygon::~Polygon() { Release(mpImpl); }

Polygon& Polygon::operator=(const Polygon& r) {
  // Raised first, or self-assignment by the only holder would delete the record before it is taken
  // over.
  ++r.mpImpl->mnRefCount;
  Release(mpImpl);
  mpImpl = r.mpImpl;
  return *this;
}

void Polygon::MakeUnique() {
  if (mpImpl->mnRefCount == 1) return;
  ImplPolygon* pNew = new ImplPolygon;
  pNew->maPoints = mpImpl->maPoints;
  Release(mpImpl);
  mpImpl = pNew;
}

Point Polygon::ChangePoint(const Point& rPoint, USHORT nIndex) {
  if (nIndex >= mpImpl->maPoints.size()) return Point();
  MakeUnique();
  Point aOld = mpImpl->maPoints[nIndex];
  mpImpl->maPoints[nIndex] = rPoint;
  return aOld;
}

Point Polygon::GetPoint(USHORT nIndex) const {
  return nIndex < mpImpl->maPoints.size() ? mpImpl->maPoints[nIndex] : Point();
}

USHORT Polygon::ChangeSize(USHORT nCount) {
  USHORT nOld = GetSize();
  MakeUnique();
  mpImpl->maPoints.resize(nCount);
  return nOld;
}

USHORT Polygon::GetSize() const { return USHORT(mpImpl->maPoints.size()); }

void Polygon::Clear() {
  MakeUnique();
  mpImpl->maPoints.clear();
}

Point& Polygon::operator[](USHORT nIndex) {
  // The caller may write through the reference, so the record is detached even for a mere read;
  // nIndex must be below the size.
  MakeUnique();
  return mpImpl->maPoints[nIndex];
}

BOOL Polygon::operator==(const Polygon& r) const {
  return mpImpl == r.mpImpl || mpImpl->maPoints == r.mpImpl->maPoints;
}

const Point* Polygon::ImplGetConstPointAry() const {
  return mpImpl->maPoints.empty() ? nullptr : mpImpl->maPoints.data();
}
