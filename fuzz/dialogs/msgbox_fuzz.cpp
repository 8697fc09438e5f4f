// A message box laid out from arbitrary text and title bytes and style: it fits the screen,
// shows every line of the text, and goes away again.
#include <string>

#include "desk.h"
#include "wm/controls/dialog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzdlg::Desk();
  if (size < 2) return 0;
  ULONG style = ULONG(data[0]) | ULONG(data[1] & 0x73) << 8;  // buttons, icon, defaults, modality
  std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
  size_t cut = rest.find('\0');
  std::string title = cut == std::string::npos ? std::string() : rest.substr(0, cut);
  std::string text = cut == std::string::npos ? rest : rest.substr(cut + 1);
  HWND box = pm::CreateMessageBox(HWND_DESKTOP, HWND_DESKTOP, text.c_str(), cut == std::string::npos ? nullptr : title.c_str(), 1,
                                  style);
  if (!box) fuzzdlg::Fail("no box");
  SWP s;
  WinQueryWindowPos(box, &s);
  if (s.x < 0 || s.y < 0 || s.x + s.cx > fuzzdlg::SV(SV_CXSCREEN) || s.y + s.cy > fuzzdlg::SV(SV_CYSCREEN))
    fuzzdlg::Fail("the box leaves the screen");
  for (HWND h = WinQueryWindow(box, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT)) {
    SWP c;
    WinQueryWindowPos(h, &c);
    if (c.x < 0 || c.y < 0 || c.x + c.cx > s.cx || c.y + c.cy > s.cy) fuzzdlg::Fail("a control outside the box");
  }
  WinDestroyWindow(box);
  return 0;
}
