// The showcase application: its application window draws with pens, brushes, map modes, fonts,
// a bitmap and an off-screen device, follows the mouse and shows the keys pressed; F2 shows a
// metafile replayed at three scales, F3 what System tells of the machine, F4 a Settings dialog
// with every standard control, F7 a split view of two panes over a split bar, F8 an Options
// dialog with a More >> button; a status bar along its bottom shows the mouse position and a
// clock. A second work window beside it is moved, sized, minimized, restored and maximized by
// its frame. Ctrl+C and Ctrl+V copy a text and the pictures through the clipboard into a third
// window (on a display, text also to and from other programs of the desktop). A text and a
// picture are dragged from one window into another with the mouse, and onto the desktop's
// printer object and shredder. It keeps its window position, the screen shown and a count of
// its runs in its configuration file (Config).
// Headless (the default) it plays a script of inputs and writes each screen as a PNG file into
// the folder given with --out; with --display it runs on the display until the application
// window is closed; the script ends with the About box (a modal dialog from the resources), a
// modeless Find dialog and message boxes in English and German, then the standard file dialog
// (Ctrl+S Save As and Ctrl+O Open of the picture) and the font dialog (Ctrl+T, the notes
// window's font). It starts by printing how a few locales write dates and numbers. A Spin
// controls window shows spin buttons stepping numbers and a dialog with a spin field; a
// Numbers window formatted fields and a box in two locales; a Dates window date, time,
// duration and telephone-number fields.
#include <qx.h>
#include <pm/testing.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "controls_page.h"
#include "tools_page.h"
#include "dates_page.h"
#include "printing.h"
#include "showcase.h"
#include "showcase_keys.h"
#include "showcase_drag.h"
#include "showcase_menus.h"

namespace {

// The system's text is code page 850; the terminal wants UTF-8.
void Print(const String& rText) { std::fputs(StringToHostText(rText).c_str(), stdout); }

void PrintRow(const char* pLabel, const String& rText) {
  std::printf("  %-14s ", pLabel);
  Print(rText);
  std::putchar('\n');
}
void PrintLocales() {
  std::printf("%s\n\n", PmQueryVersion());
  const Date aDate(12, 3, 1994);
  const Time aTime(14, 30, 15, 25);
  const long nNumber = 123456789;  // 1234567.89 with two digits
  struct Locale {
    const char* mpName;
    LanguageType meLanguage;
  };
  const Locale aLocales[] = {
      {"English (US)", LANGUAGE_ENGLISH_US},
      {"German", LANGUAGE_GERMAN},
      {"French", LANGUAGE_FRENCH},
  };
  for (const Locale& r : aLocales) {
    International aIntl(r.meLanguage);
    std::printf("%s\n", r.mpName);
    PrintRow("long date", aIntl.GetLongDate(aDate));
    PrintRow("time", aIntl.GetTime(aTime, FALSE));
    PrintRow("amount", aIntl.GetCurr(nNumber));
  }
  std::putchar('\n');
}

std::string sOutDir = "build/demo";
BOOL sKeysOnly = FALSE;

// The About box, from the showcase's resources: its inner window says what this is.
class AboutDialog : public ModalDialog {
 public:
  explicit AboutDialog(Window* pParent) : ModalDialog(pParent, ResId(300)) {}
  void Paint(const Rectangle&) override {
    DrawText(Point(20, 20), String("Showcase of the class library"));
    DrawText(Point(20, 45), String("Dialogs, message boxes and the platform beneath."));
    DrawText(Point(20, 75), String("Esc closes this box."));
  }
};

// A modeless Find dialog beside the windows.
class FindDialog : public ModelessDialog {
 public:
  explicit FindDialog(Window* pParent) : ModelessDialog(pParent, WINSTYLE_MOVEABLE | WINSTYLE_CLOSEABLE) {
    SetText(String("Find"));
    ChangeOutputSizePixel(Size(260, 70));
  }
  void Paint(const Rectangle&) override { DrawText(Point(15, 25), String("Find what: house")); }
};

// The help screen: a window with two buttons, each with a balloon text and a help panel of
// the showcase's help file.
class HelpDemoWindow : public WorkWindow {
 public:
  HelpDemoWindow() : WorkWindow(nullptr, WINSTYLE_MOVEABLE | WINSTYLE_CLOSEABLE), maDraw(this), maClear(this) {
    SetText(String("Help"));
    ChangeOutputSizePixel(Size(300, 120));
    ChangeHelpId(110);
    maDraw.SetText(String("~Draw"));
    maDraw.SetPosSizePixel(Point(30, 60), Size(100, 30));
    maDraw.SetHelpText(String("Draws the picture again"));
    maDraw.ChangeHelpId(200);
    maDraw.Show();
    maClear.SetText(String("~Clear"));
    maClear.SetPosSizePixel(Point(160, 60), Size(100, 30));
    maClear.SetHelpText(String("Wipes the canvas"));
    maClear.ChangeHelpId(210);
    maClear.Show();
  }
  void Paint(const Rectangle&) override {
    DrawText(Point(20, 15), String("F1, Shift+F1 and Alt+F1 ask for help."));
  }
  PushButton& Draw() { return maDraw; }

