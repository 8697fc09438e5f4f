// Windows: destruction order, the tree and z-order walks, window words and text, positions.
#include <cstring>
#include <set>

#include "wm_fixture.h"

namespace wmtest {
namespace {

class WindowTest : public WmTest {};

TEST_F(WindowTest, DestroyTellsTheParentFirstThenTheChildrenWhileTheyLive) {
  HWND p = Top(0, 0, 50, 50);
  HWND c1 = Child(p, 0, 0, 10, 10);
  HWND c2 = Child(p, 10, 0, 10, 10);
  HWND g = Child(c1, 0, 0, 5, 5);
  std::vector<HWND> order;
  bool childAliveAtParentDestroy = false;
  gHandler = [&](HWND h, ULONG msg, MPARAM, MPARAM, MRESULT*) {
    if (msg == WM_DESTROY) {
      order.push_back(h);
      if (h == p) childAliveAtParentDestroy = WinIsWindow(gHab, c1) && WinIsWindow(gHab, g);
    }
    return false;
  };
  WinSetFocus(HWND_DESKTOP, g);
  EXPECT_TRUE(WinDestroyWindow(p));
  EXPECT_TRUE(childAliveAtParentDestroy);
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0], p);
  // c2 was created last, so it is the top child and goes first; c1 takes its child with it.
  EXPECT_EQ(order[1], c2);
  EXPECT_EQ(order[2], c1);
  EXPECT_EQ(order[3], g);
  for (HWND h : {p, c1, c2, g}) EXPECT_FALSE(WinIsWindow(gHab, h));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0u);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), 0u);
  EXPECT_FALSE(WinDestroyWindow(p));
  // A new window never gets a handle that was given out before.
  HWND n = Top(0, 0, 1, 1);
  for (HWND h : {p, c1, c2, g}) EXPECT_NE(n, h);
}

