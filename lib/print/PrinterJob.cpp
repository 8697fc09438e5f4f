// Printer jobs: direct jobs through the spooler, queued jobs recorded page by page and played
// by a queue printer on a print thread of its own, the end timer and the owner's handlers.
#include <new>

#include "graphics/GraphicsImpl.h"
#include "print/PrintImpl.h"
#include "tools/mthread.h"
#include "pm/spl.h"

namespace {

// The page-queue lock: the process-wide critical section.
struct QueueLock {
  QueueLock() { DosEnterCritSec(); }
  ~QueueLock() { DosExitCritSec(); }
  QueueLock(const QueueLock&) = delete;
  QueueLock& operator=(const QueueLock&) = delete;
};

void DeletePage(PageMetaFile* p) {
  if (p && p != PAGEMETAFILE_END) delete p;
}

LONG Escape(HDC hDC, LONG nCode) {
  LONG nOut = 0;
  return DevEscape(hDC, nCode, 0, nullptr, &nOut, nullptr);
}

}  // namespace

BOOL Printer::StartJob(const String& rJobName) {
  if (mbJobActive || mbPrinting) return FALSE;
  maJobName = rJobName;
  mnPageCounter = 1;
  if (mnPageQueueSize == 0) {
    mbJobActive = TRUE;
    mbPrinting = TRUE;
    internal::DeviceAccess::RecordOnly(*this) = FALSE;
    if (!ImplOpenDirect()) {
      mbJobActive = FALSE;
      mbPrinting = FALSE;
      maJobName.Erase();
      mnPageCounter = 0;
      return FALSE;
    }
    mnPrintedPage = 1;
    StartPrint();
    PrintPage();
    return TRUE;
  }
  mbJobActive = TRUE;
  internal::DeviceAccess::RecordOnly(*this) = TRUE;
  if (maJobName == PRINTER_PREVIEW_JOB) return TRUE;
  if (!mhPageEvent) DosCreateEventSem(nullptr, &mhPageEvent, 0, FALSE);
  Printer* pQueue = mhPageEvent ? new (std::nothrow) Printer(maPrinterName) : nullptr;
  if (pQueue) {
    pQueue->maStartPrintHdl = LINK(this, Printer, QueueStartPrintHdl);
    pQueue->maEndPrintHdl = LINK(this, Printer, QueueEndPrintHdl);
    pQueue->maPrintPageHdl = LINK(this, Printer, QueuePrintPageHdl);
    pQueue->SetPrinterProps(this);
    pQueue->mbQueuePrinter = TRUE;
    pQueue->mpOwner = this;
    mpQueuePrinter = pQueue;
    if (pQueue->StartJob(rJobName)) return TRUE;
  }
  mbJobActive = FALSE;
  internal::DeviceAccess::RecordOnly(*this) = FALSE;
  mbPrinting = FALSE;
  maJobName.Erase();
  mnPageCounter = 0;
  mpQueuePrinter = nullptr;
  delete pQueue;
  return FALSE;
}

// The PS on an output context, STARTDOC, and for a queue printer its print thread.
BOOL Printer::ImplOpenDirect() {
  ImplReleaseDevice();
  if (!internal::DeviceAccess::GetPS(*this)) return FALSE;
  mbAborted = FALSE;
  const char* pName = maJobName.GetStr();
  LONG nOut = 0;
  LONG n = DevEscape(mhDevDC, DEVESC_STARTDOC, LONG(maJobName.Len()) + 1,
                     reinterpret_cast<PBYTE>(const_cast<char*>(pName)), &nOut, nullptr);
  ImplMeasure();
  if (n != DEV_OK) {
    ImplReleaseDevice();
    return FALSE;
  }
  mbFirstPagePending = TRUE;
  if (!mbQueuePrinter) return TRUE;
  QXDATA* d = GetQXData();
  {
    QueueLock aLock;
    if (d && d->mnPrintThreads++ == 0) d->mnSavedMultiThread = IsMultiThreadEnabled();
  }
  EnableMultiThread(TRUE);
  if (DosCreateThread(&mnPrintThread, PrinterThreadMain, reinterpret_cast<ULONGPTR>(this), 0,
                      16000) != NO_ERROR) {
    mnPrintThread = 0;
    internal::PrinterAccess::ThreadEnded();
    Escape(mhDevDC, DEVESC_ABORTDOC);
    ImplReleaseDevice();
    return FALSE;
  }
  return TRUE;
}

BOOL Printer::StartPage() {
  if (!mbJobActive) return FALSE;
  if (mnPageQueueSize == 0 || mbQueuePrinter) {
    if (mbFirstPagePending) {
      mbFirstPagePending = FALSE;
    } else if (Escape(mhDevDC, DEVESC_NEWFRAME) != DEV_OK) {
      return FALSE;
    }
    ++mnPrintedPage;
    PrintPage();
  } else {
    PageMetaFile* pPage = new (std::nothrow) PageMetaFile;
    if (!pPage) return FALSE;
    pPage->mnPage = mnPageCounter;
    mpOpenPage = pPage;
    pPage->maMtf.Record(static_cast<OutputDevice*>(this));
    pPage->maMtf.SaveStatus();
  }
  ++mnPageCounter;
  return TRUE;
}

