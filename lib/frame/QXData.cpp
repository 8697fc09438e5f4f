// The global data record: SetQXData and the system-metrics refresh.
#include "FrameImpl.h"

namespace internal {

// Holds the pointer to the global data record and copies the desktop's system values into it.
// SetQXData stores the address without taking ownership: QXMain clears the pointer before it
// deletes the record. A refresh with no record set does nothing.
QXDATA* gpData = nullptr;

void RefreshSystemMetrics() {
  QXDATA* d = internal::gpData;
  if (!d) return;
  d->mnScreenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  d->mnScreenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  d->mnMouseButtons = (USHORT)WinQuerySysValue(HWND_DESKTOP, SV_CMOUSEBUTTONS);
  d->mbMousePresent = WinQuerySysValue(HWND_DESKTOP, SV_MOUSEPRESENT) != 0;
  d->mnDlgFrameWidth = (USHORT)WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME);
  d->mnDlgFrameHeight = (USHORT)WinQuerySysValue(HWND_DESKTOP, SV_CYDLGFRAME);
  // Border and title bar are summed: a 4-pixel border and a 20-pixel bar give 24.
  d->mnTitleHeight = (USHORT)(WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER) +
                              WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR));
  d->mnDblClkTime = WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME);
  d->mnDblClkWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXDBLCLK);
  d->mnDblClkHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYDBLCLK);
}

}  // namespace internal

void SetQXData(QXDATA* pData) { internal::gpData = pData; }

QXDATA* GetQXData() { return internal::gpData; }
