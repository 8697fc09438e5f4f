// The soak of a whole application: the showcase's windows driven through scripted input on the
// virtual clock, cycle after cycle. A cycle opens and closes the About dialog (from the
// showcase's resources) and a message box, answered by keys from the modal loops; opens the
// menu bar's menus ten times with the mouse, closing each with Esc; copies and
// pastes through the clipboard with Ctrl+C and Ctrl+V; switches the screens (F2, F3 and back,
// which records, converts and imports the pictures) and moves the mouse over the canvas; posts
// and dispatches messages; and every tenth cycle prints three pages through a page queue to a
// PDF file. Resident memory, live windows, presentation spaces, device contexts, bitmaps,
// logical fonts, metafiles, shared blocks and open files (the platform's and the process's) are
// reported after a warm-up cycle and at every tenth of the run; it passes when each comes back
// to its baseline (memory within 1 MiB) at every tenth. The heap column is the allocator's
// count of bytes in use: it rises until the platform's test logs (the spool job log and the
// alarm log keep their last 1024 entries, a job's some 850 bytes) are full, then stays.
//   soak_bench [--soak_cycles=N] [--soak_print_every=K] [benchmark flags]
// (default 200 cycles, a short run, and a print job every 10th cycle).
// The long run: --soak_cycles=10000 opens and closes 10k dialogs and 10k message boxes, 100k
// menus, 1k print jobs, 10k clipboard round trips and over 1M messages dispatched.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <malloc.h>
#include <unistd.h>

#include <pm/testing.h>
#include <qx.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "printing.h"
#include "showcase.h"
#include "showcase_menus.h"

namespace {

namespace fs = std::filesystem;

ULONG sCycles = 200;
std::string sOutDir;
// The last run's result (QXMain makes the application object itself).
BOOL sRan = FALSE, sPassed = FALSE;
long sGrowth = 0;
constexpr ULONG kMessagesPerCycle = 100;
ULONG sPrintEvery = 10;
constexpr ULONG kMenusPerCycle = 10;
constexpr long kMemorySlack = 1L << 20;

struct Counters {
  long mnResident = 0;  // bytes
  long mnHeap = 0;      // bytes allocated and not freed (the allocator's own count)
  ULONG mnWindows = 0, mnPS = 0, mnDC = 0, mnBitmaps = 0, mnFonts = 0, mnMetaFiles = 0,
        mnShared = 0, mnFiles = 0, mnHostFiles = 0;

  static long Resident() {
    long nPages = 0, nRes = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(f, "%ld %ld", &nPages, &nRes) != 2) nRes = 0;
      std::fclose(f);
    }
    return nRes * sysconf(_SC_PAGESIZE);
  }
  static ULONG HostFiles() {
    ULONG n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
      while (readdir(d)) ++n;
      closedir(d);
    }
    return n;
  }
  static Counters Now() {
    Counters c;
    c.mnResident = Resident();
    c.mnHeap = long(mallinfo2().uordblks);
    c.mnWindows = PmTestQueryWindowCount();
    c.mnPS = PmTestQueryPSCount();
    c.mnDC = PmTestQueryDCCount();
    c.mnBitmaps = PmTestQueryBitmapCount();
    c.mnFonts = PmTestQueryFontCount();
    c.mnMetaFiles = PmTestQueryMetaFileCount();
    c.mnShared = PmTestQuerySharedMemCount();
    c.mnFiles = PmTestQueryFileCount();
    c.mnHostFiles = HostFiles();
    return c;
  }
  // The counters that came back to the baseline, memory within the slack.
  BOOL Matches(const Counters& b) const {
    return mnResident - b.mnResident <= kMemorySlack && mnWindows == b.mnWindows &&
           mnPS == b.mnPS && mnDC == b.mnDC && mnBitmaps == b.mnBitmaps && mnFonts == b.mnFonts &&
           mnMetaFiles == b.mnMetaFiles && mnShared == b.mnShared && mnFiles == b.mnFiles &&
           mnHostFiles == b.mnHostFiles;
  }
  void Print(const char* pWhen, ULONG nCycle, BOOL bOk) const {
    std::printf("%-9s %6lu %9.2f %9.2f %7lu %4lu %4lu %7lu %5lu %9lu %6lu %5lu %5lu  %s\n", pWhen,
                (unsigned long)nCycle, double(mnResident) / (1 << 20), double(mnHeap) / (1 << 20),
                (unsigned long)mnWindows,
                (unsigned long)mnPS, (unsigned long)mnDC, (unsigned long)mnBitmaps,
                (unsigned long)mnFonts, (unsigned long)mnMetaFiles, (unsigned long)mnShared,
                (unsigned long)mnFiles, (unsigned long)mnHostFiles, bOk ? "ok" : "GREW");
  }
};

