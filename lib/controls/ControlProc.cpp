// The procedure of the PM controls bound to library objects. The control's own messages are
// built into the Window events as the library window procedure builds them; what a handler
// leaves unhandled, and every other message, goes on to the control's saved procedure.
#include "controls/ControlsImpl.h"

namespace {

// Messages whose events the window subsystem's rows build (and then the saved procedure
// still sees the message unless the handler took it).
BOOL IsWindowRowMsg(ULONG nMsg) {
  return nMsg == WM_MOVE || nMsg == WM_SIZE || nMsg == WM_MOUSEMOVE ||
         (nMsg >= WM_BUTTON1DOWN && nMsg <= WM_BUTTON3DBLCLK) || nMsg == WM_CHAR ||
         nMsg == QXM_QUERYWINDOW || nMsg == QXM_HELPREQUEST || nMsg == QXM_DEFERFOCUS ||
         nMsg == QXM_TOTOP || (nMsg >= DM_DISCARDOBJECT && nMsg <= DM_DROP) ||
         nMsg == QXM_DATAEXCHANGE;
}

// The not-handled bit of an input message's handler; 0 for messages without one.
ULONG NotHandledBit(ULONG nMsg) {
  if (nMsg == WM_MOUSEMOVE) return WINSTATE_MOUSEMOVE_NH;
  if (nMsg == WM_CHAR) return WINSTATE_KEY_NH;
  if (nMsg >= WM_BUTTON1DOWN && nMsg <= WM_BUTTON3DBLCLK)
    return ((nMsg - WM_BUTTON1DOWN) % 3) == 1 ? WINSTATE_BUTTONUP_NH : WINSTATE_BUTTONDOWN_NH;
  return 0;
}

}  // namespace

MRESULT EXPENTRY ControlProc(HWND hWnd, ULONG nMsg, MPARAM mp1, MPARAM mp2) {
  QXDATA* d = internal::Data();
  Window* pWin = internal::ControlFromId(WinQueryWindowUShort(hWnd, QWS_ID));
  if (!pWin || pWin->GethWnd() != hWnd) return WinDefWindowProc(hWnd, nMsg, mp1, mp2);
  if (d->mpWndProcHook) {
    void* pResult = nullptr;
    if (d->mpWndProcHook(hWnd, nMsg, mp1, mp2, pResult)) return (MRESULT)pResult;
  }
  PFNWP pfnSaved = WindowAccess::SavedProc(*pWin);
  internal::WndMsg aMsg{hWnd, nMsg, mp1, mp2, pWin, WindowAccess::Kind(*pWin)};
  MRESULT nResult = 0;
  const ULONG kLists = WINKIND_LISTBOX | WINKIND_COMBOBOX;
  if ((nMsg == WM_DRAWITEM || nMsg == WM_MEASUREITEM) && (aMsg.mnKind & WINKIND_LISTBOX)) {
    // The list inside a drop-down list box carries its own id: the box's is the one.
    MPARAM mpId = MPFROMSHORT(WinQueryWindowUShort(hWnd, QWS_ID));
    return nMsg == WM_DRAWITEM ? DrawItemMsg(hWnd, nMsg, mpId, mp2)
                               : MeasureItemMsg(hWnd, nMsg, mpId, mp2);
  }
  if (nMsg == WM_CONTROL && SHORT1FROMMP(mp1) == CBID_EDIT &&
      (aMsg.mnKind & kLists) == WINKIND_COMBOBOX) {
    // The combo box's focus is its entry field's (not while its list is open).
    USHORT nCode = SHORT2FROMMP(mp1);
    if ((nCode == EN_SETFOCUS || nCode == EN_KILLFOCUS) && !internal::ComboListShowing(*pWin)) {
      internal::MsgGuard aGuard(aMsg);
      internal::ComboFocus(*pWin, nCode == EN_SETFOCUS);
      if (aMsg.mbDead) return 0;
    }
  }
  if (nMsg == WM_CHAR && (aMsg.mnKind & kLists)) internal::ListKeyState(*pWin, mp1, mp2);
  {
    internal::MsgGuard aGuard(aMsg);
    BOOL bRows = IsWindowRowMsg(nMsg) ||
                 (nMsg == WM_SETFOCUS && (aMsg.mnKind & WINKIND_MASK_BUTTONFOCUS));
    // A combo box's open list takes the mouse and the keys itself.
    if (bRows && (aMsg.mnKind & kLists) &&
        (nMsg == WM_CHAR || nMsg == WM_MOUSEMOVE || (nMsg >= WM_BUTTON1DOWN && nMsg <= WM_BUTTON3DBLCLK)) &&
        internal::ComboListShowing(*pWin))
      bRows = FALSE;
    if (bRows) {
      ULONG nNotHandled = NotHandledBit(nMsg);
      if (nNotHandled) WindowAccess::State(*pWin) |= nNotHandled;
      internal::RowAnswer eAnswer = internal::RunRows(aMsg, nResult);
      if (eAnswer == internal::ROW_RETURN) return nResult;
      // Only what the handler left goes to the control itself.
      if (aMsg.mbDead) return nResult;
      if (nNotHandled && !(WindowAccess::State(*pWin) & nNotHandled)) {
        pfnSaved = nullptr;
        // A key the library took is processed: a combo box's entry field, which offers its
        // keys to the box first, leaves it.
        if (nMsg == WM_CHAR) nResult = (MRESULT)TRUE;
      }
    } else if (nMsg == BM_SETCHECK && !SHORT1FROMMP(mp1)) {
      // PM unchecks the other radio buttons of a group this way.
      WindowAccess::State(*pWin) &= ~WINSTATE_RADIOCHECKED;
    }
  }
  if (pfnSaved) nResult = pfnSaved(hWnd, nMsg, mp1, mp2);
  if (nMsg == WM_DESTROY) {
    // Destroyed with its parent before the object goes: the object lets go of it.
    internal::ForgetPMControl(*pWin);
    return nResult;
  }
  QMSG aQMsg{};
  aQMsg.hwnd = hWnd;
  aQMsg.msg = nMsg;
  aQMsg.mp1 = mp1;
  aQMsg.mp2 = mp2;
  internal::RunAfterMsg(aQMsg, internal::MSGPOINT_WINDOW);
  return nResult;
}
