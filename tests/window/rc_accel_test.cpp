// The resource compiler's key code and accelerator records: their bytes, and scripts it
// refuses.
#include <gtest/gtest.h>

#include "rc_support.h"

namespace {

using qxrc::Bytes;
using qxtest::CompileOne;

TEST(RcAccel, RecordBytes) {
  struct Case {
    const char* script;
    Bytes bytes;
  } cases[] = {
      // Key, modifiers, standard command.
      {"keycode 1 Ctrl+N;", {1, 0, 0x1F, 1, 14, 0, 14, 0, 0x0D, 2, 0, 0x20, 0, 0}},
      {"keycode 2 KEYFN_COPY;", {2, 0, 0x1F, 1, 14, 0, 14, 0, 0, 0, 0, 0, 9, 0}},
      {"keycode 3 Shift+Alt+Backspace;", {3, 0, 0x1F, 1, 14, 0, 14, 0, 3, 5, 0, 0x50, 0, 0}},
      {"keycode 4 Ctrl+7;", {4, 0, 0x1F, 1, 14, 0, 14, 0, 7, 1, 0, 0x20, 0, 0}},
      {"keycode 5 Ctrl;", {5, 0, 0x1F, 1, 14, 0, 14, 0, 0, 0, 0, 0x20, 0, 0}},
      {"keycode 6 F26;", {6, 0, 0x1F, 1, 14, 0, 14, 0, 0x19, 3, 0, 0, 0, 0}},
      // Text, item count, then each item inline: mask, id, disabled, key code record.
      {"accelerator 7 { text \"k\"; item 3 F5 disabled; item 4; }",
       {7, 0, 0x1A, 1, 54, 0, 54, 0, 'k', 0, 2, 0,
        0, 0, 0x1B, 1, 28, 0, 28, 0, 2, 0, 3, 0, 1, 0,
        0, 0, 0x1F, 1, 14, 0, 14, 0, 0x04, 3, 0, 0, 0, 0,
        0, 0, 0x1B, 1, 14, 0, 14, 0, 0, 0, 4, 0, 0, 0}},
      // A nested accelerator follows the key code record.
      {"accelerator 8 { item 1 Ctrl+K { item 2 C; } }",
       {8, 0, 0x1A, 1, 80, 0, 80, 0, 0, 0, 1, 0,
        0, 0, 0x1B, 1, 68, 0, 68, 0, 3, 0, 1, 0, 0, 0,
        0, 0, 0x1F, 1, 14, 0, 14, 0, 0x0A, 2, 0, 0x20, 0, 0,
        0, 0, 0x1A, 1, 40, 0, 40, 0, 0, 0, 1, 0,
        0, 0, 0x1B, 1, 28, 0, 28, 0, 2, 0, 2, 0, 0, 0,
        0, 0, 0x1F, 1, 14, 0, 14, 0, 0x02, 2, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Bytes b;
    ASSERT_TRUE(CompileOne(c.script, b)) << c.script;
    EXPECT_EQ(b, c.bytes) << c.script;
  }
}

TEST(RcAccel, ApplicationTakesAnAcceleratorDefinition) {
  Bytes a, b;
  ASSERT_TRUE(CompileOne("application 1 { accelerator 0 { item 1 Ctrl+S; } }", a));
  ASSERT_TRUE(CompileOne("application 1 { accelerator record 0x11A 0 { u16 0; u16 1;"
                         " embed record 0x11B 0 { u16 2; u16 1; u16 0;"
                         " embed record 0x11F 0 { u16 0x212; u16 0x2000; u16 0; } } } }", b));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a[8], 0x08);  // mask bit 3
}

TEST(RcAccel, RefusedScripts) {
  for (const char* script : {
           "keycode 1 Ctrl+Ctrl+N;",       // a modifier twice
           "keycode 1 Hyper+N;",           // no such key
           "keycode 1 ;",                  // no key
           "accelerator 2 { item 0 F5; }", // id 0 is no item
           "accelerator 2 { item 1 F5 disabled disabled; }",
           "accelerator 2 { text \"a\"; text \"b\"; }",
           "accelerator 2 { key F5; }",
       }) {
    Bytes b;
    EXPECT_FALSE(CompileOne(script, b)) << script;
  }
  // Nesting deeper than the compiler takes.
  std::string deep = "accelerator 3 {";
  for (int i = 0; i < 40; ++i) deep += " item 1 F5 {";
  for (int i = 0; i < 40; ++i) deep += " }";
  deep += " }";
  Bytes b;
  EXPECT_FALSE(CompileOne(deep, b));
}

}  // namespace
