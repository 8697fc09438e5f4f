// Dialogs under test: a script whose steps run each time a modal loop finds its queue empty,
// templates built as the class library builds them, and captures of windows.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "modal_script.h"
#include "pm_controls.h"
#include "reference_image.h"
#include "wm/controls/dialog.h"
#include "wm_fixture.h"

namespace wmtest {

using qxtest::ModalScript;

// The dialog frame template the class library builds (49 bytes).
inline std::vector<uint8_t> LibraryTemplate(bool moveable, bool sysModal) {
  std::vector<uint8_t> b(49, 0);
  auto put16 = [&](size_t o, ULONG v) { b[o] = uint8_t(v), b[o + 1] = uint8_t(v >> 8); };
  auto put32 = [&](size_t o, ULONG v) { put16(o, v & 0xFFFF), put16(o + 2, v >> 16); };
  put16(0, 49), put16(4, 850), put16(6, 14), put16(8, 1), put16(10, 0xFFFF);
  put16(20, 1), put16(24, 44);
  put32(26, 0x290 | (sysModal ? 0x40 : 0));
  put16(42, 45);
  put32(45, 0x00023100 | (moveable ? 3 : 0) | (sysModal ? 0x00010000 : 0));
  return b;
}

inline std::vector<uint32_t> Capture(HWND hwnd, LONG* cx, LONG* cy) {
  PmTestRunQueues();
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  *cx = r.xRight, *cy = r.yTop;
  std::vector<ULONG> pels(static_cast<size_t>(*cx * *cy));
  PmTestCapture(hwnd, nullptr, pels.data(), static_cast<ULONG>(pels.size()));
  return std::vector<uint32_t>(pels.begin(), pels.end());
}

inline void CheckLook(HWND hwnd, const std::string& name) {
  LONG cx, cy;
  std::vector<uint32_t> pels = Capture(hwnd, &cx, &cy);
  qxtest::CheckReferenceImage(pels, cx, cy, "wm/reference/" + name + ".png", "dialog_" + name);
}

}  // namespace wmtest
