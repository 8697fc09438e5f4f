// The host stacking of the windows mode: the host windows stacked as the PM z-order stacks
// their top-level windows. SDL raises a window only by focusing it, so the X windows are
// restacked directly, which leaves the focus and the active window where they are.
#include <SDL_syswm.h>

#include "backend/sdl/sdl_display.h"

namespace pm {

void SdlBackend::Restack(const std::vector<HWND>& topFirst) {
  std::vector<Uint32> order;
  for (HWND hwnd : topFirst)
    if (HostWindow* h = HostOf(hwnd)) order.push_back(h->id);
  if (order == mStacked) return;
  mStacked = order;
  if (order.size() < 2) return;
#if defined(SDL_VIDEO_DRIVER_X11)
  ::Display* dpy = nullptr;
  std::vector<::Window> xs;
  for (Uint32 id : order) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* w = SDL_GetWindowFromID(id);
    if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return;
    dpy = info.info.x11.display;
    xs.push_back(info.info.x11.window);
  }
  // Under a window manager the request goes to it, which restacks its frames to match.
  XRestackWindows(dpy, xs.data(), static_cast<int>(xs.size()));
  XFlush(dpy);
#endif
}

}  // namespace pm
