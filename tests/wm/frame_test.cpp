// The frame window: frame controls and layout by creation flag, WinCalcFrameRect, forwarding,
// system commands, mouse and keyboard tracking, minimize/maximize/restore, activation, the
// system menu, the switch entry, accelerator tables, and the frame's look against reference
// images.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "reference_image.h"
#include "wm_fixture.h"

namespace wmtest {
namespace {

// Expected positions are worked out from the system's own values, so the tests hold no border or
// title sizes of their own.
LONG SV(LONG i) { return WinQuerySysValue(HWND_DESKTOP, i); }

// Frame() makes a standard window and puts it in place, then the test drives it with messages or
// with simulated mouse and keys. There are two records of what arrived. gLog, read through Of(),
// covers the windows of the test's own classes, such as the clients. Spied() covers windows marked
// with PmTestSpyWindow, which is how messages to frames and their controls are seen.
class FrameTest : public WmTest {
 protected:
  // The size has to be in the environment before the base class sets up the suite, so the order of
  // these two calls matters.
  static void SetUpTestSuite() {
    // A small screen keeps the maximized reference image small.
    setenv("PM_SCREEN", "480x360", 1);
    WmTest::SetUpTestSuite();
  }

  // Creates the frame hidden, then gives it its rectangle and shows it in one call. A style
  // without WS_VISIBLE keeps it hidden, which the minimize test uses. With no flags in fcf there
  // are no frame controls and the client fills the frame.
  HWND Frame(ULONG fcf, LONG x, LONG y, LONG cx, LONG cy, const char* title = "Frame",
             HWND* client = nullptr, const char* cls = kClass, ULONG style = WS_VISIBLE) {
    HWND c = 0;
    HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, cls, title, 0, 0, 0, &c);
    EXPECT_NE(f, 0u);
    // Each top window made here is noted in mTops. A test that destroys frames in a loop takes
    // them out again.
    mTops.push_back(f);
    WinSetWindowPos(f, 0, x, y, cx, cy, SWP_MOVE | SWP_SIZE | (style & WS_VISIBLE ? SWP_SHOW : 0));
    if (client) *client = c;
    Run();
    return f;
  }

  // The position is relative to the parent, with y counted from the bottom as usual in PM.
  // Screen() turns a point in a window into desktop coordinates for the mouse.
  static SWP Pos(HWND h) {
    SWP s;
    WinQueryWindowPos(h, &s);
    return s;
  }

  // The system menu control is a menu with the item SC_SYSMENU, and the drop-down hangs on that
  // item. The structure starts as zeros, so the result is 0 if the query fills nothing in.
  static HWND SysSub(HWND frame) {
    MENUITEM mi{};
    WinSendMsg(WinWindowFromID(frame, FID_SYSMENU), MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&mi));
    return mi.hwndSubMenu;
  }

  // The TRUE beside the id makes the control search its submenus as well. The commands sit in the
  // drop-down, so without it they would not be found.
  static bool Disabled(HWND frame, USHORT id) {
    return (SHORT1FROMMR(WinSendMsg(WinWindowFromID(frame, FID_SYSMENU), MM_QUERYITEMATTR,
                                    MPFROM2SHORT(id, TRUE), MPFROMSHORT(MIA_DISABLED))) &
            MIA_DISABLED) != 0;
  }

  static POINTL Screen(HWND h, LONG x, LONG y) {
    POINTL p{x, y};
    WinMapWindowPoints(h, HWND_DESKTOP, &p, 1);
    return p;
  }

  // Clicks the middle of a drop-down item.
  void ClickItem(HWND sub, USHORT id) {
    RECTL r{};
    // The drop-down itself is asked, so no search in submenus is needed, and the rectangle comes
    // back in its own coordinates.
    WinSendMsg(sub, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
    POINTL p = Screen(sub, (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2);
    PmTestClick(p.x, p.y, 1);
    Run();
  }

  void ClickSysMenu(HWND frame) {
    SWP s = Pos(WinWindowFromID(frame, FID_SYSMENU));
    POINTL p = Screen(WinWindowFromID(frame, FID_SYSMENU), s.cx / 2, s.cy / 2);
    PmTestClick(p.x, p.y, 1);
    Run();
    PmTestAdvanceClock(1000);  // the next click is no double click
  }

  // A filter of 0 lets everything through. Reading does not empty the record, so a test calls
  // PmTestSpyClear before the part it wants to look at.
  static std::vector<PMSPYMSG> Spied(ULONG msg = 0, HWND hwnd = 0) {
    std::vector<PMSPYMSG> out;
    PMSPYMSG m;
    for (ULONG i = 0; PmTestSpyQuery(i, &m); ++i)
      if ((!msg || m.msg == msg) && (!hwnd || m.hwnd == hwnd)) out.push_back(m);
    return out;
  }

  // The qualified name is needed because this method hides the function of the same name.
  void CheckLook(HWND hwnd, const std::string& name) { wmtest::CheckLook(hwnd, name, "frame_"); }
};

// A border flag with the thickness it should add on each side, across and up.
struct BorderKind {
  ULONG fcf;
  LONG bx, by;
};

// Builds 64 frames, four borders times sixteen sets of title bar, system menu, minimize and
// maximize button, and checks every rectangle against plain arithmetic.
TEST_F(FrameTest, ControlsAndClientFollowTheFlagsToThePixel) {
  const BorderKind borders[] = {{0, 0, 0},
                                {FCF_BORDER, SV(SV_CXBORDER), SV(SV_CYBORDER)},
                                {FCF_SIZEBORDER, SV(SV_CXSIZEBORDER), SV(SV_CYSIZEBORDER)},
                                {FCF_DLGBORDER, SV(SV_CXDLGFRAME), SV(SV_CYDLGFRAME)}};
  const LONG W = 300, H = 200, T = SV(SV_CYTITLEBAR), B = SV(SV_CXMINMAXBUTTON);
  for (const BorderKind& b : borders)
    for (ULONG bits = 0; bits < 16; ++bits) {
      ULONG fcf = b.fcf | ((bits & 1) ? FCF_TITLEBAR : 0) | ((bits & 2) ? FCF_SYSMENU : 0) |
                  ((bits & 4) ? FCF_MINBUTTON : 0) | ((bits & 8) ? FCF_MAXBUTTON : 0);
      SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << fcf);
      HWND client;
      HWND f = Frame(fcf, 20, 30, W, H, "Frame", &client);
      // One of the four controls is enough to give the frame a title strip. With none of them the
      // strip has no height and the client gets the room.
      LONG strip = bits ? T : 0;
      // top is the lower edge of the strip, since y grows upwards. left and right close in as each
      // control takes its share, so the order of the blocks below matters: system menu, then
      // buttons, then title bar.
      LONG top = H - b.by - strip, left = b.bx, right = W - b.bx;
      HWND sys = WinWindowFromID(f, FID_SYSMENU), tb = WinWindowFromID(f, FID_TITLEBAR);
      HWND mm = WinWindowFromID(f, FID_MINMAX);
      EXPECT_EQ(sys != 0, (bits & 2) != 0);
      EXPECT_EQ(tb != 0, (bits & 1) != 0);
      EXPECT_EQ(mm != 0, (bits & 12) != 0);
      if (sys) {
        SWP s = Pos(sys);
        EXPECT_EQ((std::vector<LONG>{s.x, s.y, s.cx, s.cy}), (std::vector<LONG>{left, top, T, T}));
        left += T;
      }
      if (mm) {
        // The width follows the number of buttons: one flag gives B, both give 2 * B.
        LONG w = (((bits & 4) != 0) + ((bits & 8) != 0)) * B;
        SWP s = Pos(mm);
        EXPECT_EQ((std::vector<LONG>{s.x, s.y, s.cx, s.cy}), (std::vector<LONG>{right - w, top, w, T}));
        right -= w;
      }
      if (tb) {
        // The title bar takes what the others have left. With a system menu and both buttons that
        // is the inner width less T and 2 * B.
        SWP s = Pos(tb);
        EXPECT_EQ((std::vector<LONG>{s.x, s.y, s.cx, s.cy}), (std::vector<LONG>{left, top, right - left, T}));
      }
      SWP c = Pos(client);
      EXPECT_EQ(WinQueryWindowUShort(client, QWS_ID), FID_CLIENT);
      EXPECT_EQ((std::vector<LONG>{c.x, c.y, c.cx, c.cy}),
                (std::vector<LONG>{b.bx, b.by, W - 2 * b.bx, H - 2 * b.by - strip}));
      // Both directions of WinCalcFrameRect, and the round trip.
      RECTL r{10, 20, 210, 170};
      // FALSE goes from the client's rectangle to the frame's. With a title strip and no border,
      // the top goes from 170 to 170 + T and the other three edges stay.
      ASSERT_TRUE(WinCalcFrameRect(f, &r, FALSE));
      EXPECT_EQ((std::vector<LONG>{r.xLeft, r.yBottom, r.xRight, r.yTop}),
                (std::vector<LONG>{10 - b.bx, 20 - b.by, 210 + b.bx, 170 + b.by + strip}));
      ASSERT_TRUE(WinCalcFrameRect(f, &r, TRUE));
      EXPECT_EQ((std::vector<LONG>{r.xLeft, r.yBottom, r.xRight, r.yTop}), (std::vector<LONG>{10, 20, 210, 170}));
      // Destroyed in each round so that 64 frames do not pile up, and taken out of mTops because
      // the handle is dead.
      WinDestroyWindow(f);
      mTops.pop_back();
    }
}

PFNWP gOldFrameProc = nullptr;
MRESULT EXPENTRY InsetProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // The old procedure works first and this one then changes its result. In the other order the
  // default would start from edges that were already moved.
  MRESULT r = gOldFrameProc(hwnd, msg, mp1, mp2);
  // Acts only when the client is being worked out from the frame. The other direction passes
  // through unchanged.
  if (msg == WM_CALCFRAMERECT && SHORT1FROMMP(mp2)) {
    auto* rc = static_cast<PRECTL>(PVOIDFROMMP(mp1));
    rc->xLeft += 1, rc->xRight -= 1, rc->yBottom += 1, rc->yTop -= 13;
  }
  return r;
}

