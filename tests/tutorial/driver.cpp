// Drives a tutorial program headless, as a person at the screen would, without a line of test
// code in the program: preloaded (LD_PRELOAD), it takes a turn whenever the program's queue
// is idle (in the main loop, through WinGetMsg; in modal loops, through the modal idle hook)
// and plays the next step of the script in QX_DRIVE. Steps, separated by ';' (or '|', which
// passes through CMake's lists):
//   key:<name>      a key: a letter or digit, ENTER, ESC, TAB, DOWN, UP, LEFT, RIGHT, SPACE,
//                   DELETE, INSERT, F1 to F12; each may follow "ctrl+", "shift+" or "alt+"
//   type:<text>     the text typed
//   shot:<file>     the active window captured as a PNG file
//   quit            WM_QUIT to the program's queue (also when the script has run out)
#include <dlfcn.h>
#include <pm/pm.h>
#include <pm/testing.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gSteps;
size_t gNext = 0;
bool gStarted = false;

// The program's queue: that of its active window, else of its top window.
void PostQuit() {
  HWND hwnd = WinQueryActiveWindow(HWND_DESKTOP);
  if (!hwnd) hwnd = WinQueryWindow(HWND_DESKTOP, QW_TOP);
  WinPostQueueMsg(HMQ(WinQueryWindowULong(hwnd, QWL_HMQ)), WM_QUIT, 0, 0);
}

void Start() {
  gStarted = true;
  const char* pScript = std::getenv("QX_DRIVE");
  std::string s = pScript ? pScript : "";
  size_t pos = 0;
  while (pos <= s.size()) {
    size_t end = s.find_first_of(";|", pos);
    if (end == std::string::npos) end = s.size();
    if (end > pos) gSteps.push_back(s.substr(pos, end - pos));
    pos = end + 1;
  }
}

USHORT VirtualKey(const std::string& rName) {
  static const struct { const char* name; USHORT vk; } aKeys[] = {
      {"ENTER", VK_NEWLINE}, {"ESC", VK_ESC}, {"TAB", VK_TAB}, {"DOWN", VK_DOWN},
      {"UP", VK_UP}, {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT}, {"SPACE", VK_SPACE},
      {"DELETE", VK_DELETE}, {"INSERT", VK_INSERT}};
  for (const auto& k : aKeys)
    if (rName == k.name) return k.vk;
  if (rName.size() >= 2 && rName[0] == 'F') {
    int n = std::atoi(rName.c_str() + 1);
    if (n >= 1 && n <= 12) return USHORT(VK_F1 + n - 1);
  }
  return 0;
}

void Key(std::string aName) {
  std::vector<USHORT> aMods;
  for (;;) {
    if (aName.rfind("ctrl+", 0) == 0) aMods.push_back(VK_CTRL);
    else if (aName.rfind("shift+", 0) == 0) aMods.push_back(VK_SHIFT);
    else if (aName.rfind("alt+", 0) == 0) aMods.push_back(VK_ALT);
    else break;
    aName.erase(0, aName.find('+') + 1);
  }
  for (USHORT vk : aMods) PmTestKeyDown(vk, 0);
  USHORT vk = VirtualKey(aName);
  PmTestKeyPress(vk, vk || aName.empty() ? 0 : USHORT(BYTE(aName[0])));
  for (auto it = aMods.rbegin(); it != aMods.rend(); ++it) PmTestKeyUp(*it, 0);
}

// One step of the script; FALSE once it has run out (and the quit is posted).
bool Step() {
  if (!gStarted) Start();
  if (gNext >= gSteps.size()) {
    if (gNext++ == gSteps.size()) PostQuit();
    return false;
  }
  const std::string& s = gSteps[gNext++];
  if (s.rfind("key:", 0) == 0) {
    Key(s.substr(4));
  } else if (s.rfind("type:", 0) == 0) {
    PmTestType(s.substr(5).c_str());
  } else if (s.rfind("shot:", 0) == 0) {
    PmTestWriteWindowPng(WinQueryActiveWindow(HWND_DESKTOP), s.substr(5).c_str(), FALSE);
  } else if (s == "quit") {
    PostQuit();
  }
  return true;
}

void ModalIdle(PVOID) { Step(); }

}  // namespace

extern "C" BOOL APIENTRY WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFirst,
                                   ULONG msgLast) {
  using Fn = BOOL(APIENTRY*)(HAB, PQMSG, HWND, ULONG, ULONG);
  static Fn pReal = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "WinGetMsg"));
  static bool sHooked = false;
  if (!sHooked) {
    sHooked = true;
    PmTestSetModalIdle(ModalIdle, nullptr);
  }
  QMSG aPeek{};
  while (!WinPeekMsg(hab, &aPeek, 0, 0, 0, PM_NOREMOVE) && Step()) {
  }
  return pReal(hab, pqmsg, hwndFilter, msgFirst, msgLast);
}
