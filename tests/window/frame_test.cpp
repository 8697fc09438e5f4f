// Frame windows: work windows on the platform frame by style, placement, showing with and
// without the activation, the states, closing, activation and the application's activation,
// the output size, the task list title, and the refreshes at the application frame.
#include <pm/shl.h>

#include <sstream>
#include <string>
#include <thread>

#include "window/FrameWinImpl.h"
#include "window_fixture.h"

#include "graphics/FontImpl.h"

namespace wintest {
namespace {

LONG SV(LONG n) { return WinQuerySysValue(HWND_DESKTOP, n); }

// Records its activation and closing into a log shared by several windows.
class LogWorkWin : public WorkWindow {
 public:
  // Name and log are kept as pointers, not copied, so both must outlive the window. The log may be
  // null, in which case nothing is written.
  LogWorkWin(std::string* pLog, const char* pName, WindowStyle nStyle, Window* pParent = nullptr)
      : WorkWindow(pParent, nStyle), mpLog(pLog), mpName(pName) {}
  void Activate() override { Note("activate"); }
  void Deactivate() override { Note("deactivate"); }
  // Notes the call and then lets the base class close, so a test sees both the request and its
  // effect on the window.
  BOOL Close() override {
    Note("close");
    return WorkWindow::Close();
  }
  void Resize() override { ++mnResize; }

  int mnResize = 0;

