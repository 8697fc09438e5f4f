// The menu control: templates, items and their queries, the bar in its frame (rows, room for
// the client), the message order of a choice and of a cancel, pop-ups shown at a point, the
// keyboard (F10, arrows, WM_NEXTMENU, mnemonics, F1), and the look against reference images.
#include <cstdlib>
#include <string>
#include <vector>

#include "reference_image.h"
#include "wm_fixture.h"

namespace wmtest {
namespace {

LONG SV(LONG i) { return WinQuerySysValue(HWND_DESKTOP, i); }

// Ids of the test menus.
enum : USHORT { kFile = 10, kEdit = 20, kView = 30, kNew = 11, kOpen = 12, kMore = 13, kDeep = 14, kCut = 21 };

std::vector<UCHAR> EmptyTemplate() { return {12, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0}; }

class MenuTest : public WmTest {
 protected:
  static void SetUpTestSuite() {
    setenv("PM_SCREEN", "480x360", 1);
    WmTest::SetUpTestSuite();
  }

  static HWND NewMenu() {
    std::vector<UCHAR> t = EmptyTemplate();
    return WinCreateMenu(HWND_DESKTOP, t.data());
  }

  static void Add(HWND menu, USHORT id, const char* text, USHORT style = MIS_TEXT, HWND sub = 0, USHORT attr = 0) {
    MENUITEM mi{MIT_END, static_cast<USHORT>(style | (sub ? MIS_SUBMENU : 0)), attr, id, sub, 0};
    WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(text));
  }

  // A frame with client and a bar: File (New, Open, More > Deep), Edit (Cut), View (no submenu).
  HWND MakeFrame(HWND* client, HWND* bar, HWND* file, HWND* more, LONG cx = 300) {
    ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
    HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, kClass, "Menus", 0, 0, 0, client);
    mTops.push_back(f);
    WinSetWindowPos(f, 0, 20, 60, cx, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    *more = NewMenu();
    Add(*more, kDeep, "~Deep");
    *file = NewMenu();
    Add(*file, kNew, "~New\tCtrl+N");
    Add(*file, kOpen, "~Open...");
    Add(*file, kMore, "~More", MIS_TEXT, *more);
    HWND edit = NewMenu();
    Add(edit, kCut, "Cu~t\tCtrl+X");
    *bar = NewMenu();
    Add(*bar, kFile, "~File", MIS_TEXT, *file);
    Add(*bar, kEdit, "~Edit", MIS_TEXT, edit);
    Add(*bar, kView, "~View");
    WinSetParent(*bar, f, FALSE);
    WinSetOwner(*bar, f);
    WinShowWindow(*bar, TRUE);
    WinSendMsg(f, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), MPVOID);
    Run();
    return f;
  }

  static SWP Pos(HWND h) {
    SWP s;
    WinQueryWindowPos(h, &s);
    return s;
  }

  static POINTL ItemCenter(HWND menu, USHORT id) {
    RECTL r{};
    EXPECT_TRUE(WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r)));
    POINTL p{(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2};
    WinMapWindowPoints(menu, HWND_DESKTOP, &p, 1);
    return p;
  }

  void ClickItem(HWND menu, USHORT id) {
    POINTL p = ItemCenter(menu, id);
    PmTestClick(p.x, p.y, 1);
    Run();
    PmTestAdvanceClock(1000);
  }

  void Key(USHORT vk, USHORT ch = 0) {
    PmTestKeyPress(vk, ch);
    Run();
  }

  // The menu messages the client got, as text, e.g. "init 14", "select 11", "end 14", "cmd 11".
  static std::vector<std::string> Story(HWND client) {
    std::vector<std::string> out;
    for (const Msg& m : gLog) {
      if (m.hwnd != client) continue;
      USHORT a = SHORT1FROMMP(m.mp1);
      switch (m.msg) {
        case WM_INITMENU: out.push_back("init " + std::to_string(a)); break;
        case WM_MENUSELECT: out.push_back((SHORT2FROMMP(m.mp1) ? "chosen " : "select ") + std::to_string(a)); break;
        case WM_MENUEND: out.push_back("end " + std::to_string(a)); break;
        case WM_COMMAND: out.push_back("cmd " + std::to_string(a)); break;
        default: break;
      }
    }
    return out;
  }

  void CheckLook(HWND hwnd, const std::string& name) { wmtest::CheckLook(hwnd, name, "menu_"); }
};

