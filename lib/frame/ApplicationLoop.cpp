// Application: the event loop, the processing of one queued message, user events.
#include "FrameImpl.h"

namespace {

BOOL IsMouseMsg(ULONG nMsg) { return nMsg >= WM_MOUSEFIRST && nMsg <= WM_BUTTON3DBLCLK; }

BOOL Peek(QXDATA* d, QMSG& rMsg, ULONG nFirst, ULONG nLast, ULONG nOptions = PM_NOREMOVE) {
  return WinPeekMsg(d->mhAB, &rMsg, 0, nFirst, nLast, nOptions);
}

// The blocks of user events: the poster allocates one and the receiver frees it, both through
// a free list of the calling thread (linked through the blocks' own pointer), so that a program
// posting to itself allocates nothing in the steady state. It keeps at most as many blocks as
// a queue holds by default. The list is plain data in the static thread-local block (the
// library is loaded with the program, never opened later), reached from the thread pointer
// without a call; what frees it at the thread's end is made only when a block is first made.
struct UserEventBlocks {
  QXUserEventBlock* mpFree;
  int mnCount;
  bool mbCleanup;
};
__attribute__((tls_model("initial-exec"))) thread_local UserEventBlocks tUserEventBlocks;

constexpr int kKeptBlocks = 4096;

QXUserEventBlock* PopBlock() {
  UserEventBlocks& r = tUserEventBlocks;
  QXUserEventBlock* p = r.mpFree;
  r.mpFree = static_cast<QXUserEventBlock*>(p->mpData);
  --r.mnCount;
  return p;
}

struct UserEventBlocksCleanup {
  ~UserEventBlocksCleanup() {
    while (tUserEventBlocks.mpFree) delete PopBlock();
  }
};

QXUserEventBlock* NewBlock(ULONG nEvent, void* pData) {
  QXUserEventBlock* p;
  if (tUserEventBlocks.mpFree) {
    p = PopBlock();
  } else {
    if (!tUserEventBlocks.mbCleanup) {
      static thread_local UserEventBlocksCleanup tCleanup;
      (void)&tCleanup;
      tUserEventBlocks.mbCleanup = true;
    }
    p = new (std::nothrow) QXUserEventBlock;
  }
  if (p) *p = QXUserEventBlock{nEvent, pData};
  return p;
}

void FreeBlock(QXUserEventBlock* p) {
  UserEventBlocks& r = tUserEventBlocks;
  if (r.mnCount >= kKeptBlocks) {
    delete p;
    return;
  }
  p->mpData = r.mpFree;
  r.mpFree = p;
  ++r.mnCount;
}

}  // namespace

namespace internal {

void HandleUserEventMsg(MPARAM mp2) {
  QXUserEventBlock* pBlock = (QXUserEventBlock*)PVOIDFROMMP(mp2);
  if (!pBlock) return;
  QXDATA* d = Data();
  ULONG nEvent = pBlock->mnEvent;
  void* pData = pBlock->mpData;
  FreeBlock(pBlock);
  if (d && d->mpApp) d->mpApp->UserEvent(nEvent, pData);
}

void HandleAppEventMsg(MPARAM mp2) {
  ApplicationEvent* pEvent = (ApplicationEvent*)PVOIDFROMMP(mp2);
  if (!pEvent) return;
  QXDATA* d = Data();
  if (d && d->mpApp) d->mpApp->AppEvent(*pEvent);
  delete pEvent;
}

void ProcessMessage(QMSG& rMsg) {
  QXDATA* d = Data();
  if (!d) return;

  // The filters (help mode) see everything first.
  if (!RunFilters(rMsg, MSGPOINT_QUEUE)) {
    switch (rMsg.msg) {
      case QXM_USEREVENT:
        HandleUserEventMsg(rMsg.mp2);
        break;
      case QXM_APPEVENT:
        HandleAppEventMsg(rMsg.mp2);
        break;
      case WM_CHAR:
        // Keys for a disabled window are dropped; the accelerators come before the window.
        if (!WinIsWindowEnabled(rMsg.hwnd)) break;
        if (RunFilters(rMsg, MSGPOINT_KEY)) break;
        WinDispatchMsg(d->mhAB, &rMsg);
        break;
      case WM_TIMER:
        if (!HandleTimerMsg(rMsg.mp1)) WinDispatchMsg(d->mhAB, &rMsg);
        break;
      default:
        WinDispatchMsg(d->mhAB, &rMsg);
        break;
    }
  }

  // Idle handlers wait for 350 ms without user input or painting.
  if (IsMouseMsg(rMsg.msg) || rMsg.msg == WM_CHAR || rMsg.msg == WM_PAINT) {
    if (d->mpIdleList && d->mpIdleList->maTimer.IsActive()) d->mpIdleList->maTimer.Start();
  }
  RunAfterMsg(rMsg, MSGPOINT_QUEUE);
}

}  // namespace internal

