// Printer: choosing a print queue, its job properties and the measuring of its page, and the
// printer's device context and settings. Jobs are in PrinterJob.cpp.
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "frame/PrinterList.h"
#include "graphics/GraphicsImpl.h"
#include "print/PrintImpl.h"
#include "window/DialogImpl.h"
#include "pm/prf.h"
#include "pm/spl.h"

namespace {

// The record's driver data as the platform's DRIVDATA (null without a job setup).
PDRIVDATA DriverData(JobSetup* p) {
  // The driver data begins JOBSETUP_HEADER bytes into the record, so the pointer dies with the
  // record's block and is fetched anew for each call.
  return p ? reinterpret_cast<PDRIVDATA>(p->GetData() + JOBSETUP_HEADER) : nullptr;
}

// A plain function, since the opener is handed over as a function pointer; PrinterAccess makes the
// call to the printer itself.
BOOL OpenPrinterDC(OutputDevice& rDev) { return internal::PrinterAccess::OpenDC(rDev); }

}  // namespace

namespace internal {

BOOL PrinterAccess::OpenDC(OutputDevice& rDev) {
  // The cast is unchecked: the device handed in must be a Printer.
  return static_cast<Printer&>(rDev).ImplOpenDC();
}

}  // namespace internal

Printer::Printer() {
  ImplInit();
  mbDefPrinter = TRUE;
  ImplChooseDefault();
  // A load can fail after the record was made, with its driver data unfilled. The reset deletes
  // that record, and with mpJobSetup null Setup, SetCopyCount and SetPageQueueSize refuse.
  if (!ImplLoadJobProps()) ImplResetJobState();
}

Printer::Printer(const String& rPrinterName) {
  ImplInit();
  // The result is not needed: for an unknown name the default printer's names have been taken
  // where there are any, and the job properties are loaded for those.
  ImplChooseByName(rPrinterName);
  ImplLoadJobProps();
}

void Printer::ImplInit() {
  mnOutDevType = OUTDEV_PRINTER;
  internal::SetPrinterDCOpener(OpenPrinterDC);
}

BOOL Printer::ImplChooseDefault() {
  if (!internal::DefaultPrintDevice(maPrintDeviceName)) return FALSE;
  char aBuf[256];
  // Only the presence of the device's profile entry counts; the text read is not used. Without an
  // entry the name is erased again, so that no device without a profile entry stays chosen.
  if (!PrfQueryProfileString(HINI_PROFILE, "PM_SPOOLER_PRINTER", maPrintDeviceName.GetStr(),
                             nullptr, aBuf, sizeof aBuf)) {
    maPrintDeviceName.Erase();
    return FALSE;
  }
  ImplTakeListRow(1, maPrintDeviceName);
  return TRUE;
}

// Takes the names of the printer list's first row whose field nField is rValue.
BOOL Printer::ImplTakeListRow(USHORT nField, const String& rValue) {
  USHORT n = System::GetPrinterCount();
  for (USHORT i = 0; i < n; ++i) {
    // The fields are numbered as they are taken below: 0 printer, 1 print device, 2 device, 3
    // driver, 4 port, 5 queue. With no matching row all names stay as they were.
    if (internal::PrinterListField(i, nField) != rValue) continue;
    // rValue may be one of the members written from here on (ImplChooseDefault passes
    // maPrintDeviceName), so it must not be read again; the return ends the loop in time.
    maPrinterName = internal::PrinterListField(i, 0);
    maPrintDeviceName = internal::PrinterListField(i, 1);
    maDeviceName = internal::PrinterListField(i, 2);
    maDriverName = internal::PrinterListField(i, 3);
    maPortName = internal::PrinterListField(i, 4);
    maQueueName = internal::PrinterListField(i, 5);
    return TRUE;
  }
  return FALSE;
}

BOOL Printer::ImplChooseByName(const String& rName) {
  maPrinterName = rName;
  if (ImplTakeListRow(0, rName)) return TRUE;
  // The default's row replaces the name stored above if it is found. FALSE still tells the caller
  // that the name asked for is not in the list.
  ImplChooseDefault();
  return FALSE;
}

