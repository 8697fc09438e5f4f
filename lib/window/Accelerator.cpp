// Accelerator: the item tables, copies with their sub-accelerators, records, handler stacks
// and the default handlers.
#include <utility>
#include <vector>

#include "graphics/GraphicsImpl.h"
#include "resource/ResImpl.h"
#include "window/AccelImpl.h"

namespace {

using Stack = Container ImplAccelTables::*;

ImplAccelEntry* Entry(const Table& rTable, uint32_t nKey) {
  return static_cast<ImplAccelEntry*>(rTable.Get(nKey));
}

// The key table an entry is filed in, and its key there.
Table& KeyTable(ImplAccelTables& r, const KeyCode& rKey) {
  return rKey.IsFunction() ? r.maFuncTable : r.maCodeTable;
}
uint32_t KeyOf(const KeyCode& rKey) {
  return rKey.IsFunction() ? uint32_t(rKey.GetFunction()) : uint32_t(rKey.GetFullCode());
}

void DeleteEntry(ImplAccelEntry* p) {
  delete p->mpOwnedAccel;
  delete p;
}

void ClearStack(Container& r) {
  while (r.Count()) delete static_cast<Link*>(r.Remove(r.Count() - 1));
}

void CopyStack(Container& rDst, const Container& rSrc) {
  for (uint32_t i = 0; i < rSrc.Count(); ++i)
    if (Link* p = new (std::nothrow) Link(*static_cast<const Link*>(rSrc.GetObject(i))))
      if (!rDst.Insert(p)) delete p;
}

void Push(Accelerator& r, Stack eStack, const Link& rLink) {
  ImplAccelTables* t = AccelAccess::Tables(r);
  Link* p = t ? new (std::nothrow) Link(rLink) : nullptr;
  if (p && !(t->*eStack).Insert(p)) delete p;
}

Link Pop(Accelerator& r, Stack eStack) {
  ImplAccelTables* t = AccelAccess::Tables(r);
  if (!t || !(t->*eStack).Count()) return Link();
  Link* p = static_cast<Link*>((t->*eStack).Remove((t->*eStack).Count() - 1));
  Link aLink = *p;
  delete p;
  return aLink;
}

// Runs rOwner's stack, last pushed first, with pArg as argument until one answers non-zero.
// Stops when either accelerator goes in a handler. TRUE when one handled it.
BOOL RunStack(Accelerator& rOwner, Stack eStack, Accelerator& rArg, BOOL& rArgDead) {
  internal::AccelGuard aOwner(&rOwner), aArg(&rArg);
  for (uint32_t n = 0;; ++n) {
    ImplAccelTables* t = aOwner.Get() ? AccelAccess::Tables(rOwner) : nullptr;
    if (!t || n >= (t->*eStack).Count()) return FALSE;
    // A copy: the handler may pop or push.
    Link aLink = *static_cast<Link*>((t->*eStack).GetObject((t->*eStack).Count() - 1 - n));
    long nDone = aLink.Call(&rArg);
    if (!aArg.IsAlive()) {
      rArgDead = TRUE;
      return TRUE;
    }
    if (nDone) return TRUE;
  }
}

// The default handlers: the own stack, then the same stack of each other accelerator of the
// chain, in list order, with this accelerator as argument.
void RunDefault(Accelerator& r, Stack eStack) {
  BOOL bDead = FALSE;
  if (RunStack(r, eStack, r, bDead)) return;
  // The chain is asked afresh each time: a handler may end the sequence it belongs to.
  for (uint32_t i = 0;; ++i) {
    Container* pChain = AccelAccess::Chain(r);
    if (!pChain || i >= pChain->Count()) return;
    Accelerator* p = static_cast<Accelerator*>(pChain->GetObject(i));
    if (!p || p == &r) continue;
    if (RunStack(*p, eStack, r, bDead)) return;
  }
}

// One copy under way: the accelerators being copied (a sub-accelerator among them is a cycle,
// not copied again), and the sub-accelerators copied so far. A sub-accelerator shared by many
// items is copied for each, so shared ones nested in depth would multiply without end: past
// kMaxCopies the items get none.
struct CopyState {
  std::vector<const Accelerator*> maPath;
  unsigned mnCopies = 0;
};
constexpr unsigned kMaxCopies = 1024;

// Copies text, current key, handlers and items of rSrc into rDst (which has none).
void CopyInto(Accelerator& rDst, const Accelerator& rSrc, CopyState& rState);

Accelerator* CopyOf(const Accelerator& rSrc, CopyState& rState) {
  for (const Accelerator* p : rState.maPath)
    if (p == &rSrc) return nullptr;
  if (rState.mnCopies >= kMaxCopies) return nullptr;
  ++rState.mnCopies;
  Accelerator* pCopy = new (std::nothrow) Accelerator;
  if (pCopy) CopyInto(*pCopy, rSrc, rState);
  return pCopy;
}

void CopyInto(Accelerator& rDst, const Accelerator& rSrc, CopyState& rState) {
  AccelAccess::Text(rDst) = rSrc.GetText();
  AccelAccess::CurKeyCode(rDst) = rSrc.GetCurKeyCode();
  ImplAccelTables* pDst = AccelAccess::Tables(rDst);
  const ImplAccelTables* t = AccelAccess::Tables(rSrc);
  if (!t || !pDst) return;
  CopyStack(pDst->maActivateHdl, t->maActivateHdl);
  CopyStack(pDst->maDeactivateHdl, t->maDeactivateHdl);
  CopyStack(pDst->maSelectHdl, t->maSelectHdl);
  rState.maPath.push_back(&rSrc);
  for (uint32_t i = 0; i < t->maIdTable.Count(); ++i) {
    const ImplAccelEntry* e = static_cast<const ImplAccelEntry*>(t->maIdTable.GetObject(i));
    if (!rDst.InsertItem(e->mnId, e->maKeyCode)) continue;
    ImplAccelEntry* pNew = internal::FindAccelEntry(rDst, e->mnId);
    pNew->mbEnabled = e->mbEnabled;
    if (e->mpAccel) pNew->mpAccel = pNew->mpOwnedAccel = CopyOf(*e->mpAccel, rState);
  }
  rState.maPath.pop_back();
}

}  // namespace

