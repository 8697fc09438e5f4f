// Window: building from a resource record. The device's part of the record comes first (read
// by the base, which leaves the record open); the window's fields follow, the optional items
// behind a mask. The whole record is checked before anything is applied, so a broken one
// leaves a hidden window without any of its items.
#include <cstring>
#include <new>

#include "window/WindowImpl.h"

#include "graphics/GraphicsImpl.h"
#include "resource/ResImpl.h"

using internal::ReadU16;

namespace {

// Mask bits of the optional items, in the order they follow the fixed fields.
constexpr USHORT kPosUnit = 0x0001, kPosX = 0x0002, kPosY = 0x0004;
constexpr USHORT kSizeUnit = 0x0008, kWidth = 0x0010, kHeight = 0x0020;
constexpr USHORT kChildren = 0x0040, kText = 0x0080, kHelpText = 0x0100, kPointer = 0x0200;
constexpr USHORT kOptDisabled = 0x0001, kOptOutputSize = 0x0002;

// Errors raised before the device's part was read: a window tells from it whether the base
// found the record broken (it closed it) or merely consumed it to its end.
ULONG sErrorsBefore = 0;

const ResId& BeginWindowRes(const ResId& rResId) {
  if (rResId.GetRT() == RSC_NOTYPE) rResId.SetRT(RSC_WINDOW);
  sErrorsBefore = internal::ResErrorCount();
  return rResId;
}

struct Fields {
  USHORT mnMask = 0;
  USHORT mnOptions = 0;
  USHORT mnStyle = 0;
  ULONG mnHelpId = 0;
  MapUnit mePosUnit = MAP_PIXEL;
  MapUnit meSizeUnit = MAP_PIXEL;
  short mnX = 0, mnY = 0, mnWidth = 0, mnHeight = 0;
  USHORT mnChildren = 0;
  const BYTE* mpChildren = nullptr;
  const char* mpText = nullptr;
  const char* mpHelpText = nullptr;
  const BYTE* mpPointer = nullptr;
  USHORT mnRead = 0;  // bytes of the window's fields
};

// Reads the window's fields from p (nAvail bytes of local data left) and notes where each item
// lies. FALSE when a field is missing or an item does not fit.
BOOL Parse(const BYTE* p, USHORT nAvail, Fields& f) {
  int n = 0;
  auto left = [&] { return int(nAvail) - n; };
  auto word = [&](USHORT& r) {
    if (left() < 2) return FALSE;
    r = ReadU16(p + n);
    n += 2;
    return TRUE;
  };
  auto unit = [&](MapUnit& r) {
    USHORT w;
    if (!word(w) || (w & 0xFF) > MAP_APPFONT) return FALSE;
    r = MapUnit(w & 0xFF);
    return TRUE;
  };
  auto coord = [&](short& r) {
    USHORT w;
    if (!word(w)) return FALSE;
    r = short(w);
    return TRUE;
  };
  // A complete record: its sizes fit the local data left.
  auto record = [&](const BYTE*& rAt) {
    if (left() < 8) return FALSE;
    USHORT nGlobal = ReadU16(p + n + 4), nLocal = ReadU16(p + n + 6);
    if (nLocal < 8 || nGlobal < nLocal || nGlobal > left()) return FALSE;
    rAt = p + n;
    n += nGlobal;
    return TRUE;
  };
  auto text = [&](const char*& rAt) {
    if (left() < 2) return FALSE;
    const void* pZero = std::memchr(p + n, 0, size_t(left()));
    if (!pZero) return FALSE;
    int nRoom = int((static_cast<const BYTE*>(pZero) - (p + n) + 2) & ~1);
    if (nRoom > left()) return FALSE;
    rAt = reinterpret_cast<const char*>(p + n);
    n += nRoom;
    return TRUE;
  };

  USHORT nHigh, nLow;
  if (!word(f.mnMask) || !word(f.mnOptions) || !word(f.mnStyle) || !word(nHigh) || !word(nLow))
    return FALSE;
  f.mnHelpId = ULONG(nHigh) << 16 | nLow;
  USHORT m = f.mnMask;
  if ((m & kPosUnit) && !unit(f.mePosUnit)) return FALSE;
  if ((m & kPosX) && !coord(f.mnX)) return FALSE;
  if ((m & kPosY) && !coord(f.mnY)) return FALSE;
  if ((m & kSizeUnit) && !unit(f.meSizeUnit)) return FALSE;
  if ((m & kWidth) && !coord(f.mnWidth)) return FALSE;
  if ((m & kHeight) && !coord(f.mnHeight)) return FALSE;
  if (m & kChildren) {
    if (!word(f.mnChildren)) return FALSE;
    f.mpChildren = p + n;
    for (USHORT i = 0; i < f.mnChildren; ++i) {
      const BYTE* pChild;
      if (!record(pChild)) return FALSE;
    }
  }
  if ((m & kText) && !text(f.mpText)) return FALSE;
  if ((m & kHelpText) && !text(f.mpHelpText)) return FALSE;
  if (m & kPointer) {
    if (!record(f.mpPointer) || ReadU16(f.mpPointer + 2) != RSC_POINTER) return FALSE;
  }
  f.mnRead = USHORT(n);
  return TRUE;
}

}  // namespace

