// A desktop with one queue on the test thread, the virtual clock, and a window class whose
// procedure records what it receives and can be given per-test behaviour.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pm/pm.h"
#include "pm/testing.h"

namespace wmtest {

struct Msg {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
};

// Behaviour of the recording class: return true from the handler to answer with *result.
using Handler = std::function<bool(HWND, ULONG, MPARAM, MPARAM, MRESULT*)>;

extern std::vector<Msg> gLog;
extern Handler gHandler;
extern HAB gHab;

MRESULT EXPENTRY RecordProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

inline constexpr const char* kClass = "WmTestWindow";
inline constexpr const char* kHitClass = "WmTestHit";  // CS_HITTEST
inline constexpr const char* kFrameClass = "WmTestFrame";  // CS_FRAME

class WmTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // A visible top-level window of the recording class with a solid colour painted on WM_PAINT.
  HWND Top(LONG x, LONG y, LONG cx, LONG cy, ULONG style = WS_VISIBLE, const char* cls = kClass);
  HWND Child(HWND parent, LONG x, LONG y, LONG cx, LONG cy, ULONG style = WS_VISIBLE,
             ULONG id = 1, const char* cls = kClass);
  // Messages of one kind in the log (for one window, or all when hwnd is 0).
  std::vector<Msg> Of(ULONG msg, HWND hwnd = 0) const;
  void Run() { PmTestRunQueues(); }

  std::vector<HWND> mTops;
};

// A window as it is on the screen (the whole screen for HWND_DESKTOP) against
// wm/reference/<rName>.png; a difference is written as <rOutPrefix><rName> (look.cpp).
void CheckLook(HWND hwnd, const std::string& rName, const std::string& rOutPrefix);

// The colour a recording window paints itself with (set per window, default none: the window
// only validates).
void SetPaintColor(HWND hwnd, LONG rgb);

}  // namespace wmtest
