// Timer and AutoTimer, and the timer list that serves them all from one PM timer.
#include <utility>

#include "FrameImpl.h"

namespace {

// The id the PM timer gets on the application window.
constexpr ULONG kAppWindowTimerId = 10;
constexpr ULONG kMaxPeriod = 0xFFFD;

ULONG Now() {
  QXDATA* d = internal::Data();
  return WinGetCurrentTime(d ? d->mhAB : 0);
}

// Milliseconds until the entry is due; 0 when it is due already.
ULONG TimeLeft(const QXTimerEntry* pEntry, ULONG nNow) {
  // Elapsed time in unsigned arithmetic stays right across the 32-bit clock's wrap.
  ULONG nElapsed = nNow - pEntry->mnStart;
  // A start at 0xFFFFFFF0 and a current time of 0x10 give 32 elapsed; a timeout of 50 then leaves
  // 18.
  ULONG nTimeout = pEntry->mpTimer->GetTimeout();
  return nElapsed >= nTimeout ? 0 : nTimeout - nElapsed;
}

}  // namespace

// ---- the timer list ----

QXTimerEntry* QXTimerList::Find(const Timer* pTimer) const {
  // Entries marked removed are found too, which lets StartTimer revive one during a serving pass.
  for (uint32_t i = 0, n = maEntries.Count(); i < n; ++i) {
    QXTimerEntry* pEntry = (QXTimerEntry*)maEntries.GetObject(i);
    if (pEntry->mpTimer == pTimer) return pEntry;
  }
  return nullptr;
}

void QXTimerList::Rearm(ULONG nPeriod) {
  if (nPeriod < 1) nPeriod = 1;
  // Longer timeouts take several ticks: 100000 ms first waits 65533, then Serve finds 34467 left
  // and rearms with that.
  if (nPeriod > kMaxPeriod) nPeriod = kMaxPeriod;
  if (nPeriod == mnPeriod && mnTimerId) return;
  QXDATA* d = internal::Data();
  if (!d) return;
  if (mnTimerId) WinStopTimer(d->mhAB, mhTimerWnd, mnTimerId);
  mnPeriod = nPeriod;
  // The timer goes on the client window when there is one, otherwise on the queue under an id that
  // PM chooses. The window is remembered because stopping needs the same window and id.
  HWND hWnd = internal::AppClientWnd();
  if (hWnd) {
    mnTimerId = WinStartTimer(d->mhAB, hWnd, kAppWindowTimerId, nPeriod) ? kAppWindowTimerId : 0;
  } else {
    mnTimerId = (USHORT)WinStartTimer(d->mhAB, 0, 0, nPeriod);
  }
  mhTimerWnd = mnTimerId ? hWnd : 0;
}

void QXTimerList::StopPMTimer() {
  QXDATA* d = internal::Data();
  if (mnTimerId && d) WinStopTimer(d->mhAB, mhTimerWnd, mnTimerId);
  mnTimerId = 0;
  mhTimerWnd = 0;
  mnPeriod = kMaxPeriod;
}

void QXTimerList::Clear() {
  while (maEntries.Count()) {
    QXTimerEntry* pEntry = (QXTimerEntry*)maEntries.Remove((uint32_t)0);
    // A marked entry may belong to a Timer already destroyed, so its pointer must not be followed.
    if (!pEntry->mbRemoved) pEntry->mpTimer->mbActive = FALSE;
    delete pEntry;
  }
  StopPMTimer();
}

void QXTimerList::StartTimer(Timer* pTimer) {
  QXDATA* d = internal::Data();
  if (!d) return;
  QXTimerList* pList = d->mpTimerList;
  if (!pList) {
    if (!(pList = new (std::nothrow) QXTimerList)) return;
    d->mpTimerList = pList;
  }
  ULONG nNow = Now();
  if (QXTimerEntry* pEntry = pList->Find(pTimer)) {
    pEntry->mnStart = nNow;
    // An entry started by a handler sits out the current pass. Otherwise handlers that keep adding
    // timers with timeout 0 could prolong the pass without end.
    pEntry->mbNew = pList->mbServing;
    pEntry->mbRemoved = FALSE;
  } else {
    pEntry = new (std::nothrow) QXTimerEntry{pTimer, nNow, pList->mbServing, FALSE};
    if (!pEntry) return;
    if (!pList->maEntries.Insert(pEntry)) {
      delete pEntry;
      return;
    }
  }
  // Also when no PM timer runs: a timeout at or above the longest period must start it.
  if (pTimer->mnTimeout < pList->mnPeriod || !pList->mnTimerId) pList->Rearm(pTimer->mnTimeout);
  pTimer->mbActive = TRUE;
}

