// Window: position and size, showing and hiding, enabling, text, focus and capture, pointer,
// cursor and the small attributes.
#include <cstring>

#include <pm/shl.h>

#include "window/DialogImpl.h"

namespace {

// The characters of the window text that the task list entry takes.
constexpr size_t kSwitchTitleLen = 60;

// The other kinds get 0, so the platform still sends them WM_ADJUSTWINDOWPOS before a change.
ULONG NoAdjust(ULONG nKind) {
  // Plain windows, library controls and push buttons are placed exactly where asked.
  return (nKind & (WINKIND_PLAIN | WINKIND_LIBCONTROL | WINKIND_PUSHBUTTON)) ? SWP_NOADJUST : 0;
}

}  // namespace

// The height against which y is turned over. A child window takes its parent's output height, an
// MDI window the height of the MDI client, and the rest the screen. ImplSetPos and GetPosPixel
// must both use it, or a position read back would differ from the one set.
long Window::ImplReferenceHeight() const {
  QXDATA* d = internal::Data();
  if (mpParent && !(mnKind & WINKIND_SYSWIN)) return mpParent->GetOutputSizePixel().Height();
  if ((mnKind & WINKIND_MDIWIN) && d) return d->mnMDIClientHeight;
  if (d && d->mnScreenHeight) return d->mnScreenHeight;
  return WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
}

// x and y in the library's coordinates; the height is the window's outer height.
void Window::ImplSetPos(long nX, long nY, long nWidth, long nHeight, ULONG nFlags) {
  // The platform measures y upwards to the window's bottom edge. With a reference height of 400, y
  // 30 and height 100 this gives 270, so the top edge lies at 370, 30 below the top.
  long nPMY = ImplReferenceHeight() - nY - nHeight;
  QXDATA* d = internal::Data();
  // A child placed directly in a dialog's frame is positioned from the frame's corner, so the
  // border is added on the left and at the bottom. GetPosPixel takes the same amounts off again.
  if (d && mpParent && (mpParent->mnKind & WINKIND_DIALOG) && mhFrameWnd &&
      WinQueryWindow(mhFrameWnd, QW_PARENT) == mpParent->mhFrameWnd) {
    nX += d->mnDlgFrameWidth;
    nPMY += d->mnDlgFrameHeight;
  }
  ULONG nFl = nFlags | NoAdjust(mnKind);
  // While a batch is open the change is only queued: the platform still reports the old position
  // and size until the outermost batch ends. SWP lists its fields as flags, cy, cx, y, x, hence
  // height before width.
  if (internal::PosBatch* pBatch = internal::PosBatch::Open()) {
    pBatch->Add(SWP{nFl, (LONG)nHeight, (LONG)nWidth, (LONG)nPMY, (LONG)nX, 0, mhFrameWnd, 0, 0},
                internal::ShapesMDIClient(*this));
    return;
  }
  WinSetWindowPos(mhFrameWnd, 0, nX, nPMY, nWidth, nHeight, nFl);
  internal::MDIChildChanged(*this);
}

namespace internal {

namespace {
PosBatch* gpOpenBatch = nullptr;
}

// Only the outermost batch registers itself. An inner one just remembers it, so nested batches end
// in one common platform call.
PosBatch::PosBatch() : mpOuter(gpOpenBatch) {
  if (!mpOuter) gpOpenBatch = this;
}

PosBatch::~PosBatch() {
  if (mpOuter) return;
  // Closed before the platform call: a window moved by a handler during that call is then placed
  // directly and not added to the array being worked through.
  gpOpenBatch = nullptr;
  if (maSwps.empty()) return;
  QXDATA* d = Data();
  WinSetMultWindowPos(d ? d->mhAB : 0, maSwps.data(), (ULONG)maSwps.size());
  if (mbLayout) LayoutMDIClient();
}

PosBatch* PosBatch::Open() { return gpOpenBatch; }

// A nested batch passes the entry on to the outermost one. The layout mark stays once set, so the
// MDI client is laid out once at the end, however many entries ask for it.
void PosBatch::Add(const SWP& rSwp, BOOL bShapesMDIClient) {
  PosBatch& r = mpOuter ? *mpOuter : *this;
  r.maSwps.push_back(rSwp);
  if (bShapesMDIClient) r.mbLayout = TRUE;
}

}  // namespace internal

