// Coordinate conversion of OutputDevice: the device's resolution, the conversion record built
// from a map mode, logic to pixel and back on every argument type, and the long conversions.
//
// Each axis multiplies by pixels per inch and the unit's numerator and divides by its
// denominator, rounding halves away from zero. While the coordinate lies below the record's
// bound the product provably fits 32 bits; beyond it the exact path runs on 128-bit
// integers, whose products of three 32-bit values never overflow.
#include <numeric>

#include "graphics/GraphicsImpl.h"

namespace {

// One logical unit as a fraction of an inch; 1/2540 is a hundredth of a millimetre.
struct UnitFactor {
  int32_t mnNum;
  int32_t mnDen;
};
// Indexed by the map unit, so the rows must keep the order of the enumeration, and units from
// MAP_PIXEL on must not reach it.
const UnitFactor kUnits[MAP_PIXEL] = {{1, 2540}, {1, 254}, {10, 254}, {100, 254}, {1, 1000},
                                      {1, 100},  {1, 10},  {1, 1},    {1, 72},    {1, 1440}};

constexpr int64_t kMax32 = 2147483647;

// Bounds below which |coordinate| keeps the 32-bit products exact.
short Bound(int64_t nHalfOf, int64_t nDiv) {
  // nDiv is the factor the coordinate is multiplied by, and nHalfOf the divisor whose half is
  // added for rounding. A factor of 120000 with divisor 254 gives (2147483647 - 127) / 120000 =
  // 17895; larger results are capped at 32767.
  int64_t nAbsDiv = nDiv < 0 ? -nDiv : nDiv;
  int64_t nHalf = (nHalfOf < 0 ? -nHalfOf : nHalfOf) / 2;
  // A bound of 0 switches the 32-bit path off, since no coordinate lies strictly between -0 and 0.
  if (nAbsDiv == 0 || nHalf > kMax32) return 0;
  int64_t n = (kMax32 - nHalf) / nAbsDiv;
  return short(n > 32767 ? 32767 : n);
}

inline int32_t Round32(int32_t nProduct, int32_t nDiv) {
  // Half the divisor is added away from zero before the truncating division: 7 / 2 becomes 8 / 2 =
  // 4, and -7 / 2 becomes -4. The divisor must not be zero, and the bound has to leave room for
  // the half.
  int32_t nHalf = (nDiv < 0 ? -nDiv : nDiv) / 2;
  return (nProduct >= 0 ? nProduct + nHalf : nProduct - nHalf) / nDiv;
}

// The exact way: the rounded quotient, or 0 when it does not fit 32 bits.
int64_t RoundExact(__int128 nProduct, __int128 nDiv) {
  // A zero divisor yields 0 here, whereas Round32 would divide by it.
  if (nDiv == 0) return 0;
  __int128 nHalf = (nDiv < 0 ? -nDiv : nDiv) / 2;
  __int128 q = (nProduct >= 0 ? nProduct + nHalf : nProduct - nHalf) / nDiv;
  if (q > kMax32 || q < -kMax32 - 1) return 0;
  return int64_t(q);
}

inline long L2PAxis(long t, int32_t p, int32_t n, int32_t d, short nBound) {
  // t has the origin included already. At 96 pixels per inch, 1000 units of 1/2540 inch give
  // (96000 + 1270) / 2540 = 38 pixels.
  if (t < nBound && t > -nBound) return Round32(int32_t(t) * p * n, d);
  return long(RoundExact(__int128(t) * p * n, d));
}

inline long P2LAxis(long v, int32_t p, int32_t n, int32_t d, short nBound) {
  // The inverse of L2PAxis, but rounding loses detail: 38 pixels give (96520 + 48) / 96 = 1005,
  // not the 1000 units they came from. The divisor n * p is formed in 32 bits, so the bound must
  // be 0 when it does not fit.
  if (v < nBound && v > -nBound) return Round32(int32_t(v) * d, n * p);
  return long(RoundExact(__int128(v) * d, __int128(n) * p));
}

// Items of the screen device through the desktop's PS.
void ScreenCaps(LONG nItem, LONG aCaps[2]) {
  // Cleared first so that a desktop without a PS yields zeros rather than stale values.
  aCaps[0] = aCaps[1] = 0;
  HPS hps = WinGetPS(HWND_DESKTOP);
  if (!hps) return;
  DevQueryCaps(GpiQueryDevice(hps), nItem, 2, aCaps);
  WinReleasePS(hps);
}

// The unit's factors times the scale's. Products that do not fit 32 bits are first reduced
// by the common factors across (the value, and so every rounded result, stays the same);
// FALSE when even that does not fit.
BOOL Scale(int32_t nNum, int32_t nDen, const Fraction& rScale, int32_t& rNum, int32_t& rDen) {
  int64_t sn = rScale.GetNumerator(), sd = rScale.GetDenominator();
  int64_t n = int64_t(nNum) * sn, d = int64_t(nDen) * sd;
  if (n > kMax32 || n < -kMax32 || d > kMax32 || d < -kMax32) {
    int64_t g1 = std::gcd(int64_t(nNum), sd), g2 = std::gcd(sn, int64_t(nDen));
    // The gcd is zero only when both values are, and it is used as a divisor below.
    if (g1 == 0) g1 = 1;
    if (g2 == 0) g2 = 1;
    // With 1/2540 and a scale of 2540/1000001 the plain denominator would be 2540002540. Taking
    // out the common 2540 leaves 1/1000001.
    n = (nNum / g1) * (sn / g2);
    d = (nDen / g2) * (sd / g1);
    // On FALSE the outputs are left unset, so the caller must test the result before reading them.
    if (n > kMax32 || n < -kMax32 || d > kMax32 || d < -kMax32) return FALSE;
  }
  rNum = int32_t(n);
  rDen = int32_t(d);
  return TRUE;
}

// Zero means not measured for the system cell and not set for the application cell.
USHORT sSysCharWidth = 0, sSysCharHeight = 0;
USHORT sAppCharWidth = 0, sAppCharHeight = 0;

}  // namespace

