// The test driver: input injection, running the queues, the virtual clock, pel capture, PNG
// files and the message spy.
#include "pm/testing.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "internal/backend.h"
#include "internal/clock.h"
#include "wm/tree.h"
#include "wm/wm.h"

namespace pm {

// Drives the window system from a test: synthetic mouse and key events go in through the Input
// functions, PmTestRunQueues dispatches what they and others queued, and the results are read back
// as pels, PNG files or logged messages. Input calls do not dispatch here, so a test runs the
// queues before it looks at the outcome. The spy is the state shared with the rest of the window
// code: CallProc tests gSpyActive and, when it is set, hands each message to SpyRecord before the
// window procedure runs. Pel coordinates count from the bottom left, while captured buffers and
// PNG rows start at the top.
bool gSpyActive = false;

namespace {

// The mutex guards both containers. The log outlives a window's entry in the set, so messages stay
// readable after spying on it ends.
struct Spy {
  std::mutex m;
  std::unordered_set<HWND> windows;
  std::vector<PMSPYMSG> log;
};

Spy& Sp() {
  // Allocated once and not deleted, so it stays valid while static objects are destroyed at exit.
  static Spy* s = new Spy;
  return *s;
}

struct KeyFor {
  USHORT vk;
  bool shift;
};

KeyFor KeyOf(unsigned char c) {
  switch (c) {
    case '\n': case '\r': return {VK_NEWLINE, false};
    case '\t': return {VK_TAB, false};
    case '\b': return {VK_BACKSPACE, false};
    case ' ': return {VK_SPACE, false};
    case 0x1B: return {VK_ESC, false};
    default: break;
  }
  bool shift = (c >= 'A' && c <= 'Z') || std::strchr("!\"#$%&()*+:<>?@^_{|}~", c) != nullptr;
  // strchr also matches the terminating NUL, so c == 0 would count as shifted without the last
  // test.
  return {0, shift && c != 0};
}

// The low bit is forced on so that the result is not 0; neighbours can share a code, as 'b' (0x62)
// and 'c' (0x63) both give 0x63.
UCHAR ScanOf(unsigned char c) { return static_cast<UCHAR>((c & 0x7F) | 0x01); }

}  // namespace

void SpyRecord(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Spy& s = Sp();
  std::lock_guard<std::mutex> l(s.m);
  if (s.windows.count(hwnd)) s.log.push_back(PMSPYMSG{hwnd, msg, mp1, mp2});
}

}  // namespace pm

using namespace pm;

extern "C" {

void PmTestSetVirtualClock(BOOL fOn) { SetVirtualClock(fOn != 0); }

void PmTestAdvanceClock(ULONG ms) { AdvanceClock(ms); }

ULONG PmTestQueryWindowCount(void) { return LiveWindowCount(); }

ULONG PmTestQueryClock(void) { return static_cast<ULONG>(NowMs()); }

void PmTestMouseMove(LONG x, LONG y) { InputMouseMove(x, y); }
void PmTestMouseDown(LONG button) { InputMouseButton(static_cast<int>(button), true); }
void PmTestMouseUp(LONG button) { InputMouseButton(static_cast<int>(button), false); }

void PmTestClick(LONG x, LONG y, LONG button) {
  InputMouseMove(x, y);
  InputMouseButton(static_cast<int>(button), true);
  InputMouseButton(static_cast<int>(button), false);
}

// With no character, the low byte of vk serves as the scan code; PmTestKeyUp must derive the same
// one for the pair to match.
void PmTestKeyDown(USHORT vk, USHORT ch) { InputKey(vk, ch ? ScanOf(static_cast<unsigned char>(ch)) : static_cast<UCHAR>(vk), ch, true); }
void PmTestKeyUp(USHORT vk, USHORT ch) { InputKey(vk, ch ? ScanOf(static_cast<unsigned char>(ch)) : static_cast<UCHAR>(vk), ch, false); }

void PmTestKeyPress(USHORT vk, USHORT ch) {
  PmTestKeyDown(vk, ch);
  PmTestKeyUp(vk, ch);
}

void PmTestType(PCSZ pszText) {
  if (!pszText) return;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pszText); *p; ++p) {
    KeyFor k = KeyOf(*p);
    // A shift the test already holds down is neither pressed again nor released here, so it is
    // still down after the text.
    bool shiftWasDown = (WinGetPhysKeyState(HWND_DESKTOP, VK_SHIFT) & 0x8000) != 0;
    if (k.shift && !shiftWasDown) InputKey(VK_SHIFT, 0x2A, 0, true);
    // The newline key delivers a carriage return as its character, whichever of the two the text
    // has.
    USHORT ch = (*p == '\n') ? '\r' : *p;
    InputKey(k.vk, ScanOf(*p), ch, true);
    InputKey(k.vk, ScanOf(*p), ch, false);
    if (k.shift && !shiftWasDown) InputKey(VK_SHIFT, 0x2A, 0, false);
  }
}

