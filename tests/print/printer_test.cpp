// The printer list, choosing printers, job set-up records and the settings of a printer.
#include <cstring>

#include "print_fixture.h"

namespace printtest {
namespace {

using PrinterList = PrintTest;

// The profile names the default by its port, MONO1, while the answer is the printer name that goes
// with that port. The list keeps the order in which the queues were given, and an index equal to
// the count gives an empty name.
TEST_F(PrinterList, SystemReadsTheQueues) {
  Queues({kSmall, kMono}, "MONO1");
  EXPECT_EQ(System::GetPrinterCount(), 2);
  EXPECT_STREQ(System::GetPrinterName(0).GetStr(), "Small printer");
  EXPECT_STREQ(System::GetPrinterName(1).GetStr(), "Mono printer");
  EXPECT_STREQ(System::GetPrinterName(2).GetStr(), "");
  EXPECT_STREQ(System::GetDefaultPrinterName().GetStr(), "Mono printer");
  // The six fields of an entry.
  Container* p = GetQXData()->mpPrinterList;
  ASSERT_NE(p, nullptr);
  // The list holds String objects behind an untyped container, hence the cast. The profile's
  // "TESTDRV.Mono" shows up split at the dot into separate fields, and the port is expanded to the
  // path Port returns.
  std::string aEntry = static_cast<String*>(p->GetObject(1))->GetStr();
  EXPECT_EQ(aEntry, "Mono printer;MONO1;Mono;TESTDRV;" + Port("MONO1") + ";Mono");
  // A default device that is not listed gives no default printer name.
  Queues({kSmall}, "LPT9");
  EXPECT_STREQ(System::GetDefaultPrinterName().GetStr(), "");
}

// With no queue at all a Printer can still be constructed: its names are empty, its sizes are
// zero, and a job is refused without its name being kept.
TEST_F(PrinterList, NoPrinters) {
  Profile("");
  EXPECT_EQ(System::GetPrinterCount(), 0);
  EXPECT_STREQ(System::GetDefaultPrinterName().GetStr(), "");
  Printer aPrinter;
  EXPECT_STREQ(aPrinter.GetPrinterName().GetStr(), "");
  EXPECT_STREQ(aPrinter.GetDriverName().GetStr(), "");
  EXPECT_STREQ(aPrinter.GetPrintDeviceName().GetStr(), "");
  EXPECT_EQ(aPrinter.GetJobSetupSize(), 0);
  EXPECT_EQ(aPrinter.GetOutputSizePixel(), Size(0, 0));
  JobSetup aSetup;
  EXPECT_FALSE(aPrinter.GetJobSetup(&aSetup));
  EXPECT_FALSE(aPrinter.StartJob(String("nothing")));
  EXPECT_STREQ(aPrinter.GetJobName().GetStr(), "");
}

TEST_F(PrinterList, ChoosingPrinters) {
  Queues({kSmall, kMono}, "SMALL");
  Printer aDefault;
  EXPECT_TRUE(aDefault.IsDefPrinter());
  EXPECT_STREQ(aDefault.GetPrinterName().GetStr(), "Small printer");
  EXPECT_STREQ(aDefault.GetQueueName().GetStr(), "Small");
  EXPECT_EQ(aDefault.GetJobSetupSize(), JOBSETUP_HEADER + DRIVDATA_SIZE);
  // Tiny 40 x 30 mm at 36 dpi with 2 mm margins.
  EXPECT_EQ(aDefault.GetPaperSizePixel(), Size(55, 41));  // at the 35 pels per inch the map modes see
  // The margins come off before the conversion: 40 - 2 - 2 = 36 mm at 36 dpi is 51.02 pels, and 30
  // - 2 - 2 = 26 mm is 36.85, rounded to 37.
  EXPECT_EQ(aDefault.GetOutputSizePixel(), Size(51, 37));
  Printer aMono(String("Mono printer"));
  EXPECT_FALSE(aMono.IsDefPrinter());
  EXPECT_STREQ(aMono.GetDriverName().GetStr(), "TESTDRV");
  EXPECT_STREQ(aMono.GetDeviceName().GetStr(), "Mono");
  EXPECT_STREQ(aMono.GetPortName().GetStr(), Port("MONO1").c_str());
  // An unknown name falls back to the default printer, whose name replaces it.
  Printer aOther(String("nonexistent"));
  // The flag tells how the printer was chosen, not where it ended up: asking for a name clears it
  // even when the fallback lands on the default queue.
  EXPECT_FALSE(aOther.IsDefPrinter());
  EXPECT_STREQ(aOther.GetPrinterName().GetStr(), "Small printer");
  EXPECT_TRUE(aOther.SelectPrinter(String("Mono printer")));
  EXPECT_STREQ(aOther.GetQueueName().GetStr(), "Mono");
}

TEST_F(PrinterList, JobSetupRecords) {
  Queues({kSmall, kMono}, "SMALL");
  JobSetup aDefault;
  EXPECT_EQ(aDefault.GetSize(), 165);
  for (USHORT i = 0; i < 165; ++i) ASSERT_EQ(aDefault.GetData()[i], 0);

  Printer aSmall;
  JobSetup aSetup;
  ASSERT_TRUE(aSmall.GetJobSetup(&aSetup));
  const BYTE* p = aSetup.GetData();
  // Both header words are stored low byte first; the shift binds tighter than the or, so bytes 4
  // and 1 would read as 4 + 256 = 260.
  EXPECT_EQ(p[0] | p[1] << 8, JOBSETUP_HEADER + DRIVDATA_SIZE);
  EXPECT_EQ(p[2] | p[3] << 8, JOBSETUP_SYSTEM);
  EXPECT_STREQ(reinterpret_cast<const char*>(p + 4), "Small printer");
  EXPECT_STREQ(reinterpret_cast<const char*>(p + 68), "Small");
  EXPECT_STREQ(reinterpret_cast<const char*>(p + 132), "TESTDRV");
  // Taken before SetJobSetup sees the record, so it also serves below as the yardstick for the
  // state that refused records must leave alone.
  JobSetup aCopy = aSetup;
  EXPECT_TRUE(aSmall.SetJobSetup(&aSetup));
  EXPECT_TRUE(aCopy == aSetup);

  // Bytes behind a name's zero do not count.
  JobSetup aTail = aSetup;
  // The name starts at byte 4 and "Small printer" has 13 characters, so its zero is at byte 17;
  // byte 44 is behind it but still before the next name at 68.
  aTail.GetData()[4 + 40] = 'x';
  EXPECT_FALSE(std::memcmp(aTail.GetData(), aSetup.GetData(), aSetup.GetSize()) == 0);
  EXPECT_TRUE(aTail == aSetup);
  // Flipping one bit changes the byte whatever value the driver left there.
  aTail.GetData()[JOBSETUP_HEADER + 50] ^= 1;  // driver data does
  EXPECT_TRUE(aTail != aSetup);

  // Another driver's record, and records that do not hold together: refused, unchanged.
  Printer aMono(String("Mono printer"));
  JobSetup aMonoSetup;
  ASSERT_TRUE(aMono.GetJobSetup(&aMonoSetup));
  EXPECT_FALSE(aSmall.SetJobSetup(&aMonoSetup));
  struct Case {
    const char* what;
    void (*spoil)(std::vector<BYTE>&);
  };
  const Case cases[] = {
      {"shorter than the header", [](std::vector<BYTE>& v) { v.resize(100); v[0] = 100; v[1] = 0; }},
      {"total length disagrees", [](std::vector<BYTE>& v) { v[0] ^= 1; }},
      {"driver data's length word", [](std::vector<BYTE>& v) { v[JOBSETUP_HEADER] = 60; }},
      {"name without its zero", [](std::vector<BYTE>& v) { std::memset(&v[68], 'a', 32); }},
      {"another length", [](std::vector<BYTE>& v) {
         // Both length words are brought into line with the four extra bytes, so the record agrees
         // with itself and only its size is wrong. Writing the low bytes is enough as long as the
         // addition does not carry into the high ones.
         v.resize(v.size() + 4);
         v[0] = BYTE(v.size());
         v[JOBSETUP_HEADER] = BYTE(v.size() - JOBSETUP_HEADER);
       }},
      {"driver data the spooler refuses", [](std::vector<BYTE>& v) { v[JOBSETUP_HEADER + 40] = 99; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case spoils a fresh copy of the good record, so the faults do not add up.
    std::vector<BYTE> aBytes(aSetup.GetData(), aSetup.GetData() + aSetup.GetSize());
    c.spoil(aBytes);
    JobSetup aBad;
    // SetData takes the spoiled bytes as they are; the refusal has to come from the printer.
    ASSERT_TRUE(aBad.SetData(aBytes.data(), USHORT(aBytes.size())));
    EXPECT_FALSE(aSmall.SetJobSetup(&aBad));
    JobSetup aNow;
    ASSERT_TRUE(aSmall.GetJobSetup(&aNow));
    EXPECT_TRUE(aNow == aCopy);
    EXPECT_EQ(aSmall.GetOutputSizePixel(), Size(51, 37));
  }
}

TEST_F(PrinterList, Settings) {
  Queues({kSmall}, "SMALL");
  Printer aPrinter;
  EXPECT_FALSE(aPrinter.SetQuality(QUALITY_HIGH));
  EXPECT_FALSE(aPrinter.SetOrientation(ORIENTATION_LANDSCAPE));
  // Even index 0 is refused and has no name, so callers cannot count on a first bin.
  EXPECT_FALSE(aPrinter.SetPaperBin(0));
  EXPECT_STREQ(aPrinter.GetPaperBinName(0).GetStr(), "");
  EXPECT_TRUE(aPrinter.SetCopyCount(3, TRUE));
  EXPECT_EQ(aPrinter.GetCopyCount(), 3);
  EXPECT_TRUE(aPrinter.IsCollateCopy());
  aPrinter.SetPageQueueSize(2);
  EXPECT_EQ(aPrinter.GetPageQueueSize(), 2);
  // A printer keeps 0, which means direct printing; a preview turns the same value into 1.
  aPrinter.SetPageQueueSize(0);
  EXPECT_EQ(aPrinter.GetPageQueueSize(), 0);
  aPrinter.SetPageQueueSize(4);
  EXPECT_EQ(aPrinter.GetPageQueueSize(), 4);
  aPrinter.SetPrintFile(String((mDir + "/out.pdf").c_str()), TRUE);
  EXPECT_TRUE(aPrinter.IsPrintToFile());
  EXPECT_STREQ(aPrinter.GetPrintFile().GetStr(), (mDir + "/out.pdf").c_str());
}

// Each printer enumerates and maps its own device fonts.
TEST_F(PrinterList, PrinterFonts) {
  Queues({kSmall, kMono}, "SMALL");
  auto HasFace = [](const OutputDevice& rDev, const char* pFace) {
    for (USHORT i = 0; i < rDev.GetDevFontCount(); ++i)
      if (rDev.GetDevFont(i).GetName() == pFace) return true;
    return false;
  };
  // Both printers and the screen device exist at the same time, so a font list shared between them
  // would show up here.
  Printer aMono(String("Mono printer")), aSmall;
  EXPECT_TRUE(HasFace(aMono, "Roman"));
  EXPECT_FALSE(HasFace(aSmall, "Roman"));
  VirtualDevice aScreen;
  EXPECT_FALSE(HasFace(aScreen, "Roman"));
  aMono.ChangeFont(Font(String("Roman"), Size(0, 12)));
  FontMetric aMetric = aMono.GetFontMetric();
  // The metric reports the name that was asked for, not "Tms Rmn", to which the profile maps it.
  EXPECT_STREQ(aMetric.GetFont().GetName().GetStr(), "Roman");
  EXPECT_TRUE(aMetric.IsDeviceFont());
}

}  // namespace
}  // namespace printtest

namespace printtest {
namespace {

// The driver's dialog, modal: Enter keeps its choice (TRUE), Esc leaves the properties as
// they were (FALSE); refused during a job and without job properties. The keys are pressed
// from a message the dialog's own loop dispatches.
USHORT sDialogKey = 0;
// The window procedure cannot reach the test's locals, so the key goes in and the modal state
// comes out through these statics.
BOOL sInModal = FALSE;
MRESULT EXPENTRY ScriptProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  if (nMsg != WM_USER) return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
  PmTestRunQueues();
  // Read before the key is pressed, because the key ends the dialog and the modal mode with it.
  sInModal = GetpApp()->IsInModalMode();
  PmTestKeyPress(sDialogKey, 0);
  PmTestRunQueues();
  return 0;
}

TEST_F(PrinterList, SetupDialog) {
  Queues({kSmall}, "SMALL");
  ASSERT_TRUE(WinRegisterClass(mhAB, "PrintTestScript", ScriptProc, 0, 0));
  // An object window is never shown; it is here only to receive the posted message.
  HWND hScript = WinCreateWindow(HWND_OBJECT, "PrintTestScript", "", 0, 0, 0, 0, 0, 0, HWND_TOP,
                                 0, nullptr, nullptr);
  ASSERT_NE(hScript, 0u);
  Printer aPrinter;
  JobSetup aBefore;
  ASSERT_TRUE(aPrinter.GetJobSetup(&aBefore));
  for (USHORT nKey : {USHORT(VK_ESC), USHORT(VK_ENTER)}) {
    sDialogKey = nKey;
    // Cleared on each pass, or the Esc round's TRUE would pass for the Enter round's.
    sInModal = FALSE;
    // Posted before Setup, which does not return until the dialog closes. Sending it would run
    // ScriptProc at once, with no dialog there to take the key.
    WinPostMsg(hScript, WM_USER, nullptr, nullptr);
    EXPECT_EQ(aPrinter.Setup(), nKey == VK_ENTER);
    EXPECT_TRUE(sInModal);
    EXPECT_FALSE(maApp.IsInModalMode());
  }
  JobSetup aAfter;
  ASSERT_TRUE(aPrinter.GetJobSetup(&aAfter));
  EXPECT_TRUE(aAfter == aBefore);  // nothing chosen but the defaults
  ASSERT_TRUE(aPrinter.StartJob(String("busy")));
  // No message is posted for this call or the one on aNone, so a dialog opened by mistake would
  // get no key to close it.
  EXPECT_FALSE(aPrinter.Setup());
  EXPECT_TRUE(aPrinter.AbortJob());
  WinDestroyWindow(hScript);
  Profile("");
  Printer aNone;
  EXPECT_FALSE(aNone.Setup());
}

}  // namespace
}  // namespace printtest