// The table takes a dead window's place for a new one, but the handles stay distinct: a run of
// cycles long enough to use up a place's handles and move on never repeats a handle, and every
// dead handle stays dead while live windows sit where it pointed.
TEST_F(WindowTest, HandlesAreNeverReusedAndDeadOnesStayInvalid) {
  std::set<HWND> seen;
  std::vector<HWND> dead;
  HWND last = 0;
  HWND keep = WinCreateWindow(HWND_OBJECT, kClass, "keep", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
  for (int i = 0; i < 5000; ++i) {
    HWND h = WinCreateWindow(HWND_OBJECT, kClass, "", 0, 0, 0, 0, 0, keep, HWND_TOP, 2, nullptr, nullptr);
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(seen.insert(h).second) << "handle " << std::hex << h << " given out twice";
    ASSERT_TRUE(WinDestroyWindow(h));
    if (i % 997 == 0) dead.push_back(h);
    last = h;
  }
  // Live windows now occupy what the dead handles pointed at.
  std::vector<HWND> live;
  for (int i = 0; i < 8; ++i)
    live.push_back(WinCreateWindow(HWND_OBJECT, kClass, "live", 0, 0, 0, 0, 0, 0, HWND_TOP, 3, nullptr, nullptr));
  dead.push_back(last);
  for (HWND h : dead) {
    SCOPED_TRACE(h);
    EXPECT_FALSE(WinIsWindow(gHab, h));
    EXPECT_FALSE(WinDestroyWindow(h));
    EXPECT_FALSE(WinSetWindowText(h, "x"));
    EXPECT_EQ(WinQueryWindowUShort(h, QWS_ID), 0);
    EXPECT_EQ(WinQueryWindow(h, QW_PARENT), 0u);
    EXPECT_FALSE(WinSetWindowPos(h, HWND_TOP, 0, 0, 1, 1, SWP_SIZE));
  }
  for (HWND h : live) {
    EXPECT_TRUE(seen.insert(h).second);
    EXPECT_TRUE(WinIsWindow(gHab, h));
    EXPECT_EQ(WinQueryWindowUShort(h, QWS_ID), 3);
    WinDestroyWindow(h);
  }
  EXPECT_TRUE(WinIsWindow(gHab, keep));
  WinDestroyWindow(keep);
}

TEST_F(WindowTest, ZOrderWalksAndRestacking) {
  HWND p = Top(0, 0, 50, 50);
  HWND a = Child(p, 0, 0, 10, 10, WS_VISIBLE, 1);
  HWND b = Child(p, 0, 0, 10, 10, WS_VISIBLE, 2);
  HWND c = WinCreateWindow(p, kClass, "", WS_VISIBLE, 0, 0, 10, 10, p, HWND_BOTTOM, 3, nullptr, nullptr);
  auto walkDown = [&] {
    std::vector<HWND> v;
    for (HWND h = WinQueryWindow(p, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT)) v.push_back(h);
    return v;
  };
  auto walkUp = [&] {
    std::vector<HWND> v;
    for (HWND h = WinQueryWindow(p, QW_BOTTOM); h; h = WinQueryWindow(h, QW_PREV)) v.push_back(h);
    return v;
  };
  EXPECT_EQ(walkDown(), (std::vector<HWND>{b, a, c}));
  EXPECT_EQ(walkUp(), (std::vector<HWND>{c, a, b}));
  WinSetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
  EXPECT_EQ(walkDown(), (std::vector<HWND>{a, c, b}));
  WinSetWindowPos(b, a, 0, 0, 0, 0, SWP_ZORDER);
  EXPECT_EQ(walkDown(), (std::vector<HWND>{a, b, c}));
  WinSetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  EXPECT_EQ(walkDown(), (std::vector<HWND>{c, a, b}));
  EXPECT_EQ(WinQueryWindow(a, QW_PARENT), p);
  EXPECT_EQ(WinQueryWindow(a, QW_OWNER), p);
  EXPECT_EQ(WinWindowFromID(p, 2), b);
  EXPECT_EQ(WinWindowFromID(p, 9), 0u);
  // Enumeration follows z-order and survives a window going away meanwhile.
  HENUM e = WinBeginEnumWindows(p);
  EXPECT_EQ(WinGetNextWindow(e), c);
  WinDestroyWindow(a);
  EXPECT_EQ(WinGetNextWindow(e), b);
  EXPECT_EQ(WinGetNextWindow(e), 0u);
  WinEndEnumWindows(e);
  // Reparenting moves the window into the new parent's list.
  HWND q = Top(60, 0, 20, 20);
  EXPECT_TRUE(WinSetParent(b, q, FALSE));
  EXPECT_EQ(WinQueryWindow(b, QW_PARENT), q);
  EXPECT_EQ(walkDown(), (std::vector<HWND>{c}));
  EXPECT_FALSE(WinSetParent(q, b, FALSE));  // not into its own descendant
}

TEST_F(WindowTest, WordsReservedIndicesAndText) {
  HWND h = Top(0, 0, 10, 10);
  EXPECT_TRUE(WinSetWindowUShort(h, QWS_ID, 777));
  EXPECT_EQ(WinQueryWindowUShort(h, QWS_ID), 777);
  EXPECT_EQ(WinQueryWindowULong(h, QWL_STYLE) & WS_VISIBLE, static_cast<ULONG>(WS_VISIBLE));
  EXPECT_NE(WinQueryWindowULong(h, QWL_HMQ), 0u);
  EXPECT_TRUE(WinSetWindowUShort(h, QWS_RESULT, 5));
  EXPECT_EQ(WinQueryWindowUShort(h, QWS_RESULT), 5);
  EXPECT_FALSE(WinSetWindowULong(h, 6, 1));  // past the 8 bytes of the class
  int x = 0;
  EXPECT_TRUE(WinSetWindowPtr(h, 0, &x));
  EXPECT_EQ(WinQueryWindowPtr(h, 0), &x);
  // Text goes through the window parameters messages, so a subclass sees it.
  static std::string sSeen;
  static PFNWP sOld;
  sOld = WinSubclassWindow(h, [](HWND w, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    if (msg == WM_SETWINDOWPARAMS) sSeen = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1))->pszText;
    return sOld(w, msg, mp1, mp2);
  });
  EXPECT_EQ(sOld, RecordProc);
  EXPECT_TRUE(WinSetWindowText(h, "Hello"));
  EXPECT_EQ(sSeen, "Hello");
  EXPECT_EQ(WinQueryWindowTextLength(h), 5);
  char buf[4];
  EXPECT_EQ(WinQueryWindowText(h, sizeof buf, buf), 3);
  EXPECT_STREQ(buf, "Hel");
  char cls[8];
  EXPECT_EQ(WinQueryClassName(h, sizeof cls, cls), 7);
  EXPECT_STREQ(cls, "WmTestW");
  EXPECT_EQ(WinSubclassWindow(h, sOld) != nullptr, true);
  WinSetWindowText(h, "x");
  EXPECT_EQ(sSeen, "Hello");
}

