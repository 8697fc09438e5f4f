// Presenting: each host window takes the damaged pels of its part of the screen, scaled to
// squares of host pixels, and hands the host only those rectangles; and the host's cursor
// follows the pointer the program set.
#include <algorithm>
#include <cstring>

#include "backend/sdl/sdl_display.h"
#include "internal/surface.h"

namespace pm {

namespace {

// More rectangles than this are sent to the host as their extents.
constexpr int kMaxRects = 64;

// Copies the screen pels of box (PM coordinates) into a host surface whose (0, 0) is the
// shown rectangle's top-left, each pel as a scale x scale square.
void CopyScaled(const Surface& screen, const RECTL& shown, const pixman_box32_t& b, int scale,
                SDL_Surface* dst) {
  const int w = b.x2 - b.x1;
  const int dx = (b.x1 - shown.xLeft) * scale;
  for (int y = b.y2 - 1; y >= b.y1; --y) {
    const uint32_t* src = screen.Row(y) + b.x1;
    const int dy = (shown.yTop - 1 - y) * scale;
    uint32_t* row0 = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) +
                                                 static_cast<ptrdiff_t>(dy) * dst->pitch) + dx;
    if (scale == 1) {
      std::memcpy(row0, src, static_cast<size_t>(w) * 4);
      continue;
    }
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < scale; ++k) row0[x * scale + k] = src[x];
    for (int k = 1; k < scale; ++k)
      std::memcpy(reinterpret_cast<uint8_t*>(row0) + static_cast<ptrdiff_t>(k) * dst->pitch, row0,
                  static_cast<size_t>(w) * scale * 4);
  }
}

}  // namespace

void SdlBackend::Present() {
  UpdateCursor();
  Surface& screen = ScreenSurface();
  if (!screen.bits || screen.width != mWidth || screen.height != mHeight) return;
  // The generation first: a change noted after the damage is taken shows at the next call.
  uint64_t generation = screen.generation.Load();
  bool exposed = false;
  for (const HostWindow& h : mHosts) exposed |= h.exposed;
  if (generation == mShown && !exposed) return;
  mShown = generation;
  ScopedRegion damage;
  TakeDamage(damage);
  if (mWindowsMode) Reconcile();
  for (HostWindow& h : mHosts) Upload(h, damage);
}

