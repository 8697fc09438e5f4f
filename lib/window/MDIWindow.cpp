// MDIWindow: its platform frame inside the MDI client with the Ctrl key system commands, the
// MDI window list, showing and cascading, the activation between MDI windows, the key check
// of Ctrl+Tab, and the procedure on its frame.
#include <cstring>

#include "window/FrameWinImpl.h"

namespace {

// CreateMDIWindow adds these to the flags of the style, so an MDI window has a title bar, system
// menu, sizing border and both buttons even when its style asks for none of them.
constexpr ULONG kMDIFrameFlags =
    FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON | FCF_NOBYTEALIGN;

// The system commands of the frame's accelerator table, each Ctrl with the key.
struct CtrlCommand {
  USHORT mnVKey;
  USHORT mnCmd;
};
constexpr CtrlCommand kAccels[] = {
    {VK_F4, SC_CLOSE},   {VK_F5, SC_RESTORE},  {VK_F6, SC_NEXT},     {VK_F7, SC_MOVE},
    {VK_F8, SC_SIZE},    {VK_F9, SC_MINIMIZE}, {VK_F10, SC_MAXIMIZE},
};

// The system menu items whose key text names the Ctrl key.
struct MenuKeyText {
  USHORT mnCmd;
  const char* mpKey;
};
constexpr MenuKeyText kMenuKeys[] = {
    {SC_CLOSE, "+F4"}, {SC_RESTORE, "+F5"},  {SC_MOVE, "+F7"},     {SC_SIZE, "+F8"},
    {SC_MINIMIZE, "+F9"}, {SC_MAXIMIZE, "+F10"}, {SC_HIDE, "+F11"},
};

void ReportNotCreated() {
  if (Application* pApp = GetpApp()) pApp->Exception(EXC_SYSOBJNOTCREATED);
}

// Makes Ctrl+F4 arrive at the frame as WM_SYSCOMMAND with SC_CLOSE, and the other pairs of kAccels
// likewise. If the frame does not take the table, nothing else holds its handle, so it is
// destroyed here.
void SetAccelTable(HWND hFrame) {
  QXDATA* d = internal::Data();
  constexpr size_t kCount = sizeof(kAccels) / sizeof(kAccels[0]);
  // ACCELTABLE holds the first entry; the others follow it.
  alignas(ACCELTABLE) BYTE aBuf[sizeof(ACCELTABLE) + (kCount - 1) * sizeof(ACCEL)] = {};
  ACCELTABLE* pTable = reinterpret_cast<ACCELTABLE*>(aBuf);
  pTable->cAccel = kCount;
  for (size_t i = 0; i < kCount; ++i)
    pTable->aaccel[i] = ACCEL{AF_VIRTUALKEY | AF_CONTROL | AF_SYSCOMMAND, kAccels[i].mnVKey,
                              kAccels[i].mnCmd};
  if (HACCEL hAccel = WinCreateAccelTable(d ? d->mhAB : 0, pTable))
    if (!WinSetAccelTable(d ? d->mhAB : 0, hAccel, hFrame)) WinDestroyAccelTable(hAccel);
}

// Replaces what follows the tab in each item's text: "Close\tAlt+F4" is cut to "Close\t" and
// becomes "Close\tCtrl+F4", or "Close\tStrg+F4" where KeyCode gives German names. Items with no
// text, or not in the menu, are left alone.
void SetMenuKeyTexts(HWND hFrame) {
  HWND hSysMenu = WinWindowFromID(hFrame, FID_SYSMENU);
  if (!hSysMenu) return;
  const String aCtrl = KeyCode(USHORT(KEY_CTRL)).GetName();
  for (const MenuKeyText& r : kMenuKeys) {
    LONG nLen = LONGFROMMR(WinSendMsg(hSysMenu, MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(r.mnCmd), 0));
    if (nLen <= 0) continue;
    String aText;
    {
      char* pBuf = new (std::nothrow) char[nLen + 1];
      if (!pBuf) continue;
      WinSendMsg(hSysMenu, MM_QUERYITEMTEXT, MPFROM2SHORT(r.mnCmd, nLen + 1), MPFROMP(pBuf));
      pBuf[nLen] = 0;
      // The tab itself stays. An item that had no key text gets its tab below, so the key name is
      // set off from the text in both cases.
      if (char* pTab = std::strchr(pBuf, '\t')) pTab[1] = 0;
      aText = String(pBuf);
      delete[] pBuf;
    }
    if (aText.Search("\t") == STRING_NOTFOUND) aText += "\t";
    aText += aCtrl;
    aText += r.mpKey;
    WinSendMsg(hSysMenu, MM_SETITEMTEXT, MPFROMSHORT(r.mnCmd), MPFROMP(aText.GetStr()));
  }
}

// The window type's maker: the frame inside the MDI client.
void CreateMDIWindow(Window& rWin, short, WindowStyle nStyle) {
  QXDATA* d = internal::Data();
  WindowAccess::Kind(rWin) = WINKIND_SYSWIN | WINKIND_WORKWIN | WINKIND_MDIWIN;
  ULONG& rState = WindowAccess::State(rWin);
  rState |= WINSTATE_KEEPBITS | WINSTATE_ACTIVATEONSHOW;
  // Without the client there is no frame, and ImplInitMDIWin then leaves the window out of the MDI
  // window list.
  if (!d || !d->mhMDIClient) {
    ReportNotCreated();
    return;
  }
  ULONG nFlags = internal::StyleFrameFlags(nStyle & ~WINSTYLE_APP) | kMDIFrameFlags;
  ULONG nInner = (nStyle & WINSTYLE_CLIPCHILDREN) ? WS_CLIPCHILDREN : 0;
  if (!internal::CreateFrame(rWin, d->mhMDIClient, 0, nFlags, nInner)) return;
  HWND hFrame = rWin.GethFrameWnd();
  SetAccelTable(hFrame);
  SetMenuKeyTexts(hFrame);
  // The subclassing returns the frame's former procedure, which has to be kept because
  // MDIFrameProc hands on to it the messages it does not answer itself.
  internal::KeepFrameProc(WinSubclassWindow(hFrame, MDIFrameProc));
  internal::SubclassSysMenu(hFrame);
}

Window* MakeMDIWindowFromRes(Window* pParent, const ResId& rResId) {
  // Only a work window can be an MDI window's parent; under another window it has none.
  return new (std::nothrow) MDIWindow(dynamic_cast<WorkWindow*>(pParent), rResId);
}

const ResId& MDIWinRes(const ResId& rResId) {
  return rResId.GetRT() == RSC_NOTYPE ? rResId.SetRT(RSC_MDIWINDOW) : rResId;
}

WorkWindow* AppWin() {
  QXDATA* d = internal::Data();
  return d ? d->mpAppWin : nullptr;
}

// Before and after Activate or Deactivate of a system window: the MDI switch flags.
void MDIActivation(SysWin& rWin, BOOL bOn, BOOL bAfter) {
  QXDATA* d = internal::Data();
  QXFloatRecords* f = internal::FloatRecords();
  // The hook is called for other system windows too; the kind bit is what makes the cast to
  // MDIWindow below valid.
  if (!d || !f || !(WindowAccess::Kind(rWin) & WINKIND_MDIWIN)) return;
  MDIWindow& rMDI = static_cast<MDIWindow&>(rWin);
  // The switch flag holds only while Activate or Deactivate runs; a handler that wants to know
  // whether the MDI window changed must ask within the call.
  if (bAfter) {
    MDIWinAccess::Switch(rMDI) = FALSE;
    return;
  }
  if (bOn) {
    // A deactivation that was no switch (the application lost the activation) becomes one
    // now that another MDI window takes over; for the same window nothing switched.
    MDIWindow* pPrev = f->mpPrevDeactMDI;
    // Taken out of the record before Deactivate runs, so that an activation nested in it does not
    // find the same window again.
    f->mpPrevDeactMDI = nullptr;
    if (pPrev && pPrev != &rMDI && !f->mbPrevDeactSwitch) {
      MDIWinAccess::Switch(*pPrev) = TRUE;
      pPrev->Deactivate();
      MDIWinAccess::Switch(*pPrev) = FALSE;
    }
    // When the application gets the activation back and the same MDI window is still the active
    // one, this is FALSE unless a show or hide has set the pending flag.
    MDIWinAccess::Switch(rMDI) = f->mbMDIActivatePending || d->mpActiveMDIWin != &rMDI;
    f->mbMDIActivatePending = FALSE;
    // A deactivation that MDIFrameProc held back is delivered now that an MDI window is activated.
    // The record is cleared before the send, and the handle is tested because the frame may be
    // gone by now.
    HWND hHeld = f->mhHeldBackFrame;
    f->mhHeldBackFrame = 0;
    if (hHeld && WinIsWindow(d->mhAB, hHeld))
      WinSendMsg(hHeld, WM_ACTIVATE, MPFROMSHORT(FALSE), 0);
    d->mpActiveMDIWin = &rMDI;
  } else {
    // Another visible MDI window on top means that it is taking over. If this window is still on
    // top, the application itself is losing the activation, which is no switch unless one is
    // pending.
    HWND hTop = d->mhMDIClient ? WinQueryWindow(d->mhMDIClient, QW_TOP) : 0;
    BOOL bOther = hTop && hTop != rMDI.GethFrameWnd() && WinIsWindowVisible(hTop) &&
                  internal::MDIWindowFromHWND(hTop);
    MDIWinAccess::Switch(rMDI) = f->mbMDIActivatePending || bOther;
    f->mpPrevDeactMDI = &rMDI;
    f->mbPrevDeactSwitch = MDIWinAccess::Switch(rMDI);
  }
}

BOOL StartUp(QXDATA&) {
  internal::FrameHooks().mpActivation = MDIActivation;
  return TRUE;
}

void ShutDown(QXDATA&) { internal::FrameHooks().mpActivation = nullptr; }

const internal::WindowTypeRow kTypes[] = {
    {RSC_MDIWINDOW, RSC_MDIWINDOW, WINKIND_SYSWIN | WINKIND_WORKWIN | WINKIND_MDIWIN, FALSE,
     CreateMDIWindow, MakeMDIWindowFromRes},
};

}  // namespace

