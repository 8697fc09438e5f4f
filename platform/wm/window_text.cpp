// Window text and the default window procedure.
#include <algorithm>
#include <cstring>

#include "wm/tree.h"
#include "wm/wm.h"

using namespace pm;

extern "C" {

// ---- Window text --------------------------------------------------------------------------

BOOL APIENTRY WinSetWindowText(HWND hwnd, PCSZ pszText) {
  WNDPARAMS wp{};
  wp.fsStatus = WPM_TEXT;
  std::string copy = pszText ? pszText : "";
  wp.cchText = static_cast<ULONG>(copy.size());
  wp.pszText = copy.data();
  if (!Lookup(hwnd)) return FALSE;
  return WinSendMsg(hwnd, WM_SETWINDOWPARAMS, MPFROMP(&wp), MPVOID) ? TRUE : FALSE;
}

LONG APIENTRY WinQueryWindowTextLength(HWND hwnd) {
  WNDPARAMS wp{};
  wp.fsStatus = WPM_CCHTEXT;
  if (!Lookup(hwnd)) return 0;
  WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, MPFROMP(&wp), MPVOID);
  return static_cast<LONG>(wp.cchText);
}

LONG APIENTRY WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer) {
  if (!pchBuffer || cchBufferMax <= 0 || !Lookup(hwnd)) return 0;
  WNDPARAMS wp{};
  wp.fsStatus = WPM_TEXT;
  wp.cchText = static_cast<ULONG>(cchBufferMax);
  wp.pszText = pchBuffer;
  pchBuffer[0] = 0;
  WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, MPFROMP(&wp), MPVOID);
  pchBuffer[cchBufferMax - 1] = 0;
  return static_cast<LONG>(std::strlen(pchBuffer));
}

}  // extern "C"

namespace pm {
namespace {

MRESULT SetParams(HWND hwnd, PWNDPARAMS wp) {
  if (!wp) return MRFROMSHORT(FALSE);
  if (wp->fsStatus & WPM_TEXT) {
    TreeGuard g(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w) return MRFROMSHORT(FALSE);
    w->text.assign(wp->pszText ? wp->pszText : "",
                   wp->pszText ? std::min<size_t>(wp->cchText, std::strlen(wp->pszText)) : 0);
  }
  return MRFROMSHORT(TRUE);
}

MRESULT QueryParams(HWND hwnd, PWNDPARAMS wp) {
  if (!wp) return MRFROMSHORT(FALSE);
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return MRFROMSHORT(FALSE);
  if ((wp->fsStatus & WPM_TEXT) && wp->pszText && wp->cchText) {
    size_t n = std::min<size_t>(wp->cchText - 1, w->text.size());
    std::memcpy(wp->pszText, w->text.data(), n);
    wp->pszText[n] = 0;
    wp->cchText = static_cast<ULONG>(n);
  } else if (wp->fsStatus & WPM_CCHTEXT) {
    wp->cchText = static_cast<ULONG>(w->text.size());
  }
  if (wp->fsStatus & WPM_CBPRESPARAMS) wp->cbPresParams = 0;
  if (wp->fsStatus & WPM_CBCTLDATA) wp->cbCtlData = 0;
  return MRFROMSHORT(TRUE);
}

// Where a key, help or focus message goes on from a window: to the owner for keys (dialog
// navigation and frame keys work from any window), to the parent for focus changes; 0 at the
// top of the chain. *alive tells whether the window still exists.
HWND PassedUpTo(HWND hwnd, ULONG msg, bool* alive) {
  TreeGuard g(TreeLock());
  Window* w = Lookup(hwnd);
  *alive = w != nullptr;
  if (!w) return 0;
  Window* d = Desktop();
  Window* o = (msg == WM_FOCUSCHANGE) ? nullptr : Lookup(w->owner);
  if (o && o != d && o != w) return o->hwnd;
  if (w->parent && w->parent != d && w->parent != ObjectWindow()) return w->parent->hwnd;
  return 0;
}

// A window at the top of the chain that no frame took the key for: the system table applies
// for its top-level window.
MRESULT SystemAccelerator(PQMSG q) {
  if (!q) return nullptr;
  HWND top = 0;
  {
    TreeGuard g(TreeLock());
    Window* t = TopLevel(Lookup(q->hwnd));
    top = t ? t->hwnd : 0;
  }
  return MRFROMSHORT(top && TranslateSystemAccel(top, q));
}

}  // namespace
}  // namespace pm

extern "C" {

// ---- The default window procedure ---------------------------------------------------------

MRESULT APIENTRY WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_SETWINDOWPARAMS: return SetParams(hwnd, static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1)));
    case WM_QUERYWINDOWPARAMS: return QueryParams(hwnd, static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1)));
    case WM_CLOSE:
      WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
      return nullptr;
    case WM_PAINT: {
      RECTL r;
      HPS hps = WinBeginPaint(hwnd, 0, &r);
      WinEndPaint(hps);
      return nullptr;
    }
    case WM_HITTEST: {
      TreeGuard g(TreeLock());
      Window* w = Lookup(hwnd);
      for (Window* a = w; a; a = a->parent)
        if (a->style & WS_DISABLED) return MRFROMLONG(HT_ERROR);
      return MRFROMLONG(HT_NORMAL);
    }
    case WM_CONTROLPOINTER: return mp2;
    case WM_MOUSEMOVE:
      WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
      return MRFROMSHORT(TRUE);
    case WM_CHAR:
    case WM_TRANSLATEACCEL:
    case WM_HELP:
    case WM_FOCUSCHANGE: {
      // Passed up the chain; its top applies the system's own handling.
      bool alive;
      HWND up = PassedUpTo(hwnd, msg, &alive);
      if (!alive) return nullptr;
      if (up) return WinSendMsg(up, msg, mp1, mp2);
      if (msg == WM_TRANSLATEACCEL) return SystemAccelerator(static_cast<PQMSG>(PVOIDFROMMP(mp1)));
      if (msg == WM_HELP) {
        RECTL r{0, 0, 0, 0};
        CallHelpHook(CurrentHab(), HLPM_WINDOW, static_cast<SHORT>(WinQueryWindowUShort(hwnd, QWS_ID)),
                     0, &r);
      }
      return nullptr;
    }
    case WM_SYSCOMMAND:
      if (SHORT1FROMMP(mp1) == SC_CLOSE) WinPostMsg(hwnd, WM_CLOSE, MPVOID, MPVOID);
      return nullptr;
    case WM_MENUSELECT:
      return MRFROMSHORT(TRUE);  // a highlighted menu item goes on
    case WM_CALCVALIDRECTS:
      return MRFROMSHORT(CVR_ALIGNLEFT | CVR_ALIGNBOTTOM);
    default:  // the rest, buttons and WM_ADJUSTWINDOWPOS among them, need nothing of it
      return nullptr;
  }
}

}  // extern "C"
