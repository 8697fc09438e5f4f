// The resource compiler's Bitmap and Icon records: their bytes, embedded in a brush, and
// scripts it refuses.
#include <gtest/gtest.h>

#include "rc_support.h"

namespace {

using qxrc::Bytes;

using qxtest::CompileOne;

TEST(RcImages, RecordBytes) {
  struct Case {
    const char* script;
    Bytes bytes;
  } cases[] = {
      {"bitmap 1 { resource 300; name \"ab\"; }",
       {1, 0, 0x13, 1, 16, 0, 16, 0, 0, 0, 0x2C, 1, 'a', 'b', 0, 0}},
      {"bitmap 2 { }", {2, 0, 0x13, 1, 14, 0, 14, 0, 0, 0, 0xFF, 0xFF, 0, 0}},
      {"icon 3 { style ICON_QUERY; resource 7; }",
       {3, 0, 0x12, 1, 16, 0, 16, 0, 4, 0, 0, 0, 7, 0, 0, 0}},
      {"icon 4 { name \"x\"; style ICON_WARNING; }",
       {4, 0, 0x12, 1, 16, 0, 16, 0, 2, 0, 0, 0, 0xFF, 0xFF, 'x', 0}},
      {"brush 5 { bitmap { resource 9; } }",
       {5, 0, 0x15, 1, 28, 0, 28, 0, 4, 0, 1, 0, 0, 0,  // flags bit 2, style, transparent
        0, 0, 0x13, 1, 14, 0, 14, 0, 0, 0, 9, 0, 0, 0}},
      {"record 0x135 6 { embed bitmap 0 { resource 1; } }",
       {6, 0, 0x35, 1, 22, 0, 22, 0, 0, 0, 0x13, 1, 14, 0, 14, 0, 0, 0, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Bytes out;
    ASSERT_TRUE(CompileOne(c.script, out));
    EXPECT_EQ(out, c.bytes);
  }
}

TEST(RcImages, RefusedScripts) {
  for (const char* script : {
           "bitmap 1 { style ICON_QUERY; }",   // a bitmap has no style
           "icon 1 { resource 1; resource 2; }",
           "icon 1 { colour 3; }",
           "bitmap 1 { resource 0x8000; }",    // ids are signed 16 bits
           "icon 1 { style 256; }",
           "bitmap 1 { resource 1 }",
       }) {
    SCOPED_TRACE(script);
    Bytes out;
    EXPECT_FALSE(CompileOne(script, out));
  }
}

}  // namespace