namespace internal {

ULONG VisibleMDICount(QXDATA& d) {
  ULONG n = 0;
  if (d.mpMDIWinList)
    for (ULONG i = 0; i < d.mpMDIWinList->Count(); ++i)
      if (static_cast<Window*>(d.mpMDIWinList->GetObject(i))->IsVisible()) ++n;
  return n;
}

// Through the client's window words: the arrangements ask for every window on the client.
// Only the library's own windows hold an object in their words.
MDIWindow* MDIWindowFromHWND(HWND hWnd) {
  auto IsLibWindow = [](HWND h) {
    char aClass[16] = {0};
    return h && WinQueryClassName(h, sizeof(aClass), aClass) &&
           std::strcmp(aClass, "QXWORK221WA") == 0;
  };
  if (!IsLibWindow(hWnd)) hWnd = hWnd ? WinWindowFromID(hWnd, FID_CLIENT) : 0;
  Window* p = IsLibWindow(hWnd) ? WindowFromHWND(hWnd) : nullptr;
  if (!p || !(WindowAccess::Kind(*p) & WINKIND_MDIWIN)) return nullptr;
  return static_cast<MDIWindow*>(p);
}

void MDIBeforeShow(Window& rWin, ULONG& rFlags) {
  QXDATA* d = Data();
  QXFloatRecords* f = FloatRecords();
  if (!d || !f) return;
  ULONG& rState = WindowAccess::State(rWin);
  SWP aSwp{};
  WinQueryWindowPos(rWin.GethFrameWnd(), &aSwp);
  // A minimized or maximized window keeps that state through the show and is not cascaded. The
  // building bit set here also makes MDIAfterShow return before it calls Activate.
  if (aSwp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE)) {
    rFlags |= aSwp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE);
    rState |= WINSTATE_BUILDING;
  } else {
    // With a client of 600 by 400, a title height of 20 and 7 steps, the step is 140 and the
    // window becomes 460 by 260. Size comes before position, because the position test needs the
    // final height.
    LONG nStep = (LONG)d->mnTitleHeight * d->mnCascadeSteps;
    if (rState & WINSTATE_SIZEUNSET)
      rWin.ChangeSizePixel(Size((short)(d->mnMDIClientWidth - nStep),
                                (short)(d->mnMDIClientHeight - nStep)));
    if (rState & WINSTATE_POSUNSET) {
      LONG nOffset = (LONG)f->mnCascadeCounter * d->mnTitleHeight;
      // In that example the offsets run 0, 20 and so on to 140, where 140 + 260 just fits 400. The
      // next would be 160, so it starts again at 0, and the counter of 1 puts the following window
      // at 20.
      if (nOffset + rWin.GetSizePixel().Height() > d->mnMDIClientHeight) {
        nOffset = 0;
        f->mnCascadeCounter = 1;
      } else {
        ++f->mnCascadeCounter;
      }
      rWin.ChangePosPixel(Point((short)nOffset, (short)nOffset));
    }
  }
  // MDIActivation reads this for the old window's deactivation and clears it only at the next
  // activation, so both count as a switch.
  if (d->mpActiveMDIWin != static_cast<void*>(&rWin)) f->mbMDIActivatePending = TRUE;
}