TEST_F(FrameTest, ASubclassInsetsTheClientAndAClientMadeLaterIsLaidOutToo) {
  HWND client;
  HWND f = Frame(FCF_BORDER, 10, 10, 200, 100, "", &client);
  gOldFrameProc = WinSubclassWindow(f, InsetProc);
  // Subclassing alone moves nothing, so a change of size is needed to bring on a new layout. A
  // border of 1 and the inset of 1 put the client at 2, 2. The width is 220 - 4 = 216. The top
  // edge is 120 - 1 - 13 = 106, which leaves a height of 104.
  WinSetWindowPos(f, 0, 0, 0, 220, 120, SWP_SIZE);
  SWP c = Pos(client);
  EXPECT_EQ((std::vector<LONG>{c.x, c.y, c.cx, c.cy}), (std::vector<LONG>{2, 2, 216, 104}));
  // A frame without a client gets one afterwards (a dialog's inner window): the next layout
  // finds it by id.
  ULONG fcf = FCF_DLGBORDER;
  // With no client class there is no client to report, so the pointer for its handle may be null
  // too.
  HWND bare = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, nullptr, "", 0, 0, 0, nullptr);
  ASSERT_NE(bare, 0u);
  mTops.push_back(bare);
  // Created with no size at all. The id FID_CLIENT is what makes the frame give it the room inside
  // the border.
  HWND inner = WinCreateWindow(bare, kClass, "", WS_VISIBLE, 0, 0, 0, 0, bare, HWND_TOP, FID_CLIENT, nullptr, nullptr);
  WinSetWindowPos(bare, 0, 0, 0, 100, 80, SWP_SIZE);
  c = Pos(inner);
  LONG d = SV(SV_CXDLGFRAME);
  EXPECT_EQ((std::vector<LONG>{c.x, c.y, c.cx, c.cy}), (std::vector<LONG>{d, d, 100 - 2 * d, 80 - 2 * d}));
}

TEST_F(FrameTest, MenuBarRoomTitleTextIconAndFlashing) {
  HWND client;
  HWND f = Frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER, 10, 10, 300, 200, "Old", &client);
  // A menu bar made a child with FID_MENU gets its room below the title at WM_UPDATEFRAME.
  HWND bar = WinCreateWindow(f, WC_MENU, "", MS_ACTIONBAR | WS_VISIBLE, 0, 0, 0, 0, f, HWND_TOP, FID_MENU, nullptr, nullptr);
  ASSERT_NE(bar, 0u);
  EXPECT_TRUE(WinSendMsg(f, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), MPVOID));
  // From the top down come border, title and menu bar, so the bar starts at 200 - b - t - m and
  // the client loses the bar's height.
  LONG b = SV(SV_CXSIZEBORDER), t = SV(SV_CYTITLEBAR), m = SV(SV_CYMENU);
  SWP s = Pos(bar), c = Pos(client);
  EXPECT_EQ((std::vector<LONG>{s.x, s.y, s.cx, s.cy}), (std::vector<LONG>{b, 200 - b - t - m, 300 - 2 * b, m}));
  EXPECT_EQ(c.cy, 200 - 2 * b - t - m);
  // The frame text reaches the title bar through WM_SETWINDOWPARAMS.
  HWND tb = WinWindowFromID(f, FID_TITLEBAR);
  // Painting is finished first, so the update area found below can come only from the new text.
  Run();
  WinSetWindowText(f, "New");
  RECTL upd{};
  EXPECT_TRUE(WinQueryUpdateRect(tb, &upd));
  EXPECT_FALSE(WinIsRectEmpty(gHab, &upd));
  char text[16];
  WinQueryWindowText(f, sizeof text, text);
  EXPECT_STREQ(text, "New");
  // The icon is the frame's; WM_HELP reaches the client once (no loop back through its owner).
  HPOINTER icon = WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONINFORMATION, FALSE);
  EXPECT_TRUE(WinSendMsg(f, WM_SETICON, MPFROMLONG(icon), MPVOID));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(f, WM_QUERYICON, MPVOID, MPVOID)), static_cast<LONG>(icon));
  // The log is cleared here so that the count of WM_HELP covers just the one message sent next.
  gLog.clear();
  WinSendMsg(f, WM_HELP, MPFROMSHORT(1), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  EXPECT_EQ(Of(WM_HELP, client).size(), 1u);
  // Flashing toggles the title on the virtual clock and stops at the real state.
  WinSetActiveWindow(HWND_DESKTOP, f);
  auto hilite = [&] { return SHORT1FROMMR(WinSendMsg(tb, TBM_QUERYHILITE, MPVOID, MPVOID)) != 0; };
  EXPECT_TRUE(hilite());
  WinFlashWindow(f, TRUE);
  // The first change comes at once, so the list starts with false. Each step of 600 on the clock
  // then turns the highlight over once, which gives true, false, true.
  std::vector<bool> seen{hilite()};
  for (int i = 0; i < 3; ++i) {
    PmTestAdvanceClock(600);
    Run();
    seen.push_back(hilite());
  }
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
  WinFlashWindow(f, FALSE);
  PmTestAdvanceClock(600);
  Run();
  EXPECT_TRUE(hilite());
}

