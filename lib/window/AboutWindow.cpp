// The hidden about window: a code word typed with Ctrl and Shift held opens a small window
// whose credits scroll up one pixel per timer tick until they have passed.
#include <algorithm>
#include <vector>

#include "window/AccelImpl.h"

namespace {

// Eight capital letters; each key typed with Ctrl+Shift gives 'A' + the low byte of its code.
constexpr char kCodeWord[] = "TORVALEN";
static_assert(sizeof(kCodeWord) == 9, "eight letters");

struct CodeWordState {
  USHORT mnCount = 0;
  char maTyped[8] = {};
};
CodeWordState gCodeWord;

const char* const kLines[] = {
    "Torvalen class library",
    "QX221WA",
    "version 2.21",
    "",
    "Windows and input",
    "windows, frames and dialogs",
    "menus and accelerators",
    "",
    "Controls",
    "buttons, fields and lists",
    "tool box and status bar",
    "",
    "Graphics",
    "pens, brushes and fonts",
    "bitmaps, printers and previews",
    "",
    "Metafiles",
    "recording and playback",
    "",
    "Data exchange",
    "clipboard, drag and drop",
    "",
    "Resources",
    "records and their compiler",
    "",
    "Standard dialogs",
    "files, colours and fonts",
    "",
    "Platform",
    "windows, queues and timers",
    "a raster engine and its fonts",
    "",
    "Tools",
    "strings, containers and dates",
    "",
    "Thanks",
    "to everyone who typed",
    "the word to get here",
    "",
};
static_assert(sizeof(kLines) / sizeof(kLines[0]) == 39, "39 lines");

constexpr short kLineGap = 3;

class AboutWindow;
// The about windows open now: the library made them, and shutdown closes those still open.
std::vector<AboutWindow*> gOpen;

class AboutWindow : public ModelessDialog, public LinkHdl {
 public:
  explicit AboutWindow(Window* pParent) : ModelessDialog(pParent, WindowStyle(0x0124)) {
    gOpen.push_back(this);
    SetText(String("\x9A" "ber Torvalen"));
    SetPosSizePixel(Point(70, 70), GetSizePixel());
    ChangeOutputSizePixel(Size(250, 270));
    mnScrollPos = GetOutputSizePixel().Height();
    ChangeMapMode(MapMode(MAP_PIXEL, Point(0, mnScrollPos), Fraction(1, 1), Fraction(1, 1)));
    Font aFont = GetFont();
    aFont.ChangeTransparent(TRUE);
    ChangeFont(aFont);
    maTimer.ChangeTimeoutHdl(LINK(this, AboutWindow, Tick));
    Show();
    maTimer.Start();
  }

  void Paint(const Rectangle&) override {
    short nY = 0, nTotal = 0;
    short nHalf = short(GetOutputSizePixel().Width() / 2);
    for (const char* p : kLines) {
      String aLine(p);
      Size aSize = GetTextSize(aLine);
      DrawText(Point(short(nHalf - aSize.Width() / 2), nY), aLine);
      nY = short(nY + aSize.Height() + kLineGap);
      nTotal = short(nTotal + aSize.Height() + kLineGap);
    }
    mnTextHeight = short(nTotal - 4);
  }

  void Move() override {
    Invalidate();
    Update();
  }

  BOOL Close() override {
    maTimer.Stop();
    Hide();
    gOpen.erase(std::find(gOpen.begin(), gOpen.end(), this));
    delete this;
    return TRUE;
  }

  long Tick(AutoTimer*) {
    --mnScrollPos;
    ChangeMapMode(MapMode(MAP_PIXEL, Point(0, mnScrollPos), Fraction(1, 1), Fraction(1, 1)));
    Scroll(0, -1);
    if (-mnScrollPos > mnTextHeight) Close();
    return 0;
  }

 private:
  AutoTimer maTimer;
  short mnScrollPos = 0;
  short mnTextHeight = 0x7FFF;  // until the first paint measured it
};

}  // namespace

namespace internal {

void AboutKeyCheck(const KeyCode& rKeyCode) {
  CodeWordState& r = gCodeWord;
  if (!rKeyCode.IsShift() || !rKeyCode.IsMod1()) {
    r.mnCount = 0;
    return;
  }
  r.maTyped[r.mnCount++] = char('A' + (rKeyCode.GetFullCode() & 0xFF));
  if (r.mnCount < 8) return;
  r.mnCount = 0;
  if (std::equal(r.maTyped, r.maTyped + 8, kCodeWord)) {
    QXDATA* d = Data();
    Window* pParent = d ? d->mpAppWin : nullptr;
    new (std::nothrow) AboutWindow(pParent);
  }
}

void CloseAboutWindows() {
  while (!gOpen.empty()) gOpen.back()->Close();
}

}  // namespace internal