// The queue's driver data is taken only when its length word agrees with the driver's
// length; otherwise, or without it, the driver's defaults.
BOOL Printer::ImplLoadJobProps() {
  if (!maPrinterName.Len() || !maDriverName.Len()) return FALSE;
  HAB hAB = GetQXData() ? GetQXData()->mhAB : 0;
  // An existing record keeps its names and size, and only its driver data is filled again. A
  // caller that changes the printer must therefore reset the job state first, as SelectPrinter
  // does.
  if (!mpJobSetup) {
    LONG n = DevPostDeviceModes(hAB, nullptr, maDriverName.GetStr(), maDeviceName.GetStr(),
                                maPrintDeviceName.GetStr(), DPDM_QUERYJOBPROP);
    // The record's length word has 16 bits, so header and driver data together may not pass 0xFFFF
    // bytes.
    if (n <= 0 || n > 0xFFFF - JOBSETUP_HEADER) return FALSE;
    JobSetup* p = new (std::nothrow) JobSetup;
    if (!p || !p->SetData(nullptr, 0)) {
      delete p;
      return FALSE;
    }
    std::vector<BYTE> aRec(size_t(JOBSETUP_HEADER + n), 0);
    internal::WriteU16(&aRec[0], USHORT(JOBSETUP_HEADER + n));
    internal::WriteU16(&aRec[2], JOBSETUP_SYSTEM);
    // The order must match kNameFields. The device and driver names stored here are those
    // SetJobSetup compares with the printer's own.
    const char* aNames[4] = {maPrinterName.GetStr(), maDeviceName.GetStr(),
                             maPrinterName.GetStr(), maDriverName.GetStr()};
    for (int i = 0; i < 4; ++i)
      internal::WriteName(&aRec[internal::kNameFields[i].mnOffset],
                          internal::kNameFields[i].mnSize, aNames[i]);
    if (!p->SetData(aRec.data(), USHORT(aRec.size()))) {
      delete p;
      return FALSE;
    }
    mpJobSetup = p;
  }
  ULONG nDrv = ULONG(mpJobSetup->GetSize() - JOBSETUP_HEADER);
  BYTE* pDrv = mpJobSetup->GetData() + JOBSETUP_HEADER;
  ULONG nNeeded = 0;
  // Asks only for the size. The result is not tested, because nNeeded stays 0 when nothing is
  // reported and the driver's defaults are then used.
  SplQueryQueue(nullptr, maQueueName.GetStr(), 3, nullptr, 0, &nNeeded);
  BOOL bTaken = FALSE;
  if (nNeeded) {
    std::vector<BYTE> aBuf(nNeeded);
    if (SplQueryQueue(nullptr, maQueueName.GetStr(), 3, aBuf.data(), nNeeded, &nNeeded) ==
        NO_ERROR) {
      const PRQINFO3* q = reinterpret_cast<const PRQINFO3*>(aBuf.data());
      const BYTE* pQ = reinterpret_cast<const BYTE*>(q->pDriverData);
      const BYTE* pEnd = aBuf.data() + aBuf.size();
      // The pointer must lie in the buffer with room for the length word before that word is read,
      // and the whole block must fit before it is copied. With nDrv 300, a block at offset 100 of
      // a 380 byte buffer is refused, as it would end at 400.
      if (pQ && pQ >= aBuf.data() && pQ + 4 <= pEnd && internal::ReadU32(pQ) == nDrv &&
          pQ + nDrv <= pEnd) {
        std::memcpy(pDrv, pQ, nDrv);
        bTaken = TRUE;
      }
    }
  }
  if (!bTaken) {
    if (DevPostDeviceModes(hAB, reinterpret_cast<PDRIVDATA>(pDrv), maDriverName.GetStr(),
                           maDeviceName.GetStr(), maPrintDeviceName.GetStr(),
                           DPDM_QUERYJOBPROP) != DEV_OK)
      return FALSE;
  }
  // Comes last, because a context opened for measuring is given the driver data just filled in.
  ImplMeasure();
  return TRUE;
}

// Leaves a printer without job setup and without page queue. The names, the handlers and the print
// file's name stay; StartJob relies on this when it sets a queue printer's handlers before
// SetPrinterProps.
void Printer::ImplResetJobState() {
  mpQueuePrinter = nullptr;
  mpOwner = nullptr;
  mbQueuePrinter = FALSE;
  delete mpPageQueue;
  mpPageQueue = nullptr;
  delete mpJobSetup;
  mpJobSetup = nullptr;
  mnCopyCount = 1;
  mbCollate = FALSE;
  meQuality = QUALITY_DEFAULT;
  meOrientation = ORIENTATION_DEFAULT;
  mnPaperBinCount = 1;
  mnPaperBin = 0;
  mnPageQueueSize = 0;
  mnPageCounter = 0;
  mnPrintedPage = 0;
  mpOpenPage = nullptr;
  mbJobActive = FALSE;
  mbPrinting = FALSE;
  ImplReleaseDevice();
  delete mpEndTimer;
  mpEndTimer = nullptr;
  mbAborted = FALSE;
  mbPrintToFile = FALSE;
}