// The reverse of ImplSetPos: platform y 270 with height 100 in a reference height of 400 gives 30
// again. When the platform can't tell the position, the result is a default Point.
Point Window::GetPosPixel() const {
  SWP aSwp{};
  if (!WinQueryWindowPos(mhFrameWnd, &aSwp)) return Point();
  long nX = aSwp.x, nPMY = aSwp.y;
  QXDATA* d = internal::Data();
  if (d && mpParent && (mpParent->mnKind & WINKIND_DIALOG) &&
      WinQueryWindow(mhFrameWnd, QW_PARENT) == mpParent->mhFrameWnd) {
    nX -= d->mnDlgFrameWidth;
    nPMY -= d->mnDlgFrameHeight;
  }
  return Point((short)nX, (short)(ImplReferenceHeight() - nPMY - aSwp.cy));
}

Size Window::GetSizePixel() const {
  SWP aSwp{};
  if (!WinQueryWindowPos(mhFrameWnd, &aSwp)) return Size();
  return Size((short)aSwp.cx, (short)aSwp.cy);
}

Point Window::ChangePosPixel(const Point& rPos) {
  Point aOld = GetPosPixel();
  mnState &= ~WINSTATE_POSUNSET;
  Size aSize = GetSizePixel();
  // Without SWP_SIZE the platform ignores the width and height, so 0 does for the width. The real
  // height is still needed, because ImplSetPos works out the bottom edge from it.
  ImplSetPos(rPos.X(), rPos.Y(), 0, aSize.Height(), SWP_MOVE | SWP_RESTORE);
  return aOld;
}

Size Window::ChangeSizePixel(const Size& rSize) {
  if (mnKind & WINKIND_FLOATWIN) internal::FloatBeforeSizing(*this);
  Size aOld = GetSizePixel();
  Point aPos = GetPosPixel();
  mnState &= ~WINSTATE_SIZEUNSET;
  long nW = rSize.Width() < 0 ? 0 : rSize.Width();
  long nH = rSize.Height() < 0 ? 0 : rSize.Height();
  // The top edge stays where it is: the library's y is measured from the top.
  ImplSetPos(aPos.X(), aPos.Y(), nW, nH, SWP_RESTORE | SWP_MOVE | SWP_SIZE);
  // For these controls the outer size counts as the output size too, so it is noted here from the
  // clamped values, even when the change itself is only queued in a batch.
  if ((mnKind & WINKIND_CONTROL) && !(mnKind & WINKIND_LIBCONTROL)) {
    mnOutWidth = (short)nW;
    mnOutHeight = (short)nH;
  }
  return aOld;
}

// Position and size go in one call, so the platform's y is worked out from the new height and the
// window doesn't pass through a state in between.
void Window::SetPosSizePixel(const Point& rPos, const Size& rSize) {
  if (mnKind & WINKIND_FLOATWIN) internal::FloatBeforeSizing(*this);
  mnState &= ~(WINSTATE_POSUNSET | WINSTATE_SIZEUNSET);
  long nW = rSize.Width() < 0 ? 0 : rSize.Width();
  long nH = rSize.Height() < 0 ? 0 : rSize.Height();
  ImplSetPos(rPos.X(), rPos.Y(), nW, nH, SWP_RESTORE | SWP_MOVE | SWP_SIZE);
  if ((mnKind & WINKIND_CONTROL) && !(mnKind & WINKIND_LIBCONTROL)) {
    mnOutWidth = (short)nW;
    mnOutHeight = (short)nH;
  }
}