void MDIAfterShow(Window& rWin) {
  QXDATA* d = Data();
  // Does nothing if an active window is already recorded, for instance by MDIActivation during the
  // show.
  if (!d || d->mpActiveMDIWin) return;
  MDIWindow& rMDI = static_cast<MDIWindow&>(rWin);
  d->mpActiveMDIWin = &rMDI;
  if (WindowAccess::State(rWin) & WINSTATE_BUILDING) return;
  MDIWinAccess::Switch(rMDI) = TRUE;
  rMDI.Activate();
  MDIWinAccess::Switch(rMDI) = FALSE;
}

void MDIAfterHide(Window& rWin) {
  QXDATA* d = Data();
  QXFloatRecords* f = FloatRecords();
  if (!d || !f) return;
  if (d->mpActiveMDIWin == static_cast<void*>(&rWin)) f->mbMDIActivatePending = TRUE;
  // With no window left to see, the next one shown becomes the active one through MDIAfterShow and
  // is cascaded from offset 0 again.
  if (!VisibleMDICount(*d)) {
    d->mpActiveMDIWin = nullptr;
    f->mnCascadeCounter = 0;
  }
}

BOOL MDIKeyCheck(USHORT nVKey) {
  QXDATA* d = Data();
  if (!d || !d->mpActiveMDIWin || !d->mpMDIWinList || (nVKey != VK_TAB && nVKey != VK_BACKTAB) ||
      !(WinGetKeyState(HWND_DESKTOP, VK_CTRL) & 0x8000))
    return FALSE;
  ULONG nCount = d->mpMDIWinList->Count();
  ULONG nPos = d->mpMDIWinList->GetPos(d->mpActiveMDIWin);
  if (!nCount || nPos == CONTAINER_ENTRY_NOTFOUND) return FALSE;
  // Wraps at both ends. The count is added before 1 is subtracted because the values are unsigned:
  // back from position 0 of 3 gives (0 + 3 - 1) % 3 = 2.
  ULONG nNext = nVKey == VK_TAB ? (nPos + 1) % nCount : (nPos + nCount - 1) % nCount;
  Window* pNext = static_cast<Window*>(d->mpMDIWinList->GetObject(nNext));
  // Posted rather than called, so the change of window happens from the message loop after this
  // key check has returned.
  WinPostMsg(pNext->GethWnd(), QXM_TOTOP, 0, 0);
  return TRUE;
}

