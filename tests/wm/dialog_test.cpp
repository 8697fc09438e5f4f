// The dialog manager: templates, creation, the modal loop, dismissal, the default procedure and
// the keys of dialogs, enumeration of items, the system modal window.
#include <cstdlib>

#include "dialog_fixture.h"

using namespace wmtest;

namespace {

// Tests dialogs and message boxes from the template bytes to the answer they return. Windows made
// with TestDlgProc log each message in gLog and offer it to gHandler before the default procedure
// sees it, so a test can watch or replace single answers. WinProcessDlg and WinMessageBox block
// their caller, so what happens while they run is queued beforehand as ModalScript steps, and one
// of these has to end the loop. Hooks are plain functions and reach their test through the globals
// gFilter and gHelp. The fixtures own the dialogs they create and destroy them after each test.
LONG SV(LONG i) { return WinQuerySysValue(HWND_DESKTOP, i); }

// The dialog procedure under test: records, lets gHandler answer, else the default.
MRESULT EXPENTRY TestDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  gLog.push_back(Msg{hwnd, msg, mp1, mp2});
  MRESULT r = nullptr;
  // The message is already logged here, so one that the handler swallows still shows up in gLog. A
  // handler that returns true without setting r answers null.
  if (gHandler && gHandler(hwnd, msg, mp1, mp2, &r)) return r;
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Create remembers its dialogs in mDialogs for TearDown. A test that calls WinCreateDlg itself has
// to add the handle to the list.
class DialogTest : public WmTest {
 protected:
  void TearDown() override {
    gHandler = nullptr;  // it may hold the test's locals
    // Destroying a window sends more messages through TestDlgProc, which is why the handler is
    // cleared first. The check for a live window is needed because a test may have destroyed its
    // dialog already, and because an owner takes the windows it owns with it.
    for (HWND h : mDialogs)
      if (WinIsWindow(gHab, h)) WinDestroyWindow(h);
    WmTest::TearDown();
  }
  HWND Create(const std::vector<uint8_t>& t, HWND owner = HWND_DESKTOP, PFNWP proc = TestDlgProc) {
    HWND d = WinCreateDlg(HWND_DESKTOP, owner, proc, t.data(), nullptr);
    // A refused template gives 0, which is returned but not remembered.
    if (d) mDialogs.push_back(d);
    return d;
  }
  // A visible dialog with children, placed at (100, 100) with a client area of 300 x 200.
  HWND Dialog(const std::function<void(pm::DlgTemplateWriter&)>& add, ULONG fcf = FCF_DLGBORDER | FCF_TITLEBAR,
              HWND owner = HWND_DESKTOP) {
    pm::DlgTemplateWriter w("Dialog", FS_DLGBORDER, 100, 100, 300, 200, 7, fcf);
    add(w);
    HWND d = Create(w.Bytes(), owner);
    // An ASSERT would not compile here, since it returns without a value from a function that has
    // to return one.
    EXPECT_NE(d, 0u);
    // The template makes a hidden frame. Showing and activating it here also puts the focus on its
    // first tab item, without a modal loop, so the tests using this helper can send keys straight
    // away.
    WinSetWindowPos(d, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
    Run();
    return d;
  }
  std::vector<USHORT> Commands(HWND d) const {
    std::vector<USHORT> v;
    for (const Msg& m : Of(WM_COMMAND, d)) {
      // Enter, Escape and mnemonics have to look like a click on a push button to the dialog, so
      // the source is checked for every command collected.
      EXPECT_EQ(SHORT1FROMMP(m.mp2), CMDSRC_PUSHBUTTON);
      v.push_back(SHORT1FROMMP(m.mp1));
    }
    return v;
  }
  static void Key(USHORT vk, USHORT ch = 0) {
    // A character key passes vk 0 and its character, a virtual key the reverse. Running the queues
    // at once lets the caller look at the focus or the log right after the call.
    PmTestKeyPress(vk, ch);
    PmTestRunQueues();
  }
  std::vector<HWND> mDialogs;
};

TEST_F(DialogTest, LibraryTemplatesMakeHiddenFramesWithTheirControls) {
  for (bool moveable : {false, true})
    for (bool sysModal : {false, true}) {
      gLog.clear();
      HWND d = Create(LibraryTemplate(moveable, sysModal));
      ASSERT_NE(d, 0u);
      EXPECT_FALSE(WinIsWindowVisible(d));
      EXPECT_EQ(WinWindowFromID(d, FID_TITLEBAR) != 0, moveable);
      EXPECT_EQ(WinWindowFromID(d, FID_SYSMENU) != 0, moveable);
      // The mask leaves out the other style bits, so the comparison covers just the border and the
      // system modal flag.
      EXPECT_EQ(WinQueryWindowULong(d, QWL_STYLE) & (FS_SYSMODAL | FS_DLGBORDER), FS_DLGBORDER | (sysModal ? FS_SYSMODAL : 0u));
      // The dialog border and title bar are the system values.
      WinSetWindowPos(d, 0, 0, 0, 200, 100, SWP_SIZE);
      // TRUE asks for the client rectangle inside a frame of 200 by 100. Coordinates grow upwards,
      // so the title bar lowers yTop, and 100 - yTop is the height of the border plus that of the
      // title bar, if there is one.
      RECTL r{0, 0, 200, 100};
      WinCalcFrameRect(d, &r, TRUE);
      EXPECT_EQ(r.xLeft, SV(SV_CXDLGFRAME));
      EXPECT_EQ(100 - r.yTop, SV(SV_CYDLGFRAME) + (moveable ? SV(SV_CYTITLEBAR) : 0));
    }
}

TEST_F(DialogTest, BrokenTemplatesCreateNothing) {
  std::vector<uint8_t> good = LibraryTemplate(true, false);
  std::vector<std::vector<uint8_t>> bad;
  // The cut starts at 2 because the length word itself has to be there. All lengths up to 48 fit
  // in one byte, so the high byte is 0. These are cases 0 to 46, where case i is i + 2 bytes long,
  // and the patched templates follow as cases 47 to 53.
  for (size_t n = 2; n < good.size(); ++n) {  // cut short, the length word telling the truth
    std::vector<uint8_t> t(good.begin(), good.begin() + n);
    t[0] = uint8_t(n), t[1] = 0;
    bad.push_back(t);
  }
  // Each patched copy breaks a single word of a good template, so a refusal can be put down to
  // that word.
  auto patched = [&](size_t off, USHORT v) {
    std::vector<uint8_t> t = good;
    t[off] = uint8_t(v), t[off + 1] = uint8_t(v >> 8);
    return t;
  };
  // The whole template is 49 bytes long, with the text offset at 44 and the control data at 45. So
  // 10 bytes of text from 44 would end at 54, and the four bytes of control data from 47 would end
  // at 51.
  bad.push_back(patched(24, 60));    // text offset past the end
  bad.push_back(patched(22, 10));    // text running past the end
  bad.push_back(patched(16, 1));     // a child that is not there
  bad.push_back(patched(42, 47));    // control data past the end
  bad.push_back(patched(6, 40));     // the item past the end
  bad.push_back(patched(20, 3));     // the first item is not a frame
  bad.push_back(patched(40, 45));    // presentation parameters past the end
  for (size_t i = 0; i < bad.size(); ++i) {
    // Exactly sized copies, so that a read past the end is seen by the address sanitizer.
    std::vector<uint8_t> t = bad[i];
    EXPECT_EQ(WinCreateDlg(HWND_DESKTOP, HWND_DESKTOP, TestDlgProc, t.data(), nullptr), 0u) << "case " << i;
  }
  // A broken template has to be refused before any window procedure is told to initialise a
  // dialog.
  EXPECT_TRUE(Of(WM_INITDLG).empty());
}

TEST_F(DialogTest, InitDlgArrivesBeforeCreationReturnsWithTheCreateParams) {
  int params = 5;
  bool seenBeforeReturn = false;
  bool returned = false;
  // The flag returned is still false while WinCreateDlg runs, so seenBeforeReturn shows that the
  // message was sent during creation and not posted for later. Returning false leaves the default
  // handling in place.
  gHandler = [&](HWND, ULONG msg, MPARAM, MPARAM mp2, MRESULT*) {
    if (msg == WM_INITDLG) {
      seenBeforeReturn = !returned;
      EXPECT_EQ(mp2, &params);
    }
    return false;
  };
  std::vector<uint8_t> t = LibraryTemplate(false, false);
  // Create passes no parameters, so this test calls WinCreateDlg directly and remembers the dialog
  // by hand.
  HWND d = WinCreateDlg(HWND_DESKTOP, HWND_DESKTOP, TestDlgProc, t.data(), &params);
  returned = true;
  mDialogs.push_back(d);
  EXPECT_TRUE(seenBeforeReturn);
  EXPECT_EQ(Of(WM_INITDLG, d).size(), 1u);
}

TEST_F(DialogTest, ProcessAnswersAtOnceForNoWindowAndForADismissedDialog) {
  ModalScript script;
  EXPECT_EQ(WinProcessDlg(0), DID_ERROR);
  EXPECT_EQ(WinProcessDlg(0x7777), DID_ERROR);
  // The dialog is dismissed while it is still being created, so WinProcessDlg has to find the
  // stored result 42 instead of waiting.
  gHandler = [](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT*) {
    if (msg == WM_INITDLG) WinDismissDlg(hwnd, 42);
    return false;
  };
  HWND d = Create(LibraryTemplate(false, false));
  EXPECT_EQ(WinProcessDlg(d), 42u);
  // The script has no steps and none may have run. It is there to show that no modal loop ever
  // found its queue empty.
  EXPECT_EQ(script.Ran(), 0u);
}

TEST_F(DialogTest, ProcessRunsAgainWhenTheDialogWordsAreWrittenBack) {
  HWND d = Create(LibraryTemplate(true, false));
  // Both words are read before the first dismissal, because WinDismissDlg changes them. Writing
  // them back makes the dialog count as open again.
  USHORT flags = WinQueryWindowUShort(d, QWS_FLAGS), result = WinQueryWindowUShort(d, QWS_RESULT);
  // Two different results are used so that the second run can't pass on a value left over from the
  // first.
  for (USHORT want : {7, 9}) {
    ModalScript script;
    script.Then([&] {
      EXPECT_TRUE(WinIsWindowVisible(d));
      EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), d);
      WinDismissDlg(d, want);
    });
    EXPECT_EQ(WinProcessDlg(d), want);
    EXPECT_FALSE(WinIsWindowVisible(d));
    EXPECT_EQ(WinProcessDlg(d), want);  // dismissed: at once
    WinSetWindowUShort(d, QWS_FLAGS, flags);
    WinSetWindowUShort(d, QWS_RESULT, result);
  }
}

