// The record reader of the graphics resource constructors.
#include "graphics/GraphicsImpl.h"
#include "resource/ResImpl.h"

namespace internal {

// GetResource's return value alone does not say whether a record was opened, so the stack depth
// before and after decides it. A failed call that still pushed a context must pop it again here.
RecordReader::RecordReader(USHORT nType, const ResId& rResId, const Resource* pOwner,
                           BOOL bKeepOpen)
    : mpOwner(pOwner), mbKeepOpen(bKeepOpen) {
  // A type the caller has already set stays, so only an untyped id takes nType.
  if (rResId.GetRT() == RSC_NOTYPE) rResId.SetRT(nType);
  mpMgr = Resource::GetResManager();
  if (!mpMgr) return;
  const Resource* owner = pOwner;
  short nBefore = mpMgr->GetDepth();
  BOOL bOk = mpMgr->GetResource(short(rResId.GetRT()), rResId.GetId(), rResId.GetpResource(),
                                owner);
  if (mpMgr->GetDepth() == nBefore) return;  // refused: nothing was opened
  mnDepth = mpMgr->GetDepth();
  mbOpen = TRUE;
  if (!bOk) {
    mbFailed = TRUE;  // the manager has reported it
    Close();
  }
}

// The depth must match too: if a nested reader left its own context on the stack, GetPosition
// would point into another record.
BOOL RecordReader::ContextOpen() const { return mbOpen && mpMgr->GetDepth() == mnDepth; }

// Pops only while this record is on top, so another reader's context is never taken. A second call
// does nothing.
void RecordReader::Close() {
  if (ContextOpen()) mpMgr->PopContext(mpOwner);
  mbOpen = FALSE;
}

// Later failures of the same reader stay silent, so one broken record raises one error.
void RecordReader::Fail() {
  if (!mbFailed) ResError();
  mbFailed = TRUE;
  Close();
}

BOOL RecordReader::Words(USHORT* pWords, int n) {
  if (mbFailed || !ContextOpen()) {
    Fail();
    return FALSE;
  }
  // The 8 header bytes are skipped once. A first call for 3 words needs 8 + 6 = 14 bytes, a second
  // one only 6.
  USHORT nSkip = mbHeaderRead ? 0 : 8;
  const BYTE* p = static_cast<const BYTE*>(mpMgr->GetPosition());
  if (mpMgr->GetLocalAvail() < nSkip + 2 * n) {
    Fail();
    return FALSE;
  }
  for (int i = 0; i < n; ++i) pWords[i] = ReadU16(p + nSkip + 2 * i);
  mbHeaderRead = TRUE;
  mpMgr->Increment(USHORT(nSkip + 2 * n));
  mbOpen = TRUE;
  return TRUE;
}

BOOL RecordReader::Str(String& rStr) {
  if (mbFailed || !ContextOpen()) {
    Fail();
    return FALSE;
  }
  USHORT nSkip = mbHeaderRead ? 0 : 8;
  long nLen = mpMgr->GetStringLen(nSkip);
  if (nLen < 0) {
    Fail();
    return FALSE;
  }
  const char* p = static_cast<const char*>(mpMgr->GetPosition()) + nSkip;
  rStr = String(p, USHORT(nLen));
  mbHeaderRead = TRUE;
  mpMgr->Increment(USHORT(nSkip + ResMgr::GetStringSize(p)));
  return TRUE;
}

const BYTE* RecordReader::EmbeddedAt(USHORT& rGlobal) {
  // Before the header is read, the position is still at this record's own header, which would pass
  // for an embedded one.
  if (mbFailed || !mbHeaderRead || !ContextOpen()) {
    Fail();
    return nullptr;
  }
  const BYTE* p = static_cast<const BYTE*>(mpMgr->GetPosition());
  USHORT nAvail = mpMgr->GetLocalAvail();
  if (nAvail < 8) {
    Fail();
    return nullptr;
  }
  USHORT nGlobal = ReadU16(p + 4), nLocal = ReadU16(p + 6);
  // The sizes must satisfy 8 <= local <= global <= bytes left, so that stepping over the global
  // size stays inside this record.
  if (nLocal < 8 || nGlobal < nLocal || nGlobal > nAvail) {
    Fail();
    return nullptr;
  }
  rGlobal = nGlobal;
  return p;
}

BOOL RecordReader::SkipString() {
  if (mbFailed || !mbHeaderRead || !ContextOpen()) {
    Fail();
    return FALSE;
  }
  long nLen = mpMgr->GetStringLen();
  if (nLen < 0) {
    Fail();
    return FALSE;
  }
  // Text plus its terminator, rounded up to even: length 3 takes 4 bytes, length 4 takes 6.
  USHORT nSize = USHORT((nLen + 2) & ~1L);
  if (nSize > mpMgr->GetLocalAvail()) nSize = USHORT(nLen + 1);  // unpadded at the very end
  mpMgr->Increment(nSize);
  return TRUE;
}

BOOL RecordReader::Consume(USHORT n) {
  if (!ContextOpen()) {  // the embedded reader left the stack in another state
    Fail();
    return FALSE;
  }
  mpMgr->Increment(n);
  return TRUE;
}

}  // namespace internal
