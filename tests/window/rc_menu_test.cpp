// The resource compiler's menu records: a menu with its item records inline, the item's
// fields and inline records, the application resource's menu bar, and scripts it refuses.
#include <gtest/gtest.h>

#include "rc_support.h"

namespace {

using qxrc::Bytes;
using qxtest::CompileOne;

TEST(RcMenu, RecordBytes) {
  struct Case {
    const char* script;
    Bytes bytes;
  } cases[] = {
      // A bar: count, the item record (mask, id, bits, help id high and low, text, help
      // text), the empty title.
      {"menubar 1 { item 5 \"~A\" checked helpid 0x10002; }",
       {1, 0, 0x1C, 1, 36, 0, 36, 0, 1, 0,
        0, 0, 0x1D, 1, 24, 0, 24, 0, 0, 0, 5, 0, 2, 0, 1, 0, 2, 0, '~', 'A', 0, 0, 0, 0,
        0, 0}},
      // A separator is an item with only bit 2; a pop-up keeps its title.
      {"popupmenu 2 { title \"T\"; separator; }",
       {2, 0, 0x1C, 1, 34, 0, 34, 0, 1, 0,
        0, 0, 0x1D, 1, 22, 0, 22, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        'T', 0}},
      // The key code record follows the texts; then the pop-up record.
      {"menubar 3 { item 1 \"F\" disabled helptext \"h\" key Ctrl+N { item 2 \"x\"; } }",
       {3, 0, 0x1C, 1, 82, 0, 82, 0, 1, 0,
        0, 0, 0x1D, 1, 70, 0, 70, 0, 6, 0, 1, 0, 1, 0, 0, 0, 0, 0, 'F', 0, 'h', 0,
        0, 0, 0x1F, 1, 14, 0, 14, 0, 0x0D, 2, 0, 0x20, 0, 0,
        0, 0, 0x1C, 1, 34, 0, 34, 0, 1, 0,
        0, 0, 0x1D, 1, 22, 0, 22, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 'x', 0, 0, 0,
        0, 0,    // the pop-up's title
        0, 0}},  // the bar's
  };
  for (const Case& c : cases) {
    Bytes b;
    ASSERT_TRUE(CompileOne(c.script, b)) << c.script;
    EXPECT_EQ(b, c.bytes) << c.script;
  }
  // A bitmap record inline comes first of the three.
  Bytes b;
  ASSERT_TRUE(CompileOne("popupmenu 4 { item 1 \"b\" bitmap bitmap 0 { resource 20; } key F5; }", b));
  EXPECT_EQ(b[18], 3);     // the item's mask: bitmap and key
  EXPECT_EQ(b[34], 0x13);  // the Bitmap record's type right after the texts
  EXPECT_EQ(b[32 + (b[36] | b[37] << 8) + 2], 0x1F);  // then the key code record
}

TEST(RcMenu, ApplicationTakesAMenuBarDefinition) {
  Bytes a, m;
  ASSERT_TRUE(CompileOne("application 1 { menubar 0 { item 1 \"~File\"; } }", a));
  ASSERT_TRUE(CompileOne("menubar 0 { item 1 \"~File\"; }", m));
  EXPECT_EQ(a[8], 0x04);  // mask bit 2
  EXPECT_EQ(Bytes(a.begin() + 10, a.end()), m);  // the menu bar record inline
}

TEST(RcMenu, RefusedScripts) {
  for (const char* script : {
           "menubar 1 { item 0 \"zero\"; }",          // id 0 is no item
           "menubar 1 { item 1; }",                   // no text
           "menubar 1 { item 1 \"a\" checked checked; }",
           "menubar 1 { title \"bars have none\"; }",
           "popupmenu 1 { title \"a\"; title \"b\"; }",
           "popupmenu 1 { item 1 \"a\" bitmap font 0 { name \"x\"; }; }",
           "popupmenu 1 { entry 1 \"a\"; }",
       }) {
    Bytes b;
    EXPECT_FALSE(CompileOne(script, b)) << script;
  }
  std::string deep = "menubar 3 {";
  for (int i = 0; i < 40; ++i) deep += " item 1 \"x\" {";
  for (int i = 0; i < 40; ++i) deep += " }";
  deep += " }";
  Bytes b;
  EXPECT_FALSE(CompileOne(deep, b));
}

}  // namespace