TEST_F(DialogTest, NestedLoopsEndOneAtATime) {
  HWND outer = Create(LibraryTemplate(true, false));
  HWND inner = Create(LibraryTemplate(true, false), outer);
  ULONG innerResult = 0;
  bool outerOpenAfterInner = false;
  ModalScript script;
  // This step does not return until the inner loop ends. The second step therefore runs inside the
  // inner loop and dismisses it with 3, then the first step finishes, and the third runs in the
  // outer loop, where it must find the outer dialog still open before it answers 4.
  script.Then([&] { innerResult = WinProcessDlg(inner); })
      .Then([&] { WinDismissDlg(inner, 3); })
      .Then([&] {
        outerOpenAfterInner = WinIsWindowVisible(outer) && !(WinQueryWindowUShort(outer, QWS_FLAGS) & FF_DLGDISMISSED);
        WinDismissDlg(outer, 4);
      });
  EXPECT_EQ(WinProcessDlg(outer), 4u);
  EXPECT_EQ(innerResult, 3u);
  EXPECT_TRUE(outerOpenAfterInner);
}

struct FilterLog {
  // Holds copies of the messages, as the hook's pointer is good for the call alone. The window in
  // block is the one whose WM_USER + 5 the hook keeps from being dispatched.
  std::vector<QMSG> seen;
  std::vector<ULONG> contexts;
  HWND block = 0;
};
// Filter uses this pointer without a check, so it has to be set before the hook is installed and
// cleared after the hook is released.
FilterLog* gFilter = nullptr;

