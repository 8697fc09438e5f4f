// A seeded stream of mixed drawing calls rendered twice: through the span writer's fast paths
// and through the per-pel reference path. The surfaces must agree at every checkpoint.
#include <random>

#include "canvas.h"
#include "gpi/engine.h"

using gpitest::Box;
using gpitest::Canvas;
using gpitest::Move;

namespace {

// P() below draws points up to 20 pels outside this size on each side, so shapes also begin, end
// or lie wholly off the surface.
constexpr LONG kW = 128, kH = 96;

// Plays `count` calls from `seed`, recording a checksum every `every` calls.
std::vector<uint64_t> Play(uint32_t seed, int count, int every) {
  // The canvas and its presentation space are local, so attributes, clipping and pels from one run
  // cannot reach the next.
  Canvas cv(kW, kH);
  HPS h = cv.hps;
  std::mt19937 rng(seed);
  auto R = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Braced initialisers are evaluated left to right, so x always takes its random number before y.
  auto P = [&]() { return POINTL{R(-20, kW + 20), R(-20, kH + 20)}; };
  // Ten entries, matched by the fixed R(0, 9) in case 1; a longer table needs that bound raised
  // too.
  const LONG mixes[] = {FM_OVERPAINT, FM_XOR, FM_INVERT, FM_OR, FM_AND, FM_NOTXORSRC, FM_SUBTRACT,
                        FM_LEAVEALONE, FM_MERGESRCNOT, FM_ZERO};
  const LONG backMixes[] = {BM_LEAVEALONE, BM_OVERPAINT, BM_XOR, BM_AND};
  std::vector<uint64_t> sums;
  for (int i = 0; i < count; ++i) {
    // Twenty equally likely values. Cases that share a body (6 and 7, 9 and 10, 13 and 14) come up
    // twice as often, and only 19 reaches the default.
    int op = R(0, 19);
    switch (op) {
      case 0: GpiSetColor(h, static_cast<LONG>(rng() & 0xFFFFFF)); break;
      case 1: GpiSetMix(h, mixes[R(0, 9)]); break;
      case 2:
        GpiSetBackMix(h, backMixes[R(0, 3)]);
        GpiSetBackColor(h, static_cast<LONG>(rng() & 0xFFFFFF));
        break;
      case 3: GpiSetPattern(h, R(0, 19)); break;
      case 4: GpiSetLineType(h, R(0, 9)); break;
      case 5: {
        POINTL p = P();
        GpiSetPel(h, &p);
        break;
      }
      case 6:
      case 7: {
        POINTL a = P(), b = P();
        GpiMove(h, &a);
        GpiLine(h, &b);
        break;
      }
      case 8: {
        POINTL pts[6];
        for (POINTL& p : pts) p = P();
        GpiPolyLine(h, R(1, 6), pts);
        break;
      }
      case 9:
      case 10: {
        POINTL a = P();
        // The order in which these R calls run is up to the compiler, but both runs go through the
        // same compiled code, so they still see the same stream.
        Box(h, R(1, 3), a.x, a.y, a.x + R(-30, 30), a.y + R(-30, 30), R(0, 1) ? R(0, 40) : 0, R(0, 40));
        break;
      }
      case 11: {
        // Half axes may be 0 here, which gives flat or single-point ellipses; case 12 starts at 1.
        ARCPARAMS ap = {R(0, 25), R(0, 25), 0, 0};
        GpiSetArcParams(h, &ap);
        POINTL c = P();
        GpiMove(h, &c);
        GpiFullArc(h, R(1, 3), MAKEFIXED(1, 0));
        break;
      }
      case 12: {
        ARCPARAMS ap = {R(1, 30), R(1, 30), 0, 0};
        GpiSetArcParams(h, &ap);
        POINTL cp = P(), c = P();
        GpiMove(h, &cp);
        GpiPartialArc(h, &c, MAKEFIXED(1, 0), MAKEFIXED(R(0, 359), 0), MAKEFIXED(R(-360, 360), 0));
        break;
      }
      case 13:
      case 14: {
        POINTL pts[8];
        for (POINTL& p : pts) p = P();
        POLYGON pg = {static_cast<ULONG>(R(3, 8)), pts};
        // The conditional binds looser than |, so the boundary flag is drawn only for alternate
        // polygons, one in four of them.
        GpiPolygons(h, 1, &pg, R(0, 1) ? POLYGON_WINDING : POLYGON_ALTERNATE | (R(0, 3) == 0 ? POLYGON_BOUNDARY : 0),
                    R(0, 1) ? POLYGON_INCL : POLYGON_EXCL);
        break;
      }
      case 15: {
        GpiSetLineWidthGeom(h, R(0, 9));
        GpiSetLineEnd(h, R(0, 3));
        GpiSetLineJoin(h, R(0, 3));
        // Until GpiEndPath the calls build path 1 instead of painting; one of the three calls
        // after it then uses the path up.
        GpiBeginPath(h, 1);
        POINTL a = P();
        GpiMove(h, &a);
        POINTL pts[4];
        for (POINTL& p : pts) p = P();
        GpiPolyLine(h, R(1, 4), pts);
        if (R(0, 1)) GpiCloseFigure(h);
        GpiEndPath(h);
        if (R(0, 1)) GpiStrokePath(h, 1, 0);
        else if (R(0, 1)) GpiFillPath(h, 1, R(0, 1) ? FPATH_WINDING : FPATH_ALTERNATE);
        else GpiOutlinePath(h, 1, 0);
        break;
      }
      case 16: {
        // Each call below narrows the clip further. Without resets here and in case 17 it would
        // shrink towards nothing and later calls would compare blank output.
        if (R(0, 3) == 0) {
          GpiSetClipPath(h, 0, SCP_RESET);
          HRGN old;
          GpiSetClipRegion(h, 0, &old);
        }
        POINTL a = P(), b = P();
        RECTL r = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        if (R(0, 1)) GpiExcludeClipRectangle(h, &r);
        else GpiIntersectClipRectangle(h, &r);
        break;
      }
      case 17: {
        HRGN old;
        GpiSetClipRegion(h, 0, &old);
        GpiSetClipPath(h, 0, SCP_RESET);
        break;
      }
      case 18: {
        POINTL ref = P();
        GpiSetPatternRefPoint(h, &ref);
        break;
      }
      default: {
        POINTL a = P();
        Box(h, DRO_FILL, a.x, a.y, a.x + R(0, 60), a.y + R(0, 60));
        break;
      }
    }
    // With 100000 calls and a step of 5000 this records 20 sums; calls after the last full step
    // would go unchecked.
    if ((i + 1) % every == 0) sums.push_back(cv.Checksum());
  }
  return sums;
}

TEST(GpiDifferential, FastPathsMatchThePerPelReference) {
  constexpr int kCalls = 100000, kEvery = 5000;
  for (uint32_t seed : {20261222u}) {
    pm::gReferencePath = false;
    std::vector<uint64_t> fast = Play(seed, kCalls, kEvery);
    pm::gReferencePath = true;
    std::vector<uint64_t> ref = Play(seed, kCalls, kEvery);
    // Put back before the assertions, because a failing ASSERT returns at once and would leave
    // later tests on the reference path.
    pm::gReferencePath = false;
    ASSERT_EQ(fast.size(), ref.size());
    // Index 0 covers calls 1 to 5000, so the message gives the end of the stretch in which the
    // surfaces parted.
    for (size_t i = 0; i < fast.size(); ++i)
      ASSERT_EQ(fast[i], ref[i]) << "seed " << seed << ": first difference before call " << (i + 1) * kEvery;
    // The stream really changes the surface between checkpoints.
    EXPECT_NE(fast.front(), fast.back());
  }
}

}  // namespace
