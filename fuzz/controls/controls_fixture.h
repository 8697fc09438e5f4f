// A desktop with one queue, a client window, an entry field and a multi-line edit, made once
// per fuzzing process; and the checks both targets make on the controls' texts.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pm/pm.h"
#include "pm/testing.h"

namespace fuzzctl {

struct Desk {
  HAB hab = 0;
  HWND client = 0, entry = 0, mle = 0;
};

inline MRESULT EXPENTRY ClientProc(HWND h, ULONG m, MPARAM a, MPARAM b) { return WinDefWindowProc(h, m, a, b); }

inline Desk& Get() {
  static Desk d = [] {
    Desk k;
    PmTestSetVirtualClock(TRUE);
    k.hab = WinInitialize(0);
    WinCreateMsgQueue(k.hab, 0);
    WinRegisterClass(k.hab, "FuzzClient", ClientProc, 0, 0);
    k.client = WinCreateWindow(HWND_DESKTOP, "FuzzClient", "", WS_VISIBLE, 10, 10, 400, 300, 0, HWND_TOP, 1,
                               nullptr, nullptr);
    k.entry = WinCreateWindow(k.client, WC_ENTRYFIELD, "", WS_VISIBLE | ES_MARGIN | ES_AUTOSCROLL, 10, 250,
                              200, 24, k.client, HWND_TOP, 2, nullptr, nullptr);
    k.mle = WinCreateWindow(k.client, WC_MLE, "", WS_VISIBLE | MLS_BORDER | MLS_VSCROLL | MLS_WORDWRAP, 10, 10,
                            200, 200, k.client, HWND_TOP, 3, nullptr, nullptr);
    WinSetActiveWindow(HWND_DESKTOP, k.client);
    PmTestRunQueues();
    return k;
  }();
  return d;
}

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "controls fuzz: %s\n", what);
  std::abort();
}

inline std::string Text(HWND h) {
  LONG n = WinQueryWindowTextLength(h);
  std::string s(static_cast<size_t>(n) + 1, '\0');
  s.resize(static_cast<size_t>(WinQueryWindowText(h, n + 1, s.data())));
  if (static_cast<LONG>(s.size()) != n) Fail("text length and text differ");
  return s;
}

// The window text of an MLE has CR LF line ends only; answers it with '\n' line ends.
inline std::string MleModelText(HWND mle) {
  std::string t = Text(mle), out;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r') {
      if (i + 1 >= t.size() || t[i + 1] != '\n') Fail("lone CR in the window text");
      out += '\n';
      ++i;
    } else if (t[i] == '\n') {
      Fail("lone LF in the window text");
    } else {
      out += t[i];
    }
  }
  return out;
}

}  // namespace fuzzctl
