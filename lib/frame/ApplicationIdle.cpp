// Application: idle handlers, run by the idle timer while no input waits.
#include "FrameImpl.h"

namespace {

BOOL AnyMessageWaits(QXDATA* d) {
  QMSG aMsg;
  return WinPeekMsg(d->mhAB, &aMsg, 0, 0, 0, PM_NOREMOVE);
}

QXIdleEntry* EntryAt(QXIdleList* pList, uint32_t nPos) {
  return (QXIdleEntry*)pList->maEntries.GetObject(nPos);
}

}  // namespace

void QXIdleTimer::Timeout() {
  QXDATA* d = internal::Data();
  QXIdleList* pList = d ? d->mpIdleList : nullptr;
  if (!pList || pList->mbInPass || AnyMessageWaits(d)) return;
  pList->mbInPass = TRUE;
  for (uint32_t i = 0, n = pList->maEntries.Count(); i < n; ++i) {
    QXIdleEntry* pEntry = EntryAt(pList, i);
    if (pEntry->mnCountdown) --pEntry->mnCountdown;
  }
  // Handlers may insert and remove entries, so the entry is looked up afresh each time.
  uint32_t nPos = pList->mnResumePos;
  for (; nPos < pList->maEntries.Count(); ++nPos) {
    if (AnyMessageWaits(d)) {
      // Input first; the next pass goes on with this entry.
      pList->mnResumePos = (USHORT)nPos;
      pList->mbInPass = FALSE;
      return;
    }
    QXIdleEntry* pEntry = EntryAt(pList, nPos);
    if (pEntry->mnCountdown == 0) {
      pEntry->mnCountdown = pEntry->mnInterval;
      Link aLink = pEntry->maLink;  // the handler may remove its own entry
      aLink.Call(d->mpApp);
    }
  }
  pList->mnResumePos = 0;
  pList->mbInPass = FALSE;
}

BOOL Application::InsertIdleHdl(const Link& rLink, USHORT nInterval) {
  QXDATA* d = internal::Data();
  QXIdleList* pList = d ? d->mpIdleList : nullptr;
  if (!pList || !nInterval) return FALSE;
  uint32_t nCount = pList->maEntries.Count();
  uint32_t nInsertPos = CONTAINER_APPEND;
  for (uint32_t i = 0; i < nCount; ++i) {
    QXIdleEntry* pEntry = EntryAt(pList, i);
    if (pEntry->maLink == rLink) return FALSE;
    // Before the last entry whose interval is at least the new one.
    if (pEntry->mnInterval >= nInterval) nInsertPos = i;
  }
  QXIdleEntry* pEntry = new (std::nothrow) QXIdleEntry{nInterval, nInterval, rLink};
  if (!pEntry) return FALSE;
  if (!pList->maEntries.Insert(pEntry, nInsertPos)) {
    delete pEntry;
    return FALSE;
  }
  if (!pList->maTimer.IsActive()) pList->maTimer.Start();
  return TRUE;
}

void Application::RemoveIdleHdl(const Link& rLink) {
  QXDATA* d = internal::Data();
  QXIdleList* pList = d ? d->mpIdleList : nullptr;
  if (!pList) return;
  for (uint32_t i = 0, n = pList->maEntries.Count(); i < n; ++i) {
    QXIdleEntry* pEntry = EntryAt(pList, i);
    if (pEntry->maLink == rLink) {
      pList->maEntries.Remove(i);
      delete pEntry;
      break;
    }
  }
  pList->mnResumePos = 0;
  if (!pList->maEntries.Count()) pList->maTimer.Stop();
}