// Finds the outer size that leaves the wanted output area, by the kind of window, and lets
// ChangeSizePixel set it. The result is the old output size.
Size Window::ChangeOutputSizePixel(const Size& rSize) {
  if ((mnKind & WINKIND_CONTROL) && !(mnKind & WINKIND_LIBCONTROL)) return ChangeSizePixel(rSize);
  if (mnKind & WINKIND_FLOATWIN) internal::FloatBeforeSizing(*this);
  Size aOldOut = GetOutputSizePixel();
  QXDATA* d = internal::Data();
  if ((mnKind & WINKIND_DIALOG) && mhFrameWnd && d) {
    // The dialog border around the output area, and the title bar only when there is one.
    long nW = (rSize.Width() < 0 ? 0 : rSize.Width()) + 2 * d->mnDlgFrameWidth;
    // The border counts on both sides: with a border of 4, an output area of 200 by 100 needs 208
    // by 108, plus the title bar's height if there is one.
    long nH = (rSize.Height() < 0 ? 0 : rSize.Height()) + 2 * d->mnDlgFrameHeight;
    if (WinWindowFromID(mhFrameWnd, FID_TITLEBAR)) nH += WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    ChangeSizePixel(Size((short)nW, (short)nH));
    return aOldOut;
  }
  if ((mnKind & WINKIND_SYSWIN) && mhFrameWnd != mhWnd) {
    // A platform frame: its controls and border around the output area.
    RECTL aRect{0, 0, rSize.Width() < 0 ? 0 : rSize.Width(),
                rSize.Height() < 0 ? 0 : rSize.Height()};
    // FALSE means the rectangle passed in is the client area and the frame's is wanted. If the
    // call fails, the difference between outer and output size below is used.
    if (WinCalcFrameRect(mhFrameWnd, &aRect, FALSE)) {
      ChangeSizePixel(
          Size((short)(aRect.xRight - aRect.xLeft), (short)(aRect.yTop - aRect.yBottom)));
      return aOldOut;
    }
  }
  Size aOuter = GetSizePixel();
  // What lies around the output area (a border frame, a frame's controls) keeps its size.
  long nW = rSize.Width() + (aOuter.Width() - aOldOut.Width());
  // With an outer height of 53 and an output height of 50, asking for 80 gives 83. A negative
  // result is raised to 0 in ChangeSizePixel.
  long nH = rSize.Height() + (aOuter.Height() - aOldOut.Height());
  // A frame still at zero size shows no difference to measure. The 3 matches FrameProc, which
  // makes the inner window 3 smaller than the frame in each direction.
  if (mhFrameWnd != mhWnd && aOuter.Width() == 0 && aOuter.Height() == 0 &&
      (mnKind & WINKIND_MASK_LIBDRAWN)) {
    nW = rSize.Width() + 3;  // a border frame not sized yet
    nH = rSize.Height() + 3;
  }
  ChangeSizePixel(Size((short)nW, (short)nH));
  return aOldOut;
}

void Window::Show() {
  if (mnState & WINSTATE_VISIBLE) return;
  // From here IsVisible answers TRUE, so handlers called while the window is being shown already
  // find it visible.
  mnState |= WINSTATE_SHOWING;
  if ((mnState & WINSTATE_POSUNSET) && !(mnKind & WINKIND_SYSWIN)) {
    // The old bit is put back afterwards. A window shown while it is built from a resource thus
    // keeps its building state until its constructor ends it.
    ULONG nBuilding = mnState & WINSTATE_BUILDING;
    mnState |= WINSTATE_BUILDING;
    ChangePosPixel(Point(0, 0));
    mnState = (mnState & ~WINSTATE_BUILDING) | nBuilding;
  }
  if ((mnKind & WINKIND_WORKWIN) && !(mnKind & WINKIND_MDIWIN)) Resize();
  BOOL bDialog = (mnKind & WINKIND_DIALOG) && mhFrameWnd;
  if (bDialog) {
    internal::PlaceDialog(*this);
    internal::EnableDialogClose(*this);
  }
  ULONG nFlags = SWP_SHOW;
  if ((mnKind & WINKIND_SYSWIN) && (mnState & WINSTATE_ACTIVATEONSHOW)) nFlags |= SWP_ACTIVATE;
  ULONG nBuilding = mnState & WINSTATE_BUILDING;
  if (mnKind & WINKIND_MDIWIN) internal::MDIBeforeShow(*this, nFlags);
  // Neither SWP_MOVE nor SWP_SIZE is given, so the zeros leave position and size alone.
  WinSetWindowPos(mhFrameWnd, 0, 0, 0, 0, 0, nFlags);
  if (bDialog) internal::FocusFirstTabItem(*this);
  // Set before WINSTATE_SHOWING is cleared, so IsVisible has no moment of FALSE in between.
  mnState |= WINSTATE_VISIBLE;
  mnState &= ~WINSTATE_SHOWING;
  if (mnKind & WINKIND_MDIWIN) internal::MDIAfterShow(*this);
  mnState = (mnState & ~WINSTATE_BUILDING) | nBuilding;
  internal::MDIChildChanged(*this);
}