// The two inner frames have the client of an outer frame as parent. Their title bars show which of
// them is active, while the active window of the desktop stays the outer frame.
TEST_F(FrameTest, FramesInsideAWindowActivateMaximizeAndCycleAmongThemselves) {
  HWND appClient;
  HWND app = Frame(FCF_TITLEBAR | FCF_SIZEBORDER, 10, 10, 400, 300, "App", &appClient);
  ULONG fcf = 0x103B;  // title bar, system menu, sizing border, min and max, no byte alignment
  HWND c1, c2;
  HWND d1 = WinCreateStdWindow(appClient, WS_VISIBLE, &fcf, kClass, "Doc 1", 0, 0, 0, &c1);
  HWND d2 = WinCreateStdWindow(appClient, WS_VISIBLE, &fcf, kClass, "Doc 2", 0, 0, 0, &c2);
  ASSERT_TRUE(d1 && d2);
  WinSetWindowPos(d1, 0, 10, 10, 150, 100, SWP_MOVE | SWP_SIZE);
  WinSetWindowPos(d2, 0, 40, 40, 150, 100, SWP_MOVE | SWP_SIZE);
  // Asks the title bar itself, because WinQueryActiveWindow on the desktop names the outer frame
  // and cannot tell the inner ones apart.
  auto hilite = [](HWND f) {
    return SHORT1FROMMR(WinSendMsg(WinWindowFromID(f, FID_TITLEBAR), TBM_QUERYHILITE, MPVOID, MPVOID)) != 0;
  };
  // Focus in a client is enough to activate the frame around it and to take the highlight from its
  // sibling.
  WinSetFocus(HWND_DESKTOP, c1);
  EXPECT_TRUE(hilite(d1));
  EXPECT_FALSE(hilite(d2));
  WinSetFocus(HWND_DESKTOP, c2);
  EXPECT_FALSE(hilite(d1));
  EXPECT_TRUE(hilite(d2));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), app);
  // SC_NEXT moves among the sibling frames inside the window.
  WinSendMsg(d2, WM_SYSCOMMAND, MPFROMSHORT(SC_NEXT), MPVOID);
  EXPECT_TRUE(hilite(d1));
  EXPECT_TRUE(WinIsChild(WinQueryFocus(HWND_DESKTOP), d1));
  // Maximized inside the window: the parent's whole area; minimized: an icon cell at the
  // parent's bottom left, the next one beside it.
  WinSetWindowPos(d1, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
  SWP s = Pos(d1), p = Pos(appClient);
  EXPECT_EQ((std::vector<LONG>{s.x, s.y, s.cx, s.cy}), (std::vector<LONG>{0, 0, p.cx, p.cy}));
  WinSetWindowPos(d2, 0, 0, 0, 0, 0, SWP_MINIMIZE);
  s = Pos(d2);
  EXPECT_EQ((std::vector<LONG>{s.x, s.y, s.cy}), (std::vector<LONG>{0, 0, SV(SV_CYICON) + 16 + 4}));
  EXPECT_GE(s.cx, SV(SV_CXICON));
  EXPECT_FALSE(WinIsWindowVisible(c2));
  // Goes straight from maximized to minimized. The first cell is taken by d2, so d1 starts at the
  // width of that cell.
  WinSetWindowPos(d1, 0, 0, 0, 0, 0, SWP_MINIMIZE);
  EXPECT_EQ((std::vector<LONG>{Pos(d1).x, Pos(d1).y}), (std::vector<LONG>{s.cx, 0}));
  // Restored, each comes back to the rectangle it had before.
  WinSetWindowPos(d2, 0, 0, 0, 0, 0, SWP_RESTORE);
  s = Pos(d2);
  EXPECT_EQ((std::vector<LONG>{s.x, s.y, s.cx, s.cy}), (std::vector<LONG>{40, 40, 150, 100}));
}

TEST_F(FrameTest, SystemColourChangesRepaintTheFrame) {
  HWND f = Frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER, 10, 10, 200, 100, "");
  WinSetActiveWindow(HWND_DESKTOP, f);
  Run();
  SWP t = Pos(WinWindowFromID(f, FID_TITLEBAR));
  POINTL p = Screen(WinWindowFromID(f, FID_TITLEBAR), t.cx / 2, t.cy / 2);
  // Half the border's thickness, which puts the sampled point in the middle of the bottom border
  // and away from its edges.
  LONG border = SV(SV_CXSIZEBORDER) / 2;
  EXPECT_EQ(PmTestQueryPel(p.x, p.y), static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVETITLE, 0)));
  // Pairs of colour index and value. The count passed below is the number of array elements, 4,
  // not the number of pairs.
  LONG colours[] = {SYSCLR_ACTIVETITLE, 0x00A000, SYSCLR_ACTIVEBORDER, 0xA00000};
  WinSetSysColors(HWND_DESKTOP, 0, LCOLF_INDRGB, 0, 4, colours);
  Run();
  EXPECT_EQ(PmTestQueryPel(p.x, p.y), 0x00A000u);
  EXPECT_EQ(PmTestQueryPel(10 + 100, 10 + border), 0xA00000u);
  // System colours belong to the desktop and not to this frame, so they are put back for the tests
  // that follow.
  WinSetSysColors(HWND_DESKTOP, LCOL_RESET, 0, 0, 0, nullptr);
  Run();
}

// Tracks with the mouse, first a move by the title and then a resize by the corner that asks for
// less than the frame allows.
TEST_F(FrameTest, DraggingTheTitleMovesAndTheCornerStopsAtTheMinimum) {
  HWND client;
  HWND f = Frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX | FCF_SIZEBORDER, 40, 40, 240, 160, "Drag", &client, kHitClass);
  gLog.clear();
  SWP t = Pos(WinWindowFromID(f, FID_TITLEBAR));
  POINTL p = Screen(WinWindowFromID(f, FID_TITLEBAR), t.cx / 2, t.cy / 2);
  PmTestMouseMove(p.x, p.y);
  PmTestMouseDown(1);
  Run();
  // The frame has the capture while it tracks, so moves outside the title bar still count. After
  // the release the capture must be free again.
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), f);
  PmTestMouseMove(p.x + 20, p.y + 10);
  Run();
  // The distance is measured from the point of the press and not added up: the frame goes from 40,
  // 40 by 50 and 30 to 90, 70.
  PmTestMouseMove(p.x + 50, p.y + 30);
  PmTestMouseUp(1);
  Run();
  SWP s = Pos(f);
  EXPECT_EQ((std::vector<LONG>{s.x, s.y, s.cx, s.cy}), (std::vector<LONG>{90, 70, 240, 160}));
  EXPECT_FALSE(Of(WM_MOVE, client).empty());
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
  // The bottom-right corner dragged far inwards: the size stops at the tracking minimum.
  TRACKINFO ti{};
  // The frame is asked for its own limits, so the test needs no fixed minimum.
  WinSendMsg(f, WM_QUERYTRACKINFO, MPFROMSHORT(TF_RIGHT | TF_BOTTOM), MPFROMP(&ti));
  // In a frame 240 wide, the point 239, 0 is the last one at the bottom right, so the hit names
  // both edges.
  EXPECT_EQ(WinSendMsg(f, WM_HITTEST, MPFROM2SHORT(239, 0), MPVOID),
            MRFROMLONG(HT_FRAMEEDGE | TF_RIGHT | TF_BOTTOM));
  gLog.clear();
  PmTestAdvanceClock(1000);
  PmTestMouseMove(90 + 239, 70);
  PmTestMouseDown(1);
  Run();
  // The corner is pulled 400 to the left and 300 up, more than the frame's 240 by 160, so both
  // directions run into the minimum.
  PmTestMouseMove(90 + 239 - 400, 70 + 300);
  PmTestMouseUp(1);
  Run();
  s = Pos(f);
  // Only the right and bottom edges may move. The left edge stays at 90 and the top at 230.
  EXPECT_EQ((std::vector<LONG>{s.x, s.cx, s.cy}), (std::vector<LONG>{90, ti.ptlMinTrackSize.x, ti.ptlMinTrackSize.y}));
  EXPECT_EQ(s.y + s.cy, 70 + 160);  // the top edge stayed
  auto sizes = Of(WM_SIZE, client);
  ASSERT_FALSE(sizes.empty());
  SWP c = Pos(client);
  // The last WM_SIZE must carry the size the client really has at the end, whatever sizes came
  // before it.
  EXPECT_EQ(SHORT1FROMMP(sizes.back().mp2), c.cx);
  EXPECT_EQ(SHORT2FROMMP(sizes.back().mp2), c.cy);
}