namespace internal {

// Multiplies in 128 bits before dividing, so intermediate overflow cannot spoil the rounding. A
// zero divisor or a result beyond 32 bits gives 0.
int64_t ExactMulDiv(int64_t nValue, int64_t nMul1, int64_t nMul2, int64_t nDiv) {
  return RoundExact(__int128(nValue) * nMul1 * nMul2, nDiv);
}

// The text box of "x" in the screen's default font; measured once.
void GetSysCharSize(USHORT& rWidth, USHORT& rHeight) {
  // Zero doubles as the mark for not measured: after a failure the outputs are zero and the next
  // call tries again.
  if (!sSysCharWidth) {
    HPS hps = WinGetScreenPS(HWND_DESKTOP);
    if (hps) {
      POINTL aBox[TXTBOX_COUNT] = {};
      char aX[2] = "x";
      if (GpiQueryTextBox(hps, 1, aX, TXTBOX_COUNT, aBox)) {
        sSysCharWidth = USHORT(aBox[TXTBOX_TOPRIGHT].x - aBox[TXTBOX_TOPLEFT].x);
        sSysCharHeight = USHORT(aBox[TXTBOX_TOPLEFT].y - aBox[TXTBOX_BOTTOMLEFT].y);
      }
      WinReleasePS(hps);
    }
  }
  rWidth = sSysCharWidth;
  rHeight = sSysCharHeight;
}

void InvalidateResAppFont();

// A new cell also invalidates the resource conversion cached for the application-font unit.
void SetAppCharSize(USHORT nWidth, USHORT nHeight) {
  sAppCharWidth = nWidth;
  sAppCharHeight = nHeight;
  InvalidateResAppFont();
}

void GetAppCharSize(USHORT& rWidth, USHORT& rHeight) {
  rWidth = sAppCharWidth;
  rHeight = sAppCharHeight;
}

namespace {
// A single cached conversion for resource coordinates. The factors belong to meUnit, and the
// resolution is the screen's, not that of a particular device.
struct ResConversion {
  short mnPPIX = 0, mnPPIY = 0;
  BOOL mbKnown = FALSE;
  MapUnit meUnit = MAP_PIXEL;
  int32_t mnNumX = 1, mnNumY = 1, mnDenX = 1, mnDenY = 1;
};
ResConversion sRes;
}  // namespace

void InvalidateResAppFont() {
  // The value stands for no real unit, so the comparison in PrepareRes fails and the factors are
  // built again.
  if (sRes.meUnit == MAP_APPFONT) sRes.meUnit = MapUnit(0xFF);  // recomputed on next use
}

namespace {

int32_t ResAxis(short v, short p, int32_t n, int32_t d) {
  // The character units have a zero denominator when the screen reports no resolution; the value
  // then passes unchanged.
  if (d == 0) return v;
  int32_t nProduct = int32_t(v) * p * n;
  return Round32(nProduct, d);
}

// Makes sRes fit the unit. The resolution is asked once, and the factors are rebuilt only when the
// unit differs from the last one.
void PrepareRes(MapUnit eUnit) {
  if (!sRes.mbKnown) {
    LONG aCaps[2];
    ScreenCaps(CAPS_HORIZONTAL_RESOLUTION, aCaps);
    // The capability is in pixels per metre; the integer division drops the fraction, so 3780
    // gives 95.
    sRes.mnPPIX = short(aCaps[0] * 10 / 394);
    sRes.mnPPIY = short(aCaps[1] * 10 / 394);
    sRes.mbKnown = TRUE;
    sRes.meUnit = MAP_PIXEL;
  }
  if (eUnit == sRes.meUnit) return;
  sRes.meUnit = eUnit;
  if (eUnit < MAP_PIXEL) {
    sRes.mnNumX = sRes.mnNumY = kUnits[eUnit].mnNum;
    sRes.mnDenX = sRes.mnDenY = kUnits[eUnit].mnDen;
  } else {
    USHORT w, h;
    GetAppCharSize(w, h);
    USHORT sw = 0, sh = 0;
    // The system cell is needed for its own unit, or to replace an application cell dimension that
    // is still zero.
    if (eUnit == MAP_SYSFONT || !w || !h) GetSysCharSize(sw, sh);
    if (eUnit == MAP_SYSFONT || !w) w = sw;
    if (eUnit == MAP_SYSFONT || !h) h = sh;
    sRes.mnNumX = w;
    sRes.mnNumY = h;
    // A unit is a quarter of the cell's width and an eighth of its height. The resolution in the
    // denominator cancels the one ResAxis multiplies by: 40 units of a cell 8 wide give 80 pixels.
    sRes.mnDenX = 4 * sRes.mnPPIX;
    sRes.mnDenY = 8 * sRes.mnPPIY;
  }
}
}  // namespace

Point ResLogicToPixel(MapUnit eUnit, const Point& rPoint) {
  // Units outside the table and the character fonts stop here, so PrepareRes can treat everything
  // from MAP_PIXEL on as a character unit.
  if (eUnit == MAP_PIXEL || eUnit > MAP_APPFONT) return rPoint;
  PrepareRes(eUnit);
  return Point(short(ResAxis(rPoint.X(), sRes.mnPPIX, sRes.mnNumX, sRes.mnDenX)),
               short(ResAxis(rPoint.Y(), sRes.mnPPIY, sRes.mnNumY, sRes.mnDenY)));
}

Size ResLogicToPixel(MapUnit eUnit, const Size& rSize) {
  // Resource coordinates have no origin, so a size converts just like a point.
  Point a = ResLogicToPixel(eUnit, Point(rSize.Width(), rSize.Height()));
  return Size(a.X(), a.Y());
}

}  // namespace internal

