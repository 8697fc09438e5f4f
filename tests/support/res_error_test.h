// A test fixture that counts resource errors instead of ending the program, and checks that
// every test leaves the resource manager's stack as it found it. For test programs of the
// class library (they see its private headers).
#pragma once
#include <gtest/gtest.h>
#include <qx.h>

#include "resource/ResImpl.h"

namespace qxtest {

class ResErrorTest : public ::testing::Test {
 protected:
  // Resource errors raised since the test began.
  static int& Errors() {
    static int nErrors = 0;
    return nErrors;
  }
  void SetUp() override {
    Errors() = 0;
    mpOldHandler = internal::SetResErrorHandler([](short) { ++Errors(); });
    mpMgr = Resource::GetResManager();
    ASSERT_NE(mpMgr, nullptr);
  }
  void TearDown() override {
    EXPECT_EQ(mpMgr->GetDepth(), 0);  // every constructor leaves the stack as it found it
    internal::SetResErrorHandler(mpOldHandler);
  }
  internal::ResErrorHandler mpOldHandler = nullptr;
  ResMgr* mpMgr = nullptr;
};

}  // namespace qxtest
