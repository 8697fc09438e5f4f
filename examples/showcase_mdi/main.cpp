// The showcase's MDI variant: an application window with a tool bar along its top and a status
// bar along its bottom, document windows in the MDI client between them, and a floating tool
// palette whose buttons (or the keys T, C, A, V and H in a document) tile, cascade, arrange
// the icons and place the documents side by side or one above the other; Z zooms the palette.
// Headless (the default) it plays a script and writes each arrangement and the palette in
// both activation states as PNG files into the folder given with --out; with --display it
// runs on the display until the application window is closed.
#include <qx.h>
#include <pm/testing.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string sOutDir = "build/demo";

MDIApplication* App() { return static_cast<MDIApplication*>(GetpApp()); }

// What a palette button or a key asks for.
enum Command { CMD_TILE, CMD_CASCADE, CMD_ARRANGE, CMD_VERTICAL, CMD_HORIZONTAL, CMD_COUNT };
const char* const kCommandNames[CMD_COUNT] = {"Tile", "Cascade", "Arrange", "Vertical",
                                              "Horizontal"};

void Run(Command e) {
  switch (e) {
    case CMD_TILE: App()->Tile(); break;
    case CMD_CASCADE: App()->Cascade(); break;
    case CMD_ARRANGE: App()->Arrange(); break;
    case CMD_VERTICAL: App()->Vertical(); break;
    default: App()->Horizontal(); break;
  }
}

// A bar along an edge of the application window with a line of text.
class Bar : public Window {
 public:
  Bar(Window* pParent, const char* pText) : Window(pParent, 0), maText(pText) {
    ChangeBackgroundBrush(Brush(Color(COL_LIGHTGRAY), BRUSH_SOLID));
  }
  void Paint(const Rectangle&) override { DrawText(Point(6, 4), maText); }
  void SetBarText(const String& rText) {
    maText = rText;
    Invalidate();
  }

 private:
  String maText;
};

class DocWindow : public MDIWindow {
 public:
  DocWindow(const char* pTitle, ColorName eColor)
      : MDIWindow(nullptr, WINSTYLE_SIZEABLE | WINSTYLE_MOVEABLE | WINSTYLE_MINABLE |
                               WINSTYLE_MAXABLE | WINSTYLE_CLOSEABLE),
        meColor(eColor) {
    SetText(String(pTitle));
  }
  void Paint(const Rectangle&) override {
    Size aOut = GetOutputSizePixel();
    ChangeFillInBrush(Brush(Color(meColor), BRUSH_SOLID));
    DrawRect(Rectangle(Point(8, 8), Size(40, 28)));
    DrawText(Point(56, 12), GetText());
    DrawLine(Point(8, 44), Point((short)(aOut.Width() - 8), 44));
  }
  void Resize() override { Invalidate(); }
  void KeyInput(const KeyEvent& rKEvt) override {
    static const USHORT kKeys[CMD_COUNT] = {KEY_T, KEY_C, KEY_A, KEY_V, KEY_H};
    for (int i = 0; i < CMD_COUNT; ++i)
      if (rKEvt.GetKeyCode().GetCode() == kKeys[i]) return Run(Command(i));
    MDIWindow::KeyInput(rKEvt);
  }

 private:
  ColorName meColor;
};

// The tool palette: a row of buttons, one per arrangement.
class Palette : public FloatingWindow {
 public:
  explicit Palette(Window* pParent)
      : FloatingWindow(pParent, WINSTYLE_CLOSEABLE | WINSTYLE_ZOOMABLE) {
    SetText(String("Arrange"));
    ChangeBackgroundBrush(Brush(Color(COL_LIGHTGRAY), BRUSH_SOLID));
  }
  static Rectangle ButtonRect(int i) {
    return Rectangle(Point(4, (short)(4 + i * 22)), Size(82, 18));
  }
  void Paint(const Rectangle&) override {
    for (int i = 0; i < CMD_COUNT; ++i) {
      ChangeFillInBrush(Brush(Color(COL_WHITE), BRUSH_SOLID));
      DrawRect(ButtonRect(i));
      DrawText(ButtonRect(i).TopLeft() + Point(6, 2), String(kCommandNames[i]));
    }
  }
  void MouseButtonDown(const MouseEvent& rMEvt) override {
    for (int i = 0; i < CMD_COUNT; ++i)
      if (ButtonRect(i).IsInside(rMEvt.GetPosPixel())) return Run(Command(i));
  }
  void KeyInput(const KeyEvent& rKEvt) override {
    if (rKEvt.GetKeyCode().GetCode() == KEY_Z) Zoom();
  }
  BOOL Close() override {
    Hide();
    return TRUE;
  }
};

