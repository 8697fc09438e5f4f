// The resource compiler's drawing records: their bytes, and scripts it refuses.
#include <gtest/gtest.h>

#include "rc_support.h"

namespace {

using qxrc::Bytes;

using qxtest::CompileOne;

TEST(RcDrawing, RecordBytes) {
  struct Case {
    const char* script;
    Bytes bytes;
  } cases[] = {
      {"color 1 COL_LIGHTRED;", {1, 0, 0x16, 1, 16, 0, 16, 0, 0, 0, 0, 0, 0, 0, 12, 0}},
      {"color 2 rgb 0xFFFF, 0x8000, 1;",
       {2, 0, 0x16, 1, 16, 0, 16, 0, 0xFF, 0xFF, 0, 0x80, 1, 0, 29, 0}},
      {"pen 3 { width 2; color COL_RED; }",
       {3, 0, 0x18, 1, 30, 0, 30, 0, 1, 0, 2, 0, 1, 0,  // flags, width, style PEN_SOLID
        0, 0, 0x16, 1, 16, 0, 16, 0, 0, 0, 0, 0, 0, 0, 4, 0}},
      {"brush 4 { fillcolor COL_WHITE; style BRUSH_HATCH3; transparent yes; }",
       {4, 0, 0x15, 1, 30, 0, 30, 0, 2, 0, 4, 0, 1, 0,
        0, 0, 0x16, 1, 16, 0, 16, 0, 0, 0, 0, 0, 0, 0, 15, 0}},
      {"mapmode 5 { scaley -3, 4; unit MAP_MM; }",
       {5, 0, 0x19, 1, 22, 0, 22, 0, 2, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0xFD, 0xFF, 4, 0}},
      {"outputdevice 6 { mapmode { unit MAP_INCH; } fill { style BRUSH_NULL; } }",
       {6, 0, 0x1E, 1, 46, 0, 46, 0, 0x14, 0,
        0, 0, 0x15, 1, 14, 0, 14, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0x19, 1, 22, 0, 22, 0, 7, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    Bytes b;
    ASSERT_TRUE(CompileOne(c.script, b)) << c.script;
    EXPECT_EQ(b, c.bytes) << c.script;
  }
}

TEST(RcDrawing, RefusedScripts) {
  const char* const kBad[] = {
      "color 1 30;",                           // no such colour name
      "color 1 rgb 1, 2;",                     // a component missing
      "pen 1 { width 1; width 2; }",           // a field twice
      "pen 1 { fillcolor COL_RED; }",          // a brush's field
      "brush 1 { style BRUSH_HATCH1 }",        // no semicolon
      "outputdevice 1 { font record 0x110 0 { u16 1; } }",  // not a font record
      "mapmode 1 { origin 1; }",               // two values
  };
  for (const char* s : kBad) {
    Bytes b;
    EXPECT_FALSE(CompileOne(s, b)) << s;
  }
}

}  // namespace
