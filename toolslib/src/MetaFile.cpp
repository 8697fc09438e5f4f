// The generic recorder: shared actions and their list.
#include "tools/mtf.h"

void MetaAction::Execute(void*) {}

MetaAction::~MetaAction() = default;

void MetaAction::Delete() {
  if (mnRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

MetaFile::MetaFile() : maList(1024, 64, 64) {}

MetaFile::MetaFile(const MetaFile& r)
    : maList(1024, 64, 64), mnCurPos(r.mnCurPos), maHookHdl(r.maHookHdl) {
  CopyActions(r);
}

MetaFile::~MetaFile() {
  ReleaseActions();
}

MetaFile& MetaFile::operator=(const MetaFile& r) {
  if (this != &r) {
    ReleaseActions();
    CopyActions(r);
    mnCurPos = r.mnCurPos;
    maHookHdl = r.maHookHdl;
  }
  return *this;
}

void MetaFile::CopyActions(const MetaFile& r) {
  maList = r.maList;
  // The list copy may come out short only when memory is; it then holds nothing.
  if (maList.Count() != r.maList.Count()) maList.Clear();
  for (uint32_t i = 0; i < maList.Count(); ++i) GetAction(i)->Duplicate();
  if (mnCurPos > maList.Count()) mnCurPos = maList.Count();
}

void MetaFile::ReleaseActions() {
  // Detach the list first, so that an action whose destructor looks back finds it empty.
  Container aOld(std::move(maList));
  maList = Container(1024, 64, 64);
  mnCurPos = 0;
  for (uint32_t i = 0; i < aOld.Count(); ++i) static_cast<MetaAction*>(aOld.GetObject(i))->Delete();
}

void MetaFile::Linker(void*, BOOL) {}

void MetaFile::Hook() {
  maHookHdl.Call(this);
}

void MetaFile::Clear() {
  ReleaseActions();
}

void MetaFile::AddAction(MetaAction* pAction) {
  if (!pAction) return;
  // Without room the action is dropped, never leaked or left half-held.
  if (!maList.Insert(pAction, CONTAINER_APPEND)) pAction->Delete();
}

void MetaFile::Record(void* pDevice) {
  if (mbRecord) Stop();
  mpDevice = pDevice;
  mbRecord = TRUE;
  mbPause = FALSE;
  Linker(pDevice, TRUE);
}

void MetaFile::Stop() {
  if (!mbRecord) return;
  if (!mbPause) Linker(mpDevice, FALSE);
  mbRecord = FALSE;
  mbPause = FALSE;
}

void MetaFile::Pause(BOOL bPause) {
  if (!mbRecord || !bPause == !mbPause) return;
  mbPause = bPause ? TRUE : FALSE;
  Linker(mpDevice, !mbPause);
}

void MetaFile::Play(void* pDevice, uint32_t nCount) {
  uint32_t nTotal = maList.Count();
  if (mnCurPos >= nTotal) return;
  uint32_t nEnd = nCount >= nTotal - mnCurPos ? nTotal : mnCurPos + nCount;
  while (mnCurPos < nEnd && mnCurPos < maList.Count()) {
    Hook();
    // The hook may have wound or cleared the metafile.
    MetaAction* pAction = GetCurAction();
    if (!pAction || mnCurPos >= nEnd) break;
    // Held for the call, so that an action removed while it runs stays alive.
    pAction->Duplicate();
    ++mnCurPos;
    pAction->Execute(pDevice);
    pAction->Delete();
  }
}

Link MetaFile::ChangeHookHdl(const Link& rLink) {
  Link aOld = maHookHdl;
  maHookHdl = rLink;
  return aOld;
}
