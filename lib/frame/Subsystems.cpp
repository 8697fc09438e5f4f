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
extern const Subsystem kMenuSubsystem __attribute__((weak));
extern const Subsystem kMDISubsystem __attribute__((weak));
extern const Subsystem kFloatSubsystem __attribute__((weak));
extern const Subsystem kDialogSubsystem __attribute__((weak));
extern const Subsystem kControlsSubsystem __attribute__((weak));
extern const Subsystem kGraphicsSubsystem __attribute__((weak));
extern const Subsystem kResourceSubsystem __attribute__((weak));
extern const Subsystem kExchangeSubsystem __attribute__((weak));
extern const Subsystem kPrintSubsystem __attribute__((weak));
extern const Subsystem kStdDialogSubsystem __attribute__((weak));
extern const Subsystem kAccelSubsystem __attribute__((weak));
extern const Subsystem kHelpSubsystem __attribute__((weak));

}  // namespace internal

namespace {

using internal::Subsystem;

// The start-up order: the window classes come first (without them nothing else is worth
// making), with the frame windows, the dialogs, the MDI and floating windows and the controls
// on them, then the fonts and colours, then the frame's registries, loop and metrics; the
// exchange makes its registry on first use.
const Subsystem* const kStartUpOrder[] = {
    &internal::kWindowSubsystem,
    &internal::kDialogSubsystem,
    &internal::kFrameWinSubsystem,
    &internal::kMenuSubsystem,
    &internal::kMDISubsystem,
    &internal::kFloatSubsystem,
    &internal::kControlsSubsystem,
    &internal::kStdDialogSubsystem,
    &internal::kGraphicsSubsystem,
    &internal::kFrameSubsystem,
    &internal::kResourceSubsystem,
    &internal::kExchangeSubsystem,
    &internal::kPrintSubsystem,
    &internal::kHelpSubsystem,
    &internal::kAccelSubsystem,
};

// The shutdown order: help goes first (its instance, its balloon, its hook), then the printer
// list, then the clipboard the library holds open closes, then the menus and the resource
// accelerator go, then the frame's timers and loop (their timers still reach the timer list),
// the frame windows' lists and the windows' registries, then the fonts and their tables, the
// resource managers last (everything above may still read resources).
const Subsystem* const kShutDownOrder[] = {
    &internal::kHelpSubsystem,
    &internal::kPrintSubsystem,
    &internal::kExchangeSubsystem,
    &internal::kMenuSubsystem,
    &internal::kAccelSubsystem,
    &internal::kFrameSubsystem,
    &internal::kStdDialogSubsystem,
    &internal::kDialogSubsystem,
    &internal::kFloatSubsystem,
    &internal::kMDISubsystem,
    &internal::kFrameWinSubsystem,
    &internal::kControlsSubsystem,
    &internal::kWindowSubsystem,
    &internal::kGraphicsSubsystem,
    &internal::kResourceSubsystem,
};

// The window procedure rows of one side (with or without object) in dispatch order, and for
// each message below kIndexed where its first and last rows stand, so that a message no row
// takes costs one look-up and the others visit only that stretch.
constexpr ULONG kIndexed = internal::kIndexedMsgs;

struct RowIndex {
  std::vector<const internal::WndProcRow*> maRows;
  // Per message: 0 none, n the n-th row, 255 the whole list.
  std::vector<uint8_t> maFirst, maLast;

