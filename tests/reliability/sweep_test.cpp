// Allocation-failure sweeps: each scenario runs with its n-th checked allocation failing, for
// n = 1, 2, ... until a run sees no failure. At every n: no crash and no sanitizer report, the
// failure answered through the system's own channel (the resource error, FALSE or an empty
// value, the printer's error handler, the clipboard's answer) or the work done whole, the live
// windows, presentation spaces, bitmaps, fonts, metafiles, shared blocks and files back to what
// they were, and the same scenario run again without a failure succeeding. Leaks are LSan's.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <qx.h>

#include "bmp_fixture.h"
#include "clip_peer.h"
#include "frame/Subsystems.h"
#include "lib_desk.h"
#include "modal_script.h"
#include "metafile/MetaFileImpl.h"
#include "spooler_fixture.h"

namespace {

namespace fs = std::filesystem;

enum class Outcome {
  kDone,      // the work was done whole
  kReported,  // the failure was answered through the system's channel
  kBroken,    // neither: a partial result taken for success, or a failure nobody reported
};

struct Live {
  ULONG mnWindows, mnPS, mnDC, mnFonts, mnBitmaps, mnMetaFiles, mnShared, mnFiles;
  static Live Now() {
    return {PmTestQueryWindowCount(), PmTestQueryPSCount(),     PmTestQueryDCCount(),
            PmTestQueryFontCount(),   PmTestQueryBitmapCount(), PmTestQueryMetaFileCount(),
            PmTestQuerySharedMemCount(), PmTestQueryFileCount()};
  }
  bool operator==(const Live&) const = default;
  std::string Text() const {
    char a[200];
    std::snprintf(a, sizeof a, "windows %lu ps %lu dc %lu fonts %lu bitmaps %lu metafiles %lu "
                  "shared %lu files %lu", (unsigned long)mnWindows, (unsigned long)mnPS,
                  (unsigned long)mnDC, (unsigned long)mnFonts, (unsigned long)mnBitmaps,
                  (unsigned long)mnMetaFiles, (unsigned long)mnShared, (unsigned long)mnFiles);
    return a;
  }
};

// One scenario: Act runs with the switch armed; Prepare and Finish around it without.
struct Scenario {
  virtual ~Scenario() = default;
  virtual void Prepare() {}
  virtual Outcome Act() = 0;
  virtual void Finish() {}
  // Why the last run was broken.
  Outcome Broken(const char* pWhy) {
    maWhy = pWhy;
    return Outcome::kBroken;
  }
  std::string maWhy;
};

// Every n up to kDense, beyond that a sample of about kSampled more spread evenly up to the
// count of a clean run, and then on until a run sees no failure.
constexpr ULONG kDense = 120;
constexpr ULONG kSampled = 80;

Outcome RunOnce(Scenario& r, ULONG nFailAt, BOOL* pFailed) {
  r.Prepare();
  PmTestFailAllocation(nFailAt);
  Outcome e = r.Act();
  *pFailed = PmTestAllocationFailed();
  PmTestFailAllocation(0);
  r.Finish();
  return e;
}

void Sweep(Scenario& r) {
  BOOL bFailed = FALSE;
  // Two clean runs: the first fills what is made once and kept (caches, registered classes),
  // the second counts the allocations and fixes the baseline.
  ASSERT_EQ(RunOnce(r, 0, &bFailed), Outcome::kDone) << r.maWhy;
  ASSERT_EQ(RunOnce(r, 0xFFFFFFFFu, &bFailed), Outcome::kDone) << r.maWhy;
  const ULONG nTotal = PmTestAllocationCount();
  const Live aBase = Live::Now();
  ULONG nStep = nTotal > kDense ? (nTotal - kDense) / kSampled + 1 : 1;
  ULONG nRuns = 0, nReported = 0;
  for (ULONG n = 1;; n += n < kDense ? 1 : nStep) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(nTotal));
    Outcome e = RunOnce(r, n, &bFailed);
    ++nRuns;
    EXPECT_EQ(Live::Now(), aBase) << Live::Now().Text() << " against " << aBase.Text();
    if (!bFailed) {
      EXPECT_EQ(e, Outcome::kDone) << r.maWhy;
      break;
    }
    EXPECT_NE(e, Outcome::kBroken) << r.maWhy;
    if (e == Outcome::kReported) ++nReported;
    // Usable afterwards: the same work without a failure succeeds.
    EXPECT_EQ(RunOnce(r, 0, &bFailed), Outcome::kDone) << "after the failure: " << r.maWhy;
    if (::testing::Test::HasFailure() || n > 4 * nTotal + 100) break;
  }
  std::printf("  %lu checked allocations, %lu runs (every n to %lu, then every %lu), %lu "
              "failures reported, the rest absorbed\n",
              (unsigned long)nTotal, (unsigned long)nRuns, (unsigned long)kDense,
              (unsigned long)nStep, (unsigned long)nReported);
}

