// Start-up and shutdown of the library, the start-up helper, settings, Abort.
#include <qx/graphics.h>
#include <tools/mthread.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame_fixture.h"
#include "modal_script.h"
#include "pm_controls.h"

// Registration fails for the class named here; the library's calls reach this first.
namespace {
// While this is null every registration goes through. A test sets it only around one InitQX call,
// because a name left here would make the InitQX in the next fixture's SetUp fail.
const char* sFailClass = nullptr;
}

// The name and signature must stay the same as the platform's, or the library's calls would no
// longer land here. Classes other than the named one, the fixture's own among them, are passed on
// unchanged.
extern "C" BOOL APIENTRY WinRegisterClass(HAB hAB, PCSZ pszName, PFNWP pfn, ULONG flStyle,
                                          ULONG cbWords) {
  using Register = BOOL (*)(HAB, PCSZ, PFNWP, ULONG, ULONG);
  // RTLD_NEXT finds the definition that follows this one in the search order; calling
  // WinRegisterClass by name would recurse without end. The static keeps the result, so the lookup
  // is done once.
  static Register sRegister = (Register)dlsym(RTLD_NEXT, "WinRegisterClass");
  if (sFailClass && pszName && std::strcmp(pszName, sFailClass) == 0) return FALSE;
  return sRegister(hAB, pszName, pfn, flStyle, cbWords);
}

namespace frametest {
namespace {

class InitTest : public FrameTest {};

BOOL ClassExists(HAB hAB, PCSZ pszName) {
  CLASSINFO aInfo;
  return WinQueryClassInfo(hAB, pszName, &aInfo);
}

TEST_F(InitTest, InitFillsTheRecord) {
  EXPECT_TRUE(ClassExists(mhAB, "QXWORK221WA"));
  EXPECT_TRUE(ClassExists(mhAB, "QXFRAME221WA"));
  // Not an MDI application: no MDI class and no MDI window list.
  EXPECT_FALSE(ClassExists(mhAB, "QXMDI221WA"));
  EXPECT_EQ(maData.mpMDIWinList, nullptr);

  EXPECT_EQ(maData.mnFontGeneration, 1);
  ASSERT_NE(maData.mpWinIdIndex, nullptr);
  EXPECT_EQ(maData.mpWinIdIndex->Insert(this), 500u);
  // The index owns its entries (they are freed at shutdown): the probe is taken out again.
  EXPECT_EQ(maData.mpMenuIdIndex->Insert(this), 1000u);
  maData.mpMenuIdIndex->Remove(1000);
  EXPECT_EQ(maData.mpMenuIndex->Insert(this), 0u);
  ASSERT_NE(maData.mpDefPropFontName, nullptr);
  EXPECT_STREQ(maData.mpDefPropFontName->GetStr(), "System Proportional");
  EXPECT_TRUE(maData.mbMenuAccel);
  ASSERT_NE(maData.mpAccelList, nullptr);
  EXPECT_EQ(maData.mpAccelList->mpActive, nullptr);
  EXPECT_EQ(maData.mpIdleList->maTimer.GetTimeout(), 350u);
  EXPECT_FALSE(maData.mpIdleList->maTimer.IsActive());
  EXPECT_EQ(maData.mpActivatePoller->GetTimeout(), 30u);
  EXPECT_FALSE(maData.mpActivatePoller->IsActive());
  EXPECT_TRUE(IsMultiThreadEnabled());

  const struct {
    LONG mnRecord;
    LONG mnValue;
  } aMetrics[] = {
      {maData.mnScreenWidth, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN)},
      {maData.mnScreenHeight, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)},
      {maData.mnMouseButtons, WinQuerySysValue(HWND_DESKTOP, SV_CMOUSEBUTTONS)},
      {maData.mnDlgFrameWidth, WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME)},
      {maData.mnDlgFrameHeight, WinQuerySysValue(HWND_DESKTOP, SV_CYDLGFRAME)},
      {maData.mnTitleHeight, WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER) +
                                 WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR)},
      {maData.mnDblClkTime, WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME)},
      {maData.mnDblClkWidth, WinQuerySysValue(HWND_DESKTOP, SV_CXDBLCLK)},
      {maData.mnDblClkHeight, WinQuerySysValue(HWND_DESKTOP, SV_CYDBLCLK)},
      {maData.mnMenuRows, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) /
                                  WinQuerySysValue(HWND_DESKTOP, SV_CYMENU) +
                              1},
  };
  for (size_t i = 0; i < sizeof(aMetrics) / sizeof(aMetrics[0]); ++i)
    EXPECT_EQ(aMetrics[i].mnRecord, aMetrics[i].mnValue) << "metric " << i;
  EXPECT_GT(maData.mnScreenHeight, 0);
  EXPECT_TRUE(maData.mbMousePresent);
  // The headless display has three button shades.
  EXPECT_TRUE(maData.mb3DColors);

  // The colour table holds the system colours from start-up on (8-bit c as c * 256, 255 as
  // 0xFFFF).
  auto Component = [](LONG nRGB, int nShift) {
    USHORT c = USHORT((nRGB >> nShift) & 0xFF);
    return USHORT(c == 255 ? 0xFFFF : c * 256);
  };
  LONG nWindow = WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0);
  EXPECT_EQ(maData.maColorTable[COL_WINDOW][0], Component(nWindow, 16));
  EXPECT_EQ(maData.maColorTable[COL_WINDOW][1], Component(nWindow, 8));
  EXPECT_EQ(maData.maColorTable[COL_WINDOW][2], Component(nWindow, 0));
  EXPECT_EQ(maData.maColorTable[COL_WHITE][0], 0xFFFF);
}

