// Arbitrary bytes as a dialog template (its length word made to tell the truth, as the
// template's own length is all the dialog manager has): 0 or a hidden frame with its
// children, never a read past the bytes, nothing left behind.
#include <cstring>
#include <vector>

#include "desk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzdlg::Desk();
  if (size < 2 || size > 0xFFFF) return 0;
  std::vector<uint8_t> t(data, data + size);  // exactly the bytes
  t[0] = uint8_t(size), t[1] = uint8_t(size >> 8);
  HWND dlg = WinCreateDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, t.data(), nullptr);
  if (!dlg) return 0;
  char cls[8] = {};
  WinQueryClassName(dlg, sizeof cls, cls);
  if (std::strcmp(cls, "#1") != 0) fuzzdlg::Fail("the dialog is not a frame");
  if (!WinIsWindow(0, dlg)) fuzzdlg::Fail("answered a dead window");
  PmTestRunQueues();
  WinDestroyWindow(dlg);
  PmTestRunQueues();
  return 0;
}