// ---- The library over a private spool profile, its errors recorded ----

class App : public Application {
 public:
  void Exception(short nError) override { maErrors.push_back(nError); }
  std::vector<short> maErrors;
};

struct FakeAppWindow {
  HWND mhWnd = 0;
};
HWND FakeWnd(WorkWindow* p) { return reinterpret_cast<FakeAppWindow*>(p)->mhWnd; }
BOOL FakeClose(WorkWindow*) { return TRUE; }
const internal::AppWindowEntries kFakeAppWindow = {FakeWnd, FakeWnd, FakeClose, nullptr};
const internal::Subsystem kFakeFrameWindows = {.mpName = "sweep frame windows",
                                               .mpAppWindow = &kFakeAppWindow};

class AllocSweep : public spooltest::SpoolFixture {
 protected:
  void SetUp() override {
    SpoolFixture::SetUp();
    mpDesk = std::make_unique<qxdesk::LibDesk>("/opt/sweep/bin/sweep", &maApp);
    ASSERT_TRUE(mpDesk->IsStarted());
  }
  void TearDown() override {
    PmTestFailAllocation(0);
    mpDesk.reset();
    SpoolFixture::TearDown();
  }

 public:
  void Pump() {
    QMSG aMsg;
    while (!Data().mbQuitSeen && WinPeekMsg(mpDesk->mhAB, &aMsg, 0, 0, 0, PM_NOREMOVE))
      maApp.Reschedule();
  }
  QXDATA& Data() { return mpDesk->maData; }

  App maApp;
  std::unique_ptr<qxdesk::LibDesk> mpDesk;
};

// ---- A dialog of thirty controls from a resource ----

class ResWindow : public Window {
 public:
  ResWindow(Window* pParent, USHORT nId) : Window(pParent, ResId(nId)) {}
  ULONG ChildCount() const { return mpResChildren ? mpResChildren->Count() : 0; }
  Window* Child(ULONG n) const { return static_cast<Window*>(mpResChildren->GetObject(n)); }
};

TEST_F(AllocSweep, DialogOfThirtyControlsFromAResource) {
  struct S : Scenario {
    App& mrApp;
    std::unique_ptr<Window> mpParent;
    explicit S(App& r) : mrApp(r) {}
    void Prepare() override {
      mrApp.maErrors.clear();
      mpParent = std::make_unique<Window>(nullptr);
    }
    Outcome Act() override {
      ResWindow aDlg(mpParent.get(), 100);
      BOOL bWhole = aDlg.GethWnd() && aDlg.ChildCount() == 30;
      for (ULONG i = 0; bWhole && i < 30; ++i) {
        Window* p = aDlg.Child(i);
        bWhole = p && p->GethWnd() && WinQueryWindow(p->GethWnd(), QW_PARENT) == aDlg.GethWnd();
      }
      if (!mrApp.maErrors.empty()) return Outcome::kReported;
      if (!bWhole) {
        maWhy = "controls missing, no error: " + std::to_string(aDlg.ChildCount()) + " hwnd " +
                std::to_string(aDlg.GethWnd());
        return Outcome::kBroken;
      }
      return Outcome::kDone;
    }
    void Finish() override { mpParent.reset(); }
  } aScenario(maApp);
  Sweep(aScenario);
  EXPECT_EQ(Resource::GetResManager()->GetDepth(), 0);
}

// ---- A bitmap record, its image and ISetBmpData ----