BOOL EXPENTRY Filter(HAB, PQMSG q, ULONG msgf) {
  // Recording comes before the decision, so a message that the hook takes is in the list as well.
  // A nonzero return takes the message out of the loop's hands.
  gFilter->seen.push_back(*q);
  gFilter->contexts.push_back(msgf);
  return q->hwnd == gFilter->block && q->msg == WM_USER + 5;
}

TEST_F(DialogTest, TheLoopOffersEveryMessageToTheMessageFilter) {
  HWND other = Top(10, 10, 50, 50);
  mTops.push_back(other);
  HWND d = Create(LibraryTemplate(true, false));
  FilterLog log;
  log.block = other;
  gFilter = &log;
  WinSetHook(gHab, HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(Filter), 0);
  ModalScript script;
  // The first step starts a timer of 100 ms and posts two messages, the second makes the timer
  // due, and the third dismisses the dialog. As a step runs when the queue is empty, each finds
  // the messages of the one before it already handled.
  script.Then([&] {
           WinStartTimer(gHab, other, 3, 100);
           WinPostMsg(other, 0x1130, MPVOID, MPVOID);
           WinPostMsg(other, WM_USER + 5, MPVOID, MPVOID);
         })
      .Then([&] { PmTestAdvanceClock(100); })
      .Then([&] { WinDismissDlg(d, 1); });
  gLog.clear();
  WinProcessDlg(d);
  WinStopTimer(gHab, other, 3);
  WinReleaseHook(gHab, HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(Filter), 0);
  gFilter = nullptr;
  auto seen = [&](ULONG msg) {
    for (const QMSG& q : log.seen)
      if (q.msg == msg && q.hwnd == other) return true;
    return false;
  };
  EXPECT_TRUE(seen(WM_TIMER));
  EXPECT_TRUE(seen(0x1130));
  EXPECT_TRUE(seen(WM_USER + 5));
  // The hook has to be told each time that the caller is a dialog loop.
  for (ULONG c : log.contexts) EXPECT_EQ(c, ULONG(MSGF_DIALOGBOX));
  // Dispatched unless the hook took it.
  EXPECT_EQ(Of(WM_TIMER, other).size(), 1u);
  EXPECT_EQ(Of(0x1130, other).size(), 1u);
  EXPECT_TRUE(Of(WM_USER + 5, other).empty());
}

TEST_F(DialogTest, AQuitCancelsTheDialogAndReachesTheLoopOutside) {
  HWND d = Create(LibraryTemplate(true, false));
  ModalScript script;
  script.Then([&] { WinPostMsg(d, WM_QUIT, MPVOID, MPVOID); });
  EXPECT_EQ(WinProcessDlg(d), ULONG(DID_CANCEL));
  QMSG q;
  // The modal loop consumed the quit to end itself, so it must put one back for the loop outside.
  // Removing it here keeps it out of whatever reads the queue next.
  ASSERT_TRUE(WinPeekMsg(gHab, &q, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(q.msg, ULONG(WM_QUIT));
}

TEST_F(DialogTest, DismissEnablesTheOwnerBeforeHidingAndTheOwnerIsActiveAfter) {
  HWND owner = Top(20, 20, 200, 150, WS_VISIBLE, kFrameClass);
  mTops.push_back(owner);
  WinSetActiveWindow(HWND_DESKTOP, owner);
  HWND d = Create(LibraryTemplate(true, false), owner);
  // Starts out false, so the test also fails when the owner gets no WM_ENABLE at all. Were the
  // dialog hidden while its owner was still disabled, the activation could not go to the owner.
  bool dialogShownAtEnable = false;
  gHandler = [&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM, MRESULT*) {
    if (hwnd == owner && msg == WM_ENABLE && SHORT1FROMMP(mp1)) dialogShownAtEnable = WinIsWindowVisible(d);
    return false;
  };
  bool ownerDisabled = false;
  ModalScript script;
  script.Then([&] {
    // Taken down inside the loop, since WinProcessDlg disables the owner just for the time it
    // runs.
    ownerDisabled = !WinIsWindowEnabled(owner);
    WinDismissDlg(d, 5);
  });
  EXPECT_EQ(WinProcessDlg(d), 5u);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(WinIsWindowEnabled(owner));
  EXPECT_TRUE(dialogShownAtEnable);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), owner);
}

