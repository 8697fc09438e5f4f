// The accelerator list of the application and the key dispatcher: key presses of the event
// loop and of the modal loops of dialogs and message boxes go to the registered accelerators
// (and key sequences) before any window sees them. Every handler call runs under a liveness
// guard, since handlers that destroy accelerators are the normal case.
#include <algorithm>
#include <deque>
#include <vector>

#include "window/AccelImpl.h"
#include "window/FrameWinImpl.h"
#include "window/WindowImpl.h"

namespace {

internal::AccelGuard* gpGuards = nullptr;  // the guards alive now, newest first

// Lists that a chain reference may name besides the deferred accelerators (the temporary
// copies of a completed or ending sequence): a destroyed accelerator leaves them too.
std::vector<Container*>& ChainLists() {
  static std::vector<Container*> s;
  return s;
}

class ChainList {
 public:
  explicit ChainList(Container* p) : mp(p) { ChainLists().push_back(p); }
  ~ChainList() { ChainLists().erase(std::find(ChainLists().begin(), ChainLists().end(), mp)); }
  ChainList(const ChainList&) = delete;
  ChainList& operator=(const ChainList&) = delete;

 private:
  Container* mp;
};

void RemoveAll(Container* p, const Accelerator* pAccel) {
  if (!p) return;
  while (p->GetPos(pAccel) != CONTAINER_ENTRY_NOTFOUND) p->Remove(pAccel);
}

// A list of the accelerator list goes when it holds nothing.
void DeleteIfEmpty(Container*& rp) {
  if (rp && !rp->Count()) {
    delete rp;
    rp = nullptr;
  }
}

QXAccelList* List() {
  QXDATA* d = internal::Data();
  return d ? d->mpAccelList : nullptr;
}

Container* NewList() { return new (std::nothrow) Container(1024, 16, 16); }

// Ends the sequence in progress: every deferred accelerator, innermost first, is deactivated
// with its chain naming the deferred ones (and bAborted telling why). The list is taken out
// first, so a handler that flushes or types a key meets no sequence.
void EndSequence(QXAccelList& rList, BOOL bAborted) {
  Container* pDef = rList.mpDeferred;
  if (!pDef) return;
  rList.mpDeferred = nullptr;
  {
    ChainList aChain(pDef);
    std::deque<internal::AccelGuard> aGuards;
    for (uint32_t i = 0; i < pDef->Count(); ++i)
      aGuards.emplace_back(static_cast<Accelerator*>(pDef->GetObject(i)));
    for (internal::AccelGuard& g : aGuards) {
      Accelerator* p = g.Get();
      if (!p) continue;
      AccelAccess::Chain(*p) = pDef;
      AccelAccess::Aborted(*p) = bAborted;
      if (internal::CallAccelHandler(*p, &Accelerator::Deactivate)) {
        AccelAccess::Aborted(*p) = FALSE;
        AccelAccess::Chain(*p) = nullptr;
      }
    }
  }
  delete pDef;
}

// Select with the key, item and repeat count set, its chain naming rChain; all zero again
// afterwards when the accelerator still exists.
void RunSelect(Accelerator& rAccel, const KeyCode& rKey, USHORT nId, USHORT nRepeat,
               Container& rChain) {
  AccelAccess::SetCurrent(rAccel, rKey, nId, nRepeat);
  AccelAccess::Chain(rAccel) = &rChain;
  if (internal::CallAccelHandler(rAccel, &Accelerator::Select)) AccelAccess::Reset(rAccel);
}

// A key while a sequence is in progress: the innermost deferred accelerator takes it.
BOOL SequenceKey(QXAccelList& rList, const KeyCode& rKey, USHORT nRepeat) {
  Container* pDef = rList.mpDeferred;
  Accelerator* pAccel = static_cast<Accelerator*>(pDef->GetObject(0));
  ImplAccelEntry* e = pAccel ? internal::FindAccelEntry(*pAccel, rKey) : nullptr;
  if (!e) {
    EndSequence(rList, TRUE);  // broken off: the key goes on
    return FALSE;
  }
  USHORT nId = e->mnId;
  if (Accelerator* pSub = e->mpAccel) {
    if (!pDef->Insert(pSub, 0)) return TRUE;
    AccelAccess::Chain(*pSub) = pDef;
    if (internal::CallAccelHandler(*pSub, &Accelerator::Activate)) AccelAccess::Chain(*pSub) = nullptr;
    return TRUE;
  }
  if (!e->mbEnabled) {
    EndSequence(rList, TRUE);
    return FALSE;
  }
  // Complete: the sequence ends, then the innermost accelerator selects with the sequence's
  // accelerators as its chain.
  Container aChain(*pDef);
  ChainList aChainGuard(&aChain);
  internal::AccelGuard g(pAccel);
  EndSequence(rList, FALSE);
  if (g.IsAlive()) RunSelect(*pAccel, rKey, nId, nRepeat, aChain);  // nId: e may be gone
  return TRUE;
}

}  // namespace

