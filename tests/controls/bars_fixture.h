// The status bar, splitter and more button tests: a handler recorder that reads the
// control's state during the call, and the pels of a window as it is on the screen.
#pragma once
#include <functional>
#include <vector>

#include "controls_fixture.h"

namespace ctltest {

// Pels of a platform window, rows from the top.
struct Pels {
  explicit Pels(HWND hWnd) {
    SWP aSwp{};
    WinQueryWindowPos(hWnd, &aSwp);
    mnW = aSwp.cx;
    mnH = aSwp.cy;
    maPels.resize(size_t(mnW) * size_t(mnH));
    PmTestCapture(hWnd, nullptr, reinterpret_cast<ULONG*>(maPels.data()), (ULONG)maPels.size());
  }
  uint32_t At(LONG x, LONG y) const { return maPels[size_t(y) * size_t(mnW) + size_t(x)]; }
  // Pels of rectangle [x0, x1] x [y0, y1] other than nBack.
  int CountOther(LONG x0, LONG y0, LONG x1, LONG y1, uint32_t nBack) const {
    int n = 0;
    for (LONG y = y0; y <= y1; ++y)
      for (LONG x = x0; x <= x1; ++x) n += At(x, y) != nBack;
    return n;
  }
  // The first row from the top holding a pel other than nBack within [x0, x1], or -1.
  LONG FirstRow(LONG x0, LONG x1, uint32_t nBack) const {
    for (LONG y = 0; y < mnH; ++y)
      for (LONG x = x0; x <= x1; ++x)
        if (At(x, y) != nBack) return y;
    return -1;
  }
  LONG mnW = 0, mnH = 0;
  std::vector<uint32_t> maPels;
};

// A handler that runs a function with the control it was called with.
class Handler : public LinkHdl {
 public:
  explicit Handler(std::function<void(void*)> f) : mf(std::move(f)) {}
  long Call(void* p) {
    ++mnCalls;
    mf(p);
    return 0;
  }
  Link Get() { return LINK(this, Handler, Call); }
  int mnCalls = 0;

 private:
  std::function<void(void*)> mf;
};

}  // namespace ctltest