 private:
  void Note(const char* pWhat) {
    // Every entry ends with a blank, the last one too, so expected logs read like "b:deactivate
    // a:activate ".
    if (mpLog) *mpLog += std::string(mpName) + ":" + pWhat + " ";
  }
  std::string* mpLog;
  const char* mpName;
};

// The closes of a log, in order.
std::string Closes(const std::string& rLog) {
  // Splits the log at its blanks and keeps the words that end in ":close" and have a name before
  // it: "a:activate c:close " gives "c:close ". Activations in between therefore do not disturb a
  // comparison.
  std::istringstream aIn(rLog);
  std::string aWord, aOut;
  while (aIn >> aWord)
    if (aWord.size() > 6 && aWord.compare(aWord.size() - 6, 6, ":close") == 0) aOut += aWord + " ";
  return aOut;
}

// Leaves out the plain border and the application style; tests add the latter where they need an
// application window.
constexpr WindowStyle kAllControls = WINSTYLE_SIZEABLE | WINSTYLE_MOVEABLE | WINSTYLE_MINABLE |
                                     WINSTYLE_MAXABLE | WINSTYLE_CLOSEABLE;

class FrameWinTest : public WindowTest {
 protected:
  HWND Frame(const Window& r) const { return r.GethFrameWnd(); }
  SWP Pos(const Window& r) const {
    SWP aSwp{};
    WinQueryWindowPos(Frame(r), &aSwp);
    return aSwp;
  }
  // The client's rectangle inside the frame: left, bottom, right and top insets.
  RECTL Insets(const Window& r) const {
    // The client's position is already relative to the frame, so its x and y are the left and
    // bottom insets. The others are what remains: a frame 308 wide with a client 300 wide at x = 4
    // leaves 4 on the right. The result holds four distances, not a rectangle.
    SWP aFrame = Pos(r), aClient{};
    WinQueryWindowPos(r.GethWnd(), &aClient);
    return RECTL{aClient.x, aClient.y, aFrame.cx - aClient.x - aClient.cx,
                 aFrame.cy - aClient.y - aClient.cy};
  }
  USHORT CloseAttr(const Window& r) const {
    // Answers MIA_DISABLED or 0, as the mask lets only that bit through. The frame must have a
    // system menu to be asked.
    HWND hSys = WinWindowFromID(Frame(r), FID_SYSMENU);
    return SHORT1FROMMR(WinSendMsg(hSys, MM_QUERYITEMATTR, MPFROM2SHORT(SC_CLOSE, TRUE),
                                   MPFROMSHORT(MIA_DISABLED)));
  }
};

TEST_F(FrameWinTest, PlacedAtTenTenWithHalfTheScreenOrAtTheTaskPosition) {
  WorkWindow aWin(nullptr, kAllControls);
  SWP aSwp = Pos(aWin);
  EXPECT_EQ(aSwp.x, 10);
  EXPECT_EQ(aSwp.y, 10);
  // Without the application style the window ignores the platform's suggestion and takes half the
  // screen each way.
  EXPECT_EQ(aSwp.cx, maData.mnScreenWidth / 2);
  EXPECT_EQ(aSwp.cy, maData.mnScreenHeight / 2);
  EXPECT_FALSE(WinIsWindowVisible(Frame(aWin)));
  EXPECT_EQ(maApp.GetAppWindow(), nullptr);

  // The application window takes the platform's suggestion with its state.
  SWP aTask{};
  aTask.fl = SWP_MAXIMIZE;
  aTask.x = 33;
  aTask.y = 44;
  aTask.cx = 300;
  aTask.cy = 200;
  // Has to be set before the window is made, as the suggestion is asked for while the window is
  // built.
  PmTestSetTaskSizePos(&aTask);
  {
    WorkWindow aApp(nullptr, kAllControls | WINSTYLE_APP);
    EXPECT_EQ(maApp.GetAppWindow(), &aApp);
    EXPECT_TRUE(aApp.IsMaximized());
    // The window began maximized, yet the suggested rectangle was kept as the one to go back to.
    aApp.Restore();
    aSwp = Pos(aApp);
    EXPECT_EQ(aSwp.x, 33);
    EXPECT_EQ(aSwp.y, 44);
    EXPECT_EQ(aSwp.cx, 300);
    EXPECT_EQ(aSwp.cy, 200);
    // Only the application window gets an entry in the task list; the other work window has none.
    EXPECT_NE(WinQuerySwitchHandle(Frame(aApp), 0), 0u);
    EXPECT_EQ(WinQuerySwitchHandle(Frame(aWin), 0), 0u);
  }
  // Withdrawn, so that windows made later are not placed by it.
  PmTestSetTaskSizePos(nullptr);
  // The application window left with the block, and the application must no longer point to it.
  EXPECT_EQ(maApp.GetAppWindow(), nullptr);

  // A parent owns the frame through its inner window; the help state's save-bits flag asks
  // the frame to keep what it covers.
  maData.mbSaveBits = TRUE;
  WorkWindow aChild(&aWin, WINSTYLE_MOVEABLE);
  EXPECT_EQ(WinQueryWindow(Frame(aChild), QW_OWNER), aWin.GethWnd());
  EXPECT_EQ(WinQueryWindow(Frame(aChild), QW_PARENT), WinQueryDesktopWindow(mhAB, 0));
  EXPECT_TRUE(WinQueryWindowULong(Frame(aChild), QWL_STYLE) & WS_SAVEBITS);
  EXPECT_FALSE(WinQueryWindowULong(Frame(aWin), QWL_STYLE) & WS_SAVEBITS);
  maData.mbSaveBits = FALSE;
  EXPECT_TRUE(maApp.maErrors.empty());
}

// Each row names a style and the frame controls and border that must come of it. Sizing wins over
// the thin border, and a sizing style without moving brings a system menu but no title bar.
TEST_F(FrameWinTest, StyleBitsChooseTheFrameControlsAndTheBorder) {
  enum Border { NONE, THIN, SIZING };
  struct Case {
    WindowStyle mnStyle;
    bool mbTitle, mbSysMenu, mbMinMax;
    Border meBorder;
  } const kCases[] = {
      {0, false, false, false, NONE},
      {WINSTYLE_BORDER, false, false, false, THIN},
      {WINSTYLE_SIZEABLE, false, true, false, SIZING},
      {WINSTYLE_SIZEABLE | WINSTYLE_BORDER, false, true, false, SIZING},
      {WINSTYLE_MOVEABLE, true, true, false, THIN},
      {WINSTYLE_MINABLE, false, true, true, NONE},
      {WINSTYLE_MAXABLE, false, true, true, NONE},
      {WINSTYLE_MOVEABLE | WINSTYLE_MAXABLE, true, true, true, THIN},
      {kAllControls, true, true, true, SIZING},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mnStyle);
    WorkWindow aWin(nullptr, c.mnStyle);
    HWND hFrame = Frame(aWin);
    // Both directions are checked: a control that was not asked for must be missing.
    EXPECT_EQ(WinWindowFromID(hFrame, FID_TITLEBAR) != 0, c.mbTitle);
    EXPECT_EQ(WinWindowFromID(hFrame, FID_SYSMENU) != 0, c.mbSysMenu);
    EXPECT_EQ(WinWindowFromID(hFrame, FID_MINMAX) != 0, c.mbMinMax);
    EXPECT_EQ(WinWindowFromID(hFrame, FID_CLIENT), aWin.GethWnd());
    LONG nBX = c.meBorder == SIZING ? SV(SV_CXSIZEBORDER)
               : c.meBorder == THIN ? SV(SV_CXBORDER)
                                    : 0;
    LONG nBY = c.meBorder == SIZING ? SV(SV_CYSIZEBORDER)
               : c.meBorder == THIN ? SV(SV_CYBORDER)
                                    : 0;
    // One of the three controls is enough for a full title row, so a window that can only be
    // minimized also loses that height at the top.
    LONG nTitle = (c.mbTitle || c.mbSysMenu || c.mbMinMax) ? SV(SV_CYTITLEBAR) : 0;
    RECTL aIn = Insets(aWin);
    EXPECT_EQ(aIn.xLeft, nBX);
    EXPECT_EQ(aIn.xRight, nBX);
    EXPECT_EQ(aIn.yBottom, nBY);
    EXPECT_EQ(aIn.yTop, nBY + nTitle);
    // The output size is the client's, and setting it goes through the frame's layout.
    aWin.ChangeOutputSizePixel(Size(300, 200));
    EXPECT_EQ(aWin.GetOutputSizePixel(), Size(300, 200));
    // The frame is the output size plus the border on both sides and one title row. With a border
    // of 4 and a title of 20, 300 by 200 becomes 308 by 228.
    EXPECT_EQ(aWin.GetSizePixel(), Size(short(300 + 2 * nBX), short(200 + 2 * nBY + nTitle)));
  }
}

TEST_F(FrameWinTest, ShownWithTheActivationUnlessNeitherSizeableNorMoveable) {
  std::string aLog;
  LogWorkWin aFirst(&aLog, "a", WINSTYLE_SIZEABLE);
  aFirst.Show();
  Run();
  // Sizeable alone is enough for the window to be activated when shown.
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), Frame(aFirst));
  EXPECT_TRUE(aFirst.IsActive());
  EXPECT_EQ(aFirst.mnResize, 1);  // Show gives a work window its Resize first
  // Neither sizeable nor moveable, so showing it must leave the first window active.
  LogWorkWin aPlain(&aLog, "b", WINSTYLE_BORDER | WINSTYLE_MINABLE);
  aPlain.Show();
  Run();
  EXPECT_TRUE(WinIsWindowVisible(Frame(aPlain)));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), Frame(aFirst));
  EXPECT_FALSE(aPlain.IsActive());
  // The whole log is compared: the first window was not deactivated in between and the second one
  // was never told anything.
  EXPECT_EQ(aLog, "a:activate ");
}