 private:
  PushButton maDraw;
  PushButton maClear;
};

// The steps the platform's modal loops run while they wait (dialogs and message boxes).
struct ModalSteps {
  std::vector<std::function<void()>> maSteps;
  size_t mnNext = 0;
  int mnErr = 0;
  static void Idle(PVOID pv) {
    auto* p = static_cast<ModalSteps*>(pv);
    if (p->mnNext < p->maSteps.size()) {
      p->maSteps[p->mnNext++]();
      return;
    }
    std::fprintf(stderr, "showcase: a modal loop waits with no step left\n");
    p->mnErr = 1;
    PmTestKeyPress(VK_ESC, 0);
  }
};

class ShowcaseApp : public Application {
 public:
  int Main() override {
    ChangeAppName("Showcase");
    // Context, extended and balloon help over the showcase's help file beside the program.
    Help aHelp;
    aHelp.SetHelpFile(String("showcase.hlp"));
    ChangeHelp(&aHelp);
    EnableHelp(HELPMODE_ALL);
    ShowcaseWindow aWin;
    ShowcaseMenus aMenus(aWin);
    aWin.SetMenus(&aMenus);
    aWin.ChangeOutputSizePixel(Size(640, 400));
    // The settings of the last run: the window's place, the screen shown, the runs so far.
    Config aCfg;
    aWin.SetConfigName(aCfg.GetPathName());
    aCfg.SetGroup("Window");
    aWin.ChangePosPixel(Point((short)aCfg.ReadKey("X", "40"), (short)aCfg.ReadKey("Y", "40")));
    aCfg.SetGroup("Options");
    ULONG nRuns = (ULONG)aCfg.ReadKey("Runs", "0") + 1;
    std::printf("settings: ");
    Print(aCfg.GetPathName());
    std::printf(" (run %lu)\n", (unsigned long)nRuns);
    NotesWindow aNotes;
    aNotes.SetPosSizePixel(Point(560, 300), Size(360, 200));
    PasteWindow aPaste;  // shown by the first paste
    aPaste.SetPosSizePixel(Point(80, 440), Size(420, 230));
    aWin.SetPasteWindow(&aPaste);
    ShowcaseKeys aKeys(aWin);
    aKeys.Panel().SetPosSizePixel(Point(560, 560), Size(400, 130));
    DragSourceWindow aDragFrom;
    aDragFrom.SetPosSizePixel(Point(470, 520), Size(230, 190));
    DropTargetWindow aDropOn;
    aDropOn.SetPosSizePixel(Point(720, 520), Size(290, 190));
    ListsWindow aLists;  // F5
    aLists.SetPosSizePixel(Point(100, 120), Size(460, 260));
    aWin.SetListsWindow(&aLists);
    aWin.SetNotesWindow(&aNotes);
    aWin.Show();
    aWin.GrabFocus();
    int nResult = 0;
    if (sKeysOnly) {
      nResult = RunKeysScript(aWin, aKeys, "57-keys-german");
    } else if (PmTestIsInteractive()) {
      aKeys.Panel().Show();
      aNotes.Show();
      aDragFrom.Show();
      aDropOn.Show();
      // The desktop's printer object for the platform's queue and its shredder take drags too.
      DrgCreatePrinterObject(HWND_DESKTOP, "PDF", 10, 5, 100, 45);
      DrgCreateShredder(HWND_DESKTOP, 120, 5, 100, 45);
      aWin.ToTop();
      aWin.ChangeScreen((USHORT)aCfg.ReadKey("Screen", "0"));
      Execute();
    } else {
      nResult = RunScript(aWin);  // always from the canvas, so that its screens stay the same
      nResult |= RunFrameScript(aWin, aNotes);
      nResult |= RunClipboardScript(aWin);
      nResult |= RunDialogScript(aWin);
      nResult |= PrintScreens(aWin);
      nResult |= RunSettingsScript(aWin);
      nResult |= RunListsScript(aWin, aLists);
      nResult |= RunHelpScript(aWin);
      nResult |= RunBarsScript(aWin);
      nResult |= RunStdDialogScript(aWin, aNotes);
      nResult |= RunKeysScript(aWin, aKeys, "56-keys");
      nResult |= RunDragScript(aDragFrom, aDropOn);
      nResult |= RunSpinScript();
      nResult |= RunNumbersScript();
      nResult |= RunDatesScript();
      nResult |= RunMenuScript(aWin, aMenus);
      nResult |= RunToolsScript();
    }
    aCfg.WriteKey("Screen", String(aWin.GetScreen()));
    aCfg.WriteKey("Runs", String(nRuns));
    aCfg.SetGroup("Window");
    Point aPos = aWin.GetPosPixel();
    aCfg.WriteKey("X", String(aPos.X()));
    aCfg.WriteKey("Y", String(aPos.Y()));
    return nResult;
  }

 private:
  // The screen point (bottom-up) of a point of the window's output area.
  static POINTL At(const Window& rWin, short nX, short nY) {
    Point aScreen = rWin.OutputToScreenPixel(Point(nX, nY));
    return POINTL{aScreen.X(), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - 1 - aScreen.Y()};
  }

  int Shot(const Window& rWin, const char* pName) {
    PmTestRunQueues();
    std::string aPath = sOutDir + "/" + pName + ".png";
    if (!PmTestWriteWindowPng(rWin.GethFrameWnd(), aPath.c_str(), TRUE)) {
      std::fprintf(stderr, "showcase: cannot write %s\n", aPath.c_str());
      return 1;
    }
    std::printf("wrote %s\n", aPath.c_str());
    return 0;
  }

  // The screen point (bottom-up) of a point of a platform window, counted from its bottom left.
  static POINTL AtPM(HWND hWnd, LONG nX, LONG nY) {
    POINTL aPt{nX, nY};
    WinMapWindowPoints(hWnd, HWND_DESKTOP, &aPt, 1);
    return aPt;
  }

  static POINTL Middle(HWND hWnd, LONG nDX = 0) {
    SWP aSwp{};
    WinQueryWindowPos(hWnd, &aSwp);
    return AtPM(hWnd, aSwp.cx / 2 + nDX, aSwp.cy / 2);
  }

  static void Drag(POINTL aFrom, LONG nDX, LONG nDY) {
    PmTestMouseMove(aFrom.x, aFrom.y);
    PmTestMouseDown(1);
    PmTestRunQueues();
    PmTestMouseMove(aFrom.x + nDX, aFrom.y + nDY);
    PmTestRunQueues();
    PmTestMouseUp(1);
    PmTestRunQueues();
    PmTestAdvanceClock(1000);  // the next press starts no double click
  }

  static void Click(POINTL aAt) {
    PmTestClick(aAt.x, aAt.y, 1);
    PmTestRunQueues();
    PmTestAdvanceClock(1000);
  }

  int ShotScreen(const char* pName) {
    PmTestRunQueues();
    std::string aPath = sOutDir + "/" + pName + ".png";
    if (!PmTestWriteWindowPng(HWND_DESKTOP, aPath.c_str(), TRUE)) {
      std::fprintf(stderr, "showcase: cannot write %s\n", aPath.c_str());
      return 1;
    }
    std::printf("wrote %s\n", aPath.c_str());
    return 0;
  }

  // The frames: the notes window shown, moved by its title bar, sized by its corner, minimized
  // and restored with its buttons and icon, maximized, and the system menu opened.
  int RunFrameScript(ShowcaseWindow& rWin, NotesWindow& rNotes) {
    rWin.ChangeOutputSizePixel(Size(640, 400));
    rWin.ChangeScreen(0);
    rNotes.Show();
    int nErr = ShotScreen("11-two-windows");
    HWND hFrame = rNotes.GethFrameWnd();
    Drag(Middle(WinWindowFromID(hFrame, FID_TITLEBAR)), -60, 40);
    nErr |= ShotScreen("12-notes-moved");
    SWP aSwp{};
    WinQueryWindowPos(hFrame, &aSwp);
    Drag(AtPM(hFrame, aSwp.cx - 2, 2), 60, -40);
    nErr |= ShotScreen("13-notes-sized");
    // The minimize button is the left one of the pair.
    HWND hMinMax = WinWindowFromID(hFrame, FID_MINMAX);
    WinQueryWindowPos(hMinMax, &aSwp);
    Click(Middle(hMinMax, -aSwp.cx / 4));
    nErr |= ShotScreen("14-notes-minimized");
    POINTL aIcon = Middle(hFrame);
    PmTestClick(aIcon.x, aIcon.y, 1);
    PmTestClick(aIcon.x, aIcon.y, 1);
    PmTestRunQueues();
    PmTestAdvanceClock(1000);
    nErr |= ShotScreen("15-notes-restored");
    WinQueryWindowPos(hMinMax, &aSwp);
    Click(Middle(hMinMax, aSwp.cx / 4));
    nErr |= ShotScreen("16-notes-maximized");
    Click(Middle(hMinMax, aSwp.cx / 4));  // the same button restores
    rWin.ToTop();
    Click(Middle(WinWindowFromID(rWin.GethFrameWnd(), FID_SYSMENU)));
    nErr |= ShotScreen("17-system-menu");
    PmTestKeyPress(VK_ESC, 0);
    PmTestRunQueues();
    if (!rNotes.IsVisible() || rNotes.IsMinimized() || rNotes.IsMaximized()) {
      std::fprintf(stderr, "showcase: the notes window did not come back\n");
      nErr = 1;
    }
    return nErr;
  }

