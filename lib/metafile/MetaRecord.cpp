// Recording: each device call the device reports becomes its action, handed to the head of
// the device's recording chain.
#include <new>

#include "metafile/MetaFileImpl.h"

namespace internal {

namespace {

// Turns a reported device call into an action object and gives it to the recording chain.
// RecordAction calls MakeAction, which picks the action class by the record's kind and copies the
// operands that kind uses, then lets the head metafile pass the action along its chain. Calls that
// end up unrecorded are counted per thread, so a reader can tell whether its picture is whole.
MetaAction* MakeAction(const MetaRecord& r) {
  // Only the fields that belong to the kind are read. Kinds with a pointer operand dereference it
  // unchecked, so the reporter must have set it: a Polygon record needs mpPolygon, a Pen record
  // mpPen.
  switch (r.meKind) {
    case MetaKind::Pixel: return new (std::nothrow) GDIPixAct(r.maPoint[0], r.maColor);
    case MetaKind::Point: return new (std::nothrow) GDIPtAct(r.maPoint[0]);
    case MetaKind::Line: return new (std::nothrow) GDILineAct(r.maPoint[0], r.maPoint[1]);
    case MetaKind::Rect:
      return new (std::nothrow) GDIRectAct(r.maRect, r.mnRound[0], r.mnRound[1]);
    case MetaKind::Ellipse: return new (std::nothrow) GDIElipAct(r.maRect);
    case MetaKind::Arc: return new (std::nothrow) GDIArcAct(r.maRect, r.maPoint[0], r.maPoint[1]);
    case MetaKind::Pie: return new (std::nothrow) GDIPieAct(r.maRect, r.maPoint[0], r.maPoint[1]);
    case MetaKind::Invert: return new (std::nothrow) GDIInAct(r.maRect);
    case MetaKind::Highlight: return new (std::nothrow) GDIHighAct(r.maRect);
    case MetaKind::PolyLine: return new (std::nothrow) GDIPolLinAct(*r.mpPolygon);
    case MetaKind::Polygon: return new (std::nothrow) GDIPolygonAct(*r.mpPolygon);
    case MetaKind::PolyPolygon: return new (std::nothrow) GDIPolyPolyAct(*r.mpPolyPolygon);
    case MetaKind::Text:
      return new (std::nothrow) GDITextAct(r.maPoint[0], *r.mpString, r.mnIndex, r.mnLength);
    case MetaKind::KernText:
      // The constructor copies the offsets, so the caller's array has to last only for this call.
      return new (std::nothrow)
          GDIKernTextAct(r.maPoint[0], *r.mpString, r.mnIndex, r.mnLength, r.mpOffsets);
    case MetaKind::StretchText:
      return new (std::nothrow)
          GDIStrechAct(r.maPoint[0], *r.mpString, r.mnIndex, r.mnLength, r.mnWidth);
    case MetaKind::Icon: return new (std::nothrow) GDIIconAct(r.maPoint[0], *r.mpIcon);
    case MetaKind::Bmp: return new (std::nothrow) GDIBmpAct(r.maPoint[0], *r.mpBitmap);
    case MetaKind::BmpScale:
      return new (std::nothrow) GDIBmpScalAct(r.maPoint[0], r.maSize, *r.mpBitmap);
    case MetaKind::Pen: return new (std::nothrow) GDIPenAct(*r.mpPen);
    case MetaKind::Font: return new (std::nothrow) GDIFontAct(*r.mpFont);
    case MetaKind::BackBrush: return new (std::nothrow) GDIBkBrushAct(*r.mpBrush);
    case MetaKind::FillBrush: return new (std::nothrow) GDIFillBrushAct(*r.mpBrush);
    case MetaKind::Map: return new (std::nothrow) GDIMapAct(*r.mpMapMode);
    // Clip removes the clip and ClipRegion sets one; both use the same class, which remembers
    // which constructor built it.
    case MetaKind::Clip: return new (std::nothrow) GDIClipAct();
    case MetaKind::ClipRegion: return new (std::nothrow) GDIClipAct(*r.mpRegion);
    case MetaKind::Raster: return new (std::nothrow) GDIRasterAct(r.meRasterOp);
    case MetaKind::Push: return new (std::nothrow) GDIPushAct();
    case MetaKind::Pop: return new (std::nothrow) GDIPopAct();
    case MetaKind::MoveClip: return new (std::nothrow) GDIMoveClipAct(r.mnDX, r.mnDY);
    case MetaKind::IntersectClip: return new (std::nothrow) GDIInClipAct(r.maRect);
  }
  // Reached for a kind without a case. The null counts as a dropped call in RecordAction, just
  // like a failed allocation.
  return nullptr;
}

}  // namespace

namespace {
// Kept per thread, so a recording on another thread cannot disturb a reader's before and after
// comparison.
thread_local ULONG tDropped = 0;
}  // namespace

void RecordAction(GDIMetaFile* pHead, const MetaRecord& rRecord) {
  // Without memory for the action or its place the call goes unrecorded (and is counted).
  MetaAction* pAction = MakeAction(rRecord);
  // The head's action count serves as the success test, as AddGDIAction returns nothing. It stays
  // the same both when no action was made and when the head had no room for it.
  ULONG nBefore = pHead->GetActionCount();
  if (pAction) pHead->AddGDIAction(pAction);
  if (pHead->GetActionCount() == nBefore) ++tDropped;
}

ULONG DroppedActionCount() { return tDropped; }

}  // namespace internal