TEST_F(DialogTest, CommandsGoToTheClientAndDoNotDismiss) {
  HWND d = Create(LibraryTemplate(true, false));
  HWND client = WinCreateWindow(d, kClass, "", WS_VISIBLE, 0, 0, 0, 0, d, HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
  // The default answer to WM_CLOSE posts WM_QUIT. The client swallows the message here, so a quit
  // found below could come only from the dialog's side.
  gHandler = [&](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT*) { return hwnd == client && msg == WM_CLOSE; };
  WinSendMsg(d, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
  EXPECT_EQ(Of(WM_COMMAND, client).size(), 1u);
  EXPECT_FALSE(WinQueryWindowUShort(d, QWS_FLAGS) & FF_DLGDISMISSED);
  // Close from the system menu reaches the client as WM_CLOSE and posts no quit.
  WinSendMsg(d, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  EXPECT_EQ(Of(WM_CLOSE, client).size(), 1u);
  QMSG q;
  // PM_NOREMOVE merely looks, which is enough as the queue is expected to hold no quit.
  EXPECT_FALSE(WinPeekMsg(gHab, &q, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

TEST_F(DialogTest, TabWalksTheUsableTabItemsAndWraps) {
  HWND d = Dialog([](pm::DlgTemplateWriter& w) {
    // The items get the ids 11 to 15. Item 14 is hidden from the start and item 12 is disabled
    // below, which leaves 11, 13 and 15 for Tab.
    for (USHORT i = 0; i < 5; ++i)
      w.Add(WC_ENTRYFIELD, "", WS_TABSTOP | (i == 3 ? 0 : WS_VISIBLE), 10, 150 - 25 * i, 100, 20, USHORT(11 + i));
  });
  WinEnableWindow(WinWindowFromID(d, 12), FALSE);
  HWND first = WinEnumDlgItem(d, 0, EDI_FIRSTTABITEM);
  EXPECT_EQ(first, WinWindowFromID(d, 11));
  EXPECT_EQ(WinEnumDlgItem(d, 0, EDI_LASTTABITEM), WinWindowFromID(d, 15));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), first);  // the activation gave it the first tab item
  std::vector<USHORT> ids;
  // Five presses from 11 go to 13 and 15, wrap to 11, and reach 13 and 15 again, so the wrap is
  // crossed in the middle of the walk.
  for (int i = 0; i < 5; ++i) {
    Key(VK_TAB);
    ids.push_back(WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID));
  }
  EXPECT_EQ(ids, (std::vector<USHORT>{13, 15, 11, 13, 15}));
  WinSetFocus(HWND_DESKTOP, first);
  Key(VK_BACKTAB);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(d, 15));
}

TEST_F(DialogTest, ArrowsMoveFocusAndCheckWithinTheGroup) {
  HWND d = Dialog([](pm::DlgTemplateWriter& w) {
    w.Add(WC_BUTTON, "Before", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP | WS_GROUP, 10, 160, 80, 20, 20);
    // The group starts at button 21 and ends where the next WS_GROUP stands, at button 30. Down
    // from 23 must therefore wrap to 21 and not go on to 30, and Up from 21 must go to 23 and not
    // to 20.
    for (USHORT i = 0; i < 3; ++i)
      w.Add(WC_BUTTON, "R", BS_AUTORADIOBUTTON | WS_VISIBLE | (i == 0 ? WS_GROUP | WS_TABSTOP : 0), 10,
            130 - 25 * i, 80, 20, USHORT(21 + i));
    w.Add(WC_BUTTON, "After", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP | WS_GROUP, 10, 40, 80, 20, 30);
  });
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(d, 21));
  // Cleared after the focus is set, so that the count of clicks below covers the four arrow keys
  // and nothing earlier.
  gLog.clear();
  std::vector<USHORT> focus, checked;
  for (USHORT vk : {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP}) {
    Key(vk);
    focus.push_back(WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID));
    // The index counts from 0 within the group, so adding 21 turns it into an id that can be
    // compared with the focus. With no button checked the index is -1, which gives 20 and matches
    // no radio button.
    checked.push_back(USHORT(21 + SHORT1FROMMR(WinSendMsg(WinWindowFromID(d, 21), BM_QUERYCHECKINDEX, 0, 0))));
  }
  EXPECT_EQ(focus, (std::vector<USHORT>{22, 23, 21, 23}));
  EXPECT_EQ(checked, focus);
  size_t clicked = 0;
  for (const Msg& m : Of(WM_CONTROL, d)) clicked += SHORT2FROMMP(m.mp1) == BN_CLICKED;
  EXPECT_EQ(clicked, 4u);
}

TEST_F(DialogTest, KeysAreTranslatedInsideTheModalLoop) {
  ACCELTABLE table{1, 850, {{AF_CHAR | AF_CONTROL, 'k', 99}}};
  HACCEL h = WinCreateAccelTable(gHab, &table);
  ASSERT_NE(h, 0u);
  // The dialog's own table gives its command; the system table's Alt+F4 closes it.
  struct Case {
    USHORT vk, ch, mod;
    ULONG msg;
    USHORT cmd;
  };
  const Case cases[] = {{0, 'k', VK_CTRL, WM_COMMAND, 99}, {VK_F4, 0, VK_ALT, WM_SYSCOMMAND, SC_CLOSE}};
  for (const Case& c : cases) {
    HWND d = Create(LibraryTemplate(true, false));
    ASSERT_TRUE(WinSetAccelTable(gHab, h, d));
    gLog.clear();
    ModalScript script;
    // The frame has no controls that could take the focus, so it gets the focus itself. The keys
    // go in a later step, after the messages of this change are done.
    script.Then([&] { WinSetFocus(HWND_DESKTOP, d); })
        .Then([&] {
          // The modifier is held down around the key, so that the key arrives with its shift state
          // set.
          PmTestKeyDown(c.mod, 0);
          PmTestKeyPress(c.vk, c.ch);
          PmTestKeyUp(c.mod, 0);
        })
        .Then([&] { WinDismissDlg(d, 7); });
    EXPECT_EQ(WinProcessDlg(d), 7u);
    auto got = Of(c.msg, d);
    ASSERT_EQ(got.size(), 1u) << c.msg;
    EXPECT_EQ(SHORT1FROMMP(got[0].mp1), c.cmd);
    EXPECT_EQ(SHORT1FROMMP(got[0].mp2), CMDSRC_ACCELERATOR);
  }
  WinDestroyAccelTable(h);
}