HBITMAP Checkered(LONG cx, LONG cy) {
  HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
  SIZEL size{0, 0};
  HPS ps = GpiCreatePS(0, dc, &size, PU_PELS | GPIA_ASSOC);
  BITMAPINFOHEADER2 h{};
  h.cbFix = sizeof h;
  h.cx = static_cast<ULONG>(cx);
  h.cy = static_cast<ULONG>(cy);
  h.cPlanes = 1;
  h.cBitCount = 24;
  HBITMAP hbm = GpiCreateBitmap(ps, &h, 0, nullptr, nullptr);
  GpiSetBitmap(ps, hbm);
  GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
  for (LONG y = 0; y < cy; y += 4)
    for (LONG x = 0; x < cx; x += 4) {
      RECTL r{x, y, x + 4, y + 4};
      WinFillRect(ps, &r, ((x + y) / 4) % 2 ? 0x0000C0 : 0xC0C000);
    }
  GpiSetBitmap(ps, 0);
  GpiDestroyPS(ps);
  DevCloseDC(dc);
  return hbm;
}

TEST_F(MenuTest, TemplatesItemsAndQueries) {
  // The empty template: a hidden menu window of id FID_MENU; a template that lies is refused.
  HWND m = NewMenu();
  ASSERT_NE(m, 0u);
  EXPECT_FALSE(WinIsWindowVisible(m));
  EXPECT_EQ(WinQueryWindowUShort(m, QWS_ID), FID_MENU);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(m, MM_QUERYITEMCOUNT, MPVOID, MPVOID)), 0);
  std::vector<UCHAR> bad = {8, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0};
  EXPECT_EQ(WinCreateMenu(HWND_DESKTOP, bad.data()), 0u);
  bad = {12, 0, 0, 0, 0, 0, 0, 0, 12, 0, 1, 0};  // one item promised, none there
  EXPECT_EQ(WinCreateMenu(HWND_DESKTOP, bad.data()), 0u);
  // A template with a text item and a submenu holding a separator.
  std::vector<UCHAR> t = {0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 2, 0,
                          MIS_TEXT, 0, 0, 0, 5, 0, 'O', 'n', 'e', 0,
                          MIS_TEXT | MIS_SUBMENU, 0, 0, 0, 6, 0, 'T', 0,
                          0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 1, 0, MIS_SEPARATOR, 0, 0, 0, 7, 0};
  t[0] = static_cast<UCHAR>(t.size());
  t[30] = static_cast<UCHAR>(t.size() - 30);
  HWND fromTemplate = WinCreateMenu(HWND_DESKTOP, t.data());
  ASSERT_NE(fromTemplate, 0u);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(fromTemplate, MM_QUERYITEMCOUNT, MPVOID, MPVOID)), 2);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(fromTemplate, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(7, TRUE), MPVOID)), 0);
  char text[16];
  WinSendMsg(fromTemplate, MM_QUERYITEMTEXT, MPFROM2SHORT(5, sizeof text), MPFROMP(text));
  EXPECT_STREQ(text, "One");
  WinDestroyWindow(fromTemplate);

  // Insert at positions, query by id and position, attributes, texts, MM_SETITEM.
  Add(m, 1, "~A");
  Add(m, 3, "~C");
  MENUITEM mi{1, MIS_TEXT, 0, 2, 0, 0};
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(m, MM_INSERTITEM, MPFROMP(&mi), MPFROMP("~B"))), 1);
  for (SHORT i = 0; i < 3; ++i)
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(m, MM_ITEMIDFROMPOSITION, MPFROMSHORT(i), MPVOID)), i + 1);
  EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(m, MM_ITEMIDFROMPOSITION, MPFROMSHORT(3), MPVOID))), MIT_ERROR);
  WinSendMsg(m, MM_SETITEMATTR, MPFROM2SHORT(2, FALSE), MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED));
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(m, MM_QUERYITEMATTR, MPFROM2SHORT(2, FALSE), MPFROMSHORT(0xFFFF))), MIA_CHECKED);
  EXPECT_TRUE(WinSendMsg(m, MM_SETITEMTEXT, MPFROMSHORT(3), MPFROMP("~Cee\tF3")));
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(m, MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(3), MPVOID)), 7);
  HBITMAP bmp = Checkered(16, 12);
  MENUITEM set{0, MIS_BITMAP, 0, 3, 0, bmp};
  EXPECT_TRUE(WinSendMsg(m, MM_SETITEM, MPFROM2SHORT(0, FALSE), MPFROMP(&set)));
  MENUITEM q{};
  EXPECT_TRUE(WinSendMsg(m, MM_QUERYITEM, MPFROM2SHORT(3, FALSE), MPFROMP(&q)));
  EXPECT_EQ(q.afStyle, MIS_BITMAP);
  EXPECT_EQ(q.hItem, bmp);
  EXPECT_EQ(q.iPosition, 2);

  // Pop-up geometry: text items one pel below the bar row, separators a third plus one,
  // bitmap items their height plus two, one pel of frame.
  MENUITEM sep{MIT_END, MIS_SEPARATOR, 0, 4, 0, 0};
  WinSendMsg(m, MM_INSERTITEM, MPFROMP(&sep), MPVOID);
  ASSERT_TRUE(WinPopupMenu(HWND_DESKTOP, HWND_DESKTOP, m, 10, 10, 0, PU_KEYBOARD | PU_MOUSEBUTTON1));
  LONG ih = SV(SV_CYMENU) - 1;
  std::vector<LONG> heights;
  for (USHORT id = 1; id <= 4; ++id) {
    RECTL r{};
    ASSERT_TRUE(WinSendMsg(m, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r)));
    heights.push_back(r.yTop - r.yBottom);
  }
  EXPECT_EQ(heights, (std::vector<LONG>{ih, ih, 12 + 2, ih / 3 + 1}));
  EXPECT_EQ(Pos(m).cy, 1 + 2 * ih + 14 + ih / 3 + 1);
  WinSendMsg(m, MM_ENDMENUMODE, MPFROM2SHORT(TRUE, 0), MPVOID);
  EXPECT_FALSE(WinIsWindowVisible(m));

  // MM_REMOVEITEM keeps a submenu window, MM_DELETEITEM destroys it.
  HWND sub1 = NewMenu(), sub2 = NewMenu();
  Add(m, 5, "Sub1", MIS_TEXT, sub1);
  Add(m, 6, "Sub2", MIS_TEXT, sub2);
  WinSendMsg(m, MM_REMOVEITEM, MPFROM2SHORT(5, FALSE), MPVOID);
  EXPECT_TRUE(WinIsWindow(gHab, sub1));
  WinSendMsg(m, MM_DELETEITEM, MPFROM2SHORT(6, FALSE), MPVOID);
  EXPECT_FALSE(WinIsWindow(gHab, sub2));
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(m, MM_QUERYITEMCOUNT, MPVOID, MPVOID)), 4);
  WinDestroyWindow(sub1);
  WinDestroyWindow(m);
  GpiDeleteBitmap(bmp);
}

