// Print jobs: direct and queued through the print thread into PDF files, their handlers and
// end timer, aborts and failures, the preview marker job, and the page queue under load.
#include <atomic>
#include <random>

#include "print_fixture.h"

namespace printtest {
namespace {

using Jobs = PrintTest;

std::vector<std::string> PagePngFiles(const std::vector<std::string>& files, ULONG nJob) {
  std::vector<std::string> out;
  std::string prefix = "job" + std::to_string(nJob) + "-page";
  for (const std::string& f : files)
    if (f.rfind(prefix, 0) == 0) out.push_back(f);
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(Jobs, DirectJobTwoPages) {
  Queues({kSmall}, "SMALL");
  LogPrinter aPrinter;
  ASSERT_TRUE(aPrinter.SetCopyCount(3, FALSE));
  ASSERT_TRUE(aPrinter.StartJob(String("direct")));
  EXPECT_FALSE(aPrinter.StartJob(String("again")));
  EXPECT_TRUE(aPrinter.IsJobActive());
  for (int n = 1; n <= 2; ++n) {
    ASSERT_TRUE(aPrinter.StartPage());
    DrawPage(aPrinter, n);
    ASSERT_TRUE(aPrinter.EndPage());
  }
  ASSERT_TRUE(aPrinter.EndJob());
  // EndPrint comes from the timer service 50 ms later, never inside EndJob.
  EXPECT_EQ(aPrinter.mnEnds, 0);
  EXPECT_TRUE(aPrinter.IsPrinting());
  PmTestAdvanceClock(49);
  Pump();
  EXPECT_EQ(aPrinter.mnEnds, 0);
  PmTestAdvanceClock(1);
  Pump();
  EXPECT_EQ(aPrinter.maLog, (std::vector<std::string>{"start", "page 1", "page 2", "page 2",
                                                      "page 3", "page 3", "end"}));
  EXPECT_FALSE(aPrinter.IsPrinting());
  PMSPOOLJOB j = LastJob();
  EXPECT_EQ(j.usState, PMSJ_PRINTED);
  EXPECT_STREQ(j.szJobName, "direct");
  EXPECT_EQ(j.cPages, 2u);  // no eject before the first page
  EXPECT_EQ(j.cCopies, 3u);
  std::vector<spooltest::PdfPage> aPages;
  ASSERT_TRUE(spooltest::ReadPdf(j.szFile, &aPages));
  EXPECT_EQ(aPages.size(), 6u);
  // The printer is idle again: a new job starts.
  EXPECT_TRUE(aPrinter.StartJob(String("next")));
  EXPECT_TRUE(aPrinter.AbortJob());
}

// The queued job's pages, played on the print thread, are the direct job's pixel for pixel;
// page 2 begins with the attributes in force when it began.
TEST_F(Jobs, QueuedPagesEqualDirect) {
  Queues({kSmall}, "SMALL");
  std::string aPngs = PagePngs();
  auto Print = [&](USHORT nQueue, const char* pName) {
    LogPrinter aPrinter;
    aPrinter.SetPageQueueSize(nQueue);
    EXPECT_TRUE(aPrinter.StartJob(String(pName)));
    EXPECT_TRUE(aPrinter.StartPage());
    DrawPage(aPrinter, 1);
    aPrinter.ChangePen(Pen(Color(COL_MAGENTA), 3));  // carried into page 2
    EXPECT_TRUE(aPrinter.EndPage());
    EXPECT_TRUE(aPrinter.StartPage());
    aPrinter.DrawLine(Point(0, 30), Point(50, 30));
    // The job ends with its page still open: the page is queued and printed.
    EXPECT_TRUE(aPrinter.EndJob());
    WaitEnd(aPrinter);
    EXPECT_EQ(aPrinter.mnEnds, 1);
    EXPECT_EQ(aPrinter.maLog.front(), "start");
    EXPECT_EQ(aPrinter.maLog.back(), "end");
    EXPECT_FALSE(aPrinter.IsPrinting());
    return PmTestSpoolJobCount() - 1;
  };
  ULONG nDirect = Print(0, "direct");
  ULONG nQueued = Print(2, "queued");
  PMSPOOLJOB j{};
  ASSERT_TRUE(PmTestSpoolJobQuery(nQueued, &j));
  EXPECT_EQ(j.usState, PMSJ_PRINTED);
  EXPECT_EQ(j.cPages, 2u);
  EXPECT_EQ(GetQXData()->mnPrintThreads, 0);
  std::vector<std::string> aFiles = Files(aPngs);
  std::vector<std::string> a = PagePngFiles(aFiles, nDirect), b = PagePngFiles(aFiles, nQueued);
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(a[i]);
    EXPECT_EQ(ReadFile(aPngs + "/" + a[i]), ReadFile(aPngs + "/" + b[i]));
  }
}

// Page queue size 2: printing begins once the second page is queued; the handlers then see
// the queue printer's pages.
TEST_F(Jobs, QueuedJobWaitsForTheQueue) {
  Queues({kSmall}, "SMALL");
  LogPrinter aPrinter;
  aPrinter.SetPageQueueSize(2);
  ASSERT_TRUE(aPrinter.StartJob(String("queued")));
  EXPECT_TRUE(aPrinter.IsPrinting());
  EXPECT_EQ(aPrinter.maLog, (std::vector<std::string>{"start", "page 1", "page 1"}));
  ASSERT_TRUE(aPrinter.StartPage());
  DrawPage(aPrinter, 1);
  ASSERT_TRUE(aPrinter.EndPage());
  // One page queued: the thread waits for a second one.
  EXPECT_EQ(LastJob().cPages, 0u);
  for (int n = 2; n <= 3; ++n) {
    ASSERT_TRUE(aPrinter.StartPage());
    DrawPage(aPrinter, n);
    ASSERT_TRUE(aPrinter.EndPage());
  }
  ASSERT_TRUE(aPrinter.EndJob());
  WaitEnd(aPrinter);
  EXPECT_EQ(aPrinter.mnEnds, 1);
  EXPECT_EQ(LastJob().cPages, 3u);
  EXPECT_EQ(LastJob().usState, PMSJ_PRINTED);
  EXPECT_EQ(aPrinter.maLog, (std::vector<std::string>{"start", "page 1", "page 1", "page 2",
                                                      "page 2", "page 3", "page 3", "page 4",
                                                      "page 4", "end"}));
}

TEST_F(Jobs, AbortWhileDraining) {
  Queues({kSmall}, "SMALL");
  LogPrinter aPrinter;
  aPrinter.SetPageQueueSize(50);  // nothing prints before EndJob
  ASSERT_TRUE(aPrinter.StartJob(String("aborted")));
  for (int n = 1; n <= 20; ++n) {
    ASSERT_TRUE(aPrinter.StartPage());
    DrawPage(aPrinter, n);
    ASSERT_TRUE(aPrinter.EndPage());
  }
  ASSERT_TRUE(aPrinter.EndJob());
  EXPECT_FALSE(aPrinter.IsJobActive());
  EXPECT_TRUE(aPrinter.AbortJob());
  WaitEnd(aPrinter);
  EXPECT_EQ(aPrinter.mnEnds, 1);
  EXPECT_EQ(LastJob().usState, PMSJ_ABORTED);
  EXPECT_TRUE(Files(Port("SMALL")).empty());
  EXPECT_FALSE(aPrinter.AbortJob());
  // A direct job aborted: no end of the document, EndPrint after the timer.
  LogPrinter aDirect;
  ASSERT_TRUE(aDirect.StartJob(String("direct")));
  ASSERT_TRUE(aDirect.StartPage());
  ASSERT_TRUE(aDirect.AbortJob());
  EXPECT_FALSE(aDirect.IsPrinting());
  WaitEnd(aDirect);
  EXPECT_EQ(aDirect.mnEnds, 1);
  EXPECT_EQ(LastJob().usState, PMSJ_ABORTED);
  EXPECT_TRUE(Files(Port("SMALL")).empty());
}

// A job the spooler could not write is reported through Error, not as printed; direct and
// through the print thread (where the owner hears of it, on the application's thread).
TEST_F(Jobs, FailedWriteIsAnError) {
  Queues({kSmall}, "SMALL");
  for (USHORT nQueue : {USHORT(0), USHORT(1)}) {
    SCOPED_TRACE(nQueue);
    PmTestFailWritesAfter(10);
    LogPrinter aPrinter;
    aPrinter.SetPageQueueSize(nQueue);
    ASSERT_TRUE(aPrinter.StartJob(String("fails")));
    ASSERT_TRUE(aPrinter.StartPage());
    DrawPage(aPrinter, 1);
    ASSERT_TRUE(aPrinter.EndPage());
    ASSERT_TRUE(aPrinter.EndJob());
    WaitEnd(aPrinter);
    PmTestFailWritesAfter(ULONG(-1));
    ASSERT_GE(aPrinter.maLog.size(), 2u);
    EXPECT_EQ(aPrinter.maLog[aPrinter.maLog.size() - 2], "error");
    EXPECT_EQ(aPrinter.maLog.back(), "end");
    EXPECT_EQ(LastJob().usState, PMSJ_FAILED);
  }
}

// The preview's job only records: no queue printer, no thread, the pages reach InsertNewPage.
TEST_F(Jobs, PreviewMarkerJobRecordsOnly) {
  Queues({kSmall}, "SMALL");
  struct Recorder : LogPrinter {
    void InsertNewPage(PageMetaFile* p) override {
      if (p == PAGEMETAFILE_END) {
        ++mnEndMarkers;
        return;
      }
      maPages.push_back(p->mnPage);
      mnActions += p->maMtf.GetActionCount();
      delete p;
    }
    std::vector<USHORT> maPages;
    ULONG mnActions = 0;
    int mnEndMarkers = 0;
  } aPrinter;
  aPrinter.SetPageQueueSize(1);
  ULONG nJobs = PmTestSpoolJobCount();
  ASSERT_TRUE(aPrinter.StartJob(String(PRINTER_PREVIEW_JOB)));
  EXPECT_FALSE(aPrinter.IsPrinting());
  for (int n = 1; n <= 2; ++n) {
    ASSERT_TRUE(aPrinter.StartPage());
    DrawPage(aPrinter, n);
    ASSERT_TRUE(aPrinter.EndPage());
  }
  ASSERT_TRUE(aPrinter.EndJob());
  EXPECT_EQ(aPrinter.maPages, (std::vector<USHORT>{1, 3}));
  EXPECT_GT(aPrinter.mnActions, 10u);
  EXPECT_EQ(aPrinter.mnEndMarkers, 1);
  EXPECT_EQ(PmTestSpoolJobCount(), nJobs);
  EXPECT_EQ(GetQXData()->mnPrintThreads, 0);
  EXPECT_TRUE(aPrinter.maLog.empty());
}

// A printer destroyed while its queue printer still prints: the thread is stopped and waited
// for first, and nothing is left behind. (A derived printer must end its job in its own
// destructor: its handlers would otherwise run on a half-destroyed object.)
TEST_F(Jobs, DestroyedWhilePrinting) {
  Queues({kSmall}, "SMALL");
  struct Pages : LinkHdl {
    long Page(Printer*) { return ++mnPages; }
    std::atomic<int> mnPages{0};
  } aPages;
  {
    Printer aPrinter;
    aPrinter.ChangePrintPageHdl(LINK(&aPages, Pages, Page));
    aPrinter.SetPageQueueSize(1);
    ASSERT_TRUE(aPrinter.StartJob(String("gone")));
    for (int n = 1; n <= 5; ++n) {
      ASSERT_TRUE(aPrinter.StartPage());
      DrawPage(aPrinter, n);
      ASSERT_TRUE(aPrinter.EndPage());
    }
    ASSERT_TRUE(aPrinter.EndJob());
  }
  EXPECT_EQ(GetQXData()->mnPrintThreads, 0);
  EXPECT_GE(aPages.mnPages, 2);
  // The end the thread may have handed over finds no printer any more.
  Pump();
  PmTestAdvanceClock(100);
  Pump();
  PMSPOOLJOB j = LastJob();
  EXPECT_NE(j.usState, PMSJ_OPEN);
  if (j.usState != PMSJ_PRINTED) {
    EXPECT_TRUE(Files(Port("SMALL")).empty());
  }
}

// Many pages through the page queue with aborts at random points, while the application
// thread paints with the same pens and fonts the pages share.
TEST_F(Jobs, PageQueueUnderLoad) {
  Queues({kSmall}, "SMALL");
  VirtualDevice aScreen;
  aScreen.SetOutputSizePixel(Size(60, 40));
  std::mt19937 aRandom(37);
  Pen aPen(Color(COL_BLUE), 2);
  Font aFont(String("Helv"), Size(0, 10));
  int nJobs = 0;
  for (int nJob = 0; nJob < 60; ++nJob) {
    LogPrinter aPrinter;
    aPrinter.SetPageQueueSize(USHORT(1 + aRandom() % 3));
    ASSERT_TRUE(aPrinter.StartJob(String("load")));
    int nPages = 10 + int(aRandom() % 20), nAbortAt = int(aRandom() % 40);
    BOOL bAborted = FALSE;
    for (int n = 0; n < nPages && !bAborted; ++n) {
      ASSERT_TRUE(aPrinter.StartPage());
      aPrinter.ChangePen(aPen);
      aPrinter.ChangeFont(aFont);
      DrawPage(aPrinter, n);
      ASSERT_TRUE(aPrinter.EndPage());
      aScreen.ChangePen(aPen);
      aScreen.ChangeFont(aFont);
      DrawPage(aScreen, n);
      if (n == nAbortAt) bAborted = aPrinter.AbortJob();
    }
    if (!bAborted) {
      ASSERT_TRUE(aPrinter.EndJob());
      if (aRandom() % 2) aPrinter.AbortJob();
    }
    WaitEnd(aPrinter);
    ASSERT_EQ(aPrinter.mnEnds, 1);
    ++nJobs;
  }
  EXPECT_EQ(nJobs, 60);
  EXPECT_EQ(GetQXData()->mnPrintThreads, 0);
  EXPECT_FALSE(IsMultiThreadEnabled() != TRUE);  // InitQX's setting is given back
}

}  // namespace
}  // namespace printtest