TEST_F(FrameWinTest, StatesBeforeAndAfterShowKeepPositionAndSizeUnset) {
  WorkWindow aWin(nullptr, kAllControls);
  // These bits say that the program has not set a position or a size of its own.
  const ULONG kUnset = WINSTATE_POSUNSET | WINSTATE_SIZEUNSET;
  // Kept before the first change of state, to compare with what Restore brings back at the end.
  SWP aNormal = Pos(aWin);
  // The state can be set before the window is shown: it is known at once, while the frame stays
  // invisible.
  aWin.Minimize();
  EXPECT_TRUE(aWin.IsMinimized());
  EXPECT_FALSE(aWin.IsMaximized());
  EXPECT_FALSE(WinIsWindowVisible(Frame(aWin)));
  aWin.Show();
  Run();
  EXPECT_TRUE(aWin.IsMinimized());
  EXPECT_TRUE(WinIsWindowVisible(Frame(aWin)));
  // Straight from minimized to maximized, without the normal state in between; Restore must still
  // find the normal rectangle.
  aWin.Maximize();
  EXPECT_TRUE(aWin.IsMaximized());
  EXPECT_FALSE(aWin.IsMinimized());
  SWP aMax = Pos(aWin);
  EXPECT_EQ(aMax.cx, maData.mnScreenWidth);
  EXPECT_EQ(aMax.cy, maData.mnScreenHeight);
  aWin.Restore();
  EXPECT_FALSE(aWin.IsMaximized() || aWin.IsMinimized());
  SWP aBack = Pos(aWin);
  EXPECT_EQ(aBack.x, aNormal.x);
  EXPECT_EQ(aBack.y, aNormal.y);
  EXPECT_EQ(aBack.cx, aNormal.cx);
  EXPECT_EQ(aBack.cy, aNormal.cy);
  // Both bits have to survive. A change of state is not a placing by the program, although the
  // frame moves and changes its size.
  EXPECT_EQ(WindowAccess::State(aWin) & kUnset, kUnset);
}