TEST_F(FrameTest, KeyboardMoveStepsAndEscPutsTheFrameBack) {
  HWND client;
  HWND f = Frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER, 50, 60, 200, 120, "Keys", &client);
  WinSetFocus(HWND_DESKTOP, client);
  // The command is posted, and Run() starts the tracking. The keys pressed afterwards are input to
  // that tracking.
  WinPostMsg(f, WM_SYSCOMMAND, MPFROMSHORT(SC_MOVE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  Run();
  for (int i = 0; i < 3; ++i) PmTestKeyPress(VK_RIGHT, 0);
  Run();
  TRACKINFO ti{};
  WinSendMsg(f, WM_QUERYTRACKINFO, MPFROMSHORT(TF_MOVE), MPFROMP(&ti));
  // The step is taken from the frame's own tracking data. Three presses of Right move it by three
  // steps.
  EXPECT_EQ(Pos(f).x, 50 + 3 * ti.cxKeyboard);
  // Esc brings back the rectangle from before the tracking, not the one from before the last key.
  PmTestKeyPress(VK_ESC, 0);
  Run();
  SWP s = Pos(f);
  EXPECT_EQ((std::vector<LONG>{s.x, s.y, s.cx, s.cy}), (std::vector<LONG>{50, 60, 200, 120}));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
  // Sizing: Right and Down grow the frame at its right and bottom edges; Enter keeps it.
  WinPostMsg(f, WM_SYSCOMMAND, MPFROMSHORT(SC_SIZE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  Run();
  PmTestKeyPress(VK_RIGHT, 0);
  PmTestKeyPress(VK_DOWN, 0);
  PmTestKeyPress(VK_ENTER, 0);
  Run();
  s = Pos(f);
  // Down pulls the bottom edge lower, so y falls and the height grows by the same step. The top
  // edge stays at 180.
  EXPECT_EQ((std::vector<LONG>{s.x, s.y, s.cx, s.cy}),
            (std::vector<LONG>{50, 60 - ti.cyKeyboard, 200 + ti.cxKeyboard, 120 + ti.cyKeyboard}));
}

TEST_F(FrameTest, SystemCommandsCloseHideAndCycle) {
  HWND client;
  HWND f = Frame(FCF_TITLEBAR | FCF_SYSMENU, 10, 10, 200, 100, "Cmd", &client);
  HWND sys = WinWindowFromID(f, FID_SYSMENU);
  // The disabled item blocks the command even though it is sent straight to the frame and not
  // chosen from the menu.
  WinSendMsg(sys, MM_SETITEMATTR, MPFROM2SHORT(SC_CLOSE, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
  gLog.clear();
  WinSendMsg(f, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  Run();
  EXPECT_TRUE(Of(WM_CLOSE, client).empty());
  // The second short gives the new value of the attribute named in the first, so a 0 there enables
  // the item again.
  WinSendMsg(sys, MM_SETITEMATTR, MPFROM2SHORT(SC_CLOSE, TRUE), MPFROM2SHORT(MIA_DISABLED, 0));
  WinSendMsg(f, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  EXPECT_EQ(Of(WM_CLOSE, client).size(), 1u);
  // Forwarded messages reach the client; a frame without a client keeps them.
  WinSendMsg(f, WM_COMMAND, MPFROMSHORT(7), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
  WinSendMsg(f, WM_CONTROL, MPFROM2SHORT(5, 1), MPVOID);
  EXPECT_EQ(Of(WM_COMMAND, client).size(), 1u);
  EXPECT_EQ(Of(WM_CONTROL, client).size(), 1u);
  // SC_NEXT cycles through the visible top-level frames.
  HWND g = Frame(FCF_TITLEBAR, 30, 30, 100, 60, "G");
  HWND h = Frame(FCF_TITLEBAR, 50, 50, 100, 60, "H");
  WinSetActiveWindow(HWND_DESKTOP, h);
  std::vector<HWND> seen;
  // Three steps among three frames must visit each one once. The lists are sorted because the
  // order of the visits is not what is being checked.
  for (int i = 0; i < 3; ++i) {
    WinSendMsg(WinQueryActiveWindow(HWND_DESKTOP), WM_SYSCOMMAND, MPFROMSHORT(SC_NEXT), MPVOID);
    seen.push_back(WinQueryActiveWindow(HWND_DESKTOP));
  }
  std::sort(seen.begin(), seen.end());
  std::vector<HWND> all{f, g, h};
  std::sort(all.begin(), all.end());
  EXPECT_EQ(seen, all);
  // Hide (0x802A) hides the frame and the activation moves on.
  HWND active = WinQueryActiveWindow(HWND_DESKTOP);
  WinSendMsg(active, WM_SYSCOMMAND, MPFROMSHORT(SC_HIDE), MPVOID);
  EXPECT_FALSE(WinIsWindowVisible(active));
  EXPECT_NE(WinQueryActiveWindow(HWND_DESKTOP), active);
  EXPECT_NE(WinQueryActiveWindow(HWND_DESKTOP), 0u);
}

TEST_F(FrameTest, MinMaxStateIsKeptWhileHiddenAndRestoreComesBackExactly) {
  HWND client;
  // The last argument, 0, leaves the frame hidden. The first part depends on that.
  HWND f = Frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX | FCF_SIZEBORDER, 30, 40, 200, 150, "Min", &client,
                 kClass, 0);
  EXPECT_FALSE(WinIsWindowVisible(f));
  // The state is recorded while the frame stays hidden. Showing it later must bring up the icon
  // and not the normal window.
  WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MINIMIZE);
  EXPECT_TRUE(Pos(f).fl & SWP_MINIMIZE);
  EXPECT_FALSE(WinIsWindowVisible(f));
  WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_SHOW);
  Run();
  SWP s = Pos(f);
  EXPECT_TRUE(s.fl & SWP_MINIMIZE);
  EXPECT_TRUE(WinIsWindowVisible(f));
  EXPECT_FALSE(WinIsWindowVisible(client));
  EXPECT_EQ((std::vector<LONG>{s.x, s.y}), (std::vector<LONG>{0, 0}));
  // A second minimized frame takes the next place in the row.
  HWND g = Frame(FCF_TITLEBAR | FCF_MINBUTTON, 100, 100, 100, 80, "Second");
  WinSendMsg(g, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), MPVOID);
  // The cell beside the first begins where that one ends, at its width.
  EXPECT_EQ(Pos(g).x, s.cx);
  EXPECT_EQ(Pos(g).y, 0);
  // A double click on the icon restores it.
  PmTestClick(5, 5, 1);
  PmTestClick(5, 5, 1);
  Run();
  s = Pos(f);
  EXPECT_FALSE(s.fl & SWP_MINIMIZE);
  EXPECT_EQ((std::vector<LONG>{s.x, s.y, s.cx, s.cy}), (std::vector<LONG>{30, 40, 200, 150}));
  EXPECT_TRUE(WinIsWindowVisible(client));
  // Maximize fills the screen; restore gives the exact rectangle back.
  WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
  s = Pos(f);
  EXPECT_TRUE(s.fl & SWP_MAXIMIZE);
  EXPECT_EQ((std::vector<LONG>{s.x, s.y, s.cx, s.cy}), (std::vector<LONG>{0, 0, SV(SV_CXSCREEN), SV(SV_CYSCREEN)}));
  WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE);
  s = Pos(f);
  // The state bits are compared along with the rectangle, so a frame that has the right size but
  // is still marked as maximized fails.
  EXPECT_EQ((std::vector<LONG>{s.x, s.y, s.cx, s.cy, static_cast<LONG>(s.fl & (SWP_MINIMIZE | SWP_MAXIMIZE))}),
            (std::vector<LONG>{30, 40, 200, 150, 0}));
  // The maximize button and a double click on the title toggle the same way.
  SWP mm = Pos(WinWindowFromID(f, FID_MINMAX));
  // The control holds both buttons side by side, so three quarters of its width is the middle of
  // the right one.
  POINTL p = Screen(WinWindowFromID(f, FID_MINMAX), mm.cx * 3 / 4, mm.cy / 2);
  // Time passes here so that this click does not join an earlier one into a double click.
  PmTestAdvanceClock(1000);
  PmTestClick(p.x, p.y, 1);
  Run();
  EXPECT_TRUE(Pos(f).fl & SWP_MAXIMIZE);
  // Read again, because the maximized frame has its title bar in another place.
  SWP t = Pos(WinWindowFromID(f, FID_TITLEBAR));
  p = Screen(WinWindowFromID(f, FID_TITLEBAR), t.cx / 2, t.cy / 2);
  PmTestAdvanceClock(1000);
  PmTestClick(p.x, p.y, 1);
  PmTestClick(p.x, p.y, 1);
  Run();
  s = Pos(f);
  EXPECT_EQ((std::vector<LONG>{s.x, s.y, s.cx, s.cy}), (std::vector<LONG>{30, 40, 200, 150}));
  // A state given with a rectangle takes the rectangle as the one to restore to.
  WinSetWindowPos(f, 0, 5, 6, 170, 110, SWP_MOVE | SWP_SIZE | SWP_MAXIMIZE);
  WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE);
  s = Pos(f);
  EXPECT_EQ((std::vector<LONG>{s.x, s.y, s.cx, s.cy}), (std::vector<LONG>{5, 6, 170, 110}));
}

PFNWP gSwallowOld = nullptr;
MRESULT EXPENTRY SwallowDeactivate(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // A 0 in the low short of mp1 means the window is losing its activation. That message ends here,
  // while the one for gaining it goes on to the old procedure.
  if (msg == WM_ACTIVATE && !SHORT1FROMMP(mp1)) return nullptr;
  return gSwallowOld(hwnd, msg, mp1, mp2);
}

TEST_F(FrameTest, ActivationRunsLosingSideFirstAndTheDefaultDoesTheVisiblePart) {
  HWND ca, cb;
  HWND a = Frame(FCF_TITLEBAR | FCF_SYSMENU, 10, 10, 200, 120, "A", &ca);
  HWND b = Frame(FCF_TITLEBAR | FCF_SYSMENU, 240, 10, 200, 120, "B", &cb);
  HWND inA = Child(ca, 10, 10, 50, 20, WS_VISIBLE, 3);
  // Setting the focus to a child deep inside A makes A the active window. It is also the window A
  // has to remember.
  WinSetFocus(HWND_DESKTOP, inA);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), a);
  auto hilite = [](HWND f) {
    return SHORT1FROMMR(WinSendMsg(WinWindowFromID(f, FID_TITLEBAR), TBM_QUERYHILITE, MPVOID, MPVOID)) != 0;
  };
  EXPECT_TRUE(hilite(a));
  // The child and B's client are watched together with both frames, so the order can be checked
  // across all four windows.
  for (HWND h : {a, b, inA, cb}) PmTestSpyWindow(h, TRUE);
  PmTestSpyClear();
  WinSetFocus(HWND_DESKTOP, cb);
  std::vector<std::pair<HWND, ULONG>> order;
  // WM_FOCUSCHANGE at the two frames is left out of the comparison, and the expected list covers
  // it for the child and the client only.
  for (const PMSPYMSG& m : Spied())
    if (m.msg == WM_SETFOCUS || m.msg == WM_ACTIVATE || (m.msg == WM_FOCUSCHANGE && m.hwnd != a && m.hwnd != b))
      order.push_back({m.hwnd, m.msg});
  // The client's WM_ACTIVATE is the frame's default processing forwarding it.
  std::vector<std::pair<HWND, ULONG>> want{{inA, WM_FOCUSCHANGE}, {inA, WM_SETFOCUS}, {a, WM_ACTIVATE},
                                           {b, WM_ACTIVATE}, {cb, WM_ACTIVATE}, {cb, WM_FOCUSCHANGE},
                                           {cb, WM_SETFOCUS}};
  EXPECT_EQ(order, want);
  EXPECT_FALSE(hilite(a));
  EXPECT_TRUE(hilite(b));
  // The frame stores the window that had the focus when it was deactivated. Activating it again
  // reads the value back.
  EXPECT_EQ(WinQueryWindowULong(a, QWL_HWNDFOCUSSAVE), inA);
  // Back to A: the focus returns to A's saved focus window.
  WinSetActiveWindow(HWND_DESKTOP, a);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), inA);
  // A subclass swallowing A's deactivation: the platform still makes B active, A's title stays
  // highlighted and A's client hears nothing.
  gSwallowOld = WinSubclassWindow(a, SwallowDeactivate);
  gLog.clear();
  WinSetActiveWindow(HWND_DESKTOP, b);
  // The active window changes without the help of A's procedure. The highlight depends on it, so
  // for now two titles are highlighted.
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), b);
  EXPECT_TRUE(hilite(a));
  EXPECT_TRUE(hilite(b));
  EXPECT_TRUE(Of(WM_ACTIVATE, ca).empty());
  EXPECT_EQ(Of(WM_ACTIVATE, cb).size(), 1u);
  // Watching is turned off again so that these windows add nothing more to the record.
  for (HWND h : {a, b, inA, cb}) PmTestSpyWindow(h, FALSE);
}