// ---- the device's resolution and conversion record ----

void OutputDevice::ImplQueryResolution() const {
  // The device's own PS is preferred and the desktop stands in when there is none. If both fail
  // the values stay zero, and ImplBuildMapRes then marks its records as converting nothing.
  LONG aCaps[2] = {0, 0}, aFont[2] = {0, 0};
  OutputDevice* pThis = const_cast<OutputDevice*>(this);
  if (mhPS || pThis->ImplGetPS()) {
    HDC hdc = GpiQueryDevice(mhPS);
    DevQueryCaps(hdc, CAPS_HORIZONTAL_RESOLUTION, 2, aCaps);
    DevQueryCaps(hdc, CAPS_HORIZONTAL_FONT_RES, 2, aFont);
  } else if (HPS hps = WinGetPS(HWND_DESKTOP)) {
    HDC hdc = GpiQueryDevice(hps);
    DevQueryCaps(hdc, CAPS_HORIZONTAL_RESOLUTION, 2, aCaps);
    DevQueryCaps(hdc, CAPS_HORIZONTAL_FONT_RES, 2, aFont);
    WinReleasePS(hps);
  }
  // Converts pixels per metre to pixels per inch, truncating: 3780 * 100 / 3937 gives 96.
  mnPPIX = short(aCaps[0] * 100 / 3937);
  mnPPIY = short(aCaps[1] * 100 / 3937);
  mnFontResX = short(aFont[0]);
  mnFontResY = short(aFont[1]);
  // Set even when the queries failed, so the device is not asked again on each conversion.
  mbResolutionKnown = TRUE;
}

