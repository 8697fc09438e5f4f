// A script of menu operations from the input's bytes: menus made and destroyed, items of every
// style inserted with submenus from the pool (a menu under itself or in a cycle too), removed
// and deleted while open, attributes and texts, a bar given to a frame and taken back, pop-ups
// shown anywhere with any options, keyboard mode, and mouse and keys. No crash, no window or
// capture left behind when the script's windows are gone.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pm/pm.h"
#include "pm/testing.h"
#include "../support/byte_reader.h"

namespace {

using Reader = fuzzsupport::ByteReader;

// Handles made once per process and shared by all inputs, so a step may use them but must not
// destroy them.
struct Desk {
  HAB hab = 0;
  HBITMAP bitmap = 0;
};

MRESULT EXPENTRY ClientProc(HWND h, ULONG m, MPARAM a, MPARAM b) { return WinDefWindowProc(h, m, a, b); }

// The static initialiser runs at the first input alone; later inputs reuse the same queue, window
// class and bitmap. The last argument of setenv is 0, so a PM_SCREEN already in the environment
// wins over 320x240.
Desk& Get() {
  static Desk d = [] {
    Desk k;
    setenv("PM_SCREEN", "320x240", 0);
    PmTestSetVirtualClock(TRUE);
    k.hab = WinInitialize(0);
    WinCreateMsgQueue(k.hab, 0);
    WinRegisterClass(k.hab, "FuzzMenuClient", ClientProc, 0, 0);
    // The memory context and its presentation space serve only to create the bitmap. Both go again
    // at once, while the bitmap's handle stays for the items of style MIS_BITMAP.
    HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL size{0, 0};
    HPS ps = GpiCreatePS(0, dc, &size, PU_PELS | GPIA_ASSOC);
    BITMAPINFOHEADER2 h{};
    h.cbFix = sizeof h;
    h.cx = 12;
    h.cy = 8;
    h.cPlanes = 1;
    h.cBitCount = 24;
    k.bitmap = GpiCreateBitmap(ps, &h, 0, nullptr, nullptr);
    GpiDestroyPS(ps);
    DevCloseDC(dc);
    return k;
  }();
  return d;
}

// Walks the desktop's children and counts them. The entry point compares the count before and
// after a script.
ULONG TopLevelCount() {
  ULONG n = 0;
  HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
  while (WinGetNextWindow(e)) ++n;
  WinEndEnumWindows(e);
  return n;
}

// Few slots, so that two bytes of the input often name the same menu and nesting a menu under
// itself comes up early.
constexpr int kPool = 6;
// The places that pick a text use a literal 6, and the key step a literal 10 for the table below;
// a changed table needs its number changed too.
const char* const kTexts[] = {"~File", "~Open\tCtrl+O", "", "~", "Long text with\tkeys\tand tabs", "~x~y"};
const USHORT kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_ENTER, VK_NEWLINE, VK_ESC, VK_F1, VK_F10, VK_TAB};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Desk& d = Get();
  // Counted after Get, whose own windows thus belong to the base, and before the frame, which must
  // be gone at the end.
  ULONG before = TopLevelCount();
  Reader in(data, size);
  ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
  HWND client = 0;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "FuzzMenuClient", "Fuzz", 0, 0, 0, &client);
  WinSetWindowPos(frame, 0, 10, 10, 200, 150, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
  HWND pool[kPool] = {};
  static const BYTE kEmpty[12] = {12, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0};
  // A slot keeps its handle after the window has died, so every use passes through this check.
  // Byte 8 means slot 2; a dead or unfilled slot gives 0, and the callers then skip the operation.
  auto menu = [&](uint8_t b) -> HWND {
    HWND h = pool[b % kPool];
    return WinIsWindow(d.hab, h) ? h : 0;
  };
  // The cap of 400 steps bounds the time of a long input.
  for (int steps = 0; in.More() && steps < 400; ++steps) {
    uint8_t op = in.Byte();
    // Cases 0 to 12 are operations and the remaining value, 13, falls to the default: byte 27
    // gives 13 and lets time pass.
    switch (op % 14) {
      case 0: {
        int slot = in.Byte() % kPool;
        // A slot with a live menu is left alone; overwriting it would lose the handle that the
        // cleanup needs.
        if (!WinIsWindow(d.hab, pool[slot])) pool[slot] = WinCreateMenu(HWND_DESKTOP, kEmpty);
        break;
      }
      case 1: {
        HWND m = menu(in.Byte());
        uint8_t bits = in.Byte();
        // The low two bits choose the kind: 0 a separator, 1 a bitmap, 2 and 3 a text. The higher
        // bits add to it: 0x16 is a text item with a break separator and a submenu, if the slot
        // named next is alive.
        USHORT style = (bits & 3) == 0 ? MIS_SEPARATOR : (bits & 3) == 1 ? MIS_BITMAP : MIS_TEXT;
        if (bits & 4) style |= MIS_BREAKSEPARATOR;
        if (bits & 8) style |= MIS_SYSCOMMAND;
        HWND sub = (bits & 16) ? menu(in.Byte()) : 0;
        if (sub) style |= MIS_SUBMENU;
        USHORT attr = USHORT((bits & 32 ? MIA_CHECKED : 0) | (bits & 64 ? MIA_DISABLED : 0));
        // The signed cast lets positions run from -128 to 127, so 0xFF becomes -1, the end of the
        // menu. The braces evaluate left to right, so the position's byte comes before the id's.
        MENUITEM mi{SHORT(int8_t(in.Byte())), style, attr, USHORT(in.Byte() % 16), sub,
                    style & MIS_BITMAP ? d.bitmap : 0};
        if (m) WinSendMsg(m, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(kTexts[in.Byte() % 6]));
        break;
      }
      case 2: {
        HWND m = menu(in.Byte());
        uint8_t b = in.Byte();
        // One byte holds it all: the high half is the id, bit 0 picks delete over remove, and bit
        // 1 extends the search to submenus. 0x35 deletes item 3 of the menu itself.
        if (m) WinSendMsg(m, b & 1 ? MM_DELETEITEM : MM_REMOVEITEM, MPFROM2SHORT(b >> 4, b & 2), MPVOID);
        break;
      }
      case 3: {
        HWND m = menu(in.Byte());
        USHORT id = in.Byte() % 16, mask = in.Word(), value = in.Word();
        if (m) WinSendMsg(m, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE), MPFROM2SHORT(mask, value));
        break;
      }
      case 4: {
        HWND m = menu(in.Byte());
        USHORT id = in.Byte() % 16;
        if (m) WinSendMsg(m, MM_SETITEMTEXT, MPFROMSHORT(id), MPFROMP(kTexts[in.Byte() % 6]));
        break;
      }
      case 5: {
        // A bar for the frame, or the bar taken back.
        HWND m = menu(in.Byte());
        HWND bar = WinWindowFromID(frame, FID_MENU);
        if (bar) {
          WinSetParent(bar, HWND_DESKTOP, FALSE);
        } else if (m) {
          WinSetParent(m, frame, FALSE);
          WinSetOwner(m, frame);
          // This id is how the next step of this kind finds the bar and takes it back.
          WinSetWindowUShort(m, QWS_ID, FID_MENU);
          WinShowWindow(m, TRUE);
        }
        // Sent in either case, and also when there was neither a bar nor a live menu.
        WinSendMsg(frame, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), MPVOID);
        break;
      }
      case 6: {
        HWND m = menu(in.Byte());
        // x runs from -40 to 359 and y from -30 to 269, past each edge of a 320x240 screen.
        LONG x = LONG(in.Word() % 400) - 40, y = LONG(in.Word() % 300) - 30;
        ULONG fs = in.Word();
        if (m) WinPopupMenu(HWND_DESKTOP, client, m, x, y, in.Byte() % 16, fs);
        break;
      }
      case 7: {
        // Scales a byte to the screen: 128 gives 160 and 120, and 255 gives 318 and 239, so the
        // mouse stays inside.
        LONG x = in.Byte() * 320 / 256, y = in.Byte() * 240 / 256;
        uint8_t how = in.Byte();
        PmTestMouseMove(x, y);
        LONG button = 1 + how % 3;
        // Press and release are separate bits, so a button can stay down over later steps. With 8
        // button 3 goes down and stays, with 24 button 1 goes down and up, and with 0 button 1
        // clicks.
        if (how & 8) PmTestMouseDown(button);
        if (how & 16) PmTestMouseUp(button);
        if (!(how & 24)) PmTestClick(x, y, button);
        break;
      }
      case 8: {
        uint8_t k = in.Byte();
        // The top bit chooses a letter over a virtual key: 0x80 is 128, and 128 % 26 is 24, the
        // letter y.
        if (k & 0x80) PmTestKeyPress(0, 'a' + k % 26);
        else PmTestKeyPress(kKeys[k % 10], 0);
        break;
      }
      case 9: {
        HWND m = menu(in.Byte());
        USHORT id = in.Byte() % 16;
        RECTL r;
        char buf[8];
        if (m) {
          WinSendMsg(m, MM_QUERYITEMRECT, MPFROM2SHORT(id, TRUE), MPFROMP(&r));
          // The buffer is shorter than some of the texts, so the length passed here is what keeps
          // the copy inside it.
          WinSendMsg(m, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof buf), MPFROMP(buf));
          WinSendMsg(m, MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(id), MPVOID);
          WinSendMsg(m, MM_ITEMIDFROMPOSITION, MPFROMSHORT(in.Byte()), MPVOID);
        }
        break;
      }
      case 10: {
        HWND m = menu(in.Byte());
        // The slot is not cleared: the check in the menu helper treats it as free from now on, and
        // operation 0 can fill it again.
        if (m) WinDestroyWindow(m);
        break;
      }
      case 11: {
        // The second byte is read only when the low bit of the first is clear; the frame's own
        // system menu needs no slot.
        HWND m = in.Byte() & 1 ? WinWindowFromID(frame, FID_SYSMENU) : menu(in.Byte());
        if (m) WinSendMsg(m, MM_STARTMENUMODE, MPFROM2SHORT(in.Byte() & 1, 0), MPVOID);
        break;
      }
      case 12: {
        HWND m = menu(in.Byte());
        if (m) WinSendMsg(m, MM_SELECTITEM, MPFROM2SHORT(in.Byte() % 16, TRUE), MPFROM2SHORT(0, in.Byte() & 1));
        break;
      }
      default:
        // Time moves only here, by 0 to 1020 in steps of 4, and the queues then run with the new
        // time.
        PmTestAdvanceClock(in.Byte() * 4);
        PmTestRunQueues();
        break;
    }
  }
  PmTestRunQueues();
  // Each handle is tested just before its turn, since destroying one menu can take others of the
  // pool with it.
  for (HWND h : pool)
    if (WinIsWindow(d.hab, h)) WinDestroyWindow(h);
  WinDestroyWindow(frame);
  PmTestRunQueues();
  // A script may end with a button held. Releasing all three keeps that state out of the next
  // input and comes before the capture is checked.
  PmTestMouseUp(1);
  PmTestMouseUp(2);
  PmTestMouseUp(3);
  PmTestRunQueues();
  if (WinQueryCapture(HWND_DESKTOP)) {
    std::fprintf(stderr, "menu fuzz: the capture stayed\n");
    std::abort();
  }
  // Any difference fails, a count below the starting one too.
  if (TopLevelCount() != before) {
    std::fprintf(stderr, "menu fuzz: %lu top-level windows left over\n", TopLevelCount() - before);
    std::abort();
  }
  return 0;
}
