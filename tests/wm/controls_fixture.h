// The standard controls under test: a client window that owns them and records what they
// send, subclasses that record what reaches the controls, and window captures.
#pragma once
#include <map>

#include "pm_controls.h"
#include "wm/controls/controls.h"
#include "wm_fixture.h"

namespace wmtest {

// Records into gLog (marked with kSubclassed in the high bit of msg) and passes on.
inline constexpr ULONG kSubclassed = 0x80000000u;
inline std::map<HWND, PFNWP>& SavedProcs() {
  static std::map<HWND, PFNWP> m;
  return m;
}
inline MRESULT EXPENTRY SubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  gLog.push_back(Msg{hwnd, msg | kSubclassed, mp1, mp2});
  return SavedProcs()[hwnd](hwnd, msg, mp1, mp2);
}
inline void Subclass(HWND hwnd) { SavedProcs()[hwnd] = WinSubclassWindow(hwnd, SubclassProc); }

class ControlTest : public WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    mClient = Top(100, 100, 400, 300);
    SetPaintColor(mClient, 0xD0D0D0);
    WinSetActiveWindow(HWND_DESKTOP, mClient);
    Run();
    gLog.clear();
  }
  HWND Ctl(PCSZ cls, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy, ULONG id = 10,
           PVOID pres = nullptr) {
    return WinCreateWindow(mClient, cls, text, style | WS_VISIBLE, x, y, cx, cy, mClient,
                           HWND_BOTTOM, id, nullptr, pres);
  }
  // WM_CONTROL codes the client received from control id.
  std::vector<USHORT> Codes(USHORT id) const {
    std::vector<USHORT> out;
    for (const Msg& m : Of(WM_CONTROL, mClient))
      if (SHORT1FROMMP(m.mp1) == id) out.push_back(SHORT2FROMMP(m.mp1));
    return out;
  }
  std::vector<Msg> Seen(ULONG msg, HWND hwnd) const { return Of(msg | kSubclassed, hwnd); }
  // The pels of a window as shown, top row first.
  std::vector<ULONG> Shot(HWND hwnd, LONG* cx = nullptr, LONG* cy = nullptr) {
    Run();
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    std::vector<ULONG> pels(static_cast<size_t>(r.xRight * r.yTop));
    PmTestCapture(hwnd, nullptr, pels.data(), static_cast<ULONG>(pels.size()));
    if (cx) *cx = r.xRight;
    if (cy) *cy = r.yTop;
    return pels;
  }
  // Screen point of a window point.
  POINTL At(HWND hwnd, LONG x, LONG y) {
    POINTL p{x, y};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
    return p;
  }
  void MoveTo(HWND hwnd, LONG x, LONG y) {
    POINTL p = At(hwnd, x, y);
    PmTestMouseMove(p.x, p.y);
    Run();
  }
  HWND mClient = 0;
};

// Pels of one colour in a capture.
inline size_t CountColor(const std::vector<ULONG>& pels, ULONG rgb) {
  size_t n = 0;
  for (ULONG p : pels) n += (p & 0xFFFFFF) == rgb;
  return n;
}

}  // namespace wmtest
