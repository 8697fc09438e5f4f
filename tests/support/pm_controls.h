// Finding and pressing platform controls as a person would: by class and text, clicked at
// their centre through the test driver. For test programs linked with the platform.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "pm/pm.h"
#include "pm/testing.h"

namespace qxtest {

// The first descendant of hwndParent (depth first, z-order from the top) of the class
// (WC_* or a name) whose window text is pszText (null: any text); 0 when there is none.
inline HWND FindControl(HWND hwndParent, PCSZ pszClass, PCSZ pszText) {
  std::string want;
  uintptr_t v = reinterpret_cast<uintptr_t>(pszClass);
  if ((v & ~uintptr_t(0xFFFF)) == 0xFFFF0000u)
    want = "#" + std::to_string(v & 0xFFFF);
  else if (pszClass)
    want = pszClass;
  for (HWND h = WinQueryWindow(hwndParent, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT)) {
    char name[64] = {};
    WinQueryClassName(h, sizeof name, name);
    char text[256] = {};
    WinQueryWindowText(h, sizeof text, text);
    if ((!pszClass || want == name) && (!pszText || std::strcmp(text, pszText) == 0)) return h;
    if (HWND inner = FindControl(h, pszClass, pszText)) return inner;
  }
  return 0;
}

// The centre of a window in screen coordinates.
inline POINTL ControlCentre(HWND hwnd) {
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  POINTL p{(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
  return p;
}

// Clicks mouse button 1 at the control's centre and runs the queues; FALSE without a control.
inline bool ClickControl(HWND hwnd) {
  if (!hwnd) return false;
  POINTL p = ControlCentre(hwnd);
  PmTestClick(p.x, p.y, 1);
  PmTestRunQueues();
  return true;
}

// Finds a control by class and text below hwndParent and clicks it.
inline bool ClickControl(HWND hwndParent, PCSZ pszClass, PCSZ pszText) {
  return ClickControl(FindControl(hwndParent, pszClass, pszText));
}

// The texts of a list box's (or combo box's) items in order.
inline std::vector<std::string> ListItems(HWND hList) {
  std::vector<std::string> v;
  LONG n = LONGFROMMR(WinSendMsg(hList, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
  for (LONG i = 0; i < n; ++i) {
    LONG len = LONGFROMMR(WinSendMsg(hList, LM_QUERYITEMTEXTLENGTH, MPFROMLONG(i), MPVOID));
    std::string s(size_t(len > 0 ? len : 0) + 1, '\0');
    WinSendMsg(hList, LM_QUERYITEMTEXT, MPFROM2SHORT(i, s.size()), MPFROMP(s.data()));
    s.resize(std::strlen(s.c_str()));
    v.push_back(s);
  }
  return v;
}

}  // namespace qxtest