BOOL PmTestIsInteractive(void) { return CurrentBackend().IsInteractive() ? TRUE : FALSE; }

ULONG PmTestRunQueues(void) {
  HAB hab = CurrentHab();
  if (!CurrentQueue()) return 0;
  ULONG n = 0;
  QMSG q;
  // A window that never validates would keep the run going; the bound ends it.
  for (ULONG guard = 0; guard < 1000000; ++guard) {
    // Peeks without removing first, so that a WM_QUIT at the head stays queued for the program's
    // own loop.
    if (!WinPeekMsg(hab, &q, 0, 0, 0, PM_NOREMOVE)) break;
    if (q.msg == WM_QUIT) break;
    if (!WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) break;
    if (q.msg == WM_QUIT) break;  // a quit posted meanwhile: leave the loop, not the message
    WinDispatchMsg(hab, &q);
    ++n;
  }
  CurrentBackend().Present();
  return n;
}

ULONG PmTestQueryPel(LONG x, LONG y) {
  Surface& s = ScreenSurface();
  // The error value cannot be mistaken for a pel, since real ones are masked to 24 bits: white is
  // 0x00FFFFFF.
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0xFFFFFFFFu;
  return s.Row(y)[x] & 0xFFFFFF;
}

// Returns the number of pels needed, and writes nothing if pBits is null or cBits is too small, so
// a caller can ask for the size first. 0 means a dead window or an empty rectangle.
ULONG PmTestCapture(HWND hwnd, const RECTL* prcl, ULONG* pBits, ULONG cBits) {
  RECTL r;
  POINTL o;
  {
    // The lock covers only the geometry; the pels are read after it is released.
    TreeGuard g(TreeLock());
    Window* w = Lookup(hwnd ? hwnd : HWND_DESKTOP);
    if (!w) return 0;
    r = prcl ? *prcl : RECTL{0, 0, w->cx, w->cy};
    o = ScreenOrigin(w);
  }
  LONG cx = r.xRight - r.xLeft, cy = r.yTop - r.yBottom;
  if (cx <= 0 || cy <= 0) return 0;
  ULONG need = static_cast<ULONG>(cx) * static_cast<ULONG>(cy);
  if (!pBits || cBits < need) return need;
  for (LONG row = 0; row < cy; ++row)
    for (LONG col = 0; col < cx; ++col) {
      // Row 0 is the top: with o.y = 100 and a rectangle from 0 to 50, row 0 reads y = 149 and row
      // 49 reads y = 100.
      ULONG v = PmTestQueryPel(o.x + r.xLeft + col, o.y + r.yTop - 1 - row);
      pBits[row * cx + col] = v == 0xFFFFFFFFu ? 0 : v;
    }
  return need;
}