TEST_F(DialogTest, EnterAndEscapeGiveThePushButtonCommands) {
  HWND d = Dialog([](pm::DlgTemplateWriter& w) {
    w.Add(WC_ENTRYFIELD, "", WS_VISIBLE | WS_TABSTOP, 10, 150, 100, 20, 40);
    w.Add(WC_BUTTON, "OK", BS_PUSHBUTTON | BS_DEFAULT | WS_VISIBLE | WS_TABSTOP | WS_GROUP, 10, 20, 80, 24, 41);
    w.Add(WC_BUTTON, "Other", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 100, 20, 80, 24, 42);
  });
  HWND ok = WinWindowFromID(d, 41), other = WinWindowFromID(d, 42);
  gLog.clear();
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(d, 40));
  // The focus is in the entry field, so Enter goes to the default button and gives 41. Once button
  // 42 has the focus it is the default, and the other Enter key gives 42. Escape gives DID_CANCEL
  // although no button has that id.
  Key(VK_ENTER);
  // The focused push button takes the default emphasis and gives it back after.
  WinSetFocus(HWND_DESKTOP, other);
  Run();
  EXPECT_TRUE(WinQueryWindowULong(other, QWL_STYLE) & BS_DEFAULT);
  EXPECT_FALSE(WinQueryWindowULong(ok, QWL_STYLE) & BS_DEFAULT);
  Key(VK_NEWLINE);
  Key(VK_ESC);
  EXPECT_EQ(Commands(d), (std::vector<USHORT>{41, 42, DID_CANCEL}));
  // Back in the entry field no push button has the focus, so the emphasis must return to the
  // button that the template marked with BS_DEFAULT.
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(d, 40));
  Run();
  EXPECT_TRUE(WinQueryWindowULong(ok, QWL_STYLE) & BS_DEFAULT);
  EXPECT_FALSE(WinQueryWindowULong(other, QWL_STYLE) & BS_DEFAULT);
}

TEST_F(DialogTest, MnemonicOfAStaticMovesToTheFieldAfterIt) {
  HWND d = Dialog([](pm::DlgTemplateWriter& w) {
    // Field 50 stands before the static and has the focus first. That way a jump to 52 can be told
    // from staying put, from going back to the field before, and from going to the first tab item.
    w.Add(WC_ENTRYFIELD, "", WS_VISIBLE | WS_TABSTOP, 80, 150, 100, 20, 50);
    w.Add(WC_STATIC, "~Name:", SS_TEXT | DT_MNEMONIC | WS_VISIBLE | WS_GROUP, 10, 120, 60, 20, 51);
    w.Add(WC_ENTRYFIELD, "", WS_VISIBLE | WS_TABSTOP, 80, 120, 100, 20, 52);
    w.Add(WC_BUTTON, "~Go", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP | WS_GROUP, 10, 20, 80, 24, 53);
  });
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(d, 50));
  PmTestKeyDown(VK_ALT, 0);
  PmTestKeyPress(0, 'n');
  PmTestKeyUp(VK_ALT, 0);
  Run();
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(d, 52));
  // A plain letter in an entry field is text; Alt+G clicks the button.
  gLog.clear();
  PmTestKeyPress(0, 'g');
  Run();
  EXPECT_TRUE(Commands(d).empty());
  PmTestKeyDown(VK_ALT, 0);
  PmTestKeyPress(0, 'g');
  PmTestKeyUp(VK_ALT, 0);
  Run();
  EXPECT_EQ(Commands(d), (std::vector<USHORT>{53}));
}

TEST_F(DialogTest, ASystemModalDialogKeepsInputFromOtherWindows) {
  HWND other = Top(600, 400, 100, 80);
  mTops.push_back(other);
  std::vector<uint8_t> t = LibraryTemplate(true, true);
  HWND d = Create(t);
  // The dialog covers 50 to 250 across and 50 to 170 up, clear of the other window. The click at
  // (650, 440) would therefore hit the middle of that window if the dialog did not hold the input.
  WinSetWindowPos(d, 0, 50, 50, 200, 120, SWP_MOVE | SWP_SIZE);
  ModalScript script;
  script.Then([&] {
    EXPECT_EQ(WinQuerySysModalWindow(HWND_DESKTOP), d);
    gLog.clear();
    PmTestClick(650, 440, 1);
    PmTestKeyPress(0, 'x');
    Run();
    EXPECT_TRUE(Of(WM_BUTTON1DOWN, other).empty());
    EXPECT_NE(WinQueryActiveWindow(HWND_DESKTOP), other);
    WinDismissDlg(d, 1);
  });
  WinProcessDlg(d);
  EXPECT_EQ(WinQuerySysModalWindow(HWND_DESKTOP), 0u);
  // The same click has to arrive now, which shows that it was the modal state that held it back
  // before.
  PmTestClick(650, 440, 1);
  Run();
  EXPECT_EQ(Of(WM_BUTTON1DOWN, other).size(), 1u);
}

TEST_F(DialogTest, LooksWithAndWithoutTitleBar) {
  for (bool title : {true, false}) {
    HWND d = Dialog(
        [](pm::DlgTemplateWriter& w) {
          w.Add(WC_STATIC, "~Name:", SS_TEXT | DT_MNEMONIC | WS_VISIBLE | WS_GROUP, 10, 120, 60, 20, 51);
          w.Add(WC_ENTRYFIELD, "Text", WS_VISIBLE | WS_TABSTOP | ES_MARGIN, 80, 120, 150, 20, 52);
          w.Add(WC_BUTTON, "OK", BS_PUSHBUTTON | BS_DEFAULT | WS_VISIBLE | WS_TABSTOP | WS_GROUP, 60, 20, 80,
                24, 41);
          w.Add(WC_BUTTON, "Cancel", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 160, 20, 80, 24, 42);
        },
        FCF_DLGBORDER | (title ? FCF_TITLEBAR | FCF_SYSMENU : 0));
    // The focus goes to the OK button, since a focused entry field would show its text cursor in
    // the picture.
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(d, 41));
    CheckLook(d, title ? "dialog_title" : "dialog_plain");
    WinDestroyWindow(d);
  }
}