TEST_F(FrameTest, TheOwnersFrameTakesOverFromADestroyedOrHiddenFrame) {
  HWND co;
  HWND owner = Frame(FCF_TITLEBAR, 10, 10, 200, 120, "Owner", &co);
  HWND other = Frame(FCF_TITLEBAR, 100, 100, 200, 120, "Other");
  HWND owned = Frame(FCF_TITLEBAR, 150, 150, 100, 80, "Owned");
  // The owner given is the client and not the frame, so the frame that takes over has to be found
  // from a window inside it.
  WinSetOwner(owned, co);
  // The unrelated frame is activated just before the owned one. If the choice went by order on the
  // screen, it would win and the checks below would fail.
  WinSetActiveWindow(HWND_DESKTOP, other);
  WinSetActiveWindow(HWND_DESKTOP, owned);
  WinShowWindow(owned, FALSE);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), owner);
  WinShowWindow(owned, TRUE);
  WinSetActiveWindow(HWND_DESKTOP, owned);
  WinDestroyWindow(owned);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), owner);
  // Without an owner the topmost other visible frame follows.
  WinSetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  // The order is fixed by the line above, so when the owner gives up its activation the answer
  // does not depend on earlier steps.
  WinSetWindowPos(owner, 0, 0, 0, 0, 0, SWP_DEACTIVATE);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), other);
}

TEST_F(FrameTest, SystemMenuOpensByClickAndPostsTheChoice) {
  HWND client;
  HWND f = Frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX | FCF_SIZEBORDER, 20, 60, 260, 160, "Menu", &client);
  // The control and its drop-down are separate windows with their own handles. Both exist before
  // the menu is opened for the first time.
  HWND sys = WinWindowFromID(f, FID_SYSMENU), sub = SysSub(f);
  // The client takes WM_CLOSE itself (the default would post WM_QUIT).
  gHandler = [](HWND, ULONG msg, MPARAM, MPARAM, MRESULT*) { return msg == WM_CLOSE; };
  ASSERT_NE(sub, 0u);
  // The drop-down's items, in order, with the key texts after a tab.
  std::vector<USHORT> ids;
  for (SHORT i = 0; i < SHORT1FROMMR(WinSendMsg(sub, MM_QUERYITEMCOUNT, MPVOID, MPVOID)); ++i)
    ids.push_back(SHORT1FROMMR(WinSendMsg(sub, MM_ITEMIDFROMPOSITION, MPFROMSHORT(i), MPVOID)));
  // The 0 is the id read back for the separator before Close.
  EXPECT_EQ(ids, (std::vector<USHORT>{SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_HIDE, 0, SC_CLOSE}));
  char text[64];
  WinSendMsg(sys, MM_QUERYITEMTEXT, MPFROM2SHORT(SC_CLOSE, sizeof text), MPFROMP(text));
  EXPECT_STREQ(text, "~Close\tAlt+F4");
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(sys, MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(SC_HIDE), MPVOID)), 13);
  // Positions count from 0 and include the separator, so Close is number 7. The next check asks
  // with FALSE, which searches only the control itself and finds nothing.
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(sys, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(SC_CLOSE, TRUE), MPVOID)), 7);
  EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(sys, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(SC_CLOSE, FALSE), MPVOID))),
            MIT_NONE);
  EXPECT_TRUE(WinSendMsg(sys, MM_SETITEMTEXT, MPFROMSHORT(SC_HIDE), MPFROMP("~Hide\tCtrl+F11")));
  WinSendMsg(sys, MM_QUERYITEMTEXT, MPFROM2SHORT(SC_HIDE, sizeof text), MPFROMP(text));
  EXPECT_STREQ(text, "~Hide\tCtrl+F11");

  // Close disabled by the program stays disabled when the platform refreshes the items.
  WinSendMsg(sys, MM_SETITEMATTR, MPFROM2SHORT(SC_CLOSE, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
  PmTestSpyWindow(f, TRUE);
  PmTestSpyClear();
  ClickSysMenu(f);
  EXPECT_TRUE(WinIsWindowVisible(sub));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), sys);
  // The frame is told once per opening, before the states of the items are read here.
  EXPECT_EQ(Spied(WM_INITMENU, f).size(), 1u);
  // A frame in its normal state has nothing to restore, but it can be maximized.
  EXPECT_TRUE(Disabled(f, SC_RESTORE));
  EXPECT_FALSE(Disabled(f, SC_MAXIMIZE));
  EXPECT_TRUE(Disabled(f, SC_CLOSE));
  ClickItem(sub, SC_CLOSE);  // disabled: nothing happens, the menu stays
  EXPECT_TRUE(WinIsWindowVisible(sub));
  PmTestKeyPress(VK_ESC, 0);
  Run();
  EXPECT_FALSE(WinIsWindowVisible(sub));
  // Closing the menu with Esc gives the focus back to the window that had it, and no command has
  // been sent by then.
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
  EXPECT_TRUE(Spied(WM_SYSCOMMAND, f).empty());

  // Maximized: Restore enabled, Maximize disabled.
  WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
  ClickSysMenu(f);
  EXPECT_FALSE(Disabled(f, SC_RESTORE));
  EXPECT_TRUE(Disabled(f, SC_MAXIMIZE));
  // A maximized frame cannot be sized, so this item is refreshed along with the other two.
  EXPECT_TRUE(Disabled(f, SC_SIZE));
  PmTestKeyPress(VK_ESC, 0);
  Run();
  WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE);

  // Close chosen with a click: WM_SYSCOMMAND posted (it arrives after WM_MENUEND was sent).
  WinSendMsg(sys, MM_SETITEMATTR, MPFROM2SHORT(SC_CLOSE, TRUE), MPFROM2SHORT(MIA_DISABLED, 0));
  gLog.clear();
  // The openings above have left their own messages in the record, so it is emptied before the
  // order is checked.
  PmTestSpyClear();
  ClickSysMenu(f);
  ClickItem(sub, SC_CLOSE);
  std::vector<ULONG> seq;
  for (const PMSPYMSG& m : Spied(0, f))
    if (m.msg == WM_MENUEND || m.msg == WM_SYSCOMMAND) seq.push_back(m.msg);
  EXPECT_EQ(seq, (std::vector<ULONG>{WM_MENUEND, WM_SYSCOMMAND}));
  auto cmd = Spied(WM_SYSCOMMAND, f);
  ASSERT_EQ(cmd.size(), 1u);
  EXPECT_EQ(SHORT1FROMMP(cmd[0].mp1), SC_CLOSE);
  // The source in mp2 tells a choice from the menu from an accelerator key, which would show
  // CMDSRC_ACCELERATOR.
  EXPECT_EQ(SHORT1FROMMP(cmd[0].mp2), CMDSRC_MENU);
  EXPECT_EQ(Of(WM_CLOSE, client).size(), 1u);
  EXPECT_EQ(Of(WM_MENUEND, client).size(), 1u);

  // Press, drag down to Minimize, release: chosen.
  PmTestSpyClear();
  SWP s = Pos(sys);
  POINTL p = Screen(sys, s.cx / 2, s.cy / 2);
  PmTestMouseMove(p.x, p.y);
  PmTestMouseDown(1);
  Run();
  RECTL r{};
  // Asked after the press has been handled, when the drop-down is open and its items have their
  // places.
  WinSendMsg(sub, MM_QUERYITEMRECT, MPFROM2SHORT(SC_MINIMIZE, FALSE), MPFROMP(&r));
  POINTL q = Screen(sub, (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2);
  PmTestMouseMove(q.x, q.y);
  PmTestMouseUp(1);
  Run();
  EXPECT_TRUE(Pos(f).fl & SWP_MINIMIZE);
  EXPECT_FALSE(Spied(WM_MENUSELECT, f).empty());
  WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE);
  PmTestAdvanceClock(1000);

  // The keyboard: Down to the first enabled item and a mnemonic.
  WinSetActiveWindow(HWND_DESKTOP, f);
  ClickSysMenu(f);
  // Down takes the keyboard into the drop-down. The letter after it is then matched with the items
  // there.
  PmTestKeyPress(VK_DOWN, 0);
  Run();
  PmTestKeyPress(0, 'x');  // Ma~ximize
  Run();
  EXPECT_TRUE(Pos(f).fl & SWP_MAXIMIZE);
  EXPECT_FALSE(WinIsWindowVisible(sub));
  // A double click on the icon closes.
  WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE);
  gLog.clear();
  s = Pos(sys);
  p = Screen(sys, s.cx / 2, s.cy / 2);
  PmTestAdvanceClock(1000);
  // The first click opens the drop-down and the second closes the frame, so the menu must not be
  // left open. The client's handler takes WM_CLOSE, and the frame survives.
  PmTestClick(p.x, p.y, 1);
  PmTestClick(p.x, p.y, 1);
  Run();
  EXPECT_EQ(Of(WM_CLOSE, client).size(), 1u);
  EXPECT_FALSE(WinIsWindowVisible(sub));
  PmTestSpyWindow(f, FALSE);
}