class ShowcaseMDIApp : public MDIApplication {
 public:
  int Main() override {
    ChangeAppName("Showcase MDI");
    WorkWindow aApp(nullptr, WINSTYLE_SIZEABLE | WINSTYLE_MOVEABLE | WINSTYLE_MINABLE |
                                 WINSTYLE_MAXABLE | WINSTYLE_CLOSEABLE | WINSTYLE_APP);
    aApp.SetText(String("Showcase MDI"));
    aApp.SetPosSizePixel(Point(20, 20), Size(640, 440));
    aApp.Show();
    Size aOut = aApp.GetOutputSizePixel();
    Bar aTool(&aApp, "T tile  C cascade  A arrange  V vertical  H horizontal");
    aTool.SetPosSizePixel(Point(0, 0), Size(aOut.Width(), 24));
    aTool.Show();
    Bar aStatus(&aApp, "Ready");
    aStatus.SetPosSizePixel(Point(0, (short)(aOut.Height() - 22)), Size(aOut.Width(), 22));
    aStatus.Show();
    const char* aTitles[] = {"Letter", "Budget", "Notes", "Drawing"};
    const ColorName aColors[] = {COL_LIGHTRED, COL_LIGHTGREEN, COL_LIGHTBLUE, COL_YELLOW};
    std::vector<DocWindow*> aDocs;
    for (int i = 0; i < 4; ++i) {
      aDocs.push_back(new DocWindow(aTitles[i], aColors[i]));
      aDocs.back()->Show();
    }
    Palette aPalette(&aApp);
    aPalette.SetPosSizePixel(Point(680, 60), Size(92, 126));
    aPalette.Show();
    aApp.ToTop();
    int nResult = PmTestIsInteractive() ? (Execute(), 0) : RunScript(aApp, aStatus, aPalette,
                                                                      aDocs);
    for (DocWindow* p : aDocs) delete p;
    return nResult;
  }

 private:
  int Snap(const char* pName) {
    PmTestRunQueues();
    std::string aPath = sOutDir + "/" + pName + ".png";
    if (!PmTestWriteWindowPng(HWND_DESKTOP, aPath.c_str(), FALSE)) {
      std::fprintf(stderr, "showcase_mdi: could not write %s\n", aPath.c_str());
      return 1;
    }
    std::printf("wrote %s\n", aPath.c_str());
    return 0;
  }

  int RunScript(WorkWindow& rApp, Bar& rStatus, Palette& rPalette,
                std::vector<DocWindow*>& rDocs) {
    PmTestSetVirtualClock(TRUE);
    int nErr = 0;
    rDocs.back()->GrabFocus();
    nErr |= Snap("mdi_shown");
    PmTestType("t");
    rStatus.SetBarText(String("Tiled"));
    nErr |= Snap("mdi_tiled");
    PmTestType("c");
    rStatus.SetBarText(String("Cascaded"));
    nErr |= Snap("mdi_cascaded");
    rDocs[0]->Minimize();
    rDocs[1]->Minimize();
    // The palette's Arrange button, then Vertical, by the mouse.
    for (int i : {CMD_ARRANGE, CMD_VERTICAL}) {
      Point aAt = rPalette.OutputToScreenPixel(Palette::ButtonRect(i).Center());
      PmTestClick(aAt.X(), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - 1 - aAt.Y(), 1);
      PmTestRunQueues();
      PmTestAdvanceClock(1000);
    }
    rStatus.SetBarText(String("Icons arranged, the others side by side"));
    nErr |= Snap("mdi_arranged");
    if (App()->GetActiveWindow() == nullptr) {
      std::fprintf(stderr, "showcase_mdi: no active document\n");
      nErr = 1;
    }
    rPalette.ZoomIn();
    rStatus.SetBarText(String("The palette zoomed in"));
    nErr |= Snap("mdi_palette_zoomed");
    rPalette.ZoomOut();
    rStatus.SetBarText(String("The palette while the application is active"));
    // Another program takes the activation: the palette's title follows the application's.
    std::atomic<HWND> hOther{0};
    std::atomic<bool> bDone{false};
    std::thread aThread([&] {
      HAB hAB = WinInitialize(0);
      HMQ hMQ = WinCreateMsgQueue(hAB, 0);
      ULONG nFlags = FCF_TITLEBAR | FCF_SIZEBORDER;
      HWND hFrame =
          WinCreateStdWindow(HWND_DESKTOP, 0, &nFlags, nullptr, "Other", 0, 0, 0, nullptr);
      WinSetWindowPos(hFrame, HWND_TOP, 700, 300, 260, 160, SWP_MOVE | SWP_SIZE | SWP_SHOW);
      hOther = hFrame;
      QMSG aMsg;
      while (WinGetMsg(hAB, &aMsg, 0, 0, 0)) WinDispatchMsg(hAB, &aMsg);
      WinDestroyWindow(hFrame);
      WinDestroyMsgQueue(hMQ);
      WinTerminate(hAB);
      bDone = true;
    });
    while (!hOther) std::this_thread::yield();
    nErr |= Snap("mdi_palette_active");
    rStatus.SetBarText(String("Another program is active"));
    WinSetActiveWindow(HWND_DESKTOP, hOther);
    nErr |= Snap("mdi_palette_inactive");
    WinSetActiveWindow(HWND_DESKTOP, rApp.GethFrameWnd());
    PmTestRunQueues();
    WinPostMsg(hOther, WM_QUIT, 0, 0);
    while (!bDone) {
      PmTestRunQueues();
      std::this_thread::yield();
    }
    aThread.join();
    PmTestRunQueues();
    if (!rPalette.IsVisible() || !rApp.IsActive()) {
      std::fprintf(stderr, "showcase_mdi: the application did not come back\n");
      nErr = 1;
    }
    return nErr;
  }
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) sOutDir = argv[++i];
  return QXMain<ShowcaseMDIApp>(argc, argv, FALSE);
}