// ---- The message box ----

class MessageBoxTest : public DialogTest {
 protected:
  // The screen size goes into the environment before the base class sets up the suite, so it is
  // there when the screen is made. The small screen matters to the tests with long texts, which
  // have to run out of room.
  static void SetUpTestSuite() {
    setenv("PM_SCREEN", "640x480", 1);
    DialogTest::SetUpTestSuite();
  }
  // Runs a box; step gets the box window while it is open.
  ULONG Box(PCSZ text, PCSZ title, ULONG style, const std::function<void(HWND)>& step, ULONG id = 0x7070) {
    ModalScript script;
    // The step is queued before WinMessageBox, which returns only when the box is answered, so
    // step has to close it. The box's handle is not known to the caller and is found as the active
    // window. It stays in mBox so that a test can ask afterwards whether the window is gone.
    script.Then([&] {
      HWND box = WinQueryActiveWindow(HWND_DESKTOP);
      mBox = box;
      step(box);
    });
    return WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text, title, id, style);
  }
  static std::vector<std::string> ButtonTexts(HWND box) {
    std::vector<std::string> v;
    // The walk follows the z-order from the top, so the texts come out in the order of the
    // buttons. "#3" is the class name that WC_BUTTON stands for.
    for (HWND h = WinQueryWindow(box, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT)) {
      char cls[8] = {}, text[64] = {};
      WinQueryClassName(h, sizeof cls, cls);
      WinQueryWindowText(h, sizeof text, text);
      if (std::string(cls) == "#3") v.push_back(text);
    }
    return v;
  }
  static std::string DefaultText(HWND box) {
    for (HWND h = WinQueryWindow(box, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT)) {
      char cls[8] = {}, text[64] = {};
      WinQueryClassName(h, sizeof cls, cls);
      WinQueryWindowText(h, sizeof text, text);
      if (std::string(cls) == "#3" && (WinQueryWindowULong(h, QWL_STYLE) & BS_DEFAULT)) return text;
    }
    // With no default button the text is empty and matches no case.
    return "";
  }
  HWND mBox = 0;
};

// The field def is the text of the button that should carry the default emphasis, and enter is the
// answer expected when Enter presses it.
struct ButtonCase {
  ULONG style;
  std::vector<std::string> buttons;
  std::string def;
  ULONG enter;
};

TEST_F(MessageBoxTest, ButtonSetsDefaultsAndAnswers) {
  const ButtonCase cases[] = {
      {MB_OK, {"OK"}, "OK", MBID_OK},
      {MB_OKCANCEL | MB_DEFBUTTON2, {"OK", "Cancel"}, "Cancel", MBID_CANCEL},
      {MB_YESNO, {"Yes", "No"}, "Yes", MBID_YES},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, {"Yes", "No", "Cancel"}, "Cancel", MBID_CANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, {"Yes", "No", "Cancel"}, "No", MBID_NO},
      {MB_RETRYCANCEL, {"Retry", "Cancel"}, "Retry", MBID_RETRY},
  };
  for (const ButtonCase& c : cases) {
    ULONG r = Box("Question?", "Box", c.style, [&](HWND box) {
      EXPECT_EQ(ButtonTexts(box), c.buttons);
      EXPECT_EQ(DefaultText(box), c.def);
      Key(VK_ENTER);
    });
    EXPECT_EQ(r, c.enter) << c.style;
    // Escape answers MBID_CANCEL in each set, even in those that show no Cancel button, such as
    // MB_OK and MB_YESNO.
    EXPECT_EQ(Box("Question?", "Box", c.style, [](HWND) { Key(VK_ESC); }), ULONG(MBID_CANCEL));
    // A click answers the button's id.
    ULONG want = c.style == MB_OK ? MBID_OK : c.style == MB_YESNO ? MBID_NO : c.style == MB_RETRYCANCEL ? MBID_CANCEL : 0;
    // The styles are compared whole, so a case with an MB_DEFBUTTON flag added matches none of
    // them, gets 0 and skips the click. For the others want is the id of the last button, which is
    // the one clicked: MB_YESNO clicks No and expects MBID_NO.
    if (want) {
      EXPECT_EQ(Box("Question?", "Box", c.style,
                    [&](HWND box) { qxtest::ClickControl(box, WC_BUTTON, c.buttons.back().c_str()); }),
                want);
    }
  }
  // Close from the system menu is a cancel as well.
  EXPECT_EQ(Box("Close me", nullptr, MB_YESNO,
                [](HWND box) { WinSendMsg(box, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, 0)); }),
            ULONG(MBID_CANCEL));
  // mBox still holds the last box opened, which must be destroyed by the time WinMessageBox has
  // returned.
  EXPECT_FALSE(WinIsWindow(gHab, mBox));
}

struct HelpCall {
  SHORT mode = 0, topic = 0;
  int count = 0;
};
HelpCall gHelp;
BOOL EXPENTRY HelpHook(HAB, SHORT mode, SHORT topic, SHORT, PRECTL) {
  // Counting the calls shows that the button and the F1 key each reach the hook once. Returning
  // TRUE says that the help request was dealt with.
  gHelp.mode = mode, gHelp.topic = topic, ++gHelp.count;
  return TRUE;
}