namespace internal {

ImplAccelEntry* FindAccelEntry(const Accelerator& rAccel, USHORT nItemId) {
  ImplAccelTables* t = AccelAccess::Tables(rAccel);
  return t ? Entry(t->maIdTable, nItemId) : nullptr;
}

ImplAccelEntry* FindAccelEntry(const Accelerator& rAccel, const KeyCode& rKeyCode) {
  ImplAccelTables* t = AccelAccess::Tables(rAccel);
  if (!t) return nullptr;
  ImplAccelEntry* p;
  if (rKeyCode.IsFunction()) {
    p = Entry(t->maFuncTable, rKeyCode.GetFunction());
    // The plain code whose standard command this is: its default key (each is unique).
    USHORT nDefault = KeyCode(rKeyCode.GetFunction()).GetFullCode();
    if (!p && nDefault) p = Entry(t->maCodeTable, nDefault);
  } else {
    p = Entry(t->maCodeTable, rKeyCode.GetFullCode());
    KeyFuncType eFunc = p ? KEYFN_NONE : rKeyCode.GetFunction();
    if (eFunc != KEYFN_NONE) p = Entry(t->maFuncTable, eFunc);
  }
  return p;
}

}  // namespace internal

// ==== construction ====

Accelerator::Accelerator() : mpTables(new (std::nothrow) ImplAccelTables) {}

Accelerator::Accelerator(const Accelerator& rAccel) : Accelerator() { ImplCopy(rAccel); }

void Accelerator::ImplCopy(const Accelerator& rAccel) {
  CopyState aState;
  CopyInto(*this, rAccel, aState);
}

Accelerator& Accelerator::operator=(const Accelerator& rAccel) {
  if (&rAccel == this) return *this;
  // The source may hang below the target: it is copied before the target's items go.
  Accelerator aCopy(rAccel);
  Clear();
  if (mpTables) {
    ClearStack(mpTables->maActivateHdl);
    ClearStack(mpTables->maDeactivateHdl);
    ClearStack(mpTables->maSelectHdl);
  }
  std::swap(mpTables, aCopy.mpTables);
  maText = aCopy.maText;
  maCurKeyCode = KeyCode();
  mnCurItemId = mnRepeatCount = 0;
  mpChain = nullptr;
  mbAborted = FALSE;
  return *this;
}

