// A desktop with one queue, made once per fuzzing process.
#pragma once
#include <cstdio>
#include <cstdlib>

#include "pm/pm.h"
#include "pm/testing.h"

namespace fuzzdlg {

inline HAB Desk() {
  static HAB hab = [] {
    PmTestSetVirtualClock(TRUE);
    HAB h = WinInitialize(0);
    WinCreateMsgQueue(h, 0);
    return h;
  }();
  return hab;
}

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "dialog fuzz: %s\n", what);
  std::abort();
}

inline LONG SV(LONG i) { return WinQuerySysValue(HWND_DESKTOP, i); }

}  // namespace fuzzdlg