TEST_F(FrameWinTest, NotCloseableGreysCloseAndIgnoresIt) {
  std::string aLog;
  LogWorkWin aWin(&aLog, "w", WINSTYLE_MOVEABLE);
  LogWorkWin aCloseable(&aLog, "c", WINSTYLE_MOVEABLE | WINSTYLE_CLOSEABLE);
  EXPECT_EQ(CloseAttr(aWin), MIA_DISABLED);
  EXPECT_EQ(CloseAttr(aCloseable), 0);
  aWin.Show();
  aCloseable.Show();
  Run();
  aLog.clear();
  // The command is posted past the menu, so a grey item cannot stop it; the window that is not
  // closeable has to ignore it by itself.
  for (Window* p : {static_cast<Window*>(&aWin), static_cast<Window*>(&aCloseable)})
    WinPostMsg(Frame(*p), WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  Run();
  EXPECT_EQ(Closes(aLog), "c:close ");
  EXPECT_TRUE(aWin.IsVisible());
  EXPECT_FALSE(aCloseable.IsVisible());
  // A push button's cancel closes a closeable system window the same way; WM_CLOSE is
  // consumed, so that no WM_QUIT is posted.
  aCloseable.Show();
  Run();
  aLog.clear();
  // Goes to the inner window, which is where a push button of the window would send its command.
  WinSendMsg(aCloseable.GethWnd(), WM_COMMAND, MPFROMSHORT(DID_CANCEL),
             MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
  // Sent to the window that is not closeable: no close may appear in the log, and no WM_QUIT in
  // the queue.
  WinSendMsg(aWin.GethWnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(Closes(aLog), "c:close ");
  QMSG aMsg;
  EXPECT_FALSE(WinPeekMsg(mhAB, &aMsg, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

TEST_F(FrameWinTest, ClickFromOneWorkWindowIntoAnother) {
  std::string aLog;
  LogWorkWin aA(&aLog, "a", kAllControls);
  LogWorkWin aB(&aLog, "b", kAllControls);
  aA.SetPosSizePixel(Point(0, 0), Size(200, 150));
  aB.SetPosSizePixel(Point(300, 0), Size(200, 150));
  aA.Show();
  aB.Show();
  Run();
  // The window shown last has the activation, so the click below has to take it away from this
  // one.
  EXPECT_TRUE(aB.IsActive());
  aLog.clear();
  ClickAt(aA, 20, 20);
  // The order matters: the old window is told before the new one.
  EXPECT_EQ(aLog, "b:deactivate a:activate ");
  EXPECT_TRUE(aA.IsActive());
  EXPECT_FALSE(aB.IsActive());
  // A change between two windows of the same application does not count as the application losing
  // its activity.
  EXPECT_TRUE(maData.mbAppActive);
  // The title highlight is the frame's default processing of the activation.
  HWND hTitleA = WinWindowFromID(Frame(aA), FID_TITLEBAR);
  HWND hTitleB = WinWindowFromID(Frame(aB), FID_TITLEBAR);
  EXPECT_TRUE(SHORT1FROMMR(WinSendMsg(hTitleA, TBM_QUERYHILITE, 0, 0)));
  EXPECT_FALSE(SHORT1FROMMR(WinSendMsg(hTitleB, TBM_QUERYHILITE, 0, 0)));
}

TEST_F(FrameWinTest, ApplicationFrameActivationReachesTheFloatingWindows) {
  WorkWindow aApp(nullptr, kAllControls | WINSTYLE_APP);
  WorkWindow aOther(nullptr, kAllControls);
  TestWindow aFloat;  // stands in for a floating window of the list
  // The library's list points here while the test runs, so it is taken out again before this
  // container goes.
  Container aFloats(16, 4, 8);
  aFloats.Insert(&aFloat);
  maData.mpFloatWinList = &aFloats;
  PmTestSpyWindow(aFloat.GethFrameWnd(), TRUE);
  PmTestSpyClear();
  aApp.Show();
  Run();
  aOther.Show();
  Run();
  aApp.ToTop();
  Run();
  std::vector<int> aStates;
  PMSPYMSG aMsg;
  // The query answers false after the last recorded message, which ends the loop.
  for (ULONG i = 0; PmTestSpyQuery(i, &aMsg); ++i)
    if (aMsg.msg == QXM_FLOATACTIVATE) aStates.push_back(SHORT1FROMMP(aMsg.mp1));
  // Only the application frame's activation counts, not the other work window's.
  EXPECT_EQ(aStates, (std::vector<int>{1, 0, 1}));
  EXPECT_TRUE(maData.mpFloatRecords->mbAppFrameActive);
  PmTestSpyWindow(aFloat.GethFrameWnd(), FALSE);
  maData.mpFloatWinList = nullptr;
}

TEST_F(FrameWinTest, AnotherQueueTakingTheActivationMakesTheApplicationInactive) {
  std::string aLog;
  LogWorkWin aWin(&aLog, "w", kAllControls | WINSTYLE_APP);
  aWin.SetPosSizePixel(Point(0, 0), Size(200, 150));
  aWin.Show();
  Run();
  EXPECT_TRUE(maData.mbAppActive);
  // This frame belongs to another thread with its own message queue and so stands for another
  // program.
  OtherThreadFrame aOther;
  WinSetActiveWindow(HWND_DESKTOP, aOther.Frame());
  Run();
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), aOther.Frame());
  EXPECT_FALSE(maData.mbAppActive);
  EXPECT_FALSE(aWin.IsActive());
  // The new active window is known to belong to another queue, so there is nothing left to poll
  // for.
  EXPECT_FALSE(maData.mpActivatePoller->IsActive());
  ClickAt(aWin, 30, 30);
  EXPECT_TRUE(maData.mbAppActive);
  EXPECT_TRUE(aWin.IsActive());
}

TEST_F(FrameWinTest, WithNoActiveWindowThePollerWatchesUntilAnotherQueueIsActive) {
  WorkWindow aWin(nullptr, kAllControls | WINSTYLE_APP);
  aWin.Show();
  Run();
  OtherThreadFrame aOther(FALSE);
  // Hiding the only visible window leaves no window active at all, and it is not yet known whether
  // another program will take over.
  aWin.Hide();
  Run();
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), 0u);
  // Having no active window is not enough to call the application inactive; until another queue is
  // active it still counts as active.
  EXPECT_TRUE(maData.mbAppActive);
  ASSERT_TRUE(maData.mpActivatePoller->IsActive());
  // Nothing changes before the tick.
  WinShowWindow(aOther.Frame(), TRUE);
  WinSetActiveWindow(HWND_DESKTOP, aOther.Frame());
  ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), aOther.Frame());
  // The other frame is active already, but this side has not looked yet; only the poller's tick
  // finds it out.
  EXPECT_TRUE(maData.mbAppActive);
  // Moves the clock far enough for the poller to tick; the queue then has to run for the tick to
  // be handled.
  PmTestAdvanceClock(30);
  Run();
  EXPECT_FALSE(maData.mbAppActive);
  // Once the change is found the poller stops itself.
  EXPECT_FALSE(maData.mpActivatePoller->IsActive());
}