  // Copy (Ctrl+C) in the application window, paste (Ctrl+V) into the paste window.
  int RunClipboardScript(ShowcaseWindow& rWin) {
    rWin.ToTop();
    rWin.GrabFocus();
    PmTestKeyDown(VK_CTRL, 0);
    PmTestKeyPress(0, 'c');
    PmTestKeyPress(0, 'v');
    PmTestKeyUp(VK_CTRL, 0);
    return ShotScreen("18-copy-paste");
  }

  // One modal run with its steps; the result of pRun.
  static short Modal(ModalSteps& rSteps, const std::function<short()>& rRun) {
    PmTestSetModalIdle(&ModalSteps::Idle, &rSteps);
    short nResult = rRun();
    PmTestSetModalIdle(nullptr, nullptr);
    return nResult;
  }
  static void Press(USHORT nVKey) {
    PmTestKeyPress(nVKey, 0);
    PmTestRunQueues();
  }
  // The dialogs: the About box from the resources, a modeless Find dialog, and an
  // information, a query and an error box answered by the script, then in German.
  int RunDialogScript(ShowcaseWindow& rWin) {
    rWin.ToTop();
    ModalSteps aSteps;
    AboutDialog aAbout(&rWin);
    aSteps.maSteps = {[&] { aSteps.mnErr |= ShotScreen("19-about"); Press(VK_ESC); }};
    short nAbout = Modal(aSteps, [&] { return aAbout.Execute(); });
    FindDialog aFind(&rWin);
    aFind.Show();
    int nErr = ShotScreen("20-find");
    aFind.Hide();
    rWin.ToTop();
    struct Box {
      const char* mpShot;
      const char* mpCountry;
      short nWant;
    };
    const Box aBoxes[] = {{"21-info", "1", MSGRET_OK}, {"22-query", "1", MSGRET_NO}, {"23-error", "1", MSGRET_RETRY},
                          {"24-query-de", "49", MSGRET_YES}, {"25-info-de", "49", MSGRET_OK}};
    for (const Box& b : aBoxes) {
      setenv("PM_COUNTRY", b.mpCountry, 1);
      ModalSteps aBoxSteps;
      aBoxSteps.maSteps = {[&] {
        aBoxSteps.mnErr |= ShotScreen(b.mpShot);
        if (b.nWant == MSGRET_NO) {
          Press(VK_TAB);  // from Yes to No
        }
        Press(VK_ENTER);
      }};
      short nGot;
      if (!std::strncmp(b.mpShot + 3, "info", 4)) {
        InfoBox aBox(&rWin, String(b.mpCountry[0] == '4' ? "Die Datei wurde gespeichert." : "The picture was saved."));
        nGot = Modal(aBoxSteps, [&] { return aBox.Execute(); });
      } else if (!std::strncmp(b.mpShot + 3, "query", 5)) {
        QueryBox aBox(&rWin, MSGBOX_YESNO | MSGBOX_DEFYES,
                      String(b.mpCountry[0] == '4' ? "\x8Enderungen sichern?" : "Save the changes?"));
        nGot = Modal(aBoxSteps, [&] { return aBox.Execute(); });
      } else {
        ErrorBox aBox(&rWin, MSGBOX_RETRYCANCEL | MSGBOX_DEFRETRY, String("The printer does not answer."));
        nGot = Modal(aBoxSteps, [&] { return aBox.Execute(); });
      }
      nErr |= aBoxSteps.mnErr;
      if (nGot != b.nWant) {
        std::fprintf(stderr, "showcase: %s answered %d\n", b.mpShot, nGot);
        nErr = 1;
      }
    }
    unsetenv("PM_COUNTRY");
    if (nAbout != 0 || aSteps.mnErr) {
      std::fprintf(stderr, "showcase: the About box did not close with Esc\n");
      nErr = 1;
    }
    return nErr;
  }

  // Until the printer's job has ended: the print thread's end arrives on the queue, the end
  // timer is served on the virtual clock.
  void WaitPrinted(Printer& rPrinter) {
    HAB hAB = GetQXData()->mhAB;
    auto Pump = [&] {
      QMSG aMsg;
      while (WinPeekMsg(hAB, &aMsg, 0, 0, 0, PM_NOREMOVE)) Reschedule();
    };
    for (int i = 0; i < 1000 && rPrinter.IsPrinting(); ++i) {
      PmTestAdvanceClock(50);
      Pump();
      if (!rPrinter.IsPrinting()) break;
      WinWaitMsg(hAB, 0, 0);
      Pump();
    }
  }

  // The three screens as pages through a page queue to the default (PDF) printer, written
  // into the output folder; then a preview of them at fit zoom, its next page and 1:1.
  int PrintScreens(ShowcaseWindow& rWin) {
    std::vector<Bitmap> aPages;
    for (USHORT n = 0; n < 3; ++n) aPages.push_back(rWin.CaptureScreen(n));
    Printer aPrinter;
    std::printf("printer: ");
    Print(aPrinter.GetPrinterName());
    std::putchar('\n');
    std::string aFile = sOutDir + "/26-printed.pdf";
    aPrinter.SetPrintFile(String(aFile.c_str()), TRUE);
    aPrinter.SetPageQueueSize(2);
    if (!aPrinter.StartJob(String("Showcase"))) {
      std::fprintf(stderr, "showcase: the print job did not start\n");
      return 1;
    }
    for (USHORT n = 1; n <= aPages.size(); ++n) {
      aPrinter.StartPage();
      PrintScreenPage(aPrinter, aPages[n - 1], n);
      aPrinter.EndPage();
    }
    aPrinter.EndJob();
    WaitPrinted(aPrinter);
    std::printf("wrote %s\n", aFile.c_str());

    PreviewScreen aScreen(&aPages);
    aScreen.ChangePosPixel(Point(60, 20));
    rWin.Hide();  // the preview in front
    aScreen.Show();
    aScreen.ToTop();
    PmTestRunQueues();  // the first paint asks for page 1
    int nErr = Shot(aScreen, "27-preview");
    Point aNext = aScreen.NextButton().Center();
    POINTL aPt = At(aScreen, aNext.X(), aNext.Y());
    PmTestClick(aPt.x, aPt.y, 1);
    PmTestRunQueues();
    nErr |= Shot(aScreen, "28-preview-page-2");
    Point aZoom = aScreen.ZoomButton().Center();
    aPt = At(aScreen, aZoom.X(), aZoom.Y());
    PmTestClick(aPt.x, aPt.y, 1);
    PmTestRunQueues();
    nErr |= Shot(aScreen, "29-preview-1to1");
    aScreen.Hide();
    rWin.Show();
    return nErr;
  }

