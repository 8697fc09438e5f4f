// The class library: printing.
//
//   1. JobSetup       the job properties of one printer as a record applications keep
//   2. PageMetaFile   one recorded page of a queued job
//   3. Printer        the output device of a print queue; direct and queued print jobs
//   4. Preview        a window showing the pages of a job, requested from the application
#pragma once
#include <atomic>

#include <qx/frame.h>
#include <qx/graphics.h>
#include <qx/metafile.h>
#include <qx/window.h>

// ==== 1. JobSetup ====

// Layout, little-endian: total length (u16, 164 + driver data), system id (u16, 2), printer
// name [64], device name [32], printer name again [32], driver name [32], then the driver's
// job properties (a DRIVDATA whose first 32-bit word is its own length).
#define JOBSETUP_HEADER 164
#define JOBSETUP_SYSTEM 2

// The set-up of a print job as applications store it: one record, given back to the printer.
class JobSetup {
 public:
  // 165 zero bytes.
  JobSetup();
  JobSetup(const JobSetup& r);
  JobSetup& operator=(const JobSetup& r);
  ~JobSetup();

  BOOL operator==(const JobSetup& r) const;
  BOOL operator!=(const JobSetup& r) const { return !(*this == r); }

  // The record's bytes, total length of them (at least 164, the default's 165).
  const BYTE* GetData() const { return mpData; }
  BYTE* GetData() { return mpData; }
  USHORT GetSize() const;
  // A record of the bytes (a null pointer or fewer than 4 bytes give the default); FALSE when
  // memory is short, the record then unchanged.
  BOOL SetData(const BYTE* pData, USHORT nSize);

 private:
  BYTE* mpData;
  USHORT mnAlloc;
};

// ==== 2. PageMetaFile ====

// One page of a printer's page queue: its number and the recording of its drawing.
struct PageMetaFile {
  USHORT mnPage = 0;
  JobSetup* mpJobSetup = nullptr;  // null in every page the library makes; freed with the page
  GDIMetaFile maMtf;
  ~PageMetaFile() { delete mpJobSetup; }
};
// The end marker of a job in the page queue.
#define PAGEMETAFILE_END (reinterpret_cast<PageMetaFile*>(~uintptr_t(0)))

// ==== 3. Printer ====

enum Quality : BYTE { QUALITY_DEFAULT = 0, QUALITY_DRAFT, QUALITY_NORMAL, QUALITY_HIGH };
enum Orientation : BYTE { ORIENTATION_DEFAULT = 0, ORIENTATION_PORTRAIT, ORIENTATION_LANDSCAPE };
enum PrinterSupport : BYTE { SUPPORT_ORIENTATION = 0, SUPPORT_QUALITY = 1, SUPPORT_PAPERBIN = 2 };

// The job name of the preview: pages are recorded and handed to InsertNewPage, never printed.
#define PRINTER_PREVIEW_JOB "XXX_TORVALEN_PREVIEW_XXX"

namespace internal {
struct PrinterAccess;
}
class Printer;
void PrinterThreadMain(uintptr_t nPrinter);

// An output device for a print queue: jobs of pages, drawn like a window and written by the
// spooler.
class Printer : public OutputDevice, public LinkHdl {
  friend struct internal::PrinterAccess;

 public:
  // The system's default printer.
  Printer();
  // The printer of that printer name, else the default printer.
  explicit Printer(const String& rPrinterName);
  // Aborts an open job; a queue printer still printing is stopped and waited for first.
  virtual ~Printer();

  // The driver's job-properties dialog, modal; TRUE when it was left with OK.
  BOOL Setup();

  USHORT GetJobSetupSize() const;
  BOOL GetJobSetup(JobSetup* pSetup);
  // FALSE, the printer unchanged, for a record of another printer or one that does not hold
  // together (lengths, names without their zero).
  BOOL SetJobSetup(JobSetup* pSetup);

  BOOL SetCopyCount(USHORT nCount, BOOL bCollate);
  BOOL HasSupport(PrinterSupport eSupport, BOOL bDuringJob = FALSE) const;
  BOOL SetQuality(Quality eQuality);
  BOOL SetOrientation(Orientation eOrientation);
  BOOL SetPaperBin(USHORT nBin);
  String GetPaperBinName(USHORT nBin) const;

