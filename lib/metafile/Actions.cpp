// The action kinds: what each one does when played.
#include <cstring>
#include <new>

#include "metafile/MetaFileImpl.h"

namespace {
// Replays recorded drawing: an Execute method turns the untyped pointer back into an OutputDevice
// and repeats the recorded call with the operands its action stored. The calls go through the
// device's ordinary methods and change its state, so order matters: a pen, map mode or clip set by
// one action holds for the actions after it until another changes it or a pop restores it. Kerned
// text and nested metafiles hold copies of their own, freed in their destructors.
OutputDevice* Dev(void* p) { return static_cast<OutputDevice*>(p); }
}  // namespace

void GDIPixAct::Execute(void* p) { Dev(p)->DrawPixel(maPoint, maColor); }
void GDIPtAct::Execute(void* p) { Dev(p)->DrawPoint(maPoint); }
void GDILineAct::Execute(void* p) { Dev(p)->DrawLine(maStart, maEnd); }
void GDIRectAct::Execute(void* p) { Dev(p)->DrawRect(maRect, mnHorzRound, mnVertRound); }
void GDIElipAct::Execute(void* p) { Dev(p)->DrawEllipse(maRect); }
void GDIArcAct::Execute(void* p) { Dev(p)->DrawArc(maRect, maStart, maEnd); }
void GDIPieAct::Execute(void* p) { Dev(p)->DrawPie(maRect, maStart, maEnd); }
void GDIInAct::Execute(void* p) { Dev(p)->InvertRect(maRect); }
void GDIHighAct::Execute(void* p) { Dev(p)->HighlightRect(maRect); }
void GDIPolLinAct::Execute(void* p) { Dev(p)->DrawPolyLine(maPoly); }
void GDIPolygonAct::Execute(void* p) { Dev(p)->DrawPolygon(maPoly); }
void GDIPolyPolyAct::Execute(void* p) { Dev(p)->DrawPolyPolygon(maPolyPoly); }
void GDITextAct::Execute(void* p) { Dev(p)->DrawText(maPos, maStr, mnIndex, mnLen); }
void GDIStrechAct::Execute(void* p) { Dev(p)->DrawStretchText(maPos, mnWidth, maStr, mnIndex, mnLen); }
void GDIIconAct::Execute(void* p) { Dev(p)->DrawIcon(maPos, maIcon); }
void GDIBmpAct::Execute(void* p) { Dev(p)->DrawBitmap(maPos, maBitmap); }
void GDIBmpScalAct::Execute(void* p) { Dev(p)->DrawBitmap(maPos, maSize, maBitmap); }
void GDIPenAct::Execute(void* p) { Dev(p)->ChangePen(maPen); }
void GDIFontAct::Execute(void* p) { Dev(p)->ChangeFont(maFont); }
void GDIBkBrushAct::Execute(void* p) { Dev(p)->ChangeBackgroundBrush(maBrush); }
void GDIFillBrushAct::Execute(void* p) { Dev(p)->ChangeFillInBrush(maBrush); }
void GDIMapAct::Execute(void* p) { Dev(p)->ChangeMapMode(maMapMode); }
void GDIRasterAct::Execute(void* p) { Dev(p)->ChangeRasterOp(meRop); }
void GDIPushAct::Execute(void* p) { Dev(p)->Push(); }
void GDIPopAct::Execute(void* p) { Dev(p)->Pop(); }
void GDIMoveClipAct::Execute(void* p) { Dev(p)->MoveClipRegion(mnHorzMove, mnVertMove); }
void GDIInClipAct::Execute(void* p) { Dev(p)->IntersectClipRegion(maRect); }

void GDIClipAct::Execute(void* p) {
  // The flag separates setting a region from removing the clip; an empty region could not stand
  // for "no clip".
  if (mbClip)
    Dev(p)->ChangeClipRegion(maRegion);
  else
    Dev(p)->ChangeClipRegion();
}

// Only the gaps between characters carry an offset, so a text of 5 characters copies 4 values.
// Lengths 0 and 1 have no gap and allocate nothing.
GDIKernTextAct::GDIKernTextAct(const Point& rPos, const String& rStr, USHORT nIndex,
                               USHORT nLen, const short* pKern)
    : TextAction(rPos, rStr, nIndex, nLen) {
  // Without room for the copy the text plays unkerned.
  if (pKern && nLen > 1 && (mpKern = new (std::nothrow) short[nLen - 1]))
    std::memcpy(mpKern, pKern, sizeof(short) * (nLen - 1));
}

GDIKernTextAct::~GDIKernTextAct() { delete[] mpKern; }

void GDIKernTextAct::Execute(void* p) { Dev(p)->DrawKernText(maPos, maStr, mnIndex, mnLen, mpKern); }

// Takes its own copy, so later changes to the source, or its end, do not alter what this action
// plays. A null source or a failed allocation leaves mpMtf null, and Execute then does nothing.
GDIMTFAction::GDIMTFAction(const GDIMetaFile* pMtf, const Point& rPos, const Size& rSize)
    : MetaAction(META_MTF_ACTION),
      mpMtf(pMtf ? new (std::nothrow) GDIMetaFile(*pMtf) : nullptr),
      maPos(rPos),
      maSize(rSize) {}

GDIMTFAction::~GDIMTFAction() { delete mpMtf; }

void GDIMTFAction::Execute(void* p) {
  if (!mpMtf) return;
  mpMtf->WindStart();  // the copy replays whole every time the action runs
  // A zero width or height selects the unscaled replay, in which maPos plays no part.
  if (maSize.Width() && maSize.Height())
    mpMtf->Play(Dev(p), maPos, maSize, METAFILE_END);
  else
    mpMtf->Play(Dev(p), METAFILE_END);
}

void GDISetOriginAction::Execute(void* p) {
  OutputDevice* pDev = Dev(p);
  HPS hPS = internal::DeviceAccess::GetPS(*pDev) ? pDev->GethPS() : 0;
  RECTL v;
  if (!hPS || !GpiQueryPageViewport(hPS, &v)) return;
  // The viewport keeps its width and height and only its corner moves. PM counts y upwards, so the
  // point is measured down from the output's top: with an output height of 600 and y = 100, yTop
  // becomes 500. The position is absolute, so running the action twice moves nothing further.
  LONG w = v.xRight - v.xLeft, h = v.yTop - v.yBottom;
  v.xLeft = maPoint.X();
  v.yTop = LONG(pDev->GetOutputSizePixel().Height()) - maPoint.Y();
  v.xRight = v.xLeft + w;
  v.yBottom = v.yTop - h;
  GpiSetPageViewport(hPS, &v);
}