  void Build(const std::vector<const Subsystem*>& rDispatch, BOOL bNoObject) {
    maRows.clear();
    for (const Subsystem* p : rDispatch)
      for (const internal::WndProcRow& rRow : p->maRows)
        if (rRow.mbNoObject == bNoObject) maRows.push_back(&rRow);
    maFirst.assign(kIndexed, 0);
    maLast.assign(kIndexed, 0);
    bool bLong = maRows.size() >= 255;
    for (size_t i = 0; i < maRows.size(); ++i) {
      ULONG nLast = std::min<ULONG>(maRows[i]->mnLast, kIndexed - 1);
      for (ULONG m = maRows[i]->mnFirst; m <= nLast; ++m) {
        if (!maFirst[m]) maFirst[m] = bLong ? 255 : uint8_t(i + 1);
        maLast[m] = bLong ? 255 : uint8_t(i + 1);
      }
    }
  }
  // The rows [rBegin, rEnd) that may take nMsg.
  void Stretch(ULONG nMsg, size_t& rBegin, size_t& rEnd) const {
    rBegin = 0;
    rEnd = maRows.size();
    if (nMsg >= kIndexed || maFirst[nMsg] == 255) return;
    rBegin = maFirst[nMsg] ? maFirst[nMsg] - 1u : rEnd;
    rEnd = maLast[nMsg];
  }
};

struct SubsystemTable {
  std::vector<const Subsystem*> maAdded;     // in the order added
  std::vector<const Subsystem*> maDispatch;  // added (last added first), then the table
  // The entries of maDispatch that are set, in its order.
  std::vector<BOOL (*)(QMSG&, internal::MsgPoint)> maFilters;
  std::vector<void (*)(const QMSG&, internal::MsgPoint)> maAfterMsg;
  // The subset of maAfterMsg that runs only when due.
  std::vector<BOOL> maAfterWhenDue;
  RowIndex maObjectRows, maNoObjectRows;
  std::vector<uint8_t> maRowsFor;  // what gpRowsFor points to
};

void Rebuild(SubsystemTable& r) {
  r.maDispatch.assign(r.maAdded.rbegin(), r.maAdded.rend());
  for (const Subsystem* p : kStartUpOrder)
    if (p) r.maDispatch.push_back(p);
  r.maFilters.clear();
  r.maAfterMsg.clear();
  r.maAfterWhenDue.clear();
  BOOL bAlways = FALSE;
  for (const Subsystem* p : r.maDispatch) {
    if (p->mpFilter) r.maFilters.push_back(p->mpFilter);
    if (p->mpAfterMsg) {
      r.maAfterMsg.push_back(p->mpAfterMsg);
      r.maAfterWhenDue.push_back(p->mbAfterMsgWhenDue);
      if (!p->mbAfterMsgWhenDue) bAlways = TRUE;
    }
  }
  internal::gMsgSteps.mbFilters = !r.maFilters.empty();
  internal::gMsgSteps.mbAlwaysAfter = bAlways;
  // A record added or removed meets the state as it is: the steps run when due look once.
  internal::gMsgSteps.mbDue = TRUE;
  r.maObjectRows.Build(r.maDispatch, FALSE);
  r.maNoObjectRows.Build(r.maDispatch, TRUE);
  r.maRowsFor.assign(kIndexed, 0);
  for (ULONG m = 0; m < kIndexed; ++m)
    r.maRowsFor[m] = uint8_t((r.maNoObjectRows.maFirst[m] ? internal::ROWS_NOOBJECT : 0) |
                             (r.maObjectRows.maFirst[m] ? internal::ROWS_OBJECT : 0));
  internal::gpRowsFor = r.maRowsFor.data();
}

SubsystemTable* gpTable = nullptr;  // TheTable() once built: the hot paths skip the guard

SubsystemTable& BuildTable() {
  static SubsystemTable sTable = [] {
    SubsystemTable a;
    Rebuild(a);
    return a;
  }();
  gpTable = &sTable;
  return sTable;
}

inline SubsystemTable& TheTable() { return gpTable ? *gpTable : BuildTable(); }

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

// Until the table is built, every call goes out (and builds it).
MsgSteps gMsgSteps = {TRUE, TRUE, TRUE};
const uint8_t* gpRowsFor = nullptr;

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

BOOL RunFilterSteps(QMSG& rMsg, MsgPoint ePoint) {
  for (auto pFilter : TheTable().maFilters)
    if (pFilter(rMsg, ePoint)) return TRUE;
  return FALSE;
}

void RunAfterMsgSteps(const QMSG& rMsg, MsgPoint ePoint) {
  const SubsystemTable& r = TheTable();
  // Cleared first: a step that still holds something, or a nested message's, sets it again.
  BOOL bDue = gMsgSteps.mbDue;
  gMsgSteps.mbDue = FALSE;
  for (size_t i = 0; i < r.maAfterMsg.size(); ++i)
    if (bDue || !r.maAfterWhenDue[i]) r.maAfterMsg[i](rMsg, ePoint);
}

RowAnswer RunRows(WndMsg& rMsg, MRESULT& rResult) {
  BOOL bNoObject = rMsg.mpWin == nullptr;
  const RowIndex& rIndex = bNoObject ? TheTable().maNoObjectRows : TheTable().maObjectRows;
  size_t nBegin, nEnd;
  rIndex.Stretch(rMsg.mnMsg, nBegin, nEnd);
  for (size_t i = nBegin; i < nEnd; ++i) {
    const WndProcRow& rRow = *rIndex.maRows[i];
    if (rMsg.mnMsg < rRow.mnFirst || rMsg.mnMsg > rRow.mnLast) continue;
    if (!bNoObject && rRow.mnKinds && !(rMsg.mnKind & rRow.mnKinds)) continue;
    RowAnswer eAnswer = rRow.mpHandle(rMsg, rResult);
    if (eAnswer != ROW_PASS || rMsg.mbDead) return eAnswer;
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
