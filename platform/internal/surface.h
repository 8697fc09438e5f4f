// Pixel surfaces shared inside the platform: the screen that the window manager owns and the
// presentation spaces that the graphics engine draws through onto it.
//
// Conventions between wm/ and gpi/:
// - A Surface is 32-bit XRGB (0x00RRGGBB per pel). Memory row 0 is the TOP row; a pel at PM
//   coordinates (x, y) lives in row (height - 1 - y).
// - Regions handed between the two (pixman_region32_t) are in PM device coordinates of the
//   surface: origin bottom-left, y up, boxes with x1/y1 included and x2/y2 excluded (like RECTL).
#pragma once
#include <pixman.h>

#include <atomic>
#include <cstdint>

#include "pm/types.h"

namespace pm {

// How often a surface's pels changed, so that a display knows when to present. Each thread
// counts in a slot of its own with plain stores: a locked add after every primitive would wait
// for all of the primitive's pel stores to land before the next could start. The count is the
// sum of the slots (it only grows); a slot's release store makes the pels written before it
// visible to a reader that sees the new count. Threads past the private slots share the last
// one, atomically.
class ChangeCount {
 public:
  ChangeCount() = default;
  ChangeCount(const ChangeCount&) = delete;
  ChangeCount& operator=(const ChangeCount&) = delete;
  // Called by a writer after its pels are written.
  void Bump() {
    int slot = ThreadSlot();
    std::atomic<uint64_t>& n = mSlots[slot].n;
    if (slot < kSlots - 1) n.store(n.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    else n.fetch_add(1, std::memory_order_release);
  }
  uint64_t Load() const {
    uint64_t sum = 0;
    for (const Slot& s : mSlots) sum += s.n.load(std::memory_order_acquire);
    return sum;
  }

 private:
  static constexpr int kSlots = 16;
  struct alignas(64) Slot {
    std::atomic<uint64_t> n{0};
  };
  // The calling thread's slot, the same for every surface (so each private slot has one writer).
  static int ThreadSlot();
  Slot mSlots[kSlots];
};

struct Surface {
  uint32_t* bits = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;  // bytes per memory row
  ChangeCount generation;

  uint32_t* Row(int32_t pmY) const {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(bits) +
                                       static_cast<ptrdiff_t>(height - 1 - pmY) * stride);
  }
};

// The desktop's screen surface (wm/ owns it; size from PM_SCREEN, default 1024x768).
Surface& ScreenSurface();

// The screen's damage: the pels changed since a display last took them, so that it uploads
// only those. Kept only once a display has asked for it (the headless screen never pays for
// it). Writers to the screen note what they change before they bump the generation; notes on
// other surfaces are ignored. Rectangles and regions in surface coordinates (PM orientation).
void NoteDamage(const Surface* s, LONG x0, LONG y0, LONG x1, LONG y1);
void NoteDamage(const Surface* s, const pixman_region32_t* rgn);
// Moves the damage noted so far into out (initialised by the caller) and starts keeping it.
// The first call answers the whole screen.
void TakeDamage(pixman_region32_t* out);

// Copies pels within a surface: each pel of dst (surface coordinates) takes the pel dx to the
// left and dy below it. Source and destination may overlap (scrolling, moving a window).
void CopySurfacePels(Surface& s, pixman_region32_t* dst, LONG dx, LONG dy);

// Presentation spaces over a surface, made by the window manager for WinGetPS, WinBeginPaint,
// WinGetClipPS, WinGetScreenPS and DrgGetPS; implemented by gpi/.
// (originX, originY): the window's bottom-left pel in surface coordinates; the PS's own
// coordinates are relative to it. cx, cy: the window's size. clip: where the PS may draw, in
// surface coordinates (copied; null = the whole surface).
HPS CreateSurfacePS(HAB hab, Surface* surface, LONG originX, LONG originY, LONG cx, LONG cy,
                    const pixman_region32_t* clip, HWND hwnd);
// Moves an existing surface PS (a cached window PS reused after the window moved or its
// visible region changed) and resets it to the default attributes.
void ResetSurfacePS(HPS hps, LONG originX, LONG originY, LONG cx, LONG cy,
                    const pixman_region32_t* clip);
void DestroySurfacePS(HPS hps);
// The window a surface PS was made for (0 for others).
HWND SurfacePSWindow(HPS hps);
// Where a surface PS draws: its surface, origin and current clip (copied into clipOut, which the
// caller has initialised). FALSE for an unknown handle. Lets the window manager fill and scroll
// (WinFillRect, WinScrollWindow) without the full graphics engine.
BOOL SurfacePSTarget(HPS hps, Surface** surface, LONG* originX, LONG* originY,
                     pixman_region32_t* clipOut);

}  // namespace pm