TEST_F(FrameWinTest, OneSavedProcedureServesEveryFrameAndSystemMenu) {
  WorkWindow aFirst(nullptr, kAllControls);
  WorkWindow aSecond(nullptr, WINSTYLE_MOVEABLE);
  CLASSINFO aFrame{}, aMenu{};
  // The class itself still names the platform's procedure, so it is the measure for what the
  // library has saved.
  ASSERT_TRUE(WinQueryClassInfo(mhAB, WC_FRAME, &aFrame));
  ASSERT_TRUE(WinQueryClassInfo(mhAB, WC_MENU, &aMenu));
  ASSERT_NE(maData.mpFloatRecords, nullptr);
  // One saved procedure can serve all frames only if it is the class's own. Had the replacement
  // been saved, it would hand its messages on to itself.
  EXPECT_EQ(maData.mpFloatRecords->mpfnFrameProc, aFrame.pfnWindowProc);
  EXPECT_EQ(maData.mpfnSysMenuProc, aMenu.pfnWindowProc);
  // Both windows are looked at, since the second is made when a procedure has been saved already
  // and must be hooked all the same.
  for (const Window* p : {static_cast<Window*>(&aFirst), static_cast<Window*>(&aSecond)}) {
    EXPECT_EQ(PFNWP(WinQueryWindowPtr(Frame(*p), QWP_PFNWP)), WorkWinFrameProc);
    EXPECT_EQ(PFNWP(WinQueryWindowPtr(WinWindowFromID(Frame(*p), FID_SYSMENU), QWP_PFNWP)),
              SysMenuProc);
  }
}