TEST_F(FrameTest, SystemMenuTextsAreGermanForCountries49And41) {
  for (const char* country : {"49", "41"}) {
    // The country is set only around the creation. The texts read afterwards show that the
    // language was picked when the frame was made.
    setenv("PM_COUNTRY", country, 1);
    HWND f = Frame(FCF_SYSMENU, 10, 10, 100, 60, "De");
    unsetenv("PM_COUNTRY");
    char text[64];
    HWND sys = WinWindowFromID(f, FID_SYSMENU);
    WinSendMsg(sys, MM_QUERYITEMTEXT, MPFROM2SHORT(SC_CLOSE, sizeof text), MPFROMP(text));
    // The literal is split after the character 0xE1, the sharp s of code page 850. In one piece,
    // the following "e" would be read as one more hex digit.
    EXPECT_STREQ(text, "~Schlie\xE1" "en\tAlt+F4");
    WinSendMsg(sys, MM_QUERYITEMTEXT, MPFROM2SHORT(SC_RESTORE, sizeof text), MPFROMP(text));
    EXPECT_STREQ(text, "~Wiederherstellen\tAlt+F5");
  }
  setenv("PM_COUNTRY", "1", 1);
  HWND f = Frame(FCF_SYSMENU, 10, 10, 100, 60, "En");
  unsetenv("PM_COUNTRY");
  char text[64];
  WinSendMsg(WinWindowFromID(f, FID_SYSMENU), MM_QUERYITEMTEXT, MPFROM2SHORT(SC_MAXIMIZE, sizeof text), MPFROMP(text));
  EXPECT_STREQ(text, "Ma~ximize\tAlt+F10");
}

TEST_F(FrameTest, TaskListEntryFollowsTheFrame) {
  // FCF_TASKLIST is what gives the frame its entry. The frame without that flag further down has
  // no switch handle.
  HWND f = Frame(FCF_TITLEBAR | FCF_TASKLIST, 10, 10, 100, 60, "Program");
  HSWITCH hsw = WinQuerySwitchHandle(f, 0);
  ASSERT_NE(hsw, 0u);
  SWCNTRL sw{};
  ASSERT_EQ(WinQuerySwitchEntry(hsw, &sw), 0u);
  EXPECT_STREQ(sw.szSwtitle, "Program");
  // The frame text changes only the title bar; the entry is retitled by WinChangeSwitchEntry.
  WinSetWindowText(f, "Renamed");
  // The structure is filled again from the system, so the check does not read the copy from the
  // first query.
  WinQuerySwitchEntry(hsw, &sw);
  EXPECT_STREQ(sw.szSwtitle, "Program");
  std::strcpy(sw.szSwtitle, "New title");
  // Changes the entry through the structure that was just read, so the other fields keep their
  // values.
  EXPECT_EQ(WinChangeSwitchEntry(hsw, &sw), 0u);
  WinQuerySwitchEntry(hsw, &sw);
  EXPECT_STREQ(sw.szSwtitle, "New title");
  HWND plain = Frame(FCF_TITLEBAR, 10, 10, 100, 60, "Plain");
  EXPECT_EQ(WinQuerySwitchHandle(plain, 0), 0u);
  WinDestroyWindow(f);
  EXPECT_EQ(WinQuerySwitchHandle(f, 0), 0u);
  // The handle ends with the frame, and a non-zero result reports that.
  EXPECT_NE(WinQuerySwitchEntry(hsw, &sw), 0u);
}

// A window procedure that refuses its own creation, since TRUE as the answer to WM_CREATE makes
// WinCreateWindow fail.
MRESULT EXPENTRY FailCreate(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) return MRFROMSHORT(TRUE);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Walks the children of the desktop from the top down. Hidden windows are counted too, so a menu
// drop-down left behind would be noticed.
ULONG DesktopChildren() {
  ULONG n = 0;
  for (HWND h = WinQueryWindow(HWND_DESKTOP, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT)) ++n;
  return n;
}

TEST_F(FrameTest, BadInputFailsWithNothingLeftBehind) {
  WinRegisterClass(gHab, "FrameTestFail", FailCreate, 0, 0);
  ULONG before = DesktopChildren();
  ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX | FCF_TASKLIST;
  HWND client = 0;
  // Each call breaks one thing: the parent, the client's class, the place for its handle, and last
  // the client's own creation. In the last case the frame has to be taken down again.
  EXPECT_EQ(WinCreateStdWindow(0x7FFF1234u, 0, &fcf, kClass, "", 0, 0, 0, &client), 0u);
  EXPECT_EQ(WinGetLastError(gHab), static_cast<ERRORID>(PMERR_INVALID_HWND));
  EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "NoSuchClass", "", 0, 0, 0, &client), 0u);
  EXPECT_NE(WinGetLastError(gHab), 0u);
  EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, kClass, "", 0, 0, 0, nullptr), 0u);
  EXPECT_NE(WinGetLastError(gHab), 0u);
  EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "FrameTestFail", "", 0, 0, 0, &client), 0u);
  EXPECT_EQ(client, 0u);
  EXPECT_EQ(DesktopChildren(), before);  // no frame, no system menu drop-down
  EXPECT_EQ(WinQuerySwitchHandle(0, 0), 0u);
  RECTL r{0, 0, 10, 10};
  HWND plain = Top(0, 0, 10, 10);
  EXPECT_FALSE(WinCalcFrameRect(plain, &r, TRUE));
  EXPECT_NE(WinGetLastError(gHab), 0u);
  // The window is a real frame here, so the failure can come only from the unknown table handle.
  EXPECT_FALSE(WinSetAccelTable(gHab, 0x5555, Frame(FCF_TITLEBAR, 0, 0, 50, 50)));
  EXPECT_EQ(WinGetLastError(gHab), static_cast<ERRORID>(PMERR_INVALID_HACCEL));
  EXPECT_EQ(WinCreateAccelTable(gHab, nullptr), 0u);
}