// The steps the platform's modal loops run while they wait.
struct ModalSteps {
  std::function<void()> maStep;
  int mnIdle = 0;
  static void Idle(PVOID pv) {
    auto* p = static_cast<ModalSteps*>(pv);
    if (p->mnIdle++ < 4) {
      p->maStep();
    } else {
      PmTestKeyPress(VK_ESC, 0);  // a step that did not close it: never hang
    }
  }
};

class AboutDialog : public ModalDialog {
 public:
  explicit AboutDialog(Window* pParent) : ModalDialog(pParent, ResId(300)) {}
};

class SoakApp : public Application {
 public:
  int Main() override {
    ShowcaseWindow aWin;
    aWin.ChangeOutputSizePixel(Size(640, 400));
    aWin.ChangePosPixel(Point(40, 40));
    PasteWindow aPaste;
    aPaste.SetPosSizePixel(Point(80, 440), Size(420, 230));
    aWin.SetPasteWindow(&aPaste);
    ShowcaseMenus aMenus(aWin);
    aWin.SetMenus(&aMenus);
    mpMenus = &aMenus;
    aWin.Show();
    aWin.GrabFocus();
    PmTestRunQueues();

    std::printf("%-9s %6s %9s %9s %7s %4s %4s %7s %5s %9s %6s %5s %5s\n", "", "cycle", "RSS MiB",
                "heap MiB",
                "windows", "ps", "dc", "bitmaps", "fonts", "metafiles", "shared", "files",
                "fds");
    // Warm-up: what is made once and kept, and two print jobs (each print thread's first
    // job leaves the allocator an arena of its own, reused from then on).
    mbOk = Cycle(aWin, aPaste, 0) && Cycle(aWin, aPaste, 0);
    Counters aBase = Counters::Now();
    aBase.Print("start", 0, TRUE);
    const ULONG nTenth = sCycles >= 10 ? sCycles / 10 : 1;
    BOOL bScripted = mbOk;
    for (ULONG n = 1; n <= sCycles && bScripted; ++n) {
      bScripted = Cycle(aWin, aPaste, n);
      mbOk = mbOk && bScripted;
      if (n % nTenth == 0 || n == sCycles) {
        Counters aNow = Counters::Now();
        BOOL bBack = aNow.Matches(aBase);
        aNow.Print("tenth", n, bBack);
        mbOk = mbOk && bBack;
        mnLastResident = aNow.mnResident;
        mnBaseResident = aBase.mnResident;
      }
    }
    std::printf("soak %s after %lu cycles (%lu dialogs, %lu message boxes, %lu menu openings, "
                "%lu print jobs, %lu clipboard round trips, %lu messages)\n",
                mbOk ? "passed" : "FAILED", (unsigned long)mnCycles, (unsigned long)mnDialogs,
                (unsigned long)mnBoxes, (unsigned long)mnMenus, (unsigned long)mnJobs,
                (unsigned long)mnClips, (unsigned long)mnMessages);
    mpMenus = nullptr;
    aWin.Hide();
    sPassed = mbOk;
    sGrowth = mnLastResident - mnBaseResident;
    return mbOk ? 0 : 1;
  }

  BOOL mbOk = FALSE;
  ULONG mnCycles = 0, mnDialogs = 0, mnBoxes = 0, mnMenus = 0, mnJobs = 0, mnClips = 0,
        mnMessages = 0;
  ShowcaseMenus* mpMenus = nullptr;
  long mnBaseResident = 0, mnLastResident = 0;