TEST_F(FrameWinTest, DeactivationHeldBackWhileAFloatingWindowHasTheFocus) {
  std::string aLog;
  LogWorkWin aApp(&aLog, "app", kAllControls | WINSTYLE_APP);
  aApp.Show();
  Run();
  HWND hTitle = WinWindowFromID(Frame(aApp), FID_TITLEBAR);
  OtherThreadFrame aOther;
  // The focus went to a floating window: the application frame keeps its title and its
  // window is not told, while the platform has made the other frame the active one.
  internal::FloatRecords()->mbFloatFocus = TRUE;
  aLog.clear();
  WinSetActiveWindow(HWND_DESKTOP, aOther.Frame());
  Run();
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), aOther.Frame());
  EXPECT_TRUE(SHORT1FROMMR(WinSendMsg(hTitle, TBM_QUERYHILITE, 0, 0)));
  EXPECT_TRUE(aApp.IsActive());
  EXPECT_EQ(aLog, "");
  // The mark is good for one deactivation only and is used up by it; from here on the frame's
  // handle tells that one is being held back.
  EXPECT_FALSE(maData.mpFloatRecords->mbFloatFocus);
  EXPECT_EQ(maData.mpFloatRecords->mhHeldBackFrame, Frame(aApp));
  // The activation check finds another queue active: the held-back deactivation arrives.
  WinPostMsg(aApp.GethWnd(), QXM_ACTIVATECHECK, 0, 0);
  Run();
  EXPECT_FALSE(maData.mbAppActive);
  // The window is told exactly once, and only now; the title loses its highlight at the same time.
  EXPECT_EQ(aLog, "app:deactivate ");
  EXPECT_FALSE(SHORT1FROMMR(WinSendMsg(hTitle, TBM_QUERYHILITE, 0, 0)));
  EXPECT_EQ(maData.mpFloatRecords->mhHeldBackFrame, 0u);
}

TEST_F(FrameWinTest, ApplicationTitleRetitlesTheSwitchEntryWithSixtyCharacters) {
  WorkWindow aWin(nullptr, kAllControls | WINSTYLE_APP);
  std::string aTitle(80, 'x');
  // Running letters instead of one repeated character, so that a title cut at the wrong place or
  // shifted would show.
  for (size_t i = 0; i < aTitle.size(); ++i) aTitle[i] = char('A' + i % 26);
  aWin.SetText(String(aTitle.c_str()));
  EXPECT_EQ(std::string(aWin.GetText().GetStr()), aTitle);
  SWCNTRL aEntry{};
  ASSERT_EQ(WinQuerySwitchEntry(WinQuerySwitchHandle(Frame(aWin), 0), &aEntry), 0u);
  // The entry takes the first 60 characters only, while the window and its frame keep all 80.
  EXPECT_EQ(std::string(aEntry.szSwtitle), aTitle.substr(0, 60));
  char aFrameText[100] = {};
  WinQueryWindowText(Frame(aWin), sizeof aFrameText, aFrameText);
  EXPECT_EQ(std::string(aFrameText), aTitle);
}

TEST_F(FrameWinTest, DestructionTakesTheAcceleratorTableAndTheFrame) {
  // Both handles are kept outside the block, so they can still be asked about when the window is
  // gone.
  HACCEL hAccel;
  HWND hFrame;
  {
    WorkWindow aWin(nullptr, kAllControls);
    hFrame = Frame(aWin);
    ACCELTABLE aTable{1, 850, {{AF_VIRTUALKEY | AF_CONTROL, VK_F4, SC_CLOSE}}};
    hAccel = WinCreateAccelTable(mhAB, &aTable);
    // The table is set for this frame alone. The test never destroys it, as the window's
    // destructor is to do that.
    ASSERT_TRUE(WinSetAccelTable(mhAB, hAccel, hFrame));
    ASSERT_EQ(maData.mpSysWinList->Count(), 1u);
  }
  EXPECT_FALSE(WinIsWindow(mhAB, hFrame));
  // Called without a buffer, this answers the size needed, so 0 means that the handle no longer
  // names a table.
  EXPECT_EQ(WinCopyAccelTable(hAccel, nullptr, 0), 0u);  // destroyed
  EXPECT_EQ(maData.mpSysWinList->Count(), 0u);
}

TEST_F(FrameWinTest, FocusFromTheSystemMenuSetsTheMenuFlag) {
  WorkWindow aWin(nullptr, kAllControls);
  TestWindow aChild(&aWin);
  TestWindow aOther(&aWin);
  aChild.Show();
  aOther.Show();
  aWin.Show();
  Run();
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(Frame(aWin), FID_SYSMENU));
  // What counts is where the focus comes from: the child takes it from the system menu, so the
  // flag is set.
  aChild.GrabFocus();
  Run();
  EXPECT_TRUE(maData.mbMenuActive);
  // Here the focus passes between two ordinary windows, which clears the flag again.
  aOther.GrabFocus();
  Run();
  EXPECT_FALSE(maData.mbMenuActive);
}

