// FloatingWindow: its platform frame owned by the application window, the floating-window
// list with the title buttons' bitmaps, zooming in and out, building from a resource record,
// and hiding and showing with the application's activation.
#include "window/FrameWinImpl.h"

#include "graphics/GraphicsImpl.h"
#include "resource/ResImpl.h"

using internal::ReadU16;

namespace {

constexpr USHORT kResUnit = 0x0001, kResWidth = 0x0002, kResHeight = 0x0004, kResZoomed = 0x0008;
constexpr ULONG kFirstBitmap = 20000;

// The six bitmaps from the library's own module, each load on a module loaded for it alone.
// A bitmap that cannot be loaded stays 0 and its button undrawn.
void LoadBitmaps(QXFloatRecords& f) {
  for (ULONG i = 0; i < 6; ++i) {
    if (f.mahFloatBitmaps[i]) continue;
    char aFail[64];
    HMODULE hMod = 0;
    if (DosLoadModule(aFail, sizeof(aFail), "QX221WA", &hMod) != 0) return;
    HPS hPS = WinGetScreenPS(HWND_DESKTOP);
    HBITMAP hBmp = GpiLoadBitmap(hPS, hMod, kFirstBitmap + i, 0, 0);
    WinReleasePS(hPS);
    DosFreeModule(hMod);
    f.mahFloatBitmaps[i] = hBmp == HBM_ERROR ? 0 : hBmp;
  }
}

void DeleteBitmaps(QXFloatRecords& f) {
  for (HBITMAP& h : f.mahFloatBitmaps) {
    if (h) GpiDeleteBitmap(h);
    h = 0;
  }
}

// The window type's maker: a frame without controls of its own, owned by the application.
void CreateFloatingWindow(Window& rWin, short, WindowStyle nStyle) {
  WindowAccess::Kind(rWin) = WINKIND_SYSWIN | WINKIND_FLOATWIN;
  WindowAccess::State(rWin) |= WINSTATE_ACTIVATEONSHOW;
  ULONG nInner = (nStyle & WINSTYLE_CLIPCHILDREN) ? WS_CLIPCHILDREN : 0;
  if (!internal::CreateFrame(rWin, HWND_DESKTOP, 0, FCF_NOMOVEWITHOWNER, nInner)) return;
  HWND hFrame = rWin.GethFrameWnd();
  if (HWND hApp = internal::AppClientWnd()) WinSetOwner(hFrame, hApp);
  internal::KeepFrameProc(WinSubclassWindow(hFrame, FloatProc));
  // The client now takes the room inside the library's title and border.
  WinSendMsg(hFrame, WM_UPDATEFRAME, 0, 0);
}

Window* MakeFloatingWindowFromRes(Window* pParent, const ResId& rResId) {
  return new (std::nothrow) FloatingWindow(pParent, rResId);
}

const ResId& FloatWinRes(const ResId& rResId) {
  return rResId.GetRT() == RSC_NOTYPE ? rResId.SetRT(RSC_FLOATINGWINDOW) : rResId;
}

// The application became inactive (hidden windows are marked) or active again.
void AppInactive(BOOL bInactive) {
  QXDATA* d = internal::Data();
  if (!d || !d->mpFloatWinList) return;
  for (ULONG i = 0; i < d->mpFloatWinList->Count(); ++i) {
    FloatingWindow& r = *static_cast<FloatingWindow*>(d->mpFloatWinList->GetObject(i));
    USHORT& rFlags = FloatWinAccess::Flags(r);
    if (bInactive && (rFlags & FLOAT_HIDEINACTIVE) && r.IsVisible()) {
      r.Hide();
      rFlags |= FLOAT_HIDDENINACTIVE;
    } else if (!bInactive && (rFlags & FLOAT_HIDDENINACTIVE)) {
      rFlags &= ~FLOAT_HIDDENINACTIVE;
      // Shown without taking the activation from the window that brought the application back.
      WinShowWindow(r.GethFrameWnd(), TRUE);
      WindowAccess::State(r) |= WINSTATE_VISIBLE;
      r.Update();
    }
  }
}

BOOL StartUp(QXDATA&) {
  internal::FrameHooks().mpAppInactive = AppInactive;
  return TRUE;
}

void ShutDown(QXDATA& r) {
  internal::FrameHooks().mpAppInactive = nullptr;
  delete r.mpFloatWinList;
  r.mpFloatWinList = nullptr;
}

using internal::RowAnswer;
using internal::ROW_PASS;
using internal::WndMsg;

// The focus leaving a library window for a floating window: the application keeps its title.
RowAnswer FocusChangeRow(WndMsg& m, MRESULT&) {
  QXFloatRecords* f = internal::FloatRecords();
  if (f && !SHORT1FROMMP(m.mp2) && internal::FloatingWindowFromHWND(HWNDFROMMP(m.mp1)))
    f->mbFloatFocus = TRUE;
  return ROW_PASS;
}

const internal::WndProcRow kRows[] = {
    {WM_FOCUSCHANGE, WM_FOCUSCHANGE, 0, FALSE, FocusChangeRow},
};

const internal::WindowTypeRow kTypes[] = {
    {RSC_FLOATINGWINDOW, RSC_FLOATINGWINDOW, WINKIND_SYSWIN | WINKIND_FLOATWIN, FALSE,
     CreateFloatingWindow, MakeFloatingWindowFromRes},
};

}  // namespace