TEST_F(InitTest, DisplayDecidesMenuRowsAndTheLibraryLook) {
  // Menu height and middle shade are read before the loop changes them: the first is restored at
  // the end, the second is what the rows without a shade set.
  LONG nMenuHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
  LONG nMiddle = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0);
  // 35 on the default 768-pel high screen.
  const USHORT nRows = (USHORT)(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) / 22 + 1);
  // The last two rows make the middle shade equal to the light or the dark one, which leaves fewer
  // than three distinct shades, and the 3D look must then be off.
  const struct {
    LONG mnMenuHeight;
    LONG mnShadeLike;  // a system colour the button middle takes, 0 = none
    USHORT mnMenuRows;
    BOOL mb3DColors;
  } aCases[] = {
      {22, 0, nRows, TRUE},
      {0, 0, 1, TRUE},  // no menu bar height: one row, no division by zero
      {22, SYSCLR_BUTTONLIGHT, nRows, FALSE},
      {22, SYSCLR_BUTTONDARK, nRows, FALSE},
  };
  for (const auto& rCase : aCases) {
    // The display is read during InitQX, so each row shuts the library down, changes the system
    // values and starts it again. The last round leaves it started for TearDown.
    DeInitQX();
    WinSetSysValue(HWND_DESKTOP, SV_CYMENU, rCase.mnMenuHeight);
    // With LCOLF_INDRGB the array holds pairs of index and colour, and the count passed is that of
    // the array elements: 2 for one pair.
    LONG aColor[2] = {SYSCLR_BUTTONMIDDLE,
                      rCase.mnShadeLike ? WinQuerySysColor(HWND_DESKTOP, rCase.mnShadeLike, 0)
                                        : nMiddle};
    WinSetSysColors(HWND_DESKTOP, 0, LCOLF_INDRGB, 0, 2, aColor);
    ASSERT_TRUE(InitQX());
    EXPECT_EQ(maData.mnMenuRows, rCase.mnMenuRows) << rCase.mnMenuHeight;
    EXPECT_EQ(maData.mb3DColors, rCase.mb3DColors) << rCase.mnShadeLike;
    // Enabling the look has an effect only if start-up found the three shades.
    maApp.EnableQXLook();
    EXPECT_EQ(maApp.IsQXLookEnabled(), rCase.mb3DColors);
    maApp.DisableQXLook();
    // The same record serves all rounds, so the flag is cleared to make the next InitQX set it
    // anew.
    maData.mb3DColors = FALSE;
  }
  // TearDown does not undo system settings, and later tests in this process would see them.
  WinSetSysValue(HWND_DESKTOP, SV_CYMENU, nMenuHeight);
  WinSetSysColors(HWND_DESKTOP, LCOL_RESET, 0, 0, 0, nullptr);
}