TEST_F(FrameWinTest, MinimizedWorkWindowKeepsKeysFromItsFocusWindow) {
  WorkWindow aWin(nullptr, kAllControls);
  TestWindow aChild(&aWin);
  aChild.Show();
  aWin.Show();
  Run();
  aChild.GrabFocus();
  Run();
  EXPECT_FALSE(maData.mbMinimizedFocus);
  // Minimizing takes the focus to the frame; given back to the window inside, its keys are
  // not the window's while the frame is minimized.
  aWin.Minimize();
  Run();
  // The focus is with the frame itself for now, so there is no window inside whose keys would have
  // to be held off.
  EXPECT_FALSE(maData.mbMinimizedFocus);
  aChild.GrabFocus();
  Run();
  EXPECT_TRUE(maData.mbMinimizedFocus);
  // Sent straight to the window, so it is not the platform's routing but the flag that must keep
  // the key away.
  WinSendMsg(aChild.GethWnd(), WM_CHAR, MPFROMSHORT(KC_CHAR), MPFROMSHORT('a'));
  EXPECT_TRUE(aChild.Take("key").empty());
  aWin.Restore();
  Run();
  // Restoring alone clears the flag, without the focus having to move again.
  EXPECT_FALSE(maData.mbMinimizedFocus);
}

TEST_F(FrameWinTest, RefreshesAtTheApplicationFrame) {
  WorkWindow aApp(nullptr, kAllControls | WINSTYLE_APP);
  WorkWindow aOther(nullptr, kAllControls);
  TestWindow aText(&aApp);
  Run();
  // A font-set change counts once, at the next system-value change.
  USHORT nGeneration = maData.mnFontGeneration;
  // Asking for the count fills the font list, so there is one that can go out of date.
  EXPECT_GT(aText.GetDevFontCount(), 0);
  // The report alone does not raise the generation. It is remembered until the change of a system
  // value below.
  PmTestReportFontChange();
  LONG nOld = SV(SV_CYTITLEBAR);
  WinSetSysValue(HWND_DESKTOP, SV_CYTITLEBAR, nOld + 2);
  Run();
  EXPECT_EQ(maData.mnFontGeneration, nGeneration + 1);
  ASSERT_EQ(maApp.maSysChanges.size(), 1u);  // the other frame does not report it
  EXPECT_EQ(maApp.maSysChanges[0], SYSCHANGE_SYSVALUE);
  // The title height kept by the library contains the sizing border and follows the new value.
  EXPECT_EQ(maData.mnTitleHeight, SV(SV_CYSIZEBORDER) + nOld + 2);
  // The list is renewed only when it is asked for, so this call has to come before its generation
  // is compared.
  EXPECT_GT(aText.GetDevFontCount(), 0);
  EXPECT_EQ(maData.mpFontTables[0]->mnListGeneration, maData.mnFontGeneration);
  WinSetSysValue(HWND_DESKTOP, SV_CYTITLEBAR, nOld);
  Run();
  // The second change of a value comes without a new font report, so only the system change is
  // counted.
  EXPECT_EQ(maData.mnFontGeneration, nGeneration + 1);
  EXPECT_EQ(maApp.maSysChanges.size(), 2u);

  // The colour table follows the system colours.
  LONG nSaved = WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0);
  LONG aPair[2] = {SYSCLR_WINDOW, 0x123456};
  WinSetSysColors(HWND_DESKTOP, 0, LCOLF_INDRGB, 0, 2, aPair);
  Run();
  Color aWindow(COL_WINDOW);
  // A colour holds 16 bits for each part with the system's 8 in the upper half: 0x123456 gives
  // 0x12, 0x34 and 0x56 after the shift.
  EXPECT_EQ(aWindow.GetRed() >> 8, 0x12);
  EXPECT_EQ(aWindow.GetGreen() >> 8, 0x34);
  EXPECT_EQ(aWindow.GetBlue() >> 8, 0x56);
  aPair[1] = nSaved;
  WinSetSysColors(HWND_DESKTOP, 0, LCOLF_INDRGB, 0, 2, aPair);
  Run();
}

