// PolyPolygon: a list of polygons in a shared record; a private copy shares the polygons.
#include "graphics/GraphicsImpl.h"

// Copies of a poly-polygon share one counted record that owns heap-allocated Polygon objects
// through untyped pointers. Copying and assigning only move the count; the changing methods call
// MakeUnique first, so that a change stays out of other holders. Release frees the record with its
// last holder, and the record's destructor then deletes the polygons.
struct ImplPolyPolygon {
  Container maList;
  internal::ShareCount mnRefCount;
  ImplPolyPolygon(USHORT nInit, USHORT nResize) : maList(1024, nInit, nResize) {}
  // Each entry gets its own Polygon object, since both records delete their entries; the copied
  // objects still share their point records until one is changed. The count is not copied, because
  // the new record starts with its own holder.
  ImplPolyPolygon(const ImplPolyPolygon& r) : maList(1024, r.maList.GetInitSize(), r.maList.GetReSize()) {
    for (uint32_t i = 0; i < r.maList.Count(); ++i)
      maList.Insert(new Polygon(*static_cast<Polygon*>(r.maList.GetObject(i))));
  }
  ~ImplPolyPolygon() {
    for (uint32_t i = 0; i < maList.Count(); ++i) delete static_cast<Polygon*>(maList.GetObject(i));
  }
};

namespace {
void Release(ImplPolyPolygon* p) {
  if (--p->mnRefCount == 0) delete p;
}
}  // namespace

PolyPolygon::PolyPolygon(USHORT nInitSize, USHORT nResize)
    : mpImpl(new ImplPolyPolygon(nInitSize, nResize)) {}

PolyPolygon::PolyPolygon(const Polygon& rPoly) : mpImpl(new ImplPolyPolygon(16, 16)) {
  mpImpl->maList.Insert(new Polygon(rPoly));
}

PolyPolygon::PolyPolygon(USHORT nCount, const USHORT* pSizes, const Point* pPoints)
    : mpImpl(new ImplPolyPolygon(nCount ? nCount : 16, 16)) {
  // pPoints holds the polygons' points one after another: sizes 3 and 4 take points 0 to 2 and 3
  // to 6.
  for (USHORT i = 0; i < nCount; ++i) {
    mpImpl->maList.Insert(new Polygon(pSizes[i], pPoints));
    pPoints += pSizes[i];
  }
}

PolyPolygon::PolyPolygon(const PolyPolygon& r) : mpImpl(r.mpImpl) { ++mpImpl->mnRefCount; }

PolyPolygon::~PolyPolygon() { Release(mpImpl); }

PolyPolygon& PolyPolygon::operator=(const PolyPolygon& r) {
  // Counted before the release, so that assigning to itself cannot free the record.
  ++r.mpImpl->mnRefCount;
  Release(mpImpl);
  mpImpl = r.mpImpl;
  return *this;
}

void PolyPolygon::MakeUnique() {
  if (mpImpl->mnRefCount == 1) return;
  ImplPolyPolygon* pNew = new ImplPolyPolygon(*mpImpl);
  Release(mpImpl);
  mpImpl = pNew;
}

void PolyPolygon::Insert(const Polygon& rPoly, USHORT nPos) {
  MakeUnique();
  Polygon* p = new Polygon(rPoly);
  // A refused polygon is not in the list, so it must be deleted here.
  if (!mpImpl->maList.Insert(p, nPos == 0xFFFF ? CONTAINER_APPEND : uint32_t(nPos))) delete p;
}

Polygon PolyPolygon::Remove(USHORT nPos) {
  if (nPos >= Count()) return Polygon();
  MakeUnique();
  Polygon* p = static_cast<Polygon*>(mpImpl->maList.Remove(uint32_t(nPos)));
  // The copy holds the point record, which therefore outlives the deleted entry.
  Polygon aOld(*p);
  delete p;
  return aOld;
}

Polygon PolyPolygon::Replace(const Polygon& rPoly, USHORT nPos) {
  if (nPos >= Count()) return Polygon();
  MakeUnique();
  Polygon* p = static_cast<Polygon*>(mpImpl->maList.GetObject(nPos));
  Polygon aOld(*p);
  *p = rPoly;
  return aOld;
}

Polygon PolyPolygon::GetObject(USHORT nPos) const {
  Polygon* p = static_cast<Polygon*>(mpImpl->maList.GetObject(nPos));
  return p ? *p : Polygon();
}

USHORT PolyPolygon::Count() const { return USHORT(mpImpl->maList.Count()); }

void PolyPolygon::Clear() {
  MakeUnique();
  for (uint32_t i = 0; i < mpImpl->maList.Count(); ++i)
    delete static_cast<Polygon*>(mpImpl->maList.GetObject(i));
  mpImpl->maList.Clear();
}

BOOL PolyPolygon::operator==(const PolyPolygon& r) const {
  if (mpImpl == r.mpImpl) return TRUE;
  if (Count() != r.Count()) return FALSE;
  for (uint32_t i = 0; i < mpImpl->maList.Count(); ++i)
    if (*static_cast<Polygon*>(mpImpl->maList.GetObject(i)) !=
        *static_cast<Polygon*>(r.mpImpl->maList.GetObject(i)))
      return FALSE;
  return TRUE;
}