namespace internal {

FloatingWindow* FloatingWindowFromHWND(HWND hWnd) {
  QXDATA* d = Data();
  if (!d || !d->mpFloatWinList || !hWnd) return nullptr;
  for (ULONG i = 0; i < d->mpFloatWinList->Count(); ++i) {
    FloatingWindow* p = static_cast<FloatingWindow*>(d->mpFloatWinList->GetObject(i));
    if (p->GethFrameWnd() == hWnd || p->GethWnd() == hWnd) return p;
  }
  return nullptr;
}

void FloatBeforeSizing(Window& rWin) {
  // Also reached while the window's part of the record places it, before the FloatingWindow
  // part exists (nothing is zoomed then).
  FloatingWindow* p = dynamic_cast<FloatingWindow*>(&rWin);
  if (p && p->IsZoomedIn() && !(FloatWinAccess::Flags(*p) & FLOAT_ZOOMING)) p->ZoomOut();
}

extern const Subsystem kFloatSubsystem = {
    .mpName = "float",
    .mpStartUp = StartUp,
    .mpShutDown = ShutDown,
    .maRows = kRows,
    .maTypes = kTypes,
};

}  // namespace internal

FloatingWindow::FloatingWindow(Window* pParent, WindowStyle nStyle)
    : SysWin(WINDOW_FLOATINGWINDOW, pParent, nStyle) {
  ImplInitFloatWin(nStyle);
}

FloatingWindow::FloatingWindow(Window* pParent, const ResId& rResId)
    : SysWin(pParent, FloatWinRes(rResId), RES_KEEPOPEN) {
  ULONG nErrors = internal::ResErrorCount();
  ImplInitFloatWin(rResId.GetStyle());
  BOOL bOk = IsResOpen() && ImplReadRes();
  if (!bOk && internal::ResErrorCount() == nErrors) internal::ResError();
  CloseRes();
  if (bOk && rResId.GetRT() == RSC_FLOATINGWINDOW && !(rResId.GetStyle() & WINSTYLE_HIDE))
    Show();
}

void FloatingWindow::ImplInitFloatWin(WindowStyle nStyle) {
  QXDATA* d = internal::Data();
  QXFloatRecords* f = internal::FloatRecords();
  if (nStyle & WINSTYLE_HIDEWHENINACTIVE) mnFloatFlags |= FLOAT_HIDEINACTIVE;
  if (nStyle & WINSTYLE_ZOOMABLE) mnFloatFlags |= FLOAT_ZOOMABLE;
  if (!d || !f || !mhFrameWnd) return;
  if (!d->mpFloatWinList) d->mpFloatWinList = new (std::nothrow) Container(1024, 4, 8);
  if (d->mpFloatWinList) d->mpFloatWinList->Insert(this);
  f->mnFloatTitle = 12;
  f->mnFloatBorder = 1;
  LoadBitmaps(*f);
}