  // A step run inside a loop of the library (the context menu's), from a user event.
  std::function<void()> maUserStep;
  void UserEvent(ULONG, void*) override {
    if (auto f = std::move(maUserStep)) f();
  }

  // The middle of a menu's item on the screen.
  static POINTL ItemPoint(const Menu& r, USHORT nId) {
    USHORT nPM = SHORT1FROMMR(WinSendMsg(r.GethMenu(), MM_ITEMIDFROMPOSITION, MPFROMSHORT(r.GetItemPos(nId)), MPVOID));
    RECTL aRc{};
    WinSendMsg(r.GethMenu(), MM_QUERYITEMRECT, MPFROM2SHORT(nPM, FALSE), MPFROMP(&aRc));
    return AtPM(r.GethMenu(), (aRc.xLeft + aRc.xRight) / 2, (aRc.yBottom + aRc.yTop) / 2);
  }

  // The Tools window: a click on Open in the tool bar, balloon help over New, the narrow bar
  // scrolled a line with its arrow, the repeating arrow held for half a second, and 200 %
  // chosen from the menu button's pop-up.
  int RunToolsScript() {
    ToolsPage aPage;
    aPage.ChangePosPixel(Point(140, 100));
    aPage.Show();
    aPage.ToTop();
    aPage.GrabFocus();
    Pump();
    int nErr = Shot(aPage, "70-tools");
    ToolBox& rBar = aPage.GetBar();
    Point aOpen = rBar.GetItemRect(2).Center();
    Click(At(rBar, aOpen.X(), aOpen.Y()));
    if (aPage.GetLastTool() != String("~Open")) {
      std::fprintf(stderr, "showcase: the Open tool was not selected\n");
      nErr = 1;
    }
    Key(VK_F1, VK_ALT);
    Point aNew = rBar.GetItemRect(1).Center();
    POINTL aPt = At(rBar, aNew.X(), aNew.Y());
    PmTestMouseMove(aPt.x, aPt.y);
    Pump();
    PmTestAdvanceClock(70);
    Pump();
    nErr |= ShotScreen("71-tools-balloon");
    Key(VK_F1, VK_ALT);
    ToolBox& rScroll = aPage.GetScrollBar();
    Click(At(rScroll, 100, 17));
    nErr |= Shot(aPage, "72-tools-scrolled");
    if (rScroll.GetFirstLine() != 2) {
      std::fprintf(stderr, "showcase: the narrow tool bar did not scroll\n");
      nErr = 1;
    }
    aPt = At(aPage.GetMore(), 12, 12);
    PmTestMouseMove(aPt.x, aPt.y);
    PmTestMouseDown(1);
    Pump();
    for (int i = 0; i < 50; ++i) {
      PmTestAdvanceClock(10);
      Pump();
    }
    nErr |= Shot(aPage, "73-tools-held");
    PmTestMouseUp(1);
    Pump();
    if (aPage.GetValue() != 55) {
      std::fprintf(stderr, "showcase: the held arrow stepped to %ld, not 55\n", aPage.GetValue());
      nErr = 1;
    }
    // The pop-up runs its own loop: once it is open, the shot and the click are a step in it.
    PopupMenu& rZoom = aPage.GetZoomMenu();
    struct Opened : LinkHdl {
      Application* mpApp;
      long Post(Menu*) {
        mpApp->PostUserEvent(1);
        return 0;
      }
    } aOpened;
    aOpened.mpApp = this;
    rZoom.PushActivateHdl(LINK(&aOpened, Opened, Post));
    maUserStep = [&] {
      nErr |= ShotScreen("74-tools-zoom-menu");
      Click(ItemPoint(rZoom, 200));
    };
    Click(At(aPage.GetZoom(), 20, 13));
    if (aPage.GetZoomPercent() != 200) {
      std::fprintf(stderr, "showcase: the zoom menu button chose %u, not 200\n", aPage.GetZoomPercent());
      nErr = 1;
    }
    nErr |= Shot(aPage, "75-tools-zoomed");
    aPage.Hide();
    return nErr;
  }

  // The menus: the bar, the View menu opened and Pictures chosen with the mouse, the canvas
  // back with its key (Ctrl+1), and the context menu at a point with Copy chosen in it.
  int RunMenuScript(ShowcaseWindow& rWin, ShowcaseMenus& rMenus) {
    rWin.ToTop();
    rWin.GrabFocus();
    rWin.ChangeScreen(0);
    Pump();
    int nErr = Shot(rWin, "65-menu-bar");
    auto itemPoint = ItemPoint;
    Click(itemPoint(rMenus.Bar(), 3));
    nErr |= ShotScreen("66-menu-view-open");
    PopupMenu* pView = rMenus.Bar().GetPopupMenu(3);
    if (pView) Click(itemPoint(*pView, 32));
    nErr |= Shot(rWin, "67-menu-chose-pictures");
    if (rWin.GetScreen() != 1) {
      std::fprintf(stderr, "showcase: View, Pictures did not show the pictures\n");
      nErr = 1;
    }
    Chord({VK_CTRL}, 0, '1');
    if (rWin.GetScreen() != 0) {
      std::fprintf(stderr, "showcase: Ctrl+1 did not bring the canvas back\n");
      nErr = 1;
    }
    // The context menu runs its own loop: the shot and the click are a step inside it.
    maUserStep = [&] {
      nErr |= ShotScreen("68-context-menu");
      Click(itemPoint(rMenus.Context(), 21));
    };
    PostUserEvent(1);
    USHORT nChosen = rMenus.ExecuteContext(Point(420, 300));
    if (nChosen != 21) {
      std::fprintf(stderr, "showcase: the context menu answered %u, not Copy\n", unsigned(nChosen));
      nErr = 1;
    }
    nErr |= Shot(rWin, "69-menu-after-copy");
    return nErr;
  }

  // Keys through the application's own loop (Pump), where the accelerators take them.
  void Chord(std::initializer_list<USHORT> aMods, USHORT nVKey, USHORT nChar) {
    for (USHORT m : aMods) PmTestKeyDown(m, 0);
    PmTestKeyPress(nVKey, nChar);
    for (USHORT m : aMods) PmTestKeyUp(m, 0);
    Pump();
  }

  // The keys panel beside the showcase: Ctrl+S, Shift+Delete, then Ctrl+K and C.
  int RunKeysScript(ShowcaseWindow& rWin, ShowcaseKeys& rKeys, const char* pShot) {
    rKeys.Panel().Show();
    rWin.ToTop();
    rWin.GrabFocus();
    Pump();
    Chord({VK_SHIFT}, 0, 'x');  // a key on the keyboard, which Shift+Delete cuts
    Chord({VK_CTRL}, 0, 's');
    Chord({VK_SHIFT}, VK_DELETE, 0);
    Chord({VK_CTRL}, 0, 'k');
    Chord({}, 0, 'c');
    int nErr = Shot(rKeys.Panel(), pShot);
    rKeys.Panel().Hide();
    return nErr;
  }