// A record that would divide by zero (a zero scale or character size, a device without a
// resolution) or whose factors exceed 32 bits converts nothing: it is marked by a zero
// numerator.
void OutputDevice::ImplBuildMapRes(const MapMode& rMapMode, ImplMapRes& rRes) const {
  MapUnit eUnit = rMapMode.GetMapUnit();
  int32_t nNumX, nNumY, nDenX, nDenY;
  if (eUnit < MAP_PIXEL) {
    nNumX = nNumY = kUnits[eUnit].mnNum;
    nDenX = nDenY = kUnits[eUnit].mnDen;
  } else if (eUnit == MAP_PIXEL || eUnit > MAP_APPFONT) {
    nNumX = nNumY = 1;
    // The resolution as denominator cancels the one multiplied in later, so a unit is exactly one
    // pixel before the scale applies.
    nDenX = mnPPIX;
    nDenY = mnPPIY;
  } else {
    USHORT w = 0, h = 0;
    if (eUnit == MAP_APPFONT) internal::GetAppCharSize(w, h);
    // Each missing dimension of the application cell falls back to the system cell separately. For
    // the system font unit both are zero and taken from there.
    if (!w || !h) {
      USHORT sw, sh;
      internal::GetSysCharSize(sw, sh);
      if (!w) w = sw;
      if (!h) h = sh;
    }
    nNumX = w;
    nNumY = h;
    // Quarter of the width and eighth of the height, with the resolution cancelling: a cell 8 wide
    // at 96 pixels per inch gives 96 * 8 / 384 = 2 pixels per unit.
    nDenX = 4 * mnPPIX;
    nDenY = 8 * mnPPIY;
  }
  rRes.mnOrgX = rMapMode.GetOrigin().X();
  rRes.mnOrgY = rMapMode.GetOrigin().Y();
  BOOL bFits = Scale(nNumX, nDenX, rMapMode.GetScaleX(), rRes.mnNumX, rRes.mnDenX) &&
               Scale(nNumY, nDenY, rMapMode.GetScaleY(), rRes.mnNumY, rRes.mnDenY);
  // bFits has to be tested first, because a failed Scale leaves factors unset.
  if (!bFits || !rRes.mnNumX || !rRes.mnNumY || !rRes.mnDenX || !rRes.mnDenY || !mnPPIX ||
      !mnPPIY) {
    rRes.mnNumX = rRes.mnNumY = 0;
    // Zero bounds also keep both axes off the 32-bit path, which would divide by an unusable
    // factor.
    rRes.mnL2PBoundX = rRes.mnL2PBoundY = rRes.mnP2LBoundX = rRes.mnP2LBoundY = 0;
    return;
  }
  int64_t nPNX = int64_t(mnPPIX) * rRes.mnNumX, nPNY = int64_t(mnPPIY) * rRes.mnNumY;
  // Towards pixels the coordinate is multiplied by resolution times numerator, and half the
  // denominator is added.
  rRes.mnL2PBoundX = Bound(rRes.mnDenX, nPNX);
  rRes.mnL2PBoundY = Bound(rRes.mnDenY, nPNY);
  // Towards logical units the roles swap. The divisor is then the product that P2LAxis forms in 32
  // bits, so one that does not fit turns the short path off.
  rRes.mnP2LBoundX = nPNX > kMax32 || nPNX < -kMax32 ? 0 : Bound(nPNX, rRes.mnDenX);
  rRes.mnP2LBoundY = nPNY > kMax32 || nPNY < -kMax32 ? 0 : Bound(nPNY, rRes.mnDenY);
}