extern const Subsystem kMDISubsystem = {
    .mpName = "mdi",
    .mpStartUp = StartUp,
    .mpShutDown = ShutDown,
    .maTypes = kTypes,
};

}  // namespace internal

// The parent passed in is dropped by the comma expression; the application window is the parent in
// every case.
MDIWindow::MDIWindow(WorkWindow* pParent, WindowStyle nStyle)
    : WorkWindow(WINDOW_MDIWINDOW, ((void)pParent, AppWin()), nStyle) {
  ImplInitMDIWin();
}

MDIWindow::MDIWindow(WorkWindow* pParent, const ResId& rResId)
    : WorkWindow(((void)pParent, AppWin()), MDIWinRes(rResId), RES_KEEPOPEN) {
  // Only a resource of the MDI window type shows the window here. Show comes last, when the window
  // is in the list and the resource is closed.
  BOOL bShow = rResId.GetRT() == RSC_MDIWINDOW && !(rResId.GetStyle() & WINSTYLE_HIDE);
  ImplInitMDIWin();
  CloseRes();
  if (bShow) Show();
}

// Only a window whose frame was made enters the list, so code that walks the list can count on a
// frame having been created.
void MDIWindow::ImplInitMDIWin() {
  QXDATA* d = internal::Data();
  if (d && d->mpMDIWinList && mhFrameWnd) d->mpMDIWinList->Insert(this);
}

