// A pixman region that is finished when it goes out of scope, so that no return path leaks its
// boxes. It converts to pixman_region32_t*, so the pixman calls take it as they stand.
#pragma once
#include <pixman.h>

#include <cstdint>

namespace pm {

class ScopedRegion {
 public:
  ScopedRegion() { pixman_region32_init(&mRgn); }
  // A rectangle; width and height as pixman takes them.
  ScopedRegion(int32_t x, int32_t y, uint32_t cx, uint32_t cy) {
    pixman_region32_init_rect(&mRgn, x, y, cx, cy);
  }
  ScopedRegion(const pixman_box32_t* boxes, int n) { pixman_region32_init_rects(&mRgn, boxes, n); }
  explicit ScopedRegion(const pixman_region32_t* src) {
    pixman_region32_init(&mRgn);
    pixman_region32_copy(&mRgn, const_cast<pixman_region32_t*>(src));
  }
  ~ScopedRegion() { pixman_region32_fini(&mRgn); }
  ScopedRegion(const ScopedRegion&) = delete;
  ScopedRegion& operator=(const ScopedRegion&) = delete;

  pixman_region32_t* get() { return &mRgn; }
  const pixman_region32_t* get() const { return &mRgn; }
  operator pixman_region32_t*() { return &mRgn; }
  operator const pixman_region32_t*() const { return &mRgn; }

  bool Empty() const { return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&mRgn)); }
  // Empties the region and gives its boxes back.
  void Clear() {
    pixman_region32_fini(&mRgn);
    pixman_region32_init(&mRgn);
  }

 private:
  pixman_region32_t mRgn;
};

}  // namespace pm