TEST_F(FrameTest, AcceleratorTablesAreCopiesHeldByTheFrameUntilDestroyed) {
  // ACCELTABLE already has room for one entry, so three entries need two more. The alignment is
  // needed because a plain byte buffer is used as the structure.
  alignas(ACCELTABLE) unsigned char buf[sizeof(ACCELTABLE) + 2 * sizeof(ACCEL)];
  auto* t = reinterpret_cast<PACCELTABLE>(buf);
  t->cAccel = 3;
  t->codepage = 850;
  ACCEL entries[3] = {{AF_VIRTUALKEY | AF_CONTROL | AF_SYSCOMMAND, VK_F4, SC_CLOSE},
                      {AF_VIRTUALKEY | AF_CONTROL | AF_SYSCOMMAND, VK_F5, SC_RESTORE},
                      {AF_CHAR | AF_ALT, 'x', 1234}};
  std::memcpy(t->aaccel, entries, sizeof entries);
  HACCEL h = WinCreateAccelTable(gHab, t);
  ASSERT_NE(h, 0u);
  std::memset(t->aaccel, 0, sizeof entries);  // the caller's buffer changes; the table does not
  alignas(ACCELTABLE) unsigned char out[sizeof buf] = {};
  // The result is the number of bytes copied. The output buffer is as large as the input, so equal
  // sizes mean that all three entries came back.
  ASSERT_EQ(WinCopyAccelTable(h, reinterpret_cast<PACCELTABLE>(out), sizeof out), sizeof buf);
  auto* o = reinterpret_cast<PACCELTABLE>(out);
  EXPECT_EQ(o->cAccel, 3);
  EXPECT_EQ(std::memcmp(o->aaccel, entries, sizeof entries), 0);
  HWND f = Frame(FCF_TITLEBAR | FCF_SYSMENU, 10, 10, 100, 60);
  EXPECT_EQ(WinQueryAccelTable(gHab, f), 0u);
  EXPECT_TRUE(WinSetAccelTable(gHab, h, f));
  EXPECT_EQ(WinQueryAccelTable(gHab, f), h);
  EXPECT_FALSE(WinSetAccelTable(gHab, h, Top(0, 0, 10, 10)));  // not a frame
  EXPECT_TRUE(WinDestroyAccelTable(h));
  // Destroying the table also takes it off the frame, so the frame is not left with a dead handle.
  EXPECT_EQ(WinQueryAccelTable(gHab, f), 0u);
  EXPECT_FALSE(WinDestroyAccelTable(h));
  EXPECT_EQ(WinCopyAccelTable(h, nullptr, 0), 0u);
}

// A key typed with modifiers held: the modifiers go down first and come up last.
void Chord(std::initializer_list<USHORT> mods, USHORT vk, USHORT ch = 0) {
  for (USHORT m : mods) PmTestKeyDown(m, 0);
  PmTestKeyPress(vk, ch);
  for (auto m = std::rbegin(mods); m != std::rend(mods); ++m) PmTestKeyUp(*m, 0);
  PmTestRunQueues();
}

// One key combination and the message it should become. With to at -1 the test expects no command
// and no help, and does not look at msg and cmd.
struct AccelCase {
  const char* what;
  std::initializer_list<USHORT> mods;
  USHORT vk, ch;
  int to;      // 0 the outer frame, 1 the inner frame, 2 the focus window, -1 untranslated
  ULONG msg;
  USHORT cmd;
};

// An inner frame with a table of its own sits inside an outer frame without one. A key is looked
// up from the focus outwards, so the window that gets the message shows which table matched.
TEST_F(FrameTest, KeysAreTranslatedByTheFramesTableThenOuterFramesThenTheSystemTable) {
  HWND appClient;
  HWND app = Frame(FCF_TITLEBAR | FCF_SIZEBORDER, 10, 10, 400, 300, "App", &appClient);
  ULONG fcf = 0x103B;
  HWND c1;
  HWND d1 = WinCreateStdWindow(appClient, WS_VISIBLE, &fcf, kClass, "Doc", 0, 0, 0, &c1);
  ASSERT_NE(d1, 0u);
  WinSetWindowPos(d1, 0, 10, 10, 150, 100, SWP_MOVE | SWP_SIZE);
  // The inner frame's table as MDI frames set it: Ctrl+F4 closes that frame; one command key.
  alignas(ACCELTABLE) unsigned char buf[sizeof(ACCELTABLE) + sizeof(ACCEL)];
  auto* t = reinterpret_cast<PACCELTABLE>(buf);
  t->cAccel = 2;
  t->codepage = 850;
  ACCEL entries[2] = {{AF_VIRTUALKEY | AF_CONTROL | AF_SYSCOMMAND, VK_F4, SC_CLOSE}, {AF_CHAR | AF_CONTROL, 'k', 77}};
  std::memcpy(t->aaccel, entries, sizeof entries);
  HACCEL h = WinCreateAccelTable(gHab, t);
  ASSERT_TRUE(WinSetAccelTable(gHab, h, d1));
  WinSetFocus(HWND_DESKTOP, c1);
  Run();
  // WM_CLOSE is caught here, so the frames survive the closing keys and can be used for the next
  // case.
  gHandler = [](HWND, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
    if (msg != WM_CLOSE && msg != WM_HELP) return false;
    *r = nullptr;  // kept: the test looks at who was asked
    return true;
  };
  const AccelCase cases[] = {
      {"Ctrl+F4: the inner frame's own entry", {VK_CTRL}, VK_F4, 0, 1, WM_SYSCOMMAND, SC_CLOSE},
      {"Ctrl+K: a command of the inner frame", {VK_CTRL}, 0, 'k', 1, WM_COMMAND, 77},
      {"Alt+F4: the system table at the outermost frame", {VK_ALT}, VK_F4, 0, 0, WM_SYSCOMMAND, SC_CLOSE},
      {"Alt+F9", {VK_ALT}, VK_F9, 0, 0, WM_SYSCOMMAND, SC_MINIMIZE},
      {"Alt+F5", {VK_ALT}, VK_F5, 0, 0, WM_SYSCOMMAND, SC_RESTORE},
      {"F1: help at the focus window", {}, VK_F1, 0, 2, WM_HELP, 0},
      {"Shift+F1: no entry", {VK_SHIFT}, VK_F1, 0, -1, WM_CHAR, 0},
      {"Ctrl+Alt+F4: modifiers must match exactly", {VK_CTRL, VK_ALT}, VK_F4, 0, -1, WM_CHAR, 0},
      {"F10: the menu bar", {}, VK_F10, 0, 0, WM_SYSCOMMAND, SC_APPMENU},
      {"a lone Alt: the menu bar", {}, VK_ALT, 0, 0, WM_SYSCOMMAND, SC_APPMENU},
      {"Shift+Esc: the system menu", {VK_SHIFT}, VK_ESC, 0, 0, WM_SYSCOMMAND, SC_SYSMENU},
      {"Alt+Space: the system menu", {VK_ALT}, VK_SPACE, ' ', 0, WM_SYSCOMMAND, SC_SYSMENU},
      {"Esc alone: no entry", {}, VK_ESC, 0, -1, WM_CHAR, 0},
  };
  // The order matches the numbers used in the member "to" of the cases.
  HWND to[] = {app, d1, c1};
  for (const AccelCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Set again in each round, because the menu keys of an earlier case may have moved the focus.
    WinSetFocus(HWND_DESKTOP, c1);
    Run();
    // Watched only around the key itself, so the focus changes of the setup stay out of the
    // record.
    for (HWND w : {app, d1}) PmTestSpyWindow(w, TRUE);
    PmTestSpyClear();
    gLog.clear();
    Chord(c.mods, c.vk, c.ch);
    std::vector<PMSPYMSG> got;
    for (const PMSPYMSG& m : Spied())
      if (m.msg == WM_SYSCOMMAND || m.msg == WM_COMMAND) got.push_back(m);
    for (HWND w : {app, d1}) PmTestSpyWindow(w, FALSE);
    if (c.to < 0) {
      EXPECT_TRUE(got.empty());
      EXPECT_TRUE(Of(WM_HELP).empty());
      continue;
    }
    // WM_HELP goes to the client, which is not spied on, so it is looked up in gLog instead.
    if (c.msg == WM_HELP) {
      auto help = Of(WM_HELP);
      ASSERT_EQ(help.size(), 1u);
      EXPECT_EQ(help[0].hwnd, c1);
      EXPECT_EQ(SHORT1FROMMP(help[0].mp2), CMDSRC_ACCELERATOR);
      EXPECT_TRUE(got.empty());
      continue;
    }
    ASSERT_FALSE(got.empty());
    // The first message shows where the key was translated. Others may follow when a frame passes
    // the command on.
    EXPECT_EQ(got[0].hwnd, to[c.to]);
    EXPECT_EQ(got[0].msg, c.msg);
    EXPECT_EQ(SHORT1FROMMP(got[0].mp1), c.cmd);
    EXPECT_EQ(SHORT1FROMMP(got[0].mp2), CMDSRC_ACCELERATOR);
  }
  // A window that answers 0 keeps its key: the frame's entry is not applied.
  gHandler = [](HWND, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
    if (msg != WM_TRANSLATEACCEL) return false;
    *r = nullptr;
    return true;
  };
  WinSetFocus(HWND_DESKTOP, c1);
  Run();
  gLog.clear();
  Chord({VK_CTRL}, VK_F4);
  EXPECT_TRUE(WinIsWindow(gHab, d1));
  EXPECT_FALSE(Of(WM_CHAR, c1).empty());
  EXPECT_TRUE(Of(WM_COMMAND, c1).empty());
  gHandler = nullptr;
  // The frame gives up the table before it is destroyed, and from here on the handle is one the
  // system does not know.
  WinSetAccelTable(gHab, 0, d1);
  WinDestroyAccelTable(h);
  // WinTranslateAccel on its own: an unknown table, a message that is no key.
  QMSG q{};
  q.msg = WM_CHAR;
  // Ctrl+K would match an entry if the table still existed, so the refusal comes from the handle.
  // The message must also be left unchanged.
  q.mp1 = MPFROMSH2CH(KC_CHAR | KC_CTRL, 1, 0);
  q.mp2 = MPFROM2SHORT('k', 0);
  EXPECT_FALSE(WinTranslateAccel(gHab, d1, h, &q));
  EXPECT_EQ(q.msg, static_cast<ULONG>(WM_CHAR));
}