MDIWindow::~MDIWindow() {
  QXDATA* d = internal::Data();
  QXFloatRecords* f = d ? d->mpFloatRecords : nullptr;
  // Done ahead of the early returns, since MDIActivation would otherwise call Deactivate through a
  // pointer to a destroyed window.
  if (f && f->mpPrevDeactMDI == this) f->mpPrevDeactMDI = nullptr;
  if (!d || !d->mpMDIWinList) return;
  d->mpMDIWinList->Remove(this);
  if (d->mpActiveMDIWin != this) return;
  d->mpActiveMDIWin = nullptr;
  // The window has already been removed, so position 0 is another window, or null when the list is
  // empty and no window stays active.
  if (MDIWindow* pFirst = static_cast<MDIWindow*>(d->mpMDIWinList->GetObject(0))) {
    d->mpActiveMDIWin = pFirst;
    pFirst->ToTop();
  }
}

MRESULT EXPENTRY MDIFrameProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  QXFloatRecords* f = internal::FloatRecords();
  PFNWP pfn = f ? f->mpfnFrameProc : nullptr;
  switch (nMsg) {
    case WM_SYSCOMMAND:
      // Alt+F4 and the other keys without Ctrl belong to the application window.
      if (SHORT1FROMMP(mp2) == CMDSRC_ACCELERATOR &&
          !(WinGetKeyState(HWND_DESKTOP, VK_CTRL) & 0x8000)) {
        if (HWND hApp = internal::AppFrameWnd()) return WinSendMsg(hApp, nMsg, mp1, mp2);
      }
      break;
    case WM_NEXTMENU:
      // From the document's system menu: backwards to the application menu, else to the
      // application frame's system menu.
      if (HWNDFROMMP(mp1) == WinWindowFromID(hWnd, FID_SYSMENU)) {
        QXDATA* d = internal::Data();
        HWND hApp = internal::AppFrameWnd();
        if (SHORT1FROMMP(mp2) && d && d->mpAppMenu && d->mpAppMenu->GethMenu())
          return MRFROMLONG(d->mpAppMenu->GethMenu());
        if (hApp) return MRFROMLONG(WinWindowFromID(hApp, FID_SYSMENU));
      }
      break;
    case WM_ACTIVATE:
      if (SHORT1FROMMP(mp1) && f && f->mhHeldBackFrame == hWnd) f->mhHeldBackFrame = 0;
      // The focus went to a floating window: the frame is activated again when it returns.
      if (!SHORT1FROMMP(mp1) && f && f->mbFloatFocus) {
        // Returning here keeps the frame's own procedure from seeing the deactivation, so the
        // frame still looks active. The entry is dropped if this frame is activated again, else
        // MDIActivation sends the message later.
        f->mhHeldBackFrame = hWnd;
        return 0;
      }
      break;
    default: break;
  }
  return pfn ? pfn(hWnd, nMsg, mp1, mp2) : WinDefWindowProc(hWnd, nMsg, mp1, mp2);
}