// The mask, the zoom-in size and the zoomed-in flag; FALSE (the resource error raised) when
// they do not fit the record.
BOOL FloatingWindow::ImplReadRes() {
  ResMgr* pMgr = GetResManager();
  const BYTE* p = static_cast<const BYTE*>(pMgr->GetPosition());
  USHORT nAvail = pMgr->GetLocalAvail(), nRead = 2;
  if (nAvail < 2) {
    internal::ResError();
    return FALSE;
  }
  USHORT nMask = ReadU16(p);
  USHORT aWords[4] = {0, 0, 0, 0};  // unit, width, height, zoomed in
  const USHORT aBits[4] = {kResUnit, kResWidth, kResHeight, kResZoomed};
  for (int i = 0; i < 4; ++i) {
    if (!(nMask & aBits[i])) continue;
    if (nAvail - nRead < 2) {
      internal::ResError();
      return FALSE;
    }
    aWords[i] = ReadU16(p + nRead);
    nRead = USHORT(nRead + 2);
  }
  if ((aWords[0] & 0xFF) > MAP_APPFONT) {
    internal::ResError();
    return FALSE;
  }
  if (nMask & (kResUnit | kResWidth | kResHeight))
    ChangeZoomInOutputSizePixel(internal::ResLogicToPixel(
        MapUnit(aWords[0] & 0xFF), Size(short(aWords[1]), short(aWords[2]))));
  if ((nMask & kResZoomed) && (aWords[3] & 0xFF)) ZoomIn();
  pMgr->Increment(nRead);
  return TRUE;
}

FloatingWindow::~FloatingWindow() {
  QXDATA* d = internal::Data();
  if (!d || !d->mpFloatWinList) return;
  d->mpFloatWinList->Remove(this);
  if (!d->mpFloatWinList->Count() && d->mpFloatRecords) DeleteBitmaps(*d->mpFloatRecords);
}

void FloatingWindow::ZoomIn() {
  if (mnFloatFlags & FLOAT_ZOOMEDIN) return;
  mnFloatFlags |= FLOAT_ZOOMING;
  maSavedOuterSize = GetSizePixel();
  maSavedOutSize = GetOutputSizePixel();
  mnFloatFlags |= FLOAT_ZOOMEDIN;
  ImplApplyZoomIn();
  mnFloatFlags &= ~FLOAT_ZOOMING;
}

// The zoom-in output size, a width of 0 the frame's width before zooming in.
void FloatingWindow::ImplApplyZoomIn() {
  Size aSize = maZoomInOutSize;
  if (!aSize.Width()) aSize.Width() = (short)(maSavedOuterSize.Width() - 2);
  ChangeOutputSizePixel(aSize);
}

void FloatingWindow::ZoomOut() {
  if (!(mnFloatFlags & FLOAT_ZOOMEDIN)) return;
  mnFloatFlags &= ~FLOAT_ZOOMEDIN;
  ChangeSizePixel(maSavedOuterSize);
}

void FloatingWindow::Zoom() {
  if (IsZoomedIn())
    ZoomOut();
  else
    ZoomIn();
}

BOOL FloatingWindow::IsZoomedIn() const { return (mnFloatFlags & FLOAT_ZOOMEDIN) != 0; }

Size FloatingWindow::ChangeZoomInOutputSizePixel(const Size& rSize) {
  Size aOld = maZoomInOutSize;
  maZoomInOutSize = rSize;
  if (IsZoomedIn()) {
    mnFloatFlags |= FLOAT_ZOOMING;
    ImplApplyZoomIn();
    mnFloatFlags &= ~FLOAT_ZOOMING;
  }
  return aOld;
}