TEST_F(MenuTest, BarRowsAndTheClientRoom) {
  HWND client, bar, file, more;
  HWND f = MakeFrame(&client, &bar, &file, &more);
  LONG b = SV(SV_CXSIZEBORDER), t = SV(SV_CYTITLEBAR), m = SV(SV_CYMENU);
  EXPECT_EQ(Pos(bar).cy, m);
  EXPECT_EQ(Pos(client).cy, 200 - 2 * b - t - m);
  // Items side by side, the first at the left of the bar.
  RECTL r1{}, r2{};
  WinSendMsg(bar, MM_QUERYITEMRECT, MPFROM2SHORT(kFile, FALSE), MPFROMP(&r1));
  WinSendMsg(bar, MM_QUERYITEMRECT, MPFROM2SHORT(kEdit, FALSE), MPFROMP(&r2));
  EXPECT_EQ(r1.xRight, r2.xLeft);
  EXPECT_EQ(r1.yTop, m);
  // Narrow: the items wrap to two rows and the client loses a second row.
  WinSetWindowPos(f, 0, 0, 0, 2 * b + (r2.xRight - r1.xLeft) + 4, 200, SWP_SIZE);
  Run();
  EXPECT_EQ(Pos(bar).cy, 2 * m);
  EXPECT_EQ(Pos(client).cy, 200 - 2 * b - t - 2 * m);
  // Taken away, the client grows back.
  WinSetParent(bar, HWND_DESKTOP, FALSE);
  WinSendMsg(f, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), MPVOID);
  EXPECT_EQ(Pos(client).cy, 200 - 2 * b - t);
  WinDestroyWindow(bar);
}

