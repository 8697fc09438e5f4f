// MapMode: unit, origin and scales of logical coordinates, in a shared record.
#include "graphics/GraphicsImpl.h"

namespace {
// Keeps unit, origin and scales in a reference-counted record that copies of a MapMode share until
// one of them changes. Default objects all point to one static record, which is neither counted
// nor deleted. Each Change method first calls MakeUnique, so that a write reaches no other holder,
// and returns the previous value.
ImplMapMode* StaticMapMode() {
  static ImplMapMode sMap = [] {
    ImplMapMode a;
    a.mbStatic = TRUE;
    return a;
  }();
  return &sMap;
}
void Release(ImplMapMode* p) {
  if (!p->mbStatic && --p->mnRefCount == 0) delete p;
}
}  // namespace

MapMode::MapMode() : mpImpl(StaticMapMode()) {}

MapMode::MapMode(const MapMode& r) : Resource(), mpImpl(r.mpImpl) {
  if (!mpImpl->mbStatic) ++mpImpl->mnRefCount;
}

MapMode::MapMode(MapUnit eUnit) : mpImpl(new ImplMapMode) { mpImpl->meUnit = eUnit; }

MapMode::MapMode(MapUnit eUnit, const Point& rOrigin, const Fraction& rScaleX,
                 const Fraction& rScaleY)
    : mpImpl(new ImplMapMode) {
  mpImpl->meUnit = eUnit;
  mpImpl->maOrigin = rOrigin;
  mpImpl->maScaleX = rScaleX;
  mpImpl->maScaleY = rScaleY;
}

MapMode::~MapMode() { Release(mpImpl); }

MapMode& MapMode::operator=(const MapMode& r) {
  // Counting up before Release keeps the record alive when an object with the sole reference is
  // assigned to itself.
  if (!r.mpImpl->mbStatic) ++r.mpImpl->mnRefCount;
  Release(mpImpl);
  mpImpl = r.mpImpl;
  return *this;
}

// A static record is copied even when just one object uses it, since writing to it would change
// the default for all.
void MapMode::MakeUnique() {
  if (!mpImpl->mbStatic && mpImpl->mnRefCount == 1) return;
  ImplMapMode* pNew = new ImplMapMode(*mpImpl);
  // The copy took over the count and the static flag; a count of 3 copied along would never reach
  // zero.
  pNew->mnRefCount = 1;
  pNew->mbStatic = FALSE;
  Release(mpImpl);
  mpImpl = pNew;
}

MapUnit MapMode::ChangeMapUnit(MapUnit eUnit) {
  MakeUnique();
  MapUnit eOld = mpImpl->meUnit;
  mpImpl->meUnit = eUnit;
  return eOld;
}

Point MapMode::ChangeOrigin(const Point& rOrigin) {
  MakeUnique();
  Point aOld = mpImpl->maOrigin;
  mpImpl->maOrigin = rOrigin;
  return aOld;
}

Fraction MapMode::ChangeScaleX(const Fraction& rScale) {
  MakeUnique();
  Fraction aOld = mpImpl->maScaleX;
  mpImpl->maScaleX = rScale;
  return aOld;
}

Fraction MapMode::ChangeScaleY(const Fraction& rScale) {
  MakeUnique();
  Fraction aOld = mpImpl->maScaleY;
  mpImpl->maScaleY = rScale;
  return aOld;
}

MapUnit MapMode::GetMapUnit() const { return mpImpl->meUnit; }
// The reference points into the record and may dangle after a Change call or an assignment.
const Point& MapMode::GetOrigin() const { return mpImpl->maOrigin; }
const Fraction& MapMode::GetScaleX() const { return mpImpl->maScaleX; }
const Fraction& MapMode::GetScaleY() const { return mpImpl->maScaleY; }

BOOL MapMode::operator==(const MapMode& r) const {
  if (mpImpl == r.mpImpl) return TRUE;
  return mpImpl->meUnit == r.mpImpl->meUnit && mpImpl->maOrigin == r.mpImpl->maOrigin &&
         mpImpl->maScaleX == r.mpImpl->maScaleX && mpImpl->maScaleY == r.mpImpl->maScaleY;
}

// Compares by value, so a separate record with default contents counts as identity too.
BOOL MapMode::IsIdentity() const { return *this == MapMode(); }

// Record: unit, origin x and y, scale x numerator and denominator, scale y numerator and
// denominator; the scale terms are signed 16-bit.
MapMode::MapMode(const ResId& rResId) : MapMode() {
  internal::RecordReader aRd(RSC_MAPMODE, rResId, this);
  USHORT aW[7];
  // The delegated constructor has already set the default record, so an early return leaves a
  // valid object.
  if (!aRd.IsOpen() || !aRd.Words(aW, 7)) return;
  BYTE nUnit = BYTE(aW[0]);
  if (nUnit > MAP_APPFONT) {
    aRd.Fail();
    return;
  }
  *this = MapMode(MapUnit(nUnit), Point(short(aW[1]), short(aW[2])),
                  Fraction(long(short(aW[3])), long(short(aW[4]))),
                  Fraction(long(short(aW[5])), long(short(aW[6]))));
}
