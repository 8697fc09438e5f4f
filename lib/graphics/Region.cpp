// Region: a rectangle, polygon or poly-polygon in logical coordinates, or empty (no record).
#include "graphics/GraphicsImpl.h"

// Keeps a shape in a counted record in which meType selects the one member that holds it; a null
// record stands for the empty region. Copies share the record, and Intersect and Move detach
// through MakeUnique before changing it. Cutting a rectangle changes the shape itself, while for
// polygons the cut is kept beside the unclipped shape, to be asked for through HasIntersectRect
// and GetIntersectRect.
struct ImplRegion {
  internal::ShareCount mnRefCount;
  RegionType meType = REGION_RECTANGLE;
  Rectangle maRect;
  Polygon maPoly;
  PolyPolygon maPolyPoly;
  BOOL mbIntersect = FALSE;
  Rectangle maIntersectRect = Rectangle(0, 0, RECT_EMPTY, RECT_EMPTY);
};

namespace {
void Release(ImplRegion* p) {
  if (p && --p->mnRefCount == 0) delete p;
}

// Grows the box l, t, r, b by the polygon's points, and can be called once per polygon. The first
// point sets all four edges, as starting from 0 would pull the box to the origin: (5,7) and (2,9)
// give 2, 7, 5, 9.
void Extend(const Polygon& rPoly, BOOL& rAny, long& l, long& t, long& r, long& b) {
  const Point* p = rPoly.ImplGetConstPointAry();
  for (USHORT i = 0, n = rPoly.GetSize(); i < n; ++i) {
    if (!rAny) {
      l = r = p[i].X();
      t = b = p[i].Y();
      rAny = TRUE;
      continue;
    }
    if (p[i].X() < l) l = p[i].X();
    if (p[i].X() > r) r = p[i].X();
    if (p[i].Y() < t) t = p[i].Y();
    if (p[i].Y() > b) b = p[i].Y();
  }
}

Polygon Moved(const Polygon& rPoly, short nDX, short nDY) {
  Polygon aPoly(rPoly);
  // The first indexing detaches aPoly from rPoly, so the source keeps its points.
  for (USHORT i = 0, n = aPoly.GetSize(); i < n; ++i) aPoly[i].Move(nDX, nDY);
  return aPoly;
}
}  // namespace

Region::Region(const Rectangle& rRect) : mpImpl(nullptr) {
  if (rRect.Right() == RECT_EMPTY || rRect.Bottom() == RECT_EMPTY) return;
  mpImpl = new ImplRegion;
  mpImpl->maRect = rRect;
}

Region::Region(const Polygon& rPoly) : mpImpl(new ImplRegion) {
  mpImpl->meType = REGION_POLYGON;
  mpImpl->maPoly = rPoly;
}

Region::Region(const PolyPolygon& rPolyPoly) : mpImpl(new ImplRegion) {
  mpImpl->meType = REGION_POLYPOLYGON;
  mpImpl->maPolyPoly = rPolyPoly;
}

Region::Region(const Region& r) : mpImpl(r.mpImpl) {
  if (mpImpl) ++mpImpl->mnRefCount;
}

Region::~Region() { Release(mpImpl); }

Region& Region::operator=(const Region& r) {
  if (r.mpImpl) ++r.mpImpl->mnRefCount;
  Release(mpImpl);
  mpImpl = r.mpImpl;
  return *this;
}

void Region::MakeUnique() {
  if (!mpImpl || mpImpl->mnRefCount == 1) return;
  ImplRegion* pNew = new ImplRegion(*mpImpl);
  // The record's copy took over the old count, but has just this one holder.
  pNew->mnRefCount = 1;
  Release(mpImpl);
  mpImpl = pNew;
}

RegionType Region::GetType() const { return mpImpl ? mpImpl->meType : REGION_EMPTY; }

Rectangle Region::GetBoundRect() const {
  if (!mpImpl) return Rectangle(0, 0, RECT_EMPTY, RECT_EMPTY);
  if (mpImpl->meType == REGION_RECTANGLE) return mpImpl->maRect;
  BOOL bAny = FALSE;
  long l = 0, t = 0, r = 0, b = 0;
  if (mpImpl->meType == REGION_POLYGON) {
    Extend(mpImpl->maPoly, bAny, l, t, r, b);
  } else {
    for (USHORT i = 0, n = mpImpl->maPolyPoly.Count(); i < n; ++i)
      Extend(mpImpl->maPolyPoly.GetObject(i), bAny, l, t, r, b);
  }
  if (!bAny) return Rectangle();
  return Rectangle(short(l), short(t), short(r), short(b));
}

void Region::Intersect(const Rectangle& rRect) {
  if (!mpImpl) return;
  MakeUnique();
  if (mpImpl->meType == REGION_RECTANGLE) {
    mpImpl->maRect.Intersection(rRect);
    if (mpImpl->maRect.IsEmpty()) {
      // An emptied rectangle becomes the null record, so GetType answers REGION_EMPTY.
      Release(mpImpl);
      mpImpl = nullptr;
    }
    return;
  }
  if (mpImpl->mbIntersect) {
    mpImpl->maIntersectRect.Intersection(rRect);
  } else {
    // The first cut is stored as given, because intersecting with the initial empty rectangle
    // would leave nothing; later cuts narrow it, so x ranges 0 to 10 and 5 to 20 leave 5 to 10.
    mpImpl->maIntersectRect = rRect;
    mpImpl->mbIntersect = TRUE;
  }
}

void Region::Move(short nDX, short nDY) {
  if (!mpImpl) return;
  MakeUnique();
  switch (mpImpl->meType) {
    case REGION_RECTANGLE: mpImpl->maRect.Move(nDX, nDY); break;
    case REGION_POLYGON: mpImpl->maPoly = Moved(mpImpl->maPoly, nDX, nDY); break;
    default: {
      // GetObject hands out copies, so the moved polygons are collected in a new list that
      // replaces the old one in the same order.
      PolyPolygon aNew;
      for (USHORT i = 0, n = mpImpl->maPolyPoly.Count(); i < n; ++i)
        aNew.Insert(Moved(mpImpl->maPolyPoly.GetObject(i), nDX, nDY));
      mpImpl->maPolyPoly = aNew;
      break;
    }
  }
}

Rectangle Region::GetRect() const {
  return GetType() == REGION_RECTANGLE ? mpImpl->maRect : Rectangle();
}
Polygon Region::GetPolygon() const {
  return GetType() == REGION_POLYGON ? mpImpl->maPoly : Polygon();
}
PolyPolygon Region::GetPolyPolygon() const {
  return GetType() == REGION_POLYPOLYGON ? mpImpl->maPolyPoly : PolyPolygon();
}
BOOL Region::HasIntersectRect() const { return mpImpl && mpImpl->mbIntersect; }
Rectangle Region::GetIntersectRect() const {
  return mpImpl ? mpImpl->maIntersectRect : Rectangle(0, 0, RECT_EMPTY, RECT_EMPTY);
}

BOOL Region::operator==(const Region& r) const {
  if (mpImpl == r.mpImpl) return TRUE;
  if (!mpImpl || !r.mpImpl) return FALSE;
  if (mpImpl->meType != r.mpImpl->meType) return FALSE;
  switch (mpImpl->meType) {
    case REGION_RECTANGLE: return mpImpl->maRect == r.mpImpl->maRect;
    case REGION_POLYGON: return mpImpl->maPoly == r.mpImpl->maPoly;
    default: return mpImpl->maPolyPoly == r.mpImpl->maPolyPoly;
  }
}
