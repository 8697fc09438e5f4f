// Application::InitAppRes: the application resource's font, menu bar, accelerator, locale and
// library look. It lives beside the accelerators, whose resource accelerator it keeps.
#include "graphics/GraphicsImpl.h"
#include "resource/ResImpl.h"
#include "window/AccelImpl.h"

namespace internal {

AppResHooks& GetAppResHooks() {
  static AppResHooks s;
  return s;
}

}  // namespace internal

// Record: a mask, then the items in bit order: 0 a record that is skipped, 1 a font, 2 a menu
// bar, 3 an accelerator, 4 a locale (each an embedded record), 5 a byte in a 2-byte slot for
// the library look. A broken item raises the resource error and ends the record there.
void Application::InitAppRes(const ResId& rResId) {
  QXDATA* d = internal::Data();
  if (!d) return;
  Resource aOwner;  // the record is the application's
  internal::RecordReader aRd(RSC_APPLICATION, rResId, &aOwner);
  USHORT nMask = 0;
  if (!aRd.IsOpen() || !aRd.Words(&nMask, 1)) return;
  ULONG nErrors = internal::ResErrorCount();
  auto ok = [&](BOOL bRead) { return bRead && internal::ResErrorCount() == nErrors; };

  if ((nMask & 0x01) && !ok(aRd.EmbeddedWith([](const ResId&) {}))) return;
  if (nMask & 0x02) {
    Font aFont;
    if (!ok(aRd.Embedded(aFont))) return;
    ChangeAppFont(aFont);
  }
  if (nMask & 0x04) {
    void (*pfnMenuBar)(const ResId&) = internal::GetAppResHooks().mpMenuBar;
    if (!ok(aRd.EmbeddedWith([pfnMenuBar](const ResId& r) {
          if (pfnMenuBar) pfnMenuBar(r);
        })))
      return;
  }
  if (nMask & 0x08) {
    Accelerator* pNew = nullptr;
    BOOL bRead = aRd.EmbeddedWith([&pNew](const ResId& r) { pNew = new (std::nothrow) Accelerator(r); });
    if (!ok(bRead)) {
      delete pNew;
      return;
    }
    if (Accelerator* pOld = d->mpResAccel) {
      d->mpResAccel = nullptr;
      RemoveAccel(pOld);
      delete pOld;
    }
    d->mpResAccel = pNew;
    InsertAccel(pNew, ACCELTYPE_NORMAL);
  }
  if (nMask & 0x10) {
    International aIntl;
    if (!ok(aRd.Embedded(aIntl))) return;
    ChangeAppInternational(aIntl);
  }
  if (nMask & 0x20) {
    USHORT nLook = 0;
    if (!aRd.Words(&nLook, 1)) return;
    if (nLook & 0xFF)
      EnableQXLook();
    else
      DisableQXLook();
  }
}
