// A few windows of one registered class that paint framed rectangles and follow the mouse.
//   pm_windows --out DIR    headless: drives the mouse itself and writes the screens as PNG
//   pm_windows --display    on a display (PM_DISPLAY=sdl); Esc or closing ends it
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "pm/pm.h"
#include "pm/testing.h"

namespace {

constexpr const char* kClass = "PmExampleBox";
constexpr ULONG kFollower = 10;  // id of each window's marker child

struct Box {
  LONG color;
};

// Window words: the box's colour at offset 0.
LONG ColorOf(HWND hwnd) { return static_cast<LONG>(WinQueryWindowULong(hwnd, 0)); }

void FillRgb(HPS hps, LONG x1, LONG y1, LONG x2, LONG y2, LONG rgb) {
  RECTL r{x1, y1, x2, y2};
  WinFillRect(hps, &r, rgb);
}

MRESULT EXPENTRY BoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: {
      RECTL upd, all;
      HPS hps = WinBeginPaint(hwnd, 0, &upd);
      GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
      WinQueryWindowRect(hwnd, &all);
      if (WinQueryWindowUShort(hwnd, QWS_ID) == kFollower) {
        FillRgb(hps, 0, 0, all.xRight, all.yTop, 0x202020);
        FillRgb(hps, 2, 2, all.xRight - 2, all.yTop - 2, 0xFFD700);
      } else {
        bool active = WinQueryActiveWindow(HWND_DESKTOP) == hwnd;
        FillRgb(hps, 0, 0, all.xRight, all.yTop, active ? 0x000080 : 0x808080);  // frame
        FillRgb(hps, 4, 4, all.xRight - 4, all.yTop - 4, ColorOf(hwnd));
        FillRgb(hps, 20, 20, all.xRight / 2, all.yTop / 2, 0xFFFFFF);          // an inner panel
      }
      WinEndPaint(hps);
      return nullptr;
    }
    case WM_MOUSEMOVE: {
      // The marker child sits under the pointer.
      HWND marker = WinWindowFromID(hwnd, kFollower);
      if (marker) {
        SHORT x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
        WinSetWindowPos(marker, HWND_TOP, x - 8, y - 8, 16, 16, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case WM_ACTIVATE:
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return nullptr;
    case WM_CHAR:
      if (!(SHORT1FROMMP(mp1) & KC_KEYUP) && (SHORT1FROMMP(mp1) & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_ESC) {
        WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
        return MRFROMSHORT(TRUE);
      }
      break;
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HWND MakeBox(HAB, LONG x, LONG y, LONG cx, LONG cy, LONG color) {
  HWND h = WinCreateWindow(HWND_DESKTOP, kClass, "", WS_VISIBLE | WS_CLIPCHILDREN, x, y, cx, cy, 0, HWND_TOP, 1,
                           nullptr, nullptr);
  WinSetWindowULong(h, 0, static_cast<ULONG>(color));
  WinCreateWindow(h, kClass, "", 0, 0, 0, 0, 0, h, HWND_TOP, kFollower, nullptr, nullptr);
  WinInvalidateRect(h, nullptr, TRUE);
  return h;
}

bool Shot(const std::string& dir, const char* name) {
  std::string path = dir + "/" + name;
  if (!PmTestWriteWindowPng(HWND_DESKTOP, path.c_str(), TRUE)) {
    std::fprintf(stderr, "pm_windows: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool display = false;
  std::string out = ".";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--display") == 0) display = true;
    else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
  }
  if (!display) {
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
  }
  if (display) setenv("PM_DISPLAY", "sdl", 0);
  else PmTestSetVirtualClock(TRUE);
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  WinRegisterClass(hab, kClass, BoxProc, CS_SIZEREDRAW, sizeof(ULONG));
  HWND a = MakeBox(hab, 80, 360, 360, 280, 0xC04040);
  HWND b = MakeBox(hab, 300, 200, 360, 280, 0x40A040);
  HWND c = MakeBox(hab, 560, 80, 360, 280, 0x4060C0);
  WinSetActiveWindow(HWND_DESKTOP, c);
  int rc = 0;
  if (display && !PmTestIsInteractive()) {
    std::fprintf(stderr, "pm_windows: no display backend (built without SDL, or no display)\n");
    rc = 1;
  } else if (display) {
    QMSG q;
    while (WinGetMsg(hab, &q, 0, 0, 0)) WinDispatchMsg(hab, &q);
  } else {
    // Headless: a person moving the mouse over the windows and clicking one to the front.
    PmTestRunQueues();
    if (!Shot(out, "pm_windows_1.png")) rc = 1;
    for (LONG x = 100; x <= 400; x += 20) {
      PmTestMouseMove(x, 500 - x / 4);
      PmTestAdvanceClock(16);
      PmTestRunQueues();
    }
    if (!Shot(out, "pm_windows_2.png")) rc = 1;
    PmTestClick(200, 560, 1);  // brings the first window to the front
    PmTestRunQueues();
    PmTestMouseMove(700, 150);
    PmTestRunQueues();
    if (!Shot(out, "pm_windows_3.png")) rc = 1;
  }
  WinDestroyWindow(a);
  WinDestroyWindow(b);
  WinDestroyWindow(c);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return rc;
}