void Window::Hide() {
  if (!(mnState & WINSTATE_VISIBLE)) return;
  // Cleared before the platform call, so handlers running inside it already see the window as
  // hidden.
  mnState &= ~WINSTATE_VISIBLE;
  WinSetWindowPos(mhFrameWnd, 0, 0, 0, 0, 0,
                  SWP_HIDE | ((mnKind & WINKIND_DIALOG) ? SWP_DEACTIVATE : 0));
  if (mnKind & WINKIND_MDIWIN) internal::MDIAfterHide(*this);
  internal::MDIChildChanged(*this);
}

BOOL Window::IsVisible() const {
  return (mnState & (WINSTATE_VISIBLE | WINSTATE_SHOWING)) != 0;
}

void Window::Enable() {
  mnState &= ~WINSTATE_MODALDISABLED;
  if (mpInnerField) mpInnerField->Enable();
  WinEnableWindow(mhFrameWnd, TRUE);
  // A window with a border frame is two platform windows, and both must change. Without a frame
  // the two handles are equal and one call is enough.
  if (mhWnd != mhFrameWnd) WinEnableWindow(mhWnd, TRUE);
}

// Leaves WINSTATE_MODALDISABLED as it is; of the two, Enable alone touches that mark.
void Window::Disable() {
  if (mpInnerField) mpInnerField->Disable();
  WinEnableWindow(mhFrameWnd, FALSE);
  if (mhWnd != mhFrameWnd) WinEnableWindow(mhWnd, FALSE);
}

BOOL Window::IsEnabled() const { return WinIsWindowEnabled(mhFrameWnd); }

void Window::ToTop() { WinSetWindowPos(mhFrameWnd, HWND_TOP, 0, 0, 0, 0, SWP_ACTIVATE | SWP_ZORDER); }

void Window::Flash() {
  WinFlashWindow(mhFrameWnd, TRUE);
  WinFlashWindow(mhFrameWnd, FALSE);
}

BOOL Window::ChangeUpdateMode(BOOL bUpdate) {
  BOOL bOld = GetUpdateMode();
  if (bUpdate)
    mnState |= WINSTATE_UPDATEMODE;
  else
    mnState &= ~WINSTATE_UPDATEMODE;
  if (IsVisible()) WinEnableWindowUpdate(mhWnd, bUpdate);
  return bOld;
}

BOOL Window::GetUpdateMode() const { return (mnState & WINSTATE_UPDATEMODE) != 0; }
BOOL Window::IsQXLook() const { return (mnState & WINSTATE_QXLOOK) != 0; }

void Window::EnableDrop(BOOL bEnable) {
  if (bEnable)
    mnState |= WINSTATE_DROPENABLED;
  else
    mnState &= ~WINSTATE_DROPENABLED;
}

BOOL Window::IsDropEnabled() const { return (mnState & WINSTATE_DROPENABLED) != 0; }

void Window::CaptureMouse() { WinSetCapture(HWND_DESKTOP, mhWnd); }
void Window::ReleaseMouse() { WinSetCapture(HWND_DESKTOP, 0); }

void Window::GrabFocus() {
  QXDATA* d = internal::Data();
  // The focus must not change again while a change is being reported. DeferFocus posts the request
  // and drops an earlier one still waiting, so the last wins, and the focus has not moved yet on
  // return.
  if (d && d->mbInFocusHandler)
    internal::DeferFocus(mhWnd);
  else
    WinSetFocus(HWND_DESKTOP, mhWnd);
}

