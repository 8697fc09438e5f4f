// The SDL display in its windows mode on a real X server that the test starts (Xvfb): frames
// become host windows where the PM windows are, the host's moves, sizes, clicks and close come
// back as PM's own, the host shows the screen's pels and the program's pointer. Run once as
// it is and once with PM_SCALE=2.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "internal/backend.h"
#include "pm/pm.h"
#include "pm/testing.h"
// Last: Xlib's macros (None, Bool, Status) would otherwise rename what the headers above use.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

namespace {

pid_t sServer = 0;
int sScale = 1;
HAB sHab = 0;
std::vector<PMSPYMSG> sClientLog;
HPOINTER sClientPointer = 0;

// Starts Xvfb on a display it picks; FALSE when none can start.
bool StartServer() {
  int fds[2];
  if (pipe(fds) != 0) return false;
  sServer = fork();
  if (sServer == 0) {
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "2560x1800x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  if (sServer < 0) return false;
  char buf[32] = {};
  size_t got = 0;
  pollfd p{fds[0], POLLIN, 0};
  // The server writes its display number once it accepts clients.
  while (got < sizeof buf - 1 && poll(&p, 1, 20000) > 0) {
    ssize_t n = read(fds[0], buf + got, sizeof buf - 1 - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
    if (std::strchr(buf, '\n')) break;
  }
  close(fds[0]);
  if (!std::strchr(buf, '\n')) return false;
  std::string display = ":" + std::string(buf, std::strcspn(buf, "\n"));
  setenv("DISPLAY", display.c_str(), 1);
  return true;
}

// An X error fails the test instead of ending the program (Xlib's default). A window that
// goes between the test's listing of the windows and its questions about one is no error.
int sXErrors = 0;
int OnXError(Display*, XErrorEvent* e) {
  if (e->error_code == BadWindow) return 0;
  std::fprintf(stderr, "display test: X error %d (request %d)\n", e->error_code, e->request_code);
  ++sXErrors;
  return 0;
}

void StopServer() {
  if (sServer <= 0) return;
  kill(sServer, SIGTERM);
  waitpid(sServer, nullptr, 0);
  sServer = 0;
}

// The client: records its messages, answers WM_CLOSE without closing, sets its pointer.
MRESULT EXPENTRY ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  sClientLog.push_back(PMSPYMSG{hwnd, msg, mp1, mp2});
  switch (msg) {
    case WM_PAINT: {
      RECTL r;
      HPS hps = WinBeginPaint(hwnd, 0, &r);
      WinFillRect(hps, &r, CLR_WHITE);
      RECTL box{20, 20, 60, 50};
      WinFillRect(hps, &box, CLR_RED);
      WinEndPaint(hps);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (sClientPointer) {
        WinSetPointer(HWND_DESKTOP, sClientPointer);
        return reinterpret_cast<MRESULT>(TRUE);
      }
      break;
    case WM_CLOSE:
      return 0;
    default:
      break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class DisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!sHab) {
      sHab = WinInitialize(0);
      WinCreateMsgQueue(sHab, 0);
      WinRegisterClass(sHab, "DisplayProbe", ClientProc, CS_SIZEREDRAW | CS_MOVENOTIFY, 0);
    }
  }

  void SetUp() override {
    ASSERT_TRUE(PmTestIsInteractive()) << "the SDL display did not open";
    mDpy = XOpenDisplay(nullptr);
    ASSERT_NE(mDpy, nullptr);
    ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
    mFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "DisplayProbe", "Probe", 0, 0, 0, &mClient);
    ASSERT_NE(mFrame, 0u);
    WinSetWindowPos(mFrame, 0, 100, 200, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    sClientLog.clear();
    ASSERT_TRUE(Settle([&] { return HostWindow() != 0; })) << "no host window for the frame";
  }

  void TearDown() override {
    sClientPointer = 0;
    if (mFrame) WinDestroyWindow(mFrame);
    // The next test finds its own host window, not this one on its way out.
    if (mDpy) {
      EXPECT_TRUE(Settle([&] { return HostWindow() == 0; }));
    }
    if (mDpy) XCloseDisplay(mDpy);
  }

  // Runs the queues and the display until done() holds (bounded: what the X server sends the
  // display arrives through its socket).
  bool Settle(const std::function<bool()>& done) {
    for (int i = 0; i < 400; ++i) {
      XSync(mDpy, False);
      PmTestRunQueues();
      if (done()) return true;
      pm::CurrentBackend().Pump(10);
    }
    return false;
  }

  // The mapped X window named "Probe", 0 while there is none.
  Window HostWindow() {
    Window root = DefaultRootWindow(mDpy), r, parent, *kids = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (!XQueryTree(mDpy, root, &r, &parent, &kids, &n)) return 0;
    for (unsigned i = 0; i < n && !found; ++i) {
      char* name = nullptr;
      XWindowAttributes a;
      if (XFetchName(mDpy, kids[i], &name) && name && std::strcmp(name, "Probe") == 0 &&
          XGetWindowAttributes(mDpy, kids[i], &a) && a.map_state == IsViewable)
        found = kids[i];
      if (name) XFree(name);
    }
    if (kids) XFree(kids);
    return found;
  }

  // The titles of the mapped X windows among names, topmost first (the root's children come
  // bottom first).
  std::vector<std::string> HostStacking(const std::vector<std::string>& names) {
    Window root = DefaultRootWindow(mDpy), r, parent, *kids = nullptr;
    unsigned n = 0;
    std::vector<std::string> out;
    if (!XQueryTree(mDpy, root, &r, &parent, &kids, &n)) return out;
    for (unsigned i = n; i-- > 0;) {
      char* name = nullptr;
      XWindowAttributes a;
      if (XFetchName(mDpy, kids[i], &name) && name && XGetWindowAttributes(mDpy, kids[i], &a) &&
          a.map_state == IsViewable)
        for (const std::string& want : names)
          if (want == name) out.push_back(want);
      if (name) XFree(name);
    }
    if (kids) XFree(kids);
    return out;
  }

  // The host window's geometry in root coordinates.
  XRectangle Geometry(Window w) {
    XWindowAttributes a{};
    XGetWindowAttributes(mDpy, w, &a);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(mDpy, w, DefaultRootWindow(mDpy), 0, 0, &x, &y, &child);
    return XRectangle{static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(a.width),
                      static_cast<unsigned short>(a.height)};
  }

  bool Geometry(Window w, int x, int y, int cx, int cy) {
    XRectangle g = Geometry(w);
    return g.x == x && g.y == y && g.width == cx && g.height == cy;
  }

  // The host pixel at the middle of a PM screen pel.
  static int HostX(LONG x) { return static_cast<int>(x) * sScale + sScale / 2; }
  static int HostY(LONG y) { return static_cast<int>(767 - y) * sScale + sScale / 2; }

  std::vector<PMSPYMSG> ClientMsgs(ULONG msg) const {
    std::vector<PMSPYMSG> out;
    for (const PMSPYMSG& m : sClientLog)
      if (m.msg == msg) out.push_back(m);
    return out;
  }

  Display* mDpy = nullptr;
  HWND mFrame = 0, mClient = 0;
};

TEST_F(DisplayTest, AFrameIsAHostWindowWhereItIsAndShowsItsPels) {
  Window w = HostWindow();
  // PM's y runs up from the screen's bottom; the host's down from its top.
  int s = sScale;
  EXPECT_TRUE(Settle([&] { return Geometry(w, 100 * s, (768 - 400) * s, 300 * s, 200 * s); }));
  XRectangle g = Geometry(w);
  EXPECT_EQ(g.x, 100 * s);
  EXPECT_EQ(g.y, 368 * s);
  EXPECT_EQ(g.width, 300 * s);
  EXPECT_EQ(g.height, 200 * s);

  ASSERT_TRUE(Settle([&] { return !ClientMsgs(WM_PAINT).empty(); }));
  // Every host pixel is its PM pel, each pel a square of scale x scale pixels.
  XImage* img = nullptr;
  int wrong = 0, first = -1;
  for (int attempt = 0; attempt < 50; ++attempt) {
    Settle([] { return true; });
    if (img) XDestroyImage(img);
    img = XGetImage(mDpy, w, 0, 0, g.width, g.height, AllPlanes, ZPixmap);
    ASSERT_NE(img, nullptr);
    wrong = 0;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) {
        ULONG pel = PmTestQueryPel(100 + x / s, 399 - y / s);
        if ((XGetPixel(img, x, y) & 0xFFFFFF) != pel && wrong++ == 0) first = y * g.width + x;
      }
    if (!wrong) break;
  }
  XDestroyImage(img);
  EXPECT_EQ(wrong, 0) << "first at host pixel " << first % g.width << "," << first / g.width;
}

TEST_F(DisplayTest, TheHostsMoveAndSizeArriveAsWmMoveAndWmSize) {
  Window w = HostWindow();
  int s = sScale;
  ASSERT_TRUE(Settle([&] { return Geometry(w, 100 * s, 368 * s, 300 * s, 200 * s); }));
  PmTestSpyWindow(mFrame, TRUE);
  PmTestSpyClear();
  sClientLog.clear();
  XMoveResizeWindow(mDpy, w, 50 * s, 60 * s, 320 * s, 220 * s);
  auto arrived = [&] {
    SWP swp{};
    WinQueryWindowPos(mFrame, &swp);
    return swp.x == 50 && swp.y == 768 - 60 - 220 && swp.cx == 320 && swp.cy == 220;
  };
  EXPECT_TRUE(Settle(arrived));
  bool moved = !ClientMsgs(WM_MOVE).empty(), sized = false;
  for (ULONG i = 0; i < PmTestSpyCount(); ++i) {
    PMSPYMSG m;
    PmTestSpyQuery(i, &m);
    if (m.hwnd != mFrame) continue;
    if (m.msg == WM_SIZE && SHORT1FROMMP(m.mp2) == 320 && SHORT2FROMMP(m.mp2) == 220) sized = true;
  }
  PmTestSpyWindow(mFrame, FALSE);
  EXPECT_TRUE(moved);
  EXPECT_TRUE(sized);
  // Sizes the frame cannot take become its smallest and its largest, host and PM alike.
  TRACKINFO ti{};
  ASSERT_TRUE(WinSendMsg(mFrame, WM_QUERYTRACKINFO, MPFROMLONG(TF_RIGHT | TF_BOTTOM), MPFROMP(&ti)));
  struct Case {
    int cx, cy;  // host pixels
    LONG wantCx, wantCy;
  } cases[] = {{1, 1, ti.ptlMinTrackSize.x, ti.ptlMinTrackSize.y},
               {30000, 30000, ti.ptlMaxTrackSize.x, ti.ptlMaxTrackSize.y}};
  for (const Case& c : cases) {
    XResizeWindow(mDpy, w, c.cx, c.cy);
    EXPECT_TRUE(Settle([&] {
      SWP swp{};
      WinQueryWindowPos(mFrame, &swp);
      XRectangle g = Geometry(w);
      return swp.cx == c.wantCx && swp.cy == c.wantCy && g.width == swp.cx * s && g.height == swp.cy * s;
    })) << c.cx << "x" << c.cy;
  }
}

TEST_F(DisplayTest, AClickThroughTheServerReachesTheWindowAtItsPmPoint) {
  ASSERT_TRUE(Settle([&] { return Geometry(HostWindow(), 100 * sScale, 368 * sScale, 300 * sScale, 200 * sScale); }));
  POINTL p{0, 0};
  WinMapWindowPoints(mClient, HWND_DESKTOP, &p, 1);
  const POINTL at{p.x + 37, p.y + 23};  // a screen pel inside the client
  XTestFakeMotionEvent(mDpy, -1, HostX(at.x), HostY(at.y), CurrentTime);
  XTestFakeButtonEvent(mDpy, 1, True, CurrentTime);
  XTestFakeButtonEvent(mDpy, 1, False, CurrentTime);
  ASSERT_TRUE(Settle([&] { return !ClientMsgs(WM_BUTTON1UP).empty(); }));
  std::vector<PMSPYMSG> down = ClientMsgs(WM_BUTTON1DOWN);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(SHORT1FROMMP(down[0].mp1), 37);
  EXPECT_EQ(SHORT2FROMMP(down[0].mp1), 23);
}

TEST_F(DisplayTest, TheHostCursorIsThePointerTheProgramSet) {
  sClientPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
  pm::PointerShape shape;
  ASSERT_TRUE(pm::QueryPointerShape(sClientPointer, &shape));
  POINTL p{0, 0};
  WinMapWindowPoints(mClient, HWND_DESKTOP, &p, 1);
  XTestFakeMotionEvent(mDpy, -1, HostX(p.x + 50), HostY(p.y + 50), CurrentTime);
  XFixesCursorImage* cursor = nullptr;
  auto shown = [&] {
    if (cursor) XFree(cursor);
    cursor = XFixesGetCursorImage(mDpy);
    return cursor && cursor->width == shape.cx * sScale && cursor->height == shape.cy * sScale;
  };
  ASSERT_TRUE(Settle(shown));
  int wrong = 0;
  for (int y = 0; y < cursor->height; ++y)
    for (int x = 0; x < cursor->width; ++x) {
      uint32_t want = shape.argb[static_cast<size_t>(y / sScale) * shape.cx + x / sScale];
      uint32_t got = static_cast<uint32_t>(cursor->pixels[y * cursor->width + x]);
      if ((want >> 24) != (got >> 24) || ((want >> 24) && (want & 0xFFFFFF) != (got & 0xFFFFFF))) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(cursor->xhot, shape.xHot * sScale + sScale / 2);
  XFree(cursor);
}

TEST_F(DisplayTest, TheHostStackingFollowsThePmZOrderWithoutActivation) {
  const std::vector<std::string> names{"Probe", "Second", "Third"};
  HWND frames[3] = {mFrame, 0, 0};
  for (int i = 1; i < 3; ++i) {
    ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
    HWND client = 0;
    frames[i] = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "DisplayProbe", names[i].c_str(), 0, 0,
                                   0, &client);
    ASSERT_NE(frames[i], 0u);
    WinSetWindowPos(frames[i], 0, 150 + 60 * i, 250 - 40 * i, 200, 150, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  }
  // PM's z-order of the three, topmost first, by their titles.
  auto pmOrder = [&] {
    std::vector<std::string> out;
    for (HWND w = WinQueryWindow(HWND_DESKTOP, QW_TOP); w; w = WinQueryWindow(w, QW_NEXT))
      for (int i = 0; i < 3; ++i)
        if (w == frames[i]) out.push_back(names[i]);
    return out;
  };
  auto follows = [&] { return HostStacking(names) == pmOrder(); };
  ASSERT_TRUE(Settle([&] { return HostStacking(names).size() == 3; })) << "no host windows";
  ASSERT_TRUE(Settle(follows));
  const HWND active = WinQueryActiveWindow(HWND_DESKTOP);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(mDpy, &focus, &revert);

  // behind: HWND_TOP, HWND_BOTTOM or the sibling to go behind.
  auto check = [&](HWND frame, HWND behind, const std::vector<std::string>& want) {
    WinSetWindowPos(frame, behind, 0, 0, 0, 0, SWP_ZORDER);
    ASSERT_EQ(pmOrder(), want);
    EXPECT_TRUE(Settle(follows)) << "host " << ::testing::PrintToString(HostStacking(names))
                                 << ", PM " << ::testing::PrintToString(want);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), active);
    Window now = 0;
    XGetInputFocus(mDpy, &now, &revert);
    EXPECT_EQ(now, focus) << "restacking moved the host's focus";
  };
  check(frames[0], HWND_TOP, {"Probe", "Third", "Second"});
  check(frames[1], HWND_TOP, {"Second", "Probe", "Third"});
  check(frames[0], HWND_BOTTOM, {"Second", "Third", "Probe"});
  check(frames[0], frames[1], {"Second", "Probe", "Third"});
  check(frames[1], frames[2], {"Probe", "Third", "Second"});
  check(frames[2], HWND_TOP, {"Third", "Probe", "Second"});