TEST_F(FrameWinTest, PaletteStoresAndAnimatesOnlyMarkedEntries) {
  WorkWindow aWin(nullptr, kAllControls);
  Color aColors[3] = {Color(0x1000, 0x2000, 0x3000), Color(0, 0, 0), Color(0xFF00, 0, 0)};
  Palette aPal(3, aColors, FALSE);
  // Only entry 1 may be animated; 0 and 2 are there to show that others stay as they are.
  aPal.ChangeAnimate(1, TRUE);
  // The palette before is handed back; a window that was given none answers with an empty one.
  Palette aOld = aWin.ChangePalette(aPal);
  EXPECT_EQ(aOld.GetEntryCount(), 0);
  EXPECT_TRUE(aWin.GetPalette() == aPal);
  // Without a platform palette nothing is animated.
  Color aNew[4] = {Color(0xAB00, 0xCD00, 0xEF00), Color(0x1100, 0x2200, 0x3300), Color(0, 0, 0),
                   Color(0, 0, 0)};
  // The new colours would cover all three entries, yet even the marked one keeps its red of 0.
  aWin.AnimatePalette(0, Palette(4, aNew, FALSE));
  EXPECT_EQ(aWin.GetPalette().GetColor(1).GetRed(), 0);
  HPAL hPal = aWin.GetPalette().GethPalette(mhAB);
  ASSERT_NE(hPal, 0u);
  // The handle is put into the window directly, as if the platform palette had been selected
  // there.
  internal::DeviceAccess::PmPalette(aWin) = hPal;
  // Entries 0 and 1 of the new palette land on 1 and 2; the count is cut at the last entry,
  // and only entry 1 is marked animated.
  aWin.AnimatePalette(1, Palette(4, aNew, FALSE));
  // Entry 1 takes the first new colour, as counting in the new palette starts at 0 whatever the
  // start position.
  EXPECT_EQ(aWin.GetPalette().GetColor(1).GetRed(), 0xAB00);
  // Entry 2 was within the range but is not marked, so it keeps its red.
  EXPECT_EQ(aWin.GetPalette().GetColor(2).GetRed(), 0xFF00);
  aWin.AnimatePalette(3, Palette(4, aNew, FALSE));  // outside: nothing
  EXPECT_EQ(aWin.GetPalette().GetColor(2).GetRed(), 0xFF00);
  // The platform palette got the animated entry's new colour.
  ULONG aEntries[3] = {};
  GpiQueryPaletteInfo(hPal, 0, 0, 0, 3, aEntries);
  // The upper byte carries flags and is masked off; the other three are the high bytes of 0xAB00,
  // 0xCD00 and 0xEF00.
  EXPECT_EQ(aEntries[1] & 0xFFFFFF, 0xABCDEFu);
  // The handle is taken out before the palette is deleted, so the window is not left with one that
  // no longer exists.
  internal::DeviceAccess::PmPalette(aWin) = 0;
  GpiDeletePalette(hPal);
}

// The library's frame windows as they look: the application window with every frame control
// and a painted client, active beside an inactive one, and minimized with its icon.
class ShapesWorkWin : public WorkWindow {
 public:
  explicit ShapesWorkWin(WindowStyle nStyle) : WorkWindow(nullptr, nStyle) {}
  void Paint(const Rectangle&) override {
    // Everything is drawn relative to the output size: with 180 by 100 the rectangle starts at (5,
    // 5) and measures 90 by 50, and the line runs from (0, 99) to (179, 0). A client of the wrong
    // size would thus show in the picture.
    Size aOut = GetOutputSizePixel();
    ChangePen(Pen(Color(COL_BLUE), 3));
    ChangeFillInBrush(Brush(Color(COL_YELLOW), BRUSH_SOLID));
    DrawRect(Rectangle(Point(5, 5), Size(aOut.Width() / 2, aOut.Height() / 2)));
    ChangePen(Pen(Color(COL_RED)));
    DrawLine(Point(0, aOut.Height() - 1), Point(aOut.Width() - 1, 0));
  }
};

TEST_F(FrameWinTest, ReferenceImagesOfWorkWindows) {
  ShapesWorkWin aApp(kAllControls | WINSTYLE_APP);
  ShapesWorkWin aOther(WINSTYLE_MOVEABLE | WINSTYLE_CLOSEABLE);
  aApp.SetText(String("Application"));
  aOther.SetText(String("Other"));
  aApp.ChangeOutputSizePixel(Size(180, 100));
  aOther.ChangeOutputSizePixel(Size(140, 70));
  aApp.ChangePosPixel(Point(20, 20));
  aOther.ChangePosPixel(Point(300, 20));
  // Shown first, so that the application window, shown after it, ends up as the active one.
  aOther.Show();
  aApp.Show();
  Run();
  CheckReference(Frame(aApp), "workwin_app_active");
  CheckReference(Frame(aOther), "workwin_inactive");
  // Set before minimizing, since the picture of the minimized window is to show this icon.
  aApp.ChangeIcon(Icon(ICON_INFORMATION));
  aApp.Minimize();
  Run();
  CheckReference(Frame(aApp), "workwin_minimized");
}

}  // namespace
}  // namespace wintest