namespace internal {

// ==== the liveness guard ====

AccelGuard::AccelGuard(Accelerator* pAccel) : mpAccel(pAccel), mbDead(pAccel == nullptr), mpNext(gpGuards) {
  gpGuards = this;
}

AccelGuard::~AccelGuard() {
  for (AccelGuard** pp = &gpGuards; *pp; pp = &(*pp)->mpNext)
    if (*pp == this) {
      *pp = mpNext;
      break;
    }
}

void AccelGuard::Destroyed(const Accelerator* pAccel) {
  for (AccelGuard* g = gpGuards; g; g = g->mpNext)
    if (g->mpAccel == pAccel) g->mbDead = TRUE;
}

BOOL CallAccelHandler(Accelerator& rAccel, void (Accelerator::*pfnHandler)()) {
  AccelGuard g(&rAccel);
  (rAccel.*pfnHandler)();
  return g.IsAlive();
}

void ForgetAccel(const Accelerator* pAccel) {
  for (Container* p : ChainLists()) RemoveAll(p, pAccel);
  QXAccelList* pList = List();
  if (!pList) return;
  // Nothing may be left of the sequence in progress (a chain emptied by a destructor, too).
  RemoveAll(pList->mpDeferred, pAccel);
  DeleteIfEmpty(pList->mpDeferred);
  RemoveAll(pList->mpActive, pAccel);
  DeleteIfEmpty(pList->mpActive);
}

AccelHooks& GetAccelHooks() {
  static AccelHooks s;
  return s;
}

// ==== the dispatcher ====

BOOL DispatchAccelKey(QXAccelList& rList, USHORT nMode, const KeyCode& rKey, USHORT nRepeat) {
  AboutKeyCheck(rKey);
  if (rList.mpDeferred) return SequenceKey(rList, rKey, nRepeat);
  Container* pActive = rList.mpActive;
  if (!pActive) return FALSE;
  for (uint32_t i = 0; i < pActive->Count(); ++i) {
    Accelerator* p = static_cast<Accelerator*>(pActive->GetObject(i));
    if (!p) continue;
    AccelType eType = AccelAccess::Type(*p);
    if (eType != nMode && eType != ACCELTYPE_ALWAYS) continue;
    ImplAccelEntry* e = FindAccelEntry(*p, rKey);
    if (!e) continue;
    USHORT nId = e->mnId;
    if (Accelerator* pSub = e->mpAccel) {
      // A sequence begins: the sub-accelerator takes the next key.
      Container* pDef = NewList();
      if (!pDef || !pDef->Insert(p) || !pDef->Insert(pSub, 0)) {
        delete pDef;
        return FALSE;
      }
      rList.mpDeferred = pDef;
      CallAccelHandler(*pSub, &Accelerator::Activate);
      return TRUE;
    }
    if (!e->mbEnabled) return FALSE;  // hides the key in older accelerators too
    if (!CallAccelHandler(*p, &Accelerator::Activate)) return TRUE;
    if (!CallAccelHandler(*p, &Accelerator::Deactivate)) return TRUE;
    // One empty entry: the default handlers consult no other accelerator.
    Container aChain(1024, 16, 16);
    aChain.Insert(nullptr);
    RunSelect(*p, rKey, nId, nRepeat, aChain);
    return TRUE;
  }
  return FALSE;
}

void FlushAccelSequence(QXAccelList& rList) { EndSequence(rList, TRUE); }

}  // namespace internal

