// Arbitrary bytes as a job set-up record, in a block of exactly its stated total length. An
// inconsistent record is refused with the printer unchanged; an accepted one prints a page.
// The first byte picks the queue.
#include <qx.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "pm/testing.h"
#include "spool_fixture.h"

namespace {

// Aborts in every build, unlike assert, which NDEBUG removes.
void Check(bool ok) {
  if (!ok) std::abort();
}

class App : public Application {};

// Sets up the spooler profile, the message queue and the library once for all inputs. The order
// counts: the profile is written before anything starts, and the data block is filled and handed
// over before InitQX.
struct Library {
  Library() {
    std::string dir = spoolfuzz::ProfilePath();
    // Cuts the file name off, so "/a/b.ini" leaves "/a" and the port lies beside the profile. Both
    // printers name this one port.
    dir = dir.substr(0, dir.rfind('/'));
    mPort = dir + "/port";
    std::string profile = "[PM_SPOOLER]\nPRINTER=TINY;\n[PM_SPOOLER_PRINTER]\nTINY=" + mPort +
                          ";\nMONO=" + mPort + ";\n[PM_SPOOLER_QUEUE]\n"
                          "Tiny=Tiny printer;TINY;TESTDRV.Tiny;colour;30,36;*Tiny 20x15 1 1 1 1,Card 30x20 2 2 2 2;\n"
                          "Mono=Mono printer;MONO;TESTDRV.Mono;mono;30;*Tiny 20x15 1 1 1 1;Roman=Tms Rmn\n";
    spoolfuzz::WriteProfile(profile.data(), profile.size());
    PmTestSetVirtualClock(TRUE);
    mhAB = WinInitialize(0);
    mhMQ = WinCreateMsgQueue(mhAB, 0);
    maData.mhAB = mhAB;
    maData.mhMQ = mhMQ;
    maData.mpApp = &maApp;
    maData.mpAppFileName = "/opt/fuzz/jobsetup";
    SetQXData(&maData);
    Check(InitQX());
  }
  void Pump() {
    // The peek leaves the message in the queue and Reschedule handles it, so the loop ends once
    // nothing is waiting.
    QMSG aMsg;
    while (WinPeekMsg(mhAB, &aMsg, 0, 0, 0, PM_NOREMOVE)) maApp.Reschedule();
  }
  std::string mPort;
  HAB mhAB = 0;
  HMQ mhMQ = 0;
  QXDATA maData{};
  App maApp;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Never deleted, so the library stays up between inputs and no destructor runs at exit.
  static Library* pLib = new Library;
  if (size < 3) return 0;
  const char* pName = data[0] % 2 ? "Mono printer" : "Tiny printer";
  ++data;
  --size;
  // The length is stored low byte first and counts its own two bytes: 0x10, 0x01 means 272. It may
  // not exceed what the input holds.
  size_t nTotal = size_t(data[0] | data[1] << 8);
  if (nTotal < 2 || nTotal > size) return 0;
  JobSetup aRecord;
  Check(aRecord.SetData(data, USHORT(nTotal)));  // exactly the stated length

  Printer aPrinter{String(pName)};
  // Taken before the record is applied, so a refusal can be compared with the untouched state.
  JobSetup aBefore;
  Check(aPrinter.GetJobSetup(&aBefore));
  Size aSize = aPrinter.GetOutputSizePixel();
  if (!aPrinter.SetJobSetup(&aRecord)) {
    JobSetup aAfter;
    Check(aPrinter.GetJobSetup(&aAfter));
    Check(aAfter == aBefore && aAfter.GetSize() == aBefore.GetSize());
    Check(aPrinter.GetOutputSizePixel() == aSize);
  } else {
    JobSetup aAfter;
    Check(aPrinter.GetJobSetup(&aAfter));
    // An accepted record must come back byte for byte, not merely with the same meaning.
    Check(aAfter.GetSize() == nTotal && std::memcmp(aAfter.GetData(), data, nTotal) == 0);
  }
  Size aOut = aPrinter.GetOutputSizePixel();
  Check(aOut.Width() > 0 && aOut.Height() > 0 && aOut.Width() <= 60 && aOut.Height() <= 60);
  Check(aPrinter.StartJob(String("fuzz")));
  Check(aPrinter.StartPage());
  aPrinter.DrawRect(Rectangle(Point(0, 0), aOut));
  aPrinter.DrawText(Point(1, 1), String("Ag"));
  Check(aPrinter.EndPage());
  Check(aPrinter.EndJob());
  // The clock moves before the queue is pumped, so timers due by then can finish the job before
  // IsPrinting is asked.
  PmTestAdvanceClock(50);
  pLib->Pump();
  Check(!aPrinter.IsPrinting());
  std::error_code ec;
  // Clears the output for the next input; with the error code, a failure does not throw.
  std::filesystem::remove_all(pLib->mPort, ec);
  return 0;
}