Accelerator::~Accelerator() {
  internal::AccelGuard::Destroyed(this);
  if (mpChain) mpChain->Clear();
  internal::ForgetAccel(this);
  Clear();
  if (mpTables) {
    ClearStack(mpTables->maActivateHdl);
    ClearStack(mpTables->maDeactivateHdl);
    ClearStack(mpTables->maSelectHdl);
    delete mpTables;
  }
}

// Record: the text, the item count, then the item records inline.
Accelerator::Accelerator(const ResId& rResId) : Accelerator() {
  internal::RecordReader aRd(RSC_ACCEL, rResId, this);
  USHORT nCount = 0;
  if (!aRd.IsOpen() || !aRd.Str(maText) || !aRd.Words(&nCount, 1)) return;
  ULONG nErrors = internal::ResErrorCount();
  for (USHORT i = 0; i < nCount; ++i) {
    BOOL bRead = aRd.EmbeddedWith([this](const ResId& rItem) { InsertItem(rItem); });
    // A broken item ends the record: no item after it is applied.
    if (!bRead || internal::ResErrorCount() != nErrors) return;
  }
}

// Record: contents mask (bit 0 a sub-accelerator, bit 1 a key code follows), id, disabled,
// then the key code record and the accelerator record as the mask says.
BOOL Accelerator::InsertItem(const ResId& rResId) {
  internal::RecordReader aRd(RSC_ACCELITEM, rResId, this);
  USHORT aW[3];
  if (!aRd.IsOpen() || !aRd.Words(aW, 3)) return FALSE;
  USHORT nMask = aW[0], nId = aW[1];
  ULONG nErrors = internal::ResErrorCount();
  KeyCode aKey;
  if ((nMask & 0x02) && !aRd.EmbeddedWith([&aKey](const ResId& r) { aKey = KeyCode(r); }))
    return FALSE;
  if (internal::ResErrorCount() != nErrors) return FALSE;
  BOOL bInserted = InsertItem(nId, aKey);
  if (bInserted) EnableItem(nId, aW[2] == 0);
  if (nMask & 0x01) {
    // An item that was not inserted has its sub-accelerator stepped over: hanging it on the
    // item that holds the id or key would lose that item's own.
    BOOL bRead = aRd.EmbeddedWith([&](const ResId& r) {
      if (!bInserted) return;
      Accelerator* pSub = new (std::nothrow) Accelerator(r);
      ImplAccelEntry* e = internal::FindAccelEntry(*this, nId);
      if (!pSub || !e || internal::ResErrorCount() != nErrors) {
        delete pSub;
        return;
      }
      e->mpOwnedAccel = pSub;
      ChangeAccel(nId, pSub);
    });
    if (!bRead || internal::ResErrorCount() != nErrors) {
      if (bInserted) RemoveItem(nId);  // a broken record adds nothing
      return FALSE;
    }
  }
  return bInserted;
}

// ==== items ====

BOOL Accelerator::InsertItem(USHORT nItemId, const KeyCode& rKeyCode) {
  if (!nItemId || !mpTables) return FALSE;
  ImplAccelEntry* p = new (std::nothrow) ImplAccelEntry{nItemId, rKeyCode};
  if (!p) return FALSE;
  Table& rKeys = KeyTable(*mpTables, rKeyCode);
  if (!rKeys.Insert(KeyOf(rKeyCode), p)) {
    delete p;
    return FALSE;
  }
  if (!mpTables->maIdTable.Insert(nItemId, p)) {
    rKeys.Remove(KeyOf(rKeyCode));
    delete p;
    return FALSE;
  }
  return TRUE;
}

void Accelerator::RemoveItem(USHORT nItemId) {
  ImplAccelEntry* p = internal::FindAccelEntry(*this, nItemId);
  if (!p) return;
  mpTables->maIdTable.Remove(nItemId);
  KeyTable(*mpTables, p->maKeyCode).Remove(KeyOf(p->maKeyCode));
  DeleteEntry(p);
}

