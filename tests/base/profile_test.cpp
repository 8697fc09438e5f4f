// The profile: where the two profiles live, the lengths-then-names protocol of PrfQueryProfile,
// and the lookup of strings in the user profile first, then the system profile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pm/prf.h"
#include "pm/win.h"
#include "../support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class Profile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(mDir.empty());
    setenv("PM_PROFILE", (mDir + "/user.ini").c_str(), 1);
    setenv("PM_SYSPROFILE", (mDir + "/system.ini").c_str(), 1);
    std::ofstream(mDir + "/user.ini") << "; the user's\n[Spooler]\nQueue = PDF \n\n[Colours]\nName=Gr\xC3\xBCn\n";
    std::ofstream(mDir + "/system.ini") << "[spooler]\nQUEUE=System\nDriver=PDF\r\n[Other]\nx=1\n";
  }
  void TearDown() override {
    unsetenv("PM_PROFILE");
    unsetenv("PM_SYSPROFILE");
  }
  std::string Query(HINI h, const char* app, const char* key, const char* def, ULONG cb = 256,
                    ULONG* pn = nullptr) {
    std::vector<char> buf(cb + 1, '#');
    ULONG n = PrfQueryProfileString(h, app, key, def, buf.data(), cb);
    if (pn) *pn = n;
    return std::string(buf.data(), n ? n - 1 : 0);
  }
  qxtest::TempDir mTemp{"pm-profile"};
  const std::string mDir = mTemp.Path();
};

TEST_F(Profile, NamesAskedByLengthThenFilled) {
  PRFPROFILE p{};
  ASSERT_TRUE(PrfQueryProfile(0, &p));
  std::string user = mDir + "/user.ini", sys = mDir + "/system.ini";
  EXPECT_EQ(p.cchUserName, user.size() + 1);
  EXPECT_EQ(p.cchSysName, sys.size() + 1);
  std::vector<char> u(p.cchUserName), s(p.cchSysName);
  p.pszUserName = u.data();
  p.pszSysName = s.data();
  ASSERT_TRUE(PrfQueryProfile(0, &p));
  EXPECT_EQ(std::string(u.data()), user);
  EXPECT_EQ(std::string(s.data()), sys);
  // A buffer too short: FALSE and the lengths needed.
  p.cchSysName = 3;
  EXPECT_FALSE(PrfQueryProfile(0, &p));
  EXPECT_EQ(p.cchSysName, sys.size() + 1);

  // Without PM_PROFILE the user profile is in the user's configuration folder; the system
  // profile is installed beside the platform library.
  unsetenv("PM_PROFILE");
  unsetenv("PM_SYSPROFILE");
  setenv("XDG_CONFIG_HOME", mDir.c_str(), 1);
  PRFPROFILE q{};
  ASSERT_TRUE(PrfQueryProfile(0, &q));
  std::vector<char> u2(q.cchUserName), s2(q.cchSysName);
  q.pszUserName = u2.data();
  q.pszSysName = s2.data();
  ASSERT_TRUE(PrfQueryProfile(0, &q));
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(std::string(u2.data()), mDir + "/pm/user.ini");
  std::string installed = s2.data();
  EXPECT_EQ(fs::path(installed).filename(), "pm-system.ini");
  EXPECT_TRUE(fs::exists(installed));
  char version[16];
  setenv("PM_SYSPROFILE", installed.c_str(), 1);
  EXPECT_GT(PrfQueryProfileString(HINI_SYSTEMPROFILE, "PM_Platform", "Version", "", version, 16), 1u);
}

TEST_F(Profile, StringsUserFirstThenSystem) {
  struct Case {
    HINI h;
    const char* app;
    const char* key;
    const char* def;
    std::string want;
  };
  const Case cases[] = {
      {HINI_PROFILE, "Spooler", "Queue", "-", "PDF"},        // the user's, trimmed
      {HINI_PROFILE, "SPOOLER", "driver", "-", "PDF"},       // only in the system profile
      {HINI_SYSTEMPROFILE, "Spooler", "Queue", "-", "System"},
      {HINI_USERPROFILE, "Spooler", "Driver", "-", "-"},
      {HINI_PROFILE, "Colours", "Name", "-", "Gr\x81n"},     // code page 850
      {HINI_PROFILE, "none", "Queue", "dflt", "dflt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.app) + "/" + c.key);
    EXPECT_EQ(Query(c.h, c.app, c.key, c.def), c.want);
  }
  // Lists: the keys of an application, the applications, each name once.
  EXPECT_EQ(Query(HINI_PROFILE, "spooler", nullptr, nullptr), std::string("Queue\0Driver\0", 13));
  EXPECT_EQ(Query(HINI_PROFILE, nullptr, nullptr, nullptr),
            std::string("Spooler\0Colours\0Other\0", 22));
  // A short buffer cuts the value; a bad handle or no buffer answers 0.
  ULONG n = 0;
  EXPECT_EQ(Query(HINI_PROFILE, "Spooler", "Queue", "", 3, &n), "PD");
  EXPECT_EQ(n, 3u);
  // A missing key with a null default answers 0, with an empty buffer.
  EXPECT_EQ(Query(HINI_PROFILE, "Spooler", "none", nullptr, 8, &n), "");
  EXPECT_EQ(n, 0u);
  char b[4];
  EXPECT_EQ(PrfQueryProfileString(HINI(7), "Spooler", "Queue", "", b, 4), 0u);
  EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "Spooler", "Queue", "", nullptr, 4), 0u);
  // A change on disk is seen at once.
  std::ofstream(mDir + "/user.ini") << "[Spooler]\nQueue=Other\n";
  EXPECT_EQ(Query(HINI_PROFILE, "Spooler", "Queue", ""), "Other");
}

}  // namespace