 private:
  void Pump() {
    QMSG aMsg;
    HAB hAB = GetQXData()->mhAB;
    while (WinPeekMsg(hAB, &aMsg, 0, 0, 0, PM_NOREMOVE)) Reschedule();
  }
  static short Modal(ModalSteps& rSteps, const std::function<short()>& rRun) {
    PmTestSetModalIdle(&ModalSteps::Idle, &rSteps);
    short nResult = rRun();
    PmTestSetModalIdle(nullptr, nullptr);
    return nResult;
  }
  static void Key(USHORT nVKey, USHORT nChar = 0) {
    PmTestKeyPress(nVKey, nChar);
    PmTestRunQueues();
  }

  BOOL Cycle(ShowcaseWindow& rWin, PasteWindow& rPaste, ULONG nCycle) {
    BOOL bOk = TRUE;
    rWin.ToTop();
    rWin.GrabFocus();
    // The About box from the resources, closed with Esc.
    {
      AboutDialog aAbout(&rWin);
      ModalSteps aSteps{[] { Key(VK_ESC); }};
      bOk &= Modal(aSteps, [&] { return aAbout.Execute(); }) == 0;
      ++mnDialogs;
    }
    // A query box answered No (Tab from Yes, then Enter).
    {
      QueryBox aBox(&rWin, MSGBOX_YESNO | MSGBOX_DEFYES, String("Save the changes?"));
      ModalSteps aSteps{[] {
        Key(VK_TAB);
        Key(VK_ENTER);
      }};
      bOk &= Modal(aSteps, [&] { return aBox.Execute(); }) == MSGRET_NO;
      ++mnBoxes;
    }
    // Copy in the application window and paste into the paste window.
    rWin.ToTop();
    rWin.GrabFocus();
    PmTestKeyDown(VK_CTRL, 0);
    PmTestKeyPress(0, 'c');
    PmTestKeyPress(0, 'v');
    PmTestKeyUp(VK_CTRL, 0);
    PmTestRunQueues();
    Pump();
    ++mnClips;
    // The screens: pictures (recorded, converted through a PM metafile, imported), system,
    // and back to the canvas under a moving mouse.
    Key(VK_F2);
    Key(VK_F3);
    Key(VK_F3);
    Key(VK_F2);
    SWP aSwp{};
    WinQueryWindowPos(rWin.GethFrameWnd(), &aSwp);
    for (LONG i = 0; i < 8; ++i) PmTestMouseMove(aSwp.x + 60 + 20 * i, aSwp.y + 80 + 10 * i);
    PmTestRunQueues();
    // The menu bar's menus opened with the mouse, each closed with Esc.
    bOk &= OpenMenus();
    // Messages through the queue to the application window.
    HWND hWnd = rWin.GethWnd();
    for (ULONG i = 0; i < kMessagesPerCycle; ++i) WinPostMsg(hWnd, WM_USER + 7, MPFROMLONG(i), 0);
    mnMessages += PmTestRunQueues();  // dispatched: the posted ones and what they caused
    PmTestAdvanceClock(100);  // timers (the status bar's clock) on the virtual clock
    Pump();
    if (nCycle % sPrintEvery == 0) bOk &= PrintJob(rWin);
    rPaste.Hide();
    PmTestRunQueues();
    ++mnCycles;
    if (!bOk) std::fprintf(stderr, "soak: cycle %lu did not go as scripted\n", (unsigned long)nCycle);
    return bOk;
  }

