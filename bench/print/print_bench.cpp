// 100 pages of mixed drawing printed through the page queue (recorded on the application's
// thread, played on the print thread) beside the same pages printed direct, in the same run:
//   speed_vs_ref    direct job time / queued job time (throughput; the target is >= 0.9)
//   app_time_ratio  the application's time in the queued job / the direct job time (the
//                   application is free while the thread prints; the target is <= 0.3)
// and a soak: 10k print-to-file jobs on a small form; RSS growth, temporary files left and
// print threads still counted afterwards.
#include <qx.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "pm/testing.h"

namespace {

namespace fs = std::filesystem;

class App : public Application {};

struct Library {
  std::string dir;
  HAB mhAB = 0;
  HMQ mhMQ = 0;
  QXDATA maData{};
  App maApp;
  Library() {
    char tmpl[] = "/tmp/qx-print-bench-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    dir = tmpl;
    setenv("PM_PROFILE", (dir + "/user.ini").c_str(), 1);
    setenv("PM_SYSPROFILE", (dir + "/system.ini").c_str(), 1);
    std::ofstream(dir + "/system.ini") << "";
    std::ofstream(dir + "/user.ini")
        << "[PM_SPOOLER]\nPRINTER=BENCH;\n[PM_SPOOLER_PRINTER]\nBENCH=" << dir << "/out;\n"
        << "TINY=" << dir << "/out;\n"
        << "[PM_SPOOLER_QUEUE]\nBench=Bench;BENCH;BENCH.A5;colour;100;*A5 148x210 5 5 5 5;\n"
        << "Tiny=Tiny;TINY;BENCH.Tiny;colour;30;*Small 30x20 1 1 1 1;\n";
    PmTestSetVirtualClock(TRUE);
    mhAB = WinInitialize(0);
    mhMQ = WinCreateMsgQueue(mhAB, 0);
    maData.mhAB = mhAB;
    maData.mhMQ = mhMQ;
    maData.mpApp = &maApp;
    maData.mpAppFileName = "/opt/bench/print";
    SetQXData(&maData);
    if (!InitQX()) std::abort();
  }
  ~Library() {
    DeInitQX();
    SetQXData(nullptr);
    WinDestroyMsgQueue(mhMQ);
    WinTerminate(mhAB);
    fs::remove_all(dir);
  }
  void Pump() {
    QMSG aMsg;
    while (WinPeekMsg(mhAB, &aMsg, 0, 0, 0, PM_NOREMOVE)) maApp.Reschedule();
  }
  // Until the job has ended: the handed-over end is waited for on the queue, the end timer
  // served on the virtual clock.
  void WaitEnd(Printer& rPrinter) {
    for (;;) {
      Pump();
      if (!rPrinter.IsPrinting()) return;
      PmTestAdvanceClock(50);
      Pump();
      if (!rPrinter.IsPrinting()) return;
      WinWaitMsg(mhAB, 0, 0);
    }
  }
};

Library& Lib() {
  static Library s;
  return s;
}

void Page(OutputDevice& d, int nPage) {
  static const Font aFont(String("Helv"), Size(0, 40));
  d.ChangeMapMode(MapMode(MAP_10TH_MM));
  for (int i = 0; i < 12; ++i) {
    short x = short(50 + i * 97 % 1200), y = short(50 + i * 131 % 1800);
    d.ChangePen(Pen(Color(i % 2 ? COL_RED : COL_BLUE), USHORT(i % 3)));
    d.ChangeFillInBrush(Brush(Color(i % 3 ? COL_YELLOW : COL_LIGHTGREEN), BRUSH_SOLID));
    d.DrawRect(Rectangle(Point(x, y), Size(200, 120)));
    d.DrawEllipse(Rectangle(Point(short(x + 20), short(y + 20)), Size(160, 80)));
    d.DrawLine(Point(x, y), Point(short(x + 300), short(y + 200)));
  }
  d.ChangeFont(aFont);
  for (int i = 0; i < 10; ++i)
    d.DrawText(Point(80, short(100 + i * 150)), String(("Page " + std::to_string(nPage)).c_str()));
}

// Answers the application's time (StartJob to EndJob) and the whole job's (to its end).
void PrintJob(USHORT nQueue, int nPages, double& rApp, double& rTotal) {
  Library& l = Lib();
  Printer aPrinter;
  aPrinter.SetPageQueueSize(nQueue);
  auto a = qxbench::Clock::now();
  if (!aPrinter.StartJob(String("bench"))) std::abort();
  for (int n = 1; n <= nPages; ++n) {
    aPrinter.StartPage();
    Page(aPrinter, n);
    aPrinter.EndPage();
  }
  aPrinter.EndJob();
  auto b = qxbench::Clock::now();
  l.WaitEnd(aPrinter);
  auto c = qxbench::Clock::now();
  rApp = qxbench::Seconds(a, b);
  rTotal = qxbench::Seconds(a, c);
  for (auto& e : fs::directory_iterator(l.dir + "/out")) fs::remove(e.path());
}

void BM_QueuedVsDirect(benchmark::State& state) {
  const int nPages = int(state.range(0));
  double tQueued = 0, tDirect = 0, tApp = 0;
  double w0 = 0, w1 = 0;
  PrintJob(0, 5, w0, w1);  // warm: fonts and glyphs are cached for both
  PrintJob(4, 5, w0, w1);
  for (auto _ : state) {
    double app = 0, total = 0, dApp = 0, dTotal = 0;
    PrintJob(4, nPages, app, total);
    PrintJob(0, nPages, dApp, dTotal);
    tQueued += total;
    tApp += app;
    tDirect += dTotal;
    state.SetIterationTime(total);
  }
  state.counters["speed_vs_ref"] = tQueued > 0 ? tDirect / tQueued : 0;
  state.counters["app_time_ratio"] = tDirect > 0 ? tApp / tDirect : 0;
  state.counters["pages_per_s"] = nPages * double(state.iterations()) / std::max(tQueued, 1e-12);
}
BENCHMARK(BM_QueuedVsDirect)->Arg(100)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

long RssKb() {
  std::ifstream in("/proc/self/statm");
  long nPages = 0, nRss = 0;
  in >> nPages >> nRss;
  return nRss * 4;
}

void BM_PrintToFileSoak(benchmark::State& state) {
  Library& l = Lib();
  const int nJobs = int(state.range(0));
  std::string aFile = l.dir + "/soak.pdf";
  long nRssAfterWarmUp = 0, nRssEnd = 0;
  for (auto _ : state) {
    for (int i = 0; i < nJobs; ++i) {
      Printer aPrinter{String("Tiny")};
      aPrinter.SetPrintFile(String(aFile.c_str()), TRUE);
      aPrinter.SetPageQueueSize(USHORT(i % 2));  // every other job through the print thread
      if (!aPrinter.StartJob(String("soak"))) std::abort();
      aPrinter.StartPage();
      aPrinter.DrawRect(Rectangle(Point(0, 0), Size(20, 10)));
      aPrinter.EndPage();
      aPrinter.EndJob();
      l.WaitEnd(aPrinter);
      fs::remove(aFile);
      if (i == 200) nRssAfterWarmUp = RssKb();
    }
    nRssEnd = RssKb();
  }
  size_t nLeft = 0;
  for (auto& e : fs::recursive_directory_iterator(l.dir))
    if (e.path().filename().string().rfind(".", 0) == 0) ++nLeft;
  state.counters["rss_growth_kb"] = double(nRssEnd - nRssAfterWarmUp);
  state.counters["temp_files_left"] = double(nLeft);
  state.counters["print_threads"] = double(GetQXData()->mnPrintThreads);
  state.counters["jobs_per_s"] = benchmark::Counter(double(nJobs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintToFileSoak)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
