// The resource error reaches the application's Exception handler, and the managers live in
// the global data record once it is set.
#include <gtest/gtest.h>
#include <qx.h>
#include <tools/string.h>

#include <vector>

#include "resource/ResImpl.h"

#include <qx/frame.h>

namespace {

class ErrorApp : public Application {
 public:
  void Exception(short nError) override { maCodes.push_back(nError); }
  std::vector<short> maCodes;
};

TEST(ResourceError, ReachesTheApplicationAndManagersLiveInTheRecord) {
  internal::ResErrorHandler pOld = internal::SetResErrorHandler(nullptr);
  internal::DeInitResMgr();
  Resource::SetResManager(nullptr);
  ErrorApp app;
  QXDATA data{};
  data.mpApp = &app;
  SetQXData(&data);
  EXPECT_EQ(String(ResId(USHORT(1))), "Hello");
  ASSERT_NE(data.mpDefResMgr, nullptr);
  EXPECT_EQ(data.mpCurResMgr, data.mpDefResMgr);
  EXPECT_TRUE(app.maCodes.empty());
  EXPECT_EQ(String(ResId(USHORT(999))).Len(), 0);
  EXPECT_EQ(app.maCodes, std::vector<short>{0x100});
  internal::DeInitResMgr();
  EXPECT_EQ(data.mpDefResMgr, nullptr);
  EXPECT_EQ(data.mpCurResMgr, nullptr);
  SetQXData(nullptr);
  internal::SetResErrorHandler(pOld);
}

}  // namespace
