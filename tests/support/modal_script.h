// A script for the platform's modal loops (dialogs, message boxes): one step each time a loop
// finds its queue empty, through the test API's modal idle hook. For test programs linked with
// the platform.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "pm/pm.h"
#include "pm/testing.h"

namespace qxtest {

// Steps for the modal loops: one step each time a loop waits. A loop still waiting when the
// steps are used up is a failure: the script posts WM_QUIT so that the loops end.
class ModalScript {
 public:
  ModalScript() { PmTestSetModalIdle(&ModalScript::Idle, this); }
  ~ModalScript() { PmTestSetModalIdle(nullptr, nullptr); }
  ModalScript& Then(std::function<void()> step) {
    mSteps.push_back(std::move(step));
    return *this;
  }
  size_t Ran() const { return mNext; }
  bool RanOut() const { return mRanOut; }

 private:
  static void Idle(PVOID pv) {
    auto* s = static_cast<ModalScript*>(pv);
    if (s->mNext < s->mSteps.size()) {
      s->mSteps[s->mNext++]();
      return;
    }
    if (!s->mRanOut) ADD_FAILURE() << "a modal loop still waits after the script's last step";
    s->mRanOut = true;
    WinPostMsg(WinQueryWindow(HWND_DESKTOP, QW_TOP), WM_QUIT, MPVOID, MPVOID);
  }
  std::vector<std::function<void()>> mSteps;
  size_t mNext = 0;
  bool mRanOut = false;
};

}  // namespace qxtest