// A context of the job's kind: output only for a direct job (a queue printer's, or one
// without a page queue); an information context otherwise.
BOOL Printer::ImplOpenDC() {
  // An open context is kept as it is, so a changed setting takes effect only if the caller
  // releases the device first.
  if (mhDevDC) return TRUE;
  // Three copies give "COP=3". The string must live until DevOpenDC returns, as d only points into
  // it.
  std::string aParams = "COP=" + std::to_string(mnCopyCount);
  DEVOPENSTRUC d{};
  d.pszLogAddress = const_cast<PSZ>(mbPrintToFile ? maPrintFile.GetStr() : maQueueName.GetStr());
  d.pszDriverName = const_cast<PSZ>(maDriverName.GetStr());
  d.pdriv = DriverData(mpJobSetup);
  d.pszDataType = const_cast<PSZ>("PM_Q_RAW");
  d.pszComment = const_cast<PSZ>(maJobName.GetStr());
  d.pszQueueProcParams = const_cast<PSZ>(aParams.c_str());
  LONG nType = OD_INFO;
  // The owner of a queued job has mbPrinting set too, but its page queue size is not 0 and it gets
  // the information context. StartJob must set mbPrinting before it opens the device, or a direct
  // job would get one as well.
  if (mbPrinting && (mbQueuePrinter || mnPageQueueSize == 0))
    nType = mbPrintToFile ? OD_DIRECT : OD_QUEUED;
  HAB hAB = GetQXData() ? GetQXData()->mhAB : 0;
  // All nine fields are counted; those not set above are null from the initialization of d.
  mhDevDC = DevOpenDC(hAB, nType, "*", 9, reinterpret_cast<PDEVOPENDATA>(&d), 0);
  return mhDevDC != 0;
}

void Printer::ImplMeasure() {
  internal::DeviceAccess::ForgetResolution(*this);
  MapMode aMap = GetMapMode();
  // A reference to the device's own pointer: clearing it detaches the recording, and it must be
  // put back before this method returns.
  GDIMetaFile*& rMtf = internal::DeviceAccess::MetaFile(*this);
  GDIMetaFile* pSaved = rMtf;  // measuring is no drawing: nothing is recorded
  rMtf = nullptr;
  ChangeMapMode(aMap);
  rMtf = pSaved;
  // Cleared first, so that a printer without a PS or without a current form reports zero sizes and
  // not those measured before.
  maPaperSize = Size();
  maPageOffset = Point();
  maOutputSize = Size();
  if (GethPS() || internal::DeviceAccess::GetPS(*this)) {
    HDC hDC = GpiQueryDevice(GethPS());
    // A count of 0 asks for the number of forms; an error result is negative and skips the loop.
    LONG nForms = DevQueryHardcopyCaps(hDC, 0, 0, nullptr);
    for (LONG i = 0; i < nForms; ++i) {
      HCINFO h{};
      if (DevQueryHardcopyCaps(hDC, i, 1, &h) != 1 || !(h.flAttributes & HCAPS_CURRENT)) continue;
      MapMode aMM(MAP_MM);
      maPaperSize = LogicToPixel(Size(short(h.cx), short(h.cy)), aMM);
      // The form's clip limits are in millimetres from the bottom left, while the offset counts
      // from the top. With cy 297 and yTopClip 292 the offset is 5 mm, converted to pixels.
      maPageOffset = LogicToPixel(Point(short(h.xLeftClip), short(h.cy - h.yTopClip)), aMM);
      maOutputSize = Size(short(h.xPels), short(h.yPels));
      break;
    }
  }
  mnOutWidth = maOutputSize.Width();
  mnOutHeight = maOutputSize.Height();
}

Size Printer::GetOutputSizePixel() const { return maOutputSize; }