BOOL PmTestWritePng(PCSZ pszPath, const ULONG* pBits, LONG cx, LONG cy) {
  if (!pszPath || !pBits || cx <= 0 || cy <= 0) return FALSE;
  FILE* f = std::fopen(pszPath, "wb");
  if (!f) return FALSE;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return FALSE;
  }
  // Built before setjmp, so that an error jump does not bypass its destructor.
  std::vector<png_byte> row(static_cast<size_t>(cx) * 3);
  // libpng reports errors by jumping back here, from any of the calls below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return FALSE;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, cx, cy, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (LONG y = 0; y < cy; ++y) {
    for (LONG x = 0; x < cx; ++x) {
      ULONG v = pBits[y * cx + x];
      // A pel is 0xRRGGBB: 0x3A6EA5 is written as 3A, 6E, A5.
      row[x * 3] = static_cast<png_byte>(v >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(v >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(v);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // fclose flushes the last buffered bytes, so a full disk may show only here.
  return std::fclose(f) == 0 ? TRUE : FALSE;
}

BOOL PmTestWriteWindowPng(HWND hwnd, PCSZ pszPath, BOOL fPointer) {
  ULONG need = PmTestCapture(hwnd, nullptr, nullptr, 0);
  if (!need) return FALSE;
  std::vector<ULONG> bits(need);
  PmTestCapture(hwnd, nullptr, bits.data(), need);
  RECTL r;
  WinQueryWindowRect(hwnd ? hwnd : HWND_DESKTOP, &r);
  if (fPointer) {
    // Compose onto a screen copy, then cut the window out again.
    Surface& s = ScreenSurface();
    std::vector<uint32_t> screen(static_cast<size_t>(s.width) * s.height);
    // Turns the bottom-up row numbers into a top-down copy: y = 0 takes the row numbered height -
    // 1.
    for (int y = 0; y < s.height; ++y) std::memcpy(&screen[static_cast<size_t>(y) * s.width], s.Row(s.height - 1 - y), s.width * 4);
    ComposePointer(screen.data(), s.width, s.height, s.width * 4);
    POINTL o{0, 0};
    WinMapWindowPoints(hwnd ? hwnd : HWND_DESKTOP, HWND_DESKTOP, &o, 1);
    for (LONG y = 0; y < r.yTop; ++y)
      for (LONG x = 0; x < r.xRight; ++x) {
        LONG sx = o.x + x, sy = o.y + r.yTop - 1 - y;
        // Parts of the window off the screen keep the 0 that PmTestCapture gave them.
        if (sx >= 0 && sy >= 0 && sx < s.width && sy < s.height)
          bits[y * r.xRight + x] = screen[static_cast<size_t>(s.height - 1 - sy) * s.width + sx] & 0xFFFFFF;
      }
  }
  return PmTestWritePng(pszPath, bits.data(), r.xRight, r.yTop);
}

BOOL PmTestSpyWindow(HWND hwnd, BOOL fOn) {
  HWND h;
  {
    TreeGuard g(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w) return FALSE;
    // Stores the window's own handle, because CallProc reports that one and not an alias such as
    // HWND_DESKTOP.
    h = w->hwnd;
  }
  Spy& s = Sp();
  std::lock_guard<std::mutex> l(s.m);
  if (fOn) s.windows.insert(h);
  else s.windows.erase(h);
  // Stays set until the last spied window is removed.
  gSpyActive = !s.windows.empty();
  return TRUE;
}

ULONG PmTestSpyCount(void) {
  Spy& s = Sp();
  std::lock_guard<std::mutex> l(s.m);
  return static_cast<ULONG>(s.log.size());
}

BOOL PmTestSpyQuery(ULONG index, PPMSPYMSG pMsg) {
  Spy& s = Sp();
  std::lock_guard<std::mutex> l(s.m);
  if (!pMsg || index >= s.log.size()) return FALSE;
  *pMsg = s.log[index];
  return TRUE;
}

void PmTestSpyClear(void) {
  Spy& s = Sp();
  std::lock_guard<std::mutex> l(s.m);
  // Only the log is emptied; the windows stay spied on.
  s.log.clear();
}

}  // extern "C"
