// The windows mode: a host window for every visible top-level window of the desktop, kept
// where the PM window is, and the host's moves, sizes, focus and close brought back as what
// the platform's own frame would do.
#include <algorithm>
#include <cstring>

#include "backend/sdl/sdl_display.h"
#include "internal/codepage.h"

namespace pm {

namespace {

// The display thread's queue (the first one made); windows of other queues are not sent to
// from the display, so that it never waits for a busy thread.
constexpr ULONG kDisplayQueue = 0x100;
// The largest frame a host may ask for, in pels: PM's coordinates are 16-bit.
constexpr LONG kMaxExtent = 32767;

bool IsFrame(HWND hwnd) {
  char cls[16] = {};
  WinQueryClassName(hwnd, sizeof cls, cls);
  return std::strcmp(cls, "#1") == 0;
}

// The top-level window that owns hwnd, directly or through its owners.
HWND OwnerFrame(HWND hwnd) {
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  for (int guard = 0; owner && guard < 64; ++guard) {
    HWND parent = WinQueryWindow(owner, QW_PARENT);
    if (parent == HWND_DESKTOP || parent == WinQueryDesktopWindow(0, 0)) return owner;
    owner = parent;
  }
  return 0;
}

std::string TitleOf(HWND hwnd) {
  if (WinQueryWindowULong(hwnd, QWL_HMQ) != kDisplayQueue) return std::string();
  char text[256] = {};
  LONG n = WinQueryWindowText(hwnd, sizeof text, text);
  return CpToUtf8(text, static_cast<size_t>(std::max<LONG>(n, 0)));
}

}  // namespace

void SdlBackend::Reconcile() {
  for (HostWindow& h : mHosts) h.seen = false;
  HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
  std::vector<HWND> tops;
  while (HWND hwnd = WinGetNextWindow(e)) tops.push_back(hwnd);
  WinEndEnumWindows(e);
  for (HWND hwnd : tops) {
    if (!WinIsWindowVisible(hwnd)) continue;
    SWP swp{};
    if (!WinQueryWindowPos(hwnd, &swp) || swp.cx <= 0 || swp.cy <= 0) continue;
    bool frame = IsFrame(hwnd);
    // Under host decorations the host draws the title bar: the PM one stays above the shown part.
    LONG cropTop = 0;
    if (frame && mDecorations) {
      if (HWND title = WinWindowFromID(hwnd, FID_TITLEBAR)) {
        SWP t{};
        if (WinQueryWindowPos(title, &t) && WinIsWindowVisible(title))
          cropTop = std::clamp<LONG>(swp.cy - t.y, 0, swp.cy - 1);
      }
    }
    RECTL shown{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy - cropTop};
    HostWindow* h = HostOf(hwnd);
    if (h && h->cropTop != cropTop) {
      DestroyHost(*h);
      h = nullptr;
    }
    if (!h) h = MakeHost(hwnd, shown, cropTop, frame, frame && mDecorations);
    if (!h) continue;
    h->seen = true;
    bool minimized = (swp.fl & SWP_MINIMIZE) != 0;
    if (minimized != h->minimized) {
      h->minimized = minimized;
      if (minimized) SDL_MinimizeWindow(h->window);
      else SDL_RestoreWindow(h->window);
      h->exposed = true;
    }
    if (shown.xLeft != h->shown.xLeft || shown.yTop != h->shown.yTop ||
        shown.xRight != h->shown.xRight || shown.yBottom != h->shown.yBottom) {
      h->shown = shown;
      h->exposed = true;
    }
    if (!minimized) PlaceHost(*h);
    if (frame) {
      std::string title = TitleOf(hwnd);
      if (!title.empty() && title != h->title) {
        h->title = title;
        SDL_SetWindowTitle(h->window, title.c_str());
      }
    }
  }
  for (size_t i = mHosts.size(); i-- > 0;)
    if (!mHosts[i].seen) DestroyHost(mHosts[i]);
  // Owned windows stay above their owner.
  for (HostWindow& h : mHosts) {
    if (!h.follows) continue;
    HWND owner = OwnerFrame(h.hwnd);
    if (owner == h.modalFor) continue;
    h.modalFor = owner;
    if (HostWindow* o = HostOf(owner)) SDL_SetWindowModalFor(h.window, o->window);
  }
  // An activation made by the program raises its host window (one the host made is there).
  HWND active = WinQueryActiveWindow(HWND_DESKTOP);
  if (active != mLastActive) {
    mLastActive = active;
    HostWindow* a = HostOf(active);
    if (a && SDL_GetKeyboardFocus() != a->window) SDL_RaiseWindow(a->window);
    mStacked.clear();  // the raise may have put the host's stacking out of PM's order
  }
  Restack(tops);
}

HostWindow* SdlBackend::MakeHost(HWND hwnd, const RECTL& shown, LONG cropTop, bool frame,
                                 bool decorated) {
  HostWindow h;
  h.hwnd = hwnd;
  h.shown = shown;
  h.cropTop = cropTop;
  h.follows = frame;
  h.hostW = std::max<int>(1, static_cast<int>(shown.xRight - shown.xLeft) * mScale);
  h.hostH = std::max<int>(1, static_cast<int>(shown.yTop - shown.yBottom) * mScale);
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (!decorated) flags |= SDL_WINDOW_BORDERLESS;
  if (decorated) flags |= SDL_WINDOW_RESIZABLE;
  // Menus, drop-down lists and other pop-ups: no focus, no task bar entry, above the rest.
  if (!frame) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
  // Made where it belongs, so that the host's first report is no move.
  h.window = SDL_CreateWindow("", mDisplay.x + static_cast<int>(shown.xLeft) * mScale,
                              mDisplay.y + static_cast<int>(mHeight - shown.yTop) * mScale, h.hostW,
                              h.hostH, flags);
  if (!h.window) return nullptr;
  h.id = SDL_GetWindowID(h.window);
  h.hostX = h.hostY = INT32_MIN;
  RememberAsked(&h.askedSize, h.hostW, h.hostH);
  mHosts.push_back(h);
  HostWindow& made = mHosts.back();
  PlaceHost(made);
  SDL_ShowWindow(made.window);
  return &made;
}

void SdlBackend::DestroyHost(HostWindow& h) {
  SDL_DestroyWindow(h.window);
  size_t i = static_cast<size_t>(&h - mHosts.data());
  mHosts.erase(mHosts.begin() + static_cast<ptrdiff_t>(i));
}

// The host moved the window: the frame moves there as the platform's own tracking moves it.
void SdlBackend::HostMoved(HostWindow& h, int x, int y) {
  if (WasAsked(h.askedPos, x, y)) return;  // the echo of our own placement
  h.askedPos.clear();
  h.hostX = x;
  h.hostY = y;
  LONG left = std::clamp<LONG>((x - mDisplay.x) / mScale, -kMaxExtent, kMaxExtent);
  LONG top = std::clamp<LONG>(mHeight - (y - mDisplay.y) / mScale, -kMaxExtent, kMaxExtent);
  LONG bottom = top - (h.shown.yTop - h.shown.yBottom);
  WinSetWindowPos(h.hwnd, 0, left, bottom, 0, 0, SWP_MOVE);
  FollowFrame(h);
}

void SdlBackend::HostResized(HostWindow& h, int w, int hgt) {
  if (WasAsked(h.askedSize, w, hgt)) return;
  h.askedSize.clear();
  h.hostW = w;
  h.hostH = hgt;
  // Sized as the frame's own tracking sizes it: within the frame's tracking limits, so that
  // zero and enormous sizes become the nearest size the frame takes.
  LONG cx = std::clamp<LONG>(w / mScale, 1, kMaxExtent);
  LONG cy = std::clamp<LONG>(hgt / mScale + h.cropTop, 1, kMaxExtent);
  TRACKINFO ti{};
  if (WinQueryWindowULong(h.hwnd, QWL_HMQ) == kDisplayQueue &&
      WinSendMsg(h.hwnd, WM_QUERYTRACKINFO, MPFROMLONG(TF_RIGHT | TF_BOTTOM), MPFROMP(&ti))) {
    cx = std::clamp<LONG>(cx, ti.ptlMinTrackSize.x, std::max(ti.ptlMinTrackSize.x, ti.ptlMaxTrackSize.x));
    cy = std::clamp<LONG>(cy, ti.ptlMinTrackSize.y, std::max(ti.ptlMinTrackSize.y, ti.ptlMaxTrackSize.y));
  }
  LONG top = h.shown.yTop;  // the host keeps the top-left corner where it was
  WinSetWindowPos(h.hwnd, 0, h.shown.xLeft, top + h.cropTop - cy, cx, cy, SWP_MOVE | SWP_SIZE);
  FollowFrame(h);
  // Whatever the frame made of it, the host follows at the next presentation.
  mShown = ~uint64_t(0);
}

// The shown part after the frame moved on the host's word, before the next reconciliation:
// the host's next report (a size after a move) starts from there.
void SdlBackend::FollowFrame(HostWindow& h) {
  SWP swp{};
  if (!WinQueryWindowPos(h.hwnd, &swp)) return;
  h.shown = RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy - h.cropTop};
}

void SdlBackend::HostFocused(HostWindow& h) {
  if (h.newlyShown) {
    h.newlyShown = false;
    return;
  }
  const HWND hwnd = h.hwnd;
  if (WinQueryActiveWindow(HWND_DESKTOP) != hwnd) WinSetActiveWindow(HWND_DESKTOP, hwnd);
  mLastActive = WinQueryActiveWindow(HWND_DESKTOP);
}

// Closing the host window asks what the system menu's Close asks: the program decides.
void SdlBackend::HostClosed(HostWindow& h) {
  WinPostMsg(h.hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

void SdlBackend::HostRestored(HostWindow& h) {
  if (!h.minimized) return;
  h.minimized = false;
  h.exposed = true;
  WinSetWindowPos(h.hwnd, 0, 0, 0, 0, 0, SWP_RESTORE);
}

}  // namespace pm