BOOL Printer::EndPage() {
  if (!mbJobActive) return FALSE;
  if (mnPageQueueSize == 0 || mbQueuePrinter) {
    // Only the application's thread takes its own messages; a print thread has no windows.
    QXDATA* d = GetQXData();
    if (!mbQueuePrinter && d && GetpApp()) {
      QMSG aMsg;
      while (!d->mbQuitSeen && WinPeekMsg(d->mhAB, &aMsg, 0, 0, 0, PM_NOREMOVE))
        GetpApp()->Reschedule();
    }
    PrintPage();
  } else if (mpOpenPage) {
    PageMetaFile* pPage = mpOpenPage;
    mpOpenPage = nullptr;
    pPage->maMtf.Stop();
    mbPageLost = FALSE;
    InsertNewPage(pPage);
    if (mbPageLost) return FALSE;  // not queued: the caller ends or aborts the job
  }
  ++mnPageCounter;
  return TRUE;
}

BOOL Printer::EndJob() {
  if (!mbJobActive) return FALSE;
  if (mnPageQueueSize && !mbQueuePrinter) {
    if (mpOpenPage && !EndPage()) {
      AbortJob();  // its last page is lost: the job is not printed short of it
      return FALSE;
    }
    mbJobActive = FALSE;
    internal::DeviceAccess::RecordOnly(*this) = FALSE;
    InsertNewPage(PAGEMETAFILE_END);
  } else {
    mbJobActive = FALSE;
    ImplFinishDirect();
    mnPrintedPage = 0;
  }
  mnPageCounter = 0;
  return TRUE;
}

BOOL Printer::AbortJob() {
  if (mpQueuePrinter && mpQueuePrinter->mbPrinting && !mbJobActive)
    return mpQueuePrinter->AbortJob();
  if (mbQueuePrinter && mpOwner) {
    // Asked from the owner's thread: the print thread stops at its next page and ends the
    // job itself, so that the context is used by one thread only.
    if (mbAborted) return FALSE;
    mbAborted = TRUE;
    if (mpOwner->mhPageEvent) DosPostEventSem(mpOwner->mhPageEvent);
    return TRUE;
  }
  if (!mbJobActive) return FALSE;
  mbJobActive = FALSE;
  mnPageCounter = 0;
  if (mnPageQueueSize == 0) {
    Escape(mhDevDC, DEVESC_ABORTDOC);
    mbAborted = TRUE;
    ImplFinishDirect();
    mbPrinting = FALSE;
    mnPrintedPage = 0;
    return TRUE;
  }
  internal::DeviceAccess::RecordOnly(*this) = FALSE;
  if (mpOpenPage) {
    mpOpenPage->maMtf.Stop();
    delete mpOpenPage;
    mpOpenPage = nullptr;
  }
  if (mpQueuePrinter) mpQueuePrinter->AbortJob();
  return TRUE;
}

// ENDDOC unless aborted, the context released, then the end timer. A job the spooler could
// not write is reported through Error before the timer starts.
void Printer::ImplFinishDirect() {
  mbWriteFailed = FALSE;
  if (!mbAborted && mhDevDC) {
    BYTE aId[2] = {0, 0};
    LONG nOut = 2;
    if (DevEscape(mhDevDC, DEVESC_ENDDOC, 0, nullptr, &nOut, aId) == DEVESC_ERROR)
      mbWriteFailed = TRUE;
  }
  ImplReleaseDevice();
  if (mbQueuePrinter) {
    // The timer list belongs to the application's thread: the start is handed over to it.
    QXDATA* d = GetQXData();
    internal::PrinterAccess::AddPendingEnd(this);
    if (!d || !WinPostQueueMsg(d->mhMQ, QXM_PRINTEND, MPARAM(this), 0))
      internal::PrinterAccess::RemovePendingEnd(this);
    return;
  }
  ImplStartEndTimer();
}

void Printer::ImplStartEndTimer() {
  if (mbWriteFailed) {
    mbWriteFailed = FALSE;
    (mpOwner ? mpOwner : this)->Error();
  }
  delete mpEndTimer;
  mpEndTimer = new (std::nothrow) Timer;
  if (!mpEndTimer) {
    ImplEndTimerHdl(nullptr);
    return;
  }
  mpEndTimer->ChangeTimeout(50);
  mpEndTimer->ChangeTimeoutHdl(LINK(this, Printer, ImplEndTimerHdl));
  mpEndTimer->Start();
  if (!mpEndTimer->IsActive()) ImplEndTimerHdl(nullptr);  // no room in the timer list: now
}