void Application::Execute() {
  QXDATA* d = internal::Data();
  if (!d) return;
  d->mbInExecute = TRUE;
  QMSG aMsg;
  for (;;) {
    while (!d->mbQuitSeen && WinGetMsg(d->mhAB, &aMsg, 0, 0, 0)) internal::ProcessMessage(aMsg);
    if (d->mbQuitRequested || !d->mpAppWin) break;
    d->mbInExitQuery = TRUE;
    BOOL bExit = QueryExit();
    d->mbInExitQuery = FALSE;
    if (bExit) break;
    WinCancelShutdown(d->mhMQ, FALSE);
    // The quit that Reschedule consumed has been answered; without this the loop would end
    // again at once and ask forever.
    d->mbQuitSeen = FALSE;
  }
  d->mbInExecute = FALSE;
}

void Application::Quit() {
  QXDATA* d = internal::Data();
  if (!d || !d->mpAppWin) return;
  d->mbQuitRequested = TRUE;
  WinPostMsg(internal::AppFrameWnd(), WM_QUIT, 0, 0);
}

void Application::Reschedule() {
  QXDATA* d = internal::Data();
  if (!d || d->mbQuitSeen) return;
  QMSG aMsg;
  if (!Peek(d, aMsg, 0, 0, PM_REMOVE)) return;
  if (aMsg.msg == WM_QUIT)
    d->mbQuitSeen = TRUE;
  else
    internal::ProcessMessage(aMsg);
}

BOOL Application::AnyInput(USHORT nKinds) {
  QXDATA* d = internal::Data();
  if (!d) return FALSE;
  QMSG aMsg;
  if ((nKinds & INPUT_ANY) == INPUT_ANY) return Peek(d, aMsg, 0, 0);
  if ((nKinds & INPUT_MOUSE) && Peek(d, aMsg, WM_MOUSEFIRST, WM_BUTTON3DBLCLK)) return TRUE;
  if (nKinds & INPUT_KEYBOARD) {
    if (!Peek(d, aMsg, WM_CHAR, WM_CHAR)) return FALSE;
    if (d->mbDiscardKeyRelease) {
      // The releases of a key whose press was consumed are not input.
      d->mbDiscardKeyRelease = FALSE;
      while (SHORT1FROMMP(aMsg.mp1) & KC_KEYUP) {
        Peek(d, aMsg, WM_CHAR, WM_CHAR, PM_REMOVE);
        if (!Peek(d, aMsg, WM_CHAR, WM_CHAR)) return FALSE;
      }
    }
    return !(SHORT1FROMMP(aMsg.mp1) & KC_KEYUP);
  }
  if ((nKinds & INPUT_PAINT) && Peek(d, aMsg, WM_PAINT, WM_PAINT)) return TRUE;
  if ((nKinds & INPUT_TIMER) && Peek(d, aMsg, WM_TIMER, WM_TIMER)) return TRUE;
  if ((nKinds & INPUT_OTHER) && Peek(d, aMsg, 0, 0)) return TRUE;
  return FALSE;
}

void Application::PostUserEvent(ULONG nEvent, void* pEventData) {
  PostUserEvent(nEvent, pEventData, USEREVENT_CHECKED);
}

BOOL Application::PostUserEvent(ULONG nEvent, void* pEventData, UserEventPost) {
  QXDATA* d = internal::Data();
  if (!d) return FALSE;
  QXUserEventBlock* pBlock = NewBlock(nEvent, pEventData);
  if (!pBlock) return FALSE;
  HWND hWnd = internal::AppClientWnd();
  BOOL bPosted = hWnd ? WinPostMsg(hWnd, QXM_USEREVENT, 0, MPFROMP(pBlock))
                      : WinPostQueueMsg(d->mhMQ, QXM_USEREVENT, 0, MPFROMP(pBlock));
  if (!bPosted) FreeBlock(pBlock);  // a full queue: nobody would free it
  return bPosted;
}
