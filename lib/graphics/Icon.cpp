// Icon: a platform pointer handle in a shared record; the system icons in static records.
#include <new>

#include "graphics/BitmapImpl.h"
#include "resource/ResImpl.h"

namespace {

struct StaticIcons {
  ImplIcon maIcons[6];
  StaticIcons() {
    static const LONG kPointers[6] = {SPTR_APPICON,   SPTR_ICONINFORMATION, SPTR_ICONWARNING,
                                      SPTR_ICONERROR, SPTR_ICONQUESTION,    0};
    for (int i = 0; i < 6; ++i) {
      maIcons[i].mbStatic = TRUE;
      maIcons[i].mnSysPointer = kPointers[i];
    }
  }
};

// Styles 0 to 4, and one record without a handle for every other value.
ImplIcon* StaticIcon(BYTE nStyle) {
  static StaticIcons sIcons;
  return &sIcons.maIcons[nStyle <= ICON_QUERY ? nStyle : 5];
}

void Acquire(ImplIcon* p) {
  if (!p->mbStatic) ++p->mnRefCount;
}

void Release(ImplIcon* p) {
  if (p->mbStatic || --p->mnRefCount) return;
  if (p->mbOwnHandle && p->mhPointer) WinDestroyPointer(p->mhPointer);
  delete p;
}

HPOINTER Handle(ImplIcon* p) {
  if (p->mbStatic && !p->mbFetched) {  // the system pointer, fetched on first use
    p->mbFetched = TRUE;
    if (p->mnSysPointer) p->mhPointer = WinQuerySysPointer(HWND_DESKTOP, p->mnSysPointer, FALSE);
  }
  return p->mhPointer;
}

}  // namespace

Icon::Icon() : mpImpl(StaticIcon(ICON_APPLICATION)) {}
Icon::Icon(IconStyle eStyle) : mpImpl(StaticIcon(eStyle)) {}
Icon::Icon(const Icon& r) : Resource(), mpImpl(r.mpImpl) { Acquire(mpImpl); }
Icon::~Icon() { Release(mpImpl); }

Icon& Icon::operator=(const Icon& r) {
  Acquire(r.mpImpl);
  Release(mpImpl);
  mpImpl = r.mpImpl;
  return *this;
}

HPOINTER Icon::GethIcon() const { return Handle(mpImpl); }

void Icon::SethIcon(HPOINTER hIcon, BOOL bOwn) {
  ImplIcon* pNew = new (std::nothrow) ImplIcon;
  if (!pNew) {
    if (bOwn && hIcon) WinDestroyPointer(hIcon);
    return;
  }
  pNew->mhPointer = hIcon;
  pNew->mbOwnHandle = bOwn ? TRUE : FALSE;
  Release(mpImpl);
  mpImpl = pNew;
}

Size Icon::GetSizePixel() const {
  return Size(short(WinQuerySysValue(HWND_DESKTOP, SV_CXICON)),
              short(WinQuerySysValue(HWND_DESKTOP, SV_CYICON)));
}

BOOL Icon::operator==(const Icon& r) const {
  if (mpImpl == r.mpImpl) return TRUE;
  HPOINTER h = Handle(mpImpl);
  return h && h == Handle(r.mpImpl);
}

// Record: the style (low byte), a word not read, the platform pointer's resource id (-1: the
// style's system icon), a string not read. The pointer comes from the module of the current
// resource manager.
Icon::Icon(const ResId& rResId) : mpImpl(StaticIcon(ICON_APPLICATION)) {
  internal::RecordReader aRd(RSC_ICON, rResId, this);
  USHORT aW[3];
  if (!aRd.IsOpen() || !aRd.Words(aW, 3) || !aRd.SkipString()) return;
  BYTE nStyle = BYTE(aW[0]);
  short nId = short(aW[2]);
  if (nId == -1) {
    mpImpl = StaticIcon(nStyle);
    return;
  }
  ResMgr* pMgr = Resource::GetResManager();
  HPOINTER hPtr = WinLoadPointer(HWND_DESKTOP, pMgr ? pMgr->GetModule() : 0, USHORT(nId));
  if (!hPtr) {
    internal::ResError();  // a missing or broken platform pointer
    return;
  }
  ImplIcon* p = new (std::nothrow) ImplIcon;
  if (!p) {
    WinDestroyPointer(hPtr);
    return;
  }
  p->mhPointer = hPtr;
  p->mbOwnHandle = TRUE;
  mpImpl = p;
}
