// Pointer: the mouse pointer shape (shared counted records) and the pointer on the screen.
#include "window/WindowImpl.h"

#include "graphics/GraphicsImpl.h"

struct ImplPointer {
  HPOINTER mhPointer;
  USHORT mnRefCount;
  BOOL mbOwnsHandle;
  BOOL mbStatic;
};

namespace {

// One record per style 0 to 10 and one empty record for every other value; never freed.
ImplPointer sStyleRecords[12] = {
    {0, 1, FALSE, TRUE}, {0, 1, FALSE, TRUE}, {0, 1, FALSE, TRUE}, {0, 1, FALSE, TRUE},
    {0, 1, FALSE, TRUE}, {0, 1, FALSE, TRUE}, {0, 1, FALSE, TRUE}, {0, 1, FALSE, TRUE},
    {0, 1, FALSE, TRUE}, {0, 1, FALSE, TRUE}, {0, 1, FALSE, TRUE}, {0, 1, FALSE, TRUE},
};

// System pointer id of a style, or the negated id of one of the library's own pointers.
LONG StyleSource(PointerStyle eStyle) {
  switch (eStyle) {
    case POINTERSTYLE_ARROW: return SPTR_ARROW;
    case POINTERSTYLE_WAIT: return SPTR_WAIT;
    case POINTERSTYLE_CROSS: return -10003;
    case POINTERSTYLE_TEXT: return SPTR_TEXT;
    case POINTERSTYLE_SIZEHORZ: return -10001;
    case POINTERSTYLE_SIZEVERT: return -10002;
    case POINTERSTYLE_FILE: case POINTERSTYLE_FILE_ALT: return SPTR_FILE;
    case POINTERSTYLE_FILES: case POINTERSTYLE_FILES_ALT: return SPTR_MULTFILE;
    case POINTERSTYLE_ILLEGAL: return SPTR_ILLEGAL;
    default: return 0;
  }
}

ImplPointer* StyleRecord(PointerStyle eStyle) {
  ImplPointer* p = &sStyleRecords[eStyle < 11 ? eStyle : 11];
  if (!p->mhPointer && eStyle < 11) {
    LONG nSource = StyleSource(eStyle);
    if (nSource > 0)
      p->mhPointer = WinQuerySysPointer(HWND_DESKTOP, nSource, FALSE);
    else
      p->mhPointer = internal::LoadLibraryPointer((ULONG)-nSource);
  }
  ++p->mnRefCount;
  return p;
}

void Release(ImplPointer* p) {
  if (!p) return;
  if (p->mnRefCount >= 2) {
    --p->mnRefCount;
    return;
  }
  if (p->mbStatic) return;
  if (p->mbOwnsHandle && p->mhPointer) WinDestroyPointer(p->mhPointer);
  delete p;
}

LONG ScreenHeight() {
  QXDATA* d = internal::Data();
  return d && d->mnScreenHeight ? d->mnScreenHeight : WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
}

}  // namespace

namespace internal {

HPOINTER LoadLibraryPointer(ULONG nId) {
  char aFail[100] = "";
  HMODULE hMod = 0;
  if (DosLoadModule(aFail, sizeof(aFail), "QX221WA", &hMod) != 0) return 0;
  HPOINTER hPointer = LoadPointer(hMod, (USHORT)nId);
  DosFreeModule(hMod);
  return hPointer;
}

}  // namespace internal

Pointer::Pointer() : mpImpl(StyleRecord(POINTERSTYLE_ARROW)) {}

Pointer::Pointer(PointerStyle eStyle) : mpImpl(StyleRecord(eStyle)) {}

// Record: the style (a byte in a 2-byte slot), a word not read, the platform pointer id in the
// manager's module (0xFFFF: use the style), and a name that is not read.
Pointer::Pointer(const ResId& rResId) : mpImpl(nullptr) {
  internal::RecordReader aRd(RSC_POINTER, rResId, this);
  USHORT aW[3] = {0, 0, 0xFFFF};
  if (!aRd.IsOpen() || !aRd.Words(aW, 3) || !aRd.SkipString()) {
    mpImpl = StyleRecord(0xFFFF);  // the empty pointer
    return;
  }
  if (aW[2] == 0xFFFF) {
    mpImpl = StyleRecord((PointerStyle)(aW[0] & 0xFF));
    return;
  }
  ResMgr* pMgr = GetResManager();
  HMODULE hMod = pMgr ? pMgr->GetModule() : RSC_FAILMODULE;
  HPOINTER hPointer = hMod != RSC_FAILMODULE ? internal::LoadPointer(hMod, aW[2]) : 0;
  mpImpl = new (std::nothrow) ImplPointer{hPointer, 1, TRUE, FALSE};
}

Pointer::Pointer(const Pointer& r) : Resource(r), mpImpl(r.mpImpl) {
  if (mpImpl) ++mpImpl->mnRefCount;
}

Pointer::~Pointer() { Release(mpImpl); }

Pointer& Pointer::operator=(const Pointer& r) {
  if (r.mpImpl) ++r.mpImpl->mnRefCount;
  Release(mpImpl);
  mpImpl = r.mpImpl;
  return *this;
}

BOOL Pointer::operator==(const Pointer& r) const {
  return mpImpl == r.mpImpl || GetHandle() == r.GetHandle();
}

HPOINTER Pointer::GetHandle() const { return mpImpl ? mpImpl->mhPointer : 0; }

void Pointer::SetHandle(HPOINTER hPointer, BOOL bOwns) {
  Release(mpImpl);
  mpImpl = new (std::nothrow) ImplPointer{hPointer, 1, (BOOL)(bOwns ? TRUE : FALSE), FALSE};
}

void Pointer::Show() {
  while (WinQuerySysValue(HWND_DESKTOP, SV_POINTERLEVEL) != 0)
    if (!WinShowPointer(HWND_DESKTOP, TRUE)) break;
}

void Pointer::Hide() {
  if (WinQuerySysValue(HWND_DESKTOP, SV_POINTERLEVEL) == 0) WinShowPointer(HWND_DESKTOP, FALSE);
}

BOOL Pointer::IsVisible() { return WinQuerySysValue(HWND_DESKTOP, SV_POINTERLEVEL) == 0; }

Point Pointer::GetPosPixel() {
  POINTL aPt{0, 0};
  WinQueryPointerPos(HWND_DESKTOP, &aPt);
  return Point((short)aPt.x, (short)(ScreenHeight() - aPt.y - 1));
}

Point Pointer::ChangePosPixel(const Point& rPos) {
  Point aOld = GetPosPixel();
  WinSetPointerPos(HWND_DESKTOP, rPos.X(), ScreenHeight() - rPos.Y() - 1);
  return aOld;
}