TEST_F(MenuTest, ChoiceAndCancelGiveThePmMessageOrder) {
  HWND client, bar, file, more;
  MakeFrame(&client, &bar, &file, &more);
  // At each WM_MENUEND the client notes whether the command is already queued.
  std::vector<bool> queuedAtEnd;
  gHandler = [&](HWND h, ULONG msg, MPARAM, MPARAM, MRESULT*) {
    if (h == client && msg == WM_MENUEND) {
      QMSG q;
      queuedAtEnd.push_back(WinPeekMsg(gHab, &q, 0, WM_COMMAND, WM_COMMAND, PM_NOREMOVE) != 0);
    }
    return false;
  };
  ClickItem(bar, kFile);
  EXPECT_TRUE(WinIsWindowVisible(file));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), bar);
  // Over More its submenu opens; a click on Deep chooses it.
  POINTL p = ItemCenter(file, kMore);
  PmTestMouseMove(p.x, p.y);
  Run();
  ASSERT_TRUE(WinIsWindowVisible(more));
  ClickItem(more, kDeep);
  std::vector<std::string> story = Story(client);
  std::vector<std::string> want = {"select " + std::to_string(kFile),
                                   "init " + std::to_string(WinQueryWindowUShort(file, QWS_ID)),
                                   "select " + std::to_string(kMore),
                                   "init " + std::to_string(WinQueryWindowUShort(more, QWS_ID)),
                                   "select " + std::to_string(kDeep),
                                   "chosen " + std::to_string(kDeep),
                                   "end " + std::to_string(WinQueryWindowUShort(more, QWS_ID)),
                                   "end " + std::to_string(WinQueryWindowUShort(file, QWS_ID)),
                                   "select 65535",
                                   "cmd " + std::to_string(kDeep)};
  EXPECT_EQ(story, want);
  EXPECT_EQ(queuedAtEnd, (std::vector<bool>{true, true}));
  for (const Msg& m : Of(WM_MENUEND, client)) EXPECT_TRUE(HWNDFROMMP(m.mp2) == more || HWNDFROMMP(m.mp2) == file);
  auto cmd = Of(WM_COMMAND, client);
  ASSERT_EQ(cmd.size(), 1u);
  EXPECT_EQ(SHORT1FROMMP(cmd[0].mp2), CMDSRC_MENU);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
  EXPECT_FALSE(WinIsWindowVisible(file));
  EXPECT_FALSE(WinIsWindowVisible(more));

  // Press on File, drag to Open, release: chosen.
  gLog.clear();
  p = ItemCenter(bar, kFile);
  PmTestMouseMove(p.x, p.y);
  PmTestMouseDown(1);
  Run();
  p = ItemCenter(file, kOpen);
  PmTestMouseMove(p.x, p.y);
  PmTestMouseUp(1);
  Run();
  EXPECT_EQ(Of(WM_COMMAND, client).size(), 1u);
  EXPECT_EQ(SHORT1FROMMP(Of(WM_COMMAND, client)[0].mp1), kOpen);
  PmTestAdvanceClock(1000);

  // Esc, and a click outside, close without a command.
  for (int way = 0; way < 2; ++way) {
    gLog.clear();
    ClickItem(bar, kFile);
    ASSERT_TRUE(WinIsWindowVisible(file));
    if (way == 0) {
      Key(VK_ESC);
    } else {
      PmTestClick(470, 5, 1);
      Run();
    }
    EXPECT_FALSE(WinIsWindowVisible(file)) << way;
    EXPECT_TRUE(Of(WM_COMMAND, client).empty()) << way;
    EXPECT_EQ(Of(WM_MENUEND, client).size(), 1u) << way;
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client) << way;
    PmTestAdvanceClock(1000);
  }
  // A disabled item is never chosen; a bar item without a submenu is chosen by a click.
  gLog.clear();
  WinSendMsg(bar, MM_SETITEMATTR, MPFROM2SHORT(kNew, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
  ClickItem(bar, kFile);
  ClickItem(file, kNew);
  EXPECT_TRUE(WinIsWindowVisible(file));
  Key(VK_ESC);
  ClickItem(bar, kView);
  ASSERT_EQ(Of(WM_COMMAND, client).size(), 1u);
  EXPECT_EQ(SHORT1FROMMP(Of(WM_COMMAND, client)[0].mp1), kView);
}

TEST_F(MenuTest, KeyboardNextMenuMnemonicsAndHelp) {
  HWND client, bar, file, more;
  HWND f = MakeFrame(&client, &bar, &file, &more);
  HWND sys = WinWindowFromID(f, FID_SYSMENU);
  // F10 enters the bar; Right, Down, Enter choose the first item of Edit.
  Key(VK_F10);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), bar);
  EXPECT_FALSE(WinIsWindowVisible(file));
  Key(VK_RIGHT);
  Key(VK_DOWN);
  Key(VK_ENTER);
  auto cmd = Of(WM_COMMAND, client);
  ASSERT_EQ(cmd.size(), 1u);
  EXPECT_EQ(SHORT1FROMMP(cmd[0].mp1), kCut);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);

  // Left at the first bar item asks the frame (WM_NEXTMENU, backwards) and goes on in the
  // system menu; Right there comes back to the bar.
  PmTestSpyWindow(f, TRUE);
  PmTestSpyClear();
  Key(VK_F10);
  Key(VK_LEFT);
  PMSPYMSG sm;
  std::vector<PMSPYMSG> next;
  for (ULONG i = 0; PmTestSpyQuery(i, &sm); ++i)
    if (sm.msg == WM_NEXTMENU) next.push_back(sm);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(HWNDFROMMP(next[0].mp1), bar);
  EXPECT_EQ(SHORT1FROMMP(next[0].mp2), TRUE);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), sys);
  Key(VK_RIGHT);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), bar);
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  Key(VK_RIGHT);  // past View: forwards to the system menu
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), sys);
  Key(VK_ESC);
  Key(VK_ESC);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
  PmTestSpyWindow(f, FALSE);

  // Alt+F opens File; Up wraps over to the last item; the mnemonic n of More opens it.
  gLog.clear();
  PmTestKeyDown(VK_ALT, 0);
  PmTestKeyPress(0, 'f');
  PmTestKeyUp(VK_ALT, 0);
  Run();
  EXPECT_TRUE(WinIsWindowVisible(file));
  Key(0, 'm');
  EXPECT_TRUE(WinIsWindowVisible(more));
  Key(VK_LEFT);  // closes More only
  EXPECT_FALSE(WinIsWindowVisible(more));
  EXPECT_TRUE(WinIsWindowVisible(file));

  // F1 on the highlighted item calls the help hook with HLPM_MENU, the id and its rectangle.
  static SHORT sMode, sTopic;
  static RECTL sRect;
  auto hook = [](HAB, SHORT mode, SHORT topic, SHORT, PRECTL r) -> BOOL {
    sMode = mode;
    sTopic = topic;
    if (r) sRect = *r;
    return TRUE;
  };
  using HelpHook = BOOL (*)(HAB, SHORT, SHORT, SHORT, PRECTL);
  HelpHook fn = hook;
  ASSERT_TRUE(WinSetHook(gHab, HMQ_CURRENT, HK_HELP, reinterpret_cast<PFN>(fn), 0));
  Key(VK_UP);  // from More to Open
  Key(VK_F1);
  EXPECT_EQ(sMode, HLPM_MENU);
  EXPECT_EQ(sTopic, kOpen);
  POINTL c = ItemCenter(file, kOpen);
  EXPECT_TRUE(c.x > sRect.xLeft && c.x < sRect.xRight && c.y > sRect.yBottom && c.y < sRect.yTop);
  EXPECT_TRUE(WinIsWindowVisible(file));
  WinReleaseHook(gHab, HMQ_CURRENT, HK_HELP, reinterpret_cast<PFN>(fn), 0);
  Key(VK_ENTER);
  ASSERT_EQ(Of(WM_COMMAND, client).size(), 1u);
  EXPECT_EQ(SHORT1FROMMP(Of(WM_COMMAND, client)[0].mp1), kOpen);
}