  // Opens each of the menu bar's menus in turn by a click on its item and closes it with Esc;
  // FALSE when one did not open or did not close.
  BOOL OpenMenus() {
    MenuBar& rBar = mpMenus->Bar();
    BOOL bOk = TRUE;
    for (ULONG i = 0; i < kMenusPerCycle; ++i) {
      USHORT nId = rBar.GetItemId(USHORT(i % rBar.GetItemCount()));
      PopupMenu* pMenu = rBar.GetPopupMenu(nId);
      HWND hBar = rBar.GethMenu();
      USHORT nPM = SHORT1FROMMR(WinSendMsg(hBar, MM_ITEMIDFROMPOSITION, MPFROMSHORT(rBar.GetItemPos(nId)), MPVOID));
      RECTL aRc{};
      WinSendMsg(hBar, MM_QUERYITEMRECT, MPFROM2SHORT(nPM, FALSE), MPFROMP(&aRc));
      POINTL aPt{(aRc.xLeft + aRc.xRight) / 2, (aRc.yBottom + aRc.yTop) / 2};
      WinMapWindowPoints(hBar, HWND_DESKTOP, &aPt, 1);
      PmTestClick(aPt.x, aPt.y, 1);
      PmTestRunQueues();
      Pump();
      BOOL bOpen = pMenu && WinIsWindowVisible(pMenu->GethMenu());
      Key(VK_ESC);
      Key(VK_ESC);
      Pump();
      bOk &= bOpen && !WinIsWindowVisible(pMenu->GethMenu());
      ++mnMenus;
    }
    return bOk;
  }

  // The three screens through a page queue of two into a PDF file, removed once written.
  BOOL PrintJob(ShowcaseWindow& rWin) {
    std::vector<Bitmap> aPages;
    for (USHORT n = 0; n < 3; ++n) aPages.push_back(rWin.CaptureScreen(n));
    std::string aFile = sOutDir + "/soak.pdf";
    BOOL bOk;
    {
      Printer aPrinter;
      aPrinter.SetPrintFile(String(aFile.c_str()), TRUE);
      aPrinter.SetPageQueueSize(2);
      bOk = aPrinter.StartJob(String("Soak"));
      for (USHORT n = 1; bOk && n <= aPages.size(); ++n) {
        bOk = aPrinter.StartPage();
        PrintScreenPage(aPrinter, aPages[n - 1], n);
        bOk = bOk && aPrinter.EndPage();
      }
      bOk = bOk && aPrinter.EndJob();
      auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (aPrinter.IsPrinting() && std::chrono::steady_clock::now() < giveUp) {
        PmTestAdvanceClock(50);
        Pump();
        if (aPrinter.IsPrinting()) std::this_thread::yield();
      }
      bOk = bOk && !aPrinter.IsPrinting();
    }
    std::error_code ec;
    bOk = bOk && fs::file_size(aFile, ec) > 0;
    fs::remove(aFile, ec);
    ++mnJobs;
    return bOk;
  }
};

void BM_Soak(benchmark::State& state) {
  sOutDir = (fs::temp_directory_path() / ("qx-soak-" + std::to_string(getpid()))).string();
  fs::create_directories(sOutDir);
  ShowcaseWindow::msOutDir = sOutDir;  // the pictures screen writes its PM metafile there
  setenv("PM_PROFILE", (sOutDir + "/user.ini").c_str(), 1);
  PmTestSetVirtualClock(TRUE);
  for (auto _ : state) {
    char aName[] = "soak_bench";
    char* aArgv[] = {aName, nullptr};
    QXMain<SoakApp>(1, aArgv, FALSE);
    sRan = TRUE;
    state.counters["passed"] = sPassed;
    state.counters["cycles"] = double(sCycles);
    state.counters["rss_growth_kib"] = double(sGrowth) / 1024;
    if (!sPassed) state.SkipWithError("a counter did not come back to its baseline");
  }
  std::error_code ec;
  fs::remove_all(sOutDir, ec);
}
BENCHMARK(BM_Soak)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // a long run's tenths as they come
  // Our own flags first; the rest is the benchmark library's.
  std::vector<char*> aArgs;
  for (int i = 0; i < argc; ++i) {
    if (!std::strncmp(argv[i], "--soak_cycles=", 14)) {
      sCycles = ULONG(std::strtoul(argv[i] + 14, nullptr, 10));
      if (!sCycles) sCycles = 1;
    } else if (!std::strncmp(argv[i], "--soak_print_every=", 19)) {
      sPrintEvery = ULONG(std::strtoul(argv[i] + 19, nullptr, 10));
      if (!sPrintEvery) sPrintEvery = 1;
    } else {
      aArgs.push_back(argv[i]);
    }
  }
  int nArgs = int(aArgs.size());
  benchmark::Initialize(&nArgs, aArgs.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return !sRan || sPassed ? 0 : 1;
}