void Accelerator::Clear() {
  if (!mpTables) return;
  // The entries leave the tables before their sub-accelerators go, which may reach back.
  std::vector<ImplAccelEntry*> aEntries;
  aEntries.reserve(mpTables->maIdTable.Count());
  for (uint32_t i = 0; i < mpTables->maIdTable.Count(); ++i)
    aEntries.push_back(static_cast<ImplAccelEntry*>(mpTables->maIdTable.GetObject(i)));
  mpTables->maIdTable.Clear();
  mpTables->maCodeTable.Clear();
  mpTables->maFuncTable.Clear();
  for (ImplAccelEntry* p : aEntries) DeleteEntry(p);
}

USHORT Accelerator::GetItemCount() const {
  return mpTables ? USHORT(mpTables->maIdTable.Count()) : 0;
}

USHORT Accelerator::GetItemId(USHORT nPos) const {
  if (!mpTables || nPos >= mpTables->maIdTable.Count()) return 0;
  return USHORT(mpTables->maIdTable.GetKey(nPos));
}

USHORT Accelerator::GetItemId(const KeyCode& rKeyCode) const {
  const ImplAccelEntry* p = internal::FindAccelEntry(*this, rKeyCode);
  return p ? p->mnId : 0;
}

Accelerator* Accelerator::ChangeAccel(USHORT nItemId, Accelerator* pAccel) {
  ImplAccelEntry* p = internal::FindAccelEntry(*this, nItemId);
  if (!p) return nullptr;
  return std::exchange(p->mpAccel, pAccel);
}

Accelerator* Accelerator::GetAccel(USHORT nItemId) const {
  ImplAccelEntry* p = internal::FindAccelEntry(*this, nItemId);
  return p ? p->mpAccel : nullptr;
}

BOOL Accelerator::EnableItem(USHORT nItemId, BOOL bEnable) {
  ImplAccelEntry* p = internal::FindAccelEntry(*this, nItemId);
  if (!p) return FALSE;
  p->mbEnabled = bEnable ? TRUE : FALSE;
  return TRUE;
}

BOOL Accelerator::IsItemEnabled(USHORT nItemId) const {
  ImplAccelEntry* p = internal::FindAccelEntry(*this, nItemId);
  return p && p->mbEnabled;
}

KeyCode Accelerator::ChangeKeyCode(USHORT nItemId, const KeyCode& rKeyCode) {
  ImplAccelEntry* p = internal::FindAccelEntry(*this, nItemId);
  if (!p) return KeyCode();
  KeyCode aOld = p->maKeyCode;
  KeyTable(*mpTables, aOld).Remove(KeyOf(aOld));
  if (KeyTable(*mpTables, rKeyCode).Insert(KeyOf(rKeyCode), p)) {
    p->maKeyCode = rKeyCode;
  } else if (!KeyTable(*mpTables, aOld).Insert(KeyOf(aOld), p)) {
    // No memory to file it again: the item goes rather than linger unreachable by key.
    mpTables->maIdTable.Remove(nItemId);
    DeleteEntry(p);
  }
  return aOld;
}

KeyCode Accelerator::GetKeyCode(USHORT nItemId) const {
  ImplAccelEntry* p = internal::FindAccelEntry(*this, nItemId);
  return p ? p->maKeyCode : KeyCode();
}

// ==== handlers ====

void Accelerator::PushActivateHdl(const Link& rLink) { Push(*this, &ImplAccelTables::maActivateHdl, rLink); }
void Accelerator::PushDeactivateHdl(const Link& rLink) { Push(*this, &ImplAccelTables::maDeactivateHdl, rLink); }
void Accelerator::PushSelectHdl(const Link& rLink) { Push(*this, &ImplAccelTables::maSelectHdl, rLink); }
Link Accelerator::PopActivateHdl() { return Pop(*this, &ImplAccelTables::maActivateHdl); }
Link Accelerator::PopDeactivateHdl() { return Pop(*this, &ImplAccelTables::maDeactivateHdl); }
Link Accelerator::PopSelectHdl() { return Pop(*this, &ImplAccelTables::maSelectHdl); }

void Accelerator::Activate() { RunDefault(*this, &ImplAccelTables::maActivateHdl); }
void Accelerator::Deactivate() { RunDefault(*this, &ImplAccelTables::maDeactivateHdl); }
void Accelerator::Select() { RunDefault(*this, &ImplAccelTables::maSelectHdl); }
