// The screen's damage region: what changed since the display last presented.
#include <atomic>
#include <mutex>

#include "internal/scoped_region.h"
#include "internal/surface.h"

namespace pm {

namespace {

// Gathers the parts of the screen surface that were drawn on until TakeDamage hands them over and
// empties the region. Both NoteDamage forms ignore other surfaces and record nothing before the
// first TakeDamage, which turns tracking on and reports the whole screen.
struct Damage {
  std::atomic<bool> on{false};
  std::mutex m;
  ScopedRegion rgn;
};

Damage& D() {
  // Never deleted, so calls during static destruction still find the mutex and region.
  static Damage* d = new Damage;
  return *d;
}

bool Tracking(const Surface* s) {
  return s == &ScreenSurface() && D().on.load(std::memory_order_acquire);
}

}  // namespace

void NoteDamage(const Surface* s, LONG x0, LONG y0, LONG x1, LONG y1) {
  if (!s || !Tracking(s)) return;
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > s->width) x1 = s->width;
  if (y1 > s->height) y1 = s->height;
  // Tested after clipping, since the sizes below are unsigned: x from -9 to -2 becomes 0 to -2 and
  // stops here.
  if (x0 >= x1 || y0 >= y1) return;
  Damage& d = D();
  std::lock_guard<std::mutex> g(d.m);
  pixman_region32_union_rect(d.rgn, d.rgn, x0, y0, static_cast<unsigned>(x1 - x0),
                             static_cast<unsigned>(y1 - y0));
}

void NoteDamage(const Surface* s, const pixman_region32_t* rgn) {
  if (!s || !rgn || !Tracking(s)) return;
  Damage& d = D();
  std::lock_guard<std::mutex> g(d.m);
  pixman_region32_union(d.rgn, d.rgn, const_cast<pixman_region32_t*>(rgn));
  pixman_region32_intersect_rect(d.rgn, d.rgn, 0, 0, s->width, s->height);
}

void TakeDamage(pixman_region32_t* out) {
  Damage& d = D();
  Surface& s = ScreenSurface();
  std::lock_guard<std::mutex> g(d.m);
  if (!d.on.exchange(true, std::memory_order_acq_rel)) {
    pixman_box32_t all{0, 0, s.width, s.height};
    pixman_region32_reset(d.rgn, &all);
  }
  pixman_region32_copy(out, d.rgn);
  pixman_region32_clear(d.rgn);
}

}  // namespace pm