namespace internal {

Window* MakeWindowFromRes(Window* pParent, const ResId& rResId) {
  return new (std::nothrow) Window(pParent, rResId);
}

}  // namespace internal

Window::Window(Window* pParent, const ResId& rResId) : Window(pParent, rResId, RES_KEEPOPEN) {
  CloseRes();
}

Window::Window(Window* pParent, const ResId& rResId, ResKeep)
    : OutputDevice(BeginWindowRes(rResId), RES_KEEPOPEN) {
  ULONG nErrors = sErrorsBefore;
  short nType = short(rResId.GetRT());
  ResMgr* pMgr = GetResManager();
  BOOL bOpen = IsResOpen();
  Fields f;
  // A record of another type stays open after its error; it is not built either.
  BOOL bOk = bOpen && internal::ResErrorCount() == nErrors &&
             Parse(static_cast<const BYTE*>(pMgr->GetPosition()), pMgr->GetLocalAvail(), f);
  // The pointer before anything else: a broken one fails the record while nothing is built.
  Pointer aPointer;
  if (bOk && (f.mnMask & kPointer)) {
    aPointer = Pointer(ResId(const_cast<BYTE*>(f.mpPointer)));
    bOk = internal::ResErrorCount() == nErrors;
  }
  if (!bOk) {
    // Reported once: by the base or the pointer when they failed, else here.
    if (internal::ResErrorCount() == nErrors) internal::ResError();
    CloseRes();
    rResId.SetStyle(0);
    ImplInit(nType, pParent, 0);
    return;
  }

  rResId.SetStyle(f.mnStyle);
  ImplInit(nType, pParent, f.mnStyle);
  mnState |= WINSTATE_BUILDING;
  mnHelpId = f.mnHelpId;

  BOOL bPos = (f.mnMask & (kPosUnit | kPosX | kPosY)) != 0;
  BOOL bSize = (f.mnMask & (kSizeUnit | kWidth | kHeight)) != 0;
  Point aPos = internal::ResLogicToPixel(f.mePosUnit, Point(f.mnX, f.mnY));
  Size aSize = internal::ResLogicToPixel(f.meSizeUnit, Size(f.mnWidth, f.mnHeight));
  if (f.mnOptions & kOptOutputSize) {
    if (bPos) ChangePosPixel(aPos);
    if (bSize) ChangeOutputSizePixel(aSize);
  } else if (bPos && bSize) {
    SetPosSizePixel(aPos, aSize);
  } else if (bPos) {
    ChangePosPixel(aPos);
  } else if (bSize) {
    ChangeSizePixel(aSize);
  }
  if (f.mnOptions & kOptDisabled) Disable();

  // Children, while this record stays open around theirs. A child that fails takes the others
  // with it: the window is left without children, texts, pointer, and hidden.
  const BYTE* pChild = f.mpChildren;
  for (USHORT i = 0; i < f.mnChildren; ++i) {
    const internal::WindowTypeRow* pType = internal::FindWindowType(ReadU16(pChild + 2));
    if (pType && pType->mpFromRes) {
      Window* pWin = pType->mpFromRes(this, ResId(const_cast<BYTE*>(pChild)));
      if (pWin && !mpResChildren) mpResChildren = new (std::nothrow) Container(0x3FF0, 2, 16);
      if (!pWin || !(mpResChildren && mpResChildren->Insert(pWin))) {
        // No memory for the child or its place: the window would be short of it.
        delete pWin;
        if (internal::ResErrorCount() == nErrors) internal::ResError();
      }
    }
    if (internal::ResErrorCount() != nErrors) break;
    pChild += ReadU16(pChild + 4);
  }
  if (internal::ResErrorCount() != nErrors) {
    if (mpResChildren) {
      for (ULONG i = mpResChildren->Count(); i-- > 0;)
        delete static_cast<Window*>(mpResChildren->GetObject(i));
      delete mpResChildren;
      mpResChildren = nullptr;
    }
    CloseRes();
    mnState &= ~WINSTATE_BUILDING;
    return;
  }

  if (f.mpText) SetText(String(f.mpText));
  if (f.mpHelpText) SetHelpText(String(f.mpHelpText));
  if (f.mnMask & kPointer) ChangePointer(aPointer);
  // Shown last, once everything it holds is there; a derived window shows itself.
  if (nType == RSC_WINDOW && !(f.mnStyle & WINSTYLE_HIDE)) Show();
  pMgr->Increment(f.mnRead);
  mnState &= ~WINSTATE_BUILDING;
}