BOOL Window::HasFocus() const { return (mnState & WINSTATE_HASFOCUS) != 0; }

// The text has one home by kind: the inner field, maText alone, the platform control alone, or
// both maText and the platform window. GetText must look in the same place.
void Window::SetText(const String& rText) {
  if (mpInnerField) {
    if (mpInnerField->GetText() != rText) mpInnerField->SetText(rText);
    return;
  }
  if (mnKind & (WINKIND_PLAIN | WINKIND_LISTBOX | WINKIND_LIBCONTROL | WINKIND_SCROLLBAR)) {
    maText = rText;
  } else if (mnKind & (WINKIND_ENTRYFIELD | WINKIND_COMBOBOX)) {
    ULONG nBuilding = mnState & WINSTATE_BUILDING;
    mnState |= WINSTATE_BUILDING;
    WinSetWindowText(mhFrameWnd, rText.GetStr());
    mnState = (mnState & ~WINSTATE_BUILDING) | nBuilding;
  } else {
    maText = rText;
    WinSetWindowText(mhFrameWnd, rText.GetStr());
    if (mnState & WINSTATE_APPFRAME) {
      // The task list shows the application's title too.
      SWCNTRL aEntry{};
      HSWITCH hSwitch = WinQuerySwitchHandle(mhFrameWnd, 0);
      // The present entry is read first, since the change writes back the whole record and only
      // the title should differ.
      if (hSwitch && WinQuerySwitchEntry(hSwitch, &aEntry) == 0) {
        std::strncpy(aEntry.szSwtitle, rText.GetStr(), kSwitchTitleLen);
        // strncpy writes no final zero when the title has 60 characters or more. A title of 80
        // keeps its first 60, with the zero at index 60.
        aEntry.szSwtitle[kSwitchTitleLen] = 0;
        WinChangeSwitchEntry(hSwitch, &aEntry);
      }
    }
  }
}

String Window::GetText() const {
  if (mpInnerField) return mpInnerField->GetText();
  if (mnKind & (WINKIND_ENTRYFIELD | WINKIND_COMBOBOX)) {
    // The user can edit this text, so the control is asked each time. An empty text, a failed
    // query or a lack of memory all give an empty String.
    LONG nLen = WinQueryWindowTextLength(mhFrameWnd);
    if (nLen <= 0) return String();
    char* pBuf = new (std::nothrow) char[nLen + 1];
    if (!pBuf) return String();
    WinQueryWindowText(mhFrameWnd, nLen + 1, pBuf);
    String aText(pBuf);
    delete[] pBuf;
    return aText;
  }
  return maText;
}

ULONG Window::ChangeHelpId(ULONG nId) {
  ULONG nOld = mnHelpId;
  mnHelpId = nId;
  return nOld;
}

Pointer Window::ChangePointer(const Pointer& rPointer) {
  Pointer aOld = maPointer;
  // An equal pointer ends here, before the platform's pointer and its position are touched.
  if (rPointer == maPointer) return aOld;
  maPointer = rPointer;
  WinSetPointer(HWND_DESKTOP, maPointer.GetHandle());
  // Setting the position to itself makes the platform ask for the pointer again.
  POINTL aPt{0, 0};
  if (WinQueryPointerPos(HWND_DESKTOP, &aPt)) WinSetPointerPos(HWND_DESKTOP, aPt.x, aPt.y);
  return aOld;
}

// Only the address is kept and the old one handed back; neither cursor is deleted here. The screen
// changes only if this window has the focus, and mpCursor is stored first because MakeCursor is
// passed nothing.
Cursor* Window::ChangeCursor(Cursor* pCursor) {
  Cursor* pOld = mpCursor;
  mpCursor = pCursor;
  QXDATA* d = internal::Data();
  if (d && d->mpFocusWin == this && pOld != pCursor) {
    if (pCursor)
      internal::MakeCursor();
    else
      internal::DestroyCursor();
  }
  return pOld;
}
