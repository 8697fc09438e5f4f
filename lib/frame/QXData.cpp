// The global data record: SetQXData, InitQX and DeInitQX, and the system-metrics refresh.
#include <tools/mthread.h>

#include "FrameImpl.h"
#include "graphics/FontImpl.h"
#include "resource/ResImpl.h"

namespace {

QXDATA* sData = nullptr;

// The activation poller's timeout runs the frames' activation check.
class ActivationPoller : public AutoTimer {
 public:
  void Timeout() override {
    if (internal::Hooks().mpActivationCheck) internal::Hooks().mpActivationCheck();
  }
};

// Hook procedures travel as the generic PFN.
PFN AsPFN(BOOL(EXPENTRY* pfn)(HAB, PQMSG, ULONG)) {
  return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(pfn));
}

template <class T>
void DeleteAndClear(T*& rp) {
  delete rp;
  rp = nullptr;
}

}  // namespace

namespace internal {

QXDATA* Data() { return sData; }

FrameHooks& Hooks() {
  static FrameHooks sHooks;
  return sHooks;
}

void RefreshSystemMetrics() {
  QXDATA* d = sData;
  if (!d) return;
  d->mnScreenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  d->mnScreenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  d->mnMouseButtons = (USHORT)WinQuerySysValue(HWND_DESKTOP, SV_CMOUSEBUTTONS);
  d->mbMousePresent = WinQuerySysValue(HWND_DESKTOP, SV_MOUSEPRESENT) != 0;
  d->mnDlgFrameWidth = (USHORT)WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME);
  d->mnDlgFrameHeight = (USHORT)WinQuerySysValue(HWND_DESKTOP, SV_CYDLGFRAME);
  d->mnTitleHeight = (USHORT)(WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER) +
                              WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR));
  d->mnDblClkTime = WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME);
  d->mnDblClkWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXDBLCLK);
  d->mnDblClkHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYDBLCLK);
}

void ReleasePSCache() {
  if (Hooks().mpReleasePSCache) Hooks().mpReleasePSCache();
}

}  // namespace internal

void SetQXData(QXDATA* pData) { sData = pData; }

QXDATA* GetQXData() { return sData; }

BOOL InitQX() {
  QXDATA* d = sData;
  if (!d) return FALSE;

  // 1 to 3: the window classes; each keeps the Window object's address in its window words.
  if (!WinRegisterClass(d->mhAB, "QXWORK221WA", WndProc, CS_MOVENOTIFY | CS_HITTEST,
                        sizeof(void*)))
    return FALSE;
  if (!WinRegisterClass(d->mhAB, "QXFRAME221WA", FrameProc, 0, sizeof(void*))) return FALSE;
  if (d->mbMDIApp) {
    if (!WinRegisterClass(d->mhAB, "QXMDI221WA", MDIProc, CS_CLIPSIBLINGS, sizeof(void*)))
      return FALSE;
    d->mpMDIWinList = new (std::nothrow) Container(1024, 16, 8);
  }

  // 4 and 5: the font generation and the registries.
  d->mnFontGeneration = 1;
  d->mpMenuIdIndex = new (std::nothrow) UniqueIndex(1000, 32, 16);
  d->mpMenuIndex = new (std::nothrow) UniqueIndex(0, 16, 8);
  d->mpMenuContainer = new (std::nothrow) Container(0x3FF0, 8, 16);
  d->mpWinIdIndex = new (std::nothrow) UniqueIndex(500, 64, 32);

  // 6 and 7: the default proportional font's name; the application font, a copy of the
  // system font.
  d->mpDefPropFontName = new (std::nothrow) String("System Proportional");
  d->mpAppFont = new (std::nothrow) Font(System::GetSystemFont());
  d->mbMenuAccel = TRUE;

  // 8 to 11: the accelerator list, the message-filter hook, the idle handler list and the
  // activation poller (their timers are not started).
  d->mpAccelList = new (std::nothrow) QXAccelList;
  WinSetHook(d->mhAB, d->mhMQ, HK_MSGFILTER, AsPFN(MsgFilterHook), 0);
  if ((d->mpIdleList = new (std::nothrow) QXIdleList) != nullptr)
    d->mpIdleList->maTimer.ChangeTimeout(350);
  if ((d->mpActivatePoller = new (std::nothrow) ActivationPoller) != nullptr)
    d->mpActivatePoller->ChangeTimeout(30);

  // 12: the colour refresh: the colour table and the look brushes, then the look fonts.
  internal::RefreshColors();
  internal::RefreshLookFonts();

  // 13 to 15: system metrics, whether the display has three button shades, menu rows.
  internal::RefreshSystemMetrics();
  LONG nMiddle = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0);
  d->mb3DColors = nMiddle != WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0) &&
                  nMiddle != WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
  // A display without a menu bar height would divide by zero; it gets one row.
  LONG nMenuHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
  d->mnMenuRows = (USHORT)(nMenuHeight > 0 ? d->mnScreenHeight / nMenuHeight + 1 : 1);

  // 16: print threads may run beside the event loop.
  EnableMultiThread(1);
  return TRUE;
}