  int RunSettingsScript(ShowcaseWindow& rWin) {
    POINTL aPt;
    // The Settings dialog of the application window: typing into the name, a radio button,
    // Tab to the check box and Space, the zoom's arrow, and Esc, which is its Cancel.
    rWin.ToTop();
    rWin.GrabFocus();
    PmTestRunQueues();
    PmTestKeyPress(VK_F4, 0);
    int nErr = Shot(rWin, "30-settings");
    if (SettingsWindow* pSettings = rWin.GetSettings()) {
      PmTestType(" 2027");
      PmTestRunQueues();
      aPt = At(*pSettings, 60, 165);
      PmTestClick(aPt.x, aPt.y, 1);
      // Tab leaves the radio group for the check box, which Space unchecks.
      PmTestKeyPress(VK_TAB, 0);
      PmTestRunQueues();
      PmTestKeyPress(VK_SPACE, ' ');
      PmTestRunQueues();
      if (pSettings->IsSaveOnExit()) {
        std::fprintf(stderr, "showcase: Tab and Space did not reach the check box\n");
        nErr = 1;
      }
      aPt = At(*pSettings, 182, 205);
      PmTestClick(aPt.x, aPt.y, 1);
      nErr |= Shot(rWin, "31-settings-changed");
      PmTestKeyPress(VK_ESC, 0);
      PmTestRunQueues();
      if (!pSettings->IsClosed()) {
        std::fprintf(stderr, "showcase: Esc did not close the Settings dialog\n");
        nErr = 1;
      }
      nErr |= Shot(rWin, "32-settings-closed");
    } else {
      std::fprintf(stderr, "showcase: F4 did not open the Settings dialog\n");
      nErr = 1;
    }
    return nErr;
  }

  // One drag of the showcase's script.
  struct ScriptDrag {
    Point maFrom, maTo;
    BOOL mbCopy;
    const char* mpOver;
    const char* mpDropped;
    DropAction meWant;
    HWND mhOnto = 0;  // a platform window to drop onto, else rTo
  };
  // Drags the text (a move) and then the picture (Ctrl: a copy) into the drop window.
  int RunDragScript(DragSourceWindow& rFrom, DropTargetWindow& rTo) {
    rFrom.Show();
    rTo.Show();
    rFrom.ToTop();
    rTo.ToTop();
    int nErr = 0;
    ScriptDrag aDrags[] = {
        {DragSourceWindow::TextRect().Center(), Point(60, 40), FALSE, "80-drag-text-over",
         "81-dropped-text", DROPACTION_MOVE},
        {DragSourceWindow::PictureRect().Center(), Point(160, 80), TRUE, "82-drag-picture-over",
         "83-dropped-picture", DROPACTION_COPY},
    };
    nErr |= RunDrags(rFrom, rTo, aDrags, sizeof aDrags / sizeof aDrags[0]);
    // Onto the desktop's printer object and shredder, below the windows.
    HWND hPrinter = DrgCreatePrinterObject(HWND_DESKTOP, "PDF", 10, 5, 100, 45);
    HWND hShredder = DrgCreateShredder(HWND_DESKTOP, 120, 5, 100, 45);
    ScriptDrag aObjects[] = {
        {DragSourceWindow::PictureRect().Center(), Point(0, 0), FALSE, "84-drag-onto-printer",
         "85-printed", DROPACTION_PRINT},
        {DragSourceWindow::TextRect().Center(), Point(0, 0), FALSE, "86-drag-onto-shredder",
         "87-shredded", DROPACTION_DISCARD},
    };
    aObjects[0].mhOnto = hPrinter;
    aObjects[1].mhOnto = hShredder;
    nErr |= RunDrags(rFrom, rTo, aObjects, 2);
    return nErr;
  }

  // One drag for each: pressed on the source, moved onto the target window's point (or the
  // middle of a platform window), a shot, released, a shot.
  int RunDrags(DragSourceWindow& rFrom, DropTargetWindow& rTo, const ScriptDrag* pDrags,
               size_t n) {
    int nErr = 0;
    for (const ScriptDrag& d : std::vector<ScriptDrag>(pDrags, pDrags + n)) {
      POINTL aPt = At(rFrom, d.maFrom.X(), d.maFrom.Y());
      PmTestMouseMove(aPt.x, aPt.y);
      PmTestMouseDown(1);
      if (d.mbCopy) PmTestKeyDown(VK_CTRL, 0);
      ModalSteps aSteps;
      POINTL aTo = At(rTo, d.maTo.X(), d.maTo.Y());
      if (d.mhOnto) {
        SWP aSwp{};
        WinQueryWindowPos(d.mhOnto, &aSwp);
        aTo = POINTL{aSwp.x + aSwp.cx / 2, aSwp.y + aSwp.cy / 2};
      }
      aSteps.maSteps = {[&] { PmTestMouseMove(aTo.x, aTo.y); },
                        [&] {
                          // Inside the drag loop: its messages stay its own (no queue run).
                          std::string aPath = sOutDir + "/" + d.mpOver + ".png";
                          if (!PmTestWriteWindowPng(HWND_DESKTOP, aPath.c_str(), TRUE)) {
                            aSteps.mnErr = 1;
                          } else {
                            std::printf("wrote %s\n", aPath.c_str());
                          }
                          PmTestMouseUp(1);
                        }};
      PmTestSetModalIdle(&ModalSteps::Idle, &aSteps);
      PmTestMouseMove(aPt.x + 10, aPt.y - 10);  // the drag starts here and runs to the drop
      PmTestRunQueues();
      PmTestSetModalIdle(nullptr, nullptr);
      if (d.mbCopy) PmTestKeyUp(VK_CTRL, 0);
      nErr |= aSteps.mnErr | ShotScreen(d.mpDropped);
      if (rFrom.GetLastAction() != d.meWant) {
        std::fprintf(stderr, "showcase: %s ended in %d\n", d.mpDropped, int(rFrom.GetLastAction()));
        nErr = 1;
      }
    }
    return nErr;
  }

  // Ctrl and a letter on the focused window.
  static void CtrlKey(char c) {
    PmTestKeyDown(VK_CTRL, 0);
    PmTestKeyPress(0, USHORT(c));
    PmTestKeyUp(VK_CTRL, 0);
    PmTestRunQueues();
  }
  // Types a name into the active file dialog and confirms it.
  static void EnterName(const char* pName) {
    HWND hName = WinWindowFromID(WinQueryActiveWindow(HWND_DESKTOP), DID_FILENAME_ED);
    WinSetFocus(HWND_DESKTOP, hName);
    WinSetWindowText(hName, "");
    PmTestType(pName);
    Press(VK_NEWLINE);
  }
  // A query box over the dialog (the name exists): its Yes.
  static void AnswerYes() {
    HWND hBox = WinQueryActiveWindow(HWND_DESKTOP);
    for (HWND h = WinQueryWindow(hBox, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT)) {
      char aText[16] = {};
      WinQueryWindowText(h, sizeof aText, aText);
      if (!std::strcmp(aText, "Yes")) {
        Click(Middle(h));
        return;
      }
    }
  }

