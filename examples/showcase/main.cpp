// The showcase application: a window that draws with pens, brushes, map modes, fonts, a bitmap
// and an off-screen device, follows the mouse and shows the keys pressed. Headless (the
// default) it plays a script of inputs and writes each screen as a PNG file into the folder
// given with --out; with --display it runs on the display until the window is closed. It
// starts by printing how a few locales write dates and numbers.
#include <qx.h>
#include <pm/testing.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "showcase.h"

namespace {

// The system's text is code page 850; the terminal wants UTF-8.
const unsigned short aCp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

void Print(const String& rText) {
  for (USHORT i = 0; i < rText.Len(); ++i) {
    unsigned char c = static_cast<unsigned char>(rText[i]);
    unsigned u = c < 0x80 ? c : aCp850High[c - 0x80];
    if (u < 0x80) {
      std::putchar(static_cast<int>(u));
    } else if (u < 0x800) {
      std::putchar(static_cast<int>(0xC0 | (u >> 6)));
      std::putchar(static_cast<int>(0x80 | (u & 0x3F)));
    } else {
      std::putchar(static_cast<int>(0xE0 | (u >> 12)));
      std::putchar(static_cast<int>(0x80 | ((u >> 6) & 0x3F)));
      std::putchar(static_cast<int>(0x80 | (u & 0x3F)));
    }
  }
}

void PrintRow(const char* pLabel, const String& rText) {
  std::printf("  %-14s ", pLabel);
  Print(rText);
  std::putchar('\n');
}
void PrintLocales() {
  std::printf("%s\n\n", PmQueryVersion());
  const Date aDate(12, 3, 1994);
  const Time aTime(14, 30, 15, 25);
  const long nNumber = 123456789;  // 1234567.89 with two digits
  struct Locale {
    const char* mpName;
    LanguageType meLanguage;
  };
  const Locale aLocales[] = {
      {"English (US)", LANGUAGE_ENGLISH_US},
      {"German", LANGUAGE_GERMAN},
      {"French", LANGUAGE_FRENCH},
  };
  for (const Locale& r : aLocales) {
    International aIntl(r.meLanguage);
    std::printf("%s\n", r.mpName);
    PrintRow("long date", aIntl.GetLongDate(aDate));
    PrintRow("time", aIntl.GetTime(aTime, FALSE));
    PrintRow("amount", aIntl.GetCurr(nNumber));
  }
  std::putchar('\n');
}

std::string sOutDir = "build/demo";

class ShowcaseApp : public Application {
 public:
  int Main() override {
    ChangeAppName("Showcase");
    ShowcaseWindow aWin;
    aWin.ChangeOutputSizePixel(Size(640, 400));
    aWin.ChangePosPixel(Point(40, 40));
    aWin.Show();
    aWin.GrabFocus();
    if (PmTestIsInteractive()) {
      Execute();
      return 0;
    }
    return RunScript(aWin);
  }

 private:
  // The screen point (bottom-up) of a point of the window's output area.
  static POINTL At(const Window& rWin, short nX, short nY) {
    Point aScreen = rWin.OutputToScreenPixel(Point(nX, nY));
    return POINTL{aScreen.X(), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - 1 - aScreen.Y()};
  }

  int Shot(const Window& rWin, const char* pName) {
    PmTestRunQueues();
    std::string aPath = sOutDir + "/" + pName + ".png";
    if (!PmTestWriteWindowPng(rWin.GethFrameWnd(), aPath.c_str(), TRUE)) {
      std::fprintf(stderr, "showcase: cannot write %s\n", aPath.c_str());
      return 1;
    }
    std::printf("wrote %s\n", aPath.c_str());
    return 0;
  }

  int RunScript(ShowcaseWindow& rWin) {
    PmTestSetVirtualClock(TRUE);
    int nErr = Shot(rWin, "01-start");
    POINTL aPt = At(rWin, 200, 150);
    PmTestMouseMove(aPt.x, aPt.y);
    nErr |= Shot(rWin, "02-mouse-over");
    aPt = At(rWin, 250, 160);
    PmTestMouseMove(aPt.x, aPt.y);
    PmTestMouseDown(1);
    aPt = At(rWin, 300, 175);
    PmTestMouseMove(aPt.x, aPt.y);
    nErr |= Shot(rWin, "03-drag");
    PmTestMouseUp(1);
    PmTestAdvanceClock(1000);
    aPt = At(rWin, 110, 130);
    PmTestClick(aPt.x, aPt.y, 1);
    PmTestAdvanceClock(50);
    PmTestClick(aPt.x, aPt.y, 1);
    nErr |= Shot(rWin, "04-double-click");
    PmTestKeyPress(0, 'q');
    nErr |= Shot(rWin, "05-key-q");
    PmTestKeyDown(VK_SHIFT, 0);
    PmTestKeyDown(VK_CTRL, 0);
    PmTestKeyPress(0, 'k');
    PmTestKeyUp(VK_CTRL, 0);
    PmTestKeyUp(VK_SHIFT, 0);
    nErr |= Shot(rWin, "06-key-shift-ctrl-k");
    PmTestKeyPress(VK_LEFT, 0);
    nErr |= Shot(rWin, "07-key-left");
    rWin.ChangeOutputSizePixel(Size(720, 440));
    nErr |= Shot(rWin, "08-resized");
    return nErr;
  }
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) sOutDir = argv[++i];
  PrintLocales();
  return QXMain<ShowcaseApp>(argc, argv, FALSE);
}
