// Key names follow the country of the process, decided at the first name asked for: this
// program starts German and stays so.
#include <cstdlib>

#include <gtest/gtest.h>
#include <qx/window.h>

namespace {

TEST(KeyNameCountryTest, GermanCountryGivesGermanNamesForTheWholeProcess) {
  setenv("PM_COUNTRY", "49", 1);
  EXPECT_STREQ(KeyCode(USHORT(0x5503)).GetName().GetStr(), "Umschalt+Alt+R\x81" "ck");
  EXPECT_STREQ(KeyCode(USHORT(KEY_CTRL)).GetName().GetStr(), "Strg");
  setenv("PM_COUNTRY", "1", 1);
  EXPECT_STREQ(KeyCode(KEYFN_NEW).GetName().GetStr(), "Strg+N");
  unsetenv("PM_COUNTRY");
}

}  // namespace