  // The standard dialogs: Save As writes the picture as a PM metafile under a typed name, Open
  // loads it back onto the pictures screen (its extension added by the filter), the font
  // dialog gives the notes window Tms Rmn 14 bold, and the file dialog in German.
  int RunStdDialogScript(ShowcaseWindow& rWin, NotesWindow& rNotes) {
    rNotes.Show();
    rWin.ToTop();
    rWin.GrabFocus();
    PmTestRunQueues();
    ModalSteps aSteps;
    aSteps.maSteps = {[&] {
                        aSteps.mnErr |= ShotScreen("50-save-as");
                        EnterName("showcase-copy.MET");
                      },
                      [&] { AnswerYes(); }, [&] { Press(VK_ESC); }};
    PmTestSetModalIdle(&ModalSteps::Idle, &aSteps);
    CtrlKey('s');
    PmTestSetModalIdle(nullptr, nullptr);
    int nErr = 0;
    std::string aSaved = StringToHostText(rWin.GetPictureName());
    if (aSaved.size() < 17 || aSaved.compare(aSaved.size() - 17, 17, "showcase-copy.MET")) {
      std::fprintf(stderr, "showcase: Save As did not save the picture (%s)\n", aSaved.c_str());
      nErr = 1;
    }
    ModalSteps aOpen;
    aOpen.maSteps = {[&] {
                       aOpen.mnErr |= ShotScreen("51-file-open");
                       EnterName("showcase-copy");
                     },
                     [&] { Press(VK_ESC); }};
    PmTestSetModalIdle(&ModalSteps::Idle, &aOpen);
    CtrlKey('o');
    PmTestSetModalIdle(nullptr, nullptr);
    nErr |= aOpen.mnErr | aSteps.mnErr;
    if (rWin.GetScreen() != 1) {
      std::fprintf(stderr, "showcase: Open did not show the picture\n");
      nErr = 1;
    }
    nErr |= Shot(rWin, "52-opened");
    ModalSteps aFont;
    aFont.maSteps = {[&] {
      HWND hDlg = WinQueryActiveWindow(HWND_DESKTOP);
      HWND hNames = WinWindowFromID(hDlg, DID_NAME_LB);
      LONG nCount = LONGFROMMR(WinSendMsg(hNames, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
      for (LONG i = 0; i < nCount; ++i) {
        char aName[40] = {};
        WinSendMsg(hNames, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof aName), MPFROMP(aName));
        if (!std::strcmp(aName, "Tms Rmn")) WinSendMsg(hNames, LM_SELECTITEM, MPFROMLONG(i), MPFROMSHORT(TRUE));
      }
      WinSendMsg(WinWindowFromID(hDlg, DID_STYLE_LB), LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
      WinSetWindowText(WinWindowFromID(hDlg, DID_SIZE_CB), "14");
      aFont.mnErr |= ShotScreen("53-font");
      Press(VK_NEWLINE);
    }};
    rWin.ChangeScreen(0);
    rWin.ToTop();
    rWin.GrabFocus();
    PmTestRunQueues();
    PmTestSetModalIdle(&ModalSteps::Idle, &aFont);
    CtrlKey('t');
    PmTestSetModalIdle(nullptr, nullptr);
    nErr |= aFont.mnErr;
    if (std::strcmp(rNotes.GetTextFont().GetName().GetStr(), "Tms Rmn") || rNotes.GetTextFont().GetWeight() != WEIGHT_BOLD) {
      std::fprintf(stderr, "showcase: the font dialog did not change the notes' font\n");
      nErr = 1;
    }
    rNotes.ToTop();
    nErr |= Shot(rNotes, "54-notes-font");
    // In German: the platform's texts by the country, the library's by the language.
    setenv("PM_COUNTRY", "49", 1);
    International aOldIntl = GetAppInternational();
    ChangeAppInternational(International(LANGUAGE_GERMAN));
    ModalSteps aGerman;
    aGerman.maSteps = {[&] {
                         EnterName("fehlt");
                       },
                       [&] {
                         aGerman.mnErr |= ShotScreen("55-file-open-de");
                         Press(VK_NEWLINE);
                       },
                       [&] { Press(VK_ESC); }};
    rWin.ToTop();
    rWin.GrabFocus();
    PmTestRunQueues();
    PmTestSetModalIdle(&ModalSteps::Idle, &aGerman);
    CtrlKey('o');
    PmTestSetModalIdle(nullptr, nullptr);
    nErr |= aGerman.mnErr;
    if (aGerman.mnNext != aGerman.maSteps.size()) {
      std::fprintf(stderr, "showcase: Ctrl+O did not open the German file dialog\n");
      nErr = 1;
    }
    ChangeAppInternational(aOldIntl);
    unsetenv("PM_COUNTRY");
    rNotes.Hide();
    return nErr;
  }

  // A click at a point of a window's output area, the queues run.
  static void ClickIn(Window& rCtl, short nX, short nY) {
    POINTL aPt = At(rCtl, nX, nY);
    PmTestClick(aPt.x, aPt.y, 1);
    PmTestRunQueues();
  }

  // The Spin controls window: clicks on the plain button, the repeating one held for half a
  // second, then its dialog's spin field stepped with the keys and its buttons; Enter is OK.
  int RunSpinScript() {
    SpinPage aPage;
    aPage.ChangePosPixel(Point(100, 120));
    aPage.Show();
    aPage.ToTop();
    PmTestRunQueues();
    for (int i = 0; i < 3; ++i) ClickIn(aPage.GetPlain(), 7, 4);
    ClickIn(aPage.GetPlain(), 7, 20);
    POINTL aPt = At(aPage.GetRepeat(), 7, 4);
    PmTestMouseMove(aPt.x, aPt.y);
    PmTestMouseDown(1);
    PmTestRunQueues();
    for (int i = 0; i < 50; ++i) {
      PmTestAdvanceClock(10);
      PmTestRunQueues();
    }
    int nErr = Shot(aPage, "60-spin-held");
    PmTestMouseUp(1);
    PmTestRunQueues();
    if (aPage.GetValue(FALSE) != 2 || aPage.GetValue(TRUE) != 4) {
      std::fprintf(stderr, "showcase: the spin buttons stepped to %ld and %ld, not 2 and 4\n",
                   aPage.GetValue(FALSE), aPage.GetValue(TRUE));
      nErr = 1;
    }
    ClickIn(aPage.GetOpen(), 20, 10);
    SpinField* pField = aPage.GetField();
    ModelessDialog* pDlg = aPage.GetDialog();
    if (!pField || !pDlg) {
      std::fprintf(stderr, "showcase: the Dialog button did not open the zoom dialog\n");
      return 1;
    }
    PmTestKeyPress(VK_UP, 0);
    PmTestKeyPress(VK_UP, 0);
    ClickIn(*pField, 112, 4);
    PmTestRunQueues();
    nErr |= Shot(*pDlg, "61-spin-field");
    if (pField->GetText() != String("115 %")) {
      std::fprintf(stderr, "showcase: the spin field did not step to 115 %%\n");
      nErr = 1;
    }
    PmTestKeyPress(VK_NEWLINE, 0);
    PmTestRunQueues();
    if (pDlg->IsVisible()) {
      std::fprintf(stderr, "showcase: Enter in the spin field did not press OK\n");
      nErr = 1;
    }
    return nErr;
  }

  // The Numbers window: "1 in" typed into the millimetre field, letters refused by the
  // strict field, the box stepped, then the locale switched to German and back.
  int RunNumbersScript() {
    NumbersPage aPage;
    aPage.ChangePosPixel(Point(120, 100));
    aPage.Show();
    aPage.ToTop();
    PmTestRunQueues();
    int nErr = Shot(aPage, "62-numbers");
    aPage.GetLength().GrabFocus();
    PmTestRunQueues();
    PmTestType("1 in");
    PmTestRunQueues();
    aPage.GetNumber().GrabFocus();
    PmTestRunQueues();
    PmTestKeyPress(VK_END, 0);
    PmTestType("x7");
    PmTestKeyPress(VK_UP, 0);
    PmTestRunQueues();
    aPage.GetBox().GrabFocus();
    PmTestRunQueues();
    nErr |= Shot(aPage, "63-numbers-typed");
    if (aPage.GetLength().GetValue(FUNIT_MM) != 25 || aPage.GetNumber().GetValue() != 28) {
      std::fprintf(stderr, "showcase: the numbers read %ld mm and %ld copies, not 25 and 28\n",
                   aPage.GetLength().GetValue(FUNIT_MM), aPage.GetNumber().GetValue());
      nErr = 1;
    }
    ClickIn(aPage.GetSwitch(), 20, 10);
    nErr |= Shot(aPage, "64-numbers-german");
    if (aPage.GetBox().GetText() != String("100,0") || aPage.GetBox().GetValue() != 1000) {
      std::fprintf(stderr, "showcase: the box did not switch to German\n");
      nErr = 1;
    }
    ClickIn(aPage.GetSwitch(), 20, 10);
    return nErr;
  }

  // The Dates window: the German short date stepped in its month, the duration stepped
  // in its minutes, a telephone number typed into the strict pattern field.
  int RunDatesScript() {
    DatesPage aPage;
    aPage.ChangePosPixel(Point(140, 80));
    aPage.Show();
    aPage.ToTop();
    PmTestRunQueues();
    int nErr = Shot(aPage, "90-dates");
    DateField& rDate = aPage.GetShortDE();
    rDate.GrabFocus();
    PmTestRunQueues();
    rDate.ChangeSelection(Selection(4, 4));
    PmTestRunQueues();
    PmTestKeyPress(VK_DOWN, 0);
    PmTestRunQueues();
    TimeField& rDuration = aPage.GetDuration();
    rDuration.GrabFocus();
    PmTestRunQueues();
    rDuration.ChangeSelection(Selection(4, 4));
    PmTestRunQueues();
    PmTestKeyPress(VK_UP, 0);
    PmTestRunQueues();
    aPage.GetPhone().GrabFocus();
    PmTestRunQueues();
    aPage.GetPhone().ChangeSelection(Selection(0, 0));
    PmTestRunQueues();
    PmTestType("0301234567");
    PmTestRunQueues();
    nErr |= Shot(aPage, "91-dates-typed");
    if (rDate.GetDate() != Date(22, 11, 2026) || rDuration.GetTime() != -Time(1, 29) ||
        aPage.GetPhone().GetString() != String("(030) 123-4567")) {
      std::fprintf(stderr, "showcase: the dates read %s, %s and %s\n", rDate.GetText().GetStr(),
                   rDuration.GetText().GetStr(), aPage.GetPhone().GetText().GetStr());
      nErr = 1;
    }
    return nErr;
  }

  // The Lists window (F5): arrow keys through the fonts, a click on one; a file name typed
  // into the history and kept with Enter, Down to step back to an older one; the colours
  // dropped with a press on their button and one clicked.
  int RunListsScript(ShowcaseWindow& rWin, ListsWindow& rLists) {
    rWin.ToTop();
    rWin.GrabFocus();
    PmTestRunQueues();
    PmTestKeyPress(VK_F5, 0);
    int nErr = Shot(rLists, "38-lists");
    PmTestKeyPress(VK_DOWN, 0);
    PmTestKeyPress(VK_DOWN, 0);
    nErr |= Shot(rLists, "39-lists-fonts-stepped");
    Point aFont = rLists.Fonts().OutputToScreenPixel(Point(60, 110));
    Click(POINTL{aFont.X(), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - 1 - aFont.Y()});
    nErr |= Shot(rLists, "40-lists-font-clicked");
    rLists.History().GrabFocus();
    PmTestRunQueues();
    PmTestType("report.txt\n");
    PmTestKeyPress(VK_DOWN, 0);
    nErr |= Shot(rLists, "41-lists-history");
    Size aColours = rLists.Colours().GetOutputSizePixel();
    Point aButton = rLists.Colours().OutputToScreenPixel(Point((short)(aColours.Width() - 5), 10));
    Click(POINTL{aButton.X(), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - 1 - aButton.Y()});
    nErr |= ShotScreen("42-lists-colours-open");
    Point aEntry = rLists.Colours().OutputToScreenPixel(Point(40, 90));
    Click(POINTL{aEntry.X(), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - 1 - aEntry.Y()});
    nErr |= Shot(rLists, "43-lists-colour-chosen");
    if (!rLists.GetLastChoice().Len()) {
      std::fprintf(stderr, "showcase: no choice reached the Lists window\n");
      nErr = 1;
    }
    PmTestKeyPress(VK_ESC, 0);
    PmTestRunQueues();
    return nErr;
  }

  // The library's own loop until the queue is empty, so that its timers are served.
  void Pump() {
    QMSG aMsg;
    HAB hAB = GetQXData()->mhAB;
    for (int i = 0; i < 1000 && WinPeekMsg(hAB, &aMsg, 0, 0, 0, PM_NOREMOVE); ++i) Reschedule();
  }
  void Key(USHORT nVKey, USHORT nShift = 0) {
    if (nShift) PmTestKeyDown(nShift, 0);
    PmTestKeyPress(nVKey, 0);
    if (nShift) PmTestKeyUp(nShift, 0);
    Pump();
  }
  static std::string ViewerTitle() {
    char a[128] = {};
    WinQueryWindowText(WinQueryHelpViewer(GetQXData()->mhHelpInstance), sizeof a, a);
    return a;
  }

  // Help: a balloon over a button (Alt+F1), the help viewer for the focused button (F1), its
  // index, and extended help (Shift+F1, then a click on the window).
  int RunHelpScript(ShowcaseWindow& rWin) {
    HelpDemoWindow aDemo;
    aDemo.ChangePosPixel(Point(rWin.GetPosPixel().X() + 60, rWin.GetPosPixel().Y() + 60));
    aDemo.Show();
    aDemo.ToTop();
    aDemo.Draw().GrabFocus();
    Pump();
    int nErr = 0;
    Key(VK_F1, VK_ALT);
    POINTL aPt = At(aDemo.Draw(), 50, 15);
    PmTestMouseMove(aPt.x, aPt.y);
    Pump();
    PmTestAdvanceClock(70);
    Pump();
    if (!Help::IsBalloonModeEnabled()) {
      std::fprintf(stderr, "showcase: Alt+F1 did not switch balloons on\n");
      nErr = 1;
    }
    nErr |= ShotScreen("33-balloon");
    Key(VK_F1, VK_ALT);
    Key(VK_F1);
    if (ViewerTitle() != "Showcase - The Draw button") {
      std::fprintf(stderr, "showcase: F1 on the Draw button showed \"%s\"\n", ViewerTitle().c_str());
      nErr = 1;
    }
    nErr |= ShotScreen("34-help-viewer");
    HWND hViewer = WinQueryHelpViewer(GetQXData()->mhHelpInstance);
    HWND hClient = WinWindowFromID(hViewer, FID_CLIENT);
    Click(Middle(WinWindowFromID(hClient, 2)));  // Index
    nErr |= ShotScreen("35-help-index");
    Key(VK_ESC);
    aDemo.ToTop();
    Pump();
    Key(VK_F1, VK_SHIFT);
    aPt = At(aDemo, 150, 20);
    PmTestMouseMove(aPt.x, aPt.y);
    Pump();
    nErr |= ShotScreen("36-help-pointer");
    PmTestClick(aPt.x, aPt.y, 1);
    Pump();
    if (ViewerTitle() != "Showcase - The Help window") {
      std::fprintf(stderr, "showcase: extended help showed \"%s\"\n", ViewerTitle().c_str());
      nErr = 1;
    }
    nErr |= ShotScreen("37-extended-help");
    Key(VK_ESC);
    aDemo.Hide();
    return nErr;
  }

  // The status bar (the mouse item, a click on the clock), the split view's split dragged to
  // the left with the inverted line on the screen, and the Options dialog grown by More >>.
  int RunBarsScript(ShowcaseWindow& rWin) {
    rWin.ToTop();
    rWin.GrabFocus();
    POINTL aPt = At(rWin, 320, 200);
    PmTestMouseMove(aPt.x, aPt.y);
    PmTestAdvanceClock(1000);
    StatusBar& rStatus = rWin.GetStatus().GetBar();
    Rectangle aClock = rStatus.GetItemRect(rStatus.GetItemId(1));
    Click(At(rStatus, aClock.Center().X(), aClock.Center().Y()));
    int nErr = Shot(rWin, "44-status-bar");
    PmTestKeyPress(VK_F7, 0);
    PmTestRunQueues();
    SplitViewWindow* pView = rWin.GetSplitView();
    if (!pView) {
      std::fprintf(stderr, "showcase: F7 did not open the split view\n");
      return 1;
    }
    nErr |= Shot(*pView, "45-split-view");
    SplitBar& rBar = pView->GetSplitBar();
    USHORT nSplit = rBar.GetBarSplitPosPixel();
    POINTL aFrom = At(rBar, (short)nSplit, 4);
    PmTestMouseMove(aFrom.x, aFrom.y);
    PmTestMouseDown(1);
    PmTestRunQueues();
    PmTestMouseMove(aFrom.x - 120, aFrom.y + 60);
    PmTestRunQueues();
    nErr |= ShotScreen("46-split-dragging");
    PmTestMouseUp(1);
    PmTestRunQueues();
    PmTestAdvanceClock(1000);
    nErr |= Shot(*pView, "47-split-moved");
    if (rBar.GetBarSplitPosPixel() != nSplit - 120) {
      std::fprintf(stderr, "showcase: the split moved to %u\n", rBar.GetBarSplitPosPixel());
      nErr = 1;
    }
    pView->Hide();
    rWin.ToTop();
    rWin.GrabFocus();
    PmTestRunQueues();
    ModalSteps aSteps;
    BOOL bExpanded = FALSE;
    aSteps.maSteps = {[&] {
      OptionsDialog* pDlg = rWin.GetOptions();
      if (!pDlg) return;
      aSteps.mnErr |= ShotScreen("48-options");
      MoreButton& rMore = pDlg->GetMoreButton();
      Point aMid = Rectangle(Point(0, 0), rMore.GetSizePixel()).Center();
      Click(At(rMore, aMid.X(), aMid.Y()));
      bExpanded = rMore.GetState();
      aSteps.mnErr |= ShotScreen("49-options-more");
      Press(VK_ESC);
    }};
    Modal(aSteps, [&] {
      PmTestKeyPress(VK_F8, 0);
      PmTestRunQueues();
      return short(0);
    });
    nErr |= aSteps.mnErr;
    if (!bExpanded || rWin.GetOptions()) {
      std::fprintf(stderr, "showcase: the Options dialog did not grow or did not close\n");
      nErr = 1;
    }
    return nErr;
  }

  int RunScript(ShowcaseWindow& rWin) {
    PmTestSetVirtualClock(TRUE);
    int nErr = Shot(rWin, "01-start");
    POINTL aPt = At(rWin, 200, 150);
    PmTestMouseMove(aPt.x, aPt.y);
    nErr |= Shot(rWin, "02-mouse-over");
    aPt = At(rWin, 250, 160);
    PmTestMouseMove(aPt.x, aPt.y);
    PmTestMouseDown(1);
    aPt = At(rWin, 300, 175);
    PmTestMouseMove(aPt.x, aPt.y);
    nErr |= Shot(rWin, "03-drag");
    PmTestMouseUp(1);
    PmTestAdvanceClock(1000);
    aPt = At(rWin, 110, 130);
    PmTestClick(aPt.x, aPt.y, 1);
    PmTestAdvanceClock(50);
    PmTestClick(aPt.x, aPt.y, 1);
    nErr |= Shot(rWin, "04-double-click");
    PmTestKeyPress(0, 'q');
    nErr |= Shot(rWin, "05-key-q");
    PmTestKeyDown(VK_SHIFT, 0);
    PmTestKeyDown(VK_CTRL, 0);
    PmTestKeyPress(0, 'k');
    PmTestKeyUp(VK_CTRL, 0);
    PmTestKeyUp(VK_SHIFT, 0);
    nErr |= Shot(rWin, "06-key-shift-ctrl-k");
    PmTestKeyPress(VK_LEFT, 0);
    nErr |= Shot(rWin, "07-key-left");
    rWin.ChangeOutputSizePixel(Size(720, 440));
    nErr |= Shot(rWin, "08-resized");
    PmTestKeyPress(VK_F2, 0);
    nErr |= Shot(rWin, "09-pictures");
    PmTestKeyPress(VK_F3, 0);
    nErr |= Shot(rWin, "10-system");
    // A function key without a use sounds the warning alarm (heard on a display).
    PmTestAlarmClear();
    PmTestKeyPress(VK_F9, 0);
    PmTestRunQueues();
    ULONG nStyle = 0;
    if (PmTestAlarmCount() == 1 && PmTestAlarmQuery(0, &nStyle, nullptr) && nStyle == WA_WARNING) {
      std::printf("F9 sounded the warning alarm\n");
    } else {
      std::fprintf(stderr, "showcase: F9 did not sound the warning alarm\n");
      nErr = 1;
    }
    return nErr;
  }
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) sOutDir = argv[++i];
    if (!std::strcmp(argv[i], "--keys")) sKeysOnly = TRUE;  // only the keys panel
  }
  ShowcaseWindow::msOutDir = sOutDir;
  PrintLocales();
  return QXMain<ShowcaseApp>(argc, argv, FALSE);
}