long OutputDevice::ImplLogicToPixelX(long nX, BOOL bOrigin) const {
  // The origin is added before scaling, as it is in logical units. Sizes pass FALSE, since a
  // distance does not move with the origin.
  return L2PAxis(bOrigin ? nX + maMapRes.mnOrgX : nX, mnPPIX, maMapRes.mnNumX, maMapRes.mnDenX,
                 maMapRes.mnL2PBoundX);
}
long OutputDevice::ImplLogicToPixelY(long nY, BOOL bOrigin) const {
  return L2PAxis(bOrigin ? nY + maMapRes.mnOrgY : nY, mnPPIY, maMapRes.mnNumY, maMapRes.mnDenY,
                 maMapRes.mnL2PBoundY);
}
long OutputDevice::ImplPixelToLogicX(long nX, BOOL bOrigin) const {
  long n = P2LAxis(nX, mnPPIX, maMapRes.mnNumX, maMapRes.mnDenX, maMapRes.mnP2LBoundX);
  // The reverse order of the other direction: scale first, then take the logical origin off.
  return bOrigin ? n - maMapRes.mnOrgX : n;
}
long OutputDevice::ImplPixelToLogicY(long nY, BOOL bOrigin) const {
  long n = P2LAxis(nY, mnPPIY, maMapRes.mnNumY, maMapRes.mnDenY, maMapRes.mnP2LBoundY);
  return bOrigin ? n - maMapRes.mnOrgY : n;
}

// ---- conversions of each type under the current record (mapping active) ----

// File-local helpers so that the per-point path inlines (members of an exported class are
// called through the symbol table from each other).
namespace {
inline Point L2PPoint(const Point& r, const ImplMapRes& m, short nPPIX, short nPPIY) {
  // The origin is added in long, so two large 16-bit values do not wrap before scaling; the result
  // is then cut to 16 bits.
  return Point(short(L2PAxis(long(r.X()) + m.mnOrgX, nPPIX, m.mnNumX, m.mnDenX, m.mnL2PBoundX)),
               short(L2PAxis(long(r.Y()) + m.mnOrgY, nPPIY, m.mnNumY, m.mnDenY, m.mnL2PBoundY)));
}
inline Point P2LPoint(const Point& r, const ImplMapRes& m, short nPPIX, short nPPIY) {
  return Point(short(P2LAxis(r.X(), nPPIX, m.mnNumX, m.mnDenX, m.mnP2LBoundX) - m.mnOrgX),
               short(P2LAxis(r.Y(), nPPIY, m.mnNumY, m.mnDenY, m.mnP2LBoundY) - m.mnOrgY));
}
}  // namespace

