// GDIMetaFile: the recording chain, copying, the state snapshot and playing.
#include <new>
#include <utility>

#include "metafile/MetaFileImpl.h"

// Keeps metafiles attached to a device while it records, and plays them back at their own or a
// given size. A device holds the head of a doubly linked chain; Linker adds and removes members,
// and AddGDIAction passes an action along from the head. A metafile can instead wrap a PM
// metafile, a counted handle shared between copies, and the Play methods then draw that rather
// than the action list. Scaled playing changes the device's viewport, clip and map mode, and puts
// them back in reverse order.
GDIMetaFile::GDIMetaFile() = default;

GDIMetaFile::GDIMetaFile(const GDIMetaFile& r)
    : MetaFile(r), maPrefSize(r.maPrefSize), maPrefMapMode(r.maPrefMapMode) {
  ImplShareSys(r.mpSysMtf);
}

GDIMetaFile::~GDIMetaFile() {
  Stop();
  ImplReleaseSys();
}

GDIMetaFile& GDIMetaFile::operator=(const GDIMetaFile& r) {
  if (this == &r) return *this;
  // Dropping the links of a recording metafile would leave the device's chain pointing here.
  Stop();
  MetaFile::operator=(r);
  // The target starts outside every recording chain, whatever chain the source is in.
  mpNext = mpPrev = nullptr;
  maPrefMapMode = r.maPrefMapMode;
  maPrefSize = r.maPrefSize;
  ImplSysMetaFile* pSys = r.mpSysMtf;
  if (pSys) ++pSys->mnRefCount;  // before the release, in case both share it
  ImplReleaseSys();
  mpSysMtf = pSys;
  return *this;
}

// Does not release what mpSysMtf held before, so it suits only an object that holds nothing yet,
// as in the copy constructor.
void GDIMetaFile::ImplShareSys(ImplSysMetaFile* pSys) {
  mpSysMtf = pSys;
  if (pSys) ++pSys->mnRefCount;
}

// Gives up this object's share and clears the pointer first. With a count of 2 only the count
// drops; the last holder deletes both the PM handle and the shared record.
void GDIMetaFile::ImplReleaseSys() {
  ImplSysMetaFile* p = mpSysMtf;
  mpSysMtf = nullptr;
  if (!p) return;
  if (p->mnRefCount > 1) {
    --p->mnRefCount;
    return;
  }
  GpiDeleteMetaFile(p->mhMetaFile);
  delete p;
}

void GDIMetaFile::Clear() {
  ImplReleaseSys();
  MetaFile::Clear();
}

void GDIMetaFile::AddGDIAction(MetaAction* pAction) {
  for (GDIMetaFile* p = this; p; p = p->mpNext) {
    // One reference is needed for each member of the chain. The action arrives with one, so
    // Duplicate runs for each member but the last, before that member takes the action: a chain of
    // three makes two calls.
    if (p->mpNext) pAction->Duplicate();
    p->AddAction(pAction);
  }
}

void GDIMetaFile::Linker(void* pDevice, BOOL bLink) {
  OutputDevice* pDev = static_cast<OutputDevice*>(pDevice);
  if (!pDev) return;
  if (bLink) {
    // Devices report their calls once a metafile is there to take them.
    internal::SetMetaRecordHook(&internal::RecordAction);
    mpPrev = nullptr;
    // A new metafile goes in front of the current head, so recordings nest and the device needs to
    // know only the newest.
    mpNext = pDev->mpMetaFile;
    pDev->mpMetaFile = this;
    if (mpNext) mpNext->mpPrev = this;
    return;
  }
  // With a predecessor the device's head stays as it is; without one the head moves on, but only
  // if it is this metafile. One that is in no chain merely has its links cleared.
  if (mpPrev) {
    mpPrev->mpNext = mpNext;
    if (mpNext) mpNext->mpPrev = mpPrev;
  } else if (pDev->mpMetaFile == this) {
    if (mpNext) mpNext->mpPrev = nullptr;
    pDev->mpMetaFile = mpNext;
  }
  mpNext = mpPrev = nullptr;
}

Size GDIMetaFile::ChangePrefSize(const Size& rSize) {
  return std::exchange(maPrefSize, rSize);
}

MapMode GDIMetaFile::ChangePrefMapMode(const MapMode& rMapMode) {
  return std::exchange(maPrefMapMode, rMapMode);
}

Palette GDIMetaFile::ChangePrefPalette(const Palette& rPalette) {
  return std::exchange(maPrefPalette, rPalette);
}