TEST_F(MenuTest, PopupAtAPointReturnsAtOnceAndKeepsOnTheScreen) {
  HWND owner = Top(0, 0, 480, 360);
  HWND pop = NewMenu();
  Add(pop, 1, "~First");
  Add(pop, 2, "~Second");
  gLog.clear();
  ASSERT_TRUE(WinPopupMenu(owner, owner, pop, 100, 50, 0, PU_HCONSTRAIN | PU_VCONSTRAIN | PU_KEYBOARD | PU_MOUSEBUTTON1));
  // Shown at once with its bottom-left corner at the point; nothing chosen yet.
  EXPECT_TRUE(WinIsWindowVisible(pop));
  EXPECT_EQ(Pos(pop).x, 100);
  EXPECT_EQ(Pos(pop).y, 50);
  EXPECT_EQ(Of(WM_INITMENU, owner).size(), 1u);
  EXPECT_TRUE(Of(WM_COMMAND, owner).empty());
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), pop);
  ClickItem(pop, 2);
  ASSERT_EQ(Of(WM_COMMAND, owner).size(), 1u);
  EXPECT_EQ(SHORT1FROMMP(Of(WM_COMMAND, owner)[0].mp1), 2);
  EXPECT_EQ(Of(WM_MENUEND, owner).size(), 1u);
  EXPECT_FALSE(WinIsWindowVisible(pop));
  // Near the corner the constrain bits keep it on the screen; without them it may leave it.
  ASSERT_TRUE(WinPopupMenu(owner, owner, pop, 470, 355, 0, PU_HCONSTRAIN | PU_VCONSTRAIN));
  SWP s = Pos(pop);
  EXPECT_EQ(s.x + s.cx, 480);
  EXPECT_EQ(s.y + s.cy, 360);
  PmTestClick(5, 5, 1);  // outside: dismissed
  Run();
  EXPECT_FALSE(WinIsWindowVisible(pop));
  EXPECT_EQ(Of(WM_COMMAND, owner).size(), 1u);
  ASSERT_TRUE(WinPopupMenu(owner, owner, pop, 470, 10, 0, 0));
  EXPECT_EQ(Pos(pop).x, 470);
  // Opened with button 2 down: releasing it over an item chooses.
  gLog.clear();
  POINTL p{120, 60};
  PmTestMouseMove(p.x, p.y);
  PmTestMouseDown(2);
  Run();
  ASSERT_TRUE(WinPopupMenu(owner, owner, pop, p.x, p.y, 0, PU_MOUSEBUTTON2DOWN | PU_MOUSEBUTTON2 | PU_KEYBOARD));
  POINTL q = ItemCenter(pop, 1);
  PmTestMouseMove(q.x, q.y);
  PmTestMouseUp(2);
  Run();
  ASSERT_EQ(Of(WM_COMMAND, owner).size(), 1u);
  EXPECT_EQ(SHORT1FROMMP(Of(WM_COMMAND, owner)[0].mp1), 1);
  WinDestroyWindow(pop);
}