Point OutputDevice::ImplL2P(const Point& r) const { return L2PPoint(r, maMapRes, mnPPIX, mnPPIY); }
Point OutputDevice::ImplP2L(const Point& r) const { return P2LPoint(r, maMapRes, mnPPIX, mnPPIY); }
Rectangle OutputDevice::ImplL2P(const Rectangle& r) const {
  // RECT_EMPTY is a marker, not a coordinate. Scaling it would turn an empty rectangle into an
  // ordinary one.
  if (r.Right() == RECT_EMPTY || r.Bottom() == RECT_EMPTY) return r;
  // The corners are converted one by one and not reordered, so a negative scale leaves right
  // before left, or bottom above top.
  return Rectangle(ImplL2P(Point(r.Left(), r.Top())), ImplL2P(Point(r.Right(), r.Bottom())));
}
Rectangle OutputDevice::ImplP2L(const Rectangle& r) const {
  if (r.Right() == RECT_EMPTY || r.Bottom() == RECT_EMPTY) return r;
  return Rectangle(ImplP2L(Point(r.Left(), r.Top())), ImplP2L(Point(r.Right(), r.Bottom())));
}
Polygon OutputDevice::ImplL2P(const Polygon& r) const {
  // The copy supplies the number of points; each is then overwritten from the source.
  Polygon a(r);
  for (USHORT i = 0, n = a.GetSize(); i < n; ++i) a[i] = ImplL2P(r.GetPoint(i));
  return a;
}
Polygon OutputDevice::ImplP2L(const Polygon& r) const {
  Polygon a(r);
  for (USHORT i = 0, n = a.GetSize(); i < n; ++i) a[i] = ImplP2L(r.GetPoint(i));
  return a;
}
PolyPolygon OutputDevice::ImplL2P(const PolyPolygon& r) const {
  PolyPolygon a(r);
  // Each member polygon is converted whole and put back at its own index, so order and count stay
  // the same.
  for (USHORT i = 0, n = a.Count(); i < n; ++i) a.Replace(ImplL2P(r.GetObject(i)), i);
  return a;
}
PolyPolygon OutputDevice::ImplP2L(const PolyPolygon& r) const {
  PolyPolygon a(r);
  for (USHORT i = 0, n = a.Count(); i < n; ++i) a.Replace(ImplP2L(r.GetObject(i)), i);
  return a;
}
Region OutputDevice::ImplL2P(const Region& r) const {
  switch (r.GetType()) {
    case REGION_RECTANGLE: return Region(ImplL2P(r.GetRect()));
    case REGION_POLYGON: return Region(ImplL2P(r.GetPolygon()));
    case REGION_POLYPOLYGON: return Region(ImplL2P(r.GetPolyPolygon()));
    // The remaining types hold no coordinates that are converted here, so they are returned as
    // they are.
    default: return r;
  }
}
Region OutputDevice::ImplP2L(const Region& r) const {
  switch (r.GetType()) {
    case REGION_RECTANGLE: return Region(ImplP2L(r.GetRect()));
    case REGION_POLYGON: return Region(ImplP2L(r.GetPolygon()));
    case REGION_POLYPOLYGON: return Region(ImplP2L(r.GetPolyPolygon()));
    default: return r;
  }
}

// ---- public conversions ----

Point OutputDevice::LogicToPixel(const Point& r) const {
  return mbMapActive ? L2PPoint(r, maMapRes, mnPPIX, mnPPIY) : r;
}
Size OutputDevice::LogicToPixel(const Size& r) const {
  // A size is a distance and passes FALSE for the origin, unlike points and shapes.
  if (!mbMapActive) return r;
  return Size(short(ImplLogicToPixelX(r.Width(), FALSE)),
              short(ImplLogicToPixelY(r.Height(), FALSE)));
}
Rectangle OutputDevice::LogicToPixel(const Rectangle& r) const {
  return mbMapActive ? ImplL2P(r) : r;
}
Polygon OutputDevice::LogicToPixel(const Polygon& r) const { return mbMapActive ? ImplL2P(r) : r; }
PolyPolygon OutputDevice::LogicToPixel(const PolyPolygon& r) const {
  return mbMapActive ? ImplL2P(r) : r;
}
Region OutputDevice::LogicToPixel(const Region& r) const { return mbMapActive ? ImplL2P(r) : r; }
Point OutputDevice::PixelToLogic(const Point& r) const {
  return mbMapActive ? P2LPoint(r, maMapRes, mnPPIX, mnPPIY) : r;
}
Size OutputDevice::PixelToLogic(const Size& r) const {
  if (!mbMapActive) return r;
  return Size(short(ImplPixelToLogicX(r.Width(), FALSE)),
              short(ImplPixelToLogicY(r.Height(), FALSE)));
}
Rectangle OutputDevice::PixelToLogic(const Rectangle& r) const {
  return mbMapActive ? ImplP2L(r) : r;
}
Polygon OutputDevice::PixelToLogic(const Polygon& r) const { return mbMapActive ? ImplP2L(r) : r; }
PolyPolygon OutputDevice::PixelToLogic(const PolyPolygon& r) const {
  return mbMapActive ? ImplP2L(r) : r;
}
Region OutputDevice::PixelToLogic(const Region& r) const { return mbMapActive ? ImplP2L(r) : r; }