  virtual Size GetOutputSizePixel() const override;
  // Above 0 the printer records pages and prints them on a thread; 0 prints directly.
  virtual void SetPageQueueSize(USHORT nSize);

  BOOL StartJob(const String& rJobName);
  BOOL EndJob();
  BOOL AbortJob();
  BOOL StartPage();
  BOOL EndPage();

  BOOL SetPrinterProps(const Printer* pPrinter);
  BOOL SelectPrinter(const String& rPrinterName);
  void SetPrintFile(const String& rFileName, BOOL bToFile);
  String GetPrintFile() const { return maPrintFile; }
  BOOL IsPrintToFile() const { return mbPrintToFile; }

  // The job's progress; each calls its handler with the printer. The library never calls
  // Error except for a job that could not be written.
  virtual void InsertNewPage(PageMetaFile* pPage);
  virtual void Error();
  virtual void StartPrint();
  virtual void EndPrint();
  virtual void PrintPage();

  Link ChangeErrorHdl(const Link& rLink);
  Link ChangeStartPrintHdl(const Link& rLink);
  Link ChangeEndPrintHdl(const Link& rLink);
  Link ChangePrintPageHdl(const Link& rLink);
  const Link& GetErrorHdl() const { return maErrorHdl; }
  const Link& GetStartPrintHdl() const { return maStartPrintHdl; }
  const Link& GetEndPrintHdl() const { return maEndPrintHdl; }
  const Link& GetPrintPageHdl() const { return maPrintPageHdl; }

  // The owner's handlers of its queue printer.
  long QueueStartPrintHdl(Printer* pQueuePrinter);
  long QueuePrintPageHdl(Printer* pQueuePrinter);
  long QueueEndPrintHdl(Printer* pQueuePrinter);

  const String& GetPrinterName() const { return maPrinterName; }
  const String& GetDeviceName() const { return maDeviceName; }
  const String& GetDriverName() const { return maDriverName; }
  const String& GetPortName() const { return maPortName; }
  const String& GetPrintDeviceName() const { return maPrintDeviceName; }
  const String& GetQueueName() const { return maQueueName; }
  const String& GetJobName() const { return maJobName; }
  Size GetPaperSizePixel() const { return maPaperSize; }
  Size GetPageOffsetPixel() const { return Size(maPageOffset.X(), maPageOffset.Y()); }
  USHORT GetPageQueueSize() const { return mnPageQueueSize; }
  USHORT GetCurPage() const { return mnPageCounter; }
  USHORT GetCurPrintPage() const { return mnPrintedPage; }
  USHORT GetCopyCount() const { return mnCopyCount; }
  BOOL IsCollateCopy() const { return mbCollate; }
  BOOL IsJobActive() const;
  BOOL IsPrinting() const;
  BOOL IsDefPrinter() const { return mbDefPrinter; }

 protected:
  // The page queue (null without one) and its lock, for the preview.
  Container* GetPageQueue() const { return mpPageQueue; }

 private:
  void ImplInit();
  BOOL ImplChooseDefault();
  BOOL ImplChooseByName(const String& rName);
  BOOL ImplTakeListRow(USHORT nField, const String& rValue);
  BOOL ImplLoadJobProps();
  void ImplResetJobState();
  void ImplReleaseDevice();
  void ImplMeasure();
  BOOL ImplOpenDC();
  BOOL ImplOpenDirect();
  void ImplFinishDirect();
  void ImplStartEndTimer();
  long ImplEndTimerHdl(Timer* pTimer);
  void ImplDeleteQueuePrinter();
  void ImplClearQueue();
  PageMetaFile* ImplTakeFirstPage();
  BOOL ImplIdleForSettings() const;
  static void ImplPrintThread(Printer* pPrinter);
  friend void PrinterThreadMain(uintptr_t);

