// The static controls: FixedText and GroupBox over PM statics, FixedBitmap and FixedIcon drawn
// by the library, centred in their output area.
#include "controls/ControlsImpl.h"

#include "resource/ResImpl.h"

namespace {

const ResId& Typed(const ResId& rResId, USHORT nType) {
  if (rResId.GetRT() == RSC_NOTYPE) rResId.SetRT(nType);
  return rResId;
}

// Top left of an image of rSize centred in the window's output area, in logical coordinates.
Point Centred(const Window& rWin, const Size& rSize) {
  Size aOut = rWin.GetOutputSizePixel();
  return rWin.PixelToLogic(
      Point((short)((aOut.Width() - rSize.Width()) / 2), (short)((aOut.Height() - rSize.Height()) / 2)));
}

// The embedded image record at the read position of a control's record: its address, and the
// position moved past it. Null when it is not one whole record of nType.
void* TakeEmbedded(USHORT nType) {
  ResMgr* pMgr = Resource::GetResManager();
  USHORT nAvail = pMgr->GetLocalAvail();
  if (nAvail < 8) return nullptr;
  const BYTE* p = static_cast<const BYTE*>(pMgr->GetPosition());
  USHORT nGlobal = internal::ReadU16(p + 4), nLocal = internal::ReadU16(p + 6);
  if (internal::ReadU16(p + 2) != nType || nLocal < 8 || nGlobal < nLocal || nGlobal > nAvail)
    return nullptr;
  return const_cast<BYTE*>(p);
}

}  // namespace

FixedText::FixedText(Window* pParent, WindowStyle nStyle)
    : Control(RSC_FIXEDTEXT, pParent, nStyle) {}
FixedText::FixedText(Window* pParent, const ResId& rResId)
    : Control(pParent, Typed(rResId, RSC_FIXEDTEXT), RES_KEEPOPEN) {
  CloseRes();
}

GroupBox::GroupBox(Window* pParent) : Control(RSC_GROUPBOX, pParent, 0) {}
GroupBox::GroupBox(Window* pParent, const ResId& rResId)
    : Control(pParent, Typed(rResId, RSC_GROUPBOX), RES_KEEPOPEN) {
  CloseRes();
}

// ==== FixedBitmap ====

FixedBitmap::FixedBitmap(Window* pParent, WindowStyle nStyle)
    : Control(RSC_FIXEDBITMAP, pParent, nStyle) {}

FixedBitmap::FixedBitmap(Window* pParent, const ResId& rResId)
    : Control(pParent, Typed(rResId, RSC_FIXEDBITMAP), RES_KEEPOPEN) {
  if (ImplResRefused()) return;
  void* pRec = IsResOpen() ? TakeEmbedded(RSC_BITMAP) : nullptr;
  if (!pRec) {
    ImplResFailed();
    return;
  }
  ULONG nErrors = internal::ResErrorCount();
  Bitmap aBitmap{ResId(pRec)};
  if (internal::ResErrorCount() != nErrors) {
    CloseRes();
    Hide();
    return;
  }
  maBitmap = aBitmap;
  GetResManager()->Increment(internal::ReadU16(static_cast<BYTE*>(pRec) + 4));
  CloseRes();
}

FixedBitmap::~FixedBitmap() { maBitmap = Bitmap(); }

void FixedBitmap::Paint(const Rectangle&) {
  DrawBitmap(Centred(*this, maBitmap.GetSizePixel()), maBitmap);
}

void FixedBitmap::Resize() { Invalidate(); }

Bitmap FixedBitmap::ChangeBitmap(const Bitmap& rBitmap) {
  Bitmap aOld = maBitmap;
  if (rBitmap != maBitmap) {
    maBitmap = rBitmap;
    Invalidate();
  }
  return aOld;
}

// ==== FixedIcon ====

FixedIcon::FixedIcon(Window* pParent, WindowStyle nStyle)
    : Control(RSC_FIXEDICON, pParent, nStyle) {}

FixedIcon::FixedIcon(Window* pParent, const ResId& rResId)
    : Control(pParent, Typed(rResId, RSC_FIXEDICON), RES_KEEPOPEN) {
  if (ImplResRefused()) return;
  void* pRec = IsResOpen() ? TakeEmbedded(RSC_ICON) : nullptr;
  if (!pRec) {
    ImplResFailed();
    return;
  }
  ULONG nErrors = internal::ResErrorCount();
  Icon aIcon{ResId(pRec)};
  if (internal::ResErrorCount() != nErrors) {
    CloseRes();
    Hide();
    return;
  }
  maIcon = aIcon;
  GetResManager()->Increment(internal::ReadU16(static_cast<BYTE*>(pRec) + 4));
  CloseRes();
}

FixedIcon::~FixedIcon() { maIcon = Icon((IconStyle)5); }

void FixedIcon::Paint(const Rectangle&) {
  DrawIcon(Centred(*this, maIcon.GetSizePixel()), maIcon);
}

void FixedIcon::Resize() { Invalidate(); }

Icon FixedIcon::ChangeIcon(const Icon& rIcon) {
  Icon aOld = maIcon;
  if (rIcon != maIcon) {
    maIcon = rIcon;
    Invalidate();
  }
  return aOld;
}