TEST_F(FrameTest, TaskSizePosStepsAndIsSettableByTests) {
  // Puts the proposals back to the built-in rule, so positions set by other tests do not count.
  PmTestSetTaskSizePos(nullptr);
  SWP a, b;
  ASSERT_TRUE(WinQueryTaskSizePos(gHab, 0, &a));
  ASSERT_TRUE(WinQueryTaskSizePos(gHab, 0, &b));
  LONG w = SV(SV_CXSCREEN), h = SV(SV_CYSCREEN), t = SV(SV_CYTITLEBAR);
  // The top edge is compared instead of y because the rule is given from the top. On the 480 by
  // 360 screen that is x 60 and top 315, with a size of 360 by 270, so y is 45.
  EXPECT_EQ((std::vector<LONG>{a.x, a.y + a.cy, a.cx, a.cy, static_cast<LONG>(a.fl)}),
            (std::vector<LONG>{w / 8, h - h / 8, w * 3 / 4, h * 3 / 4, 0}));
  // The next proposal lies one title bar height further right and lower, which keeps the title of
  // the one before in view.
  EXPECT_EQ((std::vector<LONG>{b.x, b.y}), (std::vector<LONG>{a.x + t, a.y - t}));
  // SWP lists height before width and y before x, so these numbers mean 200 wide, 100 high, x 20
  // and y 10.
  SWP want{SWP_MAXIMIZE, 100, 200, 10, 20, 0, 0, 0, 0};
  PmTestSetTaskSizePos(&want);
  ASSERT_TRUE(WinQueryTaskSizePos(gHab, 0, &a));
  EXPECT_EQ((std::vector<LONG>{a.x, a.y, a.cx, a.cy, static_cast<LONG>(a.fl)}),
            (std::vector<LONG>{20, 10, 200, 100, SWP_MAXIMIZE}));
  PmTestSetTaskSizePos(nullptr);
}

TEST_F(FrameTest, LookOfActiveInactiveMinimizedMaximizedAndEachBorder) {
  // With a virtual clock, time passes only when the test says so, and the pictures do not depend
  // on how fast it runs.
  PmTestSetVirtualClock(TRUE);
  HWND ca;
  HWND a = Frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX | FCF_SIZEBORDER, 20, 150, 220, 120, "Active frame", &ca);
  SetPaintColor(ca, 0xFFFFFF);
  HWND cb;
  HWND b = Frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX | FCF_SIZEBORDER, 250, 150, 220, 120, "Inactive frame", &cb);
  SetPaintColor(cb, 0xFFFFFF);
  // The client has already been painted in its first colour, so it is invalidated to make the new
  // one show.
  WinInvalidateRect(cb, nullptr, FALSE);
  WinSetActiveWindow(HWND_DESKTOP, a);
  CheckLook(a, "frame_active");
  CheckLook(b, "frame_inactive");
  // Makes a small frame with a white client, so the pictures of the borders differ in nothing but
  // frame and title.
  auto painted = [&](ULONG fcf, LONG x, LONG y, const char* title) {
    HWND c;
    HWND f = Frame(fcf, x, y, 140, 60, title, &c);
    SetPaintColor(c, 0xFFFFFF);
    WinInvalidateRect(c, nullptr, FALSE);
    return f;
  };
  HWND thin = painted(FCF_TITLEBAR | FCF_BORDER, 20, 20, "Thin");
  HWND dlg = painted(FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, 170, 20, "Dialog");
  HWND none = painted(FCF_TITLEBAR, 320, 20, "None");
  CheckLook(thin, "border_thin");
  CheckLook(dlg, "border_dialog");
  CheckLook(none, "border_none");
  // The open system menu, English and German.
  ClickSysMenu(a);
  CheckLook(SysSub(a), "sysmenu_en");
  PmTestKeyPress(VK_ESC, 0);
  Run();
  setenv("PM_COUNTRY", "49", 1);
  HWND de = Frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER, 250, 20, 200, 100, "Deutsch");
  unsetenv("PM_COUNTRY");
  ClickSysMenu(de);
  CheckLook(SysSub(de), "sysmenu_de");
  PmTestKeyPress(VK_ESC, 0);
  Run();
  // The small frames are hidden before the last two pictures, where they could otherwise stand in
  // the way.
  for (HWND h : {thin, dlg, none, de}) WinShowWindow(h, FALSE);
  WinSetWindowPos(b, 0, 0, 0, 0, 0, SWP_MINIMIZE);
  CheckLook(b, "minimized");
  WinShowWindow(b, FALSE);
  WinSetWindowPos(a, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
  CheckLook(a, "maximized");
}

// The menu keys of the system table reach the frame's menu controls: the system menu for
// Shift+Esc, the menu bar (here none) for F10.
TEST_F(FrameTest, MenuKeysHandTheKeyboardToTheFramesMenus) {
  HWND client;
  HWND f = Frame(FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER, 10, 10, 200, 100, "Menus", &client);
  HWND sys = WinWindowFromID(f, FID_SYSMENU);
  ASSERT_NE(sys, 0u);
  WinSetFocus(HWND_DESKTOP, client);
  Run();
  // Only the system menu is watched, so a start counted below belongs to that control. Shift+Esc
  // must give one, and F10 must not fall back to the system menu when there is no menu bar.
  PmTestSpyWindow(sys, TRUE);
  PmTestSpyClear();
  Chord({VK_SHIFT}, VK_ESC);
  Chord({}, VK_F10);  // no menu bar: nothing to start
  PmTestSpyWindow(sys, FALSE);
  int starts = 0;
  for (const PMSPYMSG& m : Spied())
    if (m.msg == MM_STARTMENUMODE && m.hwnd == sys) ++starts;
  EXPECT_EQ(starts, 1);
}

}  // namespace
}  // namespace wmtest