TEST_F(MenuTest, LookOfBarPopupAndItemRectangles) {
  HWND client, bar, file, more;
  HWND f = MakeFrame(&client, &bar, &file, &more);
  SetPaintColor(client, 0xFFFFFF);
  WinInvalidateRect(client, nullptr, FALSE);
  CheckLook(f, "menubar");
  // A pop-up with a checked item, a disabled item, a separator, a bitmap, key texts, a
  // submenu arrow and a column break.
  HBITMAP bmp = Checkered(24, 12);
  HWND pop = NewMenu();
  Add(pop, 1, "~Checked\tCtrl+K", MIS_TEXT, 0, MIA_CHECKED);
  Add(pop, 2, "~Disabled", MIS_TEXT, 0, MIA_DISABLED);
  Add(pop, 3, nullptr, MIS_SEPARATOR);
  MENUITEM bi{MIT_END, MIS_BITMAP, 0, 4, 0, bmp};
  WinSendMsg(pop, MM_INSERTITEM, MPFROMP(&bi), MPVOID);
  Add(pop, 5, "~Submenu", MIS_TEXT, more);
  Add(pop, 6, "Next ~column\tF6", MIS_TEXT | MIS_BREAKSEPARATOR);
  Add(pop, 7, "~Last");
  ASSERT_TRUE(WinPopupMenu(HWND_DESKTOP, client, pop, 40, 40, 0, PU_KEYBOARD | PU_MOUSEBUTTON1));
  Key(VK_DOWN);
  CheckLook(pop, "popup");
  // The highlighted item's rectangle is where the highlight is drawn.
  RECTL r{};
  ASSERT_TRUE(WinSendMsg(pop, MM_QUERYITEMRECT, MPFROM2SHORT(1, FALSE), MPFROMP(&r)));
  ULONG n = PmTestCapture(pop, nullptr, nullptr, 0);
  std::vector<ULONG> pels(n);
  PmTestCapture(pop, nullptr, pels.data(), n);
  SWP s = Pos(pop);
  auto at = [&](LONG x, LONG y) { return pels[static_cast<size_t>(s.cy - 1 - y) * s.cx + x] & 0xFFFFFF; };
  ULONG hilite = static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENUHILITEBGND, 0));
  EXPECT_EQ(at(r.xLeft, r.yBottom), hilite);
  EXPECT_EQ(at(r.xRight - 1, r.yTop - 1), hilite);
  EXPECT_NE(at(r.xLeft, r.yBottom - 1), hilite);
  EXPECT_NE(at(r.xRight, r.yBottom), hilite);
  WinSendMsg(pop, MM_ENDMENUMODE, MPFROM2SHORT(TRUE, 0), MPVOID);
  // A context menu near the screen's corner, kept on it.
  WinPopupMenu(HWND_DESKTOP, client, file, 475, 355, 0, PU_HCONSTRAIN | PU_VCONSTRAIN | PU_KEYBOARD);
  s = Pos(file);
  EXPECT_EQ(s.x + s.cx, 480);
  CheckLook(HWND_DESKTOP, "popup_constrained");
  WinSendMsg(file, MM_ENDMENUMODE, MPFROM2SHORT(TRUE, 0), MPVOID);
  WinSendMsg(pop, MM_REMOVEITEM, MPFROM2SHORT(5, FALSE), MPVOID);  // keeps More for the bar
  WinDestroyWindow(pop);
  GpiDeleteBitmap(bmp);
}

}  // namespace
}  // namespace wmtest