TEST_F(MessageBoxTest, HelpCallsTheHelpHookAndLeavesTheBoxOpen) {
  // The record is global, so it is reset before the hook goes in.
  gHelp = HelpCall{};
  WinSetHook(gHab, HMQ_CURRENT, HK_HELP, reinterpret_cast<PFN>(HelpHook), 0);
  bool open = false;
  ULONG r = Box("With help", "Help", MB_OK | MB_HELP, [&](HWND box) {
    EXPECT_EQ(ButtonTexts(box), (std::vector<std::string>{"OK", "Help"}));
    HWND sys = WinWindowFromID(box, FID_SYSMENU);
    EXPECT_NE(sys, 0u);
    SWP s;
    WinQueryWindowPos(sys, &s);
    EXPECT_GT(s.cx, 0) << s.x << "," << s.y << " " << WinIsWindowVisible(sys);
    // Both ways of asking for help must leave the box up, so open is read after the two of them.
    // Escape then ends the box, and the hook must have been given the box's id, 0x7070, as its
    // topic.
    qxtest::ClickControl(box, WC_BUTTON, "Help");
    Key(VK_F1);
    open = WinIsWindowVisible(box);
    Key(VK_ESC);
  }, 0x7070);
  WinReleaseHook(gHab, HMQ_CURRENT, HK_HELP, reinterpret_cast<PFN>(HelpHook), 0);
  EXPECT_EQ(r, ULONG(MBID_CANCEL));
  EXPECT_TRUE(open);
  EXPECT_EQ(gHelp.count, 2);
  EXPECT_EQ(gHelp.mode, HLPM_WINDOW);
  EXPECT_EQ(gHelp.topic, SHORT(0x7070));
}

TEST_F(MessageBoxTest, GermanTextsForCountry49) {
  // Set for this box and removed again right after it, so that other tests get their usual
  // language. The null title asks for the default one, which has to be translated as well.
  setenv("PM_COUNTRY", "49", 1);
  std::string title;
  Box("Frage?", nullptr, MB_YESNOCANCEL, [&](HWND box) {
    EXPECT_EQ(ButtonTexts(box), (std::vector<std::string>{"Ja", "Nein", "Abbrechen"}));
    char t[32] = {};
    WinQueryWindowText(box, sizeof t, t);
    // Copied into a string outside the step, because the window is gone once Box returns.
    title = t;
    Key(VK_ESC);
  });
  unsetenv("PM_COUNTRY");
  EXPECT_EQ(title, "Fehler");
}

TEST_F(MessageBoxTest, LongTextsStayOnTheScreenWithEveryLine) {
  LONG screenCx = SV(SV_CXSCREEN), screenCy = SV(SV_CYSCREEN);
  auto onScreen = [&](HWND box) {
    SWP s;
    WinQueryWindowPos(box, &s);
    EXPECT_GE(s.x, 0);
    EXPECT_GE(s.y, 0);
    EXPECT_LE(s.x + s.cx, screenCx);
    EXPECT_LE(s.y + s.cy, screenCy);
  };
  auto shownText = [](HWND box) {
    std::string all;
    // A text too tall for the screen scrolls in a read-only edit.
    if (HWND mle = qxtest::FindControl(box, WC_MLE, nullptr)) {
      // One more than the text length, for the closing null. Line ends are dropped from the
      // result, so it compares with the joined static lines below.
      std::vector<char> buf(WinQueryWindowTextLength(mle) + 1);
      WinQueryWindowText(mle, LONG(buf.size()), buf.data());
      for (char c : std::string(buf.data()))
        if (c != '\r' && c != '\n') all += c;
      return all;
    }
    for (HWND h = WinQueryWindow(box, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT)) {
      char cls[8] = {};
      WinQueryClassName(h, sizeof cls, cls);
      USHORT id = WinQueryWindowUShort(h, QWS_ID);
      // Each line of a shorter text is a static of its own, with class name "#5" and an id from
      // 0x7F01 up. Other children are passed over, and the lines are joined in z-order, so lines
      // out of order would fail the comparison.
      if (std::string(cls) != "#5" || id < 0x7F01) continue;
      char text[2048] = {};
      WinQueryWindowText(h, sizeof text, text);
      all += text;
      // Each line lies inside the box.
      SWP s, b;
      WinQueryWindowPos(h, &s);
      WinQueryWindowPos(box, &b);
      EXPECT_GE(s.y, 0);
      EXPECT_LE(s.x + s.cx, b.cx);
    }
    return all;
  };
  // A word without any space has to be broken in the middle. Joining the pieces must give back all
  // 2000 letters, and the buffer of 2048 above would hold even an unbroken line.
  std::string word(2000, 'w');
  Box(word.c_str(), "Long", MB_OK, [&](HWND box) {
    onScreen(box);
    EXPECT_EQ(shownText(box), word);
    Key(VK_ENTER);
  });
  std::string lines;
  // The last line has no line break, and the wanted text has none at all, since shownText returns
  // the lines joined.
  for (int i = 0; i < 11; ++i) lines += "Line " + std::to_string(i) + (i < 10 ? "\n" : "");
  Box(lines.c_str(), "Lines", MB_OK, [&](HWND box) {
    onScreen(box);
    std::string want;
    for (int i = 0; i < 11; ++i) want += "Line " + std::to_string(i);
    EXPECT_EQ(shownText(box), want);
    Key(VK_ENTER);
  });
  // Too tall for the screen: the text scrolls in a read-only edit, all of it there.
  std::string many;
  for (int i = 0; i < 200; ++i) many += "Row " + std::to_string(i) + "\n";
  Box(many.c_str(), "Many", MB_OK, [&](HWND box) {
    onScreen(box);
    HWND mle = qxtest::FindControl(box, WC_MLE, nullptr);
    ASSERT_NE(mle, 0u);
    // The 200 rows make 1490 characters: 10 of 6, 90 of 7 and 100 of 8, line ends included. Each
    // line feed becomes two characters in the edit, so 1690 are expected.
    EXPECT_EQ(WinQueryWindowTextLength(mle), LONG(many.size() + 200));  // CR LF line ends
    Key(VK_ENTER);
  });
}