// mbJobActive ends with EndJob, but mbPrinting lasts until the end timer has run. Settings stay
// locked in between and are free again when EndPrint is called.
BOOL Printer::ImplIdleForSettings() const { return !mbJobActive && !mbPrinting; }
BOOL Printer::IsJobActive() const { return mbJobActive; }
BOOL Printer::IsPrinting() const { return mbPrinting; }

BOOL Printer::Setup() {
  if (!ImplIdleForSettings() || !maPrinterName.Len() || !maDriverName.Len() || !mpJobSetup)
    return FALSE;
  // The driver changes the record in place, so the old context must go for ImplMeasure to see the
  // new settings.
  ImplReleaseDevice();
  QXDATA* d = GetQXData();
  internal::EnterModalMode(nullptr);  // the application's windows wait while the driver asks
  LONG n = DevPostDeviceModes(d ? d->mhAB : 0, DriverData(mpJobSetup), maDriverName.GetStr(),
                              maDeviceName.GetStr(), maPrintDeviceName.GetStr(),
                              DPDM_POSTJOBPROP);
  // Left before the result is tested, so that a cancelled dialog releases the windows too.
  internal::LeaveModalMode();
  if (n != DEV_OK) return FALSE;
  ImplMeasure();
  return TRUE;
}

USHORT Printer::GetJobSetupSize() const { return mpJobSetup ? mpJobSetup->GetSize() : 0; }

BOOL Printer::GetJobSetup(JobSetup* pSetup) {
  if (!mpJobSetup || !pSetup) return FALSE;
  return pSetup->SetData(mpJobSetup->GetData(), mpJobSetup->GetSize());
}

BOOL Printer::SetJobSetup(JobSetup* pSetup) {
  if (!ImplIdleForSettings() || !mpJobSetup || !pSetup) return FALSE;
  const BYTE* p = pSetup->GetData();
  USHORT nSize = pSetup->GetSize();
  // The record must hold together before anything of it is compared or taken.
  if (nSize < JOBSETUP_HEADER || internal::ReadU16(p) != nSize) return FALSE;
  // The driver data starts with its own length: for 300 bytes of it that word must be 300 and the
  // record's first word JOBSETUP_HEADER + 300.
  if (nSize - JOBSETUP_HEADER < 4 || internal::ReadU32(p + JOBSETUP_HEADER) != ULONG(nSize - JOBSETUP_HEADER))
    return FALSE;
  // The names are compared with strcmp below, which needs their terminators inside the fields.
  for (const internal::NameField& f : internal::kNameFields)
    if (!internal::NameTerminated(p + f.mnOffset, f.mnSize)) return FALSE;
  const BYTE* pMine = mpJobSetup->GetData();
  // Device, driver, system word and size must agree, but the printer's name is not compared: a
  // setup from another printer with the same driver and device is accepted.
  if (std::strcmp(reinterpret_cast<const char*>(p + 68), maDeviceName.GetStr()) != 0 ||
      std::strcmp(reinterpret_cast<const char*>(p + 132), maDriverName.GetStr()) != 0 ||
      internal::ReadU16(p + 2) != internal::ReadU16(pMine + 2) ||
      nSize != mpJobSetup->GetSize())
    return FALSE;
  // The driver checks its own data: data it refuses leaves the printer as it was.
  std::vector<BYTE> aOld(pMine, pMine + nSize);
  if (!mpJobSetup->SetData(p, nSize)) return FALSE;
  // Without this ImplOpenDC would return the open context at once and the driver would never see
  // the new data.
  ImplReleaseDevice();
  if (!ImplOpenDC()) {
    mpJobSetup->SetData(aOld.data(), nSize);
    return FALSE;
  }
  if (!maPrinterName.Len() || !maDriverName.Len()) return FALSE;
  ImplMeasure();
  return TRUE;
}

BOOL Printer::SetCopyCount(USHORT nCount, BOOL bCollate) {
  if (!ImplIdleForSettings() || !mpJobSetup) return FALSE;
  mnCopyCount = nCount;
  mbCollate = bCollate;
  // The count is passed on only when a context is opened.
  ImplReleaseDevice();
  return maPrinterName.Len() && maDriverName.Len();
}

BOOL Printer::HasSupport(PrinterSupport, BOOL) const { return FALSE; }

BOOL Printer::SetQuality(Quality) {
  if (!mpJobSetup) return FALSE;
  return HasSupport(SUPPORT_QUALITY) ? FALSE : FALSE;
}

