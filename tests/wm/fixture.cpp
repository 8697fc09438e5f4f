/*
 * Logs each message sent to the test window classes, offers it to the current test's handler, then
 * paints or falls back to default processing. Log, handler and colours are globals cleared between
 * tests, while the platform and its queue are started once and kept.
 */
#include <map>

#include "wm_fixture.h"

namespace wmtest {

std::vector<Msg> gLog;
Handler gHandler;
HAB gHab = 0;

namespace {
std::map<HWND, LONG>& Colors() {
  static std::map<HWND, LONG> m;
  return m;
}
}  // namespace

void SetPaintColor(HWND hwnd, LONG rgb) { Colors()[hwnd] = rgb; }

MRESULT EXPENTRY RecordProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  gLog.push_back(Msg{hwnd, msg, mp1, mp2});
  MRESULT r = nullptr;
  // True from the handler ends processing with r; on false the message goes on, already logged.
  if (gHandler && gHandler(hwnd, msg, mp1, mp2, &r)) return r;
  if (msg == WM_PAINT) {
    RECTL rc;
    HPS hps = WinBeginPaint(hwnd, 0, &rc);
    auto it = Colors().find(hwnd);
    if (it != Colors().end()) {
      // RGB mode makes the fill take the stored value as a colour, not a table index.
      GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
      WinFillRect(hps, &rc, it->second);
    }
    WinEndPaint(hps);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void WmTest::SetUpTestSuite() {
  // Runs for each suite built on this fixture; only the first one initialises.
  if (gHab) return;
  PmTestSetVirtualClock(TRUE);
  gHab = WinInitialize(0);
  WinCreateMsgQueue(gHab, 0);
  WinRegisterClass(gHab, kClass, RecordProc, 0, 8);
  WinRegisterClass(gHab, kHitClass, RecordProc, CS_HITTEST | CS_MOVENOTIFY, 8);
  WinRegisterClass(gHab, kFrameClass, RecordProc, CS_FRAME, 8);
}

void WmTest::SetUp() {
  gLog.clear();
  gHandler = nullptr;
  PmTestSpyClear();
}

void WmTest::TearDown() {
  // Handlers may capture the test's locals, gone by now, and destroying windows sends messages.
  gHandler = nullptr;
  for (HWND h : mTops) WinDestroyWindow(h);
  WinSetCapture(HWND_DESKTOP, 0);
  Run();
  // Leave no WM_QUIT behind for the next test.
  QMSG q;
  while (WinPeekMsg(gHab, &q, 0, 0, 0, PM_REMOVE)) {
    if (q.msg != WM_QUIT) WinDispatchMsg(gHab, &q);
  }
  Colors().clear();
  gLog.clear();
}

HWND WmTest::Top(LONG x, LONG y, LONG cx, LONG cy, ULONG style, const char* cls) {
  HWND h = WinCreateWindow(HWND_DESKTOP, cls, "", style, x, y, cx, cy, 0, HWND_TOP, 1, nullptr, nullptr);
  mTops.push_back(h);
  return h;
}

HWND WmTest::Child(HWND parent, LONG x, LONG y, LONG cx, LONG cy, ULONG style, ULONG id, const char* cls) {
  return WinCreateWindow(parent, cls, "", style, x, y, cx, cy, parent, HWND_TOP, id, nullptr, nullptr);
}

std::vector<Msg> WmTest::Of(ULONG msg, HWND hwnd) const {
  std::vector<Msg> out;
  for (const Msg& m : gLog)
    if (m.msg == msg && (!hwnd || m.hwnd == hwnd)) out.push_back(m);
  return out;
}

}  // namespace wmtest