BOOL GDIMetaFile::SaveStatus() {
  if (!IsRecord()) return FALSE;
  OutputDevice* pDev = static_cast<OutputDevice*>(GetDevice());
  BOOL bPaused = IsPause();
  // A paused metafile is out of the chain, so it is linked just long enough to receive the
  // snapshot.
  if (bPaused) Linker(pDev, TRUE);
  // Setting each attribute to the value it already has leaves the device as it was, but reports
  // the call, and so records the state as actions.
  pDev->ChangePen(pDev->GetPen());
  pDev->ChangeFont(pDev->GetFont());
  pDev->ChangeBackgroundBrush(pDev->GetBackgroundBrush());
  pDev->ChangeFillInBrush(pDev->GetFillInBrush());
  pDev->ChangeMapMode(pDev->GetMapMode());
  pDev->ChangeRasterOp(pDev->GetRasterOp());
  if (pDev->IsClipRegion())
    pDev->ChangeClipRegion(pDev->GetClipRegion());
  else
    pDev->ChangeClipRegion();
  if (bPaused) Linker(pDev, FALSE);
  return TRUE;
}

void GDIMetaFile::Play(OutputDevice* pDev, ULONG nCount) {
  if (!pDev) return;
  if (mpSysMtf) {
    // A recording device gets the PM metafile as one nested action. The empty size makes that
    // action replay through this same method.
    if (pDev->mpMetaFile) {
      if (GDIMTFAction* p = new (std::nothrow) GDIMTFAction(this, Point(), Size()))
        pDev->mpMetaFile->AddGDIAction(p);
    }
    if (!pDev->mbRecordOnly) internal::PlaySysMetaFile(pDev, *this, Point(), Size());
    return;
  }
  MetaFile::Play(pDev, nCount);
}

namespace {

// Moves the device's page viewport by a pixel offset (y downwards).
void ShiftViewport(OutputDevice* pDev, const Point& rOffset) {
  HPS hPS = internal::DeviceAccess::GetPS(*pDev) ? pDev->GethPS() : 0;
  RECTL v;
  if (!hPS || !GpiQueryPageViewport(hPS, &v)) return;
  v.xLeft += rOffset.X();
  v.xRight += rOffset.X();
  // The offset counts y downwards while the viewport counts it upwards, hence the subtraction here
  // and the addition for x.
  v.yTop -= rOffset.Y();
  v.yBottom -= rOffset.Y();
  GpiSetPageViewport(hPS, &v);
}

}  // namespace

void GDIMetaFile::Play(OutputDevice* pDev, const Point& rPos, const Size& rSize, ULONG nCount) {
  if (!pDev) return;
  if (mpSysMtf) {
    if (pDev->mpMetaFile) {
      if (GDIMTFAction* p = new (std::nothrow) GDIMTFAction(this, rPos, rSize))
        pDev->mpMetaFile->AddGDIAction(p);
      if (pDev->mbRecordOnly) return;
    }
    internal::PlaySysMetaFile(pDev, *this, rPos, rSize);
    return;
  }
  Size aTarget = pDev->LogicToPixel(rSize);
  Size aNatural = pDev->LogicToPixel(maPrefSize, maPrefMapMode);
  if (!aTarget.Width() || !aTarget.Height()) return;
  // A preferred side of zero pixels would put a zero in the fraction's denominator; taking the
  // target's side instead gives a scale of 1.
  if (!aNatural.Width()) aNatural.Width() = aTarget.Width();
  if (!aNatural.Height()) aNatural.Height() = aTarget.Height();
  Fraction aScaleX(aTarget.Width(), aNatural.Width());
  Fraction aScaleY(aTarget.Height(), aNatural.Height());
  // The scale from natural to target size multiplies the one already in the preferred map mode:
  // 200 pixels over 100 gives 2, and with a map scale of 1/2 the result is 1.
  aScaleX *= maPrefMapMode.GetScaleX();
  aScaleY *= maPrefMapMode.GetScaleY();
  MapMode aMap(maPrefMapMode);
  aMap.ChangeScaleX(aScaleX);
  aMap.ChangeScaleY(aScaleY);
  // Converted while the caller's map mode still applies, before ChangeMapMode replaces it.
  Point aOrigin = pDev->LogicToPixel(rPos);

  // A recording printer keeps the move in its page, for the print thread to replay.
  BOOL bRecordedMove = pDev->mnOutDevType == OUTDEV_PRINTER && pDev->mpMetaFile;
  if (bRecordedMove) {
    if (MetaAction* p = new (std::nothrow) GDISetOriginAction(aOrigin))
      pDev->mpMetaFile->AddGDIAction(p);
  } else {
    ShiftViewport(pDev, aOrigin);
  }
  pDev->Push();
  pDev->ChangeClipRegion();
  pDev->ChangeMapMode(aMap);
  MetaFile::Play(pDev, nCount);
  pDev->Pop();
  if (bRecordedMove) {
    // The recorded move is absolute, so the way back needs no offset, unlike the relative shift in
    // the other branch.
    if (MetaAction* p = new (std::nothrow) GDISetOriginAction()) pDev->mpMetaFile->AddGDIAction(p);
  } else {
    ShiftViewport(pDev, Point(short(-aOrigin.X()), short(-aOrigin.Y())));
    // Pop set the device's clip while the viewport was moved; it is set again where it is.
    if (pDev->mhPS && pDev->mbClipActive) pDev->ImplRealizeClip();
  }
}