void DeInitQX() {
  QXDATA* d = sData;
  if (!d) return;

  // 1: the activation poller (its destructor stops it).
  DeleteAndClear(d->mpActivatePoller);
  // 2 to 5: the help instance, the resource menu bar and accelerator are released here by
  // their subsystems; the look brushes go back to their defaults; the look fonts go.
  internal::DeInitColors();
  for (Font*& p : d->mpLookFonts) DeleteAndClear(p);
  DeleteAndClear(d->mpDefPropFontName);
  DeleteAndClear(d->mpHelpFileName);
  DeleteAndClear(d->mpHelpTitle);

  // 6 and 7: locale, name, and the window lists (the windows themselves are the application's).
  DeleteAndClear(d->mpAppIntl);
  DeleteAndClear(d->mpAppName);
  DeleteAndClear(d->mpSysWinList);
  DeleteAndClear(d->mpFloatWinList);
  DeleteAndClear(d->mpMDIWinList);
  DeleteAndClear(d->mpMeasureItemList);

  // 8: the idle handler list with its entries and its timer.
  if (QXIdleList* pIdle = d->mpIdleList) {
    while (pIdle->maEntries.Count()) delete (QXIdleEntry*)pIdle->maEntries.Remove((uint32_t)0);
    DeleteAndClear(d->mpIdleList);
  }

  // 9: the timer list; the timers belong to their owners.
  if (d->mpTimerList) {
    d->mpTimerList->Clear();
    DeleteAndClear(d->mpTimerList);
  }

  // 10 and 11: the message-filter hook, the accelerator list, the application and system
  // fonts.
  DeleteAndClear(d->mpAppFont);
  DeleteAndClear(d->mpSystemFont);
  WinReleaseHook(d->mhAB, d->mhMQ, HK_MSGFILTER, AsPFN(MsgFilterHook), 0);
  if (QXAccelList* pAccel = d->mpAccelList) {
    delete pAccel->mpActive;
    delete pAccel->mpDeferred;
    DeleteAndClear(d->mpAccelList);
  }

  // 12: the help hook is released by the help subsystem while its flag is set.

  // 13: the window id index (not the windows), the menu registries. The menu subsystem frees
  // the item records still in the menu-id index first.
  DeleteAndClear(d->mpWinIdIndex);
  DeleteAndClear(d->mpMenuIdIndex);
  DeleteAndClear(d->mpMenuIndex);
  DeleteAndClear(d->mpMenuContainer);

  // 14: the clipboard and drag-server lists (the format-name registry and the drag transfer
  // are released by the data exchange subsystem).
  DeleteAndClear(d->mpClipFormatList);
  DeleteAndClear(d->mpDragServerList);

  // 15: the printer list and its names.
  if (Container* pPrinters = d->mpPrinterList) {
    while (pPrinters->Count()) delete (String*)pPrinters->Remove((uint32_t)0);
    DeleteAndClear(d->mpPrinterList);
  }

  // 16: the font tables (instances still in use are deleted by their last user).
  internal::DeInitFonts();
  // 17: the default resource manager (the current one too when it is the same).
  internal::DeInitResMgr();
}