void QXTimerList::StopTimer(Timer* pTimer) {
  if (!pTimer->mbActive) return;
  pTimer->mbActive = FALSE;
  QXDATA* d = internal::Data();
  QXTimerList* pList = d ? d->mpTimerList : nullptr;
  if (!pList) return;
  QXTimerEntry* pEntry = pList->Find(pTimer);
  if (!pEntry) return;
  if (pList->mbServing) {
    // Serve may be inside this very entry's handler, so the entry is only marked here and deleted
    // by the sweep that ends the pass.
    pEntry->mbRemoved = TRUE;
    return;
  }
  pList->maEntries.Remove((const void*)pEntry);
  delete pEntry;
  if (!pList->maEntries.Count()) pList->StopPMTimer();
}

void QXTimerList::Serve() {
  ULONG nNow = Now();
  // A handler that runs its own message loop can bring a tick back here; the outer pass goes on
  // alone.
  if (mbServing) return;
  mbServing = TRUE;

  // Entries are only marked while serving, so positions stay put; handlers may append.
  for (uint32_t i = 0; i < maEntries.Count(); ++i) {
    QXTimerEntry* pEntry = (QXTimerEntry*)maEntries.GetObject(i);
    if (pEntry->mbNew || pEntry->mbRemoved || TimeLeft(pEntry, nNow)) continue;
    // Missed periods are not made up: a 100 ms timer started at 0 and served at 350 runs once and
    // is next due at 450.
    pEntry->mnStart = nNow;
    Timer* pTimer = pEntry->mpTimer;
    // A one-shot timer is inactive when its handler runs, so the handler may restart it.
    if (!pTimer->mbAuto) StopTimer(pTimer);
    // The handler may destroy its Timer, so pTimer is not used after this call.
    pTimer->Timeout();
  }

  ULONG nNext = 0xFFFFFFFF;
  // Going backwards, a removal shifts only positions already visited. The removed mark is tested
  // before TimeLeft, which follows the Timer pointer.
  for (uint32_t i = maEntries.Count(); i-- > 0;) {
    QXTimerEntry* pEntry = (QXTimerEntry*)maEntries.GetObject(i);
    if (pEntry->mbRemoved) {
      maEntries.Remove(i);
      delete pEntry;
      continue;
    }
    pEntry->mbNew = FALSE;
    ULONG nLeft = TimeLeft(pEntry, nNow);
    if (nLeft < nNext) nNext = nLeft;
  }
  // The PM timer is set to the nearest due time. Timers of 100 and 250 ms started together have
  // 100 and 150 left after the tick at 100, so the next period is 100.
  if (maEntries.Count())
    Rearm(nNext);
  else
    StopPMTimer();
  mbServing = FALSE;
}

namespace internal {

BOOL HandleTimerMsg(MPARAM mp1) {
  QXDATA* d = Data();
  QXTimerList* pList = d ? d->mpTimerList : nullptr;
  // Another timer's id is left to the caller.
  if (!pList || !pList->mnTimerId || SHORT1FROMMP(mp1) != pList->mnTimerId) return FALSE;
  pList->Serve();
  QMSG aMsg{};
  aMsg.msg = WM_TIMER;
  aMsg.mp1 = mp1;
  RunAfterMsg(aMsg, MSGPOINT_TIMERS);
  return TRUE;
}

}  // namespace internal

// ---- Timer ----

Timer::Timer() = default;

Timer::Timer(BOOL bAuto) : mbAuto(bAuto) {}

Timer::Timer(const Timer& rTimer, BOOL bAuto)
    : maTimeoutHdl(rTimer.maTimeoutHdl), mnTimeout(rTimer.mnTimeout), mbAuto(bAuto) {
  // The copy begins a full timeout of its own and does not take over the time already elapsed.
  if (rTimer.mbActive) Start();
}

// The list holds a plain pointer to the Timer, so the entry must be dropped or marked before the
// object goes.
Timer::~Timer() { Stop(); }

// mbAuto keeps its own value; only handler, timeout and running state are taken over.
Timer& Timer::operator=(const Timer& rTimer) {
  if (this == &rTimer) return *this;
  Stop();
  maTimeoutHdl = rTimer.maTimeoutHdl;
  mnTimeout = rTimer.mnTimeout;
  if (rTimer.mbActive) Start();
  return *this;
}

void Timer::Start() { QXTimerList::StartTimer(this); }

void Timer::Stop() { QXTimerList::StopTimer(this); }

ULONG Timer::ChangeTimeout(ULONG nTimeout) {
  ULONG nOld = mnTimeout;
  mnTimeout = nTimeout;
  QXDATA* d = internal::Data();
  QXTimerList* pList = d ? d->mpTimerList : nullptr;
  // The start time stays as it was. A longer timeout needs no rearming: the next tick finds the
  // entry not yet due and sets the period from what is left.
  if (mbActive && pList && nTimeout < pList->mnPeriod) pList->Rearm(nTimeout);
  return nOld;
}

Link Timer::ChangeTimeoutHdl(const Link& rLink) {
  return std::exchange(maTimeoutHdl, rLink);
}

void Timer::Timeout() { maTimeoutHdl.Call(this); }
