// qxrc-preview: the picture of a window, dialog or menu bar resource as a program shows it.
//   qxrc --preview <out.png> [--id <n>] [--type window|dialog|menu] [--scale <n>]
//        <script.qrc>... | <module or .res>
// qxrc hands --preview to this program (it lives beside qxrc and links the class library,
// which qxrc itself is built before). The resources go into an in-memory module; the object
// is built from it by the library's own resource constructors on the headless desktop, shown,
// painted through the queue, and its frame captured pel for pel (a menu bar: the bar of an
// application window 480 pels wide). A resource error ends the run
// with one line naming the record, before anything is written.
#include <pm/testing.h>
#include <qx.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rc.h"

namespace {

const char kModuleName[] = "QXRCPREVIEW";
const short kMenuWidth = 480;  // the application window a menu bar is previewed in

enum class Kind { ANY, WINDOW, DIALOG, MENU };

struct Args {
  std::string out;
  std::vector<std::string> inputs;
  long id = -1;
  Kind kind = Kind::ANY;
  int scale = 1;
};

Args gArgs;
qxrc::Bytes gTable;
std::string gInput;  // the input named in messages

int Usage() {
  std::fputs("usage: qxrc --preview <out.png> [--id <n>] [--type window|dialog|menu] "
             "[--scale <n>] <script.qrc>... | <module or .res>\n", stderr);
  return 2;
}

[[noreturn]] void Fail(const std::string& rMessage) {
  std::fprintf(stderr, "qxrc: %s: %s\n", gInput.c_str(), rMessage.c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

std::string Hex(unsigned n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%04X", n);
  return buf;
}

Kind KindOf(uint16_t nType) {
  switch (nType) {
    case RSC_WINDOW: case RSC_WORKWIN: case RSC_MDIWINDOW: case RSC_FLOATINGWINDOW:
      return Kind::WINDOW;
    case RSC_DIALOG: case RSC_MODELESSDIALOG: case RSC_MODALDIALOG:
      return Kind::DIALOG;
    case RSC_MENU:
      return Kind::MENU;
    default:
      return Kind::ANY;
  }
}

USHORT gnType = 0;  // the resource previewed
USHORT gnId = 0;

// The record that failed, innermost open one first: its type, id and offset in the resource.
std::string DescribeResError() {
  ResMgr* pMgr = Resource::GetResManager();
  short nDepth = pMgr ? pMgr->GetDepth() : 0;
  // Every record read had closed: the error lies in the resource itself.
  if (nDepth <= 0)
    return "resource error in record type " + Hex(gnType) + " id " + std::to_string(gnId) +
           " at offset 0";
  const BYTE* pBase = reinterpret_cast<const BYTE*>(pMgr->GetContext(1).mpResource);
  const ResContext& rIn = pMgr->GetContext(nDepth);
  auto offset = [&](const void* p) {
    return pBase ? std::to_string(static_cast<const BYTE*>(p) - pBase) : std::string("?");
  };
  if (rIn.mpResource) {
    const RSHEADER_TYPE* pRec = rIn.mpResource;
    std::string s = "resource error in record type " + Hex(pRec->GetRT()) + " id " +
                    std::to_string(pRec->GetId()) + " at offset " + offset(pRec);
    if (pRec->GetRT() != rIn.mnRT) s += " (asked for type " + Hex(rIn.mnRT) + ")";
    return s;
  }
  std::string s = "resource error: no record type " + Hex(rIn.mnRT) + " id " +
                  std::to_string(rIn.mnId);
  for (short n = nDepth - 1; n > 0; --n) {
    const ResContext& rOut = pMgr->GetContext(n);
    if (!rOut.mpResource) continue;
    return s + " in record type " + Hex(rOut.mpResource->GetRT()) + " id " +
           std::to_string(rOut.mpResource->GetId()) + " at offset " + offset(rOut.mpResource);
  }
  return s + " in the module";
}

// Writes the pels with every pel as a square of nScale.
bool WritePng(const std::string& rPath, const std::vector<ULONG>& rPels, LONG nW, LONG nH,
              int nScale) {
  if (nScale == 1) return PmTestWritePng(rPath.c_str(), rPels.data(), nW, nH);
  std::vector<ULONG> aBig(size_t(nW) * nScale * size_t(nH) * nScale);
  size_t k = 0;
  for (LONG y = 0; y < nH; ++y)
    for (int sy = 0; sy < nScale; ++sy)
      for (LONG x = 0; x < nW; ++x)
        for (int sx = 0; sx < nScale; ++sx) aBig[k++] = rPels[size_t(y) * nW + x];
  return PmTestWritePng(rPath.c_str(), aBig.data(), nW * nScale, nH * nScale);
}

// Captures the PM window as it is on the screen and writes it.
void Capture(HWND hwnd) {
  PmTestRunQueues();
  ULONG n = PmTestCapture(hwnd, nullptr, nullptr, 0);
  SWP aPos{};
  WinQueryWindowPos(hwnd, &aPos);
  if (!n || ULONG(aPos.cx) * ULONG(aPos.cy) != n)
    Fail("record type " + Hex(gnType) + " id " + std::to_string(gnId) + " shows no pels (" +
         std::to_string(aPos.cx) + " x " + std::to_string(aPos.cy) + ")");
  std::vector<ULONG> aPels(n);
  PmTestCapture(hwnd, nullptr, aPels.data(), n);
  if (!WritePng(gArgs.out, aPels, aPos.cx, aPos.cy, gArgs.scale))
    Fail("cannot write " + gArgs.out);
}

// Moves a top-level frame fully onto the screen where it fits, so that every pel it paints
// can be captured; its own pels do not depend on where it is.
void OntoScreen(HWND hFrame) {
  SWP aPos{};
  if (!WinQueryWindowPos(hFrame, &aPos)) return;
  LONG cxScreen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  LONG cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  LONG x = aPos.x, y = aPos.y;
  if (x + aPos.cx > cxScreen) x = cxScreen - aPos.cx;
  if (y + aPos.cy > cyScreen) y = cyScreen - aPos.cy;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (x != aPos.x || y != aPos.y) WinSetWindowPos(hFrame, 0, x, y, 0, 0, SWP_MOVE);
}

// The object of the record's class, with what the library leaves to the application after it.
template <class W>
class Previewed : public W {
 public:
  using W::W;
  // The scroll bars that split bars among the record's children were built with: the
  // application's, deleted after the window.
  std::vector<ScrollBar*> TakeRecordScrollBars() const {
    std::vector<ScrollBar*> aBars;
    Container* pChildren = this->mpResChildren;
    for (ULONG n = 0; pChildren && n < pChildren->Count(); ++n) {
      auto* pSplit = dynamic_cast<SplitBar*>(static_cast<Window*>(pChildren->GetObject(n)));
      if (!pSplit) continue;
      for (ScrollBar* pBar : {pSplit->GetScrollBar1(), pSplit->GetScrollBar2()})
        if (pBar && pBar->GetParent() == pSplit) aBars.push_back(pBar);
    }
    return aBars;
  }
};

// Builds the record's object, shows it and captures its frame.
template <class W, class P>
void PreviewWindow(P* pParent, USHORT nId) {
  std::vector<ScrollBar*> aLeft;
  {
    Previewed<W> aWin(pParent, ResId(nId));
    if (!aWin.IsVisible()) aWin.Show();
    HWND hFrame = aWin.GethFrameWnd();
    if (WinQueryWindow(hFrame, QW_PARENT) == WinQueryDesktopWindow(0, 0)) OntoScreen(hFrame);
    Capture(hFrame);
    aLeft = aWin.TakeRecordScrollBars();
  }
  for (ScrollBar* pBar : aLeft) delete pBar;
}

void Build(USHORT nType, USHORT nId) {
  switch (nType) {
    case RSC_WINDOW: PreviewWindow<Window>((Window*)nullptr, nId); break;
    case RSC_WORKWIN: PreviewWindow<WorkWindow>((Window*)nullptr, nId); break;
    case RSC_FLOATINGWINDOW: PreviewWindow<FloatingWindow>((Window*)nullptr, nId); break;
    case RSC_MDIWINDOW: {
      // A document window lives in an application window's client.
      WorkWindow aApp(nullptr, WINSTYLE_SIZEABLE | WINSTYLE_MOVEABLE | WINSTYLE_APP);
      aApp.SetPosSizePixel(Point(0, 0),
                           Size(short(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN)),
                                short(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN))));
      aApp.Show();
      PreviewWindow<MDIWindow>(&aApp, nId);
      break;
    }
    case RSC_DIALOG: PreviewWindow<Dialog>((Window*)nullptr, nId); break;
    case RSC_MODELESSDIALOG: PreviewWindow<ModelessDialog>((Window*)nullptr, nId); break;
    case RSC_MODALDIALOG: PreviewWindow<ModalDialog>((Window*)nullptr, nId); break;
    case RSC_MENU: {
      // The bar of an application window kMenuWidth pels wide: the bar's own window.
      WorkWindow aApp(nullptr, WINSTYLE_MOVEABLE | WINSTYLE_SIZEABLE | WINSTYLE_APP);
      aApp.SetPosSizePixel(Point(0, 0), Size(kMenuWidth, 200));
      aApp.Show();
      MenuBar aBar{ResId(nId)};
      GetpApp()->ChangeAppMenu(&aBar);
      Capture(aBar.GethMenu());
      GetpApp()->ChangeAppMenu(nullptr);
      break;
    }
    default:
      Fail("no preview for resources of type " + Hex(nType));
  }
}

// The application object: an MDI application for a document window, else a plain one, as
// the program that shows it would be.
template <class Base>
class PreviewApp : public Base {
 public:
  void Exception(short nError) override {
    if (nError == EXC_RSCNOTLOADED) Fail(DescribeResError());
    Fail(nError == EXC_SYSOBJNOTCREATED ? "the window could not be created"
                                        : "library error " + Hex(USHORT(nError)));
  }