  for (int i = 1; i < 3; ++i) WinDestroyWindow(frames[i]);
  EXPECT_TRUE(Settle([&] { return HostStacking(names) == std::vector<std::string>{"Probe"}; }));
}

TEST_F(DisplayTest, ClosingTheHostWindowIsACloseRequestTheProgramDecides) {
  Window w = HostWindow();
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = XInternAtom(mDpy, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(mDpy, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(mDpy, w, False, NoEventMask, &ev);
  ASSERT_TRUE(Settle([&] { return !ClientMsgs(WM_CLOSE).empty(); }));
  // The client kept its window: it is still there, and so is its host window.
  EXPECT_TRUE(WinIsWindow(sHab, mFrame));
  EXPECT_NE(HostWindow(), 0u);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const char* scale = std::getenv("PM_SCALE");
  sScale = scale && scale[0] >= '1' && scale[0] <= '3' ? scale[0] - '0' : 1;
  setenv("PM_DISPLAY", "sdl-windows", 1);
  unsetenv("PM_SCREEN");
  XSetErrorHandler(OnXError);
  std::atexit(StopServer);
  if (!StartServer()) {
    std::fprintf(stderr, "display test: Xvfb could not start; install the xvfb package\n");
    StopServer();
    return 1;
  }
  int rc = RUN_ALL_TESTS();
  if (sXErrors) std::fprintf(stderr, "display test: %d X errors\n", sXErrors);
  StopServer();
  return rc ? rc : sXErrors ? 1 : 0;
}
