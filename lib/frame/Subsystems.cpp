// The subsystem table: the records in their fixed start-up and shutdown orders, InitQX and
// DeInitQX over them, and the dispatch of filters, steps after each message, window procedure
// rows and window types.
#include <algorithm>
#include <vector>

#include "frame/Subsystems.h"

namespace internal {

// Each subsystem defines its record in its own folder. A subsystem that is not linked in
// has no record (the weak reference stays null) and takes no part.
extern const Subsystem kFrameSubsystem __attribute__((weak));
extern const Subsystem kWindowSubsystem __attribute__((weak));
extern const Subsystem kFrameWinSubsystem __attribute__((weak));
extern const Subsystem kGraphicsSubsystem __attribute__((weak));
extern const Subsystem kResourceSubsystem __attribute__((weak));
extern const Subsystem kExchangeSubsystem __attribute__((weak));

}  // namespace internal

namespace {

using internal::Subsystem;

// The start-up order: the window classes come first (without them nothing else is worth
// making), with the frame windows on them, then the fonts and colours, then the frame's
// registries, loop and metrics; the exchange makes its registry on first use.
const Subsystem* const kStartUpOrder[] = {
    &internal::kWindowSubsystem,
    &internal::kFrameWinSubsystem,
    &internal::kGraphicsSubsystem,
    &internal::kFrameSubsystem,
    &internal::kResourceSubsystem,
    &internal::kExchangeSubsystem,
};

// The shutdown order: the clipboard the library holds open closes first, then the frame's
// timers and loop (their timers still reach the timer list), the frame windows' lists and the
// windows' registries, then the fonts and their tables, the resource managers last (everything
// above may still read resources).
const Subsystem* const kShutDownOrder[] = {
    &internal::kExchangeSubsystem,
    &internal::kFrameSubsystem,
    &internal::kFrameWinSubsystem,
    &internal::kWindowSubsystem,
    &internal::kGraphicsSubsystem,
    &internal::kResourceSubsystem,
};

struct SubsystemTable {
  std::vector<const Subsystem*> maAdded;     // in the order added
  std::vector<const Subsystem*> maDispatch;  // added (last added first), then the table
};

void Rebuild(SubsystemTable& r) {
  r.maDispatch.assign(r.maAdded.rbegin(), r.maAdded.rend());
  for (const Subsystem* p : kStartUpOrder)
    if (p) r.maDispatch.push_back(p);
}

SubsystemTable& TheTable() {
  static SubsystemTable sTable = [] {
    SubsystemTable a;
    Rebuild(a);
    return a;
  }();
  return sTable;
}

// Start-up order: the table, then the added records; shutdown: the added ones (last added
// first), then the table.
std::vector<const Subsystem*> StartUpOrder() {
  std::vector<const Subsystem*> a;
  for (const Subsystem* p : kStartUpOrder)
    if (p) a.push_back(p);
  a.insert(a.end(), TheTable().maAdded.begin(), TheTable().maAdded.end());
  return a;
}

std::vector<const Subsystem*> ShutDownOrder() {
  std::vector<const Subsystem*> a(TheTable().maAdded.rbegin(), TheTable().maAdded.rend());
  for (const Subsystem* p : kShutDownOrder)
    if (p) a.push_back(p);
  return a;
}

void ShutDown(QXDATA& rData, const std::vector<const Subsystem*>& rOnly) {
  for (const Subsystem* p : ShutDownOrder())
    if (p->mpShutDown && std::find(rOnly.begin(), rOnly.end(), p) != rOnly.end())
      p->mpShutDown(rData);
}

}  // namespace

namespace internal {

std::span<const Subsystem* const> Subsystems() { return TheTable().maDispatch; }

void AddSubsystem(const Subsystem* pRecord) {
  SubsystemTable& r = TheTable();
  if (!pRecord || std::find(r.maAdded.begin(), r.maAdded.end(), pRecord) != r.maAdded.end())
    return;
  r.maAdded.push_back(pRecord);
  Rebuild(r);
}

void RemoveSubsystem(const Subsystem* pRecord) {
  SubsystemTable& r = TheTable();
  r.maAdded.erase(std::remove(r.maAdded.begin(), r.maAdded.end(), pRecord), r.maAdded.end());
  Rebuild(r);
}

BOOL RunFilters(QMSG& rMsg, MsgPoint ePoint) {
  for (const Subsystem* p : Subsystems())
    if (p->mpFilter && p->mpFilter(rMsg, ePoint)) return TRUE;
  return FALSE;
}

void RunAfterMsg(const QMSG& rMsg, MsgPoint ePoint) {
  for (const Subsystem* p : Subsystems())
    if (p->mpAfterMsg) p->mpAfterMsg(rMsg, ePoint);
}

RowAnswer RunRows(WndMsg& rMsg, MRESULT& rResult) {
  BOOL bNoObject = rMsg.mpWin == nullptr;
  for (const Subsystem* p : Subsystems()) {
    for (const WndProcRow& rRow : p->maRows) {
      if (rMsg.mnMsg < rRow.mnFirst || rMsg.mnMsg > rRow.mnLast) continue;
      if (rRow.mbNoObject != bNoObject) continue;
      if (!bNoObject && rRow.mnKinds && !(rMsg.mnKind & rRow.mnKinds)) continue;
      RowAnswer eAnswer = rRow.mpHandle(rMsg, rResult);
      if (eAnswer != ROW_PASS || rMsg.mbDead) return eAnswer;
    }
  }
  return ROW_PASS;
}

const WindowTypeRow* FindWindowType(USHORT nType) {
  for (const Subsystem* p : Subsystems())
    for (const WindowTypeRow& rRow : p->maTypes)
      if (nType >= rRow.mnFirst && nType <= rRow.mnLast) return &rRow;
  return nullptr;
}

}  // namespace internal

BOOL InitQX() {
  QXDATA* d = internal::Data();
  if (!d) return FALSE;
  std::vector<const Subsystem*> aStarted;
  for (const Subsystem* p : StartUpOrder()) {
    aStarted.push_back(p);
    if (p->mpStartUp && !p->mpStartUp(*d)) {
      ShutDown(*d, aStarted);
      return FALSE;
    }
  }
  return TRUE;
}

void DeInitQX() {
  QXDATA* d = internal::Data();
  if (!d) return;
  ShutDown(*d, ShutDownOrder());
}