  int Main() override {
    if (PmRegisterModule(kModuleName, gTable.data(), ULONG(gTable.size())) != NO_ERROR)
      Fail("the resource table is damaged");
    ResMgr aMgr(kModuleName);
    Resource::SetResManager(&aMgr);
    Build(gnType, gnId);
    Resource::SetResManager(nullptr);
    return 0;
  }
};

bool ReadFile(const std::string& rPath, qxrc::Bytes& rOut) {
  std::ifstream in(rPath, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  std::string data = s.str();
  rOut.assign(data.begin(), data.end());
  return true;
}

bool EndsWith(const std::string& s, const char* pEnd) {
  std::string e = pEnd;
  return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

// The table of the inputs: scripts compiled, or the table found in a module or .res file.
void LoadTable() {
  if (EndsWith(gArgs.inputs[0], ".qrc")) {
    qxrc::Module aModule;
    std::vector<qxrc::Diagnostic> aDiags;
    bool bOk = true;
    for (const std::string& s : gArgs.inputs) bOk = qxrc::CompileFile(s, aModule, aDiags) && bOk;
    for (const qxrc::Diagnostic& d : aDiags) std::fprintf(stderr, "%s\n", qxrc::Format(d).c_str());
    if (!bOk) std::_Exit(1);
    gTable = qxrc::BuildTable(aModule);
    return;
  }
  if (gArgs.inputs.size() != 1) std::_Exit(Usage());
  qxrc::Bytes aFile;
  if (!ReadFile(gArgs.inputs[0], aFile)) Fail("cannot read the file");
  size_t nOffset = 0, nSize = 0;
  if (!qxrc::FindTable(aFile, nOffset, nSize)) Fail("no resource table found");
  gTable.assign(aFile.begin() + long(nOffset), aFile.begin() + long(nOffset + nSize));
}

bool ParseArgs(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool bValue = i + 1 < argc;
    if (a == "--preview" && bValue) {
      gArgs.out = argv[++i];
    } else if (a == "--id" && bValue) {
      char* pEnd = nullptr;
      gArgs.id = std::strtol(argv[++i], &pEnd, 0);
      if (*pEnd || gArgs.id < 0 || gArgs.id > 0xFFFF) return false;
    } else if (a == "--type" && bValue) {
      std::string t = argv[++i];
      if (t == "window") gArgs.kind = Kind::WINDOW;
      else if (t == "dialog") gArgs.kind = Kind::DIALOG;
      else if (t == "menu") gArgs.kind = Kind::MENU;
      else return false;
    } else if (a == "--scale" && bValue) {
      gArgs.scale = std::atoi(argv[++i]);
      if (gArgs.scale < 1 || gArgs.scale > 16) return false;
    } else if (!a.empty() && a[0] == '-') {
      return false;
    } else {
      gArgs.inputs.push_back(a);
    }
  }
  return !gArgs.out.empty() && !gArgs.inputs.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (!ParseArgs(argc, argv)) return Usage();
  gInput = gArgs.inputs[0];
  LoadTable();
  // The first resource that is asked for: of the kind and with the id given.
  std::vector<qxrc::TableEntry> aEntries;
  qxrc::ReadTable(gTable.data(), gTable.size(), aEntries);
  const qxrc::TableEntry* pFound = nullptr;
  for (const qxrc::TableEntry& e : aEntries) {
    Kind k = KindOf(e.type);
    if (k == Kind::ANY || (gArgs.kind != Kind::ANY && k != gArgs.kind)) continue;
    if (gArgs.id >= 0 && e.id != gArgs.id) continue;
    pFound = &e;
    break;
  }
  if (!pFound) {
    const char* aKinds[] = {"window, dialog or menu bar", "window", "dialog", "menu bar"};
    std::string s = std::string("no ") + aKinds[int(gArgs.kind)] + " resource";
    if (gArgs.id >= 0) s += " with id " + std::to_string(gArgs.id);
    Fail(s);
  }
  // Nothing moves but what the program does itself: no cursor blinks, no timer runs.
  PmTestSetVirtualClock(TRUE);
  gnType = pFound->type;
  gnId = pFound->id;
  Application* (*pMake)() = []() -> Application* {
    return new (std::nothrow) PreviewApp<Application>;
  };
  if (gnType == RSC_MDIWINDOW)
    pMake = []() -> Application* { return new (std::nothrow) PreviewApp<MDIApplication>; };
  int rc = QXMain(1, argv, pMake, FALSE);
  return rc;
}
