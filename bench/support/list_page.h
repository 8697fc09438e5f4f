// The reference of the list benchmarks' first page: the visible lines of a 300 x 360 list
// drawn directly, background and texts, with the platform's calls.
#pragma once
#include <string>
#include <vector>

#include "pm/pm.h"

namespace qxbench {

inline void DrawListPageDirectly(HWND hList, const std::vector<std::string>& rTexts) {
  HPS hps = WinGetPS(hList);
  GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  RECTL all{1, 1, 299, 359};
  WinFillRect(hps, &all, 0xFFFFFF);
  for (LONG i = 0; i < 360 / 15 && size_t(i) < rTexts.size(); ++i) {
    RECTL r{3, 359 - (i + 1) * 15, 280, 359 - i * 15};
    WinDrawText(hps, -1, rTexts[size_t(i)].c_str(), &r, 0, 0, DT_LEFT | DT_VCENTER);
  }
  WinReleasePS(hps);
}

}  // namespace qxbench