BOOL Printer::SetOrientation(Orientation) {
  if (!mpJobSetup) return FALSE;
  return HasSupport(SUPPORT_ORIENTATION) ? FALSE : FALSE;
}

BOOL Printer::SetPaperBin(USHORT nBin) {
  if (!mpJobSetup || nBin >= mnPaperBinCount) return FALSE;
  return HasSupport(SUPPORT_PAPERBIN) ? FALSE : FALSE;
}

String Printer::GetPaperBinName(USHORT) const { return String(); }

void Printer::SetPageQueueSize(USHORT nSize) {
  if (!ImplIdleForSettings() || !mpJobSetup) return;
  // The size also chooses the kind of job: 0 prints directly, while with 3 the print thread takes
  // a page once three are queued or the job has ended. A change from 3 to 5 keeps the container.
  if (nSize && !mpPageQueue) {
    // Without a queue the size stays as it was: the job would wait for pages never queued.
    mpPageQueue = new (std::nothrow) Container(16, 16, 16);
    if (!mpPageQueue) return;
  } else if (!nSize && mpPageQueue) {
    delete mpPageQueue;
    mpPageQueue = nullptr;
  }
  mnPageQueueSize = nSize;
}

BOOL Printer::SetPrinterProps(const Printer* pOther) {
  if (!ImplIdleForSettings() || !pOther) return FALSE;
  ImplReleaseDevice();
  // Also sets the page queue size to 0, and the other printer's size is not copied. A queue
  // printer set up this way therefore runs its job directly.
  ImplResetJobState();
  ImplChooseByName(pOther->maPrinterName);
  // The copy carries the other printer's driver settings, so nothing is loaded from the queue or
  // driver here.
  if (pOther->mpJobSetup) mpJobSetup = new (std::nothrow) JobSetup(*pOther->mpJobSetup);
  meQuality = pOther->meQuality;
  meOrientation = pOther->meOrientation;
  mnPaperBin = pOther->mnPaperBin;
  mnCopyCount = pOther->mnCopyCount;
  mbCollate = pOther->mbCollate;
  ImplReleaseDevice();
  mbDefPrinter = pOther->mbDefPrinter;
  mbPrintToFile = pOther->mbPrintToFile;
  maPrintFile = pOther->maPrintFile;
  return TRUE;
}

BOOL Printer::SelectPrinter(const String& rName) {
  mbDefPrinter = FALSE;
  ImplReleaseDevice();
  ImplResetJobState();
  // For an unknown name the default's names may be taken, but no job properties are loaded:
  // mpJobSetup stays null.
  if (ImplChooseByName(rName)) return ImplLoadJobProps();
  return FALSE;
}

void Printer::SetPrintFile(const String& rFileName, BOOL bToFile) {
  // Worked out before the members change. A new file name alone matters only when printing to a
  // file, since otherwise the context is opened on the queue.
  BOOL bRelease = bToFile != mbPrintToFile || (bToFile && !(rFileName == maPrintFile));
  maPrintFile = rFileName;
  mbPrintToFile = bToFile;
  if (bRelease) ImplReleaseDevice();
}

Link Printer::ChangeErrorHdl(const Link& r) {
  // The old handler is returned, so that a caller can put it back later.
  return std::exchange(maErrorHdl, r);
}
Link Printer::ChangeStartPrintHdl(const Link& r) {
  return std::exchange(maStartPrintHdl, r);
}
Link Printer::ChangeEndPrintHdl(const Link& r) {
  return std::exchange(maEndPrintHdl, r);
}
Link Printer::ChangePrintPageHdl(const Link& r) {
  return std::exchange(maPrintPageHdl, r);
}

void Printer::Error() { maErrorHdl.Call(this); }
void Printer::StartPrint() { maStartPrintHdl.Call(this); }
void Printer::EndPrint() { maEndPrintHdl.Call(this); }
// In a queued job this also runs on the print thread: the queue printer's StartPage and EndPage
// reach the owner's PrintPage through QueuePrintPageHdl.
void Printer::PrintPage() { maPrintPageHdl.Call(this); }

// The PS with its context (and the printer's fonts); a context opened without a PS too.
void Printer::ImplReleaseDevice() {
  ImplReleasePS();
  if (mhDevDC) DevCloseDC(mhDevDC);
  // Zero makes the next ImplOpenDC open a new context and lets a second release pass without
  // closing anything.
  mhDevDC = 0;
}