TEST_F(MessageBoxTest, WarningsAndErrorsSoundTheAlarm) {
  PmTestAlarmClear();
  Box("w", "t", MB_OK | MB_WARNING, [](HWND) { Key(VK_ENTER); });
  Box("e", "t", MB_OK | MB_ERROR, [](HWND) { Key(VK_ENTER); });
  Box("i", "t", MB_OK | MB_INFORMATION, [](HWND) { Key(VK_ENTER); });
  // Three boxes but two alarms: the information box must stay silent. The alarms are kept in the
  // order they sounded.
  ASSERT_EQ(PmTestAlarmCount(), 2u);
  ULONG style, time;
  PmTestAlarmQuery(0, &style, &time);
  EXPECT_EQ(style, ULONG(WA_WARNING));
  PmTestAlarmQuery(1, &style, &time);
  EXPECT_EQ(style, ULONG(WA_ERROR));
}

TEST_F(MessageBoxTest, Looks) {
  struct Look {
    const char* name;
    const char* country;
    ULONG style;
    const char* text;
  };
  // The German texts are bytes in code page 850, where \x8E is the A with umlaut. The escape ends
  // there because the n after it is not a hex digit.
  const Look looks[] = {
      {"msgbox_info_en", "1", MB_OKCANCEL | MB_INFORMATION, "The file was saved."},
      {"msgbox_warning_en", "1", MB_OKCANCEL | MB_WARNING, "The disk is almost full."},
      {"msgbox_error_en", "1", MB_RETRYCANCEL | MB_ERROR, "The file could not be read."},
      {"msgbox_query_en", "1", MB_YESNO | MB_QUERY, "Save the changes?"},
      {"msgbox_info_de", "49", MB_OKCANCEL | MB_INFORMATION, "Die Datei wurde gespeichert."},
      {"msgbox_warning_de", "49", MB_OKCANCEL | MB_WARNING, "Die Platte ist fast voll."},
      {"msgbox_error_de", "49", MB_RETRYCANCEL | MB_ERROR, "Die Datei ist nicht lesbar."},
      {"msgbox_query_de", "49", MB_YESNO | MB_QUERY, "\x8Enderungen sichern?"},
      {"msgbox_help", "1", MB_OK | MB_HELP | MB_INFORMATION, "Press Help for more."},
      {"msgbox_wrapped", "1", MB_OK | MB_WARNING,
       "A long text is wrapped at the spaces between its words so that the box keeps a "
       "reasonable width on the screen, and a word that is far too long for one line, such as "
       "Donaudampfschifffahrtsgesellschaftskapitaenswitwenpensionsberechnungsformular, is "
       "broken.\nA line break starts a new line."},
  };
  for (const Look& l : looks) {
    // The country is set anew for every look and removed after its box, so no entry depends on the
    // one before it.
    setenv("PM_COUNTRY", l.country, 1);
    Box(l.text, "Editor", l.style, [&](HWND box) {
      CheckLook(box, l.name);
      Key(VK_ESC);
    });
    unsetenv("PM_COUNTRY");
  }
}

}  // namespace

namespace wmtest {
namespace {

// A group box is open inside: the dialog's background shows there, never what lay under the
// dialog, and its frame and the buttons inside it survive the dialog painting again.
TEST_F(DialogTest, AGroupBoxShowsTheDialogBackgroundAndKeepsItsLinesOnRepaint) {
  HWND d = Dialog([](pm::DlgTemplateWriter& w) {
    w.Add(WC_STATIC, "~Size", SS_GROUPBOX | WS_VISIBLE, 10, 20, 200, 150, 11);
    w.Add(WC_BUTTON, "S~mall", BS_AUTORADIOBUTTON | WS_VISIBLE, 20, 40, 120, 24, 12);
  });
  HWND group = WinWindowFromID(d, 11);
  // Takes a point in the window's own coordinates and reads the screen there, so it sees what is
  // really displayed and not what the window meant to draw.
  auto pel = [](HWND h, LONG x, LONG y) {
    POINTL p{x, y};
    WinMapWindowPoints(h, HWND_DESKTOP, &p, 1);
    return PmTestQueryPel(p.x, p.y);
  };
  const ULONG back = ULONG(WinQuerySysColor(HWND_DESKTOP, SYSCLR_DIALOGBACKGROUND, 0));
  // The point is at (160, 100) in the dialog, right of and above the radio button, which ends at
  // 140 across and 64 up. Nothing but background may show there.
  EXPECT_EQ(pel(group, 150, 80), back);
  EXPECT_EQ(pel(group, 0, 60), ULONG(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0)));  // the frame's left line
  RECTL r{0, 0, 0, 0};
  WinQueryWindowRect(d, &r);
  std::vector<ULONG> before(size_t(r.xRight) * r.yTop), after(before.size());
  PmTestCapture(d, nullptr, before.data(), ULONG(before.size()));
  // FALSE leaves the children out of the invalid area, so each pass starts with just one window
  // having to paint. If the dialog painted over its children, or the group box over the button
  // inside it, the two captures would differ.
  for (HWND h : {d, group}) {
    WinInvalidateRect(h, nullptr, FALSE);
    Run();
    PmTestCapture(d, nullptr, after.data(), ULONG(after.size()));
    // A plain comparison keeps a failure from printing the vectors of pels.
    EXPECT_TRUE(before == after);
  }
}

}  // namespace
}  // namespace wmtest