void SdlBackend::Upload(HostWindow& h, const pixman_region32_t* damage) {
  if (h.minimized) return;
  SDL_Surface* dst = SDL_GetWindowSurface(h.window);
  if (!dst) return;
  const RECTL& s = h.shown;
  // The part of the screen that fits the host surface as it is now.
  LONG cx = std::min<LONG>(s.xRight - s.xLeft, dst->w / mScale);
  LONG cy = std::min<LONG>(s.yTop - s.yBottom, dst->h / mScale);
  if (cx <= 0 || cy <= 0) return;
  ScopedRegion r(s.xLeft, s.yTop - cy, static_cast<uint32_t>(cx), static_cast<uint32_t>(cy));
  if (!h.exposed) pixman_region32_intersect(r, r, const_cast<pixman_region32_t*>(damage));
  pixman_region32_intersect_rect(r, r, 0, 0, mWidth, mHeight);
  if (r.Empty()) return;
  int n;
  pixman_box32_t* boxes = pixman_region32_rectangles(r, &n);
  pixman_box32_t extents = *pixman_region32_extents(r);
  if (n > kMaxRects) {
    boxes = &extents;
    n = 1;
  }
  const bool direct = dst->format->format == SDL_PIXELFORMAT_RGB888 ||
                      dst->format->format == SDL_PIXELFORMAT_ARGB8888;
  SDL_Surface* target = dst;
  if (!direct) {
    // An unusual host format: scale into our own pels, then let SDL convert.
    target = SDL_CreateRGBSurfaceWithFormat(0, dst->w, dst->h, 32, SDL_PIXELFORMAT_RGB888);
    if (!target) return;
  }
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  std::vector<SDL_Rect> rects(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    CopyScaled(ScreenSurface(), s, boxes[i], mScale, target);
    rects[i] = SDL_Rect{(boxes[i].x1 - s.xLeft) * mScale, (s.yTop - boxes[i].y2) * mScale,
                        (boxes[i].x2 - boxes[i].x1) * mScale, (boxes[i].y2 - boxes[i].y1) * mScale};
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (!direct) {
    for (SDL_Rect& rc : rects) {
      SDL_Rect to = rc;
      SDL_BlitSurface(target, &rc, dst, &to);
    }
    SDL_FreeSurface(target);
  }
  SDL_UpdateWindowSurfaceRects(h.window, rects.data(), n);
  h.exposed = false;
}

void SdlBackend::UpdateCursor() {
  HPOINTER shown = ShownPointer();
  if (shown == mCursorShown) return;
  mCursorShown = shown;
  if (!shown) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_Cursor*& cursor = mCursors[shown];
  if (!cursor) {
    PointerShape p;
    if (!QueryPointerShape(shown, &p) || p.cx <= 0 || p.cy <= 0) {
      mCursors.erase(shown);
      SDL_ShowCursor(SDL_DISABLE);
      return;
    }
    const int w = p.cx * mScale, hgt = p.cy * mScale;
    std::vector<uint32_t> pels(static_cast<size_t>(w) * hgt);
    for (int y = 0; y < hgt; ++y)
      for (int x = 0; x < w; ++x)
        pels[static_cast<size_t>(y) * w + x] = p.argb[static_cast<size_t>(y / mScale) * p.cx + x / mScale];
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pels.data(), w, hgt, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
      cursor = SDL_CreateColorCursor(surface, p.xHot * mScale + mScale / 2, p.yHot * mScale + mScale / 2);
      SDL_FreeSurface(surface);
    }
    if (!cursor) {
      mCursors.erase(shown);
      return;
    }
  }
  SDL_SetCursor(cursor);
  SDL_ShowCursor(SDL_ENABLE);
}

void RememberAsked(std::vector<SDL_Point>* asked, int a, int b) {
  constexpr size_t kKept = 8;
  if (asked->size() == kKept) asked->erase(asked->begin());
  asked->push_back(SDL_Point{a, b});
}

bool WasAsked(const std::vector<SDL_Point>& asked, int a, int b) {
  for (const SDL_Point& p : asked)
    if (p.x == a && p.y == b) return true;
  return false;
}

// Puts a host window where its PM window is (the popups kept on the host's display).
void SdlBackend::PlaceHost(HostWindow& h) {
  int w = static_cast<int>(h.shown.xRight - h.shown.xLeft) * mScale;
  int hgt = static_cast<int>(h.shown.yTop - h.shown.yBottom) * mScale;
  int x = mDisplay.x + static_cast<int>(h.shown.xLeft) * mScale;
  int y = mDisplay.y + static_cast<int>(mHeight - h.shown.yTop) * mScale;
  if (!h.follows) {
    x = std::clamp(x, mDisplay.x, std::max(mDisplay.x, mDisplay.x + mDisplay.w - w));
    y = std::clamp(y, mDisplay.y, std::max(mDisplay.y, mDisplay.y + mDisplay.h - hgt));
  }
  if (w < 1) w = 1;
  if (hgt < 1) hgt = 1;
  if (w != h.hostW || hgt != h.hostH) {
    h.hostW = w;
    h.hostH = hgt;
    RememberAsked(&h.askedSize, w, hgt);
    SDL_SetWindowSize(h.window, w, hgt);
    h.exposed = true;
  }
  if (x != h.hostX || y != h.hostY) {
    h.hostX = x;
    h.hostY = y;
    RememberAsked(&h.askedPos, x, y);
    SDL_SetWindowPosition(h.window, x, y);
  }
}

}  // namespace pm