// With the call in TearDown, DeInitQX runs three times here after a single start.
TEST_F(InitTest, DeInitReleasesEverythingAndToleratesARepeat) {
  DeInitQX();
  EXPECT_EQ(maData.mpWinIdIndex, nullptr);
  EXPECT_EQ(maData.mpMenuIdIndex, nullptr);
  EXPECT_EQ(maData.mpMenuContainer, nullptr);
  EXPECT_EQ(maData.mpIdleList, nullptr);
  EXPECT_EQ(maData.mpActivatePoller, nullptr);
  EXPECT_EQ(maData.mpAccelList, nullptr);
  EXPECT_EQ(maData.mpDefPropFontName, nullptr);
  DeInitQX();
}

TEST_F(InitTest, MDIApplicationRegistersTheMDIClass) {
  DeInitQX();
  // The flag must be set before InitQX, which decides by it whether to register the class and make
  // the window list.
  maData.mbMDIApp = TRUE;
  ASSERT_TRUE(InitQX());
  EXPECT_TRUE(ClassExists(mhAB, "QXMDI221WA"));
  ASSERT_NE(maData.mpMDIWinList, nullptr);
  MDIApplication aMDIApp;
  EXPECT_EQ(aMDIApp.GetWindowCount(), 0);
  EXPECT_EQ(aMDIApp.GetActiveWindow(), nullptr);
}

// This does without the fixture, whose SetUp insists on a successful InitQX, and so makes its own
// anchor block and queue. The MDI row needs mbMDI, since that class is otherwise not registered at
// all.
TEST(InitFailure, AClassThatCannotBeRegisteredStopsStartUp) {
  HAB hAB = WinInitialize(0);
  HMQ hMQ = WinCreateMsgQueue(hAB, 0);
  const struct {
    const char* mpClass;
    BOOL mbMDI;
  } aCases[] = {{"QXWORK221WA", FALSE}, {"QXFRAME221WA", FALSE}, {"QXMDI221WA", TRUE}};
  for (const auto& rCase : aCases) {
    QXDATA aData{};
    aData.mhAB = hAB;
    aData.mhMQ = hMQ;
    aData.mbMDIApp = rCase.mbMDI;
    SetQXData(&aData);
    sFailClass = rCase.mpClass;
    EXPECT_FALSE(InitQX()) << rCase.mpClass;
    sFailClass = nullptr;
    // Nothing after the classes was made.
    EXPECT_EQ(aData.mpMDIWinList, nullptr);
    EXPECT_EQ(aData.mpWinIdIndex, nullptr);
    EXPECT_EQ(aData.mpIdleList, nullptr);
    EXPECT_EQ(aData.mnFontGeneration, 0);
    EXPECT_FALSE(aData.mbMenuAccel);
    // DeInitQX needs the record still set. Only then is it detached, because aData ends with this
    // round and the library must not keep a pointer to it.
    DeInitQX();  // releases nothing that was not made
    EXPECT_EQ(aData.mpTimerList, nullptr);
    SetQXData(nullptr);
  }
  WinDestroyMsgQueue(hMQ);
  WinTerminate(hAB);
}

