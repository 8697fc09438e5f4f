// Edit scripts on a multi-line edit: set texts of arbitrary bytes, insertions, selections,
// keys and mouse drags. After each step the window text must be well formed, and agree with a
// plain model: exactly after the steps the model follows (texts, insertions, selections), in
// its line count and the line of every probed insertion point after all of them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "controls_fixture.h"
#include "../support/byte_reader.h"

namespace {

using Reader = fuzzsupport::ByteReader;

std::string Normalise(const std::string& in) {
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '\r') {
      out += '\n';
      if (i + 1 < in.size() && in[i + 1] == '\n') ++i;
    } else {
      out += in[i];
    }
  }
  return out;
}

std::string UpToZero(const std::string& s) { return s.substr(0, s.find('\0')); }

void Check(HWND mle, const std::string& model, size_t step) {
  std::string t = fuzzctl::MleModelText(mle);
  if (t != model) {
    std::fprintf(stderr, "step %zu: model %zu bytes, control %zu bytes\n", step, model.size(), t.size());
    fuzzctl::Fail("text differs from the model");
  }
  size_t lines = static_cast<size_t>(std::count(model.begin(), model.end(), '\n')) + 1;
  if (LONGFROMMR(WinSendMsg(mle, MLM_QUERYLINECOUNT, MPVOID, MPVOID)) != lines) fuzzctl::Fail("line count");
  if (LONGFROMMR(WinSendMsg(mle, MLM_QUERYTEXTLENGTH, MPVOID, MPVOID)) != model.size()) fuzzctl::Fail("length");
  size_t before = 0;
  for (size_t p = 0; p <= model.size(); p += 1 + model.size() / 16) {
    before = static_cast<size_t>(std::count(model.begin(), model.begin() + static_cast<long>(p), '\n'));
    if (LONGFROMMR(WinSendMsg(mle, MLM_LINEFROMCHAR, MPFROMLONG(p), MPVOID)) != before) fuzzctl::Fail("line of point");
  }
}

const USHORT kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PAGEUP, VK_PAGEDOWN,
                        VK_BACKSPACE, VK_DELETE, VK_NEWLINE, VK_TAB, VK_INSERT, VK_ESC};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzctl::Desk& d = fuzzctl::Get();
  Reader in(data, size);
  WinSetWindowText(d.mle, "");
  WinSendMsg(d.mle, MLM_SETTEXTLIMIT, MPFROMLONG(65535), MPVOID);
  WinSetFocus(HWND_DESKTOP, d.mle);
  std::string model;
  size_t anchor = 0, cursor = 0;
  bool exact = true;  // the model knows the selection
  for (size_t step = 0; in.More() && step < 200; ++step) {
    uint8_t op = in.Byte();
    switch (op % 6) {
      case 0: {  // a new text
        std::string t = UpToZero(in.Bytes());
        WinSetWindowText(d.mle, t.c_str());
        std::string n = Normalise(t);
        if (n != model) anchor = cursor = 0;
        model = n;
        break;
      }
      case 1: {  // an insertion over the selection
        std::string t = UpToZero(in.Bytes());
        std::string n = Normalise(t);
        if (!exact) {
          MRESULT r = WinSendMsg(d.mle, MLM_QUERYSEL, MPFROMSHORT(MLFQS_ANCHORSEL), MPVOID);
          anchor = LONGFROMMR(r);
          cursor = LONGFROMMR(WinSendMsg(d.mle, MLM_QUERYSEL, MPFROMSHORT(MLFQS_CURSORSEL), MPVOID));
          exact = true;
        }
        WinSendMsg(d.mle, MLM_INSERT, MPFROMP(t.c_str()), MPVOID);
        size_t lo = std::min(anchor, cursor), hi = std::max(anchor, cursor);
        model.replace(lo, hi - lo, n);
        anchor = cursor = lo + n.size();
        break;
      }
      case 2: {  // a selection, possibly past the text
        ULONG a = in.Byte(), c = in.Byte();
        if (in.Byte() & 1) a *= 1000;
        WinSendMsg(d.mle, MLM_SETSEL, MPFROMLONG(a), MPFROMLONG(c));
        anchor = std::min<size_t>(a, model.size());
        cursor = std::min<size_t>(c, model.size());
        exact = true;
        break;
      }
      case 3: {  // a key, maybe with Shift or Ctrl
        uint8_t k = in.Byte();
        uint8_t mods = in.Byte();
        if (mods & 1) PmTestKeyDown(VK_SHIFT, 0);
        if (mods & 2) PmTestKeyDown(VK_CTRL, 0);
        if (k & 0x80)
          PmTestKeyPress(0, static_cast<USHORT>(0x20 + (k & 0x5F)));
        else
          PmTestKeyPress(kKeys[k % (sizeof kKeys / sizeof kKeys[0])], 0);
        if (mods & 2) PmTestKeyUp(VK_CTRL, 0);
        if (mods & 1) PmTestKeyUp(VK_SHIFT, 0);
        PmTestRunQueues();
        exact = false;
        break;
      }
      case 4: {  // a mouse drag inside and beyond the control
        POINTL a{static_cast<LONG>(in.Byte()) - 20, static_cast<LONG>(in.Byte()) - 20};
        POINTL b{static_cast<LONG>(in.Byte()) - 20, static_cast<LONG>(in.Byte()) - 20};
        WinMapWindowPoints(d.mle, HWND_DESKTOP, &a, 1);
        WinMapWindowPoints(d.mle, HWND_DESKTOP, &b, 1);
        PmTestMouseMove(a.x, a.y);
        PmTestMouseDown(1);
        PmTestMouseMove(b.x, b.y);
        PmTestMouseUp(1);
        PmTestAdvanceClock(1000);
        PmTestRunQueues();
        WinSetFocus(HWND_DESKTOP, d.mle);
        exact = false;
        break;
      }
      default: {  // the clipboard
        uint8_t what = in.Byte();
        WinSendMsg(d.mle, what % 3 == 0 ? MLM_CUT : what % 3 == 1 ? MLM_COPY : MLM_PASTE, MPVOID, MPVOID);
        exact = false;
        break;
      }
    }
    if (!exact) model = fuzzctl::MleModelText(d.mle);  // keys and the mouse: taken as they are
    Check(d.mle, model, step);
  }
  PmTestRunQueues();
  return 0;
}