TEST_F(AllocSweep, BitmapRecordAndSetBmpData) {
  struct S : Scenario {
    App& mrApp;
    Bitmap maTarget;
    HBITMAP mhBefore = 0;
    explicit S(App& r) : mrApp(r) {}
    void Prepare() override {
      mrApp.maErrors.clear();
      maTarget = bmptest::MakeBitmap(24, 2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
      mhBefore = maTarget.GethBitmap();
    }
    Outcome Act() override {
      Bitmap aBmp{ResId(USHORT(1))};
      if (!aBmp.GethBitmap()) return Outcome::kReported;  // the empty bitmap
      bmptest::OwnedData aData(IGetBmpData(aBmp));
      if (!aData.maData.mpBits) return Outcome::kReported;  // the empty image
      if (!ISetBmpData(aData.maData.mpPalette, aData.maData.mpBits, maTarget, nullptr, 0))
        return maTarget.GethBitmap() == mhBefore ? Outcome::kReported
                                                  : Broken("refused, target changed");
      bmptest::OwnedData aBack(IGetBmpData(maTarget));
      if (!aBack.maData.mpBits) return Outcome::kReported;
      return bmptest::ImagePels(aBack.maData) == bmptest::ImagePels(aData.maData) &&
                     maTarget.GetSizePixel() == aBmp.GetSizePixel()
                 ? Outcome::kDone
                 : Broken("other pels");
    }
    void Finish() override { maTarget = Bitmap(); }
  } aScenario(maApp);
  Sweep(aScenario);
}

// ---- Importing a PM metafile ----

std::vector<BYTE> ReadBytes(const std::string& rPath) {
  std::ifstream in(rPath, std::ios::binary);
  return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(AllocSweep, ImportingAPMMetaFile) {
  struct S : Scenario {
    std::vector<BYTE> maBytes = ReadBytes(QX_FUZZ_CORPUS "/pm_metafile_import/writer_shapes");
    ULONG mnActions = 0;  // of a clean import
    Outcome Act() override {
      HMF h = PmTestCreateMetaFile(maBytes.data(), ULONG(maBytes.size()));
      if (!h) return Outcome::kReported;
      GDIMetaFile aMtf;
      int nError = internal::ImportPMMetaFile(h, aMtf);
      GpiDeleteMetaFile(h);
      if (nError) return aMtf.GetActionCount() == 0 ? Outcome::kReported : Broken("error, actions");
      if (!mnActions) mnActions = aMtf.GetActionCount();
      return aMtf.GetActionCount() == mnActions ? Outcome::kDone : Broken("other actions");
    }
  } aScenario;
  ASSERT_FALSE(aScenario.maBytes.empty());
  Sweep(aScenario);
  EXPECT_GT(aScenario.mnActions, 3u);
}

// ---- Writing and reading a configuration file ----

std::string ReadText(const std::string& rPath) {
  std::ifstream in(rPath, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(AllocSweep, ConfigurationFileIsTheOldOrTheNew) {
  struct S : Scenario {
    std::string maDir, maPath, maOld = "[Window]\r\nwidth=200\r\nheight=100\r\n", maNew;
    // Made before the switch is armed: the test's own strings are not the library's to fail.
    String maPathName, maGroup = "Window", maWidth = "width", maLeft = "left", ma320 = "320",
                       ma16 = "16";
    void Prepare() override { std::ofstream(maPath, std::ios::binary) << maOld; }
    Outcome Act() override {
      {
        Config aCfg{maPathName};
        aCfg.SetGroup(maGroup);
        aCfg.WriteKey(maWidth, ma320);
        aCfg.WriteKey(maLeft, ma16);
      }
      std::string aNow = ReadText(maPath);
      size_t nFiles = 0;
      for (auto& e : fs::directory_iterator(maDir)) nFiles += e.is_regular_file();
      if (nFiles != 1) return Broken("a temporary file left behind");
      // Each write replaces the whole file: after the first only, or after both.
      Config aRead{maPathName};
      aRead.SetGroup(maGroup);
      String aWidth = aRead.ReadKey(maWidth), aLeft = aRead.ReadKey(maLeft);
      if (maNew.empty() && aWidth == ma320 && aLeft == ma16) maNew = aNow;
      if (aNow == maNew) return Outcome::kDone;
      if (aNow == maOld || aNow.find("left=") == std::string::npos) {
        // Not written (or written up to the first change): the file reads as it stands.
        return aNow == maOld || aNow == "[Window]\r\nwidth=320\r\nheight=100\r\n"
                   ? Outcome::kReported
                   : Broken(("a mix: " + aNow).c_str());
      }
      return Broken(("other text: " + aNow).c_str());
    }
    void Finish() override { std::remove(maPath.c_str()); }
  } aScenario;
  aScenario.maDir = mDir + "/cfg";
  fs::create_directory(aScenario.maDir);
  aScenario.maPath = aScenario.maDir + "/app.ini";
  aScenario.maPathName = String(aScenario.maPath.c_str());
  Sweep(aScenario);
  EXPECT_NE(aScenario.maNew.find("left=16"), std::string::npos);
}

// ---- A print job of three pages through the page queue ----

class LogPrinter : public Printer {
 public:
  void EndPrint() override { ++mnEnds; }
  void Error() override { ++mnErrors; }
  int mnEnds = 0, mnErrors = 0;
};

TEST_F(AllocSweep, ThreePagePrintJobThroughThePageQueue) {
  Queues({{"Small", "Small printer;SMALL;TESTDRV.Small;colour;36,72;*Tiny 40x30 2 2 2 2,A4;"}},
         "SMALL");
  struct S : Scenario {
    AllocSweep& mrTest;
    explicit S(AllocSweep& r) : mrTest(r) {}
    Outcome Act() override {
      ULONG nJobs = PmTestSpoolJobCount();
      LogPrinter aPrinter;
      aPrinter.SetPageQueueSize(2);
      if (!aPrinter.StartJob(String("sweep"))) return Outcome::kReported;
      BOOL bOk = TRUE;
      for (int nPage = 1; nPage <= 3 && bOk; ++nPage) {
        bOk = aPrinter.StartPage();
        if (!bOk) break;
        aPrinter.ChangePen(Pen(Color(COL_BLUE), 2));
        aPrinter.DrawRect(Rectangle(Point(2, 2), Size(30, 20)));
        aPrinter.DrawText(Point(4, 24), String(("Page " + std::to_string(nPage)).c_str()));
        bOk = aPrinter.EndPage();
      }
      BOOL bEnded = bOk ? aPrinter.EndJob() : aPrinter.AbortJob();
      // The end comes through the loop; nothing sleeps (the end timer runs on the clock).
      auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!aPrinter.mnEnds && std::chrono::steady_clock::now() < giveUp) {
        mrTest.Pump();
        PmTestAdvanceClock(50);
        mrTest.Pump();
        if (!aPrinter.mnEnds) std::this_thread::yield();
      }
      if (!aPrinter.mnEnds || aPrinter.IsPrinting()) return Broken("never ended");
      PMSPOOLJOB j{};
      BOOL bJob = PmTestSpoolJobCount() > nJobs && PmTestSpoolJobQuery(PmTestSpoolJobCount() - 1, &j);
      if (bOk && bEnded && aPrinter.mnErrors == 0) {
        return bJob && j.usState == PMSJ_PRINTED && j.cPages == 3 ? Outcome::kDone
                                                                 : Broken("not printed whole");
      }
      // A failure: told (a FALSE or the error handler) and no job left printed as whole.
      if (bJob && j.usState == PMSJ_PRINTED && j.cPages == 3) return Broken("failed, printed");
      return Outcome::kReported;
    }
  } aScenario(*this);
  Sweep(aScenario);
}

// ---- A clipboard copy rendered when another program asks ----

class RenderingClipboard : public Clipboard {
 public:
  explicit RenderingClipboard(const String& rText) : mrText(rText) {}
  void Request() override {
    if (GetRequestFormat() == FORMAT_STRING) mbCopied = CopyString(mrText);
  }
  const String& mrText;
  BOOL mbCopied = FALSE;
};

TEST_F(AllocSweep, ClipboardCopyWithDelayedRendering) {
  internal::AddSubsystem(&kFakeFrameWindows);
  auto pWin = std::make_unique<Window>(nullptr);
  FakeAppWindow aAppWin{pWin->GethWnd()};
  Data().mpAppWin = reinterpret_cast<WorkWindow*>(&aAppWin);
  struct S : Scenario {
    HWND mhApp;
    String maText = "rendered text";  // made before the switch is armed
    std::unique_ptr<cliptest::ClipPeer> mpPeer;
    explicit S(HWND h) : mhApp(h) {}
    void Prepare() override {
      if (!mpPeer) mpPeer = std::make_unique<cliptest::ClipPeer>();
      Finish();
    }
    // The other program empties the clipboard: what it held is given back.
    void Finish() override {
      mpPeer->OpenEmptyOwn();
      mpPeer->Close();
    }
    Outcome Act() override {
      RenderingClipboard aClip(maText);
      Clipboard::Clear();
      if (!Clipboard::CopyRequest(FORMAT_STRING)) return Outcome::kReported;
      WinPostMsg(mhApp, WM_USER + 1, MPVOID, MPVOID);  // the loop closes the clipboard
      PmTestRunQueues();
      std::string aText = mpPeer->Text();
      if (aText == "rendered text") return aClip.mbCopied ? Outcome::kDone : Broken("text, copy FALSE");
      // Not rendered: the copy answered FALSE, and the other program finds no text.
      return aText.empty() && !aClip.mbCopied ? Outcome::kReported
                                              : Broken(("copied, peer got: " + aText).c_str());
    }
  } aScenario(aAppWin.mhWnd);
  Sweep(aScenario);
  aScenario.mpPeer.reset();
  Data().mpAppWin = nullptr;
  pWin.reset();
  internal::RemoveSubsystem(&kFakeFrameWindows);
}

// ---- A drag and drop whose text is rendered when the target asks ----

class DropWin : public Window {
 public:
  DropWin() : Window(nullptr) {}
  BOOL QueryDrop(const DropEvent&) override { return TRUE; }
  BOOL Drop(const DropEvent&) override {
    mbDropped = TRUE;
    maSeen = DragServer::PasteString(0);
    return TRUE;
  }
  BOOL mbDropped = FALSE;
  String maSeen;
};

class RenderingServer : public DragServer {
 public:
  explicit RenderingServer(const String& rText) : mrText(rText) {}
  void Request() override {
    if (GetRequestFormat() == FORMAT_STRING) mbCopied = CopyString(mrText);
  }
  const String& mrText;
  BOOL mbCopied = FALSE;
};

TEST_F(AllocSweep, DragAndDropRenderedOnDemand) {
  struct S : Scenario {
    std::unique_ptr<DropWin> mpA, mpB;
    String maText = "rendered on demand";
    size_t mnSteps = 0;
    static void MoveTo(LONG x, LONG y) { PmTestMouseMove(x, 767 - y); }
    void Prepare() override {
      mpA = std::make_unique<DropWin>();
      mpB = std::make_unique<DropWin>();
      mpA->SetPosSizePixel(Point(0, 0), Size(100, 100));
      mpB->SetPosSizePixel(Point(200, 0), Size(100, 100));
      mpA->Show();
      mpB->Show();
      mpB->EnableDrop();
      PmTestMouseMove(1000, 5);
      PmTestRunQueues();
    }
    Outcome Act() override {
      DragServer::Clear();
      RenderingServer aServer(maText);
      if (!DragServer::CopyRequest(FORMAT_STRING)) return Outcome::kReported;
      DropAction e;
      {
        qxtest::ModalScript aScript;
        aScript.Then([] { MoveTo(250, 30); })
            .Then([] { MoveTo(260, 45); })
            .Then([] { PmTestMouseUp(1); });
        MoveTo(50, 50);
        PmTestMouseDown(1);
        PmTestRunQueues();
        e = mpA->ExecuteDrag(Pointer(POINTERSTYLE_FILE), Pointer(), DRAGOPT_MOVE | DRAGOPT_COPY);
        mnSteps = aScript.Ran();
      }
      PmTestRunQueues();
      if (e == DROPACTION_NONE) return Outcome::kReported;  // the drag did not take place
      if (!mpB->mbDropped) return Broken("an action without a drop");
      if (mpB->maSeen == maText) return aServer.mbCopied ? Outcome::kDone : Broken("text, copy FALSE");
      // The target was told through the empty value; the rendering answered FALSE or the
      // paste found nothing.
      if (mpB->maSeen.Len()) return Broken("another text");
      return Outcome::kReported;
    }
    void Finish() override {
      if (mnSteps < 3) PmTestMouseUp(1);  // the drag did not run its script to the release
      DragServer::Clear();
      mpA.reset();
      mpB.reset();
      PmTestRunQueues();
    }
  } aScenario;
  Sweep(aScenario);
}

}  // namespace