  String maPrintDeviceName;
  String maPrintFile;
  String maQueueName;
  Timer* mpEndTimer = nullptr;
  TID mnPrintThread = 0;
  BOOL mbPrintToFile = FALSE;
  std::atomic<BOOL> mbAborted{FALSE};
  BOOL mbWriteFailed = FALSE;
  BOOL mbFirstPagePending = FALSE;
  Container* mpPageQueue = nullptr;
  PageMetaFile* mpOpenPage = nullptr;
  Printer* mpQueuePrinter = nullptr;
  Printer* mpOwner = nullptr;
  String maPrinterName;
  String maDeviceName;
  String maPortName;
  String maDriverName;
  String maJobName;
  JobSetup* mpJobSetup = nullptr;
  Point maPageOffset;
  Size maOutputSize;
  Size maPaperSize;
  Quality meQuality = QUALITY_DEFAULT;
  Orientation meOrientation = ORIENTATION_DEFAULT;
  USHORT mnPaperBinCount = 1;
  USHORT mnPaperBin = 0;
  USHORT mnPageQueueSize = 0;
  USHORT mnPageCounter = 0;
  USHORT mnPrintedPage = 0;
  USHORT mnCopyCount = 1;
  BOOL mbCollate = FALSE;
  BOOL mbQueuePrinter = FALSE;
  // Set when InsertNewPage had no room for a page: the job would not be whole.
  BOOL mbPageLost = FALSE;
  // Read by the print thread: kept atomic.
  std::atomic<BOOL> mbJobActive{FALSE};
  std::atomic<BOOL> mbPrinting{FALSE};
  BOOL mbDefPrinter = FALSE;
  Link maErrorHdl;
  Link maStartPrintHdl;
  Link maEndPrintHdl;
  Link maPrintPageHdl;
  // Wakes the print thread when a page or the end of the job arrives.
  HEV mhPageEvent = 0;
};

// ==== 4. Preview ====

// A window showing one page of a job at a zoom: the printer part (the default printer)
// records each page the window needs through the preview job, asking the application for it
// with RequestPage; the last pages stay in the page queue.
class Preview : public Window, public Printer {
 public:
  Preview(Window* pParent, WindowStyle nStyle = 0);
  ~Preview() override;

  // Shows page n (0 shows none); answers the previous page number.
  USHORT ChangeCurPage(USHORT nPage);
  // 0/1 fits the whole paper into the window.
  Fraction ChangeZoomFactor(const Fraction& rZoom);
  // The point of the page at the window's top left, in the printer part's logical units.
  Point ChangePageOffset(const Point& rOffset);
  USHORT GetRequestPage() const { return mnRequestPage; }
  USHORT GetCurPageNumber() const { return mnCurPageNumber; }
  const Fraction& GetZoomFactor() const { return maZoom; }
  const Point& GetPageOffset() const { return maPageOffset; }

  // The part of the page the window shows, in the printer part's logical units.
  Size GetVisibleSize() const;
  // The window size in pixels showing the paper at the zoom, within the maximum.
  Size CalcWindowSizePixel(const Size& rMaximum) const;

  virtual void RequestPage();
  Link ChangeRequestPageHdl(const Link& rLink);
  const Link& GetRequestPageHdl() const { return maRequestPageHdl; }

  void Paint(const Rectangle& rRect) override;
  void InsertNewPage(PageMetaFile* pPage) override;
  void SetPageQueueSize(USHORT nSize) override;

  using Printer::IsJobActive;
  using Window::GetOutputSizePixel;

 private:
  PageMetaFile* ImplFindPage(USHORT nPage) const;
  long ImplHook(MetaFile* pMtf);
  Size ImplViaTenthMM(const Size& rPrinterPixel, const Fraction& rZoom);
  void ImplClipToPrintable();

  USHORT mnRequestPage = 0;
  USHORT mnCurPageNumber = 1;
  PageMetaFile* mpCurPage = nullptr;
  USHORT mnLastKind = 0;
  Point maPageOffset;
  Size maPaperSize;
  Size maPrintOffset;
  Size maPrintSize;
  Region maPageClip;
  BOOL mbPageClipActive = FALSE;
  Fraction maZoom{0, 1};
  Fraction maEffZoom{1, 1};
  Link maRequestPageHdl;
};
