// Screen-to-screen copies for scrolling and for the pels a moved or resized window keeps.
#include <vector>

#include "internal/scoped_region.h"
#include "internal/surface.h"

namespace pm {

void CopySurfacePels(Surface& s, pixman_region32_t* dst, LONG dx, LONG dy) {
  int n;
  pixman_box32_t* b = pixman_region32_rectangles(dst, &n);
  if (!n) return;
  // Memory rows run top-down: flip the boxes for pixman.
  std::vector<pixman_box32_t> boxes(n);
  for (int i = 0; i < n; ++i) boxes[i] = pixman_box32_t{b[i].x1, s.height - b[i].y2, b[i].x2, s.height - b[i].y1};
  ScopedRegion dev(boxes.data(), n);
  pixman_box32_t* ext = pixman_region32_extents(dev);
  int ew = ext->x2 - ext->x1, eh = ext->y2 - ext->y1;
  // Through a copy of the extents, so that overlapping source and destination do not mix.
  pixman_image_t* img = pixman_image_create_bits(PIXMAN_x8r8g8b8, s.width, s.height, s.bits, s.stride);
  pixman_image_t* tmp = pixman_image_create_bits(PIXMAN_x8r8g8b8, ew, eh, nullptr, 0);
  pixman_image_composite32(PIXMAN_OP_SRC, img, nullptr, tmp, ext->x1 - dx, ext->y1 + dy, 0, 0, 0, 0, ew, eh);
  pixman_image_set_clip_region32(img, dev);
  pixman_image_composite32(PIXMAN_OP_SRC, tmp, nullptr, img, 0, 0, 0, 0, ext->x1, ext->y1, ew, eh);
  pixman_image_unref(tmp);
  pixman_image_unref(img);
  NoteDamage(&s, dst);
  s.generation.Bump();
}

}  // namespace pm