TEST_F(WindowTest, PositionMessagesAndStateBookkeeping) {
  HWND p = Top(100, 100, 50, 50);
  HWND mover = Child(p, 5, 5, 10, 10, WS_VISIBLE, 1, kHitClass);
  gLog.clear();
  EXPECT_TRUE(WinSetWindowPos(p, 0, 120, 130, 60, 40, SWP_MOVE | SWP_SIZE));
  EXPECT_EQ(Of(WM_ADJUSTWINDOWPOS, p).size(), 1u);
  auto size = Of(WM_SIZE, p);
  ASSERT_EQ(size.size(), 1u);
  EXPECT_EQ(SHORT1FROMMP(size[0].mp1), 50);
  EXPECT_EQ(SHORT1FROMMP(size[0].mp2), 60);
  EXPECT_EQ(SHORT2FROMMP(size[0].mp2), 40);
  // The child's class asks for WM_MOVE, and its screen place changed with its parent.
  EXPECT_EQ(Of(WM_MOVE, mover).size(), 1u);
  gLog.clear();
  WinSetWindowPos(p, 0, 0, 0, 10, 10, SWP_SIZE | SWP_NOADJUST);
  EXPECT_TRUE(Of(WM_ADJUSTWINDOWPOS, p).empty());
  POINTL pt{1, 2};
  WinMapWindowPoints(mover, HWND_DESKTOP, &pt, 1);
  EXPECT_EQ(pt.x, 126);
  EXPECT_EQ(pt.y, 137);
  // A hidden window keeps its min/max state and reports it.
  WinShowWindow(p, FALSE);
  WinSetWindowPos(p, 0, 0, 0, 0, 0, SWP_MINIMIZE);
  SWP swp;
  WinQueryWindowPos(p, &swp);
  EXPECT_TRUE(swp.fl & SWP_MINIMIZE);
  EXPECT_EQ(swp.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXICON));
  EXPECT_FALSE(WinIsWindowVisible(p));
  WinSetWindowPos(p, 0, 0, 0, 0, 0, SWP_RESTORE | SWP_SHOW);
  WinQueryWindowPos(p, &swp);
  EXPECT_FALSE(swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE));
  EXPECT_TRUE(WinIsWindowVisible(p));
  EXPECT_EQ(swp.cx, 10);
  // Maximized, a window fills its parent, unless it placed itself in WM_MINMAXFRAME.
  HWND inner = Child(p, 1, 1, 4, 4);
  WinSetWindowPos(inner, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
  WinQueryWindowPos(inner, &swp);
  EXPECT_TRUE(swp.fl & SWP_MAXIMIZE);
  EXPECT_EQ(swp.cx, 10);
  EXPECT_EQ(swp.x, 0);
  gHandler = [](HWND, ULONG msg, MPARAM mp1, MPARAM, MRESULT* r) {
    if (msg != WM_MINMAXFRAME) return false;
    auto* sw = static_cast<PSWP>(PVOIDFROMMP(mp1));
    sw->fl |= SWP_MOVE | SWP_SIZE;
    sw->x = 2, sw->y = 2, sw->cx = 3, sw->cy = 3;
    *r = MRFROMSHORT(TRUE);
    return true;
  };
  WinSetWindowPos(inner, 0, 0, 0, 0, 0, SWP_RESTORE);
  WinQueryWindowPos(inner, &swp);
  EXPECT_EQ(swp.cx, 3);
  EXPECT_EQ(swp.x, 2);
  gHandler = nullptr;
  // A disabled window says so and hears of it.
  gLog.clear();
  WinEnableWindow(mover, FALSE);
  EXPECT_FALSE(WinIsWindowEnabled(mover));
  EXPECT_EQ(Of(WM_ENABLE, mover).size(), 1u);
}

// Each message that positioning sends may destroy the window: the call then fails, nothing of
// the window is touched afterwards and nothing it held stays allocated (the window is partly
// covered, so its visible region is made of several boxes).
TEST_F(WindowTest, PositioningFailsCleanlyWhenTheWindowGoesAwayMidway) {
  struct Case {
    ULONG msg;
    ULONG fl;
  };
  const Case cases[] = {
      {WM_ADJUSTWINDOWPOS, SWP_MOVE | SWP_SIZE},
      {WM_MINMAXFRAME, SWP_MAXIMIZE},
      {WM_CALCVALIDRECTS, SWP_SIZE},
      {WM_SIZE, SWP_SIZE},
      {WM_MOVE, SWP_MOVE},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.msg);
    HWND victim = Top(100, 100, 80, 60, WS_VISIBLE, kHitClass);
    HWND cover = Top(150, 130, 80, 60);
    ASSERT_TRUE(victim && cover);
    gHandler = [&](HWND h, ULONG msg, MPARAM, MPARAM, MRESULT*) {
      if (h == victim && msg == k.msg) WinDestroyWindow(victim);
      return false;
    };
    EXPECT_FALSE(WinSetWindowPos(victim, HWND_TOP, 90, 90, 120, 70, k.fl | SWP_ZORDER));
    gHandler = nullptr;
    EXPECT_FALSE(WinIsWindow(gHab, victim));
    Run();
    WinDestroyWindow(cover);
  }
}

TEST_F(WindowTest, WindowFromPointIsGeometric) {
  HWND p = Top(200, 200, 100, 100);
  HWND c = Child(p, 10, 10, 30, 30);
  HWND hidden = Child(p, 50, 50, 30, 30, 0);
  POINTL in{15, 15}, out{60, 60}, screen{215, 215};
  EXPECT_EQ(WinWindowFromPoint(p, &in, FALSE), c);
  EXPECT_EQ(WinWindowFromPoint(p, &out, FALSE), p);  // the hidden child does not count
  EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &screen, TRUE), c);
  (void)hidden;
}

}  // namespace
}  // namespace wmtest