// ---- under an explicit map mode: the device's record is saved, rebuilt and restored ----

void OutputDevice::ImplEnterMapMode(const MapMode& rMapMode, ImplMapRes& rSaved,
                                    BOOL& rSavedActive) const {
  // The resolution has to be known before the record is built, because the character and pixel
  // units use it as a divisor.
  if (!mbResolutionKnown) ImplQueryResolution();
  rSaved = maMapRes;
  rSavedActive = mbMapActive;
  ImplBuildMapRes(rMapMode, maMapRes);
  // A degenerate mode switches mapping off for the time being, which makes the macro below return
  // its argument unchanged.
  mbMapActive = maMapRes.mnNumX != 0;
}

// Must follow every ImplEnterMapMode with the values it saved; otherwise later calls on the device
// would convert with the borrowed record.
void OutputDevice::ImplLeaveMapMode(const ImplMapRes& rSaved, BOOL bSavedActive) const {
  maMapRes = rSaved;
  mbMapActive = bSavedActive;
}

// Expr is evaluated between entering and leaving, so the ordinary helpers see the explicit record.
// An identity mode returns before the device's state is touched.
#define QX_EXPLICIT_MAP(Type, Name, Impl, Expr)                             \
  Type OutputDevice::Name(const Type& r, const MapMode& rMapMode) const {   \
    if (rMapMode.IsIdentity()) return r;                                    \
    ImplMapRes aSaved;                                                      \
    BOOL bSaved;                                                            \
    ImplEnterMapMode(rMapMode, aSaved, bSaved);                             \
    Type aResult = mbMapActive ? Expr : r;                                  \
    ImplLeaveMapMode(aSaved, bSaved);                                       \
    return aResult;                                                         \
  }

// The shapes share the Impl helpers. Size has none, so its two entries spell out the axis calls
// without the origin.
QX_EXPLICIT_MAP(Point, LogicToPixel, ImplL2P, ImplL2P(r))
QX_EXPLICIT_MAP(Rectangle, LogicToPixel, ImplL2P, ImplL2P(r))
QX_EXPLICIT_MAP(Polygon, LogicToPixel, ImplL2P, ImplL2P(r))
QX_EXPLICIT_MAP(PolyPolygon, LogicToPixel, ImplL2P, ImplL2P(r))
QX_EXPLICIT_MAP(Region, LogicToPixel, ImplL2P, ImplL2P(r))
QX_EXPLICIT_MAP(Point, PixelToLogic, ImplP2L, ImplP2L(r))
QX_EXPLICIT_MAP(Rectangle, PixelToLogic, ImplP2L, ImplP2L(r))
QX_EXPLICIT_MAP(Polygon, PixelToLogic, ImplP2L, ImplP2L(r))
QX_EXPLICIT_MAP(PolyPolygon, PixelToLogic, ImplP2L, ImplP2L(r))
QX_EXPLICIT_MAP(Region, PixelToLogic, ImplP2L, ImplP2L(r))
QX_EXPLICIT_MAP(Size, LogicToPixel, _,
                Size(short(ImplLogicToPixelX(r.Width(), FALSE)),
                     short(ImplLogicToPixelY(r.Height(), FALSE))))