TEST_F(InitTest, Settings) {
  EXPECT_EQ(maApp.GetAppName(), String());
  // ChangeAppName returns the name it replaces, so the first call yields an empty string and the
  // second "Writer".
  EXPECT_EQ(maApp.ChangeAppName("Writer"), String());
  EXPECT_EQ(maApp.ChangeAppName("Painter"), String("Writer"));
  EXPECT_EQ(maApp.GetAppName(), String("Painter"));
  EXPECT_EQ(maApp.GetAppFileName(), String("/opt/frame/bin/frametest"));
  EXPECT_EQ(GetpApp(), &maApp);

  EXPECT_EQ(maData.mpAppIntl, nullptr);
  International aIntl = maApp.GetAppInternational();  // made on first use
  EXPECT_NE(maData.mpAppIntl, nullptr);

  maApp.Wait(TRUE);
  EXPECT_TRUE(maApp.IsWait());
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
  maApp.Wait(FALSE);
  EXPECT_FALSE(maApp.IsWait());

  EXPECT_FALSE(maApp.IsInMain());
  EXPECT_FALSE(maApp.IsInModalMode());
  // The modal state is derived from this counter, so raising it by hand stands for a running
  // dialog.
  maData.mnModalCount = 1;
  EXPECT_TRUE(maApp.IsInModalMode());
}

TEST(AbortTest, AbortShowsTheTextAndEndsTheProcess) {
  // The platform runs threads of its own: the dying child starts afresh rather than forked.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TestApp aApp;
  // The text comes in the system modal error box; the child answers it and says what it saw.
  auto aAbort = [&] {
    HAB hAB = WinInitialize(0);
    WinCreateMsgQueue(hAB, 0);
    PmTestSetVirtualClock(TRUE);
    qxtest::ModalScript aScript;
    aScript.Then([] {
      HWND hBox = WinQueryActiveWindow(HWND_DESKTOP);
      char aText[64] = {};
      WinQueryWindowText(qxtest::FindControl(hBox, WC_STATIC, "disk on fire"), sizeof aText, aText);
      std::fprintf(stderr, "%s %s\n", aText, WinQuerySysModalWindow(HWND_DESKTOP) == hBox ? "sysmodal" : "");
      PmTestKeyPress(VK_ENTER, 0);
    });
    aApp.Abort("disk on fire");
  };
  EXPECT_EXIT(aAbort(), ::testing::ExitedWithCode(0xFF), "disk on fire sysmodal");
  // The default Exception aborts without a text.
  EXPECT_EXIT(aApp.Application::Exception(0x100), ::testing::ExitedWithCode(0xFF), "^$");
}

// The start-up helper runs a whole application.
class HelperApp : public Application {
 public:
  // QXMain creates and destroys the object itself, so what is seen in here goes into statics that
  // the test can read afterwards.
  int Main() override {
    sInMain = IsInMain();
    sRegistered = GetpApp() == this && GetQXData() && GetQXData()->mpWinIdIndex;
    maTimer.Start();  // a running timer when the object goes
    Reschedule();     // takes the command line's "Open"
    return 42;
  }
  void AppEvent(const ApplicationEvent& rEvent) override { sEvent = rEvent.GetData().GetStr(); }
  // The body runs before maTimer is destroyed. The record must still exist then, as the timer is
  // still running.
  ~HelperApp() override { sDestroyedBeforeShutdown = GetQXData() != nullptr; }

  AutoTimer maTimer;
  static BOOL sInMain, sRegistered, sDestroyedBeforeShutdown;
  static std::string sEvent;
};
BOOL HelperApp::sInMain, HelperApp::sRegistered, HelperApp::sDestroyedBeforeShutdown;
std::string HelperApp::sEvent;

// The count of 2 leaves out the closing null pointer. "helper" is taken as the program name, so
// only "letter.txt" becomes event data. The record is present in the destructor and gone after
// QXMain returns, which proves the order: object first, then shutdown.
TEST(StartupHelper, RunsTheApplicationBetweenStartAndShutdown) {
  char aName[] = "helper", aFile[] = "letter.txt";
  char* aArgs[] = {aName, aFile, nullptr};
  EXPECT_EQ(QXMain<HelperApp>(2, aArgs), 42);
  EXPECT_TRUE(HelperApp::sInMain);
  EXPECT_TRUE(HelperApp::sRegistered);
  EXPECT_TRUE(HelperApp::sDestroyedBeforeShutdown);
  EXPECT_EQ(HelperApp::sEvent, "letter.txt");
  EXPECT_EQ(GetQXData(), nullptr);
}

}  // namespace
}  // namespace frametest