// ==== the application's operations ====

BOOL Application::InsertAccel(Accelerator* pAccel, AccelType eType) {
  QXAccelList* pList = List();
  if (!pAccel || !pList) return FALSE;
  if (pList->mpActive && pList->mpActive->GetPos(pAccel) != CONTAINER_ENTRY_NOTFOUND) return FALSE;
  if (!pList->mpActive && !(pList->mpActive = NewList())) return FALSE;
  if (!pList->mpActive->Insert(pAccel, 0)) return FALSE;
  AccelAccess::Type(*pAccel) = eType;
  return TRUE;
}

void Application::RemoveAccel(Accelerator* pAccel) {
  QXAccelList* pList = List();
  if (!pAccel || !pList) return;
  RemoveAll(pList->mpActive, pAccel);
  DeleteIfEmpty(pList->mpActive);
}

void Application::FlushAccel() {
  if (QXAccelList* pList = List()) internal::FlushAccelSequence(*pList);
}

// ==== the subsystem record ====

namespace {

// A key press of the event loop (mode 0) or of a dialog's or message box's modal loop
// (mode 1; also while the focus window's work window is minimized). TRUE when an accelerator
// or the menu accelerator table took it.
BOOL KeyFilter(QMSG& rMsg, internal::MsgPoint ePoint) {
  if (rMsg.msg != WM_CHAR) return FALSE;
  if (ePoint != internal::MSGPOINT_KEY && ePoint != internal::MSGPOINT_DIALOGKEY) return FALSE;
  QXDATA* d = internal::Data();
  ULONG nFlags = SHORT1FROMMP(rMsg.mp1);
  if (!d || !d->mpAccelList || (nFlags & KC_KEYUP)) return FALSE;
  USHORT nCode = 0;
  char cChar = 0;
  if (!internal::TranslateKey(nFlags, USHORT(SHORT1FROMMP(rMsg.mp2) & 0xFF), SHORT2FROMMP(rMsg.mp2),
                              nCode, cChar) ||
      !nCode)
    return FALSE;
  USHORT nRepeat = USHORT((LONGFROMMP(rMsg.mp1) >> 16) & 0xFF);
  nRepeat = nRepeat ? USHORT(nRepeat - 1) : 0;
  USHORT nMode = (ePoint == internal::MSGPOINT_DIALOGKEY || d->mbMinimizedFocus) ? 1 : 0;
  KeyCode aKey(nCode);
  if (internal::DispatchAccelKey(*d->mpAccelList, nMode, aKey, nRepeat)) return TRUE;
  const internal::AccelHooks& rHooks = internal::GetAccelHooks();
  QXFloatRecords* pFloat = internal::FloatRecords();
  if (nMode == 0 && d->mpMenuAccelTable && rHooks.mpMenuAccel && !(pFloat && pFloat->mbDialogActive))
    return rHooks.mpMenuAccel(aKey, nRepeat);
  return FALSE;
}

// The library's about windows close; the resource accelerator goes before the accelerator
// list does.
void ShutDown(QXDATA& r) {
  internal::CloseAboutWindows();
  if (Accelerator* p = r.mpResAccel) {
    r.mpResAccel = nullptr;
    if (r.mpApp) r.mpApp->RemoveAccel(p);
    delete p;
  }
}

}  // namespace

namespace internal {

extern const Subsystem kAccelSubsystem = {
    .mpName = "accelerators",
    .mpShutDown = ShutDown,
    .mpFilter = KeyFilter,
};

}  // namespace internal