QX_EXPLICIT_MAP(Size, PixelToLogic, _,
                Size(short(ImplPixelToLogicX(r.Width(), FALSE)),
                     short(ImplPixelToLogicY(r.Height(), FALSE))))
#undef QX_EXPLICIT_MAP

// ---- setting the map mode ----

MapMode OutputDevice::ChangeMapMode(const MapMode& rMapMode) {
  MapMode aOld = maMapMode;
  // Recorded before the comparison below, so the metafile gets the call even when the mode does
  // not change.
  if (mpMetaFile) {
    internal::MetaRecord aRec{internal::MetaKind::Map};
    aRec.mpMapMode = &rMapMode;
    ImplRecord(aRec);
  }
  // An equal mode is skipped only once the resolution is known, because the conversion record has
  // not been built before that.
  if (rMapMode == maMapMode && mbResolutionKnown) return aOld;
  BOOL bWasKnown = mbResolutionKnown;
  if (!mbResolutionKnown) ImplQueryResolution();
  BOOL bWasActive = mbMapActive;
  maMapMode = rMapMode;
  mbMapActive = !rMapMode.IsIdentity();
  if (mbMapActive) {
    // When just the origin moved, factors and bounds stay valid: two fields change, and pen, font
    // and clip are not realised again. An inactive old mode does not qualify, as its record may
    // hold no usable factors.
    if (bWasKnown && bWasActive && rMapMode.GetMapUnit() == aOld.GetMapUnit() &&
        rMapMode.GetScaleX() == aOld.GetScaleX() && rMapMode.GetScaleY() == aOld.GetScaleY()) {
      maMapRes.mnOrgX = rMapMode.GetOrigin().X();
      maMapRes.mnOrgY = rMapMode.GetOrigin().Y();
      return aOld;
    }
    ImplBuildMapRes(rMapMode, maMapRes);
    // maMapMode keeps the requested mode although nothing is converted under it.
    if (!maMapRes.mnNumX) mbMapActive = FALSE;  // a degenerate map mode converts nothing
  }
  // These steps work from the new conversion, so they must follow the final values of the record
  // and of mbMapActive.
  ImplRealizePen();
  ImplRealizeFontColors();
  ImplRealizeClip();
  return aOld;
}

// ---- long conversions ----

LPoint LongLogicToPixel(OutputDevice* pDev, const LPoint& rPoint) {
  // Without a device or an active mapping, logical units and pixels are the same.
  if (!pDev || !pDev->mbMapActive) return rPoint;
  const ImplMapRes& r = pDev->maMapRes;
  // Takes the exact way without looking at the 16-bit bounds. The origin is added in 64 bits, and
  // a result beyond 32 bits becomes 0.
  return LPoint(int32_t(internal::ExactMulDiv(int64_t(rPoint.X()) + r.mnOrgX, pDev->mnPPIX,
                                              r.mnNumX, r.mnDenX)),
                int32_t(internal::ExactMulDiv(int64_t(rPoint.Y()) + r.mnOrgY, pDev->mnPPIY,
                                              r.mnNumY, r.mnDenY)));
}

LPoint LongPixelToLogic(OutputDevice* pDev, const LPoint& rPoint) {
  if (!pDev || !pDev->mbMapActive) return rPoint;
  const ImplMapRes& r = pDev->maMapRes;
  // The divisor is a product too, so it is formed in 128 bits here instead of going through
  // ExactMulDiv, which takes a 64-bit divisor.
  int64_t x = RoundExact(__int128(rPoint.X()) * r.mnDenX, __int128(r.mnNumX) * pDev->mnPPIX);
  int64_t y = RoundExact(__int128(rPoint.Y()) * r.mnDenY, __int128(r.mnNumY) * pDev->mnPPIY);
  // The origin is taken off in 32 bits, as the coordinates are.
  return LPoint(int32_t(uint32_t(x) - uint32_t(r.mnOrgX)), int32_t(uint32_t(y) - uint32_t(r.mnOrgY)));
}
