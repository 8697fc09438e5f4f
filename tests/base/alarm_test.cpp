// Alarms and the version word: every style sounded is logged with the platform clock; a switched
// off alarm stays silent; an unknown style is refused. The version word reads as "2.3".
#include <gtest/gtest.h>

#include "pm/testing.h"
#include "pm/win.h"

namespace {

TEST(Alarm, LoggedWithStyleAndVirtualTime) {
  PmTestSetVirtualClock(TRUE);
  PmTestAlarmClear();
  ULONG t0 = PmTestQueryClock();
  EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_NOTE));
  PmTestAdvanceClock(250);
  EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_ERROR));
  EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_WARNING));
  EXPECT_FALSE(WinAlarm(HWND_DESKTOP, 3));
  ASSERT_EQ(PmTestAlarmCount(), 3u);
  const ULONG styles[] = {WA_NOTE, WA_ERROR, WA_WARNING};
  const ULONG times[] = {t0, t0 + 250, t0 + 250};
  for (ULONG i = 0; i < 3; ++i) {
    ULONG style = 99, time = 0;
    ASSERT_TRUE(PmTestAlarmQuery(i, &style, &time));
    EXPECT_EQ(style, styles[i]);
    EXPECT_EQ(time, times[i]);
  }
  EXPECT_FALSE(PmTestAlarmQuery(3, nullptr, nullptr));

  // Switched off in the system values: TRUE, but nothing sounds.
  ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_ALARM, 0));
  EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_NOTE));
  EXPECT_EQ(PmTestAlarmCount(), 3u);
  WinSetSysValue(HWND_DESKTOP, SV_ALARM, 1);
  PmTestAlarmClear();
  EXPECT_EQ(PmTestAlarmCount(), 0u);
}

TEST(Version, BytesTwentyAndThirty) {
  ULONG v = WinQueryVersion(0);
  EXPECT_EQ(v & 0xFF, 20u);
  EXPECT_EQ((v >> 8) & 0xFF, 30u);
}

}  // namespace