// EndPrint may delete this printer (the owner deletes its queue printer there): last.
long Printer::ImplEndTimerHdl(Timer*) {
  delete mpEndTimer;
  mpEndTimer = nullptr;
  ImplReleaseDevice();
  mbPrinting = FALSE;
  EndPrint();
  return 0;
}

void Printer::InsertNewPage(PageMetaFile* pPage) {
  {
    QueueLock aLock;
    if (!mpPageQueue || !mpPageQueue->Insert(pPage)) {
      DeletePage(pPage);
      mbPageLost = TRUE;
    }
  }
  // Also when the page was lost: without its end marker the thread ends at the empty queue.
  if (mhPageEvent) DosPostEventSem(mhPageEvent);
}

PageMetaFile* Printer::ImplTakeFirstPage() {
  QueueLock aLock;
  if (!mpPageQueue || !mpPageQueue->Count()) return nullptr;
  return static_cast<PageMetaFile*>(mpPageQueue->Remove(uint32_t(0)));
}

void Printer::ImplClearQueue() {
  while (PageMetaFile* p = ImplTakeFirstPage()) DeletePage(p);
}

long Printer::QueueStartPrintHdl(Printer* pQueue) {
  mbPrinting = TRUE;
  mnPrintedPage = pQueue->mnPrintedPage;
  StartPrint();
  PrintPage();
  return 0;
}

long Printer::QueuePrintPageHdl(Printer* pQueue) {
  mnPrintedPage = pQueue->mnPrintedPage;
  PrintPage();
  return 0;
}

long Printer::QueueEndPrintHdl(Printer*) {
  mbPrinting = FALSE;
  mnPrintedPage = 0;
  ImplClearQueue();
  ImplDeleteQueuePrinter();
  EndPrint();
  return 0;
}

// The print thread has ended (or is about to) before the queue printer goes.
void Printer::ImplDeleteQueuePrinter() {
  Printer* p = mpQueuePrinter;
  mpQueuePrinter = nullptr;
  delete p;
}

void PrinterThreadMain(ULONGPTR nParam) { Printer::ImplPrintThread(reinterpret_cast<Printer*>(nParam)); }

// The owner's pages one by one onto the queue printer: a page is taken once the queue holds
// the page queue size (or the owner's job has ended); the wait blocks on the owner's event.
void Printer::ImplPrintThread(Printer* q) {
  HAB hAB = WinInitialize(0);
  HMQ hMQ = WinCreateMsgQueue(hAB, 0);
  Printer* o = q->mpOwner;
  for (;;) {
    PageMetaFile* pPage = nullptr;
    while (!q->mbAborted) {
      {
        QueueLock aLock;
        uint32_t n = o->mpPageQueue ? o->mpPageQueue->Count() : 0;
        if (n && (!o->mbJobActive || n >= o->mnPageQueueSize))
          pPage = static_cast<PageMetaFile*>(o->mpPageQueue->Remove(uint32_t(0)));
        else if (!n && !o->mbJobActive)
          pPage = PAGEMETAFILE_END;  // the job ended and its end marker found no room
      }
      if (pPage) break;
      DosWaitEventSem(o->mhPageEvent, SEM_INDEFINITE_WAIT);
      ULONG nPosts = 0;
      DosResetEventSem(o->mhPageEvent, &nPosts);
    }
    if (!pPage || pPage == PAGEMETAFILE_END || q->mbAborted) {
      DeletePage(pPage);
      break;
    }
    q->StartPage();
    pPage->maMtf.WindStart();
    pPage->maMtf.Play(static_cast<OutputDevice*>(q));
    q->EndPage();
    DeletePage(pPage);
  }
  if (q->mbAborted) {
    Escape(q->mhDevDC, DEVESC_ABORTDOC);
    q->mbJobActive = FALSE;
    q->mnPrintedPage = 0;
    q->ImplFinishDirect();
  } else {
    q->EndJob();
  }
  internal::PrinterAccess::ThreadEnded();
  WinDestroyMsgQueue(hMQ);
  WinTerminate(hAB);
}

Printer::~Printer() {
  if (mpQueuePrinter) {
    // Its handlers reach this printer: it is stopped and waited for before anything goes.
    Printer* q = mpQueuePrinter;
    q->mbAborted = TRUE;
    if (mhPageEvent) DosPostEventSem(mhPageEvent);
    if (q->mnPrintThread) {
      TID nThread = q->mnPrintThread;
      DosWaitThread(&nThread, DCWW_WAIT);
      q->mnPrintThread = 0;
    }
    internal::PrinterAccess::RemovePendingEnd(q);
    ImplDeleteQueuePrinter();
  }
  if (mbJobActive) AbortJob();
  if (mnPrintThread) {
    TID nThread = mnPrintThread;
    DosWaitThread(&nThread, DCWW_WAIT);
  }
  internal::PrinterAccess::RemovePendingEnd(this);
  ImplClearQueue();
  delete mpPageQueue;
  delete mpEndTimer;
  ImplReleaseDevice();
  delete mpJobSetup;
  if (mhPageEvent) DosCloseEventSem(mhPageEvent);
}
