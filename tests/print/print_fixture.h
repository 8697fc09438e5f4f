// The library started over a private spool profile, and a printer that records what its
// handlers see.
#pragma once
#include <qx.h>

#include <string>
#include <vector>

#include "spooler_fixture.h"

namespace printtest {

// Jobs are drawn on small rasters to keep the tests quick.
const std::pair<std::string, std::string> kSmall = {
    "Small", "Small printer;SMALL;TESTDRV.Small;colour;36,72;*Tiny 40x30 2 2 2 2,A4;"};
const std::pair<std::string, std::string> kMono = {
    "Mono", "Mono printer;MONO1;TESTDRV.Mono;mono;36;*Tiny 40x30 2 2 2 2;Roman=Tms Rmn"};

// Records the handler calls: "start", "page <n>", "end", "error".
class LogPrinter : public Printer {
 public:
  LogPrinter() = default;
  explicit LogPrinter(const String& rName) : Printer(rName) {}
  void StartPrint() override { maLog.push_back("start"); }
  void EndPrint() override { maLog.push_back("end"); ++mnEnds; }
  void PrintPage() override { maLog.push_back("page " + std::to_string(GetCurPrintPage())); }
  void Error() override { maLog.push_back("error"); }
  std::vector<std::string> maLog;
  int mnEnds = 0;
};

class PrintTest : public spooltest::SpoolFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Processes what is waiting through the library's loop step.
  void Pump();
  // Waits (blocking on the queue, no clock involved) until the printer's job has ended:
  // its end timer is served by advancing the virtual clock.
  void WaitEnd(LogPrinter& rPrinter);
  // The job log's last entry.
  PMSPOOLJOB LastJob() const;
  // A drawing with pens, brushes, text and a clip, the same on every kind of printer.
  static void DrawPage(OutputDevice& rDev, int nPage);

  class App : public Application {};
  HAB mhAB = 0;
  HMQ mhMQ = 0;
  QXDATA maData{};
  App maApp;
};

}  // namespace printtest
